#pragma once
// The open project in memory: the index, the page tree and the masters, the project
// parameters, images, favourite colours and incoming-link records, read from an archive
// held in memory and written back into it incrementally: only changed pages, masters,
// thumbnails and images are re-encoded, removed items lose their entries, and the index
// and the link list are rebuilt every time.

#include "foundation/core/CommonInterfaced.h"
#include "project/ProjectIndex.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct TCheckedProjectFile;
class IDocumentStrategy;
class TSafeFileWriter;
struct TFileStamp;

// An archive written with its entries changed, not yet packed: opened on bytes or on a
// file, whose unchanged entries it copies as they are stored when it is packed.
struct TWrittenArchive {
    // The bytes it was opened on (none for a file); after Close, the archive written.
    QByteArray Bytes;
    // Open on Bytes, or on the file, with the changes made.
    std::shared_ptr<IDocumentStrategy> Archive;
    // Packs the archive into Bytes (not for one opened on a file); raises when that fails
    // (Bytes are then as they were).
    void Close();
    // Packs the archive through AFile, the file being written (an archive of the desktop
    // only); raises when that fails.
    void CloseInto(TSafeFileWriter& AFile);
    // Close may run on another thread (an archive of the desktop that reads no other
    // archive open elsewhere).
    bool ClosesOnAnyThread() const;
    // About the bytes the packed archive will take: those opened on and those added.
    qint64 ExpectedSize() const;
    // An archive of the file AFd (a descriptor it takes over) without changes, to be
    // changed and closed; with AExpected, only while the file has that stamp (see
    // TVantDocumentDesktopStrategy::OpenFileForWriting).
    static std::unique_ptr<TWrittenArchive> OfFile(int AFd, const TFileStamp* AExpected = nullptr);
};

class TVantDocumentDesktopProxy;
class TVantDocumentDesktopStrategy;

class TVantDocument : public TCommonInterfaced, public ICommonNotification, public TVantProjectIndex {
public:
    enum TDocumentStatus { dsNormal, dsOpening, dsSaving };
    // Runs after the favourite colours are read and before the link records are read.
    using TOpenCallback = std::function<void(TVantDocument* document)>;

    // The archive access and the page cache come from the registered project-manager
    // factory. manager is the project manager that owns the document, nullptr for
    // backups and fragments.
    explicit TVantDocument(IPageItemManager* manager = nullptr);
    ~TVantDocument() override;

    void DoFreeNotification(TCommonInterfaced* /*sender*/) override {}

    // Reads the project file. A file that cannot be read raises '"name" 文件正在被其他程序使用。'.
    void Open(const QString& fileName, const TOpenCallback& callback, TDocumentOpenMode openMode);
    // Reads the project from the bytes of a whole archive. For a desktop document the
    // archive is closed again before returning; a mobile document keeps it open, and the
    // stream must then outlive the document. A desktop document takes over what the
    // check before opening read of these bytes (checked: the open archive and the parsed
    // index) instead of reading them again.
    void Open(QByteArray& stream, const TOpenCallback& callback, TDocumentOpenMode openMode,
              TCheckedProjectFile* checked = nullptr);
    // Updates the archive held by stream. isAlwaySave writes every page, master and
    // thumbnail (and every image the archive lacks); isUpdateModified clears the modified
    // flags of what was written, and the list of removed items. Entries not written, and
    // images the archive holds already (an image's entry is named after its bytes), stay
    // as they are stored. A failed write leaves stream as it was, marks those items
    // modified again and passes the error on.
    void Write(QByteArray& stream, bool isAlwaySave, bool isUpdateModified);
    // The same write into a new archive opened on base, left unpacked: its Close packs it,
    // also on another thread when ClosesOnAnyThread (the document is no longer needed
    // then). A failure raises as Write's; one of Close leaves the flags as they are.
    std::unique_ptr<TWrittenArchive> WriteArchive(const QByteArray& base, bool isAlwaySave, bool isUpdateModified);
    // The same on the archive of the file AFd (a descriptor taken over, closed also on a
    // failure) while it has the stamp AExpected: an archive of the desktop, packed with
    // CloseInto.
    std::unique_ptr<TWrittenArchive> WriteArchiveOnFile(int AFd, const TFileStamp& AExpected, bool isAlwaySave,
                                                        bool isUpdateModified);
    // Marks the items whose flags the last write cleared modified again.
    void RestorePreviousModified();

    // A new module below module; an empty name takes the first free "分组", "分组1", ...
    TVantModule* AddModule(const QString& name, TVantPageItem* module);
    // A new page below module with a new page document; an empty name gives "页面".
    TVantPage* AddPage(const QString& name, TVantPageItem* module);

    TDocumentStatus GetDocumentStatus() const { return FDocumentStatus; }
    // Changes only from dsNormal to another status or back to dsNormal.
    void SetDocumentStatus(TDocumentStatus value);

    // ---- images ----
    // A new entity for an image file: key from the file's MD5 and extension, the file
    // copied to the entity's cache path. nullptr when that fails. The entity is not yet
    // in the image list.
    TImageCacheEntity* CreateImageEntity(const QString& fileName);
    // The cache file's bytes become the entry of the image, unless the archive holds it
    // (raises when the file cannot be read).
    void WriteImageEntry(const TImageCacheEntity* entity);
    // The image key of a file: its MD5 and its extension ("F78F….jpg"); an extension
    // that could not stand in a key is left out.
    static QString ImageKeyOfFile(const QString& fileName);
    // Only files inside the program's temporary folder, where every editing path puts
    // pictures, are embedded into the archive when a page is saved.
    static bool IsEmbeddableImageFile(const QString& fileName);

    QList<TVantPageItem*> PreviousModified;

protected:
    void BeginAccess(QByteArray& stream);
    void EndAccess();
    void WriteItems(TVantPageItem* item);
    void WritePage(TVantPage* page);
    // The page's XML into its entry; stored bytes that do not unpack are copied through.
    void WritePageEntry(TVantPage* page);
    void WriteThumb(TVantPage* page);
    // The thumbnails made since the last save of the pages the write leaves out.
    void WriteUnsavedThumbs();
    void SavePageImages(TVantPage* page);
    void SaveImageToZipForLoadXml(TVantPage* page);
    void SaveImageToZipForNotLoadXml(TVantPage* page);
    // Counts the pages and masters using each image; images nobody uses leave the
    // archive and the list.
    void RecountImages();
    // Moves the removed ids of every item below the two roots into the roots' lists.
    void GatherRemovedItems();
    // Registers the item's stream in the page cache: left compressed in the archive
    // being opened until first needed when the cache can do so.
    void CachePageStream(TVantPage* page) override;
    // While the archive being opened is read through the page cache's reader, an item's
    // entry is looked up by its name's bytes in that reader and left there for the cache.
    TItemEntry LocateItemEntry(TVantPage* page, const char* folder, QByteArrayView id) override;
    // Entries the document's archive reads unchanged through the page cache's reader,
    // which stays open as long as the document.
    std::function<QByteArray()> LaterEntryReader(const QString& path) override;
    // While the archive being opened is read through the page cache's reader, a
    // thumbnail entry is looked up there by its name and left for the page to read when
    // its thumbnail is first used; when the archive holds no thumbnails, nothing is
    // looked up.
    void PrepareThumbLookup() override;
    void ReadThumb(TVantPage* page) override;
    bool ReadsThroughOpeningReader() const;
    // BeginAccess for opening: where the page cache can keep the archive, the cache's
    // reader is attached first and the document reads through it (one read of the
    // archive's directory).
    void BeginOpening(QByteArray& stream, TCheckedProjectFile* checked);
    // Indexes older than this program's may lack the pages' image lists: a page or
    // master without one gets the images its XML names, so that saving does not drop
    // images that unloaded pages still show; one whose XML cannot be read gets them all.
    void ReadOldPageImages();
    void AppendImageEntity(TImageCacheEntity* entity);
    // Every page of the main module, then every master.
    QList<TVantPage*> AllPagesAndMasters() const;
    // The write of WriteArchive into the archive written, open already.
    std::unique_ptr<TWrittenArchive> WriteInto(std::unique_ptr<TWrittenArchive> AWritten, bool isAlwaySave,
                                               bool isUpdateModified);

private:
    TDocumentStatus FDocumentStatus = dsNormal;
    // The removed items' ids the last write took from their lists, and the pages whose
    // thumbnail it marked saved.
    QList<QPair<TVantPageItem*, QStringList>> FPreviousRemoved;
    QList<TVantPage*> FPreviousThumbs;
    bool FIsAlwaySave = false;
    bool FIsUpdateModified = true;
    QByteArray FFileStream;                     // the bytes of a file opened by name
    const QByteArray* FOpeningStream = nullptr; // the archive being opened
    bool FArchiveAttached = false;
    // While opening reads through the page cache's reader: the cache and the document's
    // archive (see LocateItemEntry).
    TVantDocumentDesktopProxy* FOpeningCache = nullptr;
    TVantDocumentDesktopStrategy* FOpeningArchive = nullptr;
    // While opening: the page cache's reader, which the pages whose thumbnails wait in it
    // share (also for backups, whose pages the cache does not keep).
    std::shared_ptr<const TVantDocumentDesktopStrategy> FOpeningReader;
    bool FLocateThumbs = false; // thumbnails are looked up in FOpeningReader
    // While opening: where the entries of the next page or master and of the next
    // thumbnail are expected in the archive read (tried before its name lookup).
    qint64 FNextItemEntry = 0;
    qint64 FNextThumbEntry = 0;
    void EndOpening();
};
