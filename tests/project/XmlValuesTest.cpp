// Value forms shared by the component element, the interaction lists and the project files.

#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectXml.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

// With format_raw pugixml adds no indentation and no line breaks, so a whole element can be
// compared with a one-line literal, attribute order included.
std::string Print(const pugi::xml_node& ANode)
{
    std::ostringstream out;
    ANode.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

TEST(XmlValues, BooleanTextsOfTheElementAndOfProjectFiles)
{
    // The element takes "True"/"False" in any case and integers; project files also decimals.
    struct Case {
        // Read as Latin-1, which is enough here because the rows hold only ASCII.
        const char* text;
        // What TryXmlTextToBool must give; nullopt means that it returns false and refuses the
        // text.
        std::optional<bool> element;
        // What ProjectXml::ParseBool must give for the same text; nullopt again means refused.
        std::optional<bool> project;
    };
    // Blanks around a text are ignored by both readers, and a number is true when it is not zero.
    // "0.5" and "0,0" separate the two: the element refuses both, while project files read true
    // and false, with either decimal sign. "inf" is refused even though many float parsers would
    // take it.
    const Case cases[] = {{"True", true, true},
                          {" fALSE ", false, false},
                          {"0", false, false},
                          {"-3", true, true},
                          {"0.5", std::nullopt, true},
                          {"0,0", std::nullopt, false},
                          {"yes", std::nullopt, std::nullopt},
                          {"", std::nullopt, std::nullopt},
                          {"inf", std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // Only looked at when the reader returned true; a refusal is turned into nullopt before
        // the comparison.
        bool value = false;
        const bool ok = TryXmlTextToBool(text, value);
        EXPECT_EQ(ok ? std::optional<bool>(value) : std::nullopt, c.element) << c.text;
        EXPECT_EQ(ProjectXml::ParseBool(text), c.project) << c.text;
    }
    // Written with a capital letter, which is the spelling the first row above shows both readers
    // taking back.
    EXPECT_EQ(XmlBoolText(true), QStringLiteral("True"));
    EXPECT_EQ(XmlBoolText(false), QStringLiteral("False"));
}

// The attribute readers take a shortcut for the usual spellings; every text reads as the
// text readers read it.
TEST(XmlValues, AttributeReadersAnswerAsTheTextReaders)
{
    // Next to the plain spellings stand their near misses: blanks on either side, leading zeros, a
    // plus sign, a lone minus, and both ends of the 32-bit range with the first number beyond
    // each, such as 2147483647 and 2147483648. A shortcut that counts digits or skips the range
    // check would part from the text reader on one of them.
    const char* const texts[] = {"True",        "true", "FALSE", " True", "True ",      "1",          "0",
                                 "-3",          "007",  "-007",  "+5",    "2147483647", "2147483648", "-2147483648",
                                 "-2147483649", "12a",  "1.5",   "-",     "",           "yes",        " 12 "};
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("n");
    for (const char* text : texts) {
        XmlSetAttr(node, "v", QString::fromLatin1(text));
        // Each text is read with both defaults. With true alone, a refused text could not be told
        // from one that reads as true.
        bool b = true;
        EXPECT_EQ(XmlAttrBool(node.attribute("v"), true), TryXmlTextToBool(QString::fromLatin1(text), b) ? b : true)
            << text;
        b = false;
        EXPECT_EQ(XmlAttrBool(node.attribute("v"), false), TryXmlTextToBool(QString::fromLatin1(text), b) ? b : false)
            << text;
        // No text in the list spells -99, so this answer can only be the default.
        int i = -99;
        EXPECT_EQ(XmlAttrInt(node.attribute("v"), -99), TryXmlTextToInt(QString::fromLatin1(text), i) ? i : -99)
            << text;
    }
    // Asking pugixml for an attribute that does not exist gives an empty handle, and the readers
    // answer that with the caller's default.
    EXPECT_EQ(XmlAttrInt(node.attribute("missing"), 4), 4);
    EXPECT_TRUE(XmlAttrBool(node.attribute("missing"), true));
}

// Areas: four numbers after the first piece, separators ",", "(" and ")".
TEST(XmlValues, CoordsTextReadsFourNumbersAfterTheFirstPiece)
{
    // With the corner at 0,0 the right and bottom edges equal width and height, so this one case
    // may use the four-number constructor.
    EXPECT_EQ(CoordsTextToRect("(0,0,120,40)"), QRectF(0, 0, 120, 40));
    // The third and fourth numbers are the right and bottom edges, not a size, hence the two
    // corner points. The text splits into an empty piece, 1.5, 2, 3.25, 4, "tail" and 9; whatever
    // follows the fourth number is ignored.
    EXPECT_EQ(CoordsTextToRect("(1.5,2,3.25,4)tail,9"), QRectF(QPointF(1.5, 2), QPointF(3.25, 4)));
    // The first piece is dropped whatever it holds, here "x", and the closing bracket may be
    // absent.
    EXPECT_EQ(CoordsTextToRect("x(1,2,3,4"), QRectF(QPointF(1, 2), QPointF(3, 4)));
    // The edges pass through single precision. Read as a plain double the text would differ
    // slightly from double(0.1f), and this exact comparison would fail.
    EXPECT_EQ(CoordsTextToRect("(0.100000001490116,0,1,1)").left(), double(0.1f));
    // Too few numbers, or one that cannot be read, void the whole area; no partly filled rectangle
    // comes back.
    EXPECT_EQ(CoordsTextToRect("(1,2,3)"), QRectF());
    EXPECT_EQ(CoordsTextToRect("(1,2,x,4)"), QRectF());
    EXPECT_EQ(CoordsTextToRect(""), QRectF());
}

TEST(XmlValues, PointTextIsTwoNumbersAfterTheFirstPiece)
{
    // Whole numbers are written without decimals.
    EXPECT_EQ(PointToCoordsText(QPointF(157, 0)), QStringLiteral("(157,0)"));
    EXPECT_EQ(PointToCoordsText(QPointF(0.5, -20)), QStringLiteral("(0.5,-20)"));
    // Coordinates are written as single values: 0.1 becomes the nearest float, printed with 15
    // significant digits.
    EXPECT_EQ(PointToCoordsText(QPointF(0.1, 1)), QStringLiteral("(0.100000001490116,1)"));
    // Reading is all or nothing here too. In "(1,5;2)" the second piece is "5;2", which is no
    // number, so the result is 0,0 and not 1,0. Numbers after the second are ignored, so
    // "(2,4)|(9,9)" gives 2,4, and ",30,10" works because its first piece is simply empty.
    const struct {
        const char* Text;
        QPointF Point;
    } cases[] = {
        {"(157,0)", {157, 0}},   {"(0.5,20)", {0.5, 20}},   {",30,10", {30, 10}},
        {"(1,5;2)", {0, 0}},     {"(3)", {0, 0}},           {"", {0, 0}},
        {"(2,4)|(9,9)", {2, 4}}, {"(-1.25,7)", {-1.25, 7}}, {"(1,2,3,4)", {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoordsTextToPoint(QString::fromUtf8(c.Text)), c.Point) << c.Text;
}

TEST(XmlValues, ColoursTakeTheLowWordOfAnyDecimalInteger)
{
    struct Case {
        const char* text;
        // The 32-bit value that must come out, or nullopt when the text is refused.
        std::optional<quint32> expected;
    };
    // Only the low 32 bits are kept. 4294967296 is 2 to the power 32, so nothing remains of it,
    // while -1 and the largest unsigned 64-bit number have all low bits set and give 0xFFFFFFFF.
    // Both the signed and the unsigned 64-bit range are accepted. Hexadecimal digits and decimals
    // are refused.
    const Case cases[] = {{"4282664004", 0xFF444444u},
                          {" 4294967295 ", 0xFFFFFFFFu},
                          {"-1", 0xFFFFFFFFu},
                          {"4294967296", 0u},
                          {"18446744073709551615", 0xFFFFFFFFu},
                          {"-9223372036854775808", 0u},
                          {"1.5", std::nullopt},
                          {"FF444444", std::nullopt},
                          {"", std::nullopt}};
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("n");
    for (const Case& c : cases) {
        // The value 7 is expected by no row, so below, where it is also the default, it can only
        // mean that the text was refused.
        quint32 value = 7;
        const bool ok = TryXmlTextToColor(QString::fromLatin1(c.text), value);
        EXPECT_EQ(ok ? std::optional<quint32>(value) : std::nullopt, c.expected) << c.text;
        XmlSetAttr(node, "color", QString::fromLatin1(c.text));
        EXPECT_EQ(XmlAttrColor(node.attribute("color"), 7), c.expected.value_or(7)) << c.text;
    }
    EXPECT_EQ(XmlAttrColor(node.attribute("missing"), 9), 9u);
}

TEST(XmlValues, SingleValuesInGeneralFormWhateverTheLocale)
{
    // A default-constructed QLocale takes over the current default. It must be taken before the
    // change, since the default is process-wide and the last line puts it back for the tests that
    // follow.
    const QLocale saved;
    // German writes a decimal comma, so any formatting that followed the locale would show up in
    // the texts below.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(XmlSingleText(3.0f), QStringLiteral("3"));
    EXPECT_EQ(XmlSingleText(-0.5f), QStringLiteral("-0.5"));
    // The float is widened and printed with up to 15 significant digits, so its rounding error
    // becomes visible instead of the short "0.1".
    EXPECT_EQ(XmlSingleText(0.1f), QStringLiteral("0.100000001490116"));
    EXPECT_EQ(XmlSingleText(16.0f / 9.0f), QStringLiteral("1.77777779102325"));
    // Large values switch to an exponent written with a capital E and no plus sign.
    EXPECT_EQ(XmlSingleText(1e20f), QStringLiteral("1.00000002004088E20"));
    // Project files read the same form back, with "." or ",".
    EXPECT_EQ(static_cast<float>(ProjectXml::ParseDecimal(XmlSingleText(1e20f)).value_or(0)), 1e20f);
    EXPECT_EQ(ProjectXml::ParseDecimal(QStringLiteral("1,5")), 1.5);
    // Infinity and blank text count as no number and give no value, rather than zero or an
    // infinite result.
    EXPECT_FALSE(ProjectXml::ParseDecimal(QStringLiteral("INF")).has_value());
    EXPECT_FALSE(ProjectXml::ParseDecimal(QStringLiteral(" ")).has_value());
    QLocale::setDefault(saved);
}

TEST(XmlValues, SetAttrReplacesInPlaceAddAttrAppends)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("n");
    XmlAddAttr(node, "a", QStringLiteral("1"));
    XmlAddAttr(node, "b", true);
    // Setting an existing name changes its value where it stands, so "a" stays ahead of "b".
    // Setting a name that is not there, as "c" below, appends it.
    XmlSetAttr(node, "a", QStringLiteral("页"));
    XmlSetAttr(node, "c", QStringLiteral("x"));
    EXPECT_EQ(Print(node), "<n a=\"页\" b=\"True\" c=\"x\"/>");
    // XmlAddAttr does not look for the name first, so a second "a" appears at the end. Callers
    // that may meet an existing attribute need XmlSetAttr.
    XmlAddAttr(node, "a", 2);
    EXPECT_EQ(Print(node), "<n a=\"页\" b=\"True\" c=\"x\" a=\"2\"/>");

    node.append_child("child").append_child(pugi::node_pcdata).set_value("t");
    pugi::xml_document other;
    pugi::xml_node target = other.append_child("m");
    // The target starts with an attribute and a child of its own, to show that copying replaces
    // the content instead of merging into it.
    XmlAddAttr(target, "old", 1);
    target.append_child("old");
    // The copy works between two documents, takes attributes in order, the doubled "a" included,
    // and brings the children with their text. The target keeps its own name "m".
    ProjectXml::CopyNodeContent(target, node);
    EXPECT_EQ(Print(target), "<m a=\"页\" b=\"True\" c=\"x\" a=\"2\"><child>t</child></m>");
    // Clearing removes attributes and children but leaves the element in its document, still
    // usable under its name.
    XmlClearNode(target);
    EXPECT_EQ(Print(target), "<m/>");
}

// An attribute holds a text exactly when XmlSetAttr would write the bytes it holds.
TEST(XmlValues, TextHoldsAsSetAttrWouldWriteIt)
{
    // "a", "ab", "abc" and "abcd" are prefixes of one another, so a comparison that stops at the
    // shorter one would be caught. The text with a NUL inside matters because an attribute value
    // is a C string and ends at the first NUL.
    const QString texts[] = {QString(),
                             QStringLiteral("a"),
                             QStringLiteral("abc"),
                             QStringLiteral("ab"),
                             QStringLiteral("abcd"),
                             QStringLiteral("页面"),
                             QStringLiteral("页面 ü"),
                             QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                             QString(QChar(0xFFFD))};
    // The last two entries both decode to U+FFFD, yet only the second is its UTF-8 form. The
    // comparison must therefore be made on the bytes, not on the decoded text.
    const char* stored[] = {"", "a", "abc", "ab", "abcd", "页面", "页面 ü", "\xFF", "\xEF\xBF\xBD"};
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("n");
    for (const QString& text : texts) {
        XmlSetAttr(node, "v", text);
        // What XmlSetAttr really stored is the measure for every comparison in the inner loop.
        const QByteArray written = node.attribute("v").value();
        for (const char* bytes : stored)
            EXPECT_EQ(XmlTextHolds(bytes, text), written == bytes) << text.toStdString() << " against " << bytes;
        EXPECT_TRUE(XmlTextHolds(written.constData(), text)) << text.toStdString();
    }
}

// Given a text the attribute may hold, the text read is the same; it is that text itself
// exactly when the attribute holds it and it is ASCII without NUL.
TEST(XmlValues, AttributeTextReadAgainstAKnownText)
{
    // A null and an empty string are both offered, since a known text must not change whether the
    // result is null.
    const QString known[] = {QString(),
                             QStringLiteral(""),
                             QStringLiteral("Sans Serif"),
                             QStringLiteral("Sans"),
                             QStringLiteral("Sans Serif Bold"),
                             QStringLiteral("页面"),
                             QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
    const char* stored[] = {"", "Sans Serif", "Sans", "Sans Serif Bold", "sans serif", "页面", "a", "\xFF"};
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("n");
    for (const char* bytes : stored) {
        node.remove_attribute("v");
        // The bytes go in through pugixml directly. XmlSetAttr takes a QString and could not store
        // the lone byte 0xFF.
        node.append_attribute("v").set_value(bytes);
        for (const QString& text : known) {
            const QString read = XmlAttrText(node.attribute("v"), text);
            EXPECT_EQ(read, XmlAttrText(node.attribute("v"))) << bytes << " against " << text.toStdString();
            // QString's == treats null and empty as equal, so nullness needs a check of its own.
            EXPECT_EQ(read.isNull(), XmlAttrText(node.attribute("v")).isNull()) << bytes;
            // Both comparisons are needed. For "页面" the decoded text matches, but toLatin1 cannot
            // express it and yields other bytes, so no sharing is expected. For "Sans Serif" both
            // match and the known string itself must come back.
            const bool shared = !text.isEmpty() && text == QString::fromUtf8(bytes) && text.toLatin1() == bytes;
            // Empty strings are left out, as they may all point at one static buffer and equal
            // pointers would prove nothing.
            if (!text.isEmpty()) {
                // Equal data pointers mean that the result shares the known string's buffer and
                // nothing was allocated for it.
                EXPECT_EQ(read.constData() == text.constData(), shared) << bytes << " against " << text.toStdString();
            }
        }
        // Unlike the second argument of the other attribute readers, the known text is no default:
        // a missing attribute does not read as "x".
        EXPECT_EQ(XmlAttrText(node.attribute("missing"), QStringLiteral("x")), QString());
    }
}

TEST(XmlValues, EnumNamesMatchIgnoringCase)
{
    const QMetaEnum platforms = QMetaEnum::fromType<TVantPlatform>();
    int value = -1;
    // The name is stored as "MtPad"; the value is checked next, so a failed lookup ends the test
    // here.
    ASSERT_TRUE(EnumValueFromNameNoCase(platforms, QStringLiteral("mtpad"), value));
    EXPECT_EQ(value, static_cast<int>(MtPad));
    // One letter more is another name, not a match by prefix.
    EXPECT_FALSE(EnumValueFromNameNoCase(platforms, QStringLiteral("MtPadX"), value));
    // Project files compare names with case: a wrongly cased name gives the default.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("n");
    XmlAddAttr(node, "platform", QStringLiteral("mtpad"));
    EXPECT_EQ(ProjectXml::ReadEnum(node, "platform", MtMobile), MtMobile);
    // The same attribute read two ways: ReadEnum fell back to MtMobile above, while this reader
    // ignores case and finds MtPad.
    EXPECT_EQ(XmlAttrEnum(node.attribute("platform"), MtMobile), MtPad);

    // Attributes give the answer of the name lookup, ASCII texts or not.
    const QMetaEnum animations = QMetaEnum::fromType<TVantLinkAnimateType>();
    // U+017F, the long s, folds to "s" in Unicode case rules, which a comparison of ASCII letters
    // cannot know. The lookup's own answer is the measure, so a reader with a quick ASCII path
    // still has to agree on such texts, on a trailing blank and on an empty one.
    for (const QString& text :
         {QStringLiteral("AMSLIDELEFT"), QStringLiteral("amslideleft"), QStringLiteral("am\u017Flideleft"),
          QStringLiteral("AmSlideLeft "), QStringLiteral("页"), QString()}) {
        XmlSetAttr(node, "animate", text);
        int expected = -1;
        const TVantLinkAnimateType read = XmlAttrEnum(node.attribute("animate"), AmNone);
        EXPECT_EQ(read, EnumValueFromNameNoCase(animations, text, expected) ? TVantLinkAnimateType(expected) : AmNone)
            << text.toStdString();
    }
    EXPECT_EQ(XmlAttrEnum(node.attribute("missing"), AmFade), AmFade);

    // Every name as written, and spelt otherwise, reads as the name lookup reads it.
    const auto matchesLookup = [&](auto ADefault) {
        using E = decltype(ADefault);
        // The type of the default selects the enum, so one lambda serves several enums.
        const QMetaEnum meta = QMetaEnum::fromType<E>();
        for (int i = 0; i < meta.keyCount(); ++i) {
            const QString name = QString::fromLatin1(meta.key(i));
            // The added "x" and the two-letter start are near misses: "MtPad" also gives "MtPadx"
            // and "Mt". A comparison that ignores length would take them for the name.
            for (const QString& text : {name, name.toLower(), name.toUpper(), name + QLatin1Char('x'), name.left(2)}) {
                XmlSetAttr(node, "value", text);
                int expected = -1;
                const E read = XmlAttrEnum(node.attribute("value"), ADefault);
                EXPECT_EQ(read, EnumValueFromNameNoCase(meta, text, expected) ? E(expected) : ADefault)
                    << text.toStdString();
            }
        }
    };
    matchesLookup(AmNone);
    matchesLookup(MtMobile);
}

TEST(XmlValues, FloatAttributesAndIntegerElements)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("basic");
    // Either decimal sign, surrounding blanks and an exponent are read; text that is no number,
    // the empty one included, gives the default 7.
    const struct {
        const char* Text;
        float Expected;
    } floats[] = {{"0.5", 0.5f}, {"0,25", 0.25f}, {" -3 ", -3.0f}, {"1e3", 1000.0f}, {"abc", 7.0f}, {"", 7.0f}};
    for (const auto& c : floats) {
        XmlSetAttr(node, "opacity", QString::fromLatin1(c.Text));
        EXPECT_EQ(XmlAttrFloat(node.attribute("opacity"), 7), c.Expected) << c.Text;
    }
    EXPECT_EQ(XmlAttrFloat(node.attribute("missing"), 7), 7.0f);
    // Colours are written as unsigned decimals: 0xFF102030 is 4278190080 for the top byte plus
    // 1056816 for the rest, 4279246896 in all.
    XmlAddColorAttr(node, "color", 0xFF102030u);
    EXPECT_EQ(XmlAttrText(node.attribute("color")), QStringLiteral("4279246896"));
    EXPECT_EQ(XmlAttrColor(node.attribute("color"), 0), 0xFF102030u);

    pugi::xml_node param = doc.append_child("param");
    // An absent element and an unreadable one are kept apart: this gives no value, while "12px"
    // below raises EFormatError instead of passing for absent.
    EXPECT_FALSE(XmlElementInteger(param.child("fontSize")).has_value());
    param.append_child("fontSize").text().set(" 14 ");
    EXPECT_EQ(XmlElementInteger(param.child("fontSize")), 14);
    param.append_child("backgroundColor").text().set("-1");
    EXPECT_EQ(XmlElementInteger(param.child("backgroundColor")), -1);
    param.append_child("remark").text().set("12px");
    EXPECT_THROW(XmlElementInteger(param.child("remark")), EFormatError);
}

// The readers of UTF-8 bytes answer what the text readers answer for the decoded text, and
// leave the value alone when they refuse it.
TEST(XmlValues, Utf8ReadersAnswerAsTheTextReaders)
{
    // Many texts sit at digit counts where a quick path could go wrong. Nine digits always fit a
    // 32-bit integer, ten may not; eighteen always fit a signed 64-bit one, nineteen may not.
    // Others carry bytes outside ASCII, for which the decoded text decides, or are a letter short
    // or long of "True" and "False".
    const char* const texts[] = {"True",
                                 "true",
                                 "FALSE",
                                 " True",
                                 "1",
                                 "0",
                                 "-3",
                                 "007",
                                 "-007",
                                 "+5",
                                 "2147483647",
                                 "2147483648",
                                 "-0",
                                 "12a",
                                 "1.5",
                                 "0,25",
                                 "-",
                                 "",
                                 " 12 ",
                                 "1e3",
                                 "4294967295",
                                 "4294967296",
                                 "-1",
                                 "18446744073709551615",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "1\xc2\xa0",
                                 "\xef\xbc\x91",
                                 "tru\xc3\xa9",
                                 "99999999999999999999",
                                 "999999999",
                                 "-999999999",
                                 "1000000000",
                                 "0000000001",
                                 "-0000000001",
                                 "999999999999999999",
                                 "-999999999999999999",
                                 "1000000000000000000",
                                 "--1",
                                 "-a",
                                 "1-",
                                 "Tru",
                                 "Trued",
                                 "Fals",
                                 "Falsey",
                                 "T",
                                 "F",
                                 "-12",
                                 "07"};
    for (const char* text : texts) {
        const QString decoded = QString::fromUtf8(text);
        // Both variables of a pair start equal, so comparing them afterwards covers accepted texts
        // and also a refusal where only one reader touched its value.
        bool b1 = true, b2 = true;
        EXPECT_EQ(TryXmlUtf8ToBool(text, b1), TryXmlTextToBool(decoded, b2)) << text;
        EXPECT_EQ(b1, b2) << text;
        int i1 = -99, i2 = -99;
        EXPECT_EQ(TryXmlUtf8ToInt(text, i1), TryXmlTextToInt(decoded, i2)) << text;
        EXPECT_EQ(i1, i2) << text;
        float f1 = -99, f2 = -99;
        EXPECT_EQ(TryXmlUtf8ToFloat(text, f1), TryXmlTextToFloat(decoded, f2)) << text;
        // Compared by bytes, because == would call 0 and -0 equal and miss a lost sign in "-0".
        EXPECT_EQ(std::memcmp(&f1, &f2, sizeof f1), 0) << text;
        quint32 c1 = 7, c2 = 7;
        EXPECT_EQ(TryXmlUtf8ToColor(text, c1), TryXmlTextToColor(decoded, c2)) << text;
        EXPECT_EQ(c1, c2) << text;
    }
}

TEST(XmlValues, CoordsFromBytesReadAsFromText)
{
    // Agreement with the text reader is all that is asked, so odd texts need no expected area.
    // 4294967306 is 2 to the power 32 plus 10 and would shrink to 10 if digits were gathered in 32
    // bits. Further entries break off early, put a bracket where a comma is usual, or place a sign
    // inside a number.
    const char* const texts[] = {"(0,0,120,40)",
                                 "(1.5,2,3.25,4)tail,9",
                                 "x(1,2,3,4",
                                 "(0.100000001490116,0,1,1)",
                                 "(1,2,3)",
                                 "(1,2,x,4)",
                                 "",
                                 "(-0,-1.5,2e3,4)",
                                 "( 1,2 ,3,4)",
                                 "(1,2,3,4,5,6)",
                                 "\xc3\xa9(1,2,3,4)",
                                 "(1,2,3,\xef\xbc\x94)",
                                 "(1,2,3,4)\xc3\xa9",
                                 "((1,2,3,4",
                                 ",1,2,3,4",
                                 "(1;2,3,4,5)",
                                 "(99999999999999999,1,2,3)",
                                 "(-0,007,0,-12)",
                                 "(123456789,1234567890,-987654321,-1234567890)",
                                 "(-,1,2,3)",
                                 "(1-2,3,4,5)",
                                 "(0.5,-0,0,0)",
                                 "(0,0,60,60)",
                                 "(-1,-2,-3,-4)",
                                 "(1,2,3,4",
                                 "(1,2,3,4(5",
                                 "(1,2,3,4,x",
                                 "(01,2,3,4)",
                                 "(1,2,3,04)",
                                 "(1,2,3,4x)",
                                 "(1,2,3,)",
                                 "(1,2(3,4)",
                                 "(1,2,3,-)",
                                 "(1,2,3,-0)",
                                 "(999999999,-999999999,1,2)",
                                 "(1,2,3,1234567890)",
                                 "(4294967306,1,2,3)",
                                 "(1,2,3,12345678901234567890)",
                                 "(0000000000,1,2,3)",
                                 "(--1,2,3,4)",
                                 "(1,-2-,3,4)",
                                 "(1,2,3,-2147483648)",
                                 "(-",
                                 "(1,"};
    for (const char* text : texts) {
        const QRectF fromBytes = CoordsUtf8ToRect(text);
        const QRectF fromText = CoordsTextToRect(QString::fromUtf8(text));
        // QRectF's == allows small differences, so the edges are laid out as plain numbers for an
        // exact comparison.
        const qreal a[] = {fromBytes.left(), fromBytes.top(), fromBytes.right(), fromBytes.bottom()};
        const qreal b[] = {fromText.left(), fromText.top(), fromText.right(), fromText.bottom()};
        EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << text; // bit for bit: -0 is not 0
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // 1.5 and 2.5 both give 2, where rounding halves away from zero would give 2 and 3. Only exact
    // halves follow this rule: 2.4999 and 2.5001 go to the nearer number.
    const struct {
        double Value;
        int Expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.Value), c.Expected) << c.Value;
    // The result type is chosen by the caller, as this value exceeds 32 bits. A double still holds
    // the half exactly at this size, so it is a true tie and goes down to the even number.
    EXPECT_EQ(RoundHalfEven<qint64>(4.5e12 + 0.5), qint64(4500000000000));
    // -7.5 lies between -8 and -7, and the even one is the lower, so the rule does not lean
    // towards zero.
    EXPECT_EQ(RoundHalfEven<double>(-7.5), -8.0);
}
