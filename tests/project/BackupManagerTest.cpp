// Backups of real projects in the backup folder: names and descriptions, the cap of 60,
// backups within one second, the timer, loading the list (also while backing up), the
// folder clean-up, and putting a backup back into the open project or at its own path.
#include "project/ProjectManagerTestSupport.h"

#include "foundation/core/SysLogger.h"
#include "foundation/core/VantClock.h"

#include <QBuffer>
#include <functional>
#include <QImage>
#include <QImageWriter>
#include <QStringEncoder>

using namespace vantplex::test;

namespace {

// Runs the backup manager against real project files and checks what it writes, lists, prunes and
// puts back. A typical test makes a project file, opens it through a project manager, fixes the
// backup clock at or near kMoment with SetNowFunction, calls ForceBackup, and then compares file
// names, archive bytes and lists. The clock function is set through a static call and stays until
// the next one, so the order of those calls decides which time each backup carries. Lists load in
// the background, so WaitLoaded has to come between LoadBackups and reading a list. Message boxes
// are gathered in Boxes, with YesNoAnswer as the reply to a question.
const QDateTime kMoment(QDate(2016, 1, 15), QTime(10, 20, 30));

// Adds to the shared project fixture the steps several tests here need: writing a project in two
// ways, reading page ids, ageing files and filling the backup folder. The helpers that assert
// return void, because a failed ASSERT leaves only the function it stands in; the calling test
// goes on after it.
class BackupManagerTest : public TManagerTest {
protected:
    // A backup of the manager's project, then a save as "copy.vx": ACheck reads each file
    // written.
    void BackUpThenSaveAs(TProjectManager& AManager, const std::function<void(const QString&)>& ACheck)
    {
        TBackupManager::SetNowFunction([] { return kMoment; });
        TBackupEntry* backup = AManager.BackupManager->ForceBackup(bmNormal);
        ASSERT_NE(backup, nullptr) << AManager.BackupManager->FailureText().toStdString();
        {
            SCOPED_TRACE("backup");
            // A failed ASSERT inside ACheck ends that call only, so the save below is still tried
            // and the traces tell which of the two files was wrong.
            ACheck(backup->BackupFilename);
        }
        {
            SCOPED_TRACE("save as");
            ASSERT_TRUE(AManager.SaveAs(PathOf("copy.vx"))) << Messages.join('|').toStdString();
            ACheck(PathOf("copy.vx"));
        }
    }

    // The ids of the pages of the project file, in tree order.
    QStringList PageIds(const QString& APath)
    {
        QStringList ids;
        // The manager lives only inside this helper, so the project is closed again on return and
        // the caller can rewrite the file before opening it for the test itself.
        auto manager = Open(APath);
        for (TVantPage* page : manager->GetMainModule()->GetAllChildPages(false))
            ids << page->GetID();
        return ids;
    }

    // Backs files older than the clean-ups' limit.
    static void MakeOld(const QString& path)
    {
        QFile file(path);
        // Qt sets a file's time only while the file is open. ReadWrite does not cut the contents,
        // where WriteOnly alone would empty the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    // Copies of a backup of the manager's project, one a minute before kMoment.
    static void PlantBackups(TProjectManager& manager, int count)
    {
        // The seed is dated a day before kMoment, so it cannot take the name of a copy planted
        // below or of the backup the test makes at kMoment.
        TBackupManager::SetNowFunction([] { return kMoment.addDays(-1); });
        TBackupEntry* seed = manager.BackupManager->ForceBackup(bmNormal);
        ASSERT_NE(seed, nullptr);
        const QByteArray bytes = ReadBytes(seed->BackupFilename);
        // The seed's file goes so that exactly count files remain. The manager has still been
        // through a backup that is no longer on disk, which is why the caller loads the list again
        // before counting.
        QFile::remove(seed->BackupFilename);
        for (int i = 0; i < count; ++i) {
            // The oldest copy comes first: with count 60, i = 0 gives 09:20:30 and i = 59 gives
            // 10:19:30, so a backup at kMoment is newer than all of them.
            const QDateTime time = kMoment.addSecs(-60 * (count - i));
            TBackupEntry entry(nullptr, QString());
            entry.ProjectID = manager.GetID();
            entry.ProjectName = manager.GetName();
            entry.BackupTime = time;
            // The description inside the archive is replaced along with the name, so that both
            // give the same time. Without the patch each copy would still describe the seed's
            // moment.
            WriteBytes(GetBackupPath() + "/" + TBackupEntry::MakeFileName(entry.ProjectID, entry.ProjectName, time),
                       PatchArchive(bytes, {{"Vant.property", entry.PropertyText()}}));
        }
    }
};

} // namespace

TEST_F(BackupManagerTest, NameAndDescriptionOfABackup)
{
    // The project's name ends at the first dot, so "Shop.v1.vx" is backed up as "Shop", while
    // ProjectPath keeps the full file name.
    const QString path = MakeProject("Shop.v1.vx");
    auto manager = Open(path);
    TBackupManager::SetNowFunction([] { return kMoment; });
    TBackupEntry* entry = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(entry, nullptr);
    const QString id = manager->GetID();
    EXPECT_EQ(QFileInfo(entry->BackupFilename).fileName(), "{" + id + "}-Shop-20160115102030.vxbak");
    // The text is compared byte for byte: lines end in CRLF, and a time other than midnight is
    // followed by one blank.
    EXPECT_EQ(BackupProperty(entry->BackupFilename),
              ("ProjectName=Shop\r\nProjectID=" + id +
               "\r\nBackupMode=bmNormal\r\nBackupTime=2016-01-15 10:20:30 "
               "\r\nProjectPath=" +
               path + "\r\n")
                  .toUtf8());
    // The rest is the project as it is in memory.
    auto copy = std::make_unique<TVantDocument>();
    // The document type is set before Open, so that the file is opened as a backup rather than as
    // an ordinary project.
    copy->DocumentType = dtBackup;
    copy->Open(entry->BackupFilename, nullptr, omRead);
    EXPECT_EQ(copy->ProjectParam.ID, id);

    // Exactly midnight has no blank after the time; a name read back is trimmed.
    TBackupManager::SetNowFunction([] { return QDateTime(QDate(2016, 1, 16), QTime(0, 0)); });
    // A mode other than bmNormal is used here so that reading it back further down proves that the
    // mode comes from the file and is not just the default.
    TBackupEntry* midnight = manager->BackupManager->ForceBackup(bmAdjustment);
    ASSERT_NE(midnight, nullptr);
    EXPECT_TRUE(BackupProperty(midnight->BackupFilename).contains("BackupTime=2016-01-16 00:00:00\r\n"));
    const auto read = TBackupManager::LoadBackupNormal(nullptr, entry->BackupFilename);
    // The written time ends in a blank, "10:20:30 ", and still has to read back as exactly
    // kMoment.
    EXPECT_EQ(read->BackupTime, kMoment);
    EXPECT_EQ(read->ProjectName, "Shop");
    EXPECT_EQ(read->ProjectPath, path);
    EXPECT_EQ(TBackupManager::LoadBackupNormal(nullptr, midnight->BackupFilename)->BackupMode, bmAdjustment);
}

TEST_F(BackupManagerTest, BackupsOfEveryNameFitTheFileSystemAndAreFoundAgain)
{
    const QString chinese80 = QString(80, QChar(0x8BA2)); // 80 characters, 240 bytes
    QString emoji;
    for (int i = 0; i < 60; ++i)
        emoji += QString::fromUcs4(U"\U0001F600"); // four bytes each
    struct TCase {
        const char* Name;
        QString ProjectName;
    };
    // The budget for the name is 255 bytes less 39 for "{id}-", 21 for "-20160115102030.vxbak" and
    // 12 for ".part.XXXXXX", which leaves 183. That is 61 characters of three bytes, or 45 of four
    // bytes (180, as a 46th would make 184). In the blank case 60 characters and the blank take
    // 181, and the next character no longer fits.
    const TCase cases[] = {
        {"short", "Shop"},
        {"80 Chinese characters (a 243-byte file name)", chinese80},
        {"characters of four bytes", emoji},
        // With an id of 36 characters the name keeps 183 bytes: the cut falls after the blank.
        {"a blank where it is cut", QString(60, QChar(0x8BA2)) + " " + QString(20, QChar(0x8BA2))},
        {"a dot after a long name", QString(75, QChar(0x8BA2)) + ".v2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with no backups, because the global history is expected to hold exactly
        // one project with three entries.
        QDir(GetBackupPath()).removeRecursively();
        const QString path = MakeProject(c.ProjectName + ".vx");
        ASSERT_LE(QFileInfo(path).fileName().toUtf8().size(), 255);
        auto manager = Open(path);
        ASSERT_NE(manager, nullptr);
        // The expected name is worked out the way the manager does it: the part before the first
        // dot, trimmed. For the last case that drops ".v2".
        const QString projectName = c.ProjectName.section('.', 0, 0).trimmed();
        EXPECT_EQ(manager->GetName(), projectName);
        const QString id = manager->GetID();
        QList<TBackupEntry*> written;
        for (int i = 0; i < 3; ++i) {
            TBackupManager::SetNowFunction([i] { return kMoment.addSecs(60 * i); });
            TBackupEntry* entry = manager->BackupManager->ForceBackup(bmNormal);
            ASSERT_NE(entry, nullptr) << manager->BackupManager->FailureText().toStdString();
            // Prepending puts the newest first, which is the order the lists are expected to have.
            written.prepend(entry);
        }
        EXPECT_TRUE(manager->BackupManager->FailureText().isEmpty());
        for (TBackupEntry* entry : written) {
            const QString name = QFileInfo(entry->BackupFilename).fileName();
            // With ".part" and a temporary name's ".XXXXXX" beside it, within 255 bytes.
            EXPECT_LE((name + ".part.XXXXXX").toUtf8().size(), 255) << name.toStdString();
            EXPECT_TRUE(name.startsWith("{" + id + "}-")) << name.toStdString();
            EXPECT_TRUE(name.endsWith(entry->BackupTime.toString("-yyyyMMddHHmmss") + ".vxbak")) << name.toStdString();
            // Cut at a character: what is left of the name begins the project's name.
            const QString kept = name.mid(id.size() + 3).chopped(21);
            EXPECT_FALSE(kept.isEmpty());
            EXPECT_TRUE(projectName.startsWith(kept)) << kept.toStdString();
            // A name cut right after a blank has to lose that blank too, as in the case with the
            // blank at byte 181.
            EXPECT_FALSE(kept.endsWith(' '));
            EXPECT_FALSE(kept.contains(QChar(QChar::ReplacementCharacter)));
            // The description keeps the whole name.
            EXPECT_EQ(TBackupManager::LoadBackupNormal(nullptr, entry->BackupFilename)->ProjectName, projectName);
            // The clean dialog's names come from the file name: the project's id and day.
            const auto simple = TBackupManager::LoadBackupSimple(nullptr, entry->BackupFilename);
            ASSERT_NE(simple, nullptr);
            EXPECT_EQ(simple->ProjectID, id);
            // Only the day is compared, because the entry made from the file name alone drops the
            // time of day.
            EXPECT_EQ(simple->BackupTime.date(), kMoment.date());
        }
        // The project's own list and the history of every project find them, newest first.
        QStringList expected;
        for (const TBackupEntry* entry : written)
            expected << entry->BackupFilename;
        // Loads the list anew from the folder, so the check covers finding the files by their
        // shortened names and not just the entries ForceBackup added itself.
        manager->BackupManager->LoadBackups();
        WaitLoaded(manager->BackupManager.get());
        QStringList listed;
        for (const TBackupEntry* entry : manager->BackupManager->BackupList())
            listed << entry->BackupFilename;
        EXPECT_EQ(listed, expected);
        // A manager without a project gathers the backups of every project, one inner list per
        // project. Three files under one id must therefore give one group of three, even where the
        // name was shortened.
        TBackupManager global;
        global.LoadBackups();
        WaitLoaded(&global);
        ASSERT_EQ(global.AllBackupList().size(), 1);
        EXPECT_EQ(global.AllBackupList()[0].size(), 3);
        EXPECT_EQ(global.AllBackupList()[0][0]->BackupTime, kMoment.addSecs(120));
        // The project's file is known to have backups (a damaged file offers them).
        EXPECT_TRUE(TBackupManager::HasBackupOfProjectFile(path));
        EXPECT_FALSE(TBackupManager::HasBackupOfProjectFile(PathOf("other.vx")));
    }
}

TEST_F(BackupManagerTest, ABackupThatCannotBeWrittenIsToldOnceWithItsReason)
{
    auto manager = Open(MakeProject("shop.vx"));
    int told = 0;
    // Counts how often the failure state changes. It is expected to rise once when a backup first
    // fails and once more when a later one succeeds, but not for a repeat of the same failure.
    manager->Event.OnBackupFailureChanged = [&](TProjectManager*) { ++told; };
    const QString log = GetSysLogFileName();
    const auto logLines = [&] { return QString::fromUtf8(ReadBytes(log)).count("未能备份项目“shop”"); };
    // The log may already hold such lines from earlier, so the checks compare with this starting
    // count instead of with fixed numbers.
    const int before = logLines();
    // A file where the backup folder should be.
    QDir(GetBackupPath()).removeRecursively();
    // A plain file under the folder's name makes creating the folder fail, which gives a write
    // error without touching permissions or filling a disk.
    WriteBytes(GetBackupPath(), "in the way");
    TBackupManager::SetNowFunction([] { return kMoment; });
    EXPECT_EQ(manager->BackupManager->ForceBackup(bmNormal), nullptr);
    const QString failure = manager->BackupManager->FailureText();
    EXPECT_TRUE(failure.startsWith("未能备份项目“shop”：无法创建文件夹")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("是一个文件，不是文件夹")) << failure.toStdString();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(logLines(), before + 1);
    // The same failure again is not told again.
    EXPECT_EQ(manager->BackupManager->ForceBackup(bmNormal), nullptr);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(logLines(), before + 1);
    // A backup written ends it.
    ASSERT_TRUE(QFile::remove(GetBackupPath()));
    EXPECT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);
    EXPECT_TRUE(manager->BackupManager->FailureText().isEmpty());
    EXPECT_EQ(told, 2);
}

TEST_F(BackupManagerTest, TwoBackupsInOneSecondBothStay)
{
    auto manager = Open(MakeProject("shop.vx"));
    TBackupManager::SetNowFunction([] { return kMoment; });
    TBackupEntry* first = manager->BackupManager->ForceBackup(bmNormal);
    // The clock has not moved, so the name for 10:20:30 is taken. The second backup moves on to
    // 10:20:31, in its BackupTime as well as in its name, instead of replacing the first.
    TBackupEntry* second = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->BackupFilename.endsWith("-20160115102030.vxbak"));
    EXPECT_TRUE(second->BackupFilename.endsWith("-20160115102031.vxbak"));
    EXPECT_EQ(second->BackupTime, kMoment.addSecs(1));
    EXPECT_EQ(BackupFiles().size(), 2);
    for (const QString& name : BackupFiles())
        EXPECT_NO_THROW(TBackupManager::LoadBackupNormal(nullptr, GetBackupPath() + "/" + name));
    // The entries are compared as pointers: the list holds the very objects ForceBackup returned,
    // newest first.
    EXPECT_EQ(manager->BackupManager->BackupList(), (QList<TBackupEntry*>{second, first}));
}

TEST_F(BackupManagerTest, NewBackupsAreNamedAfterTheNewestOfTheirProject)
{
    auto manager = Open(MakeProject("shop.vx"));
    TBackupManager::SetNowFunction([] { return kMoment; });
    TBackupEntry* first = manager->BackupManager->ForceBackup(bmNormal);
    TBackupEntry* second = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_TRUE(first && second);
    // Pruning took the oldest: its name stays unused, or the newest backup would be named,
    // listed and pruned as the oldest.
    ASSERT_TRUE(QFile::remove(first->BackupFilename));
    // Writes the second backup's bytes under a chosen id and time. The description inside still
    // names this project, so what these checks show depends on the file name alone.
    const auto plant = [&](const QString& AID, const QDateTime& AMoment) {
        WriteBytes(GetBackupPath() + "/" + TBackupEntry::MakeFileName(AID, manager->GetName(), AMoment),
                   ReadBytes(second->BackupFilename));
    };
    plant("0000-other-project", kMoment.addSecs(30)); // another project's names count for nothing
    // The clock still says 10:20:30 and that name is free again, but the project's newest file is
    // 10:20:31, so this one becomes 10:20:32. Had the other project's 10:21:00 counted, it would
    // have become 10:21:01.
    TBackupEntry* third = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->BackupFilename.endsWith("-20160115102032.vxbak")) << third->BackupFilename.toStdString();
    EXPECT_EQ(third->BackupTime, kMoment.addSecs(2));

    // A name two hours ahead (a clock set back since) does not drag the new ones along.
    ASSERT_TRUE(QFile::remove(second->BackupFilename));
    ASSERT_TRUE(QFile::remove(third->BackupFilename));
    plant(manager->GetID(), kMoment.addSecs(7200));
    // The newest name is now 12:20:30, too far ahead to be followed, so the clock's own 10:20:30
    // is used.
    TBackupEntry* fourth = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(fourth->BackupFilename.endsWith("-20160115102030.vxbak")) << fourth->BackupFilename.toStdString();
}

TEST_F(BackupManagerTest, SixtyBackupsLoseTheOldestFiftyNineNone)
{
    // Both sides of the limit: 59 files and a new one make 60 and nothing goes, while 60 and a new
    // one make 61 and one has to go. Either way 60 remain.
    for (const int planted : {59, 60}) {
        QDir(GetBackupPath()).removeRecursively();
        auto manager = Open(MakeProject("shop" + QString::number(planted) + ".vx"));
        PlantBackups(*manager, planted);
        const QStringList before = BackupFiles();
        ASSERT_EQ(before.size(), planted);
        // PlantBackups wrote the files behind the manager's back, so its list has to be loaded
        // again before it matches the folder.
        manager->BackupManager->LoadBackups();
        WaitLoaded(manager->BackupManager.get());
        ASSERT_EQ(manager->BackupManager->BackupList().size(), planted);

        TBackupManager::SetNowFunction([] { return kMoment; });
        ASSERT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);
        const QStringList after = BackupFiles();
        EXPECT_EQ(after.size(), 60) << planted;
        // The first name counts as the oldest: the names share id and project and differ in their
        // timestamp, so name order is time order.
        EXPECT_EQ(after.contains(before.first()), planted == 59) << "the oldest goes only beyond 60";
        // Everything but the oldest has to survive in both rounds, so pruning may not take more
        // than one file or the wrong one.
        for (const QString& name : before.mid(1))
            EXPECT_TRUE(after.contains(name)) << name.toStdString();
        // The list in memory has to be pruned together with the folder, or it would offer a backup
        // whose file is gone.
        EXPECT_EQ(manager->BackupManager->BackupList().size(), 60);
    }
}

TEST_F(BackupManagerTest, TimerBacksUpOnlyAChangedProject)
{
    // The fake clock goes in before the project is opened, so that the backup timer runs on it
    // from the start and ticks only when Advance is called.
    TVantClock::UseFakeClock();
    auto manager = Open(MakeProject("shop.vx"));
    TBackupManager* backups = manager->BackupManager.get();
    // Waits for the list first, so that the ticks below do not meet a load that is still running.
    WaitLoaded(backups);
    EXPECT_TRUE(backups->GetBackupEnable());
    EXPECT_EQ(backups->GetBackupInterval(), 600000);
    // This clock, which names the backups, is separate from the one that drives the timer. It
    // stands still here, so the later backups take the following seconds as their names.
    TBackupManager::SetNowFunction([] { return kMoment; });

    TVantClock::Advance(600000); // the first tick finds no earlier backup
    EXPECT_EQ(BackupFiles().size(), 1);
    TVantClock::Advance(600000);
    EXPECT_EQ(BackupFiles().size(), 1) << "unchanged: nothing written";
    EXPECT_NE(backups->ForceBackup(bmNormal), nullptr) << "a forced backup is written anyway";
    EXPECT_EQ(BackupFiles().size(), 2);

    // Marking a single nested page as changed is enough for the next tick to count the project as
    // changed.
    manager->Finder.FindPageByTitle("深页")->SetIsModified(true);
    TVantClock::Advance(600000);
    EXPECT_EQ(BackupFiles().size(), 3);
    // A tick has to leave the manager in its normal working state and the timer switched on, ready
    // for the next one.
    EXPECT_EQ(manager->WorkerStatus, TWorkerStatus::psNormal);
    EXPECT_TRUE(backups->GetBackupEnable());

    // With backups turned off for the project, asking to enable the timer has no effect.
    manager->IsUseBackup = false;
    backups->SetBackupEnable(true);
    EXPECT_FALSE(backups->GetBackupEnable());
    TVantClock::UseRealClock();
}

TEST_F(BackupManagerTest, IntervalFromFiveToSixtyMinutes)
{
    auto manager = Open(MakeProject("shop.vx"));
    // Minutes go in and milliseconds come out: 5 gives 5 * 60000 = 300000 and 60 gives 3600000.
    // Both limits are allowed; anything outside them, negative values included, reads as ten
    // minutes, 600000.
    const std::pair<int, int> cases[] = {{4, 600000}, {61, 600000}, {-1, 600000}, {5, 300000}, {60, 3600000}};
    for (const auto& [minutes, ms] : cases) {
        manager->BackupManager->SetBackupInterval(minutes);
        EXPECT_EQ(manager->BackupManager->GetBackupInterval(), ms) << minutes;
    }
}

TEST_F(BackupManagerTest, EntryFromTheFileNameAlone)
{
    // No file exists at this path: everything is taken from the name. The id is what stands
    // between the braces, the time follows the last hyphen, and the hyphens in between belong to
    // the project's name.
    const auto entry = TBackupManager::LoadBackupSimple(nullptr, "/x/{A1}-My-Shop-20160115102030.vxbak");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ProjectID, "A1");
    EXPECT_EQ(entry->ProjectName, "My-Shop");
    // The name says 10:20:30, but this way of loading keeps the date and sets the time of day to
    // midnight.
    EXPECT_EQ(entry->BackupTime, QDateTime(QDate(2016, 1, 15), QTime(0, 0)));
    // The mode and the project's path are not part of the name, so they keep their defaults.
    EXPECT_EQ(entry->BackupMode, bmNormal);
    EXPECT_TRUE(entry->ProjectPath.isEmpty());
    // Without both braces there is no telling where the id ends, so no entry is made at all.
    EXPECT_EQ(TBackupManager::LoadBackupSimple(nullptr, "/x/A1-Shop-20160115102030.vxbak"), nullptr);
    EXPECT_EQ(TBackupManager::LoadBackupSimple(nullptr, "/x/{A1-Shop-20160115102030.vxbak"), nullptr);
    TBackupManager::SetNowFunction([] { return kMoment; });
    // A time that is too short does not reject the name. The entry takes the current moment
    // instead, here kMoment with its time of day.
    EXPECT_EQ(TBackupManager::LoadBackupSimple(nullptr, "/x/{A1}-Shop-2016.vxbak")->BackupTime, kMoment);
}

TEST_F(BackupManagerTest, DescriptionsInEveryEncoding)
{
    const QString text = "ProjectName=商城\r\nProjectID=X\r\nBackupMode=bmSynchronize\r\nBackupTime=2016-01-15 "
                         "10:20:30 \r\nProjectPath=/p/商城.vx\r\n";
    QStringEncoder gb18030("GB18030");
    // The encoder is invalid where Qt has no converter for this name; the case below would then
    // compare nothing useful.
    ASSERT_TRUE(gb18030.isValid());
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // Four forms of the same text: plain UTF-8, UTF-8 with a byte order mark, GB18030, and
    // UTF-16LE. The UTF-16 encoder writes no mark by default, so it is put in front by hand.
    const QList<QByteArray> forms = {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), QByteArray(gb18030.encode(text)),
                                     "\xFF\xFE" + QByteArray(utf16.encode(text))};
    for (const QByteArray& bytes : forms) {
        TBackupEntry entry(nullptr, QString());
        // Nothing tells the reader which encoding it gets. It has to find out from the bytes, and
        // the Chinese name and path come out wrong if it picks the wrong one.
        entry.ReadPropertyText(bytes);
        EXPECT_EQ(entry.ProjectName, "商城") << bytes.toHex().left(16).toStdString();
        EXPECT_EQ(entry.ProjectPath, "/p/商城.vx");
        EXPECT_EQ(entry.BackupMode, bmSynchronize);
        EXPECT_EQ(entry.BackupTime, kMoment);
    }
    TBackupEntry bad(nullptr, QString());
    // A time that cannot be read throws instead of leaving the entry with a made-up one.
    EXPECT_THROW(bad.ReadPropertyText("BackupTime=yesterday\r\n"), TVantException);
}

TEST_F(BackupManagerTest, GlobalManagerGroupsProjectsAndDropsOnlyOldDamagedFiles)
{
    auto shop = Open(MakeProject("shop.vx"));
    auto blog = Open(MakeProject("blog.vx"));
    // Shop is backed up at 10:20:30 and 10:22:30 with blog in between at 10:21:30, so grouping by
    // project differs from plain time order.
    TBackupManager::SetNowFunction([] { return kMoment; });
    shop->BackupManager->ForceBackup(bmNormal);
    TBackupManager::SetNowFunction([] { return kMoment.addSecs(60); });
    blog->BackupManager->ForceBackup(bmNormal);
    TBackupManager::SetNowFunction([] { return kMoment.addSecs(120); });
    shop->BackupManager->ForceBackup(bmNormal);
    const QString oldDamaged = GetBackupPath() + "/{OLD}-x-20100101000000.vxbak";
    const QString youngDamaged = GetBackupPath() + "/{NEW}-x-20100101000000.vxbak";
    WriteBytes(oldDamaged, "not a project");
    WriteBytes(youngDamaged, "being written");
    // Both damaged files carry the same year 2010 in their names, but only this one gets an old
    // modification time. What decides is therefore the file's own age, not the time in its name.
    MakeOld(oldDamaged);

    TBackupManager global;
    int completed = 0;
    global.SetLoadCompleteCallback([&] { ++completed; });
    global.LoadBackups();
    WaitLoaded(&global);
    // The callback has to come once for the whole load, not once per project or per file.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(QFile::exists(oldDamaged));
    EXPECT_TRUE(QFile::exists(youngDamaged)) << "a young file may be a backup still being written";
    ASSERT_EQ(global.AllBackupList().size(), 2);
    EXPECT_EQ(global.AllBackupList()[0].size(), 2);
    EXPECT_EQ(global.AllBackupList()[0][0]->ProjectID, shop->GetID());
    EXPECT_EQ(global.AllBackupList()[0][0]->BackupTime, kMoment.addSecs(120));
    // Shop's group comes before blog's, and inside a group the newest entry is first.
    EXPECT_EQ(global.AllBackupList()[1][0]->ProjectID, blog->GetID());

    // A project's manager sees its own backups only.
    shop->BackupManager->LoadBackups();
    WaitLoaded(shop->BackupManager.get());
    EXPECT_EQ(shop->BackupManager->BackupList().size(), 2);
    // The grouped list belongs to a manager without a project; in a project's own manager it stays
    // empty.
    EXPECT_TRUE(shop->BackupManager->AllBackupList().isEmpty());
}

TEST_F(BackupManagerTest, BackupMadeWhileTheListLoadsIsListed)
{
    auto manager = Open(MakeProject("shop.vx"));
    TBackupManager* backups = manager->BackupManager.get();
    WaitLoaded(backups);
    TBackupManager::SetNowFunction([] { return kMoment; });
    backups->ForceBackup(bmNormal);
    // Whether the background scan gets to see the new file depends on timing, so the race is run
    // five times.
    for (int round = 0; round < 5; ++round) {
        backups->LoadBackups();
        // Each round's time is later than those before, so the new backup has to be first in the
        // list.
        TBackupManager::SetNowFunction([round] { return kMoment.addSecs(10 + round); });
        TBackupEntry* written = backups->ForceBackup(bmNormal);
        ASSERT_NE(written, nullptr);
        // The name is copied before waiting, because the finished load may replace the entries and
        // leave the pointer invalid.
        const QString name = written->BackupFilename;
        WaitLoaded(backups);
        const QList<TBackupEntry*> list = backups->BackupList();
        // One backup from before the loop and one per round: 2 after round 0, 6 after round 4. A
        // lost backup makes the list too short, and one both scanned and added makes it too long.
        ASSERT_EQ(list.size(), round + 2);
        EXPECT_EQ(list.first()->BackupFilename, name);
    }
}

TEST_F(BackupManagerTest, FolderSizeCountsBackupsAndCleansOldStrayFiles)
{
    EXPECT_EQ(TBackupManager::GetBackupDiskSize(), 0);
    ForceCreateDirectory(GetBackupPath() + "/sub/deeper");
    WriteBytes(GetBackupPath() + "/a.vxbak", QByteArray(100, 'a'));
    WriteBytes(GetBackupPath() + "/b.vxbak", QByteArray(50, 'b'));
    WriteBytes(GetBackupPath() + "/notes.txt", "old");
    WriteBytes(GetBackupPath() + "/c.VXBAK", "old, wrong case");
    WriteBytes(GetBackupPath() + "/fresh.vxbak.part", "being written");
    WriteBytes(GetBackupPath() + "/sub/old.txt", "old");
    WriteBytes(GetBackupPath() + "/sub/deeper/old.txt", "old");
    for (const char* name : {"notes.txt", "c.VXBAK", "sub/old.txt", "sub/deeper/old.txt"})
        MakeOld(GetBackupPath() + "/" + name);

    // Measuring also cleans up. The sum is 100 + 50; the old strays are deleted in the same call,
    // and the fresh ".part" file stays without being counted.
    EXPECT_EQ(TBackupManager::GetBackupDiskSize(), 150);
    const QDir dir(GetBackupPath());
    // The ending is matched by case, so the old "c.VXBAK" is a stray and goes with the text files.
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), (QStringList{"a.vxbak", "b.vxbak", "fresh.vxbak.part"}));
    EXPECT_TRUE(dir.exists("sub"));
    // A folder directly under the backup folder stays once emptied, but the one nested inside it
    // is gone along with its file.
    EXPECT_TRUE(QDir(GetBackupPath() + "/sub").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(BackupManagerTest, RestoringPutsTheBackupBackAndKeepsUnsavedChanges)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    WaitLoaded(manager->BackupManager.get());
    TBackupManager::SetNowFunction([] { return kMoment; });
    TBackupEntry* entry = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(entry, nullptr);
    // Read before restoring, as the reference the project file has to match byte for byte
    // afterwards.
    const QByteArray backupBytes = ReadBytes(entry->BackupFilename);
    // One page is saved and one is not. The restore has to take both out of the project, and the
    // unsaved one exists nowhere on disk until the backup made before the restore.
    manager->AddPage("已保存", manager->GetMainModule());
    ASSERT_TRUE(manager->Save());
    manager->AddPage("未保存", manager->GetMainModule());
    QStringList restored;
    // Moves the clock on, so the backup made during the restore is named 10:20:35 and sorts last
    // in the folder.
    TBackupManager::SetNowFunction([] { return kMoment.addSecs(5); });

    manager->BackupManager->RestoreProject(entry);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    EXPECT_EQ(ReadBytes(path), backupBytes);
    // The open project shows the restored state as well, not just the file: a page added after the
    // backup is no longer found.
    EXPECT_EQ(manager->Finder.FindPageByTitle("已保存"), nullptr);
    EXPECT_EQ(manager->FileName, path);
    // The unsaved page survives in the backup made first.
    ASSERT_EQ(BackupFiles().size(), 2);
    auto safety = std::make_unique<TVantDocument>();
    safety->DocumentType = dtBackup;
    safety->Open(GetBackupPath() + "/" + BackupFiles().last(), nullptr, omRead);
    bool found = false;
    for (TVantPage* page : safety->MainModule()->GetAllChildPages(false))
        found = found || page->GetTitle() == "未保存";
    EXPECT_TRUE(found);
    // Runs whatever the restore may have left in the event queue while the manager still exists.
    QCoreApplication::processEvents();
}

TEST_F(BackupManagerTest, RestoringAMissingBackupLeavesTheProjectUntouched)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    const QByteArray before = ReadBytes(path);
    TBackupEntry missing(manager->BackupManager.get(), GetBackupPath() + "/{X}-shop-20160115102030.vxbak");
    manager->BackupManager->RestoreProject(&missing);
    EXPECT_EQ(Boxes, QStringList{"Ok:恢复项目 [shop] 失败\r\n备份文件：{X}-shop-20160115102030.vxbak 未找到。"});
    EXPECT_EQ(ReadBytes(path), before);
    // The backup file is looked for before the current project is backed up, so a missing one
    // leaves no new file behind.
    EXPECT_TRUE(BackupFiles().isEmpty());

    // A damaged one is named as such.
    Boxes.clear();
    ForceCreateDirectory(GetBackupPath());
    // The same entry now points at a file that exists but is no project, which gives a different
    // message and again leaves the project's bytes alone.
    WriteBytes(missing.BackupFilename, "damaged");
    manager->BackupManager->RestoreProject(&missing);
    EXPECT_EQ(Boxes, QStringList{"Ok:备份文件已损坏"});
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(BackupManagerTest, RestoringIntoAnUnsavedProjectAsksToSaveFirst)
{
    TProjectManager manager;
    // A new project has no file yet, so there is nowhere to put the backup back.
    ASSERT_TRUE(manager.CreateNew(nullptr, DesktopParams()));
    TBackupEntry entry(manager.BackupManager.get(), GetBackupPath() + "/x.vxbak");
    // The entry's file does not exist either, yet the message is about saving: that check comes
    // before the one for the backup file.
    manager.BackupManager->RestoreProject(&entry);
    EXPECT_EQ(Boxes, QStringList{"Ok:恢复备份前，请先保存项目"});
}

TEST_F(BackupManagerTest, FailedSafetyBackupAsksBeforeRestoring)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    TBackupEntry* entry = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(entry, nullptr);
    manager->AddPage("未保存", manager->GetMainModule());
    ASSERT_TRUE(manager->Save());
    const QByteArray saved = ReadBytes(path);
    // The callback supplies the archive for each backup, so throwing here makes the one taken
    // before a restore fail, while the entry written earlier stays usable.
    manager->BackupManager->SetBackupCallback(
        []() -> std::unique_ptr<TWrittenArchive> { throw TVantException("disk full"); });

    // Answering No has to stop the restore before the project's file is touched.
    YesNoAnswer = mrNo;
    manager->BackupManager->RestoreProject(entry);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes.first().startsWith("YesNo:恢复前未能备份当前项目"));
    EXPECT_EQ(ReadBytes(path), saved);

    YesNoAnswer = mrYes;
    manager->BackupManager->RestoreProject(entry);
    // After Yes the restore goes on without a new backup, so the page added since the entry was
    // written is gone.
    EXPECT_EQ(manager->Finder.FindPageByTitle("未保存"), nullptr);
    QCoreApplication::processEvents();
}

TEST_F(BackupManagerTest, RestoringToItsOwnPathWritesOnlyAnAbsoluteProjectPath)
{
    const QString path = MakeProject("shop.vx");
    TBackupEntry* entry = nullptr;
    std::unique_ptr<TProjectManager> manager = Open(path);
    entry = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(entry, nullptr);
    const QByteArray backupBytes = ReadBytes(entry->BackupFilename);
    TBackupManager global;
    QStringList called;

    // While another manager has the project open, it is not written under it.
    global.RestoreProjectByGlobal(entry, [&](const QString& p) { called << p; });
    EXPECT_EQ(Boxes, QStringList{"Ok:恢复历史备份出现异常！"});
    EXPECT_TRUE(called.isEmpty());

    // The entry belongs to the manager's list, so a copy is taken before the manager is destroyed.
    const auto copy = entry->Clone();
    manager.reset();
    // With the project's file gone, the restore has to create it again rather than merely replace
    // it.
    QFile::remove(path);
    Boxes.clear();
    global.RestoreProjectByGlobal(copy.get(), [&](const QString& p) { called << p; });
    EXPECT_TRUE(Boxes.isEmpty());
    // The callback gets the path that was written, and only after a successful restore.
    EXPECT_EQ(called, QStringList{path});
    EXPECT_EQ(ReadBytes(path), backupBytes);

    // A relative path, an absolute one with another ending and an empty one: each is refused with
    // a single message, and no file is written.
    for (const QString& bad : {QString("relative/shop.vx"), PathOf("shop.txt"), QString()}) {
        copy->ProjectPath = bad;
        Boxes.clear();
        global.RestoreProjectByGlobal(copy.get(), [&](const QString& p) { called << p; });
        EXPECT_EQ(Boxes.size(), 1) << bad.toStdString();
    }
    EXPECT_FALSE(QFile::exists(PathOf("shop.txt")));
    EXPECT_FALSE(QFile::exists("relative/shop.vx"));
    // Still the one call from the successful restore, so none of the refused paths reached the
    // callback.
    EXPECT_EQ(called.size(), 1);
}

TEST_F(BackupManagerTest, PagesOfABackup)
{
    auto manager = Open(MakeProject("shop.vx", 1));
    TBackupEntry* entry = manager->BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->LoadProject());
    // A page inside modules is listed with their titles in front, joined by slashes, so pages of
    // the same title can be told apart.
    EXPECT_EQ(entry->NameList, (QStringList{"首页", "模块一/模块二/深页", "页面1"}));
    // A page without a thumbnail shows a square of the frame, at the size asked for.
    const QImage thumb = entry->Thumb(0, QSize(160, 160));
    ASSERT_EQ(thumb.size(), QSize(160, 160));
    EXPECT_EQ(thumb.pixelColor(80, 80), QColor(Qt::white));
    // The grey frame is two pixels wide: 0 and 1 on the near sides, 158 and 159 on the far ones.
    // The pixel at (2, 2) is the first white one inside.
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 80), QPoint(159, 159), QPoint(80, 158)})
        EXPECT_EQ(thumb.pixelColor(p), QColor(0xE0, 0xE0, 0xE0)) << p.x() << "," << p.y();
    EXPECT_EQ(thumb.pixelColor(2, 2), QColor(Qt::white));
    // The square takes the shorter side, so 120 by 90 gives 90 by 90.
    EXPECT_EQ(entry->Thumb(0, QSize(120, 90)).size(), QSize(90, 90));
    // There are three pages, 0 to 2. An index past the end gives a null image instead of failing.
    EXPECT_TRUE(entry->Thumb(3, QSize(120, 90)).isNull());
    const auto clone = entry->Clone();
    // A clone takes over the description and the file name but not the loaded pages, so it needs a
    // LoadProject of its own.
    EXPECT_TRUE(clone->NameList.isEmpty());
    EXPECT_EQ(clone->BackupFilename, entry->BackupFilename);
    EXPECT_TRUE(clone->Thumb(0, QSize(120, 90)).isNull());
    entry->Clear();
    EXPECT_TRUE(entry->NameList.isEmpty());
    EXPECT_TRUE(entry->Thumb(0, QSize(120, 90)).isNull()) << "the thumbnails let go";
    QFile::remove(entry->BackupFilename);
    EXPECT_FALSE(clone->LoadProject());
    EXPECT_TRUE(clone->NameList.isEmpty());
}

namespace {

// A picture of its own per seed: stripes of the seed's colour.
QImage StripedPicture(int ASeed)
{
    QImage picture(18, 32, QImage::Format_ARGB32);
    // Every fifth pixel of a row is white, shifted by two from row to row. The alpha byte is set
    // by OR, so the pixels stay opaque even when the product runs past 24 bits: seed 11 gives
    // 0x27F56AD, whose low 24 bits 7F56AD are the colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + 2 * y) % 5 ? 0xFF000000u | quint32(ASeed * 0x3A1F27) : 0xFFFFFFFFu);
    return picture;
}

// PNG bytes as another program writes them: unpacked, not as this one would encode the
// same picture.
QByteArray ForeignPng(const QImage& APicture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's PNG writer turns quality 100 into no compression, so the bytes differ from those of a
    // save with the default quality.
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(APicture));
    return png;
}

// The archive with one byte of that entry's stored (compressed) bytes changed, so that
// it no longer unpacks.
QByteArray DamageEntry(QByteArray AArchive, const QString& AName)
{
    // The entry is found by its stored bytes. More than eight are asked for, so that the byte in
    // the middle lies well inside the data.
    const QByteArray stored = RawEntries(AArchive).value(AName).Compressed;
    EXPECT_GT(stored.size(), 8);
    const qsizetype at = AArchive.indexOf(stored);
    EXPECT_GE(at, 0);
    // The XOR changes the byte whatever its value and keeps the length, so the archive's offsets
    // and sizes still hold and only this entry's contents are broken.
    if (at >= 0)
        AArchive[at + stored.size() / 2] = char(AArchive[at + stored.size() / 2] ^ 0x5A);
    return AArchive;
}

} // namespace

TEST_F(BackupManagerTest, BackupsAndSavesAsWriteStoredThumbnailsThroughAndKeepNoneDecoded)
{
    const QString path = MakeProject("shop.vx", 3);
    const QStringList ids = PageIds(path);
    // Five pages for the five cases below: case i describes the page ids[i].
    ASSERT_EQ(ids.size(), 5);
    const QString thumbs = TVantProjectIndex::GetThumbPath() + "/";
    const QImage foreign = StripedPicture(3);
    // What each page holds: its stored thumbnail bytes (none for the last), and whether the
    // editor makes the thumbnail again before the writes.
    struct TCase {
        const char* Name;
        QByteArray Stored;
        bool Damaged;
        bool MadeAgain;
    };
    const TCase cases[] = {
        {"a picture written by another program", ForeignPng(foreign), false, false},
        {"bytes that are no picture", QByteArray("no picture at all"), false, false},
        {"an entry that does not unpack", ForeignPng(StripedPicture(5)), true, false},
        {"a picture the editor makes again", ForeignPng(StripedPicture(7)), false, true},
        {"no thumbnail", QByteArray(), false, false},
    };
    // The stored picture is not what encoding it again gives: a write that re-encodes shows.
    {
        QByteArray again;
        QBuffer buffer(&again);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImage::fromData(cases[0].Stored).save(&buffer, "PNG"));
        ASSERT_NE(again, cases[0].Stored);
    }
    QList<QPair<QString, QByteArray>> put;
    for (int i = 0; i < ids.size(); ++i)
        if (!cases[i].Stored.isEmpty())
            put.append({thumbs + ids[i] + ".png", cases[i].Stored});
    QByteArray project = PatchArchive(ReadBytes(path), put);
    project = DamageEntry(project, thumbs + ids[2] + ".png");
    WriteBytes(path, project);
    // Makes sure the damage took: reading the entry has to throw, or its case would check nothing
    // special.
    ASSERT_THROW(ReadEntry(project, thumbs + ids[2] + ".png"), EFormatError);
    // The raw entries before any write, against which the checksum and compressed bytes of each
    // written file are compared.
    const QMap<QString, TRawEntry> read = RawEntries(project);

    auto manager = Open(path);
    const QImage made = StripedPicture(11);
    TVantPage* remade = manager->Document->FindPageByID(ids[3]);
    ASSERT_NE(remade, nullptr);
    remade->SetThumb(made);
    // Showing a thumbnail keeps no decoded copy either.
    TVantPage* shown = manager->Document->FindPageByID(ids[0]);
    ASSERT_NE(shown, nullptr);
    // Converted first, because the PNG reader may choose another pixel format and QImage treats
    // images of different formats as unequal.
    EXPECT_EQ(shown->GetThumb().convertToFormat(QImage::Format_ARGB32), foreign);
    EXPECT_FALSE(shown->HoldsThumbPicture());

    const auto check = [&](const QString& AWritten) {
        const QByteArray bytes = ReadBytes(AWritten);
        ASSERT_FALSE(bytes.isEmpty());
        const QMap<QString, TRawEntry> written = RawEntries(bytes);
        for (int i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(cases[i].Name);
            const QString name = thumbs + ids[i] + ".png";
            if (cases[i].Stored.isEmpty()) {
                EXPECT_FALSE(written.contains(name));
            } else if (cases[i].MadeAgain) {
                // This page's thumbnail is encoded anew, so its bytes are unknown beforehand and
                // the pixels are compared instead.
                EXPECT_EQ(QImage::fromData(ReadEntry(bytes, name)).convertToFormat(QImage::Format_ARGB32), made);
            } else {
                ASSERT_TRUE(written.contains(name));
                EXPECT_EQ(written.value(name).Crc, read.value(name).Crc);
                // Equal compressed bytes show that the entry is copied without being unpacked and
                // packed again. That is how the damaged one gets through a write as well.
                EXPECT_EQ(written.value(name).Compressed, read.value(name).Compressed);
                // The damaged entry cannot be unpacked for this comparison; its raw bytes have
                // been compared above.
                if (!cases[i].Damaged) {
                    EXPECT_EQ(ReadEntry(bytes, name), cases[i].Stored);
                }
            }
        }
        // Checked after each write and for every page, the one given a new picture included, so a
        // write does not leave decoded thumbnails in memory.
        for (TVantPage* page : manager->GetMainModule()->GetAllChildPages(false))
            EXPECT_FALSE(page->HoldsThumbPicture()) << page->GetTitle().toStdString();
    };
    BackUpThenSaveAs(*manager, check);
}

TEST_F(BackupManagerTest, TheFailureTextEndsWithOneFullStopWhateverTheReasonEndsWith)
{
    auto manager = Open(MakeProject("shop.vx"));
    const QString told = QStringLiteral("未能备份项目“shop”：");
    struct TCase {
        QString Reason;
        QString Text;
    };
    // A closing mark in either script, and a blank after it, gives way to a single Chinese full
    // stop. Dots within the reason stay, as in "b.png".
    const TCase cases[] = {
        {QStringLiteral("磁盘已满"), told + QStringLiteral("磁盘已满。")},
        {QStringLiteral("磁盘已满。"), told + QStringLiteral("磁盘已满。")},
        {QStringLiteral("磁盘已满！ "), told + QStringLiteral("磁盘已满。")},
        {QStringLiteral("No space left on device."), told + QStringLiteral("No space left on device。")},
        {QStringLiteral("Entry could not be written: a/b.png"),
         told + QStringLiteral("Entry could not be written: a/b.png。")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Reason.toStdString());
        // The thrown text becomes the reason of the failure, so each round steers exactly what the
        // message has to end with.
        manager->BackupManager->SetBackupCallback(
            [&]() -> std::unique_ptr<TWrittenArchive> { throw TVantException(c.Reason); });
        EXPECT_EQ(manager->BackupManager->ForceBackup(bmNormal), nullptr);
        EXPECT_EQ(manager->BackupManager->FailureText(), c.Text);
    }
}

TEST_F(BackupManagerTest, AThumbnailEntryWhoseStoredBytesCannotBeReadIsLeftOutAndTheWritesSucceed)
{
    const QString path = MakeProject("shop.vx", 1);
    const QStringList ids = PageIds(path);
    ASSERT_GE(ids.size(), 2);
    const QString thumbs = TVantProjectIndex::GetThumbPath() + "/";
    const QByteArray stored = ForeignPng(StripedPicture(3));
    QList<QPair<QString, QByteArray>> put;
    for (const QString& id : ids)
        put.append({thumbs + id + ".png", stored});
    QByteArray project = PatchArchive(ReadBytes(path), put);
    // The entry's head gives the lengths of its name and extra field as far larger than
    // they are: its stored bytes would begin past the archive's end.
    const QString broken = thumbs + ids[1] + ".png";
    // Finds the first place the name appears. In a ZIP file the entries' own heads come before the
    // central directory, so this is the name in the head, and the signature check below confirms
    // it.
    const qsizetype name = project.indexOf(broken.toUtf8());
    ASSERT_GE(name, 30);
    ASSERT_EQ(project.mid(name - 30, 4), QByteArray("PK\x03\x04"));
    // The fixed part of the head is 30 bytes long. Bytes 26 and 27 hold the name's length and 28
    // and 29 that of the extra field, so each becomes 65535 and the data would start 30 + 131070 =
    // 131100 bytes after the head's beginning.
    for (int i = 26; i < 30; ++i)
        project[name - 30 + i] = char(0xFF);
    WriteBytes(path, project);

    auto manager = Open(path);
    ASSERT_NE(manager, nullptr);
    // The project still opens, and the page with the broken entry just has no thumbnail.
    EXPECT_TRUE(manager->Document->FindPageByID(ids[1])->GetThumb().isNull());
    const auto check = [&](const QString& AWritten) {
        const QMap<QString, TRawEntry> written = RawEntries(ReadBytes(AWritten));
        // The entry cannot be copied, so it is dropped and the write goes on; the other pages'
        // thumbnails have to arrive with the same bytes as before.
        EXPECT_FALSE(written.contains(broken));
        for (const QString& id : ids) {
            if (thumbs + id + ".png" != broken) {
                EXPECT_EQ(ReadEntry(ReadBytes(AWritten), thumbs + id + ".png"), stored) << id.toStdString();
            }
        }
    };
    BackUpThenSaveAs(*manager, check);
}
