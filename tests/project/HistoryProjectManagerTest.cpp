// The recent projects over the real "RecentProject.vko": the cap of 20, merging what other
// instances wrote, and which stored paths are listed at all.
#include "foundation/bus/Observers.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/JsonUtils.h"
#include "project/recent/HistoryProjectManager.h"
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TCountingObserver : public IVantObserver {
public:
    int Count = 0;
    void UpdateObserver(TVantMessage*) override { ++Count; }
};

class HistoryProjectManagerTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    // This is the path the manager itself uses, so a list left by an earlier test would be read as
    // history; SetUp removes it.
    QString FileName = GetConfigPath() + "/RecentProject.vko";

    void SetUp() override { QFile::remove(FileName); }

    // An existing project file.
    QString Project(const QString& name)
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method returns a string. Opening for writing is enough to create the file, which stays
        // empty.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // Reads the file without going through a manager, so tests can compare what is on disk with
    // the list in memory. A missing file counts as an empty list.
    QStringList Stored()
    {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList paths;
        const TJson document = ParseJsonFile(file.readAll());
        for (const TJson& value : document["history"])
            paths << QString::fromStdString(value.get<std::string>());
        return paths;
    }

    // Writes the list directly, so a test can store entries that a manager would refuse to list.
    void Store(const QStringList& paths)
    {
        TJson history = TJson::array();
        for (const QString& path : paths)
            history.push_back(path.toStdString());
        TJson document = TJson::object();
        document["history"] = history;
        QDir().mkpath(GetConfigPath());
        QFile file(FileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(JsonToFileText(document));
    }
};

} // namespace

TEST_F(HistoryProjectManagerTest, TwentyFirstProjectDropsTheOldest)
{
    THistoryProjectManager manager;
    TCountingObserver observer;
    TVantObservers::GetObservers(&manager)->AddObserver(101, &observer);
    QStringList added;
    for (int i = 1; i <= 21; ++i) {
        // Prepending keeps the newest first: after the loop added[0] is p21 and added[20] is p1,
        // so the first 20 entries run from p21 to p2 and p1 is the one dropped.
        added.prepend(Project(QString("p%1.vx").arg(i)));
        manager.AddProject(added.first());
    }
    EXPECT_EQ(manager.HistoryList(), added.mid(0, 20));
    EXPECT_EQ(Stored(), added.mid(0, 20));
    EXPECT_EQ(observer.Count, 21);

    // Opening one again moves it to the front; the same path twice in a row changes nothing.
    manager.AddProject(added[5]);
    EXPECT_EQ(manager.HistoryList().first(), added[5]);
    // Clean takes p16 off the list but leaves it as the current path, so adding it again counts as
    // a repeat and does not list it.
    manager.Clean(added[5]);
    manager.AddProject(added[5]);
    EXPECT_FALSE(manager.HistoryList().contains(added[5])) << "still the last recorded path";
    EXPECT_EQ(manager.CurrentProjectFileName(), added[5]);
    manager.CleanAll();
    EXPECT_TRUE(Stored().isEmpty());
    // The observer is destroyed before the manager, so it is removed while both still exist.
    TVantObservers::GetObservers(&manager)->RemoveObserver(101, &observer);
}

TEST_F(HistoryProjectManagerTest, PathAnotherInstanceAddedSurvives)
{
    const QString a = Project("a.vx"), b = Project("b.vx"), c = Project("c.vx");
    THistoryProjectManager mine;
    mine.AddProject(a);
    {
        // Another instance, a real process reading the file after this one wrote it.
        vantplex::test::TProbeProcess other(VANTPLEX_PROJECT_PROBE, QProcessEnvironment::systemEnvironment());
        // The answer is the probe's list joined by "|"; finding a in it shows that the other
        // process read the file written here.
        EXPECT_EQ(other.Cmd("recent " + b), b + "|" + a);
        other.Quit();
    }
    ASSERT_EQ(Stored(), (QStringList{b, a}));

    // The manager has only a in memory, while the file holds b and a. The new path goes first,
    // then its own entries, then those found only in the file: c, a, b.
    mine.AddProject(c);
    EXPECT_EQ(mine.HistoryList(), (QStringList{c, a, b}));
    EXPECT_EQ(Stored(), (QStringList{c, a, b}));
}

TEST_F(HistoryProjectManagerTest, OnlyAbsolutePathsOfExistingPlainFilesAreListed)
{
    const QString kept = Project("kept.vx");
    const QString upper = Project("KEPT.vx");
    // Of seven entries two remain: one file is gone, one path is relative, one is a folder, one
    // repeats kept and one is a device.
    Store({kept, Dir.filePath("gone.vx"), "relative.vx", Dir.path(), kept, upper, "/dev/null"});
    THistoryProjectManager manager;
    EXPECT_EQ(manager.HistoryList(), (QStringList{kept, upper})) << "case matters; folders and devices are no projects";

    const QString missing = Dir.filePath("missing.vx");
    // A path without a file still becomes the current project, but is not listed.
    manager.AddProject(missing);
    EXPECT_EQ(manager.CurrentProjectFileName(), missing);
    EXPECT_EQ(manager.HistoryList(), (QStringList{kept, upper}));
}

TEST_F(HistoryProjectManagerTest, UnreadableFileIsKeptAside)
{
    QDir().mkpath(GetConfigPath());
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    THistoryProjectManager manager;
    EXPECT_TRUE(manager.HistoryList().isEmpty());
    EXPECT_TRUE(QFile::exists(FileName + ".bad"));
    // SetUp removes only the list itself; a leftover ".bad" file would let the check above pass in
    // a later run without the manager having done anything.
    QFile::remove(FileName + ".bad");
}
