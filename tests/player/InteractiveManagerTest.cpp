// The player on the fake clock (time 0 is the deferred start of the behaviour): the
// 10 ms deferral, running sources and targets, targets and commands in sequence and in
// parallel, delays, durations, loops, terminating, and the completion reports.
#include <gtest/gtest.h>

#include "PlayerFixture.h"

using namespace vantplex::test;

namespace {

// With the default ByX of 200 this moves a target by one unit per millisecond, so its X can be
// read straight off the clock.
const TParams Anim200 = {{"AniInterpolation", 1}, {"AniDuration", 200}};

// At(t) counts from T0, the moment the latest interaction really started, so the times in the
// tests leave out the 10 ms wait before it.
class InteractiveManagerTest : public PlayerTest {
protected:
    // Records the source's completion reports as "name:terminate flag".
    void WatchFinish(TVantComponent* ASource)
    {
        // Appends the caption alone, one entry per report, so the list shows both the order and
        // the number of reports. The handler holds the fixture, which must outlive the source.
        ASource->OnInteractionFinish = [this](TVantComponent* S) { Finished << S->Caption(); };
    }
    QStringList Finished;
};

TEST_F(InteractiveManagerTest, StartsTenMillisecondsLaterAndOncePerSource)
{
    TVantComponent* source = Box("source");
    TVantComponent* target = Box("target", {10, 100});
    AddCommand(source, target, "Move", Anim200);
    EnterPreview();

    Fire(source);
    TVantClock::Advance(5);
    // A second start of the same source while the first one waits is ignored.
    Fire(source);
    // 5 + 4 = 9 ms after the first start, the last moment before the worker is made.
    TVantClock::Advance(4);
    EXPECT_TRUE(Manager()->Items().isEmpty());
    EXPECT_TRUE(Manager()->IsBusy());
    EXPECT_TRUE(Manager()->IsFreeze());
    // Source and target both count as running during the wait, before any worker exists.
    EXPECT_TRUE(Manager()->IsComRunning(source));
    EXPECT_TRUE(Manager()->IsComRunning(target));
    EXPECT_FLOAT_EQ(target->X(), 10);

    // The tenth millisecond counts from the first start; the second one, at 5 ms, has not pushed
    // it back.
    TVantClock::Advance(1);
    T0 = TVantClock::NowMs();
    ASSERT_EQ(Manager()->Items().size(), 1);
    EXPECT_EQ(Manager()->State(), wsRunning);
    EXPECT_FALSE(Manager()->IsFreeze());
    At(100);
    EXPECT_FLOAT_EQ(target->X(), 110);
    At(199);
    // One millisecond before the end the move must not have arrived yet.
    EXPECT_LT(target->X(), 210);
    At(200);
    EXPECT_FLOAT_EQ(target->X(), 210);
    EXPECT_EQ(Manager()->State(), wsNone);
    // Far enough for a wrongly accepted second start to have moved the target on from 210.
    At(400);
    EXPECT_FLOAT_EQ(target->X(), 210) << "the second start must not have run";

    // A start after the end makes a new worker and frees the finished one.
    TInteractiveWorker* first = Manager()->Items().first();
    // The worker is watched through a guarded pointer, because it is freed by the next start and
    // not when it finishes.
    QPointer<TInteractiveWorker> guard(first);
    FireAndStart(source);
    EXPECT_EQ(Manager()->Items().size(), 1);
    EXPECT_TRUE(guard.isNull());
    At(200);
    // The new move starts where the first ended: 210 + 200 = 410.
    EXPECT_FLOAT_EQ(target->X(), 410);
}

// One target belongs to one running source at a time. A second source is refused outright, not
// queued, unless it brings a "Terminate" for that target.
TEST_F(InteractiveManagerTest, RunningTargetBlocksOtherSourcesUnlessTheyTerminateIt)
{
    TVantComponent* s1 = Box("s1");
    TVantComponent* s2 = Box("s2", {0, 50});
    TVantComponent* s3 = Box("s3", {0, 100});
    TVantComponent* target = Box("target", {0, 200});
    AddCommand(s1, target, "Move", Anim200);
    AddCommand(s2, target, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"ByX", 0}, {"ByY", 50}});
    // Placed before the move, since the commands of a target run in sequence: s1's move has to end
    // before this one reads its start.
    AddCommand(s3, target, "Terminate");
    AddCommand(s3, target, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"ByX", 0}, {"ByY", -50}});
    WatchFinish(s1);
    EnterPreview();

    FireAndStart(s1);
    At(50);
    Fire(s2);
    At(100);
    // Had s2 been accepted at 50, it would have started at 60 and moved the target 10 down by now.
    EXPECT_FLOAT_EQ(target->X(), 100);
    EXPECT_FLOAT_EQ(target->Y(), 200) << "s2 is refused while s1 moves the target";
    EXPECT_EQ(Manager()->Items().size(), 1);

    // s3 holds a "Terminate" on the target: it starts, ends s1's move (which jumps to its
    // end) and moves on from there.
    Fire(s3);
    // Fired at 100, s3 waits its own 10 ms, and s1's move goes on until the last of them.
    At(109);
    EXPECT_FLOAT_EQ(target->X(), 109);
    At(110);
    // The terminated move jumps from about 110 to its end at 200; it does not stop where it is.
    EXPECT_FLOAT_EQ(target->X(), 200);
    EXPECT_EQ(Finished, QStringList({"s1"}));
    At(210);
    // s3's move began at 110 and is halfway: 200 - 25 = 175.
    EXPECT_FLOAT_EQ(target->Y(), 175);
    At(310);
    EXPECT_FLOAT_EQ(target->Y(), 150);
    EXPECT_EQ(Manager()->State(), wsNone);
}

// The second target moves 200 in 500 ms, or 0.4 per millisecond. In parallel it starts at 0 and
// the whole ends with the longer move at 500; in sequence it starts at 200, stands at 40 by 300
// and ends at 200 + 500 = 700.
TEST_F(InteractiveManagerTest, TargetsInParallelAndInSequence)
{
    for (TInteractiveExecuteMode mode : {emParallel, emSequence}) {
        TVantComponent* source = Box("source");
        TVantComponent* t1 = Box("t1", {0, 100});
        TVantComponent* t2 = Box("t2", {0, 150});
        AddCommand(source, t1, "Move", Anim200);
        AddCommand(source, t2, "Move", {{"AniInterpolation", 1}, {"AniDuration", 500}});
        Behaviour(source)->ExecMode = mode;
        // A value no real report can have, so a missing report cannot pass for one at time 0.
        qint64 finishedAt = -1;
        Manager()->OnFinish = [&finishedAt](QObject*, bool) { finishedAt = Now(); };
        EnterPreview();

        FireAndStart(source);
        At(100);
        EXPECT_FLOAT_EQ(t1->X(), 100) << mode;
        EXPECT_FLOAT_EQ(t2->X(), mode == emParallel ? 40 : 0) << mode;
        At(300);
        EXPECT_FLOAT_EQ(t1->X(), 200) << mode;
        EXPECT_FLOAT_EQ(t2->X(), mode == emParallel ? 120 : 40) << mode;
        At(1000);
        EXPECT_FLOAT_EQ(t2->X(), 200) << mode;
        EXPECT_EQ(finishedAt, mode == emParallel ? 500 : 700) << mode;

        // Preview ends before the components go, and the next mode starts on fresh ones, with no
        // leftover positions.
        LeavePreview();
        for (TVantComponent* com : {source, t1, t2})
            delete com;
    }
}

// The delay belongs to the first command alone: it moves from 300 to 500, and the second from 500
// to 700.
TEST_F(InteractiveManagerTest, CommandsInSequenceWaitForTheDelayAndTheEndOfTheOneBefore)
{
    TVantComponent* source = Box("source");
    TVantComponent* a = Box("a", {0, 100});
    AddCommand(source, a, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"Delay", 300}});
    AddCommand(source, a, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"ByX", 0}, {"ByY", 100}});
    EnterPreview();

    FireAndStart(source);
    At(300);
    EXPECT_FLOAT_EQ(a->X(), 0);
    At(400);
    EXPECT_FLOAT_EQ(a->X(), 100);
    At(500);
    EXPECT_FLOAT_EQ(a->X(), 200);
    EXPECT_FLOAT_EQ(a->Y(), 100) << "B starts when A ends";
    At(600);
    EXPECT_FLOAT_EQ(a->Y(), 150);
    At(700);
    EXPECT_FLOAT_EQ(a->Y(), 200);
    EXPECT_EQ(Manager()->State(), wsNone);

    // In parallel both start together and only A waits its delay.
    Target(source, a)->ExecMode = emParallel;
    // The component now stands at (200, 200). The second command starts at once and is at Y 250
    // after 100 ms, while the first still waits until 300 and is halfway, at X 300, by 400.
    FireAndStart(source);
    At(100);
    EXPECT_FLOAT_EQ(a->Y(), 250);
    EXPECT_FLOAT_EQ(a->X(), 200);
    At(400);
    EXPECT_FLOAT_EQ(a->X(), 300);
}

// Two rules about length: a duration of 0 stands for 1000 ms, and auto-reverse adds a way back as
// long as the way out, so 200 ms become 400.
TEST_F(InteractiveManagerTest, DurationZeroLastsOneSecondAndAutoReverseGoesBothWays)
{
    TVantComponent* source = Box("source");
    TVantComponent* zero = Box("zero", {0, 100});
    TVantComponent* back = Box("back", {0, 150});
    AddCommand(source, zero, "Move", {{"AniInterpolation", 1}, {"AniDuration", 0}, {"ByX", 100}});
    AddCommand(source, back, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"AniAutoReverse", true}});
    EnterPreview();

    FireAndStart(source);
    At(200);
    // The turning point: the full distance is covered, yet the command is not finished.
    EXPECT_FLOAT_EQ(back->X(), 200);
    At(300);
    EXPECT_FLOAT_EQ(back->X(), 100);
    At(399);
    EXPECT_TRUE(Manager()->IsComRunning(back));
    At(400);
    EXPECT_FLOAT_EQ(back->X(), 0);
    // A target is released when its own commands end, although the worker runs on for the other
    // one until 1000.
    EXPECT_FALSE(Manager()->IsComRunning(back));
    At(500);
    EXPECT_FLOAT_EQ(zero->X(), 50);
    At(999);
    EXPECT_EQ(Manager()->State(), wsRunning);
    At(1000);
    EXPECT_FLOAT_EQ(zero->X(), 100);
    EXPECT_EQ(Manager()->State(), wsNone);
}

// A forced fade-in hides its target as soon as the worker starts and not when the delay is over;
// otherwise the target would stay visible for 500 ms and then vanish.
TEST_F(InteractiveManagerTest, FadeInFromHiddenAfterItsDelay)
{
    TVantComponent* source = Box("source");
    TVantComponent* target = Box("target", {0, 100});
    TRange alpha(0.8f, 0, 1, 0.1f);
    target->SetAlpha(&alpha);
    target->GetXmlNode();
    AddCommand(source, target, "Change Visibility",
               {{"Value", 0}, {"ForceFromInitValue", true}, {"Delay", 500}, {"AniDuration", 200}});
    EnterPreview();
    // Makes sure that the hiding checked below comes from the command.
    ASSERT_TRUE(target->IsShow());

    FireAndStart(source);
    EXPECT_FALSE(target->IsShow());
    EXPECT_FLOAT_EQ(target->Opacity(), 0);
    At(499);
    EXPECT_FALSE(target->IsShow());
    EXPECT_FLOAT_EQ(target->Opacity(), 0);
    At(500);
    // The begin procedure shows the target when the delay ends, still at opacity 0, and the fade
    // then runs from 500 to 700.
    EXPECT_TRUE(target->IsShow());
    EXPECT_TRUE(target->Visible());
    At(600);
    // Halfway through the 200 ms, half of 0.8.
    EXPECT_NEAR(target->Opacity(), 0.4, 1e-6);
    At(700);
    EXPECT_FLOAT_EQ(target->Opacity(), 0.8f);
    EXPECT_TRUE(target->IsShow());

    // Leaving preview restores what the interaction changed.
    LeavePreview();
    EXPECT_TRUE(target->IsShow());
    EXPECT_FLOAT_EQ(target->Opacity(), 0.8f);
}

// One animated and one direct command wait out the same delay, in parallel, so both kinds of
// pending work have to be cancelled.
TEST_F(InteractiveManagerTest, TerminateAllDuringADelayNeverAppliesTheCommand)
{
    TVantComponent* source = Box("source");
    TVantComponent* target = Box("target", {0, 100});
    AddCommand(source, target, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"Delay", 300}});
    AddCommand(source, target, "Rotate", {{"AniInterpolation", 0}, {"Delay", 300}, {"ToAngle", 45}});
    Target(source, target)->ExecMode = emParallel;
    WatchFinish(source);
    bool finishByTerminate = false;
    Manager()->OnFinish = [&](QObject*, bool AIsByTerminate) { finishByTerminate = AIsByTerminate; };
    int procRuns = 0;
    EnterPreview();

    FireAndStart(source);
    At(100);
    // Set while the interaction runs; TerminateAll calls it before returning and then clears it,
    // so a later TerminateAll cannot run it again.
    Manager()->TerminateFinishProc = [&procRuns] { ++procRuns; };
    Manager()->TerminateAll();
    EXPECT_EQ(procRuns, 1);
    EXPECT_TRUE(finishByTerminate);
    EXPECT_EQ(Finished, QStringList({"source"}));
    EXPECT_FALSE(Manager()->TerminateFinishProc);
    // Well past the delay of 300 and the 200 ms after it, so a timer left alive would show.
    At(1000);
    // A command that has not begun leaves no trace, whereas a move already running would have
    // jumped to its end.
    EXPECT_FLOAT_EQ(target->X(), 0);
    EXPECT_FLOAT_EQ(target->RotateAngle(), 0);
    // Terminating an idle player does nothing.
    Manager()->TerminateAll();
    EXPECT_EQ(procRuns, 1);
    EXPECT_EQ(Finished.size(), 1);
}

// Three workers in different states: one looping, one with time left and one finished. The
// procedure has to wait for all animations and must still run once, not once per worker.
TEST_F(InteractiveManagerTest, TerminateFinishProcRunsOnceWhenEveryAnimationHasStopped)
{
    // A finished worker stays in the list beside running ones; a looping animation never
    // ends by itself.
    TVantComponent* done = Box("done");
    TVantComponent* s1 = Box("s1", {0, 50});
    TVantComponent* s2 = Box("s2", {0, 100});
    // Guarded pointers, because the finish procedure below deletes both targets.
    QPointer<TVantComponent> t1 = Box("t1", {0, 150});
    QPointer<TVantComponent> t2 = Box("t2", {0, 200});
    AddCommand(done, done, "Rotate", {{"AniInterpolation", 0}});
    AddCommand(s1, t1, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"AniLoop", true}});
    AddCommand(s1, t1, "Scale", Anim200);
    // In sequence the scaling would never start, as the looping move before it does not end.
    Target(s1, t1)->ExecMode = emParallel;
    AddCommand(s2, t2, "Move", {{"AniInterpolation", 1}, {"AniDuration", 1000}});
    EnterPreview();

    FireAndStart(s1);
    Fire(s2);
    // Lets s2 start, 10 ms after s1, before the third source is fired, which fixes the order of
    // the workers in the list.
    TVantClock::Advance(10);
    Fire(done);
    At(500);
    ASSERT_EQ(Manager()->Items().size(), 3);
    // The direct rotation was over as soon as it began, so the last worker is idle while the
    // player as a whole is still running.
    EXPECT_EQ(Manager()->Items().last()->State(), wsNone);
    EXPECT_EQ(Manager()->State(), wsRunning);

    int procRuns = 0;
    QStringList stillRunning;
    // Looks for running animations among the children of both targets at the moment of the call.
    // One animation stopped too late would be deleted here in the middle of its run.
    Manager()->TerminateFinishProc = [&] {
        ++procRuns;
        for (TVantComponent* com : {t1.data(), t2.data()})
            for (TVantFloatAni* ani : com->findChildren<TVantFloatAni*>())
                if (ani->Running())
                    stillRunning << com->Caption();
        // What a page load does: the animated components go.
        delete t1.data();
        // Both targets are gone while TerminateAll is still at work, so after this call it may not
        // touch them again.
        delete t2.data();
    };
    Manager()->TerminateAll();
    EXPECT_EQ(procRuns, 1);
    EXPECT_TRUE(stillRunning.isEmpty()) << stillRunning.join(',').toStdString();
    EXPECT_TRUE(t1.isNull());
    EXPECT_EQ(Manager()->State(), wsNone);
    // Past the 1010 ms at which s2's move would have ended by itself.
    At(3000);
    EXPECT_EQ(procRuns, 1);
}

// Each round starts again at the beginning: 250 ms is 50 ms into the second round, so X is 50 and
// not 250.
TEST_F(InteractiveManagerTest, LoopingAnimationRunsUntilTerminated)
{
    TVantComponent* source = Box("source");
    TVantComponent* target = Box("target", {0, 100});
    AddCommand(source, target, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"AniLoop", true}});
    WatchFinish(source);
    EnterPreview();

    FireAndStart(source);
    At(250);
    EXPECT_FLOAT_EQ(target->X(), 50);
    // 25 rounds later there is still no completion report; a looping animation ends by termination
    // alone.
    At(5000);
    EXPECT_TRUE(Manager()->IsComRunning(source));
    EXPECT_TRUE(Finished.isEmpty());
    Manager()->TerminateAll();
    EXPECT_FLOAT_EQ(target->X(), 200) << "a stop jumps to the end value";
    EXPECT_EQ(Finished, QStringList({"source"}));
}

// A looping target repeats its whole list of commands, unlike a looping animation, which repeats
// itself and holds up the commands after it.
TEST_F(InteractiveManagerTest, LoopingTargetsRunRoundAfterRound)
{
    // Animated commands: the first starts again when the last has ended.
    TVantComponent* source = Box("source");
    TVantComponent* animated = Box("animated", {0, 100});
    AddCommand(source, animated, "Move", {{"AniInterpolation", 1}, {"AniDuration", 100}, {"ByX", 10}});
    AddCommand(source, animated, "Move", {{"AniInterpolation", 1}, {"AniDuration", 100}, {"ByX", -10}});
    Target(source, animated)->IsLoop = true;
    // Direct commands: each round is a new call, paced here by the delay.
    TVantComponent* direct = Box("direct", {0, 200});
    // The delay applies to each round, giving one step of 10 at 100, 200, 300 and so on. It also
    // lets time pass between the rounds of a command that takes none itself.
    AddCommand(source, direct, "Move", {{"AniInterpolation", 0}, {"ByX", 10}, {"Delay", 100}});
    Target(source, direct)->IsLoop = true;
    EnterPreview();

    FireAndStart(source);
    At(50);
    EXPECT_FLOAT_EQ(animated->X(), 5);
    At(150);
    // 50 ms into the move back: 10 - 5 = 5. At 250 the first command is on its way out again, also
    // at 5.
    EXPECT_FLOAT_EQ(animated->X(), 5);
    At(250);
    EXPECT_FLOAT_EQ(animated->X(), 5);
    At(350);
    // Three rounds are done, and the fourth waits for 400.
    EXPECT_FLOAT_EQ(direct->X(), 30);
    EXPECT_TRUE(Manager()->IsComRunning(direct));

    Manager()->TerminateAll();
    EXPECT_EQ(Manager()->State(), wsNone);
    // The fourth round's move back was running: it jumps to its end.
    EXPECT_FLOAT_EQ(animated->X(), 0);
    At(1000);
    // The pending fourth step was cancelled during its delay, so it is not applied, unlike the
    // move that was already running.
    EXPECT_FLOAT_EQ(direct->X(), 30);
    EXPECT_FLOAT_EQ(animated->X(), 0);

    // In parallel the loop flag has no effect.
    Target(source, direct)->ExecMode = emParallel;
    Target(source, animated)->ExecMode = emParallel;
    FireAndStart(source);
    At(500);
    EXPECT_EQ(Manager()->State(), wsNone);
}

// Ending a target from outside counts as its normal end for the source that ran it, so that
// source's sequence takes up the next target.
TEST_F(InteractiveManagerTest, TerminateEndsOneTargetAndTheSequenceGoesOn)
{
    TVantComponent* s1 = Box("s1");
    TVantComponent* s2 = Box("s2", {0, 50});
    TVantComponent* c = Box("c", {0, 100});
    TVantComponent* d = Box("d", {0, 150});
    AddCommand(s1, c, "Move", Anim200);
    AddCommand(s1, d, "Move", Anim200);
    Behaviour(s1)->ExecMode = emSequence;
    AddCommand(s2, c, "Terminate");
    EnterPreview();

    FireAndStart(s1);
    At(50);
    Fire(s2);
    // s2, fired at 50, acts at 60: c jumps to its end and d starts in the same moment, 140 ms
    // earlier than without the termination. It is halfway at 160 and done at 260.
    At(60);
    EXPECT_FLOAT_EQ(c->X(), 200);
    EXPECT_FLOAT_EQ(d->X(), 0);
    At(160);
    EXPECT_FLOAT_EQ(d->X(), 100);
    At(260);
    EXPECT_FLOAT_EQ(d->X(), 200);
    EXPECT_EQ(Manager()->State(), wsNone);
}

// Opening a panel and the panel's own interaction are two separate workers. The popup command is
// finished once the panel has its value, so the source's sequence does not wait for the panel to
// fade in.
TEST_F(InteractiveManagerTest, PopupReportsBeforeItsPanelStartsItsOwnInteraction)
{
    TVantComponent* source = Box("source");
    auto* panel = static_cast<TFakePopupPanel*>(Box("panel", {200, 0}, {100, 100}, nullptr, "PopupPanel"));
    TVantComponent* box = Box("box", {0, 100});
    AddCommand(source, panel, "Popup State Change", {{"Value", 0}});
    AddCommand(source, box, "Move", Anim200);
    Behaviour(source)->ExecMode = emSequence;
    // The panel's own interaction: it fades itself in.
    AddCommand(panel, panel, "Change Visibility", {{"Value", 0}, {"AniDuration", 100}}, EventFire);
    // The panel starts hidden, so that its own interaction is what makes it appear.
    panel->SetIsShow(false);
    EnterPreview();

    FireAndStart(source);
    EXPECT_EQ(panel->Values, QVariantList{QVariant(0)});
    At(9);
    EXPECT_FALSE(panel->IsShow());
    // The panel's interaction is deferred by 10 ms like any other start, so its worker does not
    // exist yet.
    EXPECT_FALSE(Manager()->FindWorkerBySourceCom(panel));
    At(10);
    EXPECT_TRUE(Manager()->FindWorkerBySourceCom(panel));
    EXPECT_TRUE(panel->IsShow());
    At(100);
    EXPECT_FLOAT_EQ(box->X(), 100) << "the move started in the same call as the popup command";
    At(110);
    // The fade began at 10 and lasts 100 ms.
    EXPECT_FLOAT_EQ(panel->Opacity(), 1);
}

// A command that fails in its parse counts as done. If it raised further or never reported, the
// sequence would hang and the target after it would never move.
TEST_F(InteractiveManagerTest, CommandsThatCannotRunReportAtOnce)
{
    TVantComponent* source = Box("source");
    TVantComponent* button = Box("button", {0, 100});
    TVantComponent* after = Box("after", {0, 200});
    // The parse raises: a popup command on a button; a command the table does not know.
    AddCommand(source, button, "Popup State Change");
    AddCommand(source, button, "Explode");
    // The command is known and fits its target, but its duration cannot be read as a number.
    AddCommand(source, button, "Move", {{"AniInterpolation", 1}, {"AniDuration", "x"}});
    AddCommand(source, after, "Move", {{"AniInterpolation", 0}});
    Behaviour(source)->ExecMode = emSequence;
    WatchFinish(source);
    EnterPreview();

    FireAndStart(source);
    // No time has passed since the start: three failures and the direct move were all handled in
    // one go.
    EXPECT_FLOAT_EQ(after->X(), 200);
    EXPECT_FLOAT_EQ(button->X(), 0);
    EXPECT_EQ(Manager()->State(), wsNone);
    EXPECT_EQ(Finished, QStringList({"source"}));
}

TEST_F(InteractiveManagerTest, StoredTimesBeyondAnIntAreHeldAtItsBounds)
{
    // Parameters come from project files: a duration or delay of 1e12 ms must neither
    // overflow nor end at once.
    TVantComponent* source = Box("source");
    TVantComponent* slow = Box("slow", {0, 100});
    TVantComponent* late = Box("late", {0, 150});
    TVantComponent* broken = Box("broken", {0, 200});
    // The duration is held at 2147483647 ms, and auto-reverse doubles the length of the run to
    // more than an int can hold.
    AddCommand(source, slow, "Move", {{"AniInterpolation", 1}, {"AniDuration", "1e12"}, {"AniAutoReverse", true}});
    AddCommand(source, late, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"Delay", "1e12"}});
    AddCommand(source, broken, "Move", {{"AniInterpolation", 1}, {"AniDuration", 200}, {"Delay", "nan"}});
    Behaviour(source)->ExecMode = emParallel;
    EnterPreview();

    FireAndStart(source);
    At(1000);
    // After one second of some 25 days the move has covered about 0.0001 of its 200: it has
    // started, but barely.
    EXPECT_GT(slow->X(), 0);
    EXPECT_LT(slow->X(), 1);
    EXPECT_FLOAT_EQ(late->X(), 0);
    EXPECT_FLOAT_EQ(broken->X(), 0) << "a delay that is no number does not run the command";
    EXPECT_TRUE(Manager()->IsComRunning(slow));
    EXPECT_TRUE(Manager()->IsComRunning(late));
    EXPECT_FALSE(Manager()->IsComRunning(broken));
    Manager()->TerminateAll();
    // The running move jumps to its stop value even though it would have reversed; the delayed one
    // never began and stays at 0.
    EXPECT_FLOAT_EQ(slow->X(), 200);
    EXPECT_FLOAT_EQ(late->X(), 0);
    EXPECT_EQ(Manager()->State(), wsNone);
}

// A worker with nothing to do still has to report like any other, or whoever waits for its end
// would wait for good.
TEST_F(InteractiveManagerTest, BehaviourWithoutCheckedTargetsFinishesAtOnce)
{
    TVantComponent* source = Box("source");
    TVantComponent* target = Box("target", {0, 100});
    AddCommand(source, target, "Move", Anim200);
    Target(source, target)->IsChecked = false;
    WatchFinish(source);
    int finishes = 0;
    Manager()->OnFinish = [&finishes](QObject*, bool AIsByTerminate) {
        // Ending for lack of work is an ordinary end, not a termination.
        EXPECT_FALSE(AIsByTerminate);
        ++finishes;
    };
    int extraRuns = 0;
    Manager()->RegisterExtraFinishProc([&] {
        // Extra finish procedures run while the player is frozen.
        EXPECT_TRUE(Manager()->IsFreeze());
        ++extraRuns;
    });
    EnterPreview();

    FireAndStart(source);
    EXPECT_EQ(Finished, QStringList({"source"}));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(extraRuns, 1);
    EXPECT_EQ(Manager()->State(), wsNone);
    // The same start again tells the two kinds of report apart: OnFinish stays set and is called a
    // second time, while the extra procedure was dropped after its first run.
    FireAndStart(source);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(extraRuns, 1) << "an extra finish procedure runs once";
}

// The stack's own interaction is set off by a change of index and not by the command itself.
TEST_F(InteractiveManagerTest, SwitchedStackStartsItsOwnInteractionOnlyOnAChange)
{
    TVantComponent* source = Box("source");
    auto* stack = static_cast<TFakeStackPanel*>(Box("stack", {200, 150}, {100, 100}, nullptr, "StackPanel"));
    AddCommand(source, stack, "Switch Stack Panel", {{"SelecedIndex", 2}, {"AniInterpolation", 0}});
    AddCommand(stack, stack, "Rotate", {{"AniInterpolation", 0}, {"ToAngle", 30}}, EventFire);
    EnterPreview();

    FireAndStart(source);
    EXPECT_EQ(stack->Index, 2);
    // The index has changed, but the rotation waits for the 10 ms deferral.
    EXPECT_FLOAT_EQ(stack->RotateAngle(), 0);
    At(10);
    EXPECT_FLOAT_EQ(stack->RotateAngle(), 30);
    // The index shown already: nothing starts.
    FireAndStart(source);
    At(100);
    EXPECT_FLOAT_EQ(stack->RotateAngle(), 30);
}

// Only a source that runs a hover command is affected, so the call can be made for a source
// without knowing what it runs.
TEST_F(InteractiveManagerTest, HoverWorkerOfASourceIsTerminated)
{
    TVantComponent* source = Box("source");
    auto* hover = static_cast<TFakeHoverPanel*>(Box("hover", {200, 0}, {100, 100}, nullptr, "HoverPanel"));
    TVantComponent* other = Box("other", {0, 100});
    AddCommand(source, hover, "Hover", {{"Value", 2}, {"Delay", 300}});
    AddCommand(other, other, "Move", Anim200);
    EnterPreview();

    FireAndStart(other);
    FireAndStart(source);
    // The hover command is still inside its delay of 300, and the other source's move has time
    // left, so both are running when the calls are made.
    At(100);
    Manager()->TerminateHoveredWorker(other);
    EXPECT_TRUE(Manager()->IsComRunning(other)) << "no hover command: not this one";
    Manager()->TerminateHoveredWorker(source);
    EXPECT_FALSE(Manager()->IsComRunning(source));
    // Past the end of the delay: the panel never received its value.
    At(400);
    EXPECT_TRUE(hover->Values.isEmpty());
}

} // namespace
