/*
 * Drives a clock and its timers by hand, then checks the same timers once against real time. The
 * fixture puts the clock at a fake 1000 ms, and each Advance moves it on, running the timers and
 * frames that fall due on the way inside that call, with no event loop. Callbacks read the clock
 * themselves, so the expected lists pin both order and time. The clock is shared by all tests, so
 * the fixture must hand the real one back before the last test can pass.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>

#include "foundation/core/VantClock.h"

namespace {

class FakeClock : public ::testing::Test {
protected:
    void SetUp() override { TVantClock::UseFakeClock(1000); }
    void TearDown() override { TVantClock::UseRealClock(); }
};

} // namespace

TEST_F(FakeClock, TimersFireAtTheirDueTimesInOrder)
{
    QStringList fired;
    TClockTimer a, b, c;
    for (auto [timer, name, ms] : {std::tuple{&a, "a", 300}, std::tuple{&b, "b", 100}, std::tuple{&c, "c", 100}}) {
        timer->setSingleShot(true);
        QObject::connect(timer, &TClockTimer::timeout, [&fired, name = QString::fromLatin1(name)] {
            fired << QStringLiteral("%1@%2").arg(name).arg(TVantClock::NowMs());
        });
        timer->start(ms);
    }
    // b and c tie at 1100 and fire in the order they were started; a follows at 1300.
    EXPECT_EQ(TVantClock::NextDueInMs(), 100);
    TVantClock::Advance(99);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(b.remainingTime(), 1);
    // From 1099 to 2099: callbacks see their own due time, not the 2099 where the step ends.
    TVantClock::Advance(1000);
    EXPECT_EQ(fired, (QStringList{"b@1100", "c@1100", "a@1300"}));
    EXPECT_EQ(TVantClock::NowMs(), 2099);
    EXPECT_FALSE(a.isActive());
    EXPECT_EQ(TVantClock::NextDueInMs(), -1);
}

TEST_F(FakeClock, RepeatingTimersAndTimersStartedWhileFiring)
{
    TClockTimer tick;
    tick.setInterval(10);
    int ticks = 0;
    QList<qint64> followUps;
    QObject::connect(&tick, &TClockTimer::timeout, [&] {
        if (++ticks == 3)
            tick.stop();
        // Runs on the third tick too, after the stop: ticks at 1010, 1020 and 1030 give 1015, 1025
        // and 1035.
        TClockTimer::singleShot(5, &tick, [&] { followUps << TVantClock::NowMs(); });
    });
    tick.start();
    TVantClock::Advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(followUps, (QList<qint64>{1015, 1025, 1035}));
}

TEST_F(FakeClock, StoppedRestartedAndDestroyedTimersDoNotFire)
{
    int fired = 0;
    auto* gone = new TClockTimer;
    QObject::connect(gone, &TClockTimer::timeout, [&] { ++fired; });
    gone->start(10);
    delete gone;

    TClockTimer restarted;
    restarted.setSingleShot(true);
    QObject::connect(&restarted, &TClockTimer::timeout, [&] { fired += 10; });
    restarted.start(10);
    TVantClock::Advance(5);
    // Replaces the due time of 1010 by 1015, so 1014 must still see nothing.
    restarted.start(10); // due at +15 now
    TVantClock::Advance(9);
    EXPECT_EQ(fired, 0);
    TVantClock::Advance(1);
    EXPECT_EQ(fired, 10);

    auto* context = new QObject;
    TClockTimer::singleShot(10, context, [&] { fired += 100; });
    delete context;
    TVantClock::Advance(20);
    EXPECT_EQ(fired, 10);
}

TEST_F(FakeClock, FramesFollowEveryMillisecondWhileWanted)
{
    // Frames are wanted between 1000 and 1003; a timer at 1002 falls between two frames,
    // sees the frame of its own time first, and what it did is caught up by a frame at the
    // same time.
    QStringList events;
    TVantClock::SetFakeFrameProc([&events] {
        const qint64 now = TVantClock::NowMs();
        // Repeated frames at one time count once, unless a timer's entry came between them.
        if (events.isEmpty() || events.last() != QStringLiteral("frame@%1").arg(now))
            events << QStringLiteral("frame@%1").arg(now);
        // False from 1003 on: later frames come only around the timer at 1050 and at the end of
        // the step.
        return now < 1003;
    });
    TClockTimer::singleShot(2, nullptr, [&events] { events << QStringLiteral("timer@%1").arg(TVantClock::NowMs()); });
    TClockTimer::singleShot(50, nullptr, [&events] { events << QStringLiteral("timer@%1").arg(TVantClock::NowMs()); });
    TVantClock::Advance(100);
    // The proc holds a reference to the local events, so it must go before they do.
    TVantClock::SetFakeFrameProc({});
    EXPECT_EQ(events,
              (QStringList{"frame@1000", "frame@1001", "frame@1002", "timer@1002", "frame@1002", "frame@1003",
                           "frame@1050", "timer@1050", "frame@1050", "frame@1100"}));
    EXPECT_EQ(TVantClock::NowMs(), 1100);
}

TEST(RealClock, TimersFollowRealTime)
{
    ASSERT_FALSE(TVantClock::IsFake());
    QElapsedTimer elapsed;
    elapsed.start();
    bool fired = false;
    TClockTimer::singleShot(20, nullptr, [&] { fired = true; });
    // The limit ends the test if the timer never fires.
    while (!fired && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(fired);
    EXPECT_GE(elapsed.elapsed(), 19);
}
