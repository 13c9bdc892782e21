/*
 * Keeps the component catalogue: reads it from JSON, makes a model of each entry, and serves
 * lookup by ID, quick search and a history of used models. ReloadCatalogueForLook runs Init, which
 * sets the look and loads the common pictures, and then Load, which builds the models, the search
 * table and the platform list. Picture folders follow the look held by the one manager, so the
 * look has to be set before pictures are loaded. AllModels owns the models, while the other lists
 * and tables hold plain pointers into it.
 */
#include "components/VantComModels.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdint>

#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"
#include "foundation/core/SysUtils.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/VantException.h"

namespace {

// Compared character for character with the current language name, so it has to match the name the
// language source reports.
const QString KChineseLanguageName = QStringLiteral("中文简体");
// The index ties a name to its picture: LoadCommonAssets puts picture i into slot i, and
// GetModelCommonAsset returns slot i for name i.
const char* const KCommonNames[KCommonAssetCount] = {"separator", "HRule",          "CheckMark", "RectangleUp",
                                                     "Dot",       "roundRectangle", "HLine_1",   "VLine_1"};
constexpr int KHistoryLimit = 12;

std::function<QString()>& LanguageQuery()
{
    // A static inside the function is made on first use, so a query can be set even while other
    // static objects are still being built.
    static std::function<QString()> query;
    return query;
}

// The array of the look ("sketch" or "wireframe"); nullptr for McNone or when absent.
const TJson* LookArray(const TJson& Data, TVantComponentSkinType Look)
{
    const char* key = Look == McSketch ? "sketch" : Look == McWireframe ? "wireframe" : nullptr;
    if (!key)
        return nullptr;
    const TJson* arr = JsonFind(Data, key);
    return arr && arr->is_array() ? arr : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Unit routines
// ---------------------------------------------------------------------------------------

TVantComModelManager* ComModelManager()
{
    static TVantComModelManager manager;
    return &manager;
}

bool IsSketchLook()
{
    // McNone counts as "not sketch", so the three path routines below then give the wireframe
    // folders.
    return ComModelManager()->ComponentSkinType() == McSketch;
}

QString GetModelThumbPath2()
{
    return IsSketchLook() ? QStringLiteral("thumbs/sketch") : QStringLiteral("thumbs/wireframe");
}

QString GetModelCommonAssetPath2()
{
    return IsSketchLook() ? QStringLiteral("components/sketch/commons")
                          : QStringLiteral("components/wireframe/commons");
}

QString GetModelComponentAssetPath2()
{
    return IsSketchLook() ? QStringLiteral("components/sketch") : QStringLiteral("components/wireframe");
}

bool LoadCommonAssets()
{
    const QString folder = GetModelCommonAssetPath2();
    auto& assets = ComModelManager()->CommonAssets();
    for (size_t i = 0; i < assets.size(); ++i)
        assets[i] = LoadBitmapFromResourcePath(folder + QLatin1Char('/') + QLatin1String(KCommonNames[i]));
    return true;
}

// The picture stays the manager's: the pointer holds until Clear or the next LoadCommonAssets
// replaces the slot. An unknown name gives nullptr.
QImage* GetModelCommonAsset(const QString& Name)
{
    auto& assets = ComModelManager()->CommonAssets();
    for (size_t i = 0; i < assets.size(); ++i)
        if (Name == QLatin1String(KCommonNames[i]))
            return assets[i].get();
    return nullptr;
}

bool ReloadCatalogueForLook(TVantComponentSkinType ALook)
{
    // The order matters. Assets are cached under their ID without the look, so pictures of the old
    // look would be found again if they were not dropped first. Init then sets the look that the
    // folder paths depend on, and Load comes last because each model fetches its thumbnail while
    // it is being made.
    GetResourceManager()->Clear();
    TVantComModelManager* manager = ComModelManager();
    manager->Init(ALook);
    return manager->Load();
}

QImage* GetResourceBmp(const QString& Key, const QString& Path)
{
    TResourceManager* manager = GetResourceManager();
    if (QImage* cached = manager->GetBmpData(Key))
        return cached;
    QString path = Path;
    // The loader is given the path without its extension: "components/sketch/a.png" is asked for
    // as "components/sketch/a".
    const QString suffix = QFileInfo(Path).suffix();
    if (!suffix.isEmpty())
        path.remove(QLatin1Char('.') + suffix);
    std::unique_ptr<QImage> bmp = LoadBitmapFromResourcePath(path);
    // A failed load leaves no entry behind, so the next call with this key tries again.
    if (!bmp)
        return nullptr;
    return manager->AddBitmap(Key, bmp);
}

void SetUILanguageNameQuery(std::function<QString()> Query)
{
    LanguageQuery() = std::move(Query);
}

QString CurrentUILanguageName()
{
    // With no query set the language manager decides; setting an empty function brings that back.
    const auto& query = LanguageQuery();
    return query ? query() : GetLanguageManager()->Current().Name;
}

bool IsChineseUILanguage()
{
    return CurrentUILanguageName() == KChineseLanguageName;
}

// ---------------------------------------------------------------------------------------
// TVantModelAssetData
// ---------------------------------------------------------------------------------------

TVantModelAssetData::TVantModelAssetData(const TJson& AData)
    : ID(JsonReadText(AData, "source")), Scale9(QPointF(JsonReadFloat(AData, "left"), JsonReadFloat(AData, "top")),
                                                QPointF(JsonReadFloat(AData, "right"), JsonReadFloat(AData, "bottom"))),
      Data(AData)
{
}

// Remembers a plain pointer to a picture held by the resource manager, together with the manager's
// generation number. The pointer is reused only while that number is unchanged; otherwise the
// picture is looked up by ID and loaded if need be. A null result is not reused, so a missing
// picture is searched for at each call.
QImage* TVantModelAssetData::GetResourceBitmap() const
{
    TResourceManager* manager = GetResourceManager();
    if (FPicture && FPictureGeneration == manager->Generation())
        return FPicture;
    // The path only when the picture is not loaded yet.
    QImage* picture = manager->GetBmpData(ID);
    if (!picture)
        picture = GetResourceBmp(ID, GetModelComponentAssetPath2() + QLatin1Char('/') + ID);
    FPicture = picture;
    FPictureGeneration = manager->Generation();
    return picture;
}

// ---------------------------------------------------------------------------------------
// TVantComModel
// ---------------------------------------------------------------------------------------

TVantComModel::TVantComModel(const TJson& AData, TVantComponentSkinType ALook) : Data(AData), FLook(ALook)
{
    // TypeID comes first because the thumbnail's file name is made from it in lower case. The
    // thumbnail folder follows the look of ComModelManager(); ALook only picks the array read from
    // the data.
    TypeID = JsonReadText(Data, "ID");
    ThumbBmp = LoadBitmapFromResourcePath(GetModelThumbPath2() + QLatin1Char('/') + TypeID.toLower());

    // Elements without a "source" make no asset, so a position in ImageAssetData can differ from
    // the position in the array.
    if (const TJson* look = LookArray(Data, FLook))
        for (const TJson& element : *look)
            if (element.is_object() && !JsonReadText(element, "source").isEmpty())
                ImageAssetData.push_back(std::make_unique<TVantModelAssetData>(element));

    if (const TJson* platforms = JsonFind(Data, "platform"); platforms && platforms->is_array()) {
        for (const TJson& element : *platforms) {
            const QString owner = JsonReadText(element, "owner");
            // "all" replaces whatever was gathered so far and ends the loop. Other names add up,
            // and an unknown one is skipped.
            if (owner == QLatin1String("all")) {
                SupportPlatforms = TVantPlatforms{MtMobile, MtPad, MtDesktop, MtWeb, MtBlank};
                break;
            }
            TVantPlatform platform;
            if (EnumValueFromName(owner, platform))
                SupportPlatforms.Include(platform);
        }
    }

    if (const TJson* classify = JsonFind(Data, "classify")) {
        TVantComsClassify value;
        // An unknown name leaves ComClassify as it was.
        if (EnumValueFromName(JsonReadText(*classify, "owner"), value))
            ComClassify = value;
    }
}

TVantComModel::~TVantComModel() = default;

namespace {

// The value kept in ASlot, read with ARead first when there is none.
template <class T, class TRead>
T ReadOnce(std::optional<T>& ASlot, TRead&& ARead)
{
    // If ARead throws, the slot stays empty and the next call reads again.
    if (!ASlot)
        ASlot = ARead();
    return *ASlot;
}

// The same per platform, for the platforms there are.
template <class TRead>
int ReadOnceFor(std::array<std::optional<int>, 5>& ASlots, TVantPlatform APlatform, TRead&& ARead)
{
    const auto index = static_cast<std::size_t>(APlatform);
    // A platform value beyond the five slots is read anew each time instead of indexing past the
    // array.
    return index < ASlots.size() ? ReadOnce(ASlots[index], ARead) : ARead();
}

} // namespace

QString TVantComModel::GetTypeID() const
{
    // TypeID holds the "ID" read when the model was made.
    return TypeID;
}

QString TVantComModel::GetDisplayName() const
{
    return ReadOnce(FRead.DisplayName, [this] { return JsonReadText(Data, "displayName"); });
}

QString TVantComModel::GetCatalogueName() const
{
    // The language is asked at every call, so a switch of language shows at the next one although
    // the names themselves are kept.
    return IsChineseUILanguage() ? GetDisplayName() : GetTypeID();
}

// Looks for Key in the platform's own object first and then at the top level of the data. A 0 in
// the platform object counts as not given: with "mobile" holding textSize 0 and the top level
// holding 14, the result is 14. MtMobile and MtPad share the "mobile" object.
int TVantComModel::GetIntByPlatform(TVantPlatform APlatform, const char* Key) const
{
    const char* sub = nullptr;
    switch (APlatform) {
    case MtMobile:
    case MtPad:
        sub = "mobile";
        break;
    case MtDesktop:
        sub = "desktop";
        break;
    case MtWeb:
        sub = "web";
        break;
    case MtBlank:
        sub = "blank";
        break;
    }
    if (sub)
        if (const TJson* obj = JsonFind(Data, sub); obj && obj->is_object())
            if (const qint64 v = JsonReadInt(*obj, Key); v != 0)
                return static_cast<int>(v);
    return static_cast<int>(JsonReadInt(Data, Key));
}

int TVantComModel::GetMeasureWidthByPlatform(TVantPlatform APlatform) const
{
    return ReadOnceFor(FRead.MeasureWidth, APlatform, [&] { return GetIntByPlatform(APlatform, "measureWidth"); });
}

int TVantComModel::GetMeasureHeightByPlatform(TVantPlatform APlatform) const
{
    return ReadOnceFor(FRead.MeasureHeight, APlatform, [&] { return GetIntByPlatform(APlatform, "measureHeight"); });
}

int TVantComModel::GetTextSizeByPlatform(TVantPlatform APlatform) const
{
    return ReadOnceFor(FRead.TextSize, APlatform, [&] {
        // 12 applies when neither the platform object nor the top level gives a size other than 0.
        const int size = GetIntByPlatform(APlatform, "textSize");
        return size != 0 ? size : 12;
    });
}

// Reads a colour written as hexadecimal text: "41C7DB" becomes 0x0041C7DB, with no opacity added
// in the high byte. Blank text gives Default. Text that is not a hexadecimal number or needs more
// than 32 bits raises EFormatError; signs are refused separately because the number parser would
// accept a "+".
quint32 TVantComModel::ReadColor(const char* Key, quint32 Default) const
{
    const QString text = JsonReadText(Data, Key).trimmed();
    if (text.isEmpty())
        return Default;
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 16);
    if (!ok || v > 0xFFFFFFFFull || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        throw EFormatError(QStringLiteral("'$%1' is not a valid integer value").arg(text));
    return static_cast<quint32>(v);
}

quint32 TVantComModel::GetBackgroundColor() const
{
    // A missing background colour means white, whereas the other three colours fall back to black;
    // the high byte is 0 in both cases.
    return ReadOnce(FRead.BackgroundColor, [this] { return ReadColor("backGroundColor", 0x00FFFFFF); });
}

quint32 TVantComModel::GetBorderColor() const
{
    return ReadOnce(FRead.BorderColor, [this] { return ReadColor("borderColor", 0); });
}

quint32 TVantComModel::GetTextColor() const
{
    return ReadOnce(FRead.TextColor, [this] { return ReadColor("textColor", 0); });
}

quint32 TVantComModel::GetInterlaceColor() const
{
    return ReadOnce(FRead.InterlaceColor, [this] { return ReadColor("interlaceColor", 0); });
}

float TVantComModel::GetBackgroundAlpha() const
{
    return ReadOnce(FRead.BackgroundAlpha,
                    [this] { return static_cast<float>(JsonReadFloat(Data, "backGroundAlpha")); });
}

float TVantComModel::GetBorderAlpha() const
{
    return ReadOnce(FRead.BorderAlpha, [this] { return static_cast<float>(JsonReadFloat(Data, "borderAlpha")); });
}

float TVantComModel::GetTextAlpha() const
{
    return ReadOnce(FRead.TextAlpha, [this] {
        // An alpha of 0 counts as not given and becomes fully opaque, so text cannot be made
        // invisible through this value. The background and border alphas keep their 0.
        const auto v = static_cast<float>(JsonReadFloat(Data, "textAlpha"));
        return v == 0 ? 1.0f : v;
    });
}

bool TVantComModel::GetIsParseText() const
{
    return ReadOnce(FRead.IsParseText, [this] { return JsonReadBool(Data, "isParseText"); });
}

bool TVantComModel::GetIsMultilineText() const
{
    return ReadOnce(FRead.IsMultilineText, [this] { return JsonReadBool(Data, "IsMultilineText"); });
}

// The background picture and its stretch area are read from the first element of the look's array.
// The result is nullptr when the array is absent or empty or when that element is not an object;
// otherwise it points into Data and lives as long as the model.
const TJson* TVantComModel::FirstLookElement() const
{
    const TJson* look = LookArray(Data, FLook);
    if (!look || look->empty() || !(*look)[0].is_object())
        return nullptr;
    return &(*look)[0];
}

QRectF TVantComModel::GetScale9ContentRect() const
{
    const TJson* first = FirstLookElement();
    if (!first || JsonReadText(*first, "bg").isEmpty())
        return {};
    // "right" and "bottom" are positions, not sizes: left 10 and right 90 give a width of 80.
    return QRectF(QPointF(JsonReadFloat(*first, "left"), JsonReadFloat(*first, "top")),
                  QPointF(JsonReadFloat(*first, "right"), JsonReadFloat(*first, "bottom")));
}

QMarginsF TVantComModel::GetPadding()
{
    // Each call writes the margins from the data back into Padding, so a value assigned to that
    // member from elsewhere does not outlast the next call.
    Padding = ReadOnce(FRead.Padding, [this] {
        return QMarginsF(JsonReadFloat(Data, "paddingLeft"), JsonReadFloat(Data, "paddingTop"),
                         JsonReadFloat(Data, "paddingRight"), JsonReadFloat(Data, "paddingBottom"));
    });
    return Padding;
}

// Loads the background picture and cuts its frame into four edges and four corners around the
// content rectangle. For a picture of 100 by 60 with content from (10, 8) to (90, 52), L spans (0,
// 8) to (10, 52), T spans (10, 0) to (90, 8) and RB spans (90, 52) to (100, 60).
void TVantComModel::LoadAssetBmp()
{
    // Once: a look without a background picture has none the next time either.
    FAssetLoaded = true;
    const TJson* first = FirstLookElement();
    if (!first)
        return;
    const QString bg = JsonReadText(*first, "bg");
    if (bg.isEmpty())
        return;
    // completeBaseName drops the folder and the last extension only: "a.9.png" gives "a.9".
    AssetBmp =
        LoadBitmapFromResourcePath(GetModelComponentAssetPath2() + QLatin1Char('/') + QFileInfo(bg).completeBaseName());
    const QRectF c = GetScale9ContentRect();
    const double cl = c.left(), ct = c.top(), cr = c.right(), cb = c.bottom();
    // A content area without width or height leaves no middle to stretch; the picture is kept, but
    // the eight rectangles are not set.
    if (!AssetBmp || cr - cl == 0 || cb - ct == 0)
        return;
    const double w = AssetBmp->width(), h = AssetBmp->height();
    L = Ltrb(0, ct, cl, cb);
    R = Ltrb(cr, ct, w, cb);
    T = Ltrb(cl, 0, cr, ct);
    B = Ltrb(cl, cb, cr, h);
    LT = Ltrb(0, 0, cl, ct);
    LB = Ltrb(0, cb, cl, h);
    RT = Ltrb(cr, 0, w, ct);
    RB = Ltrb(cr, cb, w, h);
}

// ---------------------------------------------------------------------------------------
// TVantComMasterModel
// ---------------------------------------------------------------------------------------

TVantComMasterModel::TVantComMasterModel(const QString& AMasterID, std::unique_ptr<QImage> AThumb, const QString& AName)
    : MasterID(AMasterID), DisplayName(AName)
{
    // Takes over the thumbnail; the caller's pointer is empty afterwards.
    ThumbBmp = std::move(AThumb);
}

// ---------------------------------------------------------------------------------------
// TVantComModelManager
// ---------------------------------------------------------------------------------------

TVantComModelManager::TVantComModelManager() = default;

TVantComModelManager::~TVantComModelManager()
{
    // Has to run before Clear, while the models still exist.
    NotifyDestroying();
    Clear();
}

void TVantComModelManager::SetPlatforms(TVantPlatform Value)
{
    // Only the Models list depends on the platform; the search table covers AllModels and needs no
    // rebuild here.
    FPlatforms = Value;
    FilterModels();
}

QString TVantComModelManager::FontFamily() const
{
    // The handwriting font is used for every look but wireframe, and only outside the Chinese
    // interface, which gets the system font.
    if (FComponentSkinType != McWireframe && !IsChineseUILanguage())
        return QStringLiteral("Segoe Print");
    return GetSysDefaultFontFamily();
}

QRgb TVantComModelManager::DefaultSelectedColor() const
{
    return FComponentSkinType == McSketch ? 0xFFCCCCCC : 0xFF41C7DB;
}

void TVantComModelManager::Init(TVantComponentSkinType AComponentSkinType)
{
    // The look is set before LoadCommonAssets because the folder of those pictures depends on it.
    // Afterwards the catalogue is empty until Load is called.
    Clear();
    FComponentSkinType = AComponentSkinType;
    LoadCommonAssets();
}

// AllModels goes last, since the history, the filtered list, the search table, the ID map and the
// remembered lookups all point at models it owns.
void TVantComModelManager::Clear()
{
    for (auto& asset : FCommonAssets)
        asset.reset();
    HistoryModels.clear();
    Models.clear();
    FQuickSearchTable.clear();
    FModelByID.clear();
    ForgetFound();
    AllModels.clear();
}

bool TVantComModelManager::Load()
{
    QFile file(QStringLiteral(":/resources/comsModel.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromText(file.readAll());
}

// Appends the models found in Text to those already there, so a fresh catalogue needs Init first.
// An exception derived from std::exception, such as one for malformed JSON, ends in false. The
// search table and the platform list are built after the loop because both walk the whole of
// AllModels.
bool TVantComModelManager::LoadFromText(const QByteArray& Text)
{
    // Kinds found missing before may be read now.
    ForgetFound();
    try {
        const TJson document = ParseJsonFile(Text);
        const TJson* models = JsonFind(document, "comModels");
        if (!models || !models->is_array())
            throw EFormatError(QStringLiteral("The component catalogue holds no \"comModels\" array"));
        for (const TJson& element : *models) {
            if (!element.is_object())
                throw EFormatError(QStringLiteral("A component model is not an object"));
            auto model = std::make_unique<TVantComModel>(element, FComponentSkinType);
            // a colour text that is not hexadecimal makes the catalogue unusable
            model->GetBackgroundColor();
            // These reads also fill the kept values, so later calls of the four colour getters
            // parse nothing and cannot raise the format error.
            model->GetBorderColor();
            model->GetTextColor();
            model->GetInterlaceColor();
            // For a repeated ID the first model stays in the map, so GetModel finds that one. The
            // plain pointer remains valid after the move below, which hands over ownership without
            // moving the model itself.
            FModelByID.try_emplace(model->TypeID, model.get());
            AllModels.push_back(std::move(model));
        }
        BuildQuickSearchTable();
        FilterModels();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Finds a model by ID, with a fast table in front of FModelByID. The table compares the address
// and length of the string's buffer rather than its characters, so repeated calls with the same
// shared string skip the text comparison. Equal text in another buffer goes through the map once
// and gets its own slot. Unknown IDs are remembered too, as nullptr, which is why LoadFromText has
// to forget the table.
TVantComModel* TVantComModelManager::GetModel(const QString& TypeID)
{
    const QChar* text = TypeID.constData();
    const auto first = [text] {
        static_assert(std::tuple_size_v<decltype(FFoundByText)> == 256, "a slot is the top 8 bits of the hash");
        // The multiplication spreads the address over the high bits, and the shift by 56 leaves a
        // number from 0 to 255, a valid slot.
        return std::size_t((std::uint64_t(reinterpret_cast<quintptr>(text)) * 0x9E3779B97F4A7C15ull) >> 56);
    };
    constexpr std::size_t slotCount = std::tuple_size_v<decltype(FFoundByText)>;
    std::size_t i = first();
    // A taken slot sends the search to the next one, wrapping from 255 to 0. It comes to an end
    // because at most half of the slots are ever filled.
    for (; FFoundByText[i].Filled; i = (i + 1) % slotCount) {
        const TFoundByText& slot = FFoundByText[i];
        if (slot.Text.constData() == text && slot.Text.size() == TypeID.size()) {
            TVantComModel* model = slot.Model;
            // The background picture is loaded at the first lookup of a model, not while the
            // catalogue is read.
            if (model && !model->FAssetLoaded)
                model->LoadAssetBmp();
            return model;
        }
    }
    const auto found = FModelByID.find(TypeID);
    TVantComModel* model = found == FModelByID.end() ? nullptr : found->second;
    // With 128 of 256 slots filled the table is emptied instead of grown. The start slot has to be
    // worked out again: an entry left at the old probe position could lie behind an empty slot,
    // where a later search would stop short of it.
    if (FFoundCount >= slotCount / 2) {
        ForgetFound();
        i = first();
    }
    FFoundByText[i] = TFoundByText{TypeID, model, true};
    ++FFoundCount;
    if (model && !model->FAssetLoaded)
        model->LoadAssetBmp();
    return model;
}

void TVantComModelManager::ForgetFound()
{
    FFoundByText.fill(TFoundByText());
    FFoundCount = 0;
}

void TVantComModelManager::AddHistory(TVantComModel* Model)
{
    if (Model)
        AddHistory(Model->TypeID);
}

// Moves the model with this ID to the front, so the list runs from newest to oldest without
// repeats. A known ID is taken out of its old place first: with 12 entries that leaves 11, and
// nothing is dropped. A new ID on a full list pushes out the oldest entry, and the insertion
// brings the list back to 12.
void TVantComModelManager::AddHistory(const QString& ID)
{
    for (int i = 0; i < HistoryModels.size(); ++i) {
        if (JsonReadText(HistoryModels[i]->Data, "ID") == ID) {
            if (i == 0)
                return;
            HistoryModels.removeAt(i);
            break;
        }
    }
    if (HistoryModels.size() > KHistoryLimit - 1)
        HistoryModels.removeLast();
    for (const auto& model : AllModels) {
        if (JsonReadText(model->Data, "ID") == ID) {
            HistoryModels.insert(0, model.get());
            break;
        }
    }
}

// Makes one search entry per model, whatever its platform. The Chinese interface can find a model
// by its ID, its display name, the converted form of that name and the extra search text; other
// languages search the English name only. The language is read once here, so entries keep the one
// in force when the table was built. Bitmap is borrowed from the model, which must outlive the
// entry.
void TVantComModelManager::BuildQuickSearchTable()
{
    FQuickSearchTable.clear();
    const bool chinese = IsChineseUILanguage();
    for (const auto& model : AllModels) {
        auto entry = std::make_unique<TQuickSearchEntry>();
        entry->Key = model->TypeID;
        entry->Bitmap = model->ThumbBmp.get();
        if (chinese) {
            const QString name = JsonReadText(model->Data, "displayName");
            entry->DisplayName = name;
            entry->AddSearchKey(model->TypeID);
            entry->AddSearchKey(ConvertStringToEnString(name));
            entry->AddSearchKey(name);
            entry->AddSearchKey(JsonReadText(model->Data, "searchText"));
        } else {
            const QString name = JsonReadText(model->Data, "displayName_En");
            entry->DisplayName = name;
            entry->AddSearchKey(name);
        }
        FQuickSearchTable[model.get()] = std::move(entry);
    }
}

// Keeps the order of AllModels. Positions in Models change with the platform, so an index for
// GetQuickSearchItem holds only until the next filtering.
void TVantComModelManager::FilterModels()
{
    Models.clear();
    for (const auto& model : AllModels)
        if (model->SupportPlatforms.Contains(FPlatforms))
            Models.append(model.get());
}

int TVantComModelManager::GetQuickSearchCount()
{
    return Models.size();
}

// Index counts within the filtered Models list, and one outside it throws std::out_of_range. The
// "ComboBox" model gives nullptr although GetQuickSearchCount includes it, so a caller going
// through all positions has to expect null entries.
TQuickSearchEntry* TVantComModelManager::GetQuickSearchItem(int Index)
{
    if (Index < 0 || Index >= Models.size())
        throw std::out_of_range("List index out of bounds");
    TVantComModel* model = Models[Index];
    if (JsonReadText(model->Data, "ID") == QLatin1String("ComboBox"))
        return nullptr;
    const auto it = FQuickSearchTable.find(model);
    return it != FQuickSearchTable.end() ? it->second.get() : nullptr;
}
