// The colour drop-down box: its layout, the order in which it commits and reports a
// colour, hover previews, the recent colours and favourites, and opening and closing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <functional>

#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"

#include "ColorTestHelpers.h"

namespace {

// The grid's cell under a point of the grid.
TColorBlock* ColourGridCell(TUxComboColorBox& ABox, int AX, int AY)
{
    // The point is relative to the grid, not to the panel. The result is null when there is no
    // child at the point or the child is not a colour block, so a caller with a new point should
    // check it.
    return dynamic_cast<TColorBlock*>(ABox.ColorGrid()->childAt(AX, AY));
}

// Waits for the deferred commit.
bool ColourCommitSettled(TUxComboColorBox& ABox)
{
    // The wait has to run the event loop, since the commit is carried out from there. It gives
    // false after five seconds, which callers assert on so that a lost commit fails instead of
    // hanging.
    return QTest::qWaitFor([&] { return !ABox.SyncThreadDoing(); }, 5000);
}

// Counts what a box reports. Watch replaces handlers set earlier and does not reset the counts, so
// tests attach it after the starting colour is set. The handlers keep a pointer to this object and
// to the box, so it must stay in place while the box can still report.
struct TColourBoxEvents {
    int Changing = 0;
    int Changed = 0;
    // Read from the box inside the event, which shows that the new colour is already in place when
    // the change is reported. Comparing with a list of one entry checks the number of events and
    // the value together.
    QList<TAlphaColor> ChangedColors;
    void Watch(TUxComboColorBox& ABox)
    {
        ABox.OnChanging = [this](QObject*) { ++Changing; };
        ABox.OnChanged = [this, &ABox](QObject*) {
            ++Changed;
            ChangedColors << ABox.Color();
        };
    }
};

} // namespace

// Checks the layout without opening a window: asking for the panel is enough to get it laid out,
// and isVisibleTo tells whether a part would show if the panel did.
TEST(ComboColorBox, DropDownSizesFollowTheSectionsShown)
{
    // A plain picker: no recent colours, no gradient, nothing expanded.
    TUxComboColorBox plain;
    plain.SetIsUseGradient(false);
    EXPECT_EQ(plain.Panel()->size(), QSize(282, 238));
    EXPECT_EQ(plain.ColorGrid()->pos(), QPoint(10, 42));
    EXPECT_FALSE(plain.FillKindCombobox()->isVisibleTo(plain.Panel()));

    // The gradient editor shown.
    TUxComboColorBox gradient;
    // Offering gradients is the default and adds 32 pixels to the plain 238, even while the fill
    // is solid. An actual gradient adds its editor, 46 more, which gives 316.
    EXPECT_EQ(gradient.Panel()->size(), QSize(282, 270));
    gradient.SetGradient(TFillGradient{0xFFFF0000u, 0xFF0000FFu, 0, 1, 90});
    EXPECT_EQ(gradient.Panel()->size(), QSize(282, 316));
    EXPECT_TRUE(gradient.GradientWorker()->isVisibleTo(gradient.Panel()));
    // The editor takes the place where the grid stood in the plain picker.
    EXPECT_EQ(gradient.GradientWorker()->pos(), QPoint(10, 42));
    EXPECT_EQ(gradient.FillKindCombobox()->currentIndex(), 1);

    // The inspector's box: recent colours and both favourites open, gradient off.
    TUxComboColorBox inspector;
    QList<TColorValue> recent, project, local;
    inspector.SetLocalRecentColors(&recent);
    inspector.SetProjectFavoriteColors(&project);
    inspector.SetLocalFavoriteColors(&local);
    inspector.SetIsUseGradient(false);
    inspector.SetShowRecentColors(true);
    inspector.SetShowFavoriteolors(true);
    int modeChanges = 0;
    inspector.OnExpandModeChange = [&](QObject*) { ++modeChanges; };
    inspector.SetExpandModes({emFavorite, emGlobalFavorite});
    // Two sections were opened by one call, and that counts as one change.
    EXPECT_EQ(modeChanges, 1);
    // The sections add up from y 258: a 20-pixel header puts the project list at 278, its 50
    // pixels end at the split line at 328, the next header puts the local list at 348, and another
    // 50 end the panel at 398.
    EXPECT_EQ(inspector.ProjectFavColorSelector()->pos(), QPoint(10, 278));
    EXPECT_EQ(inspector.LocalFavColorSelector()->pos(), QPoint(10, 348));
    EXPECT_EQ(inspector.FavPanelSplitLine()->geometry(), QRect(10, 328, 262, 1));
    EXPECT_EQ(inspector.Panel()->size(), QSize(282, 398));
    EXPECT_EQ(inspector.RecentColorSelector()->pos(), QPoint(10, 10));

    // The headers toggle their sections; the more button the colour area.
    struct {
        TUxColorBoxExpandModes Modes;
        // Expected panel height, written as a sum of its parts. With both lists closed the 50 is
        // two headers of 20 and a margin of 10; with the project list open it is 258 + 20 + 50 +
        // 20 + 10 = 358.
        int Height;
    } const cases[] = {
        {{}, 258 + 50},                          // both headers, nothing open
        {{emAdvance}, 258 + 128 + 50},           // the colour area alone
        {{emFavorite}, 258 + 20 + 50 + 20 + 10}, // project open, local closed
        {{emAdvance, emFavorite, emGlobalFavorite}, 398 + 128},
    };
    for (const auto& c : cases) {
        // Replaces the whole set of open sections, so the cases do not build on each other. The
        // bits of the set in the message tell which case failed.
        inspector.SetExpandModes(c.Modes);
        EXPECT_EQ(inspector.Panel()->height(), c.Height) << c.Modes.Bits();
    }
    // Starts from nothing open, so that a press on a header opens its section. The presses then
    // add up until all three are open, which gives 526. One header is pressed on its label, the
    // other on its button, so both ways are covered.
    inspector.SetExpandModes({});
    colortest::PressAndRelease(inspector.ProjectFavPanelSwithLabel());
    EXPECT_TRUE(inspector.ExpandModes().Contains(emFavorite));
    colortest::PressAndRelease(inspector.LocalFavPanelSwithButton());
    EXPECT_TRUE(inspector.ExpandModes().Contains(emGlobalFavorite));
    colortest::PressAndRelease(inspector.MoreButton());
    EXPECT_TRUE(inspector.ExpandModes().Contains(emAdvance));
    EXPECT_TRUE(inspector.AdvPanel()->isVisibleTo(inspector.Panel()));
    // The colour area opens above the favourites, at the y where their first header stood, and
    // pushes them down by its 128 pixels.
    EXPECT_EQ(inspector.AdvPanel()->pos(), QPoint(10, 258));
    EXPECT_EQ(inspector.Panel()->height(), 398 + 128);

    // Without the favourite sections the colour area leaves a 10-pixel margin.
    plain.SetExpandModes({emAdvance});
    EXPECT_EQ(plain.Panel()->height(), 238 + 128 + 10);
}

// Follows one SetColor call through its order: nothing happens for an unchanged colour; otherwise
// the change is reported first and the previous values are overwritten afterwards.
TEST(ComboColorBox, SettingTheColourReportsOnceWithThePreviousValues)
{
    TUxComboColorBox box;
    box.SetColor(0xFF102030u);
    TColourBoxEvents events;
    events.Watch(box);
    QList<TColorValue> previous{TColorValue{0xFF102030u, FtSolid, {}}, TColorValue{0xFFFFFFFFu, FtSolid, {}}};
    box.SetPrevColors(&previous);
    box.SetPrevColors(nullptr); // ignored
    ASSERT_EQ(box.PrevColors().size(), 2);

    // The colour the box already has: setting it again reports neither kind of event.
    box.SetColor(0xFF102030u);
    EXPECT_EQ(events.Changed, 0);
    EXPECT_EQ(events.Changing, 0);

    QList<TAlphaColor> seenDuring;
    // Takes the place of the handler from Watch, so from here the count goes on but ChangedColors
    // is not filled. Reading the previous values inside the event is the point: a handler can
    // still see what the colour was before.
    box.OnChanged = [&](QObject*) {
        ++events.Changed;
        for (const TColorValue& value : box.PrevColors())
            seenDuring << value.Color;
    };
    box.SetColor(0x80AABBCCu);
    EXPECT_EQ(events.Changed, 1);
    // Both old values were still there during the event. After the call both entries hold
    // 0x80AABBCC, so code that needs the old ones has to take them in the handler.
    EXPECT_EQ(seenDuring, (QList<TAlphaColor>{0xFF102030u, 0xFFFFFFFFu}));
    for (const TColorValue& value : box.PrevColors())
        EXPECT_EQ(value.Color, 0x80AABBCCu);
    // Every editor follows; the recent colours do not.
    EXPECT_EQ(box.ColorEdit()->text(), QStringLiteral("AABBCC"));
    EXPECT_EQ(box.ColorShower()->Color(), 0x80AABBCCu);
    // Alpha is shown in percent: 0x80 is 128 of 255, rounded to 50. The hex edit leaves alpha out,
    // and the grid holds the opaque colour.
    EXPECT_EQ(box.AlphaWorker()->AlphaEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(box.AdvPanel()->Color(), 0x80AABBCCu);
    EXPECT_EQ(box.ColorGrid()->Color(), Rgb(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(box.FillKind(), FtSolid);
    // The gradient's first colour follows even while the fill is solid, so a later switch to a
    // gradient starts from the current colour.
    EXPECT_EQ(box.Gradient().Color, 0x80AABBCCu);
}

// A release on a cell does not set the colour directly. It leaves a commit waiting for the event
// loop, and the test looks at the box before and after that commit runs.
TEST(ComboColorBox, GridReleaseCommitsLaterIntoTheRecentColours)
{
    TUxComboColorBox box;
    QList<TColorValue> recent;
    box.SetLocalRecentColors(&recent);
    box.SetShowRecentColors(true);
    box.SetColor(0x80000000u); // half transparent black: the grid keeps that alpha
    TColourBoxEvents events;
    events.Watch(box);

    TColorBlock* cell = ColourGridCell(box, 150, 111);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Color(), Rgb(204, 153, 102));
    colortest::PressAndRelease(cell);
    EXPECT_TRUE(box.SyncThreadDoing());
    EXPECT_EQ(events.Changed, 0); // not yet: after the input event
    ASSERT_TRUE(ColourCommitSettled(box));
    // The cell gives the RGB part CC9966 and the box its alpha 0x80. The recent list gets the same
    // colour opaque, 0xFFCC9966.
    EXPECT_EQ(events.ChangedColors, QList<TAlphaColor>{0x80CC9966u});
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0].Color, 0xFFCC9966u);

    // Two releases before the deferred call runs: the second is committed, once.
    events.ChangedColors.clear();
    // The first release is overtaken while it waits: #00FF00 is neither reported nor added to the
    // recent colours, which grow from one entry to two.
    colortest::PressAndRelease(ColourGridCell(box, 7, 98)); // #00FF00
    colortest::PressAndRelease(ColourGridCell(box, 137, 173));
    ASSERT_TRUE(ColourCommitSettled(box));
    EXPECT_EQ(events.ChangedColors, QList<TAlphaColor>{0x80868686u});
    EXPECT_EQ(box.Color(), 0x80868686u);
    EXPECT_EQ(box.ColorGrid()->Color(), Rgb(134, 134, 134));
    ASSERT_EQ(recent.size(), 2);
    // The newest colour goes to the front of the list.
    EXPECT_EQ(recent[0].Color, 0xFF868686u);

    // A recent cell brings its own alpha: opaque.
    QCoreApplication::processEvents();
    ASSERT_EQ(box.RecentColorSelector()->Items().size(), 2);
    // The second cell is the older colour, CC9966. Choosing it moves it to the front and does not
    // add it twice, so the list still has two entries.
    colortest::PressAndRelease(box.RecentColorSelector()->Items()[1]);
    ASSERT_TRUE(ColourCommitSettled(box));
    EXPECT_EQ(box.Color(), 0xFFCC9966u);
    EXPECT_EQ(box.AlphaWorker()->AlphaEdit()->text(), QStringLiteral("100"));
    EXPECT_EQ(recent[0].Color, 0xFFCC9966u);
    EXPECT_EQ(recent.size(), 2);

    // The no-colour button: the same RGB at alpha 0, later.
    colortest::PressAndRelease(box.NullColorButton());
    ASSERT_TRUE(ColourCommitSettled(box));
    EXPECT_EQ(box.Color(), 0x00CC9966u);
    EXPECT_EQ(box.AlphaWorker()->AlphaEdit()->text(), QStringLiteral("0"));
}

// In contrast to a release on the grid, Return and letting go of the slider commit inside the
// call, so the checks follow directly without a wait.
TEST(ComboColorBox, HexAndAlphaEditsCommitAtOnce)
{
    TUxComboColorBox box;
    QList<TColorValue> recent;
    // The recent section is not switched on here, yet a committed colour is still recorded in the
    // list.
    box.SetLocalRecentColors(&recent);
    box.SetColor(0xFF000000u);
    TColourBoxEvents events;
    events.Watch(box);

    box.ColorEdit()->clear();
    // Three digits are read as the short form, each one doubled: f00 becomes FF0000. The edit is
    // cleared first because it holds the digits of the current colour.
    QTest::keyClicks(box.ColorEdit(), QStringLiteral("f00"));
    // Typing only previews.
    EXPECT_EQ(box.ColorShower()->Color(), 0xFFFF0000u);
    EXPECT_EQ(events.Changed, 0);
    EXPECT_EQ(box.Color(), 0xFF000000u);
    QTest::keyClick(box.ColorEdit(), Qt::Key_Return);
    EXPECT_EQ(events.ChangedColors, QList<TAlphaColor>{0xFFFF0000u});
    EXPECT_EQ(box.ColorEdit()->text(), QStringLiteral("FF0000"));
    ASSERT_EQ(recent.size(), 1);

    // Dragging the alpha slider previews; releasing it commits.
    QSlider* slider = box.AlphaWorker()->TrackBar();
    // Holding the slider down makes the move count as a drag. Position 40 is 40 percent of 255,
    // which is 102 or 0x66; the swatch shows it while the box keeps its opaque colour.
    slider->setSliderDown(true);
    slider->setSliderPosition(40);
    EXPECT_EQ(box.ColorShower()->Color(), 0x66FF0000u);
    EXPECT_EQ(box.Color(), 0xFFFF0000u);
    EXPECT_EQ(events.Changed, 1);
    slider->setSliderDown(false);
    EXPECT_EQ(events.ChangedColors.last(), 0x66FF0000u);
    EXPECT_EQ(box.Color(), 0x66FF0000u);

    // Above the range, so it is brought down to 100 percent and the colour becomes opaque. This is
    // the third change, after the hex edit and the slider.
    box.AlphaWorker()->AlphaEdit()->setText(QStringLiteral("250"));
    QTest::keyClick(box.AlphaWorker()->AlphaEdit(), Qt::Key_Return);
    EXPECT_EQ(box.Color(), 0xFFFF0000u);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(events.Changed, 3);

    // Without alpha the editor and the no-colour button hide; colours keep the slider's alpha.
    box.AlphaWorker()->SetValue(0.2f);
    box.SetIsUseAlpha(false);
    EXPECT_FALSE(box.AlphaWorker()->isVisibleTo(box.Panel()));
    EXPECT_FALSE(box.NullColorButton()->isVisibleTo(box.Panel()));
    box.ColorEdit()->setText(QStringLiteral("00ff00"));
    QTest::keyClick(box.ColorEdit(), Qt::Key_Return);
    EXPECT_EQ(box.Color(), 0x3300FF00u);
}

// A hover changes the hex edit and the swatch and nothing else. The committed colour stays, so
// leaving the cell can bring it back into the edit.
TEST(ComboColorBox, HoveringPreviewsWithoutCommitting)
{
    TUxComboColorBox box;
    box.SetColor(0xFF000000u);
    TColourBoxEvents events;
    events.Watch(box);
    TColorBlock* cell = ColourGridCell(box, 7, 98);
    colortest::Enter(cell);
    EXPECT_EQ(box.ColorEdit()->text(), QStringLiteral("00FF00"));
    EXPECT_EQ(box.ColorShower()->Color(), 0xFF00FF00u);
    EXPECT_EQ(box.Color(), 0xFF000000u);
    EXPECT_EQ(events.Changed + events.Changing, 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cell, &leave);
    EXPECT_EQ(box.ColorEdit()->text(), QStringLiteral("000000"));

    // With the hex edit focused nothing changes.
    QFocusEvent in(QEvent::FocusIn);
    // Sent straight to the edit, since the box is not shown and cannot get real focus. It puts the
    // edit into its editing state, which holds off hover previews.
    QApplication::sendEvent(box.ColorEdit(), &in);
    ASSERT_TRUE(box.ColorEdit()->IsEditting());
    // An unfinished entry that a preview would visibly replace. The swatch stays black too, so the
    // hover is ignored as a whole.
    box.ColorEdit()->setText(QStringLiteral("12"));
    colortest::Enter(ColourGridCell(box, 150, 111));
    EXPECT_EQ(box.ColorEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(box.ColorShower()->Color(), 0xFF000000u);
    EXPECT_EQ(events.Changed + events.Changing, 0);
}

// The favourites work on the caller's own list: the getter returns the same pointer, and the add
// button's entry is read from the local variable.
TEST(ComboColorBox, FavouritesAddTheBoxColour)
{
    TUxComboColorBox box;
    QList<TColorValue> project;
    box.SetProjectFavoriteColors(&project);
    EXPECT_EQ(box.ProjectFavoriteColors(), &project);
    box.SetColor(0x80123456u);
    colortest::PressAndRelease(box.ProjectFavColorSelector()->AddButton());
    ASSERT_EQ(project.size(), 1);
    // A favourite keeps the alpha, unlike a recent colour, which is stored opaque.
    EXPECT_EQ(project[0].Color, 0x80123456u);
    // Choosing a favourite brings its own alpha.
    box.SetColor(0xFF000000u);
    // The colour was set to opaque black so that choosing the favourite has to change both RGB and
    // alpha. The cells are read after pending events have run, as the list has just grown.
    QCoreApplication::processEvents();
    ASSERT_EQ(box.ProjectFavColorSelector()->Items().size(), 1);
    colortest::PressAndRelease(box.ProjectFavColorSelector()->Items()[0]);
    ASSERT_TRUE(ColourCommitSettled(box));
    EXPECT_EQ(box.Color(), 0x80123456u);
}

TEST(ComboColorBox, CopyButtonPutsTheHexDigitsOnTheClipboard)
{
    TUxComboColorBox box;
    box.SetColor(0x7F0A1B2Cu);
    // Cleared first, so text left from before cannot make the test pass. The copied text keeps the
    // leading zero and leaves out the alpha 7F.
    QApplication::clipboard()->clear();
    colortest::PressAndRelease(box.CopyButton());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0A1B2C"));
}

// Goes through one session in which each step starts from the one before: to a gradient, a colour
// for a stop, the other stop, an angle, and back to solid.
TEST(ComboColorBox, FillKindSwitchesBetweenSolidAndGradient)
{
    TUxComboColorBox box;
    box.SetColor(0xFF3366CCu);
    TColourBoxEvents events;
    events.Watch(box);
    box.FillKindCombobox()->setCurrentIndex(1); // "线性渐变"
    EXPECT_EQ(box.FillKind(), FtGradient);
    // The box takes over the gradient its editor holds, with the current colour as the first stop.
    // Switching this way reports nothing, while switching back to solid does.
    EXPECT_EQ(box.Gradient(), box.GradientWorker()->Gradient());
    EXPECT_EQ(box.Gradient().Color, 0xFF3366CCu);
    EXPECT_EQ(events.Changed + events.Changing, 0);
    EXPECT_TRUE(box.GradientWorker()->isVisibleTo(box.Panel()));
    EXPECT_EQ(box.Panel()->height(), 316);

    // A committed colour goes to the selected stop; selecting the other stop commits its colour.
    box.ColorEdit()->setText(QStringLiteral("00FF00"));
    QTest::keyClick(box.ColorEdit(), Qt::Key_Return);
    EXPECT_EQ(box.Gradient().Color, 0xFF00FF00u);
    EXPECT_EQ(box.FillKind(), FtGradient);
    // The box's colour stands for the selected stop. After this press it is Color1, and the edit
    // that follows a selection would go there.
    QTest::mousePress(box.GradientWorker()->Tracker()->StopPoint(), Qt::LeftButton);
    EXPECT_EQ(box.Color(), box.Gradient().Color1);
    // A new angle goes into the box's gradient without an event.
    const int changed = events.Changed;
    box.GradientWorker()->AngleEdit()->setText(QStringLiteral("45"));
    QTest::keyClick(box.GradientWorker()->AngleEdit(), Qt::Key_Return);
    EXPECT_EQ(box.Gradient().Angle, 45);
    EXPECT_EQ(events.Changed, changed);

    // Back to solid: the stop's colour, reported.
    box.FillKindCombobox()->setCurrentIndex(0);
    EXPECT_EQ(box.FillKind(), FtSolid);
    EXPECT_EQ(events.Changed, changed + 1);
    // The second stop was still selected, so its colour becomes the solid one and not the
    // gradient's first colour. The panel loses the 46 pixels of the gradient editor.
    EXPECT_EQ(box.Color(), box.Gradient().Color1);
    EXPECT_EQ(box.Panel()->height(), 270);
}

// The drop-down opens and closes on the press, not on the release. The releases in between are
// sent so that the next press is a new one.
TEST(ComboColorBox, PressOpensAndClosesTheDropDown)
{
    QWidget host;
    host.resize(200, 100);
    auto* box = new TUxComboColorBox(&host);
    box->move(20, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    int popups = 0, closes = 0;
    box->OnPopupBox = [&](QObject*) { ++popups; };
    box->OnCloseBox = [&](QObject*) { ++closes; };

    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(box->IsDropDownOpen());
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(box->Popup()->PopupForm()->size(), QSize(282, 270));
    // The window hangs from the lower left corner of the box, which is 22 pixels high.
    EXPECT_EQ(box->Popup()->PopupForm()->pos(), box->mapToGlobal(QPoint(0, 22)));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(box->IsDropDownOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(popups, 1);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

    // Closed by losing the activation to a press on the box: that press does not reopen.
    TVantClock::UseFakeClock();
    // Puts the real clock back when the test ends, also when an ASSERT leaves it early. The clock
    // is shared by the process, so later tests would otherwise run on the fake one.
    struct TRealClockAtEnd {
        ~TRealClockAtEnd() { TVantClock::UseRealClock(); }
    } realClockAtEnd;
    box->PopupBox();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->Popup()->PopupForm()));
    // Activating a window by call carries no mouse position. The cursor is placed over the box so
    // that the loss of activation looks as if a press on the box had caused it.
    QCursor::setPos(box->mapToGlobal(QPoint(10, 10)));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->IsDropDownOpen(); }, 2000));
    EXPECT_EQ(closes, 2);
    // This press belongs to the click that has just closed the drop-down. If it opened it again, a
    // click on the box could never close an open drop-down in this case.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(box->IsDropDownOpen());
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The next press opens it again.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(box->IsDropDownOpen());
    box->Close();
    EXPECT_EQ(closes, 3);
    // The handler runs when an open drop-down closes, not at each call, so the count stays at
    // three.
    box->Close(); // closed already: nothing
    EXPECT_EQ(closes, 3);
}

TEST(ComboColorBox, FillKindListKeepsTheDropDownOpen)
{
    // The fill-kind list opens a window of its own: neither its opening nor its closing
    // (the activation going back to the box's window) closes the drop-down.
    QWidget host;
    host.resize(200, 100);
    auto* box = new TUxComboColorBox(&host);
    box->move(20, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    int closes = 0;
    box->OnCloseBox = [&](QObject*) { ++closes; };
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Waits until the drop-down really has the focus. Otherwise its own late activation could mix
    // with the one caused by opening the list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QGuiApplication::focusWindow() == box->Popup()->PopupForm()->windowHandle(); }, 2000));

    TUxComboBox* list = box->FillKindCombobox();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->IsDropDownOpen());
    // Proves that the list was open; without it the test could pass with no second window
    // involved.
    ASSERT_TRUE(list->view()->isVisible());
    list->setCurrentIndex(1);
    // Choosing an index by call does not close the list, so it is closed here to send the
    // activation back to the drop-down.
    list->hidePopup();
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->IsDropDownOpen());
    EXPECT_EQ(box->FillKind(), FtGradient);
    EXPECT_TRUE(QTest::qWaitForWindowActive(box->Popup()->PopupForm()));
    EXPECT_EQ(closes, 0);

    // A click in the box's window afterwards still closes it.
    host.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->IsDropDownOpen(); }, 2000));
    EXPECT_EQ(closes, 1);
}

TEST(ComboColorBox, BoxTakenDownWhileTypingInItsOpenDropDown)
{
    // The window goes while the drop-down is open and the hex edit holds typed text: the
    // edit losing the focus on the way reports nothing (the box and its owner are being
    // taken down).
    auto* host = new QWidget;
    host->resize(200, 100);
    auto* box = new TUxComboColorBox(host);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    int changed = 0;
    box->OnChanged = [&](QObject*) { ++changed; };
    box->PopupBox();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->Popup()->PopupForm()));
    box->ColorEdit()->setFocus();
    // Typed but not confirmed, and three digits are enough for a whole colour. The edit has the
    // focus, so taking the window down makes it lose it with something that could be committed.
    QTest::keyClicks(box->ColorEdit(), QStringLiteral("abc"));
    delete host;
    QCoreApplication::processEvents();
    EXPECT_EQ(changed, 0);
}

// The waiting commit must cope with a box that no longer exists when its turn comes.
TEST(ComboColorBox, PendingCommitOfAClosedBoxDoesNothing)
{
    // The box goes (its window closed) while a commit from a release waits: the commit
    // finds no box and does nothing.
    auto* box = new TUxComboColorBox();
    int changed = 0;
    box->OnChanged = [&](QObject*) { ++changed; };
    colortest::PressAndRelease(ColourGridCell(*box, 7, 98));
    // Makes sure that a commit is really waiting; deleting an idle box would prove nothing.
    ASSERT_TRUE(box->SyncThreadDoing());
    delete box;
    bool later = false;
    // A marker queued after the box's commit. Waiting for it gives the earlier call its turn, so
    // the final zero does not merely mean that nothing has run yet.
    CallBySyncThread([&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed, 0);
}

// A box keeps its settings without making any child widget, and makes the drop-down from them at
// the first opening. A second box, whose panel is made before the same settings, gives the
// expected look.
TEST(ComboColorBox, DropDownIsMadeWhenItFirstOpensAndShowsWhatWasSetBefore)
{
    QList<TColorValue> favourites{TColorValue{0xFF336699u, FtSolid, {}}};
    TFillGradient gradient{0xFF102030u, 0xFF405060u, 0, 1, 45};
    // One function for both boxes, so that they get the same settings in the same order and differ
    // only in when the drop-down is made.
    const auto setUp = [&](TUxComboColorBox& ABox, bool AGradient) {
        ABox.SetIsUseAlpha(false);
        ABox.SetShowFavoriteolors(true);
        ABox.SetLocalFavoriteColors(&favourites);
        ABox.SetExpandModes(TUxColorBoxExpandModes{emGlobalFavorite});
        ABox.SetColor(0x80AABBCCu);
        if (AGradient)
            ABox.SetGradient(gradient);
    };
    for (bool useGradient : {false, true}) {
        QWidget host;
        host.resize(200, 100);
        auto* box = new TUxComboColorBox(&host);
        int changed = 0;
        box->OnChanged = [&](QObject*) { ++changed; };
        setUp(*box, useGradient);
        // Nothing of the drop-down is made by setting the box up.
        EXPECT_TRUE(box->findChildren<TColorSelectorBase*>().isEmpty());
        // The accessors of the drop-down's parts would make it, so up to the opening the test uses
        // only the box's own values.
        EXPECT_TRUE(box->findChildren<QWidget*>().isEmpty());
        EXPECT_FALSE(box->IsDropDownOpen());
        EXPECT_EQ(box->LocalFavoriteColors(), &favourites);
        // One event in both rounds: SetColor reports, and the SetGradient after it adds none.
        EXPECT_EQ(changed, 1);
        // The alpha 0x80 is kept although the use of alpha is switched off. With a gradient, the
        // box's colour is its first stop.
        EXPECT_EQ(box->Color(), useGradient ? gradient.Color : 0x80AABBCCu);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        box->PopupBox();
        ASSERT_TRUE(box->IsDropDownOpen());
        EXPECT_FALSE(box->findChildren<TColorSelectorBase*>().isEmpty());

        // It shows what a box whose drop-down was made first shows after the same settings.
        TUxComboColorBox made;
        // Asking for the panel makes the drop-down at once, before any setting arrives.
        ASSERT_TRUE(made.Panel());
        setUp(made, useGradient);
        EXPECT_EQ(box->Panel()->size(), made.Panel()->size());
        EXPECT_EQ(box->Color(), made.Color());
        EXPECT_EQ(box->FillKind(), made.FillKind());
        EXPECT_EQ(box->Gradient().ToString(), made.Gradient().ToString());
        EXPECT_EQ(box->ColorEdit()->text(), made.ColorEdit()->text());
        EXPECT_EQ(box->ColorShower()->Color(), made.ColorShower()->Color());
        EXPECT_EQ(box->AlphaWorker()->isVisibleTo(box->Panel()), made.AlphaWorker()->isVisibleTo(made.Panel()));
        EXPECT_EQ(box->AlphaWorker()->AlphaEdit()->text(), made.AlphaWorker()->AlphaEdit()->text());
        EXPECT_EQ(box->AdvPanel()->Color(), made.AdvPanel()->Color());
        EXPECT_EQ(box->ColorGrid()->Color(), made.ColorGrid()->Color());
        EXPECT_EQ(box->GradientWorker()->Gradient().ToString(), made.GradientWorker()->Gradient().ToString());
        EXPECT_EQ(box->FillKindCombobox()->currentIndex(), made.FillKindCombobox()->currentIndex());
        EXPECT_EQ(box->LocalFavColorSelector()->Colors(), &favourites);
        EXPECT_EQ(box->LocalFavColorSelector()->isVisibleTo(box->Panel()), true);

        // Choosing in the opened drop-down works as before: the hex edit commits at once.
        box->ColorEdit()->clear();
        QTest::keyClicks(box->ColorEdit(), QStringLiteral("112233"));
        QTest::keyClick(box->ColorEdit(), Qt::Key_Return);
        // The alpha is masked out because it differs between the rounds: 0x80 from the solid
        // colour, 0xFF from the gradient's stop.
        EXPECT_EQ(box->Color() & 0xFFFFFFu, 0x112233u);
        EXPECT_EQ(changed, 2);
        box->Close();
        EXPECT_FALSE(box->IsDropDownOpen());
    }
}

// Takes two boxes through the same steps, one without its drop-down and one with it, and compares
// them with each other instead of with fixed numbers. A change that alters both alike passes here.
TEST(ComboColorBox, BoxWithoutItsDropDownReportsValuesAsABoxWithIt)
{
    const TFillGradient gradient{0xFF102030u, 0xFF405060u, 0, 1, 45};
    struct TStep {
        const char* Name;
        std::function<void(TUxComboColorBox&)> Apply;
    };
    // The order matters, as a step starts from the state the last one left: the repeated ones test
    // a value that is already set, and the first stop as a colour tests going from a gradient to
    // solid with the same RGB.
    const QList<TStep> steps{
        {"black, as the box starts", [](TUxComboColorBox& ABox) { ABox.SetColor(0xFF000000u); }},
        {"a new colour", [](TUxComboColorBox& ABox) { ABox.SetColor(0x80AABBCCu); }},
        {"the same colour again", [](TUxComboColorBox& ABox) { ABox.SetColor(0x80AABBCCu); }},
        {"a gradient", [&](TUxComboColorBox& ABox) { ABox.SetGradient(gradient); }},
        {"the gradient again", [&](TUxComboColorBox& ABox) { ABox.SetGradient(gradient); }},
        {"its first stop as a colour", [](TUxComboColorBox& ABox) { ABox.SetColor(0xFF102030u); }},
        {"transparent", [](TUxComboColorBox& ABox) { ABox.SetColor(0x00FFFFFFu); }},
    };
    TUxComboColorBox lazy;
    TUxComboColorBox made;
    ASSERT_TRUE(made.Panel());
    TColourBoxEvents lazyEvents, madeEvents;
    lazyEvents.Watch(lazy);
    madeEvents.Watch(made);
    // One entry per box is enough to see whether the previous value is overwritten in the same
    // way, in colour and in fill kind.
    QList<TColorValue> lazyPrevious{TColorValue{}}, madePrevious{TColorValue{}};
    lazy.SetPrevColors(&lazyPrevious);
    made.SetPrevColors(&madePrevious);
    for (const TStep& step : steps) {
        // Adds the step's name to failures inside the loop. Comparing after each step makes the
        // first difference show where it arises.
        SCOPED_TRACE(step.Name);
        step.Apply(lazy);
        step.Apply(made);
        EXPECT_EQ(lazyEvents.Changing, madeEvents.Changing);
        EXPECT_EQ(lazyEvents.Changed, madeEvents.Changed);
        EXPECT_EQ(lazyEvents.ChangedColors, madeEvents.ChangedColors);
        EXPECT_EQ(lazy.Color(), made.Color());
        EXPECT_EQ(lazy.FillKind(), made.FillKind());
        EXPECT_EQ(lazy.Gradient().ToString(), made.Gradient().ToString());
        // ASSERT, since the next lines read the first entry and must not do so on an empty list.
        ASSERT_EQ(lazy.PrevColors().size(), 1);
        EXPECT_EQ(lazy.PrevColors()[0].Color, made.PrevColors()[0].Color);
        EXPECT_EQ(lazy.PrevColors()[0].FillKind, made.PrevColors()[0].FillKind);
    }
    // Made at last, the drop-down shows the same and reports nothing of its own.
    ASSERT_TRUE(lazy.Panel());
    // The other box has done nothing since the loop, so equal counts mean that filling the new
    // drop-down with the stored values raised no event.
    EXPECT_EQ(lazyEvents.Changing, madeEvents.Changing);
    EXPECT_EQ(lazyEvents.Changed, madeEvents.Changed);
    EXPECT_EQ(lazy.ColorEdit()->text(), made.ColorEdit()->text());
    EXPECT_EQ(lazy.AdvPanel()->Color(), made.AdvPanel()->Color());
    EXPECT_EQ(lazy.AlphaWorker()->AlphaEdit()->text(), made.AlphaWorker()->AlphaEdit()->text());
    EXPECT_EQ(lazy.FillKindCombobox()->currentIndex(), made.FillKindCombobox()->currentIndex());
    EXPECT_EQ(lazy.GradientWorker()->Gradient().ToString(), made.GradientWorker()->Gradient().ToString());
}
