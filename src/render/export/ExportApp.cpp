/*
 * Packs a saved project into a playable demo for Windows, macOS or Linux, and on the playing side
 * finds and unpacks the demo a program carries. On Windows and Linux the icon archive and the
 * project are joined into one file that ends with a trailer of lengths, which ReadDemoTrailer
 * later checks and ResotreSource uses to cut the parts out again. The macOS package instead places
 * the project as an entry in a copy of its template. PrepareDemoPackSource must run before a
 * PackProject, because it saves the project and settles the folder and name. Unpacked demos live
 * in locked preview folders, which a later sweep removes once their process has ended.
 */
#include "render/export/ExportApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <sys/types.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/FileNames.h"
#include "foundation/platform/ZipTools.h"
#include "project/manager/ProjectManager.h"
#include "render/export/DemoRuntimeCache.h"

namespace {

const QString KSaveFirstText = QStringLiteral("导出演示播放包前，请先保存项目...");
const QString KNoIconFolderText = QStringLiteral("图标资源目录缺失");
const QString KNoLinuxRuntimeText = QStringLiteral("演示播放包的运行库目录缺失");
const QString KViewerEntry = QStringLiteral("Vantplex.exe");
const QString KMacProjectEntry = QStringLiteral("Vantplex.app/Contents/preview/preview_demo.vx");
// The joined Windows program is built under this name in the temporary folder and becomes the
// ".exe" entry of the package only when viewer, icons, project and trailer are all in it.
const QString KPackedName = QStringLiteral("demo.tmp");
// Used on both sides: for the archive being packed in the temporary folder, and for the one cut
// out of a demo into the preview folder before it is unpacked.
const QString KIconArchiveName = QStringLiteral("__icon_lib_.zip");
const QString KRestoredProject = QStringLiteral("demo.vx");
// In this text and the next, %1 takes the path and %2 the reason. Both are filled by one arg call
// with two arguments, so a "%2" inside a path is not mistaken for a place to fill.
const QString KCannotReadText = QStringLiteral("无法读取“%1”：%2");
const QString KCannotWriteText = QStringLiteral("无法写入“%1”：%2");
const QString KDamagedTemplateText = QStringLiteral("演示模板已损坏");
const QString KPackingStep = QStringLiteral("正在写入 %1…");
constexpr int KPreviewNameLength = 10;
// A file name takes 255 bytes; the restored project's name leaves room for ".vx".
constexpr int KMaxDemoNameBytes = 250;
// The most that is held in memory for one read or write, so a large viewer or project is copied in
// pieces of 256 KB.
constexpr qint64 KCopyChunk = 256 * 1024;

[[noreturn]] void RaiseError(const QString& AText)
{
    // The text is stored as UTF-8, so whoever shows what() must read it back as UTF-8 or a
    // non-English path in it is garbled.
    throw std::runtime_error(AText.toStdString());
}

// Saves a project with changes; a project without a file, or one whose changes cannot be
// saved, cannot be packed.
void SaveProjectFirst(TProjectManager* AProjectManager)
{
    // The order of the tests matters: a project for which CanSaveAs() holds is refused before any
    // Save() is tried, and Save() runs only when CanSave() reports something to save. A project
    // with nothing to save passes without being written.
    if (AProjectManager->CanSaveAs() || (AProjectManager->CanSave() && !AProjectManager->Save()))
        throw TVantException(KSaveFirstText);
}

// The longest ending of a package's file name: every package of a project takes the name
// that leaves room for it.
const QString KLongestPackageEnding = DemoLinuxEnding;

// The project's name as a package and entry name, cut so that "<name>-Linux.zip" and the
// temporary name the archive is written through are names the file system takes in
// AFolder; a file named only by its extension gives "demo".
QString PackageName(TProjectManager* AProjectManager, const QString& AFolder)
{
    const QString name = AProjectManager->GetName();
    // The name is fitted together with the longest ending, then that ending is chopped off again,
    // leaving the bare name. The same bare name therefore serves all three platforms, whichever
    // package is made. An empty project name skips the fitting and falls through to "demo".
    const QString fitted = name.isEmpty()
        ? QString()
        : FitFileNameInFolder(AFolder, name, KLongestPackageEnding, KMaxWrittenFileNameBytes);
    return fitted.isEmpty() ? QStringLiteral("demo") : fitted.chopped(KLongestPackageEnding.size());
}

// Brings a folder to one spelling, for example "/out//demos/" to "/out/demos", so that later code
// can add "/" and a file name without doubling the separator.
QString NativeFolder(const QString& AFolder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(AFolder));
}

void MakeFolder(const QString& AFolder)
{
    MakeDemoFolder(AFolder);
}

// Writes the package, telling its progress and stopping when the monitor says so.
void CommitPackage(TZipWriter& AWriter, const QString& ATarget, TExportAppMonitor* AMonitor)
{
    CommitDemoArchive(AWriter, ATarget, KPackingStep.arg(QFileInfo(ATarget).fileName()), AMonitor);
}

QString IconFolder()
{
    // Checked before packing starts, so a missing icon folder stops the export with its own
    // message instead of giving a demo without icons.
    const QString folder = GetSystemLibIconPath();
    if (!QFileInfo(folder).isDir())
        throw TVantException(KNoIconFolderText);
    return folder;
}

// Zips the icon folder's files (deflated) into the temporary folder's icon archive and
// returns its path; an empty folder gives no archive (an empty string).
QString ZipIconFolder(const QString& AIconFolder, TExportAppMonitor* AMonitor)
{
    // An archive left by an earlier run is removed first. Otherwise an icon folder that is now
    // empty would return no path while old icons still lay in the temporary folder.
    const QString zipFile = GetTempPath() + QLatin1Char('/') + KIconArchiveName;
    QFile::remove(zipFile);
    const QStringList files = DemoFilesBelow(AIconFolder);
    if (files.isEmpty())
        return QString();
    try {
        TZipWriter writer(zipFile);
        // Entries are named relative to the icon folder, so the archive unpacks straight into
        // whatever folder the player chooses, without the path of this computer.
        for (const QString& name : files)
            writer.AddFile(name, AIconFolder + QLatin1Char('/') + name);
        CommitPackage(writer, zipFile, AMonitor);
    } catch (const EZipCancelled&) {
        // Cancelling is turned into the exporter's own exception, apart from the write errors
        // below, so the caller can tell a stopped export from a failed one.
        throw EExportAppCancelled(QStringLiteral("cancelled"));
    } catch (const EZipToolError& error) {
        RaiseDemoArchiveError(zipFile, error);
    }
    // A commit that raised nothing must still have left a file: AppendDemo would otherwise be
    // given a path it cannot open.
    if (!QFileInfo(zipFile).isFile())
        RaiseError(QStringLiteral("zip icon lib error."));
    return zipFile;
}

// Copies ACount bytes from the source's current position to the target; the number copied.
qint64 CopyBytes(QFile& ASource, QFile& ATarget, qint64 ACount)
{
    // Either all ACount bytes are copied or an exception is raised; a partial count is never
    // returned. Callers rely on this when they record lengths in the trailer.
    std::vector<char> buffer(static_cast<size_t>(KCopyChunk));
    qint64 left = ACount;
    while (left > 0) {
        const qint64 want = std::min<qint64>(left, KCopyChunk);
        const qint64 got = ASource.read(buffer.data(), want);
        // A read of 0 bytes while some are still expected means the file was cut short after its
        // size was taken. It is an error here, since the recorded length would no longer match the
        // bytes written.
        if (got <= 0)
            RaiseExportAppError(KCannotReadText, ASource.fileName(),
                                got < 0 ? FileReadFailureReason(ASource.fileName())
                                        : QStringLiteral("文件在读取时变短了"));
        if (ATarget.write(buffer.data(), got) != got)
            throw EExportAppWriteError(KCannotWriteText.arg(QDir::toNativeSeparators(ATarget.fileName()),
                                                            FileWriteFailureReason(ATarget.fileName())));
        left -= got;
    }
    return ACount;
}

// Appends the whole file to the target; the number of bytes.
qint64 AppendFile(QFile& ATarget, const QString& AFile)
{
    // An empty path stands for "no such part" and adds nothing, which gives the trailer a length
    // of 0. This is how a demo without icons is written.
    if (AFile.isEmpty())
        return 0;
    QFile source(AFile);
    if (!source.open(QIODevice::ReadOnly))
        RaiseExportAppError(KCannotReadText, AFile, FileReadFailureReason(AFile));
    // The size is taken once, after opening. If the file grows during the copy, the extra bytes
    // are left out and the returned length still matches what was appended.
    return CopyBytes(source, ATarget, source.size());
}

// Why the Windows template could not be read, in the user's words: what the file shows
// (missing, a folder, no permission), else that it is damaged. libzip's words, in
// English, go to the log.
QString TemplateFailureReason(const QString& ATemplate, const QString& AZipWords)
{
    AppendSysLog(QStringLiteral("The demo template was not read: ") + ATemplate + QStringLiteral(": ") + AZipWords);
    const QFileInfo info(ATemplate);
    // A file that exists and can be read but still failed in libzip is reported as damaged; in the
    // other cases the reason comes from the file system.
    return info.isFile() && info.isReadable() ? KDamagedTemplateText : FileReadFailureReason(ATemplate);
}

// Writes the viewer entry of the Windows template to the file. A template that cannot be
// read is named with why; a file that cannot be written is named with the system's reason.
void ExtractViewer(const QString& ATemplate, const QString& ATarget)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(ATemplate).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t zipError;
        // When zip_open fails there is no archive to ask for its error, so the code it returned is
        // turned into words through a separate error object, which must be released with
        // zip_error_fini.
        zip_error_init_with_code(&zipError, error);
        const QString words = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        RaiseExportAppError(KCannotReadText, ATemplate, TemplateFailureReason(ATemplate, words));
    }
    // The archive is only read, so it is discarded rather than closed with changes. Guards run in
    // reverse order, which closes the entry before the archive it belongs to.
    const auto closeArchive = qScopeGuard([archive] { zip_discard(archive); });
    zip_file_t* entry = zip_fopen(archive, KViewerEntry.toUtf8().constData(), 0);
    if (!entry)
        RaiseExportAppError(KCannotReadText, ATemplate,
                            TemplateFailureReason(ATemplate, QString::fromUtf8(zip_strerror(archive))));
    const auto closeEntry = qScopeGuard([entry] { zip_fclose(entry); });
    // Unbuffered, so that a failed write is seen, with its system error, where it happens.
    QFile target(ATarget);
    // The system error is passed in by value because the calls that build the message may
    // themselves change errno.
    const auto writeFailure = [&ATarget](int ASystemError) {
        throw EExportAppWriteError(KCannotWriteText.arg(
            QDir::toNativeSeparators(ATarget), FileWriteFailureReason(ATarget, SystemErrorReason(ASystemError))));
    };
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        writeFailure(errno);
    std::vector<char> buffer(static_cast<size_t>(KCopyChunk));
    for (;;) {
        // zip_fread gives the number of bytes, 0 at the end of the entry and a negative number on
        // failure, so a damaged entry is told apart from a finished one.
        const zip_int64_t n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            RaiseExportAppError(KCannotReadText, ATemplate,
                                TemplateFailureReason(ATemplate, QString::fromUtf8(zip_file_strerror(entry))));
        if (n == 0)
            break;
        // Cleared so that a short write that sets no error is not explained by an errno left from
        // some earlier call.
        errno = 0;
        if (target.write(buffer.data(), n) != n)
            writeFailure(errno);
    }
}

// Lays the four numbers out as 8-byte little-endian values at offsets 0, 8, 16 and 24, whatever
// the byte order of this machine. ReadDemoTrailer reads the same offsets, so the two must change
// together.
QByteArray TrailerBytes(const TDemoTrailer& ATrailer)
{
    QByteArray bytes(DemoTrailerSize, '\0');
    char* data = bytes.data();
    qToLittleEndian<qint64>(ATrailer.ExeSource, data);
    qToLittleEndian<qint64>(ATrailer.IconLibSource, data + 8);
    qToLittleEndian<qint64>(ATrailer.ProjectSource, data + 16);
    qToLittleEndian<qint64>(ATrailer.Key, data + 24);
    return bytes;
}

// Appends the icon archive, the project and the trailer to the viewer file (which may be
// empty: then the viewer's length is 0).
void AppendDemo(const QString& APackedFile, const QString& AIconArchive, const QString& AProjectFile)
{
    QFile packed(APackedFile);
    // Append mode puts every write at the end, behind the viewer already in the file. The order
    // icons, project, trailer is fixed: the player finds the parts by adding up the lengths.
    if (!packed.open(QIODevice::ReadWrite | QIODevice::Append))
        throw EExportAppWriteError(
            KCannotWriteText.arg(QDir::toNativeSeparators(APackedFile), FileWriteFailureReason(APackedFile)));
    TDemoTrailer trailer;
    // Must be read before anything is appended, because at this point the file's size is exactly
    // the viewer's length. On Linux the file is empty here, so the value is 0 and the icons start
    // at the first byte.
    trailer.ExeSource = packed.size();
    trailer.IconLibSource = AppendFile(packed, AIconArchive);
    trailer.ProjectSource = AppendFile(packed, AProjectFile);
    trailer.Key = DemoTrailerKey;
    // The write may only have reached Qt's buffer, so the flush is part of the check; without it a
    // full disk could go unnoticed until close, which reports nothing here.
    if (packed.write(TrailerBytes(trailer)) != DemoTrailerSize || !packed.flush())
        throw EExportAppWriteError(KCannotWriteText.arg(
            QDir::toNativeSeparators(APackedFile), FileWriteFailureReason(APackedFile, QString(), DemoTrailerSize)));
    packed.close();
    WriteSysLog(QStringLiteral("Write ExeSource: ") + QString::number(trailer.ExeSource));
    WriteSysLog(QStringLiteral("Write IconLibSource: ") + QString::number(trailer.IconLibSource));
    WriteSysLog(QStringLiteral("Write ProjectSource: ") + QString::number(trailer.ProjectSource));
    WriteSysLog(QStringLiteral("Write Key: ") + QString::number(trailer.Key));
}

// Removes the temporary files of a packing, whatever happened.
struct TTempFiles {
    QStringList Files;
    ~TTempFiles()
    {
        // Runs on success and when an exception passes through. A file that was never made is no
        // problem, since QFile::remove then just returns false.
        for (const QString& file : std::as_const(Files))
            QFile::remove(file);
    }
};

// 10 characters of A-Z, a-z and 0-9 from the system's random source.
QString RandomPreviewName()
{
    static const char KChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = QRandomGenerator::system();
    QString name;
    // The array's size counts the closing zero byte, so one is taken off: 62 characters remain and
    // bounded gives an index from 0 to 61.
    for (int i = 0; i < KPreviewNameLength; ++i)
        name += QLatin1Char(KChars[random->bounded(int(sizeof(KChars) - 1))]);
    return name;
}

// The preview folder's own lock: held while a folder is made and claimed, and while the
// abandoned ones are swept, so that a sweep never meets a folder made but not yet claimed.
class TPreviewRootLock {
public:
    // Waits until any other holder is done, since the lock is taken without LOCK_NB. A signal that
    // interrupts the wait makes it start again.
    explicit TPreviewRootLock(const QString& ARoot)
        : FHandle(::open(QFile::encodeName(ARoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (FHandle >= 0)
            while (::flock(FHandle, LOCK_EX) != 0 && errno == EINTR) {}
    }
    // Closing the only handle also lets the flock go, so no separate unlock is needed.
    ~TPreviewRootLock()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    // A copy would close the same handle twice, and the first close would end the lock while the
    // other object still counted on it.
    TPreviewRootLock(const TPreviewRootLock&) = delete;
    TPreviewRootLock& operator=(const TPreviewRootLock&) = delete;
    bool IsHeld() const { return FHandle >= 0; }

private:
    int FHandle;
};

// A preview folder is owned by the process that holds a lock on it; the system lets the
// lock go when that process ends, however it ends. The handles stay open for the life of
// the process (they are not inherited by programs it starts).
void ClaimPreviewFolder(const QString& AFolder)
{
    // On success the handle is left open on purpose and is not stored: closing it would give up
    // the claim. The lock is shared, which is enough to refuse the exclusive one that
    // RemoveAbandonedPreviewFolders asks for. Since flock belongs to the opening and not to the
    // process, a sweep in this same process is refused too.
    const int handle = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 || ::flock(handle, LOCK_SH | LOCK_NB) != 0) {
        // Saved at once, because close may overwrite errno before the message is built.
        const int error = errno;
        if (handle >= 0)
            ::close(handle);
        RaiseError(
            QStringLiteral("Cannot claim the folder %1: %2").arg(AFolder, QString::fromLocal8Bit(strerror(error))));
    }
}

// A new folder of 10 random characters inside the preview folder, only for this user and
// claimed by this process. A name that exists already is drawn again: mkdir refuses it.
QString MakePreviewFolder()
{
    const QString root = GetPreviewPath();
    MakeFolder(root);
    // Held until the function returns, so it covers both the mkdir and the claim. Released between
    // the two, it would let a sweep in another process lock the new, still unclaimed folder and
    // delete it.
    const TPreviewRootLock lock(root);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = RandomPreviewName();
        const QString path = root + QLatin1Char('/') + name;
        // mkdir tests and creates in one step, so two processes that draw the same name cannot
        // both get it. Any failure other than an existing name ends the search at once, as another
        // name would not help.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            ClaimPreviewFolder(path);
            return path;
        }
        if (errno != EEXIST)
            RaiseError(QStringLiteral("Cannot create the folder ") + path);
    }
    RaiseError(QStringLiteral("No free preview folder name in ") + root);
}

// Deletes everything inside the folder, the folder itself stays; links are removed, never
// followed.
void EmptyFolder(const QString& AFolder)
{
    // Hidden and system entries are asked for as well, otherwise dot files and broken links would
    // stay behind.
    const QFileInfoList entries =
        QDir(AFolder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Copies the byte range of the program file to a new file.
void CopyRange(QFile& AProgram, qint64 AOffset, qint64 ACount, const QString& ATarget)
{
    // CopyBytes reads from the current position, so the seek alone decides where the part begins.
    // With lengths of 1000, 200 and 50, the icons are read from offset 1000 and the project from
    // offset 1200.
    if (!AProgram.seek(AOffset))
        RaiseError(QStringLiteral("Cannot read ") + AProgram.fileName());
    QFile target(ATarget);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseError(QStringLiteral("Cannot write ") + ATarget);
    CopyBytes(AProgram, target, ACount);
    // Shows a failed write of bytes still in the buffer, before the file is unpacked or opened as
    // a project.
    if (!target.flush())
        RaiseError(QStringLiteral("Cannot write ") + ATarget);
}

} // namespace

void TAppRestoreParams::Clear()
{
    PreviewDir.clear();
    ProjectPath.clear();
    IconLibPath.clear();
}

// Tells whether a file ends with a valid trailer. The output is reset first and filled only after
// every check has passed, so on false it holds a default trailer and no half-read values.
bool ReadDemoTrailer(const QString& AFile, TDemoTrailer& ATrailer)
{
    ATrailer = TDemoTrailer();
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // A file shorter than the trailer is refused before the seek, which would otherwise be given a
    // negative position.
    if (size < DemoTrailerSize || !file.seek(size - DemoTrailerSize))
        return false;
    const QByteArray bytes = file.read(DemoTrailerSize);
    if (bytes.size() != DemoTrailerSize)
        return false;
    const char* data = bytes.constData();
    TDemoTrailer trailer;
    trailer.ExeSource = qFromLittleEndian<qint64>(data);
    trailer.IconLibSource = qFromLittleEndian<qint64>(data + 8);
    trailer.ProjectSource = qFromLittleEndian<qint64>(data + 16);
    trailer.Key = qFromLittleEndian<qint64>(data + 24);
    // Negative lengths are refused here, since one could balance a too large one and still give
    // the right sum below.
    if (trailer.Key != DemoTrailerKey || trailer.ExeSource < 0 || trailer.IconLibSource < 0 ||
        trailer.ProjectSource < 0)
        return false;
    // Each length is below the file's size, so the sum cannot overflow.
    const qint64 body = size - DemoTrailerSize;
    // The three parts must fill the file exactly: lengths of 1000, 200 and 50 need 1250 bytes
    // before the trailer, and one byte more or less refuses the file. The single comparisons must
    // stay in front of the sum, as they are what bounds it.
    if (trailer.ExeSource > body || trailer.IconLibSource > body || trailer.ProjectSource > body ||
        trailer.ExeSource + trailer.IconLibSource + trailer.ProjectSource != body)
        return false;
    ATrailer = trailer;
    return true;
}

// Deletes preview folders on which no process holds a lock and returns how many were removed. The
// root lock is kept for the whole sweep, and without a root folder, or when it cannot be opened,
// nothing is touched.
int RemoveAbandonedPreviewFolders()
{
    const QString root = GetPreviewPath();
    if (!QFileInfo(root).isDir())
        return 0;
    const TPreviewRootLock lock(root);
    if (!lock.IsHeld())
        return 0;
    int removed = 0;
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Links are skipped here, and O_NOFOLLOW below refuses one that was put in place after the
        // listing, so a folder elsewhere is not emptied through a link.
        if (entry.isSymLink())
            continue;
        const int handle =
            ::open(QFile::encodeName(entry.filePath()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0)
            continue;
        // A folder whose owner still runs keeps its lock: it is left alone.
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && QDir(entry.filePath()).removeRecursively())
            ++removed;
        ::close(handle);
    }
    return removed;
}

void RaiseExportAppError(const QString& ATemplate, const QString& APath, const QString& AReason)
{
    throw EExportAppError(ATemplate.arg(QDir::toNativeSeparators(APath), AReason));
}

void RaiseDemoArchiveError(const QString& ATarget, const EZipToolError& AError)
{
    // A source file that could not be read is reported under its own name, not the archive's.
    // Every other failure is taken as a failure to write the target.
    if (const auto* unread = dynamic_cast<const EZipReadError*>(&AError))
        RaiseExportAppError(KCannotReadText, unread->File(), FileReadFailureReason(unread->File()));
    // The writer's own words (libzip's, in English) go to the log; where the disk shows no
    // reason of its own, the user reads the system's error in his words.
    AppendSysLog(QStringLiteral("The demo archive was not written: ") + QString::fromUtf8(AError.what()));
    throw EExportAppWriteError(KCannotWriteText.arg(
        QDir::toNativeSeparators(ATarget), FileWriteFailureReason(ATarget, SystemErrorReason(AError.SystemError()))));
}

void CommitDemoArchive(TZipWriter& AWriter, const QString& ATarget, const QString& AStep, TExportAppMonitor* AMonitor)
{
    if (AMonitor) {
        AMonitor->Report(AStep, 0.0);
        // Both callbacks keep the bare monitor pointer, so the monitor must live until the commit
        // ends. The step's text is copied into the callback.
        AWriter.SetProgress([AMonitor, AStep](double AFraction) { AMonitor->Report(AStep, AFraction); });
        AWriter.SetCancelCheck([AMonitor] { return AMonitor->IsCancelled(); });
        // Checked once before the commit begins, so an export that is already cancelled does not
        // start writing the archive.
        AMonitor->CheckCancelled();
    }
    try {
        AWriter.Commit();
    } catch (const EZipCancelled&) {
        throw EExportAppCancelled(QStringLiteral("cancelled"));
    } catch (const EZipToolError& error) {
        RaiseDemoArchiveError(ATarget, error);
    }
}

void TExportAppMonitor::CheckCancelled() const
{
    if (IsCancelled())
        throw EExportAppCancelled(QStringLiteral("cancelled"));
}

QString DemoPackageFile(const TDemoPackSource& ASource, const QString& AEnding)
{
    // The ending comes with its own dash and extension: folder "/out", name "Shop" and the Linux
    // ending give "/out/Shop-Linux.zip".
    return ASource.Folder + QLatin1Char('/') + ASource.Name + AEnding;
}

TDemoPackSource PrepareDemoPackSource(TProjectManager* AProjectManager, const QString& AFolder)
{
    Q_ASSERT(AProjectManager && !AFolder.isEmpty());
    // Saving comes first because packing reads the project from its file, not from memory; changes
    // that were not saved would be missing from the demo.
    SaveProjectFirst(AProjectManager);
    TDemoPackSource source;
    source.ProjectFile = AProjectManager->FileName;
    source.Folder = NativeFolder(AFolder);
    // Needs the cleaned folder, since the room left for a file name is worked out for that folder.
    source.Name = PackageName(AProjectManager, source.Folder);
    return source;
}

void MakeDemoFolder(const QString& AFolder)
{
    // MakeFolderPath answers with the text of the failure, and an empty answer means the folder
    // can be used.
    if (const QString failure = MakeFolderPath(AFolder); !failure.isEmpty())
        throw EExportAppWriteError(failure);
}

QStringList DemoFilesBelow(const QString& AFolder)
{
    QStringList names;
    const QDir root(AFolder);
    // Linked folders are not entered, as the iterator is not told to follow links, and linked
    // files are dropped below. The list thus holds only real files under the folder, such as
    // "a/x.svg" for "<folder>/a/x.svg".
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink() && info.isFile())
            names << root.relativeFilePath(info.filePath());
    }
    // Sorted because the iterator promises no order; the same files then give the same list on
    // each run.
    names.sort();
    return names;
}

QString IExportAppResource::PackSource(TProjectManager* AProjectManager, const QString& AFolder)
{
    // Without a monitor the packing shows no progress and cannot be cancelled.
    return PackProject(PrepareDemoPackSource(AProjectManager, AFolder), nullptr);
}

// ---------------------------------------------------------------------------------------
// TVantExportTrailerAppResource

TVantExportTrailerAppResource::TVantExportTrailerAppResource(TVantExportAppResource* AAppResource)
    : FAppResource(AAppResource)
{
}

QString TVantExportTrailerAppResource::ExecutablePath() const
{
    return FExecutablePath.isEmpty() ? QStringLiteral("/proc/self/exe") : FExecutablePath;
}

namespace {

// The program file itself, links resolved ("/proc/self/exe" names the running one).
QString RealProgramFile(const QString& AExecutable)
{
    // The link must be resolved before a folder or name is taken from the path. From
    // "/proc/self/exe" itself, the neighbouring data file would be looked for in "/proc/self" and
    // the demo would be called "exe".
    const QFileInfo info(AExecutable);
    const QString target = info.isSymLink() ? info.symLinkTarget() : QString();
    return target.isEmpty() ? info.absoluteFilePath() : target;
}

} // namespace

QString TVantExportTrailerAppResource::DemoFile() const
{
    TDemoTrailer trailer;
    // The program's own trailer wins, as in the joined Windows file. Only without one is the
    // separate data file next to the program tried, which is how the Linux package is laid out. An
    // empty result means this is no demo.
    if (ReadDemoTrailer(ExecutablePath(), trailer))
        return ExecutablePath();
    const QString beside = QFileInfo(RealProgramFile(ExecutablePath())).path() + QLatin1Char('/') + DemoDataFileName;
    return ReadDemoTrailer(beside, trailer) ? beside : QString();
}

QString TVantExportTrailerAppResource::DemoName() const
{
    QString name = QFileInfo(RealProgramFile(ExecutablePath())).fileName();
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // Whole characters only, within what a file name takes.
    while (name.toUtf8().size() > KMaxDemoNameBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    name = name.trimmed();
    // A name that is empty after trimming, or starts with a dot and would make a hidden file, is
    // replaced by "demo".
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? QStringLiteral("demo") : name;
}

bool TVantExportTrailerAppResource::GetIsPreview()
{
    const QString file = DemoFile();
    if (file.isEmpty())
        return false;
    TDemoTrailer trailer;
    // Read again only for the numbers in the log; the answer is already settled, because DemoFile
    // gives a path only after the trailer there has been accepted.
    ReadDemoTrailer(file, trailer);
    WriteSysLog(QStringLiteral("ExeSource: ") + QString::number(trailer.ExeSource));
    WriteSysLog(QStringLiteral("IconLibSource: ") + QString::number(trailer.IconLibSource));
    WriteSysLog(QStringLiteral("ProjectSource: ") + QString::number(trailer.ProjectSource));
    WriteSysLog(QStringLiteral("Key: ") + QString::number(trailer.Key));
    return true;
}

// Unpacks the carried demo into a new preview folder and fills AParams only when both the icons
// and the project are there. Without a demo it returns false and makes no folder; a failure while
// unpacking raises, with AParams cleared.
bool TVantExportTrailerAppResource::ResotreSource(TAppRestoreParams& AParams)
{
    AParams.Clear();
    const QString demo = DemoFile();
    TDemoTrailer trailer;
    if (demo.isEmpty() || !ReadDemoTrailer(demo, trailer))
        return false;
    const QString previewDir = MakePreviewFolder();
    try {
        WriteSysLog(QStringLiteral("Extract ExeSource: ") + QString::number(trailer.ExeSource));
        WriteSysLog(QStringLiteral("Extract IconLibSource: ") + QString::number(trailer.IconLibSource));
        WriteSysLog(QStringLiteral("Extract ProjectSource: ") + QString::number(trailer.ProjectSource));
        QFile program(demo);
        // The file is opened anew after its trailer was read, so its size is compared with the
        // lengths once more; if it was replaced in between, the offsets would point at the wrong
        // bytes.
        if (!program.open(QIODevice::ReadOnly) ||
            program.size() != trailer.ExeSource + trailer.IconLibSource + trailer.ProjectSource + DemoTrailerSize)
            RaiseError(QStringLiteral("Cannot read the program file"));
        const QString iconFolder = previewDir + QStringLiteral("/icons");
        if (trailer.IconLibSource > 0) {
            const QString iconArchive = previewDir + QLatin1Char('/') + KIconArchiveName;
            CopyRange(program, trailer.ExeSource, trailer.IconLibSource, iconArchive);
            ExtractZipSafely(iconArchive, iconFolder);
            QFile::remove(iconArchive);
        } else {
            // A demo without icons still gets an empty "icons" folder, so the folder layout is the
            // same in both cases.
            MakeFolder(iconFolder);
        }
        const QString projectPath = previewDir + QLatin1Char('/') + DemoName() + QStringLiteral(".vx");
        CopyRange(program, trailer.ExeSource + trailer.IconLibSource, trailer.ProjectSource, projectPath);
        AParams.PreviewDir = previewDir;
        AParams.ProjectPath = projectPath;
        // Names the folder that contains "icons", not "icons" itself.
        AParams.IconLibPath = previewDir;
        return true;
    } catch (...) {
        // Only the content is deleted. The folder itself is still claimed by this process, and a
        // sweep can remove it after the process has ended.
        EmptyFolder(previewDir);
        AParams.Clear();
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// TVantExportWinAppResource

QString TVantExportWinAppResource::PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor)
{
    const QString iconFolder = IconFolder();
    const QString temp = GetTempPath();
    MakeFolder(temp);
    TTempFiles temps;
    const QString packed = temp + QLatin1Char('/') + KPackedName;
    // Both files are listed before either is made, so a failure in any later step still removes
    // them.
    temps.Files << packed << temp + QLatin1Char('/') + KIconArchiveName;
    ExtractViewer(FAppResource->GetWindowsTemplatePath(), packed);
    if (AMonitor)
        AMonitor->CheckCancelled();
    // The icon archive is an argument, so it is finished before AppendDemo opens the packed file.
    // If there are no icons, the empty path passes through as a part of length 0.
    AppendDemo(packed, ZipIconFolder(iconFolder, AMonitor), ASource.ProjectFile);

    MakeFolder(ASource.Folder);
    const QString target = DemoPackageFile(ASource, DemoWindowsEnding);
    try {
        TZipWriter writer(target);
        writer.AddFile(ASource.Name + QStringLiteral(".exe"), packed);
        CommitPackage(writer, target, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseDemoArchiveError(target, error);
    }
    return target;
}

// ---------------------------------------------------------------------------------------
// TVantExportMacAppResource

TVantExportMacAppResource::TVantExportMacAppResource(TVantExportAppResource* AAppResource) : FAppResource(AAppResource)
{
}

QString TVantExportMacAppResource::PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor)
{
    QFile project(ASource.ProjectFile);
    // The project is read into memory before the target is touched, so an unreadable project or an
    // early cancel leaves an existing package as it was.
    if (!project.open(QIODevice::ReadOnly))
        RaiseExportAppError(KCannotReadText, ASource.ProjectFile, FileReadFailureReason(ASource.ProjectFile));
    const QByteArray bytes = project.readAll();
    project.close();
    if (AMonitor)
        AMonitor->CheckCancelled();

    MakeFolder(ASource.Folder);
    const QString target = DemoPackageFile(ASource, DemoMacEnding);
    const QString macTemplate = FAppResource->GetMacTemplatePath();
    // QFile::copy refuses to overwrite, so a package from an earlier export has to go first.
    QFile::remove(target);
    QFile source(macTemplate);
    if (!source.copy(target))
        throw EExportAppWriteError(
            KCannotWriteText.arg(QDir::toNativeSeparators(target), FileWriteFailureReason(target)));
    // The copy takes over the template's permissions. If the template is read-only, the package
    // would be too, so the owner's read and write rights are added.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);

    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(target).constData(), 0, &error);
    bool ok = archive != nullptr;
    QString reason = ok ? QString() : QStringLiteral("演示模板不是有效的 ZIP 文件");
    if (ok) {
        // libzip reads the bytes when the archive is written: the source owns a copy.
        void* copy = malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        zip_source_t* source = nullptr;
        if (copy) {
            memcpy(copy, bytes.constData(), size_t(bytes.size()));
            // The last argument hands the copy to the source, which frees it. Only when no source
            // was made does it have to be freed here.
            source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
            if (!source)
                free(copy);
        }
        const QByteArray name = QString(KMacProjectEntry).replace(QLatin1Char('\\'), QLatin1Char('/')).toUtf8();
        // Overwriting lets the project replace an entry of the same name in the template instead
        // of failing on it.
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // Once zip_file_add succeeds the archive owns the source; it is freed here only when
        // adding failed, otherwise it would be freed twice.
        if (index < 0 && source)
            zip_source_free(source);
        // The archive is rewritten in zip_close, so most disk errors appear there. A failed close
        // leaves the archive open, which is why the failure branch still has to discard it.
        ok = index >= 0 && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) == 0 &&
            zip_close(archive) == 0;
        if (!ok) {
            // libzip's words go to the log, the system's error to the user.
            zip_error_t* failure = zip_get_error(archive);
            AppendSysLog(QStringLiteral("The demo archive was not written: ") +
                         QString::fromUtf8(zip_error_strerror(failure)));
            // Only an error of the system type carries an errno; for libzip's own errors 0 is
            // passed, so that their codes are not taken for system errors.
            reason =
                SystemErrorReason(zip_error_system_type(failure) == ZIP_ET_SYS ? zip_error_code_system(failure) : 0);
            zip_discard(archive);
        }
    }
    if (!ok) {
        // Without this, a plain copy of the template, lacking the project, would stay under the
        // package's name.
        QFile::remove(target);
        RaiseExportAppError(KCannotWriteText, target, FileWriteFailureReason(target, reason));
    }
    return target;
}

bool TVantExportMacAppResource::GetIsPreview()
{
    // On macOS no trailer is involved: the project lies inside the application as a file, and its
    // presence alone marks a demo.
    return QFileInfo(GetAppPath() + QStringLiteral("/preview/preview_demo.vx")).isFile();
}

bool TVantExportMacAppResource::ResotreSource(TAppRestoreParams& AParams)
{
    AParams.Clear();
    if (!GetIsPreview())
        return false;
    QString name;
    // Draws names until one is free. The folder is only named here, not created or claimed, since
    // the project and the icons are used from where they already lie.
    do
        name = RandomPreviewName();
    while (QFileInfo::exists(GetPreviewPath() + QLatin1Char('/') + name));
    AParams.PreviewDir = GetPreviewPath() + QLatin1Char('/') + name;
    AParams.ProjectPath = GetAppPath() + QStringLiteral("/preview/preview_demo.vx");
    AParams.IconLibPath = GetSystemLibPath();
    return true;
}

// ---------------------------------------------------------------------------------------
// TVantExportLinuxAppResource

QString TVantExportLinuxAppResource::ProgramPath() const
{
    return FProgramPath.isEmpty() ? QCoreApplication::applicationFilePath() : FProgramPath;
}

QByteArray TVantExportLinuxAppResource::LauncherScript(const QString& AName)
{
    // The name goes in single quotes, where only a quote itself needs care.
    QString quoted = AName;
    // Each quote closes the string, adds an escaped quote and opens the string again: it's becomes
    // 'it'\''s' in the script.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    // CDPATH is emptied so that cd goes only to the script's own folder and prints nothing into
    // the captured path. The old LD_LIBRARY_PATH is added with its colon only when it is set,
    // because an empty item in that list means the current folder. exec replaces the shell, so the
    // player keeps its process ID and exit code.
    return QStringLiteral("#!/bin/sh\n"
                          "# Plays the demo project that the program in bin/ carries, with the libraries of lib/.\n"
                          "here=$(CDPATH= cd -- \"$(dirname -- \"$0\")\" && pwd -P) || exit 1\n"
                          "LD_LIBRARY_PATH=\"$here/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\"\n"
                          "export LD_LIBRARY_PATH\n"
                          "exec \"$here/bin/\"'%1' \"$@\"\n")
        .arg(quoted)
        .toUtf8();
}

QString TVantExportLinuxAppResource::PackProject(const TDemoPackSource& ASource, TExportAppMonitor* AMonitor)
{
    if (!FAppResource->HasLinuxRuntime())
        throw TVantException(KNoLinuxRuntimeText);
    const QString iconFolder = IconFolder();
    TDemoProgramCopy program(ProgramPath());
    TDemoRuntimeCache cache(FAppResource->CacheFolder(), ProgramPath(), FAppResource->GetLinuxRuntimePath(),
                            iconFolder);
    TDemoRuntimeCache::TFiles cached;
    bool direct = false;
    try {
        cached = cache.Ensure(program, AMonitor);
    } catch (const EExportAppWriteError& error) {
        // The cache only saves time: the files go into the package directly.
        WriteSysLog(QStringLiteral("The demo cache is not used: ") + error.Message());
        direct = true;
    }

    // The demo beside the program: the icon archive, the project and the trailer.
    const QString temp = GetTempPath();
    MakeFolder(temp);
    // A folder of its own for each export, deleted with its content when the object goes out of
    // scope, also after an exception.
    QTemporaryDir work(temp + QStringLiteral("/demo-XXXXXX"));
    if (!work.isValid())
        throw EExportAppWriteError(KCannotWriteText.arg(QDir::toNativeSeparators(temp), FileWriteFailureReason(temp)));
    QString icons = cached.Icons;
    // Without the cache no icon archive exists yet, so it is made in the work folder; an empty
    // icon folder leaves the path empty, as in ZipIconFolder.
    if (direct) {
        const QStringList iconFiles = DemoFilesBelow(iconFolder);
        icons = iconFiles.isEmpty() ? QString() : work.filePath(QStringLiteral("icons.zip"));
        if (!icons.isEmpty())
            WriteDemoArchive(icons, DemoFolderEntries(iconFolder, iconFiles), TDemoRuntimeCache::PackingIconsStep,
                             AMonitor);
    }
    const QString demo = work.filePath(DemoDataFileName);
    {
        // Only creates the file, empty, and closes it at the end of this block. AppendDemo opens
        // it again and records a viewer length of 0.
        QFile file(demo);
        if (!file.open(QIODevice::WriteOnly))
            throw EExportAppWriteError(
                KCannotWriteText.arg(QDir::toNativeSeparators(demo), FileWriteFailureReason(demo)));
    }
    AppendDemo(demo, icons, ASource.ProjectFile);
    if (AMonitor)
        AMonitor->CheckCancelled();

    MakeFolder(ASource.Folder);
    const QString name = ASource.Name;
    const QString target = DemoPackageFile(ASource, DemoLinuxEnding);
    const QString root = name + QLatin1Char('/');
    // The program is named after the project, because DemoName later takes the restored project's
    // name from the program file. The launcher in the folder above has the same name.
    const QString programEntry = root + QStringLiteral("bin/") + name;
    const QString programFile = direct ? program.File(AMonitor) : QString();
    try {
        // The cached entries are copied as they are, read from memory and written in large
        // pieces.
        TZipWriter writer(target, TZipWriter::TTarget::LargeWrites);
        // The launcher and the program get mode 0755 so they can be started right after unpacking;
        // the data file below gets 0644.
        writer.AddData(root + name, LauncherScript(name), 0755);
        if (direct) {
            writer.AddFile(programEntry, programFile, 0755);
            for (const auto& entry : DemoFolderEntries(FAppResource->GetLinuxRuntimePath(), cache.RuntimeFiles()))
                writer.AddFile(root + entry.first, entry.second.File, entry.second.Mode);
        } else {
            // Runtime entries keep their names under the package's folder. Of the program archive
            // only the program entry gets a name, its place in "bin"; for others the callback
            // gives an empty one.
            writer.AddEntriesOf(cached.Runtime, [&](const QString& AName) { return root + AName; });
            writer.AddEntriesOf(cached.Program, [&](const QString& AName) {
                return AName == TDemoRuntimeCache::RuntimeProgramEntry ? programEntry : QString();
            });
        }
        // Compressed already (a ZIP archive and a project file): stored as it is.
        writer.AddFile(root + QStringLiteral("bin/") + DemoDataFileName, demo, 0644, true);
        CommitPackage(writer, target, AMonitor);
    } catch (const EZipToolError& error) {
        RaiseDemoArchiveError(target, error);
    }
    return target;
}

// ---------------------------------------------------------------------------------------
// TVantExportAppResource

TVantExportAppResource::TVantExportAppResource(const QString& ADatFolder)
    : FDatFolder(NativeFolder(ADatFolder)), FWindows(std::make_unique<TVantExportWinAppResource>(this)),
      FMac(std::make_unique<TVantExportMacAppResource>(this)),
      FLinux(std::make_unique<TVantExportLinuxAppResource>(this)), FDefault(FWindows.get())
{
}

// The three packers are destroyed with this object, so pointers obtained from Windows(), Mac(),
// Linux() or Default() must not be used after it.
TVantExportAppResource::~TVantExportAppResource() = default;

IExportAppResource* TVantExportAppResource::Windows()
{
    return FWindows.get();
}

IExportAppResource* TVantExportAppResource::Mac()
{
    return FMac.get();
}

IExportAppResource* TVantExportAppResource::Linux()
{
    return FLinux.get();
}

IExportAppResource* TVantExportAppResource::Default()
{
    // Points at the Windows packer, as set in the constructor, and does not depend on the system
    // the program runs on.
    return FDefault;
}

QString TVantExportAppResource::GetWindowsTemplatePath() const
{
    return FDatFolder + QStringLiteral("/WindowsApp.zip");
}

QString TVantExportAppResource::GetMacTemplatePath() const
{
    return FDatFolder + QStringLiteral("/MacApp.zip");
}

QString TVantExportAppResource::GetLinuxRuntimePath() const
{
    return FDatFolder + QStringLiteral("/linux-runtime");
}

bool TVantExportAppResource::HasWindowsTemplate() const
{
    return QFileInfo(GetWindowsTemplatePath()).isFile();
}

bool TVantExportAppResource::HasMacTemplate() const
{
    return QFileInfo(GetMacTemplatePath()).isFile();
}

bool TVantExportAppResource::HasLinuxRuntime() const
{
    // One file stands for the whole runtime: the folder counts as present when its "bin/qt.conf"
    // exists, and the other files are not checked here.
    return QFileInfo(GetLinuxRuntimePath() + QStringLiteral("/bin/qt.conf")).isFile();
}

QString TVantExportAppResource::CacheFolder() const
{
    // A folder set on this object takes precedence; otherwise the program's usual cache path is
    // used.
    return FCacheFolder.isEmpty() ? GetDemoRuntimeCachePath() : FCacheFolder;
}
