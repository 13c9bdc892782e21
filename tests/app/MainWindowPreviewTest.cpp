// The main window's full-window preview: F5 lays the controller over the work area and
// hides the side panels; F5 again adds nothing; closing it gives the editor back as it was.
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
#include "render/preview/VantPreviewController.h"

namespace vantplex::test {
namespace {

    using MainWindowPreviewTest = MainWindowTest;

    TEST_F(MainWindowPreviewTest, F5CoversTheWorkAreaAndClosingGivesTheEditorBack)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_TRUE(worker && worker->CurrentPage());
        worker->SetZoomIndex(6);
        const int zoom = worker->ZoomIndex();
        const QPointF place = worker->pos();
        const TShellOS os = worker->ShellOS();
        const bool modified = worker->CurrentPage()->GetIsModified();
        const bool bars = form->ScrollArea()->IsShowScrollBars();
        ASSERT_TRUE(form->LeftPanel()->isVisible());
        ASSERT_TRUE(form->Action(QStringLiteral("Act_CopyCom"))->IsUseShortCut());
        TUXSpeedButton* run = form->findChild<TUXSpeedButton*>(QStringLiteral("Btn_Run"));
        ASSERT_TRUE(run);
        EXPECT_EQ(run->Text(), QStringLiteral("演示"));

        form->setFocus();
        Type(Qt::Key_F5);
        TVantPreviewController* controller = form->PreviewController();
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->isVisible());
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
        EXPECT_EQ(form->findChildren<TVantPreviewController*>().size(), 1);

        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([form] { return form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));
        EXPECT_FALSE(form->PreviewController());
        EXPECT_FALSE(worker->IsPreview());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        EXPECT_TRUE(form->LeftPanel()->isVisible());
        EXPECT_TRUE(form->RightPanel()->isVisible());
        EXPECT_TRUE(form->Action(QStringLiteral("Act_CopyCom"))->IsUseShortCut());
        EXPECT_TRUE(form->Action(QStringLiteral("Act_Preview"))->isEnabled());
        EXPECT_EQ(worker->ZoomIndex(), zoom);
        EXPECT_EQ(form->ZoomBox()->currentIndex(), zoom);
        EXPECT_EQ(worker->ShellOS(), os);
        EXPECT_EQ(worker->pos(), place);
        EXPECT_EQ(worker->CurrentPage()->GetIsModified(), modified);
        EXPECT_EQ(form->ScrollArea()->IsShowScrollBars(), bars);
        EXPECT_FALSE(GetRootUIManger()->StopMainMouseWheel);
        EXPECT_FALSE(GetRootUIManger()->Disabled);
    }

} // namespace
} // namespace vantplex::test
