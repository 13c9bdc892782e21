// Renders every thumbnail and common picture of both looks into one sheet,
// build/gallery/pictures.png, for a reviewer to look at, and compares each picture with
// its committed reference rendering (tests/fixtures/gallery/<look>/), so that a change of
// a picture is seen. A deliberate change updates the references in the same commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='PictureGallery.*'
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "components/VantComModels.h"
#include "foundation/core/SysUtils.h"
#include "support/PictureCompare.h"

namespace {

// Stops at the first pixel that is neither fully transparent nor opaque white. Half-transparent
// white, 0x80FFFFFF, therefore counts as ink, as does a near-white such as 0xFFFEFEFE. An image
// without pixels gives false.
bool HasInk(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0 && img.pixel(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

// tests/fixtures/gallery/<look>/<picture path without the look, letters, digits, "_">.
QString ReferenceName(const QString& APath, const char* ALook)
{
    QString name = APath;
    // The look goes first, with its leading slash, while the slashes are still there to match. For
    // "sketch", "components/sketch/commons/HLine_1" becomes "components/commons/HLine_1", then
    // "components_commons_HLine_1", and the result is "gallery/sketch/components_commons_HLine_1".
    // A path that doesn't name the look keeps its parts and still gets a reference in the folder
    // of both looks.
    name.remove(QStringLiteral("/") + QLatin1String(ALook));
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_]"));
    name.replace(other, QStringLiteral("_"));
    return QStringLiteral("gallery/%1/%2").arg(QLatin1String(ALook), name);
}

TEST(PictureGallery, ADifferenceOfOnePixelBlockIsFoundAndPlaced)
{
    QImage reference(40, 30, QImage::Format_ARGB32);
    reference.fill(0xFFFFFFFF);
    QImage same = reference;
    // 0xFB is 4 below 0xFF in the three colour channels, under the 8 passed to ComparePictures, so
    // this pixel is not counted.
    same.setPixel(3, 3, 0xFFFBFBFB); // rendering noise within the tolerance
    EXPECT_EQ(vantplex::test::ComparePictures(reference, same, 8).Pixels, 0);
    QImage changed = reference;
    for (int y = 10; y < 14; ++y)
        for (int x = 20; x < 24; ++x)
            changed.setPixel(x, y, 0xFF202020);
    // The changed block covers x 20 to 23 and y 10 to 13: 4 x 4 makes the 16 pixels, and the area
    // is the smallest rectangle around them.
    const vantplex::test::TPictureDifference d = vantplex::test::ComparePictures(reference, changed, 8);
    EXPECT_EQ(d.Pixels, 16);
    EXPECT_EQ(d.Area, QRect(20, 10, 4, 4));
    EXPECT_FALSE(vantplex::test::ComparePictures(reference, reference.copy(0, 0, 40, 29), 8).SameSize);
}

TEST(PictureGallery, RendersEveryPictureOfBothLooks)
{
    auto* m = ComModelManager();
    m->Init(McSketch);
    ASSERT_TRUE(m->Load());
    QStringList ids;
    for (const auto& model : m->AllModels)
        ids << model->TypeID;
    // %1 takes the look's name. The last four have no %1, so arg() leaves them as they are and the
    // same picture is drawn and compared in both halves of the sheet.
    const QStringList extras = {"components/%1/commons/separator",
                                "components/%1/commons/HRule",
                                "components/%1/commons/CheckMark",
                                "components/%1/commons/RectangleUp",
                                "components/%1/commons/Dot",
                                "components/%1/commons/roundRectangle",
                                "components/%1/commons/HLine_1",
                                "components/%1/commons/VLine_1",
                                "components/%1/verticalScrollbar",
                                "components/%1/verticalScrollbar_thumb",
                                "components/%1/horizontalScrollbar",
                                "components/%1/horizontalScrollbar_thumb",
                                "components/%1/button",
                                "components/%1/Canvas",
                                "Resource/images/linkFlag",
                                "Resource/images/linkedSource",
                                "Resource/images/entryFlag",
                                "Resource/images/remarkFlag"};

    const int cols = 10, cellW = 150, cellH = 96, zoom = 2;
    // Adding cols - 1 rounds the division up, so a last row that is partly filled gets its space:
    // 45 models and the 18 extras make 63 pictures, (63 + 9) / 10 = 7 rows.
    const int rows = (ids.size() + extras.size() + cols - 1) / cols;
    const int sheetW = cols * cellW;
    // The looks stand side by side, hence twice the width; the extra 30 pixels on top hold their
    // names.
    QImage sheet(sheetW * 2, rows * cellH + 30, QImage::Format_ARGB32);
    sheet.fill(0xFFF7F7F7);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const char* looks[] = {"sketch", "wireframe"};
    for (int l = 0; l < 2; ++l) {
        const int ox = l * sheetW;
        p.setPen(Qt::black);
        p.drawText(QRect(ox, 4, sheetW, 22), Qt::AlignCenter, QString::fromLatin1(looks[l]));
        QStringList paths;
        for (const QString& id : ids)
            paths << QStringLiteral("thumbs/%1/%2").arg(QLatin1String(looks[l]), id.toLower());
        for (const QString& e : extras)
            paths << QString(e).arg(QLatin1String(looks[l]));
        for (int i = 0; i < paths.size(); ++i) {
            const std::unique_ptr<QImage> img = LoadBitmapFromResourcePath(paths[i]);
            // A picture that can't be loaded ends the test here, before the sheet is saved. The
            // checks below it use EXPECT, so a blank or changed picture is reported and the sheet
            // is still written to look at.
            ASSERT_NE(img, nullptr) << paths[i].toStdString();
            EXPECT_TRUE(HasInk(*img)) << paths[i].toStdString();
            const QString difference = vantplex::test::CheckAgainstReference(*img, ReferenceName(paths[i], looks[l]));
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
            // Cells fill row by row below the heading. In the second look, ox is 1500, so picture
            // 23 falls in column 3 of row 2, at x = 1500 + 450 and y = 30 + 192.
            const QRect cell(ox + (i % cols) * cellW, 30 + (i / cols) * cellH, cellW, cellH);
            p.fillRect(cell.adjusted(4, 4, -4, -4), Qt::white);
            QSize s = img->size() * zoom;
            // The room is 138 x 68. A picture of 100 x 40 is 200 x 80 when zoomed and shrinks to
            // 138 x 55.
            if (s.width() > cellW - 12 || s.height() > cellH - 28)
                s.scale(cellW - 12, cellH - 28, Qt::KeepAspectRatio);
            s = s.expandedTo(QSize(2, 2)); // one-pixel lines stay visible
            p.drawImage(QRect(cell.center().x() - s.width() / 2, cell.top() + 8, s.width(), s.height()), *img);
            p.setPen(0xFF666666);
            // Model ids come first in paths and in the same order as in ids, so the index tells
            // the two kinds apart. An extra is labelled with the last part of its path.
            const QString label = i < ids.size() ? ids[i] : paths[i].section('/', -1);
            p.drawText(QRect(cell.left(), cell.bottom() - 18, cellW, 16), Qt::AlignCenter, label);
        }
    }
    p.end();
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    // QImage::save() does not create folders, so the folder must exist before it.
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + "/pictures.png"));
    m->Clear();
}

} // namespace
