#pragma once
// Pictures compared with committed reference renderings (tests/fixtures/<reference>.png).
// Run a test with VANTPLEX_UPDATE_REFERENCES=1 to write the references instead, after a
// deliberate change of a picture (commit them with the change).
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace vantplex::test {

// Where two pictures differ: the pixels of which a channel (alpha included) differs by
// more than the tolerance, and the rectangle around them. Pictures of different sizes
// differ everywhere.
struct TPictureDifference {
    int Pixels = 0;
    QRect Area;
    bool SameSize = true;
};
TPictureDifference ComparePictures(const QImage& AExpected, const QImage& AActual, int ATolerance);

// Compares APicture with the reference tests/fixtures/<AReference>.png within a small
// tolerance (rendering noise, not a change of the drawing). Empty when alike; otherwise
// what differs and where, and the picture and a map of the differing pixels are written
// to build/gallery/differences/. With VANTPLEX_UPDATE_REFERENCES=1 the reference is
// written and the comparison passes.
QString CheckAgainstReference(const QImage& APicture, const QString& AReference);

// A gallery sheet: written to build/gallery/<AName>.png for a reviewer to look at, then
// compared with its reference tests/fixtures/gallery/<AName>.png (as CheckAgainstReference).
QString SaveGalleryPicture(const QImage& APicture, const QString& AName);

// A window as the user sees it: shown, painted, grabbed, hidden again.
QImage GrabWindow(QWidget* AWindow);

} // namespace vantplex::test
