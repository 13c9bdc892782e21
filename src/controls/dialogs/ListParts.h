#pragma once
// Pieces the list dialogs share: a scrolled column of fixed-height rows on a white host
// with one row selected, the message panel shown in place of an empty or failed list, and
// the progress row under the list.

#include <QList>
#include <QScrollArea>
#include <algorithm>

class QLabel;
class QPainter;
class QProgressBar;
class QRect;
class TUxlabel;

// A scroll area without frame or horizontal bar holding a white host widget named
// AHostName; the rows are children of the host.
QScrollArea* MakeListView(QWidget* AParent, const char* AName, const char* AHostName);
// The background of a row: white or the selection's colour, a light line at the bottom.
void PaintListRowBack(QPainter& APainter, const QRect& ARect, bool ASelected);

struct TListMessagePanel {
    QWidget* Panel = nullptr;
    TUxlabel* Label = nullptr; // grey text; a link colour when it can be clicked
};
// Hidden; AColour is the panel's background (a style-sheet colour such as "#F2F2F2").
TListMessagePanel MakeListMessagePanel(QWidget* AParent, const char* AName, const char* AColour);
// Centres the panel's text in it after setting its geometry.
void LayoutListMessagePanel(const TListMessagePanel& AMessage, const QRect& AGeometry);

struct TListProgressRow {
    QWidget* Box = nullptr;
    QProgressBar* Bar = nullptr; // 0 to 100, no text of its own
    QLabel* Label = nullptr;     // "0%"
};
// Hidden.
TListProgressRow MakeListProgressRow(QWidget* AParent, const char* ABoxName, const char* ABarName,
                                     const char* ALabelName);

// Lays the rows one under the other at the view's width (TItem::ItemHeight high); the
// host fills at least the view, so that the list is white below its last row.
template <class TItem>
void LayoutListRows(QScrollArea* AView, const QList<TItem*>& ARows)
{
    QWidget* host = AView ? AView->widget() : nullptr;
    if (!host)
        return;
    const int width = AView->viewport()->width();
    int y = 0;
    for (TItem* item : ARows) {
        item->setGeometry(0, y, width, TItem::ItemHeight);
        y += TItem::ItemHeight;
    }
    host->resize(width, std::max(y, AView->viewport()->height()));
}

// Hides the rows and deletes them later (a handler of one of them may be running).
template <class TItem>
void ClearListRows(QList<TItem*>& ARows)
{
    for (TItem* item : ARows) {
        item->hide();
        item->deleteLater();
    }
    ARows.clear();
}

// Marks AItem selected and the others not; AItem when it is one of the rows, else none.
template <class TItem>
TItem* SelectListRow(const QList<TItem*>& ARows, TItem* AItem)
{
    for (TItem* item : ARows)
        item->SetSelected(item == AItem);
    return ARows.contains(AItem) ? AItem : nullptr;
}
