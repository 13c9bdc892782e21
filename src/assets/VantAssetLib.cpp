/*
 * Manages asset libraries stored as folders under a group's root, plus a history of used assets
 * stored as XML. A group owns its libraries and may have one of them current; a library owns its
 * assets and calls back to the group to refresh the view and announce changes. A check that finds
 * a library gone makes the group read everything again, which replaces the library objects, so a
 * library pointer held across such a check may be out of date. Replaced libraries are parked and
 * freed later from the event loop. Creating, renaming and removing a single asset are defaults
 * here that do nothing and report failure.
 */
#include "assets/VantAssetLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <pugixml.hpp>

#include "controls/dialogs/Alert.h"
#include "foundation/bus/MessageCenter.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/forms/DialogForm.h"
#include "foundation/platform/ZipTools.h"
#include "project/ProjectXml.h"

namespace {

// History files are small; a larger one is not read.
constexpr qint64 KMaxHistoryBytes = qint64(4) << 20;

// The predicate says whether its first argument is greater than its second. Equal elements keep
// their order, because an element moves only in front of one that is strictly greater: B, C, A
// leaves C in place, then puts A before B.
template <typename T, typename Less>
void StableInsertionSort(std::vector<std::unique_ptr<T>>& AList, Less AGreater)
{
    // For each element from the second on: in front of the first earlier one that
    // compares greater.
    for (size_t i = 1; i < AList.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (AGreater(*AList[j], *AList[i])) {
                // Moving the pointer out leaves a null at i, which the erase removes. As j is
                // below i, position j still means the same place afterwards.
                std::unique_ptr<T> moving = std::move(AList[i]);
                AList.erase(AList.begin() + qsizetype(i));
                AList.insert(AList.begin() + qsizetype(j), std::move(moving));
                break;
            }
        }
    }
}

} // namespace

// =======================================================================================
// a library

TVantAssetLib::TVantAssetLib(const QString& ATitle, TVantAssetLibGroup* AGroup) : FTitle(ATitle), FGroup(AGroup)
{
}

// The history library passes CheckAssetLibAvailable by its type alone, without a look at the disk.
TVantAssetLib::TVantAssetLib(TVantAssetLibGroup* AGroup) : FGroup(AGroup), FAssetLibType(alHistory)
{
}

TVantAssetLib::~TVantAssetLib() = default;

int TVantAssetLib::IndexOf(const TVantAsset* AAsset) const
{
    for (size_t i = 0; i < FAssetList.size(); ++i)
        if (FAssetList[i].get() == AAsset)
            return int(i);
    return -1;
}

QString TVantAssetLib::GetMarkFileName() const
{
    return TAssetTools::LibMarkFileName();
}

QString TVantAssetLib::GetIndexFileName() const
{
    return QStringLiteral("Index.xml");
}

void TVantAssetLib::SortAssets()
{
    StableInsertionSort(FAssetList, [](const TVantAsset& a, const TVantAsset& b) {
        return QString::compare(a.Title, b.Title, Qt::CaseInsensitive) > 0;
    });
}

// AddAsset takes the null as a failure and then skips sorting and the refresh.
TVantAsset* TVantAssetLib::CreateAsset(const TVantAssetEntry&)
{
    return nullptr;
}

bool TVantAssetLib::RenameAsset(TVantAsset*, const QString&)
{
    return false;
}

bool TVantAssetLib::RemoveAsset(TVantAsset*)
{
    return false;
}

// Availability is checked before the loaded flag, so a library that has gone fails even when its
// assets are in memory. After false the group may have replaced this object. The flag is set last,
// so a read that throws is tried again by the next call.
bool TVantAssetLib::Load()
{
    if (!CheckAssetLibAvailable(true))
        return false;
    if (FIsLoaded)
        return true;
    ClearAssets();
    LoadAssets();
    SortAssetsByPlatform();
    FIsLoaded = true;
    return true;
}

std::unique_ptr<TVantAsset> TVantAssetLib::NewAsset()
{
    return std::make_unique<TVantAsset>(this);
}

TVantAsset* TVantAssetLib::AddAsset(const TVantAssetEntry& AEntry)
{
    // A library found gone is retired by its group: only the group is used afterwards.
    TVantAssetLibGroup* group = FGroup;
    TVantAsset* asset = nullptr;
    if (CheckAssetLibAvailable(true)) {
        asset = CreateAsset(AEntry);
        if (asset) {
            SortAssets();
            if (group)
                group->ReBuildCurrentLib();
        }
    }
    // Sent even when no asset was made.
    if (group)
        group->NotifyLibChange();
    return asset;
}

bool TVantAssetLib::Remove(TVantAsset* AAsset)
{
    if (!AAsset || !AAsset->CheckAsset(true) || !CheckAssetLibAvailable(true))
        return false;
    // RemoveFromHistory reads the asset's ID, so it runs while the asset still exists.
    if (FGroup)
        FGroup->RemoveFromHistory(AAsset);
    const bool result = RemoveAsset(AAsset);
    if (result && FGroup)
        FGroup->ReBuildCurrentLib();
    if (FGroup)
        FGroup->NotifyLibChange();
    return result;
}

bool TVantAssetLib::Rename(TVantAsset* AAsset, const QString& ATitle)
{
    if (!AAsset || !AAsset->CheckAsset(true) || !CheckAssetLibAvailable(true))
        return false;
    const bool result = RenameAsset(AAsset, ATitle);
    if (result) {
        // The search entry is rebuilt after the rename and before the group refreshes its view.
        AAsset->RefreshSearchEntry();
        if (FGroup)
            FGroup->ReBuildCurrentLib();
    }
    if (FGroup)
        FGroup->NotifyLibChange();
    return result;
}

void TVantAssetLib::Clear()
{
    ClearAssets();
    FIsLoaded = false;
}

// Asks the disk and not the list: the ID is used as a file name inside the library's folder, so an
// asset not yet loaded is found as well.
bool TVantAssetLib::Exists(const QString& AID) const
{
    return !AID.isEmpty() && QFileInfo(QDir(GetLibPath()).filePath(AID)).isFile();
}

// Matches the ID exactly and reads the library first when needed; FindByTitle and Finds look
// through the assets already in the list.
TVantAsset* TVantAssetLib::Find(const QString& AID)
{
    if (!FIsLoaded)
        Load();
    for (const auto& asset : FAssetList)
        if (asset->ID == AID)
            return asset.get();
    return nullptr;
}

TVantAsset* TVantAssetLib::FindByTitle(const QString& ATitle) const
{
    if (ATitle.isEmpty())
        return nullptr;
    for (const auto& asset : FAssetList)
        if (QString::compare(asset->Title, ATitle, Qt::CaseInsensitive) == 0)
            return asset.get();
    return nullptr;
}

// Matches the start of the title without regard to case: "bu" finds "Button" but not "Rebuild".
// The library keeps ownership of the assets returned.
QList<TVantAsset*> TVantAssetLib::Finds(const QString& AQuery) const
{
    QList<TVantAsset*> result;
    for (const auto& asset : FAssetList)
        if (asset->Title.startsWith(AQuery, Qt::CaseInsensitive))
            result.append(asset.get());
    return result;
}

void TVantAssetLib::RefreshAssetQuickSearchEntry()
{
    for (const auto& asset : FAssetList)
        asset->RefreshSearchEntry();
}

// Has a side effect on failure: the group is read again, with or without the message. A caller
// that gets false should leave the library alone and work with the group, as AddAsset does.
bool TVantAssetLib::CheckAssetLibAvailable(bool AAlert)
{
    if (FAssetLibType == alHistory || IsAvailable())
        return true;
    // The message box runs events: another instance's change may read the group again
    // meanwhile and free this library, so nothing of it is used after the message.
    TVantAssetLibGroup* group = FGroup;
    if (AAlert)
        TAlert::Ok(QStringLiteral("资源库 '%1' 已删除").arg(FTitle));
    if (group)
        group->ReloadGroup();
    return false;
}

void TVantAssetLib::InsertAsset(int AIndex, std::unique_ptr<TVantAsset> AAsset)
{
    // An index outside the list is pulled to its nearest end: with 4 assets, -3 inserts at 0 and
    // 10 appends at 4.
    const size_t index = size_t(std::clamp(AIndex, 0, Count()));
    FAssetList.insert(FAssetList.begin() + qsizetype(index), std::move(AAsset));
}

void TVantAssetLib::AppendAsset(std::unique_ptr<TVantAsset> AAsset)
{
    FAssetList.push_back(std::move(AAsset));
}

// Passes ownership to the caller, so ignoring the result destroys the asset, which is how the
// history drops its entries. An asset that is not in the list gives null.
std::unique_ptr<TVantAsset> TVantAssetLib::TakeAsset(TVantAsset* AAsset)
{
    const int index = IndexOf(AAsset);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TVantAsset> result = std::move(FAssetList[size_t(index)]);
    FAssetList.erase(FAssetList.begin() + index);
    return result;
}

void TVantAssetLib::ClearAssets()
{
    FAssetList.clear();
}

// ATo is the position in the list after the asset was taken out, hence its final index: moving 0
// to 2 in A, B, C, D gives B, C, A, D. Both indexes must be from 0 to Count() - 1.
void TVantAssetLib::MoveAsset(int AFrom, int ATo)
{
    std::unique_ptr<TVantAsset> moving = std::move(FAssetList[size_t(AFrom)]);
    FAssetList.erase(FAssetList.begin() + AFrom);
    FAssetList.insert(FAssetList.begin() + ATo, std::move(moving));
}

// =======================================================================================
// a group

TVantAssetLibGroup::TVantAssetLibGroup(TLibType ALibType, const QString& ADefaultLibName)
    : FLibType(ALibType), FDefaultLibName(ADefaultLibName)
{
}

TVantAssetLibGroup::~TVantAssetLibGroup()
{
    FCurrentLib = nullptr;
    FLibList.clear();
}

void TVantAssetLibGroup::SetCurrentLib(TVantAssetLib* ALib)
{
    if (ALib && Contain(ALib)) {
        // Set before loading, because a reload inside Load clears it; setting it afterwards would
        // bring back a retired library.
        FCurrentLib = ALib;
        // Loading may find the library gone and read the group again, which forgets it.
        ALib->Load();
    } else {
        FCurrentLib = nullptr;
    }
    if (OnCurrentLibChange)
        OnCurrentLibChange(this);
}

void TVantAssetLibGroup::SetAssetSortType(TAssetSortType AValue)
{
    if (FAssetSortType == AValue)
        return;
    FAssetSortType = AValue;
    ResortCurrentLib();
}

void TVantAssetLibGroup::SetPlatforms(TVantPlatforms AValue)
{
    if (FPlatforms == AValue)
        return;
    // Load returns early for a loaded library, so the mark is what makes its next call read the
    // assets again.
    for (const auto& lib : FLibList)
        lib->MarkUnloaded();
    FPlatforms = AValue;
}

void TVantAssetLibGroup::LoadLibs()
{
    ClearLibs();
    LoadLibFolders();
    LoadHistory();
    if (IsSortLibsByTitle())
        SortLibsByTitle();
}

std::unique_ptr<TVantAsset> TVantAssetLibGroup::NewHistoryAsset()
{
    return std::make_unique<TVantAsset>();
}

void TVantAssetLibGroup::ClearLibs()
{
    // The list is emptied first, so the listener called by SetCurrentLib finds no old library in
    // it.
    RetireLibs();
    SetCurrentLib(nullptr);
}

void TVantAssetLibGroup::RetireLibs()
{
    // A library may be reading itself when it finds its folder gone and reloads the group:
    // the objects are freed once control is back in the event loop.
    for (auto& lib : FLibList) {
        ForgetLibInHistory(lib.get());
        FRetiredLibs.push_back(std::move(lib));
    }
    FLibList.clear();
    // Without an application there is no event loop to run the timer, and the libraries stay
    // parked until the group goes or a later call can queue one.
    if (FRetiredLibs.empty() || !QCoreApplication::instance())
        return;
    // The timer belongs to the application and can fire after the group is destroyed; the expired
    // weak pointer then keeps the lambda from touching it. A message box's event loop can fire it
    // too, so a retired library may be freed while a message is open.
    std::weak_ptr<bool> alive = FAlive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (alive.lock())
            FRetiredLibs.clear();
    });
}

// Puts the asset at the front, matching by ID alone. With room for 3, adding C to A, B, C gives C,
// A, B, and adding D then gives D, C, A. A new entry is a clone, so the history owns its own copy.
void TVantAssetLibGroup::AddToHistory(TVantAsset* AAsset)
{
    if (!FHistoryLib || !AAsset)
        return;
    TVantAsset* found = nullptr;
    for (int i = 0; i < FHistoryLib->Count(); ++i) {
        if (FHistoryLib->Asset(i)->ID == AAsset->ID) {
            found = FHistoryLib->Asset(i);
            break;
        }
    }
    if (!found)
        FHistoryLib->InsertAsset(0, AAsset->Clone());
    else
        FHistoryLib->InsertAsset(0, FHistoryLib->TakeAsset(found));
    TrimHistoryList();
    SaveHistory();
}

void TVantAssetLibGroup::TrimHistoryList()
{
    while (FHistoryLib && FHistoryLib->Count() > GetHistoryMaxCount())
        FHistoryLib->TakeAsset(FHistoryLib->Asset(FHistoryLib->Count() - 1));
}

// Writes our entries first, then those from the file that are neither listed nor forgotten, and
// cuts from the end. With ours X, Y, a file of Y, Z, W and room for 3, the result is X, Y, Z. An
// entry is the pair of library name and ID, so equal IDs in two libraries remain separate here.
void TVantAssetLibGroup::SaveHistory()
{
    const QString fileName = GetHistoryFileName();
    if (!FHistoryLib || fileName.isEmpty())
        return;
    QList<QPair<QString, QString>> pairs;
    for (int i = 0; i < FHistoryLib->Count(); ++i)
        pairs.append({FHistoryLib->Asset(i)->LibName, FHistoryLib->Asset(i)->ID});
    // Entries another running instance wrote are kept behind ours.
    QFile existing(fileName);
    // When the file is too large or cannot be opened, our entries are written alone.
    if (existing.size() <= KMaxHistoryBytes && existing.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = existing.readAll();
        pugi::xml_document doc;
        if (XmlLoadBounded(doc, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto)) {
            for (pugi::xml_node child : doc.document_element().children()) {
                if (child.type() != pugi::node_element)
                    continue;
                const QPair<QString, QString> pair{XmlAttrText(child.attribute("libName")),
                                                   XmlAttrText(child.attribute("ID"))};
                if (!pairs.contains(pair) && !FForgotten.contains(pair))
                    pairs.append(pair);
            }
        }
    }
    // The forgotten entries have been left out of this merge, so the list starts afresh for the
    // next removal.
    FForgotten.clear();
    while (pairs.size() > GetHistoryMaxCount())
        pairs.removeLast();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Assets");
    for (const auto& pair : pairs) {
        pugi::xml_node node = root.append_child("Asset");
        node.append_attribute("libName").set_value(pair.first.toUtf8().constData());
        node.append_attribute("ID").set_value(pair.second.toUtf8().constData());
    }
    try {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        SaveFileSafely(fileName, ProjectXml::SaveDocument(doc, false));
    } catch (...) {
        QFile::remove(fileName);
    }
}

bool TVantAssetLibGroup::DeleteLib(TVantAssetLib* ALib)
{
    if (!CanDeleteLib(ALib))
        return false;
    try {
        const QString folder = QDir(GetRootPath()).filePath(ALib->Title());
        const bool inGroup = Contain(ALib);
        // Neither a folder nor a library object in the group means there is nothing to delete.
        if (!QFileInfo(folder).isDir() && !inGroup)
            return false;
        // A library whose folder is gone has no assets to read (and reading it would
        // read the whole group again).
        if (!ALib->IsLoaded() && QFileInfo(folder).isDir())
            ALib->Load();
        for (int i = 0; i < ALib->Count(); ++i)
            RemoveFromHistory(ALib->Asset(i));
        // With an empty title the folder path would be the group's root, and clearing it would
        // take the other libraries along.
        if (QFileInfo(folder).isDir() && !ALib->Title().isEmpty())
            ClearDirectory(folder, true, true);
        if (inGroup)
            FreeLib(ALib);
        // FreeLib clears the current library without telling anyone; this call informs the
        // listener.
        if (!FCurrentLib)
            SetCurrentLib(nullptr);
        return true;
    } catch (...) {
        return false;
    }
}

TVantAssetLib* TVantAssetLibGroup::Find(const QString& AName) const
{
    for (const auto& lib : FLibList)
        if (lib->Title() == AName)
            return lib.get();
    return nullptr;
}

// Looks at the disk and not at the list, so a folder that has not been read as a library still
// counts as taken.
bool TVantAssetLibGroup::Exists(const QString& ALibName) const
{
    if (ALibName.isEmpty() || !CheckFileName(ALibName, true))
        return false;
    return QFileInfo(QDir(GetRootPath()).filePath(ALibName)).isDir();
}

// Compares addresses without reading ALib, so CreateNewLib can use it on a library that a reload
// has since replaced.
bool TVantAssetLibGroup::Contain(const TVantAssetLib* ALib) const
{
    for (const auto& lib : FLibList)
        if (lib.get() == ALib)
            return true;
    return false;
}

TVantAssetLib* TVantAssetLibGroup::AddLib(std::unique_ptr<TVantAssetLib> ALib)
{
    if (!ALib)
        return nullptr;
    FLibList.push_back(std::move(ALib));
    return FLibList.back().get();
}

void TVantAssetLibGroup::ReBuildCurrentLib()
{
    if (OnCurrentLibChange)
        OnCurrentLibChange(this);
}

void TVantAssetLibGroup::ResortCurrentLib()
{
    if (FCurrentLib)
        FCurrentLib->SortAssets();
    ReBuildCurrentLib();
}

// The selection is lost. The listener for the current library is called while the list is empty,
// and OnReloadGroup follows once the new libraries are in.
void TVantAssetLibGroup::ReloadGroup()
{
    FCurrentLib = nullptr;
    LoadLibs();
    if (OnReloadGroup)
        OnReloadGroup(this);
}

// The number goes after the original base each time: with "Icons" and "Icons1" present the result
// is "Icons2". A free base is returned unchanged.
QString TVantAssetLibGroup::GetUniqueLibName(const QString& ABase) const
{
    QString name = ABase;
    for (int i = 1; Exists(name); ++i)
        name = ABase + QString::number(i);
    return name;
}

void TVantAssetLibGroup::SortLibsByTitle()
{
    StableInsertionSort(FLibList, [](const TVantAssetLib& a, const TVantAssetLib& b) {
        return QString::compare(a.Title(), b.Title(), Qt::CaseInsensitive) > 0;
    });
}

TVantAssetLib* TVantAssetLibGroup::CreateNewLib(const QString& AName)
{
    QString name = AName;
    if (name.isEmpty()) {
        name = TAlert::InputText(false, GetLibNameByAutoCalculation());
        if (TAlert::LastModalResult != mrOk || !CheckFileName(name, true))
            return nullptr;
    }
    // Characters below code 33 go at both ends.
    qsizetype begin = 0, end = name.size();
    // A space is 32 and a tab is 9, so a name typed as space, "My Icons", tab becomes "My Icons";
    // the space inside stays.
    while (begin < end && name.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && name.at(end - 1).unicode() < 33)
        --end;
    name = name.mid(begin, end - begin);
    if (Exists(name)) {
        TAlert::Ok(QStringLiteral("%1'%2'已存在").arg(FDefaultLibName, name));
        return nullptr;
    }
    // An empty name would make a library of a generated name the user never chose.
    TVantAssetLib* lib = name.isEmpty() ? nullptr : CreateLib(name);
    if (!lib) {
        TAlert::Ok(QStringLiteral("资源库未能成功创建，请重试！"));
        return nullptr;
    }
    SetCurrentLib(lib);
    NotifyLibChange();
    // Making the library current loads it, and that may reload the group; the pointer is returned
    // only if the group still holds it.
    return Contain(lib) ? lib : nullptr;
}

bool TVantAssetLibGroup::RemoveLib(TVantAssetLib* ALib)
{
    // A null argument stands for the current library.
    TVantAssetLib* lib = ALib ? ALib : FCurrentLib;
    if (!lib || !lib->CheckAssetLibAvailable(true))
        return false;
    const QString title = lib->Title();
    const bool inGroup = Contain(lib);
    TAlert::YesNo(QStringLiteral("确定要删除“%1”收藏库吗？").arg(title), QStringLiteral("提示"));
    if (TAlert::LastModalResult != mrYes && TAlert::LastModalResult != mrOk)
        return false;
    // While the question was open another instance's change may have read the libraries
    // again: the library confirmed is the one of that title now.
    if (inGroup) {
        lib = Find(title);
        if (!lib)
            return false;
    }
    const bool result = DeleteLib(lib);
    NotifyLibChange();
    return result;
}

// The caller owns the library returned and has to add it to the group. A mark of another library
// type throws before anything is extracted; other failures give null.
std::unique_ptr<TVantAssetLib> TVantAssetLibGroup::ImportLib(const QString& AFileName, const QString& ALibName)
{
    if (ALibName.isEmpty() || !CheckFileName(ALibName, true) || !QFileInfo(AFileName).isFile())
        return nullptr;
    if (!TAssetTools::ValidateImportLibMark(AFileName, FLibType))
        throw EAssetLibTypeError(QString());
    // The name chosen has no folder yet, so clearing the folder after a failure removes just what
    // this import extracted.
    const QString name = Exists(ALibName) ? GetUniqueLibName(ALibName) : ALibName;
    const QString folder = QDir(GetRootPath()).filePath(name);
    std::unique_ptr<TVantAssetLib> lib;
    try {
        ExtractZipSafely(AFileName, folder);
        lib = NewLib(name);
        // Loading reads the folder only: the library joins the group at the caller.
        lib->MarkUnloaded();
        // Asked directly, because CheckAssetLibAvailable would show a message and read the whole
        // group again. For the same reason the assets are read below without going through Load.
        if (!lib->IsAvailable())
            lib.reset();
        else {
            lib->ClearAssets();
            lib->LoadAssets();
            lib->SortAssets();
        }
    } catch (...) {
        lib.reset();
    }
    if (!lib)
        ClearDirectory(folder, true, true);
    NotifyLibChange();
    return lib;
}

bool TVantAssetLibGroup::ExportLib(const QString& AFileName, TVantAssetLib* ALib)
{
    if (!ALib)
        return false;
    try {
        const QDir folder(ALib->GetLibPath());
        if (!folder.exists())
            throw EFileNotFound(folder.path());
        TZipWriter writer(AFileName);
        // Folders wait here by their path relative to the library, and the empty first entry is
        // the library folder itself. A file "a.png" in "sub" is stored as "sub/a.png"; symbolic
        // links are skipped, and a folder without files leaves no entry.
        QStringList pending{QString()};
        while (!pending.isEmpty()) {
            const QString relative = pending.takeFirst();
            const QDir dir(relative.isEmpty() ? folder.path() : folder.filePath(relative));
            const QFileInfoList entries = dir.entryInfoList(
                QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
            for (const QFileInfo& entry : entries) {
                const QString name =
                    relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
                if (entry.isDir())
                    pending.append(name);
                else if (name != TAssetTools::LibMarkFileName())
                    writer.AddFile(name, entry.filePath());
            }
        }
        // The mark is always the exporting group's.
        writer.AddData(TAssetTools::LibMarkFileName(), TAssetTools::LibMarkText(FLibType));
        writer.Commit();
        return true;
    } catch (...) {
        // Removes what a failed export may have left at the target.
        QFile::remove(AFileName);
        return false;
    }
}

TVantAssetLib* TVantAssetLibGroup::Rename(TVantAssetLib* ALib, const QString& ANewName)
{
    TVantAssetLib* result = RenameLib(ALib, ANewName);
    NotifyLibChange();
    return result;
}

void TVantAssetLibGroup::RemoveFromHistory(TVantAsset* AAsset)
{
    if (!FHistoryLib || !AAsset)
        return;
    try {
        for (int i = 0; i < FHistoryLib->Count(); ++i) {
            if (FHistoryLib->Asset(i)->ID == AAsset->ID) {
                // The file's entry of a removed asset is not merged back.
                FForgotten.append({FHistoryLib->Asset(i)->LibName, AAsset->ID});
                FHistoryLib->TakeAsset(FHistoryLib->Asset(i));
                break;
            }
        }
        SaveHistory();
    } catch (...) {
    }
}

void TVantAssetLibGroup::NotifyLibChange()
{
    // The message carries the group's library type.
    GetMessageCenter()->SendMessage(QStringLiteral("msgMultiInstanceAssetLibChange"), int(FLibType));
}

void TVantAssetLibGroup::ForgetLibInHistory(const TVantAssetLib* ALib)
{
    // History entries outlive the library objects they were copied from.
    if (FHistoryLib)
        for (int i = 0; i < FHistoryLib->Count(); ++i)
            if (FHistoryLib->Asset(i)->Lib == ALib)
                FHistoryLib->Asset(i)->Lib = nullptr;
}

// Destroys the library at once, unlike RetireLibs, so it must not be called from inside that
// library's own methods, and ALib is invalid afterwards. The history's and the group's pointers to
// it are cleared first.
void TVantAssetLibGroup::FreeLib(TVantAssetLib* ALib)
{
    ForgetLibInHistory(ALib);
    if (FCurrentLib == ALib)
        FCurrentLib = nullptr;
    for (auto it = FLibList.begin(); it != FLibList.end(); ++it) {
        if (it->get() == ALib) {
            // The erase invalidates the iterator, so the loop has to end here.
            FLibList.erase(it);
            return;
        }
    }
}
