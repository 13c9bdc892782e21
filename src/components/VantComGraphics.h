#pragma once
// The shape vocabulary of components and the outlines of the simple shapes.

#include <QPainterPath>
#include <QRectF>

#include "foundation/core/VantTypes.h" // TShapeType, TRotationAngle, TIconEnum

// The shape choice the inspector shows as six icon buttons, one per shape type in the
// order of TShapeType (the shape kind's outline, the image's clip).
class TShapeTypeEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(TShapeType ShapeType READ ShapeType WRITE SetShapeType)
public:
    explicit TShapeTypeEnum(QObject* AParent = nullptr);
    TShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TShapeType AValue) { FShapeType = AValue; }

private:
    TShapeType FShapeType = SbRectangle;
};

// Clears Path and fills it with the closed outline of ShapeType inside Rect. Orientation
// turns only a triangle (TdZero apex up, TdNinety apex left, TdOneHundredEighty apex down,
// TdTwoHundredSeventy apex right); Radius rounds only a rectangle's corners. A shape type
// outside the six leaves the path empty.
void CreateShapePath(TShapeType ShapeType, const QRectF& Rect, TRotationAngle Orientation, QPainterPath& Path,
                     float Radius);

// The rotation named "TdZero", "TdNinety", "TdOneHundredEighty" or "TdTwoHundredSeventy";
// ADefault for an empty name and TdZero for any other text.
TRotationAngle RotationAngleFromName(const QString& Name, TRotationAngle ADefault);
