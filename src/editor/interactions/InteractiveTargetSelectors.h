#pragma once
// Choosing an interaction target. TComponentTreeView lists the components of a page that
// may be targets; TInteractiveComSelector shows it in a popup above the panel's add
// button, with "链接到自己" to choose the source itself; TInteractiveTargetComSelector.Done
// then asks which event and command (TFrm_InteractionSet) and adds the command to the
// source's entry. CompleteInteractiveTargetSelect is what the main window does with a
// chosen target: Done, the question whether the target should become a popup panel for
// "Popup State Change", one undo step and the refreshed panel.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTreeWidget>
#include <QVariant>
#include <functional>

#include "interactions/InteractiveEntries.h"

class QFrame;
class TFrame_InteractivePanel;
class TVantComponent;
class TVantPageWorker;

// A tree of the page's components that may be interaction targets: the children of
// composite containers (popup, stack, content panels, scroll views) are not listed, the
// container itself is; a component that may not be a target is left out with its
// children. The item of the page's selected component carries the marker picture.
class TComponentTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TComponentTreeView(QWidget* AOwner = nullptr);

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    // Builds the tree from the page worker's root group.
    void SetPageWorker(TVantPageWorker* AValue);
    // Called with the component of a double-clicked item.
    std::function<void(TVantComponent*)> ClickProc;

    // The component of an item (nullptr when it is gone) and the item of a component.
    static TVantComponent* ComOfItem(const QTreeWidgetItem* AItem);
    QTreeWidgetItem* ItemOfCom(const TVantComponent* ACom) const;
    // Whether the item shows the marker.
    static bool IsMarked(const QTreeWidgetItem* AItem);

private:
    void AddChildren(const class TVantGroupBase* AGroup, QTreeWidgetItem* AParentItem, const TVantComponent* ASource);

    TVantPageWorker* FPageWorker = nullptr;
    QImage FSelectedBmp;
};

using TInteractiveTargetComSelectEvent = std::function<void(QObject* Sender, TVantComponent* ASelTargetCom)>;

// The popup that chooses one target; it lives for one choice.
class TInteractiveComSelector : public QObject {
    Q_OBJECT
public:
    explicit TInteractiveComSelector(QObject* AOwner = nullptr);
    ~TInteractiveComSelector() override;

    // Opens the chooser (300 x 400) above APlacementTarget, inside AParent's window.
    void Popup(QWidget* AParent, QWidget* APlacementTarget, const QString& AEventType, TVantPageWorker* APageWorker);
    // Closes the popup without releasing the selector.
    void ClosePopup();
    // Runs CloseSelf (once).
    void Release();
    // "链接到自己": the page's selected component becomes the choice.
    void LinkToSelf();

    QFrame* PopupWidget() const { return FPopup; }
    TComponentTreeView* Tree() const { return FTree; }
    const QString& CurrentEventType() const { return FCurrentEventType; }

    TInteractiveTargetComSelectEvent OnSelected;
    std::function<void(TVantComponent*)> SelectedProc;
    std::function<void()> CloseSelf;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Choose(TVantComponent* ACom);

    QPointer<QFrame> FPopup;
    TComponentTreeView* FTree = nullptr;
    TVantPageWorker* FPageWorker = nullptr;
    bool FAutoRelease = true;
    bool FReleased = false;
    QString FCurrentEventType;
};

// One per main window: completes the choice of a target.
class TInteractiveTargetComSelector {
public:
    TVantPageWorker* PageWorker() const { return FPageWorker; }
    void SetPageWorker(TVantPageWorker* AValue) { FPageWorker = AValue; }
    // The window the event and command dialog is shown over.
    QWidget* DialogOwner = nullptr;

    // Asks the event and the command for the target of ID ANewTargetID and adds the
    // command to the source's entry; true when a command was added (ResultRec then names
    // it). A parameter AParamName that cannot take AValue raises TVantException
    // "TInteractiveTargetComSelector.Done - AValue miss, please check it." after the
    // command was added.
    bool Done(TVantComponent* ASelCom, TInteractiveEntry* AEntry, TInteractiveRecord& ResultRec, const QVariant& AValue,
              const QString& AParamName, const QString& ANewTargetID);
    const QList<TVantComponent*>& CurrentComList() const { return FCurrentComList; }

private:
    TVantPageWorker* FPageWorker = nullptr;
    QList<TVantComponent*> FCurrentComList;
};

// The host's answer to a chosen target: Done; for "Popup State Change" on a target that is
// no popup panel the question "需要把选择的组件转为弹出面板…" (unless the setting
// "isPromptTransToPopupPanel" of "app" is off), whose Yes moves the target into a new popup
// panel that the source opens and whose No leaves the entry as it was; one
// TInteractiveCmd; the panel shows the new command. A refused or failed choice leaves the
// entry as it was and records nothing. False when nothing was added.
bool CompleteInteractiveTargetSelect(TInteractiveTargetComSelector& ASelector, TFrame_InteractivePanel* APanel,
                                     TVantComponent* ASourceCom, TInteractiveEntry* AEntry, const QString& ANewTargetID,
                                     const QString& AParamName, const QVariant& AValue);

// Whether a component is a composite container whose parts are not targets of their own.
bool IsCompositeTargetContainer(const TVantComponent* ACom);
// Whether a component is a popup panel (hover panels included).
bool IsPopupPanelCom(const TVantComponent* ACom);
// Whether a component is a stack panel.
bool IsStackPanelCom(const TVantComponent* ACom);
