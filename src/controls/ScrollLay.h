#pragma once
// The overlay scroll layer: it moves a scrolled item inside a viewport and, on mobile
// looks, paints one thin indicator over the content.

#include <QGraphicsObject>
#include <QPointer>
#include <functional>

#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/core/VantTypes.h"

enum class TMobileScrollTrackMode { StLine, StGroove, StNone };

class TScrollLay : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TScrollLay(QGraphicsItem* owner = nullptr);

    TAlphaColor TrackColor = 0xFFE0E0E0u;
    TAlphaColor IndicatorColor = 0xFF808080u;
    TMobileScrollTrackMode TrackMode = TMobileScrollTrackMode::StNone;
    qreal TrackAlpha = 0.3;
    qreal IndicatorAlpha = 0.6;
    bool IsMobilePlatform = true;
    TShellOS MobileOS = SoIOS;
    bool CanHoriScroll = true;
    // Scrolling does nothing while locked; a new layer is locked.
    bool Locked = true;
    // A focused layer takes the mouse wheel.
    bool Focused = false;
    std::function<void(TScrollLay*)> OnVerScroll;

    QSizeF MaxValue() const { return FMaxValue; }
    void SetMaxValue(const QSizeF& contentSize);
    QSizeF ViewportSize() const { return FViewportSize; }
    void SetViewportSize(const QSizeF& size);
    QGraphicsItem* ScrolledControl() const { return FScrolled; }
    void SetScrolledControl(QGraphicsItem* item);
    qreal HPosition() const { return FHPosition; }
    qreal VPosition() const { return FVPosition; }
    // The largest positions: content size minus viewport, at least 0.
    qreal HMaximum() const;
    qreal VMaximum() const;

    void ScrollBy(qreal dx, qreal dy);
    void ScrollTo(qreal x, qreal y);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void Apply(qreal x, qreal y);
    QSizeF FMaxValue;
    QSizeF FViewportSize;
    QGraphicsItem* FScrolled = nullptr;
    qreal FHPosition = 0;
    qreal FVPosition = 0;
    bool FIndicatorShown = false;
};
