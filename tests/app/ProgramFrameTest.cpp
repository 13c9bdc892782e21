// The real program's side panels on a desktop of its own: the left bar dragged to 300, the
// layout button hides and brings back both panels, and the width kept for the next start.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// The left edge of the left bar's grip (a rounded bar of the accent colour, 70 high, in
// the middle of the 5 pixel bar beside the panel): the first column that holds 30 of its
// pixels; -1 when none does.
int LeftGripX(const QImage& APicture)
{
    for (int x = 0; x < APicture.width() / 2; ++x) {
        int grip = 0;
        for (int y = 0; y < APicture.height(); ++y) {
            const QRgb pixel = APicture.pixel(x, y);
            grip += pixel == qRgb(0x41, 0xC7, 0xD6) || pixel == qRgb(0x24, 0x9B, 0xA8);
        }
        if (grip >= 30)
            return x;
    }
    return -1;
}

// Whether the left panel is AWidth wide: its bar's grip lies just right of it.
bool LeftPanelIs(const QImage& APicture, int AWidth)
{
    const int x = LeftGripX(APicture);
    return x >= AWidth && x <= AWidth + 4;
}

// The layout button's centre: the right end of the top bar holds, from the right, a margin
// of 10, the close and full-screen buttons (36 wide), a gap of 10 and the layout button,
// each two apart.
QPoint LayoutButtonCentre(int AWindowWidth)
{
    return {AWindowWidth - 10 - 36 - 2 - 36 - 2 - 10 - 2 - 18, 22};
}

} // namespace

TEST(ProgramFrame, TheLayoutButtonHidesAndBringsBackTheSidePanelsAndTheLeftWidthIsKept)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = session.Home() + "/p.vx";
    ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));

    const auto xdo = [&](const QStringList& AArguments) { session.Run("xdotool", AArguments); };
    QImage picture;
    {
        TAppProcess app(session, {p});
        const TXWindow window = app.WaitForWindowNamed("p");
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        const QString id = QString::number(window);
        const auto grab = [&] { return picture = session.Grab(window).convertToFormat(QImage::Format_RGB32); };
        ASSERT_TRUE(WaitUntil([&] { return LeftPanelIs(grab(), 110); })) << "the left panel at 110";

        // The left bar (110 to 115, its grip in the middle) dragged from near its top to 300.
        xdo({"mousemove", "--window", id, "112", "90"});
        xdo({"mousedown", "1"});
        xdo({"mousemove", "--window", id, "200", "90"});
        xdo({"mousemove", "--window", id, "302", "90"});
        xdo({"mouseup", "1"});
        ASSERT_TRUE(WaitUntil([&] { return LeftPanelIs(grab(), 300); })) << "the left panel at 300";

        const QPoint button = LayoutButtonCentre(picture.width());
        const auto clickLayout = [&] {
            xdo({"mousemove", "--window", id, QString::number(button.x()), QString::number(button.y())});
            xdo({"click", "1"});
        };
        clickLayout();
        EXPECT_TRUE(WaitUntil([&] { return LeftPanelIs(grab(), 0); })) << "both panels hidden";
        clickLayout();
        EXPECT_TRUE(WaitUntil([&] { return LeftPanelIs(grab(), 300); })) << "both panels back, the left 300 wide";

        app.CloseWindow(window);
        ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
        EXPECT_FALSE(app.Crashed());
    }
    const QJsonDocument options = QJsonDocument::fromJson(ReadFileBytes(session.VantplexData() + "/options.vko"));
    EXPECT_EQ(options.object().value("interface").toObject().value("leftPanelExpandWidth").toInt(), 300);

    TAppProcess again(session, {p});
    const TXWindow window = again.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << again.Output().toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        picture = session.Grab(window).convertToFormat(QImage::Format_RGB32);
        return LeftPanelIs(picture, 300);
    })) << "the next start shows the left panel 300 wide";
    again.CloseWindow(window);
    EXPECT_TRUE(again.WaitForExit());
}
