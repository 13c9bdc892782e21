#pragma once
// Reading the attributes of the small elements of links and interactions (a handful of
// attributes, almost always in the order they are written).

#include <array>
#include <cstddef>
#include <pugixml.hpp>

#include "foundation/core/XmlLookup.h"

// The first attribute of each name: for every name what ANode.attribute(name) answers, also
// when a file repeats a name. ANames must be distinct and none empty. As long as each name is
// that of the attribute after the one found for the name before, the attributes before it
// hold the names before (none of them this one), so it is the first of its name in the
// element. Once one is not, the rest are looked for from the first attribute.
template <std::size_t N>
std::array<pugi::xml_attribute, N> FirstAttributes(const pugi::xml_node& ANode, const char* const (&ANames)[N])
{
    auto result = xmllookup_detail::NullHandles<pugi::xml_attribute, N>();
    pugi::xml_attribute next = ANode.first_attribute();
    std::size_t i = 0;
    // A null attribute's name is "", which no name in ANames is.
    for (; i < N && XmlSameName(next.name(), ANames[i]); ++i) {
        result[i] = next;
        next = next.next_attribute();
    }
    for (; i < N; ++i)
        result[i] = ANode.attribute(ANames[i]);
    return result;
}
