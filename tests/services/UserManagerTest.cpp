/*
 * Checks TUserManager without a service that answers: users are set directly through
 * SetCurrentUser, and probes record what the manager tells the bus and its observers. The manager
 * asks for dialogs by sending commands and reads the answer from the same command, so TBusProbe
 * both records and replies. Tests without an address cover the state in which there is no profile
 * and no dialog; UserManagerWithAddress supplies an address and a profile file for the rest.
 * Smaller tests cover the default avatars, the reply codes, the site links and the single shared
 * instance.
 */
#include <gtest/gtest.h>
#include <cmath>

#include <QPointer>
#include <QTemporaryDir>

#include "foundation/bus/MessageCenter.h"
#include "foundation/bus/Observers.h"
#include "foundation/presenter/MVPUtils.h"
#include "foundation/settings/AppOption.h"
#include "services/UserManager.h"

namespace {

// A receiver on the bus that plays the access controller and the instance coordinator.
class TBusProbe : public IMessageObservable {
public:
    TBusProbe() { GetMessageCenter()->RegObservable(this); }
    ~TBusProbe() override { GetMessageCenter()->UnRegObservable(this); }
    QStringList DoGetMessageFilter() override
    {
        return {msgMultiInstanceUserLoginState, msgAccessShowUserLogin, msgAccessShowUserInfo, msgAccessShowWelcome};
    }
    void DoCommand(TCommand* ACommand) override
    {
        // The three lists grow together, so one index means one command in all of them. They are
        // filled before the reply below overwrites the parameters, and so hold what the sender
        // passed.
        Names << ACommand->CommandText();
        Bools << ACommand->ParamBool();
        Ints << ACommand->ParamInt();
        if (ACommand->CommandText() == msgAccessShowUserLogin) {
            // Copied, because the tests read the record after the command is over.
            Login = *static_cast<TLoginDialogRecord*>(ACommand->ParamPointer());
            // Answers as a dialog that was shown and in which the user registered. It signs nobody
            // in.
            ACommand->SetParamInt(1);
            ACommand->SetParamBool(true);
        }
        // The procedure may be absent, so it is tested before the presenter is handed over through
        // it.
        if (ACommand->CommandText() == msgAccessShowUserInfo && ACommand->CallProc())
            ACommand->CallProc()(Presenter);
    }
    QStringList Names;
    QList<bool> Bools;
    QList<int> Ints;
    TLoginDialogRecord Login;
    QObject* Presenter = nullptr;
};

class TLoginObserver : public IVantObserver {
public:
    void UpdateObserver(TVantMessage* AMessage) override
    {
        auto* message = dynamic_cast<TUserMessage*>(AMessage);
        // A message of another type is recorded as -1, so it shows up in the comparison instead of
        // being lost.
        States << (message ? int(message->LoginStatus) : -1);
    }
    QList<int> States;
};

// The user has a token but no password: for the manager, being set as the current user is what
// makes it signed in.
std::unique_ptr<TUserInfo> User(const QString& email)
{
    auto user = std::make_unique<TUserInfo>();
    user->SetEmail(email);
    user->SetSID(QStringLiteral("00112233445566778899aabbccddeeff"));
    return user;
}

// A service address nobody answers at, and a profile of its own.
class UserManagerWithAddress : public ::testing::Test {
protected:
    void SetUp() override { GetAppOption().SetWebServiceURL(QStringLiteral("http://127.0.0.1:9")); }
    // The address is global, and the plain tests in this file count on there being none.
    void TearDown() override { GetAppOption().SetWebServiceURL(QString()); }
    QString ProfileFile() const { return Dir.filePath(QStringLiteral("Vantplex.dat")); }
    QTemporaryDir Dir;
};

TEST(UserManager, SignInAndOutAreToldOnTheBusAndToObservers)
{
    TBusProbe bus;
    TUserManager manager;
    TLoginObserver observer;
    TVantObservers::GetObservers(&manager)->AddObserver(200, &observer);

    EXPECT_FALSE(manager.CheckLogin(false));
    manager.SetCurrentUser(User(QStringLiteral("a@example.org")));
    EXPECT_TRUE(manager.CheckLogin(false));
    EXPECT_EQ(manager.CurrentUser()->Email(), QStringLiteral("a@example.org"));
    // Another user replacing the first: the first is signed out, the second in.
    manager.SetCurrentUser(User(QStringLiteral("b@example.org")));
    EXPECT_EQ(manager.CurrentUser()->Email(), QStringLiteral("b@example.org"));
    manager.SetCurrentUser(nullptr);
    // The repeated sign-out changes nothing and must not be told again; the counts below would
    // show it.
    manager.SetCurrentUser(nullptr);
    EXPECT_FALSE(manager.CheckLogin(false));

    // Bus and observers differ on the replacement of a by b. The bus hears one message with true,
    // giving true, true, false in all; observers hear SignedOut and then SignedIn, giving four
    // states.
    EXPECT_EQ(bus.Names, QStringList(3, msgMultiInstanceUserLoginState));
    EXPECT_EQ(bus.Bools, (QList<bool>{true, true, false}));
    EXPECT_EQ(observer.States, (QList<int>{SignedIn, SignedOut, SignedIn, SignedOut}));
}

TEST(UserManager, WithoutAnAddressNoDialogIsAskedFor)
{
    TBusProbe bus;
    TUserManager manager;
    EXPECT_EQ(manager.Profile(), nullptr);
    EXPECT_FALSE(manager.CheckLogin(true));
    manager.Login();
    EXPECT_TRUE(bus.Names.isEmpty());
}

TEST_F(UserManagerWithAddress, CheckLoginOffersTheWelcomeThenTheSignInDialog)
{
    TBusProbe bus;
    TUserManager manager(nullptr, ProfileFile());
    // Nobody known yet: the welcome dialog.
    EXPECT_FALSE(manager.CheckLogin(false));
    // With false, CheckLogin only answers and asks for no dialog.
    EXPECT_TRUE(bus.Names.isEmpty());
    EXPECT_FALSE(manager.CheckLogin(true));
    EXPECT_EQ(bus.Names, QStringList{msgAccessShowWelcome});
    EXPECT_EQ(bus.Ints.last(), int(WtWelcome));

    // A user known to the profile but signed out: the sign-in dialog.
    manager.SetCurrentUser(User(QStringLiteral("a@example.org")));
    // Signing out leaves the user in the profile, and that is what turns the welcome into the
    // sign-in dialog.
    manager.SetCurrentUser(nullptr);
    bus.Names.clear();
    // Set only to show that CheckLogin discards it: the dialog still opens as stLogin.
    manager.LoginSetting().ShowRegisterPanel = true;
    EXPECT_FALSE(manager.CheckLogin(true)); // the probe signs nobody in
    EXPECT_EQ(bus.Names, QStringList{msgAccessShowUserLogin});
    EXPECT_EQ(bus.Login.LoginCallFrom, CfSingleRegist); // the setting was reset first
    EXPECT_EQ(bus.Login.LoginType, stLogin);
    EXPECT_TRUE(bus.Login.CloseBeforeAlert);

    // ShowLoginDialog takes the setting as it stands, where CheckLogin reset it first, so this
    // time the register panel is asked for.
    manager.LoginSetting() = {true, true, false};
    bool registered = false;
    // Both the result and registered come from the probe's reply in the command.
    EXPECT_TRUE(manager.ShowLoginDialog(&registered));
    EXPECT_TRUE(registered);
    EXPECT_EQ(bus.Login.LoginCallFrom, CfRegistOneMinute);
    EXPECT_EQ(bus.Login.LoginType, stRegister);
    EXPECT_FALSE(bus.Login.CloseBeforeAlert);
}

TEST_F(UserManagerWithAddress, LogoutNeedsItsHandlersConsentAndKeepsTheAddress)
{
    TUserManager manager(nullptr, ProfileFile());
    manager.SetCurrentUser(User(QStringLiteral("a@example.org")));
    // No OnBeforeLogout is set yet, and without consent the user stays signed in.
    manager.Logout();
    ASSERT_NE(manager.CurrentUser(), nullptr);

    QList<int> states;
    bool after = false;
    manager.OnLoginStateChange = [&](TLoginStatus AStatus) { states << int(AStatus); };
    // Consent is given by setting the reference to true.
    manager.OnBeforeLogout = [](bool& ACanLogout) { ACanLogout = true; };
    manager.OnAfterLogout = [&] { after = true; };
    manager.Logout();
    EXPECT_EQ(manager.CurrentUser(), nullptr);
    EXPECT_TRUE(after);
    // A single Logout reports SignedOut twice to this handler.
    EXPECT_EQ(states, (QList<int>{SignedOut, SignedOut}));
    const auto users = manager.GetAllUsers();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]->Email(), QStringLiteral("a@example.org"));
    // The profile keeps the address for the next sign-in but drops the token.
    EXPECT_EQ(users[0]->SID(), QString());
    EXPECT_EQ(manager.LastUserInfo()->Email(), QStringLiteral("a@example.org"));
}

TEST(UserManager, UserInfoPresenterIsKeptWhileItLives)
{
    class TPresenter : public TMVPPresenter {
    protected:
        IMVPView* DoCreateView(QWidget*, TParameter*) override { return nullptr; }
    };
    TBusProbe bus;
    TUserManager manager;
    // The test owns the presenter and deletes it below; the manager only refers to it and must
    // read null afterwards instead of a dangling pointer.
    auto* presenter = new TPresenter;
    bus.Presenter = presenter;
    manager.ShowUserInfo();
    EXPECT_EQ(manager.UserInfoPresenter(), presenter);
    delete presenter;
    EXPECT_EQ(manager.UserInfoPresenter(), nullptr);

    manager.ShowWelcome(WtWelcome);
    EXPECT_EQ(bus.Names.last(), msgAccessShowWelcome);
    EXPECT_EQ(bus.Ints.last(), int(WtWelcome));
}

TEST(UserManager, SiteLinksNeedASiteAddress)
{
    TUserManager manager;
    GetAppOption().SetWebSiteURL(QString());
    EXPECT_FALSE(manager.OpenPersonInfoUrl());
    GetAppOption().SetWebSiteURL(QStringLiteral("http://example.com"));
    EXPECT_FALSE(manager.OpenForgotPasswordUrl()); // plain http to another machine is refused
    // The site address is global and this test has no fixture, so it is cleared by hand.
    GetAppOption().SetWebSiteURL(QString());
}

TEST(UserManager, DefaultAvatarsComeInTwoSizes)
{
    TUserManager manager;
    for (const QImage& picture : {manager.GetDefaultAvatar(), manager.GetDefaultAvatarGrey()})
        EXPECT_EQ(picture.size(), QSize(64, 64));
    for (const QImage& picture : {manager.GetDefaultAvatarSmall(), manager.GetDefaultAvatarGreySmall()})
        EXPECT_EQ(picture.size(), QSize(24, 24));
    // The middle is drawn, the corners are clear.
    const QImage picture = manager.GetDefaultAvatar();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(32, 32)), 255);
    // Nothing of the figure reaches past the round edge, in either size.
    for (const QImage& drawn : {manager.GetDefaultAvatar(), manager.GetDefaultAvatarSmall()}) {
        // Distances run from the middle of the picture to the middle of each pixel, with half a
        // pixel allowed for the smoothed edge. At 64 pixels the centre is 32 and the limit 32.5;
        // the corner pixel lies about 44.5 away, so it has to be clear.
        const double centre = drawn.width() / 2.0;
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) > centre + 0.5 && qAlpha(drawn.pixel(x, y)) > 0)
                    ++outside;
        EXPECT_EQ(outside, 0) << drawn.width();
    }
    // A new user without a picture of its own still gives one of the large default size.
    EXPECT_EQ(TUserInfo().AvaterBitmap().size(), QSize(64, 64));
}

TEST(UserManager, ReplyCodesMapToFailureKinds)
{
    EXPECT_EQ(GetLoginHttpCode(0), LhSuccess);
    EXPECT_EQ(GetLoginHttpCode(-1), LhNetworkError);
    EXPECT_EQ(GetLoginHttpCode(1001), LhCode1001);
    EXPECT_EQ(GetLoginHttpCode(1002), LhCode1002);
    EXPECT_EQ(GetLoginHttpCode(1003), LhCode1003);
    // Only 1001 to 1003 have kinds of their own; the next code already falls to LhOther.
    EXPECT_EQ(GetLoginHttpCode(1004), LhOther);
}

TEST(UserManager, IsOneInstanceUntilFreed)
{
    TUserManager* manager = GetUserManager();
    EXPECT_EQ(manager, GetUserManager());
    FreeUserManager();
    // Asking again after the release makes a new instance. It isn't compared with the old pointer,
    // since the new object may get the same address.
    EXPECT_NE(GetUserManager(), nullptr);
    // Frees the second instance too, so that none is left for other tests.
    FreeUserManager();
}

} // namespace
