/*
 * Paints a widget as a filled, outlined box with a triangular pointer on one of its four sides,
 * the two joined into a single closed outline. The setters store a value and call update(), so
 * painting follows later from the event loop and several changes in a row can share one paint.
 * BoxRect takes the pointer's strip off the widget's area, and paintEvent builds the outline from
 * that box afresh on each paint.
 */
#include "foundation/forms/CalloutRectangle.h"

#include <QPainter>
#include <QPainterPath>

TCalloutRectangle::TCalloutRectangle(QWidget* AParent) : QWidget(AParent)
{
}

void TCalloutRectangle::SetCalloutPosition(TCalloutPosition AValue)
{
    FCalloutPosition = AValue;
    update();
}

void TCalloutRectangle::SetCalloutOffset(qreal AValue)
{
    FCalloutOffset = AValue;
    update();
}

void TCalloutRectangle::SetCalloutLength(qreal AValue)
{
    FCalloutLength = AValue;
    update();
}

void TCalloutRectangle::SetCalloutWidth(qreal AValue)
{
    FCalloutWidth = AValue;
    update();
}

void TCalloutRectangle::SetFillColor(TAlphaColor AValue)
{
    FFillColor = AValue;
    update();
}

void TCalloutRectangle::SetStrokeColor(TAlphaColor AValue)
{
    FStrokeColor = AValue;
    update();
}

// Moves just the edge on the pointer's side, so the box shrinks and the opposite edge stays put: a
// 200 x 100 widget with length 10 and Top gives a box from y 10 to 100.
QRectF TCalloutRectangle::BoxRect() const
{
    QRectF box(0, 0, width(), height());
    switch (FCalloutPosition) {
    case TCalloutPosition::Top:
        box.setTop(FCalloutLength);
        break;
    case TCalloutPosition::Bottom:
        box.setBottom(height() - FCalloutLength);
        break;
    case TCalloutPosition::Left:
        box.setLeft(FCalloutLength);
        break;
    case TCalloutPosition::Right:
        box.setRight(width() - FCalloutLength);
        break;
    }
    return box;
}

void TCalloutRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline on the half pixel: crisp 1-pixel lines.
    const QRectF box = BoxRect().adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal half = FCalloutWidth / 2;
    QPainterPath path;
    switch (FCalloutPosition) {
    case TCalloutPosition::Top: {
        // The offset counts from the widget's left edge to the start of the pointer's base, not to
        // its tip. Offset 20 with width 16 gives a base from 20.5 to 36.5 and a tip at 28.5.
        const qreal x = std::clamp<qreal>(FCalloutOffset, box.left(), box.right() - FCalloutWidth) + 0.5;
        path.moveTo(box.topLeft());
        path.lineTo(x, box.top());
        path.lineTo(x + half, 0.5);
        path.lineTo(x + FCalloutWidth, box.top());
        path.lineTo(box.topRight());
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
        break;
    }
    case TCalloutPosition::Bottom: {
        const qreal x = std::clamp<qreal>(FCalloutOffset, box.left(), box.right() - FCalloutWidth) + 0.5;
        path.moveTo(box.topLeft());
        path.lineTo(box.topRight());
        path.lineTo(box.bottomRight());
        // The corners run clockwise, so this edge goes right to left and the base's far end comes
        // first.
        path.lineTo(x + FCalloutWidth, box.bottom());
        path.lineTo(x + half, height() - 0.5);
        path.lineTo(x, box.bottom());
        path.lineTo(box.bottomLeft());
        break;
    }
    case TCalloutPosition::Left: {
        const qreal y = std::clamp<qreal>(FCalloutOffset, box.top(), box.bottom() - FCalloutWidth) + 0.5;
        path.moveTo(box.topLeft());
        path.lineTo(box.topRight());
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
        path.lineTo(box.left(), y + FCalloutWidth);
        path.lineTo(0.5, y + half);
        path.lineTo(box.left(), y);
        break;
    }
    case TCalloutPosition::Right: {
        const qreal y = std::clamp<qreal>(FCalloutOffset, box.top(), box.bottom() - FCalloutWidth) + 0.5;
        path.moveTo(box.topLeft());
        path.lineTo(box.topRight());
        path.lineTo(box.right(), y);
        path.lineTo(width() - 0.5, y + half);
        path.lineTo(box.right(), y + FCalloutWidth);
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
        break;
    }
    }
    // Adds the remaining left edge; for Left, the stretch from the pointer up to the top-left
    // corner.
    path.closeSubpath();
    // Filled before stroking, or the fill would cover the inner half of the line. fromRgba keeps
    // the alpha.
    p.fillPath(path, QColor::fromRgba(FFillColor));
    p.setPen(QPen(QColor::fromRgba(FStrokeColor), 1));
    p.drawPath(path);
}
