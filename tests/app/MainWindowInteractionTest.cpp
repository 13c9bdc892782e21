// The main window's interaction panel: under the work area behind a bar, it shows the one
// selected component, follows undo and redo, completes chosen targets and lets go of the
// page when the project closes.
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/interactions/CmdFrames.h"
#include "editor/interactions/FrameCmdControls.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/InteractiveTargetSelectors.h"
#include "editor/undo/UndoManager.h"

namespace vantplex::test {
namespace {

    using MainWindowInteractionTest = MainWindowTest;

    // Walks the panel through its states in order: no selection, one component, two, none, a
    // chosen target with undo and redo, and the closed project. It is enabled only while exactly
    // one component is selected.
    TEST_F(MainWindowInteractionTest, ThePanelSitsUnderTheWorkAreaAndShowsTheOneSelectedComponent)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TFrame_InteractivePanel* panel = form->InteractivePanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(form->WorkArea()->isAncestorOf(panel));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->height(), 180);
        EXPECT_GT(panel->y(), form->PageWorkContainer()->y());
        TUXSplitter* bar = form->InteractiveSplitter();
        ASSERT_NE(bar, nullptr);
        // The bar can shrink the panel down to its title bar but no further, so the title stays in
        // reach.
        EXPECT_EQ(bar->MinSize(), float(panel->TitleBarHeight()));
        EXPECT_EQ(bar->MaxSize(), 300.0f);
        EXPECT_EQ(panel->PageWorker(), form->PageWorker());
        EXPECT_FALSE(panel->IsEnabledPanel());

        TMainManager* manager = form->MainManager();
        TVantComponent* a = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(20, 20), true);
        TVantComponent* b = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(200, 20), true);
        ASSERT_TRUE(a && b);
        TVantGroup* group = form->PageWorker()->ActiveGroup();
        group->SelOneItem(a);
        // The events are processed before the panel is checked, so that an update queued by the
        // change of selection has run. The same holds after the later selections, undo and redo.
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel->IsEnabledPanel());
        EXPECT_EQ(panel->CurrentCom(), a);
        EXPECT_GT(panel->Lst_Events()->count(), 0);

        group->AddComToSelItems(b);
        group->SelCurrentItems();
        QCoreApplication::processEvents();
        // Two selected components disable the panel just as an empty selection does, since it can
        // show the entries of only one.
        EXPECT_FALSE(panel->IsEnabledPanel());
        group->SelNone();
        QCoreApplication::processEvents();
        EXPECT_FALSE(panel->IsEnabledPanel());

        // A target chosen for the selected component is one undo step that the panel follows.
        group->SelOneItem(a);
        QCoreApplication::processEvents();
        // Choosing a target asks the user through a prompt, and the answer has to be in place
        // before the callback runs.
        Log.Answer = mrOk;
        // The callback is checked first because calling an empty one would throw or crash instead
        // of failing the test.
        ASSERT_TRUE(panel->OnInteractiveTargetSelect);
        // The test calls the panel's callback itself, as if a target selector had reported b's ID
        // for the first entry of a.
        panel->OnInteractiveTargetSelect(panel, a, a->InteractiveEntries().Items.First(), b->ID(), QString(),
                                         QString());
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_EQ(Log.Requests.first().Title, QStringLiteral("选择"));
        EXPECT_EQ(panel->Lst_Targets()->count(), 1);
        EXPECT_TRUE(form->PageWorker()->CurrentPage()->GetIsModified());
        form->Action(QStringLiteral("Act_Undo"))->trigger();
        QCoreApplication::processEvents();
        // The undo removes the target but must leave the panel on the same component, so that the
        // emptied target list is seen and not a blank panel.
        EXPECT_EQ(panel->CurrentCom(), a);
        EXPECT_EQ(panel->Lst_Targets()->count(), 0);
        form->Action(QStringLiteral("Act_Redo"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->Lst_Targets()->count(), 1);

        // Closing the project lets go of the page's components.
        ASSERT_TRUE(form->CloseProjectQuery(false));
        // The panel keeps plain pointers to the component and the page worker. Both have to be
        // null once the project is closed, and the lists empty, so that nothing in it refers to
        // the closed page.
        EXPECT_EQ(panel->CurrentCom(), nullptr);
        EXPECT_EQ(panel->PageWorker(), nullptr);
        EXPECT_EQ(panel->Lst_Events()->count(), 0);
        EXPECT_FALSE(panel->IsEnabledPanel());
    }

    // Counts the steps in the page's history around two things: looking at three commands, which
    // must add none, and confirming a new delay, which must add one. An undo then has to reach the
    // command and its editor alike.
    TEST_F(MainWindowInteractionTest, ACommandsEditorRecordsOneUndoStepPerChangeAndNoneForShowing)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TFrame_InteractivePanel* panel = form->InteractivePanel();
        TMainManager* manager = form->MainManager();
        TVantComponent* a = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(20, 20), true);
        TVantComponent* b = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(200, 20), true);
        ASSERT_TRUE(a && b);
        TInteractiveEntry* entry = a->InteractiveEntries().Items.First();
        TInteractiveCommand* move = a->AddInteractiveCmd(entry, EventClick, b, QStringLiteral("Move"), true).Command;
        ASSERT_NE(move, nullptr);
        // The delay is written straight into the parameters before the steps are counted, so 100
        // is the known value that the undo must bring back.
        move->Params.Find(QStringLiteral("Delay"))->Value = 100;
        a->AddInteractiveCmd(entry, EventClick, b, QStringLiteral("Rotate"), true);
        a->AddInteractiveCmd(entry, EventClick, b, QStringLiteral("Change Visibility"), true);
        TUndoManager* undo = form->PageWorker()->UndoManager();
        // There may be no history for the page yet, and that counts as zero steps.
        const auto steps = [undo] { return undo->CurrentPage() ? undo->CurrentPage()->Count() : 0; };
        // Adding the commands may already have recorded steps, so later counts are compared with
        // this number and not with zero.
        const int before = steps();

        form->PageWorker()->ActiveGroup()->SelOneItem(a);
        QCoreApplication::processEvents();
        ASSERT_EQ(panel->Lst_Commands()->count(), 3);
        // The rows are clicked from last to first so that the loop ends on row 0, the Move
        // command, whose editor is used next.
        for (int row = 2; row >= 0; --row) {
            panel->ClickCommandRow(row);
            ASSERT_NE(dynamic_cast<TFrame_CmdBase*>(panel->ParamPanel()), nullptr) << row;
            EXPECT_TRUE(panel->ParamPanel()->isVisible());
        }
        EXPECT_EQ(steps(), before) << "showing a command records nothing";

        auto* frame = dynamic_cast<TFrame_CmdMove*>(panel->ParamPanel());
        ASSERT_NE(frame, nullptr);
        TCmdSpinBox* delay = frame->Helper()->DelayFrame()->Spn_delay();
        EXPECT_EQ(delay->text(), QStringLiteral("100"));
        // Selecting the old text makes the typed digits replace it; otherwise they would be added
        // to the 100.
        delay->selectAll();
        QTest::keyClicks(delay, QStringLiteral("120"));
        QTest::keyClick(delay, Qt::Key_Return);
        EXPECT_EQ(move->GetValue(QStringLiteral("Delay")).toInt(), 120);
        // Three digits and Return make one step, because the confirmed value is recorded and not
        // the single keys.
        EXPECT_EQ(steps(), before + 1);
        EXPECT_TRUE(form->PageWorker()->CurrentPage()->GetIsModified());

        form->Action(QStringLiteral("Act_Undo"))->trigger();
        QCoreApplication::processEvents();
        // After the undo the command is taken from the panel again and recognised by its name. The
        // earlier pointer is not used any more, as an undo may rebuild the commands. The editor
        // frame is looked up again for the same reason.
        TInteractiveCommand* shown = panel->SelectedCommand();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->CmdName, QStringLiteral("Move"));
        EXPECT_EQ(shown->GetValue(QStringLiteral("Delay")).toInt(), 100);
        auto* again = dynamic_cast<TFrame_CmdMove*>(panel->ParamPanel());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Helper()->DelayFrame()->Spn_delay()->text(), QStringLiteral("100"));
    }

    // Separates two meanings of Ctrl+Z in a focused delay box. After Return it undoes the page's
    // last step, from 120 to 100; with unconfirmed typing in the box it undoes only that typing.
    TEST_F(MainWindowInteractionTest, ADelayTypedIntoTheEditorIsUndoneByCtrlZWhileTheBoxKeepsTheFocus)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TFrame_InteractivePanel* panel = form->InteractivePanel();
        TMainManager* manager = form->MainManager();
        TVantComponent* a = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(20, 20), true);
        TVantComponent* b = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(200, 20), true);
        ASSERT_TRUE(a && b);
        TInteractiveEntry* entry = a->InteractiveEntries().Items.First();
        TInteractiveCommand* move = a->AddInteractiveCmd(entry, EventClick, b, QStringLiteral("Move"), true).Command;
        ASSERT_NE(move, nullptr);
        move->Params.Find(QStringLiteral("Delay"))->Value = 100;
        form->PageWorker()->ActiveGroup()->SelOneItem(a);
        QCoreApplication::processEvents();
        // No row is clicked here: selecting the component is enough to bring up the editor of its
        // one command.
        auto* frame = dynamic_cast<TFrame_CmdMove*>(panel->ParamPanel());
        ASSERT_NE(frame, nullptr);

        // The frame keeps its own looks under the window's style sheet (no dark bar).
        const QImage picture = frame->grab().toImage();
        int dark = 0;
        // Pixels with a grey value under 80 count as dark, and fewer than one in fifty may be. A
        // frame of 300 by 100 has 30000 pixels, so 600 dark ones would already fail.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
        EXPECT_LT(dark, picture.width() * picture.height() / 50) << "dark pixels in the editor";

        // A click into the delay box, the keys a user types, Return, then Ctrl+Z and Ctrl+Y.
        TCmdSpinBox* delay = frame->Helper()->DelayFrame()->Spn_delay();
        auto* edit = delay->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        // The click lands on the inner line edit, but Qt's spin boxes act as focus proxy for
        // theirs, so the box is the widget that reports the focus.
        ASSERT_EQ(QApplication::focusWidget(), delay);
        Type(Qt::Key_A, Qt::ControlModifier);
        Type(Qt::Key_1);
        Type(Qt::Key_2);
        Type(Qt::Key_0);
        Type(Qt::Key_Return);
        EXPECT_EQ(move->GetValue(QStringLiteral("Delay")).toInt(), 120);

        // The new value is already confirmed, so the key has to pass through the focused box to
        // the page's history.
        Type(Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        TInteractiveCommand* shown = panel->SelectedCommand();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->CmdName, QStringLiteral("Move"));
        EXPECT_EQ(shown->GetValue(QStringLiteral("Delay")).toInt(), 100);
        auto* again = dynamic_cast<TFrame_CmdMove*>(panel->ParamPanel());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Helper()->DelayFrame()->Spn_delay()->text(), QStringLiteral("100"));
        Type(Qt::Key_Y, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_NE(panel->SelectedCommand(), nullptr);
        // Redo is checked on a freshly fetched command, as the one shown after the undo may have
        // been replaced.
        EXPECT_EQ(panel->SelectedCommand()->GetValue(QStringLiteral("Delay")).toInt(), 120);

        // Typing not yet confirmed is the box's own to undo: the page's history stays.
        auto* last = dynamic_cast<TFrame_CmdMove*>(panel->ParamPanel());
        ASSERT_NE(last, nullptr);
        TCmdSpinBox* box = last->Helper()->DelayFrame()->Spn_delay();
        auto* boxEdit = box->findChild<QLineEdit*>();
        QTest::mouseClick(boxEdit, Qt::LeftButton, Qt::NoModifier, boxEdit->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), box);
        // End drops any selection and puts the caret behind the digits, so the 5 makes "1205" and
        // does not replace the number.
        QTest::keyClick(boxEdit, Qt::Key_End);
        Type(Qt::Key_5);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QStringLiteral("120"));
        // Had the undo gone to the page's history, the command would be back at 100 while the box
        // was being edited.
        EXPECT_EQ(panel->SelectedCommand()->GetValue(QStringLiteral("Delay")).toInt(), 120);
    }

} // namespace
} // namespace vantplex::test
