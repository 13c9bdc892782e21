// Pointer handling of components on a fake clock: presses in the editor (selection frame,
// rubber band, curve adjuster), and in preview clicks, double clicks, right clicks, long
// presses, hover events, page jumps, external addresses, hit testing and restoring.
#include <QPainter>
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "components/InteractionServices.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "support/SceneMouse.h"

using namespace vantplex::test;

namespace {

// A container that shows pages itself.
class TIncludePageKind : public TVantComponent, public IIncludePage {
public:
    using TVantComponent::TVantComponent;
    void SetLinktoChildren(TVantLink*) override {}
    void FitIncludedContent() override {}
};

class ComponentPointerTest : public GroupTestBase {
protected:
    void SetUp() override
    {
        GroupTestBase::SetUp();
        Factory.RegisterClass<TIncludePageKind>("IncludePage");
        TVantClock::UseFakeClock(1000);
        SetInteractionStartProc([this](TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent*) {
            Started << Describe(ASource, ABehaviour);
        });
    }
    void TearDown() override
    {
        SetInteractionStartProc({});
        TVantClock::UseRealClock();
        GroupTestBase::TearDown();
    }

    // "event" for the first entry, "event@i" for entry i.
    static QString Describe(TVantComponent* ASource, TInteractiveBehaviour* ABehaviour)
    {
        const auto& entries = ASource->InteractiveEntries().Items;
        for (int i = 0; i < entries.Count(); ++i)
            for (TInteractiveEvent* event : entries[i]->Data.EventItems)
                if (event->FirstBehaviour() == ABehaviour)
                    return i == 0 ? event->EventType : QStringLiteral("%1@%2").arg(event->EventType).arg(i);
        return QStringLiteral("?");
    }

    // A 100 x 40 button whose entry AEntry reacts to the events by moving itself.
    TVantComponent* MakeReacting(const QStringList& AEvents, int AEntry = 0, TVantComponent* ACom = nullptr)
    {
        if (!ACom) {
            ACom = Make(Root, "Button", "b", {0, 0});
            ACom->SetSize({100, 40});
            Paint();
        }
        for (const QString& event : AEvents)
            ACom->AddInteractiveCmd(ACom->InteractiveEntries().Items[AEntry], event, ACom, "Move", true);
        return ACom;
    }
    // Paints the page once, which places the components' default link and entry areas.
    void Paint()
    {
        QImage img(400, 300, QImage::Format_ARGB32);
        QPainter p(&img);
        Root->PaintTo(p);
    }
    void EnterPreview()
    {
        Worker.Preview = true;
        QList<TVantComponent*> all;
        Root->GetAllChildComs(all);
        for (TVantComponent* com : all)
            com->SetIsPreview(true);
    }
    void LeavePreview()
    {
        Worker.Preview = false;
        QList<TVantComponent*> all;
        Root->GetAllChildComs(all);
        for (TVantComponent* com : all)
            com->SetIsPreview(false);
    }
    void Send(QEvent::Type AType, QPointF APos) { SendSceneMouse(Scene, AType, APos); }
    static void Click(TVantComponent* ACom, Qt::MouseButton AButton = Qt::LeftButton, QPointF AAt = {10, 10})
    {
        const TShiftState shift = AButton == Qt::RightButton ? TShiftState{ssRight} : TShiftState{ssLeft};
        ACom->MouseMove({}, AAt.x(), AAt.y());
        ACom->MouseDown(AButton, shift, AAt.x(), AAt.y());
        ACom->MouseUp(AButton, {}, AAt.x(), AAt.y());
    }

    QStringList Started;
};

TEST_F(ComponentPointerTest, DoubleClickByTheTimeBetweenReleases)
{
    for (int gap : {150, 151, 200, 399, 400}) {
        Started.clear();
        TVantComponent* com = MakeReacting({EventClick, EventDoubleClick});
        EnterPreview();
        Click(com);
        EXPECT_EQ(Started, QStringList({EventClick})) << gap;
        TVantClock::Advance(gap);
        Click(com);
        const bool isDouble = gap > 150 && gap < 400;
        EXPECT_EQ(Started,
                  isDouble ? QStringList({EventClick, EventClick, EventDoubleClick})
                           : QStringList({EventClick, EventClick}))
            << gap;
        // A third release 100 ms after a double click waits anew.
        if (gap == 200) {
            TVantClock::Advance(100);
            Click(com);
            EXPECT_EQ(Started, QStringList({EventClick, EventClick, EventDoubleClick, EventClick}));
        }
        LeavePreview();
        delete com;
        TVantClock::Advance(1000);
    }
}

TEST_F(ComponentPointerTest, DesktopRightClickAndLongPressEventsOnly)
{
    TVantComponent* com = MakeReacting({EventClick, EventRightClick});
    EnterPreview();
    Click(com, Qt::RightButton);
    EXPECT_EQ(Started, QStringList({EventRightClick}));
}

TEST_F(ComponentPointerTest, PhoneLongPressAndClicks)
{
    Worker.Params.VantPlatform = MtMobile;
    TVantComponent* com = MakeReacting({EventClick, EventLongPress, EventRightClick});
    EnterPreview();

    // Held 900 ms: the long press at 800 ms, no click on release.
    com->MouseDown(Qt::LeftButton, {ssLeft}, 10, 10);
    TVantClock::Advance(799);
    EXPECT_TRUE(Started.isEmpty());
    TVantClock::Advance(1);
    EXPECT_EQ(Started, QStringList({EventLongPress}));
    TVantClock::Advance(100);
    com->MouseUp(Qt::LeftButton, {}, 10, 10);
    EXPECT_EQ(Started, QStringList({EventLongPress}));

    // Released after 500 ms: a click, and the long press never comes.
    Started.clear();
    com->MouseDown(Qt::LeftButton, {ssLeft}, 10, 10);
    TVantClock::Advance(500);
    com->MouseUp(Qt::LeftButton, {}, 10, 10);
    TVantClock::Advance(1000);
    EXPECT_EQ(Started, QStringList({EventClick}));

    // A right release is a click, too.
    Started.clear();
    Click(com, Qt::RightButton);
    EXPECT_EQ(Started, QStringList({EventClick}));

    // A kind that takes the press itself: a click without the long-press test, and no
    // long press after it.
    Started.clear();
    com->MouseDown(Qt::LeftButton, {ssLeft}, 10, 10);
    com->SetIsIgnoreLongPress(true);
    TVantClock::Advance(300);
    com->MouseUp(Qt::LeftButton, {}, 10, 10);
    TVantClock::Advance(1000);
    EXPECT_EQ(Started, QStringList({EventClick}));
    EXPECT_FALSE(com->IsIgnoreLongPress());

    // Leaving preview while a press is held: no long press in the editor.
    Started.clear();
    com->MouseDown(Qt::LeftButton, {ssLeft}, 10, 10);
    LeavePreview();
    TVantClock::Advance(1000);
    EXPECT_TRUE(Started.isEmpty());
}

TEST_F(ComponentPointerTest, LinkJumpsTenMillisecondsLater)
{
    TVantComponent* com = MakeReacting({EventClick});
    com->Links().Items()[0]->SetTargetPageID("page2");
    TVantComponent* include = Make(Root, "IncludePage", "inc", {200, 0});
    include->Links().Items()[0]->SetTargetPageID("page2");
    Paint();
    QList<QPair<TVantComponent*, QString>> jumps;
    for (TVantComponent* c : {com, include})
        c->OnTriggerLinkEvent = [&jumps](TVantComponent* S, TVantLink* L) { jumps << qMakePair(S, L->TargetPageID()); };
    EnterPreview();

    Click(com);
    // The link takes the click: no interaction starts, the jump comes 10 ms later.
    EXPECT_TRUE(Started.isEmpty());
    TVantClock::Advance(9);
    EXPECT_TRUE(jumps.isEmpty());
    TVantClock::Advance(1);
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0].first, com);
    EXPECT_EQ(jumps[0].second, QStringLiteral("page2"));

    // A container that shows pages never jumps from its links.
    jumps.clear();
    Click(include);
    TVantClock::Advance(100);
    EXPECT_TRUE(jumps.isEmpty());

    // A link removed before the jump falls due is not followed.
    Click(com);
    com->Links().Clear();
    TVantClock::Advance(100);
    EXPECT_TRUE(jumps.isEmpty());
}

TEST_F(ComponentPointerTest, ExternalAddressThroughTheOpener)
{
    QList<QUrl> opened;
    SetExternalLinkOpener([&opened](const QUrl& AUrl) {
        opened << AUrl;
        return true;
    });
    TVantComponent* com = Make(Root, "Button", "b", {0, 0});
    // What the main window does with the event.
    com->OnTriggerExternalLinkEvent = [](TVantComponent* S) { OpenExternalLink(S->ExternalURL()); };
    EnterPreview();
    com->SetExternalURL("www.example.com");
    Click(com);
    com->SetExternalURL("file:///usr/bin/xterm");
    TVantClock::Advance(1000);
    Click(com);
    EXPECT_EQ(opened, QList<QUrl>({QUrl("http://www.example.com")}));
    SetExternalLinkOpener({});
}

TEST_F(ComponentPointerTest, HoverEventsWhenTheEntryChanges)
{
    TVantComponent* com = Make(Root, "Button", "b", {0, 0});
    com->SetSize({100, 40});
    Paint();
    // Two entries side by side.
    TVantLinkArea right;
    right.SetCoords(50, 0, 100, 40);
    com->____AddEntry(&right);
    com->InteractiveEntries().Items[0]->Area.SetCoords(0, 0, 50, 40);
    const QStringList hoverEvents = {EventMouseEnter, EventMouseLeave, EventMouseHovered};
    MakeReacting(hoverEvents, 0, com);
    MakeReacting(hoverEvents, 1, com);
    EnterPreview();

    com->DoMouseEnter();
    com->MouseMove({}, 10, 10);
    EXPECT_EQ(Started, QStringList({"atMouseEnter", "atMouseHovered"}));
    Started.clear();
    com->MouseMove({}, 12, 10);
    EXPECT_EQ(Started, QStringList({"atMouseHovered"}));
    Started.clear();
    com->MouseMove({}, 60, 10);
    EXPECT_EQ(Started, QStringList({"atMouseLeave", "atMouseEnter@1", "atMouseHovered@1"}));
    Started.clear();
    com->DoMouseLeave();
    EXPECT_EQ(Started, QStringList({"atMouseLeave@1"}));

    // A page link under the pointer takes only click events.
    Started.clear();
    com->Links().Items()[0]->Area.SetCoords(0, 0, 50, 40);
    com->Links().Items()[0]->SetTargetPageID("page2");
    com->DoMouseEnter();
    com->MouseMove({}, 10, 10);
    com->MouseMove({}, 20, 10);
    EXPECT_TRUE(Started.isEmpty());

    // Phone projects have no hover events.
    Worker.Params.VantPlatform = MtMobile;
    com->MouseMove({}, 60, 10);
    EXPECT_TRUE(Started.isEmpty());
}

TEST_F(ComponentPointerTest, PressesAndReleasesThroughTheScene)
{
    TVantComponent* com = MakeReacting({EventClick});
    com->SetPosition({20, 20});
    EnterPreview();
    Send(QEvent::GraphicsSceneMouseMove, {30, 30});
    Send(QEvent::GraphicsSceneMousePress, {30, 30});
    EXPECT_TRUE(com->IsSelected());
    Send(QEvent::GraphicsSceneMouseRelease, {30, 30});
    EXPECT_EQ(Started, QStringList({EventClick}));
    EXPECT_FALSE(com->IsSelected());
    EXPECT_EQ(com->MouseDownPoint(), QPointF(10, 10));
}

TEST_F(ComponentPointerTest, RealDoubleClickAsksForTheDoubleClickOnce)
{
    // The second press of a double click arrives as the framework's double click; its
    // release must not ask for the double click again, however far apart the releases.
    for (int gap : {100, 200}) {
        Started.clear();
        TVantComponent* com = MakeReacting({EventClick, EventDoubleClick});
        com->SetPosition({20, 20});
        EnterPreview();
        Send(QEvent::GraphicsSceneMouseMove, {30, 30});
        Send(QEvent::GraphicsSceneMousePress, {30, 30});
        Send(QEvent::GraphicsSceneMouseRelease, {30, 30});
        TVantClock::Advance(gap);
        Send(QEvent::GraphicsSceneMouseDoubleClick, {30, 30});
        Send(QEvent::GraphicsSceneMouseRelease, {30, 30});
        EXPECT_EQ(Started, QStringList({EventClick, EventDoubleClick, EventClick})) << gap;
        // The double click is over: a click 200 ms later starts a new wait.
        TVantClock::Advance(200);
        Send(QEvent::GraphicsSceneMousePress, {30, 30});
        Send(QEvent::GraphicsSceneMouseRelease, {30, 30});
        EXPECT_EQ(Started, QStringList({EventClick, EventDoubleClick, EventClick, EventClick})) << gap;
        LeavePreview();
        delete com;
        TVantClock::Advance(1000);
    }
}

TEST_F(ComponentPointerTest, PreviewHitTestInPlainGroups)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {0, 0}));
    TVantComponent* idle = Make(g, "Button", "idle");
    TVantComponent* reacting = MakeReacting({EventClick}, 0, Make(g, "Button", "reacting"));
    TVantComponent* withURL = Make(g, "Button", "url");
    withURL->SetExternalURL("www.example.com");
    TVantComponent* forced = Make(g, "Button", "forced");
    forced->SetIsForceHitTestInPreview(true);
    TVantComponent* onPage = Make(Root, "Button", "onPage");
    TVantComponent* locked = Make(Root, "Button", "locked");
    locked->SetIsLocked(true, false);

    EnterPreview();
    EXPECT_FALSE(idle->HitTest());
    EXPECT_TRUE(reacting->HitTest());
    EXPECT_TRUE(withURL->HitTest());
    EXPECT_TRUE(forced->HitTest());
    EXPECT_TRUE(onPage->HitTest());
    EXPECT_FALSE(locked->HitTest());
    EXPECT_TRUE(g->HitTest());
    EXPECT_TRUE(idle->InteractionHasExecuted());

    LeavePreview();
    EXPECT_TRUE(idle->HitTest());
    EXPECT_FALSE(locked->HitTest());
}

TEST_F(ComponentPointerTest, LeavingPreviewRestoresWhatInteractionsChanged)
{
    TVantComponent* com = Make(Root, "Button", "b", {10, 20});
    EnterPreview();
    com->InteractivePropDictionary() << TPropNameValue("X", 10.0) << TPropNameValue("Y", 20.0)
                                     << TPropNameValue("Width", 60.0);
    com->SetIgnoreRestorePropName("y");
    com->SetPosition({50, 60});
    com->SetWidth(90);
    LeavePreview();
    EXPECT_EQ(com->Position(), QPointF(10, 60));
    EXPECT_EQ(com->Width(), 60);

    // What is edited afterwards survives a preview in which no interaction ran.
    com->SetPosition({30, 40});
    EnterPreview();
    LeavePreview();
    EXPECT_EQ(com->Position(), QPointF(30, 40));
    EXPECT_EQ(com->Width(), 60);
}

TEST_F(ComponentPointerTest, StatesFollowThePointerInPreview)
{
    TVantComponent* com = Make(Root, "Button", "b", {0, 0});
    TVantComState over("Caption", StateMouseOver);
    over.Value = "over";
    over.IsChecked = true;
    com->InspectorValueToProperty("Caption", QVariant(), &over);
    TVantComState down("Caption", StateMouseDown);
    down.Value = "down";
    down.IsChecked = true;
    com->InspectorValueToProperty("Caption", QVariant(), &down);
    com->SetCaption("normal");
    EnterPreview();
    com->DoMouseEnter();
    EXPECT_EQ(com->Caption(), "over");
    com->MouseDown(Qt::LeftButton, {ssLeft}, 5, 5);
    EXPECT_EQ(com->Caption(), "down");
    com->MouseUp(Qt::LeftButton, {}, 5, 5);
    EXPECT_EQ(com->Caption(), "over");
    com->DoMouseLeave();
    LeavePreview();
    EXPECT_EQ(com->Caption(), "normal");
}

TEST_F(ComponentPointerTest, StartNeedsEveryTargetOnThePage)
{
    TVantComponent* com = MakeReacting({EventClick});
    TVantComponent* other = Make(Root, "Button", "other", {200, 0});
    com->AddInteractiveCmd(com->InteractiveEntries().Items[0], EventClick, other, "Move", true);
    EnterPreview();
    Click(com);
    EXPECT_EQ(Started, QStringList({EventClick}));
    TInteractiveTarget* target = com->InteractiveEntries().Items[0]->Data.FindTarget(EventClick, other->ID());
    EXPECT_EQ(target->TargetCom(), other);
    EXPECT_EQ(target->SourceCom(), com);

    // A target that is gone: nothing starts.
    Started.clear();
    delete other;
    TVantClock::Advance(1000);
    Click(com);
    EXPECT_TRUE(Started.isEmpty());
}

TEST_F(ComponentPointerTest, EditorPressesSelectAndReachTheSelectionFrame)
{
    TVantComponent* a = Make(Root, "Button", "a", {0, 0});
    TVantComponent* b = Make(Root, "Button", "b", {100, 0});
    Worker.FrameHit = true;
    Worker.Log.clear();
    a->MouseDown(Qt::LeftButton, {ssLeft}, 5, 6);
    EXPECT_EQ(Root->SelItems(), QList<TVantComponent*>({a}));
    EXPECT_EQ(Worker.Log.last(), "selframe down 5,6 from com");

    // Shift adds to the selection.
    b->MouseDown(Qt::LeftButton, {ssLeft, ssShift}, 5, 5);
    EXPECT_EQ(Root->SelItems(), QList<TVantComponent*>({a, b}));

    // Outside the selectable area (in the bound gap) with nothing below: the selection
    // is emptied and the press starts a rubber band.
    Worker.Log.clear();
    a->MouseDown(Qt::LeftButton, {ssLeft}, -0.5f, 5);
    EXPECT_TRUE(Root->SelItems().isEmpty());
    EXPECT_EQ(Worker.Log.mid(1), QStringList({"curve offered -0.5,5", "toplayer", "toplayer down -0.5,5"}));
    Worker.CurveMissed = true;
    Worker.Log.clear();
    a->MouseDown(Qt::LeftButton, {ssLeft}, -0.5f, 5);
    EXPECT_FALSE(Worker.Log.contains("toplayer"));

    // Without the selection frame the selection stays.
    Root->SelOneItem(b);
    Worker.FrameHit = false;
    a->SetIsHovered(true);
    a->MouseDown(Qt::LeftButton, {ssLeft}, 5, 5);
    EXPECT_EQ(Root->SelItems(), QList<TVantComponent*>({b}));
    EXPECT_FALSE(a->IsHovered());
}

TEST_F(ComponentPointerTest, RightPressOnALineShowsTheCurveMenu)
{
    QObject adjuster;
    Worker.Adjuster = &adjuster;
    TVantComponent* line = Make(Root, "Line", "line", {0, 0});
    TVantComponent* button = Make(Root, "Button", "button", {100, 0});
    Worker.Log.clear();
    line->MouseDown(Qt::RightButton, {ssRight}, 7, 8);
    button->MouseDown(Qt::RightButton, {ssRight}, 7, 8);
    EXPECT_EQ(Worker.Log.filter("curve menu"), QStringList({"curve menu 7,8"}));
}

} // namespace
