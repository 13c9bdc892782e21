#include "foundation/core/XmlLookup.h"

using xmllookup_detail::TNamesBefore;

namespace {

unsigned long long FirstBit(const char* AName)
{
    return 1ull << (static_cast<unsigned char>(AName[0]) & 63);
}

void KeepName(TNamesBefore& ABefore, const char* AName)
{
    ABefore.Names[ABefore.Count++] = AName;
    ABefore.Firsts |= FirstBit(AName);
}

bool AmongNames(const TNamesBefore& ABefore, const char* AName)
{
    if (!(ABefore.Firsts & FirstBit(AName)))
        return false;
    for (int i = 0; i < ABefore.Count; ++i)
        if (ABefore.Names[i][0] == AName[0] && XmlSameName(ABefore.Names[i], AName))
            return true;
    return false;
}

// Both readers: THandle is pugi::xml_attribute or pugi::xml_node (the name of a null one is
// ""); AFirst gives the element's first, ANextOf the one after a given one, APlain the
// plain lookup.
//
// Why the answer is the plain lookup's: while ABefore.Count is 0 to Capacity, ABefore holds
// the names of all those before ANext. When ANext has the name and none before it has,
// ANext is the first of that name. Every other case asks the plain lookup, whose answer
// becomes the last one before ANext, and takes the names before ANext again. A name not
// found leaves everything as it was.
template <class THandle, class TFirst, class TNextOf, class TPlain>
THandle Lookup(THandle& ANext, TNamesBefore& ABefore, const char* AName, TFirst&& AFirst, TNextOf&& ANextOf,
               TPlain&& APlain)
{
    // The plain lookup finds no empty name; past Capacity the names are not kept.
    if (*AName == '\0' || ABefore.Count > TNamesBefore::Capacity)
        return APlain(AName);
    if (ABefore.Count < 0) {
        ANext = AFirst();
        ABefore.Count = 0;
        ABefore.Firsts = 0;
    }
    if (ABefore.Count < TNamesBefore::Capacity) {
        const char* name = ANext.name();
        if (XmlSameName(name, AName) && !AmongNames(ABefore, AName)) {
            KeepName(ABefore, name);
            const THandle found = ANext;
            ANext = ANextOf(found);
            return found;
        }
    }
    const THandle found = APlain(AName);
    if (found) {
        ABefore.Count = 0;
        ABefore.Firsts = 0;
        for (THandle h = AFirst();; h = ANextOf(h)) {
            if (ABefore.Count == TNamesBefore::Capacity) {
                ABefore.Count = TNamesBefore::Capacity + 1;
                break;
            }
            KeepName(ABefore, h.name());
            if (h == found)
                break;
        }
        ANext = ANextOf(found);
    }
    return found;
}

} // namespace

pugi::xml_attribute TXmlAttrReader::operator()(const char* AName)
{
    return Lookup(
        FNext, FBefore, AName, [this] { return FNode.first_attribute(); },
        [](const pugi::xml_attribute& AAttr) { return AAttr.next_attribute(); },
        [this](const char* AN) { return FNode.attribute(AN); });
}

pugi::xml_node TXmlChildReader::operator()(const char* AName)
{
    return Lookup(
        FNext, FBefore, AName, [this] { return FNode.first_child(); },
        [](const pugi::xml_node& ANode) { return ANode.next_sibling(); },
        [this](const char* AN) { return FNode.child(AN); });
}

void XmlFirstChildren(const pugi::xml_node& ANode, const char* const* ANames, pugi::xml_node* AFound, int ACount)
{
    // Copies of one null handle: pugixml makes a null handle in a call of its own.
    static const pugi::xml_node none;
    unsigned long long firsts = 0;
    for (int i = 0; i < ACount; ++i) {
        AFound[i] = none;
        firsts |= FirstBit(ANames[i]);
    }
    // Which names are found already, kept here rather than asked of AFound.
    bool found[64] = {};
    if (ACount > 64) {
        for (int i = 0; i < ACount; ++i)
            AFound[i] = ANode.child(ANames[i]);
        return;
    }
    int missing = ACount;
    for (pugi::xml_node child = ANode.first_child(); missing > 0; child = child.next_sibling()) {
        // Only a null node ends the walk; a named one is none, so only an unnamed one is asked.
        const char* name = child.name();
        if (*name == '\0' && !child)
            break;
        if (!(firsts & FirstBit(name)))
            continue;
        for (int i = 0; i < ACount; ++i)
            if (!found[i] && ANames[i][0] == name[0] && XmlSameName(ANames[i], name)) {
                AFound[i] = child;
                found[i] = true;
                --missing;
            }
    }
}
