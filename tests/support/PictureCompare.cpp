/*
 * Compares rendered pictures with reference images on disk and reports the difference as text,
 * where an empty string means success. ComparePictures does the counting, CheckAgainstReference
 * loads or rewrites the reference and leaves pictures of a mismatch in the build folder, and
 * SaveGalleryPicture stores a copy before it goes through the same check. GrabWindow supplies a
 * picture of a live widget. One environment variable switches the check from comparing to writing.
 */
#include "support/PictureCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <cstdlib>

#include "support/TestEnv.h"

namespace vantplex::test {

namespace {

    // Per-channel tolerance of the references: anti-aliasing noise, never a drawn change.
    constexpr int ReferenceTolerance = 8;

    // The limit is inclusive and applies to each channel alone, so small deviations do not add up:
    // with a tolerance of 8, red 200 against 208 is alike, against 209 it is not.
    bool Alike(QRgb AExpected, QRgb AActual, int ATolerance)
    {
        return std::abs(qRed(AExpected) - qRed(AActual)) <= ATolerance &&
            std::abs(qGreen(AExpected) - qGreen(AActual)) <= ATolerance &&
            std::abs(qBlue(AExpected) - qBlue(AActual)) <= ATolerance &&
            std::abs(qAlpha(AExpected) - qAlpha(AActual)) <= ATolerance;
    }

} // namespace

TPictureDifference ComparePictures(const QImage& AExpected, const QImage& AActual, int ATolerance)
{
    TPictureDifference d;
    if (AExpected.size() != AActual.size()) {
        d.SameSize = false;
        // No pixel is compared here. For 100x50 against 80x60 this gives max(5000, 4800) = 5000
        // pixels and an area of 100x60, which covers both pictures.
        d.Pixels = std::max(AExpected.width() * AExpected.height(), AActual.width() * AActual.height());
        d.Area = QRect(QPoint(0, 0), AExpected.size().expandedTo(AActual.size()));
        return d;
    }
    // Both sides need the 32-bit format, because the loop reads the scan lines as QRgb values; a
    // loaded PNG may come in another one.
    const QImage expected = AExpected.convertToFormat(QImage::Format_ARGB32);
    const QImage actual = AActual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y) {
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            if (!Alike(e[x], a[x], ATolerance)) {
                ++d.Pixels;
                // Uniting with the initial null rectangle yields the single pixel's rectangle, so
                // the first hit needs no special case.
                d.Area |= QRect(x, y, 1, 1);
            }
        }
    }
    return d;
}

QString CheckAgainstReference(const QImage& APicture, const QString& AReference)
{
    const QString path = FixturePath(AReference + QStringLiteral(".png"));
    if (qEnvironmentVariableIntValue("VANTPLEX_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return APicture.save(path) ? QString() : QStringLiteral("%1: cannot write the reference").arg(path);
    }
    const QImage reference(path);
    if (reference.isNull())
        return QStringLiteral("%1: no reference (run with VANTPLEX_UPDATE_REFERENCES=1 to write it)").arg(path);
    const TPictureDifference d = ComparePictures(reference, APicture, ReferenceTolerance);
    // This test also catches a size mismatch, since the loaded reference is not null and the
    // larger pixel count is therefore above zero.
    if (d.Pixels == 0)
        return QString();

    // AReference may hold a folder: "gallery/x" ends up as differences/gallery/x.actual.png, so
    // the subfolder has to be made first.
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery/differences/") + QFileInfo(AReference).path();
    QDir().mkpath(dir);
    const QString base = dir + QLatin1Char('/') + QFileInfo(AReference).fileName();
    APicture.save(base + QStringLiteral(".actual.png"));
    // A map needs pixels that correspond, so it is drawn only for equal sizes: white where alike,
    // red where not, by the same tolerance as the count.
    if (d.SameSize) {
        QImage map(reference.size(), QImage::Format_ARGB32);
        map.fill(0xFFFFFFFF);
        const QImage expected = reference.convertToFormat(QImage::Format_ARGB32);
        const QImage actual = APicture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x)
                if (!Alike(expected.pixel(x, y), actual.pixel(x, y), ReferenceTolerance))
                    map.setPixel(x, y, 0xFFFF0000);
        map.save(base + QStringLiteral(".differences.png"));
        return QStringLiteral("%1: %2 pixels differ within (%3,%4 %5x%6); see %7.*.png")
            .arg(AReference)
            .arg(d.Pixels)
            .arg(d.Area.x())
            .arg(d.Area.y())
            .arg(d.Area.width())
            .arg(d.Area.height())
            .arg(base);
    }
    return QStringLiteral("%1: %2x%3 instead of %4x%5; see %6.actual.png")
        .arg(AReference)
        .arg(APicture.width())
        .arg(APicture.height())
        .arg(reference.width())
        .arg(reference.height())
        .arg(base);
}

QString SaveGalleryPicture(const QImage& APicture, const QString& AName)
{
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + AName + QStringLiteral(".png");
    if (!APicture.save(path))
        return QStringLiteral("%1: cannot write the picture").arg(path);
    return CheckAgainstReference(APicture, QStringLiteral("gallery/") + AName);
}

QImage GrabWindow(QWidget* AWindow)
{
    // Showing the window and running the event loop once lets pending show and layout events take
    // effect before the grab.
    AWindow->show();
    QCoreApplication::processEvents();
    const QImage image = AWindow->grab().toImage();
    AWindow->hide();
    return image;
}

} // namespace vantplex::test
