/*
 * Checks the catalogue of component kinds behind ComModelManager(): reading it for a look,
 * filtering it by platform, finding kinds by id, and the colours, sizes, names and pictures they
 * answer. Fixture tests start with a loaded McSketch catalogue for MtMobile in Chinese; they call
 * Reload for another look, or Init and LoadFromText for a small catalogue of their own. The
 * manager, the language query and the picture cache are process-wide, hence the clearing around
 * tests. Expected values are fixed numbers, models built alone from the same entry, or
 * TPlainLook's own reading of the JSON. The last test runs the executable again as a child.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "components/VantComModels.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "foundation/settings/JsonUtils.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/core/VantException.h"

namespace {

const QString KChinese = QStringLiteral("中文简体");

// A test changes the language by assigning FLanguage. Values worked out when asked follow at once,
// while names built during loading need a Reload.
class ComModelsTest : public ::testing::Test {
protected:
    // The language query has to be in place before Reload, because loading builds the quick search
    // names in the current language. The platform can be set before it too, since it survives
    // Init.
    void SetUp() override
    {
        // The lambda keeps a pointer to the fixture and reads FLanguage at the time of the call,
        // so later assignments are seen.
        SetUILanguageNameQuery([this] { return FLanguage; });
        GetResourceManager()->Clear();
        ComModelManager()->SetPlatforms(MtMobile);
        Reload(McSketch);
    }
    // The query must go with the fixture: GoogleTest destroys this object after the test, and a
    // query left behind would read FLanguage through a dangling pointer.
    void TearDown() override
    {
        ComModelManager()->Clear();
        SetUILanguageNameQuery(nullptr);
    }
    // Init picks the look and Load then reads its catalogue. Models belong to the catalogue, so
    // tests fetch them again after a Reload. A failed assertion here leaves this helper but not
    // the test that called it.
    void Reload(TVantComponentSkinType Look)
    {
        ComModelManager()->Init(Look);
        ASSERT_TRUE(ComModelManager()->Load());
    }
    // Gives null for an id the catalogue lacks. Tests that dereference the result at once rely on
    // the id being present.
    static TVantComModel* Model(const char* Id) { return ComModelManager()->GetModel(QString::fromUtf8(Id)); }
    // Searches Models, the list filtered by platform, and not AllModels. The position also serves
    // as the index for GetQuickSearchItem; -1 means the kind isn't offered on the current
    // platform.
    static int IndexInModels(const char* Id)
    {
        const auto& models = ComModelManager()->Models;
        for (int i = 0; i < models.size(); ++i)
            if (models[i]->TypeID == QLatin1String(Id))
                return i;
        return -1;
    }

    QString FLanguage = KChinese;
};

TEST_F(ComModelsTest, LoadsAllKindsInResourceOrder)
{
    auto* m = ComModelManager();
    // AllModels ignores the platform filter, so the count is 113 although fewer kinds are offered
    // on MtMobile. The assertion also protects the fixed indexes used below.
    ASSERT_EQ(m->AllModels.size(), 113u);
    EXPECT_EQ(m->AllModels.front()->TypeID, "Button");
    EXPECT_EQ(m->AllModels[16]->TypeID, "ComboBox");
    EXPECT_EQ(m->AllModels.back()->TypeID, "Panel");
    EXPECT_EQ(m->AllModels[68]->TypeID, "Top ActionBar");
}

TEST_F(ComModelsTest, LookupIsExactButKeysIgnoreCase)
{
    EXPECT_EQ(Model("Button"), ComModelManager()->AllModels.front().get());
    // An id is a value and has to match in letter case; the keys inside an entry are matched
    // without regard to it.
    EXPECT_EQ(Model("button"), nullptr);
    EXPECT_EQ(Model("NoSuchKind"), nullptr);
    // the getters ask "backGroundColor" and "IsMultilineText"; the resource writes them otherwise
    EXPECT_EQ(Model("TextArea")->GetBackgroundColor(), 0xFFFFFFu);
    EXPECT_TRUE(Model("TextArea")->GetIsMultilineText());
    EXPECT_EQ(Model("TextArea")->GetDisplayName(), "多行文字");
}

TEST_F(ComModelsTest, EveryKindIsFoundByTheIdItsEntryHolds)
{
    // Each kind of the catalogue, looked up by the "ID" its entry holds: that kind, the first
    // of that id; after the catalogue is loaded again, the kind of the new catalogue.
    for (const TVantComponentSkinType look : {McSketch, McWireframe}) {
        Reload(look);
        for (const auto& model : ComModelManager()->AllModels) {
            // The id is read from the entry's JSON and not from TypeID, so the expected model
            // doesn't depend on how the model filled its own field.
            const QString id = JsonReadText(model->Data, "ID");
            SCOPED_TRACE(id.toStdString());
            // If two entries hold the same id, both passes of the loop expect the earlier one,
            // since the search stops at the first match.
            const auto first =
                std::find_if(ComModelManager()->AllModels.begin(), ComModelManager()->AllModels.end(),
                             [&id](const auto& AModel) { return JsonReadText(AModel->Data, "ID") == id; });
            EXPECT_EQ(ComModelManager()->GetModel(id), first->get());
        }
    }
}

// A kind's text asked for again finds what its text says in the catalogue of the time: the
// entry of the catalogue loaded last, and none once the text itself was changed.
TEST_F(ComModelsTest, AKindTextAskedAgainFindsTheEntryItNamesNow)
{
    // A plain search through the catalogue of the moment, used as the reference for GetModel. It
    // keeps nothing between calls, so it can't hand out a model of an earlier catalogue.
    const auto firstOf = [](const QString& AID) -> TVantComModel* {
        for (const auto& model : ComModelManager()->AllModels)
            if (model->TypeID == AID)
                return model.get();
        return nullptr;
    };
    // The two texts differ in storage: the characters of a QStringLiteral are static data, while
    // those made by fromUtf8 are allocated at run time. Lookup has to work for both.
    const QString literal = QStringLiteral("Button");
    const QString made = QString::fromUtf8("TextArea");
    // The sketch look comes back at the end, so an answer remembered from its first loading would
    // show up as a wrong pointer.
    for (const TVantComponentSkinType look : {McSketch, McWireframe, McSketch}) {
        Reload(look);
        for (const QString& id : {literal, made}) {
            TVantComModel* model = firstOf(id);
            ASSERT_NE(model, nullptr);
            // Asked twice in a row, so that both a first lookup and a repeated one are compared
            // with the reference.
            EXPECT_EQ(ComModelManager()->GetModel(id), model);
            EXPECT_EQ(ComModelManager()->GetModel(id), model);
        }
    }
    // Many texts made anew, of kinds and of no kind, as often as the table of texts found fills.
    for (int i = 0; i < 600; ++i) {
        // The remainder picks the text: 0 gives TextArea, 1 gives Button, 2 gives the unknown id,
        // 200 times each. The text dies at the end of the pass and its memory may be reused for
        // the next, so an answer tied to the address alone would be wrong.
        const QString id = QString::fromUtf8(i % 3 == 0 ? "TextArea" : i % 3 == 1 ? "Button" : "NoSuchKind");
        EXPECT_EQ(ComModelManager()->GetModel(id), firstOf(id)) << i;
        // The long-lived text is asked between the short-lived ones, to show that they don't push
        // it to a wrong answer.
        EXPECT_EQ(ComModelManager()->GetModel(literal), firstOf(literal)) << i;
    }
    QString changed = QString::fromUtf8("Button");
    ASSERT_EQ(ComModelManager()->GetModel(changed), firstOf("Button"));
    // The same QString object now holds another text of equal length. The answer must follow the
    // characters: "button" is no kind, and putting the capital back finds Button again.
    changed[0] = QLatin1Char('b');
    EXPECT_EQ(ComModelManager()->GetModel(changed), nullptr);
    changed[0] = QLatin1Char('B');
    EXPECT_EQ(ComModelManager()->GetModel(changed), firstOf("Button"));
    ComModelManager()->Clear();
    // Both texts were found earlier; once the catalogue is cleared, a remembered model would be a
    // dangling pointer, so null is required.
    EXPECT_EQ(ComModelManager()->GetModel(literal), nullptr);
    EXPECT_EQ(ComModelManager()->GetModel(made), nullptr);
    // A kind missing before is found once a catalogue read next holds it.
    ASSERT_TRUE(ComModelManager()->LoadFromText(R"({"comModels":[{"ID":"Button"}]})"));
    ASSERT_NE(firstOf(literal), nullptr);
    EXPECT_EQ(ComModelManager()->GetModel(literal), firstOf(literal));
    // The new catalogue holds Button alone, so TextArea stays unknown although earlier catalogues
    // had it.
    EXPECT_EQ(ComModelManager()->GetModel(made), nullptr);
}

TEST_F(ComModelsTest, ValuesAskedAgainAreThoseOfTheEntry)
{
    // Every value of every kind, asked after all the others and again, is the one a model made
    // anew from the same entry answers when asked for that value alone.
    using TAsk = std::function<QVariant(TVantComModel&)>;
    // The answers are wrapped in QVariant so that getters of different return types fit one table
    // and can be compared by value.
    std::vector<std::pair<std::string, TAsk>> asks = {
        {"type id", [](TVantComModel& m) { return QVariant(m.GetTypeID()); }},
        {"display name", [](TVantComModel& m) { return QVariant(m.GetDisplayName()); }},
        {"background colour", [](TVantComModel& m) { return QVariant(m.GetBackgroundColor()); }},
        {"border colour", [](TVantComModel& m) { return QVariant(m.GetBorderColor()); }},
        {"text colour", [](TVantComModel& m) { return QVariant(m.GetTextColor()); }},
        {"interlace colour", [](TVantComModel& m) { return QVariant(m.GetInterlaceColor()); }},
        {"background alpha", [](TVantComModel& m) { return QVariant(m.GetBackgroundAlpha()); }},
        {"border alpha", [](TVantComModel& m) { return QVariant(m.GetBorderAlpha()); }},
        {"text alpha", [](TVantComModel& m) { return QVariant(m.GetTextAlpha()); }},
        {"parses text", [](TVantComModel& m) { return QVariant(m.GetIsParseText()); }},
        {"multi-line", [](TVantComModel& m) { return QVariant(m.GetIsMultilineText()); }},
        {"padding", [](TVantComModel& m) { return QVariant::fromValue(m.GetPadding()); }},
    };
    // Adds three questions for each of the five platforms to the twelve above, 27 in total. The
    // lambdas copy p, because the loop variable is gone by the time they run.
    for (const TVantPlatform p : {MtMobile, MtPad, MtDesktop, MtWeb, MtBlank}) {
        const std::string platform = std::to_string(int(p));
        asks.emplace_back("measured width " + platform,
                          [p](TVantComModel& m) { return QVariant(m.GetMeasureWidthByPlatform(p)); });
        asks.emplace_back("measured height " + platform,
                          [p](TVantComModel& m) { return QVariant(m.GetMeasureHeightByPlatform(p)); });
        asks.emplace_back("text size " + platform,
                          [p](TVantComModel& m) { return QVariant(m.GetTextSizeByPlatform(p)); });
    }
    for (const auto& model : ComModelManager()->AllModels) {
        SCOPED_TRACE(model->TypeID.toStdString());
        // This first round asks the shared model for everything, so any value it keeps has been
        // filled before the comparisons start.
        for (const auto& ask : asks)
            ask.second(*model);
        for (const auto& ask : asks) {
            SCOPED_TRACE(ask.first);
            // A new model is made for each question, so its answer can't be influenced by another
            // getter called before. It takes the look from the manager to be built under the same
            // conditions as the shared one.
            TVantComModel alone(model->Data, ComModelManager()->ComponentSkinType());
            const QVariant expected = ask.second(alone);
            EXPECT_EQ(ask.second(*model), expected);
            EXPECT_EQ(ask.second(*model), expected);
        }
    }
}

TEST_F(ComModelsTest, RepeatedKeysTakeTheLaterValue)
{
    EXPECT_EQ(Model("ComboBox")->GetBackgroundColor(), 0x444444u);
    EXPECT_EQ(Model("CompositeComboBox")->GetBackgroundColor(), 0x444444u);
}

// The text is read as one hexadecimal number, and a Windows colour value has blue above green
// above red. So 32C2F1 is blue 0x32, green 0xC2 and red 0xF1, the reverse of the order in a QRgb;
// code that draws with it has to swap red and blue.
TEST_F(ComModelsTest, ColourTextsAreWindowsColourValues)
{
    EXPECT_EQ(Model("StickyNote")->GetBackgroundColor(), 0x32C2F1u); // red in the low byte: F1
    EXPECT_EQ(Model("StickyNote")->GetBackgroundColor() & 0xFF, 0xF1u);
    // The comparison is exact and works because the getter's value is a float: 0.4 held as a
    // double isn't equal to 0.4f.
    EXPECT_EQ(Model("ModalScreen")->GetBackgroundAlpha(), 0.4f);
    EXPECT_EQ(Model("List")->GetInterlaceColor(), 0xEEEEEEu);
    EXPECT_EQ(Model("HotSpot")->GetBackgroundColor(), 0xFFFFFFu); // absent: white
    EXPECT_EQ(Model("HotSpot")->GetBorderColor(), 0u);
    EXPECT_EQ(Model("HotSpot")->GetBackgroundAlpha(), 0.f);
    // A text alpha that is missing or zero reads as fully opaque, unlike the background alpha
    // above, which stays 0 when absent.
    for (const auto& model : ComModelManager()->AllModels)
        EXPECT_EQ(model->GetTextAlpha(), 1.f) << model->TypeID.toStdString();
}

TEST_F(ComModelsTest, BadColourTextRaisesFromTheGetterAndFailsLoading)
{
    // Building a model from a bad colour succeeds; the exception comes when the colour is asked
    // for. Code that makes models directly has to expect it from the getter.
    TVantComModel model(ParseJsonText(R"({"ID":"X","backgroundColor":"zz12"})"), McSketch);
    EXPECT_THROW(model.GetBackgroundColor(), EFormatError);
    // Eight digits are accepted as well and fill all 32 bits, in either letter case.
    TVantComModel eight(ParseJsonText(R"({"ID":"X","textColor":"FF9c6C0e"})"), McSketch);
    EXPECT_EQ(eight.GetTextColor(), 0xFF9C6C0Eu);

    auto* m = ComModelManager();
    m->Init(McSketch);
    // Loading reports the bad colour of B as false and lets no exception out. A caller that gets
    // false may still find a partly filled catalogue: A was read before the failure and stays.
    EXPECT_FALSE(m->LoadFromText(R"({"comModels":[{"ID":"A"},{"ID":"B","borderColor":"GG"}]})"));
    ASSERT_EQ(m->AllModels.size(), 1u); // read before the failure: kept
    m->Init(McSketch);
    // Text cut off in the middle and, on the next line, a document without the "comModels" list
    // both fail.
    EXPECT_FALSE(m->LoadFromText("{\"comModels\": [ {\"ID\": "));
    EXPECT_FALSE(m->LoadFromText(R"({"other":[]})"));
    // A leading UTF-8 byte order mark and trailing commas in objects and lists are tolerated,
    // although strict JSON forbids such commas.
    EXPECT_TRUE(m->LoadFromText("\xEF\xBB\xBF{\"comModels\":[{\"ID\":\"A\",},],}"));
}

TEST_F(ComModelsTest, PlatformFilter)
{
    auto* m = ComModelManager();
    // OnMobile tells on which side a kind is offered: true for MtMobile and MtPad, false for the
    // other three. Button is offered on both sides, so its flag has no effect and the check below
    // names it separately.
    struct Case {
        const char* Id;
        bool OnMobile;
    } cases[] = {{"PopupMenu", true}, {"AlertWindow", true}, {"SlidingDrawer", true}, {"IPhone", false},
                 {"IPad", false},     {"Phone", false},      {"TabletPC", false},     {"Button", true}};
    for (TVantPlatform platform : {MtMobile, MtPad, MtDesktop, MtWeb, MtBlank}) {
        m->SetPlatforms(platform);
        // MtPad goes with MtMobile. With this flag, IPhone on MtPad compares false with true and
        // must be missing, while on MtWeb it compares false with false and must be present.
        const bool mobile = platform == MtMobile || platform == MtPad;
        for (const Case& c : cases)
            EXPECT_EQ(IndexInModels(c.Id) >= 0, c.Id == std::string("Button") || c.OnMobile == mobile)
                << c.Id << " on " << EnumValueName(platform).toStdString();
        EXPECT_EQ(m->Models.size(), mobile ? 109 : 110);
    }
    // A value outside the five platforms is supported by no kind, so the list becomes empty and no
    // exception is raised.
    m->SetPlatforms(static_cast<TVantPlatform>(7));
    EXPECT_TRUE(m->Models.isEmpty());
    m->SetPlatforms(MtDesktop);
    EXPECT_EQ(m->Models.front()->TypeID, "Button"); // resource order
    // the platform survives a look switch
    Reload(McWireframe);
    // Init and Load keep the chosen platform, and loading applies the filter again: PopupMenu is
    // still left out afterwards.
    EXPECT_EQ(m->Platforms(), MtDesktop);
    EXPECT_LT(IndexInModels("PopupMenu"), 0);
}

// The look values as read straight from a model's JSON, to hold the getters against.
struct TPlainLook {
    // Both Of functions fill this struct by position, so a field added or moved here has to be
    // added or moved in the two initialisers as well.
    quint32 Background, Border, Text, Interlace;
    float BackgroundAlpha, BorderAlpha, TextAlpha;
    bool ParseText, MultilineText;
    QMarginsF Padding;
    QString DisplayName;
    // Holds 15 numbers, three for each platform in the order MtMobile, MtPad, MtDesktop, MtWeb,
    // MtBlank. Both Of functions must push in that order, or equal looks would compare as
    // different.
    std::vector<int> Sizes; // width, height, text size per platform

    // Blank text gives the default. Text that isn't hexadecimal gives 0 here where the model's
    // getter throws, so this reading suits entries with well-formed colours.
    static quint32 Colour(const TJson& Data, const char* Key, quint32 Default)
    {
        const QString text = JsonReadText(Data, Key).trimmed();
        return text.isEmpty() ? Default : text.toUInt(nullptr, 16);
    }
    // MtMobile and MtPad share the "mobile" object. A number inside the platform's object wins if
    // it isn't zero; otherwise the entry's top level decides. With 40 at the top and 60 under
    // "web", MtWeb gets 60 and MtDesktop 40. A platform therefore can't override a top-level
    // number with zero.
    static int ByPlatform(const TJson& Data, TVantPlatform Platform, const char* Key)
    {
        const char* sub = Platform == MtDesktop ? "desktop"
            : Platform == MtWeb                 ? "web"
            : Platform == MtBlank               ? "blank"
                                                : "mobile";
        if (const TJson* obj = JsonFind(Data, sub); obj && JsonReadInt(*obj, Key) != 0)
            return int(JsonReadInt(*obj, Key));
        return int(JsonReadInt(Data, Key));
    }
    // Works from the JSON alone, without asking a model, so that a mistake in the getters can't
    // hide in the expected values. The fallbacks have to agree with the getters': white
    // background, other colours 0, zero text alpha as 1.
    static TPlainLook Of(const TJson& Data)
    {
        const auto textAlpha = float(JsonReadFloat(Data, "textAlpha"));
        TPlainLook v{Colour(Data, "backGroundColor", 0xFFFFFF),
                     Colour(Data, "borderColor", 0),
                     Colour(Data, "textColor", 0),
                     Colour(Data, "interlaceColor", 0),
                     float(JsonReadFloat(Data, "backGroundAlpha")),
                     float(JsonReadFloat(Data, "borderAlpha")),
                     textAlpha == 0 ? 1.f : textAlpha,
                     JsonReadBool(Data, "isParseText"),
                     JsonReadBool(Data, "IsMultilineText"),
                     QMarginsF(JsonReadFloat(Data, "paddingLeft"), JsonReadFloat(Data, "paddingTop"),
                               JsonReadFloat(Data, "paddingRight"), JsonReadFloat(Data, "paddingBottom")),
                     JsonReadText(Data, "displayName"),
                     {}};
        for (TVantPlatform p : {MtMobile, MtPad, MtDesktop, MtWeb, MtBlank}) {
            v.Sizes.push_back(ByPlatform(Data, p, "measureWidth"));
            v.Sizes.push_back(ByPlatform(Data, p, "measureHeight"));
            const int text = ByPlatform(Data, p, "textSize");
            // Text size has a last fallback of 12 when neither level gives a number; width and
            // height stay 0 in that case.
            v.Sizes.push_back(text != 0 ? text : 12);
        }
        return v;
    }
    // Collects the same values through the getters, to be compared with the reading above.
    static TPlainLook Of(TVantComModel& Model)
    {
        TPlainLook v{Model.GetBackgroundColor(), Model.GetBorderColor(),     Model.GetTextColor(),
                     Model.GetInterlaceColor(),  Model.GetBackgroundAlpha(), Model.GetBorderAlpha(),
                     Model.GetTextAlpha(),       Model.GetIsParseText(),     Model.GetIsMultilineText(),
                     Model.GetPadding(),         Model.GetDisplayName(),     {}};
        for (TVantPlatform p : {MtMobile, MtPad, MtDesktop, MtWeb, MtBlank}) {
            v.Sizes.push_back(Model.GetMeasureWidthByPlatform(p));
            v.Sizes.push_back(Model.GetMeasureHeightByPlatform(p));
            v.Sizes.push_back(Model.GetTextSizeByPlatform(p));
        }
        return v;
    }
    // Compares member by member. The float members must match exactly, which is why the JSON
    // reading casts its doubles to float first.
    bool operator==(const TPlainLook&) const = default;
};

TEST_F(ComModelsTest, LookValuesOfEveryKindAndLookMatchTheModelData)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        Reload(look);
        for (const auto& model : ComModelManager()->AllModels) {
            // The getters are asked before the Padding field is looked at below, so the field is
            // checked in the state they leave it in.
            const TPlainLook got = TPlainLook::Of(*model);
            EXPECT_TRUE(got == TPlainLook::Of(model->Data)) << model->TypeID.toStdString() << " look " << int(look);
            EXPECT_EQ(model->Padding, got.Padding);
        }
    }
}

TEST_F(ComModelsTest, LookValuesFollowTheCatalogueReadLast)
{
    auto* m = ComModelManager();
    m->Init(McSketch);
    // The entry mixes spellings on purpose: a key in capitals, a padding written as text with a
    // decimal comma, which must read as 1.5, and a number for a yes-or-no value.
    ASSERT_TRUE(m->LoadFromText(
        R"({"comModels":[{"ID":"A","displayName":"one","backGroundColor":"102030","BORDERCOLOR":"0A","textAlpha":0.5,)"
        R"("paddingLeft":"1,5","measureWidth":40,"textSize":9,"web":{"measureWidth":60},"isParseText":1}]})"));
    const TPlainLook first = TPlainLook::Of(*m->GetModel("A"));
    EXPECT_EQ(first.Background, 0x102030u);
    EXPECT_EQ(first.Border, 0x0Au);
    EXPECT_EQ(first.TextAlpha, 0.5f);
    EXPECT_EQ(first.Padding, QMarginsF(1.5, 0, 0, 0));
    EXPECT_EQ(first.DisplayName, "one");
    EXPECT_TRUE(first.ParseText);
    // Three numbers per platform: "web" replaces the width of 40 with 60 in the fourth group and
    // takes height and text size from the top level, where the height is missing and so 0.
    EXPECT_EQ(first.Sizes, (std::vector<int>{40, 0, 9, 40, 0, 9, 40, 0, 9, 60, 0, 9, 40, 0, 9}));

    // The second catalogue uses the same id with other values. It leaves out the background, so
    // white is expected, and a leftover 102030 from the first would be noticed.
    m->Init(McWireframe);
    ASSERT_TRUE(m->LoadFromText(
        R"({"comModels":[{"ID":"A","displayName":"two","borderColor":"FF","textAlpha":0,"IsMultilineText":true,)"
        R"("paddingTop":2,"mobile":{"measureHeight":7},"desktop":{"textSize":0}}]})"));
    TVantComModel* second = m->GetModel("A");
    EXPECT_TRUE(TPlainLook::Of(*second) == TPlainLook::Of(second->Data));
    EXPECT_EQ(second->GetBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(second->GetBorderColor(), 0xFFu);
    EXPECT_EQ(second->GetTextAlpha(), 1.f);
    EXPECT_EQ(second->GetPadding(), QMarginsF(0, 2, 0, 0));
    EXPECT_EQ(second->GetDisplayName(), "two");
    EXPECT_TRUE(second->GetIsMultilineText());
    EXPECT_FALSE(second->GetIsParseText());
    // The height of 7 stands under "mobile", which MtPad shares. MtDesktop finds no height in its
    // own object or at the top level and gets 0.
    EXPECT_EQ(second->GetMeasureHeightByPlatform(MtPad), 7);
    EXPECT_EQ(second->GetMeasureHeightByPlatform(MtDesktop), 0);
    // The 0 under "desktop" counts as not given and the top level has no text size, so the
    // fallback of 12 applies.
    EXPECT_EQ(second->GetTextSizeByPlatform(MtDesktop), 12);
}

TEST_F(ComModelsTest, GroupsAndPlatforms)
{
    EXPECT_EQ(Model("Button")->ComClassify, McBasic);
    EXPECT_EQ(Model("QuickToolbar")->ComClassify, McQuick);
    EXPECT_EQ(Model("StickyNote")->ComClassify, McComment);
    // Some kinds belong to no group, so ComClassify is empty for them and has to be tested before
    // it is read.
    EXPECT_FALSE(Model("ComboBox")->ComClassify.has_value());
    EXPECT_FALSE(Model("BigTitle")->ComClassify.has_value());
    // 31 is binary 11111, one bit for each of the five platforms.
    EXPECT_EQ(Model("Button")->SupportPlatforms.Bits(), 31u);
    EXPECT_EQ(Model("IPhone")->SupportPlatforms, (TVantPlatforms{MtDesktop, MtWeb, MtBlank}));
}

TEST_F(ComModelsTest, PerPlatformSizes)
{
    // The numbers belong to the sketch catalogue that SetUp loads; a change to those entries in
    // the resources has to be repeated here.
    struct Case {
        const char* Id;
        TVantPlatform Platform;
        int W, H, Text;
    } cases[] = {
        {"Button", MtPad, 78, 36, 14},        {"Button", MtMobile, 78, 36, 14},     {"Button", MtDesktop, 72, 24, 12},
        {"Button", MtWeb, 100, 24, 12},       {"Button", MtBlank, 72, 24, 12},      {"Label", MtMobile, 0, 0, 14},
        {"Label", MtDesktop, 0, 0, 12},       {"Image", MtMobile, 150, 150, 12},    {"Image", MtWeb, 150, 150, 12},
        {"TextArea", MtMobile, 240, 126, 14}, {"TextArea", MtDesktop, 240, 90, 12}, {"Panel", MtDesktop, 0, 0, 12},
        {"BigTitle", MtMobile, 232, 83, 40},  {"Icon", MtMobile, 32, 32, 12},
    };
    for (const Case& c : cases) {
        TVantComModel* m = Model(c.Id);
        // Stops the test at an unknown id, since the checks below dereference the model.
        ASSERT_NE(m, nullptr) << c.Id;
        EXPECT_EQ(m->GetMeasureWidthByPlatform(c.Platform), c.W) << c.Id;
        EXPECT_EQ(m->GetMeasureHeightByPlatform(c.Platform), c.H) << c.Id;
        EXPECT_EQ(m->GetTextSizeByPlatform(c.Platform), c.Text) << c.Id;
    }
}

TEST_F(ComModelsTest, RecentlyUsedKinds)
{
    auto* m = ComModelManager();
    // Reads the list anew at each call, so one helper serves before and after each change.
    auto ids = [m] {
        QStringList out;
        for (auto* model : m->HistoryModels)
            out << model->TypeID;
        return out;
    };
    m->AddHistory(QStringLiteral("Button"));
    // Adding the kind that is already in front leaves a single entry, and the unknown id below is
    // ignored without an error.
    m->AddHistory(QStringLiteral("Button"));
    EXPECT_EQ(ids(), QStringList{"Button"});
    m->AddHistory(QStringLiteral("NoSuchKind"));
    EXPECT_EQ(ids(), QStringList{"Button"});

    // Adds the kinds at positions 1 to 13 to a list that holds twelve, newest first. Position 13
    // ends in front and position 2 at the back; position 1 and the older Button are dropped.
    for (int i = 0; i < 13; ++i)
        m->AddHistory(m->AllModels[i + 1].get());
    ASSERT_EQ(m->HistoryModels.size(), 12);
    EXPECT_EQ(ids().front(), m->AllModels[13]->TypeID);
    EXPECT_EQ(ids().back(), m->AllModels[2]->TypeID); // Button and the first of the 13 fell out

    const QString fifth = ids()[4];
    // A kind already in the list moves to the front and isn't added again, so the length stays at
    // 12 and nothing falls out.
    m->AddHistory(fifth);
    EXPECT_EQ(m->HistoryModels.size(), 12);
    EXPECT_EQ(ids().front(), fifth);
    EXPECT_EQ(ids().count(fifth), 1);

    // The history points to models of the catalogue, so it has to be emptied when Init starts a
    // new one.
    m->Init(McSketch);
    EXPECT_TRUE(m->HistoryModels.isEmpty());
}

TEST_F(ComModelsTest, QuickSearchInChinese)
{
    auto* m = ComModelManager();
    // The count follows the filtered list, including kinds without an entry, so the two share
    // their indexes.
    EXPECT_EQ(m->GetQuickSearchCount(), m->Models.size());
    TQuickSearchEntry* button = m->GetQuickSearchItem(IndexInModels("Button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Key, "Button");
    EXPECT_EQ(button->DisplayName, "按钮");
    EXPECT_EQ(button->SearchKeyArray(), (QStringList{"Button", "AN", "按钮", "anniu"}));
    // The entry points to the model's own thumbnail and holds no copy, so it can be used no longer
    // than that model.
    EXPECT_EQ(button->Bitmap, Model("Button")->ThumbBmp.get());
    EXPECT_NE(button->Bitmap, nullptr);
    // iPhone's name and search text repeat its id: each key is held once
    TQuickSearchEntry* iphone = nullptr;
    // IPhone isn't offered on MtMobile, so without this switch its index would be -1 and the
    // lookup would throw.
    m->SetPlatforms(MtDesktop);
    iphone = m->GetQuickSearchItem(IndexInModels("IPhone"));
    ASSERT_NE(iphone, nullptr);
    // The two keys differ in the case of one letter and both stay, so repeats are recognised by
    // exact text.
    EXPECT_EQ(iphone->SearchKeyArray(), (QStringList{"IPhone", "iPhone"}));
    // ComboBox has a place in the list but no search entry. That gives null, whereas an index
    // outside the list throws, as the last two lines show; a loop over the count has to check for
    // null.
    EXPECT_EQ(m->GetQuickSearchItem(IndexInModels("ComboBox")), nullptr);
    EXPECT_NE(m->GetQuickSearchItem(IndexInModels("CompositeComboBox")), nullptr);
    EXPECT_THROW(m->GetQuickSearchItem(m->Models.size()), std::out_of_range);
    EXPECT_THROW(m->GetQuickSearchItem(-1), std::out_of_range);
}

TEST_F(ComModelsTest, QuickSearchInEnglishFollowsTheNextLoad)
{
    auto* m = ComModelManager();
    FLanguage = QStringLiteral("英语");
    EXPECT_EQ(m->GetQuickSearchItem(IndexInModels("Button"))->DisplayName, "按钮"); // built by the last load
    Reload(McSketch);
    TQuickSearchEntry* e = m->GetQuickSearchItem(IndexInModels("TextArea"));
    EXPECT_EQ(e->DisplayName, "Text Area");
    // In English this entry has a single key, its display name. SearchKey holds the same text in
    // lower case with a comma before it.
    EXPECT_EQ(e->SearchKeyArray(), QStringList{"Text Area"});
    EXPECT_EQ(e->SearchKey(), ",text area");
}

TEST_F(ComModelsTest, FontFamilyAndSelectedColour)
{
    auto* m = ComModelManager();
    FLanguage = QStringLiteral("英语");
    // No Reload comes between the language change and this check: the font follows the language at
    // the time of asking, unlike the quick search names.
    EXPECT_EQ(m->FontFamily(), "Segoe Print");
    EXPECT_EQ(m->DefaultSelectedColor(), 0xFFCCCCCCu);
    FLanguage = KChinese;
    EXPECT_NE(m->FontFamily(), "Segoe Print");
    FLanguage = QStringLiteral("英语");
    Reload(McWireframe);
    // English alone isn't enough: the handwriting font needs the sketch look as well, and the
    // wireframe look answers another one.
    EXPECT_NE(m->FontFamily(), "Segoe Print");
    EXPECT_EQ(m->DefaultSelectedColor(), 0xFF41C7DBu);
}

TEST_F(ComModelsTest, LookPicturesAndNineSlicePieces)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        Reload(look);
        TVantComModel* bar = Model("VerticalScrollbar");
        ASSERT_NE(bar->AssetBmp, nullptr);
        ASSERT_EQ(bar->AssetBmp->size(), QSize(14, 60));
        // The centre runs from (3, 14) to (12, 46) in a picture of 14 by 60, which leaves borders
        // of 3 on the left, 2 on the right and 14 above and below. The eight pieces checked next
        // fill that border without gap or overlap; L, for example, is 3 wide and 32 high.
        EXPECT_EQ(bar->GetScale9ContentRect(), QRectF(QPointF(3, 14), QPointF(12, 46)));
        EXPECT_EQ(bar->L, QRectF(QPointF(0, 14), QPointF(3, 46)));
        EXPECT_EQ(bar->R, QRectF(QPointF(12, 14), QPointF(14, 46)));
        EXPECT_EQ(bar->T, QRectF(QPointF(3, 0), QPointF(12, 14)));
        EXPECT_EQ(bar->B, QRectF(QPointF(3, 46), QPointF(12, 60)));
        EXPECT_EQ(bar->LT, QRectF(QPointF(0, 0), QPointF(3, 14)));
        EXPECT_EQ(bar->LB, QRectF(QPointF(0, 46), QPointF(3, 60)));
        EXPECT_EQ(bar->RT, QRectF(QPointF(12, 0), QPointF(14, 14)));
        EXPECT_EQ(bar->RB, QRectF(QPointF(12, 46), QPointF(14, 60)));
        ASSERT_EQ(bar->ImageAssetData.size(), 1u);
        EXPECT_EQ(bar->ImageAssetData[0]->ID, "verticalScrollbar_thumb.png");
        QImage* thumb = bar->ImageAssetData[0]->GetResourceBitmap();
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->size(), QSize(8, 20));
        // The asset hands out the cache's own image and not a copy, so thumb is of no use once the
        // cache is cleared.
        EXPECT_EQ(GetResourceManager()->GetBmpData("verticalScrollbar_thumb.png"), thumb);
        // Both looks ask for the picture by the same name, so the cache is emptied to make the
        // next pass load its own.
        GetResourceManager()->Clear();
    }
    // a look element with insets but no picture: no bitmap and zero pieces
    TVantComModel* button = Model("Button");
    EXPECT_EQ(button->AssetBmp, nullptr);
    EXPECT_TRUE(button->LT.isNull());
    EXPECT_EQ(button->ImageAssetData[0]->Scale9, QRectF(QPointF(3, 3), QPointF(37, 21)));
    EXPECT_EQ(Model("Label")->GetScale9ContentRect(), QRectF());
}

// A kind's look picture is the one the picture cache holds at the time it is asked for:
// after the cache let its pictures go, the picture stored next under the name, or the one
// loaded again from the resources.
TEST_F(ComModelsTest, ALookPictureFollowsThePictureCacheAfterItIsCleared)
{
    TVantComModel* bar = Model("VerticalScrollbar");
    ASSERT_EQ(bar->ImageAssetData.size(), 1u);
    // The reference stays valid through the test, because the picture cache is cleared here while
    // the catalogue with its assets remains.
    const TVantModelAssetData& asset = *bar->ImageAssetData[0];
    TResourceManager* cache = GetResourceManager();
    QImage* first = asset.GetResourceBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(asset.GetResourceBitmap(), first);
    // This compares pixels, not addresses, and has to come before Clear, after which first may no
    // longer be read.
    EXPECT_EQ(GetKindLookPicture(bar, 0).Bitmap, *first);

    cache->Clear();
    // The size of 3 by 5 and the red fill differ from the 8 by 20 picture of the resources, so the
    // checks can tell which of the two was delivered.
    auto other = std::make_unique<QImage>(3, 5, QImage::Format_ARGB32);
    other->fill(Qt::red);
    QImage* stored = cache->AddBitmap(asset.ID, other);
    ASSERT_NE(stored, nullptr);
    // The asset must find the image stored under its name after Clear; a pointer remembered from
    // the first request would lead to a released picture.
    EXPECT_EQ(asset.GetResourceBitmap(), stored);
    const TKindLookPicture picture = GetKindLookPicture(bar, 0);
    EXPECT_EQ(picture.Bitmap.size(), QSize(3, 5));
    EXPECT_EQ(picture.Bitmap.pixel(1, 1), QColor(Qt::red).rgba());

    // With the stored image gone as well, the next request loads the resource again and puts it in
    // the cache, where the following check finds the same pointer.
    cache->Clear();
    QImage* again = asset.GetResourceBitmap();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, cache->GetBmpData(asset.ID));
    EXPECT_EQ(again->size(), QSize(8, 20));
    EXPECT_EQ(GetKindLookPicture(bar, 0).Bitmap.size(), QSize(8, 20));
}

TEST_F(ComModelsTest, ThumbnailsAndCommonPicturesOfBothLooks)
{
    const char* commons[] = {"separator", "HRule",          "CheckMark", "RectangleUp",
                             "Dot",       "roundRectangle", "HLine_1",   "VLine_1"};
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        Reload(look);
        for (const auto& model : ComModelManager()->AllModels)
            EXPECT_NE(model->ThumbBmp, nullptr) << model->TypeID.toStdString();
        for (const char* name : commons)
            EXPECT_NE(GetModelCommonAsset(QString::fromLatin1(name)), nullptr) << name;
    }
    // The loop ended with the wireframe look, so these paths are asked without another Reload.
    EXPECT_EQ(GetModelThumbPath2(), "thumbs/wireframe");
    EXPECT_EQ(GetModelCommonAssetPath2(), "components/wireframe/commons");
    // McNone has no folder of its own and uses the wireframe one. Init is enough to change the
    // paths; nothing needs to be loaded.
    ComModelManager()->Init(McNone);
    EXPECT_EQ(GetModelComponentAssetPath2(), "components/wireframe");
    ComModelManager()->Init(McSketch);
    EXPECT_EQ(GetModelComponentAssetPath2(), "components/sketch");
    ComModelManager()->Clear();
    // The common pictures go with the catalogue, so a picture that was there in the loop is null
    // after Clear.
    EXPECT_EQ(GetModelCommonAsset("Dot"), nullptr);
}

// The kinds draw some common pictures nine-sliced or split with fixed cuts; the pictures
// must be larger than those cuts, and every frame picture "Canvas.png" has its centre.
TEST_F(ComModelsTest, CommonPicturesHoldTheCutsKindsDrawThemWith)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        Reload(look);
        const QImage* round = GetModelCommonAsset("roundRectangle");
        ASSERT_NE(round, nullptr);
        const QRectF alertFrame = Model("Alert")->ImageAssetData.at(0)->Scale9;
        // Each cut needs a centre of some width and must end before the picture's right and bottom
        // edges. The fixed one, for example, needs a picture wider than 50 and higher than 30, or
        // no pixels would be left for the far border.
        for (const QRectF& cut : {alertFrame, QRectF(QPointF(20, 12), QPointF(50, 30))}) {
            EXPECT_GT(cut.right(), cut.left());
            EXPECT_LT(cut.right(), round->width());
            EXPECT_LT(cut.bottom(), round->height());
        }
        const QImage* hline = GetModelCommonAsset("HLine_1");
        ASSERT_NE(hline, nullptr);
        EXPECT_GE(hline->width(), 60); // split at 5 and 55 with 5-pixel ends
        // These two devices use a third picture whose right cut must also fall inside HLine_1.
        for (const char* device : {"IPhone", "Phone"})
            EXPECT_LT(Model(device)->ImageAssetData.at(2)->Scale9.right(), hline->width()) << device;

        for (const auto& model : ComModelManager()->AllModels) {
            for (const auto& asset : model->ImageAssetData)
                if (asset->ID == QLatin1String("Canvas.png")) {
                    // An empty centre rectangle would leave nothing to stretch between the
                    // borders.
                    EXPECT_FALSE(asset->Scale9.isEmpty()) << model->TypeID.toStdString();
                }
        }
    }
}

TEST_F(ComModelsTest, MasterModelHoldsItsOwnData)
{
    auto thumb = std::make_unique<QImage>(4, 4, QImage::Format_ARGB32);
    // The raw address is noted before the move. Finding it again below shows that the master took
    // over the image itself; the master now owns it, so raw must not be deleted here.
    QImage* raw = thumb.get();
    TVantComMasterModel master("M-1", std::move(thumb), "Header");
    EXPECT_EQ(master.MasterID, "M-1");
    EXPECT_EQ(master.DisplayName, "Header");
    EXPECT_EQ(master.ThumbBmp.get(), raw);
    // A master is identified by MasterID and has no kind id.
    EXPECT_TRUE(master.TypeID.isEmpty());
}

} // namespace

// A process that loaded the catalogue with its common pictures ends normally: the test
// runs itself again as a child that loads it and leaves it loaded.
TEST(ComModelsExit, ProcessThatLoadedTheCatalogueExitsCleanly)
{
    // The child gets this variable from its parent and takes this branch, which keeps it from
    // starting a child of its own. The test stays out of the fixture because TearDown would clear
    // the catalogue before the process ends.
    if (qEnvironmentVariableIsSet("VANTPLEX_CATALOGUE_CHILD")) {
        ComModelManager()->Init(McSketch);
        ASSERT_TRUE(ComModelManager()->Load());
        ASSERT_NE(GetModelCommonAsset("separator"), nullptr);
        // Returns without Clear, so that the loaded catalogue and its pictures are torn down
        // during process exit, the moment under test.
        return;
    }
    QProcess child;
    // The variable is added to a copy of the parent's environment, so the child keeps settings
    // such as library paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTPLEX_CATALOGUE_CHILD", "1");
    child.setProcessEnvironment(environment);
    // Joins the error output to the normal output, so the failure messages below show both.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter limits the child to this one test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ComModelsExit.ProcessThatLoadedTheCatalogueExitsCleanly"});
    // Waits up to two minutes. If the time runs out, the assertion leaves the test and QProcess
    // ends the child in its destructor.
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    // A crash during exit shows in the status, and the exit code has a meaning only after a normal
    // end. A failed assertion inside the child gives a code other than 0, so it is reported here
    // too.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
}
