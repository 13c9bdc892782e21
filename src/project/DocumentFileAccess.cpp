#include "project/DocumentFileAccess.h"

#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ProjectIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <pugixml.hpp>
#include <unistd.h>
#include <zip.h>

namespace {

// libzip turns every entry's DOS time into local time with mktime, and the C library reads
// the time-zone file again on each call while TZ is unset. Naming the default zone file
// (the same zone) lets it read the file once per process.
void ReadTimeZoneOnce()
{
    static const bool done = [] {
        if (std::getenv("TZ") == nullptr)
            setenv("TZ", ":/etc/localtime", 0);
        tzset();
        return true;
    }();
    (void)done;
}

QString ZipErrorText(zip_t* za)
{
    return za ? QString::fromUtf8(zip_strerror(za)) : QStringLiteral("zip error");
}

[[noreturn]] void RaiseZip(const QString& what, zip_t* za)
{
    throw TVantException(what + QStringLiteral(": ") + ZipErrorText(za));
}

// Bytes whose format is compressed already (JPEG, PNG, GIF, WebP): deflate gains nothing on
// them, so they are stored as they are.
bool IsPackedPicture(const QByteArray& ABytes)
{
    const auto startsWith = [&](qsizetype AAt, QByteArrayView AMagic) {
        return ABytes.size() >= AAt + AMagic.size() && QByteArrayView(ABytes).sliced(AAt, AMagic.size()) == AMagic;
    };
    return startsWith(0, "\xFF\xD8\xFF") || startsWith(0, "\x89PNG\r\n\x1A\n") || startsWith(0, "GIF87a") ||
        startsWith(0, "GIF89a") || (startsWith(0, "RIFF") && startsWith(8, "WEBP"));
}

} // namespace

// The bytes of an archive opened for writing, as libzip's source. It reads the archive it
// was opened on: bytes in memory (shared, never copied) or a file (read in large pieces at
// the places asked for). When libzip writes the archive at its close, it writes into bytes
// of its own, whose room is set aside at once, or through a file being written. Unchanged
// entries are copied from the one into the other with their compressed bytes as they are.
struct TArchiveBytes {
    explicit TArchiveBytes(const QByteArray& ABase) : Base(ABase), BaseSize(ABase.size()) { zip_error_init(&Error); }
    TArchiveBytes(int AFd, const TFileStamp& AStamp) : BaseFd(AFd), BaseSize(AStamp.Size), BaseStamp(AStamp)
    {
        zip_error_init(&Error);
    }
    ~TArchiveBytes()
    {
        if (BaseFd >= 0)
            ::close(BaseFd);
        zip_error_fini(&Error);
    }

    zip_int64_t Fail(int ACode, int ASystem = 0)
    {
        zip_error_set(&Error, ACode, ASystem);
        return -1;
    }
    zip_int64_t Read(void* AData, zip_uint64_t ALength);
    // The file read from has the size and modification time it was opened with (a file
    // written into meanwhile may have handed out bytes of another content).
    bool BaseUnchanged() const
    {
        const std::optional<TFileStamp> now = TFileStamp::Of(BaseFd);
        return now && now->Size == BaseStamp.Size && now->ModifiedNs == BaseStamp.ModifiedNs;
    }

    QByteArray Base;
    int BaseFd = -1;
    qint64 BaseSize = 0;
    TFileStamp BaseStamp; // of the file read from
    // A piece of the file read, and where it lies in the file.
    QByteArray Piece;
    qint64 PieceAt = 0;
    qint64 ReadAt = 0;
    // Where the archive is written: Sink when set, else Written.
    TSafeFileWriter* Sink = nullptr;
    QByteArray Written;
    qint64 WriteAt = 0;
    // The room set aside for the written bytes.
    qint64 Expected = 0;
    // The archive was written (empty when libzip removed it, as it does with no entries).
    bool Committed = false;
    // The failure of the file written through, passed on after libzip gives up.
    std::exception_ptr SinkFailure;
    zip_error_t Error;
};

zip_int64_t TArchiveBytes::Read(void* AData, zip_uint64_t ALength)
{
    const qint64 n = qMin(qint64(ALength), qMax<qint64>(0, BaseSize - ReadAt));
    if (n <= 0)
        return 0;
    if (BaseFd < 0) {
        std::memcpy(AData, Base.constData() + ReadAt, size_t(n));
        ReadAt += n;
        return n;
    }
    constexpr qint64 piece = 1 << 20;
    char* out = static_cast<char*>(AData);
    qint64 done = 0;
    while (done < n) {
        const qint64 at = ReadAt + done;
        if (at < PieceAt || at >= PieceAt + Piece.size()) {
            // libzip reads a few kilobytes at a time: the file is read a piece at once.
            Piece.resize(qMin(piece, BaseSize - at));
            qint64 filled = 0;
            while (filled < Piece.size()) {
                const ssize_t got =
                    ::pread(BaseFd, Piece.data() + filled, size_t(Piece.size() - filled), off_t(at + filled));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    Piece.clear();
                    return Fail(ZIP_ER_READ, got < 0 ? errno : EIO);
                }
                filled += got;
            }
            PieceAt = at;
        }
        const qint64 take = qMin(n - done, PieceAt + Piece.size() - at);
        std::memcpy(out + done, Piece.constData() + (at - PieceAt), size_t(take));
        done += take;
    }
    ReadAt += n;
    return n;
}

static zip_int64_t ArchiveBytesCallback(void* AState, void* AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
{
    auto* bytes = static_cast<TArchiveBytes*>(AState);
    switch (ACommand) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_OPEN:
        bytes->ReadAt = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return bytes->Read(AData, ALength);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, AData, ALength, &bytes->Error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(bytes->BaseSize);
        st->comp_size = st->size;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->mtime = std::time(nullptr);
        st->valid =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t at = zip_source_seek_compute_offset(
            zip_uint64_t(bytes->ReadAt), zip_uint64_t(bytes->BaseSize), AData, ALength, &bytes->Error);
        if (at < 0)
            return -1;
        bytes->ReadAt = at;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return bytes->ReadAt;
    case ZIP_SOURCE_BEGIN_WRITE:
        bytes->Written = QByteArray();
        bytes->Committed = false;
        bytes->WriteAt = 0;
        if (bytes->Sink)
            return 0;
        try {
            // Pages of the room never written to take no memory.
            bytes->Written.reserve(qsizetype(bytes->Expected));
        } catch (const std::bad_alloc&) {
            return bytes->Fail(ZIP_ER_MEMORY);
        }
        return 0;
    case ZIP_SOURCE_WRITE: {
        if (bytes->Sink) {
            try {
                bytes->Sink->Write(static_cast<const char*>(AData), qint64(ALength));
            } catch (...) {
                bytes->SinkFailure = std::current_exception();
                return bytes->Fail(ZIP_ER_WRITE);
            }
            return zip_int64_t(ALength);
        }
        const qint64 end = bytes->WriteAt + qint64(ALength);
        try {
            if (end > bytes->Written.size())
                bytes->Written.resize(end);
        } catch (const std::bad_alloc&) {
            return bytes->Fail(ZIP_ER_MEMORY);
        }
        if (ALength > 0)
            std::memcpy(bytes->Written.data() + bytes->WriteAt, AData, size_t(ALength));
        bytes->WriteAt = end;
        return zip_int64_t(ALength);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const qint64 size = bytes->Sink ? bytes->Sink->Size() : bytes->Written.size();
        const zip_int64_t at = zip_source_seek_compute_offset(zip_uint64_t(bytes->WriteAt), zip_uint64_t(size), AData,
                                                              ALength, &bytes->Error);
        if (at < 0)
            return -1;
        if (bytes->Sink) {
            try {
                bytes->Sink->Seek(at);
            } catch (...) {
                bytes->SinkFailure = std::current_exception();
                return bytes->Fail(ZIP_ER_SEEK);
            }
        }
        bytes->WriteAt = at;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return bytes->Sink ? bytes->Sink->Pos() : bytes->WriteAt;
    case ZIP_SOURCE_COMMIT_WRITE:
        bytes->Committed = true;
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        bytes->Written = QByteArray();
        return 0;
    case ZIP_SOURCE_REMOVE:
        bytes->Written = QByteArray();
        bytes->Committed = true;
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&bytes->Error, AData, ALength);
    case ZIP_SOURCE_FREE:
        delete bytes;
        return 0;
    default:
        return bytes->Fail(ZIP_ER_OPNOTSUPP);
    }
}

namespace {

// Whether the sizes the archive's directory declares add up to more than ALimit. An entry
// without a declared size is left out: reading it stops at the entry limit, and an entry
// beyond that limit fails alone, when it is read.
bool DeclaredSizesExceed(zip_t* AArchive, qint64 ALimit)
{
    const zip_int64_t count = zip_get_num_entries(AArchive, 0);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(AArchive, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        total += qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(ALimit) + 1));
        if (total > ALimit)
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// TVantDocumentDesktopStrategy
// ---------------------------------------------------------------------------

TVantDocumentDesktopStrategy::~TVantDocumentDesktopStrategy()
{
    Discard();
}

void TVantDocumentDesktopStrategy::Discard()
{
    if (ZipFile)
        zip_discard(ZipFile);
    ZipFile = nullptr;
    if (FSource)
        zip_source_free(FSource);
    FSource = nullptr;
    FBytes = nullptr;
    FRawSources.clear();
    FAddedBytes = 0;
    FReadsOthers = false;
    FStream = nullptr;
    FOriginal.clear();
    FAdded.clear();
    FChanged = false;
    FReader = nullptr;
    FLocatedPath.clear();
    FLocatedIndex = -1;
}

void TVantDocumentDesktopStrategy::ReadThrough(QByteArray& stream, TDocumentOpenMode openMode,
                                               TVantDocumentDesktopStrategy& reader)
{
    if (ZipFile || FReader)
        throw TVantException(QStringLiteral("zip object is not freed."));
    if (!reader.ZipFile)
        throw TVantException(QStringLiteral("zip archive is not open."));
    FReader = &reader;
    FReaderMode = openMode;
    FWritable = false;
    FStream = &stream;
    FChanged = false;
}

void TVantDocumentDesktopStrategy::BeforeSave(QByteArray& stream, TDocumentOpenMode openMode)
{
    if (ZipFile || FReader)
        throw TVantException(QStringLiteral("zip object is not freed."));
    ReadTimeZoneOnce();
    FWritable = openMode == omReadWrite;
    FOriginal = stream; // shares the bytes; the caller's copy may change freely
    if (FWritable) {
        // Read from the caller's bytes as they are and written into new ones: the bytes
        // opened on are neither copied nor changed.
        OpenSource(new TArchiveBytes(FOriginal));
    } else {
        zip_error_t error;
        zip_error_init(&error);
        FSource = zip_source_buffer_create(FOriginal.isEmpty() ? nullptr : FOriginal.constData(),
                                           zip_uint64_t(FOriginal.size()), 0, &error);
        if (!FSource) {
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            FOriginal.clear();
            throw TVantException(QStringLiteral("zip archive could not be opened: ") + text);
        }
        zip_error_fini(&error);
        OpenSource(nullptr);
    }
    // A read-only archive writes nothing back: it keeps no pointer to the caller's bytes.
    FStream = FWritable ? &stream : nullptr;
}

void TVantDocumentDesktopStrategy::OpenFileForWriting(int AFd, const TFileStamp* AExpected)
{
    struct stat st {};
    if (ZipFile || FReader || AFd < 0 || ::fstat(AFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (AFd >= 0)
            ::close(AFd);
        throw TVantException(ZipFile || FReader ? QStringLiteral("zip object is not freed.")
                                                : QStringLiteral("zip archive could not be opened: no file"));
    }
    const TFileStamp stamp = TFileStamp::Of(st);
    if (AExpected && stamp != *AExpected) {
        ::close(AFd);
        throw TVantException(QStringLiteral("zip archive could not be opened: the file was changed"));
    }
    ReadTimeZoneOnce();
    FWritable = true;
    FOriginal.clear();
    OpenSource(new TArchiveBytes(AFd, stamp));
    FStream = nullptr;
}

void TVantDocumentDesktopStrategy::OpenSource(TArchiveBytes* ABytes)
{
    zip_error_t error;
    zip_error_init(&error);
    if (ABytes) {
        FBytes = ABytes;
        FSource = zip_source_function_create(ArchiveBytesCallback, FBytes, &error);
        if (!FSource) {
            delete FBytes;
            FBytes = nullptr;
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            FOriginal.clear();
            throw TVantException(QStringLiteral("zip archive could not be opened: ") + text);
        }
    }
    const int flags = FWritable ? ZIP_CREATE : ZIP_RDONLY;
    ZipFile = zip_open_from_source(FSource, flags, &error);
    if (!ZipFile) {
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        zip_source_free(FSource);
        FSource = nullptr;
        FBytes = nullptr;
        FOriginal.clear();
        throw TVantException(QStringLiteral("zip archive could not be opened: ") + text);
    }
    zip_error_fini(&error);
    // Our own reference: the written bytes outlive the archive, and Discard frees both
    // on every path.
    zip_source_keep(FSource);
    try {
        CheckDeclaredSizes();
    } catch (...) {
        Discard();
        throw;
    }
    FChanged = false;
}

void TVantDocumentDesktopStrategy::AfterSaveInto(TSafeFileWriter& AFile)
{
    if (!ZipFile || !FBytes) {
        Discard();
        throw TVantException(QStringLiteral("zip archive is not open for writing."));
    }
    if (!FChanged) {
        // libzip writes nothing of an unchanged archive: its bytes are copied as they are.
        zip_discard(ZipFile);
        ZipFile = nullptr;
        try {
            FBytes->ReadAt = 0;
            char chunk[64 * 1024];
            for (;;) {
                const zip_int64_t n = FBytes->Read(chunk, sizeof chunk);
                if (n < 0)
                    throw TVantException(QStringLiteral("zip archive could not be read"));
                if (n == 0)
                    break;
                AFile.Write(chunk, n);
            }
            if (FBytes->BaseFd >= 0 && !FBytes->BaseUnchanged())
                throw TVantException(QStringLiteral("zip archive could not be read: the file was changed"));
        } catch (...) {
            Discard();
            throw;
        }
        Discard();
        return;
    }
    FBytes->Sink = &AFile;
    if (zip_close(ZipFile) < 0) {
        const QString text = ZipErrorText(ZipFile);
        const std::exception_ptr failure = FBytes->SinkFailure;
        Discard();
        if (failure)
            std::rethrow_exception(failure);
        throw TVantException(QStringLiteral("zip archive could not be written: ") + text);
    }
    ZipFile = nullptr;
    const bool committed = FBytes->Committed;
    const bool unchanged = FBytes->BaseFd < 0 || FBytes->BaseUnchanged();
    Discard();
    if (!committed)
        throw TVantException(QStringLiteral("zip archive could not be written"));
    // Entries copied from a file written into meanwhile may be of another content.
    if (!unchanged)
        throw TVantException(QStringLiteral("zip archive could not be read: the file was changed"));
}

qint64 TVantDocumentDesktopStrategy::ExpectedSize() const
{
    qint64 expected = (FBytes ? FBytes->BaseSize : FOriginal.size()) + FAddedBytes;
    for (const QByteArray& added : FAdded)
        expected += added.size();
    return expected;
}

void TVantDocumentDesktopStrategy::CheckDeclaredSizes() const
{
    if (DeclaredSizesExceed(ZipFile, MaxArchiveSize))
        throw EFormatError(QStringLiteral("The archive unpacks to more than %1 bytes.").arg(MaxArchiveSize));
}

void TVantDocumentDesktopStrategy::AfterSave()
{
    if (!ZipFile) {
        // Read through a reader and never changed: nothing to write back.
        Discard();
        return;
    }
    if (FWritable && !FStream) {
        // Opened on a file to be written through a file writer: closed unwritten here.
        Discard();
        return;
    }
    const bool changed = FChanged && FWritable;
    if (FBytes) // room for the archive as it was and what was added to it
        FBytes->Expected = ExpectedSize() + 64 * 1024;
    if (zip_close(ZipFile) < 0) {
        const QString text = ZipErrorText(ZipFile);
        Discard();
        throw TVantException(QStringLiteral("zip archive could not be written: ") + text);
    }
    ZipFile = nullptr;
    if (changed) {
        if (!FBytes || !FBytes->Committed) {
            Discard();
            throw TVantException(QStringLiteral("zip archive could not be written"));
        }
        *FStream = std::move(FBytes->Written);
    }
    Discard();
}

void TVantDocumentDesktopStrategy::CheckOpen() const
{
    if (!Archive())
        throw TVantException(QStringLiteral("zip archive is not open."));
}

void TVantDocumentDesktopStrategy::CheckWritable()
{
    CheckOpen();
    if (FReader && FReaderMode == omReadWrite) {
        // The first change: from now on the own, writable copy is read and written.
        QByteArray* stream = FStream;
        FReader = nullptr;
        FStream = nullptr;
        FLocatedPath.clear();
        BeforeSave(*stream, omReadWrite);
    }
    if (!FWritable)
        throw TVantException(QStringLiteral("zip archive is open read-only."));
}

qint64 TVantDocumentDesktopStrategy::Locate(const QString& path) const
{
    CheckOpen();
    if (FReader)
        return FReader->Locate(path);
    if (!FLocatedPath.isEmpty() && path == FLocatedPath)
        return FLocatedIndex;
    // Names are short: converted on the stack, not on the heap.
    QStringEncoder encoder(QStringEncoder::Utf8);
    QVarLengthArray<char, 256> name(encoder.requiredSpace(path.size()) + 1);
    *encoder.appendToBuffer(name.data(), path) = '\0';
    const qint64 index = zip_name_locate(ZipFile, name.constData(), 0);
    FLocatedPath = path;
    FLocatedIndex = index;
    return index;
}

qint64 TVantDocumentDesktopStrategy::LocateName(const char* utf8Name) const
{
    CheckOpen();
    return zip_name_locate(Archive(), utf8Name, 0);
}

qint64 TVantDocumentDesktopStrategy::EntryCount() const
{
    CheckOpen();
    return qMax<qint64>(zip_get_num_entries(Archive(), 0), 0);
}

bool TVantDocumentDesktopStrategy::HasEntryBelow(const char* utf8Prefix) const
{
    CheckOpen();
    zip_t* const archive = Archive();
    const size_t length = std::strlen(utf8Prefix);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Most names differ at once: the first byte is compared without a call.
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name && (length == 0 || name[0] == utf8Prefix[0]) && std::strncmp(name, utf8Prefix, length) == 0)
            return true;
    }
    return false;
}

QByteArray TVantDocumentDesktopStrategy::GetResource(const QString& path)
{
    const auto added = FAdded.constFind(path);
    if (added != FAdded.constEnd()) {
        CheckOpen();
        return *added;
    }
    const qint64 index = Locate(path);
    if (index < 0)
        throw TVantException(QStringLiteral("Entry not found: ") + path);
    return ReadEntry(index, path);
}

QByteArray TVantDocumentDesktopStrategy::GetResourceAt(qint64 index) const
{
    CheckOpen();
    const char* name = index >= 0 ? zip_get_name(Archive(), zip_uint64_t(index), 0) : nullptr;
    if (!name)
        throw TVantException(QStringLiteral("Entry not found: #%1").arg(index));
    return ReadEntry(index, QString::fromUtf8(name));
}

const char* TVantDocumentDesktopStrategy::RawNameAt(qint64 index) const
{
    CheckOpen();
    return index < 0 ? nullptr : zip_get_name(Archive(), zip_uint64_t(index), ZIP_FL_ENC_RAW);
}

qint64 TVantDocumentDesktopStrategy::DeclaredSizeAt(qint64 index) const
{
    CheckOpen();
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(Archive(), zip_uint64_t(index), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(st.size);
}

bool TVantDocumentDesktopStrategy::StoredBytesReadableAt(qint64 index) const
{
    CheckOpen();
    zip_t* const archive = Archive();
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(archive, zip_uint64_t(index), 0, &st) < 0 || !(st.valid & ZIP_STAT_COMP_SIZE))
        return false;
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), ZIP_FL_COMPRESSED);
    if (!file)
        return false;
    char chunk[16 * 1024];
    zip_uint64_t read = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n <= 0) {
            zip_fclose(file);
            return n == 0 && read == st.comp_size;
        }
        read += zip_uint64_t(n);
    }
}

QByteArray TVantDocumentDesktopStrategy::ReadEntry(qint64 index, const QString& path) const
{
    zip_t* const archive = Archive();
    const auto unreadable = [&](const QString& reason) {
        return EFormatError(QStringLiteral("Entry could not be read: ") + path + QStringLiteral(": ") + reason);
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) < 0)
        throw unreadable(ZipErrorText(archive));
    // The declared size is what the bytes must unpack to; nothing is allocated from it
    // beyond what the stored bytes can unpack to, and unpacking stops as soon as they
    // pass it.
    const qint64 limit =
        (st.valid & ZIP_STAT_SIZE) ? qint64(qMin<zip_uint64_t>(st.size, MaxEntrySize + 1)) : MaxEntrySize;
    if (limit > MaxEntrySize)
        throw unreadable(QStringLiteral("it unpacks to more than %1 bytes").arg(MaxEntrySize));
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        throw unreadable(ZipErrorText(archive));
    constexpr qint64 chunk = 64 * 1024;
    constexpr qint64 atOnce = 16 << 20;
    // One byte more than the limit tells an entry that unpacks to more. Stored bytes
    // unpack to themselves, deflated ones to at most 1032 times their size: up to that
    // (and up to 16 MiB) the buffer is allocated at once, past it it grows as bytes come.
    qint64 size = qMin(limit + 1, chunk);
    if ((st.valid & ZIP_STAT_COMP_SIZE) && (st.valid & ZIP_STAT_COMP_METHOD) &&
        (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE)) {
        const qint64 stored = qint64(qMin<zip_uint64_t>(st.comp_size, zip_uint64_t(MaxEntrySize)));
        const qint64 most = st.comp_method == ZIP_CM_STORE ? stored : stored * 1032 + 1032;
        size = qMin(qMin(limit + 1, atOnce), qMax(size, most + 1));
    }
    QByteArray result(size, Qt::Uninitialized);
    qint64 filled = 0;
    try {
        for (;;) {
            if (filled == result.size())
                result.resize(qMin(limit + 1, qMax(filled + chunk, filled * 2)));
            const zip_int64_t n = zip_fread(file, result.data() + filled, zip_uint64_t(result.size() - filled));
            if (n < 0)
                throw unreadable(QString::fromUtf8(zip_file_strerror(file)));
            if (n == 0)
                break;
            filled += n;
            if (filled > limit)
                throw unreadable(QStringLiteral("it unpacks to more than its declared size"));
        }
        if ((st.valid & ZIP_STAT_SIZE) && filled != limit)
            throw unreadable(QStringLiteral("it unpacks to less than its declared size"));
    } catch (...) {
        zip_fclose(file);
        throw;
    }
    zip_fclose(file);
    result.resize(filled);
    return result;
}

qint64 TVantDocumentDesktopStrategy::AddSource(const QString& path, zip_source_t* source, const QByteArray& kept)
{
    if (!source)
        RaiseZip(QStringLiteral("Entry could not be written: ") + path, ZipFile);
    const zip_int64_t index =
        zip_file_add(ZipFile, path.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        RaiseZip(QStringLiteral("Entry could not be written: ") + path, ZipFile);
    }
    FAdded.insert(path, kept);
    FChanged = true;
    FLocatedPath.clear();
    return index;
}

void TVantDocumentDesktopStrategy::AddResource(const QString& path, const QByteArray& bytes)
{
    CheckWritable();
    // libzip reads the data only when the archive is closed: keep the bytes until then.
    // The bytes an earlier source of this name refers to stay alive until it is replaced.
    [[maybe_unused]] const QByteArray previous = FAdded.value(path);
    const QByteArray kept = bytes;
    zip_source_t* source =
        zip_source_buffer(ZipFile, kept.isEmpty() ? nullptr : kept.constData(), zip_uint64_t(kept.size()), 0);
    const qint64 index = AddSource(path, source, kept);
    const zip_int32_t method = IsPackedPicture(kept) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(ZipFile, zip_uint64_t(index), method, 0) < 0)
        RaiseZip(QStringLiteral("Entry could not be written: ") + path, ZipFile);
}

void TVantDocumentDesktopStrategy::AddFileResource(const QString& path, const QString& AFileName)
{
    CheckWritable();
    // The head tells the method; the file is read when the archive is written.
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TVantException(QStringLiteral("The file \"%1\" could not be read.").arg(AFileName));
    const QByteArray head = file.read(16);
    const qint64 size = file.size();
    file.close();
    [[maybe_unused]] const QByteArray previous = FAdded.value(path);
    zip_source_t* source = zip_source_file(ZipFile, QFile::encodeName(AFileName).constData(), 0, -1);
    const qint64 index = AddSource(path, source, QByteArray());
    // Read back before the archive is written it would be nothing: it is not kept.
    FAdded.remove(path);
    FAddedBytes += size;
    const zip_int32_t method = IsPackedPicture(head) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(ZipFile, zip_uint64_t(index), method, 0) < 0)
        RaiseZip(QStringLiteral("Entry could not be written: ") + path, ZipFile);
}

void TVantDocumentDesktopStrategy::AddRawResource(const QString& path, const TVantDocumentDesktopStrategy& source,
                                                  const QString& sourcePath)
{
    CheckWritable();
    const qint64 sourceIndex = source.Locate(sourcePath);
    if (sourceIndex < 0)
        throw TVantException(QStringLiteral("Entry not found: ") + sourcePath);
    AddRawResourceAt(path, source, sourceIndex);
}

void TVantDocumentDesktopStrategy::AddRawResourceAt(const QString& path, const TVantDocumentDesktopStrategy& source,
                                                    qint64 sourceIndex)
{
    CheckWritable();
    // libzip reads the source entry only when this archive is closed: an entry whose
    // stored bytes cannot be read (its head damaged, its bytes past the archive's end,
    // encrypted) would fail the whole archive then. It is refused here instead.
    if (!source.StoredBytesReadableAt(sourceIndex))
        throw TVantException(QStringLiteral("Entry could not be copied as stored: ") + path);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(source.Archive(), zip_uint64_t(sourceIndex), 0, &st) < 0 || !(st.valid & ZIP_STAT_COMP_METHOD))
        throw TVantException(QStringLiteral("Entry could not be copied as stored: ") + path);
    // The entry is read when this archive is written, which may be on another thread than
    // the one reading the source: it is read through an archive of this one's own, opened
    // on the same bytes (the same entries at the same places), unless the source has
    // changes of its own.
    zip_t* from = source.Archive();
    if (const QByteArray* bytes = source.BytesRead()) {
        const auto same = std::find_if(FRawSources.begin(), FRawSources.end(), [&](const auto& AReader) {
            return AReader->FOriginal.constData() == bytes->constData() && AReader->FOriginal.size() == bytes->size();
        });
        if (same != FRawSources.end()) {
            from = (*same)->ZipFile;
        } else {
            auto reader = std::make_unique<TVantDocumentDesktopStrategy>();
            QByteArray shared = *bytes;
            reader->BeforeSave(shared, omRead);
            from = reader->ZipFile;
            FRawSources.push_back(std::move(reader));
        }
    } else {
        FReadsOthers = true;
    }
    [[maybe_unused]] const QByteArray previous = FAdded.value(path);
    // A whole entry taken from another archive keeps its compressed bytes, method and CRC:
    // libzip packs it anew unless the entry's method is set to the one it has.
    zip_source_t* raw = zip_source_zip(ZipFile, from, zip_uint64_t(sourceIndex), ZIP_FL_COMPRESSED, 0, -1);
    const qint64 index = AddSource(path, raw, QByteArray());
    if (zip_set_file_compression(ZipFile, zip_uint64_t(index), st.comp_method, 0) < 0)
        RaiseZip(QStringLiteral("Entry could not be written: ") + path, ZipFile);
    // Read back it would be the stored bytes, not what they unpack to.
    FAdded.remove(path);
    FAddedBytes += (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
}

const QByteArray* TVantDocumentDesktopStrategy::BytesRead() const
{
    if (FReader)
        return FReader->BytesRead();
    return ZipFile && !FWritable ? &FOriginal : nullptr;
}

void TVantDocumentDesktopStrategy::RemoveResource(const QString& path)
{
    CheckWritable();
    const qint64 index = Locate(path);
    if (index < 0)
        return;
    if (zip_delete(ZipFile, zip_uint64_t(index)) < 0)
        RaiseZip(QStringLiteral("Entry could not be removed: ") + path, ZipFile);
    FAdded.remove(path);
    FChanged = true;
    FLocatedPath.clear();
}

bool TVantDocumentDesktopStrategy::IsExist(const QString& path)
{
    return Locate(path) >= 0;
}

QStringList TVantDocumentDesktopStrategy::GetFileNames()
{
    CheckOpen();
    zip_t* const archive = Archive();
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    names.reserve(qsizetype(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name) // deleted entries have no name
            names.append(QString::fromUtf8(name));
    }
    return names;
}

QStringList TVantDocumentDesktopStrategy::GetFileNames(const QString& folder)
{
    CheckOpen();
    zip_t* const archive = Archive();
    const QByteArray prefix = (folder + QLatin1Char('/')).toUtf8();
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Only the names below the folder are converted.
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name && std::strncmp(name, prefix.constData(), size_t(prefix.size())) == 0)
            names.append(QString::fromUtf8(name));
    }
    return names;
}

// ---------------------------------------------------------------------------
// TVantDocumentDesktopProxy
// ---------------------------------------------------------------------------

TVantDocumentDesktopProxy::TVantDocumentDesktopProxy()
{
    CacheStream.reserve(50);
}

// The archive reader is only read, never written: whoever holds it last lets it go.
TVantDocumentDesktopProxy::~TVantDocumentDesktopProxy() = default;

bool TVantDocumentDesktopProxy::IsExist(const QString& id) const
{
    return CacheStream.contains(id) || FArchiveEntries.contains(id);
}

QByteArray TVantDocumentDesktopProxy::ReadArchiveEntry(qint64 index) const
{
    if (!FArchiveReader)
        throw TVantException(QStringLiteral("ID not exist."));
    return FArchiveReader->GetResourceAt(index);
}

bool TVantDocumentDesktopProxy::CopyStoredStream(const QString& id, IDocumentStrategy& target, const QString& path)
{
    auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(&target);
    const auto entry = FArchiveEntries.constFind(id);
    if (!archive || !FArchiveReader || entry == FArchiveEntries.constEnd())
        return false;
    archive->AddRawResourceAt(path, *FArchiveReader, *entry);
    return true;
}

QByteArray TVantDocumentDesktopProxy::ExtractStream(const QString& id) const
{
    const auto cached = CacheStream.constFind(id);
    if (cached != CacheStream.constEnd())
        return *cached;
    const auto entry = FArchiveEntries.constFind(id);
    if (entry != FArchiveEntries.constEnd())
        return ReadArchiveEntry(*entry);
    throw TVantException(QStringLiteral("ID not exist."));
}

std::optional<QByteArray> TVantDocumentDesktopProxy::GetStream(const QString& id)
{
    const auto cached = CacheStream.find(id);
    if (cached != CacheStream.end()) {
        QByteArray stream = std::move(*cached);
        CacheStream.erase(cached);
        return stream;
    }
    const auto entry = FArchiveEntries.find(id);
    if (entry != FArchiveEntries.end()) {
        QByteArray stream = ReadArchiveEntry(*entry);
        FArchiveEntries.erase(entry);
        return stream;
    }
    return std::nullopt;
}

void TVantDocumentDesktopProxy::AddStream(const QString& id, const QByteArray& stream)
{
    Q_ASSERT(!id.isEmpty());
    if (id.isEmpty())
        throw TVantException(QStringLiteral("ID is empty."));
    FArchiveEntries.remove(id);
    CacheStream.insert(id, stream);
}

void TVantDocumentDesktopProxy::RemoveStream(const QString& id)
{
    CacheStream.remove(id);
    FArchiveEntries.remove(id);
}

void TVantDocumentDesktopProxy::AttachArchive(const QByteArray& archive)
{
    auto reader = std::make_shared<TVantDocumentDesktopStrategy>();
    QByteArray bytes = archive;
    reader->BeforeSave(bytes, omRead);
    AttachArchive(archive, std::move(reader));
}

void TVantDocumentDesktopProxy::AttachArchive(const QByteArray& archive,
                                              std::shared_ptr<TVantDocumentDesktopStrategy> reader)
{
    if (FArchiveReader) {
        // Streams still waiting in the previous archive are read before it is let go.
        for (auto it = FArchiveEntries.cbegin(); it != FArchiveEntries.cend(); ++it)
            CacheStream.insert(it.key().Text, FArchiveReader->GetResourceAt(it.value()));
        FArchiveEntries.clear();
        FArchiveReader.reset();
    }
    FArchive = archive;
    FArchiveReader = std::move(reader);
}

void TVantDocumentDesktopProxy::AddArchiveStream(const QString& id, const QString& path)
{
    Q_ASSERT(!id.isEmpty());
    if (!FArchiveReader)
        throw TVantException(QStringLiteral("No archive attached."));
    const qint64 index = FArchiveReader->LocateName(path.toUtf8().constData());
    if (index < 0)
        throw TVantException(QStringLiteral("Entry not found: ") + path);
    AddArchiveEntry(id, index);
}

void TVantDocumentDesktopProxy::AddArchiveEntry(const QString& id, qint64 index)
{
    Q_ASSERT(!id.isEmpty() && index >= 0);
    if (!FArchiveReader)
        throw TVantException(QStringLiteral("No archive attached."));
    CacheStream.remove(id);
    // The key is made once and moved in (one reference more to the id, not three).
    FArchiveEntries.emplace(TStringKey(id), index);
}

// ---------------------------------------------------------------------------

std::optional<TFileStamp> TFileStamp::Of(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return Of(st);
}

TFileStamp TFileStamp::Of(const struct stat& st)
{
    TFileStamp stamp;
    stamp.Device = quint64(st.st_dev);
    stamp.Inode = quint64(st.st_ino);
    stamp.Size = qint64(st.st_size);
    stamp.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ChangedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

TCheckedProjectFile::TCheckedProjectFile() = default;
TCheckedProjectFile::~TCheckedProjectFile() = default;

namespace {

QString CheckProjectArchiveFileRead(const QString& AFileName, const QString& AIndexName,
                                    std::unique_ptr<TCheckedProjectFile>* AChecked)
{
    // Only a plain file (a device or a pipe could block or hand out bytes without end),
    // read whole once: the opening goes on with these bytes, the archive's directory read
    // from them and the index parsed here.
    const QByteArray path = QFile::encodeName(AFileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES ? QStringLiteral("没有读取该文件的权限")
            : errno == ENOENT  ? QStringLiteral("它不是一个文件")
                               : QStringLiteral("无法读取文件");
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return QStringLiteral("它不是一个文件");
    const TFileStamp stamp = TFileStamp::Of(st);
    if (stamp.Size == 0)
        return QStringLiteral("文件是空的");
    if (stamp.Size > TVantDocumentDesktopStrategy::MaxArchiveSize)
        return QStringLiteral("文件过大");
    auto checked = std::make_unique<TCheckedProjectFile>();
    checked->Bytes = QByteArray(stamp.Size, Qt::Uninitialized);
    for (qint64 done = 0; done < stamp.Size;) {
        const ssize_t n = ::read(fd, checked->Bytes.data() + done, size_t(stamp.Size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QStringLiteral("无法读取文件");
        done += n;
    }
    checked->FileName = AFileName;
    checked->Stamp = stamp;
    checked->Reader = std::make_shared<TVantDocumentDesktopStrategy>();
    TVantDocumentDesktopStrategy& reader = *checked->Reader;
    try {
        reader.BeforeSave(checked->Bytes, omRead);
    } catch (const EFormatError&) {
        return QStringLiteral("项目解压后过大");
    } catch (const std::exception&) {
        return QStringLiteral("它不是Vantplex项目文件（无法作为项目压缩包读取）");
    }
    const qint64 index = reader.LocateName(AIndexName.toUtf8().constData());
    const qint64 size = index < 0 ? -1 : reader.DeclaredSizeAt(index);
    if (size < 0)
        return QStringLiteral("它不是Vantplex项目文件（缺少项目索引）");
    if (size > TVantDocumentDesktopStrategy::MaxEntrySize)
        return QStringLiteral("项目索引过大");
    QByteArray bytes;
    try {
        bytes = reader.GetResourceAt(index);
    } catch (const std::exception&) {
        return QStringLiteral("项目索引已损坏");
    }
    checked->Index = std::make_unique<pugi::xml_document>();
    QString parseError;
    if (!XmlLoadBounded(*checked->Index, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto, &parseError) ||
        !checked->Index->document_element())
        return QStringLiteral("项目索引已损坏");
    const QString problem = TVantProjectIndex::IndexProblem(*checked->Index);
    if (!problem.isEmpty())
        return problem;
    if (AChecked)
        *AChecked = std::move(checked);
    return QString();
}

} // namespace

bool ArchiveFileHasEntry(const QString& AFileName, const QString& AEntryName)
{
    ReadTimeZoneOnce();
    // The directory is read and checked against every entry's head; no entry is read.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return false;
    const bool has = zip_name_locate(archive, AEntryName.toUtf8().constData(), 0) >= 0;
    zip_discard(archive);
    return has;
}

QString CheckProjectArchiveFile(const QString& AFileName, const QString& AIndexName,
                                std::unique_ptr<TCheckedProjectFile>* AChecked)
{
    if (AChecked)
        AChecked->reset();
    // A file within the limits may still be more than the memory left for it.
    try {
        return CheckProjectArchiveFileRead(AFileName, AIndexName, AChecked);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("文件过大");
    }
}
