#pragma once
// Entries of the quick-search box and the interface through which it reads them.

#include <QImage>
#include <QString>
#include <QStringList>

class TQuickSearchEntry {
public:
    QString Key;
    QString Key1;
    QString DisplayName;
    const QImage* Bitmap = nullptr; // not owned
    QStringList SearchKeyArray;

    // The keys joined with "," in lower case.
    QString SearchKey() const { return SearchKeyArray.join(QLatin1Char(',')).toLower(); }
    // Appends a key unless the entry already holds it.
    void AddSearchKey(const QString& key)
    {
        if (!SearchKeyArray.contains(key))
            SearchKeyArray.append(key);
    }
};

class IQuickSearch {
public:
    virtual ~IQuickSearch() = default;
    virtual int GetQuickSearchCount() = 0;
    // The entry at index, or nullptr.
    virtual TQuickSearchEntry* GetQuickSearchItem(int index) = 0;
};
