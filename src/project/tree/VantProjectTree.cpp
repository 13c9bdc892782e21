/*
 * Adds page and module editing to a simpler project tree, keeping the rows and the nodes of the
 * project document in step. ExecuteAction is the common entry: it asks the matching Can method,
 * hides the thumbnail popup and runs the worker, while keys and drops call the workers directly.
 * Workers that create, clone, delete, paste or move hold a busy status meanwhile, and several put
 * rows and nodes back when an exception interrupts them. The clicked row, the multi-selection and
 * the clipboard rows are the shared state that decides what an action takes and where it lands.
 */
#include "project/tree/VantProjectTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <climits>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/dialogs/FormProjectPaste.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/ProjectTreePopups.h"

namespace {

// The characters a page title cannot hold (they cannot appear in file names of exports).
const QString KForbiddenTitleChars = QStringLiteral("\\/:*?\"<>|.");

// The busy status and wait cursor of one action, restored when the action ends however
// it ends.
class TActionScope {
public:
    TActionScope(TVantProjectTree* ATree, TProjectStatus AStatus, bool AWaitCursor)
        : FTree(ATree), FWaitCursor(AWaitCursor)
    {
        FTree->SetProjectStatus(AStatus);
        if (FWaitCursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TActionScope()
    {
        // Override cursors form a stack in Qt, so each one set needs exactly one restore.
        if (FWaitCursor)
            QApplication::restoreOverrideCursor();
        // The status becomes psNormal, not the value it had before. A scope opened inside another
        // would therefore end the outer one's busy status, which is why follow-up actions start
        // after the scope's block has closed.
        FTree->SetProjectStatus(TProjectStatus::psNormal);
    }
    // A copy would restore the cursor and reset the status a second time.
    TActionScope(const TActionScope&) = delete;
    TActionScope& operator=(const TActionScope&) = delete;

private:
    TVantProjectTree* FTree;
    bool FWaitCursor;
};

// The pop-info panel of an action over many pages, released when the action ends (or
// earlier by Release).
class TProgressScope {
public:
    TProgressScope(const TVantProjectTree* ATree, int APages, const QString& AText)
    {
        if (!TVantProjectTree::NeedsProgressPanel(ATree->ProjectPageCount(), APages))
            return;
        // The panel belongs on the modal window in front if there is one, then on the main window,
        // and on the tree's own window as the last resort.
        QWidget* form = GetCurrentModalForm();
        if (!form)
            form = GetApplicationMainForm();
        if (!form)
            form = ATree->window();
        TPopInfo::Show(form, AText);
        FShown = true;
    }
    ~TProgressScope() { Release(); }
    void Release()
    {
        // The flag lets an action release the panel early without the destructor releasing it
        // again, and keeps small actions that showed no panel from releasing one.
        if (FShown)
            TPopInfo::Release();
        FShown = false;
    }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    bool FShown = false;
};

bool IsMainModuleRow(const TVantTreeViewItem* AItem)
{
    // The main module is recognised as the module without a parent. A null row or a row without a
    // node gives false, so callers need no test of their own.
    return AItem && AItem->DataSource() && AItem->DataSource()->IsModule() && !AItem->DataSource()->GetParentModule();
}

bool IsPageRow(const TVantTreeViewItem* AItem)
{
    // Accepts null, so the result of ItemAt can be passed in directly.
    return AItem && AItem->DataSource() && AItem->DataSource()->IsPage();
}

// Pages of a node: 1 for a page, plus every page below it.
int PagesOf(const TVantPageItem* ANode)
{
    return ANode ? static_cast<int>(ANode->GetAllChildPages(true).size()) : 0;
}

int PagesOf(const QList<TVantTreeViewItem*>& AItems)
{
    // Adds up row by row, so a row listed together with its ancestor would count twice. The paste
    // methods pass rows of one parent, where that cannot happen.
    int pages = 0;
    for (const TVantTreeViewItem* item : AItems)
        pages += PagesOf(item->DataSource());
    return pages;
}

// The rows of the list without those that lie below another row of the list.
QList<TVantTreeViewItem*> TopmostRows(const QList<TVantTreeViewItem*>& AItems)
{
    // If a module, a page inside it and a page elsewhere are selected, only the module and the
    // outer page remain. Deletion depends on this: removing the module takes its contents along,
    // and the inner page's row must not be touched afterwards.
    QList<TVantTreeViewItem*> rows;
    for (TVantTreeViewItem* item : AItems) {
        bool below = false;
        for (const TVantTreeViewItem* other : AItems)
            if (other != item && other->Contains(item))
                below = true;
        if (!below && !rows.contains(item))
            rows.append(item);
    }
    return rows;
}

bool SameParent(const QList<TVantTreeViewItem*>& AItems, const TVantTreeViewItem* AParent)
{
    // An empty list gives true, so callers for whom emptiness matters test it themselves.
    for (const TVantTreeViewItem* item : AItems)
        if (item->ParentItem() != AParent)
            return false;
    return true;
}

} // namespace

TVantProjectTree::TVantProjectTree(QWidget* AOwner, TProjectManager* AManager)
    : TVantSimpleProjectTree(AOwner, AManager)
{
    SetAllowDrag(true);
    SetIsUseRepeatClickRename(true);
    // Without tracking, moves with no button pressed would not arrive, and mouseMoveEvent could
    // not show thumbnails while hovering.
    setMouseTracking(true);
    FPageZoomer = new TPageZoomer(AOwner);
}

TVantProjectTree::~TVantProjectTree()
{
    // Both widgets are placed on other parents, so deleting the tree alone would leave them
    // behind.
    delete FPageZoomer.data();
    delete FConvertProjectImage.data();
}

TPageZoomer* TVantProjectTree::PageZoomer() const
{
    return FPageZoomer.data();
}

QMenu* TVantProjectTree::PopupMenu() const
{
    return FPopupMenu.data();
}

void TVantProjectTree::SetPopupMenu(QMenu* AMenu)
{
    FPopupMenu = AMenu;
}

// ---- rows ----

void TVantProjectTree::SetupRow(TVantTreeViewItem* AItem)
{
    // Rows from both AddPageItem and InsertPageItem get this handler, which brings an edited
    // caption to ItemRename for checking. It captures the tree, so a row must not report a rename
    // after the tree is gone.
    AItem->OnItemRename = [this](TVantTreeViewItem* ASender, const QString& ATitle) { ItemRename(ASender, ATitle); };
    // Modules carry no mark of their own: theirs would never be cleared.
    AItem->SetIsModified(IsPageRow(AItem) && AItem->DataSource()->GetIsModified());
}

TVantTreeViewItem* TVantProjectTree::AddPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem)
{
    TVantTreeViewItem* item = TVantSimpleProjectTree::AddPageItem(APageItem, AParentItem);
    SetupRow(item);
    return item;
}

TVantTreeViewItem* TVantProjectTree::InsertPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem,
                                                    const std::function<void(TVantTreeViewItem*)>& ACollector,
                                                    int AIndex)
{
    TVantTreeViewItem* item = TVantSimpleProjectTree::InsertPageItem(APageItem, AParentItem, ACollector, AIndex);
    SetupRow(item);
    return item;
}

int TVantProjectTree::ProjectPageCount() const
{
    TVantMainModule* main = FProjectManager ? FProjectManager->GetMainModule() : nullptr;
    return main ? main->GetAllChildPageCount() : 0;
}

bool TVantProjectTree::NeedsProgressPanel(int AProjectPages, int APages)
{
    // Both limits of a pair must be passed: 10 pages in a project of 20 show the panel and 9 do
    // not, while a project of 40 needs only 5.
    return (AProjectPages > 19 && APages > 9) || (AProjectPages > 39 && APages > 4);
}

// ---- permissions ----

bool TVantProjectTree::CanNewPage()
{
    return !IsRunningWorker();
}

bool TVantProjectTree::CanNewModule()
{
    return !IsRunningWorker();
}

bool TVantProjectTree::CanRename()
{
    return !IsRunningWorker() && MultiSelected().size() == 1 && CurrentClickItem();
}

bool TVantProjectTree::CanDelete()
{
    // The clicked row must itself be part of the selection, so a click elsewhere cannot delete
    // rows selected earlier. A single main module row in the selection blocks the whole deletion.
    TVantTreeViewItem* click = CurrentClickItem();
    if (IsRunningWorker() || !click || !click->IsSelected())
        return false;
    for (const TVantTreeViewItem* item : MultiSelected())
        if (IsMainModuleRow(item))
            return false;
    return true;
}

bool TVantProjectTree::CanClone()
{
    TVantTreeViewItem* click = CurrentClickItem();
    if (IsRunningWorker() || !click || IsMainModuleRow(click) || !click->IsSelected())
        return false;
    // Clones are inserted as one block behind the last selected row, which only makes sense when
    // all rows have the same parent.
    return SameParent(MultiSelected(), click->ParentItem());
}

bool TVantProjectTree::CanAddTemplate()
{
    return CanClone();
}

bool TVantProjectTree::CanCopy()
{
    const QList<TVantTreeViewItem*>& selected = MultiSelected();
    if (IsRunningWorker() || !CurrentClickItem() || selected.isEmpty())
        return false;
    // Pasting takes the source parent from the first clipboard row, so the rows must share one
    // parent.
    if (!SameParent(selected, selected.first()->ParentItem()))
        return false;
    for (const TVantTreeViewItem* item : selected)
        if (IsMainModuleRow(item))
            return false;
    return true;
}

bool TVantProjectTree::CanCut()
{
    return CanCopy();
}

bool TVantProjectTree::CanSingleCopy()
{
    const QList<TVantTreeViewItem*>& selected = MultiSelected();
    if (IsRunningWorker() || !CurrentClickItem() || selected.isEmpty())
        return false;
    if (!SameParent(selected, selected.first()->ParentItem()))
        return false;
    // One selected page with pages below it is enough. Where no selected page has any, copying
    // without the branch has nothing to leave out and is not offered.
    bool withChildPages = false;
    for (const TVantTreeViewItem* item : selected) {
        if (!IsPageRow(item))
            return false;
        withChildPages = withChildPages || item->DataSource()->GetChildPageCount() > 0;
    }
    return withChildPages;
}

bool TVantProjectTree::CanPaste()
{
    TVantTreeViewItem* click = CurrentClickItem();
    const QList<TVantTreeViewItem*>& clipboard = FClipboardList;
    if (IsRunningWorker() || !click || clipboard.isEmpty())
        return false;
    // Tested again although Copy and Cut required it, because rows can be moved between copying
    // and pasting.
    if (!SameParent(clipboard, clipboard.first()->ParentItem()))
        return false;
    for (const TVantTreeViewItem* item : clipboard) {
        if (!item->Contains(click))
            continue;
        // A copied branch may go into one of its own top rows, never deeper; a cut one
        // nowhere inside itself.
        if (FClipboardType == CtCut || item != click)
            return false;
    }
    return true;
}

bool TVantProjectTree::CanClassifyToNewModule()
{
    TVantTreeViewItem* click = CurrentClickItem();
    const QList<TVantTreeViewItem*>& selected = MultiSelected();
    // The first selected row must be a page, while the others may be modules. Two rows are the
    // least that can be gathered into a new module.
    if (IsRunningWorker() || !click || !click->IsSelected() || selected.size() < 2 || !IsPageRow(selected.first()))
        return false;
    const TVantPageItem* parent = selected.first()->DataSource()->GetParentModule();
    for (const TVantTreeViewItem* item : selected)
        if (!item->DataSource() || item->DataSource()->GetParentModule() != parent)
            return false;
    return true;
}

bool TVantProjectTree::CanMoveNodeUp()
{
    if (IsRunningWorker() || FMultiSelected.isEmpty())
        return false;
    // Sorts the member list itself, not a copy. MoveNodeUp relies on this order when it walks the
    // selection after the test.
    SortItemsByIndex(FMultiSelected, true);
    const TVantTreeViewItem* first = FMultiSelected.first();
    // Testing the topmost row is enough: when it has a row above it, so has every selected row
    // below it.
    return SameParent(FMultiSelected, first->ParentItem()) && first->Index() > 0;
}

bool TVantProjectTree::CanMoveNodeDown()
{
    if (IsRunningWorker() || FMultiSelected.isEmpty())
        return false;
    // MoveNodeDown needs this sorting too, since it starts from the last entry of the list.
    SortItemsByIndex(FMultiSelected, true);
    const TVantTreeViewItem* first = FMultiSelected.first();
    const TVantTreeViewItem* last = FMultiSelected.last();
    const TVantTreeViewItem* parent = first->ParentItem();
    // Rows without a parent row are counted by the tree itself.
    const int siblings = parent ? parent->Count() : Count();
    return SameParent(FMultiSelected, parent) && last->Index() < siblings - 1;
}

bool TVantProjectTree::CanMovePrevious()
{
    return CurrentClickItem() && CanMoveNodeUp();
}

bool TVantProjectTree::CanMoveNext()
{
    return CurrentClickItem() && CanMoveNodeDown();
}

bool TVantProjectTree::CanChangePageStatus()
{
    // Only the first row has to be a page; ChangePageStatus skips the modules among the rest.
    return !IsRunningWorker() && !MultiSelected().isEmpty() && IsPageRow(MultiSelected().first());
}

// ---- IProjectDisplay: actions ----

bool TVantProjectTree::CanExecuteAction(TProjectAction action)
{
    switch (action) {
    case paNewPage:
    case paInsertPage:
    case paNewChildPage:
    case paNewPageFromTemplate:
        return CanNewPage();
    case paNewModule:
    case paNewChildModule:
        return CanNewModule();
    case paMoveNext:
        return CanMoveNext();
    case paMovePrivious:
        return CanMovePrevious();
    // Cloning without the branch has to pass this test and then the one in CloneItems, which asks
    // CanClone.
    case paCloneSingle:
    case paCopySingle:
        return CanSingleCopy();
    case paNewClassfiyModule:
        return CanClassifyToNewModule();
    case paDelete:
        return CanDelete();
    case paClone:
        return CanClone();
    case paRename:
        return CanRename();
    case paCopy:
    case paCopyTo:
        return CanCopy();
    case paPaste:
        return CanPaste();
    case paCut:
    case paMoveTo:
        return CanCut();
    case paAddTemplate:
        return CanAddTemplate();
    case paChangePageStatus:
        return CanChangePageStatus();
    }
    // Reached only by a value without a case above, which is thereby refused.
    return false;
}

TVantPageItem* TVantProjectTree::ExecuteAction(TProjectAction action, void* pointer)
{
    // A project opened without pages gets its first page while the tree is still opening.
    if (action == paNewPage && FProjectStatus == TProjectStatus::psOpening) {
        // While opening, nothing may have been clicked or selected yet. CreateNewPage gives up
        // without such a row, so the first top row stands in.
        if (!CurrentClickItem() && !Selected() && !Items().isEmpty())
            SetCurrentClickItem(Items().first());
        // The usual permission test is skipped here; CreateNewPage makes the same exception for
        // psOpening.
        return CreateNewPage(cpAfter);
    }
    if (!CanExecuteAction(action))
        return nullptr;
    // A page's thumbnail never stays over a changing tree (its title or the page itself
    // may be about to change).
    CloseZoomer();
    switch (action) {
    case paNewPage:
    // No template is applied here: the action creates a page just as paNewPage does.
    case paNewPageFromTemplate:
        return CreateNewPage(cpAfter);
    case paInsertPage:
        return CreateNewPage(cpInsert);
    case paNewChildPage:
        return CreateNewPage(cpEnter);
    case paNewModule:
        return CreateNewModule(cpAfter);
    case paNewChildModule:
        return CreateNewModule(cpEnter);
    case paMoveNext:
        MoveItemToNext();
        break;
    case paMovePrivious:
        MoveItemToPrivious();
        break;
    case paCloneSingle:
        CloneItems(false);
        break;
    case paCopySingle:
        Copy(false);
        break;
    case paNewClassfiyModule:
        CreateClassifyNewModule();
        break;
    case paDelete:
        DeleteItem();
        break;
    case paClone:
        CloneItems(true);
        break;
    case paRename:
        RenameItem();
        break;
    case paCopy:
        Copy(true);
        break;
    case paPaste:
        Paste();
        break;
    case paCut:
        Cut();
        break;
    case paAddTemplate:
        // The main window adds pages to a template library itself.
        throw TVantException(QStringLiteral("Error Message"));
    case paCopyTo:
        CopyTo();
        break;
    case paMoveTo:
        MoveTo();
        break;
    case paChangePageStatus:
        // For this action the pointer must lead to a TVantPageStatus. Null leaves every page as it
        // is.
        if (pointer)
            ChangePageStatus(*static_cast<const TVantPageStatus*>(pointer));
        break;
    }
    // Actions that create no single node also end here after running, so null does not mean that
    // the action was refused.
    return nullptr;
}

// ---- creating ----

TVantPage* TVantProjectTree::CreateNewPage(TCreatePositionType ACreatePosition,
                                           const std::function<void(TVantPage*)>& AProc)
{
    if (!CanNewPage() && FProjectStatus != TProjectStatus::psOpening)
        return nullptr;
    // The clicked row decides the place, and the selected row is used only when there is none.
    TVantTreeViewItem* click = CurrentClickItem() ? CurrentClickItem() : Selected();
    if (!click || !click->DataSource() || !FProjectManager)
        return nullptr;
    TVantTreeViewItem* target = click;
    // With cpAfter or cpInsert on a page, the new page becomes its sibling. A clicked module takes
    // the page inside itself whatever the position, and cpEnter puts it below the clicked row even
    // when that is a page.
    if (ACreatePosition != cpEnter && IsPageRow(click))
        target = click->ParentItem() ? click->ParentItem() : click;
    TVantPage* page = nullptr;
    TVantTreeViewItem* item = nullptr;
    try {
        // When the block ends the status is psNormal, even if the page was created while the
        // project was opening.
        TActionScope scope(this, TProjectStatus::psNewing, false);
        SetMultiSelect(false);
        page = FProjectManager->AddPage(QString(), target->DataSource());
        if (!page)
            throw TVantException(QStringLiteral("Page Item is nil"));
        // Only an insertion at a page uses the clicked row's index, which puts the new row in
        // front of it. In the other cases AddPageItem chooses the place.
        if (ACreatePosition == cpInsert && IsPageRow(click))
            item = InsertPageItem(page, target, {}, click->Index());
        else
            item = AddPageItem(page, target);
        // Runs inside the try block, so an exception from the callback removes the new row and
        // node again.
        if (AProc)
            AProc(page);
    } catch (const std::exception&) {
        // The row goes before the node because it refers to the node as its data source.
        if (item)
            RemoveItem(item);
        if (page && page->GetParentModule())
            page->GetParentModule()->Remove(page, true);
        TAlert::Ok(QStringLiteral("添加页面失败"), QStringLiteral("提示"));
        return nullptr;
    }
    ClearSelection();
    SetSelected(item);
    // The new page opens through the tree, like every page.
    SetOpenItem(item);
    // Editing starts last, after the page has been selected and opened, so the user can type the
    // title at once.
    item->SetIsEditStatus(true);
    UpdateContent();
    return page;
}

TVantModule* TVantProjectTree::CreateNewModule(TCreatePositionType ACreatePosition)
{
    if (!CanNewModule())
        return nullptr;
    TVantTreeViewItem* click = CurrentClickItem() ? CurrentClickItem() : Selected();
    if (!click || !click->DataSource() || !FProjectManager)
        return nullptr;
    TVantTreeViewItem* target = click;
    // Unlike a new page, a new module goes beside a clicked module, not into it. Only the main
    // module, which can have no sibling, takes it inside, as does any row with cpEnter.
    if (ACreatePosition != cpEnter && !IsMainModuleRow(click))
        target = click->ParentItem() ? click->ParentItem() : click;
    TVantModule* module = nullptr;
    TVantTreeViewItem* item = nullptr;
    try {
        TActionScope scope(this, TProjectStatus::psNewing, false);
        SetMultiSelect(false);
        module = FProjectManager->AddModule(QString(), target->DataSource());
        if (!module)
            throw TVantException(QStringLiteral("Page Item is nil"));
        item = AddPageItem(module, target);
    } catch (const std::exception&) {
        // The row pointer is set by the last call of the try block, so when an exception arrives
        // here there is no row to remove.
        if (module && module->GetParentModule())
            module->GetParentModule()->Remove(module, true);
        TAlert::Ok(QStringLiteral("添加新分组失败"), QStringLiteral("提示"));
        return nullptr;
    }
    ClearSelection();
    SetSelected(item);
    item->SetIsEditStatus(true);
    UpdateContent();
    return module;
}

void TVantProjectTree::CreateClassifyNewModule()
{
    TVantTreeViewItem* click = CurrentClickItem();
    if (!click || !FProjectManager || !CanClassifyToNewModule())
        return;
    // Declared outside the block because title editing starts only after the status and the cursor
    // have been restored.
    TVantTreeViewItem* newItem = nullptr;
    {
        TActionScope scope(this, TProjectStatus::psClassifing, true);
        RefreshSelectedPages();
        // A copy is needed: the loop moves rows and then clears the selection that MultiSelected
        // refers to.
        QList<TVantTreeViewItem*> working = MultiSelected();
        SortItemsByIndex(working, true);
        TVantTreeViewItem* target = click->ParentItem();
        // Where every row and node was, to put them back when gathering fails.
        struct TFormer {
            TVantTreeViewItem* Item;
            int Index;
            TVantPageItem* Node;
            TVantPageItem* ParentNode;
            int NodeIndex;
        };
        // Recorded before ClassifyPages runs, since that call may already give the nodes another
        // parent.
        QList<TFormer> former;
        QList<TVantPageItem*> nodes;
        for (TVantTreeViewItem* item : std::as_const(working)) {
            TVantPageItem* node = item->DataSource();
            TVantPageItem* parent = node->GetParentModule();
            former.append(
                {item, item->Index(), node, parent, parent ? static_cast<int>(parent->Items().indexOf(node)) : -1});
            nodes.append(node);
        }
        TVantPageItem* parentNode = former.isEmpty() ? nullptr : former.first().ParentNode;
        // The list of removed items is saved so that a failed attempt can leave it exactly as it
        // was.
        const QStringList removedBefore = parentNode ? parentNode->RemoveItems() : QStringList();
        TVantModule* module = nullptr;
        try {
            module = FProjectManager->ClassifyPages(nodes);
            // Without a module nothing has been moved, and the method ends without a message.
            if (module) {
                newItem = AddPageItem(module, target);
                for (TVantTreeViewItem* item : std::as_const(working)) {
                    ReachCheckpoint(QStringLiteral("ProjectTree.Classify"));
                    // INT_MAX asks for the place behind the last row, so the rows keep their
                    // sorted order inside the new module.
                    MoveItem(item, newItem, INT_MAX);
                }
                newItem->CalcShowText();
                ClearSelection();
                SetSelected(newItem);
                UpdateContent();
            }
        } catch (const std::exception&) {
            // The rows go back where they were, in order, and so do the nodes.
            for (const TFormer& place : std::as_const(former)) {
                // Each row has its own try block so that one failure does not keep the others from
                // returning. Going from the lowest index up makes the old indexes fit: once row 1
                // is back, index 3 means the same place as before.
                try {
                    if (place.Item->ParentItem() != target || place.Item->Index() != place.Index)
                        MoveItem(place.Item, target, place.Index);
                } catch (const std::exception&) {
                    // A row that cannot go back stays where it is.
                }
                if (place.ParentNode && place.Node->GetParentModule() != place.ParentNode) {
                    // The false keeps the node alive, because the next step inserts it into its
                    // former parent.
                    if (TVantPageItem* now = place.Node->GetParentModule())
                        now->Remove(place.Node, false);
                    place.ParentNode->Insert(place.NodeIndex, place.Node, false);
                }
            }
            // The new row may go only after the gathered rows have been moved out of it, and the
            // module below only after its nodes have left. Otherwise they would be removed along
            // with it.
            if (newItem)
                RemoveItem(newItem);
            newItem = nullptr;
            if (module && module->GetParentModule())
                module->GetParentModule()->Remove(module, true);
            if (parentNode)
                parentNode->RemoveItems() = removedBefore;
            if (target)
                target->CalcShowText();
            TAlert::Ok(QStringLiteral("归类出现异常！"), QStringLiteral("提示"));
        }
    }
    if (newItem)
        newItem->SetIsEditStatus(true);
}

// ---- cloning ----

void TVantProjectTree::CloneItems(bool ACloneBranch)
{
    CloseZoomer();
    if (!CanClone() || !FProjectManager)
        return;
    bool created = false;
    {
        TActionScope scope(this, TProjectStatus::psCloning, true);
        TProgressScope progress(this, GetSelectedPageCount(), QStringLiteral("正在克隆页面，请稍候..."));
        // Sent before anything is cloned, so that the open page has been dealt with by the time
        // its node is copied.
        if (TVantPage* open = GetCurrentOpenPage())
            FProjectManager->Event.SendPageChangedMessage(open, PmOnlySave);
        QList<TVantTreeViewItem*> working = MultiSelected();
        SortItemsByIndex(working, true);
        // The clones follow the last selected row: with rows 1 and 3 selected, they are inserted
        // at 4 and 5.
        int index = working.last()->Index() + 1;
        TVantTreeViewItem* target = working.first()->ParentItem();
        TVantPageItem* targetNode = target ? target->DataSource() : nullptr;
        if (!targetNode)
            return;
        const QStringList removedBefore = targetNode->RemoveItems();
        QList<TVantPageItem*> clones;
        QList<TVantTreeViewItem*> rows;
        try {
            // All nodes are cloned and added before the first row is made. A failure during
            // cloning therefore leaves no rows to take back.
            for (TVantTreeViewItem* item : std::as_const(working)) {
                TVantPageItem* clone = item->DataSource()->Clone(ACloneBranch);
                if (!clone)
                    throw TVantException(QStringLiteral("Page Item is nil"));
                clones.append(clone);
                targetNode->Add(clone, true);
                ReachCheckpoint(QStringLiteral("ProjectTree.Clone"));
            }
            for (TVantPageItem* clone : std::as_const(clones)) {
                TVantTreeViewItem* row = InsertPageItem(clone, target, {}, index++);
                rows.append(row);
                row->SetIsExpanded(false);
                row->CalcShowText();
            }
            // The panel must be gone before the new page is opened; the scope's destructor would
            // release it only later.
            progress.Release();
            SelectItems(rows);
            if (rows.size() == 1 && IsPageRow(rows.first()))
                SetOpenItem(rows.first());
            SetCurrentClickItem(Selected());
            created = !rows.isEmpty();
        } catch (const std::exception&) {
            for (TVantTreeViewItem* row : std::as_const(rows))
                RemoveItem(row);
            // A clone that already has a parent is removed through it. One that failed before
            // being added belongs to nobody and is deleted directly.
            for (TVantPageItem* clone : std::as_const(clones)) {
                if (clone->GetParentModule())
                    clone->GetParentModule()->Remove(clone, true);
                else
                    delete clone;
            }
            targetNode->RemoveItems() = removedBefore;
            progress.Release();
            TVantLogger::Submit(QStringLiteral("TVantProjectTree.CloneItems"));
            TAlert::Ok(QStringLiteral("克隆页面失败"), QStringLiteral("提示"));
        }
    }
    setFocus();
    // CanRename asks for exactly one selected row, so title editing starts after a single clone
    // but not after several.
    if (created)
        RenameItem();
}

bool TVantProjectTree::CloneCurrentPage(const std::function<void(TVantPage*)>& AProc, const QString& ATitle)
{
    if (!CanClone() || !FProjectManager)
        return false;
    TVantTreeViewItem* openItem = OpenItem();
    TVantPage* open = GetCurrentOpenPage();
    TVantPageItem* parent = open ? open->GetParentModule() : nullptr;
    if (!openItem || !parent)
        return false;
    TVantTreeViewItem* row = nullptr;
    {
        TActionScope scope(this, TProjectStatus::psCloning, false);
        FProjectManager->Event.SendPageChangedMessage(open, PmOnlySave);
        TVantPageItem* clone = nullptr;
        try {
            clone = open->Clone(false);
            if (!clone)
                return false;
            // An empty title leaves the one that the clone came with.
            if (!ATitle.isEmpty())
                clone->SetTitle(ATitle);
            parent->Add(clone, true);
            row = InsertPageItem(clone, openItem->ParentItem(), {}, openItem->Index() + 1);
            // An exception from the callback undoes the clone and makes the method return false.
            // Unlike CloneItems, the failure is only logged and no message is shown.
            if (AProc)
                AProc(static_cast<TVantPage*>(clone));
        } catch (const std::exception&) {
            if (row)
                RemoveItem(row);
            if (clone && clone->GetParentModule())
                clone->GetParentModule()->Remove(clone, true);
            else
                delete clone;
            TVantLogger::Submit(QStringLiteral("TVantProjectTree.CloneCurrentPage"));
            return false;
        }
    }
    // Opened only after the scope has ended, so the page change does not run under the cloning
    // status.
    SetOpenItem(row);
    return true;
}

// ---- renaming ----

void TVantProjectTree::RenameItem()
{
    CloseZoomer();
    if (!CanRename())
        return;
    // Only starts the editing; the finished text comes back through OnItemRename to ItemRename.
    CurrentClickItem()->SetIsEditStatus(true);
}

void TVantProjectTree::ItemRename(TVantTreeViewItem* AItem, const QString& ATitle)
{
    TVantPageItem* node = AItem ? AItem->DataSource() : nullptr;
    if (!node)
        return;
    // The characters are tested before the length, so a title that breaks both rules gets the
    // message about characters. An empty title passes both tests.
    for (const QChar c : ATitle)
        if (KForbiddenTitleChars.contains(c)) {
            RefuseTitle(AItem, QStringLiteral("页面标题中不能包含 \\ / : * ? \" < > | . 符号"));
            return;
        }
    // A title of exactly MaxTitleLength is still accepted. QString counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    if (ATitle.size() > MaxTitleLength) {
        RefuseTitle(AItem, QStringLiteral("文件名长度不能超过%1个字符。").arg(MaxTitleLength));
        return;
    }
    // The title is set before the message goes out, so that receivers read the new one.
    node->SetTitle(ATitle);
    node->SetIsSpecialModified(true);
    if (node->IsPage() && FProjectManager)
        FProjectManager->Event.SendPageChangedMessage(static_cast<TVantPage*>(node), PmRename);
    setFocus();
}

void TVantProjectTree::RefuseTitle(TVantTreeViewItem* AItem, const QString& AText)
{
    QWidget* form = GetApplicationMainForm() ? GetApplicationMainForm() : window();
    const QRect row = ItemRect(AItem);
    // Without a visible rectangle there is no place to point at: the callout is left out, but the
    // caption is still reset.
    if (form && !row.isEmpty()) {
        const QPoint rowLeft(ItemLeft(AItem), row.top());
        const QPoint topLeft = viewport()->mapTo(form, rowLeft);
        // The same point is needed in tree coordinates to know the room left. In a tree 600 high,
        // a row at 560 has 40 pixels; if it is 24 high, 60 are needed and the callout goes above
        // it.
        const int yInTree = viewport()->mapTo(this, rowLeft).y();
        TPageRenameAlert::ShowFor(form, topLeft, row.height(), height() - yInTree, AText);
    }
    // The caption goes back to the node's title when the edit ends.
    AItem->CalcShowText();
    setFocus();
}

// ---- deleting ----

void TVantProjectTree::DeleteItem()
{
    CloseZoomer();
    // The tree takes the focus at the end in every case (before a new page starts the
    // editing of its title).
    struct TFocusAtEnd {
        TVantProjectTree* Tree;
        bool Done = false;
        void Take()
        {
            // The flag lets the method take the focus early without the destructor taking it back
            // from the title editor of a new page.
            if (!Done)
                Tree->setFocus();
            Done = true;
        }
        ~TFocusAtEnd() { Take(); }
    } focusAtEnd{this};
    if (!CanDelete() || !FProjectManager)
        return;
    // With the option on, deleting three or more pages requires typing the word; blanks around it
    // and upper case are accepted. Smaller deletions, or the option off, need only a yes.
    if (GetAppOption().GetIsValidateAlertDeleteMorePage() && GetSelectedPageCount() > 2) {
        const QString typed = TAlert::InputText(QString(), QStringLiteral("请输入“delete”确认删除："),
                                                QStringLiteral("delete"), QStringLiteral("提示"));
        if (TAlert::LastModalResult == mrCancel || typed.trimmed().toLower() != QStringLiteral("delete"))
            return;
    } else {
        TAlert::YesNo(QStringLiteral("确定要删除吗？"), QStringLiteral("提示"));
        if (TAlert::LastModalResult != mrYes && TAlert::LastModalResult != mrOk)
            return;
    }
    bool needNewPage = false;
    {
        TActionScope scope(this, TProjectStatus::psDeleting, true);
        const QList<TVantTreeViewItem*> working = TopmostRows(MultiSelected());
        if (working.isEmpty())
            return;
        // Parent and index are noted now because the row they come from is gone by the time the
        // next page is chosen.
        TVantTreeViewItem* parentItem = working.first()->ParentItem();
        const int index = working.first()->Index();
        TProjectEvent& event = FProjectManager->Event;
        for (TVantTreeViewItem* item : working) {
            TVantPageItem* node = item->DataSource();
            // The open row is let go before it is removed, so that OpenItem does not keep pointing
            // to a deleted row.
            if (item == OpenItem())
                SetOpenItem(nullptr);
            // Receivers are told while the page still exists. The pages below the node follow, and
            // only then are row and node removed.
            if (node && node->IsPage())
                event.SendPageChangedMessage(static_cast<TVantPage*>(node), PmRemove);
            if (node)
                for (TVantPage* page : node->GetAllChildPages(false)) {
                    event.SendPageChangedMessage(page, PmRemove);
                    if (OpenItem() && OpenItem()->DataSource() == page)
                        SetOpenItem(nullptr);
                }
            RemoveItem(item);
            if (node && node->GetParentModule())
                node->GetParentModule()->Remove(node, true);
        }
        ClearSelection();

        // Chooses the page to open near the gap. If row 2 of four (counted from 0) was deleted,
        // the former row 3 now has index 2 and supplies its first page. If the last row was
        // deleted, index 3 is past the end and row 2 supplies its last page.
        if (!OpenItem()) {
            TVantPage* next = nullptr;
            if (parentItem) {
                if (index >= 0 && index < parentItem->Count()) {
                    TVantPageItem* node = parentItem->Items().at(index)->DataSource();
                    next = node && node->IsPage() ? static_cast<TVantPage*>(node)
                                                  : (node ? node->GetFirstPage() : nullptr);
                } else if (index - 1 >= 0 && index - 1 < parentItem->Count()) {
                    TVantPageItem* node = parentItem->Items().at(index - 1)->DataSource();
                    next =
                        node && node->IsPage() ? static_cast<TVantPage*>(node) : (node ? node->GetLastPage() : nullptr);
                }
            }
            // A neighbouring module can be without pages, so the search then falls back to the
            // first page of the project.
            if (!next)
                next = FProjectManager->Finder.GetFirstPage();
            if (next)
                OpenPage(next);
        }
        if (OpenItem()) {
            SetSelected(OpenItem());
        } else {
            // No page could be opened, so a new one is made later. The main module becomes the
            // clicked row because CreateNewPage needs one to place the page in.
            needNewPage = true;
            SetCurrentClickItem(FindTreeViewItem(FProjectManager->GetMainModule()));
        }
    }
    focusAtEnd.Take();
    // Waits until the deleting scope has ended, because CreateNewPage opens a scope of its own.
    if (needNewPage)
        CreateNewPage(cpAfter);
    UpdateContent();
}

// ---- clipboard ----

void TVantProjectTree::Copy(bool ACopyBranch)
{
    if (!CanCopy())
        return;
    ClearClipboard();
    // The clipboard holds the rows themselves, not copies. Cloning happens when pasting, so
    // changes made to the pages in between are pasted too.
    FClipboardList = MultiSelected();
    SetClipboardType(ACopyBranch ? CtCopyBranch : CtCopySingle);
}

void TVantProjectTree::Cut()
{
    if (!CanCut())
        return;
    ClearClipboard();
    // The rows stay where they are until Paste moves them, so clearing the clipboard is enough to
    // cancel a cut.
    FClipboardList = MultiSelected();
    SetClipboardType(CtCut);
}

void TVantProjectTree::Paste()
{
    if (!CanPaste())
        return;
    // One scope covers all kinds of paste. After a copy the clipboard stays filled for further
    // pastes, while DoPasetCut empties it.
    TActionScope scope(this, TProjectStatus::psPasting, true);
    switch (FClipboardType) {
    case CtCopyBranch:
        DoPasteCopy(true);
        break;
    case CtCopySingle:
        DoPasteCopy(false);
        break;
    case CtCut:
        DoPasetCut();
        break;
    case CtNone:
        break;
    }
}

void TVantProjectTree::DoPasteCopy(bool ACopyBranch)
{
    TProgressScope progress(this, PagesOf(FClipboardList), QStringLiteral("正在复制页面，请稍候..."));
    struct TIndexAtEnd {
        TVantProjectTree* Tree;
        // Runs on every way out, also after a failed paste whose rows and nodes were taken back.
        ~TIndexAtEnd() { Tree->UpdatePageItemIndex(); }
    } indexAtEnd{this};
    TVantTreeViewItem* click = CurrentClickItem();
    // The last selected row sets the place, while the clicked row decides between beside and
    // inside.
    TVantTreeViewItem* anchor = MultiSelected().isEmpty() ? click : MultiSelected().last();
    if (!anchor)
        return;
    const bool placeAfter = IsPageRow(click);
    TVantTreeViewItem* target = placeAfter ? anchor->ParentItem() : anchor;
    TVantPageItem* targetNode = target ? target->DataSource() : nullptr;
    if (!targetNode)
        return;
    // Behind a page at index 2, two clones go to 3 and 4. For a module, -1 names no position and
    // leaves the place inside it to InsertPageItem.
    int index = placeAfter ? anchor->Index() + 1 : -1;
    // Sorting a copy leaves the order of the clipboard list alone.
    QList<TVantTreeViewItem*> clipboard = FClipboardList;
    SortItemsByIndex(clipboard, true);
    const QStringList removedBefore = targetNode->RemoveItems();
    QList<TVantPageItem*> clones;
    QList<TVantTreeViewItem*> rows;
    try {
        for (TVantTreeViewItem* item : std::as_const(clipboard)) {
            TVantPageItem* clone = item->DataSource()->Clone(ACopyBranch);
            if (!clone)
                throw TVantException(QStringLiteral("Page Item is nil"));
            clones.append(clone);
            targetNode->Add(clone, true);
            ReachCheckpoint(QStringLiteral("ProjectTree.PasteCopy"));
        }
        for (TVantPageItem* clone : std::as_const(clones)) {
            TVantTreeViewItem* row = InsertPageItem(clone, target, {}, placeAfter ? index++ : -1);
            rows.append(row);
            row->SetIsExpanded(false);
            row->CalcShowText();
        }
        SelectItems(rows);
        if (rows.size() == 1 && IsPageRow(rows.first()))
            SetOpenItem(rows.first());
        SetCurrentClickItem(Selected());
        setFocus();
    } catch (const std::exception&) {
        for (TVantTreeViewItem* row : std::as_const(rows))
            RemoveItem(row);
        for (TVantPageItem* clone : std::as_const(clones)) {
            if (clone->GetParentModule())
                clone->GetParentModule()->Remove(clone, true);
            else
                delete clone;
        }
        // Restored after the clones have been removed, so that undoing the paste leaves no trace
        // in the list of removed items.
        targetNode->RemoveItems() = removedBefore;
        target->CalcShowText();
        TVantLogger::Submit(QStringLiteral("TVantProjectTree.DoPasteCopy"));
        TAlert::Ok(QStringLiteral("克隆页面失败"), QStringLiteral("提示"));
    }
}

void TVantProjectTree::DoPasetCut()
{
    TProgressScope progress(this, PagesOf(FClipboardList), QStringLiteral("正在移动页面，请稍候..."));
    struct TEnd {
        TVantProjectTree* Tree;
        ~TEnd()
        {
            // The clipboard is emptied on success, failure and early return alike, so a cut can be
            // pasted only once.
            Tree->ClearClipboard();
            Tree->UpdatePageItemIndex();
        }
    } end{this};
    TVantTreeViewItem* click = CurrentClickItem();
    if (!click || FClipboardList.isEmpty() || !FProjectManager)
        return;
    const bool placeAfter = IsPageRow(click);
    TVantTreeViewItem* target = placeAfter ? click->ParentItem() : click;
    TVantTreeViewItem* source = FClipboardList.first()->ParentItem();
    TVantPageItem* targetNode = target ? target->DataSource() : nullptr;
    TVantPageItem* sourceNode = source ? source->DataSource() : nullptr;
    if (!targetNode || !sourceNode)
        return;
    QList<TVantTreeViewItem*> list = FClipboardList;
    // Handled from the lowest former index upward.
    SortItemsByIndex(list, true);
    struct TFormer {
        TVantTreeViewItem* Item;
        int Index;
    };
    QList<TFormer> former;
    QList<TVantTreeViewItem*> moved;
    try {
        // All former indexes are recorded before the first row moves, because each move shifts the
        // rows behind it.
        for (TVantTreeViewItem* item : std::as_const(list)) {
            former.append({item, item->Index()});
            item->DataSource()->SetIsModified(true);
        }
        int placed = 0;
        for (TVantTreeViewItem* item : std::as_const(list)) {
            ReachCheckpoint(QStringLiteral("ProjectTree.PasteCut"));
            // The place counts the rows as they are once this one has left: a row of the
            // target that stood above the clicked row moves it up by one.
            int at = INT_MAX;
            // Example: of the rows A B C D E, A and B are cut and D is clicked. For A this gives 3
            // + 1 + 0 - 1 = 3, hence B C D A E. D now has index 2, so B gets 2 + 1 + 1 - 1 = 3,
            // hence C D A B E. A clicked module keeps INT_MAX and takes the rows at its end.
            if (placeAfter)
                at = click->Index() + 1 + placed -
                    (item->ParentItem() == target && item->Index() < click->Index() ? 1 : 0);
            MoveItem(item, target, at);
            ++placed;
            moved.append(item);
            targetNode->SetIsModified(true);
            // The row is moved first and the node second. The undo below therefore moves a node
            // back only if its parent has really changed.
            FProjectManager->Move(item->DataSource(), targetNode);
        }
        // The module that lost the rows has changed as well as the one that received them.
        sourceNode->SetIsModified(true);
        SelectItems(moved);
    } catch (const std::exception&) {
        for (const TFormer& place : std::as_const(former)) {
            try {
                MoveItem(place.Item, source, place.Index);
            } catch (const std::exception&) {
                // A row that cannot go back stays where it is.
            }
            try {
                if (place.Item->DataSource()->GetParentModule() != sourceNode)
                    FProjectManager->Move(place.Item->DataSource(), sourceNode);
            } catch (const std::exception&) {
                // The document follows the rows when the paste ends.
            }
        }
        TVantLogger::Submit(QStringLiteral("TVantProjectTree.DoPasetCut"));
        TAlert::Ok(QStringLiteral("粘贴出现异常"), QStringLiteral("提示"));
    }
}

QString TVantProjectTree::RunPasteDialog(TClipboardType AType)
{
    TFrmProjectPaste dialog(this, AType);
    if (dialog.exec() != mrOk)
        return QString();
    // A cancelled dialog gives an empty ID too, so callers treat both cases as no target.
    return dialog.ID();
}

void TVantProjectTree::CopyTo()
{
    if (!CanCopy())
        return;
    // Goes through the ordinary clipboard, so whatever was copied or cut before is replaced.
    Copy(true);
    const QString id = RunPasteDialog(CtCopyBranch);
    TVantPageItem* node = id.isEmpty() || !FProjectManager ? nullptr : FProjectManager->Finder.FindPageItemByID(id);
    if (TVantTreeViewItem* target = FindTreeViewItem(node)) {
        // DoPasteCopy places the clones at the last selected row if there is one. Without clearing
        // the selection they would land beside the copied rows instead of at the chosen target.
        ClearSelection();
        SetCurrentClickItem(target);
        Paste();
    }
    // Unlike a plain copy, nothing stays on the clipboard, even when the dialog was cancelled.
    ClearClipboard();
}

void TVantProjectTree::MoveTo()
{
    if (!CanCut())
        return;
    Cut();
    const QString id = RunPasteDialog(CtCut);
    TVantPageItem* node = id.isEmpty() || !FProjectManager ? nullptr : FProjectManager->Finder.FindPageItemByID(id);
    if (TVantTreeViewItem* target = FindTreeViewItem(node)) {
        ClearSelection();
        SetCurrentClickItem(target);
        // Paste asks CanPaste again, so a target inside one of the cut rows is refused and nothing
        // moves.
        Paste();
    }
    ClearClipboard();
}

QStringList TVantProjectTree::GetClipboardItemIds() const
{
    QStringList ids;
    // Rows without a node are passed over, so there can be fewer IDs than clipboard rows.
    for (const TVantTreeViewItem* item : FClipboardList)
        if (item->DataSource())
            ids << item->DataSource()->GetID();
    return ids;
}

// ---- moving ----

void TVantProjectTree::MarkOrderChanged(TVantPageItem* ANode)
{
    if (ANode)
        ANode->SetIsModified(true);
}

void TVantProjectTree::MoveNodeUp()
{
    if (!CanMoveNodeUp())
        return;
    TActionScope scope(this, TProjectStatus::psMoving, false);
    // Takes the order that CanMoveNodeUp has just sorted. Top down is essential: with A and B at 1
    // and 2, A goes to 0 and B to 1. Starting with B would put it at 1 and A at 2, and moving A to
    // 1 would then restore the old order.
    const QList<TVantTreeViewItem*> list = FMultiSelected;
    TVantTreeViewItem* parent = list.first()->ParentItem();
    // From the top down, every row takes the place of the row above it.
    for (TVantTreeViewItem* item : list)
        MoveItem(item, parent, item->Index() - 1);
    if (TVantPageItem* node = list.first()->DataSource())
        MarkOrderChanged(node->GetParentModule());
    // Selects the moved rows again, so that the same command can be repeated at once.
    SelectItems(list);
    UpdateContent();
}

void TVantProjectTree::MoveNodeDown()
{
    if (!CanMoveNodeDown())
        return;
    TActionScope scope(this, TProjectStatus::psMoving, false);
    // A copy of the list sorted by CanMoveNodeDown, so the selection may change while the rows are
    // moved.
    const QList<TVantTreeViewItem*> list = FMultiSelected;
    TVantTreeViewItem* parent = list.first()->ParentItem();
    // From the bottom up, every row takes the place of the row below it.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        MoveItem(list[i], parent, list[i]->Index() + 1);
    if (TVantPageItem* node = list.first()->DataSource())
        MarkOrderChanged(node->GetParentModule());
    SelectItems(list);
    UpdateContent();
}

void TVantProjectTree::ChangePageStatus(TVantPageStatus AStatus)
{
    if (!CanChangePageStatus())
        return;
    for (TVantTreeViewItem* item : MultiSelected()) {
        if (!IsPageRow(item))
            continue;
        auto* page = static_cast<TVantPage*>(item->DataSource());
        // A page that already has the status is not marked as modified, while its row is refreshed
        // either way.
        if (page->GetPageStatus() != AStatus) {
            page->SetPageStatus(AStatus);
            page->SetIsSpecialModified(true);
        }
        item->ChangeItemStatus();
    }
}

// ---- dragging ----

bool TVantProjectTree::CanStartDrag()
{
    // Exactly MaxDragRows rows may still be dragged; one more cancels the drag with a message.
    if (FInternalMultiSelected.size() > MaxDragRows) {
        TAlert::Ok(QStringLiteral("请让拖动的节点在%1个以内。").arg(MaxDragRows), QStringLiteral("提示"));
        return false;
    }
    return true;
}

void TVantProjectTree::AfterDropItems(const QList<TVantTreeViewItem*>& AList, TVantTreeViewItem* AParentItem)
{
    TVantPageItem* parentNode = AParentItem ? AParentItem->DataSource() : nullptr;
    // The rows already stand in their new place, and the document follows here. Nodes that stayed
    // in their module need no move, only the index update below.
    if (parentNode && FProjectManager)
        for (TVantTreeViewItem* item : AList)
            if (item->DataSource() && item->DataSource()->GetParentModule() != parentNode)
                FProjectManager->Move(item->DataSource(), parentNode);
    UpdatePageItemIndex();
    // Rows that only changed order inside the module are saved only with the module marked.
    MarkOrderChanged(parentNode);
    // The drop may have given clipboard rows another parent, so a pending cut or copy is dropped.
    ClearClipboard();
}

bool TVantProjectTree::CanExpandOnHover(TVantTreeViewItem* AItem)
{
    return AItem && AItem->ItemType() == ItModule && !IsMainModuleRow(AItem);
}

// ---- pointer and keys ----

void TVantProjectTree::CalcCurrentClickItem(const QPointF& AScreenPosition)
{
    const QPoint at = viewport()->mapFromGlobal(AScreenPosition.toPoint());
    TVantTreeViewItem* item = ItemAt(at);
    // Set even when no row is hit: the clicked row is then null, and actions that depend on it are
    // refused.
    SetCurrentClickItem(item);
    // A click on a selected row keeps the whole selection, so the menu acts on all its rows. A
    // click on any other row replaces the selection.
    if (item && !item->IsSelected()) {
        SetMultiSelect(false);
        SetSelected(item);
    }
}

void TVantProjectTree::contextMenuEvent(QContextMenuEvent* AEvent)
{
    CalcCurrentClickItem(AEvent->globalPos());
    CloseZoomer();
    // The callback runs after the clicked row is set and before the menu appears, so it can
    // prepare the menu for that row.
    if (OnPopupMenu)
        OnPopupMenu();
    if (FPopupMenu)
        FPopupMenu->popup(AEvent->globalPos());
    AEvent->accept();
}

void TVantProjectTree::keyPressEvent(QKeyEvent* AEvent)
{
    const bool control = AEvent->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    switch (AEvent->key()) {
    case Qt::Key_Escape:
        ClearClipboard();
        AEvent->accept();
        return;
    case Qt::Key_F2:
        RenameItem();
        AEvent->accept();
        return;
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_V:
    case Qt::Key_X:
        // Without the modifier the letter goes on to the base class like any other key.
        if (!control)
            break;
        if (AEvent->key() == Qt::Key_C)
            Copy(true);
        else if (AEvent->key() == Qt::Key_D)
            CloneItems(true);
        else if (AEvent->key() == Qt::Key_V)
            Paste();
        else
            Cut();
        // Accepted even when the action was refused, so the shortcut does not travel on to a
        // parent widget.
        AEvent->accept();
        return;
    default:
        break;
    }
    TVantSimpleProjectTree::keyPressEvent(AEvent);
}

void TVantProjectTree::keyReleaseEvent(QKeyEvent* AEvent)
{
    TVantSimpleProjectTree::keyReleaseEvent(AEvent);
    // Acts on the release and ignores auto-repeat, so holding the key down asks for confirmation
    // once.
    if (AEvent->key() == Qt::Key_Delete && !AEvent->isAutoRepeat()) {
        DeleteItem();
        AEvent->accept();
    }
}

void TVantProjectTree::mouseMoveEvent(QMouseEvent* AEvent)
{
    TVantSimpleProjectTree::mouseMoveEvent(AEvent);
    // While a button is held, as during a drag, the popup is left as it is.
    if (AEvent->buttons() != Qt::NoButton || !FPageZoomer)
        return;
    TVantTreeViewItem* item = ItemAt(AEvent->position());
    if (IsPageRow(item))
        DisplayThumbInZoomer(static_cast<TVantPage*>(item->DataSource()));
    else
        FPageZoomer->SetBitmap(nullptr);
}

void TVantProjectTree::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    TVantSimpleProjectTree::mouseDoubleClickEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton)
        return;
    TVantTreeViewItem* item = ItemAt(AEvent->position());
    // A press on the expander button has toggled the row already.
    if (item && item->Count() > 0 && !ButtonRect(item).contains(AEvent->position().toPoint()))
        item->SetIsExpanded(!item->IsExpanded());
}

void TVantProjectTree::enterEvent(QEnterEvent* AEvent)
{
    TVantSimpleProjectTree::enterEvent(AEvent);
    unsetCursor();
    if (FPageZoomer)
        FPageZoomer->SetBitmap(nullptr);
    // Sent as the pointer enters the tree, ahead of the moves that make rows ask for their
    // thumbnails.
    if (FProjectManager)
        FProjectManager->Event.SendSavePageThumbMessage();
}

void TVantProjectTree::leaveEvent(QEvent* AEvent)
{
    TVantSimpleProjectTree::leaveEvent(AEvent);
    CloseZoomer();
}

// ---- thumbnail popup ----

void TVantProjectTree::SetPageZoomerParent(QWidget* AParent)
{
    if (!FPageZoomer || !AParent)
        return;
    // Qt hides a widget when its parent changes and reads its position relative to the new one.
    // MoveZoomerToTree works out the place again at the next display.
    FPageZoomer->setParent(AParent);
    FPageZoomer->hide();
}

void TVantProjectTree::MoveZoomerToTree()
{
    QWidget* parent = FPageZoomer ? FPageZoomer->parentWidget() : nullptr;
    if (!parent)
        return;
    // Goes through screen coordinates because the popup's parent need not be an ancestor of the
    // tree. With the tree at x = 300 in that parent and a popup 224 wide, the popup starts at 76
    // and touches the tree's left edge.
    const QPoint topLeft = parent->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
    FPageZoomer->move(topLeft.x() - FPageZoomer->width(), topLeft.y());
}

void TVantProjectTree::DisplayThumbInZoomer(TVantPage* page)
{
    if (!page || !FPageZoomer)
        return;
    // The same page shown with its current title stays; a renamed one is shown anew.
    if (FPageZoomer->isVisible() && FPageZoomer->PageID() == page->GetID() && FPageZoomer->Title() == page->GetTitle())
        return;
    const QImage thumb = page->GetThumb();
    FPageZoomer->SetTitle(page->GetTitle());
    // A null thumbnail makes this call hide the popup and clear its page ID.
    FPageZoomer->SetBitmap(&thumb);
    if (FPageZoomer->HasBitmap()) {
        // The ID is set only once a picture was accepted, so a page without a thumbnail is asked
        // again at the next move. The popup is moved last because its width depends on the
        // picture.
        FPageZoomer->SetPageID(page->GetID());
        MoveZoomerToTree();
    }
}

void TVantProjectTree::CloseZoomer()
{
    if (FPageZoomer)
        FPageZoomer->SetBitmap(nullptr);
}

// ---- IProjectDisplay: the rest ----

void TVantProjectTree::UpdatePageItemTitle(TVantPageItem* pageItem)
{
    // The popup may still show the old title, so it is closed before the caption is renewed.
    CloseZoomer();
    if (TVantTreeViewItem* item = FindTreeViewItem(pageItem))
        item->CalcShowText();
}

void TVantProjectTree::UpdatePageModified(TVantPageItem* pageItem)
{
    // Follows the same rule as SetupRow: only pages carry the mark, whatever a module reports.
    if (TVantTreeViewItem* item = FindTreeViewItem(pageItem))
        item->SetIsModified(pageItem->IsPage() && pageItem->GetIsModified());
}

bool TVantProjectTree::IsSavePropAlert() const
{
    if (!FProjectManager)
        return false;
    const int pages = ProjectPageCount();
    const TVantPlatform platform = FProjectManager->Properities.Params().VantPlatform;
    // The answer turns true at 60 pages for these two platforms and at 100 for the others.
    if (platform == MtWeb || platform == MtBlank)
        return pages > 59;
    return pages > 99;
}

void TVantProjectTree::BeforeSave()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FProjectStatus = TProjectStatus::psSaving;
    // Brings the indexes up to date with the rows before saving, since moving rows up or down does
    // not do it.
    UpdatePageItemIndex();
}

void TVantProjectTree::AfterSave()
{
    // The status shows whether BeforeSave set a cursor. Without this test, a call on its own would
    // take away a cursor set by someone else.
    if (FProjectStatus == TProjectStatus::psSaving)
        QApplication::restoreOverrideCursor();
    FProjectStatus = TProjectStatus::psNormal;
}

void TVantProjectTree::BeforeImportFragment()
{
    // Set before the early return below, so AfterImportFragment has to follow in every case to
    // restore it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* form = GetApplicationMainForm() ? GetApplicationMainForm() : window();
    delete FConvertProjectImage.data();
    if (!form)
        return;
    FConvertProjectImage = new QLabel(form);
    FConvertProjectImage->setObjectName(QStringLiteral("ConvertProjectImage"));
    // The picture is taken while the label is still hidden, so the cover does not appear in it.
    // Shown on top, it hides the changes to the window during the import.
    FConvertProjectImage->setPixmap(QPixmap::fromImage(MakeScreenFormShot(form)));
    FConvertProjectImage->setGeometry(form->rect());
    FConvertProjectImage->show();
    FConvertProjectImage->raise();
}

void TVantProjectTree::AfterImportFragment(TVantModule* module)
{
    struct TCoverGone {
        TVantProjectTree* Tree;
        ~TCoverGone()
        {
            // Removes the cover and the cursor on every way out, including the exception below and
            // a null module, for which nothing else happens.
            delete Tree->FConvertProjectImage.data();
            if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        }
    } cover{this};
    if (!module)
        return;
    TVantTreeViewItem* mainItem = FProjectManager ? FindTreeViewItem(FProjectManager->GetMainModule()) : nullptr;
    QList<TVantTreeViewItem*> collected;
    TVantTreeViewItem* item = nullptr;
    try {
        // Thrown inside the try block so that a missing main module row gets the same cleanup as a
        // failed insertion.
        if (!mainItem)
            throw TVantException(QStringLiteral("No main module."));
        item = InsertPageItem(
            module, mainItem, [&collected](TVantTreeViewItem* AItem) { collected.append(AItem); }, -1);
        UpdatePageItemIndex();
    } catch (const std::exception&) {
        if (item)
            RemoveItem(item);
        if (module->GetParentModule())
            module->GetParentModule()->Remove(module, true);
        // Callers get one fixed message in place of the original error, after the row and the
        // module have been removed, and must be ready to catch it.
        throw TVantException(QStringLiteral("导入片段出现异常。"));
    }
    SetSelected(item);
    if (TVantPage* first = module->GetFirstPage())
        OpenPage(first);
    setFocus();
}
