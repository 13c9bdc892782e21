/*
 * Drives the prompts that sit on a main window: a timed toast, a shared info panel, a shared
 * progress indicator and a darkening overlay with a message box. The fixture shows a white 800 x
 * 500 window, registers it as the application's main form and then switches to the fake clock, so
 * toast and indicator times pass through Advance rather than by waiting. Expected positions and
 * colours are worked out from that size and that white. Widgets that may delete themselves are
 * held in QPointers, which turn null once they are gone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "controls/PromptWindows.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"

namespace {

// A shown, active main window for the prompts to sit on.
class PromptWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Main.resize(800, 500);
        QPalette palette = Main.palette();
        // White gives the overlay test a known colour to darken and blend over.
        palette.setColor(QPalette::Window, Qt::white);
        Main.setPalette(palette);
        Main.setAutoFillBackground(true);
        SetApplicationMainForm(&Main);
        Main.show();
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
        TVantClock::UseFakeClock();
    }
    void TearDown() override
    {
        // Main is a member and outlives TearDown, so the panel is released while its parent window
        // still exists.
        TVantClock::UseRealClock();
        TPopInfo::Release();
        SetApplicationMainForm(nullptr);
    }
    // Runs the pending deleteLater calls of all objects and no other posted event, so a QPointer
    // can be checked straight after a fade.
    static void DeleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QWidget Main;
};

// The region a widget was told to paint, gathered.
class TPaintedRegion : public QObject {
public:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        // Regions are united, so several partial paints together can cover an area.
        if (AEvent->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(AEvent)->region();
        // False passes the event on, and the widget still paints itself.
        return false;
    }
    QRegion Painted;
};

} // namespace

TEST_F(PromptWindows, ToastTimeFollowsTheTextLength)
{
    // Lengths on both sides of each step: up to 10 characters give 800 ms, 11 to 20 give 1200, 21
    // to 30 give 2000, 31 to 40 give 3000, and 41 gives 4000.
    struct {
        int Length;
        int Ms;
    } cases[] = {{1, 800},   {10, 800},  {11, 1200}, {20, 1200}, {21, 2000},
                 {30, 2000}, {31, 3000}, {40, 3000}, {41, 4000}};
    for (const auto& c : cases) {
        QPointer<TToast> toast = TToast::Show(QString(c.Length, QChar(0x590D))); // "复" repeated
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->parentWidget(), &Main);
        EXPECT_EQ(toast->Duration(), c.Ms) << c.Length;
        EXPECT_EQ(toast->Timer()->interval(), c.Ms);
        EXPECT_TRUE(toast->Timer()->isActive());
        // Stops one millisecond short, then takes the last one: with 11 characters the toast is
        // still whole at 1199 ms and fading at 1200.
        TVantClock::Advance(c.Ms - 1);
        EXPECT_FALSE(toast->IsFading()) << c.Length;
        TVantClock::Advance(1);
        EXPECT_TRUE(toast->IsFading()) << c.Length;
        TVantClock::Advance(TToast::FadeMs);
        DeleteLaterNow();
        EXPECT_TRUE(toast.isNull()) << c.Length;
    }
    // A given duration wins.
    QPointer<TToast> toast = TToast::Show(QStringLiteral("复制成功"), true, 10, 20, 200, 60, 5000);
    // The four characters alone would have given 800 ms.
    EXPECT_EQ(toast->Duration(), 5000);
    EXPECT_EQ(toast->geometry(), QRect(10, 20, 200, 60));
}

TEST_F(PromptWindows, ToastCentredClickedFadesAndGoes)
{
    QPointer<TToast> toast = TToast::Show(QStringLiteral("复制成功"));
    ASSERT_TRUE(toast);
    // Centred in the window: left 257, top 207.
    EXPECT_EQ(toast->geometry(), QRect((800 - 286) / 2, (500 - 86) / 2, 286, 86));
    EXPECT_TRUE(toast->isVisible());
    // The clock has not moved since Show, so the fade can only come from the click.
    QTest::mouseClick(toast, Qt::LeftButton, {}, QPoint(143, 43));
    EXPECT_TRUE(toast->IsFading());
    TVantClock::Advance(500);
    EXPECT_NEAR(toast->Opacity(), 0.35, 0.02);
    TVantClock::Advance(500);
    DeleteLaterNow();
    EXPECT_TRUE(toast.isNull());
}

TEST_F(PromptWindows, NoToastWithoutACurrentWindow)
{
    Main.hide();
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    SetApplicationMainForm(nullptr);
    // The other window is active, yet with no main form registered that is not enough to carry a
    // toast.
    EXPECT_EQ(TToast::Show(QStringLiteral("复制成功")), nullptr);
}

TEST_F(PromptWindows, PopInfoIsSharedPerWindow)
{
    TPopInfo::Show(&Main, QStringLiteral("正在保存"), QString());
    QPointer<TPopInfo> panel = TPopInfo::Current();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parentWidget(), &Main);
    EXPECT_EQ(panel->geometry(), QRect((800 - 350) / 2, (500 - 120) / 2, 350, 120));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Lab1()->text(), QStringLiteral("正在保存"));
    EXPECT_TRUE(panel->Lab2()->isHidden());

    TPopInfo::Show(&Main, QStringLiteral("正在复制页面"), QStringLiteral("12 / 40"));
    // The same panel is reused for the same window; only its texts change.
    EXPECT_EQ(TPopInfo::Current(), panel.data());
    EXPECT_FALSE(panel->Lab2()->isHidden());
    EXPECT_EQ(panel->Lab2()->text(), QStringLiteral("12 / 40"));

    {
        QWidget second;
        second.resize(400, 300);
        TPopInfo::Show(&second, QStringLiteral("正在导入"));
        // Null without DeleteLaterNow: the old panel is deleted inside Show, not later.
        EXPECT_TRUE(panel.isNull()); // the first window's panel is freed
        EXPECT_EQ(TPopInfo::Current()->parentWidget(), &second);
    }
    // Its window has gone, and the panel with it: the next Show makes a new one.
    EXPECT_EQ(TPopInfo::Current(), nullptr);
    TPopInfo::Show(&Main, QStringLiteral("正在保存"));
    ASSERT_NE(TPopInfo::Current(), nullptr);
    TPopInfo::Release();
    EXPECT_EQ(TPopInfo::Current(), nullptr);
}

TEST_F(PromptWindows, PopInfoPaintsAtOnceAndRunsNoOtherEvents)
{
    // The caller then blocks in its busy step: the panel paints before Show returns, and
    // no queued event (a click, a timer) runs inside it.
    class TPaintCounter : public QObject {
    public:
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++Paints;
            return false;
        }
    } counter;
    TPopInfo::Show(&Main, QStringLiteral("正在保存"));
    // Installed after the first Show, so only paints caused from here on are counted.
    TPopInfo::Current()->installEventFilter(&counter);
    bool queuedRan = false;
    // Posted to the event queue, this stands for a click or timer waiting its turn.
    QMetaObject::invokeMethod(
        &Main, [&] { queuedRan = true; }, Qt::QueuedConnection);
    TPopInfo::Show(&Main, QStringLiteral("正在保存页面"), QStringLiteral("3 / 8"));
    EXPECT_GE(counter.Paints, 1);
    EXPECT_FALSE(queuedRan);
    QCoreApplication::processEvents();
    // Shows that the call really was pending, which gives the false above its meaning.
    EXPECT_TRUE(queuedRan);
}

TEST_F(PromptWindows, ProgressIndicatorIsSharedAndMoves)
{
    TProgressIndicator* indicator = GetProgressIndicator();
    EXPECT_EQ(indicator, GetProgressIndicator());
    QWidget a(&Main), b(&Main);
    a.setGeometry(0, 0, 200, 100);
    b.setGeometry(300, 0, 100, 60);
    a.show();
    b.show();
    indicator->Show(&a);
    EXPECT_EQ(indicator->AniIndicator()->parentWidget(), &a);
    // A 32-pixel indicator centred in 200 x 100: 84 + 32 + 84 across, 34 + 32 + 34 down.
    EXPECT_EQ(indicator->Position(), QPoint(84, 34));
    EXPECT_TRUE(indicator->AniIndicator()->IsAnimating());
    const int angle = indicator->AniIndicator()->Angle();
    TVantClock::Advance(83);
    // One step is 30 degrees in 83 ms; the remainder takes 330 on to 0.
    EXPECT_EQ(indicator->AniIndicator()->Angle(), (angle + 30) % 360);

    indicator->Show(&b, Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(indicator->AniIndicator()->parentWidget(), &b);
    // Flush with the bottom right corner: 100 - 32 and 60 - 32.
    EXPECT_EQ(indicator->Position(), QPoint(68, 28));
    EXPECT_TRUE(a.findChildren<TActivityIndicator*>().isEmpty());

    indicator->Hide();
    EXPECT_FALSE(indicator->AniIndicator()->IsAnimating());
    // Without a parent, the indicator is no longer deleted along with the widget it was shown on.
    EXPECT_EQ(indicator->AniIndicator()->parentWidget(), nullptr);

    // A parent that takes it down with itself: the next Show makes it anew.
    {
        QWidget c(&Main);
        c.resize(64, 64);
        indicator->Show(&c);
    }
    indicator->Show(&a);
    EXPECT_EQ(indicator->Position(), QPoint(84, 34));
    // Detaches the indicator before the local widget a is destroyed.
    indicator->Hide();
}

TEST_F(PromptWindows, OverlayDarkensAFrozenPictureOfTheMainWindow)
{
    TFullScreenAlertWindow overlay;
    // The constructor is given no parent; it finds the registered main form.
    EXPECT_EQ(overlay.parentWidget(), &Main);
    EXPECT_EQ(overlay.geometry(), Main.rect());
    EXPECT_EQ(overlay.Box()->size(), QSize(350, 120));
    EXPECT_EQ(overlay.Box()->geometry().center(), Main.rect().center());
    overlay.SetPrompt(QStringLiteral("正在导出"), QStringLiteral("第 3 页，共 12 页"));
    EXPECT_EQ(overlay.InfoTitle()->text(), QStringLiteral("正在导出"));
    EXPECT_TRUE(overlay.StopButton()->isHidden());

    // Grabbing Main also draws its children, so the picture includes the overlay.
    const QImage shot = Main.grab().toImage();
    const QColor corner = shot.pixelColor(2, 2);
    EXPECT_NEAR(corner.red(), 79, 2);
    EXPECT_NEAR(corner.green(), 79, 2);
    EXPECT_NEAR(corner.blue(), 79, 2);
    // Inside the box: #ECFACF4E over the darkened white.
    const QColor box = shot.pixelColor(overlay.Box()->geometry().topLeft() + QPoint(6, 100));
    // Blends one channel at opacity 0xEC (236 of 255). Red: (250 * 236 + 79 * 19) / 255 = 237.
    auto over = [](int c, int under) { return (c * 0xEC + under * (255 - 0xEC)) / 255; };
    EXPECT_NEAR(box.red(), over(0xFA, 79), 2);
    EXPECT_NEAR(box.green(), over(0xCF, 79), 2);
    EXPECT_NEAR(box.blue(), over(0x4E, 79), 2);

    int cancels = 0;
    overlay.OnCancel = [&] { ++cancels; };
    overlay.SetCanCancel(true);
    EXPECT_FALSE(overlay.StopButton()->isHidden());
    // Leaves 20 pixels to the right of the button and 10 below it in the 350 x 120 box.
    EXPECT_EQ(overlay.StopButton()->geometry(), QRect(264, 86, 66, 24));
    overlay.StopButton()->click();
    EXPECT_EQ(cancels, 1);
}

// A title wider than the box's first width widens the box; one wider than the window allows
// is cut with "…" inside the box; the stop button stays at the box's bottom right.
TEST_F(PromptWindows, TheTitleShowsWholeInItsBoxOrEndsInAnEllipsis)
{
    TFullScreenAlertWindow overlay;
    overlay.SetCanCancel(true);
    // Checks the layout for one title and returns the text actually shown, so the caller can tell
    // a whole title from a cut one.
    const auto inside = [&](const QString& ATitle) {
        overlay.SetPrompt(ATitle, QStringLiteral("正在压缩运行库… 35%"));
        QLabel* title = overlay.InfoTitle();
        const QRect label = title->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), overlay.Box()->size()).contains(label)) << ATitle.toStdString();
        EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), label.width()) << ATitle.toStdString();
        EXPECT_TRUE(overlay.rect().contains(overlay.Box()->geometry())) << ATitle.toStdString();
        // QRect::right() is left + width - 1, hence the extra 1: 329 in a box 350 wide.
        EXPECT_EQ(overlay.StopButton()->geometry().right(), overlay.Box()->width() - 1 - 20);
        return title->text();
    };
    for (const QString& title : {QStringLiteral("正在为你导出演示播放包，请稍候..."),
                                 QStringLiteral("正在为你导出演示播放包，请稍候，运行库第一次要多用些时间...")})
        EXPECT_EQ(inside(title), title);
    const QString endless = QString(200, QChar(0x6F14));
    const QString cut = inside(endless);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // The tool tip keeps the whole title when the label shows it cut.
    EXPECT_EQ(overlay.InfoTitle()->toolTip(), endless);
    EXPECT_EQ(overlay.Box()->width(), overlay.width() - 40);
}

// Told a shorter title, the widened box narrows again: the window paints anew where the
// wider box and its shadow lay, so that no piece of that shadow stays on the screen.
TEST_F(PromptWindows, ANarrowedBoxLeavesNoShadowBehind)
{
    TFullScreenAlertWindow overlay;
    overlay.SetPrompt(QString(30, QChar(0x6F14)), QString());
    const QRect wide = overlay.Box()->geometry();
    // Unless the box really widened, narrowing it would prove nothing.
    ASSERT_GT(wide.width(), 400);
    TPaintedRegion paints;
    overlay.installEventFilter(&paints);
    // Waits for the first paint and then forgets it, so that only repaints after the shorter title
    // count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.Painted.isEmpty(); }, 5000));
    paints.Painted = QRegion();
    overlay.SetPrompt(QStringLiteral("正在导出"), QString());
    ASSERT_EQ(overlay.Box()->width(), 350);
    // Where the wide box's shadow lay (it reaches 11 pixels beyond the box).
    const QRegion shadow = QRegion(wide.adjusted(-11, -11, 11, 11)) - QRegion(overlay.Box()->geometry());
    // The event loop must run for the repaint to arrive; an empty difference means the whole
    // shadow area was painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (shadow - paints.Painted).isEmpty(); }, 3000))
        << "left unpainted: " << (shadow - paints.Painted).boundingRect().x() << ","
        << (shadow - paints.Painted).boundingRect().y() << " " << (shadow - paints.Painted).boundingRect().width()
        << "x" << (shadow - paints.Painted).boundingRect().height();
    // The filter is declared after the overlay and destroyed before it, so it is taken off while
    // both exist.
    overlay.removeEventFilter(&paints);
}
