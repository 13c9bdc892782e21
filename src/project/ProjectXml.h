#pragma once
// Value encodings and the text layout shared by the project's XML files (the index,
// the link list, page and master documents): UTF-8 with a byte-order mark, CRLF line
// ends, two spaces of indentation; Booleans "True"/"False"; decimals written with "."
// and read with "." or ","; enumerations by value name. The value forms they share with
// the component element come from foundation/XmlValues.

#include "foundation/core/VantTypes.h"
#include "foundation/core/XmlValues.h"

#include <QByteArray>
#include <QMetaEnum>
#include <QString>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>
#include <pugixml.hpp>

namespace ProjectXml {

// The element text as a QString (empty when absent). Attributes are read and written
// with XmlAttrText and XmlSetAttr.
QString Text(const pugi::xml_node& node);
bool HasAttr(const pugi::xml_node& node, const char* name);
// Writes the text of an element, replacing its children.
void SetText(pugi::xml_node node, const QString& value);
// The first child element of that name, added at the end when missing.
pugi::xml_node ForceChild(pugi::xml_node node, const char* name);
// Replaces the attributes and children of target by copies of those of source.
void CopyNodeContent(pugi::xml_node target, const pugi::xml_node& source);

// Every element below ANode (not ANode itself) for which AWanted holds, in document
// order. Walks with its own stack, so deep files cannot exhaust the call stack.
template <class TPred>
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& ANode, TPred AWanted)
{
    std::vector<pugi::xml_node> result;
    std::vector<pugi::xml_node> stack;
    for (pugi::xml_node child = ANode.last_child(); child; child = child.previous_sibling())
        stack.push_back(child);
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node.type() != pugi::node_element)
            continue;
        if (AWanted(node))
            result.push_back(node);
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
    }
    return result;
}
// Every element of that name below ANode, in document order.
std::vector<pugi::xml_node> Descendants(const pugi::xml_node& ANode, const char* AName);

// Booleans are written with XmlBoolText. Read: "True" or "False" in any letter case, or a
// number (non-zero is true); anything else gives nothing. Unlike the component element
// (TryXmlTextToBool, integers only), project files also take decimals ("0.5" is true).
std::optional<bool> ParseBool(const QString& text);
bool ReadBool(const pugi::xml_node& node, const char* name, bool defaultValue);
bool ReadBool(const pugi::xml_attribute& attr, bool defaultValue);

// A decimal read with "." or "," as separator; nothing for text that is no number.
std::optional<double> ParseDecimal(const QString& text);
// A whole number; a decimal text is rounded half to even; nothing for no number. (The
// component element's XmlAttrInt takes decimal integers only.)
std::optional<qint64> ParseInteger(const QString& text);
int ReadInt(const pugi::xml_node& node, const char* name, int defaultValue);
double ReadDecimal(const pugi::xml_node& node, const char* name, double defaultValue);
// Colours are read with XmlAttrColor, single-precision values written with XmlSingleText.

// The value names of an enumeration with their values, in the order of its meta object
// (taken from it once; the names are the meta object's own, which live as long as the
// program).
template <typename E>
const std::vector<std::pair<const char*, int>>& EnumKeys()
{
    static const std::vector<std::pair<const char*, int>> keys = [] {
        const QMetaEnum meta = QMetaEnum::fromType<E>();
        std::vector<std::pair<const char*, int>> result;
        result.reserve(size_t(meta.keyCount()));
        for (int i = 0; i < meta.keyCount(); ++i)
            result.emplace_back(meta.key(i), meta.value(i));
        return result;
    }();
    return keys;
}
// Enumerations by value name, with letter case (the component element's XmlAttrEnum
// ignores it); a name outside the type gives the default.
template <typename E>
E ReadEnum(const pugi::xml_attribute& attr, E defaultValue)
{
    // Value names are ASCII: the stored bytes are compared as they are. Files hold the
    // bare names; a name with its scope is left to the meta object.
    const char* text = attr.value();
    if (text[0] == '\0')
        return defaultValue;
    for (const auto& [key, value] : EnumKeys<E>())
        if (key[0] == text[0] && std::strcmp(key, text) == 0)
            return static_cast<E>(value);
    static const QMetaEnum meta = QMetaEnum::fromType<E>(); // found by name: once
    bool ok = false;
    const int value = meta.keyToValue(text, &ok);
    return ok ? static_cast<E>(value) : defaultValue;
}
template <typename E>
E ReadEnum(const pugi::xml_node& node, const char* name, E defaultValue)
{
    return ReadEnum(node.attribute(name), defaultValue);
}
// The value name as it stands (empty for an ordinal out of range).
template <typename E>
const char* EnumKey(E value)
{
    static const QMetaEnum meta = QMetaEnum::fromType<E>();
    const char* key = meta.valueToKey(static_cast<int>(value));
    return key ? key : "";
}
template <typename E>
void SetEnumAttr(pugi::xml_node node, const char* name, E value)
{
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        attr = node.append_attribute(name);
    attr.set_value(EnumKey(value));
}

// Compares two version texts character by character ("1.10" < "1.3"): negative,
// zero or positive.
int CompareVersion(const QString& a, const QString& b);

// Parses a whole document; a malformed text, or one nesting deeper than KMaxXmlDepth,
// raises EFormatError.
void LoadDocument(pugi::xml_document& doc, const QByteArray& bytes);
// The document's text with the XML declaration, CRLF line ends and two-space
// indentation, with a leading UTF-8 byte-order mark when asked.
// A top-level node given as except is left out.
QByteArray SaveDocument(const pugi::xml_document& doc, bool withBom = true,
                        const pugi::xml_node& except = pugi::xml_node());
// One node's text as SaveDocument writes it where the node stands depth levels deep.
QByteArray SaveNode(const pugi::xml_node& node, unsigned depth);

// Ids read from files become parts of entry and file names: GUID texts or the
// web-edition form, 1 to 64 ASCII letters, digits and "-".
bool IsValidItemID(const QString& id);
// Image keys name entries of the image folder and files in the temporary folder: one
// name of ASCII letters, digits and "{}_-", with an optional extension of up to ten
// letters and digits ("F78FF5BB5C824F7B8062563F9E06FEFF.jpg").
bool IsValidImageKey(const QString& key);

} // namespace ProjectXml
