// The inspector of the main window: a selected button's rows, a width typed in the size
// row as one undo step, a per-state value marking the state button, the page's own
// properties for an empty selection and an empty inspector after a deletion.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/VantComStates.h"
#include "controls/RootUIManger.h"
#include "controls/AcrossAction.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "foundation/forms/UXSpeedButton.h"
#include "render/preview/VantPreviewController.h"

namespace vantplex::test {
namespace {

    // These tests put one button on a fresh page and check that the inspector follows it: its
    // rows, its state popup and its colour drop-down. AddButton creates the project and the
    // component with real key input, and Container gives access to the panels that are then read
    // or clicked. Edits go from an inspector control to the component, while undo, deletion and
    // preview go the other way and must clear or rebuild the controls. Pointers to components and
    // rows are therefore fetched again after a change of selection or a page reload. The state
    // popup comes from GetPropStatePanel, and its pointer is kept through a whole test.
    class MainWindowPropTabsTest : public MainWindowTest {
    protected:
        // The scroll area gets the focus and the pointer is placed first, because the letter key
        // creates the component at the pointer's position. An empty page gives null instead of
        // calling first() on an empty list, and each test asserts on that before going on.
        TVantComponent* AddButton()
        {
            Start(MakeProject(QStringLiteral("tabs")));
            Form->ScrollArea()->setFocus();
            PointAt(QPointF(100, 100));
            Type(Qt::Key_B);
            EXPECT_EQ(PageComponents().size(), 1);
            return PageComponents().isEmpty() ? nullptr : PageComponents().first();
        }
        TVantPropPanelContainer* Container() const { return Form->PropPanelContainer(); }
    };

    TEST_F(MainWindowPropTabsTest, ASelectedButtonShowsItsRowsAndATypedWidthIsOneUndoStep)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(Form->PageWorker()->ActiveGroup()->SelItems().size(), 1);
        EXPECT_FALSE(Container()->isHidden());
        EXPECT_FALSE(Container()->HeadContainer()->isHidden());
        EXPECT_FALSE(Container()->PropertyPanel()->Rows().isEmpty());
        EXPECT_TRUE(Form->PropWindow()->isAncestorOf(Container()->PropertyPanel()));
        EXPECT_NE(Container()->PropertyPanel()->ItemOf(QStringLiteral("基本")), nullptr);

        // The row is found by its property name, and its control is cast to the number edit so
        // that the test can type into it as a user would.
        TVantPropObject* widthRow = Container()->SizePosPropPanel()->PropObjectOf(QStringLiteral("Width"));
        ASSERT_NE(widthRow, nullptr);
        auto* width = dynamic_cast<TNumberEdit*>(widthRow->PropControl.data());
        ASSERT_NE(width, nullptr);
        const float before = button->Width();
        width->setFocus();
        // With the old text selected, the digits replace it. Without this step a width of 80 could
        // turn into 80300. Return then commits the value.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("300"));
        QTest::keyClick(width, Qt::Key_Return);
        // Comparing floats exactly is fine here, since 300 has an exact float representation.
        EXPECT_EQ(button->Width(), 300.0f);
        // The selection stays, the edit shows the new width.
        EXPECT_EQ(Form->PageWorker()->ActiveGroup()->SelItems().size(), 1);
        EXPECT_EQ(width->text(), QStringLiteral("300"));

        // The focus leaves the number edit first, since a line edit has its own undo for typed
        // text and could take Ctrl+Z. One undo must return to the width before typing; if each
        // digit were a step of its own (3, 30, 300), it would stop at 30.
        Form->ScrollArea()->setFocus();
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(button->Width(), before);
        Type(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(button->Width(), 300.0f);
    }

    TEST_F(MainWindowPropTabsTest, AMouseOverValueMarksTheStateButton)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        TStateButton* state = Container()->PropertyPanel()->StateButtonOf(QStringLiteral("IsShow"));
        ASSERT_NE(state, nullptr);
        // The grey flag stands for a property without a per-state value. The test needs this
        // starting point to show the later change of the flag.
        EXPECT_EQ(state->FlagName(), QStringLiteral("state_flag_grey"));
        QTest::mouseClick(state, Qt::LeftButton);
        TVantPropStatePanel* popup = GetPropStatePanel();
        ASSERT_TRUE(popup->IsPopup());
        // The popup's panel lives inside the main window and is not a top-level window of its own,
        // so a press beside it arrives at the main window.
        EXPECT_EQ(popup->Panel()->window(), Form.get());
        TStateCheckBox* over = nullptr;
        // The box is picked by the state type behind it, so the order of the boxes does not
        // matter.
        for (TStateCheckBox* box : popup->CheckBoxes())
            if (box->Obj->State()->StateType() == StateMouseOver)
                over = box;
        ASSERT_NE(over, nullptr);
        // Checking the box must write the entry at once; the next line finds it while the popup is
        // still open.
        over->SetIsChecked(true);
        ASSERT_NE(button->States().FindItem(QStringLiteral("IsShow"), StateMouseOver), nullptr);
        // A press elsewhere in the window (as the window hands it to the input hub) closes
        // the popup, and the flag shows the entry.
        const QPoint elsewhere = Form->ScrollArea()->viewport()->mapTo(Form.get(), QPoint(5, 5));
        // The point was mapped from the viewport to the form, because the hub is given positions
        // relative to the window.
        GetRootUIManger()->RegMouseDown(Qt::LeftButton, Qt::NoModifier, elsewhere.x(), elsewhere.y());
        EXPECT_FALSE(popup->IsPopup());
        EXPECT_EQ(state->FlagName(), QStringLiteral("state_flag"));
        // So does the next selection of the button.
        Form->PageWorker()->ActiveGroup()->SelNone();
        Form->PageWorker()->ActiveGroup()->SelOneItem(button);
        // The state button is looked up again and the old pointer left alone, since selecting can
        // rebuild the rows.
        TStateButton* again = Container()->PropertyPanel()->StateButtonOf(QStringLiteral("IsShow"));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->FlagName(), QStringLiteral("state_flag"));
    }

    TEST_F(MainWindowPropTabsTest, NothingSelectedShowsThePagePanelAndDeletingClearsTheInspector)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        // With the root group active, an empty selection swaps the panels: the page panel appears
        // and the head container goes.
        Form->PageWorker()->ActiveGroup()->SelNone();
        ASSERT_NE(Container()->PagePropertyPanel(), nullptr);
        EXPECT_FALSE(Container()->PagePropertyPanel()->isHidden());
        EXPECT_TRUE(Container()->HeadContainer()->isHidden());

        Form->PageWorker()->ActiveGroup()->SelOneItem(button);
        // Makes sure the inspector is filled before the deletion; otherwise the checks for an
        // empty one would prove nothing.
        ASSERT_FALSE(Container()->PropertyPanel()->IsCleanPropInspector());
        // Delete has to act on the page, so the focus goes to the scroll area first.
        Form->ScrollArea()->setFocus();
        Type(Qt::Key_Delete);
        EXPECT_TRUE(PageComponents().isEmpty());
        // Both panels and the builder's list of property objects must be empty, or a row could
        // still point to the deleted component.
        EXPECT_TRUE(Container()->PropertyPanel()->IsCleanPropInspector());
        EXPECT_TRUE(Container()->SizePosPropPanel()->IsCleanPropInspector());
        EXPECT_TRUE(Container()->PropertyPanel()->Builder()->PropObjects().empty());
    }

    TEST_F(MainWindowPropTabsTest, UndoAndRedoAreOffWhileAColourDropDownOfTheInspectorIsOpen)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        // Creating the button left one step to undo, so Undo starts enabled. The actions' states
        // are read after an explicit ActionListUpdate here and after each later change.
        Form->ActionListUpdate();
        ASSERT_TRUE(Form->Action(QStringLiteral("Act_Undo"))->isEnabled());
        TVantPropObject* colour = Container()->PropertyPanel()->PropObjectOf(QStringLiteral("Color"));
        ASSERT_NE(colour, nullptr);
        auto* box = qobject_cast<TUxComboColorBox*>(colour->PropControl.data());
        ASSERT_NE(box, nullptr);
        box->PopupBox();
        // The builder records the open box in CurrentColorBox. This confirms that the drop-down
        // counts as open before the actions are checked.
        ASSERT_EQ(Container()->PropertyPanel()->Builder()->CurrentColorBox, box);
        Form->ActionListUpdate();
        EXPECT_FALSE(Form->Action(QStringLiteral("Act_Undo"))->isEnabled());
        EXPECT_FALSE(Form->Action(QStringLiteral("Act_Redo"))->isEnabled());
        // Closing the box must give Undo back. Redo is not checked again, as nothing has been
        // undone in this test.
        box->Close();
        Form->ActionListUpdate();
        EXPECT_TRUE(Form->Action(QStringLiteral("Act_Undo"))->isEnabled());
    }

    TEST_F(MainWindowPropTabsTest, TheStatePopupClosesWhenPreviewStartsOrItsComponentIsUndoneAway)
    {
        TVantComponent* button = AddButton();
        ASSERT_NE(button, nullptr);
        TVantPropStatePanel* popup = GetPropStatePanel();
        TStateButton* state = Container()->PropertyPanel()->StateButtonOf(QStringLiteral("IsShow"));
        ASSERT_NE(state, nullptr);

        // F5 while the popup is open: no popup over the running preview.
        QTest::mouseClick(state, Qt::LeftButton);
        ASSERT_TRUE(popup->IsPopup());
        Form->setFocus();
        Type(Qt::Key_F5);
        TVantPreviewController* controller = Form->PreviewController();
        ASSERT_TRUE(controller);
        EXPECT_FALSE(popup->IsPopup());
        // Accepts either outcome after closing: no panel at all, or a panel that is not visible.
        EXPECT_FALSE(popup->Panel() && popup->Panel()->isVisible());
        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        // The preview goes away through the event loop, so the test waits up to 5000 ms until the
        // form has no such child. The controller pointer must not be used after this.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form->findChildren<TVantPreviewController*>().isEmpty(); }, 5000));

        // Undoing the button's creation while the popup is open for it (the page was
        // loaded again after the preview).
        ASSERT_EQ(PageComponents().size(), 1);
        // The reload made new components, so the button and its state button are fetched again
        // before the second half.
        button = PageComponents().first();
        Form->PageWorker()->ActiveGroup()->SelOneItem(button);
        state = Container()->PropertyPanel()->StateButtonOf(QStringLiteral("IsShow"));
        ASSERT_NE(state, nullptr);
        QTest::mouseClick(state, Qt::LeftButton);
        ASSERT_TRUE(popup->IsPopup());
        Form->ScrollArea()->setFocus();
        // The undo step removes the very component the popup is open for, so the popup has to
        // close and the builder has to let go of its objects.
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());
        EXPECT_FALSE(popup->IsPopup());
        EXPECT_TRUE(Container()->PropertyPanel()->Builder()->PropObjects().empty());
        // Carries out pending deleteLater calls now. Otherwise the old widgets could still be
        // alive during the press that follows, and it would not show whether something keeps a
        // pointer to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A press anywhere afterwards reaches nothing that is gone.
        GetRootUIManger()->RegMouseDown(Qt::LeftButton, Qt::NoModifier, 5, 5);
        EXPECT_FALSE(popup->IsPopup());
    }

} // namespace
} // namespace vantplex::test
