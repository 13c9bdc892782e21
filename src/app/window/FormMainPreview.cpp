// The main window's full-window preview: starting it over the work area (F5 and the top
// bar's button), the window's layout while it runs, and the end that gives the editor back.
// The phone preview's panel (Ctrl+F5), which the full-window preview closes.
#include <QSplitter>
#include <QTimer>

#include "app/Applications.h"
#include "app/window/FormMain.h"
#include "app/MainManager.h"
#include "components/VantGroup.h"
#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "controls/AcrossAction.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/interactions/InteractivePanel.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/VantClock.h"
#include "project/manager/ProjectDisplay.h"
#include "foundation/settings/AppOption.h"
#include "player/InteractionPlayer.h"
#include "project/manager/ProjectManager.h"
#include "render/preview/VantPreviewController.h"
#include "render/webpreview/LocalWebServerPresenter.h"

TVantPreviewController* TFrm_Main::PreviewController() const
{
    return FPreviewController;
}

void TFrm_Main::ActPreviewExecute()
{
    if (TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging")).toBool())
        return;
    if (!FPageWorker || !FPageWorker->CurrentPage() || FPreviewController)
        return;
    StartPreviewWhenPlayerIdle([this] { StartPreview(); }, this);
}

void TFrm_Main::StartPreview()
{
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    FPageWorker->EndEditAllGroup();
    FPageWorker->SavePageComsData(true);
    // One preview at a time.
    if (FPreviewController)
        return;
    // The prompt over the window while the preview gets ready; the page open now is the
    // one the project opens at next.
    QPointer<TFullScreenAlertWindow> prompt;
    if (!IsPreviewRunMode() && PreviewPauseMs > 0) {
        prompt = new TFullScreenAlertWindow(this);
        prompt->setObjectName(QStringLiteral("PreviewPrompt"));
        prompt->hide();
        prompt->SetPrompt(QStringLiteral("正在准备预览...."), QString());
    }
    if (!IsPreviewRunMode())
        if (IProjectDisplay* display = ProjectDisplay())
            display->UpdateLastOpenPage();
    auto* controller = new TVantPreviewController(FPageWorkContainer);
    FPreviewController = controller;
    controller->SetPageworkeContainer(FPageWorkContainer);
    controller->SetPageWorker(FPageWorker);
    controller->SetProjectManager(FProjectManager.get());
    controller->OnStartPreviewvBefore = [this](TVantPreviewController*) { OnPreviewControllerStartBefore(); };
    controller->OnEndPreviewAfter = [this](TVantPreviewController*) { OnPreviewControllerEndAfter(); };
    controller->Start();
    if (IsPreviewRunMode() || !prompt) {
        controller->ReadyContinue();
        controller->setFocus();
        return;
    }
    // A second in front of the ready preview: the window is busy meanwhile. The pause does
    // nothing once the window, the preview or the prompt has gone.
    prompt->setGeometry(rect());
    prompt->show();
    prompt->raise();
    TVantAppStatusManager* status = GetAppStatusManager();
    const TVantAppStatus before = status->AppStatus();
    status->RestoreAppStatus(before);
    status->SetAppStatus(asSuspend);
    const QPointer<TVantPreviewController> started(controller);
    TClockTimer::singleShot(PreviewPauseMs, this, [this, prompt, started, before] {
        delete prompt.data();
        TVantAppStatusManager* status = GetAppStatusManager();
        status->RestoreAppStatus(asSuspend);
        if (!started || started != FPreviewController || !started->IsRunning())
            return;
        if (before != asNormal)
            status->SetAppStatus(before);
        started->ReadyContinue();
        started->setFocus();
    });
}

void TFrm_Main::OnPreviewControllerStartBefore()
{
    FPreviewStatusData.FullScreen = FIsFullScreen;
    FPreviewStatusData.ShowGuide = FPageWorkContainer->IsShowGuideLines();
    FPreviewStatusData.ShowRule = FPageWorkContainer->IsShowRuler();
    if (!FIsFullScreen)
        ActFullScreenExecute();
    SetPreviewLayout(true);
}

void TFrm_Main::SetPreviewLayout(bool APreview)
{
    ScrollClipPreviewChanged(APreview);
    TVantAppStatusManager* status = GetAppStatusManager();
    if (APreview) {
        FPreviewHidden.clear();
        // The interaction panel comes back at the height it has now (the window goes full
        // screen and back meanwhile); it lets go of the selected component's interactions.
        FOldInteractivePanelHeight = FInteractivePanel ? FInteractivePanel->height() : -1;
        if (FInteractivePanel)
            FInteractivePanel->Clear(true);
        // The preview shows nothing outside the page.
        if (FPageWorker && FPageWorker->Content())
            FPageWorker->Content()->SetClipChildren(true);
        // The side panels, and the interaction panel with its bar under the page view: the
        // preview takes the whole work area.
        QWidget* interactionBar = FWorkSplitter ? FWorkSplitter->Splitter(1) : nullptr;
        for (QWidget* widget : {static_cast<QWidget*>(Lay_LeftPanel), static_cast<QWidget*>(Splitter_Left),
                                static_cast<QWidget*>(Lay_RightPanel), static_cast<QWidget*>(Splitter_Right),
                                static_cast<QWidget*>(FInteractivePanel), interactionBar}) {
            if (widget && widget->isVisibleTo(this)) {
                FPreviewHidden << widget;
                widget->hide();
            }
        }
        // The splitter lays its children out again now, so that the preview starts over the
        // whole work area.
        if (FWorkSplitter)
            FWorkSplitter->refresh();
        // Neither the rulers nor the guide lines lie over the preview; the view settings
        // stay as they are.
        FRulersBeforePreview = FPageWorkContainer->IsShowRuler();
        FGuidesBeforePreview = FPageWorkContainer->IsShowGuideLines();
        FPageWorkContainer->SetIsShowRuler(false);
        FPageWorkContainer->SetIsShowGuideLines(false);
        CloseLocalWebPreview();
        DeactiveAllComActionShortCuts();
        status->SetAppStatus(asPreview);
    } else {
        for (const QPointer<QWidget>& widget : std::as_const(FPreviewHidden))
            if (widget)
                widget->show();
        FPreviewHidden.clear();
        if (FWorkSplitter && FOldInteractivePanelHeight > 0) {
            const QList<int> sizes = FWorkSplitter->sizes();
            if (sizes.size() == 2) {
                const int total = sizes[0] + sizes[1];
                FWorkSplitter->setSizes({std::max(0, total - FOldInteractivePanelHeight), FOldInteractivePanelHeight});
            }
        }
        FOldInteractivePanelHeight = -1;
        if (FPageWorker && FPageWorker->Content())
            FPageWorker->Content()->SetClipChildren(false);
        // The interaction panel shows the selection again.
        if (FPageWorker && FPageWorker->ActiveGroup()) {
            const QList<TVantComponent*> selection = FPageWorker->ActiveGroup()->SelItems();
            FMainManager->PageWorkerSelectedItemChange(&selection);
        }
        FPageWorkContainer->SetIsShowRuler(FRulersBeforePreview);
        FPageWorkContainer->SetIsShowGuideLines(FGuidesBeforePreview);
        UpdateRulerCaptions();
        if (FWorkSplitter)
            FWorkSplitter->refresh();
        if (status->AppStatus() == asPreview)
            status->RestoreAppStatus(asPreview);
        AppStatusChange();
        FMainManager->UpdateWorkAreaFill();
    }
    ActionListUpdate();
}

void TFrm_Main::OnPreviewControllerEndAfter()
{
    SetPreviewLayout(false);
    // A demo player ends with its preview, once the preview has let go of the page.
    if (IsPreviewRunMode()) {
        if (FPreviewController) {
            FPreviewController->deleteLater();
            FPreviewController = nullptr;
        }
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // A preview begun in window mode gives the window mode back.
    if (!FPreviewStatusData.FullScreen && FIsFullScreen)
        ActFullScreenExecute();
    FPageWorkContainer->SetIsShowRuler(FPreviewStatusData.ShowRule);
    FPageWorkContainer->SetIsShowGuideLines(FPreviewStatusData.ShowGuide);
    UpdateRulerCaptions();
    FMainManager->RealignPageWorker(true);
    FMainManager->UpdatePageWorkStatus(true, false);
    UpdateZoomBox();
    if (FPreviewController) {
        FPreviewController->deleteLater();
        FPreviewController = nullptr;
    }
    if (FPageWorker)
        FPageWorker->setFocus();
}

TLocalWebServerPresenter* TFrm_Main::LocalWebPresenter() const
{
    return FLocalWebPresenter;
}

void TFrm_Main::ActRunExecute()
{
    if (FLocalWebPresenter || !FProjectManager || !FPageWorker)
        return;
    if (FProjectManager->CanSaveAs()) {
        TAlert::Ok(QStringLiteral("请先保存文件在进行预览"), QStringLiteral("提示"));
        return;
    }
    auto* presenter = new TLocalWebServerPresenter(this);
    FLocalWebPresenter = presenter;
    presenter->SetPageWorker(FPageWorker);
    presenter->CreateView(this, nullptr);
    presenter->Show();
    presenter->SetProjectManager(FProjectManager.get());
    // The demo's export may let the user close the panel meanwhile.
    if (FLocalWebPresenter != presenter)
        return;
    presenter->SetActive(true);
    if (FLocalWebPresenter == presenter)
        presenter->OnCloseProc = [this] { CloseLocalWebPreview(); };
}

void TFrm_Main::CloseLocalWebPreview()
{
    TLocalWebServerPresenter* presenter = FLocalWebPresenter;
    FLocalWebPresenter = nullptr;
    if (!presenter)
        return;
    presenter->OnCloseProc = nullptr;
    if (QWidget* view = presenter->GetAssignViewObject())
        view->hide();
    // Called from the panel's own button: the presenter and its panel go a moment later.
    if (GetPurgatory())
        presenter->Release();
    else
        presenter->deleteLater();
}
