/*
 * Checks a selector that shows tiles for the offered transitions and, separately, the routine that
 * plays a transition on two widgets. SetData builds the tiles, a press or SetAniType selects one
 * and reports it through the callback, and entering a tile moves its two squares while leaving
 * resets them. The tests with motion run on a fake clock that they advance by hand, so positions
 * halfway through can be compared exactly. That clock is created before anything animates.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "controls/animate/AniSelector.h"
#include "foundation/core/VantClock.h"
#include "support/HoverEvents.h"
#include "support/FakeClockAnimationDriver.h"

using vantplex::test::TFakeClockAnimationDriver;

using vantplex::test::SendEnter;
using vantplex::test::SendLeave;

namespace {

// Finds a tile by its type rather than its index, since the selector arranges the tiles in its own
// order; null when the type has no tile.
TAniSelectorItem* Tile(const TAniSelector& ASelector, TVantLinkAnimateType AType)
{
    for (TAniSelectorItem* item : ASelector.Items())
        if (item->AniType() == AType)
            return item;
    return nullptr;
}

} // namespace

TEST(AniSelector, TilesFollowTheOfferedTypesInTheirOrderWithNoneLast)
{
    TAniSelector selector;
    selector.SetData({AmNone, AmFade});
    ASSERT_EQ(selector.Items().size(), 2);
    EXPECT_EQ(selector.Items()[0]->AniType(), AmFade);
    EXPECT_EQ(selector.Items()[0]->objectName(), QStringLiteral("fade"));
    EXPECT_EQ(selector.Items()[1]->objectName(), QStringLiteral("none"));

    // Eleven types are offered but ten tiles are expected: AmIris gets none, and AmNone moves from
    // first to last.
    selector.SetData({AmNone, AmPushLeft, AmPushRight, AmPushUp, AmPushDown, AmSlideLeft, AmSlideRight, AmSlideUp,
                      AmSlideDown, AmFade, AmIris});
    QStringList names;
    for (TAniSelectorItem* item : selector.Items()) {
        names << item->objectName();
        EXPECT_EQ(item->size(), QSize(32, 32));
    }
    EXPECT_EQ(
        names,
        QStringList({"pushLeft", "pushRight", "pushUp", "pushDown", "left", "right", "up", "down", "fade", "none"}));
}

TEST(AniSelector, EveryTileHasItsPicture)
{
    TAniSelector selector;
    selector.SetData({AmNone, AmPushLeft, AmPushRight, AmPushUp, AmPushDown, AmSlideLeft, AmSlideRight, AmSlideUp,
                      AmSlideDown, AmFade});
    for (TAniSelectorItem* item : selector.Items()) {
        const QImage picture = item->grab().toImage();
        // Counts nearly white pixels as a sign that a picture was drawn: more than 20 of the
        // tile's 32 x 32 = 1024 must have a lightness above 240.
        int white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                white += QColor(picture.pixel(x, y)).lightness() > 240;
        EXPECT_GT(white, 20) << item->objectName().toStdString();
    }
}

TEST(AniSelector, SelectingFiresOnceAndATypeWithoutATileSelectsNothing)
{
    TAniSelector selector;
    selector.SetData({AmPushLeft, AmFade, AmNone});
    std::vector<TAniSelectorItem*> selected;
    selector.OnItemSelectedChange = [&](QObject* ASender, TAniSelectorItem* AItem) {
        EXPECT_EQ(ASender, &selector);
        selected.push_back(AItem);
    };
    selector.SetAniType(AmIris);
    EXPECT_EQ(selector.SelItem(), nullptr);
    EXPECT_TRUE(selected.empty());

    TAniSelectorItem* fade = Tile(selector, AmFade);
    QTest::mousePress(fade, Qt::LeftButton);
    // The second press hits the tile that is already selected, so the callback count stays at 1.
    QTest::mousePress(fade, Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], fade);
    EXPECT_EQ(selector.SelItem(), fade);
    EXPECT_EQ(selector.AniType(), AmFade);
    EXPECT_EQ(fade->Fill(), 0xFF1E828Cu);
    EXPECT_EQ(fade->Current()->Fill(), 0xFF1E828Cu);

    // Selecting from code reports through the same callback as a press, which makes the count 2,
    // and the tile selected before gets its normal fills back.
    selector.SetAniType(AmPushLeft);
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_FALSE(fade->Selected());
    EXPECT_EQ(fade->Fill(), 0xFF41C7D6u);
    EXPECT_EQ(fade->Target()->Fill(), 0xFFFACF4Eu);
}

TEST(AniSelector, HoveringPlaysTheTransitionInTheTileAndLeavingPutsItBack)
{
    TFakeClockAnimationDriver clock;
    TAniSelector selector;
    selector.SetData({AmPushUp, AmFade});
    TAniSelectorItem* tile = Tile(selector, AmPushUp);
    EXPECT_TRUE(tile->Current()->isHidden());
    SendEnter(tile);
    EXPECT_FALSE(tile->Current()->isHidden());
    // A push up starts with the target one tile height below, at y = 32, and both squares then
    // move up together.
    EXPECT_EQ(tile->Target()->pos(), QPoint(0, 32));
    // A square tile counts as portrait: 500 ms x 1.5.
    TVantClock::Advance(375);
    // 375 ms is half of 750 ms, so each square has moved 16 of its 32 pixels.
    EXPECT_EQ(tile->Current()->pos(), QPoint(0, -16));
    EXPECT_EQ(tile->Target()->pos(), QPoint(0, 16));
    TVantClock::Advance(300);
    // At 675 ms the current square must still be short of -32; a preview of only 500 ms would have
    // ended by now. The last 75 ms complete the 750.
    EXPECT_GT(tile->Current()->y(), -32);
    TVantClock::Advance(75);
    EXPECT_EQ(tile->Current()->pos(), QPoint(0, -32));
    EXPECT_EQ(tile->Target()->pos(), QPoint(0, 0));

    // Leaving in the middle of a preview puts both squares back at once, for good.
    SendEnter(tile);
    TVantClock::Advance(200);
    SendLeave(tile);
    EXPECT_TRUE(tile->Current()->isHidden());
    EXPECT_EQ(tile->Current()->pos(), QPoint(0, 0));
    EXPECT_EQ(tile->Target()->pos(), QPoint(32, 0));
    // 200 + 600 = 800 ms is past the full 750, so an animation left running after the leave would
    // have moved the squares by now.
    TVantClock::Advance(600);
    EXPECT_EQ(tile->Current()->pos(), QPoint(0, 0));
    EXPECT_EQ(tile->Target()->pos(), QPoint(32, 0));
}

TEST(AniUtil, TransitionsMoveTheSquaresByTypeAndFadeInTheTarget)
{
    TFakeClockAnimationDriver clock;
    QWidget stage;
    stage.resize(40, 20);
    auto* current = new QWidget(&stage);
    auto* target = new QWidget(&stage);
    current->resize(40, 20);
    target->resize(40, 20);
    // A slide moves only the target over a current widget that stays at the origin, while a push
    // moves both by the stage's width of 40 or height of 20. AmNone and AmIris put the target in
    // place at once, hence their duration of 0.
    struct TCase {
        TVantLinkAnimateType Type;
        QPoint TargetFrom;
        QPoint CurrentTo;
        int Duration;
    } cases[] = {
        {AmSlideLeft, {40, 0}, {0, 0}, 100},  {AmSlideRight, {-40, 0}, {0, 0}, 100},
        {AmSlideUp, {0, 20}, {0, 0}, 100},    {AmSlideDown, {0, -20}, {0, 0}, 100},
        {AmPushLeft, {40, 0}, {-40, 0}, 100}, {AmPushRight, {-40, 0}, {40, 0}, 100},
        {AmPushUp, {0, 20}, {0, -20}, 100},   {AmPushDown, {0, -20}, {0, 20}, 100},
        {AmNone, {0, 0}, {0, 0}, 0},          {AmIris, {0, 0}, {0, 0}, 0},
    };
    for (const TCase& c : cases) {
        // The same two widgets serve every row, so Play also has to undo the row before:
        // AmPushDown leaves current at (0, 20), yet the AmNone row expects it at the origin.
        TAniUtil::Play(c.Type, current, target, 100, false);
        EXPECT_EQ(target->pos(), c.TargetFrom) << int(c.Type);
        TVantClock::Advance(c.Duration);
        EXPECT_EQ(target->pos(), QPoint(0, 0)) << int(c.Type);
        EXPECT_EQ(current->pos(), c.CurrentTo) << int(c.Type);
        EXPECT_DOUBLE_EQ(TAniUtil::Opacity(target), 1.0) << int(c.Type);
    }
    // A fade over an area above 10000 takes half as long again.
    current->resize(200, 100);
    // The area is 200 x 100 = 20000, so 100 ms becomes 150 and the opacity is about 0.5 after 75.
    // Only current was enlarged; target still has 40 x 20.
    TAniUtil::Play(AmFade, current, target, 100, false);
    EXPECT_DOUBLE_EQ(TAniUtil::Opacity(target), 0.0);
    TVantClock::Advance(75);
    EXPECT_NEAR(TAniUtil::Opacity(target), 0.5, 0.01);
    TVantClock::Advance(75);
    EXPECT_DOUBLE_EQ(TAniUtil::Opacity(target), 1.0);
    // A second play of the same property replaces the first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Finished animations were flushed just before, so the count below sees only what these two
    // plays leave; the replaced one goes with the second flush.
    TAniUtil::Play(AmSlideLeft, current, target, 100, false);
    TAniUtil::Play(AmSlideLeft, current, target, 100, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(target->findChildren<QObject*>(QStringLiteral("transitionAnimation")).size(), 1);
    TVantClock::Advance(100);
}
