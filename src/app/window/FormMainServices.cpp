// The main window's commands that talk to the web service: the update check on request,
// sharing the current page, bringing in a project of the web edition and the cloud
// projects list.
#include "app/window/FormMain.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "project/manager/ProjectManager.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"
#include "services/cloud/SyncManager.h"
#include "services/share/FormShare.h"
#include "services/update/UpdateManager.h"
#include "services/webimport/RemoteProjectManager.h"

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

void TFrm_Main::ActProjectRemoteExecute()
{
    if (!TServiceConfig::IsConfigured() || GetAppStatusManager()->AppStatus() != asNormal)
        return;
    // Nobody signed in: the sign-in is offered first, and nothing happens without it.
    if (!GetUserManager()->CheckLogin(true))
        return;
    TRemoteProjectManager manager;
    manager.OnComplete = [this](const QString& AFileName) { OpenProjectFromFile(AFileName, true); };
    manager.ShowRemoteProjectList(FProjectManager ? FProjectManager->FileName : QString());
}

void TFrm_Main::ActSyncProjectListExecute()
{
    if (!FSyncManager || GetAppStatusManager()->AppStatus() != asNormal)
        return;
    FSyncManager->Init(FPageWorker, FProjectManager.get());
    FSyncManager->ShowCloudList();
    // The list may have opened another project.
    FSyncManager->Init(FPageWorker, FProjectManager.get());
}
