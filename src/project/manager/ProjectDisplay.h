#pragma once
// The project manager's view of the page tree: the project panel implements
// IProjectDisplay, and the manager and the main window drive the tree through it. The
// manager owns its display and destroys it (with its control) when the project closes or
// is opened again.

#include <QList>
#include <QString>

class QWidget;
class TVantModule;
class TVantPage;
class TVantPageItem;

// What the tree is busy with; anything but psNormal blocks saving and every tree action.
// Scoped: the page-status colours own the unscoped "ps" names.
enum class TProjectStatus {
    psNormal,
    psSaving,
    psNewing,
    psClassifing,
    psCloning,
    psDeleting,
    psPasting,
    psMoving,
    psRestoring,
    psOpening,
    psSuspended
};

// The commands of the main window's project menus.
enum TProjectAction {
    paNewPage,
    paInsertPage,
    paNewChildPage,
    paNewModule,
    paNewChildModule,
    paNewPageFromTemplate,
    paMoveNext,
    paMovePrivious,
    paCloneSingle,
    paCopySingle,
    paNewClassfiyModule,
    paDelete,
    paClone,
    paRename,
    paCopy,
    paPaste,
    paCut,
    paAddTemplate,
    paCopyTo,
    paMoveTo,
    paChangePageStatus
};

class IProjectDisplay {
public:
    virtual ~IProjectDisplay() = default;

    virtual bool CanExecuteAction(TProjectAction action) = 0;
    // The new page or module for the creating actions, else nullptr.
    virtual TVantPageItem* ExecuteAction(TProjectAction action, void* pointer) = 0;
    virtual void DisplayThumbInZoomer(TVantPage* page) = 0;
    virtual void CloseZoomer() = 0;
    virtual void OpenPage(TVantPage* page) = 0;
    virtual void OpenPage(const QString& pageID) = 0;
    virtual void EnsurePageVisualArea(TVantPage* page) = 0;
    virtual int GetSelectedPageCount() = 0;
    virtual int GetSelectedModuleWithoutChildCount() = 0;
    // The item's modified mark changed.
    virtual void UpdatePageModified(TVantPageItem* pageItem) = 0;
    // Fills the tree from the manager's project and opens the page to show.
    virtual void LoadProject() = 0;
    virtual TVantPage* GetCurrentOpenPage() = 0;
    // Brings the document's page tree into the tree's order.
    virtual void UpdatePageItemIndex() = 0;
    // The widget the tree sits in, and the tree itself.
    virtual QWidget* GetParent() = 0;
    virtual QWidget* GetControl() = 0;
    virtual TProjectStatus GetProjectStatus() = 0;
    virtual void SetProjectStatus(TProjectStatus status) = 0;
    virtual void BeforeSave() = 0;
    virtual void AfterSave() = 0;
    virtual void BeforeImportFragment() = 0;
    virtual void AfterImportFragment(TVantModule* module) = 0;
    virtual void RefreshSelectedPages() = 0;
    // The selection as last refreshed.
    virtual QList<TVantPageItem*> GetSelectedPages() = 0;
    // Replaces the selection with these items (an export of the whole project hands its
    // list to the job this way); the tree shows the rows it has of them selected.
    virtual void SetSelectedPages(const QList<TVantPageItem*>& /*pageItems*/) {}
    virtual void UpdatePageItemTitle(TVantPageItem* pageItem) = 0;
    virtual void UpdateLastOpenPage() = 0;
    virtual void UpdatePageItem(TVantPageItem* pageItem, bool forceUpdate) = 0;
};
