/*
 * Keeps finished ZIP archives of a demo's runtime files, program and icons in a cache folder, so
 * that packages can reuse them. Ensure derives each archive's name from a fingerprint of its
 * sources, checks an existing archive against those sources and writes a new one where it is
 * missing or differs. The program goes in as a copy without debug data, made by objcopy in a child
 * process while the other archives are handled; if that fails, the program itself is used. A set
 * shared by the whole process, guarded by a mutex, remembers which archives were already found
 * whole.
 */
#include "render/export/DemoRuntimeCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "foundation/core/SysLogger.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/FileNames.h"
#include "foundation/platform/ZipTools.h"
#include "render/export/ExportApp.h"

// POSIX leaves this declaration to the program; it is passed to posix_spawn so that objcopy runs
// with this process's environment.
extern char** environ;

namespace {

// RemoveOthers deletes by prefix, so no prefix may be the beginning of another, or one kind of
// archive would remove the other.
const QString KRuntimePrefix = QStringLiteral("demo-runtime-");
const QString KProgramPrefix = QStringLiteral("demo-program-");
const QString KIconsPrefix = QStringLiteral("demo-icons-");
const QString KStrippingStep = QStringLiteral("正在精简程序…");
const QString KStrippingWaitedStep = QStringLiteral("正在精简程序… %1 秒");
const QString KCacheCannotReadText = QStringLiteral("无法读取“%1”：%2");
// The file type bits of a Unix mode. Joined with the permissions they form the value compared in
// an entry's attributes: 0100000 with 0755 gives 0100755.
constexpr zip_uint32_t KUnixRegularFile = 0100000;
constexpr qint64 KCompareChunk = 256 * 1024;
// How often a wait for objcopy looks at it and at the monitor.
constexpr auto KStripPoll = std::chrono::milliseconds(20);

// The archives of the cache found whole by this process, by file and times: each is read
// through once per run of the program, not once per package.
QMutex& CheckedMutex()
{
    // A static inside the function is created on first use, and safely so when several threads
    // arrive together; it does not depend on the order in which global objects are set up.
    static QMutex mutex;
    return mutex;
}
QSet<QString>& CheckedArchives()
{
    // Access it only with CheckedMutex held, as IsChecked and MarkChecked do.
    static QSet<QString> archives;
    return archives;
}
// The file as the system knows it: any write or replacement changes the change time.
QString ArchiveKey(const QString& AArchive)
{
    // Device and inode name the file, size and times its state, so a new file under the same path
    // gets a different key. If the file cannot be examined the key is empty, which both callers
    // treat as "not checked".
    struct stat info {};
    if (::stat(QFile::encodeName(AArchive).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1:%2:%3:%4.%5:%6.%7")
        .arg(quint64(info.st_dev))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec));
}
bool IsChecked(const QString& AArchive)
{
    // The key is read before the lock is taken, so a slow disk does not hold up other threads
    // waiting for the set.
    const QString key = ArchiveKey(AArchive);
    const QMutexLocker lock(&CheckedMutex());
    return !key.isEmpty() && CheckedArchives().contains(key);
}
void MarkChecked(const QString& AArchive)
{
    // Must be called after the archive is complete: a key taken earlier would no longer match the
    // finished file.
    const QString key = ArchiveKey(AArchive);
    const QMutexLocker lock(&CheckedMutex());
    if (!key.isEmpty())
        CheckedArchives().insert(key);
}

using TPackedFiles = QMap<QString, TDemoPackedFile>;
using TEntryList = QList<QPair<QString, TDemoPackedFile>>;

TPackedFiles ByName(const TEntryList& AEntries)
{
    // Sorted by entry name for the lookup in HoldsExactly; if a name occurs twice, the later entry
    // stays.
    TPackedFiles files;
    for (const auto& entry : AEntries)
        files.insert(entry.first, entry.second);
    return files;
}

quint32 ModeOf(const QFileInfo& AInfo)
{
    // Reduces the permissions to two cases, so archives do not depend on details of the local file
    // mode: a program with 0700 is packed as 0755, a data file with 0600 as 0644.
    return AInfo.isExecutable() ? 0755 : 0644;
}

// True when the archive holds exactly the files given (by entry name), each entry with the
// permissions a new archive gives it and unpacking to the file's bytes (libzip
// checks each entry's checksum as well). A cache file that is damaged, left by another
// program or changed by hand thus never goes into a package.
bool HoldsExactly(const QString& AArchive, const TPackedFiles& AFiles, const QString& AStep,
                  TExportAppMonitor* AMonitor)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's own records while opening, so many damaged
    // files are turned away before any entry is read.
    zip_t* opened = zip_open(QFile::encodeName(AArchive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened)
        return false;
    // zip_discard closes without writing anything back, which suits a pure check, and the pointer
    // does so on every return below.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, &zip_discard);
    // A different number of entries settles the matter before any data is unpacked.
    if (zip_get_num_entries(opened, 0) != AFiles.size())
        return false;
    qint64 total = 0;
    // The sum of the source sizes is the base for the progress shares reported below.
    for (const TDemoPackedFile& file : AFiles)
        total += QFileInfo(file.File).size();
    qint64 done = 0;
    if (AMonitor)
        AMonitor->Report(AStep, 0.0);
    std::vector<char> fromArchive(static_cast<size_t>(KCompareChunk));
    std::vector<char> fromFile(static_cast<size_t>(KCompareChunk));
    for (zip_uint64_t i = 0; i < zip_uint64_t(AFiles.size()); ++i) {
        // The raw bytes of the name are taken and read as UTF-8 here, without libzip's own guess
        // at the encoding. A missing name becomes an empty text and is looked up like any other.
        const char* rawName = zip_get_name(opened, i, ZIP_FL_ENC_RAW);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        const auto found = AFiles.constFind(name);
        if (found == AFiles.constEnd())
            return false;
        const QFileInfo info(found->File);
        zip_stat_t stat;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The order of the tests counts: the size may be read only after its valid flag, and the
        // attributes only after the call that fills them. On Unix entries the mode sits in the
        // upper 16 bits, hence the shift by 16. These cheap tests spare unpacking an entry that
        // cannot match.
        if (zip_stat_index(opened, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            qint64(stat.size) != info.size() ||
            zip_file_get_external_attributes(opened, i, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX ||
            (attributes >> 16) != (KUnixRegularFile | found->Mode))
            return false;
        QFile file(info.filePath());
        zip_file_t* entry = zip_fopen_index(opened, i, 0);
        if (!entry)
            return false;
        // Declared after the archive's pointer and so destroyed before it: the entry is closed
        // while its archive is still open.
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> closer(entry, &zip_fclose);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (;;) {
            const zip_int64_t got = zip_fread(entry, fromArchive.data(), zip_uint64_t(fromArchive.size()));
            // A negative result covers unpacking errors and also a checksum that does not fit at
            // the end of the entry.
            if (got < 0)
                return false;
            if (got == 0)
                break;
            // Asks the source for just as many bytes as the archive gave; a shorter read means the
            // file ended early and counts as a difference.
            if (file.read(fromFile.data(), got) != got || memcmp(fromArchive.data(), fromFile.data(), size_t(got)) != 0)
                return false;
            done += got;
            if (AMonitor) {
                // The test on total avoids a division by zero. With 400 of 1600 bytes compared the
                // share is 0.25.
                AMonitor->Report(AStep, total > 0 ? double(done) / double(total) : 1.0);
                AMonitor->CheckCancelled();
            }
        }
        // The entry is used up here, so bytes left in the source mean that it is longer than what
        // was packed.
        if (!file.atEnd())
            return false;
    }
    return true;
}

// An archive of the cache that may go into packages: checked in this run already, or read
// through now; a bad one is removed.
bool Usable(const QString& AArchive, const TPackedFiles& AFiles, const QString& AStep, TExportAppMonitor* AMonitor)
{
    // A missing archive simply has to be made, so there is nothing to remove.
    if (!QFileInfo(AArchive).isFile())
        return false;
    // The key includes size and times, so an archive changed since its check does not pass here
    // and is read through again.
    if (IsChecked(AArchive))
        return true;
    if (HoldsExactly(AArchive, AFiles, AStep, AMonitor)) {
        MarkChecked(AArchive);
        return true;
    }
    // Reached only after a finished comparison that failed; the caller then writes a new archive
    // under the same name.
    QFile::remove(AArchive);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TDemoProgramCopy

QString TDemoProgramCopy::SystemTool()
{
    // With folders given, the search is limited to these two and does not follow PATH. The result
    // is empty when the tool is not there, which Start then refuses.
    return QStandardPaths::findExecutable(QStringLiteral("objcopy"),
                                          {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

TDemoProgramCopy::TDemoProgramCopy(const QString& AProgram, const QString& ATool, qint64 ALimitMs)
    : FProgram(AProgram), FTool(ATool), FLimitMs(ALimitMs)
{
}

TDemoProgramCopy::~TDemoProgramCopy()
{
    // A child still running is ended and waited for before its folder is deleted, so it can no
    // longer write there and does not stay behind as a zombie. The wait is repeated when a signal
    // interrupts it.
    if (FProcess > 0 && !FDone) {
        ::kill(FProcess, SIGKILL);
        while (::waitpid(FProcess, nullptr, 0) < 0 && errno == EINTR) {}
    }
    // The copy goes with the folder, so a path returned by File is good only while this object
    // lives.
    if (!FFolder.isEmpty())
        QDir(FFolder).removeRecursively();
}

void TDemoProgramCopy::Start()
{
    if (FStarted)
        return;
    // Set before the first thing that can fail, so a failed start is not tried again and File
    // falls back to the program itself.
    FStarted = true;
    // An empty or relative path is refused: posix_spawn does not search PATH and would take a
    // relative one from the current folder.
    if (!QFileInfo(FTool).isAbsolute() || !QFileInfo(FTool).isExecutable()) {
        WriteSysLog(QStringLiteral("objcopy is not installed: the demo takes the program as it is"));
        return;
    }
    // A folder of its own: objcopy writes its output under a temporary name beside it and
    // renames it when complete, so the copy exists only whole.
    const QString temp = GetTempPath();
    // A result that is not empty counts as failure; no child is started then, and Wait reports
    // that there is no copy.
    if (!MakeFolderPath(temp).isEmpty())
        return;
    // mkdtemp replaces the six X in this very buffer and creates the folder for this user alone,
    // so the name must be read back from the buffer afterwards.
    QByteArray folder = QFile::encodeName(temp + QStringLiteral("/demo-program-XXXXXX"));
    if (!::mkdtemp(folder.data()))
        return;
    FFolder = QFile::decodeName(folder);
    FCopy = FFolder + QStringLiteral("/program");
    // Absolute paths, without a shell: the tool is the system's, and neither file can be
    // read as an option.
    QByteArray tool = QFile::encodeName(FTool);
    QByteArray input = QFile::encodeName(QFileInfo(FProgram).absoluteFilePath());
    QByteArray output = QFile::encodeName(FCopy);
    char option[] = "--strip-debug";
    // The array holds bare pointers into the byte arrays above, which therefore have to live until
    // posix_spawn has returned. The null at the end closes the list.
    char* arguments[] = {tool.data(), option, input.data(), output.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets no input and its output is dropped; the outcome is judged by its exit code
    // and the file it leaves.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t process = -1;
    // posix_spawn returns 0 on success and an error number otherwise. FProcess is set only on
    // success, and that is what Wait and the destructor go by.
    if (::posix_spawn(&process, tool.constData(), &actions, nullptr, arguments, environ) == 0) {
        FProcess = process;
        // The time limit counts from here and not from the call of Wait, so time spent on the
        // other archives in between is part of it.
        FRunning.start();
    } else
        WriteSysLog(QStringLiteral("objcopy did not start: the demo takes the program as it is"));
    posix_spawn_file_actions_destroy(&actions);
}

bool TDemoProgramCopy::Wait(TExportAppMonitor* AMonitor)
{
    // Skipped if no child was started or its end was already seen; the result is then the stored
    // FMade.
    if (FProcess > 0 && !FDone) {
        // The step has no share done to tell; it tells the whole seconds it has waited, so
        // that a long copy (a large program, a busy machine) is seen going on.
        QElapsedTimer waiting;
        waiting.start();
        // Starts at -1 so that second 0 already counts as new and the step is shown at once.
        qint64 toldSeconds = -1;
        for (;;) {
            int status = 0;
            const pid_t ended = ::waitpid(FProcess, &status, WNOHANG);
            // A result of 0 means the child still runs. An error other than an interruption means
            // its exit status cannot be had, and the copy is then judged by the file alone.
            if (ended == FProcess || (ended < 0 && errno != EINTR)) {
                // From here on the process number may belong to another process, so the destructor
                // must not send it a signal.
                FDone = true;
                // The copy appears only whole (renamed into place when complete).
                FMade = (ended != FProcess || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) &&
                    QFileInfo(FCopy).isFile() && QFileInfo(FCopy).size() > 0;
                if (!FMade)
                    WriteSysLog(QStringLiteral("objcopy could not copy the program: the demo takes it as it is"));
                break;
            }
            // Looked at after the test for the child's end, so a copy that is already finished is
            // still taken when the limit has just passed.
            const bool cancelled = AMonitor && AMonitor->IsCancelled();
            if (cancelled || FRunning.hasExpired(FLimitMs)) {
                ::kill(FProcess, SIGKILL);
                while (::waitpid(FProcess, nullptr, 0) < 0 && errno == EINTR) {}
                // Set before CheckCancelled, so that if that call leaves by an exception the
                // destructor does not kill or wait for the ended child again.
                FDone = true;
                if (cancelled)
                    AMonitor->CheckCancelled();
                WriteSysLog(QStringLiteral("objcopy took too long: the demo takes the program as it is"));
                break;
            }
            const qint64 seconds = waiting.elapsed() / 1000;
            // The loop looks about 50 times a second, but the monitor is told only when the number
            // of whole seconds changes.
            if (AMonitor && seconds != toldSeconds) {
                AMonitor->Report(seconds == 0 ? KStrippingStep : KStrippingWaitedStep.arg(seconds), -1.0);
                toldSeconds = seconds;
            }
            std::this_thread::sleep_for(KStripPoll);
        }
    }
    // Also set when nothing was started, so later calls return the same answer straight away.
    FDone = true;
    return FMade;
}

QString TDemoProgramCopy::File(TExportAppMonitor* AMonitor)
{
    // Does nothing if Ensure has started the copy already; otherwise the copy is made now, and the
    // caller waits for it in full.
    Start();
    return Wait(AMonitor) ? FCopy : FProgram;
}

// ---------------------------------------------------------------------------------------
// the archives

TEntryList DemoFolderEntries(const QString& AFolder, const QStringList& AFiles)
{
    TEntryList entries;
    for (const QString& name : AFiles) {
        // The given name stays the entry's name in the archive, while the joined path is where its
        // bytes are read.
        const QFileInfo info(AFolder + QLatin1Char('/') + name);
        entries.append({name, {info.filePath(), ModeOf(info)}});
    }
    return entries;
}

void WriteDemoArchive(const QString& ATarget, const TEntryList& AFiles, const QString& AStep,
                      TExportAppMonitor* AMonitor)
{
    // Errors of the ZIP tools are turned into the export's own error with the target's name; other
    // exceptions pass through unchanged.
    try {
        TZipWriter writer(ATarget);
        for (const auto& entry : AFiles)
            writer.AddFile(entry.first, entry.second.File, entry.second.Mode);
        CommitDemoArchive(writer, ATarget, AStep, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseDemoArchiveError(ATarget, error);
    }
}

// ---------------------------------------------------------------------------------------
// TDemoRuntimeCache

TDemoRuntimeCache::TDemoRuntimeCache(const QString& ACacheFolder, const QString& AProgram,
                                     const QString& ARuntimeFolder, const QString& AIconFolder)
    : FCacheFolder(ACacheFolder), FProgram(AProgram), FRuntimeFolder(ARuntimeFolder), FIconFolder(AIconFolder),
      FRuntimeFiles(DemoFilesBelow(ARuntimeFolder)), FIconFiles(DemoFilesBelow(AIconFolder))
{
}

QString TDemoRuntimeCache::Fingerprint(const QString& AFolder, const QStringList& AFiles, bool AWithProgram) const
{
    // Hashes names, sizes, times and the executable flag but no contents, which keeps it quick;
    // HoldsExactly compares the bytes. The order of AFiles is part of the result.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](const QString& AName, const QFileInfo& AInfo) {
        // Line breaks and spaces keep the fields apart, so different values cannot run together
        // into the same text. A plain file a.js of 1200 bytes with time 5000 adds "a.js", a break,
        // "1200 5000 0" and a break.
        hash.addData(AName.toUtf8());
        hash.addData(QByteArrayView("\n"));
        hash.addData(QByteArray::number(AInfo.size()) + ' ' +
                     QByteArray::number(AInfo.lastModified().toMSecsSinceEpoch()) + ' ' +
                     QByteArray::number(AInfo.isExecutable()) + '\n');
    };
    if (AWithProgram) {
        // A new application version thus gives the program's archive a new name even if the file's
        // size and time stayed the same.
        hash.addData(QCoreApplication::applicationVersion().toUtf8() + '\n');
        add(RuntimeProgramEntry, QFileInfo(FProgram));
    }
    for (const QString& name : AFiles)
        add(name, QFileInfo(AFolder + QLatin1Char('/') + name));
    // 24 hex digits are the first 96 bits of the hash, which keeps the file name short.
    return QString::fromLatin1(hash.result().toHex().left(24));
}

TDemoRuntimeCache::TFiles TDemoRuntimeCache::Expected() const
{
    const auto archive = [this](const QString& APrefix, const QString& AFingerprint) {
        return FCacheFolder + QLatin1Char('/') + APrefix + AFingerprint + QStringLiteral(".zip");
    };
    TFiles files;
    files.Runtime = archive(KRuntimePrefix, Fingerprint(FRuntimeFolder, FRuntimeFiles, false));
    // Made from the program alone, so a change in the runtime files renames their archive and
    // leaves this one usable.
    files.Program = archive(KProgramPrefix, Fingerprint(QString(), {}, true));
    // Without icon files the path stays empty, and Ensure takes that as "no such archive".
    if (!FIconFiles.isEmpty())
        files.Icons = archive(KIconsPrefix, Fingerprint(FIconFolder, FIconFiles, false));
    return files;
}

TDemoRuntimeCache::TFiles TDemoRuntimeCache::Ensure(TDemoProgramCopy& AProgram, TExportAppMonitor* AMonitor)
{
    // Opened just to prove that it can be read, so an unreadable program is reported before any
    // packing starts.
    QFile program(FProgram);
    if (!QFileInfo(FProgram).isFile() || !program.open(QIODevice::ReadOnly))
        RaiseExportAppError(KCacheCannotReadText, FProgram, FileReadFailureReason(FProgram));
    program.close();
    const TFiles files = Expected();
    // The program's copy is made beside the runtime's work, unless its archive was found
    // whole in this run already.
    const bool programChecked = QFileInfo(files.Program).isFile() && IsChecked(files.Program);
    // Started early so that objcopy works while the runtime and the icons are checked or packed;
    // AProgram.File below waits only for what is left.
    if (!programChecked)
        AProgram.Start();
    const TEntryList runtimeEntries = DemoFolderEntries(FRuntimeFolder, FRuntimeFiles);
    const TEntryList iconEntries = DemoFolderEntries(FIconFolder, FIconFiles);
    const auto make = [this, AMonitor](const QString& ATarget, const TEntryList& AEntries, const QString& AStep,
                                       const QString& APrefix) {
        // The older archives are removed last, so a failed write leaves them in place. Marking the
        // new archive as checked spares reading back what was just written.
        MakeDemoFolder(FCacheFolder);
        WriteDemoArchive(ATarget, AEntries, AStep, AMonitor);
        MarkChecked(ATarget);
        RemoveOthers(APrefix, ATarget);
    };
    if (!Usable(files.Runtime, ByName(runtimeEntries), CheckingRuntimeStep, AMonitor))
        make(files.Runtime, runtimeEntries, PackingRuntimeStep, KRuntimePrefix);
    if (!files.Icons.isEmpty() && !Usable(files.Icons, ByName(iconEntries), CheckingIconsStep, AMonitor))
        make(files.Icons, iconEntries, PackingIconsStep, KIconsPrefix);
    if (!programChecked) {
        // Waits for the copy even if an archive exists, because the check needs the bytes to
        // compare. The name depends on the original program, so an archive packed from it when
        // objcopy failed keeps the same name; if the copy now differs, the check fails and the
        // archive is made anew. The mode is fixed at 0755 and not taken from the file.
        const TEntryList programEntries{{RuntimeProgramEntry, {AProgram.File(AMonitor), 0755}}};
        if (!Usable(files.Program, ByName(programEntries), CheckingProgramStep, AMonitor))
            make(files.Program, programEntries, PackingProgramStep, KProgramPrefix);
    }
    return files;
}

void TDemoRuntimeCache::RemoveOthers(const QString& APrefix, const QString& AKeep) const
{
    // A packing that still reads one of them keeps its open file until it ends.
    const QFileInfoList entries = QDir(FCacheFolder).entryInfoList({APrefix + QStringLiteral("*.zip")}, QDir::Files);
    // Both sides are made absolute, so the archive to keep is recognised even if the cache folder
    // was given as a relative path.
    for (const QFileInfo& entry : entries)
        if (entry.absoluteFilePath() != QFileInfo(AKeep).absoluteFilePath())
            QFile::remove(entry.absoluteFilePath());
}
