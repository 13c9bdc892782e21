// The inspector's property lists (single and multiple selections, filters, hidden
// enumeration values, a property without a row) and the editors the builder makes, each
// edit reaching the page worker as one undoable step.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "../ForwardingTestFactory.h"
#include "../PageWorkerFixture.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/VantTextComponent.h"
#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "controls/small/SmallControls.h"
#include "editor/inspector/VantDesignControls.h"
#include "editor/inspector/VantPropertyBuilder.h"
#include "editor/undo/UndoManager.h"

// A kind with a property that has no row of the property table: it ends the list.
class TBuilderTestKind : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(int MmmWithoutRow READ MmmWithoutRow WRITE SetMmmWithoutRow)
    Q_PROPERTY(TRange* Thickness READ Thickness WRITE SetThickness)
public:
    using TVantComponent::TVantComponent;
    int MmmWithoutRow() const { return FValue; }
    void SetMmmWithoutRow(int AValue) { FValue = AValue; }
    TRange* Thickness() { return &FThickness; }
    // Copies the values into the member, so the pointer handed out by Thickness() stays the same.
    void SetThickness(TRange* AValue) { FThickness.CopyFrom(AValue); }

private:
    int FValue = 0;
    // Starts at 2 and moves in steps of 0.5; the fractional step is what asks for a float spin
    // box.
    TRange FThickness{2, 0, 10, 0.5f};
};

// An icon choice of seven values.
class TSevenIconEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(TSeven Seven READ Seven WRITE SetSeven)
public:
    // The values run from 0 to 6 without a gap, so a value's ordinal is also the index of its
    // icon.
    enum TSeven { S0, S1, S2, S3, S4, S5, S6 };
    Q_ENUM(TSeven)
    explicit TSevenIconEnum(int AIconCount)
    {
        // The number of icons is independent of the seven values, so a test can supply one too
        // few.
        for (int i = 0; i < AIconCount; ++i) {
            FImages.emplace_back(std::make_unique<QImage>(16, 16, QImage::Format_ARGB32));
            // The list takes plain pointers while FImages owns the pictures. Holding each picture
            // by unique_ptr keeps its address when the vector grows.
            FIcons.append(FImages.back().get());
        }
    }
    TSeven Seven() const { return FSeven; }
    void SetSeven(TSeven AValue) { FSeven = AValue; }

private:
    // Not the first value, so a selection read from the property can be told from a plain default
    // of 0.
    TSeven FSeven = S2;
    std::vector<std::unique_ptr<QImage>> FImages;
};

namespace vantplex::test {
namespace {

    // The three IDs are written into the page's XML below and used again to find the components on
    // the page.
    const QString KBuilderButtonID = QStringLiteral("C7000000-0000-4000-8000-000000000001");
    const QString KBuilderLabelID = QStringLiteral("C7000000-0000-4000-8000-000000000002");
    const QString KBuilderTestID = QStringLiteral("C7000000-0000-4000-8000-000000000003");

    // Adds the BuilderTest kind to those of the forwarding factory, so that a page can contain it
    // like any other control.
    class TBuilderTestFactory : public TForwardingTestFactory {
    protected:
        TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
        {
            // Asks HasOwnKind, so the two methods can't disagree about which type is made here;
            // any other type gives null.
            return HasOwnKind(ATypeID) ? NewComponent<TBuilderTestKind>(AParentGroup, ATypeID, AZOrder) : nullptr;
        }
        bool HasOwnKind(const QString& ATypeID) const override { return ATypeID == QLatin1String("BuilderTest"); }
    };

    // Runs the builder against a loaded page. Load lists the properties of a selection,
    // BuildEditor makes the editor of one of them, and a change in that editor comes back through
    // the builder's callback, which notes it in Sent and passes it to the page worker. A test can
    // therefore check the editor, the value sent, the component and the undo steps.
    class PropertyBuilderTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            // Must come before LoadPage: the page contains a BuilderTest control, which is created
            // through this factory.
            SetComFactory(&Factory);
            // A button at (10, 10), a label at (100, 200) and the test kind at (300, 200). Tests
            // below count on the button's position, such as the 10 shown for Y and for the left
            // edge of a selection.
            const QByteArray page =
                QStringLiteral(
                    R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" )"
                    R"(defaultW="1024" defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)"
                    R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B" x="10" y="10" )"
                    R"(w="80" h="30" zOrder="0"/>)"
                    R"(<control controlID="%2" controlTypeID="Label" isShow="True" caption="L" x="100" y="200" )"
                    R"(w="80" h="30" zOrder="1"/>)"
                    R"(<control controlID="%3" controlTypeID="BuilderTest" isShow="True" caption="T" x="300" )"
                    R"(y="200" w="80" h="30" zOrder="2"/>)"
                    R"(</controls></vantup>)")
                    .arg(KBuilderButtonID, KBuilderLabelID, KBuilderTestID)
                    .toUtf8();
            ASSERT_TRUE(Worker->LoadPage(AddPage(page), false, false));
            // Makes the callback do both halves of the job: noting the name and value for the
            // test, and letting the worker change the components. The undo value is moved, so it
            // belongs to the worker afterwards.
            Builder.OnPropertyValueChange = [this](const QList<TVantComponent*>& ASender, const TPropInfo& AInfo,
                                                   const QVariant& AValue, TVantComState* AState,
                                                   std::unique_ptr<TUndoValue> AUndo, bool AUpdate) {
                // Noted before the worker runs, so an empty list proves that the editor sent
                // nothing at all, not merely that nothing changed.
                Sent << std::make_pair(AInfo.Name, AValue);
                Worker->InspectorValueToProperty(ASender, AInfo, AValue, AState, std::move(AUndo), AUpdate);
            };
        }
        void TearDown() override
        {
            // The editors are destroyed while the page and its components still exist. The factory
            // is a member of this fixture, so the global pointer to it is cleared before it goes.
            Rows.clear();
            SetComFactory(nullptr);
            PageWorkerTest::TearDown();
        }
        TVantComponent* Com(const QString& AID) const { return Worker->GetComByGroupIDPath(QString(), AID, false); }
        QStringList Load(const QList<TVantComponent*>& AComs)
        {
            // The former objects go first, so the names returned are those of this selection
            // alone, in the order of the builder's list.
            Builder.ClearPropObjects();
            Builder.SetCurrentComList(&AComs);
            Builder.LoadComProps();
            QStringList names;
            for (const auto& object : Builder.PropObjects())
                names << object->Info.Name;
            return names;
        }
        TVantPropObject* Object(const QString& AName) const
        {
            for (const auto& object : Builder.PropObjects())
                if (object->Info.Name == AName)
                    return object.get();
            // Null means that the property isn't listed for the current selection; some tests ask
            // for exactly that.
            return nullptr;
        }
        // Builds the editor of one listed property in a row of its own.
        QWidget* BuildEditor(const QString& AName)
        {
            TVantPropObject* object = Object(AName);
            // ASSERT can't be used in a function that returns a value, so the failure is recorded
            // here and null is returned below.
            EXPECT_NE(object, nullptr) << AName.toStdString();
            if (!object)
                return nullptr;
            // Kept in the fixture, because the editor lives in this row and is used long after the
            // function returns.
            Rows.push_back(std::make_unique<TPropLayout>());
            Builder.Build(Rows.back().get(), object);
            // Build stores the editor it made in the property object, which is also how the
            // builder finds the object for an editor again.
            return object->PropControl;
        }
        int UndoCount() const
        {
            TUndoPage* page = Worker->UndoManager()->CurrentPage();
            // Without a current undo page nothing has been recorded, which counts as 0 steps.
            return page ? page->Count() : 0;
        }

        TBuilderTestFactory Factory;
        TPropertyValueBuidler Builder;
        std::vector<std::unique_ptr<TPropLayout>> Rows;
        QList<std::pair<QString, QVariant>> Sent;
    };

    TEST_F(PropertyBuilderTest, OneComponentListsItsRowsInTableOrderEachWithItsEditor)
    {
        const QStringList names = Load({Com(KBuilderButtonID)});
        // Guards the loops below, which would pass without checking anything if the list were
        // empty.
        ASSERT_GT(names.size(), 10);
        for (const QString& hidden : TPropertyValueBuidler::DefaultExcludedProps())
            EXPECT_FALSE(names.contains(hidden)) << hidden.toStdString();
        // Starts below 0, so that a first row with index 0 passes. Each index must then be greater
        // than the one before, which gives both the table's order and no row twice.
        int last = -1;
        QSet<int> rows;
        for (const auto& object : Builder.PropObjects()) {
            EXPECT_GT(object->SortIndex, last) << object->Info.Name.toStdString();
            last = object->SortIndex;
            rows.insert(object->SortIndex);
            TPropMapEntry entry;
            // Title and category must be the ones in the property table, and a listed name without
            // a row there ends the test.
            ASSERT_TRUE(GetPropNameEntry(object->Info.Name, entry));
            EXPECT_EQ(object->Title, entry.Title);
            EXPECT_EQ(object->CategoryID, entry.CategoryID);
        }
        EXPECT_EQ(rows.size(), names.size());
        EXPECT_LT(names.indexOf("X"), names.indexOf("Width"));

        // The editor of each kind of value.
        EXPECT_NE(qobject_cast<TUxCheckBox*>(BuildEditor("IsShow")), nullptr);
        EXPECT_NE(qobject_cast<TNumberEdit*>(BuildEditor("X")), nullptr);
        auto* colourBox = qobject_cast<TUxComboColorBox*>(BuildEditor("Color"));
        ASSERT_NE(colourBox, nullptr);
        // A swatch 22 wide, all colour: no arrow beside it.
        EXPECT_EQ(colourBox->width(), 22);
        EXPECT_FALSE(colourBox->ShowArrow());
        EXPECT_NE(qobject_cast<TUxSpinBox*>(BuildEditor("Alpha100")), nullptr);
        EXPECT_NE(qobject_cast<TNumberComboEdit*>(BuildEditor("TextSize")), nullptr);
        EXPECT_NE(qobject_cast<TUxComboBox*>(BuildEditor("LinkEvent")), nullptr);
        // The way back from an editor to its property; an object that is no editor of this builder
        // must throw rather than give a wrong match.
        EXPECT_EQ(Builder.FindPropObject(Object("X")->PropControl), Object("X"));
        QObject stranger;
        EXPECT_THROW(Builder.FindPropObject(&stranger), EPropertyBuilderError);
    }

    TEST_F(PropertyBuilderTest, SeveralComponentsListOnlyTheCommonNamesEveryKindPublishes)
    {
        // With two kinds selected the list is limited to the common names, and the button's other
        // properties must drop out even though the button publishes them.
        const QStringList names = Load({Com(KBuilderButtonID), Com(KBuilderLabelID)});
        ASSERT_FALSE(names.isEmpty());
        for (const QString& name : names)
            EXPECT_TRUE(TPropertyValueBuidler::CommonPropNames().contains(name)) << name.toStdString();
        EXPECT_FALSE(names.contains("IconAsset"));
        EXPECT_TRUE(names.contains("IsShow"));
        QString kind;
        EXPECT_FALSE(Builder.IsSelSameTypeCom(kind));
        // For a mixed selection the kind stays empty, so a caller can't take the first component's
        // kind for that of all.
        EXPECT_TRUE(kind.isEmpty());

        // The include list narrows one component and several alike, so both calls give the same
        // four names.
        Builder.IncludeOnlyPropsList = QStringList{"X", "Y", "Width", "Height"};
        EXPECT_EQ(Load({Com(KBuilderButtonID), Com(KBuilderLabelID)}), (QStringList{"X", "Y", "Width", "Height"}));
        EXPECT_EQ(Load({Com(KBuilderButtonID)}), (QStringList{"X", "Y", "Width", "Height"}));
        EXPECT_TRUE(Builder.IsSelSameTypeCom(kind));
        EXPECT_EQ(kind, QStringLiteral("Button"));

        Builder.ClearPropObjects();
        // A null list is an error and throws; it isn't treated as an empty selection.
        Builder.SetCurrentComList(nullptr);
        EXPECT_THROW(Builder.LoadComProps(), EPropertyBuilderError);
    }

    TEST_F(PropertyBuilderTest, APropertyWithoutARowEndsTheListSilently)
    {
        // Height sorts before MmmWithoutRow, Width and X after it. The listing stops at the name
        // without a row, so only Height is found.
        const QStringList names = Load({Com(KBuilderTestID)});
        EXPECT_TRUE(names.contains("Height"));
        EXPECT_FALSE(names.contains("Width"));
        EXPECT_FALSE(names.contains("X"));
        // Asking for the same property directly does throw: only the listing passes over the
        // missing row in silence.
        EXPECT_THROW(Builder.AddPropObjectToList(Com(KBuilderTestID), QStringLiteral("MmmWithoutRow")),
                     EPropertyBuilderError);
    }

    TEST_F(PropertyBuilderTest, HiddenEnumerationValuesAreLeftOutAndRealOrdinalsSent)
    {
        TVantComponent* button = Com(KBuilderButtonID);
        // The hidden values are ordinals in a comma-separated text. They come out as the list 2,
        // 1, in the order written.
        button->HiddenEnumList().append(THiddenEnumEntry{QStringLiteral("LinkEvent"), QStringLiteral("2,1")});
        Load({button});
        TVantPropObject* object = Object("LinkEvent");
        ASSERT_NE(object, nullptr);
        const int keyCount = object->Info.Enum.keyCount();
        EXPECT_EQ(object->PropHiddenEnumRecord.PropName, QStringLiteral("LinkEvent"));
        EXPECT_EQ(object->PropHiddenEnumRecord.Ids, (QList<int>{2, 1}));
        EXPECT_TRUE(Object("DashMode") == nullptr || Object("DashMode")->PropHiddenEnumRecord.Ids.isEmpty());

        auto* combo = qobject_cast<QComboBox*>(BuildEditor("LinkEvent"));
        ASSERT_NE(combo, nullptr);
        QList<int> ordinals;
        for (int i = 0; i < combo->count(); ++i)
            ordinals << combo->itemData(i).toInt();
        // Two of the values are hidden. The entries carry their ordinal as item data, so the
        // checks below look at values and not at positions.
        EXPECT_EQ(ordinals.size(), keyCount - 2);
        EXPECT_FALSE(ordinals.contains(1));
        EXPECT_FALSE(ordinals.contains(2));

        // With the first two hidden, the first entry stands for ordinal 2.
        button->HiddenEnumList().clear();
        button->HiddenEnumList().append(THiddenEnumEntry{QStringLiteral("LinkEvent"), QStringLiteral("0,1")});
        Load({button});
        combo = qobject_cast<QComboBox*>(BuildEditor("LinkEvent"));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), keyCount - 2);
        // The button's current value is one of the two hidden ones, so no entry can stand for it.
        EXPECT_EQ(combo->currentIndex(), -1);
        // Index 0 now stands for ordinal 2. Sending the index would set the hidden value 0, hence
        // the checks on the value sent and on the component.
        combo->setCurrentIndex(0);
        ASSERT_EQ(Sent.size(), 1);
        EXPECT_EQ(Sent.last().second.toInt(), 2);
        EXPECT_EQ(button->GetComponentPropValue("LinkEvent").toString(), QStringLiteral("AtDoubleClick"));
        EXPECT_EQ(UndoCount(), 1);
    }

    TEST_F(PropertyBuilderTest, AHiddenCurrentValueSelectsNothingAndSendsNothing)
    {
        TVantComponent* button = Com(KBuilderButtonID);
        const QString current = button->GetComponentPropValue("LinkEvent").toString();
        Load({button});
        // The first Load is needed for the enumeration's description, which turns the current
        // value's name into its ordinal. The list is loaded again after hiding it, since the
        // hidden values are read when the list is built.
        const int ordinal = Object("LinkEvent")->Info.Enum.keyToValue(current.toLatin1().constData());
        button->HiddenEnumList().append(THiddenEnumEntry{QStringLiteral("LinkEvent"), QString::number(ordinal)});
        Load({button});
        auto* combo = qobject_cast<QComboBox*>(BuildEditor("LinkEvent"));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), -1);
        // Building an editor only shows a value. Selecting nothing must not be reported as a
        // change.
        EXPECT_TRUE(Sent.isEmpty());
    }

    TEST_F(PropertyBuilderTest, ARangeOfHalfStepsGetsAFloatSpinBoxAndUndoesToTheValueBefore)
    {
        TVantComponent* button = Com(KBuilderButtonID);
        Load({button});
        auto* spin = qobject_cast<TUxSpinBox*>(BuildEditor("Alpha100"));
        ASSERT_NE(spin, nullptr);
        // The counterpart to the range below: a range that moves in whole steps gets an integer
        // spin box.
        EXPECT_EQ(spin->NumberType(), TNumberType::Integer);

        // The cast relies on the fixture's factory making this kind for the BuilderTest control.
        auto* kind = static_cast<TBuilderTestKind*>(Com(KBuilderTestID));
        Load({kind});
        // Thickness sorts after MmmWithoutRow, where the listing stops, so it is added by hand.
        Builder.AddPropObjectToList(kind, QStringLiteral("Thickness"));
        spin = qobject_cast<TUxSpinBox*>(BuildEditor("Thickness"));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->NumberType(), TNumberType::Float);
        spin->setValue(3.5);
        EXPECT_FLOAT_EQ(kind->Thickness()->FValue, 3.5f);
        spin->setValue(4.5);
        EXPECT_FLOAT_EQ(kind->Thickness()->FValue, 4.5f);
        // The two changes stay separate steps: 2 to 3.5 and 3.5 to 4.5. Undoing must therefore
        // pass through 3.5 and not jump straight back to 2.
        EXPECT_EQ(UndoCount(), 2);
        Worker->UndoManager()->Undo();
        EXPECT_FLOAT_EQ(kind->Thickness()->FValue, 3.5f);
        Worker->UndoManager()->Undo();
        EXPECT_FLOAT_EQ(kind->Thickness()->FValue, 2.0f);
    }

    TEST_F(PropertyBuilderTest, TheTextSizeEditorTakesTypedSizesFromEightTo300)
    {
        auto* label = qobject_cast<TVantTextComponent*>(Com(KBuilderLabelID));
        Load({label});
        auto* combo = qobject_cast<TNumberComboEdit*>(BuildEditor("TextSize"));
        ASSERT_NE(combo, nullptr);
        // The list offers 16 sizes to choose from; the limits of 8 and 300 are there for typed
        // ones.
        EXPECT_EQ(combo->count(), 16);
        EXPECT_EQ(combo->MinValue(), 8);
        EXPECT_EQ(combo->MaxValue(), 300);
        // Typed into the inner line edit and committed with Enter, as a user would enter a size by
        // hand.
        combo->lineEdit()->setText(QStringLiteral("150"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(label->TextSize(), 150);
        EXPECT_EQ(UndoCount(), 1);
    }

    TEST_F(PropertyBuilderTest, EachEditorChangeIsOneStepAndAColourUndoesToTheColourBefore)
    {
        TVantComponent* button = Com(KBuilderButtonID);
        Load({button});
        auto* check = qobject_cast<TUxCheckBox*>(BuildEditor("IsShow"));
        ASSERT_NE(check, nullptr);
        // Switches to the opposite of the current state, so it is a change whatever the button
        // starts with.
        check->SetIsChecked(!check->IsChecked());
        EXPECT_EQ(UndoCount(), 1);

        const QVariant colour = button->GetComponentPropValue("Color");
        auto* box = qobject_cast<TUxComboColorBox*>(BuildEditor("Color"));
        ASSERT_NE(box, nullptr);
        box->SetColor(0xFF112233u);
        box->SetColor(0xFF445566u);
        EXPECT_EQ(button->GetComponentPropValue("Color").toUInt(), 0xFF445566u);
        // One step from the check box and two from the colours: changes that follow each other
        // aren't merged.
        EXPECT_EQ(UndoCount(), 3);
        // A report without a colour difference sends nothing.
        const qsizetype sent = Sent.size();
        // Calls the box's report directly while its colour is still the last one sent.
        box->OnChanged(box);
        EXPECT_EQ(Sent.size(), sent);
        // Two undos take back the two colours and leave the check box's step alone, so the colour
        // must equal the one read before the editor was built.
        Worker->UndoManager()->Undo();
        Worker->UndoManager()->Undo();
        EXPECT_EQ(button->GetComponentPropValue("Color"), colour);
    }

    TEST_F(PropertyBuilderTest, AnIconChoiceAppliesToEveryComponentAndUndoesToTheChoiceBefore)
    {
        auto* button = qobject_cast<TVantTextComponent*>(Com(KBuilderButtonID));
        auto* label = qobject_cast<TVantTextComponent*>(Com(KBuilderLabelID));
        Load({button, label});
        const THoriAlign before = button->TextHAlign();
        auto* group = qobject_cast<TIconEnumGroup*>(BuildEditor("TextHAlignEnum"));
        ASSERT_NE(group, nullptr);
        // Picks a choice that differs from the button's present one, since choosing the same again
        // would record no step.
        const int target = before == HaRight ? 0 : 2;
        group->Items().at(target)->SetIsChecked(true);
        EXPECT_EQ(int(button->TextHAlign()), target);
        EXPECT_EQ(int(label->TextHAlign()), target);
        // Two components changed, but a user made one choice and must be able to undo it in one
        // step.
        EXPECT_EQ(UndoCount(), 1);
        Worker->UndoManager()->Undo();
        EXPECT_EQ(button->TextHAlign(), before);
    }

    TEST_F(PropertyBuilderTest, LeavingANumberEditUnchangedSendsNothing)
    {
        Load({Com(KBuilderButtonID)});
        auto* edit = qobject_cast<TNumberEdit*>(BuildEditor("Y"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("10"));
        // Enter commits the 10 already shown. Without a comparison with the value before, each
        // visit to the edit would add an undo step.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(Sent.isEmpty());
        edit->setText(QStringLiteral("40"));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(Sent.size(), 1);
        // The edit sends the text itself; it becomes a number only on the way into the component.
        EXPECT_EQ(Sent.first().second, QVariant(QStringLiteral("40")));
        EXPECT_FLOAT_EQ(Com(KBuilderButtonID)->Y(), 40.0f);
    }

    TEST_F(PropertyBuilderTest, SeveralComponentsShowTheLeftEdgeOfTheirBounds)
    {
        Builder.IncludeOnlyPropsList = QStringList{"X", "Y", "Width", "Height"};
        // The label at x = 100 comes first, the button at x = 10 second. The edit shows 10, the
        // smaller of the two, so it can't simply be the first component's value.
        Load({Com(KBuilderLabelID), Com(KBuilderButtonID)});
        auto* edit = qobject_cast<TNumberEdit*>(BuildEditor("X"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("10"));
    }

    TEST_F(PropertyBuilderTest, AnIconChoiceNeedsAPicturePerValue)
    {
        TIconEnumGroup group;
        TSevenIconEnum six(6);
        // Six pictures for seven values: the last one couldn't be shown, so the group refuses the
        // whole enumeration.
        EXPECT_THROW(group.SetIconEnum(&six), TVantException);
        TIconEnumGroup full;
        TSevenIconEnum seven(7);
        full.SetIconEnum(&seven);
        EXPECT_EQ(full.Items().size(), 7);
        // The selection comes from the object's property, which starts as S2.
        EXPECT_EQ(full.SelectedIndex(), 2);
        EXPECT_FALSE(full.IsMultiSelect());
        full.SetSelectedIndex(5);
        EXPECT_EQ(full.DataValue().toInt(), 5);
        TIconEnumGroup none;
        // Has no enumeration to choose from, which is refused as well.
        TIconEnum empty;
        EXPECT_THROW(none.SetIconEnum(&empty), TVantException);
    }

    TEST_F(PropertyBuilderTest, TheSetEditorReadsAndWritesMemberNames)
    {
        TSetPropPanel panel;
        // Without a type the panel has no member names to build an answer from, so it throws; once
        // the type is set, an empty text means that nothing is checked.
        EXPECT_THROW(panel.Value(), EPropertyBuilderError);
        panel.SetTypeInfo(QMetaEnum::fromType<TFontStyle>());
        ASSERT_EQ(panel.CheckBoxes().size(), 4);
        EXPECT_EQ(panel.Value(), QString());
        // Given as italic, bold and read back as bold, italic: the text follows the order of the
        // boxes, not the order it was set in.
        panel.SetValue(QStringLiteral("fsItalic,fsBold"));
        EXPECT_EQ(panel.Value(), QStringLiteral("fsBold,fsItalic"));
    }

    TEST_F(PropertyBuilderTest, TheBorderSelectorSwitchesSidesAndReportsTheChange)
    {
        TRectangleBorderModeSelector selector;
        int changes = 0;
        selector.OnChange = [&changes](QObject*) { ++changes; };
        TRectangleBorderMode mode;
        mode.IsTopVisible = false;
        selector.SetBorder(mode);
        // Setting the border from code must not report a change, otherwise just showing a value
        // would look like an edit.
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(selector.Border().IsTopVisible);
        EXPECT_TRUE(selector.Border().IsLeftVisible);
        // The first of the side buttons is the left side. The click switches it off and is
        // reported once.
        QTest::mouseClick(selector.Panel()->Showers().at(0), Qt::LeftButton);
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(selector.Border().IsLeftVisible);
    }

} // namespace
} // namespace vantplex::test

#include "PropertyBuilderTest.moc"
