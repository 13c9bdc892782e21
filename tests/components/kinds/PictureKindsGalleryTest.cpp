// Draws the picture kinds into one sheet, build/gallery/kinds-pictures.png, in both looks:
// the image without a picture, in each fit mode, turned, mirrored, through each filter and
// clipped to shapes; the cover flow with a picture and with its scroll bar; the icon's
// placeholder and a test icon turned and recoloured. Compared with its reference
// (tests/fixtures/gallery/kinds-pictures.png); a deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='PictureKindsGallery.*'
#include <QDir>
#include <algorithm>
#include <functional>

#include "PictureKindsFixture.h"
#include "components/kinds/pictures/VantCoverFlow.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantImage.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

// Renders a table of component setups twice, once per look, and paints the results as labelled
// cells on one sheet that is saved and compared with a stored reference. The table drives
// everything: each row names a kind, a size, a column span and a setup function, the spans decide
// the layout, and both passes use the same layout. A cell is made, sized, set up, rendered and
// then cleared before the next one. The renders are also kept per look, so that chosen cells can
// be checked to differ between the two.
class PictureKindsGallery : public PictureKindsTestBase {};

TEST_F(PictureKindsGallery, DrawsThePictureKindsInBothLooks)
{
    const QString landscape = TempPicture(LandscapePicture(), "gallery-landscape.png");
    // Smaller than the 150 x 100 cell on purpose: 48 x 33 needs four columns and four rows to
    // cover it, the last ones cut, so the repeats and the cut edges both show.
    const QString tile = TempPicture(LandscapePicture(48, 33), "gallery-tile.png");
    // At 300 x 110 the picture is much wider in proportion than the cell, so the modes look
    // different: fit gives about 150 x 55 with empty bands above and below, fill cuts the sides,
    // stretch distorts.
    const QString wide = TempPicture(LandscapePicture(300, 110), "gallery-wide.png");

    // Span counts sheet columns. Setup runs after Size is applied, so it may change the size
    // again, as a quarter turn does.
    struct TCell {
        QString Label;
        const char* Kind;
        QSizeF Size;
        int Span;
        std::function<void(TVantComponent*)> Setup;
    };
    // The cast gives null for another kind and the setups use the result unchecked, so a setup
    // must stand in a row whose Kind matches it.
    const auto image = [](TVantComponent* c) { return qobject_cast<TVantImage*>(c); };
    // The returned function runs much later, from the table, so it captures copies; a reference to
    // AFile could outlive the string it was called with.
    const auto withPicture = [image](const QString& AFile, TImageFitMode AMode) {
        return [image, AFile, AMode](TVantComponent* c) {
            image(c)->SetURL(AFile);
            image(c)->SetFitMode(AMode);
        };
    };
    const auto filtered = [image, landscape](TImageFilter AFilter) {
        return [image, landscape, AFilter](TVantComponent* c) {
            image(c)->SetURL(landscape);
            image(c)->SetFilterType(AFilter);
        };
    };
    const auto clipped = [image, landscape](TShapeType AShape, float ARadius, bool ABorder) {
        return [image, landscape, AShape, ARadius, ABorder](TVantComponent* c) {
            image(c)->SetURL(landscape);
            image(c)->SetFitMode(fmFill);
            TShapeTypeEnum shape;
            shape.SetShapeType(AShape);
            image(c)->SetShapeTypeEnum(&shape);
            TRange radius(ARadius, 0, 50, 4);
            image(c)->SetRadius(&radius);
            image(c)->SetBorderVisible(ABorder);
        };
    };
    const auto icon = [](TVantComponent* c) { return qobject_cast<TVantIcon*>(c); };
    const QSizeF cell(150, 100);
    // The order of the rows matters: the comparison of the looks at the end picks cells by index
    // (0, 16, 17 and 18), so a row added or moved before those means changing the indices too.
    const QList<TCell> cells = {
        {"no picture", "Image", cell, 1, [](TVantComponent*) {}},
        {"fit", "Image", cell, 1, withPicture(wide, fmFit)},
        {"fill", "Image", cell, 1, withPicture(wide, fmFill)},
        {"stretch", "Image", cell, 1, withPicture(wide, fmStretch)},
        {"tile", "Image", cell, 1, withPicture(tile, fmTile)},
        {"centre", "Image", cell, 1, withPicture(landscape, fmCenter)},
        {"turned, mirrored", "Image", cell, 1,
         [image, landscape](TVantComponent* c) {
             image(c)->SetURL(landscape);
             image(c)->SetFitMode(fmFill);
             image(c)->UpdateInspectorProps();
             // The quarter turn swaps the sides, so the 150 x 100 image becomes 100 x 150 and is
             // then drawn smaller to fit its cell.
             image(c)->SetRotationAngle(TdNinety);
             image(c)->SetFlipVertical(true);
         }},
        {"border", "Image", cell, 1,
         [image, landscape](TVantComponent* c) {
             image(c)->SetURL(landscape);
             image(c)->SetFitMode(fmFill);
             image(c)->SetBorderVisible(true);
         }},
        {"monochrome", "Image", cell, 1, filtered(MfMono)},
        {"paper sketch", "Image", cell, 1, filtered(MfSketch)},
        {"pencil", "Image", cell, 1, filtered(MfPencil)},
        {"ellipse", "Image", cell, 1, clipped(SbEllipse, 0, false)},
        {"rounded 12", "Image", cell, 1, clipped(SbRectangle, 12, false)},
        {"star", "Image", cell, 1, clipped(SbStar, 0, false)},
        {"diamond", "Image", cell, 1, clipped(SbDiamond, 0, false)},
        {"triangle", "Image", cell, 1, clipped(SbTriangle, 0, false)},
        {"cover flow", "CoverFlow", QSizeF(482, 197), 2,
         [landscape](TVantComponent* c) { qobject_cast<TVantCoverFlow*>(c)->SetURL(landscape); }},
        {"no picture, scroll bar", "CoverFlow", QSizeF(482, 197), 2,
         [](TVantComponent* c) { c->SetShowHorizontalScrollBar(true); }},
        {"icon placeholder", "Icon", QSizeF(48, 48), 1, [](TVantComponent*) {}},
        {"icon", "Icon", QSizeF(48, 48), 1,
         [icon](TVantComponent* c) { icon(c)->SetComponentPropValue("IconAsset", "HomeMobile.png"); }},
        {"turned, blue", "Icon", QSizeF(48, 48), 1,
         [icon](TVantComponent* c) {
             // The asset goes in before the turn, because giving a new icon its asset sets the
             // rotation back to none.
             icon(c)->SetComponentPropValue("IconAsset", "HomeMobile.png");
             icon(c)->SetRotationAngle(TdNinety);
             icon(c)->SetColor(0xFF2F6FC0);
         }},
        {"mirrored", "Icon", QSizeF(48, 48), 1,
         [icon](TVantComponent* c) {
             icon(c)->SetComponentPropValue("IconAsset", "HomeMobile.png");
             icon(c)->SetRotationAngle(TdNinety);
             icon(c)->SetFlipHorizontal(true);
         }},
    };
    const struct TBlock {
        TVantComponentSkinType Look;
        QString Title;
    } blocks[] = {{McSketch, "sketch"}, {McWireframe, "wireframe"}};

    const int cols = 8, cellW = 180, cellH = 150, titleH = 34;
    // Rows of the sheet, cells placed left to right by their spans.
    QList<QPoint> places;
    int col = 0, row = 0;
    for (const TCell& c : cells) {
        // A cell that would cross the right edge starts a new row. After eight single cells col is
        // 8, and 8 + 1 > 8 moves the ninth to row 1. A span above 8 would still run off the sheet.
        if (col + c.Span > cols) {
            col = 0;
            ++row;
        }
        places.append(QPoint(col, row));
        col += c.Span;
    }
    // row is the index of the last row in use. The present table fills three rows, so a block is
    // 34 + 3 * 150 = 484 high and the sheet 1440 x 968.
    const int rows = row + 1;
    const int blockH = titleH + rows * cellH;
    QImage sheet(cols * cellW, 2 * blockH, QImage::Format_ARGB32);
    sheet.fill(0xFFEEEEEE);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    QList<QImage> renders[2];
    for (int b = 0; b < 2; ++b) {
        UseLook(blocks[b].Look);
        const int top = b * blockH;
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(0xFF333333);
        p.drawText(QRect(12, top, sheet.width() - 24, titleH), Qt::AlignLeft | Qt::AlignVCenter, blocks[b].Title);
        p.setFont(font);
        for (int i = 0; i < cells.size(); ++i) {
            const TCell& c = cells[i];
            TVantComponent* com = Make(c.Kind);
            ASSERT_TRUE(com) << c.Kind;
            com->SetSize(c.Size);
            c.Setup(com);
            const QRect area(places[i].x() * cellW, top + titleH + places[i].y() * cellH, c.Span * cellW, cellH);
            const QRect page = area.adjusted(6, 0, -6, -28);
            // Only ever shrinks, and reads the size after Setup. A cover flow of 482 x 197 has 336
            // x 110 to fill, so the height decides: 110 / 197, about 0.56. An unturned image stays
            // at 1.
            const qreal zoom =
                std::min({1.0, (page.width() - 12) / qreal(com->Width()), (page.height() - 12) / qreal(com->Height())});
            const QImage picture = Render(com, zoom);
            renders[b].append(picture);
            p.fillRect(page, Qt::white);
            p.drawImage(QPointF(page.center().x() - picture.width() / 2.0, page.center().y() - picture.height() / 2.0),
                        picture);
            p.setPen(0xFF555555);
            // The label starts 123 pixels below the cell's top, just under the white page, which
            // is 122 high.
            p.drawText(QRect(area.left(), area.bottom() - 26, area.width(), 22), Qt::AlignCenter, c.Label);
            ClearPage();
        }
    }
    // Painting has to be finished before the sheet is saved and compared.
    p.end();
    // The looks differ where the kinds draw look pictures: the placeholders and the strip.
    for (int i : {0, 16, 17, 18})
        EXPECT_NE(renders[0][i], renders[1][i]) << cells[i].Label.toStdString();

    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    // Saved before the comparison, so the new sheet is there to look at when the reference does
    // not match.
    ASSERT_TRUE(sheet.save(dir + "/kinds-pictures.png"));
    const QString difference = CheckAgainstReference(sheet, QStringLiteral("gallery/kinds-pictures"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
