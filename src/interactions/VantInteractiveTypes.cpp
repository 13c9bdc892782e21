#include "interactions/VantInteractiveTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {

constexpr qsizetype BracedGUIDLength = 38;

char16_t CodeOf(char AChar)
{
    return static_cast<unsigned char>(AChar);
}

char16_t CodeOf(QChar AChar)
{
    return AChar.unicode();
}

QUuid UuidOf(const char* AText, qsizetype ALength)
{
    return QUuid::fromString(QLatin1StringView(AText, ALength));
}

QUuid UuidOf(const QChar* AText, qsizetype ALength)
{
    return QUuid::fromString(QStringView(AText, ALength));
}

} // namespace

template <class TChar>
bool TVantLinkArea::TakeGUID(const TChar* AText, qsizetype ALength)
{
    // QUuid reads the digits and the dashes; the braces and one letter case are ours.
    if (ALength != BracedGUIDLength || CodeOf(AText[0]) != '{' || CodeOf(AText[BracedGUIDLength - 1]) != '}')
        return false;
    bool upper = false;
    bool lower = false;
    for (qsizetype i = 1; i < BracedGUIDLength - 1; ++i) {
        const char16_t c = CodeOf(AText[i]);
        upper = upper || (c >= 'A' && c <= 'F');
        lower = lower || (c >= 'a' && c <= 'f');
    }
    const QUuid uuid = UuidOf(AText, ALength);
    if ((upper && lower) || uuid.isNull())
        return false;
    FGUID = uuid;
    FIDForm = lower ? IdLowerGUID : IdUpperGUID;
    FIDText = QString();
    return true;
}

QByteArray TVantLinkArea::GUIDText() const
{
    const QByteArray text = FGUID.toByteArray(QUuid::WithBraces);
    return FIDForm == IdLowerGUID ? text : text.toUpper();
}

TVantLinkArea::TVantLinkArea()
{
    SetID(GetBracedGUID());
}

QString TVantLinkArea::ID() const
{
    return FIDForm == IdText ? FIDText : QString::fromLatin1(GUIDText());
}

void TVantLinkArea::SetID(const QString& AValue)
{
    if (!TakeGUID(AValue.constData(), AValue.size())) {
        FIDForm = IdText;
        FIDText = AValue;
    }
}

void TVantLinkArea::Assign(const TVantLinkArea& Source)
{
    FIDText = Source.FIDText;
    FGUID = Source.FGUID;
    FIDForm = Source.FIDForm;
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
    if (FIDForm == IdText) {
        XmlAddAttr(AAreaNode, "ID", FIDText);
    } else {
        AAreaNode.append_attribute("ID").set_value(GUIDText().constData());
    }
    XmlAddAttr(AAreaNode, "coords", RectToCoordsText(Coords));
}

void TVantLinkArea::ImportXml(const pugi::xml_node& AAreaNode)
{
    static const char* const names[] = {"shape", "alt", "ID", "coords"};
    const auto attrs = FirstAttributes(AAreaNode, names);
    Shape = XmlAttrInt(attrs[0], 0) == StPath ? StPath : StRectangle;
    Alt = XmlAttrText(attrs[1]);
    if (const char* id = attrs[2].value(); !TakeGUID(id, static_cast<qsizetype>(std::strlen(id)))) {
        FIDForm = IdText;
        FIDText = XmlAttrText(attrs[2]);
    }
    Coords = CoordsUtf8ToRect(attrs[3].value());
}
