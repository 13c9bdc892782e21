/*
 * Checks how numbers and time stamps are written as text and read back, independently of the
 * user's locale. FormatFloat15 is compared with a table and with a second formatter built on
 * printf, and the number readers are compared with the parser of Qt's C locale, over fixed lists
 * and many generated inputs. Generators have fixed seeds, and results are compared as bits where
 * the sign of a zero or the last digit matters. The last case covers the fixed time stamp pattern.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    // The rows sit around the switch to exponent form: 0.00001 is still written plainly while
    // 0.000001 becomes 1E-6, and a sixteen-digit whole number is rounded to fifteen digits and
    // gets E15.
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

namespace {

// The text "%.*e" of the C library leads to: the digits and exponent printf gives, put
// together as FormatFloat15 puts them (the way it was written first).
QString FormatThroughPrintf(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Minus zero compares equal to 0 as well, so it is written without a sign.
    if (value == 0)
        return QStringLiteral("0");
    // At least one digit is needed for the precision - 1 below; 17 significant digits are enough
    // to tell any two doubles apart.
    precision = std::clamp(precision, 1, 17);
    char buf[64];
    // %e puts one digit before the point, so precision - 1 decimals give precision significant
    // digits. printf also does the rounding, including a carry into the exponent: 9.99999e-6 with
    // one digit becomes 1e-05. The sign is left out here and added later.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    QString digits;
    const char* p = buf;
    // Only digits are collected, so the decimal separator is skipped whichever character the C
    // library writes; p stops at the e.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    // atoi takes the sign and the padding zeros, so "e-05" gives -5.
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Trailing zeros go, but one digit has to stay: 100 arrives as 1 followed by zeros and leaves
    // "1".
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out = value < 0 ? QStringLiteral("-") : QString();
    // Exponents from -5 up to precision - 1 are written plainly. With 15 digits, 1e14 is the last
    // power of ten written out and 1e15 becomes 1E15.
    if (exponent >= -5 && exponent < precision) {
        // Three layouts: 0.00025 has digits 25 and exponent -4, so three zeros follow "0."; 100
        // has digit 1 and exponent 2, so two zeros are appended; 123456.5 has exponent 5, so the
        // point goes after the sixth digit.
        if (exponent < 0)
            out += QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
        else if (digits.size() <= exponent + 1)
            out += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        else
            out += digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    } else {
        out += digits.left(1);
        // A single digit takes no point, which gives 1E20 rather than 1.E20.
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    }
    return out;
}

} // namespace

TEST(FormatFloat15, WritesWhatTheCLibrarysDigitsGiveForAnyValueAndPrecision)
{
    std::mt19937_64 random(20261215);
    // These values lie at the edges: 1e15 and its neighbours where fifteen digits run out, 1e-5
    // and 9.99999e-6 where the exponent form begins, and the smallest and largest finite doubles.
    std::vector<double> values = {1e15,
                                  1e15 - 1,
                                  999999999999999.0,
                                  99999999999999.9,
                                  1e16,
                                  1e17,
                                  1e-5,
                                  9.99999e-6,
                                  0.5,
                                  5e-324,
                                  1.7976931348623157e308,
                                  0.1,
                                  123456.5,
                                  std::nextafter(1.0, 2.0),
                                  1e22,
                                  4503599627370497.0,
                                  7.0,
                                  10.0,
                                  0.000123456789012345678};
    // Whole numbers around each power of ten, single-precision values widened, and any bit
    // pattern at all.
    for (int e = 0; e <= 18; ++e) {
        // The largest power built is 10^18, which still fits a long long. From 10^16 on a double
        // cannot hold every whole number, so the neighbours one below and one above may round to
        // the power itself.
        long long ten = 1;
        for (int i = 0; i < e; ++i)
            ten *= 10;
        for (long long d : {-1LL, 0LL, 1LL})
            values.push_back(double(ten + d));
    }
    std::uniform_real_distribution<float> floats(-5000.0f, 5000.0f);
    std::uniform_int_distribution<int> wholes(-100000, 100000);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(double(floats(random)));
        values.push_back(double(wholes(random)));
        // Quarters are exact in binary, so these have short decimals such as .25 or .75.
        values.push_back(double(wholes(random)) / 4);
        // Any 64 bits form some double, so this also reaches infinities, NaN and numbers close to
        // zero. memcpy is the defined way to reinterpret them.
        const quint64 bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    for (const double v : values) {
        for (const double signed_ : {v, -v}) {
            // About 800,000 comparisons are made in all; ASSERT ends the case at the first
            // difference instead of reporting each one.
            for (const int precision : {15, 1, 6, 16, 17}) {
                ASSERT_EQ(FormatFloat15(signed_, precision), FormatThroughPrintf(signed_, precision))
                    << signed_ << " at " << precision;
            }
        }
    }
}

TEST(FormatFloat15, IgnoresTheUserLocale)
{
    // German writes a decimal comma, so a formatter that used the default locale would give 0,25.
    // EXPECT does not leave the case on failure, so the old default is put back either way.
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
    // Fifteen digits are more than a single needs, so the text 0.300000011920929 narrows back to
    // exactly 0.3f.
    EXPECT_EQ(float(TextToFloat(FormatFloat15(double(0.3f)))), 0.3f);
    // The 7 marks the output as untouched: a refused text must not write to it.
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
        // The reference gets the text trimmed and with points for commas, so "\t3" is compared as
        // 3, and "1,2,3" as 1.2.3, which the parser refuses.
        QString expectedText = QString::fromLatin1(text).trimmed();
        expectedText.replace(QLatin1Char(','), QLatin1Char('.'));
        bool expectedOk = false;
        const double expected = QLocale::c().toDouble(expectedText, &expectedOk);
        double value = 42;
        EXPECT_EQ(TryTextToFloat(QString::fromLatin1(text), value), expectedOk) << text;
        // NaN is unequal even to itself, so it needs its own check.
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
    // ASSERT returns only from this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(ARead, expectedOk) << AText.toStdString();
    if (expectedOk) {
        // Bytes are compared because == would take -0 and 0 for the same.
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
    // The extra zeros make leading zeros, long zero runs and signed zeros frequent. Because
    // separators and signs may land anywhere, many texts are malformed and check refusals.
    const char alphabet[] = "0123456789000000000.,-";
    for (int n = 0; n < 20000; ++n) {
        const int length = 1 + int(random() % 46);
        QString text;
        // sizeof counts the closing null character, hence the - 1.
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
        // One to nine digits before the separator and none to eight after it give up to 17 digits,
        // one more than the limit of 16 for the division.
        const int before = 1 + int(random() % 9);
        const int after = int(random() % 9);
        for (int i = 0; i < before; ++i)
            text += QLatin1Char(digits[random() % 10]);
        // Without decimals, one text in eight still gets a separator, so forms such as "12." are
        // covered.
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
        // Both outputs start at 42, so this also holds for a refused text, where neither may be
        // written.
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
    // Writing pads each field to its full width, while reading also takes 2024-3-7 and a date
    // without a time; another field order gives an invalid stamp instead of an error.
    EXPECT_EQ(TimeStampFormat.Format(stamp), "2024-03-07 09:05:04");
    EXPECT_EQ(TimeStampFormat.Parse("2024-03-07 09:05:04"), stamp);
    EXPECT_EQ(TimeStampFormat.Parse("2024-3-7 9:05:04"), stamp);
    EXPECT_EQ(TimeStampFormat.Parse("2024-03-07").date(), QDate(2024, 3, 7));
    EXPECT_EQ(TimeStampFormat.Format(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "2024-12-31 23:59:59");
    EXPECT_FALSE(TimeStampFormat.Parse("07/03/2024").isValid());
}
