// The assist toolbar's drop-down on its own: items from a delimited text, the index and
// its bounds, the list's height, renaming in place and the list opened and closed by
// clicks on the field.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "editor/assist/CustomEditComboBox.h"
#include "foundation/core/VantException.h"

namespace vantplex::test {
namespace {

    // Drives a drop-down box through hand-built Qt events and checks its state after each one. The
    // two helpers here give the box a left click on its field and a loss of focus; the tests
    // combine them with direct calls to the box. QApplication::sendEvent delivers before it
    // returns, so an expectation may follow at once, with no event loop running. Each test builds
    // its own box, so no state passes from one to the next.
    void PressField(TCustomEditComboBox& ABox)
    {
        QLineEdit* field = ABox.Field();
        const QPointF at(5, field->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, field->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, field->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(field, &release);
    }

    void LeaveField(TCustomEditComboBox& ABox)
    {
        // Sent straight to the field, so the test needs neither an active window nor real keyboard
        // focus; losing focus is what ends a rename.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(ABox.Field(), &out);
    }

    TEST(EditComboBoxTest, ADelimitedTextKeepsEmptyPartsAndTheIndexMayReachTheCount)
    {
        TCustomEditComboBox box;
        // No delimiter has been set yet, so this also fixes the comma as the one used by default.
        box.SetItemText(QStringLiteral("a,b,,d"));
        EXPECT_EQ(box.Items(), (QStringList{"a", "b", "", "d"}));
        box.SetItemIndex(1);
        EXPECT_EQ(box.Text(), QStringLiteral("b"));
        // Four items make 3 the last real index; 4 is still accepted as a place past the end and
        // shows an empty text.
        box.SetItemIndex(4);
        EXPECT_EQ(box.ItemIndex(), 4);
        EXPECT_TRUE(box.Text().isEmpty());
        // Caught by hand instead of with EXPECT_THROW, so that the message can be compared as
        // well.
        try {
            box.SetItemIndex(5);
            ADD_FAILURE() << "no exception";
        } catch (const TVantException& AError) {
            EXPECT_EQ(AError.Message(), QStringLiteral("Index Out of Bounds"));
        }
        // The refused 5 must leave the earlier index in place.
        EXPECT_EQ(box.ItemIndex(), 4);
        // Another delimiter splits the same text again.
        box.SetItemText(QStringLiteral("x;y,z"));
        // Split at commas the text would give "x;y" and "z"; with the semicolon the comma becomes
        // part of the second item.
        box.SetDelimiter(QLatin1Char(';'));
        EXPECT_EQ(box.Items(), (QStringList{"x", "y,z"}));
    }

    TEST(EditComboBoxTest, TheListIsAsHighAsItsRowsAndPickingOneReportsIt)
    {
        TCustomEditComboBox box;
        box.resize(160, 18);
        box.show();
        box.SetItems({"one", "two", "three"});
        box.SetItemIndex(0);
        int changes = 0;
        // Attached after the first SetItemIndex, so that the count covers the pick from the list
        // alone.
        box.OnChange = [&changes](QObject*) { ++changes; };
        box.OpenList();
        ASSERT_TRUE(box.IsListOpen());
        ASSERT_NE(box.ListPopup(), nullptr);
        // Three rows make 72, so a row is 24 high; the width is that of the box.
        EXPECT_EQ(box.ListPopup()->height(), 72);
        EXPECT_EQ(box.ListPopup()->width(), 160);
        EXPECT_EQ(box.ListPopup()->ListBox()->currentRow(), 0);
        // Changing the current row is enough to count as a pick: it sets index and text, reports
        // once and closes the list.
        box.ListPopup()->ListBox()->setCurrentRow(2);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(box.ItemIndex(), 2);
        EXPECT_EQ(box.Text(), QStringLiteral("three"));
        EXPECT_FALSE(box.IsListOpen());
        // More items than rows: RowCount rows.
        box.SetItems({"1", "2", "3", "4", "5", "6", "7"});
        box.SetRowCount(5);
        box.OpenList();
        ASSERT_NE(box.ListPopup(), nullptr);
        // Seven items would need 168; five rows of 24 make 120.
        EXPECT_EQ(box.ListPopup()->height(), 120);
        box.CloseList();
        EXPECT_FALSE(box.IsListOpen());
    }

    TEST(EditComboBoxTest, RenamingWritesTheItemBackAndReportsOnlyAChange)
    {
        TCustomEditComboBox box;
        box.resize(160, 18);
        box.show();
        // Without this the press below would open the list instead of making the field writable.
        box.SetCanEdit(true);
        box.SetItems({"a", "b", "c"});
        box.SetItemIndex(1);
        int renames = 0;
        box.OnTextChange = [&renames](QObject*) { ++renames; };
        PressField(box);
        EXPECT_FALSE(box.Field()->isReadOnly());
        EXPECT_FALSE(box.IsListOpen());
        // The same text: nothing reported.
        LeaveField(box);
        EXPECT_EQ(renames, 0);
        EXPECT_TRUE(box.Field()->isReadOnly());
        PressField(box);
        // Set from code, not typed: the new text is taken from the field when it loses focus.
        box.Field()->setText(QStringLiteral("bee"));
        LeaveField(box);
        EXPECT_EQ(renames, 1);
        EXPECT_EQ(box.Items(), (QStringList{"a", "bee", "c"}));
        // Here the items are joined by line ends, not by the delimiter, and the last one has its
        // line end too.
        EXPECT_EQ(box.ItemText(), QStringLiteral("a\r\nbee\r\nc\r\n"));
        // Leaving again without typing reports nothing more.
        LeaveField(box);
        EXPECT_EQ(renames, 1);
        // An index past the items renames nothing.
        box.SetItemIndex(3);
        // Index 3 equals the count of three items, so there is no item for the text to go to.
        box.Field()->setText(QStringLiteral("x"));
        LeaveField(box);
        EXPECT_EQ(box.Items(), (QStringList{"a", "bee", "c"}));
    }

    TEST(EditComboBoxTest, WithoutEditingAClickOnTheFieldOpensTheListAndASecondClosesIt)
    {
        TCustomEditComboBox box;
        box.resize(160, 18);
        box.show();
        box.SetItems({"a", "b"});
        box.SetItemIndex(0);
        EXPECT_TRUE(box.Field()->isReadOnly());
        // A field that can't be edited must not take the focus either.
        EXPECT_EQ(box.Field()->focusPolicy(), Qt::NoFocus);
        PressField(box);
        EXPECT_TRUE(box.IsListOpen());
        PressField(box);
        EXPECT_FALSE(box.IsListOpen());
        // A right press does nothing.
        QLineEdit* field = box.Field();
        // Built by hand because PressField sends the left button only.
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(field, &right);
        EXPECT_FALSE(box.IsListOpen());
        // Editable: the field takes the press, the button still opens the list.
        box.SetCanEdit(true);
        EXPECT_EQ(box.Field()->cursor().shape(), Qt::IBeamCursor);
        PressField(box);
        EXPECT_FALSE(box.IsListOpen());
        // The button is a widget apart from the field, so it gets its own event; the press alone
        // opens the list, with no release.
        QWidget* button = box.Button();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        EXPECT_TRUE(box.IsListOpen());
        box.CloseList();
    }

} // namespace
} // namespace vantplex::test
