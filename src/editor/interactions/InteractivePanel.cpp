/*
 * Shows and edits the interaction data of one component in four columns: events, the event's
 * targets, the target's commands, and an editor frame for the command. Update rebuilds the panel
 * and hands a place down through FillTargets, FillCommands and ShowParamPanel; a click on a row
 * enters that chain at its own column. Filling switches FListboxCheckChangeAllowed off, so that
 * list signals count as user edits only while it is on. An edit snapshots the selected entry,
 * changes the data, marks the page modified and records undo. Rows hold raw pointers into the
 * data, so replaced data needs a new Update.
 */
#include "editor/interactions/InteractivePanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegion>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "controls/HintManager.h"
#include "controls/tabs/UxTabButtons.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/CmdFrames.h"
#include "editor/interactions/InteractiveCmdParamPanel.h"
#include "editor/interactions/InteractiveTargetSelectors.h"
#include "editor/interactions/LinkDragButton.h"
#include "editor/undo/UndoManager.h"
#include "editor/undo/UndoPanelCommands.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "interactions/InteractiveCommandMap.h"
#include "project/VantPageItem.h"

namespace {

constexpr int KPanelEventsWidth = 150;
constexpr int KPanelTargetsWidth = 170;
constexpr int KPanelCommandsWidth = 170;
constexpr int KPanelRowHeight = 24;
// Data roles of a target row. The first holds the row's TInteractiveTarget pointer as a quintptr,
// the second the command last chosen under that target, so that coming back to the row reopens the
// same command.
constexpr int KPanelTargetRole = Qt::UserRole;
constexpr int KPanelRememberedRole = Qt::UserRole + 1;

const char* const KPanelListStyle = "QListWidget { border: none; background: #FFFFFF; outline: none; }"
                                    "QListWidget::item { height: 24px; padding-left: 2px; color: #333333; }"
                                    "QListWidget::item:disabled { color: #B0B0B0; }"
                                    "QListWidget::item:hover { background: #EEF9FA; }"
                                    "QListWidget::item:selected { background: #41C7D6; color: #FFFFFF; }";

// Sets a flag to false for the length of a scope and gives it its value back.
class TPanelFillGuard {
public:
    // FOld is read in the initializer list, before the body clears the flag. Guards can therefore
    // nest: Update, FillTargets and FillCommands each hold one, the inner ones save false and put
    // false back, and only the outermost restores true.
    explicit TPanelFillGuard(bool& AFlag) : FFlag(AFlag), FOld(AFlag) { FFlag = false; }
    ~TPanelFillGuard() { FFlag = FOld; }
    TPanelFillGuard(const TPanelFillGuard&) = delete;
    TPanelFillGuard& operator=(const TPanelFillGuard&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// The strip at the right end of a command row: its buttons catch the pointer, the rest of
// the row stays the list's.
class TPanelRowToolStrip : public QWidget {
public:
    explicit TPanelRowToolStrip(QWidget* AParent) : QWidget(AParent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 4, 0);
        layout->setSpacing(1);
        // The stretch comes first, so buttons added later are pushed to the right end of the row.
        layout->addStretch(1);
    }

protected:
    void resizeEvent(QResizeEvent* AEvent) override
    {
        QWidget::resizeEvent(AEvent);
        // The mask is the union of the button rectangles. Clicks beside the buttons fall through
        // to the list's viewport, so the row can still be selected, checked and dragged under the
        // strip.
        QRegion region;
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            region += child->geometry();
        // An empty region would remove the mask and let the strip cover the whole row, so a strip
        // without buttons gets a mask of one pixel instead.
        setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
    }
};

TUXSpeedButton* NewPanelButton(QWidget* AParent, const QString& AName, const QString& APicture, int ASize)
{
    auto* button = new TUXSpeedButton(AParent);
    button->setObjectName(AName);
    button->setFixedSize(ASize, ASize);
    // The picture is smaller than its button: the 16 pixel buttons of a command row draw it at 12,
    // the 22 pixel header buttons at 16.
    button->SetBitmapSize(ASize <= 16 ? 12 : 16);
    button->SetBitmap(InteractionPicture(APicture));
    return button;
}

// Tells whether a remembered pointer still belongs to a live list; null counts as not held.
// Callers ask this before they follow a pointer from a record or from FEventRecos, since its
// object may have been removed in the meantime.
template <class T>
bool PanelListHolds(const TVantOwnedList<T>& AList, const T* AItem)
{
    return AItem && AList.IndexOf(AItem) >= 0;
}

// Puts the items of an owned list into the order of AOrder (items of the list missing from
// it keep their place at the end); true when the order changed.
template <class T>
bool ReorderOwnedList(TVantOwnedList<T>& AList, const QList<T*>& AOrder)
{
    // Works on pointer copies first, so the owned list stays untouched until the order is known to
    // differ. With a list of A, B, C and the order C, X, A, the result is C, A, B: X is skipped
    // because the list does not own it, and B, which the order lacks, goes to the end.
    QList<T*> now;
    for (T* item : AList)
        now << item;
    QList<T*> wanted;
    for (T* item : AOrder)
        if (now.contains(item) && !wanted.contains(item))
            wanted << item;
    for (T* item : now)
        if (!wanted.contains(item))
            wanted << item;
    if (wanted == now)
        return false;
    // The items leave the list without being destroyed, since the same pointers are added again
    // below; for that moment only the wanted list refers to them. Taking from the end keeps the
    // remaining indexes valid.
    while (!AList.IsEmpty())
        AList.Take(AList.Count() - 1);
    for (T* item : wanted)
        AList.Add(item);
    return true;
}

} // namespace

// An unknown picture name gives a null QImage, so callers need no check of their own.
QImage InteractionPicture(const QString& AName)
{
    const QImage* picture = TResourceManager::GetPicRes(AName);
    return picture ? *picture : QImage();
}

// =======================================================================================
// TNewListBoxItem

TNewListBoxItem::TNewListBoxItem(QListWidget* AList, TInteractiveCommand* ACommand)
    : QListWidgetItem(AList, QListWidgetItem::UserType), FCommand(ACommand)
{
}

TNewListBoxItem::~TNewListBoxItem() = default;

// Makes the row the owner of a command that is in no target. The command owned before is destroyed
// by the assignment. Passing null leaves FCommand as it was, so the caller must follow it with
// SetCommand, as CommandItemChanged does.
void TNewListBoxItem::SetOwnedCommand(std::unique_ptr<TInteractiveCommand> ACommand)
{
    FOwned = std::move(ACommand);
    if (FOwned)
        FCommand = FOwned.get();
}

void TNewListBoxItem::CreateTool()
{
    QListWidget* list = listWidget();
    // The row must already be in a list, because the strip is parented to that list's viewport. A
    // second call changes nothing.
    if (!list || FLayTool)
        return;
    auto* strip = new TPanelRowToolStrip(list->viewport());
    strip->setObjectName(QStringLiteral("Lay_Tool"));
    FBtnMoveUp = NewPanelButton(strip, QStringLiteral("Btn_MoveUp"), QStringLiteral("interaction_moveUp"), 16);
    FBtnMoveDown = NewPanelButton(strip, QStringLiteral("Btn_MoveDown"), QStringLiteral("interaction_moveDown"), 16);
    FBtnDelete = NewPanelButton(strip, QStringLiteral("Btn_Delete"), QStringLiteral("interaction_delete"), 16);
    for (TUXSpeedButton* button : {FBtnMoveUp, FBtnMoveDown, FBtnDelete})
        strip->layout()->addWidget(button);
    FLayTool = strip;
    list->setItemWidget(this, strip);
    // setItemWidget makes the strip visible, so hiding has to come after it. ShowToolOfSelectedRow
    // later shows the strip of the current row.
    strip->hide();
}

// =======================================================================================
// TFrame_InteractivePanel: creation

TFrame_InteractivePanel::TFrame_InteractivePanel(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("InteractivePanel"));
    // The command editor frames this panel shows.
    RegisterInteractiveCmdFrames();
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#InteractivePanel { background: #FFFFFF; }"));
    // The order matters: BuildFrame connects its buttons to the actions and menus made by
    // BuildActions, and Clear works on the lists made by BuildFrame. The panel then starts hidden
    // below its title bar until Enable is called.
    BuildActions();
    BuildFrame();
    Clear(true);
    Disable();
}

TFrame_InteractivePanel::~TFrame_InteractivePanel()
{
    // With the flag off, handlers that still get called during the teardown return before they
    // touch component data.
    FListboxCheckChangeAllowed = false;
    // The lists go after this object's own part: their last notices reach nothing.
    disconnect(FCurrentComDestroyed);
    FEntriesBar->OnChange = nullptr;
    for (QListWidget* list : {FLstEvents, FLstTargets, FLstCommands}) {
        list->disconnect(this);
        list->model()->disconnect(this);
    }
    // The selector is created without a parent, so Qt's deletion of child objects does not reach
    // it.
    if (FTargetComSelector)
        delete FTargetComSelector.data();
}

void TFrame_InteractivePanel::BuildActions()
{
    // Builds an action that calls a member function. Header buttons, drop-down menus and context
    // menus share these QAction objects, so enabling or disabling one in UpdateActions takes
    // effect in each place that offers it.
    const auto action = [this](const QString& AName, const QString& ACaption, void (TFrame_InteractivePanel::*AProc)(),
                               bool ACheckable = false) {
        auto* act = new QAction(ACaption, this);
        act->setObjectName(AName);
        act->setCheckable(ACheckable);
        connect(act, &QAction::triggered, this, [this, AProc] { (this->*AProc)(); });
        return act;
    };
    FActAddTarget = action(QStringLiteral("Act_AddTarget"), QString(), &TFrame_InteractivePanel::ActAddTargetExecute);
    FActAddCmd = action(QStringLiteral("Act_AddCmd"), QString(), &TFrame_InteractivePanel::ActAddCmdExecute);
    FActTargetP = action(QStringLiteral("Act_Target_P"), QStringLiteral("同时工作"),
                         &TFrame_InteractivePanel::ActTargetPExecute, true);
    FActDeleteTarget = action(QStringLiteral("Act_DeleteTarget"), QStringLiteral("删除目标"),
                              &TFrame_InteractivePanel::ActDeleteTargetExecute);
    FActDeleteAllTargets = action(QStringLiteral("Act_DeleteAllTargets"), QStringLiteral("删除所有目标"),
                                  &TFrame_InteractivePanel::ActDeleteAllTargetsExecute);
    FActCmdParallel = action(QStringLiteral("Act_CmdParallel"), QStringLiteral("同时工作"),
                             &TFrame_InteractivePanel::ActCmdParallelExecute, true);
    FActDeleteCmd = action(QStringLiteral("Act_DeleteCmd"), QStringLiteral("删除命令"),
                           &TFrame_InteractivePanel::ActDeleteCmdExecute);
    FActDeleteAllCmds = action(QStringLiteral("Act_DeleteAllCmds"), QStringLiteral("删除所有命令"),
                               &TFrame_InteractivePanel::ActDeleteAllCmdsExecute);

    // The delete actions sit both in the drop-down menu of the header and in the context menu of
    // the list. Pop_CmdItems stays empty here; ActAddCmdExecute fills it for the component of the
    // current target.
    FPopTargetDrop = new QMenu(this);
    FPopTargetDrop->setObjectName(QStringLiteral("Pop_Target_Drop"));
    FPopTargetDrop->addAction(FActTargetP);
    FPopTargetDrop->addSeparator();
    FPopTargetDrop->addAction(FActDeleteTarget);
    FPopTargetDrop->addAction(FActDeleteAllTargets);
    FPopCmdDrop = new QMenu(this);
    FPopCmdDrop->setObjectName(QStringLiteral("Pop_Cmd_Drop"));
    FPopCmdDrop->addAction(FActCmdParallel);
    FPopCmdDrop->addSeparator();
    FPopCmdDrop->addAction(FActDeleteCmd);
    FPopCmdDrop->addAction(FActDeleteAllCmds);
    FPopTaraget = new QMenu(this);
    FPopTaraget->setObjectName(QStringLiteral("Pop_Taraget"));
    FPopTaraget->addAction(FActDeleteTarget);
    FPopCmd = new QMenu(this);
    FPopCmd->setObjectName(QStringLiteral("Pop_Cmd"));
    FPopCmd->addAction(FActDeleteCmd);
    FPopCmdItems = new QMenu(this);
    FPopCmdItems->setObjectName(QStringLiteral("Pop_CmdItems"));
}

QListWidget* TFrame_InteractivePanel::NewList(const QString& AObjectName, bool AIsDraggable)
{
    // The list is parented to FLayMain, which must exist before the call. InternalMove lets the
    // user reorder rows by dragging, and the model reports this through rowsMoved, the same signal
    // that MoveTargetRow and MoveCommandRow cause.
    auto* list = new QListWidget(FLayMain);
    list->setObjectName(AObjectName);
    list->setStyleSheet(QString::fromUtf8(KPanelListStyle));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    if (AIsDraggable) {
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::InternalMove);
        list->setDefaultDropAction(Qt::MoveAction);
    }
    return list;
}

void TFrame_InteractivePanel::BuildFrame()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The title bar with the header: column labels and their buttons.
    FRectTitlebar = new QWidget(this);
    FRectTitlebar->setObjectName(QStringLiteral("Rect_Titlebar"));
    FRectTitlebar->setAttribute(Qt::WA_StyledBackground, true);
    FRectTitlebar->setStyleSheet(QStringLiteral("#Rect_Titlebar { background: #F3F3F3; border-top: 1px solid #D6D6D6; "
                                                "border-bottom: 1px solid #E2E2E2; } QLabel { color: #555555; }"));
    FRectTitlebar->setFixedHeight(KTitleBarHeight);
    auto* titleLayout = new QHBoxLayout(FRectTitlebar);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    FLayHeader = new QWidget(FRectTitlebar);
    FLayHeader->setObjectName(QStringLiteral("Lay_Header"));
    titleLayout->addWidget(FLayHeader);
    auto* header = new QHBoxLayout(FLayHeader);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    // Adds a header cell and returns its layout. A width above 0 is fixed; 0 means the cell takes
    // the remaining space, as for the parameter column. The fixed widths are the same constants
    // the lists use below, which keeps the labels over their columns.
    const auto column = [this, header](int AWidth) {
        auto* box = new QWidget(FLayHeader);
        if (AWidth > 0)
            box->setFixedWidth(AWidth);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(8, 0, 4, 0);
        layout->setSpacing(2);
        header->addWidget(box, AWidth > 0 ? 0 : 1);
        return layout;
    };
    QHBoxLayout* events = column(KPanelEventsWidth);
    FLabEvents = new QLabel(QStringLiteral("触发"), FLayHeader);
    FLabEvents->setObjectName(QStringLiteral("Lab_Events"));
    events->addWidget(FLabEvents);
    events->addStretch(1);
    QHBoxLayout* targets = column(KPanelTargetsWidth);
    FLabTargets = new QLabel(QStringLiteral("目标"), FLayHeader);
    FLabTargets->setObjectName(QStringLiteral("Lab_Targets"));
    targets->addWidget(FLabTargets);
    targets->addStretch(1);
    FLinkDragBtn = new TVantLinkDragButton(FLayHeader);
    FLinkDragBtn->setObjectName(QStringLiteral("LinkDragBtn"));
    FLinkDragBtn->SetIsDragToPageAllowed(false);
    targets->addWidget(FLinkDragBtn);
    FBtnAddTarget = NewPanelButton(FLayHeader, QStringLiteral("Btn_Add_Target"), QStringLiteral("interaction_add"), 22);
    targets->addWidget(FBtnAddTarget);
    FBtnTargetMenu =
        NewPanelButton(FLayHeader, QStringLiteral("Btn_Target_Menu"), QStringLiteral("interaction_menu"), 22);
    targets->addWidget(FBtnTargetMenu);
    QHBoxLayout* commands = column(KPanelCommandsWidth);
    FLabComands = new QLabel(QStringLiteral("命令"), FLayHeader);
    FLabComands->setObjectName(QStringLiteral("Lab_Comands"));
    commands->addWidget(FLabComands);
    commands->addStretch(1);
    FBtnAddCmd = NewPanelButton(FLayHeader, QStringLiteral("Btn_Add_Cmd"), QStringLiteral("interaction_add"), 22);
    commands->addWidget(FBtnAddCmd);
    FBtnCmdMenu = NewPanelButton(FLayHeader, QStringLiteral("Btn_Cmd_Menu"), QStringLiteral("interaction_menu"), 22);
    commands->addWidget(FBtnCmdMenu);
    QHBoxLayout* params = column(0);
    FLabParams = new QLabel(QStringLiteral("参数"), FLayHeader);
    FLabParams->setObjectName(QStringLiteral("Lab_Params"));
    params->addWidget(FLabParams);
    params->addStretch(1);
    // At the top also while the lists under it are hidden.
    outer->addWidget(FRectTitlebar, 0, Qt::AlignTop);

    connect(FBtnAddTarget, &QAbstractButton::clicked, FActAddTarget, &QAction::trigger);
    connect(FBtnAddCmd, &QAbstractButton::clicked, FActAddCmd, &QAction::trigger);
    // A clicked connection passes on the click but not the enabled state, so the button copies
    // that from the action on each change. The extra setEnabled covers the state at start, for
    // which no changed signal comes.
    const auto follow = [](QAbstractButton* AButton, QAction* AAction) {
        connect(AAction, &QAction::changed, AButton, [AButton, AAction] { AButton->setEnabled(AAction->isEnabled()); });
        AButton->setEnabled(AAction->isEnabled());
    };
    follow(FBtnAddTarget, FActAddTarget);
    follow(FBtnAddCmd, FActAddCmd);
    const auto dropMenu = [](TUXSpeedButton* AButton, QMenu* AMenu) {
        connect(AButton, &QAbstractButton::clicked, AMenu,
                [AButton, AMenu] { AMenu->popup(AButton->mapToGlobal(QPoint(0, AButton->height()))); });
    };
    dropMenu(FBtnTargetMenu, FPopTargetDrop);
    dropMenu(FBtnCmdMenu, FPopCmdDrop);
    THintManager* hints = GetHintManager();
    hints->SetHint(FBtnAddTarget, QStringLiteral("添加目标组件"));
    hints->SetHint(FBtnAddCmd, QStringLiteral("添加命令"));
    hints->SetHint(FLinkDragBtn, QStringLiteral("拖拽这里设定目标"));

    // The lists, the editor frame's host and the entry tabs.
    FLayMain = new QWidget(this);
    FLayMain->setObjectName(QStringLiteral("Lay_Main"));
    auto* main = new QVBoxLayout(FLayMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    auto* lists = new QHBoxLayout();
    lists->setContentsMargins(0, 0, 0, 0);
    lists->setSpacing(1);
    main->addLayout(lists, 1);
    FLstEvents = NewList(QStringLiteral("Lst_Events"), false);
    FLstEvents->setFixedWidth(KPanelEventsWidth);
    FLstTargets = NewList(QStringLiteral("Lst_Targets"), true);
    FLstTargets->setFixedWidth(KPanelTargetsWidth);
    FLstCommands = NewList(QStringLiteral("Lst_Commands"), true);
    FLstCommands->setFixedWidth(KPanelCommandsWidth);
    FScrollBoxTargetParams = new QScrollArea(FLayMain);
    FScrollBoxTargetParams->setObjectName(QStringLiteral("ScrollBox_TargetParams"));
    FScrollBoxTargetParams->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget hands it to the scroll area. The area does not
    // resize its widget by itself, so ShowParamPanel gives this host the size of the frame it
    // holds.
    FLayTargetParams = new QWidget();
    FLayTargetParams->setObjectName(QStringLiteral("Lay_TargetParams"));
    FScrollBoxTargetParams->setWidget(FLayTargetParams);
    for (QWidget* part :
         {static_cast<QWidget*>(FLstEvents), static_cast<QWidget*>(FLstTargets), static_cast<QWidget*>(FLstCommands)})
        lists->addWidget(part);
    lists->addWidget(FScrollBoxTargetParams, 1);
    FEntriesBar = new TUxTabButtonBar(FLayMain);
    FEntriesBar->setObjectName(QStringLiteral("EntriesBar"));
    FEntriesBar->SetStyle(TUxTabButtonBarStyle::tsFlat);
    FEntriesBar->SetDirection(TTabBarDirection::DrBottom);
    FEntriesBar->SetMonospaced(true);
    FEntriesBar->SetItemWidth(80);
    FEntriesBar->SetRadius(0);
    FEntriesBar->setFixedHeight(24);
    main->addWidget(FEntriesBar);
    outer->addWidget(FLayMain, 1);

    // The tab bar reports through a callback rather than a signal, which is why the destructor
    // resets it separately from the list connections.
    FEntriesBar->OnChange = [this](QObject*) { SelectEntryTab(FEntriesBar->SelectedIndex()); };
    connect(FLstEvents, &QListWidget::currentRowChanged, this, &TFrame_InteractivePanel::ClickEventRow);
    connect(FLstTargets, &QListWidget::currentRowChanged, this, &TFrame_InteractivePanel::ClickTargetRow);
    connect(FLstCommands, &QListWidget::itemSelectionChanged, this, &TFrame_InteractivePanel::CommandSelectionChanged);
    connect(FLstEvents, &QListWidget::itemChanged, this, &TFrame_InteractivePanel::EventItemChanged);
    connect(FLstTargets, &QListWidget::itemChanged, this, &TFrame_InteractivePanel::TargetItemChanged);
    connect(FLstCommands, &QListWidget::itemChanged, this, &TFrame_InteractivePanel::CommandItemChanged);
    // rowsMoved names the row before which the moved one is inserted, counted while it is still in
    // its old place. Moving row 1 behind row 3 reports 4, so the final row is 4 - 1 = 3; moving
    // row 3 up to row 1 reports 1, which is already right.
    const auto moved = [](int AStart, int ARow) { return ARow > AStart ? ARow - 1 : ARow; };
    connect(FLstTargets->model(), &QAbstractItemModel::rowsMoved, this,
            [this, moved](const QModelIndex&, int AStart, int, const QModelIndex&, int ARow) {
                TargetRowsMoved(AStart, moved(AStart, ARow));
            });
    connect(FLstCommands->model(), &QAbstractItemModel::rowsMoved, this,
            [this, moved](const QModelIndex&, int AStart, int, const QModelIndex&, int ARow) {
                CommandRowsMoved(AStart, moved(AStart, ARow));
            });
    FLstTargets->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates, for itemAt as well as for the mapping to the
    // screen. A click on the empty part below the rows opens no menu.
    connect(FLstTargets, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (FLstTargets->itemAt(APos))
            FPopTaraget->popup(FLstTargets->viewport()->mapToGlobal(APos));
    });
    FLstCommands->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FLstCommands, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (FLstCommands->itemAt(APos))
            FPopCmd->popup(FLstCommands->viewport()->mapToGlobal(APos));
    });
}

int TFrame_InteractivePanel::TitleBarHeight() const
{
    return KTitleBarHeight;
}

void TFrame_InteractivePanel::paintEvent(QPaintEvent* AEvent)
{
    QWidget::paintEvent(AEvent);
    // Thin rules between the columns.
    if (!FLayMain->isVisible())
        return;
    QPainter painter(this);
    painter.setPen(QColor(0xE2, 0xE2, 0xE2));
    const int top = FLayMain->y();
    const int bottom = FEntriesBar->y() + FLayMain->y();
    for (QWidget* list : {FLstEvents, FLstTargets, FLstCommands}) {
        // The lists are laid out with a spacing of 1, and the rule falls into that gap. With
        // widths of 150, 170 and 170 the rules are at x = 150, 151 + 170 = 321 and 322 + 170 =
        // 492. List positions are relative to FLayMain, which starts at x = 0 of the panel, so
        // only y needs an offset.
        const int x = list->x() + list->width();
        painter.drawLine(x, top, x, bottom);
    }
}

// =======================================================================================
// showing a component

void TFrame_InteractivePanel::Enable()
{
    FLayHeader->setVisible(true);
    FLayMain->setVisible(true);
}

void TFrame_InteractivePanel::Disable()
{
    FLayHeader->setVisible(false);
    FLayMain->setVisible(false);
}

bool TFrame_InteractivePanel::IsEnabledPanel() const
{
    // isHidden reflects the explicit hide from Disable. isVisible would also be false while a
    // parent window is not shown yet, although the panel is enabled.
    return !FLayMain->isHidden();
}

// Empties the lists, the editor frame and FEventRecos together, because their pointers refer to
// the same component data. Commands owned by unchecked rows are destroyed with those rows. With
// IsClearAll false the entry tabs stay, which SelectEntryTab needs to keep the tab just chosen.
void TFrame_InteractivePanel::Clear(bool IsClearAll)
{
    TPanelFillGuard guard(FListboxCheckChangeAllowed);
    FreeParamPanel();
    FCurrentTarget = nullptr;
    FLstCommands->clear();
    FLstTargets->clear();
    FLstEvents->clear();
    FEventRecos.clear();
    if (IsClearAll)
        FEntriesBar->SetText(QString());
    UpdateActions();
}

// Reduces a record to the part that still exists under the selected tab. Each pointer is looked up
// in the list of its live parent before it is followed, so a record with removed objects is cut
// off at the first missing level: if the event is left but the target is gone, the result holds
// entry, event and behaviour, with target and command empty.
TInteractiveRecord TFrame_InteractivePanel::CheckedRecord(const TInteractiveRecord& ARec) const
{
    TInteractiveRecord result;
    InitiaInteractiveRecord(result);
    TInteractiveEntry* entry = SelectedEntry();
    // A record without an entry is taken to mean the selected one; a record for another entry
    // gives an empty result.
    if (!entry || (ARec.Entry && ARec.Entry != entry))
        return result;
    result.Entry = entry;
    result.EntryIndex = quint32(FCurrentCom->InteractiveEntries().Items.IndexOf(entry));
    if (!PanelListHolds<TInteractiveEvent>(entry->Data.EventItems, ARec.Event))
        return result;
    result.Event = ARec.Event;
    result.Behaviour = ARec.Event->FirstBehaviour();
    if (!result.Behaviour || !PanelListHolds(result.Behaviour->TargetItems, ARec.Target))
        return result;
    result.Target = ARec.Target;
    if (PanelListHolds<TInteractiveCommand>(ARec.Target->CommandItems, ARec.Command))
        result.Command = ARec.Command;
    return result;
}

QString TFrame_InteractivePanel::EntriesBarText(TVantComponent* ACom)
{
    // The tab bar receives its tabs as one comma-separated text, so commas inside a caption are
    // removed first. Captions "A,1" and "B" become "A1,B", two tabs instead of three. When the
    // joined text is empty, the component's caption, display name and type are tried in turn.
    QStringList titles;
    // Each entry by the words its line shows (a table row's cells, not its markup).
    for (int i = 0; i < ACom->InteractiveEntries().Items.Count(); ++i)
        titles << ACom->InteractiveEntryCaption(i).remove(QLatin1Char(','));
    QString text = titles.join(QLatin1Char(','));
    if (text.isEmpty())
        text = ACom->Caption();
    if (text.isEmpty())
        text = ACom->DisplayName();
    if (text.isEmpty())
        text = ACom->TypeID();
    return text;
}

void TFrame_InteractivePanel::FollowCurrentCom()
{
    if (!FCurrentCom || !isEnabled())
        return;
    // Rebuilds only when the tab texts differ from those shown, so calls that concern other
    // properties leave selection and editor frame alone. The component's own record is passed,
    // which returns the panel to the remembered place.
    if (EntriesBarText(FCurrentCom) != FEntriesBar->Text())
        Update(FCurrentCom, FCurrentCom->LastInteractiveRecord(), true);
}

void TFrame_InteractivePanel::Update(TVantComponent* ACurrentCom, const TInteractiveRecord& ARec, bool IsClearAll)
{
    // ARec may be a reference to the component's LastInteractiveRecord, as in FollowCurrentCom.
    // RememberPlace and SelectEntryTab rewrite that record, so the request is copied before
    // anything else happens.
    const TInteractiveRecord given = ARec;
    disconnect(FCurrentComDestroyed);
    FCurrentCom = ACurrentCom;
    // The rows point into the component's data: they go with it.
    if (ACurrentCom)
        FCurrentComDestroyed = connect(ACurrentCom, &QObject::destroyed, this, [this] { Clear(true); });
    FActAddTarget->setEnabled(ACurrentCom != nullptr);
    Clear(IsClearAll);
    if (!ACurrentCom)
        return;

    // The drag handle: shown for a single entry, bound to the last link and entry pair.
    const auto& entries = ACurrentCom->InteractiveEntries().Items;
    const auto& links = ACurrentCom->Links().Items();
    FLinkDragBtn->setVisible(entries.Count() == 1);
    FLinkDragBtn->SetLink(nullptr);
    FLinkDragBtn->SetEntry(nullptr);
    // The loop leaves the button with the last pair present in both lists: 3 entries and 2 links
    // bind link 1 with entry 1. If either list is empty, both stay null.
    for (int i = 0; i < std::min(entries.Count(), links.Count()); ++i) {
        FLinkDragBtn->SetLink(links[i]);
        FLinkDragBtn->SetEntry(entries[i]);
    }

    // From here until the end the rows are set by code. Without the guard, setCheckState and
    // setCurrentRow would come back through the item and row handlers as if the user had clicked.
    TPanelFillGuard guard(FListboxCheckChangeAllowed);
    if (IsClearAll) {
        FEntriesBar->SetText(EntriesBarText(ACurrentCom));
        // The wanted entry is the given one, else the one remembered by the component. If the
        // component no longer has it, no tab is selected and SelectedEntry returns null.
        const TInteractiveEntry* shown = given.Entry ? given.Entry : ACurrentCom->LastInteractiveRecord().Entry;
        FEntriesBar->SetSelectedIndex(PanelListHolds(entries, shown) ? entries.IndexOf(shown) : -1);
    }
    // Both lines read the selected tab, so they must follow the SetSelectedIndex call above.
    TInteractiveEntry* entry = SelectedEntry();
    const TInteractiveRecord rec = CheckedRecord(given);

    TEventRecoList events;
    ACurrentCom->QueryInteractiveEventsSupported(events, nullptr);
    FEventRecos = events;
    // Row i of the event list belongs to FEventRecos[i], and the other methods index one by the
    // other, so both must be rebuilt together. An event the component supports but the entry has
    // no data for appears disabled and unchecked.
    for (const TEventReco& reco : std::as_const(FEventRecos)) {
        auto* row = new QListWidgetItem(reco.EventCaption, FLstEvents);
        const TInteractiveEvent* event = entry ? entry->Data.GetEvent(reco.EventType) : nullptr;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (event)
            flags |= Qt::ItemIsEnabled;
        row->setFlags(flags);
        row->setCheckState(event && event->IsChecked ? Qt::Checked : Qt::Unchecked);
    }

    // Chooses the place to show: the given one if its event still exists, else on a full rebuild
    // the remembered one, else the first checked event. In the last case target and command stay
    // unset, and FillTargets falls back to the first target.
    TInteractiveRecord shown;
    InitiaInteractiveRecord(shown);
    if (rec.Event) {
        shown = rec;
    } else {
        if (IsClearAll)
            shown = CheckedRecord(ACurrentCom->LastInteractiveRecord());
        if (!shown.Event && entry) {
            InitiaInteractiveRecord(shown);
            for (int i = 0; i < FLstEvents->count(); ++i) {
                if (FLstEvents->item(i)->checkState() == Qt::Checked) {
                    shown.Event = entry->Data.GetEvent(FEventRecos[i].EventType);
                    break;
                }
            }
        }
    }
    // The row is -1 when there is no event, or when the component does not list its type as
    // supported; the target and command lists then stay empty. The guard keeps setCurrentRow from
    // starting ClickEventRow, so FillTargets is called directly with the exact target and command.
    const int row = shown.Event ? EventRowIndex(shown.Event->EventType) : -1;
    FLstEvents->setCurrentRow(row);
    if (row >= 0) {
        FLstEvents->item(row)->setCheckState(shown.Event->IsChecked ? Qt::Checked : Qt::Unchecked);
        FillTargets(shown.Event, shown.Target, shown.Command);
        RememberPlace();
    }
    UpdateActions();
}

// Fills the target column for an event and goes on to the commands of the chosen target. ATarget
// and ACommand are wishes: one that is no longer in its list is replaced by a default. A null
// event leaves both lists empty.
void TFrame_InteractivePanel::FillTargets(TInteractiveEvent* AEvent, TInteractiveTarget* ATarget,
                                          TInteractiveCommand* ACommand)
{
    TPanelFillGuard guard(FListboxCheckChangeAllowed);
    FLstCommands->clear();
    FLstTargets->clear();
    FreeParamPanel();
    FCurrentTarget = nullptr;
    if (!AEvent || !FCurrentCom) {
        UpdateActions();
        return;
    }
    TInteractiveBehaviour* behaviour = AEvent->FirstBehaviour();
    FActTargetP->setChecked(behaviour && behaviour->ExecMode == emParallel);
    // Without a page worker there is no group to search in. A target whose component is not found
    // still gets its row, with an empty text, so it can be selected and deleted.
    TVantGroupBase* root = FPageWorker ? FPageWorker->RootGroup() : nullptr;
    if (behaviour) {
        for (TInteractiveTarget* target : behaviour->TargetItems) {
            QString text;
            if (target->TargetID == FCurrentCom->ID())
                text = QStringLiteral("自己");
            else if (TVantComponent* com =
                         root ? static_cast<TVantGroup*>(root)->GetComByID(target->TargetID, true) : nullptr)
                text = com->Caption();
            auto* row = new QListWidgetItem(text, FLstTargets);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            // Stores the bare address, which TargetOfRow turns back into a pointer. It does not
            // keep the target alive, so the row has to go before or together with its target.
            row->setData(KPanelTargetRole, QVariant::fromValue(quintptr(target)));
            row->setCheckState(target->IsChecked ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Rows were added in the order of TargetItems, so an index in that list is also the row
    // number. The first row is the default, and -1 means there are no targets.
    int row = FLstTargets->count() > 0 ? 0 : -1;
    if (behaviour && PanelListHolds(behaviour->TargetItems, ATarget))
        row = behaviour->TargetItems.IndexOf(ATarget);
    FLstTargets->setCurrentRow(row);
    TInteractiveTarget* chosen = row >= 0 ? TargetOfRow(FLstTargets->item(row)) : nullptr;
    const int eventRow = FLstEvents->currentRow();
    // Noted per event, so that a later click on the same event row comes back to this target.
    if (eventRow >= 0 && eventRow < FEventRecos.size())
        FEventRecos[eventRow].LastTarget = chosen;
    // Must be set before FillCommands, because ShowParamPanel shows nothing without a current
    // target. ClickTargetRow, which would otherwise set it, is held back by the guard.
    FCurrentTarget = chosen;
    if (chosen)
        FillCommands(chosen, ACommand);
    UpdateActions();
}

void TFrame_InteractivePanel::FillCommands(TInteractiveTarget* ATarget, TInteractiveCommand* ACommand)
{
    TPanelFillGuard guard(FListboxCheckChangeAllowed);
    FLstCommands->clear();
    FreeParamPanel();
    if (!ATarget)
        return;
    FActCmdParallel->setChecked(ATarget->ExecMode == emParallel);
    // Targets store a component ID; here it is resolved to the component on the page.
    // UpdateActions and ActAddCmdExecute depend on the result: without a component no command can
    // be added.
    if (FPageWorker)
        ATarget->SetTargetCom(FPageWorker->RootGroup()->GetComByID(ATarget->TargetID, true));
    for (TInteractiveCommand* command : ATarget->CommandItems) {
        auto* row = new TNewListBoxItem(FLstCommands, command);
        const QString title = GetCommandTitle(command->CmdName);
        row->setText(title.isEmpty() ? command->CmdName : title);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        row->setCheckState(command->IsChecked ? Qt::Checked : Qt::Unchecked);
        row->CreateTool();
        // The strip's buttons act after their click has returned: the action may rebuild
        // the rows, strips included.
        const auto later = [this](QObject* AButton, std::function<void(int)> AProc) {
            // The row number is looked up when the timer fires and not captured, because rows move
            // after their strips were made. A button created in row 2 whose row was dragged to the
            // top acts on row 0.
            connect(static_cast<QAbstractButton*>(AButton), &QAbstractButton::clicked, this, [this, AButton, AProc] {
                QTimer::singleShot(0, this, [this, AButton, AProc] {
                    for (int i = 0; i < FLstCommands->count(); ++i) {
                        if (auto* item = CommandRow(i);
                            item && item->Lay_Tool() && item->Lay_Tool()->isAncestorOf(static_cast<QWidget*>(AButton)))
                            return AProc(i);
                    }
                });
            });
        };
        // The neighbour may not exist: moving row 0 up asks for row -1, which MoveCommandRow
        // ignores by its range check.
        later(row->Btn_MoveUp(), [this](int ARow) { MoveCommandRow(ARow, ARow - 1); });
        later(row->Btn_MoveDown(), [this](int ARow) { MoveCommandRow(ARow, ARow + 1); });
        // The delete action works on the selected command, so the row has to be selected first.
        // That selection also runs UpdateActions, which enables the action; a disabled one would
        // ignore trigger.
        later(row->Btn_Delete(), [this](int ARow) {
            FLstCommands->setCurrentRow(ARow);
            FActDeleteCmd->trigger();
        });
    }
    TInteractiveCommand* chosen =
        PanelListHolds<TInteractiveCommand>(ATarget->CommandItems, ACommand) ? ACommand : ATarget->CommandItems.First();
    const int eventRow = FLstEvents->currentRow();
    if (eventRow >= 0 && eventRow < FEventRecos.size())
        FEventRecos[eventRow].LastCommand = chosen;
    // The choice is kept in two places: FEventRecos holds the last command per event, the target
    // row the last command per target. ClickEventRow reads the first, ClickTargetRow the second.
    SetRememberedCommand(FLstTargets->currentItem(), chosen);
    // Called directly because the guard makes CommandSelectionChanged return before it loads a
    // frame.
    ShowParamPanel(chosen);
    FLstCommands->setCurrentRow(chosen ? ATarget->CommandItems.IndexOf(chosen) : -1);
    ShowToolOfSelectedRow();
    UpdateActions();
}

void TFrame_InteractivePanel::FreeParamPanel()
{
    // Deletes the frame at once instead of with deleteLater, so that when this returns no frame
    // refers to a command the caller goes on to remove.
    if (FParamPanel)
        delete FParamPanel.data();
    FParamPanel = nullptr;
}

void TFrame_InteractivePanel::ShowParamPanel(TInteractiveCommand* ACommand)
{
    FreeParamPanel();
    if (!ACommand || !FCurrentTarget)
        return;
    // The editor frame is found by the command's name. A command without a frame class leaves the
    // parameter column empty.
    const TVantInteractiveCmdFrameClass frameClass = GetFrameClass(ACommand->CmdName);
    if (frameClass.IsNone() || !frameClass.Create)
        return;
    QWidget* frame = nullptr;
    try {
        if (FPageWorker)
            FCurrentTarget->SetTargetCom(FPageWorker->RootGroup()->GetComByID(FCurrentTarget->TargetID, true));
        frame = frameClass.Create(FLayTargetParams);
        auto* panel = dynamic_cast<IInteractiveCmdParamPanel*>(frame);
        if (!panel) {
            delete frame;
            return;
        }
        // The callbacks are attached after the command is loaded, so that loading can neither take
        // a snapshot nor record an undo step.
        panel->SetCommandValue(FCurrentTarget, ACommand);
        panel->SetOnCmdValueChange([this](QObject*) { CmdValueChanged(); });
        panel->SetOnCommandValueChangeBefore([this](QObject*) { CmdValueChangeBefore(); });
        // The host takes the frame's size, and the scroll area shows scroll bars when that is
        // larger than the column.
        FLayTargetParams->resize(frame->size());
        frame->show();
        // Set last, so that a failure on the way leaves no half-loaded frame registered. In the
        // handler below frame is still null if Create itself failed, and deleting null does
        // nothing.
        FParamPanel = frame;
    } catch (const std::exception&) {
        // A frame that cannot load its command is not shown.
        delete frame;
        FParamPanel = nullptr;
    }
}

// =======================================================================================
// the parts

TInteractiveComSelector* TFrame_InteractivePanel::TargetComSelector() const
{
    return FTargetComSelector.data();
}

TInteractiveEntry* TFrame_InteractivePanel::SelectedEntry() const
{
    if (!FCurrentCom)
        return nullptr;
    const auto& entries = FCurrentCom->InteractiveEntries().Items;
    const int index = FEntriesBar->SelectedIndex();
    return index >= 0 && index < entries.Count() ? entries[index] : nullptr;
}

// Goes from the current row through FEventRecos to the event type and looks that up in the
// selected entry. The result is null for a supported event without data, so callers have to check
// it.
TInteractiveEvent* TFrame_InteractivePanel::SelectedEvent() const
{
    TInteractiveEntry* entry = SelectedEntry();
    const int row = FLstEvents->currentRow();
    if (!entry || row < 0 || row >= FEventRecos.size())
        return nullptr;
    return entry->Data.GetEvent(FEventRecos[row].EventType);
}

TInteractiveCommand* TFrame_InteractivePanel::SelectedCommand() const
{
    const TNewListBoxItem* row = CommandRow(FLstCommands->currentRow());
    // A row can be current without being selected, for instance after its selection was cleared,
    // so both are required.
    return row && FLstCommands->currentItem() && FLstCommands->currentItem()->isSelected() ? row->Command() : nullptr;
}

int TFrame_InteractivePanel::EventRowIndex(const QString& AEventType) const
{
    for (int i = 0; i < FEventRecos.size(); ++i)
        if (FEventRecos[i].EventType == AEventType)
            return i;
    return -1;
}

TInteractiveTarget* TFrame_InteractivePanel::TargetOfRow(const QListWidgetItem* AItem) const
{
    // A row without stored data yields 0 and thus null. The same holds for RememberedCommand.
    return AItem ? reinterpret_cast<TInteractiveTarget*>(AItem->data(KPanelTargetRole).value<quintptr>()) : nullptr;
}

TNewListBoxItem* TFrame_InteractivePanel::CommandRow(int ARow) const
{
    // The cast relies on FillCommands, which creates the rows of this list as TNewListBoxItem.
    // Rows of another kind must not be added to it.
    return ARow >= 0 && ARow < FLstCommands->count() ? static_cast<TNewListBoxItem*>(FLstCommands->item(ARow))
                                                     : nullptr;
}

TInteractiveCommand* TFrame_InteractivePanel::RememberedCommand(const QListWidgetItem* ATargetRow) const
{
    return ATargetRow ? reinterpret_cast<TInteractiveCommand*>(ATargetRow->data(KPanelRememberedRole).value<quintptr>())
                      : nullptr;
}

void TFrame_InteractivePanel::SetRememberedCommand(QListWidgetItem* ATargetRow, TInteractiveCommand* ACommand)
{
    // Setting any role raises itemChanged, so TargetItemChanged may run from here. It finds the
    // check state equal to the target's IsChecked and returns without recording anything.
    if (ATargetRow)
        ATargetRow->setData(KPanelRememberedRole, QVariant::fromValue(quintptr(ACommand)));
}

void TFrame_InteractivePanel::ShowToolOfSelectedRow()
{
    const int current = FLstCommands->currentRow();
    for (int i = 0; i < FLstCommands->count(); ++i) {
        if (QWidget* tool = CommandRow(i)->Lay_Tool())
            tool->setVisible(i == current);
    }
}

void TFrame_InteractivePanel::RememberPlace()
{
    if (!FCurrentCom)
        return;
    // This is a reference into the component, so the place survives when the panel shows another
    // component and comes back. Update falls back to it on a full rebuild.
    TInteractiveRecord& last = FCurrentCom->LastInteractiveRecord();
    InitiaInteractiveRecord(last);
    last.Entry = SelectedEntry();
    // The index is unsigned; without the clamp, -1 for no selected tab would become 4294967295.
    last.EntryIndex = quint32(std::max(0, FEntriesBar->SelectedIndex()));
    last.Event = SelectedEvent();
    last.Behaviour = last.Event ? last.Event->FirstBehaviour() : nullptr;
    last.Target = last.Event ? FCurrentTarget : nullptr;
    TInteractiveCommand* command = last.Target ? SelectedCommand() : nullptr;
    // An unchecked row's command is out of the target: it is no place to come back to.
    last.Command = command && last.Target->CommandItems.IndexOf(command) >= 0 ? command : nullptr;
}

void TFrame_InteractivePanel::UpdateActions()
{
    const int targets = FLstTargets->count();
    const int commands = FLstCommands->count();
    FActTargetP->setEnabled(targets > 0);
    FActCmdParallel->setEnabled(commands > 0);
    // Needs the component itself, not just a target, since the offered commands come from it.
    // FActAddTarget is absent here because Update sets it from the presence of a component.
    FActAddCmd->setEnabled(FCurrentTarget && FCurrentTarget->TargetCom());
    FActDeleteCmd->setEnabled(SelectedCommand() != nullptr);
    FActDeleteAllCmds->setEnabled(commands > 0);
    FActDeleteTarget->setEnabled(FLstTargets->currentItem() != nullptr);
    FActDeleteAllTargets->setEnabled(targets > 0);
}

// =======================================================================================
// selecting

void TFrame_InteractivePanel::SelectEntryTab(int AIndex)
{
    if (!FCurrentCom)
        return;
    const auto& entries = FCurrentCom->InteractiveEntries().Items;
    if (AIndex < 0 || AIndex >= entries.Count())
        return;
    if (FEntriesBar->SelectedIndex() != AIndex)
        FEntriesBar->SetSelectedIndex(AIndex);
    // Forgets the place in the former entry. If the new entry has no event to show, RememberPlace
    // is not reached in Update, and the old place would otherwise remain stored. The record built
    // below names just the entry, so Update picks its first checked event.
    InitiaInteractiveRecord(FCurrentCom->LastInteractiveRecord());
    TInteractiveRecord rec;
    InitiaInteractiveRecord(rec);
    rec.Entry = entries[AIndex];
    rec.EntryIndex = quint32(AIndex);
    Update(FCurrentCom, rec, false);
}

void TFrame_InteractivePanel::ClickEventRow(int ARow)
{
    if (!FListboxCheckChangeAllowed || !FCurrentCom || ARow < 0 || ARow >= FEventRecos.size())
        return;
    if (FLstEvents->currentRow() != ARow)
        FLstEvents->setCurrentRow(ARow);
    TInteractiveEntry* entry = SelectedEntry();
    TInteractiveEvent* event = entry ? entry->Data.GetEvent(FEventRecos[ARow].EventType) : nullptr;
    const TEventReco reco = FEventRecos[ARow];
    // Returns to the target and command last used under this event. Both pointers may be outdated;
    // FillTargets and FillCommands compare them with the live lists first. A null event empties
    // the two lists.
    FillTargets(event, reco.LastTarget, reco.LastCommand);
    RememberPlace();
}

void TFrame_InteractivePanel::ClickTargetRow(int ARow)
{
    if (!FListboxCheckChangeAllowed || !FCurrentCom || ARow < 0 || ARow >= FLstTargets->count())
        return;
    if (FLstTargets->currentRow() != ARow)
        FLstTargets->setCurrentRow(ARow);
    QListWidgetItem* row = FLstTargets->item(ARow);
    // Set before FillCommands, which reaches ShowParamPanel and its check of the current target.
    FCurrentTarget = TargetOfRow(row);
    FillCommands(FCurrentTarget, RememberedCommand(row));
    const int eventRow = FLstEvents->currentRow();
    if (eventRow >= 0 && eventRow < FEventRecos.size())
        FEventRecos[eventRow].LastTarget = FCurrentTarget;
    RememberPlace();
}

void TFrame_InteractivePanel::ClickCommandRow(int ARow)
{
    if (ARow >= 0 && ARow < FLstCommands->count())
        FLstCommands->setCurrentRow(ARow);
}

void TFrame_InteractivePanel::CommandSelectionChanged()
{
    // Runs even while lists are being filled, so the strips match the current row. What follows is
    // for user changes: the frame is replaced, and the choice is noted for the event, for the
    // target row and in the component's record. With nothing selected the command is null and the
    // parameter column is emptied.
    ShowToolOfSelectedRow();
    if (!FListboxCheckChangeAllowed || !FCurrentCom) {
        UpdateActions();
        return;
    }
    TInteractiveCommand* command = SelectedCommand();
    ShowParamPanel(command);
    const int eventRow = FLstEvents->currentRow();
    if (eventRow >= 0 && eventRow < FEventRecos.size())
        FEventRecos[eventRow].LastCommand = command;
    SetRememberedCommand(FLstTargets->currentItem(), command);
    RememberPlace();
    UpdateActions();
}

// =======================================================================================
// recording

std::unique_ptr<TInteractiveData> TFrame_InteractivePanel::TakeSnapshot() const
{
    // Copies the data of the whole selected entry, not only the part being edited, and the caller
    // owns the copy. It must be taken before the change. Without a selected entry it is null,
    // which RecordUndo treats as nothing to record.
    const TInteractiveEntry* entry = SelectedEntry();
    if (!entry)
        return nullptr;
    return std::unique_ptr<TInteractiveData>(entry->Data.AssignTo(nullptr));
}

void TFrame_InteractivePanel::RecordUndo(const TInteractiveData* AOldData, TInteractiveEntry* AEntry)
{
    if (!AOldData || !FCurrentCom || !FPageWorker || !FPageWorker->UndoManager())
        return;
    // The deleting actions pass the entry they noted at the start, because their
    // RefreshAfterChange has rebuilt the tabs by now and another tab, or none, may be selected.
    TInteractiveEntry* entry = AEntry ? AEntry : SelectedEntry();
    FPageWorker->UndoManager()->AddCommand(std::make_unique<TInteractiveCmd>(FCurrentCom, entry, *AOldData));
    // The window follows: the page's modified mark, save, undo and redo.
    FPageWorker->ContentChanged(CcComProperyChanged, this);
}

void TFrame_InteractivePanel::MarkPageModified()
{
    if (FPageWorker && FPageWorker->CurrentPage())
        FPageWorker->CurrentPage()->SetIsModified(true);
}

void TFrame_InteractivePanel::SavePageComs()
{
    if (FPageWorker && FPageWorker->CurrentPage())
        FPageWorker->SavePageComsData(false);
}

// Saves the page data and rebuilds the panel after a removal. The empty record makes Update go to
// the component's LastInteractiveRecord, so callers have to put the place to show there before
// calling.
void TFrame_InteractivePanel::RefreshAfterChange()
{
    SavePageComs();
    MarkPageModified();
    FreeParamPanel();
    TInteractiveRecord empty;
    InitiaInteractiveRecord(empty);
    Update(FCurrentCom, empty, true);
    if (FCurrentCom)
        FCurrentCom->update();
}

void TFrame_InteractivePanel::CmdValueChangeBefore()
{
    // The helper announces a change before it is made, even if the value then turns out the same.
    // Such an announcement leaves its snapshot here, and the next one replaces it.
    FCommandValueChangeBeforeInteractiveData = TakeSnapshot();
}

void TFrame_InteractivePanel::CmdValueChanged()
{
    if (!FCommandValueChangeBeforeInteractiveData)
        return;
    MarkPageModified();
    // Moving the snapshot out empties the member, so one announcement gives at most one undo step.
    // A second change notice without a new announcement ends at the check above.
    const std::unique_ptr<TInteractiveData> old = std::move(FCommandValueChangeBeforeInteractiveData);
    RecordUndo(old.get());
}

// =======================================================================================
// check boxes

void TFrame_InteractivePanel::EventItemChanged(QListWidgetItem* AItem)
{
    if (!FListboxCheckChangeAllowed || !FCurrentCom || !AItem)
        return;
    const int row = FLstEvents->row(AItem);
    TInteractiveEntry* entry = SelectedEntry();
    if (!entry || row < 0 || row >= FEventRecos.size())
        return;
    TInteractiveEvent* event = entry->Data.GetEvent(FEventRecos[row].EventType);
    const bool checked = AItem->checkState() == Qt::Checked;
    // itemChanged also comes for changes other than the check box. If the box already agrees with
    // the data, nothing was edited and no undo step is made.
    if (!event || event->IsChecked == checked)
        return;
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    event->IsChecked = checked;
    MarkPageModified();
    SavePageComs();
    RecordUndo(snapshot.get());
}

void TFrame_InteractivePanel::TargetItemChanged(QListWidgetItem* AItem)
{
    if (!FListboxCheckChangeAllowed || !FCurrentCom || !AItem)
        return;
    TInteractiveTarget* target = TargetOfRow(AItem);
    TInteractiveEvent* event = SelectedEvent();
    TInteractiveBehaviour* behaviour = event ? event->FirstBehaviour() : nullptr;
    const bool checked = AItem->checkState() == Qt::Checked;
    // Checks that the row's target belongs to the selected event before following the pointer,
    // then ignores notices that leave the check state as it was, such as those from
    // SetRememberedCommand.
    if (!behaviour || !PanelListHolds(behaviour->TargetItems, target) || target->IsChecked == checked)
        return;
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    target->IsChecked = checked;
    MarkPageModified();
    SavePageComs();
    RecordUndo(snapshot.get());
}

void TFrame_InteractivePanel::CommandItemChanged(QListWidgetItem* AItem)
{
    if (!FListboxCheckChangeAllowed || !FCurrentCom || !FCurrentTarget || !AItem)
        return;
    auto* row = static_cast<TNewListBoxItem*>(AItem);
    TInteractiveCommand* command = row->Command();
    if (!command)
        return;
    TInteractiveTarget* target = FCurrentTarget;
    const bool checked = AItem->checkState() == Qt::Checked;
    // The index tells who holds the command: 0 or more means the target does, -1 means it was
    // taken out and the row owns it. Together with the new check state it selects one of the three
    // cases below.
    const int index = target->CommandItems.IndexOf(command);
    std::unique_ptr<TInteractiveData> snapshot;
    if (!checked && index >= 0) {
        // The command leaves the target; the row keeps it until it is checked again.
        snapshot = TakeSnapshot();
        if (FParamPanel)
            FreeParamPanel();
        row->SetOwnedCommand(std::unique_ptr<TInteractiveCommand>(target->CommandItems.Take(index)));
        // The places that remember this command are cleared, because the row owns it now and
        // destroys it when the list is refilled.
        for (TEventReco& reco : FEventRecos)
            if (reco.LastCommand == command)
                reco.LastCommand = nullptr;
        for (int i = 0; i < FLstTargets->count(); ++i)
            if (RememberedCommand(FLstTargets->item(i)) == command)
                SetRememberedCommand(FLstTargets->item(i), nullptr);
    } else if (checked && index < 0) {
        snapshot = TakeSnapshot();
        // The target may have gained a command of the same name while the row was unchecked. That
        // one is then used, and the row's copy is dropped, instead of adding a second.
        TInteractiveCommand* found = target->CommandItems.FindByName(command->CmdName);
        if (!found) {
            found = new TInteractiveCommand;
            found->Assign(*command);
            found->IsChecked = true;
            target->CommandItems.Add(found);
            target->SetTargetCom(target->TargetCom());
        }
        // This destroys the command the row owned, so the variable command must not be used after
        // it. SetCommand then points the row at the one in the target.
        row->SetOwnedCommand(nullptr);
        row->SetCommand(found);
        if (FLstCommands->currentItem() == AItem)
            ShowParamPanel(found);
    } else if (checked && index >= 0 && !command->IsChecked) {
        snapshot = TakeSnapshot();
        command->IsChecked = true;
    } else {
        return;
    }
    MarkPageModified();
    RememberPlace();
    RecordUndo(snapshot.get());
    UpdateActions();
}

// =======================================================================================
// reordering

void TFrame_InteractivePanel::MoveTargetRow(int AFrom, int ATo)
{
    const int count = FLstTargets->count();
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count || AFrom == ATo)
        return;
    // moveRow wants the row before which to insert, counted before the move. Going down from 1 to
    // 2 therefore passes 3, going up from 2 to 1 passes 1. The data is not changed here: the
    // model's rowsMoved signal leads to TargetRowsMoved, which also handles a drag.
    FLstTargets->model()->moveRow(QModelIndex(), AFrom, QModelIndex(), ATo > AFrom ? ATo + 1 : ATo);
}

void TFrame_InteractivePanel::MoveCommandRow(int AFrom, int ATo)
{
    const int count = FLstCommands->count();
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count || AFrom == ATo)
        return;
    FLstCommands->model()->moveRow(QModelIndex(), AFrom, QModelIndex(), ATo > AFrom ? ATo + 1 : ATo);
}

void TFrame_InteractivePanel::TargetRowsMoved(int AFrom, int ATo)
{
    Q_UNUSED(AFrom);
    Q_UNUSED(ATo);
    TInteractiveEvent* event = SelectedEvent();
    TInteractiveBehaviour* behaviour = event ? event->FirstBehaviour() : nullptr;
    if (!FListboxCheckChangeAllowed || !behaviour)
        return;
    // The complete order is read back from the rows instead of being derived from the two row
    // numbers, so a drag and a call of MoveTargetRow end in the same result.
    QList<TInteractiveTarget*> order;
    for (int i = 0; i < FLstTargets->count(); ++i)
        order << TargetOfRow(FLstTargets->item(i));
    // Has to be copied before ReorderOwnedList changes the list. If the order proves unchanged,
    // the copy is simply dropped.
    std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    if (!ReorderOwnedList(behaviour->TargetItems, order))
        return;
    MarkPageModified();
    RememberPlace();
    RecordUndo(snapshot.get());
}

void TFrame_InteractivePanel::CommandRowsMoved(int AFrom, int ATo)
{
    Q_UNUSED(AFrom);
    Q_UNUSED(ATo);
    if (!FListboxCheckChangeAllowed || !FCurrentTarget)
        return;
    // Includes commands of unchecked rows, which the target does not hold and ReorderOwnedList
    // skips. With rows A, X, B and X unchecked, moving X to the top leaves the target at A, B, so
    // no undo step is recorded.
    QList<TInteractiveCommand*> order;
    for (int i = 0; i < FLstCommands->count(); ++i)
        order << CommandRow(i)->Command();
    std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    // The selection moved with its row.
    const bool changed = ReorderOwnedList(FCurrentTarget->CommandItems, order);
    ShowToolOfSelectedRow();
    if (!changed)
        return;
    MarkPageModified();
    RememberPlace();
    RecordUndo(snapshot.get());
}

// =======================================================================================
// actions

void TFrame_InteractivePanel::ActAddTargetExecute()
{
    if (!FCurrentCom || !FPageWorker)
        return;
    // One selector at a time: a further click does nothing while the last one still exists.
    if (FTargetComSelector)
        return;
    auto* selector = new TInteractiveComSelector();
    FTargetComSelector = selector;
    selector->OnSelected = [this](QObject*, TVantComponent* ACom) { TargetComSelected(ACom); };
    // Freed once the notice that closed it has returned.
    selector->CloseSelf = [selector] { selector->deleteLater(); };
    const TInteractiveEvent* event = SelectedEvent();
    selector->Popup(this, FBtnAddTarget, event ? event->EventType : QString(), FPageWorker);
}

void TFrame_InteractivePanel::TargetComSelected(TVantComponent* ASelTargetCom)
{
    // Guarded pointer, because closing the popup may lead to its deletion; it is tested again
    // before Release at the end.
    const QPointer<TInteractiveComSelector> selector = FTargetComSelector;
    if (selector)
        selector->ClosePopup();
    TVantGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    // The source is the single component selected on the page, which need not be the one shown
    // here. With none or several selected, the choice is ignored.
    if (active && active->SelItems().size() == 1 && ASelTargetCom) {
        // Looks the chosen component up again by its ID, so that one outside the current page's
        // root group is not accepted as a target.
        TVantComponent* found = FPageWorker->RootGroup()->GetComByID(ASelTargetCom->ID(), true);
        if (found && OnInteractiveTargetSelect) {
            TVantComponent* source = active->SelItems().first();
            // The new target goes into the entry whose tab is selected.
            TInteractiveEntry* entry =
                source == FCurrentCom ? SelectedEntry() : source->InteractiveEntries().Items.First();
            if (!entry)
                entry = source->InteractiveEntries().Items.First();
            const bool isStack = IsStackPanelCom(found);
            // The panel does not add the target itself; the owner does so through this callback.
            // For a stack panel it also passes the parameter name SelecedIndex with the value 0,
            // otherwise an empty name and an empty text.
            OnInteractiveTargetSelect(this, source, entry, found->ID(),
                                      isStack ? QStringLiteral("SelecedIndex") : QString(),
                                      isStack ? QVariant(0) : QVariant(QString()));
        }
    }
    if (selector)
        selector->Release();
}

void TFrame_InteractivePanel::ActAddCmdExecute()
{
    auto* targetCom = FCurrentTarget ? qobject_cast<TVantComponent*>(FCurrentTarget->TargetCom()) : nullptr;
    if (!targetCom)
        return;
    const TInteractiveCommandList& commands = targetCom->InteractiveCmdsSupported();
    if (commands.IsEmpty() || IsPopupPanelCom(targetCom))
        return;
    // The menu is rebuilt on each call, since the commands depend on the current target's
    // component. clear also deletes the former entries, which belong to the menu.
    FPopCmdItems->clear();
    for (const TInteractiveCommand* command : commands) {
        const QString title = command->GetTitle();
        QAction* item = FPopCmdItems->addAction(title.isEmpty() ? command->CmdName : title);
        item->setData(command->CmdName);
        const QString name = command->CmdName;
        connect(item, &QAction::triggered, this, [this, name] { AddCommandToTarget(name); });
    }
    FPopCmdItems->popup(FBtnAddCmd->mapToGlobal(QPoint(0, FBtnAddCmd->height())));
}

void TFrame_InteractivePanel::AddCommandToTarget(const QString& ACmdName)
{
    QListWidgetItem* row = FLstTargets->currentItem();
    TInteractiveTarget* target = TargetOfRow(row);
    auto* targetCom = target ? qobject_cast<TVantComponent*>(target->TargetCom()) : nullptr;
    TInteractiveEntry* entry = SelectedEntry();
    TInteractiveEvent* event = SelectedEvent();
    if (!FCurrentCom || !targetCom || !entry || !event)
        return;
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    // The component adds the command and returns the record of its place. That record is stored in
    // the component and given to Update, so the new command is the one opened afterwards.
    TInteractiveRecord rec = FCurrentCom->AddInteractiveCmd(entry, event->EventType, targetCom, ACmdName, true);
    rec.EntryIndex = quint32(FCurrentCom->InteractiveEntries().Items.IndexOf(entry));
    MarkPageModified();
    FCurrentCom->LastInteractiveRecord() = rec;
    RecordUndo(snapshot.get());
    Update(FCurrentCom, rec, true);
}

void TFrame_InteractivePanel::ActTargetPExecute()
{
    TInteractiveEvent* event = SelectedEvent();
    TInteractiveBehaviour* behaviour = event ? event->FirstBehaviour() : nullptr;
    if (!behaviour)
        return;
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    // A checkable action has already switched when triggered arrives, so isChecked is the new
    // state. The setChecked call in FillTargets does not raise triggered and so does not come
    // here.
    behaviour->ExecMode = FActTargetP->isChecked() ? emParallel : emSequence;
    MarkPageModified();
    RecordUndo(snapshot.get());
}

void TFrame_InteractivePanel::ActCmdParallelExecute()
{
    if (!FCurrentTarget)
        return;
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    FCurrentTarget->ExecMode = FActCmdParallel->isChecked() ? emParallel : emSequence;
    MarkPageModified();
    RecordUndo(snapshot.get());
}

void TFrame_InteractivePanel::RemoveCommandRow(TInteractiveCommand* ACommand)
{
    for (int i = 0; i < FLstCommands->count(); ++i) {
        TNewListBoxItem* row = CommandRow(i);
        if (row->Command() != ACommand)
            continue;
        // Asked before the row is deleted, as the row may own the command and take it along.
        // Otherwise the row goes first and the target's command after it, so list signals raised
        // by the removal still meet a live command.
        const bool owned = row->OwnsCommand();
        delete FLstCommands->takeItem(i);
        if (!owned && FCurrentTarget)
            FCurrentTarget->CommandItems.Remove(ACommand);
        return;
    }
}

void TFrame_InteractivePanel::RemoveTarget(TInteractiveTarget* ATarget)
{
    if (!ATarget)
        return;
    // Keeps the row removal from selecting and loading a neighbouring target while this one is
    // being taken apart.
    TPanelFillGuard guard(FListboxCheckChangeAllowed);
    for (int i = 0; i < FLstTargets->count(); ++i) {
        if (TargetOfRow(FLstTargets->item(i)) == ATarget) {
            delete FLstTargets->takeItem(i);
            break;
        }
    }
    FreeParamPanel();
    FLstCommands->clear();
    ATarget->CommandItems.Clear();
    if (FCurrentTarget == ATarget)
        FCurrentTarget = nullptr;
    TInteractiveEntry* entry = SelectedEntry();
    TInteractiveEvent* event = SelectedEvent();
    // Copied, because the target that holds the string is itself removed by the next call.
    const QString targetID = ATarget->TargetID;
    if (event)
        event->RemoveTargetByID(targetID);
    TInteractiveRecord& last = FCurrentCom->LastInteractiveRecord();
    last.Command = nullptr;
    last.Target = nullptr;
    // An event without targets is removed from the entry as well. On the next Update its row
    // appears disabled and unchecked.
    if (FLstTargets->count() == 0) {
        FLstTargets->setCurrentRow(-1);
        if (entry && event)
            entry->Data.EventItems.Remove(event);
        FLstEvents->setCurrentRow(-1);
        last.Event = nullptr;
        last.Behaviour = nullptr;
    }
}

void TFrame_InteractivePanel::ActDeleteCmdExecute()
{
    TInteractiveCommand* command = SelectedCommand();
    if (!FCurrentCom || !command)
        return;
    TInteractiveEntry* entry = SelectedEntry();
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    // A target is not kept without commands: deleting its last row removes the target, and with
    // the last target also the event.
    if (FLstCommands->count() == 1)
        RemoveTarget(FCurrentTarget);
    else
        RemoveCommandRow(command);
    const TNewListBoxItem* first = CommandRow(0);
    // Set before RefreshAfterChange, which reads the record to decide what to show: the first
    // remaining command, or none if the target went too.
    FCurrentCom->LastInteractiveRecord().Command = first ? first->Command() : nullptr;
    RefreshAfterChange();
    RecordUndo(snapshot.get(), entry);
}

void TFrame_InteractivePanel::ActDeleteAllCmdsExecute()
{
    if (!FCurrentCom || FLstCommands->count() == 0)
        return;
    TInteractiveEntry* entry = SelectedEntry();
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    TInteractiveTarget* target = FCurrentTarget;
    // Each call removes one row, and counting down keeps i a valid row number as the list shrinks.
    // RemoveTarget then drops the emptied target.
    for (int i = FLstCommands->count() - 1; i >= 0; --i)
        RemoveCommandRow(CommandRow(i)->Command());
    FCurrentCom->LastInteractiveRecord().Command = nullptr;
    SetRememberedCommand(FLstTargets->currentItem(), nullptr);
    RemoveTarget(target);
    RefreshAfterChange();
    RecordUndo(snapshot.get(), entry);
}

void TFrame_InteractivePanel::ActDeleteTargetExecute()
{
    if (!FCurrentCom || !FCurrentTarget)
        return;
    TInteractiveEntry* entry = SelectedEntry();
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    RemoveTarget(FCurrentTarget);
    RefreshAfterChange();
    RecordUndo(snapshot.get(), entry);
}

void TFrame_InteractivePanel::ActDeleteAllTargetsExecute()
{
    if (!FCurrentCom || FLstTargets->count() == 0)
        return;
    TInteractiveEntry* entry = SelectedEntry();
    const std::unique_ptr<TInteractiveData> snapshot = TakeSnapshot();
    // Ends because RemoveTarget takes out the row it was called for. The call for the last row
    // also removes the event from the entry, so the snapshot above is what undo has to restore all
    // of it.
    while (FLstTargets->count() > 0)
        RemoveTarget(TargetOfRow(FLstTargets->item(FLstTargets->count() - 1)));
    FCurrentCom->LastInteractiveRecord().Target = nullptr;
    FCurrentCom->LastInteractiveRecord().Command = nullptr;
    RefreshAfterChange();
    RecordUndo(snapshot.get(), entry);
}
