#include "foundation/core/GlobalTypes.h"

#include <QLocale>

#include <cmath>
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

bool TryTextToFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (ok)
        value = v;
    return ok;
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
