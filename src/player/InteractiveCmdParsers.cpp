/*
 * Turns interaction commands into changes of their target component. A parser's doParseCommand
 * reads the parameters, works out start and end values and leaves the result as entries in the
 * animation list or as a DirectProc closure, chosen by IsNeedAniWork where a command can be
 * animated. Parsers that change properties name them to RecordPropValues before touching the
 * target, because some already set start values while parsing. The closures hold the target
 * through a QPointer and do nothing once it is gone.
 */
#include "player/InteractiveCmdParsers.h"

#include <cmath>

#include "components/InteractivePanels.h"
#include "foundation/core/GlobalTypes.h"
#include "foundation/core/XmlValues.h"
#include "interactions/InteractiveCommandMap.h"
#include "player/InteractiveManager.h"

namespace {

using TComRef = QPointer<TVantComponent>;

// The designed opacity as the component's element stores it; 1 without one.
float InitialOpacity(const TVantComponent* ACom)
{
    // Read from the stored element, not from the live component, whose opacity a fade may have
    // left at 0. A missing child yields a null node in pugixml, so the chain needs no checks in
    // between and ends in a null attribute.
    const pugi::xml_attribute attr = ACom->XmlElement().child("controlProperties").child("basic").attribute("opacity");
    double value = 1;
    if (!attr || !TryTextToFloat(XmlAttrText(attr), value))
        return 1;
    return static_cast<float>(value);
}

// Keeps both flags in step. The toggle and the fades look only at IsShow to tell whether the
// component is shown.
void SetShown(TVantComponent* ACom, bool AValue)
{
    ACom->SetIsShow(AValue);
    ACom->SetVisible(AValue);
}

// The end of "Change Visibility": Value 0 shows, 1 hides, 2 toggles (after a fade, by the
// opacity reached).
void ApplyVisibility(TVantComponent* ACom, int AValue, float AInitialOpacity, bool AIsAnimated)
{
    if (!ACom)
        return;
    switch (AValue) {
    case 0:
        SetShown(ACom, true);
        ACom->SetOpacity(AInitialOpacity);
        break;
    case 1:
        SetShown(ACom, false);
        break;
    case 2:
        if (AIsAnimated) {
            // IsShow can't decide here, because AniBeginProc has already set it for a fade-in. The
            // opacity reached can: with a designed opacity of 0.8, a hidden component ends at 0.8
            // and stays shown, while a shown one ends at 0 and is hidden.
            SetShown(ACom, ACom->Opacity() != 0);
        } else {
            SetShown(ACom, !ACom->IsShow());
            // Shown again after a fade-out, it shows at its own opacity, not at the 0 the
            // fade left.
            if (ACom->IsShow() && ACom->Opacity() == 0)
                ACom->SetOpacity(AInitialOpacity);
        }
        break;
    default:
        break;
    }
}

// The point of the component that stays in place, as fractions of its size, for a
// resize direction (the centre for any unknown value).
QPointF ResizeAnchor(int ADirection)
{
    // The fractions count from the left and top edges, so {1, 0} holds the right and top edges
    // still while the left and bottom edges move.
    switch (ADirection) {
    case rdTopLeft:
        return {0, 0};
    case rdTopRight:
        return {1, 0};
    case rdBottomLeft:
        return {0, 1};
    case rdBottomRight:
        return {1, 1};
    default:
        return {0.5, 0.5};
    }
}

// Hands the command's value to the panel and starts the panel's own "atFire"
// interaction with its first entry.
void FirePanel(TVantComponent* APanel, IVantPopupPanel* APopup, const TInteractiveCommand* ACommand,
               TVantComponent* ARootSource)
{
    // The value goes in before the start, so an interaction that begins at once already sees it.
    // First gives nullptr for a panel without entries, and that is passed on as it is.
    APopup->SetCurrentCmdParamValue(ACommand->GetValue(QStringLiteral("Value")));
    APanel->StartInteraction(EventFire, APanel->InteractiveEntries().Items.First(), ARootSource);
}

template <class TParser>
void RegisterParser(const char* AClassName)
{
    // The table receives a factory, not a parser: each call creates a new object, so no state is
    // carried from one command to the next.
    RegisterInteractiveCmdParserClass(QLatin1String(AClassName), [] { return new TParser; });
}

} // namespace

// ---------------------------------------------------------------------------------------

void TParser_CmdVisibility::doParseCommand(TVantAniList& AAniItems)
{
    TVantComponent* target = TargetCom;
    // Must come first, since the lines below may change the opacity and IsShow during parsing.
    RecordPropValues(target, {QStringLiteral("Visible"), QStringLiteral("IsShow"), QStringLiteral("Alpha100")});
    const int value = ParamInt(QStringLiteral("Value"));
    const bool force = ParamBool(QStringLiteral("ForceFromInitValue"));
    const float initial = InitialOpacity(target);
    const TComRef com(target);

    if (!IsNeedAniWork()) {
        DirectProc = [com, value, initial] { ApplyVisibility(com, value, initial, false); };
        return;
    }
    // The opacity the fade ends at; 0 stands for hiding and for toggling a shown component. With a
    // designed opacity of 0.6, toggling a hidden component sets it to 0 here and fades it to 0.6.
    float stop = 0;
    if (value == 2) {
        if (!target->IsShow()) {
            target->SetOpacity(0);
            stop = initial;
        }
    } else if (value == 0) {
        // Marking the component hidden makes the next test set its opacity to 0, so the fade-in
        // runs in full even when it was already shown. Without the force flag a shown component
        // goes from its present opacity to the designed one.
        if (force)
            target->SetIsShow(false);
        if (!target->IsShow())
            target->SetOpacity(0);
        stop = initial;
    } else if (value == 1 && force) {
        target->SetIsShow(true);
    }
    BuildFloatAnimations(AAniItems, {QStringLiteral("Alpha")}, {}, {stop});
    // The component becomes visible only when the animation begins, and by then its opacity is 0,
    // so it doesn't flash up at full strength. Toggling a shown component skips this, as IsShow is
    // still true.
    AniBeginProc = [com, value] {
        if (com && (value == 0 || value == 2) && !com->IsShow()) {
            com->SetVisible(true);
            com->SetIsShow(true);
        }
    };
    AniEndProc = [com, value, initial] { ApplyVisibility(com, value, initial, true); };
}

void TParser_CmdMove::doParseCommand(TVantAniList& AAniItems)
{
    TVantComponent* target = TargetCom;
    RecordPropValues(target, {QStringLiteral("X"), QStringLiteral("Y")});
    const QPointF current = target->Position();
    const QPointF start = ParamBool(QStringLiteral("ValueFromCurrent"))
        ? current
        : QPointF(ParamFloat(QStringLiteral("FromX")), ParamFloat(QStringLiteral("FromY")));
    QPointF end;
    switch (ParamInt(QStringLiteral("MoveMode"))) {
    case 0:
        // The offset counts from the chosen start, not from where the component is: a start of
        // (10, 10) moved by (5, 0) ends at (15, 10), wherever the component was.
        end = start + QPointF(ParamFloat(QStringLiteral("ByX")), ParamFloat(QStringLiteral("ByY")));
        break;
    case 1:
        end = QPointF(ParamFloat(QStringLiteral("ToX")), ParamFloat(QStringLiteral("ToY")));
        break;
    case 2: {
        const double w = target->Width();
        // Moves by one whole width from the current position, even when the start was given by
        // FromX and FromY. At x 100 with width 40, MovePlaceHori 0 ends at 60 and any other value
        // at 140.
        end = QPointF(current.x() + (ParamInt(QStringLiteral("MovePlaceHori")) == 0 ? -w : w), current.y());
        break;
    }
    default: {
        const double h = target->Height();
        // The same by one height: at y 200 with height 50, MovePlaceVert 2 ends at 150, any other
        // value at 250.
        end = QPointF(current.x(), current.y() + (ParamInt(QStringLiteral("MovePlaceVert")) == 2 ? -h : h));
        break;
    }
    }

    if (IsNeedAniWork()) {
        BuildFloatAnimations(AAniItems, {QStringLiteral("X"), QStringLiteral("Y")}, {start.x(), start.y()},
                             {end.x(), end.y()});
    } else {
        const TComRef com(target);
        // Only the end position is applied here; the start matters just as the base of a relative
        // move.
        DirectProc = [com, end] {
            if (com)
                com->SetPosition(end);
        };
    }
}

void TParser_CmdResizeState::doParseCommand(TVantAniList& AAniItems)
{
    TVantComponent* target = TargetCom;
    RecordPropValues(target,
                     {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"), QStringLiteral("Height")});
    const QSizeF current = target->Size();
    const QSizeF from = ParamBool(QStringLiteral("ValueFromCurrent"))
        ? current
        : QSizeF(ParamFloat(QStringLiteral("FromWidth")), ParamFloat(QStringLiteral("FromHeight")));
    const QSizeF by(ParamFloat(QStringLiteral("ToWidth")), ParamFloat(QStringLiteral("ToHeight")));
    QSizeF to;
    // In mode 1 ToWidth and ToHeight are the final size; otherwise they are the amount to shrink
    // or grow by.
    if (ParamInt(QStringLiteral("ValueMode")) == 1) {
        to = by;
    } else if (ParamInt(QStringLiteral("ResizeType")) == 1) {
        const QSizeF least = target->MinSize();
        // Shrinking stops at the minimum size, for width and height separately: 100 less 80 with a
        // minimum of 50 gives 50, not 20.
        to = QSizeF(std::max(from.width() - by.width(), least.width()),
                    std::max(from.height() - by.height(), least.height()));
    } else {
        to = from + by;
    }

    // The anchor keeps its place in the current bounds: a size s puts the left edge at
    // X + fx * (current width - s), and so on.
    const int direction = ParamInt(QStringLiteral("ResizeDirection"));
    // With the top-left corner fixed both fractions are 0, so every size gives the current
    // position and X and Y need no change.
    const bool movesPosition = direction != rdTopLeft;
    const QPointF anchor = ResizeAnchor(direction);
    const QPointF pos = target->Position();
    // For example, at X 100 and current width 200, a width of 150 gives X 150 with the right edge
    // held (it stays at 300) and X 125 with the centre held. The current size is the reference for
    // the start too, so a start size other than the current one also shifts the start position.
    auto placeFor = [&](const QSizeF& ASize) {
        return QPointF(pos.x() + anchor.x() * (current.width() - ASize.width()),
                       pos.y() + anchor.y() * (current.height() - ASize.height()));
    };
    const QPointF startPos = placeFor(from);
    const QPointF endPos = placeFor(to);

    // The setter takes a pair of numbers as a QPointF; here x is the width and y the height.
    AnimateOrSetAnchored(AAniItems, movesPosition, startPos, endPos,
                         {QStringLiteral("Width"), QStringLiteral("Height")}, {from.width(), from.height()},
                         {to.width(), to.height()}, [](TVantComponent* ACom, const QPointF& ASize) {
                             ACom->SetWidth(static_cast<float>(ASize.x()));
                             ACom->SetHeight(static_cast<float>(ASize.y()));
                         });
}

void TParser_CmdScaleState::doParseCommand(TVantAniList& AAniItems)
{
    TVantComponent* target = TargetCom;
    RecordPropValues(target,
                     {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("ScaleX"), QStringLiteral("ScaleY")});
    const QPointF current(target->ScaleX(), target->ScaleY());
    const QPointF from = ParamBool(QStringLiteral("ValueFromCurrent"))
        ? current
        : QPointF(ParamFloat(QStringLiteral("FromScaleX")), ParamFloat(QStringLiteral("FromScaleY")));
    const QPointF factor(ParamFloat(QStringLiteral("ToScaleX")), ParamFloat(QStringLiteral("ToScaleY")));
    // Mode 1 takes the factors as the final scale; otherwise they multiply the start scale, so 1.5
    // with a factor of 2 ends at 3.
    const QPointF to =
        ParamInt(QStringLiteral("ValueMode")) == 1 ? factor : QPointF(from.x() * factor.x(), from.y() * factor.y());

    // The point that stays in place, in the component's own unscaled coordinates.
    const double w = target->Width();
    const double h = target->Height();
    const int direction = ParamInt(QStringLiteral("ScaleDirection"));
    // The centre also serves for directions that the switch does not name.
    QPointF anchor(w / 2, h / 2);
    switch (direction) {
    case smTopLeft:
        anchor = {0, 0};
        break;
    case smTopRight:
        anchor = {w, 0};
        break;
    case smBottomLeft:
        anchor = {0, h};
        break;
    case smBottomRight:
        anchor = {w, h};
        break;
    case smCustom:
        anchor = {ParamFloat(QStringLiteral("ToX")), ParamFloat(QStringLiteral("ToY"))};
        break;
    default:
        break;
    }
    // Components scale about their top-left corner: at scale s the anchor lies at
    // X + s * anchor, so keeping it where it is now puts the corner here.
    const QPointF pos = target->Position();
    // For example, X 100, scale 1 and width 200 with the centre held give an anchor of 100. Scale
    // 2 puts the corner at 100 + (1 - 2) * 100 = 0, and the centre lies at 0 + 2 * 100 = 200,
    // where it was before.
    auto placeFor = [&](const QPointF& AScale) {
        return QPointF(pos.x() + (current.x() - AScale.x()) * anchor.x(),
                       pos.y() + (current.y() - AScale.y()) * anchor.y());
    };
    const QPointF startPos = placeFor(from);
    const QPointF endPos = placeFor(to);
    const bool movesPosition = direction != smTopLeft;

    AnimateOrSetAnchored(AAniItems, movesPosition, startPos, endPos,
                         {QStringLiteral("ScaleX"), QStringLiteral("ScaleY")}, from, to,
                         [](TVantComponent* ACom, const QPointF& AScale) {
                             ACom->SetScaleX(static_cast<float>(AScale.x()));
                             ACom->SetScaleY(static_cast<float>(AScale.y()));
                         });
}

void TParser_CmdRotateState::doParseCommand(TVantAniList& AAniItems)
{
    TVantComponent* target = TargetCom;
    RecordPropValues(
        target,
        {QStringLiteral("RotateAngle"), QStringLiteral("RotationCenter.X"), QStringLiteral("RotationCenter.Y")});
    double start = ParamFloat(QStringLiteral("FromAngle"));
    if (ParamBool(QStringLiteral("ValueFromCurrent"))) {
        // fmod keeps the sign, hence the correction below: 750 becomes 30, and -30 becomes 330. A
        // start taken from FromAngle is used as given.
        start = std::fmod(double(target->RotateAngle()), 360.0);
        if (start < 0)
            start += 360;
    }
    const int direction = ParamInt(QStringLiteral("RotateDirection"));
    const double angle = ParamFloat(QStringLiteral("ToAngle"));
    double end = 0;
    // Turning by an angle does not wrap the end, so the animation covers the full turn: from 330
    // by 90 in direction 0 it runs to 420, not back to 60.
    if (ParamInt(QStringLiteral("ValueMode")) == 0) {
        if (direction == 0)
            end = start + angle;
        else if (direction == 1)
            end = start - angle;
    } else {
        // Turning to an angle: the first angle in the turning direction that names the
        // same direction as "ToAngle".
        double toward = std::fmod(angle - start, 360.0);
        // From 350 to a ToAngle of 10, toward is -340: direction 0 ends at 350 + 20 = 370 and
        // direction 1 at 350 - 340 = 10. From 10 to 350, toward is 340 and direction 1 ends at 10
        // - 20 = -10. When both angles name the same direction, toward is 0 and nothing turns.
        if (direction == 0)
            end = start + (toward < 0 ? toward + 360 : toward);
        else if (direction == 1)
            end = start - (toward > 0 ? 360 - toward : -toward);
        else
            end = angle;
    }

    // The centre is a fraction of the component's size; the middle holds for modes without a case
    // below.
    QPointF center(0.5, 0.5);
    switch (ParamInt(QStringLiteral("CenterMode"))) {
    case 0:
        center = {0, 0};
        break;
    case 1:
        center = {1, 0};
        break;
    case 2:
        center = {0, 1};
        break;
    case 3:
        center = {1, 1};
        break;
    case 5:
        // RotateCenterX and RotateCenterY are lengths and are divided by the size: 50 on a width
        // of 200 gives 0.25. The test prevents a division by zero, and a component without an
        // extent keeps the middle.
        if (target->Width() > 0 && target->Height() > 0)
            center = {ParamFloat(QStringLiteral("RotateCenterX")) / target->Width(),
                      ParamFloat(QStringLiteral("RotateCenterY")) / target->Height()};
        break;
    default:
        break;
    }
    // Start angle and centre are set during parsing on both paths, so the values to restore must
    // have been recorded above. Only the angle is animated; the centre stays fixed throughout the
    // turn.
    target->SetRotateAngle(static_cast<float>(start));
    target->SetRotationCenter(center);

    if (IsNeedAniWork()) {
        BuildFloatAnimations(AAniItems, {QStringLiteral("RotateAngle")}, {start}, {end});
    } else {
        const TComRef com(target);
        DirectProc = [com, end] {
            if (com)
                com->SetRotateAngle(static_cast<float>(end));
        };
    }
}

void TParser_CmdStackState::doParseCommand(TVantAniList&)
{
    TVantComponent* target = TargetCom;
    // Both casts give another view of the same object, not an owner. The closure may use them only
    // after its test of com, as they are valid just as long as the component is. A target that is
    // both kinds counts as a stack panel.
    auto* stack = dynamic_cast<IVantStackPanel*>(target);
    auto* content = dynamic_cast<IVantContentPanel*>(target);
    if (stack)
        RecordPropValues(target, {QStringLiteral("ItemIndex")});
    else if (content)
        RecordPropValues(target, {QStringLiteral("SelectedIndex")});
    else
        RecordPropValues(target, {});
    const TComRef com(target);
    const TInteractiveCommand* command = Command;
    DirectProc = [com, stack, content, command] {
        if (!com || (!stack && !content))
            return;
        // The index is read when the closure runs, not during parsing, so the command must still
        // exist then.
        const int index = CmdParamInt(command, QStringLiteral("SelecedIndex"));
        // Choosing the item already selected ends here, so the panel's atFire interaction is not
        // started again.
        if ((stack ? stack->ItemIndex() : content->SelectedIndex()) == index)
            return;
        TInteractiveEntry* entry = com->InteractiveEntries().Items.First();
        // A stack panel is handed the index as a command parameter, while a content panel has its
        // index set directly. Both happen before the start below.
        if (stack)
            stack->SetCurrentCmdParamValue(index);
        else
            content->SetSelectedIndex(index);
        com->StartInteraction(EventFire, entry, nullptr);
    };
}

void TParser_CmdPopupState::doParseCommand(TVantAniList&)
{
    TVantComponent* target = TargetCom;
    auto* popup = dynamic_cast<IVantPopupPanel*>(target);
    // Tested before anything is recorded or stored, so a wrong target fails during parsing and
    // leaves no DirectProc behind.
    if (!popup)
        throw TVantException(QStringLiteral("This command''s target component must be a TVantPopupPanelBase type."));
    // No property is named, since the command sets none itself; it only starts the panel's own
    // interaction.
    RecordPropValues(target, {});
    const TComRef com(target);
    const TInteractiveCommand* command = Command;
    DirectProc = [com, popup, command] {
        if (com)
            FirePanel(com, popup, command, nullptr);
    };
}

void TParser_CmdHover::doParseCommand(TVantAniList&)
{
    TVantComponent* target = TargetCom;
    auto* hover = dynamic_cast<IVantHoverPanel*>(target);
    if (!hover)
        throw TVantException(QStringLiteral("This command''s target component must be a TVantHoverPanel type."));
    RecordPropValues(target, {});
    const TComRef com(target);
    const TInteractiveCommand* command = Command;
    DirectProc = [com, hover, command] {
        // Unlike the popup command, this passes the command's source on as the root source; the
        // cast gives nullptr when the source is not a component.
        if (com)
            FirePanel(com, hover, command, qobject_cast<TVantComponent*>(command->SourceCom));
    };
}

void TParser_CmdTerminate::doParseCommand(TVantAniList&)
{
    const TComRef com(TargetCom);
    const TInteractiveCommand* command = Command;
    // Parsing stops nothing: the termination happens when the closure runs. No values are
    // recorded, as this command sets no property of the target.
    DirectProc = [com, command] {
        if (com)
            GetInteractiveManager()->TerminateWorkerByTargetCom(command->SourceCom, com);
    };
}

// ---------------------------------------------------------------------------------------

void RegisterInteractiveCmdParsers()
{
    // The table receives the name as text, so renaming a class does not change its entry. A new
    // parser needs a line here to be entered with the others.
    RegisterParser<TParser_CmdVisibility>("TParser_CmdVisibility");
    RegisterParser<TParser_CmdMove>("TParser_CmdMove");
    RegisterParser<TParser_CmdResizeState>("TParser_CmdResizeState");
    RegisterParser<TParser_CmdScaleState>("TParser_CmdScaleState");
    RegisterParser<TParser_CmdRotateState>("TParser_CmdRotateState");
    RegisterParser<TParser_CmdTerminate>("TParser_CmdTerminate");
    RegisterParser<TParser_CmdPopupState>("TParser_CmdPopupState");
    RegisterParser<TParser_CmdHover>("TParser_CmdHover");
    RegisterParser<TParser_CmdStackState>("TParser_CmdStackState");
}
