#pragma once
// An element's children rearranged (reordered, repeated, missing, unknown ones between),
// beside the element plain lookups read the same as: the first child of each name.

#include <pugixml.hpp>
#include <string>
#include <vector>

// The children of an element, as elements held apart from the one they come from.
struct TChildList {
    pugi::xml_document Store;
    std::vector<pugi::xml_node> Items;

    void Add(const pugi::xml_node& AChild) { Items.push_back(Store.append_copy(AChild)); }
    // An element of that name holding nothing: another value than the written one.
    pugi::xml_node Empty(const char* AName) { return Store.append_child(AName); }
};

// One way of rearranging the children, named for the test's trace.
struct TChildOrderCase {
    const char* Name;
    void (*Change)(TChildList&);
};

// Makes AParent's children those of AItems, copied, in that order.
inline void SetChildList(pugi::xml_node AParent, const std::vector<pugi::xml_node>& AItems)
{
    while (AParent.first_child())
        AParent.remove_child(AParent.first_child());
    for (const pugi::xml_node& item : AItems)
        AParent.append_copy(item);
}

// A copy of AStored whose child named AParentName has its children rearranged by ACase
// (Changed), and a copy holding in that child only the first child of each name the stored
// one writes, found in Changed, in the stored order (Plain): what plain lookups find.
struct TRearrangedElement {
    pugi::xml_document ChangedDoc;
    pugi::xml_document PlainDoc;
    pugi::xml_node Changed;
    pugi::xml_node Plain;

    TRearrangedElement(const pugi::xml_node& AStored, const char* AParentName, const TChildOrderCase& ACase)
    {
        const pugi::xml_node storedParent = AStored.child(AParentName);
        TChildList list;
        std::vector<std::string> written;
        for (const pugi::xml_node& child : storedParent.children()) {
            list.Add(child);
            written.emplace_back(child.name());
        }
        ACase.Change(list);
        Changed = ChangedDoc.append_copy(AStored);
        SetChildList(Changed.child(AParentName), list.Items);
        std::vector<pugi::xml_node> firsts;
        for (const std::string& name : written)
            if (const pugi::xml_node first = Changed.child(AParentName).child(name.c_str()))
                firsts.push_back(first);
        Plain = PlainDoc.append_copy(AStored);
        SetChildList(Plain.child(AParentName), firsts);
    }
};
