// The library lists' item looks.

#include "controls/listitems/ListItemStyles.h"

#include <QEvent>
#include <QIcon>
#include <QListWidgetItem>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// The house colours of the lists: the accent of the selection, the faint hover and the
// caption's grey.
const QColor KAccent(0x41, 0xC7, 0xDB);
const QColor KSelectedFill(0xE2, 0xF5, 0xF8);
const QColor KHoverFill(0xF0, 0xF2, 0xF5);
const QColor KFrame(0xE1, 0xE4, 0xE8);
const QColor KCaption(0x4A, 0x4A, 0x4A);
const QColor KModified(0xF2, 0x6B, 0x3A);

constexpr int KLargeMargin = 6;
// Added to the cell's height in ListItemCellSize and taken off again in ListItemImageRect, so both
// must use this one value.
constexpr int KLargeCaption = 22;
constexpr int KIconSide = 32;
constexpr int KQuickMargin = 3;
constexpr int KQuickGap = 6;

// Accepts a decoration held as an image, a pixmap or an icon; ASize matters only for the icon,
// which is rendered on request. Anything else gives a null image, for which PaintPicture draws
// nothing.
QImage DecorationImage(const QVariant& AValue, QSize ASize)
{
    if (AValue.canConvert<QImage>() && AValue.typeId() == QMetaType::QImage)
        return AValue.value<QImage>();
    if (AValue.typeId() == QMetaType::QPixmap)
        return AValue.value<QPixmap>().toImage();
    if (AValue.typeId() == QMetaType::QIcon) {
        const QIcon icon = AValue.value<QIcon>();
        return icon.isNull() ? QImage() : icon.pixmap(ASize).toImage();
    }
    return QImage();
}

// The picture scaled into ABox keeping its proportions, never enlarged beyond twice its
// size, centred.
QRect FitInto(const QSize& APicture, const QRect& ABox)
{
    if (APicture.isEmpty() || ABox.isEmpty())
        return QRect();
    // The smallest of the three factors wins. In a 100 x 100 box a 400 x 200 picture gets 0.25 and
    // becomes 100 x 50, while a 20 x 10 one stops at 2.0 and becomes 40 x 20.
    const double scale =
        std::min({double(ABox.width()) / APicture.width(), double(ABox.height()) / APicture.height(), 2.0});
    // A very flat picture would round down to nothing: 1000 x 1 at 0.1 has height 0, which is
    // raised to 1.
    const QSize size(std::max(1, int(APicture.width() * scale)), std::max(1, int(APicture.height() * scale)));
    return QRect(ABox.x() + (ABox.width() - size.width()) / 2, ABox.y() + (ABox.height() - size.height()) / 2,
                 size.width(), size.height());
}

void PaintBackground(QPainter* APainter, const QStyleOptionViewItem& AOption, const QRect& ARect)
{
    const bool selected = AOption.state & QStyle::State_Selected;
    const bool hover = AOption.state & QStyle::State_MouseOver;
    // An item neither selected nor hovered keeps the background the list has painted.
    if (!selected && !hover)
        return;
    QPainterPath path;
    // The half pixel puts the one-pixel outline on whole pixels, so it stays sharp with
    // antialiasing on.
    path.addRoundedRect(QRectF(ARect).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    APainter->fillPath(path, selected ? KSelectedFill : KHoverFill);
    if (selected) {
        APainter->setPen(QPen(KAccent, 1));
        APainter->drawPath(path);
    }
}

void PaintPicture(QPainter* APainter, const QImage& APicture, const QRect& ABox, double AOpacity)
{
    const QRect target = FitInto(APicture.size(), ABox);
    if (target.isEmpty())
        return;
    // The opacity must not reach what is painted after the picture, such as the modified dot.
    APainter->save();
    APainter->setOpacity(std::clamp(AOpacity, 0.0, 1.0));
    APainter->setRenderHint(QPainter::SmoothPixmapTransform);
    APainter->drawImage(target, APicture);
    APainter->restore();
}

QFont CaptionFont(const QModelIndex& AIndex, int ADefault)
{
    QFont font;
    const QVariant size = AIndex.data(LrFontSize);
    // A missing, zero or negative size in the item falls back to the caller's default.
    font.setPixelSize(size.isValid() && size.toInt() > 0 ? size.toInt() : ADefault);
    return font;
}

} // namespace

// The item stores just the address, as a number: it does not own the data, and the caller must
// keep the data alive as long as ListItemRawData may hand it out.
void SetListItemData(QListWidgetItem* AItem, const void* AData)
{
    if (AItem)
        AItem->setData(LrData, QVariant::fromValue(quintptr(AData)));
}

void* ListItemRawData(const QListWidgetItem* AItem)
{
    // An item whose LrData was never set yields 0, and so nullptr.
    return AItem ? reinterpret_cast<void*>(AItem->data(LrData).value<quintptr>()) : nullptr;
}

// Gives the picture's place within a cell, empty for a style not known here. paint uses it to
// place the caption as well, so a change here moves both.
QRect ListItemImageRect(const QString& AStyle, const QRect& AItemRect)
{
    // A 160 x 122 cell leaves a picture box of 148 x 94.
    if (AStyle == ListItemStyles::LargeImage)
        return AItemRect.adjusted(KLargeMargin, KLargeMargin, -KLargeMargin, -KLargeCaption);
    if (AStyle == ListItemStyles::Icon) {
        // The side shrinks with a cell smaller than the icon, so the icon does not spill into its
        // neighbours.
        const int side = std::min({KIconSide, AItemRect.width(), AItemRect.height()});
        return QRect(AItemRect.x() + (AItemRect.width() - side) / 2, AItemRect.y() + (AItemRect.height() - side) / 2,
                     side, side);
    }
    if (AStyle == ListItemStyles::Quick) {
        // A row 30 high gives a square of 24; a row lower than both margins gives 0 instead of a
        // negative side.
        const int side = std::max(0, AItemRect.height() - 2 * KQuickMargin);
        return QRect(AItemRect.x() + KQuickMargin, AItemRect.y() + KQuickMargin, side, side);
    }
    return QRect();
}

// Derives the cell's height from the column width, which is taken as at least 24. A large image
// 160 wide gets 100 + 22 = 122; at 80 wide the 50 is raised to 60, giving 82; at 400 wide the 250
// is cut to 180, giving 202. An unknown style gets the same height as a quick row.
QSize ListItemCellSize(const QString& AStyle, int AColumnWidth)
{
    const int width = std::max(AColumnWidth, 24);
    if (AStyle == ListItemStyles::LargeImage)
        return QSize(width, std::clamp(width * 5 / 8, 60, 180) + KLargeCaption);
    if (AStyle == ListItemStyles::Icon)
        return QSize(width, std::clamp(width, 40, 64));
    return QSize(width, 30);
}

// =======================================================================================
// the delegate

TListItemStyleDelegate::TListItemStyleDelegate(QObject* AParent) : QStyledItemDelegate(AParent)
{
}

void TListItemStyleDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                   const QModelIndex& AIndex) const
{
    const QString style = AIndex.data(LrStyleLookup).toString();
    // Items without one of the three styles are left entirely to Qt's own painting.
    if (style != ListItemStyles::LargeImage && style != ListItemStyles::Icon && style != ListItemStyles::Quick) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    const QRect rect = AOption.rect;
    const QRect imageRect = ListItemImageRect(style, rect);
    const QImage picture = DecorationImage(AIndex.data(Qt::DecorationRole), imageRect.size());
    const QString text = AIndex.data(Qt::DisplayRole).toString();
    // The view paints its other items with the same painter, so pen, brush, font and hints are put
    // back at the end.
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing);
    PaintBackground(APainter, AOption, rect);
    if (style == ListItemStyles::LargeImage) {
        // The picture on white within a thin frame, the caption under it.
        APainter->fillRect(imageRect, Qt::white);
        APainter->setPen(QPen(KFrame, 1));
        APainter->drawRect(QRectF(imageRect).adjusted(0.5, 0.5, -0.5, -0.5));
        PaintPicture(APainter, picture, imageRect.adjusted(4, 4, -4, -4), 1.0);
        APainter->setFont(CaptionFont(AIndex, 12));
        APainter->setPen(KCaption);
        // bottom() is the last row inside a rectangle, so the difference is the number of rows
        // below the picture. In a cell 122 high at y 0 the picture ends at 99, and the caption
        // gets y 100 and height 22.
        const QRect caption(rect.x() + KLargeMargin, imageRect.bottom() + 1, rect.width() - 2 * KLargeMargin,
                            rect.bottom() - imageRect.bottom());
        APainter->drawText(caption, Qt::AlignCenter,
                           APainter->fontMetrics().elidedText(text, Qt::ElideRight, caption.width()));
    } else if (style == ListItemStyles::Icon) {
        // An item that sets no opacity is drawn opaque; without the check a missing value would
        // read as 0 and hide the icon.
        const QVariant opacity = AIndex.data(LrImageOpacity);
        PaintPicture(APainter, picture, imageRect, opacity.isValid() ? opacity.toDouble() : 1.0);
        if (AIndex.data(LrModifiedVisible).toBool()) {
            APainter->setPen(Qt::NoPen);
            APainter->setBrush(KModified);
            APainter->drawEllipse(QPointF(rect.right() - 7, rect.top() + 7), 3, 3);
        }
    } else {
        PaintPicture(APainter, picture, imageRect, 1.0);
        APainter->setFont(CaptionFont(AIndex, 12));
        APainter->setPen(KCaption);
        const QRect textRect(imageRect.right() + KQuickGap, rect.y(), rect.right() - imageRect.right() - KQuickGap,
                             rect.height());
        APainter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                           APainter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
    APainter->restore();
}

QSize TListItemStyleDelegate::sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    // The list's grid comes first, since SetListColumns sizes cells through it; then the item's
    // own hint, and only then the style.
    if (const auto* list = qobject_cast<const QListView*>(AOption.widget); list && list->gridSize().isValid())
        return list->gridSize();
    if (const QVariant hint = AIndex.data(Qt::SizeHintRole); hint.isValid())
        return hint.toSize();
    const QString style = AIndex.data(LrStyleLookup).toString();
    // Before the view has given the option a width, 200 stands in for it.
    if (style == ListItemStyles::Quick)
        return QSize(AOption.rect.width() > 0 ? AOption.rect.width() : 200, 30);
    return QStyledItemDelegate::sizeHint(AOption, AIndex);
}

// =======================================================================================
// columns

namespace {

// The column count and style are kept as properties on the list itself, so ApplyColumns can read
// them again at each resize and they go away with the list.
const char* const KColumnsProperty = "vantListColumns";
const char* const KColumnsStyleProperty = "vantListColumnsStyle";

// Works out the cell size from the list's width. With 3 columns, 320 pixels of contents and a
// scroll bar of 14, 306 are available and each cell is (306 - 1) / 3 = 101 wide, so a row takes
// 303.
void ApplyColumns(QListView* AList)
{
    const int columns = AList->property(KColumnsProperty).toInt();
    if (columns <= 0)
        return;
    // The cells do not depend on whether the vertical scroll bar shows: its room is kept
    // whenever it may show. Cells measured from the viewport would grow when the bar goes,
    // need the bar again, shrink, and so on for ever.
    int available = AList->contentsRect().width();
    if (AList->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        available -= AList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, AList->verticalScrollBar());
    // The view wraps a row before a cell that reaches its right edge: a pixel spare.
    const int width = std::max(1, (available - 1) / columns);
    const QSize cell = ListItemCellSize(AList->property(KColumnsStyleProperty).toString(), width);
    // Setting the grid makes the view lay out its items again, so an unchanged size is left alone.
    if (AList->gridSize() != cell)
        AList->setGridSize(cell);
}

// Keeps the grid at the list's width.
class TColumnsWatch : public QObject {
public:
    // The list is the parent and deletes the watch with itself.
    explicit TColumnsWatch(QListView* AList) : QObject(AList), FList(AList)
    {
        AList->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize && AWatched == FList->viewport())
            ApplyColumns(FList);
        // The resize is only observed; returning true would keep it from the list.
        return false;
    }

private:
    QListView* FList;
};

} // namespace

void SetListColumns(QListView* AList, int AColumns, const QString& AStyle)
{
    if (!AList)
        return;
    // The property is read before it is set below: no positive count means no watch yet. Later
    // calls change the columns and reuse the first watch. Storing at least 1 keeps this test right
    // even when 0 columns are asked for.
    if (AList->property(KColumnsProperty).toInt() <= 0)
        new TColumnsWatch(AList);
    AList->setProperty(KColumnsProperty, std::max(1, AColumns));
    AList->setProperty(KColumnsStyleProperty, AStyle);
    ApplyColumns(AList);
}

// Gives 0 for no list and for one that never went through SetListColumns.
int ListColumns(const QListView* AList)
{
    return AList ? AList->property(KColumnsProperty).toInt() : 0;
}
