#include "foundation/appstate/AppStatus.h"

TVantAppStatusManager::TVantAppStatusManager(QObject* AOwner) : QObject(AOwner)
{
}

void TVantAppStatusManager::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TVantAppStatusManager::SetAppStatus(TVantAppStatus AppStatus)
{
    if (AppStatus == asNormal || FIsAppStatusLocked)
        return;
    FAppStatus = AppStatus;
    FIsAppStatusLocked = true;
    DoChange();
}

void TVantAppStatusManager::RestoreAppStatus(TVantAppStatus AppStatus)
{
    if (AppStatus != FAppStatus)
        return;
    FAppStatus = asNormal;
    FIsAppStatusLocked = false;
    DoChange();
    if (FStatusProc) {
        // Cleared before it runs, so that a request it stores itself is kept for the
        // next return to normal and this one cannot run twice.
        TStatusProc proc = std::move(FStatusProc);
        FStatusProc = nullptr;
        proc(FFilePath);
    }
}

TVantAppStatusManager* GetAppStatusManager()
{
    static TVantAppStatusManager* manager = new TVantAppStatusManager;
    return manager;
}
