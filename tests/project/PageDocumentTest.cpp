// Page and master documents: new pages, parameters, bulk edits on the XML and masters
// with their reference lists.

#include "ProjectTestSupport.h"

#include "components/VantGroup.h"
#include "foundation/core/VantException.h"
#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

// A loaded page whose XML is the given text.
TVantPage* PageWithXml(TIndexHarness& h, const QByteArray& xml)
{
    auto* page = new TVantPage(QStringLiteral("P"), h.Index->MainModule(), GetGUID());
    h.Index->MainModule()->AppendChild(page);
    // The page itself is not handed the text: the proxy holds it under the page's ID, so it has to
    // be there before a test asks for the page document. Each call makes a new ID, so several
    // pages of one harness may share the same text.
    h.Proxy->AddStream(page->GetID(), xml);
    return page;
}

// Collects one value for each control directly below the list, in document order. Members inside a
// group are not visited. Going through GetControlsData brings a compact document's tree back,
// which the first test below relies on.
QStringList ControlAttributes(TVantBasePageDocument* document, const char* name)
{
    QStringList values;
    for (const pugi::xml_node& control : document->GetControlsData().children("control"))
        values << XmlAttrText(control.attribute(name));
    return values;
}

} // namespace

TEST(PageDocument, ACompactDocumentKeepsItsBytesAndReadsThemBackWhenUsed)
{
    TIndexHarness h;
    // The sample mixes what a careless round trip would alter: a byte order mark, line ends of two
    // characters, escaped signs, a character outside ASCII and a text that runs over two lines.
    const QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                           "<vantup version=\"3.2\">\r\n  <controls controlCount=\"1\">\r\n"
                           "    <control controlID=\"C1\" caption=\"&lt;a&gt; &amp; \xE4\xB8\xAD\" x=\"10\">\r\n"
                           "      <text>line one\r\nline two</text>\r\n    </control>\r\n  </controls>\r\n"
                           "</vantup>\r\n";
    TVantPage* page = PageWithXml(h, xml);
    TVantBasePageDocument* document = page->GetPageDocument();
    // The ID is not in the loaded text, so the bytes kept later have to come from the tree as it
    // is now and not from what was loaded.
    XmlSetAttr(document->GetRootNode(), "ID", QStringLiteral("P1"));
    const QByteArray saved = document->ExtractStream();
    document->Compact();
    ASSERT_TRUE(document->IsCompact());
    EXPECT_EQ(document->ExtractStream(), saved);
    EXPECT_EQ(ControlAttributes(document, "caption"), QStringList({QString::fromUtf8("<a> & \xE4\xB8\xAD")}));
    EXPECT_FALSE(document->IsCompact());
    EXPECT_EQ(XmlAttrText(document->GetRootNode().attribute("ID")), QStringLiteral("P1"));
    EXPECT_EQ(document->ExtractStream(), saved);

    // Empty texts come back where they were.
    document->GetControlsData().child("control").append_child("empty").text().set("");
    // Setting an empty text makes a text node of no length, which is written as a pair of tags.
    // Parsing that pair yields no text node, and an element without children is written in the
    // short form, so a plain reading back would change the bytes.
    const QByteArray withEmpty = document->ExtractStream();
    ASSERT_TRUE(withEmpty.contains("<empty></empty>"));
    document->Compact();
    ASSERT_TRUE(document->IsCompact());
    EXPECT_EQ(document->ExtractStream(), withEmpty);
    // Looks at the tree itself: the text node has to be there again, not just bytes that look the
    // same.
    EXPECT_EQ(document->GetControlsData().child("control").child("empty").first_child().type(), pugi::node_pcdata);
    EXPECT_EQ(document->ExtractStream(), withEmpty);

    // Text of white space only would not read back: such a document stays as it is.
    document->GetControlsData().child("control").append_child("blank").text().set(" ");
    const QByteArray withBlank = document->ExtractStream();
    document->Compact();
    // Compact gives up without an error here, so a caller that needs to know must ask IsCompact.
    // By default pugixml drops text nodes of white space only when parsing, and the blank would be
    // lost.
    EXPECT_FALSE(document->IsCompact());
    EXPECT_EQ(document->ExtractStream(), withBlank);
}

// Takes one page through many rounds of keeping and reading back, first untouched, then with one
// change per round. Unchanged content must give the original bytes, changed content exactly the
// bytes that the changed tree wrote before it was kept.
TEST(PageDocument, ACompactDocumentKeepsItsBytesWhileUnchangedAndMakesThemAnewOnceChanged)
{
    TIndexHarness h;
    TVantPage* page = PageWithXml(h,
                                  "<vantup version=\"3.2\"><controls controlCount=\"2\">"
                                  "<control controlID=\"C1\" x=\"10\"><text>a &amp; b</text><empty></empty>"
                                  "</control><control controlID=\"C2\" x=\"20\"/></controls></vantup>");
    TVantBasePageDocument* document = page->GetPageDocument();
    // An empty text read from a file is one to keep too.
    document->GetControlsData().child("control").child("empty").text().set("");
    const QByteArray original = document->ExtractStream();
    document->Compact();
    ASSERT_TRUE(document->IsCompact());
    EXPECT_EQ(document->ExtractStream(), original);

    // Read and left: the same bytes, however often.
    for (int i = 0; i < 3; ++i) {
        // The count stands on the list's element, so asking for it brings the tree back though it
        // changes nothing. That makes each round a full cycle of reading and keeping.
        EXPECT_EQ(document->GetComponentCount(), 2);
        EXPECT_FALSE(document->IsCompact());
        EXPECT_EQ(document->ExtractStream(), original);
        document->Compact();
        ASSERT_TRUE(document->IsCompact());
        EXPECT_EQ(document->ExtractStream(), original);
    }
    EXPECT_EQ(document->GetControlsData().child("control").child("empty").first_child().type(), pugi::node_pcdata);
    document->Compact();

    // A value set to what it was changes nothing.
    XmlSetAttr(document->GetControlsData().child("control"), "x", QStringLiteral("10"));
    document->Compact();
    // The tree was handed out and written to, yet its content is equal to what was kept; only a
    // difference in content may lead to different bytes.
    EXPECT_EQ(document->ExtractStream(), original);

    // Every kind of change made on the tree is kept: the bytes are those of the changed
    // document, and they read back to it.
    const std::function<void(pugi::xml_node)> changes[] = {
        [](pugi::xml_node AControls) { AControls.child("control").attribute("x").set_value("11"); },
        [](pugi::xml_node AControls) { AControls.last_child().append_attribute("y").set_value("5"); },
        [](pugi::xml_node AControls) { AControls.last_child().remove_attribute("x"); },
        [](pugi::xml_node AControls) { AControls.child("control").child("text").text().set("a & c"); },
        [](pugi::xml_node AControls) { AControls.child("control").child("empty").remove_children(); },
        [](pugi::xml_node AControls) { AControls.child("control").child("text").set_name("txt"); },
        [](pugi::xml_node AControls) { AControls.remove_child(AControls.last_child()); },
        // The same names and values in another tree: moved into its sibling, or before it.
        [](pugi::xml_node AControls) { AControls.first_child().append_move(AControls.last_child()); },
        [](pugi::xml_node AControls) { AControls.insert_move_before(AControls.last_child(), AControls.first_child()); },
        [](pugi::xml_node AControls) { AControls.append_child("note").append_child(pugi::node_cdata).set_value("a"); },
        // Text beside elements, with white space around it; white space in a value.
        [](pugi::xml_node AControls) {
            // The children come in the order element, text, element, text. Indentation put between
            // them, or white space trimmed from the texts, would alter what the page says.
            pugi::xml_node mixed = AControls.child("control").append_child("p");
            mixed.append_child(pugi::node_element).set_name("b");
            mixed.append_child(pugi::node_pcdata).set_value(" a\n b ");
            mixed.append_child("i").text().set("c");
            mixed.append_child(pugi::node_pcdata).set_value("\td");
        },
        [](pugi::xml_node AControls) { AControls.child("control").append_attribute("note").set_value("\t1\n 2\r"); },
        // Two texts in a row, which read back as one: the same page file.
        [](pugi::xml_node AControls) {
            // The element now holds two text nodes, "a & b" and " c", but its file text is one
            // run, "a &amp; b c". Reading back gives a single node, which is accepted because the
            // bytes are equal.
            AControls.child("control").child("text").append_child(pugi::node_pcdata).set_value(" c");
        },
    };
    for (int i = 0; i < int(std::size(changes)); ++i) {
        SCOPED_TRACE(i);
        // Every turn starts from a compact page, so the change is made on a tree that was just
        // read back from the kept bytes.
        changes[i](document->GetControlsData());
        const QByteArray changed = document->ExtractStream();
        // Makes sure that the change reaches the file text; otherwise the comparisons below would
        // hold even if it had been dropped.
        ASSERT_NE(changed, original);
        document->Compact();
        ASSERT_TRUE(document->IsCompact());
        EXPECT_EQ(document->ExtractStream(), changed);
        // ExtractStream puts the three bytes of the UTF-8 byte order mark in front and
        // WriteToString does not, so they are skipped for the comparison.
        EXPECT_EQ(document->WriteToString().toUtf8(), changed.mid(3));
        document->Compact();
        EXPECT_EQ(document->ExtractStream(), changed);
        // The next change starts from the page as it was.
        document->Load(original);
        // Loading loses the empty text node again, so it is restored here; without it the page
        // would not match the original bytes and the next turn would start from a different page.
        document->GetControlsData().child("control").child("empty").text().set("");
        document->Compact();
    }
}

namespace {

// A page document whose kept bytes a test may spoil.
class TKeptBytesDocument : public TVantBasePageDocument {
public:
    // Made without a page, so a text has to be given with Load before anything is asked of it.
    TKeptBytesDocument() : TVantBasePageDocument(nullptr) {}
    // Hands out a reference so that an edit hits the kept bytes themselves. They hold a size of
    // four bytes and then the packed text, and are there to be spoiled only after Compact.
    QByteArray& KeptBytes() { return FKeptBytes; }
};

// A group whose lists of children nest ADepth deep, with nothing in them.
QByteArray GroupListsNested(int ADepth)
{
    // Opens the list ADepth times and then closes it as often, so a depth of 2 gives a list within
    // a list. The test of the limits uses the greatest depth still accepted and then adds one more
    // level.
    return "<control controlID=\"G\" controlTypeID=\"__group__\"><controlProperties>" +
        QByteArray("<groupChildrenDescriptors>").repeated(ADepth) +
        QByteArray("</groupChildrenDescriptors>").repeated(ADepth) + "</controlProperties></control>";
}

// Makes the first copy in a kept page's packed text reach back before the text's start.
// After the size: the first sequence's token, the length of its literals (more bytes while
// they are 255), the literals, then the copy's distance (2 bytes, least significant first).
void SpoilFirstCopy(QByteArray& AKept)
{
    qsizetype at = 4;
    // The upper four bits of the token count the literals up to 14; 15 means that further bytes
    // are added. With 280 literals the token gives 15, the next byte 255 and the one after it 10:
    // 15 + 255 + 10 = 280, and the 10 ends the loop.
    qsizetype literals = quint8(AKept.at(at++)) >> 4;
    if (literals == 15) {
        quint8 more = 255;
        while (more == 255) {
            more = quint8(AKept.at(at++));
            literals += more;
        }
    }
    at += literals;
    // A text without any repetition has no copy and ends after its literals. The text to be
    // spoiled must therefore repeat itself, or there is no distance to overwrite.
    ASSERT_LT(at + 1, AKept.size());
    // Both bytes at 255 make a distance of 65535. Only the first literals stand before the first
    // copy, so as long as they are fewer than that the copy would start ahead of the text.
    AKept[at] = char(0xFF);
    AKept[at + 1] = char(0xFF);
}

// Returns only the flag and drops the node. It is more than a question, though: asking a compact
// document takes its tree out, so a second call in a row gives false until the document is
// compacted again.
bool LoadsWithinLimits(const TVantBasePageDocument& ADocument)
{
    bool withinLimits = false;
    ADocument.ControlsForLoad(withinLimits);
    return withinLimits;
}

} // namespace

// Damages the kept bytes in one way at a time, on a new document for each. Whether the page is
// then written out or read into a tree, it has to fail with an exception instead of giving a part
// of the page.
TEST(PageDocument, AKeptPageThatCanNotBeUnpackedWhollyIsNotRead)
{
    // The caption repeats three letters 200 times, so the packed text is sure to contain a copy
    // for SpoilFirstCopy to find.
    const QByteArray xml = "<vantup version=\"3.2\"><controls><control controlID=\"C1\" caption=\"" +
        QByteArray("abc").repeated(200) + "\"/></controls></vantup>";
    const std::function<void(QByteArray&)> spoils[] = {
        [](QByteArray& AKept) { AKept.chop(1); },                 // the stream cut short
        [](QByteArray& AKept) { AKept.append('\0'); },            // bytes after its end
        [](QByteArray& AKept) { AKept[3] = char(AKept[3] + 1); }, // a size too large
        [](QByteArray& AKept) { AKept[3] = char(AKept[3] - 1); }, // a size too small
        [](QByteArray& AKept) { AKept.truncate(4); },             // no stream at all
        [](QByteArray& AKept) { SpoilFirstCopy(AKept); },         // a copy from before the text
    };
    for (int i = 0; i < int(std::size(spoils)); ++i) {
        SCOPED_TRACE(i);
        TKeptBytesDocument document;
        document.Load(xml);
        const QByteArray saved = document.ExtractStream();
        document.Compact();
        ASSERT_TRUE(document.IsCompact());
        // Unpacks correctly before the damage, so the exceptions below can only come from the
        // spoiled bytes.
        EXPECT_EQ(document.ExtractStream(), saved);
        spoils[i](document.KeptBytes());
        EXPECT_THROW(document.ExtractStream(), TVantException);
        EXPECT_THROW(document.GetRootNode(), TVantException);
        // After a failed reading the document still counts as compact. Had it switched to a
        // half-read or empty tree, a later save would write that as the page.
        EXPECT_TRUE(document.IsCompact());
    }
}

// Follows one flag through the life of a document: Compact establishes whether the components are
// within the limits, the document's own methods preserve the answer, and handing out a node of the
// tree or loading a new text discards it.
TEST(PageDocument, AKeptPageLoadsUnwalkedOnlyWhileNothingCouldHaveChangedItSinceItWasChecked)
{
    // The lists nest exactly as deep as is allowed, so the page passes, while a single further
    // level, added near the end, does not.
    const QByteArray xml = "<vantup version=\"3.2\" measureW=\"800\" measureH=\"600\"><controls controlCount=\"1\">" +
        GroupListsNested(KMaxGroupNesting) + "</controls></vantup>";
    TIndexHarness h;
    TVantPage* page = PageWithXml(h, xml);
    TVantBasePageDocument* document = page->GetPageDocument();
    // Read from a file, checked there, but not yet kept.
    EXPECT_FALSE(LoadsWithinLimits(*document));
    document->Compact();
    ASSERT_TRUE(document->IsCompact());
    EXPECT_TRUE(LoadsWithinLimits(*document));
    // Once taken for a load, the tree is out.
    EXPECT_FALSE(LoadsWithinLimits(*document));
    // Kept again unchanged: still known.
    document->Compact();
    ASSERT_TRUE(document->IsCompact());

    // The document's own reading and editing keep it known.
    EXPECT_EQ(document->GetPageSize(), QSize(800, 600));
    // These setters do change the tree, but none of them adds a component or a list, so they can
    // not push the page past a limit.
    document->SetPageSize(QSize(900, 600));
    document->GetBackgroundColor();
    document->SetFontSize(13);
    document->SetGuideLineValueList(nullptr);
    document->SetComponentCount(1);
    document->ProportionScaling(1);
    EXPECT_EQ(document->GetComponentCount(), 1);
    EXPECT_TRUE(document->GetAllRefMasterID().isEmpty());
    document->ExtractStream();
    // The tree is out and has been changed by now. The positive answer that follows therefore
    // rests on what the document remembers, not on its being compact.
    EXPECT_FALSE(document->IsCompact());
    EXPECT_TRUE(LoadsWithinLimits(*document));

    // Every handle handed out might change the tree.
    const std::function<void(TVantBasePageDocument&)> handOuts[] = {
        [](TVantBasePageDocument& ADocument) { ADocument.GetRootNode(); },
        [](TVantBasePageDocument& ADocument) { ADocument.GetControlsData(); },
        [](TVantBasePageDocument& ADocument) { ADocument.GetParamData(); },
        [](TVantBasePageDocument& ADocument) { ADocument.XmlDocument(); },
        [](TVantBasePageDocument& ADocument) { ADocument.TraversalAllLink({}); },
    };
    for (int i = 0; i < int(std::size(handOuts)); ++i) {
        SCOPED_TRACE(i);
        document->Compact();
        ASSERT_TRUE(document->IsCompact());
        // What is handed out is not even used; handing it out is enough. The empty callback given
        // to TraversalAllLink is not called, since the page has no links.
        handOuts[i](*document);
        EXPECT_FALSE(LoadsWithinLimits(*document));
    }

    // Changed beyond the limits and kept: not known to be within them, however often it
    // is kept unchanged; back within them, it is again.
    pugi::xml_node lists = document->GetControlsData().child("control").child("controlProperties");
    // Steps down one list per turn and ends at the innermost one. The list appended there makes
    // the depth KMaxGroupNesting + 1.
    for (int i = 0; i < KMaxGroupNesting; ++i)
        lists = lists.child("groupChildrenDescriptors");
    lists.append_child("groupChildrenDescriptors");
    // The first round keeps the page just after the change, the second keeps it unchanged. A page
    // must not pass in the second round merely because nothing happened since the first.
    for (int round = 0; round < 2; ++round) {
        document->Compact();
        ASSERT_TRUE(document->IsCompact());
        EXPECT_FALSE(LoadsWithinLimits(*document));
        // Asks the check itself, to show that the missing flag agrees with a list that really is
        // rejected.
        EXPECT_THROW(CheckComItemsLimits(document->GetControlsData()), EFormatError);
    }
    // The group is the only control, so removing it takes the whole nest of lists away and the
    // page fits the limits again.
    document->GetControlsData().remove_child("control");
    document->Compact();
    ASSERT_TRUE(document->IsCompact());
    EXPECT_TRUE(LoadsWithinLimits(*document));

    // Read anew: not known until kept.
    document->Load(xml);
    EXPECT_FALSE(LoadsWithinLimits(*document));
}

// A compact document read for a load stays compact: its kept text is read once, for the
// components, and the page's own attributes and parameters are answered from that reading
// until it is forgotten, however the load empties its list of components. What the
// document's own tree would get written on reading (a missing "param") it still gets.
TEST(PageDocument, ACompactDocumentReadForALoadStaysCompactAndAnswersFromThatReading)
{
    TIndexHarness h;
    // The three sizes differ from each other (900x700, 800x600 and 3x4), so a mix-up between them
    // would show. The colour 4294901760 is 0xFFFF0000, which is opaque and so counts as the page's
    // own.
    const QByteArray xml =
        R"(<vantup version="3.1" ID="P7" platform="MtPad" from="FmWeb" screenOrientation="MoLandscape" )"
        R"(measureW="900" measureH="700" defaultW="800" defaultH="600" wRatio="3" hRatio="4" )"
        R"X(mobileScreenScale="1.5" clipArea="(1,2,3,4)"><controls controlCount="1"><control controlID="C1" )X"
        R"(x="1"/></controls><param><fontSize>17</fontSize><fontFamily>Serif</fontFamily><backgroundColor>)"
        R"(4294901760</backgroundColor><remark>note</remark><guideLines><guideLine isHori="False" value="12"/>)"
        R"(</guideLines></param></vantup>)";
    // What the document tells of the page, as text.
    const auto values = [](TVantBasePageDocument& ADocument) {
        const QRectF clip = ADocument.GetClipArea();
        const std::optional<QList<TGuideLineValue>> lines = ADocument.GetGuideLineValueList();
        // The order is fixed, as the font family is looked up at position 11 below. A page without
        // a list of guide lines gives an empty last text; the one line of this page gives "1 12".
        return QStringList{
            ADocument.GetPageVersion(),
            ADocument.GetID(),
            QString::number(ADocument.GetVantPlatform()),
            QString::number(ADocument.GetPageFrom()),
            QString::number(ADocument.GetScreenOrientation()),
            QStringLiteral("%1x%2").arg(ADocument.GetPageSize().width()).arg(ADocument.GetPageSize().height()),
            QStringLiteral("%1x%2")
                .arg(ADocument.GetDefaultPageSize().width())
                .arg(ADocument.GetDefaultPageSize().height()),
            QStringLiteral("%1x%2").arg(ADocument.GetPageRatio().width()).arg(ADocument.GetPageRatio().height()),
            QString::number(ADocument.GetMobilePageScale()),
            QStringLiteral("%1 %2 %3 %4").arg(clip.left()).arg(clip.top()).arg(clip.right()).arg(clip.bottom()),
            QString::number(ADocument.GetFontSize()),
            ADocument.GetFontFamily(),
            QString::number(ADocument.GetBackgroundColor()),
            ADocument.GetRemark(),
            lines ? QStringLiteral("%1 %2").arg(lines->size()).arg(lines->value(0).Value) : QString()};
    };
    // Two pages of the same text (a page's document holds its page's ID).
    TVantBasePageDocument* read = PageWithXml(h, xml)->GetPageDocument();
    read->SetID(QStringLiteral("P7"));
    const QStringList expected = values(*read);
    // Proves that the values really come from the page's text; two documents that both answered
    // with defaults would agree too.
    ASSERT_EQ(expected.value(11), QStringLiteral("Serif"));

    TVantBasePageDocument* document = PageWithXml(h, xml)->GetPageDocument();
    document->SetID(QStringLiteral("P7"));
    document->Compact();
    ASSERT_TRUE(document->IsCompact());
    // The store belongs to the caller, and the reading for the load is placed in it. It must
    // outlive every use that the document makes of that reading.
    pugi::xml_document store;
    pugi::xml_node place = store.append_child("load");
    bool withinLimits = false;
    pugi::xml_node twin;
    const pugi::xml_node controls = document->ControlsForLoad(withinLimits, place, &twin);
    EXPECT_TRUE(document->IsCompact());
    EXPECT_TRUE(withinLimits);
    ASSERT_TRUE(twin);
    EXPECT_EQ(controls, twin);
    // The kept page's root element lies directly below the given place and the list below that
    // root, so the page's attributes and parameters are within reach of the twin.
    EXPECT_EQ(twin.parent().parent(), place);
    EXPECT_STREQ(twin.child("control").attribute("controlID").value(), "C1");
    // The load takes the components' elements away.
    twin.remove_child("control");
    // The list is now empty, but these values stand on the root element and in "param", which the
    // load leaves alone.
    EXPECT_EQ(values(*document), expected);
    EXPECT_TRUE(document->IsCompact());
    // Forgotten (before the reading goes): the values come from the kept head, and the
    // document stays compact; read back, the tree tells the same.
    document->ReleaseTwin();
    // Removing the element frees its nodes. Handles into them that the document still held would
    // point at freed memory, hence the release first.
    place.remove_child(place.first_child());
    EXPECT_EQ(values(*document), expected);
    EXPECT_TRUE(document->IsCompact());
    EXPECT_EQ(document->ExtractStream(), read->ExtractStream());
    // A node of the document's own tree can not be answered from the kept head, so this is what
    // ends the compact state.
    document->GetRootNode();
    EXPECT_FALSE(document->IsCompact());
    EXPECT_EQ(values(*document), expected);
    // The kept bytes are not unpacked for the values: spoiled, they still give them.
    TKeptBytesDocument spoiled;
    // No SetID is needed here: the document has no page, and the ID P7 comes from the text itself.
    spoiled.Load(xml);
    spoiled.Compact();
    ASSERT_TRUE(spoiled.IsCompact());
    spoiled.KeptBytes().chop(1);
    EXPECT_EQ(values(spoiled), expected);
    EXPECT_TRUE(spoiled.IsCompact());
    EXPECT_THROW(spoiled.GetRootNode(), TVantException);
    // A document whose tree is read: nothing is read for the load.
    const pugi::xml_node own = document->ControlsForLoad(withinLimits, place, &twin);
    // The twin still held the node of the earlier reading and has to be reset, so that the caller
    // can tell that nothing was placed in the store. The node returned belongs to the document's
    // own tree this time.
    EXPECT_FALSE(twin);
    EXPECT_FALSE(place.first_child());
    EXPECT_EQ(own, document->GetControlsData());
    EXPECT_STREQ(own.child("control").attribute("controlID").value(), "C1");

    // Without "param": the page's attributes come from the reading, and asking a parameter
    // adds the element to the page's own tree, as it does to a tree that is read.
    const QByteArray bare = R"(<vantup version="3.2" measureW="10" measureH="20"><controls/></vantup>)";
    TVantBasePageDocument* bareRead = PageWithXml(h, bare)->GetPageDocument();
    bareRead->SetID(QStringLiteral("P8"));
    TVantBasePageDocument* bareKept = PageWithXml(h, bare)->GetPageDocument();
    bareKept->SetID(QStringLiteral("P8"));
    bareKept->Compact();
    ASSERT_TRUE(bareKept->IsCompact());
    const pugi::xml_node barePlace = store.append_child("load");
    bareKept->ControlsForLoad(withinLimits, barePlace, &twin);
    ASSERT_TRUE(twin);
    EXPECT_EQ(bareKept->GetPageSize(), QSize(10, 20));
    EXPECT_TRUE(bareKept->IsCompact());
    // Both documents are asked on purpose: the question adds the missing element to each, and
    // without asking bareRead the streams compared below would differ by "param".
    EXPECT_EQ(bareKept->GetFontSize(), bareRead->GetFontSize());
    EXPECT_FALSE(bareKept->IsCompact());
    // The element went into the document's own tree; the reading in the store is left as the load
    // found it.
    EXPECT_FALSE(twin.parent().child("param"));
    EXPECT_EQ(bareKept->ExtractStream(), bareRead->ExtractStream());
    EXPECT_TRUE(bareKept->ExtractStream().contains("<param"));
    // The store is declared after the harness and so is destroyed before it. The document lives
    // longer than the reading and must let go of it here.
    bareKept->ReleaseTwin();
}

// The components of a kept page are written anew without reading the page back: the tree
// becomes the kept one with its "controls" element emptied, and comes out as a tree read
// back and rewritten does, wherever the element lies and whatever lies around it; written
// the same as kept, the kept bytes stand. A tree without the element is read back for it.
TEST(PageDocument, AKeptPageGetsItsComponentsWrittenAnewWithoutBeingReadBack)
{
    // Unread tells whether the list is expected to be rewritten from the kept form alone. Only the
    // page without a list has to be read back first.
    struct TCase {
        const char* Name;
        QByteArray Xml;
        bool Unread;
    };
    const TCase cases[] = {
        {"controls first",
         R"(<vantup version="3.2" measureW="10"><controls controlCount="2" x="1"><control controlID="A"/>)"
         R"(<control controlID="B"><text>t</text></control></controls><param><fontSize>9</fontSize>)"
         R"(<remark/></param></vantup>)",
         true},
        {"text and elements around",
         R"(<vantup>before<param><fontFamily>Serif</fontFamily></param><controls><control controlID="A"/></controls>)"
         R"(after<guide a="1"/><remark/></vantup>)",
         true},
        {"two lists",
         R"(<vantup><controls><control controlID="A"/></controls><controls><control controlID="B"/>)"
         R"(</controls><remark/></vantup>)",
         true},
        {"no list", R"(<vantup version="3.2"><param><remark/></param></vantup>)", false},
    };
    // Rewrites the list as the page worker does; the kept one's bytes spoiled first: it is
    // not read back.
    const auto rewrite = [](TVantBasePageDocument& ADocument, const char* AID) {
        // From a tree that is read, the list comes with its old components; from a kept page it
        // comes empty. Clearing it brings both to the same state before the count and the single
        // new control are written.
        pugi::xml_node controls = ADocument.ControlsToRewrite();
        XmlClearNode(controls);
        ADocument.SetComponentCount(1);
        XmlSetAttr(controls.append_child("control"), "controlID", QString::fromLatin1(AID));
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // An empty text, which the kept text cannot carry, outside the list.
        const auto load = [&](TVantBasePageDocument& ADocument) {
            ADocument.Load(test.Xml);
            // The samples have their "remark" either directly below the root or within "param", so
            // both places are tried. The empty text node put into it is what makes
            // "<remark></remark>" appear in the output.
            pugi::xml_node remark = ADocument.GetRootNode().child("remark");
            if (!remark)
                remark = ADocument.GetRootNode().child("param").child("remark");
            ASSERT_TRUE(remark);
            remark.append_child(pugi::node_pcdata);
        };
        TKeptBytesDocument read;
        load(read);
        TKeptBytesDocument kept;
        load(kept);
        // As long as the tree is there, there is nothing to spare, so the answer is false whatever
        // the page looks like.
        EXPECT_FALSE(kept.RewritesControlsUnread());
        kept.Compact();
        ASSERT_TRUE(kept.IsCompact());
        const QByteArray keptBytes = kept.ExtractStream();
        // Where no reading back is expected the packed text is spoiled, so an attempt to unpack it
        // would throw. The page without a list keeps its bytes whole, because it does have to be
        // read.
        EXPECT_EQ(kept.RewritesControlsUnread(), test.Unread);
        if (test.Unread)
            SpoilFirstCopy(kept.KeptBytes());

        rewrite(read, "N");
        rewrite(kept, "N");
        EXPECT_FALSE(kept.IsCompact());
        EXPECT_EQ(kept.ExtractStream(), read.ExtractStream());
        EXPECT_TRUE(kept.ExtractStream().contains("<remark></remark>"));
        kept.Compact();
        ASSERT_TRUE(kept.IsCompact());
        EXPECT_EQ(kept.ExtractStream(), read.ExtractStream());
        if (!test.Unread)
            continue;
        // Written again as it is kept: the same bytes stand.
        const QByteArray packed = kept.KeptBytes();
        rewrite(kept, "N");
        kept.Compact();
        ASSERT_TRUE(kept.IsCompact());
        // Compares the packed bytes and not just the text: content written again as it was leaves
        // them as they are. The next check shows that they are those of the rewritten page and not
        // of the first one.
        EXPECT_EQ(kept.KeptBytes(), packed);
        EXPECT_NE(kept.ExtractStream(), keptBytes);
    }
}

// Creates a page from the project's parameters and looks at the XML that results, then at the way
// the page's own colour and the project's colour take turns.
TEST(PageDocument, NewMobilePageFromParameters)
{
    TIndexHarness h;
    h.Index->ProjectParam.Params.VantPlatform = MtMobile;
    h.Index->ProjectParam.Params.FDefaultPageSize = QSize(375, 667);
    h.Index->ProjectParam.Params.ScreenOrientation = MoLandscape;
    h.Index->ProjectParam.Params.PageScale = 16.0f / 9.0f;
    // A colour and a font size of zero stand for "not set": the new page gets no element for
    // either of them.
    h.Index->ProjectParam.Params.BackgroundColor = 0;
    h.Index->ProjectParam.Params.DefaultFontSize = 0;
    auto* page = new TVantPage(QStringLiteral("P"), h.Index->MainModule(), GetGUID());
    h.Index->MainModule()->AppendChild(page);
    // Cleared first, so that the flag found set afterwards can only come from CreateNew.
    page->SetModifiedFlag(false);
    page->CreateNew();
    EXPECT_TRUE(page->GetIsLoaded());
    EXPECT_TRUE(page->GetIsModified());

    TVantBasePageDocument* document = page->GetPageDocument();
    QStringList attributes;
    for (const pugi::xml_attribute& a : document->GetRootNode().attributes())
        attributes << QString::fromUtf8(a.name()) + QLatin1Char('=') + QString::fromUtf8(a.value());
    // The attributes are compared in their order as well. The scale is 16/9 held as a float, which
    // written with 15 digits gives 1.77777779102325 and not 1.77777777777778.
    EXPECT_EQ(
        attributes,
        (QStringList{"version=3.2", "platform=MtMobile", "defaultW=375", "defaultH=667", "from=FmLocal",
                     "screenOrientation=MoLandscape", "mobileScreenScale=1.77777779102325", "ID=" + page->GetID()}));
    const pugi::xml_node param = document->GetRootNode().child("param");
    EXPECT_FALSE(param.child("backgroundColor"));
    EXPECT_FALSE(param.child("fontSize"));
    ASSERT_TRUE(param.child("fontFamily"));
    EXPECT_STREQ(param.previous_sibling().name(), "controls");
    EXPECT_EQ(document->GetBackgroundColor(), 0xFFFFFFFFu); // neither page nor project colour
    h.Index->ProjectParam.Params.BackgroundColor = 0xFF112233u;
    // The page has no colour of its own, so the project's is looked up at the time of asking; a
    // later change in the project shows at once.
    EXPECT_EQ(document->GetBackgroundColor(), 0xFF112233u);
    EXPECT_EQ(document->GetFontSize(), 0);

    // a colour that is not opaque counts as none: the project colour shows
    document->SetBackgroundColor(2147483647u);
    // 2147483647 is 0x7FFFFFFF, whose top byte 0x7F is less than the 0xFF of an opaque colour. The
    // next one, 0xFF00FF00, is opaque and wins over the project's colour.
    EXPECT_EQ(document->GetBackgroundColor(), 0xFF112233u);
    document->SetBackgroundColor(0xFF00FF00u);
    EXPECT_EQ(document->GetBackgroundColor(), 0xFF00FF00u);
    document->SetBackgroundColor(0);
    // Setting zero removes the element instead of writing a 0, so the page is again one without a
    // colour.
    EXPECT_FALSE(document->GetRootNode().child("param").child("backgroundColor"));

    // saved bytes read back the same
    TVantPageDocument copy(page);
    copy.Load(document->ExtractStream());
    EXPECT_EQ(copy.WriteToString(), document->WriteToString());
}

// The default size and the font family are written into the texts themselves and not only into
// "param", so the checks read them from the controls.
TEST(PageDocument, DefaultFontSizeAndFamilyReachEveryText)
{
    TIndexHarness h;
    TVantPage* page = PageWithXml(h, R"(<vantup platform="MtDesktop"><controls>
        <control><controlProperties><textSet textSize="20"/><textSize>20</textSize></controlProperties></control>
        <control><controlProperties><textSet textSize="20" useDefaultTextSize="False"/>
          <textSize>20</textSize><useDefaultTextSize>false</useDefaultTextSize></controlProperties></control>
        <control><controlProperties><textSet textSize="20" useDefaultTextSize="1"/></controlProperties></control>
      </controls><param><fontSize>16</fontSize></param></vantup>)");
    TVantBasePageDocument* document = page->GetPageDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFontSize(), 16);
    // Zero removes the page's own size, and the texts that follow the default are rewritten at
    // once, here to 12.
    document->SetFontSize(0);
    EXPECT_FALSE(document->GetRootNode().child("param").child("fontSize"));
    QStringList sizes;
    for (const pugi::xml_node& control : document->GetControlsData().children("control")) {
        const pugi::xml_node properties = control.child("controlProperties");
        sizes << XmlAttrText(properties.child("textSet").attribute("textSize")) + QLatin1Char('/') +
                ProjectXml::Text(properties.child("textSize"));
    }
    // The first text does not mention the default and follows it, in the attribute and in the
    // element. The second opts out in both spellings, "False" and "false", and stays at 20. The
    // third opts in with "1" and has no element, hence the empty half.
    EXPECT_EQ(sizes, (QStringList{"12/12", "20/20", "12/"}));

    // The family reaches the second control too: opting out of the default size does not hold back
    // the font.
    document->SetFontFamily(QStringLiteral("Noto Sans"));
    EXPECT_EQ(document->GetFontFamily(), QStringLiteral("Noto Sans"));
    for (const pugi::xml_node& control : document->GetControlsData().children("control"))
        EXPECT_EQ(XmlAttrText(control.child("controlProperties").child("textSet").attribute("textFontFamily")),
                  QStringLiteral("Noto Sans"));

    document->SetRemark(QStringLiteral("line 1\r\nline 2"));
    TVantPageDocument reread(page);
    reread.Load(document->ExtractStream());
    // XML reading turns a carriage return with line feed into a single line feed, so the remark
    // comes back with one character less.
    EXPECT_EQ(reread.GetRemark(), QStringLiteral("line 1\nline 2"));
}

TEST(PageDocument, GeometryEditsOnTheXml)
{
    TIndexHarness h;
    TVantPage* page = PageWithXml(h, R"(<vantup><controls>
        <control controlID="a" x="5" y="3" w="300" h="100"/>
        <control controlID="b" x="300" y="10" w="100" h="20">
          <controlProperties><groupChildrenDescriptors>
            <control controlID="b1" x="1" y="1" w="3" h="3"/>
          </groupChildrenDescriptors></controlProperties>
        </control>
        <control controlID="c" x="oops" y="1" w="1" h="1"/>
      </controls></vantup>)");
    TVantBasePageDocument* document = page->GetPageDocument();
    // Halves go to the even neighbour: 5 * 1.5 = 7.5 becomes 8, while 3 * 1.5 = 4.5 becomes 4.
    document->ProportionScaling(1.5f);
    EXPECT_EQ(ControlAttributes(document, "x"), (QStringList{"8", "450", "oops"})); // 7.5 -> 8
    // Control c stays as it was altogether: its y of 1 would otherwise become 2, as the group
    // member's x does, but with an x that is no number the control is left out.
    EXPECT_EQ(ControlAttributes(document, "y"), (QStringList{"4", "15", "1"}));     // 4.5 -> 4
    // The member lies inside a group, where ControlAttributes does not look, so it is fetched step
    // by step. Its change shows that the scaling goes down into groups.
    const pugi::xml_node member = document->GetControlsData()
                                      .find_child_by_attribute("control", "controlID", "b")
                                      .child("controlProperties")
                                      .child("groupChildrenDescriptors")
                                      .child("control");
    EXPECT_EQ(XmlAttrText(member.attribute("x")), QStringLiteral("2")); // 1.5 -> 2

    TVantPage* moved = PageWithXml(h, R"(<vantup><controls>
        <control x="300" y="0" w="100" h="10"/>
        <control x="50" y="0" w="400" h="10"/>
        <control x="10" y="0" w="100" h="10"/>
      </controls></vantup>)");
    TVantBasePageDocument* movedDocument = moved->GetPageDocument();
    movedDocument->AdjustPageSize(QSizeF(320.4, 480.5), true);
    EXPECT_EQ(movedDocument->GetPageSize(), QSize(320, 480));
    EXPECT_EQ(movedDocument->GetDefaultPageSize(), QSize(320, 480));
    // With a page 320 wide, the first control ends at 400 and is moved left to 320 - 100 = 220.
    // The second is wider than the page, so it starts at 0 and is cut to 320. The third ends at
    // 110 and stays.
    EXPECT_EQ(ControlAttributes(movedDocument, "x"), (QStringList{"220", "0", "10"}));
    EXPECT_EQ(ControlAttributes(movedDocument, "w"), (QStringList{"100", "320", "100"}));

    TVantPage* extent = PageWithXml(h, R"(<vantup><controls>
        <control x="-10" y="20" w="0" h="0" measuredW="30" measuredH="40"/></controls></vantup>)");
    // The width and height are zero, so the measured ones count: the right edge is -10 + 30 = 20
    // and the bottom 20 + 40 = 60. The top is 0 and not 20, as the rectangle includes the page's
    // origin.
    EXPECT_EQ(extent->GetPageDocument()->GetValidRectWithXML(), QRectF(QPointF(-10, 0), QPointF(20, 60)));
    TVantPage* bare = PageWithXml(h, "<vantup/>");
    EXPECT_EQ(bare->GetPageDocument()->GetValidRectWithXML(), QRectF());
}

// Reads a root element with unknown, missing and oddly written values: each getter has to give a
// usable answer instead of failing.
TEST(PageDocument, RootAttributesReadWithDefaults)
{
    TIndexHarness h;
    TVantPage* page = PageWithXml(h, R"X(<vantup platform="Nonsense" from="FmWeb" measureW="12,6"
        clipArea="(1.5,2,30,40.25)" mobileScreenScale="1,5"><controls controlCount="7"/></vantup>)X");
    TVantBasePageDocument* document = page->GetPageDocument();
    // An unknown platform name falls back to MtMobile, and the missing orientation below to
    // MoPortrait.
    EXPECT_EQ(document->GetVantPlatform(), MtMobile);
    EXPECT_EQ(document->GetPageFrom(), FmWeb);
    EXPECT_EQ(document->GetScreenOrientation(), MoPortrait);
    // A comma is accepted as the decimal sign, so "12,6" is 12.6 and rounds to 13; the missing
    // height reads as 0. The scale "1,5" below is read by the same rule.
    EXPECT_EQ(document->GetPageSize(), QSize(13, 0));
    EXPECT_FLOAT_EQ(document->GetMobilePageScale(), 1.5f);
    // The four numbers are two corners, left, top, right and bottom, and not a position with a
    // width and a height.
    EXPECT_EQ(document->GetClipArea(), QRectF(QPointF(1.5, 2), QPointF(30, 40.25)));
    EXPECT_EQ(document->GetComponentCount(), 7);
    document->SetClipArea(QRectF(QPointF(0.5, 1), QPointF(2, 3)));
    EXPECT_EQ(XmlAttrText(document->GetRootNode().attribute("clipArea")), QStringLiteral("(0.5,1,2,3)"));
    XmlSetAttr(document->GetRootNode(), "clipArea", QStringLiteral("(1,2,3)"));
    // With three numbers instead of four the whole text is turned down, and the result is an empty
    // rectangle, not a partly filled one.
    EXPECT_EQ(document->GetClipArea(), QRectF());
}

TEST(PageDocument, GuideLines)
{
    TIndexHarness h;
    TVantPage* page = PageWithXml(h, "<vantup><controls/></vantup>");
    TVantBasePageDocument* document = page->GetPageDocument();
    // A page that never had guide lines and a page with an empty list are told apart: the first
    // gives no value, the second, as after setting a null pointer, a value with nothing in it.
    EXPECT_FALSE(document->GetGuideLineValueList().has_value());
    document->SetGuideLineValueList(nullptr);
    ASSERT_TRUE(document->GetGuideLineValueList().has_value());
    EXPECT_TRUE(document->GetGuideLineValueList()->isEmpty());

    const QList<TGuideLineValue> lines = {{true, false, 12.5f}, {false, true, 300}};
    document->SetGuideLineValueList(&lines);
    const QList<TGuideLineValue> read = *document->GetGuideLineValueList();
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(read[0].IsHori);
    EXPECT_FALSE(read[0].IsLocked);
    EXPECT_FLOAT_EQ(read[0].Value, 12.5f);
    EXPECT_FALSE(read[1].IsHori);
    EXPECT_TRUE(read[1].IsLocked);
    const pugi::xml_node first = document->GetParamData().child("guideLines").child("guideLine");
    // The order in which the attributes are written is part of what is checked, as is the spelling
    // "True" with a capital letter.
    EXPECT_STREQ(first.first_attribute().name(), "isLocked");
    EXPECT_EQ(XmlAttrText(first.attribute("isHori")), QStringLiteral("True"));
}

TEST(PageDocument, MastersUsedAndIncomingLinks)
{
    TIndexHarness h;
    // This page is the only link target that exists in the project; the other ID used below,
    // NOWHERE, belongs to no page.
    auto* target = new TVantPage(QStringLiteral("T"), h.Index->MainModule(), QStringLiteral("TARGET-1"));
    h.Index->MainModule()->AppendChild(target);
    TVantPage* page = PageWithXml(h, R"(<vantup><controls>
        <control controlID="m1" controlTypeID="Master" masterID="MA"/>
        <control controlID="g" controlTypeID="__group__"><controlProperties>
          <links><link targetPageID="TARGET-1"/></links>
          <groupChildrenDescriptors>
            <control controlID="m2" controlTypeID="Master" masterID="MB"/>
            <control controlID="m3" controlTypeID="Master" masterID="MA"/>
            <control controlID="btn" controlTypeID="Button"><controlProperties>
              <links><link targetPageID="TARGET-1"/><link targetPageID="NOWHERE"/></links>
            </controlProperties></control>
          </groupChildrenDescriptors></controlProperties></control>
        <control controlID="blank" controlTypeID="Master" masterID="  "/>
      </controls></vantup>)");
    TVantBasePageDocument* document = page->GetPageDocument();
    // MA is used twice, once inside the group, but is listed once, at the place of its first use.
    // The master ID made of spaces counts as none.
    EXPECT_EQ(document->GetAllRefMasterID(), (QStringList{"MA", "MB"}));

    QStringList links;
    document->TraversalAllLink([&](const QString& comID, pugi::xml_node link) {
        links << comID + QLatin1Char('>') + XmlAttrText(link.attribute("targetPageID"));
    });
    // A group's own links come before those of its members, each with the ID of the control that
    // holds it. The traversal does not ask whether the target exists.
    EXPECT_EQ(links, (QStringList{"g>TARGET-1", "btn>TARGET-1", "btn>NOWHERE"}));

    // The cast holds because the document of a TVantPage is a TVantPageDocument. The call turns
    // each link into a record on the page it leads to, so the link to NOWHERE leaves no trace.
    static_cast<TVantPageDocument*>(document)->ReadAllLinksToPageComLinkSource(page);
    QStringList records;
    for (const TVantComLinkSource* record : target->ComLinkSources())
        records << record->ComID();
    EXPECT_EQ(records, (QStringList{"g", "btn"}));
}

// Takes two masters through their life: adding, refused additions, reference counting, update,
// removal, and a save that is read back by a second harness. Later steps build on the counts left
// by earlier ones.
TEST(Masters, AddUpdateRemoveAndReferences)
{
    TIndexHarness h(true);
    TVantMasterModule* masters = h.Index->MasterModule();
    int updates = 0;
    // Counts the notifications. Two additions bring it to 2, and the update and the removal near
    // the end to 4; the refused additions must not count.
    masters->OnMasterUpdate = [&](TVantMasterPage*) { ++updates; };

    const QString xmlA = QStringLiteral(
        R"(<control controlID="c1" controlTypeID="__group__" masterID="MASTER-A" x="1"><child/></control>)");
    const QString xmlB = QStringLiteral(R"(<control controlID="c2" controlTypeID="__group__" masterID="MASTER-B"/>)");
    TVantMasterPage* a = masters->AddMaster(xmlA, QImage(4, 4, QImage::Format_ARGB32));
    TVantMasterPage* b = masters->AddMaster(xmlB, QImage());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetTitle(), QStringLiteral("母版"));
    // The second master would get the same title as the first, so a number is added to it.
    EXPECT_EQ(b->GetTitle(), QStringLiteral("母版1"));
    EXPECT_EQ(updates, 2);
    // The ID is taken from the masterID attribute of the control's XML and becomes the name of the
    // master's entry.
    EXPECT_EQ(a->GetPath(), QStringLiteral("Master/MASTER-A.vbx"));
    const pugi::xml_node control = a->GetMasterDocument()->MasterCtrlData();
    EXPECT_EQ(XmlAttrText(control.attribute("controlID")), QStringLiteral("c1"));
    EXPECT_TRUE(control.child("child"));
    const pugi::xml_node root = a->GetMasterDocument()->XmlDocument()->document_element();
    EXPECT_STREQ(root.first_attribute().name(), "version");
    EXPECT_STREQ(root.first_child().name(), "refPages");

    try {
        masters->AddMaster(xmlA, QImage());
        // Reached only when the second master with the same ID is accepted; the try block is there
        // so that the message can be compared too.
        ADD_FAILURE();
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("master is exists."));
    }
    // As the ID becomes part of an entry's path, one that would lead out of the folder is refused.
    EXPECT_THROW(masters->AddMaster(QStringLiteral(R"(<control masterID="../x"/>)"), QImage()), TVantException);
    EXPECT_EQ(masters->Items().size(), 2);

    // references of one page follow its current use
    a->IncreaseRefPage(QStringLiteral("PAGE-1"));
    a->IncreaseRefPage(QStringLiteral("PAGE-1"));
    b->AddRefPage(TMasterPageRef{QStringLiteral("PAGE-1"), 1});
    b->AddRefPage(TMasterPageRef{QStringLiteral("PAGE-2"), 4});
    // Increasing the count twice for the same page gives one reference with a count of 2, not two
    // references.
    ASSERT_EQ(a->GetRefPageList().size(), 1);
    EXPECT_EQ(a->GetRefPageList().first().RefCount, 2);
    a->RemoveRefPage(QStringLiteral("PAGE-1"));
    // Puts the count back to 1, so that the 2 expected further down has to come from
    // RefreshReference.
    a->AddRefPage(TMasterPageRef{QStringLiteral("PAGE-1"), 1});
    masters->SetModifiedFlag(false);
    // Gives the full current use of PAGE-1: two of MASTER-A and none of MASTER-B. The count of the
    // first therefore goes from 1 to 2, and the second loses its entry for PAGE-1 while the one
    // for PAGE-2 stays.
    masters->RefreshReference(QStringLiteral("PAGE-1"), {{QStringLiteral("MASTER-A"), 2}});
    EXPECT_TRUE(masters->GetIsModified());
    ASSERT_EQ(a->GetRefPageList().size(), 1);
    EXPECT_EQ(a->GetRefPageList().first().RefCount, 2);
    ASSERT_EQ(b->GetRefPageList().size(), 1);
    EXPECT_EQ(b->GetRefPageList().first().PageID, QStringLiteral("PAGE-2"));
    EXPECT_THROW(masters->RefreshReference(QString(), {}), TVantException);
    // An ID that belongs to no master is an error and is not skipped silently, just like the empty
    // page ID before it.
    EXPECT_THROW(masters->RefreshReference(QStringLiteral("P"), {{QStringLiteral("NONE"), 1}}), TVantException);

    masters->UpdateMaster(QStringLiteral("MASTER-B"),
                          QStringLiteral(R"(<control controlID="new" masterID="MASTER-B"/>)"), QImage());
    EXPECT_EQ(XmlAttrText(b->GetMasterDocument()->MasterCtrlData().attribute("controlID")), QStringLiteral("new"));

    // removing a master queues its entry for deletion
    masters->RemoveMaster(QStringLiteral("MASTER-A"));
    EXPECT_EQ(masters->RemoveItems(), QStringList{"MASTER-A"});
    EXPECT_FALSE(masters->IsExistMaster(QStringLiteral("MASTER-A")));
    EXPECT_EQ(updates, 4);

    // masters are written to the index and read back with their references
    h.Index->WriteIndex();
    // The master's own entry is put next to the index by hand, so that the second harness finds
    // both when it opens the same entries.
    h.Strategy->Entries.insert(b->GetPath(), b->SaveToStream());
    TIndexHarness reread;
    reread.Open(h.Strategy->Entries);
    TVantMasterPage* again = reread.Index->MasterModule()->GetMasterByID(QStringLiteral("MASTER-B"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTitle(), QStringLiteral("母版1"));
    ASSERT_EQ(again->GetRefPageList().size(), 1);
    // The count of 4 for PAGE-2 outlasted the refresh for PAGE-1, the update of the master's
    // content and the save.
    EXPECT_EQ(again->GetRefPageList().first().RefCount, 4);
}

// The titles and dates are chosen so that the order of insertion, the order by name and the order
// by day all differ.
TEST(Masters, SortByNameOrDay)
{
    TIndexHarness h;
    TVantMasterModule* masters = h.Index->MasterModule();
    const QStringList titles = {"beta", "Alpha", "gamma"};
    const QList<QDateTime> dates = {QDateTime(QDate(2024, 3, 1), QTime(9, 0)),
                                    QDateTime(QDate(2024, 5, 1), QTime(8, 0)),
                                    QDateTime(QDate(2024, 3, 1), QTime(7, 0))};
    for (int i = 0; i < titles.size(); ++i) {
        auto* master = new TVantMasterPage(titles[i], masters, GetGUID());
        master->SetCreateDate(dates[i]);
        masters->AppendChild(master);
    }
    // Asks for the masters anew at each call, so it shows the order under the sort type set last.
    auto order = [&] {
        QStringList list;
        for (const TVantMasterPage* master : masters->ToMasterArray())
            list << master->GetTitle();
        return list;
    };
    masters->SetSortType(stName);
    EXPECT_EQ(order(), (QStringList{"Alpha", "beta", "gamma"}));
    masters->SetSortType(stDate);
    // Only the day counts: gamma was made at 7:00 and beta at 9:00 on the same date, yet beta
    // stays in front. Alpha has the earliest time of day but one, and comes last because its date
    // is later.
    EXPECT_EQ(order(), (QStringList{"beta", "gamma", "Alpha"})); // same day keeps its order
}
