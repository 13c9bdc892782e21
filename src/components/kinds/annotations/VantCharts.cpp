/*
 * Draws two sample charts and a row of page dots from rectangles worked out from the current size
 * at each paint, so these classes keep no geometry between calls. TVantChartBase paints both
 * charts: it asks ChartShapes for four rectangles, fills and outlines them, then lays the axes on
 * top. The subclasses use the same axis thickness as the base, which keeps shapes and axes joined.
 */
#include "components/kinds/annotations/VantCharts.h"

#include <QPainter>
#include <QPen>

#include "components/VantComModels.h"
#include "foundation/core/Rounding.h"

namespace {

constexpr TAlphaColor ChartLightFill = 0xFFDDDDDD;
constexpr TAlphaColor ChartDarkFill = 0xFF999999;
constexpr TAlphaColor ChartInk = 0xFF444444;
constexpr TAlphaColor PageDotFill = 0xFFCCCCCC;

} // namespace

// =======================================================================================
// charts

void TVantChartBase::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSize(QSizeF(190, 176));
}

qreal TVantChartBase::OutlineThickness() const
{
    return IsSketchLook() ? 2 : 1;
}

qreal TVantChartBase::Offset() const
{
    return IsSketchLook() ? 0 : 0.5;
}

void TVantChartBase::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const std::array<QRectF, 4> shapes = ChartShapes();
    const TAlphaColor fills[] = {ChartLightFill, ChartDarkFill, ChartLightFill, ChartDarkFill};
    ACanvas.save();
    for (size_t i = 0; i < shapes.size(); ++i) {
        ACanvas.fillRect(shapes[i], QColor::fromRgba(fills[i]));
        ACanvas.setPen(QPen(QColor::fromRgba(ChartInk), OutlineThickness(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(shapes[i]);
    }
    // Drawn after the shapes, so the axis covers their feet. A pen is centred on its line, hence
    // the inset of p / 2 to keep the full thickness inside the component.
    const qreal p = AxisThickness();
    const qreal W = Width();
    const qreal H = Height();
    ACanvas.setPen(QPen(QColor::fromRgba(ChartInk), p, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    ACanvas.drawLine(QPointF(p / 2, p / 2), QPointF(p / 2, H - p / 2));
    ACanvas.drawLine(QPointF(p / 2, H - p / 2), QPointF(W - p / 2, H - p / 2));
    ACanvas.restore();
}

std::array<QRectF, 4> TVantColumnChart::ChartShapes() const
{
    const QRectF r = LocalRect();
    const qreal L = r.left(), T = r.top(), B = r.bottom(), H = r.height();
    const qreal p = AxisThickness(), q = Offset();
    // At 190 wide, 188 / 7 rounds to 27, giving lefts of 27, 60, 108 and 141 before the offset.
    // The 6 separates the columns of a pair; heights stop p / 2 short, at the axis's centre line.
    const qreal c = RoundHalfEven((r.width() - p) / 7);
    return {QRectF(L + c + q, T + H / 2 + q, c, H / 2 - p / 2),
            QRectF(L + 2 * c + 6 + q, B - 0.625 * H + q, c, 0.625 * H - p / 2),
            QRectF(L + 4 * c + q, B - 0.875 * H + q, c, 0.875 * H - p / 2),
            QRectF(L + 5 * c + 6 + q, B - 0.75 * H + q, c, 0.75 * H - p / 2)};
}

std::array<QRectF, 4> TVantBarChart::ChartShapes() const
{
    const QRectF r = LocalRect();
    const qreal L = r.left(), T = r.top(), W = r.width();
    const qreal p = AxisThickness(), q = Offset();
    // The same division along the height: 174 / 7 rounds to 25, so at 176 high the bars start at
    // 25, 56, 100 and 131 before the offset.
    const qreal c = RoundHalfEven((r.height() - p) / 7);
    return {QRectF(L + p / 2, T + c + q, W / 2 + q, c), QRectF(L + p / 2, T + 2 * c + 6 + q, 0.625 * W + q, c),
            QRectF(L + p / 2, T + 4 * c + q, 0.875 * W + q, c), QRectF(L + p / 2, T + 5 * c + 6 + q, 0.75 * W + q, c)};
}

// =======================================================================================
// TVantPageControl

void TVantPageControl::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
    SetSize(QSizeF(80, 12));
}

TAlphaColor TVantPageControl::HighlightColor()
{
    return IsSketchLook() ? 0xFF666666 : 0xFF41C7DB;
}

std::array<QRectF, 5> TVantPageControl::Dots() const
{
    const QRectF r = LocalRect();
    const qreal H = r.height();
    // What five squares of side H leave over, in four gaps: 80 by 12 gives (80 - 60) / 4 = 5, so a
    // dot starts every 17 pixels.
    const qreal gap = (r.width() - 5 * H) / 4;
    std::array<QRectF, 5> dots;
    qreal x = r.left();
    for (QRectF& dot : dots) {
        dot = QRectF(x + 0.5, 0.5, H - 1, H - 1);
        x += H + gap;
    }
    return dots;
}

void TVantPageControl::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const std::array<QRectF, 5> dots = Dots();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(Qt::NoPen);
    for (size_t i = 0; i < dots.size(); ++i) {
        ACanvas.setBrush(QColor::fromRgba(i == 3 ? HighlightColor() : PageDotFill));
        ACanvas.drawEllipse(dots[i]);
    }
    ACanvas.restore();
}
