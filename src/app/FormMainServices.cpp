// The main window's commands that talk to the web service: the update check on request and
// sharing the current page.
#include "app/FormMain.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "services/ServiceConfig.h"
#include "services/share/FormShare.h"
#include "services/update/UpdateManager.h"

void TFrm_Main::ActCheckForUpdateExecute()
{
    if (!FUpdateManager || !TServiceConfig::IsConfigured())
        return;
    FUpdateManager->CheckUpdate(false);
}

void TFrm_Main::ActShareExecute()
{
    if (!TServiceConfig::IsConfigured() || !FPageWorker || !FPageWorker->CurrentPage() || FPageWorker->IsPreview() ||
        GetAppStatusManager()->AppStatus() != asNormal)
        return;
    TShareForm form(this, FPageWorker);
    form.exec();
}
