#pragma once
// The icon names of the web edition and the icon files of our two icon libraries: a web
// icon name gives the file name and the library that holds it. The first library's
// named icons come first; then the second library's 200 numbered icons (named by their
// keyword file names, resources/dat/dynamicIcons.txt, one per line in number order) and
// its named icons.

#include <QString>
#include <QStringList>

// The labels written as an icon's library: the first for the first list and for icons
// the table does not hold, the second for the second list.
inline const QString KIconLibraryLabel = QStringLiteral("图标库");
inline const QString KExtendedIconLibraryLabel = QStringLiteral("扩展图标库");

class TIconCfg {
public:
    TIconCfg();

    // The file name of a web icon and "|0" for the first library or "|1" for the second;
    // empty when neither list has it. The first list is searched by name; the second by
    // name or by the beginning of a row's keyword list, so a dynamic icon is found by its
    // main word ("Bag" gives "Bag.png|1").
    QString GetValue(const QString& AKey) const;

    // The rows, "web name|file name".
    const QStringList& DefaultRows() const { return FDefaultIconCfg; }
    const QStringList& UpgradeRows() const { return FUpgradIconCfg; }

private:
    QStringList FDefaultIconCfg;
    QStringList FUpgradIconCfg;
};

// The table, made on first use and never changed afterwards (so it may be read from any
// thread).
const TIconCfg& GetIconCfg();
