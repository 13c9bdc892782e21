// The main window's commands of the web service: the launch update check, "检查更新",
// "分享..." and "下载在线版本项目...", present only with a service address.
#include <QJsonArray>
#include <QTimer>

#include "MainWindowFixture.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/SysUtils.h"
#include "foundation/platform/AppUtils.h"
#include "services/UserManager.h"
#include "services/share/FormShare.h"
#include "services/update/UpdateForm.h"
#include "services/update/UpdateManager.h"
#include "services/webimport/FormRemoteProjectList.h"
#include "support/RefService.h"

namespace vantplex::test {
namespace {

    // Closes every modal window of class AClass that shows, counting them; AProbe runs on
    // each before it is closed and may answer false to keep it open a little longer.
    class TModalCloser {
    public:
        // A command that opens a modal window blocks its caller in a nested event loop, where
        // timers still fire. The closer must therefore exist before the command is triggered.
        // AClass is kept as a bare pointer for later ticks and has to outlive the closer; a string
        // literal does.
        TModalCloser(const char* AClass, std::function<bool(QWidget*)> AProbe = {}) : FTimer(new QTimer())
        {
            FTimer->setInterval(10);
            // The timer is also the context object of the connection, so deleting it in the
            // destructor ends the lambda's use of this.
            QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, AClass, probe = std::move(AProbe)] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || !modal->isVisible() || !modal->inherits(AClass))
                    return;
                if (probe && !probe(modal))
                    return;
                // Counted before Escape is sent. A window that survives its Escape is found and
                // counted again at the next tick, so an expected count of 1 also speaks against
                // one that would not close.
                ++Count;
                PressKey(modal, Qt::Key_Escape);
            });
            FTimer->start();
        }
        ~TModalCloser() { delete FTimer; }
        int Count = 0;

    private:
        QTimer* FTimer;
    };

    class MainWindowServicesTest : public MainWindowTest {
    protected:
        // The signed-in user, the link opener, the service address and the clock are shared by the
        // whole process, so they are put back here; otherwise the next test would start with this
        // one's settings.
        void TearDown() override
        {
            MainWindowTest::TearDown();
            // A test that signed in leaves nobody signed in behind it.
            FreeUserManager();
            QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
            SetExternalLinkOpener({});
            GetAppOption().SetWebServiceURL(QString());
            TVantClock::UseRealClock();
        }
        int UpdateRequests()
        {
            // Requests are picked by their path, so sign-in and other traffic to the same service
            // does not count. Each comparison adds 1 or 0.
            int count = 0;
            for (const QJsonValue& request : Service.Requests())
                count += request[QStringLiteral("path")].toString() ==
                    QLatin1String("/software/checkNewerVersionForVantupV2");
            return count;
        }
        // googletest builds a new fixture object for each test, so the list of requests starts
        // afresh with every one.
        TRefService Service;
    };

    TEST_F(MainWindowServicesTest, WithoutAServiceAddressNeitherCommandIsOffered)
    {
        // Cleared before the window starts, because the launch check is scheduled during the
        // start.
        GetAppOption().SetWebServiceURL(QString());
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ASSERT_TRUE(form->PageWorker() && form->PageWorker()->CurrentPage());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_CheckForUpdate"))->isEnabled());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Share"))->isEnabled());
        EXPECT_FALSE(form->UpdateManager()->IsDelayedCheckWaiting()) << "no launch check";
    }

    // The update dialog is reached twice, by the timer at launch and by the command, and the
    // request count separates the two. Sharing follows in the same window.
    TEST_F(MainWindowServicesTest, TheLaunchCheckTheUpdateCommandAndSharingTheOpenPage)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        const QString project = MakeProject(QStringLiteral("p"));
        SignInFirst(Service);
        GetAppOption().SetIsAutoUpdate(true);
        GetAppOption().SetNotAlertUpdateVersion(QString());
        Service.SetUpdateOffer({{QStringLiteral("version"), QStringLiteral("2.2.0.0")}});
        QStringList opened;
        // Links go into a list instead of a browser. The list has to be empty at the end: nothing
        // in this test may open one.
        SetExternalLinkOpener([&](const QUrl& AUrl) {
            opened << AUrl.toString();
            return true;
        });
        // Installed before the window starts, so the launch delay is counted on the fake clock and
        // cannot run out while the window is still loading.
        TVantClock::UseFakeClock(0);
        TFrm_Main* form = Start(project);
        ASSERT_TRUE(form->PageWorker() && form->PageWorker()->CurrentPage());

        // The launch check waits 800 ms on the clock, then the offer opens the dialog.
        EXPECT_TRUE(form->UpdateManager()->IsDelayedCheckWaiting());
        EXPECT_EQ(UpdateRequests(), 0);
        {
            TModalCloser closer("TUpdateForm");
            // Moves the fake clock past the delay at once. The answer from the service still takes
            // real time, which is why the wait after it runs on real time, up to 15 seconds.
            TVantClock::Advance(800);
            EXPECT_TRUE(QTest::qWaitFor([&] { return closer.Count == 1; }, 15000));
        }
        // "检查更新" asks again.
        ASSERT_TRUE(form->Action(QStringLiteral("Act_CheckForUpdate"))->isEnabled());
        {
            TModalCloser closer("TUpdateForm");
            form->Action(QStringLiteral("Act_CheckForUpdate"))->trigger();
            EXPECT_TRUE(QTest::qWaitFor([&] { return closer.Count == 1; }, 15000));
        }
        // One request from the launch and one from the command. The offer seen at launch is not
        // reused for the second dialog.
        EXPECT_EQ(UpdateRequests(), 2);

        // "分享..." opens the share dialog of the open page, its picture made.
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_Share"))->isEnabled());
        bool pictured = false;
        {
            // The probe keeps the dialog open tick after tick until it names a picture file.
            // Closing it on sight could end the dialog before the picture was made.
            TModalCloser closer("TShareForm", [&](QWidget* AModal) {
                pictured = !static_cast<TShareForm*>(AModal)->UploadImageFile().isEmpty();
                return pictured;
            });
            form->Action(QStringLiteral("Act_Share"))->trigger();
            // No wait is needed here, since the trigger returns after the dialog has been closed.
            EXPECT_EQ(closer.Count, 1);
        }
        EXPECT_TRUE(pictured);
        // The picture is a temporary file: it existed while the dialog was open and has to be gone
        // once it is closed.
        EXPECT_FALSE(QFileInfo::exists(TShareForm::UploadImagePath()));
        EXPECT_TRUE(opened.isEmpty());
    }

    TEST_F(MainWindowServicesTest, TheWebProjectCommandListsTheSignedInUsersProjects)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        GetAppOption().SetWebServiceURL(QString());
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        form->ActionListUpdate();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_ProjectRemote"))->isVisible());
        // The address changes while the window is open. The command's visibility is read after
        // ActionListUpdate, which has to run again for the new address to count.
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_ProjectRemote"))->isVisible());

        Service.SeedAccount({{QStringLiteral("email"), QStringLiteral("web@example.com")},
                             {QStringLiteral("password"), QStringLiteral("secret1")},
                             {QStringLiteral("webProjects"),
                              QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("web-1001")},
                                                     {QStringLiteral("name"), QStringLiteral("演示")},
                                                     {QStringLiteral("package"), QStringLiteral("demo")}}}}});
        TUserInfo record;
        record.SetEmail(QStringLiteral("web@example.com"));
        record.SetPassword(QStringLiteral("secret1"));
        bool signedIn = false;
        // Both callbacks set the flag, so a refused sign-in ends the wait too instead of using up
        // the 15 seconds. Whether it succeeded is told by CurrentUser afterwards. The record and
        // the flag are locals that the request refers to, so they must live until the answer is
        // in.
        GetUserManager()->LoginRequest(
            nullptr, &record, [&](const QString&, TLoginHttpCode) { signedIn = true; },
            [&](TUserInfo*) { signedIn = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn; }, 15000));
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);

        QStringList listed;
        {
            TModalCloser closer("TFrm_RemoteProjectList", [&](QWidget* AModal) {
                auto* dialog = static_cast<TFrm_RemoteProjectList*>(AModal);
                // The list arrives after the dialog shows. An empty list means asking again at the
                // next tick; the names are collected in the one tick that finds them.
                if (dialog->Items().isEmpty())
                    return false;
                for (const TRemoteProjectListItem* item : dialog->Items())
                    listed << item->Project().Name;
                return true;
            });
            form->Action(QStringLiteral("Act_ProjectRemote"))->trigger();
            EXPECT_EQ(closer.Count, 1);
        }
        EXPECT_EQ(listed, QStringList{QStringLiteral("演示")});
    }

    // The command blocks in its dialog from the trigger until the project is saved, so a timer
    // plays the user: it picks the project, starts the load and answers the conversion dialog.
    TEST_F(MainWindowServicesTest, AWebProjectConvertedAndAcceptedOpensInTheWindow)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        const QString project = MakeProject(QStringLiteral("p"));
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        Service.SeedAccount({{QStringLiteral("email"), QStringLiteral("web@example.com")},
                             {QStringLiteral("password"), QStringLiteral("secret1")},
                             {QStringLiteral("webProjects"),
                              QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("web-1001")},
                                                     {QStringLiteral("name"), QStringLiteral("演示")},
                                                     {QStringLiteral("package"), QStringLiteral("demo")}}}}});
        TUserInfo record;
        record.SetEmail(QStringLiteral("web@example.com"));
        record.SetPassword(QStringLiteral("secret1"));
        bool signedIn = false;
        GetUserManager()->LoginRequest(
            nullptr, &record, [&](const QString&, TLoginHttpCode) { signedIn = true; },
            [&](TUserInfo*) { signedIn = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn; }, 15000));
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
        // Signed in before the window shows: it asks for nobody.
        TFrm_Main* form = Start(project);

        // The user picks the project and a file; the question to open it is answered Yes.
        const QString target = Dir.filePath(QStringLiteral("web.vx"));
        // Answers the question whether to open the downloaded project. The conversion dialog is
        // not an alert of this kind and is answered by the driver.
        Log.Answer = mrYes;
        bool started = false;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The project of the older format is converted when it opens: Yes.
            if (modal && modal->isVisible() && modal->inherits("TFormConvertProjectAlert")) {
                static_cast<QDialog*>(modal)->done(mrYes);
                return;
            }
            // The cast gives null for no modal window as well as for one of another class, so one
            // test covers both.
            auto* dialog = qobject_cast<TFrm_RemoteProjectList*>(modal);
            if (!dialog || !dialog->isVisible() || dialog->Items().isEmpty())
                return;
            if (started) {
                // A run that failed leaves the dialog open: close it so the command returns.
                if (!dialog->RunState())
                    dialog->done(mrCancel);
                return;
            }
            // Set before DoLoad, so that a tick arriving while the load is at work does not start
            // a second one.
            started = true;
            // Replaces the file dialog, which would otherwise wait for a user. The path is
            // captured by value, so the callback does not depend on the test's local.
            dialog->OnAskSaveFileName = [target](const QString&) { return target; };
            dialog->SelectItem(dialog->Items()[0]);
            dialog->DoLoad();
        });
        driver.start();
        form->Action(QStringLiteral("Act_ProjectRemote"))->trigger();
        driver.stop();
        ASSERT_TRUE(started);
        QStringList asked;
        for (const TAlertRequest& request : Log.Requests)
            asked << request.Text;
        EXPECT_TRUE(asked.contains(QStringLiteral("项目") + target + QStringLiteral("已下载完成，是否要立即打开?")))
            << asked.join('|').toStdString();
        // The project may open some time after the command has returned. The paths are compared as
        // QFileInfo, so a different spelling of the same file does not matter, and a null project
        // manager during the change just means waiting on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->ProjectManager() && QFileInfo(form->ProjectManager()->FileName) == QFileInfo(target); },
            15000));
        ASSERT_TRUE(form->ProjectManager()->GetMainModule());
        EXPECT_EQ(form->ProjectManager()->GetMainModule()->GetAllChildPageCount(), 2);
    }

} // namespace
} // namespace vantplex::test
