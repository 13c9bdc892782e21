// The main window's keys, mouse and window state beyond the shortcuts: the space bar over a
// selected popup panel, a dialog over the window keeping the window's keys and rules out,
// the memo that Escape closes first, a release in the work area bringing the open page into
// the page tree's view, Ctrl+1, the selection frame's focus, the copies edit, and a
// maximised window coming back maximised from the task bar.
#include <QAbstractScrollArea>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/ModalMemo.h"
#include "controls/CustomCursor.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/edits/NumberEdits.h"
#include "editor/VantSelectFrame.h"
#include "editor/inspector/VantTextInputer.h"
#include "project/manager/ProjectDisplay.h"

namespace vantplex::test {
namespace {

    using MainWindowInputTest = MainWindowTest;

    // A press and a release of the left button at a point of the window, through the
    // window system as a user's click comes.
    void ClickWindowAt(TFrm_Main* AForm, const QPoint& APoint)
    {
        QWindow* window = AForm->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, APoint);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, APoint);
    }

    // The window point over a point of the page content.
    QPoint WindowPointOf(TFrm_Main* AForm, const QPointF& AContentPoint)
    {
        TVantPageWorker* worker = AForm->PageWorker();
        const QPoint local = AForm->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(AContentPoint));
        return AForm->ScrollArea()->viewport()->mapTo(AForm, local);
    }

    TEST_F(MainWindowInputTest, SpaceOverTheSelectedPopupPanelOpensItsTextElsewhereItPans)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        TVantComponent* panel =
            form->MainManager()->CreateComponentAt(QStringLiteral("PopupPanel"), QPointF(100, 100), true);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(IsInvisualInteractiveCom(panel));
        worker->ActiveGroup()->SelOneItem(panel);
        worker->UpdateSelection(true);
        form->ScrollArea()->setFocus();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);

        // The mouse away from the panel: the space bar pans.
        PointAt(QPointF(panel->X() + panel->Width() + 200, panel->Y() + panel->Height() + 200));
        QTest::keyPress(target, Qt::Key_Space);
        EXPECT_TRUE(worker->IsDragging());
        EXPECT_FALSE(worker->IsTextInputerVisible());
        QTest::keyRelease(target, Qt::Key_Space);
        EXPECT_FALSE(worker->IsDragging());

        // Over it: its text editor opens and nothing pans.
        PointAt(QPointF(panel->X() + 10, panel->Y() + 10));
        QTest::keyPress(target, Qt::Key_Space);
        EXPECT_TRUE(worker->IsTextInputerVisible());
        EXPECT_FALSE(worker->IsDragging());
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Space);
        EXPECT_FALSE(worker->IsDragging());
    }

    TEST_F(MainWindowInputTest, WithADialogOpenCtrlSSavesNothingAndTheRulesWaitForIt)
    {
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(path);
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        ASSERT_TRUE(form->Action(QStringLiteral("Act_ProjectSave"))->isEnabled());
        const QByteArray before = ReadFileBytes(path);

        auto* dialog = new QDialog(form);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* edit = new QLineEdit(dialog);
        (new QVBoxLayout(dialog))->addWidget(edit);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(ReadFileBytes(path), before) << "the dialog has the keys";
        EXPECT_TRUE(form->ProjectManager()->CanSave());

        // The rules do not run while the dialog is up: the selection made meanwhile leaves
        // the actions as they were.
        EXPECT_TRUE(form->IsActionListSuspended());
        const bool exportBefore = form->Action(QStringLiteral("Act_ExportControlFragment"))->isEnabled();
        ASSERT_TRUE(exportBefore) << "the new button is selected";
        form->PageWorker()->ActiveGroup()->SelNone();
        form->ActionListUpdate();
        EXPECT_EQ(form->Action(QStringLiteral("Act_ExportControlFragment"))->isEnabled(), exportBefore);

        // The dialog going runs the rules again, whether or not the window is activated
        // afterwards (a dialog may go while another window has the focus).
        dialog->close();
        EXPECT_FALSE(form->IsActionListSuspended());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_ExportControlFragment"))->isEnabled());
        // The window's own keys again.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->ScrollArea()->setFocus();
        QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_NE(ReadFileBytes(path), before);
        EXPECT_FALSE(form->ProjectManager()->CanSave());
    }

    TEST_F(MainWindowInputTest, EscapeClosesTheOpenMemoFirstAndLettersWaitForIt)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        TVantComponent* button = PageComponents().first();
        form->Action(QStringLiteral("Act_FullScreen"))->trigger();
        ASSERT_TRUE(form->IsFullScreen());

        int cancelled = 0;
        int accepted = 0;
        // The memo deletes itself once closed: it is watched, never read after it went.
        const QPointer<TModalMemo> memo = TModalMemo::ShowModal(
            form, QStringLiteral("t"), QStringLiteral("x"), [&](const QString&) { ++accepted; }, [&] { ++cancelled; });
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(form->ModelMemo(), memo) << "the window learns of the memo";
        QWindow* window = form->windowHandle();
        // A letter is the memo's: no component comes.
        PointAt(QPointF(300, 300));
        QTest::keyClick(window, Qt::Key_B);
        EXPECT_EQ(PageComponents().size(), 1);

        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(!memo || memo->isHidden());
        EXPECT_TRUE(form->IsFullScreen()) << "Escape went to the memo only";
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), button) << "the selection stays";
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->ModelMemo() == nullptr; }, 5000));

        // Without a memo Escape clears the selection, then leaves full screen.
        form->ScrollArea()->setFocus();
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(form->PageWorker()->ActiveGroup()->SelItems().isEmpty());
        EXPECT_TRUE(form->IsFullScreen());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(form->IsFullScreen());
    }

    TEST_F(MainWindowInputTest, AReleaseInTheWorkAreaWithNothingSelectedBringsTheOpenPageIntoTheTree)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        IProjectDisplay* display = form->ProjectDisplay();
        ASSERT_NE(display, nullptr);
        TVantPage* first = display->GetCurrentOpenPage();
        ASSERT_NE(first, nullptr);
        for (int i = 0; i < 40; ++i)
            ASSERT_NE(display->ExecuteAction(paNewPage, nullptr), nullptr);
        QCoreApplication::processEvents();
        display->OpenPage(first);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->PageWorker()->CurrentPage(), first);
        auto* tree = qobject_cast<QAbstractScrollArea*>(display->GetControl());
        ASSERT_NE(tree, nullptr);
        QScrollBar* bar = tree->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the tree scrolls";
        TVantComponent* button =
            form->MainManager()->CreateComponentAt(QStringLiteral("Button"), QPointF(100, 100), true);
        ASSERT_NE(button, nullptr);

        // A click that selects the button leaves the tree where it is.
        form->PageWorker()->ActiveGroup()->SelNone();
        bar->setValue(bar->maximum());
        ClickWindowAt(form, WindowPointOf(form, QPointF(button->X() + 5, button->Y() + 5)));
        ASSERT_EQ(form->PageWorker()->ActiveGroup()->GetSelOneItem(), button);
        EXPECT_EQ(bar->value(), bar->maximum());

        // A click on the empty page: nothing selected, the open page's row comes into view.
        const QPoint empty = WindowPointOf(form, QPointF(400, 300));
        ASSERT_TRUE(
            form->ScrollArea()->viewport()->rect().contains(form->ScrollArea()->viewport()->mapFrom(form, empty)));
        ClickWindowAt(form, empty);
        ASSERT_TRUE(form->PageWorker()->ActiveGroup()->SelItems().isEmpty());
        // The first page's row lies near the tree's top (under the project's own row).
        EXPECT_LT(bar->value(), 3 * 28);

        // A release outside the work area does not move the tree.
        bar->setValue(bar->maximum());
        ClickWindowAt(form, form->StatusLabel()->mapTo(form, QPoint(2, 2)));
        EXPECT_EQ(bar->value(), bar->maximum());
    }

    TEST_F(MainWindowInputTest, CtrlOneZoomsBackToFullSizeAndTheSearchActionFocusesTheSearchBox)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        const int full = TVantPageWorker::ZoomRangeList().indexOf(QStringLiteral("100%"));
        form->ScrollArea()->setFocus();
        QWindow* window = form->windowHandle();
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
        ASSERT_EQ(worker->ZoomIndex(), full + 2);
        QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(worker->ZoomIndex(), full);
        EXPECT_EQ(form->ZoomBox()->currentText(), QStringLiteral("100%"));

        form->Action(QStringLiteral("Act_SetSearchEditFocus"))->trigger();
        EXPECT_TRUE(form->SearchBox()->hasFocus());
    }

    TEST_F(MainWindowInputTest, TheSelectionFrameLosingTheFocusSwitchesTheSelectionKeysOffUnlessOverTheTree)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 1);
        TAcrossAction* del = form->Action(QStringLiteral("Act_DeleteCom"));
        ASSERT_TRUE(form->ScrollArea()->hasFocus());
        ASSERT_TRUE(del->IsUseShortCut());

        // The editor pane loses the focus (to nothing) with the mouse over the page.
        form->ScrollArea()->clearFocus();
        EXPECT_FALSE(del->IsUseShortCut());
        // It comes back: the frame has the focus again and the keys are on.
        form->ScrollArea()->setFocus();
        EXPECT_TRUE(del->IsUseShortCut());

        // The mouse over the page tree keeps them.
        QWidget* tree = form->ProjectDisplay()->GetControl();
        QWidget* treePort =
            qobject_cast<QAbstractScrollArea*>(tree) ? qobject_cast<QAbstractScrollArea*>(tree)->viewport() : tree;
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(treePort->mapToGlobal(QPoint(10, 10))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(treePort, &move);
        form->ScrollArea()->clearFocus();
        EXPECT_TRUE(del->IsUseShortCut());
    }

    TEST_F(MainWindowInputTest, TheCopiesEditSelectsItsTextOnAClickAndEnterCreatesTheFirstMatch)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TNumberEdit* copies = form->CopiesEdit();
        copies->SetText(QStringLiteral("1"));
        QTest::mouseClick(copies, Qt::LeftButton, Qt::NoModifier, QPoint(copies->width() - 4, copies->height() / 2));
        EXPECT_EQ(copies->selectedText(), QStringLiteral("1"));

        // The search box holds matches for "Button" (it never had the focus, so nothing
        // emptied it); Enter in the copies edit makes three of the first.
        TQuickComboEdit* search = form->SearchBox();
        search->setText(QStringLiteral("Button"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
        QApplication::sendEvent(search, &release);
        ASSERT_FALSE(search->MatchEntries().empty());
        const QString kind = search->MatchEntries().front().Key;
        copies->setFocus();
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("3"));
        QTest::keyClick(copies, Qt::Key_Return);
        EXPECT_EQ(GetAppOption().GetCreateNewComCopies(), 3);
        const QList<TVantComponent*> made = PageComponents();
        ASSERT_EQ(made.size(), 3) << kind.toStdString();
        for (TVantComponent* com : made)
            EXPECT_EQ(com->TypeID(), kind);
        EXPECT_TRUE(search->text().isEmpty());
        // Enter again: the box is empty, nothing more is made.
        QTest::keyClick(copies, Qt::Key_Return);
        EXPECT_EQ(PageComponents().size(), 3);
    }

    TEST_F(MainWindowInputTest, AMaximisedWindowComesBackMaximisedAfterMinimising)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->setWindowState(Qt::WindowMaximized);
        form->setWindowState(Qt::WindowMinimized);
        // The window manager hands it back in its normal state.
        form->setWindowState(Qt::WindowNoState);
        EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);

        // A window that was not maximised stays as it was.
        form->setWindowState(Qt::WindowNoState);
        form->setWindowState(Qt::WindowMinimized);
        form->setWindowState(Qt::WindowNoState);
        EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    }

} // namespace
} // namespace vantplex::test

namespace vantplex::test {
namespace {

    using MainWindowInputMouseTest = MainWindowTest;

    TEST_F(MainWindowInputMouseTest, APressOffTheOpenTextEditorClosesItKeepingTheText)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPageWorker* worker = form->PageWorker();
        TVantComponent* label =
            form->MainManager()->CreateComponentAt(QStringLiteral("Label"), QPointF(100, 100), true);
        ASSERT_NE(label, nullptr);
        worker->ActiveGroup()->SelOneItem(label);
        worker->UpdateSelection(true);
        worker->ShowTextInputer();
        ASSERT_TRUE(worker->IsTextInputerVisible());
        QWidget* inputer = worker->TextInputer();
        QWidget* focusBefore = QApplication::focusWidget();

        // A press on the editor itself leaves it open.
        ClickWindowAt(form, inputer->mapTo(form, inputer->rect().center()));
        EXPECT_TRUE(worker->IsTextInputerVisible());
        // A press on the status line (which takes no focus) closes it.
        ClickWindowAt(form, form->StatusLabel()->mapTo(form, QPoint(2, 2)));
        EXPECT_FALSE(worker->IsTextInputerVisible());
        Q_UNUSED(focusBefore);
    }

    TEST_F(MainWindowInputMouseTest, TheCustomCursorPictureStandsInForTheSystemCursorWhileItShows)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        TCustomCursor::SetCursor(picture, 0, 0);
        TCustomCursor::Show(0, 0);
        ASSERT_TRUE(TCustomCursor::IsShown());
        const QPoint at = form->StatusLabel()->mapTo(form, QPoint(3, 3));
        QWindow* window = form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        QWidget* shown = TCustomCursor::GetCustomCursor();
        const QPoint corner = shown->parentWidget()
            ? form->mapFromGlobal(shown->parentWidget()->mapToGlobal(shown->pos()))
            : form->mapFromGlobal(shown->pos());
        EXPECT_EQ(corner, at) << "the picture sits at the press";
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "still shown";

        TCustomCursor::Close();
        QTest::mouseMove(window, at + QPoint(5, 5));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the system cursor is back";
        TCustomCursor::Release();
    }

    TEST_F(MainWindowInputMouseTest, TheEditingKeysStayAsTheyAreWhileTwoPopupsAreOpen)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TAcrossAction* del = form->Action(QStringLiteral("Act_DeleteCom"));
        form->DeactiveAllComActionShortCuts();
        ASSERT_FALSE(del->IsUseShortCut());
        QMenu outer(form);
        outer.addAction(QStringLiteral("a"));
        QMenu inner(form);
        inner.addAction(QStringLiteral("b"));
        outer.popup(form->mapToGlobal(QPoint(100, 100)));
        inner.popup(form->mapToGlobal(QPoint(140, 120)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return outer.isVisible() && inner.isVisible(); }, 5000));
        form->ActiveComActionShortCuts();
        EXPECT_FALSE(del->IsUseShortCut());
        inner.close();
        outer.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !outer.isVisible() && !inner.isVisible(); }, 5000));
        form->ActiveComActionShortCuts();
        EXPECT_TRUE(del->IsUseShortCut());
    }

} // namespace
} // namespace vantplex::test
