#pragma once
// The project as its index describes it: the page tree and the masters, the project and
// page parameters, the images and favourite colours, and the incoming-link records of
// the pages. Reads the index "Main.vxk" and the link list "ComLinkSource.xml" from the
// project archive into the tree and writes them back. The project document builds on it
// (opening and saving the archive, page entries, image bytes).

#include "foundation/core/VantTypes.h"
#include "foundation/core/ColorValue.h"
#include "project/VantPageFactory.h"
#include "project/VantPageItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

class TVantMasterModule;
class TVantMasterPage;

enum TDocumentType { dtNormal, dtBackup, dtFragment };
enum TDocumentOpenPlatform { opDesktop, opMobile };

// One image of the project, copied out of the archive into the temporary folder.
class TImageCacheEntity {
public:
    QString Key;
    QString CachePath;
    int UseCount = 0;
};

struct TVantPageParam {
    QString Version;
};

struct TVantProjectParam {
    QString ID;
    QString Title;
    QString Version;
    TVantProjectSourceFrom ProjectFrom = FmLocal;
    TVantProjectParams Params;
    std::vector<std::unique_ptr<TColorValue>> FavoriteColors;
    bool WebDemoPreviewCenter = true;
};

// The project as the components see it (IVantProjectModel): its masters and pages; it
// keeps no picture store of its own yet.
class TVantProjectIndex : public IVantProjectModel {
public:
    explicit TVantProjectIndex(IPageItemManager* manager = nullptr);
    ~TVantProjectIndex() override;
    TVantProjectIndex(const TVantProjectIndex&) = delete;
    TVantProjectIndex& operator=(const TVantProjectIndex&) = delete;

    // ---- fixed names of the archive ----
    static QString GetMainIndexPath() { return QStringLiteral("Main.vxk"); }
    static QString GetComLinkSourcePath() { return QStringLiteral("ComLinkSource.xml"); }
    static QString GetRUVPath() { return QStringLiteral("RUV"); }
    static QString GetMasterPage() { return QStringLiteral("Master"); }
    static QString GetPageExt() { return QStringLiteral(".vbx"); }
    static QString GetImagePath() { return QStringLiteral("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA"); }
    static QString GetThumbPath() { return QStringLiteral("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E"); }
    static QString GetFileExt() { return QStringLiteral(".vx"); }
    static QString GetBackupIndexPath() { return QStringLiteral("Vant.property"); }
    // The message of a project file that cannot be read.
    static QString GetReadErrorMessage()
    {
        return QStringLiteral("抱歉，我们检测到项目文件读取异常，你可以在历史备份中恢复到以前的一个版本。");
    }
    // Modules and pages nest at most this many levels deep.
    static constexpr int MaxTreeLevel = 1000;
    // Versions this program writes.
    static QString IndexVersion() { return QStringLiteral("1.6"); }
    static QString LinkSourceVersion() { return QStringLiteral("1.02"); }

    // Why a parsed "Main.vxk" is no project's index, for the user: its root element must be
    // the project and hold the image list, as the opening needs them. Empty for a
    // project's index.
    static QString IndexProblem(const pugi::xml_document& index);
    // The index version of the project element ("1.0" when it names none).
    static QString IndexVersionOf(pugi::xml_node project);

    // ---- reading (the archive is open on DocumentStrategy) ----
    // Reads "Main.vxk": upgrades old indexes, checks the versions, reads the parameters,
    // images, page tree, masters and favourite colours. An index parsed already (handed
    // over with SetParsedIndex) is taken instead of parsing the entry again.
    void ReadMainIndex();
    // The parsed "Main.vxk" of the archive that opens next.
    void SetParsedIndex(std::unique_ptr<pugi::xml_document> index) { FParsedIndex = std::move(index); }
    // Reads the link records from "ComLinkSource.xml" or rebuilds them from the pages.
    // When the entry can still be read after opening (LaterEntryReader), it is read the
    // first time the records are needed instead: a page's records asked for, the page
    // tree changed, the project saved.
    virtual void ReadComLinkSource();
    // Reads the link list that opening left for later; nothing when none waits.
    void ReadPendingLinkList();
    // Old projects whose pages carry ids without "-" came from the web edition.
    virtual void FixProjectFrom();
    // Rebuilds every page's incoming-link records from the page documents.
    void GetComLinkSourceFromParseAllPage();

    // ---- writing ----
    // The index: title from the main module, a new index when there is none, then
    // parameters, modules, masters, images and favourite colours into "Main.vxk".
    void WriteIndex();
    virtual void WriteMainIndex();
    virtual void WritePageParam();
    virtual void WriteProjectParam();
    virtual void WriteModules();
    virtual void WriteMasters();
    virtual void WriteImages();
    virtual void WriteFavoriteColors();
    // The link list of the pages' current records replaces "ComLinkSource.xml".
    virtual void WriteComLinkSource();
    // The index document, made when the project has none yet.
    void MakeNewIndex();

    // ---- lookups and images ----
    TVantPage* FindPageByID(const QString& id) const override;
    IVantMasterModule* GetMasterManager() const override;
    IVantPictureStore* PictureStore() const override { return nullptr; }
    TImageCacheEntity* FindImage(const QString& key) const;
    // The image whose copy in the temporary folder is the file APath (its cache path, as
    // the pages name it); nullptr for any other file.
    TImageCacheEntity* FindImageByCachePath(const QString& APath) const;
    const QStringList& ImageKeys() const { return FImageKeys; }
    // Adds an entity for an image entry and copies its bytes into the temporary folder.
    TImageCacheEntity* AddImageFromArchive(const QString& key);
    void RemoveImage(const QString& key);
    // The cache path of an image key in the temporary folder.
    static QString ImageCachePath(const QString& key);
    // Turns the image keys in "URL" elements below root back into cached image files.
    void RestoreImagePaths(const pugi::xml_node& root) const;
    // A page or master failed to load (once per item): logged and handed to
    // OnPageLoadError, through which the project manager tells the user.
    void ReportPageLoadError(TVantPage* page, const QString& error);
    std::function<void(TVantPage* page, const QString& error)> OnPageLoadError;

    // ---- state ----
    IPageItemManager* Manager = nullptr;
    std::unique_ptr<pugi::xml_document> XmlDocument;
    TDocumentOpenMode OpenMode = omRead;
    TDocumentType DocumentType = dtNormal;
    TDocumentOpenPlatform OpenPlatform = opDesktop;
    TVantPageParam PageParam;
    TVantProjectParam ProjectParam;
    std::shared_ptr<IDocumentStrategy> DocumentStrategy;
    std::shared_ptr<IDocumentProxy> DocumentProxy;

    TVantMainModule* MainModule() const { return FMainModule.get(); }
    TVantMasterModule* MasterModule() const { return FMasterModule.get(); }

protected:
    // The index SetParsedIndex handed over, taken by the next ReadMainIndex.
    std::unique_ptr<pugi::xml_document> FParsedIndex;
    void UpgradeByIndexVersion(pugi::xml_node project);
    void ReadProjectParam(pugi::xml_node project, pugi::xml_node projectParam);
    void CleanupIcons();
    void ReadImages(pugi::xml_node project);
    // Reads the modules and pages below element into parent; level is the nesting level
    // of the items read (1 below the main module). Deeper than MaxTreeLevel raises the
    // read error.
    void ReadModules(pugi::xml_node element, TVantPageItem* parent, int level = 1);
    TVantPage* ReadPage(pugi::xml_node element, TVantPageItem* parent, int level);
    void ReadMasters(pugi::xml_node masters);
    void ReadFavoriteColors(pugi::xml_node project);
    void ReadItemImages(pugi::xml_node element, TVantPage* page);
    // How the entry of an item read from the index was found: not at all, in the
    // archive, or in the archive and already put into the page cache.
    enum class TItemEntry { Missing, Found, Cached };
    // Looks up the entry of an item read from the index; folder is where its entries
    // are ("RUV" or "Master"), id the item's id in Latin-1. Where the page cache can
    // leave the entry in the archive until first needed, it is put there at once (one
    // lookup of the name).
    virtual TItemEntry LocateItemEntry(TVantPage* page, const char* folder, QByteArrayView id);
    // Thumbnail and page cache of an item read from the archive (desktop documents).
    void ReadItemResources(TVantPage* page, TItemEntry entry);
    // Before the tree is read (desktop documents): the ids of the thumbnail entries, from
    // one look at the archive's names instead of a lookup per page.
    virtual void PrepareThumbLookup();
    // The item's thumbnail entry, decoded when the thumbnail is first used.
    virtual void ReadThumb(TVantPage* page);
    // Puts the item's page stream into the page cache (not for backups).
    virtual void CachePageStream(TVantPage* page);
    // A reader of the entry that stays usable once opening has ended; empty when the
    // entry can be read only while opening.
    virtual std::function<QByteArray()> LaterEntryReader(const QString& path);
    // The records of the link list read, or rebuilt from the pages when it is unreadable
    // or older than this program's.
    void ReadLinkList(const std::function<QByteArray()>& read);
    // Writes the items below item into parentElement's children from next on; next moves
    // past the children written.
    void WritePageItems(pugi::xml_node parentElement, pugi::xml_node& next, const TVantPageItem* item);
    // Writes one item into the child at next (or a new one) and returns it.
    pugi::xml_node WritePageItem(pugi::xml_node parentElement, pugi::xml_node& next, const TVantPageItem* child);
    // The text of "Main.vxk": the elements below "modules" that nothing was written into
    // since the last save keep the text printed then.
    QByteArray IndexText();
    // Writes the item's "images" element into element's children from next on (nothing
    // without images); next moves past it.
    void WriteItemImages(pugi::xml_node element, pugi::xml_node& next, const TVantPage* page);
    pugi::xml_node IndexRoot();

    std::unique_ptr<TVantMainModule> FMainModule;
    std::unique_ptr<TVantMasterModule> FMasterModule;
    QStringList FImageKeys;
    QHash<QString, TImageCacheEntity*> FImages;
    std::function<QByteArray()> FPendingLinkList; // the link list opening left unread
    // While the tree is read: the ids of the thumbnail entries, from one look at the
    // archive's names instead of a lookup per page.
    std::optional<QSet<QString>> FThumbIDs;
    // What the link list was last written from (per page with records: its id and
    // record count, then each record's source page id, component id and link type) and
    // the bytes written: a save with the same records writes those bytes again instead
    // of building the list anew.
    struct TWrittenLinkList {
        QStringList Texts;
        QList<int> Numbers;
        QByteArray Bytes;
    };
    std::optional<TWrittenLinkList> FWrittenLinkList;
    // Changes made while the index elements are written.
    int FIndexEdits = 0;
    // The elements below "modules" as the last save wrote them, each with the text
    // printed for it (null until printed).
    struct TPrintedItem {
        pugi::xml_node Element;
        QByteArray Text;
    };
    struct TPrintedModules {
        const pugi::xml_document* Document = nullptr;
        pugi::xml_node Modules;
        QList<TPrintedItem> Items;
    };
    TPrintedModules FPrintedModules;
};
