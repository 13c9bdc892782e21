/*
 * Implements the clickable area: its ID, its hit test and its XML attributes. An ID comes in
 * through SetID or ImportXml, and both offer it to TakeGUID first, which packs a braced GUID into
 * FGUID; whatever it refuses is stored in FIDText. FIDForm says which of the two stores counts, so
 * it has to change together with them. ID and ExportXml rebuild a packed GUID through
 * WriteGUIDText, letter case included.
 */
#include "interactions/VantInteractiveTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "interactions/ElementAttributes.h"

namespace {

// Equal within the tolerance the drawing toolkit applies to single-precision positions.
bool SameCoord(qreal A, qreal B)
{
    // The tolerance grows with the smaller magnitude but never drops below 0.0001. For 500 and
    // 500.04 it is 0.05, so they count as equal; for 0 and 0.04 it is 0.0001, so they do not.
    constexpr qreal Resolution = 1e-4;
    const qreal epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * Resolution, Resolution);
    return std::fabs(A - B) <= epsilon;
}

} // namespace

namespace {

constexpr qsizetype BracedGUIDLength = 38;
// Where the 32 hexadecimal digits of "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" stand.
constexpr int GUIDDigitPlaces[32] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 18,
                                     20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// The three flags lie above the low four bits, so a table entry can carry a digit's value and its
// kind at once, and masking with 0x0F gives the value back.
constexpr quint8 NotHexDigit = 0x80;
constexpr quint8 UpperHexLetter = 0x10;
constexpr quint8 LowerHexLetter = 0x20;

// For each character code below 256: the value of a hexadecimal digit, with a flag for
// a letter of either case; NotHexDigit for any other character.
struct THexDigits {
    quint8 Of[256];
    constexpr THexDigits() : Of()
    {
        for (int c = 0; c < 256; ++c)
            Of[c] = NotHexDigit;
        for (int c = '0'; c <= '9'; ++c)
            Of[c] = static_cast<quint8>(c - '0');
        for (int c = 'A'; c <= 'F'; ++c)
            Of[c] = static_cast<quint8>((c - 'A' + 10) | UpperHexLetter);
        for (int c = 'a'; c <= 'f'; ++c)
            Of[c] = static_cast<quint8>((c - 'a' + 10) | LowerHexLetter);
    }
};
constexpr THexDigits HexDigits;

quint8 HexDigitOf(char AChar)
{
    // Where char is signed, a byte above 127 would be a negative index without this cast.
    return HexDigits.Of[static_cast<unsigned char>(AChar)];
}

quint8 HexDigitOf(QChar AChar)
{
    return AChar.unicode() < 256 ? HexDigits.Of[AChar.unicode()] : NotHexDigit;
}

char16_t CodeOf(char AChar)
{
    return static_cast<unsigned char>(AChar);
}

char16_t CodeOf(QChar AChar)
{
    return AChar.unicode();
}

} // namespace

template <class TChar>
bool TVantLinkArea::TakeGUID(const TChar* AText, qsizetype ALength)
{
    // The length is tested first, so the fixed positions are read only when the text is long
    // enough; an empty text stops here.
    if (ALength != BracedGUIDLength || CodeOf(AText[0]) != '{' || CodeOf(AText[9]) != '-' || CodeOf(AText[14]) != '-' ||
        CodeOf(AText[19]) != '-' || CodeOf(AText[24]) != '-' || CodeOf(AText[BracedGUIDLength - 1]) != '}')
        return false;
    quint8 bytes[16];
    quint8 flags = 0;
    for (int i = 0; i < 16; ++i) {
        const quint8 high = HexDigitOf(AText[GUIDDigitPlaces[2 * i]]);
        const quint8 low = HexDigitOf(AText[GUIDDigitPlaces[2 * i + 1]]);
        // Gathers the kinds of all 32 digits, so one test after the loop replaces a test per
        // digit. For "3F" the entries are 0x03 and 0x1F, which give the byte 0x3F and set the
        // upper-case flag.
        flags |= high | low;
        bytes[i] = static_cast<quint8>(((high & 0x0F) << 4) | (low & 0x0F));
    }
    // Sixteen bytes cannot remember mixed letter case, so such an ID is refused and stays text. No
    // field has been written up to here, as the callers rely on.
    if ((flags & NotHexDigit) || ((flags & UpperHexLetter) && (flags & LowerHexLetter)))
        return false;
    std::copy(std::begin(bytes), std::end(bytes), std::begin(FGUID));
    // A GUID without any letters counts as upper case; either form would give back the same text.
    FIDForm = (flags & LowerHexLetter) ? IdLowerGUID : IdUpperGUID;
    FIDText = QString();
    return true;
}

void TVantLinkArea::WriteGUIDText(char (&AOut)[39]) const
{
    const char* digits = FIDForm == IdLowerGUID ? "0123456789abcdef" : "0123456789ABCDEF";
    int byte = 0;
    AOut[0] = '{';
    for (qsizetype i = 1; i < BracedGUIDLength - 1; ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            AOut[i] = '-';
            continue;
        }
        // The counter runs over digits, not bytes: digit 8, at position 10 after the first hyphen,
        // is the high half of FGUID[4].
        const quint8 value = FGUID[byte / 2];
        AOut[i] = digits[byte % 2 == 0 ? value >> 4 : value & 0x0F];
        ++byte;
    }
    AOut[BracedGUIDLength - 1] = '}';
    AOut[BracedGUIDLength] = '\0';
}

TVantLinkArea::TVantLinkArea()
{
    SetID(GetBracedGUID());
}

QString TVantLinkArea::ID() const
{
    if (FIDForm == IdText)
        return FIDText;
    char text[BracedGUIDLength + 1];
    WriteGUIDText(text);
    return QString::fromLatin1(text, BracedGUIDLength);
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
    std::copy(std::begin(Source.FGUID), std::end(Source.FGUID), std::begin(FGUID));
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
    // With a left edge of 20, x = 19.9995 is still inside, as the tolerance there is about 0.002.
    // An area ending at 20 holds that point too, so neighbours overlap by this sliver and the
    // order of the search decides.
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
        // A packed GUID goes from the stack buffer straight into the attribute, without a QString
        // in between.
        char text[BracedGUIDLength + 1];
        WriteGUIDText(text);
        AAreaNode.append_attribute("ID").set_value(text);
    }
    XmlAddAttr(AAreaNode, "coords", RectToCoordsText(Coords));
}

void TVantLinkArea::ImportXml(const pugi::xml_node& AAreaNode)
{
    const auto attrs = FirstAttributes<"shape", "alt", "ID", "coords">(AAreaNode);
    // The two shapes as written read at once; any other text the general way.
    if (const char* shape = attrs[0].value(); (shape[0] == '0' || shape[0] == '1') && shape[1] == '\0')
        Shape = shape[0] == '1' ? StPath : StRectangle;
    else
        Shape = XmlAttrInt(attrs[0], 0) == StPath ? StPath : StRectangle;
    Alt = XmlAttrText(attrs[1]);
    // The UTF-8 bytes are tried directly, and a QString is made only for an ID that is not a
    // packable GUID.
    if (const char* id = attrs[2].value(); !TakeGUID(id, static_cast<qsizetype>(std::strlen(id)))) {
        FIDForm = IdText;
        FIDText = XmlAttrText(attrs[2]);
    }
    Coords = CoordsUtf8ToRect(attrs[3].value());
}
