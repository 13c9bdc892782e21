// The Linux demo package of a saved project, lean (its program without debugging data),
// unpacked and started on a desktop of its own: the demo plays its first page full-window
// with the package's own libraries and follows its link, unpacked into
// a private preview folder that goes when the close button ends it; two started at once
// use two folders; a killed demo's folder goes at the next start, never one in use; the
// program without its demo file is the editor.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <zip.h>

#include "components/VantComModels.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/ZipTools.h"
#include "harness/XvfbSession.h"
#include "project/FakeProjectDisplay.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantFactory.h"
#include "project/manager/ProjectManager.h"
#include "render/export/ExportApp.h"
#include "support/CraftedArchive.h"
#include "support/DemoPackageParts.h"
#include "support/Sanitizers.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    const QRgb KPreviewFill = qRgb(0xC4, 0xC4, 0xC4);

    // Unpacks the archive, giving every entry stored as executable its mode back.
    void UnpackWithModes(const QString& AZip, const QString& AFolder)
    {
        ExtractZipSafely(AZip, AFolder);
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(AZip).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(archive, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes);
            const QString file =
                AFolder + QLatin1Char('/') + QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
            if (system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0100))
                QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        }
        zip_discard(archive);
    }

    // The preview folders of a session's program.
    QStringList DemoFolders(const TXvfbSession& ASession)
    {
        return QDir(ASession.VantplexData() + QStringLiteral("/preview"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The part of the picture filled with the preview's background.
    QRect PreviewArea(const QImage& APicture)
    {
        QRect area;
        const QImage picture = APicture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (line[x] == KPreviewFill)
                    area |= QRect(x, y, 1, 1);
        }
        return area;
    }

    // Pixels of the colour inside the rectangle.
    int CountColour(const QImage& APicture, const QRect& ARect, QRgb AColour)
    {
        const QImage picture = APicture.convertToFormat(QImage::Format_RGB32);
        int count = 0;
        const QRect rect = ARect & picture.rect();
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += line[x] == AColour;
        }
        return count;
    }

    class DemoApp : public ::testing::Test {
    protected:
        // One package for the suite: the fixture project "Demo" packed with the built program.
        static void SetUpTestSuite()
        {
            Package = std::make_unique<QTemporaryDir>();
            const QString root = Package->path();
            InstallProjectServices();
            TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
            ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
            TScopedFakeDisplays displays;
            const QString project = root + QStringLiteral("/Demo.vx");
            ASSERT_TRUE(CopyFixture(QStringLiteral("render/export/Demo.vx"), project));
            WriteFileBytes(root + QStringLiteral("/lib/icons/sketch/b.vki"), "icon");
            SetIconLibPath(root + QStringLiteral("/lib"));
            {
                TProjectManager manager;
                ASSERT_TRUE(manager.OpenProject(nullptr, project, false));
                TVantExportAppResource resource(QFileInfo(AppBinary()).path() + QStringLiteral("/dat"));
                resource.SetCacheFolder(root + QStringLiteral("/cache"));
                ASSERT_TRUE(resource.HasLinuxRuntime()) << "the build gathers dat/linux-runtime";
                auto* packer = static_cast<TVantExportLinuxAppResource*>(resource.Linux());
                packer->SetProgramPath(AppBinary());
                const QString zip = packer->PackSource(&manager, root + QStringLiteral("/out"));
                ASSERT_EQ(zip, root + QStringLiteral("/out/Demo-Linux.zip"));
                Parts = DemoPackagePartsOf(zip, QStringLiteral("Demo/bin/Demo"));
                UnpackWithModes(zip, root + QStringLiteral("/pkg"));
            }
            SetIconLibPath(QString());
            DemoBytes = ReadFileBytes(project);
        }
        static void TearDownTestSuite() { Package.reset(); }

        static QString Launcher() { return Package->path() + QStringLiteral("/pkg/Demo/Demo"); }

        // The preview folder a started demo made, once its project is there.
        static QString WaitForDemoFolder(const TXvfbSession& ASession, const QStringList& AKnown = {})
        {
            QString found;
            WaitUntil([&] {
                for (const QString& name : DemoFolders(ASession)) {
                    const QString folder = ASession.VantplexData() + QStringLiteral("/preview/") + name;
                    if (!AKnown.contains(name) && ReadFileBytes(folder + QStringLiteral("/Demo.vx")) == DemoBytes) {
                        found = folder;
                        return true;
                    }
                }
                return false;
            });
            return found;
        }

        static inline std::unique_ptr<QTemporaryDir> Package;
        static inline QByteArray DemoBytes;
        static inline TDemoPackageParts Parts;
    };

    // A package is small enough to send around: its program carries no debugging
    // information (no file over 40 MB unpacked, the whole under 45 MB). The sanitizers'
    // instrumentation makes the program several times larger: there, the rest of the
    // package keeps its own bound.
    TEST_F(DemoApp, ThePackageIsLean)
    {
        RecordProperty("package_bytes", QString::number(Parts.Whole).toStdString());
        RecordProperty("program_bytes", QString::number(Parts.Program).toStdString());
        RecordProperty("largest_file", Parts.LargestEntry.toStdString());
        RecordProperty("largest_file_bytes", QString::number(Parts.LargestEntryBytes).toStdString());
        EXPECT_GT(Parts.Program, 0) << "the package holds its program";
        EXPECT_LE(Parts.Rest(), KDemoPackageRestBound);
        if (!KSanitizedBuild) {
            EXPECT_LE(Parts.Whole, KDemoPackageBound);
            EXPECT_LE(Parts.LargestEntryBytes, KDemoPackageLargestFileBound) << Parts.LargestEntry.toStdString();
        }
    }

    TEST_F(DemoApp, TheStartedPackagePlaysTheFirstPageWithItsOwnLibrariesAndItsCloseButtonEndsIt)
    {
        ASSERT_TRUE(QFileInfo(Launcher()).isExecutable());
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        // An editor of this user has a project open: its mark in the shared settings stays.
        const QString options = session.VantplexData() + QStringLiteral("/options.vko");
        ASSERT_TRUE(QDir().mkpath(session.VantplexData()));
        WriteFileBytes(options, R"({"optionfile": {"version": 2}, "app": {"openFilename": "/home/x/editor.vx"}})");
        TAppProcess app(session, Launcher(), {}, session.Environment());
        const TXWindow window = app.WaitForWindow();
        ASSERT_NE(window, 0u) << app.Output().toStdString();

        const QString folder = WaitForDemoFolder(session);
        ASSERT_FALSE(folder.isEmpty()) << DemoFolders(session).join(' ').toStdString();
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{10}$").match(QFileInfo(folder).fileName()).hasMatch());
        const QString maps = QString::fromUtf8(ReadFileBytes(QStringLiteral("/proc/%1/maps").arg(app.Pid())));
        const QString ownCore =
            QFileInfo(Package->path() + QStringLiteral("/pkg/Demo/lib")).canonicalFilePath() + "/libQt6Core.so.6";
        EXPECT_TRUE(maps.contains(ownCore)) << "Qt comes from the package";

        // Full-window preview of "Home": the phone page (white) on the preview's grey with the
        // page's blue 100 x 40 button on it, at its actual size.
        EXPECT_TRUE(WaitUntil([&] { return session.WindowStates(window).contains("_NET_WM_STATE_FULLSCREEN"); }))
            << session.WindowStates(window).join(' ').toStdString();
        QImage picture;
        QRect area;
        EXPECT_TRUE(WaitUntil([&] {
            picture = session.Grab(window);
            area = PreviewArea(picture);
            return area.width() > 800 && CountColour(picture, area, qRgb(0xFF, 0xFF, 0xFF)) > 150000 &&
                CountColour(picture, area, qRgb(0x42, 0xA5, 0xF5)) == 100 * 40;
        })) << area.width()
            << " " << CountColour(picture, area, qRgb(0xFF, 0xFF, 0xFF)) << " "
            << CountColour(picture, area, qRgb(0x42, 0xA5, 0xF5));
        // Without the editor's bars, the preview fills the window from its top to its bottom.
        EXPECT_EQ(area.top(), 0);
        EXPECT_EQ(area.bottom(), picture.height() - 1);
        // The window carries the project's name.
        EXPECT_EQ(session.WindowName(window), QStringLiteral("Demo"));

        // Its link plays: a click on the button shows P1, an empty page.
        QRect button;
        {
            const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (shown.pixel(x, y) == qRgb(0x42, 0xA5, 0xF5))
                        button |= QRect(x, y, 1, 1);
        }
        ASSERT_FALSE(button.isEmpty());
        session.Run("xdotool",
                    {"mousemove", "--window", QString::number(window), QString::number(button.center().x()),
                     QString::number(button.center().y()), "click", "1"});
        EXPECT_TRUE(WaitUntil([&] {
            picture = session.Grab(window);
            return CountColour(picture, area, qRgb(0x42, 0xA5, 0xF5)) == 0 &&
                CountColour(picture, area, qRgb(0xFF, 0xFF, 0xFF)) > 150000;
        })) << CountColour(picture, area, qRgb(0x42, 0xA5, 0xF5));

        // The toolbar's close button sits at the right of the preview's top edge.
        const QPoint close = area.topRight() + QPoint(-10 - 20, 6 + 20);
        session.Run("xdotool",
                    {"mousemove", "--window", QString::number(window), QString::number(close.x()),
                     QString::number(close.y()), "click", "1"});
        ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
        EXPECT_FALSE(app.Crashed());
        EXPECT_EQ(app.ExitCode(), 0) << app.Output().toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder));
        const QJsonObject stored = QJsonDocument::fromJson(ReadFileBytes(options)).object();
        EXPECT_EQ(stored.value("app").toObject().value("openFilename").toString(), QStringLiteral("/home/x/editor.vx"));
    }

    TEST_F(DemoApp, TwoStartedAtOnceUseTwoFolders)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        TAppProcess first(session, Launcher(), {}, session.Environment());
        TAppProcess second(session, Launcher(), {}, session.Environment());
        const TXWindow one = first.WaitForWindow();
        const TXWindow two = second.WaitForWindow();
        ASSERT_NE(one, 0u) << first.Output().toStdString();
        ASSERT_NE(two, 0u) << second.Output().toStdString();
        const QString a = WaitForDemoFolder(session);
        const QString b = WaitForDemoFolder(session, {QFileInfo(a).fileName()});
        ASSERT_FALSE(a.isEmpty());
        ASSERT_FALSE(b.isEmpty()) << DemoFolders(session).join(' ').toStdString();
        EXPECT_NE(a, b);
        // Links put into a preview folder are removed with it; what they point to stays.
        const QString outside = Package->path() + QStringLiteral("/outside");
        WriteFileBytes(outside + QStringLiteral("/keep.txt"), "keep");
        ASSERT_TRUE(QFile::link(outside, a + QStringLiteral("/folder-link")));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), a + QStringLiteral("/icons/file-link")));
        for (TAppProcess* app : {&first, &second}) {
            app->CloseWindow(app == &first ? one : two);
            ASSERT_TRUE(app->WaitForExit()) << app->Output().toStdString();
            EXPECT_EQ(app->ExitCode(), 0);
        }
        EXPECT_TRUE(DemoFolders(session).isEmpty()) << DemoFolders(session).join(' ').toStdString();
        EXPECT_EQ(ReadFileBytes(outside + QStringLiteral("/keep.txt")), "keep");
    }

    TEST_F(DemoApp, AKilledDemoLeavesItsFolderOnlyUntilTheNextStartWhichSparesOnesInUse)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        TAppProcess running(session, Launcher(), {}, session.Environment());
        ASSERT_NE(running.WaitForWindow(), 0u) << running.Output().toStdString();
        const QString inUse = WaitForDemoFolder(session);
        ASSERT_FALSE(inUse.isEmpty());

        QString killed;
        {
            TAppProcess victim(session, Launcher(), {}, session.Environment());
            ASSERT_NE(victim.WaitForWindow(), 0u) << victim.Output().toStdString();
            killed = WaitForDemoFolder(session, {QFileInfo(inUse).fileName()});
            ASSERT_FALSE(killed.isEmpty());
            ASSERT_EQ(::kill(pid_t(victim.Pid()), SIGTERM), 0);
            ASSERT_TRUE(victim.WaitForExit());
        }
        ASSERT_TRUE(QFileInfo(killed + QStringLiteral("/Demo.vx")).isFile()) << "the kill left the copy";

        // The next start of a demo removes the copy that nobody holds, and only that one.
        TAppProcess next(session, Launcher(), {}, session.Environment());
        const TXWindow window = next.WaitForWindow();
        ASSERT_NE(window, 0u) << next.Output().toStdString();
        const QString fresh = WaitForDemoFolder(session, {QFileInfo(inUse).fileName(), QFileInfo(killed).fileName()});
        EXPECT_FALSE(fresh.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_TRUE(QFileInfo(inUse + QStringLiteral("/Demo.vx")).isFile());
        EXPECT_TRUE(running.IsRunning());
        next.CloseWindow(window);
        ASSERT_TRUE(next.WaitForExit()) << next.Output().toStdString();
        running.Kill();
    }

    TEST_F(DemoApp, TheProgramWithoutItsDemoFileIsTheEditor)
    {
        // The package's program alone, in a folder without the demo file beside it.
        const QString program = Package->path() + QStringLiteral("/pkg/Demo/bin/Demo");
        const QString alone = Package->path() + QStringLiteral("/pkg/Demo/editor/Demo");
        QDir().mkpath(QFileInfo(alone).path());
        ASSERT_TRUE(QFile::copy(program, alone));
        // The editor needs its icon folder beside it (the package carries the icons of its
        // demo only, for the player).
        QDir().mkpath(Package->path() + QStringLiteral("/pkg/Demo/editor/libs/icons"));
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        QProcessEnvironment environment = session.Environment();
        environment.insert("LD_LIBRARY_PATH", Package->path() + QStringLiteral("/pkg/Demo/lib"));
        TAppProcess app(session, alone, {}, environment);
        const TXWindow window = app.WaitForWindow();
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        EXPECT_TRUE(WaitUntil([&] {
            const QStringList states = session.WindowStates(window);
            return states.contains("_NET_WM_STATE_MAXIMIZED_VERT") && !states.contains("_NET_WM_STATE_FULLSCREEN");
        })) << session.WindowStates(window).join(' ').toStdString();
        EXPECT_EQ(session.WindowName(window), QStringLiteral("Vantplex"));
        EXPECT_TRUE(DemoFolders(session).isEmpty());
        app.CloseWindow(window);
        ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
        EXPECT_EQ(app.ExitCode(), 0);
    }

    TEST_F(DemoApp, AnIconEntryLeadingOutEndsTheStartWithAnEmptiedFolderAndNothingOutside)
    {
        const QByteArray program = ReadFileBytes(AppBinary());
        const QByteArray icons =
            CraftArchive({TCraftedEntry(QStringLiteral("a.vki"), "a"), TCraftedEntry(QStringLiteral("../x"), "out")});
        const QByteArray project = "project";
        QByteArray trailer(32, '\0');
        qToLittleEndian<qint64>(program.size(), trailer.data());
        qToLittleEndian<qint64>(icons.size(), trailer.data() + 8);
        qToLittleEndian<qint64>(project.size(), trailer.data() + 16);
        qToLittleEndian<qint64>(DemoTrailerKey, trailer.data() + 24);
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("bin/Hostile"));
        WriteFileBytes(file, program + icons + project + trailer);
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        // Its own per-user folders; it ends before it needs a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"data", "config", "cache", "runtime"})
            QDir().mkpath(root.filePath(QStringLiteral("user/") + QLatin1String(name)));
        QFile::setPermissions(root.filePath(QStringLiteral("user/runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_DATA_HOME", root.filePath(QStringLiteral("user/data")));
        environment.insert("XDG_CONFIG_HOME", root.filePath(QStringLiteral("user/config")));
        environment.insert("XDG_CACHE_HOME", root.filePath(QStringLiteral("user/cache")));
        environment.insert("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("user/runtime")));
        environment.insert("QT_QPA_PLATFORM", "offscreen");

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(file, {});
        ASSERT_TRUE(process.waitForFinished(kAppWaitMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardError().contains("The demo cannot be unpacked"));
        const QString preview = root.filePath(QStringLiteral("user/data/Vantplex2/preview"));
        const QStringList folders = QDir(preview).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(folders.size(), 1) << preview.toStdString();
        EXPECT_TRUE(FilesBelow(preview).isEmpty()) << FilesBelow(preview).join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(preview + QStringLiteral("/x")));
    }

} // namespace
} // namespace vantplex::test
