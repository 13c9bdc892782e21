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

using namespace vantplex::test;

namespace {

// A view made by its presenter, grabbed as the user sees it.
template <typename TPresenter>
QImage GrabPresenterView(TPresenter& APresenter, const std::function<void(QWidget*)>& APrepare = {})
{
    APresenter.CreateView(nullptr, nullptr);
    QWidget* view = APresenter.GetAssignViewObject();
    if (APrepare)
        APrepare(view);
    return GrabWindow(view);
}

} // namespace

TEST(AccountDialogsGallery, EveryDialogLook)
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
        looks << std::pair{QStringLiteral("welcome: start"),
                           GrabPresenterView(welcome, [&](QWidget*) { welcome.SetWelcomeType(WtStartUse); })};
    }
    {
        TLoginRegisterPresenter login(&manager);
        looks << std::pair{QStringLiteral("sign-in with a callout"), GrabPresenterView(login, [](QWidget* AView) {
                               auto* form = static_cast<TFormLoginRegister1*>(AView);
                               form->Cmb_UserName->setEditText(QStringLiteral("abc"));
                               form->Edt_Password->setText(QStringLiteral("123456"));
                               form->PopupPrompt(0, QStringLiteral("请输入邮箱后再登录"));
                           })};
    }
    {
        TLoginRegisterPresenter login(&manager);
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
    manager.SetCurrentUser(nullptr);
    {
        TFrmNetworkProxy proxy;
        proxy.Cmb_ProxyType->setCurrentIndex(2);
        proxy.Edt_IpAddress->setText(QStringLiteral("127.0.0.1"));
        proxy.Edt_UserName->setText(QStringLiteral("user"));
        looks << std::pair{QStringLiteral("network proxy"), GrabWindow(&proxy)};
    }

    // Two columns, each look under its caption.
    constexpr int margin = 16, caption = 22, columns = 2;
    int columnWidth = 0;
    for (const auto& [name, picture] : looks) {
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        columnWidth = std::max(columnWidth, picture.width());
    }
    QList<int> rowHeights;
    for (int i = 0; i < looks.size(); i += columns) {
        int height = 0;
        for (int j = i; j < std::min<int>(i + columns, looks.size()); ++j)
            height = std::max(height, looks[j].second.height());
        rowHeights << height + caption;
    }
    int sheetHeight = margin;
    for (int h : rowHeights)
        sheetHeight += h + margin;
    TGallerySheet sheet(QSize(margin + columns * (columnWidth + margin), sheetHeight));
    QImage picture(sheet.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    int y = margin;
    for (int row = 0; row < rowHeights.size(); ++row) {
        for (int column = 0; column < columns && row * columns + column < looks.size(); ++column) {
            const int x = margin + column * (columnWidth + margin);
            sheet.Captions << std::pair{QPoint(x, y + 14), looks[row * columns + column].first};
        }
        y += rowHeights[row] + margin;
    }
    sheet.render(&picture);
    QPainter painter(&picture);
    y = margin;
    for (int row = 0; row < rowHeights.size(); ++row) {
        for (int column = 0; column < columns && row * columns + column < looks.size(); ++column) {
            const int x = margin + column * (columnWidth + margin);
            painter.drawImage(QPoint(x, y + caption), looks[row * columns + column].second);
        }
        y += rowHeights[row] + margin;
    }
    painter.end();
    const QString difference = SaveGalleryPicture(picture, QStringLiteral("account-dialogs"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}
