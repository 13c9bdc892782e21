/*
 * Lays two scroll bars and four size buttons along a box, paints the size label and the overflow
 * markers, and turns input into callbacks; the scrolled content itself is moved and resized by the
 * listeners. SetBoundRect places the bars, SetContentSize sets their range, and both end in
 * UpdateLayout, which hangs the buttons on the bars' ends. A moved bar goes through BarChanged to
 * OnScroll. A held button goes through DoChangeContent to OnChangeContentSize, and that step books
 * the next one for as long as FPressed stays true. Set the content size before the scroll values,
 * since it gives the bars their maxima.
 */
#include "editor/assist/ScrollViewController.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "foundation/core/Rounding.h"
#include "foundation/core/VantClock.h"

namespace {

// The thickness of the band along the box, and the room kept at each end of a bar for a button.
constexpr float KSvcBarSize = 16;
constexpr float KSvcButtonSize = 14;
// The limit is in screen pixels, so it depends on the zoom: at zoom 2 growth stops near 3000 page
// units.
constexpr float KSvcMaxContent = 6000;
constexpr int KSvcRepeatMs = 10;

TShiftState SvcShiftOf(Qt::KeyboardModifiers AKeys)
{
    return TVantControl::ShiftStateOf(AKeys, Qt::NoButton);
}

} // namespace

// =======================================================================================
// TScrollViewControllerBar

TScrollViewControllerBar::TScrollViewControllerBar(Qt::Orientation AOrientation, TScrollViewController* AController)
    : TScrollLayBar(AOrientation, AController), FController(AController)
{
}

// The order matters: a press may move the value at once, and OnScrollBefore has to hear the one
// from before.
void TScrollViewControllerBar::mousePressEvent(QGraphicsSceneMouseEvent* AEvent)
{
    FController->BarBeforeChange();
    TScrollLayBar::mousePressEvent(AEvent);
}

// The base handler is not called, so the controller alone decides how far the wheel scrolls.
// Accepting the event keeps it from the items below.
void TScrollViewControllerBar::wheelEvent(QGraphicsSceneWheelEvent* AEvent)
{
    FController->WheelOverBar(AEvent->delta(), AEvent->modifiers());
    AEvent->accept();
}

// =======================================================================================
// TScrollViewSizeButton

TScrollViewSizeButton::TScrollViewSizeButton(TScrollViewController* AController, bool ADir, float ASign)
    : TVantControl(AController), FController(AController), FDir(ADir), FSign(ASign)
{
    SetSize(QSizeF(KSvcButtonSize, KSvcButtonSize));
    SetAutoCapture(true);
    // Without focus the button would get no key events, and Ctrl pressed during a hold would go
    // unnoticed.
    SetCanFocus(true);
    setToolTip(ASign < 0 ? QStringLiteral("收缩 (按下 Ctrl 加速)") : QStringLiteral("扩展 (按下 Ctrl 加速)"));
    SetVisible(false);
}

void TScrollViewSizeButton::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    FController->ButtonDown(this, AButton, AShift);
}

void TScrollViewSizeButton::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    FController->ButtonUp();
}

// Leaving the button ends the hold. Coming back does not resume it; that takes a new press.
void TScrollViewSizeButton::DoMouseLeave()
{
    TVantControl::DoMouseLeave();
    FController->ButtonLeave();
}

// Looks at the modifiers, not the key, so pressing or releasing Ctrl during a hold changes the
// step. Every key is accepted and goes no further while the button has the focus.
void TScrollViewSizeButton::keyPressEvent(QKeyEvent* AEvent)
{
    FController->ButtonKey(AEvent->modifiers());
    AEvent->accept();
}

void TScrollViewSizeButton::keyReleaseEvent(QKeyEvent* AEvent)
{
    FController->ButtonKey(AEvent->modifiers());
    AEvent->accept();
}

// =======================================================================================
// TScrollViewController

TScrollViewController::TScrollViewController(TVantControl* AParent) : TVantControl(AParent)
{
    SetAlign(TAlignLayout::Client);
    SetClipChildren(false);
    SetHitTest(false);
    SetCanFocus(false);
    FHScrollBar = new TScrollViewControllerBar(Qt::Horizontal, this);
    FVScrollBar = new TScrollViewControllerBar(Qt::Vertical, this);
    FHScrollBar->SetMax(100);
    FVScrollBar->SetMax(100);
    // Both bars share one handler because OnScroll carries both values together.
    FHScrollBar->OnChange = [this](qreal) { BarChanged(); };
    FVScrollBar->OnChange = [this](qreal) { BarChanged(); };
    FShrinkLeft = new TScrollViewSizeButton(this, true, -1);
    FExpandRight = new TScrollViewSizeButton(this, true, 1);
    FShrinkTop = new TScrollViewSizeButton(this, false, -1);
    FExpandBottom = new TScrollViewSizeButton(this, false, 1);
    UpdateInfo();
}

TScrollViewController::~TScrollViewController()
{
    // A pending step finds the controller gone through its context.
    FPressed = false;
}

void TScrollViewController::SetBoundRect(const QRectF& AValue)
{
    FBoundRect = AValue;
    const QRectF& r = FBoundRect;
    float vx = float(r.right());
    float hy = float(r.bottom());
    // Without a parent the controller's own size decides which side the bars go to.
    const QSizeF parentSize = ParentControl() ? ParentControl()->Size() : Size();
    // No room below or to the right: the bar goes to the other side of the box.
    if (parentSize.height() - KSvcBarSize <= r.bottom())
        hy = float(r.top()) - KSvcBarSize;
    // In a parent 800 wide, a box ending at 790 is past 800 - 16 = 784, so the vertical bar goes
    // to the left of the box.
    if (parentSize.width() - KSvcBarSize <= r.right())
        vx = float(r.left()) - KSvcBarSize;
    // The bar starts 16 in from the corner and is 32 shorter than the box, leaving a button's room
    // at each end: a box 200 high gives a bar of 168. A box under 32 gives length 0, not a
    // negative one.
    FVScrollBar->setPos(vx, r.top() + KSvcBarSize);
    FVScrollBar->SetLength(std::max(0.0, r.height() - 2 * KSvcBarSize));
    FVScrollBar->SetViewportSize(r.height() - 2);
    FHScrollBar->setPos(r.left() + KSvcBarSize, hy);
    FHScrollBar->SetLength(std::max(0.0, r.width() - 2 * KSvcBarSize));
    FHScrollBar->SetViewportSize(r.width() - 2);
    // Must come last: the buttons are placed from the bars' new positions.
    UpdateLayout();
}

void TScrollViewController::SetContentSize(const QSizeF& AValue)
{
    FContentSize = AValue;
    FHScrollBar->SetMax(AValue.width());
    FVScrollBar->SetMax(AValue.height());
    UpdateInfo();
    UpdateLayout();
}

// A hidden bar keeps its value but reports 0. That includes the time when the controller itself is
// hidden, since its child items then count as invisible too.
float TScrollViewController::HScrollValue() const
{
    return FHScrollBar->isVisible() ? float(FHScrollBar->Value()) : 0;
}

float TScrollViewController::VScrollValue() const
{
    return FVScrollBar->isVisible() ? float(FVScrollBar->Value()) : 0;
}

void TScrollViewController::SetHScrollValue(float AValue)
{
    FHScrollBar->SetValue(AValue);
}

void TScrollViewController::SetVScrollValue(float AValue)
{
    FVScrollBar->SetValue(AValue);
}

void TScrollViewController::SetIsShowHScrollBar(bool AValue)
{
    FIsShowHScrollBar = AValue;
    UpdateLayout();
}

void TScrollViewController::SetIsShowVScrollBar(bool AValue)
{
    FIsShowVScrollBar = AValue;
    UpdateLayout();
}

void TScrollViewController::SetProjectPlatform(TVantPlatform AValue)
{
    FProjectPlatform = AValue;
    Repaint();
}

// The zoom moves nothing here; it changes the page units in the label and the width of the
// markers.
void TScrollViewController::SetScaleValue(float AValue)
{
    FScaleValue = AValue;
    UpdateInfo();
    Repaint();
}

// Turns the content size back into whole page units: 450 pixels at zoom 1.5 reads 300. A zoom of 0
// counts as 1 to avoid dividing by it.
void TScrollViewController::UpdateInfo()
{
    const float scale = FScaleValue != 0 ? FScaleValue : 1;
    FInfoText = QStringLiteral("w : %1  h : %2")
                    .arg(RoundHalfEven<qint64>(FContentSize.width() / scale))
                    .arg(RoundHalfEven<qint64>(FContentSize.height() / scale));
}

// Shows or hides each bar with its two buttons, then places the buttons from where the bars are
// now, so the bars have to be moved first.
void TScrollViewController::UpdateLayout()
{
    FHScrollBar->setVisible(FIsShowHScrollBar);
    FVScrollBar->setVisible(FIsShowVScrollBar);
    FShrinkLeft->SetVisible(FIsShowHScrollBar);
    FExpandRight->SetVisible(FIsShowHScrollBar);
    FShrinkTop->SetVisible(FIsShowVScrollBar);
    FExpandBottom->SetVisible(FIsShowVScrollBar);
    const QPointF h = FHScrollBar->pos();
    const QPointF v = FVScrollBar->pos();
    const qreal hWidth = FHScrollBar->boundingRect().width();
    const qreal vHeight = FVScrollBar->boundingRect().height();
    // For a bar at x 116 and 168 wide the buttons go to 100 and 284.
    FShrinkLeft->SetPosition(QPointF(h.x() - KSvcBarSize, h.y()));
    FExpandRight->SetPosition(QPointF(h.x() + hWidth, h.y()));
    FShrinkTop->SetPosition(QPointF(v.x(), v.y() - KSvcBarSize));
    FExpandBottom->SetPosition(QPointF(v.x(), v.y() + vHeight));
    Repaint();
}

// Reports both values rounded to whole pixels, even if one bar moved. The old values are those of
// the previous report, kept in FLastH and FLastV.
void TScrollViewController::BarChanged()
{
    if (!OnScroll)
        return;
    const float h = RoundHalfEven<float>(FHScrollBar->Value());
    const float v = RoundHalfEven<float>(FVScrollBar->Value());
    const float oldH = FLastH;
    const float oldV = FLastV;
    FLastH = h;
    FLastV = v;
    OnScroll(this, h, v, oldH, oldV);
}

void TScrollViewController::BarBeforeChange()
{
    if (OnScrollBefore)
        OnScrollBefore(this, RoundHalfEven<float>(FHScrollBar->Value()), RoundHalfEven<float>(FVScrollBar->Value()), 0,
                       0);
}

void TScrollViewController::WheelOverBar(int AWheelDelta, Qt::KeyboardModifiers AKeys)
{
    // Left for TakeWheel, through which the page learns that this wheel turn is already used.
    FWheelTaken = true;
    // A delta of 120 moves the bar by 36, or by 120 with Ctrl. It is subtracted, so a positive
    // delta goes back towards the start.
    const float d = float(AWheelDelta) * (AKeys.testFlag(Qt::ControlModifier) ? 1.0f : 0.3f);
    TScrollLayBar* bar = AKeys.testFlag(Qt::ShiftModifier) ? static_cast<TScrollLayBar*>(FHScrollBar)
                                                           : static_cast<TScrollLayBar*>(FVScrollBar);
    BarBeforeChange();
    bar->SetValue(std::clamp<qreal>(bar->Value() - d, 0, bar->Max()));
}

// Reading clears the flag, so a second call without a new wheel event returns false.
bool TScrollViewController::TakeWheel()
{
    const bool taken = FWheelTaken;
    FWheelTaken = false;
    return taken;
}

void TScrollViewController::ButtonDown(TScrollViewSizeButton* AButton, Qt::MouseButton AMouseButton, TShiftState AShift)
{
    // Must be set before DoChangeContent, which does nothing while it is false.
    FPressed = true;
    if (AMouseButton != Qt::LeftButton)
        return;
    AButton->setFocus(Qt::MouseFocusReason);
    FStep = AShift.Contains(ssCtrl) ? 10 : 1;
    DoChangeContent(AButton->Dir(), 500, AButton->Sign());
}

// Stops no timer: the step already booked finds FPressed false and ends the chain.
void TScrollViewController::ButtonUp()
{
    FPressed = false;
    Repaint();
}

void TScrollViewController::ButtonLeave()
{
    FPressed = false;
}

QVariant TScrollViewController::itemChange(GraphicsItemChange AChange, const QVariant& AValue)
{
    // Hidden with a button held (the edit ended under it), the release never comes: the
    // repetition stops here, or it would go on growing the next scroll view shown.
    if (AChange == ItemVisibleHasChanged && !AValue.toBool())
        FPressed = false;
    return TVantControl::itemChange(AChange, AValue);
}

// DoChangeContent reads FStep afresh at each step, so the speed changes in the middle of a hold.
void TScrollViewController::ButtonKey(Qt::KeyboardModifiers AKeys)
{
    FStep = SvcShiftOf(AKeys).Contains(ssCtrl) ? 10 : 1;
}

// One step: work out the new size, tell the listener, take the size over, move the bar by the same
// amount and book the next step.
void TScrollViewController::DoChangeContent(bool ADir, int ADelay, float AStep)
{
    Q_UNUSED(ADelay);
    if (!FPressed)
        return;
    QSizeF size = FContentSize;
    // The sign comes from the button and the amount from Ctrl: shrinking with Ctrl gives 10 * -1 =
    // -10.
    const float d = FStep * AStep;
    if (ADir)
        size.setWidth(size.width() + d);
    else
        size.setHeight(size.height() + d);
    // The box is the outer bound, so it wins over the maximum: the content never gets smaller than
    // the box, even if the box is above 6000. With a box of 300, content of 305 less 10 stays at
    // 300.
    size.setWidth(std::max(std::min(size.width(), qreal(KSvcMaxContent)), FBoundRect.width()));
    size.setHeight(std::max(std::min(size.height(), qreal(KSvcMaxContent)), FBoundRect.height()));
    if (OnChangeContentSize) {
        OnChangeContentSize(this, size);
        // Keeps the size in pixels, including what a listener loses by rounding to page units. At
        // zoom 4 single-pixel steps add up here until they make a whole unit. It also raises the
        // bar's maximum before the value moves below.
        SetContentSize(size);
    }
    // The bar moves with the size, so the edge being grown or shrunk stays in view.
    if (ADir)
        SetHScrollValue(HScrollValue() + d);
    else
        SetVScrollValue(VScrollValue() + d);
    Repaint();
    // Asked again because the listener may have ended the hold, for instance by hiding the
    // controller. The check inside the closure covers a release during the wait.
    if (FPressed)
        AutoScroll([this, ADir, AStep] {
            if (FPressed)
                DoChangeContent(ADir, 5, AStep);
        });
}

void TScrollViewController::AutoScroll(std::function<void()> AProc)
{
    TClockTimer::singleShot(KSvcRepeatMs, this, std::move(AProc));
}

void TScrollViewController::Paint(QPainter& ACanvas)
{
    QFont font = ACanvas.font();
    font.setPixelSize(12);
    ACanvas.setFont(font);
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    const QColor face = QColor::fromRgba(0xFFDDDDDDu);
    const QColor sign = QColor::fromRgba(0xFF444444u);
    const auto minusBox = [&](const QRectF& ABox) {
        QPainterPath path;
        path.addRoundedRect(ABox, 2, 2);
        ACanvas.fillPath(path, face);
        const QPointF c = ABox.center();
        ACanvas.fillRect(QRectF(QPointF(ABox.left() + 2, c.y() - 1), QPointF(ABox.right() - 2, c.y() + 1)), sign);
    };
    // A plus is the minus with an upright stroke over it.
    const auto plusBox = [&](const QRectF& ABox) {
        minusBox(ABox);
        const QPointF c = ABox.center();
        ACanvas.fillRect(QRectF(QPointF(c.x() - 1, ABox.top() + 2), QPointF(c.x() + 1, ABox.bottom() - 2)), sign);
    };
    if (FIsShowHScrollBar) {
        const QRectF bar(FHScrollBar->pos(), FHScrollBar->boundingRect().size());
        // Same places as in UpdateLayout, so the painted signs lie under the buttons that take the
        // presses; change both together. The inset turns the 16 pixel square into one of 14.
        const QRectF left =
            QRectF(bar.left() - KSvcBarSize, bar.top(), KSvcBarSize, bar.height()).adjusted(1, 1, -1, -1);
        minusBox(left);
        // The second box is one bar and one button room further on: 168 + 16 = 184 for a bar of
        // 168.
        plusBox(left.translated(bar.width() + KSvcBarSize, 0));
    }
    if (FIsShowVScrollBar) {
        const QRectF bar(FVScrollBar->pos(), FVScrollBar->boundingRect().size());
        const QRectF top = QRectF(bar.left(), bar.top() - KSvcBarSize, bar.width(), KSvcBarSize).adjusted(1, 1, -1, -1);
        minusBox(top);
        plusBox(top.translated(0, bar.height() + KSvcBarSize));
    }
    if (FIsShowHScrollBar || FIsShowVScrollBar) {
        // Measured with the font set on the canvas above, so the backing fits the text.
        const QFontMetricsF metrics(font);
        QRectF label(FBoundRect.topLeft(), QSizeF(metrics.horizontalAdvance(FInfoText), metrics.height()));
        label.translate(0, -label.height());
        const QPointF h = FHScrollBar->pos();
        // The bar went above the box, where the label would be; the label moves up over it.
        if (h.y() < FBoundRect.top())
            label.moveTo(FBoundRect.left(), h.y() - KSvcBarSize);
        // Makes room for the 5 pixel margin of the white backing.
        label.translate(5, -5);
        // No room at the top: the label goes below the horizontal bar. Box top 10 and label height
        // 15 give 10 - 15 - 5 = -10, so with the bar at 400 the label starts at 421.
        if (label.top() < 0)
            label.moveTo(FBoundRect.left(), h.y() + KSvcBarSize + 5);
        ACanvas.save();
        // The saved state keeps the lower opacity to the backing; the text is drawn at full
        // strength.
        ACanvas.setOpacity(ACanvas.opacity() * 0.4);
        ACanvas.fillRect(label.adjusted(-5, -5, 5, 5), Qt::white);
        ACanvas.restore();
        ACanvas.setPen(Qt::black);
        ACanvas.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FInfoText);
    }
    PaintMarkers(ACanvas);
}

void TScrollViewController::PaintMarkers(QPainter& ACanvas)
{
    if (FProjectPlatform == MtMobile || FProjectPlatform == MtPad)
        return;
    // The markers are 16 page units wide and grow with the zoom: 24 pixels at 1.5.
    const qreal t = FScaleValue * 16;
    const QRectF& r = FBoundRect;
    const bool narrower = r.width() < FContentSize.width();
    const bool lower = r.height() < FContentSize.height();
    const QColor fill = QColor::fromRgba(0xAAFFFFFFu);
    QPen dashed(QColor::fromRgba(0xAAFF0000u), 1, Qt::DashLine);
    const auto strip = [&](const QRectF& AStrip) {
        ACanvas.fillRect(AStrip, fill);
        ACanvas.setPen(dashed);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(AStrip);
    };
    // The corner is filled by itself, because the two strips stop short of it when both are drawn.
    if (narrower || lower)
        ACanvas.fillRect(QRectF(QPointF(r.right() - t, r.bottom() - t), r.bottomRight()), fill);
    if (lower) {
        // The half-pixel inset puts the one-pixel dashed line on pixel centres, so it stays sharp.
        QRectF s =
            QRectF(QPointF(r.right() - t, r.top()), QPointF(r.right() - 1, r.bottom())).adjusted(0.5, 0.5, -0.5, -0.5);
        // Shortened only if the bottom strip is drawn too, which also needs the horizontal bar;
        // otherwise this strip runs the full height.
        if (narrower && FIsShowHScrollBar)
            s.setBottom(s.bottom() - t);
        strip(s);
    }
    if (FIsShowHScrollBar && narrower) {
        QRectF s = QRectF(QPointF(r.left(), r.bottom() - t), QPointF(r.right(), r.bottom() - 1))
                       .adjusted(0.5, 0.5, -0.5, -0.5);
        if (lower)
            s.setRight(s.right() - t);
        strip(s);
    }
}
