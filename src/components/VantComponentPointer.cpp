// Pointer handling of the component base: selection and hover in the editor; in preview
// clicks, double clicks, right clicks, long presses, hover events, state looks, page
// jumps and interaction starts; entering and leaving preview.
#include <QCursor>

#include "components/InteractionServices.h"
#include "components/PageWorkerServices.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"

namespace {

// In milliseconds. The release test asks for more than 799, so a press held for exactly 800
// already counts as long and does not also become a click.
constexpr int LongPressMs = 800;
// A release this long after the press in a phone or pad project is a long press.
constexpr qint64 LongPressReleaseMs = 799;
// The short delay lets the mouse handler that asked for the jump finish before the page changes.
constexpr int PageJumpDelayMs = 10;
// Two left releases further apart than the first and closer than the second (both
// exclusive) make a double click.
constexpr qint64 DoubleClickMinMs = 150;
constexpr qint64 DoubleClickMaxMs = 400;

const QString PlainGroupTypeID = QStringLiteral("__group__");

TVantGroup* AsGroup(TVantGroupBase* AGroup)
{
    // Null stands both for no group and for a group of another class, so callers test the result
    // before using it.
    return qobject_cast<TVantGroup*>(AGroup);
}

bool IsRootGroupCom(const TVantComponent* ACom)
{
    auto* group = qobject_cast<const TVantGroupBase*>(ACom);
    return group && group->IsRootGroup();
}

bool IsClickEvent(const QString& AEventType)
{
    return AEventType == EventClick || AEventType == EventRightClick || AEventType == EventDoubleClick;
}

} // namespace

// ---------------------------------------------------------------------------------------
// triggers

void TVantComponent::FillTrigger(TTriggerRecord& ATrigger, const QPointF& AMousePos)
{
    // The trigger borrows pointers from the component's own lists and owns nothing. One that is
    // kept from event to event has to pass through LiveTrigger before its pointers are used again.
    InitTrigger(ATrigger);
    ATrigger.Entry = FInteractiveEntries.GetEntryByMousePoint(AMousePos);
    ATrigger.Link = FLinks.GetLinkByPoint(AMousePos);
    if (ATrigger.Link) {
        // The animation settings belong to the list, so they are copied to the link that was hit;
        // whoever handles the link then finds the current ones on it.
        ATrigger.Link->Animate = FLinks.Animate();
        ATrigger.Link->AnimateDuration = FLinks.AnimateDuration();
    }
}

bool TVantComponent::IsExistsInteractionByTriiger(const TTriggerRecord& ATrigger) const
{
    return (ATrigger.Link && ATrigger.Link->IsValidLink()) || (ATrigger.Entry && ATrigger.Entry->IsValidEntry());
}

TVantLink* TVantComponent::GetPageLinkByPoint(const QPointF& ALocalPoint) const
{
    return FLinks.GetLinkByPoint(ALocalPoint);
}

int TVantComponent::GetLinkIndexByPoint(const QPointF& ALocalPoint) const
{
    // Where areas overlap, the first link in list order wins. The result is -1 when none is hit.
    for (int i = 0; i < FLinks.Items().Count(); ++i) {
        if (FLinks.Items()[i]->ContainsPoint(ALocalPoint))
            return i;
    }
    return -1;
}

TTriggerRecord TVantComponent::LiveTrigger(const TTriggerRecord& ATrigger) const
{
    // The pointers are compared with the lists and not dereferenced, so this works even if the
    // link or entry has been deleted since. The stored trigger itself stays unchanged.
    TTriggerRecord result = ATrigger;
    if (result.Link && FLinks.Items().IndexOf(result.Link) < 0)
        result.Link = nullptr;
    if (result.Entry && FInteractiveEntries.Items.IndexOf(result.Entry) < 0)
        result.Entry = nullptr;
    return result;
}

bool TVantComponent::TriggerInteraction(const QString& AEventType, const TTriggerRecord& ATrigger,
                                        bool IsForceExecInteraction)
{
    // A trigger with a link takes the page jump path and its entry is not run.
    // IsForceExecInteraction reverses that: the entry runs and the link is ignored, which is how
    // DblClick calls it.
    if (!ATrigger.Link || IsForceExecInteraction) {
        StartInteraction(AEventType, ATrigger.Entry, nullptr);
        Trace(QStringLiteral("...........tartInteraction(AEventType, ATrigger.Entry);"));
        return false;
    }
    // Links follow the click events only (their stored event type is not consulted), and
    // never from a container that shows pages itself.
    if (!IsClickEvent(AEventType) || dynamic_cast<IIncludePage*>(this))
        return false;
    TVantLink* link = ATrigger.Link;
    TClockTimer::singleShot(PageJumpDelayMs, this, [this, link] {
        // The link may have gone meanwhile.
        if (FLinks.Items().IndexOf(link) >= 0 && OnTriggerLinkEvent)
            OnTriggerLinkEvent(this, link);
        Trace(QStringLiteral("...........触发页面跳转"));
    });
    // True says that a jump has been scheduled, not that it has happened. ProccessMouseUp uses it
    // to hold back the double click.
    return true;
}

void TVantComponent::StartInteraction(const QString& AEventType, TInteractiveEntry* AEntry, TVantComponent* ARootSource)
{
    if (!AEntry)
        return;
    TInteractiveEvent* event = nullptr;
    // The first checked event of the type wins, and just its first behaviour is run; further
    // events of the same type have no effect.
    for (TInteractiveEvent* candidate : AEntry->Data.EventItems) {
        if (candidate->IsChecked && candidate->EventType == AEventType) {
            event = candidate;
            break;
        }
    }
    TInteractiveBehaviour* behaviour = event ? event->FirstBehaviour() : nullptr;
    if (!behaviour)
        return;
    IVantPageWorker* worker = PageWorker();
    TVantGroup* root = worker ? AsGroup(worker->RootGroup()) : nullptr;
    if (!root)
        return;
    for (TInteractiveTarget* target : behaviour->TargetItems) {
        // The root group can be a target too, so its ID is compared before the search.
        TVantComponent* com = target->TargetID == root->ID() ? root : root->GetComByID(target->TargetID, true);
        // One missing target cancels the whole behaviour. With three targets and the second one
        // missing, the first keeps the components set on it, but the player is not called.
        if (!com)
            return;
        target->SetTargetCom(com);
        target->SetSourceCom(this);
        target->SetRootSourceCom(ARootSource);
    }
    // Runs after all targets are resolved, so a behaviour that cannot start does not trigger this
    // hook.
    DoBeforeStartInteraction();
    StartInteractionInPlayer(this, behaviour, ARootSource);
}

void TVantComponent::RestorePropsForInteraction()
{
    // A copy: writing a property may make the player record into the list.
    const QList<TPropNameValue> saved = FInteractivePropDictionary;
    for (const TPropNameValue& pair : saved) {
        // The property named in FIgnoreRestorePropName keeps the value the interaction gave it.
        if (!SameTextAscii(pair.PropName, FIgnoreRestorePropName))
            SetComponentPropValue(pair.PropName, pair.Value);
    }
}

bool TVantComponent::HasPreviewResponse() const
{
    // One reason to react is enough. DoPreviewModeChanged uses the answer to decide whether a
    // component in a plain group catches the mouse.
    return FLinks.HasAvailableLink() || FInteractiveEntries.HasAvailableEntry() || HasAllStatesChecked() ||
        !FExternalURL.isEmpty();
}

// ---------------------------------------------------------------------------------------
// press

void TVantComponent::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    if (!Enabled())
        return;
    // Handlers called below may delete this component. The guarded pointer then turns null, so it
    // is tested before members are touched again.
    QPointer<TVantComponent> self(this);
    FLeftBtnPress = true;
    FDblClickByFramework = false;
    // Kept for the long press, which looks up its entry where the press began.
    FMouseDownPoint = QPointF(AX, AY);
    const bool preview = IsPreview();
    const bool isRoot = IsRootGroupCom(this);
    if (!preview && OnComLinkLeave) {
        TTriggerRecord trigger;
        FillTrigger(trigger, FMouseDownPoint);
        OnComLinkLeave(this, trigger);
    }
    // A double press in the editor shares this branch with preview, but gets just the selection
    // and the inherited handling. Single editor presses take the other branch.
    if (AShift.Contains(ssDouble) || preview) {
        // The root group is not selected by a press.
        if (!isRoot)
            SetIsSelected(true);
        if (preview) {
            if (!FLongPressTimer) {
                FLongPressTimer = new TClockTimer(this);
                connect(FLongPressTimer, &TClockTimer::timeout, this, [this] { LongPressTimerFired(); });
            }
            FLongPressTimer->setInterval(LongPressMs);
            // HandlePreviewMouseUp subtracts this from the release time to tell a click from a
            // long press.
            FMouseDownTickcount = TVantClock::NowMs();
            FLongPressTimer->start();
            const int linkIndex = GetLinkIndexByPoint(FMousePos);
            if (linkIndex >= 0)
                DoPreviewLinkItemDown(linkIndex);
            DoPreviewMouseDown();
            DoPreviewPress();
            // MouseUp takes this state back with RestoreState.
            ApplyState(StateMouseDown);
        }
        if (self)
            TVantControl::MouseDown(AButton, AShift, AX, AY);
    } else {
        TVantControl::MouseDown(AButton, AShift, AX, AY);
        if (self && !FIsEditing && !isRoot) {
            // With Shift or Ctrl a press extends the selection and starts no drag. Without them
            // EditMouseDown decides what the press means.
            if (AShift.Contains(ssShift) || AShift.Contains(ssCtrl)) {
                TVantGroup* parent = AsGroup(FParentGroup);
                if (parent && !FIsSelected && ContainSelectionPoints(FMouseDownPoint) &&
                    !IsInvisualInteractiveCom(this)) {
                    const QList<TVantComponent*>& sel = parent->SelItems();
                    // Components that IsInvisualInteractiveCom accepts are not mixed into a
                    // multiple selection: such a component is not added, and nothing is added to
                    // one that is selected alone.
                    if (!(sel.size() == 1 && IsInvisualInteractiveCom(sel.first()))) {
                        parent->AddComToSelItems(this);
                        parent->SelCurrentItems();
                        Repaint();
                    }
                }
            } else {
                EditMouseDown(AButton, AShift, AX, AY);
            }
        }
        if (self && AButton == Qt::RightButton) {
            auto* line = dynamic_cast<ICurvedLineCom*>(this);
            QObject* adjuster = line ? line->CurveAdjuster() : nullptr;
            IVantPageWorker* worker = PageWorker();
            if (adjuster && worker)
                worker->ShowCurveAdjusterPopupMenu(adjuster, FMouseDownPoint);
        }
    }
    if (self)
        SetIsHovered(false);
}

// Finds the receiver of an editor press in three steps: this component, if the point is within its
// selectable part; else the topmost component at that point; else the empty ground of the page.
void TVantComponent::EditMouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    IVantPageWorker* worker = PageWorker();
    TVantGroup* parent = AsGroup(FParentGroup);
    if (!worker || !parent || !worker->SelFrameHitAvailable(AShift))
        return;
    const QPointF local(AX, AY);
    const QPointF absolute = LocalToAbsolute(local);
    if (ContainSelectionPoints(local)) {
        // Selecting comes first, so the selection frame receives the press with the new selection
        // in place.
        parent->SelOneItem(this);
        worker->SelFrameMouseDown(AButton, AShift, absolute, true);
        return;
    }
    if (TVantComponent* top = parent->GetTopZOrderCom(absolute, true)) {
        // The point travels through absolute coordinates. Without scaling, (5, 5) in a component
        // at (100, 100) is (105, 105) on the page and (15, 25) in one at (90, 80). The other
        // component then handles it as a press of its own.
        const QPointF p = top->AbsoluteToLocal(absolute);
        top->MouseDown(AButton, AShift, static_cast<float>(p.x()), static_cast<float>(p.y()));
        return;
    }
    // Nothing lies under the pointer, so the selection is dropped. The curve adjuster is asked
    // next and can end the matter by setting missed; otherwise the top layer is shown and takes
    // the press.
    parent->SelNone();
    bool missed = false;
    worker->CurveAdjusterNotSelfAreaMouseDown(AButton, AShift, absolute, missed);
    if (missed)
        return;
    worker->ShowTopLayer();
    worker->TopLayerMouseDown(AButton, AShift, absolute);
}

void TVantComponent::LongPressTimerFired()
{
    // Stopping the timer limits this to one long press per hold. The entry is looked up at the
    // press point, so moving while holding does not change it, and a link at that point does not
    // prevent it.
    FLongPressTimer->stop();
    StartInteraction(EventLongPress, FInteractiveEntries.GetEntryByMousePoint(FMouseDownPoint), nullptr);
}

// ---------------------------------------------------------------------------------------
// move, enter and leave

void TVantComponent::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    // Stored before the early return, so that later handlers know the position even for a
    // component without a parent group.
    FMousePos = QPointF(AX, AY);
    if (!FParentGroup)
        return;
    FHoveredLinkAreaIndex = -1;
    TTriggerRecord trigger;
    FillTrigger(trigger, FMousePos);
    const bool preview = IsPreview();
    // With several entries the pointer can change areas without leaving the component, so the
    // change has to be noticed here and not in DoMouseEnter.
    if (FInteractiveEntries.Items.Count() > 1) {
        // The event is sent when the pointer is outside the area remembered from the last move;
        // moves within one link's area stay silent. With no link under the pointer the remembered
        // area is empty, contains no point, and the event is sent at every such move.
        if (!preview && !FLastHoverArea.contains(FMousePos) && OnComLinkEnter)
            OnComLinkEnter(this, trigger);
        FLastHoverArea = trigger.Link ? trigger.Link->Area.Coords : QRectF();
        CopyTrigger(FLastHoverTrigger, trigger);
    }
    CopyTrigger(FCurrentHoverTrigger, trigger);
    if (preview && FIsShow) {
        const bool hand =
            trigger.Entry || (trigger.Link && trigger.Link->LinkType == ltPageLink) || !FExternalURL.isEmpty();
        if (!hand)
            unsetCursor();
        else if (!hasCursor() || cursor().shape() != Qt::PointingHandCursor)
            setCursor(Qt::PointingHandCursor);
        // DrawPreviewLinkAreas reads this as a link index. If no link is hit the entry's index is
        // used instead, which relies on links and entries being paired by index.
        FHoveredLinkAreaIndex = trigger.Link ? FLinks.Items().IndexOf(trigger.Link) : -1;
        if (FHoveredLinkAreaIndex == -1)
            FHoveredLinkAreaIndex = trigger.Entry ? FInteractiveEntries.Items.IndexOf(trigger.Entry) : -1;
        Repaint();
        // DoMouseLeave repeats the platform and entry count test, so keep the two in step.
        // Handlers may delete the component, hence nothing but the return follows this call.
        if (!IsMobilePlatform() && FInteractiveEntries.Items.Count() >= 2)
            FireHoverEvents(trigger);
        return;
    }
    unsetCursor();
    if (FSelectionMode == SmManual) {
        const bool inside = ContainSelectionPoints(FMousePos);
        SetIsHovered(inside);
        IVantPageWorker* worker = PageWorker();
        TVantGroup* active = worker ? AsGroup(worker->ActiveGroup()) : nullptr;
        // The pointer is over a part of this component that cannot be selected, so the hover look
        // goes to the topmost component of the active group at that point.
        if (!inside && active) {
            if (TVantComponent* top = active->GetTopZOrderCom(LocalToAbsolute(FMousePos), true))
                top->SetIsHovered(true);
        }
        Repaint();
    }
}

void TVantComponent::FireHoverEvents(const TTriggerRecord& ATrigger)
{
    // Leave and enter fire when the entry under the pointer changes; hovered at every move.
    QPointer<TVantComponent> self(this);
    // The new trigger is stored before any event goes out, so a handler that leads back here finds
    // the current state. Moving from entry A to entry B sends leave for A, then enter and hovered
    // for B.
    const TTriggerRecord previous = LiveTrigger(FHoverEventTrigger);
    CopyTrigger(FHoverEventTrigger, ATrigger);
    if (ATrigger.Entry != previous.Entry) {
        if (previous.Entry)
            TriggerInteraction(EventMouseLeave, previous, false);
        if (self && ATrigger.Entry)
            TriggerInteraction(EventMouseEnter, ATrigger, false);
    }
    if (self)
        TriggerInteraction(EventMouseHovered, ATrigger, false);
}

void TVantComponent::DoMouseEnter()
{
    TVantControl::DoMouseEnter();
    if (FParentGroup)
        SetIsHovered(true);
    // What follows is for components with exactly one link, including the mouse-over state in
    // preview. With more links, entering the component does not yet say which one is meant.
    if (FLinks.Items().Count() != 1)
        return;
    TTriggerRecord trigger;
    // This event carries no position, so the trigger is taken at the corner of the single link's
    // area.
    FillTrigger(trigger, FLinks.Items()[0]->Area.Coords.topLeft());
    if (IsPreview()) {
        SetAutoCapture(true);
        ApplyState(StateMouseOver);
    } else if (OnComLinkEnter) {
        OnComLinkEnter(this, trigger);
    }
}

void TVantComponent::DoMouseLeave()
{
    QPointer<TVantComponent> self(this);
    TVantControl::DoMouseLeave();
    if (!self)
        return;
    FHoveredLinkAreaIndex = -1;
    const bool preview = IsPreview();
    if (FParentGroup) {
        SetIsHovered(false);
        if (preview)
            RestoreState(StateMouseOver);
    }
    // Leaving the component also leaves the entry whose hover events fired last.
    const TTriggerRecord last = LiveTrigger(FHoverEventTrigger);
    // Cleared before the leave event is sent, so that the same entry cannot be left twice.
    InitTrigger(FHoverEventTrigger);
    // Mirrors the condition for FireHoverEvents in MouseMove: a leave is sent just where an enter
    // could have been.
    if (preview && last.Entry && !IsMobilePlatform() && FInteractiveEntries.Items.Count() >= 2)
        TriggerInteraction(EventMouseLeave, last, false);
    if (self && OnComLinkLeave) {
        TTriggerRecord empty;
        OnComLinkLeave(this, empty);
    }
}

// ---------------------------------------------------------------------------------------
// release, clicks and double clicks

void TVantComponent::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    if (IsRootGroupCom(this))
        return;
    QPointer<TVantComponent> self(this);
    FMousePos = QPointF(AX, AY);
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    if (!self || !IsPreview() || !FIsShow)
        return;
    SetAutoCapture(false);
    // The pressed look is taken back before the hover look goes on, as the pointer is still over
    // the component after the release.
    RestoreState(StateMouseDown);
    ApplyState(StateMouseOver);
    if (!FIsStopTriggerInteractionByMouseUp)
        HandlePreviewMouseUp(AButton);
    if (self)
        SetIsSelected(false);
}

void TVantComponent::HandlePreviewMouseUp(Qt::MouseButton AButton)
{
    // The trigger is looked up again at the release point, so a click counts where the button went
    // up, not where it went down.
    FillTrigger(FCurrentHoverTrigger, FMousePos);
    if (IsMobilePlatform()) {
        // Any button is a click; a press held for the long-press time is no click.
        if (FIsIgnoreLongPress) {
            // The flag spares one press from the long-press test and is spent with this release.
            FIsIgnoreLongPress = false;
            // The press is over: no long press may follow the click.
            if (FLongPressTimer)
                FLongPressTimer->stop();
            ProccessMouseUp(false);
        } else if (TVantClock::NowMs() - FMouseDownTickcount > LongPressReleaseMs) {
            // The long press has fired.
        } else {
            if (FLongPressTimer)
                FLongPressTimer->stop();
            ProccessMouseUp(false);
        }
        return;
    }
    if (AButton == Qt::RightButton)
        TriggerInteraction(EventRightClick, FCurrentHoverTrigger, false);
    else if (AButton == Qt::LeftButton)
        ProccessMouseUp(IsDoubleLClick());
}

bool TVantComponent::IsDoubleLClick()
{
    const qint64 now = TVantClock::NowMs();
    if (FDblClickByFramework) {
        // The framework's double click has already asked for the double click at this
        // press: the release ends that double click instead of counting as a second one.
        FDblClickByFramework = false;
        FDblClickCount = 0;
        FMouseUpTickcount = now;
        return false;
    }
    // Releases at 1000 and 1300 are 300 apart and make a double click, after which counting starts
    // afresh. Releases at 1000 and 1100 are too close; the second becomes the new first, so a
    // release at 1350 completes a double click.
    if (FDblClickCount == 1) {
        FDblClickCount = 0;
        const qint64 dt = now - FMouseUpTickcount;
        FMouseUpTickcount = now;
        if (dt > DoubleClickMinMs && dt < DoubleClickMaxMs)
            return true;
        FDblClickCount = 1;
        return false;
    }
    // A release whose press did not start on this component begins no count.
    if (!FLeftBtnPress)
        return false;
    FMouseUpTickcount = now;
    FDblClickCount = 1;
    return false;
}

void TVantComponent::ProccessMouseUp(bool IsDouble)
{
    QPointer<TVantComponent> self(this);
    if (IsExistsInteractionByTriiger(FCurrentHoverTrigger)) {
        // A copy, because the click may run code that changes FCurrentHoverTrigger while the
        // double click still has to refer to the same spot.
        const TTriggerRecord trigger = FCurrentHoverTrigger;
        const bool jumps = TriggerInteraction(EventClick, trigger, false);
        // The double click follows the click and does not replace it. A scheduled page jump
        // suppresses it, and LiveTrigger drops an entry that the click has removed.
        if (self && !jumps && IsDouble)
            TriggerInteraction(EventDoubleClick, LiveTrigger(trigger), false);
    }
    // The external address is handled after links and entries, whether or not one of them was hit.
    if (self && !FExternalURL.isEmpty() && OnTriggerExternalLinkEvent)
        OnTriggerExternalLinkEvent(this);
}

void TVantComponent::DblClick()
{
    QPointer<TVantComponent> self(this);
    TVantControl::DblClick();
    if (!self || !IsPreview())
        return;
    FDblClickByFramework = true;
    const TTriggerRecord trigger = LiveTrigger(FCurrentHoverTrigger);
    // Forced, so that the entry runs even where a link lies over the same spot.
    if (trigger.Entry)
        TriggerInteraction(EventDoubleClick, trigger, true);
}

// ---------------------------------------------------------------------------------------
// entering and leaving preview

void TVantComponent::SetIsPreview(bool AValue)
{
    // Setting the same value again must do nothing: a second entry into preview would overwrite
    // FOldHitTest with the preview's own setting.
    if (AValue == FIsPreview)
        return;
    FIsPreview = AValue;
    // Triggers from the other mode are dropped, so its last hover leads to no event in the new
    // one.
    InitTrigger(FCurrentHoverTrigger);
    InitTrigger(FHoverEventTrigger);
    FHoveredLinkAreaIndex = -1;
    FDblClickByFramework = false;
    // A press of the preview must not end in a long press in the editor.
    if (!AValue && FLongPressTimer)
        FLongPressTimer->stop();
    DoPreviewModeChanged(AValue);
}

void TVantComponent::DoPreviewModeChanged(bool AValue)
{
    if (AValue) {
        FOldHitTest = HitTest();
        // Locked components, and those flagged to ignore this check, keep the hit test they have
        // in the editor.
        if (!FLocked && !FIsIgnorenalHitTestCheckInPreview) {
            // Inside plain groups only components that react catch the mouse; the others
            // let presses reach the group.
            const bool inPlainGroup =
                FParentGroup && FParentGroup->TypeID() == PlainGroupTypeID && FParentGroup->ParentGroup();
            // A component without links, entries, states or external address in a nested plain
            // group stops catching the mouse. The same component directly in the root group
            // catches it, as does one with FIsForceHitTestInPreview.
            SetHitTest(!FIsForceHitTestInPreview && inPlainGroup ? HasPreviewResponse() : true);
        }
        FInteractionHasExecuted = true;
        FIsToggled = false;
        // Paired with RestoreAllStates on leaving, which needs the values saved here.
        SaveStateOldValues();
    } else {
        // The editor's hit test comes back first, then the properties changed by interactions, and
        // last the state looks.
        SetHitTest(FOldHitTest);
        RestorePropsForInteraction();
        // The saved values are spent: kept, a later preview without interactions would
        // write them back over what was edited meanwhile.
        FInteractivePropDictionary.clear();
        RestoreAllStates();
    }
}
