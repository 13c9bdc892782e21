// The composite combo box, check box and radio button and the connector on a real page
// worker: a new combo box's layout, its list opening, choosing and closing in preview, inline
// typing, the design-time row coming back; toggling in preview; the stored page written back
// as read.
#include <QGraphicsScene>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "components/VantAtomComs.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/shapes/VantConnector.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/text/VantTextInput.h"
#include "controls/RootUIManger.h"
#include "editor/containers/PopupFixture.h"
#include "editor/undo/UndoManager.h"
#include "project/VantFactory.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // Puts the composite controls and the connector on a live page worker, drives them and reads
    // their state back. A test loads a page, makes or finds its components, then either switches
    // the worker to preview or enters a group edit before it presses anything. Press hands the
    // events straight to the combo box, while ClickAt sends them through the worker's content.
    // NewCombo gives the known start, row 1 chosen, against which later states are compared. What
    // is chosen or typed in preview must be gone once preview ends, while a choice made during a
    // group edit must stay.
    class CompositeComsTest : public PopupTestBase {
    protected:
        // Clicks the component at a point of its own through the view.
        void ClickAt(TVantComponent* ACom, const QPointF& ALocal)
        {
            TPagePointer pointer(Worker);
            // The point goes from the component's own coordinates to absolute ones and then into
            // those of the worker's content, so the click has to find its target there and is not
            // handed to ACom.
            pointer.Click(Worker->Content()->AbsoluteToLocal(ACom->LocalToAbsolute(ALocal)));
        }
        void ClickCentre(TVantComponent* ACom) { ClickAt(ACom, ACom->LocalRect().center()); }
        // A press and a release handed to the combo box at a point of its own.
        static void Press(TCompositeComboBox* ACombo, const QPointF& ALocal)
        {
            // Nothing is searched for at this point, so the combo box gets both events whatever
            // lies over it. Use ClickAt where finding the target is part of the test.
            ACombo->MouseDown(Qt::LeftButton, TShiftState(), float(ALocal.x()), float(ALocal.y()));
            ACombo->MouseUp(Qt::LeftButton, TShiftState(), float(ALocal.x()), float(ALocal.y()));
        }
        // A combo box over a list of these items, the second selected.
        TCompositeComboBox* NewCombo(const QStringList& AItems, const QPointF& APos = QPointF(40, 40))
        {
            auto* combo = Make<TCompositeComboBox>("CompositeComboBox", APos);
            // Null tells the caller that either the combo box or its list is missing, so callers
            // assert the result before they use DropDown().
            if (!combo || !combo->DropDown())
                return nullptr;
            // The list takes its rows as one text with a line for each, so an item must not hold a
            // line break itself.
            combo->DropDown()->SetText(AItems.join(QLatin1Char('\n')));
            // The index counts from 0 and is set after the text, when the row it names exists.
            // Tests that expect "two" at the start or after preview rely on this.
            combo->DropDown()->SetSelectedIndex(1);
            return combo;
        }
    };

    TEST_F(CompositeComsTest, ANewComboBoxIsOneInputRowWithTheArrowCentredInTheSquareButton)
    {
        for (const bool phone : {false, true}) {
            Load(QByteArray(), phone);
            auto* combo = Make<TCompositeComboBox>("CompositeComboBox");
            ASSERT_TRUE(combo);
            const float row = phone ? 50 : 24;
            EXPECT_EQ(combo->Size(), QSizeF(200, row)) << phone;
            ASSERT_TRUE(combo->Input() && combo->Button() && combo->DropDown() && combo->Arrow());
            // The input reaches one unit under the button: with a 24-high row it covers 0 to 177
            // and the button starts at 176; with a 50-high phone row the figures are 151 and 150.
            EXPECT_EQ(combo->Input()->BoundsRect(), QRectF(0, 0, 200 - row + 1, row));
            EXPECT_EQ(combo->Button()->BoundsRect(), QRectF(200 - row, 0, row, row));
            const QRectF arrow = combo->Arrow()->BoundsRect();
            EXPECT_EQ(arrow.size(), QSizeF(8, 6));
            // The centre is expected near 12 or 25, which is measured from the button's corner. In
            // the combo box's own coordinates the button's centre would lie at 188 or 175.
            EXPECT_NEAR(arrow.center().x(), row / 2, 1);
            EXPECT_NEAR(arrow.center().y(), row / 2, 1);
            EXPECT_FALSE(combo->DropDown()->Visible());
            // value() gives an empty string for an index outside the list, so a combo box with
            // nothing selected would have to show an empty input.
            EXPECT_EQ(combo->Input()->Text(), combo->DropDown()->Items().value(combo->DropDown()->SelectedIndex()));
            // Its parts are fixed: no further child is made.
            EXPECT_FALSE(combo->CreateNewCom(QStringLiteral("Button"), QPointF(0, 0), false));
        }
    }

    TEST_F(CompositeComsTest, RowCountFitsTheListToItsItems)
    {
        Load(QByteArray(), false);
        TCompositeComboBox* combo = NewCombo({"1", "2", "3", "4", "5", "6", "7"});
        ASSERT_TRUE(combo);
        combo->DropDown()->ItemHeight()->FValue = 25;
        TRange rows(3, 1, 20, 1);
        combo->SetRowCount(&rows);
        EXPECT_EQ(combo->RowCount()->FValue, 3);
        // The height follows the seven items and not the row count of 3: 7 rows of 25 make 175,
        // and the list is 2 higher than that. Three rows would make only 75.
        EXPECT_EQ(combo->DropDown()->Height(), 177);
    }

    TEST_F(CompositeComsTest, InPreviewTheListOpensChoosesClosesAndTheDesignRowComesBack)
    {
        Load(QByteArray(), false);
        TCompositeComboBox* combo = NewCombo({"one", "two", "three"});
        ASSERT_TRUE(combo);
        TVantList* list = combo->DropDown();
        // The manager is shared, so hooks of others may already be there. The count is taken
        // before preview and compared at the end, instead of expecting zero.
        const int hooks = GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown);
        Worker->SetIsPreview(true);
        // At (100, 10) the press falls on the input, which ends at 177, and not on the arrow
        // button: without CanInput the input opens the list too.
        Press(combo, QPointF(100, 10));
        ASSERT_TRUE(combo->IsOpen());
        // While open, the list belongs to the root group and no longer to the combo box, so its
        // position is in the same coordinates as the combo box's. From (40, 40) with a 24-high row
        // it opens at (40, 64).
        EXPECT_EQ(list->ParentGroup(), Root());
        EXPECT_TRUE(list->Visible());
        // Opened under the input, in the root group's coordinates; a second press closes it.
        EXPECT_EQ(list->Position(), combo->Position() + QPointF(0, combo->BaseHeight()));
        EXPECT_TRUE(combo->IsHooked());
        // A click elsewhere closes it.
        combo->HookedMouseDown(QPointF(-500, -500));
        EXPECT_FALSE(combo->IsOpen());
        // Closing has to hand the list back to the combo box as well as hide it; otherwise it
        // would stay behind as a child of the root group.
        EXPECT_EQ(list->ParentGroup(), combo);
        EXPECT_FALSE(list->Visible());

        // A choice closes it and shows the row.
        Press(combo, QPointF(100, 10));
        ASSERT_TRUE(combo->IsOpen());
        // No click is sent here: the change of the selected index alone must close the list and
        // carry the row's text into the input.
        list->SetSelectedIndex(2);
        EXPECT_FALSE(combo->IsOpen());
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("three"));
        Run(5);

        Worker->SetIsPreview(false);
        // The choice of "three" was made in preview, so leaving preview returns both the index and
        // the input's text to the design-time row, index 1.
        EXPECT_EQ(list->SelectedIndex(), 1);
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("two"));
        EXPECT_EQ(combo->Height(), combo->BaseHeight());
        // Back at the first count, which shows that the hook set while the list was open has not
        // outlived it.
        EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown), hooks);
    }

    TEST_F(CompositeComsTest, ClicksThroughTheViewOpenTheListChooseARowAndClose)
    {
        Load(QByteArray(), false);
        TCompositeComboBox* combo = NewCombo({"one", "two", "three"});
        ASSERT_TRUE(combo);
        TVantList* list = combo->DropDown();
        Worker->SetIsPreview(true);
        ClickAt(combo, QPointF(100, 10));
        ASSERT_TRUE(combo->IsOpen());
        EXPECT_TRUE(combo->IsHooked());
        // A row of the open list, once drawn, chooses it.
        {
            // The picture itself is not looked at; rendering the scene is what gets the list drawn
            // before the click. The painter is declared after the image and so is destroyed first,
            // as a QImage must outlive the painter working on it.
            QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            list->scene()->render(&painter);
        }
        const float row = list->ItemHeight()->FValue;
        // Two whole rows and a half land in the middle of the third row. With rows 25 high that is
        // y = 62.5, between 50 and 75.
        ClickAt(list, QPointF(20, row * 2 + row / 2));
        EXPECT_FALSE(combo->IsOpen());
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("three"));
        EXPECT_FALSE(list->Visible());
        // Opened again, a click on the combo box closes it.
        ClickAt(combo, QPointF(100, 10));
        ASSERT_TRUE(combo->IsOpen());
        ClickAt(combo, QPointF(100, 10));
        EXPECT_FALSE(combo->IsOpen());
    }

    TEST_F(CompositeComsTest, NearThePageBottomTheListOpensAbove)
    {
        Load(QByteArray(), false);
        // On the 768-high page a 24-high row at y = 730 ends at 754 and leaves 14 units below it
        // for four rows.
        TCompositeComboBox* combo = NewCombo({"one", "two", "three", "four"}, QPointF(40, 730));
        ASSERT_TRUE(combo);
        Worker->SetIsPreview(true);
        combo->OpenList();
        ASSERT_TRUE(combo->IsOpen());
        // The list's lower edge must meet the combo box's upper edge, here y = 730, without a gap
        // or an overlap. Both are read in the root group's coordinates, as the list is open.
        EXPECT_EQ(combo->DropDown()->Y() + combo->DropDown()->Height(), combo->Y());
    }

    TEST_F(CompositeComsTest, WithCanInputTypedTextGoesIntoTheInputAndTheRow)
    {
        Load(QByteArray(), false);
        TCompositeComboBox* combo = NewCombo({"one", "two", "three"});
        ASSERT_TRUE(combo);
        // This turns the same kind of press from opening the list into starting the inline edit,
        // which is why IsOpen() is expected to be false below.
        combo->SetCanInput(true);
        Worker->SetIsPreview(true);
        Press(combo, QPointF(20, combo->BaseHeight() / 2));
        ASSERT_TRUE(combo->IsInputting());
        EXPECT_FALSE(combo->IsOpen());
        QLineEdit* edit = combo->InlineEdit();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), QStringLiteral("two"));
        // Emptied first, so that the committed text replaces "two" wherever the cursor or the
        // selection stands, and is not inserted into it.
        edit->clear();
        // The text arrives as an input method's commit and is followed by a Return key. sendEvent
        // delivers both before it returns, so the checks can follow at once without running the
        // event loop.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("zwei"));
        QApplication::sendEvent(edit, &typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_FALSE(combo->IsInputting());
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("zwei"));
        // The typed text overwrites the selected row in the list as well as the input; leaving
        // preview must then undo both the row and not just the selection.
        EXPECT_EQ(combo->DropDown()->Items().value(1), QStringLiteral("zwei"));
        Worker->SetIsPreview(false);
        EXPECT_EQ(combo->DropDown()->Items().value(1), QStringLiteral("two"));
    }

    // Editing inside the combo box, as the page editor does it: a double click on the
    // selected combo box enters it, Escape leaves it (EndEditGroup with an undo step).
    class ComboEditTest : public CompositeComsTest {
    protected:
        // The combo box of a page saved and loaded again, as the editor has it after a
        // preview: at (40, AY) on the 768-high desktop page, over five rows, the second chosen.
        TCompositeComboBox* ReloadedCombo(float AY)
        {
            Load(QByteArray(), false);
            TCompositeComboBox* made = NewCombo({"one", "two", "three", "four", "five"}, QPointF(40, AY));
            if (!made)
                return nullptr;
            // Only the ID is carried over the reload. The combo box is looked up again by it, and
            // the pointer from before the load is not used afterwards.
            const QString id = made->ID();
            if (!Worker->SavePageComsData(false) || !Worker->LoadPage(Page, false, false))
                return nullptr;
            // qobject_cast gives null both when nothing has this ID and when it belongs to another
            // class, so one check at the caller covers both.
            return qobject_cast<TCompositeComboBox*>(Com(id));
        }
        void DoubleClick(TCompositeComboBox* ACombo)
        {
            // DblClick() is given no component and works from the selection frame, so the combo
            // box has to be the only selected item before it is called.
            Root()->SelNone();
            Root()->AddComToSelItems(ACombo);
            Root()->SelCurrentItems();
            Worker->SelFrame()->DblClick();
        }
        // The y the saved page holds for the component.
        float SavedY(TVantComponent* ACom)
        {
            // Saving comes first, since y is read from the page's document and not from the
            // component. A failed save gives -1, which no test expects as a place.
            if (!Worker->SavePageComsData(false))
                return -1;
            const pugi::xml_node controls = Page->GetPageDocument()->GetControlsData();
            const pugi::xml_node control =
                controls.find_child_by_attribute("control", "controlID", ACom->ID().toUtf8().constData());
            // pugixml lets a null node be asked for an attribute, so a control that was not found
            // also ends in the default of -1. The search covers direct children of the controls
            // element only, not nested components.
            return control.attribute("y").as_float(-1);
        }
    };

    TEST_F(ComboEditTest, ARowClickedWhileTheComboBoxIsEditedIsChosen)
    {
        TCompositeComboBox* combo = ReloadedCombo(40);
        ASSERT_TRUE(combo);
        DoubleClick(combo);
        ASSERT_TRUE(combo->IsEditing());
        TVantList* list = combo->DropDown();
        ASSERT_TRUE(list->Visible());
        const float row = list->ItemHeight()->FValue;
        // Three and a half rows down is the middle of the fourth row, index 3.
        ClickAt(list, QPointF(20, row * 3 + row / 2));
        EXPECT_EQ(list->SelectedIndex(), 3);
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("four"));
        Worker->EndEditGroup(combo, true);
        EXPECT_FALSE(combo->IsEditing());
        EXPECT_FALSE(list->Visible());
        EXPECT_EQ(combo->Height(), combo->BaseHeight());
        // Unlike a choice in preview, one made while editing changes the design, so "four" has to
        // survive the end of the edit.
        EXPECT_EQ(combo->Input()->Text(), QStringLiteral("four"));
    }

    TEST_F(ComboEditTest, LeavingTheEditGivesTheComboBoxBackItsPlaceAndTheSaveKeepsIt)
    {
        struct TCase {
            float Y;
            bool Up; // the list opens above the input while edited
        };
        // At y = 700 the 24-high row leaves 44 units of the page below it, so the five rows open
        // upwards; at y = 40 there is room beneath.
        for (const TCase& c : {TCase{700, true}, TCase{40, false}}) {
            SCOPED_TRACE(c.Y);
            TCompositeComboBox* combo = ReloadedCombo(c.Y);
            ASSERT_TRUE(combo);
            const QRectF place = combo->BoundsRect();
            const float listHeight = combo->DropDown()->ItemHeight()->FValue * 5;
            DoubleClick(combo);
            ASSERT_TRUE(combo->IsEditing());
            EXPECT_EQ(combo->PopupDirection(), c.Up ? pdUp : pdDown);
            // Opening upwards moves the combo box up by the list's height and makes it higher by
            // the same amount, so its lower edge stays put. With rows 25 high the list takes 125:
            // y goes from 700 to 575, the height from 24 to 149, and the edge remains at 724.
            EXPECT_EQ(combo->Y(), c.Up ? c.Y - listHeight : c.Y);
            EXPECT_EQ(combo->Height(), place.height() + listHeight);
            Worker->EndEditGroup(combo, true); // Escape
            EXPECT_FALSE(combo->IsEditing());
            EXPECT_EQ(combo->BoundsRect(), place);
            // The upward case is the one at risk: if the moved y were kept on leaving, the save
            // would store it and the combo box would climb with every edit.
            EXPECT_EQ(SavedY(combo), c.Y);
            // Entered and left again, it stays there.
            DoubleClick(combo);
            Worker->EndEditGroup(combo, true);
            EXPECT_EQ(combo->BoundsRect(), place);
        }
    }

    TEST_F(ComboEditTest, UndoAndRedoOfTheEditKeepThePlace)
    {
        TCompositeComboBox* combo = ReloadedCombo(700);
        ASSERT_TRUE(combo);
        const QRectF place = combo->BoundsRect();
        DoubleClick(combo);
        const QRectF editing = combo->BoundsRect();
        Worker->EndEditGroup(combo, true);
        TUndoManager* undo = Worker->UndoManager();
        // Entering and leaving the edit are separate undo steps, so they are taken back in reverse
        // order: the first undo reverses the leaving, the second the entering. The two redos then
        // replay them forwards.
        undo->Undo(); // enters again
        EXPECT_TRUE(combo->IsEditing());
        EXPECT_EQ(combo->BoundsRect(), editing);
        undo->Undo(); // leaves
        EXPECT_FALSE(combo->IsEditing());
        EXPECT_EQ(combo->BoundsRect(), place);
        undo->Redo(); // enters
        EXPECT_TRUE(combo->IsEditing());
        undo->Redo(); // leaves
        EXPECT_FALSE(combo->IsEditing());
        EXPECT_EQ(combo->BoundsRect(), place);
        EXPECT_EQ(SavedY(combo), 700);
    }

    TEST_F(CompositeComsTest, NeitherTheComboBoxNorTheStackPanelBecomesAPopupPanel)
    {
        Load(QByteArray(), false);
        struct TCase {
            const char* Kind;
            bool Popup;
        };
        for (const TCase& c : {TCase{"CompositeComboBox", false}, TCase{"StackPanel", false}, TCase{"Panel", true},
                               TCase{"ScrollView", true}}) {
            // Made as the common base class, since the four kinds share no narrower type that the
            // test needs.
            TVantComponent* com = Make<TVantComponent>(c.Kind, QPointF(40, 40));
            ASSERT_TRUE(com) << c.Kind;
            EXPECT_EQ(GetVantFactory()->CanTranstlateToPopup(com), c.Popup) << c.Kind;
        }
    }

    TEST_F(CompositeComsTest, RadioStaysCheckedCheckBoxTogglesAndADisabledOneIgnoresClicks)
    {
        Load(QByteArray(), false);
        auto* check = Make<TCompositeCheckBox>("CompositeCheckBox", QPointF(40, 40));
        auto* radio = Make<TCompositeRadioButton>("CompositeRadioButton", QPointF(40, 120));
        auto* disabled = Make<TCompositeCheckBox>("CompositeCheckBox", QPointF(40, 200));
        ASSERT_TRUE(check && radio && disabled);
        EXPECT_EQ(check->Text(), QStringLiteral("复选按钮"));
        EXPECT_EQ(radio->Text(), QStringLiteral("单选按钮"));
        EXPECT_EQ(check->BoxRect().size(), QSizeF(16, 16));
        EXPECT_EQ(radio->StatePadding(), 6);
        // Disabled while still in design, and only the third component, so the other two show what
        // the same clicks do to an enabled one.
        disabled->SetIsEnabledBox(false);
        Worker->SetIsPreview(true);
        struct TCase {
            TCompositeCheckBox* Com;
            bool AfterOne;
            bool AfterTwo;
        };
        // The figures assume a checked start. The check box goes from true to false and back to
        // true, the radio button stays true because a click never unchecks it, and the disabled
        // box stays true because its clicks are ignored.
        for (const TCase& c : {TCase{check, false, true}, TCase{radio, true, true}, TCase{disabled, true, true}}) {
            ClickCentre(c.Com);
            EXPECT_EQ(c.Com->IsChecked(), c.AfterOne) << c.Com->TypeID().toStdString();
            ClickCentre(c.Com);
            EXPECT_EQ(c.Com->IsChecked(), c.AfterTwo) << c.Com->TypeID().toStdString();
        }
    }

    TEST_F(CompositeComsTest, TheConnectorHasNoHandlesAndIsNeverSelectedByItsPoints)
    {
        Load(QByteArray(), false);
        auto* connector = Make<TVantConnector>("Connector");
        ASSERT_TRUE(connector);
        EXPECT_EQ(connector->TypeID(), QStringLiteral("Connector"));
        EXPECT_TRUE(connector->SizeModes().IsEmpty());
        EXPECT_EQ(connector->MinSize(), QSizeF(12, 12));
        EXPECT_EQ(connector->Thickness()->FValue, 2);
        EXPECT_FALSE(connector->ContainSelectionPoints(QPointF(1, 1)));
    }

    TEST_F(CompositeComsTest, APhonePageWithEveryPopupKindAndAComboBoxIsWrittenBackAsRead)
    {
        QFile file(FixturePath(QStringLiteral("editor/popup-kinds.vbx")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        Load(QByteArray(), true);
        // The worker gets the file's own bytes as a second page, after the empty phone page, so
        // what is compared below has gone through a real load.
        Page = AddPage(stored);
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        for (const char* id : {"PP", "HP", "AW", "PM", "SD", "CB"})
            ASSERT_TRUE(Com(QString::fromLatin1(id))) << id;
        EXPECT_TRUE(qobject_cast<TVantPopupPanelBase*>(Com(QStringLiteral("SD"))));
        EXPECT_TRUE(qobject_cast<TCompositeComboBox*>(Com(QStringLiteral("CB"))));
        // The bytes are parsed a second time into a document of the test's own. Comparing with the
        // worker's document would miss a change made to it during loading.
        pugi::xml_document original;
        ASSERT_TRUE(original.load_buffer(stored.constData(), size_t(stored.size())));
        const pugi::xml_node controls = original.document_element().child("controls");
        // Only the controls directly on the page are walked; nested ones are not looked up
        // separately.
        for (pugi::xml_node control : controls.children("control")) {
            TVantComponent* com = Com(QString::fromUtf8(control.attribute("controlID").value()));
            ASSERT_TRUE(com);
            EXPECT_EQ(ElementText(com->GetXmlNode()), ElementText(control)) << control.attribute("controlID").value();
        }
    }

} // namespace
} // namespace vantplex::test
