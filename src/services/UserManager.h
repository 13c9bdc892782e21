#pragma once
// The signed-in account: the user manager singleton. At start it signs the last user in
// offline from the saved profile and confirms the token with the web service in the
// background; it runs the sign-in, registration and refresh requests, caches the user's
// avatar, keeps the profile current, raises events for the main window, notifies its
// observers and asks for the account dialogs over the command bus.
//
// Nothing of this runs without a usable web-service address (TServiceConfig): then no
// request goes out, no profile is read, no dialog is asked for and CheckLogin answers
// false.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/appstate/UserAccess.h"
#include "foundation/bus/Observers.h"
#include "foundation/core/CommonInterfaced.h"
#include "foundation/presenter/MVPUtils.h"
#include "services/UserProfile.h"

class TClockTimer;

// Command names on the bus.
inline const QString msgMultiInstanceUserLoginState = QStringLiteral("msgMultiInstanceUserLoginState");
inline const QString msgAccessShowUserLogin = QStringLiteral("msgAccessShowUserLogin");
inline const QString msgAccessShowUserInfo = QStringLiteral("msgAccessShowUserInfo");
inline const QString msgAccessShowWelcome = QStringLiteral("msgAccessShowWelcome");

enum TLoginCallFrom : uint8_t { CfSingleRegist, CfRegistOneMinute };
enum TLoginDialogType : uint8_t { stLogin, stRegister };
enum TWelcomeType { WtStartUse, WtWelcome };
enum TLoginStatus { SignedIn = 0, SignedOut = 1 };
enum TLoginHttpCode { LhSuccess, LhNetworkError, LhOther, LhCode1001, LhCode1002, LhCode1003 };

// How the sign-in dialog opens: the three bytes "msgAccessShowUserLogin" points to.
struct TLoginDialogRecord {
    TLoginCallFrom LoginCallFrom = CfSingleRegist;
    TLoginDialogType LoginType = stLogin;
    bool CloseBeforeAlert = false;
};
static_assert(sizeof(TLoginDialogRecord) == 3, "the sign-in record is three bytes");

// What the next sign-in dialog shows.
struct TLoginSetting {
    bool ShowRegisterPanel = false;
    bool RegisterCompleteAlert = true;
    bool IsCloseBeforeAlert = true;
};

// Told to the manager's observers when the sign-in state changes.
class TUserMessage : public TVantMessage {
public:
    explicit TUserMessage(TLoginStatus AStatus) : LoginStatus(AStatus) {}
    TLoginStatus LoginStatus;
};

// The failure kind of a reply code.
TLoginHttpCode GetLoginHttpCode(int ACode);

class TUserManager : public QObject, public IUserInfoChange, public IUserAccess {
    Q_OBJECT
public:
    using TFailProc = std::function<void(const QString& Message)>;
    using TLoginFailProc = std::function<void(const QString& Message, TLoginHttpCode Kind)>;
    using TUserProc = std::function<void(TUserInfo* User)>;

    // AProfileFile replaces the profile's place (tests); the profile is opened only when
    // a web-service address is set.
    explicit TUserManager(QObject* AOwner = nullptr, const QString& AProfileFile = QString());
    ~TUserManager() override;

    // Reads the last user from the profile and signs it in offline, then confirms it
    // online. GetUserManager calls it once.
    void Startup();

    // Whether a user is signed in. With IsAlert the welcome or sign-in dialog is offered
    // first when nobody is.
    virtual bool CheckLogin(bool IsAlert);
    // Open the sign-in dialog as LoginSetting says (callers set ShowRegisterPanel first).
    void Login(const std::function<void()>& ASuccess = {}, const std::function<void()>& AFailure = {});
    void RegisterUsers(const std::function<void()>& ASuccess = {}, const std::function<void()>& AFailure = {});
    // Signs the current user out when OnBeforeLogout allows it.
    void Logout();

    // POST /user/login with ARecord's e-mail and password. The request dies with AOwner.
    void LoginRequest(QObject* AOwner, TUserInfo* ARecord, TLoginFailProc AFailure, TUserProc ASuccess);
    // POST /user/register.
    void RegisterRequest(QObject* AOwner, TUserInfo* ARecord, TFailProc AFailure, TUserProc ASuccess);
    // GET /user/userinfo for the current user.
    void RefreshUserInfo(QObject* AOwner, const std::function<void()>& ASuccess = {}, TFailProc AFailure = {});
    // Downloads the current user's avatar unless a download is running.
    void RefreshUserAvatar();
    bool IsAvatarDownloading() const { return FDownloader != nullptr; }
    bool IsOnlineLoging() const { return FIsOnlineLoging; }

    // The signed-in user; nullptr when nobody is signed in.
    TUserInfo* CurrentUser() const { return FCurrentUser.get(); }
    // The last user the profile knows (at least its e-mail).
    TUserInfo* LastUserInfo() const { return FLastUserInfo.get(); }
    // Makes a copy of AUser the signed-in user (nullptr signs the current one out) and
    // keeps the profile current. Sign-in and sign-out are told to the observers (a
    // TUserMessage) and sent on the bus as "msgMultiInstanceUserLoginState".
    void SetCurrentUser(const TUserInfo* AUser);
    void SetCurrentUser(const std::unique_ptr<TUserInfo>& AUser) { SetCurrentUser(AUser.get()); }
    void SetCurrentUser(std::nullptr_t) { SetCurrentUser(static_cast<const TUserInfo*>(nullptr)); }
    // One new record per saved user, in profile order.
    std::vector<std::unique_ptr<TUserInfo>> GetAllUsers() const;
    TUserProfile* Profile() const { return FUserProfile.get(); }

    QImage GetDefaultAvatar() const;
    QImage GetDefaultAvatarSmall() const;
    QImage GetDefaultAvatarGrey() const;
    QImage GetDefaultAvatarGreySmall() const;

    // What the foundation asks of the account (the error reporter's e-mail).
    bool IsUserSignedIn() override;
    QString SignedInEmail() override;

    // Another running instance changed the sign-in state: refresh the signed-in user, or
    // with nobody signed in re-read the profile.
    void DoUserInfoChanged() override;

    TLoginSetting& LoginSetting() { return FLoginSetting; }
    void ResetLoginModeSetting();

    // Asks for the sign-in dialog ("msgAccessShowUserLogin"); true when the controller
    // handled it. Registered tells whether a new account was made.
    bool ShowLoginDialog(bool* Registered = nullptr);
    // Asks for the user-information dialog ("msgAccessShowUserInfo").
    void ShowUserInfo();
    TMVPPresenter* UserInfoPresenter() const { return FUserInfoPresenter; }
    // Asks for the welcome dialog of that kind ("msgAccessShowWelcome").
    void ShowWelcome(TWelcomeType AType);

    // Pages of the maker's web site; false (nothing opened) without a site address.
    bool OpenForgotPasswordUrl();
    bool OpenPersonInfoUrl();
    bool OpenQQGroupUrl();
    bool OpenRegisterProtocolUrl();

    // Events.
    std::function<void(TLoginStatus)> OnLoginStateChange;
    std::function<void()> OnAvatarChange;
    std::function<void()> OnQuit;
    std::function<void(TUserInfo*)> OnNewRegisterUser;
    std::function<void(bool& CanLogout)> OnBeforeLogout;
    std::function<void()> OnAfterLogout;

    // Sign-in dialog texts of the failures.
    static QString NetworkErrorText();
    // What a refused sign-in shows: the service's message, or "登录失败" with the code
    // when the service sent none.
    static QString LoginRefusedText(const QString& AMessage, int ACode);
    // What any other refused request shows: the service's message, or
    // "操作未能完成（错误代码：N）" when the service sent none.
    static QString RefusedText(const QString& AMessage, qint64 ACode);

    // The service's code for a token it no longer accepts.
    static constexpr int ExpiredSignInCode = 1004;
    // The "code" of a JSON reply; 0 for a reply without one, -1 for one that is no JSON object.
    static int ReplyCode(const QString& AText);
    // A reply refusing the token (ExpiredSignInCode) opens the sign-in dialog over the window
    // once the reply's handler has returned, and answers true; the caller then ends what
    // it was doing as it was before. After signing in the action can simply run again.
    bool RecoverExpiredSignIn(const QString& AReplyText);
    // Opens the sign-in dialog for a user whose token the service refused; AAfter(true)
    // once signed in again, AAfter(false) when the dialog was left. One at a time.
    void SignInAgain(const std::function<void(bool SignedIn)>& AAfter = {});
    bool IsSigningInAgain() const { return FSigningInAgain; }

private:
    void LoadLastUserInfo();
    void LoginFromProfile();
    void OnlineLogin();
    void OnlineLoginTimer();
    bool CheckLastUser(bool IsAlert);
    bool CheckCurrentUser(bool Prompt, bool IsAlert);
    void NotifyChange(TLoginStatus AStatus);
    void NotifyAvatarChange();
    void SaveUser(TUserInfo& AUser);
    void SaveProfile();
    void DoAvatarDownloaded(const QString& AURL, const QByteArray& AData);
    bool OpenSitePage(const QString& APath);
    QString ServiceURL(const QString& APath) const;

    std::unique_ptr<TUserInfo> FCurrentUser;
    std::unique_ptr<TUserInfo> FLastUserInfo;
    TLoginSetting FLoginSetting;
    TClockTimer* FTimer = nullptr;
    std::unique_ptr<TUserProfile> FUserProfile;
    bool FIsOnlineLoging = false;
    bool FSigningInAgain = false;
    bool FLoginDialogShowing = false; // a sign-in dialog is open
    QPointer<QObject> FDownloader;    // the running avatar download
    QPointer<TMVPPresenter> FUserInfoPresenter;
    quint64 FUserSerial = 0; // changes whenever the current-user object is freed
};

// The process's user manager, made and started on first use; FreeUserManager frees it
// (the main window does so at shutdown).
TUserManager* GetUserManager();
void FreeUserManager();
