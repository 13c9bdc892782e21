/*
 * Implements a tree view whose rows are objects held in nested lists, with Qt's model reduced to a
 * window onto them. The lists change in InsertItem, MoveItem, RemoveItem and Clear, between the
 * model's begin and end calls; a row's destructor then makes the view forget its pointers.
 * Expansion is kept as a flag in the row and pushed to Qt, while selection lives in Qt's selection
 * model and is mirrored in FMultiSelected. Qt's own selecting, dragging and edit triggers are off:
 * the mouse and key handlers decide these, a drag runs through the main form, and renaming passes
 * from OpenEditor to FinishEditing and the row's EndEdit.
 */
#include "project/tree/VantTreeView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/core/VantClock.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/drawing/ImageBudget.h"
#include "foundation/platform/Platform.h"
#include "project/VantPageItem.h"

namespace {

constexpr int KTreeFontPixels = 13;
constexpr int KTreeTextGap = 6;
constexpr int KTreeModifiedGap = 6;
constexpr int KTreeRightPadding = 10;
// A second click on the same row asks for a rename when it comes between these two times after the
// first.
constexpr qint64 KSlowClickMinMs = 400;
constexpr qint64 KSlowClickMaxMs = 6000;
constexpr int KMaxDragItems = 100;
constexpr qreal KDragPictureOpacity = 0.8;

const QColor KTreeTextColor(0x2B, 0x2F, 0x36);
const QColor KTreeButtonColor(0x8A, 0x90, 0x99);
const QColor KTreeSelectedFill(0xDF, 0xF3, 0xF6);
const QColor KTreeSelectedFocusFill(0xCF, 0xEE, 0xF3);
const QColor KTreeHoverFill(0xF2, 0xF4, 0xF6);
const QColor KTreeModifiedColor(0xF0, 0x8A, 0x24);

// A tree point on the pixel grid (the pixel the point lies in).
QPoint TreePixelOf(const QPointF& APoint)
{
    // Floor, not a plain cast: -0.5 becomes -1 and stays outside, where a cast would give 0 and
    // hit the first pixel.
    return QPoint(static_cast<int>(std::floor(APoint.x())), static_cast<int>(std::floor(APoint.y())));
}

// The press point no longer lies in the square reaching 4 pixels to each side of the
// pointer (left and top edges inside, right and bottom edges outside).
bool TreePulledAway(const QPointF& APress, const QPointF& APointer)
{
    // With a press at x = 100 the square runs from 96 to 104: a pointer at 96 is still inside, one
    // at 104 has left it.
    const QRectF square(APress.x() - 4, APress.y() - 4, 8, 8);
    return !(APointer.x() >= square.left() && APointer.x() < square.right() && APointer.y() >= square.top() &&
             APointer.y() < square.bottom());
}

// Blank characters (codes below 33) removed at both ends.
QString TrimBlankCodes(const QString& AText)
{
    // Code 32 is the space, so spaces, tabs and line breaks go: "  Page 1 " becomes "Page 1". Text
    // of blanks alone becomes empty, and a no-break space (160) stays.
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && AText.at(first).unicode() < 33)
        ++first;
    while (last > first && AText.at(last - 1).unicode() < 33)
        --last;
    return AText.mid(first, last - first);
}

// The rows a drag carries, when the drag is one of this tree's own rows.
const QList<TVantTreeViewItem*>* TreeRowsOf(const TDragObject& AData, const TVantTreeView* ATree)
{
    if (AData.Sender.data() != ATree)
        return nullptr;
    // The pointer form of any_cast gives null for another content type instead of throwing. The
    // result points into AData and lives no longer than it.
    return std::any_cast<QList<TVantTreeViewItem*>>(&AData.Source);
}

QFont TreeFont(const QWidget* AWidget, bool ABold)
{
    QFont font = AWidget->font();
    font.setPixelSize(KTreeFontPixels);
    font.setBold(ABold);
    return font;
}

// A snapshot of one row as it is dragged: its selected background and its content.
class TTreeRowPaintable : public IPaintableControl {
public:
    TTreeRowPaintable(const TVantTreeItemDelegate* ADelegate, const TVantTreeViewItem* AItem, const QRect& ARect)
        : FDelegate(ADelegate), FItem(AItem), FRect(ARect)
    {
    }
    QSizeF PaintSize() const override { return QSizeF(FRect.size()); }
    QPointF PaintPosition() const override { return QPointF(FRect.topLeft()); }
    void PaintTo(QPainter& painter, const QRectF& target) override
    {
        painter.save();
        // Read from the last step back: the row's corner moves to the origin, is scaled to the
        // target size and then put at the target's corner. PaintItem can so keep working in
        // viewport coordinates; a row at y = 56 lands at the target's top.
        painter.translate(target.topLeft());
        painter.scale(target.width() / FRect.width(), target.height() / FRect.height());
        painter.translate(-QPointF(FRect.topLeft()));
        painter.fillRect(FRect, KTreeSelectedFocusFill);
        FDelegate->PaintItem(painter, FItem, FRect);
        painter.restore();
    }

private:
    const TVantTreeItemDelegate* FDelegate;
    const TVantTreeViewItem* FItem;
    QRect FRect;
};

} // namespace

// =====================================================================================
// TVantTreeViewItem

TVantTreeViewItem::TVantTreeViewItem(TVantTreeView* ATree) : FTree(ATree)
{
}

// Deletes the whole branch, children before their parent, but neither leaves the parent's list nor
// tells the model. Placed rows therefore have to go through RemoveItem or Clear. The node is not
// deleted.
TVantTreeViewItem::~TVantTreeViewItem()
{
    const QList<TVantTreeViewItem*> children = FItems;
    // Emptied first, so that code called back while the children die finds no dying rows in the
    // list.
    FItems.clear();
    qDeleteAll(children);
    if (FTree)
        FTree->ItemDestroyed(this);
}

// The position among the siblings, found by a search through them. A row that is not placed gives
// -1, which IndexOf and MoveItem use to recognise it.
int TVantTreeViewItem::Index() const
{
    const QList<TVantTreeViewItem*>& siblings = FParent ? FParent->FItems : FTree->FItems;
    return static_cast<int>(siblings.indexOf(const_cast<TVantTreeViewItem*>(this)));
}

// Top-level rows have level 1, so the indentation of a row is Level() - 1 steps.
int TVantTreeViewItem::Level() const
{
    int level = 1;
    for (const TVantTreeViewItem* item = FParent; item; item = item->FParent)
        ++level;
    return level;
}

// Climbs from AItem to the top. A row contains itself, which MoveItem and CanDropItems count on to
// refuse a move into itself; null is contained nowhere.
bool TVantTreeViewItem::Contains(const TVantTreeViewItem* AItem) const
{
    for (const TVantTreeViewItem* item = AItem; item; item = item->FParent)
        if (item == this)
            return true;
    return false;
}

// The row only points to the node. With null the former item type stays.
void TVantTreeViewItem::SetDataSource(TVantPageItem* AValue)
{
    FDataSource = AValue;
    if (AValue)
        SetItemType(AValue->IsModule() ? ItModule : ItPage);
}

void TVantTreeViewItem::SetItemType(TItemType AValue)
{
    FItemType = AValue;
    // Just page rows can be open, so a row that turns into a module loses the open mark and the
    // bold caption.
    if (FItemType != ItPage)
        FIsOpenItem = FIsBoldStatus = false;
    Repaint();
}

void TVantTreeViewItem::SetIsModified(bool AValue)
{
    if (FIsModified == AValue)
        return;
    FIsModified = AValue;
    Repaint();
}

// Sets the mark of this one row; TVantTreeView::SetOpenItem keeps it in step with FOpenItem and
// clears it on the previous row. For a row that is no page the result is off.
void TVantTreeViewItem::SetIsOpenItem(bool AValue)
{
    FIsOpenItem = AValue && FItemType == ItPage;
    FIsBoldStatus = FIsOpenItem;
    Repaint();
}

// Switching on goes through the tree, since just one row is edited at a time. Switching off the
// edited row commits its text; a flag left without an editor is simply cleared.
void TVantTreeViewItem::SetIsEditStatus(bool AValue)
{
    if (AValue == FIsEditStatus)
        return;
    if (AValue)
        FTree->OpenEditor(this);
    else if (FTree->FEditItem == this)
        FTree->FinishEditing(true);
    else
        FIsEditStatus = false;
}

void TVantTreeViewItem::SetIsCutStatus(bool AValue)
{
    if (FIsCutStatus == AValue)
        return;
    FIsCutStatus = AValue;
    Repaint();
}

void TVantTreeViewItem::SetIsExpanded(bool AValue)
{
    // The flag goes first because SyncExpansion copies it to the view. A row without children
    // keeps the flag alone.
    FIsExpanded = AValue;
    FTree->SyncExpansion(this);
    Repaint();
}

bool TVantTreeViewItem::IsSelected() const
{
    const QModelIndex index = FTree->IndexOf(this);
    return index.isValid() && FTree->selectionModel()->isSelected(index);
}

// Acts on a difference only, and the resulting signal lets SelectionChanged update FMultiSelected.
// A loop over that list must therefore run over a copy.
void TVantTreeViewItem::SetIsSelected(bool AValue)
{
    const QModelIndex index = FTree->IndexOf(this);
    if (index.isValid() && AValue != FTree->selectionModel()->isSelected(index))
        FTree->selectionModel()->select(index, AValue ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TVantTreeViewItem::SetText(const QString& AValue)
{
    FText = AValue;
    Repaint();
}

TTreeIconType TVantTreeViewItem::IconType() const
{
    // The node decides when there is one; the item type counts for rows without a node.
    const bool isModule = FDataSource ? FDataSource->IsModule() : FItemType == ItModule;
    if (isModule)
        return FIsExpanded ? titOpenModule : titModule;
    if (!FDataSource || !FDataSource->IsPage())
        return FDataSource ? titWhite : (FIsOpenItem ? titWhiteSelected : titWhite);
    const bool open = FIsOpenItem;
    switch (static_cast<TVantPage*>(FDataSource)->GetPageStatus()) {
    case psWhite:
        return open ? titWhiteSelected : titWhite;
    case psBlue:
        return open ? titBlueSelected : titBlue;
    case psGreen:
        return open ? titGreenSelected : titGreen;
    case psRed:
        return open ? titRedSelected : titRed;
    case psYellow:
        return open ? titYellowSelected : titYellow;
    }
    return titWhite;
}

const QImage* TVantTreeViewItem::Icon() const
{
    return FTree->GetIconBitmap(IconType());
}

// Looks at the ancestors alone: a collapsed row is itself shown, and one collapsed ancestor at any
// height hides the row.
bool TVantTreeViewItem::IsHidden() const
{
    for (const TVantTreeViewItem* item = FParent; item; item = item->FParent)
        if (!item->FIsExpanded)
            return true;
    return false;
}

void TVantTreeViewItem::CalcShowText()
{
    if (!FDataSource)
        return;
    if (FDataSource->IsModule()) {
        // A module "Login" with three pages reads "Login (3)"; with none it reads "Login". The
        // count makes the caption differ from the title, so it has to be recalculated when pages
        // come or go.
        const int pages = FDataSource->GetAllChildPageCount();
        if (pages > 0) {
            SetText(FDataSource->GetTitle() + QStringLiteral(" (") + QString::number(pages) + QStringLiteral(")"));
            return;
        }
    }
    SetText(FDataSource->GetTitle());
}

void TVantTreeViewItem::ChangeItemStatus()
{
    Repaint();
}

// Turns the pointer's horizontal place into a drop place. With an indentation of 20 and a row at
// level 3, left is 40: x = 70 enters the row, x = 50 drops after it, and x = 25 gives level 2, so
// the drop goes after the ancestor at that level.
void TVantTreeViewItem::UpdateDragData(const QPointF& APoint)
{
    if (!FDragEnter)
        return;
    TDragData& data = FTree->FDragData;
    const qreal offset = FTree->indentation();
    // X: the pointer measured from the content's left edge; L: this row's left edge.
    const qreal x = APoint.x() - TVantTreeView::LeftPadding;
    const qreal left = (Level() - 1) * offset;
    if (x > left) {
        if (x - left > offset) {
            data.DragMarker = DmEnter;
            data.ParentItem = data.DestItem = this;
        } else {
            data.DragMarker = DmAfter;
            data.DestItem = this;
            // A top-level row has no parent and names itself; DropItems reads an "after" with
            // equal parent and destination as "append inside".
            data.ParentItem = FParent ? FParent : this;
        }
        return;
    }
    // Left of a top-level row there is no ancestor to choose, and the drop place found before is
    // kept.
    if (!FParent)
        return;
    // The lower bound covers a pointer far to the left: with x = -25 and an offset of 20 the sum
    // is 0, which becomes level 1.
    const int level = std::max(1, static_cast<int>(std::trunc(x / offset)) + 1);
    TVantTreeViewItem* ancestor = this;
    while (ancestor->Level() > level && ancestor->FParent)
        ancestor = ancestor->FParent;
    data.DragMarker = DmAfter;
    data.DestItem = ancestor;
    data.ParentItem = ancestor->FParent ? ancestor->FParent : ancestor;
}

void TVantTreeViewItem::DragEnter(const TDragObject& AData, const QPointF& APoint)
{
    // Kept for DragLeave, which gives the row back the selection it had before the drag came over
    // it.
    FOldSelected = IsSelected();
    // Drags from elsewhere leave FDragEnter off, so UpdateDragData ignores them and no marker is
    // shown.
    if (TreeRowsOf(AData, FTree)) {
        FDragEnter = true;
        UpdateDragData(APoint);
        FTree->FShowDragPropmtLine = true;
    }
}

void TVantTreeViewItem::DragLeave()
{
    FDragEnter = false;
    SetIsSelected(FOldSelected);
    FTree->FShowDragPropmtLine = false;
    Repaint();
}

void TVantTreeViewItem::EndEdit(bool ACommit, const QString& AText)
{
    FIsEditStatus = false;
    if (ACommit) {
        // A title of blanks alone counts as no title, and a row scrolled out of view is not
        // renamed either.
        const QString title = TrimBlankCodes(AText);
        if (!title.isEmpty() && OnItemRename && FTree->IsItemInVisualArea(this))
            OnItemRename(this, title);
    }
    // Runs on every path and takes the caption from the node again, so a cancelled or refused
    // title vanishes from the row.
    CalcShowText();
    Repaint();
}

void TVantTreeViewItem::Repaint() const
{
    FTree->UpdateItemRow(this);
}

// =====================================================================================
// TVantTreeModel

TVantTreeModel::TVantTreeModel(TVantTreeView* ATree) : QAbstractItemModel(ATree), FTree(ATree)
{
}

// A null parent means the top level, matching ItemOf, which returns null for Qt's invalid root
// index.
const QList<TVantTreeViewItem*>& TVantTreeModel::RowsOf(const TVantTreeViewItem* AParent) const
{
    return AParent ? AParent->FItems : FTree->FItems;
}

QModelIndex TVantTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    const QList<TVantTreeViewItem*>& rows = RowsOf(FTree->ItemOf(parent));
    if (row >= rows.size())
        return QModelIndex();
    // The row object travels in the index as its internal pointer; ItemOf reads it back.
    return createIndex(row, 0, rows.at(row));
}

QModelIndex TVantTreeModel::parent(const QModelIndex& child) const
{
    const TVantTreeViewItem* item = FTree->ItemOf(child);
    if (!item || !item->FParent)
        return QModelIndex();
    // An index holds a row's place among its own siblings, so the parent's position is needed
    // here, not the child's.
    const int row = item->FParent->Index();
    return row < 0 ? QModelIndex() : createIndex(row, 0, item->FParent);
}

int TVantTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(RowsOf(FTree->ItemOf(parent)).size());
}

int TVantTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TVantTreeModel::data(const QModelIndex& index, int role) const
{
    const TVantTreeViewItem* item = FTree->ItemOf(index);
    if (!item)
        return QVariant();
    // Other roles stay empty because the delegate paints icon, font and marks straight from the
    // row object.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item->Text();
    return QVariant();
}

Qt::ItemFlags TVantTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The editable flag lets OpenEditor succeed; the view's NoEditTriggers keeps Qt from opening
    // editors by itself.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// =====================================================================================
// TVantTreeItemDelegate

TVantTreeItemDelegate::TVantTreeItemDelegate(TVantTreeView* ATree) : QStyledItemDelegate(ATree), FTree(ATree)
{
}

// Draws expander, icon, caption and modified mark, without a background. The horizontal start
// comes from the row's level, not from ARect, of which top, height and right edge are used.
// drawRow and the drag picture share this method, so a change shows in both.
void TVantTreeItemDelegate::PaintItem(QPainter& APainter, const TVantTreeViewItem* AItem, const QRect& ARect) const
{
    if (!AItem)
        return;
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Multiplied, not set, so that a translucency the caller has chosen still holds for rows that
    // are cut.
    APainter.setOpacity(APainter.opacity() * (AItem->IsCutStatus() ? 0.5 : 1.0));
    const int left = FTree->ItemLeft(AItem);
    const int middle = ARect.top() + ARect.height() / 2;
    int x = left;
    if (AItem->Count() > 0) {
        // The expander: a small chevron, pointing down when the row is expanded.
        const QPointF c(left + TVantTreeView::ButtonWidth / 2.0 + 2, middle);
        QPainterPath chevron;
        if (AItem->IsExpanded()) {
            chevron.moveTo(c.x() - 3.5, c.y() - 1.75);
            chevron.lineTo(c.x(), c.y() + 1.75);
            chevron.lineTo(c.x() + 3.5, c.y() - 1.75);
        } else {
            chevron.moveTo(c.x() - 1.75, c.y() - 3.5);
            chevron.lineTo(c.x() + 1.75, c.y());
            chevron.lineTo(c.x() - 1.75, c.y() + 3.5);
        }
        APainter.setPen(QPen(KTreeButtonColor, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        APainter.setBrush(Qt::NoBrush);
        APainter.drawPath(chevron);
        // Only rows with children give room to the expander. updateEditorGeometry calculates the
        // same offset and has to change along with this one.
        x += TVantTreeView::ButtonWidth;
    }
    if (const QImage* icon = AItem->Icon())
        APainter.drawImage(
            QRectF(x, middle - TVantTreeView::IconSize / 2.0, TVantTreeView::IconSize, TVantTreeView::IconSize), *icon);
    x += TVantTreeView::IconSize + KTreeTextGap;
    // While the row is edited the line edit stands here, and a caption beneath it would show
    // around its edges.
    if (!AItem->IsEditStatus()) {
        const QFont font = TreeFont(FTree, AItem->IsBoldStatus());
        const QFontMetrics metrics(font);
        const int markWidth = AItem->IsModified() ? KTreeModifiedGap + 8 : 0;
        // With a right edge at 279, text starting at 60 and the mark's 14 pixels, 279 - 10 - 60 -
        // 14 leaves 195 for the caption. In a very narrow tree the room is 0, not negative.
        const int room = std::max(0, ARect.right() - KTreeRightPadding - x - markWidth);
        const QString text = metrics.elidedText(AItem->Text(), Qt::ElideRight, room);
        APainter.setFont(font);
        APainter.setPen(KTreeTextColor);
        const QRect textRect(x, ARect.top(), room, ARect.height());
        APainter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (AItem->IsModified()) {
            // Measured on the shortened text, so the mark follows the visible caption and not the
            // right edge of the tree.
            const int markX = x + metrics.horizontalAdvance(text) + KTreeModifiedGap;
            if (const QImage* mark = FTree->ModifiedBitmap()) {
                const QSizeF size = mark->deviceIndependentSize();
                APainter.drawImage(QRectF(markX, middle - size.height() / 2.0, size.width(), size.height()), *mark);
            } else {
                APainter.setPen(Qt::NoPen);
                APainter.setBrush(KTreeModifiedColor);
                APainter.drawEllipse(QPointF(markX + 3, middle), 3, 3);
            }
        }
    }
    APainter.restore();
}

// drawRow paints rows without coming through here; this entry serves whatever asks the delegate in
// Qt's usual way.
void TVantTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintItem(*painter, FTree->ItemOf(index), option.rect);
}

QSize TVantTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The view uses uniform row heights, so one answer holds for all rows until SetItemHeight lays
    // them out again.
    return QSize(option.rect.width(), FTree->ItemHeight());
}

QWidget* TVantTreeItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("TreeRenameEdit"));
    editor->setFont(TreeFont(FTree, false));
    editor->setFrame(false);
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #41C7DB; border-radius: "
                                         "3px; padding: 0 4px; selection-background-color: #BDE9F0; "
                                         "selection-color: #2B2F36; }"));
    // Kept because edit() reports just success or failure, while OpenEditor and FinishEditing need
    // the widget itself.
    FTree->FEditor = editor;
    return editor;
}

void TVantTreeItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const TVantTreeViewItem* item = FTree->ItemOf(index);
    if (!edit || !item)
        return;
    // Starts from the node's title, not the caption: a module shown as "Login (3)" is edited as
    // "Login".
    edit->setText(item->DataSource() ? item->DataSource()->GetTitle() : item->Text());
    edit->selectAll();
}

void TVantTreeItemDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The tree never writes titles: renaming reports the new title through OnItemRename.
}

void TVantTreeItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    const TVantTreeViewItem* item = FTree->ItemOf(index);
    if (!item)
        return;
    // The 5 pixels are the editor's 1 pixel border and 4 pixel padding, which puts its text where
    // the caption stood.
    int x = FTree->ItemLeft(item) + (item->Count() > 0 ? TVantTreeView::ButtonWidth : 0) + TVantTreeView::IconSize +
        KTreeTextGap - 5;
    // Rows 28 pixels high give an editor of 24 with 2 pixels above it; rows of 32 also give 24,
    // with 4 above.
    const int height = std::min(option.rect.height() - 4, 24);
    const int right = FTree->viewport()->width() - KTreeRightPadding + 4;
    editor->setGeometry(x, option.rect.top() + (option.rect.height() - height) / 2, std::max(40, right - x), height);
}

void TVantTreeItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The field may name a newer editor by the time an old one is destroyed; that one must not be
    // forgotten.
    if (FTree->FEditor == editor)
        FTree->FEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Takes the place of Qt's own editor handling for the rename field, so that each way of ending the
// edit passes through FinishEditing. Other objects get the standard behaviour.
bool TVantTreeItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (!edit || edit != FTree->FEditor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on an empty field cancels the rename and returns the focus to the tree.
            const bool commit = !edit->text().isEmpty();
            FTree->FinishEditing(commit);
            if (!commit)
                FTree->setFocus();
            // Swallowed, or the key could travel on to the tree, where Enter opens the selected
            // page.
            return true;
        }
        if (key == Qt::Key_Escape) {
            FTree->FinishEditing(false);
            FTree->setFocus();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Clicking elsewhere commits. FinishEditing removes this filter before it closes the
        // editor, so the focus change caused by closing does not come back here.
        FTree->FinishEditing(true);
        return false;
    }
    return false;
}

// =====================================================================================
// TVantTreeView

TVantTreeView::TVantTreeView(QWidget* AOwner) : QTreeView(AOwner)
{
    // The model has to be set before selectionModel() is connected below, because setModel gives
    // the view a new selection model.
    FModel = new TVantTreeModel(this);
    setModel(FModel);
    FDelegate = new TVantTreeItemDelegate(this);
    setItemDelegate(FDelegate);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setIndentation(ButtonWidth);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    // Qt's automatic scrolling is off; during a drag SlideStep scrolls. Its steps are pixels,
    // which needs the per-pixel mode set next.
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover, true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setFont(TreeFont(this, false));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TVantTreeView::SelectionChanged);
    // Qt can change expansion by itself, for example when scrollTo opens parents; the row's flag
    // follows here. While SyncExpansion is at work the flag is already right and the signal is
    // ignored.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (TVantTreeViewItem* item = ItemOf(index); item && !FSyncingExpansion) {
            item->FIsExpanded = true;
            item->Repaint();
        }
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (TVantTreeViewItem* item = ItemOf(index); item && !FSyncingExpansion) {
            item->FIsExpanded = false;
            item->Repaint();
        }
    });

    FContentSlideTimer = new TClockTimer(this);
    // Ten steps a second, so a drag held at the edge scrolls up to 300 pixels a second with the
    // default step of 30.
    FContentSlideTimer->setInterval(100);
    connect(FContentSlideTimer, &TClockTimer::timeout, this, &TVantTreeView::SlideStep);
    FTimer_SlowDoubleClick = new TClockTimer(this);
    FTimer_SlowDoubleClick->setInterval(400);
    connect(FTimer_SlowDoubleClick, &TClockTimer::timeout, this, &TVantTreeView::SlowClickFired);
    // Assigns the colour it already has, since the setter is what builds the two dashed pens.
    SetConnectLineColor(FConnectLineColor);
}

TVantTreeView::~TVantTreeView()
{
    FTimer_SlowDoubleClick->stop();
    FContentSlideTimer->stop();
    if (FEditor)
        FEditor->removeEventFilter(FDelegate);
    // Set before Clear, so that dying rows neither search the pointer fields nor ask for a
    // repaint. Clear runs here because row destructors call back into the tree, which must still
    // be whole.
    FDestroying = true;
    Clear();
}

// ---- rows ----

QModelIndex TVantTreeView::IndexOf(const TVantTreeViewItem* AItem) const
{
    // Null, a row of another tree and a row that is not placed all give the invalid index. For Qt
    // that is also the root, so callers that need a real row test isValid().
    if (!AItem || AItem->FTree != this)
        return QModelIndex();
    const int row = AItem->Index();
    if (row < 0)
        return QModelIndex();
    const QModelIndex parent = IndexOf(AItem->FParent);
    // A parent without a place must not pass for the root, or the row would seem to be at the top
    // level.
    if (AItem->FParent && !parent.isValid())
        return QModelIndex();
    return FModel->index(row, 0, parent);
}

TVantTreeViewItem* TVantTreeView::ItemOf(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || AIndex.model() != FModel)
        return nullptr;
    return static_cast<TVantTreeViewItem*>(AIndex.internalPointer());
}

TVantTreeViewItem* TVantTreeView::AddItem(TVantTreeViewItem* AItem, TVantTreeViewItem* AParent)
{
    return InsertItem(AItem, AParent, -1);
}

// The row must not be placed yet, since nothing here takes it out of a former list; MoveItem is
// for that. From here on the tree deletes the row.
TVantTreeViewItem* TVantTreeView::InsertItem(TVantTreeViewItem* AItem, TVantTreeViewItem* AParent, int AIndex)
{
    if (!AItem)
        return nullptr;
    AItem->FTree = this;
    QList<TVantTreeViewItem*>& rows = AParent ? AParent->FItems : FItems;
    const int count = static_cast<int>(rows.size());
    // Out-of-range positions append: with 3 rows, -1 and 7 both become 3.
    const int position = AIndex < 0 || AIndex > count ? count : AIndex;
    FModel->beginInsertRows(IndexOf(AParent), position, position);
    rows.insert(position, AItem);
    // Set before endInsertRows, whose listeners may ask the model for the new row's parent at
    // once.
    AItem->FParent = AParent;
    FModel->endInsertRows();
    if (AParent)
        AParent->SetIsExpanded(true);
    // A row that arrives with children of its own brings its expansion flag along to the view.
    SyncExpansion(AItem);
    return AItem;
}

// AIndex counts in the target list once the row has been taken out, and is limited to that range,
// so INT_MAX means the end. Bad moves throw before anything has changed. The row object survives,
// and with it the pointers and clipboard entries that name it.
void TVantTreeView::MoveItem(TVantTreeViewItem* AItem, TVantTreeViewItem* ANewParent, int AIndex)
{
    if (!AItem || AItem->FTree != this || (ANewParent && ANewParent->FTree != this))
        throw ETreeMoveError(QStringLiteral("The row does not belong to this tree."));
    if (ANewParent && AItem->Contains(ANewParent))
        throw ETreeMoveError(QStringLiteral("A row cannot move into itself."));
    TVantTreeViewItem* oldParent = AItem->FParent;
    const int from = AItem->Index();
    if (from < 0)
        throw ETreeMoveError(QStringLiteral("The row is not placed."));
    QList<TVantTreeViewItem*>& source = oldParent ? oldParent->FItems : FItems;
    QList<TVantTreeViewItem*>& target = ANewParent ? ANewParent->FItems : FItems;
    // Within one parent the row itself no longer counts: among 4 siblings the highest place is 3.
    const int remaining = static_cast<int>(target.size()) - (oldParent == ANewParent ? 1 : 0);
    const int to = std::clamp(AIndex, 0, remaining);
    if (oldParent == ANewParent && to == from)
        return;
    // Qt names the destination by the row it goes before, counted before the move.
    const int destination = oldParent == ANewParent && to > from ? to + 1 : to;
    if (!FModel->beginMoveRows(IndexOf(oldParent), from, from, IndexOf(ANewParent), destination))
        throw ETreeMoveError(QStringLiteral("The row cannot move there."));
    // Moving A to place 2 in A B C D: removal leaves B C D, insertion gives B C A D. Qt was told 3
    // for the same move, the row D as counted before it.
    source.removeAt(from);
    target.insert(to, AItem);
    AItem->FParent = ANewParent;
    FModel->endMoveRows();
    if (oldParent != ANewParent) {
        // The former parent collapses when it has lost its last row and is expanded when rows
        // remain.
        if (oldParent)
            oldParent->SetIsExpanded(oldParent->Count() > 0);
        if (ANewParent)
            ANewParent->SetIsExpanded(true);
    }
    // The view keeps the expansion of moved rows; the rows' own flags say the same.
    std::function<void(TVantTreeViewItem*)> sync = [&](TVantTreeViewItem* item) {
        SyncExpansion(item);
        for (TVantTreeViewItem* child : std::as_const(item->FItems))
            sync(child);
    };
    sync(AItem);
}

// Deletes the row with its whole branch, so the caller's pointer is dead afterwards. Null, a row
// of another tree and an unplaced row are ignored.
void TVantTreeView::RemoveItem(TVantTreeViewItem* AItem)
{
    if (!AItem || AItem->FTree != this)
        return;
    const int row = AItem->Index();
    if (row < 0)
        return;
    TVantTreeViewItem* parent = AItem->FParent;
    // The editor is closed without renaming while the edited row still has an index.
    if (FEditItem && AItem->Contains(FEditItem))
        FinishEditing(false);
    QList<TVantTreeViewItem*>& rows = parent ? parent->FItems : FItems;
    FModel->beginRemoveRows(IndexOf(parent), row, row);
    rows.removeAt(row);
    FModel->endRemoveRows();
    AItem->FParent = nullptr;
    // After endRemoveRows, so the model no longer leads to the row while its destructor runs.
    delete AItem;
    if (parent)
        parent->SetIsExpanded(parent->Count() > 0);
}

void TVantTreeView::Clear()
{
    if (FEditItem)
        FinishEditing(false);
    FModel->beginResetModel();
    // The list is emptied before the rows die, so the model reports no rows in the meantime.
    const QList<TVantTreeViewItem*> rows = FItems;
    FItems.clear();
    qDeleteAll(rows);
    FModel->endResetModel();
    // A model reset clears Qt's selection without a signal, so the mirrored list has to be emptied
    // by hand.
    FMultiSelected.clear();
}

// Parents come before their children, in the order they stand on screen, and hidden rows are
// included. Stepping by key and selecting ranges build on this order.
QList<TVantTreeViewItem*> TVantTreeView::AllItems() const
{
    QList<TVantTreeViewItem*> result;
    std::function<void(const QList<TVantTreeViewItem*>&)> walk = [&](const QList<TVantTreeViewItem*>& rows) {
        for (TVantTreeViewItem* item : rows) {
            result.append(item);
            walk(item->FItems);
        }
    };
    walk(FItems);
    return result;
}

TVantTreeViewItem* TVantTreeView::ItemAt(const QPointF& APoint) const
{
    return ItemOf(indexAt(TreePixelOf(APoint)));
}

// The row's full width in viewport coordinates. Empty for a row that is hidden or not placed,
// which callers test before using it; a row scrolled out of sight still has its rectangle.
QRect TVantTreeView::ItemRect(const TVantTreeViewItem* AItem) const
{
    const QModelIndex index = IndexOf(AItem);
    if (!index.isValid() || AItem->IsHidden())
        return QRect();
    const QRect rect = visualRect(index);
    if (rect.isEmpty())
        return QRect();
    return QRect(0, rect.top(), viewport()->width(), rect.height());
}

int TVantTreeView::ItemLeft(const TVantTreeViewItem* AItem) const
{
    return AItem ? LeftPadding + (AItem->Level() - 1) * indentation() : LeftPadding;
}

QRect TVantTreeView::ButtonRect(const TVantTreeViewItem* AItem) const
{
    if (!AItem || AItem->Count() == 0)
        return QRect();
    const QRect row = ItemRect(AItem);
    if (row.isEmpty())
        return QRect();
    // The clickable area has the full row height, larger than the drawn chevron.
    return QRect(ItemLeft(AItem), row.top(), ButtonWidth, row.height());
}

void TVantTreeView::SyncExpansion(TVantTreeViewItem* AItem)
{
    // Without children there is nothing to expand; InsertItem comes back to the row with its first
    // child.
    if (!AItem || AItem->Count() == 0)
        return;
    const QModelIndex index = IndexOf(AItem);
    if (!index.isValid() || isExpanded(index) == AItem->FIsExpanded)
        return;
    // Tells the expanded and collapsed handlers that this change comes from the flag itself.
    FSyncingExpansion = true;
    setExpanded(index, AItem->FIsExpanded);
    FSyncingExpansion = false;
}

void TVantTreeView::UpdateItemRow(const TVantTreeViewItem* AItem)
{
    if (FDestroying)
        return;
    const QRect rect = ItemRect(AItem);
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void TVantTreeView::UpdateContent()
{
    viewport()->update();
}

// Called from the row's destructor. A field that can point to a row has to be cleared here, or it
// would dangle after a delete; a new one belongs in this list.
void TVantTreeView::ItemDestroyed(TVantTreeViewItem* AItem)
{
    if (FDestroying)
        return;
    auto forget = [AItem](TVantTreeViewItem*& AField) {
        if (AField == AItem)
            AField = nullptr;
    };
    forget(FOpenItem);
    forget(FMoveOverItem);
    forget(FCurrentClickItem);
    forget(FOldMouseDownItem);
    forget(FAnchorItem);
    forget(FPressItem);
    forget(FDragItem);
    if (FEditItem == AItem) {
        FEditItem = nullptr;
        // Without its filter the editor can no longer commit into the row that is going away.
        if (FEditor)
            FEditor->removeEventFilter(FDelegate);
    }
    FMultiSelected.removeAll(AItem);
    FInternalMultiSelected.removeAll(AItem);
    FDragList.removeAll(AItem);
    if (FClipboardList.contains(AItem)) {
        // A clipboard that loses one row is given up whole. The dying row leaves first, because
        // ClearClipboard touches the rows still listed.
        FClipboardList.removeAll(AItem);
        ClearClipboard();
    }
    if (FDragData.ParentItem == AItem || FDragData.DestItem == AItem)
        ResetDragData();
}

// ---- icons ----

void TVantTreeView::AddIconBitmap(TTreeIconType AType, std::unique_ptr<QImage> ABitmap)
{
    FIconBmps[AType] = std::move(ABitmap);
    viewport()->update();
}

// The tree keeps ownership; the pointer holds until the slot gets another picture. Null means an
// empty slot.
const QImage* TVantTreeView::GetIconBitmap(TTreeIconType AType) const
{
    const auto found = FIconBmps.find(AType);
    return found == FIconBmps.end() ? nullptr : found->second.get();
}

void TVantTreeView::SetModifiedBitmap(std::unique_ptr<QImage> ABitmap)
{
    FModifiedBitmap = std::move(ABitmap);
    viewport()->update();
}

// ---- selection ----

QItemSelectionModel::SelectionFlags TVantTreeView::selectionCommand(const QModelIndex&, const QEvent*) const
{
    // The tree's own rules decide every selection change.
    return QItemSelectionModel::NoUpdate;
}

// Keeps FMultiSelected in the order of selection, whose first row sets the rule in
// CanJoinSelection. A row that is deselected while being edited has its new title committed.
void TVantTreeView::SelectionChanged(const QItemSelection& ASelected, const QItemSelection& ADeselected)
{
    for (const QModelIndex& index : ADeselected.indexes()) {
        TVantTreeViewItem* item = ItemOf(index);
        FMultiSelected.removeAll(item);
        if (item && item == FEditItem)
            FinishEditing(true);
    }
    for (const QModelIndex& index : ASelected.indexes())
        if (TVantTreeViewItem* item = ItemOf(index); item && !FMultiSelected.contains(item))
            FMultiSelected.append(item);
    viewport()->update();
}

// The current row stays, so Selected() can still return a row while nothing is highlighted.
void TVantTreeView::ClearSelection()
{
    selectionModel()->clearSelection();
    FMultiSelected.clear();
}

TVantTreeViewItem* TVantTreeView::Selected() const
{
    // The current row, which is not always a selected one: deselecting it with Ctrl leaves it
    // current.
    return ItemOf(selectionModel()->currentIndex());
}

void TVantTreeView::SetSelected(TVantTreeViewItem* AItem)
{
    const QModelIndex index = IndexOf(AItem);
    // Null or a row without a place changes nothing, so this method cannot be used to clear the
    // selection.
    if (!index.isValid())
        return;
    if (!FMultiSelect)
        for (TVantTreeViewItem* other : QList<TVantTreeViewItem*>(FMultiSelected))
            if (other != AItem)
                other->SetIsSelected(false);
    // The current row moves without touching the selection; the next line selects. That way the
    // other rows stay selected in multiple selection.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    AItem->SetIsSelected(true);
    SetCurrentClickItem(AItem);
    // The parents are opened before scrolling, since a hidden row has no place to scroll to.
    for (TVantTreeViewItem* parent = AItem->FParent; parent; parent = parent->FParent)
        if (!parent->IsExpanded())
            parent->SetIsExpanded(true);
    scrollTo(index);
}

void TVantTreeView::SetCurrentClickItem(TVantTreeViewItem* AItem)
{
    // Another row under the click ends a rename that was waiting for its second click.
    if (AItem != FOldMouseDownItem)
        FOldMouseDownItem = nullptr;
    FCurrentClickItem = AItem;
}

TMultiSelection TVantTreeView::MultiSelection() const
{
    if (FMultiSelected.isEmpty())
        return stNone;
    const TItemType first = FMultiSelected.first()->ItemType();
    for (const TVantTreeViewItem* item : FMultiSelected)
        if (item->ItemType() != first)
            return stMixed;
    return first == ItModule ? stModule : stPage;
}

bool TVantTreeView::CanJoinSelection(const TVantTreeViewItem* AItem) const
{
    if (!AItem)
        return false;
    if (FMultiSelected.isEmpty())
        return true;
    // The first selected row is the measure for those that follow. MtSameItemType also asks for
    // the same parent, so it is the stricter of the two rules.
    const TVantTreeViewItem* first = FMultiSelected.first();
    switch (FMultiSelectionMode) {
    case MtNone:
        return true;
    case MtSameParent:
        return AItem->FParent == first->FParent;
    case MtSameItemType:
        return AItem->FParent == first->FParent && AItem->ItemType() == first->ItemType();
    }
    return false;
}

// Works on the rows that are shown, in either direction. Rows that may not join are left out and
// the range goes on after them.
void TVantTreeView::SelectRange(TVantTreeViewItem* AFrom, TVantTreeViewItem* ATo)
{
    if (!AFrom || !ATo)
        return;
    QList<TVantTreeViewItem*> shown;
    for (TVantTreeViewItem* item : AllItems())
        if (!item->IsHidden())
            shown.append(item);
    const qsizetype a = shown.indexOf(AFrom);
    const qsizetype b = shown.indexOf(ATo);
    if (a < 0 || b < 0)
        return;
    const qsizetype low = std::min(a, b);
    const qsizetype high = std::max(a, b);
    for (TVantTreeViewItem* item : QList<TVantTreeViewItem*>(FMultiSelected)) {
        // A selected row that is hidden gives -1 and is dropped like those outside the range.
        // Dropping comes before adding, because the first row left over decides which may join.
        const qsizetype at = shown.indexOf(item);
        if (at < low || at > high)
            item->SetIsSelected(false);
    }
    for (qsizetype i = low; i <= high; ++i)
        if (!shown[i]->IsSelected() && CanJoinSelection(shown[i]))
            shown[i]->SetIsSelected(true);
}

void TVantTreeView::SelectItems(const QList<TVantTreeViewItem*>& AList)
{
    if (!AList.isEmpty()) {
        ClearSelection();
        // On for the moment, so that SetSelected does not drop the rows just selected; afterwards
        // it is off, whatever it was before.
        FMultiSelect = true;
        for (TVantTreeViewItem* item : AList)
            item->SetIsSelected(true);
        SetSelected(AList.first());
        FAnchorItem = AList.first();
        FMultiSelect = false;
    }
    UpdateContent();
}

void TVantTreeView::SelectUpperItem()
{
    SelectNeighbourItem(true);
}

void TVantTreeView::SelectLowerItem()
{
    SelectNeighbourItem(false);
}

// Moves to the next shown row, or stretches the selection while Shift or Ctrl is held. Shift+Down
// in A B C D with B selected reaches C, takes B as the anchor and selects B to C. Pressed again,
// it first makes C current, reaches D and selects B to D.
void TVantTreeView::SelectNeighbourItem(bool AUpward)
{
    // Lowest and highest index among the selected rows, for the upward step; the other
    // way round for the downward one.
    auto selectedByIndex = [this, AUpward] {
        QList<TVantTreeViewItem*> selected = FMultiSelected;
        SortItemsByIndex(selected, AUpward);
        return selected;
    };
    if (FMultiSelect && FOldSelected && FMultiSelected.size() > 1)
        selectionModel()->setCurrentIndex(IndexOf(selectedByIndex().first()), QItemSelectionModel::NoUpdate);
    FOldSelected = false;
    const QList<TVantTreeViewItem*> all = AllItems();
    qsizetype at = all.indexOf(Selected());
    const qsizetype step = AUpward ? -1 : 1;
    const qsizetype end = AUpward ? 0 : all.size() - 1;
    // Covers an empty tree and a missing current row as well as the end already reached.
    if (at < 0 || at == end)
        return;
    at += step;
    while (at != end && all[at]->IsHidden())
        at += step;
    TVantTreeViewItem* reached = all[at];
    // The search can stop at the last row while that one is still hidden; the selection then
    // stays.
    if (reached->IsHidden())
        return;
    if (!FMultiSelect) {
        SetSelected(reached);
        FAnchorItem = reached;
        return;
    }
    if (!CanJoinSelection(reached))
        return;
    const QList<TVantTreeViewItem*> selected = selectedByIndex();
    TVantTreeViewItem* anchor = reached;
    if (!selected.isEmpty())
        anchor = reached->IsSelected() ? selected.first() : selected.last();
    // Only the current row moves here; SelectRange decides what is selected.
    selectionModel()->setCurrentIndex(IndexOf(reached), QItemSelectionModel::NoUpdate);
    SetCurrentClickItem(reached);
    SelectRange(anchor, reached);
    scrollTo(IndexOf(reached));
}

// Compares the position among siblings, not in the whole tree, so the result is the visible order
// just for rows of one parent. Index() is looked up at each comparison, which suits the short
// lists of selected or dragged rows.
void TVantTreeView::SortItemsByIndex(QList<TVantTreeViewItem*>& AList, bool AAscending)
{
    for (qsizetype i = 0; i < AList.size(); ++i) {
        qsizetype pick = i;
        for (qsizetype j = i + 1; j < AList.size(); ++j) {
            const int a = AList[j]->Index();
            const int b = AList[pick]->Index();
            if (AAscending ? a < b : a > b)
                pick = j;
        }
        if (pick != i)
            AList.swapItemsAt(i, pick);
    }
}

// ---- lookups and visibility ----

TVantTreeViewItem* TVantTreeView::FindTreeViewItem(const TVantPageItem* APageItem) const
{
    // Without this check null would match the first row that has no node.
    if (!APageItem)
        return nullptr;
    for (TVantTreeViewItem* item : AllItems())
        if (item->DataSource() == APageItem)
            return item;
    return nullptr;
}

bool TVantTreeView::IsItemInVisualArea(const TVantTreeViewItem* AItem) const
{
    const QRect rect = ItemRect(AItem);
    return !rect.isEmpty() && rect.intersects(viewport()->rect());
}

TItemInVisualAreaMode TVantTreeView::IsItemInVisualAreaDetail(const TVantTreeViewItem* AItem) const
{
    const QRect rect = ItemRect(AItem);
    const QRect visible = viewport()->rect();
    if (!rect.isEmpty()) {
        if (visible.contains(rect))
            return amContain;
        // A row counts as contained once its middle is in view. In a view 300 high, a row of 28 at
        // 280 has its middle at 294 and counts; at 290 the middle is 304 and it does not.
        const qreal middle = rect.top() + rect.height() / 2.0;
        if (rect.intersects(visible) && middle > visible.top() && middle < visible.top() + visible.height())
            return amContain;
    }
    // A hidden row has an empty rectangle with top 0 and is reported as lying below.
    return rect.top() < visible.top() ? amUpOver : amDownOver;
}

// ---- open item ----

void TVantTreeView::SetOpenItem(TVantTreeViewItem* AItem)
{
    // Opening the open row again does nothing, so DoOpenItem runs on a change only.
    if (AItem == FOpenItem)
        return;
    if (TVantTreeViewItem* previous = FOpenItem) {
        previous->SetIsOpenItem(false);
        // Commits a rename that is still going on in the row being closed.
        previous->SetIsEditStatus(false);
    }
    if (AItem && Selected() != AItem)
        SetSelected(AItem);
    // Stored before DoOpenItem, whose overrides read OpenItem(). Null is allowed and leaves no row
    // open.
    FOpenItem = AItem;
    if (AItem)
        AItem->SetIsOpenItem(true);
    DoOpenItem();
}

void TVantTreeView::DoOpenItem()
{
    if (OnOpenPage)
        OnOpenPage(this);
}

// ---- clipboard ----

void TVantTreeView::SetClipboardType(TClipboardType AValue)
{
    // Marks the rows that are in the list at this moment, so the list has to be filled before the
    // type is set.
    FClipboardType = AValue;
    for (TVantTreeViewItem* item : std::as_const(FClipboardList))
        item->SetIsCutStatus(AValue == CtCut);
}

void TVantTreeView::ClearClipboard()
{
    // The type goes first, while the list still names the rows; the other way round cut rows would
    // stay half transparent.
    SetClipboardType(CtNone);
    FClipboardList.clear();
}

// ---- renaming ----

void TVantTreeView::SetIsUseRepeatClickRename(bool AValue)
{
    FIsUseRepeatClickRename = AValue;
    if (!AValue) {
        FOldMouseDownItem = nullptr;
        FClickOnTheIntervalTime = 0;
    }
}

void TVantTreeView::OpenEditor(TVantTreeViewItem* AItem)
{
    const QModelIndex index = IndexOf(AItem);
    if (!index.isValid())
        return;
    // Only one editor is open at a time; the title typed in the former one is kept.
    if (FEditItem)
        FinishEditing(true);
    AItem->FIsEditStatus = true;
    FEditItem = AItem;
    ClearClipboard();
    // AllEditTriggers forces the editor open although the view itself allows no triggers. On
    // failure both edit marks are taken back, so the caption is painted again.
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr)) {
        AItem->FIsEditStatus = false;
        FEditItem = nullptr;
        return;
    }
    if (FEditor)
        FEditor->setFocus(Qt::OtherFocusReason);
    AItem->Repaint();
}

void TVantTreeView::FinishEditing(bool ACommit)
{
    // Both fields are emptied before the editor closes, because closing can lead back here through
    // a focus or selection change; that second call then finds nothing to do. The text is read
    // first, as the editor is gone afterwards.
    TVantTreeViewItem* item = FEditItem;
    QPointer<QLineEdit> editor = FEditor;
    FEditItem = nullptr;
    FEditor = nullptr;
    const QString text = editor ? editor->text() : QString();
    if (editor) {
        editor->removeEventFilter(FDelegate);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // Last, since the rename callback may itself start an edit or change rows.
    if (item)
        item->EndEdit(ACommit, text);
}

// Stopping the timer makes it fire once. The editor opens only if the row is still the click row
// and the mouse button is up again.
void TVantTreeView::SlowClickFired()
{
    FTimer_SlowDoubleClick->stop();
    TVantTreeViewItem* item = FOldMouseDownItem;
    FOldMouseDownItem = nullptr;
    if (item && item == FCurrentClickItem && FIsFullOperationMouseClick)
        item->SetIsEditStatus(true);
}

// Recognises two slow clicks on one row. Releases at 0 and 1000 ms start the timer, which opens
// the editor at 1400 ms; a further release at 1200 ms stops it again. A release at 300 ms is too
// early and counts as a new first click.
void TVantTreeView::ClickRelease(TVantTreeViewItem* AItem)
{
    if (!FIsUseRepeatClickRename) {
        FOldMouseDownItem = nullptr;
        FClickOnTheIntervalTime = 0;
        return;
    }
    const qint64 now = TVantClock::NowMs();
    const qint64 elapsed = now - FClickOnTheIntervalTime;
    if (AItem == FOldMouseDownItem && elapsed >= KSlowClickMinMs && elapsed <= KSlowClickMaxMs) {
        if (FTimer_SlowDoubleClick->isActive())
            FTimer_SlowDoubleClick->stop();
        else
            FTimer_SlowDoubleClick->start();
        return;
    }
    FOldMouseDownItem = AItem;
    FClickOnTheIntervalTime = now;
}

// ---- pointer ----

void TVantTreeView::mousePressEvent(QMouseEvent* event)
{
    FStartDrag = true;
    FPressEnded = false;
    FMouseDownPoint = event->position();
    FIsFullOperationMouseClick = false;
    // Focus leaves an open rename field here and so commits it, before the row under the pointer
    // is looked up.
    setFocus(Qt::MouseFocusReason);
    TVantTreeViewItem* item = ItemAt(event->position());
    FPressItem = item;
    if (!item)
        return;
    // Other buttons just note the row; the selection stays as it is.
    if (event->button() != Qt::LeftButton) {
        SetCurrentClickItem(item);
        return;
    }
    if (ButtonRect(item).contains(TreePixelOf(event->position()))) {
        item->SetIsExpanded(!item->IsExpanded());
        FStartDrag = false;
        // With no pressed row the release that follows fires no click, so working the expander
        // does not open the page.
        FPressItem = nullptr;
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        FMultiSelect = true;
        if (FEditItem)
            FinishEditing(true);
        // Ctrl is tested before Shift, so both held together toggle the single row.
        if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
            if (CanJoinSelection(item)) {
                const bool select = !item->IsSelected();
                item->SetIsSelected(select);
                if (select) {
                    selectionModel()->setCurrentIndex(IndexOf(item), QItemSelectionModel::NoUpdate);
                    SetCurrentClickItem(item);
                }
            }
        } else {
            // The range starts at the current row, which does not move, so further clicks with
            // Shift stretch or shrink it from the same start.
            SelectRange(Selected() ? Selected() : item, item);
            SetCurrentClickItem(item);
        }
        return;
    }
    // A plain press on one of several selected rows leaves the selection alone, so that the whole
    // group can be dragged.
    FMultiSelect = false;
    if (!item->IsSelected()) {
        SetSelected(item);
        FAnchorItem = item;
    } else if (FMultiSelected.size() <= 1) {
        selectionModel()->setCurrentIndex(IndexOf(item), QItemSelectionModel::NoUpdate);
        SetCurrentClickItem(item);
    }
}

void TVantTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a press like any other; what it means is the owner's matter.
    mousePressEvent(event);
}

void TVantTreeView::mouseMoveEvent(QMouseEvent* event)
{
    FContentSlideTimer->stop();
    // Without the left button Qt handles the move, which gives the hover effect. With it Qt is
    // kept out and the drag rules below decide.
    if (!(event->buttons() & Qt::LeftButton)) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    if (!FStartDrag || !FPressItem || !FAllowDrag || !TreePulledAway(FMouseDownPoint, event->position()))
        return;
    StartDrag(event->position(), event->globalPosition());
}

void TVantTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    FIsFullOperationMouseClick = true;
    // Copied and reset before the callbacks, which may change rows or start something new. A
    // pressed row that was deleted meanwhile is null here.
    TVantTreeViewItem* pressed = FPressItem;
    const bool pressEnded = FPressEnded;
    FPressItem = nullptr;
    FPressEnded = false;
    FStartDrag = false;
    // When the press became a drag, its release is neither a click nor half of a slow double
    // click.
    if (pressEnded || event->button() != Qt::LeftButton)
        return;
    TVantTreeViewItem* item = ItemAt(event->position());
    if (!item)
        return;
    ClickRelease(item);
    if (item == pressed && item->OnClick)
        item->OnClick(item);
}

void TVantTreeView::focusOutEvent(QFocusEvent* event)
{
    FContentSlideTimer->stop();
    QTreeView::focusOutEvent(event);
}

// ---- keys ----

void TVantTreeView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        FMultiSelect = true;
        // Tells SelectNeighbourItem to go on from the outer end of an existing multiple selection.
        FOldSelected = FMultiSelected.size() > 1;
    }
    switch (event->key()) {
    case Qt::Key_End:
    case Qt::Key_Home: {
        FMultiSelect = false;
        const QList<TVantTreeViewItem*> all = AllItems();
        if (all.isEmpty())
            break;
        const bool end = event->key() == Qt::Key_End;
        TVantTreeViewItem* target = end ? all.last() : all.first();
        if (target->IsHidden()) {
            // The nearest shown row from there is taken instead.
            selectionModel()->setCurrentIndex(IndexOf(target), QItemSelectionModel::NoUpdate);
            // With the last rows inside a collapsed module M, End makes the very last row current
            // and the step upwards stops at M.
            if (end)
                SelectUpperItem();
            else
                SelectLowerItem();
        } else {
            SetSelected(target);
            FAnchorItem = target;
        }
        break;
    }
    case Qt::Key_Up:
        if (control)
            MoveNodeUp();
        else
            SelectUpperItem();
        break;
    case Qt::Key_Down:
        if (control)
            MoveNodeDown();
        else
            SelectLowerItem();
        break;
    case Qt::Key_Right:
        if (TVantTreeViewItem* item = Selected(); item && item->Count() > 0)
            item->SetIsExpanded(true);
        break;
    case Qt::Key_Left:
        if (TVantTreeViewItem* item = Selected(); item && item->Count() > 0)
            item->SetIsExpanded(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens pages only; for a module or the page already open it merely keeps the focus
        // here.
        if (TVantTreeViewItem* item = Selected(); item && item->ItemType() == ItPage && item != FOpenItem)
            SetOpenItem(item);
        setFocus();
        break;
    default:
        // Unused keys are passed on, so that the surrounding window can react to them.
        event->ignore();
        return;
    }
    event->accept();
}

void TVantTreeView::keyReleaseEvent(QKeyEvent* event)
{
    // Ends multiple selection as soon as one of these keys goes up, even with another still held.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Meta)
        FMultiSelect = false;
    event->ignore();
}

// ---- dragging ----

void TVantTreeView::SetDragFlagColor(TAlphaColor AValue)
{
    FDragFlagColor = AValue;
    viewport()->update();
}

void TVantTreeView::SetDisableDragPromptColor(TAlphaColor AValue)
{
    FDisableDragPromptColor = AValue;
    viewport()->update();
}

void TVantTreeView::SetMoveOverItem(TVantTreeViewItem* AItem)
{
    FMoveOverItem = AItem;
}

void TVantTreeView::OpenSlideMode()
{
    FContentSlideTimer->start();
}

void TVantTreeView::CloseSlideMode()
{
    FContentSlideTimer->stop();
}

bool TVantTreeView::IsSlideMode() const
{
    return FContentSlideTimer->isActive();
}

int TVantTreeView::GetSlideStep()
{
    return 30;
}

bool TVantTreeView::CanExpandOnHover(TVantTreeViewItem* AItem)
{
    return AItem && AItem->ItemType() == ItModule;
}

void TVantTreeView::SlideStep()
{
    QPoint point;
    try {
        point = viewport()->mapFromGlobal(TreePixelOf(GetMousePosition()));
    } catch (...) {
        return;
    }
    if (!viewport()->rect().contains(point))
        return;
    QScrollBar* bar = verticalScrollBar();
    // The zone at the top is one row high, the one at the bottom one and a half. With rows of 28
    // in a view of 400, y below 28 scrolls up and y above 358 scrolls down.
    if (point.y() < FItemHeight)
        bar->setValue(bar->value() - GetSlideStep());
    else if (viewport()->height() < point.y() + 1.5 * FItemHeight)
        bar->setValue(bar->value() + GetSlideStep());
}

bool TVantTreeView::CanStartDrag()
{
    // Counts the copy StartDrag has just taken of the selection, so it is meaningful only from
    // there.
    return FInternalMultiSelected.size() <= KMaxDragItems;
}

// Draws the given rows at their places relative to each other, with gaps where other rows lie
// between. Rows hidden in collapsed parents are left out. AArea is set on success alone, in
// viewport coordinates.
QImage TVantTreeView::MakeDragImage(const QList<TVantTreeViewItem*>& AItems, QRect& AArea) const
{
    QList<std::pair<const TVantTreeViewItem*, QRect>> rows;
    QRect area;
    for (const TVantTreeViewItem* item : AItems) {
        QRect rect = ItemRect(item);
        if (rect.isEmpty())
            continue;
        rect.setLeft(ItemLeft(item));
        rows.append({item, rect});
        area = area.united(rect);
    }
    if (area.isEmpty())
        return QImage();
    // Rows far apart in a long tree make a tall area: beyond the picture budget it is
    // drawn smaller.
    QImage image = NewBoundedImage(area.width(), area.height());
    if (image.isNull())
        return image;
    QPainter painter(&image);
    const QSizeF factor = BoundedImageFactor(image, QSizeF(area.size()));
    // After this the painting below keeps using the area's own pixels, whatever size the picture
    // got.
    painter.scale(factor.width(), factor.height());
    // A little translucent, so that the drop marker under the picture stays in sight.
    painter.setOpacity(windowOpacity() * KDragPictureOpacity);
    for (const auto& [item, rect] : std::as_const(rows)) {
        TTreeRowPaintable row(FDelegate, item, rect);
        const QImage shot = MakeControlScreenShot(&row);
        // One row that cannot be drawn gives up the whole picture, and StartDrag then does not
        // begin.
        if (shot.isNull())
            return QImage();
        painter.drawImage(rect.topLeft() - area.topLeft(), shot);
    }
    painter.end();
    AArea = area;
    return image;
}

void TVantTreeView::StartDrag(const QPointF& APoint, const QPointF& AScreenPoint)
{
    // Switched off at once, so a press makes one attempt, even when the drag is refused below.
    FStartDrag = false;
    FInternalMultiSelected = FMultiSelected;
    TVantForm* form = TVantForm::MainForm();
    if (!form || !CanStartDrag() || FInternalMultiSelected.isEmpty())
        return;
    QRect area;
    const QImage image = MakeDragImage(FInternalMultiSelected, area);
    if (image.isNull())
        return;
    // The picture starts exactly over the rows, so the pointer keeps its place on them.
    form->SetDragThumbOffset(QPointF(area.topLeft()) - APoint);
    // Kept beside the copy inside the drag data; DragDrop compares the two to recognise its own
    // rows.
    FDragList = FInternalMultiSelected;
    SortItemsByIndex(FDragList, true);
    TDragObject data;
    data.Sender = this;
    data.Source = FDragList;
    // The unique connection prevents a second one with each further drag.
    connect(form, &TVantForm::DragEnded, this, &TVantTreeView::CloseSlideMode, Qt::UniqueConnection);
    form->FMBeginDragDrop(data, image, 1.0, AScreenPoint);
    FContentSlideTimer->start();
    FPressEnded = true;
}

void TVantTreeView::SetDragItem(TVantTreeViewItem* AItem, const TDragObject& AData, const QPointF& APoint)
{
    // The old row leaves before the new one enters: leaving switches the drop marker off, entering
    // switches it on.
    if (FDragItem)
        FDragItem->DragLeave();
    FDragItem = AItem;
    SetMoveOverItem(AItem);
    if (AItem)
        AItem->DragEnter(AData, APoint);
}

void TVantTreeView::DragOver(const TDragObject& data, const QPointF& point, TDragOperation& operation)
{
    // Drag points come in the tree's coordinates, rows are found in those of its viewport.
    const QPointF at = viewport()->mapFrom(this, point);
    TVantTreeViewItem* item = ItemAt(at);
    if (item && item == FDragItem)
        item->UpdateDragData(at);
    else
        SetDragItem(item, data, at);
    // Shown as a move over any row, even where the drop will be refused; the marker's colour tells
    // the difference and DragDrop checks again.
    operation = item ? TDragOperation::Move : TDragOperation::None;
    viewport()->update();
}

// Hides the marker but keeps the last drop place in FDragData; coming back over a row calculates
// it anew.
void TVantTreeView::DragLeave()
{
    if (FDragItem)
        FDragItem->DragLeave();
    FDragItem = nullptr;
    SetMoveOverItem(nullptr);
    FShowDragPropmtLine = false;
    viewport()->update();
}

void TVantTreeView::DragDrop(const TDragObject& data, const QPointF& point)
{
    const QPointF at = viewport()->mapFrom(this, point);
    if (FDragItem)
        FDragItem->DragLeave();
    FDragItem = nullptr;
    SetMoveOverItem(nullptr);
    if (TVantTreeViewItem* item = ItemAt(at)) {
        item->DragLeave();
        const QList<TVantTreeViewItem*>* rows = TreeRowsOf(data, this);
        // Needs the very rows this tree began to drag and a permitted place, as the last DragOver
        // left it in FDragData.
        if (rows && *rows == FDragList && CanDropItems()) {
            DropItems();
            if (item->ItemType() == ItModule && !item->IsExpanded())
                item->SetIsExpanded(true);
            SelectItems(FDragList);
        }
    }
    UpdateContent();
    ResetDragData();
}

void TVantTreeView::ResetDragData()
{
    FDragData = TDragData();
    FShowDragPropmtLine = false;
}

// Refuses a drop into a dragged row, into its own branch or right after itself. Dragging module M
// onto its page P is refused because M contains the new parent.
bool TVantTreeView::CanDropItems()
{
    const TVantTreeViewItem* parent = FDragData.ParentItem;
    const TVantTreeViewItem* dest = FDragData.DestItem;
    if (!parent || !dest)
        return false;
    for (const TVantTreeViewItem* item : std::as_const(FDragList))
        if (item == parent || item->Contains(parent) || item == dest)
            return false;
    return true;
}

// Moves the dragged rows in sibling order to the place in FDragData, or puts them all back.
// AfterDropItems is called once, after the last move, and not when the move was undone.
void TVantTreeView::DropItems()
{
    TVantTreeViewItem* parent = FDragData.ParentItem;
    TVantTreeViewItem* dest = FDragData.DestItem;
    if (FDragList.isEmpty() || !parent || !dest)
        return;
    TVantTreeViewItem* oldParent = FDragList.first()->ParentItem();
    QList<TVantTreeViewItem*> list = FDragList;
    SortItemsByIndex(list, true);
    // Where every row was, to put them all back when one cannot be placed.
    struct TFormerPlace {
        TVantTreeViewItem* Item;
        TVantTreeViewItem* Parent;
        int Index;
    };
    QList<TFormerPlace> former;
    for (TVantTreeViewItem* item : std::as_const(list))
        former.append({item, item->ParentItem(), item->Index()});
    try {
        if (FDragData.DragMarker == DmAfter && dest == parent) {
            // The case of a top-level row standing in as its own parent: the rows are appended
            // inside it.
            for (TVantTreeViewItem* item : std::as_const(FDragList))
                MoveItem(item, parent, INT_MAX);
        } else if (FDragData.DragMarker == DmAfter) {
            // Goes from the last row to the first, each placed right after dest, which keeps their
            // order. Dragging A and C after D in A B C D E gives A B D C E first, then B D A C E.
            for (qsizetype i = list.size() - 1; i >= 0; --i) {
                TVantTreeViewItem* item = list[i];
                int target = dest->Index() + 1;
                // Taking out a sibling that stands before dest shifts dest up by one, so the
                // target does too.
                if (item->ParentItem() == parent && item->Index() < dest->Index())
                    --target;
                MoveItem(item, parent, target);
            }
        } else if (dest->IsExpanded()) {
            // In an expanded row the dropped ones come first, in view under the pointer; in a
            // collapsed row they go to the end.
            for (qsizetype i = 0; i < list.size(); ++i)
                MoveItem(list[i], parent, static_cast<int>(i));
        } else {
            for (TVantTreeViewItem* item : std::as_const(list))
                MoveItem(item, parent, INT_MAX);
        }
    } catch (const TVantException&) {
        // Lowest former index first, so the rows that stood before a place are back before it is
        // filled.
        for (const TFormerPlace& place : std::as_const(former)) {
            try {
                MoveItem(place.Item, place.Parent, place.Index);
            } catch (const TVantException&) {
                // A row that cannot go back stays where it is.
            }
        }
        UpdateContent();
        return;
    }
    if (FDragData.DragMarker == DmAfter && dest != parent)
        SelectItems(list);
    if (oldParent && oldParent->Count() == 0)
        oldParent->SetIsExpanded(false);
    AfterDropItems(FDragList, parent);
    UpdateContent();
}

void TVantTreeView::AfterDropItems(const QList<TVantTreeViewItem*>&, TVantTreeViewItem*)
{
}

// ---- look ----

void TVantTreeView::SetItemHeight(int AValue)
{
    // At least 1, so that no row has an empty rectangle. The new layout is needed because the view
    // remembers its uniform height.
    FItemHeight = std::max(1, AValue);
    doItemsLayout();
}

void TVantTreeView::SetConnectLineColor(TAlphaColor AValue)
{
    FConnectLineColor = AValue;
    for (QPen* pen : {&FVertLineBrush, &FHoriLineBrush}) {
        pen->setStyle(Qt::CustomDashLine);
        // Two on and two off, counted in pen widths; with a width of 1 these are pixels.
        pen->setDashPattern({2, 2});
        pen->setWidthF(1);
        pen->setCapStyle(Qt::FlatCap);
        pen->setColor(QColor::fromRgba(AValue));
    }
    viewport()->update();
}

void TVantTreeView::SetIsUseConnectineLine(bool AValue)
{
    FIsUseConnectionLine = AValue;
    viewport()->update();
}

// Replaces Qt's row painting: a background over the full viewport width, then the content.
// Selection goes before hover, and the stronger selection colour shows while the tree has the
// focus.
void TVantTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TVantTreeViewItem* item = ItemOf(index);
    if (!item)
        return;
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    if (selectionModel()->isSelected(index))
        painter->fillRect(row, hasFocus() ? KTreeSelectedFocusFill : KTreeSelectedFill);
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, KTreeHoverFill);
    FDelegate->PaintItem(*painter, item, row);
}

void TVantTreeView::drawBranches(QPainter*, const QRect&, const QModelIndex&) const
{
    // The rows draw their own expander; connection lines are painted over the rows.
}

void TVantTreeView::paintEvent(QPaintEvent* event)
{
    // The rows come first, as the lines and the drop marker are laid over them.
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    DrawConnectLines(painter);
    DrawDragMarker(painter);
}

void TVantTreeView::DrawConnectLines(QPainter& APainter) const
{
    if (!FIsUseConnectionLine || FItems.isEmpty() || !FItems.first()->IsExpanded())
        return;
    try {
        for (const TVantTreeViewItem* item : FItems)
            DrawConnectLinesOf(APainter, item);
    } catch (...) {
        // A line that cannot be drawn is left out.
    }
}

void TVantTreeView::DrawConnectLinesOf(QPainter& APainter, const TVantTreeViewItem* AItem) const
{
    if (AItem->Count() == 0 || !AItem->IsExpanded())
        return;
    const QRect row = ItemRect(AItem);
    if (row.isEmpty())
        return;
    // A line one pixel wide is sharp when it runs through pixel centres: 17.9 becomes 17.5.
    auto onGrid = [](qreal AX, qreal AY) { return QPointF(std::trunc(AX) + 0.5, std::trunc(AY) + 0.5); };
    // The same centre as the chevron in PaintItem, so that the vertical line hangs from the
    // expander.
    const qreal x0 = ItemLeft(AItem) + ButtonWidth / 2.0 + 2;
    const QRect last = ItemRect(AItem->Items().last());
    if (last.isEmpty())
        return;
    APainter.setPen(FVertLineBrush);
    APainter.drawLine(onGrid(x0, row.top() + FItemHeight - 6), onGrid(x0, last.top() + last.height() / 2.0));
    for (const TVantTreeViewItem* child : AItem->Items()) {
        // An expanded child draws the lines of its own branch first, then gets its horizontal line
        // from this one.
        if (child->IsExpanded() && child->Count() > 0)
            DrawConnectLinesOf(APainter, child);
        const QRect rect = ItemRect(child);
        const qreal y = rect.top() + rect.height() / 2.0;
        APainter.setPen(FHoriLineBrush);
        APainter.drawLine(onGrid(x0, y), onGrid(ItemLeft(child), y));
    }
}

void TVantTreeView::DrawDragMarker(QPainter& APainter)
{
    const TVantTreeViewItem* dest = FDragData.DestItem;
    if (!FShowDragPropmtLine || !FDragData.ParentItem || !dest)
        return;
    const QRect row = ItemRect(dest);
    if (row.isEmpty())
        return;
    const qreal offset = indentation();
    qreal startX = ItemLeft(dest);
    qreal endX = row.right();
    qreal y = row.top() + row.height() - 1;
    // One step further right shows that the rows will become children of dest.
    if (FDragData.DragMarker == DmEnter)
        startX += offset;
    // A drop after an expanded row lands behind its whole branch, so the line goes below the last
    // shown descendant: for M with pages P1 and P2, under P2.
    if (dest->IsExpanded() && FDragData.DragMarker == DmAfter) {
        const TVantTreeViewItem* lastShown = dest;
        while (lastShown->Count() > 0 && lastShown->IsExpanded())
            lastShown = lastShown->Items().last();
        const QRect lastRow = ItemRect(lastShown);
        if (!lastRow.isEmpty())
            y = lastRow.top() + lastRow.height() - 1;
    }
    // Dropping after the first top-level row means into it, so the marker is indented like an
    // entry.
    if (!FItems.isEmpty() && dest == FItems.first() && FDragData.DragMarker == DmAfter)
        startX += offset;
    const QColor color = QColor::fromRgba(CanDropItems() ? FDragFlagColor : FDisableDragPromptColor);
    APainter.save();
    APainter.setOpacity(windowOpacity());
    APainter.setRenderHint(QPainter::Antialiasing, true);
    APainter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    APainter.setBrush(Qt::white);
    const qreal ly = std::trunc(y);
    // The circle's centre lies 3 pixels left of the line with a radius of 3, so its edge meets the
    // line's start.
    APainter.drawEllipse(QPointF(std::trunc(startX) - 3, ly), 3, 3);
    APainter.drawLine(QPointF(std::trunc(startX), ly), QPointF(std::trunc(endX), ly));
    APainter.restore();
}
