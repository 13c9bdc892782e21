#pragma once
// The signed-in account as the rest of the program sees it: the user manager singleton,
// whether somebody is signed in, who, and the commands by which the manager asks the
// access controller for the account dialogs over the command bus.
//
// The account requests, the profile file and the dialogs themselves belong to the online
// services; they build on the operations declared here.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/core/CommonInterfaced.h"
#include "foundation/presenter/MVPUtils.h"
#include "foundation/bus/Observers.h"
#include "foundation/appstate/UserAccess.h"

// Command names on the bus.
inline const QString msgMultiInstanceUserLoginState = QStringLiteral("msgMultiInstanceUserLoginState");
inline const QString msgAccessShowUserLogin = QStringLiteral("msgAccessShowUserLogin");
inline const QString msgAccessShowUserInfo = QStringLiteral("msgAccessShowUserInfo");
inline const QString msgAccessShowWelcome = QStringLiteral("msgAccessShowWelcome");

enum TLoginCallFrom : uint8_t { CfSingleRegist, CfRegistOneMinute };
enum TLoginDialogType : uint8_t { stLogin, stRegister };
enum TWelcomeType { WtStartUse, WtWelcome };
enum TLoginStatus { SignedIn = 0, SignedOut = 1 };

// How the sign-in dialog opens: the three bytes "msgAccessShowUserLogin" points to.
struct TLoginDialogRecord {
    TLoginCallFrom LoginCallFrom = CfSingleRegist;
    TLoginDialogType LoginType = stLogin;
    bool CloseBeforeAlert = false;
};
static_assert(sizeof(TLoginDialogRecord) == 3, "the sign-in record is three bytes");

// An account.
class TUserInfo {
public:
    virtual ~TUserInfo() = default;
    QString Email;
};

// Told to the manager's observers when the sign-in state changes.
class TUserMessage : public TVantMessage {
public:
    explicit TUserMessage(TLoginStatus AStatus) : LoginStatus(AStatus) {}
    TLoginStatus LoginStatus;
};

class TUserManager : public QObject, public IUserInfoChange, public IUserAccess {
    Q_OBJECT
public:
    explicit TUserManager(QObject* AOwner = nullptr);
    ~TUserManager() override;

    // Whether a user is signed in. With IsAlert and nobody signed in, the sign-in dialog
    // is offered first (ShowLoginDialog); without it no dialog ever opens.
    virtual bool CheckLogin(bool IsAlert);

    // The signed-in user; nullptr when nobody is signed in.
    TUserInfo* CurrentUser() const { return FCurrentUser.get(); }
    // Makes AUser the signed-in user (nullptr signs the current one out). A change of the
    // sign-in state is told to the observers (a TUserMessage) and sent on the bus as
    // "msgMultiInstanceUserLoginState" (true: signed in, false: signed out).
    void SetCurrentUser(std::unique_ptr<TUserInfo> AUser);

    // What the foundation asks of the account (the error reporter's e-mail).
    bool IsUserSignedIn() override;
    QString SignedInEmail() override;

    // Another running instance changed the sign-in state: refresh the signed-in user.
    void DoUserInfoChanged() override;

    // How the next sign-in dialog opens.
    TLoginDialogRecord& LoginSetting() { return FLoginSetting; }

    // Asks for the sign-in dialog ("msgAccessShowUserLogin"); true when the controller
    // handled it. Registered tells whether a new account was made.
    bool ShowLoginDialog(bool* Registered = nullptr);
    // Asks for the user-information dialog ("msgAccessShowUserInfo"); the presenter the
    // controller creates is kept (weakly) while it lives.
    void ShowUserInfo();
    TMVPPresenter* UserInfoPresenter() const { return FUserInfoPresenter; }
    // Asks for the welcome dialog of that kind ("msgAccessShowWelcome").
    void ShowWelcome(TWelcomeType AType);

protected:
    // Reloads the signed-in user from the web service; the account requests fill it in.
    virtual void RefreshUserInfo() {}

private:
    std::unique_ptr<TUserInfo> FCurrentUser;
    TLoginDialogRecord FLoginSetting;
    QPointer<TMVPPresenter> FUserInfoPresenter;
};

// The process's user manager, made on first use; FreeUserManager frees it (the main
// window does so at shutdown).
TUserManager* GetUserManager();
void FreeUserManager();
