#pragma once
// The views of the account dialogs: welcome (TFormWelcome1), sign-in and registration
// (TFormLoginRegister1), the abnormal-account notice (TFormAbnormalAccount1) and the
// user information (TFormUserInfo1), with the callout that shows a validation message
// under its field (TPromptCallout) and the avatar picture of the sign-in panel.

#include <QImage>
#include <QPointer>

#include "foundation/forms/CalloutRectangle.h"
#include "foundation/forms/DialogForm.h"
#include "services/account/AccountPresenters.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TUxCheckBox;
class TUxlabel;

// A yellow callout with one line of text, its arrow on top.
class TPromptCallout : public TCalloutRectangle {
    Q_OBJECT
public:
    explicit TPromptCallout(QWidget* AParent);
    // Shows AText under AField (a control in this callout's parent): the left edge 8 to
    // the left of the field's, the top at its bottom, the width the text's plus 12.
    void Prompt(QWidget* AField, const QString& AText);
    QString Text() const;

private:
    QLabel* FLabel;
};

// The avatar: grey until the mouse is over it, inside a rounded frame.
class TAvatarImage : public QWidget {
    Q_OBJECT
public:
    explicit TAvatarImage(QWidget* AParent = nullptr);
    void SetPicture(const QImage& APicture);
    const QImage& Picture() const { return FPicture; }
    bool IsHovered() const { return FHovered; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QImage FPicture;
    QImage FGrey;
    bool FHovered = false;
};

class TFormWelcome1 : public TFrm_Dialog, public IWelcomeView {
    Q_OBJECT
public:
    explicit TFormWelcome1(QWidget* AOwner = nullptr);

    void SetPresenter(IMVPPresenter* APresenter) override;
    void SwitchPanel(TWelcomeType AType) override;
    void CloseView() override;

    QWidget* Lay_Welcome = nullptr;
    QWidget* Lay_Start = nullptr;
    QLabel* Txt_Caption = nullptr;
    QLabel* Txt_Thanks = nullptr;
    QLabel* Txt_NeedAccount = nullptr;
    QLabel* Txt_Offline = nullptr;
    QPushButton* Btn_Register = nullptr;
    QPushButton* Btn_Login = nullptr;
    QLabel* Txt_Hello = nullptr;
    QLabel* Txt_StartTip = nullptr;
    QWidget* Lay_Group = nullptr;
    TUxlabel* Lab_Group = nullptr;
    QLabel* Txt_Share = nullptr;
    QPushButton* Btn_Start = nullptr;

public slots:
    // Asks first while nobody is signed in; closes only on OK.
    void done(int r) override;

protected:
    void InitStringResource() override;

private:
    TWelcomePresenter* FPresenter = nullptr;
    bool FClosing = false;
};

class TFormLoginRegister1 : public TFrm_Dialog, public ILoginRegisterView {
    Q_OBJECT
public:
    explicit TFormLoginRegister1(QWidget* AOwner = nullptr);
    ~TFormLoginRegister1() override;

    void SetPresenter(IMVPPresenter* APresenter) override;
    void LoginSuccess() override;
    void LoginFailure(const QString& AText) override;
    void RegisterSuccess() override;
    void RegisterFailure(const QString& AText) override;
    void UpdateTempUserInfoToView() override;
    void SwitchPanel2(TLoginDialogType AType) override;

    // Shows a validation message under its field (0 e-mail, 1 password, 2 confirmation).
    void PopupPrompt(int AIndex, const QString& AText);
    void DoLogin();
    void DoRegist();

    TPromptCallout* Callout() const { return FCallout; }
    bool IsLoginPanel() const;

    // Sign-in panel.
    QWidget* Lay_Login = nullptr;
    TAvatarImage* Img_Avatar = nullptr;
    QComboBox* Cmb_UserName = nullptr;
    QLineEdit* Edt_Password = nullptr;
    TUxCheckBox* Chk_RemPassword = nullptr;
    TUxCheckBox* Chk_AutoLogin = nullptr;
    TUxlabel* Lab_ForgotPassword = nullptr;
    TUxlabel* Lab_ToRegister = nullptr;
    QPushButton* Btn_Login = nullptr;
    QLabel* Txt_Tagline = nullptr;
    // Registration panel.
    QWidget* Lay_Register = nullptr;
    QLabel* Txt_RegWelcome = nullptr;
    QLabel* Txt_RegSlogan = nullptr;
    QLineEdit* Edt_Email = nullptr;
    QLineEdit* Edt_RegPassword = nullptr;
    QLineEdit* Edt_Confirm = nullptr;
    QWidget* Lay_NickName = nullptr;
    QLineEdit* Edt_NickName = nullptr;
    TUxCheckBox* Chk_Agree = nullptr;
    TUxlabel* Lab_Agreement = nullptr;
    QPushButton* Btn_Register = nullptr;
    QPushButton* Btn_Back = nullptr;
    TUxlabel* Lab_ToLogin = nullptr;

public slots:
    // Closing the sign-in opened at start asks first while nobody is signed in.
    void done(int r) override;

protected:
    void InitStringResource() override;
    void DoAdditionClick() override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TLoginRegisterPresenter* FPresenter = nullptr;
    TPromptCallout* FCallout = nullptr;
};

class TFormAbnormalAccount1 : public TFrm_Dialog, public IAbnormalAccountView {
    Q_OBJECT
public:
    explicit TFormAbnormalAccount1(QWidget* AOwner = nullptr);
    void SetPresenter(IMVPPresenter*) override {}
    void SetAlertText(const QString& AText) override;

    QLabel* Txt_Sorry = nullptr;
    QTextEdit* Memo_Alert = nullptr;

protected:
    void InitStringResource() override;
};

class TFormUserInfo1 : public TFrm_Dialog, public IUserInfoView {
    Q_OBJECT
public:
    explicit TFormUserInfo1(QWidget* AOwner = nullptr);
    ~TFormUserInfo1() override;

    void SetPresenter(IMVPPresenter* APresenter) override;
    void RefreshSuccess() override;
    void RefreshFailure(const QString& AText) override;
    void HideView() override;

    void UpdateUserInfoToView();
    void StartRefresh();

    TAvatarImage* Img_Avatar = nullptr;
    QLabel* Txt_Email = nullptr;
    QLabel* Txt_NickName = nullptr;
    QLabel* Txt_ContactTitle = nullptr;
    QLabel* Txt_Contacts = nullptr;
    QLabel* Txt_ReviewTitle = nullptr;
    QLabel* Txt_Received = nullptr;
    QLabel* Txt_Sent = nullptr;
    TUxlabel* Lab_Logout = nullptr;
    TUxlabel* Lab_PersonInfo = nullptr;
    QPushButton* Btn_Refresh = nullptr;
    QPushButton* Btn_Close = nullptr;

protected:
    void InitStringResource() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    TUserInfoPresenter* FPresenter = nullptr;
};
