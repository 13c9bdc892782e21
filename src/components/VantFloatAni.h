#pragma once
// The float animation that interaction commands run: it moves one published property of
// its target (by name, through the property resolver, like every write by name) from a
// start value to a stop value over a duration, with an easing, optionally looping and
// going back to the start in each round. Unlike Qt's stop(), Stop() jumps to the stop
// value and reports the animation finished; Ternimate() does the same and marks the
// finish as a termination, also when the animation is not running.

#include <QEasingCurve>
#include <QString>
#include <QVariantAnimation>
#include <functional>

#include "components/VantPropertyAccess.h"
#include "interactions/VantInteractiveTypes.h"

// The easing of an interaction's interpolation: accelerative is circular, back, elastic
// and bounce are themselves, none and linear are linear; AIsOut picks the curve's Out
// form, else its In form.
QEasingCurve TransInterpolation2Fmx(TAniInterpolationType AType, bool AIsOut = false);

class TVantFloatAni : public QVariantAnimation {
    Q_OBJECT
public:
    // The target owns the animation; its property named PropertyName is animated.
    explicit TVantFloatAni(QObject* ATarget);

    QObject* Target() const { return parent(); }
    QString PropertyName;
    double StartValue = 0;
    double StopValue = 0;
    // Start from the property's value at Start() instead of StartValue.
    bool StartFromCurrent = false;
    // One way, in milliseconds; with AutoReverse a round lasts twice as long.
    int Duration = 200;
    // Runs round after round until stopped.
    bool Loop = false;
    // Each round goes to the stop value and back to the start value.
    bool AutoReverse = false;
    TAniInterpolationType Interpolation = aiLinear;
    bool IsInterpolationOut = false;
    // Set by Ternimate: the finish handler tells a terminated animation from a completed one.
    bool IsFinishByTernimate = false;

    // Called when the animation ends: completed, stopped or terminated.
    std::function<void(TVantFloatAni* Sender)> OnFinish;
    // Called after each value written.
    std::function<void(TVantFloatAni* Sender)> OnProcess;

    bool Running() const { return state() != QAbstractAnimation::Stopped; }
    // The value last written.
    double Value() const { return FValue; }
    // Starts from the beginning (a running animation starts over).
    void Start();
    // When running: jumps to the stop value and reports the finish; nothing otherwise.
    void Stop();
    // Marks the finish as a termination, then stops a running animation, or reports the
    // finish at once when it is not running.
    void Ternimate();

protected:
    void updateCurrentTime(int ACurrentTime) override;

private:
    void ApplyProgress(qreal AProgress);
    // Duration, within what one round there and back can last.
    int LegMs() const;
    // Qt's stop, without its finish report.
    void QtStop();
    void Finish();

    TPublishedProp FProp;
    double FFrom = 0;
    double FValue = 0;
    bool FStopping = false;
};
