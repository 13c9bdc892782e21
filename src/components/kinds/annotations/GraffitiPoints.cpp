/*
 * Turns doodle strokes into text and back, shifts them, paints them and finds where a segment
 * leaves a rectangle. Strokes are not objects of their own: they are runs in one flat list, each
 * opened by a type-1 point, so the order of the points carries the drawing. The list functions
 * handle the separators and leave each part to ReadString and WriteString. The functions share no
 * state.
 */
#include "components/kinds/annotations/GraffitiPoints.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "foundation/core/XmlValues.h"

namespace {

// A coordinate of a point text: 0 when it is no finite number.
float CoordinateOf(const QString& AText)
{
    // The finite test keeps an infinity or NaN out of the painting and the edge arithmetic.
    float value = 0;
    return TryXmlTextToFloat(AText, value) && std::isfinite(value) ? value : 0;
}

} // namespace

TGraffitiPoint TGraffitiPoint::Clone(float AXIncrement, float AYIncrement) const
{
    return TGraffitiPoint(X + AXIncrement, Y + AYIncrement, CoordinateType);
}

bool TGraffitiPoint::ReadString(const QString& AText)
{
    if (AText.size() < 2 || !AText.startsWith(QLatin1Char('(')) || !AText.endsWith(QLatin1Char(')')))
        return false;
    // "()" passes the bracket test but splits into one empty value, so the count rejects it.
    const QStringList values = AText.mid(1, AText.size() - 2).split(QLatin1Char(','));
    if (values.size() < 3)
        return false;
    // The type is parsed before the first field is assigned; that order keeps a rejected point
    // unchanged. Integers other than 1 and 2 are accepted too, and painting treats them as
    // continuing the stroke.
    int type = 0;
    if (!TryXmlTextToInt(values.at(2), type))
        return false;
    X = CoordinateOf(values.at(0));
    Y = CoordinateOf(values.at(1));
    CoordinateType = type;
    return true;
}

QString TGraffitiPoint::WriteString() const
{
    return QLatin1Char('(') + XmlSingleText(X) + QLatin1Char(',') + XmlSingleText(Y) + QLatin1Char(',') +
        QString::number(CoordinateType) + QLatin1Char(')');
}

TGraffitiPointList GraffitiPointsFromText(const QString& AText)
{
    TGraffitiPointList points;
    if (AText.isEmpty())
        return points;
    const QStringList parts = AText.split(QLatin1Char('|'));
    points.reserve(parts.size());
    for (const QString& part : parts) {
        TGraffitiPoint point;
        // Skipping a part joins its neighbours: "(0,0,1)|(5,5,2)|bad|(9,9,2)" gives three points
        // and a line from 5,5 to 9,9.
        if (point.ReadString(part))
            points.append(point);
    }
    return points;
}

QString GraffitiPointsToText(const TGraffitiPointList& APoints)
{
    QStringList parts;
    parts.reserve(APoints.size());
    for (const TGraffitiPoint& point : APoints)
        parts.append(point.WriteString());
    return parts.join(QLatin1Char('|'));
}

TGraffitiPointList ShiftGraffitiPoints(const TGraffitiPointList& APoints, float ADx, float ADy)
{
    TGraffitiPointList moved;
    moved.reserve(APoints.size());
    for (const TGraffitiPoint& point : APoints)
        moved.append(point.Clone(ADx, ADy));
    return moved;
}

void StrokeGraffitiPoints(QPainter& ACanvas, const TGraffitiPointList& APoints, TAlphaColor AColor, float AThickness)
{
    if (APoints.isEmpty())
        return;
    const QColor color = QColor::fromRgba(AColor);
    const QPen pen(color, AThickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    int pathPoints = 0;
    // Paints the stroke gathered so far. It captures by reference, so it sees the path and count
    // as they are at each call.
    const auto drawPath = [&] {
        if (pathPoints == 0)
            return;
        if (pathPoints == 1) {
            // A click leaves a dot as wide as the pen.
            ACanvas.setPen(Qt::NoPen);
            ACanvas.setBrush(color);
            ACanvas.drawEllipse(path.currentPosition(), AThickness / 2.0, AThickness / 2.0);
        } else {
            ACanvas.setPen(pen);
            ACanvas.setBrush(Qt::NoBrush);
            ACanvas.drawPath(path);
        }
    };
    for (const TGraffitiPoint& point : APoints) {
        // A stroke that does not begin with a type-1 point starts where its first point is.
        if (point.CoordinateType == 1 || pathPoints == 0) {
            // The finished stroke must be painted before the path is replaced; at the first point
            // the count is 0 and nothing is painted.
            drawPath();
            path = QPainterPath();
            path.moveTo(point.X + 0.5, point.Y + 0.5);
            pathPoints = 1;
        } else {
            path.lineTo(point.X, point.Y);
            ++pathPoints;
        }
    }
    // No type-1 point follows the last stroke, so it is painted here.
    drawPath();
    ACanvas.restore();
}

std::optional<QPointF> GraffitiEdgeCrossing(const QPointF& A, const QPointF& B, const QRectF& ARect)
{
    const qreal left = ARect.left();
    const qreal top = ARect.top();
    const qreal right = ARect.right();
    const qreal bottom = ARect.bottom();
    const auto onEdge = [&](const QPointF& P) {
        const bool inX = P.x() >= left && P.x() <= right;
        const bool inY = P.y() >= top && P.y() <= bottom;
        return (inY && (P.x() == left || P.x() == right)) || (inX && (P.y() == top || P.y() == bottom));
    };
    if (onEdge(A))
        return A;
    // Needed before the clipping: from an A inside, a B on the edge gives tOut = 1, which the last
    // test takes for no crossing.
    if (onEdge(B))
        return B;
    // The segment A + t (B - A), 0 <= t <= 1, clipped to the rectangle: the crossing lies
    // where the part inside ends. Both ends outside or inside: no crossing.
    const qreal dx = B.x() - A.x();
    const qreal dy = B.y() - A.y();
    qreal tIn = 0;
    qreal tOut = 1;
    // One pair per edge: left, right, top, bottom. p is negative when the segment heads inwards
    // across that edge and positive when outwards; q is A's distance inside it, negative when A is
    // beyond it.
    const qreal p[] = {-dx, dx, -dy, dy};
    const qreal q[] = {A.x() - left, right - A.x(), A.y() - top, bottom - A.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it either lies wholly beyond it or is not
        // limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const qreal t = q[i] / p[i];
        if (p[i] < 0)
            tIn = std::max(tIn, t);
        else
            tOut = std::min(tOut, t);
    }
    // tIn above 0 means A is outside; tOut of 1 or more means B is still inside. In a rectangle
    // from 0,0 to 100,100, A = 90,50 and B = 110,70 give 0.5 for the right edge and 2.5 for the
    // bottom, so tOut is 0.5 and the crossing is 100,60.
    if (tIn > tOut || tIn > 0 || tOut >= 1)
        return std::nullopt;
    return QPointF(A.x() + tOut * dx, A.y() + tOut * dy);
}
