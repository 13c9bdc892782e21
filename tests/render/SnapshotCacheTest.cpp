// The snapshot cache on disk: the index and its version, hits without painting, what
// makes a miss, the size limit, damaged and hostile files, the page file's cipher, and
// the page entry file with component data.
#include "RenderFixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include "foundation/core/XmlValues.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "render/VantCacheAdapter.h"

namespace vantplex::test {
namespace {

    // This is the ID of the one control on the page that SetUp shows, so each rendering of that
    // page has an opaque shape to paint.
    const char* const KCacheButton = "B2000000-0000-4000-8000-000000000001";

    // Counts the pages it renders.
    class TCountingAdapter : public TVantCacheAdapter {
    public:
        using TVantCacheAdapter::TVantCacheAdapter;
        // The base class does the real rendering; this override only adds the count. It counts
        // before it delegates, so a rendering that fails is counted too. The cache calls it on a
        // miss, which is why an unchanged count shows a hit.
        std::unique_ptr<TVantPageCache> SnapPageBitmap(const TVantPageCacheQueryParameter& AQuery) override
        {
            ++Renders;
            return TVantCacheAdapter::SnapPageBitmap(AQuery);
        }
        // Nothing resets this within a test, so the expected values are running totals: a miss
        // after one rendering makes it 2.
        int Renders = 0;
    };

    // Builds the path only and creates nothing. The name may hold a sub-folder, as in "sub/a".
    QString CacheFile(const QString& AName)
    {
        return TVantCacheManager::Folder() + "/" + AName;
    }

    // The names in the cache folder, sub-folders with "/" and their content.
    QStringList CacheFolderContent()
    {
        QStringList names;
        // Hidden and system entries are listed as well, so a leftover of any sort shows up in a
        // comparison. Links are listed but not entered, because FollowSymlinks is not set.
        QDirIterator it(TVantCacheManager::Folder(),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            names << QDir(TVantCacheManager::Folder()).relativeFilePath(it.filePath());
        }
        // QDirIterator promises no order; sorting lets tests compare the result with a fixed list.
        names.sort();
        return names;
    }

    // Each test starts with one mobile page shown in the worker, an emptied cache folder and an
    // adapter that counts renderings. Tests look pages up through Find and judge hit or miss by
    // the adapter's count, and use Reopen when the state must come from disk.
    class SnapshotCacheTest : public RenderTest {
    protected:
        // The order matters: the base clears the cache folder and OpenProject makes Manager and
        // Worker, which both the page and the adapter need.
        void SetUp() override
        {
            RenderTest::SetUp();
            OpenProject(MtMobile);
            Page = ShowPage(RenderPageXml(MtMobile, {360, 640}, ButtonXml(KCacheButton, {20, 20, 120, 40}, 0)),
                            QStringLiteral("登录"));
            // This sets the fixture's own Adapter, which hides the member of the same name in
            // RenderTest; the base's pointer stays null here.
            Adapter = std::make_unique<TCountingAdapter>(Worker, Manager.get());
            GetVantCacheManager()->CacheAdapter = Adapter.get();
        }
        // Tears down in the reverse order of use. The cache manager was given a bare pointer to
        // the adapter, so it goes first; the adapter was built on Worker and Manager, so it must
        // go before the base class destroys them.
        void TearDown() override
        {
            FreeVantCacheManager();
            Adapter.reset();
            RenderTest::TearDown();
        }
        // The true lets a miss render the page and store the result; with false the lookup only
        // reports what is there. The query is taken by reference because the lookup fills in its
        // Key from the page.
        std::unique_ptr<TVantPageCache> Find(TVantPageCacheQueryParameter& AQuery)
        {
            return GetVantCacheManager()->FindPageCache(AQuery, true);
        }
        // A new manager that reads the index from disk, with the adapter.
        TVantCacheManager* Reopen()
        {
            // Every manager pointer obtained earlier is dead after this call. The new manager
            // knows nothing of the adapter, so it is set again, and a test that wants its entries
            // found must call Save beforehand.
            FreeVantCacheManager();
            TVantCacheManager* manager = GetVantCacheManager();
            manager->CacheAdapter = Adapter.get();
            return manager;
        }

        TVantPage* Page = nullptr;
        // Typed as the counting class so that tests can read Renders, which the base's pointer
        // type does not offer.
        std::unique_ptr<TCountingAdapter> Adapter;
    };

    TEST_F(SnapshotCacheTest, AMissRendersStoresAndWritesTheIndex)
    {
        TVantPageCacheQueryParameter query(Page->GetID());
        query.IncludeBorder = true;
        // At scale 2 the expected 794 x 1506 image stands for 397 x 753 unscaled, so the device
        // frame adds 37 to the page's width of 360 and 113 to its height of 640.
        query.Scale = 2;
        const std::unique_ptr<TVantPageCache> entry = Find(query);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Adapter->Renders, 1);
        EXPECT_EQ(query.Key, Page->GetRandomCode()) << "the key comes from the page";
        EXPECT_EQ(entry->Title, QStringLiteral("登录"));
        // The phone page (360 x 640) in its device outline, at twice its size.
        EXPECT_EQ(entry->Bitmap().size(), QSize(794, 1506));
        EXPECT_EQ(entry->FComSkin, McWireframe);

        // Plain PNG bytes in the page file; the entry file beside it.
        EXPECT_TRUE(ReadFileBytes(CacheFile(Page->GetID())).startsWith("\x89PNG"));
        EXPECT_TRUE(QFileInfo::exists(CacheFile(Page->GetID() + "-cache.xml")));

        // The page file and the entry file were already on disk before this call; Save is what the
        // index needs before it can be read here.
        ASSERT_TRUE(GetVantCacheManager()->Save());
        pugi::xml_document index;
        ASSERT_TRUE(index.load_file(TVantCacheManager::IndexFileName().toUtf8().constData()));
        const pugi::xml_node root = index.document_element();
        EXPECT_STREQ(root.name(), "Vantplex");
        EXPECT_STREQ(root.attribute("version").value(), "1.4");
        const pugi::xml_node page = root.child("page");
        EXPECT_EQ(XmlAttrText(page.attribute("ID")), Page->GetID());
        EXPECT_EQ(XmlAttrText(page.attribute("key")), Page->GetRandomCode());
        EXPECT_STREQ(page.attribute("comSkin").value(), "McWireframe");
        EXPECT_STREQ(page.attribute("encrypt").value(), "False");
        // A missing pugixml attribute converts to false, so this checks that the title is absent
        // and not merely empty.
        EXPECT_FALSE(page.attribute("title")) << "title and offset stay in the page entry file";
        EXPECT_STREQ(page.child("parameter").attribute("scale").value(), "2");
        EXPECT_STREQ(page.child("parameter").attribute("includeBorder").value(), "True");
        EXPECT_STREQ(page.child("parameter").attribute("onlyContent").value(), "False");
        EXPECT_TRUE(page.next_sibling().empty());
    }

    TEST_F(SnapshotCacheTest, RepeatingAQueryOrChangingOnlyComDataHitsWithoutPainting)
    {
        TVantPageCacheQueryParameter query(Page->GetID());
        // The entry returned by Find is a temporary, but the QImage shares its pixels by reference
        // count and outlives it.
        const QImage first = Find(query)->GetSnapBitmap();
        ASSERT_FALSE(first.isNull());
        ASSERT_EQ(Adapter->Renders, 1);

        std::unique_ptr<TVantPageCache> hit = Find(query);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetSnapBitmap(), first);
        // Component data is not part of what a lookup compares, so the entry stored by the first
        // query still answers this one.
        query.IncludeComData = true;
        EXPECT_NE(Find(query), nullptr);
        // Another manager reads the saved index and hits too.
        ASSERT_TRUE(GetVantCacheManager()->Save());
        Reopen();
        EXPECT_NE(Find(query), nullptr);
        EXPECT_EQ(Adapter->Renders, 1);
        // A query that differs in a render setting does not.
        query.Transparent = true;
        // The result is non-null here too, since a miss renders anew; only the count going from 1
        // to 2 tells the miss from a hit.
        EXPECT_NE(Find(query), nullptr);
        EXPECT_EQ(Adapter->Renders, 2);
    }

    TEST_F(SnapshotCacheTest, ADeletedPageFileAnEditOrALookSwitchEachMiss)
    {
        TVantPageCacheQueryParameter query(Page->GetID());
        ASSERT_NE(Find(query), nullptr);
        ASSERT_EQ(Adapter->Renders, 1);

        // The index still lists the page, so this shows that an entry without its page file does
        // not count as a hit.
        ASSERT_TRUE(QFile::remove(CacheFile(Page->GetID())));
        EXPECT_NE(Find(query), nullptr);
        EXPECT_EQ(Adapter->Renders, 2) << "deleted page file";
        EXPECT_TRUE(QFileInfo::exists(CacheFile(Page->GetID()))) << "rendered again";

        Page->SetIsModified(true);
        // A fresh query is used because the earlier one was already filled with the key the page
        // had before the edit.
        TVantPageCacheQueryParameter edited(Page->GetID());
        EXPECT_NE(Find(edited), nullptr);
        EXPECT_EQ(Adapter->Renders, 3) << "an edit";

        // Taken after the third rendering, so the comparison below covers the files of the edited
        // page.
        const QStringList files = CacheFolderContent();
        // The page is shown again in the new look, as the program does after a switch.
        Worker->LoadPage(nullptr, false, true);
        ASSERT_TRUE(ReloadCatalogueForLook(McSketch));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        EXPECT_EQ(CacheFolderContent(), files) << "the switch deletes nothing";
        // Asking without permission to render shows the miss by itself. The following Find then
        // renders, which takes the count from 3 to 4.
        EXPECT_EQ(GetVantCacheManager()->FindPageCache(edited, false), nullptr);
        EXPECT_NE(Find(edited), nullptr);
        EXPECT_EQ(Adapter->Renders, 4) << "a look switch";
    }

    // Version 1.4 is the lowest one kept. A lower version or none at all empties the folder, while
    // the higher 1.5 is read as it is.
    TEST_F(SnapshotCacheTest, AnOlderIndexEmptiesTheFolder)
    {
        struct TCase {
            const char* Root;
            bool Kept;
        };
        // Each Root is only an opening tag; the loop completes it with one page element and the
        // closing tag. The cases share one folder, so each writes its files afresh.
        const TCase cases[] = {
            {R"(<Vantplex version="1.2">)", false},
            {R"(<Vantplex version="1.0">)", false},
            {R"(<Vantplex>)", false},
            // 1.3: images painted with the editor's marks and hidden components.
            {R"(<Vantplex version="1.3">)", false},
            {R"(<Vantplex version="1.4">)", true},
            {R"(<Vantplex version="1.5">)", true},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Root);
            const QByteArray index = QByteArray(c.Root) + R"(<page ID="P1" key="K1" comSkin="McWireframe" )" +
                R"(encrypt="False"><parameter scale="1"/></page></Vantplex>)";
            WriteFileBytes(TVantCacheManager::IndexFileName(), index);
            WriteFileBytes(CacheFile("P1"), "png");
            // No index entry names this file. It must vanish with an old index, sub-folder
            // included, and stay with a current one, since loading does not prune unknown files.
            WriteFileBytes(CacheFile("sub/old.png"), "old");
            TVantCacheManager* manager = Reopen();
            EXPECT_TRUE(QFileInfo(TVantCacheManager::Folder()).isDir()) << "the folder itself stays";
            if (c.Kept) {
                // P1 has no entry file beside it, so the index alone is enough to list a page.
                EXPECT_EQ(manager->Index().size(), 1u);
                EXPECT_EQ(CacheFolderContent(), (QStringList{"Index.xml", "P1", "sub", "sub/old.png"}));
            } else {
                EXPECT_TRUE(manager->Index().empty());
                EXPECT_TRUE(CacheFolderContent().isEmpty());
            }
        }
    }

    TEST_F(SnapshotCacheTest, TheFolderIsEmptiedOnlyAboveItsLimitAndLinksAreNotFollowed)
    {
        // Starts from a folder of known size, so the files below add up exactly: 100 bytes in
        // sub/a plus MaxDiskSize - 100 in big make MaxDiskSize.
        QDir(TVantCacheManager::Folder()).removeRecursively();
        QDir().mkpath(TVantCacheManager::Folder() + "/sub");
        WriteFileBytes(CacheFile("sub/a"), QByteArray(100, 'a'));
        // Big files are sparse: only their length counts.
        QFile big(CacheFile("big"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(TVantCacheManager::MaxDiskSize - 100));
        big.close();
        // A link to a large file outside neither counts nor loses its target.
        QTemporaryDir outside;
        QFile target(outside.filePath("target"));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        // At twice the limit, the target would empty the folder in the first check if the link
        // were followed when sizes are summed.
        ASSERT_TRUE(target.resize(2 * TVantCacheManager::MaxDiskSize));
        target.close();
        ASSERT_TRUE(QFile::link(target.fileName(), CacheFile("link")));

        GetVantCacheManager()->CheckDiskSizeAndClean();
        EXPECT_EQ(CacheFolderContent(), (QStringList{"big", "link", "sub", "sub/a"})) << "exactly the limit stays";

        // The total is now MaxDiskSize + 1, the smallest size that triggers the cleaning.
        WriteFileBytes(CacheFile("sub/b"), "1");
        GetVantCacheManager()->CheckDiskSizeAndClean();
        EXPECT_TRUE(CacheFolderContent().isEmpty()) << "one byte more empties it";
        EXPECT_TRUE(QFileInfo(TVantCacheManager::Folder()).isDir());
        // The link itself was removed with the rest, but its target keeps its full length.
        EXPECT_EQ(QFileInfo(target.fileName()).size(), 2 * TVantCacheManager::MaxDiskSize);
    }

    TEST_F(SnapshotCacheTest, LinksAtTheNamesOfCacheFilesAreReplacedNotWrittenThrough)
    {
        // Links in the cache folder, named as a page file (leading nowhere yet), a page
        // entry file, a component file and the index, to files outside it.
        QTemporaryDir outside;
        // Nothing exists at this path, so a write through the link would create the file, which
        // the check near the end would notice.
        const QString missing = outside.filePath("made-through-link");
        const QString kept = outside.filePath("kept");
        WriteFileBytes(kept, "outside");
        QDir().mkpath(TVantCacheManager::Folder());
        // These are the four kinds of names the cache writes for page P5 with key K5 and component
        // C5: the page ID, the page ID with "-cache.xml", page-key-component with ".png", and the
        // index.
        const QStringList names = {"P5", "P5-cache.xml", "P5-K5-C5.png", "Index.xml"};
        for (const QString& name : names)
            ASSERT_TRUE(QFile::link(name == "P5" ? missing : kept, CacheFile(name)));

        TVantPageCache entry(QStringLiteral("P5"));
        // The key is set before any component bitmap, because it is part of the component's file
        // name.
        entry.Key = QStringLiteral("K5");
        entry.IncludeComData = true;
        QImage bitmap(8, 6, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(Qt::red);
        // SetBitmap writes the page file at once and does not wait for AddCache.
        entry.SetBitmap(bitmap);
        entry.AddComCache(QStringLiteral("C5"))->SetBitmap(bitmap);
        ASSERT_TRUE(GetVantCacheManager()->AddCache(&entry));
        ASSERT_TRUE(GetVantCacheManager()->Save());

        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            // QFileInfo::isFile follows links and would be true for a link to an existing file, so
            // the link check is needed as well.
            EXPECT_FALSE(QFileInfo(CacheFile(name)).isSymLink());
            EXPECT_TRUE(QFileInfo(CacheFile(name)).isFile());
        }
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_EQ(ReadFileBytes(kept), QByteArray("outside"));
        // A new entry with just the ID holds no bitmap, so the image compared here comes from the
        // page file.
        EXPECT_EQ(TVantPageCache(QStringLiteral("P5")).GetSnapBitmap(), bitmap);

        // A copy for the caller is written where the caller's name leads, links included.
        ASSERT_TRUE(QFile::link(outside.filePath("copy.png"), outside.filePath("copy-link.png")));
        ASSERT_TRUE(TVantPageCache(QStringLiteral("P5")).CopyFileTo(outside.filePath("copy-link.png")));
        EXPECT_TRUE(ReadFileBytes(outside.filePath("copy.png")).startsWith("\x89PNG"));
    }

    TEST_F(SnapshotCacheTest, ADamagedIndexIsBuiltAgainFromThePageEntries)
    {
        TVantPage* second = AddPage(RenderPageXml(MtMobile, {360, 640}), QStringLiteral("第二页"));
        TVantPageCacheQueryParameter firstQuery(Page->GetID());
        TVantPageCacheQueryParameter secondQuery(second->GetID());
        ASSERT_NE(Find(firstQuery), nullptr);
        ASSERT_NE(Find(secondQuery), nullptr);
        ASSERT_EQ(Adapter->Renders, 2);
        ASSERT_TRUE(GetVantCacheManager()->Save());
        // The second page keeps its entry file but loses its image. The rebuild must leave it out,
        // which is why one entry remains of two.
        ASSERT_TRUE(QFile::remove(CacheFile(second->GetID())));
        // The text breaks off inside a tag, so it is not well-formed XML although its version is
        // current.
        WriteFileBytes(TVantCacheManager::IndexFileName(), "<Vantplex version=\"1.4\"><page ID=");

        TVantCacheManager* manager = Reopen();
        ASSERT_EQ(manager->Index().size(), 1u);
        EXPECT_EQ(manager->Index().begin()->first, Page->GetID());
        EXPECT_NE(Find(firstQuery), nullptr);
        EXPECT_EQ(Adapter->Renders, 2) << "the rebuilt entry hits";
    }

    TEST_F(SnapshotCacheTest, IdsThatAreNoPlainNameTouchNothingOutsideTheFolder)
    {
        // The ID "../x" would resolve to this folder, so its listing is compared before and after.
        const QString parent = QFileInfo(TVantCacheManager::Folder()).absolutePath();
        const QStringList before = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        TVantPageCacheQueryParameter query(QStringLiteral("../x"));
        query.Key = QStringLiteral("k");
        // Null even though rendering is allowed: a bad ID ends the lookup early.
        EXPECT_EQ(Find(query), nullptr);
        TVantPageCache hostile(QStringLiteral("../x"));
        // The pixels are never set and do not matter; the point is that storing a bitmap under
        // this ID leaves the parent folder unchanged.
        hostile.SetBitmap(QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
        EXPECT_FALSE(GetVantCacheManager()->AddCache(&hostile));

        // From files: an index entry, a key and a component ID that are no plain names.
        WriteFileBytes(TVantCacheManager::IndexFileName(),
                       R"(<Vantplex version="1.4"><page ID="../x" key="k"/><page ID="ok" key="../k"/>)"
                       R"(<page ID="fine" key="k"/></Vantplex>)");
        TVantCacheManager* manager = Reopen();
        // The bad entries are dropped one by one: the first for its ID, the second for its key.
        // The index as a whole is still accepted.
        ASSERT_EQ(manager->Index().size(), 1u);
        EXPECT_EQ(manager->Index().begin()->first, QStringLiteral("fine"));
        WriteFileBytes(CacheFile("fine-cache.xml"),
                       R"(<page ID="fine" key="k"><parameter includeComData="True"/><comData>)"
                       R"(<control ID="../../evil" ZOrder="0"/><control ID="C1" ZOrder="1"/></comData></page>)");
        TVantPageCache entry(QStringLiteral("fine"));
        // Loading comes before SetBitmap below because it supplies the key "k", which ends up in
        // the name fine-k-C1.png.
        ASSERT_TRUE(entry.LoadCacheXml());
        ASSERT_EQ(entry.ComCacheItems().size(), 1u);
        EXPECT_EQ(entry.ComCacheItems().front()->ComID, QStringLiteral("C1"));
        entry.ComCacheItems().front()->SetBitmap(QImage(2, 2, QImage::Format_ARGB32_Premultiplied));

        EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // Put into a file name the way C1 is, the bad ID would give fine-k-../../evil.png, which
        // reduces to evil.png inside the cache folder. The parent's listing would not show that,
        // so this folder is checked too.
        EXPECT_FALSE(CacheFolderContent().join(',').contains("evil"));
        EXPECT_TRUE(QFileInfo::exists(CacheFile("fine-k-C1.png")));
    }

    TEST_F(SnapshotCacheTest, EncipheredPageFilesReadBackAndCopiesArePngBytes)
    {
        QImage bitmap(30, 20, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(QColor(0x20, 0x80, 0xC0));
        TVantPageCache entry(QStringLiteral("P9"));
        entry.Key = QStringLiteral("K9");
        // Must be set before SetBitmap, which writes the page file in the form this flag selects.
        entry.FEncrypt = true;
        entry.SetBitmap(bitmap);
        const QByteArray stored = ReadFileBytes(CacheFile("P9"));
        EXPECT_FALSE(stored.startsWith("\x89PNG"));
        // The test deciphers the stored bytes itself, so the check does not depend on the cache's
        // own reading code.
        const std::optional<QByteArray> plain =
            TDesUtil::DecryptBytes(stored, TKeyProvider::Key(TBuiltInKey::PageCache));
        ASSERT_TRUE(plain.has_value());
        EXPECT_TRUE(plain->startsWith("\x89PNG"));

        TVantPageCache reread(QStringLiteral("P9"));
        // The flag is set by hand because a new entry made from an ID alone has not read it from
        // the index or the entry file.
        reread.FEncrypt = true;
        EXPECT_EQ(reread.GetSnapBitmap(), bitmap);
        QTemporaryDir out;
        // The folder "deep" does not exist yet, so the copy has to create it. Reading the bitmap
        // above does not make the entry hold it, so the copy is taken from the page file and stays
        // PNG despite the .jpg name.
        ASSERT_TRUE(reread.CopyFileTo(out.filePath("deep/copy.jpg")));
        EXPECT_EQ(ReadFileBytes(out.filePath("deep/copy.jpg")), *plain) << "the page file's PNG bytes";
        // A held bitmap is written in the format of the name.
        ASSERT_TRUE(entry.CopyFileTo(out.filePath("held.jpg")));
        // FF D8 are the first two bytes of a JPEG file.
        EXPECT_TRUE(ReadFileBytes(out.filePath("held.jpg")).startsWith("\xFF\xD8"));
    }

    TEST_F(SnapshotCacheTest, PageFilesWrittenByAWriterPoolAreWaitedForByTheirReaders)
    {
        TVantCacheManager* manager = GetVantCacheManager();
        QThreadPool writers;
        // With a single thread, one blocked job holds back every job queued after it.
        writers.setMaxThreadCount(1);
        // The writer's one thread stays busy until the test lets it go.
        QSemaphore go;
        writers.start([&go] { go.acquire(); });
        bool released = false;
        // Both the test and the guard below call this; the flag keeps the semaphore from being
        // released twice.
        const auto release = [&] {
            if (!released)
                go.release();
            released = true;
        };
        // Runs on a failed ASSERT as well. Without the release, the pool's destructor would wait
        // forever for the blocked job. Detaching the writer here keeps the manager from using a
        // pool that is about to be destroyed.
        const auto cleanUp = qScopeGuard([&] {
            release();
            manager->SetPageFileWriter(nullptr);
        });
        manager->SetPageFileWriter(&writers);

        TVantPageCacheQueryParameter query(Page->GetID());
        const std::unique_ptr<TVantPageCache> entry = Find(query);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(QFileInfo::exists(CacheFile(Page->GetID()))) << "the page file comes later";
        QTemporaryDir out;
        // The copy is requested while the page file is still unwritten. Waiting on the future
        // before release() would block forever.
        const std::shared_future<bool> copy = entry->CopyFileToLater(out.filePath("copy.png"));
        release();
        // The lookup waits for the page file: a hit, not a second painting.
        TVantPageCacheQueryParameter again(Page->GetID());
        EXPECT_NE(Find(again), nullptr);
        EXPECT_EQ(Adapter->Renders, 1);
        // get() blocks until the copy is finished, so copy.png can be read after it.
        EXPECT_TRUE(copy.get());
        const QByteArray pageFile = ReadFileBytes(CacheFile(Page->GetID()));
        EXPECT_TRUE(pageFile.startsWith("\x89PNG"));
        EXPECT_EQ(ReadFileBytes(out.filePath("copy.png")), pageFile) << "the copy is the page file's bytes";

        // An enciphered page file is written there too; without a writer everything is on disk.
        QImage bitmap(30, 20, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(QColor(0x20, 0x80, 0xC0));
        TVantPageCache secret(QStringLiteral("P9"));
        secret.FEncrypt = true;
        secret.SetBitmap(bitmap);
        const std::shared_future<bool> plainCopy = secret.CopyFileToLater(out.filePath("plain.png"));
        // Detaching the writer returns only when its pending page files are written, so the read
        // of P9 further down needs no wait of its own.
        manager->SetPageFileWriter(nullptr);
        EXPECT_TRUE(plainCopy.get());
        EXPECT_TRUE(ReadFileBytes(out.filePath("plain.png")).startsWith("\x89PNG"));
        TVantPageCache reread(QStringLiteral("P9"));
        reread.FEncrypt = true;
        EXPECT_EQ(reread.GetSnapBitmap(), bitmap);
    }

    TEST_F(SnapshotCacheTest, PageEntryFileKeepsComponentDataAndLinkKinds)
    {
        TVantPageCache entry(QStringLiteral("P7"));
        entry.Key = QStringLiteral("K7");
        entry.IncludeComData = true;
        entry.SetTitle(QStringLiteral("首页"));
        entry.SetBitmapOffset(QPointF(12, 30));
        // The entry owns the item; the pointer stays usable as long as the entry lives and is
        // compared with the reread item at the end.
        TVantComCache* item = entry.AddComCache(QStringLiteral("C7"));
        item->ZOrder = 3;
        // The two points are the top left and bottom right corners, so the rectangle is 37.5 wide
        // and 56 high. The file stores the corners, "(2.5,4,40,60)", not the width and height.
        item->BoundsRect = QRectF(QPointF(2.5, 4), QPointF(40, 60));
        // Holds characters that XML has to escape, so the round trip covers escaping; the URL
        // below does the same for an attribute-style "&".
        item->RemarkText = QStringLiteral("备注 & <注意> 100%");
        item->ExternalURL = QStringLiteral("https://example.com/?a=1&b=2");
        item->IsCommentCom = true;
        TVantLinks links;
        TVantLink* include = links.Items().Add(new TVantLink);
        include->SetTargetPageID(QStringLiteral("P8"));
        include->LinkType = ltIncludePage;
        include->Area.SetCoords(0, 0, 10, 10);
        item->AddLinks(links);
        EXPECT_FALSE(item->Links.HasAvailableLink()) << "an include-page link stays one";
        ASSERT_TRUE(entry.SaveCacheXml());
        // An empty component ID yields no item, so callers must be ready for null.
        EXPECT_EQ(entry.AddComCache(QString()), nullptr);

        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(entry.EntryFileName().toUtf8().constData()));
        EXPECT_STREQ(document.child("page").attribute("offset").value(), "(12,30)");
        EXPECT_STREQ(document.child("page").child("comData").child("control").attribute("boundsRect").value(),
                     "(2.5,4,40,60)");

        TVantPageCache reread(QStringLiteral("P7"));
        // Only the ID is given; title, offset and component data all have to come from the entry
        // file.
        ASSERT_TRUE(reread.LoadCacheXml());
        EXPECT_EQ(reread.Title, QStringLiteral("首页"));
        EXPECT_EQ(reread.BitmapOffset, QPointF(12, 30));
        ASSERT_EQ(reread.ComCacheItems().size(), 1u);
        const TVantComCache* back = reread.ComCacheItems().front().get();
        EXPECT_EQ(back->ZOrder, 3);
        EXPECT_EQ(back->BoundsRect, item->BoundsRect);
        EXPECT_EQ(back->RemarkText, item->RemarkText);
        EXPECT_EQ(back->ExternalURL, item->ExternalURL);
        EXPECT_TRUE(back->IsCommentCom);
        ASSERT_EQ(back->Links.Items().Count(), 1);
        EXPECT_EQ(back->Links.Items()[0]->LinkType, ltIncludePage);
        // The link was read back, as the count of 1 shows, yet its kind still keeps it from
        // counting as available.
        EXPECT_FALSE(back->Links.HasAvailableLink());

        // Component data asked for but missing: the read fails and the file goes.
        WriteFileBytes(entry.EntryFileName(), R"(<page ID="P7" key="K7"><parameter includeComData="True"/></page>)");
        EXPECT_FALSE(TVantPageCache(QStringLiteral("P7")).LoadCacheXml());
        EXPECT_FALSE(QFileInfo::exists(entry.EntryFileName()));
    }

} // namespace
} // namespace vantplex::test
