/*
 * Runs the selection rectangle over the page: it fits itself round the selected components and
 * turns mouse input into moving, resizing, cloning or a changed selection. A press notes the
 * starting points and picks the gesture, moves snap the frame and reposition it, and the release
 * carries the result over to the components and records old and new bounds for undo. The selection
 * belongs to the page worker's active group and is read through it. Pointer positions are local to
 * the frame, while component positions leave out the group's offset, so conversions between the
 * two recur throughout.
 */
#include "editor/VantSelectFrame.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "components/VantGroup.h"
#include "components/VantTextComponent.h"
#include "editor/VantPageWorker.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"
#include "interactions/VantLinksData.h"

namespace {

// The grips in the order the frame detects them.
constexpr bool TSizeGrips::*KDetectOrder[] = {&TSizeGrips::L,  &TSizeGrips::T,  &TSizeGrips::R,  &TSizeGrips::B,
                                              &TSizeGrips::LT, &TSizeGrips::RT, &TSizeGrips::RB, &TSizeGrips::LB};
// These are the grips that a proportional resize switches off, since pulling one edge cannot keep
// the ratio.
constexpr bool TSizeGrips::*KEdgeGrips[] = {&TSizeGrips::L, &TSizeGrips::T, &TSizeGrips::R, &TSizeGrips::B};
// The grips in the order the frame paints them.
constexpr bool TSizeGrips::*KPaintOrder[] = {&TSizeGrips::L,  &TSizeGrips::R,  &TSizeGrips::T,  &TSizeGrips::B,
                                             &TSizeGrips::LT, &TSizeGrips::RT, &TSizeGrips::LB, &TSizeGrips::RB};

bool IsEdgeGrip(bool TSizeGrips::*AGrip)
{
    return AGrip == &TSizeGrips::L || AGrip == &TSizeGrips::T || AGrip == &TSizeGrips::R || AGrip == &TSizeGrips::B;
}

// Gives null for a component that is not a line, which the callers use as their test.
ICurvedLineCom* FrameLineOf(TVantComponent* ACom)
{
    return dynamic_cast<ICurvedLineCom*>(ACom);
}

// Either sign is enough. The test by class name also accepts classes derived from that one.
bool IsFrameMasterCom(const TVantComponent* ACom)
{
    return ACom->inherits("TVantMaster") || ACom->TypeID() == QLatin1String("Master");
}

// Selection returns a reference, so an empty list that outlives the call is needed for the case
// without a group.
const QList<TVantComponent*>& NoSelection()
{
    static const QList<TVantComponent*> none;
    return none;
}

} // namespace

TVantSelectFrame::TVantSelectFrame(TVantPageWorker* APageWorker, TVantControl* AParent)
    : TSizeMoveControl(AParent), FPageWorker(APageWorker)
{
    SetCanFocus(true);
    SetAutoCapture(true);
    SetRestrictSize(true);
    // The parent's bounds are not the limit for sizing; UpdateRestrictRect supplies a rectangle at
    // each press instead.
    SetRestrictSizeWithParentControl(false);
    OnDblClick = [this](TVantControl*) { FrameDblClick(); };
    SetVisible(false);
    SetBounds(0, 0, 0, 0);
}

// =======================================================================================
// what the frame reads through the page worker

TVantGroup* TVantSelectFrame::ActiveGroup() const
{
    return FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
}

const QList<TVantComponent*>& TVantSelectFrame::Selection() const
{
    TVantGroup* group = ActiveGroup();
    // This is the group's own list, not a copy. Code that changes the selection while walking
    // through it has to copy it first, as MouseDown does.
    return group ? group->SelItems() : NoSelection();
}

QPointF TVantSelectFrame::ActiveOffset() const
{
    TVantGroup* group = ActiveGroup();
    return group ? group->PosOffset() : QPointF();
}

float TVantSelectFrame::Zoom() const
{
    const float zoom = FPageWorker ? static_cast<float>(FPageWorker->GetScaleSize().width()) : 1.0f;
    // Sizes are divided by this value, so a scale of zero or below counts as 1.
    return zoom > 0 ? zoom : 1.0f;
}

// One component that cannot move holds back the whole selection. An empty selection gives true.
bool TVantSelectFrame::TestCanMove() const
{
    for (TVantComponent* com : Selection()) {
        if (!com->CanMove())
            return false;
    }
    return true;
}

// Press and release are compared in screen coordinates because the frame travels with the pointer,
// so its local coordinates hardly change during a drag. Without a view the scene point serves for
// the comparison.
QPointF TVantSelectFrame::ScreenPointOf(const QPointF& ALocalPoint) const
{
    const QPointF scenePoint = LocalToAbsolute(ALocalPoint);
    QGraphicsScene* sc = scene();
    if (!sc || sc->views().isEmpty())
        return scenePoint;
    QGraphicsView* view = sc->views().first();
    return QPointF(view->viewport()->mapToGlobal(view->mapFromScene(scenePoint)));
}

// =======================================================================================
// fitting

void TVantSelectFrame::Refresh()
{
    TVantGroup* group = ActiveGroup();
    const QList<TVantComponent*>& selection = Selection();
    if (!group || selection.isEmpty()) {
        HideFrame();
        return;
    }
    const QPointF offset = ActiveOffset();
    // The components' rectangle leaves out the group's offset, while the frame's bounds include
    // it.
    const QRectF r = group->GetAvailableComsRect(selection).translated(offset);
    HitMarginChanged();
    SetBounds(r.x(), r.y(), r.width(), r.height());
    ConfirmSizeModeAndMinSize();
    // The ratios are taken against the bounds just set, so this must come after SetBounds.
    // UpdateComSizeAndPos works from them when the frame gets a new size.
    for (TVantComponent* com : selection)
        RecordComLayoutRatios(com, this, X() - offset.x(), Y() - offset.y());
    SetHitTest(true);
    SetVisible(true);
    if (TVantControl* parent = ParentControl())
        parent->MoveControl(this, parent->ControlsCount() - 1);
    // Without the focus, key presses would not reach keyPressEvent.
    setFocus(Qt::OtherFocusReason);
    if (OnFocused)
        OnFocused(this);
}

void TVantSelectFrame::HideFrame()
{
    SetVisible(false);
    SetBounds(0, 0, 0, 0);
}

void TVantSelectFrame::ConfirmSizeModeAndMinSize()
{
    const QList<TVantComponent*>& selection = Selection();
    if (selection.isEmpty())
        return;
    // A single component brings its own smallest size, and its empty size modes mean that it is
    // fixed.
    if (selection.size() == 1) {
        FAllComsIsFixedSize = selection.first()->SizeModes().IsEmpty();
        SetMinSize(selection.first()->MinSize());
        return;
    }
    // One component that can be resized is enough for the selection not to count as fixed.
    // OfferedGrips uses the flag to decide whether a grip can be grabbed.
    FAllComsIsFixedSize = std::all_of(selection.cbegin(), selection.cend(),
                                      [](const TVantComponent* ACom) { return ACom->SizeModes().IsEmpty(); });
    SetMinSize(MinSizeOfComs(selection));
}

void TVantSelectFrame::UpdateRestrictRect()
{
    if (FPageWorker)
        SetRestrictSizeRect(FPageWorker->GetComsAvailablePositionArea());
}

// Both flags are set together because MouseMove clears FDraging for a single step after a
// passed-on press and then restores it from FOriginIsDraging.
void TVantSelectFrame::SetDragging(bool AValue)
{
    FOriginIsDraging = AValue;
    FDraging = AValue;
}

void TVantSelectFrame::SetIsPreview(bool AValue)
{
    FIsPreview = AValue;
    Repaint();
}

// Applies one value typed for the whole frame to its components. A width or height below 1 changes
// no bounds, and neither does an unknown name.
void TVantSelectFrame::ChangeFrameAttr(const QString& AAttrName, int AValue)
{
    TVantGroup* group = ActiveGroup();
    if (!group)
        return;
    const QList<TVantComponent*>& selection = group->SelItems();
    const QPointF offset = ActiveOffset();
    // Lays the components out anew in the frame's current bounds, so the frame must have its new
    // width or height before this runs.
    const auto relayout = [&] {
        for (TVantComponent* com : selection)
            UpdateComSizeAndPos(com, this, X() - offset.x(), Y() - offset.y());
    };
    if (AAttrName == QLatin1String("X")) {
        // The difference has to be taken before the frame moves. From X 100 to 130 each component
        // shifts by 30, which keeps the distances between them.
        const float d = AValue - X();
        for (TVantComponent* com : selection)
            com->SetX(com->X() + d);
        SetX(AValue);
    } else if (AAttrName == QLatin1String("Y")) {
        const float d = AValue - Y();
        for (TVantComponent* com : selection)
            com->SetY(com->Y() + d);
        SetY(AValue);
    } else if (AAttrName == QLatin1String("Width") && AValue >= 1) {
        SetWidth(AValue);
        relayout();
    } else if (AAttrName == QLatin1String("Height") && AValue > 0) {
        SetHeight(AValue);
        relayout();
    }
    group->Repaint();
}

// =======================================================================================
// grips

float TVantSelectFrame::GetGripSize2() const
{
    // Dividing by the zoom keeps the grips the same size on the screen: a grip size of 8 is 4
    // units at zoom 2, drawn as 8 pixels.
    return FGripSize / Zoom();
}

float TVantSelectFrame::HitMargin() const
{
    // Reaches 4 screen pixels beyond the grip size at any zoom.
    return GetGripSize2() + 4 / Zoom();
}

QRectF TVantSelectFrame::GetAbsoluteRect() const
{
    const qreal d = (GetGripSize2() + 4) / Zoom();
    return TSizeMoveControl::GetAbsoluteRect().adjusted(-d, -d, d, d);
}

QRectF TVantSelectFrame::GripSquare(bool TSizeGrips::*AGrip) const
{
    const qreal w = Width();
    const qreal h = Height();
    // Each grip is centred on the frame's border, so half of it lies outside the frame. The last
    // branch is the bottom right corner.
    QPointF centre;
    if (AGrip == &TSizeGrips::L)
        centre = QPointF(0, h / 2);
    else if (AGrip == &TSizeGrips::R)
        centre = QPointF(w, h / 2);
    else if (AGrip == &TSizeGrips::T)
        centre = QPointF(w / 2, 0);
    else if (AGrip == &TSizeGrips::B)
        centre = QPointF(w / 2, h);
    else if (AGrip == &TSizeGrips::LT)
        centre = QPointF(0, 0);
    else if (AGrip == &TSizeGrips::RT)
        centre = QPointF(w, 0);
    else if (AGrip == &TSizeGrips::LB)
        centre = QPointF(0, h);
    else
        centre = QPointF(w, h);
    return SizeMoveRules::GripRect(centre, GetGripSize2());
}

QRectF TVantSelectFrame::GripHitZone(bool TSizeGrips::*AGrip) const
{
    // Hover and press test the square after InflateGripRect has changed it; painting uses the
    // plain square.
    QRectF r = GripSquare(AGrip);
    InflateGripRect(r);
    return r;
}

TSizeGrips TVantSelectFrame::OfferedGrips(bool AForDetect) const
{
    const QList<TVantComponent*>& selection = Selection();
    TSizeGrips grips;
    // Grabbing is stricter than showing: it needs at least two components, no preview and one that
    // is not fixed. If all are fixed, the code below reads the modes of the first one, which are
    // empty, so no grip is grabbed.
    const bool all = AForDetect ? selection.size() >= 2 && !FIsPreview && !FAllComsIsFixedSize : selection.size() != 1;
    if (all) {
        grips.L = grips.T = grips.R = grips.B = grips.LT = grips.RT = grips.RB = grips.LB = true;
        return grips;
    }
    if (selection.isEmpty())
        return grips;
    const TComSizeModes modes = selection.first()->SizeModes();
    const bool hori = modes.Contains(SmHori);
    const bool vert = modes.Contains(SmVert);
    grips.L = grips.R = hori;
    grips.T = grips.B = vert;
    // A corner changes both dimensions, so a component that resizes in one direction only gets
    // just the two edge grips of that direction.
    grips.LT = grips.RT = grips.RB = grips.LB = hori && vert;
    return grips;
}

// Marks the grip that was pressed and tells MouseDown that a resize begins. FMouseDownPos must be
// in the frame's coordinates here. Edges are tried before corners, so where zones overlap on a
// small frame the edge wins, and one grip at most is marked.
bool TVantSelectFrame::DetectSizeGrip()
{
    const TSizeGrips offered = OfferedGrips(true);
    for (bool TSizeGrips::*grip : KDetectOrder) {
        if (offered.*grip && GripHitZone(grip).contains(FMouseDownPos)) {
            FCanSize.*grip = true;
            return true;
        }
    }
    return false;
}

void TVantSelectFrame::SetHot(bool TSizeGrips::*AGrip, bool AValue)
{
    // UpdateHotGrip calls this for many grips on each mouse move, so an unchanged grip must not
    // cause a repaint.
    if (FHot.*AGrip == AValue)
        return;
    FHot.*AGrip = AValue;
    Repaint();
}

void TVantSelectFrame::UpdateHotGrip(const QPointF& ALocalPoint)
{
    const TSizeGrips offered = OfferedGrips(false);
    for (bool TSizeGrips::*grip : KEdgeGrips) {
        if (offered.*grip)
            SetHot(grip, GripHitZone(grip).contains(ALocalPoint));
    }
    // In a running proportional resize the frame keeps its ratio and may not follow the pointer
    // exactly, so the pointer can leave the grip. The corner that was hot before then stays hot by
    // its remembered flag.
    const bool proportionalRunning = FIsProportionSizing && Sizing();
    struct TCorner {
        bool TSizeGrips::*Grip;
        bool* Old;
    };
    const TCorner corners[] = {{&TSizeGrips::LT, &FHot_LT_Old},
                               {&TSizeGrips::RT, &FHot_RT_Old},
                               {&TSizeGrips::LB, &FHot_LB_Old},
                               {&TSizeGrips::RB, &FHot_RB_old}};
    for (const TCorner& corner : corners) {
        if (!(offered.*corner.Grip))
            continue;
        if (!proportionalRunning) {
            SetHot(corner.Grip, GripHitZone(corner.Grip).contains(ALocalPoint));
            *corner.Old = FHot.*corner.Grip;
        } else if (*corner.Old) {
            SetHot(corner.Grip, true);
        }
    }
    // With Shift only the corners are hot.
    if (FIsProportionSizing) {
        for (bool TSizeGrips::*grip : KEdgeGrips)
            SetHot(grip, false);
    }
    // With a proportional resize asked for, a sizing cursor is shown only if the single selected
    // component permits it.
    UpdateCursor(FIsProportionSizing ? IsProportionalSizing() : true);
}

void TVantSelectFrame::UpdateCursor(bool AAllowed)
{
    const QList<TVantComponent*>& selection = Selection();
    bool hori = true, vert = true, allowed = true;
    if (selection.size() == 1) {
        const TComSizeModes modes = selection.first()->SizeModes();
        hori = modes.Contains(SmHori);
        vert = modes.Contains(SmVert);
        // Only a single component can refuse; with several selected the argument has no effect.
        allowed = AAllowed;
    }
    // Corners come first, so a corner that is hot together with an edge shows the diagonal cursor.
    // Opposite corners share one shape.
    if ((FHot.LT || FHot.RB) && hori && vert && allowed)
        setCursor(Qt::SizeFDiagCursor);
    else if ((FHot.RT || FHot.LB) && hori && vert && allowed)
        setCursor(Qt::SizeBDiagCursor);
    else if ((FHot.L || FHot.R) && hori && allowed)
        setCursor(Qt::SizeHorCursor);
    else if ((FHot.T || FHot.B) && vert && allowed)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

bool TVantSelectFrame::IsProportionalSizing() const
{
    const QList<TVantComponent*>& selection = Selection();
    return selection.size() == 1 && FIsProportionSizing && selection.first()->IsSizingProportionAllowed();
}

// Decides whether a press begins a gesture or changes the selection. The left or right button
// counts only with nothing else in the state, so Ctrl with the left button is left for the
// selection. Alt always counts, and Shift only over a hot corner, where it begins a proportional
// resize.
bool TVantSelectFrame::HitAvailable(TShiftState AShift) const
{
    const bool cornerHot = FHot.LT || FHot.RT || FHot.LB || FHot.RB;
    return AShift == TShiftState{ssLeft} || AShift == TShiftState{ssRight} || AShift.Contains(ssAlt) ||
        (AShift.Contains(ssShift) && cornerHot);
}

bool TVantSelectFrame::IsSizeHotContainPoint(const QPointF& AAbsolutePos) const
{
    const QPointF p = AbsoluteToLocal(AAbsolutePos);
    // Tests the zones of all eight grips, whether or not the selection offers them.
    for (bool TSizeGrips::*grip : KDetectOrder) {
        if (GripHitZone(grip).contains(p))
            return true;
    }
    return false;
}

bool TVantSelectFrame::PointInObjectLocal(float AX, float AY) const
{
    if (TSizeMoveControl::PointInObjectLocal(AX, AY))
        return true;
    const QPointF p(AX, AY);
    // Adds the halves of the grips that lie outside the frame's rectangle; otherwise the frame
    // would not receive the mouse there.
    for (bool TSizeGrips::*grip : KDetectOrder) {
        if (GripSquare(grip).contains(p))
            return true;
    }
    return false;
}

// =======================================================================================
// snapping

QPointF TVantSelectFrame::CombineSnaps(bool ASnapAlign, bool ASnapGrid, const QPointF& AWanted, const QPointF& AAligned,
                                       const QPointF& AGridded) const
{
    // Alignment alone, the grid alone or neither; with both the grid's point, with the axis
    // of the snap candidates taken from the alignment.
    QPointF result = AWanted;
    if (ASnapAlign && !ASnapGrid) {
        result = AAligned;
    } else if (ASnapGrid && !ASnapAlign) {
        result = AGridded;
    } else if (ASnapAlign && ASnapGrid) {
        result = AGridded;
        // With a gridded point of (110, 50), an aligned point of (103, 47) and horizontal
        // candidates the result is (103, 50). Without candidates the grid's point stands as it is.
        if (FPageWorker->HasSnapAligns()) {
            if (FPageWorker->IsSnapAlignHori())
                result.setX(AAligned.x());
            else
                result.setY(AAligned.y());
        }
    }
    // Snapping leaves whole coordinates. This also applies when both kinds of snapping are off.
    return QPointF(RoundHalfEven<double>(result.x()), RoundHalfEven<double>(result.y()));
}

QPointF TVantSelectFrame::SnapMovePosition(bool AFree, float ADx, float ADy, float AWidth, float AHeight)
{
    QList<TSnapAlignRec>& list = FPageWorker->SnapAlignList();
    // Records of the previous step would keep their lines on the page and would also block the
    // step onto the grid below.
    list.clear();
    const QPointF current = Position();
    const QPointF wanted = current + QPointF(ADx, ADy);
    // A free move returns with the list empty, so no line is shown, and the position is not
    // rounded.
    if (AFree)
        return wanted;
    const bool snapAlign = FPageWorker->IsSnapAlign();
    const int s = FPageWorker->SnapGridSize();
    const bool snapGrid = FPageWorker->IsSnapToGrid() && s > 0;
    QPointF a = current;
    QPointF g = current;
    if (snapAlign) {
        a = wanted;
        const QPointF offset = ActiveOffset();
        // The rectangle goes in without the group's offset. The records are used below directly as
        // frame coordinates, which works because the offset is handed to the calculation in the
        // scene.
        FPageWorker->CalcMovingSnapAligns(QRectF(wanted - offset, QSizeF(AWidth, AHeight)));
        for (const TSnapAlignRec& rec : std::as_const(list)) {
            // A record tells where the line stands, so the frame's corner is found by going back
            // from it. A line at 500 and a width of 120 give an x of 380 for the right edge and
            // 440 for the centre. If several records concern the same axis, the last one holds.
            switch (rec.Align) {
            case AlLeft:
                a.setX(rec.Value);
                break;
            case AlRight:
                a.setX(rec.Value - AWidth);
                break;
            case AlCenter:
                a.setX(rec.Value - RoundHalfEven<double>(AWidth / 2.0));
                break;
            case AlTop:
                a.setY(rec.Value);
                break;
            case AlBottom:
                a.setY(rec.Value - AHeight);
                break;
            case AlMiddle:
                a.setY(rec.Value - RoundHalfEven<double>(AHeight / 2.0));
                break;
            }
        }
    }
    if (snapGrid) {
        const auto offGrid = [s](qreal c) { return std::fmod(c / s, 1.0) != 0; };
        // A coordinate off the grid comes onto it once the drag passes the next line.
        const auto toGrid = [s](qreal c, qreal d) {
            // With a grid of 10 and a coordinate of 23 the lines are 20 and 30. A drag of 8 passes
            // 30 and lands there, one of -4 lands on 20, and one of 5 leaves 23.
            const qreal below = std::trunc(c / s) * s;
            const qreal above = (std::trunc(c / s) + 1) * s;
            if (d > above - c)
                return above;
            if (d < below - c)
                return below;
            return c;
        };
        // While there are no alignment candidates, an x off the grid is settled first and y waits
        // for a later move. From the grid, or with candidates, the frame goes in whole steps: a
        // drag of 27 on a grid of 10 moves it by 20.
        if (list.isEmpty() && offGrid(current.x()))
            g.setX(toGrid(current.x(), ADx));
        else if (list.isEmpty() && offGrid(current.y()))
            g.setY(toGrid(current.y(), ADy));
        else
            g = QPointF(current.x() + std::trunc(ADx / s) * s, current.y() + std::trunc(ADy / s) * s);
    }
    return CombineSnaps(snapAlign, snapGrid, wanted, a, g);
}

QPointF TVantSelectFrame::SnapSizePoint(bool AFree, float AX, float AY, float AWidth, float AHeight)
{
    QList<TSnapAlignRec>& list = FPageWorker->SnapAlignList();
    list.clear();
    const QPointF pointer(AX, AY);
    // The pointer is returned unchanged, which MouseMove recognises and passes on to SizeByGrip as
    // an unsnapped point.
    if (AFree)
        return pointer;
    const bool snapAlign = FPageWorker->IsSnapAlign();
    const int s = FPageWorker->SnapGridSize();
    const bool snapGrid = FPageWorker->IsSnapToGrid() && s > 0;
    // Grid and alignment values are in the parent's coordinates, so the pointer is taken there for
    // the comparison and the result is mapped back.
    const QPointF q = mapToParent(pointer);
    const QPointF offset = ActiveOffset();
    QPointF a = pointer;
    QPointF g = pointer;
    if (snapAlign) {
        // 1 stands for a side edge, 2 for the top or bottom edge, and 3 for a corner, where both
        // axes count.
        const int flags = (FCanSize.L || FCanSize.R) ? 1 : (FCanSize.T || FCanSize.B) ? 2 : 3;
        FPageWorker->CalcSizingSnapAligns(QRectF(Position() - offset, QSizeF(AWidth, AHeight)), flags, q - offset);
        if (!list.isEmpty()) {
            QPointF snapped = q;
            for (const TSnapAlignRec& rec : std::as_const(list)) {
                if (rec.Align == AlLeft)
                    snapped.setX(rec.Value);
                else if (rec.Align == AlTop)
                    snapped.setY(rec.Value);
            }
            a = mapFromParent(snapped);
        }
    }
    // A candidate for alignment takes precedence, and a point that is on the grid in both
    // directions needs no change.
    if (snapGrid && list.isEmpty() && (std::fmod(q.x() / s, 1.0) != 0 || std::fmod(q.y() / s, 1.0) != 0)) {
        // The edge goes outward to the next line for the right and bottom directions and to the
        // line below the value otherwise. On a grid of 10 an x of 43 becomes 50 when sizing to the
        // right and 40 when sizing to the left.
        const qreal x = IsRightSizingDirection() ? (std::trunc(q.x() / s) + 1) * s : std::trunc(q.x() / s) * s;
        const qreal y = IsBottomSizingDirection() ? (std::trunc(q.y() / s) + 1) * s : std::trunc(q.y() / s) * s;
        g = mapFromParent(QPointF(x, y));
    }
    return CombineSnaps(snapAlign, snapGrid, pointer, a, g);
}

// =======================================================================================
// press

void TVantSelectFrame::GrabForwardedPress()
{
    QGraphicsScene* sc = scene();
    // In Qt a hidden item cannot hold the mouse grab.
    if (!sc || !isVisible())
        return;
    // The component that passed the press on holds Qt's grab; the frame takes the rest
    // of the gesture.
    if (QGraphicsItem* grabber = sc->mouseGrabberItem(); grabber && grabber != this)
        grabber->ungrabMouse();
    if (sc->mouseGrabberItem() != this) {
        grabMouse();
        // The flag is set only if the grab was really obtained, so ReleaseForwardedPress gives
        // back just what was taken here. An ordinary press is released by Qt itself.
        FHoldsForwardedPress = sc->mouseGrabberItem() == this;
    }
}

void TVantSelectFrame::ReleaseForwardedPress()
{
    if (!FHoldsForwardedPress)
        return;
    FHoldsForwardedPress = false;
    // Another item may have taken the grab in the meantime, and Qt warns when an item that is not
    // the grabber gives it up.
    if (scene() && scene()->mouseGrabberItem() == this)
        ungrabMouse();
}

void TVantSelectFrame::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TSizeMoveControl::MouseDown(AButton, AShift, AX, AY);
    // The area may have changed since the last press, so the limit is renewed before a gesture can
    // begin.
    UpdateRestrictRect();
    FPageWorker->HideLinkTargetPagePanel();
    TVantGroup* group = ActiveGroup();
    if (!group || group->SelItems().isEmpty()) {
        // The mark belongs to this press alone. Left set, it would make the first move of a later
        // gesture count as passed on.
        FIsMouseDownDispatchedFromCom = false;
        return;
    }
    if (FIsMouseDownDispatchedFromCom)
        GrabForwardedPress();
    const QPointF local(AX, AY);
    FMousePos = local;
    FScreenMouseDownPos = ScreenPointOf(local);
    const QPointF absolute = LocalToAbsolute(local);

    // In preview a press starts no gesture; only a double click on a single selected component
    // sets off its interaction.
    if (FIsPreview) {
        const QList<TVantComponent*>& selection = group->SelItems();
        if (AShift == TShiftState{ssLeft, ssDouble} && selection.size() == 1) {
            TVantComponent* com = selection.first();
            TTriggerRecord trigger;
            com->FillTrigger(trigger, com->AbsoluteToLocal(absolute));
            com->TriggerInteraction(QStringLiteral("atDoubleClick"), trigger, false);
        }
        return;
    }

    FMouseDownPos = local;
    FOldMouseDownPos = local;
    // The release measures the frame's displacement from here.
    FOldPositionPoint = Position();
    Trace(QVariantList{QStringLiteral("FOldPositionPoint.........."), FOldPositionPoint.x(), FOldPositionPoint.y()});

    if (HitAvailable(AShift)) {
        TVantComponent* pressed = group->GetTopZOrderCom(absolute, false);
        const bool anyHot = FHot.Any();
        bool selectOnPress = false;
        // A press on an unselected, unlocked component inside the frame picks that component,
        // unless a hot grip shows that a resize is meant.
        if (pressed && !pressed->Locked() && !group->SelItems().contains(pressed) && !anyHot) {
            // The frame is about to be fitted to this component, so the press point is stated in
            // the coordinates the frame will then have.
            FMouseDownPos = pressed->AbsoluteToLocal(absolute);
            // The starting position has to be that of the picked component, not of the old frame,
            // or the release would add the distance between the two to the drag.
            if (group->ChildrenCoordinateMode() == cmAbsolute)
                FOldPositionPoint = pressed->Position();
            else if (TVantControl* parent = ParentControl())
                FOldPositionPoint = parent->mapFromItem(pressed, QPointF(0, 0));
            // The list alone: the selection is applied below.
            const QList<TVantComponent*> previous = group->SelItems();
            for (TVantComponent* com : previous)
                group->RemoveComToSelItems(com);
            group->AddComToSelItems(pressed);
            selectOnPress = true;
        }
        // A frame without height would divide by zero, so its ratio is 0.
        FRatio = Height() == 0 ? 0.0f : Width() / Height();
        // Asked after the list has been replaced, so that the answer concerns the component just
        // picked.
        FCanMove = TestCanMove();
        // A press that picked a component inside the frame is on that component, not on
        // a grip of the frame (the press point is in the component's coordinates now).
        if (!selectOnPress && DetectSizeGrip())
            return;
        // The right button selects without starting a drag.
        if (AShift == TShiftState{ssRight}) {
            SetDragging(false);
            group->SelOneItem(pressed);
        } else if (AShift.Contains(ssAlt)) {
            // The frame fits the picked component before it travels as its copy.
            if (selectOnPress)
                group->SelOneItem(pressed);
            // Nothing is copied yet; the copy is made at the release, from the distance the frame
            // has travelled.
            FCloning = true;
        } else if (selectOnPress) {
            SetDragging(pressed->CanMove());
            group->SelOneItem(pressed);
        } else {
            SetDragging(true);
        }
        return;
    }

    // Ends a press without Shift or Ctrl that began no gesture, such as the second press of a
    // double click. The rest changes the selection.
    if (!AShift.Contains(ssShift) && !AShift.Contains(ssCtrl))
        return;
    // MouseMove sets this flag while Ctrl is held over a link's mark, so the press follows the
    // link instead of changing the selection.
    if (FIsHoveredLinkFlag) {
        if (FPageWorker->OnSkipToTargetPage && !group->SelItems().isEmpty())
            FPageWorker->OnSkipToTargetPage(FPageWorker, group->SelItems().first()->ID(), FIsHoveredLinkTargetPageID);
        return;
    }
    // A locked component is not hit by the mouse.
    if (TVantComponent* pressed = group->GetTopZOrderCom(absolute, true)) {
        // Pressing a selected component takes it out, and pressing another adds it.
        if (group->SelItems().contains(pressed)) {
            group->RemoveComToSelItems(pressed);
            pressed->Repaint();
        } else {
            group->AddComToSelItems(pressed);
        }
    }
    group->SelCurrentItems();
}

// =======================================================================================
// move

void TVantSelectFrame::SetArrowsDrawText(bool AValue)
{
    // This runs on each step of a drag, so the parent is repainted only when the setting of a line
    // really changes.
    bool changed = false;
    for (TVantComponent* com : Selection()) {
        if (ICurvedLineCom* line = FrameLineOf(com); line && line->IsDrawTextAllowed() != AValue) {
            line->SetIsDrawTextAllowed(AValue);
            changed = true;
        }
    }
    if (changed && FPageWorker->ParentControl())
        FPageWorker->ParentControl()->Repaint();
}

void TVantSelectFrame::MouseMove(TShiftState AShift, float AX, float AY)
{
    if (!Enabled())
        return;
    TSizeMoveControl::MouseMove(AShift, AX, AY);
    // A copy, so that handlers called below may change the selection without disturbing this
    // method.
    const QList<TVantComponent*> selection = Selection();
    if (FPageWorker->IsShowLinkDragButtonByMouseMove() && selection.size() == 1) {
        // The request is cleared first, so it is served once and not again on the next move.
        FPageWorker->SetIsShowLinkDragButtonByMouseMove(false);
        FPageWorker->ResetLinkDragButtonbars(false);
        FPageWorker->ApplyLinkDragButtonbarsVisibility();
    }
    const QPointF local(AX, AY);
    FMousePos = local;
    // The first move after a press a component passed on never drags.
    if (FIsMouseDownDispatchedFromCom) {
        FDraging = false;
        FIsMouseDownDispatchedFromCom = false;
    } else {
        FDraging = FOriginIsDraging;
    }
    if (!FIsPreview && (FCloning || FDraging)) {
        // Alt is read on each move, so pressing or releasing it in the middle of a gesture
        // switches between copying and moving.
        FCloning = AShift.Contains(ssAlt);
        SetDragging(!FCloning);
    }

    if (FIsPreview) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (selection.size() == 1) {
            TVantComponent* com = selection.first();
            const QPointF p = com->AbsoluteToLocal(LocalToAbsolute(local));
            const TVantOwnedList<TVantLink>& links = com->Links().Items();
            for (int i = 0; i < links.Count(); ++i) {
                if (links[i]->Area.Coords.contains(p) && !links[i]->TargetPageID().isEmpty()) {
                    shape = Qt::PointingHandCursor;
                    break;
                }
            }
        }
        if (shape == Qt::PointingHandCursor)
            setCursor(shape);
        else
            unsetCursor();
        return;
    }

    const bool gesture = FDraging || FCloning || IsAnyGripActive();
    // With Ctrl held and no gesture running, the move only looks for a link's mark that leads to a
    // page. MouseDown uses the flag and the page ID found here; both are cleared first, so a mark
    // the pointer has left no longer counts.
    if (AShift.Contains(ssCtrl) && !gesture) {
        FIsHoveredLinkFlag = false;
        FIsHoveredLinkTargetPageID.clear();
        if (selection.size() == 1) {
            TVantComponent* com = selection.first();
            const QPointF p = com->AbsoluteToLocal(LocalToAbsolute(local));
            const TVantOwnedList<TVantLink>& links = com->Links().Items();
            for (int i = 0; i < links.Count(); ++i) {
                if (TVantComponent::GetLinkFlagRect(links[i]).contains(p) && !links[i]->TargetPageID().isEmpty()) {
                    FIsHoveredLinkFlag = true;
                    FIsHoveredLinkTargetPageID = links[i]->TargetPageID();
                    break;
                }
            }
        }
        if (FIsHoveredLinkFlag)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        return;
    }

    // The frame moves along with the pointer, so in its own coordinates this is what remains of
    // the way since the last step, not the length of the whole drag.
    const float dx = static_cast<float>(AX - FMouseDownPos.x());
    const float dy = static_cast<float>(AY - FMouseDownPos.y());
    if (FDraging && FPageWorker->AutoScrollByDrag(local, dx, dy))
        return;
    // ShowSnapAlignlines only shows, so the lines of the previous step have to go before the new
    // candidates are known.
    FPageWorker->HideSnapAlignlines();
    FIsProportionSizing =
        AShift.Contains(ssShift) || (selection.size() == 1 && selection.first()->IsProportionAlways());
    // Hot grips are not searched for while the left button is held alone, so a plain resize keeps
    // the grip it began with.
    if ((AShift.IsEmpty() || AShift.Contains(ssCtrl) || AShift.Contains(ssShift)) && !FDraging && !FCloning)
        UpdateHotGrip(local);
    // A selection in which any component cannot move is neither moved nor resized.
    if (!AShift.Contains(ssLeft) || !FCanMove)
        return;
    // Ctrl turns snapping off for as long as it is held.
    const bool free = AShift.Contains(ssCtrl);
    if (FDraging || FCloning) {
        if (FPageWorker->OnComMoving)
            FPageWorker->OnComMoving(selection);
        FPageWorker->HideAssistToolbar();
        FPageWorker->HideLinkDragButtonbars();
        SetArrowsDrawText(false);
        const QPointF p = SnapMovePosition(free, dx, dy, Width(), Height());
        if (FPageWorker->HasSnapAligns())
            FPageWorker->ShowSnapAlignlines(false);
        SetPosition(p);
        if (FPageWorker->IsAllowOverContentBounds())
            SetPosition(FPageWorker->VerifyComPos(X(), Y(), Width(), Height()));
        FPageWorker->HideTextInputer(1);
    } else if (IsAnyGripActive()) {
        FPageWorker->HideAssistToolbar();
        FPageWorker->HideLinkDragButtonbars();
        // A proportional resize takes the raw pointer, because snapping one axis would break the
        // ratio.
        const QPointF p = SnapSizePoint(free || IsProportionalSizing(), AX, AY, Width(), Height());
        // The second argument is true if snapping left the pointer where it was. Adding 1 to both
        // sides is needed because qFuzzyCompare is relative and fails close to zero.
        SizeByGrip(p, qFuzzyCompare(p.x() + 1, qreal(AX) + 1) && qFuzzyCompare(p.y() + 1, qreal(AY) + 1));
        if (FPageWorker->HasSnapAligns())
            FPageWorker->ShowSnapAlignlines(true);
        Repaint();
    }
}

// =======================================================================================
// release

void TVantSelectFrame::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    if (!Enabled())
        return;
    TSizeMoveControl::MouseUp(AButton, AShift, AX, AY);
    ReleaseForwardedPress();
    FIsMouseDownDispatchedFromCom = false;
    const QPointF local(AX, AY);
    FMousePos = local;
    FIsHoveredLinkFlag = false;
    FIsHoveredLinkTargetPageID.clear();
    FIsProportionSizing = false;
    TVantGroup* group = ActiveGroup();
    if (!group)
        return;
    // A copy, because the selection may change through the calls below while the undo record still
    // needs this one.
    const QList<TVantComponent*> selection = group->SelItems();

    struct TOldBounds {
        float X, Y, W, H;
    };
    // The bounds must be read before anything below writes to the components, as they become the
    // old values for undo.
    QList<TOldBounds> old;
    old.reserve(selection.size());
    for (TVantComponent* com : selection)
        old.append({com->X(), com->Y(), com->Width(), com->Height()});

    // The components take over the frame's displacement: from (100, 100) to (130, 90) each goes by
    // (30, -10). A copying drag does not come in here, since FDraging is off, and so the originals
    // stay where they are.
    if (FDraging || IsAnyGripActive()) {
        ClearGrips();
        const QPointF d = Position() - FOldPositionPoint;
        for (TVantComponent* com : selection)
            com->SetPosition(com->Position() + d);
    }
    SetArrowsDrawText(true);
    SetDragging(false);
    FPageWorker->StopAutoScroll();
    FPageWorker->HideSnapAlignlines();

    if (Sizing()) {
        FSizing = false;
        const QPointF offset = ActiveOffset();
        // Replaces the plain shift above by the final layout, in which each component gets its
        // share of the frame's new rectangle.
        for (TVantComponent* com : selection)
            UpdateComSizeAndPos(com, this, X() - offset.x(), Y() - offset.y());
        if (selection.size() == 1) {
            selection.first()->Repaint();
            FPageWorker->ResetLinkDragButtonbars(true);
        }
    }
    group->DoComMoved();
    group->DoComSized();
    if (selection.size() == 1)
        FPageWorker->ApplyLinkDragButtonbarsVisibility();

    // One record of the four values of every selected component; one without a change
    // is dropped by the page worker.
    static const char* const props[] = {"X", "Y", "Width", "Height"};
    TUndoRecord record;
    record.Kind = UrProperty;
    for (int i = 0; i < selection.size(); ++i) {
        TVantComponent* com = selection.at(i);
        const float before[] = {old.at(i).X, old.at(i).Y, old.at(i).W, old.at(i).H};
        const float after[] = {com->X(), com->Y(), com->Width(), com->Height()};
        // Each component adds four entries, so three selected components give twelve in a single
        // record, which belongs to one gesture.
        for (int k = 0; k < 4; ++k) {
            TUndoEntry entry = UndoEntryOf(com, false);
            entry.PropName = QString::fromLatin1(props[k]);
            entry.OldValue = before[k];
            entry.NewValue = after[k];
            record.Entries.append(entry);
        }
    }
    FPageWorker->AddUndoRecord(record);

    // A click without movement reports no change of properties. The points are compared on the
    // screen because the frame itself may have moved.
    if (!selection.isEmpty() && ScreenPointOf(local) != FScreenMouseDownPos)
        FPageWorker->DispatchPropertiesChange(
            {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"), QStringLiteral("Height")}, false);
    if (!FIsPreview && FCloning)
        FPageWorker->Clone(Position() - FOldPositionPoint);
    // Cleared only after the test above, which decides whether a copy is made.
    FCloning = false;

    // Read again, because the copying and the handlers called above may have changed the active
    // group or its selection.
    TVantGroup* active = ActiveGroup();
    if (active && active->IsEditing()) {
        active->Repaint();
        FPageWorker->RefreshEditGroupMaskLayer(false);
    }
    Repaint();
    if (!FIsPreview)
        FPageWorker->RefreshAssistToolbar();
    // A line is shaped with its own handles instead of the frame's grips, so they are shown once
    // it is the only one selected.
    if (active && active->SelItems().size() == 1 && FrameLineOf(active->SelItems().first()))
        FPageWorker->ShowArrowCurveAdjuster(active->SelItems().first());
    FPageWorker->HideTopLayer();

    const QList<TVantComponent*> now = active ? active->SelItems() : QList<TVantComponent*>();
    if (FPageWorker->OnComSized)
        FPageWorker->OnComSized(now);
    if (FPageWorker->OnComMoved)
        FPageWorker->OnComMoved(now);
    if (FIsPreview)
        HideFrame();
}

// =======================================================================================
// double click, keys, hover

void TVantSelectFrame::FrameDblClick()
{
    const QList<TVantComponent*>& selection = Selection();
    if (FIsPreview || selection.size() != 1)
        return;
    TVantComponent* com = selection.first();
    // A group that is not being edited is opened, or handles the double click itself if it is
    // read-only. One that is already being edited goes on to the last line of the method.
    if (auto* group = qobject_cast<TVantGroup*>(com); group && !group->IsEditing()) {
        if (group->EditMode() == emReadonly)
            group->DoDoubleClickBySel();
        else
            FPageWorker->EditGroup(group, true);
        return;
    }
    if (qobject_cast<TVantTextComponent*>(com)) {
        FPageWorker->ShowTextInputer();
        return;
    }
    com->DoDoubleClickBySel();
}

void TVantSelectFrame::KeyDown(int AKey, QChar AKeyChar, TShiftState AShift)
{
    Q_UNUSED(AKeyChar);
    // Shift asks for a proportional resize, so hot edges go cold at once and not only at the next
    // mouse move, where UpdateHotGrip does the same.
    if (AShift.Contains(ssShift) && (FHot.L || FHot.R || FHot.T || FHot.B)) {
        FHot.L = FHot.R = FHot.T = FHot.B = false;
        unsetCursor();
        Repaint();
    }
    if (FIsPreview)
        return;
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter)
        FPageWorker->DoExecuteReturn();
}

void TVantSelectFrame::keyPressEvent(QKeyEvent* AEvent)
{
    const QString text = AEvent->text();
    // Keys such as Shift bring no text, and front must not be called on an empty string, so they
    // pass a null character.
    KeyDown(AEvent->key(), text.isEmpty() ? QChar() : text.front(), ShiftStateOf(AEvent->modifiers(), Qt::NoButton));
    // Only Enter is the frame's own; every other key goes on to the main window (letter
    // keys create components over the page, Escape clears the selection).
    AEvent->setAccepted(AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter);
}

void TVantSelectFrame::DoMouseEnter()
{
    TSizeMoveControl::DoMouseEnter();
    FShowHovered = true;
    Repaint();
}

void TVantSelectFrame::DoMouseLeave()
{
    TSizeMoveControl::DoMouseLeave();
    unsetCursor();
    FShowHovered = false;
    FHot = TSizeGrips();
    // The remembered corners are cleared with the hot ones; otherwise a later proportional resize
    // could light up a corner the pointer has left.
    FHot_LT_Old = FHot_LB_Old = FHot_RT_Old = FHot_RB_old = false;
    Repaint();
}

// =======================================================================================
// painting

void TVantSelectFrame::Paint(QPainter& ACanvas)
{
    const QList<TVantComponent*>& selection = Selection();
    if (FIsPreview || selection.isEmpty())
        return;
    const float zoom = Zoom();
    const QColor frameColor = QColor::fromRgba(FrameColor);
    // At zoom 1 the inset of half a unit puts the one-unit stroke just inside the frame's bounds.
    const QRectF border = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
    TVantComponent* single = selection.size() == 1 ? selection.first() : nullptr;
    const bool singleLine = single && FrameLineOf(single);
    const bool moving = FDraging || FCloning;
    ACanvas.setRenderHint(QPainter::Antialiasing, true);

    // The selection travelling with the pointer.
    if (moving || Sizing()) {
        if (single && single->SelectionMode() == SmManual) {
            ACanvas.save();
            // Moves the outline from the group's coordinates into the frame's as they were at the
            // press. A component at x 40 with an offset of 100 and an old frame x of 140 comes to
            // 0, and from there it travels with the frame.
            const QPointF shift = ActiveOffset() - FOldPositionPoint;
            ACanvas.setTransform(single->LocalMatrix() * QTransform::fromTranslate(shift.x(), shift.y()), true);
            ACanvas.setOpacity(ACanvas.opacity() * 0.5);
            ACanvas.strokePath(single->GetSelectionPath(), QPen(frameColor, single->GetSelectionStrokeThickness()));
            ACanvas.restore();
        } else if (!(single && !single->CanMove())) {
            ACanvas.save();
            ACanvas.setOpacity(ACanvas.opacity() * 0.2);
            ACanvas.fillRect(border, frameColor);
            ACanvas.restore();
        }
    }

    // The border.
    if (!singleLine) {
        QPen pen(frameColor, 1 / zoom);
        if (single) {
            // The first matching state decides: a locked size goes before automatic size, and that
            // before a master, which alone gets a dashed line.
            if (single->SizeLocked()) {
                pen.setColor(QColor::fromRgba(HotColor));
            } else if (single->IsAutoSize()) {
                pen.setColor(QColor::fromRgba(AutoSizeColor));
            } else if (IsFrameMasterCom(single)) {
                pen.setColor(QColor::fromRgba(MasterColor));
                pen.setStyle(Qt::DashLine);
            }
        }
        ACanvas.save();
        ACanvas.setPen(pen);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(border);
        ACanvas.restore();
    }

    // The grips.
    if (!moving) {
        const TSizeGrips offered = OfferedGrips(false);
        // The first component speaks for the whole selection here; it exists, since an empty
        // selection has returned above.
        const bool noEdges = singleLine || selection.first()->IsProportionAlways();
        // A single component that cannot move shows its grips as bare outlines, with a transparent
        // fill even when hot.
        const bool fixedSingle = single && !single->CanMove();
        ACanvas.save();
        ACanvas.setPen(QPen(QColor::fromRgba(0xFF000000), 1 / zoom));
        for (bool TSizeGrips::*grip : KPaintOrder) {
            if (!(offered.*grip) || singleLine || (IsEdgeGrip(grip) && noEdges))
                continue;
            const TAlphaColor fill = fixedSingle ? 0x00000000 : (FHot.*grip ? HotColor : 0xFFFFFFFF);
            ACanvas.setBrush(QColor::fromRgba(fill));
            ACanvas.drawEllipse(GripSquare(grip));
        }
        ACanvas.restore();
    }

    // The size is shown during a resize and also while the pointer rests on the bottom right grip.
    if (FShowRectSizeLabel && (Sizing() || FHot.RB))
        PaintSizeLabel(ACanvas, zoom);
}

void TVantSelectFrame::PaintSizeLabel(QPainter& ACanvas, float AZoom)
{
    const QString text =
        QStringLiteral("%1 * %2").arg(RoundHalfEven<double>(Width())).arg(RoundHalfEven<double>(Height()));
    // Measured and drawn at the label's screen size: the painter is scaled back by the
    // zoom, so the text is the same size at any zoom.
    QFont font;
    font.setFamily(GetSysDefaultFontFamily());
    font.setPixelSize(static_cast<int>(LabelTextSize));
    const QFontMetricsF metrics(font);
    const qreal textW = metrics.horizontalAdvance(text) / AZoom;
    const qreal textH = metrics.height() / AZoom;
    // The label is left out if it does not fit with 4 screen pixels to spare. A text of 60 pixels
    // at zoom 2 takes 30 units, so the frame has to be wider than 32.
    if (!(textW < Width() - 4 / AZoom) || !(textH < Height() - 4 / AZoom))
        return;
    const QPointF centre = LocalRect().center();
    const qreal pad = 3.5 / AZoom;
    const QRectF box =
        GetClearDrawRect(QRectF(centre.x() - textW / 2 - pad, centre.y() - textH / 2, textW + 2 * pad, textH));
    ACanvas.save();
    ACanvas.setOpacity(ACanvas.opacity() * 0.4);
    ACanvas.fillRect(box, QColor::fromRgba(0xFF000000));
    ACanvas.restore();
    ACanvas.save();
    // The origin goes to the centre of the box before the scale is undone, so the text stays
    // centred at any zoom.
    ACanvas.translate(box.center());
    ACanvas.scale(1 / AZoom, 1 / AZoom);
    ACanvas.setFont(font);
    ACanvas.setPen(QColor::fromRgba(0xFFFFFFFF));
    // The same box in screen pixels round the new origin: 40 units wide at zoom 2 becomes -40 to
    // 40.
    const QRectF screenBox(-box.width() * AZoom / 2, -box.height() * AZoom / 2, box.width() * AZoom,
                           box.height() * AZoom);
    ACanvas.drawText(screenBox, Qt::AlignCenter, text);
    ACanvas.restore();
}
