// The real program with a web-service address, on a desktop of its own, against the
// reference service: a fresh profile is asked to sign in over the main window, the typed
// e-mail and password sign in and the avatar becomes the user's with the e-mail as its hint;
// the next start asks nothing; sign-out is refused while a second program runs; a user who
// signed out and leaves the sign-in ends the program, with code 0.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/RefService.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

const QString KEmail = QStringLiteral("me@example.com");
const QString KPassword = QStringLiteral("secret1");

// The room a dialog's window keeps left and above its panel for the drop shadow: none on
// the test's desktop, where no compositing manager runs and the dialogs are drawn opaque.
constexpr int KShadowLeft = 0;
constexpr int KShadowTop = 0;

// The profile's options point at the service; no update check at start.
void UseService(const TXvfbSession& ASession, const QString& AURL)
{
    ASession.ChooseLookBeforehand();
    ASSERT_TRUE(ASession.UseWebService(AURL));
}

// The bounding box of the pixels of a picture's area that satisfy the condition.
QRect PixelsWhere(const QImage& APicture, const QRect& AArea, const std::function<bool(QRgb)>& ACondition)
{
    QRect found;
    const QRect area = AArea.intersected(APicture.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ACondition(APicture.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

// A coloured pixel: the service's avatars are in a colour of their own; the grey avatar and
// the bar's other glyphs are grey or white.
bool Coloured(QRgb APixel)
{
    const int high = std::max({qRed(APixel), qGreen(APixel), qBlue(APixel)});
    const int low = std::min({qRed(APixel), qGreen(APixel), qBlue(APixel)});
    return high - low > 60;
}

// The hints' light yellow.
bool HintYellow(QRgb APixel)
{
    return qRed(APixel) > 230 && qGreen(APixel) > 190 && qBlue(APixel) < 170;
}

// The red of a dialog's default button.
bool ButtonRed(QRgb APixel)
{
    return qRed(APixel) > 200 && qGreen(APixel) < 110 && qBlue(APixel) < 110;
}

class TAccountDesktop {
public:
    TAccountDesktop(TXvfbSession& ASession) : Session(ASession) {}

    void Xdo(const QStringList& AArguments) const { Session.Run("xdotool", AArguments); }
    void ClickAt(TXWindow AWindow, const QPoint& AAt) const
    {
        Xdo({"windowactivate", "--sync", QString::number(AWindow)});
        Xdo({"mousemove", "--window", QString::number(AWindow), QString::number(AAt.x()), QString::number(AAt.y())});
        Xdo({"click", "1"});
    }
    QImage Screen() const { return Session.Grab().convertToFormat(QImage::Format_RGB32); }

    // The user's avatar in the top bar's right part (screen coordinates; empty when the
    // avatar there is the grey one).
    QRect UserAvatar(TXWindow AMain) const
    {
        const QRect window = Session.WindowRect(AMain);
        const QRect bar(window.right() - 220, window.top(), 220, 44);
        return PixelsWhere(Screen(), bar, Coloured);
    }
    // The hint shown under the avatar while the mouse rests on it (its yellow box).
    QRect HintUnder(const QRect& AAvatar) const
    {
        return PixelsWhere(Screen(), QRect(AAvatar.center().x() - 250, AAvatar.bottom(), 500, 60), HintYellow);
    }
    // Clicks the red default button of a dialog.
    void ClickRedButton(TXWindow ADialog) const
    {
        const QImage picture = Session.Grab(ADialog).convertToFormat(QImage::Format_RGB32);
        const QRect button = PixelsWhere(picture, picture.rect(), ButtonRed);
        ASSERT_FALSE(button.isEmpty());
        ClickAt(ADialog, button.center());
    }
    // Signs in in the sign-in window: e-mail, Tab, password, Enter.
    void SignIn(TAppProcess& AApp, TXWindow ALogin, bool ATypeEmail) const
    {
        ASSERT_TRUE(AApp.WaitUntilIdle());
        Xdo({"windowactivate", "--sync", QString::number(ALogin)});
        if (ATypeEmail) {
            Xdo({"type", "--delay", "30", KEmail});
            Xdo({"key", "Tab"});
        }
        Xdo({"type", "--delay", "30", KPassword});
        Xdo({"key", "Return"});
    }
    // Opens the user's information from the avatar.
    TXWindow OpenUserInfo(TAppProcess& AApp, TXWindow AMain) const
    {
        const QRect avatar = UserAvatar(AMain);
        EXPECT_FALSE(avatar.isEmpty());
        Xdo({"windowactivate", "--sync", QString::number(AMain)});
        Xdo({"mousemove", QString::number(avatar.center().x()), QString::number(avatar.center().y())});
        Xdo({"click", "1"});
        const TXWindow info = AApp.WaitForWindowNamed(QStringLiteral("用户信息"));
        EXPECT_NE(info, 0u) << AApp.Output().toStdString();
        EXPECT_TRUE(AApp.WaitUntilIdle());
        return info;
    }
    // Chooses "退出登录" there: the link sits at (32, 280) of the panel, one line high.
    void ChooseSignOut(TXWindow AInfo) const { ClickAt(AInfo, QPoint(KShadowLeft + 32 + 20, KShadowTop + 280 + 8)); }

    TXvfbSession& Session;
};

} // namespace

TEST(ProgramAccount, AFreshProfileSignsInOverTheWindowTheNextStartAsksNothingAndLeavingTheSignInEnds)
{
    TRefService service;
    ASSERT_TRUE(service.IsRunning()) << service.Error().toStdString();
    service.SeedUser(KEmail, KPassword);
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    UseService(session, service.BaseURL());
    TAccountDesktop desktop(session);

    {
        // A fresh profile: the welcome comes over the main window; its "已有账号，直接登录"
        // (at (300, 320), 220 x 42, of its panel) brings the sign-in.
        TAppProcess app(session, {});
        const TXWindow main = app.WaitForWindowNamed(QStringLiteral("Vantplex"));
        ASSERT_NE(main, 0u) << app.Output().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return app.VisibleWindows().size() == 2; })) << app.Output().toStdString();
        QList<TXWindow> windows = app.VisibleWindows();
        windows.removeAll(main);
        ASSERT_EQ(windows.size(), 1);
        const TXWindow welcome = windows.first();
        EXPECT_TRUE(session.WindowRect(main).contains(session.WindowRect(welcome))) << "over the main window";
        EXPECT_TRUE(desktop.UserAvatar(main).isEmpty()) << "the grey avatar";
        ASSERT_TRUE(app.WaitUntilIdle());
        desktop.ClickAt(welcome, QPoint(KShadowLeft + 300 + 110, KShadowTop + 320 + 21));
        const TXWindow login = app.WaitForWindowNamed(QStringLiteral("登录"));
        ASSERT_NE(login, 0u) << app.Output().toStdString();
        desktop.SignIn(app, login, true);

        // Both close; the avatar is the user's, its hint the e-mail (far wider than "登录").
        EXPECT_TRUE(WaitUntil([&] { return app.VisibleWindows() == QList<TXWindow>{main}; }))
            << app.Output().toStdString();
        QRect avatar;
        ASSERT_TRUE(WaitUntil([&] { return !(avatar = desktop.UserAvatar(main)).isEmpty(); }));
        desktop.Xdo({"mousemove", QString::number(avatar.center().x()), QString::number(avatar.center().y())});
        QRect hint;
        EXPECT_TRUE(WaitUntil([&] { return (hint = desktop.HintUnder(avatar)).width() > 90; })) << hint.width();

        desktop.Xdo({"windowactivate", "--sync", QString::number(main)});
        desktop.Xdo({"key", "alt+F4"});
        ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
        EXPECT_FALSE(app.Crashed());
        EXPECT_EQ(app.ExitCode(), 0);
    }

    {
        // The next start asks nothing: the user is signed in.
        TAppProcess app(session, {});
        const TXWindow main = app.WaitForWindowNamed(QStringLiteral("Vantplex"));
        ASSERT_NE(main, 0u) << app.Output().toStdString();
        ASSERT_TRUE(app.WaitUntilIdle());
        EXPECT_EQ(app.VisibleWindows(), QList<TXWindow>{main});
        ASSERT_TRUE(WaitUntil([&] { return !desktop.UserAvatar(main).isEmpty(); }));

        // A second program starts while the user's information is open: signing out is
        // refused with a message, the user stays.
        {
            const TXWindow info = desktop.OpenUserInfo(app, main);
            ASSERT_NE(info, 0u);
            TAppProcess other(session, {});
            ASSERT_NE(other.WaitForWindowNamed(QStringLiteral("Vantplex")), 0u) << other.Output().toStdString();
            ASSERT_TRUE(other.WaitUntilIdle());
            desktop.ChooseSignOut(info);
            const TXWindow refused = app.WaitForWindowNamed(QStringLiteral("提示"));
            ASSERT_NE(refused, 0u) << app.Output().toStdString();
            ASSERT_TRUE(app.WaitUntilIdle());
            desktop.ClickRedButton(refused);
            EXPECT_TRUE(WaitUntil([&] { return !app.VisibleWindows().contains(refused); }));
            ASSERT_TRUE(app.VisibleWindows().contains(info));
            session.Run("xdotool", {"windowactivate", "--sync", QString::number(info)});
            session.Run("xdotool", {"key", "Escape"});
            EXPECT_TRUE(WaitUntil([&] { return app.VisibleWindows() == QList<TXWindow>{main}; }));
            EXPECT_FALSE(desktop.UserAvatar(main).isEmpty()) << "still signed in";
            for (TXWindow window : other.VisibleWindows())
                other.CloseWindow(window);
            ASSERT_TRUE(other.WaitForExit()) << other.Output().toStdString();
        }

        // Alone: signing out brings the sign-in over the window (the grey avatar behind it).
        desktop.ChooseSignOut(desktop.OpenUserInfo(app, main));
        const TXWindow login = app.WaitForWindowNamed(QStringLiteral("登录"));
        ASSERT_NE(login, 0u) << app.Output().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return desktop.UserAvatar(main).isEmpty(); }));

        // Leaving it (its close button, 30 x 24 at the panel's top right, 12 in) asks; "是"
        // ends the program.
        ASSERT_TRUE(app.WaitUntilIdle());
        const QRect rect = session.WindowRect(login);
        desktop.ClickAt(login, QPoint(rect.width() - KShadowLeft - 12 - 15, KShadowTop + 12 + 12));
        const TXWindow question = app.WaitForWindowNamed(QStringLiteral("提示"));
        ASSERT_NE(question, 0u) << app.Output().toStdString();
        ASSERT_TRUE(app.WaitUntilIdle());
        desktop.ClickRedButton(question);
        ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
        EXPECT_FALSE(app.Crashed());
        EXPECT_EQ(app.ExitCode(), 0);
    }
}
