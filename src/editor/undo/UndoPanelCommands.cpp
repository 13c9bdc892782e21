/*
 * Undoes and redoes changes to component interactions, the turning of components into a popup
 * panel, and the adding of items to multi-panel containers and stack panels. The commands keep
 * IDs, titles and compressed element texts, and look the live components up again through the
 * bound page worker on each run, since undo may have replaced the objects meanwhile. The
 * interaction commands write one of two stored states back and then refresh the worker's
 * interaction display. The panel commands remove components by ID or make them again from stored
 * text, then set the selection.
 */
#include "editor/undo/UndoPanelCommands.h"

#include <QList>
#include <algorithm>

#include "components/InteractivePanels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorker.h"
#include "editor/undo/UndoValues.h"
#include "foundation/core/XmlValues.h"
#include "interactions/InteractiveEntries.h"

namespace {

// The command name under which redo ties a recreated popup panel to its event source.
const QString KPopupStateChangeCmd = QStringLiteral("Popup State Change");

// Gives nullptr both for nullptr and for a component that is not a group, so lookup results can be
// passed in unchecked and one test on the result covers both cases.
TVantGroup* PanelCmdAsGroup(TVantComponent* ACom)
{
    return qobject_cast<TVantGroup*>(ACom);
}

// Makes the components of a stored element text in the group, with their IDs, z-orders
// and places, without recording.
QList<TVantComponent*> PanelCmdCreate(TVantGroup* AGroup, const QString& AXml)
{
    // The group's own worker is preferred. The direct route below serves a group without a
    // TVantPageWorker and asks for a zero offset and forced equal z-orders, so that the components
    // return to their stored places.
    auto* worker = dynamic_cast<TVantPageWorker*>(AGroup->PageWorker());
    if (worker)
        return worker->CreateComsAsStored(AGroup, AXml);
    QList<TVantComponent*> created;
    AGroup->CreateComItemsByXMLStr(AXml, &created, QPointF(0, 0), zmForceEqual, false);
    return created;
}

// ACom must not be null. A component whose parent is not a group leaves the selection as it is.
void PanelCmdSelectAlone(TVantComponent* ACom)
{
    if (auto* parent = PanelCmdAsGroup(ACom->ParentGroup()))
        parent->SelOneItem(ACom);
}

// Accepts nullptr, so callers can pass a lookup result straight in: an item that is already gone
// is skipped.
void PanelCmdRemove(TVantComponent* ACom)
{
    if (auto* parent = PanelCmdAsGroup(ACom ? ACom->ParentGroup() : nullptr))
        parent->RemoveChildCom(ACom, false, false);
}

} // namespace

// Titles serve as keys here: with duplicate titles the first entry in list order wins. A null
// component gives nullptr, so a failed component lookup needs no separate test before the call.
TInteractiveEntry* FindEntryByTitle(TVantComponent* ACom, const QString& ATitle)
{
    if (!ACom)
        return nullptr;
    for (TInteractiveEntry* entry : ACom->InteractiveEntries().Items) {
        if (entry->Title == ATitle)
            return entry;
    }
    return nullptr;
}

// =======================================================================================
// interaction data

TInteractiveCmd::TInteractiveCmd(TVantComponent* ACom, TInteractiveEntry* AEntry, const TInteractiveData& AOldData)
    : FOldData(AOldData.AssignTo(nullptr))
{
    // The new state is copied from the entry at construction, so the command must be made after
    // the edit, with the earlier state passed in as AOldData. Without an entry the new state is
    // empty data.
    FNewData.reset(AEntry ? AEntry->Data.AssignTo(nullptr) : new TInteractiveData());
    FEntryTitle = AEntry ? AEntry->Title : QString();
    FComID = ACom ? ACom->ID() : QString();
    if (ACom)
        RememberPosition(ACom, AEntry);
}

TInteractiveCmd::~TInteractiveCmd() = default;

qint64 TInteractiveCmd::ByteSize() const
{
    // Stays the same for the command's whole life, so the history takes off its byte total on
    // dropping exactly what it added on recording.
    return qint64(sizeof(*this)) + 2 * qint64(sizeof(TInteractiveData));
}

// Notes entry, event, target and command as values, going down level by level. Each level takes
// the component's last position where it applies, else the first item found. Once a level has
// fallen back, positionUsed stays false and the levels below fall back too, so a target or command
// of another branch is not mixed in.
void TInteractiveCmd::RememberPosition(TVantComponent* ACom, const TInteractiveEntry* AEntry)
{
    const TInteractiveRecord& position = ACom->LastInteractiveRecord();
    // Undo and redo show the item whose parameters changed.
    const auto& entries = ACom->InteractiveEntries().Items;
    const TInteractiveEntry* first = AEntry ? AEntry : entries.First();
    // IndexOf gives -1 when there is no such entry; the index is then kept at 0.
    FLastEntryIndex = std::max(0, entries.IndexOf(first));
    bool positionUsed = position.Entry == first || !position.Entry;
    // The event type is taken even from a position in another entry. The target is then the first
    // one under that event type in the changed entry.
    if (position.Event) {
        FLastEventType = position.Event->EventType;
    } else {
        const TInteractiveEvent* event = first ? first->Data.EventItems.First() : nullptr;
        FLastEventType = event ? event->EventType : QString();
        positionUsed = false;
    }
    if (FLastEventType.isEmpty())
        return;
    const TInteractiveTarget* target = nullptr;
    if (positionUsed && position.Target) {
        FLastTargetID = position.Target->TargetID;
    } else {
        const TInteractiveEvent* event = first ? first->Data.GetEvent(FLastEventType) : nullptr;
        const TInteractiveBehaviour* behaviour = event ? event->FirstBehaviour() : nullptr;
        target = behaviour ? behaviour->TargetItems.First() : nullptr;
        FLastTargetID = target ? target->TargetID : QString();
        positionUsed = false;
    }
    // Past this point a null target can only mean that the ID came from position.Target, because
    // the fallback branch without a target has an empty ID and ends here. The command lookup below
    // relies on that.
    if (FLastTargetID.isEmpty())
        return;
    if (positionUsed && position.Command) {
        FLastCmdName = position.Command->CmdName;
        return;
    }
    // Otherwise the first command of the target remembered above.
    if (!target)
        target = position.Target;
    const TInteractiveCommand* command = target ? target->CommandItems.First() : nullptr;
    FLastCmdName = command ? command->CmdName : QString();
}

// Writes one stored state into the entry, then points the component's last position at the
// matching new objects. A component that is gone ends the command without a change.
void TInteractiveCmd::Apply(const TInteractiveData& AData)
{
    TVantPageWorker* worker = BoundWorker();
    TVantComponent* com = worker->RootGroup()->GetComByID(FComID, true);
    if (!com)
        return;
    if (TInteractiveEntry* entry = FindEntryByTitle(com, FEntryTitle)) {
        // Emptied first, so that no present event can remain beside the copied ones.
        entry->Data.EventItems.Clear();
        AData.AssignTo(&entry->Data);
    }
    // The former record may refer to events, targets and commands that were just replaced, so a
    // fresh one is built from the remembered names instead of being adjusted.
    TInteractiveRecord position;
    InitiaInteractiveRecord(position);
    const auto& entries = com->InteractiveEntries().Items;
    // The changed item found by its title (its place may differ by now), else by its place.
    const int found = entries.IndexOf(FindEntryByTitle(com, FEntryTitle));
    const int index = found >= 0 ? found : FLastEntryIndex;
    position.EntryIndex = quint32(index);
    // The index may lie past the end when the title was not found: with FLastEntryIndex 2 and two
    // entries left, 2 < 2 fails, Entry is null, and event, behaviour, target and command become
    // null after it.
    position.Entry = index < entries.Count() ? entries[index] : nullptr;
    position.Event = position.Entry ? position.Entry->Data.GetEvent(FLastEventType) : nullptr;
    position.Behaviour = position.Event ? position.Event->FirstBehaviour() : nullptr;
    position.Target = position.Entry ? position.Entry->Data.FindTarget(FLastEventType, FLastTargetID) : nullptr;
    position.Command = position.Target ? position.Target->CommandItems.FindByName(FLastCmdName) : nullptr;
    com->LastInteractiveRecord() = position;
    auto* parent = PanelCmdAsGroup(com->ParentGroup());
    // Selects again only when needed: a component that is already the sole selection is left
    // alone.
    if (parent && (!com->IsSelectedState() || parent->SelItems().size() > 1))
        parent->SelOneItem(com);
    // Comes last, after the position has been stored and the component selected.
    worker->UpdateInteractiveFaceData();
}

// =======================================================================================
// interactions of several components

qint64 TInteractionsCmd::ByteSize() const
{
    // Path and ID count two bytes per UTF-16 unit: a path of 10 and an ID of 5 characters add 30
    // bytes to the entry's size and its two compressed texts.
    qint64 bytes = qint64(sizeof(*this));
    for (const TEntry& entry : FList)
        bytes += qint64(sizeof(TEntry)) + entry.Old.size() + entry.New.size() +
            2 * (entry.GroupPath.size() + entry.ComID.size());
    return bytes;
}

void TInteractionsCmd::AddEntry(const QString& AGroupPath, const QString& AComID, const QString& AOldText,
                                const QString& ANewText)
{
    // A component whose text did not change gets no entry, so undo does not rewrite it.
    if (AOldText != ANewText)
        FList.append({AGroupPath, AComID, CompressUndoText(AOldText), CompressUndoText(ANewText)});
}

void TInteractionsCmd::Apply(bool AOld)
{
    TVantPageWorker* worker = BoundWorker();
    for (const TEntry& entry : std::as_const(FList)) {
        TVantComponent* com = worker->GetComByGroupIDPath(entry.GroupPath, entry.ComID, false);
        // One that a regrouping of the same step put elsewhere is found by its ID.
        if (!com && !entry.ComID.isEmpty())
            com = worker->RootGroup()->GetComByID(entry.ComID, true);
        // The root group itself is passed over, as is a component found neither by path nor by ID.
        if (com && com != worker->RootGroup())
            com->SetInteractionsXmlText(InflateUndoText(AOld ? entry.Old : entry.New));
    }
    // Refreshed once after the loop rather than for each component.
    worker->UpdateInteractiveFaceData();
}

// =======================================================================================
// popup panels

TTranslatePopupCmd::TTranslatePopupCmd(TVantComponent* APopupCom, TVantComponent* AEventSourceCom,
                                       const QString& AOriginalXmlStr, const QString& AOriginalGroupID)
    : FOriginalGroupID(AOriginalGroupID), FOriginalXML(CompressUndoText(AOriginalXmlStr))
{
    // The panel must still exist here: its element is captured now, and redo makes the panel again
    // from it.
    if (APopupCom) {
        const QString panel = XmlNodeText(APopupCom->GetXmlNode());
        AddComponent(APopupCom, &panel);
    }
    if (AEventSourceCom) {
        FEventSourceComID = AEventSourceCom->ID();
        // The source's position is kept as title and event type, because the record's pointers may
        // no longer be valid by the time of a redo.
        const TInteractiveRecord& position = AEventSourceCom->LastInteractiveRecord();
        FEntryTitle = position.Entry ? position.Entry->Title : QString();
        FEventType = position.Event ? position.Event->EventType : QString();
    }
}

qint64 TTranslatePopupCmd::ByteSize() const
{
    return TComponentCommandBase::ByteSize() + FOriginalXML.size() + 2 * FComIDList.join(QString()).size();
}

// The group the original components came from; nullptr when it is gone or is not a group. The root
// group is recognised by its own ID before its components are searched.
TVantGroup* TTranslatePopupCmd::FormerGroup() const
{
    TVantRootGroup* root = BoundWorker()->RootGroup();
    if (FOriginalGroupID == root->ID())
        return root;
    return PanelCmdAsGroup(root->GetComByID(FOriginalGroupID, true));
}

// Undo: takes the popup panel away, then makes the original components again in their former
// group. The second part runs even when the panel is not found.
void TTranslatePopupCmd::Execute()
{
    TVantRootGroup* root = BoundWorker()->RootGroup();
    if (!FList.isEmpty()) {
        // The source's command on the panel goes with the panel (redo gives it back).
        if (TVantComponent* source = FEventSourceComID.isEmpty() ? nullptr : root->GetComByID(FEventSourceComID, true))
            source->RemoveInteractiveTargetByID(FList.first().ControlID);
        if (TVantComponent* panel = root->GetComByID(FList.first().ControlID, false)) {
            if (auto* parent = PanelCmdAsGroup(panel->ParentGroup())) {
                // BeforeDelComs takes no argument, so the panel is made its parent's only
                // selection first. The selection is emptied before the removal, so that it does
                // not keep a component that is going.
                parent->SelOneItem(panel);
                parent->BeforeDelComs();
                parent->SelNone();
                parent->RemoveChildCom(panel, false, false);
            }
        }
    }
    TVantGroup* former = FormerGroup();
    if (!former)
        return;
    // Collects the IDs of the components made in this run; redo removes exactly these.
    FComIDList.clear();
    for (TVantComponent* com : PanelCmdCreate(former, InflateUndoText(FOriginalXML))) {
        former->AddComToSelItems(com);
        FComIDList << com->ID();
        // Shown and open to hits whatever the stored element says.
        com->SetVisible(true);
        com->SetHitTest(true);
    }
    former->SelCurrentItems();
}

// Redo, in the reverse order: removes the components that undo made, makes the panel again in the
// root group, and last gives the event source its command, which needs the new panel object.
void TTranslatePopupCmd::UnExecute()
{
    TVantRootGroup* root = BoundWorker()->RootGroup();
    if (TVantGroup* former = FormerGroup()) {
        for (const QString& id : std::as_const(FComIDList))
            PanelCmdRemove(former->GetComByID(id, false));
    }
    FComIDList.clear();
    if (FList.isEmpty())
        return;
    const QList<TVantComponent*> created = PanelCmdCreate(root, InflateUndoText(FList.first().Source));
    if (created.isEmpty())
        return;
    TVantComponent* panel = created.first();
    root->SelOneItem(panel);
    if (FEventSourceComID.isEmpty())
        return;
    TVantComponent* source = root->GetComByID(FEventSourceComID, true);
    // A source that is gone needs no test of its own: the entry lookup then gives nullptr and
    // source is not used.
    if (TInteractiveEntry* entry = FindEntryByTitle(source, FEntryTitle))
        source->AddInteractiveCmd(entry, FEventType, panel, KPopupStateChangeCmd, true);
}

// =======================================================================================
// multi-panel containers

void TMultiPanelAddCmd::AddComponent(TVantComponent* ACom, const QString* AContent)
{
    if (!ACom)
        return;
    TComponentCommandBase::AddComponent(ACom, AContent);
    // The path set by the base is replaced by the parent's plain ID, which CreateItems compares
    // and looks up. The entry is searched for by ID because the base sorts by z-order, so it need
    // not be the last one.
    const QString parentID = ACom->ParentGroup() ? ACom->ParentGroup()->ID() : QString();
    for (TComEntry& entry : FList) {
        if (entry.ControlID == ACom->ID())
            entry.GroupPath = parentID;
    }
}

TVantGroup* TMultiPanelAddCmd::Container() const
{
    return PanelCmdAsGroup(BoundWorker()->RootGroup()->GetComByID(FParentGroupID, true));
}

// Needs a container that is not null, and runs after the items have changed, so that Refresh sees
// the final children. A container without the content panel interface is only selected.
void TMultiPanelAddCmd::Finish(TVantGroup* AContainer)
{
    if (auto* content = dynamic_cast<IVantContentPanel*>(AContainer))
        content->Refresh();
    PanelCmdSelectAlone(AContainer);
}

void TMultiPanelAddCmd::RemoveItems()
{
    TVantGroup* container = Container();
    if (!container)
        return;
    // An item already gone, for example together with a parent removed earlier in this loop, is
    // skipped.
    for (const TComEntry& entry : std::as_const(FList))
        PanelCmdRemove(container->GetComByID(entry.ControlID, true));
    Finish(container);
}

void TMultiPanelAddCmd::CreateItems()
{
    TVantGroup* container = Container();
    if (!container)
        return;
    for (const TComEntry& entry : std::as_const(FList)) {
        // With container "P", an entry whose parent ID is "P" goes into the container itself; one
        // with "S2" goes into the group "S2" found inside it, and is skipped when there is no such
        // group.
        TVantGroup* target = entry.GroupPath == FParentGroupID
            ? container
            : PanelCmdAsGroup(container->GetComByID(entry.GroupPath, true));
        if (target)
            PanelCmdCreate(target, InflateUndoText(entry.Source));
    }
    Finish(container);
}

// =======================================================================================
// stack panels

TVantGroup* TStackPanelAddItemCmd::StackPanel() const
{
    return PanelCmdAsGroup(BoundWorker()->RootGroup()->GetComByID(FStackPanelID, true));
}

// Brings the panel's item count and index in line with its actual children, so it must follow the
// removals or creations. With three children left after an undo the count becomes 3 and the index
// 2, the last item. With none left the count is 0, and index and selection stay untouched.
void TStackPanelAddItemCmd::Synchronise(TVantGroup* APanel)
{
    auto* stack = dynamic_cast<IVantStackPanel*>(APanel);
    const int count = int(APanel->Items().size());
    if (stack)
        stack->SetItemCount(count);
    if (count > 0) {
        if (stack)
            stack->SetItemIndex(count - 1);
        PanelCmdSelectAlone(APanel);
    }
}

void TStackPanelAddItemCmd::RemoveItems()
{
    TVantGroup* panel = StackPanel();
    if (!panel)
        return;
    // Matched by ID alone; an item that is no longer there is skipped, and the count is taken from
    // what remains.
    for (const TComEntry& entry : std::as_const(FList))
        PanelCmdRemove(panel->GetComByID(entry.ControlID, false));
    Synchronise(panel);
}

void TStackPanelAddItemCmd::CreateItems()
{
    TVantGroup* panel = StackPanel();
    if (!panel)
        return;
    // The items go straight into the stack panel; the entries' group paths play no part here.
    for (const TComEntry& entry : std::as_const(FList))
        PanelCmdCreate(panel, InflateUndoText(entry.Source));
    Synchronise(panel);
}
