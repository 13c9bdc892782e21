#pragma once
// The list of the program's keyboard and mouse shortcuts: a two-column table (what, keys)
// in the interface language. The table is data, the resource "short_cut.xml": one `item`
// per entry in display order, each with a `win` and (mostly) a `mac` variant, each of those
// with a `zhCN` and an `enUS` element holding `name` and `value`. The list keeps its data
// apart from the window's actions: captions and key texts differ from them on purpose.

#include <QByteArray>
#include <QList>
#include <QString>

#include "foundation/forms/DialogForm.h"

class QTableWidget;

enum TShortType { stWinZH, stWinEN, stMacZH, stMacEN };

struct TKeyValuePair {
    QString Name;
    QString Value;
};

class TFrm_ShortCuts : public TFrm_Dialog {
    Q_OBJECT
public:
    // 640 wide, three quarters of the screen high, titled "Vantplex 快捷键", an OK button,
    // Enter and Escape close; the list is loaded at once.
    explicit TFrm_ShortCuts(QWidget* AOwner = nullptr);
    ~TFrm_ShortCuts() override;

    // The file the list is read from (the program's resource; tests put another in).
    static QString& ResourcePath();

    // The variant of the interface language (Windows keys), the resource read, parsed and
    // shown; any failure shows an empty table and no message.
    void LoadShortCuts();
    // The entries of the chosen variant in document order; an entry without the variant is
    // left out. A document that does not parse leaves the list empty.
    void ParseShortCuts(const QByteArray& AData);
    // One row per entry: the name in the first column, the keys in the second.
    void FillGrid();

    TShortType ShortType() const { return FShortType; }
    void SetShortType(TShortType AValue) { FShortType = AValue; }
    const QList<TKeyValuePair>& ShortLists() const { return FShortLists; }

    QTableWidget* StringGrid1 = nullptr;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The first column half the table's width, the second the rest less 20.
    void FitColumns();

    QList<TKeyValuePair> FShortLists;
    TShortType FShortType = stWinZH;
};
