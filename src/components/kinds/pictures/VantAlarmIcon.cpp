/*
 * Draws an icon in a frame with a badge over the frame's top-right corner, and stores its size,
 * icon, turn and mirroring. Two pictures are kept between paints: the finished icon drawing and
 * the badge with its number painted in. A setter that changes the look of the icon empties the
 * icon drawing and asks for a repaint; PrepareCache then builds it again, and DrawFace paints
 * frame, icon and badge in that order. The badge, frame and icon places are worked out from the
 * current size at each call, so a resize needs no rebuild.
 */
#include "components/kinds/pictures/VantAlarmIcon.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor AlarmIconColor = 0xFFDDDDDD;
constexpr TAlphaColor AlarmBadgeTextColor = 0xFFFFFFFF;
// In units of the badge picture, not of the component: the text is painted into the picture, which
// is then scaled into BadgeRect.
constexpr int AlarmBadgeTextSize = 30;
// Not the base's "rotation" attribute (the component's own turn).
constexpr char AlarmRotationElement[] = "rotationAngle";

} // namespace

TVantAlarmIcon::TVantAlarmIcon(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
    RegisterIconAssetPropertyType();
}

void TVantAlarmIcon::DoInitialize()
{
    // The base goes first because the width read below is the one it leaves; 60 stands in when
    // that width is not positive.
    TVantComponent::DoInitialize();
    FCanDrawModelSkin = false;
    SetSizeModes(TComSizeModes());
    // The catalogue's size is the size's value.
    FSize = TRange(Width() > 0 ? Width() : 60, 48, 96, 4);
    FIconAsset.Clear();
    FImgBorderBmp = GetKindLookPicture(FModel, 0);
    FMsgBmp = GetKindLookPicture(FModel, 1).Bitmap;
    FDefaultBmp = GetKindLookPicture(FModel, 2).Bitmap;
}

// ---------------------------------------------------------------------------------------
// properties

void TVantAlarmIcon::SetSizeRange(TRange* AValue)
{
    if (!AValue || AValue->FValue < MinSize().width() || AValue->FValue < MinSize().height())
        return;
    // The edge is read back from FSize, not from AValue, so the component takes the number the
    // range really holds after the copy.
    FSize.CopyFrom(AValue);
    SetWidth(FSize.FValue);
    SetHeight(FSize.FValue);
    Repaint();
}

void TVantAlarmIcon::SetIconAsset(TVantIconAsset* AValue)
{
    FIconAsset.Assign(AValue);
    // Written directly, without the setter and its change dispatch. Code that sets both an icon
    // and an angle must therefore set the icon first.
    FRotationAngle = TdZero;
    FDrawingBmp = QImage();
    Repaint();
}

void TVantAlarmIcon::SetRotationAngle(TRotationAngle AValue)
{
    // An unchanged angle keeps the finished drawing, so setting it again costs no rebuild.
    if (AValue == FRotationAngle)
        return;
    FRotationAngle = AValue;
    FDrawingBmp = QImage();
    DispatchKindChanges(*this, {VantProps::RotationAngle});
    Repaint();
}

void TVantAlarmIcon::SetFlipHorizontal(bool AValue)
{
    if (AValue == FFlipHorizontal)
        return;
    FFlipHorizontal = AValue;
    FDrawingBmp = QImage();
    Repaint();
}

void TVantAlarmIcon::SetFlipVertical(bool AValue)
{
    if (AValue == FFlipVertical)
        return;
    FFlipVertical = AValue;
    FDrawingBmp = QImage();
    Repaint();
}

// ---------------------------------------------------------------------------------------
// geometry and drawing

QRectF TVantAlarmIcon::InnerRect() const
{
    const QRectF r = LocalRect();
    return IsSketchLook() ? r.adjusted(1, 1, -1, -1) : r;
}

QRectF TVantAlarmIcon::BadgeRect() const
{
    // A square of two sevenths of the height, rounded up. At 60 by 60 the edge is ceil(17.14) =
    // 18, so the badge spans 42 to 60 across and 0 to 18 down.
    const QRectF r = InnerRect();
    const qreal a = std::ceil(2 * r.height() / 7);
    return Ltrb(r.right() - a, r.top(), r.right(), r.top() + a);
}

QRectF TVantAlarmIcon::FrameRect() const
{
    // One seventh of the height is left free at the top and the right, which puts the frame's
    // corner near the middle of the badge. At 60 by 60 the corner lies at about (51.4, 8.6) and
    // the badge's centre at (51, 9).
    const QRectF r = InnerRect();
    const qreal h = r.height();
    return Ltrb(r.left(), r.top() + h / 7, r.right() - h / 7, r.bottom());
}

QRectF TVantAlarmIcon::IconRect() const
{
    // A margin of 12 needs a frame larger than 24 each way. A component 28 high and wide has a
    // frame of exactly 24, which leaves nothing, so the margin of 4 is used and the icon gets 16.
    const QRectF f = FrameRect();
    const QRectF icon = f.adjusted(12, 12, -12, -12);
    if (icon.width() > 0 && icon.height() > 0)
        return icon;
    return f.adjusted(4, 4, -4, -4);
}

void TVantAlarmIcon::PrepareCache()
{
    TVantComponent::PrepareCache();
    // Null means out of date. If neither the chosen icon nor the stand-by picture has pixels, it
    // stays null and the next call tries again.
    if (FDrawingBmp.isNull()) {
        const QImage icon = FIconAsset.IsEmpty() ? QImage() : FIconAsset.GetBitmap();
        const QImage& picture = icon.isNull() ? FDefaultBmp : icon;
        if (!picture.isNull())
            FDrawingBmp = MakeKindIconDrawing(picture, AlarmIconColor, FRotationAngle, FFlipHorizontal, FFlipVertical);
    }
    if (FDrawingMsgBmp.isNull() && !FMsgBmp.isNull()) {
        // The number goes onto a copy, so FMsgBmp keeps its clean picture.
        FDrawingMsgBmp = FMsgBmp.copy();
        QPainter p(&FDrawingMsgBmp);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font;
        font.setPixelSize(AlarmBadgeTextSize);
        p.setFont(font);
        p.setPen(QColor::fromRgba(AlarmBadgeTextColor));
        // The painter works in device-independent units, so the centring rectangle must too: a
        // picture 120 pixels wide at a pixel ratio of 2 is 60 wide here.
        p.drawText(QRectF(QPointF(0, 0), FDrawingMsgBmp.deviceIndependentSize()), Qt::AlignCenter, QStringLiteral("2"));
    }
}

void TVantAlarmIcon::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (FImgBorderBmp.Bitmap.width() > 0)
        DrawKindScale9(ACanvas, FImgBorderBmp.Bitmap, FImgBorderBmp.Scale9, FrameRect(), true);
    if (!FDrawingBmp.isNull()) {
        // The icon stays fully opaque whatever the component's opacity.
        const qreal opacity = ACanvas.opacity();
        ACanvas.setOpacity(1);
        DrawKindPicture(ACanvas, FDrawingBmp, IconRect());
        // Put back before the badge, which is drawn with the component's opacity again.
        ACanvas.setOpacity(opacity);
    }
    if (!FDrawingMsgBmp.isNull())
        DrawKindPicture(ACanvas, FDrawingMsgBmp, BadgeRect());
}

// ---------------------------------------------------------------------------------------
// editor and element

void TVantAlarmIcon::DoDoubleClickBySel()
{
    TVantComponent::DoDoubleClickBySel();
    DispatchLibraryChange(LtIcon);
}

bool TVantAlarmIcon::DoExecuteReturn()
{
    DoDoubleClickBySel();
    return true;
}

void TVantAlarmIcon::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = XmlForceChild(ANode, "controlProperties");
    WriteKindFloat(props, VantComXml::Size, FSize.FValue);
    XmlSetChildText(props, AlarmRotationElement, EnumValueName(FRotationAngle));
    WriteIconElement(props, FIconAsset, false);
    XmlSetChildText(props, VantComXml::FlipHorizontal, XmlBoolText(FFlipHorizontal));
    XmlSetChildText(props, VantComXml::FlipVertical, XmlBoolText(FFlipVertical));
}

void TVantAlarmIcon::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Works on a copy: SetSizeRange may refuse the value read, and FSize must then stay as it was.
    TRange size = FSize;
    size.FValue = ReadKindKeptFloat(props, VantComXml::Size, 0);
    SetSizeRange(&size);
    // Without an icon element the present icon stays. This step comes before the angle because
    // SetIconAsset sets the angle back to none.
    if (props.child("icon"))
        SetIconAsset(const_cast<TVantIconAsset*>(ReadIconElement(props)));
    // Cleared by hand so that a missing element means no turn, even when no icon was read. The
    // drawing is dropped here as well, since the setters below return early on equal values.
    FRotationAngle = TdZero;
    FDrawingBmp = QImage();
    if (props.child(AlarmRotationElement))
        SetRotationAngle(ReadKindEnum(props, AlarmRotationElement, TdZero));
    SetFlipHorizontal(ReadKindBool(props, VantComXml::FlipHorizontal, false));
    SetFlipVertical(ReadKindBool(props, VantComXml::FlipVertical, false));
}
