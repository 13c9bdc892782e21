/*
 * Unpacks zip archives into a folder, checking that names and folders stay inside it, and builds
 * new archives through libzip. ExtractZipSafely first checks the entries and records a plan, then
 * makes the folders and writes the files last. TZipWriter collects sources while entries are
 * added; their data is read and written inside Commit, where libzip calls back into TCountedFile
 * for local files and TLargeWriteTarget for large writes. Added files and source archives must
 * therefore stay readable until Commit. TTally, shared by the file sources and the writer, turns
 * bytes into progress and keeps the first unreadable file's name.
 */
#include "foundation/platform/ZipTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace {

// The file type bits of a Unix mode and the value they have for a symbolic link.
constexpr zip_uint32_t KUnixFileTypeMask = 0170000;
constexpr zip_uint32_t KUnixSymLink = 0120000;
constexpr qint64 KReadChunk = 64 * 1024;

[[noreturn]] void RaiseZip(const QString& AText)
{
    throw EZipToolError(AText.toStdString());
}

// What the checking pass of ExtractZipSafely learns about an entry and the writing pass relies on.
// Name has forward slashes only, and Size is the limit WriteEntry holds the unpacked data to.
struct TZipEntryPlan {
    zip_uint64_t Index = 0;
    QString Name;
    zip_uint64_t Size = 0;
    bool IsDir = false;
};

// Closes a read-only archive when the extraction leaves.
struct TReadArchive {
    zip_t* Archive = nullptr;
    ~TReadArchive()
    {
        if (Archive)
            zip_discard(Archive);
    }
};

bool IsSymLinkEntry(zip_t* AArchive, zip_uint64_t AIndex)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(AArchive, AIndex, 0, &system, &attributes) < 0)
        return false;
    // A Unix system stores the file mode in the upper 16 bits. Attributes 0xA1FF0000 shift down to
    // 0120777, whose type bits 0120000 mark a link. For other systems those bits have no such
    // meaning, so the system is tested first.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & KUnixFileTypeMask) == KUnixSymLink;
}

// The path segments of an entry name, without empty and "." segments.
QStringList EntrySegments(const QString& AName)
{
    // "./a//b/" gives "a" and "b", so different spellings of one path compare equal in the file
    // and folder check. A ".." would stay; IsSafeZipEntryName has refused it before this is
    // called.
    QStringList segments = AName.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments.removeAll(QStringLiteral("."));
    return segments;
}

// Whether the canonical path is the root or below it.
bool IsInside(const QString& ACanonicalRoot, const QString& ACanonicalPath)
{
    // The slash after the root matters: with root "/data/out" the path "/data/output" starts with
    // the same letters but lies outside. A path that does not exist has an empty canonical form
    // and is refused too.
    return !ACanonicalPath.isEmpty() &&
        (ACanonicalPath == ACanonicalRoot || ACanonicalPath.startsWith(ACanonicalRoot + QLatin1Char('/')));
}

// Makes the folders of the relative path below the root, one segment at a time; a link or
// a file in the way refuses, and the result must resolve inside the root.
QString MakeFoldersInside(const QString& ARoot, const QString& ACanonicalRoot, const QStringList& ASegments)
{
    QString path = ARoot;
    for (const QString& segment : ASegments) {
        path += QLatin1Char('/') + segment;
        const QFileInfo info(path);
        // Tested before exists() and isDir(), because both follow links: a link to a folder would
        // pass for a folder, and a dangling link would look like a free place.
        if (info.isSymLink())
            RaiseZip(QStringLiteral("A link in the target folder is in the way: ") + path);
        if (info.exists() && !info.isDir())
            RaiseZip(QStringLiteral("A file in the target folder is in the way: ") + path);
        if (!info.exists() && !QDir().mkdir(path))
            RaiseZip(QStringLiteral("Cannot create the folder ") + path);
    }
    // The segments were checked one by one; this asks the file system where the finished path
    // really ends. With no segments the path is the root itself, which counts as inside.
    if (!IsInside(ACanonicalRoot, QFileInfo(path).canonicalFilePath()))
        RaiseZip(QStringLiteral("The folder leads out of the target: ") + path);
    return path;
}

// Unpacks one entry to a file whose folder already exists. The data goes to a temporary file
// first, and only commit() puts it in place, so an entry that fails leaves no half-written file
// under its name.
void WriteEntry(zip_t* AArchive, const TZipEntryPlan& AEntry, const QString& ATarget)
{
    const QFileInfo info(ATarget);
    // A link is removed rather than written through, so that the data lands at this path and not
    // wherever the link points.
    if (info.isSymLink() && !QFile::remove(ATarget))
        RaiseZip(QStringLiteral("Cannot replace the link ") + ATarget);
    if (info.isDir() && !info.isSymLink())
        RaiseZip(QStringLiteral("A folder is in the way: ") + ATarget);
    zip_file_t* file = zip_fopen_index(AArchive, AEntry.Index, 0);
    if (!file)
        RaiseZip(QStringLiteral("Cannot read the entry ") + AEntry.Name);
    QSaveFile out(ATarget);
    bool ok = out.open(QIODevice::WriteOnly);
    std::vector<char> buffer(static_cast<size_t>(KReadChunk));
    zip_uint64_t total = 0;
    // Reads until libzip reports the end with 0; a negative count is a read error. Size was
    // counted against the total limit before, so stopping as soon as total passes it keeps the
    // extraction within that limit whatever the compressed data unfolds to.
    while (ok) {
        const zip_int64_t n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        // An entry that holds more than its header says is not written.
        if (total > AEntry.Size || out.write(buffer.data(), n) != n)
            ok = false;
    }
    // Closed before the checks below, which may throw, so the entry's handle is released on both
    // ways out.
    zip_fclose(file);
    // Fewer bytes than announced fail as well. commit() stands last and is not reached after an
    // earlier failure; the save file then drops its temporary file.
    if (!ok || total != AEntry.Size || !out.commit())
        RaiseZip(QStringLiteral("Cannot extract the entry ") + AEntry.Name);
}

} // namespace

// Works on the text alone and does not touch the file system. Segments must equal ".." to be
// refused, so "a/../b" fails while "a..b" passes; empty and "." segments are allowed. The writer
// applies the same rule to the names it stores.
bool IsSafeZipEntryName(const QString& AName)
{
    if (AName.isEmpty() || AName.startsWith(QLatin1Char('/')) || AName.contains(QLatin1Char('\\')) ||
        AName.contains(QChar(0)))
        return false;
    // A drive letter ("C:x") reads as absolute on some systems.
    if (AName.size() >= 2 && AName.at(1) == QLatin1Char(':'))
        return false;
    const QStringList segments = AName.split(QLatin1Char('/'));
    for (const QString& segment : segments)
        if (segment == QLatin1String(".."))
            return false;
    return true;
}

// Gives the names of the entries in archive order, folders included. A failed check throws before
// the target folder is even made; a failure while writing throws too, and files written before it
// stay. An archive without entries makes the folder and gives an empty list.
QStringList ExtractZipSafely(const QString& AZipFile, const QString& AFolder, qint64 AMaxTotalSize)
{
    int errorCode = 0;
    TReadArchive archive;
    archive.Archive = zip_open(QFile::encodeName(AZipFile).constData(), ZIP_RDONLY, &errorCode);
    if (!archive.Archive)
        RaiseZip(QStringLiteral("Cannot open the archive ") + AZipFile);

    // The whole archive is checked before anything is written.
    const zip_int64_t count = zip_get_num_entries(archive.Archive, 0);
    std::vector<TZipEntryPlan> plan;
    QStringList names;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose name or size is unknown cannot be checked, so it ends the extraction
        // instead of being skipped.
        if (zip_stat_index(archive.Archive, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            RaiseZip(QStringLiteral("Cannot read the archive's entry list"));
        TZipEntryPlan entry;
        entry.Index = zip_uint64_t(i);
        // Backslashes become slashes before the name is checked, so "a\..\b" is seen as three
        // segments and refused for its "..".
        entry.Name = QString::fromUtf8(st.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.Size = st.size;
        entry.IsDir = entry.Name.endsWith(QLatin1Char('/'));
        if (!IsSafeZipEntryName(entry.Name))
            RaiseZip(QStringLiteral("Unsafe entry name: ") + entry.Name);
        if (IsSymLinkEntry(archive.Archive, entry.Index))
            RaiseZip(QStringLiteral("Link entry refused: ") + entry.Name);
        total += st.size;
        // Both comparisons are needed: the sum is unsigned and could wrap round to a small number
        // with one huge size, which the first comparison catches. With a limit of 100, sizes 60
        // and 50 pass singly and fail at the sum 110.
        if (st.size > zip_uint64_t(AMaxTotalSize) || total > zip_uint64_t(AMaxTotalSize))
            RaiseZip(QStringLiteral("The archive is larger than allowed"));
        names << entry.Name;
        plan.push_back(entry);
    }

    // A path that one entry makes a file and another a folder cannot be extracted whole.
    QSet<QString> files;
    // Holds each folder the entries imply, not just those listed: "a/b/c.txt" adds "a" and "a/b".
    // An archive with a file "a" and a file "a/b" is then refused because "a" is in both sets.
    QSet<QString> folders;
    for (const TZipEntryPlan& entry : plan) {
        const QStringList segments = EntrySegments(entry.Name);
        // For a file the last segment is its own name and is not a folder; for a folder entry all
        // segments count.
        const qsizetype folderDepth = entry.IsDir ? segments.size() : segments.size() - 1;
        for (qsizetype depth = 1; depth <= folderDepth; ++depth)
            folders.insert(segments.mid(0, depth).join(QLatin1Char('/')));
        if (!entry.IsDir && !segments.isEmpty())
            files.insert(segments.join(QLatin1Char('/')));
    }
    if (files.intersects(folders))
        RaiseZip(QStringLiteral("The archive names a path both as a file and as a folder"));

    if (!QDir().mkpath(AFolder))
        RaiseZip(QStringLiteral("Cannot create the folder ") + AFolder);
    // The canonical form can be taken only after the folder exists, so it follows mkpath. The root
    // itself may be reached through a link: later paths are compared with where it resolves.
    const QString root = QDir::cleanPath(AFolder);
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        RaiseZip(QStringLiteral("Cannot resolve the folder ") + AFolder);
    // Every folder first, so that a link in the way refuses before any file is written.
    std::vector<QString> targets(plan.size());
    // Folder entries, and names that come down to nothing such as "./", leave their target empty,
    // and the writing loop passes over them. If two entries name the same file, the later one
    // replaces the earlier.
    for (size_t i = 0; i < plan.size(); ++i) {
        QStringList segments = EntrySegments(plan[i].Name);
        if (segments.isEmpty())
            continue;
        const QString fileName = plan[i].IsDir ? QString() : segments.takeLast();
        const QString folder = MakeFoldersInside(root, canonicalRoot, segments);
        if (!plan[i].IsDir)
            targets[i] = folder + QLatin1Char('/') + fileName;
    }
    for (size_t i = 0; i < plan.size(); ++i)
        if (!targets[i].isEmpty())
            WriteEntry(archive.Archive, plan[i], targets[i]);
    return names;
}

// ---------------------------------------------------------------------------------------
// TZipWriter

namespace {

zip_t* Archive(void* AHandle)
{
    return static_cast<zip_t*>(AHandle);
}

// libzip's text for an error code of zip_open, with the system's reason where there is one.
QString ZipErrorText(int ACode)
{
    // Read before any other call, since a later one may change errno.
    const int systemError = errno;
    zip_error_t error;
    zip_error_init_with_code(&error, ACode);
    // For these codes the text includes the system's reason. For others errno may be left over
    // from an unrelated call, so it is not attached.
    if (systemError != 0 &&
        (ACode == ZIP_ER_OPEN || ACode == ZIP_ER_READ || ACode == ZIP_ER_WRITE || ACode == ZIP_ER_TMPOPEN))
        error.sys_err = systemError;
    // The text belongs to the error object, so it is copied before zip_error_fini frees it.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Where a TZipWriter with large writes sends the archive: libzip's writes are gathered
// and handed to a QSaveFile (a temporary file beside the target, renamed over it on commit)
// a few megabytes at a time; libzip's own file target writes a few kilobytes per call.
struct TLargeWriteTarget {
    TLargeWriteTarget(const QString& AFileName, std::shared_ptr<QString> AReason)
        : FileName(AFileName), Reason(std::move(AReason))
    {
        zip_error_init(&Error);
    }
    ~TLargeWriteTarget() { zip_error_fini(&Error); }

    // 4 << 20 is 4194304 bytes (4 MiB). It is a threshold, not a cap: Pending may pass it by the
    // length of the last write before it is flushed.
    static constexpr qsizetype KPiece = 4 << 20;

    // Writes Pending at Position and moves Position past it. End grows only when the file does:
    // after a seek back to 100 in a file of 5000 bytes, flushing 30 bytes sets Position to 130 and
    // leaves End at 5000.
    bool Flush()
    {
        if (Pending.isEmpty())
            return true;
        if (!File || File->write(Pending) != Pending.size()) {
            Fail(ZIP_ER_WRITE);
            return false;
        }
        Position += Pending.size();
        End = std::max(End, Position);
        // Unlike clear(), resize(0) keeps the reserved memory for the next piece.
        Pending.resize(0);
        return true;
    }
    // Records the failure for libzip (with the system's error number of the call that
    // failed) and its reason for the writer; gives libzip's -1.
    zip_int64_t Fail(int ACode)
    {
        // errno is taken first, before the calls below can change it.
        zip_error_set(&Error, ACode, errno);
        if (File && File->error() != QFileDevice::NoError)
            *Reason = File->errorString();
        return -1;
    }

    QString FileName;
    std::unique_ptr<QSaveFile> File;
    QByteArray Pending;
    // The place libzip believes it writes at is Position plus the size of Pending.
    qint64 Position = 0; // of the file, before Pending
    qint64 End = 0;
    zip_error_t Error;
    // The system's reason of a failed write, for the writer to tell.
    std::shared_ptr<QString> Reason;
};

// Serves libzip's requests for the archive being written; AState is the TLargeWriteTarget. A
// failed request records its error in the target, where libzip fetches it with ZIP_SOURCE_ERROR.
zip_int64_t LargeWriteCallback(void* AState, void* AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
{
    auto* target = static_cast<TLargeWriteTarget*>(AState);
    switch (ACommand) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT:
        // The archive is always new: nothing is ever read (libzip asks for the reading
        // commands to be there; they answer as unsupported below).
        zip_error_set(&target->Error, ZIP_ER_READ, ENOENT);
        // A read error with ENOENT is how libzip recognises a file that does not exist yet, so
        // ZIP_CREATE starts an empty archive.
        return -1;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&target->Error, AData, ALength);
    case ZIP_SOURCE_FREE:
        // libzip sends this when the source's last user lets go of it; the target is gone
        // afterwards.
        delete target;
        return 0;
    case ZIP_SOURCE_BEGIN_WRITE:
        // A new save file with counters at zero; the file at the target path is not touched until
        // the commit.
        target->File = std::make_unique<QSaveFile>(target->FileName);
        target->Pending.resize(0);
        target->Pending.reserve(TLargeWriteTarget::KPiece);
        target->Position = target->End = 0;
        if (!target->File->open(QIODevice::WriteOnly))
            return target->Fail(ZIP_ER_TMPOPEN);
        return 0;
    case ZIP_SOURCE_WRITE:
        target->Pending.append(static_cast<const char*>(AData), qsizetype(ALength));
        if (target->Pending.size() >= TLargeWriteTarget::KPiece && !target->Flush())
            return -1;
        return zip_int64_t(ALength);
    case ZIP_SOURCE_TELL_WRITE:
        // Counts the bytes still in Pending, because libzip notes these offsets in the archive's
        // directory.
        return target->Position + target->Pending.size();
    case ZIP_SOURCE_SEEK_WRITE: {
        // Pending belongs at the old Position, so it must reach the file before the position
        // moves. The flush also brings End up to date, which a seek relative to the end is
        // computed from.
        if (!target->Flush())
            return -1;
        const zip_int64_t offset = zip_source_seek_compute_offset(
            zip_uint64_t(target->Position), zip_uint64_t(target->End), AData, ALength, &target->Error);
        if (offset < 0)
            return -1;
        if (!target->File->seek(offset))
            return target->Fail(ZIP_ER_SEEK);
        target->Position = offset;
        return 0;
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        // The last piece is usually smaller than KPiece and still waits in Pending, so it is
        // flushed before the save file is renamed into place.
        if (!target->Flush() || !target->File->commit())
            return target->Fail(ZIP_ER_WRITE);
        target->File.reset();
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        // Also works when no writing has begun and there is no file; what was gathered is thrown
        // away.
        if (target->File)
            target->File->cancelWriting();
        target->File.reset();
        target->Pending.resize(0);
        return 0;
    case ZIP_SOURCE_REMOVE:
        // libzip asks for this when an archive without entries is closed: it leaves no file rather
        // than an empty archive.
        QFile::remove(target->FileName);
        return 0;
    default:
        zip_error_set(&target->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

// The progress of one TZipWriter. Each entry's bytes enter by one of two ways, never both:
// counting sources add to Read as they are read, and the others add their weight to Written once
// libzip has finished them.
struct TZipWriter::TTally {
    // Each entry's bytes by its index, and whether its source counts them as it reads.
    std::vector<qint64> Weights;
    std::vector<bool> Counted;
    qint64 Total = 0;
    // The bytes the counting sources have read.
    qint64 Read = 0;
    // The bytes of the other entries libzip has written.
    qint64 Written = 0;
    // The entry libzip writes now.
    size_t Entry = 0;
    // The first file that could not be read.
    QString FailedFile;
    const std::function<void(double)>* Progress = nullptr;

    void Tell() const
    {
        // With Total 0, as for an archive of empty files, nothing is told, which also avoids a
        // division by zero. A file that grew since it was added can push the sum past Total, hence
        // the cap at 1.0.
        if (Progress && *Progress && Total > 0)
            (*Progress)(std::min(1.0, double(Read + Written) / double(Total)));
    }
    // libzip tells its share of the entries written: entry j takes the share from j / n to
    // (j + 1) / n.
    void EntriesWritten(double AFraction)
    {
        const size_t count = Weights.size();
        // With 4 entries a fraction of 0.5 means 2 are finished. The small addition makes up for
        // rounding: 1.0 / 49 * 49 comes out just below 1 and would be cut to 0. Entry only moves
        // forward, so a repeated or smaller fraction adds nothing twice.
        const size_t reached = std::min(count, size_t(std::max(0.0, AFraction) * double(count) + 1e-9));
        for (; Entry < reached; ++Entry)
            if (!Counted[Entry])
                Written += Weights[Entry];
        Tell();
    }
};

namespace {

// A file read as libzip writes its entry: opened then, its bytes counted for the progress,
// and its name kept when it cannot be read.
struct TCountedFile {
    TCountedFile(const QString& AFileName, TZipWriter::TTally* ATally) : FileName(AFileName), Tally(ATally)
    {
        zip_error_init(&Error);
    }
    ~TCountedFile() { zip_error_fini(&Error); }

    zip_int64_t Fail(int ACode)
    {
        zip_error_set(&Error, ACode, errno);
        // Only the first failure is kept, for Commit to name in its error.
        if (Tally->FailedFile.isEmpty())
            Tally->FailedFile = FileName;
        return -1;
    }

    QString FileName;
    // Not owned. The writer's destructor discards the archive, and with it these sources, before
    // its members go.
    TZipWriter::TTally* Tally;
    QFile File;
    zip_error_t Error;
};

// Serves libzip's requests for one local file. It supports no seeking, so the file is read from
// start to end.
zip_int64_t CountedFileCallback(void* AState, void* AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
{
    auto* source = static_cast<TCountedFile*>(AState);
    switch (ACommand) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // The file's own permissions, as libzip's file source gives them.
        struct stat info {};
        if (ALength < sizeof(zip_file_attributes_t) ||
            ::stat(QFile::encodeName(source->FileName).constData(), &info) != 0) {
            zip_error_set(&source->Error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* attributes = static_cast<zip_file_attributes_t*>(AData);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        // The mode goes to the upper 16 bits, and the lowest bit is the DOS read-only flag, set
        // when the owner may not write: mode 0100644 gives 0x81A40000, mode 0100444 gives
        // 0x81240001.
        attributes->external_file_attributes =
            (zip_uint32_t(info.st_mode) << 16) | ((info.st_mode & S_IWUSR) ? 0u : 1u);
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_OPEN:
        source->File.setFileName(source->FileName);
        // Checked again because the file may have gone or changed since AddFile. Opening here
        // rather than there keeps the number of open files small however many entries are added.
        if (!QFileInfo(source->FileName).isFile() || !source->File.open(QIODevice::ReadOnly))
            return source->Fail(ZIP_ER_OPEN);
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 read = source->File.read(static_cast<char*>(AData), qint64(ALength));
        if (read < 0)
            return source->Fail(ZIP_ER_READ);
        // Counted as the bytes leave the file, so one large file moves the progress while it is
        // read.
        source->Tally->Read += read;
        source->Tally->Tell();
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        source->File.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        if (ALength < sizeof(zip_stat_t)) {
            zip_error_set(&source->Error, ZIP_ER_INVAL, 0);
            return -1;
        }
        const QFileInfo info(source->FileName);
        if (!info.isFile()) {
            // QFileInfo does not report through errno, and Fail takes the system's reason from
            // there, so it is set by hand.
            errno = ENOENT;
            return source->Fail(ZIP_ER_OPEN);
        }
        auto* stat = static_cast<zip_stat_t*>(AData);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(info.size());
        stat->mtime = time_t(info.lastModified().toSecsSinceEpoch());
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->Error, AData, ALength);
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    default:
        zip_error_set(&source->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

// Prepares the archive by one of two ways; in both the entries are written in Commit. A failure
// throws with the reason and leaves nothing open.
TZipWriter::TZipWriter(const QString& AZipFile, TTarget ATarget)
    : FFileName(AZipFile), FTally(std::make_unique<TTally>())
{
    if (ATarget == TTarget::File) {
        int errorCode = 0;
        FArchive = zip_open(QFile::encodeName(AZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
        if (!FArchive) {
            // libzip leaves the system's error number in errno for a failure of the system
            // only; for any other errno is not the failure's.
            const int system = errno;
            zip_error_t failure;
            zip_error_init_with_code(&failure, errorCode);
            const bool ofTheSystem = zip_error_system_type(&failure) == ZIP_ET_SYS;
            zip_error_fini(&failure);
            throw EZipToolError(QStringLiteral("Cannot create the archive ") + AZipFile, ZipErrorText(errorCode),
                                ofTheSystem ? system : 0);
        }
        return;
    }
    // libzip writes through a source of ours that hands the file large pieces.
    zip_error_t error;
    zip_error_init(&error);
    FWriteReason = std::make_shared<QString>();
    auto* target = new TLargeWriteTarget(AZipFile, FWriteReason);
    // Ownership moves step by step: the target is ours until the source exists, the source is ours
    // until the archive exists, and then the archive owns both. Each failure below frees just what
    // is still ours; freeing the source deletes the target through ZIP_SOURCE_FREE.
    zip_source_t* source = zip_source_function_create(LargeWriteCallback, target, &error);
    if (!source)
        delete target;
    zip_t* archive = source ? zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw EZipToolError(QStringLiteral("Cannot create the archive ") + AZipFile, reason);
    }
    zip_error_fini(&error);
    FArchive = archive;
}

TZipWriter::~TZipWriter()
{
    // Still set when Commit was not reached or threw before closing: the entries are dropped
    // without being written. This archive goes first because its entries read from those in
    // FSources.
    if (FArchive)
        zip_discard(Archive(FArchive));
    // The archives entries were taken from, once nothing reads them any more (their files
    // are unmapped after this).
    for (void* source : FSources)
        zip_discard(Archive(source));
}

// Adds ASource under the name and gives the entry's index for Weigh. It takes over the source:
// freed here if adding fails, the archive's afterwards. A null source is refused, so callers can
// pass on a failed creation unchecked.
qint64 TZipWriter::NewEntry(const QString& AEntryName, void* ASource, quint32 AUnixMode, bool ADeflate)
{
    auto* source = static_cast<zip_source_t*>(ASource);
    if (!source)
        RaiseZip(QStringLiteral("Cannot add the entry ") + AEntryName);
    const QByteArray name = AEntryName.toUtf8();
    const zip_int64_t index =
        zip_file_add(Archive(FArchive), name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        RaiseZip(QStringLiteral("Cannot add the entry ") + AEntryName);
    }
    if (ADeflate && zip_set_file_compression(Archive(FArchive), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
        RaiseZip(QStringLiteral("Cannot deflate the entry ") + AEntryName);
    if (!ADeflate && zip_set_file_compression(Archive(FArchive), zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
        RaiseZip(QStringLiteral("Cannot store the entry ") + AEntryName);
    constexpr zip_uint32_t KUnixRegularFile = 0100000;
    // Mode 0755 becomes 0100755 in the upper 16 bits, 0x81ED0000. The mask drops any file type the
    // caller passed, and mode 0 sets nothing.
    if (AUnixMode != 0 &&
        zip_file_set_external_attributes(Archive(FArchive), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         (KUnixRegularFile | (AUnixMode & 07777)) << 16) < 0)
        RaiseZip(QStringLiteral("Cannot set the permissions of the entry ") + AEntryName);
    return index;
}

void TZipWriter::AddFile(const QString& AEntryName, const QString& ALocalFile, quint32 AUnixMode, bool AStore)
{
    // A name ending in "/" would stand for a folder, so it is refused for a file.
    if (!FArchive || !IsSafeZipEntryName(AEntryName) || AEntryName.endsWith(QLatin1Char('/')))
        RaiseZip(QStringLiteral("Cannot add the entry ") + AEntryName);
    const QFileInfo info(ALocalFile);
    // A missing file is reported at once, not first in Commit when other entries may have been
    // written.
    if (!info.isFile())
        throw EZipReadError(ALocalFile);
    zip_error_t error;
    zip_error_init(&error);
    auto* file = new TCountedFile(ALocalFile, FTally.get());
    zip_source_t* source = zip_source_function_create(CountedFileCallback, file, &error);
    zip_error_fini(&error);
    if (!source)
        delete file;
    // The size is that of now and serves the progress only; the bytes are read in Commit.
    Weigh(NewEntry(AEntryName, source, AUnixMode, !AStore), info.size(), true);
}

void TZipWriter::AddData(const QString& AEntryName, const QByteArray& AData, quint32 AUnixMode)
{
    if (!FArchive || !IsSafeZipEntryName(AEntryName) || AEntryName.endsWith(QLatin1Char('/')))
        RaiseZip(QStringLiteral("Cannot add the entry ") + AEntryName);
    // libzip reads the bytes when the archive is written: the source owns a copy.
    auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(AData.size(), 1))));
    // At least one byte is requested above because malloc(0) may give null, which would look like
    // a lack of memory for empty data.
    if (!copy)
        RaiseZip(QStringLiteral("Out of memory"));
    memcpy(copy, AData.constData(), size_t(AData.size()));
    // The final 1 lets libzip release the copy with free(), which is why it comes from malloc and
    // not from new. Without a source it stays ours to free.
    zip_source_t* source = zip_source_buffer(Archive(FArchive), copy, zip_uint64_t(AData.size()), 1);
    if (!source)
        free(copy);
    Weigh(NewEntry(AEntryName, source, AUnixMode), AData.size(), false);
}

// Copies the file entries of another archive and gives how many were added. AEntryName may rename
// an entry or leave it out with an empty answer; without a function the names stay. Folder entries
// are passed over.
int TZipWriter::AddEntriesOf(const QString& AArchiveFile,
                             const std::function<QString(const QString& AName)>& AEntryName)
{
    if (!FArchive)
        RaiseZip(QStringLiteral("The archive is closed"));
    // Read from the file mapped into memory: the entries are copied without a system call
    // for every few kilobytes.
    zip_t* from = nullptr;
    auto mapped = std::make_unique<QFile>(AArchiveFile);
    // An empty file cannot be mapped; it and any file that fails to open or map take the ordinary
    // zip_open below, which also supplies the error text.
    uchar* bytes = mapped->open(QIODevice::ReadOnly) && mapped->size() > 0 ? mapped->map(0, mapped->size()) : nullptr;
    if (bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes, zip_uint64_t(mapped->size()), 0, &error);
        from = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
        if (!from) {
            if (source)
                zip_source_free(source);
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            throw EZipToolError(QStringLiteral("Cannot open the archive ") + AArchiveFile, reason);
        }
        zip_error_fini(&error);
        // The mapping must outlive this call, as libzip copies from it in Commit. The 0 given to
        // zip_source_buffer_create leaves the memory to the QFile, not to libzip.
        FMapped.push_back(std::move(mapped));
    } else {
        int errorCode = 0;
        from = zip_open(QFile::encodeName(AArchiveFile).constData(), ZIP_RDONLY, &errorCode);
        if (!from)
            throw EZipToolError(QStringLiteral("Cannot open the archive ") + AArchiveFile, ZipErrorText(errorCode));
    }
    // Kept before any entry is taken, so a throw in the loop still leaves the archive for the
    // destructor to close.
    FSources.push_back(from);
    int added = 0;
    const zip_int64_t count = zip_get_num_entries(from, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(from, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
            continue;
        const QString entryName = AEntryName ? AEntryName(name) : name;
        if (entryName.isEmpty())
            continue;
        if (!IsSafeZipEntryName(entryName) || entryName.endsWith(QLatin1Char('/')))
            RaiseZip(QStringLiteral("Cannot add the entry ") + entryName);
        // The compressed bytes as they are: the entry keeps its method, size and checksum.
        zip_source_t* source = zip_source_zip(Archive(FArchive), from, zip_uint64_t(i), ZIP_FL_COMPRESSED, 0, -1);
        if (!source)
            RaiseZip(QStringLiteral("Cannot read the entry %1 of %2").arg(name, AArchiveFile));
        const QByteArray utf8 = entryName.toUtf8();
        const zip_int64_t index =
            zip_file_add(Archive(FArchive), utf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that was not accepted is still ours and has to be freed before the throw.
            zip_source_free(source);
            RaiseZip(QStringLiteral("Cannot add the entry ") + entryName);
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Carries the permissions over together with the system they belong to, since the bits
        // mean something only for that system.
        if (zip_file_get_external_attributes(from, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            zip_file_set_external_attributes(Archive(FArchive), zip_uint64_t(index), 0, system, attributes) < 0)
            RaiseZip(QStringLiteral("Cannot set the permissions of the entry ") + entryName);
        zip_stat_t stat;
        zip_stat_init(&stat);
        const bool known = zip_stat_index(from, zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_SIZE);
        // Weighed by the compressed size, as those are the bytes copied. An unknown size weighs 0:
        // the entry is copied but does not move the progress.
        Weigh(index, known ? qint64(stat.comp_size) : 0, false);
        ++added;
    }
    return added;
}

void TZipWriter::Weigh(qint64 AIndex, qint64 ABytes, bool ACounted)
{
    const size_t index = size_t(AIndex);
    // Both lists grow together and new places hold 0, so the subtraction below takes nothing off
    // for a new entry. Replacing an entry of 100 bytes by one of 40 changes Total by 40 - 100 =
    // -60.
    if (FTally->Weights.size() <= index) {
        FTally->Weights.resize(index + 1, 0);
        FTally->Counted.resize(index + 1, false);
    }
    // An entry added again under its name replaces the one before.
    FTally->Total += std::max<qint64>(0, ABytes) - FTally->Weights[index];
    FTally->Weights[index] = std::max<qint64>(0, ABytes);
    FTally->Counted[index] = ACounted;
}

// Takes effect if set before Commit, which registers the callback with libzip only when there is a
// function.
void TZipWriter::SetProgress(std::function<void(double AFraction)> AProgress)
{
    FProgress = std::move(AProgress);
}

// Like the progress, it has to be set before Commit. The function is asked repeatedly while libzip
// writes, so it should answer quickly.
void TZipWriter::SetCancelCheck(std::function<bool()> ACancelled)
{
    FCancelled = std::move(ACancelled);
}

// Writes the archive: zip_close reads the sources, compresses and stores them, and calls the
// callbacks meanwhile. Afterwards, on success or failure, the handle is null and further adding or
// committing is refused.
void TZipWriter::Commit()
{
    if (!FArchive)
        RaiseZip(QStringLiteral("The archive is closed"));
    zip_t* archive = Archive(FArchive);
    FTally->Progress = &FProgress;
    // A precision of 0.0 asks libzip to report without holding back small steps. The lambda
    // captures nothing because libzip takes a plain function pointer; the tally travels as its
    // state.
    if (FProgress)
        zip_register_progress_callback_with_state(
            archive, 0.0,
            [](zip_t*, double AFraction, void* ATally) { static_cast<TTally*>(ATally)->EntriesWritten(AFraction); },
            nullptr, FTally.get());
    if (FCancelled)
        zip_register_cancel_callback_with_state(
            archive, [](zip_t*, void* AWriter) { return static_cast<TZipWriter*>(AWriter)->FCancelled() ? 1 : 0; },
            nullptr, this);
    if (zip_close(archive) < 0) {
        // The error belongs to the archive, so code, system number and text are all taken before
        // zip_discard. A failed zip_close leaves the archive open, and it must be discarded here.
        zip_error_t* failure = zip_get_error(archive);
        const bool cancelled = zip_error_code_zip(failure) == ZIP_ER_CANCELLED;
        const int system = zip_error_system_type(failure) == ZIP_ET_SYS ? zip_error_code_system(failure) : 0;
        const QString text =
            FWriteReason && !FWriteReason->isEmpty() ? *FWriteReason : QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        FArchive = nullptr;
        // Cancelling is told apart first, as it is no fault of a file. A file that could not be
        // read comes next, since libzip's failure is then only its consequence.
        if (cancelled)
            throw EZipCancelled(QStringLiteral("Cancelled: %1").arg(FFileName).toStdString());
        if (!FTally->FailedFile.isEmpty())
            throw EZipReadError(FTally->FailedFile);
        QFile::remove(FFileName);
        throw EZipToolError(QStringLiteral("Cannot write the archive ") + FFileName, text, system);
    }
    FArchive = nullptr;
    // Brings the progress to its end even if files shrank or weights were unknown: the sum is
    // twice Total and Tell caps it at 1.0.
    FTally->Read = FTally->Written = FTally->Total;
    FTally->Tell();
}
