// Groups and XML: a real page's "controls" element loaded into a root group and written
// back unchanged, the three z-order modes, the remapping of interaction targets when
// components are pasted or duplicated, refused and unknown kinds, master contents, and
// groups that show an included page.
#include <QFile>
#include <algorithm>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "VantGroupFakes.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

std::string ElementText(const pugi::xml_node& ANode)
{
    std::ostringstream out;
    ANode.print(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// The text of a component sheet holding the given "control" elements.
QString Sheet(const QString& AControls)
{
    return "<vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>" + AControls +
        "</vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>";
}

// A "control" element of a plain kind; ATargets are the ids its click targets.
QString Control(const QString& AID, const QString& AKind, int AX, int AY, int AZOrder, const QStringList& ATargets = {},
                const QString& AChildren = QString())
{
    QString targets;
    for (const QString& t : ATargets)
        targets +=
            QStringLiteral("<target targetID=\"%1\" isChecked=\"True\" isWait=\"False\" execMode=\"emSequence\">"
                           "<command name=\"Change Visibility\" isWait=\"False\" isChecked=\"True\" descrition=\"\"/>"
                           "</target>")
                .arg(t);
    QString interactions;
    if (!targets.isEmpty())
        interactions =
            QStringLiteral("<entry title=\"\"><area shape=\"0\" alt=\"\" ID=\"A\" coords=\"(0,0,60,60)\"/>"
                           "<events title=\"\"><event eventType=\"atClick\" isChecked=\"True\">"
                           "<behaviour title=\"\" isChecked=\"True\" isWait=\"False\" execMode=\"emParallel\">%1"
                           "</behaviour></event></events></entry>")
                .arg(targets);
    QString children;
    if (!AChildren.isNull())
        children = "<groupChildrenDescriptors>" + AChildren + "</groupChildrenDescriptors>";
    return QStringLiteral("<control controlID=\"%1\" controlTypeID=\"%2\" caption=\"%1\" x=\"%3\" y=\"%4\" w=\"60\" "
                          "h=\"60\" zOrder=\"%5\"><controlProperties><basic/><interactiveData>%6</interactiveData>%7"
                          "</controlProperties></control>")
        .arg(AID, AKind)
        .arg(AX)
        .arg(AY)
        .arg(AZOrder)
        .arg(interactions, children);
}

// The ids the component's interactions target, as written in its element.
QStringList TargetIDs(TVantComponent* ACom)
{
    QStringList ids;
    for (const pugi::xpath_node& n : ACom->GetXmlNode().select_nodes(".//target"))
        ids << QString::fromUtf8(n.node().attribute("targetID").value());
    return ids;
}

class GroupXmlTest : public GroupTestBase {
protected:
    TVantComponent* ByCaption(TVantGroup* AGroup, const QString& ACaption)
    {
        for (TVantComponent* com : AGroup->Items())
            if (com->Caption() == ACaption)
                return com;
        return nullptr;
    }
    QList<TVantComponent*> Load(TVantGroup* AGroup, const QString& AXml, TCreateComFromXMLZOrderMode AMode,
                                QPointF AOffset = QPointF())
    {
        QList<TVantComponent*> list;
        AGroup->CreateComItemsByXMLStr(AXml, &list, AOffset, AMode, false);
        return list;
    }
};

} // namespace

TEST_F(GroupXmlTest, PageControlsRoundTripUnchanged)
{
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/groups/page.vbx").toUtf8().constData()));
    pugi::xml_node controls = page.child("vantup").child("controls");
    const std::string original = ElementText(controls);

    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(Root->Items(), list);
    EXPECT_EQ(Root->GetComCount(), 6);
    EXPECT_EQ(list[1]->ID(), "D1000000-0000-4000-8000-000000000001");
    auto* group = qobject_cast<TVantGroup*>(list[1]);
    ASSERT_TRUE(group);
    EXPECT_EQ(Root->GetComByID("B2000000-0000-4000-8000-000000000001", true)->Caption(), "OK");
    // Children of a group that is not being edited take no mouse hits.
    EXPECT_FALSE(group->Items().first()->HitTest());
    EXPECT_TRUE(list[0]->HitTest());

    // The page editor writes one "control" per child of the root group.
    pugi::xml_document out;
    pugi::xml_node written = out.append_child("controls");
    written.append_attribute("controlCount") = "3";
    for (TVantComponent* com : Root->Items())
        com->PropertyToXML(written.append_child("control"));
    EXPECT_EQ(ElementText(written), original);
}

TEST_F(GroupXmlTest, CanvasIsLoadedAsShape)
{
    const QList<TVantComponent*> list = Load(Root, Sheet(Control("C1", "Canvas", 5, 5, 0)), zmForceEqual);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->TypeID(), "Shape");
    EXPECT_STREQ(list[0]->GetXmlNode().attribute("controlTypeID").value(), "Shape");
}

TEST_F(GroupXmlTest, ForceEqualKeepsIdsAutoMakesNewOnTop)
{
    const QString xml = Sheet(Control("X1", "Button", 5, 5, 0) + Control("X2", "Label", 50, 50, 1));
    const QList<TVantComponent*> kept = Load(Root, xml, zmForceEqual);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0]->ID(), "X1");
    EXPECT_EQ(kept[1]->ID(), "X2");

    Worker.Log.clear();
    const QList<TVantComponent*> added = Load(Root, xml, zmAuto);
    ASSERT_EQ(added.size(), 2);
    static const QRegularExpression guid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    for (TVantComponent* com : added) {
        EXPECT_TRUE(guid.match(com->ID()).hasMatch()) << com->ID().toStdString();
        EXPECT_STREQ(com->GetXmlNode().attribute("controlID").value(), com->ID().toUtf8().constData());
    }
    EXPECT_EQ(Root->Items(), kept + added);
    EXPECT_EQ(added[0]->ZOrder(), 2);
    EXPECT_EQ(added[1]->ZOrder(), 3);
    EXPECT_EQ(Worker.Log.count("content CcComCreated"), 1);
}

TEST_F(GroupXmlTest, ReferenceModePutsCopiesAboveTheirOriginals)
{
    for (int i = 0; i < 6; ++i)
        Make(Root, "Button", QString::number(i));
    // Duplicating the components at z-orders 3 and 5.
    const QList<TVantComponent*> copies =
        Load(Root, Sheet(Control("c3", "Label", 0, 0, 3) + Control("c5", "Label", 0, 0, 5)), zmReference, {10, 10});
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0]->ZOrder(), 4);
    EXPECT_EQ(copies[1]->ZOrder(), 7);
    EXPECT_EQ(Captions(Root->Items()), QStringList({"0", "1", "2", "3", "c3", "4", "5", "c5"}));
    EXPECT_EQ(Root->Controls().indexOf(copies[1]), 7);
    EXPECT_NE(copies[0]->ID(), "c3");
    // Moved by the offset and made valid in the page's area.
    EXPECT_EQ(copies[0]->Position(), QPointF(10, 10));
}

TEST_F(GroupXmlTest, OutOfRangeZOrdersAppend)
{
    const QList<TVantComponent*> list = Load(
        Root,
        Sheet(Control("a", "Button", 0, 0, 7) + Control("b", "Button", 0, 0, -3) + Control("c", "Button", 0, 0, 1)),
        zmForceEqual);
    ASSERT_EQ(list.size(), 3);
    // 7 beyond the list appends; -3 goes to the bottom; 1 goes between.
    EXPECT_EQ(Captions(Root->Items()), QStringList({"b", "c", "a"}));
    EXPECT_EQ(Root->Controls(), (QList<TVantControl*>{list[1], list[2], list[0]}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Root->Items()[i]->ZOrder(), i);
}

// Many siblings read in one go, stored z-orders in and out of order: the model order and
// the drawing order both follow the list, also after children leave it.
TEST_F(GroupXmlTest, ManySiblingsKeepModelAndDrawingOrderInStep)
{
    QString controls;
    for (int i = 0; i < 200; ++i)
        controls += Control(QStringLiteral("S%1").arg(i), "Button", 0, 0, i % 3 == 0 ? i / 2 : i);
    const QList<TVantComponent*> list = Load(Root, Sheet(controls), zmForceEqual);
    ASSERT_EQ(list.size(), 200);
    const auto expectInStep = [this](const char* AStep) {
        const QList<TVantComponent*>& items = Root->Items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            ASSERT_EQ(items[i]->ZOrder(), i) << AStep;
            ASSERT_EQ(Root->Controls().indexOf(items[i]), i) << AStep;
            ASSERT_EQ(items[i]->zValue(), qreal(i)) << AStep;
        }
    };
    expectInStep("loaded");
    delete Root->Items()[100];
    delete Root->Items().last();
    Root->ResetComsZOrder();
    EXPECT_EQ(Root->Items().size(), 198);
    expectInStep("after two were deleted");
}

TEST_F(GroupXmlTest, PasteRemapsInteractionTargets)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g"));
    auto* other = static_cast<TVantGroup*>(Make(Root, "__group__", "other"));
    TVantComponent* b = Load(g, Sheet(Control("B", "Label", 0, 0, 0)), zmForceEqual).first();

    // A and B pasted together: A's copy targets B's copy.
    QList<TVantComponent*> both =
        Load(g, Sheet(Control("A", "Button", 0, 0, 0, {"B"}) + Control("B", "Label", 0, 0, 1)), zmAuto);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(TargetIDs(both[0]), QStringList({both[1]->ID()}));

    // A alone into the group that still holds B: the target stays B.
    QList<TVantComponent*> alone = Load(g, Sheet(Control("A", "Button", 0, 0, 0, {"B"})), zmAuto);
    EXPECT_EQ(TargetIDs(alone[0]), QStringList({b->ID()}));

    // A alone into another group: the target is removed.
    alone = Load(other, Sheet(Control("A", "Button", 0, 0, 0, {"B"})), zmAuto);
    EXPECT_TRUE(TargetIDs(alone[0]).isEmpty());

    // A component that targets itself targets its own copy.
    alone = Load(g, Sheet(Control("S", "Button", 0, 0, 0, {"S", "B"})), zmAuto);
    EXPECT_EQ(TargetIDs(alone[0]), QStringList({alone[0]->ID(), b->ID()}));
}

TEST_F(GroupXmlTest, CloneRemapsTargetsIntoCopiedGroups)
{
    // A button targets a label inside a group; both are duplicated together.
    const QString xml = Sheet(Control("A", "Button", 0, 0, 0, {"L"}) +
                              Control("G", "__group__", 100, 100, 1, {}, Control("L", "Label", 100, 100, 0)));
    const QList<TVantComponent*> originals = Load(Root, xml, zmForceEqual);
    const QList<TVantComponent*> copies = Load(Root, xml, zmReference);
    ASSERT_EQ(copies.size(), 2);
    auto* copiedGroup = qobject_cast<TVantGroup*>(copies[1]);
    ASSERT_TRUE(copiedGroup);
    ASSERT_EQ(copiedGroup->Items().size(), 1);
    TVantComponent* copiedLabel = copiedGroup->Items().first();
    EXPECT_NE(copiedLabel->ID(), "L");
    EXPECT_EQ(TargetIDs(copies[0]), QStringList({copiedLabel->ID()}));
    EXPECT_EQ(TargetIDs(originals[0]), QStringList({"L"}));
    EXPECT_EQ(Captions(Root->Items()), QStringList({"A", "A", "G", "G"}));
}

TEST_F(GroupXmlTest, ManyPastedComponentsTargetTheCopiesOfTheirTargets)
{
    // Each of 300 components targets the next one, itself, one that is not there and the
    // first one of the sheet; the last one also the first one again.
    const int count = 300;
    QString controls;
    for (int i = 0; i < count; ++i) {
        QStringList targets{QString("C%1").arg((i + 1) % count), QString("C%1").arg(i), QString("gone%1").arg(i), "C0"};
        if (i == count - 1)
            targets << "C0";
        controls += Control(QString("C%1").arg(i), "Button", i, 0, i, targets);
    }
    const QString xml = Sheet(controls);
    const auto expectTargets = [&](const QList<TVantComponent*>& AList, bool AGoneKept, const char* AStep) {
        ASSERT_EQ(AList.size(), count) << AStep;
        for (int i = 0; i < count; ++i) {
            QStringList expected{AList[(i + 1) % count]->ID(), AList[i]->ID()};
            if (AGoneKept)
                expected << QString("gone%1").arg(i);
            expected << AList[0]->ID();
            if (i == count - 1)
                expected << AList[0]->ID();
            ASSERT_EQ(TargetIDs(AList[i]), expected) << AStep << " " << i;
        }
    };
    // Kept ids (a page load): targets of components that are not there are dropped.
    const QList<TVantComponent*> kept = Load(Root, xml, zmForceEqual);
    expectTargets(kept, false, "kept");
    EXPECT_EQ(kept[5]->ID(), "C5");
    // Pasted beside them: new ids, and every target is the copy of its target.
    const QList<TVantComponent*> copies = Load(Root, xml, zmAuto);
    expectTargets(copies, false, "copies");
    EXPECT_NE(copies[5]->ID(), "C5");
    // Made again as they were: no target is dropped.
    QList<TVantComponent*> again;
    Root->CreateComItemsByXMLStr(xml, &again, QPointF(), zmReference, false, true);
    expectTargets(again, true, "again");
}

TEST_F(GroupXmlTest, PageLoadDropsTargetsOfMissingComponents)
{
    const QList<TVantComponent*> list = Load(
        Root, Sheet(Control("A", "Button", 0, 0, 0, {"B", "gone"}) + Control("B", "Label", 0, 0, 1)), zmForceEqual);
    EXPECT_EQ(TargetIDs(list[0]), QStringList({"B"}));
}

TEST_F(GroupXmlTest, RefusedKindSkipsOnlyThatNode)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g"));
    Worker.Log.clear();
    const QList<TVantComponent*> list =
        Load(g,
             Sheet(Control("a", "Button", 0, 0, 0) + Control("m", "Master", 0, 0, 1) +
                   Control("p", "PopupPanel", 0, 0, 2) + Control("c", "Label", 0, 0, 3)),
             zmAuto);
    EXPECT_EQ(Captions(list), QStringList({"a", "c"}));
    EXPECT_EQ(Captions(g->Items()), QStringList({"a", "c"}));
    // The closing steps of the list ran.
    EXPECT_TRUE(Worker.Log.contains("mask"));
    EXPECT_EQ(Worker.Log.count("content CcComCreated"), 1);

    // In the root group the same kinds are allowed, and the popup ends on top.
    const QList<TVantComponent*> inRoot = Load(
        Root,
        Sheet(Control("p", "PopupPanel", 0, 0, 0) + Control("m", "Master", 0, 0, 1) + Control("c", "Label", 0, 0, 2)),
        zmAuto);
    EXPECT_EQ(inRoot.size(), 3);
    EXPECT_EQ(Root->Items().last()->Caption(), "p");
}

TEST_F(GroupXmlTest, OnlyControlElementsLoadAndOnlyGroupsTakeInsideComponents)
{
    // Other nodes between the components of a list are passed over; a component that is
    // no group makes nothing of a list of inside components in its element.
    const QString inside =
        "<groupChildrenDescriptors>" + Control("x", "Label", 0, 0, 0) + "</groupChildrenDescriptors>";
    QString button = Control("b", "Button", 0, 0, 1);
    button.replace("</controlProperties>", inside + "</controlProperties>");
    const QList<TVantComponent*> list =
        Load(Root,
             Sheet(Control("a", "Label", 0, 0, 0) + "<!-- note --><note/>" + button + "<other><control/></other>" +
                   Control("g", "__group__", 0, 0, 2, {}, Control("c", "Label", 0, 0, 0)) + "text"),
             zmAuto);
    EXPECT_EQ(Captions(list), QStringList({"a", "b", "g"}));
    EXPECT_EQ(Root->GetComCount(), 4);
    EXPECT_EQ(Captions(qobject_cast<TVantGroup*>(list[2])->Items()), QStringList({"c"}));
}

TEST_F(GroupXmlTest, PopupContainersEndOnTopOfEveryLoad)
{
    // Made by the load, in the middle of the list.
    Load(Root,
         Sheet(Control("a", "Button", 0, 0, 0) + Control("p", "PopupPanel", 0, 0, 1) + Control("b", "Label", 0, 0, 2)),
         zmForceEqual);
    EXPECT_EQ(Captions(Root->Items()), QStringList({"a", "b", "p"}));
    // Already there and sent to the back: a load of plain components brings it up again.
    Root->Items().last()->DoChangeZOrder(0, false);
    EXPECT_EQ(Captions(Root->Items()), QStringList({"p", "a", "b"}));
    Load(Root, Sheet(Control("c", "Button", 0, 0, 0)), zmAuto);
    EXPECT_EQ(Captions(Root->Items()), QStringList({"a", "b", "c", "p"}));
    // A group loaded above it: the container still ends on top (popup containers live on the
    // page only, the group's own components are refused).
    const QList<TVantComponent*> list =
        Load(Root,
             Sheet(Control("g", "__group__", 0, 0, 0, {},
                           Control("d", "Button", 0, 0, 0) + Control("h", "HoverPanel", 0, 0, 1) +
                               Control("e", "Label", 0, 0, 2))),
             zmAuto);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(Captions(qobject_cast<TVantGroup*>(list[0])->Items()), QStringList({"d", "e"}));
    EXPECT_EQ(Root->Items().last()->Caption(), "p");
}

TEST_F(GroupXmlTest, UnknownKindStopsTheLoad)
{
    Worker.Log.clear();
    try {
        Load(Root,
             Sheet(Control("a", "Button", 0, 0, 0) + Control("x", "NoSuchKind", 0, 0, 1) +
                   Control("c", "Label", 0, 0, 2)),
             zmAuto);
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "NoSuchKind not found.");
    }
    EXPECT_EQ(Captions(Root->Items()), QStringList({"a"}));
    EXPECT_FALSE(Worker.Log.contains("content CcComCreated"));
}

TEST_F(GroupXmlTest, MalformedTextCreatesNothing)
{
    Worker.Log.clear();
    QList<TVantComponent*> list{Root};
    Root->CreateComItemsByXMLStr("<not closed", &list, {}, zmAuto, false);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(Root->Items().isEmpty());
    EXPECT_EQ(Worker.Log, QStringList({"content CcComCreated"}));
}

TEST_F(GroupXmlTest, PastedPlacesAreMovedAndMadeValid)
{
    const QList<TVantComponent*> list =
        Load(Root, Sheet(Control("a", "Button", 20, 30, 0) + Control("b", "Button", 380, 10, 1)), zmAuto, {5, 5});
    EXPECT_EQ(list[0]->Position(), QPointF(25, 35));
    EXPECT_EQ(list[1]->Position(), QPointF(340, 15)); // kept inside the 400-wide area
    EXPECT_STREQ(list[1]->GetXmlNode().attribute("x").value(), "340");
}

TEST_F(GroupXmlTest, GroupWritesItsChildrenInListOrder)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g"));
    Make(g, "Button", "first");
    Make(g, "Label", "second");
    const pugi::xml_node node = g->GetXmlNode();
    const pugi::xml_node children = node.child("controlProperties").child("groupChildrenDescriptors");
    ASSERT_TRUE(children);
    QStringList captions;
    for (pugi::xml_node c = children.child("control"); c; c = c.next_sibling("control"))
        captions << c.attribute("caption").value();
    EXPECT_EQ(captions, QStringList({"first", "second"}));
    // Writing again replaces the element: one list of children only.
    EXPECT_EQ(g->GetXmlNode().child("controlProperties").select_nodes("groupChildrenDescriptors").size(), 1u);
}

namespace {

// A project with one master whose contents are two components.
class TFakeMasters : public IVantProjectModel,
                     public IVantMasterModule,
                     public IVantMasterPage,
                     public IVantMasterPageDocument {
public:
    explicit TFakeMasters(const QString& AContents)
    {
        const QByteArray xml = AContents.toUtf8();
        Document.load_buffer(xml.constData(), xml.size());
    }
    IVantMasterModule* GetMasterManager() const override { return const_cast<TFakeMasters*>(this); }
    IVantPage* FindPageByID(const QString&) const override { return nullptr; }
    IVantPictureStore* PictureStore() const override { return nullptr; }
    IVantMasterPage* GetMasterByID(const QString& AID) const override
    {
        return AID == ID ? const_cast<TFakeMasters*>(this) : nullptr;
    }
    bool IsExistMaster(const QString& AID) const override { return AID == ID; }
    IVantMasterPage* AddMaster(const QString&, const QImage&) override { return nullptr; }
    const QString& GetID() const override { return ID; }
    const QString& GetTitle() const override { return ID; }
    IVantMasterPageDocument* GetMasterDocument() override { return this; }
    pugi::xml_node GetMasterCtrlData() override { return Document.document_element(); }

    QString ID = QStringLiteral("M1");
    pugi::xml_document Document;
};

} // namespace

TEST_F(GroupXmlTest, MasterInstanceTakesItsContentsFromTheMaster)
{
    TFakeMasters project(
        Control("MC", "__group__", 0, 0, 0, {}, Control("m1", "Button", 0, 0, 0) + Control("m2", "Label", 70, 0, 1)));
    SetCurrentProjectModel(&project);
    // The instance's own element holds no children; an instance of an unknown master stays empty.
    QString instance = Control("I1", "Master", 10, 10, 0);
    instance.replace("<control ", "<control masterID=\"M1\" ");
    QString missing = Control("I2", "Master", 10, 10, 1);
    missing.replace("<control ", "<control masterID=\"M9\" ");
    const QList<TVantComponent*> list = Load(Root, Sheet(instance + missing), zmForceEqual);
    SetCurrentProjectModel(nullptr);
    ASSERT_EQ(list.size(), 2);
    auto* master = qobject_cast<TVantGroup*>(list[0]);
    ASSERT_TRUE(master);
    EXPECT_EQ(Captions(master->Items()), QStringList({"m1", "m2"}));
    // Master contents get new ids, like pasted components.
    EXPECT_NE(master->Items().first()->ID(), "m1");
    EXPECT_TRUE(qobject_cast<TVantGroup*>(list[1])->Items().isEmpty());
}

TEST_F(GroupXmlTest, MasterInstanceUsesTheIdItTookWhenReadingItsElement)
{
    // An instance whose master was lost gets a master of its own while it reads its
    // element; its contents come from that master.
    class TRecoveringMaster : public TVantGroup {
    public:
        using TVantGroup::TVantGroup;
        void XMLToProperty(pugi::xml_node ANode) override
        {
            TVantGroup::XMLToProperty(ANode);
            if (QString::fromUtf8(ANode.attribute("masterID").value()) != "M1")
                ANode.attribute("masterID").set_value("M1");
        }
    };
    Factory.RegisterClass<TRecoveringMaster>("Master");
    TFakeMasters project(Control("MC", "__group__", 0, 0, 0, {}, Control("m1", "Button", 0, 0, 0)));
    SetCurrentProjectModel(&project);
    QString instance = Control("I1", "Master", 10, 10, 0);
    instance.replace("<control ", "<control masterID=\"LOST\" ");
    const QList<TVantComponent*> list = Load(Root, Sheet(instance), zmForceEqual);
    SetCurrentProjectModel(nullptr);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(Captions(qobject_cast<TVantGroup*>(list[0])->Items()), QStringList({"m1"}));
}

TEST_F(GroupXmlTest, PreviewLoadOnlyBuildsAndReads)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {0, 0}));
    g->SetSize({200, 100});
    Worker.Preview = true;
    const QList<TVantComponent*> top = Load(Root, Sheet(Control("a", "Button", 390, 20, 5)), zmAuto, {7, 7});
    const QList<TVantComponent*> inner = Load(g, Sheet(Control("b", "Label", 30, 40, 9)), zmAuto);
    Worker.Preview = false;
    ASSERT_EQ(top.size(), 1);
    ASSERT_EQ(inner.size(), 1);
    // Stored place and z-order as they are: no offset, no valid place, no renumbering.
    EXPECT_EQ(top[0]->Position(), QPointF(390, 20));
    EXPECT_STREQ(top[0]->XmlElement().attribute("zOrder").value(), "5");
    // No layout ratios in a group, and the hit test stays as the component made it.
    EXPECT_FLOAT_EQ(inner[0]->RectRatios().XRatio, TRectRatios().XRatio);
    EXPECT_TRUE(inner[0]->HitTest());

    // Outside preview the same load places, renumbers and records ratios.
    const QList<TVantComponent*> edited = Load(g, Sheet(Control("c", "Label", 30, 40, 9)), zmAuto);
    EXPECT_STREQ(edited[0]->XmlElement().attribute("zOrder").value(), "1");
    EXPECT_FLOAT_EQ(edited[0]->RectRatios().XRatio, 0.15f);
    EXPECT_FALSE(edited[0]->HitTest());
}

TEST_F(GroupXmlTest, GroupShowingAnIncludedPageKeepsNoChildren)
{
    QString xml = Control("G", "__group__", 0, 0, 0, {}, Control("c", "Button", 0, 0, 0));
    xml.replace("<basic/>",
                "<basic/><links><link targetPageID=\"P2\" linkType=\"ltIncludePage\" "
                "isApplyIncludePage=\"True\"/></links>");
    auto* g = qobject_cast<TVantGroup*>(Load(Root, Sheet(xml), zmForceEqual).first());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Items().size(), 1); // what the element holds is shown...
    const pugi::xml_node props = g->GetXmlNode().child("controlProperties");
    EXPECT_TRUE(props.child("links")); // ...but only the group itself is stored
    EXPECT_FALSE(props.child("groupChildrenDescriptors"));
}

// A group kind that shows a linked page: the loader asks it to fit what it shows once its
// own components are made, and only it.
class TIncludingGroup : public TVantGroup, public IIncludePage {
public:
    using TVantGroup::TVantGroup;
    void SetLinktoChildren(TVantLink*) override {}
    void FitIncludedContent() override { FittedWith.append(int(Items().size())); }
    QList<int> FittedWith; // the number of its components at each call
};

TEST_F(GroupXmlTest, ContainersShowingAPageFitWhatTheyShowOnceTheirComponentsAreMade)
{
    // None exists: a load asks nobody.
    EXPECT_FALSE(IIncludePage::AnyLiving());
    Load(Root, Sheet(Control("a", "Button", 0, 0, 0)), zmForceEqual);
    EXPECT_FALSE(IIncludePage::AnyLiving());

    Factory.RegisterClass<TIncludingGroup>("Including");
    const QString inner = Control("b", "Button", 0, 0, 0) + Control("c", "Label", 0, 0, 1);
    const QList<TVantComponent*> list =
        Load(Root,
             Sheet(Control("i", "Including", 0, 0, 0, {}, inner) + Control("d", "Button", 0, 0, 1) +
                   Control("g", "__group__", 0, 0, 2, {},
                           Control("j", "Including", 0, 0, 0, {}, Control("e", "Label", 0, 0, 0)))),
             zmForceEqual);
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(IIncludePage::AnyLiving());
    auto* outer = dynamic_cast<TIncludingGroup*>(list[0]);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->FittedWith, QList<int>({2}));
    auto* nested = dynamic_cast<TIncludingGroup*>(qobject_cast<TVantGroup*>(list[2])->Items().value(0));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->FittedWith, QList<int>({1}));

    delete list[2];
    delete list[0];
    EXPECT_FALSE(IIncludePage::AnyLiving());
}

TEST_F(GroupXmlTest, ImportImage)
{
    Worker.Log.clear();
    TVantComponent* image = Root->ImportImage("/tmp/picture.png", {30, 40}, true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->TypeID(), "Image");
    EXPECT_EQ(image->Position(), QPointF(30, 40));
    EXPECT_EQ(Worker.Log.count("add"), 1);
    Worker.Log.clear();
    Root->ImportImage("/tmp/picture.png", {0, 0}, false);
    EXPECT_EQ(Worker.Log.count("add"), 0);
    // Where creation is refused there is no image.
    Root->SetEditMode(emCreateDeleteChildDeny);
    EXPECT_EQ(Root->ImportImage("/tmp/picture.png", {0, 0}, true), nullptr);
}

TEST_F(GroupXmlTest, LoadedComponentsTakeTheFlagSettingOfTheirLoad)
{
    // A load reads the setting once for all it makes, nested ones included; the next
    // load reads it again, and components made outside a load read it themselves.
    const QString xml = Sheet(Control("A", "Button", 0, 0, 0) +
                              Control("G", "__group__", 100, 100, 1, {}, Control("L", "Label", 100, 100, 0)));
    const auto flags = [](TVantComponent* ACom) {
        return QList<bool>{ACom->LinkFlagVisible(), ACom->InteractiveFlagVisible(), ACom->RemarkFlagVisible()};
    };
    for (const bool shown : {false, true, false}) {
        GetAppOption().Write("comLinkFlagVisible", shown, "app");
        const QList<TVantComponent*> list = Load(Root, xml, zmReference);
        ASSERT_EQ(list.size(), 2);
        auto* group = qobject_cast<TVantGroup*>(list[1]);
        ASSERT_TRUE(group);
        ASSERT_EQ(group->Items().size(), 1);
        for (TVantComponent* com : {list[0], list[1], group->Items().first()})
            EXPECT_EQ(flags(com), QList<bool>(3, shown)) << com->Caption().toStdString() << " " << shown;
        GetAppOption().Write("comLinkFlagVisible", !shown, "app");
        EXPECT_EQ(flags(Make(Root, "Label")), QList<bool>(3, !shown)) << shown;
    }
    GetAppOption().Write("comLinkFlagVisible", true, "app");
}

TEST_F(GroupXmlTest, LoadedElementsHoldTheirPageElementsOnceThePageIsGone)
{
    // Each component loaded from a page holds its own element: the page's, with the ids
    // and z-order the load gave it, and for a group without the children's elements
    // (each child holds its own), also once the page's tree is gone.
    auto page = std::make_unique<pugi::xml_document>();
    ASSERT_TRUE(page->load_file(FixturePath("components/groups/page.vbx").toUtf8().constData()));
    pugi::xml_node controls = page->child("vantup").child("controls");
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    ASSERT_EQ(list.size(), 3);

    QHash<QString, std::string> expected;
    int groups = 0;
    for (const pugi::xpath_node& found : controls.select_nodes(".//control")) {
        pugi::xml_document alone;
        pugi::xml_node element = alone.append_copy(found.node());
        pugi::xml_node props = element.child("controlProperties");
        if (props.remove_child("groupChildrenDescriptors"))
            ++groups;
        expected.insert(QString::fromUtf8(element.attribute("controlID").value()), ElementText(element));
    }
    ASSERT_EQ(expected.size(), 6);
    ASSERT_EQ(groups, 2);

    // The page's tree goes, and its memory is taken by another tree.
    page.reset();
    pugi::xml_document other;
    ASSERT_TRUE(other.load_file(FixturePath("components/groups/page.vbx").toUtf8().constData()));
    for (const pugi::xpath_node& found : other.select_nodes("//control"))
        found.node().set_name("overwritten");

    QList<TVantComponent*> all;
    Root->GetAllChildComs(all);
    ASSERT_EQ(all.size(), 6);
    for (TVantComponent* com : all) {
        SCOPED_TRACE(com->ID().toStdString());
        ASSERT_TRUE(expected.contains(com->ID()));
        EXPECT_EQ(ElementText(com->XmlElement()), expected.value(com->ID()));
        EXPECT_FALSE(com->XmlElement().child("controlProperties").child("groupChildrenDescriptors"));
    }
    // The groups still write their children's elements inside their own.
    auto* outer = qobject_cast<TVantGroup*>(list[1]);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->GetXmlNode().select_nodes(".//control").size(), 3u);
}

TEST_F(GroupXmlTest, ElementsReadASecondTimeIntoTheStoreAreTakenWhole)
{
    // The page's text read a second time into the root group's element store: each
    // component takes its element from there, moved, with the z-order the load wrote where
    // the element had none; the page's own tree stays whole. The store starts anew only
    // once no other component holds an element in it.
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/groups/page.vbx").toUtf8().constData()));
    pugi::xml_node controls = page.child("vantup").child("controls");
    pugi::xml_node inner = controls.select_node(".//control[@controlTypeID='Label']").node();
    ASSERT_TRUE(inner.remove_attribute("zOrder"));
    std::ostringstream text;
    page.save(text, "", pugi::format_raw, pugi::encoding_utf8);

    const std::string rootElement = ElementText(Root->XmlElement());
    pugi::xml_node place = Root->RenewElementStoreForLoad();
    ASSERT_TRUE(place);
    EXPECT_EQ(ElementText(Root->XmlElement()), rootElement);
    EXPECT_EQ(place.root(), Root->XmlElement().root());
    const std::string bytes = text.str();
    ASSERT_TRUE(place.append_buffer(bytes.data(), bytes.size()));
    const pugi::xml_node twin = place.child("vantup").child("controls");
    ASSERT_EQ(twin.select_nodes(".//control").size(), 6u);

    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false, false, false, twin);
    ASSERT_EQ(list.size(), 3);
    // Every element moved out; what is left is the page's other content.
    EXPECT_EQ(twin.select_nodes(".//control").size(), 0u);
    EXPECT_EQ(std::distance(place.begin(), place.end()), 1);
    EXPECT_STREQ(inner.attribute("zOrder").value(), "0");

    QList<TVantComponent*> all;
    Root->GetAllChildComs(all);
    ASSERT_EQ(all.size(), 6);
    ASSERT_EQ(controls.select_nodes(".//control").size(), 6u);
    for (const pugi::xpath_node& found : controls.select_nodes(".//control")) {
        pugi::xml_document alone;
        pugi::xml_node element = alone.append_copy(found.node());
        element.child("controlProperties").remove_child("groupChildrenDescriptors");
        const QString id = QString::fromUtf8(element.attribute("controlID").value());
        SCOPED_TRACE(id.toStdString());
        const auto com = std::find_if(all.begin(), all.end(), [&](TVantComponent* c) { return c->ID() == id; });
        ASSERT_NE(com, all.end());
        EXPECT_EQ(ElementText((*com)->XmlElement()), ElementText(element));
        EXPECT_EQ((*com)->XmlElement().parent(), place.root());
    }

    // While components hold elements in it, the store stays.
    EXPECT_FALSE(Root->RenewElementStoreForLoad());
    while (!Root->Items().isEmpty())
        delete Root->Items().first();
    EXPECT_EQ(std::distance(place.root().begin(), place.root().end()), 2);
    const pugi::xml_node again = Root->RenewElementStoreForLoad();
    ASSERT_TRUE(again);
    EXPECT_EQ(ElementText(Root->XmlElement()), rootElement);
    EXPECT_EQ(std::distance(again.root().begin(), again.root().end()), 2);
}

TEST_F(GroupXmlTest, ComponentsMadeToReadAnElementHoldThatElementAlone)
{
    // A component made to read an element holds it once read, moved from the element store
    // or copied in, and leaves nothing else in the store; asked for its element before
    // reading, it has an empty "control" element meanwhile, which reading then fills.
    const struct {
        bool FromStore;
        bool AskedBefore;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    const std::string xml = "<control controlID=\"B1\" controlTypeID=\"Button\" x=\"1\" y=\"2\" w=\"30\" "
                            "h=\"20\" zOrder=\"0\"><controlProperties><basic/></controlProperties></control>";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.FromStore ? "from the store" : "copied") + (c.AskedBefore ? ", asked before" : ""));
        const pugi::xml_node place = Root->RenewElementStoreForLoad();
        ASSERT_TRUE(place);
        pugi::xml_document other;
        pugi::xml_node parent = c.FromStore ? place : pugi::xml_node(other);
        ASSERT_TRUE(parent.append_buffer(xml.data(), xml.size()));
        const pugi::xml_node element = parent.first_child();
        const std::string expected = ElementText(element);
        TVantComponent* com = nullptr;
        const QString id = QStringLiteral("B1");
        {
            const TVantComponent::TElementFollows follows(element, true, id);
            com = Factory.CreateComponent(QStringLiteral("Button"), Root, -1);
        }
        ASSERT_TRUE(com);
        if (c.AskedBefore) {
            const pugi::xml_node before = com->XmlElement();
            EXPECT_STREQ(before.name(), "control");
            EXPECT_FALSE(before.first_attribute());
            EXPECT_EQ(before.root(), place.root());
        }
        if (c.FromStore)
            com->TakeXmlNode(element, place);
        else
            com->SetXmlNode(element);
        EXPECT_EQ(ElementText(com->XmlElement()), expected);
        if (c.FromStore) {
            EXPECT_EQ(com->XmlElement(), element);
        }
        // The store: the root group's element, the place and the component's element.
        EXPECT_EQ(std::distance(place.root().begin(), place.root().end()), 3);
        delete com;
        EXPECT_EQ(std::distance(place.root().begin(), place.root().end()), 2);
    }
}

TEST_F(GroupXmlTest, LoadedElementsHoldTheIdsTheirComponentsTook)
{
    // Whatever bytes the page held for an id, the element holds the component's id as
    // UTF-8 after the load: kept ids as read, new ids as made.
    const struct {
        const char* StoredID;
        TCreateComFromXMLZOrderMode Mode;
    } cases[] = {{"B1000000-0000-4000-8000-000000000009", zmForceEqual},
                 {"\xe6\x8c\x89\xe9\x92\xae-1", zmForceEqual},
                 {"bad\xff", zmForceEqual},
                 {"B1000000-0000-4000-8000-000000000009", zmAuto}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.StoredID);
        const std::string xml = "<controls><control controlID=\"" + std::string(c.StoredID) +
            "\" controlTypeID=\"Button\" x=\"1\" y=\"2\" w=\"30\" h=\"20\" zOrder=\"0\"><controlProperties><basic/>"
            "</controlProperties></control></controls>";
        pugi::xml_document page;
        ASSERT_TRUE(page.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
        QList<TVantComponent*> list;
        Root->CreateComItemsByXMLNode(page.first_child(), &list, {0, 0}, c.Mode, false);
        ASSERT_EQ(list.size(), 1);
        TVantComponent* com = list.first();
        if (c.Mode == zmForceEqual)
            EXPECT_EQ(com->ID(), QString::fromUtf8(c.StoredID));
        else
            EXPECT_NE(com->ID(), QString::fromUtf8(c.StoredID));
        EXPECT_EQ(QByteArray(com->XmlElement().attribute("controlID").value()), com->ID().toUtf8());
        EXPECT_STREQ(com->XmlElement().attribute("controlTypeID").value(), "Button");
        delete com;
    }
}
