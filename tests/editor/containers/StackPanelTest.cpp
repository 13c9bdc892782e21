// The stack panel on a real page worker: sub-panels added, deleted and reordered through
// the assist actions with undo, the switch it builds for each animation, the look it
// hands its sub-panels, preview's reset, link-drag sniffing and its element.
#include "components/containers/VantStackPanel.h"
#include "controls/dialogs/Alert.h"
#include "editor/containers/ContainersFixture.h"
#include "interactions/InteractiveEntries.h"
#include "support/ModalDriver.h"

namespace vantplex::test {
namespace {

    // Shared steps for these tests: build a panel with a known number of sub-panels, run one
    // assist action, and read back undo steps, order and stacking. Pointers come from the fixture,
    // and several tests look the panel up again by ID after a reload or a preview change.
    class StackPanelTest : public ContainersTest {
    protected:
        // A fresh panel already holds one sub-panel, so NewStack(3) appends twice. The last one
        // appended is left shown, which the tests rely on: after NewStack(2) the shown index is 1.
        // Gives null when the panel can't be made, so callers assert on the result before using
        // it.
        TVantStackPanel* NewStack(int ACount = 1)
        {
            auto* stack = Make<TVantStackPanel>("StackPanel");
            if (!stack)
                return nullptr;
            while (stack->ItemCount() < ACount)
                stack->AppendItem();
            return stack;
        }
        // Setup may record steps of its own, so tests read this after building the panel and
        // compare differences, not totals.
        int Steps() const { return Worker->UndoManager()->CurrentPage()->Count(); }
        // Runs an assist action and returns the page-changed flag it reported.
        static bool Run(TVantStackPanel* AStack, TVantComAssistActionKind AKind)
        {
            // Stays false if the callback isn't called, so a false result covers both "reported
            // unchanged" and "reported nothing".
            bool reported = false;
            AStack->OnAfterAssistActionKind = [&reported](bool& AChanged) { reported = AChanged; };
            AStack->ExecuteAssistActionKind(AKind);
            // The callback holds a reference to a local variable. Left in place, a later action on
            // the same panel would write to a variable that no longer exists.
            AStack->OnAfterAssistActionKind = nullptr;
            return reported;
        }
        // IDs come in list order, so comparing two results checks both which sub-panels are there
        // and how they are ordered.
        static QStringList Ids(TVantStackPanel* AStack)
        {
            QStringList ids;
            for (TVantComponent* item : AStack->Items())
                ids << item->ID();
            return ids;
        }
        // The sub-panel drawn on top of the others.
        static TVantControl* TopItem(TVantStackPanel* AStack)
        {
            // Goes by the drawn z value, not by ItemIndex, so it can catch a panel whose index is
            // right while another sub-panel covers the shown one. The comparison is strict: on a
            // tie the earlier item wins. An empty list gives null.
            TVantControl* top = nullptr;
            for (TVantComponent* item : AStack->Items())
                if (!top || item->zValue() > top->zValue())
                    top = item;
            return top;
        }
    };

    // An answer to every box, noting what was asked.
    struct TAsked {
        QString Text;
        QString Title;
        // Adds up over all boxes answered with the same record, while Text and Title keep only the
        // latest request.
        int Count = 0;
    };
    // The responder writes through a reference, so the record must outlive it; the tests declare
    // the record outside the block that holds the responder. The result code is copied.
    TAlertResponder Answer(TAsked& AAsked, int AResult)
    {
        return [&AAsked, AResult](const TAlertRequest& ARequest) {
            AAsked.Text = ARequest.Text;
            AAsked.Title = ARequest.Title;
            ++AAsked.Count;
            TAlertAnswer answer;
            answer.ModalResult = AResult;
            return answer;
        };
    }

    TEST_F(StackPanelTest, ANewStackPanelHoldsOneSubPanelThatFillsIt)
    {
        Load();
        TVantStackPanel* stack = NewStack();
        ASSERT_TRUE(stack);
        ASSERT_EQ(stack->Items().size(), 1);
        EXPECT_EQ(stack->ItemCount(), 1);
        EXPECT_EQ(stack->ItemIndex(), 0);
        EXPECT_EQ(stack->ChildTags(), QStringList{QStringLiteral("Panel 1")});
        // The cast also checks the kind: a sub-panel is a scroll view, and the test stops here if
        // it isn't.
        auto* item = qobject_cast<TVantScrollView*>(stack->VisibleItem());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->BoundsRect(), QRectF(QPointF(0, 0), stack->Size()));
        // Sub-panels stay out of linking and group editing as parents; the panel itself is the
        // link target, and group editing that skips the panel is led on to the shown sub-panel.
        EXPECT_TRUE(item->IsIgnoreParentGroupEdit());
        EXPECT_FALSE(item->IsSupportSetAsSource());
        EXPECT_FALSE(item->IsSupportSetAsTarget());
        EXPECT_TRUE(stack->IsSupportSetAsTarget());
        EXPECT_FALSE(stack->IsSupportSetAsSource());
        EXPECT_EQ(stack->GetChildGroupIfIgnoreSelfEdit(), item);
        // Its only command is the switch.
        ASSERT_EQ(stack->InteractiveCmdsSupported().Count(), 1);
        const TInteractiveCommand* cmd = stack->InteractiveCmdsSupported().First();
        EXPECT_EQ(cmd->CmdName, QStringLiteral("Switch Stack Panel"));
        EXPECT_EQ(cmd->GetValue(QStringLiteral("SelecedIndex")).toInt(), 0);
        EXPECT_EQ(cmd->GetValue(QStringLiteral("AniInterpolation")).toInt(), 0);
        EXPECT_EQ(cmd->GetValue(QStringLiteral("AniDuration")).toInt(), 200);
    }

    TEST_F(StackPanelTest, AddRecordsOneStepShowsTheNewSubPanelAndEntersIt)
    {
        Load();
        TVantStackPanel* stack = NewStack();
        ASSERT_TRUE(stack);
        const int steps = Steps();
        EXPECT_TRUE(Run(stack, asAdd));
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(stack->ItemCount(), 2);
        EXPECT_EQ(stack->ItemIndex(), 1);
        EXPECT_EQ(stack->ChildTags(), (QStringList{QStringLiteral("Panel 1"), QStringLiteral("Panel 2")}));
        EXPECT_EQ(TopItem(stack), stack->Items().at(1));
        // Adding leaves the editor inside a group, so the active group is no longer the root.
        EXPECT_NE(Worker->ActiveGroup(), Root());

        // Leaves one group per pass, because entering the new sub-panel may have opened more than
        // one level. The step count checked next shows that leaving records nothing extra, so a
        // single undo takes back the whole add.
        while (Worker->ActiveGroup() != Root())
            Worker->EndEditGroup(Worker->ActiveGroup(), false);
        EXPECT_EQ(Steps(), steps + 1);
        Worker->UndoManager()->Undo();
        ASSERT_EQ(stack->Items().size(), 1);
        EXPECT_EQ(stack->ItemCount(), 1);
        EXPECT_EQ(stack->ItemIndex(), 0);
        // Redo also shows the sub-panel it brings back: the index returns to 1 instead of staying
        // at 0.
        Worker->UndoManager()->Redo();
        EXPECT_EQ(stack->Items().size(), 2);
        EXPECT_EQ(stack->ItemIndex(), 1);
    }

    TEST_F(StackPanelTest, DeletingAsksFirstAndCancelKeepsTheSubPanel)
    {
        Load();
        TVantStackPanel* stack = NewStack(2);
        ASSERT_TRUE(stack);
        const int steps = Steps();
        TAsked asked;
        {
            // The inner block ends this responder before the next one is installed, so the cancel
            // and the OK answer don't overlap.
            TScopedAlertResponder responder(Answer(asked, mrCancel));
            // The page counts as changed even when the question is cancelled.
            EXPECT_TRUE(Run(stack, asDelete));
        }
        EXPECT_EQ(asked.Count, 1);
        EXPECT_EQ(asked.Text, QStringLiteral("删除要删除当前子面板？"));
        EXPECT_EQ(asked.Title, QStringLiteral("提示"));
        EXPECT_EQ(stack->Items().size(), 2);
        EXPECT_EQ(Steps(), steps);

        // OK deletes the shown one; the one before it shows.
        const QStringList before = Ids(stack);
        {
            TScopedAlertResponder responder(Answer(asked, mrOk));
            Run(stack, asDelete);
        }
        // With two sub-panels the second is shown, so OK removes index 1 and leaves the first.
        // Comparing IDs proves which one went; the count alone wouldn't.
        EXPECT_EQ(Ids(stack), QStringList{before.first()});
        EXPECT_EQ(stack->ItemIndex(), 0);
        EXPECT_EQ(stack->ItemCount(), 1);
        EXPECT_EQ(Steps(), steps + 1);
        Worker->UndoManager()->Undo();
        // Undo restores the same sub-panel with its old ID and place, not a lookalike.
        EXPECT_EQ(Ids(stack), before);
    }

    TEST_F(StackPanelTest, DeletingTheOnlySubPanelLeavesAFreshOneAndOneUndoBringsTheOldBack)
    {
        Load();
        TVantStackPanel* stack = NewStack();
        ASSERT_TRUE(stack);
        const QString old = stack->Items().first()->ID();
        // The caption tells the old sub-panel from its replacement, which gets the default "Panel
        // 1".
        stack->Items().first()->SetCaption(QStringLiteral("Old"));
        const int steps = Steps();
        TAsked asked;
        {
            TScopedAlertResponder responder(Answer(asked, mrOk));
            Run(stack, asDelete);
        }
        ASSERT_EQ(stack->Items().size(), 1);
        const QString fresh = stack->Items().first()->ID();
        EXPECT_NE(fresh, old);
        EXPECT_EQ(stack->ChildTags(), QStringList{QStringLiteral("Panel 1")});
        // Removing the old one and adding the fresh one count as a single step, so one undo can't
        // leave the panel empty or holding both.
        EXPECT_EQ(Steps(), steps + 1);

        Worker->UndoManager()->Undo();
        EXPECT_EQ(Ids(stack), QStringList{old});
        EXPECT_EQ(stack->ChildTags(), QStringList{QStringLiteral("Old")});
        EXPECT_EQ(stack->ItemCount(), 1);
        Worker->UndoManager()->Redo();
        // Redo brings back the same replacement, by ID, rather than making a third sub-panel.
        EXPECT_EQ(Ids(stack), QStringList{fresh});
    }

    TEST_F(StackPanelTest, ReorderingMovesTheShownSubPanelAndTheOrderSurvivesSaveAndReload)
    {
        Load();
        TVantStackPanel* stack = NewStack(3);
        ASSERT_TRUE(stack);
        // Kept because the panel has to be found again by ID once the page is reloaded.
        const QString stackID = stack->ID();
        stack->SetItemIndex(1);
        EXPECT_EQ(TopItem(stack), stack->Items().at(1));
        const int steps = Steps();
        // Forward moves the shown sub-panel one place up the list: Panel 2 goes from index 1 to 2,
        // changing 1, 2, 3 into 1, 3, 2. The index follows the moved sub-panel, so it stays shown.
        EXPECT_TRUE(Run(stack, asFront));
        EXPECT_EQ(stack->ChildTags(),
                  (QStringList{QStringLiteral("Panel 1"), QStringLiteral("Panel 3"), QStringLiteral("Panel 2")}));
        EXPECT_EQ(stack->ItemIndex(), 2);
        EXPECT_EQ(TopItem(stack), stack->Items().at(2));
        EXPECT_EQ(Steps(), steps + 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stack->Items().at(i)->ZOrder(), i);
        // Nothing beyond the ends.
        Run(stack, asFront);
        // With three sub-panels the valid places are 0 to 2. Requests on either side of that range
        // must neither move anything nor record a step.
        stack->MoveToIndex(5);
        stack->MoveToIndex(-1);
        EXPECT_EQ(stack->ItemIndex(), 2);
        EXPECT_EQ(Steps(), steps + 1);

        // Saving writes the components into the page document and reloading reads them back from
        // it, so the order checked below has been through the stored form.
        ASSERT_TRUE(Worker->SavePageComsData(false));
        ASSERT_TRUE(Worker->Reload());
        stack = qobject_cast<TVantStackPanel*>(Com(stackID));
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->ChildTags(),
                  (QStringList{QStringLiteral("Panel 1"), QStringLiteral("Panel 3"), QStringLiteral("Panel 2")}));
        // Read from its element it shows its last sub-panel.
        EXPECT_EQ(stack->ItemIndex(), 2);
        EXPECT_EQ(TopItem(stack), stack->Items().at(2));

        // Backward keeps each z-order at its list index.
        stack->SetItemIndex(1);
        // After the reload the order is 1, 3, 2, so index 1 is Panel 3. One step back puts it at
        // index 0 and gives 3, 1, 2.
        Run(stack, asBack);
        EXPECT_EQ(stack->ChildTags(),
                  (QStringList{QStringLiteral("Panel 3"), QStringLiteral("Panel 1"), QStringLiteral("Panel 2")}));
        EXPECT_EQ(stack->ItemIndex(), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stack->Items().at(i)->ZOrder(), i);
    }

    TEST_F(StackPanelTest, UndoingAndRedoingAReorderKeepsTheMovedSubPanelShownOnTop)
    {
        Load();
        TVantStackPanel* stack = NewStack(3);
        ASSERT_TRUE(stack);
        const QStringList ids = Ids(stack);
        // The first sub-panel moves up one; another is shown before the undo.
        stack->SetItemIndex(0);
        Run(stack, asFront);
        ASSERT_EQ(Ids(stack), (QStringList{ids[1], ids[0], ids[2]}));
        // Position 0 now holds ids[1], so the undo starts while a sub-panel other than the moved
        // one is shown.
        stack->SetItemIndex(0);
        ASSERT_EQ(TopItem(stack), stack->Items().at(0));

        Worker->UndoManager()->Undo();
        EXPECT_EQ(Ids(stack), ids);
        // The number is 0 before and after the undo, but it now means ids[0] instead of ids[1].
        // That is why the top item is checked as well: an index compared only by number would miss
        // ids[1] still being drawn on top.
        EXPECT_EQ(stack->ItemIndex(), 0);
        EXPECT_EQ(stack->VisibleItem(), stack->Items().at(0));
        EXPECT_EQ(TopItem(stack), stack->VisibleItem());

        Worker->UndoManager()->Redo();
        EXPECT_EQ(Ids(stack), (QStringList{ids[1], ids[0], ids[2]}));
        // Redo puts ids[0] back at position 1 and the index goes with it.
        EXPECT_EQ(stack->ItemIndex(), 1);
        EXPECT_EQ(TopItem(stack), stack->VisibleItem());
        EXPECT_EQ(stack->VisibleItem()->ID(), ids[0]);
    }

    TEST_F(StackPanelTest, TheCountOnlyGrowsByAppendingAndShowingIgnoresIndicesWithoutASubPanel)
    {
        Load();
        TVantStackPanel* stack = NewStack();
        ASSERT_TRUE(stack);
        stack->SetItemCount(3);
        EXPECT_EQ(stack->Items().size(), 3);
        // Lowering the count changes only the number; the three sub-panels stay in the list.
        stack->SetItemCount(1);
        EXPECT_EQ(stack->ItemCount(), 1);
        EXPECT_EQ(stack->Items().size(), 3);
        // Raised again, it appends until the count, which follows the sub-panels, is made up.
        stack->SetItemCount(2);
        // The count was 1, below the 2 asked for, so one sub-panel is appended to the three still
        // there. The count then takes the list's size, 4, and the appending stops.
        EXPECT_EQ(stack->Items().size(), 4);
        EXPECT_EQ(stack->ItemCount(), 4);
        EXPECT_EQ(stack->ItemIndex(), 3);
        // Valid indices are 0 to 3 here. 7 and -1 are ignored, not clamped, which only -1 can
        // show, since clamping 7 would also give 3.
        stack->SetItemIndex(7);
        EXPECT_EQ(stack->ItemIndex(), 3);
        stack->SetItemIndex(-1);
        EXPECT_EQ(stack->ItemIndex(), 3);
    }

    TEST_F(StackPanelTest, TheLookGoesToTheSubPanels)
    {
        Load();
        TVantStackPanel* stack = NewStack(2);
        ASSERT_TRUE(stack);
        stack->SetSize(QSizeF(240, 180));
        for (TVantComponent* item : stack->Items())
            EXPECT_EQ(item->Size(), QSizeF(240, 180));
        stack->SetBorderColor(0xFF112233);
        stack->SetBorderVisible(false);
        for (TVantComponent* item : stack->Items()) {
            EXPECT_EQ(item->BorderColor(), 0xFF112233u);
            EXPECT_FALSE(item->BorderVisible());
        }
        // The colour goes to the shown sub-panel only.
        const TAlphaColor hidden = stack->Items().at(0)->Color();
        stack->SetColor(0xFF445566);
        EXPECT_EQ(stack->Items().at(1)->Color(), 0xFF445566u);
        EXPECT_EQ(stack->Items().at(0)->Color(), hidden);
        // A sub-panel added later takes the panel's look.
        TVantComponent* added = stack->AppendItem();
        EXPECT_EQ(added->Color(), 0xFF445566u);
        EXPECT_EQ(added->BorderColor(), 0xFF112233u);
        EXPECT_FALSE(added->BorderVisible());
        EXPECT_EQ(added->Size(), QSizeF(240, 180));
    }

    // What the switch put into the panel's first entry: per target, the target's caption
    // and each command with the parameters asked for.
    QStringList SwitchCommands(TVantStackPanel* AStack, const QStringList& AParams)
    {
        // Lines come out in the order of behaviours, targets and commands, so comparing the list
        // also fixes the order of the commands. The result is empty when there is no entry, no
        // fire event or no command.
        QStringList out;
        TInteractiveEntry* entry = AStack->InteractiveEntries().Items.First();
        TInteractiveEvent* event = entry ? entry->Data.GetEvent(EventFire) : nullptr;
        if (!event)
            return out;
        for (TInteractiveBehaviour* behaviour : event->BehaviourItems)
            for (TInteractiveTarget* target : behaviour->TargetItems) {
                // Stays empty if the target's ID matches no sub-panel, so a command aimed
                // elsewhere shows up as a line starting with a colon.
                QString caption;
                for (TVantComponent* item : AStack->Items())
                    if (item->ID() == target->TargetID)
                        caption = item->Caption();
                for (TInteractiveCommand* cmd : target->CommandItems) {
                    QString line = caption + QLatin1Char(':') + cmd->CmdName;
                    for (const QString& param : AParams) {
                        const QVariant value = cmd->GetValue(param);
                        // A parameter the command doesn't carry is left out of the line. One
                        // parameter list can therefore serve both Move and Change Visibility, and
                        // an unexpected parameter breaks the comparison.
                        if (value.isValid())
                            line += QLatin1Char(' ') + param + QLatin1Char('=') + value.toString();
                    }
                    // Nothing is added in the normal case; the suffix makes the exact comparison
                    // fail if a command or target is unchecked or doesn't run in sequence.
                    if (!cmd->IsChecked || !target->IsChecked || target->ExecMode != emSequence)
                        line += QStringLiteral(" (unchecked or parallel)");
                    out << line;
                }
            }
        return out;
    }

    TEST_F(StackPanelTest, EachAnimationBuildsItsSwitchCommands)
    {
        Load();
        TVantStackPanel* stack = NewStack(3);
        ASSERT_TRUE(stack);
        // The width gives the distances expected below: the incoming sub-panel moves from 200 to 0
        // and the outgoing one from 0 to -200.
        stack->SetSize(QSizeF(200, 100));
        // The order of this list is the order of the parameters in the expected lines, so change
        // both together.
        const QStringList params{QStringLiteral("MoveMode"),
                                 QStringLiteral("ValueFromCurrent"),
                                 QStringLiteral("FromX"),
                                 QStringLiteral("ToX"),
                                 QStringLiteral("ForceFromInitValue"),
                                 QStringLiteral("Value"),
                                 QStringLiteral("AniInterpolation"),
                                 QStringLiteral("AniAutoReverse"),
                                 QStringLiteral("AniDuration")};
        const QString moveIn = QStringLiteral("Panel 3:Move MoveMode=1 ValueFromCurrent=false FromX=200 ToX=0 "
                                              "AniInterpolation=1 AniAutoReverse=false AniDuration=200");
        const QString moveOut = QStringLiteral("Panel 1:Move MoveMode=1 ValueFromCurrent=false FromX=0 ToX=-200 "
                                               "AniInterpolation=1 AniAutoReverse=false AniDuration=200");
        const struct {
            TStackPanelAniType Ani;
            QStringList Expected;
        } cases[] = {
            {spaPush, {moveIn, moveOut}},
            {spaSlide, {moveIn}},
            {spaFade,
             {QStringLiteral("Panel 3:Change Visibility ValueFromCurrent=true ForceFromInitValue=true Value=0 "
                             "AniInterpolation=1 AniAutoReverse=false AniDuration=200"),
              QStringLiteral("Panel 1:Change Visibility ValueFromCurrent=true ForceFromInitValue=true Value=1 "
                             "AniInterpolation=1 AniAutoReverse=false AniDuration=200")}},
            {spaNone,
             {QStringLiteral("Panel 3:Change Visibility ValueFromCurrent=true ForceFromInitValue=false Value=0 "
                             "AniInterpolation=0 AniAutoReverse=false AniDuration=200"),
              QStringLiteral("Panel 1:Change Visibility ValueFromCurrent=true ForceFromInitValue=false Value=1 "
                             "AniInterpolation=0 AniAutoReverse=false AniDuration=200")}},
        };
        for (const auto& c : cases) {
            // Each case ends with index 2 shown. Without going back to 0, the next switch to 2
            // would target the shown sub-panel and build the version without animation.
            stack->SetItemIndex(0);
            stack->SetAniType(c.Ani);
            stack->SetCurrentCmdParamValue(2);
            EXPECT_EQ(SwitchCommands(stack, params), c.Expected) << EnumValueName(c.Ani).toStdString();
            EXPECT_EQ(stack->CurrentCmdParamValue().toInt(), 2);
            // The index is applied when the switch starts.
            stack->DoBeforeStartInteraction();
            EXPECT_EQ(stack->ItemIndex(), 2);
        }
        // A switch to the shown sub-panel shows it without animation, whatever the type.
        stack->SetAniType(spaPush);
        // Index 2 is still shown from the last case, so only one command is expected, although
        // push normally builds two moves.
        stack->SetCurrentCmdParamValue(2);
        EXPECT_EQ(SwitchCommands(stack, {QStringLiteral("Value"), QStringLiteral("AniInterpolation")}),
                  QStringList{QStringLiteral("Panel 3:Change Visibility Value=0 AniInterpolation=0")});
        // One naming no sub-panel empties the entry and changes nothing.
        stack->SetCurrentCmdParamValue(5);
        // Even with no parameters asked for, each command would give a line, so an empty list
        // means no commands at all.
        EXPECT_TRUE(SwitchCommands(stack, {}).isEmpty());
        stack->DoBeforeStartInteraction();
        EXPECT_EQ(stack->ItemIndex(), 2);
    }

    TEST_F(StackPanelTest, LeavingPreviewPutsTheSubPanelsBackAndDropsTheSwitch)
    {
        Load();
        TVantStackPanel* stack = NewStack(2);
        ASSERT_TRUE(stack);
        const QString stackID = stack->ID();
        Worker->SetIsPreview(true);
        // Fetched again by ID after each change of preview, rather than trusting the earlier
        // pointer.
        stack = qobject_cast<TVantStackPanel*>(Com(stackID));
        ASSERT_TRUE(stack);
        int told = 0;
        stack->OnPreviewItemIndexChange = [&told](TVantComponent*) { ++told; };
        // Index 1 is shown at first, so this is a real change. The listener is told once for the
        // whole switch, counting both the value being set and the start.
        stack->SetCurrentCmdParamValue(0);
        stack->DoBeforeStartInteraction();
        EXPECT_EQ(told, 1);
        TVantComponent* first = stack->Items().at(0);
        // Stands in for what animations can leave behind: one sub-panel moved and faded, the other
        // hidden. Leaving preview must undo all three.
        first->SetPosition(QPointF(-50, 0));
        first->SetOpacity(0.3f);
        stack->Items().at(1)->SetVisible(false);
        Worker->SetIsPreview(false);
        stack = qobject_cast<TVantStackPanel*>(Com(stackID));
        ASSERT_TRUE(stack);
        for (TVantComponent* item : stack->Items()) {
            EXPECT_EQ(item->Position(), QPointF(0, 0));
            EXPECT_TRUE(item->Visible());
            EXPECT_FLOAT_EQ(item->Opacity(), 1);
        }
        EXPECT_TRUE(SwitchCommands(stack, {}).isEmpty());
        // Outside preview nobody is told.
        stack->OnPreviewItemIndexChange = [&told](TVantComponent*) { ++told; };
        stack->SetItemIndex(1);
        // The counter still holds the 1 from preview, so an unchanged 1 means no new call.
        EXPECT_EQ(told, 1);
        stack->OnPreviewItemIndexChange = nullptr;
    }

    TEST_F(StackPanelTest, LinkDragSniffingShowsSubPanelsAndReturnsToTheRememberedOne)
    {
        Load();
        TVantStackPanel* stack = NewStack(3);
        ASSERT_TRUE(stack);
        stack->SetWidth(100);
        // Squares of 24 with margins and gaps of 10 start at x 10 and 44. A third at 78 would end
        // at 102, past the width of 100, so it wraps to y 44. At width 300 it fits on the first
        // row.
        EXPECT_EQ(stack->ChildLaySniffRects(),
                  (QList<QRectF>{QRectF(10, 10, 24, 24), QRectF(44, 10, 24, 24), QRectF(10, 44, 24, 24)}));
        stack->SetWidth(300);
        EXPECT_EQ(stack->ChildLaySniffRects().at(2), QRectF(78, 10, 24, 24));

        stack->SetItemIndex(1);
        stack->BeginWhenSnifferLinkTarget();
        stack->PreviewWithLinkDrag(0);
        EXPECT_EQ(stack->ItemIndex(), 0);
        // A second begin keeps the first remembered index.
        stack->BeginWhenSnifferLinkTarget();
        // Index 0 is shown at the second begin. Had that begin remembered it, the stop below would
        // return to 0 instead of 1.
        stack->PreviewWithLinkDrag(2);
        stack->StopPreviewWithLinkDrag();
        EXPECT_EQ(stack->ItemIndex(), 1);
        // Stopping a preview restores the index but sniffing goes on, so another sub-panel can be
        // previewed; only the end call closes it.
        EXPECT_TRUE(stack->IsSniffing());
        stack->PreviewWithLinkDrag(2);
        stack->EndWhenSnifferLinkTarget();
        EXPECT_EQ(stack->ItemIndex(), 1);
        EXPECT_FALSE(stack->IsSniffing());
    }

    TEST_F(StackPanelTest, ARelatedComponentsLinksNameTheSubPanels)
    {
        Load();
        TVantStackPanel* stack = NewStack();
        auto* tabs = Root()->CreateNewCom(QStringLiteral("Button"), QPointF(400, 10), false);
        ASSERT_TRUE(stack && tabs);
        // Removes any links the button starts with, so the tags can only come from the three added
        // here.
        tabs->Links().Items().Clear();
        for (const char* title : {"Home", "Mail", "Me"}) {
            auto* link = new TVantLink;
            link->Title = QString::fromUtf8(title);
            tabs->Links().Items().Add(link);
        }
        stack->SetRelationCom(tabs);
        EXPECT_EQ(stack->RelationCom(), tabs);
        // The panel began with a single sub-panel; the tags now follow the links in both number
        // and order.
        EXPECT_EQ(stack->ChildTags(),
                  (QStringList{QStringLiteral("Home"), QStringLiteral("Mail"), QStringLiteral("Me")}));
    }

    TEST_F(StackPanelTest, TheAnimationIsStoredByNameAndAnUnknownNameReadsAsNone)
    {
        const struct {
            const char* Attr;
            TStackPanelAniType Expected;
        } cases[] = {{R"(aniType="spaFade")", spaFade},
                     {R"(aniType="spaSlide")", spaSlide},
                     {"", spaNone},
                     {R"(aniType="spaWobble")", spaNone}};
        for (const auto& c : cases) {
            const QByteArray sub = ContainerControl("ScrollView", "S1", 0, 0, 200, 100, 0);
            QByteArray stack = ContainerControl("StackPanel", "SP", 10, 10, 200, 100, 0, sub);
            // Puts the attribute into the opening tag, which must match this text exactly or
            // nothing is replaced. QByteArray replaces each occurrence, so a nested control with
            // the same tag gets it too.
            stack.replace("<controlProperties>", QByteArray("<controlProperties ") + c.Attr + ">");
            Load(stack);
            auto* panel = qobject_cast<TVantStackPanel*>(Com(QStringLiteral("SP")));
            ASSERT_TRUE(panel) << c.Attr;
            EXPECT_EQ(panel->AniType(), c.Expected) << c.Attr;
            // The one stored sub-panel is read, and no default one is added beside it.
            EXPECT_EQ(panel->ItemCount(), 1);
            const pugi::xml_node written = panel->GetXmlNode();
            // An unknown name isn't kept: it is written back as the name of the value it was read
            // as. A missing attribute would read as an empty string and fail here.
            EXPECT_STREQ(written.child("controlProperties").attribute("aniType").value(),
                         EnumValueName(c.Expected).toUtf8().constData());
        }
    }

    TEST_F(StackPanelTest, APageWithAStackPanelWritesBackWhatItRead)
    {
        Load();
        TVantStackPanel* stack = NewStack(3);
        ASSERT_TRUE(stack);
        stack->SetAniType(spaPush);
        // A caption outside ASCII on the middle sub-panel takes the text encoding through saving
        // and reading as well.
        stack->Items().at(1)->SetCaption(QStringLiteral("第二"));
        ASSERT_TRUE(Worker->SavePageComsData(false));
        const std::string first = ElementText(Page->GetPageDocument()->GetControlsData());
        ASSERT_TRUE(Worker->Reload());
        ASSERT_TRUE(Worker->SavePageComsData(false));
        // Compares two saves with only a reload between them, so a value lost, altered or
        // reordered in reading shows up as a difference in the text.
        EXPECT_EQ(ElementText(Page->GetPageDocument()->GetControlsData()), first);
    }

} // namespace
} // namespace vantplex::test
