// The page transition on the fake clock: which picture moves or fades, from where to where,
// when it starts, that its end is reported once, and how a picture is fitted into the view.
#include <QImage>
#include <gtest/gtest.h>

#include "foundation/core/VantClock.h"
#include "render/preview/PageView.h"
#include "support/FakeClockAnimationDriver.h"

using namespace vantplex::test;

namespace {

// Runs page transitions on a fake clock and reads where the two pictures stand at chosen moments.
// Each test gets a fresh 360 x 640 view with a red leaving and a blue arriving picture; Skip
// starts the transition, TVantClock::Advance moves time on, and Finished counts the end reports.
// The last test needs neither clock nor fixture: it checks how TPreviewImg chooses the part of a
// picture to draw, first as numbers and then as painted pixels.
class PreviewTransitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Driver = std::make_unique<TFakeClockAnimationDriver>(0);
        View = std::make_unique<TPageView>();
        View->resize(360, 640);
        View->SetCurrentPageBmp(Picture(Qt::red));
        View->SetNextPageBmp(Picture(Qt::blue));
        View->OnAniFinished = [this](TPageView*) { ++Finished; };
    }
    // The view goes first, so the clock driver still exists while the view and its animations are
    // torn down.
    void TearDown() override
    {
        View.reset();
        Driver.reset();
    }
    static QImage Picture(Qt::GlobalColor AColor)
    {
        QImage image(360, 640, QImage::Format_ARGB32_Premultiplied);
        image.fill(AColor);
        return image;
    }
    // The roles do not swap when a transition ends: the tests still find the departed picture here
    // afterwards.
    TPreviewImg* Leaving() const { return View->CurrentImg(); }
    TPreviewImg* Arriving() const { return View->NextImg(); }

    std::unique_ptr<TFakeClockAnimationDriver> Driver;
    std::unique_ptr<TPageView> View;
    int Finished = 0;
};

TEST_F(PreviewTransitionTest, PushLeftMovesBothPicturesTogetherAndReportsOnce)
{
    // With no delay the starting positions are in place as soon as Skip returns, before the clock
    // moves.
    View->Skip(AmPushLeft, 300, 0);
    EXPECT_EQ(Arriving()->x(), 360);
    EXPECT_EQ(Leaving()->x(), 0);
    TVantClock::Advance(150);
    // Movement is linear: 150 of 300 ms covers 180 of 360 pixels, and both pictures keep the same
    // distance.
    EXPECT_EQ(Arriving()->x(), 180);
    EXPECT_EQ(Leaving()->x(), -180);
    EXPECT_EQ(Finished, 0);
    TVantClock::Advance(150);
    EXPECT_EQ(Arriving()->x(), 0);
    EXPECT_EQ(Leaving()->x(), -360);
    EXPECT_EQ(Finished, 1);
    TVantClock::Advance(500);
    EXPECT_EQ(Finished, 1);
}

// Each animation: where each picture starts and ends (x, y, opacity), halfway included.
struct TMoveCase {
    TVantLinkAnimateType Type;
    // There is no field for the arriving picture's end, because it is (0, 0) in every case and the
    // loop checks that directly.
    QPointF ArrivingFrom, ArrivingHalf, LeavingHalf, LeavingTo;
    qreal ArrivingOpacityHalf, LeavingOpacityHalf;
};

TEST_F(PreviewTransitionTest, EveryAnimationMovesItsPicturesByTheTable)
{
    // A push moves both pictures by a full side of the view, 360 across or 640 down; a slide moves
    // only the arriving one over a resting picture. AmPushLeft has its own test above.
    const TMoveCase cases[] = {
        {AmPushRight, {-360, 0}, {-180, 0}, {180, 0}, {360, 0}, 1, 1},
        {AmPushUp, {0, 640}, {0, 320}, {0, -320}, {0, -640}, 1, 1},
        {AmPushDown, {0, -640}, {0, -320}, {0, 320}, {0, 640}, 1, 1},
        {AmSlideLeft, {360, 0}, {180, 0}, {0, 0}, {0, 0}, 1, 1},
        {AmSlideRight, {-360, 0}, {-180, 0}, {0, 0}, {0, 0}, 1, 1},
        {AmSlideUp, {0, 640}, {0, 320}, {0, 0}, {0, 0}, 1, 1},
        {AmSlideDown, {0, -640}, {0, -320}, {0, 0}, {0, 0}, 1, 1},
        {AmFade, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0.5, 0.5},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(int(c.Type));
        // Clear drops the pictures as well as the positions, so both are set again for each case.
        View->Clear();
        View->SetCurrentPageBmp(Picture(Qt::red));
        View->SetNextPageBmp(Picture(Qt::blue));
        Arriving()->move(0, 0);
        Arriving()->SetOpacity(1);
        Finished = 0;
        View->Skip(c.Type, 200, 0);
        EXPECT_EQ(Arriving()->pos(), c.ArrivingFrom.toPoint());
        TVantClock::Advance(100);
        EXPECT_EQ(Arriving()->pos(), c.ArrivingHalf.toPoint());
        EXPECT_EQ(Leaving()->pos(), c.LeavingHalf.toPoint());
        EXPECT_NEAR(Arriving()->Opacity(), c.ArrivingOpacityHalf, 0.02);
        EXPECT_NEAR(Leaving()->Opacity(), c.LeavingOpacityHalf, 0.02);
        EXPECT_EQ(Finished, 0);
        TVantClock::Advance(100);
        EXPECT_EQ(Arriving()->pos(), QPoint(0, 0));
        EXPECT_EQ(Leaving()->pos(), c.LeavingTo.toPoint());
        EXPECT_EQ(Finished, 1);
        if (c.Type == AmFade) {
            EXPECT_DOUBLE_EQ(Arriving()->Opacity(), 1);
            EXPECT_DOUBLE_EQ(Leaving()->Opacity(), 0);
        }
    }
}

TEST_F(PreviewTransitionTest, IrisAndNoneEndAtOnceWithoutMoving)
{
    for (TVantLinkAnimateType type : {AmIris, AmNone}) {
        Finished = 0;
        View->Skip(type, 300, 0);
        // The report comes from within Skip, without any clock step, so OnAniFinished has to be
        // attached before the call.
        EXPECT_EQ(Finished, 1);
        EXPECT_EQ(Arriving()->pos(), QPoint(0, 0));
        EXPECT_EQ(Leaving()->pos(), QPoint(0, 0));
    }
}

TEST_F(PreviewTransitionTest, ADelayHoldsTheStartAndZeroStartsAtOnce)
{
    View->Skip(AmPushLeft, 300, 500);
    EXPECT_TRUE(View->IsDelaying());
    // One millisecond short of the delay nothing may have started; the next one starts it. The
    // duration is counted from there, so the end falls at 800 ms.
    TVantClock::Advance(499);
    EXPECT_FALSE(Leaving()->IsAnimating());
    EXPECT_EQ(Leaving()->x(), 0);
    TVantClock::Advance(1);
    EXPECT_TRUE(Leaving()->IsAnimating());
    TVantClock::Advance(150);
    EXPECT_EQ(Leaving()->x(), -180);
    TVantClock::Advance(150);
    EXPECT_EQ(Finished, 1);

    // Brings the leaving picture back from -360 and empties the view; the second Skip must start
    // even without pictures.
    View->Clear();
    Finished = 0;
    View->Skip(AmPushLeft, 300, 0);
    EXPECT_FALSE(View->IsDelaying());
    EXPECT_TRUE(Leaving()->IsAnimating());
}

TEST_F(PreviewTransitionTest, StopHoldsThePicturesAndReportsNothing)
{
    View->Skip(AmPushLeft, 300, 0);
    TVantClock::Advance(100);
    View->Stop();
    // Well past the 300 ms end, so a transition that was still running would have reported by now.
    TVantClock::Advance(400);
    EXPECT_EQ(Finished, 0);
    // A third of the time gives a third of the way: 100 of 300 ms is 120 of 360 pixels.
    EXPECT_EQ(Leaving()->x(), -120);
    View->Clear();
    EXPECT_EQ(Leaving()->pos(), QPoint(0, 0));
    EXPECT_TRUE(Leaving()->Bitmap().isNull());
    EXPECT_FALSE(Arriving()->isVisibleTo(View.get()));
}

// The larger of the two side ratios sets the scale. For the first case 360/720 is 0.5 and 500/1280
// is about 0.39, so 0.5 wins and 500/0.5 gives 1000 source rows.
TEST(PreviewImgTest, APictureIsScaledUniformlyAndCutNeverStretched)
{
    // A 720 x 1280 snapshot in a 360 x 500 view: halved, its lower part cut.
    EXPECT_EQ(TPreviewImg::SourceRect(QSize(720, 1280), QSize(360, 500)), QRectF(0, 0, 720, 1000));
    // Wider than the view: cut at the right.
    EXPECT_EQ(TPreviewImg::SourceRect(QSize(800, 400), QSize(200, 200)), QRectF(0, 0, 400, 400));
    // An invalid picture size or a view without width yields an empty rectangle.
    EXPECT_TRUE(TPreviewImg::SourceRect(QSize(), QSize(360, 500)).isEmpty());
    EXPECT_TRUE(TPreviewImg::SourceRect(QSize(720, 1280), QSize(0, 500)).isEmpty());

    // Drawn: the top of the snapshot fills the view, the cut bottom never shows.
    QImage snapshot(720, 1280, QImage::Format_ARGB32_Premultiplied);
    snapshot.fill(Qt::blue);
    // Paints exactly the rows beyond the 1000 that fit, so any red in the result means the cut
    // part was drawn.
    for (int y = 1000; y < 1280; ++y)
        for (int x = 0; x < 720; ++x)
            snapshot.setPixel(x, y, qRgb(255, 0, 0));
    TPreviewImg image;
    image.resize(360, 500);
    image.SetBitmap(snapshot);
    QImage shown(360, 500, QImage::Format_ARGB32_Premultiplied);
    // White marks whatever the picture leaves unpainted.
    shown.fill(Qt::white);
    image.render(&shown);
    EXPECT_EQ(QColor(shown.pixel(180, 2)), QColor(Qt::blue));
    // Squeezing the whole height into the view would bring source row 1272 here, which is red.
    EXPECT_EQ(QColor(shown.pixel(180, 497)), QColor(Qt::blue));
    // Fitting the whole height uniformly would make the picture only about 281 pixels wide and
    // leave this point white.
    EXPECT_EQ(QColor(shown.pixel(357, 250)), QColor(Qt::blue));
}

} // namespace
