#pragma once
// The overlay scroll layer: it scrolls a content item (its viewport) inside a fixed area
// and shows where the view is. On the desktop look it carries two 16-px scroll bars; in
// the preview of a mobile page it draws a thin phone-style indicator that fades out. It
// takes no mouse hits itself: it follows the pointer through the input hub, so a drag
// anywhere over it scrolls like a finger and a wheel notch scrolls 50 pixels.
//
// A new layer is locked; the owner sets sizes, viewport and mode, then unlocks it.

#include <QGraphicsObject>
#include <QPointer>
#include <functional>

#include "foundation/core/VantTypes.h"
#include "foundation/drawing/GraphicsUtils.h"

class TClockTimer;

enum class TMobileScrollTrackMode { StLine, StGroove, StNone };

// One scroll bar of the layer (desktop look): a track and a thumb; the thumb is dragged,
// a press on the track pages toward the pointer.
class TScrollLayBar : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr qreal KThickness = 16;

    TScrollLayBar(Qt::Orientation AOrientation, QGraphicsItem* AParent);

    Qt::Orientation Orientation() const { return FOrientation; }
    qreal Value() const { return FValue; }
    // Limited to 0 .. Max − ViewportSize; a change calls OnChange.
    void SetValue(qreal AValue);
    qreal Max() const { return FMax; }
    void SetMax(qreal AMax);
    qreal ViewportSize() const { return FViewportSize; }
    void SetViewportSize(qreal ASize);
    void SetLength(qreal ALength);
    void SetTrackColor(TAlphaColor AColor);
    std::function<void(qreal)> OnChange;

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;
    // The thumb in the bar's coordinates (empty when the whole content is visible).
    QRectF ThumbRect() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* AEvent) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* AEvent) override;

private:
    qreal Range() const;
    qreal Along(const QPointF& APoint) const;
    Qt::Orientation FOrientation;
    qreal FValue = 0;
    qreal FMax = 0;
    qreal FViewportSize = 0;
    qreal FLength = 0;
    TAlphaColor FTrackColor = 0xFFF0F0F0u;
    bool FHover = false;
    bool FDragging = false;
    qreal FDragOffset = 0;
};

class TScrollLay : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TScrollLay(QGraphicsItem* AParent = nullptr);
    ~TScrollLay() override;

    // The visible size; also the layer's own size.
    QSizeF ViewportSize() const { return FViewportSize; }
    void SetViewportSize(const QSizeF& ASize);
    // The content size.
    QSizeF MaxValue() const { return FMaxValue; }
    void SetMaxValue(const QSizeF& AValue);
    // The content item that is moved (to minus the positions).
    QGraphicsItem* ViewPort() const { return FViewport; }
    void SetViewPort(QGraphicsItem* AItem);

    bool IsMobilePlatform() const { return FIsMobilePlatform; }
    // False makes the two bars (once); true the mobile indicator.
    void SetIsMobilePlatform(bool AValue);
    TAlphaColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(TAlphaColor AValue);
    TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(TAlphaColor AValue);
    qreal TrackAlpha() const { return FTrackAlpha; }
    void SetTrackAlpha(qreal AValue);
    qreal IndicatorAlpha() const { return FIndicatorAlpha; }
    void SetIndicatorAlpha(qreal AValue);
    TMobileScrollTrackMode TrackMode() const { return FTrackMode; }
    void SetTrackMode(TMobileScrollTrackMode AValue);
    TShellOS MobileOS() const { return FMobileOS; }
    void SetMobileOS(TShellOS AValue);
    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool AValue) { FAutoHide = AValue; }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool AValue);
    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool AValue);
    // A layer of the application frame: it ignores drags while the hub says that the
    // pointer is over a scroll view of the preview.
    bool IsAppScroll() const { return FIsAppScroll; }
    void SetIsAppScroll(bool AValue);
    // Whether the pointer is over the layer's parent item.
    bool IsFocused() const { return FIsFocused; }
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool AValue) { FIsLocked = AValue; }

    qreal HPosition() const { return FHPosition; }
    void SetHPosition(qreal AValue);
    qreal VPosition() const { return FVPosition; }
    void SetVPosition(qreal AValue);
    std::function<void(TScrollLay*)> OnHorScroll;
    std::function<void(TScrollLay*)> OnVerScroll;

    // Both keep each position within 0 .. max(0, content − viewport); nothing while locked.
    void ScrollBy(qreal AOffsetX, qreal AOffsetY);
    void ScrollTo(qreal AX, qreal AY);

    // The desktop bars (nullptr until the desktop look is chosen).
    TScrollLayBar* VScrollBar() const { return FVScrollBar; }
    TScrollLayBar* HScrollBar() const { return FHScrollBar; }
    // The mobile indicator in the layer's coordinates (empty when there is none to draw).
    QRectF IndicatorRect() const;
    // The mobile track: the rightmost 6 pixels over the full height.
    QRectF TrackRect() const;
    // Whether a drag is under way (a press over the layer, not yet released).
    bool IsPressed() const { return FPress; }

    // A point of the hub (main window coordinates) in scene coordinates, through the main
    // window and the scene's view; false without a view.
    bool HubToScene(const QPointF& APoint, QPointF& AScene) const;
    // Whether a scene point lies on a shown scroll bar, which drags by itself.
    bool IsOverBar(const QPointF& AScenePoint) const;

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

private:
    // The input hub's handlers (main window coordinates).
    void HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void HubMouseMove(QObject* ASender, Qt::KeyboardModifiers AShift, float AX, float AY);
    void HubMouseUp(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void HubMouseWheel(QObject* ASender, Qt::KeyboardModifiers AShift, int AWheelDelta, bool& AHandled);
    qreal ViewScale() const;
    void UpdateBars();
    void ShowIndicator();
    void FadeTick();
    void MoveViewport();
    qreal VMaximum() const;
    qreal HMaximum() const;

    TScrollLayBar* FVScrollBar = nullptr;
    TScrollLayBar* FHScrollBar = nullptr;
    QSizeF FViewportSize;
    QSizeF FMaxValue;
    QGraphicsItem* FViewport = nullptr;
    bool FIsMobilePlatform = false;
    TAlphaColor FTrackColor = 0xFFF0F0F0u;
    TAlphaColor FIndicatorColor = 0xFF000000u;
    qreal FTrackAlpha = 0;
    qreal FIndicatorAlpha = 0;
    TMobileScrollTrackMode FTrackMode = TMobileScrollTrackMode::StNone;
    TShellOS FMobileOS = SoIOS;
    TClockTimer* FFadeTimer = nullptr;
    int FFadeTicks = 0;
    bool FAutoHide = true;
    bool FShowScrollBars = true;
    qreal FHPosition = 0;
    qreal FVPosition = 0;
    qreal FAniDuration = 1000;
    qreal FStartAlpha = 0.3;
    bool FPress = false;
    QPointF FDownPos;
    bool FCanHoriScroll = false;
    bool FIsAppScroll = false;
    bool FIsFocused = false;
    bool FIsLocked = true;
    int FWheelRest = 0;
};
