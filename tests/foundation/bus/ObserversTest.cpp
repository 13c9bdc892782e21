/*
 * Checks the registry that maps ids to observers and tells them of changes. A registry can be
 * attached to an owning QObject, where it is found again by its name and dies with the owner, or
 * stand alone as in most tests here. Notify passes one message pointer, possibly null, to the
 * observers and deletes it afterwards only on request. The helpers count deletions and store the
 * received pointers, so the tests can check delivery and ownership separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/bus/Observers.h"
#include "foundation/core/VantException.h"

namespace {

struct TCountingMessage : TVantMessage {
    explicit TCountingMessage(int& deletions) : Deletions(deletions) {}
    ~TCountingMessage() override { ++Deletions; }
    // The count lives in the test, so it can still be read after the message has been deleted.
    int& Deletions;
};

struct TObserver : IVantObserver {
    void UpdateObserver(TVantMessage* AMessage) override
    {
        // Only the pointer is kept. After a freeing Notify it refers to a deleted message, so
        // tests may count or compare the entries but not follow them.
        Messages.push_back(AMessage);
        if (Action)
            Action();
    }
    std::vector<TVantMessage*> Messages;
    std::function<void()> Action;
};

} // namespace

TEST(Observers, OwnerKeepsOneRegistryFoundWithoutRegardToCase)
{
    QObject owner;
    TVantObservers* first = TVantObservers::GetObservers(&owner);
    // As a child of the owner, the registry needs no separate deletion and a later request can
    // find it among the children.
    EXPECT_EQ(first->parent(), &owner);
    EXPECT_EQ(first->objectName(), "__com_observer_vant_observers__20150418");
    EXPECT_EQ(TVantObservers::GetObservers(&owner), first);

    QObject other;
    auto* upper = new TVantObservers(&other);
    // The same name in capitals: the search has to find this registry instead of adding a second
    // one to the same owner.
    upper->setObjectName("__COM_OBSERVER_VANT_OBSERVERS__20150418");
    EXPECT_EQ(TVantObservers::GetObservers(&other), upper);
    EXPECT_NE(TVantObservers::GetObservers(&other), first);
    EXPECT_THROW(TVantObservers::GetObservers(nullptr), TVantException);
}

TEST(Observers, RegistryDiesWithItsOwner)
{
    auto* owner = new QObject;
    // A QPointer turns null when its object is destroyed, so the check after the deletion touches
    // no freed memory.
    QPointer<TVantObservers> registry = TVantObservers::GetObservers(owner);
    delete owner;
    EXPECT_TRUE(registry.isNull());
}

TEST(Observers, DuplicateIdRaisesAndKeepsTheFirst)
{
    TVantObservers registry;
    TObserver a, b;
    registry.AddObserver(7, &a);
    try {
        registry.AddObserver(7, &b);
        FAIL() << "no error";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ID: 7 are used by other controls。"));
    }
    IVantObserver* found = nullptr;
    ASSERT_TRUE(registry.TryIsObserving(7, found));
    // The refused registration must leave the earlier entry under id 7 untouched.
    EXPECT_EQ(found, &a);
}

TEST(Observers, RemoveLookupAndVeto)
{
    TVantObservers registry;
    TObserver a, b;
    registry.AddObserver(100, &a);
    registry.AddObserver(101, &b);
    EXPECT_TRUE(registry.IsObserving(101));
    // Id 101 belongs to the other observer, yet the entry goes: the id alone decides.
    registry.RemoveObserver(101, &a); // the observer argument is not compared
    EXPECT_FALSE(registry.IsObserving(101));
    registry.RemoveObserver(555, nullptr); // unknown id: nothing
    // Starts as a valid pointer, so the null below proves that a failed lookup clears it.
    IVantObserver* found = &b;
    EXPECT_FALSE(registry.TryIsObserving(101, found));
    EXPECT_EQ(found, nullptr);

    // With no handler set, observing is allowed. The handler below then refuses 100 only, so 200
    // passes although nothing is registered under it.
    EXPECT_TRUE(registry.CanObserver(100));
    registry.SetCanObserverEvent([](int id) { return id != 100; });
    EXPECT_FALSE(registry.CanObserver(100));
    EXPECT_TRUE(registry.CanObserver(200));
}

TEST(Observers, NotifyFormsAndMessageOwnership)
{
    TVantObservers registry;
    TObserver a, b;
    registry.AddObserver(1, &a);
    registry.AddObserver(2, &b);
    int deletions = 0;

    registry.Notify();
    ASSERT_EQ(a.Messages.size(), 1u);
    // A call without a message hands on null, so an observer has to check before using the
    // pointer.
    EXPECT_EQ(a.Messages[0], nullptr);

    // A local variable, which must not be deleted by the registry. Sending it without the flag
    // shows that keeping the message is the default.
    TCountingMessage kept(deletions);
    registry.Notify(&kept);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(b.Messages.back(), &kept);
    registry.Notify(&kept, false);
    EXPECT_EQ(deletions, 0);

    auto* freed = new TCountingMessage(deletions);
    registry.Notify(freed, true);
    // One deletion for two observers: the message is freed once, after the round, and not per
    // receiver.
    EXPECT_EQ(deletions, 1);
    // Four rounds so far: the empty one, two with the kept message and one with the freed message.
    EXPECT_EQ(a.Messages.size(), 4u);
    EXPECT_EQ(b.Messages.size(), 4u);
    registry.Notify(nullptr, true); // nothing to free
}

TEST(Observers, ObserverMayRemoveOthersWhileBeingTold)
{
    TVantObservers registry;
    TObserver a, b;
    // Relies on id 1 being told before id 2. The removal has to take effect in the round already
    // running, so the second observer hears nothing.
    a.Action = [&] { registry.RemoveObserver(2, &b); };
    registry.AddObserver(1, &a);
    registry.AddObserver(2, &b);
    registry.AddObserver(3, nullptr); // a registered null is skipped
    registry.Notify();
    EXPECT_EQ(a.Messages.size(), 1u);
    EXPECT_TRUE(b.Messages.empty());
}

TEST(Observers, FreedMessageIsDeletedAlsoWhenAnObserverRaises)
{
    TVantObservers registry;
    TObserver a;
    a.Action = [] { throw EFormatError("observer failed"); };
    registry.AddObserver(1, &a);
    int deletions = 0;
    // The error must reach the caller, but the message is handed over by then and the caller holds
    // no pointer to free it.
    EXPECT_THROW(registry.Notify(new TCountingMessage(deletions), true), EFormatError);
    EXPECT_EQ(deletions, 1);
}
