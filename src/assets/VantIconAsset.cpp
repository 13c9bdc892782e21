/*
 * Fills quick-search entries from asset records, copies and reloads those records, and looks icons
 * up by id through one installed finder. An asset makes its search entry on first use through the
 * virtual CreateSearchEntry and then owns it; Load and RefreshSearchEntry refill that same entry.
 * The entry takes its texts at refresh time, so a changed title needs another refresh. Icon
 * lookups share one process-wide finder pointer, which has to be installed before real icons can
 * be found.
 */
#include "assets/VantIconAsset.h"

#include <QFileInfo>
#include <map>

#include "assets/VantAssetLib.h"
#include "controls/dialogs/Alert.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"

namespace {

// Returns a reference to the pointer, so that the setter and the lookups work on the same slot.
// Being a function-local static, it is also ready when other static initialisers use it.
const IVantIconFinder*& InstalledIconGroup()
{
    static const IVantIconFinder* group = nullptr;
    return group;
}

// Keys an icon by its id instead of its title, and adds the icon's own SearchKeys to the search.
class TVantIconAssetSearchEntry : public TVantAssetSearchEntry {
public:
    using TVantAssetSearchEntry::TVantAssetSearchEntry;

    void RefreshEntry() override
    {
        const TVantAsset* asset = Asset();
        if (!asset)
            return;
        TQuickSearchEntry& entry = QuickSearchEntry();
        const QString name = QFileInfo(asset->ID).fileName();
        // Only the last dot ends the name: "set/arrow.left.svg" gives "arrow.left", and an id
        // without a dot is kept whole.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        entry.Key = dot >= 0 ? name.left(dot) : name;
        // A free-standing icon has no library object, so the library name stored with it stands
        // in.
        entry.Key1 = asset->Lib ? asset->Lib->Title() : asset->LibName;
        entry.Clear();
        entry.AddSearchKey(entry.Key);
        if (GetLanguageManager()->IsChinese())
            entry.AddSearchKey(ConvertStringToEnString(entry.Key));
        for (const QString& key : asset->SearchKeys)
            entry.AddSearchKey(key);
        entry.BuildSearchKeyByKeyArray();
        // Points at the asset's own image member, not at a copy, so the entry must not be used
        // after the asset is gone.
        entry.Bitmap = const_cast<QImage*>(&asset->Thumbnail());
        entry.DisplayName = asset->Title;
    }
};

} // namespace

// =======================================================================================
// the search entry

QString TVantAssetSearchEntry::GetSearchTitle() const
{
    return FAsset ? FAsset->Title : QString();
}

void TVantAssetSearchEntry::RefreshEntry()
{
    if (!FAsset)
        return;
    FQuickSearchEntry.Key = FAsset->Title;
    // Unlike the icon entry, this one leaves the second key empty when the asset has no library,
    // even if LibName is set.
    FQuickSearchEntry.Key1 = FAsset->Lib ? FAsset->Lib->Title() : QString();
    FQuickSearchEntry.Clear();
    FQuickSearchEntry.AddSearchKey(FAsset->Title);
    if (GetLanguageManager()->IsChinese())
        FQuickSearchEntry.AddSearchKey(ConvertStringToEnString(FAsset->Title));
    FQuickSearchEntry.BuildSearchKeyByKeyArray();
    FQuickSearchEntry.Bitmap = const_cast<QImage*>(&FAsset->Thumbnail());
    FQuickSearchEntry.DisplayName = GetSearchTitle();
}

// =======================================================================================
// the asset

TVantAsset::~TVantAsset() = default;

TVantAssetSearchEntry* TVantAsset::SearchEntry()
{
    // Made here and not in the constructor, because a virtual call from the base constructor would
    // not reach the derived CreateSearchEntry.
    if (!FSearchEntry)
        FSearchEntry = CreateSearchEntry();
    return FSearchEntry.get();
}

QString TVantAsset::GetAssetFileName() const
{
    return QString();
}

QString TVantAsset::TakeAssetData()
{
    // An asset without a library or group is not recorded. The use is added before saving, so that
    // the saved history includes it.
    if (Lib && Lib->Group()) {
        Lib->Group()->AddToHistory(this);
        Lib->Group()->SaveHistory();
    }
    return QString();
}

bool TVantAsset::LoadFromID(const QString& ALibName, const QString& AID)
{
    ID = AID;
    LibName = ALibName;
    const QString name = QFileInfo(AID).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a/box.v2.xml" gives the title "box.v2". Lib is left as it was; only the library's name is
    // set.
    Title = dot >= 0 ? name.left(dot) : name;
    return true;
}

void TVantAsset::RefreshSearchEntry()
{
    if (TVantAssetSearchEntry* entry = SearchEntry())
        entry->RefreshEntry();
}

std::unique_ptr<TVantAssetSearchEntry> TVantAsset::CreateSearchEntry()
{
    return std::make_unique<TVantAssetSearchEntry>(this);
}

void TVantAsset::Assign(const TVantAsset* ASource)
{
    // The null test comes first, so nullptr raises, while assigning an asset to itself changes
    // nothing.
    if (!ASource)
        throw TVantException(QStringLiteral("Error Message"));
    if (ASource == this)
        return;
    ID = ASource->ID;
    Title = ASource->Title;
    LibName = ASource->LibName;
    // A copy of the picture: an empty one when the source has none.
    FThumbnail = ASource->FThumbnail.isNull() ? QImage() : ASource->FThumbnail.copy();
    Lib = ASource->Lib;
}

std::unique_ptr<TVantAsset> TVantAsset::NewInstance(TVantAssetLib* ALib) const
{
    return std::make_unique<TVantAsset>(ALib);
}

void TVantAsset::Clear()
{
    ID.clear();
    Title.clear();
    LibName.clear();
    FThumbnail = QImage();
    Lib = nullptr;
}

bool TVantAsset::Load(const QString& ALibName, const QString& AID)
{
    const bool result = LoadFromID(ALibName, AID);
    // Follows LoadFromID because the entry is filled from the ID and title set there; it runs
    // whatever LoadFromID answers.
    RefreshSearchEntry();
    return result;
}

bool TVantAsset::CheckAsset(bool AAlert)
{
    if (AssetFileExists())
        return true;
    if (AAlert) {
        // The message box runs events, which may free the library with this asset: what
        // follows it uses the group only, which lives as long as the window.
        TVantAssetLibGroup* group = nullptr;
        if (TVantAssetLib* lib = Lib) {
            lib->MarkUnloaded();
            // An unavailable library leaves the group null, so nothing is rebuilt after the
            // message.
            if (lib->IsAvailable())
                group = lib->Group();
        }
        TAlert::Ok(QStringLiteral("'%1' 已删除").arg(Title));
        if (group)
            group->ReBuildCurrentLib();
    }
    return false;
}

std::unique_ptr<TVantAsset> TVantAsset::Clone() const
{
    // NewInstance picks the class of this object and the virtual Assign then copies the fields of
    // that class. The search entry is not copied; the clone makes its own when asked.
    std::unique_ptr<TVantAsset> copy = NewInstance(Lib);
    copy->Assign(this);
    return copy;
}

// =======================================================================================
// icons

std::unique_ptr<TVantAsset> TVantIconAsset::NewInstance(TVantAssetLib* ALib) const
{
    return std::make_unique<TVantIconAsset>(ALib);
}

std::unique_ptr<TVantAssetSearchEntry> TVantIconAsset::CreateSearchEntry()
{
    return std::make_unique<TVantIconAssetSearchEntry>(this);
}

void TVantIconAsset::Assign(const TVantAsset* ASource)
{
    // The cast gives null both for another kind of asset and for nullptr; both go to the base
    // Assign, which raises for nullptr.
    if (const auto* icon = dynamic_cast<const TVantIconAsset*>(ASource)) {
        if (icon == this)
            return;
        TVantAsset::Assign(ASource);
        SearchKeys = icon->SearchKeys;
        ShowTags = icon->ShowTags;
        PriorityList = icon->PriorityList;
        ShowSearchKeyList = icon->ShowSearchKeyList;
        return;
    }
    TVantAsset::Assign(ASource);
}

// Chosen when the argument's static type is an icon pointer. Here nullptr clears instead of
// raising, and the picture is shared with the source, not deep-copied.
void TVantIconAsset::Assign(const TVantIconAsset* ASource)
{
    if (!ASource) {
        Clear();
        return;
    }
    if (ASource == this)
        return;
    ID = ASource->ID;
    Title = ASource->Title;
    LibName = ASource->LibName;
    FThumbnail = ASource->FThumbnail;
    Lib = ASource->Lib;
    SearchKeys = ASource->SearchKeys;
    ShowTags = ASource->ShowTags;
    PriorityList = ASource->PriorityList;
    ShowSearchKeyList = ASource->ShowSearchKeyList;
}

void TVantIconAsset::Clear()
{
    TVantAsset::Clear();
    SearchKeys.clear();
    ShowTags.clear();
    PriorityList.clear();
    ShowSearchKeyList.clear();
}

QImage TVantIconAsset::GetBitmap() const
{
    return IsEmpty() ? QImage() : FThumbnail;
}

void SetIconAssetLibGroup(const IVantIconFinder* AGroup)
{
    InstalledIconGroup() = AGroup;
}

const IVantIconFinder* IconAssetLibGroup()
{
    return InstalledIconGroup();
}

const TVantIconAsset* FindIconAsset(const QString& AID)
{
    const IVantIconFinder* group = InstalledIconGroup();
    return group && !AID.isEmpty() ? group->FindAsset(AID) : nullptr;
}

const TVantIconAsset* FindIconAssetKeepingID(const QString& AID)
{
    if (AID.isEmpty())
        return nullptr;
    if (const TVantIconAsset* found = FindIconAsset(AID))
        return found;
    static std::map<QString, std::unique_ptr<TVantIconAsset>> standIns;
    std::unique_ptr<TVantIconAsset>& standIn = standIns[AID];
    if (!standIn) {
        standIn = std::make_unique<TVantIconAsset>();
        standIn->LoadFromID(QString(), AID);
    }
    return standIn.get();
}
