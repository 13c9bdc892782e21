// The real program on a desktop of its own backs up a project of any name on its clock: a
// project whose file name takes 243 bytes (80 Chinese characters) is backed up twice while
// it is edited, the program is killed, and the next start's notice leads to the project's
// history backups, whose newest puts the latest edits back. A project of twelve camera
// photos is backed up while the window goes on answering.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "harness/ProgramSteps.h"
#include "support/ProbeProcess.h"

namespace vantplex::test {
namespace {

    QStringList BackupsIn(const QString& AFolder)
    {
        return QDir(AFolder).entryList({"*.vxbak"}, QDir::Files);
    }

    TEST(ProgramBackupRestore, AProjectOfA243ByteNameIsBackedUpKilledAndRestoredWithItsLatestEdits)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString name = QStringLiteral("订单管理后台原型").repeated(10);
        const QString p = CopyBasicProject(session, name);
        ASSERT_EQ(QFileInfo(p).fileName().toUtf8().size(), 243);
        const QString backupFolder = session.VantplexData() + "/backup";
        const int buttons = StoredKinds(p).value("Button");
        {
            QProcessEnvironment environment = session.Environment();
            environment.insert("VANTPLEX_PROBE_FAKE_CLOCK", "1");
            TAppProcess edited(session, AppProbeBinary(), {p}, environment);
            const TXWindow window = edited.WaitForWindowNamed(name);
            ASSERT_NE(window, 0u) << edited.Output().toStdString();
            const int count = edited.Ask("count").toInt();
            // Two edits, each backed up when the interval of new settings (ten minutes) has
            // passed on the program's clock.
            for (int edit = 1; edit <= 2; ++edit) {
                SCOPED_TRACE(edit);
                Xdo(session, window, OverThePage(window) + QStringList{"key", "b"});
                ASSERT_TRUE(WaitUntil([&] { return edited.Ask("count") == QString::number(count + edit); }))
                    << edited.Output().toStdString();
                EXPECT_EQ(edited.Ask("advance 600000"), "advanced 600000");
                ASSERT_EQ(BackupsIn(backupFolder).size(), edit) << edited.Output().toStdString();
                EXPECT_FALSE(edited.Ask("status").contains(QStringLiteral("未能备份")))
                    << edited.Output().toStdString();
            }
            for (const QString& backup : BackupsIn(backupFolder)) {
                EXPECT_TRUE(backup.startsWith("{" + KBasicProjectID + "}-")) << backup.toStdString();
                EXPECT_LE((backup + ".part.XXXXXX").toUtf8().size(), 255) << backup.toStdString();
            }
            edited.Kill();
        }
        // Nothing was saved.
        EXPECT_EQ(StoredKinds(p).value("Button"), buttons);

        // The project opened again: the notice of the unclean exit leads to its history,
        // whose newest backup, confirmed with "ok", goes back into the project.
        TAppProcess next(session, AppProbeBinary(), {p}, session.Environment());
        ASSERT_NO_FATAL_FAILURE(RestoreNewestBackupFromTheNotice(session, next));
        EXPECT_TRUE(WaitUntil([&] { return StoredKinds(p).value("Button") == buttons + 2; }))
            << next.Output().toStdString();
        const TXWindow window = next.WaitForWindowNamed(name);
        ASSERT_NE(window, 0u) << next.Output().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return next.Ask("count").toInt() > 0; }));
        EXPECT_FALSE(next.Crashed());
        next.Kill();
    }

    // The timed backup of a project of 12 camera photos of 6,000 x 4,000 (about 75 MB, made
    // by the project probe): the window's event loop is timed from the tick until the
    // backup is written, and it never waits longer than 200 ms for a turn.
    TEST(ProgramBackupRestore, TheWindowAnswersAllThroughATimedBackupOfAProjectOfCameraPhotos)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString p = session.Home() + "/photos.vx";
        {
            TProbeProcess maker(VANTPLEX_PROJECT_PROBE, session.Environment());
            const QString made = maker.Cmd("photos 12 " + p);
            ASSERT_TRUE(made.startsWith("1 ")) << made.toStdString();
            EXPECT_GT(made.section(' ', 1).toLongLong(), qint64(60) << 20);
            maker.Quit();
        }
        const QString backupFolder = session.VantplexData() + "/backup";
        QProcessEnvironment environment = session.Environment();
        environment.insert("VANTPLEX_PROBE_FAKE_CLOCK", "1");
        TAppProcess app(session, AppProbeBinary(), {p}, environment);
        const TXWindow window = app.WaitForWindowNamed("photos");
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        const int count = app.Ask("count").toInt();
        ASSERT_GE(count, 12);
        Xdo(session, window, OverThePage(window) + QStringList{"key", "b"});
        ASSERT_TRUE(WaitUntil([&] { return app.Ask("count") == QString::number(count + 1); }))
            << app.Output().toStdString();
        app.WaitUntilIdle();

        EXPECT_EQ(app.Ask("beat start"), "beating");
        EXPECT_EQ(app.Ask("advance 600000"), "advanced 600000");
        ASSERT_TRUE(WaitUntil([&] { return BackupsIn(backupFolder).size() == 1; })) << app.Output().toStdString();
        const QStringList beat = app.Ask("beat stop").split(' ');
        ASSERT_EQ(beat.size(), 2);
        ::testing::Test::RecordProperty("longest_wait_ms", beat[0].toStdString());
        EXPECT_LT(beat[0].toDouble(), 200.0) << "the longest wait of the window, in ms";
        EXPECT_GT(beat[1].toInt(), 0);
        EXPECT_FALSE(app.Ask("status").contains(QStringLiteral("未能备份"))) << app.Output().toStdString();
        EXPECT_FALSE(app.Crashed());
        app.Kill();
    }

} // namespace
} // namespace vantplex::test
