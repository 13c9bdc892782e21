#pragma once
// The editable page tree of the main window's project panel. The main window's project
// menus, title-row buttons and shortcuts reach it through IProjectDisplay's
// CanExecuteAction / ExecuteAction. It creates, deletes, renames, clones, copies, cuts
// and pastes pages and modules, moves them up and down, gathers pages into a new module,
// takes drops, colours pages, shows an enlarged thumbnail of the page under the pointer
// and keeps the document's page tree in step with the rows.
//
// Every action runs under its own busy status (anything but psNormal makes the tree busy
// and blocks the other actions and saving) and with the wait cursor; both are restored on
// every path, failures included. An action over many pages of a large project shows the
// pop-info panel while it runs.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "project/VantPageItem.h"
#include "project/tree/VantSimpleProjectTree.h"

class QMenu;
class TPageZoomer;
class TVantModule;
class TVantPage;
class QLabel;

// Where a new page or module goes relative to the clicked row.
enum TCreatePositionType { cpAfter, cpEnter, cpInsert };

class TVantProjectTree : public TVantSimpleProjectTree {
    Q_OBJECT
public:
    // Rows of the main window's panel are 28 pixels high.
    static constexpr int PanelItemHeight = 28;
    // Titles are at most this many UTF-16 code units long.
    static constexpr int MaxTitleLength = 60;
    // At most this many rows are dragged at once.
    static constexpr int MaxDragRows = 100;

    TVantProjectTree(QWidget* AOwner, TProjectManager* AManager);
    ~TVantProjectTree() override;

    // ---- rows ----
    TVantTreeViewItem* AddPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem) override;
    TVantTreeViewItem* InsertPageItem(TVantPageItem* APageItem, TVantTreeViewItem* AParentItem,
                                      const std::function<void(TVantTreeViewItem*)>& ACollector, int AIndex) override;

    // ---- permissions (each false while busy) ----
    bool CanNewPage();
    bool CanNewModule();
    bool CanRename();
    bool CanDelete();
    bool CanClone();
    bool CanAddTemplate();
    bool CanCopy();
    bool CanCut();
    bool CanSingleCopy();
    bool CanPaste();
    bool CanClassifyToNewModule();
    // These two sort the selection by sibling index first.
    bool CanMoveNodeUp();
    bool CanMoveNodeDown();
    bool CanMovePrevious();
    bool CanMoveNext();
    bool CanChangePageStatus();

    // ---- operations ----
    TVantPage* CreateNewPage(TCreatePositionType ACreatePosition, const std::function<void(TVantPage*)>& AProc = {});
    TVantModule* CreateNewModule(TCreatePositionType ACreatePosition);
    void CreateClassifyNewModule();
    void CloneItems(bool ACloneBranch);
    // A clone without children of the open page, right after it, opened (the page made for
    // a new link). False when cloning is not possible.
    bool CloneCurrentPage(const std::function<void(TVantPage*)>& AProc, const QString& ATitle);
    void RenameItem();
    void DeleteItem();
    void MoveNodeUp() override;
    void MoveNodeDown() override;
    void MoveItemToPrivious() { MoveNodeUp(); }
    void MoveItemToNext() { MoveNodeDown(); }
    void Copy(bool ACopyBranch);
    void Cut();
    void Paste();
    void CopyTo();
    void MoveTo();
    // Gives every selected page that status.
    void ChangePageStatus(TVantPageStatus AStatus);

    // The row under a screen point becomes the click row (nullptr when none) and, when it
    // is not selected, the selected row.
    void CalcCurrentClickItem(const QPointF& AScreenPosition);
    // The ids of the clipboard rows' nodes, in clipboard order.
    QStringList GetClipboardItemIds() const;
    // Whether saving shows its progress text: more than 99 pages, or more than 59 for web
    // and blank projects.
    bool IsSavePropAlert() const;
    bool IsRunningWorker() const { return FProjectStatus != TProjectStatus::psNormal; }
    // The window the thumbnail popup lives on (its position follows the tree's left edge).
    void SetPageZoomerParent(QWidget* AParent);
    TPageZoomer* PageZoomer() const;
    // The menu a context-menu request pops up; OnPopupMenu runs first (the main window
    // enables its items there).
    void SetPopupMenu(QMenu* AMenu);
    QMenu* PopupMenu() const;
    std::function<void()> OnPopupMenu;
    // The pop-info panel shows for an action over APages pages of a project of
    // AProjectPages pages.
    static bool NeedsProgressPanel(int AProjectPages, int APages);
    // The number of pages of the open project.
    int ProjectPageCount() const;

    // ---- IProjectDisplay ----
    bool CanExecuteAction(TProjectAction action) override;
    TVantPageItem* ExecuteAction(TProjectAction action, void* pointer) override;
    void DisplayThumbInZoomer(TVantPage* page) override;
    void CloseZoomer() override;
    void UpdatePageItemTitle(TVantPageItem* pageItem) override;
    void UpdatePageModified(TVantPageItem* pageItem) override;
    void BeforeSave() override;
    void AfterSave() override;
    void BeforeImportFragment() override;
    void AfterImportFragment(TVantModule* module) override;

    // ---- tree operations ----
    bool CanStartDrag() override;
    void AfterDropItems(const QList<TVantTreeViewItem*>& AList, TVantTreeViewItem* AParentItem) override;
    bool CanExpandOnHover(TVantTreeViewItem* AItem) override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

    // The rename rule of every row.
    void ItemRename(TVantTreeViewItem* AItem, const QString& ATitle);
    // Refuses a title: the callout with the text over the row, the caption back.
    void RefuseTitle(TVantTreeViewItem* AItem, const QString& AText);
    // The row setup the panel adds to every row it makes.
    void SetupRow(TVantTreeViewItem* AItem);
    void DoPasteCopy(bool ACopyBranch);
    void DoPasetCut();
    // Opens the copy-to / move-to dialog over the clipboard; the chosen node id or empty.
    QString RunPasteDialog(TClipboardType AType);
    // Marks a module node modified after its rows changed order (saving writes the order
    // of modified modules only when something is modified).
    static void MarkOrderChanged(TVantPageItem* ANode);
    // Puts the thumbnail popup's right edge on the tree's left edge, tops level.
    void MoveZoomerToTree();

    QPointer<TPageZoomer> FPageZoomer;
    // The picture laid over the main window while a fragment is imported.
    QPointer<QLabel> FConvertProjectImage;
    QPointer<QMenu> FPopupMenu;
};
