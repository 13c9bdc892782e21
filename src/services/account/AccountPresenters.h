#pragma once
// The presenters of the four account dialogs and the view interfaces they talk to: the
// welcome dialog, the sign-in and registration dialog, the abnormal-account notice and the
// user-information dialog. The access controller makes one presenter per showing, with
// the user manager as its owner; the presenter makes its view, shows it modally and frees
// it with itself.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/bus/Observers.h"
#include "foundation/presenter/MVPUtils.h"
#include "services/UserManager.h"

// A validation message for a field: 0 the e-mail, 1 the password, 2 the confirmation.
using TValidateInputProc = std::function<void(int AIndex, const QString& AMessage)>;

// Whether a password has the accepted form (at least 6 characters).
bool IsPassword(const QString& AText);

class IWelcomeView : public IMVPView {
public:
    virtual void SwitchPanel(TWelcomeType AType) = 0;
    virtual void CloseView() = 0;
};

class ILoginRegisterView : public IMVPView {
public:
    virtual void LoginSuccess() = 0;
    // An empty text only resets the dialog.
    virtual void LoginFailure(const QString& AText) = 0;
    virtual void RegisterSuccess() = 0;
    virtual void RegisterFailure(const QString& AText) = 0;
    virtual void UpdateTempUserInfoToView() = 0;
    virtual void SwitchPanel2(TLoginDialogType AType) = 0;
};

class IAbnormalAccountView : public IMVPView {
public:
    virtual void SetAlertText(const QString& AText) = 0;
};

class IUserInfoView : public IMVPView {
public:
    virtual void RefreshSuccess() = 0;
    virtual void RefreshFailure(const QString& AText) = 0;
    virtual void HideView() = 0;
};

class TWelcomePresenter : public TMVPPresenter {
    Q_OBJECT
public:
    explicit TWelcomePresenter(TUserManager* AManager);

    void UserLogin() { DoUserLoginOrRegister(false); }
    void UserRegister() { DoUserLoginOrRegister(true); }
    // Whether the dialog may close without asking: somebody is signed in.
    bool GetCanClose() const;

    TWelcomeType WelcomeType() const { return FWelcomeType; }
    // Also turns the view to that page.
    void SetWelcomeType(TWelcomeType AValue);
    TUserManager* Manager() const { return FManager; }

protected:
    IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) override;
    void DoAfterCreateView() override;

private:
    void DoUserLoginOrRegister(bool ARegister);

    TUserManager* FManager;
    TWelcomeType FWelcomeType = WtWelcome;
};

class TLoginRegisterPresenter : public TMVPPresenter {
    Q_OBJECT
public:
    explicit TLoginRegisterPresenter(TUserManager* AManager);
    ~TLoginRegisterPresenter() override;

    // First failing rule wins; its field and message go to AProc. True when valid.
    bool ValidateLogin(const QString& AEmail, const QString& APassword, const TValidateInputProc& AProc) const;
    bool ValidateRegister(const QString& AEmail, const QString& APassword, const TValidateInputProc& AProc,
                          const QString& AConfirm) const;
    // Sends the sign-in or registration request (nothing when the inputs are not valid).
    void UserLogin(const QString& AEmail, const QString& APassword);
    void UserRegister(const QString& AEmail, const QString& APassword);
    // The user-name box now reads AEmail: a saved user of exactly this e-mail becomes the
    // record being signed in (its avatar shows), anything else empties the record.
    void UpdateInputEmail(const QString& AEmail);

    TUserInfo* TempUserInfo() const { return FTempUserInfo.get(); }
    const std::vector<std::unique_ptr<TUserInfo>>& AllUsers() const { return FAllUsers; }
    QString LastUserEmail() const;
    TUserManager* Manager() const { return FManager; }

    bool IsNewRegisterUser = false;
    TLoginCallFrom LoginCallFrom = CfSingleRegist;
    TLoginDialogType LoginType = stLogin;
    bool IsCloseBeforeAlert = false;

protected:
    IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) override;
    void DoAfterCreateView() override;

private:
    ILoginRegisterView* LoginView() const;
    void ShowAbnormalAccount(const QString& AMessage);

    TUserManager* FManager;
    std::unique_ptr<TUserInfo> FTempUserInfo;
    std::vector<std::unique_ptr<TUserInfo>> FAllUsers;
};

class TAbnormalAccountPresenter : public TMVPPresenter {
    Q_OBJECT
public:
    explicit TAbnormalAccountPresenter(QObject* AOwner = nullptr) : TMVPPresenter(AOwner) {}

protected:
    IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) override;
};

class TUserInfoPresenter : public TMVPPresenter, public IVantObserver {
    Q_OBJECT
public:
    // Registers with the user manager's observers under ObserverID.
    explicit TUserInfoPresenter(TUserManager* AManager);
    ~TUserInfoPresenter() override;

    static constexpr int ObserverID = 200;

    // The signed-in user; nullptr when nobody is.
    TUserInfo* UserInfo() const;
    void RefreshUserInfo();
    void LogoutUser();
    void Hide();
    void UpdateObserver(TVantMessage* AMessage) override;
    TUserManager* Manager() const { return FManager; }

protected:
    IMVPView* DoCreateView(QWidget* AParent, TParameter* AParameter) override;

private:
    IUserInfoView* InfoView() const;

    TUserManager* FManager;
    bool FRegistered = false;
};
