/*
 * Reads the parameters of an interaction command as numbers or Booleans and turns the command into
 * either float animations or a procedure that applies the end state at once. CmdParamFloat does
 * the conversion that CmdParamInt rounds and CmdParamBool falls back on, so all three can raise
 * its error. ParseCommand resets the procedures and hands over to doParseCommand, for which the
 * protected methods are the tools. AnimateOrSetAnchored asks IsNeedAniWork for the route:
 * animations go into the caller's list through BuildFloatAnimations, otherwise DirectProc is set.
 */
#include "player/VantInteractiveCmdParser.h"

#include "foundation/core/GlobalTypes.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// ACommand is dereferenced here, so the caller must have ruled out null, as CmdParamFloat does.
[[noreturn]] void RaiseParamError(const TInteractiveCommand* ACommand, const QString& AName, const QVariant& AValue)
{
    // The three-string arg fills all places in one pass, so a "%3" inside a parameter name stays
    // plain text.
    throw EInteractiveParamError(QStringLiteral("The parameter \"%1\" of the command \"%2\" is not a number: %3")
                                     .arg(AName, ACommand->CmdName, AValue.toString()));
}

} // namespace

double CmdParamFloat(const TInteractiveCommand* ACommand, const QString& AName)
{
    if (!ACommand)
        return 0;
    const QVariant value = ACommand->GetValue(AName);
    if (!value.isValid())
        return 0;
    double result = 0;
    bool ok = true;
    // Text and the default case both leave their outcome in ok and result, so one check below
    // serves both. The default fails through ok for types that QVariant cannot convert to a
    // double.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString:
        ok = TryTextToFloat(value.toString(), result);
        break;
    default:
        result = value.toDouble(&ok);
        break;
    }
    // "nan" and "inf" read as numbers but are none.
    if (!ok || !std::isfinite(result))
        RaiseParamError(ACommand, AName, value);
    return result;
}

int CmdParamInt(const TInteractiveCommand* ACommand, const QString& AName)
{
    // A stored value beyond what an int holds counts as the nearest one it holds.
    const double value = std::clamp(CmdParamFloat(ACommand, AName), double(std::numeric_limits<int>::min()),
                                    double(std::numeric_limits<int>::max()));
    // The clamp has to come before the rounding, because converting a double outside the range of
    // int is undefined: 3e9 arrives here as 2147483647. Ties go to the even neighbour, so 2.5
    // gives 2 and 3.5 gives 4.
    return RoundHalfEven(value);
}

bool CmdParamBool(const TInteractiveCommand* ACommand, const QString& AName)
{
    if (!ACommand)
        return false;
    const QVariant value = ACommand->GetValue(AName);
    if (value.typeId() == QMetaType::QString) {
        bool result = false;
        if (TryXmlTextToBool(value.toString(), result))
            return result;
    }
    // Reached by missing values, by values that are not text and by text that is no XML Boolean,
    // so "abc" raises here. Nothing is rounded: 0.5 is true, although CmdParamInt makes it 0.
    return CmdParamFloat(ACommand, AName) != 0;
}

QString AnimatedPropertyPath(const QString& APropName)
{
    static const std::pair<QString, QString> paths[] = {
        {QStringLiteral("X"), QStringLiteral("Position.X")},   {QStringLiteral("Y"), QStringLiteral("Position.Y")},
        {QStringLiteral("ScaleX"), QStringLiteral("Scale.X")}, {QStringLiteral("ScaleY"), QStringLiteral("Scale.Y")},
        {QStringLiteral("Alpha"), QStringLiteral("Opacity")},
    };
    // Whole names are compared, so a name that is already a path, such as "Position.X", matches
    // nothing and passes through unchanged.
    for (const auto& [name, path] : paths)
        if (SameTextAscii(APropName, name))
            return path;
    return APropName;
}

// ---------------------------------------------------------------------------------------
// TVantInteractiveCmdParser

void TVantInteractiveCmdParser::ParseCommand(TVantAniList& AAniItems)
{
    if (!Command)
        return;
    // Cleared before the target is checked, so a command whose target is gone does not leave the
    // procedures of an earlier parse in place.
    DirectProc = nullptr;
    AniBeginProc = nullptr;
    AniEndProc = nullptr;
    if (TargetCom)
        doParseCommand(AAniItems);
}

bool TVantInteractiveCmdParser::IsNeedAniWork() const
{
    if (!Command)
        return false;
    try {
        return CmdParamInt(Command, QStringLiteral("AniInterpolation")) != 0;
    } catch (const EInteractiveParamError&) {
        // An unreadable setting counts as no animation, which sends the command down the direct
        // route. BuildFloatAnimations reads the same parameter without this guard and raises.
        return false;
    }
}

void TVantInteractiveCmdParser::RecordPropValues(TVantComponent* ATarget, const QStringList& APropNames)
{
    if (!ATarget)
        return;
    QList<TPropNameValue>& saved = ATarget->InteractivePropDictionary();
    // The flag is reset together with the clearing; if it stayed set, each further recording would
    // empty the list again and lose the values just saved.
    if (ATarget->InteractionHasExecuted()) {
        ATarget->SetInteractionHasExecuted(false);
        saved.clear();
    }
    for (const QString& name : APropNames) {
        // If one command recorded 100 and then set the property to 200, a second command finds the
        // name here and 100 stays the value to restore. Names are compared with regard to case.
        const bool known =
            std::any_of(saved.cbegin(), saved.cend(), [&](const TPropNameValue& P) { return P.PropName == name; });
        if (known)
            continue;
        const QVariant value = ATarget->GetComponentPropValue(name);
        // A property the target does not have has nothing to restore.
        if (value.isValid())
            saved.append(TPropNameValue(name, value));
    }
}

void TVantInteractiveCmdParser::BuildFloatAnimations(TVantAniList& AAniItems, const QStringList& APropNames,
                                                     const QList<double>& AStartValues,
                                                     const QList<double>& AStopValues)
{
    // Tested before the null check, so a mismatch raises even without a command or target. The
    // loop below relies on it when it indexes AStopValues.
    if (APropNames.size() != AStopValues.size())
        throw TVantException(QStringLiteral("Invalid Params!"));
    if (!Command || !TargetCom)
        return;
    // Every parameter is read before anything is made, so a bad one leaves nothing behind.
    const bool fromCurrent = AStartValues.isEmpty() || ParamBool(QStringLiteral("ValueFromCurrent"));
    const int duration = ParamInt(QStringLiteral("AniDuration"));
    const int interpolation = ParamInt(QStringLiteral("AniInterpolation"));
    const bool isOut = ParamBool(QStringLiteral("AniInterpolationTypeOut"));
    const bool autoReverse = ParamBool(QStringLiteral("AniAutoReverse"));
    const bool loop = ParamBool(QStringLiteral("AniLoop"));
    // The range is checked before the cast, so a number outside aiNone to aiBounce still animates,
    // but linearly.
    const TAniInterpolationType type =
        interpolation >= aiNone && interpolation <= aiBounce ? TAniInterpolationType(interpolation) : aiLinear;

    for (int i = 0; i < APropNames.size(); ++i) {
        auto* ani = new TVantFloatAni(TargetCom);
        ani->PropertyName = AnimatedPropertyPath(APropNames[i]);
        // There may be fewer start values than names: with three names and one start value, the
        // second and third get 0. For an empty list the 0 is only a filler, since StartFromCurrent
        // is then true.
        ani->StartValue = i < AStartValues.size() ? AStartValues[i] : 0;
        ani->StopValue = AStopValues[i];
        ani->StartFromCurrent = fromCurrent;
        ani->Duration = duration;
        ani->Interpolation = type;
        ani->IsInterpolationOut = isOut;
        ani->AutoReverse = autoReverse;
        ani->Loop = loop;
        AAniItems.append(ani);
    }
}

void TVantInteractiveCmdParser::AnimateOrSetAnchored(TVantAniList& AAniItems, bool AMovesPosition,
                                                     const QPointF& AStartPos, const QPointF& AEndPos,
                                                     const QStringList& AValueNames, const QPointF& AFrom,
                                                     const QPointF& ATo,
                                                     std::function<void(TVantComponent*, const QPointF&)> ASetValues)
{
    if (IsNeedAniWork()) {
        QStringList names;
        QList<double> starts;
        QList<double> stops;
        // Extends the three lists together, which keeps them the equal length BuildFloatAnimations
        // needs. Going from (100, 50) to (200, 50) adds only the first named value, 100 to 200;
        // when nothing differs, no animation is made.
        auto add = [&](const QString& AName, double AStart, double AStop) {
            if (AStart == AStop)
                return;
            names << AName;
            starts << AStart;
            stops << AStop;
        };
        if (AMovesPosition) {
            add(QStringLiteral("X"), AStartPos.x(), AEndPos.x());
            add(QStringLiteral("Y"), AStartPos.y(), AEndPos.y());
        }
        add(AValueNames.value(0), AFrom.x(), ATo.x());
        add(AValueNames.value(1), AFrom.y(), ATo.y());
        BuildFloatAnimations(AAniItems, names, starts, stops);
        return;
    }
    // The procedure runs later, when the target may have been destroyed; a QPointer then reads as
    // null. The local copy also keeps the procedure independent of the parser, whose TargetCom can
    // change.
    const QPointer<TVantComponent> com(TargetCom);
    // Everything is captured by value because the arguments are references that may be gone when
    // this runs. ASetValues must hold a callable, as set is called without a test.
    DirectProc = [com, AMovesPosition, AEndPos, ATo, set = std::move(ASetValues)] {
        if (!com)
            return;
        if (AMovesPosition)
            com->SetPosition(AEndPos);
        set(com, ATo);
    };
}
