/*
 * Keeps a pile of child panels in which the one at FItemIndex is raised above the rest, and builds
 * the commands that animate a change from one to another. The list FItems holds the children, and
 * FItemIndex and FItemCount have to be brought back into step with it whenever a child is added,
 * removed or reordered. A switch by command has two stages: the target value is stored and the
 * first interaction entry filled while the old index still stands, and the index moves only when
 * the interaction starts. Toolbar actions change the same state and record undo steps.
 */
#include "components/containers/VantStackPanel.h"

#include <QMetaEnum>
#include <QtDebug>

#include "components/PageWorkerServices.h"
#include "components/VantPropConsts.h"
#include "components/containers/VantScrollView.h"
#include "controls/dialogs/Alert.h"
#include "foundation/core/XmlValues.h"
#include "interactions/InteractiveEntries.h"

namespace {

const QString KSubPanelKind = QStringLiteral("ScrollView");
const QString KStackSwitchCmd = QStringLiteral("Switch Stack Panel");
const QString KStackChangeVisibilityCmd = QStringLiteral("Change Visibility");
const QString KStackMoveCmd = QStringLiteral("Move");
const QString KDeleteQuestion = QStringLiteral("删除要删除当前子面板？");
const QString KDeleteTitle = QStringLiteral("提示");

// Integer command parameters are small integers, as the command table keeps them.
QVariant StackSmallInt(int AValue)
{
    // The cast keeps 16 bits, which is enough for the 0, 1 and interpolation constants passed
    // here; widths go into commands as doubles instead.
    return QVariant::fromValue<qint16>(static_cast<qint16>(AValue));
}

// A record of one sub-panel added to or removed from the panel.
TUndoRecord StackItemRecord(TUndoRecordKind AKind, TVantComponent* APanel, TVantComponent* AItem,
                            const QString& AItemXml)
{
    // The group is the stack panel and the single entry is the sub-panel with its XML, so the XML
    // must be read while the sub-panel still exists.
    TUndoRecord record;
    record.Kind = AKind;
    record.Group = UndoEntryOf(APanel, false);
    TUndoEntry entry = UndoEntryOf(AItem, false);
    entry.XmlText = AItemXml;
    record.Entries.append(entry);
    return record;
}

} // namespace

TVantStackPanel::TVantStackPanel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantStackPanel::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    SetSize(QSizeF(300, 300));
    SetAssistActionKinds(TVantComAssistActionKinds{asList, asAdd, asColor, asDelete, asFront, asBack});
    // The stack panel itself can be an interaction target but not a source; AppendItem switches
    // both off for the sub-panels.
    SetIsSupportSetAsTarget(true);
    SetIsSupportSetAsSource(false);
}

// =======================================================================================
// sub-panels

TVantGroup* TVantStackPanel::GetItem(int AIndex) const
{
    // Callers may pass an index that has gone stale: out of range gives nullptr, as does a child
    // that is not a group.
    if (AIndex < 0 || AIndex >= FItems.size())
        return nullptr;
    return qobject_cast<TVantGroup*>(FItems[AIndex]);
}

TVantGroup* TVantStackPanel::VisibleItem() const
{
    return GetItem(FItemIndex);
}

QStringList TVantStackPanel::ChildTags() const
{
    QStringList tags;
    for (TVantComponent* item : FItems)
        tags.append(item->Caption());
    return tags;
}

void TVantStackPanel::RaiseItem(int AIndex)
{
    // The last place in Controls() is the topmost. An index that names no sub-panel leaves the
    // order alone.
    if (TVantGroup* item = GetItem(AIndex))
        MoveControl(item, int(Controls().size()) - 1);
}

void TVantStackPanel::SetItemIndex(int AValue)
{
    // With a count of zero even index 0 is refused, so FItemCount must be updated before this is
    // called for a new sub-panel.
    if (FItemCount <= 0 || AValue < 0 || AValue >= FItems.size())
        return;
    if (AValue != FItemIndex) {
        FItemIndex = AValue;
        RaiseItem(AValue);
        Repaint();
    } else {
        // Another sub-panel may have come on top meanwhile (an undone reorder).
        RaiseItem(AValue);
    }
    // Runs for an unchanged index too, so a preview listener also hears when the shown sub-panel
    // is chosen again.
    DoItemIndexChanged(FItemIndex);
}

void TVantStackPanel::DoItemIndexChanged(int AIndex)
{
    Q_UNUSED(AIndex);
    if (IsPreview() && OnPreviewItemIndexChange)
        OnPreviewItemIndexChange(this);
}

void TVantStackPanel::SetItemCount(int AValue)
{
    if (AValue == FItemCount)
        return;
    if (AValue < FItemCount) {
        FItemCount = AValue;
        return;
    }
    // Each appended sub-panel sets the count to the items present.
    int guard = AValue;
    // Going from 1 to 3 takes two appends. The guard allows at most AValue passes should the count
    // fail to rise, and a failed append ends the loop at once.
    while (FItemCount < AValue && guard-- > 0) {
        if (!AppendItem())
            break;
    }
}

TVantScrollView* TVantStackPanel::AppendItem()
{
    // While this is set, doAfterNewComCreated keeps the current index, so the new sub-panel is
    // switched to only after it has been set up below.
    FIsAdding = true;
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    TVantComponent* made = nullptr;
    try {
        made = CreateNewCom(KSubPanelKind, QPointF(0, 0), false);
    } catch (...) {
        // Both flags are put back before the exception travels on; otherwise later components
        // would still be created under the forced, adding state.
        SetIsForceCreateChild(forced);
        FIsAdding = false;
        throw;
    }
    SetIsForceCreateChild(forced);
    FIsAdding = false;
    auto* item = qobject_cast<TVantScrollView*>(made);
    if (!item)
        return nullptr;
    // The look is copied once here because the stack panel's setters pass on later changes only,
    // and SetColor reaches just the shown sub-panel.
    item->SetColor(Color());
    item->SetBorderVisible(BorderVisible());
    item->SetBorderColor(BorderColor());
    // In the editor the sub-panels take no pointer hits; DoPreviewModeChanged turns hit testing on
    // for preview.
    item->SetHitTest(false);
    // The list already holds the new sub-panel, so the first is "Panel 1". Captions can repeat:
    // with 1, 2 and 3, deleting 2 and adding one gives a second "Panel 3".
    item->SetCaption(QStringLiteral("Panel ") + QString::number(FItems.size()));
    item->SetPosition(QPointF(0, 0));
    item->SetSize(QSizeF(Width(), Height()));
    item->SetEditMode(emNormal);
    item->SetIsIgnoreParentGroupEdit(true);
    item->SetIsSupportSetAsSource(false);
    item->SetIsSupportSetAsTarget(false);
    FItemCount = int(FItems.size());
    const int last = FItemCount - 1;
    // The very first sub-panel takes the other branch, since its index 0 equals the initial
    // FItemIndex.
    if (last != FItemIndex)
        SetItemIndex(last);
    else {
        RaiseItem(last);
        DoItemIndexChanged(last);
    }
    Repaint();
    return item;
}

void TVantStackPanel::doAfterNewComCreated(TVantComponent* ANewCom)
{
    // The group's step gives new groups the root group's events, which the sub-panels'
    // own editing relies on.
    TVantPanelGroupBase::doAfterNewComCreated(ANewCom);
    const bool preview = IsPreview();
    // The editing state is set again on every sub-panel, whichever component was new, so one that
    // did not come through AppendItem gets it as well.
    for (TVantComponent* com : std::as_const(FItems)) {
        auto* item = qobject_cast<TVantGroup*>(com);
        if (!item)
            continue;
        item->SetHitTest(preview);
        item->SetIsIgnoreParentGroupEdit(true);
        item->SetEditMode(emNormal);
    }
    // The count first: the index setter acts only on a counted sub-panel.
    FItemCount = int(FItems.size());
    if (FItems.isEmpty())
        return;
    // Outside AppendItem the last sub-panel becomes the shown one: with three present, index 2.
    const int index = FIsAdding ? FItemIndex : FItemCount - 1;
    if (index == FItemIndex) {
        RaiseItem(index);
        DoItemIndexChanged(index);
    } else {
        SetItemIndex(index);
    }
}

void TVantStackPanel::ChildDestroying(TVantComponent* AChild)
{
    TVantPanelGroupBase::ChildDestroying(AChild);
    // A sub-panel freed from elsewhere (undo) is no longer counted or shown.
    const int at = int(FItems.indexOf(AChild));
    // The base call may or may not have taken the child off the list, so it is subtracted only if
    // still found there.
    const int remaining = int(FItems.size()) - (at >= 0 ? 1 : 0);
    if (FItemCount > remaining)
        FItemCount = remaining;
    // Keeps the same sub-panel shown when an earlier one goes: with index 2 of three shown and
    // child 0 leaving, the index becomes 1.
    if (at >= 0 && at < FItemIndex)
        --FItemIndex;
    // If the shown sub-panel was the last, the new last one takes over; an emptied panel falls
    // back to index 0.
    if (FItemIndex >= remaining)
        FItemIndex = std::max(0, remaining - 1);
}

void TVantStackPanel::doCreateNewComChildren()
{
    TVantPanelGroupBase::doCreateNewComChildren();
    // A newly made stack panel starts with one sub-panel unless the base step already brought
    // some.
    if (FItems.isEmpty())
        AppendItem();
}

void TVantStackPanel::RemoveCurrentItem()
{
    // Taken before the deletion, because ChildDestroying may change FItemIndex on the way; the new
    // index is worked out from this copy.
    const int shown = FItemIndex;
    if (shown >= 0) {
        if (TVantComponent* item = GetItem(shown)) {
            const QList<TVantComponent*> doomed{item};
            BeforeDelComs(&doomed);
            DeleteCom2(item, false, false, false);
        }
        // The sub-panel before the deleted one is shown, so 2 gives 1. Deleting the first keeps 0,
        // which now names its successor.
        FItemIndex = shown - 1 >= 0 ? shown - 1 : 0;
        FItemCount = int(FItems.size());
        RaiseItem(FItemIndex);
    }
    if (FItems.isEmpty())
        AppendItem();
    Repaint();
}

void TVantStackPanel::RemoveItemByIndex(int AIndex)
{
    Q_UNUSED(AIndex);
    RemoveCurrentItem();
}

void TVantStackPanel::MoveToIndex(int AIndex)
{
    // Moves past either end stop here: with three sub-panels, ToFrontward from 2 asks for 3 and
    // ToBackward from 0 asks for -1.
    if (AIndex < 0 || AIndex >= FItemCount || AIndex >= FItems.size())
        return;
    TVantGroup* item = VisibleItem();
    if (!item || AIndex == FItemIndex)
        return;
    // The z-order stays the list index, so that the order is kept when the page is saved.
    item->DoChangeZOrder(AIndex, true);
    // The index follows the moved sub-panel. It must then be raised again, since its new z-order
    // would leave it below the sub-panels that come after it.
    FItemIndex = AIndex;
    RaiseItem(AIndex);
    Repaint();
    DoItemIndexChanged(FItemIndex);
}

// =======================================================================================
// look

void TVantStackPanel::SetWidth(float AValue)
{
    TVantPanelGroupBase::SetWidth(AValue);
    // Reads Width() back after the base setter, so the sub-panels take the width the panel really
    // has, not the one requested.
    for (TVantComponent* item : std::as_const(FItems))
        item->SetWidth(Width());
}

void TVantStackPanel::SetHeight(float AValue)
{
    TVantPanelGroupBase::SetHeight(AValue);
    for (TVantComponent* item : std::as_const(FItems))
        item->SetHeight(Height());
}

void TVantStackPanel::SetColor(TAlphaColor AValue)
{
    TVantPanelGroupBase::SetColor(AValue);
    // Only the shown sub-panel takes the new colour, so each can have its own; the border settings
    // below go to all of them.
    if (TVantGroup* item = VisibleItem())
        item->SetColor(AValue);
}

void TVantStackPanel::SetBorderColor(TAlphaColor AValue)
{
    TVantPanelGroupBase::SetBorderColor(AValue);
    for (TVantComponent* item : std::as_const(FItems))
        item->SetBorderColor(AValue);
}

void TVantStackPanel::DoBorderVisibleChanged(bool AValue)
{
    TVantPanelGroupBase::DoBorderVisibleChanged(AValue);
    for (TVantComponent* item : std::as_const(FItems))
        item->SetBorderVisible(AValue);
}

void TVantStackPanel::UpdateInspectorProps()
{
    TVantPanelGroupBase::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::IsCommentCom, false);
    SetInspectorPropVisible(VantProps::ExternalURL, false);
    SetInspectorPropVisible(VantProps::Color, false);
}

// =======================================================================================
// assist actions

void TVantStackPanel::AfterAssistAction(bool AIsPageChanged)
{
    bool changed = AIsPageChanged;
    if (OnAfterAssistActionKind)
        OnAfterAssistActionKind(changed);
}

void TVantStackPanel::ExecuteAssistActionKind(TVantComAssistActionKind AActionKind)
{
    TVantPanelGroupBase::ExecuteAssistActionKind(AActionKind);
    IVantPageWorker* worker = PageWorker();
    switch (AActionKind) {
    case asAdd: {
        TVantScrollView* item = AppendItem();
        if (item && worker) {
            // Read after AppendItem has finished, so that the record holds the sub-panel with its
            // caption, size and colours.
            const QString xml = XmlNodeText(item->GetXmlNode());
            worker->AddUndoRecord(StackItemRecord(UrStackPanelAdd, this, item, xml));
            worker->EditGroup(this, false);
        }
        AfterAssistAction(true);
        break;
    }
    case asDelete: {
        // The page counts as changed even when the question is cancelled.
        TAlert::OkCanel(KDeleteQuestion, KDeleteTitle);
        // The answer is a value shared by all alerts, so it is read before anything else can open
        // another one.
        const int answer = TAlert::LastModalResult;
        if (answer == mrOk || answer == mrYes) {
            TVantGroup* old = VisibleItem();
            if (old) {
                // What the sub-panel's going takes from the interactions that target its
                // components is undone with it.
                const TUndoStepScope step(worker);
                // The XML and the record are made before the removal, which destroys the sub-panel
                // they describe.
                const QString oldXml = XmlNodeText(old->GetXmlNode());
                const TUndoRecord del = StackItemRecord(UrStackPanelDel, this, old, oldXml);
                if (FItems.size() >= 2) {
                    if (worker)
                        worker->AddUndoRecord(del);
                    RemoveCurrentItem();
                } else {
                    // Removing the only sub-panel also creates its replacement. The deletion and
                    // that addition go into one compound record, which can be built only now that
                    // the replacement exists.
                    RemoveCurrentItem();
                    TVantGroup* fresh = VisibleItem();
                    if (worker && fresh) {
                        TUndoRecord both;
                        both.Kind = UrCompound;
                        both.SubRecords.append(del);
                        both.SubRecords.append(
                            StackItemRecord(UrStackPanelAdd, this, fresh, XmlNodeText(fresh->GetXmlNode())));
                        worker->AddUndoRecord(both);
                    }
                }
            }
        }
        AfterAssistAction(true);
        break;
    }
    case asFront:
        // No undo record is added here, because MoveToIndex makes the order change undoable
        // itself.
        ToFrontward();
        AfterAssistAction(true);
        break;
    case asBack:
        ToBackward();
        AfterAssistAction(true);
        break;
    default:
        break;
    }
}

// =======================================================================================
// switching

void TVantStackPanel::InitInteractiveCmdsSupported()
{
    TInteractiveCommandList& cmds = EditInteractiveCmdsSupported();
    cmds.Clear();
    AddDefaultAniParams(KStackSwitchCmd);
    // The parameter is found by this exact text, so its spelling has to stay as it is.
    cmds.AssignParam(KStackSwitchCmd, QStringLiteral("SelecedIndex"), StackSmallInt(0));
    cmds.AssignParam(KStackSwitchCmd, QStringLiteral("AniInterpolation"), StackSmallInt(aiNone));
}

void TVantStackPanel::SetCurrentCmdParamValue(const QVariant& AValue)
{
    FCurrentCmdParamValue = AValue;
    PlaySwitchToItem(AValue);
}

void TVantStackPanel::PlaySwitchToItem(const QVariant& AValue)
{
    TInteractiveEntry* entry = InteractiveEntries().Items.First();
    if (!entry)
        return;
    // Cleared before the target is checked, so an index that names no sub-panel leaves an empty
    // entry and not the commands of the previous switch.
    entry->Clear();
    // A value that cannot be converted becomes 0 and so means the first sub-panel.
    const int target = AValue.toInt();
    TVantGroup* incoming = GetItem(target);
    // A switch to an index that names no sub-panel (sub-panels deleted since) does nothing.
    if (!incoming)
        return;
    // FItemIndex still names the old sub-panel at this point. If it is also the target, nothing
    // goes out and the incoming one is just made visible without animation.
    TVantGroup* outgoing = target != FItemIndex ? GetItem(FItemIndex) : nullptr;
    const TStackPanelAniType ani = target == FItemIndex ? spaNone : FAniType;

    const auto add = [this, entry](TVantGroup* ATarget, const QString& ACmd) {
        TInteractiveRecord record = AddInteractiveCmd(entry, EventFire, ATarget, ACmd, true);
        record.Target->ExecMode = emSequence;
        return record.Command;
    };
    // Brings the sub-panel in from the right edge: at a width of 300, X runs from 300 to 0. The
    // start is given explicitly, not taken from the current position.
    const auto moveIn = [&](TVantGroup* ATarget) {
        TInteractiveCommand* cmd = add(ATarget, KStackMoveCmd);
        cmd->SetValue(QStringLiteral("MoveMode"), StackSmallInt(1));
        cmd->SetValue(QStringLiteral("ValueFromCurrent"), false);
        cmd->SetValue(QStringLiteral("FromX"), double(ATarget->Width()));
        cmd->SetValue(QStringLiteral("ToX"), StackSmallInt(0));
        cmd->SetValue(QStringLiteral("AniInterpolation"), StackSmallInt(aiLinear));
    };
    // The counterpart of moveIn: at a width of 300, X runs from 0 to -300, so in a push both
    // sub-panels travel left by the same distance.
    const auto moveOut = [&](TVantGroup* ATarget) {
        TInteractiveCommand* cmd = add(ATarget, KStackMoveCmd);
        cmd->SetValue(QStringLiteral("MoveMode"), StackSmallInt(1));
        cmd->SetValue(QStringLiteral("ValueFromCurrent"), false);
        cmd->SetValue(QStringLiteral("FromX"), StackSmallInt(0));
        cmd->SetValue(QStringLiteral("ToX"), double(-ATarget->Width()));
        cmd->SetValue(QStringLiteral("AniInterpolation"), StackSmallInt(aiLinear));
        cmd->SetValue(QStringLiteral("AniAutoReverse"), false);
    };
    // The value 0 shows the target and 1 hides it, as the calls below use it. A fade runs
    // linearly; otherwise the change has no interpolation.
    const auto visibility = [&](TVantGroup* ATarget, int AValue, bool AFade) {
        TInteractiveCommand* cmd = add(ATarget, KStackChangeVisibilityCmd);
        if (AFade)
            cmd->SetValue(QStringLiteral("ForceFromInitValue"), true);
        cmd->SetValue(QStringLiteral("Value"), StackSmallInt(AValue));
        cmd->SetValue(QStringLiteral("AniInterpolation"), StackSmallInt(AFade ? aiLinear : aiNone));
    };

    switch (ani) {
    case spaPush:
        moveIn(incoming);
        if (outgoing)
            moveOut(outgoing);
        break;
    case spaSlide:
        // The outgoing sub-panel gets no command; it stays in place and is covered by the incoming
        // one, which SetItemIndex has raised.
        moveIn(incoming);
        break;
    case spaFade:
        visibility(incoming, 0, true);
        if (outgoing)
            visibility(outgoing, 1, true);
        break;
    case spaNone:
        visibility(incoming, 0, false);
        if (outgoing)
            visibility(outgoing, 1, false);
        break;
    }
}

void TVantStackPanel::DoBeforeStartInteraction()
{
    TVantPanelGroupBase::DoBeforeStartInteraction();
    // The index may change only here. Had it been set while the commands were built,
    // PlaySwitchToItem could not have told which sub-panel was going out.
    SetItemIndex(FCurrentCmdParamValue.toInt());
}

void TVantStackPanel::DoPreviewModeChanged(bool AValue)
{
    TVantPanelGroupBase::DoPreviewModeChanged(AValue);
    for (TVantComponent* item : std::as_const(FItems))
        item->SetHitTest(AValue);
    if (AValue)
        return;
    // Switches leave sub-panels shifted by a width, hidden or faded out. In the editor all of them
    // lie at the origin, visible and opaque, and z-order alone decides which is seen.
    for (TVantComponent* item : std::as_const(FItems)) {
        item->SetPosition(QPointF(0, 0));
        item->SetVisible(true);
        item->SetOpacity(1);
    }
    ClearInteractiveDatas();
}

TVantComponent* TVantStackPanel::DoFindTopInteractiveTargetCom(TVantComponent* ASelCom, const QPointF& AAbsolutePos)
{
    // Only the shown sub-panel is searched, so components in the covered ones are not offered as
    // targets.
    if (TVantGroup* item = VisibleItem())
        return item->DoFindTopInteractiveTargetCom(ASelCom, AAbsolutePos);
    return TVantPanelGroupBase::DoFindTopInteractiveTargetCom(ASelCom, AAbsolutePos);
}

TVantGroup* TVantStackPanel::GetChildGroupIfIgnoreSelfEdit() const
{
    return VisibleItem();
}

// =======================================================================================
// links and link dragging

void TVantStackPanel::SetRelationCom(TVantComponent* AValue)
{
    FRelationCom = AValue;
    // Clearing the relation keeps the sub-panels and their captions.
    if (!AValue)
        return;
    const auto& links = AValue->Links().Items();
    // With two links and three sub-panels the count drops to 2, while the third sub-panel stays in
    // the list with its old caption.
    SetItemCount(int(links.Count()));
    for (int i = 0; i < links.Count(); ++i) {
        if (TVantGroup* item = GetItem(i))
            item->SetCaption(links[i]->Title);
    }
}

void TVantStackPanel::BeginWhenSnifferLinkTarget()
{
    // A repeated begin during the same drag must not overwrite the remembered index with one that
    // is merely being previewed.
    if (!FIsSniffing)
        FSniffOldIndex = FItemIndex;
    FIsSniffing = true;
}

void TVantStackPanel::PreviewWithLinkDrag(int AIndex)
{
    SetItemIndex(AIndex);
}

void TVantStackPanel::StopPreviewWithLinkDrag()
{
    // Can run many times in one drag, as the remembered index is kept; if it no longer names a
    // sub-panel, the shown one stays.
    SetItemIndex(FSniffOldIndex);
}

void TVantStackPanel::EndWhenSnifferLinkTarget()
{
    StopPreviewWithLinkDrag();
    FIsSniffing = false;
}

QList<QRectF> TVantStackPanel::ChildLaySniffRects() const
{
    QList<QRectF> rects;
    float x = 10;
    float y = 10;
    for (int i = 0; i < FItemCount; ++i) {
        rects.append(QRectF(x, y, 24, 24));
        // One step is the 24 tile plus a gap of 10. At a width of 100 the tiles sit at 10 and 44;
        // the next would need 78 + 34 = 112, so it wraps. The test follows the placing, so a very
        // narrow panel still gets one tile per row.
        x += 34;
        if (Width() < x + 34) {
            x = 10;
            y += 34;
        }
    }
    return rects;
}

// =======================================================================================
// element

void TVantStackPanel::PropertyToXML(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    XmlSetAttr(props, VantComXml::AniType, EnumValueName(FAniType));
}

void TVantStackPanel::XMLToProperty(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::XMLToProperty(AComNode);
    // If the node or the attribute is absent, pugixml yields an empty attribute and the type falls
    // back to spaNone.
    FAniType =
        XmlAttrEnum<TStackPanelAniType>(AComNode.child("controlProperties").attribute(VantComXml::AniType), spaNone);
}
