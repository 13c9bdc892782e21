// The input hub: one entry per (object, method), priority order, the disabled hub, changes
// of the lists while a pass runs, destroyed objects, failing handlers and the flags.
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "controls/QuickSearchEntry.h"
#include "controls/RootUIManger.h"
#include "controls/combo/VantComboEdit.h"

namespace {

// Checks a hub with probe objects whose handlers append a tag to a string list the test owns, so
// one list comparison shows which handlers ran and in what order. A test hooks probe methods,
// sends an event through a Reg call, then compares the log and HookCount. A probe logs before it
// acts, so a handler that throws, unhooks others or deletes an object still leaves its tag. The
// popup test instead uses the shared hub from GetRootUIManger, where the combo edits hook
// themselves. The last test covers the search keys of TQuickSearchEntry and needs no hub.
class THubProbe : public QObject {
public:
    // Keeps the pointer, not a copy of the list, so the log must outlive the probe; the tests
    // declare it first.
    THubProbe(QStringList* ALog, const QString& AName) : FLog(ALog), FName(AName) {}

    void KeyDown(QObject*, int& AKey, QChar&, Qt::KeyboardModifiers)
    {
        *FLog << FName + QStringLiteral(":key");
        // The key is passed by reference, and zeroing it tells the sender that it was consumed.
        if (ZeroKey)
            AKey = 0;
    }
    void MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float)
    {
        *FLog << FName;
        // Calling an empty std::function throws, so probes without an action need this check.
        if (OnDown)
            OnDown();
    }
    // The suffix tells the two press methods of one object apart in the log.
    void OtherMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float, float) { *FLog << FName + "2"; }
    void MouseMove(QObject*, Qt::KeyboardModifiers, float AX, float AY)
    {
        *FLog << QStringLiteral("%1:move %2,%3").arg(FName).arg(AX).arg(AY);
    }
    void Wheel(QObject*, Qt::KeyboardModifiers, int, bool& AHandled)
    {
        *FLog << FName + QStringLiteral(":wheel");
        // Or-ing keeps a true set by an earlier handler; a probe that handles nothing can't clear
        // it.
        AHandled = AHandled || Handle;
    }

    bool ZeroKey = false;
    bool Handle = false;
    // Runs inside MouseDown, so a test can change the hub's lists, delete an object or throw while
    // a pass is under way.
    std::function<void()> OnDown;

private:
    QStringList* FLog;
    QString FName;
};

TEST(RootUIManger, OneEntryPerObjectAndMethod)
{
    TRootUIManger hub;
    QStringList log;
    THubProbe a(&log, "a"), b(&log, "b");
    hub.HookMouseDown(&a, &THubProbe::MouseDown);
    hub.HookMouseDown(&a, &THubProbe::MouseDown);
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseDown), 1);
    hub.HookMouseDown(&b, &THubProbe::MouseDown);      // the same method of another object
    hub.HookMouseDown(&a, &THubProbe::OtherMouseDown); // another method of the same object
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseDown), 3);
    hub.RegMouseDown(Qt::LeftButton, {}, 1, 2);
    // Without priority the handlers run in the order they were hooked, and the repeated hook of a
    // gives no second "a".
    EXPECT_EQ(log, QStringList({"a", "b", "a2"}));

    // Removing what was never hooked changes nothing.
    hub.UnHookMouseWheel(&a, &THubProbe::Wheel);
    // Both b and OtherMouseDown are hooked, but not as a pair. Matching on one half alone would
    // drop the count to 2.
    hub.UnHookMouseDown(&b, &THubProbe::OtherMouseDown);
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseDown), 3);
    hub.UnHookMouseDown(&a, &THubProbe::MouseDown);
    log.clear();
    hub.RegMouseDown(Qt::LeftButton, {}, 1, 2);
    EXPECT_EQ(log, QStringList({"b", "a2"}));
}

TEST(RootUIManger, PriorityMouseDownHandlersRunLastHookedFirst)
{
    TRootUIManger hub;
    QStringList log;
    THubProbe a(&log, "a"), b(&log, "b"), c(&log, "c");
    // The last argument asks for StopMain. The hooks of b and c leave it out, and the flag is
    // false after them.
    hub.HookMouseDown(&a, &THubProbe::MouseDown, false, true);
    EXPECT_TRUE(hub.StopMainMouseDown);
    hub.HookMouseDown(&b, &THubProbe::MouseDown, true);
    hub.HookMouseDown(&c, &THubProbe::MouseDown, true);
    EXPECT_FALSE(hub.StopMainMouseDown);
    // Hooked again with priority and StopMain: it stays where it is, the flag too.
    hub.HookMouseDown(&a, &THubProbe::MouseDown, true, true);
    EXPECT_FALSE(hub.StopMainMouseDown);
    // Priority means nothing to the other lists.
    hub.HookMouseWheel(&a, &THubProbe::Wheel);
    hub.HookMouseWheel(&b, &THubProbe::Wheel, true, true);
    EXPECT_TRUE(hub.StopMainMouseWheel);
    hub.RegMouseDown(Qt::LeftButton, {}, 0, 0);
    bool handled = false;
    hub.RegMouseWheel({}, -120, handled);
    // Each priority hook goes to the front: a, then b a, then c b a. The wheel list keeps hooking
    // order although b asked for priority.
    EXPECT_EQ(log, QStringList({"c", "b", "a", "a:wheel", "b:wheel"}));
}

TEST(RootUIManger, ADisabledHubCallsNothingAndTakesNoKeyOrPressHandler)
{
    TRootUIManger hub;
    QStringList log;
    THubProbe a(&log, "a");
    // Makes a wrongly made call visible: the key would come back as 0 instead of Key_S.
    a.ZeroKey = true;
    hub.HookKeyDown(&a, &THubProbe::KeyDown);
    hub.Disabled = true;
    int key = Qt::Key_S;
    QChar keyChar('s');
    hub.RegKeyDown(key, keyChar, {});
    EXPECT_EQ(key, int(Qt::Key_S));
    hub.HookMouseDown(&a, &THubProbe::MouseDown);
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseDown), 0);
    // Unlike the press hook above, a move hook is accepted while disabled, but it isn't called
    // until the hub is enabled again.
    hub.HookMouseMove(&a, &THubProbe::MouseMove);
    hub.RegMouseMove({}, 3, 4);
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseMove), 1);
    // Removing works while disabled.
    hub.UnHookKeyDown(&a, &THubProbe::KeyDown);
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkKeyDown), 0);
    EXPECT_TRUE(log.isEmpty());

    hub.Disabled = false;
    hub.RegMouseMove({}, 5, 6);
    EXPECT_EQ(log, QStringList({"a:move 5,6"}));
    EXPECT_EQ(hub.LastMousePos(), QPointF(5, 6));
    // The first key hook was removed above, so it has to be made again before the key can be
    // consumed.
    hub.HookKeyDown(&a, &THubProbe::KeyDown);
    hub.RegKeyDown(key, keyChar, {});
    EXPECT_EQ(key, 0); // a handler consumed it
}

TEST(RootUIManger, APassSkipsHandlersRemovedMeanwhileAndReachesTheRest)
{
    TRootUIManger hub;
    QStringList log;
    THubProbe a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    hub.HookMouseDown(&a, &THubProbe::MouseDown);
    hub.HookMouseDown(&b, &THubProbe::MouseDown);
    hub.HookMouseDown(&c, &THubProbe::MouseDown);
    hub.HookMouseDown(&d, &THubProbe::MouseDown);
    // b removes itself and the one before it, and c the one after it.
    b.OnDown = [&] {
        hub.UnHookMouseDown(&b, &THubProbe::MouseDown);
        hub.UnHookMouseDown(&a, &THubProbe::MouseDown);
    };
    c.OnDown = [&] { hub.UnHookMouseDown(&d, &THubProbe::MouseDown); };
    // When b removes itself and a, the list shrinks from a b c d to c d. A pass stepping a plain
    // index from 1 to 2 would then miss c, which must still run, while d is removed before its
    // turn.
    hub.RegMouseDown(Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(log, QStringList({"a", "b", "c"}));
    log.clear();
    hub.RegMouseDown(Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(log, QStringList({"c"}));
}

TEST(RootUIManger, TwoPopupsBothCloseOnAPressOutside)
{
    // The lists are hooked with priority; each unhooks itself as it closes.
    TVantComboEdit first, second;
    for (TVantComboEdit* edit : {&first, &second}) {
        edit->resize(120, 24);
        edit->SetItems({"one", "two"});
        edit->DropDown();
        // Stops here if a list failed to open, since the counts below would then mean nothing.
        ASSERT_TRUE(edit->DroppedDown());
    }
    // One hook per open list; this also relies on earlier tests leaving no press hooks in the
    // shared hub.
    EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown), 2);
    GetRootUIManger()->RegMouseDown(Qt::LeftButton, {}, -5000, -5000);
    EXPECT_FALSE(first.DroppedDown());
    EXPECT_FALSE(second.DroppedDown());
    EXPECT_FALSE(first.Popup()->isVisible());
    EXPECT_EQ(GetRootUIManger()->HookCount(TRootUIManger::EkMouseDown), 0);
}

TEST(RootUIManger, ADestroyedObjectsEntriesGo)
{
    TRootUIManger hub;
    QStringList log;
    THubProbe keep(&log, "keep");
    auto* gone = new THubProbe(&log, "gone");
    hub.HookMouseDown(gone, &THubProbe::MouseDown);
    hub.HookMouseWheel(gone, &THubProbe::Wheel);
    hub.HookMouseDown(&keep, &THubProbe::MouseDown);
    // A handler that deletes an object whose turn comes later in the same pass.
    THubProbe killer(&log, "killer");
    killer.OnDown = [&] { delete gone; };
    // Priority puts killer in front although it is hooked last, so gone is deleted before its
    // turn.
    hub.HookMouseDown(&killer, &THubProbe::MouseDown, true);
    hub.RegMouseDown(Qt::LeftButton, {}, 0, 0);
    EXPECT_EQ(log, QStringList({"killer", "keep"}));
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseDown), 2);
    // The wheel entry goes as well, though no wheel event was sent: destruction clears the object
    // from both lists.
    EXPECT_EQ(hub.HookCount(TRootUIManger::EkMouseWheel), 0);
}

TEST(RootUIManger, AFailingHandlerEndsThePassWithoutLeavingTheHub)
{
    TRootUIManger hub;
    QStringList log;
    THubProbe a(&log, "a"), b(&log, "b");
    a.OnDown = [] { throw std::runtime_error("broken handler"); };
    hub.HookMouseDown(&a, &THubProbe::MouseDown);
    hub.HookMouseDown(&b, &THubProbe::MouseDown);
    // The exception stays inside the hub and ends the pass, so b is not called.
    EXPECT_NO_THROW(hub.RegMouseDown(Qt::LeftButton, {}, 0, 0));
    EXPECT_EQ(log, QStringList({"a"}));
}

TEST(QuickSearchEntry, KeysAreKeptOnceAndJoinedInLowerCase)
{
    TQuickSearchEntry e;
    e.AddSearchKey("Button");
    e.AddSearchKey("AN");
    e.AddSearchKey("Button");
    EXPECT_EQ(e.SearchKeyArray(), QStringList({"Button", "AN"}));
    // A comma stands before each key, the first included, and lower case applies to the joined
    // text while the array keeps the case given.
    EXPECT_EQ(e.SearchKey(), ",button,an");
}

} // namespace
