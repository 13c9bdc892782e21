// Links and interactions read from a component's element and written back.

#include <gtest/gtest.h>

#include <QLocale>

#include "XmlTestSupport.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

using namespace interactions_test;

namespace {

// Reads the links and interactions of one control element into memory, writes them out again and
// checks both directions. TControlData holds both lists and the control's ID, since the entries
// need that ID for reading as well as writing. The tests load a fixture or build a small element,
// go through Read and Write or call the lists directly, and then compare node text or single
// fields. Read has to come before Write, because Write passes on the ID that Read stored. Further
// tests cover damaged values, a locale with a decimal comma, and elements that are absent.
struct TControlData {
    TVantLinks Links;
    TInteractiveEntries Entries;
    QString ID;

    void Read(const pugi::xml_node& AControl)
    {
        // Taken first, because the entries are read with this ID further down.
        ID = QString::fromUtf8(AControl.attribute("controlID").value());
        const pugi::xml_node props = AControl.child("controlProperties");
        // ASSERT_TRUE returns from Read only, not from the calling test. If the links fail, the
        // entries are not read and the test goes on with what is there.
        ASSERT_TRUE(Links.ReadFromXml(props));
        ASSERT_TRUE(Entries.ReadFromXml(props, ID));
    }
    void Write(pugi::xml_node AControlProperties) const
    {
        // The order matters: in an empty controlProperties the links element has to end up first
        // and interactiveData last, which the first test checks.
        Links.WriteToXml(AControlProperties);
        Entries.WriteToXml(AControlProperties, ID);
    }
};

} // namespace

TEST(ControlElementRoundTrip, LinksAndTwoInteractionsWriteBackIdentical)
{
    pugi::xml_document source;
    LoadFixture(source, "control_links_interactions.xml");
    TControlData data;
    data.Read(source.child("control"));
    // The counts are checked before writing, so a list that was read short shows up here and not
    // as a long text difference below.
    ASSERT_EQ(data.Links.Items().Count(), 2);
    ASSERT_EQ(data.Entries.Items.Count(), 2);

    pugi::xml_document target;
    // The target starts with an empty controlProperties, so the writers have to create both child
    // elements themselves. Replacing existing ones is covered by the next test.
    pugi::xml_node props = target.append_child("control").append_child("controlProperties");
    data.Write(props);

    const pugi::xml_node expected = source.child("control").child("controlProperties");
    EXPECT_EQ(NodeText(props.child("links")), NodeText(expected.child("links")));
    EXPECT_EQ(NodeText(props.child("interactiveData")), NodeText(expected.child("interactiveData")));
    // Links come first, interactions after them.
    EXPECT_STREQ(props.first_child().name(), "links");
    EXPECT_STREQ(props.last_child().name(), "interactiveData");
}

TEST(ControlElementRoundTrip, WritingIntoTheSameElementReplacesItsContent)
{
    pugi::xml_document doc;
    LoadFixture(doc, "control_links_interactions.xml");
    pugi::xml_node props = doc.child("control").child("controlProperties");
    // Kept as text, because props is a handle into doc and its content changes with the write
    // below.
    const std::string before = NodeText(props);
    TControlData data;
    data.Read(doc.child("control"));

    data.Write(props);
    EXPECT_EQ(NodeText(props), before);

    // Emptied lists still replace the old content, in place.
    data.Links.Clear();
    data.Entries.Clear();
    data.Write(props);
    // Clear also resets the values on the links element itself: this fixture gives AtDoubleClick,
    // AmSlideLeft, 150 and 500. The duration is written as 0, which is not the 300 that reading
    // assumes when the attribute is unreadable.
    EXPECT_EQ(NodeText(props.child("links")),
              R"X(<links eventType="AtClick" animate="AmNone" animateAutoDelay="0" animateDuration="0"/>)X");
    EXPECT_EQ(NodeText(props.child("interactiveData")), "<interactiveData/>");
    // child() finds only the first element of a name, so the count is needed to show that no
    // second links or interactiveData was appended.
    EXPECT_EQ(std::distance(props.children().begin(), props.children().end()), 2);
}

TEST(ControlElementRoundTrip, ReadsTheValuesOfTheFixture)
{
    pugi::xml_document doc;
    LoadFixture(doc, "control_links_interactions.xml");
    TControlData data;
    data.Read(doc.child("control"));

    const TVantLinks& links = data.Links;
    // These four values differ from the ones reading falls back on (AtClick, AmNone, 300 and 0),
    // so an attribute that was passed over cannot go unnoticed.
    EXPECT_EQ(links.EventType(), AtDoubleClick);
    EXPECT_EQ(links.Animate(), AmSlideLeft);
    EXPECT_EQ(links.AnimateDuration(), 500);
    EXPECT_EQ(links.AnimateAutoDelay(), 150);
    const TVantLink* first = links.Items()[0];
    EXPECT_EQ(first->Title, QStringLiteral("链接"));
    // QRectF takes x, y, width and height. With the origin at 0,0 these equal the right and bottom
    // edges, 120 and 40.
    EXPECT_EQ(first->Area.Coords, QRectF(0, 0, 120, 40));
    // Only event type and auto delay are copied into the links on reading.
    EXPECT_EQ(first->EventType, AtDoubleClick);
    EXPECT_EQ(first->AnimateAutoDelay, 150);
    // The links element holds AmSlideLeft and 500, so AmNone and 400 are the values a link is made
    // with.
    EXPECT_EQ(first->Animate, AmNone);
    EXPECT_EQ(first->AnimateDuration, 400);
    const TVantLink* second = links.Items()[1];
    EXPECT_EQ(second->Title, QStringLiteral("首页 A"));
    EXPECT_EQ(second->LinkType, ltIncludePage);
    EXPECT_TRUE(second->IsApplyIncludePage);
    EXPECT_EQ(second->Area.Shape, StPath);
    EXPECT_EQ(second->Area.Alt, QStringLiteral("back & forth"));
    // Compared as float with a small tolerance, because 0.1 has no exact binary form and top()
    // returns a qreal.
    EXPECT_FLOAT_EQ(second->Area.Coords.top(), 0.1f);

    const TInteractiveEntry* entry = data.Entries.Items[0];
    EXPECT_EQ(entry->Data.Title, QStringLiteral("Events of item 1"));
    // Has to stop the test on failure, since the next line indexes the second event.
    ASSERT_EQ(entry->Data.EventItems.Count(), 2);
    EXPECT_EQ(entry->Data.EventItems[1]->BehaviourItems.Count(), 0); // no children, no behaviour
    const TInteractiveTarget* self = entry->FindTarget(QStringLiteral("atClick"), QStringLiteral("C1"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->Master, nullptr);
    const TInteractiveCommand* move = self->CommandItems.FindByName(QStringLiteral("Move"));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Descrition, QStringLiteral("slide in"));
    // The type is checked by itself because QVariant equality converts between numeric types: an
    // int and a double of the same value would compare equal.
    EXPECT_EQ(move->GetValue(QStringLiteral("AniDuration")).typeId(), QMetaType::Int);
    EXPECT_EQ(move->GetValue(QStringLiteral("AniAutoReverse")).typeId(), QMetaType::Bool);
    EXPECT_EQ(move->GetValue(QStringLiteral("ToScaleX")), QVariant(1.2));
    // This is 2^53 + 1, which a double cannot hold. Read by way of a double it would come back as
    // 9007199254740992.
    EXPECT_EQ(move->GetValue(QStringLiteral("Stamp")), QVariant(qlonglong(9007199254740993LL)));
    EXPECT_EQ(move->Params.Find(QStringLiteral("ToScaleX"))->Description, QStringLiteral("scale <x>"));
    // An empty value still gives a text variant. A param that was dropped would give a variant
    // without a type, which does not equal this one.
    EXPECT_EQ(move->GetValue(QStringLiteral("Empty")), QVariant(QString()));
    const TInteractiveTarget* other = entry->FindTarget(QStringLiteral("atClick"), QStringLiteral("C2"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ExecMode, emParallel);
    EXPECT_TRUE(other->IsWait);
    EXPECT_EQ(data.Entries.Items[1]->Title, QStringLiteral("项目 2"));
}

TEST(ControlElementRoundTrip, UnreadableValuesDropOnlyThemselves)
{
    pugi::xml_document doc;
    LoadFixture(doc, "control_unreadable_values.xml");
    TControlData data;
    // Read asserts that both lists report success, so damaged values inside an element do not
    // count as a failed read.
    data.Read(doc.child("control"));

    // Links: every unreadable attribute takes its default.
    const TVantLinks& links = data.Links;
    EXPECT_EQ(links.EventType(), AtClick);
    EXPECT_EQ(links.Animate(), AmFade); // names are matched without regard to case
    EXPECT_EQ(links.AnimateDuration(), 300);
    EXPECT_EQ(links.AnimateAutoDelay(), 0);
    ASSERT_EQ(links.Items().Count(), 2);
    const TVantLink* first = links.Items()[0];
    EXPECT_EQ(first->Title, QStringLiteral("一"));
    EXPECT_TRUE(first->Area.IsEmptyCoords()); // coords without "(" lose their first number
    EXPECT_TRUE(first->Area.ID().isEmpty());
    // An invalid link stays in the list all the same. The count of 2 above includes it.
    EXPECT_FALSE(first->IsValidLink());
    const TVantLink* second = links.Items()[1]; // read although the element is not "link"
    EXPECT_EQ(second->TargetPageID(), QStringLiteral("P2"));
    EXPECT_EQ(second->LinkType, ltPageLink);
    EXPECT_FALSE(second->IsApplyIncludePage);
    // "%zz" is no percent escape, so decoding leaves the text as it stands.
    EXPECT_EQ(second->Title, QStringLiteral("%zz"));
    EXPECT_EQ(second->Area.Shape, StRectangle);
    EXPECT_TRUE(second->IsValidLink());

    // Entries: both stay, so entry i still belongs to link i.
    ASSERT_EQ(data.Entries.Items.Count(), 2);
    const TInteractiveEntry* entry = data.Entries.Items[0];
    EXPECT_EQ(entry->Title, QStringLiteral("first"));
    const TInteractiveEvent* event = entry->Data.EventItems[0];
    EXPECT_EQ(event->EventType, QStringLiteral("atClick"));
    EXPECT_TRUE(event->IsChecked);
    EXPECT_EQ(event->FirstBehaviour()->ExecMode, emSequence);
    const TInteractiveCommand* move = event->FirstBehaviour()->TargetItems[0]->CommandItems[0];
    EXPECT_TRUE(move->IsChecked);
    // Params that cannot be read are left out, and the indexes run over those that remain: ToX is
    // 0, ByX is 1 and the text param is 2. ToY is not among them, so looking it up gives a null
    // variant.
    ASSERT_EQ(move->Params.Count(), 3);
    EXPECT_EQ(move->Params[0]->ParamName, QStringLiteral("ToX"));
    EXPECT_EQ(move->Params[0]->Value, QVariant(12.5)); // "," read as decimal separator
    EXPECT_EQ(move->Params[1]->ParamName, QStringLiteral("ByX"));
    EXPECT_EQ(move->Params[1]->Value, QVariant(7));
    EXPECT_EQ(move->Params[2]->Value, QVariant(QStringLiteral("x"))); // no varType: text
    EXPECT_TRUE(move->GetValue(QStringLiteral("ToY")).isNull());

    const TInteractiveEntry* second2 = data.Entries.Items[1];
    EXPECT_TRUE(second2->IsValidEntry());
    const TInteractiveEvent* event2 = second2->Data.EventItems[0];
    EXPECT_EQ(event2->EventType, QStringLiteral("atClick"));
    EXPECT_FALSE(event2->IsChecked);
    EXPECT_EQ(event2->FirstBehaviour()->ExecMode, emSequence);
    const TInteractiveTarget* target2 = event2->FirstBehaviour()->TargetItems[0];
    EXPECT_EQ(target2->ExecMode, emParallel);
    EXPECT_EQ(target2->CommandItems[0]->CmdName, QStringLiteral("Rotate"));
    EXPECT_EQ(target2->CommandItems[0]->Params.Count(), 0);

    // Written back, the comma-read float carries ".".
    pugi::xml_document out;
    pugi::xml_node props = out.append_child("controlProperties");
    data.Write(props);
    // child() on a null node gives another null node. If a level is missing, the chain ends in an
    // empty attribute text and the checks fail without a crash.
    const pugi::xml_node toX = props.child("interactiveData")
                                   .child("entry")
                                   .child("events")
                                   .child("event")
                                   .child("behaviour")
                                   .child("target")
                                   .child("command")
                                   .child("param");
    EXPECT_STREQ(toX.attribute("value").value(), "12.5");
    // The type code has to be written along with the number, because a param without varType is
    // read back as text.
    EXPECT_STREQ(toX.attribute("varType").value(), "4");
}

TEST(ControlElementRoundTrip, FloatsAreWrittenWithFullStopWhateverTheLocale)
{
    // A default-constructed QLocale copies the current default. The default is shared by the whole
    // process, so it has to be put back for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TInteractiveEntries entries;
    auto* entry = entries.Items.Add(new TInteractiveEntry);
    // Mixes fractions with whole numbers: 0.5 and 100.25 need the full stop, while 0 and 30 are
    // written without decimals. A decimal comma would also be mistaken for the comma between
    // coordinates.
    entry->Area.SetCoords(0.5, 0, 100.25, 30);
    const TInteractiveRecord rec = entry->CreateNewTarget(QStringLiteral("atClick"), QStringLiteral("T"), true);
    rec.Target->AssignParam(QStringLiteral("Scale"), QStringLiteral("ToScaleX"), 1.5);
    pugi::xml_document doc;
    pugi::xml_node props = doc.append_child("controlProperties");
    entries.WriteToXml(props, QStringLiteral("C"));
    // Restored before the checks. No ASSERT stands between the change and this line, so a failed
    // check cannot leave the German default behind.
    QLocale::setDefault(saved);

    const pugi::xml_node entryNode = props.child("interactiveData").child("entry");
    EXPECT_STREQ(entryNode.child("area").attribute("coords").value(), "(0.5,0,100.25,30)");
    // An XPath beginning with // searches from the document root, not from entryNode, and
    // select_node gives the first match.
    EXPECT_STREQ(entryNode.select_node("//param").node().attribute("value").value(), "1.5");
}

TEST(ControlElementRoundTrip, MissingElementsLeaveTheListsAlone)
{
    pugi::xml_document doc;
    pugi::xml_node props = doc.append_child("controlProperties");
    TVantLinks links;
    // Each list gets one item beforehand, so a reader that cleared its list before looking for the
    // element would show up as a count of 0.
    links.Items().Add(new TVantLink);
    TInteractiveEntries entries;
    entries.Items.Add(new TInteractiveEntry);
    // props exists but has no children. Both readers have to report false here, which tells an
    // absent element from one that is present but empty.
    EXPECT_FALSE(links.ReadFromXml(props));
    EXPECT_FALSE(entries.ReadFromXml(props, QString()));
    EXPECT_EQ(links.Items().Count(), 1);
    EXPECT_EQ(entries.Items.Count(), 1);
    links.ImportFromXML(pugi::xml_node()); // a null node does nothing
    EXPECT_EQ(links.Items().Count(), 1);
}
