#pragma once
// Qt's animations on the fake program clock. While a TFakeClockAnimationDriver lives, the
// animation system takes its time from TVantClock, and TVantClock::Advance moves the
// animations frame by frame, one frame per millisecond: an animation started at fake
// time t with a duration d writes its values on every millisecond and finishes exactly
// at t + d, and whatever starts when it finishes starts at that same time. No test has
// to sleep or to push an animation's time by hand.
#include <QAnimationDriver>
#include <QVariantAnimation>

namespace vantplex::test {

class TFakeClockAnimationDriver : public QAnimationDriver {
public:
    // Switches to the fake clock (at AStartMs) and installs the driver.
    explicit TFakeClockAnimationDriver(qint64 AStartMs = 0);
    // Uninstalls the driver and goes back to the real clock.
    ~TFakeClockAnimationDriver() override;

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    // One frame at the clock's current time.
    bool Frame();

    qint64 FBaseMs = 0;
    // Runs as long as the driver, so that the animation system never stops and starts
    // afresh: a fresh start would take its first step from the real clock.
    QVariantAnimation FKeepAlive;
};

} // namespace vantplex::test
