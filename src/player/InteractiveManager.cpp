/*
 * Runs interactions as a tree of workers: the manager holds one per started behaviour, below it
 * come the targets, then the commands, whose parsers supply animations or a direct procedure.
 * Control goes down through Start and Terminate and comes back through OnFinish, usually inside
 * the same call chain. Each level therefore sets its own state to idle before it reports, because
 * the report may already start the next piece of work. The two upper levels share one template
 * that counts reports per round, and a missing report would leave its parent running for ever. A
 * start is only recorded at first and carried out by a short timer.
 */
#include "player/InteractiveManager.h"

#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "interactions/InteractiveCommandMap.h"

namespace {

// While this time passes the start sits in FPending, where IsComRunning finds its source and
// checked targets, so a second start from the same source is refused.
constexpr int StartDeferralMs = 10;

// Reads the command's name, so ACommand must not be null; TInteractiveCommandWorker::Start tests
// FCommand before it logs.
void LogCommandFailure(const TInteractiveCommand* ACommand, const QString& AReason)
{
    // Both texts go into a single arg call, which replaces the markers in one pass; a "%2" inside
    // the command name stays as it is.
    AppendSysLog(QStringLiteral("Interaction command \"%1\" not run: %2").arg(ACommand->CmdName, AReason));
}

} // namespace

// =======================================================================================
// TInteractiveWorkerBase

void TInteractiveWorkerBase::ReportFinish(bool AIsByTerminate)
{
    // The handler runs synchronously and may start siblings or listeners before it returns, so
    // callers must have put FState back to wsNone by now.
    if (OnFinish)
        OnFinish(this, AIsByTerminate);
}

// =======================================================================================
// TInteractiveGroupWorker

template <class TChild>
TInteractiveGroupWorker<TChild>::~TInteractiveGroupWorker()
{
    // The children get no QObject parent, so nothing else would delete them.
    FreeChildren();
}

template <class TChild>
bool TInteractiveGroupWorker<TChild>::IsPendingChild(const TChild* AChild) const
{
    // The const_cast only satisfies indexOf, which expects the list's element type; the child is
    // not changed. A child of another group gives -1 and counts as not pending.
    const qsizetype i = FItems.indexOf(const_cast<TChild*>(AChild));
    return i >= 0 && !FReported[i];
}

template <class TChild>
void TInteractiveGroupWorker<TChild>::FreeChildren()
{
    // The list is emptied before the first delete, and each child loses its handler, so nothing a
    // destructor sets off can report into this group or find a half-deleted child.
    const QList<TChild*> items = std::exchange(FItems, {});
    FReported.clear();
    FFinishCount = 0;
    for (TChild* child : items) {
        child->OnFinish = nullptr;
        delete child;
    }
}

template <class TChild>
void TInteractiveGroupWorker<TChild>::AddChild(TChild* AChild)
{
    // FItems and FReported run in parallel: entry i of both belongs to the same child, so they
    // must grow and shrink together. Capturing this is sound because the group owns the child and
    // clears the handler before deleting it.
    AChild->OnFinish = [this](QObject* ASender, bool AIsByTerminate) { ChildFinished(ASender, AIsByTerminate); };
    FItems.append(AChild);
    FReported.append(false);
}

template <class TChild>
void TInteractiveGroupWorker<TChild>::StartChildren()
{
    FFinishCount = 0;
    FReported.fill(false);
    ++FRound;
    // This exit must come before ExecMode is asked: a worker without a target or behaviour has no
    // children, and ExecMode would read through the null pointer.
    if (FItems.isEmpty()) {
        ReportFinish(false);
        return;
    }
    // Set before any child starts, since a child can finish inside its own Start and ChildFinished
    // ignores reports while the group is not running.
    FState = wsRunning;
    if (ExecMode() != emParallel) {
        StartNextInSequence();
        return;
    }
    // A child may finish, or be terminated, while its siblings are being started.
    for (int i = 0; i < FItems.size() && FState == wsRunning; ++i)
        if (!FReported[i])
            FItems[i]->Start();
}

template <class TChild>
void TInteractiveGroupWorker<TChild>::StartNextInSequence()
{
    // Needed when a waiting child is terminated from outside. With A running and B and C waiting,
    // ending B makes it report at once and leads here; A still runs, so nothing starts. When A
    // reports, B is passed over as reported and C starts.
    for (int i = 0; i < FItems.size(); ++i)
        if (!FReported[i] && FItems[i]->State() == wsRunning)
            return;
    for (int i = 0; i < FItems.size(); ++i) {
        if (!FReported[i]) {
            FItems[i]->Start();
            return;
        }
    }
}

template <class TChild>
void TInteractiveGroupWorker<TChild>::ChildFinished(QObject* ASender, bool AIsByTerminate)
{
    const qsizetype i = FItems.indexOf(static_cast<TChild*>(ASender));
    // Each child counts once per round; a second report, or one that arrives after the group has
    // closed, would spoil FFinishCount.
    if (i < 0 || FReported[i] || FState != wsRunning)
        return;
    FReported[i] = true;
    ++FFinishCount;
    if (FFinishCount == FItems.size()) {
        // The flag of the last child to report decides for the group. In a looping sequence of A
        // and B, a terminated A does not stop the loop if B then ends normally, while a terminated
        // B does. In parallel mode IsLoop has no effect.
        if (ExecMode() == emParallel || !IsLoop() || AIsByTerminate || FTerminating) {
            FState = wsNone;
            FFinishCount = 0;
            ReportFinish(AIsByTerminate);
            return;
        }
        // The next round of a looping sequence starts through a queued call, so that
        // rounds of direct commands do not recurse.
        FFinishCount = 0;
        FReported.fill(false);
        // FState stays wsRunning between rounds, so the round number lets a queued call recognise
        // that a newer round or run has replaced it. Queuing also lets the reporting child return
        // first: restarting a target worker frees its command workers, one of which may still be
        // on the call stack.
        const quint64 round = ++FRound;
        TClockTimer::singleShot(0, this, [this, round] {
            if (FRound == round && FState == wsRunning && !FTerminating)
                StartNextInSequence();
        });
        return;
    }
    // While this level terminates its children, or in parallel, the others are awaited.
    // In sequence the next one starts, also when a "Terminate" of another source ended
    // this one.
    if (!FTerminating && ExecMode() != emParallel)
        StartNextInSequence();
}

// FTerminating keeps ChildFinished from starting the next child while this loop runs. With A
// running and B waiting in sequence, A is stopped and B, being idle, reports at once; that makes 2
// of 2, so the group closes by terminate without B having run.
template <class TChild>
void TInteractiveGroupWorker<TChild>::Terminate()
{
    if (FState == wsNone) {
        ReportFinish(true);
        return;
    }
    FTerminating = true;
    // Children that already reported in this round are not stopped again.
    for (int i = 0; i < FItems.size(); ++i)
        if (!FReported[i])
            FItems[i]->Terminate();
    FTerminating = false;
}

// =======================================================================================
// TInteractiveCommandWorker

TInteractiveCommandWorker::TInteractiveCommandWorker(TInteractiveCommand* ACommand, TVantComponent* ATargetCom)
    : FCommand(ACommand), FTargetCom(ATargetCom), FDelayTimer(new TClockTimer(this))
{
    FDelayTimer->setSingleShot(true);
    connect(FDelayTimer, &TClockTimer::timeout, this, [this] {
        // Terminate takes an active timer to mean that the command is still waiting, so the timer
        // is stopped before the command runs.
        FDelayTimer->stop();
        Run(FDelayAnimated);
    });
    if (!FCommand)
        return;
    // Without a registered class Create is null and FParser stays empty; Start then logs the
    // command and reports it as finished.
    const TVantInteractiveCmdParserClass parserClass = GetParserClass(FCommand->CmdName);
    if (parserClass.Create) {
        FParser.reset(parserClass.Create());
        FParser->Command = FCommand;
        FParser->TargetCom = FTargetCom;
    }
}

TInteractiveCommandWorker::~TInteractiveCommandWorker()
{
    // Handlers are cleared first so that deleting an animation cannot report into a worker under
    // destruction. Animations already destroyed elsewhere have turned their QPointer null and are
    // skipped.
    for (const TRunningAni& item : std::as_const(FItems)) {
        if (item.Ani) {
            item.Ani->OnFinish = nullptr;
            delete item.Ani.data();
        }
    }
}

QList<TVantFloatAni*> TInteractiveCommandWorker::Items() const
{
    QList<TVantFloatAni*> result;
    for (const TRunningAni& item : FItems)
        if (item.Ani)
            result << item.Ani;
    return result;
}

void TInteractiveCommandWorker::Start()
{
    if (FState != wsNone)
        return;
    ReleaseAnimations();
    // Tested at every start, not just at construction, because a loop starts the same worker again
    // and the target may have been destroyed since the last round. The completion is still
    // reported, so a sequence moves on to its next command.
    if (!FCommand || !FParser || !FTargetCom) {
        if (FCommand)
            LogCommandFailure(FCommand, FParser ? QStringLiteral("no target") : QStringLiteral("no parser"));
        ReportFinish(false);
        return;
    }
    TVantAniList animations;
    int delay = 0;
    try {
        FParser->ParseCommand(animations);
        delay = CmdParamInt(FCommand, QStringLiteral("Delay"));
    } catch (const std::exception& E) {
        // The parser may have added animations before it raised; they are not in FItems yet, so
        // they have to be freed here. Reading the delay is in the same try block and fails the
        // same way.
        qDeleteAll(animations);
        const auto* vant = dynamic_cast<const TVantException*>(&E);
        LogCommandFailure(FCommand, vant ? vant->Message() : QString::fromLocal8Bit(E.what()));
        ReportFinish(false);
        return;
    }
    for (TVantFloatAni* ani : std::as_const(animations))
        FItems.append({ani, false});
    // Set before the delay begins, so a waiting command already counts as running and Terminate
    // can cancel it.
    FState = wsRunning;

    // A command that wants animation but got none (nothing to change) runs directly.
    const bool animated = FParser->IsNeedAniWork() && !FItems.isEmpty();
    // The choice between animation and direct run is made now and kept for the timer. A delay of 0
    // or less runs the command inside this call, so it may have finished when Start returns.
    if (delay > 0) {
        FDelayAnimated = animated;
        FDelayTimer->start(delay);
    } else {
        Run(animated);
    }
}

void TInteractiveCommandWorker::Run(bool AIsAnimated)
{
    if (AIsAnimated)
        StartAnimations();
    else
        ExecuteDirectly();
}

void TInteractiveCommandWorker::StartAnimations()
{
    if (FParser->AniBeginProc)
        FParser->AniBeginProc();
    FFinishCount = 0;
    // Released animations are deleted later and keep their handler, so one may outlive this
    // worker; the guarded pointer then turns the report into nothing.
    const QPointer<TInteractiveCommandWorker> self(this);
    // The last animation to finish releases the list; a refused one finishes at once.
    for (int i = 0; i < FItems.size(); ++i) {
        TVantFloatAni* ani = FItems[i].Ani;
        // An animation can be destroyed during the delay. It will send no report, so it is counted
        // here, or the total would never be reached.
        if (!ani) {
            FItems[i].Done = true;
            ++FFinishCount;
            continue;
        }
        // Zero is taken as no duration given, not as an instant change: 0 becomes 1000, while 200
        // is kept.
        if (ani->Duration == 0)
            ani->Duration = 1000;
        ani->OnFinish = [self](TVantFloatAni* A) {
            if (self)
                self->AnimationFinished(A);
        };
        ani->Start();
        // An animation that is not running after Start is counted here. If it has already reported
        // from inside Start, its Done flag, or its absence from the released list, makes this
        // second call harmless.
        if (!ani->Running())
            AnimationFinished(ani);
    }
    // Closes the command when the last entry counted was a destroyed animation, which has no
    // report to do it. If AnimationFinished has closed it already, the list is empty and this is
    // skipped.
    if (!FItems.isEmpty() && FFinishCount == FItems.size()) {
        // Every animation was gone already.
        ReleaseAnimations();
        FState = wsNone;
        FFinishCount = 0;
        ReportFinish(false);
    }
}

void TInteractiveCommandWorker::AnimationFinished(TVantFloatAni* AAni)
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [AAni](const TRunningAni& R) { return R.Ani == AAni; });
    if (it == FItems.end() || it->Done)
        return;
    // With three animations the first two reports stop at the count below, and the third closes
    // the command.
    it->Done = true;
    // Only the last animation's flag is passed on, and it is read before the animations are
    // released.
    const bool byTerminate = AAni->IsFinishByTernimate;
    if (++FFinishCount < FItems.size())
        return;
    // The list and state are reset before the end procedure and the report, since either may lead
    // to new work on this chain. The end procedure is left out after a terminate.
    ReleaseAnimations();
    FState = wsNone;
    FFinishCount = 0;
    if (!byTerminate && FParser->IsNeedAniWork() && FParser->AniEndProc)
        FParser->AniEndProc();
    ReportFinish(byTerminate);
}

void TInteractiveCommandWorker::ExecuteDirectly()
{
    // Drops animations the parser made although it asks for no animated run.
    ReleaseAnimations();
    // A command executed directly is done: its worker is idle again, so that the next
    // round of a loop can run it.
    FState = wsNone;
    const std::function<void()> proc = FParser->DirectProc;
    auto runProc = [this, &proc] {
        if (!proc)
            return;
        // The exception stops here so that the report below still goes out; otherwise the parent
        // would wait for this command for ever.
        try {
            proc();
        } catch (const std::exception& E) {
            const auto* vant = dynamic_cast<const TVantException*>(&E);
            LogCommandFailure(FCommand, vant ? vant->Message() : QString::fromLocal8Bit(E.what()));
        }
    };
    // A firing command reports first, so that the interaction it starts on its target
    // is not refused as one whose target still runs.
    if (GetIsFire(FCommand->CmdName)) {
        ReportFinish(false);
        runProc();
    } else {
        runProc();
        ReportFinish(false);
    }
}

// FItems is emptied at once although the animations go later, so a late report finds no entry in
// AnimationFinished and is ignored.
void TInteractiveCommandWorker::ReleaseAnimations()
{
    // Released from inside their own finish reports: they go once control is back in
    // the event loop (or with their target).
    const QList<TRunningAni> items = std::exchange(FItems, {});
    for (const TRunningAni& item : items)
        if (item.Ani)
            item.Ani->deleteLater();
}

void TInteractiveCommandWorker::Terminate()
{
    if (FState == wsNone) {
        ReportFinish(true);
        return;
    }
    if (FDelayTimer->isActive()) {
        // The command never runs.
        FDelayTimer->stop();
        ReleaseAnimations();
        FState = wsNone;
        ReportFinish(true);
        return;
    }
    // Works on a copy of guarded pointers, because the last animation to stop empties FItems and
    // the reports may destroy others.
    QList<QPointer<TVantFloatAni>> running;
    for (const TRunningAni& item : std::as_const(FItems))
        if (item.Ani && !item.Done)
            running << item.Ani;
    // With no animation left to report, for example because all were destroyed, the command has to
    // report for itself.
    if (running.isEmpty()) {
        ReleaseAnimations();
        FState = wsNone;
        FFinishCount = 0;
        ReportFinish(true);
        return;
    }
    // Each reports through AnimationFinished; the last one reports the command.
    for (const QPointer<TVantFloatAni>& ani : running)
        if (ani)
            ani->Ternimate();
}

// =======================================================================================
// TInteractiveTargetWorker

void TInteractiveTargetWorker::Start()
{
    if (FState != wsNone)
        return;
    // Command workers are built anew at each start of the target, so a round of the behaviour's
    // loop sees changed check marks. A round of the target's own loop reuses the existing workers.
    FreeChildren();
    if (FTarget) {
        // If the target is missing or of another type, the cast gives null and each command logs
        // "no target" and finishes.
        auto* targetCom = qobject_cast<TVantComponent*>(FTarget->TargetCom());
        for (TInteractiveCommand* command : FTarget->CommandItems)
            if (command->IsChecked)
                AddChild(new TInteractiveCommandWorker(command, targetCom));
    }
    StartChildren();
}

TInteractiveCommandWorker* TInteractiveTargetWorker::FindCommand(const QString& ACmdName) const
{
    for (TInteractiveCommandWorker* worker : Items())
        if (worker->Command() && worker->Command()->CmdName == ACmdName)
            return worker;
    return nullptr;
}

// =======================================================================================
// TInteractiveWorker

void TInteractiveWorker::Start(TInteractiveBehaviour* ABehaviour)
{
    // The behaviour is not owned and is read again by ExecMode and IsLoop during the run, so it
    // must outlive that run.
    FBehaviour = ABehaviour;
    Start();
}

void TInteractiveWorker::Start()
{
    if (FState != wsNone)
        return;
    FreeChildren();
    if (FBehaviour) {
        for (TInteractiveTarget* target : FBehaviour->TargetItems) {
            if (!target->IsChecked)
                continue;
            // StartChildren comes after this loop, so the checked targets know their source before
            // the first command runs, including those that wait for their turn.
            if (auto* targetCom = qobject_cast<TVantComponent*>(target->TargetCom()))
                targetCom->SetInteractiveSourceCom(FSource);
            AddChild(new TInteractiveTargetWorker(target));
        }
    }
    StartChildren();
}

TInteractiveCommandWorker* TInteractiveWorker::FindCommand(const QString& ACmdName) const
{
    // A target worker creates its command workers in its own Start, so in sequence a target that
    // has not had its turn yet contributes none.
    for (TInteractiveTargetWorker* target : Items())
        if (TInteractiveCommandWorker* command = target->FindCommand(ACmdName))
            return command;
    return nullptr;
}

// The template's members are defined in this source file, so other sources can link only against
// the instantiations made here; a new child type needs its own line.
template class TInteractiveGroupWorker<TInteractiveCommandWorker>;
template class TInteractiveGroupWorker<TInteractiveTargetWorker>;

// =======================================================================================
// TInteractiveManager

TInteractiveManager::TInteractiveManager() = default;

TInteractiveManager::~TInteractiveManager()
{
    Reset();
}

void TInteractiveManager::Reset()
{
    // Timers already set find no entry for their serial and do nothing. FNextSerial is not reset,
    // so an old timer cannot match a later start.
    FPending.clear();
    FExtraFinishProcs.clear();
    OnFinish = nullptr;
    TerminateFinishProc = nullptr;
    FreeWorkers(false);
    FState = wsNone;
    FRunningExtraProcs = false;
    FTerminatingAll = false;
}

void TInteractiveManager::FreeWorkers(bool AIdleOnly)
{
    // Runs backwards because removing entry i shifts the ones after it.
    for (int i = FItems.size() - 1; i >= 0; --i) {
        TInteractiveWorker* worker = FItems[i];
        if (AIdleOnly && worker->State() != wsNone)
            continue;
        FItems.removeAt(i);
        worker->OnFinish = nullptr;
        delete worker;
    }
}

bool TInteractiveManager::IsComRunning(const QObject* ACom) const
{
    // Without this test null would match entries whose component has been destroyed, since their
    // QPointers are null as well.
    if (!ACom)
        return false;
    for (const TInteractiveWorker* worker : FItems) {
        if (worker->State() == wsRunning && worker->Source() == ACom)
            return true;
        // In a running sequence of targets A and B, B counts only from its own start; a waiting
        // start counts its checked targets at once.
        for (const TInteractiveTargetWorker* target : worker->Items())
            if (target->State() == wsRunning && target->Target() && target->Target()->TargetCom() == ACom)
                return true;
    }
    for (const TPendingStart& pending : FPending)
        if (pending.Source == ACom || pending.Targets.contains(ACom))
            return true;
    return false;
}

bool TInteractiveManager::AnyWorkerRunning() const
{
    return std::any_of(FItems.cbegin(), FItems.cend(),
                       [](const TInteractiveWorker* W) { return W->State() == wsRunning; });
}

void TInteractiveManager::Start(TVantComponent* ASourceCom, TInteractiveBehaviour* ABehaviour, TVantComponent*)
{
    if (!ASourceCom || !ABehaviour || IsComRunning(ASourceCom))
        return;
    const auto& targets = ABehaviour->TargetItems;
    // One running target is enough to refuse the whole start, unless the source holds a terminate
    // command for it and so may end the other source's work.
    for (int i = targets.Count() - 1; i >= 0; --i) {
        QObject* targetCom = targets[i]->TargetCom();
        if (targetCom && IsComRunning(targetCom) &&
            !ASourceCom->HasTerminteCmd(qobject_cast<TVantComponent*>(targetCom)))
            return;
    }
    TPendingStart pending;
    pending.Serial = FNextSerial++;
    pending.Source = ASourceCom;
    pending.Behaviour = ABehaviour;
    for (TInteractiveTarget* target : targets)
        if (target->IsChecked && target->TargetCom())
            pending.Targets << target->TargetCom();
    FPending << pending;
    // The timer carries only the number, not a pointer into FPending, so the entry may be dropped
    // or moved before the timer fires.
    const quint64 serial = pending.Serial;
    TClockTimer::singleShot(StartDeferralMs, this, [this, serial] { DeferredStart(serial); });
}

void TInteractiveManager::DeferredStart(quint64 ASerial)
{
    const auto it = std::find_if(FPending.begin(), FPending.end(),
                                 [ASerial](const TPendingStart& P) { return P.Serial == ASerial; });
    // Dropped meanwhile by a terminate.
    if (it == FPending.end())
        return;
    // Copied before the erase, which invalidates the iterator.
    const TPendingStart pending = *it;
    FPending.erase(it);
    if (!pending.Source)
        return;

    FreeWorkers(true);
    FState = wsNone;
    Trace(QVariantList{QStringLiteral("ASourceCom.ClassName"),
                       QString::fromLatin1(pending.Source->metaObject()->className())});
    TInteractiveWorker* worker = AddWorker(pending.Source);
    // Must come before the worker starts: a behaviour without checked targets finishes inside
    // Start, and WorkerFinished ignores reports while the state is wsNone.
    FState = wsRunning;
    worker->OnFinish = [this](QObject* ASender, bool AIsByTerminate) { WorkerFinished(ASender, AIsByTerminate); };
    worker->Start(pending.Behaviour);
}

TInteractiveWorker* TInteractiveManager::AddWorker(TVantComponent* ASourceCom)
{
    auto* worker = new TInteractiveWorker(ASourceCom);
    FItems.append(worker);
    return worker;
}

TInteractiveWorker* TInteractiveManager::FindWorkerBySourceCom(const TVantComponent* ASourceCom) const
{
    for (TInteractiveWorker* worker : FItems)
        if (worker->Source() == ASourceCom)
            return worker;
    return nullptr;
}

// The reporting worker is already idle, so AnyWorkerRunning looks only at the others. The flag of
// the last worker to stop becomes the manager's.
void TInteractiveManager::WorkerFinished(QObject* ASender, bool AIsByTerminate)
{
    if (FState == wsNone)
        return;
    if (TVantComponent* source = static_cast<TInteractiveWorker*>(ASender)->Source())
        source->doAfterInteractionFinish(AIsByTerminate);
    // TerminateAll finishes once every worker it stops has stopped.
    if (!FTerminatingAll && FState == wsRunning && !AnyWorkerRunning())
        AllFinished(AIsByTerminate);
}

void TInteractiveManager::AllFinished(bool AIsByTerminate)
{
    FState = wsNone;
    DispatchFinish(AIsByTerminate);
    if (AIsByTerminate && TerminateFinishProc) {
        // Taken out before the call, so that a new procedure set from inside it is kept for the
        // next terminate.
        const std::function<void()> proc = std::exchange(TerminateFinishProc, nullptr);
        proc();
    }
}

void TInteractiveManager::RegisterExtraFinishProc(std::function<void()> AProc)
{
    if (AProc)
        FExtraFinishProcs << std::move(AProc);
}

void TInteractiveManager::DispatchFinish(bool AIsByTerminate)
{
    if (!FExtraFinishProcs.isEmpty()) {
        FRunningExtraProcs = true;
        // The list is swapped out first; a procedure registered while these run waits for the next
        // completion.
        const QList<std::function<void()>> procs = std::exchange(FExtraFinishProcs, {});
        for (const std::function<void()>& proc : procs)
            proc();
        FRunningExtraProcs = false;
    }
    if (OnFinish)
        OnFinish(this, AIsByTerminate);
}

void TInteractiveManager::TerminateAll()
{
    if (FTerminatingAll || !IsBusy())
        return;
    FPending.clear();
    // Guarded copies, because the reports sent while stopping can change FItems.
    QList<QPointer<TInteractiveWorker>> running;
    for (TInteractiveWorker* worker : std::as_const(FItems))
        if (worker->State() == wsRunning)
            running << worker;
    FTerminatingAll = true;
    for (const QPointer<TInteractiveWorker>& worker : running)
        if (worker && worker->State() == wsRunning)
            worker->Terminate();
    FTerminatingAll = false;
    // Also reached when only waiting starts were dropped, so listeners still hear of a finish. If
    // a worker has not stopped by now, its later report finishes the manager through
    // WorkerFinished.
    if (!AnyWorkerRunning())
        AllFinished(true);
}

void TInteractiveManager::TerminateWorker(TInteractiveWorker* AWorker)
{
    // The list lookup compares addresses only, so a worker that was freed earlier is not touched.
    if (AWorker && FItems.contains(AWorker))
        AWorker->Terminate();
}

void TInteractiveManager::TerminateWorkerByTargetCom(QObject* ATerminateSourceCom, QObject* ATargetCom)
{
    auto* targetCom = qobject_cast<TVantComponent*>(ATargetCom);
    if (FState != wsRunning || !targetCom)
        return;
    // Matches are collected before any is terminated, since a terminate reports at once and can
    // start or finish others. That is also why each is tested again below.
    QList<std::pair<QPointer<TInteractiveWorker>, QPointer<TInteractiveTargetWorker>>> found;
    for (TInteractiveWorker* worker : std::as_const(FItems)) {
        if (worker->State() != wsRunning)
            continue;
        for (TInteractiveTargetWorker* target : worker->Items()) {
            const TInteractiveTarget* data = target->Target();
            if (worker->IsPendingChild(target) && data && data->TargetID == targetCom->ID() &&
                data->SourceCom() != ATerminateSourceCom)
                found.append({worker, target});
        }
    }
    for (const auto& [worker, target] : found)
        if (worker && target && worker->IsPendingChild(target))
            target->Terminate();
}

void TInteractiveManager::TerminateHoveredWorker(TVantComponent* ASourceCom)
{
    if (!ASourceCom)
        return;
    // A finished worker has nothing left to stop.
    for (TInteractiveWorker* worker : std::as_const(FItems)) {
        if (worker->State() == wsRunning && worker->Source() == ASourceCom &&
            worker->FindCommand(QStringLiteral("Hover"))) {
            worker->Terminate();
            // The loop must not go on after a terminate, whose reports can change the list.
            return;
        }
    }
}

TInteractiveManager* GetInteractiveManager()
{
    // Lives as long as the program.
    static TInteractiveManager* manager = new TInteractiveManager;
    return manager;
}
