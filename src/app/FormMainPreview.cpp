// The main window's full-window preview: starting it over the work area (F5 and the top
// bar's button), the window's layout while it runs, and the end that gives the editor back.
// The phone preview's panel (Ctrl+F5), which the full-window preview closes.
#include <QSplitter>
#include <QTimer>

#include "app/Applications.h"
#include "app/FormMain.h"
#include "app/MainManager.h"
#include "controls/dialogs/Alert.h"
#include "controls/AcrossAction.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/InteractivePanel.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "foundation/appstate/AppStatus.h"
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
    auto* controller = new TVantPreviewController(FPageWorkContainer);
    FPreviewController = controller;
    controller->SetPageworkeContainer(FPageWorkContainer);
    controller->SetPageWorker(FPageWorker);
    controller->SetProjectManager(FProjectManager.get());
    controller->OnStartPreviewvBefore = [this](TVantPreviewController*) { SetPreviewLayout(true); };
    controller->OnEndPreviewAfter = [this](TVantPreviewController*) { OnPreviewControllerEndAfter(); };
    controller->Start();
    controller->ReadyContinue();
    controller->setFocus();
}

void TFrm_Main::SetPreviewLayout(bool APreview)
{
    ScrollClipPreviewChanged(APreview);
    TVantAppStatusManager* status = GetAppStatusManager();
    if (APreview) {
        FPreviewHidden.clear();
        // The side panels, and the interaction panel with its bar under the page view: the
        // preview takes the whole work area.
        QWidget* interactionBar = FWorkSplitter ? FWorkSplitter->Splitter(1) : nullptr;
        for (QWidget* widget :
             {static_cast<QWidget*>(Pnl_Coms), static_cast<QWidget*>(Splitter_Left), static_cast<QWidget*>(Pnl_Project),
              static_cast<QWidget*>(Splitter_Right), static_cast<QWidget*>(FInteractivePanel), interactionBar}) {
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
        FPageWorkContainer->SetIsShowRuler(FRulersBeforePreview);
        FPageWorkContainer->SetIsShowGuideLines(GetAppOption().GetIsShowGuideLines());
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
