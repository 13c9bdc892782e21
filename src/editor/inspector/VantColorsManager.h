#pragma once
// TVantColorsManager: the user's own colours, kept for the whole program rather than per
// project: the favourite colours, the recently used colours and which sections of the
// colour drop-down are expanded. Every colour editor is handed the two lists themselves
// (TUxComboColorBox::SetLocalFavoriteColors, SetLocalRecentColors) and changes them in
// place; how long a list grows and where new entries go is the colour editor's business.
//
// The main window reads the file "GlobalColors.xml" of the configuration folder once at
// start-up (Load) and writes it once at shutdown (Save).
//
// File: XML, UTF-8, indented; root "Vantplex" with version "1.0" holding, in this order,
// "recentColors", "favoriteColors" (one child per colour, in list order, each named like
// its parent) and "expandModes" (one "expandMode" per member, its name as text). A colour
// child has "color" and "fillKind" and one child "gradient" with "startColor",
// "endColor", "startRatio", "endRatio" and "angle". Colours are unsigned decimals (opaque
// white is 4294967295), ratios decimals written with "." (read with "." or ","). A numeric
// attribute that is 0 is left out and read as 0 when missing.
//
// The file is outside input: it is read within the XML depth limit, and a file that is
// damaged in any way (not XML, a colour child without "gradient", a value that is no
// number, an unknown fill kind) gives nothing: both lists and the set are emptied.

#include <QList>
#include <QString>

#include "controls/colors/ComboColorBox.h"
#include "foundation/core/ColorValue.h"

class TVantColorsManager {
public:
    TVantColorsManager() = default;
    ~TVantColorsManager() { Clear(); }
    TVantColorsManager(const TVantColorsManager&) = delete;
    TVantColorsManager& operator=(const TVantColorsManager&) = delete;

    // The lists the colour editors change in place (they stay at the same address for
    // the manager's life).
    QList<TColorValue>* FavoriteColors() { return &FFavoriteColors; }
    QList<TColorValue>* RecentColors() { return &FRecentColors; }
    // The expanded sections of the drop-down; empty at first. A colour editor is given
    // them when its drop-down opens and hands them back when the user changes them.
    TUxColorBoxExpandModes ExpandModes() const { return FExpandModes; }
    void SetExpandModes(TUxColorBoxExpandModes AValue) { FExpandModes = AValue; }

    // The configuration folder + "/GlobalColors.xml".
    static QString FileName();

    // Appends the file's colours to the lists and adds its modes to the set. Nothing when
    // the file is missing; a damaged file empties both lists and the set. Never raises.
    void Load();
    // Writes the lists and the set, creating the configuration folder when needed. The
    // file is replaced only once the new one is complete: a failed write keeps the old
    // file as it was, is logged and returns false. Never raises.
    bool Save() const;
    // Empties both lists and the set.
    void Clear();

    // The document Save writes (UTF-8, indented), and reading one as Load does: false for
    // a damaged document, which leaves the lists and the set empty.
    QByteArray SaveToBytes() const;
    bool LoadFromBytes(const QByteArray& ABytes);

private:
    QList<TColorValue> FFavoriteColors;
    QList<TColorValue> FRecentColors;
    TUxColorBoxExpandModes FExpandModes;
};

// The process's colours manager, made (with its empty lists) on first use.
TVantColorsManager* GetColorsManager();
// Frees it; the next GetColorsManager makes a new one. Colour boxes given its lists must be
// gone first (the main window only empties it at its end).
void FreeColorsManager();
