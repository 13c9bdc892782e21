#include "foundation/drawing/ImageBudget.h"

#include <algorithm>
#include <cmath>

QSize BoundedImageSize(qreal AWidth, qreal AHeight)
{
    if (!std::isfinite(AWidth) || !std::isfinite(AHeight) || AWidth < 1 || AHeight < 1)
        return QSize();
    const qreal w = std::floor(AWidth);
    const qreal h = std::floor(AHeight);
    const qreal most = qreal(MaxImagePixels);
    if (w * h <= most)
        return QSize(int(w), int(h));
    // Both sides shrink alike until one of them reaches a single pixel; the other then
    // takes what the budget leaves.
    const qreal factor = std::sqrt(most) / std::sqrt(w) / std::sqrt(h);
    qreal fw = std::floor(w * factor);
    qreal fh = std::floor(h * factor);
    if (fw < 1) {
        fw = 1;
        fh = std::min(h, most);
    } else if (fh < 1) {
        fh = 1;
        fw = std::min(w, most);
    }
    return QSize(int(fw), int(fh));
}

QImage NewBoundedImage(qreal AWidth, qreal AHeight, const QColor& AFill, QImage::Format AFormat)
{
    const QSize size = BoundedImageSize(AWidth, AHeight);
    if (size.isEmpty())
        return QImage();
    QImage image(size, AFormat);
    if (image.isNull())
        return QImage();
    image.fill(AFill);
    return image;
}

qreal FitScaleToImageBudget(qreal AWidth, qreal AHeight, qreal AScale)
{
    if (!std::isfinite(AWidth) || !std::isfinite(AHeight) || !std::isfinite(AScale) || AWidth <= 0 || AHeight <= 0 ||
        AScale <= 0)
        return AScale;
    const qreal most = qreal(MaxImagePixels);
    const auto pixels = [&](qreal AValue) { return std::ceil(AWidth * AValue) * std::ceil(AHeight * AValue); };
    qreal scale = AScale;
    // Each step takes the scale down by what the pixels exceed the budget (rounding up
    // adds at most a row and a column), and by a little at least.
    for (int step = 0; step < 200 && pixels(scale) > most; ++step)
        scale *= std::min(0.999, std::sqrt(most / pixels(scale)));
    return scale;
}

QSizeF BoundedImageFactor(const QImage& AImage, const QSizeF& AAsked)
{
    if (AImage.isNull() || !(AAsked.width() > 0) || !(AAsked.height() > 0))
        return QSizeF(1, 1);
    return QSizeF(AImage.width() / AAsked.width(), AImage.height() / AAsked.height());
}
