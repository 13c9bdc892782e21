#include "controls/ScrollLay.h"

#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QTimer>

TScrollLay::TScrollLay(QGraphicsItem* owner) : QGraphicsObject(owner)
{
    setFlag(ItemHasNoContents, false);
}

void TScrollLay::SetMaxValue(const QSizeF& contentSize)
{
    FMaxValue = contentSize;
    update();
}

void TScrollLay::SetViewportSize(const QSizeF& size)
{
    prepareGeometryChange();
    FViewportSize = size;
}

void TScrollLay::SetScrolledControl(QGraphicsItem* item)
{
    FScrolled = item;
    if (FScrolled)
        FScrolled->setPos(-FHPosition, -FVPosition);
}

qreal TScrollLay::HMaximum() const
{
    return std::max<qreal>(0, FMaxValue.width() - FViewportSize.width());
}

qreal TScrollLay::VMaximum() const
{
    return std::max<qreal>(0, FMaxValue.height() - FViewportSize.height());
}

void TScrollLay::ScrollBy(qreal dx, qreal dy)
{
    if (Locked)
        return;
    qreal x = FHPosition;
    qreal y = FVPosition;
    if (CanHoriScroll && FMaxValue.width() > FViewportSize.width())
        x += dx;
    if (FMaxValue.height() > FViewportSize.height())
        y += dy;
    Apply(x, y);
}

void TScrollLay::ScrollTo(qreal x, qreal y)
{
    if (Locked)
        return;
    Apply(CanHoriScroll ? x : FHPosition, y);
}

void TScrollLay::Apply(qreal x, qreal y)
{
    x = std::clamp<qreal>(x, 0, HMaximum());
    y = std::clamp<qreal>(y, 0, VMaximum());
    const bool vChanged = y != FVPosition;
    FHPosition = x;
    FVPosition = y;
    if (FScrolled)
        FScrolled->setPos(-x, -y);
    if (vChanged) {
        if (IsMobilePlatform) {
            FIndicatorShown = true;
            QTimer::singleShot(800, this, [this] {
                FIndicatorShown = false;
                update();
            });
        }
        update();
        if (OnVerScroll)
            OnVerScroll(this);
    }
}

QRectF TScrollLay::boundingRect() const
{
    return QRectF(QPointF(0, 0), FViewportSize);
}

void TScrollLay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The desktop scroll bars are drawn by the control toolkit's scroll bar controls.
    if (!IsMobilePlatform || !FIndicatorShown || FMaxValue.height() <= FViewportSize.height() ||
        FMaxValue.height() <= 0)
        return;
    const qreal vh = FViewportSize.height();
    const qreal length = std::max<qreal>(vh * vh / FMaxValue.height(), 16);
    const qreal top = VMaximum() > 0 ? (vh - length) * FVPosition / VMaximum() : 0;
    const QRectF track(FViewportSize.width() - 5, 0, 3, vh);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    if (TrackMode != TMobileScrollTrackMode::StNone) {
        painter->setOpacity(TrackAlpha);
        painter->setBrush(QColor::fromRgba(TrackColor));
        if (TrackMode == TMobileScrollTrackMode::StGroove)
            painter->drawRoundedRect(track, 1.5, 1.5);
        else
            painter->drawRect(QRectF(track.center().x() - 0.5, 0, 1, vh));
    }
    painter->setOpacity(IndicatorAlpha);
    painter->setBrush(QColor::fromRgba(IndicatorColor));
    painter->drawRoundedRect(QRectF(track.left(), top, track.width(), length), 1.5, 1.5);
    painter->restore();
}

void TScrollLay::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!Focused || Locked) {
        event->ignore();
        return;
    }
    const qreal step = -event->delta() / 120.0 * 40;
    if (event->orientation() == Qt::Horizontal)
        ScrollBy(step, 0);
    else
        ScrollBy(0, step);
    event->accept();
}
