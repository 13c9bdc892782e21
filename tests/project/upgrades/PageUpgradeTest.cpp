// Page upgrades: real page files of each older format go through the upgrade and are
// compared element for element with the page written by hand for them; the colour and
// integer texts of old files; the entry points' modes and errors.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <limits>
#include <string>

#include "components/ComponentServices.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectTestSupport.h"
#include "project/ProjectXml.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"
#include "project/upgrades/ComDataUpdate.h"
#include "project/upgrades/VclColors.h"
#include "UpgradeTestSupport.h"

using namespace vantplex::test;

namespace {

// Fixture for the tests that push pages or fragments through the upgrade. The colour-rule,
// integer-text and platform-name tests use plain TEST instead, as they call conversion functions
// directly and need no page.
class PageUpgradeTest : public UpgradeTestBase {
protected:
    // Upgrades AName.vbx and compares it with AName.expected.vbx. Both sides go through
    // CanonicalXml, so the comparison is on the canonical form, not on raw bytes. The checks are
    // EXPECT, not ASSERT, so a loop over several pages goes on after one of them differs.
    void ExpectUpgradesToExpected(const QString& AName)
    {
        // Adds the fixture name to failure messages; without it a failure inside a loop over pages
        // would not tell which page broke.
        SCOPED_TRACE(AName.toStdString());
        // Restarts the GUID count, since one test can send several pages through here and a page's
        // result must not depend on those upgraded before it.
        GuidCount = 0;
        const QByteArray result = UpdatePageStream(ReadUpgradeFixture(AName + QStringLiteral(".vbx")));
        // Checked on the raw bytes, before CanonicalXml parses them: a byte-order mark would put
        // three bytes in front of the declaration and make startsWith fail.
        EXPECT_TRUE(result.startsWith("<?xml")) << "declaration first, no byte-order mark";
        EXPECT_EQ(CanonicalXml(result), CanonicalXml(ReadUpgradeFixture(AName + QStringLiteral(".expected.vbx"))));
    }
};

} // namespace

// Adding a format step means adding its pair of fixture files and its name here, so that the new
// boundary is covered from both sides.
TEST_F(PageUpgradeTest, EachOlderPageUpgradesToItsExpectedPage)
{
    // One page per step boundary: a page at "3.1" gets only the step "3.1", one at "2.9"
    // the steps "2.9" to "3.1"; a page without a version gets every step.
    for (const char* name : {"v3.1", "v3.0", "v2.9", "v2.8", "v2.7", "v2.6", "v2.5", "v2.4", "v2.3-web", "v2.2",
                             "v2.0-desktop", "v2.0-mobile", "noversion"})
        ExpectUpgradesToExpected(QString::fromLatin1(name));
}

TEST_F(PageUpgradeTest, CurrentPagesComeBackUnchanged)
{
    const QByteArray page = ReadUpgradeFixture("v3.2.vbx");
    EXPECT_EQ(CanonicalXml(UpdatePageStream(page)), CanonicalXml(page));

    // The same page again, this time through UpdateComData on a parsed document with the version
    // passed in by the caller. No step applies to "3.2", so the saved document must still equal
    // the input.
    pugi::xml_document doc;
    ProjectXml::LoadDocument(doc, page);
    UpdateComData(doc.document_element(), QStringLiteral("3.2"), MtMobile);
    EXPECT_EQ(CanonicalXml(ProjectXml::SaveDocument(doc, false)), CanonicalXml(page));
    // Covers both calls above: neither may draw a GUID for a page that is already current. The
    // test does not reset the count itself, so it relies on starting at zero.
    EXPECT_EQ(GuidCount, 0);
}

// Under a German locale the decimal separator is a comma, so a locale-dependent parse of a text
// such as "0.7" would stop at the point. The results must equal the same expected files as in the
// default locale.
TEST_F(PageUpgradeTest, DecimalsReadTheSameUnderACommaLocale)
{
    const QLocale before;
    // Copied into a std::string because the buffer setlocale returns may be overwritten by the
    // next call, and the name is needed again for the restore below.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Where the system lacks this locale, setlocale returns null and changes nothing; the test
    // then covers only the Qt default locale set above.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // when the system has it
    ExpectUpgradesToExpected(QStringLiteral("v3.0"));
    ExpectUpgradesToExpected(QStringLiteral("v2.9"));
    // Both settings are process-wide, so they are put back for the tests that run later.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(before);
}

TEST_F(PageUpgradeTest, ZOrdersAreRenumberedOnlyForWebEditionPages)
{
    // The same page with a GUID in the 8-4-4-4-12 form keeps its z-orders.
    QByteArray page = ReadUpgradeFixture("v2.3-web.vbx");
    // The ID without dashes is what marks the page as a web edition page. The search text must
    // match the fixture's ID exactly: with no match the page would stay a web page, be renumbered,
    // and fail the comparison below.
    page.replace("0A1B2C3D4E5F60718293A4B5C6D7E8F9", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    pugi::xml_document doc;
    ProjectXml::LoadDocument(doc, UpdatePageStream(page));
    QStringList zOrders;
    for (const pugi::xpath_node& node : doc.select_nodes("//control"))
        zOrders << QString::fromUtf8(node.node().attribute("zOrder").value());
    // The values keep their original order and gaps. The last control has no z-order value, which
    // pugixml reads as an empty string, and the upgrade must not invent one.
    EXPECT_EQ(zOrders, QStringList({"7", "3", "4", "9", ""}));
}

TEST_F(PageUpgradeTest, UnreadableValuesRaiseAndLeaveThePageToTheCaller)
{
    // Values read without a fallback: the colour of the colour rule and the Boolean and
    // decimal values of the common properties.
    for (const char* props : {"<backgroundColor>red</backgroundColor>", "<borderColor></borderColor>",
                              "<isAutoSize>maybe</isAutoSize>", "<opacity>half</opacity>", "<canMove>1x</canMove>"}) {
        // Puts one bad property at a time into an otherwise plain page, so an exception can only
        // come from that value. The empty borderColor shows that an element without text counts as
        // unreadable, not as absent.
        const QByteArray page = QByteArray("<vantup version=\"3.0\"><controls><control controlTypeID=\"Label\">"
                                           "<controlProperties>") +
            props + "</controlProperties></control></controls></vantup>";
        EXPECT_THROW(UpdatePageStream(page), EFormatError) << props;
    }
    // Opacities and text colours have fallbacks.
    const QByteArray page("<vantup version=\"3.0\"><controls><control controlTypeID=\"Label\"><controlProperties>"
                          "<borderColor>255</borderColor><borderAlpha>much</borderAlpha>"
                          "<textColor>blue</textColor><textAlpha>0.7</textAlpha>"
                          "</controlProperties></control></controls></vantup>");
    pugi::xml_document doc;
    ProjectXml::LoadDocument(doc, UpdatePageStream(page));
    const pugi::xml_node props = doc.select_node("//controlProperties").node();
    // 255 is red in the low byte, and the unreadable opacity "much" falls back to opaque:
    // 0xFFFF0000 is 4294901760.
    EXPECT_STREQ(props.child("borderColor").text().get(), "4294901760");
    // The unreadable colour "blue" falls back to black while the readable opacity still counts:
    // 0.7 * 255 = 178.5, rounded to the even 178, which is the B2 in the high byte.
    EXPECT_STREQ(props.child("textSet").attribute("textColor").value(), "2986344448"); // #B2000000

    // Truncated XML raises the same exception type as an unreadable value, so a caller needs only
    // one handler.
    EXPECT_THROW(UpdatePageStream("<vantup version=\"2.0\"><controls>"), EFormatError);
}

TEST(PageUpgrade, ColourRuleRoundsTheOpacityHalfToEven)
{
    struct Case {
        // Old colours hold blue, green and red from the high to the low byte, and may be negative
        // when they were saved as signed 32-bit numbers. 64 bits take both the signed and the
        // unsigned spelling.
        qint64 Color;
        double Opacity;
        quint32 Expected;
    };
    // The result has alpha on top and red and blue swapped: 0x102030 has blue 10, green 20 and red
    // 30, and becomes 302010 below the alpha. The halves pin the rounding: 178.5 goes down to 178
    // (B2) but 229.5 goes up to 230 (E6), so rounding halves always up or always down would fail
    // one of them.
    const Case cases[] = {
        {255, 0.5, 2164195328u},                                     // alpha 127.5 -> 128, red
        {16711680, 1, 4278190335u},                                  // opaque blue
        {-12303292, 1, 4282664004u},                                 // signed #FF444444
        {0x7F123456, 1, 0xFF563412u},                                // the high byte is ignored
        {0x102030, 0.7, 0xB2302010u},                                // 178.5 -> 178
        {0x102030, 0.3, 0x4C302010u},                                // 76.5 -> 76
        {0x102030, 0.9, 0xE6302010u},                                // 229.5 -> 230
        {0x102030, 0, 0x00302010u},    {0x102030, 1.5, 0xFF302010u}, // never beyond opaque
        {0x102030, -0.5, 0x00302010u},                               // nor below transparent
    };
    for (const Case& c : cases)
        EXPECT_EQ(OldColorToAlphaColor(c.Color, c.Opacity), c.Expected) << c.Color << " " << c.Opacity;
}

TEST(PageUpgrade, ColourIdentifiersAndIntegerTexts)
{
    // Names are matched without regard to case. Plain colours have red in the low byte, so clRed
    // is 0x0000FF; system colours such as clBtnFace carry FF in the high byte and an index in the
    // low one. Integer texts may have leading spaces, a sign, and a "$" or "0x" prefix, and "-$10"
    // is -16, or 0xFFFFFFF0.
    const QList<std::pair<const char*, quint32>> colours = {{"clBlack", 0x000000},
                                                            {"clMaroon", 0x000080},
                                                            {"clGreen", 0x008000},
                                                            {"clOlive", 0x008080},
                                                            {"clNavy", 0x800000},
                                                            {"clPurple", 0x800080},
                                                            {"clTeal", 0x808000},
                                                            {"clGray", 0x808080},
                                                            {"clSilver", 0xC0C0C0},
                                                            {"clRed", 0x0000FF},
                                                            {"clLime", 0x00FF00},
                                                            {"clYellow", 0x00FFFF},
                                                            {"clBlue", 0xFF0000},
                                                            {"clFuchsia", 0xFF00FF},
                                                            {"clAqua", 0xFFFF00},
                                                            {"clWhite", 0xFFFFFF},
                                                            {"clMoneyGreen", 0xC0DCC0},
                                                            {"clSkyBlue", 0xF0CAA6},
                                                            {"clCream", 0xF0FBFF},
                                                            {"clMedGray", 0xA4A0A0},
                                                            {"clLtGray", 0xC0C0C0},
                                                            {"clDkGray", 0x808080},
                                                            {"clNone", 0x1FFFFFFF},
                                                            {"clDefault", 0x20000000},
                                                            {"clScrollBar", 0xFF000000},
                                                            {"clBtnFace", 0xFF00000F},
                                                            {"clInfoBk", 0xFF000018},
                                                            {"clHotLight", 0xFF00001A},
                                                            {"clMenuBar", 0xFF00001E},
                                                            {"CLRED", 0x0000FF},
                                                            {"clbtnface", 0xFF00000F},
                                                            {"123", 123},
                                                            {"-1", 0xFFFFFFFF},
                                                            {"+7", 7},
                                                            {" 12", 12},
                                                            {"$FF", 255},
                                                            {"0x1f", 31},
                                                            {"0XFFFFFFFF", 0xFFFFFFFF},
                                                            {"-$10", 0xFFFFFFF0},
                                                            {"2147483647", 0x7FFFFFFF},
                                                            {"-2147483648", 0x80000000}};
    // The cast compares bit patterns, so "-1" and "0XFFFFFFFF" both match 0xFFFFFFFF.
    for (const auto& [text, value] : colours)
        EXPECT_EQ(static_cast<quint32>(StringToColor(QString::fromUtf8(text))), value) << text;

    // Marks the limits of the accepted texts: trailing spaces fail though leading ones pass, a
    // sign must stand before the prefix, and a prefix needs digits. Decimal 2147483648 is one past
    // the signed 32-bit range, while hexadecimal may fill 32 bits but not need a 33rd. Full-width
    // letters and digits are not taken for their ASCII forms.
    for (const char* text : {"nonsense", "", "Red", "clRedd", "12 ", "1.5", "1,5", "2147483648", "$100000000", "0x",
                             "$", "$-1", "$0x10", "--1", "1e3", "ｃlRed", "１２"})
        EXPECT_THROW(StringToColor(QString::fromUtf8(text)), EFormatError) << text;

    EXPECT_EQ(TextToVclInt64("4294967295"), 4294967295LL);
    EXPECT_EQ(TextToVclInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // Hexadecimal fills all 64 bits and wraps to a negative number, whereas the decimal text one
    // past the maximum below yields no value.
    EXPECT_EQ(TextToVclInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(TextToVclInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(TextToVclInt64("0.0"), std::nullopt);
}

TEST_F(PageUpgradeTest, ComponentSheetsTemplatesAndFragmentsByMode)
{
    // A fragment without a version gets every step, but keeps its version attribute as it is.
    const QString loose = QStringLiteral("<fragment platform=\"MtDesktop\"><control controlTypeID=\"Label\">"
                                         "<controlProperties><links animate=\"3\"/></controlProperties>"
                                         "</control></fragment>");
    const QString versioned = QString(loose).replace("<fragment ", "<fragment version=\"3.0\" ");
    // Parses the result again and reads the attribute that a step rewrites from "3" to "AmNone",
    // so "3" means that no step ran.
    const auto animate = [](const QString& AXml) {
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc, AXml.toUtf8());
        return QString::fromUtf8(doc.select_node("//links").node().attribute("animate").value());
    };
    // A missing version attribute reads as an empty string, which is what the template check below
    // expects.
    const auto version = [](const QString& AXml) {
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc, AXml.toUtf8());
        return QString::fromUtf8(doc.document_element().attribute("version").value());
    };
    EXPECT_EQ(animate(UpdateComXmlText(loose, cxmPageFragment)), "AmNone");
    EXPECT_EQ(animate(UpdateComXmlText(loose, cxmPageTemplate)), "AmNone");
    EXPECT_EQ(version(UpdateComXmlText(loose, cxmPageTemplate)), "");
    // Component sheets only with a version; other modes never.
    EXPECT_EQ(animate(UpdateComXmlText(loose, cxmCustomComponents)), "3");
    EXPECT_EQ(animate(UpdateComXmlText(loose, 2)), "3");
    // Reset so that the count below belongs to the sheet alone and not to the fragments upgraded
    // above.
    GuidCount = 0;
    const QString sheet = UpdateComXmlText(versioned, cxmCustomComponents);
    EXPECT_EQ(version(sheet), "3.0");
    // The version stays at "3.0" even after the steps have run, so the rewritten event is the
    // evidence that they did.
    EXPECT_TRUE(sheet.contains("eventType=\"AtClick\"")) << sheet.toStdString();
    EXPECT_EQ(GuidCount, 1);

    EXPECT_THROW(UpdateComXmlText(QStringLiteral("<a><b></a>"), cxmPageFragment), EFormatError);
    // Nothing to upgrade without a root element.
    EXPECT_NO_THROW(UpdateComXmlText(QStringLiteral("<!-- empty -->"), cxmPageFragment));
    EXPECT_NO_THROW(UpdatePageStream(QByteArray()));
}

TEST_F(PageUpgradeTest, XmlTextsKeepTheirCharactersWhateverTheirDeclarationSays)
{
    // The text is decoded already; a declaration naming another encoding must not make
    // the reader decode it again.
    const QString fragment = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                            "<fragment><control controlTypeID=\"Label\"><controlProperties>"
                                            "<caption>Menü 中</caption><text>Menü 中</text>"
                                            "</controlProperties></control></fragment>");
    const auto child = [](const QString& AXml, const char* APath) {
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc, AXml.toUtf8());
        return QString::fromUtf8(doc.select_node(APath).node().text().get());
    };
    // Mode 2 runs no step, yet its text must come through with the same characters.
    EXPECT_EQ(child(UpdateComXmlText(fragment, 2), "//caption"), QStringLiteral("Menü 中"));
    const QString upgraded = UpdateComXmlText(fragment, cxmPageFragment);
    EXPECT_EQ(child(upgraded, "//caption"), QStringLiteral("Menü 中"));
    // The text moves into textSet percent-encoded as UTF-8, with "+" for the space. A second
    // decoding as ISO-8859-1 would split "ü" into two characters and give %C3%83%C2%BC instead of
    // %C3%BC.
    EXPECT_EQ(child(upgraded, "//textSet/text"), QStringLiteral("Men%C3%BC+%E4%B8%AD"));
}

TEST_F(PageUpgradeTest, UpgradesReadWithTheProjectFilesNestingBound)
{
    // Texts nesting deeper than any project file may are refused before a step walks them.
    QByteArray page("<vantup version=\"2.0\" ID=\"0A1B2C3D4E5F60718293A4B5C6D7E8F9\"><controls>");
    // A repeat adds three nested elements, so KMaxXmlDepth / 3 + 1 repeats exceed the bound
    // whatever the integer division drops: a bound of 100 would give 34 repeats and 102 levels,
    // plus the two outer elements.
    page += QByteArray("<control controlTypeID=\"__group__\"><controlProperties><groupChildrenDescriptors>")
                .repeated(KMaxXmlDepth / 3 + 1);
    page += QByteArray("</groupChildrenDescriptors></controlProperties></control>").repeated(KMaxXmlDepth / 3 + 1);
    page += "</controls></vantup>";
    EXPECT_THROW(UpdatePageStream(page), EFormatError);
    // The text entry point must keep the same bound as the stream one.
    EXPECT_THROW(UpdateComXmlText(QString::fromUtf8(page), cxmPageFragment), EFormatError);
}

TEST_F(PageUpgradeTest, CanvasOutlinesBecomeShapeOutlines)
{
    struct Case {
        const char* Props; // the former "Canvas"'s outline children
        const char* Shape; // then: shapeBorderType, radius, dashMode ("" when missing)
        const char* Radius;
        const char* DashMode;
    };
    // A round shapeBorderType becomes SbRectangle with radius 18 unless a radius is given; a
    // dotted one also gets SdDash. Shape names that are not recognised become SbRectangle, and the
    // lower-case sbellipse counts as one of those, although sbrounddotrectangle is matched in any
    // case. With the older borderType, BtRoundRectangle and BtDottedLine keep the radius, while
    // BtRectangle and the unknown BtWavy set it to 0. With neither element the radius stays as it
    // was.
    const Case cases[] = {
        {"<shapeBorderType>SbRoundRectangle</shapeBorderType>", "SbRectangle", "18", ""},
        {"<shapeBorderType>sbrounddotrectangle</shapeBorderType>", "SbRectangle", "18", "SdDash"},
        {"<shapeBorderType>SbRoundRectangle</shapeBorderType><radius>5</radius>", "SbRectangle", "5", ""},
        {"<shapeBorderType>SbEllipse</shapeBorderType><radius>5</radius>", "SbEllipse", "5", ""},
        {"<shapeBorderType>SbStar</shapeBorderType>", "SbStar", "", ""},
        {"<shapeBorderType>SbHexagon</shapeBorderType>", "SbRectangle", "", ""},
        {"<shapeBorderType>sbellipse</shapeBorderType>", "SbRectangle", "", ""},
        {"<borderType>BtRectangle</borderType><radius>9</radius>", "SbRectangle", "0", ""},
        {"<borderType>BtRoundRectangle</borderType><radius>9</radius>", "SbRectangle", "9", ""},
        {"<borderType>BtDottedLine</borderType><radius>9</radius>", "SbRectangle", "9", "SdDash"},
        {"<borderType>BtWavy</borderType><radius>9</radius>", "SbRectangle", "0", ""},
        {"<radius>9</radius>", "SbRectangle", "9", ""},
    };
    for (const Case& c : cases) {
        const QByteArray page = QByteArray("<vantup version=\"3.0\"><controls><control controlTypeID=\"Canvas\">"
                                           "<controlProperties>") +
            c.Props + "</controlProperties></control></controls></vantup>";
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc, UpdatePageStream(page));
        const pugi::xml_node control = doc.select_node("//control").node();
        const pugi::xml_node props = control.child("controlProperties");
        EXPECT_STREQ(control.attribute("controlTypeID").value(), "Shape") << c.Props;
        // A child that is missing reads as an empty text in pugixml, so "" in the table stands for
        // an element that must not be there.
        EXPECT_STREQ(props.child("shapeBorderType").text().get(), c.Shape) << c.Props;
        EXPECT_STREQ(props.child("radius").text().get(), c.Radius) << c.Props;
        EXPECT_STREQ(props.child("dashMode").text().get(), c.DashMode) << c.Props;
    }
}

TEST(PageUpgrade, PlatformNames)
{
    EXPECT_EQ(GetPlatform("MtDesktop"), MtDesktop);
    EXPECT_EQ(GetPlatform("MtPad"), MtPad);
    // Platform names are case-sensitive, and an unknown or empty name gives no value instead of a
    // default platform.
    EXPECT_EQ(GetPlatform("mtdesktop"), std::nullopt);
    EXPECT_EQ(GetPlatform(""), std::nullopt);
}

TEST_F(PageUpgradeTest, OldPagesOfAProjectAreUpgradedWhenConverted)
{
    InstallProjectServices();
    TIndexHarness h;
    auto* page = new TVantPage(QStringLiteral("Old"), h.Index->MainModule(), QStringLiteral("OLD-1"));
    h.Index->MainModule()->AppendChild(page);
    // The stream is stored under the same ID the page was created with, which is how the page
    // finds its old content when it is converted.
    h.Proxy->AddStream(QStringLiteral("OLD-1"), ReadUpgradeFixture("v2.8.vbx"));
    page->ConvertPageCompatible();
    // The converter and the factory are global, so they are cleared before the first ASSERT: a
    // failing ASSERT leaves the test at once and would otherwise hand them on to later tests.
    TVantPage::SetPageFormatConverter(nullptr);
    SetComFactory(nullptr);

    // ASSERT, because the lines below dereference the document.
    ASSERT_NE(page->GetPageDocument(), nullptr);
    EXPECT_EQ(page->GetPageDocument()->GetPageVersion(), "3.2");
    const pugi::xml_node first = page->GetPageDocument()->GetControlsData().child("control");
    // 4282664004 is 0xFF444444, an opaque grey in the new form, so the conversion ran the upgrade
    // and did not merely load the page.
    EXPECT_STREQ(first.child("controlProperties").child("basic").attribute("borderColor").value(), "4282664004");
}
