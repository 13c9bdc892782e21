#include "project/VantDocument.h"

#include "foundation/platform/AppUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <cstring>
#include <exception>
#include <utility>

namespace {

QString ThumbEntry(const QString& id)
{
    return TVantProjectIndex::GetThumbPath() + QLatin1Char('/') + id + QStringLiteral(".png");
}

QString ImageEntry(const QString& key)
{
    return TVantProjectIndex::GetImagePath() + QLatin1Char('/') + key;
}

// The "controls" element of a page or master, loading it first; null when the item
// has no readable document.
pugi::xml_node ItemControls(TVantPage* page)
{
    if (auto* master = dynamic_cast<TVantMasterPage*>(page)) {
        TVantMasterPageDocument* document = master->GetMasterDocument();
        return document ? document->ControlsData() : pugi::xml_node();
    }
    TVantBasePageDocument* document = page->GetPageDocument();
    return document ? document->GetControlsData() : pugi::xml_node();
}

// The root of a loaded page's or master's XML; null when it has none.
pugi::xml_node LoadedRoot(TVantPage* page)
{
    if (!page->GetIsLoaded())
        return {};
    if (auto* master = dynamic_cast<TVantMasterPage*>(page)) {
        TVantMasterPageDocument* document = master->GetMasterDocument();
        return document && document->XmlDocument() ? document->XmlDocument()->document_element() : pugi::xml_node();
    }
    TVantBasePageDocument* document = page->GetPageDocument();
    return document ? document->GetRootNode() : pugi::xml_node();
}

void CollectUrlElements(const pugi::xml_node& node, QList<pugi::xml_node>& list)
{
    for (const pugi::xml_node& element : ProjectXml::Descendants(node, "URL"))
        list.append(element);
}

// The index of the entry "<folder>/<id><ext>" in reader, -1 when there is none. Ids read
// are plain ASCII: the name is put together on the stack. The entry at AGuess is tried
// first, and AGuess moves on past the entry found: a project this program wrote holds
// the entries of its items in the order of its index, and the entries of the archive's
// directory lie one after another in memory, so the one expected is read at little cost
// where the archive's name lookup meets a cache miss or more. (Of an archive holding one
// name twice, which this program never writes, the later entry may be the one found.)
qint64 LocateItemName(const TVantDocumentDesktopStrategy& reader, QByteArrayView folder, QByteArrayView id,
                      QByteArrayView ext, qint64& AGuess)
{
    QVarLengthArray<char, 128> name(folder.size() + 1 + id.size() + ext.size() + 1);
    char* out = name.data();
    std::memcpy(out, folder.data(), size_t(folder.size()));
    out += folder.size();
    *out++ = '/';
    std::memcpy(out, id.data(), size_t(id.size()));
    out += id.size();
    std::memcpy(out, ext.data(), size_t(ext.size()));
    out[ext.size()] = '\0';
    const char* guessed = AGuess >= 0 && AGuess < reader.EntryCount() ? reader.RawNameAt(AGuess) : nullptr;
    const qint64 index =
        guessed && std::strcmp(guessed, name.constData()) == 0 ? AGuess : reader.LocateName(name.constData());
    if (index >= 0)
        AGuess = index + 1;
    return index;
}

// Called while an opening error is handled. What the file's bytes cause (malformed or
// too deep XML, entries that do not unpack, memory running out) leaves as the read error;
// the program's other errors (newer versions, a conversion the user refused) pass as
// they are.
[[noreturn]] void RethrowAsOpenError()
{
    try {
        throw;
    } catch (const EFormatError&) {
        throw TVantException(TVantProjectIndex::GetReadErrorMessage());
    } catch (const TVantException&) {
        throw;
    } catch (...) {
        throw TVantException(TVantProjectIndex::GetReadErrorMessage());
    }
}

} // namespace

void TWrittenArchive::Close()
{
    Archive->AfterSave();
}

void TWrittenArchive::CloseInto(TSafeFileWriter& AFile)
{
    auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(Archive.get());
    if (!archive)
        throw TVantException(QStringLiteral("The archive cannot be written into a file."));
    archive->AfterSaveInto(AFile);
}

bool TWrittenArchive::ClosesOnAnyThread() const
{
    const auto* archive = dynamic_cast<const TVantDocumentDesktopStrategy*>(Archive.get());
    return archive && archive->ReadsOnlyItsOwn();
}

qint64 TWrittenArchive::ExpectedSize() const
{
    const auto* archive = dynamic_cast<const TVantDocumentDesktopStrategy*>(Archive.get());
    return archive ? archive->ExpectedSize() : Bytes.size();
}

std::unique_ptr<TWrittenArchive> TWrittenArchive::OfFile(int AFd, const TFileStamp* AExpected)
{
    auto written = std::make_unique<TWrittenArchive>();
    auto archive = std::make_shared<TVantDocumentDesktopStrategy>();
    archive->OpenFileForWriting(AFd, AExpected);
    written->Archive = std::move(archive);
    return written;
}

TVantDocument::TVantDocument(IPageItemManager* manager) : TVantProjectIndex(manager)
{
    TProjectManagerFactory& factory = GetProjectManagerFactory();
    DocumentStrategy = factory.CreateDocumentStrategy();
    DocumentProxy = factory.CreateDocumentProxy(DocumentStrategy);
}

TVantDocument::~TVantDocument()
{
    NotifyDestroying();
    if (FDocumentStatus != dsNormal && DocumentStrategy) {
        try {
            DocumentStrategy->AfterSave();
        } catch (...) {
            // the archive is let go either way
        }
    }
}

void TVantDocument::SetDocumentStatus(TDocumentStatus value)
{
    if (FDocumentStatus == dsNormal || value == dsNormal)
        FDocumentStatus = value;
}

void TVantDocument::BeginAccess(QByteArray& stream)
{
    if (FDocumentStatus != dsNormal)
        return;
    DocumentStrategy->BeforeSave(stream, OpenMode);
    SetDocumentStatus(dsSaving);
}

void TVantDocument::BeginOpening(QByteArray& stream, TCheckedProjectFile* checked)
{
    auto* proxy = dynamic_cast<TVantDocumentDesktopProxy*>(DocumentProxy.get());
    auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(DocumentStrategy.get());
    // An empty stream becomes a new archive, which only the document's own can be.
    if (!proxy || !archive || OpenPlatform != opDesktop || stream.isEmpty() || FDocumentStatus != dsNormal) {
        BeginAccess(stream);
        return;
    }
    // What the check read of these very bytes is taken over: the archive's directory and
    // the index are not read again.
    std::unique_ptr<pugi::xml_document> parsed;
    if (checked && checked->Reader && checked->Reader->IsOpen() && checked->Bytes.constData() == stream.constData() &&
        checked->Bytes.size() == stream.size()) {
        proxy->AttachArchive(stream, checked->Reader);
        parsed = std::move(checked->Index);
    } else {
        proxy->AttachArchive(stream);
    }
    archive->ReadThrough(stream, OpenMode, *proxy->ArchiveReader());
    // Only an archive read through hands its index on: one left from a failed opening would
    // stand for the next file.
    SetParsedIndex(std::move(parsed));
    SetDocumentStatus(dsSaving);
    FArchiveAttached = true;
    FOpeningArchive = archive;
    FOpeningReader = proxy->SharedArchiveReader();
    if (DocumentType != dtBackup) {
        FOpeningCache = proxy;
        // Every item read has an entry: room for them all at once.
        const qsizetype entries = proxy->ArchiveReader()->EntryCount();
        proxy->ReserveArchiveEntries(entries);
        MainModule()->ReserveIndex(entries);
    }
}

void TVantDocument::EndAccess()
{
    struct TRestore {
        TVantDocument* Self;
        ~TRestore() { Self->SetDocumentStatus(dsNormal); }
    } restore{this};
    DocumentStrategy->AfterSave();
}

// ---------------------------------------------------------------------------------
// Reading

void TVantDocument::Open(const QString& fileName, const TOpenCallback& callback, TDocumentOpenMode openMode)
{
    QFile file(fileName);
    // Only a plain file: a device or a pipe could hand out bytes without end or block.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw TVantException(QLatin1Char('"') + QFileInfo(fileName).fileName() + QStringLiteral("\" ") +
                             QStringLiteral("文件正在被其他程序使用。"));
    // No archive this large stays within what a project may unpack to.
    if (file.size() > TVantDocumentDesktopStrategy::MaxArchiveSize)
        throw TVantException(GetReadErrorMessage());
    FFileStream = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TVantException(QLatin1Char('"') + QFileInfo(fileName).fileName() + QStringLiteral("\" ") +
                             QStringLiteral("文件正在被其他程序使用。"));
    file.close();
    Open(FFileStream, callback, openMode);
}

void TVantDocument::Open(QByteArray& stream, const TOpenCallback& callback, TDocumentOpenMode openMode,
                         TCheckedProjectFile* checked)
{
    if (OpenPlatform == opMobile && openMode == omReadWrite)
        throw TVantException(QStringLiteral("Mobile phones can only open the file in a read-only way"));
    ReadPendingLinkList(); // of an earlier opening
    OpenMode = openMode;
    FArchiveAttached = false;
    try {
        BeginOpening(stream, checked);
    } catch (const TVantException&) {
        // Not a ZIP archive, or one beyond the size limits.
        throw TVantException(GetReadErrorMessage());
    }
    FOpeningStream = &stream;
    try {
        ReadMainIndex();
        EndOpening();
        ReadOldPageImages();
        if (callback)
            callback(this);
        ReadComLinkSource();
        FixProjectFrom();
    } catch (...) {
        EndOpening();
        FParsedIndex.reset();
        if (OpenPlatform == opDesktop) {
            try {
                EndAccess();
            } catch (...) {
                // the reading error is the one to report
            }
        }
        RethrowAsOpenError();
    }
    if (OpenPlatform == opDesktop)
        EndAccess();
}

void TVantDocument::EndOpening()
{
    FOpeningStream = nullptr;
    FOpeningCache = nullptr;
    FOpeningArchive = nullptr;
    FOpeningReader.reset();
    FNextItemEntry = 0;
    FNextThumbEntry = 0;
    FLocateThumbs = false;
}

void TVantDocument::CachePageStream(TVantPage* page)
{
    auto* proxy = dynamic_cast<TVantDocumentDesktopProxy*>(DocumentProxy.get());
    auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(DocumentStrategy.get());
    const QString path = page->GetPath();
    // Entries rewritten while opening (old icons cleaned up) are taken as they are now.
    if (!proxy || !archive || !FOpeningStream || archive->IsChanged(path)) {
        TVantProjectIndex::CachePageStream(page);
        return;
    }
    if (!FArchiveAttached) {
        proxy->AttachArchive(*FOpeningStream);
        FArchiveAttached = true;
    }
    proxy->AddArchiveStream(page->GetID(), path);
}

TVantProjectIndex::TItemEntry TVantDocument::LocateItemEntry(TVantPage* page, const char* folder, QByteArrayView id)
{
    // After a change (old icons cleaned up) the document's archive is its own copy.
    TVantDocumentDesktopStrategy* reader = FOpeningCache ? FOpeningCache->ArchiveReader() : nullptr;
    if (!reader || !FOpeningArchive->ReadsThrough(*reader))
        return TVantProjectIndex::LocateItemEntry(page, folder, id);
    static const QByteArray ext = GetPageExt().toLatin1();
    const qint64 index = LocateItemName(*reader, folder, id, ext, FNextItemEntry);
    if (index < 0)
        return TItemEntry::Missing;
    FOpeningCache->AddArchiveEntry(page->GetID(), index);
    return TItemEntry::Cached;
}

bool TVantDocument::ReadsThroughOpeningReader() const
{
    return FOpeningReader && FOpeningArchive->ReadsThrough(*FOpeningReader);
}

void TVantDocument::PrepareThumbLookup()
{
    FLocateThumbs = false;
    if (!ReadsThroughOpeningReader()) {
        TVantProjectIndex::PrepareThumbLookup();
        return;
    }
    static const QByteArray folder = GetThumbPath().toLatin1() + '/';
    FLocateThumbs = FOpeningReader->HasEntryBelow(folder.constData());
    if (!FLocateThumbs)
        FThumbIDs.emplace(); // no thumbnails: none to look for
}

void TVantDocument::ReadThumb(TVantPage* page)
{
    if (!FLocateThumbs || !ReadsThroughOpeningReader()) {
        TVantProjectIndex::ReadThumb(page);
        return;
    }
    static const QByteArray folder = GetThumbPath().toLatin1();
    static const QByteArray ext = QByteArrayLiteral(".png");
    const QString& id = page->GetID();
    QVarLengthArray<char, 72> bytes(id.size());
    for (qsizetype i = 0; i < id.size(); ++i)
        bytes[i] = char(id.constData()[i].unicode());
    const qint64 index =
        LocateItemName(*FOpeningReader, folder, QByteArrayView(bytes.constData(), bytes.size()), ext, FNextThumbEntry);
    if (index >= 0)
        page->SetThumbEntry(FOpeningReader, index);
}

std::function<QByteArray()> TVantDocument::LaterEntryReader(const QString& path)
{
    auto proxy = std::dynamic_pointer_cast<TVantDocumentDesktopProxy>(DocumentProxy);
    auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(DocumentStrategy.get());
    if (!proxy || !archive || !FArchiveAttached || !proxy->ArchiveReader() || archive->IsChanged(path) ||
        !proxy->ArchiveReader()->IsExist(path))
        return {};
    return [proxy, path] {
        TVantDocumentDesktopStrategy* reader = proxy->ArchiveReader();
        if (!reader)
            throw EFormatError(QStringLiteral("Entry could not be read: ") + path);
        return reader->GetResource(path);
    };
}

void TVantDocument::ReadOldPageImages()
{
    if (ProjectXml::CompareVersion(ProjectParam.Version, IndexVersion()) >= 0 || !DocumentProxy)
        return;
    for (TVantPage* page : AllPagesAndMasters()) {
        if (!page->ImageKeys().isEmpty() || !DocumentProxy->IsExist(page->GetID()))
            continue;
        pugi::xml_document xml;
        try {
            ProjectXml::LoadDocument(xml, DocumentProxy->ExtractStream(page->GetID()));
        } catch (const TVantException&) {
            // An unreadable page is written back unchanged and may show any of the
            // project's images: it keeps them all, so that saving removes none of them.
            for (const QString& key : std::as_const(FImageKeys))
                if (!page->HasImage(key))
                    page->AddImage(key, FindImage(key));
            continue;
        }
        QList<pugi::xml_node> urls;
        CollectUrlElements(xml, urls);
        for (const pugi::xml_node& url : std::as_const(urls)) {
            const QString key = ProjectXml::Text(url);
            if (TImageCacheEntity* entity = FindImage(key); entity && !page->HasImage(key))
                page->AddImage(key, entity);
        }
    }
}

// ---------------------------------------------------------------------------------
// Writing

void TVantDocument::Write(QByteArray& stream, bool isAlwaySave, bool isUpdateModified)
{
    std::unique_ptr<TWrittenArchive> written = WriteArchive(stream, isAlwaySave, isUpdateModified);
    // The archive replaces the caller's bytes only once it is complete: closing an
    // archive after a failure would hand back a half-written one.
    try {
        written->Close();
    } catch (...) {
        RestorePreviousModified();
        throw;
    }
    stream = std::move(written->Bytes);
}

std::unique_ptr<TWrittenArchive> TVantDocument::WriteArchive(const QByteArray& base, bool isAlwaySave,
                                                             bool isUpdateModified)
{
    auto written = std::make_unique<TWrittenArchive>();
    written->Bytes = base;
    written->Archive = GetProjectManagerFactory().CreateDocumentStrategy();
    written->Archive->BeforeSave(written->Bytes, omReadWrite);
    return WriteInto(std::move(written), isAlwaySave, isUpdateModified);
}

std::unique_ptr<TWrittenArchive> TVantDocument::WriteArchiveOnFile(int AFd, const TFileStamp& AExpected,
                                                                   bool isAlwaySave, bool isUpdateModified)
{
    return WriteInto(TWrittenArchive::OfFile(AFd, &AExpected), isAlwaySave, isUpdateModified);
}

std::unique_ptr<TWrittenArchive> TVantDocument::WriteInto(std::unique_ptr<TWrittenArchive> AWritten, bool isAlwaySave,
                                                          bool isUpdateModified)
{
    ReadPendingLinkList();
    FIsAlwaySave = isAlwaySave;
    FIsUpdateModified = isUpdateModified;
    // The items write into the new archive; the document's own comes back afterwards.
    struct TRestore {
        TVantDocument* Self;
        std::shared_ptr<IDocumentStrategy> Own;
        ~TRestore()
        {
            Self->SetDocumentStatus(dsNormal);
            Self->OpenMode = omRead;
            Self->DocumentStrategy = std::move(Own);
        }
    } restore{this, std::exchange(DocumentStrategy, AWritten->Archive)};
    OpenMode = omReadWrite;
    try {
        SetDocumentStatus(dsSaving);
        WriteComLinkSource();
        PreviousModified.clear();
        FPreviousRemoved.clear();
        FPreviousThumbs.clear();
        WriteUnsavedThumbs();
        WriteItems(MainModule());
        WriteItems(MasterModule());
        RecountImages();
        WriteIndex();
    } catch (...) {
        // The archive is let go unwritten with AWritten.
        RestorePreviousModified();
        throw;
    }
    return AWritten;
}

void TVantDocument::RestorePreviousModified()
{
    for (auto& [item, ids] : FPreviousRemoved)
        for (const QString& id : std::as_const(ids))
            if (!item->RemoveItems().contains(id))
                item->RemoveItems().append(id);
    FPreviousRemoved.clear();
    for (TVantPage* page : std::as_const(FPreviousThumbs))
        page->SetThumbUnsaved(true);
    FPreviousThumbs.clear();
    for (qsizetype i = PreviousModified.size() - 1; i >= 0; --i) {
        TVantPageItem* item = PreviousModified.at(i);
        item->SetIsModified(true);
        item->SetIsSpecialModified(true);
    }
    PreviousModified.clear();
}

QList<TVantPage*> TVantDocument::AllPagesAndMasters() const
{
    QList<TVantPage*> pages = MainModule()->GetAllChildPages(false);
    for (TVantMasterPage* master : MasterModule()->ToMasterArray())
        pages.append(master);
    return pages;
}

void TVantDocument::GatherRemovedItems()
{
    for (TVantPageItem* root :
         {static_cast<TVantPageItem*>(MainModule()), static_cast<TVantPageItem*>(MasterModule())}) {
        QList<TVantPageItem*> below;
        QList<TVantPageItem*> pending = root->Items();
        while (!pending.isEmpty()) {
            TVantPageItem* item = pending.takeFirst();
            below.append(item);
            pending.append(item->Items());
        }
        QStringList& rootList = root->RemoveItems();
        for (TVantPageItem* item : std::as_const(below)) {
            for (const QString& id : std::as_const(item->RemoveItems()))
                if (!rootList.contains(id))
                    rootList.append(id);
            item->RemoveItems().clear();
        }
    }
}

void TVantDocument::WriteItems(TVantPageItem* item)
{
    if (item == MainModule() || item == MasterModule())
        GatherRemovedItems();
    if (FIsUpdateModified && item->GetIsModified())
        PreviousModified.append(item);

    for (const QString& id : std::as_const(item->RemoveItems())) {
        const QString pagePath = GetRUVPath() + QLatin1Char('/') + id + GetPageExt();
        const QString masterPath = GetMasterPage() + QLatin1Char('/') + id + GetPageExt();
        DocumentStrategy->RemoveResource(ThumbEntry(id));
        DocumentStrategy->RemoveResource(DocumentStrategy->IsExist(pagePath) ? pagePath : masterPath);
        if (FIsUpdateModified)
            DocumentProxy->RemoveStream(id);
    }
    // A write that keeps the saved state (a backup) keeps the list for the next save; a
    // save that fails puts it back.
    if (FIsUpdateModified && !item->RemoveItems().isEmpty())
        FPreviousRemoved.append({item, std::exchange(item->RemoveItems(), {})});

    for (TVantPageItem* child : item->Items()) {
        // Decided once: writing the child's own children clears its flag.
        const bool write = FIsAlwaySave || child->GetIsModified();
        if (!write)
            continue;
        if (child->IsModule() || !child->Items().isEmpty())
            WriteItems(child);
        if (child->IsPage())
            WritePage(static_cast<TVantPage*>(child));
    }

    if (FIsUpdateModified) {
        if (item->GetIsModified())
            item->SetIsModified(false);
        item->SetIsSpecialModified(false);
    }
}

void TVantDocument::WritePage(TVantPage* page)
{
    // A page kept compactly is unpacked to be written, and kept again once written.
    TVantBasePageDocument* kept = nullptr;
    if (page->GetIsLoaded() && !dynamic_cast<TVantMasterPage*>(page))
        if (TVantBasePageDocument* document = page->GetPageDocument(); document && document->IsCompact())
            kept = document;
    WriteThumb(page);
    SavePageImages(page);
    WritePageEntry(page);
    if (const pugi::xml_node root = LoadedRoot(page))
        RestoreImagePaths(root);
    if (kept)
        kept->Compact();
    if (FIsUpdateModified) {
        if (page->GetIsModified()) {
            if (!PreviousModified.contains(page))
                PreviousModified.append(page);
            page->SetIsModified(false);
        }
        page->SetIsSpecialModified(false);
    }
}

void TVantDocument::WritePageEntry(TVantPage* page)
{
    QByteArray xml;
    try {
        xml = page->SaveToStream();
    } catch (const EFormatError&) {
        // Stored bytes that do not unpack are written through exactly as stored.
        if (page->GetIsLoaded() || !DocumentProxy->CopyStoredStream(page->GetID(), *DocumentStrategy, page->GetPath()))
            throw;
        return;
    }
    DocumentStrategy->AddResource(page->GetPath(), xml);
}

void TVantDocument::WriteThumb(TVantPage* page)
{
    page->WriteThumb(*DocumentStrategy, ThumbEntry(page->GetID()));
    if (FIsUpdateModified && page->IsThumbUnsaved()) {
        FPreviousThumbs.append(page);
        page->SetThumbUnsaved(false);
    }
}

void TVantDocument::WriteUnsavedThumbs()
{
    if (FIsAlwaySave)
        return; // every page is written
    for (TVantPage* page : AllPagesAndMasters())
        if (page->IsThumbUnsaved() && !page->GetIsModified())
            WriteThumb(page);
}

void TVantDocument::SavePageImages(TVantPage* page)
{
    if (page->GetIsLoaded() || !FIsAlwaySave)
        SaveImageToZipForLoadXml(page);
    else
        SaveImageToZipForNotLoadXml(page);
}

void TVantDocument::SaveImageToZipForLoadXml(TVantPage* page)
{
    const pugi::xml_node controls = ItemControls(page);
    if (!controls) {
        // A page whose XML cannot be read is written back as it was: its images stay.
        SaveImageToZipForNotLoadXml(page);
        return;
    }
    page->ClearImages();
    QList<pugi::xml_node> urls;
    CollectUrlElements(controls, urls);
    for (pugi::xml_node url : std::as_const(urls)) {
        const QString fileName = ProjectXml::Text(url);
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile() || !IsEmbeddableImageFile(fileName))
            continue;
        // A picture of the project is known by its place in the temporary folder; any
        // other file by its bytes.
        TImageCacheEntity* entity = FindImageByCachePath(fileName);
        const QString key = entity ? entity->Key : ImageKeyOfFile(fileName);
        if (!entity)
            entity = FindImage(key);
        if (!entity) {
            entity = CreateImageEntity(fileName);
            if (!entity)
                throw TVantException(QStringLiteral("The image \"%1\" could not be read.").arg(fileName));
            try {
                WriteImageEntry(entity);
            } catch (...) {
                delete entity;
                throw;
            }
            AppendImageEntity(entity);
        } else {
            WriteImageEntry(entity);
        }
        ProjectXml::SetText(url, key);
        if (!page->HasImage(key))
            page->AddImage(key, entity);
    }
}

void TVantDocument::SaveImageToZipForNotLoadXml(TVantPage* page)
{
    for (const QString& key : page->ImageKeys())
        if (const TImageCacheEntity* entity = FindImage(key))
            WriteImageEntry(entity);
}

void TVantDocument::RecountImages()
{
    for (TImageCacheEntity* entity : std::as_const(FImages))
        entity->UseCount = 0;
    for (const TVantPage* page : AllPagesAndMasters())
        for (const QString& key : page->ImageKeys())
            if (TImageCacheEntity* entity = FindImage(key))
                ++entity->UseCount;
    const QStringList keys = FImageKeys;
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        const TImageCacheEntity* entity = FindImage(keys.at(i));
        if (entity && entity->UseCount == 0) {
            DocumentStrategy->RemoveResource(ImageEntry(keys.at(i)));
            RemoveImage(keys.at(i));
        }
    }
}

// ---------------------------------------------------------------------------------
// Images

QString TVantDocument::ImageKeyOfFile(const QString& fileName)
{
    const QString md5 = GetFileMD5(fileName);
    const QString key = md5 + QLatin1Char('.') + QFileInfo(fileName).suffix();
    return ProjectXml::IsValidImageKey(key) ? key : md5;
}

bool TVantDocument::IsEmbeddableImageFile(const QString& fileName)
{
    ForceCreateDirectory(GetTempPath());
    return IsFileInTempFolder(fileName);
}

TImageCacheEntity* TVantDocument::CreateImageEntity(const QString& fileName)
{
    try {
        auto entity = std::make_unique<TImageCacheEntity>();
        entity->Key = ImageKeyOfFile(fileName);
        entity->CachePath = ImageCachePath(entity->Key);
        if (QFileInfo(fileName).canonicalFilePath() != QFileInfo(entity->CachePath).canonicalFilePath())
            ForceCopyFile(fileName, entity->CachePath);
        return entity.release();
    } catch (const TVantException&) {
        return nullptr;
    }
}

void TVantDocument::WriteImageEntry(const TImageCacheEntity* entity)
{
    // An entry is named after its bytes: one the archive holds is kept as it is stored.
    if (DocumentStrategy->IsExist(ImageEntry(entity->Key)))
        return;
    // The file is read as the archive is written, not held meanwhile.
    if (auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(DocumentStrategy.get())) {
        if (!QFileInfo(entity->CachePath).isFile())
            throw TVantException(QStringLiteral("The image \"%1\" could not be read.").arg(entity->CachePath));
        try {
            archive->AddFileResource(ImageEntry(entity->Key), entity->CachePath);
        } catch (const TVantException&) {
            throw TVantException(QStringLiteral("The image \"%1\" could not be read.").arg(entity->CachePath));
        }
        return;
    }
    QFile file(entity->CachePath);
    if (!file.open(QIODevice::ReadOnly))
        throw TVantException(QStringLiteral("The image \"%1\" could not be read.").arg(entity->CachePath));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TVantException(QStringLiteral("The image \"%1\" could not be read.").arg(entity->CachePath));
    DocumentStrategy->AddResource(ImageEntry(entity->Key), bytes);
}

void TVantDocument::AppendImageEntity(TImageCacheEntity* entity)
{
    FImages.insert(entity->Key, entity);
    FImageKeys.append(entity->Key);
}

// ---------------------------------------------------------------------------------
// Tree

TVantModule* TVantDocument::AddModule(const QString& name, TVantPageItem* module)
{
    if (!module)
        throw TVantException(QStringLiteral("Parent Module is null."));
    QString title = name;
    if (title.isEmpty()) {
        const QString base = QStringLiteral("分组");
        title = base;
        for (int n = 1; module->Exist(title); ++n)
            title = base + QString::number(n);
    }
    if (module->Exist(title))
        throw TVantException(QStringLiteral("Module Name exist."));
    auto* result = new TVantModule(title, module, GetGUID());
    module->Add(result, true);
    return result;
}

TVantPage* TVantDocument::AddPage(const QString& name, TVantPageItem* module)
{
    if (!module)
        throw TVantException(QStringLiteral("null"));
    const QString title = name.isEmpty() ? QStringLiteral("页面") : name;
    if (module->Exist(title + GetPageExt()))
        throw TVantException(QStringLiteral("Page Name exist."));
    auto* page = new TVantPage(title, module, GetGUID());
    try {
        page->CreateNew();
    } catch (...) {
        delete page;
        throw;
    }
    module->Add(page, true);
    return page;
}
