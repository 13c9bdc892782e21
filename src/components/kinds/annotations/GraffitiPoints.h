#pragma once
// The points of a doodle's strokes, their text form, how they are stroked and where a
// stroke leaves the drawing area.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

#include "foundation/core/VantTypes.h"

class QPainter;

// One point of a doodle's strokes: type 1 starts a new stroke there, type 2 continues
// the current stroke with a straight segment to it.
class TGraffitiPoint {
public:
    TGraffitiPoint() = default;
    TGraffitiPoint(float AX, float AY, int ACoordinateType) : X(AX), Y(AY), CoordinateType(ACoordinateType) {}

    // A copy moved by the increments, of the same type.
    TGraffitiPoint Clone(float AXIncrement, float AYIncrement) const;
    // Reads "(x,y,type)": false (the point unchanged) without both brackets, with fewer
    // than three values or a type that is no integer. A coordinate that is no finite
    // number reads 0; values after the third are ignored.
    bool ReadString(const QString& AText);
    // "(x,y,type)", the coordinates with "." and at most 15 significant digits.
    QString WriteString() const;

    bool operator==(const TGraffitiPoint& AOther) const = default;

    float X = 0;
    float Y = 0;
    int CoordinateType = 1;
};

using TGraffitiPointList = QList<TGraffitiPoint>;

// The points of a point-list text (parts joined with "|"); parts that are no point are
// skipped.
TGraffitiPointList GraffitiPointsFromText(const QString& AText);
QString GraffitiPointsToText(const TGraffitiPointList& APoints);
// The points moved by the increments.
TGraffitiPointList ShiftGraffitiPoints(const TGraffitiPointList& APoints, float ADx, float ADy);
// Strokes the points with a round solid pen: a type-1 point starts a new stroke half a
// pixel right of and below it, other points continue it; a stroke of one point is a dot
// of the pen's width.
void StrokeGraffitiPoints(QPainter& ACanvas, const TGraffitiPointList& APoints, TAlphaColor AColor, float AThickness);
// Where the segment from A (inside ARect or on its edge) to B leaves the rectangle: A
// when A lies on the edge, B when B does, else the crossing of the edge; none when the
// segment does not reach the edge.
std::optional<QPointF> GraffitiEdgeCrossing(const QPointF& A, const QPointF& B, const QRectF& ARect);
