// Drawing on a doodle in a real page editor: the canvas a double click opens, strokes
// drawn with the pointer through the view, OK as one undo step, the canvas following the
// zoom and the work area, and every way out giving the page its undo recording back.
#include <QGraphicsProxyWidget>
#include <QWidget>
#include <functional>
#include <utility>

#include "PageWorkerFixture.h"
#include "components/kinds/annotations/VantGraffiti.h"
#include "editor/VantSelectFrame.h"
#include "editor/undo/UndoManager.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantKinds.h"

namespace vantplex::test {
namespace {

    // Opens a doodle's canvas by double-clicking the selection frame, draws on it with a simulated
    // pointer and leaves it in various ways. While the canvas is open the undo manager is disabled
    // and the worker remembers the doodle being edited; closing must undo both. OK stores the
    // drawing and turns recording on at once, but the canvas itself goes 100 ms later, so the
    // tests step a fake clock. Canvas points lie 2 less than the stored ones in x and y, which is
    // why the expected texts are shifted from the pointer's positions.
    const QString KDoodleId = QStringLiteral("D0000000-0000-4000-8000-000000000001");
    const QString KOtherId = QStringLiteral("D0000000-0000-4000-8000-000000000002");

    // Builds a page with two doodles: the first, 100 x 100 at (200,150), takes the given points;
    // the second, 120 x 80 at (400,150), has none. An empty string gives the first an empty point
    // list as well.
    QByteArray DoodlePage(const QString& AFirstPoints)
    {
        const QString controls =
            QStringLiteral(
                R"(<control controlID="%1" controlTypeID="Graffiti" isShow="True" caption="D" x="200" y="150" )"
                R"(w="100" h="100" zOrder="0"><controlProperties><pointList>%2</pointList></controlProperties>)"
                R"(</control><control controlID="%3" controlTypeID="Graffiti" isShow="True" caption="E" x="400" )"
                R"(y="150" w="120" h="80" zOrder="1"/>)")
                .arg(KDoodleId, AFirstPoints, KOtherId);
        return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" )"
               R"(defaultW="1024" defaultH="768"><controls>)" +
            controls.toUtf8() + "</controls></vantup>";
    }

    class GraffitiEditTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            // The delayed closing of the canvas runs on this clock, so time moves just when a test
            // calls Advance. It is set before a page is loaded or a canvas opened.
            TVantClock::UseFakeClock(0);
            RegisterVantKinds(Factory);
            SetComFactory(&Factory);
            Worker->SetIsSnapAlign(false);
            Worker->SetIsSnapToGrid(false);
            Worker->OnSelectedItemChange = [](const QList<TVantComponent*>*) {};
            ASSERT_TRUE(Worker->LoadPage(AddPage(DoodlePage(QString())), false, false));
            Worker->SetVisible(true);
            Worker->SetPosition(QPointF(0, 0));
        }
        void TearDown() override
        {
            // The worker's tear-down comes first, with the test's factory and clock still in
            // place. Both are shared beyond this fixture and must be put back, the factory also
            // because it was given as a pointer to a member.
            PageWorkerTest::TearDown();
            SetComFactory(GetVantFactory());
            TVantClock::UseRealClock();
        }
        TVantGraffiti* Doodle(const QString& AId = KDoodleId) const
        {
            // Searches the current page on each call, so it finds the new object after a page load
            // and gives null once the doodle is deleted.
            return qobject_cast<TVantGraffiti*>(Worker->RootGroup()->GetComByID(AId, true));
        }
        // Selects the doodle and double-clicks the selection frame.
        TGraffitiCanvas* Open(TVantGraffiti* ADoodle)
        {
            // The double click acts on what the frame surrounds, so the doodle must be the
            // selected item before it. The result is null if no canvas opened, which the callers
            // assert on.
            TVantGroup* root = Worker->RootGroup();
            root->SelNone();
            root->AddComToSelItems(ADoodle);
            root->SelCurrentItems();
            Worker->SelFrame()->DblClick();
            return ADoodle->GraCanvas();
        }
        // A point of the doodle (its own coordinates) in content coordinates.
        QPointF OnPage(const QPointF& ALocal, TVantGraffiti* ADoodle = nullptr) const
        {
            // Without a doodle given, the point is taken on the first one.
            TVantGraffiti* doodle = ADoodle ? ADoodle : Doodle();
            return Worker->Content()->AbsoluteToLocal(doodle->LocalToAbsolute(ALocal));
        }
        // The scene rectangle of a control.
        static QRectF SceneRect(const TVantControl* AControl)
        {
            return AControl->mapRectToScene(AControl->LocalRect());
        }
        int UndoCount() const
        {
            TUndoPage* page = Worker->UndoManager()->CurrentPage();
            // With no current undo page the count is 0; the tests compare counts before and after
            // a step, not fixed totals.
            return page ? page->Count() : 0;
        }
        bool Recording() const { return Worker->UndoManager()->Enable(); }
        // Whether the page editor is back to no canvas: recording on, no current doodle.
        void ExpectClosed(const char* AWay)
        {
            // Needs the closing delay to have passed unless the way out closes at once, because OK
            // leaves the canvas open for 100 ms.
            EXPECT_TRUE(Recording()) << AWay;
            EXPECT_EQ(Worker->CurrentEditGraffiti(), nullptr) << AWay;
        }

        TVantFactory Factory;
    };

    TEST_F(GraffitiEditTest, ADoubleClickOpensTheCanvasAndOkStoresTheStrokeAsOneStep)
    {
        TVantGraffiti* doodle = Doodle();
        ASSERT_TRUE(doodle);
        TGraffitiCanvas* canvas = Open(doodle);
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(doodle->IsEditStatus());
        EXPECT_FALSE(Recording());
        EXPECT_EQ(Worker->CurrentEditGraffiti(), doodle);
        EXPECT_EQ(canvas->ParentControl(), Worker);
        EXPECT_EQ(Worker->Controls().last(), canvas);

        // Out through the top edge, along outside, back in through it.
        TPagePointer pointer(Worker);
        // The path is cut at the area's top edge. Leaving from (50,50) upwards ends the stroke at
        // (50,0); the stretch at y -20 leaves nothing; coming back at x 80 starts a new stroke at
        // (80,0) and runs to (80,40). With 2 added to each coordinate this gives the four points
        // expected below, where a third number of 1 starts a stroke and 2 continues it.
        pointer.Press(OnPage({50, 50}));
        pointer.Move(OnPage({50, -20}));
        pointer.Move(OnPage({80, -20}));
        pointer.Move(OnPage({80, 40}));
        pointer.Release(OnPage({80, 40}));
        // Counted after the drawing and before OK, so the one added step is the storing itself and
        // not the pointer's moves.
        const int before = UndoCount();
        QList<TPageContentChangedType> changes;
        Worker->OnContentChanged = [&](QObject* ASender, TPageContentChangedType AType) {
            if (ASender == doodle)
                changes << AType;
        };
        // The text, the undo step and the recording are checked right after the click, before the
        // clock moves: storing does not wait for the canvas to go.
        canvas->OkButton()->click();
        EXPECT_EQ(doodle->PointListContent(), QStringLiteral("(52,52,1)|(52,2,2)|(82,2,1)|(82,42,2)"));
        EXPECT_EQ(UndoCount(), before + 1);
        EXPECT_TRUE(Recording());
        // The page is told of the change (it has something to save).
        EXPECT_EQ(changes, QList<TPageContentChangedType>{CcComProperyChanged});
        // The handler refers to local variables of this test and must not outlive them.
        Worker->OnContentChanged = nullptr;

        // The canvas goes 100 ms later.
        TVantClock::Advance(99);
        EXPECT_TRUE(doodle->IsEditStatus());
        TVantClock::Advance(1);
        EXPECT_FALSE(doodle->IsEditStatus());
        ExpectClosed("OK");

        Worker->UndoManager()->Undo();
        // Looked up again by ID, so the check holds even if undo or redo puts another object in
        // the doodle's place.
        EXPECT_EQ(Doodle()->PointListContent(), QString());
        Worker->UndoManager()->Redo();
        EXPECT_EQ(Doodle()->PointListContent(), QStringLiteral("(52,52,1)|(52,2,2)|(82,2,1)|(82,42,2)"));
    }

    TEST_F(GraffitiEditTest, OneClickThenOkStoresOnePointStartingAStroke)
    {
        TGraffitiCanvas* canvas = Open(Doodle());
        ASSERT_TRUE(canvas);
        // Press and release at one spot leave a single point, (30,40) plus 2 each way, with no
        // second point to continue the stroke.
        TPagePointer(Worker).Click(OnPage({30, 40}));
        canvas->OkButton()->click();
        EXPECT_EQ(Doodle()->PointListContent(), QStringLiteral("(32,42,1)"));
    }

    TEST_F(GraffitiEditTest, AnUnchangedOkAndACancelRecordNothing)
    {
        // Replaces the empty page from SetUp with one whose doodle already has a drawing. Neither
        // pass may change it, so the second starts from the same text as the first.
        ASSERT_TRUE(Worker->LoadPage(AddPage(DoodlePage(QStringLiteral("(12.5,40,1)|(13,41,2)"))), false, false));
        for (const bool cancel : {false, true}) {
            TGraffitiCanvas* canvas = Open(Doodle());
            ASSERT_TRUE(canvas);
            // The canvas shows the points 2 up and to the left.
            EXPECT_EQ(GraffitiPointsToText(canvas->PointList()), QStringLiteral("(10.5,38,1)|(11,39,2)"));
            const int before = UndoCount();
            int changes = 0;
            Worker->OnContentChanged = [&](QObject*, TPageContentChangedType) { ++changes; };
            if (cancel) {
                // Something is drawn first, so that cancel has a change to throw away.
                TPagePointer(Worker).Click(OnPage({60, 60}));
                canvas->CancelButton()->click();
            } else {
                canvas->OkButton()->click();
            }
            // Lets the delayed closing finish before the checks and before the next pass opens the
            // canvas again.
            TVantClock::Advance(100);
            EXPECT_EQ(UndoCount(), before) << cancel;
            // Nothing changed: the page has nothing new to save.
            EXPECT_EQ(changes, 0) << cancel;
            Worker->OnContentChanged = nullptr;
            EXPECT_EQ(Doodle()->PointListContent(), QStringLiteral("(12.5,40,1)|(13,41,2)")) << cancel;
            ExpectClosed(cancel ? "cancel" : "unchanged OK");
        }
    }

    TEST_F(GraffitiEditTest, EraseClearsTheDrawing)
    {
        ASSERT_TRUE(Worker->LoadPage(AddPage(DoodlePage(QStringLiteral("(12,40,1)|(13,41,2)"))), false, false));
        TGraffitiCanvas* canvas = Open(Doodle());
        ASSERT_TRUE(canvas);
        canvas->EraseButton()->click();
        // Erasing empties the canvas but leaves it open; the doodle's own drawing is replaced when
        // OK stores the empty list.
        EXPECT_TRUE(canvas->PointList().isEmpty());
        EXPECT_TRUE(canvas->Visible());
        canvas->OkButton()->click();
        EXPECT_EQ(Doodle()->PointListContent(), QString());
        EXPECT_EQ(Doodle()->PointList().size(), 0);
    }

    TEST_F(GraffitiEditTest, TheToolbarEndsUnderTheAreaAndTheAreaFollowsZoomAndResize)
    {
        TGraffitiCanvas* canvas = Open(Doodle());
        ASSERT_TRUE(canvas);
        // Fetches the area and the doodle afresh on each call, so the same checks serve after
        // zooming and resizing.
        const auto expectOverDoodle = [&](const char* AWhen) {
            const QRectF area = SceneRect(canvas->DrawArea());
            const QRectF doodle = SceneRect(Doodle());
            EXPECT_NEAR(area.left(), doodle.left(), 1e-3) << AWhen;
            EXPECT_NEAR(area.top(), doodle.top(), 1e-3) << AWhen;
            EXPECT_NEAR(area.width(), doodle.width(), 1e-3) << AWhen;
            EXPECT_NEAR(area.height(), doodle.height(), 1e-3) << AWhen;
            // The bar keeps its size on screen: 100 x 24, its right edge under the area's,
            // 10 below it.
            // Where the view shows the bar (it ignores the zoom, so its scene rectangle
            // does not say), against the area as the view shows it.
            const QGraphicsProxyWidget* proxy = canvas->ToolbarProxy();
            const QRectF bar = proxy->deviceTransform(Area->viewportTransform()).mapRect(proxy->boundingRect());
            // Brought into the view's coordinates like the bar, since the 10 pixel gap is measured
            // on screen and not in scene units.
            const QRectF shown = Area->viewportTransform().mapRect(area);
            EXPECT_NEAR(bar.width(), 100, 1e-3) << AWhen;
            EXPECT_NEAR(bar.height(), 24, 1e-3) << AWhen;
            EXPECT_NEAR(bar.right(), shown.right(), 1e-3) << AWhen;
            EXPECT_NEAR(bar.top(), shown.bottom() + 10, 1e-3) << AWhen;
        };
        expectOverDoodle("at 100 %");
        // Across the bar's 100 pixels: a margin of 4, three buttons of 24 with gaps of 10 between
        // them, and 4 again at the end.
        EXPECT_EQ(canvas->EraseButton()->geometry(), QRect(4, 0, 24, 24));
        EXPECT_EQ(canvas->CancelButton()->geometry(), QRect(38, 0, 24, 24));
        EXPECT_EQ(canvas->OkButton()->geometry(), QRect(72, 0, 24, 24));
        // The canvas covers the area components may take.
        const QRectF covered = Worker->mapRectFromItem(Worker->Content(), Worker->GetComsAvailablePositionArea());
        EXPECT_EQ(canvas->BoundsRect(), covered);

        // The zoom is picked by its text and not by a fixed index, so the test does not depend on
        // the order of the list.
        Worker->SetZoomIndex(int(TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("200%"))));
        EXPECT_NEAR(SceneRect(canvas->DrawArea()).width(), 200, 1e-3);
        expectOverDoodle("at 200 %");
        Area->resize(700, 500);
        expectOverDoodle("after a resize");
        // At half size the area is 50 wide on screen, narrower than the bar. The right edges still
        // meet, and the bar reaches 50 pixels past the area on the left.
        Worker->SetZoomIndex(int(TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("50%"))));
        expectOverDoodle("at 50 %");
    }

    TEST_F(GraffitiEditTest, TheToolbarStaysOnTheCanvasForADoodleAtThePageFootOrLeftEdge)
    {
        TVantGraffiti* doodle = Doodle();
        ASSERT_TRUE(doodle);
        for (const QString& zoom : {QStringLiteral("100%"), QStringLiteral("200%")}) {
            for (const bool foot : {true, false}) {
                const std::string when = zoom.toStdString() + (foot ? ", at the foot" : ", at the left edge");
                Worker->SetZoomIndex(int(TVantPageWorker::ZoomRangeList().indexOf(zoom)));
                // Read after the zoom is set, so the doodle is placed by the area that holds at
                // that zoom.
                const QRectF available = Worker->GetComsAvailablePositionArea();
                // The doodle's foot on the foot of the area the canvas covers, or a doodle
                // narrower than the bar on its left edge.
                if (foot) {
                    // The doodle is 100 high, so its foot meets the area's foot and no room is
                    // left for a bar below it. The bar then moves up over the drawing and ends 10
                    // above the canvas's foot.
                    doodle->SetBounds(200, float(available.bottom() - 100), 100, 100);
                } else {
                    // Lined up on the right, the bar of 100 would begin 60 pixels left of the
                    // canvas at 100 %, where the doodle is 40 wide, and 20 at 200 %. It is moved
                    // right until its left edge meets the canvas's.
                    doodle->SetBounds(float(available.left()), 150, 40, 100);
                }
                TGraffitiCanvas* canvas = Open(doodle);
                ASSERT_TRUE(canvas) << when;
                const QGraphicsProxyWidget* proxy = canvas->ToolbarProxy();
                const QRectF bar = proxy->deviceTransform(Area->viewportTransform()).mapRect(proxy->boundingRect());
                const QRectF shown = Area->viewportTransform().mapRect(SceneRect(canvas));
                const QRectF area = Area->viewportTransform().mapRect(SceneRect(canvas->DrawArea()));
                EXPECT_NEAR(bar.width(), 100, 1e-3) << when;
                EXPECT_NEAR(bar.height(), 24, 1e-3) << when;
                // Whole on the canvas (which cuts off what lies beyond it).
                EXPECT_TRUE(shown.contains(bar)) << when;
                if (foot) {
                    EXPECT_NEAR(bar.right(), area.right(), 1e-3) << when;
                    EXPECT_NEAR(bar.bottom(), shown.bottom() - 10, 1e-3) << when;
                } else {
                    EXPECT_NEAR(bar.left(), shown.left(), 1e-3) << when;
                    EXPECT_NEAR(bar.top(), area.bottom() + 10, 1e-3) << when;
                }
                // Closed completely before the next pass, which changes the zoom and the doodle's
                // bounds and opens a new canvas.
                canvas->CancelButton()->click();
                TVantClock::Advance(100);
            }
        }
    }

    TEST_F(GraffitiEditTest, EveryWayOutGivesThePageItsRecordingBack)
    {
        // Each entry leaves an open canvas in its own way; those that act on the worker or the
        // doodle ignore the canvas they are passed.
        const struct {
            const char* Way;
            std::function<void(TGraffitiCanvas*)> Leave;
        } ways[] = {
            {"OK", [](TGraffitiCanvas* c) { c->OkButton()->click(); }},
            {"cancel", [](TGraffitiCanvas* c) { c->CancelButton()->click(); }},
            {"a press beside the area",
             [this](TGraffitiCanvas*) {
                 // The point is 50 right of the doodle's edge, at (350,200) on the page, in the
                 // gap before the second doodle at x 400.
                 TPagePointer(Worker).Click(OnPage({150, 50}));
             }},
            {"deleting the doodle", [this](TGraffitiCanvas*) { delete Doodle(); }},
            {"another page",
             [this](TGraffitiCanvas*) { ASSERT_TRUE(Worker->LoadPage(AddPage(DoodlePage(QString())), false, false)); }},
            {"entering preview", [this](TGraffitiCanvas*) { Worker->SetIsPreview(true); }},
        };
        for (const auto& way : ways) {
            // A fresh page for each way, as an earlier one may have deleted the doodle or replaced
            // its page.
            ASSERT_TRUE(Worker->LoadPage(AddPage(DoodlePage(QString())), false, false));
            TGraffitiCanvas* canvas = Open(Doodle());
            ASSERT_TRUE(canvas) << way.Way;
            // Recording must really be off here, or finding it on after leaving would prove
            // nothing.
            ASSERT_FALSE(Recording());
            way.Leave(canvas);
            // Some ways close after the delay and others at once; waiting the full 100 ms covers
            // both.
            TVantClock::Advance(100);
            ExpectClosed(way.Way);
            // Null after the doodle was deleted. After another page was loaded this is the new
            // page's doodle, which must not be in edit state either.
            if (TVantGraffiti* doodle = Doodle()) {
                EXPECT_FALSE(doodle->IsEditStatus()) << way.Way;
            }
            // Ends the preview for the next pass, which has to open a canvas in the editor.
            Worker->SetIsPreview(false);
        }
    }

    TEST_F(GraffitiEditTest, APageLoadedWhileOkStoresTheDrawingClosesTheCanvasAtOnce)
    {
        TGraffitiCanvas* canvas = Open(Doodle());
        ASSERT_TRUE(canvas);
        // A QPointer becomes null when its object is destroyed, so it can tell whether the canvas
        // is gone without touching it.
        const QPointer<TGraffitiCanvas> watched(canvas);
        // Without a new point OK would report no change, and the handler below would not run.
        TPagePointer(Worker).Click(OnPage({30, 40}));
        bool loaded = false;
        Worker->OnContentChanged = [&](QObject*, TPageContentChangedType) {
            // The flag is set before the page is loaded, so a change reported during the load does
            // not start another one.
            if (!std::exchange(loaded, true)) {
                ASSERT_TRUE(Worker->LoadPage(AddPage(DoodlePage(QString())), false, false));
            }
        };
        canvas->OkButton()->click();
        Worker->OnContentChanged = nullptr;
        EXPECT_TRUE(loaded);
        // The clock has not moved since the click, so the canvas went with its page and not by the
        // delay.
        EXPECT_FALSE(watched);
        ExpectClosed("a page loaded");
        // Passes the moment when the canvas would have closed after OK; nothing may come of that
        // on the new page.
        TVantClock::Advance(100);
        ExpectClosed("a page loaded, later");
    }

    TEST_F(GraffitiEditTest, OpeningASecondDoodleClosesTheFirstAndFreeingTheWorkerClosesAll)
    {
        TVantGraffiti* first = Doodle();
        TVantGraffiti* second = Doodle(KOtherId);
        ASSERT_TRUE(Open(first));
        // Opened without closing the first and without moving the clock, so the first canvas has
        // to go at once.
        ASSERT_TRUE(Open(second));
        EXPECT_FALSE(first->IsEditStatus());
        EXPECT_TRUE(second->IsEditStatus());
        EXPECT_EQ(Worker->CurrentEditGraffiti(), second);
        // Closing the first must not leave recording on, since the second canvas is still open.
        EXPECT_FALSE(Recording());
        int canvases = 0;
        for (TVantControl* control : Worker->Controls())
            canvases += qobject_cast<TGraffitiCanvas*>(control) != nullptr;
        EXPECT_EQ(canvases, 1);
        // The worker goes with the canvas open; nothing is left pointing at it.
        delete Worker;
        // The fixture's tear-down still runs after this and must not find a pointer to the deleted
        // worker.
        Worker = nullptr;
        EXPECT_EQ(CurrentPageWorker(), nullptr);
    }

} // namespace
} // namespace vantplex::test
