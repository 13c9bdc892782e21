// Timed backups of the project open in the main window: the timer runs on the program clock
// for an opened and for a new project, a backup taken while the page holds unsaved edits
// holds them, and one that cannot be written is told in the status line.
#include "MainWindowFixture.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantClock.h"
#include "foundation/platform/AppUtils.h"
#include "project/backups/BackupManager.h"

namespace vantplex::test {
namespace {

    class MainWindowBackupTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            GetAppOption().SetAutoBackupInternal(10);
            GetAppOption().Save();
            QFile::remove(GetBackupPath()); // a test may have left a file in its place
            QDir(GetBackupPath()).removeRecursively();
            TVantClock::UseFakeClock();
        }
        void TearDown() override
        {
            MainWindowTest::TearDown();
            TVantClock::UseRealClock();
        }

        QStringList BackupsOf(const QString& AProjectID) const
        {
            QStringList files;
            for (const QString& name : QDir(GetBackupPath()).entryList({QStringLiteral("*.vxbak")}, QDir::Files))
                if (name.startsWith(QLatin1Char('{') + AProjectID + QLatin1Char('}')))
                    files << GetBackupPath() + QLatin1Char('/') + name;
            return files;
        }

        static int ButtonsIn(const QByteArray& APage)
        {
            pugi::xml_document document;
            if (!document.load_buffer(APage.constData(), size_t(APage.size())))
                return -1;
            return int(document.select_nodes("//control[@controlTypeID='Button']").size());
        }
    };

    TEST_F(MainWindowBackupTest, TheIntervalAfterAnEditBacksUpTheUnsavedEditsOfTheOpenPage)
    {
        GetAppOption().SetAutoBackupInternal(5);
        GetAppOption().Save();
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(path);
        TBackupManager* backups = form->ProjectManager()->BackupManager.get();
        ASSERT_NE(backups, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([backups] { return !backups->IsLoading(); }, 20000));
        EXPECT_TRUE(backups->GetBackupEnable());
        EXPECT_EQ(backups->GetBackupInterval(), 300000);
        const QString projectID = form->ProjectManager()->GetID();
        const QString pageID = form->ProjectManager()->Display()->GetCurrentOpenPage()->GetID();

        PointAt(QPointF(300, 200));
        Type(Qt::Key_B);
        PointAt(QPointF(400, 300));
        Type(Qt::Key_B);
        ASSERT_EQ(PageComponents().size(), 2);
        TVantClock::Advance(299999);
        EXPECT_TRUE(BackupsOf(projectID).isEmpty());
        TVantClock::Advance(1);
        const QStringList files = BackupsOf(projectID);
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(ButtonsIn(ArchiveEntry(files[0], QStringLiteral("RUV/") + pageID + QStringLiteral(".vbx"))), 2);
        // The project file itself is untouched and the edits are still unsaved.
        EXPECT_EQ(ButtonsIn(ArchiveEntry(path, QStringLiteral("RUV/") + pageID + QStringLiteral(".vbx"))), 0);
        EXPECT_TRUE(form->ProjectManager()->CanSave());
        // The timer goes on.
        EXPECT_TRUE(backups->GetBackupEnable());
    }

    TEST_F(MainWindowBackupTest, ANewProjectIsBackedUpToo)
    {
        TFrm_Main* form = Start();
        form->CreateNewProject();
        ASSERT_NE(form->ProjectManager(), nullptr);
        TBackupManager* backups = form->ProjectManager()->BackupManager.get();
        ASSERT_NE(backups, nullptr);
        EXPECT_TRUE(backups->GetBackupEnable());
        EXPECT_EQ(backups->GetBackupInterval(), 600000);
        PointAt(QPointF(50, 60));
        Type(Qt::Key_B);
        TVantClock::Advance(600000);
        EXPECT_EQ(BackupsOf(form->ProjectManager()->GetID()).size(), 1);
    }

    TEST_F(MainWindowBackupTest, ATimedBackupThatCannotBeWrittenStaysInTheStatusLineUntilOneIs)
    {
        const QString path = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(path);
        TBackupManager* backups = form->ProjectManager()->BackupManager.get();
        EXPECT_TRUE(QTest::qWaitFor([backups] { return !backups->IsLoading(); }, 20000));
        const QString log = GetSysLogFileName();
        const auto logged = [&] {
            return QString::fromUtf8(ReadFileBytes(log)).count(QStringLiteral("未能备份项目“p”"));
        };
        const int before = logged();
        // A file where the backup folder should be.
        QDir(GetBackupPath()).removeRecursively();
        WriteFileBytes(GetBackupPath(), "in the way");
        PointAt(QPointF(300, 200));
        Type(Qt::Key_B);
        TVantClock::Advance(600000);
        const QString status = form->StatusLabel()->text();
        EXPECT_TRUE(status.startsWith(QStringLiteral("未能备份项目“p”：无法创建文件夹"))) << status.toStdString();
        EXPECT_TRUE(status.endsWith(QStringLiteral("p - 首页 [ 1200 x 800 ]"))) << status.toStdString();
        EXPECT_EQ(logged(), before + 1);
        // Another edit and interval: still told, not logged again; the timer goes on.
        Type(Qt::Key_B);
        TVantClock::Advance(600000);
        EXPECT_TRUE(form->StatusLabel()->text().startsWith(QStringLiteral("未能备份项目"))) << status.toStdString();
        EXPECT_EQ(logged(), before + 1);
        EXPECT_TRUE(backups->GetBackupEnable());
        // The folder back, the next backup is written and the status line is the page's again.
        ASSERT_TRUE(QFile::remove(GetBackupPath()));
        Type(Qt::Key_B);
        TVantClock::Advance(600000);
        EXPECT_EQ(BackupsOf(form->ProjectManager()->GetID()).size(), 1);
        EXPECT_EQ(form->StatusLabel()->text(), QStringLiteral("p - 首页 [ 1200 x 800 ]"));
    }

} // namespace
} // namespace vantplex::test
