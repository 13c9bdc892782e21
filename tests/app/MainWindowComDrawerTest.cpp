// The component drawer of the main window and the hints of its top bar.
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/VantComModels.h"
#include "controls/HintManager.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/drawer/VantDrawer.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/CalloutRectangle.h"
#include "foundation/forms/UXSpeedButton.h"

namespace vantplex::test {
namespace {

    using MainWindowComDrawerTest = MainWindowTest;

    // Looks for the kind ID stored under Qt::UserRole rather than the visible text. The first
    // match wins, and null means the list does not hold that kind.
    QListWidgetItem* ItemOfKind(QListWidget* AList, const QString& AID)
    {
        for (int i = 0; i < AList->count(); ++i)
            if (AList->item(i)->data(Qt::UserRole).toString() == AID)
                return AList->item(i);
        return nullptr;
    }

    // A user's double click: a click, then the second press that Qt reports as a double click.
    void DoubleClick(QListWidget* AList, const QPoint& AAt)
    {
        QTest::mouseClick(AList->viewport(), Qt::LeftButton, Qt::NoModifier, AAt);
        QTest::mouseDClick(AList->viewport(), Qt::LeftButton, Qt::NoModifier, AAt);
    }

    // The IDs come back in row order, so comparing two such lists checks the order of the kinds as
    // well as their presence.
    QStringList KindsOf(QListWidget* AList)
    {
        QStringList kinds;
        for (int i = 0; i < AList->count(); ++i)
            kinds.append(AList->item(i)->data(Qt::UserRole).toString());
        return kinds;
    }

    TEST_F(MainWindowComDrawerTest, SixSectionsTheRememberedOneOpenAndOpeningAnotherIsRemembered)
    {
        // The remembered index is set before Start, because the window is expected to come up with
        // that section already open.
        GetAppOption().SetComClassifyOpenedIndex(3);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TVantDrawerGroup* drawer = form->ComDrawer();
        ASSERT_NE(drawer, nullptr);
        QStringList titles;
        for (TVantDrawerItem* item : drawer->Items())
            titles.append(item->TitleText());
        EXPECT_EQ(titles,
                  (QStringList{QStringLiteral("交互"), QStringLiteral("扩展"), QStringLiteral("布局"),
                               QStringLiteral("移动"), QStringLiteral("静态"), QStringLiteral("批注")}));
        EXPECT_EQ(drawer->OpenedItem(), drawer->Items()[3]);
        EXPECT_TRUE(drawer->isVisible());

        // Each section lists the kinds of its class for the project's platform; the basic
        // kinds are above the drawer, the quick class nowhere.
        TVantComModelManager* catalogue = ComModelManager();
        // Section s shows class s + 2, so section 0 is class 2 and section 5 is class 7.
        // ComClassify is optional: it is tested before it is read, and a model without one is
        // expected in no section.
        for (int s = 0; s < 6; ++s) {
            auto* list = qobject_cast<QListWidget*>(drawer->Items()[s]->ContentTargetCtrl());
            ASSERT_NE(list, nullptr);
            QStringList expected;
            for (TVantComModel* model : catalogue->Models)
                if (model->ComClassify && int(*model->ComClassify) == s + 2)
                    expected.append(model->GetTypeID());
            EXPECT_EQ(KindsOf(list), expected) << s;
            // Without this check an empty section would match an empty expectation and the
            // comparison above would prove nothing.
            EXPECT_FALSE(expected.isEmpty());
        }
        QStringList basic;
        for (TVantComModel* model : catalogue->Models)
            if (model->ComClassify && *model->ComClassify == McBasic)
                basic.append(model->GetTypeID());
        EXPECT_EQ(KindsOf(form->BasicComsList()), basic);
        EXPECT_TRUE(basic.contains(QStringLiteral("Button")));
        // The clicked section differs from the remembered one, so both the option and the open
        // item have to change, from 3 to 1.
        QTest::mouseClick(drawer->Items()[1]->Title(), Qt::LeftButton);
        EXPECT_EQ(GetAppOption().GetComClassifyOpenedIndex(), 1);
        EXPECT_EQ(drawer->OpenedItem(), drawer->Items()[1]);
    }

    TEST_F(MainWindowComDrawerTest, DoubleClickingAKindAddsItsCopiesInOneUndoStep)
    {
        GetAppOption().SetCreateNewComCopies(3);
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TUXListBox* basic = form->BasicComsList();
        QListWidgetItem* button = ItemOfKind(basic, QStringLiteral("Button"));
        ASSERT_NE(button, nullptr);
        // visualItemRect gives viewport coordinates, which is what DoubleClick needs since it
        // sends its events to the viewport.
        const QPoint at = basic->visualItemRect(button).center();
        DoubleClick(basic, at);
        const QList<TVantComponent*> created = PageComponents();
        // DoubleClick sends a plain click before the double click. Exactly three components
        // therefore also shows that the single click adds none.
        ASSERT_EQ(created.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(created[i]->TypeID(), QStringLiteral("Button"));
            // Each copy is shifted by 6 units in both directions from the one before: the three
            // stand at 24, 30 and 36.
            EXPECT_EQ(created[i]->Position(), QPointF(24 + 6 * i, 24 + 6 * i)) << i;
        }
        // The double click happened in the list, so the focus goes to the page before the undo
        // key. A single Ctrl+Z then has to remove all three copies.
        form->ScrollArea()->setFocus();
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(PageComponents().isEmpty());

        // Opening a section clears the selection of every component list.
        EXPECT_EQ(basic->selectedItems().size(), 1);
        // The double click left its item selected, as just checked, so an empty selection after
        // this click comes from opening the section.
        QTest::mouseClick(form->ComDrawer()->Items()[0]->Title(), Qt::LeftButton);
        EXPECT_TRUE(basic->selectedItems().isEmpty());
    }

    TEST_F(MainWindowComDrawerTest, WindowKindsAreListedAndAddedByADoubleClick)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        // With a duration of 0 an opened section has its final size at once, so the item
        // rectangles used for the clicks are already right.
        form->ComDrawer()->SetAnimationDuration(0);
        for (const char* kind :
             {"TitleWindow", "Accordion", "PointyButton", "Control PopOver", "EditToolbar", "FormattingToolbar"}) {
            const QString id = QString::fromLatin1(kind);
            // The test does not fix which section holds a kind. All of them are searched, and the
            // list, the item and the section are kept together because the steps below need all
            // three.
            QListWidget* list = nullptr;
            QListWidgetItem* item = nullptr;
            TVantDrawerItem* section = nullptr;
            for (TVantDrawerItem* s : form->ComDrawer()->Items()) {
                auto* l = qobject_cast<QListWidget*>(s->ContentTargetCtrl());
                if (QListWidgetItem* found = ItemOfKind(l, id)) {
                    list = l;
                    item = found;
                    section = s;
                }
            }
            ASSERT_NE(item, nullptr) << kind;
            // Only an open section shows its list, and the clicks need it visible. A section left
            // open by an earlier kind is not opened again.
            if (!section->IsOpen())
                form->ComDrawer()->OpenItem(section);
            ASSERT_TRUE(section->IsOpen()) << kind;
            // Scrolling has to come before visualItemRect is read, since it moves the item within
            // the viewport.
            list->scrollToItem(item);
            // Components added for earlier kinds stay on the page, so the check is relative: one
            // more than before, with the new one last.
            const qsizetype before = PageComponents().size();
            DoubleClick(list, list->visualItemRect(item).center());
            const QList<TVantComponent*> now = PageComponents();
            ASSERT_EQ(now.size(), before + 1) << kind;
            EXPECT_EQ(now.last()->TypeID(), id) << kind;
        }
    }

    TEST_F(MainWindowComDrawerTest, AKindTheFactoryCannotMakeIsNotAdded)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        // A kind of the catalogue whose class is still to come, when there is one.
        QListWidget* found = nullptr;
        QListWidgetItem* item = nullptr;
        // The first kind unknown to the factory is taken. Once item is set the inner loop's
        // condition fails at once, so later sections cannot replace it.
        for (TVantDrawerItem* section : form->ComDrawer()->Items()) {
            auto* list = qobject_cast<QListWidget*>(section->ContentTargetCtrl());
            for (int i = 0; i < list->count() && !item; ++i)
                if (!ComFactory()->HasKind(list->item(i)->data(Qt::UserRole).toString())) {
                    found = list;
                    item = list->item(i);
                }
        }
        if (!item)
            GTEST_SKIP() << "every kind of the catalogue can be made";
        // Opened in place: no animation to wait for.
        form->ComDrawer()->SetAnimationDuration(0);
        // The list sits two parents below its drawer section, so a change in that nesting breaks
        // this cast.
        auto* section = qobject_cast<TVantDrawerItem*>(found->parentWidget()->parentWidget());
        if (!section->IsOpen())
            form->ComDrawer()->OpenItem(section);
        ASSERT_TRUE(section->IsOpen());
        ASSERT_FALSE(form->ComDrawer()->IsAnimating());
        // In a list without height the click below would hit nothing, and the page would stay
        // empty for the wrong reason.
        ASSERT_GT(found->height(), 0);
        found->scrollToItem(item);
        DoubleClick(found, found->visualItemRect(item).center());
        // The kind being current shows that the double click reached it, so the empty page means
        // the kind was refused and not that the click missed.
        EXPECT_TRUE(found->currentItem() == item);
        EXPECT_TRUE(PageComponents().isEmpty());
    }

    TEST_F(MainWindowComDrawerTest, TheBasicListTakesItsColumnsAndHeightFromThePanelsWidth)
    {
        struct TCase {
            int PanelWidth;
            int Columns;
            int Height;
        };
        // The height is whole rows of 32: three columns need 96 / 32 = 3 rows, eight columns need
        // one. Both hold together for seven or eight basic kinds.
        for (const TCase& c : {TCase{110, 3, 96}, TCase{240, 8, 32}}) {
            // The width is stored before Start because the window takes it from the options; the
            // assertion below confirms that it did.
            GetAppOption().SetLeftPanelExpandWidth(c.PanelWidth);
            TFrm_Main* form = Start();
            ASSERT_EQ(form->LeftPanel()->width(), c.PanelWidth);
            EXPECT_EQ(form->BasicComsList()->height(), c.Height) << c.PanelWidth;
            EXPECT_EQ(form->BasicComsList()->property("columns").toInt(), c.Columns) << c.PanelWidth;
            EXPECT_EQ(form->BasicComsList()->gridSize().height(), 32);
            // The window is destroyed at the end of each turn, so the next one is built afresh
            // with the other width.
            Form.reset();
        }
    }

    TEST_F(MainWindowComDrawerTest, TheSaveButtonsHintShowsBelowItAfter300ms)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        auto* save = form->findChild<TUXSpeedButton*>(QStringLiteral("UXSBtn_Save"));
        ASSERT_NE(save, nullptr);
        THintManager* hints = GetHintManager();
        // From here time moves only through Advance, which makes the 300 ms limit exact and
        // independent of the machine's speed.
        TVantClock::UseFakeClock();
        // The clock is shared by the whole program. A destructor restores it, so a failed ASSERT
        // that returns early cannot leave the fake clock to later tests.
        struct TRealClockAtEnd {
            ~TRealClockAtEnd() { TVantClock::UseRealClock(); }
        } realClockAtEnd;
        // The event is built and sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), save->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(save, &enter);
        // The two steps pin the limit from both sides: nothing at 299 ms, the hint at 300.
        TVantClock::Advance(299);
        EXPECT_FALSE(hints->IsShowing());
        TVantClock::Advance(1);
        ASSERT_TRUE(hints->IsShowing());
        EXPECT_EQ(hints->Label()->Text(), QStringLiteral("保存 (Ctrl+S)"));
        EXPECT_EQ(hints->Callout()->FillColor(), 0xFFFACF4Eu);
        EXPECT_EQ(hints->Callout()->parentWidget(), form);
        // The callout is a child of the window, so its position is in window coordinates. The
        // expected point is the button's left edge, 2 pixels below its height.
        const QPoint below = save->mapTo(form, QPoint(0, save->height() + 2));
        EXPECT_EQ(hints->Callout()->pos(), below);
        // Leaving has to hide the hint at once, as the clock is not advanced before the check.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(save, &leave);
        EXPECT_FALSE(hints->IsShowing());
    }

    // The pointer moving (no button held) to a point of a list's viewport.
    void MoveOver(QListWidget* AList, const QPoint& AAt)
    {
        // Item views receive their mouse events on the viewport, so the move is sent there and the
        // point is in viewport coordinates.
        QWidget* viewport = AList->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(AAt), viewport->mapToGlobal(QPointF(AAt)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    TEST_F(MainWindowComDrawerTest, AKindOfTheBasicListNamesItselfInAHintUnderItsIcon)
    {
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        TUXListBox* basic = form->BasicComsList();
        // Rows 0 and 2 are used below, so at least three items are needed.
        ASSERT_GE(basic->count(), 3);
        THintManager* hints = GetHintManager();
        TVantClock::UseFakeClock();
        struct TRealClockAtEnd {
            ~TRealClockAtEnd() { TVantClock::UseRealClock(); }
        } realClockAtEnd;
        TVantComModelManager* catalogue = ComModelManager();
        // Goes from the row to the ID in its item and from there to the catalogue's display name,
        // so the expected text follows the catalogue and is not written out here.
        auto nameOf = [&](int ARow) {
            return catalogue->GetModel(basic->item(ARow)->data(Qt::UserRole).toString())->GetDisplayName();
        };

        const QRect row2 = basic->visualItemRect(basic->item(2));
        MoveOver(basic, row2.center());
        TVantClock::Advance(299);
        EXPECT_FALSE(hints->IsShowing());
        TVantClock::Advance(1);
        ASSERT_TRUE(hints->IsShowing());
        EXPECT_EQ(hints->Label()->Text(), nameOf(2));
        EXPECT_FALSE(nameOf(2).isEmpty());
        EXPECT_EQ(hints->Callout()->parentWidget(), form);
        // QRect::bottomLeft() lies on the last pixel row inside the rectangle. For a row 32 high
        // starting at 0 that is 31, and adding 3 gives 34, the same 2 pixel gap as under the save
        // button.
        EXPECT_EQ(hints->Callout()->pos(), basic->viewport()->mapTo(form, row2.bottomLeft() + QPoint(0, 3)));
        // Moving within the row keeps it; Qt's own tool tip never shows.
        MoveOver(basic, row2.center() + QPoint(2, 1));
        EXPECT_TRUE(hints->IsShowing());
        QHelpEvent help(QEvent::ToolTip, row2.center(), basic->viewport()->mapToGlobal(row2.center()));
        // A result of true means the filter consumed the event, so Qt never handles it as a tool
        // tip. The call goes through QObject, where eventFilter is public.
        EXPECT_TRUE(static_cast<QObject*>(hints)->eventFilter(basic->viewport(), &help));

        // Another row: the hint goes and comes back with that row's name after the wait.
        const QRect row0 = basic->visualItemRect(basic->item(0));
        MoveOver(basic, row0.center());
        // The old hint disappears on the move itself, and the new row then needs a full wait of
        // 300 ms of its own.
        EXPECT_FALSE(hints->IsShowing());
        TVantClock::Advance(300);
        ASSERT_TRUE(hints->IsShowing());
        EXPECT_EQ(hints->Label()->Text(), nameOf(0));
        EXPECT_EQ(hints->Callout()->pos(), basic->viewport()->mapTo(form, row0.bottomLeft() + QPoint(0, 3)));

        // A press hides it for that row; leaving the list hides it and stops the wait.
        QTest::mousePress(basic->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
        EXPECT_FALSE(hints->IsShowing());
        QTest::mouseRelease(basic->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
        // The pointer is still on the pressed row, so neither this move nor the wait may bring the
        // hint back.
        MoveOver(basic, row0.center());
        TVantClock::Advance(300);
        EXPECT_FALSE(hints->IsShowing());
        // Row 2 was not pressed, so this move starts a new wait. The leave event arrives before
        // any time passes and has to cancel it.
        MoveOver(basic, row2.center());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(basic->viewport(), &leave);
        TVantClock::Advance(300);
        EXPECT_FALSE(hints->IsShowing());

        // The sections' kinds show their names under their pictures and have no hint.
        for (TVantDrawerItem* item : form->ComDrawer()->Items()) {
            auto* list = qobject_cast<QListWidget*>(item->ContentTargetCtrl());
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(hints->HasItemHints(list));
        }
    }

} // namespace
} // namespace vantplex::test
