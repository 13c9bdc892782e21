#pragma once
// The arrows that point from a link handle to the targets of its link and interactions:
// a line with an open head of two wings at its end.

#include <QPointF>
#include <utility>

class QPainter;
class QPen;

// The two wing points of the head at ATo: each lies AHeadLength from ATo, in the direction
// back towards AFrom turned by +AHeadAngle and by -AHeadAngle (radians).
std::pair<QPointF, QPointF> ArrowWingPoints(const QPointF& AFrom, const QPointF& ATo, double AHeadAngle,
                                            double AHeadLength);

// The line AFrom to ATo and the two wings, at full opacity with AStroke.
void DrawArrow(QPainter& ACanvas, const QPointF& AFrom, const QPointF& ATo, double AHeadAngle, double AHeadLength,
               const QPen& AStroke);
