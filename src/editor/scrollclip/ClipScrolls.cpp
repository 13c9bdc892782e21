/*
 * Draws and drives the two marks that cut a tall page into a fixed top zone, a scrolling part and
 * a fixed bottom zone. The marks' positions hold the result: ClipAreaRect and ScrollViewRect work
 * it out from them when asked. A mark passes its mouse moves to the overlay, which limits the step
 * and moves the mark through SetValue. Pressing a mark activates the overlay, so that it paints
 * its zones; releasing deactivates it, which raises OnChange. The ratio and offsets must be set
 * before ChangeLayout, since place, size and mark visibility are worked out from them there.
 */
#include "editor/scrollclip/ClipScrolls.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"

namespace {

// The pixel size of the zone labels and of the value label.
constexpr int KZoneTextSize = 18;
constexpr int KValueTextSize = 10;
// A zone is labelled only when it is taller than this.
constexpr float KLabelledZone = 20;

// The value label beside a mark: plain text that never takes the pointer.
class TClipScrollValueLabel : public TVantControl {
public:
    explicit TClipScrollValueLabel(TVantControl* AParent) : TVantControl(AParent)
    {
        SetHitTest(false);
        SetBounds(28, -2, 60, 17);
        SetVisible(false);
    }
    void SetText(const QString& AValue)
    {
        FText = AValue;
        Repaint();
    }
    void Paint(QPainter& ACanvas) override
    {
        ApplySysFont(ACanvas, 0xFF000000, KValueTextSize);
        ACanvas.drawText(LocalRect(), Qt::AlignLeft | Qt::AlignVCenter, FText);
    }

private:
    QString FText;
};

QColor Colour(TAlphaColor AValue)
{
    return QColor::fromRgba(AValue);
}

// A zone label centred in the zone.
void DrawZoneText(QPainter& ACanvas, const QRectF& AZone, const QString& AText, TAlphaColor AColor)
{
    ACanvas.save();
    QFont font;
    font.setFamily(GetSysDefaultFontFamily());
    font.setPixelSize(KZoneTextSize);
    ACanvas.setFont(font);
    ACanvas.setPen(Colour(AColor));
    ACanvas.drawText(AZone, Qt::AlignCenter | Qt::TextSingleLine, AText);
    ACanvas.restore();
}

} // namespace

// =======================================================================================
// TClipScrollControlPoint

TClipScrollControlPoint::TClipScrollControlPoint(TVantControl* AOwner) : TVantControl(AOwner)
{
    SetSize(QSizeF(KDefaultWidth, KDefaultHeight));
    SetAutoCapture(true);
    FText = new TClipScrollValueLabel(this);
}

QPainterPath TClipScrollControlPoint::TagPath()
{
    // A tag 20 x 11 whose point faces left (towards the page).
    QPainterPath path;
    path.moveTo(0, 5.5);
    path.lineTo(7, 0);
    path.lineTo(20, 0);
    path.lineTo(20, 11);
    path.lineTo(7, 11);
    path.closeSubpath();
    return path;
}

// Read back from the position, not from FValue, so a mark moved by SetY alone reports the new
// value. With the default height of 12, a Y of 94 gives 100.
float TClipScrollControlPoint::Value() const
{
    return Y() + Height() / 2;
}

void TClipScrollControlPoint::SetValue(float AValue)
{
    FValue = AValue;
    SetY(AValue - Height() / 2);
}

void TClipScrollControlPoint::SetColor(TAlphaColor AValue)
{
    FColor = AValue;
    FFill = AValue;
    Repaint();
}

void TClipScrollControlPoint::SetBorderColor(TAlphaColor AValue)
{
    FBorderColor = AValue;
    Repaint();
}

bool TClipScrollControlPoint::LabelVisible() const
{
    return FText->Visible();
}

TClipScrollWorker* TClipScrollControlPoint::Overlay() const
{
    // Gives null under a parent of another type; the callers then use a scale of 1 or skip the
    // drag step.
    return qobject_cast<TClipScrollWorker*>(ParentControl());
}

void TClipScrollControlPoint::ShowValueLabel()
{
    const TClipScrollWorker* overlay = Overlay();
    const float scale = overlay ? overlay->LabelScale() : 1.0f;
    // Only the shown number is scaled; the mark stays in overlay units. With a picture 750 wide
    // over a page 375 wide the scale is 2, and a mark at 120.5 reads 241.
    FLabelText = QString::asprintf("%d", RoundHalfEven<int>(double(Value()) * scale));
    static_cast<TClipScrollValueLabel*>(FText)->SetText(FLabelText);
    FText->SetVisible(true);
}

void TClipScrollControlPoint::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    FFill = FDownColor;
    FIsDrag = true;
    FOldPoint = QPointF(AX, AY);
    ShowValueLabel();
    Repaint();
    if (OnPressDown)
        OnPressDown(this);
}

void TClipScrollControlPoint::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    if (!FIsDrag)
        return;
    // The mark is moved first, so an OnPressMove handler reads the new value.
    if (TClipScrollWorker* overlay = Overlay())
        overlay->DragMark(this, AY);
    if (OnPressMove)
        OnPressMove(this);
}

void TClipScrollControlPoint::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    // Kept because the flag is cleared before the callback runs; a release without a press here is
    // not reported.
    const bool wasDrag = FIsDrag;
    FIsDrag = false;
    FFill = FColor;
    FText->SetVisible(false);
    Repaint();
    if (wasDrag && OnPressUp)
        OnPressUp(this);
}

void TClipScrollControlPoint::DoMouseEnter()
{
    TVantControl::DoMouseEnter();
    if (!FIsDrag)
        FFill = FHoverColor;
    Repaint();
}

void TClipScrollControlPoint::DoMouseLeave()
{
    TVantControl::DoMouseLeave();
    // A drag keeps the pressed colour even when the pointer leaves the tag; MouseUp puts the
    // normal one back.
    if (!FIsDrag)
        FFill = FColor;
    Repaint();
}

bool TClipScrollControlPoint::PointInObjectLocal(float AX, float AY) const
{
    return AX >= 0 && AX <= 20 && AY >= 0 && AY <= Height();
}

void TClipScrollControlPoint::Paint(QPainter& ACanvas)
{
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setBrush(Colour(FFill));
    ACanvas.setPen(QPen(Colour(FBorderColor), 1));
    ACanvas.drawPath(TagPath().translated(0.5, 0.5));
    ACanvas.restore();
}

// =======================================================================================
// TClipScrollWorker

TClipScrollWorker::TClipScrollWorker(TVantControl* AOwner) : TVantControl(AOwner)
{
    // The overlay lies over the page: only its marks take the pointer.
    SetHitTest(false);
    FTopCtrlPoint = new TClipScrollControlPoint(this);
    FBottomCtrlPoint = new TClipScrollControlPoint(this);
    for (TClipScrollControlPoint* mark : {FTopCtrlPoint, FBottomCtrlPoint}) {
        mark->SetColor(FCtrlPointColor);
        mark->SetBorderColor(FCtrlPointBorderColor);
        mark->SetHoverColor(FCtrlPointHoverColor);
        mark->SetDownColor(FCtrlPointDownColor);
        // Hidden at first; ChangeLayout shows them once the page proves tall enough to scroll.
        mark->SetVisible(false);
        mark->OnPressDown = [this](QObject*) { MarkPressed(); };
        mark->OnPressUp = [this](QObject*) { MarkReleased(); };
        mark->OnPressMove = [this](QObject*) { Repaint(); };
    }
}

void TClipScrollWorker::SetSourceControl(TVantControl* AValue)
{
    FSourceControl = AValue;
    ResetLayout(true);
    SetVisible(true);
}

void TClipScrollWorker::SetActived(bool AValue)
{
    FActived = AValue;
    if (TVantControl* parent = ParentControl()) {
        if (AValue)
            parent->MoveControl(this, parent->ControlsCount() - 1);
        else
            parent->MoveControl(this, 0);
    }
    // Raised on every call with false, even when the overlay was already inactive.
    if (!AValue && OnChange)
        OnChange(this);
    Repaint();
}

void TClipScrollWorker::SetIsAreaVisible(bool AValue)
{
    FIsAreaVisible = AValue;
    Repaint();
}

void TClipScrollWorker::SetIsShowClipAreaOnly(bool AValue)
{
    FIsShowClipAreaOnly = AValue;
    Repaint();
}

void TClipScrollWorker::SetIsCtrlPointVisible(bool AValue)
{
    FIsCtrlPointVisible = AValue;
    FTopCtrlPoint->SetVisible(AValue);
    FBottomCtrlPoint->SetVisible(AValue);
}

void TClipScrollWorker::SetFixViewAreaColor(TAlphaColor AValue)
{
    FFixViewAreaColor = AValue;
    Repaint();
}

void TClipScrollWorker::SetCtrlPointColor(TAlphaColor AValue)
{
    FCtrlPointColor = AValue;
    FTopCtrlPoint->SetColor(AValue);
    FBottomCtrlPoint->SetColor(AValue);
}

void TClipScrollWorker::SetCtrlPointBorderColor(TAlphaColor AValue)
{
    FCtrlPointBorderColor = AValue;
    FTopCtrlPoint->SetBorderColor(AValue);
    FBottomCtrlPoint->SetBorderColor(AValue);
}

void TClipScrollWorker::SetCtrlPointHoverColor(TAlphaColor AValue)
{
    FCtrlPointHoverColor = AValue;
    FTopCtrlPoint->SetHoverColor(AValue);
    FBottomCtrlPoint->SetHoverColor(AValue);
}

void TClipScrollWorker::SetCtrlPointDownColor(TAlphaColor AValue)
{
    FCtrlPointDownColor = AValue;
    FTopCtrlPoint->SetDownColor(AValue);
    FBottomCtrlPoint->SetDownColor(AValue);
}

QRectF TClipScrollWorker::SourceAvailableRect() const
{
    if (!FSourceControl)
        return QRectF();
    QRectF r = FSourceControl->LocalRect();
    // The offset moves the rectangle, and the size change then acts on the right and bottom edges
    // alone: 375 x 2000 with offsets (10, 20) and (-20, -40) becomes 355 x 1960 at (10, 20).
    r.translate(FPosOffset.width(), FPosOffset.height());
    r.setWidth(r.width() + FSizeOffset.width());
    r.setHeight(r.height() + FSizeOffset.height());
    return r;
}

float TClipScrollWorker::ScreenHeight()
{
    if (FProjectAspectRatio == 0)
        FProjectAspectRatio = 1;
    // The ratio is width to height: a width of 375 and a ratio of 0.5625 give 666.67, cut to 666,
    // plus 1 is 667.
    return std::trunc(float(SourceAvailableRect().width()) / FProjectAspectRatio) + 1;
}

QRectF TClipScrollWorker::ClipAreaRect() const
{
    const qreal top = RoundHalfEven<int>(FTopCtrlPoint->Value());
    const qreal bottom = RoundHalfEven<int>(FBottomCtrlPoint->Value());
    return QRectF(QPointF(0, top), QPointF(Width() - KMarkRoom, bottom));
}

void TClipScrollWorker::SetClipAreaRect(const QRectF& AValue)
{
    // Only the top and bottom count. A rectangle without width that runs from 100 to 600 still
    // sets the marks to 100 and 600; the whole-page case needs both edges at 0.
    if (AValue.isEmpty() && AValue.top() == 0 && AValue.bottom() == 0) {
        FTopCtrlPoint->SetValue(0);
        FBottomCtrlPoint->SetValue(Height());
    } else {
        FTopCtrlPoint->SetValue(float(AValue.top()));
        FBottomCtrlPoint->SetValue(float(AValue.bottom()));
    }
    Repaint();
}

QRectF TClipScrollWorker::ScrollViewRect()
{
    const QRectF a = SourceAvailableRect();
    const float t = FTopCtrlPoint->Value();
    const float b = FBottomCtrlPoint->Value();
    // What is left of one screen after both fixed zones. On a page 2000 high with a screen of 667
    // and marks at 100 and 1900 that is 667 - 100 - 100 = 467, so the zone runs from 100 to 567.
    const float h = ScreenHeight() - t - (float(a.height()) - b);
    const QRectF r(a.left(), t, a.width(), h);
    // Apart from rounding, the last test holds when the screen is at least as tall as the page, so
    // nothing would scroll. A height of 0 or less means the fixed zones fill the screen.
    if (r.width() <= 0 || r.height() <= 0 || r.height() >= ClipAreaRect().height())
        return QRectF();
    return r;
}

void TClipScrollWorker::ChangeLayout(bool AChangeValue, float ATopPointValue, float ABottomPointValue)
{
    if (!FSourceControl)
        return;
    const QRectF a = SourceAvailableRect();
    QPointF place = a.topLeft();
    // The overlay is placed in its parent's coordinates, while the rectangle is in the source's.
    if (TVantControl* parent = ParentControl())
        place = FSourceControl->mapToItem(parent, place);
    SetPosition(place);
    SetSize(QSizeF(a.width() + KMarkRoom, a.height()));
    FTopCtrlPoint->SetX(float(a.width()));
    FBottomCtrlPoint->SetX(float(a.width()));
    if (AChangeValue) {
        FTopCtrlPoint->SetValue(ATopPointValue);
        FBottomCtrlPoint->SetValue(ATopPointValue == 0 && ABottomPointValue == 0 ? float(a.height())
                                                                                 : ABottomPointValue);
    }
    SetVisible(true);
    // Must come after the size and the values, because ClipAreaRect reads both. With a screen of
    // 667 the marks need a page higher than 669.
    SetIsCtrlPointVisible(!ClipAreaRect().isEmpty() && a.height() > ScreenHeight() + 2);
    Repaint();
}

// With false the marks keep their values; the zeros are ignored and the place, size and visibility
// are worked out anew.
void TClipScrollWorker::ResetLayout(bool AIsInitCtrlPointValue)
{
    if (AIsInitCtrlPointValue)
        ChangeLayout(true, 0, Height());
    else
        ChangeLayout(false, 0, 0);
}

float TClipScrollWorker::LabelScale() const
{
    const float available = FSourceControl ? float(SourceAvailableRect().width()) : 0;
    // Covers a missing source as well, so the source is not touched below and nothing is divided
    // by 0.
    if (available <= 0)
        return 1;
    if (FSourceWidth > 0)
        return float(FSourceWidth) / available;
    return FSourceControl->Width() / available;
}

void TClipScrollWorker::MarkPressed()
{
    SetActived(true);
    if (OnCtrlPointPressDown)
        OnCtrlPointPressDown(this);
    Repaint();
}

void TClipScrollWorker::MarkReleased()
{
    // This raises OnChange first, so the new clip area has been reported by the time
    // OnCtrlPointPressUp runs.
    SetActived(false);
    if (OnCtrlPointPressUp)
        OnCtrlPointPressUp(this);
    Repaint();
}

void TClipScrollWorker::DragMark(TClipScrollControlPoint* AMark, float APointerY)
{
    // Reset always gives a ratio before the marks show; without one nothing can be
    // divided and the mark stays.
    if (FProjectAspectRatio == 0)
        return;
    // The page's height beyond one screen. Keeping the marks at least this far apart keeps the two
    // fixed zones together within one screen: with a page of 2000 and a screen of 667 it is 1333,
    // so a lower mark at 1900 stops the upper one at 567.
    const float g = float(SourceAvailableRect().height()) - ScreenHeight();
    // The pointer's y is relative to the mark, which moves with it, so the shift is added to the
    // present Y: pressed at 5, now at 25, a Y of 94 becomes 114.
    float y = APointerY - float(AMark->FOldPoint.y()) + AMark->Y();
    const float half = AMark->Height() / 2;
    if (AMark == FTopCtrlPoint) {
        // Half a mark may stick out, so that its centre can reach 0 or the overlay's height. The
        // later limit wins when the two conflict.
        y = std::max(y, -half);
        y = std::min(y, FBottomCtrlPoint->Y() - g);
    } else {
        y = std::max(y, FTopCtrlPoint->Y() + g);
        y = std::min(y, Height() - half);
    }
    AMark->SetValue(y + half);
    AMark->ShowValueLabel();
    Repaint();
}

QString TClipScrollWorker::ScrollZoneText(float AHeight)
{
    return QString::asprintf("%s %dpx", "此区域为滚动区", RoundHalfEven<int>(AHeight));
}

QString TClipScrollWorker::FixedZoneText(float AHeight)
{
    return QString::asprintf("%s %dpx", "此区域被固定，禁止滚动", RoundHalfEven<int>(AHeight));
}

void TClipScrollWorker::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
}

void TClipScrollWorker::Paint(QPainter& ACanvas)
{
    TVantControl::Paint(ACanvas);
    if (!FActived)
        return;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, false);
    const QRectF clip = ClipAreaRect();
    // Whole pixels at top and bottom, inset by half a pixel.
    const QRectF snapped =
        QRectF(QPointF(clip.left(), std::round(clip.top())), QPointF(clip.right(), std::round(clip.bottom())))
            .adjusted(0.5, 0.5, -0.5, -0.5);
    if (FIsAreaVisible)
        ACanvas.fillRect(snapped, Colour(FClipAreaColor));
    const QRectF scroll = ScrollViewRect();
    if (!scroll.isEmpty()) {
        // Showing the clip area alone drops this fill, not the outline or the label.
        if (FIsAreaVisible && !FIsShowClipAreaOnly)
            ACanvas.fillRect(scroll, Colour(FScrollViewAreaColor));
        ACanvas.setPen(QPen(Colour(FClipLineColor), 1));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(scroll.adjusted(0.5, 0.5, -0.5, -0.5));
        if (scroll.height() > KLabelledZone)
            DrawZoneText(ACanvas, scroll, ScrollZoneText(float(scroll.height())), 0xFF000000);
    }
    // The inset is rounded away again: a clip bottom of 1900 is 1899.5 here and gives 1900, halves
    // going to even.
    const qreal bottom = RoundHalfEven<int>(snapped.bottom());
    if (bottom < RoundHalfEven<int>(Height())) {
        ACanvas.setPen(QPen(Colour(FClipLineColor), 1));
        ACanvas.drawLine(QPointF(0, bottom), QPointF(snapped.width(), bottom));
    }
    if (FIsAreaVisible) {
        const QRectF above(QPointF(snapped.left(), 0), QPointF(snapped.right(), snapped.top()));
        const QRectF below(QPointF(snapped.left(), snapped.bottom()), QPointF(snapped.right(), Height()));
        // The labels give the zones' heights as the marks set them.
        const float heights[2] = {float(clip.top()), Height() - float(clip.bottom())};
        // The inset makes a filled zone half a pixel taller than its label says: an upper mark at
        // 100 fills 100.5 but reads 100px.
        const QRectF zones[2] = {above, below};
        for (int i = 0; i < 2; ++i) {
            if (zones[i].height() <= 0)
                continue;
            ACanvas.fillRect(zones[i], Colour(FFixViewAreaColor));
            if (heights[i] > KLabelledZone)
                DrawZoneText(ACanvas, zones[i], FixedZoneText(heights[i]), 0xFFFFFFFF);
        }
    }
    ACanvas.restore();
}
