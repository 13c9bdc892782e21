#pragma once
// The search behind the quick-search boxes: what a typed text finds among the entries of
// a source, in the order the list shows them. Regular mode matches the typed characters
// in order with anything between them (earliest start first, then the shortest stretch,
// then the shortest key); character mode finds the text inside the joined keys (whole
// keys first).

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "controls/QuickSearchEntry.h"

enum TSearchMode { smRegular, smCharacter };

// One result of a search.
class TQuickMatchEntry {
public:
    QString Key;
    QString Key1;
    QImage* Bitmap = nullptr;
    QString DisplayName;
    int Index = 1000;       // where the match starts in the key, counting from 1
    int MatchLength = 1000; // length of the matched text
    int KeyLength = 0;      // length of the key that matched
    bool IsFullyMatch = false;

    TQuickMatchEntry Clone() const { return *this; }
};

class TQuickSearchEngine {
public:
    // The regular pattern of a typed text: each character in parentheses, ".*?" between
    // them ("btn" gives "(b).*?(t).*?(n)"); characters are not escaped.
    static QString BuildPattern(const QString& AText);
    // Whether the text holds a character that refuses any search (\ : < > . ? ( ) * $ ^ & [ ]).
    static bool HasRefusedChar(const QString& AText);

    // How many results the box shows; a search stops once it holds one and a half times
    // as many.
    int DropDownCount = 20;
    int Limit() const { return int(DropDownCount * 1.5); }

    // Replaces the results with those of AText among ASource's entries.
    void Search(IQuickSearch* ASource, const QString& AText, TSearchMode AMode);
    void Clear() { FResults.clear(); }
    // Keeps the first ACount results.
    void Truncate(int ACount);

    const std::vector<TQuickMatchEntry>& Results() const { return FResults; }
    // The display names of the results, in their order.
    QStringList Items() const;

private:
    void SearchRegular(IQuickSearch* ASource, const QString& AText);
    void SearchCharacter(IQuickSearch* ASource, const QString& AText);
    void Offer(TQuickMatchEntry AEntry);

    std::vector<TQuickMatchEntry> FResults;
};
