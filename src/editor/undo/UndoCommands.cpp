#include "editor/undo/UndoCommands.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QtDebug>
#include <algorithm>

#include "components/InteractivePanels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "editor/VantPageWorker.h"
#include "editor/undo/UndoManager.h"
#include "editor/undo/UndoPanelCommands.h"
#include "editor/undo/UndoValues.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

namespace {

qint64 UndoTextBytes(const QString& AText)
{
    return qint64(AText.size()) * qint64(sizeof(QChar));
}

qint64 UndoVariantBytes(const QVariant& AValue)
{
    switch (AValue.typeId()) {
    case QMetaType::QString:
        return UndoTextBytes(AValue.toString());
    case QMetaType::QByteArray:
        return AValue.toByteArray().size();
    default:
        return qint64(sizeof(QVariant));
    }
}

TVantGroup* UndoGroupOf(TVantComponent* ACom)
{
    return ACom ? dynamic_cast<TVantGroup*>(ACom) : nullptr;
}

// The page worker a command acts on; a command run unbound is a fault of its caller.
TVantPageWorker* UndoWorkerOf(const TCommandBase* ACmd)
{
    return ACmd->BoundWorker();
}

// The component under a key text; nullptr when the key does not parse or resolve.
//
// Keys stay valid across loads because every component keeps its ID through them: page
// components have the ID their element stores, and the components inside a master
// instance, which the master in the project's library gives on every load, take the ID
// paired with the master's own under the instance's ID (PairedID, in the loader). The
// pairing is the same on every load, on every page and after every update of the master,
// so "group path|ID" names the same component inside an instance after the page is shown
// again, another page was shown between, or the master was left and the page reloaded.
// The master keeps the paired IDs of the instance last left (pairing them again gives the
// IDs back); a paired GUID is again a GUID of the same form, so the files keep IDs of the
// form they always had. A key that still does not resolve (the component was deleted, the
// page is another) ends the step without acting on anything.
TVantComponent* UndoResolveKey(TVantPageWorker* AWorker, const QString& AKey)
{
    QString path;
    QString id;
    if (!ParseKey(AKey, path, id) || id.isEmpty())
        return nullptr;
    TVantComponent* com = AWorker->GetComByGroupIDPath(path, id, false);
    return com == AWorker->RootGroup() ? nullptr : com;
}

// Gives a group made again the element it had, its place and size included, keeping its
// z-order; its children stay where they are on the page (the element's inside components
// are left alone).
void UndoRestoreOwnElement(TVantGroup* AGroup, const QString& AControlXml)
{
    pugi::xml_document stored;
    const QByteArray utf8 = AControlXml.toUtf8();
    if (!XmlLoadBounded(stored, utf8.constData(), size_t(utf8.size()), pugi::encoding_utf8))
        return;
    pugi::xml_node element = stored.document_element();
    if (XmlAttrText(element.attribute("controlTypeID")) != AGroup->TypeID())
        return;
    const pugi::xml_node current = AGroup->GetXmlNode();
    for (const char* name : {"zOrder", "controlID"})
        XmlSetAttr(element, name, XmlAttrText(current.attribute(name)));
    // The children's places in the group's parent; taking back its size may lay them out.
    QList<QRectF> places;
    for (const TVantComponent* child : AGroup->Items())
        places << child->BoundsRect().translated(AGroup->Position());
    AGroup->States().DisposeAll();
    // The size it had, even below what its children need now (a master instance whose
    // master grew since keeps its frame).
    AGroup->SetMinSize(QSizeF(1, 1));
    AGroup->SetXmlNode(element);
    const QList<TVantComponent*> children = AGroup->Items();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QRectF place = places.at(i).translated(-AGroup->Position());
        children.at(i)->SetBounds(float(place.x()), float(place.y()), float(place.width()), float(place.height()));
    }
    AGroup->ConfirmSizeModeAndMinSize();
    for (TVantComponent* child : children)
        RecordComLayoutRatios(child, AGroup, 0, 0);
}

} // namespace

// =======================================================================================
// component commands

qint64 TComponentCommandBase::ByteSize() const
{
    qint64 bytes = qint64(sizeof(*this));
    for (const TComEntry& entry : FList)
        bytes += qint64(sizeof(TComEntry)) + entry.Source.size() + UndoTextBytes(entry.GroupPath) +
            UndoTextBytes(entry.ControlID);
    return bytes;
}

void TComponentCommandBase::AddComponent(TVantComponent* ACom, const QString* AContent)
{
    if (ACom)
        AddEntry(ACom->GetGroupPathToRootGroup(), ACom->ID(), AContent);
}

void TComponentCommandBase::AddEntry(const QString& AGroupPath, const QString& AControlID, const QString* AContent)
{
    TComEntry entry;
    entry.GroupPath = AGroupPath;
    entry.ControlID = AControlID;
    if (!AContent) {
        FList.append(entry);
        return;
    }
    entry.Source = CompressUndoText(UndoAssetText(*AContent, &entry.ZOrder));
    const auto above = std::find_if(FList.cbegin(), FList.cend(),
                                    [&entry](const TComEntry& AOther) { return AOther.ZOrder > entry.ZOrder; });
    FList.insert(above - FList.cbegin(), entry);
}

TVantComponent* TComponentCommandBase::Resolve(const TComEntry& AEntry) const
{
    return UndoResolveKey(UndoWorkerOf(this), UndoComKey(AEntry.GroupPath, AEntry.ControlID));
}

void TComponentCommandBase::SelectEntries(const QList<TComEntry>& AEntries) const
{
    if (AEntries.isEmpty())
        return;
    QStringList ids;
    for (const TComEntry& entry : AEntries)
        ids << entry.ControlID;
    UndoWorkerOf(this)->SelComsInSpecifiedGroup(AEntries.last().GroupPath, ids.join(QLatin1Char(',')));
}

void TComponentCommandBase::RemoveEntries()
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    for (const TComEntry& entry : std::as_const(FList)) {
        TVantComponent* com = Resolve(entry);
        TVantGroup* parent = com ? dynamic_cast<TVantGroup*>(com->ParentGroup()) : nullptr;
        // Only the group being edited dissolves when left with one child.
        if (parent)
            parent->RemoveChildCom(com, false, true);
    }
    worker->ActiveGroup()->SelNone();
}

void TComponentCommandBase::CreateEntries()
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    for (const TComEntry& entry : std::as_const(FList))
        worker->CreateComInSpecifiedGroup(entry.GroupPath, InflateUndoText(entry.Source));
    SelectEntries(FList);
}

// =======================================================================================
// property changes

bool TPropertyCmd::HasChanges() const
{
    for (const auto& slot : FPropContent) {
        for (const TPropEntry& entry : slot.second)
            if (entry.IsCompress || !UndoValuesEqual(entry.Value, entry.OldValue))
                return true;
    }
    return false;
}

qint64 TPropertyCmd::ByteSize() const
{
    qint64 bytes = qint64(sizeof(*this));
    for (const auto& [key, entries] : FPropContent) {
        bytes += UndoTextBytes(key);
        for (const TPropEntry& entry : entries)
            bytes += qint64(sizeof(TPropEntry)) + UndoTextBytes(entry.PropName) + UndoVariantBytes(entry.Value) +
                UndoVariantBytes(entry.OldValue);
    }
    return bytes;
}

void TPropertyCmd::AddPropValue(TVantComponent* ACom, const QString& APropName, const QVariant& AOldValue,
                                const QVariant& ANewValue, bool AIsCompress, bool AIsCompareEqual)
{
    if (ACom)
        AddPropValue(UndoComKey(ACom), APropName, AOldValue, ANewValue, AIsCompress, AIsCompareEqual);
}

void TPropertyCmd::AddPropValue(const QString& AKey, const QString& APropName, const QVariant& AOldValue,
                                const QVariant& ANewValue, bool AIsCompress, bool AIsCompareEqual)
{
    if (AIsCompareEqual && UndoValuesEqual(AOldValue, ANewValue))
        return;
    auto slot = std::find_if(FPropContent.begin(), FPropContent.end(),
                             [&AKey](const auto& APair) { return APair.first == AKey; });
    if (slot == FPropContent.end()) {
        FPropContent.append({AKey, {}});
        slot = FPropContent.end() - 1;
    }
    // The first entry of a property stands for the whole command.
    if (std::any_of(slot->second.cbegin(), slot->second.cend(),
                    [&APropName](const TPropEntry& AEntry) { return AEntry.PropName == APropName; }))
        return;
    TPropEntry entry;
    entry.PropName = APropName;
    entry.IsCompress = AIsCompress;
    if (AIsCompress) {
        entry.Value = CompressUndoText(ANewValue.toString());
        entry.OldValue = CompressUndoText(AOldValue.toString());
    } else {
        entry.Value = ANewValue;
        entry.OldValue = AOldValue;
    }
    slot->second.append(entry);
}

void TPropertyCmd::Apply(bool AOld)
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    QString lastPath;
    QStringList ids;
    for (const auto& [key, entries] : std::as_const(FPropContent)) {
        QString path;
        QString id;
        ParseKey(key, path, id);
        lastPath = path;
        ids << id;
        TVantComponent* com = UndoResolveKey(worker, key);
        if (!com)
            continue;
        for (const TPropEntry& entry : entries) {
            const QVariant& stored = AOld ? entry.OldValue : entry.Value;
            com->SetComponentPropValue(entry.PropName,
                                       entry.IsCompress ? QVariant(InflateUndoText(stored.toByteArray())) : stored);
        }
    }
    if (!FPropContent.isEmpty())
        worker->SelComsInSpecifiedGroup(lastPath, ids.join(QLatin1Char(',')));
}

// =======================================================================================
// z-orders

qint64 TOrderCmd::ByteSize() const
{
    qint64 bytes = qint64(sizeof(*this));
    for (const TOrderEntry& entry : FContentList)
        bytes += qint64(sizeof(TOrderEntry)) + UndoTextBytes(entry.GroupPath) + UndoTextBytes(entry.ControlID);
    return bytes;
}

void TOrderCmd::AddComponent(TVantComponent* ACom, int AOldZOrder, int ANewZOrder)
{
    if (ACom)
        AddEntry(ACom->GetGroupPathToRootGroup(), ACom->ID(), AOldZOrder, ANewZOrder);
}

void TOrderCmd::AddEntry(const QString& AGroupPath, const QString& AControlID, int AOldZOrder, int ANewZOrder)
{
    if (AOldZOrder != ANewZOrder)
        FContentList.append({AGroupPath, AControlID, AOldZOrder, ANewZOrder});
}

void TOrderCmd::Apply(bool AOld)
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    QStringList ids;
    for (const TOrderEntry& entry : std::as_const(FContentList)) {
        TVantComponent* com = UndoResolveKey(worker, UndoComKey(entry.GroupPath, entry.ControlID));
        if (!com)
            return;
        com->DoChangeZOrder(AOld ? entry.OldOrder : entry.NewOrder, false);
        // A stack panel's sub-panel was moved while it was shown: it is shown again at
        // its new place, so that the shown index and the sub-panel on top agree.
        if (auto* stack = dynamic_cast<IVantStackPanel*>(com->ParentGroup()))
            stack->SetItemIndex(int(com->ParentGroup()->Items().indexOf(com)));
        ids << entry.ControlID;
    }
    if (!FContentList.isEmpty())
        worker->SelComsInSpecifiedGroup(FContentList.last().GroupPath, ids.join(QLatin1Char(',')));
}

// =======================================================================================
// locks

void TLockCmd::SetLock(TVantComponent* ACom, bool ALock) const
{
    if (ALock) {
        ACom->SetIsLocked(true, true);
        ACom->Repaint();
    } else if (auto* parent = dynamic_cast<TVantGroup*>(ACom->ParentGroup())) {
        parent->UnLockCom(ACom, false);
    } else {
        ACom->SetIsLocked(false, true);
    }
}

void TLockSizeCmd::SetLock(TVantComponent* ACom, bool ALock) const
{
    if (ALock)
        ACom->SetSizeLocked(true);
    else if (auto* parent = dynamic_cast<TVantGroup*>(ACom->ParentGroup()))
        parent->UnLockComSize(ACom, false);
    else
        ACom->SetSizeLocked(false);
}

void TLockCmd::Apply(bool ALock, bool AIsUndo)
{
    QList<TComEntry> resolved;
    for (const TComEntry& entry : std::as_const(FList)) {
        if (TVantComponent* com = Resolve(entry)) {
            SetLock(com, ALock);
            resolved.append(entry);
        }
    }
    // Undoing a lock selects what it unlocked.
    if (AIsUndo && FLockType == LtLock)
        SelectEntries(resolved);
}

// =======================================================================================
// groups

void TGroupCmd::SetGroupCom(TVantComponent* AGroup)
{
    FGroupComKey = UndoComKey(AGroup);
    FMasterID = TVantPageWorker::MasterIDOf(AGroup);
    if (AGroup)
        SetGroupSource(XmlNodeText(AGroup->GetXmlNode()));
}

void TGroupCmd::AddComponent(TVantComponent* ACom, const QString* AContent)
{
    TComponentCommandBase::AddComponent(ACom, AContent);
    if (!ACom)
        return;
    if (!ACom->CanMove())
        FFixedIDs << ACom->ID();
    // Grouped components remember their z-order: undoing puts each back in its place,
    // however far apart they lay.
    if (FGroupType == GtGroup || FGroupType == GtMaster)
        FList.last().ZOrder = ACom->ZOrder();
}

void TGroupCmd::SetGroupSource(const QString& AControlXml)
{
    FGroupSource = AControlXml.isEmpty() ? QByteArray() : CompressUndoText(AControlXml);
}

qint64 TGroupCmd::ByteSize() const
{
    return TComponentCommandBase::ByteSize() + FGroupSource.size() + UndoTextBytes(FGroupComKey) +
        UndoTextBytes(FMasterID);
}

void TGroupCmd::Apply(bool AIsUndo)
{
    switch (FGroupType) {
    case GtGroup:
        AIsUndo ? Dissolve(false) : Regroup(false);
        break;
    case GtUnGroup:
        AIsUndo ? Regroup(false) : Dissolve(false);
        break;
    case GtMaster:
        AIsUndo ? Dissolve(true) : Regroup(true);
        break;
    case GtUnMaster:
        AIsUndo ? Regroup(true) : Dissolve(true);
        break;
    case GtEditGroup:
        EnterOrLeave(!AIsUndo);
        break;
    case GtUnEditGroup:
        EnterOrLeave(AIsUndo);
        break;
    }
}

void TGroupCmd::Dissolve(bool AMaster)
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    TVantComponent* group = UndoResolveKey(worker, FGroupComKey);
    if (!group)
        return;
    TVantGroup* active = worker->ActiveGroup();
    active->SelNone();
    active->SelOneItem(group);
    if (AMaster)
        worker->UnMaster(false, true, nullptr);
    else
        worker->UnGroup(false, true, nullptr);
    if (FGroupType != GtGroup && FGroupType != GtMaster)
        return;
    QList<TComEntry> byOrder = FList;
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [](const TComEntry& A, const TComEntry& B) { return A.ZOrder < B.ZOrder; });
    for (const TComEntry& entry : std::as_const(byOrder)) {
        TVantComponent* com = Resolve(entry);
        if (!com)
            continue;
        com->DoChangeZOrder(entry.ZOrder, false);
        // Ungrouping lets every child move; those that could not before take that back.
        if (FFixedIDs.contains(com->ID()))
            com->SetCanMove(false);
    }
    active->SelCurrentItems();
}

void TGroupCmd::Regroup(bool AMaster)
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    TVantGroup* active = worker->ActiveGroup();
    active->SelNone();
    // A master instance dissolved while empty had nothing to group: it comes back as it
    // was stored, in its place.
    if (AMaster && FList.isEmpty() && !FGroupSource.isEmpty()) {
        QString path;
        QString id;
        ParseKey(FGroupComKey, path, id);
        worker->CreateComInSpecifiedGroup(path, UndoAssetText(InflateUndoText(FGroupSource), nullptr));
        if (TVantComponent* instance = UndoResolveKey(worker, FGroupComKey))
            active->SelOneItem(instance);
        return;
    }
    for (int i = 0; i < FList.size(); ++i) {
        TVantComponent* com = Resolve(FList.at(i));
        if (!com)
            return;
        if (FFixedIDs.contains(com->ID()))
            com->SetCanMove(false);
        if (i == 0)
            active->SelOneItem(com);
        else
            active->AddComToSelItems(com);
    }
    worker->UpdateSelection(true);
    QString path;
    QString id;
    ParseKey(FGroupComKey, path, id);
    if (AMaster)
        worker->Master(false, id, FMasterID);
    else
        worker->Group(false, id);
    if (FGroupSource.isEmpty())
        return;
    if (TVantGroup* group = UndoGroupOf(worker->ActiveGroup()->GetComByID(id, false)))
        UndoRestoreOwnElement(group, InflateUndoText(FGroupSource));
}

void TGroupCmd::EnterOrLeave(bool AEnter)
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    TVantGroup* group = UndoGroupOf(UndoResolveKey(worker, FGroupComKey));
    if (!group)
        return;
    if (AEnter)
        worker->EditGroup(group, false);
    else
        worker->EndEditGroup(group, false);
}

qint64 TEditGroupCmd::ByteSize() const
{
    return qint64(sizeof(*this)) + UndoTextBytes(FEditGroupKey) + UndoTextBytes(FUnEditGroupKey) +
        UndoTextBytes(FMasterID) + FMasterBefore.size() + FMasterBeforePicture.sizeInBytes() +
        QCryptographicHash::hashLength(QCryptographicHash::Sha1);
}

void TEditGroupCmd::SetGroupCom(TVantComponent* AGroup)
{
    FEditGroupKey = UndoComKey(AGroup);
}

void TEditGroupCmd::SetUnEditGroup(TVantComponent* AGroup)
{
    FUnEditGroupKey = UndoComKey(AGroup);
}

void TEditGroupCmd::SetMasterBefore(const QString& AMasterID, const QString& AText, const QImage& APicture)
{
    FMasterID = AMasterID;
    FMasterBefore = AText.isEmpty() ? QByteArray() : CompressUndoText(AText);
    FMasterBeforePicture = APicture;
}

void TEditGroupCmd::SetMasterLeft(const QString& AMasterID, const QString& AText)
{
    if (AMasterID == FMasterID && !FMasterID.isEmpty())
        FMasterLeft = QCryptographicHash::hash(AText.toUtf8(), QCryptographicHash::Sha1);
}

TVantGroup* TEditGroupCmd::GroupUnder(const QString& AKey) const
{
    TVantGroup* group = UndoGroupOf(UndoResolveKey(UndoWorkerOf(this), AKey));
    if (!group)
        qWarning() << "Undo: the group" << AKey << "to enter or leave is not on the page; the step ends.";
    return group;
}

bool TEditGroupCmd::LibraryHolds(const QString& AText) const
{
    return !FMasterID.isEmpty() && !AText.isEmpty() && UndoWorkerOf(this)->MasterLibraryText(FMasterID) == AText;
}

bool TEditGroupCmd::LibraryHoldsLeft() const
{
    if (FMasterID.isEmpty() || FMasterLeft.isEmpty())
        return false;
    const QString now = UndoWorkerOf(this)->MasterLibraryText(FMasterID);
    return !now.isEmpty() && QCryptographicHash::hash(now.toUtf8(), QCryptographicHash::Sha1) == FMasterLeft;
}

void TEditGroupCmd::RestoreMasterBefore() const
{
    UndoWorkerOf(this)->RestoreMasterLibrary(FMasterID, InflateUndoText(FMasterBefore), FMasterBeforePicture);
}

void TEditGroupCmd::RestoreEnteredPlace(TVantGroup* AGroup) const
{
    if (!FEnteredPlace || FEditGroupKey != FUnEditGroupKey || !AGroup->IsChildrenLayoutAutoSize() ||
        AGroup->IsEditing() || AGroup->Items().isEmpty())
        return;
    const QPointF corner = AGroup->GetAvailableComsRect(AGroup->Items()).topLeft();
    const QPointF shift = FEnteredPlace->ChildrenCorner - corner;
    const QRectF& bounds = FEnteredPlace->Bounds;
    if (shift.isNull() && AGroup->BoundsRect() == bounds)
        return;
    // Taking back its size would lay the children out anew: they keep their own.
    QList<QRectF> places;
    for (const TVantComponent* child : AGroup->Items())
        places << child->BoundsRect().translated(shift);
    // Its frame may be smaller than its children need now.
    AGroup->SetMinSize(QSizeF(1, 1));
    AGroup->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    const QList<TVantComponent*> children = AGroup->Items();
    for (qsizetype i = 0; i < children.size() && i < places.size(); ++i) {
        const QRectF& place = places.at(i);
        children.at(i)->SetBounds(float(place.x()), float(place.y()), float(place.width()), float(place.height()));
    }
    AGroup->ConfirmSizeModeAndMinSize();
    for (TVantComponent* child : children)
        RecordComLayoutRatios(child, AGroup, 0, 0);
    // Its link and entry cover it in that place again, as painting makes them (leaving
    // painted it at the size it had then).
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    AGroup->UpdateLinkAreas(painter);
}

void TEditGroupCmd::Execute()
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    if (FEditGroupType == egtEditGroup) {
        // Undoing the entering leaves the group; a master instance is written into its
        // master, and the library takes back the element it held when it was entered.
        TVantGroup* group = GroupUnder(FUnEditGroupKey);
        if (!group)
            return;
        const bool giveBack = !FMasterBefore.isEmpty() && LibraryHolds(InflateUndoText(FMasterBefore));
        worker->EndEditGroup(group, false);
        RestoreEnteredPlace(group);
        if (giveBack)
            RestoreMasterBefore();
        return;
    }
    // Undoing the leaving enters the instance again and gives the library back what it
    // held before the leaving.
    TVantGroup* group = GroupUnder(FEditGroupKey);
    if (!group)
        return;
    const bool giveBack = !FMasterBefore.isEmpty() && LibraryHoldsLeft();
    worker->EditGroup(group, false);
    if (giveBack)
        RestoreMasterBefore();
}

void TEditGroupCmd::UnExecute()
{
    TVantPageWorker* worker = UndoWorkerOf(this);
    if (FEditGroupType == egtEditGroup) {
        if (TVantGroup* group = GroupUnder(FEditGroupKey))
            worker->EditGroup(group, false);
        return;
    }
    // Redoing the leaving writes the instance into its master again; what it writes is
    // what a later undo of this step looks for.
    TVantGroup* group = GroupUnder(FUnEditGroupKey);
    if (!group)
        return;
    worker->EndEditGroup(group, false);
    if (!FMasterID.isEmpty())
        SetMasterLeft(FMasterID, worker->MasterLibraryText(FMasterID));
}

// =======================================================================================
// several commands as one

qint64 TCmdArray::ByteSize() const
{
    qint64 bytes = qint64(sizeof(*this));
    for (const auto& cmd : FList)
        bytes += cmd->ByteSize();
    return bytes;
}

void TCmdArray::SetPageWorker(QObject* AWorker)
{
    TCommandBase::SetPageWorker(AWorker);
    for (const auto& cmd : FList)
        cmd->SetPageWorker(AWorker);
}

void TCmdArray::AddCommand(std::unique_ptr<TCommandBase> ACmd)
{
    if (ACmd)
        FList.push_back(std::move(ACmd));
}

void TCmdArray::Execute()
{
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        (*it)->Execute();
}

void TCmdArray::UnExecute()
{
    for (const auto& cmd : FList)
        cmd->UnExecute();
}

// =======================================================================================
// recording

quint64 AddComponentToEditGroupCmd(TVantGroup* AGroup, TEditGroupType AKind, TVantGroup* AOtherGroup,
                                   const TEnteredGroupPlace* AEntered)
{
    auto* worker = AGroup ? dynamic_cast<TVantPageWorker*>(AGroup->PageWorker()) : nullptr;
    if (!worker || !worker->UndoManager())
        return 0;
    try {
        auto cmd = std::make_unique<TEditGroupCmd>(AKind);
        cmd->SetGroupCom(AGroup);
        cmd->SetUnEditGroup(AOtherGroup ? AOtherGroup : AGroup);
        if (AEntered)
            cmd->SetEnteredPlace(*AEntered);
        // The master instance whose leaving updates its master: the group left.
        TVantGroup* instance = AGroup->TypeID() == QLatin1String("Master") ? AGroup : nullptr;
        if (!instance && AOtherGroup && AOtherGroup->TypeID() == QLatin1String("Master"))
            instance = AOtherGroup;
        const QString masterID = TVantPageWorker::MasterIDOf(instance);
        if (!masterID.isEmpty())
            cmd->SetMasterBefore(masterID, worker->MasterLibraryText(masterID), worker->MasterLibraryPicture(masterID));
        const quint64 serial = cmd->Serial();
        TUndoManager* manager = worker->UndoManager();
        manager->AddCommand(std::move(cmd));
        const TUndoPage* history = manager->CurrentPage();
        const bool added =
            history && history->Header() > 0 && history->Command(history->Header() - 1)->Serial() == serial;
        return added ? serial : 0;
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("AddComponentToEditGroupCmd"));
        return 0;
    }
}

// =======================================================================================
// records

std::unique_ptr<TCommandBase> MakeRecordCommand(const TUndoRecord& ARecord)
{
    switch (ARecord.Kind) {
    case UrAdd:
    case UrDelete: {
        std::unique_ptr<TComponentCommandBase> cmd;
        if (ARecord.Kind == UrAdd)
            cmd = std::make_unique<TAddCmd>();
        else
            cmd = std::make_unique<TDeleteCmd>();
        for (const TUndoEntry& entry : ARecord.Entries)
            cmd->AddEntry(entry.GroupPath, entry.ComID, entry.XmlText.isEmpty() ? nullptr : &entry.XmlText);
        return cmd;
    }
    case UrProperty: {
        auto cmd = std::make_unique<TPropertyCmd>();
        for (const TUndoEntry& entry : ARecord.Entries)
            cmd->AddPropValue(UndoComKey(entry.GroupPath, entry.ComID), entry.PropName, entry.OldValue, entry.NewValue,
                              false, true);
        return cmd;
    }
    case UrOrder: {
        auto cmd = std::make_unique<TOrderCmd>();
        for (const TUndoEntry& entry : ARecord.Entries)
            cmd->AddEntry(entry.GroupPath, entry.ComID, entry.OldZOrder, entry.NewZOrder);
        return cmd;
    }
    case UrLock:
    case UrLockSize: {
        // Entries that carry their lock state say themselves whether they were locked or
        // unlocked; one command per direction.
        auto makeLock = [&ARecord](TLockType AType) -> std::unique_ptr<TLockCmd> {
            if (ARecord.Kind == UrLock)
                return std::make_unique<TLockCmd>(AType);
            return std::make_unique<TLockSizeCmd>(AType);
        };
        std::unique_ptr<TLockCmd> locked = makeLock(LtLock);
        std::unique_ptr<TLockCmd> unlocked = makeLock(LtUnLock);
        for (const TUndoEntry& entry : ARecord.Entries) {
            const TLockType type =
                entry.PropName.isEmpty() ? ARecord.LockType : (entry.NewValue.toBool() ? LtLock : LtUnLock);
            (type == LtLock ? locked : unlocked)->AddEntry(entry.GroupPath, entry.ComID, nullptr);
        }
        if (locked->Count() == 0)
            return unlocked;
        if (unlocked->Count() == 0)
            return locked;
        auto both = std::make_unique<TCmdArray>();
        both->AddCommand(std::move(locked));
        both->AddCommand(std::move(unlocked));
        return both;
    }
    case UrGroup: {
        auto cmd = std::make_unique<TGroupCmd>(ARecord.GroupType);
        cmd->SetGroupComKey(UndoComKey(ARecord.Group.GroupPath, ARecord.Group.ComID));
        cmd->SetGroupSource(ARecord.Group.XmlText);
        for (const TUndoEntry& entry : ARecord.Entries) {
            cmd->AddEntry(entry.GroupPath, entry.ComID, nullptr);
            if (entry.PropName == QLatin1String("CanMove") && !entry.OldValue.toBool())
                cmd->AddFixedID(entry.ComID);
        }
        return cmd;
    }
    case UrStackPanelAdd:
    case UrStackPanelDel: {
        std::unique_ptr<TStackPanelAddItemCmd> cmd;
        if (ARecord.Kind == UrStackPanelAdd)
            cmd = std::make_unique<TStackPanelAddItemCmd>(ARecord.Group.ComID);
        else
            cmd = std::make_unique<TStackPanelDelItemCmd>(ARecord.Group.ComID);
        for (const TUndoEntry& entry : ARecord.Entries)
            cmd->AddEntry(entry.GroupPath, entry.ComID, entry.XmlText.isEmpty() ? nullptr : &entry.XmlText);
        return cmd;
    }
    case UrMultiPanelAdd:
    case UrMultiPanelDel: {
        std::unique_ptr<TMultiPanelAddCmd> cmd;
        if (ARecord.Kind == UrMultiPanelAdd)
            cmd = std::make_unique<TMultiPanelAddCmd>(ARecord.Group.ComID);
        else
            cmd = std::make_unique<TMultiPanelDelCmd>(ARecord.Group.ComID);
        // These commands name an item by the group it sits in directly: the last of the
        // enclosing groups.
        for (const TUndoEntry& entry : ARecord.Entries) {
            const QString parentID = entry.GroupPath.section(QLatin1Char(','), -1);
            cmd->AddEntry(parentID, entry.ComID, entry.XmlText.isEmpty() ? nullptr : &entry.XmlText);
        }
        return cmd;
    }
    case UrInteractions: {
        auto cmd = std::make_unique<TInteractionsCmd>();
        for (const TUndoEntry& entry : ARecord.Entries)
            cmd->AddEntry(entry.GroupPath, entry.ComID, entry.OldValue.toString(), entry.NewValue.toString());
        return cmd;
    }
    case UrCompound: {
        auto cmd = std::make_unique<TCmdArray>();
        for (const TUndoRecord& sub : ARecord.SubRecords)
            if (sub.HoldsChange())
                cmd->AddCommand(MakeUndoCommand(sub));
        return cmd;
    }
    }
    return nullptr;
}
