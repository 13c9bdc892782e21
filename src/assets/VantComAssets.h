#pragma once
// The user's component, image and page-template libraries: one folder per library below
// the per-user library folder, one XML file per asset that wraps the item's XML with
// copies of its pictures ("images/") and a thumbnail ("thumbs/").

#include <QDateTime>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>

#include "assets/VantAssetLib.h"
#include "foundation/core/CommonInterfaced.h"

#include "controls/PromptWindows.h"
namespace pugi {
class xml_document;
}

// The text an asset file's "createDate" is written in. Reading also takes the locale's
// short date and long time, then ISO 8601.
inline constexpr const char* KAssetDateFormat = "yyyy/M/d H:mm:ss";
// The creation time a "createDate" text names; AFallback when none of the forms reads.
QDateTime ReadAssetDate(const QString& AText, const QDateTime& AFallback);

// A picture a stored asset names ("images\<name>" or "images/<name>", a plain name) as a
// file of the library folder; empty for any other text, which names nothing of the library.
QString AssetPictureFile(const QString& ALibPath, const QString& AURL);

class TVantComAsset : public TVantAsset {
public:
    explicit TVantComAsset(TVantAssetLib* ALib = nullptr) : TVantAsset(ALib) {}

    QString Version;
    TVantPlatform VantPlatform = MtMobile;
    // Whether "platform" named a platform: an asset without one passes no filter.
    bool HasPlatform = true;
    QSize AssetSize = QSize(0, 0);
    QDateTime CreateDataTime;

    // The folder of this kind's libraries.
    virtual QString RootPath() const;
    // The library folder: the root and the library name; empty for a name that is no
    // library folder name.
    QString LibPath() const;

    QString GetAssetFileName() const override;
    // The item's XML ("ComponentLib" or "vantup" element) with its pictures copied to the
    // temp folder; records the use in the history. A vanished asset raises TVantException.
    QString TakeAssetData() override;
    bool LoadFromID(const QString& ALibName, const QString& AID) override;
    bool AssetFileExists() const override;
    void Assign(const TVantAsset* ASource) override;
    std::unique_ptr<TVantAsset> NewInstance(TVantAssetLib* ALib) const override;
};

class TVantImageAsset : public TVantComAsset {
public:
    using TVantComAsset::TVantComAsset;
    QString RootPath() const override;
    std::unique_ptr<TVantAsset> NewInstance(TVantAssetLib* ALib) const override;
};

class TVantTemplateAsset : public TVantComAsset {
public:
    using TVantComAsset::TVantComAsset;
    QString RootPath() const override;
    std::unique_ptr<TVantAsset> NewInstance(TVantAssetLib* ALib) const override;
};

class TVantComAssetLibGroup;

class TVantComAssetLib : public TVantAssetLib {
public:
    TVantComAssetLib(const QString& ATitle, TVantAssetLibGroup* AGroup) : TVantAssetLib(ATitle, AGroup) {}
    explicit TVantComAssetLib(TVantAssetLibGroup* AGroup) : TVantAssetLib(AGroup) {}

    void LoadAssets() override;
    QString GetLibPath() const override;
    QString GetAssetFileExt() const override { return QStringLiteral("xml"); }
    bool IsAvailable() const override;
    // By creation time (oldest first) under the date order, else by title.
    void SortAssets() override;
    TVantAsset* CreateAsset(const TVantAssetEntry& AEntry) override;
    bool RenameAsset(TVantAsset* AAsset, const QString& ATitle) override;
    bool RemoveAsset(TVantAsset* AAsset) override;
    bool Load() override;
    std::unique_ptr<TVantAsset> NewAsset() override;

    virtual QString GetThumbsPath() const;
    virtual QString GetImagesPath() const;
    virtual QString GetIndexFilePath() const;

    // How many assets were made for exactly that platform.
    int GetTargetPlatformAssetCount(TVantPlatform APlatform) const;

private:
    // Steps of CreateAsset that write files; undone by the caller on error.
    void WriteAsset(const TVantAssetEntry& AEntry, const QString& AGuid, const QString& ATitle,
                    pugi::xml_document& ASource, QStringList& ACopies);
};

class TVantImageAssetLib : public TVantComAssetLib {
public:
    using TVantComAssetLib::TVantComAssetLib;
};

class TVantTemplateAssetLib : public TVantComAssetLib {
public:
    using TVantComAssetLib::TVantComAssetLib;
};

class TVantComAssetLibGroup : public TVantAssetLibGroup, public IAssetLibChange {
public:
    TVantComAssetLibGroup();
    ~TVantComAssetLibGroup() override;

    std::unique_ptr<TVantAsset> NewHistoryAsset() override;
    QString GetRootPath() const override;
    void LoadLibFolders() override;
    std::unique_ptr<TVantAssetLib> CreateHistoryLib() override;
    void LoadHistory() override;
    QString GetHistoryFileName() const override;
    TVantAssetLib* CreateLib(const QString& AName) override;
    TVantAssetLib* RenameLib(TVantAssetLib* ALib, const QString& ANewName) override;
    std::unique_ptr<TVantAssetLib> NewLib(const QString& ATitle) override;

    // Another running instance changed this kind of library: read the libraries again.
    void BuildAssets() override { ReloadGroup(); }

    // Whether an asset passes the group's platform and size filters.
    bool PassesFilter(const TVantAsset* AAsset) const;
    // The default title of a new asset of this kind.
    QString DefaultAssetTitle() const;

protected:
    explicit TVantComAssetLibGroup(TLibType ALibType);
};

class TVantTemplateAssetLibGroup : public TVantComAssetLibGroup {
public:
    TVantTemplateAssetLibGroup() : TVantComAssetLibGroup(LtTemplete) {}
};

class TVantImageAssetLibGroup : public TVantComAssetLibGroup {
public:
    TVantImageAssetLibGroup() : TVantComAssetLibGroup(LtImage) {}

    // Picks the picture files of a batch import; the file dialog by default.
    std::function<QStringList()> ChooseFiles;
    // The progress overlay while a batch import runs; nullptr otherwise.
    TFullScreenAlertWindow* ImportOverlay() const { return FImportOverlay; }
    // Adds picture files one by one through AProc to the current library (made first when
    // asked or when there is none), under a progress overlay.
    void ImportPictures(const std::function<void(const QString&)>& AProc, bool ANewLib);

private:
    QPointer<TFullScreenAlertWindow> FImportOverlay;
};
