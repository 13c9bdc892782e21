#pragma once
// The desktop implementations of the project archive access and of the page-stream
// cache. The archive is a ZIP file held entirely in memory (a QByteArray); entries are
// read, replaced, added and removed in place, and closing writes the updated archive
// back into the same byte array. Entries that were not touched are copied through with
// their compressed bytes and CRCs unchanged.

#include "foundation/core/StringKey.h"
#include "project/VantPageFactory.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace pugi {
class xml_document;
}

struct stat;
typedef struct zip zip_t;
typedef struct zip_source zip_source_t;
// The bytes a writable archive reads and writes (DocumentFileAccess.cpp).
struct TArchiveBytes;
class TSafeFileWriter;
struct TFileStamp;

class TVantDocumentDesktopStrategy : public IDocumentStrategy {
public:
    // Limits on what an archive unpacks to, as its directory declares it: all entries
    // together at most MaxArchiveSize bytes (checked when it opens), one entry at most
    // MaxEntrySize (checked when it is read). An entry is never unpacked beyond its
    // declared size, so the declared sizes bound what reading takes. Archives and entries
    // beyond them raise EFormatError.
    static constexpr qint64 MaxEntrySize = qint64(256) << 20;
    static constexpr qint64 MaxArchiveSize = qint64(2) << 30;

    TVantDocumentDesktopStrategy() = default;
    ~TVantDocumentDesktopStrategy() override;
    TVantDocumentDesktopStrategy(const TVantDocumentDesktopStrategy&) = delete;
    TVantDocumentDesktopStrategy& operator=(const TVantDocumentDesktopStrategy&) = delete;

    // Opens the archive held by stream: read-write for omReadWrite (an empty stream
    // becomes a new, empty archive), read-only otherwise. The stream must outlive the
    // open archive; AfterSave writes the result back into it. The bytes are shared, never
    // copied: changes are written into new bytes. An open archive is used by one thread at
    // a time; one that holds no reference to another open archive (see AddRawResource)
    // may be closed on another thread than it was changed on. Bytes that are no archive
    // raise TVantException, an archive beyond the size limits EFormatError.
    void BeforeSave(QByteArray& stream, TDocumentOpenMode openMode) override;
    // Opens the archive held by the file AFd (a descriptor this archive takes over and
    // closes) read-write: entries are read from the file where they lie, and the archive
    // is written by AfterSaveInto only, through a file writer. With AExpected, raises
    // TVantException unless the file has that stamp (the content it was known by). The
    // file must stay as it is until the archive is written: AfterSaveInto raises when its
    // size or modification time changed meanwhile.
    void OpenFileForWriting(int AFd, const TFileStamp* AExpected = nullptr);
    // Closes the archive writing it through AFile (an archive without changes is copied
    // as it is). The archive object is released also when writing fails, which raises the
    // writer's EFileSaveError or TVantException.
    void AfterSaveInto(TSafeFileWriter& AFile);
    // Like BeforeSave, but reads through reader, an open archive of the same bytes that
    // must stay open until AfterSave, so that the archive's directory is read once. In
    // read-write mode the archive opens for writing at the first change; until then
    // AfterSave writes nothing back.
    void ReadThrough(QByteArray& stream, TDocumentOpenMode openMode, TVantDocumentDesktopStrategy& reader);
    // Closes the archive; in read-write mode the updated archive replaces the stream's
    // bytes (one opened on a file is let go unwritten). The archive object is released
    // also when closing fails.
    void AfterSave() override;
    // The entry's decompressed bytes; raises when there is no such entry, and
    // EFormatError when its bytes do not unpack to what the directory declares.
    QByteArray GetResource(const QString& path) override;
    // Replaces the entry of that name or adds a new one: deflated, or stored as they are
    // for bytes whose format is compressed already (JPEG, PNG, GIF and WebP pictures).
    void AddResource(const QString& path, const QByteArray& bytes) override;
    // Replaces the entry of that name or adds one with the bytes of the file AFileName, read
    // when the archive is written (on the thread that closes it), stored or deflated as
    // AddResource would. The file must stay as it is until then; one that cannot be read
    // now raises TVantException.
    void AddFileResource(const QString& path, const QString& AFileName);
    // Replaces the entry of that name or adds one with the stored (compressed) bytes and
    // checksum of sourcePath in source, copied as they are without unpacking them.
    // source need not stay open: a source that is only read (BytesRead) is read through
    // an archive of this one's own on the same bytes, so that this archive can be closed
    // on another thread; any other source must stay open until this archive is closed.
    // Raises, adding nothing, when the stored bytes cannot be read (StoredBytesReadableAt).
    void AddRawResource(const QString& path, const TVantDocumentDesktopStrategy& source, const QString& sourcePath);
    // Like AddRawResource, with the entry of source given by its index.
    void AddRawResourceAt(const QString& path, const TVantDocumentDesktopStrategy& source, qint64 sourceIndex);
    // Deletes the entry when it exists.
    void RemoveResource(const QString& path) override;
    // An entry of exactly this name exists.
    bool IsExist(const QString& path) override;
    // The index of the entry of exactly this name (UTF-8, zero-terminated) in the archive
    // read; -1 when there is none. Indexes stay valid while the archive is only read.
    qint64 LocateName(const char* utf8Name) const;
    // The number of entries of the archive read.
    qint64 EntryCount() const;
    // Some entry name of the archive read begins with utf8Prefix.
    bool HasEntryBelow(const char* utf8Prefix) const;
    // The decompressed bytes of the entry at index of the archive read; raises like
    // GetResource.
    QByteArray GetResourceAt(qint64 index) const;
    // The stored (compressed) bytes of the entry at index of the archive read can be
    // read whole, as a copy of the entry as stored reads them; they are not unpacked.
    bool StoredBytesReadableAt(qint64 index) const;
    // The size the directory declares for the entry at index; -1 when it declares none.
    qint64 DeclaredSizeAt(qint64 index) const;
    // The name of the entry at index as stored (bytes, zero-terminated); nullptr when
    // there is none. Valid while the archive is only read.
    const char* RawNameAt(qint64 index) const;
    // The bytes of the archive when it is only read (opened read-only, or read through a
    // reader without a change since); nullptr otherwise.
    const QByteArray* BytesRead() const;
    // Reads the archive of reader, unchanged so far (ReadThrough without a change since).
    bool ReadsThrough(const TVantDocumentDesktopStrategy& reader) const { return FReader == &reader; }
    // The entry names in archive order.
    QStringList GetFileNames() override;
    QStringList GetFileNames(const QString& folder) override;

    bool IsOpen() const { return Archive() != nullptr; }
    // About the bytes the archive takes when it is written: those it was opened on and
    // those added since.
    qint64 ExpectedSize() const;
    // Reads no archive open elsewhere: entries copied as stored come from archives of its
    // own (see AddRawResource), so that it can be closed on another thread.
    bool ReadsOnlyItsOwn() const { return !FReadsOthers; }
    // The entry was written since the archive was opened.
    bool IsChanged(const QString& path) const { return FAdded.contains(path); }

private:
    // The archive read: the own one, or the reader read through.
    zip_t* Archive() const { return ZipFile ? ZipFile : FReader ? FReader->ZipFile : nullptr; }
    void CheckOpen() const;
    // Opens the own archive for writing when reading through a reader in read-write mode.
    void CheckWritable();
    void CheckDeclaredSizes() const;
    // Opens the archive on FSource, or on ABytes (taken over) when given.
    void OpenSource(TArchiveBytes* ABytes);
    // Common end of AddResource and AddRawResource: the source becomes the entry.
    qint64 AddSource(const QString& path, zip_source_t* source, const QByteArray& kept);
    qint64 Locate(const QString& path) const;
    // The entry's bytes; path names it in messages.
    QByteArray ReadEntry(qint64 index, const QString& path) const;
    void Discard();

    zip_t* ZipFile = nullptr;
    zip_source_t* FSource = nullptr;
    // Writable: the source's state (owned by FSource).
    TArchiveBytes* FBytes = nullptr;
    // Archives of this one's own that entries copied as stored are read from.
    std::vector<std::unique_ptr<TVantDocumentDesktopStrategy>> FRawSources;
    // The stored bytes of the entries copied as stored.
    qint64 FAddedBytes = 0;
    // An entry is copied as stored from a source's own open archive.
    bool FReadsOthers = false;
    QByteArray* FStream = nullptr;
    QByteArray FOriginal; // keeps the opened bytes alive while libzip reads them
    bool FWritable = false;
    bool FChanged = false;
    QHash<QString, QByteArray> FAdded;               // bytes of entries written since opening
    TVantDocumentDesktopStrategy* FReader = nullptr; // read through until the first change
    TDocumentOpenMode FReaderMode = omRead;
    // The last name looked up and its index: the same name is often asked for twice in a row.
    mutable QString FLocatedPath;
    mutable qint64 FLocatedIndex = -1;
};

// What identifies a file's content as it was read: its device and inode, size and the
// times of its last change. Another content under the same name, or the same file
// written since, gives another stamp.
struct TFileStamp {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    qint64 ChangedNs = 0;
    bool operator==(const TFileStamp&) const = default;
    // The stamp of the open descriptor's file; nullopt when it cannot be read.
    static std::optional<TFileStamp> Of(int fd);
    static TFileStamp Of(const struct stat& st);
};

// A project file as the check before opening read it: its bytes, the archive opened on
// them (its directory read) and the parsed project index, handed to the opening so that
// it reads none of them again. Stamp says which content the bytes are.
struct TCheckedProjectFile {
    TCheckedProjectFile();
    ~TCheckedProjectFile();
    TCheckedProjectFile(const TCheckedProjectFile&) = delete;
    TCheckedProjectFile& operator=(const TCheckedProjectFile&) = delete;

    QString FileName;
    TFileStamp Stamp;
    QByteArray Bytes;
    std::shared_ptr<TVantDocumentDesktopStrategy> Reader;
    // Taken by the opening (it changes the document as it reads it).
    std::unique_ptr<pugi::xml_document> Index;
};

// Checks a file before anything is closed to open it: a plain, readable, non-empty file
// that is a ZIP archive within the size limits above, holding the entry AIndexName that
// parses as XML and is a project's index (TVantProjectIndex::IndexProblem). Answers an
// empty text when the file passes, else why it does not, for the user. With AChecked the
// file passed is handed over as read (else AChecked is reset).
QString CheckProjectArchiveFile(const QString& AFileName, const QString& AIndexName,
                                std::unique_ptr<TCheckedProjectFile>* AChecked = nullptr);

// Whether the file is a ZIP archive whose directory is whole, agrees with its entries'
// heads and names the entry AEntryName (UTF-8, as stored): read from the directory and
// the heads only, not from the entries' bytes.
bool ArchiveFileHasEntry(const QString& AFileName, const QString& AEntryName);

// The cache of page and master XML streams by item id. A stream is either held in
// memory or, until it is first needed, left compressed in a snapshot of the archive it
// came from, so that opening a large project decompresses no page it does not show.
class TVantDocumentDesktopProxy : public IDocumentProxy {
public:
    TVantDocumentDesktopProxy();
    ~TVantDocumentDesktopProxy() override;

    bool IsExist(const QString& id) const override;
    // A copy of the cached stream; raises "ID not exist." when none is cached.
    QByteArray ExtractStream(const QString& id) const override;
    // A stream still waiting in the attached archive is copied as stored into target.
    bool CopyStoredStream(const QString& id, IDocumentStrategy& target, const QString& path) override;
    // Takes the cached stream out; nothing when none is cached.
    std::optional<QByteArray> GetStream(const QString& id) override;
    // Stores the stream under id, replacing what was cached there.
    void AddStream(const QString& id, const QByteArray& stream) override;
    void RemoveStream(const QString& id) override;

    // The archive later AddArchiveStream calls refer to. The proxy keeps its own
    // (shared, unmodified) copy of the bytes and reads from it on demand.
    void AttachArchive(const QByteArray& archive);
    // The same with a reader already open on those bytes (read-only), taken over.
    void AttachArchive(const QByteArray& archive, std::shared_ptr<TVantDocumentDesktopStrategy> reader);
    // The open reader of the attached archive; nullptr when none is attached.
    TVantDocumentDesktopStrategy* ArchiveReader() const { return FArchiveReader.get(); }
    // The same reader shared: it stays open, with the bytes it reads, as long as anyone
    // holds it, also after another archive is attached.
    std::shared_ptr<const TVantDocumentDesktopStrategy> SharedArchiveReader() const { return FArchiveReader; }
    // Caches the stream of id as the entry path of the attached archive, read when the
    // stream is first asked for.
    void AddArchiveStream(const QString& id, const QString& path);
    // The same with the entry given by its index in the attached archive (LocateName of
    // ArchiveReader).
    void AddArchiveEntry(const QString& id, qint64 index);
    // Room for that many streams left in the attached archive.
    void ReserveArchiveEntries(qsizetype count) { FArchiveEntries.reserve(count); }
    // How many streams are held decompressed in memory.
    int LoadedStreamCount() const { return int(CacheStream.size()); }

private:
    QByteArray ReadArchiveEntry(qint64 index) const;

    QHash<QString, QByteArray> CacheStream;
    QHash<TStringKey, qint64> FArchiveEntries; // id -> index of its entry in the attached archive
    QByteArray FArchive;
    std::shared_ptr<TVantDocumentDesktopStrategy> FArchiveReader;
};
