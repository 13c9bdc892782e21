// Links and interaction entries read from odd elements (attributes repeated, missing, out of
// order or unknown; children repeated, missing or of other node types; non-ASCII and empty
// texts) come out as the plain by-name reading of every attribute and child gives them.

#include <gtest/gtest.h>

#include <QStringList>

#include "XmlTestSupport.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "interactions/ElementAttributes.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

using namespace interactions_test;

namespace {

// ---- the plain reading: every attribute and child looked up by its name -----------------

void ReadAreaByName(TVantLinkArea& AArea, const pugi::xml_node& ANode)
{
    // Any number other than StPath ends as StRectangle, so Shape never takes a value outside these
    // two.
    AArea.Shape = XmlAttrInt(ANode.attribute("shape"), 0) == StPath ? StPath : StRectangle;
    AArea.Alt = XmlAttrText(ANode.attribute("alt"));
    // Set even when the attribute is missing. An area element without an ID therefore ends with an
    // empty ID and does not keep the fresh one the area was made with.
    AArea.SetID(XmlAttrText(ANode.attribute("ID")));
    AArea.Coords = CoordsTextToRect(XmlAttrText(ANode.attribute("coords")));
}

// Builds the expected links for a comparison. Each attribute is looked up from the start of the
// element, so the first of a repeated name counts and order or unknown names have no effect. ANode
// is the links element itself, not its parent.
void ReadLinksByName(TVantLinks& ALinks, const pugi::xml_node& ANode)
{
    // Has to come before the setters, because Clear resets the event type and the animation values
    // too.
    ALinks.Clear();
    ALinks.SetEventType(XmlAttrEnum(ANode.attribute("eventType"), AtClick));
    ALinks.SetAnimate(XmlAttrEnum(ANode.attribute("animate"), AmNone));
    ALinks.SetAnimateAutoDelay(XmlAttrInt(ANode.attribute("animateAutoDelay"), 0));
    // A missing or unreadable duration gives 300, not the 0 that Clear leaves behind.
    ALinks.SetAnimateDuration(XmlAttrInt(ANode.attribute("animateDuration"), 300));
    for (pugi::xml_node linkNode : ANode.children()) {
        // Comments, text and processing instructions are passed over, but the element name is not
        // checked: an element called other becomes a link as well.
        if (linkNode.type() != pugi::node_element)
            continue;
        // child() goes by name alone and takes the first match of any node type. A processing
        // instruction called area that stands before the real element is therefore the one found.
        // It carries no attributes, so the area reads as if all of them were missing.
        const pugi::xml_node areaNode = linkNode.child("area");
        auto* link = new TVantLink;
        link->SetTargetPageID(XmlAttrText(linkNode.attribute("targetPageID")));
        link->LinkType = XmlAttrEnum(linkNode.attribute("linkType"), ltPageLink);
        link->IsApplyIncludePage = XmlAttrBool(linkNode.attribute("isApplyIncludePage"), false);
        // The title is stored percent-encoded: "%41" becomes "A". Entry titles, in contrast, are
        // taken as they stand.
        link->Title = UrlDecodeToText(XmlAttrText(linkNode.attribute("title")));
        // Copied from the list, so the values of the links element have to be set before this
        // loop. Animate and AnimateDuration are not copied and stay as the link was made.
        link->EventType = ALinks.EventType();
        link->AnimateAutoDelay = ALinks.AnimateAutoDelay();
        // Without an area node the link keeps the area it was made with, including that area's own
        // ID. LinksText leaves the ID out in that case.
        if (areaNode)
            ReadAreaByName(link->Area, areaNode);
        ALinks.Items().Add(link);
    }
}

// Builds the expected entries by walking down from entry through events, event, behaviour, target
// and command to param. Only area and events are looked up by name. At the other levels each child
// element counts, whatever it is called, and document order is kept.
void ReadEntriesByName(TInteractiveEntries& AEntries, const pugi::xml_node& ANode)
{
    AEntries.Clear();
    for (pugi::xml_node entryNode : ANode.children()) {
        if (entryNode.type() != pugi::node_element)
            continue;
        // Added before anything is read, so an entry without events still takes its place and
        // later entries keep their position.
        auto* entry = AEntries.Items.Add(new TInteractiveEntry);
        entry->Title = XmlAttrText(entryNode.attribute("title"));
        if (const pugi::xml_node areaNode = entryNode.child("area"))
            ReadAreaByName(entry->Area, areaNode);
        // Only the first events node is read. In the case with two of them, the one titled
        // "second" leaves no trace.
        const pugi::xml_node eventsNode = entryNode.child("events");
        if (!eventsNode)
            continue;
        entry->Data.Title = XmlAttrText(eventsNode.attribute("title"));
        for (pugi::xml_node eventNode : eventsNode.children()) {
            if (eventNode.type() != pugi::node_element)
                continue;
            auto* event = entry->Data.EventItems.Add(new TInteractiveEvent(TToBeRead()));
            event->EventType = XmlAttrText(eventNode.attribute("eventType"));
            // Covers a missing eventType as well as an empty one, since both arrive as empty text.
            if (event->EventType.isEmpty())
                event->EventType = QStringLiteral("atClick");
            event->IsChecked = XmlAttrBool(eventNode.attribute("isChecked"), false);
            for (pugi::xml_node b : eventNode.children()) {
                if (b.type() != pugi::node_element)
                    continue;
                auto* behaviour = event->BehaviourItems.Add(new TInteractiveBehaviour);
                behaviour->Title = XmlAttrText(b.attribute("title"));
                behaviour->IsChecked = XmlAttrBool(b.attribute("isChecked"), false);
                behaviour->IsWait = XmlAttrBool(b.attribute("isWait"), false);
                // Names are matched without regard to case, so "EMPARALLEL" gives emParallel. A
                // missing or unknown name falls back to emSequence.
                behaviour->ExecMode = XmlAttrEnum(b.attribute("execMode"), emSequence);
                for (pugi::xml_node t : b.children()) {
                    if (t.type() != pugi::node_element)
                        continue;
                    auto* target = behaviour->TargetItems.Add(new TInteractiveTarget);
                    target->TargetID = XmlAttrText(t.attribute("targetID"));
                    target->IsChecked = XmlAttrBool(t.attribute("isChecked"), false);
                    target->IsWait = XmlAttrBool(t.attribute("isWait"), false);
                    target->ExecMode = XmlAttrEnum(t.attribute("execMode"), emSequence);
                    for (pugi::xml_node c : t.children()) {
                        if (c.type() != pugi::node_element)
                            continue;
                        auto* command = target->CommandItems.Add(new TInteractiveCommand);
                        command->CmdName = XmlAttrText(c.attribute("name"));
                        command->IsWait = XmlAttrBool(c.attribute("isWait"), false);
                        command->IsChecked = XmlAttrBool(c.attribute("isChecked"), false);
                        command->Descrition = XmlAttrText(c.attribute("descrition"));
                        for (pugi::xml_node p : c.children()) {
                            if (p.type() != pugi::node_element)
                                continue;
                            QVariant value;
                            // The value is converted before the param is made, so one that does
                            // not fit its varType leaves no half-filled param in the list. The
                            // command and its other params are kept. A missing varType is passed
                            // on as VarTypeNone.
                            if (!TryXmlTextToVariant(XmlAttrText(p.attribute("value")),
                                                     XmlAttrInt(p.attribute("varType"), VarTypeNone), value))
                                continue;
                            auto* param = command->Params.Add(new TInteractiveCommandParam);
                            param->ParamName = XmlAttrText(p.attribute("name"));
                            param->Description = XmlAttrText(p.attribute("description"));
                            param->Value = value;
                        }
                    }
                }
            }
        }
    }
}

// ---- every field read, as text ------------------------------------------------------------

QString AreaText(const TVantLinkArea& AArea, bool AWithID)
{
    // An area made new (no area element) has a fresh ID of its own on either side.
    return QStringList{QString::number(AArea.Shape),
                       AArea.Alt,
                       AWithID ? AArea.ID() : QString(),
                       QString::number(AArea.Coords.left(), 'g', 17),
                       QString::number(AArea.Coords.top(), 'g', 17),
                       QString::number(AArea.Coords.right(), 'g', 17),
                       QString::number(AArea.Coords.bottom(), 'g', 17)}
        .join(u'|');
}

// Turns the fields of all links into one text, so a single comparison covers them and a failure
// shows which field differs. ANode is needed only to tell which links had an area in the source.
QString LinksText(const TVantLinks& ALinks, const pugi::xml_node& ANode)
{
    QStringList out{QString::number(ALinks.EventType()), QString::number(ALinks.Animate()),
                    QString::number(ALinks.AnimateAutoDelay()), QString::number(ALinks.AnimateDuration())};
    int i = 0;
    // Collects element nodes by the same rule the reading uses, so link i belongs to element i.
    QList<pugi::xml_node> linkNodes;
    for (pugi::xml_node n : ANode.children())
        if (n.type() == pugi::node_element)
            linkNodes.append(n);
    for (const TVantLink* link : ALinks.Items()) {
        // value() gives a null node past the end of the list. If a reader made too many links, the
        // text simply comes out longer and differs, with no index out of range.
        const bool withID = bool(linkNodes.value(i++).child("area"));
        // Whether the title is null is written separately, because a null and an empty string look
        // the same once joined.
        out << QStringList{link->TargetPageID(),
                           QString::number(link->LinkType),
                           QString::number(link->IsApplyIncludePage),
                           link->Title,
                           QString::number(link->Title.isNull()),
                           QString::number(link->EventType),
                           QString::number(link->Animate),
                           QString::number(link->AnimateDuration),
                           QString::number(link->AnimateAutoDelay),
                           QString::number(link->Enabled),
                           AreaText(link->Area, withID)}
                   .join(u';');
    }
    return out.join(u'\n');
}

// Works like LinksText for the whole tree of entries, with one line for each field. Entry i is
// paired with element node i to decide whether its area ID can be compared.
QString EntriesText(const TInteractiveEntries& AEntries, const pugi::xml_node& ANode)
{
    QStringList out;
    QList<pugi::xml_node> entryNodes;
    for (pugi::xml_node n : ANode.children())
        if (n.type() == pugi::node_element)
            entryNodes.append(n);
    int i = 0;
    for (const TInteractiveEntry* entry : AEntries.Items) {
        const bool withID = bool(entryNodes.value(i++).child("area"));
        out << entry->Title << QString::number(entry->Title.isNull()) << AreaText(entry->Area, withID)
            << entry->Data.Title;
        for (const TInteractiveEvent* event : entry->Data.EventItems) {
            out << event->EventType << QString::number(event->IsChecked);
            for (const TInteractiveBehaviour* b : event->BehaviourItems) {
                out << b->Title << QString::number(b->IsChecked) << QString::number(b->IsWait)
                    << QString::number(b->ExecMode);
                for (const TInteractiveTarget* t : b->TargetItems) {
                    out << t->TargetID << QString::number(t->IsChecked) << QString::number(t->IsWait)
                        << QString::number(t->ExecMode);
                    for (const TInteractiveCommand* c : t->CommandItems) {
                        out << c->CmdName << QString::number(c->IsChecked) << QString::number(c->IsWait)
                            << c->Descrition;
                        // The type goes in next to the text of the value. Otherwise the number 12
                        // and the text "12" would look alike.
                        for (const TInteractiveCommandParam* p : c->Params)
                            out << p->ParamName << p->Description << QString::number(p->Value.typeId())
                                << p->Value.toString();
                    }
                }
            }
        }
        // Marks the end of each entry, so a child that ended up under the neighbouring entry
        // changes the text.
        out << QStringLiteral("--");
    }
    return out.join(u'\n');
}

} // namespace

// Runs each element through ImportFromXML and through the by-name reading and expects the same
// result. The cases mix attribute order, repeats, wrong letter case, unreadable numbers and stray
// nodes. A new odd form needs only another string here, as the expected side is worked out from
// the same element.
TEST(ElementReading, LinksReadAsByName)
{
    const char* const cases[] = {
        R"X(<links eventType="AtClick" animate="AmNone" animateAutoDelay="0" animateDuration="300"><link targetPageID="" linkType="ltPageLink" isApplyIncludePage="False" title="%E9%93%BE%E6%8E%A5"><area shape="0" alt="" ID="{00000003-0002-4000-8000-000000000000}" coords="(0,0,60,60)"/></link></links>)X",
        R"X(<links/>)X",
        R"X(<links animateDuration="12" animateAutoDelay="7" animate="AmFade" eventType="atdoubleclick"><link title="a+b%41" isApplyIncludePage="1" linkType="ltIncludePage" targetPageID="P1"><area coords="(1.5,2,3,4)" ID="{I}" alt="x" shape="1"/></link></links>)X",
        R"X(<links eventType="AtRightClick" eventType="AtClick" animateDuration="x" animateDuration="9"><link targetPageID="A" targetPageID="B" title="" title="t2"><area shape="1" shape="0" ID="{1}" ID="{2}" coords="(0,0,1,1)" coords="(5,5,6,6)"/><area ID="{3}"/></link></links>)X",
        R"X(<links><link/><link title="%E9%93%BE%E6%8E%A5"/><link title="%e9%93%be%e6%8e%a5"><area/></link></links>)X",
        R"X(<links><!-- c --><link title="中文 é"><x/><area alt="替代" coords="（1,2,3,4）" ID="{é}"/></link>text<other title="o"><area coords="(,1,2,3)"/></other></links>)X",
        R"X(<links eventType="Nope" animate="" animateAutoDelay="-3" animateDuration=" 5 " unknown="u"><link title="%zz" linkType="LTPAGELINK" isApplyIncludePage="yes" extra="1"><area shape="2" coords="(1,2,3)" extra="e"/></link></links>)X",
        R"X(<links><link title="100%"><?area shape="1"?><area shape="1" coords="(0,0,2,2)"/></link></links>)X",
        R"X(<links><link><area shape="01"/></link><link><area shape=" 1"/></link><link><area shape="1 "/></link><link><area shape="10"/></link><link><area shape="+1"/></link><link><area shape="-0" alt="a" shape="0"/></link><link><area shape=""/></link></links>)X",
        R"X(<links animate="AmFade" eventType="AtRightClick" animate="AmNone"><link title="t1" targetPageID="A" title="t2" targetPageID="B"><area coords="(1,1,2,2)" shape="1" coords="(3,3,4,4)" ID="{a}" alt="x" ID="{b}"/></link><link linkType="ltIncludePage" title="%41" linkType="ltPageLink" isApplyIncludePage="True"/></links>)X",
    };
    for (const char* text : cases) {
        // The nodes are handles into this document, so it has to live until the comparison of its
        // case is done.
        pugi::xml_document doc;
        // pugixml drops comments and processing instructions by default. The two extra flags keep
        // them in the tree, so the readers really meet them. Repeated attributes are kept in any
        // case, since pugixml does not reject them.
        ASSERT_TRUE(doc.load_string(text, pugi::parse_default | pugi::parse_pi | pugi::parse_comments)) << text;
        const pugi::xml_node node = doc.document_element();
        // Both lists are made anew for each case, so nothing left from the case before can hide a
        // missed attribute.
        TVantLinks read;
        read.ImportFromXML(node);
        TVantLinks expected;
        ReadLinksByName(expected, node);
        EXPECT_EQ(LinksText(read, node), LinksText(expected, node)) << text;
    }
    // The title a link is made with and the text a file holds for it.
    EXPECT_EQ(UrlDecodeToText(QString::fromLatin1(LinkDefaultTitleEncoded)), TVantLink(TToBeRead()).Title);
}

// Does the same for whole entries. Besides odd attributes, the cases put area after events, repeat
// both, and place processing instructions of those names before the real elements, where the
// lookup by name finds them first.
TEST(ElementReading, EntriesReadAsByName)
{
    const char* const cases[] = {
        R"X(<interactiveData><entry title=""><area shape="0" alt="" ID="{00000003-0003-4000-8000-000000000000}" coords="(0,0,60,60)"/><events title=""/></entry></interactiveData>)X",
        R"X(<interactiveData/>)X",
        R"X(<interactiveData><entry title="e1" title="e2"><events title="E"><event eventType="atLoad" isChecked="True" eventType="x"><behaviour title="b" isChecked="1" isWait="True" execMode="emParallel" execMode="emSequence"><target targetID="T" isChecked="True" isWait="false" execMode="EMPARALLEL"><command name="Move" isWait="True" isChecked="True" descrition="d" name="Other"><param name="X" value="12" varType="3" description="x"/><param name="Y" value="1.5" varType="4"/><param name="B" value="nope" varType="11"/><param name="S" value="中" varType="256" value="v2"/><param value="7"/></command></target></behaviour></event></events><area ID="{late}" coords="(1,1,2,2)"/><area ID="{later}"/><events title="second"/></entry></interactiveData>)X",
        R"X(<interactiveData><entry><?events title="pi"?><?area ID="{pi}"?><events/><area/></entry><entry/><!-- c -->t<entry title="中文"><event/></entry></interactiveData>)X",
        R"X(<interactiveData><entry><events><event isChecked="True" eventType=""><behaviour execMode="none"><target><command descrition="é" isChecked="True" isWait="True" name="n"><param description="p" varType="20" value="-5000000000" name="L"/></command></target></behaviour><behaviour/></event><event/></events></entry></interactiveData>)X",
    };
    for (const char* text : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text, pugi::parse_default | pugi::parse_pi | pugi::parse_comments)) << text;
        const pugi::xml_node node = doc.document_element();
        TInteractiveEntries read;
        // Only this side is given a control ID. The by-name reading has none, so the comparison
        // also shows that the ID changes none of the compared fields in these cases.
        read.ImportXml(node, QStringLiteral("C"));
        TInteractiveEntries expected;
        ReadEntriesByName(expected, node);
        EXPECT_EQ(EntriesText(read, node), EntriesText(expected, node)) << text;
    }
}

// Checks the two lookup templates against attribute() and child(), which search by name from the
// start each time. The names are template arguments, and one call returns the first match for each
// of them.
TEST(ElementReading, NamesKnownWhenBuiltFindTheFirstOfEach)
{
    // Names in their order, out of it, repeated, missing, longer or shorter than the ones
    // looked for, in other letter case, on nodes of other kinds, and a null element.
    const char* const cases[] = {
        R"X(<e shape="1" alt="a" ID="i" coords="c"><area/><events/></e>)X",
        R"X(<e coords="c" ID="i" alt="a" shape="1"><events/><area/></e>)X",
        R"X(<e shape="1" shape="2" alt="a" alt="b"><area n="1"/><area n="2"/><events n="1"/><events n="2"/></e>)X",
        R"X(<e shape="1" alt="a" shape="2" ID="i"><area n="1"/><events/><area n="2"/></e>)X",
        R"X(<e shapes="1" shap="2" Alt="a" alt="b" I="x" IDs="y"><areas/><are/><Area/><area/><event/></e>)X",
        R"X(<e x="1" shape="1"><!-- c -->text<?area pi="1"?><area/><?events?></e>)X",
        R"X(<e>text<events/></e>)X",
        R"X(<e/>)X",
    };
    // Takes the node and not its text, so the same checks can also run on a null node, which no
    // document string would give.
    const auto check = [](const pugi::xml_node& ANode, const char* AText) {
        // The results stand in the order of the template arguments, not in that of the element.
        // attrNames below has to list the names in the same order.
        const auto attrs = FirstAttributes<"shape", "alt", "ID", "coords">(ANode);
        const char* const attrNames[] = {"shape", "alt", "ID", "coords"};
        // The comparison is between handles, not values: of two shape attributes only the first
        // one passes, even if both held the same text. Where the name is missing, both sides are
        // null and equal.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(attrs[i], ANode.attribute(attrNames[i])) << AText << " " << attrNames[i];
        // As with child(), the node type plays no part. In the case with a processing instruction
        // called area before the element, the instruction is the expected match.
        const auto children = FirstChildren<"area", "events">(ANode);
        EXPECT_EQ(children[0], ANode.child("area")) << AText;
        EXPECT_EQ(children[1], ANode.child("events")) << AText;
        // Asks for a name alone that often is not the first in the element, so the search has to
        // get past others that were not asked for.
        EXPECT_EQ(FirstAttributes<"alt">(ANode)[0], ANode.attribute("alt")) << AText;
        EXPECT_EQ(FirstChildren<"events">(ANode)[0], ANode.child("events")) << AText;
    };
    for (const char* text : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text, pugi::parse_default | pugi::parse_pi | pugi::parse_comments)) << text;
        check(doc.document_element(), text);
    }
    // attribute() and child() on a null node give null handles, so each lookup has to come back
    // null as well. The text only labels a failure.
    check(pugi::xml_node(), "(null)");
}
