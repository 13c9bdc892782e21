#pragma once
// Reading the attributes and children of elements by names known when the program is built:
// links, interactions and a component's own element (a handful of each, almost always in
// the order they are written).

#include <algorithm>
#include <array>
#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/core/XmlLookup.h"

// A name known when the program is built, given as a template argument: compared with a
// name read from a file one character after the other, each comparison a constant.
// A name is not empty and holds no NUL (the program is not built otherwise).
template <std::size_t N>
struct TXmlName {
    char Text[N];
    consteval TXmlName(const char (&AText)[N])
    {
        static_assert(N > 1, "a name is not empty");
        if (std::char_traits<char>::length(AText) != N - 1)
            throw "a name holds no NUL";
        std::copy_n(AText, N, Text);
    }
};

// Whether AText is AName. The characters are compared in order and the first that differs
// ends the comparison, so nothing past the end of AText is read.
template <TXmlName AName>
bool XmlIsName(const char* AText)
{
    return [AText]<std::size_t... I>(std::index_sequence<I...>)
    {
        return ((AText[I] == AName.Text[I]) && ...);
    }
    (std::make_index_sequence<sizeof(AName.Text)>());
}

namespace elementattributes_detail {

template <TXmlName... ANames>
consteval bool Distinct()
{
    const std::array<std::string_view, sizeof...(ANames)> names{{ANames.Text...}};
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (names[i] == names[j])
                return false;
    return true;
}

// The walk of both readers below: THandle is pugi::xml_attribute or pugi::xml_node (the
// name of a null one is ""), ANext the element's first, ANextOf the one after a given one,
// APlain the plain lookup by name. For every name it answers what APlain answers, also when
// a file repeats a name: as long as each name is that of the handle after the one found for
// the name before, the handles before it hold the names before (none of them this one,
// the names being distinct), so it is the first of its name in the element. Once one is
// not, the rest are looked up by name.
template <class THandle, TXmlName... ANames, class TNextOf, class TPlain>
std::array<THandle, sizeof...(ANames)> FirstOfNames(THandle ANext, TNextOf&& ANextOf, TPlain&& APlain)
{
    static_assert(Distinct<ANames...>(), "the names are distinct");
    auto result = xmllookup_detail::NullHandles<THandle, sizeof...(ANames)>();
    bool inOrder = true;
    std::size_t i = 0;
    (
        [&] {
            if (inOrder && XmlIsName<ANames>(ANext.name())) {
                result[i] = ANext;
                if (i + 1 < sizeof...(ANames))
                    ANext = ANextOf(ANext);
            } else {
                inOrder = false;
                result[i] = APlain(ANames.Text);
            }
            ++i;
        }(),
        ...);
    return result;
}

} // namespace elementattributes_detail

// FirstAttributes for names known when the program is built:
// FirstAttributes<"shape", "alt">(node) answers {node.attribute("shape"), node.attribute("alt")}.
template <TXmlName... ANames>
std::array<pugi::xml_attribute, sizeof...(ANames)> FirstAttributes(const pugi::xml_node& ANode)
{
    return elementattributes_detail::FirstOfNames<pugi::xml_attribute, ANames...>(
        ANode.first_attribute(), [](const pugi::xml_attribute& A) { return A.next_attribute(); },
        [&ANode](const char* AName) { return ANode.attribute(AName); });
}

// The same for children: FirstChildren<"area", "events">(node) answers
// {node.child("area"), node.child("events")}, a child of any kind (a processing instruction
// too) found by its name as pugixml's child(name) finds it.
template <TXmlName... ANames>
std::array<pugi::xml_node, sizeof...(ANames)> FirstChildren(const pugi::xml_node& ANode)
{
    return elementattributes_detail::FirstOfNames<pugi::xml_node, ANames...>(
        ANode.first_child(), [](const pugi::xml_node& C) { return C.next_sibling(); },
        [&ANode](const char* AName) { return ANode.child(AName); });
}
