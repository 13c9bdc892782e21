// The per-state popup: one component only, a row per supported state showing the entry
// or the current value, checking a row sending a checked state, placement above the
// button near the window's bottom, and the state buttons opening and closing it.
#include <QLabel>
#include <QTest>

#include "PropPanelFixture.h"
#include "controls/RootUIManger.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "support/ModalDriver.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Panel lists the rows whose state buttons open the popup, while the popup is one shared
    // object from GetPropStatePanel that outlives a test. SetUp therefore wires the popup's
    // builder to this fixture and TearDown strips it again. Window acts as the root form: the
    // popup's panel becomes its child and is placed in its coordinates. Tests open the popup with
    // a click through Open, then read its check boxes, the recorded edits or its geometry.
    class PropStatePanelTest : public PropPanelTest {
    protected:
        void SetUp() override
        {
            PropPanelTest::SetUp();
            Window = std::make_unique<QWidget>();
            Window->resize(900, 700);
            SetRootUIMainForm(Window.get());
            // A child of Window, which deletes it; the raw pointer is not to be freed here.
            Panel = new TCommonPropertyPanel(Window.get());
            Panel->setGeometry(20, 20, 280, 10);
            Panel->Builder()->OnPropertyValueChange = Sink;
            // The popup has a builder of its own. Without this line edits made in the popup would
            // not reach Sent or the page.
            GetPropStatePanel()->Builder()->OnPropertyValueChange = Sink;
            Window->show();
        }
        void TearDown() override
        {
            // Closed while Window still exists, since the popup's panel is a child of it.
            GetPropStatePanel()->Close();
            // The shared popup stays for the next test, so it must let go of this page's
            // components and of the editors made for them.
            GetPropStatePanel()->Builder()->SetCurrentComList(nullptr);
            GetPropStatePanel()->Builder()->ClearPropObjects();
            // Sink captures this fixture; left in place it would be called on a destroyed object.
            GetPropStatePanel()->Builder()->OnPropertyValueChange = nullptr;
            // The root form is unset before the window is destroyed, so no dangling pointer
            // remains.
            SetRootUIMainForm(nullptr);
            Window.reset();
            PropPanelTest::TearDown();
        }
        // Clicks the state button of the named property. A missing button is reported with EXPECT,
        // since ASSERT can't be used in a method that returns a value; the click is then left out
        // and null returned.
        TStateButton* Open(const QString& AName)
        {
            TStateButton* button = Panel->StateButtonOf(AName);
            EXPECT_NE(button, nullptr) << AName.toStdString();
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            return button;
        }
        std::unique_ptr<QWidget> Window;
        TCommonPropertyPanel* Panel = nullptr;
    };

    TEST_F(PropStatePanelTest, TwoSelectedComponentsGetTheMessageAndNoPopup)
    {
        QStringList texts;
        // Answers the message in the user's place, so the test doesn't wait on a dialog, and keeps
        // its text for the check below.
        TScopedAlertResponder answer([&texts](const TAlertRequest& ARequest) {
            texts << ARequest.Text;
            return TAlertAnswer{1, std::nullopt, {}};
        });
        Panel->LoadProperties({Com(KButton1), Com(KButton2)});
        // A selection of two lists no per-state button; the popup asked directly refuses.
        TVantPropStatePanel* popup = GetPropStatePanel();
        // The builder takes the list by address, so it is a named local that lives past the Popup
        // call and not a temporary.
        const QList<TVantComponent*> both = {Com(KButton1), Com(KButton2)};
        popup->Builder()->SetCurrentComList(&both);
        popup->Popup(QStringLiteral("IsShow"), nullptr, QPointF(10, 10));
        // Comparing the whole list also proves that the message came once.
        EXPECT_EQ(texts, QStringList({QStringLiteral("请仅对一个组件设置交互状态。")}));
        EXPECT_FALSE(popup->IsPopup());
    }

    TEST_F(PropStatePanelTest, WithoutEntriesEveryRowIsOffAndCheckingOneSendsACheckedState)
    {
        Panel->LoadProperties({Com(KButton1)});
        Open(QStringLiteral("IsShow"));
        TVantPropStatePanel* popup = GetPropStatePanel();
        ASSERT_TRUE(popup->IsPopup());
        EXPECT_EQ(popup->PropertyName(), QStringLiteral("IsShow"));
        ASSERT_NE(popup->Panel(), nullptr);
        EXPECT_EQ(popup->Panel()->parentWidget(), Window.get());
        EXPECT_EQ(popup->Panel()->width(), 300);
        const QList<TStateCheckBox*> boxes = popup->CheckBoxes();
        // One row per state the component supports, whether or not it has an entry for that state.
        ASSERT_EQ(boxes.size(), Com(KButton1)->StatesSupported().size());
        ASSERT_GE(boxes.size(), 2);
        for (TStateCheckBox* box : boxes) {
            EXPECT_FALSE(box->IsChecked());
            // An unchecked row shows its value but is disabled, so the value can't be edited
            // before the state is checked.
            EXPECT_FALSE(box->ItemLayout->isEnabled());
            // The editor shows the component's value (visible: checked).
            auto* editor = qobject_cast<TUxCheckBox*>(box->Obj->PropControl.data());
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->IsChecked());
        }
        // Filling the editors on opening must not count as an edit.
        EXPECT_TRUE(Sent.isEmpty());

        // Checking a row sends one edit with that row's state and the value its editor shows, here
        // true from the button's isShow.
        boxes.first()->SetIsChecked(true);
        ASSERT_EQ(Sent.size(), 1);
        EXPECT_EQ(Sent.first().Name, QStringLiteral("IsShow"));
        EXPECT_TRUE(Sent.first().HasState);
        EXPECT_TRUE(Sent.first().IsChecked);
        EXPECT_EQ(Sent.first().StateType, Com(KButton1)->StatesSupported().first().StateType);
        EXPECT_EQ(Sent.first().Value, QVariant(true));
        EXPECT_TRUE(boxes.first()->ItemLayout->isEnabled());
        // The component now has the entry; closing shows it on the flag.
        EXPECT_NE(Com(KButton1)->States().FindItem(QStringLiteral("IsShow"), Sent.first().StateType), nullptr);
        popup->Close();
        EXPECT_FALSE(popup->IsPopup());
        // The flag is grey while the property has no entry; closing the popup refreshes it without
        // a reload of the panel.
        EXPECT_EQ(Panel->StateButtonOf(QStringLiteral("IsShow"))->FlagName(), QStringLiteral("state_flag"));
    }

    TEST_F(PropStatePanelTest, AnEntryForTheMouseOverStateShowsCheckedWithItsValue)
    {
        // The entry says false while the button itself is shown, so the editor's value tells which
        // of the two was read.
        auto entry = std::make_unique<TVantComState>(QStringLiteral("IsShow"), StateMouseOver);
        entry->IsChecked = true;
        entry->Value = false;
        // The component takes ownership of the entry, so entry is empty from here on.
        Com(KButton1)->States().Add(std::move(entry));
        Panel->LoadProperties({Com(KButton1)});
        Open(QStringLiteral("IsShow"));
        TStateCheckBox* over = nullptr;
        for (TStateCheckBox* box : GetPropStatePanel()->CheckBoxes())
            if (box->Obj->State()->StateType() == StateMouseOver)
                over = box;
        ASSERT_NE(over, nullptr);
        // The title is a label beside the check box under the same parent, so it is looked up from
        // there.
        EXPECT_EQ(over->parentWidget()->findChild<QLabel*>()->text(), QStringLiteral("鼠标经过时"));
        EXPECT_TRUE(over->IsChecked());
        EXPECT_TRUE(over->ItemLayout->isEnabled());
        auto* editor = qobject_cast<TUxCheckBox*>(over->Obj->PropControl.data());
        ASSERT_NE(editor, nullptr);
        // With an entry present its own value wins over the component's true.
        EXPECT_FALSE(editor->IsChecked());
        EXPECT_TRUE(Sent.isEmpty());

        // Editing the value sends the state, not the property.
        editor->SetIsChecked(true);
        // One edit, carrying the state. The worker writes it into the existing entry, where
        // FindItem then reads true.
        ASSERT_EQ(Sent.size(), 1);
        EXPECT_TRUE(Sent.first().HasState);
        EXPECT_EQ(Sent.first().StateType, StateMouseOver);
        EXPECT_TRUE(Com(KButton1)->IsShow());
        EXPECT_EQ(Com(KButton1)->States().FindItem(QStringLiteral("IsShow"), StateMouseOver)->Value, QVariant(true));
    }

    TEST_F(PropStatePanelTest, NearTheWindowsBottomThePopupOpensAboveTheButton)
    {
        Panel->LoadProperties({Com(KButton1)});
        Panel->move(20, 20);
        Open(QStringLiteral("IsShow"));
        TMainPanel* below = GetPropStatePanel()->Panel();
        ASSERT_NE(below, nullptr);
        TStateButton* button = Panel->StateButtonOf(QStringLiteral("IsShow"));
        const QPoint buttonAt = button->mapTo(Window.get(), QPoint(0, 0));
        // The callout side is the side of the popup that faces the button: Top means the popup
        // hangs below, its upper edge on the button's lower one.
        EXPECT_EQ(below->CalloutPosition(), TCalloutPosition::Top);
        EXPECT_EQ(below->y(), buttonAt.y() + button->height());
        GetPropStatePanel()->Close();

        // Moves the panel so that the button's top lands at 650 in the window. With the button 30
        // down in the panel, the panel goes to 620, and 620 + 30 is 650.
        Panel->move(20, 650 - button->mapTo(Panel, QPoint(0, 0)).y());
        const QPoint lowAt = button->mapTo(Window.get(), QPoint(0, 0));
        // Checks the premise first: 650 + 106 is 756, past 698 whatever the button's height, in a
        // window 700 high.
        ASSERT_GT(lowAt.y() + button->height() + 106, 700 - 2);
        Open(QStringLiteral("IsShow"));
        TMainPanel* above = GetPropStatePanel()->Panel();
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(above->CalloutPosition(), TCalloutPosition::Bottom);
        // The popup's lower edge meets the button's upper edge, so the button stays uncovered.
        EXPECT_EQ(above->y() + above->height(), lowAt.y());
        // The callout points at the button's middle.
        EXPECT_NEAR(above->x() + above->CalloutOffset() + 5, lowAt.x() + button->width() / 2.0, 1.0);
    }

    TEST_F(PropStatePanelTest, TheSameStateButtonClosesThePopupAndAnotherReopensIt)
    {
        Panel->LoadProperties({Com(KButton1)});
        // Collects the properties that have a state button from the loaded rows, so the test needs
        // no fixed names; switching buttons takes two.
        QStringList stateful;
        for (const auto& object : Panel->Builder()->PropObjects())
            if (Panel->StateButtonOf(object->Info.Name))
                stateful << object->Info.Name;
        ASSERT_GE(stateful.size(), 2);
        TVantPropStatePanel* popup = GetPropStatePanel();
        // Other code may have hooks as well, so the count is compared with this starting value and
        // not with zero.
        const int hooks = GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown);
        Open(stateful[0]);
        ASSERT_TRUE(popup->IsPopup());
        // The open popup holds one mouse-down hook. The last line of the test expects it gone, or
        // hooks would pile up with each opening.
        EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown), hooks + 1);
        Open(stateful[0]);
        // The second click on the same button has to close the popup and leave it closed, although
        // it is also a press while the popup is open.
        EXPECT_FALSE(popup->IsPopup());
        Open(stateful[0]);
        ASSERT_TRUE(popup->IsPopup());
        Open(stateful[1]);
        EXPECT_TRUE(popup->IsPopup());
        EXPECT_EQ(popup->PropertyName(), stateful[1]);

        // A press outside the panel and the button closes it; one inside does not.
        const QPoint inside = popup->Panel()->geometry().center();
        GetRootUIManger()->RegMouseDown(Qt::LeftButton, Qt::NoModifier, inside.x(), inside.y());
        EXPECT_TRUE(popup->IsPopup());
        // Near the right edge of the 900 wide window, well clear of Panel, which ends at 20 + 280
        // = 300.
        GetRootUIManger()->RegMouseDown(Qt::LeftButton, Qt::NoModifier, 890, 5);
        EXPECT_FALSE(popup->IsPopup());
        EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown), hooks);
    }

    // A sheet for a reviewer: a button's grouped rows (the text category shut) with the
    // per-state popup open on a row that has a mouse-over value.
    TEST_F(PropStatePanelTest, GallerySheet)
    {
        auto entry = std::make_unique<TVantComState>(QStringLiteral("IsShow"), StateMouseOver);
        entry->IsChecked = true;
        entry->Value = false;
        Com(KButton1)->States().Add(std::move(entry));
        Window->resize(620, 760);
        Panel->setGeometry(0, 0, 300, 10);
        Panel->LoadProperties({Com(KButton1)});
        // The double click shuts the category and also stores that for buttons, which the last
        // line of the test undoes. Without such a category the step is skipped.
        if (TUxAccordionItem* text = Panel->ItemOf(QStringLiteral("文字")))
            QTest::mouseDClick(text->Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
        Open(QStringLiteral("IsShow"));
        ASSERT_TRUE(GetPropStatePanel()->IsPopup());
        // Moves the popup beside the rows so that both are in the picture: Panel ends at 300, and
        // the popup, 300 wide, runs from 310 to 610 within the 620.
        GetPropStatePanel()->Panel()->move(310, GetPropStatePanel()->Panel()->y());
        // The picture ends with the panel's height, but at the window's 760 at the latest.
        const QImage sheet = Window->grab(QRect(0, 0, 620, std::min(760, Panel->height()))).toImage();
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("inspector-panels"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        // The expectation above doesn't stop the test, so the category is stored as open again
        // even if the picture differs.
        GetAppOption().Write(QStringLiteral("文字_Button"), true, QStringLiteral("propPanelCategoryExpandState"));
    }

} // namespace
} // namespace vantplex::test
