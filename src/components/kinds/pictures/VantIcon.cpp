/*
 * Draws a library icon over the whole component, tinted with the component's colour, turned and
 * mirrored as set. The finished drawing is kept between paints: the setters for icon, angle,
 * mirroring and colour drop it, PrepareCache builds it again and DrawFace paints it. A separate
 * flag tells a drawing not yet built from one that was built and came out empty, which is shown as
 * a cross. Size, icon, angle and mirroring are written to the element and read back.
 */
#include "components/kinds/pictures/VantIcon.h"

#include <QPainter>

#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "components/kinds/pictures/VantPictureKinds.h"

namespace {

// The stored icon size: the element is named after the inspector's "Size", not after
// IconSize, which stores nothing of its own here.
constexpr const char* IconSizeElement = "Size";

} // namespace

TVantIcon::TVantIcon(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
    RegisterIconAssetPropertyType();
}

void TVantIcon::DoInitialize()
{
    TVantComponent::DoInitialize();
    // The default size of the platform, as the framework asks it of a new icon.
    StartAsIconSquare(*this, FIconSize);
    FIconAsset.Clear();
}

// ---------------------------------------------------------------------------------------
// properties

void TVantIcon::DropDrawing()
{
    // Both must go together: PrepareCache looks at the flag alone, so a drawing emptied without it
    // would not be rebuilt and DrawFace would show the cross.
    FDrawingBmp = QImage();
    FDrawingBuilt = false;
}

void TVantIcon::SetIconSize(TRange* AValue)
{
    FIconSize.CopyFrom(AValue);
    SetWidth(FIconSize.FValue);
    // Takes the width the component has after SetWidth, not the range's value, so the two sides
    // stay equal even if the width was adjusted.
    SetHeight(Width());
    DispatchKindChanges(*this, {VantProps::Width, VantProps::Height});
    Repaint();
}

void TVantIcon::SetIconAsset(TVantIconAsset* AValue)
{
    FIconAsset.Assign(AValue);
    // A new icon starts unturned, so an angle meant for it has to be set after this call.
    FRotationAngle = TdZero;
    DropDrawing();
    Repaint();
}

void TVantIcon::SetRotationAngle(TRotationAngle AValue)
{
    if (AValue == FRotationAngle)
        return;
    FRotationAngle = AValue;
    DropDrawing();
    DispatchKindChanges(*this, {VantProps::RotationAngle});
    Repaint();
}

void TVantIcon::SetFlipHorizontal(bool AValue)
{
    if (AValue == FFlipHorizontal)
        return;
    FFlipHorizontal = AValue;
    DropDrawing();
    Repaint();
}

void TVantIcon::SetFlipVertical(bool AValue)
{
    if (AValue == FFlipVertical)
        return;
    FFlipVertical = AValue;
    DropDrawing();
    Repaint();
}

void TVantIcon::SetColor(TAlphaColor AValue)
{
    TVantComponent::SetColor(AValue);
    // The colour is painted into the finished drawing, so a new colour needs a new drawing.
    DropDrawing();
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantIcon::Paint(QPainter& ACanvas)
{
    const QImage picture = FIconAsset.GetBitmap();
    // Cleared ahead of the base's Paint so that it already counts for this paint. This method does
    // not set it back.
    if (picture.width() >= 1 && picture.height() >= 1)
        FCanDrawModelSkin = false;
    TVantComponent::Paint(ACanvas);
}

void TVantIcon::PrepareCache()
{
    TVantComponent::PrepareCache();
    // Without an icon the flag stays false, and DrawFace then adds nothing to what the base draws.
    if (FDrawingBuilt || !HasIcon())
        return;
    // Set whatever comes out, so an icon without pixels is not built again at each paint.
    FDrawingBuilt = true;
    FDrawingBmp = MakeKindIconDrawing(FIconAsset.GetBitmap(), Color(), FRotationAngle, FFlipHorizontal, FFlipVertical);
}

void TVantIcon::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (!FDrawingBuilt)
        return;
    const QRectF local = LocalRect();
    // At this point the drawing was built; a width of 0 means the icon had no pixels.
    if (FDrawingBmp.width() >= 1) {
        DrawKindPicture(ACanvas, FDrawingBmp, local);
        return;
    }
    // An icon whose picture is empty: a cross in its place.
    const QRectF cross = local.adjusted(4, 4, -4, -4);
    ACanvas.save();
    // Smoothing would blur the thin diagonals; save and restore keep this and the pen from
    // reaching later drawing. In a 60 by 60 component the lines join the corners at 4 and 56.
    ACanvas.setRenderHint(QPainter::Antialiasing, false);
    ACanvas.setPen(QPen(QColor::fromRgba(0xFF000000), 1));
    ACanvas.drawLine(cross.topLeft(), cross.bottomRight());
    ACanvas.drawLine(cross.topRight(), cross.bottomLeft());
    ACanvas.restore();
}

// ---------------------------------------------------------------------------------------
// inspector, editor and element

void TVantIcon::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::SizeLocked, false);
}

void TVantIcon::DoDoubleClickBySel()
{
    TVantComponent::DoDoubleClickBySel();
    DispatchLibraryChange(LtIcon);
}

bool TVantIcon::DoExecuteReturn()
{
    DoDoubleClickBySel();
    return true;
}

void TVantIcon::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Stored as a whole number because the reader accepts nothing else. Halves go to the even
    // neighbour: 24.5 is written as 24 and 25.5 as 26.
    XmlSetChildText(props, IconSizeElement, QString::number(RoundHalfEven(FIconSize.FValue)));
    // Not the base's "rotation" attribute (the component's own turn).
    XmlSetChildText(props, "rotationAngle", EnumValueName(FRotationAngle));
    WriteIconElement(props, FIconAsset, false);
    XmlSetChildText(props, VantComXml::FlipHorizontal, XmlBoolText(FFlipHorizontal));
    XmlSetChildText(props, VantComXml::FlipVertical, XmlBoolText(FFlipVertical));
}

void TVantIcon::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A missing or unreadable size ends the icon's part of the reading.
    int size = 0;
    if (!TryXmlTextToInt(XmlChildText(props, IconSizeElement), size))
        return;
    // Sets the range alone, unlike SetIconSize: width and height stay as the base's reading left
    // them. Bound() is called by hand because the value is written directly.
    FIconSize.FValue = static_cast<float>(size);
    FIconSize.Bound();
    // Must come before the angle, since SetIconAsset puts the angle back to none. The const is
    // cast away just to fit the setter, which hands the icon on to Assign.
    SetIconAsset(const_cast<TVantIconAsset*>(ReadIconElement(props)));
    FRotationAngle = TdZero;
    if (props.child("rotationAngle"))
        SetRotationAngle(ReadKindEnum(props, "rotationAngle", TdZero));
    // A missing element is read with false as the fallback, so mirroring from before the reading
    // does not linger.
    SetFlipHorizontal(ReadKindBool(props, VantComXml::FlipHorizontal, false));
    SetFlipVertical(ReadKindBool(props, VantComXml::FlipVertical, false));
}
