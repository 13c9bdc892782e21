// Every look of the account dialogs and the proxy dialog rendered offscreen on one sheet,
// compared with its reference.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include "controls/ControlEx.h"
#include "services/UserManager.h"
#include "services/account/AccountForms.h"
#include "services/account/AccountPresenters.h"
#include "services/account/FormProxy.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// A view made by its presenter, grabbed as the user sees it.
template <typename TPresenter>
QImage GrabPresenterView(TPresenter& APresenter, const std::function<void(QWidget*)>& APrepare = {})
{
    // The order is fixed: CreateView builds the view, GetAssignViewObject returns it, and APrepare
    // runs before the grab, so the picture holds whatever the callback typed or opened.
    APresenter.CreateView(nullptr, nullptr);
    QWidget* view = APresenter.GetAssignViewObject();
    // The default APrepare is an empty std::function, and calling one would throw, so it is tested
    // first.
    if (APrepare)
        APrepare(view);
    return GrabWindow(view);
}

// The dialogs read the account and the proxy settings of a first run.
class AccountDialogsGallery : public ::testing::Test {
protected:
    TOwnUserFolders Folders;
};

} // namespace

// Collects one labelled picture per look and hands the list to SaveLooksSheet at the end. Each
// presenter lives in a block of its own, so it is gone before the next one is made and before the
// manager's current user changes.
TEST_F(AccountDialogsGallery, EveryDialogLook)
{
    TUserManager manager;
    TUserInfo user;
    user.SetEmail(QStringLiteral("designer@example.com"));
    user.SetNickName(QStringLiteral("设计师"));
    user.AdditionInfo() = {3, 12, 7};
    user.SetAvaterBitmap(manager.GetDefaultAvatar());

    QList<std::pair<QString, QImage>> looks;
    {
        TWelcomePresenter welcome(&manager);
        looks << std::pair{QStringLiteral("welcome"), GrabPresenterView(welcome)};
    }
    manager.SetCurrentUser(&user);
    {
        TWelcomePresenter welcome(&manager);
        // The type is switched inside the callback, when the view already exists. The lambda
        // ignores the widget and goes through the presenter.
        looks << std::pair{QStringLiteral("welcome: start"),
                           GrabPresenterView(welcome, [&](QWidget*) { welcome.SetWelcomeType(WtStartUse); })};
    }
    {
        TLoginRegisterPresenter login(&manager);
        looks << std::pair{QStringLiteral("sign-in with a callout"), GrabPresenterView(login, [](QWidget* AView) {
                               auto* form = static_cast<TFormLoginRegister1*>(AView);
                               form->Cmb_UserName->setEditText(QStringLiteral("abc"));
                               form->Edt_Password->setText(QStringLiteral("123456"));
                               // The callout is opened directly and no validation runs. Index 0
                               // places it at the email field.
                               form->PopupPrompt(0, QStringLiteral("请输入邮箱后再登录"));
                           })};
    }
    {
        TLoginRegisterPresenter login(&manager);
        // LoginType is set before GrabPresenterView calls CreateView, so the view is made for
        // registration.
        login.LoginType = stRegister;
        looks << std::pair{QStringLiteral("registration"), GrabPresenterView(login, [](QWidget* AView) {
                               auto* form = static_cast<TFormLoginRegister1*>(AView);
                               form->Edt_Email->setText(QStringLiteral("new@example.com"));
                               form->Chk_Agree->SetIsChecked(true);
                           })};
    }
    {
        TAbnormalAccountPresenter notice;
        looks << std::pair{QStringLiteral("abnormal account"), GrabPresenterView(notice, [](QWidget* AView) {
                               static_cast<TFormAbnormalAccount1*>(AView)->SetAlertText(
                                   QStringLiteral("账号异常，请联系客服。"));
                           })};
    }
    {
        TUserInfoPresenter info(&manager);
        looks << std::pair{QStringLiteral("user information"), GrabPresenterView(info)};
    }
    // The user is declared after the manager and so destroyed before it; the pointer is taken back
    // while both still live.
    manager.SetCurrentUser(nullptr);
    {
        TFrmNetworkProxy proxy;
        proxy.Cmb_ProxyType->setCurrentIndex(2);
        proxy.Edt_IpAddress->setText(QStringLiteral("127.0.0.1"));
        proxy.Edt_UserName->setText(QStringLiteral("user"));
        looks << std::pair{QStringLiteral("network proxy"), GrabWindow(&proxy)};
    }

    // An empty string means the sheet matched; otherwise the text says what differed and becomes
    // the failure message.
    const QString difference = SaveLooksSheet(looks, QStringLiteral("account-dialogs"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
