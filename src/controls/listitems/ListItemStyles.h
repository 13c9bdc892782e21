#pragma once
// The looks of the library lists' rows, named as the lists ask for them:
//   "listboxitemlargeimagestyle" - a large thumbnail over its caption (my components,
//                                  templates, images, masters);
//   "listboxitemiconstyle"       - a square with the picture in its middle (icons);
//   "listboxitemquickstyle"      - a small thumbnail beside the name (search results).
// An item carries its look's name, its picture (the decoration: QImage, QPixmap or
// QIcon), its text and the style data below; one delegate on the list draws every item
// by the look it names (others as the list's default).

#include <QListView>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QListWidgetItem;

namespace ListItemStyles {
inline const QString LargeImage = QStringLiteral("listboxitemlargeimagestyle");
inline const QString Icon = QStringLiteral("listboxitemiconstyle");
inline const QString Quick = QStringLiteral("listboxitemquickstyle");
} // namespace ListItemStyles

// The roles an item keeps its data and style data in.
enum TListItemRole {
    // The object the item stands for (an asset, an icon, a master entry), as a pointer
    // (ListItemData / SetListItemData).
    LrData = Qt::UserRole,
    // The look's name (QString).
    LrStyleLookup = Qt::UserRole + 1,
    // "image.Opacity" (double, 1 when unset).
    LrImageOpacity = Qt::UserRole + 2,
    // "modified.Visible" (bool, false when unset): a small mark at the top-right corner.
    LrModifiedVisible = Qt::UserRole + 3,
    // "displayName.Font.Size" (pixels; 12 when unset).
    LrFontSize = Qt::UserRole + 4,
};

void SetListItemData(QListWidgetItem* AItem, const void* AData);
void* ListItemRawData(const QListWidgetItem* AItem);
template <typename T>
T* ListItemData(const QListWidgetItem* AItem)
{
    return static_cast<T*>(ListItemRawData(AItem));
}

// Where a look draws its picture inside an item's rectangle ("image.Position",
// "image.Width", "image.Height"); an empty rectangle for an unknown look.
QRect ListItemImageRect(const QString& AStyle, const QRect& AItemRect);
// The size of one cell of a look in a column AColumnWidth wide.
QSize ListItemCellSize(const QString& AStyle, int AColumnWidth);

// Draws every item by the look it names; items of no look as the list's default. Its size
// hint is the list's grid size when it has one.
class TListItemStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TListItemStyleDelegate(QObject* AParent = nullptr);
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
};

// The list lays its items out in AColumns equal columns of cells of the look AStyle (a
// grid that follows the list's width); ListColumns gives the count back (0 when unset).
void SetListColumns(QListView* AList, int AColumns, const QString& AStyle);
int ListColumns(const QListView* AList);
