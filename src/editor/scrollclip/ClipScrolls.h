#pragma once
// The scroll-area editor over a tall phone or pad page: two marks just right of the
// page's right edge divide the page into a fixed zone at the top, the part that scrolls
// in preview and a fixed zone at the bottom. While a mark is held the overlay paints the
// zones with their heights. The result is the clip area: a rectangle from the upper
// mark's value down to the lower one's.

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

#include "components/VantControl.h"

using TClipScrollNotifyEvent = std::function<void(QObject* Sender)>;

class TClipScrollWorker;

// One mark: a small tag whose point faces the page, dragged up and down; a label right of
// it shows its value while it is held.
class TClipScrollControlPoint : public TVantControl {
    Q_OBJECT
public:
    explicit TClipScrollControlPoint(TVantControl* AOwner);

    // The mark's vertical centre in the overlay; setting it moves the mark there.
    float Value() const;
    void SetValue(float AValue);

    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor AValue);
    TAlphaColor DownColor() const { return FDownColor; }
    void SetDownColor(TAlphaColor AValue) { FDownColor = AValue; }
    TAlphaColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(TAlphaColor AValue) { FHoverColor = AValue; }
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor AValue);
    // The colour the tag is filled with now (normal, hovered or pressed).
    TAlphaColor FillColor() const { return FFill; }
    bool IsDrag() const { return FIsDrag; }
    // The value label: its text and whether it shows.
    QString LabelText() const { return FLabelText; }
    bool LabelVisible() const;

    TClipScrollNotifyEvent OnPressDown;
    TClipScrollNotifyEvent OnPressUp;
    TClipScrollNotifyEvent OnPressMove;

    // The tag's outline in the mark's coordinates.
    static QPainterPath TagPath();
    static constexpr float KDefaultWidth = 120;
    static constexpr float KDefaultHeight = 12;

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    // Only the tag takes the pointer, not the room of the label beside it.
    bool PointInObjectLocal(float AX, float AY) const override;
    void Paint(QPainter& ACanvas) override;

private:
    friend class TClipScrollWorker;
    TClipScrollWorker* Overlay() const;
    // The label shows the value (scaled by the source's width to the available width).
    void ShowValueLabel();

    TAlphaColor FDownColor = 0;
    TAlphaColor FColor = 0;
    TAlphaColor FHoverColor = 0;
    TAlphaColor FBorderColor = 0;
    TAlphaColor FFill = 0;
    float FValue = 0;
    bool FIsDrag = false;
    QPointF FOldPoint;
    TVantControl* FText = nullptr;
    QString FLabelText;
};

// The overlay: a child of the page worker as large as the page plus the room of the marks.
class TClipScrollWorker : public TVantControl {
    Q_OBJECT
public:
    explicit TClipScrollWorker(TVantControl* AOwner);

    TClipScrollControlPoint* TopCtrlPoint() const { return FTopCtrlPoint; }
    TClipScrollControlPoint* BottomCtrlPoint() const { return FBottomCtrlPoint; }

    // A picture of the source; only the value label's scale uses its width.
    void SetSourceBitmap(const QImage& AValue) { FSourceWidth = AValue.isNull() ? 0 : AValue.width(); }
    TVantControl* SourceControl() const { return FSourceControl; }
    // Stores the control, lays the overlay out with fresh values and shows it.
    void SetSourceControl(TVantControl* AValue);

    bool Actived() const { return FActived; }
    // Pressed marks activate the overlay (brought to the front); deactivating sends it to
    // the back and raises OnChange.
    void SetActived(bool AValue);
    bool IsAreaVisible() const { return FIsAreaVisible; }
    void SetIsAreaVisible(bool AValue);
    float ProjectAspectRatio() const { return FProjectAspectRatio; }
    void SetProjectAspectRatio(float AValue) { FProjectAspectRatio = AValue; }
    bool IsShowClipAreaOnly() const { return FIsShowClipAreaOnly; }
    void SetIsShowClipAreaOnly(bool AValue);
    QSizeF PosOffset() const { return FPosOffset; }
    void SetPosOffset(const QSizeF& AValue) { FPosOffset = AValue; }
    QSizeF SizeOffset() const { return FSizeOffset; }
    void SetSizeOffset(const QSizeF& AValue) { FSizeOffset = AValue; }
    bool IsCtrlPointVisible() const { return FIsCtrlPointVisible; }
    void SetIsCtrlPointVisible(bool AValue);
    void SetFixViewAreaColor(TAlphaColor AValue);
    void SetCtrlPointColor(TAlphaColor AValue);
    void SetCtrlPointBorderColor(TAlphaColor AValue);
    void SetCtrlPointHoverColor(TAlphaColor AValue);
    void SetCtrlPointDownColor(TAlphaColor AValue);

    // The source's rectangle moved by PosOffset and grown by SizeOffset.
    QRectF SourceAvailableRect() const;
    // The height of one device screen at the source's width (a zero ratio counts as 1).
    float ScreenHeight();
    // From the upper mark's value to the lower one's (halves to even), page wide.
    QRectF ClipAreaRect() const;
    // The upper mark at the rectangle's top, the lower one at its bottom; the empty
    // rectangle puts them at 0 and at the overlay's height.
    void SetClipAreaRect(const QRectF& AValue);
    // The zone that scrolls in preview; empty when the part between the marks fits into
    // one screen.
    QRectF ScrollViewRect();

    // Places and sizes the overlay over the source (ChangeValue: the marks take the
    // values; both 0 puts the lower one at the page's bottom), shows it and shows the
    // marks when the page is taller than one screen + 2.
    void ChangeLayout(bool AChangeValue, float ATopPointValue, float ABottomPointValue);
    void ResetLayout(bool AIsInitCtrlPointValue);

    // The zone labels.
    static QString ScrollZoneText(float AHeight);
    static QString FixedZoneText(float AHeight);
    // The room right of the page that the marks take.
    static constexpr float KMarkRoom = 24;

    TClipScrollNotifyEvent OnChange;
    TClipScrollNotifyEvent OnCtrlPointPressDown;
    TClipScrollNotifyEvent OnCtrlPointPressUp;

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void Paint(QPainter& ACanvas) override;

private:
    friend class TClipScrollControlPoint;
    void MarkPressed();
    void MarkReleased();
    // One drag step of a mark to the pointer's y (in the mark's coordinates).
    void DragMark(TClipScrollControlPoint* AMark, float APointerY);
    // The width the value label scales by: the source picture's or control's.
    float LabelScale() const;

    TClipScrollControlPoint* FTopCtrlPoint = nullptr;
    TClipScrollControlPoint* FBottomCtrlPoint = nullptr;
    int FSourceWidth = 0;
    QPointer<TVantControl> FSourceControl;
    TAlphaColor FClipLineColor = 0xFFFF0000;
    TAlphaColor FClipAreaColor = 0x60FFD600;
    TAlphaColor FScrollViewAreaColor = 0x90FFD600;
    TAlphaColor FFixViewAreaColor = 0xA0000000;
    TAlphaColor FCtrlPointColor = 0x60FF461F;
    TAlphaColor FCtrlPointBorderColor = 0xFFFF461F;
    TAlphaColor FCtrlPointHoverColor = 0xA0FF461F;
    TAlphaColor FCtrlPointDownColor = 0xE0FF461F;
    bool FActived = false;
    bool FIsAreaVisible = true;
    float FProjectAspectRatio = 0;
    bool FIsShowClipAreaOnly = false;
    QSizeF FPosOffset{0, 0};
    QSizeF FSizeOffset{0, 0};
    bool FIsCtrlPointVisible = false;
};
