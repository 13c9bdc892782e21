/*
 * Keeps a stack of child items of which one is selected, and switches between them by index.
 * FSelectedIndex and FSelectedItem describe the same choice and are updated together; a change of
 * index raises the item and then runs DoSelectedIndexChanged. While editing, that hook copies the
 * shown area's page into the panel's own link. In preview it fills the first interactive entry
 * with animation commands, and further switches play nothing until doAfterInteractionFinish allows
 * them again. Adding and removing items put their own undo records on the page worker. The image
 * background at the end is separate: it stores a text and reads the picture for it only when
 * painted.
 */
#include "components/containers/VantContentPanel.h"

#include <QPainter>
#include <QtDebug>

#include "components/ComponentServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantPropConsts.h"
#include "components/containers/VantScrollArea.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

namespace {

const QString KScrollAreaKind = QStringLiteral("ScrollArea");
const QString KSwitchCmd = QStringLiteral("Switch Stack Panel");
const QString KChangeVisibilityCmd = QStringLiteral("Change Visibility");
const QString KMoveCmd = QStringLiteral("Move");

// The variant holds a qint16 rather than an int, so the argument has to fit in -32768 to 32767.
QVariant PanelSmallInt(int AValue)
{
    return QVariant::fromValue<qint16>(static_cast<qint16>(AValue));
}

// The panel is the record's group and the item its only entry. Both are read here, so for a
// removal the record has to be built while the item still exists.
TUndoRecord PanelItemRecord(TUndoRecordKind AKind, TVantComponent* APanel, TVantComponent* AItem)
{
    TUndoRecord record;
    record.Kind = AKind;
    record.Group = UndoEntryOf(APanel, false);
    record.Entries.append(UndoEntryOf(AItem, true));
    return record;
}

} // namespace

// =======================================================================================
// TVantContentPanelBase

TVantContentPanelBase::TVantContentPanelBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantContentPanelBase::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
}

// Doubles as the range check for the selection code: -1, the value for no selection, and an index
// past the end both give nullptr.
TVantComponent* TVantContentPanelBase::ItemAt(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FItems.size())
        return nullptr;
    return FItems[AIndex];
}

// Keeps the order of FItems, so a position in this list is also the index that SetSelectedIndex
// takes.
QStringList TVantContentPanelBase::ItemAliases() const
{
    QStringList aliases;
    for (TVantComponent* item : FItems)
        aliases.append(item->Alias());
    return aliases;
}

// An index without an item is ignored and the old selection stays. Choosing the current index
// again still raises the item and runs the hook, but OnSelectedIndexChange is told only of a real
// change.
void TVantContentPanelBase::SetSelectedIndex(int AValue)
{
    TVantComponent* item = ItemAt(AValue);
    if (!item)
        return;
    // The start state is set before the item is raised, so it does not show at its final place
    // first. In a panel 300 wide, a pushed item waits at x = 300, where the move command starts
    // too.
    if (IsPreview()) {
        // Ready for its entrance.
        if (FAniType == spaPush || FAniType == spaSlide)
            item->SetX(Width());
        else if (FAniType == spaFade)
            item->SetOpacity(0);
    }
    // Both fields are set before the hook runs, because the override in TVantContentPanel finds
    // the area through FSelectedItem.
    const int old = FSelectedIndex;
    FSelectedIndex = AValue;
    FSelectedItem = item;
    MoveControl(item, int(Controls().size()) - 1);
    DoSelectedIndexChanged(AValue);
    if (AValue != old && OnSelectedIndexChange)
        OnSelectedIndexChange(old, AValue);
    Repaint();
}

// Only records the choice and reports a changed index. It neither raises the item nor runs
// DoSelectedIndexChanged, so a caller that needs these does them itself, as AddNewItem does. Null
// gives index -1.
void TVantContentPanelBase::SetSelectedItem(TVantComponent* AValue)
{
    const int old = FSelectedIndex;
    FSelectedItem = AValue;
    FSelectedIndex = AValue ? int(FItems.indexOf(AValue)) : -1;
    if (FSelectedIndex != old && OnSelectedIndexChange)
        OnSelectedIndexChange(old, FSelectedIndex);
}

void TVantContentPanelBase::SetSelectedItemAlias(const QString& AValue)
{
    if (FSelectedItem)
        FSelectedItem->SetAlias(AValue);
}

// The bounds are copied along with the value, so the value is limited by the new range and not by
// the one held before.
void TVantContentPanelBase::SetPlayInterval(TRange* AValue)
{
    FPlayInterval.CopyFrom(AValue);
    FPlayInterval.FValue = BoundedPlayInterval(FPlayInterval);
}

// For example, bounds 0 and 0 are not a usable range, so a value of -5 is limited by 0 and
// PlayIntervalMax and becomes 0.
float TVantContentPanelBase::BoundedPlayInterval(const TRange& AInterval)
{
    // A range read without bounds keeps the interval inside the bounds a new panel has.
    return AInterval.FMin < AInterval.FMax ? BoundedValue(AInterval.FValue, AInterval.FMin, AInterval.FMax)
                                           : BoundedValue(AInterval.FValue, 0.0f, PlayIntervalMax);
}

// Creates a child with the force flag set and puts the flag's earlier value back on both ways out,
// so an exception cannot leave it on and a caller that had set it keeps it. The last argument
// turns off the undo record of the creation; AddNewItem adds one of its own.
TVantComponent* TVantContentPanelBase::CreateItem(const QString& AKind)
{
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    TVantComponent* made = nullptr;
    try {
        made = CreateNewCom(AKind, QPointF(0, 0), false);
    } catch (...) {
        SetIsForceCreateChild(forced);
        throw;
    }
    SetIsForceCreateChild(forced);
    return made;
}

// Null stands for the selected item. An item that is not in this panel is not deleted, but the
// selection is still brought in line and the hook still runs.
void TVantContentPanelBase::RemoveItem(TVantComponent* AItem)
{
    TVantComponent* item = AItem;
    if (!item) {
        item = FSelectedItem;
        FSelectedItem = nullptr;
    }
    if (item && FItems.contains(item)) {
        // Lives to the end of the block, so it spans both the deletion and the record added after
        // it.
        const TUndoStepScope step(PageWorker());
        // Taken before the deletion, since it reads the item; it is added to the worker only
        // afterwards.
        const TUndoRecord record = PanelItemRecord(UrMultiPanelDel, this, item);
        const QList<TVantComponent*> doomed{item};
        BeforeDelComs(&doomed);
        DeleteCom2(item, false, false, false);
        if (IVantPageWorker* worker = PageWorker())
            worker->AddUndoRecord(record);
    }
    // Counts on FItems having shrunk already. With three items, removing the selected one at index
    // 2 leaves size 2 and index 1, while removing the selected one at index 1 keeps the index and
    // selects the item that followed. An emptied panel gets -1 and no item.
    FSelectedIndex = std::min(FSelectedIndex, int(FItems.size()) - 1);
    FSelectedItem = ItemAt(FSelectedIndex);
    DoSelectedIndexChanged(FSelectedIndex);
}

// Drops the pointer so that nothing uses a dying item. The index is left as it was; RemoveItem or
// Refresh sets it right.
void TVantContentPanelBase::ChildDestroying(TVantComponent* AChild)
{
    TVantPanelGroupBase::ChildDestroying(AChild);
    if (AChild == FSelectedItem)
        FSelectedItem = nullptr;
}

// Empty hook, called by SetSelectedIndex and RemoveItem after the selection fields are set.
void TVantContentPanelBase::DoSelectedIndexChanged(int AIndex)
{
    Q_UNUSED(AIndex);
}

// Takes a switch as one step forward with wrap-around, from the new index alone. With three items,
// 2 gives 1 and 0 gives 2. With a single item 0 gives 0, which PlaySwitchAnimation treats as
// nothing leaving.
int TVantContentPanelBase::LeavingIndex(int ANew) const
{
    return ANew == 0 ? int(FItems.size()) - 1 : ANew - 1;
}

// Makes the index and the pointer agree with the items again. An index out of range, negative ones
// included, selects the last item: 5 with three items becomes 2. DoSelectedIndexChanged is not
// run.
void TVantContentPanelBase::Refresh()
{
    if (FItems.isEmpty()) {
        FSelectedIndex = -1;
        FSelectedItem = nullptr;
    } else if (FSelectedIndex >= FItems.size() || FSelectedIndex < 0) {
        FSelectedIndex = int(FItems.size()) - 1;
        FSelectedItem = FItems.last();
    } else {
        FSelectedItem = FItems[FSelectedIndex];
    }
    AfterAssistAction(true);
    RefreshSelectFrame();
}

void TVantContentPanelBase::AfterAssistAction(bool AIsPageChanged)
{
    bool changed = AIsPageChanged;
    if (OnAfterAssistActionKind)
        OnAfterAssistActionKind(changed);
}

void TVantContentPanelBase::SetColor(TAlphaColor AValue)
{
    // The panel keeps its own colour; the shown item takes the new one.
    if (FSelectedItem)
        FSelectedItem->SetColor(AValue);
}

// Leaving preview undoes what the switches did to the items: one may still stand at the panel's
// right edge or be fully transparent. Entering preview needs none of this.
void TVantContentPanelBase::DoPreviewModeChanged(bool AValue)
{
    TVantPanelGroupBase::DoPreviewModeChanged(AValue);
    if (AValue)
        return;
    for (TVantComponent* item : std::as_const(FItems)) {
        item->SetPosition(QPointF(0, 0));
        item->SetOpacity(1);
    }
    ClearInteractiveDatas();
}

// Writes the commands of one switch into the first interactive entry, and without an entry does
// nothing. In a push from item 0 to item 1 with both 300 wide, item 1 moves from 300 to 0 and item
// 0 from 0 to -300.
void TVantContentPanelBase::PlaySwitchAnimation(int AOld, int ANew)
{
    TInteractiveEntry* entry = InteractiveEntries().Items.First();
    if (!entry)
        return;
    // Commands of the previous switch would otherwise stay in the entry beside the new ones.
    entry->Clear();
    TVantComponent* incoming = ItemAt(ANew);
    // With equal indexes there is no leaving item; otherwise one item would get both the entering
    // and the leaving command.
    TVantComponent* outgoing = AOld != ANew ? ItemAt(AOld) : nullptr;
    if (!incoming)
        return;
    // Adds one command for the target, sets that target to run in sequence and returns the command
    // for its values to be filled in.
    const auto add = [this, entry](TVantComponent* ATarget, const QString& ACmd) {
        TInteractiveRecord record = AddInteractiveCmd(entry, EventFire, ATarget, ACmd, true);
        record.Target->ExecMode = emSequence;
        return record.Command;
    };
    // AValue is 0 for the item coming in and 1 for the one leaving. A fade adds a forced start
    // value, linear interpolation and a duration; without a fade the change has no interpolation
    // and no duration is set.
    const auto visibility = [&](TVantComponent* ATarget, int AValue, bool AFade) {
        TInteractiveCommand* cmd = add(ATarget, KChangeVisibilityCmd);
        if (AFade)
            cmd->SetValue(QStringLiteral("ForceFromInitValue"), true);
        cmd->SetValue(QStringLiteral("Value"), PanelSmallInt(AValue));
        cmd->SetValue(QStringLiteral("AniInterpolation"), PanelSmallInt(AFade ? aiLinear : aiNone));
        if (AFade)
            cmd->SetValue(QStringLiteral("AniDuration"), FAniDuration);
    };
    switch (FAniType) {
    case spaPush:
    case spaSlide: {
        TInteractiveCommand* in = add(incoming, KMoveCmd);
        in->SetValue(QStringLiteral("MoveMode"), PanelSmallInt(1));
        in->SetValue(QStringLiteral("ValueFromCurrent"), false);
        // Has to match the position SetSelectedIndex gave the item, or the item would jump when
        // the move starts.
        in->SetValue(QStringLiteral("FromX"), double(Width()));
        in->SetValue(QStringLiteral("ToX"), PanelSmallInt(0));
        in->SetValue(QStringLiteral("AniInterpolation"), PanelSmallInt(aiLinear));
        in->SetValue(QStringLiteral("AniDuration"), FAniDuration);
        // Only a push moves the leaving item. In a slide it gets no command and stays where it is
        // while the new item moves in.
        if (FAniType == spaPush && outgoing) {
            TInteractiveCommand* out = add(outgoing, KMoveCmd);
            out->SetValue(QStringLiteral("MoveMode"), PanelSmallInt(1));
            out->SetValue(QStringLiteral("ValueFromCurrent"), false);
            out->SetValue(QStringLiteral("FromX"), PanelSmallInt(0));
            // Uses the item's own width, which is just enough to bring its right edge to x = 0.
            out->SetValue(QStringLiteral("ToX"), double(-outgoing->Width()));
            out->SetValue(QStringLiteral("AniInterpolation"), PanelSmallInt(aiLinear));
            out->SetValue(QStringLiteral("AniAutoReverse"), false);
            out->SetValue(QStringLiteral("AniDuration"), FAniDuration);
        }
        break;
    }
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

void TVantContentPanelBase::ExecuteAssistActionKind(TVantComAssistActionKind AActionKind)
{
    TVantPanelGroupBase::ExecuteAssistActionKind(AActionKind);
    switch (AActionKind) {
    case asAdd:
        AddNewItem();
        break;
    case asDelete: {
        // Deleting the last item of a content panel deletes the panel itself.
        const QPointer<TVantContentPanelBase> self(this);
        DeleteSelectedItem();
        // The guarded pointer turns null when the panel is destroyed in the call, and then the
        // notification below must not run on it.
        if (!self)
            return;
        break;
    }
    case asFront:
    case asBack:
        // The order change works on the selection, so the item is selected just for this call and
        // deselected after it.
        if (TVantComponent* item = FSelectedItem) {
            SelOneItem(item);
            ChangeComsZOrder(AActionKind == asFront ? CzBringForward : CzBringBackward);
            SelNone();
        }
        break;
    default:
        break;
    }
    AfterAssistAction(true);
}

// Goes over all items, not just the new one, so the same rules hold for each. Items take hits only
// in preview; while editing, the mouse is left to the panel.
void TVantContentPanelBase::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantPanelGroupBase::doAfterNewComCreated(ANewCom);
    const bool preview = IsPreview();
    for (TVantComponent* item : std::as_const(FItems)) {
        item->SetHitTest(preview);
        item->SetAlign(TAlignLayout::Contents);
        item->SetCanEdited(false);
        item->SetCanMove(false);
    }
    // With a valid index the notification is sent only if the panel is selected in its parent. An
    // index without an item, such as -1, falls back to the first item.
    if (ItemAt(FSelectedIndex)) {
        TVantGroup* parent = qobject_cast<TVantGroup*>(ParentGroup());
        if (parent && parent->SelItems().contains(this))
            AfterAssistAction(true);
    } else if (!FItems.isEmpty()) {
        SetSelectedIndex(0);
    }
}

void TVantContentPanelBase::PropertyToXML(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    XmlSetChildText(props, VantComXml::SelectedIndex, QString::number(FSelectedIndex));
    XmlSetChildText(props, VantComXml::AniType, EnumValueName(FAniType));
    // Saved as a whole number, so the fraction is cut off: 2.7 is written as 2.
    XmlSetChildText(props, VantComXml::PlayInterval, QString::number(int(FPlayInterval.FValue)));
}

// Sets the index field directly, without SetSelectedIndex, so no item is raised and no hook runs.
// FSelectedItem is not set here; doAfterNewComCreated in TVantContentPanel can fill it from the
// index.
void TVantContentPanelBase::XMLToProperty(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::XMLToProperty(AComNode);
    const pugi::xml_node props = AComNode.child("controlProperties");
    FSelectedIndex = ReadKindInt(props, VantComXml::SelectedIndex, -1);
    const pugi::xml_node ani = props.child(VantComXml::AniType);
    FAniType = ReadKindEnum<TStackPanelAniType>(props, VantComXml::AniType, spaNone);
    // Warns only when the element is there and its text is not the name of spaNone in either case
    // of letters. A missing element is read as none silently.
    if (ani && FAniType == spaNone &&
        QString::fromUtf8(ani.text().get()).compare(EnumValueName(spaNone), Qt::CaseInsensitive) != 0)
        qWarning() << "Unknown switch animation" << ani.text().get() << "read as none";
    // The three zeros leave the range without usable bounds, so the next line limits the value by
    // the defaults.
    FPlayInterval.CopyFromNewDatas(float(ReadKindInt(props, VantComXml::PlayInterval, 0)), 0, 0, 0);
    FPlayInterval.FValue = BoundedPlayInterval(FPlayInterval);
}

// =======================================================================================
// TVantContentPanel

const QString& TVantContentPanel::ItemCaptionPrefix()
{
    static const QString prefix = QStringLiteral("Panel ");
    return prefix;
}

TVantContentPanel::TVantContentPanel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantContentPanelBase(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantContentPanel::DoInitialize()
{
    TVantContentPanelBase::DoInitialize();
    SetAssistActionKinds(TVantComAssistActionKinds{asList, asAdd, asColor, asDelete, asFront, asBack});
    // Names the base class on purpose: the inherited SetColor passes the colour to the selected
    // item, and here the panel itself is to become opaque white.
    TVantPanelGroupBase::SetColor(0xFFFFFFFF);
    SetEditMode(emReadonly);
    SetIsSupportSetAsTarget(true);
}

// Gives nullptr both without a selection and when the selected item is not a scroll area, so
// callers check the result before use.
TVantScrollArea* TVantContentPanel::SelectedArea() const
{
    return qobject_cast<TVantScrollArea*>(FSelectedItem.data());
}

void TVantContentPanel::InitNewLink(TVantLink* ALink)
{
    ALink->LinkType = ltIncludePage;
    ALink->IsApplyIncludePage = false;
}

// Shows the link's target page in the selected area and then names the area after it. Without a
// link or an area nothing changes.
void TVantContentPanel::SetLinktoChildren(TVantLink* ALink)
{
    TVantScrollArea* area = SelectedArea();
    if (!ALink || !area)
        return;
    area->LinkViewPortToPage(ALink->TargetPageID());
    UpdatePagePrompt(ALink->TargetPageID());
}

// The page's title becomes both the prompt and the alias of the selected area. With an empty or
// unknown page ID the prompt is cleared and the alias goes back to the area's caption. In preview
// nothing is touched.
void TVantContentPanel::UpdatePagePrompt(const QString& APageID)
{
    if (IsPreview())
        return;
    TVantScrollArea* area = SelectedArea();
    if (!area)
        return;
    IVantProjectModel* project = CurrentProjectModel();
    IVantPage* page = project && !APageID.isEmpty() ? project->FindPageByID(APageID) : nullptr;
    if (page) {
        area->SetPromptTextWhenEmpty(page->GetTitle());
        area->SetAlias(page->GetTitle());
    } else {
        area->SetPromptTextWhenEmpty(QString());
        area->SetAlias(area->Caption());
    }
    // Not while the page is loaded: reading a page selects nothing.
    IVantPageWorker* worker = PageWorker();
    auto* parent = qobject_cast<TVantGroup*>(ParentGroup());
    if (parent && worker && worker->DispatchesPropertyChanges()) {
        parent->SelNone();
        parent->SelOneItem(this);
    }
    area->Repaint();
}

// While editing, the panel's first link follows the page of the area now shown, and is created if
// the panel has none. In preview the same call plays the switch.
void TVantContentPanel::DoSelectedIndexChanged(int AIndex)
{
    TVantContentPanelBase::DoSelectedIndexChanged(AIndex);
    if (!IsPreview()) {
        TVantScrollArea* area = SelectedArea();
        if (!area)
            return;
        const QString page = area->LinkedPageID();
        TVantLink* own = Links().Items().First();
        if (!own)
            own = ____AddLink(QString());
        own->SetTargetPageID(page);
        UpdatePagePrompt(page);
        return;
    }
    // A running switch must not have its commands cleared by the next one. The flag stays off
    // until the interaction finishes or preview mode changes; a switch made meanwhile changes the
    // selection without an animation.
    if (FSwitchAllowed) {
        FSwitchAllowed = false;
        PlaySwitchAnimation(LeavingIndex(AIndex), AIndex);
    }
}

// Creates a scroll area, selects it, fits it to the panel and records it for undo. If the creation
// gives nothing, the panel stays as it was.
void TVantContentPanel::AddNewItem()
{
    TVantComponent* item = CreateItem(KScrollAreaKind);
    if (!item)
        return;
    SetSelectedItem(item);
    MoveControl(item, int(Controls().size()) - 1);
    item->SetBounds(0, 0, Width(), Height());
    item->SetHitTest(false);
    // The new item is already counted, so the third one is named "Panel 3". The number is the
    // current count and can come up again after a removal.
    const QString name = ItemCaptionPrefix() + QString::number(FItems.size());
    item->SetAlias(name);
    item->SetCaption(name);
    if (auto* group = qobject_cast<TVantGroup*>(item))
        group->SetEditMode(emReadonly);
    item->SetIsSupportSetAsTarget(false);
    item->SetCanMove(false);
    // Runs after the caption is set, because UpdatePagePrompt takes the alias from the caption
    // when no page is linked.
    DoSelectedIndexChanged(FSelectedIndex);
    // The record is built last, when the item has its place, bounds and names.
    if (IVantPageWorker* worker = PageWorker())
        worker->AddUndoRecord(PanelItemRecord(UrMultiPanelAdd, this, item));
}

// Below two items the whole panel goes instead. The parent deletes by selection, so the panel is
// first made its only selected item. The panel may be gone when this returns, so callers must
// check before touching it.
void TVantContentPanel::DeleteSelectedItem()
{
    if (FItems.size() < 2) {
        auto* parent = qobject_cast<TVantGroup*>(ParentGroup());
        if (!parent)
            return;
        parent->SelNone();
        parent->SelOneItem(this);
        parent->DeleteSelComs(true);
        return;
    }
    RemoveItem(FSelectedItem);
}

// Gives a new panel its first item, but leaves a panel that already has items alone.
void TVantContentPanel::doCreateNewComChildren()
{
    TVantContentPanelBase::doCreateNewComChildren();
    if (FItems.isEmpty())
        AddNewItem();
}

// The base has to run first: it aligns the items as Contents, which is replaced by Client here.
void TVantContentPanel::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantContentPanelBase::doAfterNewComCreated(ANewCom);
    const bool preview = IsPreview();
    for (TVantComponent* item : std::as_const(FItems)) {
        if (auto* group = qobject_cast<TVantGroup*>(item))
            group->SetEditMode(emReadonly);
        item->SetAlign(TAlignLayout::Client);
        item->SetIsSupportSetAsTarget(false);
        item->SetHitTest(preview);
    }
    // Covers an index that was read while the item pointer is still null: index 2 of three items
    // selects the third, and -1 selects the first.
    if (!FSelectedItem && !FItems.isEmpty())
        SetSelectedIndex(FSelectedIndex == -1 ? 0 : FSelectedIndex);
}

// Passes each move on as an enter, so an item that became selected while the pointer was already
// over the panel gets its enter too.
void TVantContentPanel::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantContentPanelBase::MouseMove(AShift, AX, AY);
    if (IsPreview() && FSelectedItem)
        FSelectedItem->DoMouseEnter();
}

void TVantContentPanel::DoMouseEnter()
{
    TVantContentPanelBase::DoMouseEnter();
    if (IsPreview() && FSelectedItem)
        FSelectedItem->DoMouseEnter();
}

void TVantContentPanel::DoMouseLeave()
{
    TVantContentPanelBase::DoMouseLeave();
    if (IsPreview() && FSelectedItem)
        FSelectedItem->DoMouseLeave();
}

// The flag is set in both directions, so a preview that ended during an animation does not block
// the first switch of the next one.
void TVantContentPanel::DoPreviewModeChanged(bool AValue)
{
    TVantContentPanelBase::DoPreviewModeChanged(AValue);
    for (TVantComponent* item : std::as_const(FItems))
        item->SetHitTest(AValue);
    FSwitchAllowed = true;
}

// Allows the next switch and leaves only the selected item shown. This also hides the item that a
// push moved out or a slide covered.
void TVantContentPanel::doAfterInteractionFinish(bool AIsByTerminate)
{
    TVantContentPanelBase::doAfterInteractionFinish(AIsByTerminate);
    FSwitchAllowed = true;
    for (TVantComponent* item : std::as_const(FItems))
        item->SetIsShow(item == FSelectedItem);
}

void TVantContentPanel::UpdateInspectorProps()
{
    TVantContentPanelBase::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::Color, false);
    SetInspectorPropVisible(VantProps::Alpha100, false);
}

// The defaults are added first and the interpolation is assigned after them, so that none replaces
// whatever the defaults gave.
void TVantContentPanel::InitInteractiveCmdsSupported()
{
    TInteractiveCommandList& cmds = EditInteractiveCmdsSupported();
    cmds.Clear();
    AddDefaultAniParams(KSwitchCmd);
    cmds.AssignParam(KSwitchCmd, QStringLiteral("SelecedIndex"), PanelSmallInt(0));
    cmds.AssignParam(KSwitchCmd, QStringLiteral("AniInterpolation"), PanelSmallInt(aiNone));
}

// Offers the click event alone; anything already in the list is dropped.
void TVantContentPanel::GetInteractiveEventsSupported(TEventRecoList& AList)
{
    AList.clear();
    TEventReco click;
    click.EventType = QStringLiteral("atClick");
    click.EventCaption = QStringLiteral("点击时");
    AList.append(click);
}

// =======================================================================================
// TVantImageBackground

TVantImageBackground::TVantImageBackground(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantImageBackground::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    SetEditMode(emNormal);
}

// The same text returns early and keeps the picture. A new text forgets the path, the size and the
// last drawn size, and the reading waits for the next paint.
void TVantImageBackground::SetURL(const QString& AValue)
{
    if (AValue == FURL)
        return;
    FURL = AValue;
    FLoaded = false;
    FPicturePath.clear();
    FPictureSize = QSize();
    FShownNeed = QSize();
    Repaint();
}

void TVantImageBackground::LoadPicture()
{
    ++FLoadCount;
    // Only the temp folder and the project's picture store are read; a file that is no
    // picture draws nothing and is not read again until the text changes.
    const TKindPictureRead read = ReadKindPicture(FURL);
    FPicturePath = read.IsPicture() ? read.Path : QString();
    FPictureSize = read.IsPicture() ? read.Size : QSize();
    if (!read.IsPicture() && !FURL.isEmpty())
        qWarning() << "The picture of an image background could not be read:" << FURL;
    // Set after a failed read as well; otherwise DrawFace would read the file again at every
    // paint.
    FLoaded = true;
}

// Gives the picture at the size DrawFace last needed, so it is a null image before the first paint
// and after the text changes.
QImage TVantImageBackground::Picture() const
{
    return FShownNeed.isEmpty() ? QImage() : KindPictureAt(FPicturePath, FPictureSize, FShownNeed);
}

void TVantImageBackground::DrawFace(QPainter& ACanvas)
{
    TVantPanelGroupBase::DrawFace(ACanvas);
    // Comes before the loading, so a panel without area reads no file.
    if (Width() * Height() == 0)
        return;
    if (!FLoaded)
        LoadPicture();
    if (FPicturePath.isEmpty())
        return;
    // Asked of the store at each paint, at the pixels the panel takes on the device it is
    // drawn on.
    FShownNeed = KindPictureNeed(FPictureSize, KindDeviceSize(ACanvas, LocalRect().size()));
    const QImage picture = KindPictureAt(FPicturePath, FPictureSize, FShownNeed);
    if (picture.isNull())
        return;
    // Saved and restored so that the smoothing hint does not carry over to what is painted next.
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The picture fills the whole rectangle without keeping its proportions: one of 100 by 50 in a
    // panel of 200 by 200 is stretched twice across and four times down.
    ACanvas.drawImage(LocalRect(), picture);
    ACanvas.restore();
}

void TVantImageBackground::PropertyToXML(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::PropertyToXML(AComNode);
    pugi::xml_node props = XmlForceChild(AComNode, "controlProperties");
    XmlSetChildText(props, VantComXml::URL, FURL);
}

void TVantImageBackground::XMLToProperty(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::XMLToProperty(AComNode);
    // Goes through the setter so that a changed text also drops the picture loaded for the old
    // one.
    SetURL(XmlChildText(AComNode.child("controlProperties"), VantComXml::URL));
}
