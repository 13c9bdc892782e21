// The main window's full-window preview: starting it over the work area (F5 and the top
// bar's button), the window's layout while it runs, and the end that gives the editor back.
#include <QSplitter>
#include <QTimer>

#include "app/Applications.h"
#include "app/FormMain.h"
#include "app/MainManager.h"
#include "controls/AcrossAction.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/InteractivePanel.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "foundation/appstate/AppStatus.h"
#include "player/InteractionPlayer.h"
#include "render/preview/VantPreviewController.h"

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
        DeactiveAllComActionShortCuts();
        status->SetAppStatus(asPreview);
    } else {
        for (const QPointer<QWidget>& widget : std::as_const(FPreviewHidden))
            if (widget)
                widget->show();
        FPreviewHidden.clear();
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
