// Grouping, group editing, masters and popup panels on a real page, with their undo: a
// selection becomes a group, a master instance or a popup panel and back, and groups are
// edited inside with the rest frozen.
#include <QFile>
#include <gtest/gtest.h>

#include "editor/VantEditGroupMaskLayer.h"
#include "editor/undo/GroupingFixture.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoPanelCommands.h"
#include "interactions/InteractiveEntries.h"
#include "support/ModalDriver.h"

namespace vantplex::test {
namespace {

    // The buttons stand in a row with gaps of 20: each is 80 wide and starts 100 after the one
    // before, so D ends at 390.
    QByteArray FourButtons()
    {
        return GroupingButton("A", 10, 10, 0) + GroupingButton("B", 110, 10, 1) + GroupingButton("C", 210, 10, 2) +
            GroupingButton("D", 310, 10, 3);
    }

    // Both cases run on one page: B, C and D include the topmost button, while A and B have C and
    // D above them.
    TEST_F(GroupingTest, GroupingTheTopmostAppendsTheGroupAndGroupingLowerOnesPutsItUnderTheNext)
    {
        Load(FourButtons());
        const std::string start = Controls();
        Select({"B", "C", "D"});
        Worker->Group(true, QString());
        TVantRootGroup* root = Worker->RootGroup();
        ASSERT_EQ(root->Items().size(), 2);
        auto* group = qobject_cast<TVantGroup*>(root->Items().at(1));
        ASSERT_TRUE(group);
        EXPECT_EQ(IDs(group), QStringList({"B", "C", "D"}));
        // The group spans from B's left edge at 110 to D's right edge at 310 + 80 = 390, which
        // gives a width of 280.
        EXPECT_EQ(group->BoundsRect(), QRectF(110, 10, 280, 30));
        // Children are placed relative to their group: C moves from 210 to 210 - 110 = 100.
        EXPECT_EQ(Com("C")->Position(), QPointF(100, 0));
        EXPECT_EQ(root->SelItems(), QList<TVantComponent*>({group}));
        EXPECT_EQ(Commands(), 1);

        // Undo dissolves the group; redo makes it again under its ID.
        const QString groupID = group->ID();
        // Kept after grouping, so that the redo is compared with the whole saved state, the
        // group's ID included.
        const std::string grouped = Controls();
        Manager->Undo();
        EXPECT_EQ(Controls(), start);
        Manager->Redo();
        EXPECT_EQ(Controls(), grouped);
        ASSERT_TRUE(GroupOf(groupID));
        // Leaves a step that could be redone, which the last check of this test depends on.
        Manager->Undo();

        Select({"A", "B"});
        Worker->Group(true, QString());
        ASSERT_EQ(root->Items().size(), 3);
        // The new group takes the lowest place, so C and D follow it in their old order.
        EXPECT_EQ(IDs(root).mid(1), QStringList({"C", "D"}));
        EXPECT_EQ(IDs(qobject_cast<TVantGroup*>(root->Items().first())), QStringList({"A", "B"}));
        // Recording the second grouping discards the undone first one.
        EXPECT_FALSE(Manager->CanRedo());
    }

    // G lies between X and Y in the stacking order, so children put at the top or the bottom would
    // show up in the ID list.
    TEST_F(GroupingTest, UnGroupKeepsTheStackingOrderAtTheGroupsPlace)
    {
        Load(GroupingButton("X", 10, 200, 0) +
             GroupingGroup("__group__", "G", 100, 100, 180, 30, 1,
                           GroupingButton("E1", 0, 0, 0) + GroupingButton("E2", 100, 0, 1)) +
             GroupingButton("Y", 10, 300, 2));
        const std::string start = Controls();
        Select({"G"});
        QList<TVantComponent*> former;
        // The third argument receives the freed children, which also end up as the selection.
        Worker->UnGroup(true, true, &former);
        EXPECT_EQ(IDs(Worker->RootGroup()), QStringList({"X", "E1", "E2", "Y"}));
        // The group's origin is added back: 100 + 100 = 200 across and 100 + 0 = 100 down.
        EXPECT_EQ(Com("E2")->Position(), QPointF(200, 100));
        EXPECT_EQ(former.size(), 2);
        EXPECT_EQ(Worker->RootGroup()->SelItems().size(), 2);
        Manager->Undo();
        EXPECT_EQ(Controls(), start);
        EXPECT_EQ(IDs(Worker->RootGroup()), QStringList({"X", "G", "Y"}));
    }

    // Goes both ways on one page: A and B become a new master with an instance, then M1, an
    // instance of the fixture's master, is broken up into its button.
    TEST_F(GroupingTest, MastersBecomeInstancesAndUndoingUnMasterBringsTheInstanceBackUnderItsID)
    {
        Load(FourButtons() + GroupingMasterInstance("M1", 10, 300, 4));
        const std::string start = Controls();
        Select({"A", "B"});
        TVantComponent* made = Worker->Master(true, QString());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->TypeID(), QStringLiteral("Master"));
        // The master's ID is read from the instance's XML, as it is made during the call and is
        // not known beforehand.
        const QString masterID = XmlAttrText(made->GetXmlNode().attribute("masterID"));
        ASSERT_FALSE(masterID.isEmpty());
        EXPECT_TRUE(Document->MasterModule()->IsExistMaster(masterID));
        const std::string mastered = Controls();
        Manager->Undo();
        EXPECT_EQ(Controls(), start);
        // Redo makes an instance of the same master again, and no new master.
        const int masters = Document->MasterModule()->ToMasterArray().size();
        Manager->Redo();
        EXPECT_EQ(Controls(), mastered);
        EXPECT_EQ(Document->MasterModule()->ToMasterArray().size(), masters);

        // The instance shows its master's button (made with a new ID when loaded).
        ASSERT_EQ(GroupOf("M1")->Items().size(), 1);
        // The ID is read from the live child, because looking for MB would not find it.
        const QString buttonID = GroupOf("M1")->Items().first()->ID();
        Select({"M1"});
        Worker->UnMaster(true, true);
        EXPECT_FALSE(Com("M1"));
        ASSERT_TRUE(Com(buttonID));
        // The button keeps its ID and moves up to the root group when the instance goes.
        EXPECT_EQ(Com(buttonID)->ParentGroup(), Worker->RootGroup());
        Manager->Undo();
        ASSERT_TRUE(Com("M1"));
        EXPECT_EQ(Com("M1")->TypeID(), QStringLiteral("Master"));
        // The text taken after the first command serves again, since the redo had brought the page
        // back to that state before M1 was broken up.
        EXPECT_EQ(Controls(), mastered);
    }

    // Follows one group through entering, a change of the freeze state, a moved child and leaving.
    TEST_F(GroupingTest, EditingAGroupFreezesTheRestAndLeavingGrowsItAroundItsChildren)
    {
        Load(GroupingButton("X", 10, 200, 0) +
             GroupingGroup("__group__", "G", 100, 100, 180, 30, 1,
                           GroupingButton("E1", 0, 0, 0) + GroupingButton("E2", 100, 0, 1)));
        TVantGroup* group = GroupOf("G");
        QList<int> chainSizes;
        // The handler notes the length of the chain of open groups at each change. It holds a
        // reference to a local list.
        Worker->OnGroupChainChange = [&](QObject*, const QList<TVantGroup*>& AItems) { chainSizes << AItems.size(); };
        Worker->EditGroup(group, true);
        EXPECT_EQ(Worker->ActiveGroup(), group);
        EXPECT_TRUE(Worker->ActiveGroupIsInEdit());
        // The children sit in page coordinates; the rest is frozen half visible.
        EXPECT_EQ(Com("E2")->Position(), QPointF(200, 100));
        EXPECT_TRUE(Com("E2")->HitTest());
        EXPECT_FALSE(Com("X")->HitTest());
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 0.5f);
        // The freeze state can change while a group is open and takes effect at once: X goes from
        // half visible to invisible.
        Worker->SetFreezeState(FsInvisible);
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 0);
        EXPECT_TRUE(Worker->EditGroupMaskLayer()->Visible());

        // A child dragged out of the group: the group grows to enclose it.
        Com("E2")->SetPosition(QPointF(400, 300));
        Worker->EndEditGroup(group, true);
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        // E1 stays at 100, 100, and E2 now ends at 400 + 80 = 480 and 300 + 30 = 330, so the group
        // becomes 380 by 230.
        EXPECT_EQ(group->BoundsRect(), QRectF(100, 100, 380, 230));
        // On leaving, the children go back to group coordinates: 400 - 100 = 300 and 300 - 100 =
        // 200.
        EXPECT_EQ(Com("E2")->Position(), QPointF(300, 200));
        // Once the group is closed its children no longer take hits, while X does again.
        EXPECT_FALSE(Com("E2")->HitTest());
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 1);
        EXPECT_TRUE(Com("X")->HitTest());
        EXPECT_FALSE(Worker->EditGroupMaskLayer()->Visible());
        // One group is open after entering and none after leaving.
        EXPECT_EQ(chainSizes, QList<int>({1, 0}));
        // Entering and leaving make one command each; the direct SetPosition call adds none.
        EXPECT_EQ(Commands(), 2);
        // The handler is taken off before the list it refers to goes out of scope, since the
        // worker lives on into TearDown.
        Worker->OnGroupChainChange = nullptr;
    }

    // The inner groups sit at 0, 0 with the size of their only child, so leaving them without a
    // change must not alter the saved text.
    TEST_F(GroupingTest, EndEditAllGroupFromThreeLevelsRecordsThreeSteps)
    {
        Load(GroupingGroup(
            "__group__", "G1", 100, 100, 80, 30, 0,
            GroupingGroup("__group__", "G2", 0, 0, 80, 30, 0,
                          GroupingGroup("__group__", "G3", 0, 0, 80, 30, 0, GroupingButton("E", 0, 0, 0)))));
        const std::string start = Controls();
        // The groups are entered from the outside in, each adding one command and one item to the
        // chain.
        Worker->EditGroup(GroupOf("G1"), true);
        Worker->EditGroup(GroupOf("G2"), true);
        Worker->EditGroup(GroupOf("G3"), true);
        EXPECT_EQ(Worker->GroupChainItems().size(), 3);
        // Only G1 has an offset, so E stands at 100 + 0 + 0 in page coordinates.
        EXPECT_EQ(Com("E")->Position(), QPointF(100, 100));
        ASSERT_EQ(Commands(), 3);
        Worker->EndEditAllGroup();
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        ASSERT_EQ(Commands(), 6);
        // Commands 0 to 2 are the three entries, and 3 to 5 are the steps made by leaving.
        for (int i = 3; i < 6; ++i) {
            auto* cmd = dynamic_cast<TEditGroupCmd*>(Manager->CurrentPage()->Command(i));
            ASSERT_TRUE(cmd);
            EXPECT_EQ(cmd->EditGroupType(), egtEndEditGroup);
        }
        EXPECT_EQ(Controls(), start);
        // G1 is the outermost group and was left last, so a single undo opens G1 again and not G3.
        Manager->Undo();
        EXPECT_EQ(Worker->ActiveGroup(), GroupOf("G1"));
        // Takes back the remaining five steps, through the open groups and out to the root.
        while (Manager->CanUndo())
            Manager->Undo();
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        EXPECT_EQ(Controls(), start);
    }

    // One deletion sets off three changes: E1 goes, editing ends and the group dissolves. A single
    // undo has to reverse them together.
    TEST_F(GroupingTest, DeletingAllButOneInAnEditedGroupUndoesAsRegroupReenterAndRecreate)
    {
        Load(GroupingGroup("__group__", "G", 100, 100, 180, 30, 0,
                           GroupingButton("E1", 0, 0, 0) + GroupingButton("E2", 100, 0, 1)));
        const std::string start = Controls();
        Worker->EditGroup(GroupOf("G"), true);
        // The state inside the open group, which the first undo must reach; the start state
        // belongs to the second undo.
        const std::string entered = Controls();
        Select({"E1"});
        Worker->ActiveGroup()->DeleteSelComs(true);
        // The group dissolved: its last child took its place.
        EXPECT_FALSE(Com("G"));
        EXPECT_EQ(IDs(Worker->RootGroup()), QStringList({"E2"}));
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        Manager->Undo();
        ASSERT_TRUE(GroupOf("G"));
        EXPECT_EQ(Worker->ActiveGroup(), GroupOf("G"));
        // E1 comes back below E2, in its former place in the stacking order.
        EXPECT_EQ(IDs(GroupOf("G")), QStringList({"E1", "E2"}));
        EXPECT_EQ(Controls(), entered);
        // This one takes back the entry into the group.
        Manager->Undo();
        EXPECT_EQ(Controls(), start);
    }

    // The question depends on the references kept by the master module, so two further pages are
    // registered there as users of the master.
    TEST_F(GroupingTest, EnteringAMasterUsedByOtherPagesAsksOnceAndCancelChangesNothing)
    {
        Load(GroupingMasterInstance("M1", 10, 300, 0));
        TVantPage* other1 = AddPage(QByteArray(), QStringLiteral("Other one"));
        TVantPage* other2 = AddPage(QByteArray(), QStringLiteral("Other two"));
        ASSERT_TRUE(Worker->SavePageComsData(false));
        // Maps a master's ID to a number of uses; the same map is registered under each of the two
        // page IDs.
        const QMap<QString, int> uses{{QString::fromLatin1(KGroupingMasterID), 1}};
        Document->MasterModule()->RefreshReference(other1->GetID(), uses);
        Document->MasterModule()->RefreshReference(other2->GetID(), uses);

        QList<TAlertRequest> asked;
        int answer = mrCancel;
        // Answers the alert in place of a user and keeps the request for the checks. It reads
        // answer by reference, so a later assignment changes the next reply.
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            asked << ARequest;
            TAlertAnswer result;
            result.ModalResult = answer;
            return result;
        });
        const std::string start = Controls();
        Worker->EditGroup(GroupOf("M1"), true);
        // Two other pages use the master, yet there is one question, and its text lists both of
        // them.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().Operation, TAlertOperation::OkCanel);
        EXPECT_EQ(asked.first().Title, QStringLiteral("请确认是否要修改此母版"));
        EXPECT_EQ(asked.first().Text,
                  QStringLiteral("该母版同时被以下页面使用，更改此母版将导致这些页面也被更改：\r\n\r\n") +
                      other1->GetTreePath(QStringLiteral("/")) + QStringLiteral("\r\n") +
                      other2->GetTreePath(QStringLiteral("/")));
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        // Cancelling stops before anything is recorded, so there is no empty step to undo.
        EXPECT_EQ(Commands(), 0);
        EXPECT_EQ(Controls(), start);

        answer = mrOk;
        Worker->EditGroup(GroupOf("M1"), true);
        // The total is two because each attempt to enter asks again; the earlier answer is not
        // remembered.
        EXPECT_EQ(asked.size(), 2);
        EXPECT_EQ(Worker->ActiveGroup(), GroupOf("M1"));
        EXPECT_EQ(Commands(), 1);

        // Leaving updates the master for every page that uses it.
        GroupOf("M1")->Items().first()->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("changed"));
        Worker->EndEditGroup(Worker->ActiveGroup(), true);
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        ASSERT_TRUE(Com("M1"));
        // The instance that was left is selected again in the root group.
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>({Com("M1")}));
        // Reads the master's own document rather than the page, so the check does not pass on the
        // instance's text alone.
        const std::string master = ElementText(Document->MasterModule()
                                                   ->GetMasterByID(QString::fromLatin1(KGroupingMasterID))
                                                   ->GetMasterDocument()
                                                   ->GetMasterCtrlData());
        EXPECT_NE(master.find("changed"), std::string::npos);
    }

    // The panel takes the place of the selected buttons at their top left corner, which is B's
    // 110, 10.
    TEST_F(GroupingTest, ComponentsMovedIntoAPopupPanelComeBackOnUndo)
    {
        Load(FourButtons());
        const std::string start = Controls();
        Select({"B", "C"});
        TVantComponent* panel = Worker->TransSelComsToPopupPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->TypeID(), QStringLiteral("PopupPanel"));
        EXPECT_EQ(panel->Position(), QPointF(110, 10));
        // B is no longer found by its ID although the panel holds two children, so these are
        // reached by index below.
        EXPECT_FALSE(Com("B"));
        ASSERT_EQ(qobject_cast<TVantGroup*>(panel)->Items().size(), 2);
        // The second child is the former C, with the panel's origin taken off: 210 - 110 = 100.
        EXPECT_EQ(qobject_cast<TVantGroup*>(panel)->Items().at(1)->Position(), QPointF(100, 0));
        // Copied before the undo removes the panel; the redo has to bring it back under the same
        // ID.
        const QString panelID = panel->ID();
        const std::string moved = Controls();
        Manager->Undo();
        EXPECT_FALSE(Com(panelID));
        EXPECT_EQ(Controls(), start);
        Manager->Redo();
        EXPECT_TRUE(Com(panelID));
        EXPECT_EQ(Controls(), moved);
    }

    // The page comes from a fixture file as a whole document, so Load, which wraps loose controls,
    // is not used, and Page and Manager are set here.
    TEST_F(GroupingTest, InteractionDataAndStackPanelItemsUndoAndRedo)
    {
        QFile file(FixturePath(QStringLiteral("editor/undo-roundtrip.vbx")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Page = AddPage(file.readAll(), QStringLiteral("Interactions"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        Manager = Worker->UndoManager();
        const QString sourceID = QStringLiteral("B1000000-0000-4000-8000-000000000001");
        TInteractiveEntry* entry = FindEntryByTitle(Com(sourceID), QString());
        ASSERT_TRUE(entry);
        ASSERT_EQ(entry->Data.EventItems.Count(), 1);
        const QString eventType = QStringLiteral("atClick");
        const QString targetID = QStringLiteral("C1000000-0000-4000-8000-000000000001");
        const QString command = QStringLiteral("Change Visibility");
        // Looks the entry up anew on each call, so that no pointer is kept across an undo or a
        // redo.
        auto visible = [&] {
            TInteractiveEntry* now = FindEntryByTitle(Com(sourceID), QString());
            return now->FindTarget(eventType, targetID)
                ->CommandItems.GetCmdParamValue(command, QStringLiteral("Visible"));
        };
        // A copy of the data made before the change; the command needs the old state, and the
        // entry itself is about to be altered.
        std::unique_ptr<TInteractiveData> before(entry->Data.AssignTo(nullptr));
        entry->FindTarget(eventType, targetID)
            ->CommandItems.SetCmdParamValue(command, QStringLiteral("Visible"), false);
        // The change is already made when the command is recorded. The undo restores Visible to
        // true, and the redo sets it to false again.
        Manager->AddCommand(std::make_unique<TInteractiveCmd>(Com(sourceID), entry, *before));
        Manager->Undo();
        EXPECT_TRUE(visible().toBool());
        // The interaction panel's place comes back on the first event, target and command.
        const TInteractiveRecord& place = Com(sourceID)->LastInteractiveRecord();
        // All three pointers must be set before the checks below read through them.
        ASSERT_TRUE(place.Event && place.Target && place.Command);
        EXPECT_EQ(place.Event->EventType, eventType);
        EXPECT_EQ(place.Target->TargetID, targetID);
        EXPECT_EQ(place.Command->CmdName, command);
        Manager->Redo();
        EXPECT_FALSE(visible().toBool());

        // An item added to a stack panel goes on undo and comes back under its ID on redo.
        TVantGroup* panel = GroupOf(QStringLiteral("D2000000-0000-4000-8000-000000000001"));
        ASSERT_TRUE(panel);
        // This item is already in the panel from the file. The command is recorded as if it had
        // just been added, so the undo takes it out.
        TVantComponent* item = panel->Items().last();
        // The ID and the XML text are copied while the item exists, because the undo removes it.
        const QString itemID = item->ID();
        const QString element = XmlNodeText(item->GetXmlNode());
        auto cmd = std::make_unique<TStackPanelAddItemCmd>(panel->ID());
        cmd->AddComponent(item, &element);
        Manager->AddCommand(std::move(cmd));
        Manager->Undo();
        EXPECT_FALSE(panel->GetComByID(itemID, false));
        // The panel starts with two items, so one is left after the undo.
        EXPECT_EQ(panel->Items().size(), 1);
        Manager->Redo();
        ASSERT_TRUE(panel->GetComByID(itemID, false));
        // The item returns to the end of the list, where it was before.
        EXPECT_EQ(panel->Items().last()->ID(), itemID);
    }

} // namespace
} // namespace vantplex::test
