// The main window's keys on the selection: arrows move it (Shift by the grid), Alt+arrows
// size it, Enter edits a text in place, Ctrl+M edits the remark; each is one undo step.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/ModalMemo.h"
#include "components/VantGroup.h"
#include "components/VantTextComponent.h"
#include "editor/inspector/VantTextInputer.h"

namespace vantplex::test {
namespace {

    using MainWindowInspectorTest = MainWindowTest;

    TEST_F(MainWindowInspectorTest, ArrowsMoveTheSelectionShiftByTheGridAltArrowsSizeIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        TVantComponent* button = PageComponents().first();
        const float x = button->X();
        const float width = button->Width();
        Type(Qt::Key_Right);
        EXPECT_FLOAT_EQ(button->X(), x + 1);
        Type(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_FLOAT_EQ(button->X(), x + 1 + float(form->PageWorker()->SnapGridSize()));
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(button->X(), x + 1);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(button->X(), x);
        Type(Qt::Key_Right, Qt::AltModifier);
        EXPECT_FLOAT_EQ(button->Width(), width + 1);
    }

    TEST_F(MainWindowInspectorTest, EnterEditsALabelsTextInPlaceAsOneStep)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_A);
        ASSERT_EQ(PageComponents().size(), 1);
        auto* label = qobject_cast<TVantTextComponent*>(PageComponents().first());
        ASSERT_NE(label, nullptr);
        const QString before = label->Text();
        Type(Qt::Key_Return);
        TVantTextInputer* inputer = form->PageWorker()->TextInputer();
        ASSERT_TRUE(inputer->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), inputer->Edit());
        // While it is open the editing keys are the editor's.
        EXPECT_TRUE(form->Action(QStringLiteral("Act_MoveComLeft"))->shortcut().isEmpty());
        QTest::keyClicks(inputer->Edit(), QStringLiteral("abc"));
        Type(Qt::Key_Left);
        EXPECT_TRUE(inputer->isVisible());
        Type(Qt::Key_Return);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_EQ(label->Text(), QStringLiteral("abc"));
        // The selection stays and the keys are the page's again.
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), label);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(label->Text(), before);
    }

    TEST_F(MainWindowInspectorTest, CtrlMEditsTheRemarkAsOneStepAndCancelChangesNothing)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        TVantComponent* button = PageComponents().first();
        Type(Qt::Key_M, Qt::ControlModifier);
        TModalMemo* memo = TModalMemo::Current();
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->Title(), QStringLiteral("请输入备注"));
        EXPECT_EQ(memo->parentWidget(), form);
        memo->Memo()->setPlainText(QStringLiteral("备注"));
        QTest::mouseClick(memo->OkButton(), Qt::LeftButton);
        EXPECT_EQ(TModalMemo::Current(), nullptr);
        EXPECT_EQ(button->RemarkText(), QStringLiteral("备注"));
        // The selection stayed.
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), button);

        form->ScrollArea()->setFocus();
        Type(Qt::Key_M, Qt::ControlModifier);
        memo = TModalMemo::Current();
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->Text(), QStringLiteral("备注"));
        memo->Memo()->setPlainText(QStringLiteral("other"));
        QTest::mouseClick(memo->CancelButton(), Qt::LeftButton);
        EXPECT_EQ(button->RemarkText(), QStringLiteral("备注"));

        form->ScrollArea()->setFocus();
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(button->RemarkText().isEmpty());
    }

    TEST_F(MainWindowInspectorTest, TheMemoPanelDragsByItsTitleAndKeepsTwentyPixelsInView)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TModalMemo* memo = TModalMemo::ShowModal(form, QStringLiteral("t"), QString(), nullptr);
        QWidget* panel = memo->Background();
        EXPECT_EQ(panel->x(), (memo->width() - TModalMemo::PanelWidth) / 2);
        const QPoint grip = panel->pos() + QPoint(40, 20);
        QTest::mousePress(memo, Qt::LeftButton, Qt::NoModifier, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip - QPoint(5000, 0)), QPointF(), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(memo, &move);
        QTest::mouseRelease(memo, Qt::LeftButton, Qt::NoModifier, grip - QPoint(5000, 0));
        EXPECT_EQ(panel->x(), 20 - panel->width());
        QTest::mouseClick(memo->CancelButton(), Qt::LeftButton);
        EXPECT_EQ(TModalMemo::Current(), nullptr);
    }

} // namespace
} // namespace vantplex::test
