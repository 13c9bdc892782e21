/*
 * Checks the holder of the application's status, in which one busy status at a time keeps the
 * others out. The fixture gives its tests a fresh manager and logs the status seen at each change
 * notice, so a test can compare the whole sequence of notices and not only the final state. A busy
 * status is set, holds against rival requests and ends by a restore that names the same status. A
 * procedure stored meanwhile runs once that restore has been announced. The last test looks at the
 * process-wide instance instead of the fixture's.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/appstate/AppStatus.h"

namespace {

class AppStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The status is read back inside the handler, so Changes holds what a listener would see
        // at that moment. A notice sent before the switch would log the old status.
        Manager.OnChange = [this](QObject* sender) {
            EXPECT_EQ(sender, &Manager);
            Changes << Manager.AppStatus();
        };
    }
    TVantAppStatusManager Manager;
    QList<TVantAppStatus> Changes;
};

TEST_F(AppStatusTest, StartsNormalAndIgnoresSettingNormal)
{
    EXPECT_EQ(Manager.AppStatus(), asNormal);
    EXPECT_FALSE(Manager.IsAppStatusLocked());
    Manager.SetAppStatus(asNormal);
    EXPECT_EQ(Manager.AppStatus(), asNormal);
    EXPECT_FALSE(Manager.IsAppStatusLocked());
    // Setting the status that already holds must send no notice, or listeners would react to a
    // change that did not happen.
    EXPECT_TRUE(Changes.isEmpty());
}

TEST_F(AppStatusTest, LockedStatusWinsUntilItIsRestored)
{
    Manager.SetAppStatus(asExporting);
    EXPECT_EQ(Manager.AppStatus(), asExporting);
    EXPECT_TRUE(Manager.IsAppStatusLocked());

    // Another status neither replaces it nor restores it.
    Manager.SetAppStatus(asPreview);
    EXPECT_EQ(Manager.AppStatus(), asExporting);
    Manager.RestoreAppStatus(asPreview);
    EXPECT_EQ(Manager.AppStatus(), asExporting);
    EXPECT_TRUE(Manager.IsAppStatusLocked());
    EXPECT_EQ(Changes, (QList<TVantAppStatus>{asExporting}));

    Manager.RestoreAppStatus(asExporting);
    EXPECT_EQ(Manager.AppStatus(), asNormal);
    EXPECT_FALSE(Manager.IsAppStatusLocked());
    EXPECT_EQ(Changes, (QList<TVantAppStatus>{asExporting, asNormal}));

    // Free again for the next busy status.
    Manager.SetAppStatus(asQuitApp);
    EXPECT_EQ(Manager.AppStatus(), asQuitApp);
    EXPECT_EQ(Changes.size(), 3);
}

TEST_F(AppStatusTest, EveryBusyStatusLocksAndRestores)
{
    for (TVantAppStatus status : {asOpeningProject, asClosingProject, asExporting, asPreview, asSuspend, asQuitApp}) {
        SCOPED_TRACE(int(status));
        Changes.clear();
        Manager.SetAppStatus(status);
        // The rival must differ from the status under test, otherwise a refusal could not be told
        // from a repeat. So asPreview is challenged by asExporting and the others by asPreview.
        Manager.SetAppStatus(status == asPreview ? asExporting : asPreview);
        EXPECT_EQ(Manager.AppStatus(), status);
        Manager.RestoreAppStatus(status);
        EXPECT_EQ(Manager.AppStatus(), asNormal);
        EXPECT_EQ(Changes, (QList<TVantAppStatus>{status, asNormal}));
    }
}

TEST_F(AppStatusTest, DeferredRequestRunsOnceWithItsPathWhenOpeningEnds)
{
    QStringList runs;
    Manager.SetAppStatus(asOpeningProject);
    // A second file while opening: the later request replaces the earlier one.
    Manager.SetFilePath(QStringLiteral("/tmp/first.vx"));
    // The prefix tells the two procedures apart: had the old one survived with the new path, the
    // log would read first:/tmp/second.vx.
    Manager.SetStatusProc([&](const QString& path) { runs << QStringLiteral("first:") + path; });
    Manager.SetFilePath(QStringLiteral("/tmp/second.vx"));
    Manager.SetStatusProc([&](const QString& path) {
        // It runs after the return to normal has been told.
        EXPECT_EQ(Manager.AppStatus(), asNormal);
        EXPECT_EQ(Changes.last(), asNormal);
        runs << path;
    });

    Manager.RestoreAppStatus(asClosingProject); // not the current status
    EXPECT_TRUE(runs.isEmpty());
    Manager.RestoreAppStatus(asOpeningProject);
    EXPECT_EQ(runs, QStringList{QStringLiteral("/tmp/second.vx")});
    EXPECT_FALSE(Manager.StatusProc());

    // This second opening stores no request, so a procedure kept from the first one would raise
    // the count to 2.
    Manager.SetAppStatus(asOpeningProject);
    Manager.RestoreAppStatus(asOpeningProject);
    EXPECT_EQ(runs.size(), 1);
}

TEST_F(AppStatusTest, DeferredRequestMayStartTheNextBusyStatus)
{
    // The stored procedure opens the waiting file, which sets the opening status again and
    // may itself leave a new request for the end of that opening.
    int runs = 0;
    Manager.SetAppStatus(asClosingProject);
    Manager.SetFilePath(QStringLiteral("a.vx"));
    Manager.SetStatusProc([&](const QString&) {
        ++runs;
        Manager.SetAppStatus(asOpeningProject);
        // Stored while the outer procedure is still running. The manager must not clear its stored
        // procedure after the call returns, or this request would be lost and the count would stay
        // at 1.
        Manager.SetStatusProc([&](const QString&) { ++runs; });
    });
    Manager.RestoreAppStatus(asClosingProject);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Manager.AppStatus(), asOpeningProject);
    Manager.RestoreAppStatus(asOpeningProject);
    EXPECT_EQ(runs, 2);
}

TEST(AppStatusManager, IsOneInstance)
{
    EXPECT_EQ(GetAppStatusManager(), GetAppStatusManager());
    // Holds only while no earlier test in the same process has left a busy status in the shared
    // instance.
    EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
}

} // namespace
