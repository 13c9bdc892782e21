/*
 * Tests the application's settings: the table that describes each one, typed and generic access to
 * them, and the settings file itself. Most checks loop over AllSettings() and derive the expected
 * result from a row's form, missing value and rule, so a new row is covered without a new test.
 * Helpers build a differing value, its stored JSON and its display text for a row. Tests of the
 * file go through the shared GetAppOption() object and call FreeAppOption() at the end, while
 * others use a local TAppOption or a bare JSON document in memory. Two fixture files fix the
 * complete default document and the missing values.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <set>

#include "foundation/settings/AppOption.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "support/TestEnv.h"

using vantplex::test::ReadFileBytes;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QVariant is declared. Inside the anonymous namespace it would be passed over and failures
// would print raw bytes.
void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << v.typeName() << "(" << v.toString().toStdString() << ")";
}

namespace {

// The object that holds a setting's member, or null when it is missing.
const TJson* Holder(const TJson& root, const TSettingDef& d)
{
    const TJson* section = JsonFind(root, d.Section);
    if (!section || !*d.Object)
        return section;
    return JsonFind(*section, d.Object);
}

// A valid value other than the setting's missing value.
QVariant OtherValue(const TSettingDef& d)
{
    switch (d.Form) {
    case TSettingForm::Bool:
        return !d.Missing.toBool();
    case TSettingForm::Int:
        return QVariant(qint64(1234));
    case TSettingForm::Colour:
        // Larger than a signed 32-bit integer can hold, so a colour that passes through a signed
        // type on its way to the file is noticed.
        return QVariant::fromValue(quint32(0x80FF0001));
    case TSettingForm::Float:
        // 2.5 is exact both as float and as double, which allows the stored number to be compared
        // with plain equality.
        return QVariant(2.5f);
    case TSettingForm::Text:
        return QStringLiteral("值 / value");
    case TSettingForm::Point:
        return QPointF(1.5, -2);
    case TSettingForm::Size:
        return QSize(30, 40);
    case TSettingForm::EnumName:
    case TSettingForm::EnumOrdinal:
        // Takes the last value of the enumeration, or the first one when the last is already the
        // missing value.
        return d.Enum.value(d.Enum.keyCount() - 1) != d.Missing.toInt() ? d.Enum.value(d.Enum.keyCount() - 1)
                                                                        : d.Enum.value(0);
    case TSettingForm::Object:
    case TSettingForm::Array:
        // Objects and arrays have no single value to write. The test that loops over the rows
        // handles them separately and never asks for one.
        break;
    }
    return QVariant();
}

// The JSON the file holds for a value of the setting.
TJson StoredForm(const TSettingDef& d, const QVariant& v)
{
    switch (d.Form) {
    case TSettingForm::Bool:
        return v.toBool();
    case TSettingForm::Int:
        return v.toLongLong();
    case TSettingForm::Colour:
        return v.value<quint32>();
    case TSettingForm::Float:
        return v.toDouble();
    case TSettingForm::Text:
        return v.toString().toStdString();
    case TSettingForm::Point:
        // Both coordinates go into one string: QPointF(1.5, -2) becomes "(1.5,-2)".
        return QStringLiteral("(%1,%2)").arg(v.toPointF().x()).arg(v.toPointF().y()).toStdString();
    case TSettingForm::Size:
        return TJson{{"width", v.toSize().width()}, {"height", v.toSize().height()}};
    case TSettingForm::EnumName:
        return d.Enum.valueToKey(v.toInt());
    case TSettingForm::EnumOrdinal:
        return v.toInt();
    default:
        return nullptr;
    }
}

} // namespace

// Each test reads and writes a settings file of its own, in per-user folders of its own.
class AppOption : public ::testing::Test {
protected:
    vantplex::test::TOwnUserFolders Folders;
};

TEST_F(AppOption, NewFileHoldsTheDefaultSetInOrder)
{
    const QString file = vantplex::test::UserDataHome() + "/Vantplex2/options.vko";
    // Makes sure that the file read below is created by GetAppOption and was not there before.
    ASSERT_FALSE(QFile::exists(file));
    TAppOption& options = GetAppOption();
    EXPECT_EQ(options.GetOptionFileName(), file);
    const QByteArray expected = ReadFileBytes(vantplex::test::FixturePath("settings/options-new.vko"));
    ASSERT_FALSE(expected.isEmpty());
    // A comparison of bytes, so the order of members, the indentation and the line ends count as
    // much as the values.
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_TRUE(options.GetIsShowStartupForm());
    EXPECT_EQ(options.GetGridSize(), 10);
    EXPECT_EQ(&GetAppOption(), &options);
    // Drops the shared object, so that the next test's GetAppOption opens the file in that test's
    // own folders instead of reusing this document.
    FreeAppOption();
}

TEST_F(AppOption, TableCoversEveryRowOnce)
{
    const std::vector<TSettingDef>& table = AllSettings();
    std::set<std::string> places;
    std::set<int> orders;
    for (size_t i = 0; i < table.size(); ++i) {
        const TSettingDef& d = table[i];
        // Ids and positions must agree, so a row inserted into the table needs its Id at the same
        // place in the enumeration.
        EXPECT_EQ(static_cast<size_t>(d.Id), i);
        // The member name is lowered because names are matched without regard to case, and two
        // that differ in case alone would share one place. The member filePath is the one allowed
        // to repeat.
        EXPECT_TRUE(
            places.insert(std::string(d.Section) + "/" + d.Object + "/" + QString(d.Member).toLower().toStdString())
                .second ||
            std::string(d.Member) == "filePath")
            << d.Property;
        if (d.DefaultOrder > 0) {
            EXPECT_TRUE(orders.insert(d.DefaultOrder).second) << d.Property;
            EXPECT_TRUE(d.DefaultValue.isValid()) << d.Property;
        }
    }
    // 47 distinct positive orders with 47 as the highest leave no gap: they are exactly 1 to 47. A
    // setting added to the default set changes both numbers.
    EXPECT_EQ(orders.size(), 47u);
    EXPECT_EQ(*orders.rbegin(), 47);
}

// Each setting read from a document that lacks it yields its missing value and changes the
// document as its rule says; a written value reads back and sits where the file expects it.
TEST_F(AppOption, EverySettingFollowsItsMissingValueRule)
{
    for (const TSettingDef& d : AllSettings()) {
        SCOPED_TRACE(d.Property);
        TJson root = TJson::object();
        // The read comes before the lookup of its holder because reading may itself create the
        // section or the member.
        const QVariant read = ReadSetting(root, d.Id);
        const TJson* holder = Holder(root, d);

        if (d.Form == TSettingForm::Object || d.Form == TSettingForm::Array) {
            ASSERT_NE(holder, nullptr);
            const TJson* live = JsonFind(*holder, d.Member);
            ASSERT_NE(live, nullptr);
            EXPECT_EQ(live->is_array(), d.Form == TSettingForm::Array);
            EXPECT_TRUE(live->empty());
            // Adds an element through the returned reference and then asks again. A size of 1
            // shows that both calls reach the same member in the document, where a copy would
            // still be empty.
            if (d.Form == TSettingForm::Array)
                SettingJson(root, d.Id).push_back(1);
            else
                SettingJson(root, d.Id)["k"] = 1;
            EXPECT_EQ(SettingJson(root, d.Id).size(), 1u) << "the live member is handed out";
            continue;
        }

        // Whatever the rule, a missing setting reads as its missing value. The rules differ in
        // what the read leaves behind in the document.
        EXPECT_EQ(read, d.Missing);
        switch (d.Rule) {
        case TMissingRule::W:
            ASSERT_NE(holder, nullptr);
            ASSERT_NE(JsonFind(*holder, d.Member), nullptr);
            EXPECT_EQ(*JsonFind(*holder, d.Member), StoredForm(d, d.Missing)) << "the default is written back";
            break;
        case TMissingRule::R:
        case TMissingRule::Z:
            ASSERT_NE(holder, nullptr) << "the section is created";
            // These two rules create the section but not the member, so the setting still counts
            // as missing on the next read.
            EXPECT_EQ(JsonFind(*holder, d.Member), nullptr);
            break;
        case TMissingRule::A:
            EXPECT_EQ(JsonFind(root, d.Section), nullptr) << "the section is not created";
            break;
        case TMissingRule::Always:
            break;
        }
        if (d.Rule == TMissingRule::Z) {
            const TJson zero = TJson::object();
            // For this rule the missing value must equal what the plain reader of that type
            // returns for an empty object. The last branch treats the remaining forms as a float,
            // so a row of another form would need a branch of its own.
            EXPECT_EQ(read,
                      d.Form == TSettingForm::Bool       ? QVariant(JsonReadBool(zero, "x"))
                          : d.Form == TSettingForm::Text ? QVariant(JsonReadText(zero, "x"))
                                                         : QVariant(JsonReadFloat(zero, "x")))
                << "a plain read";
        }

        if (d.Access == TSettingAccess::RO)
            continue;
        const QVariant other = OtherValue(d);
        WriteSetting(root, d.Id, other);
        // Looked up again because the write may have created the section or object, which leaves
        // the earlier pointer null or out of date.
        holder = Holder(root, d);
        ASSERT_NE(holder, nullptr);
        // The name used for writing is a separate property of the row and need not equal Member.
        // The read that follows must find the value under it all the same.
        const TJson* stored = JsonFind(*holder, d.NameForWriting());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, StoredForm(d, other));
        // Under the rule Always the written value is stored but ignored on reading, so the missing
        // value comes back.
        EXPECT_EQ(ReadSetting(root, d.Id), d.Rule == TMissingRule::Always ? d.Missing : other);
    }
}

TEST_F(AppOption, EnumerationSettingsReadUnknownValuesAsTheirDefault)
{
    for (const TSettingDef& d : AllSettings()) {
        if (d.Form != TSettingForm::EnumName && d.Form != TSettingForm::EnumOrdinal)
            continue;
        SCOPED_TRACE(d.Property);
        const int other = OtherValue(d).toInt();
        // Named enumerations fall back for an unknown name, an empty text and a number, yet accept
        // a known name in any case. Ordinal ones fall back for 99, -1 and a text, and accept a
        // valid number.
        const std::vector<std::pair<TJson, QVariant>> cases = d.Form == TSettingForm::EnumName
            ? std::vector<std::pair<TJson, QVariant>>{{"NoSuchValue", d.Missing},
                                                      {"", d.Missing},
                                                      {7, d.Missing},
                                                      {QString(d.Enum.valueToKey(other)).toUpper().toStdString(),
                                                       other},
                                                      {QString(d.Enum.valueToKey(other)).toLower().toStdString(),
                                                       other}}
            : std::vector<std::pair<TJson, QVariant>>{
                  {99, d.Missing}, {-1, d.Missing}, {"x", d.Missing}, {other, other}};
        for (const auto& [stored, expected] : cases) {
            TJson root = TJson::object();
            // Puts the value directly into the section. A row whose Object is not empty would be
            // read from one level deeper and would need a different preparation.
            JsonSet(JsonObjectMember(root, d.Section), d.Member, stored);
            EXPECT_EQ(ReadSetting(root, d.Id), expected) << stored.dump();
        }
    }
}

TEST_F(AppOption, NamedEdgeCasesOfTheSettings)
{
    // A local object starts with an empty document and opens no file, so what it holds comes from
    // the calls below.
    TAppOption options;

    // Grid size: 10 in the default set, 6 (written back) when the member is missing.
    options.SetDefaultOptionData();
    EXPECT_EQ(options.GetGridSize(), 10);
    JsonRemove(options.Data()["pageworker"], "gridSize");
    EXPECT_EQ(options.GetGridSize(), 6);
    EXPECT_EQ(options.Data()["pageworker"]["gridSize"], 6);

    options.SetIsShowShellFrame(false);
    // The getter stays true although false has been stored: the setter reaches the document, but
    // the stored value has no effect on reading.
    EXPECT_TRUE(options.GetIsShowShellFrame());
    EXPECT_EQ(options.Data()["pageworker"]["IsShowShellFrame"], false);

    JsonSet(options.Data()["app"], "lastLinkAnimateType", "AmSpin");
    EXPECT_EQ(options.GetLastLinkAnimateType(), AmNone);
    options.SetLastLinkAnimateType(AmIris);
    EXPECT_EQ(options.Data()["app"]["lastLinkAnimateType"], "AmIris");

    EXPECT_EQ(options.GetCropSize(), QSize(100, 100));
    // Reading the missing size gave 100 x 100 without creating its section.
    EXPECT_EQ(JsonFind(options.Data(), "crop"), nullptr);
    // 10.5 is the telling half: rounding up would give 11, while the even neighbour is 10. 11.5
    // becomes 12 under either way of rounding.
    options.SetCropSize(QSizeF(10.5, 11.5));
    EXPECT_EQ(options.GetCropSize(), QSize(10, 12)) << "rounded half to even";

    // Blanks around the brackets and numbers are allowed. The semicolon in the next text is no
    // valid separator, so that whole point falls back to (0, 0).
    JsonSet(options.Data()["interface"], "propPanelPosition", " ( 12.5 , -3 ) ");
    EXPECT_EQ(options.GetPropPanelPosition(), QPointF(12.5, -3));
    JsonSet(options.Data()["interface"], "propPanelPosition", "(1;2)");
    EXPECT_EQ(options.GetPropPanelPosition(), QPointF(0, 0));
    // 0.1 and 1e20 must be written in their short form and still read back as exactly the same
    // doubles.
    options.SetPropPanelPosition(QPointF(0.1, 1e20));
    EXPECT_EQ(options.Data()["interface"]["propPanelPosition"], "(0.1,1e+20)");
    EXPECT_EQ(options.GetPropPanelPosition(), QPointF(0.1, 1e20));

    JsonSet(options.Data()["interface"], "componentSkin", 3);
    EXPECT_EQ(options.GetComponentSkinType(), McWireframe);
}

TEST_F(AppOption, GenericReadAndWriteByKindOfValue)
{
    TAppOption options;
    // A date stands for a kind of value that is not supported. Reading it succeeds as long as the
    // member is missing, since the default is then returned untouched, and raises once a stored
    // value would have to be converted.
    const QDate date(2024, 5, 1);
    EXPECT_EQ(options.Read("when", date, "app"), QVariant(date)) << "missing: the default as it is";
    EXPECT_TRUE(options.Data().contains("app"));

    options.Write("count", 180, "app");
    EXPECT_EQ(options.Data()["app"]["count"].dump(), "180");
    const QVariant count = options.Read("COUNT", 5, "app");
    // Numbers come back as double even though an integer was written and the default is an
    // integer. The member is found as "COUNT" although it was written as "count".
    EXPECT_EQ(count.metaType().id(), QMetaType::Double);
    EXPECT_EQ(count.toDouble(), 180.0);
    options.Write("ratio", 0.25, "app");
    EXPECT_EQ(options.Data()["app"]["ratio"].dump(), "0.25");
    options.Write("flag", false, "propPanelCategoryExpandState");
    EXPECT_EQ(options.Read("flag", true, "propPanelCategoryExpandState"), QVariant(false));
    options.Write("mode", QStringLiteral("整体"), "app");
    EXPECT_EQ(options.Read("mode", QString(), "app"), QVariant(QStringLiteral("整体")));
    EXPECT_TRUE(options.HasProperty("Mode", "APP"));
    EXPECT_FALSE(options.HasProperty("other", "newSection"));
    // Asking for a property creates the missing section, so HasProperty is not free of side
    // effects.
    EXPECT_TRUE(options.Data().contains("newSection"));

    try {
        options.Read("count", date, "app");
        ADD_FAILURE() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Can not support this type.");
    }
    // The section name is new on purpose: if Write created the section before rejecting the type,
    // the two dumps would differ.
    const std::string before = options.Data().dump();
    try {
        options.Write("when", date, "unknownSection");
        ADD_FAILURE() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "TApption: Can not support this type.");
    }
    EXPECT_EQ(options.Data().dump(), before) << "the document is unchanged";
}

TEST_F(AppOption, OnlyTheOpenProjectNameSavesAtOnce)
{
    TAppOption& options = GetAppOption();
    const QString file = options.GetOptionFileName();
    const QByteArray initial = ReadFileBytes(file);
    // These setters change the document in memory and leave the file alone. The project name set
    // afterwards writes the whole document, so the grid size of 20 reaches the file along with it.
    options.SetGridSize(20);
    options.P().SetIsExportWinApp(false);
    EXPECT_EQ(ReadFileBytes(file), initial);
    options.SetOpenProjectFilename(QStringLiteral("/home/u/设计.vx"));
    const TJson saved = ParseJsonFile(ReadFileBytes(file));
    EXPECT_EQ(saved["app"]["openFilename"], "/home/u/设计.vx");
    EXPECT_EQ(saved["pageworker"]["gridSize"], 20);

    // Freeing the shared object forces the next call to read the file again. The reference taken
    // at the top is dangling from here on and must not be used.
    FreeAppOption();
    EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QStringLiteral("/home/u/设计.vx"));
    EXPECT_FALSE(GetAppOption().P().GetIsExportWinApp());
    FreeAppOption();
}

TEST_F(AppOption, DamagedSettingsFileIsKeptAsideAndReplacedByTheDefaults)
{
    const QString file = GetVantplexPath() + "/options.vko";
    // QFile does not create folders, so the one for the settings file has to exist before it is
    // opened for writing.
    ForceFileDirectory(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"app\": {\"isFirstRun\": false,");
    f.close();

    TAppOption& options = GetAppOption();
    // The broken text says false and the defaults say true, so this also shows that nothing is
    // salvaged from a damaged file.
    EXPECT_TRUE(options.GetIsAppFirstRun());
    EXPECT_EQ(ReadFileBytes(file + ".bad"), QByteArray("{\"app\": {\"isFirstRun\": false,"));
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(vantplex::test::FixturePath("settings/options-new.vko")));
    FreeAppOption();
}

TEST_F(AppOption, CheckUpdateLooksAtTheFileVersion)
{
    TAppOption options;
    // With no version at all the answer is true, and the check leaves an "optionfile" section
    // behind, which the loop below then fills.
    EXPECT_TRUE(options.CheckUpdate());
    EXPECT_TRUE(options.Data().contains("optionfile"));
    // Numbers below 2 count as older, so 1.5 does and 2 does not. A version that is no number
    // gives false, unlike a missing one.
    for (const auto& [version, older] :
         std::vector<std::pair<TJson, bool>>{{1, true}, {1.5, true}, {2, false}, {3, false}, {"x", false}}) {
        options.Data()["optionfile"]["version"] = version;
        EXPECT_EQ(options.CheckUpdate(), older) << version.dump();
    }
}

// The tests of this group need no folders of their own, as they work on a local object and neither
// save it nor call GetAppOption.
TEST(OptionGroups, ExportSettingsAreIndependentMembersOfTheirObjects)
{
    TAppOption options;
    TProjectOption& p = options.P();
    EXPECT_EQ(&options.P(), &p);
    p.SetIsExportWinApp(false);
    EXPECT_FALSE(p.GetIsExportWinApp());
    EXPECT_TRUE(p.GetIsExportMacApp());
    p.SetExportHtmlZoomScale(0.1f);
    // Widening 0.1f to double directly would write 0.10000000149011612. The stored text has to be
    // the short "0.1", which still reads back as the same float.
    EXPECT_EQ(options.Data()["project"]["exportHtml"]["zoomScale"].dump(), "0.1");
    EXPECT_FLOAT_EQ(p.GetExportHtmlZoomScale(), 0.1f);
    // exportHtml is one of the two members. The count catches a setting that lands beside its
    // object instead of inside it.
    EXPECT_EQ(p.Data().size(), 2u);
}

TEST(OptionGroups, ProjectExportRecords)
{
    TAppOption options;
    TProjectOption& p = options.P();
    const QString id = QStringLiteral("5A1F3C2E-0000-4000-8000-00000000ABCD");

    EXPECT_FALSE(p.ExportHTMLProjectInfo(id));
    EXPECT_EQ(p.GetProjectLog(id), QString());
    EXPECT_EQ(options.Data(), TJson::object()) << "reading creates nothing";

    p.SetProjectLog(id, "/logos/a.png");
    const std::string withLogoOnly = options.Data().dump();
    // A logo alone is enough to get a record back, but that record is built for the caller: the
    // dump taken before and the one after are the same.
    const std::optional<TJson> detached = p.ExportHTMLProjectInfo(id);
    ASSERT_TRUE(detached);
    EXPECT_EQ(*detached, TJson::parse(R"({"logoPath": "/logos/a.png"})"));
    EXPECT_EQ(options.Data().dump(), withLogoOnly);

    // With a logo and tips the call stores the record. The lookup that follows uses the id in
    // lower case, so ids are matched regardless of case.
    p.ExportHTMLProjectInfo(id, "/logos/b.png", "演示 v1");
    const std::optional<TJson> record = p.ExportHTMLProjectInfo(id.toLower());
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["logoPath"], "/logos/b.png");
    EXPECT_EQ(*JsonFind(*record, "tips"), "演示 v1");
    EXPECT_EQ(p.GetProjectLog(id), "/logos/b.png");

    // An empty id is ignored. An empty path removes the project's entry, so projectLogo ends up as
    // an empty object but stays in place.
    p.SetProjectLog(QString(), "/x.png");
    p.SetProjectLog(id, QString());
    EXPECT_EQ(p.GetProjectLog(id), QString());
    EXPECT_TRUE(options.Data()["project"]["exportHtml"]["projectLogo"].empty());
    EXPECT_EQ(options.Data()["project"]["exportHtml"].size(), 2u) << "the record and projectLogo";
}

TEST(OptionGroups, ProxySettingsForTheHttpLayer)
{
    TAppOption options;
    TProxyOption& proxy = options.Proxy();
    EXPECT_EQ(proxy.GetProxyType(), PtNone);
    proxy.SetProxyType(PtSocksProxy);
    proxy.SetProxyAddress("127.0.0.1");
    proxy.SetProxyProt(1080);
    proxy.SetProxyUserName("user");
    proxy.SetProxyPassword("pa55");
    // The member names are compared literally, "proxyPassord" included. They are part of the file
    // format, and renaming one would make values in existing files unreachable.
    EXPECT_EQ(options.Data()["app"], TJson::parse(R"({"proxyType": "PtSocksProxy", "proxyAddress": "127.0.0.1",
        "proxyPort": 1080, "proxyUsername": "user", "proxyPassord": "pa55"})"));
    EXPECT_EQ(proxy.GetProxyPassword(), "pa55");
    // A text that is no name of the enumeration reads as PtNone, so such a file means no proxy.
    options.Data()["app"]["proxyType"] = "Socks5";
    EXPECT_EQ(proxy.GetProxyType(), PtNone);

    EXPECT_EQ(options.InterfaceOption().GetImageLibSortType(), stDate);
    options.InterfaceOption().SetImageLibSortType(stName);
    EXPECT_EQ(options.Data()["interface"]["imageLibSortType"], "stName");
    EXPECT_EQ(options.Mobile().GetPreviewID(), QString());
}

namespace {

// Gives the text used in the fixture of missing values, so changing a format here means changing
// that file as well. Enumerations appear by key name whether they are stored by name or by number.
QString ValueText(const TSettingDef& d, const QVariant& v)
{
    switch (d.Form) {
    case TSettingForm::EnumName:
    case TSettingForm::EnumOrdinal:
        return QString::fromLatin1(d.Enum.valueToKey(v.toInt()));
    case TSettingForm::Colour:
        // Pads to eight hexadecimal digits and then raises the case of the whole text, prefix
        // included: the value 1 gives 0X00000001.
        return QStringLiteral("0x%1").arg(v.value<quint32>(), 8, 16, QLatin1Char('0')).toUpper();
    case TSettingForm::Point:
        return QStringLiteral("(%1,%2)").arg(v.toPointF().x()).arg(v.toPointF().y());
    case TSettingForm::Size:
        return QStringLiteral("%1 x %2").arg(v.toSize().width()).arg(v.toSize().height());
    case TSettingForm::Text:
        // The quotes make an empty text visible and distinct from a value that has no text.
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    default:
        return v.toString();
    }
}

} // namespace

// What every setting reads from an empty document, and what the reads leave in it.
TEST_F(AppOption, MissingValuesOfAnEmptyDocument)
{
    // One document serves all the reads, so what they create piles up in table order and shows in
    // the JSON at the end.
    TJson root = TJson::object();
    QString text;
    for (const TSettingDef& d : AllSettings()) {
        const QVariant v = ReadSetting(root, d.Id);
        // A setting that yields no value gets no line, but its read has still run and may have
        // left a member in the document.
        if (v.isValid())
            text += QStringLiteral("%1 = %2\n").arg(QLatin1String(d.Property), ValueText(d, v));
    }
    // The value lines come first and the resulting document follows, so one comparison covers both
    // what was read and what the reads wrote.
    const QByteArray actual = text.toUtf8() + JsonToFileText(root);
    const QByteArray expected = ReadFileBytes(vantplex::test::FixturePath("settings/missing-values.txt"));
    EXPECT_EQ(actual, expected);
}
