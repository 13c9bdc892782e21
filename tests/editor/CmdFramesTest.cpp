// The command editor frames and their animation and delay rows: what each loads from a
// command, what each control writes back (and in which form), which lines follow the
// modes, the change events the panel records undo steps from, and the frames in the
// interaction panel.
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "controls/ControlEx.h"
#include "editor/InteractivePanelFixture.h"
#include "editor/interactions/CmdFrames.h"
#include "editor/interactions/FrameCmdControls.h"
#include "foundation/core/VantException.h"
#include "player/InteractiveCmdParsers.h"
#include "player/VantInteractiveCmdParser.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Loads command editor frames with real command objects, drives their controls as a user
    // would, and compares the command's parameters with what was entered. Load() builds a frame,
    // hooks both change events to the counters and hands it a command that Command() or
    // SwitchCommand() made on component A; Type() and Choose() then edit, and GetValue() on the
    // same command shows the result. The counters belong to the fixture, so they add up over the
    // frames loaded in one test. Later tests put the frames into the interaction panel, where
    // edits become undo steps, and draw them all on one picture sheet.
    class CmdFramesTest : public InteractivePanelTest {
    protected:
        // A frame of that class loaded with the command; counts the events it raises from
        // then on. Shown, as in the panel, unless told otherwise.
        template <typename TFrame>
        std::unique_ptr<TFrame> Load(TInteractiveCommand* ACommand, TInteractiveTarget* ATarget = nullptr,
                                     bool IsShown = true)
        {
            // Both hooks are set before SetCommandValue(), so an event raised by the loading
            // itself would be counted too. The tests that expect zero right after Load() rely on
            // this order.
            auto frame = std::make_unique<TFrame>();
            frame->SetOnCommandValueChangeBefore([this](QObject*) { ++Befores; });
            frame->SetOnCmdValueChange([this](QObject*) { ++Afters; });
            frame->SetCommandValue(ATarget, ACommand);
            // Visibility changes what is counted: a hidden frame still writes to the command but
            // raises just the before event, so Afters would stay behind.
            if (IsShown)
                frame->show();
            return frame;
        }
        // A command aimed from A at the target, with the defaults the target offers.
        TInteractiveCommand* Command(const QString& AName, const QString& ATarget = QStringLiteral("B"))
        {
            return Add(QStringLiteral("A"), ATarget, AName);
        }
        TInteractiveTarget* Target(const QString& ATarget = QStringLiteral("B"))
        {
            // Looks under A's click event, the same event SwitchCommand() adds its command to. The
            // command has to be added first for its target to be found here.
            return Entry(Com(QStringLiteral("A")))->Data.FindTarget(EventClick, ATarget);
        }
        // A "Switch Stack Panel" command as the stack and content panels offer it.
        TInteractiveCommand* SwitchCommand(TVantComponent* ATargetCom, int AIndex)
        {
            TVantComponent* source = Com(QStringLiteral("A"));
            TInteractiveCommand* command = source
                                               ->AddInteractiveCmd(Entry(source), EventClick, ATargetCom,
                                                                   QStringLiteral("Switch Stack Panel"), true)
                                               .Command;
            // The names are lookup keys, spelled here as the frame and the checks look them up;
            // SelecedIndex has to keep this spelling in all those places. The parameters must be
            // added before the Find() calls below, whose results are dereferenced at once.
            for (const char* name : {"AniInterpolation", "AniDuration", "Delay", "SelecedIndex"})
                command->Params.Add(new TInteractiveCommandParam)->ParamName = QLatin1String(name);
            command->Params.Find(QStringLiteral("AniDuration"))->Value = 200;
            command->Params.Find(QStringLiteral("SelecedIndex"))->Value = AIndex;
            // The frame decides by the target's component whether it lists sub panels, lists items
            // or refuses, so the component is tied to the target by hand here.
            Target(ATargetCom->ID())->SetTargetCom(ATargetCom);
            return command;
        }
        // Types a text into a number box and confirms it with Return.
        static void Type(QAbstractSpinBox* ABox, const QString& AText)
        {
            // With the old text selected the typed one replaces it; otherwise the keys would be
            // inserted into the number already there.
            ABox->selectAll();
            QTest::keyClicks(ABox, AText);
            // The value is taken over on Return, not per key: typing 150 in the move test counts
            // as one change, not three.
            QTest::keyClick(ABox, Qt::Key_Return);
        }
        // Returns void because the fatal ASSERT_GE needs it. A missing text ends this helper
        // alone; the calling test goes on with the old choice and is reported as failed.
        static void Choose(QComboBox* AList, const QString& AText)
        {
            // findText() matches the whole text by default, so 移动 does not hit 移动到, and 调整 does
            // not hit 调整到. A text that is not in the list gives -1.
            const int index = AList->findText(AText);
            ASSERT_GE(index, 0) << AText.toStdString();
            AList->setCurrentIndex(index);
        }
        // Asks whether the widget would be visible once its window is, so the answer reflects what
        // the frame hid or showed and not whether the window itself is on screen.
        static bool Shown(const QWidget* AWidget) { return AWidget->isVisibleTo(AWidget->window()); }

        // Raised by the before and after events of whichever frames Load() made. Nothing sets them
        // back within a test, so a test with several frames compares against an earlier reading or
        // counts on from it.
        int Befores = 0;
        int Afters = 0;
    };

    // ---------------------------------------------------------------------------------------
    // the frames of the command table

    TEST_F(CmdFramesTest, EveryCommandWithAFrameCreatesTheClassTheTableNamesWithItsRows)
    {
        const struct {
            const char* Command;
            bool HasAnimation;
            bool HasDelay;
        } cases[] = {
            {"Change Visibility", true, true},
            {"Move", true, true},
            {"Resize", true, true},
            {"Scale", true, true},
            {"Rotate", true, true},
            {"Popup State Change", false, true},
            {"Hover", false, false},
            {"Switch Stack Panel", false, true},
        };
        // Fills the table that GetFrameClass() reads, so it has to run before the first lookup.
        RegisterInteractiveCmdFrames();
        for (const auto& row : cases) {
            SCOPED_TRACE(row.Command);
            const TVantInteractiveCmdFrameClass frameClass = GetFrameClass(QLatin1String(row.Command));
            ASSERT_TRUE(frameClass.Create);
            std::unique_ptr<QWidget> frame(frameClass.Create(nullptr));
            // The class name comes from the created object's meta object, so a table entry whose
            // name and creator disagree shows up here.
            EXPECT_EQ(QLatin1String(frame->metaObject()->className()), frameClass.ClassName);
            auto* base = dynamic_cast<TFrame_CmdBase*>(frame.get());
            ASSERT_NE(base, nullptr);
            // A row that a command does not use is expected as a null pointer, not as a hidden
            // widget. Code that reaches for AnimateFrame() or DelayFrame() must therefore know the
            // command has one.
            EXPECT_EQ(base->Helper()->AnimateFrame() != nullptr, row.HasAnimation);
            EXPECT_EQ(base->Helper()->DelayFrame() != nullptr, row.HasDelay);
        }
        // A command without a frame yields an entry whose Create is empty; callers test that
        // before calling it.
        EXPECT_FALSE(GetFrameClass(QStringLiteral("Terminate")).Create);
    }

    // ---------------------------------------------------------------------------------------
    // move

    TEST_F(CmdFramesTest, MoveFollowsItsModeAndWritesTheBoxesAsText)
    {
        TInteractiveCommand* move = Command(QStringLiteral("Move"));
        ASSERT_EQ(move->GetValue(QStringLiteral("ByX")).toInt(), 200);
        auto frame = Load<TFrame_CmdMove>(move);
        EXPECT_EQ(frame->Spn_X()->text(), QStringLiteral("200"));
        EXPECT_EQ(frame->Lay_Top()->height(), TFrame_CmdMove::KTopHeightXY);
        EXPECT_TRUE(Shown(frame->Lay_move()));
        EXPECT_FALSE(Shown(frame->Lay_Dir()));
        EXPECT_EQ(Befores + Afters, 0) << "loading raises nothing";

        // The list index is the stored mode: 移动到 is 1, and from then on the same two boxes edit
        // ToX and ToY instead of ByX and ByY.
        Choose(frame->Cmb_MoveMode(), QStringLiteral("移动到"));
        EXPECT_EQ(move->GetValue(QStringLiteral("MoveMode")), QVariant(1));
        Type(frame->Spn_X(), QStringLiteral("150"));
        EXPECT_EQ(move->GetValue(QStringLiteral("ToX")), QVariant(QStringLiteral("150")));
        // Each mode has its own parameters, so typing 150 into ToX leaves the 200 of ByX for a
        // later return to that mode.
        EXPECT_EQ(move->GetValue(QStringLiteral("ByX")).toInt(), 200);
        // One for the mode choice and one for the typed 150.
        EXPECT_EQ(Befores, 2);
        EXPECT_EQ(Afters, 2);

        // The pair as last set, not read again from the command: right at first.
        move->Params.Find(QStringLiteral("MovePlaceHori"))->Value = 0;
        Choose(frame->Cmb_MoveMode(), QStringLiteral("水平移动1个身位"));
        EXPECT_EQ(frame->Lay_Top()->height(), TFrame_CmdMove::KTopHeightDir);
        EXPECT_FALSE(Shown(frame->Lay_move()));
        EXPECT_TRUE(Shown(frame->Lay_Hori()));
        EXPECT_FALSE(Shown(frame->Lay_Vert()));
        EXPECT_TRUE(frame->Rad_Right()->IsChecked());
        // Right is checked while the command holds 0, which stands for left. Clicking the checked
        // button changes no state and so writes nothing; it takes left and then right again to
        // store 1.
        frame->Rad_Right()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("MovePlaceHori")), QVariant(0)) << "a click on the checked one";
        frame->Rad_Left()->click();
        frame->Rad_Right()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("MovePlaceHori")), QVariant(1));
        frame->Rad_Left()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("MovePlaceHori")), QVariant(0));

        Choose(frame->Cmb_MoveMode(), QStringLiteral("垂直移动1个身位"));
        EXPECT_TRUE(Shown(frame->Lay_Vert()));
        EXPECT_FALSE(Shown(frame->Lay_Hori()));
        // The vertical pair carries on the numbering of the horizontal one: left 0, right 1, up 2,
        // down 3. The two pairs are stored under separate names all the same.
        frame->Rad_Up()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("MovePlaceVert")), QVariant(2));
        frame->Rad_Down()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("MovePlaceVert")), QVariant(3));

        Choose(frame->Cmb_MoveMode(), QStringLiteral("移动"));
        EXPECT_EQ(frame->Lay_Top()->height(), TFrame_CmdMove::KTopHeightXY);
        // Distances may be negative and have decimals, and the box text is stored as a string, not
        // as a number.
        Type(frame->Spn_Y(), QStringLiteral("-30.5"));
        EXPECT_EQ(move->GetValue(QStringLiteral("ByY")), QVariant(QStringLiteral("-30.5")));
    }

    TEST_F(CmdFramesTest, MoveLoadsWhatItsModeShows)
    {
        // Each row sets the mode and the one parameter that mode reads. Left and Up are the
        // expected radio states; for the modes that do not use them false is expected, since the
        // other button of the pair is checked at first.
        const struct {
            int Mode;
            const char* Param;
            QVariant Value;
            QString X;
            bool Left;
            bool Up;
        } cases[] = {
            {0, "ByX", 35, QStringLiteral("35"), false, false},
            {1, "ToX", QStringLiteral("12.5"), QStringLiteral("12.5"), false, false},
            {2, "MovePlaceHori", 0, QStringLiteral("0"), true, false},
            {2, "MovePlaceHori", 1, QStringLiteral("0"), false, false},
            {3, "MovePlaceVert", 2, QStringLiteral("0"), false, true},
            {3, "MovePlaceVert", 3, QStringLiteral("0"), false, false},
        };
        for (const auto& row : cases) {
            SCOPED_TRACE(row.Param);
            TInteractiveCommand* move = Command(QStringLiteral("Move"));
            move->Params.Find(QStringLiteral("MoveMode"))->Value = row.Mode;
            move->Params.Find(QLatin1String(row.Param))->Value = row.Value;
            auto frame = Load<TFrame_CmdMove>(move);
            EXPECT_EQ(frame->Cmb_MoveMode()->currentIndex(), row.Mode);
            // X is compared for modes 0 and 1, where the box is in use. The "0" in the direction
            // rows is a filler that is not checked.
            if (row.Mode < 2) {
                EXPECT_EQ(frame->Spn_X()->text(), row.X);
            }
            EXPECT_EQ(frame->Rad_Left()->IsChecked(), row.Left);
            EXPECT_EQ(frame->Rad_Up()->IsChecked(), row.Up);
            // The value must still equal what the table put in, so a number stays a number and the
            // text 12.5 stays a text until the user edits it.
            EXPECT_EQ(move->GetValue(QLatin1String(row.Param)), row.Value) << "loading writes nothing";
        }
        EXPECT_EQ(Befores + Afters, 0);
    }

    // ---------------------------------------------------------------------------------------
    // scale

    TEST_F(CmdFramesTest, TheScaleFactorStepsByWholeNumbersAboveTwoAndByTenthsBelow)
    {
        TInteractiveCommand* scale = Command(QStringLiteral("Scale"));
        auto frame = Load<TFrame_CmdScale>(scale);
        TCmdSpinBox* box = frame->Spn_ScaleX();
        EXPECT_EQ(box->text(), QStringLiteral("1.2"));
        EXPECT_DOUBLE_EQ(box->singleStep(), 0.1);
        EXPECT_DOUBLE_EQ(box->minimum(), 0);
        EXPECT_DOUBLE_EQ(box->maximum(), 10);

        // Exactly 2 is the border between the two step sizes. Reached from 1.5 and stepped up it
        // gives 3, a step of 1; reached from 3 and stepped down it gives 1.9, a step of 0.1. The
        // value 2 alone therefore does not fix the step.
        Type(box, QStringLiteral("1.5"));
        Type(box, QStringLiteral("2"));
        box->stepBy(1);
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToScaleX")).toDouble(), 3);
        Type(box, QStringLiteral("2"));
        box->stepBy(-1);
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToScaleX")).toDouble(), 1.9);
        // Spn_ScaleX went through several values and both step sizes; the Y factor must keep its
        // 1.2 and its step of 0.1, as neither value nor step is shared.
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToScaleY")).toDouble(), 1.2) << "each box on its own";
        EXPECT_DOUBLE_EQ(frame->Spn_ScaleY()->singleStep(), 0.1);
    }

    TEST_F(CmdFramesTest, TheCustomScaleCentreIsThePointThePlayerKeepsInPlace)
    {
        TInteractiveCommand* scale = Command(QStringLiteral("Scale"));
        auto frame = Load<TFrame_CmdScale>(scale);
        EXPECT_EQ(frame->Cmb_Dir()->itemText(0), QStringLiteral("中心点"));
        EXPECT_FALSE(Shown(frame->Lay_Position()));
        // The position boxes take input while another centre is chosen, but what they hold does
        // not reach the command. ToX stays 0 although the box now shows 40.
        Type(frame->Spn_X(), QStringLiteral("40"));
        EXPECT_EQ(scale->GetValue(QStringLiteral("ToX")).toInt(), 0) << "no custom centre chosen";

        Choose(frame->Cmb_Dir(), QStringLiteral("自定义"));
        EXPECT_EQ(scale->GetValue(QStringLiteral("ScaleDirection")), QVariant(int(smCustom)));
        EXPECT_TRUE(Shown(frame->Lay_Position()));
        // The box still holds the 40 typed before, and entering an unchanged value raises no
        // change. Going through 41 first makes the second 40 a real change that gets written.
        Type(frame->Spn_X(), QStringLiteral("41"));
        Type(frame->Spn_X(), QStringLiteral("40"));
        Type(frame->Spn_Y(), QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToX")).toDouble(), 40);
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToY")).toDouble(), 10);
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToScaleX")).toDouble(), 1.2);
        // Without an easing the parser gives a direct action instead of animations, which lets the
        // result be checked at once further down.
        Choose(frame->Helper()->AnimateFrame()->Cmb_Ani(), QStringLiteral("无"));

        // Loaded again, the position boxes show the point.
        auto again = Load<TFrame_CmdScale>(scale);
        EXPECT_TRUE(Shown(again->Lay_Position()));
        EXPECT_EQ(again->Spn_X()->text(), QStringLiteral("40"));
        EXPECT_EQ(again->Spn_Y()->text(), QStringLiteral("10"));

        // Scaled by 1.2 about (40, 10) of its own, B's corner moves by -0.2 times the point.
        RegisterInteractiveCmdParsers();
        // B is moved for real by the player's parser, so its position is taken before the action
        // runs.
        TVantComponent* b = Com(QStringLiteral("B"));
        const QPointF before = b->Position();
        std::unique_ptr<TVantInteractiveCmdParser> parser(GetParserClass(QStringLiteral("Scale")).Create());
        // The parser reads the source, the command and the target while parsing, so all three are
        // set before ParseCommand().
        scale->SourceCom = Com(QStringLiteral("A"));
        parser->Command = scale;
        parser->TargetCom = b;
        TVantAniList animations;
        parser->ParseCommand(animations);
        EXPECT_TRUE(animations.isEmpty());
        // A fatal check, because the next line calls it.
        ASSERT_TRUE(parser->DirectProc);
        parser->DirectProc();
        // Keeping the point p in place while scaling by s moves the corner by p * (1 - s): 40 * (1
        // - 1.2) = -8 and 10 * (1 - 1.2) = -2. The tolerance covers rounding.
        EXPECT_NEAR(b->Position().x(), before.x() - 8, 1e-4);
        EXPECT_NEAR(b->Position().y(), before.y() - 2, 1e-4);
    }

    // ---------------------------------------------------------------------------------------
    // rotate, resize

    TEST_F(CmdFramesTest, RotateWritesItsCentreOnlyWhenCustom)
    {
        TInteractiveCommand* rotate = Command(QStringLiteral("Rotate"));
        auto frame = Load<TFrame_CmdRotate>(rotate);
        EXPECT_TRUE(frame->Rbt_Clockwise()->IsChecked());
        EXPECT_EQ(frame->Cmb_CenterMode()->currentText(), QStringLiteral("中心点"));
        EXPECT_EQ(frame->Spn_Angle()->text(), QStringLiteral("90"));
        EXPECT_FALSE(Shown(frame->Lay_CenterPosition()));
        // As with scale, a centre typed while 中心点 is chosen stays in the box. Here the events are
        // checked as well: an edit that writes nothing must not announce a change.
        Type(frame->Spn_X(), QStringLiteral("30"));
        Type(frame->Spn_Y(), QStringLiteral("20"));
        EXPECT_EQ(rotate->GetValue(QStringLiteral("RotateCenterX")).toInt(), 0);
        EXPECT_EQ(rotate->GetValue(QStringLiteral("RotateCenterY")).toInt(), 0);
        EXPECT_EQ(Befores + Afters, 0);

        Choose(frame->Cmb_CenterMode(), QStringLiteral("自定义"));
        EXPECT_EQ(rotate->GetValue(QStringLiteral("CenterMode")), QVariant(5));
        EXPECT_TRUE(Shown(frame->Lay_CenterPosition()));
        // A number other than the 30 still in the box, so that the entry counts as a change and is
        // written.
        Type(frame->Spn_X(), QStringLiteral("31"));
        EXPECT_DOUBLE_EQ(rotate->GetValue(QStringLiteral("RotateCenterX")).toDouble(), 31);

        frame->Rbt_CounterClockwise()->click();
        EXPECT_EQ(rotate->GetValue(QStringLiteral("RotateDirection")), QVariant(1));
        frame->Rbt_Clockwise()->click();
        EXPECT_EQ(rotate->GetValue(QStringLiteral("RotateDirection")), QVariant(0));
        Choose(frame->Cmb_ValueMode(), QStringLiteral("旋转到"));
        EXPECT_EQ(rotate->GetValue(QStringLiteral("ValueMode")), QVariant(1));
        // setValue() bounds the number to the box's range first, so the command receives 360 and
        // not 400.
        frame->Spn_Angle()->setValue(400);
        EXPECT_DOUBLE_EQ(rotate->GetValue(QStringLiteral("ToAngle")).toDouble(), 360) << "0 to 360";
    }

    TEST_F(CmdFramesTest, ResizeShowsTheChangeKindOnlyWhenResizingByAnAmount)
    {
        TInteractiveCommand* resize = Command(QStringLiteral("Resize"));
        // Set before loading, because the frame decides from this value whether the line for the
        // change kind is visible at the start.
        resize->Params.Find(QStringLiteral("ValueMode"))->Value = 1;
        auto frame = Load<TFrame_CmdResize>(resize);
        EXPECT_FALSE(Shown(frame->Lay_ResizeType()));
        EXPECT_EQ(frame->Cmb_Dir()->currentText(), QStringLiteral("中心点"));
        EXPECT_EQ(frame->Spn_W()->text(), QStringLiteral("100"));

        Choose(frame->Cmb_ValueMode(), QStringLiteral("调整"));
        EXPECT_TRUE(Shown(frame->Lay_ResizeType()));
        EXPECT_EQ(resize->GetValue(QStringLiteral("ValueMode")), QVariant(0));
        Choose(frame->Cmb_ValueMode(), QStringLiteral("调整到"));
        EXPECT_FALSE(Shown(frame->Lay_ResizeType()));
        Choose(frame->Cmb_Dir(), QStringLiteral("右下角"));
        EXPECT_EQ(resize->GetValue(QStringLiteral("ResizeDirection")), QVariant(3));
        // Lay_ResizeType is hidden at this point, yet the choice is written. This differs from the
        // centre boxes of scale and rotate, which hold back their values while not in use.
        Choose(frame->Cmb_ResizeType(), QStringLiteral("收缩"));
        EXPECT_EQ(resize->GetValue(QStringLiteral("ResizeType")), QVariant(1));
        // The lower bound of the box turns -5 into 0 before it is written.
        frame->Spn_H()->setValue(-5);
        EXPECT_DOUBLE_EQ(resize->GetValue(QStringLiteral("ToHeight")).toDouble(), 0) << "no negative size";
        Type(frame->Spn_W(), QStringLiteral("240"));
        // The resize boxes store a double, while the move boxes store their text. Code that reads
        // these parameters meets both forms.
        EXPECT_EQ(resize->GetValue(QStringLiteral("ToWidth")).typeId(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(resize->GetValue(QStringLiteral("ToWidth")).toDouble(), 240);
    }

    // ---------------------------------------------------------------------------------------
    // visibility, popup, hover

    TEST_F(CmdFramesTest, TheThreeWayRadiosWriteTheirNumbers)
    {
        TInteractiveCommand* visibility = Command(QStringLiteral("Change Visibility"));
        auto shown = Load<TFrame_CmdVisibility>(visibility);
        EXPECT_TRUE(shown->Rad_Toggle()->IsChecked()) << "the default value 2";
        // The popup command is a visibility command under another name: it reuses the Value
        // parameter, so just the name has to change for the popup frame to load it.
        TInteractiveCommand* popup = Command(QStringLiteral("Change Visibility"), QStringLiteral("S"));
        popup->CmdName = QStringLiteral("Popup State Change");
        popup->Params.Find(QStringLiteral("Value"))->Value = 1;
        auto popped = Load<TFrame_CmdPopup>(popup);
        EXPECT_TRUE(popped->Rad_Close()->IsChecked());

        // The order within each frame matters. A click on the checked radio writes nothing, so the
        // rows start away from the loaded state: toggle is checked in the first frame and close in
        // the second, and each comes last for its frame.
        const struct {
            TUxRadioButton* Radio;
            TInteractiveCommand* Command;
            int Value;
        } cases[] = {
            {shown->Rad_Show(), visibility, 0},   {shown->Rad_Hide(), visibility, 1},
            {shown->Rad_Toggle(), visibility, 2}, {popped->Rad_Popup(), popup, 0},
            {popped->Rad_Toggle(), popup, 2},     {popped->Rad_Close(), popup, 1},
        };
        for (const auto& row : cases) {
            // Both frames count into the same member, so each click is measured against the
            // reading just before it.
            const int afters = Afters;
            row.Radio->click();
            EXPECT_EQ(row.Command->GetValue(QStringLiteral("Value")), QVariant(row.Value))
                << row.Radio->objectName().toStdString();
            EXPECT_EQ(Afters, afters + 1) << "one change per choice";
        }
    }

    TEST_F(CmdFramesTest, HoverShowsAnEmptyFrame)
    {
        TInteractiveCommand* hover = Command(QStringLiteral("Move"));
        hover->CmdName = QStringLiteral("Hover");
        auto frame = Load<TFrame_CmdHover>(hover);
        EXPECT_EQ(frame->Helper()->CommandValue(), hover);
        // No child widgets at all, which also rules out hidden animation and delay rows.
        EXPECT_TRUE(frame->findChildren<QWidget*>().isEmpty());
    }

    // ---------------------------------------------------------------------------------------
    // stack switch

    TEST_F(CmdFramesTest, TheStackSwitchListsTheSubPanelsOrTheItemsOfItsTarget)
    {
        auto* stack = dynamic_cast<TFakeStackPanel*>(Com(QStringLiteral("K")));
        ASSERT_NE(stack, nullptr);
        // A stack panel gives the list its Tags, a content panel its Aliases. Index 1 of A, B, C
        // therefore shows B, and choosing C stores 2.
        stack->Tags = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        TInteractiveCommand* toStack = SwitchCommand(Com(QStringLiteral("K")), 1);
        auto frame = Load<TFrame_StackPanelSwitch>(toStack, Target(QStringLiteral("K")));
        EXPECT_EQ(frame->Cmb_TargetCom()->count(), 3);
        EXPECT_EQ(frame->Cmb_TargetCom()->currentText(), QStringLiteral("B"));
        Choose(frame->Cmb_TargetCom(), QStringLiteral("C"));
        EXPECT_EQ(toStack->GetValue(QStringLiteral("SelecedIndex")), QVariant(2));
        EXPECT_EQ(Afters, 1);

        auto* content = NewComponent<TFakeContentPanel>(Worker->RootGroup(), QStringLiteral("ContentPanel"), 20);
        const QString contentID = content->ID();
        content->Aliases = QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
        // Index is what the command holds and Shown what the list selects. With three items, 5
        // lies past the end and -1 before the start, and both leave the list without a selection.
        const struct {
            int Index;
            int Shown;
        } cases[] = {{5, -1}, {-1, -1}, {2, 2}, {0, 0}};
        for (const auto& row : cases) {
            TInteractiveCommand* toContent = SwitchCommand(content, row.Index);
            auto list = Load<TFrame_StackPanelSwitch>(toContent, Target(contentID));
            EXPECT_EQ(list->Cmb_TargetCom()->count(), 3);
            EXPECT_EQ(list->Cmb_TargetCom()->currentIndex(), row.Shown) << row.Index;
            // An index that fits no item must survive loading: 5 stays 5 in the command and is not
            // corrected to -1 or to an existing item.
            EXPECT_EQ(toContent->GetValue(QStringLiteral("SelecedIndex")), QVariant(row.Index));
        }

        // Without a target component the list stays empty.
        TInteractiveCommand* loose = SwitchCommand(Com(QStringLiteral("K")), 0);
        auto empty = Load<TFrame_StackPanelSwitch>(loose, nullptr);
        EXPECT_EQ(empty->Cmb_TargetCom()->count(), 0);
    }

    TEST_F(CmdFramesTest, AStackSwitchOnAnotherKindIsRefusedAndThePanelShowsNoEditor)
    {
        TInteractiveCommand* onShape = SwitchCommand(Com(QStringLiteral("S")), 0);
        TFrame_StackPanelSwitch frame;
        // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
        try {
            frame.SetCommandValue(Target(QStringLiteral("S")), onShape);
            ADD_FAILURE() << "no exception";
        } catch (const TVantException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Need a TVantStackPanel Component."));
        }

        Show(QStringLiteral("A"));
        ASSERT_EQ(Panel->Lst_Targets()->count(), 1);
        // The panel meets the same refusal while showing A. The command stays listed and selected,
        // there is simply no editor for it, and no undo step appears.
        EXPECT_EQ(Panel->SelectedCommand(), onShape);
        EXPECT_EQ(Panel->ParamPanel(), nullptr);
        EXPECT_EQ(Commands(), 0);
    }

    // ---------------------------------------------------------------------------------------
    // the rows

    TEST_F(CmdFramesTest, TheAnimationRowShowsDurationAndReverseOnlyWithAnEasing)
    {
        TInteractiveCommand* move = Command(QStringLiteral("Move"));
        move->Params.Find(QStringLiteral("AniInterpolation"))->Value = 0;
        move->Params.Find(QStringLiteral("AniInterpolationTypeOut"))->Value = true;
        auto frame = Load<TFrame_CmdMove>(move);
        TAniFrameControl* row = frame->Helper()->AnimateFrame();
        EXPECT_EQ(row->Cmb_Ani()->currentText(), QStringLiteral("无"));
        EXPECT_FALSE(Shown(row->Spn_AniDuration()));
        EXPECT_FALSE(Shown(row->Lab_AniDuartion()));
        EXPECT_FALSE(Shown(row->Chk_AutoReverse()));
        // The out setting is loaded even though no easing is chosen, so it is already right when
        // the user picks one.
        EXPECT_TRUE(row->InterpolationTypeOut());
        EXPECT_EQ(Befores + Afters, 0);

        Choose(row->Cmb_Ani(), QStringLiteral("线性"));
        EXPECT_TRUE(Shown(row->Spn_AniDuration()));
        EXPECT_TRUE(Shown(row->Chk_AutoReverse()));
        EXPECT_EQ(move->GetValue(QStringLiteral("AniInterpolation")), QVariant(1));
        QStringList easings;
        for (int i = 0; i < row->Cmb_Ani()->count(); ++i)
            easings << row->Cmb_Ani()->itemText(i);
        // The order is part of the stored format, since the list index is what goes into
        // AniInterpolation: 无 is 0 and 线性 is 1. Inserting an item in the middle would shift the
        // meaning of saved commands.
        EXPECT_EQ(easings.join(QLatin1Char(',')), QStringLiteral("无,线性,加速,回退,伸缩,弹跳"));

        row->Chk_AutoReverse()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("AniAutoReverse")), QVariant(true));
        // The box was loaded as checked, so one click stores false.
        row->Chk_Out()->click();
        EXPECT_EQ(move->GetValue(QStringLiteral("AniInterpolationTypeOut")), QVariant(false));
        EXPECT_EQ(move->GetValue(QStringLiteral("AniLoop")), QVariant(false)) << "no loop choice";
    }

    TEST_F(CmdFramesTest, ADurationChangeRaisesEachEventOnceAndTheSameValueNone)
    {
        TInteractiveCommand* rotate = Command(QStringLiteral("Rotate"));
        auto frame = Load<TFrame_CmdRotate>(rotate);
        TCmdSpinBox* duration = frame->Helper()->AnimateFrame()->Spn_AniDuration();
        EXPECT_EQ(duration->text(), QStringLiteral("200"));
        // The box already shows 200. Confirming an equal value must stay silent, or the panel
        // would get an undo step that changes nothing.
        Type(duration, QStringLiteral("200"));
        EXPECT_EQ(Befores + Afters, 0);
        Type(duration, QStringLiteral("300"));
        EXPECT_EQ(Befores, 1);
        EXPECT_EQ(Afters, 1);
        EXPECT_DOUBLE_EQ(rotate->GetValue(QStringLiteral("AniDuration")).toDouble(), 300);
        Type(duration, QStringLiteral("300"));
        EXPECT_EQ(Befores + Afters, 2);

        // Hidden, the frame still writes, but tells only before.
        frame->hide();
        frame->Helper()->DelayFrame()->Spn_delay()->setValue(50);
        EXPECT_DOUBLE_EQ(rotate->GetValue(QStringLiteral("Delay")).toDouble(), 50);
        // One before event more than above, while Afters keeps its 1 from the change to 300.
        EXPECT_EQ(Befores, 2);
        EXPECT_EQ(Afters, 1);
    }

    TEST_F(CmdFramesTest, DurationAndDelayTakeZeroToAMillionInHundreds)
    {
        TInteractiveCommand* move = Command(QStringLiteral("Move"));
        auto frame = Load<TFrame_CmdMove>(move);
        for (TCmdSpinBox* box :
             {frame->Helper()->AnimateFrame()->Spn_AniDuration(), frame->Helper()->DelayFrame()->Spn_delay()}) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_DOUBLE_EQ(box->minimum(), 0);
            EXPECT_DOUBLE_EQ(box->maximum(), 1000000);
            EXPECT_DOUBLE_EQ(box->singleStep(), 100);
            // Bounded to 1000000 and written out in full, without group separators or an exponent.
            // One step down takes off 100 and gives 999900.
            box->setValue(2000000);
            EXPECT_EQ(box->text(), QStringLiteral("1000000"));
            box->stepBy(-1);
            EXPECT_EQ(box->text(), QStringLiteral("999900"));
        }
        // The loop ends with the delay box, and its last step has reached the command.
        EXPECT_DOUBLE_EQ(move->GetValue(QStringLiteral("Delay")).toDouble(), 999900);
        EXPECT_EQ(frame->Helper()->DelayFrame()->Label5()->text(), QStringLiteral("延迟"));
        EXPECT_EQ(frame->Helper()->DelayFrame()->Label6()->text(), QStringLiteral("后执行"));
    }

    TEST_F(CmdFramesTest, NumbersReadAndShowWithAPointInEveryLocale)
    {
        // A default-constructed QLocale is a copy of the current default, which is put back below.
        const QLocale saved;
        // Set before the frame is built, because widgets take up the default locale on creation.
        // German would show 1.2 with a comma if the boxes followed it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TInteractiveCommand* scale = Command(QStringLiteral("Scale"));
        auto frame = Load<TFrame_CmdScale>(scale);
        // Not fatal on purpose of the flow: an ASSERT here would leave the test before the locale
        // is restored, and later tests would run in German.
        EXPECT_EQ(frame->Spn_ScaleX()->text(), QStringLiteral("1.2"));
        Type(frame->Spn_ScaleY(), QStringLiteral("2.5"));
        QLocale::setDefault(saved);
        EXPECT_DOUBLE_EQ(scale->GetValue(QStringLiteral("ToScaleY")).toDouble(), 2.5);
    }

    // ---------------------------------------------------------------------------------------
    // in the panel

    TEST_F(CmdFramesTest, InThePanelShowingRecordsNothingAndAnEditIsOneUndoStep)
    {
        TInteractiveCommand* move = Command(QStringLiteral("Move"));
        move->Params.Find(QStringLiteral("Delay"))->Value = 100;
        Command(QStringLiteral("Scale"));
        Command(QStringLiteral("Change Visibility"));
        // The panel is on show before any edit, as a hidden frame leaves out the after event.
        Panel->show();
        Show(QStringLiteral("A"));
        // Runs downwards so that it ends on row 0, the move command, whose frame the code after
        // the loop works on.
        for (int row = 2; row >= 0; --row) {
            Panel->ClickCommandRow(row);
            ASSERT_NE(dynamic_cast<TFrame_CmdBase*>(Panel->ParamPanel()), nullptr) << row;
            EXPECT_TRUE(Panel->Lay_TargetParams()->isAncestorOf(Panel->ParamPanel()));
        }
        EXPECT_EQ(Commands(), 0);

        auto* frame = dynamic_cast<TFrame_CmdMove*>(Panel->ParamPanel());
        ASSERT_NE(frame, nullptr);
        EXPECT_GE(Panel->Lay_TargetParams()->height(), frame->height());
        Type(frame->Helper()->DelayFrame()->Spn_delay(), QStringLiteral("120"));
        EXPECT_EQ(Commands(), 1);
        // Afterwards the command is looked up again from its target instead of through the earlier
        // pointer, so the check does not depend on that object outliving the undo.
        Undo()->Undo();
        const TInteractiveTarget* target = Target();
        EXPECT_EQ(target->CommandItems.FindByName(QStringLiteral("Move"))->GetValue(QStringLiteral("Delay")).toInt(),
                  100);
    }

    // ---------------------------------------------------------------------------------------
    // the sheet for a reviewer

    TEST_F(CmdFramesTest, GallerySheet)
    {
        auto* stack = dynamic_cast<TFakeStackPanel*>(Com(QStringLiteral("K")));
        ASSERT_NE(stack, nullptr);
        stack->Tags = QStringList{QStringLiteral("Panel 1"), QStringLiteral("Panel 2")};
        TInteractiveCommand* popup = Command(QStringLiteral("Change Visibility"), QStringLiteral("P"));
        popup->CmdName = QStringLiteral("Popup State Change");
        TInteractiveCommand* hover = Command(QStringLiteral("Change Visibility"), QStringLiteral("C"));
        hover->CmdName = QStringLiteral("Hover");
        // The frames are made by functions, so each one is built, drawn and destroyed in turn. The
        // captured popup and hover commands are prepared before the table because they need their
        // names replaced.
        const struct {
            QString Title;
            std::function<std::unique_ptr<QWidget>()> Make;
        } frames[] = {
            {QStringLiteral("Change Visibility"),
             [&] { return Load<TFrame_CmdVisibility>(Command(QStringLiteral("Change Visibility"))); }},
            {QStringLiteral("Move"), [&] { return Load<TFrame_CmdMove>(Command(QStringLiteral("Move"))); }},
            {QStringLiteral("Resize"), [&] { return Load<TFrame_CmdResize>(Command(QStringLiteral("Resize"))); }},
            {QStringLiteral("Scale"), [&] { return Load<TFrame_CmdScale>(Command(QStringLiteral("Scale"))); }},
            {QStringLiteral("Rotate"), [&] { return Load<TFrame_CmdRotate>(Command(QStringLiteral("Rotate"))); }},
            {QStringLiteral("Popup State Change"), [&] { return Load<TFrame_CmdPopup>(popup); }},
            {QStringLiteral("Hover"), [&] { return Load<TFrame_CmdHover>(hover); }},
            {QStringLiteral("Switch Stack Panel"),
             [&] {
                 TInteractiveCommand* command = SwitchCommand(Com(QStringLiteral("K")), 1);
                 return Load<TFrame_StackPanelSwitch>(command, Target(QStringLiteral("K")));
             }},
        };
        QList<QImage> pictures;
        for (const auto& row : frames) {
            std::unique_ptr<QWidget> frame = row.Make();
            // A plain QWidget subclass paints a style sheet background just when this attribute is
            // set. The white rule is appended so that the frame's own style sheet stays in force.
            frame->setAttribute(Qt::WA_StyledBackground, true);
            frame->setStyleSheet(frame->styleSheet() + QStringLiteral("\nTFrame_CmdBase { background: #FFFFFF; }"));
            // The picture is a copy, so it stays usable after the frame is destroyed at the end of
            // this pass.
            pictures << frame->grab().toImage();
            if (auto* list = dynamic_cast<TFrame_StackPanelSwitch*>(frame.get())) {
                EXPECT_EQ(list->Cmb_TargetCom()->currentText(), QStringLiteral("Panel 2"));
            }
        }
        const int margin = 16;
        const int caption = 22;
        int columnWidth = 0;
        for (const QImage& picture : std::as_const(pictures))
            columnWidth = std::max(columnWidth, picture.width());
        // Next free y in each of the two columns. A picture goes to the shorter column, and to the
        // left one on a tie. If the first is 100 high, the left column moves to 16 + 22 + 100 + 16
        // = 154, so the second goes right at 16.
        int heights[2] = {margin, margin};
        QList<QPoint> places;
        for (const QImage& picture : std::as_const(pictures)) {
            const int column = heights[0] <= heights[1] ? 0 : 1;
            places << QPoint(margin + column * (columnWidth + margin), heights[column]);
            heights[column] += caption + picture.height() + margin;
        }
        // Two columns with a margin left, between and right. The column heights already contain
        // the bottom margin.
        QImage sheet(2 * columnWidth + 3 * margin, std::max(heights[0], heights[1]),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xE9, 0xE9, 0xE9));
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        // places, pictures and frames were filled in the same order, so one index serves all
        // three.
        for (int i = 0; i < pictures.size(); ++i) {
            painter.setPen(QColor(0x44, 0x44, 0x44));
            painter.drawText(QRect(places[i], QSize(columnWidth, caption)), Qt::AlignLeft | Qt::AlignVCenter,
                             GetCommandTitle(frames[i].Title) + QStringLiteral("  (") + frames[i].Title +
                                 QLatin1Char(')'));
            painter.setPen(QColor(0xD6, 0xD6, 0xD6));
            const QRect area(places[i] + QPoint(0, caption), pictures[i].size());
            painter.fillRect(area, Qt::white);
            painter.drawImage(area.topLeft(), pictures[i]);
            // drawRect() with a one pixel pen reaches one pixel beyond the rectangle's size to the
            // right and below, so the size is cut by one to keep the border on the picture's edge.
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        }
        // Painting must be finished before the image is handed on.
        painter.end();
        // An empty text means the picture passed; otherwise it says what is different and becomes
        // the failure message.
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("interaction-command-frames"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
