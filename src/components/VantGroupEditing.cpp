// The editing operations of groups: deleting, duplicating, copying, pasting and importing
// children, aligning, spacing and sizing them, their stacking order and their locks.
#include <QGraphicsScene>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "components/ComponentServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantGroup.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"

namespace {

// Callers set the remaining fields by kind: Entries for changes to single components, SubRecords
// for compound steps, GroupType and Group for group steps. A record stays local until it is handed
// to AddUndoRecord, so one that is dropped leaves nothing in the history.
TUndoRecord MakeRecord(TUndoRecordKind AKind)
{
    TUndoRecord record;
    record.Kind = AKind;
    return record;
}

// The caller supplies both values because the change has usually been made by the time the entry
// is built. UndoEntryOf gets false here; the deletions and the ungrouping pass true, for a
// component or group that is about to go away.
TUndoEntry ValueEntry(TVantComponent* ACom, const QString& APropName, const QVariant& AOld, const QVariant& ANew)
{
    TUndoEntry entry = UndoEntryOf(ACom, false);
    entry.PropName = APropName;
    entry.OldValue = AOld;
    entry.NewValue = ANew;
    return entry;
}

// Moves the component to AValue on one axis and notes the change of "X" or "Y".
void MoveOnAxis(TUndoRecord& ARecord, TVantComponent* ACom, bool AHori, float AValue)
{
    // The old position has to be read before the setter runs, as nothing else keeps it.
    const float old = AHori ? ACom->X() : ACom->Y();
    if (AHori)
        ACom->SetX(AValue);
    else
        ACom->SetY(AValue);
    // The new value is read back from the component instead of using AValue, so the entry holds
    // the position the setter really left if that differs from the request.
    ARecord.Entries.append(
        ValueEntry(ACom, AHori ? QStringLiteral("X") : QStringLiteral("Y"), old, AHori ? ACom->X() : ACom->Y()));
}

// Without a page worker there is no history, and a record to which nothing was added would be an
// undo step without effect, so both cases are dropped. Compound records do not pass through here;
// their callers hand them to AddUndoRecord directly.
void RecordIfAny(IVantPageWorker* AWorker, const TUndoRecord& ARecord)
{
    if (AWorker && !ARecord.IsEmpty())
        AWorker->AddUndoRecord(ARecord);
}

// Ends the editing of AGroup (the active group, left with one child) and has the page
// editor ungroup it, so that the child takes its place; neither step records undo of its
// own. Returns the two steps as records: the end of editing, then the ungrouping with the
// group's element as it was before and its former children. AGroup is usually freed
// afterwards.
QList<TUndoRecord> DissolveGroup(IVantPageWorker* AWorker, TVantGroupBase* AGroup)
{
    // The entry for the end of editing is taken while AGroup is still being edited, before
    // EndEditGroup changes that state.
    TUndoRecord endEdit = MakeRecord(UrGroup);
    endEdit.GroupType = GtUnEditGroup;
    endEdit.Group = UndoEntryOf(AGroup, false);
    AWorker->EndEditGroup(AGroup, false);

    TUndoRecord unGroup = MakeRecord(UrGroup);
    unGroup.GroupType = GtUnGroup;
    // This has to happen before UnGroup, which usually frees AGroup; afterwards there would be no
    // group left to describe.
    unGroup.Group = UndoEntryOf(AGroup, true);
    // These guarded pointers are the fallback if UnGroup hands back no former children: one
    // destroyed on the way reads as null and is skipped below.
    QList<QPointer<TVantComponent>> children;
    // Ungrouping lets every child move; undo gives back the fixed ones.
    QStringList fixed;
    for (TVantComponent* child : AGroup->Items()) {
        children.append(child);
        if (!child->CanMove())
            fixed << child->ID();
    }
    QList<TVantComponent*> former;
    AWorker->UnGroup(false, true, &former);
    if (former.isEmpty()) {
        for (const QPointer<TVantComponent>& child : children) {
            if (child)
                former.append(child);
        }
    }
    for (TVantComponent* child : former) {
        TUndoEntry entry = UndoEntryOf(child, false);
        entry.PropName = QStringLiteral("CanMove");
        // A child is matched by its ID, so the IDs must stay the same across the ungrouping. A
        // child that could not move before is listed in fixed and gets the old value false; if
        // ungrouping let it move, the new value is true and undo can pin it again.
        entry.OldValue = !fixed.contains(child->ID());
        entry.NewValue = child->CanMove();
        unGroup.Entries.append(entry);
    }
    // The order matters to the callers, which append both records to a compound as they come:
    // editing ended first, then the group was taken apart.
    return {endEdit, unGroup};
}

// Whether the edited group AGroup goes away when deleting leaves it with one child (or
// none): never the root group, a group that may stay empty or a master instance (its
// master keeps it, and ungrouping refuses it), and never while the history undoes or
// redoes a step: the step must give back exactly what it recorded, and its own entries
// end the editing and ungroup where the user's step did.
bool GroupEditMayDissolve(const TVantGroup* AGroup, const IVantPageWorker* AWorker)
{
    // A null group or worker gives false. How many children are left is not tested here; the
    // callers compare that themselves before they dissolve anything.
    return AGroup && AWorker && !AGroup->IsRootGroup() && !AGroup->IsAllowEmprty() &&
        AGroup->TypeID() != QLatin1String("Master") && !AWorker->IsRunningUndoCommand();
}

} // namespace

// =======================================================================================
// deleting

bool TVantGroup::CanDeleteChildCom() const
{
    // While the page is being cleared or destroyed, neither the edit mode nor a missing selection
    // may hold up the removal. At other times a selection is required, and that also goes for
    // DeleteAllComs, which asks this method first.
    if (IVantPageWorker* worker = PageWorker()) {
        if (worker->Status() == WsClearingPage || worker->Status() == WsDestroy)
            return true;
    }
    switch (FEditMode) {
    case emNormal:
        return !FSelItems.isEmpty();
    case emDeleteLastChildDeny:
        return !FSelItems.isEmpty() && FItems.size() > 1;
    case emCreateDeleteChildDeny:
    case emReadonly:
        break;
    }
    return false;
}

void TVantGroup::BeforeDelComs(const QList<TVantComponent*>* AComs)
{
    // A null list stands for the current selection, which is how DeleteSelComs calls this. The
    // handler runs while the components still exist, so it can still read them.
    const QList<TVantComponent*>& coms = AComs ? *AComs : FSelItems;
    if (!coms.isEmpty() && OnBeforeDeleteSelComs)
        OnBeforeDeleteSelComs(coms);
}

// Removes and frees one child; a null pointer or a component that is not a child of this group is
// ignored. With AAutoUnGroup set the group itself may be freed before this returns, so a caller
// must hold what it needs in locals or guard the group with a QPointer.
void TVantGroup::RemoveChildCom(TVantComponent* ACom, bool AIsAddUndo, bool AAutoUnGroup)
{
    if (!ACom || !FItems.contains(ACom))
        return;
    IVantPageWorker* worker = PageWorker();
    TUndoRecord removal = MakeRecord(UrDelete);
    // The entry has to be built before the delete below, since it is what undo brings the child
    // back from.
    if (AIsAddUndo)
        removal.Entries.append(UndoEntryOf(ACom, true));

    // The child leaves both lists and its parent before it is freed, so that neither list holds a
    // dangling pointer while the destructor and the calls after it run.
    FSelItems.removeAll(ACom);
    FItems.removeOne(ACom);
    ACom->SetParentControl(nullptr);
    delete ACom;
    ResetComsZOrder();
    if (worker)
        worker->CloseArrowCurveAdjuster();

    // Only the group being edited is dissolved (the page editor ungroups the active group).
    const bool isActive = worker && worker->ActiveGroup() == this;
    // With two children in the edited group, removing one leaves a size of 1 and the group
    // dissolves. With three it stays, and so does a group that is not the active one, whatever its
    // size.
    if (AAutoUnGroup && FItems.size() == 1 && isActive && GroupEditMayDissolve(this, worker)) {
        // The removal and the dissolving are undone as one.
        TUndoRecord compound = MakeRecord(UrCompound);
        compound.SubRecords.append(removal);
        compound.SubRecords += DissolveGroup(worker, this);
        if (AIsAddUndo)
            worker->AddUndoRecord(compound);
        // This group has usually been freed by now, so no member may be touched after the
        // dissolving. That is why the worker was fetched into a local at the start.
        return;
    }
    if (AIsAddUndo)
        RecordIfAny(worker, removal);
}

void TVantGroup::DeleteCom2(TVantComponent* ACom, bool AIsAddUndo, bool AAutoUnGroup, bool AIsDispatchEvent)
{
    if (!ACom)
        return;
    // The worker is fetched up front because RemoveChildCom may free this group, after which
    // PageWorker() could no longer be called. The code below the removal uses this local and no
    // member.
    IVantPageWorker* worker = PageWorker();
    // The handler has to come before the removal, which frees ACom.
    if (AIsDispatchEvent && OnBeforeDeleteCom)
        OnBeforeDeleteCom(ACom);
    RemoveChildCom(ACom, AIsAddUndo, AAutoUnGroup);
    if (worker) {
        worker->CloseArrowCurveAdjuster();
        worker->ContentChanged(CcComDeleted);
    }
}

// Deletes the selected children as one undo step: the entries are gathered here, and
// RemoveChildCom is told not to record its own. The loop walks a copy because each removal also
// takes the child out of FSelItems, and it stops if the group goes away under it.
void TVantGroup::InternalDeleteSelCom(bool AIsAddUndo)
{
    IVantPageWorker* worker = PageWorker();
    QPointer<TVantGroup> self(this);
    TUndoRecord removal = MakeRecord(UrDelete);
    const QList<TVantComponent*> selected = FSelItems;
    for (qsizetype i = selected.size() - 1; i >= 0 && self; --i) {
        removal.Entries.append(UndoEntryOf(selected[i], true));
        RemoveChildCom(selected[i], false, true);
    }
    if (AIsAddUndo)
        RecordIfAny(worker, removal);
}

// Picks one of three outcomes by what would be left. In an edited group of four that may dissolve,
// deleting two children is a plain deletion, deleting three dissolves the group in favour of the
// last child, and deleting all four removes the group itself. A group that may not dissolve just
// loses its children.
void TVantGroup::DeleteSelComs(bool AIsAddUndo)
{
    if (!CanDeleteChildCom())
        return;
    IVantPageWorker* worker = PageWorker();
    // What the deletion takes from other components (BeforeDelComs) is undone with it.
    const TUndoStepScope step(worker);
    // Every step below may free this group: only what is held here is used after them.
    QPointer<TVantGroup> self(this);
    // The position is computed from the children, so it has to be stored before they are gone.
    if (!FItems.isEmpty())
        FEmptyPos = GetAvailableComsRect(FItems).topLeft();
    // The handler runs before the selection is compared with the children, so the choice below
    // rests on the state it leaves behind.
    BeforeDelComs();

    auto* active = worker ? qobject_cast<TVantGroup*>(worker->ActiveGroup()) : nullptr;
    const bool activeIsRoot = active ? active->IsRootGroup() : IsRootGroup();
    // Only the group being edited dissolves or goes as a whole: the page editor ends the
    // editing of its active group and ungroups that one.
    const bool canDissolve = active == this && GroupEditMayDissolve(this, worker);
    const bool allSelected =
        std::all_of(FItems.cbegin(), FItems.cend(), [this](TVantComponent* C) { return FSelItems.contains(C); });

    if (allSelected) {
        // The selection must still be in place here, because DeleteAllComs asks CanDeleteChildCom
        // again and would otherwise return without deleting. It clears the selection itself once
        // it has started.
        if (activeIsRoot) {
            DeleteAllComs(false, AIsAddUndo);
            SelNone();
        } else if (!canDissolve) {
            InternalDeleteSelCom(AIsAddUndo);
            if (self)
                SelNone();
        } else {
            // The group would be empty: it goes as a whole, and a parent group left with
            // one child dissolves. This group is freed on the way.
            auto* parent = qobject_cast<TVantGroup*>(ParentGroup());
            // The compound lists the steps in the order they happen: editing ends, this group is
            // removed from its parent, and the parent may dissolve in turn. One undo then takes
            // back all of it.
            TUndoRecord compound = MakeRecord(UrCompound);
            TUndoRecord endEdit = MakeRecord(UrGroup);
            endEdit.GroupType = GtUnEditGroup;
            endEdit.Group = UndoEntryOf(this, false);
            worker->EndEditGroup(this, false);
            compound.SubRecords.append(endEdit);
            if (parent) {
                TUndoRecord removal = MakeRecord(UrDelete);
                // Taken before DeleteCom2, which frees this group; from there on the branch works
                // with parent, worker and compound, which are locals.
                removal.Entries.append(UndoEntryOf(this, true));
                compound.SubRecords.append(removal);
                // Undo and automatic ungrouping are both switched off, because the removal is
                // already in the compound and the parent's dissolving, done below, has to end up
                // in the same compound.
                parent->DeleteCom2(this, false, false, false);
                parent->SelNone();
                // A parent that held this group and one other child is now down to one, so it
                // dissolves as well and that child moves up a level.
                if (parent->Items().size() == 1 && GroupEditMayDissolve(parent, worker))
                    compound.SubRecords += DissolveGroup(worker, parent);
            }
            if (AIsAddUndo)
                worker->AddUndoRecord(compound);
        }
    } else {
        // Every selected component counts as a child here: five children with four selected leave
        // 1, which is the case that dissolves the group, while three selected leave 2 and the
        // group stays.
        const qsizetype remaining = FItems.size() - FSelItems.size();
        if (remaining > 1 || IsRootGroup() || !canDissolve) {
            InternalDeleteSelCom(AIsAddUndo);
            if (self)
                SelNone();
        } else {
            // One child would stay: the group dissolves and that child takes its place.
            TUndoRecord compound = MakeRecord(UrCompound);
            TUndoRecord removal = MakeRecord(UrDelete);
            const QList<TVantComponent*> selected = FSelItems;
            for (qsizetype i = selected.size() - 1; i >= 0; --i) {
                removal.Entries.append(UndoEntryOf(selected[i], true));
                // Automatic ungrouping has to be off: otherwise the last removal would dissolve
                // the group inside RemoveChildCom, its records would miss this compound, and
                // DissolveGroup below would be handed a freed group.
                RemoveChildCom(selected[i], false, false);
            }
            compound.SubRecords.append(removal);
            // The remaining child's new parent: this group's parent.
            QPointer<TVantGroupBase> parent(ParentGroup());
            // The parent was fetched just before because this call usually frees the group. What
            // follows relies on locals, and the final AdjustChildRect is guarded by self.
            compound.SubRecords += DissolveGroup(worker, this);
            if (AIsAddUndo)
                worker->AddUndoRecord(compound);
            if (parent)
                parent->SelNone();
            worker->ContentChanged(CcComDeleted);
        }
    }
    if (worker)
        worker->ContentChanged(CcComDeleted);
    if (self)
        AdjustChildRect();
}

// Empties the group. With ADelayFreeCom the children are detached but stay alive in
// FDelayFreeItems until DestroyDelayedFreeComs is called, for callers that may still be running
// code of one of them.
void TVantGroup::DeleteAllComs(bool ADelayFreeCom, bool AIsAddUndo)
{
    if (!CanDeleteChildCom())
        return;
    IVantPageWorker* worker = PageWorker();
    if (!FItems.isEmpty())
        FEmptyPos = GetAvailableComsRect(FItems).topLeft();
    TUndoRecord removal = MakeRecord(UrDelete);
    SelNone();
    // A copy is walked because handlers and destructors may change FItems meanwhile. The guarded
    // pointer taken for each child catches one that was freed as a side effect of an earlier one.
    const QList<TVantComponent*> items = FItems;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QPointer<TVantComponent> child(items[i]);
        if (!child)
            continue;
        if (child->OnBeforeDestroy) {
            // Runs once here; a child that its handler released is skipped.
            const TComNotifyEvent handler = std::exchange(child->OnBeforeDestroy, TComNotifyEvent());
            handler(child);
            if (!child)
                continue;
        }
        // Built after the handler has run, so the entry describes the child as the handler left
        // it, and before the child loses its parent or is freed.
        if (AIsAddUndo)
            removal.Entries.append(UndoEntryOf(child, true));
        child->SetParentControl(nullptr);
        if (ADelayFreeCom) {
            // Kept until later, but no longer on the page: a child without a parent
            // would otherwise stay in the scene as a top-level item, drawn and hit.
            if (QGraphicsScene* scene = child->scene())
                scene->removeItem(child);
            FDelayFreeItems.append(child);
        } else {
            delete child;
        }
    }
    if (AIsAddUndo)
        RecordIfAny(worker, removal);
    FItems.clear();
    FSelItems.clear();
    if (worker) {
        worker->CloseArrowCurveAdjuster();
        worker->HideTextInputer(2);
        worker->ContentChanged(CcComDeletedAll);
    }
}

void TVantGroup::DestroyDelayedFreeComs()
{
    // The list is emptied before the first delete, so a destructor that leads back here finds
    // nothing to free a second time.
    const QList<TVantComponent*> delayed = std::exchange(FDelayFreeItems, {});
    qDeleteAll(delayed);
}

// =======================================================================================
// duplicating, copying, pasting, importing

void TVantGroup::CloneCom(QList<TVantComponent*>* AList, const QPointF& AOffset)
{
    // Duplicating goes through XML: the sheet is written before SelNone clears the selection, and
    // new components are then created from it, moved by AOffset. An empty sheet leaves the
    // selection as it was.
    const QString sheet = GetComXmlSheets();
    if (sheet.isEmpty())
        return;
    QList<TVantComponent*> copies;
    // The caller's list is used if there is one. Whatever it holds after the creation is selected
    // and recorded as added, so it should be empty when passed in.
    QList<TVantComponent*>* list = AList ? AList : &copies;
    SelNone();
    CreateComItemsByXMLStr(sheet, list, AOffset, zmReference, true);
    // Cleared again so that the new selection is built from the list alone, whatever the creation
    // may have selected.
    FSelItems.clear();
    for (TVantComponent* com : *list)
        AddComToSelItems(com);
    SelCurrentItems();
    if (IVantPageWorker* worker = PageWorker())
        worker->AddListComponentToAddCmd(*list);
}

bool TVantGroup::CopyComToClipboard()
{
    const QString sheet = GetComXmlSheets();
    if (sheet.isEmpty())
        return false;
    IVantPageWorker* worker = PageWorker();
    auto* active = worker ? qobject_cast<TVantGroup*>(worker->ActiveGroup()) : nullptr;
    // The rectangle comes from the group being edited, and from this group if there is no worker
    // or the active group is not a TVantGroup.
    CopyHelper()->Copy(sheet, (active ? active : this)->GetSelComsRect());
    return true;
}

void TVantGroup::PasteComFromClipboard(QList<TVantComponent*>* AList, bool AIsAutoLocalPoint, const QPointF& AOffSetPos)
{
    CopyHelper()->Paste(PageWorker(), AList, AOffSetPos, AIsAutoLocalPoint);
}

void TVantGroup::ImportCom(const QString& AXMLDataStr, QList<TVantComponent*>* AList, const QPointF& APos)
{
    SelNone();
    QList<TVantComponent*> created;
    QList<TVantComponent*>* list = AList ? AList : &created;
    try {
        // The position is rounded to whole units with halves going to the even neighbour: 2.5
        // becomes 2 and 3.5 becomes 4. It is worked into the sheet by the copy helper, which is
        // why the creation below gets a zero offset.
        const QPoint pos(RoundHalfEven(APos.x()), RoundHalfEven(APos.y()));
        const QString sheet = CopyHelper()->DoAdjustComsXMLDataToWorkSpace(AXMLDataStr, PageWorker(), pos);
        if (sheet.isEmpty())
            return;
        CreateComItemsByXMLStr(sheet, list, QPointF(0, 0), zmAuto, true);
        for (TVantComponent* com : *list)
            AddComToSelItems(com);
        SelCurrentItems();
    } catch (const TVantException& e) {
        // Errors end here and go to the log, so the caller does not see them as exceptions. The
        // old selection is already cleared by then and is not restored.
        AppendSysLog(QStringLiteral("ImportCom: %1").arg(e.Message()));
    } catch (const std::exception& e) {
        AppendSysLog(QStringLiteral("ImportCom: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        AppendSysLog(QStringLiteral("ImportCom: unknown error"));
    }
}

// =======================================================================================
// alignment, spacing, sizes

void TVantGroup::ChangeComsAlignment(TComsAlignment AMode)
{
    if (FSelItems.size() < 2)
        return;
    IVantPageWorker* worker = PageWorker();
    TUndoRecord change = MakeRecord(UrProperty);
    const QList<TVantComponent*> selected = FSelItems;

    // All edges are measured before anything moves, since the first move would already shift them.
    // With one child at X 10, width 20, and another at X 50, width 40, rightmost is 90, and
    // CaRight puts them at X 70 and 50.
    float leftmost = selected.first()->X();
    float rightmost = selected.first()->X() + selected.first()->Width();
    float topmost = selected.first()->Y();
    float bottommost = selected.first()->Y() + selected.first()->Height();
    for (TVantComponent* com : selected) {
        leftmost = std::min(leftmost, com->X());
        rightmost = std::max(rightmost, com->X() + com->Width());
        topmost = std::min(topmost, com->Y());
        bottommost = std::max(bottommost, com->Y() + com->Height());
    }
    const QRectF selRect = GetSelComsRect();
    // A selection rectangle from 10 to 90 gives a centre of 50, so a child of width 20 lands at X
    // 40.
    const float centre = static_cast<float>(selRect.left() + selRect.width() / 2);
    const float middle = static_cast<float>(selRect.top() + selRect.height() / 2);

    for (TVantComponent* com : selected) {
        switch (AMode) {
        case CaLeft:
            MoveOnAxis(change, com, true, leftmost);
            break;
        case CaCenter:
            MoveOnAxis(change, com, true, centre - com->Width() / 2);
            break;
        case CaRight:
            MoveOnAxis(change, com, true, rightmost - com->Width());
            break;
        case CaTop:
            MoveOnAxis(change, com, false, topmost);
            break;
        case CaMiddle:
            MoveOnAxis(change, com, false, middle - com->Height() / 2);
            break;
        case CaBottom:
            MoveOnAxis(change, com, false, bottommost - com->Height());
            break;
        // Spacing depends on all the children together and is done after the loop.
        // SetComsEqualSpace records its own undo step, so the record here stays empty and
        // RecordIfAny drops it.
        case CaEqualSpaceHori:
        case CaEqualSpaceVert:
            break;
        }
    }
    if (AMode == CaEqualSpaceHori || AMode == CaEqualSpaceVert)
        SetComsEqualSpace(AMode);
    if (worker) {
        worker->UpdateSelection(true);
        RecordIfAny(worker, change);
        worker->ContentChanged(CcComProperyChanged, this);
    }
}

// Spreads the children between the first and the last one, which keep their places. Fewer than
// three leave nothing to spread, and that is tested before the mode, so an unsuitable mode throws
// only with three or more selected.
void TVantGroup::SetComsEqualSpace(TComsAlignment AMode)
{
    if (FSelItems.size() < 3)
        return;
    if (AMode != CaEqualSpaceHori && AMode != CaEqualSpaceVert)
        throw TVantException(QStringLiteral("Invalid params."));
    const bool hori = AMode == CaEqualSpaceHori;
    const auto pos = [hori](const TVantComponent* C) { return hori ? C->X() : C->Y(); };
    const auto extent = [hori](const TVantComponent* C) { return hori ? C->Width() : C->Height(); };
    const QString prop = hori ? QStringLiteral("X") : QStringLiteral("Y");

    QList<TCenterRec> recs;
    float sum = 0;
    for (TVantComponent* com : FSelItems) {
        recs.append(TCenterRec{com, pos(com)});
        sum += extent(com);
    }
    // Children at the same place keep their selection order.
    std::stable_sort(recs.begin(), recs.end(),
                     [](const TCenterRec& A, const TCenterRec& B) { return A.PosValue < B.PosValue; });
    TVantComponent* first = recs.first().Com;
    TVantComponent* last = recs.last().Com;
    const float between = sum - extent(first) - extent(last);
    const int n = static_cast<int>(recs.size());
    // With positions 0, 30 and 100 and widths of 20, the free space is 100 - 20 - 20 = 60, so the
    // gap is 30 and the middle child goes to 50. The gap is a whole number: a free space of 61
    // gives 30, and the last gap takes the remaining 1. Overlapping children can make it negative.
    const int gap = RoundHalfEven((pos(last) - (pos(first) + extent(first)) - between) / (n - 1));

    TUndoRecord change = MakeRecord(UrProperty);
    change.Entries.append(ValueEntry(first, prop, pos(first), pos(first)));
    change.Entries.append(ValueEntry(last, prop, pos(last), pos(last)));
    // The walk has to go upwards, because each position builds on the child before it, which has
    // already been placed.
    for (int k = 1; k < n - 1; ++k) {
        TVantComponent* before = recs[k - 1].Com;
        MoveOnAxis(change, recs[k].Com, hori, pos(before) + extent(before) + gap);
    }
    RecordIfAny(PageWorker(), change);
}

void TVantGroup::ChangeComsSize(TComsSizeMode AMode, float AValue)
{
    if (FSelItems.isEmpty())
        return;
    // AValue counts only in these two modes, where zero or less is refused. The other modes take
    // the size from the selection and ignore it.
    const bool byValue = AMode == CsByValueHori || AMode == CsByValueVert;
    if (byValue && AValue <= 0)
        return;
    IVantPageWorker* worker = PageWorker();
    const QList<TVantComponent*> selected = FSelItems;
    const bool hori = AMode == CsShrikToSmallestHori || AMode == CsGrowToLargestHori || AMode == CsByValueHori;
    const auto extent = [hori](const TVantComponent* C) { return hori ? C->Width() : C->Height(); };

    float value = AValue;
    if (AMode == CsShrikToSmallestHori || AMode == CsShrikToSmallestVert) {
        // The common size is settled before any child is resized, so every comparison uses the
        // original sizes.
        value = extent(selected.first());
        for (TVantComponent* com : selected)
            value = std::min(value, extent(com));
    } else if (AMode == CsGrowToLargestHori || AMode == CsGrowToLargestVert) {
        value = extent(selected.first());
        for (TVantComponent* com : selected)
            value = std::max(value, extent(com));
    } else if (worker) {
        // The given size may not reach past the available area from the farthest child.
        const QRectF area = worker->GetComsAvailablePositionArea();
        TVantComponent* farthest = selected.first();
        for (TVantComponent* com : selected) {
            if ((hori ? com->X() : com->Y()) > (hori ? farthest->X() : farthest->Y()))
                farthest = com;
        }
        // With the area ending at 1000 and the farthest child starting at 900, a requested width
        // of 150 is cut to 100. The cut value then applies to the whole selection, so the sizes
        // stay equal.
        const float start = hori ? farthest->X() : farthest->Y();
        const float limit = static_cast<float>(hori ? area.right() : area.bottom());
        if (value + start > limit)
            value = limit - start;
    }

    TUndoRecord change = MakeRecord(UrProperty);
    const QString prop = hori ? QStringLiteral("Width") : QStringLiteral("Height");
    for (TVantComponent* com : selected) {
        const float old = extent(com);
        if (hori)
            com->SetWidth(value);
        else
            com->SetHeight(value);
        // The size is read back, so the entry holds what the setter made of the request.
        change.Entries.append(ValueEntry(com, prop, old, extent(com)));
    }
    if (worker) {
        worker->UpdateSelection(true);
        RecordIfAny(worker, change);
        worker->ContentChanged(CcComProperyChanged, this);
    }
}

// =======================================================================================
// stacking order

bool TVantGroup::IsSelectionContinuous() const
{
    // A sorted copy is needed because the selection need not be in stacking order. Orders 4, 2, 3
    // count as continuous and 2, 4 do not; an empty or single selection gives true.
    QList<TVantComponent*> sorted = FSelItems;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TVantComponent* A, const TVantComponent* B) { return A->ZOrder() < B->ZOrder(); });
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i]->ZOrder() != sorted[i - 1]->ZOrder() + 1)
            return false;
    }
    return true;
}

bool TVantGroup::CanChangeZOrder(TComsZOrderMode AMode) const
{
    if (FSelItems.isEmpty())
        return false;
    // With a gap in the selection there is still something to close up, so a change is possible
    // even when one child is already at the end of the stack.
    if (!IsSelectionContinuous())
        return true;
    int lowest = FSelItems.first()->ZOrder();
    int highest = lowest;
    for (TVantComponent* com : FSelItems) {
        lowest = std::min(lowest, com->ZOrder());
        highest = std::max(highest, com->ZOrder());
    }
    // Stacking orders are taken to run from 0 to the number of children less one. Among five
    // children, a selection at 3 and 4 cannot go further forward, as 4 equals 5 - 1, but it can go
    // back.
    if (AMode == CzSendToBack || AMode == CzBringBackward)
        return lowest != 0;
    return highest != FItems.size() - 1;
}

void TVantGroup::ChangeComsZOrder(TComsZOrderMode AMode)
{
    if (!CanChangeZOrder(AMode))
        return;
    const QList<TVantComponent*> selected = FSelItems;
    // Kept by index alongside selected and filled before the first move, because moving one child
    // can change the order of the others too.
    QList<int> oldOrders;
    for (TVantComponent* com : selected)
        oldOrders.append(com->ZOrder());
    TUndoRecord change = MakeRecord(UrOrder);
    const int n = static_cast<int>(selected.size());
    const int top = static_cast<int>(FItems.size()) - 1;

    switch (AMode) {
    case CzBringToFront:
        for (TVantComponent* com : selected)
            com->DoChangeZOrder(static_cast<int>(FItems.size()) - 1, false);
        break;
    case CzSendToBack:
        // Walked from the end so that the child selected first is sent to the bottom last and ends
        // up lowest. Bringing to front walks the other way for the same result: the child selected
        // last ends up highest.
        for (int i = n - 1; i >= 0; --i)
            selected[i]->DoChangeZOrder(0, false);
        break;
    case CzBringForward:
        // For a selection listed from back to front, the upper child has to step first. With
        // orders 2 and 3, moving 3 to 4 and then 2 to 3 lifts both; starting with 2 would only
        // swap the pair and then swap it back.
        for (int i = n - 1; i >= 0; --i) {
            if (selected[i]->ZOrder() < top)
                selected[i]->DoChangeZOrder(selected[i]->ZOrder() + 1, false);
        }
        break;
    case CzBringBackward:
        for (TVantComponent* com : selected) {
            if (com->ZOrder() > 0)
                com->DoChangeZOrder(com->ZOrder() - 1, false);
        }
        SetInvisualComsBringtoFront();
        break;
    }

    // Runs after all the moves, so the new order is the final one and not a position held in
    // between. The entries follow the selection for the two forward modes and run in reverse for
    // the two backward ones.
    const auto note = [&](int AIndex) {
        TUndoEntry entry = UndoEntryOf(selected[AIndex], false);
        entry.OldZOrder = oldOrders[AIndex];
        entry.NewZOrder = selected[AIndex]->ZOrder();
        change.Entries.append(entry);
    };
    if (AMode == CzBringToFront || AMode == CzBringForward) {
        for (int i = 0; i < n; ++i)
            note(i);
    } else {
        for (int i = n - 1; i >= 0; --i)
            note(i);
    }
    if (IVantPageWorker* worker = PageWorker()) {
        RecordIfAny(worker, change);
        worker->ContentChanged(CcComProperyChanged, this);
    }
}

// =======================================================================================
// locks

void TVantGroup::LockComs()
{
    if (FSelItems.isEmpty())
        return;
    // Locking changes the selection: walk a copy.
    const QList<TVantComponent*> selected = FSelItems;
    TUndoRecord change = MakeRecord(UrLock);
    change.LockType = LtLock;
    // Each child's lock is flipped on its own, so a mixed selection stays mixed with the roles
    // swapped. The record's type is LtLock either way; the old and new values in its entries tell
    // which way each child went.
    for (TVantComponent* com : selected) {
        const bool old = com->Locked();
        com->SetIsLocked(!old, true);
        change.Entries.append(ValueEntry(com, QStringLiteral("Locked"), old, com->Locked()));
    }
    IVantPageWorker* worker = PageWorker();
    RecordIfAny(worker, change);
    if (IVantPage* page = worker ? worker->CurrentPage() : nullptr)
        page->SetIsModified(true);
}

void TVantGroup::LockComsSizeSwitch()
{
    if (FSelItems.isEmpty())
        return;
    const QList<TVantComponent*> selected = FSelItems;
    TUndoRecord change = MakeRecord(UrLockSize);
    change.LockType = LtLock;
    // This also flips each child separately. The selection frame is refreshed afterwards, once all
    // the size locks have their new state.
    for (qsizetype i = selected.size() - 1; i >= 0; --i) {
        TVantComponent* com = selected[i];
        const bool old = com->SizeLocked();
        com->SetSizeLocked(!old);
        change.Entries.append(ValueEntry(com, QStringLiteral("SizeLocked"), old, com->SizeLocked()));
    }
    IVantPageWorker* worker = PageWorker();
    RecordIfAny(worker, change);
    if (worker)
        worker->RefreshSelectFrame();
}

// Unlike LockComs this sets a fixed state instead of flipping it, and it works on the given
// component whether or not it is selected. The undo step is left to the page worker, marked
// LtUnLock.
void TVantGroup::UnLockCom(TVantComponent* ACom, bool AIsAddUndo)
{
    if (!ACom)
        return;
    ACom->SetIsLocked(false, true);
    if (IVantPageWorker* worker = PageWorker(); worker && AIsAddUndo)
        worker->AddComponentToLockCmd(ACom, LtUnLock);
}

// The counterpart for the size lock: it clears the lock, leaves the position lock alone and uses
// the worker's separate command for size locks.
void TVantGroup::UnLockComSize(TVantComponent* ACom, bool AIsAddUndo)
{
    if (!ACom)
        return;
    ACom->SetSizeLocked(false);
    if (IVantPageWorker* worker = PageWorker(); worker && AIsAddUndo)
        worker->AddComponentToLockSizeCmd(ACom, LtUnLock);
}
