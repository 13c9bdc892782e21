/*
 * Sizes, recolours and draws three one-line input boxes: a capsule with a magnifier, and two boxes
 * with a stretched frame that carry arrows or a calendar at the right end. DoInitialize takes the
 * look pictures from the model and sets the starting size. PrepareCache then makes copies in the
 * current line colour, but only while the cached image is null, so SetStatus of the search box and
 * SetBorderColor of the framed boxes clear the copies before they repaint. DrawFace uses those
 * copies and lays the parts out from the box's current width and height.
 */
#include "components/kinds/forms/VantInputBoxes.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// Outline, magnifier and text of a disabled search box; pale frames of the stepper.
constexpr TAlphaColor InputDisabledColor = 0xFFCCCCCC;
constexpr TAlphaColor InputInkColor = 0xFF444444;
constexpr TAlphaColor InputGroundColor = 0xFFFFFFFF;
// The stepper's button at the right end.
constexpr qreal StepperButtonWidth = 20;
// The splitter's ends that keep their size when it is stretched.
constexpr int StepperLineEnd = 10;
// The largest calendar square of the date picker.
constexpr qreal PickerCalendarSize = 64;
constexpr const char* SearchStateElement = "state";

} // namespace

// =======================================================================================
// TVantSearchBox

void TVantSearchBox::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    FIconBmp = GetKindLookPicture(FModel, 3);
    // Only the pen's width is settled here, 2 for the sketch skin and 1 otherwise; DrawFace sets
    // its colour anew at each drawing.
    FStroke = QPen(QColor::fromRgba(InputInkColor), ComModelManager()->ComponentSkinType() == McSketch ? 2 : 1);
    SetMinSize(QSizeF(24, 24));
    SetBorderColor(InputInkColor);
    const int height = GetDefaultInputHeight();
    SetSize(QSizeF(4 * height, height));
    // The lowest height of the automatic size is the height the box starts with.
    FDefaultHeight = Height();
}

void TVantSearchBox::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantSearchBox::SetDefaultText()
{
    // The base runs first, so whatever text it puts in is cleared again and the box starts empty.
    TVantStyleTextComponent::SetDefaultText();
    FText.clear();
}

void TVantSearchBox::ResetText()
{
    TVantStyleTextComponent::ResetText();
    FText.clear();
}

// The null image makes PrepareCache recolour the magnifier for the new status. An unchanged status
// returns early and keeps the copy.
void TVantSearchBox::SetStatus(TVantComStatus1 AValue)
{
    if (AValue == FStatus)
        return;
    FStatus = AValue;
    FIconDrawingBmp = QImage();
    Repaint();
}

qreal TVantSearchBox::CornerRadius() const
{
    // A box of 96 by 24 gives 12, so its short ends are half circles.
    return std::min(Width() / 2.0, Height() / 2.0);
}

void TVantSearchBox::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}

// The 30 added to the text covers the 24 pixels before the text, where the magnifier stands, and 6
// spare at the right: a text 50.3 wide gives 51 + 30 = 81. The height grows with the font but does
// not fall below FDefaultHeight. Without a canvas, or with the automatic size off, the size stays
// as it is.
void TVantSearchBox::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas() || !IsAutoSize())
        return;
    PrepareCanvasFont();
    const QSizeF text = KindTextSize(FText, TextFont());
    SetSize(QSizeF(std::ceil(text.width()) + 30, std::max<qreal>(std::ceil(text.height()), FDefaultHeight)));
}

void TVantSearchBox::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    if (!FIconDrawingBmp.isNull() || FIconBmp.IsNull())
        return;
    // The magnifier's colour depends on the status alone and not on BorderColor, so a new border
    // colour needs no new copy.
    if (FStatus == CsDisabled)
        FIconDrawingBmp = ChangeBitmapColor(FIconBmp.Bitmap, InputDisabledColor);
    else
        FIconDrawingBmp = ChangeBitmapColor(FIconBmp.Bitmap, InputInkColor);
}

void TVantSearchBox::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const QRectF L = LocalRect();
    const bool disabled = FStatus == CsDisabled;
    // The box: a capsule filled with the colour, outlined inside its edge.
    FStroke.setColor(QColor::fromRgba(disabled ? InputDisabledColor : BorderColor()));
    const qreal r = CornerRadius();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath fill;
    fill.addRoundedRect(L, r, r);
    ACanvas.fillPath(fill, QColor::fromRgba(Color()));
    // QPainter centres a stroke on its path, so the outline is moved in by half the pen's width. A
    // pen of 2 moves it in by 1, and the stroke's outer edge then meets the edge of the box
    // instead of being cut off.
    const qreal half = FStroke.widthF() / 2;
    ACanvas.setPen(FStroke);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRoundedRect(L.adjusted(half, half, -half, -half), r, r);
    ACanvas.restore();
    // The magnifier, 16 x 16 at 8 pixels from the left, vertically centred.
    if (!FIconDrawingBmp.isNull())
        DrawKindPicture(ACanvas, FIconDrawingBmp, QRectF(8, L.height() / 2 - 8, 16, 16));
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    if (disabled)
        ACanvas.setPen(QColor::fromRgba(InputDisabledColor));
    // The text starts at 24, where the magnifier ends (8 + 16). DoMeasureSize counts on this
    // offset, so change the two together.
    DrawKindText(ACanvas, QRectF(QPointF(24, L.top()), L.bottomRight()), FText, false, 1, HaLeft, VaMiddle);
    ACanvas.restore();
}

void TVantSearchBox::PropertyToXML(pugi::xml_node ANode)
{
    // The base goes first because the state is added to the controlProperties node looked up
    // afterwards; without that node no state is written.
    TVantStyleTextComponent::PropertyToXML(ANode);
    if (pugi::xml_node props = ANode.child("controlProperties"))
        XmlSetChildText(props, SearchStateElement, EnumValueName(FStatus));
}

void TVantSearchBox::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    if (const pugi::xml_node props = ANode.child("controlProperties"))
        SetStatus(ReadKindEnum(props, SearchStateElement, FStatus));
}

// =======================================================================================
// TVantFramedTextBox

void TVantFramedTextBox::LoadLookFromModel()
{
    TVantTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantFramedTextBox::SetBorderColor(TAlphaColor AValue)
{
    TVantTextComponent::SetBorderColor(AValue);
    // DropPictures is virtual, so in the stepper this clears the splitter along with the frame.
    DropPictures();
    Repaint();
}

// FFramePicture is filled by the derived DoInitialize. While it is null no copy is made, and a
// later call tries again.
void TVantFramedTextBox::PrepareCache()
{
    TVantTextComponent::PrepareCache();
    if (FBorderBmp.isNull() && !FFramePicture.IsNull())
        FBorderBmp = ChangeBitmapColor(FFramePicture.Bitmap, FrameColor());
}

// =======================================================================================
// TVantNumericStepper

void TVantNumericStepper::DoInitialize()
{
    TVantFramedTextBox::DoInitialize();
    FFramePicture = GetKindLookPicture(FModel, 0);
    FBtnBmp = GetKindLookPicture(FModel, 1);
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    SetMinSize(QSizeF(10, 16));
    SetSize(QSizeF(75, GetDefaultInputHeight()));
}

void TVantNumericStepper::SetDefaultText()
{
    TVantFramedTextBox::SetDefaultText();
    FText = QStringLiteral("3");
}

TAlphaColor TVantNumericStepper::FrameColor() const
{
    // Both the frame and the splitter take this colour, through the two PrepareCache methods.
    return Status() != MsEnabled ? InputDisabledColor : BorderColor();
}

void TVantNumericStepper::DropPictures()
{
    TVantFramedTextBox::DropPictures();
    FSpliteBmp = QImage();
}

// The base makes the frame first. If the common line picture is not found, FSpliteBmp stays null
// and DrawFace leaves out just the splitter.
void TVantNumericStepper::PrepareCache()
{
    TVantFramedTextBox::PrepareCache();
    if (FSpliteBmp.isNull())
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("VLine_1")))
            FSpliteBmp = ChangeBitmapColor(*line, FrameColor());
}

void TVantNumericStepper::DrawFace(QPainter& ACanvas)
{
    TVantFramedTextBox::DrawFace(ACanvas);
    if (FBorderBmp.isNull())
        return;
    const QRectF L = LocalRect();
    const qreal W = Width();
    const qreal H = Height();
    // The whole box is painted white and then all but the last 20 pixels in Color, so the button
    // keeps a white ground. In a box narrower than the button the coloured part has zero width.
    ACanvas.fillRect(L, QColor::fromRgba(InputGroundColor));
    ACanvas.fillRect(QRectF(0, 0, std::max<qreal>(W - StepperButtonWidth, 0), H), QColor::fromRgba(Color()));
    const QRectF S(QPointF(L.right() - StepperButtonWidth, 0),
                   QPointF(L.right() - StepperButtonWidth + FSpliteBmp.width(), H));
    DrawKindScale9(ACanvas, FBorderBmp, FFramePicture.Scale9, L);
    // A box no wider than the button shows its ground and frame but no splitter, arrows or text.
    if (S.left() <= 0)
        return;
    if (!FSpliteBmp.isNull())
        DrawLineWithBitmap(&ACanvas, FSpliteBmp, S, StepperLineEnd, FSpliteBmp.height() - StepperLineEnd, true, 1,
                           false);
    if (!FBtnBmp.IsNull()) {
        const QSizeF size = FBtnBmp.Bitmap.size();
        // The arrows are centred in the button: with a width of 75 and a picture 8 wide, x is 75 -
        // 28 / 2 = 61, and the picture's middle, 65, is that of the button from 55 to 75. The y is
        // cut to a whole pixel, 7.5 becoming 7.
        const QPointF topLeft(W - (size.width() + StepperButtonWidth) / 2, std::trunc((H - size.height()) / 2));
        DrawKindPicture(ACanvas, FBtnBmp.Bitmap, QRectF(topLeft, size));
    }
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The text ends 23 pixels from the right edge, which leaves 3 between it and the splitter.
    DrawKindText(ACanvas, QRectF(QPointF(3, 3), QPointF(std::max<qreal>(W - 23, 0), H - 3)), FText, false, 1, HaRight,
                 VaMiddle);
    ACanvas.restore();
}

// =======================================================================================
// TVantDateTimePicker

void TVantDateTimePicker::DoInitialize()
{
    TVantFramedTextBox::DoInitialize();
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    SetMinSize(QSizeF(10, 24));
    FFramePicture = GetKindLookPicture(FModel, 0);
    FCalendarThumb = GetKindLookPicture(FModel, 1);
    const int height = GetDefaultInputHeight();
    SetSize(QSizeF(4 * height, height));
}

void TVantDateTimePicker::SetDefaultText()
{
    TVantFramedTextBox::SetDefaultText();
    FText = QStringLiteral("03 / 10 / 2014");
}

// A height of 100 gives a square of 64 from y 18 to 82. The left edge stops at 0, so in a box
// narrower than the square the result is narrower than it is high.
QRectF TVantDateTimePicker::CalendarRect() const
{
    const QRectF L = LocalRect();
    const qreal s = std::min<qreal>(Height(), PickerCalendarSize);
    return QRectF(QPointF(std::max<qreal>(L.right() - s, 0), (L.bottom() - s) / 2),
                  QPointF(L.right(), (L.bottom() + s) / 2));
}

void TVantDateTimePicker::DrawFace(QPainter& ACanvas)
{
    TVantFramedTextBox::DrawFace(ACanvas);
    if (FFramePicture.IsNull() || FCalendarThumb.IsNull())
        return;
    // The frame in its own colours stands in while there is no recoloured copy.
    const QImage& frame = FBorderBmp.isNull() ? FFramePicture.Bitmap : FBorderBmp;
    const QRectF L = LocalRect();
    const qreal H = Height();
    const QRectF I = CalendarRect();
    // The side is taken from the height because CalendarRect may have cut the width.
    const qreal s = I.height();
    ACanvas.fillRect(I.adjusted(1, 1, -1, -1), QColor::fromRgba(InputGroundColor));
    DrawKindPicture(ACanvas, FCalendarThumb.Bitmap, I);
    // The field ends 2 pixels before the calendar: a box of 96 by 24 has its field up to 70 and
    // its calendar from 72.
    const qreal right = L.right() - s - 2;
    ACanvas.fillRect(QRectF(L.topLeft(), QPointF(std::max(L.left(), right), L.bottom())), QColor::fromRgba(Color()));
    DrawKindScale9(ACanvas, frame, FFramePicture.Scale9, QRectF(L.topLeft(), QPointF(right, L.bottom())));
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The text keeps a quarter of the height free at the left and before the calendar; at 96 by 24
    // it runs from 6 to 66.
    DrawKindText(ACanvas, QRectF(QPointF(L.left() + H / 4, L.top()), QPointF(L.right() - s - H / 4, L.bottom())), FText,
                 false, 1, HaLeft, VaMiddle);
    ACanvas.restore();
}
