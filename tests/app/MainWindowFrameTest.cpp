// The main window's frame: the top bar's parts without and with a project, the library
// buttons and Ctrl+Tab, the right-panel buttons and the help list of the web service, the
// layout button, the interaction panel's folding and the centre part's place.
#include <QJsonArray>
#include <QListWidget>
#include <QTest>

#include "MainWindowFixture.h"
#include "controls/HintManager.h"
#include "controls/PromptWindows.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/splitter/UXSplitter.h"
#include "controls/tabs/UxTabButtons.h"
#include "components/VantGroup.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/VantClock.h"
#include "render/preview/PreviewPanels.h"
#include "render/preview/VantPreviewController.h"
#include "editor/interactions/InteractivePanel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "support/GallerySheet.h"
#include "support/RefService.h"

namespace vantplex::test {
namespace {

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // the click. The button's name is put in the message so that such a failure can be traced.
    void ClickButton(TUXSpeedButton* AButton)
    {
        ASSERT_TRUE(AButton->isVisible()) << AButton->objectName().toStdString();
        QTest::mouseClick(AButton, Qt::LeftButton, Qt::NoModifier, AButton->rect().center());
    }

    // Pins the panel options before each test and puts them back afterwards, because the tests
    // fold, hide and resize panels and the window takes its starting state from those options. It
    // also offers two readers for the help tests: the titles listed and the number of list
    // requests a service received.
    class MainWindowFrameTest : public MainWindowTest {
    protected:
        // The options are written after the base set-up and before the test calls Start. A test
        // that wants another starting width therefore sets it before its own Start.
        void SetUp() override
        {
            MainWindowTest::SetUp();
            GetAppOption().SetLeftPanelVisible(true);
            GetAppOption().SetRightPanelVisible(true);
            GetAppOption().SetLeftPanelExpandWidth(110);
            GetAppOption().SetRightPanelExpandWidth(280);
            GetAppOption().Write(QStringLiteral("interactivePanelExpanded"), true, QStringLiteral("app"));
            GetAppOption().Write(QStringLiteral("interactivePanelHeight"), 180, QStringLiteral("app"));
            GetAppOption().SetWebServiceURL(QString());
        }
        // The base goes first, so whatever it may write to the options on its way down is replaced
        // by the starting values here, and Save then stores them.
        void TearDown() override
        {
            MainWindowTest::TearDown();
            // The help test installs an opener that captures its local list by reference, so it
            // must not outlive that test.
            SetExternalLinkOpener({});
            GetAppOption().SetWebServiceURL(QString());
            GetAppOption().SetLeftPanelVisible(true);
            GetAppOption().SetRightPanelVisible(true);
            GetAppOption().SetLeftPanelExpandWidth(110);
            GetAppOption().SetRightPanelExpandWidth(280);
            GetAppOption().Write(QStringLiteral("interactivePanelExpanded"), true, QStringLiteral("app"));
            GetAppOption().Write(QStringLiteral("interactivePanelHeight"), 180, QStringLiteral("app"));
            GetAppOption().Save();
        }
        QStringList HelpTitles() const
        {
            QStringList titles;
            for (int i = 0; i < Form->HelpList()->count(); ++i)
                titles << Form->HelpList()->item(i)->text();
            return titles;
        }
        // Adds each comparison as 0 or 1, counting only requests whose path is exactly
        // "/skill/list". Paths "/a", "/skill/list" and "/skill/list" give 2; a request without a
        // path adds nothing.
        int SkillRequests(TRefService& AService)
        {
            int count = 0;
            for (const QJsonValue& request : AService.Requests())
                count += request.toObject().value(QStringLiteral("path")).toString() == QStringLiteral("/skill/list");
            return count;
        }
    };

    TEST_F(MainWindowFrameTest, TheTopBarsPartsNeedAProjectAndTheLibrariesGiveWayAtItsClose)
    {
        const QString project = MakeProject(QStringLiteral("p"));
        // Started without a project on purpose, to see the bar before and after the opening in one
        // window.
        TFrm_Main* form = Start();
        for (const char* name : {"Lay_Toolbar_Left", "Lay_Toolbar_Search", "Lay_Toolbar_center", "Lay_Toolbar_Right"}) {
            QWidget* part = form->ToolbarPart(QLatin1String(name));
            ASSERT_NE(part, nullptr) << name;
            EXPECT_FALSE(part->isVisible()) << name;
        }
        EXPECT_FALSE(form->LibButton(LtCustomCom)->isEnabled());

        form->OpenProjectFromFile(project, true);
        ASSERT_TRUE(form->PageWorker());
        // The centre part is missing from this table because its width is not fixed here; only its
        // visibility is checked further down.
        const struct {
            const char* Name;
            int Width;
        } widths[] = {{"Lay_Toolbar_Left", 154}, {"Lay_Toolbar_Search", 170}, {"Lay_Toolbar_Right", 162}};
        for (const auto& row : widths) {
            EXPECT_TRUE(form->ToolbarPart(QLatin1String(row.Name))->isVisible()) << row.Name;
            EXPECT_EQ(form->ToolbarPart(QLatin1String(row.Name))->width(), row.Width) << row.Name;
        }
        EXPECT_TRUE(form->ToolbarPart(QStringLiteral("Lay_Toolbar_center"))->isVisible());
        EXPECT_TRUE(form->LibButton(LtCustomCom)->isEnabled());
        EXPECT_EQ(THintManager::HintText(form->LibButton(LtIcon)), QStringLiteral("图标 Ctrl+Tab"));

        // My libraries open when the project closes: the components take their place.
        ClickButton(form->LibButton(LtCustomCom));
        ASSERT_EQ(form->CurrentLibType(), LtCustomCom);
        ASSERT_TRUE(form->LibPanel(LtCustomCom)->isVisible());
        // My libraries need a project, as their disabled button showed at the start, so the close
        // has to move the left panel on to a library that works without one.
        EXPECT_TRUE(form->CloseProjectQuery(false));
        EXPECT_EQ(form->CurrentLibType(), LtCom);
        EXPECT_TRUE(form->LibButton(LtCom)->IsChecked());
        EXPECT_FALSE(form->LibButton(LtCustomCom)->IsChecked());
        EXPECT_FALSE(form->ToolbarPart(QStringLiteral("Lay_Toolbar_Left"))->isVisible());
    }

    TEST_F(MainWindowFrameTest, CtrlTabCyclesTheLibrariesFromTreesAndEditsAndComesBackToTheLastMyLibrary)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        const auto ctrlTab = [&] { Type(Qt::Key_Tab, Qt::ControlModifier); };
        // From the page tree.
        ASSERT_TRUE(form->ProjectDisplay());
        QWidget* tree = form->ProjectDisplay()->GetControl();
        ASSERT_NE(tree, nullptr);
        // A widget gets the keyboard focus only in the active window, so the window is activated
        // before the tree asks for focus.
        form->activateWindow();
        tree->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 5000));
        // The window begins on LtCom, so the first stroke leads to LtIcon. Four strokes make a
        // full round back to LtCom, and the fifth shows that the round starts over.
        const TLibType cycle[] = {LtIcon, LtCustomCom, LtMaster, LtCom, LtIcon};
        for (TLibType expected : cycle) {
            ctrlTab();
            EXPECT_EQ(form->CurrentLibType(), expected);
            EXPECT_TRUE(form->LibPanel(expected)->isVisible()) << int(expected);
            EXPECT_TRUE(form->LibButton(expected)->IsChecked()) << int(expected);
        }
        // The templates tab chosen, then round through the others from the search box: the
        // my-libraries panel comes back on its templates tab.
        form->ShowLeftPanel(LtCustomCom);
        // Setting the index is followed by a direct call of the handler, which together stand for
        // a user's click on the second tab; the current library is then LtTemplete.
        form->MyLibsTabBar()->SetSelectedIndex(1);
        ASSERT_TRUE(form->MyLibsTabBar()->OnChange);
        form->MyLibsTabBar()->OnChange(form->MyLibsTabBar());
        ASSERT_EQ(form->CurrentLibType(), LtTemplete);
        form->SearchBox()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->SearchBox()->hasFocus(); }, 5000));
        // The same round entered from the templates. Its last step lands on LtTemplete where the
        // first round had LtCustomCom, because that place in the cycle belongs to whichever
        // my-libraries tab was used last.
        for (TLibType expected : {LtMaster, LtCom, LtIcon, LtTemplete}) {
            ctrlTab();
            EXPECT_EQ(form->CurrentLibType(), expected);
        }
        EXPECT_EQ(form->MyLibsTabBar()->SelectedIndex(), 1);
        EXPECT_TRUE(form->SearchBox()->hasFocus()) << "the stroke moved no focus";
        // A click on the my-libraries button after the icons returns to the templates too.
        ClickButton(form->LibButton(LtIcon));
        ClickButton(form->LibButton(LtCustomCom));
        EXPECT_EQ(form->CurrentLibType(), LtTemplete);
    }

    TEST_F(MainWindowFrameTest, TheCheckedLibraryButtonTogglesTheLeftPanelAtItsWidth)
    {
        // Set before the start, since the window takes the panel's width from the options when it
        // comes up.
        GetAppOption().SetLeftPanelExpandWidth(300);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ASSERT_EQ(form->LeftPanel()->width(), 300);
        TUXSpeedButton* coms = form->LibButton(LtCom);
        ASSERT_TRUE(coms->IsChecked());
        // Clicking the library that is already checked hides the panel. The panel's width drops to
        // 0 but the stored width stays 300, and that is what the second click restores; the button
        // stays checked throughout, as its library is still the current one.
        ClickButton(coms);
        EXPECT_FALSE(form->IsLeftPanelShown());
        EXPECT_EQ(form->LeftPanel()->width(), 0);
        EXPECT_EQ(GetAppOption().GetLeftPanelExpandWidth(), 300);
        EXPECT_TRUE(coms->IsChecked());
        ClickButton(coms);
        EXPECT_TRUE(form->IsLeftPanelShown());
        EXPECT_EQ(form->LeftPanel()->width(), 300);

        // Another library shows a hidden panel as well; a stored 50 comes back as 110.
        ClickButton(coms);
        // Changed while the panel is hidden, because the stored width is applied when the panel is
        // shown. 50 is below the least width, so 110 is used.
        GetAppOption().SetLeftPanelExpandWidth(50);
        ClickButton(form->LibButton(LtMaster));
        EXPECT_TRUE(form->IsLeftPanelShown());
        EXPECT_EQ(form->LeftPanel()->width(), 110);
        EXPECT_EQ(form->CurrentLibType(), LtMaster);
    }

    // The layout button has two ways to bring panels back: if it hid them itself, it restores just
    // those that were shown; if they were hidden one by one, it shows both. The test goes through
    // the two in that order, with the same button and window.
    TEST_F(MainWindowFrameTest, TheLayoutButtonHidesBothPanelsAndBringsBackTheOnesShownBefore)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TUXSpeedButton* layout = form->LayoutButton();
        EXPECT_EQ(THintManager::HintText(layout), QStringLiteral("隐藏侧边栏"));
        // Only the left one shown, by the project button (the checked one toggles).
        ClickButton(form->ProjectButton());
        ASSERT_FALSE(form->IsRightPanelShown());
        ASSERT_TRUE(form->IsLeftPanelShown());

        ClickButton(layout);
        EXPECT_FALSE(form->IsLeftPanelShown());
        EXPECT_FALSE(form->IsRightPanelShown());
        EXPECT_EQ(THintManager::HintText(layout), QStringLiteral("显示侧边栏"));
        EXPECT_EQ(layout->Bitmap(), LoadShellPicture(QStringLiteral("layout_expand")));
        // Only the left panel was shown when the button hid it, so only the left one returns and
        // the right one stays hidden.
        ClickButton(layout);
        EXPECT_TRUE(form->IsLeftPanelShown());
        EXPECT_FALSE(form->IsRightPanelShown());
        EXPECT_EQ(THintManager::HintText(layout), QStringLiteral("隐藏侧边栏"));
        EXPECT_EQ(layout->Bitmap(), LoadShellPicture(QStringLiteral("layout_fold")));

        // Both hidden by their own buttons: the layout button brings both.
        ClickButton(form->LibButton(LtCom));
        ASSERT_FALSE(form->IsLeftPanelShown());
        ClickButton(layout);
        EXPECT_TRUE(form->IsLeftPanelShown());
        EXPECT_TRUE(form->IsRightPanelShown());
    }

    TEST_F(MainWindowFrameTest, TheInteractionPanelFoldsOnABarDoubleClickAndUnfoldsAtItsHeight)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TUXSplitter* bar = form->InteractiveSplitter();
        TFrame_InteractivePanel* panel = form->InteractivePanel();
        ASSERT_TRUE(bar && panel);
        form->SetInteractivePanelExpanded(true, false);
        // The user drags the panel to 240.
        auto* host = qobject_cast<QSplitter*>(panel->parentWidget());
        ASSERT_NE(host, nullptr);
        const QList<int> sizes = host->sizes();
        // Keeps the sum of the two sizes, because QSplitter shares out any difference and the
        // panel would then miss 240. Sizes of 700 and 180, for example, become 640 and 240.
        host->setSizes({sizes[0] + sizes[1] - 240, 240});
        // Stops here if a size limit kept the splitter from giving 240, since all the heights
        // below build on it.
        ASSERT_EQ(panel->height(), 240);

        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 4, bar->height() / 2));
        EXPECT_FALSE(form->IsInteractivePanelExpanded());
        // Folded means that only the title bar is left, so the panel is not hidden and its height
        // is not 0.
        EXPECT_EQ(panel->height(), panel->TitleBarHeight());
        // The default passed to Read is true, so false can only come from a stored value.
        EXPECT_FALSE(
            GetAppOption().Read(QStringLiteral("interactivePanelExpanded"), true, QStringLiteral("app")).toBool());
        // What is stored is the height before folding, 240, not that of the title bar; otherwise
        // unfolding would have nothing to grow back to. The default of 0 shows that the value was
        // really written.
        EXPECT_EQ(GetAppOption().Read(QStringLiteral("interactivePanelHeight"), 0, QStringLiteral("app")).toInt(), 240);

        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 4, bar->height() / 2));
        EXPECT_TRUE(form->IsInteractivePanelExpanded());
        EXPECT_EQ(panel->height(), 240);

        // Folded at the close: the next start folds it again, and unfolds it at 240.
        form->SetInteractivePanelExpanded(false, true);
        EXPECT_TRUE(form->close());
        // Destroys the first window before the second is started, so the second can know the
        // folded state and the height only from the stored options. The local pointer is stale
        // until Start returns the new one.
        Form.reset();
        form = Start(MakeProject(QStringLiteral("q")));
        EXPECT_FALSE(form->IsInteractivePanelExpanded());
        EXPECT_EQ(form->InteractivePanel()->height(), form->InteractivePanel()->TitleBarHeight());
        form->SetInteractivePanelExpanded(true, true);
        EXPECT_EQ(form->InteractivePanel()->height(), 240);
    }

    // Unlike the folding test, nothing here folds the panel, so the height has to be stored by
    // closing the project itself.
    TEST_F(MainWindowFrameTest, ClosingTheProjectKeepsTheInteractionPanelsHeightForTheNextStart)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TFrame_InteractivePanel* panel = form->InteractivePanel();
        auto* host = qobject_cast<QSplitter*>(panel->parentWidget());
        ASSERT_NE(host, nullptr);
        const QList<int> sizes = host->sizes();
        host->setSizes({sizes[0] + sizes[1] - 250, 250});
        ASSERT_EQ(panel->height(), 250);
        ASSERT_TRUE(form->CloseProjectQuery(false));
        // Read before the window closes, which ties the stored height to the project's close and
        // not to the window's.
        EXPECT_EQ(GetAppOption().Read(QStringLiteral("interactivePanelHeight"), 0, QStringLiteral("app")).toInt(), 250);
        EXPECT_TRUE(form->close());
        Form.reset();
        form = Start(MakeProject(QStringLiteral("q")));
        EXPECT_EQ(form->InteractivePanel()->height(), 250);
    }

    TEST_F(MainWindowFrameTest, TheCentrePartSitsOverTheMiddleOfTheWorkArea)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QWidget* centre = form->ToolbarPart(QStringLiteral("Lay_Toolbar_center"));
        QWidget* work = form->WorkArea()->parentWidget();
        QWidget* search = form->ToolbarPart(QStringLiteral("Lay_Toolbar_Search"));
        QWidget* right = form->ToolbarPart(QStringLiteral("Lay_Toolbar_Right"));
        // Left panels wide enough for the part to clear the search box in a window 1560 wide.
        form->resize(1560, 950);
        // Resizing may be completed by the window system later, so the test waits for the real
        // width before it measures.
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->width() == 1560; }, 5000));
        for (int leftWidth : {350, 400}) {
            // Hiding, storing and showing again is how the tests give the left panel a new width:
            // the option is applied at the moment of showing.
            form->SetLeftPanelHidden(true);
            GetAppOption().SetLeftPanelExpandWidth(leftWidth);
            form->SetLeftPanelHidden(false);
            ASSERT_EQ(form->LeftPanel()->width(), leftWidth);
            QApplication::processEvents();
            // The two parts have different parents, so both left edges are mapped to the form
            // before they are subtracted. The result is the part's offset within the work area.
            const int x = centre->mapTo(form, QPoint(0, 0)).x() - work->mapTo(form, QPoint(0, 0)).x();
            // Half of the free width, rounded to a whole pixel with halves going up. A work area
            // of 1000 and a part of 301 leave 699, half of that is 349.5, and the offset is 350.
            EXPECT_EQ(x, int(std::lround((work->width() - centre->width()) / 2.0))) << leftWidth;
        }
        // A narrow window: the part keeps clear of the search box and the right part.
        form->resize(1200, 950);
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->width() == 1200; }, 5000));
        QApplication::processEvents();
        // QRect::right() is the last pixel inside, x + width - 1. A search box at 100 that is 170
        // wide has its right at 269, so the part may start at 281 or later.
        EXPECT_GE(centre->x(), search->geometry().right() + 12);
        EXPECT_LE(centre->geometry().right(), right->x());
        // Sums the visible direct children only. The part may be pushed aside in a narrow window
        // but must not become narrower than the buttons it shows.
        int shown = 0;
        for (QWidget* child : centre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            shown += child->isVisible() ? child->width() : 0;
        EXPECT_GE(centre->width(), shown);
    }

    TEST_F(MainWindowFrameTest, TheHelpPanelListsTheServicesWebArticlesOnce)
    {
        TRefService service;
        ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
        // The second article has a file: link and must not reach the list. The list therefore has
        // two rows, and its row 1 is the third article sent.
        service.SetSkills(
            QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("快速入门")},
                                   {QStringLiteral("link"), service.BaseURL() + QStringLiteral("/skill/single/a")}},
                       QJsonObject{{QStringLiteral("title"), QStringLiteral("本地文件")},
                                   {QStringLiteral("link"), QStringLiteral("file:///etc/passwd")}},
                       QJsonObject{{QStringLiteral("title"), QStringLiteral("链接")},
                                   {QStringLiteral("link"), QStringLiteral("https://example.com/links")}}});
        // Done before the window starts, so the window comes up with the service already in place.
        SignInFirst(service);
        QStringList opened;
        // Records the address in place of opening a browser, and answers true as an opener that
        // succeeded.
        SetExternalLinkOpener([&](const QUrl& AUrl) {
            opened << AUrl.toString();
            return true;
        });
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        EXPECT_EQ(SkillRequests(service), 0) << "asked only when shown";

        ClickButton(form->HelpButton());
        EXPECT_TRUE(form->HelpPanel()->isVisible());
        EXPECT_EQ(form->CurrentFuncPanelType(), 1);
        // Checked straight after the click, before the event loop has had a chance to bring in the
        // answer.
        EXPECT_TRUE(form->HelpLoadingIndicator()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->HelpList()->count() > 0; }, 15000));
        EXPECT_EQ(HelpTitles(), (QStringList{QStringLiteral("快速入门"), QStringLiteral("链接")}));
        EXPECT_FALSE(form->HelpLoadingIndicator()->isVisible());
        QListWidget* list = form->HelpList();
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.com/links")});

        // The project again, the help again: no second request.
        ClickButton(form->ProjectButton());
        EXPECT_TRUE(form->RightPanel()->findChild<QWidget*>(QStringLiteral("Pnl_Project"))->isVisible());
        ClickButton(form->HelpButton());
        // Gives a second request, if one were wrongly made, a chance to start before the count is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(SkillRequests(service), 1);
        EXPECT_EQ(HelpTitles().size(), 2);
    }

    TEST_F(MainWindowFrameTest, AFailedHelpRequestLeavesTheListEmptyAndTheNextShowAsksAgain)
    {
        TRefService service;
        ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
        // The fault hits one request only: the first show gets the error code, and the second is
        // answered normally.
        service.Fault(QStringLiteral("/skill/list"), QStringLiteral("code"), 1,
                      QJsonObject{{QStringLiteral("code"), 1001}, {QStringLiteral("message"), QStringLiteral("no")}});
        SignInFirst(service);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ClickButton(form->HelpButton());
        // Waits for the indicator to go, as the list gives no sign of a failed answer: its count
        // is 0 before and after.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->HelpLoadingIndicator()->isVisible(); }, 15000));
        EXPECT_EQ(form->HelpList()->count(), 0);
        EXPECT_TRUE(Log.Requests.isEmpty()) << "no alert";
        ClickButton(form->ProjectButton());
        // A failure must not count as loaded. Showing the panel again sends a second request,
        // whereas after a success the list is kept and nothing is sent.
        ClickButton(form->HelpButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->HelpList()->count() == 3; }, 15000)) << "the stock articles";
        EXPECT_EQ(SkillRequests(service), 2);
    }

    TEST_F(MainWindowFrameTest, WithoutAServiceTheHelpPanelAsksNothing)
    {
        // Runs only to count requests. The test does not sign in and the set-up cleared the
        // service address, so the window has no service to ask.
        TRefService service;
        ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ClickButton(form->HelpButton());
        EXPECT_TRUE(form->HelpPanel()->isVisible());
        EXPECT_FALSE(form->HelpLoadingIndicator()->isVisible());
        // Never empty: what works without a service, the shortcut list and 关于.
        ASSERT_EQ(form->HelpList()->count(), 2);
        EXPECT_EQ(form->HelpList()->item(0)->text(), QStringLiteral("快捷键"));
        EXPECT_EQ(form->HelpList()->item(1)->text(), QStringLiteral("关于"));
        EXPECT_EQ(SkillRequests(service), 0);
        // The project panel button on the help panel switches back (no toggle).
        ClickButton(form->ProjectButton());
        EXPECT_EQ(form->CurrentFuncPanelType(), 0);
        EXPECT_TRUE(form->IsRightPanelShown());
    }

    TEST_F(MainWindowFrameTest, APreviewWaitsASecondUnderItsPromptInFullScreenAndGivesTheWindowModeBack)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        // From here time moves only through Advance, so the one-second pause can be tested to the
        // millisecond without waiting for it.
        TVantClock::UseFakeClock(0);
        // Restores the real clock in its destructor, and so also when a failed ASSERT returns from
        // the test early.
        struct TRealClockAtEnd {
            ~TRealClockAtEnd() { TVantClock::UseRealClock(); }
        } realClockAtEnd;
        form->PreviewPauseMs = 1000;
        TVantPageWorkContainer* pane = form->PageWorkContainer();
        // Closes the preview by its close button, then waits until no controller is left under the
        // window, because the deletion may need the event loop. A failed ASSERT in here leaves
        // only the lambda.
        const auto stop = [&] {
            TVantPreviewController* controller = form->PreviewController();
            ASSERT_TRUE(controller);
            QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
            QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
            ASSERT_TRUE(
                QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
        };
        struct TCase {
            bool FullScreen;
            bool Lines;
        };
        // The two cases start from opposite states, a plain window with ruler and guide lines and
        // a full screen without them. A preview that always returned to one fixed state would fail
        // one of the two.
        for (const TCase& c : {TCase{false, true}, TCase{true, false}}) {
            // The action toggles, so it is triggered only when the present mode differs from the
            // one the case needs.
            if (form->IsFullScreen() != c.FullScreen)
                form->Action(QStringLiteral("Act_FullScreen"))->trigger();
            pane->SetIsShowRuler(c.Lines);
            pane->SetIsShowGuideLines(c.Lines);
            form->setFocus();
            Type(Qt::Key_F5);
            auto* prompt = form->findChild<TFullScreenAlertWindow*>(QStringLiteral("PreviewPrompt"));
            ASSERT_TRUE(prompt);
            EXPECT_TRUE(prompt->isVisible());
            EXPECT_EQ(prompt->InfoTitle()->text(), QStringLiteral("正在准备预览...."));
            EXPECT_EQ(GetAppStatusManager()->AppStatus(), asSuspend);
            // At 999 ms the prompt must still be there, and one more millisecond makes the full
            // second that starts the preview. The prompt is looked up by name each time because
            // the earlier pointer may be gone by then.
            TVantClock::Advance(999);
            EXPECT_TRUE(form->findChild<TFullScreenAlertWindow*>(QStringLiteral("PreviewPrompt")));
            TVantClock::Advance(1);
            EXPECT_FALSE(form->findChild<TFullScreenAlertWindow*>(QStringLiteral("PreviewPrompt")));
            EXPECT_EQ(GetAppStatusManager()->AppStatus(), asPreview);
            EXPECT_TRUE(form->IsFullScreen());
            EXPECT_FALSE(pane->IsShowRuler());
            EXPECT_FALSE(pane->IsShowGuideLines());
            stop();
            EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
            EXPECT_EQ(form->IsFullScreen(), c.FullScreen);
            EXPECT_EQ(pane->IsShowRuler(), c.Lines);
            EXPECT_EQ(pane->IsShowGuideLines(), c.Lines);
        }
        // The last case ends in full screen, as that is where it began; the part below starts from
        // a plain window.
        if (form->IsFullScreen())
            form->Action(QStringLiteral("Act_FullScreen"))->trigger();

        // Closed during the pause: the pause does nothing afterwards.
        form->setFocus();
        Type(Qt::Key_F5);
        ASSERT_EQ(GetAppStatusManager()->AppStatus(), asSuspend);
        // The controller and its toolbar exist already during the pause, so the same closing path
        // works before the preview has begun.
        stop();
        // Lets the whole pause pass after the close. A pause still pending would fire here and
        // turn the status to asPreview.
        TVantClock::Advance(1000);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        EXPECT_FALSE(form->PreviewController());
    }

    TEST_F(MainWindowFrameTest, AProjectOpenedDuringThePauseBeforeAPreviewLeavesThePreviewedProject)
    {
        // Made before the window starts, so that during the pause the only thing left to do is
        // open it.
        const QString other = MakeProject(QStringLiteral("other"));
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        const QString shown = form->ProjectManager()->FileName;
        TVantClock::UseFakeClock(0);
        struct TRealClockAtEnd {
            ~TRealClockAtEnd() { TVantClock::UseRealClock(); }
        } realClockAtEnd;
        form->PreviewPauseMs = 1000;
        form->setFocus();
        Type(Qt::Key_F5);
        ASSERT_EQ(GetAppStatusManager()->AppStatus(), asSuspend);
        TVantPreviewController* controller = form->PreviewController();
        ASSERT_TRUE(controller);
        // Another instance hands a project over, or a file is dropped on the window.
        form->OpenProjectFromFile(other, true);
        EXPECT_EQ(form->ProjectManager()->FileName, shown);
        EXPECT_EQ(form->PreviewController(), controller);
        // The pause then ends as usual, which shows that the refused project did not cancel the
        // preview either.
        TVantClock::Advance(1000);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asPreview);
        EXPECT_EQ(form->ProjectManager()->FileName, shown);
        ASSERT_EQ(form->PreviewController(), controller);
        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        EXPECT_EQ(form->ProjectManager()->FileName, shown);
    }

    TEST_F(MainWindowFrameTest, APreviewGivesBackTheInteractionPanelAtItsHeightAndLeavesNoComponentInIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TFrame_InteractivePanel* panel = form->InteractivePanel();
        auto* host = qobject_cast<QSplitter*>(panel->parentWidget());
        ASSERT_NE(host, nullptr);
        const QList<int> sizes = host->sizes();
        host->setSizes({sizes[0] + sizes[1] - 240, 240});
        ASSERT_EQ(panel->height(), 240);
        TVantComponent* button =
            form->MainManager()->CreateComponentAt(QStringLiteral("Button"), QPointF(20, 20), true);
        ASSERT_TRUE(button);
        form->PageWorker()->ActiveGroup()->SelOneItem(button);
        // Lets the panel take up the new selection, which it is not expected to do within the
        // SelOneItem call.
        QApplication::processEvents();
        ASSERT_EQ(panel->CurrentCom(), button);
        // Remembered as the measure for the end of the test, where the same component selected
        // again must list as many events.
        const int events = panel->Lst_Events()->count();
        ASSERT_GT(events, 0);
        TVantPageWorkerContent* content = form->PageWorker()->Content();
        // The starting state for the clipping checks: off in the editor, on during the preview,
        // off again after it.
        ASSERT_FALSE(content->ClipChildren());

        form->setFocus();
        Type(Qt::Key_F5);
        ASSERT_TRUE(form->PreviewController());
        WaitForFullScreenSize();
        EXPECT_TRUE(content->ClipChildren()) << "nothing outside the page shows in the preview";
        EXPECT_EQ(panel->Lst_Events()->count(), 0);

        TVantPreviewController* controller = form->PreviewController();
        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
        // The panel's height can only be compared once the window has left full screen and has its
        // former size again.
        ASSERT_FALSE(form->IsFullScreen());
        QApplication::processEvents();
        EXPECT_EQ(panel->height(), 240);
        EXPECT_FALSE(content->ClipChildren());
        // The page came back without a selection: the panel holds no component of the
        // preview's, and shows the one selected next.
        ASSERT_TRUE(form->PageWorker()->ActiveGroup()->SelItems().isEmpty());
        EXPECT_FALSE(panel->IsEnabledPanel());
        EXPECT_EQ(panel->CurrentCom(), nullptr);
        // The component is taken afresh from the page and not through the earlier pointer, since
        // the page came back from the preview and its components may be new objects.
        const QList<TVantComponent*> components = PageComponents();
        ASSERT_EQ(components.size(), 1);
        form->PageWorker()->ActiveGroup()->SelOneItem(components.first());
        QApplication::processEvents();
        EXPECT_EQ(panel->CurrentCom(), components.first());
        EXPECT_EQ(panel->Lst_Events()->count(), events);
    }

    TEST_F(MainWindowFrameTest, TheBasicListAndTheTabBarFollowTheLeftPanelsWidth)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QListWidget* basic = form->BasicComsList();
        // In these cases the tab bar is 10 narrower than the panel until it reaches 232: 110 gives
        // 100, 180 gives 170 and 242 gives 232, and at 360 it is still 232. The columns stop
        // growing in the same way, at 8.
        struct TCase {
            int PanelWidth;
            int Columns;
            int Height;
            int TabBarWidth;
        };
        // From the icons panel as well: the components come back laid out for the width.
        for (bool fromIcons : {false, true})
            for (const TCase& c :
                 {TCase{110, 3, 96, 100}, TCase{180, 4, 68, 170}, TCase{242, 8, 32, 232}, TCase{360, 8, 32, 232}}) {
                // Puts the components out of sight while the width changes, so they have to be
                // laid out for it when they are shown again.
                if (fromIcons)
                    form->ShowLeftPanel(LtIcon);
                form->SetLeftPanelHidden(true);
                GetAppOption().SetLeftPanelExpandWidth(c.PanelWidth);
                form->SetLeftPanelHidden(false);
                QApplication::processEvents();
                form->ShowLeftPanel(LtCom);
                QApplication::processEvents();
                ASSERT_EQ(form->LeftPanel()->width(), c.PanelWidth);
                // Makes sure that the list has really grown with the panel before its columns and
                // height are judged.
                if (c.PanelWidth > 110) {
                    ASSERT_GT(basic->width(), 110) << c.PanelWidth;
                }
                EXPECT_EQ(basic->property("columns").toInt(), c.Columns) << c.PanelWidth << " " << fromIcons;
                EXPECT_EQ(basic->height(), c.Height) << c.PanelWidth << " " << fromIcons;
                EXPECT_EQ(form->MyLibsTabBar()->width(), c.TabBarWidth) << c.PanelWidth;
            }
    }

    TEST_F(MainWindowFrameTest, TheGearAndRunButtonsLoseTheirHighlightWhenTheirDialogOrPreviewCloses)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        for (const char* name : {"Btn_Setting", "Btn_Run"}) {
            auto* button = form->findChild<TUXSpeedButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            // Alpha colour 0 means that no background is drawn; the button has to begin plain for
            // the highlight and its loss to mean anything.
            ASSERT_EQ(button->DrawBackgroundColor(), TAlphaColor(0)) << name;
            // The pointer rests on the button: it is highlighted.
            QTest::mouseMove(button, button->rect().center());
            // Sends the enter event by hand, so the highlight does not depend on the platform
            // reporting the moved pointer.
            QEnterEvent enter(QPointF(button->rect().center()), button->mapToGlobal(QPointF(button->rect().center())),
                              button->mapToGlobal(QPointF(button->rect().center())));
            QApplication::sendEvent(button, &enter);
            QApplication::processEvents();
            ASSERT_NE(button->DrawBackgroundColor(), TAlphaColor(0)) << name;
            if (QLatin1String(name) == QLatin1String("Btn_Setting")) {
                // The options dialog takes the window's activation and the pointer;
                // closed by Escape.
                TOnModal close([](QWidget* AModal) {
                    QTest::mouseMove(AModal, AModal->rect().center());
                    PressKey(AModal, Qt::Key_Escape);
                });
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                // Without this check the test could pass with no dialog ever opened.
                EXPECT_TRUE(close.Done());
            } else {
                // The preview covers the window; closed by its close button.
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                ASSERT_TRUE(form->PreviewController());
                // The pointer is moved to the middle of the window next, so the window must have
                // its full-screen size by then.
                WaitForFullScreenSize();
                TVantPreviewController* controller = form->PreviewController();
                // The pointer goes onto the preview, off the button's place.
                QTest::mouseMove(form, QPoint(form->width() / 2, form->height() / 2));
                QTest::mouseClick(controller->TopToolbar()->Btn_close, Qt::LeftButton);
                ASSERT_TRUE(
                    QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
            }
            form->activateWindow();
            QApplication::processEvents();
            // No leave came for the pointer that went to the dialog or the preview: the
            // button shows plain all the same.
            EXPECT_EQ(button->DrawBackgroundColor(), TAlphaColor(0)) << name;
        }
    }

    TEST_F(MainWindowFrameTest, TheFramesGallery)
    {
        const QString project = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start();
        QWidget* top = form->findChild<QWidget*>(QStringLiteral("Lay_Top"));
        ASSERT_NE(top, nullptr);
        const QImage bare = top->grab().toImage();
        form->OpenProjectFromFile(project, true);
        ASSERT_TRUE(form->PageWorker());
        QApplication::processEvents();
        const QImage withProject = top->grab().toImage();
        // The last 420 pixels of the bar, cut out later for the picture with both panels hidden.
        // It is measured from the bar's present width, so the window must not be resized in
        // between.
        const QRect topRight(top->width() - 420, 0, 420, top->height());
        ClickButton(form->LibButton(LtIcon));
        const QImage iconsTicked = top->grab().toImage().copy(0, 0, 720, top->height());

        // The side panels: my libraries on its templates tab, the help panel with two articles.
        form->SetLeftPanelHidden(true);
        GetAppOption().SetLeftPanelExpandWidth(240);
        form->SetLeftPanelHidden(false);
        ClickButton(form->LibButton(LtCustomCom));
        form->MyLibsTabBar()->SetSelectedIndex(1);
        form->MyLibsTabBar()->OnChange(form->MyLibsTabBar());
        QApplication::processEvents();
        const QImage myLibs = form->LeftPanel()->grab().toImage().copy(0, 0, 240, 200);
        ClickButton(form->HelpButton());
        // The articles a service lists (in place of the entries offered without one).
        form->HelpList()->clear();
        for (const char* title : {"快速入门", "页面与链接"}) {
            // Passing the list to the constructor both adds the item and gives the list its
            // ownership, so nothing has to delete it.
            auto* item = new QListWidgetItem(QString::fromUtf8(title), form->HelpList());
            item->setSizeHint(QSize(0, 30));
        }
        QApplication::processEvents();
        const QImage help = form->RightPanel()->grab().toImage().copy(0, 0, form->RightPanel()->width(), 200);
        ClickButton(form->ProjectButton());
        QApplication::processEvents();
        const QImage projectRow = form->RightPanel()->grab().toImage().copy(0, 0, form->RightPanel()->width(), 40);
        // Both panels hidden: the layout button shows its other picture.
        ClickButton(form->LayoutButton());
        QApplication::processEvents();
        const QImage hidden = top->grab().toImage().copy(topRight);

        // The sheets are saved last, after all states have been grabbed, so the pictures do not
        // depend on the state the window is left in.
        EXPECT_EQ(SaveLooksSheet({{QStringLiteral("top bar without a project"), bare},
                                  {QStringLiteral("top bar with a project (components ticked)"), withProject},
                                  {QStringLiteral("icons ticked"), iconsTicked},
                                  {QStringLiteral("side panels hidden: the layout button"), hidden}},
                                 QStringLiteral("window-frame-top-bar"), 1),
                  QString());
        EXPECT_EQ(SaveLooksSheet({{QStringLiteral("my libraries: templates"), myLibs},
                                  {QStringLiteral("help panel"), help},
                                  {QStringLiteral("project panel title row"), projectRow}},
                                 QStringLiteral("window-frame-panels"), 3),
                  QString());
    }

} // namespace
} // namespace vantplex::test
