#pragma once
// A picture as a camera takes it, for the tests of pictures drawn at a scale: gradients
// with grain, and a chequer of 48 pixels, fine detail that shows when a small component
// showing the photo is drawn at 2 x to 4 x and blurs away at one pixel a unit; and how
// far two pictures differ on average.
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

namespace vantplex::test {

inline QImage CameraLikePhoto(int AWidth = 3000, int AHeight = 2000)
{
    QImage photo(AWidth, AHeight, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(random.bounded(30));
            const int check = (x / 48 + y / 48) % 2 ? 60 : -60;
            line[x] = qRgb(std::clamp(110 + check + grain, 0, 255), y * 255 / AHeight,
                           std::clamp(128 + check / 2 + grain, 0, 255));
        }
    }
    return photo;
}

// The mean difference of two pictures of one size over the three colour channels (255 for
// pictures of different sizes).
inline double MeanPictureDifference(const QImage& A, const QImage& B)
{
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) +
                std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

// What the photo drawn at ASide x ASide pixels should look like (scaled by Qt), and what
// one pixel a unit of a component of AUnits x AUnits enlarged to that size looks like.
inline QImage PhotoScaledTo(const QImage& APhoto, int ASide)
{
    return APhoto.scaled(ASide, ASide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
inline QImage PhotoEnlargedFrom(const QImage& APhoto, int AUnits, int ASide)
{
    return PhotoScaledTo(APhoto, AUnits).scaled(ASide, ASide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace vantplex::test
