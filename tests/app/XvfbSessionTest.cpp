// The harness of the program-level tests: its own X server and window manager, fresh
// per-user folders, and the real program in it.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"

using namespace vantplex::test;

TEST(XvfbSession, TheProgramShowsItsMaximisedWindowAndEndsWhenItIsClosed)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    EXPECT_TRUE(session.Display().startsWith(":"));
    EXPECT_FALSE(QFileInfo::exists(session.VantplexData()));

    TAppProcess app(session, {});
    const TXWindow window = app.WaitForWindowNamed("Vantplex");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList states = session.WindowStates(window);
        return states.contains("_NET_WM_STATE_MAXIMIZED_VERT") && states.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
    })) << session.WindowStates(window).join(' ').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return session.ActiveWindow() == window; }));
    const QImage picture = session.Grab(window);
    EXPECT_FALSE(picture.isNull());

    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
    EXPECT_EQ(app.ExitCode(), 0) << app.Output().toStdString();
}

TEST(XvfbSession, TwoSessionsHaveTheirOwnDisplaysAndFolders)
{
    TXvfbSession first;
    TXvfbSession second;
    ASSERT_TRUE(first.IsReady()) << first.Failure().toStdString();
    ASSERT_TRUE(second.IsReady()) << second.Failure().toStdString();
    EXPECT_NE(first.Display(), second.Display());
    EXPECT_NE(first.DataHome(), second.DataHome());
    EXPECT_EQ(QFileInfo(first.RuntimeDir()).permissions() & 0x0077, 0);
}
