// The real program's main menus on a desktop of its own: a click on the logo opens the quick
// menu under it, a click on the button beside it the main menu, and Escape closes them.
#include <QRect>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Where the pointer is on the screen.
QPoint MouseAt(const TXvfbSession& ASession)
{
    QPoint point;
    for (const QString& line : ASession.Run("xdotool", {"getmouselocation", "--shell"}).split('\n')) {
        if (line.startsWith("X="))
            point.setX(line.section('=', 1).toInt());
        else if (line.startsWith("Y="))
            point.setY(line.section('=', 1).toInt());
    }
    return point;
}

} // namespace

TEST(ProgramMenus, AClickOnTheLogoOpensTheQuickMenuUnderItAndTheNextButtonTheMainMenu)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = session.Home() + "/p.vx";
    ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));

    TAppProcess app(session, {p});
    const TXWindow window = app.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    const QString id = QString::number(window);
    const auto xdo = [&](const QStringList& AArguments) { session.Run("xdotool", AArguments); };
    ASSERT_TRUE(app.WaitUntilIdle());

    // The logo (34 x 32 after a margin of 10) and the main-menu button beside it.
    const struct {
        const char* Name;
        int X;
    } buttons[] = {{"logo", 27}, {"main menu", 10 + 34 + 2 + 17}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.Name);
        const QList<TXWindow> before = app.VisibleWindows();
        xdo({"mousemove", "--window", id, QString::number(button.X), "22"});
        xdo({"click", "1"});
        TXWindow menu = 0;
        ASSERT_TRUE(WaitUntil([&] {
            for (TXWindow shown : app.VisibleWindows())
                if (!before.contains(shown))
                    menu = shown;
            return menu != 0;
        })) << "a menu opens";
        // Under the button: its left edge at the button's, its top at the button's bottom (the
        // button is 32 high in the 44 high top bar: 16 below the point clicked).
        const QRect rect = session.WindowRect(menu);
        const QPoint mouse = MouseAt(session);
        EXPECT_NEAR(rect.left(), mouse.x() - 17, 3);
        EXPECT_NEAR(rect.top(), mouse.y() + 16, 3);
        EXPECT_GT(rect.height(), 100);
        xdo({"key", "Escape"});
        EXPECT_TRUE(WaitUntil([&] { return !app.VisibleWindows().contains(menu); })) << "Escape closes it";
    }

    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
}
