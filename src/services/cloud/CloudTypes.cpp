/*
 * Holds one postponed action of the main window together with its arguments and runs it on
 * request. A caller picks the action with a setter, which empties all five slots before filling
 * its own, then stores the arguments with the matching InitCloseArgs; Execute later calls the
 * filled slot. Arguments live apart from the actions, so clearing the slots leaves them as they
 * were.
 */
#include "services/cloud/CloudTypes.h"

TCloseFlowWithSyncManager::~TCloseFlowWithSyncManager()
{
    ClearAllCloseProc();
}

void TCloseFlowWithSyncManager::SetCloseNormalProc(TCloseNormalEvent AProc)
{
    ClearAllCloseProc();
    FCloseNormalProc = std::move(AProc);
}

void TCloseFlowWithSyncManager::SetCloseOpenProc(TCloseOpenEvent AProc)
{
    ClearAllCloseProc();
    FCloseOpenProc = std::move(AProc);
}

void TCloseFlowWithSyncManager::SetCloseCreateProc(TCLoseCreateEvent AProc)
{
    ClearAllCloseProc();
    FCloseCreateProc = std::move(AProc);
}

void TCloseFlowWithSyncManager::SetCloseExitProc(TCloseExitEvent AProc)
{
    ClearAllCloseProc();
    FCloseExitProc = std::move(AProc);
}

void TCloseFlowWithSyncManager::SetCloseLogoutProc(TCloseLogoutEvent AProc)
{
    ClearAllCloseProc();
    FCloseLogoutProc = std::move(AProc);
}

void TCloseFlowWithSyncManager::InitCloseArgs(const QString& Arg1)
{
    FCloseArgs2 = Arg1;
}

void TCloseFlowWithSyncManager::InitCloseArgs(QObject* Arg1, bool Arg2)
{
    FCloseArgs1 = Arg1;
    FCloseArgs3 = Arg2;
}

void TCloseFlowWithSyncManager::InitCloseArgs()
{
}

void TCloseFlowWithSyncManager::InitCloseArgs(QObject* Arg1)
{
    FCloseArgs1 = Arg1;
}

void TCloseFlowWithSyncManager::InitCloseArgs(const TVantProjectParams& Arg1, bool IsSaveProject)
{
    // Copied, because the caller's parameters may be gone by the time the action runs.
    FCreateProjectArgs = Arg1;
    FIsSaveProject = IsSaveProject;
}

void TCloseFlowWithSyncManager::ClearAllCloseProc()
{
    FCloseNormalProc = nullptr;
    FCloseOpenProc = nullptr;
    FCloseCreateProc = nullptr;
    FCloseExitProc = nullptr;
    FCloseLogoutProc = nullptr;
}

bool TCloseFlowWithSyncManager::HasCloseProc() const
{
    return FCloseCreateProc || FCloseNormalProc || FCloseOpenProc || FCloseExitProc || FCloseLogoutProc;
}

// With no slot filled this does nothing. Running does not empty a slot, so a second call repeats
// the action until a setter or ClearAllCloseProc intervenes.
void TCloseFlowWithSyncManager::Execute()
{
    // A copy: the continuation may set another one (or clear this one) while it runs.
    if (FCloseCreateProc) {
        const TCLoseCreateEvent proc = FCloseCreateProc;
        proc(FCreateProjectArgs, FIsSaveProject);
    } else if (FCloseNormalProc) {
        const TCloseNormalEvent proc = FCloseNormalProc;
        // The sender is null here if it was destroyed while the action waited, so the action must
        // accept a null sender.
        proc(FCloseArgs1);
    } else if (FCloseOpenProc) {
        const TCloseOpenEvent proc = FCloseOpenProc;
        proc(FCloseArgs2);
    } else if (FCloseExitProc) {
        const TCloseExitEvent proc = FCloseExitProc;
        proc();
    } else if (FCloseLogoutProc) {
        const TCloseLogoutEvent proc = FCloseLogoutProc;
        proc();
    }
}
