/*
 * Turns a press and pull on a list item into a drag run by the main form. The press stores its
 * point and arms FStartDrag; moves then test the conditions until StartDrag hands the form the
 * item, its picture and the grip offset. From there the form's event filter takes the moves, and
 * the release or a loss of focus resets the flags here.
 */
#include "controls/dragdrop/UXListBox.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMouseEvent>

#include "controls/dragdrop/VantForm.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// Pulled far enough: the press point no longer lies in the square reaching 4 pixels to
// each side of the pointer (left and top edges inside, right and bottom edges outside).
bool ListPulledAway(const QPointF& APress, const QPointF& APointer)
{
    // For a press at x = 100, a pointer at 104 gives the square 100 to 108, which still holds it,
    // and 105 does not. To the left 96 is enough, as the right edge, 100, is outside.
    const QRectF square(APointer.x() - 4, APointer.y() - 4, 8, 8);
    return !(APress.x() >= square.left() && APress.x() < square.right() && APress.y() >= square.top() &&
             APress.y() < square.bottom());
}

} // namespace

TUXListBox::TUXListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(false);
    setAcceptDrops(false);
}

int TUXListBox::GetMultiCount() const
{
    return static_cast<int>(selectedItems().size());
}

void TUXListBox::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first because it updates the selection, which mouseMoveEvent tests
    // before starting a drag.
    QListWidget::mousePressEvent(event);
    FStartDrag = true;
    FIsDrag = false;
    FDragPoint = event->position();
}

void TUXListBox::mouseMoveEvent(QMouseEvent* event)
{
    // The toolkit's own rubber band would change the selection while an item is pulled.
    if (!FStartDrag || !(event->buttons() & Qt::LeftButton))
        QListWidget::mouseMoveEvent(event);
    // Looked up at the press point, since a fast pull may already have the pointer over another
    // row.
    QListWidgetItem* item = itemAt(FDragPoint.toPoint());
    TVantForm* form = TVantForm::MainForm();
    if (!item || !FAllowDrag || !form || form->IsDragDrop() || !FStartDrag || selectedItems().isEmpty() ||
        !(event->buttons() & Qt::LeftButton) || !ListPulledAway(FDragPoint, event->position()))
        return;
    StartDrag(item, event->globalPosition());
}

void TUXListBox::StartDrag(QListWidgetItem* AItem, const QPointF& AScreenPoint)
{
    TVantForm* form = TVantForm::MainForm();
    // For an item not in this list row() gives -1 and item(-1) is null, so no drag starts.
    if (!item(row(AItem)))
        return;
    if (!AItem->isSelected()) {
        clearSelection();
        AItem->setSelected(true);
    }
    // NoUpdate moves the current item without collapsing a multiple selection.
    setCurrentItem(AItem, QItemSelectionModel::NoUpdate);
    const QRect rect = visualItemRect(AItem);
    QPointF grip;
    switch (FDragThumbType) {
    case TbNone:
        // A press at (30, 50) on an item whose corner is at (0, 40) gives the grip (30, 10);
        // negated below, it puts the picture's corner that far up and left of the pointer.
        grip = FDragPoint - QPointF(rect.topLeft());
        break;
    case TbCenter:
        grip = QPointF(rect.width() / 2.0, rect.height() / 2.0);
        break;
    case TbLeftTop:
        grip = QPointF();
        break;
    case TbLeft:
        grip = viewport()->mapTo(window(), FDragPoint);
        break;
    }
    form->SetDragThumbOffset(-grip);
    TWidgetPaintable snapshot(viewport(), rect);
    const QImage picture = MakeControlScreenShot(&snapshot);
    TDragObject data;
    data.Sender = this;
    data.Source = AItem;
    form->FMBeginDragDrop(data, picture, 1.0, AScreenPoint);
    FIsDrag = true;
}

void TUXListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    FStartDrag = false;
    FIsDrag = false;
}

void TUXListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    if (!FIsDrag)
        return;
    FStartDrag = false;
    FIsDrag = false;
    if (TVantForm* form = TVantForm::MainForm())
        form->FMStopDrop();
}

void TUXListBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (QListWidgetItem* under = itemAt(event->pos())) {
        // An item already selected keeps the whole selection for the menu; an unselected one
        // replaces it.
        if (!under->isSelected())
            clearSelection();
        under->setSelected(true);
        setCurrentItem(under, QItemSelectionModel::NoUpdate);
    } else {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
    QListWidget::contextMenuEvent(event);
}
