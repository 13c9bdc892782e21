// The page histories of the undo manager, driven through the page worker that owns it:
// bounds, redo tails, saved state, page switching, re-entrant recording, failing commands
// and the shared memory budget.
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

#include "editor/PageWorkerFixture.h"
#include "editor/undo/UndoManager.h"
#include "foundation/core/VantException.h"

namespace vantplex::test {
namespace {

    // A command that notes what it runs; it can raise, record another command while it runs,
    // and claim a size.
    class TNotingCmd : public TCommandBase {
    public:
        // The counter is optional. With one, it goes up here and down in the destructor, so a test
        // can tell exactly how many commands the manager still holds or has freed.
        TNotingCmd(QString AName, QStringList* ALog, int* AAlive = nullptr)
            : FName(std::move(AName)), FLog(ALog), FAlive(AAlive)
        {
            if (FAlive)
                ++*FAlive;
        }
        ~TNotingCmd() override
        {
            if (FAlive)
                --*FAlive;
        }
        int GetEntryCount() const override { return Entries; }
        // In this class hierarchy Execute is the undo and UnExecute is the redo, the reverse of
        // the usual command pattern. The log texts follow that meaning.
        void Execute() override { Run(QStringLiteral("undo ")); }
        void UnExecute() override { Run(QStringLiteral("redo ")); }
        qint64 ByteSize() const override { return Bytes; }

        // Zero makes the command count as one without a change, which the manager frees instead of
        // keeping.
        int Entries = 1;
        bool Throws = false;
        // The size is only claimed, so budget tests can work with round numbers.
        qint64 Bytes = 100;
        std::function<void()> WhileRunning;

    private:
        void Run(const QString& AWhat)
        {
            *FLog << AWhat + FName;
            // The name is already logged by now, so a command that fails is noted too. The hook
            // runs before the throw, so both can be used on one command.
            if (WhileRunning)
                WhileRunning();
            if (Throws)
                throw TVantException(QStringLiteral("broken ") + FName);
        }
        QString FName;
        // The list and the counter are not owned and must outlive the command, because running it
        // writes to the one and destroying it writes to the other.
        QStringList* FLog;
        int* FAlive;
    };

    const QByteArray KEmptyPage =
        R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1024" )"
        R"(defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls/></vantup>)";

    class UndoManagerTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            PageA = AddPage(KEmptyPage, QStringLiteral("A"));
            PageB = AddPage(KEmptyPage, QStringLiteral("B"));
            // Both pages exist but only A is loaded, so A's history is the current one when a test
            // begins.
            ASSERT_TRUE(Worker->LoadPage(PageA, false, false));
            Manager = Worker->UndoManager();
            // The worker tells its listeners of every undo and redo.
            Worker->OnContentChanged = [this](QObject*, TPageContentChangedType AType) {
                // A redo is reported with the same CcUndo value, so Happened counts undos and
                // redos together.
                if (AType == CcUndo)
                    ++Happened;
            };
        }
        void TearDown() override
        {
            // Tests point these at their own locals; the worker still reports while it goes.
            Worker->OnContentChanged = nullptr;
            // Manager is still null when the load in SetUp failed, and TearDown runs even then.
            if (Manager) {
                Manager->OnUndoHappened = nullptr;
                Manager->OnUndoFailed = nullptr;
            }
            PageWorkerTest::TearDown();
        }
        // The returned pointer belongs to the manager. It is only good while the command is in the
        // history; with recording off, or for a command dropped since, it dangles.
        TNotingCmd* Add(const QString& AName, qint64 ABytes = 100)
        {
            auto cmd = std::make_unique<TNotingCmd>(AName, &Log, &Alive);
            // The size has to be set before the hand-over, because adding a command already
            // applies the memory budget.
            cmd->Bytes = ABytes;
            TNotingCmd* raw = cmd.get();
            Manager->AddCommand(std::move(cmd));
            return raw;
        }
        TVantPage* PageA = nullptr;
        TVantPage* PageB = nullptr;
        TUndoManager* Manager = nullptr;
        QStringList Log;
        int Alive = 0;
        int Happened = 0;
    };

    TEST_F(UndoManagerTest, OnlyAPageWorkerOwnsAManagerOrRunsCommands)
    {
        QObject notAWorker;
        try {
            // The owner is checked in the constructor, so FAIL is reached only if a manager was
            // made for a plain QObject.
            TUndoManager manager(&notAWorker);
            FAIL() << "made a manager without a page worker";
        } catch (const TVantException& e) {
            EXPECT_STREQ(e.what(), "Worker not a TVantPageWorker object.");
        }
        EXPECT_THROW(TUndoManager{nullptr}, TVantException);
        TNotingCmd cmd(QStringLiteral("x"), &Log);
        EXPECT_THROW(cmd.SetPageWorker(&notAWorker), TVantException);

        try {
            Manager->AddCommand(nullptr);
            FAIL();
        } catch (const TVantException& e) {
            EXPECT_STREQ(e.what(), "cmdBase is null");
        }
        // A manager before any page: the command is freed with the failure.
        TUndoManager fresh(Worker);
        // This second manager has had no page made current, so it has no history to put the
        // command in. The worker's own manager is not touched.
        try {
            fresh.AddCommand(std::make_unique<TNotingCmd>(QStringLiteral("y"), &Log, &Alive));
            FAIL();
        } catch (const TVantException& e) {
            EXPECT_STREQ(e.what(), "undo page is null.");
        }
        // The command "y" is the only one given the counter, so zero means the failed call freed
        // it.
        EXPECT_EQ(Alive, 0);
    }

    TEST_F(UndoManagerTest, LoadingAPageMakesItsHistoryCurrentAndBindsCommands)
    {
        // No test code sets the page ID; loading the page through the worker did it.
        EXPECT_EQ(Manager->PageID(), PageA->GetID());
        TNotingCmd* cmd = Add(QStringLiteral("1"));
        EXPECT_EQ(cmd->PageWorker(), Worker);
        EXPECT_TRUE(Manager->CanUndo());
        EXPECT_FALSE(Manager->CanRedo());
    }

    TEST_F(UndoManagerTest, AHundredAndTwentyAdditionsKeepTheNewestNinetyNine)
    {
        for (int i = 0; i < 120; ++i)
            Add(QString::number(i));
        // Header is the number of commands applied, so it equals Count as long as nothing is
        // undone.
        TUndoPage* page = Manager->CurrentPage();
        EXPECT_EQ(page->Count(), 99);
        EXPECT_EQ(page->Header(), 99);
        EXPECT_EQ(Alive, 99);
        // The first 21 are gone: undoing everything reaches command 21 last.
        for (int i = 0; i < 120; ++i)
            Manager->Undo();
        // Of the 120 undos 99 find a command and 21 find none, yet all 120 are reported to the
        // listeners.
        EXPECT_EQ(Log.size(), 99);
        EXPECT_EQ(Log.first(), QStringLiteral("undo 119"));
        EXPECT_EQ(Log.last(), QStringLiteral("undo 21"));
        EXPECT_EQ(Happened, 120);
    }

    TEST_F(UndoManagerTest, AnAdditionAfterUndoDropsTheRedoTail)
    {
        Add(QStringLiteral("1"));
        Add(QStringLiteral("2"));
        Add(QStringLiteral("3"));
        Manager->Undo();
        Manager->Undo();
        EXPECT_TRUE(Manager->CanRedo());
        // With 3 and 2 undone, only 1 is applied. Adding 4 frees both undone commands and leaves
        // the history 1, 4, which is why Count and Alive are 2.
        Add(QStringLiteral("4"));
        EXPECT_FALSE(Manager->CanRedo());
        EXPECT_EQ(Manager->CurrentPage()->Count(), 2);
        EXPECT_EQ(Alive, 2);
        Manager->Undo();
        Manager->Undo();
        Manager->Redo();
        Manager->Redo();
        EXPECT_EQ(Log, QStringList({"undo 3", "undo 2", "undo 4", "undo 1", "redo 1", "redo 4"}));
    }

    TEST_F(UndoManagerTest, UndoWithNothingStillTellsTheWorkersListeners)
    {
        QList<QObject*> senders;
        QList<TPageContentChangedType> types;
        // This replaces the fixture's counting handler and refers to locals, which TearDown's
        // reset makes harmless.
        Worker->OnContentChanged = [&](QObject* ASender, TPageContentChangedType AType) {
            senders << ASender;
            types << AType;
        };
        Manager->Undo();
        Manager->Redo();
        EXPECT_EQ(types, QList<TPageContentChangedType>({CcUndo, CcUndo}));
        // The sender is null for both, so a listener cannot rely on it.
        EXPECT_EQ(senders, QList<QObject*>({nullptr, nullptr}));
    }

    TEST_F(UndoManagerTest, CommandsWithoutChangeOrWhileDisabledAreFreed)
    {
        auto empty = std::make_unique<TNotingCmd>(QStringLiteral("empty"), &Log, &Alive);
        empty->Entries = 0;
        Manager->AddCommand(std::move(empty));
        // While off, the manager frees what it is given, and an undo is not even reported. That
        // differs from an undo on an empty history while it is on.
        Manager->SetEnable(false);
        Add(QStringLiteral("off"));
        EXPECT_FALSE(Manager->CanUndo());
        Manager->Undo();
        EXPECT_EQ(Happened, 0);
        Manager->SetEnable(true);
        EXPECT_EQ(Manager->CurrentPage()->Count(), 0);
        EXPECT_EQ(Alive, 0);

        // An empty page ID keeps the history and leaves recording off.
        Add(QStringLiteral("1"));
        Manager->SetEnable(false);
        // The empty ID is not taken as a page: A stays current with its command, and recording is
        // not switched on.
        Manager->SetPageID(QString());
        EXPECT_EQ(Manager->PageID(), PageA->GetID());
        EXPECT_FALSE(Manager->Enable());
        // Making a page current switches it on again.
        Manager->SetPageID(PageA->GetID());
        EXPECT_TRUE(Manager->Enable());
        // Setting the ID that is already current keeps the existing history instead of starting a
        // new one.
        EXPECT_EQ(Manager->CurrentPage()->Count(), 1);
    }

    TEST_F(UndoManagerTest, SwitchingPagesKeepsEachPagesLists)
    {
        Add(QStringLiteral("a1"));
        Add(QStringLiteral("a2"));
        // This leaves A with two commands and one applied, so the switch has a position to keep as
        // well as a list.
        Manager->Undo();
        ASSERT_TRUE(Worker->LoadPage(PageB, false, false));
        EXPECT_EQ(Manager->PageID(), PageB->GetID());
        EXPECT_FALSE(Manager->CanUndo());
        Add(QStringLiteral("b1"));
        ASSERT_TRUE(Worker->LoadPage(PageA, false, false));
        EXPECT_EQ(Manager->CurrentPage()->Count(), 2);
        EXPECT_EQ(Manager->CurrentPage()->Header(), 1);
        // The redo tail survived the visit to B, so a2 can still be redone.
        Manager->Redo();
        EXPECT_EQ(Log.last(), QStringLiteral("redo a2"));
        EXPECT_EQ(Manager->Page(PageB->GetID())->Count(), 1);
    }

    // Save, then editing steps; whether the page ends unmodified.
    struct TSaveStateCase {
        // Shown only in failure messages. GoogleTest names allow no spaces or commas, so the cases
        // are named by their index instead.
        const char* Name;
        const char* Steps; // a: add, u: undo, r: redo, s: save
        bool Special;
        // True means the page still counts as modified after the last step.
        bool ModifiedAtEnd;
    };

    class UndoSaveStateTest : public UndoManagerTest, public ::testing::WithParamInterface<TSaveStateCase> {};

    TEST_P(UndoSaveStateTest, TheSavedStateClearsTheModifiedFlag)
    {
        const TSaveStateCase& c = GetParam();
        // With this flag set, returning to the saved state does not clear the modified mark, as
        // the second case shows.
        PageA->SetIsSpecialModified(c.Special);
        // The steps start from a save of the empty history, so "saved" first means "no command
        // applied".
        Manager->SetProjectSaveState();
        int n = 0;
        for (const char* step = c.Steps; *step; ++step) {
            // Every step of the user marks the page modified; undo and redo may clear it.
            PageA->SetIsModified(true);
            switch (*step) {
            case 'a':
                Add(QString::number(++n));
                break;
            case 'u':
                Manager->Undo();
                break;
            case 'r':
                Manager->Redo();
                break;
            case 's':
                Manager->SetProjectSaveState();
                break;
            }
        }
        EXPECT_EQ(PageA->GetIsModified(), c.ModifiedAtEnd) << c.Name;
    }

    // A save remembers the newest applied command, or none. In "asur" the save is made with
    // command 1 applied; the undo leaves it and the redo returns to it, so the page is unmodified.
    // In "asuau" command 1 is undone and then freed by the addition of 2. Undoing 2 leaves nothing
    // applied, which looks like the first save but not the last one, so the page stays modified.
    INSTANTIATE_TEST_SUITE_P(
        Cases, UndoSaveStateTest,
        ::testing::Values(TSaveStateCase{"save add undo", "au", false, false},
                          TSaveStateCase{"save add undo, special", "au", true, true},
                          TSaveStateCase{"save add undo redo", "aur", false, true},
                          TSaveStateCase{"saved after an add, undo redo", "asur", false, false},
                          TSaveStateCase{"saved after an add, undo", "asu", false, true},
                          // The saved command went with the redo tail: out of reach.
                          TSaveStateCase{"saved command dropped, undo", "asuau", false, true},
                          TSaveStateCase{"saved command dropped, undo undo", "asuauu", false, true},
                          TSaveStateCase{"saved command dropped, redo", "asuauur", false, true},
                          // The empty history saved, a new command in the freed one's place.
                          TSaveStateCase{"save add undo add undo", "auau", false, false}),
        [](const ::testing::TestParamInfo<TSaveStateCase>& AInfo) { return "Case" + std::to_string(AInfo.index); });

    TEST_F(UndoManagerTest, ACommandThatRecordsWhileRunningChangesNothing)
    {
        Add(QStringLiteral("1"));
        TNotingCmd* second = Add(QStringLiteral("2"));
        // One command is recorded through the helper and one directly, and the manager takes
        // neither. Keeping them would drop the redo tail, and with it the command that is running.
        second->WhileRunning = [this] {
            Add(QStringLiteral("inner"));
            auto cmd = std::make_unique<TNotingCmd>(QStringLiteral("inner2"), &Log, &Alive);
            Manager->AddCommand(std::move(cmd));
        };
        Manager->Undo();
        EXPECT_EQ(Manager->CurrentPage()->Count(), 2);
        EXPECT_EQ(Manager->CurrentPage()->Header(), 1);
        // Only 1 and 2 are alive, so both inner commands were freed at once.
        EXPECT_EQ(Alive, 2);
        // Recording is on again after the run, so later edits are kept.
        EXPECT_TRUE(Manager->Enable());
        // The running command is still there to redo (ASan: nothing freed while it ran).
        Manager->Redo();
        EXPECT_EQ(Manager->CurrentPage()->Header(), 2);
        EXPECT_EQ(Log, QStringList({"undo 2", "redo 2"}));
    }

    TEST_F(UndoManagerTest, AThrowingCommandClearsItsHistoryAndIsReported)
    {
        Add(QStringLiteral("1"));
        // The newest command is the one that fails, so it is the first to run.
        Add(QStringLiteral("2"))->Throws = true;
        QStringList failures;
        QStringList order;
        Manager->OnUndoFailed = [&](TUndoManager*, const QString& AError) {
            failures << AError;
            order << "failed";
        };
        Manager->OnUndoHappened = [&](TUndoManager*) { order << "happened"; };
        Manager->Undo();
        EXPECT_EQ(failures, QStringList({"broken 2"}));
        // The failure is reported first, and the ordinary notice follows even though the undo
        // failed.
        EXPECT_EQ(order, QStringList({"failed", "happened"}));
        // Command 1 goes too, although it did not run: after a half-finished undo the page no
        // longer matches what the older commands expect.
        EXPECT_EQ(Manager->CurrentPage()->Count(), 0);
        EXPECT_EQ(Manager->CurrentPage()->Header(), 0);
        EXPECT_EQ(Alive, 0);
        // Recording goes on afterwards.
        Add(QStringLiteral("3"));
        EXPECT_TRUE(Manager->CanUndo());

        // The same for redo.
        Manager->Undo();
        // Command 3 was undone just before, so this addition frees it and leaves 4 alone in the
        // history.
        TNotingCmd* fourth = Add(QStringLiteral("4"));
        Manager->Undo();
        ASSERT_EQ(failures.size(), 1);
        // The command has been undone without trouble and waits in the redo tail, so the pointer
        // is still good and only the redo will fail.
        fourth->Throws = true;
        Manager->Redo();
        EXPECT_EQ(failures, QStringList({"broken 2", "broken 4"}));
        EXPECT_EQ(Log.last(), QStringLiteral("redo 4"));
        EXPECT_EQ(Manager->CurrentPage()->Count(), 0);
        EXPECT_EQ(Alive, 0);
    }

    // A save made with no command applied: the page is unmodified again only where no
    // command is applied and none was lost on the way.
    TEST_F(UndoManagerTest, ASaveWithNothingAppliedIsOutOfReachOnceTheHistoryLosesTheWayBack)
    {
        // The steps are functions rather than a string of letters because they also need the
        // budget, a clear and failing commands.
        struct TCase {
            const char* Name;
            std::function<void()> Steps;
            bool ModifiedAtEnd;
        };
        const auto undoAll = [this] {
            while (Manager->CanUndo())
                Manager->Undo();
        };
        const TCase cases[] = {
            {"99 additions undone",
             [&] {
                 // The history holds 99 commands, so this is the largest number that can be undone
                 // completely.
                 for (int i = 0; i < 99; ++i)
                     Add(QString::number(i));
                 undoAll();
             },
             false},
            // The 100th addition drops the first: undoing all leaves its change in place.
            {"100 additions undone",
             [&] {
                 for (int i = 0; i < 100; ++i)
                     Add(QString::number(i));
                 undoAll();
             },
             true},
            {"the budget drops the oldest",
             [&] {
                 Add(QStringLiteral("1"));
                 Add(QStringLiteral("2"));
                 // The two commands take 200 bytes, so the budget of 100 drops the older one. Its
                 // change stays on the page, out of reach of undo.
                 Manager->SetMemoryBudget(100);
                 undoAll();
             },
             true},
            // The failing command stopped half way: the page is no saved state.
            {"a failing undo",
             [&] {
                 Add(QStringLiteral("1"))->Throws = true;
                 // The first undo fails and empties the history; the second finds nothing to do.
                 // An empty history alone must not pass for the saved state.
                 Manager->Undo();
                 Manager->Undo();
             },
             true},
            {"cleared with a command applied",
             [&] {
                 Add(QStringLiteral("1"));
                 // The change of the cleared command is still on the page, so having no command
                 // applied no longer means being back at the save.
                 Manager->Clear();
                 Manager->Undo();
             },
             true},
            {"cleared with nothing applied",
             [&] {
                 Add(QStringLiteral("1"));
                 // Here the change is taken back before the clear, so the page really is in its
                 // saved state.
                 Manager->Undo();
                 Manager->Clear();
                 Manager->Undo();
             },
             false},
        };
        // The special flag would keep the page modified even at the saved state and hide the
        // difference between the cases.
        PageA->SetIsSpecialModified(false);
        int n = 0;
        for (const TCase& c : cases) {
            // A fresh history for each case; the worker's page takes the saved-state check.
            Manager->SetPageID(QStringLiteral("case %1").arg(++n));
            // One case lowers the budget to 100, which would otherwise carry over into the cases
            // after it.
            Manager->SetMemoryBudget(TUndoManager::DefaultMemoryBudget);
            Manager->SetProjectSaveState();
            PageA->SetIsModified(true);
            c.Steps();
            Manager->Undo(); // nothing left to undo: the check runs once more
            EXPECT_EQ(PageA->GetIsModified(), c.ModifiedAtEnd) << c.Name;
        }
    }

    TEST_F(UndoManagerTest, ASmallBudgetDropsThePagesLeastRecentlyShownFirst)
    {
        ASSERT_TRUE(Worker->LoadPage(PageA, false, false));
        for (int i = 0; i < 3; ++i)
            Add(QStringLiteral("a%1").arg(i));
        Manager->SetProjectSaveState(); // A's saved command is its newest
        ASSERT_TRUE(Worker->LoadPage(PageB, false, false));
        for (int i = 0; i < 3; ++i)
            Add(QStringLiteral("b%1").arg(i));
        TVantPage* pageC = AddPage(KEmptyPage, QStringLiteral("C"));
        ASSERT_TRUE(Worker->LoadPage(pageC, false, false));
        for (int i = 0; i < 3; ++i)
            Add(QStringLiteral("c%1").arg(i));
        TUndoPage* a = Manager->Page(PageA->GetID());
        TUndoPage* b = Manager->Page(PageB->GetID());
        TUndoPage* c = Manager->CurrentPage();
        // Three pages with three commands of 100 bytes each, all counted against one shared
        // budget.
        EXPECT_EQ(Manager->UsedBytes(), 900);
        EXPECT_EQ(Manager->MemoryBudget(), 64 * 1024 * 1024);

        // Two commands must go to get from 900 to 700. Both come from A, the page shown longest
        // ago, and its oldest go first. The saved command a2 is the one left, so the saved state
        // can still be reached.
        Manager->SetMemoryBudget(750);
        EXPECT_EQ(a->Count(), 1);
        EXPECT_EQ(a->Header(), 1);
        EXPECT_FALSE(a->LastCommandOverflow());
        EXPECT_EQ(b->Count(), 3);
        // The addition brings the total to 800, above 750, so A loses its last command.
        Add(QStringLiteral("c3"));
        EXPECT_EQ(a->Count(), 0);
        // The saved command went: the saved state of A is out of reach.
        EXPECT_TRUE(a->LastCommandOverflow());
        EXPECT_FALSE(a->IsSaveState());
        EXPECT_EQ(b->Count(), 3);
        EXPECT_EQ(c->Count(), 4);
        // A is empty now, so the next to go is the oldest of B. The current page keeps its five
        // commands, and with two left in B the total is 700.
        Add(QStringLiteral("c4"));
        EXPECT_EQ(b->Count(), 2);
        EXPECT_EQ(Manager->UsedBytes(), 700);

        // A command larger than the budget empties the others but stays itself.
        Add(QStringLiteral("big"), 5000);
        EXPECT_EQ(b->Count(), 0);
        // The older commands of the current page give way too, but the newest stays even at 5000
        // bytes against 750. Otherwise the last edit could not be undone.
        EXPECT_EQ(c->Count(), 1);
        EXPECT_EQ(c->Header(), 1);
        Manager->Undo();
        EXPECT_EQ(Log.last(), QStringLiteral("undo big"));
        EXPECT_EQ(Alive, 1);
    }

    TEST_F(UndoManagerTest, TheWorkersRecordsBecomeOneCommandEach)
    {
        // A test maker for property records; lock records get the editor's own command.
        QList<TUndoRecord> made;
        // The maker is set through a free function and outlives this test unless put back, so the
        // previous one is kept for restoring.
        const TUndoCommandMaker previous = SetUndoCommandMaker(UrProperty, [&](const TUndoRecord& ARecord) {
            made << ARecord;
            // The command takes the property's name, so the log later shows which record was
            // undone. With an empty entry list, value(0) gives a default entry instead of failing.
            return std::make_unique<TNotingCmd>(ARecord.Entries.value(0).PropName, &Log, &Alive);
        });
        // The destructor restores the maker even when an ASSERT leaves the test early. The object
        // is declared after made, so the lambda is replaced before the list it refers to is
        // destroyed.
        struct TRestore {
            TUndoCommandMaker Maker;
            ~TRestore() { SetUndoCommandMaker(UrProperty, Maker); }
        } restore{previous};

        ASSERT_TRUE(Worker->LoadPage(AddPage(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" )"
                                             R"(platform="MtDesktop" defaultW="1024" defaultH="768"><controls>)"
                                             R"(<control controlID="B1" controlTypeID="Button" caption="Go" x="10" )"
                                             R"(y="10" w="80" h="30" zOrder="0"/></controls></vantup>)"),
                                     false, false));
        TVantComponent* button = Worker->RootGroup()->GetComByID(QStringLiteral("B1"), false);
        ASSERT_NE(button, nullptr);
        Worker->AddComponentToPropertyCmd(button, QStringLiteral("Caption"), QStringLiteral("Go"),
                                          QStringLiteral("Run"));
        // Equal values record nothing.
        Worker->AddComponentToPropertyCmd(button, QStringLiteral("Caption"), QStringLiteral("Run"),
                                          QStringLiteral("Run"));
        // Numbers and numeric texts compare as numbers.
        Worker->AddComponentToPropertyCmd(button, QStringLiteral("Width"), 80, QStringLiteral("80.0"));
        // The lock is applied first and recorded afterwards; the record alone does not lock the
        // button.
        button->SetIsLocked(true, false);
        Worker->AddComponentToLockCmd(button, LtLock);
        // Of the three property calls only the change from "Go" to "Run" reached the maker: "Run"
        // equals itself, and 80 equals "80.0" as a number.
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made.first().Entries.first().ComID, QStringLiteral("B1"));
        // One command comes from the test's maker and one is the editor's lock command.
        EXPECT_EQ(Manager->CurrentPage()->Count(), 2);
        Manager->Undo();
        EXPECT_FALSE(button->Locked());
        Manager->Undo();
        // The lock was undone first, as the newest, but by a command that does not write to the
        // log, so only the caption appears.
        EXPECT_EQ(Log, QStringList({"undo Caption"}));
    }

} // namespace
} // namespace vantplex::test
