#pragma once
// The asset record every asset library holds, and the icon record of the icon libraries
// as the component kinds hold it. Data only (it depends on the foundation and the
// quick-search entry alone), so that the kinds below the asset libraries can store and
// draw icons; the libraries themselves fill the application's icon library group at
// start-up.

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>

#include "controls/QuickSearchEntry.h"

class TVantAsset;
class TVantAssetLib;

// The quick-search entry of one asset: key the asset's title, second key its library's
// title, search keys the title (and its pinyin initials under the Chinese interface).
class TVantAssetSearchEntry {
public:
    explicit TVantAssetSearchEntry(TVantAsset* AAsset) : FAsset(AAsset) {}
    virtual ~TVantAssetSearchEntry() = default;
    TVantAssetSearchEntry(const TVantAssetSearchEntry&) = delete;
    TVantAssetSearchEntry& operator=(const TVantAssetSearchEntry&) = delete;

    // The text the search list shows: the asset's title.
    virtual QString GetSearchTitle() const;
    // Fills the entry from the asset as it is now.
    virtual void RefreshEntry();

    TVantAsset* Asset() const { return FAsset; }
    TQuickSearchEntry& QuickSearchEntry() { return FQuickSearchEntry; }

private:
    TVantAsset* FAsset;
    TQuickSearchEntry FQuickSearchEntry;
};

// One asset of an asset library: id, title, the title of its library, picture and search
// keys, and the library it belongs to (not owned; none for a free-standing copy or an
// entry read back from a history file).
class TVantAsset {
public:
    explicit TVantAsset(TVantAssetLib* ALib = nullptr) : Lib(ALib) {}
    virtual ~TVantAsset();
    TVantAsset(const TVantAsset&) = delete;
    TVantAsset& operator=(const TVantAsset&) = delete;

    // The id within the library: for the component kinds the asset file's name ("<GUID>.xml"),
    // for icons the icon's id.
    QString ID;
    QString Title;
    QString LibName;
    QStringList SearchKeys;
    TVantAssetLib* Lib = nullptr;

    // The asset's picture (shared, not copied); a null picture for none.
    const QImage& Thumbnail() const { return FThumbnail; }
    void SetThumbnail(const QImage& AValue) { FThumbnail = AValue; }
    void SetTitle(const QString& AValue) { Title = AValue; }

    // The search entry, made on first use through CreateSearchEntry.
    TVantAssetSearchEntry* SearchEntry();

    // Full path of the stored file; empty for assets without one.
    virtual QString GetAssetFileName() const;
    // The asset's data for a page; records the asset in its group's history. The base
    // class records and returns nothing.
    virtual QString TakeAssetData();
    // Sets ID, library name and title (the ID's file name up to its last "."); true.
    virtual bool LoadFromID(const QString& ALibName, const QString& AID);
    virtual void RefreshSearchEntry();
    virtual bool AssetFileExists() const { return true; }
    virtual std::unique_ptr<TVantAssetSearchEntry> CreateSearchEntry();
    // Copies ID, title, library name, picture and library; nullptr raises TVantException.
    virtual void Assign(const TVantAsset* ASource);
    // A new, empty asset of the same class for the library.
    virtual std::unique_ptr<TVantAsset> NewInstance(TVantAssetLib* ALib) const;
    // Empties ID, title and library name, drops the picture and the library.
    virtual void Clear();

    // LoadFromID, then RefreshSearchEntry; LoadFromID's answer.
    bool Load(const QString& ALibName, const QString& AID);
    // Whether the stored form still exists; with AAlert a vanished asset is reported,
    // its library is marked unloaded and redrawn.
    bool CheckAsset(bool AAlert);
    // A new asset of the same class for the same library, assigned from this one.
    std::unique_ptr<TVantAsset> Clone() const;

protected:
    QImage FThumbnail;

private:
    std::unique_ptr<TVantAssetSearchEntry> FSearchEntry;
};

class TVantIconAsset : public TVantAsset {
public:
    // An empty, free-standing icon asset.
    TVantIconAsset() = default;
    explicit TVantIconAsset(TVantAssetLib* ALib) : TVantAsset(ALib) {}

    // The tag names of the icon (one per tag of its library's index) with their
    // priorities, and the search words shown with it.
    QStringList ShowTags;
    QList<int> PriorityList;
    QStringList ShowSearchKeyList;

    // Copies another asset as the base does; from an icon also its tags and shown words.
    void Assign(const TVantAsset* ASource) override;
    // Copies another icon: id, title, library name, picture, library, search keys, tags
    // and shown words; nullptr clears.
    void Assign(const TVantIconAsset* ASource);
    std::unique_ptr<TVantAsset> NewInstance(TVantAssetLib* ALib) const override;
    // The entry's key is the id up to its last "." (so the id is searchable), its second
    // key the library's title, its search keys the id's name and SearchKeys; it lists the
    // icon's title.
    std::unique_ptr<TVantAssetSearchEntry> CreateSearchEntry() override;
    // The icon's picture; a null picture for an empty asset.
    QImage GetBitmap() const;
    QImage Bitmap() const { return GetBitmap(); }
    bool IsEmpty() const { return ID.isEmpty(); }
    // The shown search words joined with ",".
    QString GetShowSearchKeys() const { return ShowSearchKeyList.join(QLatin1Char(',')); }
    void Clear() override;
};

Q_DECLARE_METATYPE(TVantIconAsset*)

// Finds icons by id: the application's icon library group implements it and is installed
// at start-up; until then no icon is found.
class IVantIconFinder {
public:
    virtual ~IVantIconFinder() = default;
    // The icon with that id; nullptr when there is none.
    virtual const TVantIconAsset* FindAsset(const QString& AID) const = 0;
};

// The installed finder (not owned; nullptr uninstalls it).
void SetIconAssetLibGroup(const IVantIconFinder* AGroup);
const IVantIconFinder* IconAssetLibGroup();
// FindAsset of the installed finder; nullptr without one or for an empty id.
const TVantIconAsset* FindIconAsset(const QString& AID);
// The icon of that id, or, for an id no library holds (a library missing or not read),
// a stand-in that keeps the id without a picture, so that a component keeps and saves
// it; the stand-ins live until the program ends. nullptr for an empty id.
const TVantIconAsset* FindIconAssetKeepingID(const QString& AID);
