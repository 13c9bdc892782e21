/*
 * Rubber-band selection: a press stores an anchor, moves mark the components the band would take,
 * and the release turns the band into the real selection. The band lives in the layer's own
 * coordinates and is converted by GroupBand before it is tested against components.
 * FIsAcrossSelecting ties the three mouse handlers and Paint together; it is set only by an
 * accepted press, so moves and releases without one select nothing.
 */
#include "editor/VantTopLayer.h"

#include <QPainter>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "editor/VantPageWorker.h"
#include "foundation/settings/AppOption.h"

namespace {

constexpr TAlphaColor KAcrossSelectColor = 0xFF41C7D6;
// A band larger than this (group units) fixes the selection mode the first time.
constexpr double KConfirmBandSize = 6;

} // namespace

TVantTopLayer::TVantTopLayer(TVantPageWorker* APageWorker) : FPageWorker(APageWorker)
{
    SetCanFocus(true);
    SetClipChildren(true);
    SetAutoCapture(true);
    SetVisible(false);
}

bool TVantTopLayer::IsComInAcrossScope(const TVantComponent* ACom, const QRectF& ABand, bool AIsIntersect)
{
    if (ACom->Locked() || IsInvisualInteractiveCom(ACom))
        return false;
    if (AIsIntersect)
        return ACom->IntersectsWith(ABand);
    return ABand.contains(ACom->BoundsRect());
}

bool TVantTopLayer::IsIntersectMode(TShiftState AShift)
{
    // The inequality acts as exclusive or: with the setting on, Alt demands full containment; with
    // it off, Alt makes touching enough.
    return GetAppOption().GetIsSelectComIntersect() != AShift.Contains(ssAlt);
}

QRectF TVantTopLayer::GroupBand(const QPointF& APoint) const
{
    const QRectF band = QRectF(FSelAnchorPoint, APoint).normalized();
    TVantGroup* group = FPageWorker->ActiveGroup();
    // The corner is mapped through absolute coordinates, but the size is only divided by the zoom:
    // at zoom 2 a 100 x 60 band becomes 50 x 30 group units. A zero scale counts as 1 to avoid
    // dividing by zero.
    const QPointF topLeft = group->AbsoluteToLocal(LocalToAbsolute(band.topLeft()));
    const float zoom = FPageWorker->ScaleX() == 0 ? 1.0f : FPageWorker->ScaleX();
    return QRectF(topLeft, band.size() / zoom);
}

void TVantTopLayer::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    FMousePt = QPointF(AX, AY);
    // The shift state must match exactly, so a further modifier or a second button held down
    // starts no band.
    if ((AShift != TShiftState{ssLeft} && AShift != TShiftState{ssLeft, ssAlt}) || FPageWorker->IsPreview())
        return;
    FPageWorker->ActiveGroup()->SelNone();
    FSelAnchorPoint = FMousePt;
    FGetAcrossSelectRect = QRectF(FMousePt, FMousePt);
    FIsAcrossSelecting = true;
    Repaint();
}

void TVantTopLayer::UpdateBand(const QPointF& APoint, TShiftState AShift)
{
    const QRectF r = GroupBand(APoint);
    const bool intersect = IsIntersectMode(AShift);
    for (TVantComponent* com : FPageWorker->ActiveGroup()->Items()) {
        // Only a preview mark, worked out afresh for every item so that one the band has left
        // loses it again; the selection itself waits for MouseUp.
        com->SetIsInMultiSelectScope(IsComInAcrossScope(com, r, intersect));
        com->Repaint();
    }
    // Half a unit in on every side, for a crisp outline.
    FGetAcrossSelectRect = QRectF(FSelAnchorPoint, APoint).normalized().adjusted(0.5, 0.5, -0.5, -0.5);
    Repaint();
}

void TVantTopLayer::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    FMousePt = QPointF(AX, AY);
    if (FIsAcrossSelecting)
        UpdateBand(FMousePt, AShift);
}

void TVantTopLayer::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    if (FIsAcrossSelecting) {
        FIsAcrossSelecting = false;
        FMousePt = QPointF(AX, AY);
        const QRectF r = GroupBand(FMousePt);
        const bool intersect = IsIntersectMode(AShift);
        TVantGroup* group = FPageWorker->ActiveGroup();
        // A copy, so that removing components cannot disturb the list being walked.
        const QList<TVantComponent*> previous = group->SelItems();
        for (TVantComponent* com : previous)
            group->RemoveComToSelItems(com);
        for (TVantComponent* com : group->Items()) {
            com->SetIsInMultiSelectScope(false);
            com->SetIsSelected(false);
            if (IsComInAcrossScope(com, r, intersect))
                group->AddComToSelItems(com);
            com->Repaint();
        }
        group->SelCurrentItems();
        Repaint();
        // The first band of some size fixes the selection mode: the current one is kept.
        TAppOption& option = GetAppOption();
        // The size is in group units, so 20 layer units at zoom 4 give 5 and do not count. What is
        // stored is the plain setting, without the inversion by Alt.
        if ((r.width() > KConfirmBandSize || r.height() > KConfirmBandSize) &&
            !option.GetHasConfirmSelectComIntersrect()) {
            option.SetIsSelectComIntersect(option.GetIsSelectComIntersect());
            option.SetHasConfirmSelectComIntersrect(true);
        }
    }
    // Runs on every release, also when no band was started.
    FPageWorker->HideTopLayer();
}

void TVantTopLayer::Paint(QPainter& ACanvas)
{
    if (!FIsAcrossSelecting)
        return;
    const QColor color = QColor::fromRgba(KAcrossSelectColor);
    const qreal opacity = ACanvas.opacity();
    // Multiplied, not replaced, so an opacity already set on the canvas still applies; it is
    // restored before the outline is drawn.
    ACanvas.setOpacity(opacity * 0.1);
    ACanvas.fillRect(FGetAcrossSelectRect, color);
    ACanvas.setOpacity(opacity);
    ACanvas.setPen(QPen(color, 1));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(FGetAcrossSelectRect);
}
