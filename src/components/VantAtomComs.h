#pragma once
// Small vector shapes drawn inside components: one shape as path data stretched over the
// control's bounds (TBaseShape), and the black down-pointing triangle of drop-downs.

#include <QGraphicsObject>
#include <QPainterPath>

#include "components/VantComGraphics.h"
#include "foundation/core/VantTypes.h"

// Parses SVG path data (commands M, L, H, V, C, S, Q, T, Z in both absolute and relative
// form; numbers separated by blanks or commas). Raises EFormatError on malformed data.
QPainterPath ParsePathData(const QString& Data);

class TBaseShape : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TBaseShape(QGraphicsItem* AOwner = nullptr);

    TShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TShapeType Value);
    TRotationAngle Rotation() const { return FRotation; }
    void SetRotation(TRotationAngle Value);
    QRgb Color() const { return FColor; }
    void SetColor(QRgb Value);
    QRgb BorderColor() const { return FBorderColor; }
    void SetBorderColor(QRgb Value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool Value);
    float BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(float Value);
    TVantStrokeDash BorderMode() const { return FBorderMode; }
    void SetBorderMode(TVantStrokeDash Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);

    // The path data text shown (empty for a rounded rectangle, which is built over the bounds).
    QString Data() const { return FData; }
    // The outline in local coordinates, as drawn at the current size.
    QPainterPath DrawnPath() const;

    QSizeF Size() const { return FSize; }
    void SetSize(const QSizeF& Value);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void ApplyData(const QString& Data);
    void ApplyShape();
    void BuildRoundRect();

    TShapeType FShapeType = SbRectangle;
    TRotationAngle FRotation = TdZero;
    QRgb FColor = 0xFFE0E0E0;
    QRgb FBorderColor = 0xFF000000;
    bool FBorderVisible = true;
    float FBorderWidth = 1;
    TVantStrokeDash FBorderMode = SdSolid;
    float FRadius = 0;
    QString FData;
    QPainterPath FPath;      // parsed path data, in its own coordinates
    bool FLocalPath = false; // FPath is already in local coordinates (rounded rectangle)
    QSizeF FSize{50, 50};
};

// A new shape owned by AOwner: a triangle pointing down, no outline, opaque black.
TBaseShape* CreateDownArrow(QGraphicsItem* AOwner);
