// The interaction tree: lookups, edits, copies and the XML of single items.

#include <gtest/gtest.h>

#include <QObject>

#include "XmlTestSupport.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveEntries.h"

using namespace interactions_test;

namespace {

// Event types are plain strings. The XML tests write "atClick" into eventType by hand, so these
// constants must keep the same spelling for FindTarget to match what was read.
const QString Click = QStringLiteral("atClick");
const QString Load = QStringLiteral("atLoad");

// Takes corner points, not a width and height: (10, 10, 60, 60) is an area 50 wide and 50 high.
// The entry has no events yet, so a test that needs a hit must add a target to it.
TInteractiveEntry* AddEntry(TInteractiveEntries& AEntries, qreal ALeft, qreal ATop, qreal ARight, qreal ABottom)
{
    auto* entry = AEntries.Items.Add(new TInteractiveEntry);
    entry->Area.SetCoords(ALeft, ATop, ARight, ABottom);
    return entry;
}

// Exports, then imports into a new list.
void ReloadInto(const TInteractiveEntries& ASource, TInteractiveEntries& ADest, const QString& AComID,
                pugi::xml_document& ADoc)
{
    // The caller owns the document, so it can still inspect the written nodes after the call. Both
    // directions get the same component ID, since the export marks targets that equal it.
    pugi::xml_node node = ADoc.append_child("interactiveData");
    ASource.ExportXml(node, AComID);
    ADest.ImportXml(node, AComID);
}

} // namespace

TEST(InteractiveEntry, NewEntryHasBracedGuidAreaAndNoEvents)
{
    TInteractiveEntry a;
    TInteractiveEntry b;
    EXPECT_TRUE(a.Area.ID().startsWith(u'{'));
    EXPECT_TRUE(a.Area.ID().endsWith(u'}'));
    // 38 characters are 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(a.Area.ID().size(), 38);
    EXPECT_NE(a.Area.ID(), b.Area.ID());
    EXPECT_TRUE(a.Area.IsEmptyCoords());
    EXPECT_EQ(a.Area.Shape, StRectangle);
    EXPECT_EQ(a.Data.EventItems.Count(), 0);
    EXPECT_FALSE(a.IsValidEntry());
    // Assign takes the ID along with the rest, so a copied area has the same identity as its
    // source and no GUID of its own.
    b.Area.Assign(a.Area);
    EXPECT_EQ(b.Area.ID(), a.Area.ID());
}

TEST(InteractiveEntry, CreateNewTargetBuildsEventBehaviourAndTarget)
{
    TInteractiveEntry entry;
    // One call builds the whole chain from event to target and returns pointers into it. The
    // record refers to the objects inside the entry, so edits through rec change the entry itself.
    const TInteractiveRecord rec = entry.CreateNewTarget(Click, QStringLiteral("T1"), true);
    ASSERT_EQ(entry.Data.EventItems.Count(), 1);
    TInteractiveEvent* event = entry.Data.EventItems[0];
    EXPECT_EQ(rec.Entry, &entry);
    EXPECT_EQ(rec.Event, event);
    EXPECT_EQ(rec.Behaviour, event->FirstBehaviour());
    EXPECT_EQ(rec.Target->Master, rec.Behaviour);
    // Creating a target adds no command to it, so this part of the record stays null.
    EXPECT_EQ(rec.Command, nullptr);
    EXPECT_EQ(rec.EntryIndex, 0u);
    EXPECT_TRUE(event->IsChecked);
    EXPECT_TRUE(rec.Behaviour->IsChecked);
    EXPECT_TRUE(rec.Target->IsChecked);
    // The two levels start with different modes: a behaviour runs its targets in parallel, a
    // target runs its commands in sequence. The copy and XML tests below rely on these defaults.
    EXPECT_EQ(rec.Behaviour->ExecMode, emParallel);
    EXPECT_EQ(rec.Target->ExecMode, emSequence);

    // An existing target comes back unchanged, its checked state included.
    rec.Target->IsChecked = false;
    // The lookup goes by event type and target ID. When both match, the checked argument is
    // ignored: true is passed here and the target stays unchecked.
    const TInteractiveRecord again = entry.CreateNewTarget(Click, QStringLiteral("T1"), true);
    EXPECT_EQ(again.Target, rec.Target);
    EXPECT_FALSE(again.Target->IsChecked);
    EXPECT_EQ(rec.Behaviour->TargetItems.Count(), 1);

    const TInteractiveRecord unchecked = entry.CreateNewTarget(Load, QStringLiteral("T2"), false);
    EXPECT_FALSE(unchecked.Event->IsChecked);
    EXPECT_FALSE(unchecked.Target->IsChecked);
    EXPECT_EQ(entry.Data.EventItems.Count(), 2);
    EXPECT_TRUE(entry.IsValidEntry() == false); // area still empty
    // A valid entry needs both an area and events. The events were there before this line, so the
    // area is what turns the result.
    entry.Area.SetCoords(0, 0, 10, 10);
    EXPECT_TRUE(entry.IsValidEntry());
}

TEST(InteractiveEntry, CreateNewTargetRefusesAnEmptyIdAndChangesNothing)
{
    TInteractiveEntry entry;
    // The exception is caught by hand because its message is compared too. FAIL leaves the test at
    // once if nothing was thrown.
    try {
        entry.CreateNewTarget(Click, QString(), true);
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TargetID can not be a null string."));
    }
    // The ID must be checked before the event is created; otherwise a refused call would leave an
    // empty event behind.
    EXPECT_EQ(entry.Data.EventItems.Count(), 0);
}

TEST(InteractiveEntry, CreateNewTargetOnAnEventReadWithoutBehaviourGivesItOne)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("event");
    node.append_attribute("eventType") = "atClick";
    TInteractiveEntry entry;
    auto* event = entry.Data.EventItems.Add(new TInteractiveEvent);
    XmlToInteractiveEvent(node, *event);
    // Guards the setup: an event read from an element without behaviour children must have none,
    // or the next call would not reach the case under test.
    ASSERT_EQ(event->BehaviourItems.Count(), 0);
    const TInteractiveRecord rec = entry.CreateNewTarget(Click, QStringLiteral("T"), true);
    EXPECT_EQ(event->BehaviourItems.Count(), 1);
    EXPECT_EQ(rec.Event, event);
    EXPECT_EQ(rec.Target->Master, event->FirstBehaviour());
}

TEST(InteractiveEntry, RemoveTargetByIdPrunesEmptyBehavioursAndEvents)
{
    TInteractiveEntry entry;
    entry.CreateNewTarget(Click, QStringLiteral("A"), true);
    entry.CreateNewTarget(Click, QStringLiteral("B"), true);
    entry.CreateNewTarget(Load, QStringLiteral("A"), true);
    // A is removed from both events. The click event keeps B and survives, while the load event
    // loses its last target, then its empty behaviour, and is dropped itself.
    entry.RemoveTargetByID(QStringLiteral("A"));
    ASSERT_EQ(entry.Data.EventItems.Count(), 1); // the load event had A only
    EXPECT_EQ(entry.Data.EventItems[0]->EventType, Click);
    EXPECT_EQ(entry.FindTarget(Click, QStringLiteral("A")), nullptr);
    EXPECT_NE(entry.FindTarget(Click, QStringLiteral("B")), nullptr);
    entry.RemoveTargetByID(QStringLiteral("B"));
    EXPECT_EQ(entry.Data.EventItems.Count(), 0);
}

TEST(InteractiveEntry, CommandEditsThroughTheEntry)
{
    TInteractiveEntry entry;
    // Queries and removals on an entry without events answer false; they neither throw nor create
    // anything.
    EXPECT_FALSE(entry.ExistTargetCmdName(Click, QStringLiteral("Move")));
    EXPECT_FALSE(entry.RemoveInteractiveCmd(Click, QStringLiteral("T"), QStringLiteral("Move")));
    const TInteractiveRecord rec = entry.CreateNewTarget(Click, QStringLiteral("T"), true);
    // AssignParam creates the command and the parameter when they are missing and otherwise
    // overwrites the value. The second call therefore finds Move and leaves the command count at
    // 1.
    rec.Target->AssignParam(QStringLiteral("Move"), QStringLiteral("ToX"), 10);
    rec.Target->AssignParam(QStringLiteral("Move"), QStringLiteral("ToX"), 20); // same command, same param
    EXPECT_EQ(rec.Target->CommandItems.Count(), 1);
    EXPECT_TRUE(entry.ExistTargetCmdName(Click, QStringLiteral("Move")));
    EXPECT_FALSE(entry.ExistTargetCmdName(Load, QStringLiteral("Move")));

    entry.EditInteractiveCmdParam(Click, QStringLiteral("T"), QStringLiteral("Move"), QStringLiteral("ToX"), 30);
    EXPECT_EQ(rec.Target->CommandItems[0]->GetValue(QStringLiteral("ToX")), QVariant(30));
    // No target X exists under the click event, so the edit is dropped. The value 30 from the call
    // before must survive, and no target is created for X.
    entry.EditInteractiveCmdParam(Click, QStringLiteral("X"), QStringLiteral("Move"), QStringLiteral("ToX"), 40);
    EXPECT_EQ(rec.Target->CommandItems[0]->GetValue(QStringLiteral("ToX")), QVariant(30));

    EXPECT_TRUE(entry.RemoveInteractiveCmd(Click, QStringLiteral("T"), QStringLiteral("Move")));
    EXPECT_FALSE(entry.RemoveInteractiveCmd(Click, QStringLiteral("T"), QStringLiteral("Move")));
}

TEST(InteractiveCommand, GetAndSetValue)
{
    TInteractiveCommand cmd;
    // Delay is a special case: a command without that parameter reports 0, while another missing
    // parameter gives an invalid QVariant.
    EXPECT_EQ(cmd.GetValue(QStringLiteral("Delay")), QVariant(0));
    EXPECT_FALSE(cmd.GetValue(QStringLiteral("ToX")).isValid());

    int before = 0;
    QStringList changes;
    cmd.OnValueChangeBefore = [&](TInteractiveCommand* sender) {
        EXPECT_EQ(sender, &cmd);
        ++before;
    };
    cmd.OnValueChange = [&](const QString& param, const QVariant& now, const QVariant& old) {
        changes << QStringLiteral("%1:%2<-%3").arg(param, now.toString(), old.toString());
    };
    cmd.SetValue(QStringLiteral("ToX"), 5); // unknown: not created
    EXPECT_EQ(cmd.Params.Count(), 0);
    cmd.Params.Add(new TInteractiveCommandParam)->ParamName = QStringLiteral("ToX");
    // Writing Value directly goes past SetValue, so neither callback runs, though both are
    // installed. The counter is still 0 two lines below.
    cmd.Params[0]->Value = 1;
    cmd.SetValue(QStringLiteral("ToX"), 1); // equal: nothing fires
    EXPECT_EQ(before, 0);
    // A real change runs both callbacks once. The new value comes before the old one in the
    // arguments, so 1 replaced by 2 is logged as "ToX:2<-1".
    cmd.SetValue(QStringLiteral("ToX"), 2);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(changes, QStringList{QStringLiteral("ToX:2<-1")});
}

TEST(InteractiveCommand, SetAniAndValueFromCurrentWriteTheirParameters)
{
    TInteractiveCommandList list;
    // SetValue does not create parameters, so all five must exist before SetAni and
    // ValueFromCurrent can write them. They start at 0 so that a different value counts as a
    // change.
    for (const char* name : {"AniInterpolation", "AniDuration", "AniAutoReverse", "AniLoop", "ValueFromCurrent"})
        list.AssignParam(QStringLiteral("Move"), QLatin1String(name), 0);
    TInteractiveCommand* cmd = list.FindByName(QStringLiteral("Move"));
    QStringList order;
    // The callback is installed after the parameters are seeded, so the list records just the
    // writes made by the two calls that follow.
    cmd->OnValueChange = [&](const QString& param, const QVariant&, const QVariant&) { order << param; };
    cmd->SetAni(aiBounce, 750, true, false);
    cmd->ValueFromCurrent(true);
    // AniLoop is absent although the parameter exists. It holds 0, which QVariant compares equal
    // to false, so writing false over it would be no change and fire nothing.
    EXPECT_EQ(order, (QStringList{"AniInterpolation", "AniDuration", "AniAutoReverse", "ValueFromCurrent"}));
    EXPECT_EQ(cmd->GetValue(QStringLiteral("AniInterpolation")), QVariant(int(aiBounce)));
    EXPECT_EQ(cmd->GetValue(QStringLiteral("AniDuration")), QVariant(750));
    EXPECT_EQ(cmd->GetValue(QStringLiteral("AniAutoReverse")), QVariant(true));
    EXPECT_EQ(cmd->GetValue(QStringLiteral("ValueFromCurrent")), QVariant(true));
}

TEST(InteractiveCommandList, EmptyParameterNameAddressesTheParameterNamedLikeTheCommand)
{
    TInteractiveCommandList list;
    // An empty parameter name is replaced by the command name, so this creates the parameter
    // "Hover" in the command Hover. Reading and setting with an empty name follow the same rule.
    list.AssignParam(QStringLiteral("Hover"), QString(), 3, QStringLiteral("desc"));
    // A later call without a description must not wipe the one already stored.
    list.AssignParam(QStringLiteral("Hover"), QString(), 3);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->Descrition, QStringLiteral("desc"));
    EXPECT_EQ(list[0]->Params[0]->ParamName, QStringLiteral("Hover"));
    EXPECT_EQ(list.GetCmdParamValue(QStringLiteral("Hover"), QString()), QVariant(3));
    EXPECT_FALSE(list.GetCmdParamValue(QStringLiteral("Move"), QString()).isValid());

    // SetCmdParamValue reaches every command of the name, not only the first.
    auto* twin = list.Add(new TInteractiveCommand);
    // The copy has the same command name, which gives the list a duplicate. The list does not
    // refuse this, so setting and removing by name must cope with it.
    twin->Assign(*list[0]);
    list.SetCmdParamValue(QStringLiteral("Hover"), QString(), 7);
    EXPECT_EQ(list[0]->GetValue(QStringLiteral("Hover")), QVariant(7));
    EXPECT_EQ(list[1]->GetValue(QStringLiteral("Hover")), QVariant(7));
    // Setting reached both duplicates, but removal takes one command per call: two become one, and
    // the remaining Hover needs a second call.
    EXPECT_TRUE(list.RemoveCmd(QStringLiteral("Hover")));
    EXPECT_EQ(list.Count(), 1);
}

TEST(InteractiveCommand, AssignCopiesDataButNotEventsOrReferences)
{
    QObject com;
    TInteractiveCommand src;
    src.CmdName = QStringLiteral("Move");
    src.IsChecked = true;
    src.IsWait = true;
    src.Descrition = QStringLiteral("d");
    src.TargetCom = &com;
    // An empty lambda is enough: it makes the callback non-null in the source, so the later check
    // that it was not copied means something.
    src.OnValueChange = [](const QString&, const QVariant&, const QVariant&) {};
    auto* p = src.Params.Add(new TInteractiveCommandParam);
    p->ParamName = QStringLiteral("ToX");
    p->Value = 4;
    p->Description = QStringLiteral("pd");

    TInteractiveCommand dst;
    // A parameter already in the destination shows that Assign replaces the list. If it appended,
    // the count would be 2 instead of 1.
    dst.Params.Add(new TInteractiveCommandParam)->ParamName = QStringLiteral("Old");
    dst.Assign(src);
    EXPECT_EQ(dst.CmdName, src.CmdName);
    EXPECT_TRUE(dst.IsChecked);
    EXPECT_TRUE(dst.IsWait);
    EXPECT_EQ(dst.Descrition, QStringLiteral("d"));
    ASSERT_EQ(dst.Params.Count(), 1);
    // The parameters are new objects, so the copy does not share them with the source and either
    // side can be changed alone.
    EXPECT_NE(dst.Params[0], p);
    EXPECT_EQ(dst.Params[0]->Description, QStringLiteral("pd"));
    EXPECT_EQ(dst.GetValue(QStringLiteral("ToX")), QVariant(4));
    // Component pointers and callbacks belong to the running command, not to its data, so Assign
    // leaves them empty in a new destination.
    EXPECT_EQ(dst.TargetCom, nullptr);
    EXPECT_FALSE(dst.OnValueChange);
    // The title is not a stored field of the source here; it comes from the command table through
    // the copied name Move.
    EXPECT_EQ(dst.GetTitle(), QStringLiteral("移动"));
}

TEST(InteractiveData, AssignToMakesADeepCopyWithoutRunTimeState)
{
    TInteractiveEntry entry;
    entry.Data.Title = QStringLiteral("t");
    TInteractiveRecord rec = entry.CreateNewTarget(Click, QStringLiteral("T"), true);
    rec.Target->IsLoop = true;
    // Both modes are set to the opposite of their defaults. A copy that forgot them would show
    // emSequence for the target and emParallel for the behaviour.
    rec.Target->ExecMode = emParallel;
    rec.Behaviour->ExecMode = emSequence;
    rec.Target->AssignParam(QStringLiteral("Move"), QStringLiteral("ToX"), 1.5);

    TInteractiveData* copy = entry.Data.AssignTo(nullptr);
    // With a null destination AssignTo creates the object and the caller has to delete it, so it
    // is handed to a unique_ptr before the first assertion can leave the test.
    std::unique_ptr<TInteractiveData> owned(copy);
    EXPECT_EQ(copy->Title, QStringLiteral("t"));
    const TInteractiveTarget* target = copy->FindTarget(Click, QStringLiteral("T"));
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, rec.Target);
    // The loop flag and the Master pointer are not carried over. Code that walks from a copied
    // target to its behaviour through Master has to allow for null.
    EXPECT_FALSE(target->IsLoop);
    EXPECT_EQ(target->Master, nullptr);
    EXPECT_EQ(target->ExecMode, emParallel);
    EXPECT_EQ(copy->EventItems[0]->FirstBehaviour()->ExecMode, emSequence);
    EXPECT_EQ(target->CommandItems[0]->GetValue(QStringLiteral("ToX")), QVariant(1.5));

    // Into an existing destination: its events are replaced.
    TInteractiveData other;
    other.EventItems.Add(new TInteractiveEvent)->EventType = Load;
    // A given destination is filled in place and returned. It starts with a load event, which must
    // be gone afterwards, so the single event left is the copied one.
    EXPECT_EQ(entry.Data.AssignTo(&other), &other);
    ASSERT_EQ(other.EventItems.Count(), 1);
    EXPECT_EQ(other.EventItems[0]->EventType, Click);
}

TEST(InteractiveBehaviour, ReplaceTargetRenamesEveryMatch)
{
    TInteractiveBehaviour behaviour;
    // The ID A appears twice on purpose, because the list accepts duplicates and a rename that
    // stopped at the first match would leave the third target behind.
    for (const char* id : {"A", "B", "A"})
        behaviour.TargetItems.Add(new TInteractiveTarget)->TargetID = QLatin1String(id);
    EXPECT_TRUE(behaviour.ReplaceTarget(QStringLiteral("A"), QStringLiteral("Z")));
    EXPECT_EQ(behaviour.TargetItems[0]->TargetID, QStringLiteral("Z"));
    EXPECT_EQ(behaviour.TargetItems[1]->TargetID, QStringLiteral("B"));
    EXPECT_EQ(behaviour.TargetItems[2]->TargetID, QStringLiteral("Z"));
}

TEST(InteractiveTarget, ComponentReferencesReachTheCommandsAndAreWeak)
{
    // Held by a unique_ptr so that the component can be destroyed while the target still lives.
    auto com = std::make_unique<QObject>();
    TInteractiveTarget target;
    target.AssignParam(QStringLiteral("Move"), QStringLiteral("ToX"), 1);
    target.AssignParam(QStringLiteral("Terminate"), QStringLiteral("AniInterpolation"), 0);
    // The setters hand the pointer on to the commands present at this moment, so the commands are
    // added first.
    target.SetTargetCom(com.get());
    target.SetSourceCom(com.get());
    target.SetRootSourceCom(com.get());
    for (const TInteractiveCommand* cmd : target.CommandItems) {
        EXPECT_EQ(cmd->TargetCom, com.get());
        EXPECT_EQ(cmd->SourceCom, com.get());
        EXPECT_EQ(cmd->RootSourceCom, com.get());
    }
    // The references must clear themselves when the component dies, both in the target and in its
    // commands; a raw pointer would be left dangling here.
    com.reset();
    EXPECT_EQ(target.TargetCom(), nullptr);
    EXPECT_EQ(target.CommandItems[0]->TargetCom, nullptr);
}

TEST(InteractiveEntries, HasTerminateCmdLooksAtTheRunTimeTarget)
{
    QObject panel;
    QObject other;
    TInteractiveEntries entries;
    auto* entry = AddEntry(entries, 0, 0, 10, 10);
    TInteractiveRecord rec = entry->CreateNewTarget(Click, QStringLiteral("P"), true);
    rec.Target->AssignParam(QStringLiteral("Terminate"), QStringLiteral("AniInterpolation"), 0);
    // The search compares component pointers, not IDs. The target ID "P" alone is no match, so the
    // result is false until SetTargetCom has bound the panel.
    EXPECT_FALSE(entries.HasTerminateCmd(&panel)); // not bound yet
    rec.Target->SetTargetCom(&panel);
    EXPECT_TRUE(entries.HasTerminateCmd(&panel));
    EXPECT_FALSE(entries.HasTerminateCmd(&other));
    EXPECT_FALSE(entries.HasTerminateCmd(nullptr));
    EXPECT_TRUE(entries.FindTargetID(Click, QStringLiteral("P")));
    EXPECT_FALSE(entries.FindTargetID(Load, QStringLiteral("P")));
}

TEST(InteractiveEntries, GetEntryByMousePoint)
{
    TInteractiveEntries entries;
    // Comes first in the list and covers the whole range, so it would win each hit if entries
    // without events were not skipped.
    auto* noEvents = AddEntry(entries, 0, 0, 100, 100);
    auto* first = AddEntry(entries, 10, 10, 60, 60);
    auto* second = AddEntry(entries, 40, 40, 90, 90);
    first->CreateNewTarget(Click, QStringLiteral("T"), true);
    second->CreateNewTarget(Click, QStringLiteral("T"), true);
    Q_UNUSED(noEvents);

    struct Case {
        QPointF point;
        TInteractiveEntry* expected;
    };
    // The hit test takes left and top edges in and leaves right and bottom edges out. So (60, 60)
    // is outside the first area, which ends there, and falls to the second, which spans 40 to 90;
    // 89.9 is still inside and 90 is not.
    const Case cases[] = {
        {{5, 5}, nullptr},   // only the entry without events holds it
        {{10, 10}, first},   // left and top edges are inside
        {{50, 50}, first},   // overlap: the earlier entry
        {{60, 30}, nullptr}, // right edge of the first is outside
        {{60, 60}, second},  {{89.9, 89.9}, second}, {{90, 50}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries.GetEntryByMousePoint(c.point), c.expected) << c.point.x() << "," << c.point.y();
    EXPECT_TRUE(entries.HasAvailableEntry());
    entries.Items.Remove(first);
    entries.Items.Remove(second);
    // The remaining entry has an area of 100 by 100 but no events, which is not enough to count as
    // available.
    EXPECT_FALSE(entries.HasAvailableEntry());
}

TEST(InteractiveRecord, InitAndCopy)
{
    TInteractiveEntry entry;
    TInteractiveRecord src = entry.CreateNewTarget(Click, QStringLiteral("T"), true);
    src.EntryIndex = 5;
    TInteractiveRecord dst;
    dst.EntryIndex = 2;
    // Source first, destination second. The pointers are copied, but EntryIndex is left alone: the
    // destination keeps 2 and does not take 5.
    CopyInteractiveRecord(src, dst);
    EXPECT_EQ(dst.Entry, &entry);
    EXPECT_EQ(dst.Target, src.Target);
    EXPECT_EQ(dst.EntryIndex, 2u);
    InitiaInteractiveRecord(dst);
    EXPECT_EQ(dst.Entry, nullptr);
    EXPECT_EQ(dst.Target, nullptr);
    EXPECT_EQ(dst.EntryIndex, 0u);
}

// ---- XML of single items ----------------------------------------------------------------

TEST(InteractiveXml, ParameterValuesAndTheirTypeCodes)
{
    struct Case {
        QVariant value;
        const char* text;
        const char* varType;
        QVariant readBack;
    };
    // The stored type is coarser than the QVariant type. An uchar 3 is written with code 3 and
    // comes back as int, a float 1.5 as double, and a qulonglong 7 as qlonglong. -5000000000 does
    // not fit into 32 bits and needs the 64-bit code 20. An invalid value becomes an empty string.
    const Case cases[] = {
        {true, "True", "11", true},
        {false, "False", "11", false},
        {QVariant::fromValue<uchar>(3), "3", "3", 3},
        {QVariant::fromValue<short>(-7), "-7", "3", -7},
        {QVariant::fromValue<uint>(4000000u), "4000000", "3", 4000000},
        {1.2, "1.2", "4", 1.2},
        {QVariant::fromValue(1.5f), "1.5", "4", 1.5},
        {0.25, "0.25", "4", 0.25},
        {QVariant::fromValue<qlonglong>(-5000000000LL), "-5000000000", "20", qlonglong(-5000000000LL)},
        {QVariant::fromValue<qulonglong>(7), "7", "20", qlonglong(7)},
        {QStringLiteral("a b"), "a b", "256", QStringLiteral("a b")},
        {QVariant(), "", "256", QString()},
    };
    for (const Case& c : cases) {
        TInteractiveEntries entries;
        auto* entry = entries.Items.Add(new TInteractiveEntry);
        entry->CreateNewTarget(Click, QStringLiteral("T"), true)
            .Target->AssignParam(QStringLiteral("Move"), QStringLiteral("P"), c.value);
        pugi::xml_document doc;
        TInteractiveEntries back;
        ReloadInto(entries, back, QStringLiteral("C"), doc);
        const pugi::xml_node param = doc.select_node("//param").node();
        EXPECT_STREQ(param.attribute("value").value(), c.text) << c.text;
        EXPECT_STREQ(param.attribute("varType").value(), c.varType) << c.text;
        const QVariant v =
            back.Items[0]->FindTarget(Click, QStringLiteral("T"))->CommandItems[0]->GetValue(QStringLiteral("P"));
        // The type is compared on its own because QVariant treats equal numbers of different types
        // as equal, so the value check would accept an int where a qlonglong is expected.
        EXPECT_EQ(v.typeId(), c.readBack.typeId()) << c.text;
        EXPECT_EQ(v, c.readBack) << c.text;
    }
}

TEST(InteractiveXml, SelfTargetCarriesTheMarkerBetweenIdAndChecked)
{
    TInteractiveEvent event;
    event.EventType = Click;
    for (const char* id : {"SELF", "OTHER"})
        event.FirstBehaviour()->TargetItems.Add(new TInteractiveTarget)->TargetID = QLatin1String(id);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("event");
    // The third argument is the ID of the exporting component. A target with that ID gets the
    // extra marker attribute, and other targets are written without it.
    InteractiveEventToXml(node, event, QStringLiteral("SELF"));
    const pugi::xml_node behaviour = node.child("behaviour");
    // The whole element is compared as text, so the order of the attributes counts as well as
    // their values.
    EXPECT_EQ(
        NodeText(behaviour.first_child()),
        R"X(<target targetID="SELF" IsNeedReplaceAsSelfID="True" isChecked="False" isWait="False" execMode="emSequence"/>)X");
    EXPECT_EQ(NodeText(behaviour.last_child()),
              R"X(<target targetID="OTHER" isChecked="False" isWait="False" execMode="emSequence"/>)X");
    // Both searches must stop at the same position. If the start tag differed in a single
    // attribute, the first search would return npos and the check would fail.
    EXPECT_EQ(
        NodeText(node).find("<behaviour title=\"\" isChecked=\"False\" isWait=\"False\" execMode=\"emParallel\">"),
        NodeText(node).find("<behaviour"));
}

TEST(InteractiveXml, LenientBooleansAndExportClearsOldChildren)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("interactiveData");
    // An element of another name is still read as an entry, one without events, and it must
    // disappear when the same node is exported to.
    node.append_child("stale");
    pugi::xml_node entry = node.append_child("entry");
    pugi::xml_node event = entry.append_child("events").append_child("event");
    // Letter case does not matter and a non-zero number counts as true, so "2" is true. A word
    // that is neither true nor a number, such as "yes", is false and raises no error.
    const char* flags[] = {"true", "FALSE", "2", "0", "yes"};
    const bool expected[] = {true, false, true, false, false};
    for (const char* f : flags)
        event.append_child("behaviour").append_attribute("isChecked") = f;

    TInteractiveEntries entries;
    entries.ImportXml(node, QString());
    ASSERT_EQ(entries.Items.Count(), 2); // every child element is an entry
    EXPECT_EQ(entries.Items[0]->Data.EventItems.Count(), 0);
    const TInteractiveEvent* read = entries.Items[1]->Data.EventItems[0];
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read->BehaviourItems[i]->IsChecked, expected[i]) << flags[i];

    entries.ExportXml(node, QString());
    EXPECT_EQ(node.first_child().name(), std::string("entry"));
    // Two children remain because the export clears the node first. Appending to the old content
    // would give four, with "stale" still in front.
    EXPECT_EQ(std::distance(node.children().begin(), node.children().end()), 2);
}

TEST(InteractiveXml, IsLoopIsLostOnReload)
{
    TInteractiveEntries entries;
    auto* entry = AddEntry(entries, 0, 0, 100, 30);
    const TInteractiveRecord rec = entry->CreateNewTarget(Click, QStringLiteral("T"), true);
    // IsLoop is set on both levels, but neither element has an attribute for it, so both flags are
    // back at false after the reload.
    rec.Target->IsLoop = true;
    rec.Behaviour->IsLoop = true;
    pugi::xml_document doc;
    TInteractiveEntries back;
    ReloadInto(entries, back, QString(), doc);
    EXPECT_STREQ(doc.select_node("//area").node().attribute("coords").value(), "(0,0,100,30)");
    const TInteractiveTarget* target = back.Items[0]->FindTarget(Click, QStringLiteral("T"));
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->IsLoop);
    EXPECT_FALSE(back.Items[0]->Data.EventItems[0]->FirstBehaviour()->IsLoop);
}

TEST(InteractiveXml, AreaWithoutIdReadsEmptyAndMissingAreaKeepsTheNewOne)
{
    pugi::xml_document doc;
    // Three cases: an area without an ID, an entry without an area, and an area whose coordinates
    // can not be read but whose ID can.
    ASSERT_TRUE(doc.load_string(R"X(<interactiveData>
        <entry><area coords="(1,2,3,4)"/></entry>
        <entry title="x"/>
        <entry><area coords="abc" ID="{X}"/></entry></interactiveData>)X"));
    TInteractiveEntries entries;
    entries.ImportXml(doc.document_element(), QString());
    ASSERT_EQ(entries.Items.Count(), 3);
    // An area element without an ID gives an empty ID; none is generated for it. Only the entry
    // without an area element keeps the GUID it was created with.
    EXPECT_TRUE(entries.Items[0]->Area.ID().isEmpty());
    // The four numbers are corners: (1,2) to (3,4), a rectangle 2 wide and 2 high.
    EXPECT_EQ(entries.Items[0]->Area.Coords, QRectF(QPointF(1, 2), QPointF(3, 4)));
    EXPECT_EQ(entries.Items[1]->Area.ID().size(), 38);
    EXPECT_TRUE(entries.Items[1]->Area.IsEmptyCoords());
    EXPECT_EQ(entries.Items[2]->Area.ID(), QStringLiteral("{X}"));
    EXPECT_TRUE(entries.Items[2]->Area.IsEmptyCoords());
}
