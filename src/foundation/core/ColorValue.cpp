/*
 * Converts colours, gradients and whole fill values to one-line text and back. The formats nest:
 * TColorValue joins three parts with "|", the last being the gradient's five parts joined with
 * ",", and both use the same colour functions. Reading splits in the same order and fills a local
 * object that is assigned only once everything has parsed, so an exception from a nested part
 * leaves the target as it was.
 */
#include "foundation/core/ColorValue.h"

#include <QColor>

#include "foundation/core/GlobalTypes.h"
#include "foundation/core/VantException.h"

namespace {

[[noreturn]] void RaiseBadColorText(const QString& text)
{
    throw EFormatError(QStringLiteral("Invalid colour text: '%1'").arg(text));
}

} // namespace

QString AlphaColorToString(TAlphaColor AColor)
{
    // Padding to eight digits keeps a zero alpha visible: 0x00FF8000 gives "#00FF8000", which the
    // nine-character test in StringToAlphaColor needs.
    return QLatin1Char('#') + QStringLiteral("%1").arg(AColor, 8, 16, QLatin1Char('0')).toUpper();
}

TAlphaColor StringToAlphaColor(const QString& AText)
{
    const QString t = AText.trimmed();
    // Eight hexadecimal digits fill a 32-bit value exactly, so they are taken as they stand. Text
    // of this shape with a bad digit raises at once and is not tried as a colour name.
    if (t.size() == 9 && t.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint v = t.mid(1).toUInt(&ok, 16);
        if (ok)
            return v;
        RaiseBadColorText(AText);
    }
    QString name = t;
    if (name.startsWith(QLatin1String("cla"), Qt::CaseInsensitive) && name.size() > 3)
        name = name.mid(3);
    const QColor c = QColor::fromString(name);
    if (!c.isValid())
        RaiseBadColorText(AText);
    // Same layout as the nine-character form, alpha in the top byte: "red" gives 0xFFFF0000.
    return c.rgba();
}

QString TFillGradient::ToString() const
{
    // The ratios need a point as decimal separator, since a comma would split one into two parts.
    return AlphaColorToString(Color) + QLatin1Char(',') + AlphaColorToString(Color1) + QLatin1Char(',') +
        FormatFloat15(ColorRatio) + QLatin1Char(',') + FormatFloat15(ColorRatio1) + QLatin1Char(',') +
        QString::number(Angle);
}

void TFillGradient::ParseString(const QString& AText)
{
    const QStringList parts = AText.split(QLatin1Char(','));
    if (parts.size() != 5)
        RaiseBadColorText(AText);
    TFillGradient g;
    g.Color = StringToAlphaColor(parts[0]);
    g.Color1 = StringToAlphaColor(parts[1]);
    g.ColorRatio = static_cast<float>(TextToFloat(parts[2]));
    g.ColorRatio1 = static_cast<float>(TextToFloat(parts[3]));
    bool ok = false;
    g.Angle = parts[4].trimmed().toInt(&ok);
    if (!ok)
        RaiseBadColorText(AText);
    *this = g;
}

QString TColorValue::ToString() const
{
    // The gradient text contains no "|", so splitting at it gives exactly three parts.
    return AlphaColorToString(Color) + QLatin1Char('|') + EnumValueName(FillKind) + QLatin1Char('|') +
        Gradient.ToString();
}

void TColorValue::StringToColor(const QString& Source)
{
    const QStringList parts = Source.split(QLatin1Char('|'));
    if (parts.size() != 3)
        RaiseBadColorText(Source);
    TColorValue v;
    v.Color = StringToAlphaColor(parts[0]);
    if (!EnumValueFromName(parts[1].trimmed(), v.FillKind))
        RaiseBadColorText(Source);
    v.Gradient.ParseString(parts[2]);
    *this = v;
}

std::unique_ptr<TColorValue> TColorValue::Clone() const
{
    return std::make_unique<TColorValue>(*this);
}
