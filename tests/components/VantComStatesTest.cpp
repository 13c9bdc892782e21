// Component states: the list's merge and delete rules, and states applied to and
// restored from a component's properties.
#include "VantComSceneFixture.h"
#include "foundation/core/VantException.h"

using namespace vantplex::test;

namespace {

// Differs from a plain component only by the ICompositeCom base and its two answers, and that is
// enough for saving, applying and restoring states to pass it by.
class TCompositeKind : public TVantComponent, public ICompositeCom {
public:
    using TVantComponent::TVantComponent;
    bool CanBecomePopup() const override { return true; }
    bool CanBecomeMaster() const override { return true; }
};

class ComStatesTest : public ComSceneTest {
protected:
    void SetUp() override
    {
        // Root is created by the base set-up, so this call has to come before Create.
        ComSceneTest::SetUp();
        Com = Root->Create<TVantComponent>("Shape");
        // The baseline that the restore checks return to: X 10, Y 20, width 100, height 50.
        Com->SetBounds(10, 20, 100, 50);
    }
    // A checked (or not) edited entry merged into the component's list.
    void Update(TVantComponent* ACom, const QString& AProp, const QString& AState, const QVariant& AValue,
                bool AChecked = true)
    {
        // The edit is a local that is gone on return, so whatever the tests read from the list
        // afterwards has to be the list's own entry, not this one.
        TVantComState edit(AProp, AState);
        edit.Value = AValue;
        edit.IsChecked = AChecked;
        ACom->States().UpdateItem(&edit);
    }

    TVantComponent* Com = nullptr;
};

} // namespace

TEST_F(ComStatesTest, SupportedStates)
{
    const QList<TVantComStateReco>& offered = Com->StatesSupported();
    // An ASSERT, because the indexing below would run out of range with fewer than two offers.
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].StateType, "state_mouseOver");
    EXPECT_EQ(offered[0].Caption, "鼠标经过时");
    EXPECT_EQ(offered[1].StateType, "state_mouseDown");
    EXPECT_EQ(offered[1].Caption, "点击时");
    EXPECT_EQ(Com->States().SourceCom(), Com);
}

TEST_F(ComStatesTest, MergeAndDelete)
{
    TVantComStateList& list = Com->States();
    Update(Com, "X", StateMouseOver, 5);
    Update(Com, "X", StateMouseDown, 6);
    Update(Com, "Width", StateMouseOver, 7);
    // Property and state together identify an entry, so X under two states counts twice.
    ASSERT_EQ(list.Count(), 3);

    // A checked entry that exists: only value and checked flag of that entry change.
    TVantComState* first = list.Item(0);
    Update(Com, "X", StateMouseOver, 50);
    EXPECT_EQ(list.Count(), 3);
    // The same pointer as before the merge: the entry was changed in place, so pointers held to it
    // stay good across an update.
    EXPECT_EQ(list.Item(0), first);
    EXPECT_EQ(first->Value, QVariant(50));

    // Lookups are exact: letter case counts.
    EXPECT_EQ(list.FindItem("X", StateMouseDown), list.Item(1));
    EXPECT_EQ(list.FindItem("x", StateMouseDown), nullptr);
    EXPECT_TRUE(list.ExistItem("Width"));
    EXPECT_FALSE(list.ExistItem("Height"));

    // An unchecked entry removes every entry of that property and state.
    list.Add(std::make_unique<TVantComState>("X", StateMouseOver));
    // With the duplicate added above the list is X/over, X/down, Width/over, X/over. The edit
    // drops the first and the last, which leaves X/down at index 0 and Width at index 1.
    Update(Com, "X", StateMouseOver, 0, false);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0)->StateType(), StateMouseDown);
    EXPECT_EQ(list.Item(1)->PropName(), "Width");

    list.DeleteItem("Width", StateMouseOver);
    EXPECT_EQ(list.Count(), 1);
    list.DisposeAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ComStatesTest, Errors)
{
    // Built on its own, this list has no source component, and merging into it throws even though
    // the edit itself is valid.
    TVantComStateList orphan;
    TVantComState edit("X", StateMouseOver);
    // Turns a throw into its message and a normal return into a null string, so the last check
    // below means that loading from a real component does not throw. Other exception types pass
    // through and fail the test.
    const auto message = [](const std::function<void()>& AProc) {
        try {
            AProc();
        } catch (const TVantException& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { orphan.UpdateItem(&edit); }), "Acom must be a TVantComponent type.");
    EXPECT_EQ(message([&] { Com->States().UpdateItem(nullptr); }), "AState can not be nil.");
    // The scene is a QObject but not a component, so it is the type that gets refused here, not a
    // null pointer.
    EXPECT_EQ(message([&] { Com->States().Load(&Scene); }), "Acom must be a TVantComponent type.");
    EXPECT_EQ(message([&] { Com->States().Load(Com); }), QString());
}

TEST_F(ComStatesTest, ApplyAndRestore)
{
    // The order of these merges fixes the indexes used below: 0 is X, 1 is Width, 2 is IsShow, 3
    // is Y.
    Update(Com, "X", StateMouseOver, 40);
    // Given as text on purpose: applying the state has to convert it to the float 80.5, just as
    // "False" below has to become a bool.
    Update(Com, "Width", StateMouseOver, "80.5");
    Update(Com, "IsShow", StateMouseDown, "False");
    Update(Com, "Y", StateMouseDown, 99);
    // The flag is cleared on the entry itself, since merging an unchecked edit would delete the
    // entry.
    Com->States().Item(3)->IsChecked = false; // in the list, but not in force
    EXPECT_FALSE(Com->HasAllStatesChecked());

    // Has to run before the first ApplyState; afterwards the properties would already hold state
    // values and the originals would be lost.
    Com->SaveStateOldValues();
    EXPECT_EQ(Com->States().Item(0)->OldValue, QVariant(10.0f));
    EXPECT_EQ(Com->States().Item(2)->OldValue, QVariant(true));
    // Saving skips an unchecked entry, so its old value stays an invalid variant.
    EXPECT_FALSE(Com->States().Item(3)->OldValue.isValid());

    Com->ApplyState(StateMouseOver);
    EXPECT_TRUE(Com->IsInState());
    EXPECT_EQ(Com->X(), 40);
    EXPECT_EQ(Com->Width(), 80.5f);
    EXPECT_TRUE(Com->IsShow());

    Com->ApplyState(StateMouseDown);
    EXPECT_FALSE(Com->IsShow());
    EXPECT_EQ(Com->Y(), 20); // unchecked

    // Only the mouse-over entries go back, X to 10 and Width to 100, while IsShow keeps its
    // mouse-down value. IsInState turns false all the same, so it does not tell whether values of
    // another state are still in place.
    Com->RestoreState(StateMouseOver);
    EXPECT_FALSE(Com->IsInState());
    EXPECT_EQ(Com->X(), 10);
    EXPECT_EQ(Com->Width(), 100);
    EXPECT_FALSE(Com->IsShow());

    Com->ApplyState(StateMouseOver);
    // Mouse-over is applied again and mouse-down was never undone, so this one call has to bring
    // back the entries of both.
    Com->RestoreAllStates();
    EXPECT_EQ(Com->BoundsRect(), QRectF(10, 20, 100, 50));
    EXPECT_TRUE(Com->IsShow());
    EXPECT_FALSE(Com->IsInState());

    Com->States().Item(3)->IsChecked = true;
    EXPECT_TRUE(Com->HasAllStatesChecked());
}

TEST_F(ComStatesTest, RestoringAStateWithoutEntriesOnlyLeavesTheState)
{
    Update(Com, "X", StateMouseOver, 40);
    Com->SaveStateOldValues();
    Com->ApplyState(StateMouseOver);
    ASSERT_TRUE(Com->IsInState());
    // No entry belongs to mouse-down, so nothing is written back and X keeps the 40 from
    // mouse-over.
    Com->RestoreState(StateMouseDown);
    EXPECT_FALSE(Com->IsInState());
    EXPECT_EQ(Com->X(), 40);
}

TEST_F(ComStatesTest, CompositesTakeNoStates)
{
    auto* composite = Root->Create<TCompositeKind>("ScrollView");
    composite->SetBounds(1, 2, 30, 40);
    // Merging works for a composite as for any component; the entry is there to be read two lines
    // down.
    Update(composite, "X", StateMouseOver, 40);
    composite->SaveStateOldValues();
    EXPECT_FALSE(composite->States().Item(0)->OldValue.isValid());
    composite->ApplyState(StateMouseOver);
    EXPECT_EQ(composite->X(), 1);
    EXPECT_FALSE(composite->IsInState());
    // Saving stored nothing, so an old value is planted by hand. Without it X would stay at 1 for
    // lack of anything to restore, and the check would prove nothing.
    composite->States().Item(0)->OldValue = 7;
    composite->RestoreAllStates();
    composite->RestoreState(StateMouseOver);
    EXPECT_EQ(composite->X(), 1);
}

TEST_F(ComStatesTest, InspectorEdits)
{
    // With a state: the value goes to the state entry only; an ordinal of an
    // enumeration property becomes its name, an object its variant form.
    TVantComState edit("Alpha100", StateMouseOver);
    TRange range(40, 0, 100, 10);
    edit.Value = QVariant::fromValue(&range);
    edit.IsChecked = true;
    // The value comes from the edit here; the second argument is left invalid. What gets stored is
    // the range's number, 40, so the list keeps no pointer to the local range.
    Com->InspectorValueToProperty("Alpha100", QVariant(), &edit);
    ASSERT_EQ(Com->States().Count(), 1);
    EXPECT_EQ(Com->States().Item(0)->Value, QVariant(40.0f));
    EXPECT_FLOAT_EQ(Com->Alpha()->FValue, 1.0f);

    // An ordinal of any integer type names the enumeration value; one that names no
    // value is kept as it is.
    const struct {
        QVariant Ordinal;
        QVariant Stored;
    } ordinals[] = {
        {QVariant(2), QVariant(QStringLiteral("AtDoubleClick"))},
        {QVariant(2u), QVariant(QStringLiteral("AtDoubleClick"))},
        {QVariant(qint64(1)), QVariant(QStringLiteral("AtRightClick"))},
        {QVariant(9), QVariant(9)},
    };
    // Each round merges into the same LinkEvent entry, so the last row also shows 9 replacing the
    // name stored before it.
    for (const auto& c : ordinals) {
        TVantComState linkEvent("LinkEvent", StateMouseDown);
        linkEvent.Value = c.Ordinal;
        linkEvent.IsChecked = true;
        Com->InspectorValueToProperty("LinkEvent", QVariant(), &linkEvent);
        ASSERT_NE(Com->States().FindItem("LinkEvent", StateMouseDown), nullptr);
        EXPECT_EQ(Com->States().FindItem("LinkEvent", StateMouseDown)->Value, c.Stored)
            << c.Ordinal.toString().toStdString();
    }
    Com->States().DeleteItem("LinkEvent", StateMouseDown);
    EXPECT_EQ(Com->LinkEvent(), AtClick);

    // Without: the property itself; proportions keep width and height together, and
    // the sizes the selection frame cannot change are dispatched, forced.
    Com->SetIsProportionAlways(true);
    Worker.Log.clear();
    // Property names are matched here without regard to case, unlike lookups in the state list.
    Com->InspectorValueToProperty("width", 70);
    // The height takes the same 70, not the 35 that the old 100 by 50 ratio would give.
    EXPECT_EQ(Com->Size(), QSizeF(70, 70));
    EXPECT_EQ(Worker.Log, QStringList({"changed Height"}));

    Com->SetIsProportionAlways(false);
    // Only horizontal resizing is left to the frame, so the height is the size reported after the
    // edit.
    Com->SetSizeModes({SmHori});
    Worker.Log.clear();
    Com->InspectorValueToProperty("Width", 90);
    EXPECT_EQ(Com->Size(), QSizeF(90, 70));
    EXPECT_EQ(Worker.Log, QStringList({"changed Height"}));

    // With no size mode at all, both sizes are reported, even though the edit only touches the
    // caption.
    Com->SetSizeModes({});
    Worker.Log.clear();
    Com->InspectorValueToProperty("Caption", "Hello");
    EXPECT_EQ(Com->Caption(), "Hello");
    EXPECT_EQ(Worker.Log, QStringList({"changed Width,Height"}));

    // An object-valued property is given the object itself.
    TRange percent(25, 0, 100, 10);
    // The pointer itself is passed on, and 25 on the 0 to 100 scale becomes an opacity of 0.25.
    Com->InspectorValueToProperty("Alpha100", QVariant::fromValue(&percent));
    EXPECT_FLOAT_EQ(Com->Opacity(), 0.25f);
}
