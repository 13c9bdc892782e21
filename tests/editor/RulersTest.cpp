// The rulers and guide lines of the work area: the scale at several zooms and in both
// units, strips that follow scrolling, guide lines made from the new-guide-line buttons and
// out of the rulers, moved, locked, dragged off the page, loaded back from their stored
// values, the value tip, and snapping to them.
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "SelectFrameFixture.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/rulers/GuideLines.h"
#include "editor/rulers/Rulers.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Sends a mouse event to a widget at a local point.
    void SendMouse(QWidget* AWidget, QEvent::Type AType, const QPointF& AAt, Qt::MouseButton AButton = Qt::LeftButton,
                   Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        // Qt reports a move with no causing button but with the held ones in the state, and a
        // release with the state already emptied. The two fields are therefore filled separately;
        // a handler that asks for held buttons during a drag would otherwise see none.
        const Qt::MouseButtons buttons = AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(AButton);
        QMouseEvent event(AType, AAt, AWidget->mapToGlobal(AAt), AType == QEvent::MouseMove ? Qt::NoButton : AButton,
                          buttons, AModifiers);
        // Delivered directly and not posted, so the handler has finished when the helper returns.
        // The event can live on the stack and the next check already sees its effect.
        QApplication::sendEvent(AWidget, &event);
    }

    // Finds a mark by its index, which carries no sign and so occurs on both sides of the zero
    // mark. AForward goes by Pos, a strip coordinate: with the zero at 200 the index 10 marks at
    // 300 and at 100 both count as forward, and the first in the list is returned. The pointer
    // leads into ATicks, so it is dead once that list is reassigned or destroyed.
    const TRulerTick* TickAt(const QList<TRulerTick>& ATicks, int AIndex, bool AForward = true)
    {
        for (const TRulerTick& tick : ATicks)
            if (tick.Index == AIndex && (AIndex == 0 || (tick.Pos > 0) == AForward))
                return &tick;
        return nullptr;
    }

    // ------------------------------------------------------------------------------------
    // the scale

    TEST(RulerTicksTest, KindsStartsAndIntervalsFollowTheZoomAndTheUnit)
    {
        // One row of the table. MiddleStart is -1 when index 5 is no middle tick, MinorStart is -1
        // when index 1 has no tick. PageSize stays 0 for the pixel rows, whose spacing comes from
        // the zoom.
        struct TCase {
            const char* Name;
            bool IsHori;
            TVantRulerMode Mode;
            double Scale;
            double PageSize; // zoomed, for percent
            int LabelEvery;  // in ticks
            double MiddleStart;
            double MinorStart; // -1: none
        };
        // A pixel tick stands for 10 page pixels, a percent tick for a hundredth of the zoomed
        // page. At zoom 0.25 ticks lie 2.5 apart and a label every 20 ticks means every 50 screen
        // pixels; at zoom 0.12 it is 40 times 1.2, so 48. Percent at zoom 0.5 gives 500 / 100 = 5
        // per tick, so labels every 100.
        const TCase cases[] = {
            {"pixel, zoom 1", true, rmPixel, 1, 0, 10, 9.5, 14.5},
            {"pixel, zoom 0.25", true, rmPixel, 0.25, 0, 20, 9.5, -1},
            {"pixel, zoom 0.12", true, rmPixel, 0.12, 0, 40, 14.5, -1},
            {"pixel, zoom 0.05", true, rmPixel, 0.05, 0, 60, -1, -1},
            {"pixel, zoom 0.5, vertical", false, rmPixel, 0.5, 0, 10, 9.5, 15},
            {"percent, zoom 0.5, horizontal", true, rmPercent, 0.5, 500, 20, 14.5, -1},
            {"percent, zoom 0.5, vertical", false, rmPercent, 0.5, 500, 20, 9.5, 15},
            {"percent, zoom 1", true, rmPercent, 1, 1000, 10, 9.5, 14.5},
            {"percent, zoom 0.15", true, rmPercent, 0.15, 150, 50, -1, -1},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // The origin 0 gives the looked-up indexes a positive Pos, which TickAt needs, and the
            // long strip leaves room for each label that is checked.
            const QList<TRulerTick> ticks = ComputeRulerTicks(c.IsHori, c.Mode, c.Scale, 0, 100000, c.PageSize);
            // A failed ASSERT leaves the whole test and not just this row, so later rows go
            // unchecked; the trace above tells which row it was.
            ASSERT_FALSE(ticks.isEmpty());
            const TRulerTick* zero = TickAt(ticks, 0);
            ASSERT_NE(zero, nullptr);
            EXPECT_EQ(zero->Kind, TRulerTick::Major);
            // The zero mark counts as major but carries no text, unlike the next major tick.
            EXPECT_TRUE(zero->Label.isEmpty());
            const TRulerTick* major = TickAt(ticks, c.LabelEvery);
            ASSERT_NE(major, nullptr);
            EXPECT_EQ(major->Kind, TRulerTick::Major);
            EXPECT_EQ(major->Start, 0);
            EXPECT_FALSE(major->Label.isEmpty());
            // The tick before the label is never a major one.
            const TRulerTick* before = TickAt(ticks, c.LabelEvery - 1);
            // Where small ticks are left out there may be nothing at this index, which is as good
            // as a tick that is not major.
            if (before) {
                EXPECT_NE(before->Kind, TRulerTick::Major);
            }
            const TRulerTick* middle = TickAt(ticks, 5);
            // Two outcomes fit -1 here: index 5 was dropped, or it was promoted to a major tick.
            // Just a middle or minor tick there would be wrong.
            if (c.MiddleStart < 0) {
                EXPECT_TRUE(middle == nullptr || middle->Kind == TRulerTick::Major);
            } else {
                ASSERT_NE(middle, nullptr);
                EXPECT_EQ(middle->Kind, TRulerTick::Middle);
                // An exact comparison works because 9.5, 14.5 and 15 have exact binary values.
                EXPECT_EQ(middle->Start, c.MiddleStart);
            }
            const TRulerTick* minor = TickAt(ticks, 1);
            if (c.MinorStart < 0) {
                EXPECT_EQ(minor, nullptr);
            } else {
                ASSERT_NE(minor, nullptr);
                EXPECT_EQ(minor->Kind, TRulerTick::Minor);
                EXPECT_EQ(minor->Start, c.MinorStart);
            }
        }
    }

    TEST(RulerTicksTest, LabelsReadPagePixelsOrPercentOnBothSidesOfTheZero)
    {
        // Pixels at zoom 1, the zero mark at 200 of the strip: every 100 page pixels.
        QList<TRulerTick> ticks = ComputeRulerTicks(true, rmPixel, 1, 200, 1000, 0);
        // Ten ticks of 10 from the zero at 200 give 300. Index 10 also exists at 100, so this
        // lookup relies on the marks after the zero coming earlier in the list.
        const TRulerTick* hundred = TickAt(ticks, 10, true);
        ASSERT_NE(hundred, nullptr);
        EXPECT_DOUBLE_EQ(hundred->Pos, 300);
        EXPECT_EQ(hundred->Label, QStringLiteral("100"));
        EXPECT_EQ(TickAt(ticks, 20, true)->Label, QStringLiteral("200"));
        // Before the zero mark the same numbers, without sign.
        const auto left = std::find_if(ticks.cbegin(), ticks.cend(),
                                       [](const TRulerTick& ATick) { return ATick.Index == 10 && ATick.Pos == 100; });
        // Searched by its exact place, 200 - 10 * 10 = 100, because TickAt would return the mark
        // at 300 for the same index.
        ASSERT_NE(left, ticks.cend());
        EXPECT_EQ(left->Label, QStringLiteral("100"));
        // Zoom 2: ticks 20 screen pixels apart still read page pixels.
        ticks = ComputeRulerTicks(true, rmPixel, 2, 0, 1000, 0);
        // The position grows with the zoom, 10 * 10 * 2 = 200, while the label stays at 10 * 10 =
        // 100 page pixels.
        EXPECT_DOUBLE_EQ(TickAt(ticks, 10)->Pos, 200);
        EXPECT_EQ(TickAt(ticks, 10)->Label, QStringLiteral("100"));
        // Percent: the index.
        ticks = ComputeRulerTicks(false, rmPercent, 1, 0, 2000, 800);
        // A page of 800 puts a percent tick every 8 pixels, so the tenth is at 80. Tick 100 falls
        // on the page's far edge at 800 and reads 100.
        EXPECT_DOUBLE_EQ(TickAt(ticks, 10)->Pos, 80);
        EXPECT_EQ(TickAt(ticks, 10)->Label, QStringLiteral("10"));
        EXPECT_EQ(TickAt(ticks, 100)->Label, QStringLiteral("100"));
    }

    // Computing just a window must equal computing the whole strip and cutting it. That lets a
    // caller ask for the part it needs without marks shifting, vanishing or changing their text at
    // the window's borders.
    TEST(RulerTicksTest, AWindowGivesTheSameMarksAsTheWholeStripWithin)
    {
        struct TCase {
            bool IsHori;
            TVantRulerMode Mode;
            double Scale, Origin, Length, PageSize, From, To;
        };
        // The rows put the window after the zero mark, before it, partly ahead of the strip's
        // start (-110) and wholly past its end (2000 on a strip of 1000). The second row has its
        // zero outside the strip, at -700.
        const TCase cases[] = {
            {true, rmPixel, 1, 200, 3000, 0, 950, 2110},        {false, rmPixel, 0.12, -700, 2000, 0, 0, 500},
            {true, rmPercent, 0.5, 35.5, 1500, 600, -110, 400}, {false, rmPercent, 2, 1800, 2500, 1600, 1700, 1900},
            {true, rmPixel, 1, 0, 1000, 0, 2000, 3000},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Origin << " " << c.From << ".." << c.To);
            QList<TRulerTick> whole = ComputeRulerTicks(c.IsHori, c.Mode, c.Scale, c.Origin, c.Length, c.PageSize);
            // Both borders belong to the window. In the first row they even hit ticks: 950 is 200
            // + 75 * 10 and 2110 is 200 + 191 * 10, so an exclusive comparison on either side
            // would change the count.
            whole.removeIf([&c](const TRulerTick& ATick) { return ATick.Pos < c.From || ATick.Pos > c.To; });
            const QList<TRulerTick> window =
                ComputeRulerTicks(c.IsHori, c.Mode, c.Scale, c.Origin, c.Length, c.PageSize, c.From, c.To);
            // Must stop the test on a mismatch, since the loop below indexes both lists with the
            // same i. Comparing by index also fixes the order of the marks.
            ASSERT_EQ(window.size(), whole.size());
            for (qsizetype i = 0; i < whole.size(); ++i) {
                EXPECT_DOUBLE_EQ(window[i].Pos, whole[i].Pos);
                EXPECT_EQ(window[i].Index, whole[i].Index);
                // Whether a label has room must be judged by the strip's length and not by the
                // window's end, or a label close to To would be dropped here.
                EXPECT_EQ(window[i].Label, whole[i].Label);
            }
        }
    }

    TEST(RulerTicksTest, AHorizontalLabelNeedsTwoTicksOfRoomAndAPageOfNoSizeHasNoScale)
    {
        // Ticks of 10 on a strip of 115: the label at 100 would need up to 120.
        QList<TRulerTick> ticks = ComputeRulerTicks(true, rmPixel, 1, 0, 115, 0);
        // The tick itself stays; just its text is left out.
        ASSERT_NE(TickAt(ticks, 10), nullptr);
        EXPECT_TRUE(TickAt(ticks, 10)->Label.isEmpty());
        // The limit is inclusive: 100 + 2 * 10 is exactly 120, and that is enough.
        ticks = ComputeRulerTicks(true, rmPixel, 1, 0, 120, 0);
        EXPECT_EQ(TickAt(ticks, 10)->Label, QStringLiteral("100"));
        // The vertical strip labels it anyway.
        ticks = ComputeRulerTicks(false, rmPixel, 1, 0, 105, 0);
        EXPECT_EQ(TickAt(ticks, 10)->Label, QStringLiteral("100"));
        // Percent of a page of no size, or no zoom: nothing (and no endless pass).
        EXPECT_TRUE(ComputeRulerTicks(true, rmPercent, 1, 0, 500, 0).isEmpty());
        // With zoom 0 the distance between ticks is 0, so a loop stepping by it would never reach
        // the end of the strip.
        EXPECT_TRUE(ComputeRulerTicks(true, rmPixel, 0, 0, 500, 0).isEmpty());
    }

    // ------------------------------------------------------------------------------------
    // the work area with its rulers

    class RulersTest : public SelectFrameTest {
    protected:
        // Swaps the base fixture's worker for one that lives in a TVantPageWorkContainer. The
        // container has to come first because the worker is built on its scroll area. Probe is
        // null from here on, so tests of this class must not use it.
        void SetUp() override
        {
            SelectFrameTest::SetUp();
            delete Worker;
            Probe = nullptr;
            Pane = std::make_unique<TVantPageWorkContainer>();
            // 1200 x 800 for the scroll area plus 20 for a ruler on the top and left edges.
            Pane->resize(1220, 820);
            Pane->show();
            Worker = new TVantPageWorker(Pane->ScrollArea(), QSizeF(1200, 800), Document->ProjectParam.Params);
            // Both kinds of snapping are off so that drags land exactly where the pointer leaves
            // them; a test about snapping has to turn it on again.
            Worker->SetIsSnapAlign(false);
            Worker->SetIsSnapToGrid(false);
            Worker->OnSelectedItemChange = [](const QList<TVantComponent*>*) {};
            Pane->SetWorker(Worker);
            Pane->SetIsShowRuler(true);
            Pane->OnGuideLineValueChange = [this](QObject*, float AValue) { Changes << AValue; };
        }
        // The container lets go of the worker first, then the worker dies, then the container
        // whose scroll area it was built on. Worker is nulled before the base class cleans up, so
        // that no stale pointer is left for it.
        void TearDown() override
        {
            Pane->Close();
            delete Worker;
            Worker = nullptr;
            Pane.reset();
            SelectFrameTest::TearDown();
        }
        // Call this first in a test. The page is filled and sized, then placed by ReAlignScroll,
        // and the rulers are brought up to date last because their zero mark depends on where the
        // page ended up.
        void ShowPage(const QSizeF& ASize = QSizeF(1000, 700))
        {
            LoadThreeButtonsAndALine();
            Worker->SetContentSize(ASize, false);
            Worker->ReAlignScroll();
            Pane->UpdateRulersAndGuideLines();
        }
        // The strip is the ruler's moving content, not its visible frame: scrolling shifts it to
        // negative positions, so coordinates on it include the part scrolled out of view.
        TRulerContent* TopStrip() const { return Pane->RulerManager()->HoriRuler()->Content(); }
        TRulerContent* LeftStrip() const { return Pane->RulerManager()->VertRuler()->Content(); }
        // Where the page content's left (top) edge lies on the top (left) strip.
        double Zero(TRulerContent* AStrip) const
        {
            double origin = 0;
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value. Without a zero mark the test is marked as failed and goes on with
            // whatever origin then holds.
            EXPECT_TRUE(AStrip->ZeroMark(origin));
            return origin;
        }
        // A drag of a widget by AOffset from a local point, in steps; the widget may move on
        // the way, the pointer's path on the screen is what counts.
        static void DragWidget(QWidget* AWidget, const QPointF& AFrom, const QPointF& AOffset, int ASteps = 4)
        {
            // Fixed in screen coordinates before the press. Each step is mapped back to the
            // widget's current place, so a marker that follows the pointer does not add its own
            // movement to the drag. An offset of 56 in 4 steps gives 14, 28, 42 and 56.
            const QPointF start = AWidget->mapToGlobal(AFrom);
            SendMouse(AWidget, QEvent::MouseButtonPress, AFrom);
            for (int i = 1; i <= ASteps; ++i)
                SendMouse(AWidget, QEvent::MouseMove, AWidget->mapFromGlobal(start + AOffset * i / ASteps));
            SendMouse(AWidget, QEvent::MouseButtonRelease, AWidget->mapFromGlobal(start + AOffset));
        }
        // The x (or y) of content coordinates on the layer of the lines.
        double ContentToLayer(bool AIsHori, double AValue) const
        {
            // The other coordinate can be 0 because each axis is converted on its own. The result
            // holds for the present zoom and scroll position only, so compute it after the page
            // has been placed.
            const QPointF content = AIsHori ? QPointF(AValue, 0) : QPointF(0, AValue);
            const QPointF layer =
                Pane->ScrollArea()->GuideLineLayer()->AbsoluteToLocal(Worker->Content()->LocalToAbsolute(content));
            return AIsHori ? layer.x() : layer.y();
        }

        // Has to outlive Worker, which is why TearDown resets it by hand and does not leave it to
        // the destructor.
        std::unique_ptr<TVantPageWorkContainer> Pane;
        // Gathers the reported values. A drag reports once, on release, and adding a line from
        // code reports nothing, so the tests count finished drags by its size.
        QList<float> Changes;
    };

    TEST_F(RulersTest, TheRulersTakeTheTopAndLeftEdgesWhenShown)
    {
        ShowPage();
        EXPECT_EQ(Pane->ScrollArea()->geometry(), QRect(20, 20, 1200, 800));
        EXPECT_EQ(Pane->GetViewAreaWithRuler(), QSizeF(1220, 820));
        EXPECT_TRUE(Pane->HoriDefaultButton()->isVisible());
        EXPECT_EQ(Pane->HoriDefaultButton()->GetCenter(), 30);
        EXPECT_EQ(Pane->VertDefaultButton()->GetCenter(), 30);
        // Hiding the rulers gives their 20 pixels back: the scroll area moves to the corner and
        // grows from 1200 x 800 to 1220 x 820.
        Pane->SetIsShowRuler(false);
        EXPECT_EQ(Pane->ScrollArea()->geometry(), QRect(0, 0, 1220, 820));
        EXPECT_EQ(Pane->GetViewAreaWithRuler(), Pane->GetViewAreaSize());
        EXPECT_FALSE(Pane->RulerManager()->TopStrip()->isVisible());
        EXPECT_FALSE(Pane->RulerManager()->VertRuler()->isVisible());
        EXPECT_FALSE(Pane->HoriDefaultButton()->isVisible());
    }

    TEST_F(RulersTest, TheRenderedScaleAtZoomOneInPixels)
    {
        Pane->RulerManager()->SetRulerMode(rmPixel);
        ShowPage();
        const double zero = Zero(TopStrip());
        // The columns below are found by truncating zero plus an offset. With a fractional zero
        // they could hit the neighbour of a tick, so the test stops here instead of reporting
        // wrong colours.
        ASSERT_EQ(zero, std::round(zero)) << "the page starts on a whole pixel";
        // ARGB32 makes pixel() comparable with plain 0xAARRGGBB values. The column arithmetic also
        // takes one image pixel for one widget pixel.
        const QImage strip = TopStrip()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        SaveGalleryPicture(strip.copy(0, 0, 600, 20), QStringLiteral("ruler_pixel_zoom1"));
        // A tick at p covers the pixel column left of p.
        const auto column = [&](double AOffset) { return int(zero + AOffset) - 1; };
        const auto inked = [&](double AOffset, int ARow) { return strip.pixel(column(AOffset), ARow) != 0xFFFFFFFFu; };
        // The zero mark, in the accent colour, from the top.
        EXPECT_EQ(strip.pixel(column(0), 3), 0xFFFF461Fu);
        EXPECT_EQ(strip.pixel(column(0), 17), 0xFFFF461Fu);
        // Minor ticks every 10 (14.5 -> 20), middle ticks at 50, 150 (9.5 -> 20), major at 100.
        for (double offset : {10.0, 20.0, 30.0, 60.0, 110.0}) {
            // Row 17 lies within a tick that starts at 14.5 and row 12 above it, so the pair tells
            // a minor tick from a longer one.
            SCOPED_TRACE(offset);
            EXPECT_EQ(strip.pixel(column(offset), 17), 0xFFB9B9B9u);
            EXPECT_FALSE(inked(offset, 12));
        }
        // The same check one size up: row 12 is inside a tick starting at 9.5, row 7 is above it.
        // The offsets are odd multiples of 50, as the even ones are major.
        for (double offset : {50.0, 150.0, 250.0}) {
            SCOPED_TRACE(offset);
            EXPECT_EQ(strip.pixel(column(offset), 12), 0xFFB9B9B9u);
            EXPECT_FALSE(inked(offset, 7));
        }
        // A major tick starts at 0, so it already shows in row 2, where neither of the shorter
        // kinds reaches.
        EXPECT_EQ(strip.pixel(column(100), 2), 0xFFB9B9B9u);
        EXPECT_EQ(strip.pixel(column(200), 2), 0xFFB9B9B9u);
        // Between ticks: the strip's white.
        EXPECT_EQ(strip.pixel(column(5), 17), 0xFFFFFFFFu);
    }

    TEST_F(RulersTest, TheRenderedScaleAtSmallZoomsAndInPercent)
    {
        struct TCase {
            const char* Name;
            TVantRulerMode Mode;
            float Zoom;
            bool Hori;
            double Middle;   // first tick index 5: start row inked, or -1 for none
            double MinorRow; // row inked by tick 1, or -1 for none
        };
        const TCase cases[] = {
            {"pixels, zoom 0.12", rmPixel, 0.12f, true, 14.5, -1},
            {"percent, zoom 0.5, top", rmPercent, 0.5f, true, 14.5, -1},
            {"percent, zoom 0.5, left", rmPercent, 0.5f, false, 9.5, 15},
        };
        // At zoom 0.5 this page is 1000 wide, which puts percent ticks a full 10 pixels apart,
        // enough to read them one by one.
        ShowPage(QSizeF(2000, 2000));
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            Pane->RulerManager()->SetRulerMode(c.Mode);
            Worker->SetScaleSize(QSizeF(c.Zoom, c.Zoom));
            // The zoom changes the page's place as well, so the scroll is aligned again before the
            // strip is drawn and its zero mark read; both must belong to the same layout.
            Worker->ReAlignScroll();
            TRulerContent* strip = c.Hori ? TopStrip() : LeftStrip();
            const QImage image = strip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const double zero = Zero(strip);
            const QSizeF zoomed = Pane->GetWorkerVirtualZoomSize();
            // The screen distance between two ticks. Percent uses the zoomed side along the strip,
            // 2000 * 0.5 / 100 = 10; pixels use 10 page pixels times the zoom, so 1.2 at zoom
            // 0.12.
            const double d = c.Mode == rmPercent ? (c.Hori ? zoomed.width() : zoomed.height()) / 100 : c.Zoom * 10;
            // Reads across the strip at a tick.
            const auto at = [&](int AIndex, int ACross) {
                // Tick positions may be fractional here, so they are rounded to a pixel border
                // first; the tick then covers the column before it. For the left strip x and y
                // change places.
                const int along = int(std::nearbyint(zero + AIndex * d)) - 1;
                return c.Hori ? image.pixel(along, ACross) : image.pixel(ACross, along);
            };
            // A start of 14.5 gives 15, so row 16 must be inked and row 13 white. The rows between
            // are not read, since the half-covered one may have a blended colour.
            const int middleFirstRow = int(std::ceil(c.Middle));
            EXPECT_EQ(at(5, middleFirstRow + 1), 0xFFB9B9B9u);
            EXPECT_EQ(at(5, middleFirstRow - 2), 0xFFFFFFFFu);
            // Just the sign of MinorRow matters here: row 18 lies inside a minor tick starting at
            // 15, and is white where such ticks are left out.
            EXPECT_EQ(at(1, 18), c.MinorRow < 0 ? 0xFFFFFFFFu : 0xFFB9B9B9u);
        }
    }

    TEST_F(RulersTest, StripsMoveByTheScrollTimesTheZoom)
    {
        ShowPage(QSizeF(3000, 3000));
        Worker->SetScaleSize(QSizeF(2, 2));
        Worker->ReAlignScroll();
        const double zeroX = Zero(TopStrip());
        const double zeroY = Zero(LeftStrip());
        // The scroll position is in page units, so at zoom 2 the strips move by 100 * 2 = 200 and
        // 40 * 2 = 80 pixels, against the direction of scrolling.
        Pane->ScrollArea()->SetPosValue(QPointF(100, 40));
        EXPECT_EQ(TopStrip()->x(), -200);
        EXPECT_EQ(LeftStrip()->y(), -80);
        // The zero mark stays at the page's edge: on the strip it does not move.
        EXPECT_DOUBLE_EQ(Zero(TopStrip()), zeroX);
        EXPECT_DOUBLE_EQ(Zero(LeftStrip()), zeroY);
        // The strip spans the whole scrollable area and not just the visible part, which is why
        // moving it is enough to scroll the scale.
        EXPECT_EQ(TopStrip()->width(), int(Pane->ContentAreaSize(false).width()));
    }

    // ------------------------------------------------------------------------------------
    // guide lines

    TEST_F(RulersTest, ANewGuideLineButtonNeedsMoreThanThreePixelsAndShowsHiddenLines)
    {
        ShowPage();
        TGuideLineDefaultButton* button = Pane->HoriDefaultButton();
        EXPECT_FALSE(Pane->IsShowGuideLines());
        // Pressed at (4, 10), the move to (7, 13) is 3 along both axes and must not count, though
        // its straight length is about 4.2. The next one, to x 8, is 4 along one axis and creates
        // the line.
        SendMouse(button, QEvent::MouseButtonPress, QPointF(4, 10));
        SendMouse(button, QEvent::MouseMove, QPointF(7, 13));
        EXPECT_TRUE(Pane->Buttons().isEmpty());
        SendMouse(button, QEvent::MouseMove, QPointF(8, 10));
        ASSERT_EQ(Pane->Buttons().size(), 1);
        EXPECT_TRUE(Pane->IsShowGuideLines());
        // It continues the drag: the marker follows the pointer to the release.
        SendMouse(button, QEvent::MouseMove, QPointF(108, 10));
        SendMouse(button, QEvent::MouseButtonRelease, QPointF(108, 10));
        TGuideLineButton* line = Pane->Buttons().first();
        EXPECT_TRUE(line->IsHori());
        // The events went to the button while the marker sits on the strip, so the pointer has to
        // pass through screen coordinates before the two can be compared.
        const double pointer = TopStrip()->mapFromGlobal(button->mapToGlobal(QPointF(108, 10))).x();
        EXPECT_NEAR(line->GetCenter(), pointer, 1);
        EXPECT_EQ(Changes.size(), 1);
        EXPECT_FALSE(line->IsDragging());
        // The list in content coordinates: the line's x on the page.
        ASSERT_EQ(Pane->GuideLineValueList().size(), 1);
        // Compared by address: the worker reads the container's own list, so the list must be
        // changed in place and stay the same object.
        EXPECT_EQ(Worker->GuideLineList(), &Pane->GuideLineValueList());
        // The list holds page coordinates and the line holds layer coordinates; converting one
        // must give the other.
        EXPECT_NEAR(ContentToLayer(true, Pane->GuideLineValueList().first().Value), line->Line()->Value(), 0.01);
    }

    TEST_F(RulersTest, ADragOutOfTheTopRulerMakesAHorizontalLineUnderThePointer)
    {
        ShowPage();
        const QPointF from(300, 10);
        SendMouse(TopStrip(), QEvent::MouseButtonPress, from);
        // One pixel is enough here, unlike the more than three that the new-guide-line button asks
        // for.
        SendMouse(TopStrip(), QEvent::MouseMove, from + QPointF(0, 1));
        ASSERT_EQ(Pane->Buttons().size(), 1);
        TGuideLineButton* made = Pane->Buttons().first();
        // IsHori tells which ruler the marker belongs to and not how the line runs: true is a
        // position on the top strip and a vertical line, false one on the left strip and a
        // horizontal line.
        EXPECT_FALSE(made->IsHori());
        EXPECT_EQ(made->parentWidget(), LeftStrip());
        // Down into the page and let go at the page's y 150.
        const QPointF pageAt = Worker->Content()->LocalToAbsolute(QPointF(300, 150));
        // The strip was pressed, so it goes on getting the events even far below its own area. The
        // page point is therefore converted to the pane and from there to the strip's local
        // coordinates.
        const QPointF onStrip = TopStrip()->mapFrom(Pane.get(), Pane->AbsoluteToPane(pageAt));
        SendMouse(TopStrip(), QEvent::MouseMove, onStrip);
        SendMouse(TopStrip(), QEvent::MouseButtonRelease, onStrip);
        ASSERT_EQ(Pane->Buttons().size(), 1);
        ASSERT_EQ(Pane->GuideLineValueList().size(), 1);
        EXPECT_NEAR(Pane->GuideLineValueList().first().Value, 150, 1);
        EXPECT_FALSE(Pane->GuideLineValueList().first().IsHori);
    }

    TEST_F(RulersTest, ALockedLineStaysAndPaintsInTheAccentColour)
    {
        ShowPage();
        // The fields are IsHori, locked and the value. Here the value is a place on the strip, as
        // GetCenter shows below, whereas GuideLineValueList holds page coordinates.
        TGuideLineButton* button = Pane->AddGuideLine({true, false, 200});
        Pane->SetCurrentGuidelineButton(button);
        // A toggle acting on the current guide line: the first call locks it and the second,
        // further down, unlocks it.
        Pane->LockGuideLine();
        EXPECT_TRUE(button->IsLocked());
        DragWidget(button, QPointF(4, 5), QPointF(56, 0));
        EXPECT_EQ(button->GetCenter(), 200);
        // Released like any other (it did not move).
        EXPECT_EQ(Changes.size(), 1);
        QImage image(button->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so on the transparent image the
        // alpha read below is that of the marker's own paint.
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor fill = image.pixelColor(4, 4);
        // Half-transparent colours lose a little to rounding when painted, hence the tolerance of
        // 3; full red comes through unchanged.
        EXPECT_NEAR(fill.alpha(), 0x80, 3);
        EXPECT_EQ(fill.red(), 0xFF);
        EXPECT_NEAR(fill.green(), 0x46, 3);
        // Unlocked again, it moves.
        Pane->LockGuideLine();
        DragWidget(button, QPointF(4, 5), QPointF(60, 0));
        EXPECT_EQ(button->GetCenter(), 260);
        EXPECT_EQ(Changes.size(), 2);
        // Without a current guide line, lock and delete do nothing.
        Pane->SetCurrentGuidelineButton(nullptr);
        Pane->LockGuideLine();
        Pane->DeleteGuideLine();
        EXPECT_FALSE(button->IsLocked());
        EXPECT_EQ(Pane->Buttons().size(), 1);
    }

    TEST_F(RulersTest, ALineDraggedOffThePageIsRemovedAfterItsRelease)
    {
        ShowPage();
        // A QPointer turns null when its object is destroyed, so it can tell a removed marker from
        // a freed one.
        QPointer<TGuideLineButton> button = Pane->AddGuideLine({true, false, 100});
        Pane->SetCurrentGuidelineButton(button);
        SendMouse(button, QEvent::MouseButtonPress, QPointF(4, 5));
        // The pointer goes from 4 to -150, a way of 154, which would put the centre at 100 - 154 =
        // -54, ahead of the strip's start.
        SendMouse(button, QEvent::MouseMove, QPointF(-150, 5));
        // Outside while dragged: hidden, still there.
        EXPECT_FALSE(button->isVisible());
        EXPECT_FALSE(button->Line()->Visible());
        // Direct delivery reaches the marker although it is hidden. The lists and the current line
        // are cleared during this call, while the object itself has to survive until its handler
        // has returned.
        SendMouse(button, QEvent::MouseButtonRelease, QPointF(-150, 5));
        EXPECT_EQ(Changes.size(), 1);
        EXPECT_TRUE(Pane->Buttons().isEmpty());
        EXPECT_TRUE(Pane->GuideLineValueList().isEmpty());
        EXPECT_EQ(Pane->CurrentGuidelineButton(), nullptr);
        ASSERT_FALSE(button.isNull()) << "freed only after its own handler";
        // No event loop runs in the test, so the deferred deletion has to be asked for by its type
        // before the object goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(button.isNull());
    }

    TEST_F(RulersTest, TheLineItselfCanBeDraggedAcrossThePage)
    {
        ShowPage();
        TGuideLineButton* button = Pane->AddGuideLine({false, false, 400});
        // 400 is a place on the strip. The pointer below works in page coordinates, so the line's
        // y is taken from the list instead.
        const double contentY = Pane->GuideLineValueList().first().Value;
        // Press the line (not the marker) at the page's x 500, drag it down 50.
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(500, contentY));
        pointer.Move(QPointF(500, contentY + 25));
        pointer.Move(QPointF(500, contentY + 50));
        pointer.Release(QPointF(500, contentY + 50));
        EXPECT_EQ(Pane->CurrentGuidelineButton(), button);
        EXPECT_NEAR(Pane->GuideLineValueList().first().Value, contentY + 50, 0.01);
        // At zoom 1 the 50 page pixels are also 50 strip pixels, so the marker goes from 400 to
        // 450 along with its line.
        EXPECT_EQ(button->GetCenter(), 450);
        EXPECT_EQ(Changes.size(), 1);
        // Nothing on the page was selected by it.
        EXPECT_TRUE(Worker->RootGroup()->SelItems().isEmpty());
    }

    TEST_F(RulersTest, TheValueTipShowsInPixelsOnlyAndStaysInTheClientArea)
    {
        ShowPage();
        TGuideLineButton* button = Pane->AddGuideLine({true, false, 300});
        TGuideLineValueShower* tip = Pane->ValueShower();
        // Percent: no tip.
        Pane->RulerManager()->SetRulerMode(rmPercent);
        SendMouse(button, QEvent::MouseButtonPress, QPointF(4, 5));
        EXPECT_FALSE(tip->isVisible());
        SendMouse(button, QEvent::MouseButtonRelease, QPointF(4, 5));
        // Pixels: the page x under the line, rounded.
        Pane->RulerManager()->SetRulerMode(rmPixel);
        SendMouse(button, QEvent::MouseButtonPress, QPointF(4, 5));
        ASSERT_TRUE(tip->isVisible());
        // The tip counts from the page's edge, not from the strip's: the marker's 300 less the
        // zero mark, at zoom 1 with nothing to divide.
        EXPECT_EQ(tip->Text(), QString::number(std::lround(300 - Zero(TopStrip()))));
        // Far to the right: the tip keeps inside the scroll area's client area.
        SendMouse(button, QEvent::MouseMove, QPointF(4 + 1190 - 300, 5));
        ASSERT_EQ(Pane->Buttons().size(), 1);
        const QRect inArea(Pane->ScrollArea()->mapFrom(Pane.get(), tip->pos()), tip->size());
        // QRect::right() is the last pixel inside, one less than the edge, hence the + 1.
        EXPECT_LE(inArea.right() + 1, int(Pane->ScrollArea()->ClientWidth()));
        SendMouse(button, QEvent::MouseButtonRelease, QPointF(4 + 1190 - 300, 5));
        EXPECT_FALSE(tip->isVisible());
    }

    TEST_F(RulersTest, LoadedLinesGiveBackTheirStoredValues)
    {
        struct TCase {
            const char* Name;
            TVantPlatform Platform;
            float Zoom;
        };
        const TCase cases[] = {{"desktop, zoom 1.5", MtDesktop, 1.5f}, {"phone, zoom 0.5", MtMobile, 0.5f}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            // The same order as in TearDown. The parameters are replaced before the new worker is
            // built, because it takes them in its constructor.
            Pane->Close();
            delete Worker;
            Document->ProjectParam.Params.Create(c.Platform, QSizeF(375, 667));
            Worker = new TVantPageWorker(Pane->ScrollArea(), QSizeF(1200, 800), Document->ProjectParam.Params);
            Pane->SetWorker(Worker);
            ShowPage(QSizeF(375, 667));
            Worker->SetScaleSize(QSizeF(c.Zoom, c.Zoom));
            Worker->SetPosition(QPointF(333, 0)); // a centred page
            Worker->ReAlignScroll();
            // One line for each ruler, the second one locked, with fractions that float holds
            // exactly.
            const QList<TGuideLineValue> stored = {{true, false, 120.25f}, {false, true, 40.5f}};
            Pane->LoadGuideLines(stored);
            // Two in the second round as well: the lines of the round before must not pile up.
            ASSERT_EQ(Pane->Buttons().size(), 2);
            // A tolerance far below a pixel: the value given back must not have been rounded to
            // the marker's pixel position.
            EXPECT_NEAR(Pane->Buttons()[0]->AbsoluteOffsetValue(), 120.25, 1e-3);
            EXPECT_NEAR(Pane->Buttons()[1]->AbsoluteOffsetValue(), 40.5, 1e-3);
            EXPECT_TRUE(Pane->Buttons()[1]->IsLocked());
            EXPECT_FALSE(Pane->Buttons()[0]->IsLocked());
            // Re-centred after a resize: the phone page's line stays on the same page x.
            const float before = Pane->GuideLineValueList().first().Value;
            Worker->SetPosition(QPointF(200, 0));
            // The page has moved under the lines, so they are first placed anew and the list is
            // then rebuilt from them. The other way round the list would still describe the old
            // places.
            Pane->ResetGuideLines();
            Pane->UpdateGuideLineValueList();
            if (c.Platform == MtMobile) {
                EXPECT_NEAR(Pane->GuideLineValueList().first().Value, before, 1e-3);
            }
        }
    }

    TEST_F(RulersTest, ColourShowingAndDeletingAll)
    {
        ShowPage();
        TGuideLineButton* a = Pane->AddGuideLine({true, false, 100});
        Pane->AddGuideLine({false, false, 100});
        QList<bool> shown;
        // Set after the lines were added, so that shown records just the hiding and showing below,
        // one entry for each change.
        Pane->OnIsShowGuideLineChanged = [&shown](QObject*, bool AValue) { shown << AValue; };
        Pane->SetGuideLineColor(0xFF123456);
        EXPECT_EQ(a->Line()->Color(), 0xFF123456u);
        EXPECT_EQ(a->ButtonColor(), 0xB241C7D6u);
        Pane->SetIsShowGuideLines(false);
        EXPECT_FALSE(a->isVisible());
        EXPECT_FALSE(a->Line()->Visible());
        Pane->SetIsShowGuideLines(true);
        EXPECT_TRUE(a->Line()->Visible());
        EXPECT_EQ(shown, (QList<bool>{false, true}));
        Pane->SetCurrentGuidelineButton(a);
        // Removes the current line too, so the current one has to become null; a must not be used
        // after this.
        Pane->DeleteAllGuideLines();
        EXPECT_TRUE(Pane->Buttons().isEmpty());
        EXPECT_TRUE(Pane->GuideLineValueList().isEmpty());
        EXPECT_EQ(Pane->CurrentGuidelineButton(), nullptr);
    }

    TEST_F(RulersTest, AComponentDraggedNearALineSnapsToIt)
    {
        ShowPage();
        Worker->SetIsSnapAlign(true);
        // A vertical line at the page's x 205 (strip and layer share their origin); button A
        // is at 100..180.
        Pane->AddGuideLine({true, false, float(ContentToLayer(true, 205))});
        // The line was added in layer coordinates; reading back 205 confirms the conversion before
        // the snapping is judged by it.
        ASSERT_NEAR(Pane->GuideLineValueList().first().Value, 205, 0.01);
        TPagePointer(Worker).Click(QPointF(140, 115));
        ASSERT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{Com(KIdA)});
        // Moved right by 103: its left edge would be at 203.
        Drag(QPointF(140, 115), QPointF(243, 115), 6);
        // The edge at 203 is 2 short of the line and is pulled to 205, so the button ends up moved
        // by 105 although the pointer went 103.
        EXPECT_EQ(Com(KIdA)->X(), 205);
        // Without the line it stays where it was dropped.
        Pane->DeleteAllGuideLines();
        // The button now covers 205 to 285, so the press at 240 hits it, and 10 to the right gives
        // 215 with nothing to pull it.
        Drag(QPointF(240, 115), QPointF(250, 115), 6);
        EXPECT_EQ(Com(KIdA)->X(), 215);
    }

} // namespace
} // namespace vantplex::test
