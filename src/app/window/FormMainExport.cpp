// The main window's export and print commands (the quick menu's "导出" and "打印...",
// Ctrl+E, Ctrl+P and Ctrl+Shift+P): each hands the window's project to the routines of
// FormMainHelper.
#include "app/window/FormMain.h"
#include "app/window/FormMainHelper.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"

bool TFrm_Main::CanRunExportCommand() const
{
    return FPageWorker && FPageWorker->CurrentPage() && !FPageWorker->IsPreview() && FProjectManager &&
        GetAppStatusManager()->AppStatus() == asNormal;
}

void TFrm_Main::ActExportImagesExecute()
{
    if (!CanRunExportCommand())
        return;
    DoProjectExportPng(this, FPageWorker, FProjectManager.get());
    ActionListUpdate();
}

void TFrm_Main::ActExportHtmlExecute()
{
    if (!CanRunExportCommand())
        return;
    DoExportHtml(this, FPageWorker, FProjectManager.get());
    ActionListUpdate();
}

void TFrm_Main::ActExportAppExecute()
{
    if (!CanRunExportCommand())
        return;
    DoExportApp(this, FProjectManager.get());
    ActionListUpdate();
}

void TFrm_Main::ActPrintCurrentPageExecute()
{
    if (!CanRunExportCommand())
        return;
    DoProjectPrintCurrentPage(FPageWorker, FPageWorker->CurrentPage());
    ActionListUpdate();
}

void TFrm_Main::ActPrintAllPagesExecute()
{
    if (!CanRunExportCommand())
        return;
    DoProjectPrintAll(FPageWorker, FProjectManager->GetMainModule());
    ActionListUpdate();
}
