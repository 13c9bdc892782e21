/*
 * Checks the process-wide message bus, which hands a named command to the registered receivers
 * whose filter lists that name. Receivers log their id and copy what they saw, so tests can check
 * both the order of delivery and the parameters. Dispatch walks from the newest registration to
 * the oldest, asks for the filters on the way, and must cope with receivers that fail or leave
 * during the walk. Commands marked for automatic release belong to the bus once sent; the others
 * stay with the sender. The bus outlives single tests, so the fixture empties it around them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/bus/MessageCenter.h"
#include "foundation/core/VantException.h"

namespace {

// A command whose deletion is seen by the test.
struct TTrackedCommand : TCommand {
    TTrackedCommand(const QString& name, bool autoRelease, bool& deleted)
        : TCommand(name, autoRelease), Deleted(deleted)
    {
    }
    ~TTrackedCommand() override { Deleted = true; }
    // Refers to a variable of the test, which must outlive the command; the flag can then be read
    // when the command itself is gone.
    bool& Deleted;
};

// Records what reaches it and can be told to fail or to run an action. The log is shared between
// receivers, so its order is the order of delivery.
struct TReceiver : IMessageObservable {
    TReceiver(std::vector<int>& log, int id, QStringList filter) : Log(log), Id(id), Filter(std::move(filter)) {}
    void DoCommand(TCommand* ACommand) override
    {
        Log.push_back(Id);
        Seen = ACommand;
        // The values are copied here because an automatically released command is deleted after
        // dispatch. Seen may then point to a dead object and must not be followed.
        SeenText = ACommand->CommandText();
        SeenStr = ACommand->ParamStr();
        SeenInt = ACommand->ParamInt();
        SeenBool = ACommand->ParamBool();
        SeenObject = ACommand->ParamObject();
        SeenPointer = ACommand->ParamPointer();
        if (Action)
            Action(ACommand);
    }
    QStringList DoGetMessageFilter() override
    {
        ++FilterCalls;
        if (FilterFails)
            throw std::runtime_error("filter failed");
        return Filter;
    }
    std::vector<int>& Log;
    int Id;
    QStringList Filter;
    bool FilterFails = false;
    int FilterCalls = 0;
    std::function<void(TCommand*)> Action;
    TCommand* Seen = nullptr;
    QString SeenText, SeenStr;
    // These starting values differ from what a command carries by default, so a check for 0, false
    // or null proves that they were really overwritten. The pointers made from 1 must never be
    // dereferenced.
    int SeenInt = -1;
    bool SeenBool = true;
    QObject* SeenObject = reinterpret_cast<QObject*>(1);
    void* SeenPointer = reinterpret_cast<void*>(1);
};

class MessageCenterTest : public ::testing::Test {
protected:
    // Receivers are mostly local variables. Clearing the bus keeps pointers to those of an earlier
    // test from being used in the next one.
    void SetUp() override { GetMessageCenter()->ClearAll(); }
    void TearDown() override { GetMessageCenter()->ClearAll(); }
    TMessageCenter* Bus = GetMessageCenter();
    std::vector<int> Log;
};

} // namespace

TEST_F(MessageCenterTest, OneBusPerProcess)
{
    EXPECT_EQ(GetMessageCenter(), GetMessageCenter());
    // Checked at compile time: a second bus, made directly or by copying, would split receivers
    // and senders.
    static_assert(!std::is_default_constructible_v<TMessageCenter>, "the bus is made by GetMessageCenter only");
    static_assert(!std::is_copy_constructible_v<TMessageCenter>);
}

TEST_F(MessageCenterTest, DispatchRunsFromTheLastRegisteredToTheFirst)
{
    // The second receiver lists msgA behind another name, so the whole filter has to be searched.
    // The fourth does not list it and must be passed over without ending the walk.
    TReceiver r1(Log, 1, {"msgA"}), r2(Log, 2, {"msgB", "msgA"}), r3(Log, 3, {"msgA"}), other(Log, 4, {"msgB"});
    Bus->RegObservable(&r1);
    Bus->RegObservable(&r2);
    Bus->RegObservable(&other);
    Bus->RegObservable(&r3);
    Bus->SendMessage("msgA");
    EXPECT_EQ(Log, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(r1.SeenText, "msgA");
}

TEST_F(MessageCenterTest, NamesMatchWithLetterCase)
{
    TReceiver r(Log, 1, {"msgShowProxyDialog"});
    Bus->RegObservable(&r);
    // Both variants differ from the filter in letter case only, and neither may arrive.
    Bus->SendMessage("MsgShowProxyDialog");
    Bus->SendMessage("msgshowproxydialog");
    EXPECT_TRUE(Log.empty());
    Bus->SendMessage("msgShowProxyDialog");
    EXPECT_EQ(Log, (std::vector<int>{1}));
}

TEST_F(MessageCenterTest, RegisteringTwiceAndUnregisteringOnceLeavesItOut)
{
    TReceiver r(Log, 1, {"x"});
    Bus->RegObservable(&r);
    Bus->RegObservable(&r);
    EXPECT_EQ(Bus->Count(), 1);
    // One removal is enough after two registrations, because the second did not add an entry.
    // Registrations are not counted.
    Bus->UnRegObservable(&r);
    EXPECT_FALSE(Bus->IsRegistered(&r));
    Bus->SendMessage("x");
    EXPECT_TRUE(Log.empty());
}

TEST_F(MessageCenterTest, NullReceiverRaises)
{
    // Called through a local pointer: GCC 12's undefined-behaviour sanitizer builds a
    // member-function-pointer call through a member of the fixture with a null "this".
    TMessageCenter* bus = Bus;
    // Both methods take the same kind of argument, so one loop can check that they reject null
    // with the same message.
    for (auto call : {&TMessageCenter::RegObservable, &TMessageCenter::UnRegObservable}) {
        try {
            (bus->*call)(nullptr);
            FAIL() << "no error";
        } catch (const TVantException& e) {
            EXPECT_EQ(e.Message(), "Observable is null.");
        }
    }
}

TEST_F(MessageCenterTest, ReceiverWithFailingFilterIsDroppedByAnyDispatch)
{
    TReceiver broken(Log, 1, {"msgA"}), good(Log, 2, {"msgA"});
    Bus->RegObservable(&broken);
    Bus->RegObservable(&good);
    // Switched on only after registration, so the failure is met during dispatch.
    broken.FilterFails = true;
    // Neither receiver wants this name. The filter is asked before that can be known, so the
    // failure shows up with an unrelated message, and its exception does not reach the sender.
    Bus->SendMessage("somethingElse");
    EXPECT_FALSE(Bus->IsRegistered(&broken));
    EXPECT_TRUE(Bus->IsRegistered(&good));
    broken.FilterFails = false;
    // The filter works again by now, but the dropped receiver stays out, as nothing has registered
    // it anew.
    Bus->SendMessage("msgA");
    EXPECT_EQ(Log, (std::vector<int>{2}));
}

TEST_F(MessageCenterTest, UnregisterRemovesEvenWhenTheFilterFails)
{
    TReceiver r(Log, 1, {"x"});
    r.FilterFails = true;
    Bus->RegObservable(&r);
    // A receiver about to be destroyed must always be removable, or the bus would keep a dangling
    // pointer.
    Bus->UnRegObservable(&r);
    EXPECT_FALSE(Bus->IsRegistered(&r));
    EXPECT_EQ(Bus->Count(), 0);
}

TEST_F(MessageCenterTest, ConvenienceOverloadsSetOneParameterAndReleaseTheCommand)
{
    TReceiver r(Log, 1, {"m"});
    Bus->RegObservable(&r);
    QObject object;
    int record = 0;

    Bus->SendMessage("m", 42);
    EXPECT_EQ(r.SeenInt, 42);
    // The remaining parameters must be at their defaults; the same holds below, where a value left
    // from the previous message would show.
    EXPECT_EQ(r.SeenStr, QString());
    EXPECT_FALSE(r.SeenBool);
    EXPECT_EQ(r.SeenObject, nullptr);
    EXPECT_EQ(r.SeenPointer, nullptr);

    // In C++ a literal converts to bool more readily than to QString, so the overloads have to
    // keep this call from arriving as true.
    Bus->SendMessage("m", "text");
    EXPECT_EQ(r.SeenStr, "text");
    EXPECT_EQ(r.SeenInt, 0);
    EXPECT_FALSE(r.SeenBool);

    Bus->SendMessage("m", QStringLiteral("文字"));
    EXPECT_EQ(r.SeenStr, QStringLiteral("文字"));

    Bus->SendMessage("m", true);
    EXPECT_TRUE(r.SeenBool);
    EXPECT_EQ(r.SeenStr, QString());

    Bus->SendMessage("m", &object);
    EXPECT_EQ(r.SeenObject, &object);
    EXPECT_EQ(r.SeenPointer, nullptr);

    // The cast picks the overload for an untyped pointer, which fills ParamPointer and leaves
    // ParamObject null.
    Bus->SendMessage("m", static_cast<void*>(&record));
    EXPECT_EQ(r.SeenPointer, &record);
    EXPECT_EQ(r.SeenObject, nullptr);
    EXPECT_EQ(Log.size(), 6u);
}

TEST_F(MessageCenterTest, AutoReleaseCommandIsDeletedAfterDispatchEvenOnError)
{
    TReceiver r(Log, 1, {"m"});
    Bus->RegObservable(&r);
    bool deleted = false;
    Bus->SendMessage(new TTrackedCommand("m", true, deleted));
    EXPECT_TRUE(deleted);

    deleted = false;
    // Release must not depend on delivery: a command that nobody receives is deleted too.
    Bus->SendMessage(new TTrackedCommand("nobody", true, deleted));
    EXPECT_TRUE(deleted);

    TReceiver earlier(Log, 2, {"m"});
    Bus->ClearAll();
    // Registered first and therefore reached last, so it shows whether the walk goes on after the
    // error.
    Bus->RegObservable(&earlier);
    Bus->RegObservable(&r);
    r.Action = [](TCommand*) { throw EFormatError("receiver failed"); };
    deleted = false;
    EXPECT_THROW(Bus->SendMessage(new TTrackedCommand("m", true, deleted)), EFormatError);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Log, (std::vector<int>{1, 1})); // the error ended the walk before `earlier`
}

TEST_F(MessageCenterTest, SenderReadsResultsFromACommandItKeeps)
{
    TReceiver r(Log, 1, {"msgAccessShowUserLogin"});
    r.Action = [](TCommand* c) {
        c->SetParamInt(1);
        c->SetParamBool(true);
    };
    Bus->RegObservable(&r);
    bool deleted = false;
    // Without automatic release the bus leaves the command alone. The sender can read the answers
    // from it and has to delete it afterwards.
    auto* command = new TTrackedCommand("msgAccessShowUserLogin", false, deleted);
    Bus->SendMessage(command);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(command->ParamInt(), 1);
    EXPECT_TRUE(command->ParamBool());
    delete command;
}

TEST_F(MessageCenterTest, ReceiversMayLeaveDuringDispatch)
{
    TReceiver r1(Log, 1, {"m"}), r2(Log, 2, {"m"}), r3(Log, 3, {"m"});
    // Made on the heap so that it can be destroyed in the middle of the dispatch.
    auto* r4 = new TReceiver(Log, 4, {"m"});
    Bus->RegObservable(&r1);
    Bus->RegObservable(&r2);
    Bus->RegObservable(r4);
    Bus->RegObservable(&r3);
    // r3 unregisters itself and r2, and deletes r4 (which unregisters on its way out).
    r3.Action = [&](TCommand*) {
        // Registered last, r3 is told first, while r4 and r2 are still to come. The walk must look
        // at the current registrations, not at an old copy, or it would call a deleted object.
        // Only r1 is left to be told.
        Bus->UnRegObservable(&r3);
        Bus->UnRegObservable(&r2);
        Bus->UnRegObservable(r4);
        delete r4;
    };
    Bus->SendMessage("m");
    EXPECT_EQ(Log, (std::vector<int>{3, 1}));
    EXPECT_EQ(Bus->Count(), 1);
}

TEST_F(MessageCenterTest, TypedCommandConstructorsSetTheirParameter)
{
    QObject object;
    // The last argument is the automatic release flag. These commands are local variables, and as
    // they are never sent, a flag of true does not lead to their deletion.
    const TCommand i("a", 5, true), f("b", 0.5f, false), o("c", &object, true), s("d", "str", false);
    EXPECT_EQ(i.ParamInt(), 5);
    EXPECT_TRUE(i.AutoRelease());
    EXPECT_EQ(f.ParamFloat(), 0.5f);
    EXPECT_FALSE(f.AutoRelease());
    EXPECT_EQ(o.ParamObject(), &object);
    EXPECT_EQ(s.ParamStr(), "str");
    EXPECT_EQ(s.ParamInt(), 0);
    EXPECT_EQ(s.CommandText(), "d");
}
