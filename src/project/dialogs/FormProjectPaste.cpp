/*
 * Shows the project's page tree in a dialog and lets the user pick one row as the target of a copy
 * or a move. TFrmProjectPaste builds its own rows over the project's page items, finds the rows of
 * the clipboard's ids among them, and rechecks the OK button whenever the selection or the current
 * row changes. TPasteTargetTree strips modifier keys from mouse and key events and leaves Return
 * and Escape to the dialog. Closing with OK keeps the chosen id for the caller and in the
 * settings.
 */
#include "project/dialogs/FormProjectPaste.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs/DialogParts.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantProjectTree.h"

namespace {

constexpr int KTargetItemHeight = 32;

// The owner, when it is the project panel; the dialog is made for nothing else.
QWidget* ProjectTreeOwner(QWidget* AOwner)
{
    // Runs in the initializer list, before the base form is constructed, so a wrong or null owner
    // throws early and the static_cast in the constructor can rely on the type.
    if (!dynamic_cast<TVantProjectTree*>(AOwner))
        throw TVantException(QStringLiteral("Error Message"));
    return AOwner;
}

} // namespace

// =======================================================================================
// TPasteTargetTree

TPasteTargetTree::TPasteTargetTree(QWidget* AOwner) : TVantTreeView(AOwner)
{
    setObjectName(QStringLiteral("treeviewprojectstyle"));
    SetItemHeight(KTargetItemHeight);
    SetMultiSelect(false);
    SetAllowDrag(false);
    SetIsUseRepeatClickRename(false);
    CloseSlideMode();
    CloseMoveOverMode();
    LoadProjectTreeIcons(*this);
}

void TPasteTargetTree::mousePressEvent(QMouseEvent* AEvent)
{
    // One row at a time: the keys that extend a selection do nothing here.
    QMouseEvent single(AEvent->type(), AEvent->position(), AEvent->scenePosition(), AEvent->globalPosition(),
                       AEvent->button(), AEvent->buttons(), Qt::NoModifier);
    TVantTreeView::mousePressEvent(&single);
}

void TPasteTargetTree::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // The second press of a double click counts as a plain press; the base tree's own double-click
    // handling is not reached.
    mousePressEvent(AEvent);
}

void TPasteTargetTree::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter || AEvent->key() == Qt::Key_Escape) {
        // The dialog's keys.
        AEvent->ignore();
        return;
    }
    QKeyEvent single(AEvent->type(), AEvent->key(), Qt::NoModifier, AEvent->text(), AEvent->isAutoRepeat(),
                     static_cast<quint16>(AEvent->count()));
    TVantTreeView::keyPressEvent(&single);
    // The base tree got a copy of the event, so its verdict is carried back to the original;
    // otherwise a key the tree ignored would not travel on to the dialog.
    if (single.isAccepted())
        AEvent->accept();
    else
        AEvent->ignore();
}

// =======================================================================================
// TFrmProjectPaste

TFrmProjectPaste::TFrmProjectPaste(QWidget* AOwner, TClipboardType AClipboardType)
    : TFrm_Dialog(ProjectTreeOwner(AOwner)), FClipboardType(AClipboardType)
{
    FProjectTree = static_cast<TVantProjectTree*>(AOwner);
    FProjectManager = FProjectTree->ProjectManager();
    setObjectName(QStringLiteral("FrmProjectPaste"));

    QVBoxLayout* content = AddClientContent(this, QMargins(56, 18, 56, 24));
    FTreeView = new TPasteTargetTree(content->parentWidget());
    content->addWidget(FTreeView, 1);

    resize(ClientWidth, ClientHeight);
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    FBtnOk->setEnabled(false);

    FillTree();
    // Connected after FillTree, so building the rows does not trigger the check. The start row is
    // selected while FClipboardList is still empty, when a check knows of no forbidden rows; the
    // explicit UpdateOkButton after the list is filled settles the state.
    connect(FTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrmProjectPaste::UpdateOkButton);
    connect(FTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFrmProjectPaste::UpdateOkButton);
    SelectStartRow();
    for (const QString& id : FProjectTree->GetClipboardItemIds())
        if (TVantTreeViewItem* row = RowOf(id))
            FClipboardList.append(row);
    UpdateOkButton();
    FTreeView->setFocus();
}

void TFrmProjectPaste::InitStringResource()
{
    switch (FClipboardType) {
    case CtCopyBranch:
        SetTitle(QStringLiteral("复制到"));
        break;
    case CtCut:
        SetTitle(QStringLiteral("移动到"));
        break;
    default:
        SetTitle(QString());
        break;
    }
}

void TFrmProjectPaste::FillTree()
{
    TVantMainModule* main = FProjectManager ? FProjectManager->GetMainModule() : nullptr;
    if (!main)
        return;
    // A std::function, because the lambda calls itself. Each row is added before its children,
    // which need it as their parent, and collapsed once they are in.
    std::function<TVantTreeViewItem*(TVantPageItem*, TVantTreeViewItem*)> add = [&](TVantPageItem* node,
                                                                                    TVantTreeViewItem* parent) {
        auto* row = new TVantTreeViewItem(FTreeView);
        row->SetDataSource(node);
        FTreeView->AddItem(row, parent);
        row->SetText(node->GetTitle());
        row->SetIsModified(false);
        for (TVantPageItem* child : node->Items())
            add(child, row);
        row->SetIsExpanded(false);
        return row;
    };
    TVantTreeViewItem* root = add(main, nullptr);
    root->CalcShowText();
    root->SetIsExpanded(true);
}

TVantTreeViewItem* TFrmProjectPaste::RowOf(const QString& AID) const
{
    if (AID.isEmpty())
        return nullptr;
    for (TVantTreeViewItem* row : FTreeView->AllItems())
        if (row->DataSource() && row->DataSource()->GetID() == AID)
            return row;
    return nullptr;
}

void TFrmProjectPaste::SelectStartRow()
{
    // An empty setting or a remembered node that is no longer in the tree gives no row; then the
    // open page is tried, and if that has no row either, nothing is selected here.
    TVantTreeViewItem* row = RowOf(GetAppOption().GetLastMoveToPageID());
    if (!row) {
        QCoreApplication::processEvents();
        if (TVantPage* open = FProjectTree->GetCurrentOpenPage())
            row = RowOf(open->GetID());
    }
    if (row)
        FTreeView->SetSelected(row);
}

bool TFrmProjectPaste::CanTakeSelected() const
{
    TVantTreeViewItem* selected = FTreeView->Selected();
    if (!selected || !selected->IsSelected() || !selected->DataSource() || !FTreeView->AllItems().contains(selected))
        return false;
    // The target may not lie in what is being placed. With module A on the clipboard, choosing its
    // page A1 is refused because A contains it, while a page outside A passes.
    for (const TVantTreeViewItem* row : FClipboardList)
        if (row->Contains(selected))
            return false;
    return true;
}

void TFrmProjectPaste::UpdateOkButton()
{
    if (FBtnOk)
        FBtnOk->setEnabled(CanTakeSelected());
}

void TFrmProjectPaste::done(int r)
{
    if (r == mrOk) {
        // Return confirms exactly as OK does, and only while OK may be pressed.
        if (!FBtnOk->isEnabled() || !CanTakeSelected())
            return;
        // Set before the base class closes the form, so ID is ready when the caller sees the
        // result. Copying and moving share this one remembered target.
        FID = FTreeView->Selected()->DataSource()->GetID();
        GetAppOption().SetLastMoveToPageID(FID);
    } else {
        FID.clear();
    }
    TFrm_Dialog::done(r);
}
