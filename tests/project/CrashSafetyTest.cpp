// Kills a real process (the project probe) with SIGKILL in the middle of its file writes:
// at every named checkpoint of saving, saving under another name, backing up, restoring and
// writing the recent list, and at random moments of a busy run. Afterwards the project file
// is byte for byte the last saved state or the new one, every backup opens, the backups that
// were there are unchanged, and a fresh process opens, saves and backs up normally.
#include "project/ProjectManagerTestSupport.h"
#include "foundation/settings/JsonUtils.h"
#include "support/ProbeProcess.h"

#include <QMap>
#include <random>

using namespace vantplex::test;

namespace {

// One "at" event as the probe prints it: the checkpoint reached, the MD5 reported there and the
// path being written.
struct TPoint {
    QString Name;
    QString Md5;
    QString File;
};

// The path is everything from the fourth field on, so a path with spaces stays whole: "at
// project.after-rename 0a1b /tmp/my file" gives the File "/tmp/my file". An event with too few
// fields gives empty strings rather than failing.
TPoint ParsePoint(const QString& event)
{
    // "at <name> <md5> <file>"
    const QStringList parts = event.split(' ');
    return {parts.value(1), parts.value(2), event.section(' ', 3)};
}

// The fixture gives each test a folder of its own, and each probe started with Environment works
// inside it. What one probe leaves on disk is therefore what the next one finds, within a test but
// not between tests.
class CrashSafetyTest : public TManagerTest {
protected:
    QTemporaryDir Root;
    QString Project, Other, BackupFolder, RecentFile;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        TManagerTest::SetUp();
        const QString data = Root.filePath("data"), runtime = Root.filePath("runtime");
        QDir().mkpath(data);
        QDir().mkpath(runtime);
        QDir().mkpath(Root.filePath("work"));
        // The XDG rules want the runtime folder open to its owner alone, so group and others get
        // no rights here.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // These variables reach only the probes that are given Environment; the test's own process
        // keeps its own values. That is why the paths below are put together by hand, and they
        // must stay equal to where the probe writes below its data folder.
        Environment.insert("XDG_DATA_HOME", data);
        Environment.insert("XDG_RUNTIME_DIR", runtime);
        Project = Root.filePath("work/p.vx");
        Other = Root.filePath("work/q.vx");
        BackupFolder = data + "/Vantplex2/backup";
        RecentFile = data + "/Vantplex2/config/RecentProject.vko";

        // A project with a backup and a recent list, written by a probe that ends normally.
        TProbeProcess probe(VANTPLEX_PROJECT_PROBE, Environment);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
        // saved project and one backup being there.
        ASSERT_EQ(probe.Cmd("new"), "1");
        ASSERT_TRUE(probe.Cmd("edit 3") == "ok");
        ASSERT_TRUE(probe.Cmd("saveas " + Project).startsWith("1 "));
        ASSERT_NE(probe.Cmd("backup"), "-");
        probe.Cmd("recent " + Project);
        probe.Quit();
    }

    // Maps each backup's file name to the MD5 of its bytes. The map is sorted by name, and callers
    // take the last key as the newest backup, so names have to sort by age. A folder that does not
    // exist gives an empty map.
    QMap<QString, QString> Backups() const
    {
        QMap<QString, QString> backups;
        // The filter decides what counts as a backup: a file a killed probe leaves under another
        // ending is not seen here.
        for (const QString& name : QDir(BackupFolder).entryList({"*.vxbak"}, QDir::Files))
            backups.insert(name, Md5Of(ReadBytes(BackupFolder + "/" + name)));
        return backups;
    }

    // Every backup opens; those of before are unchanged (the newest at least, when
    // pruning may have taken the oldest).
    void CheckBackups(const QMap<QString, QString>& before, bool allKept)
    {
        const QMap<QString, QString> now = Backups();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            EXPECT_NO_THROW(TBackupManager::LoadBackupNormal(nullptr, BackupFolder + "/" + it.key()))
                << it.key().toStdString();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const bool newest = it == std::prev(before.cend());
            // Without allKept an older backup may be missing, but one that is still there goes on
            // to the comparison below.
            if (!allKept && !newest && !now.contains(it.key()))
                continue;
            // A missing name yields an empty string, which differs from the recorded MD5, so a
            // lost backup fails here as a changed one does.
            EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
        }
    }

    void CheckRecentFile()
    {
        const QByteArray bytes = ReadBytes(RecentFile);
        EXPECT_NO_THROW(ParseJsonFile(bytes)) << bytes.toStdString();
    }

    // The file is the one of the last completed write of it, or of the write under way.
    static void CheckLastOrNew(const QString& file, const QString& initialMd5, const QStringList& events)
    {
        // Replays the events to learn what the file may hold. With MD5 m1 at the start and m2 at
        // "before-rename", both m1 and m2 are accepted, because the kill may fall between the
        // rename and its report. Once "after-rename" reports m2, m1 is no longer accepted.
        QString committed = initialMd5, pending;
        for (const QString& event : events) {
            if (!event.startsWith("at "))
                continue;
            const TPoint point = ParsePoint(event);
            // Paths are compared as text, so the caller must pass the path just as the probe
            // reports it.
            if (point.File != file)
                continue;
            if (point.Name.endsWith(".after-rename")) {
                committed = point.Md5;
                pending.clear();
            } else if (point.Name.endsWith(".half-written") || point.Name.endsWith(".before-rename")) {
                pending = point.Md5;
            }
        }
        const QString actual = Md5Of(ReadBytes(file));
        // An empty pending means that no write was under way, and it must not count as a match.
        EXPECT_TRUE(actual == committed || (!pending.isEmpty() && actual == pending))
            << file.toStdString() << ": " << actual.toStdString() << " is neither " << committed.toStdString()
            << " nor " << pending.toStdString();
    }
};

struct TScenario {
    QString Command;    // what the probe is told to do after opening the project
    QString Checkpoint; // where it halts
    QString Target;     // "project", "other", "recent" or "backup": what the write changes
};

} // namespace

TEST_F(CrashSafetyTest, KillAtEveryCheckpointLosesNothing)
{
    // A backup is renamed twice, first as a part and then to its final name. So
    // "backup-part.after-rename" still counts as a backup that is not there yet.
    const QList<TScenario> scenarios = {
        {"save", "project.half-written", "project"},
        {"save", "project.before-rename", "project"},
        {"save", "project.after-rename", "project"},
        {"saveas " + Other, "project.half-written", "other"},
        {"saveas " + Other, "project.before-rename", "other"},
        {"saveas " + Other, "project.after-rename", "other"},
        {"backup", "backup-part.half-written", "backup"},
        {"backup", "backup-part.before-rename", "backup"},
        {"backup", "backup-part.after-rename", "backup"},
        {"backup", "backup.before-rename", "backup"},
        {"backup", "backup.after-rename", "backup"},
        {"backup", "backup.before-prune", "backup"},
        {"restore", "restore.half-written", "project"},
        {"restore", "restore.before-rename", "project"},
        {"restore", "restore.after-rename", "project"},
        {"recent " + Other, "RecentProject.vko.half-written", "recent"},
        {"recent " + Other, "RecentProject.vko.before-rename", "recent"},
        {"recent " + Other, "RecentProject.vko.after-rename", "recent"},
    };
    // Nothing is reset between the rounds: each takes the files as the last kill left them, and
    // the backups add up.
    for (const TScenario& scenario : scenarios) {
        SCOPED_TRACE((scenario.Command + " halted at " + scenario.Checkpoint).toStdString());
        const QByteArray project = ReadBytes(Project);
        const QByteArray other = ReadBytes(Other);
        const QByteArray recent = ReadBytes(RecentFile);
        const QMap<QString, QString> backups = Backups();
        // The restore rounds take the last key of this map, which an empty map does not have.
        ASSERT_FALSE(backups.isEmpty());

        TProbeProcess probe(VANTPLEX_PROJECT_PROBE, Environment);
        ASSERT_EQ(probe.Cmd("open " + Project), "1") << probe.Events().join('|').toStdString();
        ASSERT_EQ(probe.Cmd("edit 2"), "ok");
        // The halt is armed, and the answer awaited, before the command goes out; otherwise the
        // probe could run past the checkpoint.
        ASSERT_EQ(probe.Cmd("halt " + scenario.Checkpoint), "armed");
        QString command = scenario.Command;
        if (command == "restore")
            command += " " + BackupFolder + "/" + backups.lastKey();
        // Send does not wait for an answer as Cmd does, since a halted probe gives none. The halt
        // event is awaited instead, so the kill falls exactly at the checkpoint.
        probe.Send(command);
        ASSERT_TRUE(probe.WaitForEvent("halt " + scenario.Checkpoint)) << probe.Events().join('\n').toStdString();
        probe.Kill();

        // Whether the halt came after the write's file took its name.
        const bool renamed = scenario.Target == "backup"
            ? scenario.Checkpoint == "backup.after-rename" || scenario.Checkpoint == "backup.before-prune"
            : scenario.Checkpoint.endsWith(".after-rename");
        QString written;
        for (const QString& event : probe.Events())
            if (event.startsWith("at " + scenario.Checkpoint + " "))
                written = ParsePoint(event).Md5;
        // Only the scenario's target may change, and only after its rename. For "save" at
        // "project.before-rename" the project must equal its old bytes; at "project.after-rename"
        // it must have the MD5 the probe reported. The other two files are compared with their old
        // bytes in either case.
        const auto expect = [&](const QString& path, const QByteArray& before, bool target) {
            if (target && renamed)
                EXPECT_EQ(Md5Of(ReadBytes(path)), written) << path.toStdString();
            else
                EXPECT_EQ(ReadBytes(path), before) << path.toStdString();
        };
        expect(Project, project, scenario.Target == "project");
        expect(Other, other, scenario.Target == "other");
        expect(RecentFile, recent, scenario.Target == "recent");
        CheckBackups(backups, true);
        CheckRecentFile();
        // Taking away the names known before the round leaves the backups that this round added.
        QStringList added = Backups().keys();
        for (const QString& name : backups.keys())
            added.removeOne(name);
        if (scenario.Target == "backup" && renamed) {
            ASSERT_EQ(added.size(), 1);
            const QString backup = BackupFolder + "/" + added.first();
            if (scenario.Checkpoint == "backup.after-rename") {
                EXPECT_EQ(Md5Of(ReadBytes(backup)), written);
            }
        } else if (scenario.Command == "restore") {
            // The round edited the project without saving. The backup of that edit must be
            // complete before the restore writes the project, so it is there at each of the three
            // restore checkpoints.
            EXPECT_EQ(added.size(), 1) << "the unsaved changes went into a backup first";
        } else {
            EXPECT_EQ(added.size(), 0);
        }
    }

    // A fresh process finds everything in order.
    TProbeProcess probe(VANTPLEX_PROJECT_PROBE, Environment);
    ASSERT_EQ(probe.Cmd("open " + Project), "1");
    ASSERT_EQ(probe.Cmd("edit"), "ok");
    const QString saved = probe.Cmd("save");
    ASSERT_TRUE(saved.startsWith("1 ")) << saved.toStdString();
    // The answer to a save is "1 " and the MD5 of the saved file, so the MD5 starts at position 2.
    EXPECT_EQ(Md5Of(ReadBytes(Project)), saved.mid(2));
    const QString backup = probe.Cmd("backup");
    ASSERT_NE(backup, "-");
    EXPECT_NO_THROW(TBackupManager::LoadBackupNormal(nullptr, backup));
    probe.Quit();
}

TEST_F(CrashSafetyTest, KillAtRandomMomentsLosesNothing)
{
    const unsigned seed = std::random_device()();
    // A failure prints the seed, with which the same delays can be drawn again. The point each
    // kill hits still depends on the machine's speed.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(5, 300);
    for (int run = 0; run < 6; ++run) {
        const QString project = Md5Of(ReadBytes(Project));
        const QString recent = Md5Of(ReadBytes(RecentFile));
        const QMap<QString, QString> backups = Backups();

        TProbeProcess probe(VANTPLEX_PROJECT_PROBE, Environment);
        // From the second run on, this open also shows that the kill before it left a project that
        // can be opened and no lock in the way.
        ASSERT_EQ(probe.Cmd("open " + Project), "1") << probe.Events().join('|').toStdString();
        probe.Send("cycles 20 " + Project + " " + Other);
        probe.Collect(delay(random));
        probe.Kill();

        CheckLastOrNew(Project, project, probe.Events());
        CheckLastOrNew(RecentFile, recent, probe.Events());
        // Many cycles may have pruned old backups, so only the newest from before the run has to
        // be there still.
        CheckBackups(backups, false);
        CheckRecentFile();
    }
    TProbeProcess probe(VANTPLEX_PROJECT_PROBE, Environment);
    ASSERT_EQ(probe.Cmd("open " + Project), "1");
    ASSERT_EQ(probe.Cmd("edit"), "ok");
    EXPECT_TRUE(probe.Cmd("save").startsWith("1 "));
    EXPECT_NE(probe.Cmd("backup"), "-");
    probe.Quit();
}

TEST_F(CrashSafetyTest, ProjectOpenInAnotherProcessDoesNotOpen)
{
    // Held by pointer so that the probe can be destroyed before the second open, while the manager
    // lives on.
    auto probe = std::make_unique<TProbeProcess>(VANTPLEX_PROJECT_PROBE, Environment);
    ASSERT_EQ(probe->Cmd("open " + Project), "1");
    TProjectManager manager;
    EXPECT_FALSE(manager.OpenProject(nullptr, Project, false));
    // The refusal is told to the user once, with the file's name and not its path.
    EXPECT_EQ(Messages, QStringList{"\"p.vx\" 文件正在被其他程序使用。"});
    probe->Kill();
    probe.reset();
    EXPECT_TRUE(manager.OpenProject(nullptr, Project, false)) << "the lock dies with its process";
}
