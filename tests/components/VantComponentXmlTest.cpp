// The component element "control": a full element with states, links and interactions
// read and written back identical; page units, defaults of missing parts, values that
// cannot be read, and numbers that do not depend on the locale.
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "VantComSceneFixture.h"
#include "support/ChildOrder.h"
#include "support/TestEnv.h"
#include "components/VantTextComponent.h"
#include "foundation/core/VantException.h"

using namespace vantplex::test;

namespace {

// The element as one line of text: names, attribute order and values, children in order.
std::string XmlText(const pugi::xml_node& ANode)
{
    // The raw format adds no indentation or line breaks, so two elements give equal strings only
    // when names, values and the order of attributes and children all agree. The comparisons below
    // depend on that strictness.
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}

// Adds to the scene fixture a way to make components under Root and one document for parsed input.
// Nodes returned by Parse and LoadFixture are handles into that document, not copies of the
// element.
class ComponentXmlTest : public ComSceneTest {
protected:
    TVantComponent* NewCom(const QString& ATypeID = QStringLiteral("Button"))
    {
        return Root->Create<TVantComponent>(ATypeID);
    }
    // Parses an element; fails the test when the text is not XML.
    pugi::xml_node Parse(const std::string& AText)
    {
        // Loading replaces whatever Doc held, so a node from an earlier Parse or LoadFixture must
        // not be used after the next call. A test that needs two elements at once copies them into
        // documents of its own.
        const pugi::xml_parse_result result = Doc.load_string(AText.c_str());
        // EXPECT lets the test run on after bad XML; the caller then works with whatever root
        // element the document has, which may be an empty node.
        EXPECT_TRUE(result) << result.description();
        return Doc.document_element();
    }
    pugi::xml_node LoadFixture(const QString& AName)
    {
        QFile file(FixturePath(QStringLiteral("components/") + AName));
        // If the file cannot be opened, the text read is empty, so Parse reports a second failure
        // for the same cause.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
        return Parse(file.readAll().toStdString());
    }

    pugi::xml_document Doc;
};

} // namespace

// Takes one stored element through reading, writing, and reading again by a second component. The
// values are checked first, because an equal text alone would not show that they reached the
// properties.
TEST_F(ComponentXmlTest, FullElementRoundTrips)
{
    const pugi::xml_node stored = LoadFixture("control_roundtrip.xml");
    TVantComponent* com = NewCom();
    TVantComponent* copy = NewCom(); // made first: a new item renumbers the z-orders
    com->_ResetID_("C1");            // the group loader gives the stored ID first
    com->SetXmlNode(stored);

    // What was read.
    EXPECT_EQ(com->Caption(), "Submit & go");
    EXPECT_EQ(com->BoundsRect(), QRectF(12, 34, 120, 80));
    EXPECT_EQ(com->ZOrder(), 3);
    EXPECT_TRUE(com->Locked());
    EXPECT_FALSE(com->HitTest()); // a locked component is not hit by the mouse
    EXPECT_EQ(com->IsInGroup(), 1);
    EXPECT_EQ(com->Color(), 0xFFFF0000u);
    EXPECT_EQ(com->Status(), MsDisabled);
    EXPECT_FLOAT_EQ(com->Opacity(), 0.5f);
    EXPECT_EQ(com->RotateAngle(), 45);
    EXPECT_EQ(com->Alias(), "submit");
    EXPECT_EQ(com->RemarkText(), "备注: check 50% & more");
    EXPECT_EQ(com->ExternalURL(), "https://example.com/a?b=1&c=2");
    EXPECT_TRUE(com->ShowVerticalScrollBar());
    EXPECT_EQ(com->VScrollProgress()->FValue, 42.5f);
    ASSERT_EQ(com->States().Count(), 7);
    // 4278255360 is 0xFF00FF00, a colour held as a 64-bit integer because it does not fit into a
    // signed 32-bit one.
    EXPECT_EQ(com->States().Item(0)->Value, QVariant(qint64(4278255360)));
    EXPECT_EQ(com->States().Item(4)->Value, QVariant("Hello & 你"));
    EXPECT_EQ(com->States().Item(6)->Value, QVariant(-31));
    ASSERT_EQ(com->Links().Items().Count(), 2);
    EXPECT_EQ(com->Links().Animate(), AmSlideLeft); // a phone project keeps link animations
    EXPECT_EQ(com->LinkEvent(), AtDoubleClick);
    ASSERT_EQ(com->InteractiveEntries().Items.Count(), 2);

    // Written back identical, element for element and attribute for attribute.
    EXPECT_EQ(XmlText(com->GetXmlNode()), XmlText(stored));

    // And once more through a second component of the same kind.
    copy->_ResetID_("C1");
    // Reading leaves a component's own ID alone, so the copy needs the same ID beforehand;
    // otherwise the two texts would differ in controlID.
    copy->SetXmlNode(com->GetXmlNode());
    EXPECT_EQ(XmlText(copy->GetXmlNode()), XmlText(stored));
}

// Checks what a component writes when nothing has been read into it: the leading attributes and
// their order, the set of children, and the link and entry it makes for itself.
TEST_F(ComponentXmlTest, NewComponentElement)
{
    TVantComponent* com = NewCom("Shape");
    com->SetBounds(10, 20, 30, 40);
    const pugi::xml_node node = com->GetXmlNode();
    const std::string id = com->ID().toStdString();
    std::string expected = "<control controlID=\"" + id + "\" controlTypeID=\"Shape\" isShow=\"True\" caption=\"" +
        com->Caption().toStdString() + "\" x=\"10\" y=\"20\" w=\"30\" h=\"40\"";
    // Only the start of the text is compared, up to and including h. Attributes written after it
    // can change without touching this check.
    EXPECT_EQ(XmlText(node).substr(0, expected.size()), expected);
    const pugi::xml_node props = node.child("controlProperties");
    std::vector<std::string> children;
    for (const pugi::xml_node& child : props.children())
        children.push_back(child.name());
    // No annotation or scroll bars: only the base's four children.
    EXPECT_EQ(children, (std::vector<std::string>{"basic", "states", "links", "interactiveData"}));
    EXPECT_STREQ(props.child("basic").attribute("opacity").value(), "1");
    EXPECT_STREQ(props.child("basic").attribute("borderColor").value(),
                 QByteArray::number(com->BorderColor()).constData());
    // One link and one entry over the whole component.
    EXPECT_EQ(com->Links().Items().Count(), 1);
    EXPECT_EQ(com->InteractiveEntries().Items.Count(), 1);
}

// Stored positions are whole page units: the scene value divided by the scale, with exact halves
// going to the even neighbour. At scale 1.5, 100 gives 66.67 and is stored as 67, 75 gives 50,
// 3.75 gives 2.5 and becomes 2, and 5.25 gives 3.5 and becomes 4.
TEST_F(ComponentXmlTest, PageUnitsRoundHalvesToEven)
{
    Worker.Scale = QSizeF(1.5, 1.5);
    TVantComponent* com = NewCom();
    // 3.75 and 5.25 have exact float values, so their quotients are true halves. A value such as
    // 0.15 would be slightly off and would not test the tie.
    const struct {
        float X;
        const char* Stored;
    } cases[] = {{100, "67"}, {75, "50"}, {3.75f, "2"}, {5.25f, "4"}};
    for (const auto& c : cases) {
        com->SetX(c.X);
        EXPECT_STREQ(com->GetXmlNode().attribute("x").value(), c.Stored) << c.X;
    }
    // Reading multiplies by the scale.
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\" x=\"10\" y=\"-4\" w=\"40\" h=\"20\"/>"));
    // At scale 1.5 the stored 10, -4, 40 and 20 become 15, -6, 60 and 30; a negative position is
    // scaled like any other.
    EXPECT_EQ(com->BoundsRect(), QRectF(15, -6, 60, 30));
}

// Runs one component through three readings in a row. Each later step expects the 90 by 33 set by
// the first, so the order of the steps matters.
TEST_F(ComponentXmlTest, MeasuredAndMissingSizes)
{
    TVantComponent* com = NewCom();
    com->SetSize({70, 50});
    // -1 stands for the measured size.
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\" w=\"-1\" h=\"-1\" measuredW=\"90\" measuredH=\"33\"/>"));
    EXPECT_EQ(com->Size(), QSizeF(90, 33));
    // At page scale 2 the scaled -1 is -2: below the minimum size, the size stays.
    Worker.Scale = QSizeF(2, 2);
    // The measured 10 by 10 differs from the current size on purpose: if it were taken in spite of
    // the scale, the check below would show it.
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\" w=\"-1\" h=\"-1\" measuredW=\"10\" measuredH=\"10\"/>"));
    EXPECT_EQ(com->Size(), QSizeF(90, 33));
    // Without w and h the scaled size is 0: refused, the size stays.
    Worker.Scale = QSizeF(1, 1);
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\"/>"));
    EXPECT_EQ(com->Size(), QSizeF(90, 33));
    // A missing caption falls back to the display name, and a missing isShow reads as shown.
    EXPECT_EQ(com->Caption(), com->DisplayName());
    EXPECT_TRUE(com->IsShow());
}

// Separates two cases: with no controlProperties the old values stay, while an empty one resets
// them to defaults. The colour and remark set first are not defaults, so each outcome can be told
// from the other.
TEST_F(ComponentXmlTest, DefaultsOfMissingParts)
{
    TVantComponent* com = NewCom();
    com->SetColor(0xFF112233);
    com->SetRemarkText("kept");
    // Without "controlProperties" nothing of it changes.
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\"/>"));
    EXPECT_EQ(com->Color(), 0xFF112233u);
    EXPECT_EQ(com->RemarkText(), "kept");
    // An empty "controlProperties": the defaults of "basic" and of the texts.
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\"><controlProperties/></control>"));
    EXPECT_EQ(com->Color(), 0xFFFFFFFFu);
    EXPECT_FALSE(com->BorderVisible()); // a missing borderVisible reads as not visible
    EXPECT_EQ(com->BorderColor(), 0xFF444444u);
    EXPECT_TRUE(com->CanMove());
    EXPECT_TRUE(com->RemarkText().isEmpty());
    // Booleans in any letter case or as integers, colours as 64-bit integers.
    com->SetXmlNode(Parse("<control controlTypeID=\"Button\" isShow=\"0\" sizeLocked=\"TRUE\"><controlProperties>"
                          "<basic color=\"8573157631\" borderVisible=\"true\" status=\"msdisabled\" canMove=\"2\"/>"
                          "</controlProperties></control>"));
    EXPECT_FALSE(com->IsShow());
    EXPECT_TRUE(com->SizeLocked());
    // 8573157631 is 0x1FF0000FF, one bit too wide for a colour. The low 32 bits are kept, which
    // leaves 0xFF0000FF.
    EXPECT_EQ(com->Color(), 0xFF0000FFu);
    EXPECT_TRUE(com->BorderVisible());
    // The stored name is all lower case, so enumerator names are matched without regard to letter
    // case, just as the booleans are.
    EXPECT_EQ(com->Status(), MsDisabled);
}

// One element mixes readable and unreadable values in attributes, states and scroll bars. Each bad
// value must fall back or be left out by itself, without ending the reading of what stands after
// it.
TEST_F(ComponentXmlTest, ValuesThatCannotBeReadDropOnlyThemselves)
{
    TVantComponent* com = NewCom();
    TVantComState kept("Y", StateMouseOver);
    kept.IsChecked = true;
    // This entry is put in before the reading to show that stored states are added to the list and
    // do not replace it.
    com->States().UpdateItem(&kept);
    com->SetXmlNode(Parse(R"X(<control controlTypeID="Button" x="7" w="50" h="40"><controlProperties>
        <basic opacity="abc" rotation="1,5" color="red"/>
        <states>
          <state propName="X" stateType="state_mouseOver" isChecked="True" value="abc" varType="3"/>
          <state propName="Width" stateType="state_mouseOver" isChecked="True" value="12,5" varType="4"/>
          <state propName="IsShow" stateType="state_mouseDown" isChecked="yes" value="maybe" varType="11"/>
          <state propName="Caption" stateType="state_mouseDown" isChecked="True" value="plain"/>
        </states>
        <scrollbar>
          <verticalScrollbar><isShow>maybe</isShow><progress>x</progress></verticalScrollbar>
          <horizontalScrollbar><isShow>1</isShow></horizontalScrollbar>
        </scrollbar>
        <links><link targetPageID="P9"><area coords="(0,0,5,5)"/></link></links>
      </controlProperties></control>)X"));
    // The entry that was there stays; the unreadable ones are left out, the rest kept.
    ASSERT_EQ(com->States().Count(), 3);
    // Four states are stored and two are dropped: "abc" is no number for X, and "maybe" is no
    // boolean for IsShow. With Y in front, Width and Caption move up to places 1 and 2.
    EXPECT_EQ(com->States().Item(0)->PropName(), "Y");
    // A comma is accepted as the decimal sign, so "12,5" reads as 12.5; the rotation "1,5" below
    // follows the same rule.
    EXPECT_EQ(com->States().Item(1)->Value, QVariant(12.5));
    // This state has no varType, and its value is kept as text.
    EXPECT_EQ(com->States().Item(2)->Value, QVariant("plain"));
    // Unreadable attributes of "basic" take their defaults: "abc" gives opacity 1, and "red" gives
    // the colour 0xFFFFFFFF.
    EXPECT_FLOAT_EQ(com->Opacity(), 1.0f);
    EXPECT_EQ(com->RotateAngle(), 1.5f);
    EXPECT_EQ(com->Color(), 0xFFFFFFFFu);
    EXPECT_FALSE(com->ShowVerticalScrollBar());
    // 30 is the progress both for the unreadable "x" here and for the horizontal bar, which has no
    // progress element at all.
    EXPECT_EQ(com->VScrollProgress()->FValue, 30);
    EXPECT_TRUE(com->ShowHorizontalScrollBar());
    EXPECT_EQ(com->HScrollProgress()->FValue, 30);
    // The reading went on after them.
    EXPECT_EQ(com->X(), 7);
    EXPECT_EQ(com->Size(), QSizeF(50, 40));
    ASSERT_EQ(com->Links().Items().Count(), 1);
    // The links stand last in the element, so finding this target shows that the bad states and
    // scroll bar values before them did not stop the reading.
    EXPECT_EQ(com->Links().Items()[0]->TargetPageID(), "P9");
}

// Fixes how each kind of state value is written: its text and the varType number beside it. Both
// must be right, since reading uses varType to decide whether a text is acceptable.
TEST_F(ComponentXmlTest, StateValueTexts)
{
    TVantComponent* com = NewCom();
    // All entries share one state type, so they differ by property name only. "Text" and "text"
    // must count as two names, or the list would come out one entry short.
    const auto add = [com](const QString& AProp, const QVariant& AValue) {
        TVantComState state(AProp, StateMouseOver);
        state.Value = AValue;
        state.IsChecked = true;
        com->States().UpdateItem(&state);
    };
    add("Caption", "a & b c");
    add("Text", "a & b c");
    add("text", "a & b c");
    add("Color", QVariant(uint(0xFF00FF00)));
    add("Alpha100", QVariant(0.3f));
    add("IsShow", false);
    add("Width", QVariant(short(5)));
    const pugi::xml_node states = com->GetXmlNode().child("controlProperties").child("states");
    std::vector<std::pair<std::string, std::string>> got;
    for (const pugi::xml_node& s : states.children())
        got.emplace_back(s.attribute("value").value(), s.attribute("varType").value());
    // The pairs stand in the order the states were added. Only the exact name "Text" has its value
    // percent-encoded, with a space as + and & as %26; "Caption" and "text" are written plainly.
    // 0.3f is widened to double first, which is why it comes out as 0.300000011920929, and a short
    // shares varType 3 with whole numbers.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a & b c", "256"},         {"a+%26+b+c", "256"}, {"a & b c", "256"}, {"4278255360", "20"},
        {"0.300000011920929", "4"}, {"False", "11"},      {"5", "3"},
    };
    EXPECT_EQ(got, expected);
}

// Writes and reads fractions while both Qt's default locale and the C library's numeric locale use
// a decimal comma. The stored text must keep the point, or a file saved under one locale would
// differ from the same file saved under another.
TEST_F(ComponentXmlTest, NumbersDoNotDependOnTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The name is copied into a string because setlocale returns a pointer to storage that its
    // next call may overwrite.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // If the system lacks this locale, the call returns null and changes nothing; the test then
    // covers the Qt locale alone.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // when the system has it
    TVantComponent* com = NewCom();
    // The first argument is the value itself, the one read back as FValue. 12.5, 0.25 and 2.5 are
    // exact in binary, so any difference in the text comes from formatting and not from rounding.
    TRange progress(12.5f, 0, 100, 10);
    com->SetHScrollProgress(&progress);
    TRange alpha(0.25f, 0, 1, 0.1f);
    com->SetAlpha(&alpha);
    TVantComState state("X", StateMouseOver);
    state.Value = 2.5;
    state.IsChecked = true;
    com->States().UpdateItem(&state);
    const pugi::xml_node node = com->GetXmlNode();
    const pugi::xml_node props = node.child("controlProperties");
    EXPECT_STREQ(props.child("basic").attribute("opacity").value(), "0.25");
    EXPECT_STREQ(props.child("states").first_child().attribute("value").value(), "2.5");
    EXPECT_STREQ(props.child("scrollbar").child("horizontalScrollbar").child_value("progress"), "12.5");

    TVantComponent* other = NewCom();
    // Reading takes place under the same comma locales, so a parser that stopped at the point
    // would give 12 instead of 12.5.
    other->SetXmlNode(node);
    EXPECT_EQ(other->HScrollProgress()->FValue, 12.5f);
    EXPECT_FLOAT_EQ(other->Opacity(), 0.25f);
    EXPECT_EQ(other->States().Item(0)->Value, QVariant(2.5));
    // Both locales are process-wide and would carry over into later tests. The checks above are
    // EXPECTs, which continue after a failure, so these lines are still reached; an ASSERT there
    // would return early and skip them.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(before);
}

// The counterpart of the round trip, where a phone project keeps AmSlideLeft. Here the same stored
// animation reads as none, while the link and its target are still taken.
TEST_F(ComponentXmlTest, LinksInDesktopProjectsDoNotAnimate)
{
    Worker.Params.VantPlatform = MtDesktop;
    TVantComponent* com = NewCom();
    com->SetXmlNode(Parse(R"X(<control controlTypeID="Button"><controlProperties>
        <links animate="AmSlideLeft"><link targetPageID="P2"/></links></controlProperties></control>)X"));
    EXPECT_EQ(com->Links().Animate(), AmNone);
    EXPECT_EQ(com->Links().Items()[0]->TargetPageID(), "P2");
}

// An element of another controlTypeID must be refused before any of it is applied, so the
// component is compared with its state from before the call.
TEST_F(ComponentXmlTest, AnotherKindIsRefused)
{
    TVantComponent* com = NewCom();
    com->SetX(5);
    // GetXmlNode writes the element anew. The last check uses XmlElement instead, so it sees the
    // text left by this writing and would notice if the refused call had touched it.
    const std::string before = XmlText(com->GetXmlNode());
    try {
        com->SetXmlNode(Parse("<control controlTypeID=\"Shape\" x=\"50\"/>"));
        // Reached only when SetXmlNode did not throw; without it a missing exception would pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Type different,cannot set this value to component xml data.");
    }
    EXPECT_EQ(com->X(), 5);
    EXPECT_EQ(XmlText(com->XmlElement()), before);
}

// A stored controlID does not replace the component's own, which is why loaders and tests that
// want the stored one set it through _ResetID_ first.
TEST_F(ComponentXmlTest, OwnIdAndKindAreKept)
{
    TVantComponent* com = NewCom();
    com->SetXmlNode(Parse("<control controlID=\"OTHER\" controlTypeID=\"Button\" x=\"3\"/>"));
    EXPECT_EQ(QString::fromUtf8(com->XmlElement().attribute("controlID").value()), com->ID());
    // Its own element handed back to it reads the same.
    com->SetXmlNode(com->GetXmlNode());
    // Source and target were the same element in the call above. If reading emptied the element
    // before taking its values, x would be lost here.
    EXPECT_EQ(com->X(), 3);
}

// Sets link settings through the generic property interface, where values arrive as enumerator
// names, numbers or text, and checks which change reports follow.
TEST_F(ComponentXmlTest, LinkPropertiesByName)
{
    TVantComponent* com = NewCom();
    com->SetComponentPropValue("LinkEvent", "AtRightClick");
    EXPECT_EQ(com->LinkEvent(), AtRightClick);
    com->SetComponentPropValue("LinkAniDuration", 250.5);
    // The duration is a whole number and halves go to the even side: 250.5 becomes 250, and
    // "251,5", read with a decimal comma, becomes 252.
    EXPECT_EQ(com->Links().AnimateDuration(), 250);
    com->SetComponentPropValue("LinkAniDuration", "251,5");
    EXPECT_EQ(com->Links().AnimateDuration(), 252);
    EXPECT_EQ(com->GetComponentPropValue("LinkAniDuration"), QVariant(252.0f));

    // Links travel as one property.
    TVantComponent* other = NewCom();
    // Item 0 exists without any setup because a new component makes one link for itself.
    other->Links().Items()[0]->SetTargetPageID("P7");
    // Cleared so that the list compared below holds only the reports of the next call: exactly
    // one, for LinkContent as a whole.
    Worker.Log.clear();
    com->SetComponentPropValue("LinkContent", other->GetComponentPropValue("LinkContent"));
    EXPECT_EQ(com->Links().Items()[0]->TargetPageID(), "P7");
    EXPECT_EQ(Worker.Log, QStringList({"changed LinkContent"}));

    // Text that is not XML leaves the links as they were and reports nothing.
    Worker.Log.clear();
    // The text breaks off inside an attribute, so it cannot be parsed. The old link must survive,
    // which means the text has to be parsed before the existing links are dropped.
    com->SetComponentPropValue("LinkContent", "<links eventType=");
    ASSERT_EQ(com->Links().Items().Count(), 1);
    EXPECT_EQ(com->Links().Items()[0]->TargetPageID(), "P7");
    EXPECT_TRUE(Worker.Log.isEmpty());
    // The refused value must not leave this flag set, or later changes would be treated as coming
    // from the inspector.
    EXPECT_FALSE(Worker.IsValueFromInspector);
}

TEST_F(ComponentXmlTest, ElementsOfOneTreeStayWholeWhicheverGoesFirst)
{
    // The components of one tree keep their elements in one document. One reading
    // another's element reads it as any element; deleting components, or rewriting
    // their elements, leaves the elements of the others as they were written.
    TVantComponent* a = NewCom();
    TVantComponent* b = NewCom();
    a->SetX(7);
    a->SetCaption("from a");
    b->SetXmlNode(a->GetXmlNode());
    EXPECT_EQ(b->X(), 7);
    EXPECT_EQ(b->Caption(), "from a");
    std::string expected = XmlText(a->GetXmlNode());
    const std::string aID = a->ID().toStdString();
    const std::string bID = b->ID().toStdString();
    // Turns a's text into the one b should write by replacing the ID wherever it occurs. The
    // search resumes behind the inserted text, so a new ID that happened to contain the old one
    // would not be replaced again.
    for (size_t at = expected.find(aID); at != std::string::npos; at = expected.find(aID, at + bID.size()))
        expected.replace(at, aID.size(), bID);
    EXPECT_EQ(XmlText(b->GetXmlNode()), expected);
    delete a;
    // Read through XmlElement, without a new writing, to show that deleting a left b's stored
    // element intact.
    EXPECT_EQ(XmlText(b->XmlElement()), expected);

    QList<TVantComponent*> coms;
    std::vector<std::string> written;
    for (int i = 0; i < 60; ++i) {
        coms << NewCom();
        coms.last()->SetX(float(i));
        // The lengths run from 0 to 2360 characters in steps of 40, so the elements need pieces of
        // very different size in the shared document.
        coms.last()->SetRemarkText(QString(i * 40, QLatin1Char('r'))); // some long texts
        written.push_back(XmlText(coms.last()->GetXmlNode()));
    }
    // Every second component goes, which leaves gaps between the elements that remain.
    for (int i = 0; i < 60; i += 2)
        delete coms[i];
    for (int round = 0; round < 3; ++round) {
        // Takes 3, 7, 11 and so on up to 59, half of the 30 survivors. The other half, 1, 5, 9 and
        // so on, is never rewritten and must keep its text while its neighbours are written again
        // around it.
        for (int i = 3; i < 60; i += 4)
            coms[i]->GetXmlNode(); // rewritten as it was
        for (int i = 1; i < 60; i += 2)
            EXPECT_EQ(XmlText(coms[i]->XmlElement()), written[size_t(i)]) << i;
    }
}

namespace {

using TAttrList = std::vector<std::pair<std::string, std::string>>;

// Keeps written order and repeated names, which a map would lose; both matter to the cases below.
TAttrList AttrList(const pugi::xml_node& ANode)
{
    TAttrList result;
    for (pugi::xml_attribute a = ANode.first_attribute(); a; a = a.next_attribute())
        result.emplace_back(a.name(), a.value());
    return result;
}

// The node is passed by value, but it is a handle, so the changes reach the element itself.
// Appending does not look for an existing name, which is how repeated attributes can be made here.
void SetAttrList(pugi::xml_node ANode, const TAttrList& AList)
{
    while (ANode.first_attribute())
        ANode.remove_attribute(ANode.first_attribute());
    for (const auto& [name, value] : AList)
        ANode.append_attribute(name.c_str()) = value.c_str();
}

// The attributes a plain lookup finds: for each name in written order the first of that name.
TAttrList FirstOfEachName(const pugi::xml_node& ANode, const TAttrList& AWritten)
{
    // Order and names come from the written list, values from the changed element. A name missing
    // there is left out, a repeated one gives its first value, and unknown attributes are never
    // looked up.
    TAttrList result;
    for (const auto& written : AWritten) {
        if (const pugi::xml_attribute a = ANode.attribute(written.first.c_str()))
            result.emplace_back(a.name(), a.value());
    }
    return result;
}

// Change gets its own copy of the list and returns the altered one, so a case can be applied to
// both the control and the "basic" attributes. It is a plain function pointer, so the lambdas
// cannot capture anything.
struct TAttrOrderCase {
    const char* Name;
    TAttrList (*Change)(TAttrList);
};

// The cases index up to A[6], so each list they are applied to needs at least seven attributes.
const TAttrOrderCase AttrOrderCases[] = {
    {"written order", [](TAttrList A) { return A; }},
    {"reversed",
     [](TAttrList A) {
         std::reverse(A.begin(), A.end());
         return A;
     }},
    {"shuffled",
     [](TAttrList A) {
         // With seven entries A to G, the rotation gives A E F G B C D, and the swap then gives C
         // E F G B A D. The first attribute thus moves as well, which the rotation alone leaves in
         // place.
         std::rotate(A.begin() + 1, A.begin() + 4, A.end());
         std::swap(A[0], A[A.size() - 2]);
         return A;
     }},
    {"one missing",
     [](TAttrList A) {
         A.erase(A.begin() + 3);
         return A;
     }},
    {"first missing",
     [](TAttrList A) {
         A.erase(A.begin());
         return A;
     }},
    {"each repeated after with another value",
     [](TAttrList A) {
         // The loop runs over a copy because appending to the list being walked would invalidate
         // its iterators.
         const TAttrList written = A;
         for (const auto& [name, value] : written)
             A.emplace_back(name, "1");
         return A;
     }},
    {"one repeated at once",
     [](TAttrList A) {
         A.insert(A.begin() + 5, {A[4].first, "7"});
         return A;
     }},
    {"a later one written early with another value",
     [](TAttrList A) {
         // Here the inserted value stands before the original, so "9" is the one that counts and
         // the original value must be ignored.
         A.insert(A.begin() + 2, {A[6].first, "9"});
         return A;
     }},
    {"unknown ones between",
     [](TAttrList A) {
         A.insert(A.begin() + 3, {"unknownA", "x"});
         // Position 7 is counted with unknownA already in the list, so this one lands just before
         // the original seventh attribute.
         A.insert(A.begin() + 7, {"unknownB", "y"});
         A.emplace_back("unknownC", "z");
         return A;
     }},
};

} // namespace

// Gives one component an element with disturbed attributes and another an element holding just
// what a lookup by name finds in it. Both must end alike, so a reader that relies on the written
// order must still give the result of plain lookups.
TEST_F(ComponentXmlTest, AttributesInAnyOrderReadAsTheFirstOfEachName)
{
    const pugi::xml_node stored = LoadFixture("control_roundtrip.xml");
    const TAttrList control = AttrList(stored);
    const TAttrList basic = AttrList(stored.child("controlProperties").child("basic"));
    for (const TAttrOrderCase& c : AttrOrderCases) {
        SCOPED_TRACE(c.Name);
        // The changed element, and the one holding what plain lookups find in it, in
        // written order.
        pugi::xml_document changedDoc;
        // A deep copy for each case, so the stored element stays unchanged for the next one.
        pugi::xml_node changed = changedDoc.append_copy(stored);
        SetAttrList(changed, c.Change(control));
        pugi::xml_node changedBasic = changed.child("controlProperties").child("basic");
        SetAttrList(changedBasic, c.Change(basic));
        pugi::xml_document plainDoc;
        pugi::xml_node plain = plainDoc.append_copy(changed);
        SetAttrList(plain, FirstOfEachName(changed, control));
        SetAttrList(plain.child("controlProperties").child("basic"), FirstOfEachName(changedBasic, basic));

        // Both are made before either reads, since making a new item renumbers the z-orders and
        // would disturb one already read.
        TVantComponent* com = NewCom();
        TVantComponent* reference = NewCom();
        com->_ResetID_("C1");
        reference->_ResetID_("C1");
        com->SetXmlNode(changed);
        reference->SetXmlNode(plain);
        EXPECT_EQ(com->Caption(), reference->Caption());
        EXPECT_EQ(com->BoundsRect(), reference->BoundsRect());
        EXPECT_EQ(com->ZOrder(), reference->ZOrder());
        EXPECT_EQ(com->Locked(), reference->Locked());
        EXPECT_EQ(com->Color(), reference->Color());
        EXPECT_EQ(com->Status(), reference->Status());
        EXPECT_EQ(com->Alias(), reference->Alias());
        EXPECT_EQ(com->RotateAngle(), reference->RotateAngle());
        // The whole text also covers the properties not compared one by one above.
        EXPECT_EQ(XmlText(com->GetXmlNode()), XmlText(reference->GetXmlNode()));
    }
}

namespace {

const TChildOrderCase ChildOrderCases[] = {
    {"written order", [](TChildList&) {}},
    {"reversed", [](TChildList& L) { std::reverse(L.Items.begin(), L.Items.end()); }},
    {"shuffled",
     [](TChildList& L) {
         // With seven children 1 to 7, the rotation gives 6 7 1 2 3 4 5, and the swap then gives 6
         // 3 1 2 7 4 5. The list must hold at least five children for this.
         std::rotate(L.Items.begin(), L.Items.begin() + 5, L.Items.end());
         std::swap(L.Items[1], L.Items[L.Items.size() - 3]);
     }},
    {"some missing",
     [](TChildList& L) {
         std::erase_if(L.Items, [](const pugi::xml_node& N) {
             return std::strcmp(N.name(), "states") == 0 || std::strcmp(N.name(), "scrollbar") == 0 ||
                 std::strcmp(N.name(), "selectedColor") == 0;
         });
     }},
    {"each repeated after, empty",
     [](TChildList& L) {
         // Copied first, since the list grows inside the loop. The empty repeats stand behind the
         // written children and must not wipe out what those gave.
         const std::vector<pugi::xml_node> written = L.Items;
         for (const pugi::xml_node& N : written)
             L.Items.push_back(L.Empty(N.name()));
     }},
    {"later ones written first, empty",
     [](TChildList& L) {
         // These empty children come before the filled ones of the same name, so they win: the
         // element then counts as having no links, for example.
         L.Items.insert(L.Items.begin(), L.Empty("links"));
         L.Items.insert(L.Items.begin() + 1, L.Empty("textSet"));
         L.Items.insert(L.Items.begin() + 2, L.Empty("remarkText"));
     }},
    {"unknown ones between",
     [](TChildList& L) {
         L.Items.insert(L.Items.begin() + 1, L.Empty("unknownA"));
         L.Items.insert(L.Items.begin() + 6, L.Empty("unknownB"));
         L.Items.push_back(L.Empty("unknownC"));
     }},
};

} // namespace

// The component's own children of "controlProperties" and a text component's, in any
// order, repeated, missing or among unknown ones, read as the first child of each name.
TEST_F(ComponentXmlTest, PropertyChildrenInAnyOrderReadAsTheFirstOfEachName)
{
    const pugi::xml_node fixture = LoadFixture("control_roundtrip.xml");
    for (const bool text : {true, false}) {
        const char* kind = text ? "Label" : "HRule";
        pugi::xml_document storedDoc;
        pugi::xml_node stored = storedDoc.append_copy(fixture);
        stored.attribute("controlTypeID").set_value(kind);
        pugi::xml_node storedProps = stored.child("controlProperties");
        // The text children are added for both kinds, so the plain component also meets them among
        // its own children.
        pugi::xml_node textSet = storedProps.append_child("textSet");
        textSet.append_attribute("textColor") = "4278255360";
        textSet.append_attribute("textSize") = "17";
        // The text is stored percent-encoded: %0A is a line break, so it reads back as "a" and "b"
        // on two lines.
        textSet.append_child("text").text().set("a%0Ab");
        storedProps.append_child("selectedIndex").text().set("1");
        storedProps.append_child("selectedColor").text().set("4282501083");
        storedProps.append_child("textPadding").text().set("3");
        for (const TChildOrderCase& c : ChildOrderCases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.Name);
            const TRearrangedElement rearranged(stored, "controlProperties", c);
            const pugi::xml_node changed = rearranged.Changed;
            const pugi::xml_node plain = rearranged.Plain;

            const auto make = [this, text, kind]() -> TVantComponent* {
                return text ? Root->Create<TVantTextComponent>(kind) : NewCom(kind);
            };
            TVantComponent* com = make();
            TVantComponent* reference = make();
            com->_ResetID_("C1");
            reference->_ResetID_("C1");
            com->SetXmlNode(changed);
            reference->SetXmlNode(plain);
            EXPECT_EQ(com->Color(), reference->Color());
            EXPECT_EQ(com->States().Count(), reference->States().Count());
            EXPECT_EQ(com->RemarkText(), reference->RemarkText());
            EXPECT_EQ(com->ExternalURL(), reference->ExternalURL());
            EXPECT_EQ(com->ShowVerticalScrollBar(), reference->ShowVerticalScrollBar());
            EXPECT_EQ(com->Links().Items().Count(), reference->Links().Items().Count());
            EXPECT_EQ(com->InteractiveEntries().Items.Count(), reference->InteractiveEntries().Items.Count());
            EXPECT_EQ(XmlText(com->GetXmlNode()), XmlText(reference->GetXmlNode()));
            if (std::strcmp(c.Name, "written order") == 0) {
                // The values are those written, not defaults both sides share.
                EXPECT_EQ(com->Color(), 0xFFFF0000u);
                EXPECT_EQ(com->States().Count(), 7);
                EXPECT_EQ(com->Links().Items().Count(), 2);
                EXPECT_TRUE(com->ShowVerticalScrollBar());
                EXPECT_EQ(com->RemarkText(), "备注: check 50% & more");
                if (text) {
                    EXPECT_EQ(static_cast<TVantTextComponent*>(com)->Text(), "a\nb");
                    EXPECT_EQ(static_cast<TVantTextComponent*>(com)->TextSize(), 17);
                    EXPECT_EQ(static_cast<TVantTextComponent*>(com)->TextPadding(), 3);
                }
            }
        }
    }
}

namespace {

// The element as one line of text with the ids of link and entry areas left out: a link or
// entry a component makes for itself gets a new one each time.
std::string XmlTextWithoutAreaIDs(const pugi::xml_node& ANode)
{
    // The IDs are removed from a copy, because the node passed in may be the element a component
    // still holds.
    pugi::xml_document copy;
    const pugi::xml_node element = copy.append_copy(ANode);
    for (const pugi::xpath_node& area : element.select_nodes(".//area"))
        area.node().remove_attribute("ID");
    return XmlText(element);
}

void EraseChildren(TChildList& AList, std::initializer_list<const char*> ANames)
{
    // Capturing the initializer_list copies only a reference to its array. That is enough, since
    // the array lives until the call to EraseChildren ends and the predicate is not used later.
    std::erase_if(AList.Items, [ANames](const pugi::xml_node& N) {
        return std::any_of(ANames.begin(), ANames.end(),
                           [&N](const char* AName) { return std::strcmp(N.name(), AName) == 0; });
    });
}

const TChildOrderCase LinksAndEntriesCases[] = {
    {"without links", [](TChildList& L) { EraseChildren(L, {"links"}); }},
    {"without entries", [](TChildList& L) { EraseChildren(L, {"interactiveData"}); }},
    {"without either",
     [](TChildList& L) {
         EraseChildren(L, {"links", "interactiveData"});
     }},
    {"entries before links",
     [](TChildList& L) {
         const auto at = [&L](const char* AName) {
             return std::find_if(L.Items.begin(), L.Items.end(),
                                 [AName](const pugi::xml_node& N) { return std::strcmp(N.name(), AName) == 0; });
         };
         // Both names must be present, as they are in the fixture; otherwise an end iterator would
         // be dereferenced.
         std::iter_swap(at("links"), at("interactiveData"));
     }},
    {"only links and entries",
     [](TChildList& L) {
         EraseChildren(L, {"basic", "states", "externalURL", "remarkText", "scrollbar"});
     }},
};

} // namespace

// A component made to read an element (as a page load makes it) makes a first link and
// interaction entry of its own only where the element has none to read, wherever the
// element's children stand: it ends as a component made first and given the element after.
TEST_F(ComponentXmlTest, MadeToReadAnElementItMakesOnlyTheLinkAndEntryTheElementLacks)
{
    const pugi::xml_node fixture = LoadFixture("control_roundtrip.xml");
    std::vector<TChildOrderCase> cases(std::begin(ChildOrderCases), std::end(ChildOrderCases));
    cases.insert(cases.end(), std::begin(LinksAndEntriesCases), std::end(LinksAndEntriesCases));
    const QString id = QStringLiteral("C1");
    for (const bool text : {true, false}) {
        const char* kind = text ? "Label" : "HRule";
        pugi::xml_document storedDoc;
        pugi::xml_node stored = storedDoc.append_copy(fixture);
        stored.attribute("controlTypeID").set_value(kind);
        const auto make = [this, text, kind]() -> TVantComponent* {
            return text ? Root->Create<TVantTextComponent>(kind) : NewCom(kind);
        };
        for (const TChildOrderCase& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.Name);
            const TRearrangedElement rearranged(stored, "controlProperties", c);
            // Both made before either reads: reading takes the stored drawing order.
            TVantComponent* reference = make();
            // The reference is made in the ordinary way, with a link and entry of its own, and
            // only later given the element. It sets the result the other component must reach.
            reference->_ResetID_(id);
            TVantComponent* com = nullptr;
            {
                // Announces the element and ID for the making alone. The block ends before
                // SetXmlNode, so the notice covers neither the reading nor any component made
                // afterwards.
                const TVantComponent::TElementFollows follows(rearranged.Changed, true, id);
                com = make();
            }
            com->SetXmlNode(rearranged.Changed);
            reference->SetXmlNode(rearranged.Changed);

            const pugi::xml_node props = rearranged.Changed.child("controlProperties");
            // An element with an empty "links" child expects 0 links, while one without that child
            // expects the 1 the component makes. The case that puts empty children first depends
            // on this difference.
            const int links = com->Links().Items().Count();
            const int entries = com->InteractiveEntries().Items.Count();
            EXPECT_EQ(links, reference->Links().Items().Count());
            EXPECT_EQ(entries, reference->InteractiveEntries().Items.Count());
            // The written links and entries, or the one made.
            EXPECT_EQ(links,
                      props.child("links")
                          ? static_cast<int>(std::distance(props.child("links").begin(), props.child("links").end()))
                          : 1);
            EXPECT_EQ(entries,
                      props.child("interactiveData")
                          ? static_cast<int>(std::distance(props.child("interactiveData").begin(),
                                                           props.child("interactiveData").end()))
                          : 1);
            // Area IDs are left out because, where the element lacks links or entries, each
            // component makes its own with a new ID.
            EXPECT_EQ(XmlTextWithoutAreaIDs(com->GetXmlNode()), XmlTextWithoutAreaIDs(reference->GetXmlNode()));
            // Both are removed at the end of each round, so the tree does not fill up with
            // components sharing the ID C1.
            delete com;
            delete reference;
        }
    }
}
