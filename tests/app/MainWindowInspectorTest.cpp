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
#include "editor/undo/UndoManager.h"

namespace vantplex::test {
namespace {

    using MainWindowInspectorTest = MainWindowTest;

    // Both kinds of move and the sizing are measured against values read at the start. The two
    // moves are then undone one at a time, which shows that neighbouring key presses are recorded
    // apart and not merged into one step.
    TEST_F(MainWindowInspectorTest, ArrowsMoveTheSelectionShiftByTheGridAltArrowsSizeIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        // The keys below are meant for the page, so the work area takes the focus before the first
        // of them.
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        TVantComponent* button = PageComponents().first();
        // The start position is read from the component, not taken to be 100, so the test does not
        // depend on where exactly the component lands.
        const float x = button->X();
        const float width = button->Width();
        Type(Qt::Key_Right);
        EXPECT_FLOAT_EQ(button->X(), x + 1);
        Type(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_FLOAT_EQ(button->X(), x + 1 + float(form->PageWorker()->SnapGridSize()));
        // The first undo takes back only the grid step. With a start of 100 and a grid of 10, x
        // goes 100, 101, 111, then back to 101 and 100.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(button->X(), x + 1);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FLOAT_EQ(button->X(), x);
        // Alt turns the same arrow into a change of size. The moves and undos before it must have
        // left the width alone, or this comparison with the start width would fail.
        Type(Qt::Key_Right, Qt::AltModifier);
        EXPECT_FLOAT_EQ(button->Width(), width + 1);
    }

    // Follows one edit from opening to undo: Return opens the editor, typing goes to its edit box,
    // a second Return commits, and a single Ctrl+Z brings the old text back.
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
        // The focus has to be in the edit box itself; otherwise the next Return or arrow would be
        // handled elsewhere.
        EXPECT_EQ(QApplication::focusWidget(), inputer->Edit());
        // While it is open the editing keys are the editor's.
        EXPECT_TRUE(form->Action(QStringLiteral("Act_MoveComLeft"))->shortcut().isEmpty());
        // The label must end up with exactly "abc", so what is typed here replaces the text the
        // editor opened with and is not added to it.
        QTest::keyClicks(inputer->Edit(), QStringLiteral("abc"));
        // An arrow pressed during the edit must neither close the editor nor commit it.
        Type(Qt::Key_Left);
        EXPECT_TRUE(inputer->isVisible());
        Type(Qt::Key_Return);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_EQ(label->Text(), QStringLiteral("abc"));
        // The selection stays and the keys are the page's again.
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), label);
        // One undo is enough for three typed letters, because the step is recorded for the commit
        // and not for the single keys.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(label->Text(), before);
    }

    // Runs the two ways of closing by key, one after the other, on the same label. After both,
    // recording must be enabled and an arrow must move the label, so a state left behind by the
    // first round would show in the second.
    TEST_F(MainWindowInspectorTest, ClosingTheTextEditorGivesTheKeysAndTheRecordingBack)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_A);
        ASSERT_EQ(PageComponents().size(), 1);
        auto* label = qobject_cast<TVantTextComponent*>(PageComponents().first());
        ASSERT_NE(label, nullptr);
        const QString before = label->Text();
        // The editor object is fetched while it is still closed, and the same pointer serves both
        // rounds. Opening and closing therefore show up as visibility, not as a new object.
        TVantTextInputer* inputer = form->PageWorker()->TextInputer();
        const float x = label->X();

        // Escape: nothing recorded, the arrows move the label again.
        Type(Qt::Key_Return);
        ASSERT_TRUE(inputer->isVisible());
        QTest::keyClicks(inputer->Edit(), QStringLiteral("abc"));
        Type(Qt::Key_Escape);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_EQ(label->Text(), before);
        // Recording is off while the editor is open. If Escape left it off, later changes to the
        // page could not be undone.
        EXPECT_TRUE(form->PageWorker()->UndoManager()->Enable());
        // The move action gives up its shortcut during the edit, so closing has to put it back
        // before the arrow below can work.
        EXPECT_FALSE(form->Action(QStringLiteral("Act_MoveComLeft"))->shortcut().isEmpty());
        Type(Qt::Key_Right);
        EXPECT_FLOAT_EQ(label->X(), x + 1);

        // Enter: the text is set, and the arrows are the page's too.
        Type(Qt::Key_Return);
        ASSERT_TRUE(inputer->isVisible());
        QTest::keyClicks(inputer->Edit(), QStringLiteral("xyz"));
        Type(Qt::Key_Return);
        EXPECT_EQ(label->Text(), QStringLiteral("xyz"));
        EXPECT_TRUE(form->PageWorker()->UndoManager()->Enable());
        Type(Qt::Key_Right);
        // The expected offset is 2 because the label already moved by 1 after Escape. The commit
        // itself must not shift it.
        EXPECT_FLOAT_EQ(label->X(), x + 2);
    }

    // Opens the editor by mouse and closes it by pressing elsewhere on the page. Unlike Escape,
    // that press keeps the typed text.
    TEST_F(MainWindowInspectorTest, ADoubleClickOpensTheTextEditorAndAPressOnThePageCommitsIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_A);
        ASSERT_EQ(PageComponents().size(), 1);
        auto* label = qobject_cast<TVantTextComponent*>(PageComponents().first());
        ASSERT_NE(label, nullptr);
        QWidget* viewport = form->ScrollArea()->viewport();
        // The label's centre goes from its own coordinates to the scene and from there to the
        // viewport, since the mouse events are sent to the viewport.
        const QPoint on = form->ScrollArea()->mapFromScene(label->mapToScene(label->boundingRect().center()));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, on);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, on);
        TVantTextInputer* inputer = form->PageWorker()->TextInputer();
        ASSERT_TRUE(inputer->isVisible());
        EXPECT_FALSE(form->PageWorker()->UndoManager()->Enable());
        QTest::keyClicks(inputer->Edit(), QStringLiteral("q"));
        const TVantPageWorker* worker = form->PageWorker();
        // The content position (700, 600) lies well away from the label, which was made with the
        // pointer at (100, 100). A point on the label could not stand for a press on the empty
        // page.
        const QPoint away = form->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(QPointF(700, 600)));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, away);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_EQ(label->Text(), QStringLiteral("q"));
        EXPECT_TRUE(form->PageWorker()->UndoManager()->Enable());
    }

    TEST_F(MainWindowInspectorTest, SavingTakesTheTextBeingTypedOverThePage)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_A);
        ASSERT_EQ(PageComponents().size(), 1);
        auto* label = qobject_cast<TVantTextComponent*>(PageComponents().first());
        ASSERT_NE(label, nullptr);
        Type(Qt::Key_Return);
        TVantTextInputer* inputer = form->PageWorker()->TextInputer();
        ASSERT_TRUE(inputer->isVisible());
        QTest::keyClicks(inputer->Edit(), QStringLiteral("saved"));
        // Return is not pressed, and the action is triggered directly with the editor still open,
        // so only the save can have committed the text.
        form->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_EQ(label->Text(), QStringLiteral("saved"));
        EXPECT_TRUE(form->PageWorker()->UndoManager()->Enable());
    }

    // Sets a remark with OK, tries another one with Cancel, then undoes once. The text left after
    // the undo tells whether Cancel recorded anything.
    TEST_F(MainWindowInspectorTest, CtrlMEditsTheRemarkAsOneStepAndCancelChangesNothing)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        TVantComponent* button = PageComponents().first();
        Type(Qt::Key_M, Qt::ControlModifier);
        // The memo is fetched after the key call has returned, so it opens without holding up the
        // caller and the test can fill it in and click its buttons.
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
        // The first memo is closed by now, so its pointer is replaced with that of the new one
        // before use.
        memo = TModalMemo::Current();
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->Text(), QStringLiteral("备注"));
        memo->Memo()->setPlainText(QStringLiteral("other"));
        QTest::mouseClick(memo->CancelButton(), Qt::LeftButton);
        EXPECT_EQ(button->RemarkText(), QStringLiteral("备注"));

        form->ScrollArea()->setFocus();
        // One undo must empty the remark. Had Cancel recorded a step of its own, this undo would
        // be spent on it and the first remark would still be there.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(button->RemarkText().isEmpty());
    }

    // The focus is set only once, at the start. After OK and after Cancel the test goes straight
    // on to an arrow key, so closing the memo has to give the focus back by itself.
    TEST_F(MainWindowInspectorTest, TheArrowsMoveTheSelectionAgainOnceTheRemarkMemoCloses)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        TVantComponent* button = PageComponents().first();
        const float x = button->X();
        Type(Qt::Key_M, Qt::ControlModifier);
        TModalMemo* memo = TModalMemo::Current();
        ASSERT_NE(memo, nullptr);
        memo->Memo()->setPlainText(QStringLiteral("备注"));
        QTest::mouseClick(memo->OkButton(), Qt::LeftButton);
        Type(Qt::Key_Right);
        EXPECT_FLOAT_EQ(button->X(), x + 1);

        Type(Qt::Key_M, Qt::ControlModifier);
        memo = TModalMemo::Current();
        ASSERT_NE(memo, nullptr);
        QTest::mouseClick(memo->CancelButton(), Qt::LeftButton);
        Type(Qt::Key_Right);
        EXPECT_FLOAT_EQ(button->X(), x + 2);
    }

    // Drags the panel far past the left edge and checks where it stops, using a memo opened
    // directly with no callback.
    TEST_F(MainWindowInspectorTest, TheMemoPanelDragsByItsTitleAndKeepsTwentyPixelsInView)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TModalMemo* memo = TModalMemo::ShowModal(form, QStringLiteral("t"), QString(), nullptr);
        QWidget* panel = memo->Background();
        EXPECT_EQ(panel->x(), (memo->width() - TModalMemo::PanelWidth) / 2);
        // The point is 40 pixels in and 20 down from the panel's corner, given in the memo's
        // coordinates because the memo receives the mouse events.
        const QPoint grip = panel->pos() + QPoint(40, 20);
        QTest::mousePress(memo, Qt::LeftButton, Qt::NoModifier, grip);
        // The move event is built by hand so that it reports the left button as held, which marks
        // it as part of a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip - QPoint(5000, 0)), QPointF(), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(memo, &move);
        QTest::mouseRelease(memo, Qt::LeftButton, Qt::NoModifier, grip - QPoint(5000, 0));
        // The drag asks for 5000 pixels to the left but stops with the panel's right edge at 20. A
        // panel 400 wide would stop at x = -380.
        EXPECT_EQ(panel->x(), 20 - panel->width());
        QTest::mouseClick(memo->CancelButton(), Qt::LeftButton);
        EXPECT_EQ(TModalMemo::Current(), nullptr);
    }

} // namespace
} // namespace vantplex::test
