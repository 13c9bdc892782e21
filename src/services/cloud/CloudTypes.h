#pragma once
// The vocabulary of cloud sync that the sync manager, its dialogs, the cloud project list
// and the main window share, and the close flow: the one action of the main window
// (close the project, create one, open another, exit, sign out) that waits while a
// close-time sync runs and is carried out once the sync has ended.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/core/VantTypes.h"

// The sync state of the open project.
enum TSyncState : uint8_t {
    SyFinish,   // the file and its cloud copy agree, or the last transfer finished
    SyPull,     // the cloud copy is newer: a download is pending
    SyPush,     // the file is newer: an upload is pending
    SyChange,   // the file was created, opened or saved since the last sync
    SyConflict, // both sides changed
    SyNone      // no cloud state
};

// Which flow started a sync.
enum TSyncType : uint8_t {
    StOpened,  // a project was opened (also recorded while syncing is blocked)
    StNormal,  // the user asked for it
    StClosing, // the project is being closed
    StRelease  // the project is about to be published
};

// One cloud project, or the project being synced.
struct TCloudProjectInfo {
    QString ID;
    QString Name;
    QString Path;
    QDateTime LatestVersionTime; // invalid when the service gave none
    QString LastDate;            // LatestVersionTime for display, empty without one
    QString IndexJson;
    QString key; // the view code given when the project was published
    bool PublishedState = false;
    QString Version;
    TVantPlatform Platform = MtMobile;
    // The platform text as the service sent it when it names no TVantPlatform value
    // (then Platform is meaningless and publishing is not offered); empty otherwise.
    QString UnknownPlatform;
};

using TCloseNormalEvent = std::function<void(QObject* Sender)>;
using TCloseOpenEvent = std::function<void(const QString& FileName)>;
using TCLoseCreateEvent = std::function<void(const TVantProjectParams& Params, bool IsSaveProject)>;
using TCloseExitEvent = std::function<void()>;
using TCloseLogoutEvent = std::function<void()>;

// At most one continuation is set at any time: each setter clears the four others.
class TCloseFlowWithSyncManager {
public:
    TCloseFlowWithSyncManager() = default;
    ~TCloseFlowWithSyncManager();
    TCloseFlowWithSyncManager(const TCloseFlowWithSyncManager&) = delete;
    TCloseFlowWithSyncManager& operator=(const TCloseFlowWithSyncManager&) = delete;

    void SetCloseNormalProc(TCloseNormalEvent AProc);
    void SetCloseOpenProc(TCloseOpenEvent AProc);
    void SetCloseCreateProc(TCLoseCreateEvent AProc);
    void SetCloseExitProc(TCloseExitEvent AProc);
    void SetCloseLogoutProc(TCloseLogoutEvent AProc);

    // The arguments of the continuation just set.
    void InitCloseArgs(const QString& Arg1);
    void InitCloseArgs(QObject* Arg1, bool Arg2);
    void InitCloseArgs();
    void InitCloseArgs(QObject* Arg1);
    void InitCloseArgs(const TVantProjectParams& Arg1, bool IsSaveProject);

    void ClearAllCloseProc();
    // Calls the continuation that is set (create, normal close, open, exit, logout, in
    // that order of checking); it stays set.
    void Execute();

    bool HasCloseProc() const;

private:
    TCloseNormalEvent FCloseNormalProc;
    TCloseOpenEvent FCloseOpenProc;
    TCLoseCreateEvent FCloseCreateProc;
    TCloseExitEvent FCloseExitProc;
    TCloseLogoutEvent FCloseLogoutProc;
    QPointer<QObject> FCloseArgs1; // the action's sender; cleared when it goes
    QString FCloseArgs2;
    bool FCloseArgs3 = false;
    TVantProjectParams FCreateProjectArgs;
    bool FIsSaveProject = false;
};
