// Groups on a real scene: creating children one at a time (refusals, events, docking on
// phone pages), the selection, lookups and counting, the root group, layout ratios and
// the factory's kind table.
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "foundation/core/VantException.h"

using namespace vantplex::test;

namespace {

// Adds nothing to its base. GoogleTest builds a new fixture for each test, so SetUp and TearDown
// give every body its own factory, scene, worker and 400 x 300 root, and settings made on Worker
// or Factory do not carry over to the next test.
class GroupTest : public GroupTestBase {};

} // namespace

TEST_F(GroupTest, RootGroup)
{
    EXPECT_EQ(Root->ID(), RootGroupID);
    EXPECT_EQ(Root->TypeID(), "__group__");
    EXPECT_EQ(Root->DisplayName(), "根");
    EXPECT_EQ(Root->Caption(), "根");
    EXPECT_TRUE(Root->IsEditing());
    EXPECT_EQ(Root->RootGroup(), Root);
    EXPECT_EQ(Root->BaseID(), 0);
    EXPECT_EQ(Root->RootPageWorker(), &Worker);
    EXPECT_EQ(Root->CenterPoint(), QPointF(200, 150));
    // A group the user makes is named by the factory; it finds the root from below.
    auto* group = static_cast<TVantGroup*>(Make(Root, "__group__"));
    EXPECT_EQ(group->DisplayName(), "Group");
    // Two levels below the root, so RootGroup has to climb through the outer group rather than
    // just return the direct parent.
    auto* inner = static_cast<TVantGroup*>(Make(group, "__group__"));
    EXPECT_EQ(inner->RootGroup(), Root);
    EXPECT_EQ(inner->MinSize(), QSizeF(1, 1));
    EXPECT_EQ(inner->EmptySize(), QSizeF(50, 50));

    // A group that is not inside a page has no root group.
    std::unique_ptr<TVantGroup> loose(NewComponent<TVantGroup>(nullptr, "__group__", -1));
    EXPECT_THROW(loose->RootGroup(), TVantException);
}

TEST_F(GroupTest, CreateNewComRefusals)
{
    auto* group = static_cast<TVantGroup*>(Make(Root, "__group__", "g"));
    struct Case {
        const char* Name;
        TVantGroup* Group;
        const char* Kind;
        TModeGroupEditMode Mode;
        bool Force;
        bool Created;
    };
    // The refusals come from two rules: a popup or hover panel may go in the root but not in a
    // nested group, and emCreateDeleteChildDeny stops creation. The force flag overrides both.
    // emReadonly alone does not stop creation.
    const Case cases[] = {
        {"plain kind in a group", group, "Button", emNormal, false, true},
        {"popup panel in a group", group, "PopupPanel", emNormal, false, false},
        {"hover panel in a group", group, "HoverPanel", emNormal, false, false},
        {"popup panel in the root", Root, "PopupPanel", emNormal, false, true},
        {"creation denied", group, "Button", emCreateDeleteChildDeny, false, false},
        {"creation denied, forced", group, "Button", emCreateDeleteChildDeny, true, true},
        {"popup panel in a group, forced", group, "PopupPanel", emNormal, true, true},
        {"read-only group still creates", group, "Button", emReadonly, false, true},
    };
    // All cases but one share the same group, which keeps the children of earlier cases. The count
    // is therefore read anew each time, and mode and force are put back at the end of each pass.
    for (const Case& c : cases) {
        c.Group->SetEditMode(c.Mode);
        c.Group->SetIsForceCreateChild(c.Force);
        const int before = c.Group->Items().size();
        Worker.Log.clear();
        TVantComponent* com = c.Group->CreateNewCom(c.Kind, {5, 5}, true);
        EXPECT_EQ(com != nullptr, c.Created) << c.Name;
        EXPECT_EQ(c.Group->Items().size(), before + (c.Created ? 1 : 0)) << c.Name;
        if (!c.Created) {
            // A refusal has to come before any side effect. The call above asks for an undo
            // record, yet neither that nor a content event may reach the worker.
            EXPECT_TRUE(Worker.Log.isEmpty()) << c.Name << ": " << Worker.Log.join("; ").toStdString();
        }
        c.Group->SetEditMode(emNormal);
        c.Group->SetIsForceCreateChild(false);
    }
    // An unknown kind raises in the factory and leaves nothing behind.
    const int before = Root->Items().size();
    try {
        // Kind ids are case-sensitive. The fixture registers "Button", so "button" misses the test
        // kinds and falls through to the real factory, which raises.
        Root->CreateNewCom("button", {0, 0}, false);
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "button not found.");
    }
    EXPECT_EQ(Root->Items().size(), before);
}

TEST_F(GroupTest, CreateNewComPlacesRecordsAndReports)
{
    QStringList created;
    // The first number tells whether the reporting group is the root, the last whether the new
    // child is a group. The handler writes to a local list, so it may fire only while this body
    // runs.
    Root->OnComCreated = [&](TVantGroup* G, TVantComponent* C, bool IsGroup) {
        created << QStringLiteral("%1 %2 %3").arg(G == Root).arg(C->TypeID()).arg(IsGroup);
    };
    auto* a = Make(Root, "Button", "a");
    // Drops what creating the first button logged, so the expected log below holds the label's
    // creation alone.
    Worker.Log.clear();
    // The place is made valid in the page's area (400 x 300); the undo record and the
    // content event come before the created event.
    auto* b = Root->CreateNewCom("Label", {390, -20}, true, "title");
    ASSERT_TRUE(b);
    // At x 390 a 60 wide label would reach 450, so it is pulled back to 400 - 60 = 340. The y of
    // -20 is raised to 0.
    EXPECT_EQ(b->Position(), QPointF(400 - b->Width(), 0));
    EXPECT_EQ(b->Alias(), "title");
    EXPECT_EQ(Worker.Log, QStringList({"add", "content CcComCreated", "mask"}));
    EXPECT_EQ(Root->Items(), (QList<TVantComponent*>{a, b}));
    // The z-order is the index among the siblings: the button has 0, the label 1.
    EXPECT_EQ(b->ZOrder(), 1);
    EXPECT_EQ(Root->IndexOfControl(b), 1);
    EXPECT_EQ(created, QStringList({"1 Button 0", "1 Label 0"}));

    // A new group runs its creation hook once and takes over the root's handlers.
    auto* g = static_cast<TCountingGroup*>(Root->CreateNewCom("CountingGroup", {0, 0}, false));
    EXPECT_EQ(g->CreatedAsNew, 1);
    EXPECT_EQ(created.last(), "1 CountingGroup 1");
    // No handler was set on this group by hand. The report arrives through the one taken over from
    // the root, and the leading 0 shows that the sender is now the new group.
    Make(g, "Button");
    EXPECT_EQ(created.last(), "0 Button 0");
}

TEST_F(GroupTest, NewLineTakesTheCurveAdjusterAndStartsCurved)
{
    QObject adjuster;
    // The adjuster has to be in place before the line is made, because creation is the moment the
    // group asks the page worker for it and hands it on.
    Worker.Adjuster = &adjuster;
    auto* line = static_cast<TCurvedKind*>(Make(Root, "Line"));
    EXPECT_EQ(line->Adjuster, &adjuster);
    EXPECT_TRUE(line->Curved);
    // Only lines; arrows keep their straight start.
    auto* arrow = static_cast<TCurvedKind*>(Make(Root, "Arrow"));
    EXPECT_EQ(arrow->Adjuster, nullptr);
    EXPECT_FALSE(arrow->Curved);
    // The adjuster is a local object that dies with this body, while Worker lives on into
    // TearDown, so the pointer is dropped here.
    Worker.Adjuster = nullptr;
}

TEST_F(GroupTest, PopupPanelsStayAboveOrdinaryChildren)
{
    auto* a = Make(Root, "Button", "a");
    auto* popup = Make(Root, "PopupPanel", "popup");
    // Created after the popup but placed below it: a, popup becomes a, b, popup. The label later
    // goes in at index 2 in the same way, while the hover panel joins the popup at the top end.
    auto* b = Make(Root, "Button", "b");
    auto* hover = Make(Root, "HoverPanel", "hover");
    auto* c = Make(Root, "Label", "c");
    EXPECT_EQ(Captions(Root->Items()), QStringList({"a", "b", "c", "popup", "hover"}));
    EXPECT_EQ(Root->Controls(), (QList<TVantControl*>{a, b, c, popup, hover}));
    // Putting a child in the middle shifts those above it, so their z-orders must be renumbered to
    // match their new indexes.
    for (int i = 0; i < Root->Items().size(); ++i)
        EXPECT_EQ(Root->Items()[i]->ZOrder(), i);
}

TEST_F(GroupTest, DockingOnPhonePages)
{
    struct Case {
        const char* Kind;
        TVantPlatform Platform;
        QRectF Expected;
    };
    // Root 400 x 300; new components are 60 x 60 and asked for at (20, 30). Sizes are floats.
    const qreal third = 400 / 3.0f;
    // Bars at the top take the full width and keep their height of 60. Ratio kinds take a third of
    // the new width, 400 / 3 = 133.33, and so start at 300 - 133.33 = 166.67. The letter strip
    // keeps its width of 60 at x 400 - 60 = 340 and takes the full height. The last three rows
    // stay where they were asked for: one kind does not dock, and two platforms do not dock at
    // all.
    const Case cases[] = {
        {"StatusBar(IOS)", MtMobile, {0, 0, 400, 60}},
        {"StatusBar(Android)", MtPad, {0, 0, 400, 60}},
        {"Top ActionBar", MtMobile, {0, 0, 400, 60}},
        {"Contexual ActionBar", MtMobile, {0, 0, 400, 60}},
        {"Keyboard", MtMobile, {0, 300 - third, 400, third}},
        {"NavigationBar", MtPad, {0, 300 - third, 400, third}},
        {"LetterNavigation", MtMobile, {340, 0, 60, 300}},
        {"ModalScreen", MtMobile, {0, 0, 400, 300}},
        {"Button", MtMobile, {20, 30, 60, 60}},
        {"StatusBar(IOS)", MtDesktop, {20, 30, 60, 60}},
        {"Keyboard", MtWeb, {20, 30, 60, 60}},
    };
    for (const Case& c : cases) {
        // Docking is decided during creation, so the platform is set first. The children pile up
        // in the root, which does no harm because each one is checked right after it is made.
        Worker.Params.VantPlatform = c.Platform;
        TVantComponent* com = Root->CreateNewCom(c.Kind, {20, 30}, false);
        ASSERT_TRUE(com) << c.Kind;
        EXPECT_EQ(com->BoundsRect(), c.Expected) << c.Kind << " on " << EnumValueName(c.Platform).toStdString();
    }
    // Only the root group docks.
    Worker.Params.VantPlatform = MtMobile;
    auto* group = static_cast<TVantGroup*>(Make(Root, "__group__"));
    // The same kind and platform docked in the root above. Here the parent is a nested group, so
    // the bar keeps its requested place and size.
    TVantComponent* bar = group->CreateNewCom("StatusBar(IOS)", {20, 30}, false);
    EXPECT_EQ(bar->BoundsRect(), QRectF(20, 30, 60, 60));
}

TEST_F(GroupTest, SelectionKeepsFlagsAndTellsThePageWorker)
{
    auto* a = Make(Root, "Button", "a");
    auto* b = Make(Root, "Label", "b");
    auto* c = Make(Root, "Button", "c");
    Worker.Log.clear();

    // Replaces the selection and reports it in one call, unlike adding items one by one, which the
    // steps below finish with SelCurrentItems.
    Root->SelOneItem(b);
    EXPECT_EQ(Root->SelItems(), (QList<TVantComponent*>{b}));
    EXPECT_EQ(Root->GetSelOneItem(), b);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(Worker.Log, QStringList({"selection 1"}));

    // Several: sorted by z-order, flags follow membership, no single item.
    Root->AddComToSelItems(c);
    Root->AddComToSelItems(a);
    // Adding a component twice must not list it twice. The adds run b, c, a, a, and the list reads
    // a, b, c.
    Root->AddComToSelItems(a);
    Root->SelCurrentItems();
    EXPECT_EQ(Captions(Root->SelItems()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Root->GetSelOneItem(), nullptr);
    Root->RemoveComToSelItems(b);
    // Removal clears the flag at once, without another SelCurrentItems.
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(Captions(Root->SelItems()), QStringList({"a", "c"}));

    // A child freed elsewhere leaves the selection.
    delete c;
    EXPECT_EQ(Root->SelItems(), (QList<TVantComponent*>{a}));

    Root->SelNone();
    EXPECT_TRUE(Root->SelItems().isEmpty());
    EXPECT_FALSE(a->IsSelected());

    // Without a current page there is nothing to clear.
    Root->SelOneItem(a);
    Worker.Page = nullptr;
    // With no page the call returns early and leaves the list as it was. The page is put back
    // afterwards, as the steps below work on a page again.
    Root->SelNone();
    EXPECT_EQ(Root->SelItems(), (QList<TVantComponent*>{a}));
    Worker.Page = &Page;

    // An empty list applied is no selection.
    Root->RemoveComToSelItems(a);
    Worker.Log.clear();
    Root->SelCurrentItems();
    // Applying an empty list still tells the worker once, so the page learns that the selection is
    // gone.
    EXPECT_EQ(Worker.Log, QStringList({"selection 1"}));
}

// Whichever group a child lives in when it is freed (made there, adopted, or kept to be
// freed later) forgets it; the group it left keeps nothing of it either.
TEST_F(GroupTest, FreedChildLeavesTheGroupItLivesIn)
{
    auto* group = static_cast<TVantGroup*>(Make(Root, "__group__", "g"));
    auto* inner = Make(group, "Button", "inner");
    auto* moved = Make(group, "Label", "moved");
    auto* stays = Make(group, "Button", "stays");
    group->AddComToSelItems(inner);
    group->AddComToSelItems(stays);
    delete inner;
    EXPECT_EQ(group->SelItems(), (QList<TVantComponent*>{stays}));
    EXPECT_EQ(group->Items(), (QList<TVantComponent*>{moved, stays}));

    // Moves the label from the group to the root without freeing it. From here on the root has to
    // be the one that forgets it.
    Root->AdoptItem(moved, -1);
    EXPECT_EQ(moved->ParentGroup(), Root);
    Root->AddComToSelItems(moved);
    // Already selected, so this must not add a second entry. It makes sure the old group has a
    // selection of its own that the delete below could wrongly disturb.
    group->AddComToSelItems(stays);
    delete moved;
    // The pointer is dangling by now. contains compares addresses and does not read the object, so
    // the check is valid.
    EXPECT_FALSE(Root->SelItems().contains(moved));
    EXPECT_FALSE(Root->Items().contains(moved));
    EXPECT_EQ(group->SelItems(), (QList<TVantComponent*>{stays}));
    EXPECT_EQ(group->Items(), (QList<TVantComponent*>{stays}));

    // Kept to be freed later, then freed alone or with the group.
    auto* later = Make(group, "Label", "later");
    // With these arguments the children leave Items but stay alive, which is why one of them can
    // still be deleted by hand below.
    group->DeleteAllComs(true, false);
    EXPECT_TRUE(group->Items().isEmpty());
    delete later;
    // The hand-deleted label must have left the list of kept children, or it would be freed a
    // second time here. The button that was kept with it is still waiting to be freed.
    group->DestroyDelayedFreeComs();
    Make(group, "Button", "last");
    group->DeleteAllComs(true, false);
    // The last button is still kept for later and goes with its group. The group also removes
    // itself from the root, which ends up empty because the adopted label was freed above.
    delete group;
    EXPECT_TRUE(Root->Items().isEmpty());
}

TEST_F(GroupTest, SelectionMode)
{
    auto* b1 = Make(Root, "Button");
    auto* b2 = Make(Root, "Button");
    auto* l = Make(Root, "Label");
    struct Case {
        QList<TVantComponent*> Selection;
        TComSelectionMode Mode;
    };
    // A single component counts as same type. The last case puts the odd one first and two equal
    // ones after it, so comparing just the last two items would give the wrong answer.
    for (const Case& c : {Case{{}, CsNone}, Case{{b1}, CsSameType}, Case{{b1, b2}, CsSameType},
                          Case{{b1, l}, CsMultiType}, Case{{l, b1, b2}, CsMultiType}}) {
        // Each case starts from an empty selection, as the adds would otherwise build on the one
        // before.
        Root->SelNone();
        for (TVantComponent* com : c.Selection)
            Root->AddComToSelItems(com);
        EXPECT_EQ(Root->GetComSelecionMode(), c.Mode) << c.Selection.size();
    }
}

TEST_F(GroupTest, SelAllSkipsLockedAndInvisibleContainers)
{
    auto* locked = Make(Root, "Button", "locked");
    locked->SetIsLocked(true, false);
    Root->SelAll();
    EXPECT_EQ(Root->SelItems(), (QList<TVantComponent*>{locked})); // alone it is selected anyway
    EXPECT_TRUE(locked->IsSelected());

    auto* free = Make(Root, "Button", "free");
    Make(Root, "PopupPanel", "popup");
    auto* other = Make(Root, "Label", "other");
    // Now that there are other children, the locked button and the popup panel are passed over.
    // The new selection replaces the old one, so the locked button also loses its flag.
    Root->SelAll();
    EXPECT_EQ(Root->SelItems(), (QList<TVantComponent*>{free, other}));
    EXPECT_FALSE(locked->IsSelected());
}

TEST_F(GroupTest, LookupsAndCounts)
{
    auto* a = Make(Root, "Button", "a");
    auto* g1 = static_cast<TVantGroup*>(Make(Root, "__group__", "g1"));
    auto* b = Make(g1, "Button", "b");
    auto* g2 = static_cast<TVantGroup*>(Make(g1, "__group__", "g2"));
    auto* input = Make(g2, "Label", "input");
    input->SetAlias("input");
    auto* c = Make(Root, "Label", "c");
    c->SetAlias("other");

    // The alias is found two groups down, so this lookup goes into nested groups by itself.
    // GetComByID does so only when its second argument is true.
    EXPECT_EQ(Root->GetComByAlias("input"), input);
    EXPECT_EQ(Root->GetComByAlias("other"), c);
    EXPECT_EQ(Root->GetComByAlias("none"), nullptr);
    EXPECT_EQ(Root->GetComByID(input->ID(), true), input);
    EXPECT_EQ(Root->GetComByID(input->ID(), false), nullptr);
    EXPECT_EQ(Root->GetComByID(g1->ID(), false), g1);

    EXPECT_EQ(Root->GetComCount(), 6);
    EXPECT_EQ(Root->GetAllChildComCount(), 6);
    EXPECT_EQ(Root->GetTotalComsCount(), 6);
    // Counts what lies below the group at any depth but not the group itself: b, g2 and input.
    EXPECT_EQ(g1->GetComCount(), 3);
    QList<TVantComponent*> all;
    Root->GetAllChildComs(all);
    // Children come before the group that holds them: g1's contents are listed as b, input, g2,
    // and then g1 follows.
    EXPECT_EQ(all, (QList<TVantComponent*>{a, b, input, g2, g1, c}));
}

TEST_F(GroupTest, HitSearches)
{
    // With 60 x 60 children, a covers 10 to 70, b 40 to 100 and the locked label 50 to 110 on both
    // axes. All three overlap at (60, 60), and just a lies under (20, 20).
    auto* a = Make(Root, "Button", "a", {10, 10});
    auto* b = Make(Root, "Button", "b", {40, 40});
    auto* lockedTop = Make(Root, "Label", "locked", {50, 50});
    lockedTop->SetIsLocked(true, false);
    EXPECT_EQ(Root->GetTopZOrderCom({60, 60}, false), lockedTop);
    // True skips locked components, so the search moves on to the next one down.
    EXPECT_EQ(Root->GetTopZOrderCom({60, 60}, true), b);
    EXPECT_EQ(Root->GetTopZOrderCom({20, 20}, true), a);
    EXPECT_EQ(Root->GetTopZOrderCom({300, 250}, false), nullptr);
    EXPECT_EQ(Root->FindLockedComByPoint({60, 60}), lockedTop);
    EXPECT_EQ(Root->FindLockedComByPoint({45, 45}), nullptr); // b is on top there and not locked
}

TEST_F(GroupTest, RectanglesAndBounds)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {100, 50}));
    // With no components and empty groups not allowed, the result is a null rectangle. Once
    // allowed, it becomes the empty position with the 50 x 50 empty size.
    EXPECT_EQ(g->GetAvailableComsRect({}), QRectF());
    g->SetIsAllowEmprty(true);
    g->SetEmptyPos({7, 8});
    EXPECT_EQ(g->GetAvailableComsRect({}), QRectF(7, 8, 50, 50));
    // An empty group that may be empty reaches over the whole page.
    EXPECT_EQ(g->GetContentAbsoluteBounds(), QRectF(0, 0, 400, 300));

    auto* a = Make(g, "Button", "a", {0, 0});
    auto* b = Make(g, "Button", "b", {0, 0});
    a->SetPosition({10, 10});
    b->SetPosition({100, 20});
    b->SetRotateAngle(90);
    // b turned about its centre still covers 60 x 60.
    EXPECT_EQ(g->GetAvailableComsRect({a, b}), QRectF(10, 10, 150, 70));
    g->SelOneItem(a);
    EXPECT_EQ(g->GetSelComsRect(), QRectF(10, 10, 60, 60));
}

TEST_F(GroupTest, SkippingThePageAsksEveryChild)
{
    class TRefusing : public TVantComponent {
    public:
        using TVantComponent::TVantComponent;
        // A single refusal anywhere below must make the whole page refuse.
        bool doBeforeSkipPage() override { return false; }
    };
    Factory.RegisterClass<TRefusing>("Refusing");
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__"));
    // An empty group has nobody to object, so it agrees.
    EXPECT_TRUE(g->doBeforeSkipPage());
    Make(g, "Button");
    EXPECT_TRUE(Root->doBeforeSkipPage());
    auto* inner = static_cast<TVantGroup*>(Make(g, "__group__"));
    // Placed two groups below the root, so the refusal has to travel up through both of them.
    Make(inner, "Refusing");
    EXPECT_FALSE(Root->doBeforeSkipPage());
}

TEST_F(GroupTest, ChildrenFollowTheGroupsFlags)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__"));
    auto* a = Make(g, "Button");
    auto* inner = static_cast<TVantGroup*>(Make(g, "__group__"));
    auto* b = Make(inner, "Label");
    g->SetIsShow(false);
    EXPECT_FALSE(a->IsShow());
    // The label sits in the inner group, so the flag has to be passed on at each level and not
    // just to direct children.
    EXPECT_FALSE(b->IsShow());
    g->SetLinkAreaOpacity(0.4f);
    EXPECT_FLOAT_EQ(b->LinkAreaOpacity(), 0.4f);
    g->SetIsShowLinkAreaWhenHover(true);
    EXPECT_TRUE(b->IsShowLinkAreaWhenHover());

    QList<bool> states;
    g->OnEditingStateChange = [&](TVantGroup*, bool AEditing) { states << AEditing; };
    g->SetIsEditing(true);
    g->SetIsEditing(false);
    EXPECT_EQ(states, (QList<bool>{true, false}));
}

TEST_F(GroupTest, SizeModesAndMinimumFromChildren)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__"));
    auto* fixed = Make(g, "Button");
    fixed->SetSizeModes({});
    fixed->SetSize({30, 70});
    auto* hori = Make(g, "Button");
    hori->SetSizeModes({SmHori});
    hori->SetMinSize({12, 5});
    hori->SetSize({90, 20});
    auto* vert = Make(g, "Label");
    vert->SetSizeModes({SmVert});
    vert->SetMinSize({8, 33.7});
    vert->SetSize({25, 40});
    g->ConfirmSizeModeAndMinSize();
    EXPECT_EQ(g->SizeModes(), TComSizeModes({SmHori, SmVert}));
    // A child that cannot stretch in a direction counts with its current size there, one that can
    // counts with its minimum. Widths are 30, 12 and 25, heights 70, 20 and 33, so the largest are
    // 30 and 70.
    EXPECT_EQ(g->MinSize(), QSizeF(30, 70));

    fixed->SetSizeModes({SmHori});
    fixed->SetMinSize({4, 4});
    g->ConfirmSizeModeAndMinSize();
    // fixed: (4, max(70, 4)); hori: (12, 20); vert: (max(25, 8), 33.7 -> 33)
    EXPECT_EQ(g->MinSize(), QSizeF(25, 70));

    // Groups that do not lay their children out keep what they have.
    g->SetIsChildrenLayoutAutoSize(false);
    // A value that a new calculation would raise back to 25 x 70, so finding it unchanged proves
    // that nothing was calculated.
    g->SetMinSize({1, 1});
    g->ConfirmSizeModeAndMinSize();
    EXPECT_EQ(g->MinSize(), QSizeF(1, 1));
}

TEST_F(GroupTest, ResizedGroupLaysChildrenOutFromTheirRatios)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {0, 0}));
    g->SetSize({200, 100});
    auto* left = Make(g, "Button", "left", {0, 0});
    left->SetBounds(20, 10, 50, 40);
    auto* right = Make(g, "Button", "right", {0, 0});
    right->SetSizeModes({SmVert});
    right->SetBounds(160, 60, 40, 40); // touches the right and bottom edges
    // Ratios are taken from the current bounds against the 200 x 100 group, so this has to follow
    // the SetBounds calls and come before any resize. For the left button, 20 / 200 gives 0.1 and
    // 40 / 100 gives 0.4.
    for (TVantComponent* com : g->Items())
        RecordComLayoutRatios(com, g, 0, 0);
    EXPECT_FLOAT_EQ(left->RectRatios().XRatio, 0.1f);
    EXPECT_FLOAT_EQ(left->RectRatios().HRatio, 0.4f);
    EXPECT_TRUE(right->RectRatios().isMostRight);
    EXPECT_TRUE(right->RectRatios().isMostBottom);

    // While edited the children keep their places.
    g->SetIsEditing(true);
    g->SetSize({300, 150});
    EXPECT_EQ(left->BoundsRect(), QRectF(20, 10, 50, 40));
    g->SetIsEditing(false);
    g->SetSize({400, 200});
    // Scaled from the ratios recorded at 200 x 100, not from the 300 x 150 step: x is 0.1 * 400 =
    // 40 and the width 50 / 200 * 400 = 100. Starting from the middle step would give an x of
    // about 26.7.
    EXPECT_EQ(left->BoundsRect(), QRectF(40, 20, 100, 80));
    // Only the height follows; it stays at the right and bottom edges.
    EXPECT_EQ(right->BoundsRect(), QRectF(360, 120, 40, 80));
}

TEST_F(GroupTest, EditingTheGroupPassesPressesToTheTopLayer)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {100, 50}));
    Worker.Log.clear();
    g->MouseDown(Qt::LeftButton, {ssLeft}, 5, 5);
    EXPECT_TRUE(Worker.Log.isEmpty()); // not being edited
    g->SetIsEditing(true);
    g->MouseDown(Qt::LeftButton, {ssLeft, ssDouble}, 5, 5);
    EXPECT_TRUE(Worker.Log.isEmpty()); // second press of a double click
    g->MouseDown(Qt::LeftButton, {ssLeft}, 5, 5);
    // The top layer is shown first and then gets the press in page coordinates: the group's place
    // (100, 50) plus (5, 5).
    EXPECT_EQ(Worker.Log, QStringList({"toplayer", "toplayer down 105,55"}));

    Worker.Log.clear();
    // Makes this the group the page is editing, which the double click then asks the worker to end
    // with undo.
    Worker.Active = g;
    g->DblClick();
    EXPECT_EQ(Worker.Log, QStringList({"endedit 1"}));
    Worker.Active = nullptr;
}

TEST_F(GroupTest, InteractionTargetUnderTheMouse)
{
    auto* source = Make(Root, "Button", "source", {0, 0});
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {100, 100}));
    auto* inside = Make(g, "Button", "inside", {0, 0});
    auto* view = static_cast<TVantGroup*>(Make(Root, "ScrollView", "view", {300, 200}));
    auto* inView = Make(view, "Label", "inView", {0, 0});
    Q_UNUSED(inside);

    // The argument is both input and output. Starting from a real component lets the first check
    // tell "left alone" apart from "set to null".
    TVantComponent* result = source;
    Root->FindTopInteractiveTargetCom({110, 110}, result);
    EXPECT_EQ(result, source); // nothing selected in the active group: left alone

    // Active is null, so the worker names the root as the active group, and a selection there is
    // what switches the search on.
    Root->SelOneItem(source);
    // The point lies on the button inside the group, yet the group is the answer.
    Root->FindTopInteractiveTargetCom({110, 110}, result);
    EXPECT_EQ(result, g); // a plain group is targeted as a whole
    Root->FindTopInteractiveTargetCom({310, 210}, result);
    EXPECT_EQ(result, inView); // a scroll view is searched inside
    Root->FindTopInteractiveTargetCom({390, 20}, result);
    EXPECT_EQ(result, nullptr); // nothing there: the root is no target

    // A component that may not be a target hands over to its group.
    inView->SetIsSupportSetAsTarget(false);
    Root->FindTopInteractiveTargetCom({310, 210}, result);
    EXPECT_EQ(result, view);
}

TEST_F(GroupTest, ScreenshotOfTheSelection)
{
    EXPECT_TRUE(Root->MakeScreenShotForSelComs().isNull());
    auto* a = Make(Root, "Button", "a", {10, 10});
    auto* b = Make(Root, "Button", "b", {100, 40});
    Root->AddComToSelItems(a);
    Root->AddComToSelItems(b);
    const QImage shot = Root->MakeScreenShotForSelComs();
    // The buttons span (10, 10) to (70, 70) and (100, 40) to (160, 100). Their union is 150 x 90,
    // with the gap between them included.
    EXPECT_EQ(shot.size(), QSize(150, 90));
    // Taking the picture clears the selection, so a caller that still needs it has to keep its own
    // copy.
    EXPECT_TRUE(Root->SelItems().isEmpty());
    // Each axis has its own factor: 60 * 2 = 120 wide and 60 * 0.5 = 30 high.
    EXPECT_EQ(MakeScreenshotScaleSize(a, {2, 0.5}).size(), QSize(120, 30));
}

TEST_F(GroupTest, PreviewEndReportsEveryComponent)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__"));
    Make(g, "Button");
    Make(Root, "Label");
    int reports = 0;
    // Runs once per component, not once at the end. The sender is the root even for the button in
    // the nested group.
    Root->OnBeforeStopPreviewAllFinished = [&](TVantGroup* ASender) {
        EXPECT_EQ(ASender, Root);
        ++reports;
    };
    Root->BeforeStopPreviewAction();
    // The group, its button and the label make three; the root does not count itself. The total is
    // read right after the call, so the reports must arrive before it returns.
    EXPECT_EQ(reports, 3);
}
