// The project document over real archives: opening hand-built project files (written by
// another ZIP writer, see fixtures/project/archive/make_fixtures.py), incremental and full
// writes, images, removals, old index versions and unsafe names in files.
#include "foundation/platform/AppUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "project/ArchiveTestSupport.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

// The pages of basic.vx: P1 is 首页 at the top with P2, 详情, below it, and P3 lies in the module 分组.
// M1 is the only master.
const QString P1 = "A1000000-0000-4000-8000-000000000001";
const QString P2 = "A2000000-0000-4000-8000-000000000002";
const QString P3 = "A3000000-0000-4000-8000-000000000003";
const QString M1 = "B1000000-0000-4000-8000-0000000000B1";
// K1 is used by P1 and P3, K3 by P3 alone, and K2 by the master and no page. The removal test
// depends on this sharing.
const QString K1 = "7B8A70C6721EA1568C92B444599441EE.png";
const QString K2 = "EB672C6236B8E88CF1756FAFDD283942.png";
const QString K3 = "3E1B0DF80D838F39EBE8FE9838006016.gif";
const QString Q1 = "E1000000-0000-4000-8000-000000000001";
const QString Img = TVantProjectIndex::GetImagePath();
const QString Thumb = TVantProjectIndex::GetThumbPath();

QString ThumbEntry(const QString& id)
{
    return Thumb + "/" + id + ".png";
}
QString ImageEntry(const QString& key)
{
    return Img + "/" + key;
}

// Stands in for the project manager: a module is modified when a child is.
class TAncestorManager : public IPageItemManager {
public:
    void SetPageItemModifiedChange(TVantPageItem* item) override
    {
        // Only a raised flag travels upwards. Clearing a page says nothing about its siblings, so
        // the parents keep their flag until a save clears it.
        if (!item->GetIsModified())
            return;
        // The loop reaches every ancestor itself, up to the main module, which has no parent.
        for (TVantPageItem* parent = item->GetParentModule(); parent; parent = parent->GetParentModule())
            parent->SetModifiedFlag(true);
    }
    void UpdatePageItemTitle(TVantPageItem*) override {}
    void SendCreatePageMessage(TVantPageItem*) override {}
    void SendRemovePageMessage(TVantPageItem*) override {}
};

class VantDocumentTest : public ::testing::Test {
protected:
    // The documents get a pointer to this manager. They are locals of the tests and so are
    // destroyed before the fixture and its manager.
    TAncestorManager Manager;

    void SetUp() override { TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>(); }

    // Opens with the manager attached, so a page marked modified marks its modules too. Tests that
    // create a TVantDocument directly go without that.
    std::unique_ptr<TVantDocument> OpenBytes(QByteArray& bytes, TDocumentOpenMode mode = omReadWrite)
    {
        auto document = std::make_unique<TVantDocument>(&Manager);
        document->Open(bytes, nullptr, mode);
        return document;
    }
    TVantPage* Page(TVantDocument& d, const QString& id) { return d.FindPageByID(id); }
    // Lists the direct children in order and does not descend: 详情 appears for 首页, not for the main
    // module.
    QStringList Titles(const TVantPageItem* item)
    {
        QStringList titles;
        for (const TVantPageItem* child : item->Items())
            titles << child->GetTitle();
        return titles;
    }
};

} // namespace

TEST_F(VantDocumentTest, OpensHandBuiltProjectFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("basic.vx");
    // The project is opened from a copy in a temporary folder, so the fixture itself is left alone
    // whatever opening does to the file.
    ASSERT_TRUE(QFile::copy(FixturePath("project/archive/basic.vx"), path));
    TVantDocument document;
    document.Open(path, nullptr, omRead);

    EXPECT_EQ(document.GetDocumentStatus(), TVantDocument::dsNormal);
    EXPECT_EQ(document.ProjectParam.Title, "Shop");
    EXPECT_EQ(Titles(document.MainModule()), QStringList({"首页", "分组"}));
    TVantPage* home = Page(document, P1);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Titles(home), QStringList({"详情"}));
    EXPECT_EQ(home->ImageKeys(), QStringList({K1}));
    EXPECT_EQ(home->GetThumb().size(), QSize(4, 3));
    EXPECT_TRUE(Page(document, P2)->GetThumb().isNull());
    EXPECT_EQ(Page(document, P3)->ImageKeys(), QStringList({K1, K3}));
    // The document's keys take in the images of masters as well: K2 is listed although no page
    // uses it.
    EXPECT_EQ(document.ImageKeys(), QStringList({K1, K2, K3}));
    EXPECT_TRUE(QFile::exists(document.FindImage(K2)->CachePath));
    EXPECT_EQ(document.MasterModule()->ToMasterArray().size(), 1);
    ASSERT_EQ(Page(document, P2)->ComLinkSources().size(), 1);
    EXPECT_EQ(Page(document, P2)->ComLinkSources().at(0)->ComID(), "COM-1");

    // Pages stay in the archive until needed.
    auto* proxy = dynamic_cast<TVantDocumentDesktopProxy*>(document.DocumentProxy.get());
    ASSERT_NE(proxy, nullptr);
    // Titles, image keys, thumbnails and link records have all been asked for by now, yet no page
    // stream has been loaded. They come from the index, the link list and the thumbnail entries.
    EXPECT_EQ(proxy->LoadedStreamCount(), 0);
    EXPECT_TRUE(proxy->IsExist(P3));
    // Asking for the page document loads the page and takes its bytes out of the proxy, which is
    // why IsExist turns from true to false over these lines.
    TVantBasePageDocument* page = Page(document, P3)->GetPageDocument();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetID(), P3);
    // Image keys in the loaded page point at the cached files.
    const QString firstUrl = ProjectXml::Text(page->GetControlsData().child("control").child("URL"));
    EXPECT_EQ(firstUrl, document.FindImage(K1)->CachePath);
    EXPECT_FALSE(proxy->IsExist(P3));
}

TEST_F(VantDocumentTest, OpeningUnreadableFilesFails)
{
    TVantDocument document;
    try {
        document.Open(QDir::tempPath() + "/no/such/project.vx", nullptr, omRead);
        FAIL() << "missing file opened";
    } catch (const TVantException& e) {
        // A file that does not exist is reported like one in use, and the message names the file
        // only, without its folder.
        EXPECT_EQ(e.Message(), "\"project.vx\" 文件正在被其他程序使用。");
    }
    // An archive without index, and text that is no archive at all.
    for (QByteArray unreadable : {MakeArchive({{"RUV/x.vbx", "<vantup/>"}}), QByteArray("this is no archive")}) {
        for (const TDocumentOpenMode mode : {omRead, omReadWrite}) {
            try {
                TVantDocument other;
                other.Open(unreadable, nullptr, mode);
                ADD_FAILURE() << "unreadable bytes opened: " << unreadable.left(20).toStdString();
            } catch (const TVantException& e) {
                EXPECT_EQ(e.Message(), "抱歉，我们检测到项目文件读取异常，你可以在历史备份中恢复到以前的一个版本。");
            }
        }
    }
    // The program writes index version 1.6, so 1.7 stands for a project from a newer program,
    // which is refused with an exception type of its own.
    QByteArray newer =
        PatchArchive(ReadFixtureArchive("basic.vx"),
                     {{"Main.vxk", "<project><params><projectParam version=\"1.7\"/></params><images/></project>"}});
    TVantDocument third;
    EXPECT_THROW(third.Open(newer, nullptr, omRead), EFileVersionError);
    EXPECT_EQ(third.GetDocumentStatus(), TVantDocument::dsNormal); // the archive was closed

    TVantDocument mobile;
    // The platform is set before Open, which checks it together with the mode: the same bytes open
    // for writing elsewhere in these tests.
    mobile.OpenPlatform = opMobile;
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    try {
        mobile.Open(bytes, nullptr, omReadWrite);
        FAIL() << "mobile opened for writing";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Mobile phones can only open the file in a read-only way");
    }
}

TEST_F(VantDocumentTest, SavingWithoutChangesRewritesOnlyIndexAndLinks)
{
    const QByteArray original = ReadFixtureArchive("basic.vx");
    QByteArray bytes = original;
    auto document = OpenBytes(bytes);
    // The second argument chooses between rebuilding the whole archive and saving only the
    // changes; the third decides whether the modified flags are cleared, as the backup test shows.
    document->Write(bytes, false, true);
    // The index and the link list are written by every save; with nothing modified, all other
    // entries must stay as they were.
    EXPECT_EQ(ChangedEntries(original, bytes), QStringList({"ComLinkSource.xml", "Main.vxk"}));
    EXPECT_EQ(document->GetDocumentStatus(), TVantDocument::dsNormal);
    // After a save the document is back in read mode, although it was opened for writing.
    EXPECT_EQ(document->OpenMode, omRead);

    // The second save goes over the result of the first. It must neither lose entries nor rewrite
    // pages, thumbnails or images, which the checksums below tell.
    const QByteArray once = bytes;
    document->Write(bytes, false, true);
    EXPECT_EQ(RawEntries(bytes).keys(), RawEntries(once).keys()); // nothing removed
    for (const QString& name : RawEntries(once).keys())
        if (name != "Main.vxk" && name != "ComLinkSource.xml") {
            EXPECT_EQ(RawEntries(bytes).value(name).Crc, RawEntries(once).value(name).Crc) << name.toStdString();
        }
}

TEST_F(VantDocumentTest, IncrementalSaveRewritesTheChangedPage)
{
    const QByteArray original = ReadFixtureArchive("basic.vx");
    QByteArray bytes = original;
    auto document = OpenBytes(bytes);
    TVantPage* list = Page(*document, P3);
    list->GetPageDocument()->SetRemark("changed");
    list->SetIsModified(true);
    document->Write(bytes, false, true);

    EXPECT_EQ(ChangedEntries(original, bytes), QStringList({"ComLinkSource.xml", "Main.vxk", PageEntry(P3)}));
    // The save clears the flag of the page and also that of the main module, which the manager
    // raised when the page was marked.
    EXPECT_FALSE(list->GetIsModified());
    EXPECT_FALSE(document->MainModule()->GetIsModified());
    // The page saved its images by key and keeps showing the cached files.
    const QByteArray saved = ReadEntry(bytes, PageEntry(P3));
    // In memory the URL is the path of a cached file. The save writes the key instead and
    // afterwards leaves the path in the tree, which the check after these three looks at.
    EXPECT_TRUE(saved.contains(("<URL>" + K1 + "</URL>").toUtf8()));
    EXPECT_TRUE(saved.contains(("<URL>" + K3 + "</URL>").toUtf8()));
    EXPECT_TRUE(saved.contains("changed"));
    EXPECT_EQ(ProjectXml::Text(list->GetPageDocument()->GetControlsData().child("control").child("URL")),
              document->FindImage(K1)->CachePath);

    // What was written reads back the same.
    auto reread = OpenBytes(bytes, omRead);
    EXPECT_EQ(Page(*reread, P3)->ImageKeys(), QStringList({K1, K3}));
    EXPECT_EQ(Page(*reread, P3)->GetPageDocument()->GetRemark(), "changed");
    EXPECT_EQ(Page(*reread, P1)->GetThumb().size(), QSize(4, 3));
    EXPECT_EQ(Titles(reread->MainModule()), QStringList({"首页", "分组"}));
}

TEST_F(VantDocumentTest, PageWithChildPagesWritesItsOwnXmlToo)
{
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    auto document = OpenBytes(bytes);
    // A page can hold child pages and is then a container and a page at once. A save that only
    // descended into it would lose its own text, one that only wrote it would lose the child's.
    TVantPage* home = Page(*document, P1);
    home->GetPageDocument()->SetRemark("parent edited");
    home->SetIsModified(true);
    Page(*document, P2)->GetPageDocument()->SetRemark("child edited");
    Page(*document, P2)->SetIsModified(true);
    document->Write(bytes, false, true);
    EXPECT_TRUE(ReadEntry(bytes, PageEntry(P1)).contains("parent edited"));
    EXPECT_TRUE(ReadEntry(bytes, PageEntry(P2)).contains("child edited"));
    EXPECT_FALSE(home->GetIsModified());
}

TEST_F(VantDocumentTest, RemovingItemsRemovesTheirEntriesAndUnusedImages)
{
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    auto document = OpenBytes(bytes);
    TVantPageItem* group = document->MainModule()->Items().at(1);
    // The position is checked by title first, so a changed fixture stops the test here and does
    // not remove the wrong item.
    ASSERT_EQ(group->GetTitle(), "分组");
    document->MainModule()->Remove(group, true);
    document->Write(bytes, false, true);

    QStringList names = RawEntries(bytes).keys();
    EXPECT_FALSE(names.contains(PageEntry(P3)));
    EXPECT_FALSE(names.contains(ImageEntry(K3))); // only the removed page used it
    EXPECT_TRUE(names.contains(ImageEntry(K1)));  // still used by 首页
    // K2 stays because the master still uses it, K1 because of 首页; only K3 lost its last user.
    EXPECT_EQ(document->ImageKeys(), QStringList({K1, K2}));
    EXPECT_FALSE(document->DocumentProxy->IsExist(P3));
    EXPECT_FALSE(ReadEntry(bytes, "Main.vxk").contains(P3.toUtf8()));

    // Removing the page with a thumbnail removes the thumbnail; removing the master its
    // entry and its image.
    TVantPage* home = Page(*document, P1);
    ASSERT_TRUE(names.contains(ThumbEntry(P1)));
    // Freeing 首页 frees 详情 below it too. With P3 already gone, K1 then has no user left, and
    // removing the master releases K2.
    document->MainModule()->Remove(home, true);
    document->MasterModule()->RemoveMaster(M1);
    document->Write(bytes, false, true);
    names = RawEntries(bytes).keys();
    // Nothing but the two entries that every save writes is left, so pages, master, thumbnail and
    // images have all gone.
    EXPECT_EQ(names, QStringList({"ComLinkSource.xml", "Main.vxk"}));
    EXPECT_TRUE(document->ImageKeys().isEmpty());
}

TEST_F(VantDocumentTest, EmbedsOnlyPicturesFromTheTemporaryFolder)
{
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    auto document = OpenBytes(bytes);

    // Two copies of one picture in the temporary folder, and a file elsewhere.
    const QByteArray picture = "\x89PNG fake picture bytes";
    ForceCreateDirectory(GetTempPath() + "/import");
    const QString copyA = GetTempPath() + "/import/a.png";
    const QString copyB = GetTempPath() + "/import/b.png";
    QTemporaryDir outside;
    const QString secret = outside.filePath("secret.png");
    for (const QString& path : {copyA, copyB, secret}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    // The key is the MD5 of the contents plus the extension. Both copies have the same contents
    // and so the same key, whatever their names.
    const QString key = GetFileMD5(copyA) + ".png";

    TVantPage* detail = Page(*document, P2);
    pugi::xml_node controls = detail->GetPageDocument()->GetControlsData();
    // Four controls: two copies that may be embedded, one file outside the temporary folder and
    // one web address. The last two must keep their text.
    for (const QString& url : {copyA, copyB, secret, QString("https://example.invalid/x.png")}) {
        pugi::xml_node control = controls.append_child("control");
        ProjectXml::SetText(control.append_child("URL"), url);
    }
    detail->SetIsModified(true);
    document->Write(bytes, false, true);

    EXPECT_EQ(ReadEntry(bytes, ImageEntry(key)), picture);
    // Two controls show the picture, but page and document list its key once. The saved page holds
    // the key twice, once for each control.
    EXPECT_EQ(detail->ImageKeys(), QStringList({key}));
    EXPECT_EQ(document->ImageKeys().count(key), 1);
    const QByteArray saved = ReadEntry(bytes, PageEntry(P2));
    EXPECT_EQ(saved.count(("<URL>" + key + "</URL>").toUtf8()), 2);
    EXPECT_TRUE(saved.contains(secret.toUtf8())); // left as it was, not embedded
    EXPECT_TRUE(saved.contains("https://example.invalid/x.png"));
    // Exactly one entry is added for two embedded URLs, so the copies share it and nothing else
    // was taken in.
    EXPECT_EQ(RawEntries(bytes).size(), RawEntries(ReadFixtureArchive("basic.vx")).size() + 1);
    EXPECT_TRUE(ReadEntry(bytes, "Main.vxk").contains(key.toUtf8()));
}

TEST_F(VantDocumentTest, UnloadablePageKeepsItsBytes)
{
    // The elements are never closed, so the XML cannot be loaded, while the bytes themselves can
    // still be copied.
    const QByteArray broken = "<vantup version=\"3.2\"><controls><control>";
    QByteArray bytes = PatchArchive(ReadFixtureArchive("basic.vx"), {{PageEntry(P3), broken}});
    auto document = OpenBytes(bytes);
    TVantPage* list = Page(*document, P3);
    // Loading normally takes the bytes out of the proxy. A failed load must leave them there, or
    // the save below would have nothing to write for this page.
    EXPECT_EQ(list->GetPageDocument(), nullptr);
    EXPECT_EQ(list->GetPageDocument(), nullptr); // asking again does not lose the bytes
    list->SetTitle("列表2");                     // modified without a document
    document->Write(bytes, false, true);
    // The page is modified and has no document to print, so the save falls back on the stored
    // bytes and leaves them exactly as they were.
    EXPECT_EQ(ReadEntry(bytes, PageEntry(P3)), broken);
    EXPECT_TRUE(RawEntries(bytes).contains(ImageEntry(K3))); // its images stay

    // A full rebuild into a new archive also succeeds and keeps the page.
    QByteArray rebuilt;
    // The new archive starts empty, so the broken page must be carried over from what the document
    // holds; it cannot simply be left in place.
    document->Write(rebuilt, true, true);
    EXPECT_EQ(ReadEntry(rebuilt, PageEntry(P3)), broken);
    EXPECT_TRUE(RawEntries(rebuilt).contains(ImageEntry(K3)));
}

TEST_F(VantDocumentTest, FailedWriteMarksWrittenItemsModifiedAgain)
{
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    auto document = OpenBytes(bytes);
    Page(*document, P1)->SetIsModified(true);
    Page(*document, P3)->SetIsModified(true);
    // 列表 is written after 首页; its image K3 cannot be read any more.
    QFile::remove(document->FindImage(K3)->CachePath);
    QByteArray target;
    // The save fails at K3 after 首页 has been written. Had the flag of 首页 stayed cleared, a later
    // save of the changes would pass it over although this archive never came about.
    EXPECT_THROW(document->Write(target, true, true), TVantException);
    EXPECT_TRUE(Page(*document, P1)->GetIsModified());
    EXPECT_TRUE(Page(*document, P1)->GetIsSpecialModified());
    EXPECT_TRUE(Page(*document, P3)->GetIsModified());
    // The exception must not leave the document in its saving state, or no further save could
    // follow.
    EXPECT_EQ(document->GetDocumentStatus(), TVantDocument::dsNormal);
    EXPECT_EQ(document->OpenMode, omRead);
}

TEST_F(VantDocumentTest, BackupWriteLeavesFlagsAndMakesACompleteArchive)
{
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    auto document = OpenBytes(bytes);
    Page(*document, P2)->SetIsModified(true);
    QByteArray backup;
    // With false as the last argument the save does not count as the user's save: the page and its
    // modules stay modified and will be written again by the next one.
    document->Write(backup, true, false);
    EXPECT_TRUE(Page(*document, P2)->GetIsModified());
    EXPECT_TRUE(document->MainModule()->GetIsModified());
    // Only P2 was changed, yet the backup holds every entry of the opened archive, so it can be
    // opened without it.
    EXPECT_EQ(RawEntries(backup).keys(), RawEntries(bytes).keys());
    auto copy = OpenBytes(backup, omRead);
    EXPECT_EQ(Page(*copy, P3)->GetPageDocument()->GetID(), P3);
    EXPECT_EQ(copy->ImageKeys(), QStringList({K1, K2, K3}));
}

TEST_F(VantDocumentTest, NewProjectSavedAtOnce)
{
    TVantDocument document;
    document.MainModule()->SetTitle("New");
    // An empty name asks for a default one. The first page gets it bare, the next one gets the
    // number 1.
    TVantPage* page = document.AddPage("", document.MainModule());
    EXPECT_EQ(page->GetTitle(), "页面");
    EXPECT_EQ(document.AddPage("", document.MainModule())->GetTitle(), "页面1");
    QByteArray bytes;
    // Only the changes are asked for, but there is no earlier archive to add to, so everything the
    // project needs must be written.
    document.Write(bytes, false, true);
    const QStringList names = RawEntries(bytes).keys();
    EXPECT_TRUE(names.contains("Main.vxk"));
    EXPECT_TRUE(names.contains("ComLinkSource.xml"));
    EXPECT_TRUE(names.contains(PageEntry(page->GetID())));
    EXPECT_TRUE(ReadEntry(bytes, "Main.vxk").contains("<project version=\"1.6\""));
    EXPECT_TRUE(ReadEntry(bytes, "ComLinkSource.xml").contains("<LinkSources version=\"1.02\""));
}

TEST_F(VantDocumentTest, AddModuleAndPageNames)
{
    TVantDocument document;
    TVantMainModule* root = document.MainModule();
    EXPECT_EQ(document.AddModule("", root)->GetTitle(), "分组");
    // Default names for modules are numbered like those of pages: the bare name first, then 1.
    EXPECT_EQ(document.AddModule("", root)->GetTitle(), "分组1");
    EXPECT_EQ(document.AddModule("Docs", root)->GetTitle(), "Docs");
    // Runs the call and returns the message it fails with, or an empty string if it succeeds, so
    // that each refusal below fits on one line.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const TVantException& e) {
            return e.Message();
        }
        return QString();
    };
    // A given name that is already taken among the modules is refused, whereas an empty one is
    // numbered until it is free.
    EXPECT_EQ(message([&] { document.AddModule("Docs", root); }), "Module Name exist.");
    EXPECT_EQ(message([&] { document.AddModule("x", nullptr); }), "Parent Module is null.");
    EXPECT_EQ(message([&] { document.AddPage("x", nullptr); }), "null");
    // A page may carry the name of a module beside it. A new page counts as loaded, since there is
    // no stored text it could still be read from.
    EXPECT_TRUE(document.AddPage("Docs", root)->GetIsLoaded());
}

TEST_F(VantDocumentTest, UpgradesIndexVersionOnePointFive)
{
    QByteArray bytes = ReadFixtureArchive("old15.vx");
    auto document = OpenBytes(bytes, omReadWrite);
    EXPECT_EQ(document->ImageKeys(), QStringList({K1})); // MD5 attribute read as key
    // Link records rebuilt from the pages, the stale list ignored.
    TVantPage* one = Page(*document, Q1);
    ASSERT_EQ(one->ComLinkSources().size(), 1);
    EXPECT_EQ(one->ComLinkSources().at(0)->ComID(), "COM-2");
    // Image entries of old files go to the temporary folder only as plain names.
    const QString folder = GetTempPath() + "/" + Img;
    EXPECT_TRUE(QFile::exists(folder + "/" + K1));
    EXPECT_FALSE(QFile::exists(folder + "/sub/nested.png"));
    // An entry name with folder parts must create no file outside its folder. The whole user data
    // folder is searched, so it does not matter where such a file would have ended up.
    QDirIterator it(UserDataHome(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().endsWith("escaped-by-dots.txt"));
    // This is the place two folders above the temporary one, where the dots in the entry's name
    // would lead if they were followed.
    EXPECT_FALSE(QFile::exists(QFileInfo(GetTempPath() + "/../../escaped-by-dots.txt").absoluteFilePath()));

    // Opened for writing: the icons lost their library names in the archive.
    document->Write(bytes, false, true);
    const QByteArray page = ReadEntry(bytes, PageEntry(Q1));
    // Only the library name leaves the icon; the skin element itself must stay in the page.
    EXPECT_FALSE(page.contains("Old Lib"));
    EXPECT_TRUE(page.contains("<skin"));
    EXPECT_TRUE(ReadEntry(bytes, "ComLinkSource.xml").contains("COM-2"));
    EXPECT_FALSE(ReadEntry(bytes, "ComLinkSource.xml").contains("STALE"));
    // Saving does not raise the version of an old project: it stays at 1.5, while a new project is
    // written as 1.6.
    EXPECT_TRUE(ReadEntry(bytes, "Main.vxk").contains("<project version=\"1.5\""));
}

TEST_F(VantDocumentTest, UpgradesIndexVersionOnePointThree)
{
    QByteArray bytes = ReadFixtureArchive("old13.vx");
    auto document = OpenBytes(bytes, omReadWrite);
    EXPECT_EQ(document->ProjectParam.Params.VantPlatform, MtPad);
    EXPECT_EQ(document->ImageKeys(), QStringList({K1}));
    document->Write(bytes, false, true);
    const QByteArray index = ReadEntry(bytes, "Main.vxk");
    // The old attributes and the old image folder name must be gone from the saved index, not just
    // ignored on reading.
    EXPECT_FALSE(index.contains("addTime"));
    EXPECT_FALSE(index.contains("_images_"));
    EXPECT_TRUE(index.contains("platform=\"MtPad\""));
    // The save has written the platform and the image key in the newer form, so the project is
    // read again to show that this form gives the same values.
    auto reread = OpenBytes(bytes, omRead);
    EXPECT_EQ(reread->ProjectParam.Params.VantPlatform, MtPad);
    EXPECT_EQ(reread->ImageKeys(), QStringList({K1}));
}

TEST_F(VantDocumentTest, RefusesImageKeysThatAreNoPlainNames)
{
    QByteArray bytes = ReadFixtureArchive("badkeys.vx");
    auto document = OpenBytes(bytes, omReadWrite);
    // Braces, an underscore and a hyphen are allowed in a key. Other keys, such as the one with a
    // blank and a semicolon, are dropped from the document and from the page.
    EXPECT_EQ(document->ImageKeys(), QStringList({"{GOOD}_-1.png"}));
    EXPECT_EQ(Page(*document, Q1)->ImageKeys(), QStringList({"{GOOD}_-1.png"}));
    // No file may be created for a refused key, neither under its own name nor outside the image
    // folder.
    EXPECT_FALSE(QFile::exists(GetTempPath() + "/" + Img + "/bad key;x.png"));
    EXPECT_FALSE(QFile::exists(GetTempPath() + "/escape.png"));
    document->Write(bytes, false, true);
    EXPECT_FALSE(ReadEntry(bytes, "Main.vxk").contains("bad key"));
}

// Opening leaves the link list to be read when the records are first needed: whatever
// comes first (the records asked for, the tree changed, a save) finds the records the
// eager reading would have found.
TEST_F(VantDocumentTest, LinkRecordsReadLaterMeetTheTreeTheyWereWrittenFor)
{
    const QByteArray original = ReadFixtureArchive("basic.vx");
    // Opens the project anew, lets the given step come first and returns the link list of a whole
    // save. The step decides what makes the pending list be read.
    auto linkList = [&](const std::function<void(TVantDocument&)>& first) {
        QByteArray bytes = original;
        auto document = OpenBytes(bytes);
        first(*document);
        document->Write(bytes, true, true);
        return ReadEntry(bytes, "ComLinkSource.xml");
    };
    const QByteArray asked = linkList([&](TVantDocument& d) { ASSERT_EQ(Page(d, P2)->ComLinkSources().size(), 1); });
    EXPECT_TRUE(asked.contains("COM-1"));
    // Here the save itself is the first to need the records, and its list must match the one
    // written after a page was asked for them, byte for byte.
    EXPECT_EQ(linkList([](TVantDocument&) {}), asked);

    // The page leaves the tree and comes back: it keeps the record it had when it left,
    // also when asked for it while out of the tree.
    const QByteArray movedBack = linkList([&](TVantDocument& d) {
        TVantPage* page = Page(d, P2);
        TVantPageItem* parent = page->GetParentModule();
        parent->Remove(page, false);
        // The page is out of the tree at this point, so its records must already have reached it;
        // a search through the tree would no longer find it.
        ASSERT_EQ(page->ComLinkSources().size(), 1);
        EXPECT_EQ(page->ComLinkSources().at(0)->ComID(), "COM-1");
        parent->Add(page, false);
    });
    EXPECT_TRUE(movedBack.contains("COM-1"));

    // A page freed before the records were read takes its records with it.
    const QByteArray removed = linkList([&](TVantDocument& d) {
        TVantPage* page = Page(d, P2);
        page->GetParentModule()->Remove(page, true);
    });
    EXPECT_FALSE(removed.contains("COM-1"));
}

// Saves with the same records write the bytes of the last list again; any change of the
// records writes a new list.
TEST_F(VantDocumentTest, EverySaveWritesTheLinkRecordsAsTheyAreThen)
{
    QByteArray bytes = ReadFixtureArchive("basic.vx");
    auto document = OpenBytes(bytes);
    document->Write(bytes, true, true);
    const QByteArray first = ReadEntry(bytes, "ComLinkSource.xml");
    document->Write(bytes, true, true);
    // Nothing changed between the saves, so the list must match byte for byte. This also gives the
    // text that the end of the test must come back to.
    EXPECT_EQ(ReadEntry(bytes, "ComLinkSource.xml"), first);

    // The pointer belongs to the page's record and is used again below, first to change it and
    // then to remove it. It must not be touched after the removal.
    TVantComLinkSource* added = Page(*document, P1)->AppendComLinkSource(P3, "COM-NEW", cltComLink);
    document->Write(bytes, true, true);
    const QByteArray withNew = ReadEntry(bytes, "ComLinkSource.xml");
    EXPECT_TRUE(withNew.contains("COM-NEW"));
    EXPECT_TRUE(withNew.contains("cltComLink"));

    // The number of records, their sources and their components stay the same here. A check that
    // looked only at those would write the old list again.
    added->SetComLinkType(cltPageLink);
    document->Write(bytes, true, true);
    EXPECT_FALSE(ReadEntry(bytes, "ComLinkSource.xml").contains("cltComLink"));

    Page(*document, P1)->RemoveComLinkSource(added);
    document->Write(bytes, true, true);
    // With the added record gone the records are those of the first save, and so are the bytes.
    EXPECT_EQ(ReadEntry(bytes, "ComLinkSource.xml"), first);
}

// Ids and codes as the index holds them: plain ones are taken as they stand, ids with
// blanks around them are trimmed, anything else is refused (the page is dropped, a code
// is made anew); a page or master whose entry is missing is dropped. Opening reads the
// archive through the page cache's reader; a project whose old icons are cleaned up while
// opening (its archive changes) reads the entries one by one: both read the same.
TEST_F(VantDocumentTest, ItemIdsAndCodesAreReadAsTheIndexHoldsThem)
{
    // Sixty letters and four more characters make 64, the longest id accepted; one character more
    // is refused.
    const QString id64 = QString(60, QLatin1Char('a')) + "-0B1";
    const QString id65 = id64 + "c";
    struct TCase {
        QString IdText; // as the index holds it
        QString Code;   // as the index holds it
        QString Id;     // read; empty when the page is dropped
        bool HasEntry;
        // False when the index holds no valid code and the page must get a new one, which then
        // differs from the text in the index.
        bool CodeKept;
    };
    // Ids are trimmed, codes are not: P2 is found despite its blanks, but its code with a leading
    // blank is refused. The trimming takes in the wide blank U+3000 around P3. A slash or a 65th
    // character refuses the id, and a page without an entry is dropped.
    const QList<TCase> cases = {
        {P1, "AbCdEfGhIj", P1, true, true},
        {"  " + P2 + "\t", " AbCdEfGhIj", P2, true, false},
        {QString(QChar(0x3000)) + P3 + QChar(0x3000), "AbCd\u00c4fGhIj", P3, true, false},
        {id64, "", id64, true, false},
        {id65, "AbCdEfGhIj", "", true, false},
        {"A4000000-0000-4000-8000-00000000000/", "AbCdEfGhIj", "", true, false},
        {"A5000000-0000-4000-8000-000000000005", "AbCdEfGhIj", "", false, false},
        {"", "AbCdEfGhIj", "", false, false},
        // Names are matched exactly, whatever the letter case of the id's digits.
        {"a6000000-0000-4000-8000-00000000000b", "AbCdEfGhIj", "a6000000-0000-4000-8000-00000000000b", true, true},
        {"A7000000-0000-4000-8000-00000000000C", "AbCdEfGhIj", "", false, false},
    };
    QString pages;
    // The entry is spelled in small letters while the index asks for A7 in capitals. If names were
    // matched without regard to case, that page would wrongly be kept.
    QList<QPair<QString, QByteArray>> entries{{PageEntry("a7000000-0000-4000-8000-00000000000c"), "<vantup/>"}};
    for (const TCase& c : cases) {
        pages += QStringLiteral("<page name=\"%1\" ID=\"%1\" code=\"%2\" thumbCode=\"%2\"/>").arg(c.IdText, c.Code);
        if (c.HasEntry)
            entries.append({PageEntry(c.IdText.trimmed()), "<vantup version=\"3.2\"/>"});
    }
    entries.append({"Master/" + M1 + ".vbx", "<vantup version=\"3.2\"/>"});
    entries.append({"ComLinkSource.xml", QByteArray("<LinkSources version=\"1.02\"/>")});
    for (const char* version : {"1.6", "1.5"}) {
        // The first master has blanks around its id and an entry, the second has no entry. So one
        // of the two must be read and the other dropped.
        const QString index = QStringLiteral("<project version=\"%1\" name=\"T\"><params><pageParam version=\"3.2\"/>"
                                             "<projectParam version=\"%1\" platform=\"MtWeb\"/></params>"
                                             "<modules>%2</modules><masters><master name=\"M\" ID=\" %3 \"/>"
                                             "<master name=\"Gone\" ID=\"%4\"/></masters><images/></project>")
                                  .arg(QLatin1String(version), pages, M1, Q1);
        QList<QPair<QString, QByteArray>> all = entries;
        all.prepend({"Main.vxk", index.toUtf8()});
        QByteArray bytes = MakeArchive(all);
        auto document = OpenBytes(bytes);
        SCOPED_TRACE(version);
        // Left in the archive until needed (the old project's link list is rebuilt from
        // the pages at once).
        const bool lazy = QLatin1String(version) == QLatin1String("1.6");

        QStringList ids;
        for (const TVantPageItem* item : document->MainModule()->Items())
            ids << item->GetID();
        QStringList expected;
        for (const TCase& c : cases)
            if (!c.Id.isEmpty())
                expected << c.Id;
        // The list is compared as a whole, so the pages kept must also stand in the order of the
        // index.
        EXPECT_EQ(ids, expected);
        for (const TCase& c : cases) {
            if (c.Id.isEmpty())
                continue;
            TVantPage* page = Page(*document, c.Id);
            ASSERT_NE(page, nullptr) << c.Id.toStdString();
            EXPECT_EQ(page->GetTitle(), c.IdText.trimmed());
            // The comparison itself is what is expected to be true or false: a kept code equals
            // the text in the index, a new one must not.
            EXPECT_EQ(page->GetRandomCode() == c.Code, c.CodeKept) << c.Id.toStdString();
            EXPECT_EQ(page->GetThumbCode() == c.Code, c.CodeKept) << c.Id.toStdString();
            EXPECT_EQ(page->GetRandomCode().size(), 10);
            // This has to come before the page document is asked for, because loading takes the
            // bytes out of the proxy. For version 1.5 they are gone already, as rebuilding the
            // links loaded the pages.
            EXPECT_EQ(document->DocumentProxy->IsExist(c.Id), lazy);
            ASSERT_NE(page->GetPageDocument(), nullptr) << c.Id.toStdString();
        }
        const QList<TVantMasterPage*> masters = document->MasterModule()->ToMasterArray();
        ASSERT_EQ(masters.size(), 1);
        EXPECT_EQ(masters.at(0)->GetID(), M1);
        EXPECT_EQ(document->DocumentProxy->IsExist(M1), lazy);
        // Q1 is the id of the master without an entry, so the proxy must know nothing of it.
        EXPECT_FALSE(document->DocumentProxy->IsExist(Q1));
        EXPECT_NE(masters.at(0)->GetMasterDocument(), nullptr);
    }
}

// A page's random code and thumb code as the index holds them are kept as read and written
// back by the next save as they stand, whether or not anyone asked for them first (codes
// of every length a code may have, a code longer than fits beside the page); a code the
// index holds no valid one for is made anew, once, and what is asked for after the save is
// what the save wrote. A page changed after opening writes its new code.
TEST_F(VantDocumentTest, PageCodesAreSavedAsReadWhetherAskedForOrNot)
{
    // The longest code allowed has 64 characters; with one more, as in the last case, it is
    // refused.
    const QString c64 = QString(63, QLatin1Char('z')) + "9";
    struct TCase {
        QString Id;
        QString Code;      // as the index holds them
        QString ThumbCode; // (empty: a code is made)
    };
    // Valid codes of 1, 10, 15, 16 and 64 characters stand beside refused ones: with a blank in
    // front, empty, with an ampersand, and of 65 characters. Some pages have one code of each
    // kind, so each code must be judged by itself.
    const QList<TCase> cases = {
        {P1, "AbCdEfGhIj", "ZyXwVuTsRq"},
        {P2, "a", "123456789012345"},
        {P3, "1234567890123456", c64},
        {"A4000000-0000-4000-8000-000000000004", c64, "-"},
        {"A5000000-0000-4000-8000-000000000005", " AbCdEfGhIj", "AbCdEfGhIj"},
        {"A6000000-0000-4000-8000-000000000006", "AbCdEfGhIj", ""},
        {"A7000000-0000-4000-8000-000000000007", "Ab&amp;", c64 + "0"},
    };
    QString pages;
    QList<QPair<QString, QByteArray>> entries;
    for (const TCase& c : cases) {
        pages +=
            QStringLiteral("<page name=\"%1\" ID=\"%1\" code=\"%2\" thumbCode=\"%3\"/>").arg(c.Id, c.Code, c.ThumbCode);
        entries.append({PageEntry(c.Id), "<vantup version=\"3.2\"/>"});
    }
    const QString index = QStringLiteral("<project version=\"1.6\" name=\"T\" ID=\"%1\"><params>"
                                         "<pageParam version=\"3.2\"/><projectParam version=\"1.6\" "
                                         "platform=\"MtWeb\"/></params><modules>%2</modules><masters/><images/>"
                                         "</project>")
                              .arg(Q1, pages);
    entries.prepend({"Main.vxk", index.toUtf8()});
    entries.append({"ComLinkSource.xml", QByteArray("<LinkSources version=\"1.02\"/>")});
    const QByteArray original = MakeArchive(entries);
    // The expectations ask the program's own rule for valid ids, which also holds for codes.
    const auto valid = [](const QString& code) { return ProjectXml::IsValidItemID(code); };

    // The codes of each page in the saved index.
    const auto savedCodes = [](const QByteArray& archive) {
        pugi::xml_document doc;
        ProjectXml::LoadDocument(doc, ReadEntry(archive, "Main.vxk"));
        QHash<QString, QPair<QString, QString>> codes;
        // Only the direct children of the modules element are looked at, which is enough because
        // all pages of this index stand at the top.
        for (const pugi::xml_node page : doc.child("project").child("modules").children("page"))
            codes.insert(XmlAttrText(page.attribute("ID")),
                         {XmlAttrText(page.attribute("code")), XmlAttrText(page.attribute("thumbCode"))});
        return codes;
    };
    // Asked for: nothing, the codes before the save, the codes after it.
    QList<QByteArray> indexes;
    for (int asked = 0; asked < 3; ++asked) {
        SCOPED_TRACE(asked);
        QByteArray bytes = original;
        auto document = OpenBytes(bytes);
        QHash<QString, QPair<QString, QString>> before;
        // Asking before the save makes the refused codes be replaced at that moment. The save must
        // then write these same codes and not make others.
        if (asked == 1)
            for (const TCase& c : cases)
                before.insert(c.Id, {Page(*document, c.Id)->GetRandomCode(), Page(*document, c.Id)->GetThumbCode()});
        document->Write(bytes, true, true);
        const QHash<QString, QPair<QString, QString>> saved = savedCodes(bytes);
        for (const TCase& c : cases) {
            TVantPage* page = Page(*document, c.Id);
            const QPair<QString, QString> written = saved.value(c.Id);
            // For a refused code the value is compared with itself, which says nothing; the checks
            // of validity and of the length of 10 below cover that case.
            EXPECT_EQ(written.first, valid(c.Code) ? c.Code : written.first) << c.Id.toStdString();
            EXPECT_EQ(written.second, valid(c.ThumbCode) ? c.ThumbCode : written.second) << c.Id.toStdString();
            EXPECT_TRUE(valid(written.first) && valid(written.second)) << c.Id.toStdString();
            EXPECT_TRUE(valid(c.Code) || written.first.size() == 10) << c.Id.toStdString();
            EXPECT_TRUE(valid(c.ThumbCode) || written.second.size() == 10) << c.Id.toStdString();
            // Holds for the run that asked beforehand: what was handed out then is what the index
            // now says.
            EXPECT_TRUE(asked != 1 || written == before.value(c.Id)) << c.Id.toStdString();
            EXPECT_EQ(page->GetRandomCode(), written.first) << c.Id.toStdString();
            EXPECT_EQ(page->GetThumbCode(), written.second) << c.Id.toStdString();
        }
        // A second save writes the same codes again.
        QByteArray again = bytes;
        document->Write(again, true, true);
        // The codes made anew must be made only once, so a second save has to repeat them and not
        // draw fresh ones.
        EXPECT_EQ(savedCodes(again), saved);
        indexes << ReadEntry(bytes, "Main.vxk");

        // A changed page writes its new code.
        TVantPage* changed = Page(*document, P1);
        // Marking the page gives it a new random code, so the code is read after this line. The
        // thumb code does not change with it, which the last check of the run confirms.
        changed->SetIsModified(true);
        const QString renewed = changed->GetRandomCode();
        EXPECT_NE(renewed, cases.at(0).Code);
        document->Write(bytes, true, true);
        EXPECT_EQ(savedCodes(bytes).value(P1).first, renewed);
        EXPECT_EQ(savedCodes(bytes).value(P1).second, cases.at(0).ThumbCode);
    }
    // The same index however the codes were asked for, but for the codes made anew.
    const auto withoutMadeCodes = [&](const QByteArray& text) {
        QString out = QString::fromUtf8(text);
        for (const TCase& c : cases) {
            // Pages whose two codes were both valid stay in full, so any difference in them still
            // shows.
            if (valid(c.Code) && valid(c.ThumbCode))
                continue;
            // Cuts from the page's id up to its status, the stretch in which the index writes the
            // two codes. ID="A5" code="x" thumbCode="y" status="z" is left as status="z".
            const qsizetype at = out.indexOf(QStringLiteral("ID=\"%1\"").arg(c.Id));
            out.remove(at, out.indexOf(QStringLiteral(" status="), at) - at);
        }
        return out;
    };
    ASSERT_EQ(indexes.size(), 3);
    EXPECT_EQ(withoutMadeCodes(indexes.at(1)), withoutMadeCodes(indexes.at(0)));
    EXPECT_EQ(withoutMadeCodes(indexes.at(2)), withoutMadeCodes(indexes.at(0)));
    EXPECT_TRUE(indexes.at(0).contains(c64.toUtf8()));
}

// Every save writes the index into the elements the last save (or the file) left. For
// changes of the page tree between two saves, and for elements written otherwise than
// this program writes them, the index written is the one written into empty elements.
TEST_F(VantDocumentTest, TheIndexWrittenOverTheLastOneIsTheIndexWrittenAnew)
{
    using TChange = std::function<void(TVantDocument&, pugi::xml_node modules)>;
    const auto page = [](TVantDocument& d, int i) { return d.MainModule()->GetAllChildPages(false).at(i); };
    const auto lastPage = [](TVantDocument& d) { return d.MainModule()->GetAllChildPages(false).constLast(); };
    // Finds the first module directly below the main module and gives null if there is none. The
    // cases use the result unchecked, so each fixture must have one.
    const auto firstModule = [](TVantDocument& d) -> TVantPageItem* {
        for (TVantPageItem* item : d.MainModule()->Items())
            if (item->IsModule())
                return item;
        return nullptr;
    };
    const QList<QPair<const char*, TChange>> cases = {
        {"nothing", [](TVantDocument&, pugi::xml_node) {}},
        {"renamed", [&](TVantDocument& d, pugi::xml_node) { page(d, 0)->SetTitle("Renamed"); }},
        {"renamed with spaces", [&](TVantDocument& d, pugi::xml_node) { page(d, 0)->SetTitle("  Spaced\t"); }},
        {"renamed in Chinese", [&](TVantDocument& d, pugi::xml_node) { page(d, 1)->SetTitle("页面 ü"); }},
        {"renamed to nothing", [&](TVantDocument& d, pugi::xml_node) { page(d, 0)->SetTitle(""); }},
        {"a NUL in the name",
         [&](TVantDocument& d, pugi::xml_node) { page(d, 0)->SetTitle(QStringLiteral("a") + QChar(0) + "b"); }},
        {"name longer and shorter",
         [&](TVantDocument& d, pugi::xml_node) {
             // One title grows by a character and one loses its last, so old and new text agree
             // over the whole of the shorter one. Comparing only that stretch would take them for
             // equal.
             page(d, 0)->SetTitle(page(d, 0)->GetTitle() + "x");
             lastPage(d)->SetTitle(lastPage(d)->GetTitle().chopped(1));
         }},
        {"module renamed and folded",
         [&](TVantDocument& d, pugi::xml_node) {
             firstModule(d)->SetTitle("Module");
             firstModule(d)->SetIsExpanded(!firstModule(d)->GetIsExpanded());
         }},
        {"content changed", [&](TVantDocument& d, pugi::xml_node) { lastPage(d)->SetIsModified(true); }},
        {"status, last open, unfolded",
         [&](TVantDocument& d, pugi::xml_node) {
             page(d, 0)->SetPageStatus(psYellow);
             lastPage(d)->SetIsLastOpen(true);
             lastPage(d)->SetIsExpanded(true);
             page(d, 0)->SetIsExpanded(false);
         }},
        {"pages and a module added",
         [&](TVantDocument& d, pugi::xml_node) {
             d.AddPage("New", d.MainModule());
             TVantModule* module = d.AddModule("New module", firstModule(d));
             d.AddPage("Inside", module);
             d.AddPage("Below a page", page(d, 0));
         }},
        {"first and last removed",
         [&](TVantDocument& d, pugi::xml_node) {
             d.MainModule()->Remove(d.MainModule()->Items().constFirst(), true);
             // The last page is looked up after the first item is gone, because that removal may
             // have taken pages with it.
             TVantPage* last = lastPage(d);
             last->GetParentModule()->Remove(last, true);
         }},
        {"last moved first",
         [&](TVantDocument& d, pugi::xml_node) {
             // The page is fetched once and kept, since after the removal the last page would be
             // another one. It is not freed, as it goes back in at the front.
             TVantPage* last = lastPage(d);
             last->GetParentModule()->Remove(last, false);
             d.MainModule()->Insert(0, last, false);
         }},
        {"images taken and given",
         [&](TVantDocument& d, pugi::xml_node) {
             for (TVantPage* p : d.MainModule()->GetAllChildPages(false))
                 p->ClearImages();
             // K2 is added before K1, so the index must follow the order of the page's own list.
             lastPage(d)->AddImage(K2, nullptr);
             lastPage(d)->AddImage(K1, nullptr);
         }},
        // Elements as another writer may leave them.
        {"attributes of the file's own",
         [](TVantDocument&, pugi::xml_node modules) {
             modules.append_attribute("extra").set_value("1");
             modules.child("page").append_attribute("extra").set_value("1");
             // The unknown attributes stand both before and after the known ones, so neither
             // position may hide them from the writer.
             modules.child("page").insert_attribute_before("first", modules.child("page").first_attribute());
         }},
        {"attributes in another order",
         [](TVantDocument&, pugi::xml_node modules) {
             pugi::xml_node element = modules.child("page");
             // The name is copied because the text belongs to the attribute, which is removed in
             // the next line.
             const QByteArray name = element.attribute("name").value();
             element.remove_attribute("name");
             element.append_attribute("name").set_value(name.constData());
         }},
        {"comments, text and unknown elements",
         [](TVantDocument&, pugi::xml_node modules) {
             modules.prepend_child(pugi::node_comment).set_value("note");
             // A processing instruction with the name of the page elements: a writer that went by
             // the name alone would take it for one.
             modules.prepend_child(pugi::node_pi).set_name("page");
             modules.child("page").append_child(pugi::node_pcdata).set_value("text");
             modules.insert_child_after("unknown", modules.child("page"));
             modules.last_child().append_child("unknown");
         }},
        {"children inside an image",
         [](TVantDocument&, pugi::xml_node modules) {
             for (pugi::xml_node element : ProjectXml::Descendants(modules, "image")) {
                 element.append_child("inner");
                 element.append_child(pugi::node_pcdata).set_value("text");
             }
         }},
        {"images where the page has none",
         [&](TVantDocument& d, pugi::xml_node modules) {
             // The page has no images, yet its element gets some. The save must remove them
             // although the page itself has nothing to write there.
             page(d, 0)->ClearImages();
             modules.child("page").prepend_child("images").append_child("image").append_attribute("key").set_value("x");
         }},
        {"stored names the title starts, ends or spells otherwise",
         [&](TVantDocument& d, pugi::xml_node modules) {
             // Changes the stored name in the element with the page's id without telling the
             // document, so that title and stored text can be set against each other freely.
             const auto storeName = [&](const TVantPage* p, const char* stored) {
                 for (pugi::xml_node element : ProjectXml::Descendants(modules, "page"))
                     if (QString::fromUtf8(element.attribute("ID").value()) == p->GetID())
                         element.attribute("name").set_value(stored);
             };
             // The stored ab is the start of the title abc, and abc is the start of the stored
             // abcd; both differ and must be rewritten. The byte FF is not valid UTF-8 and decodes
             // to U+FFFD, so comparing decoded texts would wrongly find the third title unchanged.
             page(d, 0)->SetTitle("abc");
             storeName(page(d, 0), "ab");
             lastPage(d)->SetTitle("abc");
             storeName(lastPage(d), "abcd");
             page(d, 1)->SetTitle(QString(QChar(0xFFFD)));
             storeName(page(d, 1), "\xFF");
         }},
    };
    for (const char* fixture : {"basic.vx", "tree.vx"}) {
        for (const auto& [name, change] : cases) {
            SCOPED_TRACE(std::string(fixture) + ": " + name);
            QByteArray bytes = ReadFixtureArchive(fixture);
            auto document = OpenBytes(bytes);
            // The handle points into the document's own tree, so edits made through it are what
            // the next save finds. It is used across all saves, and emptying the element later
            // keeps the element itself.
            pugi::xml_node modules = document->XmlDocument->document_element().child("modules");
            // Written over the file's elements, then over the last save's.
            for (int save = 0; save < 2; ++save) {
                if (save == 1)
                    change(*document, modules);
                document->Write(bytes, false, true);
                const QByteArray over = ReadEntry(bytes, "Main.vxk");
                // Elements nothing was written into keep the text printed for them.
                EXPECT_EQ(over, ProjectXml::SaveDocument(*document->XmlDocument)) << "save " << save;
                // With children and attributes gone the next save has to build everything anew.
                // The document itself did not change, so both texts must be equal. Its result is
                // also what the second round writes over.
                modules.remove_children();
                modules.remove_attributes();
                document->Write(bytes, false, true);
                EXPECT_EQ(over, ReadEntry(bytes, "Main.vxk")) << "save " << save;
            }
        }
    }
}

// A page kept compactly (left in the editor) is written from its kept text and kept again:
// the same page file and afterwards the same tree as the page that was never kept, also
// when the save turns its pictures into cached files.
TEST_F(VantDocumentTest, AKeptPageIsWrittenAndStaysKept)
{
    const QByteArray picture = "\x89PNG kept page picture";
    ForceCreateDirectory(GetTempPath() + "/import");
    const QString imported = GetTempPath() + "/import/kept.png";
    {
        QFile file(imported);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    // Two documents from the same bytes go through the same steps, each with an archive of its
    // own. Only one of them has its pages compacted, the other shows what should come out.
    QByteArray keptBytes = ReadFixtureArchive("basic.vx");
    QByteArray plainBytes = keptBytes;
    auto kept = OpenBytes(keptBytes);
    auto plain = OpenBytes(plainBytes);
    const QStringList ids{P1, P2, P3};
    for (TVantDocument* document : {kept.get(), plain.get()}) {
        // All pages are loaded first, because compacting applies to a page document that is in
        // memory.
        for (const QString& id : ids)
            ASSERT_NE(Page(*document, id)->GetPageDocument(), nullptr);
        pugi::xml_node control = Page(*document, P2)->GetPageDocument()->GetControlsData().append_child("control");
        // The URL names a file in the temporary folder, which the first save embeds. The kept text
        // of P2 must then change from this path to that of the cached file.
        ProjectXml::SetText(control.append_child("URL"), imported);
        Page(*document, P2)->SetIsModified(true);
    }
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        // Every page written, then only a changed one, then nothing changed.
        if (save == 1)
            for (TVantDocument* document : {kept.get(), plain.get()}) {
                Page(*document, P3)->GetPageDocument()->SetRemark("changed");
                Page(*document, P3)->SetIsModified(true);
            }
        // Compacting comes after the round's changes and before its save, so the save meets every
        // page in kept form. In the last round it is called on pages that are still compact.
        for (const QString& id : ids)
            Page(*kept, id)->GetPageDocument()->Compact();
        // Only the first save is a whole one; the other two save the changes, of which the last
        // has none.
        kept->Write(keptBytes, save == 0, true);
        plain->Write(plainBytes, save == 0, true);
        for (const QString& id : ids) {
            SCOPED_TRACE(id.toStdString());
            TVantBasePageDocument* document = Page(*kept, id)->GetPageDocument();
            // Checked before the text is taken out, so it shows the state the save left: the page
            // is kept again even if the save had to open it to change a URL.
            EXPECT_TRUE(document->IsCompact());
            EXPECT_EQ(ReadEntry(keptBytes, PageEntry(id)), ReadEntry(plainBytes, PageEntry(id)));
            // Beside the archive entry the tree in memory is compared too. It holds cached paths
            // where the entry holds keys, so one could be right while the other is not.
            EXPECT_EQ(document->ExtractStream().toStdString(),
                      Page(*plain, id)->GetPageDocument()->ExtractStream().toStdString());
        }
    }
    // The picture was taken into the cache, and the kept page shows the cached file.
    const QString key = GetFileMD5(imported) + ".png";
    EXPECT_EQ(ReadEntry(keptBytes, ImageEntry(key)), picture);
    // Only the end of the path is compared: the cached file is named by the key, and its folder
    // does not matter here.
    EXPECT_TRUE(ProjectXml::Text(Page(*kept, P2)->GetPageDocument()->GetControlsData().last_child().child("URL"))
                    .endsWith(key));
}
