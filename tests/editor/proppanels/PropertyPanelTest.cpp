// The property panels: rows in table order under their categories, the one-line size row,
// an empty load, each category open or shut as last left for the kind, hidden rows taking
// no room, refreshes that send nothing, and the state button's flag.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "PropPanelFixture.h"
#include "components/VantPropConsts.h"
#include "controls/ControlEx.h"
#include "controls/edits/NumberEdits.h"
#include "editor/proppanels/VantPropertyPanel.h"

namespace vantplex::test {
namespace {

    // Loads a standalone panel with the page's components and compares its rows, categories and
    // stored open states with the property table. The expected order and categories are read from
    // that table through IndexOf and CategoryOf, so a new table entry needs no change here. Sent
    // tells refreshes from edits: it stays empty after a refresh and gains one record after a
    // typed value. The size and position panel is a second type with the same loading calls, made
    // locally where a test needs it.
    class PropertyPanelTest : public PropPanelTest {
    protected:
        void SetUp() override
        {
            PropPanelTest::SetUp();
            Panel = std::make_unique<TCommonPropertyPanel>();
            Panel->resize(280, 10);
            Panel->show();
            Panel->Builder()->OnPropertyValueChange = Sink;
        }
        void TearDown() override
        {
            Panel.reset();
            PropPanelTest::TearDown();
        }
        // Gives the property's place in the table, or -1 for a name that isn't there.
        static int IndexOf(const QString& AName)
        {
            for (const TPropMapEntry& entry : PropMapEntries())
                if (entry.Name == AName)
                    return entry.Index;
            return -1;
        }
        // Gives the category of the first entry with that name, or an empty string if there is
        // none.
        static QString CategoryOf(const QString& AName)
        {
            for (const TPropMapEntry& entry : PropMapEntries())
                if (entry.Name == AName)
                    return entry.CategoryID;
            return QString();
        }
        std::unique_ptr<TCommonPropertyPanel> Panel;
    };

    TEST_F(PropertyPanelTest, AButtonsRowsComeInTableOrderUnderTheirCategories)
    {
        int finished = 0;
        // Attached before the load, since the load reports its end before the count is checked on
        // the next line but one.
        Panel->OnLoadFinished = [&finished](QObject*) { ++finished; };
        Panel->LoadProperties({Com(KButton1)});
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(Panel->IsCleanPropInspector());
        const QList<TPropLayout*> rows = Panel->Rows();
        ASSERT_GT(rows.size(), 5);

        // One item per category, in order of first appearance; rows in table order.
        QStringList categories;
        int previousIndex = -1;
        for (TPropLayout* row : rows) {
            // A row's object name is PropRow_ followed by the property's name, so cutting the
            // prefix leaves the name to look up.
            const QString name = row->objectName().mid(QStringLiteral("PropRow_").size());
            // Position and size belong to the size panel and the link event to the Links tab;
            // listed here as well they would show twice.
            EXPECT_FALSE(QStringList({"X", "Y", "Width", "Height", "LinkEvent"}).contains(name)) << name.toStdString();
            const int index = IndexOf(name);
            // Strictly greater also rules out a property listed twice. A name missing from the
            // table gives -1, which fails even for the first row because previousIndex starts at
            // -1.
            EXPECT_GT(index, previousIndex) << name.toStdString();
            previousIndex = index;
            const QString category = CategoryOf(name);
            if (!categories.contains(category))
                categories << category;
            TUxAccordionItem* item = Panel->ItemOf(category);
            ASSERT_NE(item, nullptr) << category.toStdString();
            // Rows sit in their category's content and not in the panel, so a row's y counts from
            // the top of its category.
            EXPECT_EQ(row->parentWidget(), item->Content()) << name.toStdString();
            EXPECT_EQ(row->height(), 22);
            // The title: the table's title, 106 wide.
            auto* title = row->findChild<QLabel*>(QStringLiteral("PropTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->width(), 106);
        }
        QStringList itemIDs;
        for (TUxAccordionItem* item : Panel->Items())
            itemIDs << item->ID;
        EXPECT_EQ(itemIDs, categories);
        EXPECT_EQ(itemIDs.first(), QStringLiteral("基本"));
        // Rows of one item stack 6 apart; items stack without gaps.
        TUxAccordionItem* first = Panel->Items().first();
        const QList<TPropLayout*> firstRows = first->Content()->findChildren<TPropLayout*>();
        ASSERT_GE(firstRows.size(), 2);
        // Two neighbouring rows start 28 apart: the row's 22 plus the 6 below it.
        EXPECT_EQ(firstRows[1]->y() - firstRows[0]->y(), 22 + 6);
        EXPECT_EQ(Panel->Items()[1]->y(), first->height());

        // The size panel: X, Y, 宽, 高 in one line, 58 wide each.
        TSizePosPropertyPanel sizePos;
        sizePos.resize(300, 26);
        sizePos.show();
        sizePos.LoadProperties({Com(KButton1)});
        QStringList titles;
        int x = -1;
        for (TPropLayout* row : sizePos.Rows()) {
            titles << row->findChild<QLabel*>(QStringLiteral("PropTitle"))->text();
            // Strictly growing x proves the rows run from left to right; starting from -1 lets the
            // first one sit at 0.
            EXPECT_GT(row->x(), x);
            x = row->x();
            EXPECT_EQ(row->width(), 58);
        }
        EXPECT_EQ(titles, QStringList({"X", "Y", "宽", "高"}));
        // This panel puts its rows side by side without categories, so it has no accordion items.
        EXPECT_TRUE(sizePos.Items().isEmpty());
    }

    TEST_F(PropertyPanelTest, AnEmptyLoadClearsThePanelWithoutFinishing)
    {
        Panel->LoadProperties({Com(KButton1)});
        ASSERT_FALSE(Panel->Rows().isEmpty());
        int finished = 0;
        // Attached after the first load, so the count covers the empty load alone.
        Panel->OnLoadFinished = [&finished](QObject*) { ++finished; };
        Panel->LoadProperties({});
        EXPECT_TRUE(Panel->IsCleanPropInspector());
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(Panel->Rows().isEmpty());
        EXPECT_TRUE(Panel->Items().isEmpty());
        EXPECT_TRUE(Panel->Builder()->PropObjects().empty());
    }

    TEST_F(PropertyPanelTest, ClearingWhileATextIsTypedReleasesTheEditorWithoutSendingOrThrowing)
    {
        Panel->LoadProperties({Com(KButton1)});
        // Any text editor will do, so the first line edit among the loaded properties is taken.
        QLineEdit* edit = nullptr;
        for (const auto& object : Panel->Builder()->PropObjects())
            if (auto* line = qobject_cast<QLineEdit*>(object->PropControl.data()); line && !edit)
                edit = line;
        ASSERT_NE(edit, nullptr);
        // A widget gets the keyboard focus only in an active window; without the wait the focus
        // check below could fail.
        Panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Panel.get()));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        // The text is typed without Return, so it is still uncommitted and losing the focus would
        // be the moment to send it.
        QTest::keyClicks(edit, QStringLiteral("typed"));
        // The components may be gone by now (the selection emptied by an undo): the edit
        // losing the focus on its way out sends nothing anywhere.
        EXPECT_NO_THROW(Panel->ClearPropInspector());
        EXPECT_TRUE(Sent.isEmpty());
        // The component list empties together with the editors, so the builder keeps no pointer to
        // a component that may be gone.
        EXPECT_TRUE(Panel->Builder()->ComList().isEmpty());
        EXPECT_TRUE(Panel->Builder()->PropObjects().empty());
    }

    TEST_F(PropertyPanelTest, ACategoryShutForOneButtonStaysShutForTheNextButNotForAMixedSelection)
    {
        Panel->LoadProperties({Com(KButton1)});
        TUxAccordionItem* text = Panel->ItemOf(QStringLiteral("文字"));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->IsExpand());
        QTest::mouseDClick(text->Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
        EXPECT_FALSE(text->IsExpand());
        // The default passed to Read is true, so false can come only from a value the double click
        // stored.
        EXPECT_FALSE(GetAppOption()
                         .Read(QStringLiteral("文字_Button"), true, QStringLiteral("propPanelCategoryExpandState"))
                         .toBool());

        Panel->LoadProperties({Com(KButton2)});
        ASSERT_NE(Panel->ItemOf(QStringLiteral("文字")), nullptr);
        // The key joins category and kind, here 文字_Button, so the second button finds what was
        // stored for the first.
        EXPECT_FALSE(Panel->ItemOf(QStringLiteral("文字"))->IsExpand());
        EXPECT_TRUE(Panel->ItemOf(QStringLiteral("基本"))->IsExpand());

        // A button and a label share no single kind, so the state stored for buttons isn't applied
        // and the text category is open.
        Panel->LoadProperties({Com(KButton1), Com(KLabel)});
        for (TUxAccordionItem* item : Panel->Items())
            EXPECT_TRUE(item->IsExpand()) << item->ID.toStdString();
    }

    TEST_F(PropertyPanelTest, AHiddenRowTakesNoRoomAndComesBackTwentyTwoHighWithSixBelow)
    {
        Panel->LoadProperties({Com(KButton1)});
        const QList<TPropLayout*> rows = Panel->Rows();
        TPropLayout* hidden = nullptr;
        TPropLayout* below = nullptr;
        // Looks for two neighbours in the same category: y counts from the category's content, so
        // rows of different categories can't be compared.
        for (int i = 0; i + 1 < rows.size(); ++i)
            if (rows[i]->parentWidget() == rows[i + 1]->parentWidget()) {
                hidden = rows[i];
                below = rows[i + 1];
                break;
            }
        ASSERT_NE(hidden, nullptr);
        const QString name = hidden->objectName().mid(QStringLiteral("PropRow_").size());
        const int belowY = below->y();
        const int height = Panel->height();

        // The result says whether something changed: true the first time, false for a row already
        // hidden and for an unknown name.
        EXPECT_TRUE(Panel->SetPropVisible(name, false));
        EXPECT_FALSE(Panel->SetPropVisible(name, false));
        EXPECT_FALSE(Panel->SetPropVisible(QStringLiteral("NoSuchProperty"), false));
        EXPECT_EQ(hidden->height(), 0);
        // The margin must go with the height. If it stayed, the row below would move up by 22 and
        // not by 28.
        EXPECT_EQ(CtrlMargins(hidden).bottom(), 0);
        EXPECT_EQ(below->y(), belowY - 22 - 6);
        // The panel gives back the same 28, so no empty strip is left at its end.
        EXPECT_EQ(Panel->height(), height - 22 - 6);

        EXPECT_TRUE(Panel->SetPropVisible(name, true));
        EXPECT_EQ(hidden->height(), 22);
        EXPECT_EQ(CtrlMargins(hidden).bottom(), 6);
        EXPECT_EQ(below->y(), belowY);
        EXPECT_EQ(Panel->height(), height);
    }

    TEST_F(PropertyPanelTest, EnablingAndRefreshingRowsSendsNothing)
    {
        TSizePosPropertyPanel sizePos;
        sizePos.resize(300, 26);
        // SetUp wires Panel alone, so this local panel needs the handler too; without it Sent
        // would stay empty for any edit.
        sizePos.Builder()->OnPropertyValueChange = Sink;
        sizePos.LoadProperties({Com(KButton1)});
        auto* width = dynamic_cast<TNumberEdit*>(sizePos.PropObjectOf(QStringLiteral("Width"))->PropControl.data());
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->text(), QStringLiteral("80"));

        // The width is set on the component behind the panel's back, so the editor still shows 80
        // until it is refreshed.
        Com(KButton1)->SetWidth(140);
        // The name no row has is passed over and doesn't keep Width from being refreshed.
        sizePos.UpdateProperties({QStringLiteral("Width"), QStringLiteral("NoSuchProperty")});
        EXPECT_EQ(width->text(), QStringLiteral("140"));
        EXPECT_TRUE(Sent.isEmpty());
        // The handler is back after the refresh: typing still sends.
        width->setText(QStringLiteral("150"));
        QTest::keyClick(width, Qt::Key_Return);
        // Setting the text and pressing Return make one edit together, not one each.
        ASSERT_EQ(Sent.size(), 1);
        EXPECT_EQ(Sent.first().Name, QStringLiteral("Width"));
        EXPECT_EQ(Com(KButton1)->Width(), 150.0f);

        // Disabling reaches both the row and its editor, and enabling the row brings the editor
        // back.
        sizePos.SetPropEnable(QStringLiteral("Height"), false);
        EXPECT_FALSE(sizePos.RowOf(QStringLiteral("Height"))->isEnabled());
        EXPECT_FALSE(sizePos.PropObjectOf(QStringLiteral("Height"))->PropControl->isEnabled());
        sizePos.SetPropEnable(QStringLiteral("Height"), true);
        EXPECT_TRUE(sizePos.PropObjectOf(QStringLiteral("Height"))->PropControl->isEnabled());
    }

    TEST_F(PropertyPanelTest, APerStateRowHasAStateButtonWhoseFlagFollowsTheStateEntries)
    {
        Panel->LoadProperties({Com(KButton1)});
        TStateButton* button = Panel->StateButtonOf(QStringLiteral("IsShow"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->FlagName(), QStringLiteral("state_flag_grey"));
        EXPECT_EQ(button->width(), 18);
        // A row without state button keeps 22 free right of its title.
        TVantPropObject* plain = nullptr;
        for (const auto& object : Panel->Builder()->PropObjects())
            if (!object->IsSupportState) {
                plain = object.get();
                break;
            }
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(Panel->StateButtonOf(plain->Info.Name), nullptr);

        auto entry = std::make_unique<TVantComState>(QStringLiteral("IsShow"), StateMouseOver);
        entry->IsChecked = true;
        entry->Value = false;
        Com(KButton1)->States().Add(std::move(entry));
        // The entry was added straight to the component, which doesn't tell the button, so the
        // flag is refreshed by hand.
        button->RefreshFlag();
        EXPECT_EQ(button->FlagName(), QStringLiteral("state_flag"));
    }

} // namespace
} // namespace vantplex::test
