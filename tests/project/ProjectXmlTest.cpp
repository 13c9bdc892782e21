// Value encodings of the project's XML files.

#include "project/ProjectXml.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace ProjectXml;

// German formatting uses a decimal comma, so a conversion that followed the default locale would
// write 0,5 and fail here.
TEST(ProjectXml, DecimalsAreWrittenWithPointOnAnyLocale)
{
    // The default locale is shared by the whole process; this copy lets the last line put it back
    // for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    // The float nearest 16/9 is about 1.777777791023254, and it is written to 15 significant
    // digits. The digits after 1.777777 therefore show the float's own rounding; computed as a
    // double the text would end in 778.
    EXPECT_EQ(XmlSingleText(16.0f / 9.0f), QStringLiteral("1.77777779102325"));
    EXPECT_EQ(XmlSingleText(0.5f), QStringLiteral("0.5"));
    EXPECT_EQ(XmlSingleText(3.0f), QStringLiteral("3"));
    // Reading is more lenient than writing: a comma also counts as the decimal separator, and
    // blanks around the number are ignored.
    EXPECT_EQ(ParseDecimal(QStringLiteral("0,5")), 0.5);
    EXPECT_EQ(ParseDecimal(QStringLiteral(" 2.25 ")), 2.25);
    EXPECT_FALSE(ParseDecimal(QStringLiteral("abc")).has_value());
    // Rounding half up would give 3.
    EXPECT_EQ(ParseInteger(QStringLiteral("2.5")), 2); // half to even
    QLocale::setDefault(saved);
}

TEST(ProjectXml, BooleansInAnyCaseOrAsNumbers)
{
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    // A number is true unless it is zero, so -2 is true. Unknown words and empty text give nullopt
    // rather than false, which leaves the caller to tell a missing value from a negative one.
    const Case cases[] = {{"True", true}, {"FALSE", false}, {"true", true},        {"1", true},
                          {"0", false},   {"-2", true},     {"yes", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseBool(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ProjectXml, ItemIdsAndFileNames)
{
    EXPECT_TRUE(IsValidItemID(QStringLiteral("A0000000-0000-4000-8000-000000000001")));
    // The dashes are optional, but the braces often put around a GUID are refused.
    EXPECT_TRUE(IsValidItemID(QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90")));
    EXPECT_FALSE(IsValidItemID(QString()));
    EXPECT_FALSE(IsValidItemID(QStringLiteral("{A0000000-0000-4000-8000-000000000001}")));
    EXPECT_FALSE(IsValidItemID(QStringLiteral("../x")));
    EXPECT_FALSE(IsValidItemID(QStringLiteral("页面")));
    // The two lengths pin the limit: 64 characters pass, 65 do not.
    EXPECT_FALSE(IsValidItemID(QString(65, QLatin1Char('A'))));
    EXPECT_TRUE(IsValidItemID(QString(64, QLatin1Char('A'))));
    // 1.10 comes before 1.6 here; comparing part by part would put 10 after 6 and turn the order
    // round.
    EXPECT_LT(CompareVersion(QStringLiteral("1.10"), QStringLiteral("1.6")), 0);
}

TEST(ProjectXml, WhichImageKeysAreAccepted)
{
    // Separators, colons and dot names are refused, so an accepted key stays a single plain file
    // name. The extension may be missing, but a second dot or an overlong extension is refused.
    // The key ending in a line feed guards against a pattern whose end anchor also matches just
    // before a final newline.
    for (const auto& [key, valid] :
         std::initializer_list<std::pair<const char*, bool>>{{"F78FF5BB5C824F7B8062563F9E06FEFF.jpg", true},
                                                             {"F78FF5BB5C824F7B8062563F9E06FEFF", true},
                                                             {"{A-B}_c.png", true},
                                                             {"../x.png", false},
                                                             {"a/b.png", false},
                                                             {"a\\b.png", false},
                                                             {"C:x", false},
                                                             {".", false},
                                                             {"..", false},
                                                             {"", false},
                                                             {"x.png\n", false},
                                                             {"bad key.png", false},
                                                             {"x.verylongextension", false},
                                                             {"x.tar.gz", false},
                                                             {"图片.png", false}})
        EXPECT_EQ(IsValidImageKey(QString::fromUtf8(key)), valid) << key;
}

// Enumerations are read by their exact value names, as the meta object reads them: every
// name of the type, the name with its scope, near misses and empty text (the default).
TEST(ProjectXml, EnumsAreReadByExactNameAsTheMetaObjectReadsThem)
{
    // The expected results come from the meta object itself, so names added to the enumeration
    // later are covered without editing the test.
    const QMetaEnum meta = QMetaEnum::fromType<TVantPlatform>();
    QList<QByteArray> texts = {
        "",        "mtpad",     "MtPad ", " MtPad", "MtPa", "MtPadX", "Mt", "VantEnums::MtPad", "Other::MtPad",
        "::MtWeb", "MtWeb\x01", "1",      "\xE9"};
    for (int i = 0; i < meta.keyCount(); ++i)
        texts << QByteArray(meta.key(i)) << QByteArray("VantEnums::") + meta.key(i);
    pugi::xml_document doc;
    pugi::xml_attribute attr = doc.append_child("n").append_attribute("platform");
    for (const QByteArray& text : std::as_const(texts)) {
        attr.set_value(text.constData());
        // keyToValue returns -1 for an unknown name, which an enumeration could also hold as a
        // value; the flag tells the two apart.
        bool ok = false;
        const int expected = meta.keyToValue(text.constData(), &ok);
        // Two fallbacks are needed: with MtWeb alone, reading "MtWeb" correctly and failing to
        // read it would give the same result.
        for (const TVantPlatform fallback : {MtMobile, MtWeb})
            EXPECT_EQ(ReadEnum(attr, fallback), ok ? TVantPlatform(expected) : fallback) << text.toStdString();
    }
    // A null attribute handle, as pugixml returns for an absent attribute, gives the fallback too.
    EXPECT_EQ(ReadEnum(pugi::xml_attribute(), MtPad), MtPad);
}
