// Runs of random edits on a page with the first kinds, nested groups, a master instance,
// links and interactions, editing inside groups and master instances and switching pages
// between: after each run undoing everything gives back the page (and the content of its
// masters) as it was loaded and redoing everything the page as the run left it. A failure
// prints the seed and the operations, so that the run can be repeated.
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>

#include "editor/undo/GroupingFixture.h"
#include "editor/undo/UndoManager.h"
#include "interactions/InteractiveEntries.h"
#include "support/ModalDriver.h"

namespace vantplex::test {
namespace {

    class UndoRoundTripTest : public GroupingTest {
    protected:
        void LoadFixture()
        {
            // Every run starts from the same master; another page uses it too.
            const QString master = QString::fromUtf8(GroupingMasterInstance("MASTER0", 0, 0, 0));
            Document->MasterModule()->UpdateMaster(QString::fromLatin1(KGroupingMasterID), master, QImage());
            QFile file(FixturePath(QStringLiteral("editor/undo-roundtrip.vbx")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            Other = AddPage(GroupingPage(GroupingMasterInstance("O1", 10, 10, 0)), QStringLiteral("Other"));
            ASSERT_TRUE(Worker->LoadPage(Other, false, false));
            Page = AddPage(file.readAll(), QStringLiteral("Round trip"));
            ASSERT_TRUE(Worker->LoadPage(Page, false, true));
            Manager = Worker->UndoManager();
            // The library holds the master as leaving an instance writes it.
            TVantGroup* instance = nullptr;
            for (TVantComponent* com : Worker->RootGroup()->Items())
                if (com->TypeID() == QLatin1String("Master"))
                    instance = qobject_cast<TVantGroup*>(com);
            ASSERT_TRUE(instance);
            Worker->EditGroup(instance, false);
            Worker->EndEditGroup(instance, false);
            QCoreApplication::processEvents();
            ASSERT_EQ(Manager->CurrentPage()->Count(), 0);
        }
        // Takes out what a run added: its two pages (with their histories' page shown no
        // more) and the masters made during the run, so that long runs stay as fast as
        // short ones.
        void RemoveRunPages(const QStringList& AMastersAtStart)
        {
            Worker->Clear(false, false);
            for (TVantPage* page : {Page, Other}) {
                if (!page)
                    continue;
                Document->MasterModule()->RemoveReferenceByPageID(page->GetID());
                Document->MainModule()->Remove(page, true);
            }
            Page = nullptr;
            Other = nullptr;
            for (const QString& id : MasterIDs())
                if (!AMastersAtStart.contains(id))
                    Document->MasterModule()->RemoveMaster(id);
        }
        // The masters of the library now, by ID.
        QStringList MasterIDs() const
        {
            QStringList ids;
            for (const TVantMasterPage* master : Document->MasterModule()->ToMasterArray())
                ids << master->GetID();
            ids.sort();
            return ids;
        }
        // The page and the whole elements of the masters named, as the library holds them.
        std::string State(const QStringList& AMasterIDs)
        {
            std::string text = Controls();
            for (const QString& id : AMasterIDs) {
                TVantMasterPage* master = Document->MasterModule()->GetMasterByID(id);
                text += "\nmaster " + id.toStdString() + ":\n";
                if (master)
                    text += ElementText(master->GetMasterDocument()->GetMasterCtrlData());
            }
            return text;
        }
        // Whether loading the page would drop an interaction target, which no undo gives
        // back: loading keeps a target only when its component is on the page and not
        // inside a master instance (whose components the master gives).
        bool LoadDropsTargets() const
        {
            const auto kept = [this](const QString& AID) {
                TVantComponent* com = Worker->RootGroup()->GetComByID(AID, true);
                for (TVantComponent* up = com; up && up != Worker->RootGroup(); up = up->ParentGroup())
                    if (up != com && up->TypeID() == QLatin1String("Master"))
                        return false;
                return com != nullptr;
            };
            std::function<bool(TVantComponent*)> drops = [&](TVantComponent* ACom) {
                for (TInteractiveEntry* entry : ACom->InteractiveEntries().Items)
                    for (TInteractiveEvent* event : entry->Data.EventItems)
                        for (TInteractiveBehaviour* behaviour : event->BehaviourItems)
                            for (TInteractiveTarget* target : behaviour->TargetItems)
                                if (!kept(target->TargetID))
                                    return true;
                if (auto* group = qobject_cast<TVantGroup*>(ACom))
                    for (TVantComponent* child : group->Items())
                        if (drops(child))
                            return true;
                return false;
            };
            for (TVantComponent* com : Worker->RootGroup()->Items())
                if (drops(com))
                    return true;
            return false;
        }
        // Whether a master instance is being edited.
        bool InsideMaster() const
        {
            for (TVantComponent* group = Active(); group && group != Worker->RootGroup(); group = group->ParentGroup())
                if (group->TypeID() == QLatin1String("Master"))
                    return true;
            return false;
        }
        // The event loop runs between the user's steps: a master left shows the page again.
        void Settle() { QCoreApplication::processEvents(); }

        int Pick(int ACount) { return ACount > 0 ? int(Random.bounded(quint32(ACount))) : 0; }
        // Two picks in this order: the order in which a call's arguments are evaluated
        // differs between compilers, and a run must not.
        QPointF PickPoint(int AWidth, int AHeight, int AShift)
        {
            const int x = Pick(AWidth) - AShift;
            const int y = Pick(AHeight) - AShift;
            return QPointF(x, y);
        }
        TVantGroup* Active() const { return Worker->ActiveGroup(); }
        // A child of the active group of the kind (any kind when empty), nullptr when none.
        TVantComponent* PickChild(const QString& AKind = QString())
        {
            QList<TVantComponent*> found;
            for (TVantComponent* com : Active()->Items())
                if (AKind.isEmpty() || com->TypeID() == AKind)
                    found << com;
            return found.isEmpty() ? nullptr : found.at(Pick(int(found.size())));
        }
        void SelectOnly(TVantComponent* ACom)
        {
            Active()->SelNone();
            Active()->SelOneItem(ACom);
        }
        // One editing step as the page editor's frame records it.
        void RecordValues(TVantComponent* ACom, const char* AProp1, const QVariant& AOld1, const char* AProp2,
                          const QVariant& AOld2)
        {
            TUndoRecord record;
            record.Kind = UrProperty;
            for (const auto& [name, old] : {std::pair{AProp1, AOld1}, std::pair{AProp2, AOld2}}) {
                TUndoEntry entry = UndoEntryOf(ACom, false);
                entry.PropName = QString::fromLatin1(name);
                entry.OldValue = old;
                entry.NewValue = ACom->GetComponentPropValue(entry.PropName);
                record.Entries << entry;
            }
            Worker->AddUndoRecord(record);
        }

        // Does one random operation that applies; returns what it did.
        QString Step()
        {
            for (int attempt = 0; attempt < 20; ++attempt) {
                const QString done = TryStep(Pick(18));
                Settle();
                if (!done.isEmpty())
                    return done;
            }
            return QStringLiteral("nothing");
        }
        QString TryStep(int AKind)
        {
            TVantComponent* com = PickChild();
            switch (AKind) {
            case 0: {
                if (!com)
                    return {};
                const QPointF old = com->Position();
                com->SetPosition(old + PickPoint(81, 81, 40));
                RecordValues(com, "X", old.x(), "Y", old.y());
                return QStringLiteral("move ") + com->ID();
            }
            case 1: {
                // Texts that size themselves follow their text, not the frame.
                if (!com || qobject_cast<TVantGroup*>(com) || com->IsAutoSize())
                    return {};
                const QSizeF old = com->Size();
                com->SetWidth(float(old.width() + Pick(41) - 10));
                com->SetHeight(float(old.height() + Pick(21) - 5));
                RecordValues(com, "Width", old.width(), "Height", old.height());
                return QStringLiteral("resize ") + com->ID();
            }
            case 2: {
                if (!com)
                    return {};
                const QVariant old = com->GetComponentPropValue(QStringLiteral("Caption"));
                const QString caption = QStringLiteral("c%1").arg(++FCounter);
                com->SetComponentPropValue(QStringLiteral("Caption"), caption);
                Worker->AddComponentToPropertyCmd(com, QStringLiteral("Caption"), old, caption);
                return QStringLiteral("caption ") + com->ID();
            }
            case 3: {
                const QString kind = Pick(2) ? QStringLiteral("Button") : QStringLiteral("Label");
                TVantComponent* made = Active()->CreateNewCom(kind, PickPoint(400, 300, 0), true);
                return made ? QStringLiteral("add ") + made->ID() : QString();
            }
            case 4: {
                if (!com)
                    return {};
                const QString id = com->ID();
                SelectOnly(com);
                Active()->DeleteSelComs(true);
                return QStringLiteral("delete ") + id;
            }
            case 5: {
                if (!com)
                    return {};
                SelectOnly(com);
                Worker->Clone(QPointF(20, 20));
                return QStringLiteral("clone ") + com->ID();
            }
            case 6: {
                if (!com)
                    return {};
                SelectOnly(com);
                Active()->LockComs();
                return QStringLiteral("lock ") + com->ID();
            }
            case 7: {
                if (!com)
                    return {};
                SelectOnly(com);
                const auto mode = TComsZOrderMode(Pick(4));
                Active()->ChangeComsZOrder(mode);
                return QStringLiteral("z-order %1 ").arg(int(mode)) + com->ID();
            }
            case 8: {
                if (Active()->Items().size() < 3)
                    return {};
                Active()->SelNone();
                QStringList ids;
                // Now and then a group of one.
                const int count = Pick(4) == 0 ? 1 : 2;
                while (ids.size() < count) {
                    TVantComponent* next = PickChild();
                    if (!ids.contains(next->ID())) {
                        Active()->AddComToSelItems(next);
                        ids << next->ID();
                    }
                }
                Active()->SelCurrentItems();
                Worker->Group(true, QString());
                return QStringLiteral("group ") + ids.join(QLatin1Char(','));
            }
            case 9:
            case 10: {
                TVantComponent* group = PickChild(QStringLiteral("__group__"));
                if (!group)
                    return {};
                if (AKind == 10) {
                    Worker->EditGroup(qobject_cast<TVantGroup*>(group), true);
                    return QStringLiteral("enter ") + group->ID();
                }
                const QString id = group->ID();
                SelectOnly(group);
                Worker->UnGroup(true, true);
                return QStringLiteral("ungroup ") + id;
            }
            case 11: {
                if (!Worker->ActiveGroupIsInEdit())
                    return {};
                TVantComponent* inner = PickChild();
                if (inner) {
                    // A move inside before leaving.
                    const QPointF old = inner->Position();
                    inner->SetPosition(old + PickPoint(61, 61, 30));
                    RecordValues(inner, "X", old.x(), "Y", old.y());
                }
                const QString id = Active()->ID();
                Worker->EndEditGroup(Active(), true);
                return QStringLiteral("move inside and leave ") + id;
            }
            case 12: {
                if (Worker->ActiveGroupIsInEdit() || !com || com->TypeID() == QLatin1String("Master"))
                    return {};
                const QString id = com->ID();
                SelectOnly(com);
                TVantComponent* instance = Worker->Master(true, QString());
                return instance ? QStringLiteral("master ") + id : QString();
            }
            case 13: {
                TVantComponent* instance = PickChild(QStringLiteral("Master"));
                if (!instance)
                    return {};
                const QString id = instance->ID();
                SelectOnly(instance);
                Worker->UnMaster(true, true);
                return QStringLiteral("unmaster ") + id;
            }
            case 14: {
                QList<TVantComponent*> locked;
                for (TVantComponent* child : Active()->Items())
                    if (child->Locked())
                        locked << child;
                if (locked.isEmpty())
                    return {};
                TVantComponent* unlocked = locked.at(Pick(int(locked.size())));
                Active()->UnLockCom(unlocked, true);
                return QStringLiteral("unlock ") + unlocked->ID();
            }
            case 15: {
                if (!com)
                    return {};
                SelectOnly(com);
                Active()->LockComsSizeSwitch();
                return QStringLiteral("size lock ") + com->ID();
            }
            case 16: {
                auto* instance = qobject_cast<TVantGroup*>(PickChild(QStringLiteral("Master")));
                if (!instance)
                    return {};
                Worker->EditGroup(instance, true);
                return QStringLiteral("enter master ") + instance->ID();
            }
            case 17: {
                // Leaving the page leaves the groups entered, each level recorded. Known
                // limit: a target dropped by loading stays dropped after undo.
                if (LoadDropsTargets())
                    return {};
                if (!Worker->LoadPage(Other, false, true) || !Worker->LoadPage(Page, false, true))
                    return {};
                return QStringLiteral("switch pages");
            }
            }
            return {};
        }

        QRandomGenerator Random;
        int FCounter = 0;
        TVantPage* Other = nullptr;
    };

    // The first line where two page texts differ, with the lines around it.
    std::string RoundTripFirstDifference(const std::string& AExpected, const std::string& AActual)
    {
        const QStringList expected = QString::fromStdString(AExpected).split(QLatin1Char('\n'));
        const QStringList actual = QString::fromStdString(AActual).split(QLatin1Char('\n'));
        qsizetype line = 0;
        while (line < expected.size() && line < actual.size() && expected.at(line) == actual.at(line))
            ++line;
        const qsizetype from = std::max<qsizetype>(0, line - 3);
        std::string text = "first difference at line " + std::to_string(line + 1) + "\n  expected:\n";
        for (qsizetype i = from; i < std::min(expected.size(), line + 3); ++i)
            text += "    " + expected.at(i).toStdString() + "\n";
        text += "  actual:\n";
        for (qsizetype i = from; i < std::min(actual.size(), line + 3); ++i)
            text += "    " + actual.at(i).toStdString() + "\n";
        return text;
    }

    // Seeds to run instead of the fixed ones, for a wide search by hand:
    // VANTPLEX_UNDO_SEEDS="1-500" or "1234,118785".
    QList<quint32> RoundTripSeedsFromEnvironment()
    {
        QList<quint32> seeds;
        const QString text = qEnvironmentVariable("VANTPLEX_UNDO_SEEDS");
        for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList range = part.split(QLatin1Char('-'));
            const quint32 first = range.first().trimmed().toUInt();
            const quint32 last = range.size() > 1 ? range.at(1).trimmed().toUInt() : first;
            for (quint32 seed = first; seed <= last; ++seed)
                seeds << seed;
        }
        return seeds;
    }

    TEST_F(UndoRoundTripTest, RunsOfRandomEditsUndoAndRedoWhole)
    {
        QList<quint32> seeds = RoundTripSeedsFromEnvironment();
        const bool search = !seeds.isEmpty();
        if (!search)
            seeds = {20261215, 7, 1234, 99, 31337, 4242, 8080, 65521, 118785, 21, 143, 20164};
        QStringList failed;
        // The other page's instance shares the master: entering it asks, and goes on.
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        for (const quint32 seed : std::as_const(seeds)) {
            LoadFixture();
            Random.seed(seed);
            const QStringList masters = MasterIDs();
            const std::string start = State(masters);
            QStringList operations;
            // With VANTPLEX_UNDO_TRACE set, the page after each operation, to name the
            // first undo step that does not give it back.
            const bool trace = qEnvironmentVariableIsSet("VANTPLEX_UNDO_TRACE");
            struct TTracePoint {
                int Operation;
                QStringList Masters;
                std::string State;
            };
            std::map<int, TTracePoint> pages;
            for (int i = 0; i < 30; ++i) {
                operations << Step();
                // Known limit: undoing the leaving of a master enters it again and gives the
                // library back its master, but the master's other instances on the page keep
                // what the leaving showed them until the entering is undone too; the pages
                // inside a master are not compared.
                if (trace && !InsideMaster())
                    pages[Manager->CurrentPage()->Header()] = {i, MasterIDs(), State(MasterIDs())};
                else if (trace)
                    pages.erase(Manager->CurrentPage()->Header());
            }
            const QStringList mastersAtEnd = MasterIDs();
            const std::string end = State(mastersAtEnd);
            const std::string story = "seed " + std::to_string(seed) + ", operations:\n  " +
                operations.join(QStringLiteral("\n  ")).toStdString();

            bool passed = true;
            while (Manager->CanUndo()) {
                const int header = Manager->CurrentPage()->Header();
                Manager->Undo();
                Settle();
                const auto page = pages.find(Manager->CurrentPage()->Header());
                if (!passed || page == pages.end())
                    continue;
                const std::string now = State(page->second.Masters);
                if (now != page->second.State) {
                    const auto undone = pages.find(header);
                    ADD_FAILURE() << "undo from step " << header << " ("
                                  << (undone != pages.end() ? operations.at(undone->second.Operation).toStdString()
                                                            : std::string("?"))
                                  << ") to the page after operation " << page->second.Operation << " ("
                                  << operations.at(page->second.Operation).toStdString()
                                  << "): " << RoundTripFirstDifference(page->second.State, now);
                    passed = false;
                }
            }
            const std::string undone = State(masters);
            if (undone != start) {
                ADD_FAILURE() << "undo all: " << RoundTripFirstDifference(start, undone) << story
                              << (trace ? "" : "\n(VANTPLEX_UNDO_TRACE=1 names the first step that fails)");
                passed = false;
            }
            while (Manager->CanRedo()) {
                Manager->Redo();
                Settle();
                const auto page = pages.find(Manager->CurrentPage()->Header());
                if (!passed || page == pages.end())
                    continue;
                const std::string now = State(page->second.Masters);
                if (now != page->second.State) {
                    ADD_FAILURE() << "redo to step " << Manager->CurrentPage()->Header()
                                  << " (the page after operation " << page->second.Operation << ", "
                                  << operations.at(page->second.Operation).toStdString()
                                  << "): " << RoundTripFirstDifference(page->second.State, now);
                    passed = false;
                }
            }
            const std::string redone = State(mastersAtEnd);
            if (passed && redone != end) {
                ADD_FAILURE() << "redo all: " << RoundTripFirstDifference(end, redone) << story;
                passed = false;
            }

            // An undo then a new operation leaves nothing to redo (an add: a random
            // operation may change nothing, a move by (0, 0), and record nothing).
            Manager->Undo();
            Settle();
            if (!Manager->CanRedo()) {
                ADD_FAILURE() << "nothing to redo after an undo\n" << story;
                passed = false;
            }
            operations << TryStep(3);
            Settle();
            if (Manager->CanRedo()) {
                ADD_FAILURE() << "a new operation after an undo left something to redo\n" << story;
                passed = false;
            }
            RemoveRunPages(masters);
            if (!passed) {
                failed << QString::number(seed);
                if (!search)
                    return;
            }
        }
        if (search)
            std::cout << "seeds run: " << seeds.size() << ", failed: " << failed.join(QLatin1Char(',')).toStdString()
                      << "\n";
    }

} // namespace
} // namespace vantplex::test
