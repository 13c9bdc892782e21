/*
 * Drives the number edit, the number combo edit and the spin box with simulated keys, wheel events
 * and focus moves, then checks the text, the number and the reports that come out. The fixture
 * shows one window holding both edits and a plain line edit that serves as the place to send the
 * focus. The edit's handlers log into the fixture: each verdict goes to Verdicts and each change
 * raises Changes, so a test acts first and reads the logs afterwards. Most tests go through
 * TypeAndEnter, which needs the window to be active, since key focus depends on it.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/HintManager.h"
#include "controls/edits/NumberEdits.h"
#include "controls/small/SmallControls.h"

namespace {

// A window with a number edit, a combo edit and a plain edit to move the focus to.
class NumberEditsTest : public ::testing::Test {
protected:
    // The window is shown and active before a test types anything; without an active window
    // setFocus would deliver no focus events, and the commit on leaving could not be observed. The
    // handlers come last, so they log nothing from the setup before them.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&Window);
        Edit = new TNumberEdit(&Window);
        Combo = new TNumberComboEdit(&Window);
        Other = new QLineEdit(&Window);
        layout->addWidget(Edit);
        layout->addWidget(Combo);
        layout->addWidget(Other);
        Window.show();
        QApplication::setActiveWindow(&Window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Edit->SetOnVerify([this](QObject* ASender, bool AIsValid) {
            EXPECT_EQ(ASender, Edit);
            Verdicts.push_back(AIsValid);
        });
        Edit->SetOnChange([this](QObject*) { ++Changes; });
    }

    // Focuses the edit, replaces its text by typing and presses Enter.
    void TypeAndEnter(const QString& AText)
    {
        Edit->setFocus();
        Edit->selectAll();
        // keyClicks with an empty text would send no key at all, so the selected text is removed
        // with Backspace instead.
        if (AText.isEmpty())
            QTest::keyClick(Edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(Edit, AText);
        QTest::keyClick(Edit, Qt::Key_Return);
    }

    // What the handlers write to outlives the window, whose closing moves the focus.
    std::vector<bool> Verdicts;
    // Kept in the fixture rather than in the test that uses it, because the combo's handler can
    // still run while Window is torn down, after the test's locals are gone.
    std::vector<bool> ComboVerdicts;
    int Changes = 0;
    QWidget Window;
    TNumberEdit* Edit = nullptr;
    TNumberComboEdit* Combo = nullptr;
    QLineEdit* Other = nullptr;
};

} // namespace

TEST_F(NumberEditsTest, ANewEditClampsToItsRangeAndReportsTheCorrection)
{
    struct TCase {
        const char* Typed;
        const char* Shown;
        bool Valid;
    } cases[] = {{"250", "100", false}, {"-5", "0", false}, {"42", "42", true}, {"100", "100", true}};
    // The edit starts with the range 0 to 100, bounds included: 250 becomes 100 and -5 becomes 0,
    // both with a false verdict, while 100 itself passes as valid.
    for (const TCase& c : cases) {
        // Starting each case with an empty log lets the size check below prove that one Enter
        // gives exactly one verdict.
        Verdicts.clear();
        TypeAndEnter(QString::fromLatin1(c.Typed));
        EXPECT_EQ(Edit->text(), QLatin1String(c.Shown)) << c.Typed;
        ASSERT_EQ(Verdicts.size(), 1u) << c.Typed;
        EXPECT_EQ(Verdicts[0], c.Valid) << c.Typed;
        EXPECT_EQ(Edit->Value(), QString::fromLatin1(c.Shown).toInt()) << c.Typed;
    }
}

TEST_F(NumberEditsTest, EqualBoundsMeanNoRange)
{
    // With both bounds at 10 the range check is off, so -300, 0 and 12345 stay as typed and count
    // as valid instead of being pulled to 10.
    Edit->SetMinValue(10);
    Edit->SetMaxValue(10);
    for (const char* typed : {"-300", "0", "12345"}) {
        TypeAndEnter(QString::fromLatin1(typed));
        EXPECT_EQ(Edit->text(), QLatin1String(typed));
        EXPECT_TRUE(Verdicts.back()) << typed;
    }
}

TEST_F(NumberEditsTest, AnEmptiedBoxTakesTheDefaultUnlessEmptyIsAllowed)
{
    // Emptying the box after 30 gives the default 7, not the earlier 30, and counts as a
    // correction, hence the false verdict.
    Edit->SetDefaultValue(7);
    TypeAndEnter(QStringLiteral("30"));
    TypeAndEnter(QString());
    EXPECT_EQ(Edit->text(), QLatin1String("7"));
    EXPECT_FALSE(Verdicts.back());

    // Now the same steps leave the box empty with a true verdict. Value has no text to read then
    // and keeps 30.
    Edit->SetIsAllowEmpty(true);
    TypeAndEnter(QStringLiteral("30"));
    TypeAndEnter(QString());
    EXPECT_EQ(Edit->text(), QString());
    EXPECT_TRUE(Verdicts.back());
    // The previous text's number.
    EXPECT_EQ(Edit->Value(), 30);
}

TEST_F(NumberEditsTest, WithoutAutoCorrectTheTypedTextStaysAndTheValueIsCorrected)
{
    // Text and number part ways here: the box goes on showing 250 while Value gives 100, so
    // callers must not parse the text themselves.
    Edit->SetIsAutoCorrect(false);
    TypeAndEnter(QStringLiteral("250"));
    EXPECT_EQ(Edit->text(), QLatin1String("250"));
    EXPECT_FALSE(Verdicts.back());
    EXPECT_EQ(Edit->Value(), 100);
}

TEST_F(NumberEditsTest, EnterAndLeavingCommitAndChangeFiresOnlyForANewText)
{
    TypeAndEnter(QStringLiteral("12"));
    EXPECT_EQ(Changes, 1);
    // The same text again: no change.
    TypeAndEnter(QStringLiteral("12"));
    EXPECT_EQ(Changes, 1);
    // Typed, then left: committed on leaving.
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, QStringLiteral("300"));
    // Moving the focus commits like Enter does: 300 becomes 100, which differs from the committed
    // 12 and so counts as the second change. Leaving also drops the selection.
    Other->setFocus();
    EXPECT_EQ(Edit->text(), QLatin1String("100"));
    EXPECT_EQ(Changes, 2);
    EXPECT_FALSE(Edit->hasSelectedText());
}

TEST_F(NumberEditsTest, WithoutAcceptExitLeavingRaisesNoChangeAndReturningRestoresTheHandler)
{
    // The text 55 survives the focus move, but the change goes unreported. The later Enter with 66
    // brings the count to 1, which shows that the handler was only silenced for the time away.
    Edit->SetIsAcceptExit(false);
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, QStringLiteral("55"));
    Other->setFocus();
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Edit->text(), QLatin1String("55"));
    // Back in the box, Enter reports again.
    TypeAndEnter(QStringLiteral("66"));
    EXPECT_EQ(Changes, 1);
}

TEST_F(NumberEditsTest, TheKeyFilterFollowsTheTypeAndTheMinimumWhenTheTypeIsSet)
{
    EXPECT_EQ(Edit->FilterChar(), QLatin1String("-0123456789"));
    Edit->SetNumberType(TNumberType::Float);
    EXPECT_EQ(Edit->FilterChar(), QLatin1String(".0123456789"));
    // The filter is rebuilt by SetNumberType alone. A form that lowers the minimum below zero has
    // to set the type afterwards, even to the same value, before a minus can be typed.
    Edit->SetMinValue(-10);
    // Later minimum changes leave the filter as it was.
    EXPECT_EQ(Edit->FilterChar(), QLatin1String(".0123456789"));
    Edit->SetNumberType(TNumberType::Float);
    EXPECT_EQ(Edit->FilterChar(), QLatin1String("-.0123456789"));

    EXPECT_EQ(Combo->FilterChar(), QLatin1String("0123456789"));
    Combo->SetMinValue(-5);
    Combo->SetNumberType(TNumberType::Integer);
    EXPECT_EQ(Combo->FilterChar(), QLatin1String("-0123456789"));

    // What the filter refuses never reaches the box.
    Edit->setFocus();
    Edit->selectAll();
    // The letter and the comma are dropped one key at a time, leaving 125. No Enter follows, so
    // the number above 100 is not clamped yet.
    QTest::keyClicks(Edit, QStringLiteral("1a2,5"));
    EXPECT_EQ(Edit->text(), QLatin1String("125"));
}

TEST_F(NumberEditsTest, DecimalsRoundTripWhateverTheLocale)
{
    const QLocale before;
    // German writes decimals with a comma, so reading or writing 1.5 through the default locale
    // would fail here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Edit->SetNumberType(TNumberType::Float);
    TypeAndEnter(QStringLiteral("1.5"));
    EXPECT_EQ(Edit->text(), QLatin1String("1.5"));
    EXPECT_DOUBLE_EQ(Edit->FloatValue(), 1.5);
    EXPECT_TRUE(Verdicts.back());
    // Focus reads the box's own kind of number: the text stays 1.5 as the fallback.
    Other->setFocus();
    Edit->setFocus();
    EXPECT_EQ(Edit->NumberModel().OldText(), QLatin1String("1.5"));
    TypeAndEnter(QStringLiteral("99.25"));
    EXPECT_EQ(Edit->text(), QLatin1String("99.25"));
    TypeAndEnter(QStringLiteral("100.5"));
    EXPECT_EQ(Edit->text(), QLatin1String("100"));
    // The default locale is shared by the whole process and would leak into later tests. The
    // checks above are all EXPECT, so a failing one still reaches this line.
    QLocale::setDefault(before);
}

TEST_F(NumberEditsTest, UnreadableTextFallsBackToTheLastGoodText)
{
    Edit->SetNumberType(TNumberType::Float);
    Edit->SetFilterChar(QString()); // a form may store its own filter
    TypeAndEnter(QStringLiteral("4.5"));
    // There is no number in this text, so Enter puts 4.5 back. The verdict is true: the fallback
    // does not count as a correction.
    TypeAndEnter(QStringLiteral("x.y"));
    EXPECT_EQ(Edit->text(), QLatin1String("4.5"));
    EXPECT_TRUE(Verdicts.back());
}

TEST_F(NumberEditsTest, ProgrammaticTextIsCheckedAndRaisesNoChange)
{
    // Text set by code passes the same range check, 500 becoming 100 with a false verdict, but
    // OnChange stays silent.
    Edit->SetText(QStringLiteral("500"));
    EXPECT_EQ(Edit->text(), QLatin1String("100"));
    EXPECT_FALSE(Verdicts.back());
    EXPECT_EQ(Changes, 0);
    // Committing the text that was set is no change either.
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_Return);
    EXPECT_EQ(Changes, 0);
}

TEST_F(NumberEditsTest, TheComboWheelStepsThroughItsItemsAndStopsAtTheEnds)
{
    for (int size : {8, 9, 10, 12})
        Combo->addItem(QString::number(size));
    Combo->SetText(QStringLiteral("9"));
    int changes = 0;
    Combo->SetOnChange([&](QObject*) { ++changes; });
    // Takes the handler off when the test body ends, on an early exit too. The handler refers to
    // the local counter, while the combo lives on until the fixture is destroyed.
    struct TForget {
        TNumberComboEdit* Box;
        ~TForget() { Box->SetOnChange(nullptr); }
    } forget{Combo};
    // Sends one wheel event straight to the combo; 120 is one notch in Qt. The event has to be
    // accepted even at the ends of the list, or it would pass on to the parent.
    const auto wheel = [&](int ADelta) {
        QWheelEvent event(QPointF(5, 5), Combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Combo, &event);
        EXPECT_TRUE(event.isAccepted());
    };
    wheel(120);
    EXPECT_EQ(Combo->Text(), QLatin1String("10"));
    wheel(120);
    wheel(120);
    wheel(120);
    EXPECT_EQ(Combo->Text(), QLatin1String("12"));
    for (int i = 0; i < 5; ++i)
        wheel(-120);
    EXPECT_EQ(Combo->Text(), QLatin1String("8"));
    EXPECT_EQ(Combo->Value(), 8);
    // 10, 12, then down to 10, 9, 8: one change per step that moved.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(Combo->OldValue(), -727379968);
}

TEST_F(NumberEditsTest, TheComboCommitsOnEnterAndChecksLikeTheEdit)
{
    std::vector<bool>& verdicts = ComboVerdicts;
    Combo->SetOnVerify([&](QObject*, bool AIsValid) { verdicts.push_back(AIsValid); });
    Combo->setFocus();
    Combo->lineEdit()->selectAll();
    QTest::keyClicks(Combo, QStringLiteral("250"));
    QTest::keyClick(Combo, Qt::Key_Return);
    EXPECT_EQ(Combo->Text(), QLatin1String("100"));
    ASSERT_FALSE(verdicts.empty());
    EXPECT_FALSE(verdicts.back());
    // Enter added no item.
    EXPECT_EQ(Combo->count(), 0);
}

TEST_F(NumberEditsTest, AValueMovedIntoTheRangeTellsTheRangeInAHint)
{
    // Enter in the edit: at once; leaving the box: from the event loop.
    struct TCase {
        const char* Typed;
        bool Hint;
    } cases[] = {{"250", true}, {"-5", true}, {"42", false}};
    for (const TCase& c : cases) {
        // The hint manager is shared, so a hint left by the previous case would make IsShowing
        // true for 42 as well.
        GetHintManager()->HideHint();
        TypeAndEnter(QString::fromLatin1(c.Typed));
        EXPECT_EQ(GetHintManager()->IsShowing(), c.Hint) << c.Typed;
        if (c.Hint) {
            EXPECT_EQ(GetHintManager()->Label()->Text(), QStringLiteral("取值范围：0 ~ 100"));
        }
    }
    GetHintManager()->HideHint();
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, QStringLiteral("300"));
    Other->setFocus();
    EXPECT_EQ(Edit->text(), QStringLiteral("100"));
    // qWaitFor runs the event loop, which the hint raised on leaving needs before it can appear.
    EXPECT_TRUE(QTest::qWaitFor([] { return GetHintManager()->IsShowing(); }));
    GetHintManager()->HideHint();

    // The spin box takes a typed number past its bounds and keeps the nearest one.
    auto* spin = new TUxSpinBox(&Window);
    Window.layout()->addWidget(spin);
    spin->SetNumberType(TNumberType::Integer);
    spin->setRange(0, 1000);
    spin->SetValue(10);
    spin->show();
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("5000"));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->value(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([] { return GetHintManager()->IsShowing(); }));
    EXPECT_EQ(GetHintManager()->Label()->Text(), QStringLiteral("取值范围：0 ~ 1000"));
    GetHintManager()->HideHint();
}
