// The containers on a real page worker: invisible interactive containers as cards that
// open while edited, panels and their prompts, scroll views whose content grows with
// what is dropped in, and master instances filled from their master.
#include <QFile>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPanGesture>
#include <QTest>

#include "controls/RootUIManger.h"
#include "foundation/core/XmlValues.h"
#include "editor/containers/ContainersFixture.h"
#include "editor/inspector/VantTextInputer.h"
#include "interactions/InteractiveEntries.h"

namespace vantplex::test {
namespace {

    // A scroll view's content panel of that size holding AInside.
    QByteArray ContentPanel(const char* AID, int AW, int AH, const QByteArray& AInside)
    {
        // The element is cut open at its children descriptors so that AInside lands between the
        // opening and closing tags. AInside is joined on after the arg calls, so a percent sign in
        // it is never taken for a place marker.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="ScrollViewContentPanel" isShow="True" x="0" )"
                              R"(y="0" w="%2" h="%3" zOrder="0"><controlProperties><basic alias="contentPanel"/>)"
                              R"(<groupChildrenDescriptors>)")
                   .arg(QLatin1String(AID))
                   .arg(AW)
                   .arg(AH)
                   .toUtf8() +
            AInside + "</groupChildrenDescriptors></controlProperties></control>";
    }

    // ---- invisible interactive containers ----

    TEST_F(ContainersTest, TheTextEditorOnAnInvisibleContainerEditsItsCaptionAsOneStep)
    {
        Load();
        auto* card = Make<TTestInvisualCom>("PopupPanel", QPointF(200, 150));
        ASSERT_TRUE(card);
        card->SetCaption(QStringLiteral("P"));
        // ShowTextInputer is given no component, so the card has to be the selection, and the
        // worker told of it, before the editor is shown.
        Root()->SelOneItem(card);
        Worker->UpdateSelection(true);
        // Making the card may have added steps of its own. The count is taken after that, so the
        // difference at the end belongs to the text edit alone.
        const int steps = Worker->UndoManager()->CurrentPage()->Count();
        Worker->ShowTextInputer();
        TVantTextInputer* inputer = Worker->TextInputer();
        ASSERT_TRUE(inputer->isVisible());
        EXPECT_FALSE(inputer->IsMultiLine());
        // History is switched off for as long as the editor is open, so typing records nothing by
        // itself. Return closes the editor, switches history on again and leaves a single step for
        // the whole edit.
        EXPECT_FALSE(Worker->UndoManager()->Enable());
        QLineEdit* edit = inputer->Edit();
        EXPECT_EQ(edit->text(), QStringLiteral("P"));
        // The caption ends as "Q" and not "PQ", so the old text has to be selected when the editor
        // opens: a line edit replaces its selection with the first key typed.
        QTest::keyClicks(edit, QStringLiteral("Q"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_TRUE(Worker->UndoManager()->Enable());
        EXPECT_EQ(card->Caption(), QStringLiteral("Q"));
        EXPECT_EQ(Worker->UndoManager()->CurrentPage()->Count(), steps + 1);
        Worker->UndoManager()->Undo();
        EXPECT_EQ(card->Caption(), QStringLiteral("P"));
    }

    TEST_F(ContainersTest, ANewInvisibleContainerIsACardThatOpensOverThePageWhileEdited)
    {
        Load();
        auto* card = Make<TTestInvisualCom>("PopupPanel", QPointF(200, 150));
        ASSERT_TRUE(card);
        // Closed, the container is a card of 46 by 46 at the place asked for. The empty size modes
        // go with that: the card's size is not the user's to change.
        EXPECT_EQ(card->BoundsRect(), QRectF(200, 150, 46, 46));
        EXPECT_TRUE(card->SizeModes().IsEmpty());
        ASSERT_EQ(card->Items().size(), 1);
        TVantComponent* inside = card->Items().first();
        EXPECT_FALSE(inside->Visible());
        // The caption is drawn under the card: its rectangle takes it in, hits do not.
        const QRectF absolute = card->GetAbsoluteRect();
        // The qualified call asks the base class for the plain rectangle, so the difference is
        // just what the container adds for its caption, 100 across.
        EXPECT_NEAR(absolute.width(), card->TVantComponent::GetAbsoluteRect().width() + 100, 0.01);
        // The card ends at y = 46, so the point (23, 60) lies 14 below it, half way across, in the
        // caption's strip. It must be inside the painted area, or the caption would not be
        // repainted properly, yet outside the shape that takes clicks.
        EXPECT_FALSE(card->contains(QPointF(23, 60)));
        EXPECT_TRUE(card->boundingRect().contains(QPointF(23, 60)));
        const QImage face = Render(card, 60);
        // The search relies on the card's origin being at (60, 60) in the image, the margin passed
        // to Render. The strip starts 4 pixels under the card's lower edge and is as wide as the
        // card.
        EXPECT_TRUE(HasDarkPixel(face, QRect(60, 60 + 46 + 4, 46, 20)));

        // Editing opens the container: it covers the page's 1024 by 768 from the origin, and its
        // children become visible and take hits. Ending the edit must undo all of that and put
        // back the card's own rectangle.
        Worker->EditGroup(card, false);
        EXPECT_TRUE(card->IsOpened());
        EXPECT_EQ(card->BoundsRect(), QRectF(0, 0, 1024, 768));
        EXPECT_TRUE(inside->Visible());
        EXPECT_TRUE(inside->HitTest());
        Worker->EndEditGroup(card, false);
        EXPECT_FALSE(card->IsOpened());
        EXPECT_EQ(card->BoundsRect(), QRectF(200, 150, 46, 46));
        EXPECT_FALSE(inside->Visible());
        EXPECT_FALSE(inside->HitTest());
    }

    TEST_F(ContainersTest, ClosingTwiceRestoresTheCardOnceAndALockedChildTakesNoHits)
    {
        Load(ContainerControl("PopupPanel", "P", 100, 100, 46, 46, 0,
                              ContainerControl("Button", "B1", 10, 10, 80, 30, 0) +
                                  ContainerControl("Button", "B2", 10, 60, 80, 30, 1)));
        auto* card = qobject_cast<TTestInvisualCom*>(Com("P"));
        ASSERT_TRUE(card);
        EXPECT_FALSE(Com("B1")->Visible());
        // The lock is set while the container is still closed, so Open has to look at each child's
        // lock when it turns hits on: B1 gets them and B2 does not.
        Com("B2")->SetIsLocked(true, false);
        card->Open();
        EXPECT_TRUE(Com("B1")->HitTest());
        EXPECT_FALSE(Com("B2")->HitTest());
        card->Close();
        EXPECT_EQ(card->BoundsRect(), QRectF(100, 100, 46, 46));
        // The closed card is moved between the two calls to Close. If the second call restored the
        // remembered rectangle again, the card would jump from (300, 300) back to (100, 100).
        card->SetPosition(QPointF(300, 300));
        card->Close();
        EXPECT_EQ(card->Position(), QPointF(300, 300));
        // Closings is a static counter, shared by the cards of this class, so the check needs it
        // to start from 0 in each test. Two calls to Close count as one closing, because the
        // second found nothing open.
        EXPECT_EQ(TTestInvisualCom::Closings, 1);
    }

    TEST_F(ContainersTest, AnInteractionOpensTheContainerAndLeavingThePageInPreviewClosesIt)
    {
        Load(ContainerControl("PopupPanel", "P", 100, 100, 46, 46, 0,
                              ContainerControl("Button", "B1", 10, 10, 80, 30, 0)));
        // The second page is there only as somewhere to go: the preview has to leave the card's
        // page for the closing to be seen.
        TVantPage* next = AddPage(ContainersPage(ContainerControl("Button", "N", 10, 10, 80, 30, 0)));
        auto* card = qobject_cast<TTestInvisualCom*>(Com("P"));
        ASSERT_TRUE(card);
        Worker->SetIsPreview(true);
        TInteractiveEntry* entry = card->InteractiveEntries().Items.First();
        // The entry is given a command aimed at the card itself, so that StartInteraction has
        // something to run. Running it is what opens the container here; neither Open nor
        // EditGroup is called.
        card->AddInteractiveCmd(entry, EventClick, card, QStringLiteral("Move"), true);
        card->StartInteraction(EventClick, entry, nullptr);
        EXPECT_TRUE(card->IsOpened());
        // In preview an open container shows what its children show, hidden or not.
        EXPECT_FALSE(Com("B1")->Visible());
        // Nothing in the test closes the card, so the one closing counted must come from the page
        // change. The static counter is read because it does not depend on the card still existing
        // after its page is left.
        Worker->LoadPageInPreviewState(next, {}, false, false);
        EXPECT_EQ(TTestInvisualCom::Closings, 1);
    }

    // ---- group extensions ----

    TEST_F(ContainersTest, AChildableGroupMakesItsDefaultChildrenWhenMadeNewNeverWhenRead)
    {
        Load(ContainerControl("CanEmptyGroup", "G", 10, 10, 100, 100, 0, QByteArray("")));
        auto* read = qobject_cast<TCountingChildableGroup*>(Com("G"));
        ASSERT_TRUE(read);
        // Made counts how often the default children were asked for. A group read from a page must
        // keep the children stored for it, even none, or an emptied group would fill up again each
        // time it is loaded.
        EXPECT_EQ(read->Made, 0);
        EXPECT_TRUE(read->IsAllowEmprty());
        auto* made = Make<TCountingChildableGroup>("CanEmptyGroup");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->Made, 1);
    }

    TEST_F(ContainersTest, APanelDrawsNoBorderInPreviewADashedOneWhileEditedAndNoFillWithColourZero)
    {
        Load(ContainerControl("Panel", "P", 10, 10, 200, 120, 0, QByteArray("")));
        auto* panel = qobject_cast<TVantPanel*>(Com("P"));
        ASSERT_TRUE(panel);
        // The colour is ARGB, here opaque red, so that pixels of the fill can be told from the
        // dark pixels of the outline.
        panel->SetColor(0xFFFF0000);
        panel->SetBorderVisible(true);
        Worker->EditGroup(panel, false);
        const QImage edited = Render(panel);
        // The dashed outline runs inside the rectangle: dark where a dash is, red between.
        int dark = 0;
        int red = 0;
        for (int x = 0; x < 200; ++x) {
            const QColor c = edited.pixelColor(x, 0);
            // Each comparison adds 0 or 1. Pure red has a lightness of 127, so the limit of 100
            // keeps the fill out of the dark count, and blended pixels at the ends of a dash may
            // fall into neither.
            dark += c.lightness() < 100 && c.red() < 150;
            red += c.red() > 200 && c.green() < 80;
        }
        // Of the 200 pixels in the top row more than 40 must be dark and more than 20 red. A solid
        // line would fail the second limit and a missing one the first.
        EXPECT_GT(dark, 40);
        EXPECT_GT(red, 20);
        EXPECT_EQ(edited.pixelColor(100, 60), QColor(255, 0, 0));
        Worker->EndEditGroup(panel, false);

        Worker->SetIsPreview(true);
        const QImage preview = Render(panel);
        // Every seventh pixel of the same top row is sampled, from 0 to 196. All must be the fill
        // colour although the border is still set visible, since preview leaves the outline out.
        for (int x = 0; x < 200; x += 7)
            EXPECT_EQ(preview.pixelColor(x, 0), QColor(255, 0, 0)) << x;
        panel->SetColor(0);
        // Colour 0 has no alpha, so the middle of the panel must stay fully transparent and not
        // turn black.
        EXPECT_EQ(Render(panel).pixelColor(100, 60).alpha(), 0);
    }

    TEST_F(ContainersTest, EditingAPanelLeavesItsChildrenHistoryAndModifiedFlagAsTheyWere)
    {
        // The button starts at x = 250 in a panel 200 wide, so clipping hides it completely. That
        // is why the panel stops clipping while it is edited: otherwise such a child could not be
        // reached.
        Load(ContainerControl("Panel", "P", 10, 10, 200, 120, 0, ContainerControl("Button", "B", 250, 20, 80, 30, 0)));
        auto* panel = qobject_cast<TVantPanel*>(Com("P"));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->ClipChildren());
        // The flag is cleared and the steps are counted just before editing, so a trace left by
        // the layout moves on entering or leaving would show up in the last two checks.
        Page->SetModifiedFlag(false);
        const int steps = Worker->UndoManager()->CurrentPage()->Count();
        // Entering lays the child out again (a move there and back) and shows it whole.
        panel->SetIsEditing(true);
        EXPECT_FALSE(panel->ClipChildren());
        EXPECT_EQ(Com("B")->Position(), QPointF(250, 20));
        panel->SetIsEditing(false);
        EXPECT_TRUE(panel->ClipChildren());
        EXPECT_EQ(Com("B")->Position(), QPointF(250, 20));
        EXPECT_EQ(Worker->UndoManager()->CurrentPage()->Count(), steps);
        EXPECT_FALSE(Page->GetIsModified());
    }

    // ---- panel ----

    TEST_F(ContainersTest, ANewPanelShowsNoPromptUntilHoveredOrSelected)
    {
        Load();
        auto* panel = Make<TVantPanel>("Panel", QPointF(10, 10));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->Size(), QSizeF(300, 400));
        EXPECT_TRUE(panel->Items().isEmpty());
        // Being selected and being hovered can each bring up the prompt, so both are turned off
        // before the empty look is checked.
        Root()->SelNone();
        panel->SetIsHovered(false);
        // The rectangle is centred in the panel's 300 by 400, from 40 to 260 across and from 180
        // to 220 down. It stays clear of the edges, so a border cannot be mistaken for the
        // prompt's text.
        const QRect middle(40, 180, 220, 40);
        EXPECT_FALSE(HasDarkPixel(Render(panel), middle));
        panel->SetIsHovered(true);
        EXPECT_TRUE(HasDarkPixel(Render(panel), middle));
        // The panel is still hovered here; only the hover prompt is turned off. The selection
        // below must therefore bring the prompt back by itself.
        panel->SetIsHoveredPrompt(false);
        EXPECT_FALSE(HasDarkPixel(Render(panel), middle));
        Root()->SelOneItem(panel);
        panel->SetIsSelected(false); // the prompt, not the selection look
        EXPECT_TRUE(HasDarkPixel(Render(panel), middle));
        // The panel is still in the root's selection at this point, so read-only mode has to
        // override the selection as a reason to show the prompt.
        panel->SetEditMode(emReadonly);
        EXPECT_FALSE(HasDarkPixel(Render(panel), middle));
    }

    // ---- scroll view ----

    TEST_F(ContainersTest, ANewScrollViewHoldsOneTransparentContentPanelOfItsSize)
    {
        Load();
        auto* view = Make<TVantScrollView>("ScrollView", QPointF(10, 10));
        ASSERT_TRUE(view);
        ASSERT_EQ(view->Items().size(), 1);
        auto* content = qobject_cast<TVantScrollViewPanelContent*>(view->Items().first());
        ASSERT_TRUE(content);
        EXPECT_EQ(content->TypeID(), QStringLiteral("ScrollViewContentPanel"));
        EXPECT_EQ(content->Alias(), QStringLiteral("contentPanel"));
        // The content starts at the origin of the view and covers it exactly. Its colour 0 lets
        // the view's own fill show through.
        EXPECT_EQ(content->BoundsRect(), QRectF(QPointF(0, 0), view->Size()));
        EXPECT_EQ(content->Color(), 0u);
        EXPECT_EQ(view->GetContentPanel(), content);
        // Neither the view nor its content starts or receives an interaction.
        EXPECT_FALSE(view->IsSupportSetAsSource());
        EXPECT_FALSE(view->IsSupportSetAsTarget());
        EXPECT_FALSE(content->IsSupportSetAsSource());
        EXPECT_FALSE(content->IsSupportSetAsTarget());
        EXPECT_TRUE(view->CanHoriScroll());
        EXPECT_TRUE(GetVantFactory()->CanTranstlateToPopup(view));
        EXPECT_FALSE(GetVantFactory()->CanTranstlateToMaster(view));

        // Shrinking the frame keeps the content; growing it grows the content.
        view->SetWidth(120);
        // The new content is 300 wide. With the frame at 120 it stays 300, which leaves something
        // to scroll; with the frame's height at 500 it is stretched to 500, so the content never
        // ends short of the frame.
        EXPECT_EQ(content->Width(), 300);
        view->SetHeight(500);
        EXPECT_EQ(content->Height(), 500);
    }

    TEST_F(ContainersTest, AChildAtANegativePlaceShiftsTheContentWhileNothingMovesOnTheScreen)
    {
        Load();
        auto* view = Make<TVantScrollView>("ScrollView", QPointF(100, 100));
        ASSERT_TRUE(view);
        auto* content = qobject_cast<TVantScrollViewPanelContent*>(view->GetContentPanel());
        TVantComponent* first = content->CreateNewCom(QStringLiteral("Button"), QPointF(20, 20), false);
        TVantComponent* dropped = content->CreateNewCom(QStringLiteral("Button"), QPointF(20, 20), false);
        ASSERT_TRUE(first && dropped);
        const QPointF firstOnScreen = first->LocalToAbsolute(QPointF(0, 0));
        // SetPosition puts the child outside the content, as a drop would, and the content is not
        // adjusted until DoComMoved. The place on the screen is noted in between, because that is
        // the place to be kept.
        dropped->SetPosition(QPointF(-30, -40));
        const QPointF droppedOnScreen = dropped->LocalToAbsolute(QPointF(0, 0));
        content->DoComMoved();
        // The content moves by the most negative child place, (-30, -40), and the children move by
        // the opposite. The dropped one goes to (0, 0), the first from (20, 20) to (50, 60), and
        // the size grows from 300 by 300 to 330 by 340. The two shifts cancel out on the screen.
        EXPECT_EQ(content->Position(), QPointF(-30, -40));
        EXPECT_EQ(dropped->Position(), QPointF(0, 0));
        EXPECT_EQ(first->Position(), QPointF(50, 60));
        EXPECT_EQ(content->Size(), QSizeF(330, 340));
        EXPECT_EQ(first->LocalToAbsolute(QPointF(0, 0)), firstOnScreen);
        EXPECT_EQ(dropped->LocalToAbsolute(QPointF(0, 0)), droppedOnScreen);
        // A child past the far edge grows the content to it.
        dropped->SetPosition(QPointF(400, 10));
        content->DoComMoved();
        // The child's right edge, 400 plus its width, lies beyond the 330 reached before, so it
        // sets the new width. No shift is needed, as the child's place is not negative.
        EXPECT_EQ(content->Width(), 400 + dropped->Width());
    }

    TEST_F(ContainersTest, HorizontalScrollingIsOnWhenNotStoredAndOffForANewViewOnAPhone)
    {
        // A worker takes the project parameters in its constructor, so the fixture's worker is
        // replaced after the parameters have been changed to a phone of 375 by 667. Worker and
        // Page are assigned again because the fixture's helpers go on using them.
        delete Worker;
        Document->ProjectParam.Params.Create(MtMobile, QSizeF(375, 667));
        Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        Page = AddPage(ContainersPage(
            ContainerControl("ScrollView", "V", 10, 10, 200, 200, 0, ContentPanel("C", 200, 200, "")), "MtMobile"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        Worker->SetVisible(true);
        auto* stored = qobject_cast<TVantScrollView*>(Com("V"));
        ASSERT_TRUE(stored);
        ASSERT_TRUE(stored->IsMobilePlatform());
        // The stored view has no canHoriScroll element, and a missing one reads as on, even on a
        // phone.
        EXPECT_TRUE(stored->CanHoriScroll());
        auto* made = Make<TVantScrollView>("ScrollView");
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->CanHoriScroll());
        // The new view's value has to be written out: if the element were left out, the view would
        // come back with horizontal scrolling on when the page is read.
        EXPECT_EQ(XmlChildText(made->GetXmlNode().child("controlProperties"), "canHoriScroll"),
                  QStringLiteral("False"));
    }

    TEST_F(ContainersTest, EditingTheContentTurnsTheFrameTranslucentAndBack)
    {
        Load();
        auto* view = Make<TVantScrollView>("ScrollView");
        ASSERT_TRUE(view);
        Worker->EditGroup(view, false);
        // Editing the view passes straight on to its content panel, so new children land in the
        // content and scroll with it. The frame goes on clipping meanwhile, unlike a plain panel.
        EXPECT_EQ(Worker->ActiveGroup(), view->GetContentPanel());
        EXPECT_EQ(view->BorderColor(), TVantScrollView::EditingBorderColor);
        EXPECT_TRUE(view->ClipChildren());
        Worker->EndEditAllGroup();
        EXPECT_EQ(view->BorderColor(), 0xFF444444u);
    }

    TEST_F(ContainersTest, AClipAreaReportsItsScrollAndLeavingPreviewClearsTheHubFlags)
    {
        // The content is 400 high in a frame of 100, which leaves 300 to scroll. The button at y =
        // 300 lies below the visible part.
        Load(ContainerControl("ScrollView", "V", 10, 10, 200, 100, 0,
                              ContentPanel("C", 200, 400, ContainerControl("Button", "B", 10, 300, 80, 30, 0)),
                              R"(isClipArea="True")"));
        auto* view = qobject_cast<TVantScrollView*>(Com("V"));
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->IsClipArea());
        EXPECT_EQ(view->Color(), 0u);
        EXPECT_EQ(view->GetContentPanel()->Color(), 0u);
        // The scroll layer exists only in preview: it is made on entering and gone after leaving,
        // so a pointer to it must not be kept across the change.
        EXPECT_FALSE(view->ScrollLay());
        QList<QPointF> reports;
        view->OnScrollChange = [&](TVantScrollView* ASender, float AH, float AV) {
            EXPECT_EQ(ASender, view);
            reports << QPointF(AH, AV);
        };
        Worker->SetIsPreview(true);
        ASSERT_TRUE(view->ScrollLay());
        view->ScrollLay()->ScrollBy(0, 50);
        EXPECT_EQ(reports, QList<QPointF>({QPointF(0, 50)}));
        // Scrolling down by 50 moves the content up by 50, so its y is the negative of the
        // reported offset. One call to ScrollBy gives exactly one report.
        EXPECT_EQ(view->GetContentPanel()->Position(), QPointF(0, -50));

        view->MouseMove(TShiftState(), 20, 20);
        // The hub is reached through a free function and does not belong to the view or the
        // worker. Flags left on there would outlast the preview, so leaving it has to clear them
        // even though the mouse never left the view.
        TRootUIManger* hub = GetRootUIManger();
        EXPECT_TRUE(hub->StopMainMouseWheel);
        EXPECT_TRUE(hub->PreviewScrollViewHovered);
        Worker->SetIsPreview(false);
        EXPECT_FALSE(hub->StopMainMouseWheel);
        EXPECT_FALSE(hub->PreviewScrollViewHovered);
        EXPECT_FALSE(view->ScrollLay());
        EXPECT_EQ(view->GetContentPanel()->Position(), QPointF(0, 0));
    }

    // A pan gesture on the view, as the scene hands it on.
    void Pan(TVantScrollView* AView)
    {
        QPanGesture pan;
        // The event holds only a pointer to the gesture. Both can live on the stack because
        // sendEvent delivers the event before it returns.
        QGestureEvent event(QList<QGesture*>({&pan}));
        // A failed assertion here ends this helper only; the calling test runs on.
        ASSERT_TRUE(AView->scene());
        AView->scene()->sendEvent(AView, &event);
    }

    TEST_F(ContainersTest, APanInPreviewShowsTheBarAndScrollsBackUpOnlyWithTheScrollLayer)
    {
        Load(ContainerControl("ScrollView", "V", 10, 10, 200, 100, 0,
                              ContentPanel("C", 200, 400, ContainerControl("Button", "B", 10, 300, 80, 30, 0))));
        auto* view = qobject_cast<TVantScrollView*>(Com("V"));
        ASSERT_TRUE(view);
        TVantGroup* content = view->GetContentPanel();
        // Outside preview a pan does nothing.
        Pan(view);
        EXPECT_EQ(content->Position(), QPointF(0, 0));

        Worker->SetIsPreview(true);
        ASSERT_TRUE(view->ScrollLay());
        view->ScrollLay()->ScrollBy(0, 200);
        // The content has 300 to scroll, so 200 is reached without being cut off and leaves room
        // to see the pan move it back.
        ASSERT_EQ(content->Position(), QPointF(0, -200));
        Pan(view);
        // The gesture made in Pan carries no movement of its own, yet the view answers with a step
        // of 120 back towards the top: from -200 to -80.
        EXPECT_EQ(content->Position(), QPointF(0, -80));
        EXPECT_DOUBLE_EQ(view->ScrollLay()->TrackAlpha(), 0.4);
        EXPECT_DOUBLE_EQ(view->ScrollLay()->IndicatorAlpha(), 0.4);
        Worker->SetIsPreview(false);

        // Without the scroll layer the view does not scroll at all.
        view->SetShowScrollBarInEditing(false);
        // The setting is changed outside preview and takes effect on entering it again, when the
        // view decides whether to make a scroll layer.
        Worker->SetIsPreview(true);
        EXPECT_FALSE(view->ScrollLay());
        Pan(view);
        EXPECT_EQ(content->Position(), QPointF(0, 0));
    }

    TEST_F(ContainersTest, AViewReadWithoutItsContentPanelTakesChildrenItselfAndDoesNotScroll)
    {
        Load(ContainerControl("ScrollView", "V", 10, 10, 200, 100, 0,
                              ContainerControl("Button", "B", 10, 10, 80, 30, 0)));
        auto* view = qobject_cast<TVantScrollView*>(Com("V"));
        ASSERT_TRUE(view);
        // With no content panel the view answers with itself, so a caller always gets a group to
        // put children into. That also means there is nothing separate to move, hence no scroll
        // layer in preview.
        EXPECT_EQ(view->GetContentPanel(), view);
        Worker->SetIsPreview(true);
        EXPECT_FALSE(view->ScrollLay());
        Worker->SetIsPreview(false);
        Worker->EditGroup(view, false);
        EXPECT_EQ(Worker->ActiveGroup(), view);
    }

    // ---- master instances ----

    TEST_F(ContainersTest, AnUnknownMasterIsMadeOnceUnderItsIDAndTheInstanceTakesItsSize)
    {
        const char* lostID = "C7000000-0000-4000-8000-000000000001";
        const QByteArray instance =
            ContainerControl("Master", "I", 10, 10, 120, 40, 0, ContainerControl("Button", "MB", 0, 0, 120, 40, 0),
                             "masterID=\"C7000000-0000-4000-8000-000000000001\"");
        // The count is taken before Load, because reading the page is what makes the missing
        // master.
        const int before = MasterCount();
        Load(instance);
        EXPECT_EQ(MasterCount(), before + 1);
        auto* master = qobject_cast<TVantMaster*>(Com("I"));
        ASSERT_TRUE(master);
        EXPECT_EQ(master->MasterID(), QString::fromLatin1(lostID));
        EXPECT_EQ(master->MasterName(), QStringLiteral("母版"));
        ASSERT_EQ(master->Items().size(), 1);
        // Read again (the same page, another page holding a copy): the master is found.
        ASSERT_TRUE(Worker->Reload());
        TVantPage* copy = AddPage(ContainersPage(instance));
        ASSERT_TRUE(Worker->LoadPage(copy, false, false));
        // Neither reading the page again nor a second page with the same instance adds a master:
        // the one made first is registered under the ID in the data, so later reads find it.
        EXPECT_EQ(MasterCount(), before + 1);

        // The instance always has its master's size.
        TVantMasterPage* page = Document->MasterModule()->GetMasterByID(QString::fromLatin1(lostID));
        ASSERT_TRUE(page);
        // Only the master's stored width is changed; the page still says 120. After the reload the
        // instance is 150 by 40, so the master's size wins over the one stored with the instance.
        XmlSetAttr(page->GetMasterDocument()->GetMasterCtrlData(), "w", QStringLiteral("150"));
        ASSERT_TRUE(Worker->Reload());
        EXPECT_EQ(Com("I")->Size(), QSizeF(150, 40));
    }

    TEST_F(ContainersTest, AnInvalidMasterIDGetsANewOneAndAnEmptyInstanceIsTenByTen)
    {
        const int before = MasterCount();
        Load(ContainerControl("Master", "I", 10, 10, 120, 40, 0, QByteArray(""), R"(masterID="../../etc")"));
        auto* master = qobject_cast<TVantMaster*>(Com("I"));
        ASSERT_TRUE(master);
        EXPECT_EQ(MasterCount(), before + 1);
        EXPECT_NE(master->MasterID(), QStringLiteral("../../etc"));
        // The instance must carry the ID under which the new master is registered. With the two
        // out of step, the next read would find no master for it and make yet another.
        EXPECT_TRUE(Document->MasterModule()->IsExistMaster(master->MasterID()));
        EXPECT_TRUE(master->Items().isEmpty());
        EXPECT_EQ(master->MinSize(), QSizeF(10, 10));
        EXPECT_TRUE(master->SizeModes().IsEmpty());
        // One made new cannot be edited in place.
        auto* made = Make<TVantMaster>("Master");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->EditMode(), emReadonly);
        // The instance read from the page stays editable, so the read-only mode belongs to the
        // making of a new one and not to the class.
        EXPECT_EQ(master->EditMode(), emNormal);
    }

    TEST_F(ContainersTest, MasteringTwoButtonsUndoAndRedoMakeOneMaster)
    {
        Load(ContainerControl("Button", "A", 10, 10, 80, 30, 0) + ContainerControl("Button", "B", 10, 60, 80, 30, 1));
        const int before = MasterCount();
        Root()->SelNone();
        // The two buttons are first collected and then selected together by SelCurrentItems, since
        // Master works on the selection.
        Root()->AddComToSelItems(Com("A"));
        Root()->AddComToSelItems(Com("B"));
        Root()->SelCurrentItems();
        auto* made = qobject_cast<TVantMaster*>(Worker->Master(true, QString()));
        ASSERT_TRUE(made);
        EXPECT_EQ(MasterCount(), before + 1);
        Worker->UndoManager()->Undo();
        Worker->UndoManager()->Redo();
        // Redo runs the mastering again and must take up the master made the first time. The
        // second round checks that this still holds after one redo. The count is read only after
        // Redo, so the state between the two is left open.
        EXPECT_EQ(MasterCount(), before + 1);
        Worker->UndoManager()->Undo();
        Worker->UndoManager()->Redo();
        EXPECT_EQ(MasterCount(), before + 1);
    }

    TEST_F(ContainersTest, AnInstanceInsideAGroupStaysThereWhenThePageIsRead)
    {
        const QByteArray master =
            ContainerControl("Master", "I", 0, 0, 80, 30, 0, ContainerControl("Button", "MB", 0, 0, 80, 30, 0),
                             "masterID=\"C7000000-0000-4000-8000-000000000002\"");
        Load(ContainerControl("__group__", "G", 10, 10, 200, 100, 0,
                              master + ContainerControl("Button", "B", 100, 50, 80, 30, 1)));
        TVantComponent* instance = Com("I");
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->ParentGroup(), Com("G"));
        ASSERT_TRUE(Worker->SavePageComsData(false));
        const pugi::xml_node written = Page->GetPageDocument()->GetControlsData();
        // The search goes through the whole tree below the controls, since the instance is written
        // inside its group and not at the top level.
        EXPECT_TRUE(written.find_node([](const pugi::xml_node& ANode) {
            return QLatin1String(ANode.attribute("controlID").value()) == QLatin1String("I");
        }));
    }

    // ---- stored pages ----

    TEST_F(ContainersTest, AFixturePageOfContainersLoadsAndWritesBackIdentical)
    {
        // The expected text comes from a separate reading of the file, because saving writes into
        // the page's own document.
        pugi::xml_document expected;
        ASSERT_TRUE(expected.load_file(FixturePath("components/containers/containers.vbx").toUtf8().constData()));
        // Its master is in the project.
        pugi::xml_document master;
        ASSERT_TRUE(master.load_file(FixturePath("components/containers/master.xml").toUtf8().constData()));
        // The master has to be in the project before the page is loaded. Otherwise loading would
        // make one for the unknown ID, and the count checked below would rise.
        ASSERT_TRUE(Document->MasterModule()->AddMaster(XmlNodeText(master.document_element()), QImage()));
        const int masters = MasterCount();
        Page = AddFixturePage(QStringLiteral("components/containers/containers.vbx"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        EXPECT_EQ(MasterCount(), masters);
        ASSERT_TRUE(Worker->SavePageComsData(false));
        EXPECT_EQ(ElementText(Page->GetPageDocument()->GetControlsData()),
                  ElementText(expected.document_element().child("controls")));
    }

} // namespace
} // namespace vantplex::test
