/*
 * A line edit with an arrow and a drop-down list that is created on first need. The item texts and
 * the current index live in the edit, and the list box is only a view of them, so methods that can
 * run before the popup exists check for it. SetItemIndex also writes the item's text into the
 * edit, while MarkItemIndex moves only the index and the row. DropDown saves index and text and
 * hooks mouse presses; CloseDropDown removes the hook and either keeps the choice or restores what
 * was saved. Keyboard focus stays in the edit throughout.
 */
#include "controls/combo/VantComboEdit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/ControlEx.h"
#include "controls/RootUIManger.h"

namespace {

// Serves as both the right text margin and the arrow's width, so typed text does not run under the
// arrow.
constexpr int KComboArrowWidth = 18;

// The drop-down arrow of an edit.
class TComboEditArrow : public QWidget {
public:
    explicit TComboEditArrow(TVantComboEditBase* AEdit) : QWidget(AEdit), FEdit(AEdit)
    {
        setObjectName(QStringLiteral("arrow"));
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QColor color = FEdit->palette().color(QPalette::Text);
        color.setAlphaF(0.7f);
        painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c(width() / 2.0, height() / 2.0 + 1);
        QPainterPath path;
        path.moveTo(c + QPointF(-3.5, -2));
        path.lineTo(c + QPointF(0, 1.5));
        path.lineTo(c + QPointF(3.5, -2));
        painter.drawPath(path);
    }
    void mousePressEvent(QMouseEvent* AEvent) override
    {
        if (AEvent->button() == Qt::LeftButton)
            FEdit->DoButtonClick();
        // Accepted for the other buttons too, since an ignored press would travel on to the edit
        // beneath.
        AEvent->accept();
    }

private:
    TVantComboEditBase* FEdit;
};

} // namespace

// =======================================================================================
// the edit with the arrow

TVantComboEditBase::TVantComboEditBase(QWidget* AParent) : QLineEdit(AParent)
{
    FArrow = new TComboEditArrow(this);
    setTextMargins(0, 0, KComboArrowWidth, 0);
    setCursor(Qt::IBeamCursor);
}

void TVantComboEditBase::DoButtonClick()
{
    setFocus(Qt::MouseFocusReason);
}

void TVantComboEditBase::resizeEvent(QResizeEvent* AEvent)
{
    QLineEdit::resizeEvent(AEvent);
    FArrow->setGeometry(width() - KComboArrowWidth, 0, KComboArrowWidth, height());
}

// =======================================================================================
// the list box

TVantComboEditListBox::TVantComboEditListBox(TVantComboEdit* AEdit, QWidget* AParent)
    : QListWidget(AParent), FEdit(AEdit)
{
    // Taking the focus would trigger the edit's focusOutEvent, which closes the list before the
    // click is finished.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TVantComboEditListBox::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QListWidget::mouseReleaseEvent(AEvent);
    const QModelIndex index = indexAt(AEvent->position().toPoint());
    // ListItemClicked can run code that deletes the edit, so the pointer is guarded and tested
    // again before closing.
    QPointer<TVantComboEdit> edit(FEdit);
    if (index.isValid() && edit->DroppedDown() && edit->isEnabled() && !edit->isReadOnly())
        edit->ListItemClicked(index.row());
    // Any release closes the list, even one beside the rows or on a read-only edit. The text stays
    // as it is.
    if (edit)
        edit->CloseDropDown(true);
}

void TVantComboEditListBox::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Right) {
        if (currentRow() >= 0)
            FEdit->SetItemIndex(currentRow());
        FEdit->CloseDropDown(true);
        AEvent->accept();
        return;
    }
    QListWidget::keyPressEvent(AEvent);
}

// =======================================================================================
// the edit with the list

TVantComboEdit::TVantComboEdit(QWidget* AParent) : TVantComboEditBase(AParent)
{
}

TVantComboEdit::~TVantComboEdit()
{
    // Without this the hub could still call into a deleted edit.
    GetRootUIManger()->UnHookMouseDown(this, &TVantComboEdit::HubMouseDown);
}

TVantComboEditListBox* TVantComboEdit::CreateListBox()
{
    // Needs FPopup, which becomes the list box's parent, so EnsurePopup creates the frame first.
    return new TVantComboEditListBox(this, FPopup);
}

void TVantComboEdit::EnsurePopup()
{
    if (FPopup)
        return;
    // A tool-tip window that shows without activating leaves focus and typing in the edit while
    // the list is open.
    FPopup = new QFrame(this, Qt::ToolTip | Qt::FramelessWindowHint);
    FPopup->setObjectName(QStringLiteral("combopopupstyle"));
    FPopup->setAttribute(Qt::WA_ShowWithoutActivating, true);
    FPopup->setFocusPolicy(Qt::NoFocus);
    FPopup->setFrameShape(QFrame::Box);
    FPopup->setStyleSheet(QStringLiteral("QFrame#combopopupstyle { background: #FFFFFF; border: 1px solid #B8BEC6; }"));
    // The border is the popup's frame (the 2 pixels its height adds to the rows).
    auto* layout = new QVBoxLayout(FPopup);
    layout->setContentsMargins(0, 0, 0, 0);
    FListBox = CreateListBox();
    FListBox->setObjectName(QStringLiteral("listboxstyle"));
    layout->addWidget(FListBox);
    // Comes last, when both pointers are set. An override of RebuildList may call ListBox(), which
    // then returns at once instead of creating a second popup.
    RebuildList();
}

TVantComboEditListBox* TVantComboEdit::ListBox()
{
    EnsurePopup();
    return FListBox;
}

QWidget* TVantComboEdit::Popup()
{
    EnsurePopup();
    return FPopup;
}

bool TVantComboEdit::CanUseList() const
{
    return isEnabled() && !isReadOnly();
}

void TVantComboEdit::DoButtonClick()
{
    TVantComboEditBase::DoButtonClick();
    DropDown();
}

void TVantComboEdit::SetItemHeight(qreal AValue)
{
    if (AValue == FItemHeight)
        return;
    FItemHeight = AValue;
    // The height is stored in each row's size hint, so existing rows have to be made anew.
    if (FListBox)
        RebuildList();
}

void TVantComboEdit::SetItemWidth(qreal AValue)
{
    // Zero, or a negative value raised to it, makes the popup as wide as the edit.
    FItemWidth = std::max<qreal>(0, AValue);
    if (FDroppedDown)
        PlacePopup();
}

void TVantComboEdit::RebuildList()
{
    if (!FListBox)
        return;
    FListBox->clear();
    for (const QString& text : FItems) {
        // Giving the list as parent also appends the item to it.
        auto* item = new QListWidgetItem(text, FListBox);
        if (FItemHeight > 0)
            item->setSizeHint(QSize(0, int(FItemHeight)));
    }
    // Clearing the list lost its current row, so it is set again. An index of -1 leaves no row
    // current.
    FListBox->setCurrentRow(FItemIndex);
}

void TVantComboEdit::SetItems(const QStringList& AItems)
{
    FItems = AItems;
    // An index that still fits is kept, even though it may now stand for a different text. The
    // edit's own text is not touched.
    if (FItemIndex >= FItems.size())
        FItemIndex = -1;
    RebuildList();
}

void TVantComboEdit::Clear()
{
    // The text and an open popup stay as they are, so a caller that wants the list gone also calls
    // CloseDropDown.
    FItems.clear();
    FItemIndex = -1;
    if (FListBox)
        FListBox->clear();
}

void TVantComboEdit::SetItemIndex(int AValue)
{
    // With 5 items and index 2, a value of -3 gives -1, while 7 is too large and leaves 2.
    if (AValue < 0)
        AValue = -1;
    else if (AValue >= FItems.size())
        AValue = FItemIndex;
    FItemIndex = AValue;
    if (FListBox && FListBox->currentRow() != FItemIndex)
        FListBox->setCurrentRow(FItemIndex);
    // With no item the text is left alone, so what the user typed survives an index of -1.
    if (FItemIndex >= 0) {
        setText(FItems[FItemIndex]);
        if (!isReadOnly())
            selectAll();
    }
}

void TVantComboEdit::MarkItemIndex(int AIndex)
{
    // Here an index beyond the end becomes -1, unlike in SetItemIndex, where it keeps the present
    // one.
    FItemIndex = AIndex >= 0 && AIndex < FItems.size() ? AIndex : -1;
    if (FListBox)
        FListBox->setCurrentRow(FItemIndex);
}

void TVantComboEdit::PlacePopup()
{
    if (!FPopup)
        return;
    const int count = int(FItems.size());
    // With rows of 20 and a drop-down count of 8, 3 items need 62 pixels and 10 items 162, the 2
    // being the frame. Without a set row height, 5 items under an edit 24 high give 5 * 20 = 100.
    qreal height = FItemHeight > 0 ? std::min(FDropDownCount, count) * FItemHeight + 2 : count * (this->height() - 4);
    // Keeps the popup 200 pixels shorter than the screen, so 880 at most on a screen 1080 high.
    if (const QScreen* screen = this->screen())
        height = std::min<qreal>(height, screen->geometry().height() - 200);
    const int width = FItemWidth > 0 ? int(FItemWidth) : this->width();
    FPopup->setFixedSize(width, std::max(0, int(height)));
    PlaceDropDown(FPopup, this);
}

void TVantComboEdit::DropDown()
{
    if (FItems.isEmpty() || FDropDownKind != TDropDownKind::Custom)
        return;
    EnsurePopup();
    // Saved for CloseDropDown(false). A call while the list is open saves again, so cancelling
    // returns to the state at the latest call.
    FOldItemIndex = FItemIndex;
    FOldText = text();
    FDroppedDown = true;
    PlacePopup();
    // A read-only edit can still show its list, but its rows can't be used.
    FListBox->setEnabled(CanUseList());
    FPopup->show();
    // A press anywhere else in the main window closes the list.
    GetRootUIManger()->HookMouseDown(this, &TVantComboEdit::HubMouseDown, true);
    if (OnPopup)
        OnPopup(this);
}

void TVantComboEdit::CloseDropDown(bool AKeep)
{
    // Makes repeated calls harmless: OnClosePopup runs only when an open list is closed.
    if (!FDroppedDown)
        return;
    GetRootUIManger()->UnHookMouseDown(this, &TVantComboEdit::HubMouseDown);
    if (FPopup)
        FPopup->hide();
    if (!AKeep) {
        // The saved index may no longer fit if the items changed while the list was open. In that
        // case, or when there was no item, the saved text is put back: "bt" typed, then Down, then
        // a cancel gives "bt" again.
        if (FOldItemIndex >= 0 && FOldItemIndex < FItems.size()) {
            SetItemIndex(FOldItemIndex);
        } else {
            FItemIndex = -1;
            if (FListBox)
                FListBox->setCurrentRow(-1);
            setText(FOldText);
        }
    }
    FDroppedDown = false;
    // SetItemIndex selects the whole text while the user moves through the items, and closing
    // drops that selection.
    deselect();
    if (OnClosePopup)
        OnClosePopup(this);
}

void TVantComboEdit::ListItemClicked(int AIndex)
{
    SetItemIndex(AIndex);
}

void TVantComboEdit::HubMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float AX, float AY)
{
    if (!FDroppedDown)
        return;
    // The press arrives in main window coordinates, while the popup is a window of its own, so
    // both are compared on the screen. Presses in the popup or the edit are left to their own
    // handlers.
    const QPoint global = RootUIPointToGlobal(QPointF(AX, AY)).toPoint();
    if (FPopup && FPopup->isVisible() && FPopup->frameGeometry().contains(global))
        return;
    if (rect().contains(mapFromGlobal(global)))
        return;
    CloseDropDown(true);
}

void TVantComboEdit::keyPressEvent(QKeyEvent* AEvent)
{
    if (!FItems.isEmpty() && CanUseList()) {
        switch (AEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With items present, Enter is used up even when the list is closed, so QLineEdit does
            // not see it and returnPressed is not emitted.
            CloseDropDown(true);
            AEvent->accept();
            return;
        case Qt::Key_Escape:
            // Escape is consumed only while the list is open. Otherwise it goes on to the base
            // class.
            if (!FDroppedDown)
                break;
            CloseDropDown(false);
            AEvent->accept();
            return;
        case Qt::Key_Up:
            // From no item (-1) this picks the first one, and at the first item it stays there.
            SetItemIndex(std::max(0, FItemIndex - 1));
            AEvent->accept();
            return;
        case Qt::Key_Down:
            // Alt+Down opens the list without moving. Plain Down moves one item on, also while the
            // list is closed, and stops at the last.
            if (AEvent->modifiers() == Qt::AltModifier) {
                if (!FDroppedDown)
                    DropDown();
            } else if (FItemIndex < FItems.size() - 1) {
                SetItemIndex(FItemIndex + 1);
            }
            AEvent->accept();
            return;
        default:
            break;
        }
    }
    TVantComboEditBase::keyPressEvent(AEvent);
}

void TVantComboEdit::wheelEvent(QWheelEvent* AEvent)
{
    const int delta = AEvent->angleDelta().y();
    if (FItems.isEmpty() || !CanUseList() || delta == 0) {
        TVantComboEditBase::wheelEvent(AEvent);
        return;
    }
    // Each wheel event moves one item whatever the size of its delta, and stops at the ends: with
    // 3 items, index 2 stays at min(2, 3) = 2.
    if (delta < 0)
        SetItemIndex(std::min(int(FItems.size()) - 1, FItemIndex + 1));
    else
        SetItemIndex(std::max(0, FItemIndex - 1));
    AEvent->accept();
}

void TVantComboEdit::focusOutEvent(QFocusEvent* AEvent)
{
    TVantComboEditBase::focusOutEvent(AEvent);
    CloseDropDown(true);
}

void TVantComboEdit::resizeEvent(QResizeEvent* AEvent)
{
    TVantComboEditBase::resizeEvent(AEvent);
    // The popup is a separate window and does not follow the edit, so it is placed again after a
    // resize, and in moveEvent after a move.
    if (FDroppedDown)
        PlacePopup();
}

void TVantComboEdit::moveEvent(QMoveEvent* AEvent)
{
    TVantComboEditBase::moveEvent(AEvent);
    if (FDroppedDown)
        PlacePopup();
}
