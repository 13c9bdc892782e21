// Draws the kinds drawn with the painter into one sheet, build/gallery/kinds-vector.png, in
// both looks: the six outlines, triangles turned, dashed and per-side borders, a caption,
// arrows and lines (curved, straight, dashed, captioned), rings and a hot spot. Compared
// with its reference (tests/fixtures/gallery/kinds-vector.png); a deliberate change
// updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='VectorKindsGallery.*'
#include <QDir>
#include <algorithm>
#include <functional>

#include "PictureKindsFixture.h"
#include "components/kinds/bars/VantCircleProgresser.h"
#include "components/kinds/shapes/VantArrow.h"
#include "components/kinds/shapes/VantShape.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

// Adds nothing to the fixture; its own name makes a separate suite, so the filter in the command
// above picks the sheet without the other tests.
class VectorKindsGallery : public PictureKindsTestBase {};

TEST_F(VectorKindsGallery, DrawsTheVectorKindsInBothLooks)
{
    // Setup runs once the component is made and sized, and casts it to its own class. Size is not
    // applied to arrows and lines, whose bounds come from their points.
    struct TCell {
        QString Label;
        const char* Kind;
        QSizeF Size;
        std::function<void(TVantComponent*)> Setup;
    };
    const auto shape = [](TVantComponent* c) { return qobject_cast<TVantShape*>(c); };
    // The type is set before the direction because a shape that is not a triangle ignores
    // SetTriangleDirection. For the other outlines the second call therefore changes nothing.
    const auto outline = [shape](TShapeType AType, TRotationAngle ADirection = TdZero) {
        return [shape, AType, ADirection](TVantComponent* c) {
            shape(c)->SetShapeType(AType);
            shape(c)->SetTriangleDirection(ADirection);
        };
    };
    // Starts from a copy of the component's current range, so what else the range holds is kept
    // and just the value changes. The caller hands the setter the address of its own local copy.
    const auto range = [](TRange* ARange, float AValue) {
        TRange r = *ARange;
        r.FValue = AValue;
        return r;
    };
    // The flags run left, top, right, bottom: sides(false, true, false, true, 2) leaves the top
    // and bottom edges, 2 thick.
    const auto sides = [shape](bool ALeft, bool ATop, bool ARight, bool ABottom, float AThickness) {
        return [shape, ALeft, ATop, ARight, ABottom, AThickness](TVantComponent* c) {
            TRectangleBorderMode mode;
            mode.IsLeftVisible = ALeft;
            mode.IsTopVisible = ATop;
            mode.IsRightVisible = ARight;
            mode.IsBottomVisible = ABottom;
            shape(c)->SetRectangleBorderMode(&mode);
            TRange t = *shape(c)->Thickness();
            t.FValue = AThickness;
            shape(c)->SetThickness(&t);
        };
    };
    const auto arrow = [](TVantComponent* c) { return qobject_cast<TVantArrowBase*>(c); };
    // AContent holds four points in the order control, start, end and position. A control point
    // midway between the ends gives a straight line: (60,50) lies halfway from (30,50) to (90,50).
    // An empty caption leaves the component's text as it was made.
    const auto points = [arrow](const char* AContent, float AThickness, TVantStrokeDash ADash,
                                const QString& ACaption) {
        return [arrow, AContent, AThickness, ADash, ACaption](TVantComponent* c) {
            TRange t = *arrow(c)->Thickness();
            t.FValue = AThickness;
            arrow(c)->SetThickness(&t);
            arrow(c)->SetDashMode(ADash);
            arrow(c)->SetCoordinateContent(QString::fromLatin1(AContent));
            if (!ACaption.isEmpty())
                arrow(c)->SetText(ACaption);
        };
    };
    const auto ring = [range](float AProgress, float AThickness) {
        return [range, AProgress, AThickness](TVantComponent* c) {
            auto* r = qobject_cast<TVantCircleProgresser*>(c);
            TRange p = range(r->Progress(), AProgress);
            r->SetProgress(&p);
            TRange t = range(r->Thickness(), AThickness);
            r->SetThickness(&t);
        };
    };
    const QSizeF box(140, 100);
    // The comparison of the two looks at the end picks cells by index: 0 rectangle, 2 ellipse, 14
    // curved arrow, 20 ring 70%. A cell inserted before one of these shifts the numbers, and the
    // reference picture changes too.
    const QList<TCell> cells = {
        {"rectangle", "Shape", box, [](TVantComponent*) {}},
        {"rounded 20", "Shape", box,
         [shape, range](TVantComponent* c) {
             TRange r = range(shape(c)->Radius(), 20);
             shape(c)->SetRadius(&r);
         }},
        {"ellipse", "Shape", box, outline(SbEllipse)},
        {"diamond", "Shape", box, outline(SbDiamond)},
        {"star", "Shape", QSizeF(110, 100), outline(SbStar)},
        {"parallelogram", "Shape", box, outline(SbParallelogram)},
        {"triangle", "Shape", box, outline(SbTriangle)},
        {"triangle, right", "Shape", box, outline(SbTriangle, TdTwoHundredSeventy)},
        {"dashed", "Shape", box,
         [shape](TVantComponent* c) {
             shape(c)->SetDashMode(SdDash);
             shape(c)->SetBorderColor(0xFF2F6FC0);
         }},
        {"dotted ellipse, 3", "Shape", box,
         [shape, outline, range](TVantComponent* c) {
             outline(SbEllipse)(c);
             shape(c)->SetDashMode(SdDot);
             TRange t = range(shape(c)->Thickness(), 3);
             shape(c)->SetThickness(&t);
         }},
        {"top and bottom", "Shape", box, sides(false, true, false, true, 2)},
        {"left, 5", "Shape", box, sides(true, false, false, false, 5)},
        {"caption, fill", "Shape", box,
         [shape](TVantComponent* c) {
             shape(c)->SetColor(0xFFFFE9A8);
             shape(c)->SetText(QStringLiteral("Shape text\n形状"));
         }},
        {"no border", "Shape", box,
         [shape, outline](TVantComponent* c) {
             outline(SbStar)(c);
             shape(c)->SetColor(0xFFD0433A);
             shape(c)->SetBorderVisible(false);
         }},
        {"arrow, curved", "Arrow", box, points("(120,0)|(0,90)|(130,80)|(20,20)", 2, SdSolid, QString())},
        {"arrow, caption", "Arrow", box, points("(60,50)|(30,50)|(90,50)|(20,20)", 2, SdSolid, "Tap here")},
        {"arrow, up", "Arrow", box, points("(20,40)|(70,90)|(70,5)|(20,20)", 2, SdSolid, QString())},
        {"arrow, dashed 3", "Arrow", box, points("(10,10)|(10,90)|(130,10)|(20,20)", 3, SdDash, QString())},
        {"line", "Line", box, points("(65,50)|(5,50)|(125,50)|(20,20)", 1, SdSolid, QString())},
        {"line, 5, caption", "Line", box, points("(65,47.5)|(5,90)|(125,5)|(20,20)", 5, SdDashDot, "Path")},
        {"ring 70%", "CircleProgressBar", QSizeF(80, 80), ring(70, 5)},
        {"ring 25%, 12", "CircleProgressBar", QSizeF(80, 80), ring(25, 12)},
        {"ring 100%", "CircleProgressBar", QSizeF(60, 60), ring(100, 8)},
        {"hot spot", "HotSpot", QSizeF(80, 60), [](TVantComponent*) {}},
    };
    const struct TBlock {
        TVantComponentSkinType Look;
        QString Title;
    } blocks[] = {{McSketch, "sketch"}, {McWireframe, "wireframe"}};

    const int cols = 8, cellW = 170, cellH = 150, titleH = 34;
    // Rounds up to whole rows: the 24 cells give (24 + 7) / 8 = 3, and a 25th would open a fourth
    // row.
    const int rows = static_cast<int>((cells.size() + cols - 1) / cols);
    const int blockH = titleH + rows * cellH;
    // One block per look, stacked: with three rows blockH is 34 + 3 * 150 = 484, so the sheet is
    // 1360 by 968.
    QImage sheet(cols * cellW, 2 * blockH, QImage::Format_ARGB32);
    sheet.fill(0xFFEEEEEE);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    // One list per look, filled in the order of cells, so that the same index in both lists is the
    // same cell.
    QList<QImage> renders[2];
    for (int b = 0; b < 2; ++b) {
        // Must come before Make: a new component takes look-dependent defaults, such as a shape's
        // thickness, from the look in force.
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
            // An arrow or line fits its bounds to the points that Setup gives it, so a size set
            // here would have no meaning.
            if (!qobject_cast<TVantArrowBase*>(com))
                com->SetSize(c.Size);
            c.Setup(com);
            // Cells fill row by row: i = 9 is column 1, row 1, so its area starts at x 170 and 150
            // below the block's first row.
            const QRect area((i % cols) * cellW, top + titleH + (i / cols) * cellH, cellW, cellH);
            // Leaves 158 by 122 for the picture and 28 below it for the label. A 140 by 100
            // component with its margin of 6 takes 152 by 112 and fits.
            const QRect page = area.adjusted(6, 0, -6, -28);
            // What the component covers (an arrow's caption may stick out), with a margin.
            const QRectF covered =
                com->GetValidBound().translated(-com->Position()).united(com->LocalRect()).adjusted(-6, -6, 6, 6);
            // The valid bound is moved back by the position so that it can be united with the
            // local rectangle. Rounding up keeps a fractional last column or row in the picture.
            QImage picture(static_cast<int>(std::ceil(covered.width())), static_cast<int>(std::ceil(covered.height())),
                           QImage::Format_ARGB32);
            picture.fill(Qt::white);
            {
                // The inner block destroys cp at its end, so painting into picture has finished
                // before it is stored and drawn on the sheet.
                QPainter cp(&picture);
                // Puts the covered area's corner at the picture's (0, 0). Parts at negative local
                // coordinates, such as a caption left of the start point, then stay inside.
                cp.translate(-covered.topLeft());
                com->PaintTo(cp);
            }
            renders[b].append(picture);
            p.fillRect(page, Qt::white);
            p.drawImage(QPointF(page.center().x() - picture.width() / 2.0, page.center().y() - picture.height() / 2.0),
                        picture);
            p.setPen(0xFF555555);
            // QRect's bottom() is top + height - 1, so the label starts 123 below the cell's top,
            // just under the 122 high page.
            p.drawText(QRect(area.left(), area.bottom() - 26, area.width(), 22), Qt::AlignCenter, c.Label);
            // Comes last in the loop, since com is not used again once its picture has been taken.
            ClearPage();
        }
    }
    // Ends the painting explicitly, because p would otherwise stay active on sheet while the
    // picture is saved and compared.
    p.end();
    // The looks differ in the default thicknesses and the arrow heads.
    for (int i : {0, 2, 14, 20})
        EXPECT_NE(renders[0][i], renders[1][i]) << cells[i].Label.toStdString();

    // Returns a description of the difference; an empty string means that the sheet matches, and a
    // non-empty one becomes the failure message.
    const QString difference = SaveGalleryPicture(sheet, QStringLiteral("kinds-vector"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
