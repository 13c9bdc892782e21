/*
 * Drives speed buttons and button groups with simulated mouse, enter and leave events and checks
 * their state, the pixels they draw and the menu or popup they open. Drawing is judged by
 * rendering a button onto white with OverWhite(), so that a dark overlay shows as a shade of grey.
 * TButtonRow collects the senders of OnCheckChanged in order, which tells who reported a change
 * and how often. The two popup classes only count how often they are opened. The last tests use
 * TUxButtonGroup, which makes its own buttons and reports through OnChange.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include "foundation/core/VantException.h"
#include "foundation/forms/CalloutRectangle.h"
#include "foundation/forms/DropDownPopup.h"
#include "foundation/forms/UXSpeedButton.h"

namespace {

// The button drawn over white.
QImage OverWhite(TUXSpeedButton& AButton)
{
    QImage out(AButton.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    // DrawChildren without the window background leaves the white fill wherever the button paints
    // nothing.
    AButton.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

QImage RedPicture(int AWidth, int AHeight)
{
    QImage picture(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    return picture;
}

// Three checkable buttons in one shown parent, each of the given group.
struct TButtonRow {
    explicit TButtonRow(std::initializer_list<int> AGroups)
    {
        Parent.resize(200, 40);
        int x = 0;
        for (int group : AGroups) {
            auto* button = new TUXSpeedButton(&Parent);
            button->move(x, 0);
            // The buttons are 24 wide by default, so steps of 30 keep them from overlapping and a
            // click reaches just one.
            x += 30;
            button->SetCanChecked(true);
            button->SetGroupIndex(group);
            // The handler keeps the address of this row, so a row has to stay where it was built.
            button->OnCheckChanged = [this](QObject* ASender) { Changes.append(ASender); };
            Buttons.append(button);
        }
        // Shown after the buttons are added, because a child added to a widget that is already
        // visible stays hidden until shown itself.
        Parent.show();
    }
    QList<bool> Checked() const
    {
        QList<bool> list;
        for (TUXSpeedButton* button : Buttons)
            list.append(button->IsChecked());
        return list;
    }
    QWidget Parent;
    QList<TUXSpeedButton*> Buttons;
    QList<QObject*> Changes;
};

class TRecordingPopup : public IDropDownPopup {
public:
    void SetPlacementTarget(QWidget* ATarget) override { Target = ATarget; }
    void OpenDropDown() override { ++Opened; }
    QWidget* Target = nullptr;
    int Opened = 0;
};

// A popup window of its own, as the toolkit's popup is.
class TWindowPopup : public QWidget, public IDropDownPopup {
public:
    void SetPlacementTarget(QWidget*) override {}
    void OpenDropDown() override { ++Opened; }
    int Opened = 0;
};

} // namespace

TEST(UXSpeedButton, DefaultsAndShownParts)
{
    TUXSpeedButton b;
    EXPECT_EQ(b.size(), QSize(24, 24));
    EXPECT_EQ(b.BitmapSize(), 16);
    EXPECT_DOUBLE_EQ(b.HoverAlpha(), 0.1);
    EXPECT_EQ(b.BackgroundColor(), 0xFF000000u);
    EXPECT_EQ(b.CheckedColor(), 0xFFE0E0E0u);
    EXPECT_EQ(b.ArrowColor(), 0xFF41C7D6u);
    EXPECT_EQ(b.TextSize(), 12);
    EXPECT_EQ(b.GroupIndex(), -1);
    EXPECT_TRUE(b.LayoutVert());
    EXPECT_TRUE(b.CheckedBorderVisible());
    EXPECT_FALSE(b.TextVisible());
    // ARGB 0 is fully transparent: there is no overlay while the button is neither hovered,
    // pressed nor checked.
    EXPECT_EQ(b.DrawBackgroundColor(), 0u);

    b.SetIsChecked(true); // ignored while it cannot be checked
    EXPECT_FALSE(b.IsChecked());
    b.SetCanChecked(true);
    b.SetIsChecked(true);
    EXPECT_TRUE(b.IsChecked());
    b.SetCanChecked(true); // setting it again unchecks
    EXPECT_FALSE(b.IsChecked());

    // The arrow and the text exclude each other, the latest winning.
    b.SetArrowVisible(true);
    b.SetTextVisible(true);
    EXPECT_FALSE(b.ArrowVisible());
    b.SetArrowVisible(true);
    EXPECT_FALSE(b.TextVisible());
}

TEST(UXSpeedButton, GroupedButtonsCheckLikeRadioButtons)
{
    TButtonRow row({1, 1, 1});
    row.Buttons[0]->SetIsChecked(true);
    // Drops whatever the setup reported, so the list holds only what the clicks cause.
    row.Changes.clear();

    QTest::mouseClick(row.Buttons[1], Qt::LeftButton);
    EXPECT_EQ(row.Checked(), (QList<bool>{false, true, false}));
    // Only the clicked button reports.
    EXPECT_EQ(row.Changes, (QList<QObject*>{row.Buttons[1]}));

    // Clicking the checked button again keeps it checked, and still reports.
    QTest::mouseClick(row.Buttons[1], Qt::LeftButton);
    EXPECT_EQ(row.Checked(), (QList<bool>{false, true, false}));
    EXPECT_EQ(row.Changes.size(), 2);

    // ForceFalseChecked lets one uncheck through.
    row.Buttons[1]->ForceFalseChecked = true;
    row.Buttons[1]->SetIsChecked(false);
    EXPECT_FALSE(row.Buttons[1]->IsChecked());
    // The call that uses the flag also clears it.
    EXPECT_FALSE(row.Buttons[1]->ForceFalseChecked);
}

TEST(UXSpeedButton, AGroupBesideAnotherGroupTogglesAndNoGroupToggles)
{
    // Group 1 has a single member here, so a second click unchecks it, unlike in the row of three
    // above. Index -1 means no group, and that button toggles as well.
    TButtonRow row({1, 2, -1});
    QTest::mouseClick(row.Buttons[0], Qt::LeftButton);
    EXPECT_TRUE(row.Buttons[0]->IsChecked());
    QTest::mouseClick(row.Buttons[0], Qt::LeftButton);
    EXPECT_FALSE(row.Buttons[0]->IsChecked());

    // Starts unchecked and ends checked, which the last check of this test relies on.
    for (bool expected : {true, false, true}) {
        QTest::mouseClick(row.Buttons[2], Qt::LeftButton);
        EXPECT_EQ(row.Buttons[2]->IsChecked(), expected);
    }
    // A release outside the button changes nothing.
    QTest::mousePress(row.Buttons[2], Qt::LeftButton);
    // The button is 24 wide, so x 60 is outside it. Had this release counted as a click, the
    // button would now be unchecked.
    QTest::mouseRelease(row.Buttons[2], Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_TRUE(row.Buttons[2]->IsChecked());
}

TEST(UXSpeedButton, ReleaseOpensTheMenuOrPopupOnlyWhenNotCheckable)
{
    QWidget parent;
    parent.resize(100, 60);
    auto* b = new TUXSpeedButton(&parent);
    b->move(10, 10);
    QMenu menu;
    menu.addAction(QStringLiteral("一"));
    b->SetDropDownMenu(&menu);
    parent.show();

    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    // The menu opens at the button's bottom left corner, (0, 24) in the button and (10, 34) in the
    // parent. The click returns with the menu still open, so opening it does not block.
    EXPECT_EQ(menu.pos(), b->mapToGlobal(QPoint(0, b->height())));
    EXPECT_FALSE(b->IsChecked());
    // Hidden so that the next check of its visibility tells whether the next click opened it.
    menu.hide();

    // A popup goes first; setting it places it under the button.
    TRecordingPopup popup;
    b->SetDropDownPopup(&popup);
    EXPECT_EQ(popup.Target, b);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(popup.Opened, 1);
    EXPECT_FALSE(menu.isVisible());

    // A checkable button only toggles.
    b->SetCanChecked(true);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(popup.Opened, 1);
    EXPECT_TRUE(b->IsChecked());
}

TEST(UXSpeedButton, ADestroyedPopupIsForgottenAndTheMenuOpensAgain)
{
    QWidget parent;
    parent.resize(100, 60);
    auto* b = new TUXSpeedButton(&parent);
    QMenu menu;
    menu.addAction(QStringLiteral("一"));
    b->SetDropDownMenu(&menu);
    // Made on the heap, so that it can be destroyed while the button still refers to it.
    auto* popup = new TWindowPopup();
    b->SetDropDownPopup(popup);
    parent.show();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(popup->Opened, 1);
    EXPECT_FALSE(menu.isVisible());

    delete popup;
    // The button has dropped its pointer without being told, so the next click falls back to the
    // menu and does not call a dead popup.
    EXPECT_EQ(b->DropDownPopup(), nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(UXSpeedButton, DrawsItsPictureBitmapSizeWideWhereTheLayoutSays)
{
    TUXSpeedButton b;
    // The width of 32 is brought down to 16 and the height follows in proportion to 8. Centring in
    // 24 x 24 leaves (24 - 16) / 2 = 4 at the left and (24 - 8) / 2 = 8 at the top.
    b.SetBitmap(RedPicture(32, 16));
    const QImage out = OverWhite(b);
    // 16 x 8 at (4, 8).
    const QRect drawn(4, 8, 16, 8);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Pixels next to the edge are left out of both checks, since scaling may blend them.
            // Red is required for x 5 to 18 and y 9 to 14, white outside x 3 to 20 and y 7 to 16.
            const bool inside = drawn.adjusted(1, 1, -1, -1).contains(x, y);
            const bool outside = !drawn.adjusted(-1, -1, 1, 1).contains(x, y);
            if (inside) {
                EXPECT_EQ(out.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
            } else if (outside) {
                EXPECT_EQ(out.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }

    // A small picture is drawn enlarged to the bitmap size; the button keeps its own copy.
    QImage small = RedPicture(8, 8);
    TUXSpeedButton c;
    // In 30 x 24 the 16 x 16 picture lies at (7, 4). The two red points tested below are just
    // inside its opposite corners, and x 6 is just left of it.
    c.resize(30, 24);
    c.SetBitmap(small);
    small.fill(Qt::blue);
    const QImage out2 = OverWhite(c);
    EXPECT_EQ(out2.pixel(8, 5), qRgb(255, 0, 0));
    EXPECT_EQ(out2.pixel(21, 18), qRgb(255, 0, 0));
    EXPECT_EQ(out2.pixel(6, 12), qRgb(255, 255, 255));

    // The checked picture replaces it while checked.
    c.SetCanChecked(true);
    QImage green(8, 8, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    c.SetCheckBitmap(green);
    c.SetCheckedBorderVisible(false);
    c.SetIsChecked(true);
    // White has full green too, so it takes the red of 0 on the next line to show that the green
    // picture is drawn. The full 255 also means that the checked overlay does not darken the
    // picture.
    EXPECT_EQ(qGreen(OverWhite(c).pixel(15, 12)), 255);
    EXPECT_EQ(qRed(OverWhite(c).pixel(15, 12)), 0);
}

TEST(UXSpeedButton, OverlayFollowsHoverPressAndCheck)
{
    QWidget parent;
    auto* b = new TUXSpeedButton(&parent);
    parent.show();
    // Renders the button afresh at each call. No picture is set and (1, 1) is clear of the border
    // at x 0, so the pixel shows the overlay alone.
    const auto corner = [&] { return QColor(OverWhite(*b).pixel(1, 1)); };
    EXPECT_EQ(corner(), QColor(255, 255, 255));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &enter);
    // The hover alpha of 0.1 puts black over white: 255 x 0.9 = 229.5, with 1 allowed for
    // rounding.
    EXPECT_NEAR(corner().red(), 230, 1);
    EXPECT_EQ(corner().red(), corner().blue());

    QTest::mousePress(b, Qt::LeftButton);
    // Pressing doubles the overlay's strength: 255 x 0.8 = 204.
    EXPECT_NEAR(corner().red(), 204, 1);
    QTest::mouseRelease(b, Qt::LeftButton);
    // The pointer is still over the button, so the release goes back to the hover shade and not to
    // white.
    EXPECT_NEAR(corner().red(), 230, 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_EQ(corner(), QColor(255, 255, 255));

    // Checked: the faint overlay and the border stay after the pointer leaves.
    b->SetCanChecked(true);
    b->SetIsChecked(true);
    QApplication::sendEvent(b, &leave);
    EXPECT_NEAR(corner().red(), 230, 1);
    EXPECT_EQ(QColor(OverWhite(*b).pixel(0, 12)).red(), QColor(0x90, 0x90, 0x90).red());
}

TEST(UXSpeedButton, ArrowSitsEightPixelsRightOfThePicture)
{
    TUXSpeedButton b;
    b.resize(40, 24);
    b.SetBitmap(RedPicture(16, 16));
    b.SetArrowVisible(true);
    b.SetArrowColor(0xFF0000FFu);
    const QImage out = OverWhite(b);
    // The picture at nearest((40 - 16 - 15) / 2) = 4 (half to even), the arrow from x 28, y 10.
    EXPECT_EQ(out.pixel(5, 12), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(31, 10), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(31, 8), qRgb(255, 255, 255));
    // The picture ends at 4 + 16 = 20 and the arrow starts 8 further on, so x 26 falls in the gap.
    EXPECT_EQ(out.pixel(26, 10), qRgb(255, 255, 255));
}

TEST(UXSpeedButton, CalloutPanelArrowFollowsTheButton)
{
    QWidget window;
    window.resize(300, 200);
    auto* b = new TUXSpeedButton(&window);
    b->setGeometry(100, 10, 24, 24);
    auto* panel = new TCalloutRectangle(&window);
    panel->setGeometry(40, 40, 200, 100);
    panel->SetCalloutWidth(12);
    b->SetCalloutPanel(panel);
    // Shown before the button is moved, because Qt holds back the move events of hidden widgets
    // until they are shown.
    window.show();
    // Button centre 112 is 72 in the panel; minus half the arrow.
    EXPECT_DOUBLE_EQ(panel->CalloutOffset(), 66);
    b->move(150, 10);
    // The centre is now 162, which is 122 in the panel, and 122 - 6 = 116.
    EXPECT_DOUBLE_EQ(panel->CalloutOffset(), 116);
    panel->SetCalloutPosition(TCalloutPosition::Left);
    b->RefreshPanelCalloutOffset();
    // With the arrow on the left side the vertical centre counts: 10 + 12 = 22. The button is
    // above the panel's top at 40, and the result of -24 is not clamped to zero.
    EXPECT_DOUBLE_EQ(panel->CalloutOffset(), 22 - 40 - 6);
}

TEST(UXSpeedButton, PicturesOfTheButton)
{
    TUXSpeedButton b;
    b.resize(30, 20);
    b.SetBitmap(RedPicture(16, 16));
    EXPECT_EQ(b.MakeScreenshotWithNotScenceScale().size(), QSize(30, 20));
    const QImage scaled = b.MakeScreenshotScaleSize(QSizeF(2, 1.5));
    // Width and height are scaled separately: 30 x 2 and 20 x 1.5.
    EXPECT_EQ(scaled.size(), QSize(60, 30));
    EXPECT_EQ(qRed(scaled.pixel(30, 15)), 255);
}

TEST(UxButtonGroup, ItemCountAndSelection)
{
    TUxButtonGroup group;
    group.ButtonSize = 28;
    group.ButtonBitmapSize = 18;
    group.SetItemCount(5);
    ASSERT_EQ(group.Items().size(), 5);
    EXPECT_EQ(group.Items()[1]->size(), QSize(28, 28));
    EXPECT_EQ(group.Items()[1]->BitmapSize(), 18);
    // The buttons stand side by side without a gap, so the third starts at 2 x 28.
    EXPECT_EQ(group.Items()[2]->pos().x(), 56);
    const QList<TUXSpeedButton*> firstThree = group.Items().mid(0, 3);
    group.SetItemCount(3);
    EXPECT_EQ(group.Items(), firstThree);
    // The surplus buttons are gone from the group as soon as the count drops, not at a later turn
    // of the event loop.
    EXPECT_EQ(group.findChildren<TUXSpeedButton*>().size(), 3);

    int changes = 0;
    group.OnChange = [&](QObject* ASender) {
        EXPECT_EQ(ASender, &group);
        ++changes;
    };
    // The first button counts as selected before any index has been set.
    EXPECT_EQ(group.SelectedIndex(), 0);
    group.SetSelectedIndex(2);
    EXPECT_EQ(group.SelectedIndex(), 2);
    group.SetSelectedIndex(1);
    EXPECT_EQ(group.SelectedIndex(), 1);
    EXPECT_FALSE(group.Items()[2]->IsChecked());
    // One report for each selection: unchecking button 2 in favour of button 1 adds none.
    EXPECT_EQ(changes, 2);
    group.SetSelectedIndex(7); // no such button
    EXPECT_EQ(group.SelectedIndex(), 1);
}

TEST(UxButtonGroup, MultiSelectIsChosenOnce)
{
    TUxButtonGroup group;
    group.SetIsMultiSelect(true);
    try {
        group.SetIsMultiSelect(false);
        // FAIL() returns from the test and does not throw, so the catch below cannot swallow it.
        FAIL() << "a second write was taken";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("IsMultiSelect property can change once only."));
    }
    EXPECT_TRUE(group.IsMultiSelect());
    group.SetItemCount(3);
    group.show();
    for (TUXSpeedButton* button : group.Items())
        QTest::mouseClick(button, Qt::LeftButton);
    // With several buttons checked no single index applies, so it stays -1 in this mode.
    EXPECT_EQ(group.SelectedIndex(), -1);
    for (TUXSpeedButton* button : group.Items())
        EXPECT_TRUE(button->IsChecked());
    QTest::mouseClick(group.Items()[1], Qt::LeftButton);
    EXPECT_FALSE(group.Items()[1]->IsChecked());
}
