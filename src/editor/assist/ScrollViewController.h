#pragma once
// TScrollViewController: the overlay over a scroll view whose content panel is being
// edited. A horizontal and a vertical bar along the view scroll the content inside it;
// the buttons at the ends of each bar shrink or grow the content while they are held (one
// step about every 10 ms, ten times larger with Ctrl); a label above the view gives the
// content size in page units; on desktop, web and blank projects dashed markers show
// along the right and bottom edges where the content goes on beyond the view.
//
// The overlay fills its parent (the scroll area's control) and takes no presses itself;
// every size and value is in screen pixels.

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>

#include "components/VantControl.h"
#include "controls/ScrollLay.h"

class TScrollViewController;

using TScrollViewControllerScrollEvent =
    std::function<void(QObject* Sender, float ANewHValue, float ANewVValue, float AOldHValue, float AOldVValue)>;
using TScrollViewControllerChangeSizeEvent = std::function<void(QObject* Sender, const QSizeF& AValue)>;

// A bar of the controller: it reports a press before its value moves, and the wheel over
// it to the controller.
class TScrollViewControllerBar : public TScrollLayBar {
    Q_OBJECT
public:
    TScrollViewControllerBar(Qt::Orientation AOrientation, TScrollViewController* AController);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* AEvent) override;
    void wheelEvent(QGraphicsSceneWheelEvent* AEvent) override;

private:
    TScrollViewController* FController;
};

// One of the four buttons at the ends of the bars: a 14 x 14 area over the plus or minus
// the controller paints.
class TScrollViewSizeButton : public TVantControl {
    Q_OBJECT
public:
    // ADir: the horizontal bar's buttons; ASign: -1 shrinks, +1 grows.
    TScrollViewSizeButton(TScrollViewController* AController, bool ADir, float ASign);
    bool Dir() const { return FDir; }
    float Sign() const { return FSign; }

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseLeave() override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;

private:
    TScrollViewController* FController;
    bool FDir;
    float FSign;
};

class TScrollViewController : public TVantControl {
    Q_OBJECT
public:
    explicit TScrollViewController(TVantControl* AParent = nullptr);
    ~TScrollViewController() override;

    // ---- sizes and values (screen pixels) ----
    QRectF BoundRect() const { return FBoundRect; }
    // Places the bars along the box (above it or left of it when the parent leaves no
    // room below or to the right).
    void SetBoundRect(const QRectF& AValue);
    QSizeF ContentSize() const { return FContentSize; }
    void SetContentSize(const QSizeF& AValue);
    // The bar's value while it is shown, else 0.
    float HScrollValue() const;
    float VScrollValue() const;
    void SetHScrollValue(float AValue);
    void SetVScrollValue(float AValue);
    bool IsShowHScrollBar() const { return FIsShowHScrollBar; }
    void SetIsShowHScrollBar(bool AValue);
    bool IsShowVScrollBar() const { return FIsShowVScrollBar; }
    void SetIsShowVScrollBar(bool AValue);
    TVantPlatform ProjectPlatform() const { return FProjectPlatform; }
    void SetProjectPlatform(TVantPlatform AValue);
    // The page zoom.
    float ScaleValue() const { return FScaleValue; }
    void SetScaleValue(float AValue);
    // "w : <width>  h : <height>" in page units.
    QString InfoText() const { return FInfoText; }

    // ---- parts ----
    TScrollViewControllerBar* HScrollBar() const { return FHScrollBar; }
    TScrollViewControllerBar* VScrollBar() const { return FVScrollBar; }
    TScrollViewSizeButton* ShrinkLeftButton() const { return FShrinkLeft; }
    TScrollViewSizeButton* ExpandRightButton() const { return FExpandRight; }
    TScrollViewSizeButton* ShrinkTopButton() const { return FShrinkTop; }
    TScrollViewSizeButton* ExpandBottomButton() const { return FExpandBottom; }
    bool IsPressed() const { return FPressed; }
    float StepValue() const { return FStep; }

    // ---- operations ----
    void UpdateInfo();
    void UpdateLayout();
    // One step of growing (ASign > 0) or shrinking the content; horizontal when ADir. Only
    // while a button is held; the next step follows 10 ms later.
    void DoChangeContent(bool ADir, int ADelay, float AStep);
    // Runs AProc once, 10 ms later.
    void AutoScroll(std::function<void()> AProc);
    // The wheel over a bar: AWheelDelta × 0.3 (× 1 with Ctrl) off the vertical bar, off the
    // horizontal one with Shift; kept within 0 … the bar's maximum.
    void WheelOverBar(int AWheelDelta, Qt::KeyboardModifiers AKeys);
    // Whether a wheel event was taken since the last call (the page does not scroll then).
    bool TakeWheel();

    // ---- the buttons' input ----
    void ButtonDown(TScrollViewSizeButton* AButton, Qt::MouseButton AMouseButton, TShiftState AShift);
    void ButtonUp();
    void ButtonLeave();
    void ButtonKey(Qt::KeyboardModifiers AKeys);
    // A bar is about to change.
    void BarBeforeChange();

    void Paint(QPainter& ACanvas) override;

    TScrollViewControllerScrollEvent OnScroll;
    TScrollViewControllerScrollEvent OnScrollBefore;
    TScrollViewControllerChangeSizeEvent OnChangeContentSize;

protected:
    QVariant itemChange(GraphicsItemChange AChange, const QVariant& AValue) override;

private:
    void BarChanged();
    void PaintMarkers(QPainter& ACanvas);

    QRectF FBoundRect;
    QSizeF FContentSize;
    bool FIsShowHScrollBar = true;
    bool FIsShowVScrollBar = true;
    TVantPlatform FProjectPlatform = MtDesktop;
    float FScaleValue = 1;
    QString FInfoText;
    bool FPressed = false;
    float FStep = 1;
    float FLastH = 0;
    float FLastV = 0;
    bool FWheelTaken = false;
    TScrollViewControllerBar* FHScrollBar = nullptr;
    TScrollViewControllerBar* FVScrollBar = nullptr;
    TScrollViewSizeButton* FShrinkLeft = nullptr;
    TScrollViewSizeButton* FExpandRight = nullptr;
    TScrollViewSizeButton* FShrinkTop = nullptr;
    TScrollViewSizeButton* FExpandBottom = nullptr;
};
