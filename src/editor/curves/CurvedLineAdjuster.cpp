/*
 * Draws three drag handles over one line and turns pointer input into new positions for its
 * control, start and end points. The points are stored in the page content's coordinates. The
 * public getters and setters convert them to and from absolute ones, while painting and hit
 * testing subtract Position() to get local ones. A press picks the handle, each move rewrites the
 * points and calls the changing hook, and the release calls the changed hook. FDragType ties these
 * steps together, so whatever ends a drag must reset it and release the capture as well.
 */
#include "editor/curves/CurvedLineAdjuster.h"

#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <cmath>

#include "components/VantComponent.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"

namespace {

// The colours are ARGB. The faint guide has the same RGB as the full one with alpha 0x40, about a
// quarter opaque.
constexpr TAlphaColor KGuideColor = 0xFF41C7D6;
constexpr TAlphaColor KGuideFaintColor = 0x4041C7D6;
constexpr TAlphaColor KHotColor = 0xFFFF0000;
constexpr TAlphaColor KOutlineColor = 0xFF000000;
// Within this many units (unscaled) of the other end a dragged end lines up with it.
constexpr double KAlignDistance = 10;

} // namespace

TCurvedLineAdujster::TCurvedLineAdujster(TVantPageWorker* APageWorker) : FPageWorker(APageWorker)
{
    // Hidden until ShowSelf. As a child of the content its Position() is in the same coordinates
    // as the stored points, which is what lets the two be subtracted.
    SetVisible(false);
    APageWorker->Content()->AddControl(this);
}

float TCurvedLineAdujster::Zoom() const
{
    // Sizes are divided by this value, so a scale of zero or less is replaced by 1.
    const float zoom = FPageWorker->ScaleX();
    return zoom > 0 ? zoom : 1.0f;
}

float TCurvedLineAdujster::GetHandleSize() const
{
    // Dividing by the zoom keeps the handle the same size on screen: at zoom 2 it is 3.5 units,
    // which is again 7 pixels.
    return 7 / Zoom();
}

QRectF TCurvedLineAdujster::Zone(const QPointF& APoint, float AHalf)
{
    return QRectF(APoint.x() - AHalf, APoint.y() - AHalf, 2 * AHalf, 2 * AHalf);
}

QRectF TCurvedLineAdujster::GetControlPointRect() const
{
    return Zone(LocalControlPoint(), GetHandleSize());
}

QRectF TCurvedLineAdujster::GetStartPointRect() const
{
    return Zone(LocalStartPoint(), GetHandleSize());
}

QRectF TCurvedLineAdujster::GetEndPointRect() const
{
    return Zone(LocalEndPoint(), GetHandleSize());
}

bool TCurvedLineAdujster::IsCurved() const
{
    // Without a line the cast yields null and the answer is false, so MouseMove then moves the
    // points freely.
    auto* line = dynamic_cast<ICurvedLineCom*>(FArrow.data());
    return line && line->IsCurved();
}

// ---------------------------------------------------------------------------------------
// showing

void TCurvedLineAdujster::ShowSelf()
{
    if (FPageWorker->IsPreview())
        return;
    // Only the adjuster's own bounds change here. The points stay put on the page because they are
    // not stored relative to it.
    const QRectF area = FPageWorker->GetActualVisualWorkContentRect();
    SetBounds(float(area.x()), float(area.y()), float(area.width()), float(area.height()));
    SetVisible(true);
    if (TVantControl* parent = ParentControl())
        parent->MoveControl(this, parent->ControlsCount() - 1);
    Repaint();
}

void TCurvedLineAdujster::CloseSelf()
{
    // Closing in the middle of a drag drops it without calling FOnChanged. A release that arrives
    // later finds DgNone and does nothing more.
    if (FDragType != DgNone) {
        FDragType = DgNone;
        SetAutoCapture(false);
    }
    SetVisible(false);
}

void TCurvedLineAdujster::ShowPopupMenu(const QPointF& APos)
{
    // The page menu is the default. On the arrow's selection points the component menu replaces it
    // even when that one is null, and then nothing pops up.
    QMenu* menu = FPagePopupMenu;
    if (FArrow && FArrow->ContainSelectionPoints(FArrow->AbsoluteToLocal(LocalToAbsolute(APos))))
        menu = FComPopupMenu;
    if (!menu)
        return;
    QGraphicsView* view = FPageWorker->ScrollArea();
    // mapFromScene gives viewport coordinates, so the viewport, not the view, has to map them to
    // the screen.
    const QPoint screen = view->viewport()->mapToGlobal(view->mapFromScene(LocalToAbsolute(APos)));
    menu->popup(screen);
}

void TCurvedLineAdujster::OffsetSelf(const QPointF& APt2)
{
    // APt2 is absolute, so each point is converted out, shifted and converted back. Adding it to
    // the stored points would be wrong wherever the two systems differ in scale.
    SetControlPoint(ControlPoint() + APt2);
    SetStartPoint(StartPoint() + APt2);
    SetEndPoint(EndPoint() + APt2);
}

// ---------------------------------------------------------------------------------------
// ICurveAdjuster

QObject* TCurvedLineAdujster::AdjustedLine() const
{
    return FArrow.data();
}

void TCurvedLineAdujster::SetAdjustedLine(QObject* ALine)
{
    // An object that is not a TVantComponent leaves FArrow null. The points are not touched, so
    // the caller sets them separately.
    FArrow = qobject_cast<TVantComponent*>(ALine);
}

QPointF TCurvedLineAdujster::ControlPoint() const
{
    return FPageWorker->Content()->LocalToAbsolute(FControlPoint);
}

void TCurvedLineAdujster::SetControlPoint(const QPointF& APoint)
{
    // Setting a point repaints but calls no hook, so a hook can set points without triggering
    // itself.
    FControlPoint = FPageWorker->Content()->AbsoluteToLocal(APoint);
    Repaint();
}

QPointF TCurvedLineAdujster::StartPoint() const
{
    return FPageWorker->Content()->LocalToAbsolute(FStartPoint);
}

void TCurvedLineAdujster::SetStartPoint(const QPointF& APoint)
{
    FStartPoint = FPageWorker->Content()->AbsoluteToLocal(APoint);
    Repaint();
}

QPointF TCurvedLineAdujster::EndPoint() const
{
    return FPageWorker->Content()->LocalToAbsolute(FEndPoint);
}

void TCurvedLineAdujster::SetEndPoint(const QPointF& APoint)
{
    FEndPoint = FPageWorker->Content()->AbsoluteToLocal(APoint);
    Repaint();
}

void TCurvedLineAdujster::SetArrowRect(const QRectF& ARect)
{
    FArrowRect = ARect;
}

void TCurvedLineAdujster::SetControlPointVisible(bool AValue)
{
    // Hiding takes away the square and its catch zone. The guides to the control point are still
    // drawn.
    FIsControlPointVisible = AValue;
    Repaint();
}

void TCurvedLineAdujster::SetChangeHooks(std::function<void()> AChanging, std::function<void()> AChanged)
{
    FOnChanging = std::move(AChanging);
    FOnChanged = std::move(AChanged);
}

// ---------------------------------------------------------------------------------------
// the pointer

bool TCurvedLineAdujster::PointInObjectLocal(float AX, float AY) const
{
    // Only the handles: everything else is left to what lies beneath.
    if (FDragType != DgNone)
        return true;
    const QPointF p(AX, AY);
    return (FIsControlPointVisible && GetControlPointRect().contains(p)) || GetStartPointRect().contains(p) ||
        GetEndPointRect().contains(p);
}

void TCurvedLineAdujster::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    FMousePoint = QPointF(AX, AY);
    FDragType = DgNone;
    // Where zones overlap the first match wins: control point, then start, then end.
    if (FIsControlPointVisible && GetControlPointRect().contains(FMousePoint))
        FDragType = DgControlPoint;
    else if (GetStartPointRect().contains(FMousePoint))
        FDragType = DgStartPoint;
    else if (GetEndPointRect().contains(FMousePoint))
        FDragType = DgEndPoint;
    if (FDragType != DgNone) {
        // With the capture on, the moves and the release keep coming here when the pointer runs
        // outside the handle.
        SetAutoCapture(true);
        return;
    }
    // A press beside the handles (only while one is being given up): the line takes it.
    if (FArrow) {
        const QPointF onArrow = FArrow->AbsoluteToLocal(LocalToAbsolute(FMousePoint));
        FArrow->MouseDown(AButton, AShift, float(onArrow.x()), float(onArrow.y()));
    }
}

QPointF TCurvedLineAdujster::SnapAligned(const QPointF& APoint, const QPointF& AOther)
{
    // Each axis is tested by itself, and a distance of exactly 10 does not snap. With AOther at
    // (100, 200), the point (103, 240) becomes (100, 240).
    QPointF p = APoint;
    if (std::abs(p.x() - AOther.x()) < KAlignDistance)
        p.setX(AOther.x());
    if (std::abs(p.y() - AOther.y()) < KAlignDistance)
        p.setY(AOther.y());
    return p;
}

void TCurvedLineAdujster::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    const QPointF p(AX, AY);
    // A handle lights up within 9 screen pixels of its point on each axis, 2 more than the catch
    // zone used for a press.
    const float grow = 2 / Zoom();
    FIsControlPointHot = GetControlPointRect().adjusted(-grow, -grow, grow, grow).contains(p);
    FIsStartPointHot = GetStartPointRect().adjusted(-grow, -grow, grow, grow).contains(p);
    FIsEndPointHot = GetEndPointRect().adjusted(-grow, -grow, grow, grow).contains(p);
    if (FDragType != DgNone) {
        // Stored in the content's coordinates.
        const QPointF at = p + Position();
        // A line that is not curved lets each point move alone, without snapping.
        if (!IsCurved()) {
            if (FDragType == DgControlPoint)
                FControlPoint = at;
            else if (FDragType == DgStartPoint)
                FStartPoint = at;
            else
                FEndPoint = at;
        } else {
            // For a curved line only the ends can be dragged, and the control point is put midway
            // between them: ends at (0, 0) and (100, 40) give (50, 20). Dragging the control
            // handle therefore leaves it at the midpoint.
            if (FDragType == DgStartPoint)
                FStartPoint = SnapAligned(at, FEndPoint);
            else if (FDragType == DgEndPoint)
                FEndPoint = SnapAligned(at, FStartPoint);
            FControlPoint = (FStartPoint + FEndPoint) / 2;
        }
        // Called after the points are updated, so the hook reads the new positions.
        if (FOnChanging)
            FOnChanging();
        FPageWorker->ContentChanged(CcComProperyChanged, this);
    }
    Repaint();
}

void TCurvedLineAdujster::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    if (FDragType == DgNone)
        return;
    // The drag is over before FOnChanged runs, so the hook sees DgNone. It also runs after a press
    // and release without a move.
    FDragType = DgNone;
    SetAutoCapture(false);
    Repaint();
    if (FOnChanged)
        FOnChanged();
}

void TCurvedLineAdujster::DoMouseLeave()
{
    TVantControl::DoMouseLeave();
    // During a drag the highlight stays, although the pointer may be outside.
    if (FDragType != DgNone)
        return;
    FIsControlPointHot = FIsStartPointHot = FIsEndPointHot = false;
    Repaint();
}

// ---------------------------------------------------------------------------------------
// painting

void TCurvedLineAdujster::Paint(QPainter& ACanvas)
{
    const float zoom = Zoom();
    const float h = GetHandleSize();
    // Widths are divided by the zoom so that lines stay one pixel wide. The guides are opaque only
    // while the control point is being dragged.
    QPen pen(QColor::fromRgba(FDragType == DgControlPoint ? KGuideColor : KGuideFaintColor), 1 / zoom);
    ACanvas.setRenderHint(QPainter::Antialiasing);
    ACanvas.setPen(pen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawLine(LocalControlPoint(), LocalStartPoint());
    ACanvas.drawLine(LocalControlPoint(), LocalEndPoint());
    if (FIsControlPointVisible) {
        // The visible square is half as wide as its catch zone: at zoom 1 the zone is 14 units and
        // the square 7. The further inset makes it 6, and the one-unit pen, centred on the edge,
        // brings the painted width back to 7.
        QRectF square = GetControlPointRect().adjusted(h / 2, h / 2, -h / 2, -h / 2);
        if (zoom == 1)
            square.adjust(0.5, 0.5, -0.5, -0.5);
        const QColor colour = QColor::fromRgba(FIsControlPointHot ? KHotColor : KGuideColor);
        ACanvas.setPen(QPen(colour, 1 / zoom));
        ACanvas.setBrush(colour);
        ACanvas.drawRect(square);
    }
    // The ends are painted last and so cover the square where they overlap it.
    const struct {
        QRectF Zone;
        bool Hot;
    } ends[] = {{GetStartPointRect(), FIsStartPointHot}, {GetEndPointRect(), FIsEndPointHot}};
    for (const auto& end : ends) {
        ACanvas.setPen(QPen(QColor::fromRgba(KOutlineColor), 1 / zoom));
        ACanvas.setBrush(QColor::fromRgba(end.Hot ? KHotColor : KGuideColor));
        ACanvas.drawEllipse(end.Zone.adjusted(h / 2, h / 2, -h / 2, -h / 2));
    }
}
