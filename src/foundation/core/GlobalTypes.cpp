#include "foundation/core/GlobalTypes.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdio>
#include <cstdlib>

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

    // Correctly rounded significant digits and the decimal exponent from the C library,
    // which does not depend on the locale for "%e" digits; the separator is ignored below.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    QString digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= -5 && exponent < precision) {
        if (exponent < 0) {
            out += QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
        } else if (digits.size() <= exponent + 1) {
            out += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        } else {
            out += digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
        }
    } else {
        out += digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    }
    return out;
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
