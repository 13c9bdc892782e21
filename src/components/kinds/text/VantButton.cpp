/*
 * Measures, paints and stores a push button. Setters that change the look of a cached picture only
 * drop it; PrepareCache builds the missing ones, and DrawFace paints from them. DoMeasureSize
 * leaves the content width that DrawFace needs to place icon and caption, so a size or icon change
 * asks for a new measurement before the repaint. The look, taken once in DoInitialize, decides
 * between the tinted frame picture and the pen stroke.
 */
#include "components/kinds/text/VantButton.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The colours of the selected fill and the focused frame, by look.
constexpr TAlphaColor ButtonSketchStateColor = 0xFFCCCCCC;
constexpr TAlphaColor ButtonWireframeStateColor = 0xFF41C7DB;
// Space kept free at the left and right edges, and between icon and caption.
constexpr qreal ButtonMargin = 6;
// The icon size of a saved button without an "iconSize" element.
constexpr int ButtonStoredIconSize = 16;

} // namespace

TVantButton::TVantButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStyleTextComponent(AParentGroup, AComTypeID, AZOrder)
{
    RegisterIconAssetPropertyType();
    FIconSize.FValue = IsMobilePlatform() ? 24 : 20;
    // The pen is built in the body because FBorderStroke is declared before FThickness: in a
    // member initialiser the thickness would not have its value yet.
    FBorderStroke = QPen(QColor::fromRgba(0xFF444444), FThickness.FValue);
    FBorderStroke.setJoinStyle(Qt::MiterJoin);
}

void TVantButton::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FLook = ComModelManager()->ComponentSkinType();
    const int height = GetDefaultButtonHeight();
    // The width is cut to whole pixels: a height of 25 gives 62, not 62.5.
    SetSize(QSizeF(static_cast<int>(height * 2.5), height));
    FIsAutoTextColor = true;
    FBgBmp = GetKindLookPicture(FModel, 0);
    // Comes after the frame picture is loaded: the setter drops the tinted copy, so the next
    // PrepareCache tints the picture just fetched.
    SetButtonStatus(BsNormal);
    SetTextHAlign(HaCenter);
    SetIconColor(0xFF000000);
    FBorderStroke.setWidthF(FThickness.FValue);
}

void TVantButton::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantButton::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("确定");
}

// ---------------------------------------------------------------------------------------
// properties

void TVantButton::SetButtonStatus(TButtonStatus AValue)
{
    FButtonStatus = AValue;
    // The focused state tints the frame picture in another colour. A null image is the sign for
    // PrepareCache to build it again.
    FDrawingBgBmp = QImage();
    Repaint();
}

void TVantButton::SetIconSize(TRange* AValue)
{
    FIconSize.CopyFrom(AValue);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantButton::SetIconAsset(TVantIconAsset* AValue)
{
    FIconAsset.Assign(AValue);
    FIcon = QImage();
    SetNeedMeasureSize(true);
    // Must follow Assign: the inspector shows or hides the icon's properties by HasIcon(), which
    // reads the asset just copied.
    UpdateInspectorProps();
    Repaint();
}

void TVantButton::SetRotationAngle(TRotationAngle AValue)
{
    FRotationAngle = AValue;
    // The cached icon is already turned, so a new angle starts again from the asset's picture
    // instead of turning the old result further.
    FIcon = QImage();
    Repaint();
}

void TVantButton::SetIconColor(TAlphaColor AValue)
{
    FIconColor = AValue;
    FIcon = QImage();
    Repaint();
}

void TVantButton::SetRadius(TRange* AValue)
{
    FRadius.CopyFrom(AValue);
    Repaint();
}

void TVantButton::SetThickness(TRange* AValue)
{
    FThickness.CopyFrom(AValue);
    // The pen holds its own copy of the width. Both must change together, as DrawFace takes the
    // stroke and its inset from the pen alone.
    FBorderStroke.setWidthF(FThickness.FValue);
    Repaint();
}

void TVantButton::SetBorderColor(TAlphaColor AValue)
{
    // Compared with the pen's colour. A new colour has to reach the base, whose BorderColor()
    // tints the frame picture, the pen, which strokes the wireframe frame, and the cache, which
    // still holds the old tint.
    if (AValue == FBorderStroke.color().rgba())
        return;
    TVantStyleTextComponent::SetBorderColor(AValue);
    FBorderStroke.setColor(QColor::fromRgba(AValue));
    FDrawingBgBmp = QImage();
    Repaint();
}

void TVantButton::SetIsAutoTextColor(bool AValue)
{
    FIsAutoTextColor = AValue;
    // While the caption's colour is automatic, DrawFace ignores TextColor, so the inspector locks
    // it.
    SetInspectorPropEnabled(VantProps::TextColor, !AValue);
    Repaint();
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantButton::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Only missing pictures are built, so repeated calls cost little. Without a look picture the
    // frame stays null.
    if (FDrawingBgBmp.isNull() && !FBgBmp.IsNull()) {
        TAlphaColor color = BorderColor();
        if (FButtonStatus == BsFocused)
            color = FLook == McSketch ? ButtonSketchStateColor : ButtonWireframeStateColor;
        FDrawingBgBmp = ChangeBitmapColor(FBgBmp.Bitmap, color);
    }
    if (FIcon.isNull()) {
        const QImage picture = FIconAsset.GetBitmap();
        if (!picture.isNull()) {
            FIcon = ChangeBitmapColor(picture, FIconColor);
            // The angle's enum value counts quarter turns: value 1 turns the picture by 90
            // degrees, value 3 by 270.
            RotateBitmap(FIcon, 90.0 * static_cast<int>(FRotationAngle));
        }
    }
}

// Paints from back to front: fill, icon, caption, frame. Without a look picture only the base's
// drawing appears, in the wireframe look too, although that look strokes its frame with the pen.
void TVantButton::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FBgBmp.IsNull())
        return;
    const bool sketch = FLook == McSketch;
    const qreal w = Width();
    const qreal h = Height();
    const QRectF local = LocalRect();

    // The fill, inside the frame picture's border while the border shows.
    const QRectF fillArea = BorderVisible() && !FDrawingBgBmp.isNull()
        ? GetFillRectWithScale9(FBgBmp.Scale9, local, FBgBmp.Bitmap.deviceIndependentSize())
        : local;
    TAlphaColor fillColor = Color();
    if (FButtonStatus == BsSelected)
        fillColor = sketch ? ButtonSketchStateColor : ButtonWireframeStateColor;
    // Percent of the shorter side: a button of 100 by 40 with a radius of 50 gets 20 pixels, which
    // makes both ends half circles. The sketch look ignores it.
    const qreal radius = std::min(w, h) * FRadius.FValue / 100;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(Qt::NoPen);
    ACanvas.setBrush(QColor::fromRgba(fillColor));
    if (sketch)
        ACanvas.drawRect(fillArea);
    else
        ACanvas.drawRoundedRect(fillArea, radius, radius);
    ACanvas.restore();

    // Icon and caption, never left of the margin.
    qreal x = ButtonMargin;
    // With a width of 100 and a content width of 60, centred content runs from 20 to 80 and
    // right-aligned content from 34 to 94. On a button only 50 wide the centred start would be -5;
    // it is moved to 6, and the end is cut to 44.
    if (FTextHAlign == HaCenter)
        x = (w - FContentWidth) / 2;
    else if (FTextHAlign == HaRight)
        x = w - ButtonMargin - FContentWidth;
    x = std::max(x, ButtonMargin);
    qreal xr = std::min(x + FContentWidth, w - ButtonMargin);
    xr = std::max(xr, ButtonMargin);
    const qreal iconSize = FIconSize.FValue;
    if (!FIcon.isNull()) {
        // The icon's rectangle is kept inside the button: an icon of 24 in a height of 16 would
        // run from -4 to 20 and is limited to 0 to 16. Its right edge stops at the content's end.
        const QRectF iconRect(QPointF(x, std::max(0.0, RoundHalfEven<double>(h - iconSize) / 2)),
                              QPointF(RoundHalfEven<double>(std::min(x + iconSize, xr)),
                                      RoundHalfEven<double>(std::min((h + iconSize) / 2, std::trunc(h)))));
        DrawKindPicture(ACanvas, FIcon, iconRect);
        // Only a drawn icon moves the caption. Without one the caption gets the whole content
        // width, the icon's reserved place included, so a centred caption stays in the middle of
        // the button.
        x += iconSize + ButtonMargin;
    }
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    TAlphaColor textColor = TextColor();
    if (FIsAutoTextColor)
        textColor = IsLightColor(Color()) ? 0xFF000000 : 0xFFFFFFFF;
    ACanvas.setPen(QColor::fromRgba(textColor));
    DrawKindText(ACanvas, QRectF(QPointF(x, 2), QPointF(xr, h - 2)), FText, false, 1, FTextHAlign, VaMiddle);
    ACanvas.restore();

    if (!BorderVisible())
        return;
    if (sketch) {
        DrawKindScale9(ACanvas, FDrawingBgBmp, FBgBmp.Scale9, local);
    } else {
        // A stroke lies half on each side of its path. Moving the path in by half the width, 1
        // pixel for a thickness of 2, keeps the frame inside the button.
        const qreal inset = FBorderStroke.widthF() / 2;
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.setPen(FBorderStroke);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRoundedRect(local.adjusted(inset, inset, -inset, -inset), radius, radius);
        ACanvas.restore();
    }
}

// ---------------------------------------------------------------------------------------
// size

void TVantButton::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    const QSizeF text = KindTextSize(FText, TextFont());
    PrepareCanvasFont();
    const qreal tw = std::ceil(text.width());
    const qreal th = std::ceil(text.height());
    // The button always holds an icon asset, with or without an icon, so the icon's
    // place is always reserved.
    const qreal iconSize = FIconSize.FValue;
    FContentWidth = static_cast<float>(iconSize + text.width() + ButtonMargin);
    const qreal height = std::max(iconSize + 7, th + 7);
    // With an icon size of 20 and a text of 33.4 by 16 the content is 59.4 wide, the width 20 + 34
    // + 12 + 6 = 72 and the height 27, the larger of 27 and 23. Less the margin of 6 on both
    // sides, 60 pixels remain for the content.
    const qreal width = iconSize + tw + 12 + ButtonMargin;
    if (IsAutoSize())
        SetSize(QSizeF(width, height));
}

void TVantButton::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}

void TVantButton::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    for (const QString& name :
         {VantProps::IconColor, VantProps::IconSize, VantProps::IconAsset, VantProps::RotationAngle})
        SetInspectorPropVisible(name, HasIcon());
    // Radius and thickness have no effect in the sketch look, which fills a plain rectangle and
    // takes its frame from the picture.
    const bool wireframe = FLook == McWireframe;
    SetInspectorPropVisible(VantProps::Radius, wireframe);
    SetInspectorPropVisible(VantProps::Thickness, wireframe);
    SetInspectorPropEnabled(VantProps::TextColor, !FIsAutoTextColor);
}

// ---------------------------------------------------------------------------------------
// the element

void TVantButton::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    // The element is looked up, not created: when the base has left none, the button's own values
    // are not written.
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::Radius, FRadius.FValue);
    XmlSetChildText(props, VantComXml::ButtonStatus, EnumValueName(FButtonStatus));
    XmlSetChildText(props, VantComXml::IconSize, QString::number(RoundHalfEven(FIconSize.FValue)));
    // Not the base's "rotation" attribute (the component's own turn).
    XmlSetChildText(props, "rotationAngle", EnumValueName(FRotationAngle));
    XmlSetChildText(props, VantComXml::IconColor, QString::number(FIconColor));
    WriteKindFloat(props, VantComXml::Thickness, FThickness.FValue);
    XmlSetChildText(props, VantComXml::IsAutoTextColor, XmlBoolText(FIsAutoTextColor));
    XmlSetChildText(props, VantComXml::BorderColor, QString::number(BorderColor()));
    WriteIconElement(props, FIconAsset, true);
}

void TVantButton::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Each range starts as a copy of the current one, so its limits survive and only the value
    // comes from the element. The setters are used because they also drop the cached pictures and
    // set the pen.
    TRange range = FRadius;
    range.FValue = ReadKindFloat(props, VantComXml::Radius, 0);
    SetRadius(&range);
    SetButtonStatus(ReadKindEnum(props, VantComXml::ButtonStatus, BsNormal));
    range = FIconSize;
    range.FValue = static_cast<float>(ReadKindInt(props, VantComXml::IconSize, ButtonStoredIconSize));
    // An icon size beyond its range is no whole number of pixels a page can hold.
    range.Bound();
    SetIconSize(&range);
    SetRotationAngle(ReadKindEnum(props, "rotationAngle", FRotationAngle));
    SetIconColor(ReadKindColor(props, VantComXml::IconColor, 0xFF000000));
    range = FThickness;
    range.FValue = ReadKindKeptFloat(props, VantComXml::Thickness, 1);
    SetThickness(&range);
    // Set without its setter; the SetIconAsset call at the end updates the inspector, which locks
    // or frees TextColor by this value.
    FIsAutoTextColor = ReadKindBool(props, VantComXml::IsAutoTextColor, false);
    SetBorderColor(ReadKindColor(props, VantComXml::BorderColor, 0xFF000000));
    // The cast only satisfies the setter's parameter type: the button keeps its own copy of the
    // icon, not this pointer.
    SetIconAsset(const_cast<TVantIconAsset*>(ReadIconElement(props)));
}
