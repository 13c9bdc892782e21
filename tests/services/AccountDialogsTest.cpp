// The account dialogs and their presenters, the receivers that open them on the command
// bus, and the network proxy dialog, driven headless against the reference service and
// the local proxies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTest>
#include <QTimer>

#include "controls/ControlEx.h"
#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "controls/edits/NumberEdits.h"
#include "foundation/bus/MessageCenter.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/http/HttpServices.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/BaseOption.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"
#include "services/account/AccessController.h"
#include "services/account/AccountForms.h"
#include "services/account/AccountPresenters.h"
#include "services/account/FormProxy.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/RefService.h"
#include "support/TestEnv.h"
#include "support/TestServer.h"

using namespace vantplex::test;

namespace {

// Sets only the button that closes the alert; the other fields of the answer keep their defaults.
TAlertAnswer Answer(int AResult)
{
    TAlertAnswer answer;
    answer.ModalResult = AResult;
    return answer;
}

const QString AccountEmail = QStringLiteral("u@example.com");
const QString AccountPassword = QStringLiteral("secret1");

// Runs AAction once on the first visible modal window of that class (its actions may
// wait for replies: they run inside the modal loop).
class TOnForm {
public:
    // Must be constructed before the call that opens the dialog, because that call blocks in the
    // modal loop and only the timer still gets to run. AClassName is kept as a bare pointer, so it
    // has to outlive this object; the tests pass string literals. Two or more of these can wait at
    // once, each for its own class, which is how nested dialogs are driven.
    TOnForm(const char* AClassName, std::function<void(QWidget*)> AAction) : FTimer(new QTimer())
    {
        FTimer->setInterval(10);
        QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, AClassName, action = std::move(AAction)] {
            // Only the topmost modal window is looked at, so a dialog covered by another one is
            // not matched until the upper one closes. QObject::inherits also accepts classes
            // derived from AClassName.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !modal->inherits(AClassName))
                return;
            // The timer stops before the action runs: an action that waits for a reply spins the
            // event loop again, and a running timer would start the same action a second time
            // inside it. For the same reason Done means that the action has started, not that it
            // has ended.
            FTimer->stop();
            Done = true;
            action(modal);
        });
        FTimer->start();
    }
    // Deleting the timer also drops its connection, so an action whose dialog did not appear
    // cannot run after the test's locals are gone.
    ~TOnForm() { delete FTimer; }
    bool Done = false;

private:
    QTimer* FTimer;
};

// Sends "msgAccessShowUserLogin" pointing to the three bytes.
struct TLoginCommandResult {
    int ParamInt = 0;
    bool ParamBool = true;
};
// Returns only when the dialog has been closed, so a TOnForm has to be waiting beforehand. The
// bytes live on this stack frame and are valid for the receiver only during SendMessage; the
// results are read back from the same command. In these tests 0, 0, 0 opens the sign-in, 1, 1, 0
// the registration panel, and 0, 0, 1 a sign-in that asks before it closes.
TLoginCommandResult SendLoginCommand(uint8_t ACallFrom, uint8_t AType, uint8_t ACloseAlert)
{
    uint8_t bytes[3] = {ACallFrom, AType, ACloseAlert};
    TCommand command(msgAccessShowUserLogin, false);
    command.SetParamPointer(bytes);
    GetMessageCenter()->SendMessage(&command);
    return {command.ParamInt(), command.ParamBool()};
}

// The user manager, the controllers, the application options and the HTTP proxy are global to the
// process, so each test has to put them back. Folders is a member, built before SetUp and
// destroyed after TearDown, so both of them work inside the test's own folders.
class AccountDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old manager goes before the file is removed, so the manager that the next
        // GetUserManager() call creates finds no saved account.
        FreeUserManager();
        // Every test starts with nobody known on this machine.
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        InstallAccountControllers();
    }
    void TearDown() override
    {
        // The controllers leave the bus before the user manager is freed, so no command can reach
        // a receiver while the rest is taken down.
        FreeAccountControllers();
        FreeUserManager();
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        GetAppOption().SetWebServiceURL(QString());
        // The proxy is held in two places, the stored option and the parameters the HTTP clients
        // use. Both are reset, or a test that stored a proxy would send the next test's requests
        // through it.
        WriteProxyParams(GetAppOption().Proxy(), TProxyParams{});
        SetGlobalProxyParams(TProxyParams{});
    }
    // The service with the test account, and a fresh user manager that uses it.
    void UseService(TRefService& AService)
    {
        ASSERT_TRUE(AService.IsRunning()) << AService.Error().toStdString();
        AService.SeedUser(AccountEmail, AccountPassword);
        // The address is set before the old manager is freed, so the manager created on the next
        // line starts with this service. The logout hook belongs to the manager object and
        // therefore has to be set on the new one; it lets Logout go ahead.
        GetAppOption().SetWebServiceURL(AService.BaseURL());
        FreeUserManager();
        GetUserManager()->OnBeforeLogout = [](bool& ACanLogout) { ACanLogout = true; };
    }
    static int RequestCount(TRefService& AService, const QString& APath)
    {
        int count = 0;
        // The path must match exactly; the comparison adds 1 or 0 for each recorded request.
        for (const QJsonValue& request : AService.Requests())
            count += request.toObject().value(QStringLiteral("path")).toString() == APath;
        return count;
    }
    // Signs the test account in through the dialog's own Enter key.
    static void SignInThroughDialog(QWidget* AModal, const QString& AEmail, const QString& APassword)
    {
        // Returns as soon as the key has been handled, without waiting for the service. The reply
        // arrives later in the modal loop, so a caller that wants to see the outcome in the dialog
        // has to run events first.
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        ASSERT_NE(form, nullptr);
        form->Cmb_UserName->setEditText(AEmail);
        form->Edt_Password->setText(APassword);
        form->Edt_Password->setFocus();
        PressKey(form, Qt::Key_Return);
    }

    // The account, the web service and the proxy settings of a first run.
    vantplex::test::TOwnUserFolders Folders;
};

} // namespace

TEST(AccountValidation, FirstFailingRuleGivesItsFieldAndMessage)
{
    TUserManager manager;
    TUserInfo signedIn;
    signedIn.SetEmail(QStringLiteral("me@b.cn"));
    manager.SetCurrentUser(&signedIn);
    TLoginRegisterPresenter presenter(&manager);
    struct TCase {
        bool Register;
        QString Email, Password, Confirm;
        bool Valid;
        int Index;
        QString Message;
    };
    const QList<TCase> cases = {
        {false, "abc", "123456", "", false, 0, "请输入邮箱后再登录"},
        {false, "me@b.cn", "123456", "", false, 0, "当前账户已登录"},
        {false, "a@b.cn", "", "", false, 1, "请输入密码再登录"},
        {false, "a@b.cn", "12345", "", false, 1, "密码长度不能小于6位"},
        {false, "a@b.cn", "12(45)", "", true, -1, ""},
        {true, "abc", "1", "2", false, 0, "请输入正确的邮箱"},
        {true, "a@b.cn", "123456", "123457", false, 2, "两次输入密码不相同。"},
        {true, "a@b.cn", "12345", "12345", false, 1, "密码长度不能小于6位"},
        {true, "me@b.cn", "(pass)", "(pass)", true, -1, ""},
    };
    for (const TCase& c : cases) {
        // These start values must survive a valid case, where the callback is not called at all;
        // an invalid case calls it exactly once.
        int index = -1;
        QString message;
        int calls = 0;
        const TValidateInputProc proc = [&](int AIndex, const QString& AMessage) {
            index = AIndex;
            message = AMessage;
            ++calls;
        };
        const bool valid = c.Register ? presenter.ValidateRegister(c.Email, c.Password, proc, c.Confirm)
                                      : presenter.ValidateLogin(c.Email, c.Password, proc);
        SCOPED_TRACE((c.Email + u' ' + c.Password).toStdString());
        EXPECT_EQ(valid, c.Valid);
        EXPECT_EQ(index, c.Index);
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(calls, c.Valid ? 0 : 1);
    }
}

TEST(AccountValidation, EmailForm)
{
    // A quoted name and a bracketed numeric host are accepted. Refused are a host without a dot, a
    // last part of one letter, two @ signs, the empty text and a leading blank. Because of the
    // last one the dialog has to trim its input before it validates, as
    // EnterSignsInAndClosesWithOk shows.
    for (const char* good : {"a.b@c.io", "\"x y\"@d.com", "u@[1.2.3.4]"})
        EXPECT_TRUE(IsEmail(QString::fromUtf8(good))) << good;
    for (const char* bad : {"a@b", "a@b.c", "a@@b.com", "", " a@b.cn"})
        EXPECT_FALSE(IsEmail(QString::fromUtf8(bad))) << bad;
    // Six characters is the shortest password accepted, so 6 and 5 test both sides of the limit.
    EXPECT_TRUE(IsPassword(QStringLiteral("123456")));
    EXPECT_FALSE(IsPassword(QStringLiteral("12345")));
}

TEST_F(AccountDialogs, ControllersListTheirCommandsInOrderAndLeaveTheBusWhenFreed)
{
    EXPECT_EQ(GetAccessController()->DoGetMessageFilter(),
              (QStringList{"msgAccessShowUserInfo", "msgAccessShowUserLogin", "msgAccessShowWelcome"}));
    EXPECT_EQ(GetCommonController()->DoGetMessageFilter(), QStringList{"msgShowProxyDialog"});
    EXPECT_TRUE(GetMessageCenter()->IsRegistered(GetAccessController()));
    EXPECT_TRUE(GetMessageCenter()->IsRegistered(GetCommonController()));
    // The count is compared with its earlier value, since other receivers may be on the bus; the
    // two controllers account for the difference of 2.
    const int count = GetMessageCenter()->Count();
    FreeAccountControllers();
    EXPECT_EQ(GetMessageCenter()->Count(), count - 2);
    EXPECT_EQ(GetAccessController(), nullptr);
    // Nothing receives the commands now: no dialog, no result.
    EXPECT_EQ(SendLoginCommand(0, 0, 0).ParamInt, 0);
    // No TOnForm is waiting here, so a dialog that still opened would hold the test in its modal
    // loop.
    GetMessageCenter()->SendMessage(msgShowProxyDialog);
}

TEST_F(AccountDialogs, TheProxyCommandOpensTheProxyDialog)
{
    TOnForm onProxy("TFrmNetworkProxy", [](QWidget* AModal) {
        auto* dialog = qobject_cast<TFrmNetworkProxy*>(AModal);
        EXPECT_EQ(dialog->Title(), QStringLiteral("网络代理"));
        PressKey(dialog, Qt::Key_Escape);
    });
    // Blocks until Escape has closed the dialog. Leaving it that way stores nothing, so the type
    // is still PtNone afterwards.
    GetMessageCenter()->SendMessage(msgShowProxyDialog);
    EXPECT_TRUE(onProxy.Done);
    EXPECT_EQ(GetAppOption().Proxy().GetProxyType(), PtNone);
}

TEST_F(AccountDialogs, EnterSignsInAndClosesWithOk)
{
    TRefService service;
    UseService(service);
    TOnForm onLogin("TFormLoginRegister1", [](QWidget* AModal) {
        // Two blanks before the email and one after the password: the sign-in succeeds only if
        // both are trimmed, as the service knows the account without them.
        SignInThroughDialog(AModal, QStringLiteral("  ") + AccountEmail, AccountPassword + QStringLiteral(" "));
    });
    // The action only presses Enter and does not close the dialog, so this call returns because
    // the successful sign-in closes it.
    const TLoginCommandResult result = SendLoginCommand(0, 0, 0);
    ASSERT_TRUE(onLogin.Done);
    EXPECT_EQ(result.ParamInt, 1);
    EXPECT_FALSE(result.ParamBool);
    ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    EXPECT_EQ(GetUserManager()->CurrentUser()->Email(), AccountEmail);
    // Exactly one request: the Enter key must not be handled by both the password field and the
    // form.
    EXPECT_EQ(RequestCount(service, QStringLiteral("/user/login")), 1);
}

TEST_F(AccountDialogs, ASavedEmailIsOfferedWithItsAvatarButNeverItsPassword)
{
    TRefService service;
    UseService(service);
    TOnForm onLogin("TFormLoginRegister1",
                    [](QWidget* AModal) { SignInThroughDialog(AModal, AccountEmail, AccountPassword); });
    ASSERT_EQ(SendLoginCommand(0, 0, 0).ParamInt, 1);
    // The avatar is fetched separately and may arrive after the dialog has closed. The picture is
    // copied before Logout, because the current user is gone after it.
    ASSERT_TRUE(RunEventsUntil([] { return !GetUserManager()->IsAvatarDownloading(); }));
    const QImage avatar = GetUserManager()->CurrentUser()->AvaterBitmap();
    ASSERT_FALSE(avatar.isNull());
    GetUserManager()->Logout();

    QStringList offered;
    QString password, tempEmail, passwordAfterTyping;
    bool ownAvatar = false, passwordFocused = false;
    TOnForm onAgain("TFormLoginRegister1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        for (int i = 0; i < form->Cmb_UserName->count(); ++i)
            offered << form->Cmb_UserName->itemText(i);
        password = form->Edt_Password->text();
        passwordFocused = form->focusWidget() == form->Edt_Password;
        // The form gives no access to its presenter here, so it is looked up among the children of
        // the user manager. If it is not found, tempEmail stays empty and the comparison below
        // fails instead of a null pointer being followed.
        auto* presenter = dynamic_cast<TLoginRegisterPresenter*>(GetUserManager()->findChild<TMVPPresenter*>());
        tempEmail = presenter ? presenter->TempUserInfo()->Email() : QString();
        ownAvatar = form->Img_Avatar->Picture() == avatar;
        // Typing in the box empties the password field.
        form->Edt_Password->setText(QStringLiteral("typed1"));
        // The key goes to the line edit inside the combo box, as real typing does. The password
        // was filled with "typed1" just before, so an empty field now proves that it was cleared
        // and not merely that it started empty.
        QTest::keyClick(form->Cmb_UserName->lineEdit(), Qt::Key_X);
        passwordAfterTyping = form->Edt_Password->text();
        form->done(mrCancel);
    });
    SendLoginCommand(0, 0, 0);
    ASSERT_TRUE(onAgain.Done);
    EXPECT_EQ(offered, QStringList{AccountEmail});
    EXPECT_EQ(password, QString());
    EXPECT_TRUE(passwordFocused);
    EXPECT_EQ(tempEmail, AccountEmail);
    EXPECT_TRUE(ownAvatar);
    EXPECT_EQ(passwordAfterTyping, QString());
}

TEST_F(AccountDialogs, ClosingTheWelcomeWithNobodySignedInAsksFirst)
{
    TRefService service;
    UseService(service);
    QStringList questions;
    // One answer is taken per question. Escape gets mrCancel and the dialog stays; the close
    // button gets mrOk and it goes, which gives visible = {true, false}. A third question would
    // find the list empty.
    QList<int> answers = {mrCancel, mrOk};
    TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
        questions << ARequest.Title + u'|' + ARequest.Text;
        return Answer(answers.takeFirst());
    });
    QList<bool> visible;
    TOnForm onWelcome("TFormWelcome1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormWelcome1*>(AModal);
        PressKey(form, Qt::Key_Escape);
        visible << form->isVisible();
        form->BtnCloseWin()->click();
        visible << form->isVisible();
    });
    GetUserManager()->ShowWelcome(WtWelcome);
    ASSERT_TRUE(onWelcome.Done);
    EXPECT_EQ(visible, (QList<bool>{true, false}));
    EXPECT_EQ(questions, QStringList(2, QStringLiteral("提示|你还没有完成登录，确定要退出Vantplex吗？")));
}

TEST_F(AccountDialogs, AValidationFailureShowsItsCalloutAndSendsNothing)
{
    TRefService service;
    UseService(service);
    QString shown;
    QPoint calloutAt;
    QPoint fieldBottomLeft;
    bool hiddenByTab = false;
    TOnForm onLogin("TFormLoginRegister1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        form->Cmb_UserName->setEditText(QStringLiteral("abc"));
        form->Edt_Password->setText(QStringLiteral("123456"));
        PressKey(form, Qt::Key_Return);
        if (form->Callout()->isVisible())
            shown = form->Callout()->Text();
        calloutAt = form->Callout()->pos();
        // The callout's pos() is relative to RectBack, so the field's lower left corner is mapped
        // into the same coordinates. The callout is expected right below the field and 8 pixels
        // further left.
        fieldBottomLeft = form->Cmb_UserName->mapTo(form->RectBack(), QPoint(0, form->Cmb_UserName->height()));
        EXPECT_TRUE(form->Btn_Login->isEnabled());
        PressKey(form, Qt::Key_Tab);
        hiddenByTab = form->Callout()->isHidden();
        // The password of the other rule shows under the password field.
        form->Cmb_UserName->setEditText(QStringLiteral("a@b.cn"));
        form->Edt_Password->setText(QStringLiteral("12345"));
        // The email is valid now, so the next rule fails: five characters are one short of six.
        // DoLogin is called directly because the Tab key may have moved the focus.
        form->DoLogin();
        EXPECT_EQ(form->Callout()->Text(), QStringLiteral("密码长度不能小于6位"));
        EXPECT_EQ(form->Callout()->y(),
                  form->Edt_Password->mapTo(form->RectBack(), QPoint(0, form->Edt_Password->height())).y());
        form->done(mrCancel);
    });
    SendLoginCommand(0, 0, 0);
    ASSERT_TRUE(onLogin.Done);
    EXPECT_EQ(shown, QStringLiteral("请输入邮箱后再登录"));
    EXPECT_EQ(calloutAt, fieldBottomLeft - QPoint(8, 0));
    EXPECT_TRUE(hiddenByTab);
    // Both attempts were stopped by validation, so not even one request may have reached the
    // service.
    EXPECT_EQ(service.Requests().size(), 0);
    EXPECT_EQ(GetUserManager()->CurrentUser(), nullptr);
}

TEST_F(AccountDialogs, ASignInRefusedWithoutAMessageSaysItFailedWithTheCode)
{
    TRefService service;
    UseService(service);
    // The reply to the sign-in holds code 7 and no message, so the dialog has to make its own text
    // and put the number in it.
    service.Fault(QStringLiteral("/user/login"), QStringLiteral("reply"), 1, {{"reply", QJsonObject{{"code", 7}}}});
    QStringList boxes;
    bool enabled = false;
    TOnForm onLogin("TFormLoginRegister1", [&](QWidget* AModal) {
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            boxes << ARequest.Text;
            return TAlertAnswer{};
        });
        SignInThroughDialog(AModal, AccountEmail, AccountPassword);
        // The reply comes in through the event loop, so events have to run before the box can
        // appear. A refused sign-in leaves the dialog open with its button enabled again, and the
        // test closes it itself.
        EXPECT_TRUE(RunEventsUntil([&] { return !boxes.isEmpty(); }));
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        enabled = form->Btn_Login->isEnabled();
        form->done(mrCancel);
    });
    SendLoginCommand(0, 0, 0);
    ASSERT_TRUE(onLogin.Done);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("登录失败（错误代码：7）")});
    EXPECT_TRUE(enabled);
    EXPECT_EQ(GetUserManager()->CurrentUser(), nullptr);
}

TEST_F(AccountDialogs, AnAbnormalAccountShowsTheNoticeWithTheServicesMessage)
{
    TRefService service;
    UseService(service);
    service.SeedAccount({{"email", "x@example.com"}, {"password", "secret1"}, {"abnormal", true}});
    QString text;
    QSize size;
    QString title;
    // Waits at the same time as onLogin below. The notice opens on top of the sign-in dialog while
    // that action is running events, and this timer fires inside that nested loop.
    TOnForm onNotice("TFormAbnormalAccount1", [&](QWidget* AModal) {
        auto* notice = qobject_cast<TFormAbnormalAccount1*>(AModal);
        text = notice->Memo_Alert->toPlainText();
        size = notice->ContentSize();
        title = notice->Title();
        PressKey(notice, Qt::Key_Return);
    });
    TOnForm onLogin("TFormLoginRegister1", [&](QWidget* AModal) {
        {
            // The service's message must appear in the notice only; an ordinary message box fails
            // the test. The responder is limited to this block, so it is gone before the sign-in
            // dialog is closed.
            TScopedAlertResponder noBoxes([](const TAlertRequest& ARequest) {
                ADD_FAILURE() << "a message box: " << ARequest.Text.toStdString();
                return TAlertAnswer{};
            });
            SignInThroughDialog(AModal, QStringLiteral("x@example.com"), QStringLiteral("secret1"));
            EXPECT_TRUE(RunEventsUntil([&] {
                QWidget* modal = QApplication::activeModalWidget();
                // Done alone would be too early, as it is set before the notice's action runs. The
                // wait goes on until the notice is no longer the active modal window.
                return onNotice.Done && (!modal || !modal->inherits("TFormAbnormalAccount1"));
            }));
        }
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Btn_Login->isEnabled());
        form->done(mrCancel);
    });
    SendLoginCommand(0, 0, 0);
    ASSERT_TRUE(onNotice.Done);
    EXPECT_EQ(title, QStringLiteral("账号异常"));
    EXPECT_EQ(size, QSize(600, 400));
    EXPECT_EQ(text, QStringLiteral("账号异常，请联系客服"));
    EXPECT_EQ(GetUserManager()->CurrentUser(), nullptr);
}

TEST_F(AccountDialogs, UserInformationShowsTheCountsKeepsOpenOnAFailedRefreshAndSignsOut)
{
    TRefService service;
    UseService(service);
    // The three counts differ, so a label showing the wrong one is noticed: 3 contacts, 2 sent and
    // 5 received must end up in their own texts.
    service.SeedAccount({{"email", "c@example.com"},
                         {"password", "secret1"},
                         {"counts", QJsonObject{{"contacts", 3}, {"sentReview", 2}, {"receivedReview", 5}}}});
    TOnForm onLogin("TFormLoginRegister1", [](QWidget* AModal) {
        SignInThroughDialog(AModal, QStringLiteral("c@example.com"), QStringLiteral("secret1"));
    });
    ASSERT_EQ(SendLoginCommand(0, 0, 0).ParamInt, 1);
    ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);

    QString contacts, received, sent, toast;
    bool stayed = false;
    TOnForm onInfo("TFormUserInfo1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormUserInfo1*>(AModal);
        // The refresh on show ends with the service's counts.
        EXPECT_TRUE(
            RunEventsUntil([&] { return form->Btn_Refresh->isEnabled() && !GetUserManager()->IsAvatarDownloading(); }));
        contacts = form->Txt_Contacts->text();
        received = form->Txt_Received->text();
        sent = form->Txt_Sent->text();
        // The fault is set only after the refresh on show has ended; any earlier and that refresh
        // would have met it instead of the one started by the click.
        service.Fault(QStringLiteral("/user/userinfo"), QStringLiteral("code"), 1,
                      {{"code", 1005}, {"message", QStringLiteral("刷新失败了")}});
        form->Btn_Refresh->click();
        // The button is disabled as soon as it is clicked and enabled again once the failure is
        // reported, so two refreshes cannot be started from it at the same time.
        EXPECT_FALSE(form->Btn_Refresh->isEnabled());
        EXPECT_TRUE(RunEventsUntil([&] { return !form->findChildren<TToast*>().isEmpty(); }));
        EXPECT_TRUE(form->Btn_Refresh->isEnabled());
        for (TToast* shownToast : form->findChildren<TToast*>())
            toast = shownToast->Label()->text();
        stayed = form->isVisible();
        // Emits the label's signal directly instead of sending mouse events. Signing out from here
        // is what lets ShowUserInfo return.
        form->Lab_Logout->clicked();
    });
    // Signed out, the manager offers the sign-in again at once: it is closed here.
    int asked = 0;
    TScopedAlertResponder answers([&](const TAlertRequest&) {
        ++asked;
        return Answer(mrYes);
    });
    // Without this the sign-in offered after the sign-out would stay open and ShowUserInfo would
    // not return. The earlier onLogin cannot take it, because its timer stopped after its first
    // dialog.
    TOnForm onSignInAgain("TFormLoginRegister1", [](QWidget* AModal) { AModal->close(); });
    GetUserManager()->ShowUserInfo();
    EXPECT_TRUE(onSignInAgain.Done);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(onInfo.Done);
    EXPECT_EQ(contacts, QStringLiteral(" 共3个联系人"));
    EXPECT_EQ(received, QStringLiteral("共收到5条消息"));
    EXPECT_EQ(sent, QStringLiteral("共发送2条消息"));
    EXPECT_EQ(toast, QStringLiteral("刷新失败了"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(GetUserManager()->CurrentUser(), nullptr);
    // The presenter must be gone together with its dialog, so that the manager holds no pointer to
    // a closed view.
    EXPECT_EQ(GetUserManager()->UserInfoPresenter(), nullptr);
}

TEST_F(AccountDialogs, TheRegistrationCommandOpensTheRegistrationPanelAndReportsBack)
{
    TRefService service;
    UseService(service);
    QString back, title;
    bool registerPanel = false;
    bool registerEnabled = true;
    int asked = 0;
    TScopedAlertResponder answers([&](const TAlertRequest&) {
        ++asked;
        return Answer(mrYes);
    });
    TOnForm onLogin("TFormLoginRegister1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        registerPanel = !form->IsLoginPanel();
        back = form->Btn_Back->text();
        title = form->Title();
        form->Edt_Email->setText(QStringLiteral("new@example.com"));
        form->Edt_RegPassword->setText(QStringLiteral("secret1"));
        form->Edt_Confirm->setText(QStringLiteral("secret1"));
        // All three fields are filled in properly at this point, so only the unticked agreement
        // can keep the button disabled.
        registerEnabled = form->Btn_Register->isEnabled();
        // Enter does nothing while the agreement is not ticked.
        PressKey(form, Qt::Key_Return);
        // Opened by the command, the panel has no sign-in page to return to: the button reads "取消"
        // and closes the dialog.
        form->Btn_Back->click();
    });
    const TLoginCommandResult result = SendLoginCommand(1, 1, 0);
    ASSERT_TRUE(onLogin.Done);
    EXPECT_TRUE(registerPanel);
    EXPECT_EQ(back, QStringLiteral("取消"));
    EXPECT_EQ(title, QStringLiteral("注册"));
    EXPECT_FALSE(registerEnabled);
    EXPECT_EQ(asked, 0);
    // ParamInt is 1 although nobody registered, so it must not be read as success. ParamBool makes
    // the difference: false here, true in RegisteringThroughTheCommandReportsTheNewAccount.
    EXPECT_EQ(result.ParamInt, 1);
    EXPECT_FALSE(result.ParamBool);
    EXPECT_EQ(service.Requests().size(), 0);

    // A name in another letter case opens nothing.
    uint8_t bytes[3] = {1, 1, 0};
    TCommand lower(QStringLiteral("msgaccessshowuserlogin"), false);
    lower.SetParamPointer(bytes);
    GetMessageCenter()->SendMessage(&lower);
    EXPECT_EQ(lower.ParamInt(), 0);
}

TEST_F(AccountDialogs, RegisteringThroughTheCommandReportsTheNewAccount)
{
    TRefService service;
    UseService(service);
    int asked = 0;
    TScopedAlertResponder answers([&](const TAlertRequest&) {
        ++asked;
        return Answer(mrOk);
    });
    TOnForm onRegister("TFormLoginRegister1", [](QWidget* AModal) {
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        // The blanks around the address must not reach the account: the current user's email is
        // compared without them below.
        form->Edt_Email->setText(QStringLiteral(" made@example.com "));
        form->Edt_RegPassword->setText(QStringLiteral("secret1"));
        form->Edt_Confirm->setText(QStringLiteral("secret1"));
        // Needed for the Enter key to register; with the box unticked the key does nothing, as the
        // test before this one shows.
        form->Chk_Agree->SetIsChecked(true);
        form->Edt_Confirm->setFocus();
        PressKey(form, Qt::Key_Return);
    });
    const TLoginCommandResult result = SendLoginCommand(1, 1, 0);
    ASSERT_TRUE(onRegister.Done);
    EXPECT_EQ(result.ParamInt, 1);
    EXPECT_TRUE(result.ParamBool);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(RequestCount(service, QStringLiteral("/user/register")), 1);
    ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    EXPECT_EQ(GetUserManager()->CurrentUser()->Email(), QStringLiteral("made@example.com"));
}

TEST_F(AccountDialogs, RegisteringFromTheWelcomeDialogTurnsItToTheStartPage)
{
    TRefService service;
    UseService(service);
    QString hello;
    bool startPage = false;
    // Although declared first, this one acts second: the registration dialog does not appear until
    // the welcome dialog's button is clicked.
    TOnForm onRegister("TFormLoginRegister1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        form->Edt_Email->setText(QStringLiteral("fresh@example.com"));
        form->Edt_RegPassword->setText(QStringLiteral("secret1"));
        form->Edt_Confirm->setText(QStringLiteral("secret1"));
        form->Chk_Agree->SetIsChecked(true);
        EXPECT_TRUE(form->Btn_Register->isEnabled());
        form->Edt_Confirm->setFocus();
        PressKey(form, Qt::Key_Return);
    });
    TOnForm onWelcome("TFormWelcome1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormWelcome1*>(AModal);
        EXPECT_TRUE(form->Lay_Welcome->isVisible());
        EXPECT_EQ(form->ContentSize(), QSize(630, 440));
        // click() returns only after the registration dialog has opened, been filled in by
        // onRegister and closed again. The start page can therefore be read on the next line
        // without waiting.
        form->Btn_Register->click();
        startPage = form->Lay_Start->isVisible();
        hello = form->Txt_Hello->text();
        form->Btn_Start->click();
    });
    GetUserManager()->ShowWelcome(WtWelcome);
    ASSERT_TRUE(onWelcome.Done);
    ASSERT_TRUE(onRegister.Done);
    EXPECT_TRUE(startPage);
    // Only an email was given when registering, so the greeting uses it as the name.
    EXPECT_EQ(hello, QStringLiteral("欢迎你，fresh@example.com！"));
    ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    EXPECT_EQ(RequestCount(service, QStringLiteral("/user/register")), 1);
}

TEST_F(AccountDialogs, ClosingTheStartUpSignInAsksAndNoKeepsIt)
{
    TRefService service;
    UseService(service);
    QStringList questions;
    // The first mrNo answers the close button, the second answers done(mrCancel), and mrYes
    // answers the last click, giving visible = {true, true, false}. Had Escape asked too, it would
    // have used up the second mrNo and done() would have closed the dialog, so the order also
    // proves that the key is ignored.
    QList<int> answers = {mrNo, mrNo, mrYes};
    TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
        questions << ARequest.Title + u'|' + ARequest.Text;
        return Answer(answers.takeFirst());
    });
    QList<bool> visible;
    TOnForm onLogin("TFormLoginRegister1", [&](QWidget* AModal) {
        auto* form = qobject_cast<TFormLoginRegister1*>(AModal);
        form->BtnCloseWin()->click();
        visible << form->isVisible();
        PressKey(form, Qt::Key_Escape); // no Escape key in this dialog
        form->done(mrCancel);
        visible << form->isVisible();
        form->BtnCloseWin()->click();
        visible << form->isVisible();
    });
    // The third byte, 1, makes closing this dialog ask first. With 0 the other tests close it
    // through done(mrCancel) without a question.
    SendLoginCommand(0, 0, 1);
    ASSERT_TRUE(onLogin.Done);
    EXPECT_EQ(visible, (QList<bool>{true, true, false}));
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[0], QStringLiteral("提示|关闭登录，将会退出Vantplex，确定继续吗？"));
}

TEST_F(AccountDialogs, ProxyOkStoresTrimmedSettingsAndTheNextSignInGoesThroughIt)
{
    TTestServer proxies;
    ASSERT_TRUE(proxies.IsRunning()) << proxies.Error().toStdString();
    TRefService service;
    UseService(service);
    // One blank before and two after, so that the stored password can be checked against both the
    // typed and the trimmed text.
    const QString typedPassword = QStringLiteral(" ") + proxies.ProxyPassword + QStringLiteral("  ");
    {
        TFrmNetworkProxy dialog;
        // With no proxy type chosen, the address field and the test button are disabled; choosing
        // a type enables them.
        EXPECT_FALSE(dialog.Edt_IpAddress->isEnabled());
        EXPECT_FALSE(dialog.Btn_Test->isEnabled());
        dialog.Cmb_ProxyType->setCurrentIndex(2);
        EXPECT_EQ(dialog.Cmb_ProxyType->currentText(), QStringLiteral("SOCKS5代理"));
        EXPECT_TRUE(dialog.Edt_IpAddress->isEnabled());
        EXPECT_TRUE(dialog.Btn_Test->isEnabled());
        dialog.Edt_IpAddress->setText(QStringLiteral(" 127.0.0.1 "));
        dialog.NbEdt_Prot->setText(QString::number(proxies.Socks));
        dialog.Edt_UserName->setText(QStringLiteral(" ") + proxies.ProxyUser + QStringLiteral(" "));
        dialog.Edt_Password->setText(typedPassword);
        // The dialog is not run modally: done(mrOk) by itself stores the fields and applies them
        // to the HTTP clients.
        dialog.done(mrOk);
        EXPECT_EQ(dialog.result(), mrOk);
    }
    TProxyOption& stored = GetAppOption().Proxy();
    EXPECT_EQ(stored.GetProxyType(), PtSocksProxy);
    EXPECT_EQ(stored.GetProxyAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored.GetProxyProt(), proxies.Socks);
    EXPECT_EQ(stored.GetProxyUserName(), proxies.ProxyUser);
    // The option does not hold the password as plain text, so it equals neither the trimmed nor
    // the typed form. Code that needs it has to go through ReadProxyParams, which gives back the
    // trimmed password.
    EXPECT_NE(stored.GetProxyPassword(), proxies.ProxyPassword);
    EXPECT_NE(stored.GetProxyPassword(), typedPassword);
    EXPECT_EQ(ReadProxyParams(stored).Password, proxies.ProxyPassword);
    EXPECT_EQ(GlobalHttpClientKind(), HcSocketClient);

    // Counted before the sign-in and compared with "greater than", because one sign-in may open
    // more than one connection.
    const int before = proxies.Stat(QStringLiteral("socks_connections"));
    TOnForm onLogin("TFormLoginRegister1",
                    [](QWidget* AModal) { SignInThroughDialog(AModal, AccountEmail, AccountPassword); });
    SendLoginCommand(0, 0, 0);
    ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    EXPECT_GT(proxies.Stat(QStringLiteral("socks_connections")), before);

    // Cancel stores and applies nothing.
    TFrmNetworkProxy cancelled;
    cancelled.Cmb_ProxyType->setCurrentIndex(0);
    cancelled.done(mrCancel);
    // stored is a reference to the live option, so this reads the value after the cancelled
    // dialog, which had chosen another type.
    EXPECT_EQ(stored.GetProxyType(), PtSocksProxy);
}

TEST_F(AccountDialogs, TheProxyTestReportsBothOutcomesAndDisablesTheFieldsMeanwhile)
{
    TTestServer proxies;
    ASSERT_TRUE(proxies.IsRunning()) << proxies.Error().toStdString();
    TRefService service;
    UseService(service);
    QStringList messages;
    TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
        messages << ARequest.Text;
        return Answer(mrOk);
    });
    struct TCase {
        QString Address;
        QString Port;
        QString Message;
    };
    const QString local = QStringLiteral("127.0.0.1");
    // A proxy without address or port never counts as reached (the service itself answers
    // a direct request).
    for (const TCase& c : {TCase{local, QString::number(proxies.Proxy), QStringLiteral("成功连接到代理服务器")},
                           TCase{local, QString::number(proxies.Closed), QStringLiteral("无法连接到代理服务器")},
                           TCase{QString(), QString::number(proxies.Proxy), QStringLiteral("无法连接到代理服务器")},
                           TCase{local, QString(), QStringLiteral("无法连接到代理服务器")}}) {
        SCOPED_TRACE((c.Address + u':' + c.Port).toStdString());
        messages.clear();
        // A new dialog for each case starts from the stored settings, which the test runs must
        // leave untouched.
        TFrmNetworkProxy dialog;
        dialog.Cmb_ProxyType->setCurrentIndex(1);
        dialog.Edt_IpAddress->setText(c.Address);
        dialog.NbEdt_Prot->setText(c.Port);
        dialog.Edt_UserName->setText(proxies.ProxyUser);
        dialog.Edt_Password->setText(proxies.ProxyPassword);
        dialog.Btn_Test->click();
        // Checked right after the click, before any events run: the test is still waiting for its
        // result, and the fields it was started with cannot be changed meanwhile.
        for (QWidget* field : QList<QWidget*>{dialog.Cmb_ProxyType, dialog.Edt_IpAddress, dialog.NbEdt_Prot,
                                              dialog.Edt_UserName, dialog.Edt_Password, dialog.Btn_Test})
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        ASSERT_TRUE(RunEventsUntil([&] { return !messages.isEmpty(); }));
        // One message per run, whichever way it ends; afterwards the fields must be usable again
        // so that the user can correct them.
        EXPECT_EQ(messages, QStringList{c.Message});
        EXPECT_TRUE(dialog.Edt_IpAddress->isEnabled());
        EXPECT_TRUE(dialog.Btn_Test->isEnabled());
        EXPECT_TRUE(dialog.Cmb_ProxyType->isEnabled());
    }
    // Nothing was stored by the tests.
    EXPECT_EQ(GetAppOption().Proxy().GetProxyType(), PtNone);
}

// The address fields depend on the proxy type alone, but the test button also needs a service
// address, because the test has to send its request somewhere through the proxy.
TEST_F(AccountDialogs, WithoutAServiceAddressTheProxyTestIsDisabled)
{
    GetAppOption().SetWebServiceURL(QString());
    TFrmNetworkProxy dialog;
    dialog.Cmb_ProxyType->setCurrentIndex(1);
    EXPECT_TRUE(dialog.Edt_IpAddress->isEnabled());
    EXPECT_FALSE(dialog.Btn_Test->isEnabled());
}
