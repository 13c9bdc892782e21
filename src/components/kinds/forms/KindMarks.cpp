/*
 * Turns typed text lines into small value records by plain string matching, keeping no state
 * between calls. The radio and check-box parsers try their marks one after another through two
 * helpers, which fill the item only when they return true; when no mark fits, the whole line
 * becomes the caption. The form parser works from the first and last comma instead: what lies
 * before the first is the label, and what follows the last decides the row's type or width.
 */
#include "components/kinds/forms/KindMarks.h"

#include <algorithm>

namespace {

bool StartsWithMark(const QString& ALine, const char* AMark)
{
    return ALine.startsWith(QLatin1String(AMark), Qt::CaseInsensitive);
}

// A disabled line: the mark at the start, a "-" at the end; the caption between.
bool TakeDisabled(const QString& ALine, const char* AMark, TOptionMark AResult, TOptionItem& AItem)
{
    const qsizetype n = qsizetype(qstrlen(AMark));
    // The length test keeps the count passed to mid() from going negative. For "-()a-" the mark is
    // 3 long, so mid(3, 5 - 3 - 1) leaves "a"; "-()-" gives an empty caption.
    if (!StartsWithMark(ALine, AMark) || !ALine.endsWith(QLatin1Char('-')) || ALine.size() <= n)
        return false;
    AItem = {AResult, ALine.mid(n, ALine.size() - n - 1)};
    return true;
}

bool TakePlain(const QString& ALine, const char* AMark, TOptionMark AResult, TOptionItem& AItem)
{
    if (!StartsWithMark(ALine, AMark))
        return false;
    AItem = {AResult, ALine.mid(qsizetype(qstrlen(AMark)))};
    return true;
}

bool HasDigit(const QString& AText)
{
    return std::any_of(AText.begin(), AText.end(), [](QChar C) { return C.isDigit(); });
}

} // namespace

TOptionItem ParseRadioLine(const QString& ALine)
{
    TOptionItem item;
    // No mark here is the beginning of another, so at most one can match. A line such as "-(o)abc"
    // without the final "-" matches none and stays plain text, its mark included.
    if (TakePlain(ALine, "(o)", TOptionMark::Selected, item) || TakePlain(ALine, "( )", TOptionMark::Normal, item) ||
        TakePlain(ALine, "()", TOptionMark::Normal, item) || TakeDisabled(ALine, "-( )", TOptionMark::Disabled, item) ||
        TakeDisabled(ALine, "-()", TOptionMark::Disabled, item) ||
        TakeDisabled(ALine, "-(o)", TOptionMark::DisabledSelected, item))
        return item;
    return {TOptionMark::None, ALine};
}

TOptionItem ParseCheckLine(const QString& ALine)
{
    TOptionItem item;
    if (TakePlain(ALine, "[]", TOptionMark::Normal, item) || TakePlain(ALine, "[ ]", TOptionMark::Normal, item) ||
        TakePlain(ALine, "[x]", TOptionMark::Selected, item) ||
        TakeDisabled(ALine, "-[]", TOptionMark::Disabled, item) ||
        TakeDisabled(ALine, "-[ ]", TOptionMark::Disabled, item) ||
        TakeDisabled(ALine, "-[x]", TOptionMark::DisabledSelected, item))
        return item;
    return {TOptionMark::None, ALine};
}

TLabelledInputText SplitLabelledInput(const QString& AText)
{
    const qsizetype comma = AText.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {AText, QString()};
    return {AText.left(comma), AText.mid(comma + 1)};
}

TFormRow ParseFormLine(const QString& ALine, int AMinWidth)
{
    const QString line = ALine.trimmed();
    // A blank line returns the row untouched: type FmNone and width 0.
    TFormRow row;
    if (line.isEmpty())
        return row;
    row.Width = 100;
    row.Type = FmInput;
    const qsizetype f = line.indexOf(QLatin1Char(','));
    const qsizetype l = line.lastIndexOf(QLatin1Char(','));
    row.Label = f < 0 ? line : line.left(f);
    // True only with two commas or more. "Name,a,b,50" has f = 4 and l = 8, so the value is "a,b"
    // and the width 50.
    if (f >= 0 && l > f) {
        const QString mark = line.mid(l + 1).toLower().trimmed();
        bool recognised = true;
        QString widthText;
        if (mark == QLatin1String("()"))
            row.Type = FmRadio;
        else if (mark == QLatin1String("(o)"))
            row.Type = FmRadioSelect;
        else if (mark == QLatin1String("[]"))
            row.Type = FmCheck;
        else if (mark == QLatin1String("[x]"))
            row.Type = FmCheckSelect;
        else if (mark.startsWith(QLatin1Char('v'))) {
            row.Type = FmCombo;
            widthText = mark.mid(1);
        } else if (mark.startsWith(QLatin1Char('='))) {
            row.Type = FmArea;
            widthText = mark.mid(1);
        } else {
            widthText = mark;
            // Without a digit the last part is no width but ordinary text, so it must stay in the
            // value.
            recognised = HasDigit(mark);
        }
        if (row.Type == FmInput || row.Type == FmCombo || row.Type == FmArea) {
            if (HasDigit(widthText)) {
                bool ok = false;
                const int value = widthText.toInt(&ok);
                // The minimum is applied last and so wins over the cap. "v250" becomes 100, while
                // "5x" is no integer and becomes 5, and either is then raised to AMinWidth if that
                // is larger.
                row.Width = std::max(ok ? std::min(value, 100) : 5, AMinWidth);
            }
        }
        row.Value = recognised ? line.mid(f + 1, l - f - 1) : line.mid(f + 1);
        return row;
    }
    if (f >= 0)
        row.Value = line.mid(f + 1);
    // "label=" or "label,value=": a text area, unless the "=" is escaped.
    if (line.size() > 1 && line.endsWith(QLatin1Char('=')) && line.at(line.size() - 2) != QLatin1Char('\\')) {
        row.Type = FmArea;
        // The "=" sits at the end of whichever field was cut last: "Note=" leaves the label
        // "Note", and "Note,text=" leaves the value "text".
        if (f < 0)
            row.Label.chop(1);
        else
            row.Value.chop(1);
    }
    return row;
}
