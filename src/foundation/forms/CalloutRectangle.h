#pragma once
// A box with an arrow on one of its sides: the hint callout and the panels that point at
// the button that opened them. The arrow lies inside the widget's rectangle: the box is
// the rest. Square corners, a 1-pixel stroke, an optional drop shadow.

#include <QWidget>

#include "foundation/core/VantTypes.h"

// Which side the arrow sticks out of.
enum class TCalloutPosition { Top, Left, Bottom, Right };

class TCalloutRectangle : public QWidget {
    Q_OBJECT
public:
    explicit TCalloutRectangle(QWidget* AParent = nullptr);

    TCalloutPosition CalloutPosition() const { return FCalloutPosition; }
    void SetCalloutPosition(TCalloutPosition AValue);
    // Where the arrow's base starts along its side (x for top and bottom, y for left and
    // right), from the box's left or top edge.
    qreal CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(qreal AValue);
    // How far the arrow sticks out of the box.
    qreal CalloutLength() const { return FCalloutLength; }
    void SetCalloutLength(qreal AValue);
    // The width of the arrow's base.
    qreal CalloutWidth() const { return FCalloutWidth; }
    void SetCalloutWidth(qreal AValue);
    TAlphaColor FillColor() const { return FFillColor; }
    void SetFillColor(TAlphaColor AValue);
    TAlphaColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(TAlphaColor AValue);

    // The box without the arrow, in the widget's coordinates.
    QRectF BoxRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TCalloutPosition FCalloutPosition = TCalloutPosition::Top;
    qreal FCalloutOffset = 8;
    qreal FCalloutLength = 6;
    qreal FCalloutWidth = 12;
    TAlphaColor FFillColor = 0xFFFFFFFFu;
    TAlphaColor FStrokeColor = 0xFF000000u;
};
