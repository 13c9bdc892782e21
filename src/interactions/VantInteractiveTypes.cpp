#include "interactions/VantInteractiveTypes.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "interactions/ElementAttributes.h"

namespace {

// Equal within the tolerance the drawing toolkit applies to single-precision positions.
bool SameCoord(qreal A, qreal B)
{
    constexpr qreal Resolution = 1e-4;
    const qreal epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * Resolution, Resolution);
    return std::fabs(A - B) <= epsilon;
}

} // namespace

TVantLinkArea::TVantLinkArea() : ID(GetBracedGUID())
{
}

void TVantLinkArea::Assign(const TVantLinkArea& Source)
{
    ID = Source.ID;
    Shape = Source.Shape;
    Coords = Source.Coords;
    Alt = Source.Alt;
}

bool TVantLinkArea::IsEmptyCoords() const
{
    return Coords.left() == 0 && Coords.top() == 0 && Coords.right() == 0 && Coords.bottom() == 0;
}

bool TVantLinkArea::ContainsPoint(const QPointF& P) const
{
    return (P.x() > Coords.left() || SameCoord(P.x(), Coords.left())) && P.x() < Coords.right() &&
        (P.y() > Coords.top() || SameCoord(P.y(), Coords.top())) && P.y() < Coords.bottom();
}

void TVantLinkArea::SetCoords(qreal ALeft, qreal ATop, qreal ARight, qreal ABottom)
{
    Coords.setCoords(ALeft, ATop, ARight, ABottom);
}

void TVantLinkArea::ExportXml(pugi::xml_node AAreaNode) const
{
    XmlAddAttr(AAreaNode, "shape", static_cast<int>(Shape));
    XmlAddAttr(AAreaNode, "alt", Alt);
    XmlAddAttr(AAreaNode, "ID", ID);
    XmlAddAttr(AAreaNode, "coords", RectToCoordsText(Coords));
}

void TVantLinkArea::ImportXml(const pugi::xml_node& AAreaNode)
{
    static const char* const names[] = {"shape", "alt", "ID", "coords"};
    const auto attrs = FirstAttributes(AAreaNode, names);
    Shape = XmlAttrInt(attrs[0], 0) == StPath ? StPath : StRectangle;
    Alt = XmlAttrText(attrs[1]);
    ID = XmlAttrText(attrs[2]);
    Coords = CoordsUtf8ToRect(attrs[3].value());
}
