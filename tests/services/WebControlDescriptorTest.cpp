/*
 * Checks the conversion of web package controls into project controls. A test hands a piece of
 * package XML to TWebPageFixture: Read looks up a descriptor by type name and fills it through
 * FromXML, and Convert also has it write itself with ToXML, after which Attr and Prop pick values
 * out of the result. Control ids come from the fixture's owner during reading, so the order of
 * reads on one page decides them. Bad sizes, too deep nesting and too many controls fail in
 * reading, bad property values in writing. The remaining tests cover the table of types and the
 * helper conversions.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cctype>
#include <pugixml.hpp>

#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "components/VantGroup.h"
#include "project/VantFactory.h"
#include "project/upgrades/ComDataUpdate.h"
#include "services/webimport/ControlDescriptorTable.h"

namespace {

// One page being converted: package controls in, project controls out.
struct TWebPageFixture {
    TProjectInfo Project;
    // Built from Project, so it has to stay declared after it: members are initialised in
    // declaration order. Tests change Project after this point and expect the next conversion to
    // follow, so the owner must look at the live object. "P1" is the page id that conversion
    // errors report.
    TDescriptorOwner Owner{Project, QStringLiteral("P1")};
    // The nodes handed out by Convert are handles into this document, so they can be used as long
    // as the fixture lives.
    pugi::xml_document Out;

    TWebPageFixture()
    {
        // Two pages for links to aim at. The first has a name outside ASCII, so that finding a
        // page by name is tried with escaped characters too.
        Project.FPages = {{QStringLiteral("P1"), QStringLiteral("首页")},
                          {QStringLiteral("P2"), QStringLiteral("Second")}};
    }

    // Gives nullptr for an unknown type. The parsed document ends with this method, so FromXML
    // must take over whatever the descriptor needs later. A successful read uses up ids of the
    // owner, one for the control and more for its children, which is why reading twice on one page
    // gives different ids.
    std::unique_ptr<TControlDescriptor> Read(const char* AXml)
    {
        pugi::xml_document in;
        // A non-fatal check, because GoogleTest's ASSERT macros return without a value and cannot
        // be used in a method that returns one.
        EXPECT_TRUE(in.load_string(AXml)) << AXml;
        const pugi::xml_node control = in.document_element();
        auto des = GetControlDescriptor(XmlAttrText(control.attribute("controlTypeID")), &Owner);
        if (des)
            des->FromXML(control);
        return des;
    }

    // Reads one package control and writes it; the written "control" element.
    pugi::xml_node Convert(const char* AXml)
    {
        auto des = Read(AXml);
        // The empty handle tests as false, so callers can assert on the result to notice a type
        // that is not in the table.
        if (!des)
            return {};
        des->ToXML(Out);
        // Results pile up in Out when a test converts several controls on one page; the newest is
        // the last child.
        return Out.last_child();
    }
};

// Reads elements directly below controlProperties. Values nested deeper, such as those of filter
// or scrollbar, have to be read from their own parent element.
QString Prop(const pugi::xml_node& AControl, const char* AName)
{
    return XmlChildText(AControl.child("controlProperties"), AName);
}

QString Attr(const pugi::xml_node& ANode, const char* AName)
{
    return XmlAttrText(ANode.attribute(AName));
}

// A package control of the type with the given size and properties.
std::string Control(const char* AType, const char* AProps = "", const char* ASize = "w=\"100\" h=\"30\"")
{
    // AProps goes in as raw XML, so markup inside a value must be escaped beforehand. ASize has to
    // bring both w and h. The measured size is 100 by 30, so a height of -1 comes out as 30.
    return std::string("<c controlTypeID=\"") + AType + "\" x=\"10\" y=\"20\" " + ASize +
        " measuredW=\"100\" measuredH=\"30\"><controlProperties>" + AProps + "</controlProperties></c>";
}

// The web edition's escaping of a text: letters and digits stay, other characters
// below 256 become "%XX" and the rest "%uXXXX".
std::string WebEscape(const QString& AText)
{
    // Works on UTF-16 units: '<' is 0x3C and becomes "%3C", a line feed is padded to "%0A", and
    // U+9996 becomes "%u9996". A character beyond 16 bits would give two "%u" groups.
    std::string escaped;
    for (const QChar ch : AText) {
        const char16_t code = ch.unicode();
        // The range test comes first, so isalnum sees nothing but ASCII codes and letters such as
        // 'é' take the "%XX" form.
        if (code < 128 && std::isalnum(static_cast<unsigned char>(code)))
            escaped += static_cast<char>(code);
        else if (code < 256)
            escaped += "%" + QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper().toStdString();
        else
            escaped += "%u" + QString::number(code, 16).rightJustified(4, QLatin1Char('0')).toUpper().toStdString();
    }
    return escaped;
}

TEST(WebControlCatalogue, EveryWebTypeGivesItsKindAndFamily)
{
    const struct {
        // One type name, or several separated by '|' when they share a row, as "LinkBar" and "Link
        // Bar" do.
        const char* Names;
        // The kind written for a control without properties. Kinds repeat: Paragraph and TagCloud
        // both give TextArea, so the web type cannot be recovered from the kind. Properties can
        // change it as well: HRule and VRule turn into Arrow when their stroke is dashed or
        // dotted, as RulesOfTheWebTypes shows.
        const char* Kind;
        TDescriptorFamily Family;
    } rows[] = {
        {"__group__", "__group__", DfPlain},
        {"Button", "Button", DfAutoForeground},
        {"Label", "Label", DfTextLabel},
        {"Icon", "Icon", DfIcon},
        {"Canvas", "Canvas", DfLabel},
        {"TextInput", "TextInput", DfAutoForeground},
        {"TextArea", "TextArea", DfAutoForeground},
        {"Paragraph", "TextArea", DfTextLabel},
        {"Image", "Image", DfPlain},
        {"HRule", "HRule", DfPlain},
        {"VRule", "VRule", DfPlain},
        {"CheckBox", "CheckBox", DfTextLabel},
        {"CheckBoxGroup", "CheckBoxGroup", DfTextLabel},
        {"LabelTextInput", "LabelTextInput", DfTextLabel},
        {"RadioButton", "RadioButton", DfTextLabel},
        {"RadioButtonGroup", "RadioButtonGroup", DfTextLabel},
        {"ComboBox", "ComboBox", DfLabel},
        {"LinkHotArea", "HotSpot", DfPlain},
        {"List", "List", DfList},
        {"ButtonBar", "ButtonBar", DfAutoForegroundList},
        {"Menu", "Menu", DfList},
        {"MenuBar", "MenuBar", DfList},
        {"Tooltip", "ToolTip", DfPlain},
        {"DateChooser", "DateTimePicker", DfPlain},
        {"ColorPicker", "ColorPicker", DfPlain},
        {"RoundButton", "Shape", DfAutoForeground},
        {"IconButton", "IconButton", DfIcon},
        {"IconLabel", "IconLabel", DfIcon},
        {"HSlider", "HSlider", DfProgress},
        {"VSlider", "VSlider", DfProgress},
        {"ModalScreen", "ModalScreen", DfPlain},
        {"ProgressBar", "ProgressBar", DfProgress},
        {"SearchBox", "Search", DfTextLabel},
        {"Alert", "Alert", DfList},
        {"LinkBar|Link Bar", "LinkBar", DfList},
        {"Link", "Link", DfTextLabel},
        {"BreadCrumbs", "BreadCrumbs", DfTextLabel},
        {"Tree", "Tree", DfAutoForegroundList},
        {"SiteMap", "SiteMap", DfList},
        {"Title", "BigTitle", DfTextLabel},
        {"SubTitle", "Subtitle", DfTextLabel},
        {"HSplitter", "HSplitter", DfPlain},
        {"VSplitter", "VSplitter", DfProgress},
        {"FieldSet", "GroupBox", DfLabel},
        {"HorizontalScrollBar", "HorizontalScrollBar", DfPlain},
        {"VerticalScrollBar", "VerticalScrollbar", DfPlain},
        {"PageNavigation", "PageControl", DfPlain},
        {"VerticalTabBar", "VerticalTabBar", DfList},
        {"TabBar", "Tab", DfList},
        {"Accordion", "Accordion", DfList},
        {"TitleWindow", "TitleWindow", DfLabel},
        {"BrowserWindow", "BrowserWindow", DfLabel},
        {"IOSPhone", "IPhone", DfLabel},
        {"NumericStepper", "NumericStepper", DfPlain},
        {"iPad", "IPad", DfLabel},
        {"iPhone", "Phone", DfLabel},
        {"AndroidPad", "TabletPC", DfLabel},
        {"AndroidList", "TableView", DfList},
        {"EditText", "TextField", DfAutoForeground},
        {"AndroidTab", "Tabs", DfAutoForegroundList},
        {"Switch", "Switch", DfPlain},
        {"IOSSwitch", "SwitchIOS", DfPlain},
        {"AndroidProgressBar", "Slider", DfProgress},
        {"IOSTabBar", "ScopeBar", DfAutoForegroundList},
        {"DropDownList", "Spinner", DfPlain},
        {"AlarmIcon", "AlarmIcon", DfIcon},
        {"ActionBar", "Top ActionBar", DfPlain},
        {"ContextBar", "Contexual ActionBar", DfTextLabel},
        {"IOSSelecter", "Control PopOver", DfList},
        {"AndroidStateBar", "StatusBar(Android)", DfPlain},
        {"IOSStateBar", "StatusBar(IOS)", DfPlain},
        {"AndroidBar", "NavigationBar", DfPlain},
        {"iPhoneKeyboard", "Keyboard", DfPlain},
        {"PointyButton", "PointyButton", DfAutoForeground},
        {"iPhonePicker", "TimePicker", DfPlain},
        {"LatterNavigation", "LetterNavigation", DfPlain},
        {"AndroidHeadIcon", "Avatar(Mobile)", DfPlain},
        {"CallScreen", "QuickContact", DfPlain},
        {"Block", "TimePicker2", DfPlain},
        {"StickyNote", "StickyNote", DfAutoForeground},
        {"Arrow", "Arrow", DfPlain},
        {"CallOut", "CallOut", DfAutoForeground},
        {"HCurly", "HCurly", DfTextLabel},
        {"VCurly", "VCurly", DfTextLabel},
        {"FreeDrawing", "Graffiti", DfLabel},
        {"RedX", "RedX", DfPlain},
        {"ScratchOut", "ScratchOut", DfPlain},
        {"QRCode", "QRCode", DfPlain},
        {"Calendar", "Calendar", DfPlain},
        {"Webcam", "Webcam", DfPlain},
        {"VolumeSlider", "VolumeSlider", DfPlain},
        {"VideoPlayer", "VideoPlayer", DfPlain},
        {"MediaControls", "Media_Control", DfPlain},
        {"BarChart", "BarChart", DfPlain},
        {"ColumnChart", "ColumnChart", DfPlain},
        {"LineChart", "LineChart", DfPlain},
        {"PieChart", "PieChart", DfPlain},
        {"Map", "Map", DfPlain},
        {"CoverFlow", "CoverFlow", DfPlain},
        {"DataGrid", "DataGrid", DfList},
        {"TagCloud", "TextArea", DfTextLabel},
        {"MultilineButton", "Button", DfAutoForeground},
        {"HelpButton", "HelpButton", DfPlain},
        {"EditToolbar", "EditToolbar", DfPlain},
        {"FormattingToolbar", "FormattingToolbar", DfPlain},
    };
    // Collects the names in row order, because the comparison at the end is with the ordered list
    // of WebControlTypeNames. A new type therefore needs its row at the same position as in that
    // table.
    QStringList covered;
    for (const auto& row : rows) {
        for (const QString& name : QString::fromLatin1(row.Names).split(QLatin1Char('|'))) {
            covered.append(name);
            TWebPageFixture page;
            const pugi::xml_node control = page.Convert(Control(name.toLatin1().constData()).c_str());
            ASSERT_TRUE(control) << name.toStdString();
            EXPECT_EQ(Attr(control, "controlTypeID"), QString::fromLatin1(row.Kind)) << name.toStdString();
            // The family belongs to the descriptor and is not looked up in the written element, so
            // the control is read a second time.
            EXPECT_EQ(page.Read(Control(name.toLatin1().constData()).c_str())->Family(), row.Family)
                << name.toStdString();
        }
    }
    // The list comparison alone would still pass if a type vanished from both lists; the fixed
    // number catches that. The rows give 105 names plus one for the second spelling of the link
    // bar.
    EXPECT_EQ(covered.size(), 106);
    EXPECT_EQ(covered, WebControlTypeNames());

    TWebPageFixture page;
    // The lookup is exact: another letter case, an unknown name and an empty name all give no
    // descriptor.
    for (const char* name : {"button", "LINK", "Unknown", ""})
        EXPECT_EQ(GetControlDescriptor(QString::fromLatin1(name), &page.Owner), nullptr) << name;
}

// The page as the web import writes it, brought to the current format by the page
// upgrade: every kind the descriptors write must be one the factory knows then.
TEST(WebControlCatalogue, EveryWrittenKindIsInTheKindTableAfterTheUpgrade)
{
    TWebPageFixture page;
    pugi::xml_node root = page.Out.append_child("vantup");
    // The root carries the format version from which the upgrade starts. The controls below are
    // still written in that older form, for instance with the kind Canvas.
    XmlAddAttr(root, "version", QStringLiteral("2.5"));
    XmlAddAttr(root, "platform", QStringLiteral("MtMobile"));
    pugi::xml_node controls = root.append_child("controls");
    // One set of properties for every type, whether the type uses them or not. The dashed stroke
    // takes HRule and VRule through their Arrow branch. The link list is XML inside a text value,
    // so it is escaped; decoded it reads as one link to P2 with the area 0,0,5,5.
    const char* props = "<color>3368601</color><text>a%0Ab</text><state>disabled</state><stroke>dashed</stroke>"
                        "<icon>AlertIcon|large</icon><links>%3Clink%20tag%3D%22P2%22%20coords%3D%220%2C0%2C5%2C5%22/%3E"
                        "</links><value>40</value><bold>true</bold>";
    int ordinal = 0;
    for (const QString& name : WebControlTypeNames()) {
        auto des = page.Read(Control(name.toUtf8().constData(), props).c_str());
        ASSERT_TRUE(des) << name.toStdString();
        // Rising zOrders in table order mean that sorting by zOrder would leave the sequence as it
        // is. The last check of this test relies on that sequence.
        des->SetZOrder(ordinal++);
        // ToXML appends to the node it is given, so controls can be written below an element as
        // well as straight into the document.
        des->ToXML(controls);
    }
    std::ostringstream text;
    // Raw format without indentation puts no line breaks or blanks between the elements that the
    // upgrade will parse.
    page.Out.save(text, "", pugi::format_raw);
    const QByteArray upgraded = UpdatePageStream(QByteArray::fromStdString(text.str()));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(upgraded.constData(), static_cast<size_t>(upgraded.size())));
    int count = 0;
    QStringList kinds;
    for (const pugi::xml_node control : doc.document_element().child("controls").children("control")) {
        const QString kind = Attr(control, "controlTypeID");
        kinds.append(kind);
        // The factory's table is asked for the kind after the upgrade, so a kind that the upgrade
        // renames only has to exist there under its new name.
        EXPECT_NE(TVantFactory::FindKindRow(kind), nullptr) << kind.toStdString();
        ++count;
    }
    // One control per type name: the upgrade may neither drop nor split any.
    EXPECT_EQ(count, 106);
    EXPECT_FALSE(kinds.contains(QStringLiteral("Canvas")));
    // Finds the upgraded control by the position of its type name, which works as long as the
    // upgrade keeps the order. value() returns an empty string for an index out of range, so a
    // shorter list fails the comparison instead of stopping the program.
    EXPECT_EQ(kinds.value(WebControlTypeNames().indexOf(QStringLiteral("Canvas"))), QStringLiteral("Shape"));
}

TEST(WebControlDescriptor, SizesAreRoundedHalfToEvenAndMinusOneTakesTheMeasuredSize)
{
    const struct {
        const char* Size;
        const char* W;
        const char* H;
        const char* MeasuredW;
    } cases[] = {
        {"w=\"-1\" h=\"30\" measuredW=\"120.4\" measuredH=\"30\"", "120", "30", "120"},
        {"w=\"10.5\" h=\"11.5\" measuredW=\"0\" measuredH=\"0\"", "10", "12", "0"},
        {"w=\"-1\" h=\"-1\" measuredW=\"2.5\" measuredH=\"3,5\"", "2", "4", "2"},
    };
    // The second case shows the rounding: 10.5 goes to 10 and 11.5 to 12, both to the even
    // neighbour. In the third, -1 in both directions takes the measured size, so 2.5 gives 2, and
    // "3,5" is accepted with a decimal comma and gives 4. In the first only the width is replaced,
    // and 120.4 gives 120.
    for (const auto& c : cases) {
        TWebPageFixture page;
        const std::string xml = std::string("<c controlTypeID=\"RedX\" x=\"1.5\" y=\"2\" ") + c.Size + "/>";
        const pugi::xml_node control = page.Convert(xml.c_str());
        EXPECT_EQ(Attr(control, "w"), QString::fromLatin1(c.W)) << c.Size;
        EXPECT_EQ(Attr(control, "h"), QString::fromLatin1(c.H)) << c.Size;
        EXPECT_EQ(Attr(control, "measuredW"), QString::fromLatin1(c.MeasuredW)) << c.Size;
        // Sizes are rounded but positions are not: 1.5 is written as it was read.
        EXPECT_EQ(Attr(control, "x"), QStringLiteral("1.5"));
        // The value -1 stands for a control outside any group; children carry the id of their
        // group instead.
        EXPECT_EQ(Attr(control, "isInGroup"), QStringLiteral("-1"));
        EXPECT_EQ(Attr(control, "locked"), QStringLiteral("false"));
    }

    // The first lacks measuredH, the second has a width that is no number. Both fail in Read,
    // before anything is written.
    for (const char* bad : {"<c controlTypeID=\"RedX\" w=\"10\" h=\"10\" measuredW=\"10\"/>",
                            "<c controlTypeID=\"RedX\" w=\"ten\" h=\"10\" measuredW=\"10\" measuredH=\"10\"/>"}) {
        TWebPageFixture page;
        EXPECT_THROW(page.Read(bad), EFormatError) << bad;
    }
}

TEST(WebControlDescriptor, GroupChildrenAreSortedRenumberedAndCountedDepthFirst)
{
    TWebPageFixture page;
    // The children are deliberately out of order, and one has an unknown type. That one is dropped
    // together with the RedX inside it, and neither takes an id: Map, which follows it, still gets
    // 5. The remaining zOrders 2, 5 and 7 are replaced by 0, 1 and 2 in the written group.
    const pugi::xml_node group = page.Convert(R"(
        <c controlTypeID="__group__" x="0" y="0" w="50" h="50" measuredW="50" measuredH="50" zOrder="3" locked="true">
          <groupChildrenDescriptors>
            <c controlTypeID="Label" x="0" y="0" w="5" h="5" measuredW="5" measuredH="5" zOrder="7"/>
            <c controlTypeID="__group__" x="0" y="0" w="5" h="5" measuredW="5" measuredH="5" zOrder="2">
              <groupChildrenDescriptors>
                <c controlTypeID="RedX" x="0" y="0" w="5" h="5" measuredW="5" measuredH="5"/>
              </groupChildrenDescriptors>
            </c>
            <c controlTypeID="nothing" x="0" y="0" w="5" h="5" measuredW="5" measuredH="5" zOrder="1">
              <groupChildrenDescriptors>
                <c controlTypeID="RedX" x="0" y="0" w="5" h="5" measuredW="5" measuredH="5"/>
              </groupChildrenDescriptors>
            </c>
            <c controlTypeID="Map" x="0" y="0" w="5" h="5" measuredW="5" measuredH="5" zOrder="5"/>
          </groupChildrenDescriptors>
        </c>)");
    EXPECT_EQ(Attr(group, "controlID"), QStringLiteral("1"));
    // The renumbering concerns children; the converted control itself keeps the zOrder it was read
    // with.
    EXPECT_EQ(Attr(group, "zOrder"), QStringLiteral("3"));
    EXPECT_EQ(Attr(group, "locked"), QStringLiteral("true"));
    QStringList seen;
    // Walks the elements in written order, so the list checks the sorting along with the id, the
    // new zOrder and the parent of each child.
    for (const pugi::xml_node child : group.child("groupChildrenDescriptors").children("control")) {
        seen.append(Attr(child, "controlTypeID") + QLatin1Char(' ') + Attr(child, "controlID") + QLatin1Char(' ') +
                    Attr(child, "zOrder") + QLatin1Char(' ') + Attr(child, "isInGroup"));
    }
    // Read in document order (ids 2, 3, 4 inside, 5), written by zOrder 2, 5, 7.
    EXPECT_EQ(
        seen,
        QStringList({QStringLiteral("__group__ 3 0 1"), QStringLiteral("Map 5 1 1"), QStringLiteral("Label 2 2 1")}));
    // The nested group had the lowest zOrder of the known children and is therefore the first
    // control element, although Label was read before it.
    const pugi::xml_node inner =
        group.child("groupChildrenDescriptors").child("control").child("groupChildrenDescriptors").child("control");
    EXPECT_EQ(Attr(inner, "controlID"), QStringLiteral("4"));
    // A control names its innermost group: 3 is the nested group, not the outer one with id 1.
    EXPECT_EQ(Attr(inner, "isInGroup"), QStringLiteral("3"));
}

TEST(WebControlDescriptor, GroupsNestAtMostAsDeepAsAPageMayHoldThem)
{
    // Builds AGroups groups, each inside the one before, with a single RedX at the centre. For 2
    // that is group, group, RedX, followed by two closing pairs.
    const auto nested = [](int AGroups) {
        std::string xml;
        const std::string size = "x=\"0\" y=\"0\" w=\"5\" h=\"5\" measuredW=\"5\" measuredH=\"5\"";
        for (int i = 0; i < AGroups; ++i)
            xml += "<c controlTypeID=\"__group__\" " + size + "><groupChildrenDescriptors>";
        xml += "<c controlTypeID=\"RedX\" " + size + "/>";
        for (int i = 0; i < AGroups; ++i)
            xml += "</groupChildrenDescriptors></c>";
        return xml;
    };
    TWebPageFixture deepest;
    const pugi::xml_node control = deepest.Convert(nested(KMaxGroupNesting).c_str());
    int groups = 0;
    pugi::xml_node inner = control;
    // Steps down one level per round and counts the groups. It stops at the RedX; a missing child
    // also ends it, because an empty node has no controlTypeID, and then the checks below fail.
    for (; Attr(inner, "controlTypeID") == QLatin1String("__group__"); ++groups)
        inner = inner.child("groupChildrenDescriptors").child("control");
    EXPECT_EQ(groups, KMaxGroupNesting);
    EXPECT_EQ(Attr(inner, "controlTypeID"), QStringLiteral("RedX"));
    // Ids are given on the way down, so the groups take 1 to KMaxGroupNesting and the control in
    // the centre the next one.
    EXPECT_EQ(Attr(inner, "controlID"), QString::number(KMaxGroupNesting + 1));

    TWebPageFixture tooDeep;
    // The limit applies to reading: one more group throws from Read, with no output begun.
    EXPECT_THROW(tooDeep.Read(nested(KMaxGroupNesting + 1).c_str()), EFormatError);
}

TEST(WebControlDescriptor, APageHoldsAtMostAsManyControlsAsAnyPage)
{
    // A group with one child, so it needs two ids on the page. That lets the limit fall between a
    // group and its child.
    const std::string group = "<c controlTypeID=\"__group__\" x=\"0\" y=\"0\" w=\"5\" h=\"5\" measuredW=\"5\" "
                              "measuredH=\"5\"><groupChildrenDescriptors>" +
        Control("RedX") + "</groupChildrenDescriptors></c>";
    // The controls read before on the page, but for the last one or two that fit.
    const auto pageWithRoomFor = [](TWebPageFixture& APage, int ARoom) {
        // Takes ids straight from the owner to stand for controls read earlier, without building
        // them. With ARoom 2 the counter stops two short of KMaxComponentCount.
        for (int i = 0; i < KMaxComponentCount - ARoom; ++i)
            APage.Owner.NextID();
    };
    TWebPageFixture full;
    // Exactly enough room: the group takes the last id but one and its child takes
    // KMaxComponentCount itself, which is still allowed.
    pageWithRoomFor(full, 2);
    const auto des = full.Read(group.c_str());
    ASSERT_TRUE(des);
    ASSERT_EQ(des->Children().size(), 1u);
    EXPECT_EQ(des->Children().front()->ControlID(), quint32(KMaxComponentCount));

    TWebPageFixture over;
    // With room for one, the group takes the last id and its child goes over the limit, so reading
    // the whole group fails.
    pageWithRoomFor(over, 1);
    EXPECT_THROW(over.Read(group.c_str()), EFormatError);
    // The count is the page's: the next page starts again from 1.
    over.Owner.ResetIDs();
    // Resetting works after a failed read too: the same owner hands out 1 again.
    EXPECT_EQ(over.Read(Control("RedX").c_str())->ControlID(), 1u);
}

TEST(WebControlDescriptor, ALaterPropertyOfTheSameNameReplacesTheValue)
{
    // Few properties, and more than a control looks through without its index.
    for (const int fillers : {0, 16, 40}) {
        // The repeated names stand before and after the fillers, so the later value has to replace
        // the earlier one across the whole list, however many properties lie between them.
        std::string props = "<color>255</color><text>a</text>";
        for (int i = 0; i < fillers; ++i)
            props += "<f" + std::to_string(i) + ">v</f" + std::to_string(i) + ">";
        props += "<color>16711680</color><text></text><size>30</size>";
        TWebPageFixture page;
        const auto des = page.Read(Control("Label", props.c_str()).c_str());
        ASSERT_TRUE(des);
        EXPECT_EQ(des->GetProperty(QStringLiteral("color")), QStringLiteral("16711680")) << fillers;
        // An empty value still counts as present, but GetProperty returns the caller's default for
        // it. Code that must tell empty from missing needs HasProperty.
        EXPECT_TRUE(des->HasProperty(QStringLiteral("text"))) << fillers;
        EXPECT_EQ(des->GetProperty(QStringLiteral("text"), QStringLiteral("d")), QStringLiteral("d")) << fillers;
        // Without fillers there is no f0 and the result is an empty string.
        EXPECT_EQ(des->GetProperty(QStringLiteral("f0")), fillers ? QStringLiteral("v") : QString()) << fillers;
        EXPECT_FALSE(des->HasProperty(QStringLiteral("missing"))) << fillers;
        des->ToXML(page.Out);
        const pugi::xml_node control = page.Out.last_child();
        // The later colour counts here as well: 16711680 is 0xFF0000, pure red, and with red and
        // blue swapped it becomes 0x0000FF, or 255.
        EXPECT_EQ(Prop(control, "textColor"), QStringLiteral("255")) << fillers;
        EXPECT_EQ(Prop(control, "textSize"), QStringLiteral("30")) << fillers;
        // An empty text, as a missing one, gives the label's own.
        EXPECT_EQ(Prop(control, "text"), QStringLiteral("%E6%A0%87%E7%AD%BE%E4%B8%80")) << fillers;
    }
}

TEST(WebControlDescriptor, ColourForms)
{
    // The package writes colours as decimal RGB and the project as decimal BGR, so red and blue
    // trade places: 545684 is 0x085394 and becomes 0x945308, which is 9720584. Greys such as
    // 4473924, 0x444444, stay the same. The hex form keeps the RGB order behind an opaque "FF". An
    // empty colour counts as white in both.
    const struct {
        const char* Package;
        const char* Project;
        const char* Hex;
    } cases[] = {
        {"16711680", "255", "$FFFF0000"}, {"255", "16711680", "$FF0000FF"},    {"", "16777215", "$FFFFFFFF"},
        {"0", "0", "$FF000000"},          {"4473924", "4473924", "$FF444444"}, {"545684", "9720584", "$FF085394"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetColorBGRValue(QString::fromLatin1(c.Package)), QString::fromLatin1(c.Project)) << c.Package;
        EXPECT_EQ(GetColorWithHex(QString::fromLatin1(c.Package)), QString::fromLatin1(c.Hex)) << c.Package;
    }
    // Text that is no number is an error, unlike the empty text, which has a default.
    EXPECT_THROW(GetColorBGRValue(QStringLiteral("red")), EFormatError);

    // Dark backgrounds get white text and light ones black. The background's opacity matters too:
    // black at 0.5 gets black text like a light colour, while at 0.75 it still gets white. The two
    // results, 0 and 16777215, read the same in RGB and BGR, so they need no swap.
    const struct {
        const char* Color;
        double Alpha;
        const char* Foreground;
    } foregrounds[] = {
        {"0", 1, "16777215"},        {"16777215", 1, "0"}, {"0", 0.5, "0"},        {"16777215", 0.5, "0"},
        {"16711680", 1, "16777215"}, {"16776960", 1, "0"}, {"255", 1, "16777215"}, {"0", 0.75, "16777215"},
    };
    for (const auto& f : foregrounds)
        EXPECT_EQ(GetForeground(QString::fromLatin1(f.Color), f.Alpha), QString::fromLatin1(f.Foreground))
            << f.Color << " " << f.Alpha;

    TProjectInfo project;
    // The default selection colour depends on the project's skin. The List case in
    // RulesOfTheWebTypes leaves the skin as it is and expects the same 12829635 as here.
    project.ComponentSkinType = McSketch;
    EXPECT_EQ(GetDefaultSelectColorWithStyle(project), QStringLiteral("12829635"));
    project.ComponentSkinType = McWireframe;
    EXPECT_EQ(GetDefaultSelectColorWithStyle(project), QStringLiteral("14075713"));
}

TEST(WebControlDescriptor, UrlDecodeKeepsTheWebEditionsEscapes)
{
    // "%u" normally takes four digits and "%" two, but "%u41%42" shows that a "%u" group of two
    // digits is accepted when another escape follows. A lone "%" at the end is dropped, and "+"
    // stays a plus sign instead of becoming a space. A line feed turns into "\r\n", and a carriage
    // return into two characters, a backslash and an r.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"%u0041%", "A"},  {"%u4E2D%u6587", "中文"}, {"%u41%42", "AB"}, {"%41%62c", "Abc"},
        {"a+b %", "a+b "}, {"%0A", "\r\n"},          {"%0D", "\\r"},    {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLDecode(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
    // A digit that is not hexadecimal, and groups cut off by the end of the text. All give the
    // same message, which is compared because conversion errors pass it on.
    for (const char* bad : {"%G1", "%4", "%u12", "%u12G4"}) {
        try {
            URLDecode(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const EFormatError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Invalid hex digit in URL")) << bad;
        }
    }
}

TEST(WebControlDescriptor, PropertyNamesAndValuesOfTheTable)
{
    TWebPageFixture page;
    // RedX is used because the general properties show up on it directly. Three values, "odd",
    // "sideways" and the rotation 45, are not known, so the expected list shows what replaces
    // them. An empty borderVisible counts as true.
    const pugi::xml_node control =
        page.Convert(Control("RedX",
                             "<remark>%0D%0A</remark><stroke>dotted</stroke>"
                             "<tooltipDirection>NE</tooltipDirection><bgPattern>odd</bgPattern>"
                             "<orientation>sideways</orientation><onOffState>off</onOffState>"
                             "<shapeRotation>45</shapeRotation><size>20</size><unknown>1</unknown>"
                             "<text>%u4F60%20</text><rowHeight>33</rowHeight><align>center</align>"
                             "<borderVisible></borderVisible><italic>true</italic>")
                         .c_str());
    const pugi::xml_node props = control.child("controlProperties");
    // The last entries, backgroundAlpha, isAutoSize and textAlpha, have no source in the input and
    // show written defaults. The text goes through two encodings: "%u4F60" is decoded to one
    // character and written as its three UTF-8 bytes, and the space becomes "+".
    const struct {
        const char* Name;
        const char* Value;
    } expected[] = {
        {"remarkText", "%0D%0A%0D%0A"},
        {"dashMode", "SdDot"},
        {"tipCornerDirection", "AdRightTop"},
        {"phoneType", "PtTopAndBottom"},
        {"direction", "SmVert"},
        {"isOpen", "false"},
        {"triangleType", "TdZero"},
        {"textSize", "20"},
        {"text", "%E4%BD%A0+"},
        {"itemHeight", "33"},
        {"textAlign", "HaCenter"},
        {"borderVisiable", "true"},
        {"backgroundAlpha", "1"},
        {"isAutoSize", "false"},
        {"textAlpha", "1"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(XmlChildText(props, e.Name), QString::fromUtf8(e.Value)) << e.Name;
    // Properties missing from the name table are left out, and a renamed one does not also appear
    // under its package name.
    EXPECT_FALSE(props.child("unknown"));
    EXPECT_FALSE(props.child("remark"));
    // Styles are attributes of a single element and hold a name instead of a flag; a style that
    // was not given has no attribute at all.
    EXPECT_EQ(Attr(props.child("textStyles"), "italic"), QStringLiteral("fsItalic"));
    EXPECT_FALSE(props.child("textStyles").attribute("bold"));

    // The default text size follows the platform; no style, no element.
    TWebPageFixture pad;
    // Set before the conversion, because the platform is looked up then.
    pad.Project.FPlatform = MtPad;
    const pugi::xml_node plain = pad.Convert(Control("RedX").c_str());
    EXPECT_EQ(Prop(plain, "textSize"), QStringLiteral("12"));
    EXPECT_EQ(Prop(plain, "textAlign"), QStringLiteral("HaLeft"));
    EXPECT_FALSE(plain.child("controlProperties").child("textStyles"));
}

TEST(WebControlDescriptor, LinksTakeTheFirstEffectAndFindPagesByTagOrName)
{
    TWebPageFixture page;
    // Attributes and child elements alike; the effects "", "fade", "iris".
    const QString links = QStringLiteral("<link tag=\"P2\" coords=\"1,2,3,4\" effect=\"\"/>"
                                         "<link><tag>x</tag><tagName>首页</tagName><coords>5,6,7,8</coords>"
                                         "<effect> fade </effect></link>"
                                         "<link tag=\"none\" tagName=\"\" coords=\"0,0,1,1\" effect=\"iris\"/>");
    // The link list is XML inside a text value. Without the escaping it would be parsed as child
    // elements of links instead of being its text.
    const std::string xml = Control("Label", ("<links>" + WebEscape(links) + "</links>").c_str());
    const pugi::xml_node control = page.Convert(xml.c_str());
    const pugi::xml_node written = control.child("controlProperties").child("links");
    ASSERT_TRUE(written);
    // One animation is kept for the whole list: the first link's effect is empty and skipped, "
    // fade " is trimmed and taken, and the later "iris" no longer counts.
    EXPECT_EQ(Attr(written, "animate"), QStringLiteral("AmFade"));
    // No link has a duration, so the default of 300 is written.
    EXPECT_EQ(Attr(written, "animateDuration"), QStringLiteral("300"));
    EXPECT_EQ(Attr(written, "Action"), QStringLiteral("1"));
    QStringList targets;
    QStringList coords;
    for (const pugi::xml_node link : written.children("link")) {
        // The ids are new on each run, so only the form is checked: braces around 36 upper-case
        // hex digits and hyphens.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$")).match(Attr(link, "ID")).hasMatch());
        targets.append(Attr(link, "targetPageID"));
        EXPECT_EQ(Attr(link.child("area"), "shape"), QStringLiteral("0"));
        coords.append(Attr(link.child("area"), "coords"));
    }
    // The first tag is a page id. The second, "x", is not, so the name is tried and leads to P1.
    // The third matches neither way; the link is still written, with no target.
    EXPECT_EQ(targets, QStringList({QStringLiteral("P2"), QStringLiteral("P1"), QString()}));
    EXPECT_EQ(coords,
              QStringList({QStringLiteral("(1,2,3,4)"), QStringLiteral("(5,6,7,8)"), QStringLiteral("(0,0,1,1)")}));

    // GetEff trims blanks but respects letter case, so "Fade" is unknown. An unknown or empty
    // effect means no animation, not an error.
    const struct {
        const char* Effect;
        const char* Animate;
    } effects[] = {{"moveLeft", "AmPushLeft"},
                   {"wipeDown", "AmSlideDown"},
                   {" iris ", "AmIris"},
                   {"", "AmNone"},
                   {"Fade", "AmNone"}};
    for (const auto& e : effects)
        EXPECT_EQ(GetEff(QString::fromLatin1(e.Effect)), QString::fromLatin1(e.Animate)) << e.Effect;

    TWebPageFixture timed;
    // The duration follows the same rule as the effect: the empty one of the first link is passed
    // over and the second link's 800 holds for the list.
    const std::string timedXml = Control(
        "RedX",
        ("<links>" + WebEscape(QStringLiteral("<link tag=\"P1\" duration=\"\"/><link duration=\"800\"/>")) + "</links>")
            .c_str());
    const pugi::xml_node timedLinks = timed.Convert(timedXml.c_str()).child("controlProperties").child("links");
    EXPECT_EQ(Attr(timedLinks, "animateDuration"), QStringLiteral("800"));
    EXPECT_EQ(Attr(timedLinks, "animate"), QStringLiteral("AmNone"));
}

TEST(WebControlDescriptor, AFailingControlNamesPageKindControlAndGroup)
{
    const struct {
        const char* Xml;
        const char* Cause;
    } cases[] = {
        {"<c controlTypeID=\"Label\" w=\"1\" h=\"1\" measuredW=\"1\" measuredH=\"1\">"
         "<controlProperties><color>red</color></controlProperties></c>",
         "'red' is not a valid integer value"},
        {"<c controlTypeID=\"RedX\" w=\"1\" h=\"1\" measuredW=\"1\" measuredH=\"1\">"
         "<controlProperties><links>%3Clink</links></controlProperties></c>",
         "The links are no XML"},
        {"<c controlTypeID=\"RedX\" w=\"1\" h=\"1\" measuredW=\"1\" measuredH=\"1\">"
         "<controlProperties><text>%ZZ</text></controlProperties></c>",
         "Invalid hex digit in URL"},
    };
    for (const auto& c : cases) {
        TWebPageFixture page;
        // Reading succeeds in these cases, since property values are stored as text and
        // interpreted only in ToXML. That is where the error is raised.
        auto des = page.Read(c.Xml);
        ASSERT_TRUE(des);
        try {
            des->ToXML(page.Out);
            ADD_FAILURE() << c.Xml;
        } catch (const EControlConvertError& error) {
            // The prefix says where the failure happened: the page id given to the fixture's
            // owner, the type, the id 1 of the first control read on the page, and -1 for no
            // group.
            const QString prefix = QStringLiteral("Control Convert Error : PageID = P1 TypeID = ") +
                des->ControlTypeID() + QStringLiteral(" ; ControlID = 1 ; GroupID = -1 ");
            EXPECT_TRUE(error.Message().startsWith(prefix)) << error.Message().toStdString();
            // The original cause has to survive in the longer message, or the faulty value could
            // not be found from it.
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(c.Cause))) << error.Message().toStdString();
        }
    }
}

// The rules of single web types: each case converts one control and checks the written
// kind and property values ("name=value"; "name=" for an empty one, "!name" for none).
TEST(WebControlCatalogue, RulesOfTheWebTypes)
{
    // The first cases pin down geometry. A dashed HRule 9 high becomes an arrow along its middle,
    // 4.5 rounded to 4, and a dotted VRule 7 wide lies at 3.5 rounded to 4, both half to even. An
    // Arrow's control point is not rounded: curvature 0 in a box of 201 by 101 gives (100.5,50.5),
    // while -1 in 200 by 100 gives (50,75) and the default (50,25).
    const struct {
        // A type has several rows when its result depends on a property. Unknown values are not
        // treated alike: the shape "blob" and the direction "up" are written through unchanged,
        // but the stroke "wavy" becomes SdDot.
        const char* Type;
        // Colours here are decimal RGB, so a 255 is expected as 16711680; the List's
        // interlaceColor is an exception and is written as "$FF0000FF". For Button, a black
        // background at alpha 0.5 gets black text as GetForeground decides, although the alpha is
        // then written as 1.
        const char* Props;
        // Both w and h are given; a -1 takes the measured 100 or 20 that the loop below supplies.
        // The size matters to the line and arrow types, whose points are computed from it.
        const char* Size;
        // Differs from Type where the project has another name for the control, and may depend on
        // Props: HRule stays HRule with a solid stroke and becomes Arrow with a dashed one.
        const char* Kind;
        // Empty and missing texts differ by type. CheckBox writes its own default for a missing
        // text but keeps an empty one, while Button and TextInput turn an empty one into a single
        // space. In VerticalTabBar "a%2Cb%0Ac" gives "a，b,c": the escaped comma becomes a
        // full-width one, which leaves the plain comma for the line break. In MultilineButton the
        // line feed disappears and the carriage return arrives as an escaped backslash and an r.
        std::vector<const char*> Expected;
    } cases[] = {
        {"HRule",
         "<stroke>dashed</stroke>",
         "w=\"100\" h=\"9\"",
         "Arrow",
         {"startPoint=(0,4)", "endPoint=(100,4)", "controlPoint=(0,0)", "dashMode=SdDash", "isCurved=true",
          "thickness=2", "showStartArrow=0", "backgroundColor=0"}},
        {"HRule",
         "<stroke>solid</stroke><color>255</color>",
         "w=\"100\" h=\"9\"",
         "HRule",
         {"!startPoint", "!controlPoint", "backgroundColor=16711680"}},
        {"VRule",
         "<stroke>dotted</stroke>",
         "w=\"7\" h=\"50\"",
         "Arrow",
         {"startPoint=(4,0)", "endPoint=(4,50)", "dashMode=SdDot"}},
        {"Arrow",
         "<curvature>-1</curvature><direction>top</direction>",
         "w=\"200\" h=\"100\"",
         "Arrow",
         {"controlPoint=(50,75)", "isCurved=false", "startPoint=(0,0)", "endPoint=(200,100)", "showEndArrow=1",
          "showStartArrow=1", "dashMode=SdSolid", "Color=0", "textBackgroundAlpha=1"}},
        {"Arrow",
         "<rightArrow>false</rightArrow>",
         "w=\"200\" h=\"100\"",
         "Arrow",
         {"controlPoint=(50,25)", "startPoint=(200,0)", "endPoint=(0,100)", "showStartArrow=0", "showEndArrow=1"}},
        {"Arrow",
         "<curvature>0</curvature><direction>left</direction><leftArrow>false</leftArrow>"
         "<stroke>wavy</stroke>",
         "w=\"201\" h=\"101\"",
         "Arrow",
         {"controlPoint=(100.5,50.5)", "isCurved=true", "startPoint=(0,0)", "showStartArrow=0", "!showEndArrow",
          "dashMode=SdDot"}},
        {"CheckBox",
         "",
         "w=\"100\" h=\"30\"",
         "CheckBox",
         {"text=%E5%A4%8D%E9%80%89%E6%A1%86", "state=MfEnabled", "isAutoSize=true", "backgroundColor=4473924"}},
        {"CheckBox",
         "<text></text><state>disabledSelected</state>",
         "w=\"100\" h=\"30\"",
         "CheckBox",
         {"text=", "state=MfSelectedAndDisabled"}},
        {"RadioButton",
         "<text>%u9009</text><state>selected</state>",
         "w=\"100\" h=\"30\"",
         "RadioButton",
         {"text=%E9%80%89", "state=MfSelected"}},
        {"RoundButton",
         "<shape>blob</shape>",
         "w=\"100\" h=\"30\"",
         "Shape",
         {"shapeBorderType=blob", "textAlign=HaCenter"}},
        {"RoundButton",
         "<shape>dottedrect</shape>",
         "w=\"100\" h=\"30\"",
         "Shape",
         {"shapeBorderType=SbRectangle", "radius=5", "dashMode=SdDash"}},
        {"RoundButton", "", "w=\"100\" h=\"30\"", "Shape", {"shapeBorderType=SbEllipse", "!radius"}},
        {"Button",
         "<color>16711680</color>",
         "w=\"100\" h=\"30\"",
         "Button",
         {"backgroundColor=255", "textColor=16777215", "iconColor=16777215", "buttonStatus=BsNormal",
          "borderVisiable=true", "textAlign=HaCenter", "Size=24"}},
        {"Button",
         "<color>16777215</color><state>focused</state><borderStyle>none</borderStyle><text></text>"
         "<align>right</align>",
         "w=\"100\" h=\"30\"",
         "Button",
         {"textColor=0", "iconColor=0", "buttonStatus=BsFocused", "borderVisiable=false", "textAlign=HaRight",
          "text= "}},
        {"Button",
         "<color>0</color><backgroundAlpha>0.5</backgroundAlpha>",
         "w=\"100\" h=\"30\"",
         "Button",
         {"textColor=0", "backgroundAlpha=1"}},
        {"Label",
         "",
         "w=\"100\" h=\"30\"",
         "Label",
         {"text=%E6%A0%87%E7%AD%BE%E4%B8%80", "textColor=4473924", "!backgroundAlpha", "backgroundColor=16777215"}},
        {"TextInput",
         "<state>disabled</state>",
         "w=\"100\" h=\"30\"",
         "TextInput",
         {"borderColor=12829635", "textColor=12829635", "borderAlpha=1"}},
        {"TextInput",
         "<state>focused</state><text></text>",
         "w=\"100\" h=\"30\"",
         "TextInput",
         {"borderColor=12829635", "text= "}},
        {"TextArea",
         "",
         "w=\"100\" h=\"30\"",
         "TextArea",
         {"backgroundAlpha=0", "borderVisiable=false", "textColor=0"}},
        {"ComboBox",
         "<color>255</color><popup>true</popup>",
         "w=\"100\" h=\"-1\"",
         "ComboBox",
         {"borderColor=16711680", "backgroundColor=16711680", "state=MsEnabled", "unfolded=true"}},
        {"ComboBox",
         "<state>disabled</state>",
         "w=\"100\" h=\"30\"",
         "ComboBox",
         {"state=MsDisabled", "unfolded=false", "backgroundColor=16777215"}},
        {"List",
         "<alternateRowColor>255</alternateRowColor>",
         "w=\"100\" h=\"30\"",
         "List",
         {"interlaceColor=$FF0000FF", "isInterlace=true", "borderVisiable=true", "borderVisible=true", "itemHeight=21",
          "selectedIndex=-1", "selection=-1", "selectedColor=12829635"}},
        {"List",
         "<borderStyle>none</borderStyle><rowHeight>40</rowHeight>",
         "w=\"100\" h=\"30\"",
         "List",
         {"borderVisiable=false", "!borderVisible", "itemHeight=40"}},
        {"DataGrid",
         "",
         "w=\"100\" h=\"30\"",
         "DataGrid",
         {"interlaceColor=15790320", "showHeader=true", "showVLine=true", "showHLine=false", "itemHeight=30"}},
        {"Alert",
         "<selectedIndex>2</selectedIndex>",
         "w=\"100\" h=\"30\"",
         "Alert",
         {"selection=MBNo", "selectedIndex=2"}},
        {"Alert", "", "w=\"100\" h=\"30\"", "Alert", {"selection=MBYes", "selectedIndex=-1"}},
        {"AndroidTab", "", "w=\"100\" h=\"30\"", "Tabs", {"selectedIndex=1", "selection=-1"}},
        {"IOSTabBar", "", "w=\"100\" h=\"30\"", "ScopeBar", {"selectedIndex=1", "selection=1"}},
        {"LinkBar",
         "<borderColor>255</borderColor>",
         "w=\"100\" h=\"30\"",
         "LinkBar",
         {"backgroundColor=16711680", "textColor=9720584", "isAutoSize=true"}},
        {"Link", "<state>disabled</state>", "w=\"100\" h=\"30\"", "Link", {"textColor=12829635", "isAutoSize=true"}},
        {"BreadCrumbs", "", "w=\"100\" h=\"30\"", "BreadCrumbs", {"textColor=9720584", "isAutoSize=true"}},
        {"Tree", "<borderStyle>none</borderStyle>", "w=\"100\" h=\"30\"", "Tree", {"borderStyle=false"}},
        {"Title", "", "w=\"100\" h=\"30\"", "BigTitle", {"textSize=40", "textAlign=HaCenter"}},
        {"SubTitle", "", "w=\"100\" h=\"30\"", "Subtitle", {"textSize=24"}},
        {"VSplitter",
         "<state>disabled</state>",
         "w=\"10\" h=\"100\"",
         "VSplitter",
         {"state=MsDisabled", "progress=30"}},
        {"HSlider", "<value>70</value>", "w=\"100\" h=\"10\"", "HSlider", {"state=MsEnabled", "progress=70"}},
        {"HSplitter", "<state>disabled</state>", "w=\"100\" h=\"10\"", "HSplitter", {"!state", "!progress"}},
        {"ProgressBar",
         "<indeterminate>true</indeterminate><scrollBarValue>55</scrollBarValue>",
         "w=\"100\" h=\"10\"",
         "ProgressBar",
         {"barStyle=MfStripe", "progress=55", "backgroundColor=14540253"}},
        {"AndroidProgressBar",
         "<backgroundAlpha>0.2</backgroundAlpha>",
         "w=\"100\" h=\"10\"",
         "Slider",
         {"backgroundColor=14075713", "backgroundAlpha=1"}},
        {"SearchBox", "<state>inFocus</state>", "w=\"100\" h=\"30\"", "Search", {"state=CsInFocus", "text= "}},
        {"HorizontalScrollBar", "<value>12</value>", "w=\"100\" h=\"10\"", "HorizontalScrollBar", {"progress=12"}},
        {"VerticalTabBar",
         "<text>a%2Cb%0Ac</text><position>right</position>",
         "w=\"100\" h=\"30\"",
         "VerticalTabBar",
         {"text=a，b,c", "direction=HdRight"}},
        {"TabBar",
         "<tabVPosition>bottom</tabVPosition><tabHPosition>center</tabHPosition>",
         "w=\"100\" h=\"30\"",
         "Tab",
         {"direction=VdBottom", "tabPosition=HaCenter"}},
        {"IOSPhone",
         "<bgPattern>topBlueBottom</bgPattern><topBar>false</topBar>",
         "w=\"100\" h=\"30\"",
         "IPhone",
         {"phoneType=PtTopAndBottom", "fullScreen=true"}},
        {"iPhone", "", "w=\"100\" h=\"30\"", "Phone", {"phoneType=PtAllWhite", "fullScreen=false"}},
        {"NumericStepper",
         "<state>disabled</state>",
         "w=\"100\" h=\"30\"",
         "NumericStepper",
         {"backgroundColor=12829635"}},
        {"AndroidList",
         "<color>255</color>",
         "w=\"100\" h=\"30\"",
         "TableView",
         {"backgroundColor=16777215", "textColor=16711680"}},
        {"EditText",
         "<state>disabled</state>",
         "w=\"100\" h=\"30\"",
         "TextField",
         {"state=MsDisabled", "showIcon=true", "textColor=0"}},
        {"Switch", "<onOffState>off</onOffState>", "w=\"100\" h=\"30\"", "Switch", {"isOpen=false"}},
        {"IOSSwitch", "", "w=\"100\" h=\"30\"", "SwitchIOS", {"switchStatus=-1", "!isOpen"}},
        {"DropDownList", "<state>disabled</state>", "w=\"100\" h=\"30\"", "Spinner", {"state=MsDisabled"}},
        {"ActionBar",
         "<color>0</color>",
         "w=\"100\" h=\"30\"",
         "Top ActionBar",
         {"backgroundColor=0", "iconColor=16777215", "iconAlpha=1"}},
        {"IOSSelecter", "", "w=\"100\" h=\"30\"", "Control PopOver", {"textColor=16777215"}},
        {"PointyButton",
         "<direction>left</direction>",
         "w=\"100\" h=\"30\"",
         "PointyButton",
         {"direction=0", "text=%E7%A1%AE%E5%AE%9A", "iconAlpha=1", "iconColor=0"}},
        {"PointyButton", "<direction>up</direction>", "w=\"100\" h=\"30\"", "PointyButton", {"direction=up"}},
        {"IconButton",
         "<color>0</color><shape>rectangle</shape>",
         "w=\"30\" h=\"30\"",
         "IconButton",
         {"iconColor=16777215", "buttonStyle=ISRectangle", "backgroundColor=0", "borderVisiable=true"}},
        {"IconButton",
         "",
         "w=\"30\" h=\"30\"",
         "IconButton",
         {"iconColor=6710886", "buttonStyle=ISCircle", "backgroundColor=16777215", "rotationAngle=TdZero"}},
        {"Icon",
         "<rotation>270</rotation>",
         "w=\"30\" h=\"30\"",
         "Icon",
         {"rotationAngle=TdNinety", "borderAlpha=0", "iconAlpha=1", "textColor=4473924", "borderVisiable=false"}},
        {"ModalScreen", "", "w=\"30\" h=\"30\"", "ModalScreen", {"backgroundColor=0", "backgroundAlpha=0.4"}},
        {"StickyNote", "", "w=\"30\" h=\"30\"", "StickyNote", {"backgroundColor=3326705", "textColor=0"}},
        {"CallOut", "", "w=\"30\" h=\"30\"", "CallOut", {"backgroundAlpha=0.5", "backgroundColor=65535"}},
        {"HCurly",
         "",
         "w=\"30\" h=\"30\"",
         "HCurly",
         {"direction=DrTop", "backgroundColor=4473924", "backgroundAlpha=1", "!textAlign"}},
        {"VCurly", "<direction>left</direction>", "w=\"30\" h=\"30\"", "VCurly", {"direction=DrRight"}},
        {"FreeDrawing",
         "<path>1,2%7C3,4</path>",
         "w=\"30\" h=\"30\"",
         "Graffiti",
         {"pointList=(1,2)|(3,4)", "strokeThickness=6", "backgroundColor=925946"}},
        {"MultilineButton",
         "<text>a%0Ab%0Dc</text>",
         "w=\"30\" h=\"30\"",
         "Button",
         {"text=ab%5Crc", "textAlign=HaCenter"}},
        {"DateChooser", "", "w=\"30\" h=\"30\"", "DateTimePicker", {"backgroundColor=4473924"}},
        {"ColorPicker", "", "w=\"30\" h=\"30\"", "ColorPicker", {"backgroundColor=14972971"}},
        {"LabelTextInput", "", "w=\"30\" h=\"30\"", "LabelTextInput", {"state=enabled"}},
        {"Tooltip", "", "w=\"30\" h=\"30\"", "ToolTip", {"backgroundColor=16777215", "textAlign=HaCenter"}},
    };
    for (const auto& c : cases) {
        // A new page for each case, so that neither ids nor earlier output carry over.
        TWebPageFixture page;
        const std::string xml = std::string("<c controlTypeID=\"") + c.Type + "\" x=\"0\" y=\"0\" " + c.Size +
            " measuredW=\"100\" measuredH=\"20\"><controlProperties>" + c.Props + "</controlProperties></c>";
        const pugi::xml_node control = page.Convert(xml.c_str());
        // Fatal, because reading properties of an empty node would only add failures that hide the
        // missing type.
        ASSERT_TRUE(control) << c.Type;
        EXPECT_EQ(Attr(control, "controlTypeID"), QString::fromUtf8(c.Kind)) << c.Type << " " << c.Props;
        const pugi::xml_node props = control.child("controlProperties");
        for (const char* expected : c.Expected) {
            const QString text = QString::fromUtf8(expected);
            // Must be handled before the split at '=', since these entries contain none.
            if (text.startsWith(QLatin1Char('!'))) {
                EXPECT_FALSE(props.child(text.mid(1).toUtf8().constData()))
                    << c.Type << " " << c.Props << " " << expected;
                continue;
            }
            // Splits at the first '=' only, so a value may contain one itself. In "text= " the
            // blank after it belongs to the value.
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            const pugi::xml_node child = props.child(text.left(equals).toUtf8().constData());
            // Checked apart from the value, because pugixml returns an empty string for a missing
            // element too; without this, "text=" would pass when no text was written.
            EXPECT_TRUE(child) << c.Type << " " << c.Props << " " << expected;
            // Reads the tree just built, without saving and parsing it again. By default pugixml's
            // parser drops text made up of blanks, and the single space some types write would be
            // lost.
            EXPECT_EQ(QString::fromUtf8(child.text().get()), text.mid(equals + 1))
                << c.Type << " " << c.Props << " " << expected;
        }
    }
}

TEST(WebControlCatalogue, AComboBoxsMeasuredHeightIsItsWrittenHeight)
{
    TWebPageFixture page;
    // A height of -1 first takes the measured 30, which is then written for both attributes.
    const pugi::xml_node control = page.Convert(Control("ComboBox", "", "w=\"100\" h=\"-1\"").c_str());
    EXPECT_EQ(Attr(control, "h"), QStringLiteral("30"));
    EXPECT_EQ(Attr(control, "measuredH"), QStringLiteral("30"));
    const pugi::xml_node other = page.Convert(Control("ComboBox", "", "w=\"100\" h=\"24\"").c_str());
    // The package says 30 for the measured height, but the given height of 24 is written in its
    // place. Other types keep the measured value they were read with.
    EXPECT_EQ(Attr(other, "measuredH"), QStringLiteral("24"));
}

TEST(WebControlCatalogue, PicturesOfThePackageStayKeysAndOthersGoToTheImport)
{
    TWebPageFixture page;
    QStringList fetched;
    // Stands in for the import: it records the address asked for and answers with a key numbered
    // by the count so far. The keys K1 and K2 below therefore also tell in which order pictures
    // were requested.
    page.Project.LoadResource = [&](const QString& AURL) {
        fetched.append(AURL);
        return QStringLiteral("K%1.png").arg(fetched.size());
    };
    // The source decodes to "RES/a/b.png". The leading "RES/" marks a picture of the package, so
    // it is cut off and the rest is the key. The crop decodes to "1,2,3,4|ellipse" and is split
    // into a rectangle and a clip shape.
    const pugi::xml_node own = page.Convert(
        Control("Image", "<src>RES%2Fa%2Fb.png</src><crop>1,2,3,4%7Cellipse</crop><filter>true</filter>").c_str());
    EXPECT_EQ(Prop(own, "URL"), QStringLiteral("a/b.png"));
    EXPECT_EQ(Prop(own, "cropRect"), QStringLiteral("(1,2,3,4)"));
    EXPECT_EQ(Prop(own, "clipShapeType"), QStringLiteral("SbEllipse"));
    // The filter values sit in an element of their own, hence the lookup from filter and not
    // through Prop.
    EXPECT_EQ(XmlChildText(own.child("controlProperties").child("filter"), "filterType"), QStringLiteral("1"));
    EXPECT_EQ(XmlChildText(own.child("controlProperties").child("filter"), "filterSketchValue"),
              QStringLiteral("3.75"));
    EXPECT_EQ(Prop(own, "borderVisiable"), QStringLiteral("false"));
    // The hook was set, yet a picture of the package must not be requested through it.
    EXPECT_TRUE(fetched.isEmpty());

    const pugi::xml_node web = page.Convert(Control("Image", "<src>http%3A%2F%2Fexample.test%2Fp.png</src>").c_str());
    // The hook receives the decoded address, not the escaped text of the property.
    EXPECT_EQ(fetched, QStringList({QStringLiteral("http://example.test/p.png")}));
    EXPECT_EQ(Prop(web, "URL"), QStringLiteral("K1.png"));
    EXPECT_FALSE(web.child("controlProperties").child("cropRect"));

    const pugi::xml_node flow = page.Convert(
        Control("CoverFlow", "<src>x.png</src><verticalScrollbar>true</verticalScrollbar><value>4</value>").c_str());
    // A source without the "RES/" mark goes to the hook even when it is no full address, and
    // CoverFlow uses the same path as Image.
    EXPECT_EQ(Prop(flow, "URL"), QStringLiteral("K2.png"));
    const pugi::xml_node scrollbar = flow.child("controlProperties").child("scrollbar");
    EXPECT_FALSE(scrollbar.child("verticalScrollbar"));
    // The value 4 arrives as the progress of the horizontal bar, although the property asking for
    // the bar is named verticalScrollbar.
    EXPECT_EQ(XmlChildText(scrollbar.child("horizontalScrollbar"), "progress"), QStringLiteral("4"));
    // Two properties, verticalScrollbar and value, feed the scrollbar element; they must share one
    // and not write one each.
    EXPECT_EQ(std::distance(flow.child("controlProperties").children("scrollbar").begin(),
                            flow.child("controlProperties").children("scrollbar").end()),
              1);

    // Without the import's hook nothing is fetched.
    TWebPageFixture alone;
    const pugi::xml_node none = alone.Convert(Control("Image", "<src>x.png</src>").c_str());
    // The source is then written as it came, so the conversion also works where no import is
    // running.
    EXPECT_EQ(Prop(none, "URL"), QStringLiteral("x.png"));
}

TEST(WebControlCatalogue, TheParagraphsDefaultTextNamesTheSiteWhenThereIsOne)
{
    TWebPageFixture page;
    const QString first = QStringLiteral("免费，够用，敏捷，{color:#ff0000} *Vantplex，国内最专业的原型图工具*{color}");
    // The written text is percent-encoded, so it is decoded before the comparison.
    EXPECT_EQ(UrlDecodeToText(Prop(page.Convert(Control("Paragraph").c_str()), "text")), first);
    // Changed between two conversions on the same page: the default text is put together at each
    // conversion, and the site's address is added on a line of its own.
    page.Project.WebSiteURL = QStringLiteral("https://www.example.test");
    EXPECT_EQ(UrlDecodeToText(Prop(page.Convert(Control("Paragraph").c_str()), "text")),
              first + QStringLiteral("\r\n访问地址， [https://www.example.test]"));
    // TagCloud is written as a TextArea like Paragraph, but brings its own default text, so the
    // two cannot share one default per written kind.
    const pugi::xml_node cloud = page.Convert(Control("TagCloud").c_str());
    EXPECT_TRUE(UrlDecodeToText(Prop(cloud, "text")).startsWith(QStringLiteral("原型 原型图")));
    EXPECT_EQ(Prop(cloud, "borderVisiable"), QStringLiteral("false"));
    EXPECT_EQ(Prop(cloud, "backgroundAlpha"), QStringLiteral("0"));
    // A given text replaces the default completely, including the line with the address, although
    // the address is still set here.
    EXPECT_EQ(Prop(page.Convert(Control("Paragraph", "<text>hi</text>").c_str()), "text"), QStringLiteral("hi"));
}

TEST(WebControlCatalogue, TheLinkBarsStyleChildIsWrittenAsItStands)
{
    TWebPageFixture page;
    const pugi::xml_node props =
        page.Convert(Control("Link Bar", "<bold>true</bold>").c_str()).child("controlProperties");
    // Two elements with nearly the same name stand side by side. textStyle, with the underline, is
    // there although no such property was given; textStyles holds the styles that come from the
    // control's properties, here bold. Renaming or merging either would lose one of them.
    EXPECT_EQ(Attr(props.child("textStyle"), "underLine"), QStringLiteral("fsUnderline"));
    EXPECT_EQ(Attr(props.child("textStyles"), "bold"), QStringLiteral("fsBold"));
}

} // namespace
