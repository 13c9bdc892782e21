#pragma once
// The icon libraries installed with the program: one ".vki" file per library, in the
// folder of one look ("sketch", "wireframe") or, for both looks, in the icon root. The
// group reads every library of the current look, keeps every icon by id (ids are unique
// across the libraries and equal in both looks: a page stores only the id), sorts the
// icons into tags and keeps the recently used ones.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "assets/VantAssetLib.h"
#include "assets/icons/IconLibDocument.h"
#include "foundation/core/VantTypes.h"

class TVantIconAssetLibGroup;

class TVantIconAssetLib : public TVantAssetLib {
public:
    using TVantAssetLib::TVantAssetLib;

    // The index's values; false for a value name it does not know.
    bool IsOwnerType(TIconOwnerType AValue) const { return FParams.HasOwnerType && FParams.OwnerType == AValue; }
    bool IsSortType(TIconSortType AValue) const { return FParams.HasSortType && FParams.SortType == AValue; }
    TVantIconAsset* Icon(int AIndex) const { return static_cast<TVantIconAsset*>(Asset(AIndex)); }

    void LoadAssets() override;
    // The library file in the look's folder when it is there, else in the icon root.
    QString GetLibPath() const override;
    QString GetAssetFileExt() const override { return QStringLiteral("png"); }
    bool IsAvailable() const override;
    std::unique_ptr<TVantAsset> NewAsset() override;
    virtual std::unique_ptr<IIconLoadStrategy> CreateLoadStrategy();

private:
    TVantIconAssetLibGroup* IconGroup() const;
    void SetTagsAndSearchWords(TVantIconAsset& AIcon, const TIconLibItem& AItem) const;

    TIconLibParams FParams;
    std::unique_ptr<IIconLoadStrategy> FLoadStrategy;
};

// One tag of the icon panel: a title, a priority (higher first) and its icons (not owned).
class TVantIconTagSource {
public:
    explicit TVantIconTagSource(const QString& ATitle, qint32 APriority = 0) : FTitle(ATitle), FPriority(APriority) {}

    const QString& Title() const { return FTitle; }
    qint32 Priority() const { return FPriority; }
    void SetPriority(qint32 AValue) { FPriority = AValue; }
    const QList<TVantIconAsset*>& Assets() const { return FAssetList; }
    int Count() const { return int(FAssetList.size()); }
    void AddAsset(TVantIconAsset* AAsset) { FAssetList.append(AAsset); }
    void Clear() { FAssetList.clear(); }

private:
    QString FTitle;
    qint32 FPriority = 0;
    QList<TVantIconAsset*> FAssetList;
};

class TVantIconAssetLibGroup : public TVantAssetLibGroup, public IVantIconFinder {
public:
    // Reads the libraries of the component catalogue's current look. Raises
    // TVantException "图标资源目录缺失" when the icon root is missing.
    TVantIconAssetLibGroup();
    // The same for the given look (McNone: the catalogue's look).
    explicit TVantIconAssetLibGroup(TVantComponentSkinType ALook);
    ~TVantIconAssetLibGroup() override;

    TVantComponentSkinType ComponentSkin() const { return FComponentSkin; }
    // Another look reads its libraries again (the tags and lists too).
    void SetComponentSkin(TVantComponentSkinType ALook);

    // The icon of that id (exact), or nullptr.
    const TVantIconAsset* FindAsset(const QString& AID) const override;
    TVantIconAsset* FindIcon(const QString& AID) const;
    // The first tag of FMapTag with exactly that title, or nullptr.
    TVantIconTagSource* FindTagSourceByTitle(const QString& ATitle) const;

    const QList<TVantIconAsset*>& AllAssets() const { return FAllAssetList; }
    TVantIconTagSource* AllAssetTag() const { return FAllTag.get(); }
    TVantIconTagSource* RecentTag() const { return FRecentTag.get(); }
    TVantIconTagSource* OtherTag() const { return FOtherTag.get(); }
    TVantIconTagSource* CurrentTag() const { return FCurrentTag; }
    void SetCurrentTag(TVantIconTagSource* ATag) { FCurrentTag = ATag; }
    // "所有", "最近使用", then the icons' tags by priority.
    const QList<TVantIconTagSource*>& ShowTagList() const { return FShowTagList; }

    void LoadLibs() override;
    QString GetRootPath() const override;
    bool IsSortLibsByTitle() const override { return false; }
    void LoadLibFolders() override;
    std::unique_ptr<TVantAssetLib> CreateHistoryLib() override;
    std::unique_ptr<TVantAsset> NewHistoryAsset() override;
    void LoadHistory() override;
    void AddToHistory(TVantAsset* AAsset) override;
    QString GetHistoryFileName() const override;
    int GetHistoryMaxCount() const override { return 40; }
    // No icon library can be made, renamed or deleted.
    TVantAssetLib* CreateLib(const QString&) override { return nullptr; }
    TVantAssetLib* RenameLib(TVantAssetLib* ALib, const QString&) override { return ALib; }
    bool CanDeleteLib(TVantAssetLib*) const override { return false; }
    std::unique_ptr<TVantAssetLib> NewLib(const QString& ATitle) override;

    // The recent tag takes the history's icons in history order.
    void RefreshRecentTag();

private:
    void DoCreateTags();
    void ClearTags();
    void LoadFolder(const QString& AFolder);
    void SortLibs();
    void BuildTags();

    TVantComponentSkinType FComponentSkin = McNone;
    QList<TVantIconAsset*> FAllAssetList;
    QHash<QString, TVantIconAsset*> FAssetMap;
    std::unique_ptr<TVantIconTagSource> FAllTag;
    std::unique_ptr<TVantIconTagSource> FRecentTag;
    std::unique_ptr<TVantIconTagSource> FOtherTag;
    std::vector<std::unique_ptr<TVantIconTagSource>> FMapTag;
    TVantIconTagSource* FCurrentTag = nullptr;
    QList<TVantIconTagSource*> FShowTagList;
};
