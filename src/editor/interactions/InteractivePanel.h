#pragma once
// TFrame_InteractivePanel: the interaction editor docked under the work area. It shows the
// interactions of one component: its entries as tabs at the bottom, the events the
// component supports, the targets of the selected event, the commands of the selected
// target and the editor frame of the selected command. Every edit changes the
// component's entries in place, marks the page modified and records one TInteractiveCmd;
// the component's LastInteractiveRecord keeps where the user last looked, so that the
// next Update of that component comes back to the same place.

#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "interactions/InteractiveEntries.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class TInteractiveComSelector;
class TUXSpeedButton;
class TUxTabButtonBar;
class TVantComponent;
class TVantLinkDragButton;
class TVantPageWorker;

// A target component was chosen for the entry of a source (the panel's tree or the link
// drag handle); the host completes the choice (TInteractiveTargetComSelector.Done).
using TInteractiveTargetSelectEvent =
    std::function<void(QObject* Sender, TVantComponent* ASourceCom, TInteractiveEntry* AEntry,
                       const QString& ANewTargetID, const QString& AParamName, const QVariant& AValue)>;

// A command row: the command it shows, and the strip of move and delete buttons that the
// selected row shows at its right end. An unchecked row owns the command it was showing
// (the command is out of the target's list until the row is checked again).
class TNewListBoxItem : public QListWidgetItem {
public:
    TNewListBoxItem(QListWidget* AList, TInteractiveCommand* ACommand);
    ~TNewListBoxItem() override;

    TInteractiveCommand* Command() const { return FCommand; }
    void SetCommand(TInteractiveCommand* ACommand) { FCommand = ACommand; }
    // Takes the command over (out of its target's list) or gives up a command it owns.
    void SetOwnedCommand(std::unique_ptr<TInteractiveCommand> ACommand);
    bool OwnsCommand() const { return FOwned != nullptr; }

    // The tool strip and its buttons (made by CreateTool, hidden at first).
    QWidget* Lay_Tool() const { return FLayTool; }
    TUXSpeedButton* Btn_MoveUp() const { return FBtnMoveUp; }
    TUXSpeedButton* Btn_MoveDown() const { return FBtnMoveDown; }
    TUXSpeedButton* Btn_Delete() const { return FBtnDelete; }
    void CreateTool();

private:
    TInteractiveCommand* FCommand = nullptr;
    std::unique_ptr<TInteractiveCommand> FOwned;
    QPointer<QWidget> FLayTool;
    TUXSpeedButton* FBtnMoveUp = nullptr;
    TUXSpeedButton* FBtnMoveDown = nullptr;
    TUXSpeedButton* FBtnDelete = nullptr;
};

class TFrame_InteractivePanel : public QWidget {
    Q_OBJECT
public:
    // The height of the title bar.
    static constexpr int KTitleBarHeight = 28;

    explicit TFrame_InteractivePanel(QWidget* AOwner = nullptr);
    ~TFrame_InteractivePanel() override;

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    void SetPageWorker(TVantPageWorker* AValue) { FPageWorker = AValue; }
    TVantComponent* CurrentCom() const { return FCurrentCom; }
    int TitleBarHeight() const;
    TVantLinkDragButton* LinkDragBtn() const { return FLinkDragBtn; }
    TInteractiveTargetSelectEvent OnInteractiveTargetSelect;

    // Shows the component at the place the record names (entry, event, target, command;
    // any of them may be missing). IsClearAll also rebuilds the entry tabs.
    void Update(TVantComponent* ACurrentCom, const TInteractiveRecord& ARec, bool IsClearAll);
    // After an edit of the page: when the component's items or name changed (a list's or
    // tab bar's text, a rename), the entry tabs and the title row show them at once.
    void FollowCurrentCom();
    // The text of the entry tabs: the entries' titles, else the component's name.
    static QString EntriesBarText(TVantComponent* ACom);
    // Empties the lists and frees the editor frame; IsClearAll also empties the tabs.
    void Clear(bool IsClearAll);
    // Shows or hides the header and the lists together.
    void Enable();
    void Disable();
    bool IsEnabledPanel() const;

    // ---- the parts, for the host and for tests ----
    TUxTabButtonBar* EntriesBar() const { return FEntriesBar; }
    QListWidget* Lst_Events() const { return FLstEvents; }
    QListWidget* Lst_Targets() const { return FLstTargets; }
    QListWidget* Lst_Commands() const { return FLstCommands; }
    QWidget* Lay_Header() const { return FLayHeader; }
    QWidget* Lay_Main() const { return FLayMain; }
    QWidget* Lay_TargetParams() const { return FLayTargetParams; }
    // The command editor frame shown (nullptr when none).
    QWidget* ParamPanel() const { return FParamPanel; }
    TUXSpeedButton* Btn_Add_Target() const { return FBtnAddTarget; }
    TUXSpeedButton* Btn_Add_Cmd() const { return FBtnAddCmd; }
    TUXSpeedButton* Btn_Target_Menu() const { return FBtnTargetMenu; }
    TUXSpeedButton* Btn_Cmd_Menu() const { return FBtnCmdMenu; }
    QAction* Act_AddTarget() const { return FActAddTarget; }
    QAction* Act_AddCmd() const { return FActAddCmd; }
    QAction* Act_Target_P() const { return FActTargetP; }
    QAction* Act_DeleteTarget() const { return FActDeleteTarget; }
    QAction* Act_DeleteAllTargets() const { return FActDeleteAllTargets; }
    QAction* Act_CmdParallel() const { return FActCmdParallel; }
    QAction* Act_DeleteCmd() const { return FActDeleteCmd; }
    QAction* Act_DeleteAllCmds() const { return FActDeleteAllCmds; }
    QMenu* Pop_Target_Drop() const { return FPopTargetDrop; }
    QMenu* Pop_Cmd_Drop() const { return FPopCmdDrop; }
    QMenu* Pop_CmdItems() const { return FPopCmdItems; }
    // The target-choosing popup while it is open.
    TInteractiveComSelector* TargetComSelector() const;
    // The target shown and the entry of the selected tab.
    TInteractiveTarget* CurrentTarget() const { return FCurrentTarget; }
    TInteractiveEntry* SelectedEntry() const;
    TInteractiveEvent* SelectedEvent() const;
    TInteractiveCommand* SelectedCommand() const;

    // ---- what the user does ----
    // A click on a tab, an event, a target or a command row.
    void SelectEntryTab(int AIndex);
    void ClickEventRow(int ARow);
    void ClickTargetRow(int ARow);
    void ClickCommandRow(int ARow);
    // Adds the command of that name (a title of Pop_CmdItems) to the shown target.
    void AddCommandToTarget(const QString& ACmdName);
    // Moves a target or a command row (and its target or command) from one place to another.
    void MoveTargetRow(int AFrom, int ATo);
    void MoveCommandRow(int AFrom, int ATo);
    // Enables the actions for what the lists hold.
    void UpdateActions();

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void BuildFrame();
    void BuildActions();
    QListWidget* NewList(const QString& AObjectName, bool AIsDraggable);

    void FillTargets(TInteractiveEvent* AEvent, TInteractiveTarget* ATarget, TInteractiveCommand* ACommand);
    void FillCommands(TInteractiveTarget* ATarget, TInteractiveCommand* ACommand);
    void ShowParamPanel(TInteractiveCommand* ACommand);
    void FreeParamPanel();
    // A copy of the selected entry's data; nullptr without component or entry.
    std::unique_ptr<TInteractiveData> TakeSnapshot() const;
    // One TInteractiveCmd of the entry (the selected one when none is given).
    void RecordUndo(const TInteractiveData* AOldData, TInteractiveEntry* AEntry = nullptr);
    void MarkPageModified();
    void SavePageComs();
    void RefreshAfterChange();
    void RemoveCommandRow(TInteractiveCommand* ACommand);
    void RemoveTarget(TInteractiveTarget* ATarget);
    // The record with every reference that no longer lies in the component's data dropped.
    TInteractiveRecord CheckedRecord(const TInteractiveRecord& ARec) const;
    // Writes what the panel shows into the component's LastInteractiveRecord.
    void RememberPlace();

    int EventRowIndex(const QString& AEventType) const;
    TInteractiveTarget* TargetOfRow(const QListWidgetItem* AItem) const;
    TNewListBoxItem* CommandRow(int ARow) const;
    TInteractiveCommand* RememberedCommand(const QListWidgetItem* ATargetRow) const;
    void SetRememberedCommand(QListWidgetItem* ATargetRow, TInteractiveCommand* ACommand);
    void ShowToolOfSelectedRow();

    // ---- handlers ----
    void EventItemChanged(QListWidgetItem* AItem);
    void TargetItemChanged(QListWidgetItem* AItem);
    void CommandItemChanged(QListWidgetItem* AItem);
    void TargetRowsMoved(int AFrom, int ATo);
    void CommandRowsMoved(int AFrom, int ATo);
    void CommandSelectionChanged();
    void ActAddTargetExecute();
    void ActAddCmdExecute();
    void ActTargetPExecute();
    void ActCmdParallelExecute();
    void ActDeleteTargetExecute();
    void ActDeleteAllTargetsExecute();
    void ActDeleteCmdExecute();
    void ActDeleteAllCmdsExecute();
    void TargetComSelected(TVantComponent* ASelTargetCom);
    void CmdValueChangeBefore();
    void CmdValueChanged();

    QPointer<TVantComponent> FCurrentCom;
    QMetaObject::Connection FCurrentComDestroyed;
    TVantPageWorker* FPageWorker = nullptr;
    TInteractiveTarget* FCurrentTarget = nullptr;
    QPointer<QWidget> FParamPanel;
    QPointer<TInteractiveComSelector> FTargetComSelector;
    TVantLinkDragButton* FLinkDragBtn = nullptr;
    bool FListboxCheckChangeAllowed = true;
    std::unique_ptr<TInteractiveData> FCommandValueChangeBeforeInteractiveData;
    // The events of Lst_Events, row by row, with the target and command last shown under each.
    TEventRecoList FEventRecos;
    // A move of rows made by the panel itself (its data is moved by the caller).
    bool FMovingRows = false;

    QWidget* FRectTitlebar = nullptr;
    QWidget* FLayHeader = nullptr;
    QWidget* FLayMain = nullptr;
    QLabel* FLabEvents = nullptr;
    QLabel* FLabTargets = nullptr;
    QLabel* FLabComands = nullptr;
    QLabel* FLabParams = nullptr;
    TUXSpeedButton* FBtnAddTarget = nullptr;
    TUXSpeedButton* FBtnAddCmd = nullptr;
    TUXSpeedButton* FBtnTargetMenu = nullptr;
    TUXSpeedButton* FBtnCmdMenu = nullptr;
    TUxTabButtonBar* FEntriesBar = nullptr;
    QListWidget* FLstEvents = nullptr;
    QListWidget* FLstTargets = nullptr;
    QListWidget* FLstCommands = nullptr;
    QScrollArea* FScrollBoxTargetParams = nullptr;
    QWidget* FLayTargetParams = nullptr;
    QAction* FActAddTarget = nullptr;
    QAction* FActAddCmd = nullptr;
    QAction* FActTargetP = nullptr;
    QAction* FActDeleteTarget = nullptr;
    QAction* FActDeleteAllTargets = nullptr;
    QAction* FActCmdParallel = nullptr;
    QAction* FActDeleteCmd = nullptr;
    QAction* FActDeleteAllCmds = nullptr;
    QMenu* FPopTargetDrop = nullptr;
    QMenu* FPopCmdDrop = nullptr;
    QMenu* FPopTaraget = nullptr;
    QMenu* FPopCmd = nullptr;
    QMenu* FPopCmdItems = nullptr;
};

// The picture of the panel and its dialogs ("Resource/images/" + name); a null image when
// missing.
QImage InteractionPicture(const QString& AName);
