#include <gtest/gtest.h>

#include "controls/QuickSearchEntry.h"
#include "controls/RootUIManger.h"

TEST(RootUIManger, HooksRunInOrderOnceEach)
{
    TRootUIManger hub;
    QStringList calls;
    int a = 0, b = 0, c = 0;
    auto hook = [&](const char* name) {
        return [&calls, name](Qt::MouseButton, Qt::KeyboardModifiers, const QPointF&) { calls << name; };
    };
    hub.HookMouseDown(false, false, false, &a, hook("a"));
    hub.HookMouseDown(false, false, false, &a, hook("a-again")); // same owner: ignored
    hub.HookMouseDown(true, false, false, &b, hook("b"));        // priority: to the front
    hub.HookMouseDown(false, true, true, &c, hook("c"));
    EXPECT_EQ(hub.MouseDownHookCount(), 3);
    EXPECT_TRUE(hub.DispatchMouseDown(Qt::LeftButton, {}, {1, 2}));
    EXPECT_EQ(calls, QStringList({"b", "a", "c"}));

    hub.UnHookMouseDown(&c);
    calls.clear();
    EXPECT_FALSE(hub.DispatchMouseDown(Qt::LeftButton, {}, {1, 2}));
    EXPECT_EQ(calls, QStringList({"b", "a"}));

    int wheelSeen = 0;
    hub.HookMouseWheel(false, true, true, &a, [&](Qt::KeyboardModifiers, int, const QPointF&, bool& handled) {
        handled = true;
        ++wheelSeen;
    });
    hub.HookMouseWheel(false, false, false, &b,
                       [&](Qt::KeyboardModifiers, int, const QPointF&, bool&) { ++wheelSeen; });
    EXPECT_TRUE(hub.DispatchMouseWheel({}, 120, {}));
    EXPECT_EQ(wheelSeen, 1); // the first one handled it and stops the others
    hub.UnHookMouseWheel(&a);
    EXPECT_EQ(hub.MouseWheelHookCount(), 1);
    hub.MouseWheelStopMain = true;
    EXPECT_TRUE(hub.DispatchMouseWheel({}, 120, {}));
    EXPECT_EQ(GetRootUIManager(), GetRootUIManager());
}

TEST(QuickSearchEntry, KeysAreKeptOnceAndJoinedInLowerCase)
{
    TQuickSearchEntry e;
    e.AddSearchKey("Button");
    e.AddSearchKey("AN");
    e.AddSearchKey("Button");
    EXPECT_EQ(e.SearchKeyArray(), QStringList({"Button", "AN"}));
    EXPECT_EQ(e.SearchKey(), ",button,an");
}
