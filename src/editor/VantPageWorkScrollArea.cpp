/*
 * Shows a page worker inside a graphics view and scrolls it by moving the worker, not the view.
 * Bar drags, wheel turns, ScrollBy, ScrollTo and ReAlign set values on two axis models; an axis
 * clamps the value, mirrors it on its bar and raises OnChange, which leads to BarChanged and from
 * there to the worker's position. ReAlign derives each axis' maximum and viewport size from the
 * worker's extent and zoom, so it has to run after either changes. A resize only refits the scene
 * and the bars' geometry. While the worker pans, mouse events bypass the scene and go straight to
 * its content.
 */
#include "editor/VantPageWorkScrollArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "components/VantGroup.h"
#include "controls/RootUIManger.h"
#include "editor/VantPageWorker.h"
#include "editor/assist/ScrollViewController.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/rulers/GuideLines.h"
#include "foundation/core/Rounding.h"

namespace {

// The bars count in hundredths of a page unit.
constexpr double KBarStepsPerUnit = 100.0;
// The wheel's turn of one notch, in eighths of a degree.
constexpr int KWheelNotch = 120;

int BarSteps(double AUnits)
{
    // The upper limit keeps the result within int: 1.0e9 steps stand for ten million page units.
    // 2.5 units become 250 steps.
    return RoundHalfEven(std::clamp(AUnits * KBarStepsPerUnit, 0.0, 1.0e9));
}

} // namespace

// =======================================================================================
// the area's control

TVantScrollAreaControl::TVantScrollAreaControl(TVantPageWorkScrollArea* AArea) : FArea(AArea)
{
    SetClipChildren(true);
    SetHitTest(true);
}

void TVantScrollAreaControl::Paint(QPainter& ACanvas)
{
    const QRectF area = FArea->ComAvailableArea();
    if (area.isEmpty() || FArea->IsPreview())
        return;
    // Grown by 2 at the top and the bottom, then in by half the stroke.
    const QRectF outline = area.adjusted(0, -2, 0, 2).adjusted(0.5, 0.5, -0.5, -0.5);
    ACanvas.save();
    ACanvas.setPen(QPen(QColor::fromRgba(0x80FFFFFF), 1));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(outline);
    ACanvas.restore();
}

void TVantScrollAreaControl::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    if (TVantPageWorker* worker = FArea->Worker()) {
        // Going through absolute coordinates takes the worker's scroll offset and zoom into
        // account. The press lies beside the page, so the result may be negative or beyond the
        // worker's size.
        const QPointF p = worker->AbsoluteToLocal(LocalToAbsolute(QPointF(AX, AY)));
        worker->MouseDown(AButton, AShift, float(p.x()), float(p.y()));
    }
}

void TVantScrollAreaControl::DblClick()
{
    TVantControl::DblClick();
    if (TVantPageWorker* worker = FArea->Worker()) {
        // The active group's own double click (ends its editing outside preview).
        TVantGroup* group = worker->ActiveGroup();
        if (group && group->OnDblClick)
            group->OnDblClick(group);
    }
}

// =======================================================================================
// one axis

TVantScrollAxis::TVantScrollAxis(Qt::Orientation AOrientation, QWidget* AParent)
    : FBar(new QScrollBar(AOrientation, AParent))
{
    FBar->hide();
    FBar->setSingleStep(BarSteps(10));
    QObject::connect(FBar, &QScrollBar::valueChanged, FBar,
                     [this](int ASteps) { SetValue(ASteps / KBarStepsPerUnit); });
}

// The one place that writes FValue. A value that is not finite becomes 0, and an unchanged value
// returns early without touching the bar or raising OnChange. With a maximum of 1000 and a
// viewport of 400, a request for 700 is kept as 600.
void TVantScrollAxis::Keep(double AValue)
{
    const double top = std::max(0.0, FMax - FViewportSize);
    const double kept = std::isfinite(AValue) ? std::clamp(AValue, 0.0, top) : 0.0;
    if (kept == FValue)
        return;
    // Stored before the callback runs, because BarChanged reads Value() to place the worker.
    FValue = kept;
    ShowOnBar();
    if (OnChange)
        OnChange();
}

void TVantScrollAxis::SetValue(double AValue)
{
    Keep(AValue);
}

void TVantScrollAxis::SetMax(double AValue)
{
    FMax = std::isfinite(AValue) ? std::max(0.0, AValue) : 0.0;
    // The bar is refreshed here as well as in Keep, since Keep returns early when the value still
    // fits and the bar would then show the old range.
    ShowOnBar();
    Keep(FValue);
}

void TVantScrollAxis::SetViewportSize(double AValue)
{
    FViewportSize = std::isfinite(AValue) ? std::max(0.0, AValue) : 0.0;
    ShowOnBar();
    Keep(FValue);
}

// Only records the state; the bar widget itself appears or disappears at the next LayoutBars.
void TVantScrollAxis::SetVisible(bool AValue)
{
    FVisible = AValue;
}

void TVantScrollAxis::ShowOnBar()
{
    // Without the blocker, a range or value written here would come back through valueChanged into
    // SetValue, rounded to hundredths, and overwrite the exact value.
    const QSignalBlocker blocker(FBar);
    // The range goes in before the value, because the bar would clamp the new value to its old
    // range.
    FBar->setRange(0, BarSteps(std::max(0.0, FMax - FViewportSize)));
    FBar->setPageStep(std::max(1, BarSteps(FViewportSize)));
    FBar->setValue(BarSteps(FValue));
}

// =======================================================================================
// the area

TVantPageWorkScrollArea::TVantPageWorkScrollArea(QWidget* AParent) : QGraphicsView(AParent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Top left alignment and no anchors keep scene and viewport coordinates equal; centring or
    // anchoring would shift the scene when the sizes differ.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // The work area around the page.
    setBackgroundBrush(QColor::fromRgba(0xFFF0F0F0));
    setScene(&FScene);
    FAreaControl = new TVantScrollAreaControl(this);
    FScene.addItem(FAreaControl);
    // Above every worker that is inserted later.
    FGuideLineLayer = new TGuidLineContainer;
    FGuideLineLayer->SetIsOverlay(true);
    FAreaControl->AddControl(FGuideLineLayer);
    // Stacking follows creation: the vertical bar with its corner, then the horizontal bar.
    FVert = std::make_unique<TVantScrollAxis>(Qt::Vertical, this);
    FCorner = new QWidget(this);
    FCorner->setAutoFillBackground(true);
    FCorner->hide();
    FHori = std::make_unique<TVantScrollAxis>(Qt::Horizontal, this);
    FHori->OnChange = [this] { BarChanged(true); };
    FVert->OnChange = [this] { BarChanged(false); };
    FitSceneToView();
}

TVantPageWorkScrollArea::~TVantPageWorkScrollArea()
{
    // From here on a value change no longer reaches BarChanged while the worker and the controls
    // are taken down.
    FHori->OnChange = nullptr;
    FVert->OnChange = nullptr;
    // The worker is the area control's child; it goes (and saves its page) first, while
    // the area still exists.
    delete FWorker.data();
    // Removing the item hands its ownership back from the scene, so that it is deleted once, here,
    // and not again when FScene goes.
    FScene.removeItem(FAreaControl);
    delete FAreaControl;
}

void TVantPageWorkScrollArea::SetWorker(TVantPageWorker* AValue)
{
    // FWorker is a QPointer and turns null by itself when the worker is destroyed. Clearing it
    // leaves the bars as they stand.
    FWorker = AValue;
    if (FWorker)
        ReAlign(0, 0);
}

float TVantPageWorkScrollArea::AreaWidth() const
{
    return FAreaControl->Width();
}

float TVantPageWorkScrollArea::AreaHeight() const
{
    return FAreaControl->Height();
}

float TVantPageWorkScrollArea::WorkerScale() const
{
    return FWorker ? FWorker->ScaleX() : 1.0f;
}

QSizeF TVantPageWorkScrollArea::ScrollExtent() const
{
    // The worker's own size is always taken as it is now; the components' reach as it
    // was last taken.
    return FWorker ? FWorker->Size().expandedTo(FComsExtent) : QSizeF();
}

bool TVantPageWorkScrollArea::FollowWorkerContent()
{
    // Without a worker the extent is the invalid default size, which equals the initial
    // FComsExtent, so nothing counts as changed.
    const QSizeF extent = FWorker ? FWorker->ScrollExtent() : QSizeF();
    if (extent == FComsExtent)
        return false;
    FComsExtent = extent;
    return true;
}

bool TVantPageWorkScrollArea::HasHoriScroll() const
{
    // Measured against the whole area, not the part left by the other bar, so that one bar never
    // makes the other one necessary.
    return FWorker && ScrollExtent().width() * WorkerScale() > AreaWidth();
}

bool TVantPageWorkScrollArea::HasVertScroll() const
{
    return FWorker && ScrollExtent().height() * WorkerScale() > AreaHeight();
}

float TVantPageWorkScrollArea::ClientWidth() const
{
    return HasVertScroll() ? AreaWidth() - KBarSize : AreaWidth();
}

float TVantPageWorkScrollArea::ClientHeight() const
{
    return HasHoriScroll() ? AreaHeight() - KBarSize : AreaHeight();
}

QSizeF TVantPageWorkScrollArea::ContentSize() const
{
    const QSizeF extent = ScrollExtent();
    // Without a worker ScrollExtent has sides of -1, so the area's own size wins.
    return QSizeF(std::max<qreal>(AreaWidth(), extent.width()), std::max<qreal>(AreaHeight(), extent.height()));
}

void TVantPageWorkScrollArea::ReAlign(float AOffsetX, float AOffsetY)
{
    if (!FWorker) {
        if (OnRepaintRulers)
            OnRepaintRulers();
        return;
    }
    // Comes before the Has... calls, which judge by the extent it refreshes.
    FollowWorkerContent();
    const QSizeF extent = ScrollExtent();
    const double scale = WorkerScale();
    const bool hori = HasHoriScroll();
    const bool vert = HasVertScroll();
    struct TAxisPlan {
        TVantScrollAxis& Axis;
        bool Needed;
        double ExtentSize;
        double WorkerPos;
        double AreaSize;
        double Offset;
        bool OtherNeeded;
    };
    // The worker's position is copied for both axes before any axis is written, because SetMax and
    // SetViewportSize can already move the worker through BarChanged.
    const TAxisPlan plans[] = {
        {*FHori, hori, extent.width(), FWorker->X(), AreaWidth(), AOffsetX, vert},
        {*FVert, vert, extent.height(), FWorker->Y(), AreaHeight(), AOffsetY, hori},
    };
    for (const TAxisPlan& plan : plans) {
        if (plan.Needed) {
            // Room for the other bar, converted to page units. With extent 1000, area 800 and zoom
            // 2 the maximum is 1008 and the viewport 400, so the value reaches 608; the worker
            // then stands at -1216 and its right edge at 784, just clear of the bar.
            plan.Axis.SetMax(plan.ExtentSize + (plan.OtherNeeded ? KBarSize / scale : 0.0));
            plan.Axis.SetVisible(true);
            // With offset 0 the worker keeps its place on screen: at -200 and a new zoom of 2 the
            // value becomes 100, which again gives -200.
            const double value = (plan.Offset - plan.WorkerPos) / scale;
            // The order matters when the viewport shrinks. With maximum 1000, viewport going from
            // 800 to 400 and a wanted value of 500, writing the value first clamps it to 200, and
            // writing the viewport first keeps 500.
            if (plan.Offset < 0) {
                plan.Axis.SetValue(value);
                plan.Axis.SetViewportSize(plan.AreaSize / scale);
            } else {
                plan.Axis.SetViewportSize(plan.AreaSize / scale);
                plan.Axis.SetValue(value);
            }
        } else {
            // The extent fits, so the value returns to 0, which moves a scrolled worker back to
            // the area's edge.
            plan.Axis.SetMax(plan.AreaSize);
            plan.Axis.SetViewportSize(0);
            plan.Axis.SetValue(0);
            plan.Axis.SetVisible(false);
        }
    }
    LayoutBars();
    FWorker->ScrollAreaRealigned();
    if (OnRepaintRulers)
        OnRepaintRulers();
}

void TVantPageWorkScrollArea::ScrollBy(float ADx, float ADy)
{
    // A positive distance moves the page right or down. At zoom 2, a value of 50 and a distance of
    // 20 give 30, and the worker goes from -100 to -60.
    if (FHori->Visible())
        FHori->SetValue(FHori->Value() - ADx);
    if (FVert->Visible())
        FVert->SetValue(FVert->Value() - ADy);
}

void TVantPageWorkScrollArea::ScrollTo(float AX, float AY)
{
    if (FHori->Visible())
        FHori->SetValue(AX);
    if (FVert->Visible())
        FVert->SetValue(AY);
}

QPointF TVantPageWorkScrollArea::PosValue() const
{
    return QPointF(FHori->Value(), FVert->Value());
}

void TVantPageWorkScrollArea::SetPosValue(const QPointF& AValue)
{
    // Unlike ScrollTo, this also writes an axis that is not visible; the value is clamped all the
    // same.
    FHori->SetValue(AValue.x());
    FVert->SetValue(AValue.y());
}

void TVantPageWorkScrollArea::SetIsShowScrollBars(bool AValue)
{
    // Affects the bar widgets alone: the axes stay visible in their own sense, so the wheel and
    // ScrollBy go on working.
    FIsShowScrollBars = AValue;
    LayoutBars();
}

void TVantPageWorkScrollArea::SetIsPreview(bool AValue)
{
    FIsPreview = AValue;
    FAreaControl->Repaint();
}

void TVantPageWorkScrollArea::SetComAvailableArea(const QRectF& AValue)
{
    FComAvailableArea = AValue;
    FAreaControl->Repaint();
}

void TVantPageWorkScrollArea::BarChanged(bool AHorizontal)
{
    if (!FWorker)
        return;
    const double scale = WorkerScale();
    if (AHorizontal)
        FWorker->SetX(float(RoundHalfEven(-(FHori->Value() * scale))));
    else
        FWorker->SetY(float(RoundHalfEven(-(FVert->Value() * scale))));
    if (OnScrollerChange)
        OnScrollerChange(this);
    // Checked again because the OnScrollerChange handler may have let the worker go.
    if (FWorker)
        FWorker->Scroll();
}

void TVantPageWorkScrollArea::LayoutBars()
{
    const int w = width();
    const int h = height();
    const bool vert = FIsShowScrollBars && FVert->Visible();
    const bool hori = FIsShowScrollBars && FHori->Visible();
    // The vertical holder takes the whole right edge; the horizontal bar what is left of
    // the bottom edge.
    FVert->Bar()->setGeometry(w - KBarSize, 0, KBarSize, std::max(0, h - KBarSize));
    FCorner->setGeometry(w - KBarSize, h - KBarSize, KBarSize, KBarSize);
    FHori->Bar()->setGeometry(0, h - KBarSize, std::max(0, vert ? w - KBarSize : w), KBarSize);
    FVert->Bar()->setVisible(vert);
    FCorner->setVisible(vert);
    FHori->Bar()->setVisible(hori);
}

void TVantPageWorkScrollArea::FitSceneToView()
{
    const QSize size = viewport()->size();
    // Scene and view share the viewport's exact size, which leaves QGraphicsView nothing to
    // scroll.
    FScene.setSceneRect(0, 0, size.width(), size.height());
    setSceneRect(0, 0, size.width(), size.height());
    FAreaControl->SetSize(QSizeF(size.width(), size.height()));
}

void TVantPageWorkScrollArea::resizeEvent(QResizeEvent* AEvent)
{
    QGraphicsView::resizeEvent(AEvent);
    // Precedes the calls below, since AreaWidth and AreaHeight read the control's size set here.
    FitSceneToView();
    LayoutBars();
    // A doodle's open canvas covers the area, which changed.
    if (FWorker)
        FWorker->DoResizeGraffitiEdit();
    if (OnScrollResize)
        OnScrollResize(this);
}

void TVantPageWorkScrollArea::wheelEvent(QWheelEvent* AEvent)
{
    // Scrolling layers on the page take the wheel first.
    QGraphicsView::wheelEvent(AEvent);
    // Read after the scene has handled the wheel, so a flag set during that delivery counts for
    // this event.
    if (GetRootUIManger()->StopMainMouseWheel)
        return;
    // The bars of an edited scroll view took it.
    if (FWorker && FWorker->ScrollViewController() && FWorker->ScrollViewController()->TakeWheel())
        return;
    const int delta = AEvent->angleDelta().y() != 0 ? AEvent->angleDelta().y() : AEvent->angleDelta().x();
    const Qt::KeyboardModifiers keys = AEvent->modifiers();
    if (keys.testFlag(Qt::ControlModifier)) {
        // One step per notch: fine-grained wheels and touchpads report a notch in parts
        // (and their gestures begin and end with empty events), so the parts add up.
        if (delta == 0 || !FWorker)
            return;
        // Turning back drops the unfinished part. Two turns of 80 make 160, zoom in once and leave
        // 40; a following -30 starts again from 0 and leaves -30.
        if ((delta < 0) != (FZoomWheelRest < 0))
            FZoomWheelRest = 0;
        FZoomWheelRest += delta;
        for (; FZoomWheelRest >= KWheelNotch; FZoomWheelRest -= KWheelNotch)
            FWorker->ZoomIn();
        for (; FZoomWheelRest <= -KWheelNotch; FZoomWheelRest += KWheelNotch)
            FWorker->ZoomOut();
        return;
    }
    // The change is in page units, whatever the zoom.
    if (keys.testFlag(Qt::ShiftModifier)) {
        if (HasHoriScroll())
            FHori->SetValue(FHori->Value() - delta / 2.0);
    } else if (HasVertScroll()) {
        // One notch of 120 scrolls 60 page units, which is 120 pixels at zoom 2. Turning away from
        // the user gives a positive delta and scrolls towards the top.
        FVert->SetValue(FVert->Value() - delta / 2.0);
    }
}

bool TVantPageWorkScrollArea::ForwardToPanningContent(QMouseEvent* AEvent)
{
    if (!FWorker || !FWorker->IsDragging() || !FWorker->Content())
        return false;
    TVantPageWorkerContent* content = FWorker->Content();
    // The view's transform is the identity, so the scene point serves as the absolute point the
    // content expects.
    const QPointF local = content->AbsoluteToLocal(mapToScene(AEvent->position().toPoint()));
    const TShiftState shift = TVantControl::ShiftStateOf(AEvent->modifiers(), AEvent->buttons());
    const float x = float(local.x());
    const float y = float(local.y());
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        content->MouseDown(AEvent->button(), shift, x, y);
        break;
    case QEvent::MouseMove:
        content->MouseMove(shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        content->MouseUp(AEvent->button(), shift, x, y);
        break;
    default:
        return false;
    }
    AEvent->accept();
    return true;
}

void TVantPageWorkScrollArea::mousePressEvent(QMouseEvent* AEvent)
{
    if (!ForwardToPanningContent(AEvent))
        QGraphicsView::mousePressEvent(AEvent);
}

void TVantPageWorkScrollArea::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (!ForwardToPanningContent(AEvent))
        QGraphicsView::mouseMoveEvent(AEvent);
}

void TVantPageWorkScrollArea::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (!ForwardToPanningContent(AEvent))
        QGraphicsView::mouseReleaseEvent(AEvent);
}

void TVantPageWorkScrollArea::DragOver(const TDragObject& AData, const QPointF& APoint, TDragOperation& AOperation)
{
    Q_UNUSED(APoint);
    // Written on each call: Copy needs both a handler and its consent, anything else gives None.
    AOperation = OnPageDragOver && OnPageDragOver(AData) ? TDragOperation::Copy : TDragOperation::None;
}

void TVantPageWorkScrollArea::DragDrop(const TDragObject& AData, const QPointF& APoint)
{
    // The point arrives in the view's coordinates and is rounded to whole pixels before it is
    // mapped to the viewport. OnPageDragOver is not asked again here.
    if (OnPageDragDrop)
        OnPageDragDrop(AData, QPointF(viewport()->mapFrom(this, APoint.toPoint())));
}
