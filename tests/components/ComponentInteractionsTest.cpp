// The interaction vocabulary of the component base (links, entries, events, supported
// commands with their defaults, adding commands, target checks) and the float animation.
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "components/VantFloatAni.h"
#include "foundation/core/XmlValues.h"

using namespace vantplex::test;

namespace {

// A target that does not take "atLoad" and refuses to be a target.
class TPickyKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    // The inherited call fills the list first, since the removal needs something to work on. In
    // the other order the base could put the load event back.
    void GetEventsSupportedAsTarget(TEventRecoList& AList) override
    {
        TVantComponent::GetEventsSupportedAsTarget(AList);
        AList.removeIf([](const TEventReco& R) { return R.EventType == EventLoad; });
    }
};

class ComponentInteractionsTest : public GroupTestBase {
protected:
    // Make finds a kind by its registered name, so "Picky" has to be in the factory before a test
    // body runs.
    void SetUp() override
    {
        GroupTestBase::SetUp();
        Factory.RegisterClass<TPickyKind>("Picky");
    }
    // Reduces the records to their type names in list order, so comparing with an expected list
    // checks order and number as well as content.
    static QStringList Types(const TEventRecoList& AList)
    {
        QStringList result;
        for (const TEventReco& r : AList)
            result << r.EventType;
        return result;
    }
};

TEST_F(ComponentInteractionsTest, NewComponentVocabulary)
{
    TVantComponent* com = Make(Root, "Button", "b", {0, 0});
    // An assert and not an expect, because the next line reads item 0 and must not run on an empty
    // list.
    ASSERT_EQ(com->Links().Items().Count(), 1);
    const TVantLink* link = com->Links().Items()[0];
    EXPECT_TRUE(link->TargetPageID().isEmpty());
    EXPECT_EQ(link->LinkType, ltPageLink);
    // Make is given only a position here, so the 60 by 60 comes from the defaults. The link area
    // and the entry area below both start out with it.
    EXPECT_EQ(link->Area.Coords, QRectF(0, 0, 60, 60));
    ASSERT_EQ(com->InteractiveEntries().Items.Count(), 1);
    EXPECT_EQ(com->InteractiveEntries().Items[0]->Area.Coords, QRectF(0, 0, 60, 60));
    EXPECT_TRUE(com->InteractiveEventsSupported().IsEmpty());

    const TInteractiveCommandList& cmds = com->InteractiveCmdsSupported();
    QStringList names;
    for (const TInteractiveCommand* cmd : cmds)
        names << cmd->CmdName;
    EXPECT_EQ(names, QStringList({"Change Visibility", "Move", "Scale", "Resize", "Rotate", "Terminate"}));

    // Animation and delay parameters come first, then the command's own.
    QStringList moveParams;
    for (const TInteractiveCommandParam* p : cmds.FindByName("Move")->Params)
        moveParams << p->ParamName;
    // Only the first seven names are compared, in order: six shared ones, then the command's own
    // MoveMode. The size check of 17 covers the remaining ten by number alone.
    EXPECT_EQ(moveParams.mid(0, 7),
              QStringList({"AniInterpolation", "AniDuration", "AniAutoReverse", "AniLoop", "AniInterpolationTypeOut",
                           "Delay", "MoveMode"}));
    EXPECT_EQ(moveParams.size(), 17);

    struct TCase {
        const char* Cmd;
        const char* Param;
        QVariant Value;
        int VarType;
    };
    // Defaults belong to a command and not to the parameter name: AniInterpolation is 1 for Move
    // but 0 for Terminate.
    const TCase cases[] = {
        {"Move", "ByX", 200, VarTypeInteger},
        {"Move", "MovePlaceVert", 3, VarTypeInteger},
        {"Move", "MovePlaceHori", 1, VarTypeInteger},
        {"Move", "ValueFromCurrent", true, VarTypeBoolean},
        {"Move", "AniDuration", 200, VarTypeInteger},
        {"Move", "AniInterpolation", 1, VarTypeInteger},
        {"Scale", "ToScaleX", 1.2, VarTypeDouble},
        {"Scale", "ToScaleY", 1.2, VarTypeDouble},
        {"Change Visibility", "Value", 2, VarTypeInteger},
        {"Resize", "ResizeDirection", 4, VarTypeInteger},
        {"Rotate", "ToAngle", 90, VarTypeInteger},
        {"Rotate", "CenterMode", 4, VarTypeInteger},
        {"Terminate", "AniInterpolation", 0, VarTypeInteger},
        {"Terminate", "Delay", 0, VarTypeInteger},
    };
    for (const TCase& c : cases) {
        const QVariant v = cmds.GetCmdParamValue(c.Cmd, c.Param);
        EXPECT_EQ(v.toDouble(), c.Value.toDouble()) << c.Cmd << " " << c.Param;
        // Comparing as doubles cannot tell true from 1, as both give 1.0. The type code closes
        // that gap, for example for ValueFromCurrent, which must be a boolean.
        EXPECT_EQ(InteractiveVarTypeCode(v), c.VarType) << c.Cmd << " " << c.Param;
    }
}

TEST_F(ComponentInteractionsTest, TriggerEventsByPlatform)
{
    TVantComponent* com = Make(Root, "Button", "b");
    TEventRecoList events;
    // The platform is read from the shared worker parameters at the time of the query, so it is
    // set before each one. The nullptr target means that no target narrows the list.
    Worker.Params.VantPlatform = MtWeb;
    com->QueryInteractiveEventsSupported(events, nullptr);
    EXPECT_EQ(Types(events), QStringList({"atClick", "atRightClick", "atDoubleClick", "atLoad"}));
    EXPECT_EQ(events[1].EventCaption, QStringLiteral("右键点击时"));
    EXPECT_EQ(events[0].EventCategory, ecBasic);
    EXPECT_FALSE(events[0].IsMust);

    Worker.Params.VantPlatform = MtMobile;
    // The same list is passed again without being emptied. Three types come back and not seven, so
    // a query replaces what the list held.
    com->QueryInteractiveEventsSupported(events, nullptr);
    EXPECT_EQ(Types(events), QStringList({"atClick", "atLongPress", "atLoad"}));
    EXPECT_EQ(events[1].EventCaption, QStringLiteral("长按时"));

    // Only the events the target accepts, or that are must.
    TVantComponent* picky = Make(Root, "Picky", "p");
    // The platform is still mobile, so the three events from above are the starting point.
    // TPickyKind drops atLoad from what it accepts, which leaves two.
    com->QueryInteractiveEventsSupported(events, picky);
    EXPECT_EQ(Types(events), QStringList({"atClick", "atLongPress"}));
}

TEST_F(ComponentInteractionsTest, TargetCheck)
{
    TVantComponent* com = Make(Root, "Button", "b");
    TVantComponent* picky = Make(Root, "Picky", "p");
    TVantComponent* popup = Make(Root, "PopupPanel", "pop");
    TInteractiveEntry* entry = com->InteractiveEntries().Items[0];
    // An empty string means the target is accepted; otherwise the result is the message that gives
    // the reason for refusal.
    EXPECT_EQ(com->QueryCanSetAsInteractiveTarget(entry, EventClick, popup, "Move"), QString());
    picky->SetIsSupportSetAsTarget(false);
    EXPECT_EQ(com->QueryCanSetAsInteractiveTarget(entry, EventClick, picky, "Move"),
              QStringLiteral("组件不能设为交互目标。"));

    // A popup panel already targeted by the entry's event; the later check wins.
    com->AddInteractiveCmd(entry, EventClick, popup, "Change Visibility", true);
    // From here two reasons for refusal hold at once for the click event: the popup is already its
    // target, and it no longer allows being one. The next check shows which message is returned.
    popup->SetIsSupportSetAsTarget(false);
    const QString name = com->DisplayName();
    EXPECT_EQ(com->QueryCanSetAsInteractiveTarget(entry, EventClick, popup, "Move"),
              QStringLiteral("组件''%1''已经把此面板设为交互目标了。").arg(name));
    // Nothing is attached to the double click, so the "already a target" reason falls away and the
    // general refusal shows through.
    EXPECT_EQ(com->QueryCanSetAsInteractiveTarget(entry, EventDoubleClick, popup, "Move"),
              QStringLiteral("组件不能设为交互目标。"));
    entry->Title = "Entry A";
    // With one entry the message names only the component. Once there is another, it also has to
    // say which entry holds the target, hence the title set just before.
    com->AddDefaultEntry();
    EXPECT_EQ(com->QueryCanSetAsInteractiveTarget(entry, EventClick, popup, "Move"),
              QStringLiteral("在组件''%1''的''Entry A''中，已经把此面板设为交互目标了。").arg(name));
}

TEST_F(ComponentInteractionsTest, AddingCommandsAndClearing)
{
    TVantComponent* com = Make(Root, "Button", "b");
    TVantComponent* target = Make(Root, "Button", "t");
    TInteractiveEntry* entry = com->InteractiveEntries().Items[0];
    // Each pair leaves out one of the two pointers. Both cases raise the same message, although
    // its text speaks only of the entry.
    for (auto [e, t] : {std::pair<TInteractiveEntry*, TVantComponent*>{nullptr, target}, {entry, nullptr}}) {
        try {
            com->AddInteractiveCmd(e, EventClick, t, "Move", true);
            // Reached only if the call did not throw. It records a failure without leaving the
            // loop, so the second pair is still tried.
            ADD_FAILURE() << "no error";
        } catch (const TVantException& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("A Entry parameter must be assigned."));
        }
    }

    // Asking for the editable table is what gives the target its own copy. Reading through
    // InteractiveCmdsSupported, as com does below, leaves the shared one in use.
    target->EditInteractiveCmdsSupported().SetCmdParamValue("Move", "ByX", 50);
    // The table is shared until a component changes its own.
    EXPECT_EQ(com->InteractiveCmdsSupported().GetCmdParamValue("Move", "ByX").toInt(), 200);
    // Equal counts show that the target's own table is a full set of commands and not just the
    // changed Move.
    EXPECT_EQ(target->InteractiveCmdsSupported().Count(), com->InteractiveCmdsSupported().Count());
    const TInteractiveRecord rec = com->AddInteractiveCmd(entry, EventClick, target, "Move", true);
    EXPECT_EQ(rec.Entry, entry);
    // The checks that follow go through this pointer, so the test stops here if it is null.
    ASSERT_NE(rec.Command, nullptr);
    EXPECT_EQ(rec.Command->CmdName, "Move");
    EXPECT_TRUE(rec.Command->IsChecked);
    EXPECT_EQ(rec.Command->GetValue("ByX").toInt(), 50); // a copy of the target's command
    EXPECT_EQ(rec.Target->TargetID, target->ID());
    EXPECT_EQ(rec.Target->TargetCom(), target);
    EXPECT_EQ(rec.Command->TargetCom, target);
    EXPECT_EQ(rec.Target->CommandItems[rec.Target->CommandItems.Count() - 1], rec.Command);
    // Adding a command also checks the event it hangs on, not just the command itself.
    EXPECT_TRUE(entry->Data.GetEvent(EventClick)->IsChecked);

    // The target already has a Move from this component, which must not count. Only the Terminate
    // added next turns the answer to true.
    EXPECT_FALSE(com->HasTerminteCmd(target));
    com->AddInteractiveCmd(entry, EventClick, target, "Terminate", true);
    EXPECT_TRUE(com->HasTerminteCmd(target));

    // The record holds plain pointers, so removing the target must also reset the component's last
    // record, or it would still refer to the removed target. The local rec is a separate copy and
    // is not used after the removal.
    com->LastInteractiveRecord() = rec;
    com->RemoveInteractiveTargetByID(target->ID());
    EXPECT_EQ(com->LastInteractiveRecord().Target, nullptr);
    EXPECT_EQ(entry->FindTarget(EventClick, target->ID()), nullptr);

    // Another entry is added first, so that the count of one afterwards shows that clearing
    // reduces the list but never leaves it empty. The old entry pointer is not read again.
    com->AddDefaultEntry();
    com->ClearInteractiveDatas();
    ASSERT_EQ(com->InteractiveEntries().Items.Count(), 1);
    EXPECT_TRUE(com->InteractiveEntries().Items[0]->Data.EventItems.IsEmpty());
}

TEST(VantFloatAni, TerminateAndStop)
{
    QObject owner;
    auto* idle = new TVantFloatAni(&owner);
    int finishes = 0;
    bool byTerminate = false;
    // The flag is read inside the callback, so it must already be set when OnFinish is called.
    idle->OnFinish = [&](TVantFloatAni* A) {
        ++finishes;
        byTerminate = A->IsFinishByTernimate;
    };
    // This animation was never started, yet terminating it still reports a finish. Stop differs in
    // this, as the last check shows.
    idle->Ternimate();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(byTerminate);
    // Stopping an animation that does not run does nothing.
    idle->Stop();
    EXPECT_EQ(finishes, 1);
}

TEST_F(ComponentInteractionsTest, FloatAnimationWritesThePropertyByName)
{
    TVantComponent* com = Make(Root, "Button", "b", {10, 10});
    auto* ani = new TVantFloatAni(com);
    EXPECT_EQ(ani->parent(), com);
    ani->PropertyName = "position.x";
    // The start is taken from the component when the animation starts, here X = 10, so no
    // StartValue is needed.
    ani->StartFromCurrent = true;
    ani->StopValue = 110;
    ani->Duration = 200;
    int finishes = 0;
    ani->OnFinish = [&finishes](TVantFloatAni*) { ++finishes; };

    ani->Start();
    // Pausing at once stops the clock, and the time is then set by hand, so the result does not
    // depend on how fast the test runs. Half of the 200 gives 10 + (110 - 10) / 2 = 60.
    ani->pause();
    ani->setCurrentTime(100);
    EXPECT_FLOAT_EQ(com->X(), 60);
    // Stop jumps to the stop value and reports the finish.
    ani->Stop();
    EXPECT_FLOAT_EQ(com->X(), 110);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(ani->Running());

    // Auto-reverse: each round goes there and back, each way the duration.
    ani->StartFromCurrent = false;
    ani->StartValue = 0;
    ani->StopValue = 100;
    ani->AutoReverse = true;
    ani->Start();
    EXPECT_EQ(ani->duration(), 400);
    ani->pause();
    // Time 200 is the turning point, with the full 100 reached. At 300 half of the way back is
    // done, which gives 50.
    ani->setCurrentTime(200);
    EXPECT_FLOAT_EQ(com->X(), 100);
    ani->setCurrentTime(300);
    EXPECT_FLOAT_EQ(com->X(), 50);
    // Running to the end finishes on its own, not by termination.
    ani->resume();
    ani->setCurrentTime(400);
    // A reversed round ends at its start value, so X is 0 here and not the StopValue.
    EXPECT_FLOAT_EQ(com->X(), 0);
    EXPECT_EQ(finishes, 2);
    EXPECT_FALSE(ani->IsFinishByTernimate);

    // An easing: accelerative In is the circular curve.
    ani->AutoReverse = false;
    // Progress is 0.5 at time 100, where the circular curve gives about 0.134, so X is near 13.4
    // and not the linear 50.
    ani->Interpolation = aiAccelerative;
    ani->Start();
    ani->pause();
    ani->setCurrentTime(100);
    EXPECT_NEAR(com->X(), 100 * QEasingCurve(QEasingCurve::InCirc).valueForProgress(0.5), 1e-3);
    // Terminating jumps to the stop value just as Stop does; the difference lies in the flag.
    ani->Ternimate();
    EXPECT_FLOAT_EQ(com->X(), 100);
    EXPECT_TRUE(ani->IsFinishByTernimate);
}

TEST_F(ComponentInteractionsTest, FloatAnimationLoopEndsOnceWhenStoppedOrTerminated)
{
    TVantComponent* com = Make(Root, "Button", "b", {0, 0});
    auto* ani = new TVantFloatAni(com);
    // Written with capitals here and in lower case in the test before, and both move X: the lookup
    // ignores case.
    ani->PropertyName = "Position.X";
    ani->StopValue = 100;
    ani->Loop = true;
    // Keeps one flag per finish, so a single comparison checks both how often the animation ended
    // and in which way.
    QList<bool> finishes;
    ani->OnFinish = [&finishes](TVantFloatAni* A) { finishes << A->IsFinishByTernimate; };

    ani->Start();
    // Qt uses -1 for an endless loop. Such an animation does not end by itself, only through Stop
    // or Ternimate.
    EXPECT_EQ(ani->loopCount(), -1);
    ani->pause();
    ani->setCurrentTime(450); // the third round, half way
    // Rounds last 200, so 450 is 50 into the third one, a quarter of the way from 0 to 100.
    EXPECT_FLOAT_EQ(com->X(), 25);
    ani->Stop();
    EXPECT_FLOAT_EQ(com->X(), 100);
    EXPECT_EQ(finishes, QList<bool>({false}));

    ani->Start();
    // Ending the running loop must add exactly one entry, true. A second, plain finish would show
    // up as an extra false.
    ani->Ternimate();
    EXPECT_FALSE(ani->Running());
    EXPECT_EQ(finishes, QList<bool>({false, true}));
}

TEST(VantFloatAni, EasingsOfTheInterpolationTypes)
{
    // Each row holds the type, the curve expected by default and the curve expected when the
    // second argument asks for the Out form. aiNone still yields a usable curve, the linear one.
    const std::tuple<TAniInterpolationType, QEasingCurve::Type, QEasingCurve::Type> cases[] = {
        {aiNone, QEasingCurve::Linear, QEasingCurve::Linear},
        {aiLinear, QEasingCurve::Linear, QEasingCurve::Linear},
        {aiAccelerative, QEasingCurve::InCirc, QEasingCurve::OutCirc},
        {aiBack, QEasingCurve::InBack, QEasingCurve::OutBack},
        {aiElastic, QEasingCurve::InElastic, QEasingCurve::OutElastic},
        {aiBounce, QEasingCurve::InBounce, QEasingCurve::OutBounce},
    };
    for (const auto& [type, in, out] : cases) {
        EXPECT_EQ(TransInterpolation2Fmx(type).type(), in) << type;
        EXPECT_EQ(TransInterpolation2Fmx(type, true).type(), out) << type;
    }
}

} // namespace
