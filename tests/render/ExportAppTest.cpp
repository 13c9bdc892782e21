// The demo-application packers on a saved fixture project with stub viewer archives and a
// small icon folder: the Windows file behind its trailer, the macOS bundle with the project
// added, the Linux folder with launcher, program, demo file and the runtime packed once into
// the cache; failures naming the file and the reason, and a cancelled packing; the reader on
// packed, damaged and hostile files, restoring into fresh private preview folders, and the
// sweep of the folders whose demo has gone.
#include "RenderFixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>
#include <zip.h>

#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/ZipTools.h"
#include "render/export/DemoRuntimeCache.h"
#include "render/export/ExportApp.h"
#include "support/CraftedArchive.h"

namespace vantplex::test {
namespace {

    struct TAppZipEntry {
        QByteArray Bytes;
        quint32 UnixMode = 0;
    };

    // Every entry of an archive with its bytes and its Unix permissions (0 when none).
    QMap<QString, TAppZipEntry> AppZipEntries(const QString& APath)
    {
        QMap<QString, TAppZipEntry> entries;
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(APath).constData(), ZIP_RDONLY, &error);
        if (!archive) {
            ADD_FAILURE() << "cannot open " << APath.toStdString();
            return entries;
        }
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(archive, zip_uint64_t(i), 0, &st);
            TAppZipEntry entry;
            entry.Bytes.resize(qsizetype(st.size));
            zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
            if (file) {
                zip_fread(file, entry.Bytes.data(), st.size);
                zip_fclose(file);
            }
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes);
            if (system == ZIP_OPSYS_UNIX)
                entry.UnixMode = (attributes >> 16) & 07777;
            entries.insert(QString::fromUtf8(st.name), entry);
        }
        zip_discard(archive);
        return entries;
    }

    QByteArray Trailer(qint64 AE, qint64 AI, qint64 AP, qint64 AKey)
    {
        QByteArray bytes(32, '\0');
        qToLittleEndian<qint64>(AE, bytes.data());
        qToLittleEndian<qint64>(AI, bytes.data() + 8);
        qToLittleEndian<qint64>(AP, bytes.data() + 16);
        qToLittleEndian<qint64>(AKey, bytes.data() + 24);
        return bytes;
    }

    TDemoTrailer TrailerOf(const QByteArray& AFile)
    {
        TDemoTrailer trailer;
        const char* data = AFile.constData() + AFile.size() - 32;
        trailer.ExeSource = qFromLittleEndian<qint64>(data);
        trailer.IconLibSource = qFromLittleEndian<qint64>(data + 8);
        trailer.ProjectSource = qFromLittleEndian<qint64>(data + 16);
        trailer.Key = qFromLittleEndian<qint64>(data + 24);
        return trailer;
    }

    // The objcopy processes this one started that are still there (not waited for), by
    // process number: other programs this test program started (other tests' helpers) do
    // not count. A process is named after the file it was started from (the system's
    // objcopy, or a script of that name), kept after it ended until it is waited for.
    QStringList ObjcopyChildren()
    {
        QStringList children;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QByteArray stat = ReadFileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
            // "pid (name) state ppid ...": the name may hold blanks, the fields after it not.
            const qsizetype open = stat.indexOf('(');
            const qsizetype close = stat.lastIndexOf(')');
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            if (open > 0 && close > open && fields.size() > 1 && fields[1].toLongLong() == qint64(getpid()) &&
                stat.mid(open + 1, close - open - 1) == "objcopy")
                children << pid;
        }
        return children;
    }

    // The preview folders made so far.
    QStringList PreviewFolders()
    {
        return QDir(GetPreviewPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    class ExportAppTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            Dat = Temp.filePath(QStringLiteral("dat"));
            Target = Temp.filePath(QStringLiteral("out"));
            QDir().mkpath(Dat);
            {
                TZipWriter windows(Dat + QStringLiteral("/WindowsApp.zip"));
                windows.AddData(QStringLiteral("Vantplex.exe"), Viewer);
                windows.Commit();
                TZipWriter mac(Dat + QStringLiteral("/MacApp.zip"));
                mac.AddData(QStringLiteral("Vantplex.app/Contents/Info.plist"), "<plist/>");
                mac.Commit();
            }
            const QString icons = Temp.filePath(QStringLiteral("lib/icons"));
            WriteFileBytes(icons + QStringLiteral("/a.vki"), "icon a");
            WriteFileBytes(icons + QStringLiteral("/sketch/b.vki"), QByteArray(5000, 'b'));
            WriteFileBytes(icons + QStringLiteral("/wireframe/c.vki"), "icon c");
            SetIconLibPath(Temp.filePath(QStringLiteral("lib")));
            QDir(GetPreviewPath()).removeRecursively();
        }
        void TearDown() override
        {
            SetIconLibPath(QString());
            QDir(GetPreviewPath()).removeRecursively();
            RenderTest::TearDown();
        }

        void OpenDemo() { OpenProjectCopy(QStringLiteral("render/export/Demo.vx"), Temp.path()); }
        QByteArray DemoBytes() const { return ReadFileBytes(Temp.filePath(QStringLiteral("Demo.vx"))); }

        // A program file: the stub viewer, the icon archive's bytes, the project, a trailer.
        QString PackedFile(const QByteArray& AIcons, const QByteArray& AProject)
        {
            const QString path = Temp.filePath(QStringLiteral("packed.bin"));
            WriteFileBytes(path,
                           Viewer + AIcons + AProject +
                               Trailer(Viewer.size(), AIcons.size(), AProject.size(), DemoTrailerKey));
            return path;
        }

        // An objcopy that never ends, in Temp: it waits, in the script's own process, for a
        // writer to a pipe that nobody opens.
        void MakeEndlessObjcopy(QString& APath)
        {
            const QString pipe = Temp.filePath(QStringLiteral("never"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            APath = Temp.filePath(QStringLiteral("objcopy"));
            WriteFileBytes(APath, "#!/bin/sh\nread line < '" + QFile::encodeName(pipe) + "'\n");
            ASSERT_TRUE(QFile::setPermissions(APath, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        QTemporaryDir Temp;
        QString Dat;
        QString Target;
        const QByteArray Viewer = QByteArray(1000, char(0xAB));
    };

    TEST_F(ExportAppTest, TheWindowsFileIsTheViewerTheIconsTheProjectAndTheTrailer)
    {
        OpenDemo();
        TVantExportAppResource resource(Dat);
        const QString path = resource.Windows()->PackSource(Manager.get(), Target);
        EXPECT_EQ(path, Target + QStringLiteral("/Demo-Win.zip"));
        const auto entries = AppZipEntries(path);
        ASSERT_EQ(entries.keys(), QStringList{QStringLiteral("Demo.exe")});
        const QByteArray exe = entries.first().Bytes;
        ASSERT_GT(exe.size(), 1032);
        const TDemoTrailer trailer = TrailerOf(exe);
        EXPECT_EQ(trailer.ExeSource, 1000);
        EXPECT_EQ(trailer.Key, 1234567890);
        EXPECT_EQ(trailer.ExeSource + trailer.IconLibSource + trailer.ProjectSource + 32, exe.size());
        EXPECT_EQ(exe.left(1000), Viewer);
        EXPECT_EQ(exe.mid(1000 + trailer.IconLibSource, trailer.ProjectSource), DemoBytes());

        const QString iconZip = Temp.filePath(QStringLiteral("icons.zip"));
        WriteFileBytes(iconZip, exe.mid(1000, trailer.IconLibSource));
        QStringList names = AppZipEntries(iconZip).keys();
        EXPECT_EQ(names, (QStringList{"a.vki", "sketch/b.vki", "wireframe/c.vki"}));
        // The temporary files are gone.
        EXPECT_FALSE(QFileInfo::exists(GetTempPath() + QStringLiteral("/demo.tmp")));
        EXPECT_FALSE(QFileInfo::exists(GetTempPath() + QStringLiteral("/__icon_lib_.zip")));

        // The reader finds the demo in it and restores the project and the icons.
        const QString program = Temp.filePath(QStringLiteral("Demo.exe"));
        WriteFileBytes(program, exe);
        auto* reader = static_cast<TVantExportWinAppResource*>(resource.Default());
        reader->SetExecutablePath(program);
        EXPECT_TRUE(reader->GetIsPreview());
        TAppRestoreParams params;
        ASSERT_TRUE(reader->ResotreSource(params));
        EXPECT_EQ(QFileInfo(params.PreviewDir).path(), GetPreviewPath());
        EXPECT_TRUE(QFileInfo(params.PreviewDir).fileName().contains(QRegularExpression("^[A-Za-z0-9]{10}$")));
        EXPECT_EQ(QFileInfo(params.PreviewDir).permissions() & 0x0077, 0) << "only for this user";
        // The project takes the program's name, which the player shows.
        EXPECT_EQ(params.ProjectPath, params.PreviewDir + QStringLiteral("/Demo.vx"));
        EXPECT_EQ(params.IconLibPath, params.PreviewDir);
        EXPECT_EQ(ReadFileBytes(params.ProjectPath), DemoBytes());
        EXPECT_EQ(ReadFileBytes(params.PreviewDir + QStringLiteral("/icons/sketch/b.vki")), QByteArray(5000, 'b'));
        EXPECT_EQ(FilesBelow(params.PreviewDir),
                  (QStringList{"Demo.vx", "icons/a.vki", "icons/sketch/b.vki", "icons/wireframe/c.vki"}));

        // A second start unpacks into a folder of its own.
        TAppRestoreParams second;
        ASSERT_TRUE(reader->ResotreSource(second));
        EXPECT_NE(second.PreviewDir, params.PreviewDir);
        EXPECT_EQ(PreviewFolders().size(), 2);
    }

    TEST_F(ExportAppTest, TheMacArchiveIsTheBundleWithTheProjectAddedBesideTheWindowsOne)
    {
        OpenDemo();
        TVantExportAppResource resource(Dat);
        resource.Windows()->PackSource(Manager.get(), Target);
        const QString path = resource.Mac()->PackSource(Manager.get(), Target);
        EXPECT_EQ(path, Target + QStringLiteral("/Demo-Mac.zip"));
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Demo-Mac.zip", "Demo-Win.zip"}));
        const auto entries = AppZipEntries(path);
        EXPECT_EQ(entries.keys(),
                  (QStringList{"Vantplex.app/Contents/Info.plist", "Vantplex.app/Contents/preview/preview_demo.vx"}));
        EXPECT_EQ(entries.value("Vantplex.app/Contents/preview/preview_demo.vx").Bytes, DemoBytes());
        EXPECT_EQ(entries.value("Vantplex.app/Contents/Info.plist").Bytes, "<plist/>");
        // Packing again replaces the archive.
        resource.Mac()->PackSource(Manager.get(), Target);
        EXPECT_EQ(AppZipEntries(path).size(), 2);
    }

    TEST_F(ExportAppTest, TheLinuxFolderHoldsTheLauncherTheProgramItsDemoAndTheRuntimePackedOnce)
    {
        OpenDemo();
        const QString programFile = Temp.filePath(QStringLiteral("vantplex"));
        const QByteArray program = QByteArray(3000, char(0x7F));
        WriteFileBytes(programFile, program);
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/lib/libQt6Core.so.6"), "lib");
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/fonts/f.otf"), "font");
        TVantExportAppResource resource(Dat);
        const QString cache = Temp.filePath(QStringLiteral("cache"));
        resource.SetCacheFolder(cache);
        auto* packer = static_cast<TVantExportLinuxAppResource*>(resource.Linux());
        packer->SetProgramPath(programFile);
        const QString path = packer->PackSource(Manager.get(), Target);
        EXPECT_EQ(path, Target + QStringLiteral("/Demo-Linux.zip"));
        const auto entries = AppZipEntries(path);
        EXPECT_EQ(entries.keys(),
                  (QStringList{"Demo/Demo", "Demo/bin/Demo", "Demo/bin/project.demo", "Demo/bin/qt.conf",
                               "Demo/fonts/f.otf", "Demo/lib/libQt6Core.so.6"}));
        EXPECT_EQ(entries.value("Demo/Demo").UnixMode, 0755u);
        EXPECT_EQ(entries.value("Demo/bin/Demo").UnixMode, 0755u);
        EXPECT_EQ(entries.value("Demo/bin/project.demo").UnixMode, 0644u);
        EXPECT_EQ(entries.value("Demo/lib/libQt6Core.so.6").UnixMode, 0644u);
        EXPECT_EQ(entries.value("Demo/Demo").Bytes, TVantExportLinuxAppResource::LauncherScript("Demo"));
        EXPECT_EQ(entries.value("Demo/bin/Demo").Bytes, program);
        EXPECT_EQ(entries.value("Demo/lib/libQt6Core.so.6").Bytes, "lib");
        // The demo file: no viewer, the icon archive, the project, the trailer.
        const QByteArray demo = entries.value("Demo/bin/project.demo").Bytes;
        const TDemoTrailer trailer = TrailerOf(demo);
        EXPECT_EQ(trailer.ExeSource, 0);
        EXPECT_EQ(trailer.Key, DemoTrailerKey);
        EXPECT_EQ(trailer.IconLibSource + trailer.ProjectSource + 32, demo.size());
        EXPECT_EQ(demo.mid(trailer.IconLibSource, trailer.ProjectSource), DemoBytes());

        // Unpacked, the program finds its demo beside it and restores it under its name.
        const QString bin = Temp.filePath(QStringLiteral("pkg/bin"));
        WriteFileBytes(bin + QStringLiteral("/Demo"), program);
        WriteFileBytes(bin + QStringLiteral("/project.demo"), demo);
        auto* reader = static_cast<TVantExportWinAppResource*>(resource.Default());
        reader->SetExecutablePath(bin + QStringLiteral("/Demo"));
        EXPECT_TRUE(reader->GetIsPreview());
        TAppRestoreParams params;
        ASSERT_TRUE(reader->ResotreSource(params));
        EXPECT_EQ(params.ProjectPath, params.PreviewDir + QStringLiteral("/Demo.vx"));
        EXPECT_EQ(ReadFileBytes(params.ProjectPath), DemoBytes());
        EXPECT_EQ(FilesBelow(params.PreviewDir),
                  (QStringList{"Demo.vx", "icons/a.vki", "icons/sketch/b.vki", "icons/wireframe/c.vki"}));

        // The runtime part was packed once: a second package takes the same cached archives
        // over, untouched; a new program makes a new one in place of the old.
        const QStringList cached = QDir(cache).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(cached.size(), 3) << cached.join(' ').toStdString();
        QMap<QString, QDateTime> times;
        for (const QString& name : cached) {
            QFile file(cache + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime past = QDateTime::currentDateTime().addDays(-1);
            ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
            times.insert(name, QFileInfo(file).lastModified());
        }
        packer->PackSource(Manager.get(), Target);
        EXPECT_EQ(QDir(cache).entryList(QDir::Files, QDir::Name), cached);
        for (const QString& name : cached)
            EXPECT_EQ(QFileInfo(cache + QLatin1Char('/') + name).lastModified(), times.value(name))
                << name.toStdString();
        EXPECT_EQ(AppZipEntries(path).value("Demo/bin/Demo").Bytes, program);

        WriteFileBytes(programFile, program + "new");
        packer->PackSource(Manager.get(), Target);
        const QStringList renewed = QDir(cache).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(renewed.size(), 3) << renewed.join(' ').toStdString();
        EXPECT_NE(renewed.filter(QStringLiteral("demo-program-")), cached.filter(QStringLiteral("demo-program-")));
        EXPECT_EQ(renewed.filter(QStringLiteral("demo-runtime-")), cached.filter(QStringLiteral("demo-runtime-")));
        EXPECT_EQ(AppZipEntries(path).value("Demo/bin/Demo").Bytes, program + "new");

        // A cached archive that is damaged or was changed by hand never reaches a package: it
        // is packed anew from this program and its runtime.
        const QString runtimeArchive =
            cache + QLatin1Char('/') + renewed.filter(QStringLiteral("demo-runtime-")).value(0);
        const QString programArchive =
            cache + QLatin1Char('/') + renewed.filter(QStringLiteral("demo-program-")).value(0);
        QByteArray forged = program + "new";
        forged[0] = 'X';
        const auto writeRuntime = [&](const QByteArray& AFont) {
            TZipWriter writer(runtimeArchive);
            writer.AddData(QStringLiteral("bin/qt.conf"), "[Paths]\n", 0644);
            writer.AddData(QStringLiteral("fonts/f.otf"), AFont, 0644);
            writer.AddData(QStringLiteral("lib/libQt6Core.so.6"), "lib", 0644);
            writer.Commit();
        };
        const auto writeProgram = [&](const QByteArray& AProgram, quint32 AProgramMode) {
            TZipWriter writer(programArchive);
            writer.AddData(QStringLiteral("bin/.program"), AProgram, AProgramMode);
            writer.Commit();
        };
        struct TSpoil {
            const char* Name;
            std::function<void()> Spoil;
        };
        const QList<TSpoil> spoils = {
            {"not an archive", [&] { WriteFileBytes(runtimeArchive, "not an archive"); }},
            {"a program archive that is none", [&] { WriteFileBytes(programArchive, "not an archive"); }},
            {"another program of the same size", [&] { writeProgram(forged, 0755); }},
            {"another font", [&] { writeRuntime("fonX"); }},
            {"the program not executable", [&] { writeProgram(program + "new", 0644); }},
            {"an entry more",
             [&] {
                 writeRuntime("font");
                 int error = 0;
                 zip_t* archive = zip_open(QFile::encodeName(runtimeArchive).constData(), 0, &error);
                 ASSERT_NE(archive, nullptr);
                 zip_source_t* source = zip_source_buffer(archive, "x", 1, 0);
                 ASSERT_GE(zip_file_add(archive, "lib/extra.so", source, 0), 0);
                 ASSERT_EQ(zip_close(archive), 0);
             }},
        };
        for (const TSpoil& spoil : spoils) {
            spoil.Spoil();
            packer->PackSource(Manager.get(), Target);
            const auto packed = AppZipEntries(path);
            EXPECT_EQ(packed.value("Demo/bin/Demo").Bytes, program + "new") << spoil.Name;
            EXPECT_EQ(packed.value("Demo/fonts/f.otf").Bytes, "font") << spoil.Name;
            EXPECT_FALSE(packed.contains("Demo/lib/extra.so")) << spoil.Name;
            EXPECT_EQ(AppZipEntries(programArchive).value("bin/.program").Bytes, program + "new") << spoil.Name;
            EXPECT_EQ(AppZipEntries(runtimeArchive).value("fonts/f.otf").Bytes, "font") << spoil.Name;
        }

        // Without its runtime there is no Linux package.
        QDir(Dat + QStringLiteral("/linux-runtime")).removeRecursively();
        QDir(Target).removeRecursively();
        try {
            packer->PackSource(Manager.get(), Target);
            ADD_FAILURE() << "packed without a runtime";
        } catch (const TVantException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("演示播放包的运行库目录缺失"));
        }
        EXPECT_FALSE(QFileInfo::exists(Target));
    }

    // Stopped in each step it tells (the cache made, the program's copy awaited, the cache
    // checked, the package written), the packing leaves an earlier package as it was, no
    // half-written archive in the cache and no copying program running. While its copy is
    // awaited the program is this test program (an ELF with its debugging data), so that
    // objcopy has work to do; else a small file objcopy leaves as it is.
    TEST_F(ExportAppTest, ACancelledPackingLeavesTheEarlierPackageAsItWas)
    {
        OpenDemo();
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/lib/libbig.so"), QByteArray(3 << 20, 'l'));
        const QString small = Temp.filePath(QStringLiteral("vantplex"));
        WriteFileBytes(small, QByteArray(3000, char(0x7F)));
        TVantExportAppResource resource(Dat);
        const QString cache = Temp.filePath(QStringLiteral("cache"));
        resource.SetCacheFolder(cache);
        auto* packer = static_cast<TVantExportLinuxAppResource*>(resource.Linux());
        const QString earlier = Target + QStringLiteral("/Demo-Linux.zip");
        WriteFileBytes(earlier, "earlier");
        const TDemoPackSource source = PrepareDemoPackSource(Manager.get(), Target);
        struct TStage {
            QString Step;
            // Whether the cache holds every archive first (read through again by this run).
            bool Cached;
        };
        const QList<TStage> stages = {
            {QStringLiteral("正在压缩运行库…"), false}, {QStringLiteral("正在压缩图标库…"), false},
            {QStringLiteral("正在精简程序…"), false},   {QStringLiteral("正在压缩程序…"), false},
            {QStringLiteral("正在检查运行库…"), true},  {QStringLiteral("正在检查图标库…"), true},
            {QStringLiteral("正在检查程序…"), true},    {QStringLiteral("正在写入 Demo-Linux.zip…"), true},
        };
        const QString full = Temp.filePath(QStringLiteral("full"));
        for (const TStage& stage : stages) {
            SCOPED_TRACE(stage.Step.toStdString());
            packer->SetProgramPath(
                stage.Step == QStringLiteral("正在精简程序…") ? QCoreApplication::applicationFilePath() : small);
            QDir(cache).removeRecursively();
            if (stage.Cached) {
                TDemoPackSource whole = source;
                whole.Folder = full;
                packer->PackProject(whole, nullptr);
                // Touched, the archives are no longer the ones this run has read through.
                for (const QString& name : QDir(cache).entryList(QDir::Files)) {
                    QFile file(cache + QLatin1Char('/') + name);
                    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
                }
            }
            const QStringList before = QDir(cache).entryList(QDir::Files, QDir::Name);
            TExportAppMonitor monitor;
            QStringList steps;
            monitor.OnProgress = [&](const QString& AStep, double) {
                if (steps.isEmpty() || steps.last() != AStep)
                    steps << AStep;
                if (AStep == stage.Step)
                    monitor.Cancelled = true;
            };
            EXPECT_THROW(packer->PackProject(source, &monitor), EExportAppCancelled);
            EXPECT_EQ(steps.last(), stage.Step) << steps.join('|').toStdString();
            EXPECT_EQ(FilesBelow(Target), QStringList{"Demo-Linux.zip"});
            EXPECT_EQ(ReadFileBytes(earlier), "earlier");
            // Whole archives only: the ones there before and the ones finished before the stop.
            for (const QString& name : QDir(cache).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
                EXPECT_TRUE(name.startsWith(QStringLiteral("demo-")) && name.endsWith(QStringLiteral(".zip")))
                    << name.toStdString();
                EXPECT_TRUE(before.contains(name) || !stage.Cached) << name.toStdString();
            }
            EXPECT_TRUE(ObjcopyChildren().isEmpty()) << ObjcopyChildren().join(' ').toStdString();
        }
        EXPECT_EQ(packer->PackProject(source, nullptr), earlier);
        EXPECT_TRUE(AppZipEntries(earlier).contains("Demo/bin/project.demo"));
    }

    // The program goes into the package without its debugging information: the same program
    // (its build ID), with no debugging section, smaller by what those held (a build
    // without debugging information has none to leave out).
    TEST_F(ExportAppTest, TheLinuxPackageCarriesTheProgramWithoutItsDebuggingInformation)
    {
        OpenDemo();
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        TVantExportAppResource resource(Dat);
        resource.SetCacheFolder(Temp.filePath(QStringLiteral("cache")));
        auto* packer = static_cast<TVantExportLinuxAppResource*>(resource.Linux());
        const QString program = QCoreApplication::applicationFilePath();
        packer->SetProgramPath(program);
        const QString path = packer->PackSource(Manager.get(), Target);
        const QString packed = Temp.filePath(QStringLiteral("packed-program"));
        WriteFileBytes(packed, AppZipEntries(path).value("Demo/bin/Demo").Bytes);
        const auto readelf = [](const QStringList& AArguments) {
            QProcess process;
            process.start(QStringLiteral("readelf"), AArguments);
            EXPECT_TRUE(process.waitForFinished(60000));
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        const QString sections = readelf({QStringLiteral("-S"), QStringLiteral("-W"), packed});
        EXPECT_TRUE(sections.contains(QStringLiteral(".text"))) << sections.left(400).toStdString();
        EXPECT_FALSE(sections.contains(QStringLiteral(".debug_"))) << sections.toStdString();
        const QRegularExpression buildId(QStringLiteral("Build ID: ([0-9a-f]+)"));
        const QString original = buildId.match(readelf({QStringLiteral("-n"), program})).captured(1);
        EXPECT_FALSE(original.isEmpty());
        EXPECT_EQ(buildId.match(readelf({QStringLiteral("-n"), packed})).captured(1), original);
        if (readelf({QStringLiteral("-S"), QStringLiteral("-W"), program}).contains(QStringLiteral(".debug_info"))) {
            EXPECT_LT(QFileInfo(packed).size(), QFileInfo(program).size());
        } else {
            EXPECT_LE(QFileInfo(packed).size(), QFileInfo(program).size());
        }
    }

    // The copy is made by the system's objcopy, named by its absolute path, never by a name
    // looked up along PATH. One that has not ended within its limit is stopped (and waited
    // for), and so is one still running when the copy goes; the program then goes as it is.
    TEST_F(ExportAppTest, TheProgramsCopyIsMadeByTheSystemsObjcopyWithinItsLimit)
    {
        const QString tool = TDemoProgramCopy::SystemTool();
        EXPECT_TRUE(tool == QStringLiteral("/usr/bin/objcopy") || tool == QStringLiteral("/bin/objcopy"))
            << tool.toStdString();
        const QString program = Temp.filePath(QStringLiteral("vantplex"));
        WriteFileBytes(program, QByteArray(3000, char(0x7F)));
        QString endless;
        ASSERT_NO_FATAL_FAILURE(MakeEndlessObjcopy(endless));
        {
            TDemoProgramCopy copy(program, endless, 300);
            copy.Start();
            EXPECT_EQ(ObjcopyChildren().size(), 1) << ObjcopyChildren().join(' ').toStdString();
            EXPECT_EQ(copy.File(nullptr), program);
            EXPECT_TRUE(ObjcopyChildren().isEmpty()) << ObjcopyChildren().join(' ').toStdString();
        }
        {
            TDemoProgramCopy copy(program, endless);
            copy.Start();
            EXPECT_EQ(ObjcopyChildren().size(), 1) << ObjcopyChildren().join(' ').toStdString();
        }
        EXPECT_TRUE(ObjcopyChildren().isEmpty()) << ObjcopyChildren().join(' ').toStdString();
        // A bare name is not looked up: nothing starts.
        TDemoProgramCopy bare(program, QStringLiteral("objcopy"));
        bare.Start();
        EXPECT_TRUE(ObjcopyChildren().isEmpty()) << ObjcopyChildren().join(' ').toStdString();
        EXPECT_EQ(bare.File(nullptr), program);
    }

    // A wait for objcopy has no share done to tell: the step tells the seconds it has waited,
    // so that its text moves at least once a second however long the copy takes.
    TEST_F(ExportAppTest, AWaitForTheProgramsCopyTellsTheSecondsItHasWaited)
    {
        const QString program = Temp.filePath(QStringLiteral("vantplex"));
        WriteFileBytes(program, QByteArray(3000, char(0x7F)));
        QString endless;
        ASSERT_NO_FATAL_FAILURE(MakeEndlessObjcopy(endless));
        TDemoProgramCopy copy(program, endless, 10000);
        TExportAppMonitor monitor;
        QStringList steps;
        // Stopped once the first second is told, long before the limit.
        monitor.OnProgress = [&](const QString& AStep, double AFraction) {
            EXPECT_LT(AFraction, 0.0) << AStep.toStdString();
            steps << AStep;
            if (steps.size() > 1)
                monitor.Cancelled = true;
        };
        EXPECT_THROW(copy.File(&monitor), EExportAppCancelled);
        ASSERT_EQ(steps.size(), 2) << steps.join('|').toStdString();
        EXPECT_EQ(steps[0], QStringLiteral("正在精简程序…"));
        // One second, or more on a machine that kept the waiting thread from a processor.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^正在精简程序… [1-9]\\d* 秒$")).match(steps[1]).hasMatch())
            << steps[1].toStdString();
        EXPECT_TRUE(ObjcopyChildren().isEmpty()) << ObjcopyChildren().join(' ').toStdString();
    }

    // The cache only saves time: a cache folder that cannot be made (a file in its place)
    // leaves it out, and the package holds what one made through the cache holds.
    TEST_F(ExportAppTest, ACacheThatCannotBeWrittenIsLeftOutAndThePackageIsTheSame)
    {
        OpenDemo();
        WriteFileBytes(Temp.filePath(QStringLiteral("vantplex")), QByteArray(3000, char(0x7F)));
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/lib/libQt6Core.so.6"), QByteArray(70000, 'q'));
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/plugins/platforms/libqxcb.so"), "xcb");
        QFile::setPermissions(Dat + QStringLiteral("/linux-runtime/plugins/platforms/libqxcb.so"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QMap<QString, QMap<QString, TAppZipEntry>> packages;
        for (const bool cached : {true, false}) {
            TVantExportAppResource resource(Dat);
            const QString cache = Temp.filePath(cached ? QStringLiteral("cache") : QStringLiteral("blocked"));
            if (!cached)
                WriteFileBytes(cache, "a file where the cache folder should be");
            resource.SetCacheFolder(cache);
            auto* packer = static_cast<TVantExportLinuxAppResource*>(resource.Linux());
            packer->SetProgramPath(Temp.filePath(QStringLiteral("vantplex")));
            const QString folder = Temp.filePath(cached ? QStringLiteral("through") : QStringLiteral("direct"));
            packages.insert(folder, AppZipEntries(packer->PackSource(Manager.get(), folder)));
            if (!cached) {
                EXPECT_EQ(ReadFileBytes(cache), "a file where the cache folder should be");
            }
        }
        const auto through = packages.value(Temp.filePath(QStringLiteral("through")));
        const auto direct = packages.value(Temp.filePath(QStringLiteral("direct")));
        ASSERT_EQ(direct.keys(), through.keys());
        for (const QString& name : through.keys()) {
            EXPECT_EQ(direct.value(name).UnixMode, through.value(name).UnixMode) << name.toStdString();
            if (name != QStringLiteral("Demo/bin/project.demo")) {
                EXPECT_EQ(direct.value(name).Bytes, through.value(name).Bytes) << name.toStdString();
            }
        }
        EXPECT_EQ(direct.value("Demo/plugins/platforms/libqxcb.so").UnixMode, 0755u);
        // The demo file: the same project behind an icon archive of the same files.
        const QByteArray demo = direct.value("Demo/bin/project.demo").Bytes;
        const TDemoTrailer trailer = TrailerOf(demo);
        EXPECT_EQ(demo.mid(trailer.IconLibSource, trailer.ProjectSource), DemoBytes());
        const QString icons = Temp.filePath(QStringLiteral("icons.zip"));
        WriteFileBytes(icons, demo.left(trailer.IconLibSource));
        EXPECT_EQ(AppZipEntries(icons).keys(), (QStringList{"a.vki", "sketch/b.vki", "wireframe/c.vki"}));
    }

    TEST_F(ExportAppTest, AFailureNamesTheFileAndTheReason)
    {
        OpenDemo();
        WriteFileBytes(Temp.filePath(QStringLiteral("vantplex")), QByteArray(3000, char(0x7F)));
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        const QString plain = Temp.filePath(QStringLiteral("plain"));
        WriteFileBytes(plain, "a file where a folder should be");
        TVantExportAppResource resource(Dat);
        resource.SetCacheFolder(Temp.filePath(QStringLiteral("cache")));
        static_cast<TVantExportLinuxAppResource*>(resource.Linux())
            ->SetProgramPath(Temp.filePath(QStringLiteral("vantplex")));
        struct TCase {
            QString Folder;
            QString Named;
            QString Reason;
        };
        const QList<TCase> cases = {
            {plain, plain, QStringLiteral("“%1”是一个文件，不是文件夹").arg(plain)},
            {plain + QStringLiteral("/sub"), plain + QStringLiteral("/sub"),
             QStringLiteral("“%1”是一个文件，不是文件夹").arg(plain)},
        };
        for (const TCase& c : cases)
            for (IExportAppResource* packer : {resource.Windows(), resource.Mac(), resource.Linux()}) {
                try {
                    packer->PackSource(Manager.get(), c.Folder);
                    ADD_FAILURE() << "packed into " << c.Folder.toStdString();
                } catch (const EExportAppError& e) {
                    EXPECT_EQ(e.Message().toStdString(),
                              QStringLiteral("无法创建文件夹“%1”：%2").arg(c.Named, c.Reason).toStdString());
                }
            }
        EXPECT_EQ(ReadFileBytes(plain), "a file where a folder should be");

        // A program that cannot be read is named with the reason, in the user's words.
        const QString missing = Temp.filePath(QStringLiteral("gone/vantplex"));
        static_cast<TVantExportLinuxAppResource*>(resource.Linux())->SetProgramPath(missing);
        try {
            resource.Linux()->PackSource(Manager.get(), Target);
            ADD_FAILURE() << "packed a missing program";
        } catch (const EExportAppError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("无法读取“%1”：“%1”不存在").arg(missing));
        }
    }

    TEST_F(ExportAppTest, TheLauncherRunsTheProgramBesideItWhateverTheName)
    {
        // A name with a quote, a space and a "$" reaches the program unchanged.
        const QString name = QStringLiteral("It's $HOME `x`");
        const QString folder = Temp.filePath(QStringLiteral("pkg"));
        WriteFileBytes(folder + QStringLiteral("/bin/") + name,
                       "#!/bin/sh\necho \"$LD_LIBRARY_PATH|$1|$(basename \"$0\")\"\n");
        WriteFileBytes(folder + QLatin1Char('/') + name, TVantExportLinuxAppResource::LauncherScript(name));
        for (const QString& file : {folder + QStringLiteral("/bin/") + name, folder + QLatin1Char('/') + name})
            QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        QProcess process;
        process.setWorkingDirectory(Temp.path());
        process.start(folder + QLatin1Char('/') + name, {QStringLiteral("arg")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        const QString lib = QFileInfo(folder).canonicalFilePath() + QStringLiteral("/lib");
        EXPECT_TRUE(out.startsWith(lib)) << out.toStdString();
        EXPECT_TRUE(out.endsWith(QStringLiteral("|arg|") + name)) << out.toStdString();
    }

    TEST_F(ExportAppTest, ANeverSavedProjectOrAMissingIconFolderStopsBeforeAnythingIsWritten)
    {
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        TVantExportAppResource resource(Dat);
        static_cast<TVantExportLinuxAppResource*>(resource.Linux())
            ->SetProgramPath(Temp.filePath(QStringLiteral("dat/WindowsApp.zip")));
        struct TCase {
            bool Saved;
            const char* IconBase;
            QString Text;
        };
        const QList<TCase> cases = {
            {false, "lib", QStringLiteral("导出演示播放包前，请先保存项目...")},
            {true, "nothing", QStringLiteral("图标资源目录缺失")},
        };
        for (const TCase& c : cases) {
            if (c.Saved)
                OpenDemo();
            else
                OpenProject(MtMobile);
            SetIconLibPath(Temp.filePath(QLatin1String(c.IconBase)));
            const QList<IExportAppResource*> packers = {resource.Windows(), resource.Linux()};
            for (IExportAppResource* packer : packers) {
                try {
                    packer->PackSource(Manager.get(), Target);
                    ADD_FAILURE() << "packed: " << c.Text.toStdString();
                } catch (const TVantException& e) {
                    EXPECT_EQ(e.Message(), c.Text);
                }
                EXPECT_FALSE(QFileInfo::exists(Target)) << c.Text.toStdString();
            }
            if (!c.Saved) {
                EXPECT_THROW(resource.Mac()->PackSource(Manager.get(), Target), TVantException);
                EXPECT_FALSE(QFileInfo::exists(Target));
            }
            SetCurrentProjectModel(nullptr);
            delete Worker;
            Worker = nullptr;
            Adapter.reset();
            Manager.reset();
        }
    }

    // A project file named with 84 Chinese characters (255 bytes with ".vx"): the three
    // packages share a name cut to what the file system takes, with room for the temporary
    // name each archive is written through.
    TEST_F(ExportAppTest, ALongProjectNameGivesPackageNamesTheFileSystemTakes)
    {
        const QString long84(84, QChar(0x6F14));
        const QString path = Temp.filePath(long84 + QStringLiteral(".vx"));
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("render/export/Demo.vx")), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        Manager = std::make_unique<TProjectManager>();
        ASSERT_TRUE(Manager->OpenProject(nullptr, path, false));
        WriteFileBytes(Temp.filePath(QStringLiteral("vantplex")), "program");
        WriteFileBytes(Dat + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        TVantExportAppResource resource(Dat);
        static_cast<TVantExportLinuxAppResource*>(resource.Linux())
            ->SetProgramPath(Temp.filePath(QStringLiteral("vantplex")));
        for (IExportAppResource* packer : {resource.Windows(), resource.Mac(), resource.Linux()})
            packer->PackSource(Manager.get(), Target);
        const QString stem(long84.left(79)); // 237 bytes + "-Linux.zip" = 247
        EXPECT_EQ(FilesBelow(Target), (QStringList{stem + "-Linux.zip", stem + "-Mac.zip", stem + "-Win.zip"}));
        EXPECT_TRUE(AppZipEntries(Target + "/" + stem + "-Win.zip").contains(stem + ".exe"));
    }

    // An archive the writer could not write, where the disk shows no reason of its own: the
    // user reads the file and the system's error in his words, never the writer's (in
    // English), which go to the log.
    TEST_F(ExportAppTest, AnArchiveWriteFailureIsToldInTheUsersWordsNotTheWriters)
    {
        const QString target = Temp.filePath(QStringLiteral("Demo-Linux.zip"));
        struct TCase {
            const char* Words;
            int System;
            QString Reason;
        };
        const TCase cases[] = {
            {"Write error: No space left on device", ENOSPC, QStringLiteral("磁盘空间不足")},
            {"Renaming temporary file failed: Input/output error", EIO, QStringLiteral("读写磁盘时出错")},
            {"Compression error", 0, QStringLiteral("原因未知")},
        };
        const QString log = GetSysLogFileName();
        for (const TCase& item : cases) {
            SCOPED_TRACE(item.Words);
            const qsizetype logged = ReadFileBytes(log).size();
            try {
                RaiseDemoArchiveError(target,
                                      EZipToolError(QStringLiteral("Cannot write the archive ") + target,
                                                    QString::fromLatin1(item.Words), item.System));
                ADD_FAILURE() << "nothing was thrown";
            } catch (const EExportAppWriteError& e) {
                EXPECT_EQ(e.Message().toStdString(),
                          QStringLiteral("无法写入“%1”：%2").arg(target, item.Reason).toStdString());
            }
            EXPECT_TRUE(ReadFileBytes(log).mid(logged).contains(item.Words));
        }
    }

    // libzip's words for an error code, as it tells them.
    QString ZipWords(int ACode)
    {
        zip_error_t error;
        zip_error_init_with_code(&error, ACode);
        const QString words = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return words;
    }

    // The Windows package is written through a temporary viewer file taken out of the
    // template: a viewer file that cannot be written is named with the system's reason, a
    // template that cannot be read with why, both in the user's words; libzip's words for
    // the template go to the log.
    TEST_F(ExportAppTest, TheViewersFailuresNameTheFileWrittenOrReadAndTheReasonInTheUsersWords)
    {
        OpenDemo();
        TVantExportAppResource resource(Dat);
        const QString viewer = QDir::cleanPath(GetTempPath() + QStringLiteral("/demo.tmp"));
        const QString windowsTemplate = Dat + QStringLiteral("/WindowsApp.zip");
        const QByteArray storedTemplate = ReadFileBytes(windowsTemplate);
        const QString log = GetSysLogFileName();
        struct TCase {
            const char* Name;
            // Puts the fault in place.
            std::function<void()> Plant;
            QString Text;
            // libzip's words that go to the log (none: empty).
            QString Logged;
        };
        const QList<TCase> cases = {
            {"a folder where the viewer goes", [&] { ASSERT_TRUE(QDir().mkpath(viewer)); },
             QStringLiteral("无法写入“%1”：“%1”是一个文件夹，不是文件").arg(viewer), QString()},
            {"a full disk under the viewer",
             [&] {
                 ASSERT_TRUE(QDir().mkpath(GetTempPath()));
                 ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), viewer));
             },
             QStringLiteral("无法写入“%1”：磁盘空间不足").arg(viewer), QString()},
            {"a template that is no archive", [&] { WriteFileBytes(windowsTemplate, QByteArray(3000, 'x')); },
             QStringLiteral("无法读取“%1”：演示模板已损坏").arg(windowsTemplate), ZipWords(ZIP_ER_NOZIP)},
            {"a template without the viewer",
             [&] {
                 TZipWriter other(windowsTemplate);
                 other.AddData(QStringLiteral("Other.exe"), "other");
                 other.Commit();
             },
             QStringLiteral("无法读取“%1”：演示模板已损坏").arg(windowsTemplate), ZipWords(ZIP_ER_NOENT)},
            {"no template", [&] { ASSERT_TRUE(QFile::remove(windowsTemplate)); },
             QStringLiteral("无法读取“%1”：“%1”不存在").arg(windowsTemplate), QString()},
        };
        for (const TCase& item : cases) {
            SCOPED_TRACE(item.Name);
            item.Plant();
            const qsizetype logged = ReadFileBytes(log).size();
            try {
                resource.Windows()->PackSource(Manager.get(), Target);
                ADD_FAILURE() << "packed";
            } catch (const EExportAppError& e) {
                EXPECT_EQ(e.Message().toStdString(), item.Text.toStdString());
            }
            if (!item.Logged.isEmpty()) {
                EXPECT_TRUE(ReadFileBytes(log).mid(logged).contains(item.Logged.toUtf8())) << item.Logged.toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral("/Demo-Win.zip")));
            // Back as it was.
            QFile::remove(viewer);
            QDir().rmdir(viewer);
            WriteFileBytes(windowsTemplate, storedTemplate);
        }
        EXPECT_EQ(resource.Windows()->PackSource(Manager.get(), Target), Target + QStringLiteral("/Demo-Win.zip"));
    }

    // A plain file where the target folder or the package should be: the failure names the
    // path and the reason.
    TEST_F(ExportAppTest, AFileInTheWayIsNamedWithTheReason)
    {
        OpenDemo();
        TVantExportAppResource resource(Dat);
        WriteFileBytes(Target, "not a folder");
        try {
            resource.Windows()->PackSource(Manager.get(), Target + QStringLiteral("/sub"));
            ADD_FAILURE() << "packed into a file";
        } catch (const TVantException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("无法创建文件夹“%1/sub”：“%1”是一个文件，不是文件夹").arg(Target));
        }
        QFile::remove(Target);
        ASSERT_TRUE(QDir().mkpath(Target + QStringLiteral("/Demo-Mac.zip")));
        try {
            resource.Mac()->PackSource(Manager.get(), Target);
            ADD_FAILURE() << "packed over a folder";
        } catch (const TVantException& e) {
            EXPECT_TRUE(e.Message().startsWith(
                QStringLiteral("无法写入“%1/Demo-Mac.zip”：“%1/Demo-Mac.zip”是一个文件夹，不是文件").arg(Target)))
                << e.Message().toStdString();
        }
    }

    TEST_F(ExportAppTest, OnlyAFileWhoseTrailerAddsUpIsADemo)
    {
        const QByteArray project = "project";
        struct TCase {
            const char* Name;
            QByteArray File;
        };
        const QList<TCase> cases = {
            {"empty", QByteArray()},
            {"under 32 bytes", QByteArray(31, 'x')},
            {"only a trailer of zeros", Trailer(0, 0, 0, 0)},
            {"another mark", Viewer + project + Trailer(1000, 0, 7, 1234567891)},
            {"the mark in the high half", Viewer + project + Trailer(1000, 0, 7, 1234567890LL << 32)},
            {"sizes one short", Viewer + project + Trailer(999, 0, 7, DemoTrailerKey)},
            {"sizes one over", Viewer + project + Trailer(1000, 0, 8, DemoTrailerKey)},
            {"a negative size", Viewer + project + Trailer(1010, -3, 0, DemoTrailerKey)},
            {"sizes that wrap around",
             Viewer + project + Trailer(std::numeric_limits<qint64>::max(), 1000, 7, DemoTrailerKey)},
        };
        TVantExportAppResource resource(Dat);
        auto* reader = static_cast<TVantExportWinAppResource*>(resource.Default());
        for (const TCase& c : cases) {
            const QString path = Temp.filePath(QStringLiteral("program"));
            WriteFileBytes(path, c.File);
            reader->SetExecutablePath(path);
            TDemoTrailer trailer;
            EXPECT_FALSE(ReadDemoTrailer(path, trailer)) << c.Name;
            EXPECT_FALSE(reader->GetIsPreview()) << c.Name;
            TAppRestoreParams params;
            params.ProjectPath = QStringLiteral("old");
            EXPECT_FALSE(reader->ResotreSource(params)) << c.Name;
            EXPECT_TRUE(params.ProjectPath.isEmpty() && params.PreviewDir.isEmpty() && params.IconLibPath.isEmpty());
        }
        EXPECT_TRUE(PreviewFolders().isEmpty());
        // A file that is no file at all.
        reader->SetExecutablePath(Temp.filePath(QStringLiteral("missing")));
        EXPECT_FALSE(reader->GetIsPreview());

        // The same bytes with a right trailer are a demo; an empty icon archive restores an
        // empty icon folder.
        const QString good = PackedFile(QByteArray(), project);
        reader->SetExecutablePath(good);
        TAppRestoreParams params;
        ASSERT_TRUE(reader->ResotreSource(params));
        EXPECT_EQ(ReadFileBytes(params.ProjectPath), project);
        EXPECT_TRUE(QFileInfo(params.PreviewDir + QStringLiteral("/icons")).isDir());
        EXPECT_EQ(FilesBelow(params.PreviewDir), QStringList{"packed.bin.vx"});
    }

    TEST_F(ExportAppTest, AnIconEntryLeadingOutWritesNothingOutsideAndEmptiesThePreviewFolder)
    {
        const QByteArray icons = CraftArchive(
            {TCraftedEntry(QStringLiteral("a.vki"), "a"), TCraftedEntry(QStringLiteral("../x"), "escaped")});
        TVantExportAppResource resource(Dat);
        auto* reader = static_cast<TVantExportWinAppResource*>(resource.Default());
        reader->SetExecutablePath(PackedFile(icons, "project"));
        EXPECT_TRUE(reader->GetIsPreview());
        TAppRestoreParams params;
        EXPECT_THROW(reader->ResotreSource(params), EZipToolError);
        EXPECT_TRUE(params.ProjectPath.isEmpty() && params.PreviewDir.isEmpty() && params.IconLibPath.isEmpty());
        const QStringList folders = PreviewFolders();
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(FilesBelow(GetPreviewPath()).isEmpty()) << FilesBelow(GetPreviewPath()).join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(GetPreviewPath() + QStringLiteral("/x")));
        EXPECT_FALSE(
            QFileInfo::exists(GetPreviewPath() + QStringLiteral("/") + folders.first() + QStringLiteral("/x")));
    }

    TEST_F(ExportAppTest, TheSweepRemovesOnlyFoldersWhoseDemoHasGone)
    {
        TVantExportAppResource resource(Dat);
        auto* reader = static_cast<TVantExportWinAppResource*>(resource.Default());
        reader->SetExecutablePath(PackedFile(QByteArray(), "project"));
        // One restored by this process: in use for as long as the process runs.
        TAppRestoreParams ours;
        ASSERT_TRUE(reader->ResotreSource(ours));
        // One left by a demo that was killed: nobody holds it.
        const QString left = GetPreviewPath() + QStringLiteral("/AbCdEfGhIj");
        WriteFileBytes(left + QStringLiteral("/demo.vx"), "project");
        WriteFileBytes(left + QStringLiteral("/icons/a.vki"), "icon");
        // A link to a folder outside: the link goes, never what it points to.
        const QString outside = Temp.filePath(QStringLiteral("outside"));
        WriteFileBytes(outside + QStringLiteral("/keep.txt"), "keep");
        ASSERT_TRUE(QFile::link(outside, left + QStringLiteral("/link")));
        ASSERT_TRUE(QFile::link(outside, GetPreviewPath() + QStringLiteral("/KlMnOpQrSt")));

        EXPECT_EQ(RemoveAbandonedPreviewFolders(), 1);
        QStringList expected{QFileInfo(ours.PreviewDir).fileName(), "KlMnOpQrSt"};
        expected.sort();
        EXPECT_EQ(PreviewFolders(), expected);
        EXPECT_EQ(ReadFileBytes(ours.ProjectPath), "project");
        EXPECT_EQ(ReadFileBytes(outside + QStringLiteral("/keep.txt")), "keep");
        EXPECT_EQ(RemoveAbandonedPreviewFolders(), 0);
    }

} // namespace
} // namespace vantplex::test
