// The work area: scroll bars in page units over the page worker, wheel scrolling, zoom
// steps that keep the view anchored, auto-scrolling while the selection is dragged to the
// view's edge, and hand panning.
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "editor/shell/VantShellFrame.h"
#include "SelectFrameFixture.h"
#include "controls/RootUIManger.h"
#include "editor/SnapAlignLine.h"
#include "editor/VantPageWorkContainer.h"

namespace vantplex::test {
namespace {

    // Drives a page worker inside a real scroll area of 1200 x 800 and reads back what the bars,
    // the zoom and the worker's position have become. A test first sizes the page with ShowPage,
    // which loads the components and realigns the bars, then sends wheel or mouse events to the
    // viewport or calls the worker directly. Events are delivered synchronously, so the next line
    // can check their effect. UsePlatform replaces the worker, so the page has to be shown and its
    // components selected again afterwards, and frame or page coordinates worked out before it no
    // longer apply.
    class WorkAreaTest : public SelectFrameTest {
    protected:
        // The page whose worker, its frame included, is as large as asked.
        QSizeF PageFor(const QSizeF& AWorkerSize) const
        {
            // The worker is larger than its content by the right and bottom padding. Taking that
            // off here lets the tests state bar maxima as round numbers: a worker asked to be 2000
            // wide gives a horizontal maximum of 2000. The padding is read from the current
            // worker, so the result holds for the current platform.
            const TShellPadding pad = Worker->ShellFramePadding();
            return AWorkerSize - QSizeF(pad.Right, pad.Bottom);
        }
        // The page at the area's origin, its worker as large as asked, bars realigned.
        void ShowPage(const QSizeF& ASize)
        {
            // Loading comes first so that the size asked for is the one in force when the bars are
            // realigned.
            LoadThreeButtonsAndALine();
            Worker->SetContentSize(PageFor(ASize), false);
            Worker->ReAlignScroll();
        }
        // A worker of another platform in place of the desktop one.
        void UsePlatform(TVantPlatform APlatform)
        {
            // Probe and Worker name the same object, so both are set again after the delete. The
            // parameters are rebuilt before the new worker is constructed from them.
            delete Worker;
            Document->ProjectParam.Params.Create(APlatform, QSizeF(1024, 768));
            Probe = new TProbePageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
            Worker = Probe;
            // With snapping on, a neighbour's edge could pull the frame off the exact positions
            // the tests expect.
            Worker->SetIsSnapAlign(false);
        }
        // ADelta goes into the vertical angle delta, where Qt counts 120 for one notch of an
        // ordinary wheel; the pixel delta stays empty. A negative value scrolls down.
        void Wheel(int ADelta, Qt::KeyboardModifiers AKeys = Qt::NoModifier)
        {
            const QPointF at(300, 300);
            QWheelEvent event(at, Area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, AKeys,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(Area->viewport(), &event);
        }
        void Mouse(QEvent::Type AType, const QPointF& AAt, Qt::MouseButtons AButtons)
        {
            QWidget* viewport = Area->viewport();
            // Qt reports no causing button for a move, and the buttons still held travel
            // separately in AButtons. A release therefore has to be sent with NoButton there.
            QMouseEvent event(AType, AAt, viewport->mapToGlobal(AAt),
                              AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        TVantScrollAxis& Hori() { return Area->HoriScrollBar(); }
        TVantScrollAxis& Vert() { return Area->VertScrollBar(); }
    };

    TEST_F(WorkAreaTest, BarsFollowThePageSizeAndTheZoom)
    {
        // Smaller than the area: no bars.
        ShowPage(QSizeF(1024, 768));
        EXPECT_FALSE(Hori().Visible());
        EXPECT_FALSE(Vert().Visible());
        // Visible() is the axis's own state, while the widget's isVisible() also needs its
        // ancestors to be shown, so both are checked.
        EXPECT_FALSE(Hori().Bar()->isVisible());
        EXPECT_EQ(Area->ClientWidth(), 1200);
        EXPECT_EQ(Area->ClientHeight(), 800);
        EXPECT_EQ(Area->PosValue(), QPointF(0, 0));

        // Wider only: the horizontal bar alone, without the extra.
        Worker->SetContentSize(PageFor(QSizeF(2000, 600)), false);
        Worker->ReAlignScroll();
        EXPECT_TRUE(Hori().Visible());
        EXPECT_FALSE(Vert().Visible());
        EXPECT_TRUE(Hori().Bar()->isVisible());
        EXPECT_FALSE(Vert().Bar()->isVisible());
        EXPECT_FALSE(Area->CornerSquare()->isVisible());
        EXPECT_EQ(Hori().Max(), 2000);
        EXPECT_EQ(Hori().ViewportSize(), 1200);
        // The horizontal bar takes its 16 pixels off the height, leaving 784. The page's 600 still
        // fits, so no vertical bar follows and the width stays whole.
        EXPECT_EQ(Area->ClientHeight(), 800 - 16);
        EXPECT_EQ(Area->ClientWidth(), 1200);
        EXPECT_EQ(Hori().Bar()->geometry(), QRect(0, 800 - 16, 1200, 16));

        // Both: each maximum carries the other bar's 16 pixels, in page units.
        Worker->SetContentSize(PageFor(QSizeF(2000, 1500)), false);
        Worker->ReAlignScroll();
        EXPECT_EQ(Hori().Max(), 2016);
        EXPECT_EQ(Vert().Max(), 1516);
        EXPECT_TRUE(Area->CornerSquare()->isVisible());
        EXPECT_EQ(Vert().Bar()->geometry(), QRect(1200 - 16, 0, 16, 800 - 16));
        EXPECT_EQ(Hori().Bar()->geometry(), QRect(0, 800 - 16, 1200 - 16, 16));
        Worker->SetZoomIndex(11); // 200%
        // The 16 pixels of the other bar are 16 / 2 = 8 page units at 200 %, hence 2000 + 8 and
        // 1500 + 8. The viewport is the full 1200 / 2 = 600, without the vertical bar taken off.
        EXPECT_EQ(Hori().Max(), 2008);
        EXPECT_EQ(Vert().Max(), 1508);
        EXPECT_EQ(Hori().ViewportSize(), 600);

        // A bar moves the worker by its value times the zoom, halves to even.
        Hori().SetValue(100.25);
        EXPECT_EQ(Worker->X(), -200);
        Vert().SetValue(10.75);
        EXPECT_EQ(Worker->Y(), -22);
        Vert().SetValue(0.25); // -0.5 -> 0
        EXPECT_EQ(Worker->Y(), 0);
        // The container's sizes.
        TVantPageWorkContainer pane;
        EXPECT_EQ(pane.GetViewAreaWithRuler(), pane.GetViewAreaSize());
    }

    TEST_F(WorkAreaTest, ANegativeOffsetWritesTheValueBeforeTheViewport)
    {
        ShowPage(QSizeF(3000, 300));
        // This sets the scale without realigning, so the bar keeps the viewport size of 1200 from
        // before. SetZoomIndex would have refreshed it and hidden the order of writes tested here.
        Worker->SetScale(2, 2);
        // (offset - worker x) / zoom = 2500 while the old viewport (1200) still holds the
        // value to 3000 - 1200 = 1800; the new viewport (600) would allow 2400.
        Worker->SetX(-5100);
        Area->ReAlign(-100, 0);
        EXPECT_EQ(Hori().ViewportSize(), 600);
        EXPECT_EQ(Hori().Value(), 1800);
        // The viewport is 600 by now and allows values up to 3000 - 600 = 2400, so (100 + 4600) /
        // 2 = 2350 passes unclamped.
        Worker->SetX(-4500 - 100);
        Area->ReAlign(100, 0);
        EXPECT_EQ(Hori().Value(), 2350);
    }

    TEST_F(WorkAreaTest, TheWheelScrollsInPageUnitsUnlessStoppedAndCtrlZoomsOneStepPerNotch)
    {
        ShowPage(QSizeF(1000, 3000));
        EXPECT_FALSE(Area->HasHoriScroll());
        Wheel(-120);
        EXPECT_EQ(Vert().Value(), 60);
        Wheel(-120, Qt::ShiftModifier); // no horizontal bar: nothing
        EXPECT_EQ(Vert().Value(), 60);
        EXPECT_EQ(Hori().Value(), 0);
        // The flag belongs to the shared UI manager and holds back scrolling and zooming alike. It
        // has to be cleared again, or the wheel events further down would be ignored too.
        GetRootUIManger()->StopMainMouseWheel = true;
        Wheel(-120);
        Wheel(120, Qt::ControlModifier);
        GetRootUIManger()->StopMainMouseWheel = false;
        EXPECT_EQ(Vert().Value(), 60);
        EXPECT_EQ(Worker->ZoomIndex(), 8);

        Wheel(120, Qt::ControlModifier);
        EXPECT_EQ(Worker->ZoomIndex(), 9);
        Wheel(-120, Qt::ControlModifier);
        Wheel(-120, Qt::ControlModifier);
        EXPECT_EQ(Worker->ZoomIndex(), 7);
        // A fine-grained wheel reports a notch in parts: still one step per notch; the empty
        // events that begin and end a touchpad gesture zoom nothing.
        Wheel(0, Qt::ControlModifier);
        EXPECT_EQ(Worker->ZoomIndex(), 7);
        // Three parts of 40 add up to one notch of 120, so the zoom moves by one step rather than
        // three. The same three parts backwards then undo it, which shows that no remainder was
        // left over.
        for (int part = 0; part < 3; ++part)
            Wheel(40, Qt::ControlModifier);
        EXPECT_EQ(Worker->ZoomIndex(), 8);
        for (int part = 0; part < 3; ++part)
            Wheel(-40, Qt::ControlModifier);
        EXPECT_EQ(Worker->ZoomIndex(), 7);
        // At 80 % the same notch still moves 60 page units.
        const double before = Vert().Value();
        Wheel(-120);
        EXPECT_DOUBLE_EQ(Vert().Value(), before + 60);

        Worker->SetContentSize(PageFor(QSizeF(3000, 3000)), false);
        Worker->ReAlignScroll();
        Wheel(-120, Qt::ShiftModifier);
        EXPECT_EQ(Hori().Value(), 60);
        // Hidden bars are left alone by ScrollBy.
        Worker->SetContentSize(PageFor(QSizeF(500, 500)), false);
        Worker->ReAlignScroll();
        Area->ScrollBy(-50, -50);
        EXPECT_EQ(Area->PosValue(), QPointF(0, 0));
    }

    TEST_F(WorkAreaTest, TheZoomListStepsAndKeepsTheMiddleOfTheView)
    {
        ShowPage(QSizeF(4000, 4000));
        const QStringList expected{"6%",  "12%",  "16%",  "25%",  "33%",  "50%",  "66%",
                                   "80%", "100%", "125%", "150%", "200%", "300%", "400%"};
        EXPECT_EQ(TVantPageWorker::ZoomRangeList(), expected);
        EXPECT_EQ(Worker->ZoomIndex(), 8);
        EXPECT_FLOAT_EQ(TVantPageWorker::ZoomScaleOf(QStringLiteral("125%")), 1.25f);
        EXPECT_EQ(TVantPageWorker::ZoomScaleOf(QStringLiteral("x%")), 0.0f);
        EXPECT_EQ(TVantPageWorker::ZoomTextOf(0.66f), QStringLiteral("66%"));

        Area->SetPosValue(QPointF(1000, 1200));
        QList<float> zooms;
        Worker->OnZoomChange = [&](QObject*, float, float ANew) { zooms << ANew; };
        const QPointF middle(Area->ClientWidth() / 2, Area->ClientHeight() / 2);
        // The page point under the middle of the view is taken before the first zoom; after each
        // step it is mapped back to see whether it stayed there. The tolerance of one pixel allows
        // for the worker's position being rounded.
        const QPointF pagePoint = Worker->mapFromItem(Area->AreaControl(), middle);
        for (int step = 0; step < 5; ++step) {
            Worker->ZoomIn();
            const QPointF now = Area->AreaControl()->mapFromItem(Worker, pagePoint);
            EXPECT_NEAR(now.x(), middle.x(), 1.0) << step;
            EXPECT_NEAR(now.y(), middle.y(), 1.0) << step;
        }
        EXPECT_EQ(Worker->ZoomIndex(), 13);
        // The list ends at index 13, so this call changes nothing and reports nothing: the
        // listener has been told five times, not six.
        Worker->ZoomIn();
        EXPECT_EQ(Worker->ZoomIndex(), 13);
        EXPECT_EQ(zooms.size(), 5);
        EXPECT_FLOAT_EQ(zooms.last(), 4.0f);
        // Thirteen steps lead from the last entry to the first; the other seven must have no
        // effect.
        for (int step = 0; step < 20; ++step)
            Worker->ZoomOut();
        EXPECT_EQ(Worker->ZoomIndex(), 0);
        EXPECT_FLOAT_EQ(Worker->ScaleX(), 0.06f);
        Worker->ZoomNone();
        EXPECT_EQ(Worker->ZoomIndex(), 8);
        EXPECT_FLOAT_EQ(Worker->ScaleX(), 1.0f);

        // With a selection, the selection keeps its place on the screen.
        Select({Com(KIdB)});
        Area->SetPosValue(QPointF(0, 0));
        Worker->SetZoomIndex(11);
        EXPECT_EQ(Worker->ScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(Worker->LeftSnapAlignLine()->StrokeThickness(), 0.5f);
        // At 200 % the page overfills the view, so the visible part of it is the client area
        // divided by 2.
        EXPECT_EQ(Worker->GetActualVisualWorkContentRect().size(),
                  QSizeF(Area->ClientWidth() / 2.0, Area->ClientHeight() / 2.0));
    }

    TEST_F(WorkAreaTest, AutoScrollNeverOnDesktopAndTenUnitsPerTickOnTheWebUpToSixThousand)
    {
        ShowPage(QSizeF(1000, 8000));
        Select({Com(KIdA)});
        // AutoScrollByDrag takes its point in the frame's coordinates, so a point 5 pixels above
        // the view's bottom edge is mapped into the frame first.
        const QPointF nearBottom = Frame()->mapFromItem(Area->AreaControl(), QPointF(300, Area->ClientHeight() - 5));
        EXPECT_FALSE(Worker->AutoScrollByDrag(nearBottom, 0, 10));
        EXPECT_FALSE(Worker->IsAutoScrolling());

        UsePlatform(MtWeb);
        ShowPage(QSizeF(1000, 8000));
        Select({Com(KIdA)});
        const QPointF bottom = Frame()->mapFromItem(Area->AreaControl(), QPointF(300, Area->ClientHeight() - 5));
        ASSERT_TRUE(Worker->AutoScrollByDrag(bottom, 0, 10));
        EXPECT_TRUE(Worker->IsAutoScrolling());
        EXPECT_TRUE(Worker->AutoScrollDirections().Orientation.Contains(SmVert));
        EXPECT_FALSE(Worker->AutoScrollDirections().Orientation.Contains(SmHori));
        EXPECT_TRUE(Worker->AutoScrollDirections().IsForward);
        // The real timer ticks too; the frame keeps moving by whole steps of 10.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Frame()->Y() >= 120; }, 20000));
        const float y = Frame()->Y();
        const double value = Vert().Value();
        Worker->AutoScrollTick();
        EXPECT_EQ(Frame()->Y(), y + 10);
        // The bar advances by the same 10 as the frame, so at 100 % the frame keeps its place in
        // the view.
        EXPECT_EQ(Vert().Value(), value + 10);
        EXPECT_EQ(Frame()->X(), 100);
        // Up to 6000.
        Frame()->SetY(6000 - 30);
        Worker->AutoScrollTick();
        EXPECT_EQ(Frame()->Y(), 6000 - 30);
        Worker->StopAutoScroll();
        EXPECT_FALSE(Worker->IsAutoScrolling());
        EXPECT_TRUE(Worker->AutoScrollDirections().Orientation.IsEmpty());
    }

    TEST_F(WorkAreaTest, HandPanningNeedsBarsAndPansMobilePagesOnlyVertically)
    {
        // A page of 1000 x 700 fits the area without bars, so there is nothing to pan and the
        // request is refused.
        ShowPage(QSizeF(1000, 700));
        Worker->SetIsDragging(true);
        EXPECT_FALSE(Worker->IsDragging());

        UsePlatform(MtMobile);
        ShowPage(QSizeF(3000, 3000));
        Worker->SetPosition(QPointF(0, 0));
        Worker->ReAlignScroll();
        ASSERT_TRUE(Area->HasHoriScroll());
        ASSERT_TRUE(Area->HasVertScroll());
        // Starting away from zero leaves room to pan in both directions.
        Area->SetPosValue(QPointF(500, 500));
        Worker->SetIsDragging(true);
        ASSERT_TRUE(Worker->IsDragging());
        // Components stop taking hits while panning is on, so a press over one of them pans the
        // page instead of selecting it.
        EXPECT_FALSE(Com(KIdA)->HitTest());
        EXPECT_EQ(Area->viewport()->cursor().hotSpot(), QPoint(16, 16));
        EXPECT_EQ(Area->viewport()->cursor().pixmap().size(), QSize(32, 32));

        QWidget* viewport = Area->viewport();
        const auto send = [&](QEvent::Type AType, const QPointF& AAt, Qt::MouseButtons AButtons) {
            QMouseEvent event(AType, AAt, viewport->mapToGlobal(AAt),
                              AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AButtons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, QPointF(400, 400), Qt::LeftButton);
        // The pointer goes 50 left and 70 up. The vertical value grows to 500 + 70 = 570, while
        // the horizontal one stays at 500 on a mobile page. The next move ends 50 below the press,
        // giving 500 - 50 = 450.
        send(QEvent::MouseMove, QPointF(350, 330), Qt::LeftButton);
        EXPECT_EQ(Area->PosValue(), QPointF(500, 570));
        send(QEvent::MouseMove, QPointF(450, 450), Qt::LeftButton);
        EXPECT_EQ(Area->PosValue(), QPointF(500, 450));
        send(QEvent::MouseButtonRelease, QPointF(450, 450), Qt::NoButton);

        Worker->SetIsDragging(false);
        EXPECT_FALSE(Worker->IsDragging());
        EXPECT_TRUE(Com(KIdA)->HitTest());
        EXPECT_EQ(Area->viewport()->cursor().shape(), Qt::ArrowCursor);

        // The bars go while the space bar is held (a zoom out): releasing it still ends
        // the panning, and the page takes presses again.
        Worker->SetIsDragging(true);
        ASSERT_TRUE(Worker->IsDragging());
        // Eight steps from index 8 reach 6 %, where 3000 units take 180 pixels and no bar is
        // needed.
        for (int step = 0; step < 8; ++step)
            Worker->ZoomOut();
        ASSERT_FALSE(Area->HasHoriScroll() || Area->HasVertScroll());
        Worker->SetIsDragging(false);
        EXPECT_FALSE(Worker->IsDragging());
        EXPECT_TRUE(Com(KIdA)->HitTest());
        EXPECT_EQ(Area->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    TEST_F(WorkAreaTest, HandPanningKeepsTheHeldPointUnderThePointerAtEveryZoom)
    {
        ShowPage(QSizeF(3000, 3000));
        // Even at 50 % the page takes 1500 pixels each way, more than the area, so the bars that
        // panning needs are there at both zooms.
        for (const int zoomIndex : {11, 5}) { // 200 %, 50 %
            Worker->SetZoomIndex(zoomIndex);
            Area->SetPosValue(QPointF(500, 500));
            Worker->SetIsDragging(true);
            ASSERT_TRUE(Worker->IsDragging()) << zoomIndex;
            const QPointF grip(400, 400);
            const QPointF held = Worker->mapFromItem(Area->AreaControl(), grip);
            Mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
            // The pointer moves by 50 and 70 pixels, which is 25 and 35 page units at 200 % but
            // 100 and 140 at 50 %. Panning that left out the zoom would lose the held point.
            Mouse(QEvent::MouseMove, QPointF(450, 470), Qt::LeftButton);
            const QPointF now = Area->AreaControl()->mapFromItem(Worker, held);
            EXPECT_NEAR(now.x(), 450, 1.0) << zoomIndex;
            EXPECT_NEAR(now.y(), 470, 1.0) << zoomIndex;
            Mouse(QEvent::MouseButtonRelease, QPointF(450, 470), Qt::NoButton);
            Worker->SetIsDragging(false);
        }
    }

} // namespace
} // namespace vantplex::test
