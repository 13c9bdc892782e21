#include "support/FakeClockAnimationDriver.h"

#include <QCoreApplication>

#include "foundation/core/VantClock.h"

namespace vantplex::test {

namespace {

    // Animations join and leave Qt's animation timer through queued calls, which may queue
    // further ones.
    void DeliverQueuedCalls()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

} // namespace

TFakeClockAnimationDriver::TFakeClockAnimationDriver(qint64 AStartMs)
{
    TVantClock::UseFakeClock(AStartMs);
    install();
    FKeepAlive.setStartValue(0.0);
    FKeepAlive.setEndValue(1.0);
    FKeepAlive.setDuration(1000);
    FKeepAlive.setLoopCount(-1);
    FKeepAlive.start();
    DeliverQueuedCalls();
    // The first step after the start brings Qt's last tick to the fake time.
    if (isRunning())
        advance();
    TVantClock::SetFakeFrameProc([this] { return Frame(); });
}

TFakeClockAnimationDriver::~TFakeClockAnimationDriver()
{
    TVantClock::SetFakeFrameProc({});
    FKeepAlive.stop();
    DeliverQueuedCalls();
    uninstall();
    TVantClock::UseRealClock();
}

qint64 TFakeClockAnimationDriver::elapsed() const
{
    return TVantClock::NowMs() - FBaseMs;
}

void TFakeClockAnimationDriver::start()
{
    FBaseMs = TVantClock::NowMs();
    QAnimationDriver::start();
}

bool TFakeClockAnimationDriver::Frame()
{
    // Animations started since the last frame join at the time they started; then every
    // running animation steps to the current time; what that step started joins now.
    DeliverQueuedCalls();
    if (isRunning())
        advance();
    DeliverQueuedCalls();
    return isRunning();
}

} // namespace vantplex::test
