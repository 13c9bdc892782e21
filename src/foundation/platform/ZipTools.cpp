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
#include <vector>
#include <zip.h>

namespace {

constexpr zip_uint32_t KUnixFileTypeMask = 0170000;
constexpr zip_uint32_t KUnixSymLink = 0120000;
constexpr qint64 KReadChunk = 64 * 1024;

[[noreturn]] void RaiseZip(const QString& AText)
{
    throw EZipToolError(AText.toStdString());
}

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
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & KUnixFileTypeMask) == KUnixSymLink;
}

// The path segments of an entry name, without empty and "." segments.
QStringList EntrySegments(const QString& AName)
{
    QStringList segments = AName.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    segments.removeAll(QStringLiteral("."));
    return segments;
}

// Whether the canonical path is the root or below it.
bool IsInside(const QString& ACanonicalRoot, const QString& ACanonicalPath)
{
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
        if (info.isSymLink())
            RaiseZip(QStringLiteral("A link in the target folder is in the way: ") + path);
        if (info.exists() && !info.isDir())
            RaiseZip(QStringLiteral("A file in the target folder is in the way: ") + path);
        if (!info.exists() && !QDir().mkdir(path))
            RaiseZip(QStringLiteral("Cannot create the folder ") + path);
    }
    if (!IsInside(ACanonicalRoot, QFileInfo(path).canonicalFilePath()))
        RaiseZip(QStringLiteral("The folder leads out of the target: ") + path);
    return path;
}

void WriteEntry(zip_t* AArchive, const TZipEntryPlan& AEntry, const QString& ATarget)
{
    const QFileInfo info(ATarget);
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
    zip_fclose(file);
    if (!ok || total != AEntry.Size || !out.commit())
        RaiseZip(QStringLiteral("Cannot extract the entry ") + AEntry.Name);
}

} // namespace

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
        if (zip_stat_index(archive.Archive, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            RaiseZip(QStringLiteral("Cannot read the archive's entry list"));
        TZipEntryPlan entry;
        entry.Index = zip_uint64_t(i);
        entry.Name = QString::fromUtf8(st.name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.Size = st.size;
        entry.IsDir = entry.Name.endsWith(QLatin1Char('/'));
        if (!IsSafeZipEntryName(entry.Name))
            RaiseZip(QStringLiteral("Unsafe entry name: ") + entry.Name);
        if (IsSymLinkEntry(archive.Archive, entry.Index))
            RaiseZip(QStringLiteral("Link entry refused: ") + entry.Name);
        total += st.size;
        if (st.size > zip_uint64_t(AMaxTotalSize) || total > zip_uint64_t(AMaxTotalSize))
            RaiseZip(QStringLiteral("The archive is larger than allowed"));
        names << entry.Name;
        plan.push_back(entry);
    }

    // A path that one entry makes a file and another a folder cannot be extracted whole.
    QSet<QString> files;
    QSet<QString> folders;
    for (const TZipEntryPlan& entry : plan) {
        const QStringList segments = EntrySegments(entry.Name);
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
    const QString root = QDir::cleanPath(AFolder);
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        RaiseZip(QStringLiteral("Cannot resolve the folder ") + AFolder);
    // Every folder first, so that a link in the way refuses before any file is written.
    std::vector<QString> targets(plan.size());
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
    const int systemError = errno;
    zip_error_t error;
    zip_error_init_with_code(&error, ACode);
    if (systemError != 0 &&
        (ACode == ZIP_ER_OPEN || ACode == ZIP_ER_READ || ACode == ZIP_ER_WRITE || ACode == ZIP_ER_TMPOPEN))
        error.sys_err = systemError;
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

TZipWriter::TZipWriter(const QString& AZipFile, TTarget ATarget) : FFileName(AZipFile)
{
    if (ATarget == TTarget::File) {
        int errorCode = 0;
        FArchive = zip_open(QFile::encodeName(AZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
        if (!FArchive)
            throw EZipToolError(QStringLiteral("Cannot create the archive ") + AZipFile, ZipErrorText(errorCode));
        return;
    }
    // Written into memory first, then to the file in large writes on Commit.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw EZipToolError(QStringLiteral("Cannot create the archive ") + AZipFile, reason);
    }
    zip_error_fini(&error);
    // The archive owns the buffer; the writer keeps it past the archive's close to read it.
    zip_source_keep(buffer);
    FBuffer = buffer;
    FArchive = archive;
}

TZipWriter::~TZipWriter()
{
    if (FArchive)
        zip_discard(Archive(FArchive));
    if (FBuffer)
        zip_source_free(static_cast<zip_source_t*>(FBuffer));
    // The archives entries were taken from, once nothing reads them any more (their files
    // are unmapped after this).
    for (void* source : FSources)
        zip_discard(Archive(source));
}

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
    if (AUnixMode != 0 &&
        zip_file_set_external_attributes(Archive(FArchive), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         (KUnixRegularFile | (AUnixMode & 07777)) << 16) < 0)
        RaiseZip(QStringLiteral("Cannot set the permissions of the entry ") + AEntryName);
    return index;
}

void TZipWriter::AddFile(const QString& AEntryName, const QString& ALocalFile, quint32 AUnixMode, bool AStore)
{
    if (!FArchive || !IsSafeZipEntryName(AEntryName) || AEntryName.endsWith(QLatin1Char('/')))
        RaiseZip(QStringLiteral("Cannot add the entry ") + AEntryName);
    const QFileInfo info(ALocalFile);
    if (!info.isFile())
        RaiseZip(QStringLiteral("No file to add: ") + ALocalFile);
    NewEntry(AEntryName, zip_source_file(Archive(FArchive), QFile::encodeName(ALocalFile).constData(), 0, 0), AUnixMode,
             !AStore);
}

void TZipWriter::AddData(const QString& AEntryName, const QByteArray& AData, quint32 AUnixMode)
{
    if (!FArchive || !IsSafeZipEntryName(AEntryName) || AEntryName.endsWith(QLatin1Char('/')))
        RaiseZip(QStringLiteral("Cannot add the entry ") + AEntryName);
    // libzip reads the bytes when the archive is written: the source owns a copy.
    auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(AData.size(), 1))));
    if (!copy)
        RaiseZip(QStringLiteral("Out of memory"));
    memcpy(copy, AData.constData(), size_t(AData.size()));
    zip_source_t* source = zip_source_buffer(Archive(FArchive), copy, zip_uint64_t(AData.size()), 1);
    if (!source)
        free(copy);
    NewEntry(AEntryName, source, AUnixMode);
}

int TZipWriter::AddEntriesOf(const QString& AArchiveFile,
                             const std::function<QString(const QString& AName)>& AEntryName)
{
    if (!FArchive)
        RaiseZip(QStringLiteral("The archive is closed"));
    // Read from the file mapped into memory: the entries are copied without a system call
    // for every few kilobytes.
    zip_t* from = nullptr;
    auto mapped = std::make_unique<QFile>(AArchiveFile);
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
        FMapped.push_back(std::move(mapped));
    } else {
        int errorCode = 0;
        from = zip_open(QFile::encodeName(AArchiveFile).constData(), ZIP_RDONLY, &errorCode);
        if (!from)
            throw EZipToolError(QStringLiteral("Cannot open the archive ") + AArchiveFile, ZipErrorText(errorCode));
    }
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
            zip_source_free(source);
            RaiseZip(QStringLiteral("Cannot add the entry ") + entryName);
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(from, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            zip_file_set_external_attributes(Archive(FArchive), zip_uint64_t(index), 0, system, attributes) < 0)
            RaiseZip(QStringLiteral("Cannot set the permissions of the entry ") + entryName);
        ++added;
    }
    return added;
}

void TZipWriter::SetProgress(std::function<void(double AFraction)> AProgress)
{
    FProgress = std::move(AProgress);
}

void TZipWriter::SetCancelCheck(std::function<bool()> ACancelled)
{
    FCancelled = std::move(ACancelled);
}

void TZipWriter::Commit()
{
    if (!FArchive)
        RaiseZip(QStringLiteral("The archive is closed"));
    zip_t* archive = Archive(FArchive);
    if (FProgress)
        zip_register_progress_callback_with_state(
            archive, 0.01,
            [](zip_t*, double AFraction, void* AWriter) { static_cast<TZipWriter*>(AWriter)->FProgress(AFraction); },
            nullptr, this);
    if (FCancelled)
        zip_register_cancel_callback_with_state(
            archive, [](zip_t*, void* AWriter) { return static_cast<TZipWriter*>(AWriter)->FCancelled() ? 1 : 0; },
            nullptr, this);
    if (zip_close(archive) < 0) {
        const bool cancelled = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_CANCELLED;
        const QString text = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        FArchive = nullptr;
        if (cancelled)
            throw EZipCancelled(QStringLiteral("Cancelled: %1").arg(FFileName).toStdString());
        if (!FBuffer)
            QFile::remove(FFileName);
        throw EZipToolError(QStringLiteral("Cannot write the archive ") + FFileName, text);
    }
    FArchive = nullptr;
    if (FBuffer)
        WriteBuffer();
}

void TZipWriter::WriteBuffer()
{
    auto* buffer = static_cast<zip_source_t*>(FBuffer);
    // Replaces the target only once every byte is written, as libzip does.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EZipToolError(QStringLiteral("Cannot write the archive ") + FFileName, file.errorString());
    if (zip_source_open(buffer) < 0)
        throw EZipToolError(QStringLiteral("Cannot write the archive ") + FFileName,
                            QString::fromUtf8(zip_error_strerror(zip_source_error(buffer))));
    constexpr zip_uint64_t KChunk = 4 << 20;
    std::vector<char> chunk(KChunk);
    bool ok = true;
    QString reason;
    for (;;) {
        const zip_int64_t got = zip_source_read(buffer, chunk.data(), KChunk);
        if (got < 0) {
            ok = false;
            reason = QString::fromUtf8(zip_error_strerror(zip_source_error(buffer)));
        }
        if (got <= 0)
            break;
        if (file.write(chunk.data(), got) != got) {
            ok = false;
            reason = file.errorString();
            break;
        }
    }
    zip_source_close(buffer);
    if (ok && !file.commit()) {
        ok = false;
        reason = file.errorString();
    }
    if (!ok)
        throw EZipToolError(QStringLiteral("Cannot write the archive ") + FFileName, reason);
}
