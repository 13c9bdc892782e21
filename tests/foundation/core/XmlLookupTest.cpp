// The element readers answer every lookup as pugixml's plain lookup: the first attribute or
// child of that name, whatever the order of the lookups and when names repeat.

#include "foundation/core/XmlLookup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Few names, so that they repeat and share hash bits; "xaby" and "xbay" share length,
// first and last character; "" asks for no name.
const char* const Names[] = {"x",         "y", "w", "h",    "isShow", "caption", "measuredW",
                             "measuredH", "a", "b", "xaby", "xbay",   ""};
constexpr int NameCount = int(std::size(Names));

// An element with the attributes and child elements named by the indexes given, in that
// order; a text node between children (a child without a name).
pugi::xml_node MakeElement(pugi::xml_document& ADoc, const std::vector<int>& AAttrs, const std::vector<int>& AChildren)
{
    pugi::xml_node node = ADoc.append_child("e");
    for (size_t i = 0; i < AAttrs.size(); ++i)
        node.append_attribute(Names[AAttrs[i]]).set_value(int(i));
    for (size_t i = 0; i < AChildren.size(); ++i) {
        if (i % 3 == 1)
            node.append_child(pugi::node_pcdata).set_value("t");
        node.append_child(Names[AChildren[i]]).append_attribute("i").set_value(int(i));
    }
    return node;
}

void ExpectSameAnswers(const pugi::xml_node& ANode, const std::vector<int>& ALookups, const std::string& ACase)
{
    TXmlAttrReader attrs(ANode);
    TXmlChildReader children(ANode);
    for (size_t i = 0; i < ALookups.size(); ++i) {
        const char* name = Names[ALookups[i]];
        EXPECT_EQ(attrs(name), ANode.attribute(name)) << ACase << " lookup " << i << " " << name;
        EXPECT_EQ(children(name), ANode.child(name)) << ACase << " lookup " << i << " " << name;
    }
}

} // namespace

TEST(XmlLookup, ReadersFindWhatThePlainLookupFinds)
{
    struct Case {
        const char* What;
        std::vector<int> Attrs;
        std::vector<int> Lookups;
    };
    const Case cases[] = {
        {"in order", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {"in order twice", {0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 3}},
        {"reversed", {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}},
        {"skipping and missing", {4, 5, 0, 1, 2, 3}, {0, 6, 2, 3, 5, 4, 8}},
        {"repeated name, read in order", {0, 1, 0, 2}, {0, 1, 0, 2}},
        {"repeated name after the one read", {0, 1, 2, 1}, {0, 1, 2, 1, 1}},
        {"repeated name read after the second", {1, 0, 2, 0, 3}, {2, 0, 3, 0}},
        {"the same name four times", {5, 5, 5, 5}, {5, 5, 5, 5, 5}},
        {"empty name asked", {0, 1}, {0, 12, 1, 12}},
        {"nothing there", {}, {0, 1, 12}},
        {"names alike but for the middle", {10, 0, 11}, {11, 10, 0, 11, 10}},
        {"a name alike to one there", {0, 10, 1}, {0, 11, 10, 1, 11}},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        const pugi::xml_node node = MakeElement(doc, c.Attrs, c.Attrs);
        ExpectSameAnswers(node, c.Lookups, c.What);
    }
    // A null element has nothing.
    ExpectSameAnswers(pugi::xml_node(), {0, 1}, "null element");
}

TEST(XmlLookup, ReadersFindWhatThePlainLookupFindsOverRandomElements)
{
    std::mt19937 random(38);
    for (int round = 0; round < 3000; ++round) {
        const auto pick = [&random](int ACount, int AMax) {
            std::vector<int> v(size_t(std::uniform_int_distribution<int>(0, ACount)(random)));
            for (int& i : v)
                i = std::uniform_int_distribution<int>(0, AMax)(random);
            return v;
        };
        // Half the elements without repeats, read mostly in their own order.
        std::vector<int> attrs = pick(9, NameCount - 2);
        if (round % 2 == 0) {
            std::sort(attrs.begin(), attrs.end());
            attrs.erase(std::unique(attrs.begin(), attrs.end()), attrs.end());
            std::shuffle(attrs.begin(), attrs.end(), random);
        }
        std::vector<int> lookups = attrs;
        for (int& i : lookups)
            if (std::uniform_int_distribution<int>(0, 5)(random) == 0)
                i = std::uniform_int_distribution<int>(0, NameCount - 1)(random);
        if (round % 3 == 0)
            lookups = pick(14, NameCount - 1);
        pugi::xml_document doc;
        const pugi::xml_node node = MakeElement(doc, attrs, pick(9, NameCount - 2));
        ExpectSameAnswers(node, lookups, "round " + std::to_string(round));
        if (HasFailure())
            break;
    }
}

// Children appended while the element is read (a missing one made on the spot) are found
// as the plain lookup finds them.
TEST(XmlLookup, ChildrenAppendedWhileReadingAreFound)
{
    pugi::xml_document doc;
    pugi::xml_node node = MakeElement(doc, {}, {0, 1, 2});
    TXmlChildReader children(node);
    EXPECT_EQ(children("y"), node.child("y"));
    EXPECT_FALSE(children("b"));
    const pugi::xml_node added = node.append_child("b");
    EXPECT_EQ(children("b"), added);
    EXPECT_EQ(children("x"), node.child("x"));
    const pugi::xml_node second = node.append_child("x");
    EXPECT_EQ(children("x"), node.child("x"));
    EXPECT_NE(children("x"), second);
}

// Elements with more attributes and children than the readers keep names for.
TEST(XmlLookup, LongElementsAnswerAsThePlainLookup)
{
    std::vector<std::string> names;
    for (int i = 0; i < 45; ++i)
        names.push_back("n" + std::to_string(i % 40));
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("e");
    for (const std::string& name : names) {
        node.append_attribute(name.c_str()).set_value(1);
        node.append_child(name.c_str());
    }
    std::mt19937 random(45);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> lookups = names;
        lookups.push_back("missing");
        if (round > 0)
            std::shuffle(lookups.begin(), lookups.end(), random);
        TXmlAttrReader attrs(node);
        TXmlChildReader children(node);
        for (const std::string& name : lookups) {
            EXPECT_EQ(attrs(name.c_str()), node.attribute(name.c_str())) << round << " " << name;
            EXPECT_EQ(children(name.c_str()), node.child(name.c_str())) << round << " " << name;
        }
    }
}

// Looking several names up in one walk finds what a lookup per name finds.
TEST(XmlLookup, FirstChildrenAsThePlainLookup)
{
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::vector<int> children(size_t(std::uniform_int_distribution<int>(0, 12)(random)));
        for (int& i : children)
            i = std::uniform_int_distribution<int>(0, NameCount - 2)(random);
        pugi::xml_document doc;
        const pugi::xml_node node = MakeElement(doc, {}, children);
        const char* names[4];
        for (const char*& name : names)
            name = Names[std::uniform_int_distribution<int>(0, NameCount - 2)(random)];
        pugi::xml_node found[4];
        XmlFirstChildren(node, names, found, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(found[i], node.child(names[i])) << round << " " << names[i];
        if (HasFailure())
            break;
    }
}

// Names are the same only as a whole: a name and its prefix, names that share their first
// character, and the empty name.
TEST(XmlLookup, SameNameComparesWholeNames)
{
    struct TCase {
        const char* A;
        const char* B;
        bool Same;
    };
    const TCase cases[] = {
        {"basic", "basic", true},   {"x", "x", true},           {"", "", true},
        {"basic", "basics", false}, {"basics", "basic", false}, {"x", "xaby", false},
        {"xaby", "xbay", false},    {"links", "lines", false},  {"isShow", "isshow", false},
        {"", "a", false},           {"a", "", false},           {"controlTypeID", "controlID", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(XmlSameName(c.A, c.B), c.Same) << c.A << " / " << c.B;
}
