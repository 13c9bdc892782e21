/*
 * Shows the open project's nodes as rows of a tree view and turns the opening of a row into the
 * opening of a page. LoadProject builds the rows, selects a page row and hands it to OpenPage,
 * which moves the selection and the open row; the base class then calls DoOpenItem, which sends
 * the page message. The other way round, UpdatePageItemIndex writes row order and expansion back
 * into the nodes. FProjectStatus is psOpening while rows are loaded, and psSuspended blocks
 * clicks. Saving, importing, thumbnails and actions have empty bodies here, for a derived tree to
 * fill.
 */
#include "project/tree/VantSimpleProjectTree.h"

#include <QSet>

#include "controls/PromptWindows.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/AppRes.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantLastOpenPageManager.h"

namespace {

// A page whose document holds more components than this opens behind the info panel.
constexpr int KLargePageComponents = 200;

// Ties an icon slot to the name under which the resource manager is asked for its picture, so a
// name here has to match the picture's name letter for letter.
struct TProjectTreeIcon {
    TTreeIconType Type;
    const char* Name;
};

// Covers the twelve values TVantTreeViewItem::IconType can return. A new page status needs its two
// slots here as well, or its rows are drawn without an icon.
constexpr TProjectTreeIcon KProjectTreeIcons[] = {
    {titWhite, "tree_icon_white"},   {titWhiteSelected, "tree_icon_white_selected"},
    {titBlue, "tree_icon_blue"},     {titBlueSelected, "tree_icon_blue_selected"},
    {titGreen, "tree_icon_green"},   {titGreenSelected, "tree_icon_green_selected"},
    {titRed, "tree_icon_red"},       {titRedSelected, "tree_icon_red_selected"},
    {titYellow, "tree_icon_yellow"}, {titYellowSelected, "tree_icon_yellow_selected"},
    {titModule, "tree_icon_floder"}, {titOpenModule, "tree_icon_floder_open"},
};

// A copy of an interface picture (the resource manager keeps the one it loaded).
std::unique_ptr<QImage> ProjectTreePicture(const char* AName)
{
    // A picture that is not found gives null, which LoadProjectTreeIcons skips for icons and
    // passes on for the modified mark.
    const QImage* picture = TResourceManager::GetPicRes(QLatin1String(AName));
    return picture ? std::make_unique<QImage>(*picture) : nullptr;
}

} // namespace

// Starts as a tree that shows and opens pages: one selected row, no dragging, no renaming by a
// repeated click.
TVantSimpleProjectTree::TVantSimpleProjectTree(QWidget* AOwner, TProjectManager* AManager)
    : TVantTreeView(AOwner), FProjectManager(AManager)
{
    setObjectName(QStringLiteral("treeviewprojectstyle"));
    SetItemHeight(ProjectItemHeight);
    SetMultiSelect(false);
    SetAllowDrag(false);
    SetIsUseRepeatClickRename(false);
    SetDragFlagColor(ProjectDragColor);
    SetDisableDragPromptColor(ProjectDragColor);
    LoadIcons();
}

TVantSimpleProjectTree::~TVantSimpleProjectTree() = default;

void TVantSimpleProjectTree::LoadIcons()
{
    LoadProjectTreeIcons(*this);
}

void LoadProjectTreeIcons(TVantTreeView& ATree)
{
    // A slot whose picture is missing stays empty; the row then keeps the icon's place blank and
    // its caption does not shift.
    for (const TProjectTreeIcon& icon : KProjectTreeIcons)
        if (std::unique_ptr<QImage> picture = ProjectTreePicture(icon.Name))
            ATree.AddIconBitmap(icon.Type, std::move(picture));
    // Null is allowed here: the delegate paints a small dot in place of a missing mark.
    ATree.SetModifiedBitmap(ProjectTreePicture("tree_modified"));
}

// The node is set before CalcShowText, which reads the caption from it. Adding the row also
// expands AParentItem, so a caller that wants the parent collapsed sets that after its last child.
TVantTreeViewItem* TVantSimpleProjectTree::AddPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem)
{
    auto* item = new TVantTreeViewItem(this);
    item->SetDataSource(APageItem);
    AddItem(item, AParentItem);
    item->SetIsExpanded(false);
    item->CalcShowText();
    item->OnClick = [this](TVantTreeViewItem* AItem) { ItemClicked(AItem); };
    item->SetIsModified(false);
    item->SetItemType(APageItem && APageItem->IsModule() ? ItModule : ItPage);
    return item;
}

// Adds the whole branch, parent before children: a module M with pages P1 and P2 reaches the
// collector as M, P1, P2. The row is collapsed before its children come, and each child expands it
// again, so a row with children ends up expanded.
TVantTreeViewItem* TVantSimpleProjectTree::InsertPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem,
                                                          const std::function<void(TVantTreeViewItem*)>& ACollector,
                                                          int AIndex)
{
    auto* item = new TVantTreeViewItem(this);
    item->SetDataSource(APageItem);
    // The row is not placed yet when the collector gets it: its Index() is still -1 and its
    // caption is not set.
    if (ACollector)
        ACollector(item);
    InsertItem(item, AParentItem, AIndex);
    item->SetIsExpanded(false);
    item->CalcShowText();
    item->OnClick = [this](TVantTreeViewItem* AItem) { ItemClicked(AItem); };
    item->SetIsModified(false);
    item->SetItemType(APageItem && APageItem->IsModule() ? ItModule : ItPage);
    if (APageItem)
        for (TVantPageItem* child : APageItem->Items())
            InsertPageItem(child, item, ACollector, -1);
    return item;
}

// The current row decides what opens, not the clicked one; a click with Ctrl can leave the two
// apart. The callback still receives the clicked row.
void TVantSimpleProjectTree::ItemClicked(TVantTreeViewItem* AItem)
{
    TVantTreeViewItem* selected = Selected();
    if (FProjectStatus == TProjectStatus::psSuspended || !selected || selected->ItemType() != ItPage)
        return;
    if (!FIsUserControlClick) {
        // Does nothing for a row that is open already, but the focus comes back to the tree all
        // the same.
        SetOpenItem(selected);
        setFocus();
    } else if (OnItemClick) {
        OnItemClick(AItem);
    }
}

// ---- IProjectDisplay ----

bool TVantSimpleProjectTree::CanExecuteAction(TProjectAction)
{
    return false;
}

TVantPageItem* TVantSimpleProjectTree::ExecuteAction(TProjectAction, void*)
{
    return nullptr;
}

void TVantSimpleProjectTree::DisplayThumbInZoomer(TVantPage*)
{
}

void TVantSimpleProjectTree::CloseZoomer()
{
}

void TVantSimpleProjectTree::OpenPage(TVantPage* page)
{
    // Null for a null page too, so a failed lookup by id ends here quietly.
    TVantTreeViewItem* item = FindTreeViewItem(page);
    if (!item)
        return;
    // For the page that is already open and current, the tree scrolls just when less than about
    // half of the row is in view.
    if (item == OpenItem() && item == Selected()) {
        if (IsItemInVisualAreaDetail(item) != amContain)
            scrollTo(IndexOf(item));
        return;
    }
    // Opens the ancestors, so that the row can be scrolled to, and the page's own row when it has
    // children.
    for (TVantTreeViewItem* row = item; row; row = row->ParentItem())
        if (row->Count() > 0 && !row->IsExpanded())
            row->SetIsExpanded(true);
    // With multiple selection off, SetSelected drops the other selected rows.
    SetMultiSelect(false);
    if (Selected() != item || !item->IsSelected())
        SetSelected(item);
    if (OpenItem() != item)
        SetOpenItem(item);
    scrollTo(IndexOf(item));
}

void TVantSimpleProjectTree::OpenPage(const QString& pageID)
{
    if (FProjectManager)
        OpenPage(FProjectManager->Finder.FindPageByID(pageID));
}

// Null stands for the open page, for which OpenPage merely scrolls.
void TVantSimpleProjectTree::EnsurePageVisualArea(TVantPage* page)
{
    OpenPage(page ? page : GetCurrentOpenPage());
}

// Nodes are listed in the order their rows were selected, which need not be the tree order.
void TVantSimpleProjectTree::RefreshSelectedPages()
{
    FSelectedPageItems.clear();
    for (TVantTreeViewItem* item : MultiSelected())
        if (item->DataSource())
            FSelectedPageItems.append(item->DataSource());
}

// Returns the list as last stored by RefreshSelectedPages or SetSelectedPages; the rows are not
// read again here.
QList<TVantPageItem*> TVantSimpleProjectTree::GetSelectedPages()
{
    return FSelectedPageItems;
}

// Nodes without a row are left out of the selection but stay in the stored list. When no row is
// found, the current selection remains.
void TVantSimpleProjectTree::SetSelectedPages(const QList<TVantPageItem*>& pageItems)
{
    QList<TVantTreeViewItem*> rows;
    for (TVantPageItem* pageItem : pageItems)
        if (TVantTreeViewItem* row = FindTreeViewItem(pageItem))
            rows.append(row);
    if (!rows.isEmpty())
        SelectItems(rows);
    FSelectedPageItems = pageItems;
}

int TVantSimpleProjectTree::GetSelectedPageCount()
{
    RefreshSelectedPages();
    // A set, because branches can overlap: a module with pages A, B and C selected together with B
    // counts 3 pages, not 4.
    QSet<const TVantPage*> pages;
    for (const TVantPageItem* node : std::as_const(FSelectedPageItems))
        for (const TVantPage* page : node->GetAllChildPages(true))
            pages.insert(page);
    return static_cast<int>(pages.size());
}

int TVantSimpleProjectTree::GetSelectedModuleWithoutChildCount()
{
    RefreshSelectedPages();
    return static_cast<int>(std::count_if(FSelectedPageItems.cbegin(), FSelectedPageItems.cend(),
                                          [](const TVantPageItem* node) { return node->IsModule(); }));
}

void TVantSimpleProjectTree::UpdatePageModified(TVantPageItem*)
{
}

void TVantSimpleProjectTree::LoadProject()
{
    FProjectStatus = TProjectStatus::psOpening;
    // Ends the opening state and turns painting back on at every exit, the early return and
    // exceptions included.
    struct TEnd {
        TVantSimpleProjectTree* Self;
        ~TEnd()
        {
            Self->setUpdatesEnabled(true);
            Self->FProjectStatus = TProjectStatus::psNormal;
        }
    } end{this};
    // Comes before the check for a main module, so that without an open project the tree is left
    // empty.
    Clear();
    TVantMainModule* main = FProjectManager ? FProjectManager->GetMainModule() : nullptr;
    if (!main)
        return;
    const QString lastPageID = GetLastOpenPageManager().GetLastOpenPage(FProjectManager->GetID());
    // The mark has to be on the page before the rows are made, since addChildren selects by it.
    if (TVantPage* last = FProjectManager->Finder.FindPageByID(lastPageID))
        last->SetIsLastOpen(true);

    setUpdatesEnabled(false);
    TVantTreeViewItem* root = AddPageItem(main, nullptr);
    std::function<void(TVantPageItem*, TVantTreeViewItem*)> addChildren = [&](TVantPageItem* node,
                                                                              TVantTreeViewItem* parent) {
        for (TVantPageItem* child : node->Items()) {
            TVantTreeViewItem* item = AddPageItem(child, parent);
            // Should several pages carry the mark, the last one in tree order stays selected.
            if (child->IsPage() && static_cast<TVantPage*>(child)->GetIsLastOpen())
                SetSelected(item);
            addChildren(child, item);
            // Set after the children, whose insertion expanded the row. This can hide the selected
            // page again; OpenPage below reopens its ancestors.
            item->SetIsExpanded(child->GetIsExpanded());
        }
    };
    addChildren(main, root);
    // Gaining its first row expanded the main module's row: it stays expanded then.
    root->SetIsExpanded(main->GetIsExpanded() || root->Count() > 0);

    // Without a marked page the first page is taken; without a page at all a new one is asked for.
    // This class creates none, so the second lookup can still find nothing, and SetSelected
    // ignores null.
    if (!Selected()) {
        SetSelected(FindTreeViewItem(FProjectManager->Finder.GetFirstPage()));
        if (!Selected()) {
            ExecuteAction(paNewPage, nullptr);
            SetSelected(FindTreeViewItem(FProjectManager->Finder.GetFirstPage()));
        }
    }
    // Painting returns before OpenPage, which can take long for a large page; the guard alone
    // would turn it on afterwards.
    setUpdatesEnabled(true);
    if (TVantTreeViewItem* selected = Selected(); selected && selected->ItemType() == ItPage)
        OpenPage(static_cast<TVantPage*>(selected->DataSource()));
}

TVantPage* TVantSimpleProjectTree::GetCurrentOpenPage()
{
    TVantTreeViewItem* item = OpenItem();
    if (!item || !item->DataSource() || !item->DataSource()->IsPage())
        return nullptr;
    return static_cast<TVantPage*>(item->DataSource());
}

// Walks from the top down and places a node's children before it descends. Rows without a node
// take no position: for rows A, X, B where X has no node, A goes to 0 and B to 1.
void TVantSimpleProjectTree::UpdatePageItemIndex()
{
    std::function<void(TVantTreeViewItem*)> follow = [&](TVantTreeViewItem* item) {
        TVantPageItem* node = item->DataSource();
        if (!node)
            return;
        node->SetIsExpanded(item->IsExpanded());
        int position = 0;
        for (TVantTreeViewItem* child : item->Items()) {
            TVantPageItem* childNode = child->DataSource();
            if (!childNode)
                continue;
            // A node that moved to another parent leaves its former one first.
            if (TVantPageItem* former = childNode->GetParentModule(); former && former != node)
                former->Remove(childNode, false);
            node->Insert(position++, childNode, false);
        }
        for (TVantTreeViewItem* child : item->Items())
            follow(child);
    };
    for (TVantTreeViewItem* item : Items())
        follow(item);
}

QWidget* TVantSimpleProjectTree::GetParent()
{
    return parentWidget();
}

QWidget* TVantSimpleProjectTree::GetControl()
{
    return this;
}

TProjectStatus TVantSimpleProjectTree::GetProjectStatus()
{
    return FProjectStatus;
}

void TVantSimpleProjectTree::SetProjectStatus(TProjectStatus status)
{
    FProjectStatus = status;
}

void TVantSimpleProjectTree::BeforeSave()
{
}

void TVantSimpleProjectTree::AfterSave()
{
}

void TVantSimpleProjectTree::BeforeImportFragment()
{
}

void TVantSimpleProjectTree::AfterImportFragment(TVantModule*)
{
}

void TVantSimpleProjectTree::UpdatePageItemTitle(TVantPageItem*)
{
}

// Order and expansion are written first, then the open page's id. A failure is logged and goes no
// further, so the caller carries on.
void TVantSimpleProjectTree::UpdateLastOpenPage()
{
    try {
        UpdatePageItemIndex();
        if (TVantPage* page = GetCurrentOpenPage(); page && FProjectManager)
            GetLastOpenPageManager().SetLastOpenPage(FProjectManager->GetID(), page->GetID());
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TVantSimpleProjectTree.UpdateLastOpenPage"));
    }
}

void TVantSimpleProjectTree::UpdatePageItem(TVantPageItem*, bool)
{
}

// Also reached when the open row becomes null, so the row is checked before its page is used.
void TVantSimpleProjectTree::DoOpenItem()
{
    TVantTreeView::DoOpenItem();
    TVantTreeViewItem* item = OpenItem();
    if (FIsDisplayOnly || !item || !FProjectManager || !item->DataSource() || !item->DataSource()->IsPage())
        return;
    auto* page = static_cast<TVantPage*>(item->DataSource());
    // Releases the panel on leaving, even by an exception, and only if it was shown here.
    struct TInfo {
        bool Shown = false;
        ~TInfo()
        {
            if (Shown)
                TPopInfo::Release();
        }
    } info;
    if (FProjectManager->WorkerStatus == TWorkerStatus::psNormal) {
        const TVantBasePageDocument* document = page->GetPageDocument();
        if (document && document->GetComponentCount() > KLargePageComponents) {
            QWidget* form = GetApplicationMainForm() ? GetApplicationMainForm() : window();
            TPopInfo::Show(form, QStringLiteral("正在打开页面，请稍候..."));
            info.Shown = true;
        }
    }
    FProjectManager->Event.SendPageChangedMessage(page, PmNone);
    // Marked after the message, so a handler that throws leaves the page unmarked.
    page->SetIsLastOpen(true);
    // Handlers of the message may have moved the selection; it returns to the opened row.
    if (Selected() != item)
        SetSelected(item);
}
