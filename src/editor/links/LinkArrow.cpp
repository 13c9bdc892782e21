/*
 * Finds the two wing points of an arrow head by trigonometry and draws the line and its head from
 * them.
 */
#include "editor/links/LinkArrow.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

std::pair<QPointF, QPointF> ArrowWingPoints(const QPointF& AFrom, const QPointF& ATo, double AHeadAngle,
                                            double AHeadLength)
{
    const double dx = ATo.x() - AFrom.x();
    const double dy = ATo.y() - AFrom.y();
    const double length = std::hypot(dx, dy);
    // The direction of the line, measured from AFrom.
    double angle;
    // A vertical line would divide by zero. The values here are half a turn off because the dx <=
    // 0 step below adds pi: for dy < 0, pi/2 becomes 3*pi/2, which points up on screen.
    if (dx == 0)
        angle = dy < 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    else
        angle = std::atan(dy / dx);
    if (dx <= 0)
        angle += std::numbers::pi;
    // Each wing point seen from AFrom: its distance and its turn from the line.
    const double reach = std::sqrt(
        std::max(0.0, length * length + AHeadLength * AHeadLength - 2 * length * AHeadLength * std::cos(AHeadAngle)));
    // The wing falls on AFrom, and the division below would be by zero.
    if (reach == 0)
        return {AFrom, AFrom};
    // With length 10, AHeadLength 4 and 60 degrees, reach is 8.72 and turn 23.4 degrees: wings 8
    // along the line and 3.46 to either side. The clamp keeps rounding from making acos return
    // NaN.
    const double turn = std::acos(std::clamp((length - AHeadLength * std::cos(AHeadAngle)) / reach, -1.0, 1.0));
    return {AFrom + reach * QPointF(std::cos(angle + turn), std::sin(angle + turn)),
            AFrom + reach * QPointF(std::cos(angle - turn), std::sin(angle - turn))};
}

void DrawArrow(QPainter& ACanvas, const QPointF& AFrom, const QPointF& ATo, double AHeadAngle, double AHeadLength,
               const QPen& AStroke)
{
    const auto [wing1, wing2] = ArrowWingPoints(AFrom, ATo, AHeadAngle, AHeadLength);
    ACanvas.save();
    ACanvas.setOpacity(1);
    ACanvas.setRenderHint(QPainter::Antialiasing);
    ACanvas.setPen(AStroke);
    ACanvas.drawLine(QLineF(AFrom, ATo));
    ACanvas.drawLine(QLineF(ATo, wing1));
    ACanvas.drawLine(QLineF(ATo, wing2));
    ACanvas.restore();
}
