#pragma once
// The instance coordinator: several running instances of the program share one small XML
// document (who runs, which projects are open where, which preview ports are taken, the
// sign-in state and the asset-library change codes). The document lives in a per-user
// memory-mapped file under $XDG_RUNTIME_DIR/vantplex, guarded by a file lock beside it.
//
// Every change is made as load, modify, save within one hold of the lock, so an instance
// never writes back a stale copy of what another instance changed meanwhile. When the lock
// cannot be had within 2 seconds the work is skipped. Everything runs on the UI thread.

#include <QString>
#include <functional>
#include <memory>
#include <pugixml.hpp>

#include "foundation/core/CommonInterfaced.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/bus/MessageCenter.h"

class TInstanceMessageServer;
class TUserServiceImp;
class TAssetServiceImp;
class TProcessServiceImp;
class TProjectServiceImp;
class TWebServiceImp;

// Layout of the shared block: the document's bytes from offset 0, its length as a 32-bit
// little-endian number at offset 32,768.
constexpr int kSharedStateTextSize = 32768;
constexpr int kSharedStateBlockSize = kSharedStateTextSize + 4;

// Names of the block, of its lock and of the file removed when the last instance exits.
extern const char* const kSharedStateBlockName;
extern const char* const kSharedStateMutexName;
extern const char* const kSharedStateMessageFileName;

// The files of the block and its lock ($XDG_RUNTIME_DIR/vantplex/…); empty without a
// usable runtime folder.
QString GetSharedStateBlockFileName();
QString GetSharedStateLockFileName();

// The block of this process. The first holder (no other instance has it open) starts it
// empty; when the last holder closes it, it is emptied again.
// Opens (creating when needed) and maps the block; true when it is mapped.
bool CreateAndOpenFileMapping();
// The document's bytes; empty without a block or when the stored length is beyond it.
QByteArray ReadFileMappingContent();
// Stores the bytes; false without a block or when they do not fit.
bool WriteFileMappingConteng(const QByteArray& Content);
// Unmaps and closes the block of this process.
void CloseFileMapping();

// A cross-process mutex: an exclusive lock on a file, released by the kernel when its
// holder dies. Recursive within one object.
class TFileMutex {
public:
    explicit TFileMutex(const QString& FileName);
    ~TFileMutex();
    TFileMutex(const TFileMutex&) = delete;
    TFileMutex& operator=(const TFileMutex&) = delete;

    // Waits at most TimeoutMs for the lock; false when it was not obtained.
    bool Acquire(int TimeoutMs);
    void Release();

private:
    QString FFileName;
    int FHandle = -1;
    int FDepth = 0;
};

// Base of the five instance services.
class TBaseService {
public:
    using TNotifyEvent = std::function<void(TBaseService* Sender)>;
    // Change answers whether it changed anything.
    using TChangeProc = std::function<bool()>;
    // Runs Change on freshly loaded state and, when it changed something, saves the result,
    // all under the lock; false when the work was skipped because the lock was not obtained.
    using TChangeEvent = std::function<bool(TBaseService* Sender, const TChangeProc& Change)>;

    TBaseService() = default;
    virtual ~TBaseService() = default;
    TBaseService(const TBaseService&) = delete;
    TBaseService& operator=(const TBaseService&) = delete;

    TNotifyEvent OnRequestLoad;
    TChangeEvent OnRequestSave;

    // Reconciles this instance's own state with what the last load read.
    virtual void ApplySharedState() = 0;
    // Reads the service's element of the document.
    virtual void ReadFromNode(const pugi::xml_node& Node) = 0;
    // Writes the service's element of the document.
    virtual void WriteToNode(pugi::xml_node& Node) = 0;

protected:
    void RequestLoad();
    // Without a handler the change is made on this instance's copy alone.
    bool RequestSave(const TChangeProc& Change);
};

class TMultiInstanceManager : public TCommonInterfaced, public IMessageObservable {
public:
    // Not to be used: raises "do not call this constructor.". The process's coordinator
    // comes from GetMultiInstanceManager.
    TMultiInstanceManager();
    ~TMultiInstanceManager() override;

    IProjectService* ProjectService() const;
    IWebService* WebService() const;
    IProcessService* ProcessService() const;
    IUserService* UserService() const;
    IAssetService* AssetService() const;

    // With Enable false, loading and saving the shared state do nothing.
    bool Enable() const { return FEnable; }
    void SetEnable(bool Value) { FEnable = Value; }

    // Loads the shared state and lets each service take over what other instances changed.
    // The main window calls it when it is created and whenever the application is activated.
    void CheckService();

    // This instance's socket for the requests of other instances; nullptr without an
    // application object or when it could not listen. The shell fills its hooks.
    TInstanceMessageServer* MessageServer() const { return FMessageServer.get(); }

    // IMessageObservable
    QStringList DoGetMessageFilter() override;
    void DoCommand(TCommand* ACommand) override;

private:
    struct TCreateTag {};
    explicit TMultiInstanceManager(TCreateTag);
    friend TMultiInstanceManager* GetMultiInstanceManager();

    void BindService(TBaseService* Service);
    bool Lock();
    void Unlock();
    // Reads the block into the services; the lock must be held.
    void LoadLocked();
    // Writes the services into the block; the lock must be held.
    void SaveLocked();
    void LoadSharedState();
    bool ChangeSharedState(const TBaseService::TChangeProc& Change);

    std::unique_ptr<TWebServiceImp> FWebService;
    std::unique_ptr<TUserServiceImp> FUserService;
    std::unique_ptr<TAssetServiceImp> FAssetService;
    std::unique_ptr<TProjectServiceImp> FProjectService;
    std::unique_ptr<TProcessServiceImp> FProcessService;
    bool FEnable = true;
    std::unique_ptr<TFileMutex> FGlobalMutex;
    std::unique_ptr<TInstanceMessageServer> FMessageServer;
};

// The coordinator of this process, made on first use (the shell asks for it at start-up,
// after the application object exists) and freed when the application object is destroyed
// or at exit.
TMultiInstanceManager* GetMultiInstanceManager();
// Frees the coordinator now (nothing when there is none).
void FreeMultiInstanceManager();
