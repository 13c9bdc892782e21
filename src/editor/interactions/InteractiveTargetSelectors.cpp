/*
 * Lists the components that may be an interaction's target, lets the user choose one in a popup
 * and adds a command for it to the source component's entry. A double-clicked tree item and the
 * link to the source itself both end in Choose, which hands the component to the selector's
 * callbacks. CompleteInteractiveTargetSelect works from the target's ID: it copies the entry's
 * data, lets Done ask for event and command, and may have the target turned into a popup panel. If
 * the parameter or the panel fails, the copy goes back into the entry; on success it becomes the
 * undo state. The page worker has to be set before any of this.
 */
#include "editor/interactions/InteractiveTargetSelectors.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "components/InteractivePanels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/FormInteractionSet.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/undo/UndoManager.h"
#include "editor/undo/UndoPanelCommands.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"

namespace {

// Roles from Qt::UserRole upwards are free for application data. AddChildren writes both;
// ComOfItem and IsMarked read them back.
constexpr int KSelectorComRole = Qt::UserRole;
constexpr int KSelectorMarkRole = Qt::UserRole + 1;
// Compared with the name of the command that Done added, and used again to add the command for the
// new panel.
const QString KSelectorPopupCmd = QStringLiteral("Popup State Change");

} // namespace

// The cast goes by the object's dynamic type, so what counts is that its class implements
// IVantPopupPanel. A null ACom gives false.
bool IsPopupPanelCom(const TVantComponent* ACom)
{
    return dynamic_cast<const IVantPopupPanel*>(ACom) != nullptr;
}

bool IsStackPanelCom(const TVantComponent* ACom)
{
    return dynamic_cast<const IVantStackPanel*>(ACom) != nullptr;
}

// One matching interface is enough. AddChildren asks this to decide whether to descend into a
// listed component.
bool IsCompositeTargetContainer(const TVantComponent* ACom)
{
    return dynamic_cast<const ICompositeCom*>(ACom) || dynamic_cast<const IVantPopupPanel*>(ACom) ||
        dynamic_cast<const IVantStackPanel*>(ACom) || dynamic_cast<const IVantContentPanel*>(ACom);
}

// =======================================================================================
// TComponentTreeView

TComponentTreeView::TComponentTreeView(QWidget* AOwner) : QTreeWidget(AOwner)
{
    setObjectName(QStringLiteral("ComponentTreeView"));
    setHeaderHidden(true);
    setIndentation(17);
    setColumnCount(1);
    setIconSize(QSize(12, 12));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QTreeWidget { background: #FFFFFF; outline: none; }"
                                 "QTreeWidget::item { height: 24px; color: #333333; }"
                                 "QTreeWidget::item:hover { background: #EEF9FA; }"
                                 "QTreeWidget::item:selected { background: #41C7D6; color: #FFFFFF; }"));
    const QImage marker = InteractionPicture(QStringLiteral("tree_circle"));
    FSelectedBmp = marker;
    // ClickProc is looked up at each double click, so it may be set or replaced after
    // construction.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem, int) {
        TVantComponent* com = ComOfItem(AItem);
        if (com && ClickProc)
            ClickProc(com);
    });
}

TVantComponent* TComponentTreeView::ComOfItem(const QTreeWidgetItem* AItem)
{
    if (!AItem)
        return nullptr;
    return qobject_cast<TVantComponent*>(AItem->data(0, KSelectorComRole).value<QObject*>());
}

// Walks the whole tree item by item, so the cost grows with the number of listed components;
// nullptr when the component has no item.
QTreeWidgetItem* TComponentTreeView::ItemOfCom(const TVantComponent* ACom) const
{
    for (QTreeWidgetItemIterator it(const_cast<TComponentTreeView*>(this)); *it; ++it) {
        if (ComOfItem(*it) == ACom)
            return *it;
    }
    return nullptr;
}

// Reads the stored flag, not the icon, so a marked item still answers true when the marker picture
// could not be loaded.
bool TComponentTreeView::IsMarked(const QTreeWidgetItem* AItem)
{
    return AItem && AItem->data(0, KSelectorMarkRole).toBool();
}

void TComponentTreeView::SetPageWorker(TVantPageWorker* AValue)
{
    FPageWorker = AValue;
    clear();
    if (!AValue || !AValue->RootGroup())
        return;
    const TVantGroup* active = AValue->ActiveGroup();
    // With several components selected the first counts as the source. With none the source is
    // null, which equals no child, so nothing gets marked.
    const TVantComponent* source = active && !active->SelItems().isEmpty() ? active->SelItems().first() : nullptr;
    AddChildren(AValue->RootGroup(), nullptr, source);
    expandAll();
}

void TComponentTreeView::AddChildren(const TVantGroupBase* AGroup, QTreeWidgetItem* AParentItem,
                                     const TVantComponent* ASource)
{
    for (TVantComponent* child : AGroup->Items()) {
        if (!child->IsSupportSetAsTarget())
            continue;
        // Constructing the item with its parent appends it and gives the tree ownership; clear()
        // in SetPageWorker deletes it.
        auto* item = AParentItem ? new QTreeWidgetItem(AParentItem) : new QTreeWidgetItem(this);
        item->setText(0, child->Caption());
        item->setData(0, KSelectorComRole, QVariant::fromValue(static_cast<QObject*>(child)));
        // A source inside a composite container gets no mark anywhere, because the recursion stops
        // at the container.
        const bool marked = child == ASource;
        item->setData(0, KSelectorMarkRole, marked);
        if (marked && !FSelectedBmp.isNull())
            item->setIcon(0, QIcon(QPixmap::fromImage(FSelectedBmp)));
        // The parts of a composite container are no targets of their own.
        if (IsCompositeTargetContainer(child))
            continue;
        if (const auto* group = qobject_cast<const TVantGroup*>(child))
            AddChildren(group, item, ASource);
    }
}

// =======================================================================================
// TInteractiveComSelector

TInteractiveComSelector::TInteractiveComSelector(QObject* AOwner) : QObject(AOwner)
{
}

TInteractiveComSelector::~TInteractiveComSelector()
{
    // The popup may already have been deleted with its parent, which the QPointer shows. The
    // filter goes first, so that no event from the popup's teardown can reach eventFilter and run
    // CloseSelf during destruction.
    if (FPopup) {
        FPopup->removeEventFilter(this);
        delete FPopup.data();
    }
}

void TInteractiveComSelector::Popup(QWidget* AParent, QWidget* APlacementTarget, const QString& AEventType,
                                    TVantPageWorker* APageWorker)
{
    FPageWorker = APageWorker;
    FCurrentEventType = AEventType;
    auto* popup = new QFrame(AParent, Qt::Popup);
    // The style sheet's #InteractiveComSelector rule matches this object name; changing one
    // without the other loses background and border.
    popup->setObjectName(QStringLiteral("InteractiveComSelector"));
    popup->setStyleSheet(QStringLiteral("#InteractiveComSelector { background: #FFFFFF; border: 1px solid #5A5A5A; }"));
    popup->resize(300, 400);
    FPopup = popup;
    popup->installEventFilter(this);

    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(0);
    auto* header = new QWidget(popup);
    header->setFixedHeight(30);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(10, 0, 0, 0);
    auto* self = new QLabel(header);
    self->setObjectName(QStringLiteral("Lab_LinkToSelf"));
    self->setTextFormat(Qt::RichText);
    self->setText(QStringLiteral("<a href=\"self\" style=\"color:#2F80ED;\">链接到自己</a>"));
    self->setCursor(Qt::PointingHandCursor);
    connect(self, &QLabel::linkActivated, this, [this](const QString&) { LinkToSelf(); });
    headerLayout->addWidget(self);
    headerLayout->addStretch(1);
    layout->addWidget(header);
    FTree = new TComponentTreeView(popup);
    FTree->ClickProc = [this](TVantComponent* ACom) { Choose(ACom); };
    layout->addWidget(FTree, 1);
    FTree->SetPageWorker(APageWorker);

    // Above the placement target, inside the screen.
    QPoint place(0, 0);
    // A target whose top left is at (500, 600) on the screen puts the 400 high popup at (500,
    // 200).
    if (APlacementTarget)
        place = APlacementTarget->mapToGlobal(QPoint(0, 0)) - QPoint(0, popup->height());
    if (const QScreen* screen = APlacementTarget ? APlacementTarget->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. On an area from 0 to 1919 x is held within 0 to 1619; on one narrower
        // than the popup it stays at the left edge.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - popup->height())));
    }
    popup->move(place);
    popup->show();
}

void TInteractiveComSelector::ClosePopup()
{
    // Must be cleared before close(), whose Hide event would otherwise make eventFilter call
    // Release. It is not set again, so whoever calls this has to see to the selector's release.
    FAutoRelease = false;
    if (FPopup)
        FPopup->close();
}

void TInteractiveComSelector::Release()
{
    if (FReleased)
        return;
    // Set before the callback, so that a Release from within CloseSelf returns at once. Nothing of
    // the object is touched after CloseSelf, which may destroy it.
    FReleased = true;
    if (CloseSelf)
        CloseSelf();
}

// Does nothing without an active group or a selection; otherwise the first selected component goes
// the same way as a double-clicked one.
void TInteractiveComSelector::LinkToSelf()
{
    const TVantGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    if (!active || active->SelItems().isEmpty())
        return;
    Choose(active->SelItems().first());
}

void TInteractiveComSelector::Choose(TVantComponent* ACom)
{
    // OnSelected may delete this selector. The guard then turns null, and SelectedProc, a member,
    // is not read any more.
    const QPointer<TInteractiveComSelector> guard(this);
    if (OnSelected)
        OnSelected(this, ACom);
    if (guard && SelectedProc)
        SelectedProc(ACom);
}

bool TInteractiveComSelector::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The popup closed (a click outside it, Escape): the selector goes unless a choice
    // closed it.
    if (AWatched == FPopup && AEvent->type() == QEvent::Hide && FAutoRelease)
        Release();
    return QObject::eventFilter(AWatched, AEvent);
}

// =======================================================================================
// TInteractiveTargetComSelector

bool TInteractiveTargetComSelector::Done(TVantComponent* ASelCom, TInteractiveEntry* AEntry,
                                         TInteractiveRecord& ResultRec, const QVariant& AValue,
                                         const QString& AParamName, const QString& ANewTargetID)
{
    // List and record are reset before the checks, so an early return leaves no result of a former
    // call behind.
    FCurrentComList.clear();
    InitiaInteractiveRecord(ResultRec);
    if (!ASelCom || !AEntry || !FPageWorker)
        return false;
    TVantComponent* target = FPageWorker->RootGroup()->GetComByID(ANewTargetID, true);
    if (!target)
        return false;
    FCurrentComList << ASelCom;

    QString eventType;
    QString commandName;
    int result = mrCancel;
    {
        // The form lives only in this block; the chosen names are copied out before it is
        // destroyed.
        TFrm_InteractionSet form(DialogOwner);
        form.SetCom(ASelCom, target);
        TAlertRequest request;
        request.Operation = TAlertOperation::Ok;
        request.Buttons = {BtOk};
        request.Title = form.Title();
        result = TAlert::Run(&form, request);
        eventType = form.SelEventType();
        commandName = form.SelCommandName();
    }
    // Without an event that suits the target there is nothing to add the command under.
    if (result != mrOk || commandName.isEmpty() || eventType.isEmpty())
        return false;
    // An empty reason means the target is accepted. Up to this point the entry is unchanged, so
    // each false return leaves nothing to undo.
    const QString reason = ASelCom->QueryCanSetAsInteractiveTarget(AEntry, eventType, target, commandName);
    if (!reason.isEmpty()) {
        TAlert::Ok(reason);
        return false;
    }
    ResultRec = ASelCom->AddInteractiveCmd(AEntry, eventType, target, commandName, true);
    // IndexOf gives -1 for an entry that is not in the list, which as quint32 would be 4294967295;
    // the max makes it 0.
    ResultRec.EntryIndex = quint32(std::max(0, ASelCom->InteractiveEntries().Items.IndexOf(AEntry)));
    if (!AParamName.isEmpty()) {
        bool set = false;
        // A missing command and a failing SetValue end alike in the TVantException below. The
        // command is already in the entry then, and the caller has to take it out.
        try {
            if (ResultRec.Command) {
                ResultRec.Command->SetValue(AParamName, AValue);
                set = true;
            }
        } catch (const std::exception&) {
            set = false;
        }
        if (!set)
            throw TVantException(QStringLiteral("TInteractiveTargetComSelector.Done - AValue miss, please check it."));
    }
    return true;
}

// =======================================================================================
// the host's completion of a choice

namespace {

// Gives the entry back the data it had.
void RestoreSelectorEntry(TVantComponent* ASource, TInteractiveEntry* AEntry, const TInteractiveData& AData)
{
    // The present events are cleared before the saved ones are copied in. The source's last record
    // is emptied too, so that it does not go on naming an event or command of the dropped data.
    AEntry->Data.EventItems.Clear();
    AData.AssignTo(&AEntry->Data);
    InitiaInteractiveRecord(ASource->LastInteractiveRecord());
}

} // namespace

bool CompleteInteractiveTargetSelect(TInteractiveTargetComSelector& ASelector, TFrame_InteractivePanel* APanel,
                                     TVantComponent* ASourceCom, TInteractiveEntry* AEntry, const QString& ANewTargetID,
                                     const QString& AParamName, const QVariant& AValue)
{
    TVantPageWorker* worker = ASelector.PageWorker();
    if (!worker || !ASourceCom || !AEntry)
        return false;
    // Taken before Done changes anything. It serves both the restore on failure and the undo step,
    // and is freed on every way out.
    const std::unique_ptr<TInteractiveData> before(AEntry->Data.AssignTo(nullptr));
    TInteractiveRecord rec;
    InitiaInteractiveRecord(rec);
    bool added = false;
    try {
        added = ASelector.Done(ASourceCom, AEntry, rec, AValue, AParamName, ANewTargetID);
    } catch (const TVantException& E) {
        AppendSysLog(E.Message());
        // Done throws this when the parameter could not be set, after the command was added, so
        // the entry has to be put back.
        RestoreSelectorEntry(ASourceCom, AEntry, *before);
        return false;
    }
    // No restore is needed here: Done returns false only before it adds the command.
    if (!added)
        return false;

    TVantComponent* target = worker->RootGroup()->GetComByID(ANewTargetID, true);
    if (rec.Command && rec.Command->CmdName == KSelectorPopupCmd && target && !IsPopupPanelCom(target)) {
        TAppOption& options = GetAppOption();
        const QString key = QStringLiteral("isPromptTransToPopupPanel");
        const QString section = QStringLiteral("app");
        // Stays true when the setting turns the question off: the target is then converted without
        // asking.
        bool isYes = true;
        if (options.Read(key, true, section).toBool()) {
            bool promptAgain = true;
            const int answer = TAlert::PromptAgain(
                {BtYes, BtNo}, QStringLiteral("需要把选择的组件转为弹出面板，设置才能生效。确定要继续吗？"),
                promptAgain);
            if (!promptAgain)
                options.Write(key, false, section);
            isYes = answer == mrYes;
        }
        // Only a component of the edited group can move into a panel.
        TVantComponent* panel = nullptr;
        if (isYes && target->ParentGroup() == worker->ActiveGroup()) {
            // The new command leaves the target (its target too when it has no other).
            const QString eventType = rec.Event ? rec.Event->EventType : QString();
            if (rec.Target && rec.Command) {
                rec.Target->CommandItems.Remove(rec.Command);
                if (rec.Target->CommandItems.IsEmpty() && rec.Event)
                    rec.Event->RemoveTargetByID(target->ID());
            }
            TInteractiveRecord& last = ASourceCom->LastInteractiveRecord();
            InitiaInteractiveRecord(last);
            last.Entry = AEntry;
            last.Event = AEntry->Data.GetEvent(eventType);
            panel = worker->TransComToPopupPanel(target);
            if (panel) {
                // Replaces the whole record, since the command it named was removed above. The
                // same event type now gets the popup command with the panel as its target.
                rec = ASourceCom->AddInteractiveCmd(AEntry, eventType, panel, KSelectorPopupCmd, true);
                rec.EntryIndex = quint32(std::max(0, ASourceCom->InteractiveEntries().Items.IndexOf(AEntry)));
            }
        }
        // Reached by a No, by a target outside the active group and by a failed conversion. Done's
        // command was already added, so the entry is put back; the interaction panel is refreshed
        // only if it still shows this source.
        if (!panel) {
            RestoreSelectorEntry(ASourceCom, AEntry, *before);
            if (APanel && APanel->CurrentCom() == ASourceCom) {
                TInteractiveRecord empty;
                InitiaInteractiveRecord(empty);
                APanel->Update(ASourceCom, empty, true);
            }
            return false;
        }
    }
    if (TVantPage* page = worker->CurrentPage())
        page->SetIsModified(true);
    // The new panel took the selection: the source is shown again.
    if (auto* parent = qobject_cast<TVantGroup*>(ASourceCom->ParentGroup());
        parent && (!parent->SelItems().contains(ASourceCom) || parent->SelItems().size() > 1))
        parent->SelOneItem(ASourceCom);
    // The record now names the command that stays: the one Done added, or its replacement that
    // opens the new panel.
    ASourceCom->LastInteractiveRecord() = rec;
    // The copy dates from before Done, so this one step covers both the added command and its
    // change to the new panel.
    if (worker->UndoManager())
        worker->UndoManager()->AddCommand(std::make_unique<TInteractiveCmd>(ASourceCom, AEntry, *before));
    if (APanel)
        APanel->Update(ASourceCom, rec, true);
    return true;
}
