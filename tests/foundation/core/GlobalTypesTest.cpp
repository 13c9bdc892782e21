#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <cstring>
#include <random>

#include "foundation/core/GlobalTypes.h"
#include "foundation/core/VantException.h"

TEST(FormatFloat15, WritesGeneralFormatWithFifteenDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {0.25, "0.25"},
        {-2.5, "-2.5"},
        {double(0.3f), "0.300000011920929"}, // single widened keeps its binary digits
        {double(0.1f), "0.100000001490116"},
        {0.3, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {100.0, "100"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-0.0000015, "-1.5E-6"},
        {1e20, "1E20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat15(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(FormatFloat15, IgnoresTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatFloat15(0.25), "0.25");
    QLocale::setDefault(saved);
}

TEST(TextToFloat, AcceptsDotOrCommaAndRejectsOtherText)
{
    EXPECT_DOUBLE_EQ(TextToFloat("0.5"), 0.5);
    EXPECT_DOUBLE_EQ(TextToFloat("0,5"), 0.5);
    EXPECT_DOUBLE_EQ(TextToFloat(" -1.5E-6 "), -1.5e-6);
    EXPECT_EQ(float(TextToFloat(FormatFloat15(double(0.3f)))), 0.3f);
    double v = 7;
    EXPECT_FALSE(TryTextToFloat("abc", v));
    EXPECT_FALSE(TryTextToFloat("", v));
    EXPECT_EQ(v, 7);
    EXPECT_THROW(TextToFloat("1.2.3"), EFormatError);
}

// Plain numbers take a shortcut past the locale's parser: every text reads as the
// locale's parser reads it (after "," becomes "."), numbers and refusals alike.
TEST(TextToFloat, ReadsEveryTextAsTheLocaleParserDoes)
{
    const char* const texts[] = {"0",
                                 "-0",
                                 "7",
                                 "-12",
                                 "0.5",
                                 "3,25",
                                 "120.000001",
                                 "0.100000001490116",
                                 "123456789012345678901234567890",
                                 "1e3",
                                 "+4",
                                 ".5",
                                 "5.",
                                 "007",
                                 "-007.5",
                                 "00.5",
                                 " 2 ",
                                 "1.2.3",
                                 "1,2,3",
                                 "-",
                                 "--1",
                                 "1-2",
                                 "inf",
                                 "nan",
                                 "0x10",
                                 "1 000",
                                 "\t3"};
    for (const char* text : texts) {
        QString expectedText = QString::fromLatin1(text).trimmed();
        expectedText.replace(QLatin1Char(','), QLatin1Char('.'));
        bool expectedOk = false;
        const double expected = QLocale::c().toDouble(expectedText, &expectedOk);
        double value = 42;
        EXPECT_EQ(TryTextToFloat(QString::fromLatin1(text), value), expectedOk) << text;
        if (expectedOk && std::isnan(expected))
            EXPECT_TRUE(std::isnan(value)) << text;
        else if (expectedOk)
            EXPECT_EQ(value, expected) << text;
        else
            EXPECT_EQ(value, 42) << text;
    }
}

namespace {

// TryTextToFloat(AText) answers as the C locale's parser of the same text with a point for
// a comma: read or not alike and, when read, the same bits. AValue and ARead: its answer.
void ExpectReadAsTheLocaleParserReads(const QString& AText, double& AValue, bool& ARead)
{
    QString expectedText = AText;
    expectedText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool expectedOk = false;
    const double expected = QLocale::c().toDouble(expectedText, &expectedOk);
    ARead = TryTextToFloat(AText, AValue);
    ASSERT_EQ(ARead, expectedOk) << AText.toStdString();
    if (expectedOk) {
        ASSERT_EQ(std::memcmp(&AValue, &expected, sizeof AValue), 0)
            << AText.toStdString() << ": " << AValue << " against " << expected;
    }
}

} // namespace

// The same over many generated texts of digits, separators and signs (lengths around the
// shortcut's limit of 40 characters included), compared bit for bit: the sign of a zero
// and the last bit of a long fraction count.
TEST(TextToFloat, GeneratedTextsReadBitForBitAsTheLocaleParserReadsThem)
{
    std::mt19937 random(38);
    const char alphabet[] = "0123456789000000000.,-";
    for (int n = 0; n < 20000; ++n) {
        const int length = 1 + int(random() % 46);
        QString text;
        for (int i = 0; i < length; ++i)
            text += QLatin1Char(alphabet[random() % (sizeof alphabet - 1)]);
        double value = 42;
        bool read = false;
        ASSERT_NO_FATAL_FAILURE(ExpectReadAsTheLocaleParserReads(text, value, read));
    }
}

// Short numbers (up to 16 digits, where the shortcut divides by a power of ten), as text
// and as UTF-8 bytes, bit for bit as the locale's parser reads them; non-ASCII bytes go
// the general way.
TEST(TextToFloat, ShortNumbersAndUtf8BytesReadBitForBitAsTheLocaleParserReadsThem)
{
    std::mt19937 random(29);
    const char digits[] = "0123456789";
    for (int n = 0; n < 50000; ++n) {
        QString text = random() % 4 == 0 ? QStringLiteral("-") : QString();
        const int before = 1 + int(random() % 9);
        const int after = int(random() % 9);
        for (int i = 0; i < before; ++i)
            text += QLatin1Char(digits[random() % 10]);
        if (after > 0 || random() % 8 == 0)
            text += QLatin1Char(random() % 2 ? '.' : ',');
        for (int i = 0; i < after; ++i)
            text += QLatin1Char(digits[random() % 10]);
        double value = 42;
        bool read = false;
        ASSERT_NO_FATAL_FAILURE(ExpectReadAsTheLocaleParserReads(text, value, read));
        const QByteArray bytes = text.toUtf8();
        double fromBytes = 42;
        ASSERT_EQ(TryUtf8ToFloat(bytes.constData(), bytes.size(), fromBytes), read) << text.toStdString();
        ASSERT_EQ(std::memcmp(&fromBytes, &value, sizeof value), 0) << text.toStdString();
    }
    // Non-ASCII text reads as the text it decodes to.
    for (const char* bytes : {"\xef\xbc\x91", "1\xc2\xa0", "\xff\x31", "\xd9\xa3"}) {
        double fromBytes = 42;
        double fromText = 42;
        EXPECT_EQ(TryUtf8ToFloat(bytes, qsizetype(std::strlen(bytes)), fromBytes),
                  TryTextToFloat(QString::fromUtf8(bytes), fromText))
            << bytes;
        EXPECT_EQ(std::memcmp(&fromBytes, &fromText, sizeof fromText), 0) << bytes;
    }
}

TEST(TimeStampFormat, WritesAndReadsTheFixedPattern)
{
    const QDateTime stamp(QDate(2024, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(TimeStampFormat.Format(stamp), "2024-03-07 09:05:04");
    EXPECT_EQ(TimeStampFormat.Parse("2024-03-07 09:05:04"), stamp);
    EXPECT_EQ(TimeStampFormat.Parse("2024-3-7 9:05:04"), stamp);
    EXPECT_EQ(TimeStampFormat.Parse("2024-03-07").date(), QDate(2024, 3, 7));
    EXPECT_EQ(TimeStampFormat.Format(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "2024-12-31 23:59:59");
    EXPECT_FALSE(TimeStampFormat.Parse("07/03/2024").isValid());
}
