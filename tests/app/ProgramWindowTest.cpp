// The real program with a project on its command line, on a desktop of its own: the
// maximised window named after the project, its icon, and the page on the work area's fill.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

TEST(ProgramWindow, AProjectOnTheCommandLineOpensInTheMaximisedWindowNamedAfterIt)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = session.Home() + "/p.vx";
    ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));

    TAppProcess app(session, {p});
    const TXWindow window = app.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList states = session.WindowStates(window);
        return states.contains("_NET_WM_STATE_MAXIMIZED_VERT") && states.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
    })) << session.WindowStates(window).join(' ').toStdString();
    // The window carries the program's icon.
    const QString icon = session.Run("xprop", {"-id", QString::number(window), "_NET_WM_ICON"});
    EXPECT_TRUE(icon.startsWith("_NET_WM_ICON(CARDINAL)")) << icon.toStdString();

    // The 1200 x 800 desktop page lies on the grey fill of the work area.
    QImage picture;
    const auto fillShare = [&] {
        picture = session.Grab(window).convertToFormat(QImage::Format_RGB32);
        qint64 fill = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                fill += qRgb(0xC4, 0xC4, 0xC4) == line[x];
        }
        return picture.isNull() ? 0.0 : double(fill) / (double(picture.width()) * picture.height());
    };
    // The interaction panel under the page view leaves it shorter than the page: the page is
    // zoomed out (Ctrl+-, pressed again while a key may have been lost on a busy machine)
    // until the fill shows around it.
    const auto zoomOut = [&] {
        session.Run("xdotool", {"windowactivate", QString::number(window)});
        session.Run("xdotool", {"key", "--clearmodifiers", "ctrl+minus"});
    };
    EXPECT_TRUE(WaitUntil([&] {
        if (fillShare() > 0.02)
            return true;
        zoomOut();
        return false;
    })) << fillShare();

    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
    EXPECT_EQ(app.ExitCode(), 0);
    const QJsonDocument options = QJsonDocument::fromJson(ReadFileBytes(session.VantplexData() + "/options.vko"));
    EXPECT_EQ(options.object().value("app").toObject().value("openFilename").toString(), QString());
}
