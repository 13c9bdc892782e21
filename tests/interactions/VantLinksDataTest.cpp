// Page links: validity, hit testing, shared settings and the "links" element.

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

using namespace interactions_test;

namespace {

// An empty ATarget gives a link that has an area but is not valid, which the hit tests use. The
// fields not passed in keep the defaults of a new link.
TVantLink* AddLink(TVantLinks& ALinks, const QString& ATarget, qreal ALeft, qreal ATop, qreal ARight, qreal ABottom)
{
    auto* link = ALinks.Items().Add(new TVantLink);
    link->SetTargetPageID(ATarget);
    link->Area.SetCoords(ALeft, ATop, ARight, ABottom);
    return link;
}

// Returns the element as one string, so the tests that use it compare attribute order and child
// order too.
std::string Export(const TVantLinks& ALinks)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("links");
    ALinks.ExportToXML(node);
    return NodeText(node);
}

} // namespace

TEST(VantLink, NewLinkDefaults)
{
    TVantLink link;
    EXPECT_EQ(link.Title, QStringLiteral("链接"));
    EXPECT_TRUE(link.Enabled);
    EXPECT_EQ(link.EventType, AtClick);
    EXPECT_EQ(link.Animate, AmNone);
    EXPECT_EQ(link.AnimateDuration, 400);
    EXPECT_EQ(link.AnimateAutoDelay, 0);
    EXPECT_TRUE(link.TargetPageID().isEmpty());
    EXPECT_EQ(link.LinkType, ltPageLink);
    EXPECT_FALSE(link.IsApplyIncludePage);
    EXPECT_TRUE(link.Area.IsEmptyCoords());
    // A new link lacks both things a page link needs, a target and an area.
    EXPECT_FALSE(link.IsValidLink());
}

TEST(VantLink, Validity)
{
    struct Case {
        TVantLinkType type;
        const char* target;
        bool area;
        bool apply;
        bool valid;
        bool validPage;
    };
    // The two kinds have different conditions. A page link needs a target and an area; an include
    // link needs a target and IsApplyIncludePage, and its area does not matter. "command:back"
    // passes as a link but not as a page link, since it names no page.
    const Case cases[] = {
        {ltPageLink, "P", true, false, true, true},
        {ltPageLink, "P", false, false, false, false},
        {ltPageLink, "", true, false, false, false},
        {ltPageLink, "command:back", true, false, true, false},
        {ltPageLink, "Command:Back", true, false, true, true}, // the back target is case-sensitive
        {ltIncludePage, "P", true, false, false, false},
        {ltIncludePage, "P", false, true, true, true},
        {ltIncludePage, "", false, true, false, false},
    };
    for (const Case& c : cases) {
        TVantLink link;
        link.LinkType = c.type;
        link.SetTargetPageID(QLatin1String(c.target));
        if (c.area)
            link.Area.SetCoords(0, 0, 10, 10);
        link.IsApplyIncludePage = c.apply;
        EXPECT_EQ(link.IsValidLink(), c.valid) << c.target << c.type;
        EXPECT_EQ(link.IsValidPageLink(), c.validPage) << c.target << c.type;
    }
}

TEST(VantLink, OnLinkChangeFiresOnEveryTargetWriteButNotOnAssignOrClear)
{
    TVantLink link;
    int fired = 0;
    link.OnLinkChange = [&](TVantLink* sender) {
        EXPECT_EQ(sender, &link);
        ++fired;
    };
    link.SetTargetPageID(QStringLiteral("P"));
    // Writing the same target again still fires, so a handler can not take a call as proof that
    // the target differs.
    link.SetTargetPageID(QStringLiteral("P"));
    EXPECT_EQ(fired, 2);
    TVantLink other;
    other.SetTargetPageID(QStringLiteral("Q"));
    // Assign replaces the target without a call to the handler, and Clear below does the same; the
    // count of 2 is checked after both.
    link.Assign(other);
    EXPECT_EQ(link.TargetPageID(), QStringLiteral("Q"));
    // The area is filled after Assign because the assigned link had an empty one, and Clear would
    // otherwise have nothing to reset.
    link.Area.SetCoords(1, 2, 3, 4);
    link.Title = QStringLiteral("keep");
    const QString id = link.Area.ID();
    // Clear resets the target and the coordinates only as far as the link's use goes: the title
    // and the area ID stay as they were.
    link.Clear();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(link.TargetPageID().isEmpty());
    EXPECT_TRUE(link.Area.IsEmptyCoords());
    EXPECT_EQ(link.Title, QStringLiteral("keep"));
    EXPECT_EQ(link.Area.ID(), id);
}

TEST(VantLinks, GetLinkByPointTakesTheFirstValidLinkAndLeavesRightAndBottomEdgesOut)
{
    TVantLinks links;
    // First in the list and larger than the others, but without a target. It must be passed over:
    // (5, 5) finds nothing and (10, 10) finds the next link.
    TVantLink* invalid = AddLink(links, QString(), 0, 0, 100, 100);
    TVantLink* first = AddLink(links, QStringLiteral("P1"), 10, 10, 60, 60);
    TVantLink* second = AddLink(links, QStringLiteral("P2"), 40, 40, 90, 90);
    Q_UNUSED(invalid);
    EXPECT_EQ(links.GetLinkByPoint({5, 5}), nullptr);
    EXPECT_EQ(links.GetLinkByPoint({10, 10}), first);
    EXPECT_EQ(links.GetLinkByPoint({50, 50}), first);
    EXPECT_EQ(links.GetLinkByPoint({60, 20}), nullptr);
    EXPECT_EQ(links.GetLinkByPoint({20, 60}), nullptr);
    // This point is the right bottom corner of the first link, so it is outside that one and
    // inside the second, which spans 40 to 90.
    EXPECT_EQ(links.GetLinkByPoint({60, 60}), second);
    EXPECT_TRUE(links.HasAvailableLink());
    first->Clear();
    second->Clear();
    // The link without a target still has its area, so an area alone does not make a link
    // available.
    EXPECT_FALSE(links.HasAvailableLink());
}

TEST(VantLinks, SharedSettingsReachExistingLinksOnly)
{
    TVantLinks links;
    TVantLink* before = AddLink(links, QStringLiteral("P"), 0, 0, 1, 1);
    // Each setter writes through to the links in the list at the time of the call. A link added
    // later is not touched and keeps its own defaults, 400 for the duration.
    links.SetAnimateDuration(800);
    links.SetAnimate(AmFade);
    links.SetEventType(AtRightClick);
    links.SetAnimateAutoDelay(50);
    TVantLink* after = AddLink(links, QStringLiteral("P"), 0, 0, 1, 1);
    EXPECT_EQ(before->AnimateDuration, 800);
    EXPECT_EQ(before->Animate, AmFade);
    EXPECT_EQ(before->EventType, AtRightClick);
    EXPECT_EQ(before->AnimateAutoDelay, 50);
    EXPECT_EQ(after->AnimateDuration, 400);
    EXPECT_EQ(after->Animate, AmNone);
}

TEST(VantLinks, AssignCopiesLinksButResetsTheirKind)
{
    TVantLinks source;
    // The settings are made before the link is added, so the values found in dest at the end come
    // from the list's own fields.
    source.SetAnimateDuration(900);
    source.SetAnimate(AmIris);
    TVantLink* include = AddLink(source, QStringLiteral("P"), 0, 0, 5, 5);
    include->LinkType = ltIncludePage;
    include->IsApplyIncludePage = true;
    include->Title = QStringLiteral("t");
    include->Enabled = false;

    TVantLinks dest;
    // Two old links against one in the source show that Assign replaces the content: the count
    // must be 1, not 3.
    AddLink(dest, QStringLiteral("old"), 0, 0, 1, 1);
    AddLink(dest, QStringLiteral("old2"), 0, 0, 1, 1);
    dest.Assign(source);
    ASSERT_EQ(dest.Items().Count(), 1);
    const TVantLink* copy = dest.Items()[0];
    EXPECT_NE(copy, include);
    EXPECT_EQ(copy->TargetPageID(), QStringLiteral("P"));
    // The copy is a new object but keeps the area ID, so the ID does not tell a link from its
    // copy.
    EXPECT_EQ(copy->Area.ID(), include->Area.ID());
    EXPECT_EQ(copy->Area.Coords, include->Area.Coords);
    EXPECT_EQ(copy->Title, QStringLiteral("t"));
    EXPECT_FALSE(copy->Enabled);
    // The kind is not carried over: a copied include link turns into a page link with its apply
    // flag off, and its validity then follows the page link rule.
    EXPECT_EQ(copy->LinkType, ltPageLink);
    EXPECT_FALSE(copy->IsApplyIncludePage);
    EXPECT_EQ(dest.AnimateDuration(), 900);
    EXPECT_EQ(dest.Animate(), AmIris);
}

TEST(VantLinksXml, NewAndClearedLists)
{
    TVantLinks links;
    EXPECT_EQ(Export(links),
              R"X(<links eventType="AtClick" animate="AmNone" animateAutoDelay="0" animateDuration="300"/>)X");
    // Clear does not restore the state of a new list: the duration goes to 0, while a new list has
    // 300.
    links.Clear();
    EXPECT_EQ(Export(links),
              R"X(<links eventType="AtClick" animate="AmNone" animateAutoDelay="0" animateDuration="0"/>)X");

    pugi::xml_document doc;
    links.SetAnimateDuration(10);
    AddLink(links, QStringLiteral("P"), 0, 0, 1, 1);
    // A links element without attributes brings back the defaults, 300 for the duration. The 10
    // and the extra link set before show that old values and old links do not survive the import.
    links.ImportFromXML(doc.append_child("links"));
    EXPECT_EQ(links.EventType(), AtClick);
    EXPECT_EQ(links.Animate(), AmNone);
    EXPECT_EQ(links.AnimateDuration(), 300);
    EXPECT_EQ(links.AnimateAutoDelay(), 0);
    EXPECT_EQ(links.Items().Count(), 0);
}

TEST(VantLinksXml, DefaultLinkExportsAsDocumented)
{
    TVantLinks links;
    TVantLink* link = AddLink(links, QStringLiteral("P2"), 0, 0, 120, 40);
    // The area ID is a new GUID on each run, so the expected text is put together around the ID
    // read from the link.
    const std::string id = link->Area.ID().toStdString();
    // The title is written percent-encoded as UTF-8: the two characters of the default title take
    // three bytes each and give six escapes. Event type and animation stand on the links element,
    // not on the single link.
    EXPECT_EQ(
        Export(links),
        R"X(<links eventType="AtClick" animate="AmNone" animateAutoDelay="0" animateDuration="300">)X"
        R"X(<link targetPageID="P2" linkType="ltPageLink" isApplyIncludePage="False" title="%E9%93%BE%E6%8E%A5">)X"
        R"X(<area shape="0" alt="" ID=")X" +
            id + R"X(" coords="(0,0,120,40)"/></link></links>)X");
}

TEST(VantLinksXml, Coordinates)
{
    struct Case {
        const char* coords;
        QRectF rect; // from corner points
        const char* written;
    };
    // Numbers are read in single precision, so 0.1 becomes 0.100000001490116, while 10.5 is exact
    // and comes back unchanged. Blanks around a number are accepted. Text without brackets or with
    // three numbers instead of four gives the empty rectangle, not an error.
    const Case cases[] = {
        {"(10.5,20,110.5,60)", QRectF(QPointF(10.5, 20), QPointF(110.5, 60)), "(10.5,20,110.5,60)"},
        {"(0.1,0,1,1)", QRectF(QPointF(0.1f, 0), QPointF(1, 1)), "(0.100000001490116,0,1,1)"},
        {"( 1 , 2 ,3,4)", QRectF(QPointF(1, 2), QPointF(3, 4)), "(1,2,3,4)"},
        {"abc", QRectF(), "(0,0,0,0)"},
        {"0,0,120,40", QRectF(), "(0,0,0,0)"},
        {"(1,2,3)", QRectF(), "(0,0,0,0)"},
        {"", QRectF(), "(0,0,0,0)"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("links");
        node.append_child("link").append_child("area").append_attribute("coords") = c.coords;
        TVantLinks links;
        links.ImportFromXML(node);
        ASSERT_EQ(links.Items().Count(), 1);
        EXPECT_EQ(links.Items()[0]->Area.Coords, c.rect) << c.coords;
        // Exports into the node just read. The old link is replaced, so the child looked up below
        // is the written one and not the input.
        links.ExportToXML(node);
        EXPECT_STREQ(node.child("link").child("area").attribute("coords").value(), c.written) << c.coords;
    }
}

TEST(VantLinksXml, CoordinatesAreWrittenAsSinglePrecision)
{
    TVantLinks links;
    // 0.1 and 0.3 have no exact binary form and show their float rounding in the text, while 120
    // and 40.5 are exact and stay short.
    AddLink(links, QStringLiteral("P"), 0.1, 0.3, 120, 40.5);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("links");
    links.ExportToXML(node);
    EXPECT_STREQ(node.child("link").child("area").attribute("coords").value(),
                 "(0.100000001490116,0.300000011920929,120,40.5)");
}

TEST(VantLinksXml, LinkWithoutAreaKeepsANewOne)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"X(<links><link targetPageID="P"/></links>)X"));
    TVantLinks links;
    links.ImportFromXML(doc.document_element());
    ASSERT_EQ(links.Items().Count(), 1);
    const TVantLink* link = links.Items()[0];
    EXPECT_EQ(link->Area.ID().size(), 38);
    EXPECT_TRUE(link->Area.IsEmptyCoords());
    EXPECT_TRUE(link->Title.isEmpty()); // a missing title is empty, not the default
    // The target is there, but the area that was kept is empty, so the link reads without error
    // and still does not count as valid.
    EXPECT_FALSE(link->IsValidLink());
}

TEST(VantLinksXml, TextFormRoundTripsAndBadTextLeavesTheListAlone)
{
    TVantLinks links;
    links.SetAnimate(AmPushUp);
    // The title mixes markup characters with non-ASCII text, which would break the XML or come
    // back changed if it were not encoded.
    AddLink(links, QStringLiteral("P1"), 0, 0, 50, 50)->Title = QStringLiteral("到 <首页> & back");
    const QString text = links.ToXmlStr();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<links ")));

    TVantLinks back;
    back.ImportFromXMLStr(text);
    // Comparing the whole text covers the settings, the coordinates and the area ID in one step.
    EXPECT_EQ(back.ToXmlStr(), text);
    EXPECT_EQ(back.Items()[0]->Title, QStringLiteral("到 <首页> & back"));
    EXPECT_EQ(back.Animate(), AmPushUp);

    // Line breaks and a declaration are ignored on reading.
    TVantLinks fromPretty;
    fromPretty.ImportFromXMLStr(
        QStringLiteral("<?xml version=\"1.0\"?>\n<links animate=\"AmFade\">\n  <link/>\n</links>\n"));
    EXPECT_EQ(fromPretty.Animate(), AmFade);
    EXPECT_EQ(fromPretty.Items().Count(), 1);

    // The text is parsed before the list is changed. A failed import throws and leaves the links
    // read earlier, which the comparison after each bad text confirms.
    for (const char* bad : {"", "<links", "not xml", "<links></link>"}) {
        EXPECT_THROW(back.ImportFromXMLStr(QLatin1String(bad)), EFormatError) << bad;
        EXPECT_EQ(back.ToXmlStr(), text) << bad;
    }
}

TEST(TriggerRecord, InitAndCopy)
{
    TVantLink link;
    TInteractiveEntry entry;
    TTriggerRecord a;
    a.Link = &link;
    a.Entry = &entry;
    TTriggerRecord b;
    // Destination first, source second, the reverse of CopyInteractiveRecord. Both arguments have
    // the same type, so the compiler does not notice a swap.
    CopyTrigger(b, a);
    EXPECT_EQ(b.Link, &link);
    EXPECT_EQ(b.Entry, &entry);
    EXPECT_EQ(b.State, nullptr);
    InitTrigger(b);
    EXPECT_EQ(b.Link, nullptr);
    EXPECT_EQ(b.Entry, nullptr);
}

TEST(VantLinksXml, AreaIDsReadBackAsTheyAreWritten)
{
    // GUIDs in braces in either letter case are kept in a short form; the written text
    // and ID() are the text read, for those and for any other text.
    const char* const ids[] = {
        "{0F3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5C6D}",
        "{0f3a9c1b-7d2e-4b5a-8c6d-1e2f3a4b5c6d}",
        "{0f3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5C6D}",
        "{01234567-8901-2345-6789-012345678901}",
        "0F3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5C6D",
        "{0F3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5C6G}",
        "{0F3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5C6D}x",
        "{0F3A9C1B+7D2E-4B5A-8C6D-1E2F3A4B5C6D}",
        "{0F3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5C6}",
        "{X}",
        "",
        "{0F3A9C1B-7D2E-4B5A-8C6D-1E2F3A4B5CÄ}",
    };
    // Each ID takes three routes: read from XML and written again, set directly, and copied by
    // Assign. The near misses, such as a letter G, a plus sign, a missing digit or a trailing x,
    // must not be taken for a GUID. In the last text Ä takes two bytes in UTF-8, so it has 38
    // bytes like a real one but just 37 characters.
    for (const char* id : ids) {
        pugi::xml_document doc;
        pugi::xml_node area = doc.append_child("area");
        area.append_attribute("ID").set_value(id);
        // Braces are needed around the argument: with round brackets this line would declare a
        // function instead of an object.
        TVantLinkArea read{TToBeRead()};
        read.ImportXml(area);
        // Upper, lower and mixed case must come back as written, so a short form may not reduce
        // them to a single spelling.
        EXPECT_EQ(read.ID(), QString::fromUtf8(id)) << id;
        pugi::xml_document out;
        read.ExportXml(out.append_child("area"));
        EXPECT_STREQ(out.first_child().attribute("ID").value(), id);

        TVantLinkArea set{TToBeRead()};
        set.SetID(QString::fromUtf8(id));
        EXPECT_EQ(set.ID(), QString::fromUtf8(id)) << id;
        TVantLinkArea copy{TToBeRead()};
        copy.Assign(set);
        EXPECT_EQ(copy.ID(), QString::fromUtf8(id)) << id;
    }
    // A new area's ID is a new GUID in braces, written as it reads.
    const TVantLinkArea fresh;
    pugi::xml_document out;
    fresh.ExportXml(out.append_child("area"));
    // The ID of a new area goes through the same writing path as one that was read, so it must
    // match ID() to the character.
    EXPECT_EQ(QString::fromUtf8(out.first_child().attribute("ID").value()), fresh.ID());
    EXPECT_EQ(fresh.ID().size(), 38);
}
