// The main window around the device frame: the page resized by dragging its edge, the
// orientation button and action, the grid and grid-snapping keys.
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/HintManager.h"
#include "editor/shell/PageWorkerSizer.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/forms/UXSpeedButton.h"

namespace vantplex::test {
namespace {

    using MainWindowShellTest = MainWindowTest;

    // A mouse event at a point of the page content, through the editor's view.
    void SendAt(TFrm_Main* AForm, QEvent::Type AType, const QPointF& AContentPoint, Qt::MouseButton AButton,
                Qt::MouseButtons AButtons)
    {
        TVantPageWorker* worker = AForm->PageWorker();
        QWidget* viewport = AForm->ScrollArea()->viewport();
        const QPoint local = AForm->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(AContentPoint));
        QMouseEvent event(AType, QPointF(local), QPointF(viewport->mapToGlobal(local)), AButton, AButtons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    TEST_F(MainWindowShellTest, DraggingTheRightEdgeOfADesktopPageWidensItAndTheStatusLineSaysSo)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_EQ(worker->GetContentSize(), QSizeF(1200, 800));
        // The window's chrome around the page: the page at (8, 30).
        EXPECT_EQ(worker->Content()->Position(), QPointF(8, 30));
        // Scrolled so that the right edge shows.
        form->ScrollArea()->HoriScrollBar().SetValue(form->ScrollArea()->HoriScrollBar().Max());
        // The outer edge of the chrome right of the page.
        const QPointF edge(1208, 300);
        SendAt(form, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(worker->PageWorkerSizer()->Visible());
        SendAt(form, QEvent::MouseMove, edge + QPointF(50, 0), Qt::NoButton, Qt::LeftButton);
        SendAt(form, QEvent::MouseMove, edge + QPointF(100, 0), Qt::NoButton, Qt::LeftButton);
        SendAt(form, QEvent::MouseButtonRelease, edge + QPointF(100, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(worker->PageWorkerSizer()->Visible());
        EXPECT_EQ(worker->GetContentSize(), QSizeF(1300, 800));
        EXPECT_EQ(form->StatusLabel()->text(), QStringLiteral("p - 首页 [ 1300 x 800 ]"));
        EXPECT_EQ(worker->CurrentPage()->GetPageDocument()->GetPageSize(), QSize(1300, 800));
        // A desktop project has no orientation button.
        EXPECT_FALSE(form->OrientationButton()->isVisible());
    }

    TEST_F(MainWindowShellTest, OnlyAnEmptyPhonePageTurnsAndTheButtonSaysWhichWay)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_EQ(worker->GetContentSize(), QSizeF(360, 640));
        TUXSpeedButton* button = form->OrientationButton();
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(THintManager::HintText(button), QStringLiteral("切换为横屏"));
        // The button runs the action: the empty page turns.
        button->click();
        EXPECT_EQ(worker->ScreenOrientation(), MoLandscape);
        EXPECT_EQ(worker->GetContentSize(), QSizeF(640, 360));
        EXPECT_EQ(worker->ShellFrame()->ScreenOrientation(), MoLandscape);
        EXPECT_EQ(THintManager::HintText(button), QStringLiteral("切换为竖屏"));
        EXPECT_TRUE(Log.Requests.isEmpty());
        // With a component on it the page stays as it is.
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        ASSERT_EQ(PageComponents().size(), 1);
        form->Action(QStringLiteral("Act_ChangeScreenOrint"))->trigger();
        EXPECT_EQ(AlertsWithText(QStringLiteral("亲，只有空白页面才能切换为竖屏")).size(), 1);
        EXPECT_EQ(worker->ScreenOrientation(), MoLandscape);
        EXPECT_EQ(worker->GetContentSize(), QSizeF(640, 360));
    }

    TEST_F(MainWindowShellTest, ThePortraitMessageOnAPageWithComponents)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("phone"), MtMobile));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        ASSERT_EQ(PageComponents().size(), 1);
        form->OrientationButton()->click();
        const QList<TAlertRequest> alerts = AlertsWithText(QStringLiteral("亲，只有空白页面才能切换为横屏"));
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().Title, QStringLiteral("提示"));
        EXPECT_EQ(form->PageWorker()->GetContentSize(), QSizeF(360, 640));
    }

    TEST_F(MainWindowShellTest, CtrlCommaShowsTheGridAndCtrlShiftCommaSnapsToIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        ASSERT_FALSE(worker->IsShowGrid());
        ASSERT_FALSE(worker->IsSnapToGrid());
        // The worker took the settings' grid colour and size for its frame.
        EXPECT_EQ(worker->ShellFrame()->GridColor(), GetAppOption().GetGridLineColor());
        EXPECT_EQ(worker->ShellFrame()->GridSize(), GetAppOption().GetGridSize());
        form->ScrollArea()->setFocus();
        Type(Qt::Key_Comma, Qt::ControlModifier);
        EXPECT_TRUE(worker->IsShowGrid());
        EXPECT_TRUE(worker->ShellFrame()->IsShowGrid());
        EXPECT_TRUE(GetAppOption().GetIsShowGrid());
        form->Action(QStringLiteral("Act_AlignGrid"))->trigger();
        EXPECT_TRUE(worker->IsSnapToGrid());
        EXPECT_TRUE(GetAppOption().GetIsSnapToGrid());
        Type(Qt::Key_Comma, Qt::ControlModifier);
        EXPECT_FALSE(worker->IsShowGrid());
        EXPECT_FALSE(GetAppOption().GetIsShowGrid());
    }

} // namespace
} // namespace vantplex::test
