/*
 * Turns colour and integer text into numbers in two stages. A colour text is first looked up in a
 * fixed name table, and only when no name matches is it read as an integer. One parser serves the
 * 32-bit and 64-bit readers, which differ in the limits they pass and in how they narrow the
 * result. The integer readers report bad text as an empty optional; the colour reader, having no
 * such result, raises an exception.
 */
#include "project/upgrades/VclColors.h"

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"

#include <limits>

namespace {

struct TColorIdent {
    const char16_t* Name;
    // Unsigned because the system colours set the top bit: in a signed 32-bit field these braced
    // initialisers would be narrowing errors.
    quint32 Value;
};

constexpr quint32 SystemColor = 0xFF000000u;

// The named colours, then the system colours (Windows colour indexes).
constexpr TColorIdent ColorIdents[] = {
    {u"clBlack", 0x000000},
    {u"clMaroon", 0x000080},
    {u"clGreen", 0x008000},
    {u"clOlive", 0x008080},
    {u"clNavy", 0x800000},
    {u"clPurple", 0x800080},
    {u"clTeal", 0x808000},
    {u"clGray", 0x808080},
    {u"clSilver", 0xC0C0C0},
    {u"clRed", 0x0000FF},
    {u"clLime", 0x00FF00},
    {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000},
    {u"clFuchsia", 0xFF00FF},
    {u"clAqua", 0xFFFF00},
    {u"clWhite", 0xFFFFFF},
    {u"clMoneyGreen", 0xC0DCC0},
    {u"clSkyBlue", 0xF0CAA6},
    {u"clCream", 0xF0FBFF},
    {u"clMedGray", 0xA4A0A0},
    {u"clLtGray", 0xC0C0C0},
    {u"clDkGray", 0x808080},
    {u"clNone", 0x1FFFFFFF},
    {u"clDefault", 0x20000000},
    {u"clScrollBar", SystemColor + 0},
    {u"clBackground", SystemColor + 1},
    {u"clActiveCaption", SystemColor + 2},
    {u"clInactiveCaption", SystemColor + 3},
    {u"clMenu", SystemColor + 4},
    {u"clWindow", SystemColor + 5},
    {u"clWindowFrame", SystemColor + 6},
    {u"clMenuText", SystemColor + 7},
    {u"clWindowText", SystemColor + 8},
    {u"clCaptionText", SystemColor + 9},
    {u"clActiveBorder", SystemColor + 10},
    {u"clInactiveBorder", SystemColor + 11},
    {u"clAppWorkSpace", SystemColor + 12},
    {u"clHighlight", SystemColor + 13},
    {u"clHighlightText", SystemColor + 14},
    {u"clBtnFace", SystemColor + 15},
    {u"clBtnShadow", SystemColor + 16},
    {u"clGrayText", SystemColor + 17},
    {u"clBtnText", SystemColor + 18},
    {u"clInactiveCaptionText", SystemColor + 19},
    {u"clBtnHighlight", SystemColor + 20},
    {u"cl3DDkShadow", SystemColor + 21},
    {u"cl3DLight", SystemColor + 22},
    {u"clInfoText", SystemColor + 23},
    {u"clInfoBk", SystemColor + 24},
    {u"clHotLight", SystemColor + 26},
    {u"clGradientActiveCaption", SystemColor + 27},
    {u"clGradientInactiveCaption", SystemColor + 28},
    {u"clMenuHighlight", SystemColor + 29},
    {u"clMenuBar", SystemColor + 30},
};

// The magnitude and sign of an integer text; nothing when it is no integer or its
// magnitude exceeds AMaxHex (hexadecimal) or AMaxDecimal (decimal).
std::optional<qint64> ParseVclInteger(const QString& AText, quint64 AMaxDecimal, quint64 AMaxHex)
{
    QStringView t(AText);
    // Only spaces are skipped, and only in front; a tab or a trailing space later fails the digit
    // check.
    while (!t.isEmpty() && t.front() == QLatin1Char(' '))
        t = t.mid(1);
    bool negative = false;
    if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    int base = 10;
    // The prefix is looked for after the sign, so "-$10" gives -16 while "$-10" is rejected.
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))) {
        base = 16;
        t = t.mid(2);
    }
    // Digits only: Qt's parser would also take blanks, signs and prefixes here.
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hexLetter =
            (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !(base == 16 && hexLetter))
            return std::nullopt;
    }
    // Digits beyond 64 bits clear ok and yield 0, which would pass the limit test, so both checks
    // are needed.
    bool ok = false;
    const quint64 magnitude = t.toULongLong(&ok, base);
    // A negative decimal may be one larger in magnitude: with the 32-bit limit "-2147483648"
    // passes and "2147483648" does not. Hexadecimal gets no such extra, as its limit already
    // covers all bits.
    const quint64 limit = base == 16 ? AMaxHex : AMaxDecimal + (negative ? 1 : 0);
    if (!ok || magnitude > limit)
        return std::nullopt;
    // Two's complement: "-1" and "$FFFFFFFF" agree in the low bits.
    const quint64 bits = negative ? (~magnitude + 1) : magnitude;
    return static_cast<qint64>(bits);
}

} // namespace

std::optional<qint32> TextToVclInt(const QString& AText)
{
    const std::optional<qint64> value =
        ParseVclInteger(AText, std::numeric_limits<qint32>::max(), std::numeric_limits<quint32>::max());
    if (!value)
        return std::nullopt;
    // Keeps the low 32 bits and reads them as signed. "$FFFFFFFF" arrives here as 4294967295 and
    // becomes -1; "-1" arrives as -1 and stays so.
    return static_cast<qint32>(static_cast<quint32>(*value));
}

std::optional<qint64> TextToVclInt64(const QString& AText)
{
    return ParseVclInteger(AText, std::numeric_limits<qint64>::max(), std::numeric_limits<quint64>::max());
}

qint32 StringToColor(const QString& AText)
{
    for (const TColorIdent& ident : ColorIdents) {
        // Names go first because they can never parse as integers. "clBtnFace" finds 0xFF00000F,
        // which the signed result holds as -16777201.
        if (SameTextAscii(AText, ident.Name))
            return static_cast<qint32>(ident.Value);
    }
    if (const std::optional<qint32> value = TextToVclInt(AText))
        return *value;
    // Reached by empty text, unknown names and integers out of the 32-bit range alike.
    throw EFormatError(QStringLiteral("'%1' is not a valid colour").arg(AText));
}
