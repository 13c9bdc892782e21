// The image cursor, the action with its shortcut text and the clipboard routines.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "controls/AcrossAction.h"
#include "controls/ClipboardText.h"
#include "controls/CustomCursor.h"
#include "foundation/core/SysUtils.h"

// One cursor instance is shared through static calls and is a child of the registered main form,
// so the form is registered and shown before the first GetCustomCursor.
TEST(CustomCursor, FollowsTheMouseByItsHotSpot)
{
    QWidget main;
    main.resize(400, 300);
    main.move(30, 40);
    SetApplicationMainForm(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    TCustomCursor* cursor = TCustomCursor::GetCustomCursor();
    EXPECT_EQ(cursor, TCustomCursor::GetCustomCursor());
    EXPECT_EQ(cursor->parentWidget(), &main);
    EXPECT_TRUE(cursor->testAttribute(Qt::WA_TransparentForMouseEvents));
    TCustomCursor::Close(); // before any Show: nothing
    EXPECT_TRUE(cursor->isHidden());

    QImage picture(24, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    TCustomCursor::SetCursor(picture, 8, 4);
    EXPECT_EQ(cursor->size(), QSize(24, 20));
    TCustomCursor::Show(100, 100);
    EXPECT_TRUE(cursor->isVisible());
    // Show takes the mouse position, and the hot spot is subtracted from it: 100 - 8 = 92 and 100
    // - 4 = 96.
    EXPECT_EQ(cursor->mapToGlobal(QPoint(0, 0)), QPoint(92, 96));
    TCustomCursor::Close();
    TCustomCursor::Close();
    EXPECT_TRUE(cursor->isHidden());

    // A file that is no picture: an error, and the picture's size and hot spot stay.
    QTemporaryDir dir;
    const QString bad = dir.filePath("cursor.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_THROW(TCustomCursor::SetCursor(bad, 1, 1), EBitmapLoadError);
    EXPECT_EQ(TCustomCursor::Size(), QSizeF(24, 20));
    EXPECT_EQ(TCustomCursor::Offset(), QPointF(8, 4));

    // Qt deletes children with their parent and the cursor is a child of main, so the shared
    // instance is released and the form unregistered while main still exists.
    TCustomCursor::Release();
    SetApplicationMainForm(nullptr);
}

TEST(AcrossAction, ShortcutSwitchesOffAndOn)
{
    QWidget window;
    TAcrossAction action(QStringLiteral("复制"));
    // The shortcut works through a widget that holds the action; without addAction the key presses
    // below would trigger nothing.
    window.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    action.SetWinShortCut(QKeySequence(Qt::CTRL | Qt::Key_D));
    action.SetMacShortCut(QKeySequence(Qt::META | Qt::Key_D));
    // The Windows sequence has to be the active one even though the Mac one was set after it.
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(action.ShortCutText(), QKeySequence(Qt::CTRL | Qt::Key_D).toString(QKeySequence::NativeText));
    EXPECT_FALSE(action.ShortCutText().isEmpty());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);

    // Switching off empties the text and stops the key, but the sequence is remembered: switching
    // on again brings back Ctrl+D without another SetWinShortCut.
    action.SetIsUseShortCut(false);
    EXPECT_EQ(action.ShortCutText(), "");
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);

    action.SetIsUseShortCut(true);
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(triggered, 2);

    TAcrossAction none;
    EXPECT_TRUE(none.IsUseShortCut());
    EXPECT_EQ(none.ShortCutText(), "");
    EXPECT_EQ(ShortcutToText(QKeySequence()), "");
}

TEST(ClipboardText, RoundTripsText)
{
    // The line break has to come back as \r\n, and the null string passes because QString compares
    // null and empty as equal.
    for (const QString& text : {QStringLiteral("第一行\r\n第二行"), QStringLiteral("#FF41C7D6"), QString()}) {
        EXPECT_TRUE(SetClipboardText(text));
        EXPECT_EQ(GetClipboardText(), text);
    }
}
