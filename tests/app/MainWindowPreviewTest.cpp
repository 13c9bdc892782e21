// The main window's full-window preview: F5 lays the controller over the work area and
// hides the side panels; F5 again adds nothing; closing it gives the editor back as it was.
// The phone preview: Ctrl+F5 opens its panel, which F5 and closing the project close.
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/AcrossAction.h"
#include "controls/RootUIManger.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/platform/AppUtils.h"
#include "render/export/Export2HtmlTool.h"
#include "render/preview/VantPreviewController.h"
#include "render/webpreview/LocalWebServerPresenter.h"
#include "render/webpreview/LocalWebServerView.h"

namespace vantplex::test {
namespace {

    using MainWindowPreviewTest = MainWindowTest;

    // The editor's state is recorded before the preview opens and compared field by field once it
    // has closed, so state the preview comes to change needs a saved value here and a check at the
    // end.
    TEST_F(MainWindowPreviewTest, F5CoversTheWorkAreaAndClosingGivesTheEditorBack)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        worker->SetZoomIndex(6);
        // Read back instead of assumed to be 6, so the later comparisons hold for whatever index
        // the worker settled on.
        const int zoom = worker->ZoomIndex();
        const QPointF place = worker->pos();
        const TShellOS os = worker->ShellOS();
        const bool modified = worker->CurrentPage()->GetIsModified();
        const bool bars = form->ScrollArea()->IsShowScrollBars();
        ASSERT_TRUE(form->LeftPanel()->isVisible());
        // Must hold before F5: the preview is expected to switch this off and closing to switch it
        // on again, which would prove nothing if it started off.
        ASSERT_TRUE(form->Action(QStringLiteral("Act_CopyCom"))->IsUseShortCut());
        TUXSpeedButton* run = form->findChild<TUXSpeedButton*>(QStringLiteral("Btn_Run"));
        ASSERT_TRUE(run);
        EXPECT_EQ(run->Text(), QStringLiteral("演示"));

        form->setFocus();
        Type(Qt::Key_F5);
        TVantPreviewController* controller = form->PreviewController();
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->isVisible());
        // A widget's geometry is relative to its parent and rect() starts at (0, 0), so this
        // checks both the size and that the controller sits at its parent's origin.
        EXPECT_EQ(controller->geometry(), form->WorkArea()->rect());
        EXPECT_TRUE(worker->IsPreview());
        EXPECT_FALSE(form->LeftPanel()->isVisible());
        EXPECT_FALSE(form->RightPanel()->isVisible());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asPreview);
        EXPECT_FALSE(form->Action(QStringLiteral("Act_CopyCom"))->IsUseShortCut());
        EXPECT_TRUE(controller->LeftPanel()->isVisible());

        // F5 again, or the button: still the one preview.
        Type(Qt::Key_F5);
        run->click();
        // Counts the children instead of asking PreviewController(), which returns a single
        // pointer and could not reveal a second controller.
        EXPECT_EQ(form->findChildren<TVantPreviewController*>().size(), 1);

        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        // The controller goes while events are processed, so the test waits up to 5 seconds. From
        // here on the controller pointer is dangling and must not be used.
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
        EXPECT_FALSE(form->PreviewController());
        EXPECT_FALSE(worker->IsPreview());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        EXPECT_TRUE(form->LeftPanel()->isVisible());
        EXPECT_TRUE(form->RightPanel()->isVisible());
        EXPECT_TRUE(form->Action(QStringLiteral("Act_CopyCom"))->IsUseShortCut());
        EXPECT_TRUE(form->Action(QStringLiteral("Act_Preview"))->isEnabled());
        EXPECT_EQ(worker->ZoomIndex(), zoom);
        // The zoom box and the worker share one index numbering, and both must be back at the
        // recorded value.
        EXPECT_EQ(form->ZoomBox()->currentIndex(), zoom);
        EXPECT_EQ(worker->ShellOS(), os);
        EXPECT_EQ(worker->pos(), place);
        EXPECT_EQ(worker->CurrentPage()->GetIsModified(), modified);
        EXPECT_EQ(form->ScrollArea()->IsShowScrollBars(), bars);
        // These flags are reached through a global getter, not the form, so a value left set could
        // carry over into later tests.
        EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);
        EXPECT_FALSE(GetRootUIManger()->Disabled);
    }

    // Replaces two process-wide hooks for the length of each test: the addresses offered to the
    // phone and the folder the export reads its data from.
    class MainWindowPhonePreviewTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            // A fixed loopback address makes the start of the run URL predictable on every
            // machine.
            LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
            // The demo is written with the player template of the build.
            ExportHtmlDataFolderHook() = [] { return QStringLiteral(VANTPLEX_BINARY_DIR "/bin/dat"); };
        }
        void TearDown() override
        {
            // The base class cleans up first, while the test's hooks are still in place; only then
            // are the usual ones put back.
            MainWindowTest::TearDown();
            LocalWebAddressProvider() = OfferedLocalIPv4Addresses;
            // Wrapped in a lambda so that the path is looked up at each call, not frozen here.
            ExportHtmlDataFolderHook() = [] { return GetResourceDataPath(); };
        }
        // The panel once its presenter has gone (it goes a moment after closing).
        static bool PanelGone(TFrm_Main* AForm)
        {
            // False means a panel was still there after 5 seconds. The form must outlive the wait,
            // as the lambda holds only its pointer.
            return QTest::qWaitFor([AForm] { return AForm->findChildren<TFrameLocalWebServer*>().isEmpty(); }, 5000);
        }
    };

    TEST_F(MainWindowPhonePreviewTest, CtrlF5OpensThePanelOnceAndF5ClosesIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TUXSpeedButton* tethering = form->findChild<TUXSpeedButton*>(QStringLiteral("Btn_Tethering"));
        ASSERT_TRUE(tethering);
        EXPECT_TRUE(tethering->isVisible());
        EXPECT_EQ(tethering->Text(), QStringLiteral("在手机中演示"));

        form->setFocus();
        Type(Qt::Key_F5, Qt::ControlModifier);
        TLocalWebServerPresenter* presenter = form->LocalWebPresenter();
        ASSERT_TRUE(presenter);
        const QList<TFrameLocalWebServer*> panels = form->findChildren<TFrameLocalWebServer*>();
        ASSERT_EQ(panels.size(), 1);
        EXPECT_TRUE(panels.first()->isVisible());
        // Works out to (1020, 590), which depends on the layout the fixture starts with.
        EXPECT_EQ(panels.first()->TargetPos(), QPoint(1500 - 480, 950 - 360));
        // The texts after << are evaluated only when the check fails, and then say why the server
        // did not start.
        EXPECT_TRUE(presenter->Active()) << presenter->ErrorMessage().toStdString() << " "
                                         << presenter->Server()->ActiveErrLog().toStdString();
        // The prefix ends at the colon because the port is not fixed by the test.
        EXPECT_TRUE(presenter->RunURL().startsWith(QStringLiteral("http://127.0.0.1:")));

        // Again, or the top bar's button: still the one panel.
        Type(Qt::Key_F5, Qt::ControlModifier);
        tethering->click();
        // The same pointer shows that the running presenter was kept, not closed and replaced.
        EXPECT_EQ(form->LocalWebPresenter(), presenter);
        EXPECT_EQ(form->findChildren<TFrameLocalWebServer*>().size(), 1);

        // The full-window preview ends the phone preview.
        Type(Qt::Key_F5);
        EXPECT_TRUE(form->PreviewController());
        // The form drops its presenter at once, while the panel disappears later and has to be
        // waited for.
        EXPECT_FALSE(form->LocalWebPresenter());
        EXPECT_TRUE(PanelGone(form));
    }

    TEST_F(MainWindowPhonePreviewTest, ClosingTheProjectOrThePanelEndsItAndDesktopProjectsHaveNoButton)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        // Calls the command directly, so neither the keyboard focus nor a shortcut plays a part
        // here.
        form->ActRunExecute();
        ASSERT_TRUE(form->LocalWebPresenter());
        // The panel's close picture.
        TFrameLocalWebServer* panel = form->findChild<TFrameLocalWebServer*>();
        ASSERT_TRUE(panel);
        QTest::mouseClick(panel->CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(form->LocalWebPresenter());
        EXPECT_TRUE(PanelGone(form));

        // Opening it a second time also shows that closing the panel left the form able to start
        // again.
        form->ActRunExecute();
        ASSERT_TRUE(form->LocalWebPresenter());
        form->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        EXPECT_FALSE(form->LocalWebPresenter());
        EXPECT_TRUE(PanelGone(form));

        // Destroys the first window before the next one starts; the old form and panel pointers
        // are invalid from here.
        Form.reset();
        form = Start(MakeProject(QStringLiteral("desktop"), MtDesktop));
        // findChild also finds hidden widgets, so in a desktop project the button exists and is
        // merely not shown.
        TUXSpeedButton* tethering = form->findChild<TUXSpeedButton*>(QStringLiteral("Btn_Tethering"));
        ASSERT_TRUE(tethering);
        EXPECT_FALSE(tethering->isVisible());
    }

} // namespace
} // namespace vantplex::test
