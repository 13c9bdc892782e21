#pragma once
// The sorted list of installed font families that the font selectors show, and the fonts
// component texts are drawn with.

#include <QFont>
#include <QString>
#include <QStringList>

#include "foundation/core/VantTypes.h"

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

// Makes installed fonts stand in for families that files name but Linux lacks: the
// sketch look's handwriting "Segoe Print" is drawn with "Comic Neue", and what that font
// has no glyph for (Chinese) with "WenQuanYi Micro Hei". Installed once per process.
void InstallFontSubstitutes();
// A font of the family, APixelSize pixels high, with the styles; the stand-ins above
// apply.
QFont MakeTextFont(const QString& AFamily, int APixelSize, TFontStyles AStyles);
