// The main window's keyboard nudging, text steps, the in-place text editor, the remark
// memo and the inspector's value changes.

#include "app/window/FormMain.h"
#include "app/MainManager.h"
#include "editor/interactions/InteractivePanel.h"
#include "app/ModalMemo.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "foundation/forms/UXSpeedButton.h"
#include "components/VantPropConsts.h"
#include "editor/VantPageWorker.h"
#include "editor/inspector/VantTextInputer.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropStatePanel.h"

// Hands out the page worker only while a page can be edited: null without a worker, without an
// open page, in preview or without an active group. The key commands below rest on this one test,
// so a shortcut pressed in any of those states does nothing, and a caller that got a worker may
// use ActiveGroup() without testing it again.
TVantPageWorker* TFrm_Main::EditingWorker() const
{
    if (!FPageWorker || !FPageWorker->CurrentPage() || FPageWorker->IsPreview() || !FPageWorker->ActiveGroup())
        return nullptr;
    return FPageWorker;
}

// ---- moving and sizing by keys ----

void TFrm_Main::ActMoveComLeftExecute()
{
    // The second argument separates the two sets of move commands: false here, true in the
    // SnapGrid commands further down.
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtLeft, false);
}

void TFrm_Main::ActMoveComRightExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtRight, false);
}

void TFrm_Main::ActMoveComUpExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtUp, false);
}

void TFrm_Main::ActMoveComDownExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtDown, false);
}

void TFrm_Main::ActMoveComSnapGridLeftExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtLeft, true);
}

void TFrm_Main::ActMoveComSnapGridRightExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtRight, true);
}

void TFrm_Main::ActMoveComSnapGridUpExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtUp, true);
}

void TFrm_Main::ActMoveComSnapGridDownExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->MoveCom(DtDown, true);
}

void TFrm_Main::ActSizeComByOnePixelLeftExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SizeComByOnePixel(DtLeft);
}

void TFrm_Main::ActSizeComByOnePixelRightExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SizeComByOnePixel(DtRight);
}

void TFrm_Main::ActSizeComByOnePixelUpExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SizeComByOnePixel(DtUp);
}

void TFrm_Main::ActSizeComByOnePixelDownExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SizeComByOnePixel(DtDown);
}

// ---- text ----

void TFrm_Main::ActSetComPropIncreaseExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SetComPropSizeIncrease();
    // Runs even when no worker could be used, so the commands' states are read again after each
    // press of the key.
    ActionListUpdate();
}

void TFrm_Main::ActSetComPropDecreaseExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SetComPropSizeDecrease();
    ActionListUpdate();
}

void TFrm_Main::ActTextComBoldExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SetSelectedTextComponentFontStyle(fsBold);
}

void TFrm_Main::ActTextComItalicExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SetSelectedTextComponentFontStyle(fsItalic);
}

void TFrm_Main::ActTextComUnderlineExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->SetSelectedTextComponentFontStyle(fsUnderline);
}

void TFrm_Main::ActDisplayTextinputerExecute()
{
    if (TVantPageWorker* worker = EditingWorker())
        worker->ShowTextInputer();
}

void TFrm_Main::ActRemarkExecute()
{
    TVantPageWorker* worker = EditingWorker();
    // EditingWorker() has already checked the active group, so SelItems() can be read here. A
    // remark belongs to exactly one component: with none or two selected, or with a memo already
    // open, the command ends.
    if (!worker || worker->ActiveGroup()->SelItems().size() != 1 || TModalMemo::Current())
        return;
    TVantComponent* com = worker->ActiveGroup()->SelItems().first();
    // A QPointer turns null by itself when the component is destroyed; a plain pointer captured by
    // the callback would dangle.
    QPointer<TVantComponent> target(com);
    TModalMemo::ShowModal(this, QStringLiteral("请输入备注"), com->RemarkText(), [this, target](const QString& AText) {
        // The component may have gone while the memo was open.
        if (!target || !FPageWorker)
            return;
        // Takes the same way as a change made in the inspector. The last argument, false, keeps
        // the selection update in OnPropPanelValueChange() out of it.
        FMainManager->OnPropPanelValueChange({target.data()}, FindPropInfo(target, VantProps::RemarkText), AText,
                                             nullptr, nullptr, false);
        ActionListUpdate();
    });
    // The selection's shortcuts go off for the memo, so that keys meant for its text do not act on
    // the component.
    DeactiveAllComActionShortCuts();
}

// =======================================================================================
// the main manager's inspector events

void TMainManager::OnPropPanelValueChange(const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo,
                                          const QVariant& AValue, TVantComState* AState,
                                          std::unique_ptr<TUndoValue> AUndoValue, bool AIsUpdateSelection)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (ASender.isEmpty() || !worker)
        return;
    // The worker writes the value first, because the link records below are built from the page as
    // it is after the change. AUndoValue is moved away here and must not be used after this line.
    worker->InspectorValueToProperty(ASender, APropInfo, AValue, AState, std::move(AUndoValue), AIsUpdateSelection);
    // A link set, changed to another page or removed: the target pages' records follow.
    if (APropInfo.Name == QLatin1String("LinkContent"))
        SyncComLinkSourcesOfPage(FForm->FProjectManager.get(), worker->CurrentPage(), worker->RootGroup());
    // Both conditions must hold: a text change sent with AIsUpdateSelection false leaves the
    // selection as it is.
    if (AIsUpdateSelection && APropInfo.Name == VantProps::Text) {
        worker->DelayDisplayLinkDragBtn();
        worker->UpdateSelection(false);
    }
    // Reached for whichever property was changed, once the guard at the top has passed.
    worker->SetIsShowLinkDragButtonByMouseMove(true);
    worker->HideLinkDragButtonbars();
}

void TMainManager::OnTextInputerVisibleChange(bool AVisible, int ACloseResult)
{
    // How the editor was closed makes no difference: the selection is updated in the same way for
    // each close result.
    Q_UNUSED(ACloseResult);
    TVantPageWorker* worker = FForm->FPageWorker;
    if (AVisible) {
        FForm->ActiveComActionShortCuts();
        return;
    }
    if (worker)
        worker->UpdateSelection(false);
}

// Ties the worker's property events to the inspector. The handlers capture only the manager and
// look up the form's worker and panels when an event arrives, since these may be missing by then.
// The manager must therefore exist for as long as the worker can raise the events.
void TMainManager::BindInspectorEvents(TVantPageWorker* AWorker)
{
    AWorker->OnComPropertiesChange = [this](const QList<TVantComponent*>& ASelection, const QStringList& ANames) {
        TVantPageWorker* worker = FForm->FPageWorker;
        // Changes reported while a page is loading do not reach the inspector, nor do those of an
        // empty selection, which has no values to show.
        if (ASelection.isEmpty() || !worker || worker->Status() == WsLoadingPage || !FForm->FPropPanelContainer)
            return;
        FForm->FPropPanelContainer->UpdateProperties(ANames);
        if (FForm->FInteractivePanel)
            FForm->FInteractivePanel->FollowCurrentCom();
    };
    // Visibility, like the enabled state below, is passed on by property name alone; the object
    // that sent it is ignored.
    AWorker->OnComProperitesVisibleChange = [this](QObject*, const QString& AName, bool AVisible) {
        if (FForm->FPropPanelContainer)
            FForm->FPropPanelContainer->SetPropVisible(AName, AVisible);
    };
    AWorker->OnComProperitesEnableChanged = [this](QObject*, const QString& AName, bool AEnabled) {
        if (FForm->FPropPanelContainer)
            FForm->FPropPanelContainer->SetPropEnable(AName, AEnabled);
    };
}

// Closes the state panel and then empties the inspector, so that neither goes on showing a
// component that was deleted. The state panel does not belong to the container and is closed even
// when there is no container.
void TMainManager::InspectorComsDeleted()
{
    GetPropStatePanel()->Close();
    if (FForm->FPropPanelContainer)
        FForm->FPropPanelContainer->CleanPropInspector();
}
