#pragma once
// The project's page tree: modules (folders) and pages under the main module, each
// with a title, an id, a modified flag and a random code that changes with every
// modification; the ids of removed pages wait in RemoveItems for the next save.
// Pages carry the records of the links that point at them.

#include "components/ComponentServices.h"
#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/StringKey.h"
#include "foundation/core/VantTypes.h"
#include "project/VantPageDocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace VantPageEnums {
Q_NAMESPACE
// Colour mark of a page in the project tree.
enum TVantPageStatus { psWhite, psBlue, psGreen, psRed, psYellow };
Q_ENUM_NS(TVantPageStatus)
// Whether an incoming link comes from a component's page link or from its interaction.
enum TVantComLinkType { cltPageLink, cltComLink };
Q_ENUM_NS(TVantComLinkType)
} // namespace VantPageEnums
using namespace VantPageEnums;

class TVantProjectIndex;
class TVantPageItem;
class TVantPage;
class TVantModule;
class TVantMainModule;
class TVantBasePageDocument;
class TImageCacheEntity;
class TVantDocumentDesktopStrategy;
class IDocumentStrategy;

// What the page tree tells the project manager that owns its document. The project
// manager implements it; documents without a manager (backups, fragments) have none.
class IPageItemManager {
public:
    virtual ~IPageItemManager() = default;
    // An item's modified flag was set or cleared.
    virtual void SetPageItemModifiedChange(TVantPageItem* item) = 0;
    // The project display refreshes the item's title (nothing without a display).
    virtual void UpdatePageItemTitle(TVantPageItem* item) = 0;
    virtual void SendCreatePageMessage(TVantPageItem* item) = 0;
    virtual void SendRemovePageMessage(TVantPageItem* item) = 0;
};

// A code of a page item (its random code, a page's thumb code). A code read from the
// index stays the bytes read (plain ASCII, up to InlineSize of them) until it is first
// asked for as text; most are not asked for before the next save, which writes them as
// they are.
class TItemCode {
public:
    static constexpr size_t InlineSize = 15;
    bool IsEmpty() const { return FLength == 0 && FText.isEmpty(); }
    // The code as text (made from the bytes read when first asked for).
    const QString& Text() const
    {
        if (FLength > 0) {
            FText = QString::fromLatin1(FBytes, FLength);
            FLength = 0;
        }
        return FText;
    }
    void SetText(const QString& text)
    {
        FText = text;
        FLength = 0;
    }
    // The code as read: length (> 0) bytes of ASCII.
    void SetBytes(const char* bytes, size_t length);
    void Clear()
    {
        FText.clear();
        FLength = 0;
    }
    // The bytes read while the code is held as them; empty once it is text.
    QByteArrayView Bytes() const { return QByteArrayView(FBytes, FLength); }

private:
    mutable QString FText;
    mutable char FBytes[InlineSize] = {};
    mutable quint8 FLength = 0;
};

class TVantPageItem {
public:
    // The title and id are taken over (a text read from a file is moved in, not shared).
    TVantPageItem(QString ATitle, TVantPageItem* AParentModule, QString AID);
    virtual ~TVantPageItem();
    TVantPageItem(const TVantPageItem&) = delete;
    TVantPageItem& operator=(const TVantPageItem&) = delete;

    // ---- virtual operations ----
    // Copies content (not identity) from another item of the same class.
    virtual void AssignContent(TVantPageItem* source);
    // The item's path in the project archive.
    virtual QString GetPath() const = 0;
    virtual void SetIsModified(bool value);
    virtual void SetTitle(const QString& value);
    virtual int GetLevel() const;
    virtual QString GetTreePath(const QString& delimiter) const = 0;
    virtual QString GetShortTreePath(const QString& delimiter) const = 0;
    // A copy with a new id, the same title and parent (not added to it); nullptr when
    // copying fails.
    virtual TVantPageItem* Clone(bool cloneBranch);

    virtual bool IsPage() const { return false; }
    virtual bool IsModule() const { return false; }

    // ---- tree operations ----
    void Add(TVantPageItem* item, bool autoRename);
    void Insert(int index, TVantPageItem* item, bool autoRename);
    void Remove(TVantPageItem* item, bool isFree);
    bool Exist(const QString& name) const;
    // Attaches an item as read from a file: no renaming, no change of flags or codes,
    // no notification.
    void AppendChild(TVantPageItem* item);
    // The item of that id below this one (first in tree order); the main module's id
    // index answers for the items in its tree.
    TVantPageItem* FindPageItemByID(const QString& id) const;
    QList<TVantPage*> GetAllChildPages(bool isIncludeSelf) const;
    int GetAllChildPageCount() const;
    int GetChildPageCount() const;
    TVantPage* GetFirstPage() const;
    TVantPage* GetLastPage() const;
    // The title unique among this item's children (trailing digits renumbered).
    QString MakeUniqueTitle(const QString& title) const;

    // ---- fields ----
    const QString& GetTitle() const { return FTitle; }
    const QString& GetID() const { return FID; }
    TVantPageItem* GetParentModule() const { return FParentModule; }
    bool GetIsModified() const { return FIsModified; }
    TVantProjectIndex* GetDocument() const { return FDocument; }
    void SetDocument(TVantProjectIndex* document);
    // A new random code, made when first asked for (reading sets most codes from the file).
    const QString& GetRandomCode() const;
    void SetRandomCode(const QString& code) { FRandomCode.SetText(code); }
    // The random code as saving writes it (made first when there is none).
    const TItemCode& RandomCodeToWrite() const;
    bool GetIsSpecialModified() const { return FIsSpecialModified; }
    void SetIsSpecialModified(bool value) { FIsSpecialModified = value; }
    QStringList& RemoveItems() { return FRemoveItems; }
    const QStringList& RemoveItems() const { return FRemoveItems; }
    const QList<TVantPageItem*>& Items() const { return FItems; }
    bool GetIsExpanded() const { return FIsExpanded; }
    void SetIsExpanded(bool value) { FIsExpanded = value; }
    bool GetIsSupportDragTipLine() const { return FIsSupportDragTipLine; }
    // The project manager of the document; nullptr without one.
    IPageItemManager* Manager() const;
    int Level() const { return GetLevel(); }
    // The main module above this item (the item itself when it is one); nullptr when
    // the item hangs in no main module.
    TVantMainModule* GetMainModule() const;

    // Stores the modified flag without telling the manager (reading and the manager's
    // own recomputation).
    void SetModifiedFlag(bool value) { FIsModified = value; }

protected:
    // A new item of this item's own class.
    virtual TVantPageItem* NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const = 0;
    friend class TVantProjectIndex; // reads the stored fields of an item
    friend class TVantMainModule;   // lets go of its whole index at once
    // Tells the display to refresh the titles of this item and every ancestor.
    void UpdateTitleChain();
    void AddRemovedID(const QString& id);
    void TakeOut(TVantPageItem* item);
    static void CollectAllItems(const TVantPageItem* item, QList<TVantPageItem*>& list);
    // Points the links of a cloned branch at the clones of their targets.
    static void RelinkClonedBranch(TVantMainModule* mainModule, TVantPageItem* newItem);
    // The main module whose id index holds the items below this one: this item's own, or
    // this item itself when it is a main module; nullptr outside a main module's tree.
    TVantMainModule* IndexRoot() const;
    // Puts the branch of an item that was just attached here into this tree's id index
    // (or takes it out of the index it was in).
    void IndexAttached(TVantPageItem* item);
    void IndexBranch(TVantMainModule* root);
    void UnindexBranch();
    // Reads the link list that opening left unread before records or the tree change, so
    // that its records meet the tree they were written for.
    void LinkRecordsNeeded() const;

    QString FTitle;
    QString FID;
    TVantPageItem* FParentModule = nullptr;
    bool FIsModified = true;
    TVantProjectIndex* FDocument = nullptr;
    mutable TItemCode FRandomCode;
    bool FIsSpecialModified = false;
    QStringList FRemoveItems;
    QList<TVantPageItem*> FItems;
    bool FIsExpanded = false;
    bool FIsSupportDragTipLine = false;
    // The main module whose id index holds this item; nullptr when none does.
    TVantMainModule* FIndexedIn = nullptr;
};

class TVantModule : public TVantPageItem {
public:
    TVantModule(QString ATitle, TVantPageItem* AParentModule, QString AID);
    QString GetPath() const override;
    int GetLevel() const override;
    QString GetTreePath(const QString& delimiter) const override;
    QString GetShortTreePath(const QString& delimiter) const override;
    bool IsModule() const override { return true; }

protected:
    TVantPageItem* NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const override;
};

class TVantMainModule : public TVantModule {
public:
    explicit TVantMainModule(TVantProjectIndex* document);
    ~TVantMainModule() override;

    // ---- the id index of every item below the main module (kept by attaching and
    // removing items) ----
    // How many items below carry the id.
    int IndexedCount(const QString& id) const;
    // The item below that carries the id, when it is the only one; nullptr otherwise.
    TVantPageItem* UniqueIndexedItem(const QString& id) const;
    // Room in the id index for that many items.
    void ReserveIndex(qsizetype count) { FIdIndex.reserve(count); }

    // Clone recording: which page became which while a branch is cloned.
    void StartRecordCloneID(TVantPageItem* pageItem);
    void RecordClonePageID(const QString& originalID, const QString& newID);
    QString GetIDByOriginalID(const QString& originalID) const;
    bool IsContainCondition(const TVantPageItem* pageItem) const;
    void CleanByCondition(const TVantPageItem* pageItem);
    TVantPageItem* OriginStartRecordPageItem() const { return FOriginStartRecordPageItem; }

private:
    friend class TVantPageItem; // keeps the id index
    void IndexItem(TVantPageItem* item);
    void UnindexItem(TVantPageItem* item);
    // One item per id; the further items of an id that several carry wait in
    // FIdDuplicates (ids are almost always unique: one table entry per item). A key is the
    // id of the item it leads to, which takes itself out before it goes (the ids of items
    // never change).
    QHash<TStringViewKey, TVantPageItem*> FIdIndex;
    QMultiHash<QString, TVantPageItem*> FIdDuplicates;
    QHash<QString, QString> FIdDictionary;
    TVantPageItem* FOriginStartRecordPageItem = nullptr;
};

// One incoming link of a page.
class TVantComLinkSource {
public:
    explicit TVantComLinkSource(TVantPage* page);
    TVantPage* Page() const { return FPage; }
    const QString& SourcePageID() const { return FSourcePageID; }
    const QString& ComID() const { return FComID; }
    TVantComLinkType ComLinkType() const { return FComLinkType; }
    void SetSourcePageID(const QString& value);
    void SetComID(const QString& value);
    void SetComLinkType(TVantComLinkType value) { FComLinkType = value; }
    bool IsEqual(const TVantComLinkSource& other) const;
    bool IsValid() const { return !FSourcePageID.isEmpty(); }

private:
    friend class TVantPage;
    TVantPage* FPage;
    QString FSourcePageID;
    QString FComID;
    TVantComLinkType FComLinkType = cltPageLink;
};

struct TVantLinkSourceQueryParameter {
    QString SourcePageID;
    QString ComID;
};

// Converts a page's stored XML to the current page format; filled in by the page
// upgrades at start-up.
using TPageFormatConverter = std::function<QByteArray(const QByteArray&)>;

// A page is what the components see of it (IVantPage) and tells its listeners
// (RemoveFreeNotification) first thing when it goes, so that nobody keeps it.
class TVantPage : public TVantPageItem, public IVantPage, public TCommonInterfaced {
public:
    TVantPage(QString ATitle, TVantPageItem* AParentModule, QString AID);
    ~TVantPage() override;

    // ---- what the components see ----
    const QString& GetID() const override { return FID; }
    const QString& GetTitle() const override { return FTitle; }
    void SetIsModified(bool value) override { TVantPageItem::SetIsModified(value); }

    // ---- virtual operations ----
    void AssignContent(TVantPageItem* source) override;
    QString GetPath() const override;
    int GetLevel() const override;
    QString GetTreePath(const QString& delimiter) const override;
    QString GetShortTreePath(const QString& delimiter) const override;
    bool IsPage() const override { return true; }
    // A new page document from the project parameters.
    virtual void CreateNew();
    // The page document from the document's page cache; stays unloaded on failure.
    virtual void Load();
    // The page's XML: the document's text, else the cached stream ("ID not exist.").
    virtual QByteArray SaveToStream();

    // ---- page operations ----
    // The page document, loaded first when needed; nullptr when loading failed.
    TVantBasePageDocument* GetPageDocument() override;
    TVantBasePageDocument* PageDocument() { return GetPageDocument(); }
    void ConvertPageCompatible();
    bool GetIsNeedMakeThumb() const;
    // A thumbnail made anew (the editor's picture of the page); it is written as PNG at
    // the next write. A null picture leaves the page without a thumbnail.
    void SetThumb(const QImage& bitmap);
    // The thumbnail as a picture: one made since the page was read and not yet written,
    // else the stored bytes decoded now (bytes that are no readable picture, and an entry
    // that does not unpack, give none). Nothing decoded is kept: whoever shows it keeps
    // the picture as long as it is shown.
    QImage GetThumb() const;
    // The thumbnail's PNG bytes as stored (read from the archive now), for one who decodes
    // it later at the size it shows it; empty without stored bytes (none, an entry that
    // does not unpack, or a thumbnail made and not yet written).
    QByteArray GetThumbBytes() const;
    // The PNG bytes of the thumbnail entry as read; ThumbCode is left as read.
    void SetThumbData(const QByteArray& png);
    // The thumbnail entry at index of archive (an open archive of the project file the
    // page was read from), left there: read when the thumbnail is shown, copied as stored
    // when it is written. ThumbCode is left as read.
    void SetThumbEntry(std::shared_ptr<const TVantDocumentDesktopStrategy> archive, qint64 index);
    // Writes the thumbnail into the entry path of target. A stored thumbnail goes through
    // as it was read, never decoded: an entry still in the archive read is copied with its
    // compressed bytes and checksum (one whose bytes do not unpack too; one whose stored
    // bytes cannot be read at all is left out), bytes read are written as they are. A
    // thumbnail made since is encoded as PNG, and the page keeps those bytes
    // instead of the picture. A page without a thumbnail writes nothing. Raises when a
    // made thumbnail cannot be encoded.
    void WriteThumb(IDocumentStrategy& target, const QString& path);
    // A decoded thumbnail is held: one made and not yet written.
    bool HoldsThumbPicture() const { return !FThumb.isNull(); }
    // The thumbnail was made (SetThumb) since the project file was last saved: a write
    // writes it also when the page is not modified otherwise.
    bool IsThumbUnsaved() const { return FThumbUnsaved; }
    void SetThumbUnsaved(bool AUnsaved) { FThumbUnsaved = AUnsaved; }
    const QString& GetThumbCode() const;
    void SetThumbCode(const QString& code)
    {
        FThumbCode.SetText(code);
        FThumbCodeWhenAsked = false;
    }
    // The thumb code becomes a new random code when first asked for (a page read
    // without a valid one).
    void MakeThumbCodeWhenAsked()
    {
        FThumbCode.Clear();
        FThumbCodeWhenAsked = true;
    }
    // The thumb code as saving writes it (as GetThumbCode gives it).
    const TItemCode& ThumbCodeToWrite() const;
    void SetIsLastOpen(bool value);
    bool GetIsLastOpen() const { return FIsLastOpen; }
    void SetPageStatus(TVantPageStatus value);
    TVantPageStatus GetPageStatus() const { return FPageStatus; }
    bool GetIsLoaded() const { return FIsLoaded; }
    // Loading the page failed (its stored XML does not unpack, parse or fit the limits):
    // it stays unloaded and is not tried again; saves write its stored bytes through.
    bool GetIsLoadFailed() const { return FLoadFailed; }
    bool HaveSourceLink() const { return !ComLinkSources().isEmpty(); }

    // ---- images: ordered, looked up by key; the entities belong to the document ----
    const QStringList& ImageKeys() const { return FImageKeys; }
    bool HasImage(const QString& key) const { return FImageList.contains(key); }
    TImageCacheEntity* GetImage(const QString& key) const { return FImageList.value(key); }
    void AddImage(const QString& key, TImageCacheEntity* entity);
    void ClearImages();

    // ---- incoming-link records (a link list opening left unread is read first) ----
    const QList<TVantComLinkSource*>& ComLinkSources() const;
    TVantComLinkSource* CreateComLinkSource();
    TVantComLinkSource* GetComLinkSource(const TVantLinkSourceQueryParameter& query);
    TVantComLinkSource* FindComLinkSource(const TVantComLinkSource* record) const;
    TVantComLinkSource* FindComLinkSource(const TVantLinkSourceQueryParameter& query) const;
    void UpdateComLinkSource(TVantComLinkSource* record);
    void RemoveComLinkSource(TVantComLinkSource* record);
    void CheckAndCleanEqualLinkSource();
    // Appends a record as read from a file or the pages, without marking the page.
    TVantComLinkSource* AppendComLinkSource(QString sourcePageID, QString comID, TVantComLinkType type = cltPageLink);

    std::function<void(TVantPage*)> OnPageDataChanged;

    static void SetPageFormatConverter(TPageFormatConverter converter);

protected:
    friend class TVantProjectIndex; // reads the stored fields of a page
    TVantPageItem* NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const override;
    // Takes the page's cached stream out of the document's page cache.
    QByteArray TakeCachedStream(bool* found);
    // Builds the document from the cached stream (build keeps the document only when it
    // succeeds); when that fails the item stays unloaded, the bytes return to the cache
    // and the failure is reported once to the document.
    void LoadCachedStream(const std::function<void(const QByteArray&)>& build);
    // The thumbnail becomes that of source, as it is held there (stored bytes stay
    // undecoded); the thumb code stays.
    void AssignThumb(const TVantPage& source);
    // Marks the page failed and reports it; called while the exception that made it
    // fail is being handled.
    void LoadFailed();

    bool FIsLoaded = false;
    bool FLoadFailed = false;
    TVantPageStatus FPageStatus = psWhite;
    QList<TVantComLinkSource*> FComLinkSources;
    QHash<QString, TImageCacheEntity*> FImageList;
    QStringList FImageKeys;
    std::unique_ptr<TVantBasePageDocument> FBasePageDocument;
    // The thumbnail is held in one of three ways, at most one at a time: a picture made
    // and not yet written (FThumb), the stored PNG bytes (FThumbData), or the entry in
    // the archive read (FThumbArchive, FThumbEntry), which keeps the bytes compressed.
    QImage FThumb;
    QByteArray FThumbData;
    std::shared_ptr<const TVantDocumentDesktopStrategy> FThumbArchive;
    qint64 FThumbEntry = -1;
    mutable TItemCode FThumbCode;
    mutable bool FThumbCodeWhenAsked = false;
    bool FThumbUnsaved = false;
    bool FIsLastOpen = false;
};
