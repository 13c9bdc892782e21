/*
 * Loads icon libraries for one component look and arranges their icons under tags. LoadLibFolders
 * has each library file decoded into icons with titles and search words, then SortLibs orders the
 * libraries and BuildTags walks them in that order to fill the id map and the tags. The libraries
 * own the icons, while the map, the lists and the tags hold plain pointers, so tags must be
 * cleared before libraries go. The history library holds clones of loaded icons, and the recent
 * tag is refilled from it.
 */
#include "assets/icons/VantIconAssets.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <pugixml.hpp>

#include "components/VantComModels.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/platform/AppUtils.h"

namespace {

// A history file larger than this is not read.
constexpr qint64 KMaxIconHistoryBytes = qint64(4) << 20;
// The pixels of one icon picture: at most this many bytes once decoded.
constexpr qint64 KMaxIconPictureBytes = qint64(256) << 20;
// The pixels of all pictures of one library together. A library file is small (a PNG of
// huge size but one colour packs into a few hundred bytes), so without this bound a
// library from elsewhere could make the program hold far more than the memory it has.
constexpr qint64 KMaxIconLibPictureBytes = qint64(256) << 20;

// The picture of one icon from its bytes; a null picture when it cannot be read or would
// take more memory than an icon may or than ABudget still allows (which it is reduced by).
QImage ReadIconPicture(const QByteArray& ABytes, qint64& ABudget)
{
    QBuffer buffer;
    buffer.setData(ABytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    // The size comes from the picture's header, before any pixels are decoded, so a huge picture
    // is refused without allocating it. A format that does not tell its size is refused too.
    const QSize size = reader.size();
    // Four bytes are counted per pixel: 8192 x 8192 gives 268435456, exactly the limit, and one
    // more column is too much. Widening first keeps the product from overflowing int.
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() * 4 : -1;
    if (pixels < 0 || pixels > KMaxIconPictureBytes || pixels > ABudget)
        return QImage();
    QImage picture;
    if (!reader.read(&picture))
        return QImage();
    // Charged only after a successful read, so a damaged picture uses up none of the budget.
    ABudget -= pixels;
    return picture;
}

// Empty parts are dropped but repeats are kept: "a, ,b,a" gives a, b, a.
QStringList SplitWords(const QString& AText)
{
    QStringList words;
    for (const QString& word : AText.split(QLatin1Char(',')))
        if (const QString trimmed = word.trimmed(); !trimmed.isEmpty())
            words.append(trimmed);
    return words;
}

// Compares with case and keeps the first occurrence, so the order of the calls is the order of the
// keys.
void AddKey(QStringList& AKeys, const QString& AKey)
{
    if (!AKey.isEmpty() && !AKeys.contains(AKey))
        AKeys.append(AKey);
}

// Moves the libraries that pass to the front, in their order, the others behind in
// theirs; with AAfter the moved ones go just behind the first AAfter libraries.
template <typename Pred>
void StableMoveToFront(std::vector<std::unique_ptr<TVantAssetLib>>& ALibs, size_t AAfter, Pred APasses)
{
    // With AAfter 1, the list M, a, T, b and a test that only T passes, the result is M, T, a, b.
    // AAfter must not exceed the number of libraries.
    std::stable_partition(ALibs.begin() + qsizetype(AAfter), ALibs.end(),
                          [&](const std::unique_ptr<TVantAssetLib>& ALib) { return APasses(ALib.get()); });
}

// The cast is unchecked. It holds for the libraries of the icon group, whose NewLib creates this
// type.
const TVantIconAssetLib* AsIconLib(const TVantAssetLib* ALib)
{
    return static_cast<const TVantIconAssetLib*>(ALib);
}

} // namespace

// =======================================================================================
// a library

TVantIconAssetLibGroup* TVantIconAssetLib::IconGroup() const
{
    return static_cast<TVantIconAssetLibGroup*>(FGroup);
}

std::unique_ptr<TVantAsset> TVantIconAssetLib::NewAsset()
{
    return std::make_unique<TVantIconAsset>(this);
}

std::unique_ptr<IIconLoadStrategy> TVantIconAssetLib::CreateLoadStrategy()
{
    return std::make_unique<TIconLoadStrategy>();
}

// Worked out anew on each call from the title and the group's current look. A file in the look's
// own folder wins over one of the same name in the common folder; the common path is returned
// without checking that it exists.
QString TVantIconAssetLib::GetLibPath() const
{
    const QString name = FTitle + QStringLiteral(".vki");
    if (TVantIconAssetLibGroup* group = IconGroup()) {
        const QString lookFolder = group->ComponentSkin() == McSketch ? GetSystemLibSketchIconPath()
            : group->ComponentSkin() == McWireframe                   ? GetSystemLibWireframeIconPath()
                                                                      : QString();
        if (!lookFolder.isEmpty() && QFileInfo(QDir(lookFolder).filePath(name)).isFile())
            return QDir(lookFolder).filePath(name);
    }
    return QDir(GetSystemLibIconPath()).filePath(name);
}

// The history library has no .vki file behind it, so it counts as available without a check.
bool TVantIconAssetLib::IsAvailable() const
{
    return FAssetLibType == alHistory || QFileInfo(GetLibPath()).isFile();
}

// The load strategy lives only while the pictures are decoded. A library that cannot be opened
// raises an exception, while a missing or unreadable picture costs only its own icon.
void TVantIconAssetLib::LoadAssets()
{
    FLoadStrategy = CreateLoadStrategy();
    try {
        FLoadStrategy->SetFilename(GetLibPath());
    } catch (...) {
        FLoadStrategy.reset();
        throw;
    }
    const TIconLibDocument* index = FLoadStrategy->GetLibDocument();
    // Copied, because the index is destroyed together with the strategy.
    FParams = index->FLibParams;
    // Shared by the whole library. Once little is left, a large picture is skipped, but a later,
    // smaller one may still fit.
    qint64 budget = KMaxIconLibPictureBytes;
    for (const TIconLibItem& item : index->FLibItemList) {
        QByteArray bytes;
        try {
            FLoadStrategy->ExtractThumbStreamByID(item.ID, bytes);
        } catch (const EIconLibError&) {
            continue;
        }
        const QImage picture = ReadIconPicture(bytes, budget);
        if (picture.isNull())
            continue;
        auto icon = std::make_unique<TVantIconAsset>(this);
        icon->SetThumbnail(picture);
        icon->LoadFromID(FTitle, item.ID);
        SetTagsAndSearchWords(*icon, item);
        // The move below empties icon, so the plain pointer is taken first.
        TVantIconAsset* added = icon.get();
        AppendAsset(std::move(icon));
        added->RefreshSearchEntry();
    }
    FLoadStrategy.reset();
}

// Meant for a fresh icon: the keys are cleared, but tags, priorities and shown words are appended
// to what is there. With Chinese, words of both languages become keys; otherwise only the English
// ones do.
void TVantIconAssetLib::SetTagsAndSearchWords(TVantIconAsset& AIcon, const TIconLibItem& AItem) const
{
    const bool chinese = GetLanguageManager()->IsChinese();
    QStringList& keys = AIcon.SearchKeys;
    keys.clear();
    const QString tag = chinese ? AItem.GroupZn : AItem.GroupEn;
    // ShowTags and PriorityList grow together; BuildTags pairs them by position.
    AIcon.ShowTags.append(tag);
    AIcon.PriorityList.append(AItem.Priority);
    AddKey(keys, tag);
    if (chinese) {
        AddKey(keys, ConvertStringToEnString(tag));
        AddKey(keys, AItem.GroupEn);
        // The title takes the whole text, commas included; only the keys are split into words.
        AIcon.SetTitle(AItem.SearchZn);
        const QStringList zh = SplitWords(AItem.SearchZn);
        for (qsizetype i = 0; i < zh.size(); ++i) {
            AddKey(keys, zh[i]);
            AddKey(keys, ConvertStringToEnString(zh[i]));
            // At most five Chinese words are shown and English ones fill up to ten: 7 Chinese and
            // 8 English words show 5 of each, 2 Chinese leave room for 8 English. The keys take
            // them all.
            if (i < 5)
                AIcon.ShowSearchKeyList.append(zh[i]);
        }
        for (const QString& word : SplitWords(AItem.SearchEn)) {
            AddKey(keys, word);
            if (AIcon.ShowSearchKeyList.size() < 10)
                AIcon.ShowSearchKeyList.append(word);
        }
        for (QString word : SplitWords(AItem.SearchSpell)) {
            // Spaces inside a spelling are dropped, so "ni hao" becomes the key "nihao".
            word.remove(QLatin1Char(' '));
            AddKey(keys, word);
        }
    } else {
        AIcon.SetTitle(AItem.SearchEn);
        for (const QString& word : SplitWords(AItem.SearchEn)) {
            AddKey(keys, word);
            if (AIcon.ShowSearchKeyList.size() < 10)
                AIcon.ShowSearchKeyList.append(word);
        }
    }
    // An icon without words is still listed under its id.
    if (AIcon.Title.isEmpty())
        AIcon.SetTitle(QFileInfo(AItem.ID).completeBaseName());
}

// =======================================================================================
// the group

TVantIconAssetLibGroup::TVantIconAssetLibGroup() : TVantIconAssetLibGroup(McNone)
{
}

// McNone stands for the look the component manager currently has. The tags are created first
// because LoadLibs starts with ClearTags, which uses them unchecked.
TVantIconAssetLibGroup::TVantIconAssetLibGroup(TVantComponentSkinType ALook)
    : TVantAssetLibGroup(LtIcon, QStringLiteral("图标"))
{
    DoCreateTags();
    FComponentSkin = ALook != McNone ? ALook : ComModelManager()->ComponentSkinType();
    if (!QFileInfo(GetRootPath()).isDir())
        throw TVantException(QStringLiteral("图标资源目录缺失"));
    FHistoryLib = CreateHistoryLib();
    LoadLibs();
}

TVantIconAssetLibGroup::~TVantIconAssetLibGroup()
{
    // The tags point into the libraries, which the base frees.
    ClearTags();
    // Unregisters only itself; another group registered in the meantime stays in place.
    if (IconAssetLibGroup() == this)
        SetIconAssetLibGroup(nullptr);
}

// Creates the fixed tags, which ClearTags later empties but does not destroy.
void TVantIconAssetLibGroup::DoCreateTags()
{
    FAllAssetList.clear();
    FAssetMap.clear();
    FAssetMap.reserve(1000);
    FAllTag = std::make_unique<TVantIconTagSource>(QStringLiteral("所有"));
    FRecentTag = std::make_unique<TVantIconTagSource>(QStringLiteral("最近使用"));
    FOtherTag = std::make_unique<TVantIconTagSource>(QStringLiteral("其他"));
    FShowTagList = {FAllTag.get(), FRecentTag.get()};
}

// Tags made from icons are destroyed here, so FCurrentTag, which may point to one, is reset first.
// The list of shown tags stays empty until BuildTags fills it again.
void TVantIconAssetLibGroup::ClearTags()
{
    FCurrentTag = nullptr;
    FAllTag->Clear();
    FRecentTag->Clear();
    FOtherTag->Clear();
    FMapTag.clear();
    FAllAssetList.clear();
    FAssetMap.clear();
    FShowTagList.clear();
}

// The new look is set before loading because it decides which folders are read. Tags go before the
// libraries they point into.
void TVantIconAssetLibGroup::SetComponentSkin(TVantComponentSkinType ALook)
{
    if (ALook == FComponentSkin)
        return;
    FComponentSkin = ALook;
    ClearTags();
    ClearLibs();
    LoadLibs();
}

const TVantIconAsset* TVantIconAssetLibGroup::FindAsset(const QString& AID) const
{
    return FindIcon(AID);
}

TVantIconAsset* TVantIconAssetLibGroup::FindIcon(const QString& AID) const
{
    return FAssetMap.value(AID, nullptr);
}

// Searches only the tags made from icons, so a fixed tag is not returned even if an icon's tag has
// the same title.
TVantIconTagSource* TVantIconAssetLibGroup::FindTagSourceByTitle(const QString& ATitle) const
{
    for (const auto& tag : FMapTag)
        if (tag->Title() == ATitle)
            return tag.get();
    return nullptr;
}

void TVantIconAssetLibGroup::LoadLibs()
{
    ClearTags();
    TVantAssetLibGroup::LoadLibs();
    // Done after the base has loaded, so the recent tag matches the history library as it then
    // stands.
    RefreshRecentTag();
}

QString TVantIconAssetLibGroup::GetRootPath() const
{
    return GetSystemLibIconPath();
}

std::unique_ptr<TVantAssetLib> TVantIconAssetLibGroup::NewLib(const QString& ATitle)
{
    return std::make_unique<TVantIconAssetLib>(ATitle, this);
}

std::unique_ptr<TVantAssetLib> TVantIconAssetLibGroup::CreateHistoryLib()
{
    return std::make_unique<TVantIconAssetLib>(this);
}

std::unique_ptr<TVantAsset> TVantIconAssetLibGroup::NewHistoryAsset()
{
    return std::make_unique<TVantIconAsset>();
}

QString TVantIconAssetLibGroup::GetHistoryFileName() const
{
    return QDir(GetConfigPath()).filePath(QStringLiteral("IconHistory.xml"));
}

void TVantIconAssetLibGroup::LoadFolder(const QString& AFolder)
{
    // By name, so the order does not depend on the file system.
    const QStringList files = QDir(AFolder).entryList({QStringLiteral("*.vki")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The library joins the list before it is loaded and is taken out again if loading fails.
        FLibList.push_back(NewLib(QFileInfo(file).completeBaseName()));
        TVantAssetLib* lib = FLibList.back().get();
        try {
            if (!lib->Load())
                throw EIconLibError("icon library gone");
        } catch (...) {
            // A library that cannot be read is left out; the others load.
            qWarning().noquote() << "icon library left out:" << QDir(AFolder).filePath(file);
            for (auto it = FLibList.begin(); it != FLibList.end(); ++it)
                if (it->get() == lib) {
                    // Erasing destroys the library and invalidates the iterator, so the loop has
                    // to end here.
                    FLibList.erase(it);
                    break;
                }
        }
    }
}

// Reads the look's own folder first, then the common one. Sorting comes before BuildTags because
// the icons enter the tags in library order. A single unreadable file is handled in LoadFolder; an
// id found twice ends up in the handler here.
void TVantIconAssetLibGroup::LoadLibFolders()
{
    try {
        if (FComponentSkin == McSketch)
            LoadFolder(GetSystemLibSketchIconPath());
        else if (FComponentSkin == McWireframe)
            LoadFolder(GetSystemLibWireframeIconPath());
        LoadFolder(GetSystemLibIconPath());
        SortLibs();
        BuildTags();
    } catch (const std::exception& error) {
        // The group then offers no icons at all.
        qWarning().noquote() << "icon libraries not offered:" << error.what();
        ClearTags();
        RetireLibs();
    }
}

// Each pass outranks the one before, and stability keeps the earlier order within a block. The
// result is StMostTop, then StTop, then the rest, with CtSystem libraries first in each. A system
// library A, a StTop library B and a StMostTop library C, loaded in that order, end as C, B, A.
void TVantIconAssetLibGroup::SortLibs()
{
    StableMoveToFront(FLibList, 0, [](const TVantAssetLib* ALib) { return AsIconLib(ALib)->IsOwnerType(CtSystem); });
    StableMoveToFront(FLibList, 0, [](const TVantAssetLib* ALib) { return AsIconLib(ALib)->IsSortType(StMostTop); });
    // The StMostTop libraries now form the front block, so their count is the position where the
    // StTop ones may start.
    const size_t mostTop = size_t(std::count_if(FLibList.begin(), FLibList.end(), [](const auto& ALib) {
        return AsIconLib(ALib.get())->IsSortType(StMostTop);
    }));
    StableMoveToFront(FLibList, mostTop, [](const TVantAssetLib* ALib) { return AsIconLib(ALib)->IsSortType(StTop); });
}

// Needs empty tags and an empty map. An id may occur only once over all libraries, since the map
// finds icons by it; a second one throws and the caller then drops everything.
void TVantIconAssetLibGroup::BuildTags()
{
    for (const auto& lib : FLibList) {
        for (int i = 0; i < lib->Count(); ++i) {
            auto* icon = static_cast<TVantIconAsset*>(lib->Asset(i));
            if (TVantIconAsset* other = FAssetMap.value(icon->ID, nullptr))
                throw EIconLibError(QStringLiteral("icon id \"%1\" in the libraries \"%2\" and \"%3\"")
                                        .arg(icon->ID, other->LibName, icon->LibName)
                                        .toStdString());
            FAllAssetList.append(icon);
            FAssetMap.insert(icon->ID, icon);
            FAllTag->AddAsset(icon);
            for (qsizetype t = 0; t < icon->ShowTags.size(); ++t) {
                const qint32 priority = t < icon->PriorityList.size() ? icon->PriorityList[t] : 0;
                TVantIconTagSource* tag = FindTagSourceByTitle(icon->ShowTags[t]);
                if (!tag) {
                    FMapTag.push_back(std::make_unique<TVantIconTagSource>(icon->ShowTags[t], priority));
                    tag = FMapTag.back().get();
                }
                tag->AddAsset(icon);
                // A tag ends up with the highest priority among its icons: 3, 7 and 5 give 7.
                if (priority > tag->Priority())
                    tag->SetPriority(priority);
            }
        }
    }
    // Highest priority first; tags of equal priority stay in the order in which they were first
    // met. Only the owning pointers move, so pointers to the tags stay valid.
    std::stable_sort(FMapTag.begin(), FMapTag.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    RefreshRecentTag();
    FShowTagList = {FAllTag.get(), FRecentTag.get()};
    for (const auto& tag : FMapTag)
        FShowTagList.append(tag.get());
}

// The file supplies only ids; the icons are cloned from the loaded ones, so BuildTags must have
// run before. Ids no longer known are skipped, and a missing, oversized or malformed file gives an
// empty history. RefreshRecentTag has to follow, as it does in LoadLibs.
void TVantIconAssetLibGroup::LoadHistory()
{
    if (!FHistoryLib)
        return;
    FHistoryLib->ClearAssets();
    QFile file(GetHistoryFileName());
    if (!file.exists() || file.size() > KMaxIconHistoryBytes || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    if (!XmlLoadBounded(doc, bytes.constData(), size_t(bytes.size()), pugi::encoding_auto))
        return;
    try {
        for (const pugi::xpath_node& found : doc.select_nodes("//Asset"))
            if (const TVantIconAsset* icon = FindIcon(XmlAttrText(found.node().attribute("ID"))))
                FHistoryLib->AppendAsset(icon->Clone());
    } catch (...) {
        // A history read only in part is dropped as a whole.
        FHistoryLib->ClearAssets();
    }
}

// The base changes the history library, so the recent tag is rebuilt afterwards.
void TVantIconAssetLibGroup::AddToHistory(TVantAsset* AAsset)
{
    TVantAssetLibGroup::AddToHistory(AAsset);
    RefreshRecentTag();
}

// Rebuilds the tag from nothing in the order of the history library. It points to the clones held
// there, not to the icons in the map.
void TVantIconAssetLibGroup::RefreshRecentTag()
{
    FRecentTag->Clear();
    if (!FHistoryLib)
        return;
    for (int i = 0; i < FHistoryLib->Count(); ++i)
        FRecentTag->AddAsset(static_cast<TVantIconAsset*>(FHistoryLib->Asset(i)));
}
