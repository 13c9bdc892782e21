/*
 * Keeps an entry's search keys free of exact duplicates and caches them joined in lower case.
 */
#include "controls/QuickSearchEntry.h"

void TQuickSearchEntry::AddSearchKey(const QString& AKey)
{
    if (!Contain(AKey))
        FSearchKeyArray.append(AKey);
}

bool TQuickSearchEntry::Contain(const QString& ASearchKey) const
{
    return FSearchKeyArray.contains(ASearchKey, Qt::CaseSensitive);
}

void TQuickSearchEntry::Clear()
{
    FSearchKeyArray.clear();
}

void TQuickSearchEntry::BuildSearchKeyByKeyArray()
{
    FSearchKey.clear();
    // Keys "Ab" and "c" give ",ab,c".
    for (const QString& k : FSearchKeyArray)
        FSearchKey += QLatin1Char(',') + k.toLower();
}

QString TQuickSearchEntry::SearchKey()
{
    // An empty cache counts as not built yet.
    if (FSearchKey.isEmpty())
        BuildSearchKeyByKeyArray();
    return FSearchKey;
}
