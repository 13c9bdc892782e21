#pragma once
// Reading the attributes of the small elements of links and interactions (a handful of
// attributes, almost always in the order they are written).

#include <array>
#include <cstddef>
#include <pugixml.hpp>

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
