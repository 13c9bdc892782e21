// The main window's cloud projects: "查看我的云项目" (the quick menu and the start page)
// opens the cloud list only with a service address, and a project downloaded from it opens
// in the window.
#include <QPushButton>

#include "MainWindowFixture.h"
#include "app/FrameStartup.h"
#include "foundation/platform/AppUtils.h"
#include "services/UserManager.h"
#include "services/cloud/CloudList.h"
#include "services/cloud/SyncManager.h"
#include "support/EventWait.h"
#include "support/RefService.h"

namespace vantplex::test {
namespace {

    // The fixture owns one TRefService per test. SignIn points the application-wide options and
    // user manager at it, and TearDown resets both, because they outlive a single test.
    class MainWindowCloudTest : public MainWindowTest {
    protected:
        // The base class tears down first and the user manager is freed next. Vantplex.dat is
        // removed only afterwards, so a file written during either step does not reach the next
        // test.
        void TearDown() override
        {
            MainWindowTest::TearDown();
            FreeUserManager();
            QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
            GetAppOption().SetWebServiceURL(QString());
        }
        // The same email and password go to the service as a seeded account and into the login
        // request, which is why the two can match. Seeding has to come before the request.
        void SignIn()
        {
            ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
            Service.SeedAccount({{QStringLiteral("email"), QStringLiteral("cloud@example.com")},
                                 {QStringLiteral("password"), QStringLiteral("secret1")}});
            GetAppOption().SetWebServiceURL(Service.BaseURL());
            TUserInfo record;
            record.SetEmail(QStringLiteral("cloud@example.com"));
            record.SetPassword(QStringLiteral("secret1"));
            // Both callbacks set done, so the wait ends on either kind of answer. record and done
            // are locals used by address and by reference, and the wait keeps this frame alive
            // until the answer arrives.
            bool done = false;
            GetUserManager()->LoginRequest(
                nullptr, &record, [&](const QString&, TLoginHttpCode) { done = true; },
                [&](TUserInfo*) { done = true; });
            ASSERT_TRUE(RunEventsUntil([&] { return done; }));
        }
        TRefService Service;
    };

    TEST_F(MainWindowCloudTest, WithoutAServiceAddressThereIsNoSyncAndNoCloudList)
    {
        GetAppOption().SetWebServiceURL(QString());
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        // With an empty address SyncManager() returns null, so code that uses it has to check
        // first.
        EXPECT_EQ(form->SyncManager(), nullptr);
        form->ActionListUpdate();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_SyncProjectList"))->isEnabled());
    }

    TEST_F(MainWindowCloudTest, TheCloudListDownloadsAProjectThatThenOpensInTheWindow)
    {
        // Signing in comes before Start, so the window is built with the address and the user
        // already in place.
        SignIn();
        const QString project = MakeProject(QStringLiteral("shop"));
        TFrm_Main* form = Start(project);
        TSyncManager* sync = form->SyncManager();
        ASSERT_NE(sync, nullptr);
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_SyncProjectList"))->isEnabled());

        // The open project goes to the cloud by hand (the top bar's sync button).
        sync->ModalRunner = [](QDialog* ADialog) {
            auto* dialog = qobject_cast<TFrmSyncAlarmInfo*>(ADialog);
            // A dialog of another type is answered with cancel, so the test cannot hang in a modal
            // loop.
            if (!dialog)
                return int(mrCancel);
            // The value -1 stands for "not finished yet"; the finished signal overwrites it with
            // the dialog's own result.
            int result = -1;
            QObject::connect(dialog, &QDialog::finished, dialog, [&result](int AResult) { result = AResult; });
            dialog->show();
            // One button serves twice: the first click starts the upload, and once its text reads
            // "完成" the second click ends the dialog.
            dialog->Btn_Upload->click();
            EXPECT_TRUE(RunEventsUntil([&] { return dialog->Btn_Upload->text() == QStringLiteral("完成"); }));
            dialog->Btn_Upload->click();
            return result;
        };
        QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
        // Being idle could also be true before the sync begins, so the wait asks for the project
        // on the service as well.
        ASSERT_TRUE(RunEventsUntil([&] { return !sync->IsRuning() && Service.SyncProjects().size() == 1; }));

        // The list: the project downloads to a new file, which the window then opens.
        const QString copy = Dir.filePath(QStringLiteral("copy.vx"));
        // This takes the place of the save dialog, and the returned path is where the download is
        // written.
        sync->SavePathChooser = [&](const QString&) { return copy; };
        int shown = 0;
        sync->ModalRunner = [&](QDialog* ADialog) {
            auto* list = qobject_cast<TFrm_CloudList*>(ADialog);
            if (!list)
                return int(mrCancel);
            ++shown;
            int result = -1;
            QObject::connect(list, &QDialog::finished, list, [&result](int AResult) { result = AResult; });
            list->show();
            EXPECT_TRUE(RunEventsUntil([&] { return list->Items().size() == 1; }));
            // A failed EXPECT does not leave the lambda, so an empty list is cancelled here before
            // first() is called on it.
            if (list->Items().isEmpty())
                return int(mrCancel);
            list->SelectItem(list->Items().first());
            list->Btn_OKClick();
            // The OK click starts the download and the dialog finishes later, so events run until
            // result leaves -1.
            EXPECT_TRUE(RunEventsUntil([&] { return result >= 0; }));
            return result;
        };
        form->Action(QStringLiteral("Act_SyncProjectList"))->trigger();
        // The count is read straight after trigger() with no wait, so the action has to run the
        // dialog before it returns.
        EXPECT_EQ(shown, 1);
        ASSERT_NE(form->ProjectManager(), nullptr);
        EXPECT_EQ(QFileInfo(form->ProjectManager()->FileName).fileName(), QStringLiteral("copy.vx"));
        EXPECT_EQ(sync->GetSyncState(), SyFinish);
        // The sync its opening queued found the manager blocked: the copy is the cloud's.
        EXPECT_TRUE(RunEventsUntil([&] { return !sync->Block(); }));
        EXPECT_EQ(sync->GetSyncState(), SyFinish);

        // The start page's button opens the same list.
        ASSERT_TRUE(form->CloseProjectQuery(false));
        ASSERT_NE(form->StartupFrame(), nullptr);
        sync->ModalRunner = [&](QDialog* ADialog) {
            // Only the cloud list counts, so shown goes from 1 to 2 if the button opens that
            // dialog once.
            shown += qobject_cast<TFrm_CloudList*>(ADialog) ? 1 : 0;
            return int(mrCancel);
        };
        form->StartupFrame()->CloudButton()->click();
        EXPECT_EQ(shown, 2);
    }

} // namespace
} // namespace vantplex::test
