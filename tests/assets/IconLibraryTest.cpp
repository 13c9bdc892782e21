// The icon libraries: ".vki" files packed and read back, the group's tags and search
// words in both interface languages, the order of the libraries, the duplicate-id rule,
// damaged libraries, the recently used history and the change of look.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "assets/icons/VantIconAssets.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/ZipTools.h"
#include "foundation/settings/EncryptUtils.h"

namespace {

// A one-colour picture with a square of the given size (so icons differ by content).
QByteArray IconLibTestPng(int ASquare = 40)
{
    // A new QImage has undefined pixels, so the fill is needed for equal bytes on repeated calls.
    QImage picture(128, 128, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(10, 10, ASquare, ASquare), Qt::black);
    // Painting has to end before the picture is encoded, since the painter still holds the image
    // until then.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file ending from which it could be derived.
    picture.save(&buffer, "PNG");
    return bytes;
}

// Gives an item with words in both languages, so that a test sets just the fields it is about.
// Items made with the defaults share one tag.
TIconLibItem IconLibTestItem(const QString& AID, const QString& ATagZn = QStringLiteral("提示"),
                             const QString& ATagEn = QStringLiteral("Alert"), int APriority = 0)
{
    TIconLibItem item;
    item.ID = AID;
    item.Priority = APriority;
    item.GroupZn = ATagZn;
    item.GroupEn = ATagEn;
    item.SearchZn = QStringLiteral("图标");
    item.SearchEn = QStringLiteral("icon");
    return item;
}

// Describes one library for Pack to write. File and items go through the constructor, which lets a
// test pass both in braces; the other fields have defaults for an intact system library and are
// changed before the call.
struct TIconLibFile {
    TIconLibFile(const QString& AFile, const QList<TIconLibItem>& AItems) : File(AFile), Items(AItems) {}
    QString File; // below the icon root, e.g. "sketch/Basic.vki"
    QList<TIconLibItem> Items;
    TIconOwnerType Owner = CtSystem;
    TIconSortType Sort = StNone;
    // When this or HasSort is false, the index is marked as having no such value, whatever Owner
    // or Sort holds.
    bool HasOwner = true;
    bool HasSort = true;
    // Items whose picture is left out of the archive, or replaced by bytes no reader takes.
    QStringList WithoutPicture;
    // Pack looks at Pictures first, so an id listed in both places gets its picture from there and
    // not the bad bytes.
    QStringList BadPicture;
    // Items whose picture is given here instead of the usual small one.
    QHash<QString, QByteArray> Pictures;
    // The key the file is encrypted with. With another key than IconLibraryKey() the group cannot
    // read the library.
    QString Key = IconLibraryKey();
};

class IconLibraryTest : public ::testing::Test {
protected:
    // Gives the test an empty icon root of its own. The language is set because tags, titles and
    // messages are compared as Chinese text, and a group takes its texts from the current
    // language.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        SetIconLibPath(Dir.path());
        QDir().mkpath(Root());
        // The history lies in the configuration folder, outside the temporary directory. Left in
        // place, icons used in an earlier test would show up as recently used in this one.
        QFile::remove(QDir(GetConfigPath()).filePath(QStringLiteral("IconHistory.xml")));
        GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
    }
    // Undoes the shared settings, which outlive the fixture: the icon path, the history file and
    // the language, which one test switches to English.
    void TearDown() override
    {
        SetIconLibPath(QString());
        QFile::remove(QDir(GetConfigPath()).filePath(QStringLiteral("IconHistory.xml")));
        GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
    }
    QString Root() const { return Dir.filePath(QStringLiteral("icons")); }

    // Writes one library file below the icon root, creating or replacing it. A group reads the
    // files when it is constructed or changes its look, so tests pack first. The ASSERT inside
    // leaves this helper and not the calling test.
    void Pack(const TIconLibFile& ALib)
    {
        TIconLibDocument index;
        index.FLibParams.OwnerType = ALib.Owner;
        index.FLibParams.SortType = ALib.Sort;
        index.FLibParams.HasOwnerType = ALib.HasOwner;
        index.FLibParams.HasSortType = ALib.HasSort;
        index.FLibItemList = ALib.Items;
        QList<std::pair<QString, QByteArray>> pictures;
        // Chooses the bytes for an item in a fixed order: its own picture if one is given, then
        // the unreadable bytes, and otherwise the small standard picture.
        for (const TIconLibItem& item : ALib.Items)
            pictures.append({item.ID,
                             ALib.Pictures.contains(item.ID)         ? ALib.Pictures.value(item.ID)
                                 : ALib.BadPicture.contains(item.ID) ? QByteArray("not a picture")
                                                                     : IconLibTestPng()});
        // The packer refuses an item without picture: such a file comes from elsewhere,
        // so it is packed here with an index naming one picture more than it holds.
        QList<std::pair<QString, QByteArray>> kept;
        for (const auto& picture : pictures)
            if (!ALib.WithoutPicture.contains(picture.first))
                kept.append(picture);
        // One extra picture is added, however many were left out. For three items with one
        // missing, two pictures stay and the extra one makes three.
        if (kept.size() != pictures.size())
            kept.append({QStringLiteral("placeholder.png"), IconLibTestPng()});
        TIconLibDocument packed = index;
        packed.FLibItemList.clear();
        for (const TIconLibItem& item : index.FLibItemList)
            if (!ALib.WithoutPicture.contains(item.ID))
                packed.FLibItemList.append(item);
        // The first packing uses an index that names just the items with a picture, which the
        // packer accepts. If items were dropped from it, the full index is put in afterwards.
        QByteArray bytes = PackIconLibrary(packed, kept, ALib.Key);
        if (packed.FLibItemList.size() != index.FLibItemList.size())
            bytes = RepackWithIndex(bytes, index, ALib.Key);
        const QString file = QDir(Root()).filePath(ALib.File);
        // Opening a file for writing does not create its folder, so "sketch" or "wireframe" has to
        // exist first.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // The library bytes with their index replaced (entries otherwise as packed).
    static QByteArray RepackWithIndex(const QByteArray& ACipher, const TIconLibDocument& AIndex, const QString& AKey)
    {
        // A library is a zip archive encrypted as a whole, so the bytes are decrypted, unpacked,
        // packed again and encrypted with the same key.
        const std::optional<QByteArray> plain = TDesUtil::DecryptBytes(ACipher, AKey);
        // EXPECT is used because this function returns a value, and the ASSERT macros work only in
        // functions returning void.
        EXPECT_TRUE(plain.has_value());
        QTemporaryDir temp;
        const QString zipFile = temp.filePath(QStringLiteral("lib.zip"));
        QFile zip(zipFile);
        EXPECT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write(*plain);
        // Closing writes out buffered bytes; the extraction opens the file by its name and needs
        // it complete.
        zip.close();
        const QString unpacked = temp.filePath(QStringLiteral("out"));
        const QStringList names = ExtractZipSafely(zipFile, unpacked);
        TZipWriter writer(temp.filePath(QStringLiteral("new.zip")));
        // The new index is written here and the old one is skipped in the loop below, so the
        // archive ends up with a single Index.xml.
        writer.AddData(QStringLiteral("Index.xml"), AIndex.Write());
        for (const QString& name : names)
            if (name != QLatin1String("Index.xml"))
                writer.AddFile(name, QDir(unpacked).filePath(name));
        // Finishes the archive; it is read back by name right after this.
        writer.Commit();
        QFile done(temp.filePath(QStringLiteral("new.zip")));
        EXPECT_TRUE(done.open(QIODevice::ReadOnly));
        return *TDesUtil::EncryptBytes(done.readAll(), AKey);
    }

    // Keeps the order of the group, which the tests on library order rely on. TagTitles and Ids do
    // the same for tags and icons.
    static QStringList Titles(const TVantIconAssetLibGroup& AGroup)
    {
        QStringList titles;
        for (int i = 0; i < AGroup.LibCount(); ++i)
            titles.append(AGroup.Lib(i)->Title());
        return titles;
    }
    static QStringList TagTitles(const TVantIconAssetLibGroup& AGroup)
    {
        QStringList titles;
        for (const TVantIconTagSource* tag : AGroup.ShowTagList())
            titles.append(tag->Title());
        return titles;
    }
    static QStringList Ids(const QList<TVantIconAsset*>& AIcons)
    {
        QStringList ids;
        for (const TVantIconAsset* icon : AIcons)
            ids.append(icon->ID);
        return ids;
    }

    // Belongs to one test, since the framework builds a new fixture for each, and is deleted with
    // its content at the end.
    QTemporaryDir Dir;
};

// Its pinyin has two words of two syllables each, which lets a test look for initials and for the
// spelling without spaces.
TIconLibItem IconLibTestAlert()
{
    TIconLibItem item = IconLibTestItem(QStringLiteral("Alert.png"));
    item.SearchZn = QStringLiteral("警告,提示");
    item.SearchEn = QStringLiteral("alert,warning,notice");
    item.SearchSpell = QStringLiteral("jing gao,ti shi");
    return item;
}

TEST_F(IconLibraryTest, PackedLibraryGivesItsIconsWithTagsAndSearchWordsInBothLanguages)
{
    // Priority 5 against the 0 of the alert item puts this item's tag first among the tags that
    // follow the fixed two, although the item itself comes second.
    TIconLibItem twelve =
        IconLibTestItem(QStringLiteral("Many.png"), QStringLiteral("形状"), QStringLiteral("Shapes"), 5);
    twelve.SearchZn.clear();
    QStringList words;
    for (int i = 1; i <= 12; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    // Joined with a space after the comma. The words are later compared as "word1", "word2" and so
    // on, so this also covers the trimming of those spaces.
    twelve.SearchEn = words.join(QStringLiteral(", "));
    Pack({QStringLiteral("sketch/Basic.vki"), {IconLibTestAlert(), twelve}});

    TVantIconAssetLibGroup group(McSketch);
    // The title is the file name without its ending.
    ASSERT_EQ(Titles(group), QStringList{QStringLiteral("Basic")});
    const TVantIconAsset* alert = group.FindAsset(QStringLiteral("Alert.png"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Thumbnail().size(), QSize(128, 128));
    EXPECT_EQ(alert->LibName, QStringLiteral("Basic"));
    // Ids are matched with their exact case.
    EXPECT_EQ(group.FindAsset(QStringLiteral("alert.png")), nullptr);
    // Tags: the fixed two, then by priority.
    EXPECT_EQ(TagTitles(group),
              (QStringList{QStringLiteral("所有"), QStringLiteral("最近使用"), QStringLiteral("形状"),
                           QStringLiteral("提示")}));
    EXPECT_EQ(Ids(group.FindTagSourceByTitle(QStringLiteral("提示"))->Assets()),
              QStringList{QStringLiteral("Alert.png")});
    EXPECT_EQ(Ids(group.AllAssetTag()->Assets()),
              (QStringList{QStringLiteral("Alert.png"), QStringLiteral("Many.png")}));
    EXPECT_EQ(group.OtherTag()->Count(), 0);

    // Chinese: the Chinese words, their initials, the pinyin without spaces, the English.
    EXPECT_EQ(alert->Title, QStringLiteral("警告,提示"));
    // The search entry is reached through a non-const call, while the test holds the icon as
    // const.
    TQuickSearchEntry& entry = const_cast<TVantIconAsset*>(alert)->SearchEntry()->QuickSearchEntry();
    // "JG" comes from the initials of "jing gao", and "jinggao" is the same spelling with its
    // space removed. Words after the first comma must be found as well, such as "tishi" and
    // "warning".
    for (const char* key : {"警告", "JG", "jinggao", "tishi", "warning", "Alert", "提示"})
        EXPECT_TRUE(entry.Contain(QString::fromUtf8(key))) << key;
    EXPECT_EQ(entry.Key, QStringLiteral("Alert"));
    EXPECT_EQ(entry.Key1, QStringLiteral("Basic"));
    EXPECT_EQ(entry.DisplayName, alert->Title);
    // The displayed words are the Chinese ones followed by the English ones; the pinyin can be
    // searched but is not displayed.
    EXPECT_EQ(alert->GetShowSearchKeys(), QStringLiteral("警告,提示,alert,warning,notice"));

    // English: the title is the whole English text; all twelve words searchable, ten shown.
    GetLanguageManager()->SetCurrentLanaguage(EN_US);
    // A second group is built after the switch, so its icons and tags take their texts in English.
    TVantIconAssetLibGroup english(McSketch);
    const TVantIconAsset* alertEn = english.FindAsset(QStringLiteral("Alert.png"));
    ASSERT_NE(alertEn, nullptr);
    EXPECT_EQ(alertEn->Title, QStringLiteral("alert,warning,notice"));
    EXPECT_TRUE(english.FindTagSourceByTitle(QStringLiteral("Alert")));
    EXPECT_FALSE(alertEn->SearchKeys.contains(QStringLiteral("警告")));
    const TVantIconAsset* many = english.FindAsset(QStringLiteral("Many.png"));
    ASSERT_NE(many, nullptr);
    TQuickSearchEntry& manyEntry = const_cast<TVantIconAsset*>(many)->SearchEntry()->QuickSearchEntry();
    for (const QString& word : words)
        EXPECT_TRUE(manyEntry.Contain(word)) << word.toStdString();
    // The display list stops at word10, while word11 and word12 were found through the search
    // entry above.
    EXPECT_EQ(many->ShowSearchKeyList, words.mid(0, 10));
}

TEST_F(IconLibraryTest, LibrariesAreOrderedByOwnerThenMostTopThenTop)
{
    // Packed in the order A, B, C, D, which differs from the expected order, so neither file names
    // nor writing order can produce the result by chance.
    struct {
        const char* Name;
        TIconOwnerType Owner;
        TIconSortType Sort;
    } libs[] = {
        {"A", CtCustom, StNone}, {"B", CtSystem, StTop}, {"C", CtSystem, StMostTop}, {"D", CtCustom, StMostTop}};
    for (const auto& lib : libs) {
        // The icon is named after its library, so the icon order below shows the library order
        // too.
        TIconLibFile libFile{QStringLiteral("sketch/%1.vki").arg(QLatin1String(lib.Name)),
                             {IconLibTestItem(QStringLiteral("%1.png").arg(QLatin1String(lib.Name)))}};
        libFile.Owner = lib.Owner;
        libFile.Sort = lib.Sort;
        Pack(libFile);
    }
    // A library whose index names no known values counts as neither: it stays last.
    TIconLibFile unnamed{QStringLiteral("sketch/0.vki"), {IconLibTestItem(QStringLiteral("0.png"))}};
    unnamed.HasOwner = false;
    unnamed.HasSort = false;
    Pack(unnamed);
    TVantIconAssetLibGroup group(McSketch);
    // The two StMostTop libraries lead, with the CtSystem one (C) before the CtCustom one (D). B
    // follows with StTop, and the libraries without a top position, 0 and A, close the list.
    EXPECT_EQ(Titles(group), (QStringList{"C", "D", "B", "0", "A"}));
    // Every icon in library order.
    EXPECT_EQ(Ids(group.AllAssets()), (QStringList{"C.png", "D.png", "B.png", "0.png", "A.png"}));
}

TEST_F(IconLibraryTest, TheLookFolderWinsOverTheRootAndARepeatedIdOffersNothing)
{
    // Basic in the look's folder and in the root: two libraries, both reading the look's file.
    Pack({QStringLiteral("sketch/Basic.vki"), {}});
    // Other.png exists just in the root's Basic. It must not be found, because the entry for this
    // file reads the look's Basic instead.
    Pack({QStringLiteral("Basic.vki"), {IconLibTestItem(QStringLiteral("Other.png"))}});
    Pack({QStringLiteral("Shared.vki"), {IconLibTestItem(QStringLiteral("Shared.png"))}});
    Pack({QStringLiteral("wireframe/Wire.vki"), {IconLibTestItem(QStringLiteral("Wire.png"))}});
    {
        TVantIconAssetLibGroup group(McSketch);
        EXPECT_EQ(Titles(group), (QStringList{"Basic", "Basic", "Shared"}));
        // The path is known to the icon library type and not to the base type that Lib returns,
        // hence the cast.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(static_cast<TVantIconAssetLib*>(group.Lib(i))->GetLibPath(),
                      QDir(Root()).filePath(QStringLiteral("sketch/Basic.vki")));
        EXPECT_EQ(group.FindAsset(QStringLiteral("Other.png")), nullptr);
        EXPECT_NE(group.FindAsset(QStringLiteral("Shared.png")), nullptr);
        // The folder of the other look is not read, so its icon stays unknown here.
        EXPECT_EQ(group.FindAsset(QStringLiteral("Wire.png")), nullptr);
    }
    // "Alert.png" in two libraries: no libraries, no icons, no tags.
    Pack({QStringLiteral("sketch/First.vki"), {IconLibTestAlert()}});
    Pack({QStringLiteral("sketch/Second.vki"), {IconLibTestAlert()}});
    TVantIconAssetLibGroup twice(McSketch);
    EXPECT_EQ(twice.LibCount(), 0);
    // Shared.png was found before the two files were added. Its absence shows that a repeated id
    // empties the whole group and not just the libraries involved.
    EXPECT_EQ(twice.FindAsset(QStringLiteral("Shared.png")), nullptr);
    EXPECT_TRUE(twice.AllAssets().isEmpty());
    EXPECT_TRUE(twice.ShowTagList().isEmpty());
}

TEST_F(IconLibraryTest, DamagedLibrariesAndPicturesAreLeftOutAlone)
{
    // A well-formed library under a foreign key: what fails is the decryption, and the group must
    // go on without an exception.
    TIconLibFile wrongKey{QStringLiteral("sketch/WrongKey.vki"), {IconLibTestItem(QStringLiteral("W.png"))}};
    wrongKey.Key = QStringLiteral("not the key of the icon libraries!!!");
    Pack(wrongKey);
    TIconLibFile gaps{QStringLiteral("sketch/Gaps.vki"),
                      {IconLibTestItem(QStringLiteral("Kept.png")), IconLibTestItem(QStringLiteral("NoPicture.png")),
                       IconLibTestItem(QStringLiteral("Unreadable.png"))}};
    // Two different gaps: one item is named in the index without a file in the archive, the other
    // has a file that cannot be decoded. Both are dropped singly, and Kept.png from the same
    // library stays.
    gaps.WithoutPicture = {QStringLiteral("NoPicture.png")};
    gaps.BadPicture = {QStringLiteral("Unreadable.png")};
    Pack(gaps);
    // Bytes that are no library at all, and an empty file.
    for (const char* name : {"sketch/Garbage.vki", "sketch/Empty.vki"}) {
        QFile file(QDir(Root()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Nothing is written for the other name; opening it has already created a file of zero
        // bytes.
        if (QLatin1String(name).contains(QLatin1String("Garbage")))
            file.write(QByteArray(5000, 'x'));
    }
    TVantIconAssetLibGroup group(McSketch);
    EXPECT_EQ(Titles(group), QStringList{QStringLiteral("Gaps")});
    EXPECT_EQ(Ids(group.AllAssets()), QStringList{QStringLiteral("Kept.png")});
}

TEST_F(IconLibraryTest, PicturesOfOneLibraryTogetherStayWithinAMemoryBound)
{
    // A one-colour picture of 4500 x 4500 packs into a few kilobytes but takes 81 MB as
    // colour pixels: three such icons are read, a fourth would pass the bound of the
    // library together with them and is left out; the small icon behind them is still read.
    QImage huge(4500, 4500, QImage::Format_Mono);
    // With one bit per pixel and a single value throughout, the picture takes little memory here
    // and compresses very well.
    huge.fill(0);
    QByteArray hugeBytes;
    QBuffer buffer(&hugeBytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    // Keeps the test meaningful: the packed file is below 1 MiB, so the refusal must come from the
    // decoded size and not from the file size.
    ASSERT_LT(hugeBytes.size(), 1 << 20);
    TIconLibFile libFile{QStringLiteral("sketch/Huge.vki"), {}};
    for (const char* id : {"Huge1.png", "Huge2.png", "Huge3.png", "Huge4.png"}) {
        libFile.Items.append(IconLibTestItem(QLatin1String(id)));
        libFile.Pictures.insert(QLatin1String(id), hugeBytes);
    }
    libFile.Items.append(IconLibTestItem(QStringLiteral("Small.png")));
    Pack(libFile);
    TVantIconAssetLibGroup group(McSketch);
    // At four bytes per pixel one picture takes 4500 * 4500 * 4 = 81,000,000 bytes. Three make 243
    // MB and are accepted, four would make 324 MB. Small.png needs 128 * 128 * 4 = 65,536 bytes
    // and still fits, because the refused picture does not count.
    EXPECT_EQ(Ids(group.AllAssets()), (QStringList{"Huge1.png", "Huge2.png", "Huge3.png", "Small.png"}));
}

TEST_F(IconLibraryTest, PackingRefusesRepeatedIdsMissingPicturesAndUnsafeNames)
{
    TIconLibDocument index;
    index.FLibItemList = {IconLibTestItem(QStringLiteral("A.png")), IconLibTestItem(QStringLiteral("A.png"))};
    EXPECT_THROW(PackIconLibrary(index, {{QStringLiteral("A.png"), IconLibTestPng()}}, IconLibraryKey()),
                 EIconLibError);
    index.FLibItemList = {IconLibTestItem(QStringLiteral("B.png"))};
    EXPECT_THROW(PackIconLibrary(index, {}, IconLibraryKey()), EIconLibError);
    index.FLibItemList = {IconLibTestItem(QStringLiteral("../B.png"))};
    // The picture is supplied under the same name, so the refusal is due to the ".." in the id and
    // not to a missing picture.
    EXPECT_THROW(PackIconLibrary(index, {{QStringLiteral("../B.png"), IconLibTestPng()}}, IconLibraryKey()),
                 EIconLibError);
}

TEST_F(IconLibraryTest, FortyLastUsedIconsAreKeptLastFirstAcrossARestart)
{
    QList<TIconLibItem> items;
    // One icon more than the history keeps, so that the oldest entry has to drop out.
    for (int i = 0; i < 41; ++i)
        items.append(IconLibTestItem(QStringLiteral("I%1.png").arg(i)));
    Pack({QStringLiteral("sketch/Basic.vki"), items});
    {
        // This group lives in its own block and is gone before the history file is read, as after
        // closing the program.
        TVantIconAssetLibGroup group(McSketch);
        ASSERT_EQ(group.AllAssets().size(), 41);
        // Taking the data is what enters an icon in the history. The icons are taken from I0 to
        // I40, so I40 ends up first and I0 is the one dropped.
        for (TVantIconAsset* icon : group.AllAssets())
            EXPECT_TRUE(icon->TakeAssetData().isEmpty());
        ASSERT_EQ(group.RecentTag()->Count(), 40);
        EXPECT_EQ(group.RecentTag()->Assets().first()->ID, QStringLiteral("I40.png"));
        EXPECT_EQ(group.RecentTag()->Assets().last()->ID, QStringLiteral("I1.png"));
    }
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_file(QDir(GetConfigPath()).filePath(QStringLiteral("IconHistory.xml")).toLocal8Bit().constData()));
    // The limit holds for the stored file as well as for the list in memory.
    EXPECT_EQ(doc.select_nodes("//Asset").size(), 40u);
    TVantIconAssetLibGroup restarted(McSketch);
    ASSERT_EQ(restarted.RecentTag()->Count(), 40);
    EXPECT_EQ(restarted.RecentTag()->Assets().first()->ID, QStringLiteral("I40.png"));
    // The restored entry is a usable icon with its picture, not just an id from the file.
    EXPECT_FALSE(restarted.RecentTag()->Assets().first()->Thumbnail().isNull());
    // Using an icon again moves it to the front without a second entry.
    restarted.FindIcon(QStringLiteral("I5.png"))->TakeAssetData();
    EXPECT_EQ(restarted.RecentTag()->Assets().first()->ID, QStringLiteral("I5.png"));
    EXPECT_EQ(restarted.RecentTag()->Count(), 40);
}

TEST_F(IconLibraryTest, ChangingTheLookReplacesEveryIconAndKeepsTheIds)
{
    Pack({QStringLiteral("sketch/Basic.vki"), {IconLibTestItem(QStringLiteral("Home.png"))}});
    Pack({QStringLiteral("wireframe/Basic.vki"), {IconLibTestItem(QStringLiteral("Home.png"))}});
    TVantIconAssetLibGroup group(McSketch);
    const TVantIconAsset* sketch = group.FindAsset(QStringLiteral("Home.png"));
    ASSERT_NE(sketch, nullptr);
    // Remembered for the comparison below. After the change of look this pointer is compared by
    // address and not followed, since the old library may be gone.
    const TVantAssetLib* sketchLib = sketch->Lib;
    group.SetComponentSkin(McWireframe);
    EXPECT_EQ(group.ComponentSkin(), McWireframe);
    const TVantIconAsset* wire = group.FindAsset(QStringLiteral("Home.png"));
    ASSERT_NE(wire, nullptr);
    EXPECT_NE(wire->Lib, sketchLib);
    EXPECT_EQ(QFileInfo(static_cast<TVantIconAssetLib*>(wire->Lib)->GetLibPath()).absolutePath(),
              QDir(Root()).filePath(QStringLiteral("wireframe")));
}

TEST_F(IconLibraryTest, MissingIconRootRaises)
{
    // SetUp created the folder; removing it leaves a valid icon path without its "icons" folder.
    QDir(Root()).removeRecursively();
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
    try {
        TVantIconAssetLibGroup group(McSketch);
        FAIL() << "no exception";
    } catch (const TVantException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("图标资源目录缺失"));
    }
}

} // namespace
