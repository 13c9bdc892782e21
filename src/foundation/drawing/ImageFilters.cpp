#include "foundation/drawing/ImageFilters.h"

#include "foundation/drawing/ImageBudget.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The picture as non-premultiplied ARGB, so that colour and alpha are apart.
QImage FilterInput(const QImage& ASource)
{
    return ASource.convertToFormat(QImage::Format_ARGB32);
}

// Luminance of every pixel, 0..255, row by row.
std::vector<int> FilterGreyPlane(const QImage& AImage)
{
    const int w = AImage.width();
    const int h = AImage.height();
    std::vector<int> grey(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(AImage.constScanLine(y));
        int* out = grey.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            // Integer weights of 0.299, 0.587, 0.114 (sum 1000), rounded.
            out[x] = (299 * qRed(px) + 587 * qGreen(px) + 114 * qBlue(px) + 500) / 1000;
        }
    }
    return grey;
}

// Writes grey values into the picture, keeping each pixel's alpha.
void FilterStoreGrey(QImage& AImage, const std::vector<int>& AGrey)
{
    const int w = AImage.width();
    for (int y = 0; y < AImage.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(AImage.scanLine(y));
        const int* in = AGrey.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const int g = std::clamp(in[x], 0, 255);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
}

// One box-blur pass of radius ARadius along rows (AStride 1) or columns, edges repeated.
// Sums are kept in integers so the result is the same on every machine.
void FilterBoxPass(std::vector<int>& APlane, int AWidth, int AHeight, int ARadius, bool AHorizontal)
{
    const int lines = AHorizontal ? AHeight : AWidth;
    const int length = AHorizontal ? AWidth : AHeight;
    const size_t step = AHorizontal ? 1 : static_cast<size_t>(AWidth);
    const int window = 2 * ARadius + 1;
    std::vector<int> source(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        const size_t start =
            AHorizontal ? static_cast<size_t>(line) * static_cast<size_t>(AWidth) : static_cast<size_t>(line);
        for (int i = 0; i < length; ++i)
            source[static_cast<size_t>(i)] = APlane[start + static_cast<size_t>(i) * step];
        const auto at = [&](int i) { return source[static_cast<size_t>(std::clamp(i, 0, length - 1))]; };
        int sum = 0;
        for (int i = -ARadius; i <= ARadius; ++i)
            sum += at(i);
        for (int i = 0; i < length; ++i) {
            APlane[start + static_cast<size_t>(i) * step] = (sum + window / 2) / window;
            sum += at(i + ARadius + 1) - at(i - ARadius);
        }
    }
}

} // namespace

QImage MonochromeFilter(const QImage& ASource)
{
    if (ASource.isNull())
        return QImage();
    QImage result = FilterInput(ASource);
    FilterStoreGrey(result, FilterGreyPlane(result));
    return result;
}

QImage PaperSketchFilter(const QImage& ASource, float ABrushSize)
{
    if (ASource.isNull())
        return QImage();
    QImage result = FilterInput(ASource);
    const int w = result.width();
    const int h = result.height();
    const std::vector<int> grey = FilterGreyPlane(result);
    std::vector<int> blurred(grey.size());
    for (size_t i = 0; i < grey.size(); ++i)
        blurred[i] = 255 - grey[i];
    // Three box passes each way come close to a Gaussian blur of the brush's size.
    const int radius = std::max(1, static_cast<int>(std::lround(std::clamp(ABrushSize, 0.0f, 100.0f))));
    for (int pass = 0; pass < 3; ++pass) {
        FilterBoxPass(blurred, w, h, radius, true);
        FilterBoxPass(blurred, w, h, radius, false);
    }
    std::vector<int> dodged(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) {
        const int below = 255 - blurred[i];
        dodged[i] = below <= 0 ? 255 : std::min(255, (grey[i] * 255 + below / 2) / below);
    }
    FilterStoreGrey(result, dodged);
    return result;
}

QImage PencilStrokeFilter(const QImage& ASource, float ABrushSize)
{
    if (ASource.isNull())
        return QImage();
    QImage result = FilterInput(ASource);
    const int w = result.width();
    const int h = result.height();
    const std::vector<int> grey = FilterGreyPlane(result);
    const auto g = [&](int x, int y) {
        return grey[static_cast<size_t>(std::clamp(y, 0, h - 1)) * static_cast<size_t>(w) +
                    static_cast<size_t>(std::clamp(x, 0, w - 1))];
    };
    // Strength in 1/16: a brush of 4 draws the edges at their Sobel strength.
    const int strength = std::max(1, static_cast<int>(std::lround(std::clamp(ABrushSize, 0.0f, 100.0f) * 4)));
    std::vector<int> lines(grey.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int gx = (g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1)) -
                (g(x - 1, y - 1) + 2 * g(x - 1, y) + g(x - 1, y + 1));
            const int gy = (g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1)) -
                (g(x - 1, y - 1) + 2 * g(x, y - 1) + g(x + 1, y - 1));
            // The gradient's length (a correctly rounded square root: the same everywhere).
            const int edge = static_cast<int>(std::sqrt(static_cast<double>(gx * gx + gy * gy))) * strength / 16;
            lines[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 255 - std::min(255, edge);
        }
    }
    FilterStoreGrey(result, lines);
    return result;
}

QImage ApplyImageFilter(const QImage& ASource, TImageFilter AFilter, float APencilSize, float ASketchSize)
{
    if (AFilter == MfNone)
        return ASource;
    // A picture beyond the picture budget is filtered at the largest size within it (the
    // filters hold several planes of its size).
    QImage source = ASource;
    const QSize bounded = BoundedImageSize(ASource.width(), ASource.height());
    if (!ASource.isNull() && bounded != ASource.size()) {
        source = ASource.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The strokes keep their size against the picture.
        const float factor = float(bounded.width()) / float(ASource.width());
        APencilSize *= factor;
        ASketchSize *= factor;
    }
    switch (AFilter) {
    case MfMono:
        return MonochromeFilter(source);
    case MfSketch:
        return PaperSketchFilter(source, ASketchSize);
    case MfPencil:
        return PencilStrokeFilter(source, APencilSize);
    case MfNone:
        break;
    }
    return source;
}
