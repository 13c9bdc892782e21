// The real program on a fresh profile: Ctrl+Shift+N brings the new-project dialog, a click
// on the tablet picture and Enter make a tablet project, whose first showing asks for the
// look once.
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"

using namespace vantplex::test;

namespace {

QString NewProjectProbeBinary()
{
    return QStringLiteral(VANTPLEX_APP_PROBE);
}

// The window's size as xwininfo reports it.
QSize XWindowSize(const TXvfbSession& ASession, TXWindow AWindow)
{
    const QString info = ASession.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(AWindow)});
    QSize size;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1String("Width:")))
            size.setWidth(text.mid(6).trimmed().toInt());
        else if (text.startsWith(QLatin1String("Height:")))
            size.setHeight(text.mid(7).trimmed().toInt());
    }
    return size;
}

} // namespace

TEST(ProgramNewProject, ATabletProjectFromTheDialogAndTheLookChooserOfTheFirstProject)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    TAppProcess app(session, NewProjectProbeBinary(), {}, session.Environment());
    const TXWindow main = app.WaitForWindowNamed(QStringLiteral("Vantplex"));
    ASSERT_NE(main, 0u) << app.Output().toStdString();
    EXPECT_TRUE(app.WaitUntilIdle());

    session.PressKey(main, QStringLiteral("ctrl+shift+n"));
    const TXWindow dialog = app.WaitForWindowNamed(QStringLiteral("新建项目"));
    ASSERT_NE(dialog, 0u) << app.Output().toStdString();
    // No compositing manager runs here: the window is the designed panel alone, without
    // the room for a shadow.
    EXPECT_EQ(XWindowSize(session, dialog), QSize(886, 496));
    EXPECT_TRUE(app.WaitUntilIdle());

    // The tablet picture: second of the row that starts 83 into the panel, 120 x 150 from
    // 62 down.
    session.Run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(dialog),
                 QStringLiteral("293"), QStringLiteral("137"), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(app.WaitUntilIdle());
    session.PressKey(dialog, QStringLiteral("Return"));

    const TXWindow chooser = app.WaitForWindowNamed(QStringLiteral("提示"));
    ASSERT_NE(chooser, 0u) << app.Output().toStdString();
    EXPECT_TRUE(app.WaitUntilIdle());
    session.PressKey(chooser, QStringLiteral("Return"));

    EXPECT_TRUE(WaitUntil([&] { return session.WindowName(main) == QStringLiteral("项目"); }))
        << session.WindowName(main).toStdString();
    EXPECT_TRUE(app.WaitUntilIdle());
    EXPECT_EQ(app.Ask(QStringLiteral("status")), QStringLiteral("项目 - 首页 [ 3 : 4 ]"));
    EXPECT_EQ(app.Ask(QStringLiteral("count")), QStringLiteral("0"));

    app.Kill();
}
