#pragma once
// The interaction player. In preview a component whose event fires hands one behaviour
// of its interactions to the manager, a process-wide object. The manager runs each
// started behaviour in a worker; a worker runs the behaviour's checked targets through
// one target worker each; a target worker runs the target's checked commands through
// one command worker each; a command worker has its parser turn the command into
// animations or a direct procedure, waits the command's delay, runs them and reports
// back. Completion travels back up the chain; when no worker runs any more the manager
// tells its listeners. Terminating walks the chain downwards.
//
// Everything runs on the UI thread, driven by the program clock's timers (the 10 ms
// deferral of a start, delays, loop rounds) and by the animations' own callbacks.
// Completion reports are synchronous: a report can start the next command, target or
// loop round in the same call chain (a new loop round starts through a queued call).

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "components/VantComponent.h"
#include "interactions/InteractiveEntries.h"
#include "player/VantInteractiveCmdParser.h"

class TClockTimer;

// One level of the chain. It reports its completion to its parent through OnFinish
// (Sender = the worker; IsByTerminate when a terminate ended it).
class TInteractiveWorkerBase : public QObject {
public:
    TInteractiveWorkStateType State() const { return FState; }
    TInteractionFinishEvent OnFinish;

    // Starts when idle. Whatever happens, the worker runs or reports its completion.
    virtual void Start() = 0;
    // Stops a running worker, which reports its completion by terminate; an idle worker
    // reports it at once.
    virtual void Terminate() = 0;

protected:
    void ReportFinish(bool AIsByTerminate);
    TInteractiveWorkStateType FState = wsNone;
};

// A level whose children run one after the other or all together, once or, in
// sequence, round after round.
template <class TChild>
class TInteractiveGroupWorker : public TInteractiveWorkerBase {
public:
    ~TInteractiveGroupWorker() override;
    // The children of the current run, in order.
    const QList<TChild*>& Items() const { return FItems; }
    // Whether the child has not reported its completion in the current round (running,
    // or waiting for its turn).
    bool IsPendingChild(const TChild* AChild) const;
    // Terminates every pending child in order; the children report by terminate.
    void Terminate() override;

protected:
    virtual TInteractiveExecuteMode ExecMode() const = 0;
    virtual bool IsLoop() const = 0;
    // Frees the children of the previous run.
    void FreeChildren();
    void AddChild(TChild* AChild);
    // With no child reports its completion at once (staying idle); otherwise runs and
    // starts all children, or the first.
    void StartChildren();

private:
    void ChildFinished(QObject* ASender, bool AIsByTerminate);
    // In sequence: the first child that has not reported, unless one still runs.
    void StartNextInSequence();

    QList<TChild*> FItems;
    QList<bool> FReported;
    int FFinishCount = 0;
    bool FTerminating = false;
    quint64 FRound = 0;
};

// One command on one target.
class TInteractiveCommandWorker : public TInteractiveWorkerBase {
public:
    // The parser is the command table's parser class of the command's name.
    TInteractiveCommandWorker(TInteractiveCommand* ACommand, TVantComponent* ATargetCom);
    ~TInteractiveCommandWorker() override;

    TInteractiveCommand* Command() const { return FCommand; }
    TVantComponent* TargetCom() const { return FTargetCom; }
    // nullptr for a command without a registered parser class.
    TVantInteractiveCmdParser* Parser() const { return FParser.get(); }
    // The animations of the current run.
    QList<TVantFloatAni*> Items() const;

    // Parses the command, waits its "Delay" and starts the animations, or executes the
    // direct procedure. A command without parser or whose parse raises is logged and
    // reports its completion at once.
    void Start() override;
    // During the delay the command never runs; animations are terminated (each jumps to
    // its end value).
    void Terminate() override;

private:
    struct TRunningAni {
        QPointer<TVantFloatAni> Ani;
        bool Done = false;
    };
    void Run(bool AIsAnimated);
    void StartAnimations();
    void AnimationFinished(TVantFloatAni* AAni);
    void ExecuteDirectly();
    void ReleaseAnimations();

    TInteractiveCommand* FCommand;
    QPointer<TVantComponent> FTargetCom;
    std::unique_ptr<TVantInteractiveCmdParser> FParser;
    QList<TRunningAni> FItems;
    TClockTimer* FDelayTimer;
    bool FDelayAnimated = false;
    int FFinishCount = 0;
};

// One target of a behaviour: its checked commands, in sequence or in parallel.
class TInteractiveTargetWorker : public TInteractiveGroupWorker<TInteractiveCommandWorker> {
public:
    explicit TInteractiveTargetWorker(TInteractiveTarget* ATarget) : FTarget(ATarget) {}
    TInteractiveTarget* Target() const { return FTarget; }
    void Start() override;
    // The first command worker whose command has that name.
    TInteractiveCommandWorker* FindCommand(const QString& ACmdName) const;

protected:
    TInteractiveExecuteMode ExecMode() const override { return FTarget->ExecMode; }
    bool IsLoop() const override { return FTarget->IsLoop; }

private:
    TInteractiveTarget* FTarget;
};

// One started behaviour of a source component: its checked targets.
class TInteractiveWorker : public TInteractiveGroupWorker<TInteractiveTargetWorker> {
public:
    explicit TInteractiveWorker(TVantComponent* ASource) : FSource(ASource) {}
    TVantComponent* Source() const { return FSource; }
    TInteractiveBehaviour* Behaviour() const { return FBehaviour; }
    void Start(TInteractiveBehaviour* ABehaviour);
    void Start() override;
    // The first command worker, over the target workers in order, for that command.
    TInteractiveCommandWorker* FindCommand(const QString& ACmdName) const;

protected:
    TInteractiveExecuteMode ExecMode() const override { return FBehaviour->ExecMode; }
    bool IsLoop() const override { return FBehaviour->IsLoop; }

private:
    QPointer<TVantComponent> FSource;
    TInteractiveBehaviour* FBehaviour = nullptr;
};

class TInteractiveManager : public QObject {
public:
    TInteractiveManager();
    ~TInteractiveManager() override;

    // Starts a behaviour of a source component 10 ms later. Ignored (silently) while the
    // source runs, or while a target of the behaviour runs and the source holds no
    // "Terminate" for it. A start waiting for its 10 ms counts as running, its source
    // and its checked targets too. ARootSource is accepted and not used.
    void Start(TVantComponent* ASourceCom, TInteractiveBehaviour* ABehaviour, TVantComponent* ARootSource);
    // Drops the starts still waiting and terminates the workers that run, in order.
    // When they have all stopped the manager finishes by terminate: OnFinish, then
    // TerminateFinishProc once.
    void TerminateAll();
    void TerminateWorker(TInteractiveWorker* AWorker);
    // What "Terminate" does: terminates every target worker, pending in a running
    // worker, that targets ATargetCom for another source than ATerminateSourceCom.
    void TerminateWorkerByTargetCom(QObject* ATerminateSourceCom, QObject* ATargetCom);
    // Terminates the first running worker of that source that has a "Hover" command.
    void TerminateHoveredWorker(TVantComponent* ASourceCom);
    // The first worker of that source, running or not.
    TInteractiveWorker* FindWorkerBySourceCom(const TVantComponent* ASourceCom) const;
    TInteractiveWorker* AddWorker(TVantComponent* ASourceCom);
    // Runs once at the next completion of all workers.
    void RegisterExtraFinishProc(std::function<void()> AProc);
    // Runs and forgets the extra finish procedures, then fires OnFinish.
    void DispatchFinish(bool AIsByTerminate);

    // wsRunning from a deferred start until no worker runs any more.
    TInteractiveWorkStateType State() const { return FState; }
    // While a start waits for its 10 ms and while the extra finish procedures run.
    bool IsFreeze() const { return !FPending.isEmpty() || FRunningExtraProcs; }
    // Running, or a start waiting: what callers that must wait for the player ask.
    bool IsBusy() const { return FState == wsRunning || !FPending.isEmpty(); }
    // Whether a running worker has the component as source or a running target worker
    // has it as target, or a waiting start has it as source or checked target.
    bool IsComRunning(const QObject* ACom) const;
    // Finished workers stay until the next start.
    const QList<TInteractiveWorker*>& Items() const { return FItems; }
    // Forgets everything: waiting starts, workers (without reports), procedures and
    // listeners. For the end of the program and for tests.
    void Reset();

    // Fired when all workers are done.
    TInteractionFinishEvent OnFinish;
    // Run once (and cleared before it runs) when a terminate has ended the last worker.
    std::function<void()> TerminateFinishProc;

private:
    struct TPendingStart {
        quint64 Serial = 0;
        QPointer<TVantComponent> Source;
        TInteractiveBehaviour* Behaviour = nullptr;
        QList<QPointer<QObject>> Targets;
    };
    void DeferredStart(quint64 ASerial);
    void WorkerFinished(QObject* ASender, bool AIsByTerminate);
    void AllFinished(bool AIsByTerminate);
    bool AnyWorkerRunning() const;
    void FreeWorkers(bool AIdleOnly);

    QList<TInteractiveWorker*> FItems;
    QList<std::function<void()>> FExtraFinishProcs;
    QList<TPendingStart> FPending;
    quint64 FNextSerial = 1;
    TInteractiveWorkStateType FState = wsNone;
    bool FRunningExtraProcs = false;
    bool FTerminatingAll = false;
};

// The process-wide interaction player, created on first use.
TInteractiveManager* GetInteractiveManager();
