/*
 * Keeps one XML document in a memory-mapped file that all running instances share, and moves the
 * state of the five services in and out of it. A service's request arrives through the callbacks
 * set by BindService. The manager then takes the file mutex, loads the whole document into all
 * services, runs the change and writes the whole document back. Two locks are involved: a shared
 * one on the block file, held as long as it is mapped, shows who is using it, and a separate mutex
 * file guards each load or save. The block must be mapped before the first load and stay mapped
 * until the final save.
 */
#include "foundation/instances/MultiInstanceManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/core/XmlValues.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/instances/InstanceServiceImp.h"
#include "foundation/instances/ProcessTools.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"

const char* const kSharedStateBlockName = "A53A0424-7B88-43A4-BF68-FC3D3F78210F";
const char* const kSharedStateMutexName = "Vantplex-multi-F44386C5-6288-4264-9A42-AA176AFC816E";
const char* const kSharedStateMessageFileName = "0C06D5D4-4A09-45A8-8ADD-6DF5D4DB9226.msg";

namespace {

// Applies to each wait separately: once for the shared lock when the block is opened, then for
// every load or change.
constexpr int kLockTimeoutMs = 2000;

// Commands of the in-process message center. DoGetMessageFilter subscribes to them and DoCommand
// branches on them, so a new command has to be added in both places.
const QString kUserLoginCommand = QStringLiteral("msgMultiInstanceUserLoginState");
const QString kAssetLibChangeCommand = QStringLiteral("msgMultiInstanceAssetLibChange");

// An empty folder gives an empty name, which OpenRuntimeFile turns into -1; the instance then runs
// without a block.
QString RuntimeFileName(const char* name)
{
    const QString folder = GetInstanceRuntimePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(name);
}

// Opens (creating with mode 0600) a file of ours in the runtime folder; -1 when it is not a
// regular file of this user.
int OpenRuntimeFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return -1;
    const QByteArray native = QFile::encodeName(fileName);
    int fd;
    do {
        // O_NOFOLLOW refuses a symbolic link in place of the file. O_CLOEXEC keeps the descriptor
        // out of programs started from here; an inherited copy would hold the flock after this
        // process had closed its own.
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The check uses the open descriptor rather than the name, so it describes the very file that
    // will be locked and mapped.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        return -1;
    }
    // The mode given to open counts only for a new file and is reduced by the umask, so a file
    // that was already there may carry other bits.
    if ((st.st_mode & 0777) != 0600)
        ::fchmod(fd, 0600);
    return fd;
}

// flock with a time limit.
bool FlockWithin(int fd, int operation, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The pause between attempts doubles up to a ceiling: 1, 2, 4, 8, 16, then 20 ms each time.
    int pause = 1;
    for (;;) {
        // LOCK_NB makes flock return at once, since a blocking flock has no time limit of its own.
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // Tested after the attempt, so even a timeout of 0 tries the lock once.
        if (deadline.hasExpired())
            return false;
        // The sleep is cut to the time left, but not below 1 ms. With 5 ms left and a pause of 16,
        // it sleeps 5 and then makes one last attempt.
        QThread::msleep(
            static_cast<unsigned long>(std::min<qint64>(pause, std::max<qint64>(1, deadline.remainingTime()))));
        pause = std::min(pause * 2, 20);
    }
}

// The block of this process. Every instance that has it open holds a shared lock on the
// block file; whoever gets an exclusive one is alone with it (it is then emptied).
int g_blockHandle = -1;
// Start of the mapped view; null means that this process shares nothing, and loads and saves then
// skip the file.
uchar* g_block = nullptr;

// Drops the block's content; the next holder extends the file again with zero bytes.
// Only called while holding the exclusive lock, i.e. when nobody has the block mapped.
bool EmptyBlock(int fd)
{
    return ::ftruncate(fd, 0) == 0;
}

bool IsFileMappingOpen()
{
    return g_block != nullptr;
}

// Unlocks on scope exit.
class TLockHold {
public:
    // Takes over a lock already obtained; it does not acquire one. Create it only after Lock()
    // returned true, or the release would not match an acquire.
    explicit TLockHold(TFileMutex& mutex) : FMutex(mutex) {}
    ~TLockHold() { FMutex.Release(); }

private:
    TFileMutex& FMutex;
};

} // namespace

QString GetSharedStateBlockFileName()
{
    return RuntimeFileName(kSharedStateBlockName);
}

QString GetSharedStateLockFileName()
{
    return RuntimeFileName(kSharedStateMutexName);
}

bool CreateAndOpenFileMapping()
{
    if (g_block)
        return true;
    const int fd = OpenRuntimeFile(GetSharedStateBlockFileName());
    if (fd < 0)
        return false;
    bool ok;
    // The exclusive lock succeeds only when no other instance holds its shared one, which is how
    // the first instance is recognised. It is then turned into a shared lock so that later
    // instances can join. The wait is needed because another instance that is just starting or
    // closing may hold the exclusive lock briefly.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // No other instance holds the block: start from an empty document.
        EmptyBlock(fd);
        ok = FlockWithin(fd, LOCK_SH, kLockTimeoutMs);
    } else {
        ok = FlockWithin(fd, LOCK_SH, kLockTimeoutMs);
    }
    struct stat st {};
    if (ok)
        ok = ::fstat(fd, &st) == 0;
    // The file must have its full size before it is used through the mapping, since touching a
    // page wholly beyond the end of a file raises SIGBUS. After emptying it grows from 0 to 32,772
    // bytes; the stored length then reads as 0, which means an empty document.
    if (ok && st.st_size < kSharedStateBlockSize)
        ok = ::ftruncate(fd, kSharedStateBlockSize) == 0; // new bytes read as zero
    void* view = MAP_FAILED;
    if (ok)
        view = ::mmap(nullptr, kSharedStateBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open although the mapping no longer needs it, because the shared lock
    // lives only as long as the descriptor.
    g_blockHandle = fd;
    g_block = static_cast<uchar*>(view);
    return true;
}

QByteArray ReadFileMappingContent()
{
    if (!g_block)
        return QByteArray();
    const quint32 length = qFromLittleEndian<quint32>(g_block + kSharedStateTextSize);
    if (length > static_cast<quint32>(kSharedStateTextSize))
        return QByteArray(); // not a length we wrote: an empty document
    // Returns a copy, so the text stays valid after the lock is released and the block rewritten.
    return QByteArray(reinterpret_cast<const char*>(g_block), static_cast<qsizetype>(length));
}

bool WriteFileMappingConteng(const QByteArray& Content)
{
    if (!g_block || Content.size() > kSharedStateTextSize)
        return false;
    // Bytes of a longer previous document stay behind the new text and are ignored: after 900
    // bytes are replaced by 600, the length says 600 and bytes 600 to 899 are never read. The
    // caller must hold the mutex, since text and length are stored in two steps.
    std::memcpy(g_block, Content.constData(), static_cast<size_t>(Content.size()));
    qToLittleEndian<quint32>(static_cast<quint32>(Content.size()), g_block + kSharedStateTextSize);
    return true;
}

void CloseFileMapping()
{
    // Unmapped before the file may be truncated, so that no view of this process is left pointing
    // past its end.
    if (g_block) {
        ::munmap(g_block, kSharedStateBlockSize);
        g_block = nullptr;
    }
    if (g_blockHandle >= 0) {
        // The last instance to let go leaves nothing behind for the next one.
        if (::flock(g_blockHandle, LOCK_EX | LOCK_NB) == 0)
            EmptyBlock(g_blockHandle);
        ::close(g_blockHandle);
        g_blockHandle = -1;
    }
}

// ---------------------------------------------------------------------------------------
// TFileMutex
// ---------------------------------------------------------------------------------------

TFileMutex::TFileMutex(const QString& FileName) : FFileName(FileName)
{
}

TFileMutex::~TFileMutex()
{
    if (FHandle >= 0)
        ::close(FHandle); // also releases a lock still held
}

bool TFileMutex::Acquire(int TimeoutMs)
{
    // A nested call only counts, without touching the file or the timeout. Two acquires give depth
    // 2, and the file is unlocked at the second Release. The count belongs to the object, not to a
    // thread.
    if (FDepth > 0) {
        ++FDepth;
        return true;
    }
    if (FHandle < 0)
        FHandle = OpenRuntimeFile(FFileName);
    // The descriptor is kept for later calls, also after a timeout; the depth stays 0 then, so a
    // failed Acquire needs no Release.
    if (FHandle < 0 || !FlockWithin(FHandle, LOCK_EX, TimeoutMs))
        return false;
    FDepth = 1;
    return true;
}

void TFileMutex::Release()
{
    if (FDepth == 0)
        return;
    if (--FDepth == 0)
        ::flock(FHandle, LOCK_UN);
}

// ---------------------------------------------------------------------------------------
// TBaseService
// ---------------------------------------------------------------------------------------

void TBaseService::RequestLoad()
{
    if (OnRequestLoad)
        OnRequestLoad(this);
}

// True means that Change was run, not that it changed or stored something; its own answer is not
// passed on.
bool TBaseService::RequestSave(const TChangeProc& Change)
{
    if (OnRequestSave)
        return OnRequestSave(this, Change);
    Change();
    return true;
}

// ---------------------------------------------------------------------------------------
// TMultiInstanceManager
// ---------------------------------------------------------------------------------------

TMultiInstanceManager::TMultiInstanceManager()
{
    throw TVantException(QStringLiteral("do not call this constructor."));
}

TMultiInstanceManager::TMultiInstanceManager(TCreateTag)
{
    FEnable = true;
    GetMessageCenter()->RegObservable(this);

    FWebService = std::make_unique<TWebServiceImp>();
    FUserService = std::make_unique<TUserServiceImp>();
    FAssetService = std::make_unique<TAssetServiceImp>();
    FProjectService = std::make_unique<TProjectServiceImp>();
    FProcessService = std::make_unique<TProcessServiceImp>();
    // The callbacks are bound before the first load. The casts give the list one element type, as
    // the five classes differ.
    for (TBaseService* service :
         {static_cast<TBaseService*>(FWebService.get()), static_cast<TBaseService*>(FUserService.get()),
          static_cast<TBaseService*>(FAssetService.get()), static_cast<TBaseService*>(FProjectService.get()),
          static_cast<TBaseService*>(FProcessService.get())})
        BindService(service);

    // Without a block nothing is shared: the services then work on their own state.
    CreateAndOpenFileMapping();
    // Only reads the document into the services. Reacting to what other instances changed waits
    // until CheckService calls ApplySharedState.
    LoadSharedState();

    if (QCoreApplication::instance()) {
        FMessageServer = std::make_unique<TInstanceMessageServer>();
        if (!FMessageServer->Listen())
            FMessageServer.reset();
    }
}

// The order matters: the message center is left first so that no command reaches a service being
// torn down, and the last save needs the block still mapped. Once the block is closed, a load
// requested by GetProcessCount returns at once, so the count rests on what the services already
// hold.
TMultiInstanceManager::~TMultiInstanceManager()
{
    NotifyDestroying();
    GetMessageCenter()->UnRegObservable(this);
    // Write back once more: entries of instances that are gone are dropped on the way.
    ChangeSharedState([] { return true; });
    FMessageServer.reset();
    CloseFileMapping();
    if (FProcessService->GetProcessCount() == 0) {
        // An exception leaving a destructor would end the program, so a failed deletion is
        // ignored.
        try {
            ForceDeleteFile(GetConfigPath() + QLatin1Char('/') + QLatin1String(kSharedStateMessageFileName));
        } catch (...) {
        }
    }
    FProcessService.reset();
    FProjectService.reset();
    FAssetService.reset();
    FUserService.reset();
    FWebService.reset();
    FGlobalMutex.reset();
}

// The manager keeps ownership of the services returned by this and the next four accessors; the
// pointers are valid only until it is freed.
IProjectService* TMultiInstanceManager::ProjectService() const
{
    return FProjectService.get();
}
IWebService* TMultiInstanceManager::WebService() const
{
    return FWebService.get();
}
IProcessService* TMultiInstanceManager::ProcessService() const
{
    return FProcessService.get();
}
IUserService* TMultiInstanceManager::UserService() const
{
    return FUserService.get();
}
IAssetService* TMultiInstanceManager::AssetService() const
{
    return FAssetService.get();
}

// The sender is ignored, because a request from one service loads or saves the elements of all
// five. Capturing this is sound as the manager owns the services and outlives them.
void TMultiInstanceManager::BindService(TBaseService* Service)
{
    Service->OnRequestLoad = [this](TBaseService*) { LoadSharedState(); };
    Service->OnRequestSave = [this](TBaseService*, const TBaseService::TChangeProc& Change) {
        return ChangeSharedState(Change);
    };
}

// The mutex object is made at the first call and then kept, since its nesting count works only
// within one object. Without a runtime folder its file cannot be opened and every call returns
// false.
bool TMultiInstanceManager::Lock()
{
    if (!FGlobalMutex)
        FGlobalMutex = std::make_unique<TFileMutex>(GetSharedStateLockFileName());
    return FGlobalMutex->Acquire(kLockTimeoutMs);
}

void TMultiInstanceManager::Unlock()
{
    if (FGlobalMutex)
        FGlobalMutex->Release();
}

// Works as an overlay: a service whose element is absent keeps its current state, and so do all of
// them when the text does not parse or has another root. An exception ends the loading, but
// services read before it keep their new values.
void TMultiInstanceManager::LoadLocked()
{
    try {
        const QByteArray text = ReadFileMappingContent();
        if (text.isEmpty())
            return; // an empty document: every service keeps its state
        pugi::xml_document doc;
        if (!XmlLoadBounded(doc, text.constData(), static_cast<size_t>(text.size()), pugi::encoding_auto))
            return;
        const pugi::xml_node root = doc.child("Vantplex");
        if (!root)
            return;
        const std::pair<const char*, TBaseService*> readers[] = {
            {"multiProcess", FProcessService.get()}, {"user", FUserService.get()}, {"assets", FAssetService.get()},
            {"projects", FProjectService.get()},     {"webs", FWebService.get()},
        };
        for (const auto& [name, service] : readers)
            if (const pugi::xml_node node = root.child(name))
                service->ReadFromNode(node);
    } catch (...) {
    }
}

// Rebuilds the document from scratch, so anything the services do not hold is lost. It must
// therefore follow LoadLocked within the same hold of the lock.
void TMultiInstanceManager::SaveLocked()
{
    try {
        pugi::xml_document doc;
        pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
        declaration.append_attribute("version").set_value("1.0");
        declaration.append_attribute("encoding").set_value("utf-8");
        pugi::xml_node root = doc.append_child("Vantplex");
        const std::pair<const char*, TBaseService*> writers[] = {
            {"multiProcess", FProcessService.get()}, {"user", FUserService.get()}, {"assets", FAssetService.get()},
            {"projects", FProjectService.get()},     {"webs", FWebService.get()},
        };
        for (const auto& [name, service] : writers) {
            pugi::xml_node node = root.append_child(name);
            service->WriteToNode(node);
        }
        std::ostringstream out;
        doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
        QByteArray text = QByteArray::fromStdString(out.str());
        // Done before the size check, so the added bytes count: 32,000 bytes with 900 line breaks
        // become 32,900, more than the 32,768 available, and the block keeps its previous
        // document.
        text.replace("\n", "\r\n");
        // A document too long for the block is not written.
        WriteFileMappingConteng(text);
    } catch (...) {
    }
}

void TMultiInstanceManager::LoadSharedState()
{
    if (!FEnable || !IsFileMappingOpen())
        return;
    if (!Lock())
        return;
    TLockHold hold(*FGlobalMutex);
    LoadLocked();
}

bool TMultiInstanceManager::ChangeSharedState(const TBaseService::TChangeProc& Change)
{
    // Without sharing, the change still takes effect in this instance and counts as done.
    if (!FEnable || !IsFileMappingOpen()) {
        Change();
        return true;
    }
    if (!Lock())
        return false; // skipped rather than done without the lock
    TLockHold hold(*FGlobalMutex);
    // Reloading first lets Change work on what other instances saved last. A load requested from
    // inside Change passes the recursive lock and rereads the block, which does not contain this
    // change yet.
    LoadLocked();
    try {
        if (Change())
            SaveLocked();
    } catch (...) {
    }
    return true;
}

void TMultiInstanceManager::CheckService()
{
    if (!FUserService || !FAssetService || !FProjectService || !FProcessService || !FWebService)
        return;
    // The lock is released again when this returns, so the reactions below do not keep other
    // instances waiting. A service that saves during its reaction takes the lock anew.
    LoadSharedState();
    FUserService->ApplySharedState();
    FAssetService->ApplySharedState();
    FProjectService->ApplySharedState();
    FProcessService->ApplySharedState();
    FWebService->ApplySharedState();
}

QStringList TMultiInstanceManager::DoGetMessageFilter()
{
    return {kUserLoginCommand, kAssetLibChangeCommand};
}

// The login command carries a bool, the library command the number of a TLibType.
void TMultiInstanceManager::DoCommand(TCommand* ACommand)
{
    if (!ACommand)
        return;
    if (ACommand->CommandText() == kUserLoginCommand)
        FUserService->SetLogin(ACommand->ParamBool());
    else if (ACommand->CommandText() == kAssetLibChangeCommand)
        FAssetService->SetChanged(static_cast<TLibType>(ACommand->ParamInt()));
}

// ---------------------------------------------------------------------------------------

namespace {
TMultiInstanceManager* g_manager = nullptr;
}

TMultiInstanceManager* GetMultiInstanceManager()
{
    if (!g_manager) {
        // The post routine frees the manager while the application object is being destroyed; the
        // exit handler, registered once per process, covers a run without such an object. When
        // both fire, the second finds a null pointer and does nothing.
        g_manager = new TMultiInstanceManager(TMultiInstanceManager::TCreateTag{});
        if (QCoreApplication::instance())
            qAddPostRoutine(FreeMultiInstanceManager);
        static const bool atExit = (std::atexit(FreeMultiInstanceManager), true);
        Q_UNUSED(atExit)
    }
    return g_manager;
}

void FreeMultiInstanceManager()
{
    TMultiInstanceManager* manager = g_manager;
    // Cleared before the deletion, so a further call made while the destructor runs does not
    // delete the manager twice.
    g_manager = nullptr;
    delete manager;
}
