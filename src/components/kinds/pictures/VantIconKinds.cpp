/*
 * Builds the drawn picture of an icon from its source picture, one colour, a turn and two mirrors,
 * and places it on a button or beside a caption. Both components hold a TKindIconPicture: their
 * setters change its values and drop the finished Drawing, PrepareCache makes it again when it is
 * null, and DrawFace only paints what is there. A value that shapes the drawing must therefore be
 * followed by Drop, or the old picture stays on show. Assigning an icon resets the turn, so code
 * that restores both has to set the icon first and the turn after it.
 */
#include "components/kinds/pictures/VantIconKinds.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr const char* IconKindSizeElement = "size";
constexpr const char* IconKindRotationElement = "rotationAngle";
constexpr TAlphaColor IconButtonStoredIconColor = 0xFF000000;
// The icon label's icon size of a page without a readable "size".
constexpr int IconLabelStoredIconSize = 32;
// Space between the icon and the caption, and around the caption.
constexpr qreal IconLabelGap = 4;

} // namespace

// An existing Drawing is kept without looking at the arguments, so a new colour or stand-by
// picture takes effect only after Drop.
void TKindIconPicture::Prepare(const QImage& AStandBy, TAlphaColor AColor)
{
    if (!Drawing.isNull())
        return;
    // The stand-by picture serves twice: when no icon is chosen, and when a chosen icon gives a
    // null picture. If the result is null as well, the next Prepare tries again.
    const QImage picture = Asset.IsEmpty() ? AStandBy : Asset.GetBitmap();
    Drawing =
        MakeKindIconDrawing(picture.isNull() ? AStandBy : picture, AColor, RotationAngle, FlipHorizontal, FlipVertical);
}

// Only the turn is reset; both mirrors carry over to the new icon.
void TKindIconPicture::SetAsset(const TVantIconAsset* AValue)
{
    Asset.Assign(AValue);
    RotationAngle = TdZero;
    Drop();
}

namespace {

// AField has to be a member of APicture, because the drawing dropped is that of APicture. An equal
// value leaves the finished drawing alone. The answer lets the owning component decide whether to
// repaint or report a change, which this class cannot do itself.
template <typename V>
bool SetIconPictureValue(TKindIconPicture& APicture, V& AField, V AValue)
{
    if (AValue == AField)
        return false;
    AField = AValue;
    APicture.Drop();
    return true;
}

} // namespace

bool TKindIconPicture::SetRotation(TRotationAngle AValue)
{
    return SetIconPictureValue(*this, RotationAngle, AValue);
}

bool TKindIconPicture::SetFlipHorizontal(bool AValue)
{
    return SetIconPictureValue(*this, FlipHorizontal, AValue);
}

bool TKindIconPicture::SetFlipVertical(bool AValue)
{
    return SetIconPictureValue(*this, FlipVertical, AValue);
}

// =======================================================================================
// TVantIconButton

TVantIconButton::TVantIconButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
    RegisterIconAssetPropertyType();
}

void TVantIconButton::DoInitialize()
{
    TVantComponent::DoInitialize();
    // A new button is a square of the platform's icon size.
    StartAsIconSquare(*this, FIconSize);
    FIcon.Asset.Clear();
    SetBorderVisible(true);
    // The index is the numeric value of TVantIconButtonStyle: PrepareCache picks the outline with
    // the style cast to int. The order of the enum and the order of the model's pictures must stay
    // in step, with picture 3 following as the stand-by icon.
    for (int i = 0; i < 3; ++i)
        FStylePictures[i] = GetKindLookPicture(FModel, i);
    FDefaultIconBmp = GetKindLookPicture(FModel, 3);
    // Setting the colour to itself looks idle but drops the tinted outline, so that PrepareCache
    // makes it from the pictures just fetched.
    SetBorderColor(BorderColor());
}

void TVantIconButton::LoadLookFromModel()
{
    TVantComponent::LoadLookFromModel();
    // Going through the setter also drops the icon drawing, which would otherwise keep the former
    // colour.
    SetIconColor(ModelIconColor(FModel, FIconColor));
}

// ---------------------------------------------------------------------------------------
// properties

void TVantIconButton::SetIconSize(TRange* AValue)
{
    FIconSize.CopyFrom(AValue);
    SetWidth(FIconSize.FValue);
    // The height is taken from the width as stored, not from the range, so both edges agree even
    // if SetWidth keeps another value than the one asked for.
    SetHeight(Width());
    DispatchKindChanges(*this, {VantProps::Width, VantProps::Height});
    Repaint();
}

void TVantIconButton::SetRectangleBorderMode(TVantIconButtonStyle AValue)
{
    if (AValue == FStyle)
        return;
    FStyle = AValue;
    // The tinted outline belongs to the former shape, and PrepareCache builds one only when it is
    // null. Setting the same border colour again is the way to drop it.
    SetBorderColor(BorderColor());
    Repaint();
}

void TVantIconButton::SetIconColor(TAlphaColor AValue)
{
    FIconColor = AValue;
    FIcon.Drop();
    Repaint();
}

void TVantIconButton::SetIconAsset(TVantIconAsset* AValue)
{
    FIcon.SetAsset(AValue);
    Repaint();
}

void TVantIconButton::SetRotationAngle(TRotationAngle AValue)
{
    if (!FIcon.SetRotation(AValue))
        return;
    DispatchKindChanges(*this, {VantProps::RotationAngle});
    Repaint();
}

void TVantIconButton::SetFlipHorizontal(bool AValue)
{
    if (FIcon.SetFlipHorizontal(AValue))
        Repaint();
}

void TVantIconButton::SetFlipVertical(bool AValue)
{
    if (FIcon.SetFlipVertical(AValue))
        Repaint();
}

// There is no early return for an equal colour: DoInitialize and SetRectangleBorderMode pass the
// current colour just to have the outline dropped.
void TVantIconButton::SetBorderColor(TAlphaColor AValue)
{
    TVantComponent::SetBorderColor(AValue);
    FDrawingBorderBmp = QImage();
}

void TVantIconButton::DoBorderVisibleChanged(bool AValue)
{
    TVantComponent::DoBorderVisibleChanged(AValue);
    SetInspectorPropVisible(VantProps::BorderColor, AValue);
}

void TVantIconButton::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::BorderColor, BorderVisible());
    SetInspectorPropVisible(VantProps::SizeLocked, false);
}

void TVantIconButton::DoDoubleClickBySel()
{
    TVantComponent::DoDoubleClickBySel();
    DispatchLibraryChange(LtIcon);
}

// The return key takes the same path as a double click, and true is answered in every case.
bool TVantIconButton::DoExecuteReturn()
{
    DoDoubleClickBySel();
    return true;
}

// ---------------------------------------------------------------------------------------
// drawing

QPen TVantIconButton::WireframeBorderPen() const
{
    // The thickness grows with the button: 2 at a width of 64, 0.75 at a width of 24.
    QPen pen(QColor::fromRgba(BorderColor()), Width() / 64.0 * 2);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A width of 64 gives 8 for the rounded square and 32 for the circle. The circle leaves the switch
// for the shared last line, which also covers a value outside the enum.
qreal TVantIconButton::WireframeBorderRadius() const
{
    switch (FStyle) {
    case ISRectangle:
        return 0;
    case ISRoundRectangle:
        return Width() / 64.0 * 8;
    case ISCircle:
        break;
    }
    return Width() / 2.0;
}

// The outline is tinted only if the model has a picture for the current style; otherwise it stays
// null and the sketch branch of DrawFace leaves it out.
void TVantIconButton::PrepareCache()
{
    TVantComponent::PrepareCache();
    const TKindLookPicture& outline = FStylePictures[static_cast<int>(FStyle)];
    if (FDrawingBorderBmp.isNull() && !outline.IsNull())
        FDrawingBorderBmp = ChangeBitmapColor(outline.Bitmap, BorderColor());
    FIcon.Prepare(FDefaultIconBmp.Bitmap, FIconColor);
}

void TVantIconButton::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QRectF L = LocalRect();
    const qreal W = Width();
    const qreal H = Height();
    const bool sketch = ComModelManager()->ComponentSkinType() == McSketch;
    // The icon's area is inset by a fifth of the width on all four sides, top and bottom included.
    // A button of 60 by 60 insets by 12 and leaves 36 by 36 for the icon.
    const QRectF I = L.adjusted(0.2 * W, 0.2 * W, -0.2 * W, -0.2 * W);

    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath ground;
    switch (FStyle) {
    case ISRectangle:
        ground.addRect(L);
        break;
    case ISRoundRectangle:
        // The sketch skin has a rounder ground, 18 instead of 8 at a width of 64, and starts one
        // unit in from the left, top and right edges.
        if (sketch)
            ground.addRoundedRect(QRectF(QPointF(1, 1), QPointF(W - 1, H)), W / 64 * 18, H / 64 * 18);
        else
            ground.addRoundedRect(L, W / 64 * 8, W / 64 * 8);
        break;
    case ISCircle:
        ground.addRoundedRect(L, L.width() / 2, L.height() / 2);
        break;
    }
    ACanvas.fillPath(ground, QColor::fromRgba(Color()));

    // The ground is filled whatever the border says; the outline needs both a visible border and
    // leave to draw the model's skin. A sketch page takes the tinted picture, other pages a pen
    // line. One rounded rectangle serves all three shapes there: radius 0 gives square corners and
    // half the width a circle. The inset of 1 is half of the pen's thickness at a width of 64.
    if (BorderVisible() && FCanDrawModelSkin) {
        if (sketch) {
            if (!FDrawingBorderBmp.isNull())
                DrawKindPicture(ACanvas, FDrawingBorderBmp, L);
        } else {
            const qreal r = WireframeBorderRadius();
            ACanvas.setPen(WireframeBorderPen());
            ACanvas.setBrush(Qt::NoBrush);
            ACanvas.drawRoundedRect(L.adjusted(1, 1, -1, -1), r, r);
        }
    }
    ACanvas.restore();
    // The icon comes last so that it lies over ground and outline. A null drawing has width 0 and
    // is passed over.
    if (FIcon.Drawing.width() > 0)
        DrawKindPicture(ACanvas, FIcon.Drawing, I);
}

// ---------------------------------------------------------------------------------------
// the element

void TVantIconButton::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // The size is saved as a whole number, which is also what the reading side expects; a fraction
    // does not survive saving and loading.
    XmlSetChildText(props, IconKindSizeElement, QString::number(RoundHalfEven(FIconSize.FValue)));
    XmlSetChildText(props, VantComXml::RectangleBorderMode, EnumValueName(FStyle));
    XmlSetChildText(props, VantComXml::IconColor, QString::number(FIconColor));
    XmlSetChildText(props, IconKindRotationElement, EnumValueName(FIcon.RotationAngle));
    // Only a chosen icon is written (the icon label writes an empty one too); an icon taken
    // away leaves no element behind.
    if (FIcon.Asset.ID.isEmpty())
        props.remove_child("icon");
    else
        WriteIconElement(props, FIcon.Asset, false);
    XmlSetChildText(props, VantComXml::FlipHorizontal, XmlBoolText(FIcon.FlipHorizontal));
    XmlSetChildText(props, VantComXml::FlipVertical, XmlBoolText(FIcon.FlipVertical));
}

void TVantIconButton::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A missing or unreadable size ends the button's part of the reading.
    int size = 0;
    if (!TryXmlTextToInt(XmlChildText(props, IconKindSizeElement), size))
        return;
    // Only the range takes the saved value. Width and height are not set from it here, unlike in
    // SetIconSize.
    FIconSize.FValue = static_cast<float>(size);
    FIconSize.Bound();
    SetRectangleBorderMode(ReadKindEnum(props, VantComXml::RectangleBorderMode, FStyle));
    // The colour field is written directly, past SetIconColor, so the drawing has to be dropped by
    // hand on the next line.
    FIconColor = ReadKindColor(props, VantComXml::IconColor, IconButtonStoredIconColor);
    FIcon.Drop();
    // No element is no icon: the button writes one only for a chosen icon.
    SetIconAsset(props.child("icon") ? const_cast<TVantIconAsset*>(ReadIconElement(props)) : nullptr);
    FIcon.RotationAngle = TdZero;
    FIcon.Drop();
    // This has to follow the icon, since assigning one resets the turn. Starting from TdZero, a
    // saved turn other than none counts as a change and is dispatched, while a saved TdZero does
    // nothing.
    SetRotationAngle(ReadKindEnum(props, IconKindRotationElement, TdZero));
    SetFlipHorizontal(ReadKindBool(props, VantComXml::FlipHorizontal, false));
    SetFlipVertical(ReadKindBool(props, VantComXml::FlipVertical, false));
}

// =======================================================================================
// TVantIconLabel

TVantIconLabel::TVantIconLabel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStyleTextComponent(AParentGroup, AComTypeID, AZOrder)
{
    RegisterIconAssetPropertyType();
}

void TVantIconLabel::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    // A new label starts with the component's default size as its icon size.
    FIconSize.FValue = 60;
    // The set of size modes is empty because DoMeasureSize works out the size from icon and
    // caption.
    SetSizeModes(TComSizeModes());
    FIcon.Asset.Clear();
    FDefaultBmp = GetKindLookPicture(FModel, 0);
    SetBorderVisible(false);
    SetTextSize(GetDefaultTextSize());
}

// Loading the look also puts the default caption back, replacing the text the label had.
void TVantIconLabel::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantIconLabel::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // This must come after the base call, so that the label's own caption is the one that stays.
    FText = QStringLiteral("文字");
}

// ---------------------------------------------------------------------------------------
// properties

void TVantIconLabel::SetIconSize(TRange* AValue)
{
    FIconSize.CopyFrom(AValue);
    // The new width and height are not worked out here: the flag asks for a measuring, and
    // DoMeasureSize then uses the new edge.
    SetNeedMeasureSize(true);
    DispatchChange(VantProps::Width, true);
    DispatchChange(VantProps::Height, true);
    Repaint();
}

void TVantIconLabel::SetTextDirection(TVantIconLabelDirection AValue)
{
    FDirection = AValue;
    // The side of the caption decides which formula DoMeasureSize uses, so a new side needs a new
    // size and not just a repaint.
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantIconLabel::SetIconAsset(TVantIconAsset* AValue)
{
    FIcon.SetAsset(AValue);
    Repaint();
}

void TVantIconLabel::SetRotationAngle(TRotationAngle AValue)
{
    if (!FIcon.SetRotation(AValue))
        return;
    DispatchChange(VantProps::RotationAngle);
    Repaint();
}

void TVantIconLabel::SetFlipHorizontal(bool AValue)
{
    if (FIcon.SetFlipHorizontal(AValue))
        Repaint();
}

void TVantIconLabel::SetFlipVertical(bool AValue)
{
    if (FIcon.SetFlipVertical(AValue))
        Repaint();
}

void TVantIconLabel::SetColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetColor(AValue);
    // Prepare keeps an existing drawing, so without this the icon would stay in the former colour.
    FIcon.Drop();
}

void TVantIconLabel::UpdateInspectorProps()
{
    TVantStyleTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::SizeLocked, false);
}

// ---------------------------------------------------------------------------------------
// measuring and drawing

QRectF TVantIconLabel::IconRect() const
{
    const QRectF L = LocalRect();
    const qreal s = FIconSize.FValue;
    switch (FDirection) {
    case MiTextBottom:
        return QRectF((L.right() - s) / 2, 0, s, s);
    case MiTextLeft:
        return QRectF(L.width() - s, (L.height() - s) / 2, s, s);
    case MiTextRight:
        break;
    }
    return QRectF(0, (L.height() - s) / 2, s, s);
}

// The caption gets all that is left after the icon and the gap. With an edge of 60 it starts at y
// 64 when below, at x 64 when on the right, and ends 64 before the right edge when on the left. It
// must follow the same cases as IconRect, or the two would overlap.
QRectF TVantIconLabel::CaptionRect() const
{
    const QRectF L = LocalRect();
    const qreal s = FIconSize.FValue;
    switch (FDirection) {
    case MiTextBottom:
        return QRectF(QPointF(L.left(), L.top() + s + IconLabelGap), L.bottomRight());
    case MiTextLeft:
        return QRectF(QPointF(0, 0), QPointF(L.right() - s - IconLabelGap, L.bottom()));
    case MiTextRight:
        break;
    }
    return QRectF(QPointF(L.left() + s + IconLabelGap, 0), QPointF(L.right(), L.bottom()));
}

QRectF TVantIconLabel::IconDrawRect() const
{
    const QRectF icon = IconRect();
    if (!BorderVisible())
        return icon;
    // A tenth is taken off each side: an icon of 60 is inset by 6 and drawn 48 wide.
    const qreal dx = icon.width() / 10;
    const qreal dy = icon.height() / 10;
    return icon.adjusted(dx, dy, -dx, -dy);
}

void TVantIconLabel::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Text cannot be measured without a canvas, so the size then stays as the base left it.
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    const QSizeF text = KindTextSize(FText, TextFont());
    // Rounding up keeps a fraction of a unit from making the caption's area too narrow for its
    // text.
    const qreal w = std::ceil(text.width());
    const qreal h = std::ceil(text.height());
    const qreal s = FIconSize.FValue;
    // Take an edge of 60 and a text of 30 by 17. With the caption below, the label is max(60, 30)
    // + 4 = 64 wide and 17 + 60 + 4 = 81 high. With the caption beside the icon, it is 60 + 30 + 4
    // = 94 wide and max(60, 21) = 60 high.
    if (FDirection == MiTextBottom)
        SetSize(QSizeF(std::max(s, w) + IconLabelGap, h + s + IconLabelGap));
    else
        SetSize(QSizeF(s + w + IconLabelGap, std::max(s, h + IconLabelGap)));
}

void TVantIconLabel::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    FIcon.Prepare(FDefaultBmp.Bitmap, Color());
}

void TVantIconLabel::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (!FIcon.Drawing.isNull()) {
        // The frame fills the whole icon square in its own colours and goes first; the icon then
        // lies over it, smaller, by IconDrawRect. Without a drawing the frame is left out too.
        if (BorderVisible() && !FDefaultBmp.IsNull())
            DrawKindPicture(ACanvas, FDefaultBmp.Bitmap, IconRect());
        DrawKindPicture(ACanvas, FIcon.Drawing, IconDrawRect());
    }
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    DrawKindText(ACanvas, CaptionRect(), FText, false, 1, HaCenter, VaMiddle);
    ACanvas.restore();
}

// ---------------------------------------------------------------------------------------
// the element

void TVantIconLabel::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, IconKindSizeElement, QString::number(RoundHalfEven(FIconSize.FValue)));
    XmlSetChildText(props, VantComXml::TextDirection, EnumValueName(FDirection));
    XmlSetChildText(props, IconKindRotationElement, EnumValueName(FIcon.RotationAngle));
    WriteIconElement(props, FIcon.Asset, false);
    XmlSetChildText(props, VantComXml::FlipHorizontal, XmlBoolText(FIcon.FlipHorizontal));
    XmlSetChildText(props, VantComXml::FlipVertical, XmlBoolText(FIcon.FlipVertical));
}

void TVantIconLabel::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    SetTextDirection(ReadKindEnum(props, VantComXml::TextDirection, FDirection));
    // A whole range is built, so the limits 8 and 64 are set anew together with the value. A
    // missing size gives 32, not the 60 of a new label.
    TRange size(KeptKindValue(static_cast<float>(ReadKindInt(props, IconKindSizeElement, IconLabelStoredIconSize))), 8,
                64, 4);
    FIconSize.CopyFrom(&size);
    SetNeedMeasureSize(true);
    // Without an icon element the label keeps the icon it has, where the button clears its own.
    if (props.child("icon"))
        SetIconAsset(const_cast<TVantIconAsset*>(ReadIconElement(props)));
    // The fallback is the current turn: TdZero if an icon was just assigned, otherwise the turn
    // the label already had. It has to come after the icon for that reason.
    SetRotationAngle(ReadKindEnum(props, IconKindRotationElement, FIcon.RotationAngle));
    SetFlipHorizontal(ReadKindBool(props, VantComXml::FlipHorizontal, false));
    SetFlipVertical(ReadKindBool(props, VantComXml::FlipVertical, false));
}
