// The real program's window on a desktop of its own: started maximised with a project, sent
// to the task bar and brought back, it is maximised again.
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

// Takes a real window through three states in order: maximised at start, hidden after a minimise
// request, then maximised and active again. Each request is carried out by the window manager at
// its own pace, so the test polls the window's states after each one. Without the wait for the
// hidden state, the last check could pass on the state from before the minimising.
TEST(ProgramWindowState, AMaximisedWindowComesBackMaximisedFromTheTaskBar)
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
    const auto states = [&] { return session.WindowStates(window).join(QLatin1Char(' ')).toStdString(); };
    // A window in the task bar can keep both maximised states, so the hidden state must be absent
    // as well before it counts as back.
    const auto maximised = [&] {
        const QStringList list = session.WindowStates(window);
        return list.contains("_NET_WM_STATE_MAXIMIZED_VERT") && list.contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
            !list.contains("_NET_WM_STATE_HIDDEN");
    };
    ASSERT_TRUE(WaitUntil(maximised)) << "started maximised: " << states();

    session.Run("xdotool", {"windowminimize", id});
    ASSERT_TRUE(WaitUntil([&] { return session.WindowStates(window).contains("_NET_WM_STATE_HIDDEN"); }))
        << "minimised: " << states();
    ASSERT_TRUE(app.WaitUntilIdle());

    session.Run("xdotool", {"windowactivate", id});
    EXPECT_TRUE(WaitUntil(maximised)) << "maximised again: " << states();
    EXPECT_TRUE(WaitUntil([&] { return session.ActiveWindow() == window; }));

    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
}
