// The main window's undo and redo: the actions run the open page's undo history and are
// enabled as far as it can go back and forth; undoing a cut or a deletion gives back what
// it took from the interactions of other components.
#include <QTest>
#include <pugixml.hpp>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/MainManager.h"
#include "controls/edits/NumberEdits.h"
#include "editor/interactions/InteractivePanel.h"
#include "project/manager/ProjectDisplay.h"
#include "editor/undo/UndoCommand.h"
#include "editor/undo/UndoManager.h"

namespace vantplex::test {
namespace {

    // How the add step of a letter key was run by the history.
    struct TAddStepRuns {
        // Stays 0 until the first undo, then holds how many entries the undone step carried; a
        // redo leaves it alone.
        int Entries = 0;
        int Undone = 0;
        int Redone = 0;
    };

    // Stands in for the real add command and touches no component: it counts its runs and nothing
    // more. After an undo or a redo through it the page still holds the components, so a test
    // using it must check the counters and the actions, not the page.
    class TAddStepProbe : public TCommandBase {
    public:
        TAddStepProbe(TAddStepRuns& ARuns, int AEntries) : FRuns(ARuns), FEntries(AEntries) {}
        int GetEntryCount() const override { return FEntries; }
        // The history runs Execute for an undo and UnExecute for a redo, so the counter raised
        // here is Undone. Swapping the two would turn the meaning of the counters round.
        void Execute() override
        {
            FRuns.Entries = FEntries;
            ++FRuns.Undone;
        }
        void UnExecute() override { ++FRuns.Redone; }

    private:
        // Held by reference, so the counters must outlive any undo or redo run through this
        // command.
        TAddStepRuns& FRuns;
        int FEntries;
    };

    // Makes the add records into probes while it lives.
    class TScopedAddStepProbe {
    public:
        // Setting a maker hands back the one it replaces. That one is kept for the destructor,
        // since the maker for add records is not tied to one test and would otherwise go on making
        // probes for later ones.
        explicit TScopedAddStepProbe(TAddStepRuns& ARuns)
        {
            FPrevious = SetUndoCommandMaker(UrAdd, [&ARuns](const TUndoRecord& ARecord) {
                // The number of entries in the record is taken here, once, so three components
                // added in one step give a probe with FEntries 3.
                return std::make_unique<TAddStepProbe>(ARuns, int(ARecord.Entries.size()));
            });
        }
        ~TScopedAddStepProbe() { SetUndoCommandMaker(UrAdd, FPrevious); }
        // A copy would put the previous maker back when it dies, while the first object still
        // counts on its probes.
        TScopedAddStepProbe(const TScopedAddStepProbe&) = delete;
        TScopedAddStepProbe& operator=(const TScopedAddStepProbe&) = delete;

    private:
        TUndoCommandMaker FPrevious;
    };

    using MainWindowUndoTest = MainWindowTest;

    TEST_F(MainWindowUndoTest, CtrlZAndCtrlYRunTheLetterKeysAddStepAndTheActionsFollowTheHistory)
    {
        TAddStepRuns runs;
        // Declared after the counters, so it is destroyed before them: the maker that refers to
        // them is gone by the time they are.
        TScopedAddStepProbe probe(runs);
        // Sets how many components one letter key makes; the 3 expected on the page and in the
        // undone step both come from here.
        GetAppOption().SetCreateNewComCopies(3);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ASSERT_NE(form->UndoHost(), nullptr);
        EXPECT_EQ(form->UndoHost(), form->PageWorker()->UndoManager());
        TAcrossAction* undo = form->Action(QStringLiteral("Act_Undo"));
        TAcrossAction* redo = form->Action(QStringLiteral("Act_Redo"));
        TAcrossAction* save = form->Action(QStringLiteral("Act_ProjectSave"));
        struct TState {
            bool Undo;
            bool Redo;
            bool Save;
        };
        // The same three checks run at each stage, so the trace names the stage in a failure
        // message that would otherwise point at the same lines each time.
        const auto expectState = [&](const char* AWhen, TState AState) {
            SCOPED_TRACE(AWhen);
            EXPECT_EQ(undo->isEnabled(), AState.Undo);
            EXPECT_EQ(redo->isEnabled(), AState.Redo);
            EXPECT_EQ(save->isEnabled(), AState.Save);
        };
        expectState("opened", {false, false, false});

        // The letter must reach the page and not an edit, so the focus goes to the scroll area
        // before the key is typed.
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 100));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 3);
        expectState("three copies made", {true, false, true});
        Type(Qt::Key_S, Qt::ControlModifier);
        // Saving clears the change mark but keeps the history: the step made before the save can
        // still be undone.
        expectState("saved", {true, false, false});

        // One Ctrl+Z undoes the three copies' one step: the page differs from the file again.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(runs.Undone, 1);
        EXPECT_EQ(runs.Entries, 3);
        // The probe changed nothing on the page, so Save comes back because the history moved away
        // from its saved position, not because the components differ.
        expectState("undone", {false, true, true});
        Type(Qt::Key_Z, Qt::ControlModifier);
        // The history holds one step and it is already undone, so another Ctrl+Z has nothing to
        // run and the count stays at 1.
        EXPECT_EQ(runs.Undone, 1);

        // Ctrl+Y comes back to the saved state: nothing to save.
        Type(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(runs.Redone, 1);
        expectState("redone", {true, false, false});

        // Typing in an edit leaves the page's history alone.
        form->CopiesEdit()->setFocus();
        // The page has a step to undo at this point, so a shortcut that slipped through to the
        // history would raise Undone to 2.
        QTest::keyClick(form->CopiesEdit(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(runs.Undone, 1);

        // Without a project there is no history.
        ASSERT_TRUE(form->CloseProjectQuery(false));
        EXPECT_EQ(form->UndoHost(), nullptr);
        // The step was redone just before, so Undo would still be enabled here if the actions kept
        // following the closed page's history.
        expectState("closed", {false, false, false});
    }

    TEST_F(MainWindowUndoTest, OneCtrlZRemovesTheThreeCopiesOfALetterKeyAndCtrlYBringsThemBack)
    {
        // No probe is installed in this test, so the real add command removes the components and
        // brings them back.
        GetAppOption().SetCreateNewComCopies(3);
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(path);
        // Taken while the page is open, because the page's entry in the saved archive is named
        // after this ID.
        const QString pageID = form->ProjectManager()->Display()->GetCurrentOpenPage()->GetID();
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 120));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 3);

        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());
        // The three copies were a single step, so after one undo nothing is left to go back to.
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Undo"))->isEnabled());

        Type(Qt::Key_Y, Qt::ControlModifier);
        const QList<TVantComponent*> back = PageComponents();
        ASSERT_EQ(back.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each copy sits 6 further right and down than the one before: (100, 120), (106, 126),
            // (112, 132). The redo must keep both these places and the order of the copies.
            EXPECT_EQ(back[i]->Position(), QPointF(100 + 6 * i, 120 + 6 * i)) << i;
            EXPECT_EQ(back[i]->TypeID(), QStringLiteral("Button")) << i;
        }

        // What comes back is saved like any other component.
        Type(Qt::Key_S, Qt::ControlModifier);
        // Reads the page back from the project file itself, so the check covers what was written
        // and not what the window holds.
        const QByteArray page = ArchiveEntry(path, QStringLiteral("RUV/") + pageID + QStringLiteral(".vbx"));
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(page.constData(), size_t(page.size())));
        EXPECT_EQ(document.select_nodes("//control[@controlTypeID='Button']").size(), 3u);
    }

    TEST_F(MainWindowUndoTest, UndoingBackToThePageAsOpenedFromTheFileLeavesNothingToSave)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantPage* page = form->ProjectManager()->Display()->GetCurrentOpenPage();
        ASSERT_NE(page, nullptr);
        TAcrossAction* save = form->Action(QStringLiteral("Act_ProjectSave"));
        form->ScrollArea()->setFocus();
        PointAt(QPointF(100, 120));
        Type(Qt::Key_B);
        // The mark on the page and the Save action are checked side by side throughout, as the
        // action has to follow the page.
        EXPECT_TRUE(page->GetIsModified());
        EXPECT_TRUE(save->isEnabled());

        // No save in between: the page read from the file is the saved state.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());
        EXPECT_FALSE(page->GetIsModified());
        EXPECT_FALSE(save->isEnabled());
        Type(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(page->GetIsModified());
        EXPECT_TRUE(save->isEnabled());
    }

    TEST_F(MainWindowUndoTest, UndoingTheCutOrDeletionOfAPopupGivesItsOpenerTheInteractionBack)
    {
        struct TRoad {
            const char* Name;
            int Key;
            Qt::KeyboardModifiers Modifiers;
            bool WithOpener; // the opener deleted with the popup
        };
        for (const TRoad& road : {TRoad{"Ctrl+X", Qt::Key_X, Qt::ControlModifier, false},
                                  TRoad{"Delete", Qt::Key_Delete, Qt::NoModifier, false},
                                  TRoad{"Delete with the opener", Qt::Key_Delete, Qt::NoModifier, true}}) {
            SCOPED_TRACE(road.Name);
            const QString path = MakeProject(QStringLiteral("popup"), MtWeb);
            TFrm_Main* form = Start(path);
            IProjectDisplay* display = form->ProjectDisplay();
            TVantPage* home = display->GetCurrentOpenPage();
            ASSERT_NE(home, nullptr);
            // The second page is there to be switched to later. Making it leaves the first page,
            // so home is opened again before anything is placed.
            auto* other = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
            ASSERT_NE(other, nullptr);
            display->OpenPage(home);
            QCoreApplication::processEvents();

            // The button opens the popup on a click, chosen in the interaction panel.
            TMainManager* manager = form->MainManager();
            TVantComponent* opener = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(40, 40), true);
            TVantComponent* popup = manager->CreateComponentAt(QStringLiteral("PopupPanel"), QPointF(300, 200), true);
            ASSERT_TRUE(opener && popup);
            // The IDs are kept because the cut or deletion takes the components away; from then on
            // they are looked up again and the old pointers are not used.
            const QString openerID = opener->ID();
            const QString popupID = popup->ID();
            TVantGroup* root = form->PageWorker()->RootGroup();
            // The panel works on the selected component, so the opener is selected and pending
            // events are run before the panel's handler is called.
            root->SelOneItem(opener);
            QCoreApplication::processEvents();
            TFrame_InteractivePanel* panel = form->InteractivePanel();
            ASSERT_TRUE(panel->OnInteractiveTargetSelect);
            // Calls the panel's handler directly with the popup's ID, in place of a choice made by
            // hand. The target it adds under the click event is checked just below.
            panel->OnInteractiveTargetSelect(panel, opener, opener->InteractiveEntries().Items.First(), popupID,
                                             QString(), QString());
            const TInteractiveTarget* target =
                opener->InteractiveEntries().Items.First()->FindTarget(EventClick, popupID);
            ASSERT_NE(target, nullptr);
            ASSERT_NE(target->CommandItems.FindByName(QStringLiteral("Popup State Change")), nullptr);
            // The whole interaction text is kept, so the undo has to restore it exactly and not
            // just some target with the same popup ID.
            const QString interactions = opener->InteractionsXmlText();
            // From here the history runs: saved state, extra button, then the cut or deletion. One
            // undo therefore lands one step past the save, and a second one lands on it.
            Type(Qt::Key_S, Qt::ControlModifier);
            ASSERT_FALSE(home->GetIsModified());
            // An edit after the save: undoing the cut leaves the page changed.
            ASSERT_TRUE(manager->CreateComponentAt(QStringLiteral("Button"), QPointF(40, 120), true));

            // Goes through the fixture's Form on each call and not the local pointer, so it still
            // works after the project is started again at the end of the loop.
            const auto com = [&](const QString& AID) { return Form->PageWorker()->RootGroup()->GetComByID(AID, true); };
            // Also false when the opener itself is gone, which lets the same check serve the case
            // that deletes both.
            const auto opensThePopup = [&] { return com(openerID) && com(openerID)->HasInteractiveTarget(popupID); };
            root->SelOneItem(popup);
            if (road.WithOpener) {
                root->AddComToSelItems(opener);
                // The opener joins the popup in the selection, so one Delete takes both in one
                // step and one undo has to return both.
                root->SelCurrentItems();
            }
            form->ScrollArea()->setFocus();
            Type(road.Key, road.Modifiers);
            ASSERT_EQ(com(popupID), nullptr);
            // The opener must be missing exactly when it was deleted along with the popup, and
            // still be there in the other two cases.
            EXPECT_EQ(com(openerID) == nullptr, road.WithOpener);
            EXPECT_FALSE(opensThePopup());
            EXPECT_TRUE(home->GetIsModified());

            Type(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_NE(com(popupID), nullptr);
            EXPECT_TRUE(opensThePopup());
            // Compared as standard strings so that a failure prints readable text.
            EXPECT_EQ(com(openerID)->InteractionsXmlText().toStdString(), interactions.toStdString());
            EXPECT_TRUE(home->GetIsModified()) << "the edit after the save is still unsaved";
            // Redo takes it again, undo gives it back again.
            Type(Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(com(popupID), nullptr);
            EXPECT_FALSE(opensThePopup());
            Type(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(opensThePopup());
            // Back at the saved state the change mark goes, and comes with the redo.
            Type(Qt::Key_Z, Qt::ControlModifier);
            // This second undo removed the extra button, the one edit made after the save, so the
            // page is back at what was written.
            EXPECT_FALSE(home->GetIsModified());
            EXPECT_TRUE(opensThePopup());
            Type(Qt::Key_Y, Qt::ControlModifier);
            // The redo brought back the extra button but not the cut, so the popup and its opener
            // are both on the page for the steps that follow.
            EXPECT_TRUE(home->GetIsModified());

            // Another page and back, a save and the project opened again: it is kept.
            display->OpenPage(other);
            QCoreApplication::processEvents();
            display->OpenPage(home);
            QCoreApplication::processEvents();
            EXPECT_TRUE(opensThePopup());
            EXPECT_TRUE(home->GetIsModified());
            form->ScrollArea()->setFocus();
            Type(Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(home->GetIsModified());
            Start(path);
            // Now read from the reopened project: the interaction given back by the undo was also
            // written to the file.
            EXPECT_TRUE(opensThePopup());
            EXPECT_NE(com(popupID), nullptr);
            // Drops the window so that the next case starts with a new one and an empty history.
            Form.reset();
        }
    }

    // A group that interactions target, of a component beside it and of one of its own
    // children: whichever way the group goes, one Ctrl+Z gives it back with every target.
    TEST_F(MainWindowUndoTest, OneCtrlZGivesBackADissolvedGroupWithTheInteractionsThatTargetedIt)
    {
        // The group can go in two ways: directly through Ctrl+G, or as a consequence of deleting
        // one of its two children.
        enum TRoad { RdUngroup, RdDeleteInside };
        for (const TRoad road : {RdUngroup, RdDeleteInside}) {
            SCOPED_TRACE(road == RdUngroup ? "ungrouped by Ctrl+G" : "dissolved by a deletion inside it");
            TFrm_Main* form = Start(MakeProject(QStringLiteral("group"), MtWeb));
            TMainManager* manager = form->MainManager();
            TVantComponent* outside = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(40, 40), true);
            TVantComponent* inner = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(300, 200), true);
            TVantComponent* other = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(300, 300), true);
            ASSERT_TRUE(outside && inner && other);
            const QString outsideID = outside->ID();
            const QString innerID = inner->ID();
            const QString otherID = other->ID();
            TVantGroup* root = form->PageWorker()->RootGroup();
            root->SelOneItem(inner);
            root->AddComToSelItems(other);
            root->SelCurrentItems();
            form->ScrollArea()->setFocus();
            // Ctrl+G works both ways: with two components selected it groups them, and with a
            // group selected, as further down, it ungroups.
            Type(Qt::Key_G, Qt::ControlModifier);
            // Grouping leaves the new group as the one selected item, which is how the test gets
            // hold of it.
            ASSERT_EQ(root->SelItems().size(), 1);
            auto* group = qobject_cast<TVantGroup*>(root->SelItems().first());
            ASSERT_NE(group, nullptr);
            const QString groupID = group->ID();
            // One source lies beside the group and the other inside it, so the undo has to restore
            // targets on both sides of the group's border.
            for (TVantComponent* source : {outside, inner}) {
                TInteractiveEntry* entry = source->InteractiveEntries().Items.First();
                ASSERT_NE(entry, nullptr);
                source->AddInteractiveCmd(entry, EventClick, group, QStringLiteral("Move"), true);
                ASSERT_TRUE(source->HasInteractiveTarget(groupID));
            }
            const auto com = [&](const QString& AID) { return Form->PageWorker()->RootGroup()->GetComByID(AID, true); };
            // Taken after the targets were added and before the group goes, as the text that the
            // undo must reproduce.
            const QString outsideBefore = outside->InteractionsXmlText();
            const QString innerBefore = inner->InteractionsXmlText();
            const auto targeted = [&](const QString& AID) {
                return com(AID) && com(AID)->HasInteractiveTarget(groupID);
            };

            if (road == RdUngroup) {
                root->SelOneItem(group);
                Type(Qt::Key_G, Qt::ControlModifier);
            } else {
                // The group is opened for editing and the selection made in the group, not in the
                // root, so Delete takes the child alone. That leaves one child, and the group
                // dissolves with it.
                form->PageWorker()->EditGroup(group, true);
                group->SelOneItem(other);
                group->SelCurrentItems();
                form->ScrollArea()->setFocus();
                Type(Qt::Key_Delete);
                ASSERT_EQ(com(otherID), nullptr);
            }
            // The group must be gone on both roads; without this the checks on the lost targets
            // would prove nothing.
            ASSERT_EQ(com(groupID), nullptr);
            EXPECT_FALSE(targeted(outsideID));
            EXPECT_FALSE(targeted(innerID));

            Type(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_NE(com(groupID), nullptr);
            EXPECT_NE(com(otherID), nullptr);
            // The child must be back inside the group and not merely on the page beside it.
            EXPECT_EQ(com(innerID)->ParentGroup(), com(groupID));
            EXPECT_TRUE(targeted(outsideID));
            EXPECT_TRUE(targeted(innerID));
            EXPECT_EQ(com(outsideID)->InteractionsXmlText().toStdString(), outsideBefore.toStdString());
            EXPECT_EQ(com(innerID)->InteractionsXmlText().toStdString(), innerBefore.toStdString());
            // Redo takes the group and the targets again, undo gives both back again.
            Type(Qt::Key_Y, Qt::ControlModifier);
            // Repeating the round trip shows that the redo drops the targets again and that the
            // step can still restore them a second time.
            EXPECT_EQ(com(groupID), nullptr);
            EXPECT_FALSE(targeted(outsideID));
            EXPECT_FALSE(targeted(innerID));
            Type(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_NE(com(groupID), nullptr);
            EXPECT_TRUE(targeted(outsideID));
            EXPECT_TRUE(targeted(innerID));
            Form.reset();
        }
    }

} // namespace
} // namespace vantplex::test
