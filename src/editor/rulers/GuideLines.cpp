/*
 * Lets the user pull guide lines out of the rulers, drag them and drop them outside the content to
 * remove them. A guide line is a pair: a marker widget on the ruler strip and a line control on
 * the page layer, which the marker creates and deletes. Mouse events on either end in the marker's
 * PointerDown, PointerMove and PointerUp, so the drag state lives in the marker alone. Its centre,
 * in strip coordinates, is the leading value from which the line's position and the value tip
 * follow. The new-line buttons make such a pair during a drag and pass their remaining mouse
 * events on to its marker.
 */
#include "editor/rulers/GuideLines.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "components/VantGroup.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/rulers/Rulers.h"
#include "foundation/core/Rounding.h"

namespace {

// The colours are laid out as alpha, red, green, blue: 0xB241C7D6 is the RGB value 41C7D6 with
// alpha 0xB2, which is 178 of 255.
constexpr TAlphaColor KMarkerFill = 0xB241C7D6;
constexpr TAlphaColor KMarkerBorder = 0xFF1E828C;
constexpr TAlphaColor KDefaultFill = 0x3341C7D6;
constexpr TAlphaColor KDefaultBorder = 0xFF41C7D6;
constexpr TAlphaColor KLockedFill = 0x80FF461F;
constexpr TAlphaColor KTipFill = 0xFFFACF4E;

// The colour with its alpha replaced.
TAlphaColor WithAlpha(TAlphaColor AColor, int AAlpha)
{
    // AAlpha is not range-checked and must lie in 0 to 255. With 102 (0x66), 0x3341C7D6 becomes
    // 0x6641C7D6.
    return (AColor & 0x00FFFFFFu) | (TAlphaColor(AAlpha) << 24);
}

} // namespace

// =======================================================================================
// the base of the markers

TGuideLineBaseButton::TGuideLineBaseButton(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AParent)
    : QWidget(AParent), FContainer(AContainer), FIsHori(AIsHori)
{
    // The painted pointer takes up 10 of the 20 pixels; the rest of the widget stays empty but
    // still receives the mouse.
    if (AIsHori)
        resize(8, 20);
    else
        resize(20, 8);
}

void TGuideLineBaseButton::SetButtonColor(TAlphaColor AValue)
{
    FButtonColor = AValue;
    update();
}

void TGuideLineBaseButton::SetButtonBorderColor(TAlphaColor AValue)
{
    FButtonBorderColor = AValue;
    update();
}

void TGuideLineBaseButton::SetIsShow(bool AValue)
{
    // The widget itself stays visible to Qt and merely paints nothing, unlike SetShown, which
    // really hides marker and line.
    FIsShow = AValue;
    // A marker that is not shown takes no presses either.
    setAttribute(Qt::WA_TransparentForMouseEvents, !AValue);
    update();
}

void TGuideLineBaseButton::SetIsLocked(bool AValue)
{
    FIsLocked = AValue;
    update();
}

double TGuideLineBaseButton::GetCenter() const
{
    // This is the exact value last set, not one read back from the widget's position, so moving
    // the widget without SetCenter leaves it stale.
    return FCenter;
}

void TGuideLineBaseButton::SetCenter(double AValue)
{
    // The unrounded value is stored first; just the widget's position is rounded. A marker 8 wide
    // with centre 100.5 goes to x 96 (96.5, half to even), while GetCenter still returns 100.5.
    FCenter = AValue;
    // Widgets sit on whole pixels.
    if (FIsHori)
        move(RoundHalfEven(AValue - width() / 2.0), y());
    else
        move(x(), RoundHalfEven(AValue - height() / 2.0));
}

void TGuideLineBaseButton::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    const TAlphaColor fill = UpdateFillColor();
    if (!FIsShow)
        return;
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (FIsHori)
        shape.addPolygon(QPolygonF({{0, 0}, {8, 0}, {8, 5}, {4, 10}, {0, 5}, {0, 0}}));
    else
        shape.addPolygon(QPolygonF({{0, 0}, {5, 0}, {10, 4}, {5, 8}, {0, 8}, {0, 0}}));
    shape.closeSubpath();
    // Inside the control by half the stroke.
    const QTransform fit =
        QTransform::fromTranslate(0.5, 0.5).scale(FIsHori ? 7.0 / 8 : 9.0 / 10, FIsHori ? 9.0 / 10 : 7.0 / 8);
    // The 8 wide side is mapped to 0.5..7.5 and the 10 long side to 0.5..9.5, so a stroke one
    // pixel wide ends exactly at the widget's edge instead of being cut off.
    const QPainterPath drawn = fit.map(shape);
    // The locked colours win over whatever UpdateFillColor chose, including a hover colour.
    canvas.fillPath(drawn, QColor::fromRgba(FIsLocked ? KLockedFill : fill));
    canvas.setPen(QPen(QColor::fromRgba(FIsLocked ? LockedStrokeColor : FButtonBorderColor), 1));
    canvas.drawPath(drawn);
}

void TGuideLineBaseButton::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    // The base only records the hover; a derived class turns it into a colour in UpdateFillColor,
    // hence the repaint.
    FHovered = true;
    update();
}

void TGuideLineBaseButton::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    FHovered = false;
    update();
}

// =======================================================================================
// the marker of a guide line

TGuideLineButton::TGuideLineButton(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AStrip)
    : TGuideLineBaseButton(AContainer, AIsHori, AStrip)
{
    FButtonColor = KMarkerFill;
    FButtonBorderColor = KMarkerBorder;
    setCursor(AIsHori ? Qt::SplitHCursor : Qt::SplitVCursor);
    FLine = new TGuideLine(this, AIsHori);
}

TGuideLineButton::~TGuideLineButton()
{
    // The marker owns its line, so the two disappear together; deleting a null pointer does
    // nothing.
    delete FLine.data();
}

void TGuideLineButton::SetLineColor(TAlphaColor AValue)
{
    FLineColor = AValue;
    FLine->SetColor(AValue);
}

TAlphaColor TGuideLineButton::UpdateFillColor() const
{
    return FButtonColor;
}

void TGuideLineButton::UpdateAbsoluteOffsetValue()
{
    // Taken from the marker's centre, so SetCenter has to come first. PointerMove leaves the
    // offset alone; PointerUp renews it once the drag is over.
    FAbsoluteOffsetValue = FContainer->RulerPosToAbsolute(FIsHori, float(GetCenter()));
}

void TGuideLineButton::SetShown(bool AValue)
{
    setVisible(AValue);
    FLine->SetVisible(AValue);
}

QPointF TGuideLineButton::ToAbsolute(const QPointF& APoint, bool ALine) const
{
    // ALine tells whose coordinates APoint is in. Line points are converted by the line itself;
    // marker points go through the container, which has to be an ancestor of the marker for mapTo
    // to work.
    if (ALine)
        return FLine->LocalToAbsolute(APoint);
    return FContainer->PaneToAbsolute(mapTo(FContainer, APoint));
}

bool TGuideLineButton::OnSelectionGrip(const QPointF& APoint, bool ALine, QPointF& AAbsolute) const
{
    TVantPageWorker* worker = FContainer->Worker();
    // Without a selection AAbsolute is left unset, so callers may use it only after a true result.
    if (!worker || !worker->SelFrame() || !worker->ActiveGroup() || worker->ActiveGroup()->SelItems().isEmpty())
        return false;
    AAbsolute = ToAbsolute(APoint, ALine);
    return worker->SelFrame()->IsSizeHotContainPoint(AAbsolute);
}

void TGuideLineButton::LineFollowsMarker()
{
    // The strip and the page layer have different coordinates, so the centre can't be handed to
    // the line as it is.
    FLine->SetValue(FContainer->StripToLayer(FIsHori, float(GetCenter())));
}

void TGuideLineButton::PointerDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& APoint, bool ALine)
{
    // This has to precede the tip: its Update places itself by the container's current marker and
    // gives up when there is none.
    FContainer->SetCurrentGuidelineButton(this);
    QPointF absolute;
    if (OnSelectionGrip(APoint, ALine, absolute)) {
        // The grip of the selection beneath the line takes the press.
        FContainer->Worker()->SelFrameMouseDown(AButton, AShift, absolute, false);
        return;
    }
    if (AButton != Qt::LeftButton)
        return;
    // A locked line gets here too and shows its value; PointerMove is what keeps it from moving.
    FDragging = true;
    if (ALine)
        FLine->SetAutoCapture(true);
    // Kept in the coordinates of the control that was pressed, marker or line. The moves of the
    // same drag have to come from that same control, or the difference would be meaningless.
    FMouseDownPoint = APoint;
    FContainer->ValueShower()->Pop({FIsHori, FIsLocked, float(GetCenter())});
}

void TGuideLineButton::PointerMove(TShiftState AShift, const QPointF& APoint, bool ALine)
{
    // Without a drag, or on a locked line, the move is only a hover. The line lies above the
    // selection's grips, so it has to pass the move on to the frame.
    if (FIsLocked || !FDragging) {
        QPointF absolute;
        TVantPageWorker* worker = FContainer->Worker();
        if (ALine && OnSelectionGrip(APoint, ALine, absolute)) {
            // The grip test works with absolute coordinates, but the frame's MouseMove expects its
            // own local ones.
            const QPointF local = worker->SelFrame()->AbsoluteToLocal(absolute);
            worker->SelFrame()->MouseMove(AShift, float(local.x()), float(local.y()));
            // The pointer is over the line, so the line has to borrow the cursor the frame has
            // just chosen; ResetCursor below restores it once the grip is left.
            FLine->setCursor(worker->SelFrame()->cursor());
        } else if (ALine) {
            FLine->ResetCursor();
        }
        return;
    }
    // The marker follows the pointer; the point is in the coordinates of the control that
    // got the event, which moves with the marker.
    SetCenter(GetCenter() + (FIsHori ? APoint.x() - FMouseDownPoint.x() : APoint.y() - FMouseDownPoint.y()));
    // FMouseDownPoint stays unchanged during the drag: pressed at 4 and now at 7, the centre grows
    // by 3, the control moves along, and the pointer is at about 4 in it again.
    LineFollowsMarker();
    // Tested after both have moved. Outside the content the pair is only hidden, so dragging back
    // brings it into view again; PointerUp decides on the removal.
    const bool inside = FContainer->IsLineInsideContentArea(this);
    setVisible(inside);
    FLine->SetVisible(inside);
    FContainer->UpdateGuideLineValueList();
    FContainer->ValueShower()->Update({FIsHori, FIsLocked, float(GetCenter())});
}

void TGuideLineButton::PointerUp(Qt::MouseButton AButton, TShiftState AShift, const QPointF& APoint,
                                 const QPointF& AGlobal, bool ALine)
{
    Q_UNUSED(AShift);
    Q_UNUSED(APoint);
    // The flag is cleared before any callback runs, so a handler that causes further moves no
    // longer drags the line.
    const bool dragged = FDragging;
    FDragging = false;
    FLine->SetAutoCapture(false);
    FContainer->SetCurrentGuidelineButton(this);
    if (dragged) {
        // Renewed before the callback, so that a listener finds the offset matching the new value.
        // It runs after every left press that began a drag, even if the pointer never moved.
        UpdateAbsoluteOffsetValue();
        if (FContainer->OnGuideLineValueChange)
            FContainer->OnGuideLineValueChange(this, FLine->Value());
        FContainer->ValueShower()->Close();
        if (!FContainer->IsLineInsideContentArea(this)) {
            // Removed after this handler: the work area forgets it now and frees it later.
            if (OnRemove)
                OnRemove(this);
            return;
        }
    }
    Q_UNUSED(ALine);
    if (AButton == Qt::RightButton) {
        // popup() returns at once, so the menu's actions run after this handler has finished.
        if (QMenu* menu = FContainer->GuideLinePopupMenu())
            menu->popup(AGlobal.toPoint());
    }
}

void TGuideLineButton::ForwardedMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers,
                                          const QPointF& AGlobal)
{
    // Mapping the global point into the marker makes the forwarded press look like one on the
    // marker itself, so the same drag code serves both.
    PointerDown(AButton, TVantControl::ShiftStateOf(AModifiers, AButton), mapFromGlobal(AGlobal), false);
}

void TGuideLineButton::ForwardedMouseMove(Qt::KeyboardModifiers AModifiers, const QPointF& AGlobal)
{
    // The left button is reported as held because the forwarding button starts a drag with that
    // one only.
    PointerMove(TVantControl::ShiftStateOf(AModifiers, Qt::LeftButton), mapFromGlobal(AGlobal), false);
}

void TGuideLineButton::ForwardedMouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers,
                                        const QPointF& AGlobal)
{
    PointerUp(AButton, TVantControl::ShiftStateOf(AModifiers, Qt::NoButton), mapFromGlobal(AGlobal), AGlobal, false);
}

void TGuideLineButton::mousePressEvent(QMouseEvent* AEvent)
{
    PointerDown(AEvent->button(), TVantControl::ShiftStateOf(AEvent->modifiers(), AEvent->buttons()),
                AEvent->position(), false);
    // An ignored mouse event would go on to the parent widget, here the ruler strip.
    AEvent->accept();
}

void TGuideLineButton::mouseMoveEvent(QMouseEvent* AEvent)
{
    PointerMove(TVantControl::ShiftStateOf(AEvent->modifiers(), AEvent->buttons()), AEvent->position(), false);
    AEvent->accept();
}

void TGuideLineButton::mouseReleaseEvent(QMouseEvent* AEvent)
{
    PointerUp(AEvent->button(), TVantControl::ShiftStateOf(AEvent->modifiers(), AEvent->buttons()), AEvent->position(),
              AEvent->globalPosition(), false);
    AEvent->accept();
}

// =======================================================================================
// the new-guide-line buttons

TGuideLineDefaultButton::TGuideLineDefaultButton(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AParent)
    : TGuideLineBaseButton(AContainer, AIsHori, AParent)
{
    FButtonColor = KDefaultFill;
    FButtonBorderColor = KDefaultBorder;
    setToolTip(QStringLiteral("拽动此按钮或直接从标尺拽出，添加参考线"));
}

TAlphaColor TGuideLineDefaultButton::UpdateFillColor() const
{
    // Hovering raises the alpha from 51 (0x33) to 102, twice as opaque, in the same colour.
    return FHovered ? WithAlpha(FButtonColor, 102) : FButtonColor;
}

void TGuideLineDefaultButton::mousePressEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    if (AEvent->button() != Qt::LeftButton)
        return;
    // A press creates nothing yet; it only arms the drag, and mouseMoveEvent adds the line once
    // the pointer has gone far enough.
    FDragNoted = true;
    FDownPoint = AEvent->position();
    FContinuing = nullptr;
}

void TGuideLineDefaultButton::mouseMoveEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    // Qt keeps sending the moves to the widget that was pressed, so the new marker gets none by
    // itself and depends on this forwarding.
    if (FContinuing) {
        FContinuing->ForwardedMouseMove(AEvent->modifiers(), AEvent->globalPosition());
        return;
    }
    if (!FDragNoted)
        return;
    const QPointF p = AEvent->position();
    // A jitter of up to 3 pixels on both axes still counts as a click; 4 on either one starts the
    // line.
    if (std::abs(p.x() - FDownPoint.x()) <= 3 && std::abs(p.y() - FDownPoint.y()) <= 3)
        return;
    // Disarmed before the line is added, so one press yields one line at most.
    FDragNoted = false;
    // The value is taken in the strip that carries the new marker, so that the line
    // appears under the pointer.
    TVantRulerManager* manager = FContainer->RulerManager();
    TRuler* ruler = FIsHori ? manager->HoriRuler() : manager->VertRuler();
    const QPointF local = ruler->Content()->mapFromGlobal(AEvent->globalPosition());
    TGuideLineValue value;
    value.IsHori = FIsHori;
    value.Value = float(FIsHori ? local.x() : local.y());
    TGuideLineButton* button = FContainer->DoAddGuideLine(value, true);
    FContinuing = button;
    // The marker first needs a press to enter its drag state. The move that follows at the same
    // point covers no distance, but it places the line and hides the pair at once if the pointer
    // is outside the content.
    button->ForwardedMouseDown(Qt::LeftButton, AEvent->modifiers(), AEvent->globalPosition());
    if (FContinuing)
        FContinuing->ForwardedMouseMove(AEvent->modifiers(), AEvent->globalPosition());
}

void TGuideLineDefaultButton::mouseReleaseEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    FDragNoted = false;
    if (TGuideLineButton* button = FContinuing.data()) {
        // Forgotten before the release is forwarded, because PointerUp may have the marker
        // removed.
        FContinuing = nullptr;
        button->ForwardedMouseUp(AEvent->button(), AEvent->modifiers(), AEvent->globalPosition());
    }
}

// =======================================================================================
// the line

TGuideLine::TGuideLine(TGuideLineButton* AButton, bool AIsHori) : FButton(AButton), FIsHori(AIsHori)
{
    // AIsHori names the ruler, not the line's direction: a line of the horizontal ruler stands
    // upright, so its width is the thickness and X its value.
    if (AIsHori)
        SetWidth(KThickness);
    else
        SetHeight(KThickness);
    ResetCursor();
}

void TGuideLine::SetColor(TAlphaColor AValue)
{
    FColor = AValue;
    Repaint();
}

float TGuideLine::Value() const
{
    // The value is the middle of the control's thickness, and SetValue subtracts the same half, so
    // the two are exact inverses.
    return FIsHori ? X() + Width() / 2 : Y() + Height() / 2;
}

void TGuideLine::SetValue(float AValue)
{
    if (FIsHori)
        SetX(AValue - Width() / 2);
    else
        SetY(AValue - Height() / 2);
}

void TGuideLine::ResetCursor()
{
    setCursor(FIsHori ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TGuideLine::Paint(QPainter& ACanvas)
{
    // One pixel down the middle of the 5, filled as a rectangle: a stroked line as long as
    // the page goes through the painter's slow path every time the view scrolls.
    const QColor color = QColor::fromRgba(FColor);
    // The stripe from 2 to 3 has its middle at 2.5, half of the 5, so it is drawn where Value()
    // says. The remaining pixels only make the line easier to grab.
    if (FIsHori)
        ACanvas.fillRect(QRectF(2, 0, 1, Height()), color);
    else
        ACanvas.fillRect(QRectF(0, 2, Width(), 1), color);
}

void TGuideLine::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    // The point is passed on in the line's coordinates; the final true tells the marker so.
    FButton->PointerDown(AButton, AShift, QPointF(AX, AY), true);
}

void TGuideLine::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    FButton->PointerMove(AShift, QPointF(AX, AY), true);
}

void TGuideLine::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    const QPointF local(AX, AY);
    QPointF global = LocalToAbsolute(local);
    // The popup menu needs a screen position. The absolute point is taken as one in the scroll
    // area's viewport, which can map it to the screen.
    if (QWidget* viewport = FButton->Container()->ScrollAreaViewport())
        global = viewport->mapToGlobal(global);
    FButton->PointerUp(AButton, AShift, local, global, true);
}

// =======================================================================================
// the layer

TGuidLineContainer::TGuidLineContainer()
{
    SetHitTest(false);
    // The scene offers presses by shape: the layer declines them, its lines take theirs.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

// =======================================================================================
// the value tip

TGuideLineValueShower::TGuideLineValueShower(TVantPageWorkContainer* AContainer)
    : QWidget(AContainer), FContainer(AContainer)
{
    resize(50, 22);
    FLabel = new QLabel(this);
    FLabel->setGeometry(rect());
    FLabel->setAlignment(Qt::AlignCenter);
    // The tip appears close to the pointer and must not take the mouse events of the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QString TGuideLineValueShower::Text() const
{
    return FLabel->text();
}

void TGuideLineValueShower::Pop(const TGuideLineValue& AValue)
{
    if (FContainer->RulerManager()->RulerMode() != rmPixel)
        return;
    // Placed and filled before it is shown, so it doesn't flash up at its previous position with
    // the old number.
    Update(AValue);
    raise();
    show();
}

void TGuideLineValueShower::Update(const TGuideLineValue& AValue)
{
    TGuideLineButton* button = FContainer->CurrentGuidelineButton();
    if (!button)
        return;
    TVantRulerManager* manager = FContainer->RulerManager();
    QPointF t = button->mapTo(FContainer, QPointF(0, 0));
    // The tip is moved past the ruler by the ruler's thickness and then a little further, so that
    // it lies over the page beside the line.
    if (AValue.IsHori)
        t = QPointF(t.x(), t.y() + manager->HoriRuler()->height()) + QPointF(8, 4);
    else
        t = QPointF(t.x() + manager->VertRuler()->width(), t.y()) + QPointF(4, 8);
    // Kept inside the scroll area's client area.
    TVantPageWorkScrollArea* area = FContainer->ScrollArea();
    QPointF inArea = area->mapFrom(FContainer, t);
    // A tip that would cross the right or bottom edge is pushed back: 50 wide at x 780 in a client
    // width of 800, it moves to 750.
    if (inArea.x() + width() > area->ClientWidth())
        inArea.setX(area->ClientWidth() - width());
    if (inArea.y() + height() > area->ClientHeight())
        inArea.setY(area->ClientHeight() - height());
    t = area->mapTo(FContainer, inArea);
    move(RoundHalfEven(t.x()), RoundHalfEven(t.y()));
    if (manager->RulerMode() != rmPixel)
        return;
    TVantPageWorker* worker = FContainer->Worker();
    if (!worker || !worker->Content())
        return;
    // The page's zero point is brought into the coordinates of the marker's strip, the ones
    // AValue.Value is in; only then can the two be subtracted.
    const QPointF zero = button->parentWidget()->mapFrom(
        FContainer, FContainer->AbsoluteToPane(worker->Content()->LocalToAbsolute(QPointF(0, 0))));
    const double origin = AValue.IsHori ? zero.x() : zero.y();
    // Dividing by the zoom turns screen distance into page pixels: value 250, origin 50 and scale
    // 2 give 100. The distance has no sign, so 50 pixels before the origin reads the same as 50
    // after it.
    const double scale = area->WorkerScale();
    if (scale > 0)
        FLabel->setText(QString::number(RoundHalfEven<qint64>(std::abs(AValue.Value - origin) / scale)));
}

void TGuideLineValueShower::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor::fromRgba(KTipFill));
    // Only the background is painted here; the label is a child widget, so Qt draws its text on
    // top afterwards.
    canvas.drawRoundedRect(QRectF(rect()), 10, 10);
}
