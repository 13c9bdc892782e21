/*
 * Implements a check box and a radio button that share one set of four status pictures loaded from
 * the model. A status selects the picture; measuring sizes the component around picture and
 * caption, and painting centres both vertically with the same gaps that measuring allowed for. The
 * two differ in what a status change costs: the check box is measured again because its height
 * follows the picture, while the radio button uses a fixed icon size and only swaps its current
 * picture. The check box also toggles on a press in the preview and then triggers the matching
 * interaction. Both store their status in the element's properties.
 */
#include "components/kinds/forms/VantCheckBox.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor CheckDisabledCaptionColor = 0xFFCCCCCC;
// Where the check box's caption starts, and the radio button's gap between circle and
// caption.
constexpr qreal CheckCaptionLeft = 23;
constexpr qreal RadioCaptionGap = 5;

// The height of a line of the caption's font (measured on "^p").
qreal CheckCaptionLineHeight(const QFont& AFont)
{
    // A fixed sample is measured instead of the caption, so the line height depends on the font
    // alone and captions with or without descenders sit at the same level.
    return KindTextSize(QStringLiteral("^p"), AFont).height();
}

} // namespace

// =======================================================================================
// status pictures

void TKindStatusPictures::Load(const TVantComModel* AModel)
{
    // The model's pictures are taken by position: 0 normal, 1 disabled, 2 checked, 3 checked and
    // disabled. A model listing them in another order would show the wrong state.
    Normal = GetKindLookPicture(AModel, 0);
    Disabled = GetKindLookPicture(AModel, 1);
    Checked = GetKindLookPicture(AModel, 2);
    CheckedDisabled = GetKindLookPicture(AModel, 3);
}

bool TKindStatusPictures::IsComplete() const
{
    return !Normal.IsNull() && !Disabled.IsNull() && !Checked.IsNull() && !CheckedDisabled.IsNull();
}

const QImage& TKindStatusPictures::ForStatus(TVantComStatus AStatus) const
{
    // Returns a reference to a member, so it must not outlive this struct. A value outside the
    // four cases falls through to the checked and disabled picture.
    switch (AStatus) {
    case MfEnabled:
        return Normal.Bitmap;
    case MfSelected:
        return Checked.Bitmap;
    case MfDisabled:
        return Disabled.Bitmap;
    case MfSelectedAndDisabled:
        break;
    }
    return CheckedDisabled.Bitmap;
}

bool IsDisabledStatus(TVantComStatus AStatus)
{
    return AStatus == MfDisabled || AStatus == MfSelectedAndDisabled;
}

// =======================================================================================
// TVantCheckBox

void TVantCheckBox::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    // The pictures are loaded before the first measurement, which needs the height of the status
    // picture.
    FBmps.Load(FModel);
    SetSizeModes(TComSizeModes());
    SetCheckBoxStatus(MfSelected);
    // Asked for explicitly because SetCheckBoxStatus returns early, without requesting a
    // measurement, when the status is already MfSelected.
    SetNeedMeasureSize(true);
}

void TVantCheckBox::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantCheckBox::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("复选框");
}

void TVantCheckBox::SetCheckBoxStatus(TVantComStatus AValue)
{
    if (AValue == FStatus)
        return;
    FStatus = AValue;
    // The pictures of two statuses may differ in height, and the component's height is taken from
    // the current one.
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantCheckBox::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // Keeps an emptied caption empty whatever the base handler stored, which lets DoMeasureSize
    // shrink the component to the bare box.
    if (AText.isEmpty())
        FText.clear();
}

void TVantCheckBox::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Text cannot be measured without a canvas, so the size stays as it is.
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const qreal ph = FBmps.ForStatus(FStatus).deviceIndependentSize().height();
    if (FText.isEmpty()) {
        SetSize(QSizeF(18, ph));
        return;
    }
    const QFont font = TextFont();
    // A caption 40.2 wide with a line height of 16 and a picture 15 high gives 41 + 23 = 64 by 16
    // + 12 = 28.
    SetSize(QSizeF(std::ceil(CalSingleLineTextWidth(FText, font)) + CheckCaptionLeft,
                   std::max(std::ceil(CheckCaptionLineHeight(font)), ph) + 12));
}

void TVantCheckBox::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // All four pictures are required, not just the current one; with one missing neither box nor
    // caption is drawn.
    if (!FBmps.IsComplete())
        return;
    const qreal W = Width();
    const qreal H = Height();
    const QImage& picture = FBmps.ForStatus(FStatus);
    const QSizeF size = picture.deviceIndependentSize();
    const qreal pw = size.width();
    const qreal ph = size.height();
    // The top and bottom edges are brought to whole units separately. With H = 28 and ph = 15 the
    // top 6.5 becomes 6 and the bottom 21.5 becomes 22, so the picture is drawn 16 high.
    DrawKindPicture(ACanvas, picture,
                    QRectF(QPointF(0, std::trunc((H - ph) / 2)), QPointF(pw, RoundHalfEven<double>((ph + H) / 2))));

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const qreal th = std::ceil(CheckCaptionLineHeight(TextFont()));
    // Set after PrepareCanvasFont, so grey is the last pen chosen before the text; restore() then
    // undoes it.
    if (IsDisabledStatus(FStatus))
        ACanvas.setPen(QColor::fromRgba(CheckDisabledCaptionColor));
    DrawKindText(ACanvas, QRectF(QPointF(CheckCaptionLeft, (H - th) / 2), QPointF(W, (H + th) / 2)), FText, false, 1,
                 HaLeft, VaMiddle);
    ACanvas.restore();
}

// ---------------------------------------------------------------------------------------
// preview and interactions

void TVantCheckBox::GetInteractiveEventsSupported(TEventRecoList& AList)
{
    // Only these two events are added; the base class's own list is not called in.
    AddSupportedEvent(AList, EventCheckedChangeTrue, QStringLiteral("勾选时"), ecExtand, true);
    AddSupportedEvent(AList, EventCheckedChangeFalse, QStringLiteral("不勾选时"), ecExtand, true);
}

void TVantCheckBox::GetEventsSupportedAsTarget(TEventRecoList& AList)
{
    // Calls the base class's version by name. An unqualified call would reach the override above
    // and offer the two check events instead of the base's events.
    TVantStyleTextComponent::GetInteractiveEventsSupported(AList);
}

void TVantCheckBox::DoPreviewMouseDown()
{
    TVantStyleTextComponent::DoPreviewMouseDown();
    // Only the two enabled statuses toggle; a disabled box returns without triggering anything.
    if (FStatus == MfEnabled)
        SetCheckBoxStatus(MfSelected);
    else if (FStatus == MfSelected)
        SetCheckBoxStatus(MfEnabled);
    else
        return;
    // Reads the status after the change, so going from MfEnabled to MfSelected reports the "true"
    // event.
    TriggerInteraction(FStatus == MfSelected ? EventCheckedChangeTrue : EventCheckedChangeFalse, CurrentHoverTrigger(),
                       false);
}

// ---------------------------------------------------------------------------------------
// the element

void TVantCheckBox::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        XmlSetChildText(props, VantComXml::CheckBoxStatus, EnumValueName(FStatus));
}

void TVantCheckBox::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Without properties to read the box is checked; a missing or unknown status keeps
    // the current one.
    SetCheckBoxStatus(props ? ReadKindEnum(props, VantComXml::CheckBoxStatus, FStatus) : MfSelected);
}

// =======================================================================================
// TVantRadioButton

void TVantRadioButton::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FBmps.Load(FModel);
    SetSizeModes(TComSizeModes());
    // Set here because SetCheckBoxStatus refreshes the picture only on a change. If the status
    // already were MfSelected, the picture would otherwise never be taken from the newly loaded
    // set.
    FBmpCurrent = FBmps.ForStatus(FStatus);
    SetCheckBoxStatus(MfSelected);
    SetNeedMeasureSize(true);
}

void TVantRadioButton::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantRadioButton::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // The caption defaults to the model's catalogue name; without a model the base class's default
    // stays.
    if (FModel)
        FText = FModel->GetCatalogueName();
}

void TVantRadioButton::SetCheckBoxStatus(TVantComStatus AValue)
{
    // The picture must change together with the status, since painting uses FBmpCurrent and does
    // not look it up again. No measurement is requested because the size rests on FIconSize, not
    // on the picture.
    if (AValue != FStatus) {
        FStatus = AValue;
        FBmpCurrent = FBmps.ForStatus(AValue);
    }
    Repaint();
}

void TVantRadioButton::SetRadioDirection(TVantRadioDirection AValue)
{
    // Moving the circle to the other side leaves the total width unchanged, so a repaint is
    // enough.
    FRadioDirection = AValue;
    Repaint();
}

void TVantRadioButton::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    if (AText.isEmpty())
        FText.clear();
}

void TVantRadioButton::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const QSizeF text = KindTextSize(FText, TextFont());
    const qreal tw = std::ceil(text.width());
    const qreal th = std::ceil(text.height());
    // Room for the circle is reserved only if the normal picture exists. With an icon size of 14,
    // a caption 40 by 16 gives 40 + 14 + 5 = 59 by 16 + 12 = 28; without the picture it gives 40
    // by 28.
    if (!FBmps.Normal.IsNull())
        SetSize(FText.isEmpty() ? QSizeF(FIconSize, FIconSize)
                                : QSizeF(tw + FIconSize + RadioCaptionGap, std::max<qreal>(th, FIconSize) + 12));
    else
        SetSize(FText.isEmpty() ? QSizeF(12, 12) : QSizeF(tw, th + 12));
}

void TVantRadioButton::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FBmpCurrent.isNull())
        return;
    // The content rectangle sets only the horizontal limits; circle and caption are centred on the
    // component's full height.
    const QRectF C = GetContentRect();
    const qreal s = FIconSize;
    const qreal H = Height();
    const bool left = FRadioDirection == rdRadioLeft;
    const qreal pictureLeft = left ? C.left() : C.right() - s;
    DrawKindPicture(ACanvas, FBmpCurrent,
                    QRectF(QPointF(pictureLeft, (H - s) / 2), QPointF(pictureLeft + s, (H + s) / 2)));

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const qreal t = CheckCaptionLineHeight(TextFont());
    QRectF caption(QPointF(C.left(), (H - t) / 2), QPointF(C.right(), (t + H) / 2));
    // The caption gives up the icon and the gap on the circle's side. With content from 0 to 100
    // and an icon of 14 it runs from 19 to 100, or from 0 to 81 with the circle on the right; it
    // is left-aligned in both cases.
    if (left)
        caption.setLeft(caption.left() + s + RadioCaptionGap);
    else
        caption.setRight(caption.right() - s - RadioCaptionGap);
    if (IsDisabledStatus(FStatus))
        ACanvas.setPen(QColor::fromRgba(CheckDisabledCaptionColor));
    DrawKindText(ACanvas, caption, FText, false, 1, HaLeft, VaMiddle);
    ACanvas.restore();
}

void TVantRadioButton::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, VantComXml::CheckBoxStatus, EnumValueName(FStatus));
    XmlSetChildText(props, VantComXml::RadioDirection, EnumValueName(FRadioDirection));
}

void TVantRadioButton::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Unlike the check box, which becomes checked in this case, the radio button keeps its status
    // and direction.
    if (!props)
        return;
    // A missing status keeps the current one, while a missing direction goes back to rdRadioLeft
    // whatever it was before.
    SetCheckBoxStatus(ReadKindEnum(props, VantComXml::CheckBoxStatus, FStatus));
    SetRadioDirection(ReadKindEnum(props, VantComXml::RadioDirection, rdRadioLeft));
}
