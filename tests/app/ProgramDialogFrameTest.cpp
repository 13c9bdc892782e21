// The program's dialogs on a desktop without a compositing manager (Xvfb with openbox
// alone): a dialog is drawn opaque, without the black room a translucent shadow leaves
// there. The picture of the save question goes to the gallery (build/gallery).
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Whether a pixel is black or nearly so.
bool IsDark(QRgb APixel)
{
    return qRed(APixel) < 40 && qGreen(APixel) < 40 && qBlue(APixel) < 40;
}

} // namespace

TEST(ProgramDialogFrame, TheSaveQuestionWithoutACompositorShowsNoBlackAroundTheDialog)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    // No compositing manager runs here: openbox alone owns no "_NET_WM_CM_S0".
    session.ChooseLookBeforehand();
    const QString p = session.Home() + "/p.vx";
    ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));

    TAppProcess app(session, {p});
    const TXWindow window = app.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    WaitUntil([&] {
        session.Run("xdotool", {"windowactivate", QString::number(window)});
        return session.ActiveWindow() == window;
    });
    // A button added over the page, then Ctrl+W: the project is modified, the question comes.
    session.Run("xdotool", {"mousemove", "--window", QString::number(window), "700", "450", "key", "b"});
    ASSERT_TRUE(app.WaitUntilIdle());
    session.Run("xdotool", {"key", "--clearmodifiers", "ctrl+w"});
    const TXWindow question = app.WaitForWindowNamed(QStringLiteral("保存"));
    ASSERT_NE(question, 0u) << app.Output().toStdString();
    ASSERT_TRUE(app.WaitUntilIdle());
    QImage picture;
    // Painted once it is mapped: the first grabs may come before its first paint.
    EXPECT_TRUE(WaitUntil([&] {
        picture = session.Grab(question).convertToFormat(QImage::Format_RGB32);
        return !picture.isNull() && !IsDark(picture.pixel(picture.width() / 2, picture.height() / 2));
    }));
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QStringLiteral(VANTPLEX_BINARY_DIR "/gallery"));
    picture.save(QStringLiteral(VANTPLEX_BINARY_DIR "/gallery/save-question-without-compositor.png"));

    // The outer band of the window (where a shadow's room would be) holds no black pixel.
    int dark = 0;
    const int band = 6;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool edge = x < band || y < band || x >= picture.width() - band || y >= picture.height() - band;
            dark += edge && IsDark(picture.pixel(x, y));
        }
    EXPECT_EQ(dark, 0) << picture.width() << "x" << picture.height();
    app.Kill();
}
