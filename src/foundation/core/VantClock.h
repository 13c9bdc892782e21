#pragma once
// The program's one clock for timed behaviour (double clicks, long presses, slow clicks,
// toasts, page jumps, the interaction player): a 64-bit monotonic millisecond clock and
// timers driven by it. Normally both follow real time; tests switch to a fake clock and
// move it forward by hand, which fires the due timers in the order they fall due, so no
// test has to sleep.

#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <functional>

class QTimer;

class TVantClock {
public:
    // Milliseconds on the monotonic clock (real or fake).
    static qint64 NowMs();

    // Switches to a fake clock standing at startMs. Timers started afterwards wait for
    // Advance; timers already running keep real time.
    static void UseFakeClock(qint64 startMs = 0);
    // Back to real time; fake timers still waiting are stopped.
    static void UseRealClock();
    static bool IsFake();
    // Fake clock only: moves time forward by ms, firing every timer that falls due on the
    // way at its own due time (earliest first; two due at the same time in the order they
    // were started). A timer started by a firing timer fires in the same call when it falls
    // due before the end. Zero fires what is due now.
    static void Advance(qint64 ms);
    // Fake clock only: how long until the next timer falls due (-1 for none).
    static qint64 NextDueInMs();
    // Fake clock only: a procedure that Advance runs each time fake time has moved on and
    // after each timer it fired, so that what runs frame by frame (animations) follows
    // the fake clock. While it answers true, Advance moves time in steps of 1 ms. An
    // empty procedure removes it.
    static void SetFakeFrameProc(std::function<bool()> proc);
};

// A timer like QTimer, driven by TVantClock.
class TClockTimer : public QObject {
    Q_OBJECT
public:
    explicit TClockTimer(QObject* parent = nullptr);
    ~TClockTimer() override;

    void setInterval(int ms);
    int interval() const { return FInterval; }
    void setSingleShot(bool singleShot) { FSingleShot = singleShot; }
    bool isSingleShot() const { return FSingleShot; }
    bool isActive() const;
    // Milliseconds until it fires (-1 when inactive).
    qint64 remainingTime() const;

    void start();
    void start(int ms);
    void stop();

    // Calls proc once, ms later, unless context has gone by then.
    static void singleShot(int ms, QObject* context, std::function<void()> proc);

signals:
    void timeout();

private:
    friend class TVantClock;
    void Fire();

    int FInterval = 0;
    bool FSingleShot = false;
    QTimer* FRealTimer = nullptr; // real time
    qint64 FDueMs = -1;           // fake time: when it falls due, -1 when inactive
    quint64 FSerial = 0;          // fake time: start order, for timers due at the same time
};
