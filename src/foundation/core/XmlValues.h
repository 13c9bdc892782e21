#pragma once
// Text forms of values in the XML of page and project files, one routine per form:
// Booleans "True"/"False" read leniently, decimal integers with a default, single-precision
// numbers, colours as unsigned decimals, enumerations by value name, rectangles as
// "(Left,Top,Right,Bottom)", and variants with their "varType" code. Numbers are written
// with "." and read with "." or ",", whatever the locale. Enumeration names are written
// with EnumValueName (VantTypes.h).

#include <QMetaEnum>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>
#include <pugixml.hpp>

// The codes of the "varType" attribute.
enum : int {
    VarTypeNone = 0, // no code: the value stays text
    VarTypeInteger = 3,
    VarTypeDouble = 4,
    VarTypeBoolean = 11,
    VarTypeInt64 = 20,
    VarTypeString = 256,
};

QString XmlBoolText(bool AValue);
// "True" or "False" in any letter case, or a decimal integer (0 is false, any other true).
bool TryXmlTextToBool(const QString& AText, bool& AValue);
// Decimal integer, blanks around allowed.
bool TryXmlTextToInt(const QString& AText, int& AValue);
// A decimal number read with "." or "," as separator, kept in single precision.
bool TryXmlTextToFloat(const QString& AText, float& AValue);

// The same readers for UTF-8 text (an attribute's or an element's): each answers what the
// reader above answers for the text the bytes decode to, and sets AValue only when it
// returns true. The usual spellings are read straight from the bytes.
bool TryXmlUtf8ToBool(const char* AText, bool& AValue);
bool TryXmlUtf8ToInt(const char* AText, int& AValue);
bool TryXmlUtf8ToFloat(const char* AText, float& AValue);
// See TryXmlTextToColor.
bool TryXmlUtf8ToColor(const char* AText, quint32& AValue);

// The attribute's text (empty when it is missing).
QString XmlAttrText(const pugi::xml_attribute& AAttr);
// The same text, given as AKnown itself (no text made) when the attribute holds AKnown,
// a text of ASCII characters other than NUL.
QString XmlAttrText(const pugi::xml_attribute& AAttr, const QString& AKnown);
bool XmlAttrBool(const pugi::xml_attribute& AAttr, bool ADefault);
int XmlAttrInt(const pugi::xml_attribute& AAttr, int ADefault);
float XmlAttrFloat(const pugi::xml_attribute& AAttr, float ADefault);
// A colour attribute (see TryXmlTextToColor); the default when missing or no integer.
quint32 XmlAttrColor(const pugi::xml_attribute& AAttr, quint32 ADefault);
// The decimal integer text of an element (blanks around allowed); nothing when the element
// is missing; EFormatError when its text is no integer.
std::optional<qint64> XmlElementInteger(const pugi::xml_node& AElement);
// Appends the attribute (attributes keep the order in which they are appended).
void XmlAddAttr(pugi::xml_node ANode, const char* AName, const QString& AValue);
void XmlAddAttr(pugi::xml_node ANode, const char* AName, bool AValue);
void XmlAddAttr(pugi::xml_node ANode, const char* AName, int AValue);
// A colour as the unsigned ARGB value in decimal.
void XmlAddColorAttr(pugi::xml_node ANode, const char* AName, quint32 AValue);
// Writes the attribute, adding it at the end when missing (an existing one keeps its place).
void XmlSetAttr(pugi::xml_node ANode, const char* AName, const QString& AValue);
// Whether AStored, an attribute's value, is the text XmlSetAttr writes for AValue (its
// UTF-8 up to the first NUL). ASCII text is compared as it stands, other text in UTF-8.
bool XmlTextHolds(const char* AStored, const QString& AValue);
// Removes every attribute and child of the node.
void XmlClearNode(pugi::xml_node ANode);
// The first child element of that name, appended when missing.
pugi::xml_node XmlForceChild(pugi::xml_node ANode, const char* AName);
// Writes the text of the child element of that name, rewriting an existing one in place
// (its place and any other children kept) and appending it when missing; returns it.
pugi::xml_node XmlSetChildText(pugi::xml_node ANode, const char* AName, const QString& AText);
// The text of the first child element of that name (empty when it is missing).
QString XmlChildText(const pugi::xml_node& ANode, const char* AName);
// The node with its attributes and children as UTF-8 XML text without indentation or
// line breaks.
QString XmlNodeText(const pugi::xml_node& ANode);

// XML read from files and sheets nests at most this many elements deep; deeper text is
// refused before anything walks it (walks that recurse would run out of stack).
inline constexpr int KMaxXmlDepth = 4096;
// Whether no node below ANode lies more than AMaxDepth levels below it (its children are
// level 1). Walks without recursion.
bool XmlDepthWithin(const pugi::xml_node& ANode, int AMaxDepth);
// Parses a whole text; false for malformed text and for text nesting deeper than
// KMaxXmlDepth, with the reason in AError when given. The document is then empty.
bool XmlLoadBounded(pugi::xml_document& ADoc, const void* AData, size_t ASize, pugi::xml_encoding AEncoding,
                    QString* AError = nullptr);

// A single-precision value in general form with at most 15 significant digits and "." as
// separator: 3 is "3", 16/9 is "1.77777779102325", 0.1 is "0.100000001490116".
QString XmlSingleText(float AValue);
// A colour: the unsigned ARGB value in decimal, read as a signed or unsigned 64-bit decimal
// integer whose low 32 bits are taken; false when the text is no integer.
bool TryXmlTextToColor(const QString& AText, quint32& AValue);

// Case-insensitive lookup of a value name; false when the text names no value.
bool EnumValueFromNameNoCase(const QMetaEnum& AEnum, const QString& AName, int& AValue);
// The same for the UTF-8 text of an attribute.
bool EnumValueFromXmlText(const QMetaEnum& AEnum, const char* AText, int& AValue);
// A value's name as written is first looked for among the names compared exactly, when no
// two names of the enumeration differ in letter case only (the general reading takes the
// first name equal in any case); any other text is read the general way.
template <typename E>
E XmlAttrEnum(const pugi::xml_attribute& AAttr, E ADefault)
{
    struct TNames {
        QMetaEnum Meta;
        std::vector<std::pair<const char*, int>> Keys;
        bool Exact = true;
    };
    static const TNames names = [] {
        TNames made;
        made.Meta = QMetaEnum::fromType<E>();
        for (int i = 0; i < made.Meta.keyCount(); ++i) {
            for (const auto& key : made.Keys)
                if (qstricmp(key.first, made.Meta.key(i)) == 0)
                    made.Exact = false;
            made.Keys.emplace_back(made.Meta.key(i), made.Meta.value(i));
        }
        return made;
    }();
    const char* text = AAttr.value();
    if (names.Exact) {
        for (const auto& [key, value] : names.Keys)
            if (key[0] == text[0] && std::strcmp(text, key) == 0)
                return static_cast<E>(value);
    }
    int v = 0;
    return EnumValueFromXmlText(names.Meta, text, v) ? static_cast<E>(v) : ADefault;
}

// "(Left,Top,Right,Bottom)", each a single-precision value in general form with at most
// 15 significant digits: (0,0,120,40), 0.1 as 0.100000001490116.
QString RectToCoordsText(const QRectF& ARect);
// The reverse: the text is cut at every ",", "(" and ")", the piece before the first cut
// is dropped and the next four are the numbers. Any of them missing or no number gives
// the empty rectangle (0, 0, 0, 0).
QRectF CoordsTextToRect(const QString& AText);
// The same for UTF-8 text (an ASCII text is read from its bytes).
QRectF CoordsUtf8ToRect(const char* AText);
// A point: "(x,y)", each number as XmlSingleText writes it: (157,0), (0.5,20).
QString PointToCoordsText(const QPointF& APoint);
// The reverse, cut as CoordsTextToRect cuts: the piece before the first cut is dropped
// and the next two are x and y, so that ",30,10" reads (30, 10) too. Either of them
// missing or no number gives (0, 0).
QPointF CoordsTextToPoint(const QString& AText);

// The "varType" code of a value of an interaction parameter: 11 Boolean, 4 floating
// point, 3 integers up to 32 bits, 20 64-bit integers, 256 anything else.
int InteractiveVarTypeCode(const QVariant& AValue);
// The text form of a value: "True"/"False", floats in general form with ".", integers in
// decimal, other values as text (empty for a null value).
QString VariantToXmlText(const QVariant& AValue);
// Converts a text by its "varType" code: 11 Boolean, 4 double, 3 32-bit integer, 20
// 64-bit integer; any other code keeps the text. False when the text does not convert.
bool TryXmlTextToVariant(const QString& AText, int AVarType, QVariant& AValue);
