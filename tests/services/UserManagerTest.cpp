#include <gtest/gtest.h>

#include <QPointer>

#include "foundation/presenter/MVPUtils.h"
#include "foundation/bus/MessageCenter.h"
#include "foundation/bus/Observers.h"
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
        Names << ACommand->CommandText();
        Bools << ACommand->ParamBool();
        Ints << ACommand->ParamInt();
        if (ACommand->CommandText() == msgAccessShowUserLogin) {
            LoginPointer = ACommand->ParamPointer();
            Login = *static_cast<TLoginDialogRecord*>(ACommand->ParamPointer());
            ACommand->SetParamInt(1);
            ACommand->SetParamBool(true);
        }
        if (ACommand->CommandText() == msgAccessShowUserInfo && ACommand->CallProc())
            ACommand->CallProc()(Presenter);
    }
    QStringList Names;
    QList<bool> Bools;
    QList<int> Ints;
    TLoginDialogRecord Login;
    void* LoginPointer = nullptr;
    QObject* Presenter = nullptr;
};

class TLoginObserver : public IVantObserver {
public:
    void UpdateObserver(TVantMessage* AMessage) override
    {
        auto* message = dynamic_cast<TUserMessage*>(AMessage);
        States << (message ? int(message->LoginStatus) : -1);
    }
    QList<int> States;
};

std::unique_ptr<TUserInfo> User(const QString& email)
{
    auto user = std::make_unique<TUserInfo>();
    user->Email = email;
    return user;
}

TEST(UserManager, SignInAndOutAreToldOnTheBusAndToObservers)
{
    TBusProbe bus;
    TUserManager manager;
    TLoginObserver observer;
    TVantObservers::GetObservers(&manager)->AddObserver(200, &observer);

    EXPECT_FALSE(manager.CheckLogin(false));
    manager.SetCurrentUser(User(QStringLiteral("a@example.org")));
    EXPECT_TRUE(manager.CheckLogin(false));
    EXPECT_EQ(manager.CurrentUser()->Email, QStringLiteral("a@example.org"));
    // Another user replacing the first changes no sign-in state.
    manager.SetCurrentUser(User(QStringLiteral("b@example.org")));
    manager.SetCurrentUser(nullptr);
    manager.SetCurrentUser(nullptr);
    EXPECT_FALSE(manager.CheckLogin(false));

    EXPECT_EQ(bus.Names, QStringList(2, msgMultiInstanceUserLoginState));
    EXPECT_EQ(bus.Bools, (QList<bool>{true, false}));
    EXPECT_EQ(observer.States, (QList<int>{SignedIn, SignedOut}));
}

TEST(UserManager, CheckLoginAsksForTheDialogOnlyWhenAlerting)
{
    TBusProbe bus;
    TUserManager manager;
    EXPECT_FALSE(manager.CheckLogin(false));
    EXPECT_TRUE(bus.Names.isEmpty());

    manager.LoginSetting() = {CfRegistOneMinute, stRegister, true};
    EXPECT_FALSE(manager.CheckLogin(true)); // the probe signs nobody in
    EXPECT_EQ(bus.Names, QStringList{msgAccessShowUserLogin});
    EXPECT_EQ(bus.LoginPointer, &manager.LoginSetting()); // the manager's own setting
    EXPECT_EQ(bus.Login.LoginCallFrom, CfRegistOneMinute);
    EXPECT_EQ(bus.Login.LoginType, stRegister);
    EXPECT_TRUE(bus.Login.CloseBeforeAlert);

    bool registered = false;
    EXPECT_TRUE(manager.ShowLoginDialog(&registered));
    EXPECT_TRUE(registered);
}

TEST(UserManager, UserInfoPresenterIsKeptWhileItLives)
{
    class TPresenter : public TMVPPresenter {
    protected:
        IMVPView* DoCreateView(QWidget*, TParameter*) override { return nullptr; }
    };
    TBusProbe bus;
    TUserManager manager;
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

TEST(UserManager, IsOneInstanceUntilFreed)
{
    TUserManager* manager = GetUserManager();
    EXPECT_EQ(manager, GetUserManager());
    FreeUserManager();
    EXPECT_NE(GetUserManager(), nullptr);
    FreeUserManager();
}

} // namespace
