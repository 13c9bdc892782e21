// The property window at the bottom of the project panel: the page's properties while
// nothing is selected (applied to the open page or, after typing "apply", to all pages),
// the layout panel for a selection and the arrange actions it shares with the keys, and
// the user's colours kept from one window to the next.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/inspector/FrameComLayout.h"
#include "editor/inspector/FramePageProperty.h"
#include "editor/inspector/VantColorsManager.h"
#include "foundation/core/Rounding.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageDocument.h"

namespace vantplex::test {
namespace {

    // These tests check which panel the property window shows and what its edits do to pages and
    // components. StartThreePages and ThreeButtons build the starting state, and ShownPanel
    // reduces the visibility of several nested widgets to one pointer that a test can compare.
    // Page edits take effect through Btn_Apply and a question, so the answer has to be prepared
    // before the click. Arrange commands come from the panel's buttons or from keys, and their
    // results are read from the page's components. The last two tests reopen the window to check
    // what is kept, and they clean up the stored values, which live outside Form.
    class MainWindowPropWindowTest : public MainWindowTest {
    protected:
        // A desktop project of three pages, the first one open.
        TFrm_Main* StartThreePages()
        {
            const QString path = MakeProject(QStringLiteral("three"));
            TFrm_Main* form = Start(path);
            // The first page is remembered before the others are created, so that OpenPage can
            // return to it and the tests start from a known page.
            TVantPage* first = dynamic_cast<TVantPage*>(form->PageWorker()->CurrentPage());
            form->Action(QStringLiteral("Act_ProjectNewPage"))->trigger();
            form->Action(QStringLiteral("Act_ProjectNewPage"))->trigger();
            // One page comes with the project and each trigger adds one: 1 + 2 = 3.
            EXPECT_EQ(form->ProjectManager()->GetMainModule()->GetAllChildPageCount(), 3);
            form->ProjectManager()->Display()->OpenPage(first);
            EXPECT_EQ(form->PageWorker()->CurrentPage(), first);
            // The Layout tab, kept from one selection to the next.
            form->PropPanelContainer()->ShowPanel(PtLayout, true);
            return form;
        }
        // Gives null as long as the container has no page panel. Tests that use the result
        // directly need a started window with the panel in place.
        TFrame_PageProperty* PagePanel() const
        {
            TPagePropertyPanel* panel = Form->PropPanelContainer()->PagePropertyPanel();
            return panel ? panel->Content() : nullptr;
        }
        TLayoutPanel* LayoutPanel() const { return Form->PropPanelContainer()->LayoutPanel(); }
        // What the property window shows: the page's panel, the layout panel (its tab) or
        // nothing.
        QWidget* ShownPanel() const
        {
            TVantPropPanelContainer* container = Form->PropPanelContainer();
            // isHidden is used throughout because it looks at a widget's own flag, while isVisible
            // would also depend on its parents. That is why the container is tested first and on
            // its own.
            if (container->isHidden())
                return nullptr;
            // The page panel is tested before the layout panel, so it wins if neither is hidden.
            if (container->PagePropertyPanel() && !container->PagePropertyPanel()->isHidden())
                return PagePanel();
            // The layout panel counts as shown only if both the head container and its own scroll
            // box are not hidden; another tab would leave the head visible and hide the box.
            if (!container->HeadContainer()->isHidden() && !container->LayouPanelScrollbox()->isHidden())
                return LayoutPanel();
            return nullptr;
        }
        TVantPage* CurrentPage() const { return dynamic_cast<TVantPage*>(Form->PageWorker()->CurrentPage()); }
        // Three buttons made with the letter key (6 units apart), all selected.
        QList<TVantComponent*> ThreeButtons()
        {
            // The number of copies is an application option and not part of the page. It is put
            // back to 1 right after the key, so that later key presses create single components
            // again.
            GetAppOption().SetCreateNewComCopies(3);
            Form->ScrollArea()->setFocus();
            PointAt(QPointF(100, 120));
            Type(Qt::Key_B);
            GetAppOption().SetCreateNewComCopies(1);
            const QList<TVantComponent*> coms = PageComponents();
            EXPECT_EQ(coms.size(), 3);
            return coms;
        }
    };

    TEST_F(MainWindowPropWindowTest, NothingSelectedShowsThePagesPropertiesAtTheBottomOfTheProjectPanel)
    {
        StartThreePages();
        QWidget* window = Form->PropWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(Form->RightPanel()->isAncestorOf(window));
        // This is the height before the bar is dragged; the bar test starts from the same value.
        EXPECT_EQ(window->height(), 400);
        // Below the page tree, at the panel's bottom.
        EXPECT_GT(window->mapTo(Form->RightPanel(), QPoint(0, 0)).y(), 100);
        EXPECT_EQ(ShownPanel(), PagePanel());
        EXPECT_EQ(PagePanel()->Lbl_Properties->text(), QStringLiteral("页面样式"));
        EXPECT_EQ(PagePanel()->Page(), CurrentPage());
        // The edit shows the document's width as a plain integer, so the comparison is between
        // strings.
        EXPECT_EQ(PagePanel()->Edt_W->text(), QString::number(CurrentPage()->GetPageDocument()->GetPageSize().width()));
        // The bar keeps 100 for the tree and at least 20 for the window.
        TUXSplitter* bar = Form->PropWindowSplitter();
        // The upper limit follows the panel's height: a panel 700 high would allow a window of up
        // to 600.
        EXPECT_EQ(bar->MaxSize(), Form->RightPanel()->height() - 100);
        EXPECT_EQ(bar->MinSize(), 20);
    }

    TEST_F(MainWindowPropWindowTest, ApplyGivesThisPageTheWidthAfterTheQuestion)
    {
        StartThreePages();
        TVantPage* page = CurrentPage();
        // The height is kept to build the expected size, since applying a width must leave it
        // unchanged.
        const int height = page->GetPageDocument()->GetPageSize().height();
        // Setting the text in code must be enough to enable Btn_Apply; no key press is sent.
        PagePanel()->Edt_W->setText(QStringLiteral("1300"));
        ASSERT_TRUE(PagePanel()->Btn_Apply->isEnabled());
        // The answer is set before the click because the question is asked and answered while the
        // click is being handled.
        Log.Answer = mrYes;
        QTest::mouseClick(PagePanel()->Btn_Apply, Qt::LeftButton);
        // Exactly one question is expected, so a second alert with this text would fail the test
        // too.
        ASSERT_EQ(AlertsWithText(QStringLiteral("应用后将不可通过“撤销”恢复，是否要继续？")).size(), 1);
        EXPECT_EQ(page->GetPageDocument()->GetPageSize(), QSize(1300, height));
        // Reloaded: the page worker shows the new width, and so does the panel.
        EXPECT_EQ(RoundHalfEven<int>(Form->PageWorker()->GetContentSize().width()), 1300);
        EXPECT_EQ(PagePanel()->Edt_W->text(), QStringLiteral("1300"));
        EXPECT_FALSE(PagePanel()->Btn_Apply->isEnabled());
        // The other pages keep theirs.
        for (TVantPage* each : Form->ProjectManager()->GetMainModule()->GetAllChildPages(false)) {
            if (each != page) {
                EXPECT_NE(each->GetPageDocument()->GetPageSize().width(), 1300);
            }
        }
    }

    TEST_F(MainWindowPropWindowTest, ApplyToAllPagesWaitsForTheTypedApply)
    {
        StartThreePages();
        // The responder captures this string by reference, so changing it later changes the next
        // answer without installing a new responder.
        QString typed = QStringLiteral("appl");
        QList<TAlertRequest> asked;
        // The fixture's responder is released first, so that the local one below answers the
        // alerts.
        Responder.reset();
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            asked.append(ARequest);
            TAlertAnswer answer;
            // The button answer is mrOk both times, so the typed text alone decides whether the
            // change goes through.
            answer.ModalResult = mrOk;
            answer.TypedText = typed;
            return answer;
        });
        PagePanel()->Cob_BgColor->SetSolidColor(0xFF405060u);
        // The check box marks the background colour as a value to apply, so it is set together
        // with the colour.
        PagePanel()->Chk_Apply_BgColor->SetIsChecked(true);
        QTest::mouseClick(PagePanel()->Btn_Apply, Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Operation, TAlertOperation::InputConfirm);
        EXPECT_EQ(asked[0].ResultText, QStringLiteral("apply"));
        // "appl" lacks the last letter, so no page may have taken the colour even though OK was
        // pressed.
        for (TVantPage* each : Form->ProjectManager()->GetMainModule()->GetAllChildPages(false))
            EXPECT_NE(each->GetPageDocument()->GetBackgroundColor(), 0xFF405060u);

        // The question asks for "apply" in small letters, and capitals have to be accepted as
        // well.
        typed = QStringLiteral("APPLY");
        // The colour and the check are set again, so the second try does not depend on what the
        // refused one left in the panel.
        PagePanel()->Cob_BgColor->SetSolidColor(0xFF405060u);
        PagePanel()->Chk_Apply_BgColor->SetIsChecked(true);
        QTest::mouseClick(PagePanel()->Btn_Apply, Qt::LeftButton);
        ASSERT_EQ(asked.size(), 2);
        const QList<TVantPage*> pages = Form->ProjectManager()->GetMainModule()->GetAllChildPages(false);
        // Without this check an empty list would let the loop below pass without testing a page.
        ASSERT_EQ(pages.size(), 3);
        for (TVantPage* each : pages)
            EXPECT_EQ(each->GetPageDocument()->GetBackgroundColor(), 0xFF405060u) << each->GetTitle().toStdString();
        // Once the colour has been applied, the mark is cleared.
        EXPECT_FALSE(PagePanel()->Chk_Apply_BgColor->IsChecked());
    }

    TEST_F(MainWindowPropWindowTest, TheLayoutPanelAlignsThreeButtonsLeftAndUndoPutsThemBack)
    {
        StartThreePages();
        const QList<TVantComponent*> coms = ThreeButtons();
        ASSERT_EQ(coms.size(), 3);
        Type(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(Form->PageWorker()->ActiveGroup()->SelItems().size(), 3);
        EXPECT_EQ(ShownPanel(), LayoutPanel());
        EXPECT_FALSE(LayoutPanel()->Lay_Tail->isHidden());
        EXPECT_TRUE(LayoutPanel()->Lay_HoriSizing->isEnabled());
        EXPECT_TRUE(LayoutPanel()->BtnLeftAlign()->isEnabled());

        // The smallest x is the target: buttons at 100, 106 and 112 all end at 100.
        QTest::mouseClick(LayoutPanel()->BtnLeftAlign(), Qt::LeftButton);
        for (TVantComponent* com : PageComponents())
            EXPECT_EQ(com->X(), 100.0f);
        Type(Qt::Key_Z, Qt::ControlModifier);
        // The components are read from the page again, since undo may have replaced the objects
        // behind the earlier pointers.
        const QList<TVantComponent*> back = PageComponents();
        ASSERT_EQ(back.size(), 3);
        // One Ctrl+Z has to restore all three positions, 100, 106 and 112, so the alignment counts
        // as a single step.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back[i]->X(), 100.0f + 6 * i) << i;

        // Ctrl+Alt+T lines the tops up; the keys reach the same handlers.
        Type(Qt::Key_A, Qt::ControlModifier);
        Type(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        // Alignment goes to the highest top edge, which is the 120 where the first button was
        // placed.
        for (TVantComponent* com : PageComponents())
            EXPECT_EQ(com->Y(), 120.0f);
    }

    TEST_F(MainWindowPropWindowTest, CtrlShiftUpBringsTheSelectionToTheFront)
    {
        StartThreePages();
        const QList<TVantComponent*> coms = ThreeButtons();
        ASSERT_EQ(coms.size(), 3);
        // The page lists its components from the back to the front, so first() is the lowest and
        // last() the topmost.
        TVantComponent* bottom = coms.first();
        Form->PageWorker()->ActiveGroup()->SelOneItem(bottom);
        // One component: only the stacking order, the alignments off.
        EXPECT_EQ(ShownPanel(), LayoutPanel());
        EXPECT_TRUE(LayoutPanel()->Lay_Tail->isHidden());
        // With the tail hidden the panel shrinks to this height.
        EXPECT_EQ(LayoutPanel()->height(), 58);
        EXPECT_FALSE(Form->Action(QStringLiteral("Act_ComLeftAlign"))->isEnabled());
        Form->ScrollArea()->setFocus();
        Type(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        // The place in the list and the ZOrder value must agree. The comparison is with coms[2],
        // which was on top before.
        EXPECT_EQ(PageComponents().last(), bottom);
        EXPECT_GT(bottom->ZOrder(), coms[2]->ZOrder());
        // The panel's send-to-back button undoes it, with the key in its hint.
        EXPECT_EQ(LayoutPanel()->HintOf(LayoutPanel()->BtnSendToBack()), QStringLiteral("置底 (Ctrl+Shift+Down)"));
        // The way back goes through the panel's button, so the key and the button are both
        // covered.
        QTest::mouseClick(LayoutPanel()->BtnSendToBack(), Qt::LeftButton);
        EXPECT_EQ(PageComponents().first(), bottom);
    }

    TEST_F(MainWindowPropWindowTest, AFixedHeightComponentTurnsOffTheHeightRowAndTheSizeEditSizes)
    {
        StartThreePages();
        const QList<TVantComponent*> coms = ThreeButtons();
        ASSERT_EQ(coms.size(), 3);
        // The mode is set before Ctrl+A, so the panel sees it when it reads the new selection. A
        // single component without vertical sizing is enough to turn the height row off for all
        // three.
        coms[1]->SetSizeModes(TComSizeModes{SmHori});
        Type(Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(LayoutPanel()->Lay_HoriSizing->isEnabled());
        EXPECT_FALSE(LayoutPanel()->Lay_VerSizing->isEnabled());
        EXPECT_TRUE(LayoutPanel()->Lab_Com_Sizing->isEnabled());

        // A width typed into the panel sizes the selection, which stays selected.
        TNumberEdit* width = LayoutPanel()->EdtHoriSizebyValue();
        width->setFocus();
        // setText replaces the old value, and Return is what applies the new one.
        width->setText(QStringLiteral("150"));
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_EQ(Form->PageWorker()->ActiveGroup()->SelItems().size(), 3);
        // The typed value is an absolute width, so each of the three ends at 150 whatever it was
        // before.
        for (TVantComponent* com : PageComponents())
            EXPECT_EQ(com->Width(), 150.0f);
    }

    TEST_F(MainWindowPropWindowTest, EditingAGroupHidesThePagePropertiesUntilItEnds)
    {
        StartThreePages();
        ThreeButtons();
        Type(Qt::Key_A, Qt::ControlModifier);
        TVantPageWorker* worker = Form->PageWorker();
        // Grouping leaves the new group as the single selected item, which is how the test gets
        // hold of it.
        worker->Group(true, QString());
        auto* group = dynamic_cast<TVantGroup*>(worker->ActiveGroup()->GetSelOneItem());
        ASSERT_NE(group, nullptr);
        // Editing makes the group itself the active group. The SelNone below therefore empties the
        // selection inside the group, and that must not bring up the page's properties.
        worker->EditGroup(group, true);
        ASSERT_EQ(worker->ActiveGroup(), group);
        worker->ActiveGroup()->SelNone();
        EXPECT_EQ(ShownPanel(), nullptr);
        worker->EndEditGroup(group, true);
        // Ending the edit gives the root group back. From here on the same SelNone call means that
        // nothing on the page is selected, and the page panel returns.
        ASSERT_EQ(worker->ActiveGroup(), worker->RootGroup());
        worker->ActiveGroup()->SelOneItem(group);
        EXPECT_EQ(ShownPanel(), LayoutPanel());
        worker->ActiveGroup()->SelNone();
        EXPECT_EQ(ShownPanel(), PagePanel());
        // Closing the project leaves the window empty.
        ASSERT_TRUE(Form->CloseProjectQuery(false));
        EXPECT_EQ(ShownPanel(), nullptr);
        // The panel outlives the project, so it must have dropped its pointer to the page.
        EXPECT_EQ(PagePanel()->Page(), nullptr);
    }

    TEST_F(MainWindowPropWindowTest, TheBarAboveThePropertyWindowSetsAndRemembersItsHeight)
    {
        const QString path = MakeProject(QStringLiteral("bar"));
        Start(path);
        TUXSplitter* bar = Form->PropWindowSplitter();
        ASSERT_EQ(Form->PropWindow()->height(), 400);
        // Builds the events by hand. Qt expects a move to name no button as its cause while the
        // held ones are passed in AButtons; on the release nothing is held any more.
        const auto send = [bar](QEvent::Type AType, const QPoint& AAt, Qt::MouseButtons AButtons) {
            const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(AType, QPointF(AAt), bar->mapToGlobal(QPointF(AAt)), button, AButtons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        const QPoint from(20, 2);
        // The bar sits above the window, so dragging it 50 up makes the window higher: 400 + 50 =
        // 450.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(0, -50), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(0, -50), Qt::NoButton);
        EXPECT_EQ(Form->PropWindow()->height(), 450);
        EXPECT_EQ(GetAppOption().GetPropertyWindowEmbedHeight(), 450);

        // The next window opens it at that height.
        ASSERT_TRUE(Form->close());
        // The old window is destroyed before the next Start, so the height can only come from the
        // stored option.
        Form.reset();
        Start(path);
        EXPECT_EQ(Form->PropWindow()->height(), 450);
        // The option outlives the window, so it is set back to 0 to keep the 450 out of later
        // tests.
        GetAppOption().SetPropertyWindowEmbedHeight(0);
    }

    TEST_F(MainWindowPropWindowTest, ClosingWritesTheUsersColoursAndTheNextWindowReadsThem)
    {
        // A file left from an earlier run would bring its own favourites and spoil the count of
        // one below.
        QFile::remove(TVantColorsManager::FileName());
        Start();
        TColorValue colour;
        colour.Color = 0xFF336699u;
        GetColorsManager()->FavoriteColors()->append(colour);
        GetColorsManager()->SetExpandModes({emFavorite});
        // Destroying the window is what writes the file; no save is called here.
        Form.reset();
        ASSERT_TRUE(QFile::exists(TVantColorsManager::FileName()));

        Start();
        // Exactly one entry is expected, which would also catch a colour that was loaded twice.
        ASSERT_EQ(GetColorsManager()->FavoriteColors()->size(), 1);
        EXPECT_EQ(GetColorsManager()->FavoriteColors()->first(), colour);
        EXPECT_EQ(GetColorsManager()->ExpandModes(), TUxColorBoxExpandModes({emFavorite}));
        // The window goes first, since destroying it writes the file again. Removing the file
        // earlier would leave a new one behind.
        Form.reset();
        QFile::remove(TVantColorsManager::FileName());
    }

} // namespace
} // namespace vantplex::test
