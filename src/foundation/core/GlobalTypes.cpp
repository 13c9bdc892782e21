#include "foundation/core/GlobalTypes.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/core/VantException.h"

QString FormatFloat15(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    precision = std::clamp(precision, 1, 17);

    // The text is put together here and made a string once.
    char out[48];
    char* o = out;
    if (value < 0)
        *o++ = '-';
    const double magnitude = std::fabs(value);

    // Whole numbers of no more digits than the precision (sizes, positions) are exact: their
    // decimal digits as they stand.
    if (magnitude < 1e15 && magnitude == std::trunc(magnitude)) {
        const auto whole = static_cast<long long>(magnitude);
        char* end = std::to_chars(o, out + sizeof out, whole).ptr;
        if (end - o <= precision)
            return QString::fromLatin1(out, end - out);
    }

    // Correctly rounded significant digits and the decimal exponent, as "%.*e" gives them in
    // the C locale.
    char sci[40];
    const std::to_chars_result written =
        std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, precision - 1);
    char digits[20];
    int count = 0;
    const char* p = sci;
    for (; p != written.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[count++] = *p;
    int exponent = 0;
    if (p != written.ptr && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+'), written.ptr, exponent);
    while (count > 1 && digits[count - 1] == '0')
        --count;

    const auto put = [&o](const char* AFrom, int ACount) {
        std::memcpy(o, AFrom, size_t(ACount));
        o += ACount;
    };
    if (exponent >= -5 && exponent < precision) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -exponent - 1; ++i)
                *o++ = '0';
            put(digits, count);
        } else if (count <= exponent + 1) {
            put(digits, count);
            for (int i = count; i < exponent + 1; ++i)
                *o++ = '0';
        } else {
            put(digits, exponent + 1);
            *o++ = '.';
            put(digits + exponent + 1, count - exponent - 1);
        }
    } else {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            put(digits + 1, count - 1);
        }
        *o++ = 'E';
        o = std::to_chars(o, out + sizeof out, exponent).ptr;
    }
    return QString::fromLatin1(out, o - out);
}

namespace {

// A plain decimal number as files hold them ("-12", "3.25", "3,25"): read without the
// locale's general parser, with the same correctly rounded result. False for anything
// else (spaces, a plus sign, exponents, leading zeros, a bare point), which the general
// path reads. TUnit: char16_t for text, unsigned char for UTF-8 bytes (a plain number is
// ASCII, the same units either way).
template <typename TUnit>
bool TryPlainDecimalText(const TUnit* AText, qsizetype ALength, double& AValue)
{
    constexpr qsizetype MaxLength = 40;
    const qsizetype n = ALength;
    if (n == 0 || n > MaxLength)
        return false;
    char chars[MaxLength];
    bool point = false;
    qsizetype before = 0;
    qsizetype after = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = AText[i];
        if (c >= u'0' && c <= u'9') {
            ++(point ? after : before);
            chars[i] = char(c);
        } else if (c == u'-' && i == 0) {
            chars[i] = '-';
        } else if ((c == u'.' || c == u',') && !point) {
            point = true;
            chars[i] = '.';
        } else {
            return false;
        }
    }
    const qsizetype first = chars[0] == '-' ? 1 : 0;
    if (before == 0 || (point && after == 0) || (chars[first] == '0' && before > 1))
        return false;
    if (before + after <= 15) {
        // The digits make an integer below 10^15 and 10^after is exact too, so the one
        // division (IEEE, correctly rounded) is the correctly rounded value from_chars gives.
        static constexpr double Powers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        qint64 digits = 0;
        for (qsizetype i = first; i < n; ++i)
            if (chars[i] != '.')
                digits = digits * 10 + (chars[i] - '0');
        const double magnitude = double(digits) / Powers[after];
        AValue = first ? -magnitude : magnitude;
        return true;
    }
    const std::from_chars_result result = std::from_chars(chars, chars + n, AValue);
    return result.ec == std::errc() && result.ptr == chars + n;
}

} // namespace

bool TryTextToFloat(QStringView text, double& value)
{
    if (TryPlainDecimalText(text.utf16(), text.size(), value))
        return true;
    QString t = text.trimmed().toString();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok)
        value = v;
    return ok;
}

bool TryTextToFloat(const QString& text, double& value)
{
    return TryTextToFloat(QStringView(text), value);
}

bool TryUtf8ToFloat(const char* AText, qsizetype ALength, double& AValue)
{
    if (TryPlainDecimalText(reinterpret_cast<const unsigned char*>(AText), ALength, AValue))
        return true;
    return TryTextToFloat(QString::fromUtf8(AText, ALength), AValue);
}

double TextToFloat(const QString& text)
{
    double v = 0;
    if (!TryTextToFloat(text, v))
        throw EFormatError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

const QString TTimeStampFormat::Pattern = QStringLiteral("yyyy-MM-dd hh:mm:ss");

const TTimeStampFormat TimeStampFormat;

QString TTimeStampFormat::Format(const QDateTime& stamp) const
{
    return QLocale::c().toString(stamp, Pattern);
}

QDateTime TTimeStampFormat::Parse(const QString& text) const
{
    const QString t = text.trimmed();
    const QLocale c = QLocale::c();
    QDateTime dt = c.toDateTime(t, Pattern);
    if (dt.isValid())
        return dt;
    for (const char* pattern : {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d"}) {
        dt = c.toDateTime(t, QString::fromLatin1(pattern));
        if (dt.isValid())
            return dt;
    }
    return {};
}
