/*
 * Checks the text cipher through its raw and hex forms: fixed vectors in both directions, keys
 * that aren't eight characters long, padding, non-ASCII text and the errors raised on bad input.
 * One eight-character key serves wherever the key isn't itself under test. Errors are compared by
 * message through a helper that catches them and returns their text.
 */
#include <gtest/gtest.h>

#include "services/DesText.h"

namespace {

const QString DesKey = QStringLiteral("12345678");

// An empty result means that nothing was raised. Exceptions of other types pass through and fail
// the test.
QString RaisedMessage(const std::function<void()>& AProc)
{
    try {
        AProc();
    } catch (const EDesError& error) {
        return error.Message();
    }
    return QString();
}

TEST(DesText, KnownVectors)
{
    // Eight characters fill a block, so a whole block of padding follows; its hex equals that of
    // the empty text.
    const struct {
        const char* Plain;
        const char* Hex;
    } cases[] = {
        {"", "FEB959B7D4642FCB"},
        {"abcdefg", "486CB8B81CACCDB7"},
        {"12345678", "96D0028878D58C89FEB959B7D4642FCB"},
        {"a@b.cn", "4F57251B48053F6D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryStrHex(QString::fromLatin1(c.Plain), DesKey), QString::fromLatin1(c.Hex)) << c.Plain;
        EXPECT_EQ(DecryStrHex(QString::fromLatin1(c.Hex), DesKey), QString::fromLatin1(c.Plain)) << c.Plain;
        EXPECT_EQ(DecryStrHex(QString::fromLatin1(c.Hex).toLower(), DesKey), QString::fromLatin1(c.Plain));
    }
}

TEST(DesText, ShortKeysAreExtendedWithZerosAndLongOnesCut)
{
    const QString shortKey = QStringLiteral("abc");
    // Three characters and five zeros make the eight the key needs, so both spellings give the
    // same cipher.
    const QString padded = shortKey + QString(5, QChar(0));
    EXPECT_EQ(EncryStrHex(QString(), shortKey), QStringLiteral("990406540A2E5C5D"));
    EXPECT_EQ(EncryStrHex(QString(), padded), QStringLiteral("990406540A2E5C5D"));
    EXPECT_EQ(EncryStrHex(QStringLiteral("hello"), QStringLiteral("12345678-one")),
              EncryStrHex(QStringLiteral("hello"), QStringLiteral("12345678-two")));
}

TEST(DesText, BlockCountsAndPadding)
{
    EXPECT_EQ(EncryStr(QStringLiteral("1234567"), DesKey).size(), 8);
    EXPECT_EQ(EncryStr(QStringLiteral("12345678"), DesKey).size(), 16);
    // Trailing bytes of code 1 to 8 go with the padding.
    EXPECT_EQ(DecryStr(EncryStr(QStringLiteral("ab") + QChar(3), DesKey), DesKey), QStringLiteral("ab"));
    // A last partial block is ignored.
    EXPECT_EQ(DecryStrHex(QStringLiteral("480C765A51E1B1568C3"), DesKey), QStringLiteral("abcdefg"));
}

TEST(DesText, NonAsciiTextRoundTrips)
{
    const QString name = QStringLiteral("张三");
    const QString hex = EncryStrHex(name, DesKey);
    EXPECT_EQ(hex.size(), 16);
    EXPECT_EQ(DecryStrHex(hex, DesKey), name);
}

TEST(DesText, Failures)
{
    EXPECT_EQ(RaisedMessage([] { DecryStrHex(QStringLiteral("0G"), DesKey); }),
              QStringLiteral("Error: not a Hex String"));
    EXPECT_EQ(RaisedMessage([] { HexToInt(QStringLiteral("1x")); }), QStringLiteral("Error: not a Hex String"));
    EXPECT_EQ(RaisedMessage([] { EncryStr(QStringLiteral("ab") + QChar(0), DesKey); }),
              QStringLiteral("Error: the last char is NULL char."));
    EXPECT_EQ(HexToInt(QString()), 0);
    EXPECT_EQ(HexToInt(QStringLiteral("ff")), 255);
    // Upper and lower case digits may be mixed.
    EXPECT_EQ(HexToInt(QStringLiteral("1A2b")), 0x1A2B);
}

} // namespace
