/*
 * Turns drags, wheel notches and scroll bar changes into a horizontal and a vertical position, and
 * shifts the content item to minus those positions. Drags and the wheel arrive through the input
 * hub and end in ScrollBy, which clamps the result; the bars get their own scene mouse events and
 * report through OnChange. Once the bars exist, setting a position goes through them, so bar and
 * content follow one value. On a mobile layer, vertical scrolling also lights the indicator, which
 * FadeTick then dims. The layers share a single claim on the wheel, mirrored in the hub's
 * StopMainMouseWheel flag.
 */
#include "controls/ScrollLay.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/RootUIManger.h"
#include "foundation/core/VantClock.h"

namespace {

constexpr qreal KLayTrackWidth = 6;
constexpr int KLayFadeMs = 20;
constexpr qreal KLayWheelStep = 50;
// Qt reports wheel turns in eighths of a degree, and a notch of a common mouse is 15 degrees,
// which makes 120.
constexpr int KLayWheelNotch = 120;
constexpr qreal KLayMinThumb = 20;

// The layer that keeps the page from taking the wheel (nullptr: none). With several
// layers, one the pointer is not over leaves another's claim alone.
QPointer<TScrollLay>& LayWheelOwner()
{
    // The QPointer empties itself when its layer is destroyed, but the hub's flag does not follow
    // it, so a dying layer has to call LayReleaseWheel.
    static QPointer<TScrollLay> owner;
    return owner;
}

// Gives up AOwner's claim on the wheel, when it holds it.
void LayReleaseWheel(TScrollLay* AOwner)
{
    QPointer<TScrollLay>& owner = LayWheelOwner();
    // Only a live claim by another layer stops the release; with no owner recorded, the flag is
    // cleared as well.
    if (owner && owner != AOwner)
        return;
    owner = nullptr;
    GetRootUIManger()->StopMainMouseWheel = false;
}

QColor LayColorWithAlpha(TAlphaColor AColor, qreal AAlpha)
{
    QColor color = QColor::fromRgba(AColor);
    color.setAlphaF(float(std::clamp<qreal>(color.alphaF() * AAlpha, 0, 1)));
    return color;
}

} // namespace

// =======================================================================================
// the bar

TScrollLayBar::TScrollLayBar(Qt::Orientation AOrientation, QGraphicsItem* AParent)
    : QGraphicsObject(AParent), FOrientation(AOrientation)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

// The largest value the bar can take: content length less the visible part. It is 0 when
// everything fits, which also keeps the bounds of the clamps in order.
qreal TScrollLayBar::Range() const
{
    return std::max<qreal>(0, FMax - FViewportSize);
}

void TScrollLayBar::SetValue(qreal AValue)
{
    const qreal value = std::clamp<qreal>(AValue, 0, Range());
    // The comparison uses the clamped value, so pushing further at either end neither repaints nor
    // calls OnChange.
    if (value == FValue)
        return;
    FValue = value;
    update();
    if (OnChange)
        OnChange(FValue);
}

// Clamps the value directly instead of through SetValue, so OnChange does not run while sizes are
// being set. SetViewportSize does the same.
void TScrollLayBar::SetMax(qreal AMax)
{
    FMax = AMax;
    FValue = std::clamp<qreal>(FValue, 0, Range());
    update();
}

void TScrollLayBar::SetViewportSize(qreal ASize)
{
    FViewportSize = ASize;
    FValue = std::clamp<qreal>(FValue, 0, Range());
    update();
}

void TScrollLayBar::SetLength(qreal ALength)
{
    if (ALength == FLength)
        return;
    // Must come before FLength changes: the scene still needs the old bounding rectangle to update
    // its index and repaint the area the bar leaves.
    prepareGeometryChange();
    FLength = ALength;
}

void TScrollLayBar::SetTrackColor(TAlphaColor AColor)
{
    FTrackColor = AColor;
    update();
}

QRectF TScrollLayBar::boundingRect() const
{
    return FOrientation == Qt::Vertical ? QRectF(0, 0, KThickness, FLength) : QRectF(0, 0, FLength, KThickness);
}

QRectF TScrollLayBar::ThumbRect() const
{
    if (FMax <= 0 || FViewportSize >= FMax || FLength <= 0)
        return QRectF();
    // The thumb takes the visible share of the track, but at least 20 pixels and never more than
    // the track. With a track and viewport of 200 and a content of 800 it is 50 long; at value 300
    // of a range of 600 it starts at (200 - 50) * 300 / 600 = 75.
    const qreal length = std::min(FLength, std::max(KLayMinThumb, FLength * FViewportSize / FMax));
    const qreal range = Range();
    const qreal start = range > 0 ? (FLength - length) * FValue / range : 0;
    return FOrientation == Qt::Vertical ? QRectF(3, start, KThickness - 6, length)
                                        : QRectF(start, 3, length, KThickness - 6);
}

qreal TScrollLayBar::Along(const QPointF& APoint) const
{
    return FOrientation == Qt::Vertical ? APoint.y() : APoint.x();
}

void TScrollLayBar::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    APainter->save();
    APainter->setPen(Qt::NoPen);
    APainter->fillRect(boundingRect(), QColor::fromRgba(FTrackColor));
    const QRectF thumb = ThumbRect();
    if (!thumb.isEmpty()) {
        APainter->setRenderHint(QPainter::Antialiasing, true);
        // Dragging is tested before hovering, so the thumb keeps its darkest shade when the
        // pointer strays off the bar during a drag.
        APainter->setBrush(FDragging    ? QColor(0x78, 0x78, 0x78)
                               : FHover ? QColor(0xA0, 0xA0, 0xA0)
                                        : QColor(0xC1, 0xC1, 0xC1));
        const qreal radius = (KThickness - 6) / 2;
        APainter->drawRoundedRect(thumb, radius, radius);
    }
    APainter->restore();
}

void TScrollLayBar::mousePressEvent(QGraphicsSceneMouseEvent* AEvent)
{
    const QRectF thumb = ThumbRect();
    if (thumb.isEmpty()) {
        // There is nothing to scroll, but accepting the press keeps it from going on to an item
        // underneath.
        AEvent->accept();
        return;
    }
    const qreal at = Along(AEvent->pos());
    const qreal thumbStart = FOrientation == Qt::Vertical ? thumb.top() : thumb.left();
    const qreal thumbLength = FOrientation == Qt::Vertical ? thumb.height() : thumb.width();
    if (at >= thumbStart && at <= thumbStart + thumbLength) {
        FDragging = true;
        // Remembers where the thumb was caught, so that this point stays under the pointer.
        // Without it the thumb's start would jump to the pointer on the first move.
        FDragOffset = at - thumbStart;
        update();
    } else {
        // A page toward the pointer.
        SetValue(FValue + (at < thumbStart ? -FViewportSize : FViewportSize));
    }
    AEvent->accept();
}

void TScrollLayBar::mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent)
{
    if (!FDragging)
        return;
    const QRectF thumb = ThumbRect();
    const qreal thumbLength = FOrientation == Qt::Vertical ? thumb.height() : thumb.width();
    const qreal free = FLength - thumbLength;
    if (free <= 0)
        return;
    // Reverses the sum in ThumbRect: with 150 pixels of free track, a range of 600 and a grip 10
    // pixels into the thumb, a pointer at 85 gives (85 - 10) / 150 * 600 = 300. SetValue limits a
    // pointer beyond the ends.
    SetValue((Along(AEvent->pos()) - FDragOffset) / free * Range());
}

void TScrollLayBar::mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent)
{
    Q_UNUSED(AEvent);
    FDragging = false;
    update();
}

void TScrollLayBar::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    FHover = true;
    update();
}

void TScrollLayBar::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    FHover = false;
    update();
}

// =======================================================================================
// the layer

TScrollLay::TScrollLay(QGraphicsItem* AParent) : QGraphicsObject(AParent)
{
    // With no buttons and no hover accepted, the scene passes the mouse to the items beneath,
    // which stay clickable while the hub handlers watch the same input.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    TRootUIManger* hub = GetRootUIManger();
    hub->HookMouseDown(this, &TScrollLay::HubMouseDown);
    hub->HookMouseUp(this, &TScrollLay::HubMouseUp);
    hub->HookMouseMove(this, &TScrollLay::HubMouseMove);
    hub->HookMouseWheel(this, &TScrollLay::HubMouseWheel);
}

// Takes back each hook of the constructor, so the hub does not call into a destroyed layer, and
// then gives up the wheel so the page is not left blocked by a layer that is gone.
TScrollLay::~TScrollLay()
{
    TRootUIManger* hub = GetRootUIManger();
    hub->UnHookMouseDown(this, &TScrollLay::HubMouseDown);
    hub->UnHookMouseUp(this, &TScrollLay::HubMouseUp);
    hub->UnHookMouseMove(this, &TScrollLay::HubMouseMove);
    hub->UnHookMouseWheel(this, &TScrollLay::HubMouseWheel);
    LayReleaseWheel(this);
}

// Never below 0, as std::clamp needs its upper bound not to be under the lower one.
qreal TScrollLay::HMaximum() const
{
    return std::max<qreal>(0, FMaxValue.width() - FViewportSize.width());
}

qreal TScrollLay::VMaximum() const
{
    return std::max<qreal>(0, FMaxValue.height() - FViewportSize.height());
}

QRectF TScrollLay::boundingRect() const
{
    return QRectF(QPointF(0, 0), FViewportSize);
}

void TScrollLay::SetViewportSize(const QSizeF& ASize)
{
    prepareGeometryChange();
    FViewportSize = ASize;
    UpdateBars();
    update();
}

void TScrollLay::SetMaxValue(const QSizeF& AValue)
{
    FMaxValue = AValue;
    UpdateBars();
    update();
}

// Places the item at once according to the current positions. The layer keeps a plain pointer and
// does not delete the item, so set another item or nullptr before the old one is destroyed.
void TScrollLay::SetViewPort(QGraphicsItem* AItem)
{
    FViewport = AItem;
    MoveViewport();
}

void TScrollLay::MoveViewport()
{
    if (FViewport)
        FViewport->setPos(-FHPosition, -FVPosition);
}

// The bars are made on the first call with false, not by the constructor, even though the flag
// starts as false. They are kept when the layer turns mobile; UpdateBars then only hides them.
void TScrollLay::SetIsMobilePlatform(bool AValue)
{
    FIsMobilePlatform = AValue;
    if (!FIsMobilePlatform && !FVScrollBar) {
        FVScrollBar = new TScrollLayBar(Qt::Vertical, this);
        // The position is stored and the content moved before OnVerScroll runs, so the listener
        // sees the finished state. The bar is a child of the layer, so the captured pointer does
        // not outlive it.
        FVScrollBar->OnChange = [this](qreal AValue) {
            FVPosition = AValue;
            MoveViewport();
            update();
            if (OnVerScroll)
                OnVerScroll(this);
        };
        FHScrollBar = new TScrollLayBar(Qt::Horizontal, this);
        FHScrollBar->OnChange = [this](qreal AValue) {
            FHPosition = AValue;
            MoveViewport();
            update();
            if (OnHorScroll)
                OnHorScroll(this);
        };
    }
    UpdateBars();
    update();
}

// Brings both bars in line with the sizes, colours and flags; the setters that change any of these
// for the bars call it. The two bars are created together, so testing one is enough.
void TScrollLay::UpdateBars()
{
    if (!FVScrollBar)
        return;
    const bool desktop = !FIsMobilePlatform;
    const bool vVisible = desktop && FShowScrollBars && FViewportSize.height() < FMaxValue.height();
    const bool hVisible = desktop && FShowScrollBars && FCanHoriScroll && FViewportSize.width() < FMaxValue.width();
    FVScrollBar->SetMax(FMaxValue.height());
    FVScrollBar->SetViewportSize(FViewportSize.height());
    FVScrollBar->SetTrackColor(FTrackColor);
    // When both bars show, each gives up 16 pixels so they do not overlap in the corner: a
    // viewport of 300 by 200 gets a vertical bar of 184 and a horizontal one of 284.
    FVScrollBar->SetLength(FViewportSize.height() - (hVisible ? TScrollLayBar::KThickness : 0));
    FVScrollBar->setPos(FViewportSize.width() - TScrollLayBar::KThickness, 0);
    FVScrollBar->setVisible(vVisible);
    FHScrollBar->SetMax(FMaxValue.width());
    FHScrollBar->SetViewportSize(FViewportSize.width());
    FHScrollBar->SetTrackColor(FTrackColor);
    FHScrollBar->SetLength(FViewportSize.width() - (vVisible ? TScrollLayBar::KThickness : 0));
    FHScrollBar->setPos(0, FViewportSize.height() - TScrollLayBar::KThickness);
    FHScrollBar->setVisible(hVisible);
}

void TScrollLay::SetTrackColor(TAlphaColor AValue)
{
    FTrackColor = AValue;
    UpdateBars();
    update();
}

void TScrollLay::SetIndicatorColor(TAlphaColor AValue)
{
    FIndicatorColor = AValue;
    update();
}

void TScrollLay::SetTrackAlpha(qreal AValue)
{
    FTrackAlpha = AValue;
    update();
}

void TScrollLay::SetIndicatorAlpha(qreal AValue)
{
    FIndicatorAlpha = AValue;
    update();
}

void TScrollLay::SetTrackMode(TMobileScrollTrackMode AValue)
{
    FTrackMode = AValue;
    update();
}

void TScrollLay::SetMobileOS(TShellOS AValue)
{
    FMobileOS = AValue;
    update();
}

void TScrollLay::SetShowScrollBars(bool AValue)
{
    FShowScrollBars = AValue;
    // The timer has to stop too, as its next tick would compute a new opacity and make the
    // indicator visible again.
    if (!FShowScrollBars) {
        FIndicatorAlpha = 0;
        if (FFadeTimer)
            FFadeTimer->stop();
    }
    UpdateBars();
    update();
}

// Governs the horizontal bar and the sideways part of a drag. ScrollBy and ScrollTo do not test it
// and still move sideways when called directly.
void TScrollLay::SetCanHoriScroll(bool AValue)
{
    FCanHoriScroll = AValue;
    UpdateBars();
    update();
}

void TScrollLay::SetIsAppScroll(bool AValue)
{
    FIsAppScroll = AValue;
    if (FIsAppScroll)
        GetRootUIManger()->HookMouseWheel(this, &TScrollLay::HubMouseWheel);
}

// With a bar, the bar clamps the value and its callback moves the content. Without one the value
// is stored as given and the content is not moved, so ScrollBy and ScrollTo clamp and move it
// themselves.
void TScrollLay::SetHPosition(qreal AValue)
{
    if (AValue == FHPosition)
        return;
    FHPosition = AValue;
    if (FHScrollBar) {
        FHScrollBar->SetValue(AValue);
        FHPosition = FHScrollBar->Value();
    } else if (FIsMobilePlatform && OnHorScroll) {
        OnHorScroll(this);
    }
    update();
}

void TScrollLay::SetVPosition(qreal AValue)
{
    if (AValue == FVPosition)
        return;
    FVPosition = AValue;
    if (FVScrollBar) {
        FVScrollBar->SetValue(AValue);
        // Read back because the bar may have clamped. With the bar already at its end of 600, a
        // request for 700 triggers no callback, and this line returns the position to 600.
        FVPosition = FVScrollBar->Value();
    } else if (FIsMobilePlatform && OnVerScroll) {
        OnVerScroll(this);
    }
    update();
}

// Positive offsets move the view toward the end of the content. An axis on which the content fits
// is left out altogether.
void TScrollLay::ScrollBy(qreal AOffsetX, qreal AOffsetY)
{
    if (FIsLocked)
        return;
    if (FMaxValue.width() > FViewportSize.width()) {
        const qreal x = std::clamp<qreal>(FHPosition + AOffsetX, 0, HMaximum());
        if (FViewport)
            FViewport->setX(-x);
        SetHPosition(x);
    }
    if (FMaxValue.height() > FViewportSize.height()) {
        const qreal y = std::clamp<qreal>(FVPosition + AOffsetY, 0, VMaximum());
        // Has to be taken before SetVPosition overwrites the old position. A push against either
        // end changes nothing and so does not light the indicator again.
        const bool changed = y != FVPosition;
        if (FViewport)
            FViewport->setY(-y);
        SetVPosition(y);
        if (changed && FIsMobilePlatform)
            ShowIndicator();
    }
}

void TScrollLay::ScrollTo(qreal AX, qreal AY)
{
    if (FIsLocked)
        return;
    const qreal x = std::clamp<qreal>(AX, 0, HMaximum());
    const qreal y = std::clamp<qreal>(AY, 0, VMaximum());
    const bool changed = y != FVPosition;
    SetHPosition(x);
    SetVPosition(y);
    // Needed for a layer without bars, where the two setters above only store the positions.
    MoveViewport();
    if (changed && FIsMobilePlatform)
        ShowIndicator();
}

// Lights track and indicator at the start opacity and begins the fade anew. Setting the tick count
// to 0 means that scrolling during a fade brings back full strength. With auto-hide off the timer
// is not started, and the indicator stays.
void TScrollLay::ShowIndicator()
{
    if (FMaxValue.height() <= FViewportSize.height() || FAniDuration <= 0)
        return;
    if (!FShowScrollBars) {
        FTrackAlpha = 0;
        FIndicatorAlpha = 0;
        update();
        return;
    }
    FTrackAlpha = FStartAlpha;
    FIndicatorAlpha = FStartAlpha;
    FFadeTicks = 0;
    update();
    if (!FAutoHide)
        return;
    if (!FFadeTimer) {
        FFadeTimer = new TClockTimer(this);
        FFadeTimer->setInterval(KLayFadeMs);
        connect(FFadeTimer, &TClockTimer::timeout, this, &TScrollLay::FadeTick);
    }
    FFadeTimer->start();
}

void TScrollLay::FadeTick()
{
    // The opacity falls evenly to 0 over the fade time (counted in ticks, so that the
    // last one ends at 0 exactly).
    const int steps = std::max(1, int(FAniDuration / KLayFadeMs));
    ++FFadeTicks;
    const qreal alpha = FFadeTicks >= steps ? 0 : FStartAlpha * (steps - FFadeTicks) / steps;
    FTrackAlpha = alpha;
    FIndicatorAlpha = alpha;
    update();
    if (FIndicatorAlpha <= 0)
        FFadeTimer->stop();
}

QRectF TScrollLay::TrackRect() const
{
    return QRectF(FViewportSize.width() - KLayTrackWidth, 0, KLayTrackWidth, FViewportSize.height());
}

QRectF TScrollLay::IndicatorRect() const
{
    const qreal height = FViewportSize.height();
    if (FMaxValue.height() <= 0 || height <= 0)
        return QRectF();
    // Content size per visible pixel, used to scale both place and length. A viewport of 400 over
    // a content of 1600 gives 4, so the indicator is 100 high and, at position 600, starts at 150.
    // Unlike the bar's thumb it has no minimum length.
    const qreal ratio = FMaxValue.height() / height;
    const QRectF track = TrackRect();
    return QRectF(track.left(), std::abs(FVPosition / ratio), track.width(), height / ratio);
}

void TScrollLay::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    APainter->save();
    APainter->setPen(Qt::NoPen);
    if (!FIsMobilePlatform) {
        // The corner between two bars.
        if (FVScrollBar && (FVScrollBar->isVisible() || FHScrollBar->isVisible()) && !FMaxValue.isEmpty())
            APainter->fillRect(QRectF(FViewportSize.width() - TScrollLayBar::KThickness,
                                      FViewportSize.height() - TScrollLayBar::KThickness, TScrollLayBar::KThickness,
                                      TScrollLayBar::KThickness),
                               QColor::fromRgba(FTrackColor));
        APainter->restore();
        return;
    }
    const QRectF indicator = IndicatorRect();
    if (indicator.isNull()) {
        APainter->restore();
        return;
    }
    APainter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF track = TrackRect();
    // The iOS look gets fully rounded ends, half of the 6-pixel width; any other system gets
    // square ones.
    const qreal radius = FMobileOS == SoIOS ? KLayTrackWidth / 2 : 0;
    if (FTrackMode == TMobileScrollTrackMode::StGroove) {
        APainter->setBrush(LayColorWithAlpha(FTrackColor, FTrackAlpha));
        APainter->drawRoundedRect(track, radius, radius);
    } else if (FTrackMode == TMobileScrollTrackMode::StLine) {
        APainter->fillRect(QRectF(track.center().x() - 0.5, 0, 1, track.height()),
                           LayColorWithAlpha(FTrackColor, FTrackAlpha));
    }
    APainter->setBrush(LayColorWithAlpha(FIndicatorColor, FIndicatorAlpha));
    APainter->drawRoundedRect(indicator, radius, radius);
    APainter->restore();
}

// =======================================================================================
// following the pointer

bool TScrollLay::HubToScene(const QPointF& APoint, QPointF& AScene) const
{
    return RootUIPointToScene(this, APoint, AScene);
}

bool TScrollLay::IsOverBar(const QPointF& AScenePoint) const
{
    for (TScrollLayBar* bar : {FVScrollBar, FHScrollBar})
        if (bar && bar->isVisible() && bar->boundingRect().contains(bar->mapFromScene(AScenePoint)))
            return true;
    return false;
}

// The vertical scale of the scene's first view, which HubMouseWheel uses to size its steps. It
// falls back to 1 without a view or when the factor is 0.
qreal TScrollLay::ViewScale() const
{
    QGraphicsScene* owner = scene();
    if (!owner || owner->views().isEmpty())
        return 1;
    const qreal scale = owner->views().first()->transform().m22();
    return scale != 0 ? scale : 1;
}

void TScrollLay::HubMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float AX, float AY)
{
    QPointF scenePoint;
    if (!isVisible() || !HubToScene(QPointF(AX, AY), scenePoint))
        return;
    const QPointF local = mapFromScene(scenePoint);
    // A press on the outermost pixel of the layer does not begin a drag.
    if (!boundingRect().adjusted(1, 1, -1, -1).contains(local))
        return;
    // The bar handles this press itself; dragging the content as well would pull against the
    // thumb.
    if (IsOverBar(scenePoint))
        return;
    FPress = true;
    FDownPos = local;
}

void TScrollLay::HubMouseMove(QObject*, Qt::KeyboardModifiers, float AX, float AY)
{
    QPointF scenePoint;
    if (!HubToScene(QPointF(AX, AY), scenePoint))
        return;
    QGraphicsItem* parent = parentItem();
    // Updated before the returns below, so IsFocused follows the pointer even without a press and
    // while an application layer ignores drags.
    FIsFocused = parent && parent->sceneBoundingRect().contains(scenePoint);
    if (FIsAppScroll && GetRootUIManger()->PreviewScrollViewHovered)
        return;
    if (!FPress)
        return;
    const QPointF local = mapFromScene(scenePoint);
    // Old minus new, so the content follows the finger: moving the pointer up by 10 scrolls 10
    // further down.
    const qreal dy = FDownPos.y() - local.y();
    const qreal dx = FCanHoriScroll ? FDownPos.x() - local.x() : 0;
    if (dx == 0 && dy == 0)
        return;
    ScrollBy(dx, dy);
    // Each move is measured from the previous one, since ScrollBy adds to a position that already
    // holds the earlier part.
    FDownPos = local;
}

// Does not look at where the release happens, so a drag that ends outside the layer is finished
// too.
void TScrollLay::HubMouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float)
{
    FPress = false;
}

void TScrollLay::HubMouseWheel(QObject*, Qt::KeyboardModifiers, int AWheelDelta, bool&)
{
    // A locked layer gives up its claim, so it does not hold the page still while it cannot scroll
    // itself.
    if (FIsLocked) {
        LayReleaseWheel(this);
        return;
    }
    TRootUIManger* hub = GetRootUIManger();
    QPointF scenePoint;
    const bool mapped = hub->HasLastMousePos() && HubToScene(hub->LastMousePos(), scenePoint);
    const bool over = mapped && isVisible() && boundingRect().contains(mapFromScene(scenePoint));
    // A mobile layer keeps the page still wherever the pointer is; a desktop one while
    // the pointer is over it.
    if (over || FIsMobilePlatform) {
        // Takes over the claim even from another layer. This comes before the notches are counted,
        // so parts of a notch already keep the page still.
        LayWheelOwner() = this;
        hub->StopMainMouseWheel = true;
    } else {
        LayReleaseWheel(this);
    }
    if (!over)
        return;
    // Whole notches; a fine wheel's parts add up to one.
    if ((AWheelDelta < 0) != (FWheelRest < 0))
        FWheelRest = 0;
    // Three events of 40 make one notch with nothing left over, while a single 180 makes one and
    // keeps 60 for the next event. A change of direction drops the remainder first, so the new
    // direction starts from zero.
    FWheelRest += AWheelDelta;
    const int notches = FWheelRest / KLayWheelNotch;
    FWheelRest -= notches * KLayWheelNotch;
    if (notches == 0)
        return;
    // A positive delta scrolls up, hence the minus sign. At scale 1 a delta of 120 gives step -1
    // and moves by -50; at scale 2 it gives -2 and moves by -100.
    const int step = int(std::trunc(-notches * ViewScale()));
    ScrollBy(0, step * KLayWheelStep);
}
