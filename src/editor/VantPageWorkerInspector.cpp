// The page worker's inspector edits, keyboard nudging, text size and font style steps,
// and the in-place text editor.

#include <QGraphicsView>
#include <cmath>
#include <optional>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "components/VantTextComponent.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantSelectFrame.h"
#include "editor/inspector/VantTextInputer.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoManager.h"

namespace {

// The comparison is exact and case-sensitive, so callers pass the names just as the properties
// spell them.
bool IsOneOf(const QString& AName, std::initializer_list<const char*> ANames)
{
    for (const char* name : ANames)
        if (AName == QLatin1String(name))
            return true;
    return false;
}

bool IsPosSizeName(const QString& AName)
{
    return IsOneOf(AName, {"X", "Y", "Width", "Height"});
}

// The keys whose values are kept compressed in the undo step.
bool IsCompressedKey(const QString& AName)
{
    return IsOneOf(AName, {"LinkContent", "PointListContent", "Text", "RemarkText", "CoordinateContent"});
}

// The list is built on the first call and shared from then on, so callers get a reference that
// stays valid. Both the undo keys and the inspector refresh go through it, which keeps the two on
// the same four properties.
const QStringList& PosSizeNames()
{
    static const QStringList names = {VantProps::X, VantProps::Y, VantProps::Width, VantProps::Height};
    return names;
}

// A whole number given as a number or a text; nothing for an empty value or another one.
std::optional<double> WholeNumberOf(const QVariant& AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return std::nullopt;
    bool ok = false;
    QString text = AValue.toString().trimmed();
    // A comma counts as the decimal sign, not as a thousands separator: "12,0" reads as 12 and
    // passes, while "1,234" becomes 1.234 and is turned down as not whole.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = text.toDouble(&ok);
    // The finite test is needed beside the floor test: the text "inf" converts without an error,
    // and infinity equals its own floor.
    if (!ok || !std::isfinite(value) || std::floor(value) != value)
        return std::nullopt;
    return value;
}

// Any number given as a number or a text.
std::optional<double> NumberOf(const QVariant& AValue)
{
    bool ok = false;
    QString text = AValue.toString().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The rectangle of a control being checked, in content coordinates, and how to move it.
struct TCheckedBounds {
    double X = 0;
    double Y = 0;
    double W = 0;
    double H = 0;
};

// Keeps the new value of X, Y, Width or Height inside AArea; true when the value was
// changed (or cannot be checked). AMoveX / AMoveY receive the control's new position
// when a size puts it outside the area.
bool CheckPosValue(const QString& AName, QVariant& AValue, const TCheckedBounds& ABounds, const QRectF& AArea,
                   const std::function<void(double)>& AMoveX, const std::function<void(double)>& AMoveY)
{
    // A value that is no whole number is left as it came, with no limit applied. The true result
    // makes the single-component path refresh the inspector's four fields.
    const std::optional<double> given = WholeNumberOf(AValue);
    if (!given)
        return true;
    double p = *given;
    bool changed = false;
    if (AName == QLatin1String("X")) {
        // With an area from 0 to 1000 and a control 200 wide, X may run from 0 to 800: 900 becomes
        // 800 and -5 becomes 0. A control wider than the area fails the test for any X. At 1200
        // wide, a given 50 becomes -200, which lines up the right edges, and a given -50 becomes
        // 0.
        if (!(AArea.left() <= p && p <= AArea.right() - ABounds.W)) {
            p = p >= AArea.left() ? AArea.right() - ABounds.W : AArea.left();
            changed = true;
        }
    } else if (AName == QLatin1String("Y")) {
        if (!(AArea.top() <= p && p <= AArea.bottom() - ABounds.H)) {
            p = p >= AArea.top() ? AArea.bottom() - ABounds.H : AArea.top();
            changed = true;
        }
    } else if (AName == QLatin1String("Width")) {
        // The left edge stays put and the width gives way: with X at 300 and the area ending at
        // 1000, a width of 900 is cut to 700.
        if (p + ABounds.X > AArea.right()) {
            p = AArea.right() - ABounds.X;
            changed = true;
        }
        // This looks at the width already limited above. A control lying wholly outside is brought
        // back: to the left edge if it fits, otherwise so that its right edge meets the area's. A
        // width of 1200 in an area from 0 to 1000 gives an X of -200.
        if (!QRectF(ABounds.X, ABounds.Y, p, ABounds.H).intersects(AArea))
            AMoveX(AArea.width() < p ? AArea.right() - p : AArea.left());
    } else if (AName == QLatin1String("Height")) {
        if (p + ABounds.Y > AArea.bottom()) {
            p = AArea.bottom() - ABounds.Y;
            changed = true;
        }
        if (!QRectF(ABounds.X, ABounds.Y, ABounds.W, p).intersects(AArea))
            AMoveY(AArea.height() < p ? AArea.bottom() - p : AArea.top());
    }
    // The value is written back only when it was limited, and then as a double. An accepted value
    // keeps the type it arrived with, so a text stays a text.
    if (changed)
        AValue = p;
    return changed;
}

bool IsTextKind(TVantComponent* ACom)
{
    return qobject_cast<TVantTextComponent*>(ACom) != nullptr;
}

} // namespace

// =======================================================================================
// inspector edits

void TVantPageWorker::InspectorValueToProperty(const QList<TVantComponent*>& AComList, const TPropInfo& APropInfo,
                                               const QVariant& AValue, TVantComState* AState,
                                               std::unique_ptr<TUndoValue> AUndoValue, bool AIsUpdateComSelection)
{
    // Applies one inspector value to the listed components: it notes the old values, limits and
    // sets the new one, then records a single undo step by reading the components again. A null
    // AState means the plain property is edited. With a state, the place and size checks are
    // skipped and the value goes to the components as given.
    if (AComList.isEmpty() || !APropInfo.IsValid())
        return;
    const QString& name = APropInfo.Name;
    const QString& typeName = APropInfo.TypeName;
    const bool undoGiven = AUndoValue && !AUndoValue->FPropName.isEmpty();

    // 1. the values from before the edit
    QList<QList<TUndoKeyValue>> oldValues;
    // For these four types no old value is read from the component. Unless the caller hands the
    // values over in AUndoValue, oldValues stays empty and no undo command is added below.
    const bool liveEdited = IsOneOf(typeName, {"TAlphaColor", "TRange", "TRelationPropRange", "TColorValue"});
    if (!liveEdited || undoGiven) {
        for (int i = 0; i < AComList.size(); ++i) {
            TVantComponent* com = AComList.at(i);
            QList<TUndoKeyValue> keys;
            // The values handed over match AComList by index. A component past the end of that
            // list falls back to the value it has now.
            const QVariant before = undoGiven && i < AUndoValue->FValueList.size() ? AUndoValue->FValueList.at(i)
                                                                                   : com->GetComponentPropValue(name);
            keys.append(TUndoKeyValue(name, before));
            // These edits can alter more than the named property, so the rest of X, Y, Width and
            // Height is noted as well and undo can put the whole rectangle back. The named key is
            // left out of the loop because it is already the first entry.
            if (name == QLatin1String("IsAutoSize") || name == QLatin1String("SizeLocked") ||
                (IsPosSizeName(name) && AComList.size() > 1)) {
                for (const QString& key : PosSizeNames())
                    if (key != name)
                        keys.append(TUndoKeyValue(key, com->GetComponentPropValue(key)));
            }
            // LinkContent is kept together with Text, so undoing a text edit brings back the links
            // that belonged to the old text.
            if (name == QLatin1String("Text"))
                keys.append(TUndoKeyValue(VantProps::LinkContent, com->GetComponentPropValue(VantProps::LinkContent)));
            oldValues.append(keys);
        }
    }

    // 2.-4. apply
    IsValueFromInspector = true;
    try {
        QVariant value = AValue;
        const QRectF area = GetComsAvailablePositionArea();
        if (name == QLatin1String("LinkContent")) {
            // The link editors apply it themselves.
        } else if (AComList.size() > 1 && IsPosSizeName(name) && !AState) {
            // Several components are placed or sized through the selection frame, which stands for
            // their common rectangle. The number typed is the frame's, not that of each component.
            TVantSelectFrame* frame = FSelFrame;
            if (frame) {
                const TCheckedBounds bounds{frame->X(), frame->Y(), frame->Width(), frame->Height()};
                CheckPosValue(
                    name, value, bounds, area,
                    [frame](double AX) { frame->ChangeFrameAttr(QStringLiteral("X"), int(std::trunc(AX))); },
                    [frame](double AY) { frame->ChangeFrameAttr(QStringLiteral("Y"), int(std::trunc(AY))); });
                // The value has been through the limits above by now. NumberOf also takes
                // fractions, which are truncated: 12.5 reaches the frame as 12.
                if (const std::optional<double> number = NumberOf(value))
                    frame->ChangeFrameAttr(name, int(std::trunc(*number)));
            }
            // Every change of place or size gives the four their values and ranges anew
            // (a new X changes the room left for the width).
            DispatchPropertiesChange(PosSizeNames(), true);
        } else {
            bool changed = false;
            if (IsPosSizeName(name) && !AState) {
                TVantComponent* com = AComList.first();
                // Components keep their position relative to their group, while the area and the
                // typed numbers are in content coordinates. With a group offset of 100, a
                // component stored at X 20 is checked as being at 120.
                const QPointF offset = FActiveGroup ? FActiveGroup->PosOffset() : QPointF();
                const TCheckedBounds bounds{com->X() + offset.x(), com->Y() + offset.y(), com->Width(), com->Height()};
                // The check reports a new position in content coordinates, so both callbacks take
                // the group's offset off again before storing it.
                changed = CheckPosValue(
                    name, value, bounds, area,
                    [com, offset](double AX) { com->SetComponentPropValue(VantProps::X, AX - offset.x()); },
                    [com, offset](double AY) { com->SetComponentPropValue(VantProps::Y, AY - offset.y()); });
                // X and Y arrive in page coordinates; the component keeps its group's.
                if (const std::optional<double> number = WholeNumberOf(value); number) {
                    // With a group offset of 100, a typed X of 130 is stored as 30. This has to
                    // follow the check, which needs the content position. Width and Height do not
                    // depend on the offset and pass unchanged.
                    if (name == QLatin1String("X"))
                        value = *number - offset.x();
                    else if (name == QLatin1String("Y"))
                        value = *number - offset.y();
                }
            }
            for (TVantComponent* com : AComList)
                com->InspectorValueToProperty(name, value, AState);
            // The value may have been limited, and a new position changes the room left for the
            // size, so the four fields are sent out again together with their ranges.
            if (changed || (IsPosSizeName(name) && !AState))
                DispatchPropertiesChange(PosSizeNames(), true);
            if (AIsUpdateComSelection)
                UpdateSelection(false);
        }
    } catch (...) {
        // The flag is cleared on the way out of a failure too. Left set, it would make later
        // changes look as if they came from the inspector.
        IsValueFromInspector = false;
        throw;
    }
    IsValueFromInspector = false;

    // 5. one undo step
    if (!oldValues.isEmpty() && FUndoManager && FUndoManager->CurrentPage()) {
        // The new values are read back from the components rather than taken from AValue, so redo
        // restores what each component really took after limiting and conversion. All components
        // go into one command and are undone in one go.
        auto cmd = std::make_unique<TPropertyCmd>();
        for (int i = 0; i < AComList.size() && i < oldValues.size(); ++i) {
            TVantComponent* com = AComList.at(i);
            for (const TUndoKeyValue& key : oldValues.at(i))
                cmd->AddPropValue(com, key.PropName, key.Value, com->GetComponentPropValue(key.PropName),
                                  IsCompressedKey(key.PropName), false);
        }
        FUndoManager->AddCommand(std::move(cmd));
    }
    // 6.
    ContentChanged(CcComProperyChanged, this);
}

// =======================================================================================
// keyboard nudging

void TVantPageWorker::MoveCom(TPosDirection ADirection, bool AIsSnapGridStep)
{
    // Moves the whole selection by one step. The frame's rectangle is what gets limited, and the
    // resulting distance is applied to each component, so their arrangement stays the same even at
    // the edge.
    if (!FActiveGroup || !FSelFrame || FActiveGroup->SelItems().isEmpty())
        return;
    // A copy, so the loop below does not depend on the group's own list while components are being
    // moved.
    const QList<TVantComponent*> selection = FActiveGroup->SelItems();
    const float step = AIsSnapGridStep ? float(FSnapGridSize) : 1.0f;
    const QRectF area = GetComsAvailablePositionArea();
    const bool hori = ADirection == DtLeft || ADirection == DtRight;
    const double maxX = area.right() - FSelFrame->Width();
    const double maxY = area.bottom() - FSelFrame->Height();
    double delta = 0;
    if (hori) {
        double x = FSelFrame->X() + (ADirection == DtLeft ? -step : step);
        // Near an edge the step is shortened. In an area ending at 1000, a frame 100 wide at X 895
        // with a step of 10 aims for 905, is held at 900, and the distance is 5. The upper limit
        // is applied last, so for a frame wider than the area it wins over the left edge.
        x = std::min(std::max(x, area.left()), maxX);
        delta = x - FSelFrame->X();
    } else {
        double y = FSelFrame->Y() + (ADirection == DtUp ? -step : step);
        y = std::min(std::max(y, area.top()), maxY);
        delta = y - FSelFrame->Y();
    }

    auto cmd = std::make_unique<TPropertyCmd>();
    if (delta != 0) {
        if (hori)
            FSelFrame->SetX(float(FSelFrame->X() + delta));
        else
            FSelFrame->SetY(float(FSelFrame->Y() + delta));
        const QString key = hori ? VantProps::X : VantProps::Y;
        for (TVantComponent* com : selection) {
            // The old position has to be taken before the setter runs, since it is both the base
            // of the move and the undo value. The new one is read back afterwards, in case the
            // component adjusted it.
            const float before = hori ? com->X() : com->Y();
            if (hori)
                com->SetX(float(before + delta));
            else
                com->SetY(float(before + delta));
            cmd->AddPropValue(com, key, before, hori ? com->X() : com->Y(), false, false);
        }
        FActiveGroup->Repaint();
        AssistToolbarChangePos();
    }
    if (FUndoManager && FUndoManager->CurrentPage())
        FUndoManager->AddCommand(std::move(cmd));
    DispatchPropertiesChange({VantProps::X, VantProps::Y}, false);
    if (OnComPositionChanged)
        OnComPositionChanged(FSelFrame);
}

// Resizes by one unit: left and up shrink, right and down grow, and the position stays as it is.
// Each component is held to its own limits, unlike in MoveCom, where the frame decides for all.
void TVantPageWorker::SizeComByOnePixel(TPosDirection ADirection)
{
    if (!FActiveGroup || FActiveGroup->SelItems().isEmpty())
        return;
    const QList<TVantComponent*> selection = FActiveGroup->SelItems();
    const bool hori = ADirection == DtLeft || ADirection == DtRight;
    const TDirection mode = hori ? SmHori : SmVert;
    // A component qualifies if it can be sized in this direction and its size is neither automatic
    // nor locked. The others in the selection are passed over.
    const auto canSize = [mode](TVantComponent* ACom) {
        return ACom->SizeModes().Contains(mode) && !ACom->IsAutoSize() && !ACom->SizeLocked();
    };
    // Leaves before a command is built, so a key press that cannot size anything adds no undo
    // step.
    if (std::none_of(selection.cbegin(), selection.cend(), canSize))
        return;
    const QRectF area = GetComsAvailablePositionArea();
    const QPointF offset = FActiveGroup->PosOffset();
    auto cmd = std::make_unique<TPropertyCmd>();
    bool anyChanged = false;
    QList<QSizeF> before;
    // Taken for the whole selection before the first change and in the same order, because the
    // undo loop below pairs sizes and components by index.
    for (TVantComponent* com : selection)
        before.append(QSizeF(com->Width(), com->Height()));
    for (TVantComponent* com : selection) {
        if (!canSize(com))
            continue;
        const QSizeF minSize = com->MinSize();
        const double x = com->X() + offset.x();
        const double y = com->Y() + offset.y();
        bool changed = false;
        switch (ADirection) {
        case DtLeft:
            // The minimum itself is still allowed: at a minimum of 10, a width of 11 goes to 10
            // and then stays there.
            if (com->Width() - 1 >= minSize.width()) {
                com->SetWidth(com->Width() - 1);
                changed = true;
            }
            break;
        case DtRight:
            // The right edge is compared in content coordinates, hence x with the group's offset.
            // A component at 900 that is 100 wide in an area ending at 1000 does not grow, as 1001
            // is past the end.
            if (x + com->Width() + 1 <= area.right()) {
                com->SetWidth(com->Width() + 1);
                changed = true;
            }
            break;
        case DtUp:
            if (com->Height() - 1 >= minSize.height()) {
                com->SetHeight(com->Height() - 1);
                changed = true;
            }
            break;
        case DtDown:
            if (y + com->Height() + 1 <= area.bottom()) {
                com->SetHeight(com->Height() + 1);
                changed = true;
            }
            break;
        }
        if (changed) {
            anyChanged = true;
            DispatchPropertiesChange({hori ? VantProps::Width : VantProps::Height}, false);
        }
    }
    // Both sides are recorded for each selected component. One that was passed over goes in with
    // equal old and new values.
    for (int i = 0; i < selection.size(); ++i) {
        TVantComponent* com = selection.at(i);
        cmd->AddPropValue(com, VantProps::Width, before.at(i).width(), com->Width(), false, false);
        cmd->AddPropValue(com, VantProps::Height, before.at(i).height(), com->Height(), false, false);
    }
    if (FUndoManager && FUndoManager->CurrentPage())
        FUndoManager->AddCommand(std::move(cmd));
    // The selection frame and the link bars are placed from the components' sizes, so they are
    // laid out again once all of them have changed.
    if (anyChanged) {
        ResetSelFrameSize();
        ResetLinkDragButtonbars(false);
        if (OnComSized)
            OnComSized(selection);
    }
}

namespace {

// Shared by the increase and decrease commands, with AStep as 1 or -1. Selected text components
// that have a text size and are not locked take part; the rest are ignored.
void StepTextSize(TVantPageWorker* AWorker, int AStep)
{
    TVantGroup* group = AWorker->ActiveGroup();
    if (!group || group->SelItems().isEmpty())
        return;
    QList<TVantComponent*> qualifying;
    for (TVantComponent* com : group->SelItems()) {
        if (IsTextKind(com) && TVantPropertyResolver::Find(com, VantProps::TextSize).IsValid() && !com->Locked())
            qualifying.append(com);
    }
    if (qualifying.isEmpty())
        return;
    auto cmd = std::make_unique<TPropertyCmd>();
    bool changed = false;
    for (TVantComponent* com : qualifying) {
        const int before = com->GetComponentPropValue(VantProps::TextSize).toInt();
        const int after = before + AStep;
        // Each direction checks just its own limit: 72 does not grow and 8 does not shrink. A text
        // that is already outside can still come back, for example from 80 to 79 or from 5 to 6.
        if ((AStep > 0 && after <= 72) || (AStep < 0 && after >= 8)) {
            com->SetComponentPropValue(VantProps::TextSize, after);
            changed = true;
        }
        cmd->AddPropValue(com, VantProps::TextSize, before, com->GetComponentPropValue(VantProps::TextSize), false,
                          false);
    }
    if (AWorker->UndoManager() && AWorker->UndoManager()->CurrentPage())
        AWorker->UndoManager()->AddCommand(std::move(cmd));
    if (changed) {
        AWorker->UpdateSelection(true);
        if (AWorker->OnComSized)
            AWorker->OnComSized(group->SelItems());
    }
}

} // namespace

void TVantPageWorker::SetComPropSizeIncrease()
{
    StepTextSize(this, 1);
}

void TVantPageWorker::SetComPropSizeDecrease()
{
    StepTextSize(this, -1);
}

void TVantPageWorker::SetSelectedTextComponentFontStyle(TFontStyle AFontStyle)
{
    if (!FActiveGroup || FActiveGroup->SelItems().isEmpty())
        return;
    const QList<TVantComponent*> selection = FActiveGroup->SelItems();
    TVantComponent* first = selection.first();
    // One component that is not a text, or has another type than the first, leaves the whole
    // selection unchanged.
    for (TVantComponent* com : selection)
        if (com->TypeID() != first->TypeID() || !IsTextKind(com))
            return;
    if (!TVantPropertyResolver::Find(first, QStringLiteral("StylesEnum")).IsValid())
        return;
    // The first component decides for all. If it has the style, the style is taken from each one;
    // if not, each one gets it. A mixed selection is therefore uniform after one call. The cast
    // gives no null here, because the loop above has let only text components through.
    const bool had = qobject_cast<TVantTextComponent*>(first)->TextFontStyles().Contains(AFontStyle);
    for (TVantComponent* com : selection) {
        auto* text = qobject_cast<TVantTextComponent*>(com);
        TFontStyles styles = text->TextFontStyles();
        if (had)
            styles.Exclude(AFontStyle);
        else
            styles.Include(AFontStyle);
        text->SetTextFontStyles(styles);
        text->Repaint();
    }
}

// =======================================================================================
// the in-place text editor

TVantTextInputer* TVantPageWorker::TextInputer()
{
    // The editor is created on first use and belongs to the worker. Its callback looks up the
    // worker's handler when it fires, so a handler set after this point is still called.
    if (!FTextInputer) {
        FTextInputer = new TVantTextInputer(this);
        FTextInputer->OnTextInputerVisibleChange = [this](QObject* ASender, bool AVisible, int AResult) {
            if (OnTextInputerVisibleChange)
                OnTextInputerVisibleChange(ASender, AVisible, AResult);
        };
    }
    return FTextInputer;
}

bool TVantPageWorker::IsTextInputerVisible() const
{
    return FTextInputer && FTextInputer->IsOpen();
}

void TVantPageWorker::ShowTextInputer()
{
    if (!FActiveGroup || FIsPreview || FActiveGroup->SelItems().size() != 1)
        return;
    TVantComponent* com = FActiveGroup->SelItems().first();
    // The popup point is worked out in scene coordinates, which needs a component that is in a
    // scene.
    if (!com->scene())
        return;
    QPointF at;
    // A text component names its own input point. An invisible interactive one has none, so the
    // editor opens at the top left corner of the selection frame. Any other kind gets no editor.
    if (auto* text = qobject_cast<TVantTextComponent*>(com))
        at = text->mapToScene(text->TextInputPos());
    else if (IsInvisualInteractiveCom(com) && FSelFrame)
        at = FSelFrame->mapToScene(QPointF(0, 0));
    else
        return;
    TVantTextInputer* inputer = TextInputer();
    // The component to edit is set first, so the editor knows it when it opens.
    inputer->SetMaster(com);
    inputer->Popup(float(at.x()), float(at.y()));
}

void TVantPageWorker::HideTextInputer(int ACloseResult)
{
    if (FTextInputer)
        FTextInputer->Close(ACloseResult);
}

void TVantPageWorker::HideTextInputerWithPoint(float AX, float AY)
{
    if (!FTextInputer)
        return;
    // A point inside the open editor over the selected text component (or container)
    // leaves it open.
    if (FTextInputer->isVisible() && FActiveGroup && FActiveGroup->SelItems().size() == 1 &&
        (IsTextKind(FActiveGroup->SelItems().first()) || IsInvisualInteractiveCom(FActiveGroup->SelItems().first())) &&
        FTextInputer->parentWidget() && FScrollArea) {
        // AX and AY are scene coordinates, while geometry() is relative to the editor's parent.
        // The point therefore goes from the scene to the viewport and from there to the parent
        // widget.
        QWidget* form = FTextInputer->parentWidget();
        const QPoint at =
            FScrollArea->viewport()->mapTo(form, FScrollArea->mapFromScene(QPointF(double(AX), double(AY))));
        if (FTextInputer->geometry().contains(at))
            return;
    }
    HideTextInputer(1);
}
