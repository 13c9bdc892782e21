// The preview controller over a real project and page worker: starting and stopping (the
// worker given back as it was), the page history by links and by the panel's buttons, the
// "missing page" alert, which link changes animate, the zoom and place of the page, the
// remark bubble, the keys, and the comment components outside the page.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "components/InteractionServices.h"
#include "components/VantComponent.h"
#include "components/containers/VantScrollView.h"
#include "controls/ControlEx.h"
#include "controls/PromptWindows.h"
#include "controls/RootUIManger.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/forms/UiHooks.h"
#include "foundation/settings/AppOption.h"
#include "interactions/VantLinksData.h"
#include "player/InteractionPlayer.h"
#include "player/InteractiveManager.h"
#include "project/tree/VantSimpleProjectTree.h"
#include "render/export/ExportPicture.h"
#include "render/preview/PageView.h"
#include "render/preview/VantPreviewController.h"
#include "RenderFixture.h"
#include "support/FakeClockAnimationDriver.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // The fixture keeps a 1200 x 700 host window, a fake clock and at most one controller at a
    // time. A test calls Open for the project, Page for its pages, StartOn to enter the preview,
    // then Follow or DoSkip to move about. Nothing timed goes forward until the test calls
    // TVantClock::Advance, so the middle of a transition can be looked at exactly.
    class PreviewControllerTest : public RenderTest {
    protected:
        // The options are shared by the whole process, so each one the preview tests depend on is
        // set here; a test that wants another value, such as PzFit, has to set it before StartOn.
        void SetUp() override
        {
            RenderTest::SetUp();
            Clock = std::make_unique<TFakeClockAnimationDriver>(0);
            InstallInteractionPlayer();
            GetInteractiveManager()->Reset();
            TAppOption& options = GetAppOption();
            options.SetPreviewZoomMode(PzNoScale);
            options.SetIsPreviewDisplayLinkArea(false);
            options.SetIsPreviewDisplayRemark(true);
            options.SetIsPreviewDisplayCommentComs(true);
            options.Write(QStringLiteral("PreviewControllerPanelVisible"), true, QStringLiteral("app"));
            // Title and text are joined with a bar, so comparing one string checks both, as in
            // "提示|目标页面不存在…".
            SetMessageBoxProc(
                [this](const QString& AText, const QString& ATitle) { Messages << ATitle + "|" + AText; });
            // The size comes before Open, which gives the scroll area Host.rect(); the placement
            // numbers in the tests (1200, 700) rest on it.
            Host.resize(1200, 700);
            SetApplicationMainForm(&Host);
        }
        // The order matters: the controller works on the worker and project that
        // RenderTest::TearDown takes down, so it goes first. The fake clock goes last, so the
        // project is still taken down under it.
        void TearDown() override
        {
            // A test that never made a controller leaves the pointer null, and deleting null does
            // nothing. The controller is a child of Host, which outlives this method, so without
            // this line it would outlast its project.
            delete Controller.data();
            // The installed procedure captures this fixture and would be left pointing at a
            // destroyed object.
            SetMessageBoxProc({});
            SetApplicationMainForm(nullptr);
            GetInteractiveManager()->Reset();
            SetInteractionStartProc({});
            RenderTest::TearDown();
            Clock.reset();
        }

        // A project of the platform whose scroll area fills the host.
        void Open(TVantPlatform APlatform)
        {
            OpenProject(APlatform);
            Area->setParent(&Host);
            Area->setGeometry(Host.rect());
            // Outside the preview a page change loads the page into the worker, as an editor
            // would. During the preview the handler stands aside, because the controller loads the
            // pages itself.
            Manager->Event.OnPageChanged = [this](TVantPage* APage, TPageChangeMode) {
                if (!Worker->IsPreview())
                    Worker->LoadPage(APage, false, true);
            };
            Host.show();
            // A widget gets the keyboard focus only in the active window, and the key test depends
            // on that focus.
            QApplication::setActiveWindow(&Host);
        }
        // Adds a page to the open project without loading it; StartOn or a link does that. Titles
        // should differ within a test, since the history is compared by title.
        TVantPage* Page(const QByteArray& AControls, TVantPlatform APlatform = MtMobile, QSize ASize = QSize(360, 640),
                        const QString& ATitle = QStringLiteral("页面"))
        {
            return AddPage(RenderPageXml(APlatform, ASize, AControls), ATitle);
        }
        // Two desktop pages with a comment outside the page: A with a clip area of the kind
        // given, B without one.
        std::pair<TVantPage*, TVantPage*> ClipAreaPages(const char* AKind)
        {
            // The project is opened here, so a test using this helper must not call Open as well.
            Open(MtDesktop);
            const QByteArray clipArea = ControlXml(
                "clip", AKind, QRectF(0, 0, 800, 600), 0,
                R"(<controlProperties><basic alias="__________________________ClidArea_______________________0000000000000000000000"/></controlProperties>)");
            // The note starts at x = 900 on pages 800 wide, so it lies wholly outside the page and
            // is one of the comments the controller lifts onto its own layer.
            const QByteArray note =
                ControlXml("note", "Button", QRectF(900, 10, 80, 30), 1,
                           R"(<controlProperties><basic isCommentCom="True"/></controlProperties>)");
            // The members of a braced list are evaluated from left to right, so A is added to the
            // project before B.
            return {Page(clipArea + note, MtDesktop, QSize(800, 600), QStringLiteral("A")),
                    Page(note, MtDesktop, QSize(800, 600), QStringLiteral("B"))};
        }
        // Puts the worker on the page first, then hands worker and project to a new controller and
        // starts it. An ASSERT in a helper leaves just the helper: if the page does not load, the
        // test runs on with a null Controller.
        void StartOn(TVantPage* APage)
        {
            // The project's default page size, as a new project of the program has it.
            Worker->SetProjectDefaultPageSize(APage->GetPageDocument()->GetPageSize());
            ASSERT_TRUE(Worker->LoadPage(APage, false, true));
            // Shown, as the work area shows it.
            Worker->SetVisible(true);
            // Host owns the controller. The QPointer turns null by itself when the controller is
            // deleted, which TearDown counts on.
            Controller = new TVantPreviewController(&Host);
            Controller->SetPageWorker(Worker);
            Controller->SetProjectManager(Manager.get());
            // Links triggered by components on the page reach the controller by this route; tests
            // that call SkipPage go past it.
            Worker->OnTriggerLinkEvent = [this](TVantComponent* ASender, TVantLink* ALink) {
                FollowPreviewLink(*Controller, ASender, ALink);
            };
            Controller->Start();
            Controller->ReadyContinue();
        }
        // Builds a link that belongs to no component. A null target gets the ID "gone", which no
        // page is given here. The caller owns the link and should keep it until the change it
        // starts is over.
        std::unique_ptr<TVantLink> Link(TVantPage* ATarget, TVantLinkAnimateType AType = AmNone, int ADuration = 300)
        {
            auto link = std::make_unique<TVantLink>();
            link->SetTargetPageID(ATarget ? ATarget->GetID() : QStringLiteral("gone"));
            link->Animate = AType;
            link->AnimateDuration = ADuration;
            return link;
        }
        // Follows a link to its end: the 1000 ms exceed the 300 ms a link lasts by default, so no
        // transition is still running on return. The link stays alive through the advance.
        void Follow(TVantPage* ATarget, TVantLinkAnimateType AType = AmNone)
        {
            const auto link = Link(ATarget, AType);
            Controller->SkipPage(link.get());
            TVantClock::Advance(1000);
        }
        QStringList Titles(const QList<TVantPage*>& APages) const
        {
            QStringList titles;
            for (TVantPage* page : APages)
                titles << page->GetTitle();
            return titles;
        }
        // Collects each toast still alive anywhere below Host. Comparing the result with a list of
        // one therefore also shows that no other toast is there.
        QStringList ToastTexts() const
        {
            QStringList texts;
            for (TToast* toast : Host.findChildren<TToast*>())
                texts << toast->Label()->text();
            return texts;
        }

        std::unique_ptr<TFakeClockAnimationDriver> Clock;
        QWidget Host;
        QPointer<TVantPreviewController> Controller;
        // Alerts in the order they came, each as "title|text".
        QStringList Messages;
    };

    // Walks A, B, A, B by links and then steps through the history. The back list holds the pages
    // left, oldest first, without the page on show.
    TEST_F(PreviewControllerTest, LinksBackAndForwardKeepTheHistory)
    {
        Open(MtDesktop);
        TVantPage* a = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("A"));
        TVantPage* b = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("B"));
        StartOn(a);
        Follow(b);
        Follow(a);
        Follow(b);
        EXPECT_EQ(Titles(Controller->BackPageList()), (QStringList{"A", "B", "A"}));

        // From B with A, B, A behind it, a step back takes the last A off the back list and puts B
        // on the forward list.
        Controller->DoSkip(PsBack);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->CurrentPage(), a);
        EXPECT_EQ(Titles(Controller->BackPageList()), (QStringList{"A", "B"}));
        EXPECT_EQ(Titles(Controller->NextPageList()), (QStringList{"B"}));
        Controller->DoSkip(PsBack);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->CurrentPage(), b);
        // Two steps back have left B and then A. Forward returns to A, the page left last, and not
        // to B, which was left first.
        Controller->DoSkip(PsForward);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->CurrentPage(), a);

        // A link empties the forward list; a link to the page shown reloads it alone.
        Follow(b);
        EXPECT_TRUE(Controller->NextPageList().isEmpty());
        // Taken before the link to the page already shown, as the state that link has to leave
        // untouched.
        const QStringList back = Titles(Controller->BackPageList());
        Follow(b);
        EXPECT_EQ(Worker->CurrentPage(), b);
        EXPECT_EQ(Titles(Controller->BackPageList()), back);
        // The link to B emptied the forward list, so this step has nowhere to go and the toast is
        // its whole answer.
        Controller->DoSkip(PsForward);
        EXPECT_EQ(ToastTexts(), QStringList{QStringLiteral("没有下一步了")});
    }

    // The page the preview starts on is not entered in the back list, so the very first step back
    // already finds it empty.
    TEST_F(PreviewControllerTest, AnEmptyBackListToastsAndStays)
    {
        Open(MtDesktop);
        TVantPage* a = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("A"));
        StartOn(a);
        Controller->DoSkip(PsBack);
        EXPECT_EQ(ToastTexts(), QStringList{QStringLiteral("没有上一步了")});
        EXPECT_EQ(Worker->CurrentPage(), a);
    }

    TEST_F(PreviewControllerTest, HomeAndReplayLeaveTheListsAlone)
    {
        Open(MtDesktop);
        // OpenProject brings a page of its own, and as the first in the project it is the one
        // PsHome shows; A and B come after it.
        TVantPage* home = Manager->Finder.GetFirstPage();
        ASSERT_TRUE(home);
        TVantPage* a = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("A"));
        TVantPage* b = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("B"));
        StartOn(a);
        Follow(b);
        // Going home from B does not enter B in the back list, which stays at A alone, unlike a
        // link.
        Controller->DoSkip(PsHome);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->CurrentPage(), home);
        EXPECT_EQ(Titles(Controller->BackPageList()), (QStringList{"A"}));
        // With Home on show, replay brings back B, the page the link had led to, rather than
        // loading Home again.
        Controller->DoSkip(PsReplay);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->CurrentPage(), b);
        EXPECT_EQ(Titles(Controller->BackPageList()), (QStringList{"A"}));
    }

    TEST_F(PreviewControllerTest, ALinkTriggeredOnThePageIsFollowedAndAMissingPageAlerts)
    {
        Open(MtDesktop);
        // B is made before A because A's XML has to contain B's ID, which exists only once the
        // page has been added.
        TVantPage* b = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("B"));
        TVantPage* a = Page(ControlXml("go", "Button", QRectF(10, 10, 80, 30), 0,
                                       QStringLiteral(R"(<controlProperties><links><link targetPageID="%1"/>)"
                                                      R"(<link targetPageID="nowhere"/></links></controlProperties>)")
                                           .arg(b->GetID())
                                           .toUtf8()),
                            MtDesktop, QSize(800, 600), QStringLiteral("A"));
        StartOn(a);
        TVantComponent* go = Com("go");
        // Checked before use: the handler is called by hand below, and an empty one could not be
        // called.
        ASSERT_TRUE(go && go->OnTriggerLinkEvent);
        // Item 1 is the link to "nowhere". It is tried before the good link so that the worker
        // staying on A can be seen.
        go->OnTriggerLinkEvent(go, go->Links().Items()[1]);
        EXPECT_EQ(Messages, QStringList{QStringLiteral("提示|目标页面不存在，请检查是否已被删除。")});
        EXPECT_EQ(Worker->CurrentPage(), a);
        go->OnTriggerLinkEvent(go, go->Links().Items()[0]);
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->CurrentPage(), b);

        // The cast picks the overload that takes a page; a bare nullptr would fit the link
        // overload as well. A null page gives a second alert, like a link whose target is gone.
        Controller->SkipPage(static_cast<TVantPage*>(nullptr));
        EXPECT_EQ(Messages.size(), 2);
    }

    // A phone page changing to another portrait page is the one case of the four that animates,
    // though every case follows the same AmPushLeft link.
    TEST_F(PreviewControllerTest, OnlyPhonePortraitToPortraitChangesAnimate)
    {
        struct TCase {
            TVantPlatform Platform;
            QSize Target;
            bool Animated;
        } cases[] = {
            {MtMobile, QSize(360, 640), true},
            {MtMobile, QSize(640, 360), false},
            {MtDesktop, QSize(800, 600), false},
            {MtWeb, QSize(800, 600), false},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(int(c.Platform));
            // Each case needs a project of its own platform. The framework has already called
            // SetUp once and will call TearDown once more, so this order keeps the calls in pairs.
            TearDown();
            SetUp();
            Open(c.Platform);
            const QSize size = c.Platform == MtMobile ? QSize(360, 640) : QSize(800, 600);
            TVantPage* a = Page(ButtonXml("a", QRectF(10, 10, 80, 30), 0), c.Platform, size, QStringLiteral("A"));
            TVantPage* b = Page(ButtonXml("b", QRectF(10, 10, 80, 30), 0), c.Platform, c.Target, QStringLiteral("B"));
            // The condition holds for 640 x 360 and also for the two 800 x 600 targets, so three
            // of the four cases get a landscape target.
            if (c.Target.width() > c.Target.height())
                b->GetPageDocument()->SetScreenOrientation(MoLandscape);
            StartOn(a);
            const auto link = Link(b, AmPushLeft, 300);
            Controller->SkipPage(link.get());
            TPageView* view = Controller->PageView();
            // The clock has not moved since SkipPage, so the view has to be up at once. Where
            // nothing animates it may not exist at all, hence the test for null.
            EXPECT_EQ(view && view->isVisible(), c.Animated);
            if (c.Animated) {
                EXPECT_FALSE(view->CurrentImg()->Bitmap().isNull());
                EXPECT_FALSE(view->NextImg()->Bitmap().isNull());
                // 150 ms is half of the 300 ms transition; the 200 ms after it make 350 and carry
                // the clock past the end.
                TVantClock::Advance(150);
                EXPECT_TRUE(view->isVisible());
                TVantClock::Advance(200);
                EXPECT_FALSE(view->isVisible());
                // A finished transition drops its page pictures as well as hiding the view.
                EXPECT_TRUE(view->CurrentImg()->Bitmap().isNull());
            }
            // The worker ends on B whether or not the change was animated.
            EXPECT_EQ(Worker->CurrentPage(), b);
        }
    }

    // Sets the controller up by hand instead of through StartOn, because the worker's state has to
    // be noted after loading and before Start.
    TEST_F(PreviewControllerTest, StopDuringATransitionClearsItAndGivesTheWorkerBack)
    {
        Open(MtMobile);
        TVantPage* a = Page(ButtonXml("a", QRectF(10, 10, 80, 30), 0), MtMobile, QSize(360, 640), QStringLiteral("A"));
        TVantPage* b = Page(ButtonXml("b", QRectF(10, 10, 80, 30), 0), MtMobile, QSize(360, 640), QStringLiteral("B"));
        ASSERT_TRUE(Worker->LoadPage(a, false, true));
        Worker->SetZoomIndex(5);
        // Read back instead of assuming 5, so the comparison after Stop is with what the worker
        // really held.
        const int zoom = Worker->ZoomIndex();
        const TShellOS os = Worker->ShellOS();
        const bool modified = a->GetIsModified();
        const bool bars = Area->IsShowScrollBars();
        int ends = 0;
        // Other parts may have hooks of their own, so the count beforehand is the measure, not
        // zero.
        const int moveHooks = GetRootUIManger()->HookCount(TRootUIManger::EkMouseMove);
        Controller = new TVantPreviewController(&Host);
        Controller->OnEndPreviewAfter = [&ends](TVantPreviewController*) { ++ends; };
        Controller->SetPageWorker(Worker);
        Controller->SetProjectManager(Manager.get());
        Controller->Start();
        Controller->ReadyContinue();
        EXPECT_TRUE(Worker->IsPreview());
        EXPECT_FALSE(Area->IsShowScrollBars());
        EXPECT_TRUE(GetRootUIManger()->StopMainMouseWheel);
        EXPECT_EQ(Controller->BackgroundColor(), 0u);

        const auto link = Link(b, AmPushLeft, 300);
        Controller->SkipPage(link.get());
        // 100 of the 300 ms have passed, so Stop comes while both page pictures are still on show.
        TVantClock::Advance(100);
        ASSERT_TRUE(Controller->PageView() && Controller->PageView()->isVisible());
        Controller->Stop();
        // Runs well past the 200 ms the transition had left: whatever was still waiting must
        // neither show the view again nor report the end a second time.
        TVantClock::Advance(1000);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(Controller->PageView()->isVisible());
        EXPECT_TRUE(Controller->PageView()->CurrentImg()->Bitmap().isNull());
        EXPECT_FALSE(Worker->IsPreview());
        // The worker is back on A, where it stood before Start, although the link was leading to
        // B.
        EXPECT_EQ(Worker->CurrentPage(), a);
        EXPECT_EQ(Worker->ZoomIndex(), zoom);
        EXPECT_EQ(Worker->ShellOS(), os);
        EXPECT_EQ(a->GetIsModified(), modified);
        EXPECT_EQ(Area->IsShowScrollBars(), bars);
        EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);
        EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseMove), moveHooks);
    }

    // The placement is worked out by a free function of plain numbers, so it needs no fixture,
    // worker or window.
    TEST(PreviewPlacementTest, FitAndNoScaleFollowTheController)
    {
        // 1200 x 700 with the panel shown (its right edge at 260), a 360 x 640 worker.
        const TPreviewPlacement fit =
            ComputePreviewPlacement(MtMobile, PzFit, QSizeF(1200, 700), 260, QSizeF(360, 640), 640, 1);
        // 700 less a margin of 40 leaves 660; 660 / 640 = 1.03125, cut to two decimals, is 1.03.
        EXPECT_FLOAT_EQ(fit.Scale, 1.03f);
        // Right of the panel 1200 - 260 = 940 pixels are left. The page takes 1.03 x 360 = 370.8,
        // half of the rest is 284.6, and 260 + 284.6 = 544.6 is cut to 544.
        EXPECT_EQ(fit.X, 544);
        const TPreviewPlacement plain =
            ComputePreviewPlacement(MtMobile, PzNoScale, QSizeF(1200, 700), 260, QSizeF(360, 640), 640, 0.5f);
        // Without scaling the result is 1 even though the current zoom was given as 0.5. The place
        // then follows: (700 - 640) / 2 = 30 down, and 260 + (940 - 360) / 2 = 550 across.
        EXPECT_FLOAT_EQ(plain.Scale, 1);
        EXPECT_EQ(plain.Y, 30);
        EXPECT_EQ(plain.X, 550);
        // Nothing to fit, or no room: the zoom stays.
        EXPECT_EQ(ComputePreviewPlacement(MtMobile, PzFit, QSizeF(1200, 700), 0, QSizeF(360, 640), 0, 1).Scale, 0);
        // The height of 40 is used up by the margin. A scale of 0 in the result tells the caller
        // to leave the zoom alone; it is not a zoom to apply.
        EXPECT_EQ(ComputePreviewPlacement(MtMobile, PzFit, QSizeF(1200, 40), 0, QSizeF(360, 640), 640, 1).Scale, 0);
        // Web pages keep their height place, blank pages both.
        const TPreviewPlacement web =
            ComputePreviewPlacement(MtWeb, PzNoScale, QSizeF(1200, 700), 0, QSizeF(800, 900), 0, 1);
        EXPECT_TRUE(web.HasX);
        EXPECT_FALSE(web.HasY);
        const TPreviewPlacement blank =
            ComputePreviewPlacement(MtBlank, PzNoScale, QSizeF(1200, 700), 0, QSizeF(800, 900), 0, 1);
        EXPECT_FALSE(blank.HasX || blank.HasY);
    }

    // Checks the same sums as the placement test, but on the worker itself after a real start.
    TEST_F(PreviewControllerTest, TheFitZoomsAndPlacesTheWorkerBesideThePanel)
    {
        GetAppOption().SetPreviewZoomMode(PzFit);
        Open(MtMobile);
        TVantPage* a = Page({}, MtMobile, QSize(360, 640), QStringLiteral("A"));
        StartOn(a);
        // The zoom is cut, not rounded, to two decimals; rounding up could make the page taller
        // than the room. Worker->Height() is the height before zooming, which is why it is
        // multiplied by the zoom again further down.
        const float expected = std::trunc(float(Controller->height() - 40) / float(Worker->Height()) * 100) / 100;
        EXPECT_FLOAT_EQ(float(Worker->ScaleX()), expected);
        // Beside the panel, in the middle of what is left, and in the middle of the height.
        const QRectF content = Controller->ContentRect();
        EXPECT_GT(content.left(), Controller->OffsetLeft());
        const float x = float(Worker->pos().x());
        const float y = float(Worker->pos().y());
        // The place is cut to whole pixels, so it may lie up to one pixel before the exact middle.
        EXPECT_NEAR(x, 260 + (1200 - 260 - expected * Worker->Width()) / 2, 1);
        EXPECT_NEAR(y, (700 - expected * Worker->Height()) / 2, 1);
    }

    TEST_F(PreviewControllerTest, AGroupsRemarkShowsOverItsChildWithoutOne)
    {
        Open(MtDesktop);
        // 720 characters, far more than the bubble can show, to drive it to its greatest height.
        const QString longText = QString(60, QChar(0x5B57)).repeated(12);
        TVantPage* a = Page(GroupXml("g", QRectF(0, 0, 300, 300), 0, ButtonXml("child", QRectF(20, 20, 100, 40), 0)) +
                                ButtonXml("long", QRectF(400, 20, 100, 40), 1),
                            MtDesktop, QSize(800, 600), QStringLiteral("A"));
        StartOn(a);
        TVantComponent* group = Com("g");
        ASSERT_TRUE(group);
        // The blanks around the text are there to be trimmed: the bubble is expected to show it
        // without them.
        group->SetRemarkText(QStringLiteral("  分组的备注  "));
        ASSERT_TRUE(Com("long"));
        Com("long")->SetRemarkText(longText);
        // SetUp chose PzNoScale, so page units equal screen pixels and page positions can simply
        // be added to this corner.
        const QPointF origin = Controller->ContentRect().topLeft();

        // (40, 30) lies in the child, which covers 20 to 120 by 20 to 60. The child has no remark,
        // so the search goes on to the group around it.
        Controller->UpdateRemarkAt(origin + QPointF(40, 30));
        ASSERT_TRUE(Controller->RemarkLayer()->isVisible());
        EXPECT_EQ(Controller->RemarkLayer()->Text(), QStringLiteral("分组的备注"));

        // Nothing under the pointer, or outside the content: no bubble.
        Controller->UpdateRemarkAt(origin + QPointF(600, 500));
        EXPECT_FALSE(Controller->RemarkLayer()->isVisible());

        Controller->UpdateRemarkAt(origin + QPointF(420, 30));
        ASSERT_TRUE(Controller->RemarkLayer()->isVisible());
        // The height stops at 400, however long the remark is.
        EXPECT_EQ(Controller->RemarkLayer()->height(), 400);
        QImage shot(Controller->RemarkLayer()->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        Controller->RemarkLayer()->render(&shot);
        // The fill at 0.8 over white, away from the text.
        const QColor probe = shot.pixelColor(shot.width() - 5, shot.height() / 2);
        // Over white, each channel is 0.8 of the fill plus 0.2 x 255 = 51. Red 251 thus stands for
        // a fill of about 250, green 216 for about 206 and blue 113 for about 78.
        EXPECT_NEAR(probe.red(), 251, 3);
        EXPECT_NEAR(probe.green(), 216, 3);
        EXPECT_NEAR(probe.blue(), 113, 3);

        // At whole pixels, cut; turned back left and up where it would leave the controller.
        TRemarkLayer* bubble = Controller->RemarkLayer();
        bubble->ShowText(QStringLiteral("备注"), QPointF(100.7, 50.6));
        EXPECT_EQ(bubble->pos(), QPoint(100, 50));
        // The bubble would cross the right and lower edges of the 1200 x 700 controller, so its
        // lower right corner is put at the point instead. The subtraction comes first and the cut
        // to whole pixels after it.
        bubble->ShowText(QStringLiteral("备注"), QPointF(1190.7, 690.6));
        EXPECT_EQ(bubble->pos(), QPoint(int(1190.7 - bubble->width()), int(690.6 - bubble->height())));

        // Switched off in the panel: no bubble.
        Controller->LeftPanel()->Chk_ShowRemark->SetIsChecked(false);
        // The same point brought up the group's remark at the start, so the switch alone makes the
        // difference.
        Controller->UpdateRemarkAt(origin + QPointF(40, 30));
        EXPECT_FALSE(Controller->RemarkLayer()->isVisible());
    }

    TEST_F(PreviewControllerTest, KeysActAsTheButtonsOnlyWhileTheControllerHasTheFocus)
    {
        Open(MtDesktop);
        TVantPage* home = Manager->Finder.GetFirstPage();
        TVantPage* a = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("A"));
        TVantPage* b = Page({}, MtDesktop, QSize(800, 600), QStringLiteral("B"));
        StartOn(a);
        Follow(b);
        QList<int> codes;
        // The panel's own handler is kept and called from the recorder; without it the codes would
        // be noted but no page would change.
        const auto old = Controller->LeftPanel()->OnSkipPage;
        Controller->LeftPanel()->OnSkipPage = [&codes, old](QObject* ASender, int ACode) {
            codes << ACode;
            old(ASender, ACode);
        };
        QApplication::setActiveWindow(&Host);
        Controller->setFocus();
        ASSERT_TRUE(Controller->hasFocus());
        // From B the keys lead back to A, forward to B, replay B and then go home, so the last
        // page checked is Home.
        for (int key : {int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Return), int(Qt::Key_Home)}) {
            int k = key;
            QChar c;
            GetRootUIManger()->RegKeyDown(k, c, Qt::NoModifier);
            // The key is passed by reference, and setting it to 0 marks it as used up.
            EXPECT_EQ(k, 0);
            TVantClock::Advance(100);
        }
        EXPECT_EQ(codes, (QList<int>{PsBack, PsForward, PsReplay, PsHome}));
        EXPECT_EQ(Worker->CurrentPage(), home);

        // With the focus in the scroll area the same key must pass through unchanged and add no
        // fifth code.
        Area->setFocus();
        int k = Qt::Key_Left;
        QChar c;
        GetRootUIManger()->RegKeyDown(k, c, Qt::NoModifier);
        EXPECT_EQ(k, int(Qt::Key_Left));
        EXPECT_EQ(codes.size(), 4);
    }

    TEST_F(PreviewControllerTest, LiftedCommentsFollowThePageWhenItScrollsAndTheOldHandlerStillRuns)
    {
        Open(MtWeb);
        int oldCalls = 0;
        // Installed before StartOn, so that the controller finds a handler in place when it starts
        // and has to keep it running beside its own.
        Worker->OnScrollChange = [&oldCalls](QObject*) { ++oldCalls; };
        // The page is 3000 high in a 700 high host, so it can scroll; the note at x = 1100 lies
        // beyond the page's width of 1024.
        TVantPage* a = Page(ControlXml("note", "Button", QRectF(1100, 10, 80, 30), 0,
                                       R"(<controlProperties><basic isCommentCom="True"/></controlProperties>)"),
                            MtWeb, QSize(1024, 3000), QStringLiteral("A"));
        StartOn(a);
        ASSERT_EQ(Controller->CommontLayer()->ComList().size(), 1);
        ASSERT_TRUE(Area->HasVertScroll());
        const QPointF before = Worker->Content()->scenePos();
        Area->ScrollTo(0, 400);
        // Makes sure the content really moved; otherwise the next check would hold even for a
        // layer that follows nothing.
        ASSERT_NE(Worker->Content()->scenePos(), before);
        EXPECT_EQ(Controller->CommontLayer()->pos(), Worker->Content()->scenePos());
        EXPECT_GE(oldCalls, 1);

        // Afterwards the handler is the editor's own again.
        Controller->Stop();
        TVantClock::Advance(100);
        // Set back to zero after Stop, so that just the scrolling that follows is counted.
        oldCalls = 0;
        Area->ScrollTo(0, 100);
        EXPECT_GE(oldCalls, 1);
    }

    TEST_F(PreviewControllerTest, LiftedCommentsScrollWithTheClipAreaUntilThePageChanges)
    {
        const auto [a, b] = ClipAreaPages("Button");
        StartOn(a);
        ASSERT_TRUE(Controller->ClipAreaCom());
        EXPECT_EQ(Controller->ClipAreaCom(), Com("clip"));
        const QPointF at = Worker->Content()->scenePos();
        ASSERT_EQ(Controller->CommontLayer()->pos(), at);

        // Reports the scrolling straight to the controller, since the clip area is a plain Button
        // here; the next test goes through a scroll view's own event.
        Controller->ClipAreaScrolled(0, 120);
        EXPECT_EQ(Worker->ClipAreaScrollValue(), QPointF(0, 120));
        // Scrolling down by 120 moves the comment layer up by 120, while the page's content itself
        // stays where it was.
        EXPECT_EQ(Controller->CommontLayer()->pos(), at - QPointF(0, 120));
        // Laid out again for another reason, it keeps the offset.
        Controller->ApplyPanelSettings();
        EXPECT_EQ(Controller->CommontLayer()->pos(), at - QPointF(0, 120));

        // The next page starts unscrolled, without a clip area to follow.
        Follow(b);
        // An offset carried over from A would put B's comments 120 pixels too high.
        EXPECT_EQ(Worker->ClipAreaScrollValue(), QPointF());
        EXPECT_FALSE(Controller->ClipAreaCom());
        EXPECT_EQ(Controller->CommontLayer()->pos(), Worker->Content()->scenePos());

        // Reported on a page without a clip area and just before the end: Stop still has to leave
        // the worker with no offset.
        Controller->ClipAreaScrolled(0, 50);
        Controller->Stop();
        TVantClock::Advance(100);
        EXPECT_EQ(Worker->ClipAreaScrollValue(), QPointF());
        EXPECT_FALSE(Controller->ClipAreaCom());
    }

    TEST_F(PreviewControllerTest, AScrollViewAsClipAreaReportsItsScrollingToTheController)
    {
        const auto [a, b] = ClipAreaPages("ScrollView");
        StartOn(a);
        // The cast gives null if the clip area found is not the scroll view, and the next line
        // ends the test then.
        auto* view = qobject_cast<TVantScrollView*>(Controller->ClipAreaCom());
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->OnScrollChange);
        const QPointF at = Worker->Content()->scenePos();
        // Calls the event as the view does when it scrolls, so the path from the view to the
        // controller is checked too.
        view->OnScrollChange(view, 0, 120);
        EXPECT_EQ(Worker->ClipAreaScrollValue(), QPointF(0, 120));
        EXPECT_EQ(Controller->CommontLayer()->pos(), at - QPointF(0, 120));

        // Leaving the page lets go of the view.
        QPointer<TVantScrollView> kept(view);
        Follow(b);
        // The view may or may not outlive the change of page. If it does, it must no longer hold a
        // handler that leads to the controller; if not, the QPointer is null.
        if (kept) {
            EXPECT_FALSE(kept->OnScrollChange);
        }
        EXPECT_FALSE(Controller->ClipAreaCom());
    }

    // A comment beyond the page's edge is given to the controller's layer as its parent for the
    // length of the preview, then handed back on Stop.
    TEST_F(PreviewControllerTest, CommentsOutsideThePageRideOnTheLayerAndComeBack)
    {
        Open(MtDesktop);
        TVantPage* a = Page(ButtonXml("inside", QRectF(10, 10, 80, 30), 0) +
                                ControlXml("note", "Button", QRectF(900, 10, 80, 30), 1,
                                           R"(<controlProperties><basic isCommentCom="True"/></controlProperties>)"),
                            MtDesktop, QSize(800, 600), QStringLiteral("A"));
        StartOn(a);
        TVantComponent* note = Com("note");
        ASSERT_TRUE(note);
        ASSERT_TRUE(note->IsCommentCom());
        EXPECT_EQ(note->ParentControl(), Controller->CommontLayer());
        // Just the note is lifted: "inside" is neither a comment nor outside the page.
        EXPECT_EQ(Controller->CommontLayer()->ComList().size(), 1);
        EXPECT_EQ(Controller->CommontLayer()->pos(), Worker->Content()->scenePos());
        // On the layer the comment takes the mouse just when it can be set as a source, and lets
        // it through otherwise.
        EXPECT_EQ(note->HitTest(), note->IsSupportSetAsSource());

        Controller->Stop();
        TVantClock::Advance(100);
        // The note is looked up afresh, because the pointer from the preview need not be valid
        // once Stop has given the page back.
        TVantComponent* after = Com("note");
        ASSERT_TRUE(after);
        EXPECT_NE(after->ParentControl(), Controller->CommontLayer());
        EXPECT_TRUE(Controller->CommontLayer()->ComList().isEmpty());
    }

} // namespace
} // namespace vantplex::test

namespace vantplex::test {
namespace {

    // The gallery sheet of the preview's frames: the side panel with a phone project's page
    // tree, the toolbar's buttons and a remark bubble, over the preview's background.
    TEST_F(PreviewControllerTest, GallerySheetOfThePreviewFrames)
    {
        GetAppOption().SetPreviewBackgroundColor(0xFFC4C4C4u);
        // The whole phone fitted into the height, as a person usually sees it.
        GetAppOption().SetPreviewZoomMode(PzFit);
        Open(MtMobile);
        TVantPage* a =
            Page(ButtonXml("a", QRectF(40, 60, 120, 40), 0), MtMobile, QSize(360, 640), QStringLiteral("登录页"));
        Page({}, MtMobile, QSize(360, 640), QStringLiteral("首页"));
        StartOn(a);
        Com("a")->SetRemarkText(QStringLiteral("点击后进入首页，未登录时先显示登录框。"));
        // The device's picture is loaded once the frame's changes have settled.
        TVantClock::Advance(1);
        // Without the device's picture the sheet would show the page without its frame, so the
        // test ends here rather than compare such a sheet.
        ASSERT_FALSE(Worker->ShellFrame()->DevicePicture().isNull());
        Controller->UpdateRemarkAt(Controller->ContentRect().topLeft() + QPointF(60, 60));
        ASSERT_TRUE(Controller->RemarkLayer()->isVisible());
        QImage sheet(Host.size(), QImage::Format_ARGB32_Premultiplied);
        // The same colour as the background option, so places the host leaves unpainted do not
        // stand out.
        sheet.fill(QColor(0xFFC4C4C4u));
        Host.render(&sheet);
        // An empty answer means the picture was accepted; otherwise the text says what is wrong
        // and becomes the failure message.
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("preview-frames"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

namespace vantplex::test {
namespace {

    TEST_F(PreviewControllerTest, APageChosenInThePanelsTreeIsShownWithoutAnimation)
    {
        Open(MtMobile);
        TVantPage* a = Page(ButtonXml("a", QRectF(10, 10, 80, 30), 0), MtMobile, QSize(360, 640), QStringLiteral("A"));
        TVantPage* b = Page(ButtonXml("b", QRectF(10, 10, 80, 30), 0), MtMobile, QSize(360, 640), QStringLiteral("B"));
        StartOn(a);
        TVantSimpleProjectTree* tree = Controller->LeftPanel()->ProjectTree();
        ASSERT_TRUE(tree && tree->OnItemClick);
        // The module's row opens nothing; a page's row shows that page, not animated, and
        // the editor's own tree is not asked to open anything.
        TVantTreeViewItem* module = tree->FindTreeViewItem(Manager->GetMainModule());
        ASSERT_TRUE(module);
        // The module is a row but not a page, so clicking it must leave the worker on A.
        tree->OnItemClick(module);
        EXPECT_EQ(Worker->CurrentPage(), a);
        TVantTreeViewItem* row = tree->FindTreeViewItem(b);
        ASSERT_TRUE(row);
        tree->OnItemClick(row);
        EXPECT_EQ(Worker->CurrentPage(), b);
        // Both pages are phone portraits, the pair that does animate when a link asks for it, so
        // the tree's choice is what keeps the change still. The view may not have been made at
        // all.
        EXPECT_FALSE(Controller->PageView() && Controller->PageView()->isVisible());
        // A choice in the tree enters the page left in the back list, just as a link does.
        EXPECT_EQ(Titles(Controller->BackPageList()), QStringList{QStringLiteral("A")});
        EXPECT_EQ(tree->OpenItem(), row);
        EXPECT_EQ(Controller->LeftPanel()->Lab_PageName->text(), QStringLiteral("B"));
    }

} // namespace
} // namespace vantplex::test

namespace vantplex::test {
namespace {

    // Slides the panel out by its own button and in again by the toolbar's, and checks the stored
    // option, the page's place and the edges reported along the way.
    TEST_F(PreviewControllerTest, SlidingThePanelOutAndInIsRememberedAndMovesThePage)
    {
        const QString key = QStringLiteral("PreviewControllerPanelVisible");
        const QString section = QStringLiteral("app");
        Open(MtMobile);
        TVantPage* a = Page({}, MtMobile, QSize(360, 640), QStringLiteral("A"));
        StartOn(a);
        QList<float> edges;
        Controller->OnControllerPositionChange = [&edges](TVantPreviewController*, float AX) { edges << AX; };
        // The page's place beside the open panel. With the panel gone the free width starts at 0
        // instead of 260, so the middle moves left by 260 / 2 = 130.
        const double beside = Worker->pos().x();

        Controller->LeftPanel()->btn_HideList->click();
        TVantClock::Advance(TFrame_PreviewControllerPanel::SlideMs);
        EXPECT_FALSE(Controller->LeftPanel()->isVisible());
        // The default handed to Read is the opposite of the value expected, so a missing entry
        // fails the check instead of passing by chance. The later read does the same the other way
        // round.
        EXPECT_FALSE(GetAppOption().Read(key, true, section).toBool());
        // The page is centred in the whole width now.
        EXPECT_NEAR(Worker->pos().x(), beside - 130, 1);

        Controller->TopToolbar()->Btn_ShowLeftPanel->click();
        TVantClock::Advance(TFrame_PreviewControllerPanel::SlideMs);
        EXPECT_TRUE(Controller->LeftPanel()->isVisible());
        EXPECT_EQ(Controller->LeftPanel()->x(), 0);
        EXPECT_TRUE(GetAppOption().Read(key, false, section).toBool());
        EXPECT_NEAR(Worker->pos().x(), beside, 1);
        // One report for each slide, with the panel's right edge at its goal: 0 when hidden, 260
        // when shown. The steps between are not reported.
        EXPECT_EQ(edges, (QList<float>{0, 260}));

        // A controller made while the option says hidden starts without the panel.
        GetAppOption().Write(key, false, section);
        // A child of Host on the stack: it is destroyed at the end of the test and leaves Host's
        // children then, before Host itself goes.
        TVantPreviewController other(&Host);
        EXPECT_FALSE(other.LeftPanel()->isVisibleTo(&Host));
    }

} // namespace
} // namespace vantplex::test

namespace vantplex::test {
namespace {

    // The image export draws a page as the full-window preview shows it: a hidden label is
    // left out (not the editor's dashed box), a comment component on the page is there, a
    // locked component and a selected one carry no editor marks. Compared pixel for pixel
    // with what the preview puts on the screen, in both looks.
    class ExportAsPreviewTest : public PreviewControllerTest,
                                public ::testing::WithParamInterface<TVantComponentSkinType> {};

    // Exports the page from the editor's state, then starts the preview on the same page and
    // worker and compares both pictures. The four controls stand in rows of their own, so a
    // difference can be traced to one of them.
    TEST_P(ExportAsPreviewTest, TheExportedImageOfAPageIsWhatThePreviewShows)
    {
        // The look is set before the project is opened and its components are made.
        ASSERT_TRUE(ReloadCatalogueForLook(GetParam()));
        // Larger than the usual host, so that the unscaled page of 360 x 640 is wholly on the
        // screen; the comparison needs each of its pixels.
        Host.resize(1400, 1100);
        Open(MtMobile);
        UseCacheAdapter();
        const QByteArray hidden =
            R"(<control controlID="hidden" controlTypeID="Label" isShow="False" caption="Hidden" )"
            R"(x="40" y="40" w="160" h="40" zOrder="0" locked="False"/>)";
        const QByteArray locked =
            R"(<control controlID="locked" controlTypeID="Button" isShow="True" caption="Locked" )"
            R"(x="40" y="120" w="160" h="44" zOrder="1" locked="True"/>)";
        const QByteArray comment = ControlXml("note", "Label", QRectF(40, 200, 200, 40), 2,
                                              R"(<controlProperties><basic isCommentCom="True"/></controlProperties>)");
        const QByteArray plain = ControlXml("plain", "Button", QRectF(40, 280, 160, 44), 3);
        TVantPage* page = Page(hidden + locked + comment + plain, MtMobile, QSize(360, 640), QStringLiteral("Shown"));
        Worker->SetProjectDefaultPageSize(page->GetPageDocument()->GetPageSize());
        ASSERT_TRUE(Worker->LoadPage(page, false, true));
        Worker->SetVisible(true);
        ASSERT_NE(Com("hidden"), nullptr);
        ASSERT_FALSE(Com("hidden")->IsShow());
        ASSERT_TRUE(Com("locked")->Locked());
        // The editor shows a selection.
        Worker->RootGroup()->SelOneItem(Com("plain"));
        ASSERT_TRUE(Com("plain")->IsSelected());

        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The export runs while the worker still shows the editor's state, with "plain" selected
        // and "locked" locked, since those are the marks that must not get into the image.
        TExportPicture job(Worker, {page});
        job.FSetting.FilePath = folder.path();
        // Scale 1 without facade, border or transparency gives the bare page, one pixel to a unit,
        // which can be laid over the screen.
        job.FSetting.Scale = 1;
        job.FSetting.Transprant = false;
        job.FSetting.ShowFacade = false;
        job.FSetting.AddBorder = false;
        job.FSetting.IncludeCommentComs = true;
        QStringList failures;
        job.FFailProc = [&failures](const QString& AError) { failures << AError; };
        job.Start();
        ASSERT_TRUE(failures.isEmpty()) << failures.join(u'|').toStdString();
        // The file is named after the page's title. Both pictures are brought to the same format
        // so that their pixel values can be compared directly.
        const QImage exported =
            QImage(folder.filePath(QStringLiteral("Shown.png"))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(exported.size(), QSize(360, 640));

        StartOn(page);
        // The content's rectangle is in the controller's coordinates, while the picture is taken
        // of Host, so it is moved over before cutting.
        const QRect content =
            Controller->ContentRect().toAlignedRect().translated(Controller->mapTo(&Host, QPoint(0, 0)));
        // The loop below reads both pictures at the same x and y, so sizes that differ must end
        // the test first.
        ASSERT_EQ(content.size(), exported.size());
        QImage screen(Host.size(), QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        Host.render(&screen);
        const QImage shown = screen.copy(content).convertToFormat(QImage::Format_ARGB32);
        // On the screen the device frame's outline lies over the page's last column and row:
        // the page is compared without them.
        int differing = 0;
        for (int y = 0; y + 1 < shown.height(); ++y)
            for (int x = 0; x + 1 < shown.width(); ++x)
                if (shown.pixel(x, y) != exported.pixel(x, y))
                    ++differing;
        // Where the hidden label lies the page is empty, in the export as on the screen.
        int marked = 0;
        // The label covers 40 to 200 by 40 to 80. Four pixels more on each side also catch an
        // outline drawn around it.
        for (int y = 36; y < 84; ++y)
            for (int x = 36; x < 204; ++x)
                marked += exported.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_EQ(marked, 0);
        EXPECT_EQ(differing, 0);
        // The pictures are kept only for a failed comparison. The folder is deleted with the test,
        // so the gallery copies are the ones left to look at.
        if (differing != 0) {
            shown.save(folder.filePath(QStringLiteral("shown.png")));
            SaveGalleryPicture(shown, QStringLiteral("export-as-preview-shown"));
            SaveGalleryPicture(exported, QStringLiteral("export-as-preview-exported"));
        }
    }

    // Runs the comparison once for each look. The tests of PreviewControllerTest are not repeated:
    // a derived fixture takes over its set-up and helpers, not its tests.
    INSTANTIATE_TEST_SUITE_P(BothLooks, ExportAsPreviewTest, ::testing::Values(McWireframe, McSketch));

} // namespace
} // namespace vantplex::test
