/*
 * Drives the toolkit's radio button, check box, combo box and popup as live widgets. State is set
 * through properties, synthetic mouse and key events or a linked QAction, then read back, often
 * beside a count of callback runs. Within a test the steps share widgets and counters, so an
 * expectation depends on the steps before it. The popup tests wait for real window activation or
 * exposure, and one of them switches to the fake clock halfway.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "controls/ControlEx.h"
#include "controls/UxForms.h"
#include "foundation/core/VantClock.h"

TEST(UxRadioButton, GroupsByWindowAndNameIgnoringCase)
{
    QWidget form1, form2;
    auto* panel = new QWidget(&form1); // a different parent on the same window
    // Declared after the forms and so destroyed before them: each button leaves its parent first,
    // and no form tries to delete a stack object.
    TUxRadioButton a(QStringLiteral("页面"), &form1), b(QStringLiteral("组件"), panel),
        c(QStringLiteral("项目"), &form2), d(QStringLiteral("其他"), &form1), e(QStringLiteral("空"), &form1),
        f(QStringLiteral("空 2"), panel);
    a.SetGroupName("Scope");
    b.SetGroupName("scope");
    c.SetGroupName("Scope");
    d.SetGroupName("Other");
    a.SetIsChecked(true);
    c.SetIsChecked(true);
    d.SetIsChecked(true);
    b.SetIsChecked(true);
    EXPECT_FALSE(a.IsChecked()); // same window, name in another case
    EXPECT_TRUE(b.IsChecked());
    EXPECT_TRUE(c.IsChecked()); // another window
    EXPECT_TRUE(d.IsChecked()); // another group

    // Empty names form one group too.
    e.SetIsChecked(true);
    f.SetIsChecked(true);
    EXPECT_FALSE(e.IsChecked());
    EXPECT_TRUE(f.IsChecked());

    // A click switches a button on; a click on a button that is on changes nothing.
    int changes = 0;
    // Attached only now, so the earlier switching of a is not counted.
    a.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &a);
        ++changes;
    };
    form1.show();
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_TRUE(a.IsChecked());
    EXPECT_FALSE(b.IsChecked());
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_TRUE(a.IsChecked());
    EXPECT_EQ(changes, 1);
}

TEST(UxCheckBox, ChangesAndMouse)
{
    QWidget form;
    TUxCheckBox box(QStringLiteral("显示网格"), &form);
    // Fixes the hit area for the clicks below: x 5 and 115 lie inside the 120 pixels, x 200
    // outside.
    box.resize(120, 20);
    int changes = 0;
    box.OnChange = [&](QObject*) { ++changes; };
    box.SetIsChecked(false);
    EXPECT_EQ(changes, 0);
    box.SetIsChecked(true);
    box.SetIsChecked(true);
    EXPECT_EQ(changes, 1);
    form.show();

    // Released outside: unchanged. Released inside, anywhere on the control: toggled.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(box.IsPressed());
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(box.IsChecked());
    EXPECT_FALSE(box.IsPressed());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(115, 10));
    EXPECT_FALSE(box.IsChecked());
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.IsChecked());
    // One from the setter, one from the click at x 115 and one from the space key; the release
    // outside adds none.
    EXPECT_EQ(changes, 3);
}

TEST(UxCheckBox, GenericValueActionLinkAndAutoSize)
{
    QWidget form;
    TUxCheckBox box(QStringLiteral("锁定"), &form);
    form.show();
    struct {
        QVariant Value;
        bool Checked;
    } cases[] = {{true, true},
                 {QStringLiteral("False"), false},
                 {QStringLiteral("true"), true},
                 {QStringLiteral("1"), true},
                 {QStringLiteral(""), false},
                 {QStringLiteral("是"), false},
                 {true, true},
                 {42, false}};
    // The rows share one box, so their order matters: the true before 42 makes sure that the false
    // after it is a real change and not left over.
    for (const auto& c : cases) {
        box.SetData(c.Value);
        EXPECT_EQ(box.Data().toBool(), c.Checked) << c.Value.toString().toStdString();
    }
    int handled = 0;
    // The same setter also takes a handler. The box is off after the 42 row, so switching it on
    // must call the handler once.
    box.SetData([&](QObject*) { ++handled; });
    box.SetIsChecked(true);
    EXPECT_EQ(handled, 1);

    QAction action;
    action.setCheckable(true);
    box.SetAction(&action);
    EXPECT_FALSE(box.IsChecked()); // follows the action
    action.setChecked(true);
    EXPECT_TRUE(box.IsChecked());
    box.SetIsChecked(false);
    EXPECT_FALSE(action.isChecked());
    box.click();
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(action.isChecked());

    // A plain action linked in place of it runs once per click.
    QAction plain;
    int runs = 0;
    QObject::connect(&plain, &QAction::triggered, [&] { ++runs; });
    box.SetAction(&plain);
    // Linking the same action again must not add a second connection, or the click below would run
    // it twice.
    box.SetAction(&plain);
    box.click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(box.IsChecked());
    action.setChecked(true);
    EXPECT_FALSE(box.IsChecked()); // no longer linked
    box.SetAction(nullptr);

    box.resize(300, 20);
    box.SetIsAutoSize(true);
    const int fitted = box.width();
    EXPECT_LT(fitted, 300);
    EXPECT_GT(fitted, box.TextPosition().x());
    box.setText(QStringLiteral("锁定所有图层"));
    // The width must come from the longer text, not from the 10 asked for here.
    box.resize(10, 20); // a resize re-measures
    EXPECT_GT(box.width(), fitted);
}

TEST(UxComboBox, WheelLeavesTheItem)
{
    QWidget form;
    TUxComboBox combo(&form);
    combo.addItems({"A", "B", "C"});
    combo.setCurrentIndex(1);
    form.show();
    // A delta of -120 is one notch down, which would move a plain QComboBox from B to C.
    QWheelEvent wheel(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &wheel);
    EXPECT_EQ(combo.currentIndex(), 1);
    // Events start out accepted, so the control must have ignored this one; Qt can then offer the
    // wheel to the parent.
    EXPECT_FALSE(wheel.isAccepted());
}

TEST(UxPopup, WindowClosesWhenItLosesActivationAndByTimer)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    TUxPopup popup(&owner);
    popup.resize(120, 80);
    int closed = 0;
    popup.OnClosePopup = [&](QObject*) { ++closed; };
    popup.Popup();
    ASSERT_TRUE(popup.IsOpen());
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup.PopupForm()));
    // While open, the popup sits in a window of its own, placed at the owner's lower left corner;
    // closing hands it back to the owner.
    EXPECT_EQ(popup.parentWidget(), popup.PopupForm());
    EXPECT_EQ(popup.PopupForm()->size(), QSize(120, 80));
    EXPECT_EQ(popup.PopupForm()->pos(), owner.mapToGlobal(QPoint(0, owner.height())));

    // A click into the owner's window takes the focus from the popup.
    owner.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup.IsOpen(); }, 2000));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popup.parentWidget(), &owner);
    EXPECT_TRUE(popup.isHidden());

    TVantClock::UseFakeClock();
    popup.SetTimerInterval(0); // ignored
    EXPECT_EQ(popup.TimerInterval(), 1);
    popup.SetTimerInterval(500);
    popup.Popup();
    ASSERT_TRUE(popup.IsOpen());
    // Counting begins here: at 499 ms the popup is still open, at 500 it closes, its timer stops
    // and OnClosePopup runs for the second time.
    popup.Timer()->start();
    TVantClock::Advance(499);
    EXPECT_TRUE(popup.IsOpen());
    TVantClock::Advance(1);
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(popup.Timer()->isActive());
    EXPECT_EQ(closed, 2);
    TVantClock::UseRealClock();
}

TEST(UxPopup, ModalPopupReturnsWhenItsWindowIsTakenDown)
{
    // The owner's window goes away while a modal drop-down waits: the window goes with it
    // without closing, and the wait must end all the same.
    auto* owner = new QWidget();
    owner->resize(200, 100);
    owner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner));
    auto* popup = new TUxPopup(owner);
    popup->resize(120, 80);
    QPointer<TUxPopup> watch(popup);
    // Has to be queued before Popup(true), which does not return while the popup waits; the
    // deletion runs from the event loop inside that call.
    QTimer::singleShot(50, [owner] { delete owner; });
    popup->Popup(true);
    // The popup died with its owner, so only the guarded pointer may be used after the call, not
    // the raw one.
    EXPECT_TRUE(watch.isNull());
}
