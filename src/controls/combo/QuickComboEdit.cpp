/*
 * Turns key releases and input-method commits into searches and shows what they find in the
 * inherited drop-down list. The engine's results and the inherited items are filled and emptied
 * together, so one row number serves both. DoSearch refills them, while ClearResults empties them
 * when the text is empty, the source is missing, Escape is released or the focus leaves. A result
 * is reported through DispatchSelected, at once for Enter and after a short timer for a click.
 */
#include "controls/combo/QuickComboEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPixmap>

#include "controls/listitems/ListItemStyles.h"
#include "foundation/core/VantClock.h"

TQuickComboEdit::TQuickComboEdit(QWidget* AParent) : TVantComboEdit(AParent)
{
    SetDropDownCount(20);
    FEngine.DropDownCount = DropDownCount();
    setMaxLength(KMaxTextLength);
    FTimer = new TClockTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(KClickDelayMs);
    connect(FTimer, &TClockTimer::timeout, this, [this] {
        FTimer->stop();
        // The results may have changed since the click: an index gone is ignored.
        if (FClickedIndex >= 0 && FClickedIndex < Count())
            DispatchSelected(FClickedIndex);
    });
}

TQuickComboEdit::~TQuickComboEdit() = default;

void TQuickComboEdit::SetPromptText(const QString& AValue)
{
    FPromptText = AValue;
    UpdatePrompt();
}

void TQuickComboEdit::UpdatePrompt()
{
    // The prompt shows exactly while the box is empty and has no focus.
    setPlaceholderText(hasFocus() ? QString() : FPromptText);
}

void TQuickComboEdit::DispatchSelected(int AItemIndex)
{
    if (Items().isEmpty() || !OnQuickSelected)
        return;
    const auto& results = FEngine.Results();
    if (AItemIndex < 0 || size_t(AItemIndex) >= results.size())
        return;
    // A copy, because the handler may start a search or clear the results, which would leave a
    // reference dangling.
    const TQuickMatchEntry entry = results[size_t(AItemIndex)];
    OnQuickSelected(entry.Key, entry.Key1);
}

void TQuickComboEdit::ClearResults()
{
    FEngine.Clear();
    Clear();
}

void TQuickComboEdit::DoSearch()
{
    ClearResults();
    // Copied before each search because the box's count can change after construction, and the
    // engine derives its stopping point from it.
    FEngine.DropDownCount = DropDownCount();
    FEngine.Search(FQuickSearch, text(), FSearchMode);
    if (FEngine.Results().empty()) {
        CloseDropDown(true);
        return;
    }
    // The engine gathers more than is shown: with a count of 20 it stops at 30 results, of which
    // the first 20 stay. Cutting comes before SetItems so that items and results keep the same
    // length.
    FEngine.Truncate(DropDownCount());
    SetItems(FEngine.Items());
    // Opening comes before marking a row. ClearResults has set the index to -1, so DropDown saves
    // "no item" with the typed text, and Escape brings that text back instead of the first
    // result's name.
    DropDown();
    // The first result is the current one (the text stays as typed).
    MarkItemIndex(0);
}

void TQuickComboEdit::RebuildList()
{
    TVantComboEdit::RebuildList();
    // ListBox creates the popup if there is none, which runs RebuildList again from inside. That
    // nested call finds the popup in place and goes no deeper.
    TVantComboEditListBox* list = ListBox();
    if (!list)
        return;
    const bool thumbs = FIsShowThumb;
    // Leaves 3 pixels above and below the picture: a row height of 30 gives 24, and small rows
    // stop at 8.
    const int side = std::max(8, int(ItemHeight()) - 6);
    list->setIconSize(thumbs ? QSize(side, side) : QSize());
    // The rows take the look the box names (drawn by the list items' delegate).
    if (!FItemStyleLookup.isEmpty() && !qobject_cast<TListItemStyleDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new TListItemStyleDelegate(list));
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setData(LrStyleLookup, FItemStyleLookup);
    if (!thumbs)
        return;
    const auto& results = FEngine.Results();
    for (int i = 0; i < list->count() && size_t(i) < results.size(); ++i)
        if (const QImage* picture = results[size_t(i)].Bitmap; picture && !picture->isNull())
            list->item(i)->setIcon(
                QIcon(QPixmap::fromImage(picture->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
}

void TQuickComboEdit::ListItemClicked(int AIndex)
{
    TVantComboEdit::ListItemClicked(AIndex);
    FClickedIndex = AIndex;
    // The delay lets the list box finish its release handling, which closes the list, before the
    // handler runs.
    FTimer->start();
}

void TQuickComboEdit::keyReleaseEvent(QKeyEvent* AEvent)
{
    TVantComboEdit::keyReleaseEvent(AEvent);
    if (AEvent->isAutoRepeat())
        return;
    const int key = AEvent->key();
    if (!FQuickSearch || text().isEmpty() || key == Qt::Key_Escape) {
        ClearResults();
        CloseDropDown(true);
        return;
    }
    if (AEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The key press has already closed the list but kept the results, so the current row can
        // still be read here. Without a current row the first result counts.
        if (!FEngine.Results().empty())
            DispatchSelected(ItemIndex() >= 0 ? ItemIndex() : 0);
        clear();
        ClearResults();
        CloseDropDown(true);
        return;
    }
    // Up and Down have already moved the row and put its name into the text on the press.
    // Searching now would look for that name and replace the list being walked through.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Shift:
    case Qt::Key_Control:
        return;
    default:
        DoSearch();
    }
}

void TQuickComboEdit::inputMethodEvent(QInputMethodEvent* AEvent)
{
    TVantComboEdit::inputMethodEvent(AEvent);
    // Text committed through an input method searches like a typed key.
    if (AEvent->commitString().isEmpty())
        return;
    if (!FQuickSearch || text().isEmpty()) {
        ClearResults();
        CloseDropDown(true);
        return;
    }
    DoSearch();
}

void TQuickComboEdit::focusInEvent(QFocusEvent* AEvent)
{
    TVantComboEdit::focusInEvent(AEvent);
    UpdatePrompt();
}

void TQuickComboEdit::focusOutEvent(QFocusEvent* AEvent)
{
    TVantComboEdit::focusOutEvent(AEvent);
    clear();
    // This also cancels a click still waiting for the timer, since its index no longer fits a row.
    ClearResults();
    UpdatePrompt();
}

void TQuickComboEdit::mousePressEvent(QMouseEvent* AEvent)
{
    TVantComboEdit::mousePressEvent(AEvent);
    if (!text().isEmpty())
        DropDown();
}
