// Groups nested in groups: loading is linear in the page's size (no group keeps a copy
// of what is inside it), writes back byte for byte, and pages or sheets beyond the
// nesting and count limits are refused before anything is created.
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectXml.h"
#include "support/PeakMemory.h"

using namespace vantplex::test;

namespace {

// A "controls" element with depth groups, each inside the one before, and a button in
// the innermost; written the way groups write themselves.
QByteArray NestedGroups(int ADepth)
{
    const auto control = [](const QByteArray& AKind, int AIndex) {
        return "<control controlID=\"C" + QByteArray::number(AIndex) + "\" controlTypeID=\"" + AKind +
            "\" isShow=\"True\" caption=\"c" + QByteArray::number(AIndex) +
            "\" x=\"1\" y=\"2\" w=\"300\" h=\"200\" measuredW=\"0\" measuredH=\"0\" zOrder=\"0\" locked=\"False\" "
            "sizeLocked=\"False\" isInGroup=\"0\"><controlProperties><basic/>";
    };
    QByteArray xml = "<controls>";
    for (int i = 0; i < ADepth; ++i)
        xml += control("__group__", i) + "<groupChildrenDescriptors>";
    xml += control("Button", ADepth) + "</controlProperties></control>";
    for (int i = 0; i < ADepth; ++i)
        xml += "</groupChildrenDescriptors></controlProperties></control>";
    return xml + "</controls>";
}

size_t NodeCount(const pugi::xml_node& ANode)
{
    return ProjectXml::Descendants(ANode, [](const pugi::xml_node&) { return true; }).size();
}

class GroupNestingTest : public GroupTestBase {};

} // namespace

TEST_F(GroupNestingTest, NestedGroupsLoadLinearlyAndWriteBackUnchanged)
{
    TPeakMemory memory;
    // What the page editor writes: one "control" per child of the root group.
    const auto written = [this] {
        pugi::xml_document out;
        pugi::xml_node controls = out.append_child("controls");
        for (TVantComponent* com : Root->Items())
            com->PropertyToXML(controls.append_child("control"));
        return XmlNodeText(controls);
    };
    const auto load = [this](const QByteArray& AXml) {
        pugi::xml_document source;
        EXPECT_TRUE(source.load_buffer(AXml.constData(), size_t(AXml.size())));
        QList<TVantComponent*> list;
        Root->CreateComItemsByXMLNode(source.child("controls"), &list, {0, 0}, zmForceEqual, false);
        return list;
    };

    const QList<TVantComponent*> list = load(NestedGroups(KMaxGroupNesting));
    ASSERT_EQ(list.size(), 1);
    // Every component keeps its own element only: no group holds the elements inside it.
    size_t kept = 0;
    int depth = 0;
    for (TVantComponent* com = list[0]; com; ++depth) {
        const pugi::xml_node own = com->XmlElement();
        EXPECT_FALSE(own.child("controlProperties").child("groupChildrenDescriptors")) << depth;
        kept += NodeCount(own);
        auto* group = qobject_cast<TVantGroup*>(com);
        com = group && !group->Items().isEmpty() ? group->Items().first() : nullptr;
    }
    EXPECT_EQ(depth, KMaxGroupNesting + 1);
    EXPECT_LT(kept, size_t(20 * depth)) << "linear in the number of components";

    // Written, read again and written again: the same text.
    const QString first = written();
    delete Root->Items().first();
    ASSERT_TRUE(Root->Items().isEmpty());
    load(first.toUtf8());
    EXPECT_EQ(written(), first);
    EXPECT_LT(memory.GrowthBytes(), KHostileMemoryCeiling);
}

TEST_F(GroupNestingTest, LimitsAreExact)
{
    const auto check = [](const QByteArray& AXml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(AXml.constData()));
        CheckComItemsLimits(doc);
    };
    EXPECT_NO_THROW(check(NestedGroups(KMaxGroupNesting)));
    EXPECT_THROW(check(NestedGroups(KMaxGroupNesting + 1)), EFormatError);
    // Siblings do not add up: two groups of the limit's depth side by side.
    QByteArray twice = NestedGroups(KMaxGroupNesting);
    twice.replace("</controls>", NestedGroups(KMaxGroupNesting).mid(10));
    EXPECT_NO_THROW(check(twice));

    const QByteArray button = "<control controlTypeID=\"Button\"/>";
    EXPECT_NO_THROW(check("<controls>" + button.repeated(KMaxComponentCount) + "</controls>"));
    EXPECT_THROW(check("<controls>" + button.repeated(KMaxComponentCount + 1) + "</controls>"), EFormatError);
}

TEST_F(GroupNestingTest, PagesBeyondTheLimitsCreateNothing)
{
    TPeakMemory memory;
    QList<TVantComponent*> list;
    // Just beyond the limit, and 20,000 levels (which once took the machine's memory).
    for (const int depth : {KMaxGroupNesting + 1, 20000}) {
        pugi::xml_document deep;
        ASSERT_TRUE(deep.load_string(NestedGroups(depth).constData()));
        EXPECT_THROW(Root->CreateComItemsByXMLNode(deep.child("controls"), &list, {0, 0}, zmForceEqual, false),
                     EFormatError)
            << depth;
        EXPECT_TRUE(list.isEmpty());
        EXPECT_TRUE(Root->Items().isEmpty());
    }
    EXPECT_LT(memory.GrowthBytes(), KHostileMemoryCeiling);

    // A sheet nesting deeper than any XML is read creates nothing.
    const QString tooDeep = QString("<a>").repeated(KMaxXmlDepth) + QString("</a>").repeated(KMaxXmlDepth);
    Root->CreateComItemsByXMLStr(tooDeep, &list, {0, 0}, zmAuto, false);
    EXPECT_TRUE(Root->Items().isEmpty());
}

TEST_F(GroupNestingTest, SetXmlNodeTakesANodeFromInsideTheComponentsOwnElement)
{
    pugi::xml_document source;
    ASSERT_TRUE(source.load_string(NestedGroups(2).constData()));
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(source.child("controls"), &list, {0, 0}, zmForceEqual, false);
    ASSERT_EQ(list.size(), 1);
    TVantComponent* outer = list[0];
    // The outer group's written element holds the inner group's element.
    const pugi::xml_node inner =
        outer->GetXmlNode().child("controlProperties").child("groupChildrenDescriptors").child("control");
    ASSERT_STREQ(inner.attribute("caption").value(), "c1");
    outer->SetXmlNode(inner);
    EXPECT_EQ(outer->Caption(), "c1");
    EXPECT_EQ(outer->ID(), "C0");
    EXPECT_FALSE(outer->XmlElement().child("controlProperties").child("groupChildrenDescriptors"));
}
