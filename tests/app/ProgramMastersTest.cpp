// The real program's masters panel on a desktop of its own: the masters button of the top
// bar shows the panel, a right click on the master "M" opens its menu, and "删除" on a
// master that pages still use brings up the window that refuses it.
#include <QFile>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// The library buttons of the top bar: 36 wide, 32 high and two apart, in the order
// components, icons, my libraries, masters; the bar is 44 high.
constexpr int KLibButtonWidth = 36;
constexpr int KLibButtonStep = 38;
constexpr int KLibButtonTop = 6;
constexpr int KMasterButtonIndex = 3;

// The left edge of the checked components button: at the buttons' top edge the bar is of
// one colour but for the frames of checked buttons, and the first frame from the left, 36
// wide, is that of the components button (checked at start). -1 when there is none.
int CheckedLibButtonX(const QImage& APicture)
{
    if (APicture.height() <= KLibButtonTop || APicture.width() < 2)
        return -1;
    const QRgb bar = APicture.pixel(0, KLibButtonTop);
    for (int x = 0; x < APicture.width() / 2; ++x) {
        if (APicture.pixel(x, KLibButtonTop) == bar)
            continue;
        int end = x;
        while (end < APicture.width() && APicture.pixel(end, KLibButtonTop) != bar)
            ++end;
        return end - x == KLibButtonWidth ? x : -1;
    }
    return -1;
}

// The first master's picture in the masters panel: the panel's title row (32 high) lies
// under the top bar, the item's picture below it; the item is white on the panel's grey.
bool MastersPanelShowsAnItem(const QImage& APicture)
{
    return APicture.width() > 60 && APicture.height() > 120 && APicture.pixel(55, 112) == qRgb(0xFF, 0xFF, 0xFF);
}

} // namespace

TEST(ProgramMasters, RemovingAMasterInUseFromItsMenuBringsUpTheWindowThatRefusesIt)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString path = session.Home() + "/masters.vx";
    ASSERT_TRUE(CopyFixture("app/masters.vx", path));

    TAppProcess app(session, {path});
    const TXWindow window = app.WaitForWindowNamed("masters");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    const QString id = QString::number(window);
    const auto xdo = [&](const QStringList& AArguments) { session.Run("xdotool", AArguments); };
    QImage picture;
    const auto grab = [&] { return picture = session.Grab(window).convertToFormat(QImage::Format_RGB32); };

    // The masters button, three to the right of the checked components button.
    int left = -1;
    ASSERT_TRUE(WaitUntil([&] { return (left = CheckedLibButtonX(grab())) >= 0; })) << "no checked library button";
    const int masterX = left + KMasterButtonIndex * KLibButtonStep + KLibButtonWidth / 2;
    const QRect leftPanel(0, 44, 100, 160);
    const QImage components = picture.copy(leftPanel);
    xdo({"mousemove", "--window", id, QString::number(masterX), "22"});
    xdo({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return MastersPanelShowsAnItem(grab()) && picture.copy(leftPanel) != components; }))
        << "the masters panel with M";

    // A right click on M opens the master menu, a window of its own: "重命名" over "删除".
    const QList<TXWindow> before = app.VisibleWindows();
    xdo({"mousemove", "--window", id, "55", "112"});
    xdo({"click", "3"});
    TXWindow menu = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (TXWindow shown : app.VisibleWindows())
            if (!before.contains(shown))
                menu = shown;
        return menu != 0;
    })) << "no menu";
    QRect geometry;
    ASSERT_TRUE(WaitUntil([&] { return (geometry = session.WindowRect(menu)).height() > 0; }));
    xdo({"mousemove", "--window", QString::number(menu), QString::number(geometry.width() / 2),
         QString::number(geometry.height() * 3 / 4)});
    xdo({"click", "1"});

    int found = -1;
    const QString refused = session.Run(
        "timeout", {"60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "无法删除此母版"}, &found);
    EXPECT_EQ(found, 0) << app.Output().toStdString();
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_TRUE(app.IsRunning());
    app.Kill();
}
