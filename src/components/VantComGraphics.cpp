/*
 * Builds the outlines of simple shapes inside a rectangle, loads the icons for choosing among
 * them, and turns rotation names into enum values. CreateShapePath uses Qt's own ellipse and
 * rectangle calls and sends the other shapes to AddFigure as corner points in fractions, so the
 * same points fit any size.
 */
#include "components/VantComGraphics.h"

#include <QPolygonF>
#include <initializer_list>
#include <utility>

#include "foundation/drawing/AppRes.h"

namespace {

// Closed figure through points given as fractions of the rectangle.
void AddFigure(QPainterPath& Path, const QRectF& R, std::initializer_list<std::pair<double, double>> Points)
{
    // In a rectangle at (10, 20) of 100 by 50, the point {0.5, 0} becomes (60, 20).
    QPolygonF polygon;
    for (const auto& [a, b] : Points)
        polygon << QPointF(R.left() + a * R.width(), R.top() + b * R.height());
    Path.addPolygon(polygon);
    // addPolygon leaves the figure open; without this the last edge would be missing from a drawn
    // outline.
    Path.closeSubpath();
}

} // namespace

TShapeTypeEnum::TShapeTypeEnum(QObject* AParent) : TIconEnum(AParent)
{
    for (const char* name : {"ellipse", "rectangle_d", "diamound", "star", "parallelogram", "triangle"})
        FIcons.append(TResourceManager::GetPicRes(QString::fromLatin1(name)));
}

void CreateShapePath(TShapeType ShapeType, const QRectF& Rect, TRotationAngle Orientation, QPainterPath& Path,
                     float Radius)
{
    Path.clear();
    switch (ShapeType) {
    case SbEllipse:
        Path.addEllipse(Rect);
        break;
    case SbRectangle:
        if (Radius != 0)
            Path.addRoundedRect(Rect, Radius, Radius);
        else
            Path.addRect(Rect);
        break;
    case SbDiamond:
        AddFigure(Path, Rect, {{0, 0.5}, {0.5, 0}, {1, 0.5}, {0.5, 1}});
        break;
    // Ten points run clockwise from the top, tips and notches in turn.
    case SbStar:
        AddFigure(Path, Rect,
                  {{0.5, 0},
                   {0.66, 0.33},
                   {1, 0.38},
                   {0.75, 0.63},
                   {0.8, 1},
                   {0.5, 0.83},
                   {0.2, 1},
                   {0.25, 0.63},
                   {0, 0.36},
                   {0.34, 0.33}});
        break;
    // The slant takes 17% of the width: at width 100 the top edge runs from 17 to 100, the bottom
    // one from 0 to 83.
    case SbParallelogram:
        AddFigure(Path, Rect, {{0.17, 0}, {1, 0}, {0.83, 1}, {0, 1}});
        break;
    case SbTriangle:
        switch (Orientation) {
        case TdZero:
            AddFigure(Path, Rect, {{0, 1}, {0.5, 0}, {1, 1}});
            break;
        case TdNinety:
            AddFigure(Path, Rect, {{0, 0.5}, {1, 0}, {1, 1}});
            break;
        case TdOneHundredEighty:
            AddFigure(Path, Rect, {{0, 0}, {1, 0}, {0.5, 1}});
            break;
        case TdTwoHundredSeventy:
            AddFigure(Path, Rect, {{0, 0}, {1, 0.5}, {0, 1}});
            break;
        default:
            Path.closeSubpath(); // an empty figure
            break;
        }
        break;
    default:
        break;
    }
}

TRotationAngle RotationAngleFromName(const QString& Name, TRotationAngle ADefault)
{
    if (Name.isEmpty())
        return ADefault;
    // The index is cast straight to the enum, so the names must keep the order of the values 0 to
    // 3.
    static const char* const names[] = {"TdZero", "TdNinety", "TdOneHundredEighty", "TdTwoHundredSeventy"};
    for (int i = 0; i < 4; ++i)
        if (Name == QLatin1String(names[i]))
            return static_cast<TRotationAngle>(i);
    return TdZero;
}
