#pragma once
// The component catalogue: one model per component kind, read from the resource
// "comsModel" (resources/comsModel.json), with the kind's names, group, platforms,
// default sizes and colours and the look pictures of the current look; the common look
// pictures; the quick-search entries of the kinds; the recently used kinds.

#include <QImage>
#include <array>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "controls/QuickSearchEntry.h"
#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/StringKey.h"
#include "foundation/settings/JsonUtils.h"
#include "foundation/core/VantTypes.h"

class TVantComModelManager;

// One look picture of a kind: the element's "source" name and its nine-slice centre
// rectangle ("left", "top", "right", "bottom" in picture pixels).
class TVantModelAssetData {
public:
    explicit TVantModelAssetData(const TJson& AData);

    QString ID;
    QRectF Scale9;
    TJson Data;

    // The picture, cached under ID in the resource manager (which owns it); nullptr when the
    // resources hold no such picture.
    QImage* GetResourceBitmap() const;

private:
    // The picture found last and the resource manager's generation then: the same while the
    // manager has let no picture go since (every component of the kind asks for it).
    mutable QImage* FPicture = nullptr;
    mutable quint64 FPictureGeneration = 0;
};

// One component kind of the catalogue.
class TVantComModel {
public:
    TVantComModel(const TJson& AData, TVantComponentSkinType ALook);
    virtual ~TVantComModel();
    TVantComModel(const TVantComModel&) = delete;
    TVantComModel& operator=(const TVantComModel&) = delete;

    TJson Data;
    QString TypeID;
    std::unique_ptr<QImage> ThumbBmp;
    std::vector<std::unique_ptr<TVantModelAssetData>> ImageAssetData;
    std::unique_ptr<QImage> AssetBmp;
    QRectF L, T, R, B, LT, LB, RT, RB;
    TVantPlatforms SupportPlatforms;
    std::optional<TVantComsClassify> ComClassify; // empty: no group

    QString GetTypeID() const;
    QString GetDisplayName() const;
    // The kind's name as a default text: the "displayName" under the Simplified Chinese
    // interface, the kind id under any other language.
    QString GetCatalogueName() const;
    int GetMeasureWidthByPlatform(TVantPlatform APlatform) const;
    int GetMeasureHeightByPlatform(TVantPlatform APlatform) const;
    int GetTextSizeByPlatform(TVantPlatform APlatform) const;

    // Colour values in the byte order of a Windows colour (lowest byte red). A colour text
    // that is not hexadecimal raises EFormatError.
    quint32 GetBackgroundColor() const; // 0x00FFFFFF when absent
    quint32 GetBorderColor() const;
    quint32 GetTextColor() const;
    quint32 GetInterlaceColor() const;
    float GetBackgroundAlpha() const;
    float GetBorderAlpha() const;
    float GetTextAlpha() const; // 1 when absent or 0

    bool GetIsParseText() const;
    bool GetIsMultilineText() const;

    // The nine-slice centre rectangle (left, top, right, bottom) of the look's background
    // picture; all zero when the look has none.
    QRectF GetScale9ContentRect() const;
    // The padding from "paddingLeft", "paddingTop", "paddingRight", "paddingBottom".
    QMarginsF GetPadding();
    QMarginsF Padding;

    // The first element of the current look's array (nullptr when there is none).
    const TJson* FirstLookElement() const;

protected:
    TVantComModel() = default;

private:
    friend class TVantComModelManager;
    void LoadAssetBmp();
    int GetIntByPlatform(TVantPlatform APlatform, const char* Key) const;
    quint32 ReadColor(const char* Key, quint32 Default) const;

    TVantComponentSkinType FLook = McNone;
    bool FAssetLoaded = false;
    // What every component of the kind asks when it is made, read out of Data the first time
    // (Data is not written once the model is made); empty until then, and after a read that
    // raised.
    struct TRead {
        std::optional<quint32> BackgroundColor, BorderColor, TextColor, InterlaceColor;
        std::optional<float> BackgroundAlpha, BorderAlpha, TextAlpha;
        std::optional<bool> IsParseText, IsMultilineText;
        std::optional<QString> DisplayName;
        std::optional<QMarginsF> Padding;
        // Per platform (TVantPlatform).
        std::array<std::optional<int>, 5> MeasureWidth, MeasureHeight, TextSize;
    };
    mutable TRead FRead;
};

// A catalogue entry that stands for a master page (the main window's master list).
class TVantComMasterModel : public TVantComModel {
public:
    TVantComMasterModel(const QString& AMasterID, std::unique_ptr<QImage> AThumb, const QString& AName);

    QString MasterID;
    QString DisplayName;
};

inline constexpr size_t KCommonAssetCount = 8;

class TVantComModelManager : public TCommonInterfaced, public IQuickSearch {
public:
    TVantComModelManager();
    ~TVantComModelManager() override;

    std::vector<std::unique_ptr<TVantComModel>> AllModels;
    QList<TVantComModel*> Models;
    QList<TVantComModel*> HistoryModels;

    TVantComponentSkinType ComponentSkinType() const { return FComponentSkinType; }
    TVantPlatform Platforms() const { return FPlatforms; }
    void SetPlatforms(TVantPlatform Value);
    QString FontFamily() const;
    QRgb DefaultSelectedColor() const;

    // Clears the catalogue, stores the look and loads its common pictures.
    void Init(TVantComponentSkinType AComponentSkinType);
    // Reads the catalogue resource; false when anything failed on the way.
    bool Load();
    // Reads a catalogue document (the resource's text); false when anything failed.
    bool LoadFromText(const QByteArray& Text);
    TVantComModel* GetModel(const QString& TypeID);
    void AddHistory(TVantComModel* Model);
    void AddHistory(const QString& ID);
    void Clear();

    int GetQuickSearchCount() override;
    TQuickSearchEntry* GetQuickSearchItem(int Index) override;

    // The common pictures of the current look (LoadCommonAssets), owned here only, so
    // that they go with the catalogue whatever order the program's statics end in.
    std::array<std::unique_ptr<QImage>, KCommonAssetCount>& CommonAssets() { return FCommonAssets; }

private:
    void BuildQuickSearchTable();
    void FilterModels();

    TVantComponentSkinType FComponentSkinType = McNone;
    TVantPlatform FPlatforms = MtMobile;
    std::map<const TVantComModel*, std::unique_ptr<TQuickSearchEntry>> FQuickSearchTable;
    std::array<std::unique_ptr<QImage>, KCommonAssetCount> FCommonAssets;
    // The first model of AllModels with each kind id (AllModels changes only in Clear and
    // LoadFromText, which keep this in step).
    std::unordered_map<QString, TVantComModel*, TShortTextHash> FModelByID;
    // Models found before, by where their id's text lies: the components of a kind mostly
    // share one text of its id (the factory's), so their model is found without reading the
    // text. Each slot holds a copy of the text it was found by, so the text stays where it
    // is and unchanged (a shared text is copied before it is written; a text over raw data
    // must stay unchanged while any copy lives): a text at the same place and of the same
    // length is the same text. Open addressing, at most half full (emptied when it would
    // be fuller), emptied whenever FModelByID changes.
    struct TFoundByText {
        QString Text;
        TVantComModel* Model = nullptr; // nullptr: the catalogue has no such kind
        bool Filled = false;
    };
    std::array<TFoundByText, 256> FFoundByText;
    std::size_t FFoundCount = 0;
    void ForgetFound();
};

// The single catalogue, created on first call.
TVantComModelManager* ComModelManager();
// Whether the sketch look is the current one (else the wireframe look).
bool IsSketchLook();

// Folders of the current look's thumbnails, common pictures and look pictures.
QString GetModelThumbPath2();
QString GetModelCommonAssetPath2();
QString GetModelComponentAssetPath2();

// Loads the eight common pictures of the current look; true.
bool LoadCommonAssets();
// A common picture of the current look by name ("separator", "HRule", "CheckMark",
// "RectangleUp", "Dot", "roundRectangle", "HLine_1", "VLine_1"); nullptr when missing.
QImage* GetModelCommonAsset(const QString& Name);

// The catalogue's part of a look switch: empties the picture cache (its keys carry no
// look) and reads the catalogue again for the look; false when reading failed. The main
// window saves the open page before and loads it again after, so that every component is
// built anew in the new look (components never change their look in place).
bool ReloadCatalogueForLook(TVantComponentSkinType ALook);

// The picture cached under Key, else loaded from Path (its extension removed), cached under
// Key and returned; nullptr when the resources lack it.
QImage* GetResourceBmp(const QString& Key, const QString& Path);

// The name of the current UI language ("中文简体" for Simplified Chinese): the language
// manager's, unless a query has been installed in its place (tests do so).
void SetUILanguageNameQuery(std::function<QString()> Query);
QString CurrentUILanguageName();
// Whether the UI language is Simplified Chinese ("中文简体").
bool IsChineseUILanguage();
