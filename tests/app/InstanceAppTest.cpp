// Several real instances of the program on one desktop: handing a project over to the
// instance that has it open, a second window for another project, requests between
// instances, the notice after an unclean exit, bad arguments and a start-up that fails.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "foundation/instances/ProcessTools.h"
#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// A real project file in the session's home folder under the given name.
QString CopyProject(const TXvfbSession& ASession, const QString& AName)
{
    const QString path = ASession.Home() + "/" + AName + ".vx";
    EXPECT_TRUE(CopyFixture("project/archive/basic.vx", path));
    return QFileInfo(path).canonicalFilePath();
}

// The settings value "openFilename" of section "app" as the program left it on disk.
QString StoredOpenFilename(const TXvfbSession& ASession)
{
    const QJsonDocument doc = QJsonDocument::fromJson(ReadFileBytes(ASession.VantplexData() + "/options.vko"));
    return doc.object().value("app").toObject().value("openFilename").toString();
}

bool IsHidden(const TXvfbSession& ASession, TXWindow AWindow)
{
    return ASession.WindowStates(AWindow).contains("_NET_WM_STATE_HIDDEN");
}

// Waits until the program ends, noting whether it ever showed a window meanwhile.
bool EndsWithoutAWindow(TAppProcess& AApp)
{
    bool window = false;
    WaitUntil([&] {
        window = window || !AApp.VisibleWindows().isEmpty();
        return !AApp.IsRunning();
    });
    return !AApp.IsRunning() && !window;
}

// Closes the program's main window and expects an orderly end.
void CloseAndExpectCleanEnd(TAppProcess& AApp, TXWindow AWindow)
{
    AApp.CloseWindow(AWindow);
    const bool ended = AApp.WaitForExit(20000);
    if (!ended) {
        for (TXWindow w : AApp.VisibleWindows())
            ADD_FAILURE() << "window left: " << w << (w == AWindow ? " (main)" : "") << " pid " << AApp.Pid();
    }
    ASSERT_TRUE(ended) << AApp.Output().toStdString();
    EXPECT_FALSE(AApp.Crashed());
    EXPECT_EQ(AApp.ExitCode(), 0);
}

} // namespace

TEST(InstanceApp, TheSameProjectStartedAgainRaisesTheInstanceThatHasItAndEndsWithoutAWindow)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = CopyProject(session, "p");
    ASSERT_TRUE(QDir(session.Home()).mkpath("x"));

    TAppProcess a(session, {p});
    const TXWindow window = a.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << a.Output().toStdString();
    session.Run("xdotool", {"windowminimize", "--sync", QString::number(window)});
    ASSERT_TRUE(WaitUntil([&] { return IsHidden(session, window); }));

    // The same file by another name, relative to the working folder.
    TAppProcess again(session, {"./x/../p.vx"}, session.Home());
    EXPECT_TRUE(EndsWithoutAWindow(again)) << again.Output().toStdString();
    EXPECT_EQ(again.ExitCode(), 0);
    EXPECT_FALSE(again.Crashed());
    EXPECT_TRUE(WaitUntil([&] { return !IsHidden(session, window) && session.ActiveWindow() == window; }))
        << session.WindowStates(window).join(' ').toStdString();
    EXPECT_TRUE(a.IsRunning());
    EXPECT_EQ(a.VisibleWindows(), QList<TXWindow>{window});

    // Another project opens a second window of its own.
    const QString q = CopyProject(session, "q");
    TAppProcess b(session, {q});
    const TXWindow second = b.WaitForWindowNamed("q");
    ASSERT_NE(second, 0u) << b.Output().toStdString();
    EXPECT_NE(second, window);
    EXPECT_NE(b.Pid(), a.Pid());
    EXPECT_EQ(session.WindowName(window), "p");

    {
        SCOPED_TRACE("closing b");
        CloseAndExpectCleanEnd(b, second);
    }
    {
        SCOPED_TRACE("closing a");
        CloseAndExpectCleanEnd(a, window);
    }
}

TEST(InstanceApp, AProjectHandedOverOpensInTheInstanceWithoutADialog)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = CopyProject(session, "p");
    const QString r = CopyProject(session, "r");

    TAppProcess a(session, {p});
    const TXWindow window = a.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << a.Output().toStdString();

    // What SendOpenPath of another instance writes, on a's socket in the session.
    const QString server = session.RuntimeDir() + "/vantplex/instance-" + QString::number(a.Pid());
    ASSERT_TRUE(TProcessTools::SendRequest(server, TProcessTools::OpenPathRequest(r)));
    EXPECT_TRUE(WaitUntil([&] { return session.WindowName(window) == "r"; }))
        << session.WindowName(window).toStdString() << a.Output().toStdString();
    // Nothing asked anything: the window is still the only one.
    EXPECT_EQ(a.VisibleWindows(), QList<TXWindow>{window});
    // The window shows the new name before the instance records the open project, in the
    // same turn of its event loop: a busy machine can let this process look in between.
    EXPECT_TRUE(WaitUntil([&] { return StoredOpenFilename(session) == r; }))
        << StoredOpenFilename(session).toStdString();

    CloseAndExpectCleanEnd(a, window);
    EXPECT_EQ(StoredOpenFilename(session), QString());
}

TEST(InstanceApp, AfterAKillTheNextStartPointsToTheBackupsOnceAndACleanExitNever)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = CopyProject(session, "p");
    const QString q = CopyProject(session, "q");

    struct Case {
        const char* name;
        QString startWith; // the path of the next start ("" for none)
        QString caption;   // its main window's caption
    };
    const Case cases[] = {{"without a path", QString(), "Vantplex"}, {"with a path", q, "q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TAppProcess killed(session, {p});
            ASSERT_NE(killed.WaitForWindowNamed("p"), 0u) << killed.Output().toStdString();
            ASSERT_TRUE(WaitUntil([&] { return StoredOpenFilename(session) == p; }));
            killed.Kill();
        }
        TAppProcess next(session, c.startWith.isEmpty() ? QStringList() : QStringList{c.startWith});
        const TXWindow notice = next.WaitForWindowNamed(QString::fromUtf8("提示"));
        ASSERT_NE(notice, 0u) << next.Output().toStdString();
        session.PressKey(notice, "Return");
        const TXWindow window = next.WaitForWindowNamed(c.caption);
        ASSERT_NE(window, 0u) << next.Output().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return !next.VisibleWindows().contains(notice); }));
        // The mark is written after the notice has gone.
        EXPECT_TRUE(WaitUntil([&] { return StoredOpenFilename(session) == c.startWith; }))
            << StoredOpenFilename(session).toStdString();
        CloseAndExpectCleanEnd(next, window);
    }

    // A clean exit leaves nothing to report: the next start shows its window and no notice,
    // and its requests are served at once (a notice would hold them in its own loop).
    TAppProcess clean(session, {p});
    const TXWindow window = clean.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u);
    CloseAndExpectCleanEnd(clean, window);
    TAppProcess after(session, {});
    const TXWindow plain = after.WaitForWindowNamed("Vantplex");
    ASSERT_NE(plain, 0u);
    const QString server = session.RuntimeDir() + "/vantplex/instance-" + QString::number(after.Pid());
    ASSERT_TRUE(TProcessTools::SendRequest(server, TProcessTools::OpenPathRequest(q)));
    EXPECT_TRUE(WaitUntil([&] { return session.WindowName(plain) == "q"; }));
    EXPECT_EQ(after.VisibleWindows(), QList<TXWindow>{plain});
    CloseAndExpectCleanEnd(after, plain);
}

TEST(InstanceApp, AStartUpThatFailsEndsWithAnErrorCodeAfterSayingSo)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    // The per-user data root is a file: nothing of the program's folders can be made.
    WriteFileBytes(session.VantplexData(), "not a folder");

    TAppProcess app(session, {});
    const TXWindow message = app.WaitForWindowNamed(QString::fromUtf8("提示"));
    ASSERT_NE(message, 0u) << app.Output().toStdString();
    session.PressKey(message, "Return");
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
    EXPECT_NE(app.ExitCode(), 0);
}

TEST(InstanceApp, BadArgumentsLeaveAUsableWindowAndEndWithZero)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    ASSERT_TRUE(QDir(session.Home()).mkpath("folder"));
    WriteFileBytes(session.Home() + "/x.txt", "hello");
    WriteFileBytes(session.Home() + "/z.vx", QByteArray());
    struct Case {
        const char* path; // in the home folder
        bool message;     // whether a message comes first
    };
    const Case cases[] = {{"missing.vx", false}, {"folder", false}, {"x.txt", true}, {"z.vx", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TAppProcess app(session, {session.Home() + "/" + c.path});
        if (c.message) {
            const TXWindow message = app.WaitForWindowNamed(QString::fromUtf8("提示"));
            ASSERT_NE(message, 0u) << app.Output().toStdString();
            session.PressKey(message, "Return");
            EXPECT_TRUE(WaitUntil([&] { return !app.VisibleWindows().contains(message); }));
        }
        const TXWindow window = app.WaitForWindowNamed("Vantplex");
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        EXPECT_EQ(app.VisibleWindows(), QList<TXWindow>{window});
        CloseAndExpectCleanEnd(app, window);
    }
}
