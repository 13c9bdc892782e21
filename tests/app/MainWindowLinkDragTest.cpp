// Links set by dragging in the window: a link bar's handle dropped on a page of the project
// tree, on a component and on nothing; the bar's remove and go back buttons; the marks of
// a link's target page.
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/containers/VantScrollArea.h"
#include "components/containers/VantStackPanel.h"
#include "controls/Uxlabel.h"
#include "editor/VantLinkDragButtonBar.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/LinkDragButton.h"
#include "editor/links/FormSetLinkPrompt.h"
#include "editor/links/LinkDragManager.h"
#include "editor/links/LinkTargetPageThumbPanel.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "interactions/InteractiveEntries.h"
#include "project/tree/VantTreeView.h"

namespace vantplex::test {
namespace {

    // Plays link drags with simulated mouse events and checks the link, the records on its target
    // page, the undo steps and the marks drawn for it. A test first calls StartTwoPages, which
    // fills the page and tree pointers, then makes a linked component and selects it to get its
    // bar. DragBarTo presses the bar's handle in the page view, after which the link sniffer holds
    // the mouse and takes the move and the release. Drop points are given in window coordinates,
    // so the helpers map tree rows and components there. Bars are fetched again by selecting the
    // component before a further drag, and callbacks of the bar are also called directly where no
    // drag is involved.
    class MainWindowLinkDragTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            // The base fixture sets up first; the options are then given fixed values, so the
            // outcome does not hang on what another test left in them.
            MainWindowTest::SetUp();
            // Off by default here, because a drop on nothing would otherwise open a modal dialog;
            // the test of that dialog turns it on itself.
            GetAppOption().SetIsDisplayBadLinkFrm(false);
            GetAppOption().SetIsPromptShowLinkedSourcePage(true);
            GetAppOption().SetIsComInteractiveTargetFlagVisible(true);
            GetAppOption().SetCreatePageWithLinkTitle(QStringLiteral("页面"));
        }

        // A window on a project of two pages, the first open.
        void StartTwoPages()
        {
            Start(MakeProject(QStringLiteral("links")));
            IProjectDisplay* display = Form->ProjectDisplay();
            ASSERT_NE(display, nullptr);
            Page1 = display->GetCurrentOpenPage();
            ASSERT_NE(Page1, nullptr);
            // Making a page can change which one is open, so Page1 is opened again below and
            // checked as the worker's current page before anything is placed on it.
            Page2 = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
            ASSERT_NE(Page2, nullptr);
            QCoreApplication::processEvents();
            display->OpenPage(Page1);
            QCoreApplication::processEvents();
            ASSERT_EQ(Form->PageWorker()->CurrentPage(), Page1);
            // The display hands out its control as a general type; the cast gives the tree whose
            // rows serve as drop targets.
            Tree = dynamic_cast<TVantTreeView*>(display->GetControl());
            ASSERT_NE(Tree, nullptr);
        }

        // A button with one link over its whole area, selected, with its link bar.
        TVantComponent* MakeLinkedButton(const QPointF& APos)
        {
            TVantComponent* com = Form->MainManager()->CreateComponentAt(QStringLiteral("Button"), APos, true);
            EXPECT_NE(com, nullptr);
            // EXPECT with an early return takes the place of ASSERT, which GoogleTest allows in
            // functions returning void only.
            if (!com)
                return nullptr;
            // A link is added if the component came without one, so callers may use Items()[0]
            // without checking the count.
            if (com->Links().Items().Count() == 0) {
                auto* link = new TVantLink();
                // The area is in the component's own coordinates, from 0,0 to its width and
                // height, so it covers the whole component.
                link->Area.SetCoords(0, 0, com->Width(), com->Height());
                com->Links().Items().Add(link);
            }
            return com;
        }

        TVantLinkDragButtonBar* SelectForBar(TVantComponent* ACom)
        {
            // The bar appears some time after the selection, so this polls for up to 20 seconds
            // while events run. On a timeout the result is null, since first() must not be called
            // on an empty list.
            TVantPageWorker* worker = Form->PageWorker();
            worker->ActiveGroup()->SelOneItem(ACom);
            EXPECT_TRUE(QTest::qWaitFor([worker] { return !worker->LinkDragButtonbarList().isEmpty(); }, 20000));
            QCoreApplication::processEvents();
            return worker->LinkDragButtonbarList().isEmpty() ? nullptr : worker->LinkDragButtonbarList().first();
        }

        // The centre of a bar's handle in the page view's viewport.
        QPoint HandleInViewport(TVantLinkDragButtonBar* ABar) const
        {
            TVantLinkDragHandle* handle = ABar->DragBtn();
            // The handle is part of the scene and not a widget. Its centre goes from its own
            // coordinates to the scene's, then through the view's transform to viewport pixels,
            // where the mouse events are sent.
            return Form->ScrollArea()->mapFromScene(handle->LocalToAbsolute(handle->LocalRect().center()));
        }

        QPoint TreeRowInForm(TVantPage* APage) const
        {
            // ItemRect is relative to the tree's viewport, so the centre is mapped from there to
            // the window. The row has to be laid out already, which is why StartTwoPages lets
            // events run.
            TVantTreeViewItem* item = Tree->FindTreeViewItem(APage);
            EXPECT_NE(item, nullptr);
            return Tree->viewport()->mapTo(Form.get(), Tree->ItemRect(item).center());
        }

        QPoint ComCentreInForm(TVantComponent* ACom) const
        {
            // Two mappings are needed: scene to viewport takes care of scrolling and zoom,
            // viewport to window adds the place of the view inside the form.
            const QPoint inViewport =
                Form->ScrollArea()->mapFromScene(ACom->LocalToAbsolute(ACom->LocalRect().center()));
            return Form->ScrollArea()->viewport()->mapTo(Form.get(), inViewport);
        }

        // Presses the bar's handle, moves the pointer to ATarget (window coordinates) and
        // releases it there.
        void DragBarTo(TVantLinkDragButtonBar* ABar, const QPoint& ATarget)
        {
            // The press goes to the viewport because the handle has no widget of its own. From
            // then on the sniffer is the receiver, so the rest of the drag is sent to it.
            QWidget* viewport = Form->ScrollArea()->viewport();
            const QPoint start = HandleInViewport(ABar);
            QTest::mouseMove(viewport, start);
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
            // Fetched after the press, since a window that has seen no drag yet has no sniffer.
            TPageLinkSniffer* sniffer = Form->LinkDragManager()->LinkSniffer();
            ASSERT_NE(sniffer, nullptr);
            EXPECT_TRUE(sniffer->isVisible());
            // This runtime flag is up exactly as long as the sniffer is visible, as far as this
            // helper checks: set after the press, cleared after the release. The key has to be
            // spelled as it is here.
            EXPECT_TRUE(TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging")).toBool());
            MoveAndRelease(sniffer, ATarget);
            EXPECT_FALSE(sniffer->isVisible());
            EXPECT_FALSE(TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging")).toBool());
        }

        // The sniffer holds the pointer until the release: moves and the release reach it
        // wherever they happen.
        void MoveAndRelease(TPageLinkSniffer* ASniffer, const QPoint& ATarget)
        {
            // Without the grab a real pointer over another widget would not reach the sniffer, and
            // events sent to it by the test would prove nothing.
            ASSERT_EQ(QWidget::mouseGrabber(), ASniffer);
            // QTest positions are relative to the receiving widget, so the window point is turned
            // into the sniffer's own coordinates.
            const QPoint at = ASniffer->mapFrom(Form.get(), ATarget);
            QTest::mouseMove(ASniffer, at);
            QTest::mouseRelease(ASniffer, Qt::LeftButton, Qt::NoModifier, at);
            QCoreApplication::processEvents();
            // A grab left behind would swallow the mouse input of whatever comes next, so its end
            // is part of the check.
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        }

        static int TargetsNamed(TVantComponent* ASource, const QString& AID)
        {
            // Walks from entries through event items and behaviours to targets and adds one for
            // each match. The same component entered twice gives 2, so a check for 1 also rules
            // out a double entry.
            int count = 0;
            TInteractiveEntries& entries = ASource->InteractiveEntries();
            for (int e = 0; e < entries.Items.Count(); ++e)
                for (int v = 0; v < entries.Items[e]->Data.EventItems.Count(); ++v)
                    for (TInteractiveBehaviour* behaviour : entries.Items[e]->Data.EventItems[v]->BehaviourItems)
                        for (TInteractiveTarget* target : behaviour->TargetItems)
                            count += target->TargetID == AID;
            return count;
        }

        // Plain pointers into the window's project and tree, null until StartTwoPages has run.
        // They belong to that window: a test that starts another one has to go by IDs afterwards.
        TVantPage* Page1 = nullptr;
        TVantPage* Page2 = nullptr;
        TVantTreeView* Tree = nullptr;
    };

    TEST_F(MainWindowLinkDragTest, AHandleDroppedOnATreePageLinksThePageAsOneUndoStep)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        // The complete link content before the drag; comparing it after the undo also catches
        // changes outside the target ID.
        const QString before = a->LinkContent();

        DragBarTo(bar, TreeRowInForm(Page2));

        TVantLink* link = a->Links().Items()[0];
        EXPECT_EQ(link->TargetPageID(), Page2->GetID());
        EXPECT_EQ(link->Title, Page2->GetTitle());
        // The target page keeps its own record of who links to it, found by the pair of component
        // ID and source page ID. It has to agree with the link on the component.
        TVantLinkSourceQueryParameter query;
        query.ComID = a->ID();
        query.SourcePageID = Page1->GetID();
        EXPECT_NE(Page2->FindComLinkSource(query), nullptr);
        EXPECT_TRUE(Page1->GetIsModified());

        // A single undo must bring back the whole earlier content. If the drop were stored as two
        // steps, one of target and title would still be there.
        Form->Action(QStringLiteral("Act_Undo"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(a->LinkContent(), before);
        EXPECT_TRUE(a->Links().Items()[0]->TargetPageID().isEmpty());
    }

    TEST_F(MainWindowLinkDragTest, AScrollAreasLinkDroppedOnATreePageShowsThatPageInItsViewPort)
    {
        StartTwoPages();
        auto* area = dynamic_cast<TVantScrollArea*>(
            Form->MainManager()->CreateComponentAt(QStringLiteral("ScrollArea"), QPointF(40, 40), true));
        ASSERT_NE(area, nullptr);
        // The same guarantee MakeLinkedButton gives: a link at index 0 that covers the whole
        // component.
        if (area->Links().Items().Count() == 0) {
            auto* link = new TVantLink();
            link->Area.SetCoords(0, 0, area->Width(), area->Height());
            area->Links().Items().Add(link);
        }
        TVantLinkDragButtonBar* bar = SelectForBar(area);
        ASSERT_NE(bar, nullptr);

        DragBarTo(bar, TreeRowInForm(Page2));

        // Two values have to agree after the drop: the target of the link and the page the area
        // itself shows.
        EXPECT_EQ(area->Links().Items()[0]->TargetPageID(), Page2->GetID());
        EXPECT_EQ(area->LinkedPageID(), Page2->GetID());
    }

    TEST_F(MainWindowLinkDragTest, AHandleDroppedOnAComponentAddsItAsTheTargetOfTheLinksInteraction)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        TVantComponent* b = MakeLinkedButton(QPointF(400, 200));
        ASSERT_TRUE(a && b);
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        // Dropping on a component raises at least one request through the alert log; mrOk lets it
        // go through.
        Log.Answer = mrOk;
        DragBarTo(bar, ComCentreInForm(b));
        EXPECT_FALSE(Log.Requests.isEmpty());
        // Exactly one entry for b after the drop and none after one undo, so the new target also
        // makes a single undo step.
        EXPECT_EQ(TargetsNamed(a, b->ID()), 1);
        Form->Action(QStringLiteral("Act_Undo"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(TargetsNamed(a, b->ID()), 0);
    }

    TEST_F(MainWindowLinkDragTest, AStackPanelTileTargetsThatSubPanelAndTheRestOfThePanelNothing)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        auto* stack = dynamic_cast<TVantStackPanel*>(
            Form->MainManager()->CreateComponentAt(QStringLiteral("StackPanel"), QPointF(300, 200), true));
        ASSERT_TRUE(a && stack);
        // Filled up to three items, so that the middle tile has a neighbour on both sides and an
        // index that differs from the first and the last.
        while (stack->ItemCount() < 3)
            stack->AppendItem();
        TVantLinkDragManager* manager = Form->LinkDragManager();
        struct TChoice {
            QString ID, Name;
            QVariant Value;
        };
        QList<TChoice> choices;
        int failures = 0;
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        // The handlers record into locals captured by reference, so they may not be called once
        // the test body has ended.
        manager->OnInteractiveTargetSelect = [&](QObject*, TVantComponent* ASource, TInteractiveEntry* AEntry,
                                                 const QString& AID, const QString& AName, const QVariant& AValue) {
            EXPECT_EQ(ASource, a);
            EXPECT_NE(AEntry, nullptr);
            choices.append({AID, AName, AValue});
        };
        manager->OnLinkDragManagerFailed = [&](QObject*) { ++failures; };
        const QList<QRectF> tiles = stack->ChildLaySniffRects();
        ASSERT_EQ(tiles.size(), 3);
        // tiles.at(1) is the second tile. Its centre is local to the panel and goes through scene
        // and viewport to window coordinates, as in ComCentreInForm.
        const QPoint tile2 = Form->ScrollArea()->viewport()->mapTo(
            Form.get(), Form->ScrollArea()->mapFromScene(stack->LocalToAbsolute(tiles.at(1).center())));
        DragBarTo(bar, tile2);
        ASSERT_EQ(choices.size(), 1);
        EXPECT_EQ(choices.first().ID, stack->ID());
        // The choice names the panel itself as the target, with a property name and a value. The
        // index counts from 0, so the second tile gives 1. The property name is compared letter by
        // letter, in the spelling used here.
        EXPECT_EQ(choices.first().Name, QStringLiteral("SelecedIndex"));
        EXPECT_EQ(choices.first().Value.toInt(), 1);
        // The panel shows its tiles for the time of the drag and has to leave that state once the
        // drop is done.
        EXPECT_FALSE(stack->IsSniffing());

        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        // Half the width across and 8 units above the bottom edge: still inside the panel but on
        // none of the tiles.
        const QPoint outside = Form->ScrollArea()->viewport()->mapTo(
            Form.get(),
            Form->ScrollArea()->mapFromScene(stack->LocalToAbsolute(QPointF(stack->Width() / 2, stack->Height() - 8))));
        DragBarTo(bar, outside);
        // The count stays at the 1 from the first drop, and failures stays 0: a drop on the panel
        // beside its tiles is neither a choice nor a failure.
        EXPECT_EQ(choices.size(), 1);
        EXPECT_EQ(failures, 0);
    }

    TEST_F(MainWindowLinkDragTest, ANewPageFromABarIsLinkedFromTheComponent)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        // The ID is kept because making the new page switches the editor away from Page1; the
        // component is looked up again by it after the return.
        const QString id = a->ID();
        TVantLinkSourceQueryParameter query;
        query.ComID = id;
        query.SourcePageID = Page1->GetID();
        // The link leads to the second page first: that page no longer records it after.
        DragBarTo(SelectForBar(a), TreeRowInForm(Page2));
        ASSERT_NE(Page2->FindComLinkSource(query), nullptr);
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        bool showClone = false;
        // Stands in for the dialog: title and clone flag are passed by reference, so what is
        // written here is the user's input, and returning true accepts it.
        Form->OnAskNewPageWithLink = [&](QString& ATitle, bool& AIsClone, bool AShowClone) {
            EXPECT_EQ(ATitle, QStringLiteral("页面"));
            showClone = AShowClone;
            // The trailing slash tells the two uses of the title apart: the page is named without
            // it, while the option keeps the text as typed for the next proposal.
            ATitle = QStringLiteral("详情/");
            AIsClone = false;
            return true;
        };
        // Checked first, because calling an empty std::function throws instead of failing the test
        // with a readable message.
        ASSERT_TRUE(bar->OnCreatePageWithLink);
        bar->OnCreatePageWithLink(bar, id);
        QCoreApplication::processEvents();
        EXPECT_TRUE(showClone);
        TVantPage* created = Form->PageWorker()->CurrentPage();
        ASSERT_TRUE(created && created != Page1 && created != Page2);
        EXPECT_EQ(created->GetTitle(), QStringLiteral("详情"));
        EXPECT_EQ(GetAppOption().GetCreatePageWithLinkTitle(), QStringLiteral("详情/"));
        // The record moves with the link: the new page has it and Page2, the earlier target, has
        // lost it.
        EXPECT_NE(created->FindComLinkSource(query), nullptr);
        EXPECT_EQ(Page2->FindComLinkSource(query), nullptr);

        Form->ProjectDisplay()->OpenPage(Page1);
        QCoreApplication::processEvents();
        // Looked up afresh in the reopened page, so the check reads what the page holds now and
        // not a pointer from before the switch.
        TVantComponent* again = Form->PageWorker()->RootGroup()->GetComByID(id, true);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Links().Items()[0]->TargetPageID(), created->GetID());
    }

    TEST_F(MainWindowLinkDragTest, ADropOnNothingExplainsUnlessTurnedOff)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        const QString before = a->LinkContent();
        // The status line: neither the tree nor the page.
        const QPoint nothing = Form->StatusLabel()->mapTo(Form.get(), Form->StatusLabel()->rect().center());

        GetAppOption().SetIsDisplayBadLinkFrm(true);
        QString info, help;
        // Installed before the drag, because the dialog runs its own event loop inside the release
        // and DragBarTo does not return until it is closed. The texts are copied here, as the
        // dialog may be gone afterwards.
        TOnModal answer([&](QWidget* AModal) {
            if (auto* prompt = qobject_cast<TFrmSetLinkPrompt*>(AModal)) {
                info = prompt->Lbl_Info()->text();
                help = prompt->Lbl_LinkClick()->text();
            }
            // Outside the type check on purpose of the flow: a modal of another type is closed as
            // well, and the empty texts then fail the checks instead of the test hanging.
            PressKey(AModal, Qt::Key_Escape);
        });
        DragBarTo(bar, nothing);
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ(info, QStringLiteral("没有选中任何目标。"));
        EXPECT_EQ(help, QStringLiteral("查看如何设置组件交互"));
        EXPECT_EQ(a->LinkContent(), before);

        GetAppOption().SetIsDisplayBadLinkFrm(false);
        // The second drop runs with the option off and again has to leave the link as it was.
        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        DragBarTo(bar, nothing);
        EXPECT_EQ(a->LinkContent(), before);
    }

    // A link moved from one page to another, undone, redone and removed: each target page
    // records the component exactly while the link points at it, also after saving and
    // opening again.
    TEST_F(MainWindowLinkDragTest, IncomingLinkRecordsFollowTheLinkThroughChangesUndoAndRemoval)
    {
        StartTwoPages();
        IProjectDisplay* display = Form->ProjectDisplay();
        TVantPage* page3 = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
        ASSERT_NE(page3, nullptr);
        QCoreApplication::processEvents();
        display->OpenPage(Page1);
        QCoreApplication::processEvents();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        // Plain ID strings instead of pointers: the lambda below is used once more after a second
        // window has replaced this one, when the old pages and components no longer exist.
        const QString sourceID = Page1->GetID();
        const QString comID = a->ID();
        const QString id2 = Page2->GetID();
        const QString id3 = page3->GetID();
        // Which of the two pages record the button, as "23", "2", "3" or "".
        const auto recorded = [&] {
            // The finder is built on each call from the current project manager, so the answer
            // follows a restart. With the link moved from the second page to the third the result
            // goes from "2" to "3"; "23" would mean that the old record was left behind.
            TVantLinkSourceQueryParameter query;
            query.ComID = comID;
            query.SourcePageID = sourceID;
            TProjectFinder finder(Form->ProjectManager());
            QString result;
            if (TVantPage* page = finder.FindPageByID(id2); page && page->FindComLinkSource(query))
                result += QLatin1Char('2');
            if (TVantPage* page = finder.FindPageByID(id3); page && page->FindComLinkSource(query))
                result += QLatin1Char('3');
            return result;
        };
        // Runs the action with the given name and lets events settle; it serves redo as well as
        // undo.
        const auto undo = [&](const char* AAction) {
            Form->Action(QString::fromLatin1(AAction))->trigger();
            QCoreApplication::processEvents();
        };

        DragBarTo(SelectForBar(a), TreeRowInForm(Page2));
        EXPECT_EQ(recorded(), QStringLiteral("2"));
        // The second drag replaces a target instead of setting the first one, so two pages have to
        // change: one loses its record, the other gains it. Undo and redo below must move both
        // together.
        DragBarTo(SelectForBar(a), TreeRowInForm(page3));
        ASSERT_EQ(a->Links().Items()[0]->TargetPageID(), id3);
        EXPECT_EQ(recorded(), QStringLiteral("3"));
        undo("Act_Undo");
        EXPECT_EQ(a->Links().Items()[0]->TargetPageID(), id2);
        EXPECT_EQ(recorded(), QStringLiteral("2"));
        undo("Act_Redo");
        EXPECT_EQ(recorded(), QStringLiteral("3"));
        // The record is saved: its removal below must reach the file too.
        Form->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        // Nothing left to save proves that the record for the third page is in the file; otherwise
        // the last check could pass without a removal ever being written.
        ASSERT_FALSE(Form->ProjectManager()->CanSave());

        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        bar->OnRemoveLink(bar);
        QCoreApplication::processEvents();
        EXPECT_EQ(recorded(), QString());
        // The removal is an undo step too: undo brings the record back, redo takes it away, and
        // the state that is saved next is the one without it.
        undo("Act_Undo");
        EXPECT_EQ(recorded(), QStringLiteral("3"));
        undo("Act_Redo");
        EXPECT_EQ(recorded(), QString());

        // Copied before the restart, because the project manager it is read from goes away with
        // the first window.
        const QString path = Form->ProjectManager()->FileName;
        Form->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        ASSERT_FALSE(Form->ProjectManager()->CanSave());
        // Opens the saved file in a new window. Page1, Page2 and the button pointer are stale from
        // here on, and recorded() does without them.
        Start(path);
        ASSERT_NE(Form->ProjectManager(), nullptr);
        EXPECT_EQ(recorded(), QString()) << "no stale record comes back";
    }

    TEST_F(MainWindowLinkDragTest, RemoveEmptiesTheLinkAndGoBackAsksFirst)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        DragBarTo(bar, TreeRowInForm(Page2));
        ASSERT_EQ(a->Links().Items()[0]->TargetPageID(), Page2->GetID());
        // The content with the link in place serves twice: as the state undo must return to, and
        // as the state a cancelled go back must leave alone.
        const QString linked = a->LinkContent();

        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->OnRemoveLink);
        bar->OnRemoveLink(bar);
        QCoreApplication::processEvents();
        EXPECT_TRUE(a->Links().Items()[0]->TargetPageID().isEmpty());
        // Removing clears the title along with the target; the link object itself stays in the
        // list at index 0.
        EXPECT_TRUE(a->Links().Items()[0]->Title.isEmpty());
        Form->Action(QStringLiteral("Act_Undo"))->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(a->LinkContent(), linked);

        // Go back answered with the close box changes nothing; with OK it links back.
        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        // Emptied so that the size of 1 below counts the question of this call alone.
        Log.Requests.clear();
        Log.Answer = mrCancel;
        bar->OnShowLinkedSourcePagePanel(bar);
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_EQ(Log.Requests.first().Text, QStringLiteral("你将创建一个演示时返回到上一个页面的链接。"));
        EXPECT_EQ(a->LinkContent(), linked);
        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        Log.Answer = mrOk;
        bar->OnShowLinkedSourcePagePanel(bar);
        QCoreApplication::processEvents();
        // Going back is stored in the same field as a page ID, as a command text. Code that reads
        // TargetPageID therefore cannot take a non-empty value for an existing page.
        EXPECT_EQ(a->Links().Items()[0]->TargetPageID(), QStringLiteral("command:back"));
        EXPECT_TRUE(a->Links().Items()[0]->Title.isEmpty());
    }

    TEST_F(MainWindowLinkDragTest, ARightPressStartsNoDragAndThePanelsHandleHighlightsNoPage)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        QWidget* viewport = Form->ScrollArea()->viewport();
        QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, HandleInViewport(bar));
        QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, HandleInViewport(bar));
        // No left press has happened in this window yet, so null shows that the right press did
        // not even create the sniffer.
        EXPECT_EQ(Form->LinkDragManager()->LinkSniffer(), nullptr);

        // From the interaction panel's handle only components are targets.
        TVantLinkDragButton* handle = Form->InteractivePanel()->LinkDragBtn();
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(handle->isVisible());
        const QString before = a->LinkContent();
        const QPoint centre = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, centre);
        TPageLinkSniffer* sniffer = Form->LinkDragManager()->LinkSniffer();
        ASSERT_NE(sniffer, nullptr);
        const QPoint row = TreeRowInForm(Page2);
        ASSERT_EQ(QWidget::mouseGrabber(), sniffer);
        QTest::mouseMove(sniffer, sniffer->mapFrom(Form.get(), row));
        // The pair of checks belongs together: the pointer lies inside the tree's rectangle, so a
        // missing active item means that the row was passed over and not that the pointer missed
        // the tree.
        EXPECT_FALSE(sniffer->HasActiveItem());
        EXPECT_TRUE(sniffer->ProjectTreeRect().contains(QPointF(row)));
        // The drop on the page row ends the drag in the usual way and leaves the link content
        // untouched.
        MoveAndRelease(sniffer, row);
        EXPECT_FALSE(sniffer->isVisible());
        EXPECT_EQ(a->LinkContent(), before);
    }

    TEST_F(MainWindowLinkDragTest, RestingOnAHandleMarksTheLinkedPageRowUnlessTurnedOff)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        DragBarTo(bar, TreeRowInForm(Page2));
        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        TVantLinkDragManager* manager = Form->LinkDragManager();
        ASSERT_TRUE(bar->DragBtn()->OnDragMouseEnter);
        // The enter callback is called directly, so the mark does not depend on pointer movement
        // or on a delay.
        bar->DragBtn()->OnDragMouseEnter(bar->DragBtn());
        ASSERT_EQ(manager->Indicators().size(), 1);
        TVantLinkTargetIndicator* indicator = manager->Indicators().first();
        EXPECT_TRUE(indicator->isVisible());
        EXPECT_TRUE(indicator->TargetIsPage());
        EXPECT_EQ(indicator->TargetInTreeViewMode(), amContain);
        const QRect row = Tree->ItemRect(Tree->FindTreeViewItem(Page2));
        const QPoint rowLeft = Tree->viewport()->mapTo(Form.get(), row.topLeft());
        // The line ends at the left edge of the row, halfway down. A row that starts at y 100 in
        // the window and is 25 high gives 112.5; dividing by 2.0 keeps the half that integer
        // division would drop.
        EXPECT_EQ(indicator->LineEndPos(), QPointF(rowLeft.x(), rowLeft.y() + row.height() / 2.0));
        // The other end is the top left corner of the tree widget, not of its viewport, in window
        // coordinates.
        EXPECT_EQ(indicator->LineStartPos(), QPointF(Tree->mapTo(Form.get(), QPoint(0, 0))));
        // Entering is reported by the handle, leaving by the bar as a whole; both have to be
        // connected for the mark to go away again.
        ASSERT_TRUE(bar->OnDragMouseLeave);
        bar->OnDragMouseLeave(bar);
        EXPECT_FALSE(indicator->isVisible());

        GetAppOption().SetIsComInteractiveTargetFlagVisible(false);
        bar->DragBtn()->OnDragMouseEnter(bar->DragBtn());
        // Hidden indicators may stay in the list for later use, so visibility is checked and not
        // the number of entries.
        for (TVantLinkTargetIndicator* shown : manager->Indicators())
            EXPECT_FALSE(shown->isVisible());
    }

    TEST_F(MainWindowLinkDragTest, TheStripShowsTheTargetPagesThumbnailAndSkipsToIt)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        DragBarTo(bar, TreeRowInForm(Page2));
        bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        TVantPageWorker* worker = Form->PageWorker();
        ASSERT_TRUE(bar->OnShowTargetPageThumbPanel);
        // The flag shows or hides the strip. The panel still exists after hiding, which is why it
        // can be asked for its visibility below.
        bar->OnShowTargetPageThumbPanel(bar, true);
        ASSERT_NE(worker->LinkTargetPagethumbPanel(), nullptr);
        EXPECT_TRUE(worker->LinkTargetPagethumbPanel()->isVisible());
        bar->OnShowTargetPageThumbPanel(bar, false);
        EXPECT_FALSE(worker->LinkTargetPagethumbPanel()->isVisible());

        // A page that is gone is reported and the link to it emptied.
        const QString id = a->ID();
        // Earlier requests are dropped, so the one alert counted below belongs to this skip.
        Log.Requests.clear();
        bar->OnSkipLink(bar, id, QStringLiteral("no-such-page"));
        EXPECT_EQ(AlertsWithText(QStringLiteral("目标页面不存在，请检查是否已被删除。")).size(), 1);
        // A failed skip stays on the page it started from.
        EXPECT_EQ(worker->CurrentPage(), Page1);

        // The page to open is the one handed to the callback, as the call with the unknown ID
        // shows while the link itself led to Page2.
        bar->OnSkipLink(bar, id, Page2->GetID());
        QCoreApplication::processEvents();
        EXPECT_EQ(worker->CurrentPage(), Page2);
    }

    // Components brought back by undo, by redo or pasted show their link targets like the
    // ones read with the page.
    TEST_F(MainWindowLinkDragTest, ComponentsBroughtBackOrPastedShowTheirLinkTargets)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        const QString id = a->ID();
        TVantGroup* root = Form->PageWorker()->RootGroup();
        // Goes by ID because undo may bring back a new object in place of the deleted one. Both
        // the enter and the leave callback must be set: with one missing, a mark would not appear
        // or not go away.
        auto bound = [root](const QString& AID) {
            TVantComponent* com = root->GetComByID(AID, true);
            return com && com->OnComLinkEnter && com->OnComLinkLeave;
        };
        auto run = [this](const char* AName) {
            Form->Action(QString::fromLatin1(AName))->trigger();
            QCoreApplication::processEvents();
        };
        root->SelOneItem(a);
        run("Act_DeleteCom");
        // Makes sure that the component is really gone; otherwise the check after the undo would
        // look at the object that was there all along.
        ASSERT_EQ(root->GetComByID(id, true), nullptr);
        run("Act_Undo");
        EXPECT_TRUE(bound(id));
        // Redo deletes the component once more and undo restores it a second time, so the
        // callbacks have to be set on every restore and not just the first.
        run("Act_Redo");
        run("Act_Undo");
        EXPECT_TRUE(bound(id));

        TVantComponent* back = root->GetComByID(id, true);
        ASSERT_NE(back, nullptr);
        root->SelOneItem(back);
        QList<TVantComponent*> before;
        // The pasted component has an ID the test cannot know, so it is found as the one entry in
        // the list after the paste that was not there before.
        root->GetAllChildComs(before);
        run("Act_CopyCom");
        run("Act_PasteCom");
        QList<TVantComponent*> after;
        root->GetAllChildComs(after);
        QList<TVantComponent*> pasted;
        for (TVantComponent* com : std::as_const(after))
            if (!before.contains(com))
                pasted.append(com);
        // Exactly one new component: a paste that did nothing would otherwise leave first() with
        // an empty list.
        ASSERT_EQ(pasted.size(), 1);
        EXPECT_TRUE(bound(pasted.first()->ID()));
    }

    // A drag given up before the release (Escape, a modal dialog opening over the window)
    // lets go of the pointer and the keyboard and changes nothing.
    TEST_F(MainWindowLinkDragTest, AGivenUpDragLetsGoOfThePointerAndChangesNothing)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(SelectForBar(a), nullptr);
        const QString before = a->LinkContent();
        TVantLinkDragManager* manager = Form->LinkDragManager();
        int ends = 0;
        int failures = 0;
        // Ends and failures are counted apart, because giving up has to report an end and no
        // failure.
        manager->OnLinkDragManagerEnd = [&](QObject*) { ++ends; };
        manager->OnLinkDragManagerFailed = [&](QObject*) { ++failures; };
        QWidget* viewport = Form->ScrollArea()->viewport();
        // Starts a drag and stops short of the release, with the pointer over the row of Page2.
        // That is a valid target, so a drop that still went through would change the link and be
        // noticed.
        auto press = [&]() -> TPageLinkSniffer* {
            TVantLinkDragButtonBar* bar = SelectForBar(a);
            if (!bar)
                return nullptr;
            const QPoint start = HandleInViewport(bar);
            QTest::mouseMove(viewport, start);
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
            TPageLinkSniffer* sniffer = manager->LinkSniffer();
            if (sniffer) {
                EXPECT_EQ(QWidget::mouseGrabber(), sniffer);
                QTest::mouseMove(sniffer, sniffer->mapFrom(Form.get(), TreeRowInForm(Page2)));
            }
            return sniffer;
        };
        // The full state after a drag: mouse free, sniffer hidden, runtime flag down, link as
        // before. Both ways of giving up are held to it.
        auto expectIdle = [&](TPageLinkSniffer* ASniffer) {
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            EXPECT_FALSE(ASniffer->isVisible());
            EXPECT_FALSE(TAppRuntimeOptions::GetProperties(QStringLiteral("isLinkDraging")).toBool());
            EXPECT_EQ(a->LinkContent(), before);
        };

        TPageLinkSniffer* sniffer = press();
        ASSERT_NE(sniffer, nullptr);
        // The keys go nowhere else while the drag runs; Escape gives it up.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : viewport;
        // The button is selected, so a Delete key that reached the page would remove it. Finding
        // it afterwards shows that the drag kept the key to itself.
        QTest::keyClick(focus, Qt::Key_Delete);
        EXPECT_NE(Form->PageWorker()->RootGroup()->GetComByID(a->ID(), true), nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
        expectIdle(sniffer);
        EXPECT_EQ(ends, 1);
        // The release after Escape drops nothing.
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
        EXPECT_EQ(a->LinkContent(), before);

        sniffer = press();
        ASSERT_NE(sniffer, nullptr);
        // Shown with show() and not exec(), so the test goes on. Events have to run once for the
        // window to learn that it is blocked.
        QDialog modal(Form.get());
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QCoreApplication::processEvents();
        expectIdle(sniffer);
        modal.hide();
        // One end for Escape and one for the dialog, 2 in all; neither drag may report its end
        // twice.
        EXPECT_EQ(ends, 2);
        EXPECT_EQ(failures, 0);
    }

    // The skip button's bar names no component: a missing target page is still reported
    // and the source's link to it emptied.
    TEST_F(MainWindowLinkDragTest, SkippingFromABarToAMissingPageEmptiesTheSourcesLink)
    {
        StartTwoPages();
        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        // Set directly on the link, since no drop could produce the ID of a page that does not
        // exist.
        a->Links().Items()[0]->SetTargetPageID(QStringLiteral("no-such-page"));
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->OnSkipLink);
        Log.Requests.clear();
        // The component ID is left empty, so the link to clear cannot be found through that
        // argument.
        bar->OnSkipLink(bar, QString(), QStringLiteral("no-such-page"));
        EXPECT_EQ(AlertsWithText(QStringLiteral("目标页面不存在，请检查是否已被删除。")).size(), 1);
        // Clearing the target keeps a second skip from running into the same missing page.
        EXPECT_TRUE(a->Links().Items()[0]->TargetPageID().isEmpty());
        EXPECT_EQ(Form->PageWorker()->CurrentPage(), Page1);
    }

    // A page inside a folded module is marked at its module's row.
    TEST_F(MainWindowLinkDragTest, APageInAFoldedModuleIsMarkedAtTheModulesRow)
    {
        StartTwoPages();
        IProjectDisplay* display = Form->ProjectDisplay();
        // New items are placed relative to the selected row, so the row is selected first. A
        // rename editor that opens is closed with Escape, or it would stay open over the steps
        // that follow.
        auto make = [&](TVantPageItem* AAt, TProjectAction AAction) {
            Tree->SetSelected(Tree->FindTreeViewItem(AAt));
            TVantPageItem* made = display->ExecuteAction(AAction, nullptr);
            if (Tree->RenameEditor() && Tree->RenameEditor()->isVisible())
                QTest::keyClick(Tree->RenameEditor(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            return made;
        };
        TVantPageItem* module = make(Page2, paNewModule);
        ASSERT_NE(module, nullptr);
        // Made with the module selected, which puts the page inside it.
        auto* inside = dynamic_cast<TVantPage*>(make(module, paNewChildPage));
        ASSERT_NE(inside, nullptr);
        TVantTreeViewItem* moduleRow = Tree->FindTreeViewItem(module);
        ASSERT_NE(moduleRow, nullptr);
        // Folded after the child exists, so that its row is hidden at the time the mark is placed.
        moduleRow->SetIsExpanded(false);
        // Page1 has to be open again before the button is made, because the component is created
        // on the current page.
        display->OpenPage(Page1);
        QCoreApplication::processEvents();

        TVantComponent* a = MakeLinkedButton(QPointF(40, 40));
        ASSERT_NE(a, nullptr);
        // The target is set in code: a hidden row cannot be dropped on.
        a->Links().Items()[0]->SetTargetPageID(inside->GetID());
        TVantLinkDragButtonBar* bar = SelectForBar(a);
        ASSERT_NE(bar, nullptr);
        bar->DragBtn()->OnDragMouseEnter(bar->DragBtn());
        TVantLinkDragManager* manager = Form->LinkDragManager();
        ASSERT_EQ(manager->Indicators().size(), 1);
        const QRect row = Tree->ItemRect(moduleRow);
        // The mark covers the whole row in window coordinates. With the tree's viewport at 10,100
        // and the row at 0,48 in it, sized 200 by 24, the rectangle starts at 10,148 and keeps
        // that size.
        EXPECT_EQ(manager->Indicators().first()->TargetBound(),
                  QRectF(Tree->viewport()->mapTo(Form.get(), row.topLeft()), QSizeF(row.size())));
    }

} // namespace
} // namespace vantplex::test
