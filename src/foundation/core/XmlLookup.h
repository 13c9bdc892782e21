#pragma once
// Looking up the attributes and the children of one element by name while it is read.
// pugi::xml_node::attribute(name) and child(name) compare the names from the first one on;
// elements are read in the order they were written, so these readers first try the one
// after the last one found, which makes reading an element in its own order about one
// comparison per name. The answer is always the plain lookup's: the first of that name,
// also when a file names an attribute or a child twice. While an element is read nothing
// may be inserted into it or removed from it; appending at its end is fine. For elements
// of a few attributes the plain lookup costs less.

#include <array>
#include <cstddef>
#include <pugixml.hpp>
#include <utility>

// Whether two element or attribute names are the same. Names are short and mostly differ
// early: compared in place, without a call into the C library's vector strcmp, whose
// start costs more than such a name takes (strcmp for the rest of a name whose first
// character agrees measured 3 % slower on a page load, for fewer instructions).
inline bool XmlSameName(const char* A, const char* B)
{
    while (*A != '\0' && *A == *B) {
        ++A;
        ++B;
    }
    return *A == *B;
}

namespace xmllookup_detail {

// N null handles, copies of one: pugixml makes each null handle in a call of its own.
template <class THandle, std::size_t N>
std::array<THandle, N> NullHandles()
{
    static const THandle none;
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::array<THandle, N>{{(static_cast<void>(I), none)...}};
    }
    (std::make_index_sequence<N>());
}

// The names before the one tried next, in document order.
struct TNamesBefore {
    static constexpr int Capacity = 32;
    int Count = -1;                // -1: nothing tried yet; Capacity + 1: too many to keep
    unsigned long long Firsts = 0; // a bit for the first character of each name kept
    const char* Names[Capacity];
};

} // namespace xmllookup_detail

class TXmlAttrReader {
public:
    explicit TXmlAttrReader(const pugi::xml_node& ANode) : FNode(ANode) {}
    const pugi::xml_node& Node() const { return FNode; }
    // ANode.attribute(AName).
    pugi::xml_attribute operator()(const char* AName);

private:
    pugi::xml_node FNode;
    pugi::xml_attribute FNext; // tried next
    xmllookup_detail::TNamesBefore FBefore;
};

class TXmlChildReader {
public:
    explicit TXmlChildReader(const pugi::xml_node& ANode) : FNode(ANode) {}
    const pugi::xml_node& Node() const { return FNode; }
    // ANode.child(AName).
    pugi::xml_node operator()(const char* AName);

private:
    pugi::xml_node FNode;
    pugi::xml_node FNext; // tried next
    xmllookup_detail::TNamesBefore FBefore;
};

// The first child of each of the names (none empty) in one walk over the element's
// children, as ANode.child(ANames[i]) finds them, into AFound[i]: cheaper than a lookup
// per name for names an element seldom holds, which a lookup walks the whole element for.
void XmlFirstChildren(const pugi::xml_node& ANode, const char* const* ANames, pugi::xml_node* AFound, int ACount);

// The same for a fixed list of names, the first child of each in the list's order.
template <std::size_t N>
std::array<pugi::xml_node, N> XmlFirstChildren(const pugi::xml_node& ANode, const char* const (&ANames)[N])
{
    auto found = xmllookup_detail::NullHandles<pugi::xml_node, N>();
    XmlFirstChildren(ANode, ANames, found.data(), int(N));
    return found;
}

template <std::size_t N>
std::array<pugi::xml_node, N> XmlFirstChildren(const pugi::xml_node& ANode, const std::array<const char*, N>& ANames)
{
    auto found = xmllookup_detail::NullHandles<pugi::xml_node, N>();
    XmlFirstChildren(ANode, ANames.data(), found.data(), int(N));
    return found;
}
