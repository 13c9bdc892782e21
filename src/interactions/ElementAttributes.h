#pragma once
// Reading the attributes of the small elements of links and interactions (a handful of
// attributes, almost always in the order they are written).

#include <QMetaEnum>
#include <QString>
#include <array>
#include <cstddef>
#include <cstring>
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "foundation/core/XmlValues.h"

// The first attribute of each name: for every name what ANode.attribute(name) answers, also
// when a file repeats a name. ANames must be distinct. Each name is looked for from the
// attribute after the one found for the name before; as long as every name is found just
// there, the attributes before it hold the names before (none of them this one), so what
// comes first from there comes first in the element. Once one is not, the rest are looked
// for from the first attribute.
template <std::size_t N>
std::array<pugi::xml_attribute, N> FirstAttributes(const pugi::xml_node& ANode, const char* const (&ANames)[N])
{
    std::array<pugi::xml_attribute, N> result;
    pugi::xml_attribute hint = ANode.first_attribute();
    std::size_t i = 0;
    while (i < N) {
        const pugi::xml_attribute expected = hint;
        result[i] = ANode.attribute(ANames[i], hint);
        if (result[i++] != expected)
            break;
    }
    for (; i < N; ++i)
        result[i] = ANode.attribute(ANames[i]);
    return result;
}

// XmlAttrText: the attribute's text, empty when it is missing; the empty text is made once.
inline QString AttrText(const pugi::xml_attribute& AAttr)
{
    static const QString empty = QString::fromUtf8("");
    const char* text = AAttr.value();
    return *text ? QString::fromUtf8(text) : empty;
}

// XmlAttrEnum: a value's name as written is found among the names compared exactly, when no
// two names of the enumeration differ in letter case only (the general reading takes the
// first name equal in any case); any other text is read the general way.
template <typename E>
E AttrEnum(const pugi::xml_attribute& AAttr, E ADefault)
{
    struct TNames {
        std::vector<std::pair<const char*, int>> Keys;
        bool Exact = true;
    };
    static const TNames names = [] {
        TNames made;
        const QMetaEnum meta = QMetaEnum::fromType<E>();
        for (int i = 0; i < meta.keyCount(); ++i) {
            for (const auto& key : made.Keys)
                if (qstricmp(key.first, meta.key(i)) == 0)
                    made.Exact = false;
            made.Keys.emplace_back(meta.key(i), meta.value(i));
        }
        return made;
    }();
    if (names.Exact) {
        const char* text = AAttr.value();
        for (const auto& [key, value] : names.Keys)
            if (std::strcmp(text, key) == 0)
                return static_cast<E>(value);
    }
    return XmlAttrEnum(AAttr, ADefault);
}
