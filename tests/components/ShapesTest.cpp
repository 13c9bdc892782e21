/*
 * Checks shape outlines, path texts and two small text helpers by comparing exact points, texts
 * and pixels. An outline comes about in two ways: CreateShapePath builds it straight from a
 * rectangle, angle and radius, while TBaseShape turns its properties into a path text and
 * stretches the result to its size. The two differ in how they read an angle, so values expected
 * of one can't be carried over to the other. The tests share no fixture, and each builds the
 * objects it checks.
 */
#include <gtest/gtest.h>

#include "components/VantAtomComs.h"
#include "components/VantComGraphics.h"
#include "components/VantPageCompatible.h"
#include "controls/QuickSearchEntry.h"
#include "foundation/core/VantException.h"

namespace {

// Lists the path's elements as they are stored, so a closed outline ends with its first point
// again: a triangle gives four points. In a curve, the control points would be listed as well.
QList<QPointF> Corners(const QPainterPath& p)
{
    QList<QPointF> out;
    for (int i = 0; i < p.elementCount(); ++i)
        out << QPointF(p.elementAt(i));
    return out;
}

TEST(ShapeOutlines, PolygonPoints)
{
    // The triangle's rows fix the meaning of the angles here: the apex points up at TdZero, left
    // at TdNinety, down at TdOneHundredEighty and right at TdTwoHundredSeventy. The
    // parallelogram's top edge starts 17 in from the left and its bottom edge ends 17 before the
    // right.
    struct Case {
        TShapeType Shape;
        TRotationAngle Angle;
        QRectF Rect;
        QList<QPointF> Points;
    } cases[] = {
        {SbTriangle, TdNinety, {0, 0, 100, 50}, {{0, 25}, {100, 0}, {100, 50}, {0, 25}}},
        {SbTriangle, TdZero, {10, 10, 20, 10}, {{10, 20}, {20, 10}, {30, 20}, {10, 20}}},
        {SbTriangle, TdOneHundredEighty, {0, 0, 10, 10}, {{0, 0}, {10, 0}, {5, 10}, {0, 0}}},
        {SbTriangle, TdTwoHundredSeventy, {0, 0, 10, 10}, {{0, 0}, {10, 5}, {0, 10}, {0, 0}}},
        {SbDiamond, TdNinety, {0, 0, 10, 20}, {{0, 10}, {5, 0}, {10, 10}, {5, 20}, {0, 10}}},
        {SbParallelogram, TdZero, {0, 0, 100, 10}, {{17, 0}, {100, 0}, {83, 10}, {0, 10}, {17, 0}}},
    };
    for (const Case& c : cases) {
        QPainterPath p;
        CreateShapePath(c.Shape, c.Rect, c.Angle, p, 5);
        const QList<QPointF> got = Corners(p);
        // Must end the test on a mismatch, because the loop below indexes both lists by the size
        // of one.
        ASSERT_EQ(got.size(), c.Points.size()) << c.Shape;
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x(), c.Points[i].x(), 1e-9) << c.Shape << " point " << i;
            EXPECT_NEAR(got[i].y(), c.Points[i].y(), 1e-9) << c.Shape << " point " << i;
        }
    }
}

TEST(ShapeOutlines, StarIgnoresOrientationAndOthersIgnoreRadius)
{
    QPainterPath a, b;
    CreateShapePath(SbStar, {0, 0, 100, 100}, TdZero, a, 0);
    CreateShapePath(SbStar, {0, 0, 100, 100}, TdTwoHundredSeventy, b, 9);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Corners(a).mid(0, 3), (QList<QPointF>{{50, 0}, {66, 33}, {100, 38}}));
    for (TShapeType s : {SbEllipse, SbDiamond, SbParallelogram}) {
        CreateShapePath(s, {0, 0, 40, 30}, TdZero, a, 0);
        CreateShapePath(s, {0, 0, 40, 30}, TdZero, b, 12);
        EXPECT_EQ(a, b) << s;
    }
    CreateShapePath(SbEllipse, {0, 0, 40, 30}, TdZero, a, 0);
    // This path held a star 100 wide earlier, so the bounds also show that CreateShapePath
    // replaces what the path contained.
    EXPECT_EQ(a.boundingRect(), QRectF(0, 0, 40, 30));
}

TEST(ShapeOutlines, RectangleRadiusAndUnknownShapes)
{
    QPainterPath p;
    CreateShapePath(SbRectangle, {0, 0, 40, 30}, TdZero, p, 0);
    EXPECT_TRUE(p.contains(QPointF(0.5, 0.5)));
    CreateShapePath(SbRectangle, {0, 0, 40, 30}, TdZero, p, 8);
    // With a radius of 8, the corner's circle is centred on (8, 8). The point is 7.5 away in both
    // directions, about 10.6 in all, and so lies outside the rounding.
    EXPECT_FALSE(p.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(p.contains(QPointF(20, 15)));
    CreateShapePath(static_cast<TShapeType>(6), {0, 0, 40, 30}, TdZero, p, 0);
    // The path still held the rounded rectangle; a shape value without an outline must clear it,
    // not leave it standing.
    EXPECT_TRUE(p.isEmpty());
}

TEST(PathData, ParsesTheShapeTexts)
{
    const QPainterPath star = ParsePathData("M20,0 L50,14 L80,0 L75,37 L100,62 L66,67 L50,100 L34 67 L0,62 L25,37Z");
    EXPECT_EQ(star.boundingRect(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(QPointF(star.elementAt(7)), QPointF(34, 67));
    // Small letters count from the current point: from (10, 10), l5,0 leads to (15, 10) and v5 to
    // (15, 15). The second part runs through the curve commands, which need only parse.
    const QPainterPath rel = ParsePathData("m10,10 l5,0 v5 h-5 z M0,0 C1,1 2,2 3,3 S5,5 6,6 Q7,7 8,8 T9,9");
    EXPECT_EQ(QPointF(rel.elementAt(1)), QPointF(15, 10));
    EXPECT_EQ(QPointF(rel.elementAt(2)), QPointF(15, 15));
    EXPECT_TRUE(ParsePathData("").isEmpty());
    // In order: a coordinate is missing, a number is no number, no command comes first, numbers
    // follow Z, and the letter is unknown.
    for (const char* bad : {"L1", "M1,x", "12,3", "M1,2 Z 3,4", "X1,2"})
        EXPECT_THROW(ParsePathData(QString::fromLatin1(bad)), EFormatError) << bad;
}

TEST(BaseShape, PathDataByShapeAndRotation)
{
    TBaseShape s;
    s.SetShapeType(SbTriangle);
    EXPECT_EQ(s.Data(), "M1,0 L2,2 L0,2Z");
    s.SetRotation(TdNinety);
    EXPECT_EQ(s.Data(), "M0,0 L2,1 L0,2Z"); // apex right, unlike CreateShapePath
    s.SetShapeType(SbStar);
    // Here the star does turn, unlike in CreateShapePath. A quarter clockwise takes (x, y) to (100
    // - y, x), so the points (50, 0), (66, 33) and (100, 38) become (100, 50), (67, 66) and (62,
    // 100).
    EXPECT_EQ(s.Data(), "M100,50 L67,66 L62,100 L37,75 L0,80 L14,50 L0,20 L37,25 L62,0 L66,33Z");
    s.SetShapeType(SbDiamond);
    s.SetRotation(TdZero);
    EXPECT_EQ(s.Data(), "M1,0 L2,1 L1,2 L0,1Z");
    s.SetShapeType(static_cast<TShapeType>(7)); // within the type's range, named by none
    EXPECT_TRUE(s.DrawnPath().isEmpty());
}

TEST(BaseShape, DownArrowPointsDownWithoutOutline)
{
    TBaseShape* arrow = CreateDownArrow(nullptr);
    arrow->SetSize({10, 6});
    EXPECT_FALSE(arrow->BorderVisible());
    EXPECT_EQ(arrow->Color(), 0xFF000000u);
    // At y = 5, one above the apex, the arrow is 10 / 6 wide, from about 4.2 to 5.8. That takes in
    // x = 5 and leaves out x = 1.
    const QPainterPath p = arrow->DrawnPath();
    EXPECT_EQ(p.boundingRect(), QRectF(0, 0, 10, 6));
    EXPECT_TRUE(p.contains(QPointF(5, 5))); // apex at the bottom middle
    EXPECT_FALSE(p.contains(QPointF(1, 5)));
    QImage img(10, 6, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    arrow->paint(&painter, nullptr, nullptr);
    painter.end();
    EXPECT_EQ(img.pixel(5, 1), 0xFF000000u);
    EXPECT_EQ(img.pixel(0, 5), 0xFFFFFFFFu);
    delete arrow;
}

TEST(BaseShape, RectangleResize)
{
    TBaseShape s;
    s.SetShapeType(SbRectangle);
    s.SetSize({40, 20});
    EXPECT_EQ(s.DrawnPath().boundingRect(), QRectF(0, 0, 40, 20)); // unit square stretched
    s.SetSize({80, 30});
    // The second size starts again from the unit square; stretching the path already stretched
    // would give a far larger one.
    EXPECT_EQ(s.DrawnPath().boundingRect(), QRectF(0, 0, 80, 30));
    EXPECT_TRUE(s.DrawnPath().contains(QPointF(0.2, 0.2)));
    s.SetRadius(4);
    s.SetSize({100, 50});
    // The radius stays 4 when the size changes and is not stretched with it. The points 0.3 inside
    // two opposite corners are about 5.2 from their circles' centres, so they lie outside.
    const QPainterPath p = s.DrawnPath();
    EXPECT_EQ(p.boundingRect(), QRectF(0, 0, 100, 50));
    EXPECT_FALSE(p.contains(QPointF(0.3, 0.3)));
    EXPECT_TRUE(p.contains(QPointF(4, 4)));
    EXPECT_FALSE(p.contains(QPointF(99.7, 49.7)));
}

TEST(OldIconNames, Translate)
{
    EXPECT_EQ(TranslateOldIconFileName("weixin.png"), "weixin.png");
    EXPECT_EQ(TranslateOldIconFileName("微信, weixin, wechat.png"), "weixin.png");
    EXPECT_EQ(TranslateOldIconFileName("微信,weixin,wechat.png"), "微信,weixin,wechat.png");
    EXPECT_EQ(TranslateOldIconFileName("QQ空间, qqzone.png"), "qqzone.png");
    // Old names are not simply cut at the last comma: this one keeps "male,man.png". The spaces
    // and the case of the old name count too, as the unchanged names above and below show.
    EXPECT_EQ(TranslateOldIconFileName("雄,男,xiong,nan,male,man.png"), "male,man.png");
    EXPECT_EQ(TranslateOldIconFileName("qq空间, qqzone.png"), "qq空间, qqzone.png");
}

TEST(RotationNames, FromName)
{
    EXPECT_EQ(RotationAngleFromName("", TdNinety), TdNinety);
    EXPECT_EQ(RotationAngleFromName("TdTwoHundredSeventy", TdZero), TdTwoHundredSeventy);
    // An empty name gives the default passed in, but an unknown one gives TdZero whatever the
    // default is. Names must match in case, so "tdninety" is unknown.
    EXPECT_EQ(RotationAngleFromName("tdninety", TdNinety), TdZero);
}

TEST(QuickSearchEntry, KeysAndJoinedKey)
{
    TQuickSearchEntry e;
    e.AddSearchKey("Button");
    e.AddSearchKey("anniu");
    e.AddSearchKey("Button");
    e.AddSearchKey("button");
    EXPECT_EQ(e.SearchKeyArray(), (QStringList{"Button", "anniu", "button"}));
    EXPECT_TRUE(e.Contain("anniu"));
    EXPECT_FALSE(e.Contain("Anniu"));
    // The joined key is in lower case with a comma before each entry. "Button" and "button" are
    // different keys in the array, so the same text appears twice here.
    EXPECT_EQ(e.SearchKey(), ",button,anniu,button");
    e.Clear();
    EXPECT_TRUE(e.SearchKeyArray().isEmpty());
    EXPECT_EQ(e.SearchKey(), ",button,anniu,button"); // stays until rebuilt
    e.BuildSearchKeyByKeyArray();
    EXPECT_EQ(e.SearchKey(), "");
}

} // namespace
