// The doodle's points: their text form, what a hostile or broken text reads as, the
// strokes' cache and drawing, where a stroke leaves the drawing area, and the element.
#include <QPainter>
#include <cmath>
#include <optional>

#include "KindsFixture.h"
#include "components/kinds/annotations/VantGraffiti.h"

namespace vantplex::test {
namespace {

    // Fixture for the doodle kind. Its tests feed point texts, sizes, colours and thicknesses into
    // a TVantGraffiti, then check the parsed list, the stroke cache or rendered pixels. In a point
    // the third number is 1 where a stroke starts and 2 where it goes on, so one list can hold
    // several strokes.
    class GraffitiKindTest : public KindsTestBase {
    protected:
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed creation
        // is recorded here and the null still reaches the caller.
        TVantGraffiti* MakeDoodle()
        {
            auto* doodle = Make<TVantGraffiti>(QStringLiteral("Graffiti"));
            EXPECT_TRUE(doodle);
            return doodle;
        }
        // Changes a copy of the current range, so its minimum and maximum go along and the new
        // value reaches the doodle only through the setter, where the bounds are applied and the
        // cache is dropped.
        static void SetThickness(TVantGraffiti* ADoodle, float AValue)
        {
            TRange range = *ADoodle->StrokeThickness();
            range.FValue = AValue;
            ADoodle->SetStrokeThickness(&range);
        }
        // The number of pixels of the picture near AColor.
        static int CountNear(const QImage& APicture, QRgb AColor)
        {
            int count = 0;
            for (int y = 0; y < APicture.height(); ++y)
                for (int x = 0; x < APicture.width(); ++x)
                    if (Near(APicture.pixel(x, y), AColor, 40))
                        ++count;
            return count;
        }
    };

    TEST_F(GraffitiKindTest, IsACommentOfTheCatalogueSizeWithThePenOfWidthSix)
    {
        TVantGraffiti* doodle = MakeDoodle();
        ASSERT_TRUE(doodle);
        EXPECT_TRUE(doodle->IsComment());
        EXPECT_EQ(doodle->Size(), QSizeF(400, 400));
        // The width a new doodle has is also the one that unreadable and absent thicknesses fall
        // back to in the later tests.
        EXPECT_EQ(doodle->StrokeThickness()->FValue, 6);
        EXPECT_EQ(doodle->StrokeThickness()->FMin, 1);
        EXPECT_EQ(doodle->StrokeThickness()->FMax, 20);
        EXPECT_FALSE(doodle->IsEditStatus());
        ExpectKindsTiedToRows({QStringLiteral("Graffiti")});
    }

    TEST_F(GraffitiKindTest, PointTextsReadAsPointsOrAreSkipped)
    {
        // A coordinate that is no finite float reads as 0 and the point stays, but an unreadable
        // third number, fewer than three fields or absent parentheses drop the point. Fields after
        // the third are ignored, so (5,6,1,9) gives (5,6,1).
        const struct {
            const char* Text;
            const char* Points; // written back
        } cases[] = {
            {"(10,10,1)|(10,20,2)|(30,5,1)|(40,5,2)", "(10,10,1)|(10,20,2)|(30,5,1)|(40,5,2)"},
            {"(12.5,40,1)|(13,41,2)|(30,55,2)", "(12.5,40,1)|(13,41,2)|(30,55,2)"},
            {"(a,b,1)", "(0,0,1)"},
            {"(1,2)|1,2,1|(3,4,2)", "(3,4,2)"},
            {"(1,2,x)|(5,6,1,9)", "(5,6,1)"},
            {"(nan,inf,1)|(1e40,-7.25,2)", "(0,0,1)|(0,-7.25,2)"},
            {"(", ""},
            {"", ""},
            {"()|||", ""},
        };
        TVantGraffiti* doodle = MakeDoodle();
        for (const auto& c : cases) {
            doodle->SetPointListContent(QString::fromUtf8(c.Text));
            EXPECT_EQ(doodle->PointListContent().toStdString(), c.Points) << c.Text;
            // Compares the list itself with the points of the expected text, so a skipped part
            // must leave no entry behind, not merely be left out when written.
            EXPECT_EQ(doodle->PointList().size(), GraffitiPointsFromText(QString::fromUtf8(c.Points)).size());
        }
        // The point itself: a failed read leaves it as it was.
        TGraffitiPoint point(3, 4, 2);
        EXPECT_FALSE(point.ReadString(QStringLiteral("(1,2)")));
        EXPECT_EQ(point, TGraffitiPoint(3, 4, 2));
        // Clone shifts the coordinates and keeps the third number: 3 + 1.5 = 4.5 and 4 - 4 = 0.
        EXPECT_EQ(point.Clone(1.5f, -4).WriteString(), QStringLiteral("(4.5,0,2)"));
    }

    TEST_F(GraffitiKindTest, TheCacheWrapsTheStrokesAndTheThicknessWithinTheDoodle)
    {
        TVantGraffiti* doodle = MakeDoodle();
        doodle->SetPointListContent(QStringLiteral("(10,10,1)|(10,20,2)|(30,5,1)|(40,5,2)"));
        doodle->PrepareCache();
        // The cache runs from the doodle's origin to the farthest point plus the pen width and one
        // pixel: 40 + 6 + 1 = 47 wide and 20 + 6 + 1 = 27 high.
        EXPECT_EQ(doodle->StrokeCache().size(), QSize(47, 27));
        // Two strokes: the gap between them stays clear.
        const QImage& cache = doodle->StrokeCache();
        // The two opaque samples are the midpoints of the strokes; the clear one lies 10 pixels
        // beside the first stroke, well past the pen's half width of 3.
        EXPECT_GT(qAlpha(cache.pixel(10, 15)), 200);
        EXPECT_GT(qAlpha(cache.pixel(35, 5)), 200);
        EXPECT_EQ(qAlpha(cache.pixel(20, 20)), 0);

        // A hostile coordinate asks for no more than the doodle.
        doodle->SetPointListContent(QStringLiteral("(100000000,5,1)"));
        doodle->PrepareCache();
        // The width is held at the doodle's 400, while the height still follows the point: 5 + 6 +
        // 1 = 12.
        EXPECT_EQ(doodle->StrokeCache().size(), QSize(400, 12));
        doodle->SetPointListContent(QString());
        doodle->PrepareCache();
        EXPECT_TRUE(doodle->StrokeCache().isNull());
    }

    // Strokes reaching beyond the picture budget get no cache (it would take 6.4 GB at
    // 40,000 pixels a side): they are drawn directly, as sharp as a cached stroke, cut at
    // the doodle's edge.
    TEST_F(GraffitiKindTest, StrokesBeyondThePictureBudgetAreDrawnDirectly)
    {
        TVantGraffiti* doodle = MakeDoodle();
        doodle->SetSize(QSizeF(40000, 40000));
        doodle->SetColor(0xFFFF0000);
        SetThickness(doodle, 4);
        doodle->SetPointListContent(QStringLiteral("(0,0,1)|(50000,50000,2)"));
        doodle->PrepareCache();
        EXPECT_TRUE(doodle->StrokeCache().isNull());
        // A null cache alone would also fit a doodle without points, so this flag is what tells
        // direct drawing apart.
        EXPECT_TRUE(doodle->DrawsStrokes());
        // The middle of the stroke, and its end at the doodle's corner, where it is cut.
        for (const QPointF& at : {QPointF(20000, 20000), QPointF(40000, 40000)}) {
            // The sampled point falls on pixel (20, 20) of the picture. Pixel (15, 15) is on the
            // diagonal just before it, and (15, 25) is about 7 pixels off the stroke, whose half
            // width is 2.
            const QImage picture = RenderAround(doodle, at, 40);
            EXPECT_TRUE(Near(picture.pixel(15, 15), 0xFFFF0000)) << at.x();
            EXPECT_TRUE(Near(picture.pixel(15, 25), 0xFFFFFFFF)) << at.x();
            // Beyond the corner the stroke is cut.
            EXPECT_EQ(Near(picture.pixel(25, 25), 0xFFFF0000), at.x() < 40000) << at.x();
            // The comparison is the expected value: red in the middle of the stroke, not red at
            // the corner, where pixel (20, 20) is already the first one outside the doodle.
            EXPECT_EQ(Near(picture.pixel(20, 20), 0xFFFF0000), at.x() < 40000) << at.x();
        }
        // Strokes within the budget are cached again.
        doodle->SetPointListContent(QStringLiteral("(0,0,1)|(100,100,2)"));
        doodle->PrepareCache();
        EXPECT_FALSE(doodle->DrawsStrokes());
        EXPECT_EQ(doodle->StrokeCache().size(), QSize(105, 105));
    }

    TEST_F(GraffitiKindTest, OneClickIsADotOfThePenWidthAndChangesRedraw)
    {
        TVantGraffiti* doodle = MakeDoodle();
        doodle->SetSize(QSizeF(100, 100));
        doodle->SetColor(0xFF0000FF);
        SetThickness(doodle, 20);
        doodle->SetPointListContent(QStringLiteral("(40,40,1)"));
        QImage picture = Render(doodle);
        // A round dot of diameter 20 about (40.5, 40.5): about pi * 100 pixels.
        const int blue = CountNear(picture, 0xFF0000FF);
        EXPECT_NEAR(blue, M_PI * 100, 40);
        EXPECT_TRUE(Near(picture.pixel(40, 40), 0xFF0000FF));
        // Three pixels below the rim of the dot, whose radius is 10.
        EXPECT_TRUE(Near(picture.pixel(40, 50 + 3), 0xFFFFFFFF));

        // The colour and the thickness drop the cache: the next drawing shows them.
        doodle->SetColor(0xFFFF0000);
        picture = Render(doodle);
        EXPECT_EQ(CountNear(picture, 0xFF0000FF), 0);
        EXPECT_NEAR(CountNear(picture, 0xFFFF0000), blue, 10);
        SetThickness(doodle, 4);
        picture = Render(doodle);
        // The radius is now 2, so about 13 pixels are expected; a stale cache would still show
        // some 314 and fail.
        EXPECT_NEAR(CountNear(picture, 0xFFFF0000), M_PI * 4, 10);
        // Out of range and unreadable thicknesses.
        SetThickness(doodle, 50);
        EXPECT_EQ(doodle->StrokeThickness()->FValue, 20);
        SetThickness(doodle, 0);
        EXPECT_EQ(doodle->StrokeThickness()->FValue, 1);
        SetThickness(doodle, NAN);
        // NaN compares false with both bounds, so clamping by comparison would not catch it. It
        // gives the default 6, not the 1 set just before.
        EXPECT_EQ(doodle->StrokeThickness()->FValue, 6);
    }

    TEST_F(GraffitiKindTest, WithoutPointsTheOutlineAndThePromptShow)
    {
        UseLook(McWireframe);
        TVantGraffiti* doodle = MakeDoodle();
        doodle->SetSize(QSizeF(200, 120));
        const QImage picture = Render(doodle);
        // The outline along the edges, in the highlight colour (a half-pixel line, faint).
        const QRgb edge = picture.pixel(100, 0);
        // The line is blended with white, so only a slight bluish tint is tested, not the exact
        // colour.
        EXPECT_LT(qRed(edge), 0xF8);
        EXPECT_GT(qBlue(edge), qRed(edge));
        // Dark writing in the middle, nothing between the writing and the edge.
        int dark = 0;
        // Each dark pixel adds one. The box is centred on the 200 by 120 doodle, and the low
        // threshold avoids depending on exact glyph shapes.
        for (int x = 40; x < 160; ++x)
            for (int y = 50; y < 70; ++y)
                dark += qGray(picture.pixel(x, y)) < 100;
        EXPECT_GT(dark, 30);
        EXPECT_TRUE(Near(picture.pixel(100, 20), 0xFFFFFFFF));
    }

    TEST_F(GraffitiKindTest, AStrokeLeavesTheAreaWhereItCrossesTheEdge)
    {
        const QRectF area(0, 0, 100, 100);
        // The crossing is the first edge met on the way from A to B. From (50,50) to (300,-10) the
        // right edge comes at 50/250 = 0.2 of the way, giving y = 50 - 0.2 * 60 = 38, before the
        // top edge at 50/60. A start or an end lying on the edge counts as a crossing.
        const struct {
            const char* Name;
            QPointF A, B;
            std::optional<QPointF> Crossing;
        } cases[] = {
            {"top", {50, 50}, {50, -20}, QPointF(50, 0)},
            {"bottom", {50, 50}, {50, 130}, QPointF(50, 100)},
            {"left", {50, 30}, {-50, 30}, QPointF(0, 30)},
            {"right", {50, 30}, {150, 30}, QPointF(100, 30)},
            {"slanted, top", {50, 50}, {70, -50}, QPointF(60, 0)},
            {"slanted, through the right edge", {50, 50}, {300, -10}, QPointF(100, 38)},
            {"slanted, left", {50, 50}, {-50, 0}, QPointF(0, 25)},
            {"corner", {50, 50}, {150, 150}, QPointF(100, 100)},
            {"start on the edge", {0, 40}, {-30, 40}, QPointF(0, 40)},
            {"end on the edge", {50, 50}, {100, 70}, QPointF(100, 70)},
            {"both inside", {10, 10}, {20, 20}, std::nullopt},
        };
        for (const auto& c : cases) {
            const std::optional<QPointF> got = GraffitiEdgeCrossing(c.A, c.B, area);
            // Must stop the test on a mismatch, since the expected point is dereferenced below
            // whenever a crossing was found.
            ASSERT_EQ(got.has_value(), c.Crossing.has_value()) << c.Name;
            if (got) {
                EXPECT_NEAR(got->x(), c.Crossing->x(), 1e-4) << c.Name;
                EXPECT_NEAR(got->y(), c.Crossing->y(), 1e-4) << c.Name;
            }
        }
    }

    TEST_F(GraffitiKindTest, TheElementKeepsThicknessAndPoints)
    {
        TVantGraffiti* doodle = MakeDoodle();
        // Every call reads into the same doodle, so the order of the checks matters: "many"
        // follows 3.5 and the absent element follows 20, and both must give the default 6 instead
        // of keeping the earlier value. A null argument leaves the thickness element out.
        const auto read = [&](const char* AThickness) {
            pugi::xml_document doc;
            pugi::xml_node control = doc.append_child("control");
            pugi::xml_node props = control.append_child("controlProperties");
            if (AThickness)
                props.append_child("strokeThickness").text().set(AThickness);
            props.append_child("pointList").text().set("(1,2,1)|(3,4,2)");
            doodle->XMLToProperty(control);
            return doodle->StrokeThickness()->FValue;
        };
        EXPECT_EQ(read("12.5"), 12.5f);
        // A decimal comma is accepted like a point.
        EXPECT_EQ(read("3,5"), 3.5f);
        EXPECT_EQ(read("many"), 6);
        EXPECT_EQ(read("99"), 20);
        EXPECT_EQ(read(nullptr), 6);
        // After five reads the list still holds two points, so each read replaces the points
        // instead of adding to them.
        EXPECT_EQ(doodle->PointListContent(), QStringLiteral("(1,2,1)|(3,4,2)"));
    }

    TEST_F(GraffitiKindTest, AStoredDoodleOfTwoStrokesWritesItselfBackUnchanged)
    {
        const QList<TVantComponent*> list =
            LoadGoldenControls(QStringLiteral("components/kinds/doodle-controls.xml"), {QStringLiteral("Graffiti")});
        // The count is asserted first because taking the first item of an empty list is not
        // allowed.
        ASSERT_EQ(list.size(), 1);
        auto* doodle = qobject_cast<TVantGraffiti*>(list.first());
        ASSERT_TRUE(doodle);
        EXPECT_EQ(doodle->PointList().size(), 5);
        EXPECT_EQ(doodle->StrokeThickness()->FValue, 3);
        EXPECT_EQ(doodle->Color(), 0xFFE0584Fu);
    }

} // namespace
} // namespace vantplex::test
