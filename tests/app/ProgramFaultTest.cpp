// The real program on a desktop of its own, where a fault used to end it: the letter keys of
// shapes and lines (kinds once without their class), a key handler that raises (the event guard), and a kill while
// edits are unsaved (the timed backup keeps them).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/VantApplication.h"
#include "harness/ProgramSteps.h"
#include "harness/XvfbSession.h"
#include "project/backups/BackupManager.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // Counts the lines that start with "[0x", the form of a stack frame in the logged output. The
    // comparison is added as 0 or 1, so two frames and one message line give 2. A frame that does
    // not stand at the start of its line is not counted.
    int FrameLines(const QByteArray& AOutput)
    {
        int frames = 0;
        for (const QByteArray& line : AOutput.split('\n'))
            frames += line.startsWith("[0x");
        return frames;
    }

    // Meant as a test's last step: a failed ASSERT in here returns from this helper only, skipping
    // the crash and exit code checks, while the calling test would carry on.
    void CloseAndExpectCleanEnd(TAppProcess& AApp, TXWindow AWindow)
    {
        AApp.CloseWindow(AWindow);
        ASSERT_TRUE(AApp.WaitForExit(20000)) << AApp.Output().toStdString();
        EXPECT_FALSE(AApp.Crashed());
        EXPECT_EQ(AApp.ExitCode(), 0);
    }

    // Five letters make five components: one Button, two Shape and two Line. The stored archive is
    // compared before and after, so the check covers both the making and the saving.
    TEST(ProgramFaults, LettersOfShapesAndLinesLeaveTheProgramRunningAndCtrlSSavesWhatTheyMade)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString p = CopyBasicProject(session, "p");
        // Counted before the program starts, so what follows is relative to the fixture. A kind
        // the fixture lacks reads as 0 through value().
        const QMap<QString, int> before = StoredKinds(p);
        ASSERT_EQ(before.value("Button"), 1);

        TAppProcess app(session, {p});
        const TXWindow window = app.WaitForWindowNamed("p");
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        // All keys go in one call, with ctrl+s last so that the save comes after every letter.
        Xdo(session, window,
            OverThePage(window) +
                QStringList{"key", "b", "key", "s", "key", "x", "key", "shift+s", "key", "shift+x", "key", "ctrl+s"});
        // Also stops waiting when the program has ended, so a fault shows at once and not after
        // the full timeout; the next assertion tells the two outcomes apart.
        EXPECT_TRUE(WaitUntil([&] { return StoredKinds(p).value("Button") == 2 || !app.IsRunning(); }))
            << app.Output().toStdString();
        ASSERT_TRUE(app.IsRunning()) << app.Output().toStdString();
        QMap<QString, int> expected = before;
        expected["Button"] = 2;
        expected["Shape"] = before.value("Shape") + 2;
        expected["Line"] = before.value("Line") + 2;
        // Comparing whole maps also catches a component of an unexpected kind or one that was
        // lost.
        EXPECT_EQ(StoredKinds(p), expected);
        // Still running is not enough: a fault caught by the event guard would leave the program
        // alive but put this module in the log.
        EXPECT_FALSE(app.Output().contains(TVantApplication::LogModule)) << app.Output().toStdString();
        CloseAndExpectCleanEnd(app, window);
    }

    TEST(ProgramFaults, AKeyHandlerThatRaisesIsLoggedWithItsStackAndTheProgramGoesOn)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString p = CopyBasicProject(session, "p");
        QProcessEnvironment environment = session.Environment();
        // Set before the start, since a process takes its environment when it is launched.
        environment.insert("VANTPLEX_PROBE_FAULT_KEY", "F12");
        TAppProcess app(session, AppProbeBinary(), {p}, environment);
        const TXWindow window = app.WaitForWindowNamed("p");
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        const QString count = app.Ask("count");

        Xdo(session, window, OverThePage(window) + QStringList{"key", "F12"});
        ASSERT_TRUE(WaitUntil([&] { return app.Output().contains("Planted fault on F12") || !app.IsRunning(); }));
        // The message may arrive before its stack does, so the output is copied only once the
        // program is idle.
        EXPECT_TRUE(app.WaitUntilIdle()) << app.Output().toStdString();
        ASSERT_TRUE(app.IsRunning()) << app.Output().toStdString();
        const QByteArray output = app.Output();
        EXPECT_EQ(output.count(TVantApplication::LogModule), 1) << output.toStdString();
        // The line break in the pattern requires the message to end its line.
        EXPECT_EQ(output.count("Planted fault on F12\n"), 1) << output.toStdString();
        EXPECT_GE(FrameLines(output), 3) << output.toStdString();

        // The window goes on working.
        Xdo(session, window, QStringList{"key", "b"});
        EXPECT_TRUE(WaitUntil([&] { return app.Ask("count") == QString::number(count.toInt() + 1); }))
            << app.Output().toStdString();
        app.Kill();
    }

    using ProgramBackupTest = MainWindowTest;

    // The second half restores the backup inside the test's own process, with the main window
    // fixture around it.
    TEST_F(ProgramBackupTest, AKillAfterTheBackupIntervalLosesNoEditAndTheNextStartPointsToTheBackups)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString p = CopyBasicProject(session, "p");
        const QString backupFolder = session.VantplexData() + "/backup";
        {
            QProcessEnvironment environment = session.Environment();
            // With this clock the test moves time itself through "advance" and need not wait out
            // the interval.
            environment.insert("VANTPLEX_PROBE_FAKE_CLOCK", "1");
            TAppProcess edited(session, AppProbeBinary(), {p}, environment);
            const TXWindow window = edited.WaitForWindowNamed("p");
            ASSERT_NE(window, 0u) << edited.Output().toStdString();
            const int count = edited.Ask("count").toInt();
            Xdo(session, window, OverThePage(window) + QStringList{"key", "b"});
            // The edit must have arrived before the clock moves, or the interval could pass over
            // an unchanged project.
            ASSERT_TRUE(WaitUntil([&] { return edited.Ask("count") == QString::number(count + 1); }))
                << edited.Output().toStdString();
            // Ten minutes, the interval of new settings, pass on the program's clock.
            EXPECT_EQ(edited.Ask("advance 599999"), "advanced 599999");
            // One millisecond short of 600000 there is no backup yet; the next step reaches the
            // interval exactly and makes one.
            EXPECT_TRUE(QDir(backupFolder).entryList({"*.vxbak"}, QDir::Files).isEmpty());
            EXPECT_EQ(edited.Ask("advance 1"), "advanced 1");
            ASSERT_EQ(QDir(backupFolder).entryList({"*.vxbak"}, QDir::Files).size(), 1)
                << edited.Output().toStdString();
            // A kill gives the program no chance to save or tidy up on its way out.
            edited.Kill();
        }
        // Nothing was saved.
        EXPECT_EQ(StoredKinds(p).value("Button"), 1);

        TAppProcess next(session, {});
        // The notice has to be dismissed before the test goes on to the main window, which carries
        // the bare program name because no project was passed.
        const TXWindow notice = next.WaitForWindowNamed(QString::fromUtf8("提示"));
        ASSERT_NE(notice, 0u) << next.Output().toStdString();
        Xdo(session, notice, {"key", "Return"});
        const TXWindow window = next.WaitForWindowNamed("Vantplex");
        ASSERT_NE(window, 0u) << next.Output().toStdString();

        // The restore of the backups list puts the backup back at the project's own path.
        const QStringList backups = QDir(backupFolder).entryList({"*.vxbak"}, QDir::Files);
        ASSERT_EQ(backups.size(), 1);
        EXPECT_TRUE(backups[0].startsWith("{" + KBasicProjectID + "}-p-")) << backups[0].toStdString();
        std::unique_ptr<TBackupEntry> entry =
            TBackupManager::LoadBackupNormal(nullptr, backupFolder + "/" + backups[0]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ProjectPath, p);
        TBackupManager global;
        QStringList restored;
        // The callback collects the restored paths, so a second or a wrong one would fail the
        // comparison. The entry stays owned by the test.
        global.RestoreProjectByGlobal(entry.get(), [&](const QString& APath) { restored << APath; });
        EXPECT_EQ(restored, QStringList{p});
        EXPECT_TRUE(Log.Requests.isEmpty());
        // The file held one Button after the kill; the second is the unsaved one, back from the
        // backup.
        EXPECT_EQ(StoredKinds(p).value("Button"), 2);
        CloseAndExpectCleanEnd(next, window);
    }

} // namespace
} // namespace vantplex::test
