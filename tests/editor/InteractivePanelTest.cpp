// The interaction panel: what it lists, where it comes back to, and that every edit is one
// undo step that gives back the entry and the place.
#include <QAction>
#include <QLayout>
#include <QMenu>

#include "components/VantComponent.h"
#include "controls/tabs/UxTabButtons.h"
#include "editor/InteractivePanelFixture.h"
#include "foundation/forms/UXSpeedButton.h"
#include "editor/interactions/InteractiveCmdParamPanel.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveCommandMap.h"

namespace vantplex::test {
namespace {

    // A command editor frame: loading writes the loaded value back, as the frames' controls do;
    // Edit changes "ByX" as a user's edit does.
    class TFakeMoveFrame : public QWidget, public IInteractiveCmdParamPanel {
    public:
        using QWidget::QWidget;
        // Loading goes through Edit with the command's own value, so both callbacks fire although
        // nothing changes. A panel that took each callback for a user's edit would record an undo
        // step just by showing a command. Command is set before that call because Edit writes
        // through it, and a refusal throws before anything is stored.
        void SetCommandValue(TInteractiveTarget*, TInteractiveCommand* ACmd) override
        {
            if (Refuse)
                throw TVantException(QStringLiteral("Need a TVantStackPanel Component."));
            Command = ACmd;
            Edit(ACmd->GetValue(QStringLiteral("ByX")));
        }
        void SetOnCmdValueChange(const TNotifyEvent& AValue) override { After = AValue; }
        void SetOnCommandValueChangeBefore(const TNotifyEvent& AValue) override { Before = AValue; }
        TNotifyEvent OnCmdValueChange() const override { return After; }
        TNotifyEvent OnCommandValueChangeBefore() const override { return Before; }
        // Before runs while the old value is still in the command and After once the new one is
        // there, so a listener can take the state on either side of the change. Either callback
        // may be empty. Command may not: SetCommandValue has to have run first.
        void Edit(const QVariant& AValue)
        {
            if (Before)
                Before(this);
            Command->SetValue(QStringLiteral("ByX"), AValue);
            if (After)
                After(this);
        }
        TInteractiveCommand* Command = nullptr;
        TNotifyEvent Before;
        TNotifyEvent After;
        // The flag is static because the panel creates the frame itself through the registered
        // function, so a test has no instance to set it on beforehand. It outlives the frames, so
        // a test that sets it has to put it back.
        static inline bool Refuse = false;
    };

    QStringList TabTexts(const TUxTabButtonBar* ABar)
    {
        QStringList texts;
        for (const TUxTabButton* tab : ABar->Items())
            texts << tab->Text();
        return texts;
    }

    // Each case gives one component a fresh set of entries and a caption, then compares the tabs.
    // A title wins and loses its commas without a replacement, so "a,b" reads "ab". An empty title
    // falls back to the caption, then to the display name, and a component with neither shows
    // "Nameless", the type it was created with.
    TEST_F(InteractivePanelTest, TabsShowEntryTitlesWithoutCommasElseTheComponentsNames)
    {
        TVantComponent* nameless =
            Worker->RootGroup()->CreateNewCom(QStringLiteral("Nameless"), QPointF(0, 300), false);
        ASSERT_NE(nameless, nullptr);
        const QString namelessID = nameless->ID();
        struct TCase {
            QString ID;
            QStringList Titles;
            QString Caption;
            QStringList Tabs;
        };
        const QList<TCase> cases = {
            {QStringLiteral("A"), {QString()}, QStringLiteral("Cap"), {QStringLiteral("Cap")}},
            {QStringLiteral("A"), {QString()}, QString(), {Com(QStringLiteral("A"))->DisplayName()}},
            {QStringLiteral("A"), {QStringLiteral("a,b")}, QStringLiteral("Cap"), {QStringLiteral("ab")}},
            {QStringLiteral("A"),
             {QStringLiteral("x"), QStringLiteral("y,z")},
             QStringLiteral("Cap"),
             {QStringLiteral("x"), QStringLiteral("yz")}},
            {namelessID, {QString()}, QString(), {QStringLiteral("Nameless")}},
        };
        for (const TCase& c : cases) {
            TVantComponent* com = Com(c.ID);
            // The cases share component A, so the entries of the case before have to go first. One
            // entry is then added for each title, and an empty string in Titles therefore still
            // stands for one untitled entry, not for none.
            com->InteractiveEntries().Clear();
            for (const QString& title : c.Titles)
                com->AddDefaultEntry()->Title = title;
            com->SetCaption(c.Caption);
            // The fallback to the display name proves something only if A has one. With an empty
            // name that case would compare an empty tab with an empty string.
            ASSERT_FALSE(com->DisplayName().isEmpty() && c.ID == QLatin1String("A"));
            Show(c.ID);
            EXPECT_EQ(TabTexts(Panel->EntriesBar()), c.Tabs) << c.Titles.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Panel->EntriesBar()->SelectedIndex(), 0);
        }
    }

    // The three targets cover the three ways a row gets its text: the source itself reads as
    // "self", another component by its name, and an ID that no component on the page has gives an
    // empty text. The last one still keeps its row, so the rows go on matching the entry's targets
    // one to one.
    TEST_F(InteractivePanelTest, TargetsReadSelfForTheSourceAndNothingForAGoneComponent)
    {
        Add(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        // This target is made on the entry directly because the Add helper starts from a component
        // on the page, and looking up "GONE" finds none.
        TInteractiveRecord gone =
            Entry(Com(QStringLiteral("A")))->CreateNewTarget(EventClick, QStringLiteral("GONE"), true);
        auto* command = new TInteractiveCommand;
        command->CmdName = QStringLiteral("Move");
        gone.Target->CommandItems.Add(command);
        Show(QStringLiteral("A"));
        EXPECT_EQ(Texts(Panel->Lst_Targets()), (QStringList{QStringLiteral("自己"), QStringLiteral("B"), QString()}));
        EXPECT_EQ(Panel->Lst_Targets()->currentRow(), 0);
    }

    TEST_F(InteractivePanelTest, AnUnusedEventIsUncheckedAndDisabled)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        // The row's check mark is expected to follow the event's own flag, so the flag is set here
        // explicitly before the panel reads the entry.
        Entry(Com(QStringLiteral("A")))->Data.GetEvent(EventClick)->IsChecked = true;
        Show(QStringLiteral("A"));
        QListWidget* events = Panel->Lst_Events();
        ASSERT_GE(events->count(), 2);
        int used = 0;
        for (int i = 0; i < events->count(); ++i) {
            const QListWidgetItem* row = events->item(i);
            const bool isClick = row->text() == QStringLiteral("点击时");
            // The bool counts as 0 or 1, so the sum is the number of rows with the click caption.
            // The loop alone would also pass on a list without such a row, which is why the sum is
            // checked to be exactly 1 afterwards.
            used += isClick;
            EXPECT_EQ(row->checkState(), isClick ? Qt::Checked : Qt::Unchecked) << row->text().toStdString();
            EXPECT_EQ(bool(row->flags() & Qt::ItemIsEnabled), isClick) << row->text().toStdString();
        }
        EXPECT_EQ(used, 1);
        EXPECT_EQ(CurrentText(events), QStringLiteral("点击时"));
        EXPECT_EQ(Texts(Panel->Lst_Commands()), QStringList{GetCommandTitle(QStringLiteral("Move"))});
    }

    // The steps go from the smallest effect to the largest. The targets start as B with Move and C
    // with Move and Rotate. Deleting Rotate leaves C with Move, deleting Move from B removes B as
    // well, and deleting C, by then the only target, removes the click event from the entry.
    TEST_F(InteractivePanelTest, DeletingATargetsOnlyCommandDeletesItAndTheLastTargetTakesItsEvent)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Rotate"));
        TVantComponent* a = Com(QStringLiteral("A"));
        Show(QStringLiteral("A"));
        ASSERT_EQ(Texts(Panel->Lst_Targets()), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));

        // C has two commands: deleting one keeps C.
        Panel->ClickTargetRow(1);
        Panel->ClickCommandRow(1);
        Panel->Act_DeleteCmd()->trigger();
        EXPECT_EQ(Texts(Panel->Lst_Targets()), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
        EXPECT_EQ(Texts(Panel->Lst_Commands()), QStringList{GetCommandTitle(QStringLiteral("Move"))});

        // B's only command goes with B.
        Panel->ClickTargetRow(0);
        Panel->Act_DeleteCmd()->trigger();
        EXPECT_EQ(Texts(Panel->Lst_Targets()), QStringList{QStringLiteral("C")});

        // The last target takes its event: the row is unchecked and disabled.
        Panel->ClickTargetRow(0);
        Panel->Act_DeleteTarget()->trigger();
        EXPECT_EQ(Entry(a)->Data.GetEvent(EventClick), nullptr);
        EXPECT_EQ(Panel->Lst_Targets()->count(), 0);
        const QListWidgetItem* click = Panel->Lst_Events()->item(0);
        EXPECT_EQ(click->checkState(), Qt::Unchecked);
        EXPECT_FALSE(click->flags() & Qt::ItemIsEnabled);
        // The component remembers the last place shown as pointers into its entry. Once the event
        // is deleted the record must no longer point at it, or the next Show would follow a
        // pointer to something that is gone.
        EXPECT_EQ(a->LastInteractiveRecord().Event, nullptr);
        // Three deletions make three undo steps. The targets and commands that went along with a
        // deletion add none of their own, and neither do the Add calls at the start, which go
        // straight to the component.
        EXPECT_EQ(Commands(), 3);
    }

    // Each level remembers its own child: a target its command, an event its target, and the
    // component the whole place. The test leaves each level on a row other than the first before
    // it goes away, because coming back to row 0 would look the same as remembering nothing.
    TEST_F(InteractivePanelTest, RowsReturnToWhatWasLastShownUnderThem)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Rotate"));
        Add(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Scale"), EventDoubleClick);
        Show(QStringLiteral("A"));
        const QString rotate = GetCommandTitle(QStringLiteral("Rotate"));

        Panel->ClickCommandRow(1);
        EXPECT_EQ(CurrentText(Panel->Lst_Commands()), rotate);
        Panel->ClickTargetRow(1);
        EXPECT_EQ(CurrentText(Panel->Lst_Commands()), GetCommandTitle(QStringLiteral("Move")));
        Panel->ClickTargetRow(0);
        EXPECT_EQ(CurrentText(Panel->Lst_Commands()), rotate);

        // Another event and back: its target and command come back.
        Panel->ClickTargetRow(1);
        // If no row has the caption, value(0) yields a null item and row() answers -1 for it. The
        // assertion below then stops the test before -1 is used as a row to click.
        const int doubleClick = Panel->Lst_Events()->row(
            Panel->Lst_Events()->findItems(QStringLiteral("双击时"), Qt::MatchExactly).value(0));
        ASSERT_GE(doubleClick, 0);
        Panel->ClickEventRow(doubleClick);
        EXPECT_EQ(Texts(Panel->Lst_Targets()), QStringList{QStringLiteral("C")});
        Panel->ClickEventRow(0);
        // C was the current target when the click event was left, so it has to be current again. A
        // list that was merely refilled would stand on B.
        EXPECT_EQ(CurrentText(Panel->Lst_Targets()), QStringLiteral("C"));

        // The component remembers the place: showing it again comes back there.
        Panel->ClickTargetRow(0);
        Panel->ClickCommandRow(1);
        // Showing B fills the lists with another component's data. Show hands the panel an empty
        // record both times, so the place A comes back to can only be one that was remembered, not
        // one passed in.
        Show(QStringLiteral("B"));
        Show(QStringLiteral("A"));
        EXPECT_EQ(CurrentText(Panel->Lst_Targets()), QStringLiteral("B"));
        EXPECT_EQ(CurrentText(Panel->Lst_Commands()), rotate);
        // Moving between rows, events and components only changes what is shown, so the undo list
        // stays empty.
        EXPECT_EQ(Commands(), 0);
    }

    // Each edit is checked for the same round trip: one step recorded, the entry's XML changed and
    // the page marked as modified, then the old XML after undo and the new one after redo. A new
    // kind of edit in the panel can be covered by adding a row to the table.
    TEST_F(InteractivePanelTest, EveryEditIsOneUndoStepThatGivesBackTheEntryAndThePlace)
    {
        struct TCase {
            const char* Name;
            std::function<void()> Edit;
        };
        // The edits act on the place the loop sets up: targets B and C, with C current, and
        // commands Move and Rotate, with Rotate current. So "delete command" removes Rotate and
        // leaves C its Move, "delete target" removes C, and "move target" puts C before B.
        const QList<TCase> cases = {
            {"add command", [this] { Panel->AddCommandToTarget(QStringLiteral("Scale")); }},
            {"delete command", [this] { Panel->Act_DeleteCmd()->trigger(); }},
            {"delete all commands", [this] { Panel->Act_DeleteAllCmds()->trigger(); }},
            {"delete target", [this] { Panel->Act_DeleteTarget()->trigger(); }},
            {"delete all targets", [this] { Panel->Act_DeleteAllTargets()->trigger(); }},
            {"targets in parallel", [this] { Panel->Act_Target_P()->trigger(); }},
            {"commands in parallel", [this] { Panel->Act_CmdParallel()->trigger(); }},
            {"uncheck event", [this] { Panel->Lst_Events()->item(0)->setCheckState(Qt::Unchecked); }},
            {"uncheck target", [this] { Panel->Lst_Targets()->item(1)->setCheckState(Qt::Unchecked); }},
            {"uncheck command", [this] { Panel->Lst_Commands()->item(1)->setCheckState(Qt::Unchecked); }},
            {"move target", [this] { Panel->MoveTargetRow(1, 0); }},
            {"move command", [this] { Panel->MoveCommandRow(0, 1); }},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            TVantComponent* a = Com(QStringLiteral("A"));
            a->ClearInteractiveDatas();
            // The case before ends with its step redone, so it still counts. Without clearing, the
            // expected count of 1 would be off from the second case on.
            Undo()->Clear();
            Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
            Add(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Move"));
            Add(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Rotate"));
            Entry(a)->Data.GetEvent(EventClick)->IsChecked = true;
            Show(QStringLiteral("A"));
            Panel->ClickTargetRow(1);
            Panel->ClickCommandRow(1);
            const std::string before = Xml(a);
            ASSERT_EQ(Commands(), 0) << "showing records nothing";
            // The flag is cleared only after the entry is built and shown, so that finding it set
            // further down can only come from the edit.
            Page->SetIsModified(false);

            c.Edit();
            EXPECT_EQ(Commands(), 1);
            EXPECT_NE(Xml(a), before);
            EXPECT_TRUE(Page->GetIsModified());
            const std::string after = Xml(a);

            Undo()->Undo();
            EXPECT_EQ(Xml(a), before);
            // Nothing calls Show after the undo. The panel is refilled by the data-changed
            // handler, which works only while exactly one component is selected, so these checks
            // also prove that the selection survived the edit and its undo.
            EXPECT_EQ(Panel->CurrentCom(), a);
            EXPECT_EQ(Texts(Panel->Lst_Targets()), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
            EXPECT_FALSE(CurrentText(Panel->Lst_Targets()).isEmpty());
            Undo()->Redo();
            EXPECT_EQ(Xml(a), after);
        }
    }

    // Unchecking takes the command out of the target's list while the panel keeps its row, so the
    // rows and the stored commands differ for a while. Checking it again appends it: Move, Rotate,
    // Scale becomes Rotate, Scale and then Rotate, Scale, Move.
    TEST_F(InteractivePanelTest, AnUncheckedCommandStaysListedAndComesBackAtTheEnd)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Rotate"));
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Scale"));
        Show(QStringLiteral("A"));
        TInteractiveTarget* target = Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, QStringLiteral("B"));
        // The lambda holds the pointer variable by reference, so after target is looked up anew
        // the same lambda reads the new object.
        const auto names = [&target] {
            QStringList list;
            for (const TInteractiveCommand* command : target->CommandItems)
                list << command->CmdName;
            return list;
        };
        Panel->Lst_Commands()->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(names(), (QStringList{QStringLiteral("Rotate"), QStringLiteral("Scale")}));
        EXPECT_EQ(Panel->Lst_Commands()->count(), 3);
        Panel->Lst_Commands()->item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(names(), (QStringList{QStringLiteral("Rotate"), QStringLiteral("Scale"), QStringLiteral("Move")}));
        EXPECT_EQ(Commands(), 2);
        // Two steps back give the first order again.
        Undo()->Undo();
        Undo()->Undo();
        // Undo restores the entry, so the target found before it need not be the object that is in
        // the entry now. Reading through the old pointer could touch a deleted one.
        target = Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, QStringLiteral("B"));
        EXPECT_EQ(names(), (QStringList{QStringLiteral("Move"), QStringLiteral("Rotate"), QStringLiteral("Scale")}));
    }

    // Here the unchecked command is still stored in the target, unlike one that was unchecked in
    // the panel and so taken out. Checking it only turns its flag: the same object stays at index
    // 1 between Move and Scale, and the list keeps its three commands.
    TEST_F(InteractivePanelTest, CheckingAStoredUncheckedCommandChecksItInPlaceAsOneUndoStep)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        TInteractiveCommand* rotate = Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Rotate"));
        // Add always makes a checked command, so the flag is turned off afterwards and before
        // Show, which reads it for the row.
        rotate->IsChecked = false;
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Scale"));
        Show(QStringLiteral("A"));
        ASSERT_EQ(Panel->Lst_Commands()->item(1)->checkState(), Qt::Unchecked);
        const std::string before = Xml(Com(QStringLiteral("A")));
        Panel->Lst_Commands()->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(rotate->IsChecked);
        const TInteractiveTarget* target =
            Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, QStringLiteral("B"));
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(target->CommandItems.Count(), 3);
        EXPECT_EQ(target->CommandItems[1], rotate);
        EXPECT_EQ(Commands(), 1);
        Undo()->Undo();
        EXPECT_EQ(Xml(Com(QStringLiteral("A"))), before);
    }

    TEST_F(InteractivePanelTest, TheTitleBarStaysAtTheTopOfADisabledPanel)
    {
        auto* titleBar = Panel->findChild<QWidget*>(QStringLiteral("Rect_Titlebar"));
        ASSERT_NE(titleBar, nullptr);
        // The fixture has already enabled the panel, so starting with false makes both rounds a
        // real change of state.
        for (const bool enabled : {false, true}) {
            SCOPED_TRACE(enabled);
            enabled ? Panel->Enable() : Panel->Disable();
            Panel->show();
            // A widget's geometry is settled only when its layout has run. Handling the pending
            // events and activating the layout makes sure that the position and height read below
            // belong to the current state and not to the one before.
            QCoreApplication::processEvents();
            Panel->layout()->activate();
            EXPECT_EQ(titleBar->y(), 0);
            EXPECT_EQ(titleBar->height(), Panel->TitleBarHeight());
        }
        Panel->hide();
    }

    // Each menu item carries the command's name as its data, so the comparison does not depend on
    // titles and also checks the order. P is the only target under the double click event, so
    // changing the event is enough to make it the current target.
    TEST_F(InteractivePanelTest, AddCommandListsTheTargetsCommandsAndAPopupPanelOpensNoMenu)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("Move"), EventDoubleClick);
        Show(QStringLiteral("A"));
        ASSERT_TRUE(Panel->Act_AddCmd()->isEnabled());
        Panel->Act_AddCmd()->trigger();
        QStringList shown;
        QStringList expected;
        for (const QAction* item : Panel->Pop_CmdItems()->actions())
            shown << item->data().toString();
        for (const TInteractiveCommand* command : Com(QStringLiteral("B"))->InteractiveCmdsSupported())
            expected << command->CmdName;
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(Panel->Pop_CmdItems()->isVisible());
        // The menu opened for B has to be closed first, since the last check would otherwise find
        // it still visible and blame P.
        Panel->Pop_CmdItems()->close();

        Panel->ClickEventRow(Panel->Lst_Events()->row(
            Panel->Lst_Events()->findItems(QStringLiteral("双击时"), Qt::MatchExactly).value(0)));
        ASSERT_EQ(CurrentText(Panel->Lst_Targets()), QStringLiteral("P"));
        Panel->Act_AddCmd()->trigger();
        EXPECT_FALSE(Panel->Pop_CmdItems()->isVisible());
    }

    // Qt reports a widget as visible only when its parents are shown too, so the panel itself has
    // to be shown before the strips can be compared. The rows are cast without a check, which
    // relies on the command list holding TNewListBoxItem rows only.
    TEST_F(InteractivePanelTest, TheCommandStripShowsOnTheSelectedRowOnly)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Rotate"));
        Panel->show();
        Show(QStringLiteral("A"));
        const auto strip = [this](int ARow) {
            return static_cast<TNewListBoxItem*>(Panel->Lst_Commands()->item(ARow))->Lay_Tool();
        };
        EXPECT_TRUE(strip(0)->isVisible());
        EXPECT_FALSE(strip(1)->isVisible());
        Panel->ClickCommandRow(1);
        EXPECT_FALSE(strip(0)->isVisible());
        EXPECT_TRUE(strip(1)->isVisible());
        // Its move-up button puts the command first, after the click has returned.
        static_cast<TNewListBoxItem*>(Panel->Lst_Commands()->item(1))->Btn_MoveUp()->click();
        // The move is put off until the button's click handler has returned, because it rearranges
        // the very row the button sits on. It happens while the pending events are handled here,
        // and without this call the old order would still be read below.
        QCoreApplication::processEvents();
        const TInteractiveTarget* target =
            Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, QStringLiteral("B"));
        EXPECT_EQ(target->CommandItems[0]->CmdName, QStringLiteral("Rotate"));
        // The row is fetched again by its index because the move has changed the order: row 0 is
        // now Rotate. Deleting it leaves Move, and the move and the deletion together make the two
        // steps counted at the end.
        static_cast<TNewListBoxItem*>(Panel->Lst_Commands()->item(0))->Btn_Delete()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(Texts(Panel->Lst_Commands()), QStringList{GetCommandTitle(QStringLiteral("Move"))});
        EXPECT_EQ(Commands(), 2);
    }

    // The fake frame writes its value back on every load, so the test can tell loading from
    // editing. Showing Move writes 100 over 100 and must record nothing, Edit(120) records one
    // step, coming back from Terminate loads 120 again without a step, and undo gives back 100.
    TEST_F(InteractivePanelTest, AParameterEditIsOneUndoStepAndLoadingRecordsNothing)
    {
        const QString frameClass = GetFrameClass(QStringLiteral("Move")).ClassName;
        ASSERT_FALSE(frameClass.isEmpty());
        // The fake is registered under the class name that the Move command asks for, so the panel
        // creates it in the usual way. The registration is not tied to this test's objects, which
        // is why the last line registers an empty function in its place.
        RegisterInteractiveCmdFrameClass(frameClass, [](QWidget* AParent) { return new TFakeMoveFrame(AParent); });
        TFakeMoveFrame::Refuse = false;
        TInteractiveCommand* move = Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        ASSERT_NE(move->Params.Find(QStringLiteral("ByX")), nullptr);
        // The value is set in the command before it is shown, so the undo at the end has a known
        // number to return to.
        move->Params.Find(QStringLiteral("ByX"))->Value = 100;
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Terminate"));
        Show(QStringLiteral("A"));
        auto* frame = dynamic_cast<TFakeMoveFrame*>(Panel->ParamPanel());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(Panel->Lay_TargetParams()->isAncestorOf(frame));
        EXPECT_EQ(frame->Command, move);
        EXPECT_EQ(Commands(), 0);

        frame->Edit(120);
        EXPECT_EQ(Commands(), 1);
        Panel->ClickCommandRow(1);
        EXPECT_EQ(Panel->ParamPanel(), nullptr) << "Terminate has no editor";
        Panel->ClickCommandRow(0);
        EXPECT_EQ(Commands(), 1) << "showing a command again records nothing";
        Undo()->Undo();
        const TInteractiveTarget* target =
            Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, QStringLiteral("B"));
        EXPECT_EQ(target->CommandItems.FindByName(QStringLiteral("Move"))->GetValue(QStringLiteral("ByX")).toInt(),
                  100);

        // A frame that cannot load its command is not shown.
        TFakeMoveFrame::Refuse = true;
        // The frame now throws while it loads. The call returning at all shows that the panel
        // handles the exception itself, and the null panel below shows that it does not keep a
        // frame without a command.
        Show(QStringLiteral("A"));
        EXPECT_EQ(Panel->ParamPanel(), nullptr);
        TFakeMoveFrame::Refuse = false;
        // Puts the shared registration back to empty, so tests that run later do not get this fake
        // as the editor for Move.
        RegisterInteractiveCmdFrameClass(frameClass, {});
    }

    // ---------------------------------------------------------------------------------------
    // the dialog

    TEST_F(InteractivePanelTest, TheDialogSumsUpTheChoice)
    {
        // The form is filled without being run as a modal dialog, so its lists and its summary can
        // be read directly between the changes of row.
        TFrm_InteractionSet form;
        EXPECT_EQ(form.ContentSize(), QSize(490, 335));
        EXPECT_EQ(form.Title(), QStringLiteral("选择"));
        form.SetCom(Com(QStringLiteral("A")), Com(QStringLiteral("S")));
        const int count = int(Com(QStringLiteral("S"))->InteractiveCmdsSupported().Count());
        EXPECT_EQ(form.Lst_Command()->count(), count);
        // Without a selection the first rows count.
        form.lst_Event()->setCurrentRow(-1);
        // With both current rows at -1 the getters fall back to the first row, so accepting the
        // dialog without touching a list still yields an event and a command.
        form.Lst_Command()->setCurrentRow(-1);
        EXPECT_EQ(form.SelEventType(), EventClick);
        EXPECT_EQ(form.SelCommandName(), Com(QStringLiteral("S"))->InteractiveCmdsSupported()[0]->CmdName);
        const int move = form.Lst_Command()->row(
            form.Lst_Command()->findItems(GetCommandTitle(QStringLiteral("Move")), Qt::MatchExactly).value(0));
        form.Lst_Command()->setCurrentRow(move);
        // The sentence is put together from the event's caption, the target's caption and the
        // command's title. It is read right after the row change, so it has to follow the
        // selection without any further call.
        EXPECT_EQ(form.Lab_Info()->text(), QStringLiteral("点击时，对形状执行''移动''命令"));
        EXPECT_EQ(form.SelCommandName(), QStringLiteral("Move"));
        EXPECT_FALSE(form.Lst_Command()->item(move)->icon().isNull());
    }

    // The same component is offered first to another source and then to itself. A has Popup State
    // Change, Hover and Blink assigned, so its own list must be shorter by exactly the first two,
    // and Blink stays. Commands supported by a component are therefore not always commands it may
    // use on itself.
    TEST_F(InteractivePanelTest, TheSourceAsItsOwnTargetOffersNeitherPopupNorHover)
    {
        TVantComponent* a = Com(QStringLiteral("A"));
        a->EditInteractiveCmdsSupported().AssignParam(QStringLiteral("Popup State Change"), QStringLiteral("Value"), 2);
        a->EditInteractiveCmdsSupported().AssignParam(QStringLiteral("Hover"), QString(), 0);
        a->EditInteractiveCmdsSupported().AssignParam(QStringLiteral("Blink"), QString(), 0);
        TFrm_InteractionSet form;
        form.SetCom(Com(QStringLiteral("B")), a);
        QStringList fromOther = Texts(form.Lst_Command());
        EXPECT_TRUE(fromOther.contains(GetCommandTitle(QStringLiteral("Popup State Change"))));
        EXPECT_TRUE(fromOther.contains(GetCommandTitle(QStringLiteral("Hover"))));
        // A command without a picture is a tile without one.
        const QListWidgetItem* blink =
            form.Lst_Command()->findItems(QStringLiteral("Blink"), Qt::MatchExactly).value(0);
        ASSERT_NE(blink, nullptr);
        EXPECT_TRUE(blink->icon().isNull());
        // The form is used a second time, so SetCom has to replace the rows of the first call. If
        // it added to them, the count below would be too high.
        form.SetCom(a, a);
        EXPECT_EQ(form.Lst_Command()->count(), fromOther.size() - 2);
        EXPECT_FALSE(Texts(form.Lst_Command()).contains(GetCommandTitle(QStringLiteral("Popup State Change"))));
        EXPECT_FALSE(Texts(form.Lst_Command()).contains(GetCommandTitle(QStringLiteral("Hover"))));
        EXPECT_TRUE(TFrm_InteractionSet::GetBmp(QStringLiteral("Text")).isNull());
        EXPECT_EQ(TFrm_InteractionSet::GetBmp(QStringLiteral("Move")).size(), QSize(32, 32));
    }

    // ---------------------------------------------------------------------------------------
    // choosing a target

    TEST_F(InteractivePanelTest, TheTreeListsContainersButNotTheirPartsAndMarksTheSource)
    {
        // The fixture has barred N from being a target, which hides N1 with it. P and K are listed
        // but their contents are not, while the plain group G shows G1 as its child. So a
        // component's row depends on the containers around it and not only on the component.
        Show(QStringLiteral("A"));
        Panel->Act_AddTarget()->trigger();
        TInteractiveComSelector* selector = Panel->TargetComSelector();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->PopupWidget()->size(), QSize(300, 400));
        const TComponentTreeView* tree = selector->Tree();
        for (const char* listed : {"A", "B", "S", "G", "G1", "P", "K"})
            EXPECT_NE(tree->ItemOfCom(Com(QString::fromLatin1(listed))), nullptr) << listed;
        for (const char* hidden : {"N", "N1", "P1", "K1"})
            EXPECT_EQ(tree->ItemOfCom(Com(QString::fromLatin1(hidden))), nullptr) << hidden;
        EXPECT_EQ(tree->ItemOfCom(Com(QStringLiteral("G1")))->parent(), tree->ItemOfCom(Com(QStringLiteral("G"))));
        EXPECT_TRUE(TComponentTreeView::IsMarked(tree->ItemOfCom(Com(QStringLiteral("A")))));
        EXPECT_FALSE(TComponentTreeView::IsMarked(tree->ItemOfCom(Com(QStringLiteral("B")))));

        // A click outside closes it and frees the selector, choosing nothing.
        QPointer<TInteractiveComSelector> guard(selector);
        // The position is in the popup's own coordinates, so -20, -20 lies beyond its top left
        // corner. The event is sent straight to the popup, as Qt does with a press outside an open
        // popup.
        QMouseEvent outside(QEvent::MouseButtonPress, QPointF(-20, -20), QPointF(-20, -20), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(selector->PopupWidget(), &outside);
        EXPECT_FALSE(selector->PopupWidget()->isVisible());
        // The selector is deleted later and not inside the event, which is why its popup could
        // still be asked for its visibility above. Posted deletions do not run by themselves in a
        // test, so they are sent here before the guarded pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(TargetSelects, 0);
    }

    // Entry 0 is the one a careless lookup would use, so the second tab is selected and both
    // entries are checked: the first stays without events and the second gets S with Rotate. The
    // panel must then stand on the new target and command in that same tab.
    TEST_F(InteractivePanelTest, AChosenTargetGoesIntoTheSelectedEntryAsOneUndoStep)
    {
        TVantComponent* a = Com(QStringLiteral("A"));
        a->AddDefaultEntry()->Title = QStringLiteral("second");
        Entry(a, 0)->Title = QStringLiteral("first");
        Show(QStringLiteral("A"));
        Panel->SelectEntryTab(1);
        const std::string before = Xml(a);
        // The answer has to be in place before the tree is used, because the dialog opens and is
        // answered within the double click that ChooseInTree sends.
        TScopedAlertResponder answer(AnswerDialog(QStringLiteral("点击时"), QStringLiteral("Rotate")));
        ChooseInTree(QStringLiteral("S"));
        EXPECT_EQ(Dialogs, 1);
        EXPECT_EQ(LastInfo,
                  QStringLiteral("点击时，对形状执行''%1''命令").arg(GetCommandTitle(QStringLiteral("Rotate"))));
        EXPECT_EQ(Entry(a, 0)->Data.EventItems.Count(), 0);
        ASSERT_NE(Entry(a, 1)->Data.FindTarget(EventClick, QStringLiteral("S")), nullptr);
        EXPECT_EQ(Panel->EntriesBar()->SelectedIndex(), 1);
        EXPECT_EQ(CurrentText(Panel->Lst_Targets()), QStringLiteral("形状"));
        EXPECT_EQ(CurrentText(Panel->Lst_Commands()), GetCommandTitle(QStringLiteral("Rotate")));
        EXPECT_EQ(Commands(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Panel->TargetComSelector(), nullptr);
        Undo()->Undo();
        EXPECT_EQ(Xml(a), before);
    }

    TEST_F(InteractivePanelTest, AStackPanelTargetStartsAtItsFirstPanel)
    {
        // The stack offers its switch command with 3 as the index. The command made from it must
        // start at 0 all the same, so a value other than 0 is needed here to tell a reset from a
        // plain copy.
        TVantComponent* stack = Com(QStringLiteral("K"));
        stack->EditInteractiveCmdsSupported().AssignParam(QStringLiteral("Switch Stack Panel"),
                                                          QStringLiteral("SelecedIndex"), 3);
        Show(QStringLiteral("A"));
        TScopedAlertResponder answer(AnswerDialog(QStringLiteral("点击时"), QStringLiteral("Switch Stack Panel")));
        ChooseInTree(QStringLiteral("K"));
        const TInteractiveTarget* target =
            Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, QStringLiteral("K"));
        ASSERT_NE(target, nullptr);
        const TInteractiveCommand* command = target->CommandItems.FindByName(QStringLiteral("Switch Stack Panel"));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetValue(QStringLiteral("SelecedIndex")).toInt(), 0);
    }

    // P is already a target of A under the click event, and choosing it there again must end in a
    // message, even though the dialog was accepted with a valid event and command. The entry and
    // the undo list are compared afterwards, so a change that is made and then taken back by a
    // further step would fail too.
    TEST_F(InteractivePanelTest, APopupPanelAlreadyTargetedUnderTheEventIsRefused)
    {
        Add(QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("Move"));
        Show(QStringLiteral("A"));
        const std::string before = Xml(Com(QStringLiteral("A")));
        // The second mrOk answers the message box, while the first accepts the event and command
        // dialog.
        TScopedAlertResponder answer(AnswerDialog(QStringLiteral("点击时"), QStringLiteral("Move"), mrOk, mrOk));
        ChooseInTree(QStringLiteral("P"));
        ASSERT_EQ(OtherBoxes.size(), 1);
        EXPECT_EQ(
            OtherBoxes.first(),
            QStringLiteral("组件''%1''已经把此面板设为交互目标了。").arg(Com(QStringLiteral("A"))->DisplayName()));
        EXPECT_EQ(Xml(Com(QStringLiteral("A"))), before);
        EXPECT_EQ(Commands(), 0);
    }

    TEST_F(InteractivePanelTest, AChoiceWithoutAnEventAddsNothing)
    {
        // A source without an event that suits the target: the dialog still offers the
        // commands, but no event may be made without a type.
        Show(QStringLiteral("A"));
        const std::string before = Xml(Com(QStringLiteral("A")));
        // The responder empties the event list while the dialog is open and then accepts it. The
        // command getter still falls back to its first row, but the event getter has no row to
        // fall back to and returns an empty type, so whoever takes the result has to check the
        // type before making an event.
        TScopedAlertResponder answer([this](const TAlertRequest& ARequest) {
            TAlertAnswer result;
            result.ModalResult = mrOk;
            if (auto* form = qobject_cast<TFrm_InteractionSet*>(ARequest.Form)) {
                ++Dialogs;
                form->lst_Event()->clear();
                EXPECT_TRUE(form->SelEventType().isEmpty());
                EXPECT_FALSE(form->SelCommandName().isEmpty());
            } else {
                OtherBoxes << ARequest.Text;
            }
            return result;
        });
        ChooseInTree(QStringLiteral("B"));
        EXPECT_EQ(Dialogs, 1);
        EXPECT_TRUE(OtherBoxes.isEmpty());
        EXPECT_EQ(Xml(Com(QStringLiteral("A"))), before);
        EXPECT_EQ(Commands(), 0);
    }

    TEST_F(InteractivePanelTest, ACancelledDialogAddsNothing)
    {
        Show(QStringLiteral("A"));
        const std::string before = Xml(Com(QStringLiteral("A")));
        // The rows are picked just as for an accepted dialog, so the modal result alone is what
        // keeps the choice out of the entry.
        TScopedAlertResponder answer(AnswerDialog(QStringLiteral("点击时"), QStringLiteral("Move"), mrCancel));
        ChooseInTree(QStringLiteral("B"));
        EXPECT_EQ(Dialogs, 1);
        EXPECT_EQ(Xml(Com(QStringLiteral("A"))), before);
        EXPECT_EQ(Commands(), 0);
    }

    // Accepting the question turns the shape into the content of a new popup panel, and the
    // interaction is attached to that panel. The entry must therefore name the panel's ID and not
    // S, which no longer exists on the page. A stays the panel's component and the only selected
    // one.
    TEST_F(InteractivePanelTest, PopupStateChangeOnAShapeMovesItIntoAPopupPanelTheSourceOpens)
    {
        Com(QStringLiteral("S"))
            ->EditInteractiveCmdsSupported()
            .AssignParam(QStringLiteral("Popup State Change"), QStringLiteral("Value"), 2);
        // The text of the whole page is kept, not just A's entry, because this choice also moves a
        // component.
        const std::string page = Controls();
        Show(QStringLiteral("A"));
        TScopedAlertResponder answer(AnswerDialog(QStringLiteral("点击时"), QStringLiteral("Popup State Change")));
        ChooseInTree(QStringLiteral("S"));
        ASSERT_EQ(OtherBoxes.size(), 1);
        EXPECT_EQ(OtherBoxes.first(), QStringLiteral("需要把选择的组件转为弹出面板，设置才能生效。确定要继续吗？"));

        // The shape now sits (under an ID of its own) in a new popup panel on the page.
        EXPECT_EQ(Com(QStringLiteral("S")), nullptr);
        TFakePopupPanel* panel = nullptr;
        // The page already holds the popup panel P, so the new one is found by its type and by not
        // being P.
        for (TVantComponent* com : Worker->RootGroup()->Items())
            if (auto* popup = dynamic_cast<TFakePopupPanel*>(com); popup && com->ID() != QLatin1String("P"))
                panel = popup;
        ASSERT_NE(panel, nullptr);
        QList<TVantComponent*> inside;
        panel->GetAllChildComs(inside);
        ASSERT_EQ(inside.size(), 1);
        EXPECT_EQ(inside.first()->TypeID(), QStringLiteral("Shape"));
        EXPECT_EQ(inside.first()->Caption(), QStringLiteral("形状"));
        const TInteractiveEntry* entry = Entry(Com(QStringLiteral("A")));
        EXPECT_EQ(entry->Data.FindTarget(EventClick, QStringLiteral("S")), nullptr);
        const TInteractiveTarget* target = entry->Data.FindTarget(EventClick, panel->ID());
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->CommandItems.FindByName(QStringLiteral("Popup State Change")), nullptr);
        EXPECT_EQ(Panel->CurrentCom(), Com(QStringLiteral("A")));
        EXPECT_EQ(Worker->ActiveGroup()->SelItems(), QList<TVantComponent*>{Com(QStringLiteral("A"))});

        // Two undos lead back to the page text taken before the choice, so the shape has to return
        // under its old ID and the new panel has to be gone.
        Undo()->Undo();
        Undo()->Undo();
        EXPECT_EQ(Controls(), page);
    }

    // The question comes only after the event and command dialog was accepted, so refusing it has
    // to leave no trace of that choice. The existing target B makes this visible: the entry, the
    // page and the list are compared with a state that is not empty, and no undo step may remain.
    TEST_F(InteractivePanelTest, NoToThePopupQuestionLeavesTheEntryAsItWas)
    {
        Com(QStringLiteral("S"))
            ->EditInteractiveCmdsSupported()
            .AssignParam(QStringLiteral("Popup State Change"), QStringLiteral("Value"), 2);
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Show(QStringLiteral("A"));
        const std::string before = Xml(Com(QStringLiteral("A")));
        const std::string page = Controls();
        TScopedAlertResponder answer(
            AnswerDialog(QStringLiteral("点击时"), QStringLiteral("Popup State Change"), mrOk, mrNo));
        ChooseInTree(QStringLiteral("S"));
        EXPECT_EQ(OtherBoxes.size(), 1);
        EXPECT_EQ(Xml(Com(QStringLiteral("A"))), before);
        EXPECT_EQ(Controls(), page);
        EXPECT_EQ(Commands(), 0);
        EXPECT_EQ(Texts(Panel->Lst_Targets()), QStringList{QStringLiteral("B")});
    }

} // namespace
} // namespace vantplex::test
