/*
 * Sets up, caches and paints three input look-alikes that follow one scheme. DoInitialize takes
 * the look pictures from FModel and sets the starting size, PrepareCache makes coloured Tmp copies
 * of the pictures, and DrawFace paints from those copies, so PrepareCache has to run before a
 * paint. A null Tmp image marks a copy as out of date: the setters that change its colour null it,
 * and PrepareCache refills only null ones. The labelled input also depends on DoMeasureSize, which
 * splits FText into the two strings it paints.
 */
#include "components/kinds/forms/VantTextFields.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/kinds/forms/KindMarks.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor FieldDisabledColor = 0xFFCCCCCC;
// The send icon's square and the room left of it.
constexpr qreal FieldIconSize = 24;
constexpr qreal FieldIconGap = 6;
// The underline's ends that keep their size.
constexpr int FieldLineEnd = 5;

// The picture as drawn for the status: itself, or recoloured grey when disabled.
QImage FieldStatusCopy(const QImage& APicture, TVantComStatus2 AStatus)
{
    return AStatus == MsDisabled ? ChangeBitmapColor(APicture, FieldDisabledColor) : APicture;
}

// The width of an input kind: the page's width on phones and tablets, else 340.
float FieldWidth(const TVantComponent& ACom)
{
    // Both group pointers are tested before the width is read, so a component not yet placed in a
    // group gets 340 even on a phone.
    if (ACom.IsMobilePlatform() && ACom.ParentGroup() && ACom.ParentGroup()->RootGroup())
        return ACom.ParentGroup()->RootGroup()->Width();
    return 340;
}

} // namespace

// =======================================================================================
// TVantTextField

void TVantTextField::DoInitialize()
{
    FShowIcon = true;
    TVantStyleTextComponent::DoInitialize();
    FCanDrawModelSkin = false;
    SetMinSize(QSizeF(50, 24));
    SetSizeModes(TComSizeModes{SmHori});
    // Picture 0 is the underline and picture 1 the icon. Either may come back null, which the
    // later steps test for.
    FSkin = GetKindLookPicture(FModel, 0).Bitmap;
    FSendIcon = GetKindLookPicture(FModel, 1).Bitmap;
    SetSize(QSizeF(FieldWidth(*this), GetDefaultInputHeight()));
}

void TVantTextField::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTextField::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("输入框");
}

void TVantTextField::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // Comes after the inherited call, so that an empty text wins over whatever that call left in
    // FText.
    if (AText.isEmpty())
        FText.clear();
    Repaint();
}

void TVantTextField::SetShowIcon(bool AValue)
{
    // The cached copies can stay: the flag changes no colour, and both IconRect and DrawFace read
    // it afresh.
    FShowIcon = AValue;
    Repaint();
}

void TVantTextField::SetStatus(TVantComStatus2 AValue)
{
    TVantStyleTextComponent::SetStatus(AValue);
    FSkinTmp = QImage();
    FSendIconTmp = QImage();
}

void TVantTextField::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // A missing source picture leaves its copy null, and DrawFace takes that as the sign not to
    // draw it.
    if (FSkinTmp.isNull() && !FSkin.isNull())
        FSkinTmp = FieldStatusCopy(FSkin, Status());
    if (FSendIconTmp.isNull() && !FSendIcon.isNull())
        FSendIconTmp = FieldStatusCopy(FSendIcon, Status());
}

// Tests the source picture, not the recoloured copy, so the answer is right before PrepareCache
// has run too. The square sits in the bottom right corner: in a field of 340 by 40 it spans 316 to
// 340 across and 16 to 40 down.
QRectF TVantTextField::IconRect() const
{
    if (!FShowIcon || FSendIcon.isNull())
        return QRectF();
    const qreal W = Width();
    const qreal H = Height();
    return Ltrb(W - FieldIconSize, H - FieldIconSize, W, H);
}

void TVantTextField::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Without the underline picture the icon and the text are left out as well.
    if (FSkinTmp.isNull())
        return;
    const qreal W = Width();
    const qreal H = Height();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    qreal limit = W;
    if (!FSendIconTmp.isNull() && FShowIcon) {
        // Underline and text both end before the icon. At a width of 340 the limit is 340 - 24 - 6
        // = 310, and the text, inset by 6, stops at 304; with no icon the limit is the full 340.
        limit = W - FieldIconSize - FieldIconGap;
        DrawKindPicture(ACanvas, FSendIconTmp, IconRect());
    }
    // The line lies on the bottom edge at its picture's own height. The two numbers after the
    // rectangle bound the stretched middle: for a picture 100 wide, 5 and 95.
    DrawLineWithBitmap(&ACanvas, FSkinTmp, Ltrb(0, H - FSkinTmp.height(), limit, H), FieldLineEnd,
                       FSkinTmp.width() - FieldLineEnd, false, 1, false);
    ACanvas.setPen(QColor::fromRgba(Status() == MsDisabled ? FieldDisabledColor : TextColor()));
    DrawKindText(ACanvas, Ltrb(6, 3, limit - 6, H - 3), FText, false, 1, TextHAlign(), VaBottom);
    ACanvas.restore();
}

void TVantTextField::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = XmlForceChild(ANode, "controlProperties");
    XmlSetChildText(props, VantComXml::ShowIcon, XmlBoolText(FShowIcon));
}

void TVantTextField::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // A "controlProperties" node without the icon child turns the icon off, although a new field
    // starts with it on. Without the node the flag keeps its value.
    if (props)
        SetShowIcon(ReadKindBool(props, VantComXml::ShowIcon, false));
}

// =======================================================================================
// TVantLabelTextInput

void TVantLabelTextInput::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FCanDrawModelSkin = false;
    SetMinSize(QSizeF(10, 10));
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    SetIsSnapAlignInnerRect(true);
    SetClipChildren(true);
    FSkin = GetKindLookPicture(FModel, 0);
    SetBorderColor(0xFF444444);
    SetSize(QSizeF(280, GetDefaultInputHeight()));
    // The label and input strings are filled only in DoMeasureSize, so a measure has to follow
    // before they can be drawn.
    SetNeedMeasureSize(true);
}

void TVantLabelTextInput::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantLabelTextInput::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("姓名,张三");
}

void TVantLabelTextInput::ResetText()
{
    TVantStyleTextComponent::ResetText();
    // Clears only the joined text; the split halves keep their old content until the next measure.
    FText.clear();
}

void TVantLabelTextInput::SetBorderColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetBorderColor(AValue);
    FSkinTmp = QImage();
}

void TVantLabelTextInput::SetStatus(TVantComStatus2 AValue)
{
    TVantStyleTextComponent::SetStatus(AValue);
    FSkinTmp = QImage();
}

void TVantLabelTextInput::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Without a canvas the halves of the previous measure stay as they are.
    if (!HasCanvas())
        return;
    const TLabelledInputText split = SplitLabelledInput(FText);
    FLabelText = split.Label;
    FInputText = split.Input;
}

void TVantLabelTextInput::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Unlike the other two kinds, the picture is recoloured in the normal status too, as it
    // carries the border colour. That is why SetBorderColor has to drop this copy.
    if (FSkinTmp.isNull() && !FSkin.IsNull())
        FSkinTmp = ChangeBitmapColor(FSkin.Bitmap, Status() == MsDisabled ? FieldDisabledColor : BorderColor());
}

QRectF TVantLabelTextInput::GetContentRect() const
{
    if (!HasCanvas() || FSkin.IsNull())
        return TVantStyleTextComponent::GetContentRect();
    QRectF fill = GetFillRectWithScale9(FSkin.Scale9, LocalRect(), FSkin.Bitmap.deviceIndependentSize());
    // Moves the left edge past the label by the same rounded width plus 5 that DrawFace uses: a
    // label 28.3 wide shifts it by 29 + 5 = 34. The cap at the component's width is applied in
    // DrawFace only.
    fill.setLeft(fill.left() + std::ceil(CalSingleLineTextWidth(FLabelText, TextFont())) + 5);
    return fill;
}

void TVantLabelTextInput::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FSkin.IsNull())
        return;
    const qreal W = Width();
    const qreal H = Height();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QFont font = TextFont();
    const QSizeF label = KindTextSize(FLabelText, font);
    // Capped at W so that a long label cannot push the box past the right edge. With W = 280, a
    // label 28.3 wide gives a box from 34 to 280; one 300 wide gives a box of no width, and
    // DrawKindText then skips the input text because its rectangle is negative.
    const qreal lw = std::min(std::ceil(label.width()) + 5, W);
    const QRectF box = Ltrb(lw, 0, W, H);
    // The fill must come before the frame, which is drawn without its centre and lets this colour
    // show through.
    ACanvas.fillRect(box, QColor::fromRgba(Color()));
    if (!FSkinTmp.isNull())
        DrawKindScale9(ACanvas, FSkinTmp, FSkin.Scale9, box);
    ACanvas.setPen(QColor::fromRgba(TextColor()));
    DrawKindText(ACanvas, Ltrb(0, 3, lw, 3 + std::ceil(label.height())), FLabelText, false, 1, HaLeft, VaTop);
    // Only the input part turns grey when disabled; the label above keeps the text colour.
    ACanvas.setPen(QColor::fromRgba(Status() == MsDisabled ? FieldDisabledColor : 0xFF000000));
    DrawKindText(ACanvas, Ltrb(lw + 5, 3, W - 5, H - 5), FInputText, true, 1, TextHAlign(), VaTop);
    ACanvas.restore();
}

// =======================================================================================
// TVantSpinner

void TVantSpinner::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FCanDrawModelSkin = false;
    SetMinSize(QSizeF(50, 24));
    SetSizeModes(TComSizeModes{SmHori});
    FPopupSkin = GetKindLookPicture(FModel, 0).Bitmap;
    // Picture 1 is the box that DrawFace stretches, so its nine-slice rectangle is kept with it.
    FSkin = GetKindLookPicture(FModel, 1);
    SetSize(QSizeF(FieldWidth(*this), GetDefaultInputHeight()));
}

void TVantSpinner::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantSpinner::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // The condition covers both tests, so a missing model falls back to the kind id in any
    // language.
    FText = IsChineseUILanguage() && FModel ? FModel->GetCatalogueName() : FTypeID;
}

void TVantSpinner::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    if (AText.isEmpty())
        FText.clear();
    Repaint();
}

void TVantSpinner::SetStatus(TVantComStatus2 AValue)
{
    TVantStyleTextComponent::SetStatus(AValue);
    FSkinTmp = QImage();
    FPopupSkinTmp = QImage();
}

void TVantSpinner::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    if (FSkinTmp.isNull() && !FSkin.IsNull())
        FSkinTmp = FieldStatusCopy(FSkin.Bitmap, Status());
    if (FPopupSkinTmp.isNull() && !FPopupSkin.isNull())
        FPopupSkinTmp = FieldStatusCopy(FPopupSkin, Status());
}

// Leaves 5 at the left and bottom and 20 at the right. In a spinner of 340 by 40 where "^p"
// measures 14.2, the top is 40 - 5 - 15 = 20 and the text gets 5 to 320 across and 20 to 35 down.
QRectF TVantSpinner::TextRect() const
{
    const qreal W = Width();
    const qreal H = Height();
    // The top counts from the width of "^p", not its height.
    const qreal top = H - 5 - std::ceil(CalSingleLineTextWidth(QStringLiteral("^p"), TextFont()));
    return Ltrb(5, top, W - 20, H - 5);
}

void TVantSpinner::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FSkinTmp.isNull())
        return;
    // Drawn with its centre, since nothing is filled beneath it here, and before the text, which
    // it would otherwise cover.
    DrawKindScale9(ACanvas, FSkinTmp, FSkin.Scale9, LocalRect(), true);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    ACanvas.setPen(QColor::fromRgba(Status() == MsDisabled ? FieldDisabledColor : TextColor()));
    DrawKindText(ACanvas, TextRect(), FText, false, 1, TextHAlign(), VaMiddle);
    ACanvas.restore();
}
