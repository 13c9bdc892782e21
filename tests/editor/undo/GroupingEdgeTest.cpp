// Edges of grouping and the panel commands: what a popup panel refuses, frozen
// components keeping their own transparency, keys of the root group, the master
// confirmation's last entry, interaction positions, popup, multi-panel and stack-panel
// commands, masters made again and groups made again at their own bounds.
#include <QFile>
#include <gtest/gtest.h>

#include "components/InteractivePanels.h"
#include "editor/undo/GroupingFixture.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoPanelCommands.h"
#include "interactions/InteractiveEntries.h"
#include "support/ModalDriver.h"

namespace vantplex::test {
namespace {

    // A stack panel that tells showing an item apart from playing the switch.
    class TGroupingEdgeStackPanel : public TVantGroup, public IVantStackPanel {
    public:
        using TVantGroup::TVantGroup;
        // Index and count are plain stored values, so the test can read exactly what a command
        // set.
        int ItemIndex() const override { return Index; }
        void SetItemIndex(int AValue) override { Index = AValue; }
        int ItemCount() const override { return Count; }
        void SetItemCount(int AValue) override { Count = AValue; }
        // Records the value and leaves Index alone, so a command that switched items this way
        // would show up in Played.
        void SetCurrentCmdParamValue(const QVariant& AValue) override { Played << AValue; }
        int Index = 0;
        int Count = 0;
        QVariantList Played;
    };

    // Makes the recording stack panel for the kind StackPanel and leaves the other kinds to the
    // base factory. Both overrides must name the same kind, so that HasKind agrees with what
    // CreateComponent can make.
    class TGroupingEdgeFactory : public TGroupingTestFactory {
    public:
        TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
        {
            if (ATypeID == QLatin1String("StackPanel"))
                return NewComponent<TGroupingEdgeStackPanel>(AParentGroup, ATypeID, AZOrder);
            return TGroupingTestFactory::CreateComponent(ATypeID, AParentGroup, AZOrder);
        }
        bool HasKind(const QString& ATypeID) const override
        {
            return ATypeID == QLatin1String("StackPanel") || TGroupingTestFactory::HasKind(ATypeID);
        }
    };

    // Runs the grouping and undo commands against loaded pages. Most tests take Controls() as a
    // snapshot, act, undo or redo, and compare snapshots, so a leftover anywhere in the page's
    // controls shows up. Components are looked up again by ID after an undo, because the earlier
    // objects may be gone.
    class GroupingEdgeTest : public GroupingTest {
    protected:
        void SetUp() override
        {
            GroupingTest::SetUp();
            // Set after the base and before a test loads its page, since components are made by
            // the factory during the load.
            SetComFactory(&EdgeFactory);
        }
        // Loads the stored page and fills Page and Manager. ASSERT leaves just this helper, so on
        // a failure the calling test still goes on.
        void LoadRoundTripFixture()
        {
            QFile file(FixturePath(QStringLiteral("editor/undo-roundtrip.vbx")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            Page = AddPage(file.readAll(), QStringLiteral("Edges"));
            ASSERT_TRUE(Worker->LoadPage(Page, false, false));
            // Taken after the load, so it belongs to the page just loaded.
            Manager = Worker->UndoManager();
        }
        TGroupingEdgeFactory EdgeFactory;
    };

    const QString KEdgeSource = QStringLiteral("B1000000-0000-4000-8000-000000000001");
    const QString KEdgeFooter = QStringLiteral("E1000000-0000-4000-8000-000000000001");
    const QString KEdgeClick = QStringLiteral("atClick");
    const QString KEdgePopupCmd = QStringLiteral("Popup State Change");

    // Three buttons in a row, 100 apart, with orders 0 to 2; a test that adds a component gives it
    // order 3.
    QByteArray EdgeButtons()
    {
        return GroupingButton("A", 10, 10, 0) + GroupingButton("B", 110, 10, 1) + GroupingButton("C", 210, 10, 2);
    }

    TEST_F(GroupingEdgeTest, APopupPanelRefusesWhatCannotLiveInAGroup)
    {
        Load(EdgeButtons() + GroupingMasterInstance("M1", 10, 300, 3));
        const std::string start = Controls();
        Select({"A", "M1"});
        // One master instance in the selection refuses the whole call, so A is not moved alone.
        EXPECT_FALSE(Worker->TransSelComsToPopupPanel());
        Select({"B"});
        // The component passed in is checked as well, although the selection, B, would be
        // acceptable.
        EXPECT_FALSE(Worker->TransComToPopupPanel(Com("M1")));
        EXPECT_EQ(Controls(), start);
        EXPECT_TRUE(Com("A") && Com("M1"));
        // A refusal must leave no command either, or the next undo would be spent on nothing.
        EXPECT_EQ(Commands(), 0);
    }

    TEST_F(GroupingEdgeTest, APopupPanelTakesOnlyComponentsOfTheEditedGroup)
    {
        // A component inside a group that is not being edited stays where it is: moving
        // it would copy it into the panel and leave the original behind.
        Load(EdgeButtons() + GroupingGroup("__group__", "G", 100, 100, 80, 30, 3, GroupingButton("E", 0, 0, 0)));
        const std::string start = Controls();
        Select({"A"});
        // The root group is the one being edited, and E belongs to G, so it is refused even though
        // the selected A would do.
        EXPECT_FALSE(Worker->TransComToPopupPanel(Com("E")));
        EXPECT_EQ(Controls(), start);
        EXPECT_EQ(Commands(), 0);
    }

    TEST_F(GroupingEdgeTest, FrozenComponentsKeepTheirOwnTransparency)
    {
        Load(R"(<control controlID="X" controlTypeID="Button" isShow="True" x="10" y="200" w="80" h="30" )"
             R"(zOrder="0"><controlProperties><basic opacity="0.4"/></controlProperties></control>)" +
             GroupingGroup("__group__", "G", 100, 100, 180, 30, 1,
                           GroupingButton("E1", 0, 0, 0) + GroupingButton("E2", 100, 0, 1)));
        ASSERT_FLOAT_EQ(Com("X")->Opacity(), 0.4f);
        Worker->EditGroup(GroupOf("G"), true);
        // Editing G freezes X, which lies outside it. The dimming works on X's own value: 0.4
        // becomes 0.2, not a fixed opacity.
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 0.2f);
        Worker->SetFreezeState(FsVisible);
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 0.4f);
        Worker->SetFreezeState(FsInvisible);
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 0);
        Worker->EndEditGroup(GroupOf("G"), true);
        // X last showed 0, so its own 0.4 must have been kept apart from the shown value to come
        // back here.
        EXPECT_FLOAT_EQ(Com("X")->Opacity(), 0.4f);
        // E1 is inside the edited group and ends at full opacity.
        EXPECT_FLOAT_EQ(Com("E1")->Opacity(), 1);
    }

    TEST_F(GroupingEdgeTest, RootKeysNameDirectChildrenOfTheRootGroupOnly)
    {
        Load(EdgeButtons() + GroupingGroup("__group__", "G", 100, 100, 80, 30, 3, GroupingButton("E", 0, 0, 0)));
        // The empty path names the root group. E exists, but inside G, so it is found with the
        // path G and not from the root.
        EXPECT_EQ(Worker->GetComByGroupIDPath(QString(), QStringLiteral("E"), false), nullptr);
        EXPECT_EQ(Worker->GetComByGroupIDPath(QStringLiteral("G"), QStringLiteral("E"), false), Com("E"));
        EXPECT_EQ(Worker->GetComByGroupIDPath(QString(), QStringLiteral("A"), false), Com("A"));

        // An order entry naming "|E" no longer resolves: the command ends there.
        auto cmd = std::make_unique<TOrderCmd>();
        cmd->AddEntry(QString(), QStringLiteral("E"), 1, 0);
        cmd->AddEntry(QString(), QStringLiteral("A"), 2, 0);
        Manager->AddCommand(std::move(cmd));
        Manager->Undo();
        // Neither the root group's order nor E's own order has changed, so the unresolved entry
        // did no harm to either.
        EXPECT_EQ(IDs(Worker->RootGroup()), QStringList({"A", "B", "C", "G"}));
        EXPECT_EQ(Com("E")->ZOrder(), 0);
    }

    TEST_F(GroupingEdgeTest, TheMasterConfirmationListsAtMostThreeEntriesThenAnEllipsis)
    {
        Load(GroupingMasterInstance("M1", 10, 300, 0));
        // Saved before the loop adds the other pages, because the expected text counts on this
        // page being the first reference.
        ASSERT_TRUE(Worker->SavePageComsData(false));
        const QMap<QString, int> uses{{QString::fromLatin1(KGroupingMasterID), 1}};
        QStringList paths;
        // With this page that makes five references, more than the message lists, so the ellipsis
        // must appear.
        for (const char* title : {"Second", "Third", "Fourth", "Fifth"}) {
            TVantPage* other = AddPage(QByteArray(), QString::fromLatin1(title));
            // Records one use of the master for the page directly; the page itself is empty and
            // holds no instance.
            Document->MasterModule()->RefreshReference(other->GetID(), uses);
            paths << other->GetTreePath(QStringLiteral("/"));
        }
        QStringList texts;
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            texts << ARequest.Text;
            TAlertAnswer result;
            // Cancelling must keep the worker out of the master, so the root group is still the
            // active one at the end.
            result.ModalResult = mrCancel;
            return result;
        });
        Worker->EditGroup(GroupOf("M1"), true);
        // The own page is the first reference: two other pages are listed, then "...".
        ASSERT_EQ(texts.size(), 1);
        // Of the four paths, 0 and 1 are expected and 2 and 3 fall under the ellipsis.
        EXPECT_EQ(texts.first(),
                  QStringLiteral("该母版同时被以下页面使用，更改此母版将导致这些页面也被更改：\r\n\r\n") + paths.at(0) +
                      QStringLiteral("\r\n") + paths.at(1) + QStringLiteral("\r\n..."));
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
    }

    TEST_F(GroupingEdgeTest, AnInteractionPositionWithoutCommandTakesTheFirstCommandOfItsTarget)
    {
        LoadRoundTripFixture();
        TVantComponent* source = Com(KEdgeSource);
        TInteractiveEntry* entry = FindEntryByTitle(source, QString());
        ASSERT_TRUE(entry);
        // The panel stood on the second target of the click, on no command.
        TInteractiveRecord position;
        // Sets the record to its starting values; the test then fills in entry, event and target
        // and leaves the command alone.
        InitiaInteractiveRecord(position);
        position.Entry = entry;
        position.Event = entry->Data.GetEvent(KEdgeClick);
        position.Target = entry->FindTarget(KEdgeClick, KEdgeSource);
        ASSERT_TRUE(position.Event && position.Target);
        source->LastInteractiveRecord() = position;

        // Called with null, AssignTo hands back a new object, which this test owns. It is the copy
        // of the data the command is given as the earlier state.
        std::unique_ptr<TInteractiveData> before(entry->Data.AssignTo(nullptr));
        Manager->AddCommand(std::make_unique<TInteractiveCmd>(source, entry, *before));
        Manager->Undo();
        // Looked up by ID again, so the check doesn't rest on pointers taken before the undo.
        const TInteractiveRecord& place = Com(KEdgeSource)->LastInteractiveRecord();
        ASSERT_TRUE(place.Target && place.Command);
        EXPECT_EQ(place.Target->TargetID, KEdgeSource);
        // The target is unchanged and the missing command is filled with the target's first one,
        // Move.
        EXPECT_EQ(place.Command->CmdName, QStringLiteral("Move"));
    }

    TEST_F(GroupingEdgeTest, UndoAndRedoOfAPopupPanelKeepOneCommandOnTheSource)
    {
        LoadRoundTripFixture();
        const std::string start = Controls();
        TVantComponent* source = Com(KEdgeSource);
        TInteractiveEntry* entry = FindEntryByTitle(source, QString());
        TInteractiveRecord position;
        InitiaInteractiveRecord(position);
        position.Entry = entry;
        position.Event = entry->Data.GetEvent(KEdgeClick);
        // The position stops at the event, with no target yet, as before a command has been
        // chosen.
        source->LastInteractiveRecord() = position;
        Select({KEdgeSource});
        TVantComponent* panel = Worker->TransComToPopupPanel(Com(KEdgeFooter));
        ASSERT_TRUE(panel);
        // The ID is kept as text, because the panel itself is gone after the undo and has to be
        // found again after the redo.
        const QString panelID = panel->ID();
        // The interaction editor gives the source its command on the new panel.
        source->AddInteractiveCmd(entry, KEdgeClick, panel, KEdgePopupCmd, true);
        // Finds entry and target anew on each call, since undo may replace them, and counts 0 if
        // either is missing; so it also works while the panel doesn't exist.
        auto commandsOnPanel = [&] {
            TInteractiveEntry* now = FindEntryByTitle(Com(KEdgeSource), QString());
            const TInteractiveTarget* target = now ? now->FindTarget(KEdgeClick, panelID) : nullptr;
            return target ? target->CommandItems.Count() : 0;
        };
        ASSERT_EQ(commandsOnPanel(), 1);
        const std::string moved = Controls();

        // The second round is the one that would show a command lost or doubled by the first.
        for (int round = 0; round < 2; ++round) {
            Manager->Undo();
            EXPECT_FALSE(Com(panelID));
            ASSERT_TRUE(Com(KEdgeFooter));
            EXPECT_EQ(commandsOnPanel(), 0);
            EXPECT_EQ(Controls(), start);
            Manager->Redo();
            ASSERT_TRUE(Com(panelID));
            EXPECT_FALSE(Com(KEdgeFooter));
            EXPECT_EQ(commandsOnPanel(), 1);
            EXPECT_EQ(Controls(), moved);
        }
    }

    TEST_F(GroupingEdgeTest, MultiPanelItemsGoAndComeBackInTheirOwnGroups)
    {
        // P holds I1 and the inner group S, and S holds I2 and I3. The test takes I1 and I3, so it
        // covers both depths.
        Load(GroupingButton("A", 10, 10, 0) +
             GroupingGroup("__group__", "P", 100, 100, 300, 100, 1,
                           GroupingButton("I1", 0, 0, 0) +
                               GroupingGroup("__group__", "S", 100, 0, 180, 30, 1,
                                             GroupingButton("I2", 0, 0, 0) + GroupingButton("I3", 100, 0, 1))));
        const std::string start = Controls();
        auto added = std::make_unique<TMultiPanelAddCmd>(QStringLiteral("P"));
        for (const char* id : {"I1", "I3"}) {
            TVantComponent* item = Com(QString::fromLatin1(id));
            // The XML text is taken while the item exists; once it has been removed, the command
            // has just this text to make it from.
            const QString element = XmlNodeText(item->GetXmlNode());
            added->AddComponent(item, &element);
        }
        // AddCommand records a step already done and doesn't carry it out: the items are on the
        // page before it is called.
        Manager->AddCommand(std::move(added));
        // Undoing the addition takes the items out of the container and its inner group.
        Manager->Undo();
        EXPECT_FALSE(Com("I1"));
        EXPECT_FALSE(Com("I3"));
        // I2 was not in the command, so it stays, and S isn't dropped for having lost a child.
        EXPECT_EQ(IDs(GroupOf("S")), QStringList({"I2"}));
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>({Com("P")}));
        const std::string removed = Controls();
        Manager->Redo();
        ASSERT_TRUE(Com("I1") && Com("I3"));
        EXPECT_EQ(Com("I1")->ParentGroup(), Com("P"));
        // I3 returns to S although the command names P, so an item's own parent has to be
        // remembered along with its text.
        EXPECT_EQ(Com("I3")->ParentGroup(), Com("S"));
        EXPECT_EQ(Controls(), start);

        // A deletion is the other way round: undo makes the items again.
        auto deleted = std::make_unique<TMultiPanelDelCmd>(QStringLiteral("P"));
        for (const char* id : {"I1", "I3"}) {
            TVantComponent* item = Com(QString::fromLatin1(id));
            const QString element = XmlNodeText(item->GetXmlNode());
            deleted->AddComponent(item, &element);
            // Here the test does the removal itself, after taking the text, and the command
            // records it. The parent differs from item to item, P for I1 and S for I3.
            qobject_cast<TVantGroup*>(item->ParentGroup())->RemoveChildCom(item, false, false);
        }
        Manager->AddCommand(std::move(deleted));
        // Recording changes nothing further, and the result equals the page after the undone
        // addition.
        EXPECT_EQ(Controls(), removed);
        Manager->Undo();
        EXPECT_EQ(Controls(), start);
        Manager->Redo();
        EXPECT_EQ(Controls(), removed);
    }

    TEST_F(GroupingEdgeTest, StackPanelItemsShowTheLastItemWithoutPlayingTheSwitch)
    {
        Load(GroupingGroup("StackPanel", "P", 10, 10, 200, 100, 0,
                           GroupingButton("I1", 0, 0, 0) + GroupingButton("I2", 0, 0, 1)));
        // The cast succeeds just for the class made by the edge factory, so this also proves the
        // factory was used for the load.
        auto* panel = dynamic_cast<TGroupingEdgeStackPanel*>(Com("P"));
        ASSERT_TRUE(panel);
        TVantComponent* item = Com("I2");
        const QString element = XmlNodeText(item->GetXmlNode());
        auto cmd = std::make_unique<TStackPanelAddItemCmd>(QStringLiteral("P"));
        cmd->AddComponent(item, &element);
        Manager->AddCommand(std::move(cmd));
        // With I1 alone left the count is 1 and the last index 0; the redo brings I2 back and
        // gives 2 and 1.
        Manager->Undo();
        EXPECT_EQ(panel->Count, 1);
        EXPECT_EQ(panel->Index, 0);
        Manager->Redo();
        EXPECT_EQ(panel->Count, 2);
        EXPECT_EQ(panel->Index, 1);
        // The index moved through SetItemIndex alone; a value in Played would mean the switch had
        // been played during undo or redo.
        EXPECT_TRUE(panel->Played.isEmpty());
    }

    TEST_F(GroupingEdgeTest, AMasterMadeAgainAfterItLeftTheLibraryKeepsItsID)
    {
        Load(EdgeButtons());
        TVantMasterModule* masters = Document->MasterModule();
        // The library may already hold masters, so the later checks compare with this count.
        const int before = int(masters->ToMasterArray().size());
        Select({"A"});
        TVantComponent* instance = Worker->Master(true, QString());
        ASSERT_TRUE(instance);
        // Both IDs are kept as text, since the instance is gone after the undo and the master is
        // removed from the library.
        const QString instanceID = instance->ID();
        const QString masterID = TVantPageWorker::MasterIDOf(instance);
        ASSERT_TRUE(masters->IsExistMaster(masterID));
        Manager->Undo();
        EXPECT_FALSE(Com(instanceID));
        // Takes the master away so that the redo can't find it and has to make it again, under the
        // ID its instance refers to.
        masters->RemoveMaster(masterID);
        for (int round = 0; round < 2; ++round) {
            Manager->Redo();
            ASSERT_TRUE(Com(instanceID));
            EXPECT_EQ(TVantPageWorker::MasterIDOf(Com(instanceID)), masterID);
            EXPECT_TRUE(masters->IsExistMaster(masterID));
            // One more than at the start in both rounds, so the second redo doesn't add the master
            // twice.
            EXPECT_EQ(int(masters->ToMasterArray().size()), before + 1);
            Manager->Undo();
        }
    }

    TEST_F(GroupingEdgeTest, UndoingAnUngroupGivesBackTheGroupAtItsOwnBounds)
    {
        // A group larger than its children, as after a child was made smaller.
        Load(GroupingButton("X", 10, 200, 0) +
             GroupingGroup("__group__", "G", 100, 100, 300, 80, 1,
                           GroupingButton("E1", 20, 10, 0) + GroupingButton("E2", 120, 30, 1)));
        const std::string start = Controls();
        Select({"G"});
        Worker->UnGroup(true, true);
        // Ungrouping turns a position inside the group into one on the page: (120, 30) plus the
        // group's (100, 100) gives (220, 130).
        EXPECT_EQ(Com("E2")->Position(), QPointF(220, 130));
        Manager->Undo();
        ASSERT_TRUE(GroupOf("G"));
        // The bounds must come from the recorded group; computed from its smaller children they
        // would not reach 300 by 80.
        EXPECT_EQ(GroupOf("G")->BoundsRect(), QRectF(100, 100, 300, 80));
        // The child is back in the group's coordinates; a group restored at other bounds would
        // shift it here or on the page.
        EXPECT_EQ(Com("E2")->Position(), QPointF(120, 30));
        EXPECT_EQ(Controls(), start);
        Manager->Redo();
        EXPECT_EQ(Com("E2")->Position(), QPointF(220, 130));
    }

} // namespace
} // namespace vantplex::test
