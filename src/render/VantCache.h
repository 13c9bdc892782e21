#pragma once
// The snapshot cache: page snapshots kept on disk so that printing, exports, sharing and
// the preview do not render a page again while it has not changed. One entry per page:
// the page file (the bitmap's PNG bytes, named by the page ID alone), the page entry
// file (page ID + "-cache.xml": query, title, offset and the data of the page's
// components) and a line in "Index.xml". An entry answers a query with the same page,
// change key (the page's RandomCode) and render settings, drawn in the component look in
// use. When none does, the manager asks its adapter to render, store and return one.
//
// The folder is GetCachePath(). IDs and keys name files only when they are one plain
// name (letters, digits and "{}-_"); anything else is never used to reach a file. Every
// file is written through a temporary file renamed over it. UI thread only, but for the
// page files an export has written on its writer threads (SetPageFileWriter).

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <vector>
#include <pugixml.hpp>

#include "foundation/core/VantTypes.h"
#include "interactions/VantLinksData.h"

class QThreadPool;
class TVantPage;
class TVantPageCache;
class TBaseCacheAdapter;

// Whether the text may name a file of the cache: one plain name of letters, digits and
// "{}-_".
bool IsPlainCacheName(const QString& AName);

// A query of the cache, and an entry of its index.
class TVantPageCacheQueryParameter {
public:
    explicit TVantPageCacheQueryParameter(const QString& APageID);
    // The page's ID and, as key, its RandomCode.
    explicit TVantPageCacheQueryParameter(TVantPage* APage);
    virtual ~TVantPageCacheQueryParameter() = default;

    // Reads the attributes of a "page" element and its "parameter" child; false when the
    // element cannot be used (no plain ID or key).
    virtual bool ReadFromXml(const pugi::xml_node& AElement);
    virtual void WriteToXml(pugi::xml_node AElement) const;
    // Takes the key and every setting (look, encryption and IncludeComData included).
    virtual void Assign(const TVantPageCacheQueryParameter& AQuery);
    // With this as the stored entry: same page, key and render settings, and drawn in
    // the component look in use. IncludeComData and FEncrypt do not count.
    virtual bool IsEqualQuery(const TVantPageCacheQueryParameter& AQuery) const;

    QString PageID;
    QString Key;
    bool Transparent = false;
    bool OnlyContent = false;
    float Scale = 1.0f;
    bool IncludeBorder = false;
    bool IncludeOverBoundsCom = false;
    bool IncludeOverBoundsCommentCom = false;
    bool IncludeComment = false;
    bool IncludeComData = false;
    TVantComponentSkinType FComSkin = McNone;
    bool FEncrypt = false;
    bool IsExportHtml = false;
    // The longest side of the snapshot in pixels (TExportOptions::MaxImageSide); 0 for
    // none. Not stored in the index: an entry read back bounds nothing, and one made
    // smaller for the bound holds the scale it was made at, which is all it shows.
    float MaxImageSide = 0.0f;
};

// The data of one component of a cached page (HTML exports).
class TVantComCache {
public:
    explicit TVantComCache(TVantPageCache* APageCache);
    virtual ~TVantComCache() = default;
    TVantComCache(const TVantComCache&) = delete;
    TVantComCache& operator=(const TVantComCache&) = delete;

    // The held bitmap, else the component file's; a null image when neither exists.
    virtual QImage GetSnapBitmap();
    QImage Bitmap() { return GetSnapBitmap(); }
    // Holds the bitmap and writes it as the component file (page ID, key, component ID);
    // a failure deletes the file and forgets its name.
    void SetBitmap(const QImage& ABitmap);
    // Replaces the links with copies of these (link type and include-page flag kept).
    void AddLinks(const TVantLinks& ALinks);
    // Appends a copy of the link and returns it.
    TVantLink* AddLink(const TVantLink& ALink);
    // Deletes the component file and forgets its name.
    void Clear();
    // The file the component's bitmap is kept in (a name inside the cache folder).
    QString ComFileName() const;

    TVantPageCache* PageCache;
    QString FComBmpID;
    // In bitmap pixels.
    QRectF BoundsRect;
    QString ComID;
    int ZOrder = 0;
    QString RemarkText;
    QString ExternalURL;
    bool IsCommentCom = false;
    bool IsOverBoundsComment = false;
    TVantLinks Links;
    // Free for callers.
    QVariant Data;

protected:
    QImage FBitmap;
};

// A component entry that renders its component through the manager's adapter when no
// bitmap is held or stored.
class TVantComCacheAdapter : public TVantComCache {
public:
    using TVantComCache::TVantComCache;
    QImage GetSnapBitmap() override;
};

// One loaded or new entry of the cache.
class TVantPageCache : public TVantPageCacheQueryParameter {
public:
    // A new entry without look (McNone).
    explicit TVantPageCache(const QString& APageID);
    ~TVantPageCache() override;

    bool ReadFromXml(const pugi::xml_node& AElement) override;
    void WriteToXml(pugi::xml_node AElement) const override;
    // Also requires the page file to exist.
    bool IsEqualQuery(const TVantPageCacheQueryParameter& AQuery) const override;

    // The held bitmap, loaded from the page file on first use (null when it cannot be).
    const QImage& Bitmap();
    // A copy of the held bitmap, else the page file's; null on failure.
    QImage GetSnapBitmap();
    // The PNG bytes of the snapshot (the held bitmap, else the page file deciphered);
    // empty on failure.
    QByteArray GetResourceStream();
    // Writes the snapshot to a file, creating its folder: the held bitmap in the format of
    // the name's extension (a PNG as the page file's bytes when they are there), else the
    // page file's PNG bytes as they are.
    bool CopyFileTo(const QString& AFileName);
    // CopyFileTo, but while the page file is still being written on the writer threads the
    // copy is written there too, from the same PNG bytes. True in the result: written.
    std::shared_future<bool> CopyFileToLater(const QString& AFileName);
    // Holds the bitmap and writes it as the page file (enciphered with FEncrypt). A page
    // file that cannot be deleted raises; a failed write leaves no page file. With a
    // writer pool set, the old file goes now and the new one is encoded and written there.
    void SetBitmap(const QImage& ABitmap);
    void SetBitmapOffset(const QPointF& AValue) { BitmapOffset = AValue; }
    void SetTitle(const QString& AValue) { Title = AValue; }
    // The entry is drawn in the look in use.
    void Update();
    // A new component entry of the registered class; nullptr for an empty ID.
    TVantComCache* AddComCache(const QString& AComID);
    // Deletes every component entry with its bitmap file.
    void ClearComData();
    const std::vector<std::unique_ptr<TVantComCache>>& ComCacheItems() const { return FComCacheItems; }

    // Reads the page entry file; false when it is missing or unreadable (it is then
    // deleted).
    bool LoadCacheXml();
    // Writes the page entry file; false (and no file) on failure.
    bool SaveCacheXml();
    // The page file and the page entry file (full paths; empty without a plain ID).
    QString PageFileName() const;
    QString EntryFileName() const;

    QString Title;
    QPointF BitmapOffset;

private:
    std::vector<std::unique_ptr<TVantComCache>> FComCacheItems;
    QImage FBitmap;
};

using TPageCacheFactory = std::function<std::unique_ptr<TVantPageCache>(const QString& APageID)>;
using TComCacheFactory = std::function<std::unique_ptr<TVantComCache>(TVantPageCache* APageCache)>;

class TVantCacheManager {
public:
    // Above this many bytes the cache folder is emptied.
    static constexpr qint64 MaxDiskSize = 104857600;
    // The index version written; older indexes empty the folder. 1.4: page images are painted
    // as the preview shows the page (the older ones show hidden components and editor marks).
    static inline const QString IndexVersion = QStringLiteral("1.4");

    TVantCacheManager();
    ~TVantCacheManager();
    TVantCacheManager(const TVantCacheManager&) = delete;
    TVantCacheManager& operator=(const TVantCacheManager&) = delete;

    // The stored entry that answers the query (a new object), or with AIsSnapBitmap one
    // the adapter renders and stores; nullptr for neither. An empty key is taken from the
    // page (through the adapter) first.
    std::unique_ptr<TVantPageCache> FindPageCache(TVantPageCacheQueryParameter& AQuery, bool AIsSnapBitmap);
    // A new entry of the registered class for the page, keyed by its RandomCode.
    std::unique_ptr<TVantPageCache> CreatePageCache(TVantPage* APage);
    // Writes the entry's page entry file and makes it the page's index entry.
    bool AddCache(TVantPageCache* APageCache);

    // Reads the index: an older version empties the folder; an unreadable one is built
    // again from the page entry files whose page file exists.
    void Load();
    // Writes the index; false (reported) on failure.
    bool Save();
    // Forgets every index entry; the files stay.
    void Clear();
    // Empties the folder when its files take more than MaxDiskSize bytes.
    void CheckDiskSizeAndClean();

    static void RegisterPageCacheClass(TPageCacheFactory AFactory);
    static void RegisterComCacheClass(TComCacheFactory AFactory);
    static std::unique_ptr<TVantPageCache> NewPageCache(const QString& APageID);
    static std::unique_ptr<TVantComCache> NewComCache(TVantPageCache* APageCache);

    const QString& Version() const { return FVersion; }
    const std::map<QString, std::unique_ptr<TVantPageCacheQueryParameter>>& Index() const { return FDictImage; }
    // Not owned; set and cleared by the main window.
    TBaseCacheAdapter* CacheAdapter = nullptr;

    // The cache folder and its index file.
    static QString Folder();
    static QString IndexFileName();

    // While a pool is set (an export under way), page files are encoded and written on its
    // threads; whatever reads or replaces a page file waits for its write first. Setting
    // another (or none) waits for every write under way. The pool must outlive its use.
    void SetPageFileWriter(QThreadPool* APool);
    QThreadPool* PageFileWriter() const { return FPageFileWriter; }
    // The PNG bytes of the page file being written (empty when that failed); not valid when
    // no write is under way.
    std::shared_future<QByteArray> PendingPageFile(const QString& APageID) const;
    // Waits for the write of the page's file, when one is under way.
    void WaitPageFile(const QString& APageID);
    void WaitPageFiles();

private:
    friend class TVantPageCache;
    bool RebuildIndex();
    void AddPendingPageFile(const QString& APageID, std::function<QByteArray()> AWrite);

    QThreadPool* FPageFileWriter = nullptr;
    std::map<QString, std::shared_future<QByteArray>> FPendingPageFiles;

    std::map<QString, std::unique_ptr<TVantPageCacheQueryParameter>> FDictImage;
    QString FVersion;
};

// The manager, made (and its index read) on first use.
TVantCacheManager* GetVantCacheManager();
// Frees the manager; the next GetVantCacheManager reads the index again.
void FreeVantCacheManager();
