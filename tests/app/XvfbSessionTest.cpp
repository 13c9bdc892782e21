// The harness of the program-level tests: its own X server and window manager, fresh
// per-user folders, and the real program in it.
#include <QDir>
#include <QFileInfo>
#include <QFile>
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

// The script a person runs from the source folder builds what is missing and starts the
// program in its place. The build itself is not repeated here: stand-ins for cmake and
// dpkg-query (first on the PATH) note how the script calls them and report everything
// installed and built.
TEST(XvfbSession, TheRunScriptStartsTheProgram)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    const QString tools = session.Root() + "/tools";
    const QString calls = session.Root() + "/calls.txt";
    ASSERT_TRUE(QDir().mkpath(tools));
    const auto standIn = [&](const QString& AName, const QString& ABody) {
        QFile file(tools + "/" + AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\necho \"" + AName + " $*\" >> '" + calls + "'\n" + ABody + "\n").toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    standIn("cmake", "exit 0");
    standIn("dpkg-query", "printf 'install ok installed'");
    // The build folder as the script expects it: configured, with the program in bin/.
    const QString buildDir = QFileInfo(AppBinary()).absolutePath() + "/..";
    ASSERT_TRUE(QFileInfo::exists(buildDir + "/build.ninja"));

    QProcessEnvironment environment = session.Environment();
    environment.insert("PATH", tools + ":" + environment.value("PATH"));
    environment.insert("VANTPLEX_BUILD_DIR", buildDir);
    TAppProcess app(session, "bash", {QString(VANTPLEX_SOURCE_DIR) + "/scripts/run.sh"}, environment);
    const TXWindow window = app.WaitForWindowNamed("Vantplex");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    QFile noted(calls);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(noted.readAll()).contains("cmake --build " + buildDir));
    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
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
