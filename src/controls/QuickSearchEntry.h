#pragma once
// The entries a quick-search box searches, and the interface of their sources.

#include <QImage>
#include <QString>
#include <QStringList>

// One searchable entry offered by a source. The picture is not owned.
class TQuickSearchEntry {
public:
    TQuickSearchEntry() = default;

    QString Key;         // reported when the entry is chosen
    QString Key1;        // reported with Key
    QString DisplayName; // the text listed
    QImage* Bitmap = nullptr;

    const QStringList& SearchKeyArray() const { return FSearchKeyArray; }
    // Appends AKey unless an identical text (case-sensitive) is already held.
    void AddSearchKey(const QString& AKey);
    // True when an identical text is held.
    bool Contain(const QString& ASearchKey) const;
    // Empties the keys; the joined SearchKey stays as it was.
    void Clear();
    // SearchKey becomes "," followed by the keys in lower case, separated by ",".
    void BuildSearchKeyByKeyArray();
    // The joined keys, built on first use.
    QString SearchKey();

private:
    QStringList FSearchKeyArray;
    QString FSearchKey;
};

// A source of quick-search entries.
class IQuickSearch {
public:
    virtual ~IQuickSearch() = default;
    virtual int GetQuickSearchCount() = 0;
    // The entry at Index, or nullptr for an entry that is not offered.
    virtual TQuickSearchEntry* GetQuickSearchItem(int Index) = 0;
};
