/*
 * Checks how a subject tells its registered listeners that it is being destroyed: once each, in
 * the order of registration, even when one of them throws or unregisters others. In these calls
 * RemoveFreeNotification registers a listener and FreeNotification takes it off the list again.
 * Recorders push their id into a log owned by the case, so the log shows who was told and when;
 * log and listeners are declared before the subject and outlive it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/core/CommonInterfaced.h"

namespace {

// Records the order in which listeners are told.
struct TRecorder : ICommonNotification {
    TRecorder(std::vector<int>& log, int id) : Log(log), Id(id) {}
    void DoFreeNotification(TCommonInterfaced* Sender) override
    {
        Log.push_back(Id);
        LastSender = Sender;
        // The id is logged before Action runs, so a listener that throws still appears in the log.
        if (Action)
            Action();
    }
    std::vector<int>& Log;
    int Id;
    TCommonInterfaced* LastSender = nullptr;
    std::function<void()> Action;
};

} // namespace

TEST(CommonInterfaced, ListenersAreToldOnceInRegistrationOrder)
{
    std::vector<int> log;
    TRecorder a(log, 1), b(log, 2), c(log, 3);
    auto* subject = new TCommonInterfaced;
    subject->RemoveFreeNotification(&b);
    subject->RemoveFreeNotification(&a);
    subject->RemoveFreeNotification(&b); // twice: still one entry
    subject->RemoveFreeNotification(&c);
    subject->RemoveFreeNotification(nullptr);
    subject->FreeNotification(&c); // unregistered again
    subject->FreeNotification(&c); // not registered: nothing
    subject->FreeNotification(nullptr);
    // Kept only to compare addresses; it is not dereferenced after the delete.
    TCommonInterfaced* const sent = subject;
    delete subject;
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    EXPECT_EQ(a.LastSender, sent);
}

TEST(CommonInterfaced, FailingListenerDoesNotStopTheOthers)
{
    std::vector<int> log;
    TRecorder a(log, 1), b(log, 2), c(log, 3);
    b.Action = [] { throw std::runtime_error("listener failed"); };
    {
        TCommonInterfaced subject;
        subject.RemoveFreeNotification(&a);
        subject.RemoveFreeNotification(&b);
        subject.RemoveFreeNotification(&c);
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(CommonInterfaced, ListenerMayUnregisterOthersWhileBeingTold)
{
    std::vector<int> log;
    TRecorder a(log, 1), b(log, 2), c(log, 3);
    {
        TCommonInterfaced subject;
        a.Action = [&] {
            subject.FreeNotification(&a);
            subject.FreeNotification(&b); // b goes away before its turn
        };
        subject.RemoveFreeNotification(&a);
        subject.RemoveFreeNotification(&b);
        subject.RemoveFreeNotification(&c);
    }
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

TEST(CommonInterfaced, SubclassCanAnnounceWhileStillWhole)
{
    struct TDocument : TCommonInterfaced {
        QString Name = "doc";
        // Called here, the object is still a TDocument and Name still exists. In the base
        // destructor the dynamic_cast would give null and the listener would write "gone", so the
        // final "doc" also shows that no second call follows.
        ~TDocument() override { NotifyDestroying(); }
    };
    QString seen;
    struct TListener : ICommonNotification {
        QString& Seen;
        explicit TListener(QString& s) : Seen(s) {}
        void DoFreeNotification(TCommonInterfaced* Sender) override
        {
            auto* doc = dynamic_cast<TDocument*>(Sender);
            Seen = doc ? doc->Name : QStringLiteral("gone");
        }
    } listener(seen);
    {
        TDocument doc;
        doc.RemoveFreeNotification(&listener);
    }
    EXPECT_EQ(seen, "doc");
}
