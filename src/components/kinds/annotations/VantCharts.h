#pragma once
// Placeholder charts and the page indicator, drawn with vector shapes in fixed
// proportions: a column chart and a bar chart (four columns or bars in two pairs over two
// axes) and a row of five dots with the fourth highlighted. Their data is not editable.

#include <QRectF>
#include <array>

#include "components/VantComponent.h"

// What both charts share: the look's outline and axis thickness and offset, and the four
// shapes' rectangles for the current size.
class TVantChartBase : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;

    // The four columns or bars (left, top, width, height), in drawing order.
    virtual std::array<QRectF, 4> ChartShapes() const = 0;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
    // The look's outline thickness, axis thickness p and offset q.
    qreal OutlineThickness() const;
    qreal AxisThickness() const { return 2; }
    qreal Offset() const;
};

class TVantColumnChart : public TVantChartBase {
    Q_OBJECT

public:
    using TVantChartBase::TVantChartBase;
    std::array<QRectF, 4> ChartShapes() const override;
};

class TVantBarChart : public TVantChartBase {
    Q_OBJECT

public:
    using TVantChartBase::TVantChartBase;
    std::array<QRectF, 4> ChartShapes() const override;
};

// Five dots in a row, the fourth highlighted; keeps its size.
class TVantPageControl : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;
    // The five dots' rectangles.
    std::array<QRectF, 5> Dots() const;
    // The highlighted dot's colour (look-dependent).
    static TAlphaColor HighlightColor();
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};
