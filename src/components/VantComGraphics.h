#pragma once
// The shape vocabulary of components and the outlines of the simple shapes.

#include <QPainterPath>
#include <QRectF>

// Both come from files as integers: a fixed underlying type makes any integer a value
// (the routines below draw nothing for one they do not know).
enum TShapeType : int { SbEllipse, SbRectangle, SbDiamond, SbStar, SbParallelogram, SbTriangle };
enum TRotationAngle : int { TdZero, TdNinety, TdOneHundredEighty, TdTwoHundredSeventy };

// Clears Path and fills it with the closed outline of ShapeType inside Rect. Orientation
// turns only a triangle (TdZero apex up, TdNinety apex left, TdOneHundredEighty apex down,
// TdTwoHundredSeventy apex right); Radius rounds only a rectangle's corners. A shape type
// outside the six leaves the path empty.
void CreateShapePath(TShapeType ShapeType, const QRectF& Rect, TRotationAngle Orientation, QPainterPath& Path,
                     float Radius);

// The rotation named "TdZero", "TdNinety", "TdOneHundredEighty" or "TdTwoHundredSeventy";
// ADefault for an empty name and TdZero for any other text.
TRotationAngle RotationAngleFromName(const QString& Name, TRotationAngle ADefault);
