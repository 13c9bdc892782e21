// The page worker's inspector edits (areas, undo values, linked keys), keyboard nudging,
// text size and style steps, and the in-place text editor with an input method.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "PageWorkerFixture.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/VantTextComponent.h"
#include "editor/VantSelectFrame.h"
#include "editor/inspector/VantTextInputer.h"
#include "editor/undo/UndoCommands.h"
#include "editor/undo/UndoManager.h"
#include "foundation/core/VantException.h"

namespace vantplex::test {
namespace {

    // The first two IDs are filled into the page below. The text area's ID is written out there a
    // second time, so both places have to change together.
    const QString KEditButtonID = QStringLiteral("C6000000-0000-4000-8000-000000000001");
    const QString KEditLabelID = QStringLiteral("C6000000-0000-4000-8000-000000000002");
    const QString KEditAreaID = QStringLiteral("C6000000-0000-4000-8000-000000000003");

    // A page with a button, a label and a text area, none of them in a group. The tests count from
    // the button's y of 10, width of 80 and height of 30, so changing these changes the numbers
    // they expect.
    QByteArray InspectorPage(int AButtonX)
    {
        return QStringLiteral(
                   R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1024" )"
                   R"(defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)"
                   R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B" x="%2" y="10" w="80" )"
                   R"(h="30" zOrder="0"/>)"
                   R"(<control controlID="%3" controlTypeID="Label" isShow="True" caption="L" x="100" y="200" w="80" )"
                   R"(h="30" zOrder="1"/>)"
                   R"(<control controlID="C6000000-0000-4000-8000-000000000003" controlTypeID="TextArea" )"
                   R"(isShow="True" caption="T" x="300" y="200" w="200" h="100" zOrder="2"/>)"
                   R"(</controls></vantup>)")
            .arg(KEditButtonID)
            .arg(AButtonX)
            .arg(KEditLabelID)
            .toUtf8();
    }

    class InspectorEditTest : public PageWorkerTest {
    protected:
        // Loads the page and prepares the label. The text size is set on the component itself and
        // not through the worker, so it leaves no undo step and a test starts counting from zero.
        void Open(int AButtonX = 10, int ALabelTextSize = 14)
        {
            ASSERT_TRUE(Worker->LoadPage(AddPage(InspectorPage(AButtonX)), false, false));
            if (auto* label = qobject_cast<TVantTextComponent*>(Com(KEditLabelID)))
                label->SetTextSize(ALabelTextSize);
            // Connected after the preparation above, so Dispatched holds nothing from it.
            Worker->OnComPropertiesChange = [this](const QList<TVantComponent*>&, const QStringList& ANames) {
                Dispatched << ANames;
            };
        }
        // The empty path looks outside any group. Tests with a component inside a group ask that
        // group instead.
        TVantComponent* Com(const QString& AID) const { return Worker->GetComByGroupIDPath(QString(), AID, false); }
        // The worker takes the IDs as one text with commas between them, so an ID must not contain
        // a comma.
        void Select(const QStringList& AIDs)
        {
            Worker->SelComsInSpecifiedGroup(QString(), AIDs.join(QLatin1Char(',')));
        }
        // Having no current undo page counts as zero steps.
        int UndoCount() const
        {
            TUndoPage* page = Worker->UndoManager()->CurrentPage();
            return page ? page->Count() : 0;
        }
        // Sends a value the way the inspector does. The property is looked up on the first
        // component, so the list must not be empty. AUndo hands over values from before a live
        // edit and belongs to the worker afterwards; left out, the worker gets none.
        void Edit(const QList<TVantComponent*>& AComs, const QString& AName, const QVariant& AValue,
                  std::unique_ptr<TUndoValue> AUndo = nullptr)
        {
            Worker->InspectorValueToProperty(AComs, FindPropInfo(AComs.first(), AName), AValue, nullptr,
                                             std::move(AUndo), false);
        }
        // One entry for each notification, holding the names of the properties it reported, with
        // the newest last.
        QList<QStringList> Dispatched;
    };

    // The limit applies to the button's right side, so its x ends at the area's right edge less
    // its width. Only X is edited, yet the notification names all four values, and one undo
    // returns to the page's x of 10.
    TEST_F(InspectorEditTest, AnXPastTheRightEdgeStopsAtTheEdgeAndRefreshesAllFourValues)
    {
        Open();
        TVantComponent* button = Com(KEditButtonID);
        ASSERT_NE(button, nullptr);
        Select({KEditButtonID});
        const QRectF area = Worker->GetComsAvailablePositionArea();
        Edit({button}, VantProps::X, QStringLiteral("5000"));
        EXPECT_FLOAT_EQ(button->X(), float(area.right() - button->Width()));
        ASSERT_FALSE(Dispatched.isEmpty());
        EXPECT_EQ(Dispatched.last(), (QStringList{"X", "Y", "Width", "Height"}));
        EXPECT_EQ(UndoCount(), 1);
        Worker->UndoManager()->Undo();
        EXPECT_FLOAT_EQ(button->X(), 10.0f);
    }

    // The position an editor shows for a child may differ from the one stored in its group. The
    // test therefore starts from the value shown and expects exactly the typed value back: if 10
    // is shown, 15 is typed and 15 has to be shown again.
    TEST_F(InspectorEditTest, AChildOfAnEditedGroupTakesTheXItsEditorShows)
    {
        const QByteArray page =
            QStringLiteral(
                R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1024" )"
                R"(defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)"
                R"(<control controlID="G1" controlTypeID="__group__" isShow="True" caption="G" x="300" y="300" )"
                R"(w="200" h="200" zOrder="0"><controlProperties><groupChildrenDescriptors>)"
                R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B" x="10" y="10" w="80" )"
                R"(h="30" zOrder="0"/><control controlID="G1B2" controlTypeID="Button" isShow="True" caption="C" )"
                R"(x="100" y="150" w="80" h="30" zOrder="1"/>)"
                R"(</groupChildrenDescriptors></controlProperties></control></controls></vantup>)")
                .arg(KEditButtonID)
                .toUtf8();
        ASSERT_TRUE(Worker->LoadPage(AddPage(page), false, false));
        auto* group = qobject_cast<TVantGroup*>(Worker->GetComByGroupIDPath(QString(), QStringLiteral("G1"), false));
        ASSERT_NE(group, nullptr);
        // The group is opened for editing first, and the shown values are read only after that, so
        // that they are the ones the edits below start from.
        Worker->EditGroup(group, false);
        TVantComponent* button = group->GetComByID(KEditButtonID, false);
        ASSERT_NE(button, nullptr);
        const double shown = button->GetComponentPropValue(VantProps::X).toDouble();
        const double shownY = button->GetComponentPropValue(VantProps::Y).toDouble();
        Edit({button}, VantProps::X, QString::number(shown + 5));
        EXPECT_DOUBLE_EQ(button->GetComponentPropValue(VantProps::X).toDouble(), shown + 5);
        // Y gets a different step from X, so a mix-up of the two axes would show.
        Edit({button}, VantProps::Y, QString::number(shownY + 7));
        EXPECT_DOUBLE_EQ(button->GetComponentPropValue(VantProps::Y).toDouble(), shownY + 7);
    }

    TEST_F(InspectorEditTest, AWidthThatLeavesTheAreaMovesTheComponentBack)
    {
        Open();
        TVantComponent* button = Com(KEditButtonID);
        const QRectF area = Worker->GetComsAvailablePositionArea();
        // SetX goes past the inspector's limits and puts the button wholly outside: with a width
        // of 80 it ends 120 left of the area. At a width of 50 it would still end 150 left of it,
        // so the edit has to move it to the left edge as well.
        button->SetX(float(area.left() - 200));
        Edit({button}, VantProps::Width, 50);
        EXPECT_FLOAT_EQ(button->X(), float(area.left()));
        EXPECT_FLOAT_EQ(button->Width(), 50.0f);
    }

    // By the time the final colour arrives the component already holds an intermediate one, so the
    // worker can't read the old value from it. The caller passes that value along, and undo has to
    // bring back the original and not the green.
    TEST_F(InspectorEditTest, LiveEditedValuesUndoToTheValuesFromBeforeTheEdit)
    {
        Open();
        TVantComponent* button = Com(KEditButtonID);
        const QVariant original = button->GetComponentPropValue(VantProps::Color);
        // The colour editor already wrote the intermediate colours.
        button->SetComponentPropValue(VantProps::Color, 0xFF00FF00u);
        // One value, for the one component that is edited.
        auto undo = std::make_unique<TUndoValue>(VantProps::Color);
        undo->AddValue(original);
        Edit({button}, VantProps::Color, 0xFF0000FFu, std::move(undo));
        EXPECT_EQ(button->GetComponentPropValue(VantProps::Color).toUInt(), 0xFF0000FFu);
        ASSERT_EQ(UndoCount(), 1);
        Worker->UndoManager()->Undo();
        EXPECT_EQ(button->GetComponentPropValue(VantProps::Color), original);

        // Without the values from before, a live-edited colour records nothing.
        Edit({button}, VantProps::Color, 0xFF123456u);
        // The undone step can still be redone, which is taken as the sign that the second edit
        // recorded nothing: a new step would have replaced it.
        EXPECT_EQ(Worker->UndoManager()->CurrentPage()->CanRedo(), true);
    }

    // Changing the text also puts the links into the same undo step, so a single undo takes both
    // back. The order of the two names is checked too.
    TEST_F(InspectorEditTest, TextRecordsItsLinksAsWell)
    {
        Open();
        auto* label = qobject_cast<TVantTextComponent*>(Com(KEditLabelID));
        ASSERT_NE(label, nullptr);
        const QString before = label->Text();
        Edit({label}, VantProps::Text, QStringLiteral("new"));
        EXPECT_EQ(label->Text(), QStringLiteral("new"));
        ASSERT_EQ(UndoCount(), 1);
        auto* cmd = dynamic_cast<TPropertyCmd*>(Worker->UndoManager()->CurrentPage()->Command(0));
        ASSERT_NE(cmd, nullptr);
        // One entry stands for the one edited component; its second half lists the recorded
        // properties.
        ASSERT_EQ(cmd->Content().size(), 1);
        QStringList keys;
        for (const TPropEntry& entry : cmd->Content().first().second)
            keys << entry.PropName;
        EXPECT_EQ(keys, (QStringList{"Text", "LinkContent"}));
        Worker->UndoManager()->Undo();
        EXPECT_EQ(label->Text(), before);
    }

    // The flag chooses the step: from 10 the button goes to 11 without it and to 21 with it. Moves
    // in a row are not merged, so three moves make three undo steps, and one undo takes back only
    // the move down.
    TEST_F(InspectorEditTest, ArrowKeysMoveByOneOrAGridStepAndStopAtTheEdgeWithoutAStep)
    {
        Open();
        TVantComponent* button = Com(KEditButtonID);
        Select({KEditButtonID});
        Worker->MoveCom(DtRight, false);
        EXPECT_FLOAT_EQ(button->X(), 11.0f);
        Worker->MoveCom(DtRight, true);
        EXPECT_FLOAT_EQ(button->X(), 21.0f);
        Worker->MoveCom(DtDown, false);
        EXPECT_FLOAT_EQ(button->Y(), 11.0f);
        EXPECT_EQ(UndoCount(), 3);
        Worker->UndoManager()->Undo();
        EXPECT_FLOAT_EQ(button->Y(), 10.0f);

        // At the area's left edge a move to the left changes nothing and records nothing.
        const QRectF area = Worker->GetComsAvailablePositionArea();
        Edit({button}, VantProps::X, QString::number(area.left()));
        // The edit has moved the button, so the selection frame is brought up to date before the
        // next key move.
        Worker->RefreshSelectFrame();
        // Counted after the edit, because that edit may record a step of its own.
        const int steps = UndoCount();
        Worker->MoveCom(DtLeft, false);
        EXPECT_FLOAT_EQ(button->X(), float(area.left()));
        EXPECT_EQ(UndoCount(), steps);
    }

    // Right widens from 80 to 81 and up lowers the height from 30 to 29, one undo step each. The
    // lock is set on the component directly, so the count of 2 afterwards shows that the refused
    // resize added nothing.
    TEST_F(InspectorEditTest, AltArrowsSizeByOneAndSizeLockedComponentsKeepTheirSize)
    {
        Open();
        TVantComponent* button = Com(KEditButtonID);
        Select({KEditButtonID});
        Worker->SizeComByOnePixel(DtRight);
        EXPECT_FLOAT_EQ(button->Width(), 81.0f);
        Worker->SizeComByOnePixel(DtUp);
        EXPECT_FLOAT_EQ(button->Height(), 29.0f);
        EXPECT_EQ(UndoCount(), 2);
        button->SetComponentPropValue(VantProps::SizeLocked, true);
        Worker->SizeComByOnePixel(DtRight);
        EXPECT_FLOAT_EQ(button->Width(), 81.0f);
        EXPECT_EQ(UndoCount(), 2);
    }

    // One step from a starting size. Equal From and To stand for a size already at its limit.
    struct TTextStep {
        int From;
        bool Up;
        int To;
    };

    class TextSizeStepTest : public InspectorEditTest, public ::testing::WithParamInterface<TTextStep> {};

    // Open takes the button's x first, so the 10 is only there to reach the text size. At a limit
    // neither the size nor the undo count may change; elsewhere one step is recorded.
    TEST_P(TextSizeStepTest, StepsStayBetweenEightAndSeventyTwo)
    {
        Open(10, GetParam().From);
        Select({KEditLabelID});
        auto* label = qobject_cast<TVantTextComponent*>(Com(KEditLabelID));
        ASSERT_EQ(label->TextSize(), GetParam().From);
        if (GetParam().Up)
            Worker->SetComPropSizeIncrease();
        else
            Worker->SetComPropSizeDecrease();
        EXPECT_EQ(label->TextSize(), GetParam().To);
        EXPECT_EQ(UndoCount(), GetParam().From == GetParam().To ? 0 : 1);
    }

    // Each direction is tried once in the middle of the range and once at its end.
    INSTANTIATE_TEST_SUITE_P(Steps, TextSizeStepTest,
                             ::testing::Values(TTextStep{14, true, 15}, TTextStep{72, true, 72},
                                               TTextStep{14, false, 13}, TTextStep{8, false, 8}));

    // With a label and a button selected together, neither becomes bold. With the button alone,
    // the first call sets bold and the second removes it. This path records no undo steps, which
    // the last check holds on to.
    TEST_F(InspectorEditTest, BoldSwitchesOnOneKindAndNotOnAMixedSelection)
    {
        Open();
        auto* label = qobject_cast<TVantTextComponent*>(Com(KEditLabelID));
        auto* button = qobject_cast<TVantTextComponent*>(Com(KEditButtonID));
        Select({KEditLabelID, KEditButtonID});
        Worker->SetSelectedTextComponentFontStyle(fsBold);
        EXPECT_FALSE(label->TextFontStyles().Contains(fsBold));
        EXPECT_FALSE(button->TextFontStyles().Contains(fsBold));
        Select({KEditButtonID});
        Worker->SetSelectedTextComponentFontStyle(fsBold);
        EXPECT_TRUE(button->TextFontStyles().Contains(fsBold));
        Worker->SetSelectedTextComponentFontStyle(fsBold);
        EXPECT_FALSE(button->TextFontStyles().Contains(fsBold));
        EXPECT_EQ(UndoCount(), 0);
    }

    // ---- the in-place text editor ----

    void SendPreedit(QWidget* AEditor, const QString& APreedit)
    {
        // Only the composition text is set and nothing is committed, so the editor shows it
        // without taking it into its text.
        QInputMethodEvent event(APreedit, {});
        QApplication::sendEvent(AEditor, &event);
    }

    void SendCommit(QWidget* AEditor, const QString& ACommit)
    {
        // An event without composition text ends a running composition, and the commit string is
        // inserted in its place.
        QInputMethodEvent event;
        event.setCommitString(ACommit);
        QApplication::sendEvent(AEditor, &event);
    }

    // The same key is pressed twice with different results: during the composition the editor
    // stays open, and after the commit it closes and writes the text to the label. The whole
    // session makes one undo step.
    TEST_F(InspectorEditTest, AnInputMethodsCompositionIsNotTheTextAndOwnsEnter)
    {
        Open();
        auto* label = qobject_cast<TVantTextComponent*>(Com(KEditLabelID));
        const QString before = label->Text();
        Select({KEditLabelID});
        Worker->ShowTextInputer();
        TVantTextInputer* inputer = Worker->TextInputer();
        ASSERT_TRUE(inputer->isVisible());
        // Undo recording is off while the editor is open, so each way of closing it has to turn
        // recording on again.
        EXPECT_FALSE(Worker->UndoManager()->Enable());
        QLineEdit* edit = inputer->Edit();
        ASSERT_TRUE(edit->isVisible());
        // The selected text is replaced by what is typed.
        SendPreedit(edit, QStringLiteral("ni"));
        // The composition may already have removed the selected text or left it in place; both are
        // accepted, as long as its own letters are not part of the text.
        EXPECT_TRUE(edit->text().isEmpty() || edit->text() == label->Text());
        EXPECT_NE(edit->text(), QStringLiteral("ni"));
        // Enter during the composition belongs to it.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(inputer->isVisible());
        SendCommit(edit, QStringLiteral("你"));
        EXPECT_EQ(edit->text(), QStringLiteral("你"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_TRUE(Worker->UndoManager()->Enable());
        EXPECT_EQ(label->Text(), QStringLiteral("你"));
        EXPECT_EQ(UndoCount(), 1);
        Worker->UndoManager()->Undo();
        EXPECT_EQ(label->Text(), before);
    }

    // Escape drops the typed letters: the label keeps its text, no step is recorded, and recording
    // is on again for the edits that follow.
    TEST_F(InspectorEditTest, EscapeRecordsNothingAndGivesRecordingBack)
    {
        Open();
        auto* label = qobject_cast<TVantTextComponent*>(Com(KEditLabelID));
        const QString before = label->Text();
        Select({KEditLabelID});
        Worker->ShowTextInputer();
        QLineEdit* edit = Worker->TextInputer()->Edit();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(Worker->TextInputer()->isVisible());
        EXPECT_TRUE(Worker->UndoManager()->Enable());
        EXPECT_EQ(label->Text(), before);
        EXPECT_EQ(UndoCount(), 0);
    }

    // The component is deleted while its editor is open with typed text. The editor has to hide
    // and turn recording on again without writing to the component or reporting the change of
    // visibility.
    TEST_F(InspectorEditTest, AFreedComponentClosesTheEditorWithoutCommitting)
    {
        Open();
        Select({KEditLabelID});
        Worker->ShowTextInputer();
        TVantTextInputer* inputer = Worker->TextInputer();
        QTest::keyClicks(inputer->Edit(), QStringLiteral("abc"));
        int events = 0;
        // Set after the editor has opened, so that opening is not counted.
        Worker->OnTextInputerVisibleChange = [&events](QObject*, bool, int) { ++events; };
        delete Com(KEditLabelID);
        EXPECT_FALSE(inputer->isVisible());
        EXPECT_TRUE(Worker->UndoManager()->Enable());
        EXPECT_EQ(events, 0);
        EXPECT_EQ(UndoCount(), 0);
    }

    TEST_F(InspectorEditTest, OnANarrowWindowTheEditorTakesTheWholeWidthFromTheLeft)
    {
        // The area is narrowed before the editor opens, because its place and width are checked as
        // they were on opening. The label's own x of 100 must not shift it.
        Area->resize(400, 800);
        Open();
        Select({KEditLabelID});
        Worker->ShowTextInputer();
        TVantTextInputer* inputer = Worker->TextInputer();
        // The editor is a child of the window and not of the page area, so its position and width
        // are measured in the window.
        EXPECT_EQ(inputer->parentWidget(), Area->window());
        EXPECT_EQ(inputer->width(), Area->window()->width());
        EXPECT_EQ(inputer->x(), 0);
        Worker->HideTextInputer(2);
    }

    // Enter adds a line here, where the single-line editor would close. The letter and the line
    // break already take two characters, so a commit of 6000 has to be cut to fit the limit.
    TEST_F(InspectorEditTest, TheMemoBreaksLinesOnEnterAndHoldsAtMost5120Characters)
    {
        Open();
        auto* area = qobject_cast<TVantTextComponent*>(Com(KEditAreaID));
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->IsMultiLineText());
        Select({KEditAreaID});
        Worker->ShowTextInputer();
        TVantTextInputer* inputer = Worker->TextInputer();
        // Text of several lines is edited in the memo, so the test types into Memo() and not into
        // Edit().
        ASSERT_TRUE(inputer->IsMultiLine());
        QPlainTextEdit* memo = inputer->Memo();
        ASSERT_TRUE(memo->isVisible());
        memo->clear();
        QTest::keyClicks(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_TRUE(inputer->isVisible());
        SendCommit(memo, QString(6000, QLatin1Char('x')));
        EXPECT_EQ(memo->toPlainText().size(), TMemoInputer::MaxLength);
        // Closing with this value writes the memo's text to the component as one undo step. The
        // line break has to arrive there as well.
        inputer->Close(1);
        EXPECT_TRUE(area->Text().startsWith(QStringLiteral("a\n")));
        EXPECT_EQ(UndoCount(), 1);
    }

    // A plain QObject is refused as owner with an exception from the constructor, so no editor
    // exists without a page worker.
    TEST_F(InspectorEditTest, TheEditorNeedsThePageWorkerAsOwner)
    {
        QObject other;
        EXPECT_THROW({ TVantTextInputer inputer(&other); }, TVantException);
    }

} // namespace
} // namespace vantplex::test
