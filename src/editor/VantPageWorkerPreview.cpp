// The page worker in preview: entering and leaving it, loading pages while interactions
// may run (the flattened page with its includes resolved), the page-load interactions, the
// orderly stop, the display switches, and the services the interaction editors and the
// player use.
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "controls/RootUIManger.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/VantSelectFrame.h"
#include "editor/VantEditGroupMaskLayer.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"
#include "player/InteractionPlayer.h"

namespace {

// The alias of the clip area older pages were converted with.
const QString KClipAreaAlias =
    QStringLiteral("__________________________ClidArea_______________________0000000000000000000000");

// Every component below the group, through its groups.
QList<TVantComponent*> AllComs(TVantGroup* AGroup)
{
    // A null group gives an empty list, so callers may pass FRootGroup without testing it first.
    QList<TVantComponent*> all;
    if (AGroup)
        AGroup->GetAllChildComs(all);
    return all;
}

} // namespace

void TVantPageWorker::SetIsPreview(bool AValue)
{
    // Setting the same value again skips the whole switch and just takes the focus.
    if (FIsPreview != AValue) {
        FIsPreview = AValue;
        if (AValue) {
            // Entering preview first notes the page to return to, then ends whatever is being
            // edited: the doodle, the text editor, the opened groups and last the selection. This
            // comes before the frame, the shell and the components are switched, so none of them
            // changes mode with an edit still open.
            FOldPageBeforePreivew = FCurrentPage;
            CloseGraffitiEdit();
            HideTextInputer(1);
            EndEditAllGroup();
            FActiveGroup->SelNone();
        }
        FSelFrame->SetIsPreview(AValue);
        FShellFrame->SetIsPreview(AValue);
        if (AValue) {
            FRootGroup->SetCanDisplayPopupMenu(false);
            if (FEditGroupMaskLayer)
                FEditGroupMaskLayer->SetVisible(false);
        } else {
            FRootGroup->SetCanDisplayPopupMenu(true);
            // Comments may have been hidden while previewing; leaving shows them again whatever
            // was chosen there.
            SetIsDisplayCommentComs(true);
            // The flags that scroll views of the preview set under the pointer: kept, the
            // work area would leave the wheel alone.
            TRootUIManger* hub = GetRootUIManger();
            hub->StopMainMouseWheel = false;
            hub->PreviewScrollViewHovered = false;
        }
        SetComsPreview();
    }
    setFocus();
}

void TVantPageWorker::LoadPageInPreviewState(TVantPage* APage, std::function<void()> AAfterProc, bool ADelayFreeCom,
                                             bool ANeedSave)
{
    // The mode is checked before the page, so a call outside preview throws even for a null page.
    if (!FIsPreview)
        throw TVantException(QStringLiteral("Can not use this method in no-preview state."));
    if (!APage)
        return;
    // The load runs from a callback that may come later. The guarded pointer turns it into nothing
    // if the worker has been destroyed by then.
    QPointer<TVantPageWorker> self(this);
    ::LoadPageInPreviewState(
        FRootGroup,
        [self, APage, ADelayFreeCom, ANeedSave] {
            if (self)
                self->DoLoadPage(APage, ADelayFreeCom, ANeedSave);
        },
        std::move(AAfterProc));
}

void TVantPageWorker::StartOnLoadInteraction(TVantGroup* AGroup)
{
    // A null group stands for the root group, which makes the whole page start.
    TVantGroup* group = AGroup ? AGroup : FRootGroup;
    // A copy: an interaction may change the list.
    const QList<TVantComponent*> items = group->Items();
    for (TVantComponent* com : items) {
        // Just the first interactive entry of a component is asked to run its load interaction. A
        // group's own comes before those of its children, which the recursion below starts.
        if (com->IsSupportSetAsSource() && !com->InteractiveEntries().Items.IsEmpty())
            com->StartInteraction(QStringLiteral("atLoad"), com->InteractiveEntries().Items.First(), nullptr);
        if (auto* child = qobject_cast<TVantGroup*>(com))
            StartOnLoadInteraction(child);
    }
}

void TVantPageWorker::BeforeStopPreviewAction()
{
    const int total = FRootGroup->GetComCount();
    // Told to the listener first; the input hooks open again after that, so no input gets in while
    // it finishes the stop.
    auto complete = [this] {
        Trace(QStringLiteral("回调停止预览的方法成功！！"));
        if (OnPreviewStopReadyFinished)
            OnPreviewStopReadyFinished(this);
        // The input hooks, held off while the preview stopped, take handlers again.
        GetRootUIManger()->Disabled = false;
    };
    // With no components nobody would report back, and the stop would wait forever, so it is
    // completed at once.
    if (total == 0) {
        complete();
        return;
    }
    FRootGroup->BeforeStopPreviewActionCount = 0;
    // Each report raises the counter, and the one that reaches the total finishes the stop: with
    // three components, the third. The handler is set before the action is started below, since a
    // component may report while that call is still running.
    FRootGroup->OnBeforeStopPreviewAllFinished = [this, total, complete](TVantGroupBase*) {
        if (++FRootGroup->BeforeStopPreviewActionCount == total) {
            // Clearing the handler destroys this closure: keep what runs after it.
            const auto finish = complete;
            FRootGroup->OnBeforeStopPreviewAllFinished = nullptr;
            finish();
        }
    };
    FRootGroup->BeforeStopPreviewAction();
}

void TVantPageWorker::FadeComLinkAreaWhenPreview(float AStartOpacity)
{
    // No fade outside preview, nor while the link areas are shown permanently, as it would end by
    // hiding them.
    if (!FIsPreview || FIsDisplayLinkArea)
        return;
    FFadeOpacity = AStartOpacity;
    FRootGroup->SetLinkAreaOpacity(AStartOpacity);
    // The timer is made once and used again. A call during a running fade begins anew from the
    // given opacity.
    if (!FFadeTimer) {
        FFadeTimer = new TClockTimer(this);
        FFadeTimer->setInterval(16);
        connect(FFadeTimer, &TClockTimer::timeout, this, [this] { FadeStep(); });
    }
    FFadeTimer->start();
}

void TVantPageWorker::FadeStep()
{
    if (FFadeOpacity <= 0) {
        FFadeOpacity = 0;
        FRootGroup->SetLinkAreaOpacity(0);
        FFadeTimer->stop();
        return;
    }
    // The last stretch goes faster: above 0.2 each tick takes off 0.02, from there on 0.03.
    // Starting at 0.1 the values are 0.07, 0.04 and 0.01, and the next, below zero, is set to 0
    // and stops the timer.
    FFadeOpacity -= FFadeOpacity <= 0.2f ? 0.03f : 0.02f;
    if (FFadeOpacity < 0)
        FFadeOpacity = 0;
    FRootGroup->SetLinkAreaOpacity(FFadeOpacity);
    if (FFadeOpacity <= 0)
        FFadeTimer->stop();
}

bool TVantPageWorker::IsFading() const
{
    return FFadeTimer && FFadeTimer->isActive();
}

void TVantPageWorker::SetIsDisplayLinkArea(bool AValue)
{
    // Stored before the root group is tested, so the choice is kept even if there is nothing to
    // show yet.
    FIsDisplayLinkArea = AValue;
    if (!FRootGroup)
        return;
    if (FIsPreview)
        for (TVantComponent* com : AllComs(FRootGroup))
            com->Repaint();
    FRootGroup->SetLinkAreaOpacity(AValue ? 0.3f : 0.0f);
}

void TVantPageWorker::SetIsDisplayLinkAreaWhenHover(bool AValue)
{
    FIsDisplayLinkAreaWhenHover = AValue;
    if (FRootGroup && FIsPreview)
        for (TVantComponent* com : AllComs(FRootGroup))
            com->Repaint();
}

void TVantPageWorker::SetIsDisplayCommentComs(bool AValue)
{
    // Opacity is used, so the components' own Visible setting is not touched. Groups are left out
    // because fading one would take its children along; those children are in the list themselves.
    for (TVantComponent* com : AllComs(FRootGroup))
        if (com->IsCommentCom() && !qobject_cast<TVantGroup*>(com))
            com->SetOpacity(AValue ? 1.0f : 0.0f);
    Repaint();
}

TVantComponent* TVantPageWorker::ClipAreaCom() const
{
    if (!FRootGroup)
        return nullptr;
    for (TVantComponent* com : FRootGroup->Items())
        if (com->Alias() == KClipAreaAlias)
            return com;
    return nullptr;
}

bool TVantPageWorker::ComInClipAreaInPreview(TVantComponent* ACom) const
{
    if (!ACom)
        return false;
    // The first direct child of the root with the alias settles the answer, and if it is no group
    // the answer is false. Components at any depth inside count, the clip area itself does not.
    for (TVantComponent* com : FRootGroup->Items()) {
        if (com->Alias() != KClipAreaAlias)
            continue;
        auto* area = qobject_cast<TVantGroup*>(com);
        return area && AllComs(area).contains(ACom);
    }
    return false;
}

void TVantPageWorker::UpdateComInteractiveCmdParam(TVantComponent* ATargetCom, const QString& ACommandName,
                                                   const QString& AParamName, const QVariant& AValue)
{
    if (!ATargetCom)
        return;
    const QString id = ATargetCom->ID();
    // Searches the interactions of the whole page for targets with this ID and sets the parameter
    // in each one found. For every event just the first behaviour is looked at, and events without
    // one are skipped.
    for (TVantComponent* com : AllComs(FRootGroup))
        for (TInteractiveEntry* entry : com->InteractiveEntries().Items)
            for (TInteractiveEvent* event : entry->Data.EventItems)
                if (TInteractiveBehaviour* behaviour = event->FirstBehaviour())
                    for (TInteractiveTarget* target : behaviour->TargetItems)
                        if (target->TargetID == id)
                            target->CommandItems.SetCmdParamValue(ACommandName, AParamName, AValue);
}

void TVantPageWorker::RestoreComsState(TVantGroup* AGroup)
{
    for (TVantComponent* com : AllComs(AGroup))
        com->RestoreAllStates();
}

void TVantPageWorker::RestoreComsPropsForInteraction(TVantGroup* AGroup)
{
    ::RestoreComsPropsForInteraction(AGroup);
}

QRectF TVantPageWorker::ContentAbsoluteRect() const
{
    // The qualified name calls TVantControl's version directly, even if the content's class
    // overrides it. Before there is a content the rectangle is empty.
    return FContent ? FContent->TVantControl::GetAbsoluteRect() : QRectF();
}
