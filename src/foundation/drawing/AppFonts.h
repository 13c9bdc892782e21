#pragma once
// The sorted list of installed font families that the font selectors show.

#include <QString>
#include <QStringList>

// A list of font family names with its own order: families whose names begin with a
// wide (CJK) character come first, then the others; within each part the locale's
// comparison decides.
class TFontStringList : public QStringList {
public:
    // < 0 when a goes before b, 0 when they are equal, > 0 otherwise.
    static int StringListCompareStrings(const QString& a, const QString& b);
    void SortSelf();
};

class TAppFonts {
public:
    // The process-wide font list.
    TFontStringList& FontList() { return FFontList; }
    // Refills the list from the system's families, leaving out empty names and
    // vertical-writing variants ("@..."), and sorts it.
    void LoadSysFontList();
    // Moves a chosen family to the front by exchanging it with the first entry;
    // nothing for a name that is not in the list.
    void AddRecent(const QString& FontName);

private:
    TFontStringList FFontList;
};

// The process's font list holder, made on first use.
TAppFonts* GetAppFonts();
