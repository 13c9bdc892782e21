/*
 * Answers time queries and drives timers from one process-wide state that is either real or fake.
 * In real time a timer hands the wait to a QTimer child; under the fake clock it puts itself on
 * the waiting list with a due time, and Advance moves time along that list. Both routes end in
 * Fire, which rearms a repeating timer and then emits timeout. The state has no locking, and the
 * list holds plain pointers, so a timer takes itself off when it stops, fires or is destroyed.
 */
#include "foundation/core/VantClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

struct TFakeClockState {
    bool Fake = false;
    qint64 NowMs = 0;
    quint64 NextSerial = 1;
    std::vector<TClockTimer*> Waiting; // fake timers with a due time
    std::function<bool()> FrameProc;
};

TFakeClockState& State()
{
    static TFakeClockState state;
    return state;
}

QElapsedTimer& RealClock()
{
    // Started by the first reading, so real time counts from about zero then, not from program
    // start.
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

void Forget(TClockTimer* timer)
{
    auto& waiting = State().Waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), timer), waiting.end());
}

} // namespace

qint64 TVantClock::NowMs()
{
    return State().Fake ? State().NowMs : RealClock().elapsed();
}

void TVantClock::UseFakeClock(qint64 startMs)
{
    TFakeClockState& s = State();
    s.Fake = true;
    s.NowMs = startMs;
}

void TVantClock::UseRealClock()
{
    TFakeClockState& s = State();
    const std::vector<TClockTimer*> waiting = s.Waiting;
    s.Waiting.clear();
    // FDueMs must go back to -1 together with leaving the list, or isActive would still report the
    // timer as running.
    for (TClockTimer* timer : waiting)
        timer->FDueMs = -1;
    s.Fake = false;
}

bool TVantClock::IsFake()
{
    return State().Fake;
}

qint64 TVantClock::NextDueInMs()
{
    const TFakeClockState& s = State();
    if (!s.Fake || s.Waiting.empty())
        return -1;
    qint64 due = s.Waiting.front()->FDueMs;
    for (const TClockTimer* timer : s.Waiting)
        due = std::min(due, timer->FDueMs);
    return std::max<qint64>(0, due - s.NowMs);
}

void TVantClock::SetFakeFrameProc(std::function<bool()> proc)
{
    State().FrameProc = std::move(proc);
}

namespace {

// Runs the frame procedure; whether it wants the next frame 1 ms later.
bool RunFrame()
{
    // A copy: the procedure may replace itself.
    const std::function<bool()> proc = State().FrameProc;
    return proc && proc();
}

} // namespace

void TVantClock::Advance(qint64 ms)
{
    TFakeClockState& s = State();
    if (!s.Fake)
        return;
    const qint64 end = s.NowMs + std::max<qint64>(0, ms);
    bool frames = RunFrame();
    for (;;) {
        TClockTimer* next = nullptr;
        for (TClockTimer* timer : s.Waiting) {
            if (timer->FDueMs > end)
                continue;
            if (!next || timer->FDueMs < next->FDueMs ||
                (timer->FDueMs == next->FDueMs && timer->FSerial < next->FSerial))
                next = timer;
        }
        // Without frames the step reaches straight to the end; with them it is 1 ms. Example: at
        // 0, Advance(5) with a timer due at 3 and no frames gives step 5; time stops at 3, the
        // frame runs, the next pass fires the timer, and time then goes on to 5.
        const qint64 step = frames ? std::min(s.NowMs + 1, end) : end;
        if (next && next->FDueMs <= step) {
            if (next->FDueMs > s.NowMs) {
                // Time moves to the timer's due time; what runs frame by frame catches up
                // first (it may start or stop timers, so the next one is chosen again).
                s.NowMs = next->FDueMs;
                frames = RunFrame();
                continue;
            }
            next->Fire();
            frames = RunFrame();
            continue;
        }
        if (step <= s.NowMs)
            break;
        s.NowMs = step;
        frames = RunFrame();
    }
    s.NowMs = end;
}

TClockTimer::TClockTimer(QObject* parent) : QObject(parent)
{
}

TClockTimer::~TClockTimer()
{
    Forget(this);
}

void TClockTimer::setInterval(int ms)
{
    FInterval = std::max(0, ms);
    // A running timer starts over with the new interval, counted from now; time already waited is
    // lost.
    if (isActive())
        start();
}

bool TClockTimer::isActive() const
{
    return FDueMs >= 0 || (FRealTimer && FRealTimer->isActive());
}

qint64 TClockTimer::remainingTime() const
{
    if (FDueMs >= 0)
        return std::max<qint64>(0, FDueMs - TVantClock::NowMs());
    if (FRealTimer && FRealTimer->isActive())
        return FRealTimer->remainingTime();
    return -1;
}

void TClockTimer::start(int ms)
{
    FInterval = std::max(0, ms);
    start();
}

void TClockTimer::start()
{
    // Clears both routes first: a second start cannot list the timer twice, and one started in
    // real time does not also keep its QTimer running under the fake clock.
    stop();
    TFakeClockState& s = State();
    if (s.Fake) {
        FDueMs = s.NowMs + FInterval;
        FSerial = s.NextSerial++;
        s.Waiting.push_back(this);
        return;
    }
    if (!FRealTimer) {
        FRealTimer = new QTimer(this);
        FRealTimer->setTimerType(Qt::PreciseTimer);
        connect(FRealTimer, &QTimer::timeout, this, &TClockTimer::Fire);
    }
    // The QTimer runs once even for a repeating timer, as Fire calls start for each further round.
    FRealTimer->setSingleShot(true);
    FRealTimer->start(FInterval);
}

void TClockTimer::stop()
{
    if (FDueMs >= 0) {
        FDueMs = -1;
        Forget(this);
    }
    if (FRealTimer)
        FRealTimer->stop();
}

void TClockTimer::Fire()
{
    // Rearm first, so a handler that stops or restarts the timer has the last word.
    if (FDueMs >= 0) {
        FDueMs = -1;
        Forget(this);
    }
    if (!FSingleShot)
        start();
    emit timeout();
}

void TClockTimer::singleShot(int ms, QObject* context, std::function<void()> proc)
{
    auto* timer = new TClockTimer();
    timer->setSingleShot(true);
    QPointer<QObject> guard(context);
    // Remembered apart from the guard, which is null both for no context given and for one
    // destroyed since.
    const bool hasContext = context != nullptr;
    if (context)
        QObject::connect(context, &QObject::destroyed, timer, &QObject::deleteLater);
    QObject::connect(timer, &TClockTimer::timeout, timer, [timer, guard, hasContext, proc = std::move(proc)] {
        timer->deleteLater();
        timer->stop();
        if (!hasContext || guard)
            proc();
    });
    timer->start(ms);
}
