/*
 * Checks drawing helpers by painting small synthetic pictures of flat colours and reading single
 * pixels back, so a probe tells which part of the source landed at that place. The helper
 * functions build the source pictures and transparent canvases, and the tests compare results
 * against positions worked out by hand. Other tests compare plain return values, such as colours,
 * rectangles, path points and text widths, or write small files into a temporary directory and
 * read them back. The tests share only constants and helpers, so they can run in any order. Those
 * that use widgets or fonts need a Qt application object to exist first.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/VantException.h"

namespace {

// Fully opaque and pairwise different, so a premultiplied image gives them back exactly and one
// equality check identifies the region.
constexpr QRgb TL = 0xFFFF0000, TOP = 0xFF00FF00, TR = 0xFF0000FF;
constexpr QRgb LEFT = 0xFFFFFF00, CENTER = 0xFF00FFFF, RIGHT = 0xFFFF00FF;
constexpr QRgb BL = 0xFF800000, BOTTOM = 0xFF008000, BR = 0xFF000080;

// A 20 x 20 frame picture whose nine regions (cut at 5 and 15) have distinct colours.
QImage NineRegionPicture()
{
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    const QRgb colours[3][3] = {{TL, TOP, TR}, {LEFT, CENTER, RIGHT}, {BL, BOTTOM, BR}};
    // Pixels 0 to 4 are the first band, 5 to 14 the middle and 15 to 19 the last, in both
    // directions. The probes in the tests rely on these half-open ranges.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, colours[y < 5 ? 0 : y < 15 ? 1 : 2][x < 5 ? 0 : x < 15 ? 1 : 2]);
    return img;
}

QImage Canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels. Without this fill, the checks for alpha 0 in places
    // nothing was drawn would read garbage.
    img.fill(Qt::transparent);
    return img;
}

// Given as two corners, not as position and size. In the 20 x 20 picture it leaves a margin of 5
// on each side.
const QRectF Slice(QPointF(5, 5), QPointF(15, 15));

// The flags here are not in the order of the function under test: highSpeed comes after center
// here but before overlap in the call below. Count positions carefully when passing literal
// booleans.
QImage DrawNine(const QRectF& dst, int w, int h, TSides sides = AllSides, bool whole = false, bool overlap = false,
                bool scaleDown = false, bool center = true, bool highSpeed = true, qreal opacity = 1)
{
    QImage out = Canvas(w, h);
    QPainter p(&out);
    DrawBitmapWithScale9(p, NineRegionPicture(), Slice, sides, whole, highSpeed, overlap, scaleDown, center, dst,
                         opacity);
    return out;
}

struct TSample {
    int X, Y;
    QRgb Colour;
};

// Uses EXPECT rather than ASSERT, so one run reports each wrong sample with its coordinates
// instead of stopping at the first.
void ExpectPixels(const QImage& img, std::initializer_list<TSample> samples)
{
    for (const TSample& s : samples)
        EXPECT_EQ(img.pixel(s.X, s.Y), s.Colour) << "at " << s.X << "," << s.Y;
}

} // namespace

TEST(NineSlice, CornersKeepTheirSizeAndBandsStretch)
{
    // The cuts land at x 5 and 100 - 5 = 95, and at y 5 and 40 - 5 = 35. The samples sit on both
    // sides of these cuts, for example x 4 and 5, so a shift of one pixel fails.
    const QImage out = DrawNine(QRectF(0, 0, 100, 40), 100, 40);
    ExpectPixels(out,
                 {{0, 0, TL},
                  {4, 4, TL},
                  {5, 0, TOP},
                  {94, 4, TOP},
                  {95, 0, TR},
                  {99, 4, TR},
                  {0, 5, LEFT},
                  {4, 34, LEFT},
                  {5, 5, CENTER},
                  {94, 34, CENTER},
                  {95, 5, RIGHT},
                  {99, 34, RIGHT},
                  {0, 35, BL},
                  {4, 39, BL},
                  {5, 35, BOTTOM},
                  {94, 39, BOTTOM},
                  {95, 35, BR},
                  {99, 39, BR}});
}

TEST(NineSlice, SmoothDrawingKeepsRegionInteriors)
{
    // The last argument turns highSpeed off. Smoothing may blend colours at the cuts, here x 15
    // and 105 and y 15 and 45, so the probes stay at least two pixels inside their regions.
    const QImage out = DrawNine(QRectF(10, 10, 100, 40), 120, 60, AllSides, false, false, false, true, false);
    ExpectPixels(out,
                 {{12, 12, TL},
                  {60, 12, TOP},
                  {107, 12, TR},
                  {12, 30, LEFT},
                  {60, 30, CENTER},
                  {107, 30, RIGHT},
                  {12, 47, BL},
                  {60, 47, BOTTOM},
                  {107, 47, BR}});
    // The target starts at (10,10), so this pixel lies outside it and must stay untouched.
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 0);
}

TEST(NineSlice, ScaleDownShrinksCornersAndPlacesCentreUnscaled)
{
    // Corners kept at 5 pixels would meet in the middle of a 10 pixel target and leave no bands.
    // Finding LEFT at (1,5) and TOP at (5,1) therefore shows that the corners shrank.
    const QImage out = DrawNine(QRectF(0, 0, 10, 10), 10, 10, AllSides, false, false, true);
    ExpectPixels(out, {{0, 0, TL}, {1, 1, TL}, {8, 1, TR}, {1, 8, BL}, {8, 8, BR}, {1, 5, LEFT}, {5, 1, TOP}});
    // The centre (5,5)-(5,5) is empty and not drawn.
    EXPECT_NE(out.pixel(5, 5), CENTER);
}

TEST(NineSlice, WholePictureOnlyWhenSmallerInBothDirections)
{
    // The target is half the picture in both directions, so (5,5) shows the picture's middle.
    // Sliced drawing with corners of 5 would put the top-right corner at (5,0) instead of TOP.
    const QImage whole = DrawNine(QRectF(0, 0, 10, 10), 10, 10, AllSides, true);
    ExpectPixels(whole, {{0, 0, TL}, {5, 5, CENTER}, {9, 9, BR}, {5, 0, TOP}});

    // Only narrower: the slices are used (corners stay 5 pixels high at the bottom).
    const QImage sliced = DrawNine(QRectF(0, 0, 10, 40), 10, 40, AllSides, true);
    ExpectPixels(sliced, {{0, 0, TL}, {0, 39, BL}, {0, 20, LEFT}, {9, 20, RIGHT}});
}

TEST(NineSlice, SidesSelectTheBands)
{
    TSides sides = AllSides;
    sides.Exclude(TSide::Left);
    sides.Exclude(TSide::Top);
    const QImage out = DrawNine(QRectF(0, 0, 100, 40), 100, 40, sides);
    EXPECT_EQ(qAlpha(out.pixel(2, 20)), 0); // no left band
    EXPECT_EQ(qAlpha(out.pixel(2, 2)), 0);  // no top-left corner
    EXPECT_EQ(qAlpha(out.pixel(50, 2)), 0); // no top band
    // The bottom-left corner is still expected although Left is excluded: leaving out one side
    // does not remove both corners that touch it.
    ExpectPixels(out, {{97, 20, RIGHT}, {2, 37, BL}, {50, 37, BOTTOM}, {50, 20, CENTER}});

    // The last false is center. The middle piece is switched by its own flag and not by the set of
    // sides.
    const QImage noCenter = DrawNine(QRectF(0, 0, 100, 40), 100, 40, AllSides, false, false, false, false);
    EXPECT_EQ(qAlpha(noCenter.pixel(50, 20)), 0);
}

TEST(NineSlice, OverlapExtendsPiecesByOnePixel)
{
    const QImage plain = DrawNine(QRectF(0, 0, 100, 40), 100, 40);
    const QImage overlapped = DrawNine(QRectF(0, 0, 100, 40), 100, 40, AllSides, false, true);
    // The centre is drawn last, from x 4 to 96 and y 4 to 36 with overlap.
    EXPECT_EQ(plain.pixel(4, 20), LEFT);
    // Without overlap the left band ends at x 5, so pixel 4 belongs to it. The centre covers it
    // only because it grows by one pixel and is drawn after the bands.
    EXPECT_EQ(overlapped.pixel(4, 20), CENTER);
    EXPECT_EQ(overlapped.pixel(95, 20), CENTER);
    EXPECT_EQ(overlapped.pixel(50, 4), CENTER);
    EXPECT_EQ(overlapped.pixel(50, 3), TOP);
    // The right edge of 96 is exclusive: pixel 95 is the last one covered by the centre, and 96
    // still shows the band.
    EXPECT_EQ(overlapped.pixel(96, 20), RIGHT);
}

TEST(NineSlice, OpacityIsApplied)
{
    const QImage out = DrawNine(QRectF(0, 0, 100, 40), 100, 40, AllSides, false, false, false, true, true, 0.5);
    // Half of 255 is 127.5; the tolerance of 2 absorbs rounding in the blend.
    EXPECT_NEAR(qAlpha(out.pixel(50, 20)), 128, 2);
}

TEST(NineSlice, FillRectIsTheUnscaledCentre)
{
    // The margins are taken over unscaled: left and top are 5, right is 100 - (20 - 15) = 95 and
    // bottom is 40 - (20 - 15) = 35.
    EXPECT_EQ(GetFillRectWithScale9(Slice, QRectF(0, 0, 100, 40), QSizeF(20, 20)),
              QRectF(QPointF(5, 5), QPointF(95, 35)));
    // In a 10 x 10 target both margins of 5 meet, 0 + 5 = 10 - 5, so the result is an empty
    // rectangle at (5,5).
    EXPECT_EQ(GetFillRectWithScale9(Slice, QRectF(0, 0, 10, 10), QSizeF(20, 20)), QRectF(QPointF(5, 5), QPointF(5, 5)));
}

namespace {

// 30 x 10 (or 10 x 30) picture of three bands cut at 10 and 20.
QImage ThreeBands(bool vertical)
{
    QImage img(vertical ? 10 : 30, vertical ? 30 : 10, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The coordinate along the bands, so one loop builds both orientations.
            const int v = vertical ? y : x;
            img.setPixel(x, y, v < 10 ? TL : v < 20 ? CENTER : BR);
        }
    return img;
}

} // namespace

TEST(ThreeSlice, EndsKeepTheirSizeAndMiddleOverlapsByOne)
{
    for (bool vertical : {false, true}) {
        QImage out = vertical ? Canvas(10, 100) : Canvas(100, 10);
        QPainter p(&out);
        // Two increasing cuts, 10 and 20, give three pieces. In 100 pixels the ends take 0 to 10
        // and 90 to 100, and the middle is stretched between them.
        DrawLineWithBitmap(&p, ThreeBands(vertical), QRectF(0, 0, out.width(), out.height()), 10, 20, vertical, 1,
                           false);
        // Painting has to be finished before the image is read through the lambda below.
        p.end();
        // Reads along the long axis at half the thickness, so the same expectations serve both
        // orientations.
        auto at = [&](int v) { return vertical ? out.pixel(5, v) : out.pixel(v, 5); };
        EXPECT_EQ(at(0), TL) << vertical;
        EXPECT_EQ(at(8), TL) << vertical;
        EXPECT_EQ(at(9), CENTER) << vertical; // middle starts one pixel early
        EXPECT_EQ(at(50), CENTER) << vertical;
        EXPECT_EQ(at(89), CENTER) << vertical;
        EXPECT_EQ(at(90), BR) << vertical; // end piece drawn over the middle's extra pixel
        EXPECT_EQ(at(99), BR) << vertical;
    }
}

TEST(ThreeSlice, TwoPiecesAndWholePicture)
{
    // The pair of cuts selects the mode: a second cut not greater than the first gives two pieces
    // split at First, and -1 with 0 stretches the whole picture. In the aligned case, picture
    // columns 0 to 20 fill 0 to 90, so pixel 85 shows column 85 / 90 * 20 = 18.9, still CENTER.
    struct TCase {
        int First, Second;
        bool AlignEnd;
        int Probe;
        QRgb Expected;
    };
    // Horizontal, picture 30 wide cut at 10, into 100 pixels.
    const TCase cases[] = {
        {10, 10, false, 5, TL},      // first piece keeps its 10 pixels
        {10, 10, false, 12, CENTER}, // the rest (10..30 of the picture) stretched from 10 to 100
        {20, 5, true, 85, CENTER},   // align end: the cut lies at 100 - (30 - 20) = 90
        {20, 5, true, 95, BR},       {20, 5, false, 25, BR}, // no align: the cut at 20, the rest from 20 to 100
        {-1, 0, false, 50, CENTER},                          // whole picture stretched
    };
    for (const TCase& c : cases) {
        QImage out = Canvas(100, 10);
        QPainter p(&out);
        DrawLineWithBitmap(&p, ThreeBands(false), QRectF(0, 0, 100, 10), c.First, c.Second, false, 1, c.AlignEnd);
        p.end();
        EXPECT_EQ(out.pixel(c.Probe, 5), c.Expected) << c.First << "/" << c.Second << " at " << c.Probe;
    }
}

TEST(ThreeSlice, EmptyRectangleTakesThePictureSize)
{
    QImage out = Canvas(40, 20);
    QPainter p(&out);
    // With an empty target the 30 x 10 picture is drawn at its own size from the origin. Pixel x
    // 25 then lies in the last band, while x 35 and y 15 are outside the picture.
    DrawLineWithBitmap(&p, ThreeBands(false), QRectF(0, 0, 0, 0), -1, 0, false, 1, false);
    // A null painter must be accepted and draw nothing.
    DrawLineWithBitmap(nullptr, ThreeBands(false), QRectF(0, 0, 40, 20), -1, 0, false, 1, false);
    p.end();
    EXPECT_EQ(out.pixel(25, 5), BR);
    EXPECT_EQ(qAlpha(out.pixel(35, 5)), 0);
    EXPECT_EQ(qAlpha(out.pixel(5, 15)), 0);
}

TEST(Recolour, KeepsEachPixelsTransparency)
{
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(10, 20, 30, 255));
    img.setPixel(1, 0, qRgba(10, 20, 30, 100));
    img.setPixel(2, 0, qRgba(0, 0, 0, 0));
    // The alpha of the new colour, 0x80, must have no effect: the opaque pixel stays at 255 and
    // the second one at 100. Only red, green and blue are replaced.
    const QImage out = ChangeBitmapColor(img, 0x80FF8000u).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(out.pixel(0, 0), qRgba(255, 128, 0, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgba(255, 128, 0, 100));
    // Only alpha is compared, because the colour of a fully transparent pixel has no visible
    // meaning and premultiplied storage cannot keep it.
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
    EXPECT_TRUE(ChangeBitmapColor(QImage(), 0xFF000000u).isNull());

    // The replacement depends on the lightness of the given colour: white yields black pixels, and
    // the dark grey below yields white ones.
    EXPECT_EQ(GetAutoChangeBitmapColor(img, 0xFFFFFFFFu).convertToFormat(QImage::Format_ARGB32).pixel(0, 0),
              0xFF000000u);
    EXPECT_EQ(GetAutoChangeBitmapColor(img, 0xFF202020u).convertToFormat(QImage::Format_ARGB32).pixel(0, 0),
              0xFFFFFFFFu);
}

TEST(RotateAndFlip, QuarterTurnsMoveTheHalves)
{
    // 40 x 20: left half red, right half blue.
    QImage img(40, 20, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixel(x, y, x < 20 ? TL : TR);

    // The functions change their argument in place, so each case works on its own copy. QImage
    // detaches on write, which leaves img intact for the later comparisons.
    QImage r90 = img;
    RotateBitmap(r90, 90); // clockwise: the left half goes to the top
    ASSERT_EQ(r90.size(), QSize(20, 40));
    EXPECT_EQ(r90.pixel(10, 10), TL);
    EXPECT_EQ(r90.pixel(10, 30), TR);

    QImage r270 = img;
    RotateBitmap(r270, 270);
    ASSERT_EQ(r270.size(), QSize(20, 40));
    EXPECT_EQ(r270.pixel(10, 10), TR);
    EXPECT_EQ(r270.pixel(10, 30), TL);

    QImage r45 = img;
    RotateBitmap(r45, 45);
    EXPECT_EQ(r45.size(), QSize(42, 42)); // trunc(40 cos45 + 20 sin45) = trunc(42.43)
    // The turned picture does not reach the corners of its larger bounding square, so they must be
    // transparent.
    EXPECT_EQ(qAlpha(r45.pixel(0, 0)), 0);

    QImage same = img;
    RotateBitmap(same, 0);
    EXPECT_EQ(same, img);

    QImage h = img;
    // Flip 1 mirrors left and right, 2 mirrors top and bottom, and 0 leaves the picture as it is.
    FlipBitmap(h, 1);
    EXPECT_EQ(h.pixel(5, 5), TR);
    EXPECT_EQ(h.pixel(35, 5), TL);

    // The two-colour picture looks the same upside down, so the vertical flip needs one whose rows
    // differ.
    QImage v = NineRegionPicture();
    FlipBitmap(v, 2);
    EXPECT_EQ(v.pixel(2, 2), BL);
    EXPECT_EQ(v.pixel(17, 17), TR);

    QImage none = img;
    FlipBitmap(none, 0);
    EXPECT_EQ(none, img);
}

TEST(RotateAndFlip, OutlinePointsAreTransformed)
{
    QPainterPath path;
    path.moveTo(1, 2);
    path.lineTo(3, 4);
    // A cubic curve is stored as three elements, so the path has five in all and its end point
    // (9,10) is element 4.
    path.cubicTo(5, 6, 7, 8, 9, 10);
    const QSizeF size(100, 50);
    struct TCase {
        int Angle, Flip;
        QPointF First;
    };
    // The first point is (1,2) in a 100 x 50 area. Flip 1 gives x 100 - 1 = 99 and flip 2 gives y
    // 50 - 2 = 48. At 90 degrees the point becomes (50 - 2, 1), and at 270 or -90 it becomes (2,
    // 100 - 1).
    const TCase cases[] = {{0, 1, {99, 2}},    {0, 2, {1, 48}},   {90, 0, {48, 1}},
                           {180, 0, {99, 48}}, {-90, 0, {2, 99}}, {270, 0, {2, 99}}};
    for (const TCase& c : cases) {
        const QPainterPath out = RotatePathData(path, c.Angle, size, c.Flip);
        // Must stop here on a mismatch, since the loop below reads both paths by the same index.
        ASSERT_EQ(out.elementCount(), path.elementCount()) << c.Angle << "/" << c.Flip;
        EXPECT_EQ(QPointF(out.elementAt(0)), c.First) << c.Angle << "/" << c.Flip;
        // The element types have to survive as well; otherwise the points could be right while the
        // curve turned into lines.
        for (int i = 0; i < out.elementCount(); ++i)
            EXPECT_EQ(out.elementAt(i).type, path.elementAt(i).type);
    }
    // The end point (9,10) becomes (50 - 10, 9) = (40,9), which shows that curve points are
    // transformed too.
    EXPECT_EQ(QPointF(RotatePathData(path, 90, size, 0).elementAt(4)), QPointF(40, 9));
    // An angle of 45 yields an empty path here, unlike RotateBitmap, which does turn a picture by
    // 45 degrees.
    EXPECT_TRUE(RotatePathData(path, 45, size, 0).isEmpty());
}

TEST(Gradient, StartAndStopFollowTheAngle)
{
    // Points lie in a unit square with y pointing down. Up to 90 degrees the line leaves (0,0) and
    // ends where it meets the right or bottom edge: at 30 degrees that is (1, tan 30) = (1,
    // 0.577). From 120 to 180 it starts at (1,0). At 270 the row of 90 is reused with the colours
    // swapped, and for -10 and 400 both points are zero.
    struct TCase {
        int Angle;
        QPointF Start, Stop;
        bool Swap;
    };
    const qreal t30 = std::tan(30 * M_PI / 180);
    const TCase cases[] = {
        {0, {0, 0}, {1, 0}, false},   {30, {0, 0}, {1, t30}, false},
        {45, {0, 0}, {1, 1}, false},  {60, {0, 0}, {1 / std::tan(60 * M_PI / 180), 1}, false},
        {90, {0, 0}, {0, 1}, false},  {120, {1, 0}, {1 - t30, 1}, false},
        {135, {1, 0}, {0, 1}, false}, {180, {1, 0}, {0, 0}, false},
        {270, {0, 0}, {0, 1}, true},  {-10, {0, 0}, {0, 0}, false},
        {400, {0, 0}, {0, 0}, true},
    };
    for (const TCase& c : cases) {
        QPointF start, stop;
        bool swap = false;
        GetLinearGradientPoints(c.Angle, start, stop, swap);
        EXPECT_NEAR(start.x(), c.Start.x(), 1e-9) << c.Angle;
        EXPECT_NEAR(start.y(), c.Start.y(), 1e-9) << c.Angle;
        EXPECT_NEAR(stop.x(), c.Stop.x(), 1e-9) << c.Angle;
        EXPECT_NEAR(stop.y(), c.Stop.y(), 1e-9) << c.Angle;
        EXPECT_EQ(swap, c.Swap) << c.Angle;
    }
}

TEST(Gradient, PaintsAcrossTheFilledShape)
{
    auto paint = [](int angle) {
        QImage out = Canvas(100, 100);
        QPainter p(&out);
        p.setPen(Qt::NoPen);
        TFillGradient g;
        g.Color = 0xFF000000u;
        g.Color1 = 0xFFFFFFFFu;
        g.Angle = angle;
        // Receives no shape, so it has to come before drawRect, which fills the rectangle with the
        // gradient set on the painter. The pen is off so that no outline covers the edge pixels.
        DrawLinearGradient(p, g);
        p.drawRect(QRectF(0, 0, 100, 100));
        return out;
    };
    // Both end colours are grey, so one channel is enough.
    auto grey = [](const QImage& img, int x, int y) { return qRed(img.pixel(x, y)); };

    const QImage a0 = paint(0); // left to right
    // At x 2 the ramp has reached about 2.5 / 100 * 255 = 6, and at x 97 about 249. The limits 20
    // and 235 leave room for rounding.
    EXPECT_LT(grey(a0, 2, 50), 20);
    EXPECT_GT(grey(a0, 97, 50), 235);
    EXPECT_NEAR(grey(a0, 50, 5), grey(a0, 50, 95), 2);

    const QImage a90 = paint(90); // top to bottom
    EXPECT_LT(grey(a90, 50, 2), 20);
    EXPECT_GT(grey(a90, 50, 97), 235);

    const QImage a270 = paint(270); // colours swapped, row of 90
    EXPECT_GT(grey(a270, 50, 2), 235);
    EXPECT_LT(grey(a270, 50, 97), 20);

    const QImage a45 = paint(45); // top-left to bottom-right
    EXPECT_LT(grey(a45, 2, 2), 20);
    EXPECT_GT(grey(a45, 97, 97), 235);
    // These two corners lie on a line across the gradient direction, so both must have the same
    // mid grey.
    EXPECT_NEAR(grey(a45, 97, 2), grey(a45, 2, 97), 3);

    const QImage a135 = paint(135); // top-right to bottom-left
    EXPECT_LT(grey(a135, 97, 2), 20);
    EXPECT_GT(grey(a135, 2, 97), 235);
}

TEST(Colours, LightnessAndTexts)
{
    EXPECT_TRUE(IsLightColor(0xFFFFFFFFu));
    EXPECT_FALSE(IsLightColor(0xFF000000u));
    // The figures are weighted channel values: 0.587 * 255 = 149.7 for green and 0.299 * 255 =
    // 76.2 for red. The border between dark and light must lie between them.
    EXPECT_TRUE(IsLightColor(0xFF00FF00u));  // 149.7
    EXPECT_FALSE(IsLightColor(0xFFFF0000u)); // 76.2
    EXPECT_TRUE(IsLightColor(0x00FFFFFFu));  // alpha is dropped

    // Six digits drop the alpha and eight keep it, padded with leading zeros. The last argument
    // adds the "#".
    EXPECT_EQ(GetColorHexText(0xFF112233u, 6, true), "#112233");
    EXPECT_EQ(GetColorHexText(0xFF112233u, 8, false), "FF112233");
    EXPECT_EQ(GetColorHexText(0x0000ABCDu, 8, true), "#0000ABCD");
    try {
        GetColorHexText(0, 7, false);
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL() << "no error";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Digits param error. Must be 6 or 8.");
    }
    EXPECT_EQ(ColorToHTMLColor(0x80A1B2C3u), "#A1B2C3");

    // This form keeps red in the lowest byte, while the alpha form is ordered alpha, red, green,
    // blue. Converting between them must therefore exchange red and blue, and going back drops the
    // alpha.
    const TColor rgb = Rgb(0x11, 0x22, 0x33);
    EXPECT_EQ(rgb, 0x332211u);
    EXPECT_EQ(GetR(rgb), 0x11);
    EXPECT_EQ(GetG(rgb), 0x22);
    EXPECT_EQ(GetB(rgb), 0x33);
    EXPECT_EQ(Color2AlphaColor(rgb, 1.0), 0xFF112233u);
    EXPECT_EQ(Color2AlphaColor(rgb, 0.5), 0x80112233u); // 127.5 rounds to even 128
    EXPECT_EQ(AlphaColor2Color(0x7F112233u), rgb);
}

TEST(Rectangles, Arithmetic)
{
    EXPECT_EQ(MakeRectF(1, 2, 3, 4), QRectF(QPointF(1, 2), QPointF(4, 6)));
    EXPECT_EQ(MakeRect(1, 2, 3, 4), QRect(1, 2, 3, 4));
    EXPECT_EQ(DecRectSize(QRectF(QPointF(0, 0), QPointF(10, 10))), QRectF(QPointF(1, 1), QPointF(9, 9)));
    // Left and top are rounded and moved to the half pixel: 2.7 becomes 3 + 0.5 and 3.2 also 3 +
    // 0.5. Below, 2.5 rounds to the even 2 and so stays 2.5. The right and bottom edges are kept.
    EXPECT_EQ(GetSingleThinknessRect(QRectF(QPointF(2.7, 3.2), QPointF(10, 10))),
              QRectF(QPointF(3.5, 3.5), QPointF(10, 10)));
    EXPECT_EQ(GetSingleThinknessRect(QRectF(QPointF(2.5, 4.0), QPointF(10, 10))),
              QRectF(QPointF(2.5, 4.5), QPointF(10, 10)));
    // The horizontal edges of the range move inwards by a half, 1.2 to 1.7 and 9.8 to 9.3, while
    // the vertical ones already lie on a half and stay.
    EXPECT_EQ(GetClearDrawRect(QRectF(QPointF(1.2, 2.5), QPointF(9.8, 7.5))),
              QRectF(QPointF(1.7, 2.5), QPointF(9.3, 7.5)));

    QWidget form;
    form.resize(200, 200);
    QWidget panel(&form);
    panel.setGeometry(10, 20, 100, 100);
    QWidget child(&panel);
    child.setGeometry(5, 6, 30, 40);
    child.setContentsMargins(1, 2, 3, 4);
    EXPECT_EQ(GetCtrlRect(&child), QRectF(5, 6, 30, 40));
    // The contents margins are added to the size: 30 + 1 + 3 = 34, and 40 + 2 + 4 = 46 for the
    // height.
    EXPECT_EQ(GetW(&child), 34);
    EXPECT_EQ(GetH(&child), 46);
    // Offsets add up through the parents to the form: 10 + 5 + 1 = 16 and 20 + 6 + 1 = 27. The
    // next check goes the same way back.
    EXPECT_EQ(LocalRectToAbsolute(&child, QRectF(1, 1, 5, 5)), QRectF(16, 27, 5, 5));
    EXPECT_EQ(AbsoluteRectToLocal(&child, QRectF(16, 27, 5, 5)), QRectF(1, 1, 5, 5));
    SetCtrlRect(&child, QRectF(7, 8, 9, 10));
    EXPECT_EQ(child.geometry(), QRect(7, 8, 9, 10));
    SetCtrlRect(&child, QRectF(2.5, 3.5, 8.5, 9.5)); // halves go to the even neighbour
    EXPECT_EQ(child.geometry(), QRect(2, 4, 8, 10));
}

TEST(Rectangles, BorderModeText)
{
    TRectangleBorderMode mode;
    EXPECT_EQ(mode.ToString(), "-1|-1|-1|-1");
    // The fields are left, top, right and bottom; -1 means visible and 0 hidden.
    mode.Parse("0|-1|0|-1");
    EXPECT_FALSE(mode.IsLeftVisible);
    EXPECT_TRUE(mode.IsTopVisible);
    EXPECT_FALSE(mode.IsRightVisible);
    EXPECT_TRUE(mode.IsBottomVisible);
    EXPECT_EQ(mode.ToString(), "0|-1|0|-1");
    // A text that cannot be read must leave the former value whole. The case "0|x|0|0" matters
    // most: storing fields one by one would change some before the bad one is found.
    for (const char* bad : {"0|-1", "", "0|x|0|0", "1|1|1"}) {
        mode.Parse(bad);
        EXPECT_EQ(mode.ToString(), "0|-1|0|-1") << bad;
    }
    // Words and 1 are accepted too, but writing always returns to -1 and 0.
    mode.Parse("True|0|1|False");
    EXPECT_EQ(mode.ToString(), "-1|0|-1|0");
}

TEST(PictureFiles, KindFromTheFirstBytes)
{
    QTemporaryDir dir;
    const std::pair<QByteArray, int> cases[] = {{"BMxx", 0},    {"\xFF\xD8\xFF", 1}, {"GIF89a", 2}, {"\x0A\x05\x01", 3},
                                                {"\x89PNG", 4}, {"<svg", 5},         {"B", 5},      {"", 5}};
    int i = 0;
    for (const auto& [bytes, kind] : cases) {
        // The names are plain numbers without an extension, so only the content can decide the
        // kind. Kind 5 is also the answer for a file that is too short, empty or missing.
        const QString path = dir.filePath(QString::number(i++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes; the function opens the file by its path and would
        // otherwise see it empty.
        f.close();
        EXPECT_EQ(GetImageFileType(path), kind) << bytes.toHex().constData();
    }
    EXPECT_EQ(GetImageFileType(dir.filePath("missing")), 5);
}

TEST(PictureFiles, ReadingRefusesPicturesOverTheDecodeLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 9000 x 9000 at 32 bits would take about 309 MB: the file itself is small.
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    const QString hugePath = dir.filePath("huge.png");
    // Must succeed, because a missing file also reads as a null picture and the next check would
    // then pass for the wrong reason.
    ASSERT_TRUE(huge.save(hugePath, "PNG"));
    EXPECT_TRUE(ReadPictureFile(hugePath).isNull());

    QImage small(40, 30, QImage::Format_ARGB32);
    small.fill(Qt::red);
    const QString smallPath = dir.filePath("small.png");
    ASSERT_TRUE(small.save(smallPath, "PNG"));
    const QImage read = ReadPictureFile(smallPath);
    EXPECT_EQ(read.size(), QSize(40, 30));
    EXPECT_EQ(read.pixelColor(5, 5), QColor(Qt::red));

    EXPECT_TRUE(ReadPictureFile(dir.filePath("missing.png")).isNull());
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Begins like a PNG but holds no picture, so recognising the first bytes is not enough to get
    // a result.
    broken.write("\x89PNG not a picture");
    broken.close();
    EXPECT_TRUE(ReadPictureFile(broken.fileName()).isNull());
}

TEST(PictureFiles, BytesInMemoryAreReadUnderTheSameLimit)
{
    // Encodes into memory as PNG; the buffer has to be open for writing before the picture is
    // saved to it.
    auto encode = [](const QImage& picture) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    };
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    EXPECT_TRUE(ReadPictureBytes(encode(huge)).isNull());

    QImage small(40, 30, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    const QImage read = ReadPictureBytes(encode(small));
    EXPECT_EQ(read.size(), QSize(40, 30));
    EXPECT_EQ(read.pixelColor(5, 5), QColor(Qt::blue));

    EXPECT_TRUE(ReadPictureBytes(QByteArray()).isNull());
    EXPECT_TRUE(ReadPictureBytes(QByteArray("\x89PNG not a picture")).isNull());
}

TEST(PictureFiles, CompressNeverEnlarges)
{
    struct TCase {
        QSize Input;
        bool KeepRatio;
        QSize Expected;
    };
    // With the ratio kept, one factor serves both sides: min(100 / 400, 100 / 200) = 0.25 gives
    // 100 x 50. Without it each side is limited separately, so 400 x 50 becomes 100 x 50 and the
    // height is untouched.
    const TCase cases[] = {{{400, 200}, true, {100, 50}},
                           {{400, 200}, false, {100, 100}},
                           {{50, 50}, true, {50, 50}},
                           {{50, 50}, false, {50, 50}},
                           {{400, 50}, false, {100, 50}}};
    for (const TCase& c : cases) {
        QImage img(c.Input, QImage::Format_ARGB32);
        img.fill(Qt::red);
        CompressBitmap(img, QSizeF(100, 100), c.KeepRatio);
        EXPECT_EQ(img.size(), c.Expected) << c.Input.width() << "x" << c.Input.height() << " " << c.KeepRatio;
    }
}

namespace {

// A control that paints its nine-region picture over its whole area.
class TPictureControl : public IPaintableControl {
public:
    TPictureControl(QPointF pos, QSizeF size, qreal scale = 1) : FPos(pos), FSize(size), FScale(scale) {}
    QSizeF PaintSize() const override { return FSize; }
    QPointF PaintPosition() const override { return FPos; }
    qreal DisplayScale() const override { return FScale; }
    // Fills the target passed by the caller, not FSize, and draws in high speed mode, so region
    // colours can be compared exactly.
    void PaintTo(QPainter& p, const QRectF& target) override
    {
        DrawBitmapWithScale9(p, NineRegionPicture(), Slice, AllSides, false, true, false, false, true, target, 1);
    }

private:
    QPointF FPos;
    QSizeF FSize;
    qreal FScale;
};

} // namespace

TEST(Screenshots, ControlShotsAtScaleAndClip)
{
    TPictureControl control({0, 0}, {40.4, 30.6});
    const QImage shot = MakeControlScreenShot(&control);
    EXPECT_EQ(shot.size(), QSize(40, 31));
    EXPECT_EQ(shot.pixel(1, 1), TL);

    const QImage scaled = MakeControlScreenShotScaled(&control, QSizeF(2, 0.5));
    // The size is scaled first and rounded afterwards: 40.4 * 2 = 80.8 gives 81 and 30.6 * 0.5 =
    // 15.3 gives 15. Scaling the rounded 40 would give 80.
    EXPECT_EQ(scaled.size(), QSize(81, 15));

    const QImage big = CreateControlScreenShotByScale(&control, QRectF(), 2, 0xFF123456u);
    EXPECT_EQ(big.size(), QSize(81, 61));
    EXPECT_EQ(big.devicePixelRatio(), 2);
    EXPECT_EQ(big.pixel(1, 1), TL);

    // A clip (in control units) cuts the shot down after scaling.
    TPictureControl square({0, 0}, {40, 40});
    // The clip starts at pixel 20 of the scaled shot and measures 20 * 2 by 15 * 2 pixels. Its
    // pixel (5,5) is (25,25) of the full shot, well inside the centre.
    const QImage clipped = CreateControlScreenShotByScale(&square, QRectF(10, 10, 20, 15), 2, 0);
    EXPECT_EQ(clipped.size(), QSize(40, 30));
    EXPECT_EQ(clipped.pixel(5, 5), CENTER);
    EXPECT_TRUE(MakeControlScreenShot(nullptr).isNull());
}

TEST(Screenshots, ThumbnailsKeepProportionsAndCentre)
{
    QImage wide(200, 100, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    // The smaller factor wins: min(50 / 200, 50 / 100) = 0.25 gives a 50 x 25 band, centred with
    // 12.5 free above and below.
    const QImage t = CreateThumbForBitmap(wide, QRectF(0, 0, 200, 100), QSizeF(50, 50));
    ASSERT_EQ(t.size(), QSize(50, 50));
    EXPECT_EQ(qAlpha(t.pixel(25, 5)), 0); // above the drawn band (y 12.5 .. 37.5)
    EXPECT_EQ(t.pixel(25, 25), qRgb(255, 0, 0));
    const QImage tall = CreateThumbForBitmap(wide, QRectF(0, 0, 50, 100), QSizeF(50, 50));
    EXPECT_EQ(qAlpha(tall.pixel(5, 25)), 0); // left of the drawn band (x 12.5 .. 37.5)
    EXPECT_EQ(tall.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_TRUE(CreateThumbForBitmap(QImage(), QRectF(0, 0, 1, 1), QSizeF(5, 5)).isNull());
    EXPECT_TRUE(CreateThumbForBitmap(wide, QRectF(0, 0, 1, 1), QSizeF(0, 5)).isNull());

    TPictureControl control({0, 0}, {40, 40});
    EXPECT_TRUE(CreateThumbnailInScope(&control, QRectF(0, 0, 0, 0), QSizeF(10, 10), 1, 0).isNull());
    // The area reaches from 30 to 50 but the control ends at 40, which leaves 10 x 10. A thumbnail
    // size of zero keeps that size. Pixel (8,8) is (38,38) of the control, in the bottom-right
    // corner.
    const QImage scope = CreateThumbnailInScope(&control, QRectF(30, 30, 20, 20), QSizeF(0, 0), 1, 0);
    EXPECT_EQ(scope.size(), QSize(10, 10)); // clamped to the shot
    EXPECT_EQ(scope.pixel(8, 8), BR);
    const QImage thumb = CreateThumbnailInScope(&control, QRectF(0, 0, 40, 40), QSizeF(20, 20), 1, 0);
    EXPECT_EQ(thumb.size(), QSize(20, 20));
}

TEST(Screenshots, SeveralControlsInTheirBoundingBox)
{
    TPictureControl a({10, 10}, {20, 20}, 2);
    TPictureControl b({40, 20}, {20, 20}, 2);
    const QImage shot = CreateScreenShotForControls({&a, &b});
    EXPECT_EQ(shot.size(), QSize(100, 60)); // (10,10)-(60,40) at scale 2
    EXPECT_EQ(shot.devicePixelRatio(), 2);
    EXPECT_EQ(shot.pixel(1, 1), TL);
    // Pixel (1,50) is the point (10.5, 35.25) in control units: below the first control, which
    // ends at y 30, and left of the second. Gaps between controls stay transparent.
    EXPECT_EQ(qAlpha(shot.pixel(1, 50)), 0);
    EXPECT_EQ(shot.pixel(98, 58), BR);
    EXPECT_TRUE(CreateScreenShotForControls({}).isNull());
}

TEST(Screenshots, WidgetsPaintThroughTheSameInterface)
{
    QWidget w;
    w.resize(30, 20);
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    w.setPalette(pal);
    TWidgetPaintable paintable(&w);
    const QImage shot = MakeControlScreenShotScaled(&paintable, QSizeF(2, 2));
    ASSERT_EQ(shot.size(), QSize(60, 40));
    // The last pixel of the doubled shot is checked to show that the widget's painting is scaled
    // and not just the image enlarged.
    EXPECT_EQ(shot.pixel(59, 39), qRgb(0, 0, 255));
    EXPECT_EQ(MakeScreenFormShot(&w).size(), QSize(30, 20));

    // The copy starts at 3 and the regions are cut at 5, so its pixel 0 is still the corner, while
    // pixel 3 is source pixel 6 in the centre.
    const QImage copy = CopyBitmapFrom(NineRegionPicture(), QRectF(3, 3, 4, 4));
    ASSERT_EQ(copy.size(), QSize(4, 4));
    EXPECT_EQ(copy.pixel(0, 0), TL);
    EXPECT_EQ(copy.pixel(3, 3), CENTER);

    QImage half(2, 2, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    half.setPixel(0, 0, qRgba(255, 0, 0, 255));
    const QImage backed = PaintBitmapBackground(half, 0xFF00FF00u);
    EXPECT_EQ(backed.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(backed.pixel(1, 1), qRgb(0, 255, 0));
}

TEST(Text, SpacesCountAtTheirOwnWidth)
{
    QImage img = Canvas(10, 10);
    QPainter p(&img);
    // A size of 0 selects the default of 12 pixels. The metrics below are taken from this font, so
    // they must be read before the size changes to 20.
    ApplySysFont(p, 0xFF112233u, 0);
    EXPECT_EQ(p.font().pixelSize(), 12);
    EXPECT_EQ(p.pen().color(), QColor(0x11, 0x22, 0x33));
    EXPECT_FALSE(p.font().bold());
    EXPECT_EQ(CalSingleLineTextWidth("", &p), 0);
    EXPECT_EQ(CalSingleLineTextWidth("abc", nullptr), 0);
    const QFontMetricsF fm(p.font());
    // Spaces are taken out, the rest is measured as one run, and each of the 3 spaces is added at
    // its own width.
    EXPECT_DOUBLE_EQ(CalSingleLineTextWidth("a b  c", &p), fm.horizontalAdvance("abc") + 3 * fm.horizontalAdvance(' '));
    ApplySysFont(p, 0xFF000000u, 20);
    EXPECT_EQ(p.font().pixelSize(), 20);
}

TEST(GraphicsUtils, TextWidthsMeasuredAgainAreTheSameForEveryFontAndText)
{
    // Each width as measured the first time, in fonts sized in pixels and in points, asked
    // in turn so that a width kept for one font or text never answers for another.
    QList<QFont> fonts;
    for (const int size : {12, 13, 20}) {
        QFont font;
        font.setPixelSize(size);
        // The list stores a copy, so making the font bold afterwards adds a second entry without
        // changing this one.
        fonts << font;
        font.setBold(true);
        fonts << font;
    }
    QFont points;
    // A font sized in points reports a pixel size of -1, so the pixel size alone cannot tell such
    // fonts apart.
    points.setPointSizeF(11);
    fonts << points;
    const QStringList texts{"Button 17", "Button 71", "a b  c", "W", QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 x")};
    // Works the width out afresh with new metrics on each call, so it cannot share a stored result
    // with the function under test.
    const auto expected = [](const QString& AText, const QFont& AFont) {
        const QFontMetricsF fm(AFont);
        const qsizetype spaces = AText.count(QLatin1Char(' '));
        QString bare = AText;
        bare.remove(QLatin1Char(' '));
        return fm.horizontalAdvance(bare) + spaces * fm.horizontalAdvance(QLatin1Char(' '));
    };
    // The first round asks for each combination once; the second repeats them after all the other
    // fonts and texts have been measured in between.
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : fonts)
            for (const QString& text : texts)
                EXPECT_DOUBLE_EQ(CalSingleLineTextWidth(text, font), expected(text, font))
                    << text.toStdString() << " " << font.toString().toStdString() << " round " << round;
}
