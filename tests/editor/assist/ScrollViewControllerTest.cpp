// The controller over an edited scroll view, on its own and on the program clock: growing
// and shrinking while a button is held, the bars' places, values and wheel, the size label
// and the dashed markers.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "editor/assist/ScrollViewController.h"
#include "foundation/core/VantClock.h"

namespace vantplex::test {
namespace {

    // Runs the scroll controller against a fake clock, so that the steps of a held button can be
    // counted exactly. Each test places a box, presses a button through the helpers, advances the
    // clock and reads back sizes, values, positions or painted pixels. Sizes gathers what the size
    // handler reports, in order. The fake clock must be in place before the controller is built,
    // and the controller is deleted before the real clock returns and while its parent still
    // exists.
    class ScrollViewControllerTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            TVantClock::UseFakeClock(0);
            Parent.SetSize(QSizeF(800, 600));
            Controller = new TScrollViewController(&Parent);
            Controller->SetBounds(0, 0, 800, 600);
        }
        void TearDown() override
        {
            delete Controller;
            TVantClock::UseRealClock();
        }
        // A box of 300 x 200 at (100, 100) over content of that size, sizes noted.
        void Place(const QSizeF& AContent = QSizeF(300, 200), bool AWithHandler = true)
        {
            // The box comes before the content, as the content is measured against it: the room to
            // scroll is what the content has beyond the box.
            Controller->SetBoundRect(QRectF(100, 100, 300, 200));
            Controller->SetContentSize(AContent);
            // Attached last, so that Sizes holds only what is reported after the placing.
            if (AWithHandler)
                Controller->OnChangeContentSize = [this](QObject*, const QSizeF& AValue) { Sizes << AValue; };
        }
        void Press(TScrollViewSizeButton* AButton, Qt::MouseButton AMouse = Qt::LeftButton, bool ACtrl = false)
        {
            // The shift state carries the pressed button itself, plus Ctrl when asked for, which
            // makes a step ten units instead of one.
            TShiftState shift{AMouse == Qt::LeftButton ? ssLeft : ssRight};
            if (ACtrl)
                shift.Include(ssCtrl);
            AButton->MouseDown(AMouse, shift, 2, 2);
        }
        void Release(TScrollViewSizeButton* AButton, Qt::MouseButton AMouse = Qt::LeftButton)
        {
            AButton->MouseUp(AMouse, TShiftState{}, 2, 2);
        }
        QImage Render() const
        {
            // As large as the controller, so pixel coordinates are controller coordinates; on the
            // transparent ground an alpha above 0 means that something was painted there.
            QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            Controller->Paint(painter);
            return picture;
        }

        TVantControl Parent;
        TScrollViewController* Controller = nullptr;
        QList<QSizeF> Sizes;
    };

    TEST_F(ScrollViewControllerTest, HoldingExpandWithCtrlGrowsTenAStepAndMovesTheValueWithIt)
    {
        Place();
        Press(Controller->ExpandRightButton(), Qt::LeftButton, true);
        EXPECT_TRUE(Controller->IsPressed());
        // The press makes the first step at once, before the clock has moved: 300 + 10 = 310.
        ASSERT_EQ(Sizes.size(), 1);
        EXPECT_EQ(Sizes.last(), QSizeF(310, 200));
        EXPECT_EQ(Controller->ContentSize(), QSizeF(310, 200));
        // The value follows the new right edge: 310 of content less 300 of box leaves 10.
        EXPECT_EQ(Controller->HScrollValue(), 10);
        // A held button repeats every 10 on the clock, so 10 brings one step and the 20 further
        // down brings two.
        TVantClock::Advance(10);
        EXPECT_EQ(Controller->ContentSize(), QSizeF(320, 200));
        EXPECT_EQ(Controller->HScrollValue(), 20);
        TVantClock::Advance(20);
        EXPECT_EQ(Controller->ContentSize(), QSizeF(340, 200));
        // Ctrl let go while the button is held: one unit a step.
        Controller->ButtonKey(Qt::NoModifier);
        TVantClock::Advance(10);
        EXPECT_EQ(Controller->ContentSize(), QSizeF(341, 200));
        Release(Controller->ExpandRightButton());
        EXPECT_FALSE(Controller->IsPressed());
        // Time for ten more steps, had the release not ended them.
        TVantClock::Advance(100);
        EXPECT_EQ(Controller->ContentSize(), QSizeF(341, 200));
    }

    TEST_F(ScrollViewControllerTest, TheContentStopsAt6000UnlessTheBoxIsWider)
    {
        // The press gives 5995, the next step would give 6005 and is cut to 6000, and the two
        // after it change nothing.
        Place(QSizeF(5985, 200));
        Press(Controller->ExpandRightButton(), Qt::LeftButton, true);
        TVantClock::Advance(30);
        Release(Controller->ExpandRightButton());
        EXPECT_EQ(Controller->ContentSize(), QSizeF(6000, 200));
        Controller->SetBoundRect(QRectF(0, 0, 6400, 200));
        // No time passes between press and release, so this is a single step of one unit. It
        // adjusts the width too, although the button is the one for the height.
        Press(Controller->ExpandBottomButton(), Qt::LeftButton, false);
        Release(Controller->ExpandBottomButton());
        // The width comes up to the box; the height grew by one.
        EXPECT_EQ(Controller->ContentSize(), QSizeF(6400, 201));
    }

    TEST_F(ScrollViewControllerTest, ShrinkingStopsAtTheBoxAndARightPressChangesNothing)
    {
        // Steps of ten go 315, 305 and then 295, which is below the box's 300 and is held there.
        // The height of 240 stays untouched for the next part.
        Place(QSizeF(325, 240));
        Press(Controller->ShrinkLeftButton(), Qt::LeftButton, true);
        TVantClock::Advance(50);
        Release(Controller->ShrinkLeftButton());
        EXPECT_EQ(Controller->ContentSize(), QSizeF(300, 240));
        Press(Controller->ShrinkTopButton());
        // One short of a repeat, so only the press itself counts: 240 becomes 239.
        TVantClock::Advance(9);
        Release(Controller->ShrinkTopButton());
        EXPECT_EQ(Controller->ContentSize(), QSizeF(300, 239));
        // Leaving the button stops as well.
        Press(Controller->ShrinkTopButton());
        // No release is sent, so leaving must end the repeat by itself; the one unit lost, 239 to
        // 238, comes from the press.
        Controller->ShrinkTopButton()->DoMouseLeave();
        TVantClock::Advance(50);
        EXPECT_EQ(Controller->ContentSize(), QSizeF(300, 238));

        const int noted = int(Sizes.size());
        Press(Controller->ExpandRightButton(), Qt::RightButton);
        // A right press still counts as pressed and needs its own release, but it starts no steps.
        EXPECT_TRUE(Controller->IsPressed());
        TVantClock::Advance(50);
        EXPECT_EQ(Sizes.size(), noted);
        Release(Controller->ExpandRightButton(), Qt::RightButton);
        EXPECT_FALSE(Controller->IsPressed());
    }

    TEST_F(ScrollViewControllerTest, WithoutASizeHandlerOnlyTheValueMoves)
    {
        // 1000 of content in a box of 300 leaves 700 to scroll, so the range does not cut the
        // value short.
        Place(QSizeF(1000, 200), false);
        Press(Controller->ExpandRightButton(), Qt::LeftButton, true);
        TVantClock::Advance(10);
        Release(Controller->ExpandRightButton());
        EXPECT_EQ(Controller->ContentSize(), QSizeF(1000, 200));
        // Ten from the press and ten from the one repeat.
        EXPECT_EQ(Controller->HScrollValue(), 20);
    }

    TEST_F(ScrollViewControllerTest, TheBarsRunAlongTheBoxOrOnItsOtherSideNearTheEdges)
    {
        Place();
        // The box ends at x = 400. The bar starts 16 below its top and is 200 - 32 = 168 high,
        // which leaves a 16 square for a button at either end.
        EXPECT_EQ(Controller->VScrollBar()->pos(), QPointF(400, 116));
        EXPECT_EQ(Controller->VScrollBar()->boundingRect().height(), 168);
        EXPECT_EQ(Controller->VScrollBar()->ViewportSize(), 198);
        EXPECT_EQ(Controller->HScrollBar()->pos(), QPointF(116, 300));
        EXPECT_EQ(Controller->HScrollBar()->boundingRect().width(), 268);
        EXPECT_EQ(Controller->ShrinkLeftButton()->Position(), QPointF(100, 300));
        // The right button sits inside the corner: 400 - 16 = 384. The bottom one follows the same
        // rule, 300 - 16 = 284.
        EXPECT_EQ(Controller->ExpandRightButton()->Position(), QPointF(384, 300));
        EXPECT_EQ(Controller->ShrinkTopButton()->Position(), QPointF(400, 100));
        EXPECT_EQ(Controller->ExpandBottomButton()->Position(), QPointF(400, 284));
        // Within 16 of the parent's bottom and right edges.
        Controller->SetBoundRect(QRectF(500, 390, 290, 200));
        // The box ends at 590, and 590 + 16 passes the parent's 600, so the bar goes above the
        // box: 390 - 16 = 374. Likewise 790 + 16 passes 800, which puts the vertical bar at 500 -
        // 16 = 484.
        EXPECT_EQ(Controller->HScrollBar()->pos(), QPointF(516, 374));
        EXPECT_EQ(Controller->VScrollBar()->pos(), QPointF(484, 406));
        // The horizontal bar switched off takes its buttons with it.
        Controller->SetIsShowHScrollBar(false);
        EXPECT_FALSE(Controller->HScrollBar()->isVisible());
        EXPECT_FALSE(Controller->ShrinkLeftButton()->Visible());
        // The vertical bar's buttons depend on their own bar and stay.
        EXPECT_TRUE(Controller->ShrinkTopButton()->Visible());
        EXPECT_EQ(Controller->HScrollValue(), 0);
    }

    TEST_F(ScrollViewControllerTest, TheWheelMovesTheVerticalBarOrWithShiftTheHorizontalWithinItsRange)
    {
        // Larger than the box both ways, so that either bar has room to move.
        Place(QSizeF(1000, 1000));
        QList<QPointF> reported;
        QList<QPointF> before;
        Controller->OnScroll = [&reported](QObject*, float AH, float AV, float, float) { reported << QPointF(AH, AV); };
        Controller->OnScrollBefore = [&before](QObject*, float AH, float AV, float, float) {
            before << QPointF(AH, AV);
        };
        Controller->SetVScrollValue(200);
        Controller->WheelOverBar(120, Qt::NoModifier);
        // A notch of 120 moves 36, so 200 becomes 164; with Ctrl it moves the full 120, down to
        // 44. A positive delta lowers the value.
        EXPECT_EQ(Controller->VScrollValue(), 164);
        Controller->WheelOverBar(120, Qt::ControlModifier);
        EXPECT_EQ(Controller->VScrollValue(), 44);
        Controller->WheelOverBar(-120, Qt::ShiftModifier);
        // A negative delta raises the value, and with Shift only the horizontal one.
        EXPECT_EQ(Controller->HScrollValue(), 36);
        EXPECT_EQ(Controller->VScrollValue(), 44);
        // Far more than the 44 that are left, so the value stops at 0.
        Controller->WheelOverBar(600, Qt::ControlModifier);
        EXPECT_EQ(Controller->VScrollValue(), 0);
        Controller->WheelOverBar(-100000, Qt::NoModifier);
        // The far end is checked as a span, not as an exact figure: above 700 and no more than the
        // content's 1000.
        EXPECT_LE(Controller->VScrollValue(), 1000);
        EXPECT_GT(Controller->VScrollValue(), 700);
        ASSERT_GE(reported.size(), 4);
        // Setting the value to 200 was reported first, so the first wheel step is entry 1.
        EXPECT_EQ(reported[1], QPointF(0, 164));
        ASSERT_GE(before.size(), 2);
        // The handler called before scrolling still sees 200, the value from which the wheel step
        // set out.
        EXPECT_EQ(before[0], QPointF(0, 200));
        // Taking the wheel mark also clears it, so a second call finds none.
        EXPECT_TRUE(Controller->TakeWheel());
        EXPECT_FALSE(Controller->TakeWheel());
    }

    TEST_F(ScrollViewControllerTest, TheLabelGivesTheContentInPageUnits)
    {
        Place();
        Controller->SetScaleValue(2);
        Controller->SetContentSize(QSizeF(640, 960));
        EXPECT_EQ(Controller->InfoText(), QStringLiteral("w : 320  h : 480"));
        // The zoom alone changes here. The content stays 640 x 960, and dividing by 0.5 must renew
        // the label without another SetContentSize.
        Controller->SetScaleValue(0.5);
        EXPECT_EQ(Controller->InfoText(), QStringLiteral("w : 1280  h : 1920"));
    }

    TEST_F(ScrollViewControllerTest, DashedMarkersOnlyOnDesktopProjectsAsThickAsTheZoomedBar)
    {
        Controller->SetBoundRect(QRectF(100, 100, 300, 200));
        Controller->SetContentSize(QSizeF(600, 400));
        Controller->SetScaleValue(2);
        Controller->SetProjectPlatform(MtDesktop);
        QImage desktop = Render();
        // The right strip: 32 wide at zoom 2.
        EXPECT_GT(qAlpha(desktop.pixel(400 - 20, 150)), 0);
        EXPECT_EQ(qAlpha(desktop.pixel(400 - 40, 150)), 0);
        // The bottom strip.
        EXPECT_GT(qAlpha(desktop.pixel(200, 300 - 20)), 0);
        EXPECT_EQ(qAlpha(desktop.pixel(200, 300 - 40)), 0);
        Controller->SetProjectPlatform(MtMobile);
        QImage phone = Render();
        EXPECT_EQ(qAlpha(phone.pixel(400 - 20, 150)), 0);
        EXPECT_EQ(qAlpha(phone.pixel(200, 300 - 20)), 0);
        // The plus and minus boxes stay on every platform.
        EXPECT_GT(qAlpha(phone.pixel(108, 308)), 0);
    }

    TEST_F(ScrollViewControllerTest, HidingItWhileAButtonIsHeldStopsTheSteps)
    {
        Place();
        Press(Controller->ExpandBottomButton());
        ASSERT_TRUE(Controller->IsPressed());
        TVantClock::Advance(10);
        // Without Ctrl: one unit from the press and one from the repeat.
        EXPECT_EQ(Controller->ContentSize(), QSizeF(300, 202));
        // The button is never released, so hiding has to end the hold and its repeat.
        Controller->SetVisible(false);
        EXPECT_FALSE(Controller->IsPressed());
        // Shown again over another view: nothing grows it.
        Controller->SetVisible(true);
        Controller->SetContentSize(QSizeF(300, 200));
        TVantClock::Advance(50);
        EXPECT_EQ(Controller->ContentSize(), QSizeF(300, 200));
        // Still the press and its one repeat: the five steps that would fit into 50 did not come,
        // and setting the size from code was not reported.
        EXPECT_EQ(Sizes.size(), 2);
    }

} // namespace
} // namespace vantplex::test
