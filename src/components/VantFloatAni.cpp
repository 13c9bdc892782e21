/*
 * Animates one published property of a QObject on Qt's animation clock. Start() resolves the
 * property and settles the start value and the length of a round; each tick then reaches
 * updateCurrentTime(), which turns the time into a progress from 0 to 1, and ApplyProgress() eases
 * it, writes the value and calls OnProcess. A natural end and Stop() both lead to Finish(), and
 * FStopping keeps Qt's finished signal from reporting the same end twice.
 */
#include "components/VantFloatAni.h"

#include <algorithm>
#include <limits>

#include "foundation/core/SysLogger.h"

QEasingCurve TransInterpolation2Fmx(TAniInterpolationType AType, bool AIsOut)
{
    switch (AType) {
    case aiAccelerative:
        return AIsOut ? QEasingCurve::OutCirc : QEasingCurve::InCirc;
    case aiBack:
        return AIsOut ? QEasingCurve::OutBack : QEasingCurve::InBack;
    case aiElastic:
        return AIsOut ? QEasingCurve::OutElastic : QEasingCurve::InElastic;
    case aiBounce:
        return AIsOut ? QEasingCurve::OutBounce : QEasingCurve::InBounce;
    case aiNone:
    case aiLinear:
        break;
    }
    return QEasingCurve::Linear;
}

TVantFloatAni::TVantFloatAni(QObject* ATarget) : QVariantAnimation(ATarget)
{
    // Qt also reports a looping animation finished when it is stopped; Stop() reports
    // that finish itself.
    connect(this, &QAbstractAnimation::finished, this, [this] {
        if (!FStopping)
            Finish();
    });
}

void TVantFloatAni::Start()
{
    // Qt's start() does nothing on a running animation, so it is stopped first. QtStop() keeps
    // this restart from being reported as a finish.
    if (Running())
        QtStop();
    QObject* target = Target();
    FProp = target ? TVantPropertyResolver::Find(target, PropertyName) : TPublishedProp();
    FFrom = StartValue;
    if (StartFromCurrent && FProp.IsValid())
        FFrom = TVantPropertyResolver::Read(target, FProp).toDouble();
    const int leg = LegMs();
    // With AutoReverse a Duration of 200 gives a round of 400 ms, split again in
    // updateCurrentTime().
    setDuration(AutoReverse ? 2 * leg : leg);
    setLoopCount(Loop ? -1 : 1);
    setEasingCurve(TransInterpolation2Fmx(Interpolation, IsInterpolationOut));
    setStartValue(FFrom);
    setEndValue(StopValue);
    start();
}

void TVantFloatAni::Stop()
{
    if (!Running())
        return;
    QtStop();
    ApplyProgress(1);
    Finish();
}

void TVantFloatAni::Ternimate()
{
    IsFinishByTernimate = true;
    if (Running())
        Stop();
    else
        Finish();
}

void TVantFloatAni::updateCurrentTime(int ACurrentTime)
{
    // The time within the current round; with AutoReverse its second half goes back.
    const int leg = LegMs();
    // A leg of 0 ms keeps this 1, so such an animation lands on the stop value without dividing by
    // zero.
    qreal progress = 1;
    // With a leg of 200, time 300 is on the way back: (400 - 300) / 200 = 0.5.
    if (leg > 0)
        progress = AutoReverse && ACurrentTime > leg ? qreal(2 * leg - ACurrentTime) / leg : qreal(ACurrentTime) / leg;
    ApplyProgress(std::clamp<qreal>(progress, 0, 1));
}

void TVantFloatAni::ApplyProgress(qreal AProgress)
{
    // Back and elastic curves leave the range 0 to 1, so the value may pass StopValue for a while.
    FValue = FFrom + (StopValue - FFrom) * easingCurve().valueForProgress(AProgress);
    if (QObject* target = Target(); target && FProp.IsValid()) {
        // A failed write is logged and the animation runs on; OnProcess is still called for that
        // step.
        try {
            TVantPropertyResolver::Write(target, FProp, FValue);
        } catch (const TVantException& E) {
            AppendSysLog(QStringLiteral("TVantFloatAni: %1 of %2 not written: %3")
                             .arg(PropertyName, target->objectName(), E.Message()));
        }
    }
    if (OnProcess)
        OnProcess(this);
}

int TVantFloatAni::LegMs() const
{
    // A round going there and back lasts two legs, which must still fit an int.
    return std::clamp(Duration, 0, std::numeric_limits<int>::max() / 2);
}

void TVantFloatAni::QtStop()
{
    FStopping = true;
    QVariantAnimation::stop();
    FStopping = false;
}

void TVantFloatAni::Finish()
{
    if (OnFinish)
        OnFinish(this);
}
