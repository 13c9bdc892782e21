// The HTML demo player in a real browser: the fixture projects exported with the program's
// own template (dat/htmlTemplate.dat, packed from html-player/) and played in headless
// chromium by tests/player-web/player_web.py, which checks what the page shows and does and
// writes screenshots (a phone's view among them); here the screenshots are compared with the
// exported page images and kept as gallery sheets. One browser session plays every package.
#include "RenderFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <zip.h>

#include "render/export/Export2HtmlTool.h"
#include "render/export/ExportHtml.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    const QString KPlayerTemplate = QStringLiteral(VANTPLEX_HTML_TEMPLATE);

    // The entry names of a ZIP archive in their order.
    QStringList PlayerZipEntries(const QString& APath)
    {
        QStringList names;
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(APath).constData(), ZIP_RDONLY, &error);
        if (!archive)
            return names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
            names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
        zip_discard(archive);
        return names;
    }

    // True when apt knows a chromium package that could be installed: its absence is then a
    // fault of the machine's set-up, not a reason to skip.
    bool ChromiumInstallable()
    {
        QProcess apt;
        apt.start(QStringLiteral("apt-cache"), {QStringLiteral("policy"), QStringLiteral("chromium")});
        if (!apt.waitForFinished(30000) || apt.exitCode() != 0)
            return false;
        const QString policy = QString::fromUtf8(apt.readAllStandardOutput());
        return policy.contains(QStringLiteral("Candidate:")) && !policy.contains(QStringLiteral("Candidate: (none)"));
    }

    QRect PlayerRect(const QJsonValue& AValue)
    {
        const QJsonObject rect = AValue.toObject();
        return QRect(
            qFloor(rect[QStringLiteral("x")].toDouble() + 0.5), qFloor(rect[QStringLiteral("y")].toDouble() + 0.5),
            qFloor(rect[QStringLiteral("w")].toDouble() + 0.5), qFloor(rect[QStringLiteral("h")].toDouble() + 0.5));
    }

    bool PlayerColoursNear(QRgb AOne, QRgb ATwo)
    {
        return qAbs(qRed(AOne) - qRed(ATwo)) <= 6 && qAbs(qGreen(AOne) - qGreen(ATwo)) <= 6 &&
            qAbs(qBlue(AOne) - qBlue(ATwo)) <= 6;
    }

    class PlayerWebTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            ExportHtmlDataFolderHook() = [] { return QFileInfo(KPlayerTemplate).path(); };
            ExportHtmlOpenFolderHook() = [](const QUrl&) {};
        }
        void TearDown() override
        {
            ExportHtmlDataFolderHook() = [] { return GetResourceDataPath(); };
            ExportHtmlOpenFolderHook() = nullptr;
            RenderTest::TearDown();
        }

        // Exports every page of the fixture project into AFolder at the scale; the package's
        // folder.
        QString Export(const QString& AFixture, const QString& AFolder, float AScale)
        {
            if (Manager) {
                RenderTest::TearDown();
                RenderTest::SetUp();
            }
            QDir().mkpath(AFolder);
            OpenProjectCopy(QStringLiteral("render/export/") + AFixture, AFolder);
            auto job = std::make_unique<TExportHtml>(Worker, Manager->GetMainModule()->Items());
            job->FExportSetting.TargetFloder = AFolder;
            job->FExportSetting.Scale = AScale;
            QStringList failures;
            int successes = 0;
            job->FSuccessProc = [&] { ++successes; };
            job->FFailProc = [&](const QString& AError) { failures << AError; };
            job->Start();
            EXPECT_EQ(successes, 1) << failures.join('|').toStdString();
            return AFolder + QLatin1Char('/') + Manager->GetName();
        }

        QString PageID(const QString& ATitle) const
        {
            TVantPage* page = Manager->Finder.FindPageByTitle(ATitle);
            return page ? page->GetID() : QString();
        }

        QTemporaryDir Temp;
    };

    TEST_F(PlayerWebTest, TheTemplateHoldsThePlayerWithIndexFirst)
    {
        const QStringList entries = PlayerZipEntries(KPlayerTemplate);
        ASSERT_FALSE(entries.isEmpty()) << KPlayerTemplate.toStdString();
        EXPECT_EQ(entries.first(), QStringLiteral("index.html"));
        for (const char* name :
             {"js/data.js", "js/player.js", "css/player.css", "frames/ios-normal.svg", "frames/ios-wireframe.svg",
              "frames/android-normal.svg", "frames/android-wireframe.svg"})
            EXPECT_TRUE(entries.contains(QLatin1String(name))) << name;
        EXPECT_FALSE(entries.contains(QStringLiteral("README.md")));

        // The data script is the marker's only home, as the export expects.
        const QString folder = Temp.filePath(QStringLiteral("unpacked"));
        ExtractZipSafely(KPlayerTemplate, folder);
        EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/js/data.js")).trimmed(),
                  "window.VANT_DATA = JSON.parse(" + ExportHtmlDataMarker.toUtf8() + ");");
        const QByteArray page = ReadFileBytes(folder + QStringLiteral("/index.html"));
        EXPECT_TRUE(page.contains("default-src 'none'; script-src 'self' file:; style-src 'self' file:; "
                                  "img-src 'self' file: data:"));
        for (const char* unwanted : {"http://", "https://", "<style", " style=", " onclick", " onload"})
            EXPECT_FALSE(page.contains(unwanted)) << unwanted;
        const QByteArray script = ReadFileBytes(folder + QStringLiteral("/js/player.js"));
        for (const char* unwanted : {"eval(", "new Function", "innerHTML", "insertAdjacentHTML", "document.write"})
            EXPECT_FALSE(script.contains(unwanted)) << unwanted;
    }

    TEST_F(PlayerWebTest, ExportedPackagesPlayInChromium)
    {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty()) {
            if (ChromiumInstallable())
                FAIL() << "chromium is missing but installable: run scripts/install-deps.sh";
            GTEST_SKIP() << "chromium cannot be installed on this system";
        }
        const QString desktop = Export(QStringLiteral("Links.vx"), Temp.filePath(QStringLiteral("desktop")), 2);
        const QString demo = Export(QStringLiteral("Demo.vx"), Temp.filePath(QStringLiteral("demo")), 1);
        ASSERT_FALSE(HasFailure());
        const QString home = PageID(QStringLiteral("Home"));
        const QString p1 = PageID(QStringLiteral("P1"));
        // P1 is an empty page like Home; a coloured P1 tells the two apart on the screen.
        const QRgb p1Colour = qRgb(0x2E, 0x7D, 0x32);
        {
            QImage coloured(360, 640, QImage::Format_RGB32);
            coloured.fill(p1Colour);
            ASSERT_TRUE(coloured.save(demo + QStringLiteral("/resources/") + p1 + QStringLiteral(".png")));
        }

        const QString out = Temp.filePath(QStringLiteral("browser"));
        QProcess driver;
        driver.setProcessChannelMode(QProcess::MergedChannels);
        driver.start(QStringLiteral("python3"),
                     {QStringLiteral(VANTPLEX_PLAYER_WEB_DIR "/player_web.py"), QStringLiteral("--chromium"), chromium,
                      QStringLiteral("--demo"), demo, QStringLiteral("--desktop"), desktop, QStringLiteral("--out"),
                      out});
        ASSERT_TRUE(driver.waitForFinished(300000)) << "the browser run did not end";
        const QString output = QString::fromUtf8(driver.readAll());
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(driver.exitCode(), 0) << output.toStdString();

        const QJsonObject facts = QJsonDocument::fromJson(ReadFileBytes(out + QStringLiteral("/results.json")))
                                      .object()[QStringLiteral("facts")]
                                      .toObject();
        ASSERT_FALSE(facts.isEmpty()) << output.toStdString();

        // Home drawn at its size where the player put it: the screenshot below the button
        // (the link area tints the button) is the exported image.
        const QImage phone(out + QStringLiteral("/phone.png"));
        const QImage homeImage(demo + QStringLiteral("/resources/") + home + QStringLiteral(".png"));
        ASSERT_FALSE(phone.isNull());
        ASSERT_EQ(homeImage.size(), QSize(360, 640));
        const QRect image = PlayerRect(facts[QStringLiteral("phone")].toObject()[QStringLiteral("image")]);
        ASSERT_EQ(image.size(), QSize(360, 640));
        const QRect below(0, 160, 360, 700 - image.y() - 160);
        ASSERT_GT(below.height(), 100);
        const TPictureDifference shown =
            ComparePictures(homeImage.copy(below).convertToFormat(QImage::Format_ARGB32),
                            phone.copy(below.translated(image.topLeft())).convertToFormat(QImage::Format_ARGB32), 8);
        EXPECT_EQ(shown.Pixels, 0) << "differs in " << shown.Area.x() << "," << shown.Area.y() << " "
                                   << shown.Area.width() << "x" << shown.Area.height();

        // Half-way through the push, Home's right half and P1's left half side by side.
        const QJsonObject transition = facts[QStringLiteral("transition")].toObject();
        const QRect screen = PlayerRect(transition[QStringLiteral("screen")]);
        const QRect arriving = PlayerRect(transition[QStringLiteral("arriving")]);
        const QRect leaving = PlayerRect(transition[QStringLiteral("leaving")]);
        EXPECT_NEAR(arriving.x() - screen.x(), 180, 1);
        EXPECT_NEAR(leaving.x() - screen.x(), -180, 1);
        const QImage held(out + QStringLiteral("/transition.png"));
        ASSERT_FALSE(held.isNull());
        for (int y : {40, 300, 520}) {
            if (screen.y() + y >= held.height())
                continue;
            for (int x : {10, 90, 170})
                EXPECT_TRUE(PlayerColoursNear(held.pixel(screen.x() + x, screen.y() + y), homeImage.pixel(x + 180, y)))
                    << "Home at " << x << "," << y;
            for (int x : {190, 270, 350})
                EXPECT_TRUE(PlayerColoursNear(held.pixel(screen.x() + x, screen.y() + y), p1Colour))
                    << "P1 at " << x << "," << y;
        }

        // The desktop page at its page size, the comment component outside it at its place.
        const QJsonObject desktopFacts = facts[QStringLiteral("desktop")].toObject();
        const QRect page = PlayerRect(desktopFacts[QStringLiteral("image")]);
        EXPECT_EQ(page.size(), QSize(800, 600));
        EXPECT_EQ(PlayerRect(desktopFacts[QStringLiteral("comment")]), QRect(page.x() + 700, page.y() + 300, 200, 50));

        // On a phone (390 x 844, touch) Home fills the width from the screen's top-left corner.
        const QRect touch = PlayerRect(facts[QStringLiteral("touch")].toObject()[QStringLiteral("image")]);
        EXPECT_EQ(touch, QRect(0, 0, 390, 693));
        // Held sideways (844 x 390, touch) the page's whole screen stands within the height.
        const QRect sideways = PlayerRect(facts[QStringLiteral("sideways")]);
        EXPECT_EQ(sideways.y(), 0);
        EXPECT_EQ(sideways.height(), 390);
        EXPECT_NEAR(sideways.width(), 219, 1);

        // The sheets: the phone fitted into the window, the desktop page, the tree open on P2,
        // and the phone's own view with its panel closed.
        const std::pair<const char*, const char*> sheets[] = {
            {"fit", "phone"}, {"desktop", "desktop"}, {"tree", "tree"}, {"touch", "touch"}};
        for (const auto& [file, sheet] : sheets) {
            const QImage shot(out + QLatin1Char('/') + QLatin1String(file) + QStringLiteral(".png"));
            ASSERT_FALSE(shot.isNull()) << file;
            const QString difference = SaveGalleryPicture(shot, QStringLiteral("html-player-") + QLatin1String(sheet));
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        }
    }

} // namespace
} // namespace vantplex::test
