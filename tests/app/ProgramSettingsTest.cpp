// The real program's shortcut list and options dialog on a desktop of their own: Ctrl+F1
// brings the list (640 wide, three quarters of the screen high) and Escape closes it; a
// click on the top bar's options button brings "选项" (900 x 620), where ticking
// "显示网格" shows the grid on the page behind the dialog and stores the option.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// The room a dialog's window keeps around its panel for the drop shadow (left and right;
// top and bottom): none on the test's desktop, where no compositing manager runs and the
// dialogs are drawn opaque; and the height its button row adds.
constexpr int KDialogShadowWidth = 0;
constexpr int KDialogShadowHeight = 0;
constexpr int KDialogButtonRowHeight = 50;

QSize WindowSize(const TXvfbSession& ASession, TXWindow AWindow)
{
    const QString info = ASession.Run("xwininfo", {"-id", QString::number(AWindow)});
    const auto number = [&](const char* AName) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(QLatin1String(AName))).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return {number("Width"), number("Height")};
}

bool Near(QRgb APixel, QRgb AColour, int ATolerance = 14)
{
    return std::abs(qRed(APixel) - qRed(AColour)) <= ATolerance &&
        std::abs(qGreen(APixel) - qGreen(AColour)) <= ATolerance &&
        std::abs(qBlue(APixel) - qBlue(AColour)) <= ATolerance;
}

// The top-left corners of the check boxes' 16-pixel squares (a one-pixel outline at 1 and
// 14 in the border colour of one of their looks: plain, focused, ticked, ticked hovered).
QList<QPoint> CheckBoxIndicators(const QImage& APicture)
{
    const QRgb borders[] = {qRgb(0xBF, 0xBF, 0xBF), qRgb(0x2F, 0xB5, 0xC9), qRgb(0x27, 0xA3, 0xB6)};
    QList<QPoint> found;
    for (int y = 0; y + 16 <= APicture.height(); ++y) {
        for (int x = 1; x + 16 <= APicture.width(); ++x) {
            const QRgb edge = APicture.pixel(x + 1, y + 8);
            const auto border = std::find_if(std::begin(borders), std::end(borders),
                                             [&](QRgb AColour) { return Near(edge, AColour, 6); });
            if (border == std::end(borders))
                continue;
            const bool square = Near(APicture.pixel(x + 14, y + 8), *border, 6) &&
                Near(APicture.pixel(x + 8, y + 1), *border, 6) && Near(APicture.pixel(x + 8, y + 14), *border, 6) &&
                !Near(APicture.pixel(x, y + 8), *border, 6) && !Near(APicture.pixel(x + 15, y + 8), *border, 6);
            if (square)
                found << QPoint(x, y);
        }
    }
    return found;
}

// The centre of the top bar's options button: the last light glyph left of the first
// glyph in the accent colour (the ticked components button). Light glyphs on the dark bar
// are the logo's mark, the name and the file, undo and options buttons.
QPoint OptionsButtonCentre(const QImage& ATopBar)
{
    const auto light = [](QRgb APixel) { return qRed(APixel) > 170 && qGreen(APixel) > 170 && qBlue(APixel) > 170; };
    const auto accent = [](QRgb APixel) { return qRed(APixel) < 120 && qGreen(APixel) > 160 && qBlue(APixel) > 180; };
    int start = -1, end = -1, lastStart = -1, lastEnd = -1;
    for (int x = 50; x < ATopBar.width(); ++x) {
        bool isLight = false, isAccent = false;
        for (int y = 12; y <= 32; ++y) {
            isLight = isLight || light(ATopBar.pixel(x, y));
            isAccent = isAccent || accent(ATopBar.pixel(x, y));
        }
        if (isAccent)
            break;
        if (!isLight)
            continue;
        if (end >= 0 && x - end <= 4)
            end = x;
        else
            start = end = x;
        lastStart = start;
        lastEnd = end;
    }
    return lastStart < 0 ? QPoint() : QPoint((lastStart + lastEnd) / 2, 22);
}

// The pixels of the grid's colour outside the dialog's rectangle.
int GridPixelsOutside(const QImage& AScreen, const QRect& ADialog)
{
    int count = 0;
    for (int y = 0; y < AScreen.height(); ++y)
        for (int x = 0; x < AScreen.width(); ++x)
            count += !ADialog.contains(x, y) && AScreen.pixel(x, y) == qRgb(0xEB, 0xEB, 0xEB);
    return count;
}

} // namespace

TEST(ProgramSettings, CtrlF1ListsTheShortcutsAndTheOptionsButtonShowsTheGridBehindTheDialog)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = session.Home() + "/p.vx";
    ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));
    const auto xdo = [&](const QStringList& AArguments) { session.Run("xdotool", AArguments); };

    TAppProcess app(session, {p});
    const TXWindow window = app.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    ASSERT_TRUE(app.WaitUntilIdle());
    const int screenHeight = session.Grab().height();

    // Ctrl+F1: the shortcut list; Escape closes it.
    xdo({"windowactivate", "--sync", QString::number(window)});
    xdo({"key", "--clearmodifiers", "ctrl+F1"});
    const TXWindow list = app.WaitForWindowNamed(QStringLiteral("Vantplex 快捷键"));
    ASSERT_NE(list, 0u) << app.Output().toStdString();
    EXPECT_EQ(WindowSize(session, list),
              QSize(640 + KDialogShadowWidth, screenHeight * 3 / 4 + KDialogShadowHeight + KDialogButtonRowHeight));
    ASSERT_TRUE(app.WaitUntilIdle());
    xdo({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !app.VisibleWindows().contains(list); })) << "Escape closes the list";

    // The options button of the top bar.
    const QPoint button = OptionsButtonCentre(session.Grab(window).convertToFormat(QImage::Format_RGB32));
    ASSERT_FALSE(button.isNull());
    xdo({"mousemove", "--window", QString::number(window), QString::number(button.x()), QString::number(button.y())});
    xdo({"click", "1"});
    const TXWindow options = app.WaitForWindowNamed(QStringLiteral("选项"));
    ASSERT_NE(options, 0u) << app.Output().toStdString();
    EXPECT_EQ(WindowSize(session, options),
              QSize(900 + KDialogShadowWidth, 620 + KDialogShadowHeight + KDialogButtonRowHeight));
    ASSERT_TRUE(app.WaitUntilIdle());

    // "显示网格": the third check box of the page category's column.
    const QRect dialogRect = session.WindowRect(options);
    const int gridBefore = GridPixelsOutside(session.Grab().convertToFormat(QImage::Format_RGB32), dialogRect);
    QList<QPoint> boxes = CheckBoxIndicators(session.Grab(options).convertToFormat(QImage::Format_RGB32));
    ASSERT_GE(boxes.size(), 3);
    const int column = std::min_element(boxes.begin(), boxes.end(), [](const QPoint& a, const QPoint& b) {
                           return a.x() < b.x();
                       })->x();
    boxes.removeIf([&](const QPoint& APoint) { return std::abs(APoint.x() - column) > 2; });
    std::sort(boxes.begin(), boxes.end(), [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
    ASSERT_GE(boxes.size(), 3);
    const QPoint showGrid = boxes.at(2) + QPoint(8, 8);
    xdo({"mousemove", "--window", QString::number(options), QString::number(showGrid.x()),
         QString::number(showGrid.y())});
    xdo({"click", "1"});
    EXPECT_TRUE(WaitUntil([&] {
        return GridPixelsOutside(session.Grab().convertToFormat(QImage::Format_RGB32), dialogRect) > gridBefore + 200;
    })) << "the grid shows on the page behind the dialog";
    EXPECT_TRUE(WaitUntil([&] {
        const QJsonDocument stored = QJsonDocument::fromJson(ReadFileBytes(session.VantplexData() + "/options.vko"));
        return stored.object().value("pageworker").toObject().value("isShowGrid").toBool();
    })) << "options.vko holds isShowGrid true";

    xdo({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !app.VisibleWindows().contains(options); })) << "Escape closes the options";
    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
}
