/*
 * Wraps items like words in a line of text. DoLayout does the work for both heightForWidth, which
 * only measures, and setGeometry, which also moves the items, so the two break rows by the same
 * rule.
 */
#include "controls/layout/FlowLayout.h"

#include <QWidget>

TFlowLayout::TFlowLayout(QWidget* AParent, int AHorizontalGap, int AVerticalGap)
    : QLayout(AParent), FHorizontalGap(AHorizontalGap), FVerticalGap(AVerticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items; takeAt gives nullptr on an empty list, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::SetHorizontalGap(int AValue)
{
    FHorizontalGap = AValue;
    invalidate();
}

void TFlowLayout::SetVerticalGap(int AValue)
{
    FVerticalGap = AValue;
    invalidate();
}

void TFlowLayout::addItem(QLayoutItem* AItem)
{
    FItems.append(AItem);
}

QLayoutItem* TFlowLayout::itemAt(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int AIndex)
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems.takeAt(AIndex) : nullptr;
}

int TFlowLayout::heightForWidth(int AWidth) const
{
    return DoLayout(QRect(0, 0, AWidth, 0), true);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : FItems)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void TFlowLayout::setGeometry(const QRect& ARect)
{
    QLayout::setGeometry(ARect);
    DoLayout(ARect, false);
}

int TFlowLayout::DoLayout(const QRect& ARect, bool ATestOnly) const
{
    const QMargins margins = contentsMargins();
    const QRect area = ARect.marginsRemoved(margins);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : FItems) {
        // A hidden widget takes neither room nor a gap.
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize size = item->sizeHint();
        int nextX = x + size.width() + FHorizontalGap;
        // The gap after the item does not count, and right() + 1 is the area's outer edge. In a
        // width of 100 with a gap of 10 and items 45 wide, the second ends at 100 and stays, the
        // third wraps. The first item of a row stays even when it is too wide.
        if (x > area.x() && nextX - FHorizontalGap > area.right() + 1) {
            x = area.x();
            y += rowHeight + FVerticalGap;
            nextX = x + size.width() + FHorizontalGap;
            rowHeight = 0;
        }
        if (!ATestOnly)
            item->setGeometry(QRect(QPoint(x, y), size));
        x = nextX;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight - ARect.y() + margins.bottom();
}
