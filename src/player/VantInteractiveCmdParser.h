#pragma once
// The base of the command parsers: a parser turns one interaction command into what the
// player runs on the command's target, either a direct procedure that applies the end
// state at once, or float animations of named properties of the target, optionally
// framed by a procedure that runs when they begin and one that runs when they all end.
//
// A parse records the target's values that the command may change (leaving preview
// writes them back), reads the command's parameters, may already set properties of the
// target and computes the end values. The procedures it makes capture what they need at
// parse time; a later parse replaces them.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "components/VantComponent.h"
#include "components/VantFloatAni.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveEntries.h"

// A parameter value that is no number or Boolean where the command needs one.
VANT_DECLARE_EXCEPTION(EInteractiveParamError, TVantException)

// Command parameters as the parsers and the player read them. A missing parameter reads
// as 0 (false); a text reads as the number (or Boolean) it holds, with "." or "," as
// decimal separator; any other value raises EInteractiveParamError.
double CmdParamFloat(const TInteractiveCommand* ACommand, const QString& AName);
// The number rounded half to even.
int CmdParamInt(const TInteractiveCommand* ACommand, const QString& AName);
// A number is true when it is not 0; texts "True" and "False" in any case.
bool CmdParamBool(const TInteractiveCommand* ACommand, const QString& AName);

// The animation's property path of a command's property name: "X" is "Position.X", "Y"
// "Position.Y", "ScaleX" "Scale.X", "ScaleY" "Scale.Y", "Alpha" "Opacity" (compared
// without regard to case); any other name is used as it is.
QString AnimatedPropertyPath(const QString& APropName);

using TVantAniList = QList<TVantFloatAni*>;

class TVantInteractiveCmdParser {
public:
    TVantInteractiveCmdParser() = default;
    virtual ~TVantInteractiveCmdParser() = default;
    TVantInteractiveCmdParser(const TVantInteractiveCmdParser&) = delete;
    TVantInteractiveCmdParser& operator=(const TVantInteractiveCmdParser&) = delete;

    // The command parsed and its target (neither owned); set by the command worker.
    TInteractiveCommand* Command = nullptr;
    QPointer<TVantComponent> TargetCom;

    // Set by a parse that executes the command directly.
    std::function<void()> DirectProc;
    // Set by a parse that animates and has something to do when the animations begin
    // or when they have all ended.
    std::function<void()> AniBeginProc;
    std::function<void()> AniEndProc;

    // Parses the command (nothing without one), appending its animations to AAniItems,
    // which the caller owns from then on. Raises what the parse raises.
    void ParseCommand(TVantAniList& AAniItems);
    // Whether the command asks for animation ("AniInterpolation" not 0).
    bool IsNeedAniWork() const;

protected:
    // The command's own parse; called with Command and TargetCom set.
    virtual void doParseCommand(TVantAniList& AAniItems) = 0;

    // Records the current values of the named properties in the target's dictionary of
    // values changed by interactions; the first value recorded since preview started
    // wins. The first recording after preview started empties the dictionary.
    void RecordPropValues(TVantComponent* ATarget, const QStringList& APropNames);
    // One animation per name with the command's animation settings, from the i-th start
    // value (from the property's current value when "ValueFromCurrent" is set or no start
    // values are given) to the i-th stop value. Raises "Invalid Params!" when the numbers
    // of names and stop values differ.
    void BuildFloatAnimations(TVantAniList& AAniItems, const QStringList& APropNames, const QList<double>& AStartValues,
                              const QList<double>& AStopValues);

    // Resizing and scaling, which keep one point of the target in place: the position
    // (when AMovesPosition) and the two values named, each animated only where its start
    // and end differ, or set at once, the position first, then the values through
    // ASetValues.
    void AnimateOrSetAnchored(TVantAniList& AAniItems, bool AMovesPosition, const QPointF& AStartPos,
                              const QPointF& AEndPos, const QStringList& AValueNames, const QPointF& AFrom,
                              const QPointF& ATo, std::function<void(TVantComponent*, const QPointF&)> ASetValues);

    double ParamFloat(const QString& AName) const { return CmdParamFloat(Command, AName); }
    int ParamInt(const QString& AName) const { return CmdParamInt(Command, AName); }
    bool ParamBool(const QString& AName) const { return CmdParamBool(Command, AName); }
};
