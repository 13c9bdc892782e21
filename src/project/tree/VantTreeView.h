#pragma once
// The owner-drawn tree behind every view of the project's page tree (project panel,
// preview page list, copy-to picker). Its rows are TVantTreeViewItem nodes owned by the
// tree, each bound to a page-tree node (TVantPageItem); a QAbstractItemModel shows them
// to the QTreeView, and a delegate paints icon, caption (bold for the open page, "title
// (n)" for modules), modified mark and the faded look of cut items, and hosts the edit
// box of in-place renaming.
//
// The tree keeps its own order: dropping moves rows (so expansion and selection survive)
// and nothing here touches the document; subclasses decide what a move, a drop or an
// open means (AfterDropItems, DoOpenItem, ...). Qt's own press selection, edit triggers,
// dragging and branch lines are off: the selection follows the tree's selection modes,
// press rules, keys and slow second click; dragging runs through the main window's
// in-form drag (TVantForm) with a drop marker, auto-scroll and rollback; dashed
// connection lines are painted over the rows.

#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <map>
#include <memory>

#include "controls/dragdrop/VantForm.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"

class TClockTimer;
class TVantPageItem;
class TVantTreeView;
class TVantTreeModel;

enum TItemType { ItPage, ItModule };
enum TTreeIconType {
    titWhite,
    titWhiteSelected,
    titBlue,
    titBlueSelected,
    titGreen,
    titGreenSelected,
    titRed,
    titRedSelected,
    titYellow,
    titYellowSelected,
    titModule,
    titOpenModule
};
enum TMultiSelection { stNone, stPage, stModule, stMixed };
enum TMultiSelectionMode { MtNone, MtSameItemType, MtSameParent };
enum TClipboardType { CtNone, CtCopyBranch, CtCopySingle, CtCut };
enum TItemInVisualAreaMode { amContain, amUpOver, amDownOver };
enum TDragMarker { DmAfter, DmEnter };

// A row cannot go where it was asked to (into itself or below itself).
VANT_DECLARE_EXCEPTION(ETreeMoveError, TVantException)

class TVantTreeViewItem;
using TItemRenameEvent = std::function<void(TVantTreeViewItem* Sender, const QString& Title)>;

// Where dropped items go: ParentItem receives them, the marker is drawn at DestItem.
struct TDragData {
    TVantTreeViewItem* ParentItem = nullptr;
    TVantTreeViewItem* DestItem = nullptr;
    TDragMarker DragMarker = DmAfter;
};

// One row of the tree. Rows are made by their tree's owner and placed with the tree's
// AddItem / InsertItem; the tree owns them from then on (RemoveItem / Clear free them).
class TVantTreeViewItem {
public:
    explicit TVantTreeViewItem(TVantTreeView* ATree);
    virtual ~TVantTreeViewItem();
    TVantTreeViewItem(const TVantTreeViewItem&) = delete;
    TVantTreeViewItem& operator=(const TVantTreeViewItem&) = delete;

    TVantTreeView* TreeView() const { return FTree; }
    // The parent row, nullptr at the top level.
    TVantTreeViewItem* ParentItem() const { return FParent; }
    const QList<TVantTreeViewItem*>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // The position among its siblings (-1 when not placed).
    int Index() const;
    // 1 at the top level.
    int Level() const;
    // Whether AItem is this row or lies below it.
    bool Contains(const TVantTreeViewItem* AItem) const;

    TVantPageItem* DataSource() const { return FDataSource; }
    // Binds the node and sets ItemType from its kind (module or page).
    void SetDataSource(TVantPageItem* AValue);
    TItemType ItemType() const { return FItemType; }
    void SetItemType(TItemType AValue);
    bool IsModified() const { return FIsModified; }
    void SetIsModified(bool AValue);
    bool IsOpenItem() const { return FIsOpenItem; }
    // Only page rows take the open look (icon, bold caption).
    void SetIsOpenItem(bool AValue);
    bool IsBoldStatus() const { return FIsBoldStatus; }
    bool IsEditStatus() const { return FIsEditStatus; }
    // True starts renaming in place (edit box with the title, all selected, the tree's
    // clipboard cleared); false ends it with commit.
    void SetIsEditStatus(bool AValue);
    bool IsCutStatus() const { return FIsCutStatus; }
    void SetIsCutStatus(bool AValue);
    bool IsExpanded() const { return FIsExpanded; }
    void SetIsExpanded(bool AValue);
    bool IsSelected() const;
    void SetIsSelected(bool AValue);
    bool IsDragEnter() const { return FDragEnter; }
    // The caption as shown.
    const QString& Text() const { return FText; }
    void SetText(const QString& AValue);
    // The icon for the row's kind, status, expansion and open state.
    TTreeIconType IconType() const;
    // The picture of IconType from the tree (nullptr when none is registered).
    const QImage* Icon() const;
    // Inside a collapsed row.
    bool IsHidden() const;

    // Caption from the data source: a module with pages anywhere below it shows
    // "title (n)", anything else its title.
    void CalcShowText();
    // Re-selects the icon after a change of the page's status.
    void ChangeItemStatus();
    // Computes the tree's drag data from the pointer (tree coordinates) while a drag of
    // tree rows is over this row.
    virtual void UpdateDragData(const QPointF& APoint);

    TItemRenameEvent OnItemRename;
    // A press and release of the left button on the row.
    std::function<void(TVantTreeViewItem* Sender)> OnClick;

protected:
    friend class TVantTreeView;
    friend class TVantTreeModel;
    void DragEnter(const TDragObject& AData, const QPointF& APoint);
    void DragLeave();
    // Ends renaming: commit takes the edit box's text.
    void EndEdit(bool ACommit, const QString& AText);
    void Repaint() const;

    TVantTreeView* FTree;
    TVantTreeViewItem* FParent = nullptr;
    QList<TVantTreeViewItem*> FItems;
    TVantPageItem* FDataSource = nullptr;
    TItemType FItemType = ItPage;
    bool FIsModified = false;
    bool FIsEditStatus = false;
    bool FIsCutStatus = false;
    bool FIsBoldStatus = false;
    bool FIsOpenItem = false;
    bool FIsExpanded = false;
    bool FDragEnter = false;
    bool FOldSelected = false;
    QString FText;
};

// Paints a row and hosts the rename edit box.
class TVantTreeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TVantTreeItemDelegate(TVantTreeView* ATree);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Paints one row's content (no row background) into rect.
    void PaintItem(QPainter& APainter, const TVantTreeViewItem* AItem, const QRect& ARect) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TVantTreeView* FTree;
};

class TVantTreeView : public QTreeView, public IVantDragTarget {
    Q_OBJECT
public:
    // Pixel sizes of a row's parts: the expander button, the icon, the gaps.
    static constexpr int ButtonWidth = 18;
    static constexpr int IconSize = 16;
    static constexpr int LeftPadding = 6;

    explicit TVantTreeView(QWidget* AOwner = nullptr);
    ~TVantTreeView() override;

    // ---- rows ----
    // Appends (or places at AIndex among the parent's rows, -1 appends) a row under
    // AParent (nullptr: the top level); the tree takes it over. A parent gaining its
    // first row is expanded.
    TVantTreeViewItem* AddItem(TVantTreeViewItem* AItem, TVantTreeViewItem* AParent);
    TVantTreeViewItem* InsertItem(TVantTreeViewItem* AItem, TVantTreeViewItem* AParent, int AIndex);
    // Moves a row (with what is below it) to AIndex among ANewParent's rows; raises
    // ETreeMoveError when the new parent is the row itself or lies below it.
    void MoveItem(TVantTreeViewItem* AItem, TVantTreeViewItem* ANewParent, int AIndex);
    // Frees a row and everything below it.
    void RemoveItem(TVantTreeViewItem* AItem);
    // Frees every row.
    void Clear();
    const QList<TVantTreeViewItem*>& Items() const { return FItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Every row in display order (each row before its children, hidden rows included).
    QList<TVantTreeViewItem*> AllItems() const;
    // The row under a point of the tree (viewport coordinates), hidden rows never.
    TVantTreeViewItem* ItemAt(const QPointF& APoint) const;
    // The row's rectangle in tree (viewport) coordinates; empty for hidden rows.
    QRect ItemRect(const TVantTreeViewItem* AItem) const;
    // The left edge of a row: where its expander button starts.
    int ItemLeft(const TVantTreeViewItem* AItem) const;
    // The expander button of a row with children (empty without).
    QRect ButtonRect(const TVantTreeViewItem* AItem) const;
    QModelIndex IndexOf(const TVantTreeViewItem* AItem) const;
    TVantTreeViewItem* ItemOf(const QModelIndex& AIndex) const;
    TVantTreeModel* Model() const { return FModel; }

    // ---- icons ----
    // The tree takes the picture over.
    void AddIconBitmap(TTreeIconType AType, std::unique_ptr<QImage> ABitmap);
    const QImage* GetIconBitmap(TTreeIconType AType) const;
    void SetModifiedBitmap(std::unique_ptr<QImage> ABitmap);
    const QImage* ModifiedBitmap() const { return FModifiedBitmap.get(); }

    // ---- selection ----
    void ClearSelection();
    // The current row (the toolkit's "selected item").
    TVantTreeViewItem* Selected() const;
    // Makes a row current: it becomes CurrentClickItem and joins the selection (alone
    // without multi-select); its ancestors are expanded and it is scrolled into view.
    void SetSelected(TVantTreeViewItem* AItem);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool AValue) { FMultiSelect = AValue; }
    // The selected rows in the order they were selected.
    const QList<TVantTreeViewItem*>& MultiSelected() const { return FMultiSelected; }
    TMultiSelectionMode MultiSelectionMode() const { return FMultiSelectionMode; }
    void SetMultiSelectionMode(TMultiSelectionMode AValue) { FMultiSelectionMode = AValue; }
    TMultiSelection MultiSelection() const;
    // Whether a row may join the current selection under the selection mode.
    bool CanJoinSelection(const TVantTreeViewItem* AItem) const;
    // Selects the rows between two rows in display order that may join and deselects
    // every other row.
    void SelectRange(TVantTreeViewItem* AFrom, TVantTreeViewItem* ATo);
    TVantTreeViewItem* CurrentClickItem() const { return FCurrentClickItem; }
    void SetCurrentClickItem(TVantTreeViewItem* AItem);

    // ---- lookups and visibility ----
    TVantTreeViewItem* FindTreeViewItem(const TVantPageItem* APageItem) const;
    bool IsItemInVisualArea(const TVantTreeViewItem* AItem) const;
    TItemInVisualAreaMode IsItemInVisualAreaDetail(const TVantTreeViewItem* AItem) const;

    // ---- open item ----
    TVantTreeViewItem* OpenItem() const { return FOpenItem; }
    void SetOpenItem(TVantTreeViewItem* AItem);

    // ---- clipboard ----
    TClipboardType ClipboardType() const { return FClipboardType; }
    // Rows of the clipboard take the cut look exactly when the type is CtCut.
    void SetClipboardType(TClipboardType AValue);
    QList<TVantTreeViewItem*>& ClipboardList() { return FClipboardList; }

    // ---- dragging ----
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool AValue) { FAllowDrag = AValue; }
    TAlphaColor DragFlagColor() const { return FDragFlagColor; }
    void SetDragFlagColor(TAlphaColor AValue);
    TAlphaColor DisableDragPromptColor() const { return FDisableDragPromptColor; }
    void SetDisableDragPromptColor(TAlphaColor AValue);
    const TDragData& DragData() const { return FDragData; }
    TDragData& DragDataRef() { return FDragData; }
    const QList<TVantTreeViewItem*>& DragList() const { return FDragList; }
    bool ShowDragPromptLine() const { return FShowDragPropmtLine; }
    TVantTreeViewItem* MoveOverItem() const { return FMoveOverItem; }
    void SetMoveOverItem(TVantTreeViewItem* AItem);
    void OpenSlideMode();
    void CloseSlideMode();
    bool IsSlideMode() const;
    void OpenMoveOverMode() { FIsMoveOverEnable = true; }
    void CloseMoveOverMode() { FIsMoveOverEnable = false; }
    bool IsMoveOverEnable() const { return FIsMoveOverEnable; }
    // One auto-scroll step (what the timer does every 100 ms).
    void SlideStep();

    // ---- look ----
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue);
    TAlphaColor ConnectLineColor() const { return FConnectLineColor; }
    void SetConnectLineColor(TAlphaColor AValue);
    bool IsUseConnectineLine() const { return FIsUseConnectionLine; }
    void SetIsUseConnectineLine(bool AValue);
    const QPen& VertLineBrush() const { return FVertLineBrush; }
    const QPen& HoriLineBrush() const { return FHoriLineBrush; }

    // ---- renaming ----
    bool IsUseRepeatClickRename() const { return FIsUseRepeatClickRename; }
    void SetIsUseRepeatClickRename(bool AValue);
    // The slow-click timer (400 ms) and the row it waits for.
    TClockTimer* SlowClickTimer() const { return FTimer_SlowDoubleClick; }
    TVantTreeViewItem* SlowClickItem() const { return FOldMouseDownItem; }
    // The rename edit box while a row is being renamed.
    QLineEdit* RenameEditor() const { return FEditor.data(); }

    std::function<void(TVantTreeView* Sender)> OnOpenPage;

    // ---- virtual operations ----
    virtual void ClearClipboard();
    virtual bool CanExpandOnHover(TVantTreeViewItem* AItem);
    virtual int GetSlideStep();
    virtual void SortItemsByIndex(QList<TVantTreeViewItem*>& AList, bool AAscending);
    virtual void SelectItems(const QList<TVantTreeViewItem*>& AList);
    virtual void DoOpenItem();
    virtual bool CanStartDrag();
    virtual void MoveNodeUp() {}
    virtual void MoveNodeDown() {}
    virtual void AfterDropItems(const QList<TVantTreeViewItem*>& AList, TVantTreeViewItem* AParentItem);
    virtual bool CanDropItems();
    virtual void DropItems();

    void SelectUpperItem();
    void SelectLowerItem();

    // IVantDragTarget (point in the tree widget's coordinates).
    void DragOver(const TDragObject& data, const QPointF& point, TDragOperation& operation) override;
    void DragDrop(const TDragObject& data, const QPointF& point) override;
    void DragLeave() override;

protected:
    friend class TVantTreeViewItem;
    friend class TVantTreeItemDelegate;
    friend class TVantTreeModel;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

    // A row is about to be freed: every reference to it is dropped.
    void ItemDestroyed(TVantTreeViewItem* AItem);
    // Starts the in-form drag of the selection (pointer in viewport coordinates).
    void StartDrag(const QPointF& APoint, const QPointF& AScreenPoint);
    // The picture of the dragged rows and its place in the tree; null when it fails.
    QImage MakeDragImage(const QList<TVantTreeViewItem*>& AItems, QRect& AArea) const;
    void DrawConnectLines(QPainter& APainter) const;
    void DrawConnectLinesOf(QPainter& APainter, const TVantTreeViewItem* AItem) const;
    void DrawDragMarker(QPainter& APainter);
    void ResetDragData();
    void SetDragItem(TVantTreeViewItem* AItem, const TDragObject& AData, const QPointF& APoint);
    // One step to the next shown row above or below, extending the selection with
    // multi-select on.
    void SelectNeighbourItem(bool AUpward);
    void SlowClickFired();
    void ClickRelease(TVantTreeViewItem* AItem);
    void SyncExpansion(TVantTreeViewItem* AItem);
    void UpdateItemRow(const TVantTreeViewItem* AItem);
    void SelectionChanged(const QItemSelection& ASelected, const QItemSelection& ADeselected);
    // Ends renaming of the row whose editor is open (commit or cancel).
    void FinishEditing(bool ACommit);
    void OpenEditor(TVantTreeViewItem* AItem);
    void UpdateContent();

    TVantTreeModel* FModel = nullptr;
    TVantTreeItemDelegate* FDelegate = nullptr;
    QList<TVantTreeViewItem*> FItems;
    std::map<TTreeIconType, std::unique_ptr<QImage>> FIconBmps;
    std::unique_ptr<QImage> FModifiedBitmap;
    TMultiSelectionMode FMultiSelectionMode = MtSameItemType;
    bool FMultiSelect = false;
    TVantTreeViewItem* FOpenItem = nullptr;
    QList<TVantTreeViewItem*> FMultiSelected;
    QList<TVantTreeViewItem*> FInternalMultiSelected;
    QList<TVantTreeViewItem*> FDragList;
    TClipboardType FClipboardType = CtNone;
    QList<TVantTreeViewItem*> FClipboardList;
    TVantTreeViewItem* FCurrentClickItem = nullptr;
    TVantTreeViewItem* FAnchorItem = nullptr;
    bool FStartDrag = false;
    bool FPressEnded = false;
    QPointF FMouseDownPoint;
    TVantTreeViewItem* FPressItem = nullptr;
    TAlphaColor FDragFlagColor = 0xFFD73300u;
    TAlphaColor FDisableDragPromptColor = 0xFF0000FFu;
    bool FOldSelected = false;
    TClockTimer* FContentSlideTimer = nullptr;
    TVantTreeViewItem* FMoveOverItem = nullptr;
    TVantTreeViewItem* FDragItem = nullptr;
    bool FIsMoveOverEnable = false;
    TAlphaColor FConnectLineColor = 0x66444444u;
    bool FIsUseConnectionLine = true;
    QPen FVertLineBrush;
    QPen FHoriLineBrush;
    TClockTimer* FTimer_SlowDoubleClick = nullptr;
    TVantTreeViewItem* FOldMouseDownItem = nullptr;
    qint64 FClickOnTheIntervalTime = 0;
    bool FIsFullOperationMouseClick = true;
    bool FIsUseRepeatClickRename = true;
    TDragData FDragData;
    bool FShowDragPropmtLine = false;
    bool FAllowDrag = true;
    int FItemHeight = 28;
    bool FDestroying = false;
    bool FSyncingExpansion = false;
    QPointer<QLineEdit> FEditor;
    TVantTreeViewItem* FEditItem = nullptr;
};

// The model the tree's QTreeView reads: one column, the rows of the tree.
class TVantTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TVantTreeModel(TVantTreeView* ATree);
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class TVantTreeView;
    const QList<TVantTreeViewItem*>& RowsOf(const TVantTreeViewItem* AParent) const;
    TVantTreeView* FTree;
};
