// Editing a group's children on a real scene: deleting (groups that dissolve or go as a
// whole), duplicating, copying and importing, aligning, spacing, sizing, stacking and
// locking, each recorded as one undo record of values that name components by place.
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

using namespace vantplex::test;

namespace {

// Element name that PackCopyData puts around the nodes of the packed components, as both opening
// and closing tag. UnGroup and the import test feed such sheets back to create components.
const QString SheetRoot = QStringLiteral("vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801");

// A page editor that keeps the undo records, packs real component sheets and edits and
// ungroups groups the way the page editor does.
class TEditPageWorker : public TGroupPageWorker {
public:
    // Read from a field so that a test can switch the editor to another state, such as
    // WsClearingPage, in the middle of a run.
    TPageWorkerStatus Status() const override { return WorkerStatus; }
    void AddUndoRecord(const TUndoRecord& ARecord) override
    {
        // The record is kept as a copy, so its ids, places and XML texts can be checked after the
        // components they describe are destroyed. The log line beside it shows where the record
        // came among the other notifications.
        Records.append(ARecord);
        Log << QStringLiteral("record %1").arg(EnumValueName(ARecord.Kind));
    }
    QString PackCopyData(const QList<TVantComponent*>& AComs) override
    {
        // Nodes are written in the order of the list. UnGroup depends on that: it packs the
        // group's items and then numbers the new children upwards in the same order.
        QString sheet = "<" + SheetRoot + ">";
        for (TVantComponent* com : AComs)
            sheet += XmlNodeText(com->GetXmlNode());
        return sheet + "</" + SheetRoot + ">";
    }
    void CloseArrowCurveAdjuster() override { Log << "close adjuster"; }
    void HideTextInputer(int AResult) override { Log << QStringLiteral("hide inputer %1").arg(AResult); }
    // The parent becomes the active group with the group selected there.
    void EndEditGroup(TVantGroupBase* AGroup, bool AUndo) override
    {
        // The base call comes first, and the rest runs just for the active group when it is not
        // the root. The root has no parent group to return to, and a group that is not being
        // edited must not move the active group.
        TGroupPageWorker::EndEditGroup(AGroup, AUndo);
        if (AGroup != ActiveGroup() || AGroup->IsRootGroup())
            return;
        // The group drops its own selection, then ends up as the selected item of its parent.
        // UnGroup relies on this state, because it works on the one selected item of the active
        // group.
        AGroup->SelNone();
        Active = AGroup->ParentGroup();
        Active->SelOneItem(AGroup);
    }
    // The one selected group of the active group gives its children to the active group
    // (same ids, same place on the page, the group's z-order) and goes.
    void UnGroup(bool AUndo, bool ASelect, QList<TVantComponent*>* AResult) override
    {
        // Logged before the checks below, so the entry proves that the call was made, not that a
        // group was dissolved.
        Log << QStringLiteral("ungroup %1").arg(AUndo);
        auto* active = static_cast<TVantGroup*>(ActiveGroup());
        if (active->SelItems().size() != 1)
            return;
        auto* group = qobject_cast<TVantGroup*>(active->SelItems().first());
        if (!group)
            return;
        // Sheet, offset and z-order are read while the group is still in place, since they come
        // from the live group and its children. Removing the group first would leave nothing to
        // rebuild from.
        const QString sheet = PackCopyData(group->Items());
        const QPointF offset = group->Position();
        int z = group->ZOrder();
        // The group leaves its parent before the children are created again, as the new ones are
        // to carry the ids of the old ones.
        active->RemoveChildCom(group, false, false);
        QList<TVantComponent*> children;
        active->CreateComItemsByXMLStr(sheet, &children, QPointF(), zmForceEqual, false);
        for (TVantComponent* child : children) {
            // Child positions are relative to their group, so the group's position is added to
            // keep them where they were on the page: a child at (10, 10) in a group at (100, 50)
            // goes to (110, 60).
            child->SetPosition(child->Position() + offset);
            // The first child takes the group's own z-order and the others follow one by one, so
            // they stay together in their former order among the group's siblings.
            child->DoChangeZOrder(z++, false);
        }
        active->SelNone();
        // Without ASelect the active group is left with nothing selected, because SelNone has
        // already run.
        if (ASelect) {
            for (TVantComponent* child : children)
                active->AddComToSelItems(child);
            active->SelCurrentItems();
        }
        // The list is optional. It receives the newly created components, not the objects that
        // were in the group.
        if (AResult)
            *AResult = children;
    }

    TPageWorkerStatus WorkerStatus = WsNormal;
    // Oldest first. Deletions that dissolve a group are expected to add a single compound record
    // here, not one per step.
    QList<TUndoRecord> Records;
};

// A copy helper that moves a sheet by the asked position, or fails.
class TFakeCopyHelper : public IVantCopyHelper {
public:
    void Copy(const QString& ASheet, const QRectF& ARect) override
    {
        // Nothing reaches the system clipboard. The sheet and the selection's rectangle are kept
        // for the test, which later imports the same sheet again.
        CopiedSheet = ASheet;
        CopiedRect = ARect;
    }
    QString DoAdjustComsXMLDataToWorkSpace(const QString& ASheet, IVantPageWorker*, const QPoint& APos) override
    {
        // Checked before anything is stored, so a failing call leaves AskedPos at the value of the
        // last successful one.
        if (Fail)
            throw TVantException(QStringLiteral("sheet cannot be adjusted"));
        AskedPos = APos;
        pugi::xml_document doc;
        // load_string copies its input, so the temporary byte array may be freed as soon as the
        // call ends.
        doc.load_string(ASheet.toUtf8().constData());
        for (pugi::xml_node control : doc.document_element().children("control")) {
            // The position is set, not added: every control in the sheet lands on the same point
            // whatever its place was before. A control without an x or y attribute stays as it is,
            // because pugixml ignores writes to an absent attribute.
            control.attribute("x").set_value(APos.x());
            control.attribute("y").set_value(APos.y());
        }
        return XmlNodeText(doc.document_element());
    }
    bool Fail = false;
    QString CopiedSheet;
    QRectF CopiedRect;
    QPoint AskedPos;
};

// Runs the group tests against the recording editor and the fake copy helper. The helper is
// registered by pointer to a member of the fixture, so it is installed after the base setup and
// withdrawn before the base teardown and before the member is destroyed.
class GroupEditingTest : public GroupTestBase {
protected:
    void SetUp() override
    {
        GroupTestBase::SetUp();
        SetCopyHelper(&Copier);
    }
    // Makes the base fixture work with the recording editor, so that its log and records show what
    // the groups report.
    TGroupPageWorker& PageWorker() override { return Editor; }
    void TearDown() override
    {
        SetCopyHelper(nullptr);
        GroupTestBase::TearDown();
    }
    // Children at the given places (width 60, height 60 unless given).
    QList<TVantComponent*> Children(TVantGroup* AGroup, const QList<QRectF>& ARects)
    {
        QList<TVantComponent*> result;
        for (const QRectF& r : ARects) {
            // The caption is the child's index in the list: \"0\", \"1\" and so on. The stacking
            // test reads it back as the original z-order.
            TVantComponent* com = Make(AGroup, "Button", QString::number(result.size()), r.topLeft());
            com->SetPosition(r.topLeft());
            // A size with a zero width or height counts as empty and leaves the size the component
            // was made with. So {10, 10, 0, 0} sets just the place, and {} gives a child of
            // default size at (0, 0).
            if (!r.size().isEmpty())
                com->SetSize(r.size());
            result << com;
        }
        return result;
    }
    void Select(TVantGroup* AGroup, const QList<TVantComponent*>& AComs)
    {
        // Starting from an empty selection makes the result exactly AComs, added in the given
        // order.
        AGroup->SelNone();
        for (TVantComponent* com : AComs)
            AGroup->AddComToSelItems(com);
    }
    // A group edited on its own, holding ACount buttons.
    TVantGroup* EditedGroup(int ACount, QList<TVantComponent*>& AChildren)
    {
        auto* group = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {100, 50}));
        group->SetPosition({100, 50});
        for (int i = 0; i < ACount; ++i) {
            TVantComponent* child = Make(group, "Button", QStringLiteral("c%1").arg(i));
            // Children stand at X 10, 80, 150 and so on, inside the group's own coordinates. With
            // the default width of 60 this leaves gaps of 10.
            child->SetPosition({10.0 + 70 * i, 10});
            AChildren << child;
        }
        // Being the active group is what makes it the edited one. A test that needs a group nobody
        // is editing sets Active back to Root afterwards.
        Editor.Active = group;
        return group;
    }
    void Clear()
    {
        // Tests call this after preparing components and selection, so the log and the records
        // then hold just what the tested call caused.
        Editor.Log.clear();
        Editor.Records.clear();
    }
    static QList<float> Xs(const QList<TVantComponent*>& AComs)
    {
        QList<float> xs;
        for (TVantComponent* com : AComs)
            xs << com->X();
        return xs;
    }

    TEditPageWorker Editor;
    TFakeCopyHelper Copier;
};

} // namespace

// Each alignment mode gets three fresh children, since aligning moves them, and must leave one
// property record that names the changed coordinate.
TEST_F(GroupEditingTest, AlignmentLinesTheSelectionUp)
{
    struct Case {
        TComsAlignment Mode;
        QList<QPointF> Expected; // positions of the three children afterwards
    };
    // Children: (10, 0) 60 x 20, (40, 30) 20 x 40, (25, 100) 30 x 10; the selection's
    // rectangle is (10, 0) - (70, 110).
    const Case cases[] = {
        {CaLeft, {{10, 0}, {10, 30}, {10, 100}}},   {CaCenter, {{10, 0}, {30, 30}, {25, 100}}},
        {CaRight, {{10, 0}, {50, 30}, {40, 100}}},  {CaTop, {{10, 0}, {40, 0}, {25, 0}}},
        {CaMiddle, {{10, 45}, {40, 35}, {25, 50}}}, {CaBottom, {{10, 90}, {40, 70}, {25, 100}}},
    };
    for (const Case& c : cases) {
        const QList<TVantComponent*> coms = Children(Root, {{10, 0, 60, 20}, {40, 30, 20, 40}, {25, 100, 30, 10}});
        Select(Root, coms);
        Clear();
        Root->ChangeComsAlignment(c.Mode);
        // With the selection spanning X 10 to 70, the centre is 40, so the child 20 wide goes to
        // 30 and the one 30 wide to 25. Vertically the centre of 0 to 110 is 55, which puts the
        // heights 20, 40 and 10 at 45, 35 and 50.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(coms[i]->Position(), c.Expected[i]) << EnumValueName(c.Mode).toStdString() << " child " << i;
        ASSERT_EQ(Editor.Records.size(), 1);
        const TUndoRecord& record = Editor.Records.first();
        EXPECT_EQ(record.Kind, UrProperty);
        ASSERT_EQ(record.Entries.size(), 3);
        // A horizontal mode changes X alone and a vertical one Y alone, so each child needs one
        // entry. Child 1 started at (40, 30), hence the old value 40 or 30.
        const bool hori = c.Mode == CaLeft || c.Mode == CaCenter || c.Mode == CaRight;
        EXPECT_EQ(record.Entries[1].PropName, hori ? "X" : "Y");
        EXPECT_EQ(record.Entries[1].ComID, coms[1]->ID());
        EXPECT_EQ(record.Entries[1].OldValue.toFloat(), hori ? 40.f : 30.f);
        // The whole log is compared: one selection notice, then the record, then the content
        // notice. A second record or a changed order would fail here.
        EXPECT_EQ(Editor.Log, QStringList({"selection 1", "record UrProperty", "content CcComProperyChanged"}));
        // Empties the root without recording, so the next mode starts from its own three children.
        // What this logs is wiped by the Clear of the next round.
        Root->SelAll();
        Root->DeleteSelComs(false);
    }
    // One selected child: nothing at all.
    const QList<TVantComponent*> coms = Children(Root, {{10, 0, 0, 0}, {40, 0, 0, 0}});
    Select(Root, {coms[1]});
    Clear();
    Root->ChangeComsAlignment(CaLeft);
    EXPECT_EQ(coms[1]->X(), 40);
    EXPECT_TRUE(Editor.Log.isEmpty());
}

TEST_F(GroupEditingTest, EqualSpacingKeepsTheOuterChildren)
{
    // Given out of order on purpose: from left to right the children are the second, the third and
    // the first. The room between the outer two is 100 - 10 = 90, less the middle width 20 leaves
    // 70, so each gap is 35 and the middle child goes to 10 + 35 = 45.
    const QList<TVantComponent*> coms = Children(Root, {{100, 0, 10, 10}, {0, 0, 10, 10}, {50, 0, 20, 10}});
    Select(Root, coms);
    Clear();
    Root->ChangeComsAlignment(CaEqualSpaceHori);
    EXPECT_EQ(Xs(coms), QList<float>({100, 0, 45}));
    // The spacing's own record: the outer two unchanged, the middle one moved.
    ASSERT_EQ(Editor.Records.size(), 1);
    const TUndoRecord& record = Editor.Records.first();
    ASSERT_EQ(record.Entries.size(), 3);
    // Entries follow neither the selection nor the order from left to right: the leftmost child is
    // first and the moved middle child last, after both outer ones.
    EXPECT_EQ(record.Entries[0].ComID, coms[1]->ID());
    EXPECT_EQ(record.Entries[0].OldValue, record.Entries[0].NewValue);
    EXPECT_EQ(record.Entries[2].ComID, coms[2]->ID());
    EXPECT_EQ(record.Entries[2].OldValue.toFloat(), 50.f);
    EXPECT_EQ(record.Entries[2].NewValue.toFloat(), 45.f);
    // One entry with different values is enough, although the two outer entries hold equal ones.
    EXPECT_TRUE(record.HoldsChange());

    // Vertically the same with heights; two children change nothing but still report.
    const QList<TVantComponent*> column = Children(Root, {{0, 0, 10, 10}, {0, 13, 10, 10}, {0, 89, 10, 10}});
    Select(Root, column);
    Root->ChangeComsAlignment(CaEqualSpaceVert);
    // Rounding halves upwards would give 45 instead.
    EXPECT_EQ(column[1]->Y(), 44); // gap (89 - 10 - 10) / 2 = 34.5, rounded half to even
    Select(Root, {column[0], column[2]});
    Clear();
    Root->ChangeComsAlignment(CaEqualSpaceVert);
    // With two children there is nothing between them to space, so no record appears, but the
    // selection and content notices still go out.
    EXPECT_EQ(Editor.Log, QStringList({"selection 1", "content CcComProperyChanged"}));
    Select(Root, column);
    // CaLeft is an alignment and no spacing mode, so the call must throw. The exception is caught
    // by hand because its message is checked too.
    try {
        Root->SetComsEqualSpace(CaLeft);
        FAIL() << "no exception";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Invalid params.");
    }
}

TEST_F(GroupEditingTest, SizesMatchOrFollowTheValue)
{
    const QList<TVantComponent*> coms = Children(Root, {{10, 10, 50, 20}, {200, 40, 80, 60}, {120, 80, 30, 40}});
    Select(Root, coms);
    Clear();
    // 300 from X 200 would pass the area's right edge at 400.
    Root->ChangeComsSize(CsByValueHori, 300);
    // All three get the same width, limited by the child with the least room to its right: 400 -
    // 200 = 200, against 390 and 280 for the others.
    for (TVantComponent* com : coms)
        EXPECT_EQ(com->Width(), 200);
    ASSERT_EQ(Editor.Records.size(), 1);
    EXPECT_EQ(Editor.Records[0].Entries[0].PropName, "Width");
    EXPECT_EQ(Editor.Records[0].Entries[0].OldValue.toFloat(), 50.f);

    // The heights are 20, 60 and 40, so all shrink to 20. The value argument is 0 here, which does
    // not stop this mode as it stops the by-value modes below.
    Root->ChangeComsSize(CsShrikToSmallestVert, 0);
    for (TVantComponent* com : coms)
        EXPECT_EQ(com->Height(), 20);
    // Makes one child differ again. Otherwise growing to the largest would have nothing to change.
    coms[2]->SetHeight(70);
    Root->ChangeComsSize(CsGrowToLargestVert, 0);
    for (TVantComponent* com : coms)
        EXPECT_EQ(com->Height(), 70);
    // The value reaches at most to the area's bottom from the lowest child (Y 80).
    Root->ChangeComsSize(CsByValueVert, 500);
    // The lowest child starts at Y 80 and the area ends at 300, so 500 is cut to 220, for the
    // children higher up as well.
    EXPECT_EQ(coms[0]->Height(), 220);

    // Zero and negative values are refused before anything is reported: not even the selection
    // notice is logged.
    Clear();
    Root->ChangeComsSize(CsByValueHori, 0);
    Root->ChangeComsSize(CsByValueVert, -5);
    EXPECT_TRUE(Editor.Log.isEmpty());
}

TEST_F(GroupEditingTest, StackingOrderMovesTheSelectionTogether)
{
    struct Case {
        TComsZOrderMode Mode;
        QList<int> Selected;  // by z-order
        QStringList Expected; // captions bottom to top; empty when nothing may move
    };
    // Selected children keep their order among themselves. Bringing {0, 2} forward swaps each with
    // the unselected one above it, giving 1, 0, 3, 2. With {1, 3} the top one cannot rise, so just
    // 1 passes 2. A selection already at the end it is sent to, such as {2, 3} to the front,
    // changes nothing.
    const Case cases[] = {
        {CzBringToFront, {1, 2}, {"0", "3", "1", "2"}},
        {CzBringToFront, {3}, {}},
        {CzBringToFront, {2, 3}, {}},
        {CzSendToBack, {1, 3}, {"1", "3", "0", "2"}},
        {CzSendToBack, {0, 1}, {}},
        {CzBringForward, {0, 2}, {"1", "0", "3", "2"}},
        {CzBringForward, {1, 3}, {"0", "2", "1", "3"}},
        {CzBringBackward, {1, 3}, {"1", "0", "3", "2"}},
        {CzBringBackward, {0}, {}},
    };
    for (const Case& c : cases) {
        // Four children of default size at one place. Captions and z-orders both start as 0 to 3,
        // so a caption tells where its child began.
        const QList<TVantComponent*> coms = Children(Root, {{}, {}, {}, {}});
        QList<TVantComponent*> selected;
        for (int z : c.Selected)
            selected << coms[z];
        Select(Root, selected);
        Clear();
        Root->ChangeComsZOrder(c.Mode);
        const std::string name = EnumValueName(c.Mode).toStdString();
        if (c.Expected.isEmpty()) {
            EXPECT_EQ(Captions(Root->Items()), QStringList({"0", "1", "2", "3"})) << name;
            EXPECT_TRUE(Editor.Log.isEmpty()) << name;
        } else {
            EXPECT_EQ(Captions(Root->Items()), c.Expected) << name;
            // After a move the z-orders must again be 0 to 3 without gaps, matching the places in
            // the item list.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(Root->Items()[i]->ZOrder(), i);
            ASSERT_EQ(Editor.Records.size(), 1) << name;
            const TUndoRecord& record = Editor.Records.first();
            EXPECT_EQ(record.Kind, UrOrder);
            // There is one entry for each selected child, including one that could not move, and
            // none for the unselected children that were pushed aside.
            ASSERT_EQ(record.Entries.size(), selected.size());
            for (const TUndoEntry& entry : record.Entries) {
                TVantComponent* com = Root->GetComByID(entry.ComID, false);
                ASSERT_TRUE(com);
                EXPECT_EQ(entry.OldZOrder, com->Caption().toInt()) << name;
                EXPECT_EQ(entry.NewZOrder, com->ZOrder()) << name;
            }
            EXPECT_EQ(Editor.Log.last(), "content CcComProperyChanged");
        }
        Root->SelAll();
        Root->DeleteSelComs(false);
    }
}

TEST_F(GroupEditingTest, DeletingAllOfTheRootRecordsOneDelete)
{
    const QList<TVantComponent*> coms = Children(Root, {{}, {}, {}});
    // Copied before the deletion, because the component cannot be asked for its id afterwards.
    const QString lastID = coms[2]->ID();
    Root->SelAll();
    QList<TVantComponent*> announced;
    Root->OnBeforeDeleteSelComs = [&](const QList<TVantComponent*>& AComs) { announced = AComs; };
    Clear();
    Root->DeleteSelComs(true);
    // The handler gets the components before they go. Afterwards the pointers may dangle, so just
    // their number is checked.
    EXPECT_EQ(announced.size(), 3);
    EXPECT_TRUE(Root->Items().isEmpty());
    EXPECT_TRUE(Root->SelItems().isEmpty());
    ASSERT_EQ(Editor.Records.size(), 1);
    const TUndoRecord& record = Editor.Records.first();
    // The root does not dissolve or disappear when emptied, so this is a plain delete record and
    // no compound one.
    EXPECT_EQ(record.Kind, UrDelete);
    ASSERT_EQ(record.Entries.size(), 3);
    // Last child first, each with its element and its place.
    EXPECT_EQ(record.Entries[0].ComID, lastID);
    // An empty path stands for the root group. A child of another group carries that group's id
    // here, as the dissolving test shows.
    EXPECT_TRUE(record.Entries[0].GroupPath.isEmpty());
    EXPECT_TRUE(record.Entries[0].XmlText.startsWith("<control controlID=\"" + lastID + "\""));
    EXPECT_TRUE(Editor.Log.contains("hide inputer 2"));
    EXPECT_TRUE(Editor.Log.contains("content CcComDeletedAll"));
    EXPECT_EQ(Editor.Log.last(), "content CcComDeleted");
}

TEST_F(GroupEditingTest, DeletingOneOfTwoDissolvesTheEditedGroup)
{
    QList<TVantComponent*> children;
    TVantGroup* group = EditedGroup(2, children);
    // The ids are copied now because the group and the deleted child will be gone when they are
    // compared.
    const QString groupID = group->ID();
    const QString keptID = children[0]->ID();
    const QString goneID = children[1]->ID();
    // A QPointer turns null when its object is destroyed, so it can tell that the group is really
    // gone, where a plain pointer would dangle.
    QPointer<TVantGroup> alive(group);
    Select(group, {children[1]});
    Clear();
    group->DeleteSelComs(true);

    // The group is gone; the other child took its place on the page, selected by nobody.
    EXPECT_FALSE(alive);
    ASSERT_EQ(Root->Items().size(), 1);
    TVantComponent* kept = Root->Items().first();
    // Ungrouping recreates the remaining child from its XML, so it is recognised by its id. The
    // pointer in children[0] must not be used any more.
    EXPECT_EQ(kept->ID(), keptID);
    // The group's place (100, 50) plus the child's place (10, 10) inside it.
    EXPECT_EQ(kept->Position(), QPointF(110, 60));
    EXPECT_EQ(Editor.Active, Root);
    EXPECT_TRUE(Root->SelItems().isEmpty());

    // One compound record: the delete, the end of editing, the ungrouping.
    ASSERT_EQ(Editor.Records.size(), 1);
    const TUndoRecord& record = Editor.Records.first();
    EXPECT_EQ(record.Kind, UrCompound);
    // The order of the sub-records is the order in which things happened. The later ones describe
    // a state that exists just after the earlier ones.
    ASSERT_EQ(record.SubRecords.size(), 3);
    const TUndoRecord& removal = record.SubRecords[0];
    EXPECT_EQ(removal.Kind, UrDelete);
    ASSERT_EQ(removal.Entries.size(), 1);
    EXPECT_EQ(removal.Entries[0].ComID, goneID);
    EXPECT_EQ(removal.Entries[0].GroupPath, groupID);
    EXPECT_FALSE(removal.Entries[0].XmlText.isEmpty());
    EXPECT_EQ(record.SubRecords[1].Kind, UrGroup);
    EXPECT_EQ(record.SubRecords[1].GroupType, GtUnEditGroup);
    EXPECT_EQ(record.SubRecords[1].Group.ComID, groupID);
    const TUndoRecord& unGroup = record.SubRecords[2];
    EXPECT_EQ(unGroup.GroupType, GtUnGroup);
    EXPECT_EQ(unGroup.Group.ComID, groupID);
    // The group's element is taken after the deletion, so it holds the kept child alone. The
    // deleted one is restored from the first sub-record instead.
    EXPECT_TRUE(unGroup.Group.XmlText.contains(keptID));
    EXPECT_FALSE(unGroup.Group.XmlText.contains(goneID));
    ASSERT_EQ(unGroup.Entries.size(), 1);
    EXPECT_EQ(unGroup.Entries[0].ComID, keptID);
    // The kept child is listed at its new place, directly in the root, hence the empty path.
    EXPECT_TRUE(unGroup.Entries[0].GroupPath.isEmpty());
    EXPECT_TRUE(record.HoldsChange());
    // Neither the end of editing nor the ungrouping recorded anything of its own.
    EXPECT_TRUE(Editor.Log.contains("endedit 0"));
    EXPECT_TRUE(Editor.Log.contains("ungroup 0"));
    EXPECT_EQ(Editor.Log.count("content CcComDeleted"), 2);
}

TEST_F(GroupEditingTest, DeletingOneChildByItselfDissolvesTheEditedGroup)
{
    QList<TVantComponent*> children;
    TVantGroup* group = EditedGroup(2, children);
    const QString keptID = children[0]->ID();
    const QString goneID = children[1]->ID();
    TVantComponent* gone = children[1];
    QPointer<TVantGroup> alive(group);
    QList<TVantComponent*> announced;
    // Deleting one component by itself announces it through this handler, not through the one for
    // a deleted selection.
    group->OnBeforeDeleteCom = [&](TVantComponent* ACom) { announced << ACom; };
    Clear();
    group->DeleteCom2(gone, true, true, true);
    // Compares pointer values without following them, as the component has been deleted by now.
    EXPECT_EQ(announced, QList<TVantComponent*>{gone});
    EXPECT_FALSE(alive);
    ASSERT_EQ(Root->Items().size(), 1);
    EXPECT_EQ(Root->Items().first()->ID(), keptID);
    // The removal, the end of editing and the ungrouping are undone as one.
    ASSERT_EQ(Editor.Records.size(), 1);
    const TUndoRecord& record = Editor.Records.first();
    EXPECT_EQ(record.Kind, UrCompound);
    ASSERT_EQ(record.SubRecords.size(), 3);
    EXPECT_EQ(record.SubRecords[0].Kind, UrDelete);
    ASSERT_EQ(record.SubRecords[0].Entries.size(), 1);
    EXPECT_EQ(record.SubRecords[0].Entries[0].ComID, goneID);
    EXPECT_EQ(record.SubRecords[1].GroupType, GtUnEditGroup);
    EXPECT_EQ(record.SubRecords[2].GroupType, GtUnGroup);
    EXPECT_TRUE(Editor.Log.contains("endedit 0"));
    EXPECT_TRUE(Editor.Log.contains("ungroup 0"));
    EXPECT_EQ(Editor.Log.last(), "content CcComDeleted");

    // A group that is not being edited keeps its last child; one delete record.
    QList<TVantComponent*> more;
    TVantGroup* other = EditedGroup(2, more);
    // EditedGroup made the group active. With the root active instead, the group counts as not
    // edited and may keep a single child.
    Editor.Active = Root;
    Clear();
    other->DeleteCom2(more[0], true, true, false);
    EXPECT_EQ(other->Items(), QList<TVantComponent*>{more[1]});
    ASSERT_EQ(Editor.Records.size(), 1);
    EXPECT_EQ(Editor.Records[0].Kind, UrDelete);
    EXPECT_FALSE(Editor.Log.contains("ungroup 0"));

    // Without undo the edited group still dissolves and nothing is recorded.
    Make(other, "Button", "again");
    // With the button just added the group has two children again. Making it the edited group
    // means that deleting one of them has to dissolve it.
    Editor.Active = other;
    QPointer<TVantGroup> otherAlive(other);
    Clear();
    other->DeleteCom2(more[1], false, true, false);
    EXPECT_FALSE(otherAlive);
    EXPECT_TRUE(Editor.Records.isEmpty());
    EXPECT_TRUE(Editor.Log.contains("ungroup 0"));
}

TEST_F(GroupEditingTest, DeletingAllChildrenDeletesTheEditedGroup)
{
    QList<TVantComponent*> children;
    // Made before the group, so it shows that a sibling below is left alone when the group goes.
    TVantComponent* other = Make(Root, "Label", "other");
    TVantGroup* group = EditedGroup(2, children);
    const QString groupID = group->ID();
    QPointer<TVantGroup> alive(group);
    group->SelAll();
    Clear();
    group->DeleteSelComs(true);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Root->Items(), QList<TVantComponent*>{other});
    ASSERT_EQ(Editor.Records.size(), 1);
    const TUndoRecord& record = Editor.Records.first();
    // Two sub-records and not three: when all children go, they get no delete record of their own.
    // The end of editing is recorded, then the deletion of the group as a whole.
    ASSERT_EQ(record.SubRecords.size(), 2);
    EXPECT_EQ(record.SubRecords[0].GroupType, GtUnEditGroup);
    EXPECT_EQ(record.SubRecords[1].Kind, UrDelete);
    ASSERT_EQ(record.SubRecords[1].Entries.size(), 1);
    EXPECT_EQ(record.SubRecords[1].Entries[0].ComID, groupID);
    // The group's element holds its children, so that undoing brings all back.
    EXPECT_TRUE(record.SubRecords[1].Entries[0].XmlText.contains("groupChildrenDescriptors"));

    // A group inside a group: the outer one, left with one child, dissolves as well.
    auto* outer = static_cast<TVantGroup*>(Make(Root, "__group__", "outer"));
    auto* inner = static_cast<TVantGroup*>(Make(outer, "__group__", "inner"));
    Make(inner, "Button", "x");
    TVantComponent* sibling = Make(outer, "Label", "sibling");
    // The sibling is created anew when the outer group dissolves, so its id is kept for the
    // comparison.
    const QString siblingID = sibling->ID();
    Editor.Active = inner;
    inner->SelAll();
    Clear();
    inner->DeleteSelComs(true);
    // The inner group goes with its child, the outer one is left with the label alone and
    // dissolves, and the label takes its place above the first one.
    EXPECT_EQ(Captions(Root->Items()), QStringList({"other", "sibling"}));
    EXPECT_EQ(Root->Items().last()->ID(), siblingID);
    ASSERT_EQ(Editor.Records.size(), 1);
    // The two levels end in one compound record of four steps, the last being the ungrouping of
    // the outer group, so a single undo covers them all.
    ASSERT_EQ(Editor.Records[0].SubRecords.size(), 4);
    EXPECT_EQ(Editor.Records[0].SubRecords[3].GroupType, GtUnGroup);
}

TEST_F(GroupEditingTest, DeletionRefusals)
{
    QList<TVantComponent*> children;
    TVantGroup* group = EditedGroup(1, children);
    // With one child in the group, any deletion would remove the last one, which is what this mode
    // forbids.
    group->SetEditMode(emDeleteLastChildDeny);
    group->SelAll();
    Clear();
    group->DeleteSelComs(true);
    EXPECT_EQ(group->Items().size(), 1);
    // A refused deletion is silent: no record, no notice and no end of editing.
    EXPECT_TRUE(Editor.Log.isEmpty());
    group->SetEditMode(emCreateDeleteChildDeny);
    group->DeleteSelComs(true);
    group->DeleteAllComs(false, true);
    EXPECT_EQ(group->Items().size(), 1);
    // While the page is cleared anything may go.
    Editor.WorkerStatus = WsClearingPage;
    group->DeleteAllComs(false, false);
    EXPECT_TRUE(group->Items().isEmpty());
    EXPECT_TRUE(Editor.Records.isEmpty());
}

TEST_F(GroupEditingTest, DeletingInAGroupThatMayStayEmpty)
{
    QList<TVantComponent*> children;
    TVantGroup* group = EditedGroup(3, children);
    // Without this setting, deleting two of three children would leave one and dissolve the edited
    // group.
    group->SetIsAllowEmprty(true);
    Select(group, {children[0], children[2]});
    Clear();
    group->DeleteSelComs(true);
    EXPECT_EQ(group->Items(), QList<TVantComponent*>{children[1]});
    // The remaining child had z-order 1 and moves down to 0 when the one below it goes.
    EXPECT_EQ(children[1]->ZOrder(), 0);
    ASSERT_EQ(Editor.Records.size(), 1);
    EXPECT_EQ(Editor.Records[0].Kind, UrDelete);
    EXPECT_EQ(Editor.Records[0].Entries.size(), 2);
    group->SelAll();
    group->DeleteSelComs(false);
    EXPECT_TRUE(group->Items().isEmpty());
    EXPECT_EQ(Root->Items(), QList<TVantComponent*>{group});
    // The group remembers where its last child stood: children[1] was placed at 10 + 70 = 80, in
    // the group's own coordinates.
    EXPECT_EQ(group->EmptyPos(), QPointF(80, 10));
}

TEST_F(GroupEditingTest, DelayedFreeingAndHandlersBeforeDestruction)
{
    // The three children cover three ways to go: the first has no handler and is kept for later
    // freeing, the second is deleted by its handler, and the handler of the third just counts.
    const QList<TVantComponent*> coms = Children(Root, {{}, {}, {}});
    QPointer<TVantComponent> kept(coms[0]);
    QPointer<TVantComponent> released(coms[1]);
    int handled = 0;
    coms[1]->OnBeforeDestroy = [&](TVantComponent* ACom) {
        ++handled;
        // The handler may destroy the component itself. The group must not touch it afterwards,
        // not even to write its undo entry.
        delete ACom;
    };
    coms[2]->OnBeforeDestroy = [&](TVantComponent*) { ++handled; };
    Root->SelAll();
    Clear();
    Root->DeleteAllComs(true, true);
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(Root->Items().isEmpty());
    // Asserted, not just expected, because the next lines follow the pointer.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->ParentControl(), nullptr);
    // Kept for later freeing, but off the page: neither drawn nor hit.
    EXPECT_EQ(kept->scene(), nullptr);
    EXPECT_FALSE(Scene.items().contains(kept.data()));
    ASSERT_EQ(Editor.Records.size(), 1);
    EXPECT_EQ(Editor.Records[0].Entries.size(), 2); // the released one is skipped
    Root->DestroyDelayedFreeComs();
    EXPECT_FALSE(kept);
    // Freeing the kept component later must not call the handlers of the others a second time.
    EXPECT_EQ(handled, 2);
}

TEST_F(GroupEditingTest, CloneCopiesRightAboveAndSelectsTheCopies)
{
    const QList<TVantComponent*> coms = Children(Root, {{10, 10, 0, 0}, {100, 10, 0, 0}, {200, 10, 0, 0}});
    Clear();
    // Nothing is selected, so nothing is copied or reported, and a null result list is accepted.
    Root->CloneCom(nullptr, {5, 5});
    EXPECT_TRUE(Editor.Log.isEmpty());

    Select(Root, {coms[0], coms[2]});
    QList<TVantComponent*> copies;
    Clear();
    Root->CloneCom(&copies, {5, 5});
    ASSERT_EQ(copies.size(), 2);
    // Each copy goes directly above its original instead of on top of everything: 0, its copy, 1,
    // 2, its copy.
    EXPECT_EQ(Captions(Root->Items()), QStringList({"0", "0", "1", "2", "2"}));
    EXPECT_EQ(Root->Items()[1], copies[0]);
    // The offset is added to the place of the original: (200, 10) plus (5, 5).
    EXPECT_EQ(copies[1]->Position(), QPointF(205, 15));
    EXPECT_NE(copies[0]->ID(), coms[0]->ID());
    EXPECT_EQ(Root->SelItems(), copies);
    ASSERT_EQ(Editor.Records.size(), 1);
    EXPECT_EQ(Editor.Records[0].Kind, UrAdd);
    ASSERT_EQ(Editor.Records[0].Entries.size(), 2);
    EXPECT_EQ(Editor.Records[0].Entries[1].ComID, copies[1]->ID());
}

TEST_F(GroupEditingTest, CopyAndImportGoThroughTheCopyHelper)
{
    // With nothing selected there is nothing to copy, and the call says so by returning false.
    EXPECT_FALSE(Root->CopyComToClipboard());
    const QList<TVantComponent*> coms = Children(Root, {{10, 20, 30, 40}, {100, 20, 30, 40}});
    Root->SelAll();
    EXPECT_TRUE(Root->CopyComToClipboard());
    EXPECT_TRUE(Copier.CopiedSheet.contains(coms[1]->ID()));
    // The rectangle around both children: X from 10 to 100 + 30 = 130, Y from 20 to 60.
    EXPECT_EQ(Copier.CopiedRect, QRectF(10, 20, 120, 40));

    // Importing creates the sheet's components at the rounded place, selected, and
    // records nothing; a failing import raises nothing.
    QList<TVantComponent*> imported;
    Clear();
    Root->ImportCom(Copier.CopiedSheet, &imported, {50.5, 61.5});
    // Halves are rounded to the even neighbour: 50.5 goes down to 50 and 61.5 up to 62.
    EXPECT_EQ(Copier.AskedPos, QPoint(50, 62));
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(imported[0]->Position(), QPointF(50, 62));
    EXPECT_EQ(Root->SelItems(), imported);
    EXPECT_TRUE(Editor.Records.isEmpty());
    EXPECT_EQ(Root->Items().size(), 4);

    Copier.Fail = true;
    // The copy helper's exception has to be caught inside ImportCom.
    EXPECT_NO_THROW(Root->ImportCom(Copier.CopiedSheet, &imported, {0, 0}));
    EXPECT_EQ(Root->Items().size(), 4);
    // The components of the first import were selected until now, so a failed import still clears
    // the selection.
    EXPECT_TRUE(Root->SelItems().isEmpty());
}

TEST_F(GroupEditingTest, LocksToggle)
{
    const QList<TVantComponent*> coms = Children(Root, {{}, {}});
    // The two children start with different lock states, so the test can tell toggling each one
    // from setting both to the same value.
    coms[0]->SetIsLocked(true, false);
    Select(Root, coms);
    Clear();
    Root->LockComs();
    EXPECT_FALSE(coms[0]->Locked());
    EXPECT_TRUE(coms[1]->Locked());
    EXPECT_TRUE(Page.Modified);
    ASSERT_EQ(Editor.Records.size(), 1);
    const TUndoRecord& lock = Editor.Records[0];
    EXPECT_EQ(lock.Kind, UrLock);
    EXPECT_EQ(lock.LockType, LtLock);
    // The entries hold the states before and after: the first child was locked and the second one
    // becomes locked.
    EXPECT_EQ(lock.Entries[0].OldValue, QVariant(true));
    EXPECT_EQ(lock.Entries[1].NewValue, QVariant(true));

    Select(Root, coms);
    Root->LockComsSizeSwitch();
    // Neither size was locked before, so here toggling locks both.
    EXPECT_TRUE(coms[0]->SizeLocked());
    EXPECT_TRUE(coms[1]->SizeLocked());
    EXPECT_EQ(Editor.Records.last().Kind, UrLockSize);
    EXPECT_EQ(Editor.Records.last().Entries.first().ComID, coms[1]->ID()); // last to first

    Clear();
    Root->UnLockCom(coms[1], true);
    Root->UnLockComSize(coms[0], true);
    EXPECT_FALSE(coms[1]->Locked());
    EXPECT_FALSE(coms[0]->SizeLocked());
    EXPECT_TRUE(Editor.Log.contains("lock"));
    EXPECT_TRUE(Editor.Log.contains("locksize"));
    // Both calls work on the selection, so without one they must do nothing and log nothing.
    Root->SelNone();
    Clear();
    Root->LockComs();
    Root->LockComsSizeSwitch();
    EXPECT_TRUE(Editor.Log.isEmpty());
}

TEST(UndoRecord, HoldsAChangeOnlyWhenUndoingChangesSomething)
{
    TUndoRecord property;
    property.Kind = UrProperty;
    // The old and the new value are both 10: the record has an entry, so it is not empty, yet
    // undoing it would change nothing.
    property.Entries.append(TUndoEntry{"", "A", "", "X", 10.f, 10.f});
    EXPECT_FALSE(property.IsEmpty());
    EXPECT_FALSE(property.HoldsChange());
    property.Entries.append(TUndoEntry{"", "B", "", "X", 10.f, 12.f});
    EXPECT_TRUE(property.HoldsChange());

    TUndoRecord order;
    order.Kind = UrOrder;
    TUndoEntry same;
    // An order record is judged by its z-orders, and equal ones make no change.
    same.OldZOrder = same.NewZOrder = 2;
    order.Entries.append(same);
    EXPECT_FALSE(order.HoldsChange());

    TUndoRecord compound;
    // A record with neither entries nor sub-records is empty.
    EXPECT_TRUE(compound.IsEmpty());
    // A compound record is judged by what it contains: a sub-record without a change does not
    // count, and adding one that moves X from 10 to 12 makes the whole worth undoing.
    compound.SubRecords = {order};
    EXPECT_FALSE(compound.HoldsChange());
    compound.SubRecords.append(property);
    EXPECT_TRUE(compound.HoldsChange());
}
