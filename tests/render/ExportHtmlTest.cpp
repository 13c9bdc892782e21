// The HTML demo export on fixture projects opened from their files, with the program's own
// player template (dat/htmlTemplate.dat of the build): the package as a folder and as a ZIP archive, the document read
// back by node from "js/data.js", numbers in a German locale, the English interface, link, remark and comment-component
// entries, the render scale, unsafe templates, cancel and a missing template.
#include "RenderFixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <zip.h>

#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/drawing/ImageBudget.h"
#include "foundation/http/HttpServices.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/ZipTools.h"
#include "foundation/settings/EncryptUtils.h"
#include "render/VantCacheAdapter.h"
#include "render/export/ExportHtml.h"

namespace vantplex::test {
namespace {

    // The names of an archive's entries, and whether every one is deflated.
    QStringList HtmlZipNames(const QString& APath, bool* AAllDeflated = nullptr)
    {
        // An archive that can't be opened gives an empty list and leaves the flag untouched, so a
        // caller starts its own flag at false to make a failed open show up.
        QStringList names;
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(APath).constData(), ZIP_RDONLY, &error);
        if (!archive)
            return names;
        // Starts true and can only turn false, so a single stored entry is enough to fail the
        // check. An archive without entries reports true, which is why callers compare the names
        // as well.
        bool deflated = true;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(archive, zip_uint64_t(i), 0, &st);
            names << QString::fromUtf8(st.name);
            deflated = deflated && st.comp_method == ZIP_CM_DEFLATE;
        }
        // The archive was opened for reading only, so it is released without any attempt to write
        // it back.
        zip_discard(archive);
        if (AAllDeflated)
            *AAllDeflated = deflated;
        // The order of entries inside an archive is of no interest to the tests. Expected lists
        // are sorted the same way before they are compared.
        names.sort();
        return names;
    }

    // What a browser gets from the data script: node evaluates it with a "window" object
    // and prints {"lang": window.LANG, "data": window.VANT_DATA}.
    TJson RunDataScript(const QString& AScript)
    {
        // With "-e" there is no script file in node's argument list, so argv[1] is the path passed
        // after the code. The indirect eval runs the text as global code, as a script tag would. A
        // missing LANG comes back as null, while a missing VANT_DATA leaves out the "data" key.
        QProcess node;
        node.start(QStringLiteral("node"),
                   {QStringLiteral("-e"),
                    QStringLiteral("global.window = {};"
                                   "const src = require('fs').readFileSync(process.argv[1], 'utf8');"
                                   "(0, eval)(src);"
                                   "process.stdout.write(JSON.stringify({lang: window.LANG || null, "
                                   "data: window.VANT_DATA}));"),
                    AScript});
        // Also taken when node can't be started at all, so node has to be on the path. The failure
        // is recorded without ending the test, and the null value returned is what the callers'
        // is_object() checks stop at.
        if (!node.waitForFinished(60000) || node.exitCode() != 0) {
            ADD_FAILURE() << "node failed: " << node.readAllStandardError().toStdString();
            return TJson();
        }
        return ParseJsonText(node.readAllStandardOutput().toStdString());
    }

    // JSON strings come out as UTF-8 std::string, so expected values built as QString pass through
    // here before a comparison.
    std::string S(const QString& AText)
    {
        return AText.toStdString();
    }

    // Redirects the export's global hooks to a temporary folder and gathers what a job reports:
    // Successes counts the success closure, Failures keeps the error texts, OpenedFolders the
    // folders the job wanted to show. A test opens a fixture project, takes a job from Job(),
    // changes its settings, calls Start() and then looks at these members and at the files under
    // Target.
    class ExportHtmlTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            Target = Temp.filePath(QStringLiteral("out"));
            DataFolder = Temp.filePath(QStringLiteral("dat"));
            ASSERT_TRUE(QDir().mkpath(DataFolder));
            UsePlayerTemplate();
            // The folder is looked up at each call, not copied here, so a test can swap or delete
            // the template in DataFolder at any time before its export starts.
            ExportHtmlDataFolderHook() = [this] { return DataFolder; };
            ExportHtmlOpenFolderHook() = [this](const QUrl& AFolder) { OpenedFolders << AFolder; };
            // The default locale belongs to the whole process. It is kept here so that TearDown
            // can undo the change made by the German test.
            OldLocale = QLocale();
        }
        void TearDown() override
        {
            // All of this is process-wide state. The two folder hooks hold a pointer to this
            // fixture object and must be replaced before it is destroyed, or a later export would
            // call into freed memory. The language goes back to Chinese because other tests
            // compare Chinese error texts, and the event hook is put back because one test sets it
            // to null.
            QLocale::setDefault(OldLocale);
            GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
            ExportHtmlDataFolderHook() = [] { return GetResourceDataPath(); };
            ExportHtmlOpenFolderHook() = nullptr;
            TExportBase::ProcessMessagesHook() = [] { QCoreApplication::processEvents(); };
            RenderTest::TearDown();
        }

        // The program's player template as "htmlTemplate.dat".
        void UsePlayerTemplate()
        {
            const QString target = DataFolder + QStringLiteral("/htmlTemplate.dat");
            // QFile::copy refuses to overwrite an existing file, so the old template has to go
            // first. On the first call there is nothing to remove, and the failed remove does no
            // harm.
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(QStringLiteral(VANTPLEX_HTML_TEMPLATE), target));
        }
        // The player's files in the package: the template's file entries.
        static QStringList PlayerFiles()
        {
            // Folder entries of a ZIP end with a slash and are left out, since the packages are
            // compared file by file. Tests add only images to this list, so "js/data.js" has to be
            // among the template's own entries.
            QStringList files;
            for (const QString& name : HtmlZipNames(QStringLiteral(VANTPLEX_HTML_TEMPLATE)))
                if (!name.endsWith(QLatin1Char('/')))
                    files << name;
            return files;
        }
        // A fixture template as the program's "htmlTemplate.dat".
        void UseTemplate(const char* AName)
        {
            // Takes the place of the player template until UsePlayerTemplate() is called again.
            // The copy lives in this test's own folder, so other tests don't see it.
            const QString target = DataFolder + QStringLiteral("/htmlTemplate.dat");
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("render/export/") + QLatin1String(AName)), target));
        }

        void OpenFixture(const QString& AName)
        {
            OpenProjectCopy(QStringLiteral("render/export/") + AName, Temp.path());
        }

        QList<TVantPageItem*> TopItems() const { return Manager->GetMainModule()->Items(); }
        QString PageID(const QString& ATitle) const
        {
            TVantPage* page = Manager->Finder.FindPageByTitle(ATitle);
            // An unknown title gives an empty ID instead of a null access, so the test fails on a
            // wrong path such as "resources/.png".
            return page ? page->GetID() : QString();
        }

        std::unique_ptr<TExportHtml> Job(const QList<TVantPageItem*>& AList)
        {
            // The closures point at this fixture, so the job must not outlive it. Start() runs the
            // export to its end before it returns: the tests read Successes and Failures on the
            // very next line. Settings therefore have to be changed between Job() and Start().
            auto job = std::make_unique<TExportHtml>(Worker, AList);
            job->FExportSetting.TargetFloder = Target;
            job->FSuccessProc = [this] { ++Successes; };
            job->FFailProc = [this](const QString& AError) { Failures << AError; };
            return job;
        }

        // The document of the package in the folder, as node reads it.
        TJson Data(const QString& APackage)
        {
            const TJson result = RunDataScript(APackage + QStringLiteral("/js/data.js"));
            return result.is_object() ? result["data"] : TJson();
        }

        // Removes itself and all its content when the fixture object is destroyed. The test
        // framework creates a new object for each test, so the counters and lists below start
        // empty too.
        QTemporaryDir Temp;
        QString Target;
        QString DataFolder;
        QList<QUrl> OpenedFolders;
        QLocale OldLocale;
        int Successes = 0;
        QStringList Failures;
    };

    TEST_F(ExportHtmlTest, TheDemoFolderHoldsThePlayerTheImagesAndTheDocument)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        auto job = Job(TopItems());
        job->FExportSetting.IsOpenFloder = true;
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();

        const QString package = Target + QStringLiteral("/Demo");
        const QString home = PageID(QStringLiteral("Home"));
        const QString p1 = PageID(QStringLiteral("P1"));
        const QString p2 = PageID(QStringLiteral("P2"));
        QStringList expected = PlayerFiles();
        // Guards the comparison below: had the template been unreadable, PlayerFiles() would be
        // empty and the list would hold nothing but the three images.
        ASSERT_TRUE(expected.contains(QStringLiteral("js/player.js")));
        expected << "resources/" + home + ".png"
                 << "resources/" + p1 + ".png"
                 << "resources/" + p2 + ".png";
        expected.sort();
        EXPECT_EQ(FilesBelow(package), expected);
        // Only the size is asked for, so the reader needn't decode the picture. One page unit is
        // one pixel at scale 1.
        EXPECT_EQ(QImageReader(package + QStringLiteral("/resources/") + home + QStringLiteral(".png")).size(),
                  QSize(360, 640));
        EXPECT_EQ(OpenedFolders, QList<QUrl>{QUrl::fromLocalFile(package)});

        const QByteArray script = ReadFileBytes(package + QStringLiteral("/js/data.js"));
        // The template's placeholder must be gone, and the document must sit in a single-quoted
        // string handed to JSON.parse. Without the English interface no LANG line comes before it.
        EXPECT_FALSE(script.contains("<!--vantplex"));
        EXPECT_TRUE(script.startsWith("window.VANT_DATA = JSON.parse('{"));

        TJson data = Data(package);
        ASSERT_TRUE(data.is_object());
        std::vector<std::string> keys;
        for (auto it = data.begin(); it != data.end(); ++it)
            keys.push_back(it.key());
        // The order counts here. It isn't alphabetical, so this also holds TJson to keeping keys
        // in the order they were added.
        EXPECT_EQ(keys, (std::vector<std::string>{"meta", "config", "pages"}));
        const TJson& meta = data["meta"];
        EXPECT_EQ(meta["title"], "Demo");
        EXPECT_EQ(meta["ratio"], "9:16");
        EXPECT_EQ(meta["platform"], "phone");
        EXPECT_EQ(meta["size"], "360,640");

        const TJson& pages = data["pages"];
        ASSERT_EQ(pages.size(), 2u);
        const TJson& first = pages[0];
        EXPECT_EQ(first["id"], S(home));
        EXPECT_EQ(first["URL"], S("./resources/" + home + ".png"));
        EXPECT_EQ(first["orientation"], "vertical");
        EXPECT_EQ(first["scale"], 1);
        ASSERT_EQ(first["linkData"].size(), 1u);
        // The whole object is compared, so an extra or a missing field fails as well as a wrong
        // value. The four coordinates are left, top, width and height.
        const TJson expectedLink = {{"targetName", "P1"},
                                    {"effect", "pushLeft"},
                                    {"href", S(p1)},
                                    {"coords", "20,100,100,40"},
                                    {"duration", 300}};
        EXPECT_EQ(first["linkData"][0], expectedLink) << first["linkData"][0].dump();
        ASSERT_EQ(first["commentData"].size(), 1u);
        // Both kinds of quote have to survive being placed inside a single-quoted script string
        // and then parsed as JSON.
        EXPECT_EQ(first["commentData"][0]["comment"], "it's \"x\"");
        EXPECT_EQ(first["commentData"][0]["coords"], "20,100,100,40");

        // A module becomes a folder entry with its own "pages" array. That is why two top-level
        // entries stand for three pages and three images.
        const TJson& module = pages[1];
        EXPECT_EQ(module["title"], "M");
        EXPECT_EQ(module["isDir"], true);
        EXPECT_EQ(module["id"].get<std::string>().size(), 10u);
        ASSERT_EQ(module["pages"].size(), 2u);
        EXPECT_EQ(module["pages"][0]["title"], "P1");
        EXPECT_EQ(module["pages"][1]["URL"], S("./resources/" + p2 + ".png"));
    }

    TEST_F(ExportHtmlTest, NumbersKeepTheirDotInAGermanLocaleAndEnglishSetsTheLanguage)
    {
        OpenFixture(QStringLiteral("Links.vx"));
        // A number written through the default locale would now use a decimal comma. In the
        // comma-separated coordinates "31.5,150" would turn into "31,5,150", which reads as three
        // numbers instead of two.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        GetLanguageManager()->SetCurrentLanaguage(EN_US);
        auto job = Job(TopItems());
        // 1.5 has an exact float value, so the comparison with the double 1.5 below needs no
        // tolerance.
        job->FExportSetting.Scale = 1.5f;
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();

        const QString package = Target + QStringLiteral("/Links");
        // The language line has to come first and ends in CR LF, with the document's assignment
        // directly after it.
        EXPECT_TRUE(
            ReadFileBytes(package + QStringLiteral("/js/data.js")).startsWith("window.LANG = \"en-US\";\r\nwindow."));
        TJson result = RunDataScript(package + QStringLiteral("/js/data.js"));
        EXPECT_EQ(result["lang"], "en-US");
        const TJson& page = result["data"]["pages"][0];
        EXPECT_EQ(page["scale"], 1.5);
        // The button at (21, 100), 100 x 40, times 1.5.
        EXPECT_EQ(page["linkData"][0]["coords"], "31.5,150,150,60");
        EXPECT_EQ(result["data"]["meta"]["size"], "800,600");
    }

    // A component's outside address as the demo links to it: read as the program reads
    // outside links, percent-encoded, and refused unless it is a web or mail address.
    TEST(HtmlExternalAddressTest, FollowsTheRuleForOutsideLinks)
    {
        // An empty href means the address is refused. The first row has a host and port that a
        // plain URL parser could take for a scheme, the third has blanks to be trimmed, and the
        // two spellings of the script scheme show that case makes no difference. Text outside
        // ASCII is encoded byte by byte from UTF-8: 中 is E4 B8 AD, so it becomes %E4%B8%AD.
        const struct {
            const char* address;
            const char* href;
        } cases[] = {
            {"example.com:8080/x", "http://example.com:8080/x"},
            {"www.example.com", "http://www.example.com"},
            {"  http://example.com/a  ", "http://example.com/a"},
            {"https://example.com/a b?q=中", "https://example.com/a%20b?q=%E4%B8%AD"},
            {"www.example.com/路径", "http://www.example.com/%E8%B7%AF%E5%BE%84"},
            {"mailto:someone@example.com", "mailto:someone@example.com"},
            {"javascript:alert(1)", ""},
            {"JavaScript:alert(1)", ""},
            {"file:///etc/passwd", ""},
            {"data:text/html,<b>x</b>", ""},
            {"", ""},
        };
        for (const auto& one : cases)
            EXPECT_EQ(HtmlEncodeExternalUrl(QString::fromUtf8(one.address)), QString::fromUtf8(one.href))
                << one.address;
    }

    TEST_F(ExportHtmlTest, LinksExternalAddressesCommentComponentsAndTheScale)
    {
        OpenFixture(QStringLiteral("Links.vx"));
        auto job = Job(TopItems());
        job->FExportSetting.Scale = 2;
        // The colour is given with its alpha byte first. The document carries only the three
        // colour bytes, so 0xFF000000 is expected as "#000000".
        job->FExportSetting.RunCfg.BackgroundColor = 0xFF000000;
        // With an empty logo the "logoPath" key is expected to be absent altogether, not present
        // with an empty value.
        job->FExportSetting.RunCfg.SetLogo(QString());
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();

        const QString package = Target + QStringLiteral("/Links");
        TJson data = Data(package);
        ASSERT_TRUE(data.is_object());
        const TJson& config = data["config"];
        EXPECT_EQ(config["backgroundColor"], "#000000");
        EXPECT_EQ(config["shellOS"], "IOS");
        EXPECT_EQ(config["zoomMode"], "normal");
        EXPECT_FALSE(config.contains("logoPath"));
        EXPECT_EQ(data["meta"]["platform"], "desktop");
        EXPECT_EQ(data["meta"]["size"], "800,600");

        const TJson& home = data["pages"][0];
        EXPECT_EQ(home["scale"], 2);
        ASSERT_EQ(home["linkData"].size(), 2u);
        EXPECT_EQ(home["linkData"][0]["targetName"], "Next");
        // Desktop pages have no page transitions.
        EXPECT_EQ(home["linkData"][0]["effect"], "none");
        // The duration is written even though the effect is "none", so the player can't take its
        // presence as a sign of a transition.
        EXPECT_EQ(home["linkData"][0]["duration"], 500);
        // Page units (21, 100, 100, 40) twice over.
        EXPECT_EQ(home["linkData"][0]["coords"], "42,200,200,80");
        // An outside link has an empty "targetName" and carries the encoded address in "href",
        // where an inner link has the page's ID. Its area is (200, 100, 100, 40) in page units,
        // doubled.
        const TJson external = {{"targetName", ""},
                                {"effect", "none"},
                                {"href", "https://example.com/a%20b?q=%E4%B8%AD"},
                                {"coords", "400,200,200,80"},
                                {"duration", 300}};
        EXPECT_EQ(home["linkData"][1], external) << home["linkData"][1].dump();
        // The button whose address is a script gives no entry: nothing in the demo runs it.
        for (const TJson& link : home["linkData"])
            EXPECT_EQ(link["href"].get<std::string>().find("javascript"), std::string::npos) << link.dump();
        EXPECT_TRUE(home["commentData"].empty());

        TVantBasePageDocument* document = Manager->Finder.FindPageByTitle(QStringLiteral("Home"))->GetPageDocument();
        // Taken from the opened page instead of a fixed number. Unlike the "coords" fields, this
        // rectangle is written as left, top, right and bottom, so the last two are edges and not a
        // width and height.
        const QRectF clip = document->GetClipArea();
        EXPECT_EQ(home["bitmapClipAreaRect"],
                  S(QStringLiteral("%1,%2,%3,%4")
                        .arg(clip.left() * 2)
                        .arg(clip.top() * 2)
                        .arg(clip.right() * 2)
                        .arg(clip.bottom() * 2)));

        ASSERT_EQ(home["outerComponents"].size(), 1u);
        const TJson& note = home["outerComponents"][0];
        // In page units the note is at (700, 300) and measures 200 x 50. It ends at 900 on a page
        // 800 wide, so it sticks out over the right edge and is listed apart from the page with an
        // image of its own.
        EXPECT_EQ(note["coords"], "1400,600,400,100");
        EXPECT_EQ(note["overBoundsComment"], true);
        EXPECT_TRUE(note["linkData"].empty());
        ASSERT_EQ(note["commentData"].size(), 1u);
        EXPECT_EQ(note["commentData"][0]["comment"], "note");
        const QString url = QString::fromStdString(note["URL"].get<std::string>());
        ASSERT_TRUE(url.startsWith(QStringLiteral("./resources/")));
        // The URL is relative to the package and starts with "./". Dropping the dot leaves
        // "/resources/...", which can be joined to the package path. The image has the note's size
        // at scale 2.
        EXPECT_EQ(QImageReader(package + url.mid(1)).size(), QSize(400, 100));
        // The page's own image stays 800 x 600 times 2; the note reaching over the edge doesn't
        // widen it.
        EXPECT_EQ(QImageReader(package + QStringLiteral("/resources/") + PageID(QStringLiteral("Home")) +
                               QStringLiteral(".png"))
                      .size(),
                  QSize(1600, 1200));
    }

    // A phone page taller than the cap at scale 2: its image and its numbers follow the
    // capped scale, written as short as the coordinates; "size" stays in page units.
    TEST_F(ExportHtmlTest, APhonePageAtScale2IsCappedAt8000Pixels)
    {
        OpenFixture(QStringLiteral("mobile.vx"));
        auto job = Job(TopItems());
        job->FExportSetting.Scale = 2;
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();

        const QString package = Target + QLatin1Char('/') + Manager->GetName();
        const TJson data = Data(package);
        ASSERT_TRUE(data.is_object());
        EXPECT_EQ(data["meta"]["size"], "360,640");
        const TJson& tall = data["pages"][0];
        const TJson& normal = data["pages"][1];
        EXPECT_EQ(tall["title"], "Tall");
        // At scale 2 the image would be 10000 pixels high, for a page of 5000 units; 8000 / 5000
        // gives 1.6, and the width follows as 360 * 1.6 = 576. The comparison is exact on purpose:
        // the float 1.6f widened to double would read 1.60000002 and fail. The second page is only
        // 1280 pixels high at scale 2 and keeps its scale, so the cap works page by page.
        EXPECT_EQ(tall["scale"], 1.6) << tall["scale"].dump();
        EXPECT_EQ(normal["scale"], 2);
        EXPECT_EQ(QImageReader(package + QStringLiteral("/resources/") + PageID(QStringLiteral("Tall")) +
                               QStringLiteral(".png"))
                      .size(),
                  QSize(576, 8000));
    }

    // Pages whose image at the asked scale would pass the picture budget (800 x 600 at 6 is
    // 17.3 megapixels) are drawn at the largest scale within it: the image, the scale, the
    // link areas and the comment components all follow that scale, and the job names them.
    TEST_F(ExportHtmlTest, APageBeyondThePictureBudgetIsWrittenAtTheScaleThatFits)
    {
        OpenFixture(QStringLiteral("Links.vx"));
        auto job = Job(TopItems());
        job->FExportSetting.Scale = 6;
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();
        // Both pages of 800 x 600.
        ASSERT_EQ(job->ReducedPages().size(), 2) << job->ReducedPages().join('|').toStdString();
        EXPECT_TRUE(job->ReducedPages().first().startsWith(QStringLiteral("“Home”")));
        EXPECT_TRUE(job->ReducedPages().last().startsWith(QStringLiteral("“Next”")));

        const QString package = Target + QStringLiteral("/Links");
        const TJson data = Data(package);
        ASSERT_TRUE(data.is_object());
        const TJson& home = data["pages"][0];
        const double scale = home["scale"].get<double>();
        // Brackets the reduced scale without repeating the budget's value: 5.8 would give 4640 x
        // 3480, about 16.1 megapixels, so the scale used must lie close under the one asked for.
        EXPECT_LT(scale, 6);
        EXPECT_GT(scale, 5.8);
        const QSize image = QImageReader(package + QStringLiteral("/resources/") + PageID(QStringLiteral("Home")) +
                                         QStringLiteral(".png"))
                                .size();
        // The product is formed in 64 bits. An unreadable file gives the size (-1, -1), whose
        // product 1 would pass here; the two checks after this one catch it.
        EXPECT_LE(qint64(image.width()) * image.height(), MaxImagePixels);
        // An image has whole pixels while the scale is a fraction, so either side may be off by up
        // to one pixel.
        EXPECT_NEAR(image.width(), 800 * scale, 1);
        EXPECT_NEAR(image.height(), 600 * scale, 1);
        // The link of the button at (21, 100), 100 x 40 page units.
        const QStringList coords =
            QString::fromStdString(home["linkData"][0]["coords"].get<std::string>()).split(QLatin1Char(','));
        ASSERT_EQ(coords.size(), 4);
        // Coordinates are written in a shortened form, so they are compared within a hundredth of
        // a pixel. Left and width are enough to show that position and size both follow the
        // reduced scale.
        EXPECT_NEAR(coords[0].toDouble(), 21 * scale, 0.01);
        EXPECT_NEAR(coords[2].toDouble(), 100 * scale, 0.01);
        const QStringList note =
            QString::fromStdString(home["outerComponents"][0]["coords"].get<std::string>()).split(QLatin1Char(','));
        ASSERT_EQ(note.size(), 4);
        EXPECT_NEAR(note[0].toDouble(), 700 * scale, 0.01);
        // Both pages have the same size, so the same budget has to give them the same scale.
        EXPECT_EQ(data["pages"][1]["scale"], home["scale"]);
    }

    TEST_F(ExportHtmlTest, TheZipHoldsTheSameFilesDeflatedAndNothingStale)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        // Left in the shared working folder by something else.
        const QString work = GetTempPath() + QLatin1Char('/') + Manager->GetID();
        ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/resources")));
        for (const char* stale : {"/stale.txt", "/resources/old.png"}) {
            QFile file(work + QLatin1String(stale));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // An archive of an earlier export is replaced.
        ASSERT_TRUE(QDir().mkpath(Target));
        {
            // The inner block closes the file before the export runs. Its content is no archive,
            // so the entries listed later can only come from one written anew.
            QFile old(Target + QStringLiteral("/Demo.zip"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("not a zip");
        }
        auto job = Job(TopItems());
        job->FExportSetting.IsCompressZip = true;
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();

        // The archive must be the only thing in the target: no unpacked package and no working
        // files beside it.
        EXPECT_EQ(FilesBelow(Target), QStringList{"Demo.zip"});
        bool deflated = false;
        QStringList expected = PlayerFiles();
        expected << "resources/" + PageID(QStringLiteral("Home")) + ".png"
                 << "resources/" + PageID(QStringLiteral("P1")) + ".png"
                 << "resources/" + PageID(QStringLiteral("P2")) + ".png";
        expected.sort();
        EXPECT_EQ(HtmlZipNames(Target + QStringLiteral("/Demo.zip"), &deflated), expected);
        EXPECT_TRUE(deflated);

        // The archive's data script is the filled one.
        const QString back = Temp.filePath(QStringLiteral("back"));
        // The entries have no leading "Demo" folder, so the unpacked folder has the same layout as
        // a package and Data() can read it directly.
        ExtractZipSafely(Target + QStringLiteral("/Demo.zip"), back);
        EXPECT_EQ(Data(back)["meta"]["title"], "Demo");
    }

    TEST_F(ExportHtmlTest, UnsafeTemplatesAreRefusedAndWriteNothingOutside)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        for (const char* name : {"template-dotdot.zip", "template-absolute.zip", "template-link.zip"}) {
            SCOPED_TRACE(name);
            UseTemplate(name);
            // Cleared in each round so that the comparison sees one message from one template.
            // Only the failures are reset; Successes runs on and is checked once after the loop.
            Failures.clear();
            Job(TopItems())->Start();
            EXPECT_EQ(Failures, QStringList{QStringLiteral("出现意外错误（演示模板文件无效）。")});
            // The first path lies beside the package folder and the other two inside it, so
            // neither a write outside nor a half-unpacked player goes unnoticed.
            EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral("/x")));
            EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral("/Demo/js/evil")));
            EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral("/Demo/index.html")));
        }
        EXPECT_EQ(Successes, 0);
    }

    TEST_F(ExportHtmlTest, CancelAfterTheFirstPageKeepsThatPageAndRunsNoClosure)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        auto job = Job(TopItems());
        TExportHtml* raw = job.get();
        int cancelled = 0;
        // Cancel is called from inside Start(), while the job is still working, so the raw pointer
        // is valid whenever this closure runs. The count reaches 1 with "Home" done and two pages
        // to go.
        job->FExportProgress = [&](int, int ACurrent, TVantPageItem*) {
            if (ACurrent == 1)
                raw->Cancel([&] { ++cancelled; });
        };
        job->Start();
        // The closure given to Cancel is the only one that runs, and it runs once. The document is
        // still written, with the pages finished so far, so the folder opens as a shorter demo.
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(Successes, 0);
        EXPECT_TRUE(Failures.isEmpty());
        TJson data = Data(Target + QStringLiteral("/Demo"));
        ASSERT_EQ(data["pages"].size(), 1u);
        EXPECT_EQ(data["pages"][0]["title"], "Home");
    }

    // The error reports sent so far, still running (nothing processes their events).
    QStringList HtmlRunningReports()
    {
        QStringList reports;
        // Requests of other kinds give a null cast and are skipped. Every form field's value is
        // collected, so the single entry the test expects means one request with one field.
        for (TBaseRequest* request : NetworkServiceGroup()->Requests())
            if (auto* http = qobject_cast<THttpRequest*>(request))
                for (const TCoreHeader& field : http->FormHeaders())
                    reports << field.Value;
        return reports;
    }

    TEST_F(ExportHtmlTest, AMissingTemplateFailsWithAnEmptyTextAndAReport)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        QFile::remove(DataFolder + QStringLiteral("/htmlTemplate.dat"));
        // Reports go to a loopback port nobody listens on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        // Has to be read before close(), because a server that isn't listening reports port 0.
        const quint16 port = probe.serverPort();
        probe.close();
        TVantLogger::SetURL(QStringLiteral("http://127.0.0.1:%1/report").arg(port));
        // Without this hook the export processes no events, so the report's request can't fail and
        // leave the group before HtmlRunningReports() looks for it.
        TExportBase::ProcessMessagesHook() = nullptr;
        Job(TopItems())->Start();
        // The address is global. It is cleared right after the first export so that the second
        // failure further down isn't sent there.
        TVantLogger::SetURL(QString());
        // Told in the user's words, not the builder's.
        EXPECT_EQ(Failures, QStringList{QStringLiteral("出现意外错误（演示模板文件不存在）。")});
        EXPECT_EQ(Successes, 0);
        const QStringList reports = HtmlRunningReports();
        ASSERT_EQ(reports.size(), 1);
        const TJson report = ParseJsonText(reports[0].toStdString());
        EXPECT_EQ(report["module"], "TExportBase.DoStart");
        QElapsedTimer waited;
        waited.start();
        // Lets the refused connection run to its end, so no request is left over for the next
        // test. The limit of 20 seconds keeps a request that never ends from hanging the run.
        while (!NetworkServiceGroup()->Requests().isEmpty() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(NetworkServiceGroup()->Requests().isEmpty());

        // Without a viewer program the export fails the same way.
        UsePlayerTemplate();
        Failures.clear();
        auto job = Job(TopItems());
        job->FExportSetting.IsAddRuningExe = true;
        job->Start();
        EXPECT_EQ(Failures, QStringList{QStringLiteral("出现意外错误（未找到演示播放程序）。")});
    }

    // A project file named with 84 Chinese characters (255 bytes with ".vx"): its package
    // folder and archive get names within 255 bytes, and every page is in the package.
    TEST_F(ExportHtmlTest, ALongProjectNameGivesNamesTheFileSystemTakes)
    {
        // Each of these characters takes three bytes in UTF-8, so the name has 252. With ".vx" it
        // just reaches 255, but with ".zip" it would be 256, one more than a file name may have,
        // so the archive's name has to be shortened.
        const QString name(84, QChar(0x6F14));
        // A fatal assertion inside the helper only leaves the helper, so this macro is needed to
        // stop the test itself.
        ASSERT_NO_FATAL_FAILURE(
            OpenProjectCopy(QStringLiteral("render/export/Demo.vx"), Temp.path(), name + QStringLiteral(".vx")));
        const int pages = Manager->GetMainModule()->GetAllChildPageCount();
        // Both kinds of export go to the same target, which is why exactly two entries are
        // expected afterwards: the folder and the archive.
        for (const bool zip : {false, true}) {
            SCOPED_TRACE(zip);
            auto job = Job(TopItems());
            job->FExportSetting.IsCompressZip = zip;
            job->Start();
            ASSERT_TRUE(Failures.isEmpty()) << Failures.join('|').toStdString();
        }
        const QStringList entries = QDir(Target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ASSERT_EQ(entries.size(), 2) << entries.join('|').toStdString();
        for (const QString& entry : entries)
            EXPECT_LE(entry.toUtf8().size(), 255) << entry.toStdString();
        const QStringList images =
            QDir(Target + QLatin1Char('/') + TExportHtml::FitPackageName(name) + QStringLiteral("/resources"))
                .entryList(QDir::Files);
        // A lower bound only, since a comment component reaching over its page's edge adds an
        // image of its own.
        EXPECT_GE(images.size(), pages);
    }

    // A plain file where the package's folder should be: the failure names the path and why.
    TEST_F(ExportHtmlTest, AFileInTheWayOfTheTargetIsNamedWithTheReason)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        // The blocking file is the target itself, one level above the package folder. The message
        // therefore names two paths: the folder that was wanted and the part of its path that is a
        // file.
        WriteFileBytes(Target, "not a folder");
        Job(TopItems())->Start();
        EXPECT_EQ(Failures,
                  QStringList{QStringLiteral("无法创建文件夹“%1/Demo”：“%1”是一个文件，不是文件夹。").arg(Target)});
    }

    TEST_F(ExportHtmlTest, TheBuilderNamesEachFailure)
    {
        // Calls the builder directly, without a job, so the texts compared are the builder's own
        // and not the user's wording. Each step removes the cause before it, leaving one reason to
        // fail at a time.
        TExportHtmlOption option;
        option.IsZipPack = false;
        option.IsShowFolderAfterExport = false;
        option.TargetFolder = Temp.filePath(QStringLiteral("pkg"));
        option.TargetHtmlName = QStringLiteral("index");
        TJson missing = TJson::object();
        missing["id"] = "a";
        // On the way into the builder "URL" holds the local path of the picture to copy. Here no
        // such file exists.
        missing["URL"] = S(Temp.filePath(QStringLiteral("none.png")));
        option.JsonData = TJson::object();
        option.JsonData["pages"] = TJson::array();
        option.JsonData["pages"].push_back(missing);
        // The option is captured by reference, so each call sees the changes made since the last
        // one. If nothing is thrown, the text returned matches none of the messages and the
        // comparison fails.
        const auto message = [&] {
            try {
                ExportHtml2(option);
            } catch (const EExportHtmlError& error) {
                return std::string(error.what());
            }
            return std::string("no failure");
        };
        EXPECT_EQ(message(), ExportHtmlMessages::ImageCopy);
        // The page with the missing picture has to go, or its failure could hide the one for the
        // viewer.
        option.JsonData["pages"] = TJson::array();
        option.IsAddRuningExe = true;
        EXPECT_EQ(message(), ExportHtmlMessages::ViewerMissing);
        option.IsAddRuningExe = false;
        option.LogoLocalPath = Temp.filePath(QStringLiteral("none.png"));
        option.LogoZipPath = QStringLiteral("logo.png");
        EXPECT_EQ(message(), ExportHtmlMessages::LogoCopy);
        option.LogoLocalPath.clear();
        QFile::remove(DataFolder + QStringLiteral("/htmlTemplate.dat"));
        EXPECT_EQ(message(), ExportHtmlMessages::TemplateMissing);
    }

    TEST_F(ExportHtmlTest, TheDocumentSurvivesTheScriptStringEscaping)
    {
        // The text is unescaped twice, first as a script string and then as JSON, so one backslash
        // in the value is two in the JSON and four in the script. A lone single quote would end
        // the script string early, and U+2028 counts as a line end in older JavaScript engines,
        // where it may not stand raw inside a string.
        const TJson document = {{"a", "it's \"x\" \\ back\\slash \u00e9 \u2028"}, {"b", {1, 2}}};
        const QString escaped = EscapeJsonForScript(document);
        const QString script = Temp.filePath(QStringLiteral("escape.js"));
        {
            QFile file(script);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(("window.VANT_DATA = JSON.parse('" + escaped + "');").toUtf8());
        }
        EXPECT_EQ(RunDataScript(script)["data"], document);
    }

    TEST_F(ExportHtmlTest, EncipheredImagesReadBackWithTheKey)
    {
        OpenFixture(QStringLiteral("Demo.vx"));
        // The list may hold any choice of pages, not just the top level; a single one is enough
        // here.
        auto job = Job({Manager->Finder.FindPageByTitle(QStringLiteral("Home"))});
        job->IsEncryptContent = true;
        job->EncryptDESKey = QStringLiteral("k3y");
        job->Start();
        ASSERT_EQ(Successes, 1) << Failures.join('|').toStdString();
        const QString home = PageID(QStringLiteral("Home"));
        const QByteArray cipher =
            ReadFileBytes(Target + QStringLiteral("/Demo/resources/") + home + QStringLiteral(".png"));
        // The enciphered image keeps its ".png" name, so only the content tells it apart.
        // Decryption gives an empty optional on failure, which is checked before the bytes are
        // read as a picture.
        const std::optional<QByteArray> plain = TDesUtil::DecryptBytes(cipher, QStringLiteral("k3y"));
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(QImage::fromData(*plain, "PNG").size(), QSize(360, 640));
        // Without this the test could pass on a plain file. The hex escape ends at the "P", which
        // is no hex digit, so the prefix is the four bytes that open a PNG file.
        EXPECT_FALSE(cipher.startsWith("\x89PNG"));
    }

    TEST_F(ExportHtmlTest, NumbersAreShortAndNeverInExponentForm)
    {
        EXPECT_EQ(TExportHtml::FloatText(40), QStringLiteral("40"));
        EXPECT_EQ(TExportHtml::FloatText(157.5), QStringLiteral("157.5"));
        // In float arithmetic this is about 0.30000001, and the surplus digits must not reach the
        // document.
        EXPECT_EQ(TExportHtml::FloatText(0.1f * 3), QStringLiteral("0.3"));
        EXPECT_EQ(TExportHtml::FloatText(20 * 1.6f), QStringLiteral("32"));
        // The shortest form of this number is "1e+05", which is what a general number format may
        // choose. The coordinates need plain digits.
        EXPECT_EQ(TExportHtml::FloatText(100000), QStringLiteral("100000"));
        // The sign of a negative zero is dropped, so "-0" never appears among the coordinates.
        EXPECT_EQ(TExportHtml::FloatText(-0.0), QStringLiteral("0"));
        EXPECT_EQ(TExportHtml::AnimationName(AmIris), QStringLiteral("iris"));
        // A number that stands for no known animation falls back to "none" instead of failing.
        EXPECT_EQ(TExportHtml::AnimationName(11), QStringLiteral("none"));
    }

} // namespace
} // namespace vantplex::test
