// The notice after an unclean exit: when it is due, what it shows, and the mark it leaves.
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/instance/UncleanExit.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"
#include "support/GallerySheet.h"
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
        QStringList captions; // of the notice's buttons, read while it is up
        TScopedAlertResponder responder([&](const TAlertRequest& request) {
            requests << request;
            if (request.Form)
                captions << request.Form->ButtonYes()->text() << request.Form->ButtonNo()->text();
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
        // Closed without choosing the history backups.
        EXPECT_FALSE(marker.PromptIfDue(c.openNow));
        EXPECT_FALSE(marker.PromptIfDue(c.openNow));

        ASSERT_EQ(requests.size(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(requests[0].Operation, TAlertOperation::PromptAgain);
            // The notice names the project left open and its file.
            EXPECT_EQ(requests[0].Text,
                      QString::fromUtf8("系统监测到上次未能正确关闭项目“p”，你可以从历史备份中进行恢复。\r\n/p/p.vx"));
            EXPECT_TRUE(requests[0].Buttons.Contains(BtYes));
            EXPECT_TRUE(requests[0].Buttons.Contains(BtNo));
            EXPECT_EQ(captions, QStringList({QString::fromUtf8("查看历史备份"), QString::fromUtf8("关闭")}));
        }
        EXPECT_FALSE(marker.IsPromptDue());
        // Read back from the file: the settings were saved.
        FreeAppOption();
        EXPECT_EQ(GetAppOption().GetOpenProjectFilename(), c.markAfter);
        EXPECT_EQ(GetAppOption().GetIsPromptProjectExceptionSave(), c.notAgainAfter);
    }
}

TEST_F(UncleanExit, TheNoticesHistoryButtonAsksForTheBackupsOfTheProjectLeftOpen)
{
    GetAppOption().SetIsPromptProjectExceptionSave(false);
    struct TCase {
        const char* Name;
        QString LeftPath;
        int Answer;
        bool ToHistory;
    };
    const QString longName = QString::fromUtf8("/home/designer/原型/") +
        QString::fromUtf8("后台管理原型用户权限").repeated(8) + QStringLiteral(".vx");
    QList<std::pair<QString, QImage>> looks;
    for (const TCase& c : {TCase{"history", "/w/订单 管理.v2.vx", mrYes, true}, TCase{"closed", "/w/a.vx", mrNo, false},
                           TCase{"enter", "/w/a.vx", mrOk, false}, TCase{"escape", "/w/a.vx", mrCancel, false},
                           TCase{"a long name", longName, mrNo, false}}) {
        SCOPED_TRACE(c.Name);
        GetAppOption().SetOpenProjectFilename(c.LeftPath);
        QStringList texts;
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            texts << ARequest.Text;
            if (ARequest.Form && (c.Answer == mrYes || c.LeftPath == longName))
                looks << std::pair{QString::fromUtf8(c.Name), GrabWindow(ARequest.Form)};
            return TAlertAnswer{c.Answer, std::nullopt, {}};
        });
        TUncleanExitMarker marker;
        marker.ReadAtStart(false);
        EXPECT_EQ(marker.PromptIfDue(QString()), c.ToHistory);
        EXPECT_EQ(marker.LeftPath(), c.LeftPath);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0], UncleanExitPromptText(c.LeftPath));
    }
    EXPECT_TRUE(UncleanExitPromptText("/w/订单 管理.v2.vx")
                    .startsWith(QString::fromUtf8("系统监测到上次未能正确关闭项目“订单 管理”")));
    // A long name and path are cut with "…", keeping the name's beginning and the path's
    // beginning and end.
    const QString cut = UncleanExitPromptText(longName);
    EXPECT_TRUE(cut.startsWith(QString::fromUtf8("系统监测到上次未能正确关闭项目“后台管理原型用户权限后台")))
        << cut.toStdString();
    EXPECT_TRUE(cut.contains(QString::fromUtf8("…”，你可以从历史备份中进行恢复。\r\n/home/designer/原型/")))
        << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QString::fromUtf8("用户权限.vx"))) << cut.toStdString();
    EXPECT_LT(cut.size(), 130);
    GetAppOption().SetOpenProjectFilename(QString());
    // The notice as it looks, with a short and a long name.
    const QString difference = SaveLooksSheet(looks, QStringLiteral("unclean-exit-notice"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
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
