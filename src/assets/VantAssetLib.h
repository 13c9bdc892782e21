#pragma once
// The common model of the user's asset libraries: a library is a named collection of
// assets stored as one folder, a group holds every library of one kind with the current
// library, the order of its assets, a platform filter, the recently used history and the
// announcement of changes to the other running instances.

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "assets/VantIconAsset.h"
#include "editor/library/VantAssetEntry.h"
#include "foundation/core/AssetTypes.h"
#include "foundation/core/VantTypes.h"

enum TAssetLibType { alNormal, alHistory };

class TVantAssetLibGroup;

class TVantAssetLib : public IVantAssetLib {
public:
    // A library of that title in the group.
    TVantAssetLib(const QString& ATitle, TVantAssetLibGroup* AGroup);
    // The group's history library.
    explicit TVantAssetLib(TVantAssetLibGroup* AGroup);
    ~TVantAssetLib() override;
    TVantAssetLib(const TVantAssetLib&) = delete;
    TVantAssetLib& operator=(const TVantAssetLib&) = delete;

    const QString& Title() const { return FTitle; }
    TVantAssetLibGroup* Group() const { return FGroup; }
    TAssetLibType AssetLibType() const { return FAssetLibType; }
    bool IsLoaded() const { return FIsLoaded; }
    void MarkUnloaded() { FIsLoaded = false; }
    int Count() const { return int(FAssetList.size()); }
    TVantAsset* Asset(int AIndex) const { return FAssetList.at(size_t(AIndex)).get(); }
    int IndexOf(const TVantAsset* AAsset) const;

    // Reads the assets of the library into the list (which the caller emptied).
    virtual void LoadAssets() = 0;
    virtual QString GetLibPath() const = 0;
    virtual QString GetAssetFileExt() const = 0;
    virtual QString GetMarkFileName() const;
    virtual bool IsAvailable() const { return false; }
    virtual QString GetIndexFileName() const;
    // Ascending by title, ignoring case; equal titles keep their order.
    virtual void SortAssets();
    // Makes and stores an asset of the entry; nullptr in the base class.
    virtual TVantAsset* CreateAsset(const TVantAssetEntry& AEntry);
    virtual bool RenameAsset(TVantAsset* AAsset, const QString& ATitle);
    virtual bool RemoveAsset(TVantAsset* AAsset);
    // Reads the library once: false when it is gone, true at once when read already.
    virtual bool Load();
    virtual void SortAssetsByPlatform() {}
    // A new asset of the library's asset class.
    virtual std::unique_ptr<TVantAsset> NewAsset();

    // Adds an asset made from the entry (when the library is still there), re-sorts and
    // redraws; announces the change in any case. The new asset or nullptr; errors of
    // CreateAsset reach the caller.
    TVantAsset* AddAsset(const TVantAssetEntry& AEntry);
    void Add(const TVantAssetEntry& AEntry) override { AddAsset(AEntry); }
    bool Remove(TVantAsset* AAsset);
    bool Rename(TVantAsset* AAsset, const QString& ATitle);
    // Frees the assets; the next Load reads again.
    void Clear();
    // Whether a file of that name lies in the library folder.
    bool Exists(const QString& AID) const;
    // The asset with exactly that id (loading the library first), or nullptr.
    TVantAsset* Find(const QString& AID);
    // The first asset of that title ignoring case; nullptr for an empty title or none.
    TVantAsset* FindByTitle(const QString& ATitle) const;
    // The assets whose title begins with the query, ignoring case, in library order.
    QList<TVantAsset*> Finds(const QString& AQuery) const;
    void RefreshAssetQuickSearchEntry();
    // Whether the library is still there; a missing one reloads the group (after telling
    // the user with AAlert).
    bool CheckAssetLibAvailable(bool AAlert);

    // The list itself, for the group's history and the kinds.
    void InsertAsset(int AIndex, std::unique_ptr<TVantAsset> AAsset);
    void AppendAsset(std::unique_ptr<TVantAsset> AAsset);
    std::unique_ptr<TVantAsset> TakeAsset(TVantAsset* AAsset);
    void ClearAssets();

protected:
    // Moves the element at AFrom in front of the one at ATo (ATo < AFrom).
    void MoveAsset(int AFrom, int ATo);

    std::vector<std::unique_ptr<TVantAsset>> FAssetList;
    bool FIsLoaded = false;
    QString FTitle;
    TVantAssetLibGroup* FGroup = nullptr;
    TAssetLibType FAssetLibType = alNormal;
};

class TVantAssetLibGroup {
public:
    TVantAssetLibGroup(TLibType ALibType, const QString& ADefaultLibName);
    virtual ~TVantAssetLibGroup();
    TVantAssetLibGroup(const TVantAssetLibGroup&) = delete;
    TVantAssetLibGroup& operator=(const TVantAssetLibGroup&) = delete;

    TLibType LibType() const { return FLibType; }
    const QString& DefaultLibName() const { return FDefaultLibName; }
    int LibCount() const { return int(FLibList.size()); }
    TVantAssetLib* Lib(int AIndex) const { return FLibList.at(size_t(AIndex)).get(); }
    TVantAssetLib* HistoryLib() const { return FHistoryLib.get(); }
    TVantAssetLib* CurrentLib() const { return FCurrentLib; }
    // A library of the group becomes current and is read; any other gives none. Fires
    // OnCurrentLibChange in both cases.
    void SetCurrentLib(TVantAssetLib* ALib);

    TAssetSortType AssetSortType() const { return FAssetSortType; }
    void SetAssetSortType(TAssetSortType AValue);
    TVantPlatforms Platforms() const { return FPlatforms; }
    // A new filter marks every library unloaded: it applies at the next Load.
    void SetPlatforms(TVantPlatforms AValue);
    QSize LoadSize() const { return FLoadSize; }
    bool ApplyLoadSize() const { return FApplyLoadSize; }
    void SetLoadSize(const QSize& AValue) { FLoadSize = AValue; }
    void SetApplyLoadSize(bool AValue) { FApplyLoadSize = AValue; }

    // The current library changed or must be redrawn; the libraries were read again.
    std::function<void(TVantAssetLibGroup*)> OnCurrentLibChange;
    std::function<void(TVantAssetLibGroup*)> OnReloadGroup;

    virtual void LoadLibs();
    // A new asset of the class history entries are read as.
    virtual std::unique_ptr<TVantAsset> NewHistoryAsset();
    virtual QString GetRootPath() const = 0;
    virtual bool IsSortLibsByTitle() const { return true; }
    virtual bool CanDeleteLib(TVantAssetLib* ALib) const { return ALib != nullptr; }
    virtual void LoadLibFolders() {}
    virtual void ClearLibs();
    virtual std::unique_ptr<TVantAssetLib> CreateHistoryLib() { return nullptr; }
    virtual void LoadHistory() {}
    virtual void AddToHistory(TVantAsset* AAsset);
    virtual QString GetHistoryFileName() const { return QString(); }
    virtual int GetHistoryMaxCount() const { return 20; }
    virtual void SaveHistory();
    // Makes a library folder of that name (or a generated one) and adds its library.
    virtual TVantAssetLib* CreateLib(const QString& AName) = 0;
    virtual bool DeleteLib(TVantAssetLib* ALib);
    virtual TVantAssetLib* RenameLib(TVantAssetLib* ALib, const QString& ANewName) = 0;
    // A new library object of the group's library class.
    virtual std::unique_ptr<TVantAssetLib> NewLib(const QString& ATitle) = 0;

    void Clear() { ClearLibs(); }
    // The library with exactly that title, or nullptr.
    TVantAssetLib* Find(const QString& AName) const;
    // Whether the name is a library name and a folder of that name lies below the root.
    bool Exists(const QString& ALibName) const;
    bool Contain(const TVantAssetLib* ALib) const;
    // Appends a library made outside the group (ImportLib's).
    TVantAssetLib* AddLib(std::unique_ptr<TVantAssetLib> ALib);

    void ReBuildCurrentLib();
    void ResortCurrentLib();
    // Forgets the current library and reads the libraries again.
    void ReloadGroup();
    QString GetUniqueLibName(const QString& ABase) const;
    QString GetLibNameByAutoCalculation() const { return GetUniqueLibName(FDefaultLibName); }
    void SortLibsByTitle();

    // Makes a library (asking for its name when none is given) and makes it current.
    TVantAssetLib* CreateNewLib(const QString& AName = QString());
    // Deletes a library (the current one for nullptr) after the user's yes.
    bool RemoveLib(TVantAssetLib* ALib = nullptr);
    // A library archive of the group's kind as a new library of that name (made unique),
    // not yet in the group; nullptr when refused. An archive of another kind raises
    // EAssetLibTypeError and writes nothing.
    std::unique_ptr<TVantAssetLib> ImportLib(const QString& AFileName, const QString& ALibName);
    // Writes the library as an archive; false (and no archive) on failure.
    bool ExportLib(const QString& AFileName, TVantAssetLib* ALib);
    // The library object that now stands for the library under its new name, or nullptr.
    TVantAssetLib* Rename(TVantAssetLib* ALib, const QString& ANewName);

    void RemoveFromHistory(TVantAsset* AAsset);
    // Tells the other running instances that this kind of library changed.
    void NotifyLibChange();

protected:
    // Drops history entries from the end while more than the maximum remain.
    void TrimHistoryList();
    // Takes a library out of the list and frees it (the current library is forgotten).
    void FreeLib(TVantAssetLib* ALib);
    // Empties the list; the objects are freed later (see the definition).
    void RetireLibs();
    // History entries copied from the library no longer point at it.
    void ForgetLibInHistory(const TVantAssetLib* ALib);

    std::vector<std::unique_ptr<TVantAssetLib>> FLibList;
    std::unique_ptr<TVantAssetLib> FHistoryLib;
    TVantAssetLib* FCurrentLib = nullptr;
    TAssetSortType FAssetSortType = stDate;
    TLibType FLibType;
    QString FDefaultLibName;
    TVantPlatforms FPlatforms;
    QSize FLoadSize = QSize(0, 0);
    bool FApplyLoadSize = false;

private:
    std::vector<std::unique_ptr<TVantAssetLib>> FRetiredLibs;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    // History entries removed since the last save: the file's copies are not merged back.
    QList<QPair<QString, QString>> FForgotten;
};
