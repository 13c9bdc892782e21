// The signed-in user and cloud sync in the main window, against the reference web service:
// the avatar and "登录...", the sign-in asked for when the window shows, the sign-out guard,
// the close question of a signed-in user, the sync buttons and their badge, publishing, the
// close-time sync and the launch update check; without an address none of it shows.
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/libraries/VantLibraryMenus.h"
#include "app/window/VantReviewMessageIcon.h"
#include "controls/HintManager.h"
#include "controls/dragdrop/UXListBox.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "services/account/AccessController.h"
#include "services/account/AccountForms.h"
#include "services/cloud/CloudDialogs.h"
#include "services/cloud/CloudManager.h"
#include "services/cloud/SyncManager.h"
#include "services/update/UpdateManager.h"
#include "support/GallerySheet.h"

namespace vantplex::test {
namespace {

    // RequestsTo compares this path in full to tell whether an update check reached the service.
    const QString UpdatePath = QStringLiteral("/software/checkNewerVersionForVantupV2");

    // Runs AAction on the first modal window of class AClass that shows.
    class TOnAccountDialog {
    public:
        // A modal dialog blocks the call that opens it, so the test cannot act on it afterwards.
        // The timer keeps firing in the dialog's own event loop and looks every 10 ms. The object
        // must therefore exist before the call that opens the dialog. Subclasses of AClass match
        // too.
        TOnAccountDialog(const char* AClass, std::function<void(QWidget*)> AAction) : FTimer(new QTimer())
        {
            FTimer->setInterval(10);
            // The lambda holds this, and the timer is both sender and context. Deleting the timer
            // in the destructor drops the connection, so the lambda cannot run after the object is
            // gone.
            QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, AClass, action = std::move(AAction)] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || !modal->isVisible() || !modal->inherits(AClass))
                    return;
                // The timer stops and Done is set before the action runs. The action may open a
                // further dialog with its own event loop, in which a running timer would fire
                // again and repeat it.
                FTimer->stop();
                Done = true;
                action(modal);
            });
            FTimer->start();
        }
        ~TOnAccountDialog() { delete FTimer; }
        // Stays false when no matching dialog appeared during the object's life, which the tests
        // check after the call that should have opened one.
        bool Done = false;

    private:
        QTimer* FTimer;
    };

    // Each test starts with nobody signed in and with its own service. The helpers below open
    // windows, answer the sync dialogs and count what reached the service.
    class MainWindowAccountTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            // The user manager and its data file are dropped together, so a user signed in by an
            // earlier test is not found again.
            FreeUserManager();
            QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
            // Automatic updates are off unless a test turns them on, so an update check does not
            // mix with the requests a test counts.
            GetAppOption().SetIsAutoUpdate(false);
            GetAppOption().SetIsPromptSyncWithUpload(false);
            GetAppOption().SetIsPromptSyncWithClose(true);
        }
        void TearDown() override
        {
            // GoogleTest runs this even after a fatal failure. The options, the start language and
            // the clock belong to the whole program, and single tests change them, so they are set
            // back here and not at the end of those tests.
            MainWindowTest::TearDown();
            FreeAccountControllers();
            FreeUserManager();
            QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
            GetAppOption().SetWebServiceURL(QString());
            GetAppOption().SetIsAutoUpdate(true);
            GetAppOption().SetIsPromptSyncWithUpload(true);
            GetAppOption().SetIsPromptySyncWithOpenProject(true);
            TFrm_Main::SetStartLanguage(ZH_CN);
            TVantClock::UseRealClock();
        }

        // Counts the requests seen since the service was made, so a test that repeats an action
        // compares with an earlier count. With APrefix, "/sync" also counts "/sync/preSync" and
        // "/sync/publish"; without it, only the exact path counts.
        int RequestsTo(const QString& APath, bool APrefix = false)
        {
            int count = 0;
            for (const QJsonValue& request : Service.Requests()) {
                const QString path = request[QStringLiteral("path")].toString();
                count += APrefix ? path.startsWith(APath) : path == APath;
            }
            return count;
        }

        // The sync dialog answered with its upload button, then "完成".
        static int Upload(QDialog* ADialog)
        {
            // Stands in for the modal run of a sync dialog and returns its result. Another kind of
            // dialog is answered as cancelled without being shown.
            auto* dialog = qobject_cast<TFrmSyncAlarmInfo*>(ADialog);
            if (!dialog)
                return int(mrCancel);
            // -1 means that the dialog has not finished. The finished signal replaces it with the
            // real result, also when the dialog closes by itself during the wait.
            int result = -1;
            QObject::connect(dialog, &QDialog::finished, dialog, [&result](int AResult) { result = AResult; });
            dialog->show();
            dialog->Btn_Upload->click();
            // The upload may end in two ways: the dialog closes, or its button turns into "完成" and
            // waits for a second click. Waiting for just one of them would hang on the other.
            EXPECT_TRUE(
                RunEventsUntil([&] { return result >= 0 || dialog->Btn_Upload->text() == QStringLiteral("完成"); }));
            if (result < 0)
                dialog->Btn_Upload->click();
            // The second click normally sets result through the signal. If it did not, the
            // dialog's own stored result is returned.
            return result < 0 ? dialog->result() : result;
        }

        // AProject opened and synced once through the sync button; the sync dialogs, counted
        // in ADialogs, are answered by AAnswer (the upload by default).
        void StartSynced(const QString& AProject, int& ADialogs,
                         const std::function<int(QDialog*)>& AAnswer = &MainWindowAccountTest::Upload)
        {
            // A fatal check in here returns from this helper alone, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE to stop as well.
            TSyncManager* sync = Start(AProject)->SyncManager();
            ASSERT_NE(sync, nullptr);
            // The counter is held by reference and must outlive the use of this runner, while the
            // answer is copied. Whatever the answer captures by reference can still be changed by
            // the test later.
            sync->ModalRunner = [&ADialogs, AAnswer](QDialog* ADialog) {
                ++ADialogs;
                return AAnswer(ADialog);
            };
            QTest::mouseClick(Form->SyncProjectButton(), Qt::LeftButton);
            // ADialogs must come in as 0, since exactly one dialog is waited for. The next sync
            // dialog then makes it 2, which the callers count on.
            ASSERT_TRUE(RunEventsUntil([&] { return ADialogs == 1 && !sync->IsRuning(); }));
        }

        // Ctrl+W with the save question answered by AAnswer, while the close-time sync's
        // pre-sync is answered late: the close waits for its sync.
        void CloseWhileTheSyncIsLate(int AAnswer)
        {
            // Clearing the log makes the save questions counted afterwards those of this close and
            // what follows it.
            Log.Requests.clear();
            Log.Answer = AAnswer;
            // The answer is held back for 400 ms, which leaves the caller time to edit the project
            // while the sync is under way.
            Service.Fault(QStringLiteral("/sync/preSync"), QStringLiteral("delay"), 1, {{"ms", 400}});
            // Shortcuts reach only the active window, and a sync dialog shown before may have
            // taken the activation.
            Form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
            Type(Qt::Key_W, Qt::ControlModifier);
            ASSERT_TRUE(Form->SyncManager()->IsRuning()) << "the close waits for its sync";
        }

        // A window, shown, whose first showing may close it again.
        TFrm_Main* Show(const std::function<void(TFrm_Main*)>& ABefore = {})
        {
            // One main window per program: the last one goes before the next is made.
            Form.reset();
            // ABefore runs between making and showing the window, because the showing itself may
            // ask for the sign-in and needs hooks such as OnProcessCount by then. The window
            // belongs to Form, so the returned pointer is valid until Form is reset.
            Form = std::make_unique<TFrm_Main>();
            // The function returns a value, so the fatal ASSERT forms, which need a void function,
            // cannot be used here.
            EXPECT_FALSE(Form->InitFailed());
            if (ABefore)
                ABefore(Form.get());
            Form->show();
            EXPECT_TRUE(RunEventsUntil([this] { return Form->FormShowDone(); }));
            return Form.get();
        }

        // A project file's entries: name to MD5.
        static QJsonObject IndexMap(const QByteArray& AArchive)
        {
            // Turning the list into an object makes the comparison independent of the order of
            // entries. If a name came twice, the later entry would win; text that is not a JSON
            // array gives an empty object.
            QJsonObject map;
            const QJsonArray index = QJsonDocument::fromJson(TSyncManager::BuildFileIndex(AArchive).toUtf8()).array();
            for (const QJsonValue& entry : index)
                map.insert(entry[QStringLiteral("name")].toString(), entry[QStringLiteral("MD5")].toString());
            return map;
        }

        static QString Hint(QWidget* AControl) { return THintManager::HintText(AControl); }

        // GoogleTest makes a new fixture for each test, so requests, users and projects held here
        // do not carry over from one test to the next.
        TRefService Service;
    };

    TEST_F(MainWindowAccountTest, WithoutAnAddressNothingShowsNothingIsAskedAndTheQuestionStillOffersCancel)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        GetAppOption().SetWebServiceURL(QString());
        // Automatic updates are switched on so that the missing update check below comes from the
        // missing address and not from the option.
        GetAppOption().SetIsAutoUpdate(true);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible()) << "no sign-in is asked for";
        EXPECT_EQ(form->SyncManager(), nullptr);
        EXPECT_EQ(form->SyncBadge(), nullptr);
        // The buttons still exist and are hidden, so code that uses them need not expect null. The
        // sync manager and the badge, in contrast, are not made at all.
        for (QWidget* control :
             {static_cast<QWidget*>(form->AvatarButton()), static_cast<QWidget*>(form->SyncProjectButton()),
              static_cast<QWidget*>(form->SyncMenuButton()), static_cast<QWidget*>(form->PublishButton())}) {
            ASSERT_NE(control, nullptr);
            EXPECT_FALSE(control->isVisibleTo(form)) << control->objectName().toStdString();
        }
        // The visibility of an action is worked out by ActionListUpdate, so it is called before
        // the action is looked at.
        form->ActionListUpdate();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Login"))->isVisible());
        EXPECT_FALSE(form->UpdateManager()->IsDelayedCheckWaiting());

        // Pressing B with the pointer on the page draws a component. The project then has a
        // change, without which closing would have nothing to ask about.
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        Log.Answer = mrNo;
        Type(Qt::Key_W, Qt::ControlModifier);
        const QList<TAlertRequest> asked = AlertsWithText(QStringLiteral("是否需要保存该项目？"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].Buttons.Contains(BtYes) && asked[0].Buttons.Contains(BtNo) &&
                    asked[0].Buttons.Contains(BtCancel));
        EXPECT_EQ(form->ProjectManager(), nullptr);
        // The total is checked and not one path, so a request of whatever kind would fail the
        // test.
        EXPECT_EQ(Service.Requests().size(), 0);
    }

    TEST_F(MainWindowAccountTest, LoginThroughTheDialogsShowsTheUserAndSigningOutTheGreyAvatar)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        Service.SeedUser(QStringLiteral("me@example.com"), QStringLiteral("secret1"));
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        InstallAccountControllers();
        // A fresh profile: the window made, not yet shown (its showing would ask at once).
        Form = std::make_unique<TFrm_Main>();
        TFrm_Main* form = Form.get();
        TVantReviewMessageIcon* avatar = form->AvatarButton();
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(avatar->isVisibleTo(form));
        EXPECT_EQ(Hint(avatar), QStringLiteral("登录"));
        // Kept for the later comparisons: the avatar must differ from it after the sign-in and
        // equal it again after signing out.
        const QImage grey = GetUserManager()->GetDefaultAvatarGreySmall();
        EXPECT_EQ(avatar->IconBmp(), grey);
        form->ActionListUpdate();
        QAction* login = form->Action(QStringLiteral("Act_Login"));
        EXPECT_TRUE(login->isVisible());
        // What the icon list shows before: the sign-in fills it again.
        TUXListBox* icons = form->LibList(LtIcon);
        ASSERT_NE(icons, nullptr);
        // This entry comes from no library, so its absence later proves that the list was cleared
        // and filled again.
        icons->addItem(QStringLiteral("stale"));

        // "登录...": the welcome offers the sign-in, which the user fills in.
        TOnAccountDialog onWelcome("TFormWelcome1",
                                   [](QWidget* AModal) { static_cast<TFormWelcome1*>(AModal)->Btn_Login->click(); });
        // Both watchers are set up before the action is triggered, because the second dialog may
        // open while the click in the first is still being handled.
        TOnAccountDialog onLogin("TFormLoginRegister1", [](QWidget* AModal) {
            auto* dialog = static_cast<TFormLoginRegister1*>(AModal);
            dialog->Cmb_UserName->setEditText(QStringLiteral("me@example.com"));
            dialog->Edt_Password->setText(QStringLiteral("secret1"));
            dialog->Edt_Password->setFocus();
            PressKey(dialog, Qt::Key_Return);
        });
        // Returns after the dialogs have been dealt with, so both flags can be read on the next
        // line.
        login->trigger();
        ASSERT_TRUE(onWelcome.Done && onLogin.Done);
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
        EXPECT_EQ(Hint(avatar), QStringLiteral("me@example.com"));
        EXPECT_EQ(avatar->Data(), GetUserManager()->CurrentUser());
        form->ActionListUpdate();
        EXPECT_FALSE(login->isVisible());
        EXPECT_TRUE(icons->findItems(QStringLiteral("stale"), Qt::MatchExactly).isEmpty()) << "the icon list refilled";
        // The service's picture arrives and becomes the avatar.
        ASSERT_TRUE(RunEventsUntil([&] {
            return !GetUserManager()->IsAvatarDownloading() &&
                !GetUserManager()->CurrentUser()->AvaterBitmap().isNull();
        }));
        EXPECT_EQ(avatar->IconBmp(), GetUserManager()->CurrentUser()->AvaterBitmap());
        EXPECT_NE(avatar->IconBmp(), grey);

        // Signing out (one instance, no project): grey again, "登录..." back.
        GetUserManager()->Logout();
        EXPECT_EQ(GetUserManager()->CurrentUser(), nullptr);
        EXPECT_EQ(Hint(avatar), QStringLiteral("登录"));
        EXPECT_EQ(avatar->IconBmp(), grey);
        EXPECT_EQ(avatar->Data(), nullptr);
        form->ActionListUpdate();
        EXPECT_TRUE(login->isVisible());
    }

    TEST_F(MainWindowAccountTest, TheAvatarBlinksOnTheClockAndStopLeavesItsPictureShown)
    {
        // With the fake clock, time moves only through Advance, so the blink can be checked to the
        // millisecond: the picture still shows at 599 and is blank at 600.
        TVantClock::UseFakeClock(0);
        TVantReviewMessageIcon icon;
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        icon.SetIconBmp(picture);
        EXPECT_EQ(icon.Interval(), 600);
        icon.Play();
        TVantClock::Advance(599);
        EXPECT_FALSE(icon.Bitmap().isNull());
        TVantClock::Advance(1);
        EXPECT_TRUE(icon.Bitmap().isNull()) << "the blank half";
        // Stopped in the blank half on purpose: the picture has to come back, which a stop in the
        // shown half would not prove.
        icon.Stop();
        EXPECT_FALSE(icon.IsPlay());
        EXPECT_EQ(icon.Bitmap(), picture);
        // 1800 ms is three intervals of 600. A blink still running would have changed the picture
        // three times, an odd number, and so not ended where it began.
        TVantClock::Advance(1800);
        EXPECT_EQ(icon.Bitmap(), picture) << "stopped";
    }

    TEST_F(MainWindowAccountTest, TheLaunchUpdateCheckWaits800MsAndOnlyWhenAutomaticUpdatesAreOn)
    {
        // With a user signed in, the window opens without asking and stays, so the check is not
        // lost to a window that closes.
        SignInFirst(Service);
        Service.SetUpdateOffer({});
        for (const bool automatic : {true, false}) {
            SCOPED_TRACE(automatic);
            GetAppOption().SetIsAutoUpdate(automatic);
            // The clock is set to 0 before each window is made, so the 800 ms count from its
            // start.
            TVantClock::UseFakeClock(0);
            // The service keeps its requests over both passes. The second pass begins at 1 and
            // must end at 1, so a fixed expected number would not do.
            const int before = RequestsTo(UpdatePath);
            Start();
            TVantClock::Advance(799);
            QApplication::processEvents();
            EXPECT_EQ(RequestsTo(UpdatePath), before);
            TVantClock::Advance(1);
            // The request needs real event handling to reach the service. In the pass without
            // automatic updates there is nothing to wait for, and the rounds below give a wrong
            // request its chance to show.
            if (automatic) {
                EXPECT_TRUE(RunEventsUntil([&] { return RequestsTo(UpdatePath) == before + 1; }));
            }
            // Five more seconds on the clock would bring out a repeated or a late check.
            TVantClock::Advance(5000);
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            EXPECT_EQ(RequestsTo(UpdatePath), before + (automatic ? 1 : 0));
            Form.reset();
            TVantClock::UseRealClock();
        }
    }

    TEST_F(MainWindowAccountTest, NobodySignedInTheWindowAsksAndClosesWhenTheUserLeaves)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        GetAppOption().SetWebServiceURL(Service.BaseURL());

        // The only instance: the sign-in is offered; leaving it (and confirming) closes.
        InstallAccountControllers();
        {
            // Escape leaves the welcome dialog, which brings the question whether to quit. The
            // block ends this watcher before the next window is made.
            TOnAccountDialog onWelcome("TFormWelcome1", [](QWidget* AModal) { PressKey(AModal, Qt::Key_Escape); });
            // The number of running programs is fixed before the showing, since it decides between
            // the dialog and the plain message. The real count would depend on the machine.
            TFrm_Main* form = Show([](TFrm_Main* AForm) { AForm->OnProcessCount = [] { return 1; }; });
            EXPECT_TRUE(onWelcome.Done);
            EXPECT_EQ(AlertsWithText(QStringLiteral("你还没有完成登录，确定要退出Vantplex吗？")).size(), 1);
            // The window closes from the event loop after the showing is done, so its hiding is
            // waited for and not checked at once.
            EXPECT_TRUE(RunEventsUntil([&] { return !form->isVisible(); }));
            EXPECT_EQ(RequestsTo(UpdatePath), 0) << "no update check from a window that closes";
        }

        // Others run: told so, and the window closes without a dialog of the account.
        Log.Requests.clear();
        TFrm_Main* form = Show([](TFrm_Main* AForm) { AForm->OnProcessCount = [] { return 2; }; });
        EXPECT_EQ(AlertsWithText(QStringLiteral("登录Vantplex才能使用其他功能！")).size(), 1);
        EXPECT_TRUE(RunEventsUntil([&] { return !form->isVisible(); }));

        // Signed in: nothing is asked and the window stays.
        SignInFirst(Service);
        Log.Requests.clear();
        form = Start();
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(Log.Requests.isEmpty());
    }

    TEST_F(MainWindowAccountTest, SignOutIsRefusedWhileAnotherInstanceRunsAndCancelKeepsTheProject)
    {
        SignInFirst(Service);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ASSERT_TRUE(form->AvatarButton()->isVisibleTo(form));

        // Another instance runs (the real count of two programs is the desktop test's).
        form->OnProcessCount = [] { return 2; };
        GetUserManager()->Logout();
        EXPECT_EQ(AlertsWithText(QStringLiteral("目前有多个Vantplex正在运行，请先关闭其它Vantplex再进行注销。")).size(),
                  1);
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
        EXPECT_NE(form->ProjectManager(), nullptr);

        // Alone again, with a change: the question has Cancel, which keeps both.
        form->OnProcessCount = [] { return 1; };
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        // The log is cleared before each attempt, so a size of 1 means one question for that
        // attempt.
        Log.Requests.clear();
        // Cancel must stop the sign-out as a whole. Closing the project and keeping the user, or
        // the reverse, would fail one of the two checks below.
        Log.Answer = mrCancel;
        GetUserManager()->Logout();
        QList<TAlertRequest> asked = AlertsWithText(QStringLiteral("是否需要保存该项目？"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].Buttons.Contains(BtCancel));
        EXPECT_NE(GetUserManager()->CurrentUser(), nullptr);
        EXPECT_NE(form->ProjectManager(), nullptr);

        // Ctrl+W asks the same; Cancel keeps the project.
        Log.Requests.clear();
        Type(Qt::Key_W, Qt::ControlModifier);
        asked = AlertsWithText(QStringLiteral("是否需要保存该项目？"));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].Buttons.Contains(BtYes) && asked[0].Buttons.Contains(BtNo) &&
                    asked[0].Buttons.Contains(BtCancel));
        EXPECT_NE(form->ProjectManager(), nullptr);

        // No: the project closes, and the user is signed out.
        Log.Answer = mrNo;
        GetUserManager()->Logout();
        EXPECT_EQ(form->ProjectManager(), nullptr);
        EXPECT_EQ(GetUserManager()->CurrentUser(), nullptr);
        EXPECT_EQ(Hint(form->AvatarButton()), QStringLiteral("登录"));
    }

    TEST_F(MainWindowAccountTest, TheSyncButtonUploadsTheBadgeFollowsAndPublishingPublishes)
    {
        SignInFirst(Service);
        // Publishing is offered for phone and tablet projects.
        const QString project = MakeProject(QStringLiteral("shop"), MtMobile);
        TFrm_Main* form = Start(project);
        TSyncManager* sync = form->SyncManager();
        ASSERT_NE(sync, nullptr);
        TUXSpeedButton* button = form->SyncProjectButton();
        TSyncButton* badge = form->SyncBadge();
        ASSERT_TRUE(badge && button->isVisibleTo(form) && form->SyncMenuButton()->isVisibleTo(form) &&
                    form->PublishButton()->isVisibleTo(form));
        // The opening asked whether the cloud knows the project; it does not.
        EXPECT_TRUE(RunEventsUntil([&] { return !sync->IsRuning() && RequestsTo(QStringLiteral("/sync"), true) > 0; }));
        EXPECT_TRUE(Service.SyncProjects().isEmpty());

        // The badge: a child of the top bar at the button's (width - 15, -5), 20 x 20.
        QWidget* bar = badge->parentWidget();
        EXPECT_EQ(bar->objectName(), QStringLiteral("Lay_Top"));
        // A button 40 wide puts the badge 25 to the right of its left edge and 5 above its top. Qt
        // clips a child to its parent, so as a child of the button the badge would lose the part
        // that sticks out.
        EXPECT_EQ(badge->geometry(), QRect(button->mapTo(bar, QPoint(button->width() - 15, -5)), QSize(20, 20)));
        EXPECT_TRUE(badge->isVisible());

        int dialogs = 0;
        sync->ModalRunner = [&](QDialog* ADialog) {
            ++dialogs;
            return Upload(ADialog);
        };
        // A click on the badge is the button's.
        QTest::mouseClick(badge, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        ASSERT_TRUE(RunEventsUntil([&] { return Service.SyncProjects().size() == 1 && !sync->IsRuning(); }));
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(badge->SyncState(), SyFinish);
        EXPECT_EQ(Hint(button), QStringLiteral("云同步"));
        // The state is set by calling the handler directly, which checks the hint and the badge
        // without making a real change to push.
        sync->OnSyncStateChanged(SyPush);
        EXPECT_EQ(Hint(button), QStringLiteral("云同步(提交)"));
        EXPECT_EQ(badge->SyncState(), SyPush);
        sync->OnSyncStateChanged(SyFinish);
        EXPECT_EQ(Hint(button), QStringLiteral("云同步"));

        // Publishing.
        QStringList released;
        // Takes the place of showing the published result and records what it is given. It is set
        // before the click, as the answer arrives later from the event loop.
        sync->ReleaseShower = [&](const QString& AKey, const QString& AURL) { released << AKey + " " + AURL; };
        QTest::mouseClick(form->PublishButton(), Qt::LeftButton);
        // The request proves that the service was asked, and the recorded entry that its answer
        // came back to the sync manager.
        ASSERT_TRUE(
            RunEventsUntil([&] { return RequestsTo(QStringLiteral("/sync/publish")) == 1 && !released.isEmpty(); }));
        EXPECT_TRUE(Service.SyncProjects()[0][QStringLiteral("Published")].toBool());
    }

    TEST_F(MainWindowAccountTest, TheSyncMenuOpensUnderItsButtonListsTheCloudProjectsAndOpensTheHelpPage)
    {
        SignInFirst(Service);
        GetAppOption().SetWebSiteURL(QString());
        TFrm_Main* form = Start(MakeProject(QStringLiteral("shop")));
        TSyncManager* sync = form->SyncManager();
        ASSERT_NE(sync, nullptr);
        // The opening starts a sync request of its own, which has to be over before the menu is
        // tried.
        ASSERT_TRUE(RunEventsUntil([&] { return !sync->IsRuning(); }));
        TVantLibraryMenuHelper* helper = form->LibMenuHelper();
        ASSERT_NE(helper, nullptr);
        QMenu* shown = nullptr;
        QPoint shownAt;
        // The handler records the menu and its point, so the items can be triggered from the test
        // without a popup on the screen.
        helper->OnPopup = [&](QMenu* AMenu, const QPoint& AAt) {
            shown = AMenu;
            shownAt = AAt;
        };
        QStringList opened;
        // The opener applies to the whole program and refers to a local list, so it is set back
        // before the test ends. It returns true to report the address as opened.
        SetExternalLinkOpener([&](const QUrl& AURL) {
            opened << AURL.toString();
            return true;
        });
        int lists = 0;
        // Counts only dialogs that are the cloud list. The cancelled result then leaves the open
        // project as it is.
        sync->ModalRunner = [&](QDialog* ADialog) {
            lists += qobject_cast<TFrm_CloudList*>(ADialog) ? 1 : 0;
            return int(mrCancel);
        };
        // Items are looked up afresh by their text and not kept, so the lookup works on whatever
        // the menu holds at that moment. It returns null for a missing text, which is why it is
        // checked before use.
        const auto item = [&](const QString& AText) -> QAction* {
            for (QAction* action : helper->SyncMenu()->actions())
                if (action->text() == AText)
                    return action;
            return nullptr;
        };

        // Without a web site: the help item is hidden; the list item shows the cloud list.
        QTest::mouseClick(form->SyncMenuButton(), Qt::LeftButton);
        ASSERT_EQ(shown, helper->SyncMenu());
        EXPECT_EQ(shownAt, TVantLibraryMenuHelper::PopupPointOf(form->SyncMenuButton()));
        ASSERT_TRUE(item(QStringLiteral("查看我的云项目")) && item(QStringLiteral("如何使用")));
        EXPECT_TRUE(item(QStringLiteral("查看我的云项目"))->isVisible());
        EXPECT_FALSE(item(QStringLiteral("如何使用"))->isVisible());
        item(QStringLiteral("查看我的云项目"))->trigger();
        EXPECT_EQ(lists, 1);

        // With a site the help page opens in the browser.
        GetAppOption().SetWebSiteURL(QStringLiteral("https://www.example.com/"));
        // Cleared so that the next check proves a second popup and does not see the first one
        // again.
        shown = nullptr;
        QTest::mouseClick(form->SyncMenuButton(), Qt::LeftButton);
        ASSERT_EQ(shown, helper->SyncMenu());
        ASSERT_TRUE(item(QStringLiteral("如何使用")) && item(QStringLiteral("如何使用"))->isVisible());
        item(QStringLiteral("如何使用"))->trigger();
        SetExternalLinkOpener({});
        GetAppOption().SetWebSiteURL(QString());
        // The site address ends with a slash, and the opened address must not double it.
        EXPECT_EQ(opened, QStringList({QStringLiteral("https://www.example.com/skill/single/secEMA")}));
        // Still 1: the help item must not bring up the cloud list as well.
        EXPECT_EQ(lists, 1);
    }

    TEST_F(MainWindowAccountTest, ClosingWithAPendingChangeUploadsItFirstAndThenClosesOnce)
    {
        SignInFirst(Service);
        // Publishing is offered for phone and tablet projects.
        const QString project = MakeProject(QStringLiteral("shop"), MtMobile);
        TFrm_Main* form = Start(project);
        TSyncManager* sync = form->SyncManager();
        ASSERT_NE(sync, nullptr);
        int dialogs = 0;
        sync->ModalRunner = [&](QDialog* ADialog) {
            ++dialogs;
            return Upload(ADialog);
        };
        QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
        ASSERT_TRUE(RunEventsUntil([&] { return Service.SyncProjects().size() == 1 && !sync->IsRuning(); }));
        // The first upload puts the project into the cloud. Without it the close below would have
        // no earlier copy to differ from.
        ASSERT_EQ(dialogs, 1);

        // A change, saved on closing: the sync goes first, then the window closes.
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        Log.Answer = mrYes;
        int closeEvents = 0;
        // An event filter sees a close event even when the window refuses it. It returns false so
        // that the window still handles the event.
        struct TCloseCounter : QObject {
            int* Count;
            explicit TCloseCounter(int* ACount) : Count(ACount) {}
            bool eventFilter(QObject*, QEvent* AEvent) override
            {
                *Count += AEvent->type() == QEvent::Close;
                return false;
            }
        } counter(&closeEvents);
        form->installEventFilter(&counter);
        form->close();
        // The window hides only after the upload. The rounds that follow let a surplus close
        // arrive, so the count of 2 is a real upper limit.
        ASSERT_TRUE(RunEventsUntil([&] { return !form->isVisible(); }));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        form->removeEventFilter(&counter);
        // One dialog belongs to the first sync and one to the close.
        EXPECT_EQ(dialogs, 2);
        EXPECT_EQ(closeEvents, 2) << "asked, then closed after the upload";
        EXPECT_EQ(AlertsWithText(QStringLiteral("是否需要保存该项目？")).size(), 1);
        const QJsonObject cloud = Service.SyncProjects()[0][QStringLiteral("index")].toObject();
        // The index is built from the file on disk, so equality shows that the file was saved
        // before it was uploaded.
        EXPECT_EQ(cloud, IndexMap(ReadFileBytes(project))) << "the saved change is the cloud's";
    }

    // Ctrl+W and opening another project, with a saved change not yet in the cloud: the
    // close question once, the upload, then the road's action once.
    TEST_F(MainWindowAccountTest, EveryCloseRoadUploadsAPendingChangeFirstAndThenGoesOnOnce)
    {
        SignInFirst(Service);
        struct TRow {
            const char* Name;
            bool OpenAnother;
        };
        // Both roads share the steps up to the save question and differ in what comes after: no
        // project at all, or the other one open.
        for (const TRow& row : {TRow{"ctrlw", false}, TRow{"open", true}}) {
            SCOPED_TRACE(row.Name);
            const QString project = MakeProject(QString::fromLatin1(row.Name));
            const QString other = MakeProject(QString::fromLatin1(row.Name) + QStringLiteral("-other"));
            int dialogs = 0;
            ASSERT_NO_FATAL_FAILURE(StartSynced(project, dialogs));
            TFrm_Main* form = Form.get();
            TSyncManager* sync = form->SyncManager();

            PointAt(QPointF(50, 50));
            Type(Qt::Key_B);
            Log.Requests.clear();
            Log.Answer = mrYes;
            // The first sync's dialog may have left the window inactive, and Ctrl+W would then not
            // reach it.
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            if (row.OpenAnother)
                form->OpenProjectFromFile(other, true);
            else
                Type(Qt::Key_W, Qt::ControlModifier);
            // The condition covers both roads: after Ctrl+W there is no project, after opening
            // there is the other file. The dialog count keeps it from being met before the upload
            // has been offered.
            ASSERT_TRUE(RunEventsUntil([&] {
                return dialogs == 2 && !sync->IsRuning() &&
                    (!form->ProjectManager() || QFileInfo(form->ProjectManager()->FileName) == QFileInfo(other));
            }));
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            EXPECT_EQ(AlertsWithText(QStringLiteral("是否需要保存该项目？")).size(), 1);
            EXPECT_EQ(dialogs, 2) << "one upload on closing";
            // In the second pass the cloud holds the projects of both passes, so a match in one of
            // them is looked for.
            bool inCloud = false;
            for (const QJsonValue& entry : Service.SyncProjects())
                inCloud = inCloud || entry[QStringLiteral("index")].toObject() == IndexMap(ReadFileBytes(project));
            EXPECT_TRUE(inCloud) << "the saved change is the cloud's";
            if (row.OpenAnother) {
                ASSERT_NE(form->ProjectManager(), nullptr);
                EXPECT_TRUE(QFileInfo(form->ProjectManager()->FileName) == QFileInfo(other));
                EXPECT_TRUE(QFileInfo(GetAppOption().GetOpenProjectFilename()) == QFileInfo(other));
            } else {
                EXPECT_EQ(form->ProjectManager(), nullptr);
            }
            // A window that still holds a changed project might ask again when it goes; No lets it
            // go without saving.
            Log.Answer = mrNo;
            Form.reset();
        }
    }

    // A component drawn while the close-time sync's first request was on its way was not in
    // the answer to the save question: when the sync is over the close asks once more.
    // Cancel keeps the project open with it (its next close offers the sync again); Yes
    // saves it, and the close goes on without a second sync.
    TEST_F(MainWindowAccountTest, AnEditMadeWhileTheClosingSyncRunsIsAskedAboutAgain)
    {
        SignInFirst(Service);
        for (const int answer : {int(mrCancel), int(mrYes)}) {
            SCOPED_TRACE(answer);
            const QString project = MakeProject(answer == mrYes ? QStringLiteral("yes") : QStringLiteral("cancel"));
            int dialogs = 0;
            ASSERT_NO_FATAL_FAILURE(StartSynced(project, dialogs));
            TFrm_Main* form = Form.get();
            TSyncManager* sync = form->SyncManager();

            PointAt(QPointF(50, 50));
            // This change is the one that the first question is about and that the closing sync
            // uploads.
            Type(Qt::Key_B);
            // The pre-sync is answered late; meanwhile another component is drawn.
            ASSERT_NO_FATAL_FAILURE(CloseWhileTheSyncIsLate(mrYes));
            ASSERT_NE(form->ProjectManager(), nullptr);
            // Counted after the first component was drawn, so the second one makes it one more.
            const int components = PageComponents().size();
            PointAt(QPointF(200, 150));
            Type(Qt::Key_B);
            // Proves that the window takes edits while its close is waiting. Without this the test
            // could pass with nothing new to ask about.
            ASSERT_EQ(PageComponents().size(), components + 1);
            // The first question has already been answered with Yes. Changing the answer here
            // affects only the second one, which comes when the sync is over.
            Log.Answer = answer;
            // Two dialogs are the first sync and the closing one; two questions are the one before
            // the closing sync and the one after it.
            ASSERT_TRUE(RunEventsUntil([&] {
                return dialogs == 2 && !sync->IsRuning() &&
                    AlertsWithText(QStringLiteral("是否需要保存该项目？")).size() == 2;
            }));
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            EXPECT_EQ(AlertsWithText(QStringLiteral("是否需要保存该项目？")).size(), 2) << "asked again, once";
            EXPECT_EQ(dialogs, 2) << "one sync on closing";
            const QJsonObject cloud = Service.SyncProjects()[0][QStringLiteral("index")].toObject();
            if (answer == mrCancel) {
                ASSERT_NE(form->ProjectManager(), nullptr) << "the edit stays open";
                EXPECT_TRUE(form->ProjectManager()->CanSave());
                EXPECT_EQ(PageComponents().size(), components + 1);
                // A cancelled close must also take back the permission to close and the closing
                // type of the sync. Otherwise the next close would skip its sync.
                EXPECT_FALSE(sync->CanClose()) << "its next close offers the sync again";
                EXPECT_NE(sync->GetSyncType(), StClosing);
            } else {
                EXPECT_EQ(form->ProjectManager(), nullptr);
                EXPECT_NE(cloud, IndexMap(ReadFileBytes(project))) << "the later edit was saved after the upload";
                // A new window reads the project from disk, so the component found there was
                // really saved by the second Yes.
                Form.reset();
                form = Start(project);
                EXPECT_EQ(PageComponents().size(), components + 1);
            }
            Log.Answer = mrNo;
            Form.reset();
        }
    }

    // A saved change waits for its upload (its sync dialog put off) while a change made
    // during that sync is not saved; closing with 否 discards it, the close-time sync
    // uploads the saved one and the close goes on without asking again. Only an edit made
    // while that close-time sync ran brings the question back, once.
    TEST_F(MainWindowAccountTest, NoAfterWhichTheClosingSyncRunsAsksAgainOnlyAfterANewEdit)
    {
        SignInFirst(Service);
        for (const bool editDuringSync : {false, true}) {
            SCOPED_TRACE(editDuringSync ? "an edit during the sync" : "no edit during the sync");
            const QString project = MakeProject(editDuringSync ? QStringLiteral("edited") : QStringLiteral("left"));
            // The answer below refers to this flag, so the test can switch between uploading and
            // putting off without setting a new runner.
            bool upload = true;
            int dialogs = 0;
            ASSERT_NO_FATAL_FAILURE(StartSynced(
                project, dialogs, [&](QDialog* ADialog) { return upload ? Upload(ADialog) : int(mrCancel); }));
            TFrm_Main* form = Form.get();
            TSyncManager* sync = form->SyncManager();

            // A change, saved by the sync button, whose upload is put off; another change
            // made while that sync asked the service, not saved.
            PointAt(QPointF(50, 50));
            Type(Qt::Key_B);
            upload = false;
            // The delay opens the gap in which the second component is drawn after the first has
            // been saved.
            Service.Fault(QStringLiteral("/sync/preSync"), QStringLiteral("delay"), 1, {{"ms", 400}});
            QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
            ASSERT_TRUE(RunEventsUntil([&] { return sync->IsRuning(); }));
            // Read while the sync runs: the file holds the first change and not the second. It is
            // the reference for both the file and the cloud at the end.
            const QByteArray saved = ReadFileBytes(project);
            PointAt(QPointF(200, 150));
            Type(Qt::Key_B);
            ASSERT_TRUE(RunEventsUntil([&] { return dialogs == 2 && !sync->IsRuning(); }));
            // The two checks fix the starting point: a saved change waiting for its upload, and
            // beside it an unsaved one.
            ASSERT_EQ(sync->GetSyncState(), SyPush);
            ASSERT_TRUE(form->ProjectManager()->CanSave());
            // Taken now, because the project is gone after the close and the cloud holds the
            // projects of both passes by the second one.
            const QString id = form->ProjectManager()->GetID();

            upload = true;
            // The question is answered with No while an upload is still due, so the sync runs
            // although nothing was saved by this close.
            ASSERT_NO_FATAL_FAILURE(CloseWhileTheSyncIsLate(mrNo));
            ASSERT_NE(form->ProjectManager(), nullptr);
            if (editDuringSync) {
                PointAt(QPointF(300, 200));
                Type(Qt::Key_B);
            }
            // The third dialog is the closing one, after the first sync and the one put off. The
            // same No also answers the second question in the pass with an edit, so both passes
            // end without a project.
            ASSERT_TRUE(RunEventsUntil([&] { return dialogs == 3 && !sync->IsRuning() && !form->ProjectManager(); }));
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            EXPECT_EQ(AlertsWithText(QStringLiteral("是否需要保存该项目？")).size(), editDuringSync ? 2 : 1);
            EXPECT_EQ(dialogs, 3) << "one sync on closing";
            // Compared byte by byte, so a save at whatever point of the close would be noticed.
            EXPECT_EQ(ReadFileBytes(project), saved) << "what 否 discarded stays discarded";
            // Stays empty if the project is not found, and the comparison below then fails.
            QJsonObject cloud;
            for (const QJsonValue& entry : Service.SyncProjects())
                if (entry[QStringLiteral("ID")].toString() == id)
                    cloud = entry[QStringLiteral("index")].toObject();
            EXPECT_EQ(cloud, IndexMap(saved)) << "the saved change is the cloud's";
            Form.reset();
        }
    }

    // The project file was damaged on disk while a push waited: the close-time sync cannot
    // read it, says so, and the close goes on at once, once. The next project is a project
    // like any other: it opens in full, and closing it with a change still asks to save.
    TEST_F(MainWindowAccountTest, AClosingSyncThatCannotStartLetsTheCloseGoOnAndTheNextCloseStillAsks)
    {
        SignInFirst(Service);
        const QString project = MakeProject(QStringLiteral("shop"));
        const QString other = MakeProject(QStringLiteral("other"));
        bool upload = true;
        int dialogs = 0;
        ASSERT_NO_FATAL_FAILURE(
            StartSynced(project, dialogs, [&](QDialog* ADialog) { return upload ? Upload(ADialog) : int(mrCancel); }));
        TFrm_Main* form = Form.get();
        TSyncManager* sync = form->SyncManager();

        // A change, saved; the sync dialog put off: the push waits.
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        // Saved before the sync, so the project has no open change when the other one is opened,
        // and the close has only the waiting push to deal with.
        Type(Qt::Key_S, Qt::ControlModifier);
        upload = false;
        QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
        ASSERT_TRUE(RunEventsUntil([&] { return dialogs == 2 && !sync->IsRuning(); }));
        ASSERT_EQ(sync->GetSyncState(), SyPush);

        // The file is replaced behind the window's back. The push is still due, so the closing
        // sync has to read this file and fails on it.
        WriteFileBytes(project, QByteArray("not a project"));
        Log.Requests.clear();
        form->OpenProjectFromFile(other, true);
        // No request has to be waited for here, as the sync ends before it starts. The rounds
        // would bring out a second message or a second opening.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(AlertsWithText(QStringLiteral("检索文件列表出错了。")).size(), 1);
        ASSERT_NE(form->ProjectManager(), nullptr);
        EXPECT_TRUE(QFileInfo(form->ProjectManager()->FileName) == QFileInfo(other));
        EXPECT_TRUE(QFileInfo(GetAppOption().GetOpenProjectFilename()) == QFileInfo(other))
            << "the opened project is marked as open";
        // If the closing type stayed on after the failure, the next project would be treated as
        // one already closing, and its change could be lost without a question.
        EXPECT_NE(sync->GetSyncType(), StClosing);

        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        Log.Requests.clear();
        // With Cancel the project stays open, so the question and the kept change can both be
        // checked.
        Log.Answer = mrCancel;
        // The sync dialogs have gone: the window is the active one again, for its shortcuts.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        Type(Qt::Key_W, Qt::ControlModifier);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(AlertsWithText(QStringLiteral("是否需要保存该项目？")).size(), 1);
        ASSERT_NE(form->ProjectManager(), nullptr) << "Cancel keeps the changed project";
        EXPECT_TRUE(form->ProjectManager()->CanSave());
    }

    TEST_F(MainWindowAccountTest, OpeningAProjectWhoseCloudCopyIsNewerPullsItAndReloadsInPlace)
    {
        SignInFirst(Service);
        GetAppOption().SetIsPromptySyncWithOpenProject(false);
        const QString project = MakeProject(QStringLiteral("shop"));
        TFrm_Main* form = Start(project);
        int dialogs = 0;
        form->SyncManager()->ModalRunner = [&](QDialog* ADialog) {
            ++dialogs;
            return Upload(ADialog);
        };
        QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
        ASSERT_TRUE(
            RunEventsUntil([&] { return Service.SyncProjects().size() == 1 && !form->SyncManager()->IsRuning(); }));
        // Read after the first upload, so the file and the cloud agree at this point. Writing it
        // back later makes this copy older than the cloud's and not merely different.
        const QByteArray older = ReadFileBytes(project);
        const int before = PageComponents().size();

        // A component more, saved and uploaded: the cloud's copy is the newer one.
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        Type(Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
        // The second dialog is the upload of the added component.
        ASSERT_TRUE(RunEventsUntil([&] { return dialogs == 2 && !form->SyncManager()->IsRuning(); }));
        const QJsonObject newer = IndexMap(ReadFileBytes(project));
        ASSERT_EQ(PageComponents().size(), before + 1);
        // The window goes before the file is replaced, so it cannot write its own newer state over
        // it.
        Form.reset();

        // This machine's file goes back to the older state; opening it pulls the change.
        WriteFileBytes(project, older);
        // This window has its own sync manager, which is given no runner here, so the pull is
        // expected to go through without an answered dialog. That is why the prompt on opening was
        // turned off above.
        form = Start(project);
        TSyncManager* sync = form->SyncManager();
        // The index is compared and not the bytes: the names and checksums of the entries tell
        // whether the content is the cloud's, however the archive was packed.
        ASSERT_TRUE(RunEventsUntil([&] { return !sync->IsRuning() && IndexMap(ReadFileBytes(project)) == newer; }));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        ASSERT_NE(form->ProjectManager(), nullptr);
        EXPECT_TRUE(QFileInfo(form->ProjectManager()->FileName) == QFileInfo(project));
        // The file alone could be new while the window still showed the old page; the component
        // count shows that it was loaded again.
        EXPECT_EQ(PageComponents().size(), before + 1) << "the window shows the pulled project";
        EXPECT_FALSE(sync->Block());
    }

    TEST_F(MainWindowAccountTest, AnEnglishInterfaceHasNoBadgeAndSyncsNothing)
    {
        SignInFirst(Service);
        // Set before the window is made, since the window is built for its start language.
        // TearDown sets it back.
        TFrm_Main::SetStartLanguage(EN_US);
        const QString project = MakeProject(QStringLiteral("p"));
        TFrm_Main* form = Start(project);
        EXPECT_EQ(form->SyncManager(), nullptr);
        EXPECT_EQ(form->SyncBadge(), nullptr);
        EXPECT_FALSE(form->SyncProjectButton()->isVisibleTo(form));
        EXPECT_FALSE(form->PublishButton()->isVisibleTo(form));
        EXPECT_TRUE(form->AvatarButton()->isVisibleTo(form)) << "the account stays";
        // The button is hidden but can still be sent a click, which must do nothing without a sync
        // manager.
        QTest::mouseClick(form->SyncProjectButton(), Qt::LeftButton);
        PointAt(QPointF(50, 50));
        Type(Qt::Key_B);
        // Yes saves the change, which with sync at work would lead to an upload on closing. It is
        // the stricter answer for showing that nothing is sent.
        Log.Answer = mrYes;
        Type(Qt::Key_W, Qt::ControlModifier);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(form->ProjectManager(), nullptr);
        // Counted by prefix, so the opening, the button and the close are covered together.
        EXPECT_EQ(RequestsTo(QStringLiteral("/sync"), true), 0);
        // The start page offers no cloud projects: nothing here could list them.
        ASSERT_NE(form->StartupFrame(), nullptr);
        EXPECT_FALSE(form->StartupFrame()->CloudButton()->isVisibleTo(form->StartupFrame()));
    }

    TEST_F(MainWindowAccountTest, GalleryTheTopBarsAccountAndCloudButtons)
    {
        SignInFirst(Service, QStringLiteral("gallery@example.com"));
        // The avatar's picture comes in later. Without this wait the sheet would depend on how
        // fast it arrived.
        ASSERT_TRUE(RunEventsUntil([] { return !GetUserManager()->IsAvatarDownloading(); }));
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p"), MtMobile));
        ASSERT_TRUE(RunEventsUntil([&] { return !form->SyncManager()->IsRuning(); }));
        // The state is set by hand after the opening's own request is over, since that request
        // could otherwise change the badge again before the picture is taken.
        form->SyncManager()->OnSyncStateChanged(SyPush);
        QApplication::processEvents();
        QWidget* top = form->AvatarButton()->window()->findChild<QWidget*>(QStringLiteral("Lay_Top"));
        ASSERT_NE(top, nullptr);
        const QImage left = top->grab().toImage().copy(0, 0, 460, top->height());
        QWidget* centre = form->PublishButton()->parentWidget();
        const QImage middle = top->grab().toImage().copy(centre->geometry().adjusted(-8, 0, 8, 0));
        // The same right-hand strip of 200 pixels is used before and after signing out, so the two
        // pictures line up.
        const QRect rightPart(top->width() - 200, 0, 200, top->height());
        const QImage signedIn = top->grab().toImage().copy(rightPart);
        // Comes after the other three pictures, because signing out changes the bar they are taken
        // from.
        GetUserManager()->Logout();
        QApplication::processEvents();
        const QImage signedOut = top->grab().toImage().copy(rightPart);
        // An empty result means no difference from the reference. Comparing with an empty string
        // makes a failure print the difference.
        EXPECT_EQ(SaveLooksSheet({{QStringLiteral("sync button and menu, a change to push"), left},
                                  {QStringLiteral("publish beside share"), middle},
                                  {QStringLiteral("signed in"), signedIn},
                                  {QStringLiteral("signed out"), signedOut}},
                                 QStringLiteral("window-account-top-bar"), 2),
                  QString());
    }

} // namespace
} // namespace vantplex::test
