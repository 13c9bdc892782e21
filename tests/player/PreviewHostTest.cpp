// The player as the preview uses it: fixture pages loaded into a root group in preview,
// presses through the scene, links followed (to a page, back, to a deleted page), pages
// loaded only once running interactions are terminated, leaving preview, and starting
// preview while the player is busy.
#include <QFile>
#include <QGraphicsScene>
#include <gtest/gtest.h>

#include "components/InteractionServices.h"
#include "components/VantComponentFakes.h"
#include "components/VantGroupFakes.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UiHooks.h"
#include "player/InteractionPlayer.h"
#include "player/InteractiveManager.h"
#include "project/VantFactory.h"
#include "support/FakeClockAnimationDriver.h"
#include "support/TestEnv.h"
#include "PlayerFixture.h"

using namespace vantplex::test;

namespace {

// Adds nothing to its base; it gives the factory a concrete type to make for the "Button" elements
// of a page.
class TPlainButton : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
};

// A component whose interaction starts again whenever it is terminated: the player
// never becomes idle by terminating.
class TStubbornKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    // The base handler runs first, then a finish caused by termination starts the click
    // interaction again. A finish that comes by itself starts nothing, so without a termination
    // this kind ends like any other.
    void doAfterInteractionFinish(bool AIsByTerminate) override
    {
        TVantComponent::doAfterInteractionFinish(AIsByTerminate);
        if (AIsByTerminate)
            StartInteraction(EventClick, InteractiveEntries().Items.First(), nullptr);
    }
};

// A component that can keep its page from being left.
class TRefusingKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    // False vetoes the page load. Refuse starts out true, so a test has to clear it before a page
    // holding this component can be left.
    bool doBeforeSkipPage() override { return !Refuse; }
    bool Refuse = true;
};

QString ReadFixture(const QString& AName)
{
    // A file that can't be opened is recorded as a failure, but the test goes on with an empty
    // string as the page's XML.
    QFile file(FixturePath(AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The preview of a small project: pages by ID, the page shown in a root group on a
// scene, the pages shown before it, and the messages the user saw.
class TPreviewHost : public IPreviewLinkHost {
public:
    // The component factory and the worker have to be set up before the first Show, because Load
    // creates components by kind name. Message boxes are collected as "title|text" instead of
    // being shown.
    TPreviewHost()
    {
        Factory.RegisterClass<TVantGroup>("__group__");
        Factory.RegisterClass<TPlainButton>("Button");
        Factory.RegisterClass<TStubbornKind>("Stubborn");
        Factory.RegisterClass<TRefusingKind>("Refusing");
        SetComFactory(&Factory);
        Worker.Page = &Page;
        Worker.Params.VantPlatform = MtDesktop;
        Worker.Preview = true;
        Pages.insert("home", ReadFixture("player/home.xml"));
        Pages.insert("second", ReadFixture("player/second.xml"));
        SetMessageBoxProc([this](const QString& AText, const QString& ATitle) { Messages << ATitle + "|" + AText; });
    }
    // The message hook goes first because it captures this. Retire then moves the page still shown
    // to the retired ones, so one qDeleteAll frees every root while the scene and the worker still
    // exist.
    ~TPreviewHost() override
    {
        SetMessageBoxProc({});
        Retire();
        qDeleteAll(Retired);
        SetComFactory(nullptr);
    }

    // Pages is the whole project: an ID without an entry counts as a deleted page.
    bool PageExists(const QString& APageID) const override { return Pages.contains(APageID); }
    // Takes the latest page off the history and shows it without adding the page being left. With
    // History holding only "home" while "second" is shown, going back leaves History empty; with
    // an empty history nothing happens.
    void GoBack() override
    {
        if (!History.isEmpty())
            Show(History.takeLast(), false);
    }
    void SkipToPage(const QString& APageID, TVantLink*) override { Show(APageID, true); }

    // Shows a page the way the preview does: once no interaction runs any more and the
    // page shown agrees to be left.
    void Show(const QString& APageID, bool AAddToHistory)
    {
        // The first page has nothing to terminate or to ask, so it loads at once. Later loads go
        // through the player, and the callback holds its own copy of the ID because it may run
        // after the caller's string is gone.
        if (!Root)
            Load(APageID, AAddToHistory);
        else
            LoadPageInPreviewState(Root, [this, APageID, AAddToHistory] { Load(APageID, AAddToHistory); });
    }
    // Null when no page is shown or when the page has no component of that ID.
    TVantComponent* Com(const QString& AID) const { return Root ? Root->GetComByID(AID, true) : nullptr; }
    QList<TVantComponent*> All() const
    {
        QList<TVantComponent*> all;
        if (Root)
            Root->GetAllChildComs(all);
        return all;
    }
    // The finish callback is cleared before TerminateAll, so this termination has none left to
    // call. Interactions are stopped while the components are still in preview, and only then is
    // preview switched off.
    void LeavePreview()
    {
        GetInteractiveManager()->TerminateFinishProc = nullptr;
        GetInteractiveManager()->TerminateAll();
        Worker.Preview = false;
        SetPagePreview(Root, false);
    }
    void Click(TVantComponent* ACom) { ClickThroughScene(Scene, ACom); }

    TTestKindFactory Factory;
    QGraphicsScene Scene;
    TFakePage Page;
    TFakePageWorker Worker;
    // Null until the first Load. Each Load replaces it, so pointers to components of an earlier
    // page no longer belong to the page shown.
    TVantRootGroup* Root = nullptr;
    QMap<QString, QString> Pages;
    QString Current;
    // Pages left by following links, latest last.
    QStringList History;
    QStringList Messages;
    // What happened, in order: pages loaded, interactions finished.
    QStringList Log;

private:
    // The page being left is added to the history before Current is overwritten. Current is empty
    // on the very first load, so showing "home" adds nothing; going on to "second" then gives a
    // History of "home".
    void Load(const QString& APageID, bool AAddToHistory)
    {
        Log << "load " + APageID;
        if (AAddToHistory && !Current.isEmpty())
            History << Current;
        Current = APageID;
        Retire();
        Root = new TVantRootGroup(nullptr, &Worker);
        Root->SetSize({400, 300});
        Worker.Root = Root;
        Scene.addItem(Root);
        Root->CreateComItemsByXMLStr(Pages.value(APageID), nullptr, QPointF(), zmForceEqual, false);
        // Each load makes new components, so preview state and handlers are set again here. A
        // component that a test creates afterwards gets neither from this loop.
        for (TVantComponent* com : All()) {
            com->SetIsPreview(true);
            com->OnTriggerLinkEvent = [this](TVantComponent* ASender, TVantLink* ALink) {
                FollowPreviewLink(*this, ASender, ALink);
            };
            com->OnInteractionFinish = [this](TVantComponent* ASender) { Log << "finished " + ASender->ID(); };
        }
        Root->SetIsPreview(true);
    }
    // The page shown goes; it is freed with the host, not while one of its components
    // may still be in the middle of following a link.
    void Retire()
    {
        if (!Root)
            return;
        // Taking the root off the scene passes its ownership back to the host, which keeps it in
        // Retired until the destructor.
        Scene.removeItem(Root);
        Retired << Root;
        Root = nullptr;
        Worker.Root = nullptr;
    }
    QList<TVantRootGroup*> Retired;
};

class PreviewHostTest : public ::testing::Test {
protected:
    // The fake clock is in place before the player is installed and the page loads. The manager is
    // reached through a global getter and outlives a single test, so it is reset here as well as
    // in TearDown.
    void SetUp() override
    {
        Driver = std::make_unique<TFakeClockAnimationDriver>(0);
        InstallInteractionPlayer();
        GetInteractiveManager()->Reset();
        Host = std::make_unique<TPreviewHost>();
        Host->Show("home", true);
    }
    // The manager is reset before the host frees the components that running interactions act on,
    // and the clock driver goes last.
    void TearDown() override
    {
        GetInteractiveManager()->Reset();
        Host.reset();
        SetInteractionStartProc({});
        Driver.reset();
    }
    TVantComponent* Com(const QString& AID) const
    {
        // A missing ID is recorded as a failure and null is still returned.
        TVantComponent* com = Host->Com(AID);
        EXPECT_TRUE(com) << AID.toStdString();
        return com;
    }
    void Click(const QString& AID) { Host->Click(Com(AID)); }

    std::unique_ptr<TFakeClockAnimationDriver> Driver;
    std::unique_ptr<TPreviewHost> Host;
};

TEST_F(PreviewHostTest, ClicksMoveFadeAndTurnTheirTargets)
{
    Click("mover");
    Click("fader");
    Click("turner");
    // The 10 ms deferral plus 100 ms is the middle of each 200 ms animation: X is halfway from 10
    // to 210, the opacity halfway from 1 to 0, the angle halfway from 0 to 90.
    TVantClock::Advance(110);
    EXPECT_FLOAT_EQ(Com("mover")->X(), 110);
    EXPECT_FLOAT_EQ(Com("shade")->Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(Com("wheel")->RotateAngle(), 45);
    TVantClock::Advance(100);
    EXPECT_FLOAT_EQ(Com("mover")->X(), 210);
    EXPECT_FALSE(Com("shade")->IsShow());
    EXPECT_FALSE(Com("shade")->Visible());
    EXPECT_FLOAT_EQ(Com("wheel")->RotateAngle(), 90);
    EXPECT_EQ(GetInteractiveManager()->State(), wsNone);

    // The faded target comes back on the next click.
    Click("fader");
    TVantClock::Advance(210);
    EXPECT_TRUE(Com("shade")->IsShow());
    EXPECT_FLOAT_EQ(Com("shade")->Opacity(), 1);
}

TEST_F(PreviewHostTest, LeavingPreviewRestoresWhatInteractionsChanged)
{
    TVantComponent* mover = Com("mover");
    Host->Click(mover);
    TVantClock::Advance(500);
    EXPECT_FLOAT_EQ(mover->X(), 210);
    // The move is relative to where the component is now, so a second click goes from 210 to 410.
    Host->Click(mover);
    TVantClock::Advance(500);
    EXPECT_FLOAT_EQ(mover->X(), 410);
    Click("turner");
    // The turn is still running when preview is left, so the restore is checked for an interrupted
    // interaction as well as for finished ones.
    TVantClock::Advance(50);

    Host->LeavePreview();
    // Back to the place before the first move, not to the 210 from which the last one began.
    EXPECT_FLOAT_EQ(mover->X(), 10);
    EXPECT_FLOAT_EQ(Com("wheel")->RotateAngle(), 0);
    EXPECT_EQ(GetInteractiveManager()->State(), wsNone);
}

TEST_F(PreviewHostTest, LinkClickedDuringAMoveLoadsItsPageAfterTermination)
{
    Click("slider");
    TVantClock::Advance(110);
    // After 100 ms the sled has gone a tenth of its way from 150 to 350, so the move is far from
    // over when the link is clicked.
    EXPECT_FLOAT_EQ(Com("sled")->X(), 170);
    float sledAtLoad = -1;
    Host->Log.clear();
    // This callback has to run while the old page is still shown: the second page has no sled, and
    // Com would return null.
    GetInteractiveManager()->RegisterExtraFinishProc([&] { sledAtLoad = Host->Com("sled")->X(); });

    Click("next");
    // Following a link is deferred by 10 ms, so nothing has changed after 9.
    TVantClock::Advance(9);
    EXPECT_EQ(Host->Current, "home");
    TVantClock::Advance(1);
    EXPECT_EQ(Host->Current, "second");
    // The log was cleared after the first page loaded, so it shows just this order: the running
    // interaction finishes, then the page loads.
    EXPECT_EQ(Host->Log, QStringList({"finished slider", "load second"}));
    EXPECT_FLOAT_EQ(sledAtLoad, 350) << "the move was stopped at its end before the load";
    EXPECT_TRUE(Host->Com("back"));
    EXPECT_FALSE(Host->Com("sled"));
    EXPECT_EQ(GetInteractiveManager()->State(), wsNone);

    // "command:back" goes back.
    Click("back");
    TVantClock::Advance(10);
    EXPECT_EQ(Host->Current, "home");
    EXPECT_TRUE(Host->History.isEmpty());
    // Home is built anew from its XML, so the sled stands at its stored 150 and not at the 350 it
    // had reached.
    EXPECT_FLOAT_EQ(Com("sled")->X(), 150);
}

TEST_F(PreviewHostTest, DeletedPageIsReportedOnceAndItsLinksEmptied)
{
    TVantComponent* dead = Com("dead");
    Host->Click(dead);
    TVantClock::Advance(10);
    EXPECT_EQ(Host->Messages, QStringList({"提示|目标页面不存在，请检查是否已被删除。"}));
    EXPECT_EQ(Host->Current, "home");

    TVantClock::Advance(500);
    Host->Click(dead);
    TVantClock::Advance(10);
    // The second click adds no message, because the first one emptied the link's target.
    EXPECT_EQ(Host->Messages.size(), 1);
    const pugi::xml_node link = dead->GetXmlNode().child("controlProperties").child("links").child("link");
    ASSERT_TRUE(link);
    EXPECT_STREQ(link.attribute("targetPageID").value(), "");
}

TEST_F(PreviewHostTest, PreviewStartsOnceTheBusyPlayerIsTerminated)
{
    QObject context;
    int starts = 0;
    // Idle: at once.
    StartPreviewWhenPlayerIdle([&starts] { ++starts; }, &context);
    // No clock step is needed when the player is idle: the callback has run before the call
    // returns.
    EXPECT_EQ(starts, 1);

    Click("slider");
    TVantClock::Advance(20);
    // The slider is 10 ms into its move, so this start has to wait. After 9 ms the move still
    // runs; at 10 ms it is terminated, which puts the sled at its end of 350, and the callback
    // runs.
    StartPreviewWhenPlayerIdle([&starts] { ++starts; }, &context);
    TVantClock::Advance(9);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(GetInteractiveManager()->IsBusy());
    TVantClock::Advance(1);
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(GetInteractiveManager()->IsBusy());
    EXPECT_FLOAT_EQ(Com("sled")->X(), 350);
    EXPECT_TRUE(Host->Messages.isEmpty());
}

TEST_F(PreviewHostTest, PreviewDoesNotStartWhilePlayerStaysBusy)
{
    TVantComponent* stubborn = Host->Root->CreateNewCom("Stubborn", QPointF(200, 150), false);
    ASSERT_TRUE(stubborn);
    stubborn->SetSize({60, 30});
    // The area has to cover the component, because Click presses at its middle, here (30, 15).
    stubborn->InteractiveEntries().Items.First()->Area.SetCoords(0, 0, 60, 30);
    TInteractiveRecord rec =
        stubborn->AddInteractiveCmd(stubborn->InteractiveEntries().Items.First(), EventClick, stubborn, "Rotate", true);
    // A looping turn doesn't end by itself, so the player is sure to be busy when the start is
    // asked for.
    rec.Command->SetValue("AniLoop", true);
    // Load's loop ran before this component existed, so it is put into preview by hand.
    stubborn->SetIsPreview(true);
    Host->Click(stubborn);
    TVantClock::Advance(50);
    ASSERT_TRUE(GetInteractiveManager()->IsComRunning(stubborn));

    QObject context;
    int starts = 0;
    StartPreviewWhenPlayerIdle([&starts] { ++starts; }, &context, "QQ 1234");
    TVantClock::Advance(10);
    // Termination made the component start again, so the player is still busy when the wait is
    // over: the message appears instead of the start.
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(Host->Messages.size(), 1);
    EXPECT_EQ(Host->Messages[0], "提示|" + PreviewBusyMessage("QQ 1234"));
    EXPECT_TRUE(Host->Messages[0].endsWith("你！\r\n\r\n\r\n\r\nQQ 1234"));

    // A retry whose context has gone does nothing.
    auto* gone = new QObject;
    StartPreviewWhenPlayerIdle([&starts] { ++starts; }, gone);
    delete gone;
    TVantClock::Advance(10);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(Host->Messages.size(), 1);
}

TEST_F(PreviewHostTest, PageLoadRestoresFirstAndWaitsForThePageToAgree)
{
    auto* refusing = static_cast<TRefusingKind*>(Host->Root->CreateNewCom("Refusing", QPointF(300, 250), false));
    ASSERT_TRUE(refusing);
    TVantComponent* mover = Com("mover");
    Host->Click(mover);
    TVantClock::Advance(110);
    EXPECT_FLOAT_EQ(mover->X(), 110);

    // Running interactions are terminated first (the move jumps to its end), then what
    // they changed is written back; the page refuses to be left, so nothing more runs.
    int afters = 0;
    float moverAtLoad = -1;
    // Only records what it sees and loads nothing, so the same page can be used for the second
    // attempt below.
    auto load = [&] {
        moverAtLoad = mover->X();
        Host->Log << "load second";
    };
    LoadPageInPreviewState(Host->Root, load, [&afters] { ++afters; });
    // Checked without moving the clock: termination and restore are done when the call returns,
    // even though the page then refuses.
    EXPECT_EQ(GetInteractiveManager()->State(), wsNone);
    EXPECT_FLOAT_EQ(mover->X(), 10);
    EXPECT_EQ(afters, 0);
    EXPECT_FLOAT_EQ(moverAtLoad, -1);

    refusing->Refuse = false;
    // The mover was put back to 10, so this run repeats the first one and is again halfway when
    // the load is asked for.
    Host->Click(mover);
    TVantClock::Advance(110);
    LoadPageInPreviewState(Host->Root, load, [&afters] { ++afters; });
    EXPECT_FLOAT_EQ(moverAtLoad, 10) << "restored before the load";
    EXPECT_EQ(afters, 1);

    // Outside preview the load is refused.
    Host->Worker.Preview = false;
    // The worker's flag alone decides this; the components themselves are still in preview.
    try {
        LoadPageInPreviewState(Host->Root, load);
        ADD_FAILURE() << "no exception";
    } catch (const TVantException& E) {
        EXPECT_EQ(E.Message(), "Can not use this method in no-preview state.");
    }
    EXPECT_EQ(afters, 1);
}

} // namespace
