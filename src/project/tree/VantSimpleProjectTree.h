#pragma once
// The page tree of the open project in a TVantTreeView, and the project manager's view of
// it (IProjectDisplay). Loading shows the main module's tree and opens the project's last
// open page (else its first page); opening a page goes through the tree: the row that
// becomes the open row sends PmNone, on which the main window loads the page. The tree's
// row order is the authority on page order while the project is open:
// UpdatePageItemIndex gives it to the document before saves. The preview's page list uses
// the same class with IsUserControlClick on, where a click only reports the page.

#include <QList>
#include <functional>

#include "project/manager/ProjectDisplay.h"
#include "project/tree/VantTreeView.h"

class TProjectManager;
class TVantPageItem;

class TVantSimpleProjectTree : public TVantTreeView, public IProjectDisplay {
    Q_OBJECT
public:
    // Rows of this tree are 32 pixels high.
    static constexpr int ProjectItemHeight = 32;
    static constexpr TAlphaColor ProjectDragColor = 0xFFFF461Fu;

    TVantSimpleProjectTree(QWidget* AOwner, TProjectManager* AManager);
    ~TVantSimpleProjectTree() override;

    TProjectManager* ProjectManager() const { return FProjectManager; }

    // A row for the node appended under AParentItem (nullptr: the top level), collapsed,
    // with its caption and click rule; its children are not added.
    virtual TVantTreeViewItem* AddPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem);
    // As AddPageItem, placed at AIndex among the parent's rows (-1 appends), reported to
    // ACollector (may be empty), and every node below it added the same way.
    virtual TVantTreeViewItem* InsertPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem,
                                              const std::function<void(TVantTreeViewItem*)>& ACollector, int AIndex);

    // With it on, a click on a page row fires OnItemClick instead of opening the page.
    bool IsUserControlClick() const { return FIsUserControlClick; }
    void SetIsUserControlClick(bool AValue) { FIsUserControlClick = AValue; }
    std::function<void(TVantTreeViewItem* Sender)> OnItemClick;
    // With it on, opening a row (a click, OpenPage, loading the project) only marks it:
    // the page is not opened in the editor. For trees that show what another view opened.
    bool IsDisplayOnly() const { return FIsDisplayOnly; }
    void SetIsDisplayOnly(bool AValue) { FIsDisplayOnly = AValue; }

    // ---- IProjectDisplay ----
    bool CanExecuteAction(TProjectAction action) override;
    TVantPageItem* ExecuteAction(TProjectAction action, void* pointer) override;
    void DisplayThumbInZoomer(TVantPage* page) override;
    void CloseZoomer() override;
    void OpenPage(TVantPage* page) override;
    void OpenPage(const QString& pageID) override;
    void EnsurePageVisualArea(TVantPage* page) override;
    int GetSelectedPageCount() override;
    int GetSelectedModuleWithoutChildCount() override;
    void UpdatePageModified(TVantPageItem* pageItem) override;
    void LoadProject() override;
    TVantPage* GetCurrentOpenPage() override;
    void UpdatePageItemIndex() override;
    QWidget* GetParent() override;
    QWidget* GetControl() override;
    TProjectStatus GetProjectStatus() override;
    void SetProjectStatus(TProjectStatus status) override;
    void BeforeSave() override;
    void AfterSave() override;
    void BeforeImportFragment() override;
    void AfterImportFragment(TVantModule* module) override;
    void RefreshSelectedPages() override;
    QList<TVantPageItem*> GetSelectedPages() override;
    void SetSelectedPages(const QList<TVantPageItem*>& pageItems) override;
    void UpdatePageItemTitle(TVantPageItem* pageItem) override;
    void UpdateLastOpenPage() override;
    void UpdatePageItem(TVantPageItem* pageItem, bool forceUpdate) override;

    void DoOpenItem() override;

protected:
    // The click rule of every row.
    void ItemClicked(TVantTreeViewItem* AItem);
    // Loads the twelve icons and the modified mark from the program's pictures.
    void LoadIcons();

    TProjectManager* FProjectManager;
    QList<TVantPageItem*> FSelectedPageItems;
    TProjectStatus FProjectStatus = TProjectStatus::psNormal;
    bool FIsUserControlClick = false;
    bool FIsDisplayOnly = false;
};

// Gives a tree the twelve page and module icons and the modified mark of the project tree.
void LoadProjectTreeIcons(TVantTreeView& ATree);
