// The main window's export and print commands: the quick menu's "导出" and "打印...",
// Ctrl+E, Ctrl+P and Ctrl+Shift+P on fixture projects, their dialogs answered through the
// export dialog hook and every message through the alert responder; and the export scale.
#include <ctime>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include "MainWindowExportFixture.h"
#include "foundation/platform/FileNames.h"
#include "harness/XvfbSession.h"
#include "app/window/FormMainHelper.h"
#include "controls/PromptWindows.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/settings/AppOption.h"
#include "foundation/platform/AppUtils.h"
#include "render/RenderFixture.h"
#include "render/VantCache.h"
#include "render/dialogs/ExportAppDlg.h"
#include "render/dialogs/ExportDialogBase.h"
#include "render/dialogs/ExportHtmlDlg.h"
#include "render/dialogs/ExportSettingDlg.h"
#include "render/export/Export2HtmlTool.h"
#include "render/export/ExportAppJob.h"
#include "render/export/ExportBase.h"
#include "render/export/ExportPicture.h"
#include "render/print/FormPrint.h"
#include "render/print/VantPrinter.h"
#include "support/DemoPackageParts.h"
#include "support/Sanitizers.h"

namespace vantplex::test {
namespace {

    class MainWindowExportTest : public TMainWindowExportFixture {};

    QStringList ActionTexts(const QMenu* AMenu)
    {
        QStringList texts;
        for (const QAction* action : AMenu->actions())
            if (!action->isSeparator())
                texts << action->text();
        return texts;
    }

    TEST_F(MainWindowExportTest, TheQuickMenuHoldsTheExportsAndPrintingEnabledWithAPage)
    {
        Start();
        Form->ActionListUpdate();
        QMenu* hot = Form->MainHotMenu();
        ASSERT_NE(hot, nullptr);
        QMenu* exports = hot->findChild<QMenu*>(QStringLiteral("MenuItem_Export"));
        ASSERT_NE(exports, nullptr);
        EXPECT_EQ(exports->title(), QStringLiteral("导出"));
        EXPECT_EQ(ActionTexts(exports),
                  (QStringList{QStringLiteral("导出图片"), QStringLiteral("导出演示..."),
                               QStringLiteral("导出演示播放包...")}));
        const QStringList all = ActionTexts(hot);
        const qsizetype exportAt = all.indexOf(QStringLiteral("导出"));
        ASSERT_GE(exportAt, 0);
        EXPECT_GT(all.indexOf(QStringLiteral("打印...")), exportAt);
        const QStringList names{QStringLiteral("Act_ExportImages"), QStringLiteral("Act_ExportHtml"),
                                QStringLiteral("Act_ExportApp"), QStringLiteral("Act_PrintCurrentPage"),
                                QStringLiteral("Act_PrintAllPages")};
        for (const QString& name : names)
            EXPECT_FALSE(Form->Action(name)->isEnabled()) << name.toStdString();
        // Without a page the keys do nothing.
        Press(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(Dialogs, 0);

        Form.reset();
        StartWith(QStringLiteral("desktop.vx"));
        for (const QString& name : names)
            EXPECT_TRUE(Form->Action(name)->isEnabled()) << name.toStdString();
        EXPECT_EQ(Form->Action(QStringLiteral("Act_PrintCurrentPage"))->shortcut(),
                  QKeySequence(QStringLiteral("Ctrl+P")));
    }

    TEST_F(MainWindowExportTest, CtrlEExportsThePagesAndSaysSoUnlessTheFolderOpens)
    {
        StartWith(QStringLiteral("desktop.vx"));
        for (const bool open : {false, true}) {
            SCOPED_TRACE(open);
            const QString target = Dir.filePath(open ? QStringLiteral("opened") : QStringLiteral("told"));
            ASSERT_TRUE(QDir().mkpath(target));
            AnswerWholeProjectImages(target, open);
            Log.Requests.clear();
            Opened.clear();
            Press(Qt::Key_E, Qt::ControlModifier);
            QStringList pngs;
            QDirIterator it(target, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                pngs << it.next();
            EXPECT_FALSE(pngs.isEmpty());
            if (open) {
                EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
                EXPECT_EQ(Opened, QStringList{target});
            } else {
                EXPECT_EQ(Texts(), QStringList{QStringLiteral("导出图片完成")});
                EXPECT_TRUE(Opened.isEmpty());
            }
        }
        EXPECT_EQ(Dialogs, 2);
        // The choices were remembered.
        EXPECT_TRUE(GetAppOption().P().GetIsExportPictureAllProject());
        // Cancel exports nothing and says nothing.
        Answer = nullptr;
        Log.Requests.clear();
        Press(Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(Texts().isEmpty());
    }

    // "导出完成后，打开文件夹" on a desktop where no file manager opens the folder: a notice
    // names the folder instead, for each export that opens one.
    TEST_F(MainWindowExportTest, AFolderThatNoFileManagerOpensIsNamedInANotice)
    {
        StartWith(QStringLiteral("desktop.vx"));
        QStringList asked;
        bool opens = false;
        ShellOpenFolderHook() = [&](const QString& AFolder, const std::function<void()>& AFailed) {
            asked << AFolder;
            if (!opens)
                AFailed();
        };
        // The exports' openers as the program has them.
        TExportPicture::OpenFolderHook() = [](const QUrl& AFolder) { OpenExportedFolder(AFolder.toLocalFile()); };
        const QString target = Dir.filePath(QStringLiteral("images"));
        ASSERT_TRUE(QDir().mkpath(target));
        Answer = [&](QDialog* ADialog) {
            auto* dialog = qobject_cast<TExportSettingDlg*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->FolderEdit()->setText(target);
            dialog->PngButton()->setChecked(true);
            dialog->OpenFolderBox()->setChecked(true);
            dialog->done(mrOk);
        };
        for (const bool open : {false, true}) {
            SCOPED_TRACE(open);
            opens = open;
            asked.clear();
            Log.Requests.clear();
            Press(Qt::Key_E, Qt::ControlModifier);
            EXPECT_EQ(asked, QStringList{target});
            if (open)
                EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();
            else
                EXPECT_EQ(Texts(), QStringList{QStringLiteral("未能打开文件夹，导出的文件在：\n") + target});
        }
    }

    TEST_F(MainWindowExportTest, HtmlFailuresAreToldAndTheTreeHoldsTheTopLevelItems)
    {
        StartWith(QStringLiteral("desktop.vx"));
        const QString target = Dir.filePath(QStringLiteral("html"));
        const QString name = Form->ProjectManager()->GetName();
        const QString busy = target + QLatin1Char('/') + name + QStringLiteral(".zip");
        ASSERT_TRUE(QDir().mkpath(busy));
        WriteFileBytes(busy + QStringLiteral("/inside.txt"), "x");
        Answer = [&](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrm_ExportHtmlDlg*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->FolderEdit()->setText(target);
            dialog->ZipBox()->setChecked(true);
            dialog->OpenFolderBox()->setChecked(false);
            dialog->done(mrOk);
        };
        // The overwrite question is answered with Yes; the messages take it as OK.
        Log.Answer = mrYes;
        UseTemplate();
        QAction* html = Form->Action(QStringLiteral("Act_ExportHtml"));
        html->trigger();
        EXPECT_EQ(
            AlertsWithText(QStringLiteral("抱歉，未能成功导出演示，%1 文件正在被其他程序使用。").arg(busy)).size(), 1)
            << Texts().join(u'|').toStdString();

        QFile::remove(DataFolder + QStringLiteral("/htmlTemplate.dat"));
        ASSERT_TRUE(QDir(busy).removeRecursively());
        Log.Requests.clear();
        html->trigger();
        EXPECT_EQ(AlertsWithText(QStringLiteral("抱歉，未能成功导出演示，出现意外错误（演示模板文件不存在）。")).size(),
                  1)
            << Texts().join(u'|').toStdString();
        EXPECT_EQ(Form->ProjectDisplay()->GetSelectedPages(), Form->ProjectManager()->GetMainModule()->Items());

        // With the template the demo is made and told.
        UseTemplate();
        Log.Requests.clear();
        html->trigger();
        EXPECT_TRUE(QFileInfo(busy).isFile());
        EXPECT_EQ(Texts().last(), QStringLiteral("导出演示完成"));
    }

    TEST_F(MainWindowExportTest, AnUnexpectedFailureLinksToTheSupportOfTheWebSite)
    {
        StartWith(QStringLiteral("desktop.vx"));
        GetAppOption().SetWebSiteURL(QStringLiteral("https://www.example.com"));
        Answer = [&](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrm_ExportHtmlDlg*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->FolderEdit()->setText(Dir.filePath(QStringLiteral("html")));
            dialog->OpenFolderBox()->setChecked(false);
            dialog->done(mrOk);
        };
        // No template in the data folder: an unexpected failure, told with the support.
        Form->Action(QStringLiteral("Act_ExportHtml"))->trigger();
        GetAppOption().SetWebSiteURL(QString());
        ASSERT_EQ(Log.Requests.size(), 1) << Texts().join(u'|').toStdString();
        const TAlertRequest& alert = Log.Requests.first();
        EXPECT_EQ(alert.Text, QStringLiteral("抱歉，未能成功导出演示，出现意外错误（演示模板文件不存在）。"));
        EXPECT_EQ(alert.Title, QStringLiteral("提示"));
        EXPECT_EQ(alert.LinkText, QStringLiteral("在线支持"));
        EXPECT_EQ(alert.LinkUrl, QStringLiteral("https://www.example.com/support"));
    }

    TEST_F(MainWindowExportTest, NothingStartsWhileAnExportRuns)
    {
        StartWith(QStringLiteral("desktop.vx"));
        ASSERT_TRUE(Form->Action(QStringLiteral("Act_ExportImages"))->isEnabled());
        GetAppStatusManager()->SetAppStatus(asExporting);
        for (const char* name : {"Act_ExportImages", "Act_ExportHtml", "Act_ExportApp"})
            Form->Action(QLatin1String(name))->trigger();
        Press(Qt::Key_E, Qt::ControlModifier);
        GetAppStatusManager()->RestoreAppStatus(asExporting);
        EXPECT_EQ(Dialogs, 0);
        EXPECT_TRUE(Texts().isEmpty());
        // Idle again, the command runs.
        Press(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(Dialogs, 1);
    }

    TEST_F(MainWindowExportTest, CtrlPPrintsTheOpenPageIntoAPdf)
    {
        StartWith(QStringLiteral("desktop.vx"));
        const QString pdf = Dir.filePath(QStringLiteral("page.pdf"));
        QStringList suggested;
        TVantPrinter::PdfFileNameHook() = [&](QWidget*, const QString& ASuggested) {
            suggested << ASuggested;
            return pdf;
        };
        {
            TOnModal ok([](QWidget* AModal) {
                auto* form = qobject_cast<TPrintForm*>(AModal);
                ASSERT_NE(form, nullptr);
                form->PrinterBox()->setCurrentText(TVantPrinter::PdfPrinterName);
                EXPECT_TRUE(form->CurrentPageButton()->isChecked());
                form->ButtonOK()->click();
            });
            Press(Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(ok.Done());
        }
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        // Proposed under the project's name, and the file named at the end.
        EXPECT_EQ(suggested, QStringList{Form->ProjectManager()->GetName() + QStringLiteral(".pdf")});
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("已打印到 PDF 文件：\n") + pdf});
        Log.Requests.clear();
        {
            TOnModal cancel([](QWidget* AModal) {
                auto* form = qobject_cast<TPrintForm*>(AModal);
                ASSERT_NE(form, nullptr);
                EXPECT_TRUE(form->ProjectButton()->isChecked());
                form->ButtonCancel()->click();
            });
            Press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_TRUE(cancel.Done());
        }
        // An empty list or no worker prints nothing and shows nothing.
        DoProjectPrint(Form->PageWorker(), {}, PtProject);
        DoProjectPrint(nullptr, {Form->PageWorker()->CurrentPage()}, PtCurrentPage);
        DoProjectPrintCurrentPage(Form->PageWorker(), nullptr);
        EXPECT_TRUE(Texts().isEmpty());
    }

    TEST_F(MainWindowExportTest, TheDemoOfANeverSavedProjectAsksForASaveAndWritesNothing)
    {
        // Every package available: the first packer's failure stops the others.
        WriteFileBytes(AppData + QStringLiteral("/WindowsApp.zip"), "zip");
        WriteFileBytes(AppData + QStringLiteral("/MacApp.zip"), "zip");
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        Start();
        Form->CreateNewProject();
        Form->ActionListUpdate();
        ASSERT_TRUE(Form->ProjectManager()->FileName.isEmpty());
        const QString target = Dir.filePath(QStringLiteral("apps"));
        ASSERT_TRUE(QDir().mkpath(target));
        Answer = [&](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrmExportApp*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->WindowsBox()->isHidden());
            EXPECT_FALSE(dialog->MacBox()->isHidden());
            EXPECT_FALSE(dialog->LinuxBox()->isHidden());
            dialog->FolderEdit()->setText(target);
            dialog->OpenFolderBox()->setChecked(true);
            dialog->done(mrOk);
        };
        QAction* app = Form->Action(QStringLiteral("Act_ExportApp"));
        ASSERT_TRUE(app->isEnabled());
        app->trigger();
        EXPECT_EQ(Dialogs, 1);
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("导出演示播放包前，请先保存项目...")});
        EXPECT_TRUE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        EXPECT_TRUE(Opened.isEmpty());
    }

    TEST_F(MainWindowExportTest, TheDemoDialogOffersOnlyThePackagesThisBuildCanMake)
    {
        StartWith(QStringLiteral("desktop.vx"));
        Answer = [&](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrmExportApp*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->WindowsBox()->isHidden());
            EXPECT_TRUE(dialog->MacBox()->isHidden());
            EXPECT_TRUE(dialog->LinuxBox()->isHidden());
            EXPECT_FALSE(dialog->ButtonOK()->isEnabled());
            dialog->done(mrOk);
        };
        Form->Action(QStringLiteral("Act_ExportApp"))->trigger();
        EXPECT_EQ(Dialogs, 1);
        EXPECT_TRUE(Texts().isEmpty());
    }

    // Random bytes, which deflate slowly and gain nothing: a runtime that takes a while.
    QByteArray RandomBytes(qsizetype ASize)
    {
        QByteArray bytes(ASize, Qt::Uninitialized);
        QRandomGenerator generator(120);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), ASize / 4);
        return bytes;
    }

    // The time a thread of this process has spent runnable but waiting for a processor, in
    // milliseconds: the second field of its scheduler statistics (nanoseconds). On a loaded
    // machine that time passes for reasons no code of ours can help; a thread that sleeps or
    // waits on a lock, the disk or another thread is not runnable and gains none.
    qint64 RunDelayMs(qint64 AThread, qint64 AGone = 0)
    {
        QFile file(QStringLiteral("/proc/self/task/%1/schedstat").arg(AThread));
        if (!file.open(QIODevice::ReadOnly))
            return AGone;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        return fields.size() >= 2 ? fields[1].toLongLong() / 1000000 : AGone;
    }

    // The thread of this process with that name (its ID), or 0 while there is none.
    qint64 ThreadNamed(const QByteArray& AName)
    {
        for (const QString& task :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == AName)
                return task.toLongLong();
        }
        return 0;
    }

    // The longest the window may spend on its own work between two ticks. The sanitizers
    // make every instruction of the window's work (painting the prompt) several times dearer.
    constexpr qint64 KLongestUiWorkMs = KSanitizedBuild ? 300 : 100;

    TEST_F(MainWindowExportTest, TheDemoPackageIsWrittenWhileTheWindowAnswersAndItsCancelStopsIt)
    {
        const QString program = Dir.filePath(QStringLiteral("program"));
        WriteFileBytes(program, RandomBytes(24 << 20));
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/lib/libbig.so"), RandomBytes(16 << 20));
        ExportAppProgramHook() = [program] { return program; };
        StartWith(QStringLiteral("desktop.vx"));
        const QString target = Dir.filePath(QStringLiteral("apps"));
        const QString package = target + QStringLiteral("/desktop-Linux.zip");
        AnswerLinuxPackage(target);
        // A tick every 5 ms: the longest time between two ticks while the export runs is
        // the longest the window did not answer. Of that time the part the window's thread
        // spent runnable but waiting for a processor does not count: on a loaded machine
        // (the test programs run side by side) no code of ours can help it. Working and
        // waiting (on a lock, the disk, the packing thread) both count.
        // The cancel, when asked for, is pressed once the prompt tells the step named.
        QString cancelAt;
        QStringList details;
        qint64 longestStall = 0;
        int ticks = 0;
        QElapsedTimer clock;
        qint64 lastTick = -1;
        qint64 lastDelay = 0;
        const qint64 windowThread = qint64(gettid());
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const bool exporting = GetAppStatusManager()->AppStatus() == asExporting;
            const qint64 now = clock.elapsed();
            const qint64 delay = RunDelayMs(windowThread);
            if (exporting && lastTick >= 0) {
                longestStall = std::max(longestStall, (now - lastTick) - (delay - lastDelay));
                ++ticks;
            }
            lastTick = exporting ? now : -1;
            lastDelay = delay;
            auto* prompt = Form->findChild<TFullScreenAlertWindow*>(QStringLiteral("ExportAppPrompt"));
            if (!prompt)
                return;
            const QString detail = prompt->PromptDetail()->text();
            if (details.isEmpty() || details.last() != detail)
                details << detail;
            if (!cancelAt.isEmpty() && detail.contains(cancelAt) && prompt->CanCancel())
                prompt->StopButton()->click();
        });
        clock.start();
        ticker.start();
        QAction* app = Form->Action(QStringLiteral("Act_ExportApp"));

        // Cancelled while the runtime is packed: nothing is written, nothing is told.
        cancelAt = QStringLiteral("运行库");
        app->trigger();
        EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
        EXPECT_FALSE(QFileInfo::exists(package));
        EXPECT_TRUE(QDir(GetDemoRuntimeCachePath()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);

        // Whole: the window answered all along, the steps were told, the package is there.
        cancelAt.clear();
        details.clear();
        longestStall = 0;
        ticks = 0;
        // The time between the exports (this test's own steps, the dialog) is no stall.
        lastTick = -1;
        app->trigger();
        ticker.stop();
        EXPECT_EQ(Texts(), QStringList{ExportCommandTexts::AppDone});
        EXPECT_GT(ticks, 20) << "the export ran under the ticker";
        EXPECT_LE(longestStall, KLongestUiWorkMs) << ticks << " ticks";
        RecordProperty("longest_stall_ms", int(longestStall));
        EXPECT_TRUE(details.filter(QStringLiteral("运行库")).size() > 1) << details.join('|').toStdString();
        EXPECT_FALSE(details.filter(QStringLiteral("desktop-Linux.zip")).isEmpty()) << details.join('|').toStdString();
        const QStringList cached = QDir(GetDemoRuntimeCachePath()).entryList(QDir::Files);
        EXPECT_EQ(cached.size(), 3) << cached.join(' ').toStdString();
        EXPECT_TRUE(QFileInfo(package).size() > (40 << 20));
    }

    TEST_F(MainWindowExportTest, ADemoPackageFailureNamesTheFileAndTheReason)
    {
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        const QString program = Dir.filePath(QStringLiteral("program"));
        WriteFileBytes(program, "program");
        ExportAppProgramHook() = [program] { return program; };
        StartWith(QStringLiteral("desktop.vx"));
        // A plain file stands where the folder goes.
        const QString target = Dir.filePath(QStringLiteral("apps"));
        WriteFileBytes(target, "in the way");
        AnswerLinuxPackage(target, true);
        Form->Action(QStringLiteral("Act_ExportApp"))->trigger();
        ExportAppProgramHook() = nullptr;
        ASSERT_EQ(Texts().size(), 1);
        EXPECT_TRUE(Texts().first().startsWith(ExportCommandTexts::AppFailed + QStringLiteral("\n")));
        EXPECT_TRUE(Texts().first().contains(target)) << Texts().first().toStdString();
        EXPECT_TRUE(Texts().first().contains(QStringLiteral("“%1”是一个文件，不是文件夹").arg(target)))
            << Texts().first().toStdString();
        EXPECT_TRUE(Opened.isEmpty());
    }

    // Each failure of the demo package is told as a sentence: what could not be written,
    // why, and its full stop.
    TEST_F(MainWindowExportTest, ADemoPackageFailureIsASentenceWithItsFullStop)
    {
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        const QString program = Dir.filePath(QStringLiteral("program"));
        WriteFileBytes(program, "program");
        ExportAppProgramHook() = [program] { return program; };
        StartWith(QStringLiteral("desktop.vx"));
        struct TCase {
            const char* Name;
            // Puts something in the way of the package written into the folder.
            std::function<void(const QString& AFolder)> Block;
            // The failure after "导出演示项目失败！\n", without its full stop.
            std::function<QString(const QString& AFolder)> Failure;
        };
        const TCase cases[] = {
            {"a file where the folder goes", [](const QString& AFolder) { WriteFileBytes(AFolder, "in the way"); },
             [](const QString& AFolder) {
                 return QStringLiteral("无法创建文件夹“%1”：“%1”是一个文件，不是文件夹").arg(AFolder);
             }},
            {"a folder where the package goes",
             [](const QString& AFolder) { ASSERT_TRUE(QDir().mkpath(AFolder + QStringLiteral("/desktop-Linux.zip"))); },
             [](const QString& AFolder) {
                 return QStringLiteral("无法写入“%1/desktop-Linux.zip”：“%1/desktop-Linux.zip”是一个文件夹，不是文件")
                     .arg(AFolder);
             }},
        };
        for (const TCase& item : cases) {
            SCOPED_TRACE(item.Name);
            const QString target = Dir.filePath(QString::fromLatin1(item.Name).replace(u' ', u'-'));
            item.Block(target);
            AnswerLinuxPackage(target);
            Log.Requests.clear();
            Form->Action(QStringLiteral("Act_ExportApp"))->trigger();
            EXPECT_EQ(Texts().join(u'|').toStdString(),
                      (ExportCommandTexts::AppFailed + QLatin1Char('\n') + item.Failure(target) + QStringLiteral("。"))
                          .toStdString());
        }
        ExportAppProgramHook() = nullptr;
    }

    // A first export with an empty cache, of this build's own program and runtime, as a
    // user's first export runs: read every 100 ms, the prompt's text changes at least once a
    // second from its start to its end (the time the packing thread waited for a processor
    // on a loaded machine not counted), telling each step with its figure. A text read
    // unchanged over a second (it stood at least 900 ms) fails it.
    TEST_F(MainWindowExportTest, TheFirstDemoExportTellsItsProgressAtLeastOnceASecond)
    {
        AppData = QFileInfo(AppBinary()).path() + QStringLiteral("/dat");
        ASSERT_TRUE(QFileInfo(AppData + QStringLiteral("/linux-runtime/bin/qt.conf")).isFile())
            << "the build gathers dat/linux-runtime";
        ExportAppProgramHook() = [] { return AppBinary(); };
        StartWith(QStringLiteral("desktop.vx"));
        const QString target = Dir.filePath(QStringLiteral("apps"));
        AnswerLinuxPackage(target);
        struct TReading {
            qint64 At;
            qint64 Waited;
            QString Text;
        };
        QList<TReading> readings;
        QElapsedTimer clock;
        qint64 packer = 0;
        QTimer reader;
        reader.setTimerType(Qt::PreciseTimer);
        reader.setInterval(100);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            auto* prompt = Form->findChild<TFullScreenAlertWindow*>(QStringLiteral("ExportAppPrompt"));
            if (!prompt)
                return;
            if (packer == 0)
                packer = ThreadNamed(QByteArray(TExportAppJob::WorkerThreadName));
            // A thread that has ended keeps the time it waited.
            const qint64 waited = readings.isEmpty() ? 0 : readings.last().Waited;
            readings.append(
                {clock.elapsed(), packer ? RunDelayMs(packer, waited) : waited, prompt->PromptDetail()->text()});
        });
        clock.start();
        reader.start();
        Form->Action(QStringLiteral("Act_ExportApp"))->trigger();
        reader.stop();
        // The export's end, where the last text stops standing.
        const qint64 lastWaited = readings.isEmpty() ? 0 : readings.last().Waited;
        const TReading end{clock.elapsed(), packer ? RunDelayMs(packer, lastWaited) : lastWaited, QString()};
        EXPECT_EQ(Texts(), QStringList{ExportCommandTexts::AppDone});
        ASSERT_GT(readings.size(), 20) << "the export ran for a few seconds";
        QStringList told;
        qint64 longest = 0;
        for (qsizetype start = 0; start < readings.size();) {
            qsizetype next = start;
            while (next < readings.size() && readings[next].Text == readings[start].Text)
                ++next;
            told << readings[start].Text;
            // The text stood from (about) one reading to the next that differs, the last
            // one to the end of the export.
            const TReading& until = next < readings.size() ? readings[next] : end;
            longest = std::max(longest, (until.At - readings[start].At) - (until.Waited - readings[start].Waited));
            start = next;
        }
        RecordProperty("longest_unchanged_ms", int(longest));
        EXPECT_LT(longest, 1000) << told.join('|').toStdString();
        const QRegularExpression figure(QStringLiteral("^正在压缩运行库… \\d+%$"));
        EXPECT_GT(told.filter(figure).size(), 1) << told.join('|').toStdString();
        EXPECT_FALSE(told.filter(QStringLiteral("正在压缩程序… ")).isEmpty()) << told.join('|').toStdString();
        const QFileInfo package(target + QStringLiteral("/desktop-Linux.zip"));
        EXPECT_TRUE(package.isFile());
        const TDemoPackageParts parts = DemoPackagePartsOf(package.filePath(), QStringLiteral("desktop/bin/desktop"));
        RecordProperty("package_bytes", QString::number(parts.Whole).toStdString());
        RecordProperty("program_bytes", QString::number(parts.Program).toStdString());
        EXPECT_GT(parts.Program, 0) << "the package holds its program";
        // The sanitizers' instrumentation makes the program several times larger: the rest
        // keeps its bound in every build.
        EXPECT_LE(parts.Rest(), KDemoPackageRestBound);
        if (!KSanitizedBuild) {
            EXPECT_LE(parts.Whole, KDemoPackageBound);
        }
    }

    // The cache only saves time: where its folder cannot be made, the package is packed
    // directly and the export succeeds.
    TEST_F(MainWindowExportTest, ADemoPackageIsWrittenWhenItsCacheCannotBe)
    {
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/bin/qt.conf"), "[Paths]\n");
        WriteFileBytes(AppData + QStringLiteral("/linux-runtime/lib/libQt6Core.so.6"), "lib");
        const QString program = Dir.filePath(QStringLiteral("program"));
        WriteFileBytes(program, "program");
        ExportAppProgramHook() = [program] { return program; };
        // A plain file stands where the cache folder goes.
        WriteFileBytes(GetDemoRuntimeCachePath(), "in the way");
        StartWith(QStringLiteral("desktop.vx"));
        const QString target = Dir.filePath(QStringLiteral("apps"));
        AnswerLinuxPackage(target);
        Form->Action(QStringLiteral("Act_ExportApp"))->trigger();
        EXPECT_EQ(Texts(), QStringList{ExportCommandTexts::AppDone});
        const QString package = target + QStringLiteral("/desktop-Linux.zip");
        EXPECT_EQ(ArchiveEntry(package, QStringLiteral("desktop/bin/desktop")), "program");
        EXPECT_EQ(ArchiveEntry(package, QStringLiteral("desktop/lib/libQt6Core.so.6")), "lib");
        EXPECT_EQ(ReadFileBytes(GetDemoRuntimeCachePath()), "in the way");
        QFile::remove(GetDemoRuntimeCachePath());
    }

    // A whole-project image export opens every page in the editor: afterwards the editor
    // shows the page it showed, with the same selection, zoom and scroll. Started on the
    // first page the export walks (it ends on another) and on the last one (it ends there,
    // the page loaded again).
    TEST_F(MainWindowExportTest, AWholeProjectImageExportKeepsThePageItsSelectionZoomAndScroll)
    {
        for (const bool last : {false, true}) {
            SCOPED_TRACE(last ? "the last page" : "the first page");
            QFile::remove(Dir.filePath(QStringLiteral("desktop.vx")));
            StartWith(QStringLiteral("desktop.vx"));
            // Every page is snapped anew, as in a first export.
            GetVantCacheManager()->Clear();
            TVantPageWorker* worker = Form->PageWorker();
            const QList<TVantPage*> pages = Form->ProjectManager()->GetMainModule()->GetAllChildPages(false);
            ASSERT_GT(pages.size(), 10);
            TVantPage* page = last ? pages.last() : pages.first();
            Form->ProjectDisplay()->OpenPage(page);
            QApplication::processEvents();
            ASSERT_EQ(worker->CurrentPage(), page);
            ASSERT_FALSE(worker->RootGroup()->Items().isEmpty());
            TVantComponent* button = worker->RootGroup()->Items().first();
            const QString id = button->ID();
            worker->RootGroup()->SelOneItem(button);
            worker->SetZoomIndex(worker->ZoomIndex() + 3);
            TVantPageWorkScrollArea* area = worker->ScrollArea();
            area->SetPosValue(QPointF(120, 90));
            const int zoom = worker->ZoomIndex();
            const QPointF scroll = area->PosValue();
            ASSERT_GT(scroll.x(), 0) << "the zoomed page scrolls";
            ASSERT_GT(scroll.y(), 0) << "the zoomed page scrolls";

            const QString target = Dir.filePath(last ? QStringLiteral("last") : QStringLiteral("first"));
            ASSERT_TRUE(QDir().mkpath(target));
            AnswerWholeProjectImages(target);
            Log.Requests.clear();
            Press(Qt::Key_E, Qt::ControlModifier);
            EXPECT_EQ(Texts(), QStringList{QStringLiteral("导出图片完成")});
            EXPECT_GT(FilesBelow(target).size(), 10);
            QApplication::processEvents();
            ASSERT_EQ(worker->CurrentPage(), page);
            QStringList selected;
            for (const TVantComponent* com : worker->RootGroup()->SelItems())
                selected << com->ID();
            EXPECT_EQ(selected, QStringList{id});
            EXPECT_EQ(worker->ZoomIndex(), zoom);
            EXPECT_EQ(area->PosValue(), scroll);
        }
    }

    // A project file named to the file system's limit (255 bytes): the PDF name proposed for
    // it is one the system takes, and the PDF is titled with the project's name.
    TEST_F(MainWindowExportTest, APdfOfAProjectNamedToTheLimitIsWrittenAndTitledByTheProject)
    {
        const QString name(84, QChar(0x6F14));
        const QString path = Dir.filePath(name + QStringLiteral(".vx"));
        ASSERT_EQ(Utf8Bytes(QFileInfo(path).fileName()), 255);
        ASSERT_TRUE(CopyFixture(QStringLiteral("render/export/desktop.vx"), path));
        Start(path);
        Form->ActionListUpdate();
        ASSERT_EQ(Form->ProjectManager()->GetName(), name);
        QString pdf;
        TVantPrinter::PdfFileNameHook() = [&](QWidget*, const QString& ASuggested) {
            pdf = Dir.filePath(ASuggested);
            return pdf;
        };
        {
            TOnModal ok([](QWidget* AModal) {
                auto* form = qobject_cast<TPrintForm*>(AModal);
                ASSERT_NE(form, nullptr);
                form->PrinterBox()->setCurrentText(TVantPrinter::PdfPrinterName);
                form->ButtonOK()->click();
            });
            Press(Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(ok.Done());
        }
        EXPECT_LE(Utf8Bytes(QFileInfo(pdf).fileName()), KMaxFileNameBytes);
        EXPECT_TRUE(QFileInfo(pdf).fileName().endsWith(QStringLiteral(".pdf")));
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("已打印到 PDF 文件：\n") + pdf});
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        QString title;
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Title:")))
                title = line.mid(6).trimmed();
        EXPECT_EQ(title, name);
    }

    // -----------------------------------------------------------------------------------
    // the export scale

    class BefitScaleTest : public RenderTest {};

    TEST_F(BefitScaleTest, PhonesFitTheLargerSideOfTheirDefaultPageTo1920)
    {
        OpenProject(MtMobile);
        Worker->SetProjectDefaultPageSize(QSize(360, 640));
        ShowPage(RenderPageXml(MtMobile, QSize(360, 640)));
        EXPECT_FLOAT_EQ(GetBefitScale(Worker, Manager.get(), true, 2.0f), 3.0f);
        EXPECT_FLOAT_EQ(GetBefitScale(Worker, Manager.get(), true, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(GetBefitScale(Worker, Manager.get(), false, 0.5f), 0.5f);
    }

    TEST_F(BefitScaleTest, DesktopsStayWithin8000OverTheWholeProjectOrTheOpenPage)
    {
        OpenProject(MtDesktop);
        ShowPage(RenderPageXml(MtDesktop, QSize(1200, 800)));
        AddPage(RenderPageXml(MtDesktop, QSize(5000, 1000)), QStringLiteral("宽"));
        AddPage(RenderPageXml(MtDesktop, QSize(900, 3000)), QStringLiteral("高"));
        EXPECT_FLOAT_EQ(GetBefitScale(Worker, Manager.get(), true, 2.0f), 1.6f);
        EXPECT_FLOAT_EQ(GetBefitScale(Worker, Manager.get(), false, 2.0f), 2.0f);
        EXPECT_FLOAT_EQ(GetBefitScale(Worker, Manager.get(), true, 1.0f), 1.0f);
    }

} // namespace
} // namespace vantplex::test
