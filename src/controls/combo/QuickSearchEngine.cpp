/*
 * Finds the entries of a source that match a typed text and keeps them ranked. Search empties the
 * old results, turns away texts it can't use and passes the rest to one of two scans. The regular
 * scan tests each key against a pattern and lets Offer place the match by rank, with one result
 * per pair of Key and Key1. The character scan looks for the text in the joined keys and only
 * separates whole keys from parts. Both stop at Limit(), so the ranking covers the entries visited
 * so far and not necessarily the whole source.
 */
#include "controls/combo/QuickSearchEngine.h"

#include <QRegularExpression>

namespace {

const QString& RefusedSearchChars()
{
    static const QString chars = QStringLiteral("\\:<>.?()*$^&[]");
    return chars;
}

// Characters with a meaning in a pattern that the refused ones leave possible.
bool HasPatternChar(const QString& AText)
{
    // These characters can make the pattern match where the plain text wouldn't: "a|b" becomes
    // "(a).*?(|).*?(b)", which matches "ab". For such texts the subsequence check must be skipped.
    for (const QChar c : AText)
        if (c == QLatin1Char('+') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('|'))
            return true;
    return false;
}

// Whether the characters of ANeedle occur in AText in their order (both case-folded). A
// pattern of plain characters matches exactly then; the check spares the matcher its
// long search for the keys it cannot match.
bool IsSubsequence(const QString& ANeedle, const QString& AText)
{
    qsizetype at = 0;
    for (const QChar c : ANeedle) {
        at = AText.indexOf(c, at);
        if (at < 0)
            return false;
        // Stepping past the hit makes a repeated character need its own occurrence. "btn" is found
        // in "button" at 0, 2 and 5, but "tt" is not found in "at".
        ++at;
    }
    return true;
}

} // namespace

QString TQuickSearchEngine::BuildPattern(const QString& AText)
{
    QString pattern;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (i > 0)
            pattern += QStringLiteral(".*?");
        pattern += QLatin1Char('(') + AText[i] + QLatin1Char(')');
    }
    return pattern;
}

bool TQuickSearchEngine::HasRefusedChar(const QString& AText)
{
    for (const QChar c : AText)
        if (RefusedSearchChars().contains(c))
            return true;
    return false;
}

void TQuickSearchEngine::Search(IQuickSearch* ASource, const QString& AText, TSearchMode AMode)
{
    // Emptied before the checks, so a refused or empty text leaves no results from the search
    // before.
    FResults.clear();
    if (!ASource || AText.isEmpty() || HasRefusedChar(AText))
        return;
    if (AMode == smRegular)
        SearchRegular(ASource, AText);
    else
        SearchCharacter(ASource, AText);
}

void TQuickSearchEngine::SearchRegular(IQuickSearch* ASource, const QString& AText)
{
    const QRegularExpression pattern(BuildPattern(AText),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::UseUnicodePropertiesOption);
    // An invalid pattern (one built from a typed plus sign) finds nothing.
    if (!pattern.isValid())
        return;
    const bool plain = !HasPatternChar(AText);
    const QString folded = AText.toCaseFolded();
    const int count = ASource->GetQuickSearchCount();
    for (int i = 0; i < count; ++i) {
        TQuickSearchEntry* entry = ASource->GetQuickSearchItem(i);
        if (!entry)
            continue;
        for (const QString& key : entry->SearchKeyArray()) {
            if (plain && !IsSubsequence(folded, key.toCaseFolded()))
                continue;
            const QRegularExpressionMatch match = pattern.match(key);
            if (!match.hasMatch())
                continue;
            // The rank comes from where and how the key matched: "btn" in "button" gives Index 1,
            // MatchLength 6 and KeyLength 6.
            TQuickMatchEntry result;
            result.Index = int(match.capturedStart(0)) + 1;
            result.MatchLength = int(match.capturedLength(0));
            result.KeyLength = int(key.size());
            result.Key = entry->Key;
            result.Key1 = entry->Key1;
            result.Bitmap = entry->Bitmap;
            result.DisplayName = entry->DisplayName;
            Offer(result.Clone());
        }
        // Tested after all keys of an entry, so its best key is not missed. Limit() rounds down: a
        // count of 5 stops the scan at 7 results.
        if (int(FResults.size()) >= Limit())
            break;
    }
}

void TQuickSearchEngine::Offer(TQuickMatchEntry AEntry)
{
    // One result per entry: the better of two matches stays.
    for (auto it = FResults.begin(); it != FResults.end(); ++it) {
        if (it->Key != AEntry.Key || it->Key1 != AEntry.Key1)
            continue;
        if (it->IsFullyMatch || it->Index < AEntry.Index ||
            (it->Index == AEntry.Index && it->MatchLength < AEntry.MatchLength) || it->KeyLength < AEntry.KeyLength)
            return;
        // The old result is removed rather than overwritten because the new one may belong at
        // another place. The erase invalidates the iterator, so the loop has to end here.
        FResults.erase(it);
        break;
    }
    // Looks for the first result that ranks strictly lower, so equal ones stay in the order they
    // were offered. Written as start, match length and key length, (1, 3, 6) comes before (1, 3,
    // 9), then (1, 4, 4), then (2, 3, 3).
    auto before = FResults.begin();
    for (; before != FResults.end(); ++before) {
        if (AEntry.Index < before->Index)
            break;
        if (AEntry.Index == before->Index && AEntry.MatchLength < before->MatchLength)
            break;
        if (AEntry.Index == before->Index && AEntry.MatchLength == before->MatchLength &&
            AEntry.KeyLength < before->KeyLength)
            break;
    }
    FResults.insert(before, std::move(AEntry));
}

void TQuickSearchEngine::SearchCharacter(IQuickSearch* ASource, const QString& AText)
{
    // Only the typed text is lowered. SearchKey is compared as it stands.
    const QString text = AText.toLower();
    const QString whole = QLatin1Char(',') + text;
    const int count = ASource->GetQuickSearchCount();
    // Counts the whole-key results at the front and so is also the place for the next one. A whole
    // A, a part x and a whole B end up as A, B, x.
    size_t fullCount = 0;
    for (int i = 0; i < count; ++i) {
        TQuickSearchEntry* entry = ASource->GetQuickSearchItem(i);
        if (!entry)
            continue;
        const QString searchKey = entry->SearchKey();
        if (!searchKey.contains(text))
            continue;
        TQuickMatchEntry result;
        result.Key = entry->Key;
        result.Key1 = entry->Key1;
        result.Bitmap = entry->Bitmap;
        result.DisplayName = entry->DisplayName;
        // The commas mark key borders. In ",btn,button" the text "btn" is whole through ",btn,",
        // "button" is whole through the ending, and "but" is only a part.
        result.IsFullyMatch = searchKey.contains(whole + QLatin1Char(',')) || searchKey.endsWith(whole);
        // Whole keys first, each after the whole keys listed; parts in their order.
        if (result.IsFullyMatch)
            FResults.insert(FResults.begin() + qsizetype(fullCount++), std::move(result));
        else
            FResults.push_back(std::move(result));
        if (int(FResults.size()) >= Limit())
            break;
    }
}

void TQuickSearchEngine::Truncate(int ACount)
{
    // The size check matters because resize would otherwise add blank results. A negative count
    // changes nothing.
    if (ACount >= 0 && size_t(ACount) < FResults.size())
        FResults.resize(size_t(ACount));
}

QStringList TQuickSearchEngine::Items() const
{
    QStringList items;
    for (const TQuickMatchEntry& result : FResults)
        items << result.DisplayName;
    return items;
}
