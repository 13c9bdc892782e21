/*
 * Connects the account dialogs to TUserManager: each presenter builds its form in DoCreateView,
 * passes the user's requests to the manager and reports the outcome through a view interface. The
 * view is looked up again by dynamic_cast at each use, and a missing view simply means that
 * nothing is shown. Callbacks that go back to a presenter hold it in a QPointer, because the
 * dialog may be gone when the answer comes. The sign-in presenter keeps one temporary user record,
 * which both requests fill and send. The user information presenter also listens as an observer of
 * the manager, and that is how its view learns of new data.
 */
#include "services/account/AccountPresenters.h"

#include "services/ServiceConfig.h"
#include "services/account/AccountForms.h"

// The length is counted in UTF-16 units and nothing is trimmed: "abc12" (5) is refused, "abc123"
// (6) passes, and a character outside the basic plane counts as two.
bool IsPassword(const QString& AText)
{
    return AText.size() >= 6;
}

// ---------------------------------------------------------------- welcome

TWelcomePresenter::TWelcomePresenter(TUserManager* AManager) : TMVPPresenter(AManager), FManager(AManager)
{
}

bool TWelcomePresenter::GetCanClose() const
{
    return FManager->CheckLogin(false);
}

void TWelcomePresenter::SetWelcomeType(TWelcomeType AValue)
{
    // Stored before the view is looked up, so a type set while no view exists is still applied
    // later by DoAfterCreateView.
    FWelcomeType = AValue;
    if (auto* view = dynamic_cast<IWelcomeView*>(View()))
        view->SwitchPanel(AValue);
}

IMVPView* TWelcomePresenter::DoCreateView(QWidget* AParent, TParameter*)
{
    return new TFormWelcome1(AParent);
}

void TWelcomePresenter::DoAfterCreateView()
{
    if (auto* view = dynamic_cast<IWelcomeView*>(View()))
        view->SwitchPanel(FWelcomeType);
}

void TWelcomePresenter::DoUserLoginOrRegister(bool ARegister)
{
    // The reset comes before the flags below, so that they are set on top of the reset settings.
    // Signing in changes one flag; registering changes two more.
    FManager->ResetLoginModeSetting();
    FManager->LoginSetting().IsCloseBeforeAlert = false;
    QPointer<TWelcomePresenter> self(this);
    if (!ARegister) {
        FManager->Login([self] {
            if (self)
                if (auto* view = dynamic_cast<IWelcomeView*>(self->View()))
                    view->CloseView();
        });
        return;
    }
    FManager->LoginSetting().ShowRegisterPanel = true;
    FManager->LoginSetting().RegisterCompleteAlert = false;
    // Success here does not close the welcome view, as it does after signing in, but switches it
    // to the WtStartUse panel.
    FManager->RegisterUsers([self] {
        if (self)
            self->SetWelcomeType(WtStartUse);
    });
}

// ---------------------------------------------------------------- sign-in and registration

TLoginRegisterPresenter::TLoginRegisterPresenter(TUserManager* AManager)
    : TMVPPresenter(AManager), FManager(AManager), FTempUserInfo(std::make_unique<TUserInfo>()),
      FAllUsers(AManager->GetAllUsers())
{
}

// Defined here because deleting the unique_ptr's TUserInfo needs the complete type.
TLoginRegisterPresenter::~TLoginRegisterPresenter() = default;

QString TLoginRegisterPresenter::LastUserEmail() const
{
    return FManager->LastUserInfo() ? FManager->LastUserInfo()->Email() : QString();
}

ILoginRegisterView* TLoginRegisterPresenter::LoginView() const
{
    return dynamic_cast<ILoginRegisterView*>(View());
}

// Stops at the first rule broken and reports it with the index of the field: 0 for the address, 1
// for the password. For a valid address not already signed in, an empty password and "abc12" both
// give index 1, with different messages. AProc may be empty; then only the result tells of the
// failure.
bool TLoginRegisterPresenter::ValidateLogin(const QString& AEmail, const QString& APassword,
                                            const TValidateInputProc& AProc) const
{
    auto fail = [&AProc](int AIndex, const QString& AMessage) {
        if (AProc)
            AProc(AIndex, AMessage);
        return false;
    };
    if (!IsEmail(AEmail))
        return fail(0, QStringLiteral("请输入邮箱后再登录"));
    // A user whose token the service refused signs in again under the same address.
    if (const TUserInfo* current = FManager->CurrentUser();
        current && current->Email() == AEmail && !FManager->IsSigningInAgain())
        return fail(0, QStringLiteral("当前账户已登录"));
    if (APassword.isEmpty())
        return fail(1, QStringLiteral("请输入密码再登录"));
    if (!IsPassword(APassword))
        return fail(1, QStringLiteral("密码长度不能小于6位"));
    return true;
}

bool TLoginRegisterPresenter::ValidateRegister(const QString& AEmail, const QString& APassword,
                                               const TValidateInputProc& AProc, const QString& AConfirm) const
{
    auto fail = [&AProc](int AIndex, const QString& AMessage) {
        if (AProc)
            AProc(AIndex, AMessage);
        return false;
    };
    if (!IsEmail(AEmail))
        return fail(0, QStringLiteral("请输入正确的邮箱"));
    // Compared before the length is checked, so "abc" with "abd" reports the confirmation (2),
    // while "abc" twice reports the password (1).
    if (APassword != AConfirm)
        return fail(2, QStringLiteral("两次输入密码不相同。"));
    if (!IsPassword(APassword))
        return fail(1, QStringLiteral("密码长度不能小于6位"));
    return true;
}

void TLoginRegisterPresenter::UserLogin(const QString& AEmail, const QString& APassword)
{
    // Checked again without a callback: bad input ends here silently, so a caller that wants a
    // message must run ValidateLogin with one first.
    if (!ValidateLogin(AEmail, APassword, {}))
        return;
    FTempUserInfo->SetEmail(AEmail);
    FTempUserInfo->SetPassword(APassword);
    FTempUserInfo->SetAutoLogin(true);
    FTempUserInfo->SetRemeberPassword(true);
    QPointer<TLoginRegisterPresenter> self(this);
    FManager->LoginRequest(
        this, FTempUserInfo.get(),
        [self](const QString& AMessage, TLoginHttpCode AKind) {
            if (!self || !self->LoginView())
                return;
            self->LoginView()->LoginFailure(QString());
            if (AKind == LhCode1003)
                self->ShowAbnormalAccount(AMessage);
            else if (self && self->LoginView())
                self->LoginView()->LoginFailure(AMessage);
        },
        [self](TUserInfo*) {
            if (self && self->LoginView())
                self->LoginView()->LoginSuccess();
        });
}

void TLoginRegisterPresenter::UserRegister(const QString& AEmail, const QString& APassword)
{
    // The password is passed as its own confirmation, so the mismatch test cannot fail here; the
    // two fields have to be compared before this call.
    if (!ValidateRegister(AEmail, APassword, {}, APassword))
        return;
    FTempUserInfo->SetEmail(AEmail);
    FTempUserInfo->SetPassword(APassword);
    FTempUserInfo->SetRemeberPassword(true);
    FTempUserInfo->SetAutoLogin(true);
    QPointer<TLoginRegisterPresenter> self(this);
    FManager->RegisterRequest(
        this, FTempUserInfo.get(),
        [self](const QString& AMessage) {
            if (self && self->LoginView())
                self->LoginView()->RegisterFailure(AMessage);
        },
        [self](TUserInfo*) {
            if (!self)
                return;
            // Set before the view is told, so code run from RegisterSuccess already sees it, and
            // set even when the view is gone.
            self->IsNewRegisterUser = true;
            if (self->LoginView())
                self->LoginView()->RegisterSuccess();
        });
}

// Looks for an exact match of the address. The first match is copied to the temporary record and
// shown; with no match the record is cleared and the view is not called.
void TLoginRegisterPresenter::UpdateInputEmail(const QString& AEmail)
{
    for (const std::unique_ptr<TUserInfo>& user : FAllUsers) {
        if (user->Email() == AEmail) {
            FTempUserInfo->Assign(*user);
            // Nothing but the token is remembered: the password is never filled in.
            FTempUserInfo->SetPassword(QString());
            if (LoginView())
                LoginView()->UpdateTempUserInfoToView();
            return;
        }
    }
    FTempUserInfo->Clear();
}

void TLoginRegisterPresenter::ShowAbnormalAccount(const QString& AMessage)
{
    // The notice presenter is destroyed when this function returns. Its view must exist before the
    // text can be set, and the text is set before Show.
    std::unique_ptr<TAbnormalAccountPresenter> notice(new TAbnormalAccountPresenter(this));
    notice->CreateView(GetAssignViewObject(), nullptr);
    if (auto* view = dynamic_cast<IAbnormalAccountView*>(notice->View()))
        view->SetAlertText(AMessage);
    notice->Show();
}

IMVPView* TLoginRegisterPresenter::DoCreateView(QWidget* AParent, TParameter*)
{
    return new TFormLoginRegister1(AParent);
}

void TLoginRegisterPresenter::DoAfterCreateView()
{
    // LoginType is read at this point, so it must be set before the view is created to choose the
    // first panel.
    if (LoginView())
        LoginView()->SwitchPanel2(LoginType);
}

// ---------------------------------------------------------------- abnormal account

IMVPView* TAbnormalAccountPresenter::DoCreateView(QWidget* AParent, TParameter*)
{
    return new TFormAbnormalAccount1(AParent);
}

// ---------------------------------------------------------------- user information

TUserInfoPresenter::TUserInfoPresenter(TUserManager* AManager) : TMVPPresenter(AManager), FManager(AManager)
{
    TVantObservers::GetObservers(FManager)->AddObserver(ObserverID, this);
    FRegistered = true;
}

TUserInfoPresenter::~TUserInfoPresenter()
{
    // Without the removal the observer list would keep a pointer to a destroyed presenter.
    if (FRegistered)
        TVantObservers::GetObservers(FManager)->RemoveObserver(ObserverID, this);
}

TUserInfo* TUserInfoPresenter::UserInfo() const
{
    return FManager->CurrentUser();
}

IUserInfoView* TUserInfoPresenter::InfoView() const
{
    return dynamic_cast<IUserInfoView*>(View());
}

void TUserInfoPresenter::RefreshUserInfo()
{
    if (!FManager->CurrentUser() || !TServiceConfig::IsConfigured()) {
        // Nothing to refresh: the view only stops waiting.
        if (InfoView())
            InfoView()->RefreshSuccess();
        return;
    }
    QPointer<TUserInfoPresenter> self(this);
    TUserManager* manager = FManager;
    // The success callback holds the manager, not the presenter, so the avatar is fetched even if
    // the dialog has closed. It does not touch the view; RefreshSuccess comes through
    // UpdateObserver. Only a failure is reported to the view directly.
    FManager->RefreshUserInfo(
        this, [manager] { manager->RefreshUserAvatar(); },
        [self](const QString& AMessage) {
            if (self && self->InfoView())
                self->InfoView()->RefreshFailure(AMessage);
        });
}

void TUserInfoPresenter::LogoutUser()
{
    FManager->Logout();
}

void TUserInfoPresenter::Hide()
{
    if (InfoView())
        InfoView()->HideView();
}

// The message is not examined: every notification received makes the view show the current data
// again.
void TUserInfoPresenter::UpdateObserver(TVantMessage*)
{
    if (InfoView())
        InfoView()->RefreshSuccess();
}

IMVPView* TUserInfoPresenter::DoCreateView(QWidget* AParent, TParameter*)
{
    return new TFormUserInfo1(AParent);
}
