/*
 * Draws a filled shape with an optional border and text, keeps its inspector rows in step and
 * stores it in XML. Type, direction, radius and thickness meet in OutlinePath, whose one path
 * DrawFace uses for the fill and for every border except a square-cornered rectangle's, which is
 * drawn side by side. Setters change a field and repaint; a change of type also recomputes the
 * snapping flag and the inspector rows. Reading goes mostly through the same setters, after older
 * type and border names have been translated.
 */
#include "components/kinds/shapes/VantShape.h"

#include <QPainter>
#include <algorithm>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "foundation/core/XmlValues.h"

namespace {

constexpr TAlphaColor ShapeBorderColor = 0xFF444444;
// Height of the horizontal bar and width of the vertical one.
constexpr qreal ShapeScrollBand = 14;
// A corner radius that older files imply for their rounded rectangles.
constexpr float ShapeOldRoundRadius = 18;

const char* const ShapeTypeElement = "shapeBorderType";
const char* const ShapeTriangleElement = "triangleType";
const char* const ShapeLeftElement = "rectangleBorderLeftVisible";
const char* const ShapeRightElement = "rectangleBorderRightVisible";
const char* const ShapeTopElement = "rectangleBorderTopVisible";
const char* const ShapeBottomElement = "rectangleBorderBottomVisible";
// The border kind of files older than the shape types.
const char* const ShapeOldBorderElement = "borderType";

bool SameNoCase(const QString& AText, const char* AName)
{
    return AText.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
}

} // namespace

// =======================================================================================
// construction

void TVantShapeBase::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetBorderColor(ShapeBorderColor);
    SetTextHAlign(HaCenter);
    SetTextVAlign(VaMiddle);
    FText.clear();
    const bool wireframe = ComModelManager()->ComponentSkinType() == McWireframe;
    // The wireframe skin starts with the thinner border, 1 instead of 2.
    FThickness = TRange(wireframe ? 1 : 2, 1, 5, 1);
    // The same rule as in SetShapeTypeEnum; ShowShapeProps also reads this flag to decide whether
    // the two scroll bar switches are offered.
    SetIsSnapAlignInnerRect(ShapeType() == SbRectangle);
    SetSize(QSizeF(120, 120));
}

// =======================================================================================
// properties

void TVantShapeBase::SetShapeTypeEnum(TShapeTypeEnum* AValue)
{
    // Only the type is copied, so the caller keeps its object. Null or the shape's own object
    // skips the copy, yet the flag, the rows and the picture are still refreshed.
    if (AValue && AValue != &FShapeTypeEnum)
        FShapeTypeEnum.SetShapeType(AValue->ShapeType());
    SetIsSnapAlignInnerRect(ShapeType() == SbRectangle);
    UpdateInspectorProps();
    Repaint();
}

void TVantShapeBase::SetShapeType(TShapeType AValue)
{
    // A local is enough here, because SetShapeTypeEnum copies the type and does not keep the
    // pointer.
    TShapeTypeEnum choice;
    choice.SetShapeType(AValue);
    SetShapeTypeEnum(&choice);
}

void TVantShapeBase::SetTriangleDirection(TRotationAngle AValue)
{
    // Ignored for other shapes, which is why ReadShapeElement writes the field directly instead of
    // calling this setter.
    if (ShapeType() != SbTriangle)
        return;
    FTriangleDirection = AValue;
    Repaint();
}

void TVantShapeBase::SetThickness(TRange* AValue)
{
    FThickness.CopyFrom(AValue);
    Repaint();
}

void TVantShapeBase::SetDashMode(TVantStrokeDash AValue)
{
    FDashMode = AValue;
    Repaint();
}

void TVantShapeBase::SetRadius(TRange* AValue)
{
    FRadius.CopyFrom(AValue);
    // Single sides can be chosen only for a bordered rectangle of radius 0, the one case in which
    // DrawFace draws side by side.
    SetInspectorPropEnabled(VantProps::RectangleBorderMode,
                            BorderVisible() && ShapeType() == SbRectangle && FRadius.FValue == 0);
    Repaint();
}

void TVantShapeBase::SetRectangleBorderMode(TRectangleBorderMode* AValue)
{
    // Null leaves the four sides as they are.
    if (AValue)
        FRectangleBorderMode = *AValue;
    Repaint();
}

void TVantShapeBase::DoTextChanged(const QString& AText)
{
    // One link area, the whole shape: the text is not split into items.
    FText = AText;
    Repaint();
}

// =======================================================================================
// editor

void TVantShapeBase::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantStyleTextComponent::MouseDown(AButton, AShift, AX, AY);
    UpdateInspectorProps();
}

void TVantShapeBase::DoBorderVisibleChanged(bool AValue)
{
    TVantStyleTextComponent::DoBorderVisibleChanged(AValue);
    SetInspectorPropVisible(VantProps::BorderColor, AValue);
    SetInspectorPropVisible(VantProps::Thickness, AValue);
    SetInspectorPropVisible(VantProps::DashMode, AValue);
    // Judged by the type before the correction below. If that makes the shape a rectangle,
    // SetShapeType runs UpdateInspectorProps, which works the rows out again for the new type.
    SetInspectorPropVisible(VantProps::RectangleBorderMode,
                            AValue && ShapeType() == SbRectangle && FRadius.FValue == 0);
    // A type outside the six (no outline) becomes a rectangle once a border is asked for.
    if (AValue && (ShapeType() < SbEllipse || ShapeType() > SbTriangle))
        SetShapeType(SbRectangle);
    Repaint();
}

QRectF TVantShapeBase::GetSnapAlignInnerRect() const
{
    return LessKindSnapAlignMargin(*this, TVantStyleTextComponent::GetSnapAlignInnerRect());
}

void TVantShapeBase::ShowShapeProps()
{
    const bool rectangle = ShapeType() == SbRectangle;
    const bool border = BorderVisible();
    SetInspectorPropVisible(VantProps::TriangleDirection, ShapeType() == SbTriangle);
    SetInspectorPropVisible(VantProps::BorderColor, border);
    SetInspectorPropVisible(VantProps::Thickness, border);
    SetInspectorPropVisible(VantProps::DashMode, border);
    SetInspectorPropVisible(VantProps::Radius, rectangle);
    SetInspectorPropVisible(VantProps::RectangleBorderMode, border && rectangle && FRadius.FValue == 0);
    // A progress row needs both its bar switched on and a rectangle, since DrawFace allows bars on
    // no other type.
    SetInspectorPropVisible(VantProps::HScrollProgress, ShowHorizontalScrollBar() && rectangle);
    SetInspectorPropVisible(VantProps::VScrollProgress, ShowVerticalScrollBar() && rectangle);
    SetInspectorPropVisible(VantProps::ShowHorizontalScrollBar, IsSnapAlignInnerRect());
    SetInspectorPropVisible(VantProps::ShowVerticalScrollBar, IsSnapAlignInnerRect());
}

void TVantShapeBase::UpdateInspectorProps()
{
    // The base goes first so that the shape's own choice of rows has the last word.
    TVantStyleTextComponent::UpdateInspectorProps();
    ShowShapeProps();
}

// =======================================================================================
// drawing

QRectF TVantShapeBase::DrawingRect() const
{
    const QRectF L = LocalRect();
    if (!BorderVisible())
        return L;
    // A pen paints half its width on each side of the path, so the path moves in by that half to
    // keep the border within the bounds. At 120 by 120 with thickness 2 it runs from 1 to 119, and
    // the stroke covers 0 to 2 at the left edge.
    const qreal h = FThickness.FValue / 2;
    return L.adjusted(h, h, -h, -h);
}

float TVantShapeBase::CornerRadius() const
{
    // The radius value is a percentage of the shorter side: 25 on a 120 by 80 shape gives a corner
    // of 20.
    return std::min(Width(), Height()) * FRadius.FValue / 100;
}

QPainterPath TVantShapeBase::OutlinePath() const
{
    QPainterPath path;
    CreateShapePath(ShapeType(), DrawingRect(), FTriangleDirection, path, CornerRadius());
    return path;
}

void TVantShapeBase::DrawFace(QPainter& ACanvas)
{
    // Scroll bars in a band along the bottom and right edges, for a rectangle only.
    const bool rectangle = ShapeType() == SbRectangle;
    // Flags and bar rectangles are renewed at each drawing, before the base draws, so that they
    // follow the current type and size.
    FShowHorizontalBarAllowed = rectangle;
    FShowVerticalbarAllowed = rectangle;
    const qreal W = Width();
    const qreal H = Height();
    const qreal band = ShapeScrollBand;
    // With both bars on, each stops one band short and the corner square stays free: at 120 by 120
    // the horizontal bar spans 0 to 106 across and the vertical one 0 to 106 down. A lone bar
    // takes the full edge.
    if (ShowHorizontalScrollBar() && ShowVerticalScrollBar()) {
        SetHorizontalScrollBarRect(Ltrb(0, H - band, W - band, H));
        SetVerticalScrollBarRect(Ltrb(W - band, 0, W, H - band));
    } else if (ShowHorizontalScrollBar()) {
        SetHorizontalScrollBarRect(Ltrb(0, H - band, W, H));
    } else if (ShowVerticalScrollBar()) {
        SetVerticalScrollBarRect(Ltrb(W - band, 0, W, H));
    }
    TVantStyleTextComponent::DrawFace(ACanvas);

    const QRectF R = DrawingRect();
    const QPainterPath path = OutlinePath();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    // The fill comes before the border, whose inner half would otherwise be painted over.
    ACanvas.fillPath(path, QColor::fromRgba(Color()));
    if (BorderVisible()) {
        QPen pen(QColor::fromRgba(BorderColor()), FThickness.FValue, GetDashMode(FDashMode));
        if (!rectangle || FRadius.FValue != 0) {
            ACanvas.strokePath(path, pen);
        } else {
            // Each side on its own, only those chosen; square ends close the corners.
            pen.setCapStyle(Qt::SquareCap);
            ACanvas.setPen(pen);
            if (FRectangleBorderMode.IsLeftVisible)
                ACanvas.drawLine(R.topLeft(), R.bottomLeft());
            if (FRectangleBorderMode.IsRightVisible)
                ACanvas.drawLine(R.topRight(), R.bottomRight());
            if (FRectangleBorderMode.IsTopVisible)
                ACanvas.drawLine(R.topLeft(), R.topRight());
            if (FRectangleBorderMode.IsBottomVisible)
                ACanvas.drawLine(R.bottomLeft(), R.bottomRight());
        }
    }
    ACanvas.restore();

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The text is laid out in the inset rectangle, not in the outline, so a triangle or an ellipse
    // does not narrow it.
    DrawKindText(ACanvas, R, FText, false, 1, FTextHAlign, FTextVAlign, LineSpacingValue());
    ACanvas.restore();
}

// =======================================================================================
// the element

void TVantShapeBase::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    // Looked up after the base has written its part; without this element none of the shape's
    // values are stored.
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Enums are stored by name, so renaming an enumerator changes the file format while reordering
    // them does not.
    XmlSetChildText(props, ShapeTypeElement, EnumValueName(ShapeType()));
    XmlSetChildText(props, ShapeTriangleElement, EnumValueName(FTriangleDirection));
    XmlSetChildText(props, VantComXml::DashMode, EnumValueName(FDashMode));
    XmlSetChildText(props, ShapeLeftElement, XmlBoolText(FRectangleBorderMode.IsLeftVisible));
    XmlSetChildText(props, ShapeRightElement, XmlBoolText(FRectangleBorderMode.IsRightVisible));
    XmlSetChildText(props, ShapeTopElement, XmlBoolText(FRectangleBorderMode.IsTopVisible));
    XmlSetChildText(props, ShapeBottomElement, XmlBoolText(FRectangleBorderMode.IsBottomVisible));
    WriteKindFloat(props, VantComXml::Radius, FRadius.FValue);
    WriteKindFloat(props, VantComXml::Thickness, FThickness.FValue);
}

void TVantShapeBase::XMLToProperty(pugi::xml_node ANode)
{
    // Outside the try below: an exception from the base's reading leaves this method.
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // What was read before a failure stays.
    try {
        ReadShapeElement(props);
    } catch (const std::exception&) {
    }
}

void TVantShapeBase::ReadShapeElement(const pugi::xml_node& AProps)
{
    // An empty type marks an older file, whose border kind then decides.
    QString type = XmlChildText(AProps, ShapeTypeElement);

    // Working on a copy of the range replaces the value and keeps the limits.
    TRange thickness = FThickness;
    thickness.FValue = ReadKindKeptFloat(AProps, VantComXml::Thickness, 1);
    SetThickness(&thickness);

    const bool oldRound = SameNoCase(type, "SbRoundDotRectangle") || SameNoCase(type, "SbRoundRectangle");
    TRange radius = FRadius;
    // The two older rounded names bring their own fallback radius, 18; other types fall back to 0.
    radius.FValue = ReadKindFloat(AProps, VantComXml::Radius, oldRound ? ShapeOldRoundRadius : 0);

    // An unknown dash name draws a solid border.
    TVantStrokeDash dash = ReadKindEnum(AProps, VantComXml::DashMode, SdSolid);

    if (!type.isEmpty()) {
        // The dotted name turns into a plain rectangle with a dashed border, overriding the dash
        // mode read above. "SbRoundRectangle" keeps its name and relies on the lookup below, which
        // yields a rectangle for names it does not find.
        if (SameNoCase(type, "SbRoundDotRectangle")) {
            type = QStringLiteral("SbRectangle");
            dash = SdDash;
        }
    } else {
        // "BtDottedLine" gives dashes and keeps the radius read, "BtRoundRectangle" keeps both
        // radius and dash, and a missing border kind counts as unknown and gets square corners.
        const QString border = XmlChildText(AProps, ShapeOldBorderElement);
        type = QStringLiteral("SbRectangle");
        if (SameNoCase(border, "BtDottedLine"))
            dash = SdDash;
        else if (!SameNoCase(border, "BtRoundRectangle"))
            radius.FValue = 0; // "BtRectangle" and any name it does not know
    }
    // Set before the type, because SetShapeType refreshes the inspector rows and these depend on
    // the radius.
    SetRadius(&radius);
    SetDashMode(dash);

    int value = 0;
    static const QMetaEnum shapeTypes = QMetaEnum::fromType<TShapeType>();
    SetShapeType(EnumValueFromNameNoCase(shapeTypes, type, value) ? static_cast<TShapeType>(value) : SbRectangle);

    // The direction is kept apart from the type: read it whatever the shape is.
    FTriangleDirection = ReadKindEnum(AProps, ShapeTriangleElement, TdZero);

    // Each side falls back to visible, so a file without these elements shows a full border.
    FRectangleBorderMode.IsLeftVisible = ReadKindBool(AProps, ShapeLeftElement, true);
    FRectangleBorderMode.IsRightVisible = ReadKindBool(AProps, ShapeRightElement, true);
    FRectangleBorderMode.IsTopVisible = ReadKindBool(AProps, ShapeTopElement, true);
    FRectangleBorderMode.IsBottomVisible = ReadKindBool(AProps, ShapeBottomElement, true);
    // The direction and the sides were written past their setters, so the repaint is asked for
    // here.
    Repaint();
}
