// The notice after an unclean exit: when it is due, what it shows, and the mark it leaves.
#include <gtest/gtest.h>

#include "app/instance/UncleanExit.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

struct TMarkerCase {
    const char* name;
    QString leftPath;       // OpenProjectFilename at start
    bool toldNotAgain;      // IsPromptProjectExceptionSave at start
    bool demoPlayer;        // IsPreviewRunMode
    QString openNow;        // the project open when the window is shown
    QList<bool> boxChanges; // the user's clicks on "下次不再提示"
    bool shown;             // the notice appears
    QString markAfter;      // OpenProjectFilename afterwards
    bool notAgainAfter;     // IsPromptProjectExceptionSave afterwards
};

// The settings and the instances' shared state of a first run, in per-user folders of the
// test's own: the marks a test leaves go with it.
class UncleanExit : public ::testing::Test {
protected:
    TOwnUserFolders Folders;
};

} // namespace

TEST_F(UncleanExit, TheNoticeAppearsOnceAfterAnUncleanExitAndTheMarkNamesTheOpenProject)
{
    const TMarkerCase cases[] = {
        {"clean exit, no path", "", false, false, "", {}, false, "", false},
        {"clean exit, a path opened", "", false, false, "/p/q.vx", {}, false, "/p/q.vx", false},
        {"unclean exit, no path", "/p/p.vx", false, false, "", {}, true, "", false},
        {"unclean exit, a path opened", "/p/p.vx", false, false, "/p/q.vx", {}, true, "/p/q.vx", false},
        {"unclean exit, box ticked", "/p/p.vx", false, false, "", {true}, true, "", true},
        {"unclean exit, box ticked and unticked", "/p/p.vx", false, false, "", {true, false}, true, "", false},
        {"told not again", "/p/p.vx", true, false, "", {}, false, "", true},
        {"told not again, a path opened", "/p/p.vx", true, false, "/p/q.vx", {}, false, "/p/q.vx", true},
        // A demo player leaves the user's mark alone.
        {"demo player", "/p/p.vx", false, true, "", {}, false, "/p/p.vx", false},
    };
    for (const TMarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAppOption& option = GetAppOption();
        option.SetIsPromptProjectExceptionSave(c.toldNotAgain);
        option.SetOpenProjectFilename(c.leftPath);

        QList<TAlertRequest> requests;
        TScopedAlertResponder responder([&](const TAlertRequest& request) {
            requests << request;
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            answer.CheckBoxChanges = c.boxChanges;
            return answer;
        });

        TUncleanExitMarker marker;
        marker.ReadAtStart(c.demoPlayer);
        EXPECT_EQ(marker.IsPromptDue(), c.shown);
        EXPECT_EQ(marker.LeftPath(), c.leftPath);
        // The project of the command line opens between reading and prompting and sets the
        // mark itself; the notice still reports the last run.
        if (!c.openNow.isEmpty() && !c.demoPlayer)
            option.SetOpenProjectFilename(c.openNow);
        marker.PromptIfDue(c.openNow);
        marker.PromptIfDue(c.openNow);

        ASSERT_EQ(requests.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(requests[0].Operation, TAlertOperation::PromptAgain);
            EXPECT_EQ(requests[0].Text,
                      QString::fromUtf8("系统监测到上次未能正确关闭项目，你可以从历史备份中进行恢复。"));
            EXPECT_TRUE(requests[0].Buttons.Contains(BtOk));
        }
        EXPECT_FALSE(marker.IsPromptDue());
        // Read back from the file: the settings were saved.
        FreeAppOption();
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), c.markAfter);
        EXPECT_EQ(GetAppOption().GetIsPromptProjectExceptionSave(), c.notAgainAfter);
    }
}

TEST_F(UncleanExit, TheMarkOfARunningInstanceIsNoUncleanExit)
{
    // The settings file is shared: an instance that has p open has marked it.
    IProjectService* projects = GetMultiInstanceManager()->ProjectService();
    projects->SetOpenProject("/p/p.vx");
    GetAppOption().SetIsPromptProjectExceptionSave(false);
    GetAppOption().SetOpenProjectFilename("/p/p.vx");
    int notices = 0;
    TScopedAlertResponder responder([&](const TAlertRequest&) {
        ++notices;
        return TAlertAnswer{mrOk, std::nullopt, {}};
    });

    for (const QString& openNow : {QString(), QString("/p/q.vx")}) {
        TUncleanExitMarker marker;
        marker.ReadAtStart(false);
        EXPECT_FALSE(marker.IsPromptDue());
        marker.PromptIfDue(openNow);
        // Opening nothing leaves the other instance's mark; opening a project marks it.
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), openNow.isEmpty() ? "/p/p.vx" : openNow);
    }
    EXPECT_EQ(notices, 0);

    // Once that instance is gone, its mark is a left-over again.
    projects->SetCloseProject("/p/p.vx");
    GetAppOption().SetOpenProjectFilename("/p/p.vx");
    TUncleanExitMarker marker;
    marker.ReadAtStart(false);
    EXPECT_TRUE(marker.IsPromptDue());
    marker.PromptIfDue(QString());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), QString());
}
