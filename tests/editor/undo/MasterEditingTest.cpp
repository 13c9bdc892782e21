// Editing inside master instances and groups around the undo history: what deleting and
// undoing leave of the edited group, leaving a master (its update, the page shown again
// once the step is over), switching pages while inside one, and the history stepping
// through entering and leaving without asking or entering groups of its own.
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "editor/undo/GroupingFixture.h"
#include "support/ModalDriver.h"

namespace vantplex::test {
namespace {

    const char* const KTwoChildMasterID = "A9000000-0000-4000-8000-0000000000F2";

    // An instance of the master with two buttons (T1, T2) side by side.
    QByteArray TwoChildInstance(const char* AID, int AX, int AY, int AZOrder)
    {
        const QByteArray extra = QByteArray("masterID=\"") + KTwoChildMasterID + "\"";
        return GroupingGroup("Master", AID, AX, AY, 180, 30, AZOrder,
                             GroupingButton("T1", 0, 0, 0) + GroupingButton("T2", 100, 0, 1), extra.constData());
    }

    class MasterEditingTest : public GroupingTest {
    protected:
        void SetUp() override
        {
            GroupingTest::SetUp();
            Document->MasterModule()->AddMaster(QString::fromUtf8(TwoChildInstance("MASTER2", 0, 0, 0)), QImage());
        }
        // The master's element in the project's master library.
        pugi::xml_node MasterData(const char* AMasterID) const
        {
            return Document->MasterModule()
                ->GetMasterByID(QString::fromLatin1(AMasterID))
                ->GetMasterDocument()
                ->GetMasterCtrlData();
        }
        // Leaves the edited instance as the user does and waits until the page is shown
        // again; the instance stays usable until then.
        void LeaveInstanceAndWaitForReload()
        {
            QPointer<TVantGroup> instance = Worker->ActiveGroup();
            ASSERT_TRUE(instance);
            Worker->EndEditGroup(instance, true);
            ASSERT_TRUE(instance) << "the page was shown again while the step still held the instance";
            EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>({instance.data()}));
            EXPECT_TRUE(QTest::qWaitFor([&] { return instance.isNull(); }, 20000));
        }
    };

    // Deleting and undoing inside a master instance never dissolves it: the instance keeps
    // its place, the history goes back and forth exactly, and leaving it afterwards
    // updates the master and shows the page again, the components keeping their IDs.
    TEST_F(MasterEditingTest, StepsInsideAMasterKeepTheInstanceAndRoundTrip)
    {
        struct TCase {
            const char* Name;
            const char* Instance;
            std::function<void()> Step;
            int ChildrenAfter;
        };
        // Undoing the add leaves the one-child master with one child.
        const QList<TCase> cases{
            {"an add, undone", "M1",
             [this] { Worker->ActiveGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(200, 400), true); }, 2},
            {"deleting one of two children", "M2",
             [this] {
                 Select({Worker->ActiveGroup()->Items().first()->ID()});
                 Worker->ActiveGroup()->DeleteSelComs(true);
             },
             1},
            {"deleting every child", "M2",
             [this] {
                 QStringList all;
                 for (TVantComponent* com : Worker->ActiveGroup()->Items())
                     all << com->ID();
                 Select(all);
                 Worker->ActiveGroup()->DeleteSelComs(true);
             },
             0},
        };
        // The pages of the cases before use the masters too: entering asks, and goes on.
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            Load(GroupingMasterInstance("M1", 10, 300, 0) + TwoChildInstance("M2", 300, 300, 1));
            const QString id = QString::fromLatin1(c.Instance);
            QPointer<TVantGroup> instance = GroupOf(id);
            Worker->EditGroup(instance, true);
            ASSERT_EQ(Worker->ActiveGroup(), instance.data());
            const std::string entered = Controls();
            c.Step();
            ASSERT_TRUE(instance);
            EXPECT_EQ(instance->Items().size(), c.ChildrenAfter);
            const std::string after = Controls();
            for (int round = 0; round < 2; ++round) {
                Manager->Undo();
                ASSERT_TRUE(instance);
                EXPECT_EQ(Worker->ActiveGroup(), instance.data());
                EXPECT_EQ(Controls(), entered);
                Manager->Redo();
                ASSERT_TRUE(instance);
                EXPECT_EQ(Worker->ActiveGroup(), instance.data());
                EXPECT_EQ(Controls(), after);
            }
            // The add goes again: the master is left with one child.
            if (c.ChildrenAfter == 2)
                Manager->Undo();
            const QStringList ids = IDs(instance);
            LeaveInstanceAndWaitForReload();
            ASSERT_TRUE(GroupOf(id));
            EXPECT_EQ(GroupOf(id)->TypeID(), QStringLiteral("Master"));
            EXPECT_EQ(IDs(GroupOf(id)), ids);
            EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
            Worker->Clear(false, false);
        }
    }

    // Switching to another page while inside a master updates the master first: the
    // edits reach the library and come back when the page is shown again.
    TEST_F(MasterEditingTest, SwitchingPagesInsideAMasterKeepsItsEdits)
    {
        Load(GroupingMasterInstance("M1", 10, 300, 0));
        TVantPage* other = AddPage(GroupingPage(GroupingButton("Z", 10, 10, 0)), QStringLiteral("Other"));
        Worker->EditGroup(GroupOf("M1"), true);
        GroupOf("M1")->Items().first()->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("changed"));

        ASSERT_TRUE(Worker->LoadPage(other, false, true));
        EXPECT_NE(ElementText(MasterData(KGroupingMasterID)).find("changed"), std::string::npos);
        // Nothing queued for the page left runs on this one.
        QCoreApplication::processEvents();
        EXPECT_EQ(Worker->CurrentPage(), other);
        ASSERT_TRUE(Com("Z"));

        ASSERT_TRUE(Worker->LoadPage(Page, false, true));
        ASSERT_TRUE(GroupOf("M1"));
        ASSERT_EQ(GroupOf("M1")->Items().size(), 1);
        EXPECT_EQ(GroupOf("M1")->Items().first()->GetComponentPropValue(QStringLiteral("Caption")).toString(),
                  QStringLiteral("changed"));
    }

    // A move and a new caption inside a master shared with other pages, left and then
    // undone step by step: the history finds the master's button again after the page was
    // shown anew, asks nothing, and keeps the master in step with the page both ways.
    TEST_F(MasterEditingTest, EditsInsideAMasterUndoAfterLeavingWithoutAsking)
    {
        Load(GroupingMasterInstance("M1", 10, 300, 0));
        TVantPage* other = AddPage(QByteArray(), QStringLiteral("Other"));
        ASSERT_TRUE(Worker->SavePageComsData(false));
        Document->MasterModule()->RefreshReference(other->GetID(), {{QString::fromLatin1(KGroupingMasterID), 1}});
        int asked = 0;
        TScopedAlertResponder responder([&](const TAlertRequest&) {
            ++asked;
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        const auto masterCaption = [this] {
            return XmlAttrText(MasterData(KGroupingMasterID)
                                   .select_node(".//control[@controlTypeID='Button']")
                                   .node()
                                   .attribute("caption"));
        };
        const auto button = [this] { return GroupOf("M1")->Items().first(); };
        const QPointF start = button()->LocalToAbsolute(QPointF(0, 0));

        Worker->EditGroup(GroupOf("M1"), true);
        ASSERT_EQ(asked, 1);
        const QString buttonID = button()->ID();
        TUndoRecord record;
        record.Kind = UrProperty;
        const QPointF old = button()->Position();
        button()->SetPosition(old + QPointF(25, 15));
        button()->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("moved"));
        for (const auto& [name, value] : {std::pair{"X", QVariant(old.x())}, std::pair{"Y", QVariant(old.y())},
                                          std::pair{"Caption", QVariant(QStringLiteral("MB"))}}) {
            TUndoEntry entry = UndoEntryOf(button(), false);
            entry.PropName = QString::fromLatin1(name);
            entry.OldValue = value;
            entry.NewValue = button()->GetComponentPropValue(entry.PropName);
            record.Entries << entry;
        }
        Worker->AddUndoRecord(record);
        LeaveInstanceAndWaitForReload();
        ASSERT_EQ(Commands(), 3);
        EXPECT_EQ(masterCaption(), QStringLiteral("moved"));
        // The page was shown again: the button is there under its ID.
        ASSERT_TRUE(Com(buttonID));
        EXPECT_EQ(button()->LocalToAbsolute(QPointF(0, 0)), start + QPointF(25, 15));

        for (int i = 0; i < 3; ++i)
            Manager->Undo();
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        ASSERT_TRUE(Com(buttonID));
        EXPECT_EQ(button()->LocalToAbsolute(QPointF(0, 0)), start);
        EXPECT_EQ(button()->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("MB"));
        EXPECT_EQ(masterCaption(), QStringLiteral("MB"));
        for (int i = 0; i < 3; ++i)
            Manager->Redo();
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        EXPECT_EQ(button()->LocalToAbsolute(QPointF(0, 0)), start + QPointF(25, 15));
        EXPECT_EQ(button()->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("moved"));
        EXPECT_EQ(masterCaption(), QStringLiteral("moved"));
        EXPECT_EQ(asked, 1);
        // Undo and redo show nothing again on their own.
        QCoreApplication::processEvents();
        EXPECT_EQ(button()->ID(), buttonID);
    }

    // Leaving one master shows the page again: instances of other masters keep their
    // components' IDs, so what was done inside them earlier still undoes and redoes.
    TEST_F(MasterEditingTest, LeavingOneMasterKeepsWhatWasDoneInsideAnotherUndoable)
    {
        Load(GroupingMasterInstance("M1", 10, 300, 0) + TwoChildInstance("M2", 300, 300, 1));
        const auto controls = [this] { return Controls(); };
        const std::string first = controls();
        const auto caption = [this](const char* AInstance, const QString& AText) {
            TVantComponent* button = GroupOf(AInstance)->Items().first();
            const QVariant old = button->GetComponentPropValue(QStringLiteral("Caption"));
            button->SetComponentPropValue(QStringLiteral("Caption"), AText);
            Worker->AddComponentToPropertyCmd(button, QStringLiteral("Caption"), old, AText);
        };
        for (const char* id : {"M2", "M1"}) {
            Worker->EditGroup(GroupOf(id), true);
            caption(id, QStringLiteral("edited ") + QString::fromLatin1(id));
            LeaveInstanceAndWaitForReload();
        }
        const std::string last = controls();
        const int steps = Commands();
        ASSERT_EQ(steps, 6);
        for (int i = 0; i < steps; ++i)
            Manager->Undo();
        EXPECT_EQ(controls(), first);
        for (int i = 0; i < steps; ++i)
            Manager->Redo();
        EXPECT_EQ(controls(), last);
    }

    // Two instances of one master, each edited inside and left, with pages switched in
    // between: every instance's components keep their IDs through the master's updates
    // and the loads, so the history undoes and redoes all of it exactly, the master too.
    TEST_F(MasterEditingTest, EditsInsideInstancesOfOneMasterUndoAcrossUpdatesAndPageSwitches)
    {
        Load(TwoChildInstance("M2", 10, 300, 0) + TwoChildInstance("M3", 300, 300, 1));
        TVantPage* other = AddPage(GroupingPage(GroupingButton("Z", 10, 10, 0)), QStringLiteral("Other"));
        const auto switchPages = [&] {
            ASSERT_TRUE(Worker->LoadPage(other, false, true));
            ASSERT_TRUE(Worker->LoadPage(Page, false, true));
        };
        // The page and the master's components (the master's own element is the last
        // instance left).
        const auto state = [this] {
            return Controls() +
                ElementText(MasterData(KTwoChildMasterID).child("controlProperties").child("groupChildrenDescriptors"));
        };
        // The library holds the master as a leaving writes it.
        QPointer<TVantGroup> instance = GroupOf("M2");
        Worker->EditGroup(instance, false);
        Worker->EndEditGroup(instance, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return instance.isNull(); }, 20000));
        ASSERT_EQ(Commands(), 0);
        switchPages();
        const QStringList ids = IDs(GroupOf("M2")) + IDs(GroupOf("M3"));
        const std::string first = state();
        const auto caption = [this](const char* AInstance, int AChild, const QString& AText) {
            TVantComponent* button = GroupOf(AInstance)->Items().at(AChild);
            const QVariant old = button->GetComponentPropValue(QStringLiteral("Caption"));
            button->SetComponentPropValue(QStringLiteral("Caption"), AText);
            Worker->AddComponentToPropertyCmd(button, QStringLiteral("Caption"), old, AText);
        };
        Worker->EditGroup(GroupOf("M3"), true);
        caption("M3", 0, QStringLiteral("edited in M3"));
        LeaveInstanceAndWaitForReload();
        switchPages();
        EXPECT_EQ(IDs(GroupOf("M2")) + IDs(GroupOf("M3")), ids);
        Worker->EditGroup(GroupOf("M2"), true);
        caption("M2", 1, QStringLiteral("edited in M2"));
        Worker->ActiveGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(40, 360), true);
        LeaveInstanceAndWaitForReload();
        switchPages();
        EXPECT_EQ(GroupOf("M3")->Items().size(), 3);
        EXPECT_EQ(IDs(GroupOf("M2")).mid(0, 2) + IDs(GroupOf("M3")).mid(0, 2), ids);
        const std::string last = state();
        const int steps = Commands();
        ASSERT_EQ(steps, 7);
        // The user's steps come one by one from the event loop, which shows the page again
        // after a step that changed a master.
        for (int i = 0; i < steps; ++i) {
            Manager->Undo();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(state(), first);
        switchPages();
        EXPECT_EQ(state(), first);
        for (int i = 0; i < steps; ++i) {
            Manager->Redo();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(state(), last);
    }

    // A master shown on two pages, edited on the first and left, the other page looked at
    // and the first shown again: two undos give back the child's place, the master's element
    // in the library exactly as it was, and the other page shows it so; redoing all gives
    // back the edited master the same way.
    TEST_F(MasterEditingTest, UndoAcrossAMastersUpdateGivesTheLibraryAndEveryPageBack)
    {
        Load(TwoChildInstance("M2", 10, 300, 0));
        TVantPage* pageA = Page;
        TVantPage* pageB = AddPage(GroupingPage(TwoChildInstance("B2", 40, 40, 0)), QStringLiteral("B"));
        Document->MasterModule()->RefreshReference(pageB->GetID(), {{QString::fromLatin1(KTwoChildMasterID), 1}});
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        const auto master = [this] { return ElementText(MasterData(KTwoChildMasterID)); };
        // The library holds the master as a leaving writes it (with its areas).
        {
            QPointer<TVantGroup> instance = GroupOf("M2");
            Worker->EditGroup(instance, false);
            Worker->EndEditGroup(instance, false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return instance.isNull(); }, 20000));
            ASSERT_EQ(Commands(), 0);
        }
        // Page B as it shows the master.
        const auto pageBControls = [&] {
            EXPECT_TRUE(Worker->LoadPage(pageB, false, true));
            Page = pageB;
            const std::string text = Controls();
            Page = pageA;
            EXPECT_TRUE(Worker->LoadPage(pageA, false, true));
            return text;
        };
        const std::string originalMaster = master();
        const std::string originalB = pageBControls();
        const auto child = [this] { return GroupOf("M2")->Items().first(); };
        const QPointF start = child()->LocalToAbsolute(QPointF(0, 0));

        Worker->EditGroup(GroupOf("M2"), true);
        const QPointF old = child()->Position();
        child()->SetPosition(old + QPointF(30, 20));
        TUndoRecord record;
        record.Kind = UrProperty;
        for (const auto& [name, value] : {std::pair{"X", old.x()}, std::pair{"Y", old.y()}}) {
            TUndoEntry entry = UndoEntryOf(child(), false);
            entry.PropName = QString::fromLatin1(name);
            entry.OldValue = value;
            entry.NewValue = child()->GetComponentPropValue(entry.PropName);
            record.Entries << entry;
        }
        Worker->AddUndoRecord(record);
        LeaveInstanceAndWaitForReload();
        const std::string editedMaster = master();
        ASSERT_NE(editedMaster, originalMaster);
        const std::string editedB = pageBControls();
        ASSERT_NE(editedB, originalB);
        ASSERT_EQ(Commands(), 3);

        for (int i = 0; i < 2; ++i) {
            Manager->Undo();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(child()->LocalToAbsolute(QPointF(0, 0)), start);
        EXPECT_EQ(master(), originalMaster);
        Manager->Undo();
        QCoreApplication::processEvents();
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        EXPECT_EQ(master(), originalMaster);
        EXPECT_EQ(pageBControls(), originalB);
        EXPECT_EQ(child()->LocalToAbsolute(QPointF(0, 0)), start);

        for (int i = 0; i < 3; ++i) {
            Manager->Redo();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        EXPECT_EQ(master(), editedMaster);
        EXPECT_EQ(child()->LocalToAbsolute(QPointF(0, 0)), start + QPointF(30, 20));
        EXPECT_EQ(pageBControls(), editedB);
    }

    // A master changed on another page after it was left here keeps that change: undoing
    // the leaving here enters the instance again without taking the library back.
    TEST_F(MasterEditingTest, UndoingALeavingKeepsAChangeMadeSinceOnAnotherPage)
    {
        Load(TwoChildInstance("M2", 10, 300, 0));
        TVantPage* pageA = Page;
        TVantPage* pageB = AddPage(GroupingPage(TwoChildInstance("B2", 40, 40, 0)), QStringLiteral("B"));
        Document->MasterModule()->RefreshReference(pageB->GetID(), {{QString::fromLatin1(KTwoChildMasterID), 1}});
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        const auto master = [this] { return ElementText(MasterData(KTwoChildMasterID)); };
        const auto addButtonInside = [this](const char* AInstance, QPointF APlace) {
            Worker->EditGroup(GroupOf(QString::fromLatin1(AInstance)), true);
            ASSERT_TRUE(Worker->ActiveGroup()->CreateNewCom(QStringLiteral("Button"), APlace, true));
            LeaveInstanceAndWaitForReload();
        };
        addButtonInside("M2", QPointF(20, 310));
        const std::string leftOnA = master();
        ASSERT_TRUE(Worker->LoadPage(pageB, false, true));
        Page = pageB;
        addButtonInside("B2", QPointF(50, 50));
        const std::string changedOnB = master();
        ASSERT_NE(changedOnB, leftOnA);
        ASSERT_TRUE(Worker->LoadPage(pageA, false, true));
        Page = pageA;

        Manager->Undo();
        QCoreApplication::processEvents();
        EXPECT_EQ(Worker->ActiveGroup(), GroupOf("M2"));
        EXPECT_EQ(master(), changedOnB);
    }

    // Every step back and forth across a master's update leaves each component's link and
    // interaction entry covering the component as it is, the instances (of two sizes, one
    // growing with its update) included: no default rectangle comes back.
    TEST_F(MasterEditingTest, UndoAcrossAMastersUpdateKeepsLinkAreasAtTheComponentsSize)
    {
        Load(TwoChildInstance("M2", 10, 300, 0) + TwoChildInstance("M3", 300, 300, 1) +
             GroupingMasterInstance("M1", 10, 100, 2));
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        const auto checkAreas = [this](const char* AWhen) {
            SCOPED_TRACE(AWhen);
            std::function<void(TVantComponent*)> check = [&](TVantComponent* ACom) {
                // A group being edited spans the page; its areas wait for its leaving.
                auto* group = qobject_cast<TVantGroup*>(ACom);
                if (group && group->IsEditing()) {
                    for (TVantComponent* child : group->Items())
                        check(child);
                    return;
                }
                const QRectF whole = ACom->GetPaddingRect();
                if (TVantLink* link = ACom->Links().Items().First()) {
                    EXPECT_EQ(link->Area.Coords, whole) << "link of " << ACom->ID().toStdString();
                }
                if (TInteractiveEntry* entry = ACom->InteractiveEntries().Items.First()) {
                    EXPECT_EQ(entry->Area.Coords, whole) << "entry of " << ACom->ID().toStdString();
                }
                if (group)
                    for (TVantComponent* child : group->Items())
                        check(child);
            };
            for (TVantComponent* com : Worker->RootGroup()->Items())
                check(com);
        };
        checkAreas("loaded");
        // A child moved out of the instance's frame: leaving makes the instance larger.
        Worker->EditGroup(GroupOf("M2"), true);
        TVantComponent* child = GroupOf("M2")->Items().at(1);
        const QPointF old = child->Position();
        child->SetPosition(old + QPointF(40, 25));
        TUndoRecord record;
        record.Kind = UrProperty;
        for (const auto& [name, value] : {std::pair{"X", old.x()}, std::pair{"Y", old.y()}}) {
            TUndoEntry entry = UndoEntryOf(child, false);
            entry.PropName = QString::fromLatin1(name);
            entry.OldValue = value;
            entry.NewValue = child->GetComponentPropValue(entry.PropName);
            record.Entries << entry;
        }
        Worker->AddUndoRecord(record);
        const QSizeF before = GroupOf("M2")->Size();
        LeaveInstanceAndWaitForReload();
        ASSERT_NE(GroupOf("M2")->Size(), before);
        checkAreas("left");
        const int steps = Commands();
        for (int i = 0; i < steps; ++i) {
            Manager->Undo();
            QCoreApplication::processEvents();
            checkAreas("undone");
        }
        for (int i = 0; i < steps; ++i) {
            Manager->Redo();
            QCoreApplication::processEvents();
            checkAreas("redone");
        }
    }

    // An instance whose master grew when another instance was left takes the master's new
    // size when the page is shown again (every instance has its master's size); entering
    // it and undoing that, or dissolving it and undoing that, give the frame back as it
    // was, the components inside keeping their sizes.
    TEST_F(MasterEditingTest, AnInstanceSmallerThanItsMasterKeepsItsFrameThroughUndo)
    {
        Load(TwoChildInstance("M2", 10, 300, 0) + TwoChildInstance("M3", 300, 100, 1));
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        Worker->EditGroup(GroupOf("M2"), true);
        ASSERT_TRUE(Worker->ActiveGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(60, 360), true));
        LeaveInstanceAndWaitForReload();
        ASSERT_EQ(GroupOf("M3")->Items().size(), 3);
        const QRectF frame = GroupOf("M3")->BoundsRect();
        ASSERT_EQ(frame.size(), GroupOf("M2")->Size());
        const std::string before = Controls();

        Worker->EditGroup(GroupOf("M3"), true);
        Manager->Undo();
        QCoreApplication::processEvents();
        EXPECT_EQ(GroupOf("M3")->BoundsRect(), frame);
        EXPECT_EQ(Controls(), before);

        Select({"M3"});
        Worker->UnMaster(true, true);
        ASSERT_FALSE(Com("M3"));
        Manager->Undo();
        QCoreApplication::processEvents();
        ASSERT_TRUE(GroupOf("M3"));
        EXPECT_EQ(GroupOf("M3")->BoundsRect(), frame);
        EXPECT_EQ(Controls(), before);
    }

    // An instance stored with its size locked smaller than its master's (which it takes
    // when read), emptied inside and left: undoing all and redoing all gives the empty
    // instance its frame again, not a minimum its child fixed while it was entered.
    TEST_F(MasterEditingTest, AnEmptiedInstanceKeepsItsFrameThroughUndoAndRedo)
    {
        const QByteArray extra = QByteArray("masterID=\"") + KGroupingMasterID + "\" sizeLocked=\"True\"";
        Load(GroupingGroup("Master", "M1", 49, 144, 80, 17, 0, GroupingButton("MB", 0, 0, 0), extra.constData()));
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            return answer;
        });
        const QRectF frame = GroupOf("M1")->BoundsRect();
        ASSERT_EQ(frame, QRectF(49, 144, 80, 30));
        Worker->EditGroup(GroupOf("M1"), true);
        // The child keeps its size, so it counts whole in the instance's minimum; a
        // component added and deleted inside: redoing its adding fixes that minimum.
        const QString only = GroupOf("M1")->Items().first()->ID();
        Select({only});
        Worker->ActiveGroup()->LockComsSizeSwitch();
        ASSERT_TRUE(Worker->ActiveGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(60, 200), true));
        for (TVantComponent* child : GroupOf("M1")->Items()) {
            if (child->ID() != only)
                Select({child->ID()});
        }
        Worker->ActiveGroup()->DeleteSelComs(true);
        Select({only});
        Worker->ActiveGroup()->DeleteSelComs(true);
        LeaveInstanceAndWaitForReload();
        ASSERT_TRUE(GroupOf("M1"));
        ASSERT_TRUE(GroupOf("M1")->Items().isEmpty());
        EXPECT_EQ(GroupOf("M1")->BoundsRect(), frame);
        const std::string left = Controls();
        const int steps = Commands();
        ASSERT_EQ(steps, 6);

        for (int i = 0; i < steps; ++i) {
            Manager->Undo();
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(GroupOf("M1"));
        EXPECT_EQ(GroupOf("M1")->Items().size(), 1);
        EXPECT_EQ(GroupOf("M1")->BoundsRect(), frame);
        for (int i = 0; i < steps; ++i) {
            Manager->Redo();
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(GroupOf("M1"));
        EXPECT_TRUE(GroupOf("M1")->Items().isEmpty());
        EXPECT_EQ(GroupOf("M1")->BoundsRect(), frame);
        EXPECT_EQ(Controls(), left);
    }

    // Steps around a master left that the page's showing again must not lose: an empty
    // instance dissolved comes back on undo, and an interaction target whose component was
    // deleted stays, so that undoing the delete gives the interaction its target again.
    TEST_F(MasterEditingTest, ShowingThePageAgainKeepsWhatUndoGivesBack)
    {
        const QByteArray target =
            R"(<control controlID="B" controlTypeID="Button" isShow="True" caption="B" x="10" y="10" w="80" )"
            R"(h="30" zOrder="1"><controlProperties><interactiveData><entry title=""><events title="">)"
            R"(<event eventType="atClick" isChecked="True"><behaviour title="" isChecked="True" isWait="False" )"
            R"(execMode="emParallel"><target targetID="C" isChecked="True" isWait="False" execMode="emSequence">)"
            R"(<command name="Change Visibility" isWait="False" isChecked="True" descrition=""/></target>)"
            R"(</behaviour></event></events></entry></interactiveData></controlProperties></control>)";
        Load(GroupingMasterInstance("M1", 10, 300, 0) + target + GroupingButton("C", 200, 10, 2));
        const std::string start = Controls();
        Select({"C"});
        Worker->ActiveGroup()->DeleteSelComs(true);
        Worker->EditGroup(GroupOf("M1"), true);
        Select({GroupOf("M1")->Items().first()->ID()});
        Worker->ActiveGroup()->DeleteSelComs(true);
        LeaveInstanceAndWaitForReload();
        ASSERT_TRUE(GroupOf("M1"));
        EXPECT_TRUE(GroupOf("M1")->Items().isEmpty());
        EXPECT_NE(Controls().find(R"(targetID="C")"), std::string::npos);
        const std::string empty = Controls();
        Select({"M1"});
        Worker->UnMaster(true, true);
        ASSERT_FALSE(Com("M1"));
        const std::string last = Controls();
        const int steps = Commands();
        ASSERT_EQ(steps, 5);

        Manager->Undo();
        ASSERT_TRUE(GroupOf("M1"));
        EXPECT_EQ(Controls(), empty);
        for (int i = 1; i < steps; ++i) {
            Manager->Undo();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(Controls(), start);
        for (int i = 0; i < steps; ++i) {
            Manager->Redo();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(Controls(), last);
    }

    // The history gives back exactly what it recorded around groups that dissolve: undo
    // never dissolves a group on its own, and redo replays the user's own dissolving.
    TEST_F(MasterEditingTest, UndoAndRedoAroundDissolvingGroupsGiveTheStatesBack)
    {
        struct TCase {
            const char* Name;
            QByteArray Page;
            QStringList Enter;
            std::function<void()> Step;
        };
        const QByteArray pair = GroupingButton("E1", 0, 0, 0) + GroupingButton("E2", 100, 0, 1);
        const QList<TCase> cases{
            {"add in a one-child group",
             GroupingGroup("__group__", "G", 100, 100, 80, 30, 0, GroupingButton("E", 0, 0, 0)),
             {"G"},
             [this] { Worker->ActiveGroup()->CreateNewCom(QStringLiteral("Button"), QPointF(300, 300), true); }},
            {"delete that leaves one child",
             GroupingGroup("__group__", "G", 100, 100, 180, 30, 0, pair),
             {"G"},
             [this] {
                 Select({"E1"});
                 Worker->ActiveGroup()->DeleteSelComs(true);
             }},
            {"delete of a whole inner group",
             GroupingGroup("__group__", "G", 100, 100, 280, 30, 0,
                           GroupingGroup("__group__", "H", 0, 0, 180, 30, 0, pair) + GroupingButton("F", 200, 0, 1)),
             {"G", "H"},
             [this] {
                 Select({"E1", "E2"});
                 Worker->ActiveGroup()->DeleteSelComs(true);
             }},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            Load(c.Page);
            const std::string start = Controls();
            for (const QString& id : c.Enter)
                Worker->EditGroup(GroupOf(id), true);
            const std::string entered = Controls();
            c.Step();
            const std::string after = Controls();
            TVantGroup* activeAfter = Worker->ActiveGroup();
            const QString activeID = activeAfter->ID();

            Manager->Undo();
            EXPECT_EQ(Controls(), entered);
            EXPECT_EQ(Worker->ActiveGroup()->ID(), c.Enter.last());
            Manager->Redo();
            EXPECT_EQ(Controls(), after);
            EXPECT_EQ(Worker->ActiveGroup()->ID(), activeID);
            Manager->Undo();
            EXPECT_EQ(Controls(), entered);
            while (Manager->CanUndo())
                Manager->Undo();
            EXPECT_EQ(Controls(), start);
            EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
            Worker->Clear(false, false);
        }
    }

    // Undo and redo select what they changed only in the group being edited: a step on
    // a component inside a group that is not entered does not enter it.
    TEST_F(MasterEditingTest, UndoSelectsWithoutEnteringGroups)
    {
        Load(GroupingGroup("__group__", "G", 100, 100, 180, 30, 0,
                           GroupingButton("E1", 0, 0, 0) + GroupingButton("E2", 100, 0, 1)) +
             GroupingMasterInstance("M1", 10, 300, 1));
        TVantPage* other = AddPage(QByteArray(), QStringLiteral("Other"));
        Document->MasterModule()->RefreshReference(other->GetID(), {{QString::fromLatin1(KGroupingMasterID), 1}});
        int asked = 0;
        TScopedAlertResponder responder([&](const TAlertRequest&) {
            ++asked;
            return TAlertAnswer();
        });
        for (TVantComponent* com : {Com("E2"), GroupOf("M1")->Items().first()}) {
            const QVariant old = com->GetComponentPropValue(QStringLiteral("Caption"));
            com->SetComponentPropValue(QStringLiteral("Caption"), QStringLiteral("new"));
            Worker->AddComponentToPropertyCmd(com, QStringLiteral("Caption"), old, QStringLiteral("new"));
        }
        ASSERT_EQ(Commands(), 2);
        for (int i = 0; i < 2; ++i) {
            Manager->Undo();
            EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        }
        EXPECT_EQ(Com("E2")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("E2"));
        for (int i = 0; i < 2; ++i) {
            Manager->Redo();
            EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        }
        EXPECT_EQ(Com("E2")->GetComponentPropValue(QStringLiteral("Caption")).toString(), QStringLiteral("new"));
        EXPECT_FALSE(GroupOf("G")->IsEditing());
        EXPECT_FALSE(GroupOf("M1")->IsEditing());
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(Commands(), 2);
    }

} // namespace
} // namespace vantplex::test
