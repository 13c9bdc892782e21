#pragma once
// The shape: a filled outline (ellipse, rectangle with optional rounded corners, diamond,
// star, parallelogram or triangle) with an optional border, solid or dashed, and a caption
// inside. A plain rectangle may draw its border on chosen sides only. It is drawn with the
// painter alone: both looks differ only in the border's default thickness.

#include <QPainterPath>

#include "components/VantComGraphics.h"
#include "components/VantTextComponent.h"
#include "foundation/drawing/GraphicsUtils.h" // TRectangleBorderMode

// Everything of the shape; the kind publishes its own choices.
class TVantShapeBase : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TTextVAlignEnum* TextVAlignEnum READ TextVAlignEnum WRITE SetTextVAlignEnum)
    Q_PROPERTY(TRange* Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(TRectangleBorderMode* RectangleBorderMode READ RectangleBorderMode WRITE SetRectangleBorderMode)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // The inspector's choice holds the shape type; it edits it in place and assigns it back.
    TShapeTypeEnum* ShapeTypeEnum() { return &FShapeTypeEnum; }
    void SetShapeTypeEnum(TShapeTypeEnum* AValue);
    TShapeType ShapeType() const { return FShapeTypeEnum.ShapeType(); }
    void SetShapeType(TShapeType AValue);
    TRotationAngle TriangleDirection() const { return FTriangleDirection; }
    // Only a triangle takes a direction: on any other shape the call does nothing.
    void SetTriangleDirection(TRotationAngle AValue);
    TRange* Thickness() { return &FThickness; }
    void SetThickness(TRange* AValue);
    TVantStrokeDash DashMode() const { return FDashMode; }
    void SetDashMode(TVantStrokeDash AValue);
    // Corner radius in percent of the shorter side.
    TRange* Radius() { return &FRadius; }
    void SetRadius(TRange* AValue);
    TRectangleBorderMode* RectangleBorderMode() { return &FRectangleBorderMode; }
    void SetRectangleBorderMode(TRectangleBorderMode* AValue);

    // The outline's rectangle: the local rectangle, less half the border's thickness on
    // every side while the border is shown.
    QRectF DrawingRect() const;
    // The corner radius in pixels: the shorter side times the radius percentage.
    float CornerRadius() const;
    // The outline as the next drawing builds it.
    QPainterPath OutlinePath() const;

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoBorderVisibleChanged(bool AValue) override;
    QRectF GetSnapAlignInnerRect() const override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoTextChanged(const QString& AText) override;
    // A new shape has no caption.
    void SetDefaultText() override { FText.clear(); }

protected:
    void DoInitialize() override;

private:
    // Shows the properties that belong to the current type and border.
    void ShowShapeProps();
    void ReadShapeElement(const pugi::xml_node& AProps);

    TRectangleBorderMode FRectangleBorderMode;
    TShapeTypeEnum FShapeTypeEnum;
    TRotationAngle FTriangleDirection = TdZero;
    TRange FThickness{2, 1, 5, 1};
    TVantStrokeDash FDashMode = SdSolid;
    TRange FRadius{0, 0, 50, 4};
};

class TVantShape : public TVantShapeBase {
    Q_OBJECT
    Q_PROPERTY(TShapeTypeEnum* ShapeTypeEnum READ ShapeTypeEnum WRITE SetShapeTypeEnum)
    Q_PROPERTY(TRotationAngle TriangleDirection READ TriangleDirection WRITE SetTriangleDirection)
    Q_PROPERTY(TRange* Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(TVantStrokeDash DashMode READ DashMode WRITE SetDashMode)
    Q_PROPERTY(bool ShowHorizontalScrollBar READ ShowHorizontalScrollBar WRITE SetShowHorizontalScrollBar)
    Q_PROPERTY(TRange* HScrollProgress READ HScrollProgress WRITE SetHScrollProgress)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple)

public:
    using TVantShapeBase::TVantShapeBase;
};
