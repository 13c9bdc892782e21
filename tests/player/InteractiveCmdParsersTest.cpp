// The command parsers on plain components: what each records, sets at parse time, and
// produces (a direct procedure or animations with their settings), the anchors of
// resizing, scaling and turning, the panels' commands, and parameter reading.
#include <gtest/gtest.h>
#include <limits>

#include "PlayerFixture.h"
#include "interactions/InteractiveCommandMap.h"
#include "player/InteractiveCmdParsers.h"

using namespace vantplex::test;

namespace {

// A parse of one command, through the parser class the command table names.
struct TParse {
    // Declared before the animations and destroyed after them, so the procedures it holds outlive
    // the explicit deletes in the destructor.
    std::unique_ptr<TVantInteractiveCmdParser> Parser;
    TVantAniList Animations;

    // The animations belong to their target, which may go first.
    QList<QPointer<TVantFloatAni>> Guards;

    // Frees the animations whose target is still alive. A target deleted earlier takes its child
    // animations with it, which turns their guards null, and deleting null does nothing. The raw
    // pointers in Animations get no such reset, so a test must read them before it deletes the
    // target.
    ~TParse()
    {
        for (const QPointer<TVantFloatAni>& ani : std::as_const(Guards))
            delete ani.data();
    }
    // Keeps the order in which the parser built the animations, so comparing with a literal list
    // checks the order as well as the set.
    QStringList Paths() const
    {
        QStringList result;
        for (const TVantFloatAni* ani : Animations)
            result << ani->PropertyName;
        return result;
    }
    // Returns the first animation on that path, or null. Tests that dereference the result
    // directly depend on the parser having built that path.
    const TVantFloatAni* Ani(const QString& APath) const
    {
        for (const TVantFloatAni* ani : Animations)
            if (ani->PropertyName == APath)
                return ani;
        return nullptr;
    }
    // Runs the procedure that the parse left behind. Parsing and running are separate steps, so a
    // test can look at the component between them. The assertion needs a function returning void
    // and leaves only this one, so a missing procedure fails the test without being called.
    void Direct() const
    {
        ASSERT_TRUE(Parser->DirectProc);
        Parser->DirectProc();
    }
};

// Every parse adds one more command to the same Source and hands it straight to its parser,
// without a player. The begin, end and direct procedures therefore run when a test calls them and
// at no other time.
class InteractiveCmdParsersTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        Source = Box("source", {0, 250}, {20, 20});
    }
    // Parses ACmdName aimed at ATarget with the target's default parameters and AParams.
    std::unique_ptr<TParse> Parse(TVantComponent* ATarget, const QString& ACmdName, const TParams& AParams)
    {
        TInteractiveCommand* command = AddCommand(Source, ATarget, ACmdName, AParams);
        // Filled in by hand, because no player prepares the command here.
        command->SourceCom = Source;
        auto result = std::make_unique<TParse>();
        const TVantInteractiveCmdParserClass parserClass = GetParserClass(ACmdName);
        // A non-fatal check, since the fatal assertions cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(parserClass.Create) << ACmdName.toStdString();
        result->Parser.reset(parserClass.Create());
        // Command and target have to be in place before ParseCommand: a parser without them parses
        // nothing, as the test over the command table shows.
        result->Parser->Command = command;
        result->Parser->TargetCom = ATarget;
        result->Parser->ParseCommand(result->Animations);
        for (TVantFloatAni* ani : std::as_const(result->Animations))
            result->Guards << ani;
        return result;
    }
    // Interpolation 0 asks for a direct procedure in place of animations; the other parameters
    // keep the command's defaults.
    static const TParams Direct;

    TVantComponent* Source = nullptr;
};

const TParams InteractiveCmdParsersTest::Direct = {{"AniInterpolation", 0}};

TEST_F(InteractiveCmdParsersTest, EveryCommandOfTheTableHasItsParser)
{
    for (const TInteractiveCommandMap& row : InteractiveCommandMaps) {
        const TVantInteractiveCmdParserClass parserClass = GetParserClass(QLatin1String(row.Name));
        ASSERT_TRUE(parserClass.Create) << row.Name;
        // Neither Command nor TargetCom is set on this parser.
        std::unique_ptr<TVantInteractiveCmdParser> parser(parserClass.Create());
        // An empty parser parses nothing.
        TVantAniList animations;
        parser->ParseCommand(animations);
        EXPECT_TRUE(animations.isEmpty());
        EXPECT_FALSE(parser->DirectProc);
        EXPECT_FALSE(parser->IsNeedAniWork());
    }
}

// Each case runs twice, as a direct procedure and as animations, and both must arrive at the same
// point.
TEST_F(InteractiveCmdParsersTest, MoveEndsByMode)
{
    // Mode 0 moves by an offset, from the current place or from a given one: FromX 5 plus ByX 10
    // ends at 15. Mode 1 goes to a point. Modes 2 and 3 shift the component by its own size along
    // one axis: 100 - 80 = 20 to the left, 100 + 80 = 180 to the right, 50 - 30 = 20 up and 50 +
    // 30 = 80 down.
    struct TCase {
        TParams Params;
        QPointF End;
    };
    // A component 80 x 30 at (100, 50).
    const TCase cases[] = {
        {{{"MoveMode", 0}, {"ByX", 200}, {"ByY", -20}}, {300, 30}},
        {{{"MoveMode", 0}, {"ValueFromCurrent", false}, {"FromX", 5}, {"FromY", 6}, {"ByX", 10}}, {15, 6}},
        {{{"MoveMode", 1}, {"ToX", 7}, {"ToY", 8}}, {7, 8}},
        {{{"MoveMode", 2}, {"MovePlaceHori", 0}}, {20, 50}},
        {{{"MoveMode", 2}, {"MovePlaceHori", 1}}, {180, 50}},
        {{{"MoveMode", 3}, {"MovePlaceVert", 2}}, {100, 20}},
        {{{"MoveMode", 3}, {"MovePlaceVert", 3}}, {100, 80}},
    };
    for (const TCase& c : cases) {
        TVantComponent* com = Box("com", {100, 50}, {80, 30});
        // Works on a copy, because the case's own parameters are needed again, without
        // interpolation 0, for the animated parse.
        TParams direct = c.Params;
        direct.append({"AniInterpolation", 0});
        auto parse = Parse(com, "Move", direct);
        EXPECT_TRUE(parse->Animations.isEmpty());
        parse->Direct();
        EXPECT_EQ(com->Position(), c.End);

        // The direct procedure has moved the component. Without this reset the offsets of the
        // second parse would count from the new place, giving 500 and not 300 in the first case.
        com->SetPosition({100, 50});
        auto animated = Parse(com, "Move", c.Params);
        // Both axes are animated even when one of them stays where it is, unlike resizing, which
        // leaves out unchanged properties.
        ASSERT_EQ(animated->Paths(), QStringList({"Position.X", "Position.Y"}));
        EXPECT_DOUBLE_EQ(animated->Animations[0]->StopValue, c.End.x());
        EXPECT_DOUBLE_EQ(animated->Animations[1]->StopValue, c.End.y());
        // The target goes before the two parses, which leave scope at the end of the loop body;
        // their guards are null by then.
        delete com;
    }
}

// The component stands at X 10 while the command starts from 3, so a start value taken from the
// wrong place would show.
TEST_F(InteractiveCmdParsersTest, AnimationsTakeTheCommandsSettings)
{
    TVantComponent* com = Box("com", {10, 0});
    auto parse = Parse(com, "Move",
                       {{"AniInterpolation", 4},
                        {"AniDuration", 0},
                        {"AniInterpolationTypeOut", true},
                        {"AniAutoReverse", true},
                        {"AniLoop", true},
                        {"ValueFromCurrent", false},
                        {"FromX", 3}});
    const TVantFloatAni* x = parse->Ani("Position.X");
    ASSERT_TRUE(x);
    // The target as parent ties the animation's life to the component: deleting the component
    // deletes the animation.
    EXPECT_EQ(x->parent(), com);
    EXPECT_EQ(x->Interpolation, aiElastic);
    EXPECT_TRUE(x->IsInterpolationOut);
    EXPECT_TRUE(x->AutoReverse);
    EXPECT_TRUE(x->Loop);
    // The player gives a duration of 0 its second when it starts the animation.
    EXPECT_EQ(x->Duration, 0);
    EXPECT_FALSE(x->StartFromCurrent);
    EXPECT_DOUBLE_EQ(x->StartValue, 3);
    // The given start plus the default ByX: 3 + 200 = 203. Counting from the current X would give
    // 210.
    EXPECT_DOUBLE_EQ(x->StopValue, 203);

    // An empty parameter list shows the defaults: linear, not eased out, and starting from the
    // current value.
    auto fromCurrent = Parse(com, "Move", {});
    EXPECT_TRUE(fromCurrent->Animations[0]->StartFromCurrent);
    EXPECT_EQ(fromCurrent->Animations[0]->Interpolation, aiLinear);
    EXPECT_FALSE(fromCurrent->Animations[0]->IsInterpolationOut);
}

// The corner or centre named by the direction must not move, so X and Y change together with the
// size whenever the anchor is not the top left.
TEST_F(InteractiveCmdParsersTest, ResizeKeepsItsAnchorInPlace)
{
    struct TCase {
        TParams Params;
        QRectF End;
        QStringList Animated;
    };
    // A component 60 x 40 at (100, 100), minimum size 20 x 10.
    const TCase cases[] = {
        // Grows by 100 x 100 about its centre (the defaults).
        {{}, {50, 50, 160, 140}, {"X", "Y", "Width", "Height"}},
        {{{"ResizeDirection", rdTopLeft}, {"ToWidth", 10}, {"ToHeight", 0}}, {100, 100, 70, 40}, {"Width"}},
        {{{"ResizeDirection", rdTopRight}, {"ToWidth", 10}, {"ToHeight", 0}}, {90, 100, 70, 40}, {"X", "Width"}},
        {{{"ResizeDirection", rdBottomLeft}, {"ToWidth", 0}, {"ToHeight", 10}}, {100, 90, 60, 50}, {"Y", "Height"}},
        {{{"ResizeDirection", rdBottomRight}, {"ValueMode", 1}, {"ToWidth", 80}, {"ToHeight", 20}},
         {80, 120, 80, 20},
         {"X", "Y", "Width", "Height"}},
        // Shrinking stops at the minimum size.
        {{{"ResizeDirection", rdTopLeft}, {"ResizeType", 1}, {"ToWidth", 50}, {"ToHeight", 50}},
         {100, 100, 20, 10},
         {"Width", "Height"}},
        // Nothing changes: nothing to animate.
        {{{"ResizeDirection", rdTopLeft}, {"ToWidth", 0}, {"ToHeight", 0}}, {100, 100, 60, 40}, {}},
        // From given sizes, both placed against the current bounds.
        {{{"ResizeDirection", rdBottomRight},
          {"ValueFromCurrent", false},
          {"FromWidth", 30},
          {"FromHeight", 20},
          {"ToWidth", 10},
          {"ToHeight", 10}},
         {120, 110, 40, 30},
         {"X", "Y", "Width", "Height"}},
    };
    for (const TCase& c : cases) {
        TVantComponent* com = Box("com", {100, 100}, {60, 40});
        // Has to be set before parsing, because the end bounds of the shrinking case depend on it.
        com->SetMinSize({20, 10});
        // Goes first and needs no reset afterwards: parsing an animated resize leaves the bounds
        // alone until the animations run, so the direct parse below still starts from (100, 100).
        auto animated = Parse(com, "Resize", c.Params);
        QStringList paths;
        // The case lists short names; the animations carry full paths, such as "Position.X" for
        // "X".
        for (const QString& name : c.Animated)
            paths << AnimatedPropertyPath(name);
        EXPECT_EQ(animated->Paths(), paths);
        TParams direct = c.Params;
        direct.append({"AniInterpolation", 0});
        Parse(com, "Resize", direct)->Direct();
        EXPECT_EQ(QRectF(com->Position(), com->Size()), c.End);
        delete com;
    }
    // Animated from given sizes: the start rectangle is given too.
    TVantComponent* com = Box("com", {100, 100}, {60, 40});
    auto parse = Parse(com, "Resize",
                       {{"ResizeDirection", rdBottomRight},
                        {"ValueFromCurrent", false},
                        {"FromWidth", 30},
                        {"FromHeight", 20},
                        {"ToWidth", 10},
                        {"ToHeight", 10}});
    // The start rectangle is anchored too: a width of 30 against the right edge at 160 starts at X
    // 130. Starting from the current X of 100 would make the right edge jump on the first frame.
    EXPECT_DOUBLE_EQ(parse->Ani("Position.X")->StartValue, 130);
    EXPECT_DOUBLE_EQ(parse->Ani("Height")->StartValue, 20);
    EXPECT_FALSE(parse->Ani("Width")->StartFromCurrent);
}

// The position is the top left corner of the scaled box, so it has to shift whenever the anchor
// lies elsewhere.
TEST_F(InteractiveCmdParsersTest, ScaleKeepsItsAnchorInPlace)
{
    // The value multiplies the start scale, or replaces it in value mode 1. At scale 2 the box is
    // 200 wide, and with its right edge kept at 300 it starts at X 100. At scale 0.5 it is 25
    // high, and with its bottom kept at 150 it starts at Y 125. The custom anchor (10, 20) lies at
    // (210, 120) and at scale 2 is (20, 40) into the box, which gives (190, 80). In the last case
    // 2 * 1.5 = 3, and 300 x 150 about the centre (250, 125) starts at (100, 50).
    struct TCase {
        TParams Params;
        QPointF EndPos;
        QPointF EndScale;
    };
    // A component 100 x 50 at (200, 100), scale 1.
    const TCase cases[] = {
        {{}, {190, 95}, {1.2, 1.2}},
        {{{"ScaleDirection", smTopLeft}}, {200, 100}, {1.2, 1.2}},
        {{{"ScaleDirection", smTopRight}, {"ValueMode", 1}, {"ToScaleX", 2}, {"ToScaleY", 1}}, {100, 100}, {2, 1}},
        {{{"ScaleDirection", smBottomLeft}, {"ToScaleX", 0.5}, {"ToScaleY", 0.5}}, {200, 125}, {0.5, 0.5}},
        {{{"ScaleDirection", smBottomRight}, {"ToScaleX", 2}, {"ToScaleY", 2}}, {100, 50}, {2, 2}},
        // A custom anchor is the point ("ToX", "ToY") of the component.
        {{{"ScaleDirection", smCustom}, {"ToScaleX", 2}, {"ToScaleY", 2}, {"ToX", 10}, {"ToY", 20}}, {190, 80}, {2, 2}},
        // Not from the current scale: from ("FromScaleX", "FromScaleY"), the anchor still
        // kept where it is now.
        {{{"ValueFromCurrent", false}, {"FromScaleX", 2}, {"FromScaleY", 2}, {"ToScaleX", 1.5}, {"ToScaleY", 1.5}},
         {100, 50},
         {3, 3}},
    };
    for (const TCase& c : cases) {
        TVantComponent* com = Box("com", {200, 100}, {100, 50});
        TParams direct = c.Params;
        direct.append({"AniInterpolation", 0});
        Parse(com, "Scale", direct)->Direct();
        // Compared with a tolerance, since factors such as 1.2 have no exact binary form.
        EXPECT_NEAR(com->X(), c.EndPos.x(), 1e-4);
        EXPECT_NEAR(com->Y(), c.EndPos.y(), 1e-4);
        EXPECT_NEAR(com->ScaleX(), c.EndScale.x(), 1e-6);
        EXPECT_NEAR(com->ScaleY(), c.EndScale.y(), 1e-6);
        delete com;
    }
    // The centre scale by 1.2 of 100 x 50 moves it by (-10, -5) while it grows.
    TVantComponent* com = Box("com", {200, 100}, {100, 50});
    auto parse = Parse(com, "Scale", {});
    // The position animations come before those of the scale.
    EXPECT_EQ(parse->Paths(), QStringList({"Position.X", "Position.Y", "Scale.X", "Scale.Y"}));
    EXPECT_DOUBLE_EQ(parse->Ani("Position.X")->StopValue, 190);
    EXPECT_DOUBLE_EQ(parse->Ani("Position.Y")->StopValue, 95);
    auto notFromCurrent = Parse(com, "Scale", {{"ValueFromCurrent", false}, {"FromScaleX", 2}, {"FromScaleY", 1}});
    EXPECT_DOUBLE_EQ(notFromCurrent->Ani("Scale.X")->StartValue, 2);
    // At the start scale of 2 the box is 200 wide about the centre at 250, so it begins at 250 -
    // 100 = 150. The vertical start scale is 1.
    EXPECT_DOUBLE_EQ(notFromCurrent->Ani("Position.X")->StartValue, 150);
    EXPECT_DOUBLE_EQ(notFromCurrent->Ani("Scale.Y")->StartValue, 1);
}

// The start angle is brought into the range from 0 up to but not including 360. The end angle is
// left outside that range on purpose, since its distance from the start decides which way and how
// far the component turns.
TEST_F(InteractiveCmdParsersTest, RotateTurnsFromANormalisedStart)
{
    struct TCase {
        float Current;
        TParams Params;
        double Start;
        double End;
    };
    // By an angle: -90 becomes 270 and ends at 270 + 90 = 360, while direction 1 subtracts, 269.5
    // - 90 = 179.5. Direction 2 takes 30 to 0, whatever the 45 says. To an angle: from 350 to 10
    // ends at 370, a turn of 20 degrees forward and not 340 back. From 100 back to 120 ends at 120
    // - 360 = -240. A target of 370 names the angle 10, so a component already at 10 does not
    // turn.
    const TCase cases[] = {
        {-90, {{"ToAngle", 90}}, 270, 360},
        {-90.5f, {{"ToAngle", 90}, {"RotateDirection", 1}}, 269.5, 179.5},
        {360, {{"ToAngle", 45}}, 0, 45},
        {30, {{"ToAngle", 45}, {"RotateDirection", 2}}, 30, 0},
        {30, {{"ValueFromCurrent", false}, {"FromAngle", 10}, {"ToAngle", 20}}, 10, 30},
        // Turning to an angle: the first angle in the direction that names it.
        {350, {{"ValueMode", 1}, {"ToAngle", 10}}, 350, 370},
        {10, {{"ValueMode", 1}, {"ToAngle", 350}, {"RotateDirection", 1}}, 10, -10},
        {10, {{"ValueMode", 1}, {"ToAngle", 370}}, 10, 10},
        {100, {{"ValueMode", 1}, {"ToAngle", 90}}, 100, 450},
        {100, {{"ValueMode", 1}, {"ToAngle", 120}, {"RotateDirection", 1}}, 100, -240},
    };
    for (const TCase& c : cases) {
        TVantComponent* com = Box("com", {0, 0}, {80, 40});
        com->SetRotateAngle(c.Current);
        // Parsing alone changes the component here, before any animation runs; with FromAngle 10
        // it leaves its 30 degrees at once.
        auto parse = Parse(com, "Rotate", c.Params);
        // The start angle is set at once.
        EXPECT_NEAR(com->RotateAngle(), c.Start, 1e-4) << c.Current;
        // Fatal, because the lines below index the first animation.
        ASSERT_EQ(parse->Paths(), QStringList({"RotateAngle"}));
        EXPECT_NEAR(parse->Animations[0]->StartValue, c.Start, 1e-4);
        EXPECT_NEAR(parse->Animations[0]->StopValue, c.End, 1e-4) << c.Current;
        delete com;
    }
    TVantComponent* com = Box("com", {0, 0}, {80, 40});
    Parse(com, "Rotate", {{"AniInterpolation", 0}, {"ToAngle", 45}})->Direct();
    EXPECT_FLOAT_EQ(com->RotateAngle(), 45);
}

// The centre is stored as a fraction of the size. Mode 5 divides the given point by the size, 20 /
// 80 = 0.25 and 30 / 40 = 0.75, and a mode outside the known ones, such as 9, falls back to the
// middle. The parse sets it, so nothing has to run afterwards.
TEST_F(InteractiveCmdParsersTest, RotateCentre)
{
    const std::pair<int, QPointF> cases[] = {
        {0, {0, 0}}, {1, {1, 0}}, {2, {0, 1}}, {3, {1, 1}}, {4, {0.5, 0.5}}, {5, {0.25, 0.75}}, {9, {0.5, 0.5}},
    };
    for (const auto& [mode, centre] : cases) {
        TVantComponent* com = Box("com", {0, 0}, {80, 40});
        Parse(com, "Rotate", {{"CenterMode", mode}, {"RotateCenterX", 20}, {"RotateCenterY", 30}});
        EXPECT_EQ(com->RotationCenter(), centre) << mode;
        delete com;
    }
}

// Value 0 shows, 1 hides and 2 toggles. The forced flag first puts the component into the opposite
// state, so that the fade can be seen even when the component already is as wanted.
TEST_F(InteractiveCmdParsersTest, VisibilityRules)
{
    // The third case shows what is shown already: the fade runs from 0.6 to 0.6 and changes
    // nothing. Forced, the same command hides the component at opacity 0 and fades up to 0.6. The
    // last case forces a hidden component to appear at 0.6 before it fades out.
    struct TCase {
        bool Shown;
        int Value;
        bool Force;
        // After the parse: shown flag and opacity; the fade's stop value.
        bool ParsedShown;
        float ParsedOpacity;
        float Stop;
        // After the animation (opacity at its stop value) and its end procedure.
        bool EndShown;
    };
    // Designed opacity 0.6.
    const TCase cases[] = {
        {true, 2, false, true, 0.6f, 0, false},   {false, 2, false, false, 0, 0.6f, true},
        {true, 0, false, true, 0.6f, 0.6f, true}, {true, 0, true, false, 0, 0.6f, true},
        {false, 0, false, false, 0, 0.6f, true},  {true, 1, false, true, 0.6f, 0, false},
        {false, 1, true, true, 0.6f, 0, false},
    };
    for (const TCase& c : cases) {
        const std::string label =
            std::to_string(c.Value) + (c.Shown ? " shown" : " hidden") + (c.Force ? " forced" : "");
        TVantComponent* com = Box("com");
        TRange alpha(0.6f, 0, 1, 0.1f);
        com->SetAlpha(&alpha);
        com->GetXmlNode();
        // The two flags are separate and are set alike here, so each case starts from a consistent
        // state.
        com->SetIsShow(c.Shown);
        com->SetVisible(c.Shown);
        auto parse = Parse(com, "Change Visibility", {{"Value", c.Value}, {"ForceFromInitValue", c.Force}});
        EXPECT_EQ(com->IsShow(), c.ParsedShown) << label;
        EXPECT_FLOAT_EQ(com->Opacity(), c.ParsedOpacity) << label;
        ASSERT_EQ(parse->Paths(), QStringList({"Opacity"})) << label;
        EXPECT_TRUE(parse->Animations[0]->StartFromCurrent);
        EXPECT_FLOAT_EQ(parse->Animations[0]->StopValue, c.Stop) << label;
        // Called by hand in place of the player. A component about to fade in stays hidden from
        // the parse until this point and has to be shown now, or the fade would run unseen.
        parse->Parser->AniBeginProc();
        if (c.Value != 1) {
            EXPECT_TRUE(com->IsShow() && com->Visible()) << label;
        }
        // Stands for the finished fade, so the end procedure meets the opacity it would find after
        // a real run.
        com->SetOpacity(c.Stop);
        parse->Parser->AniEndProc();
        EXPECT_EQ(com->IsShow(), c.EndShown) << label;
        EXPECT_EQ(com->Visible(), c.EndShown) << label;
        delete com;
    }

    // Direct: toggle, show (at the designed opacity) and hide.
    TVantComponent* com = Box("com");
    TRange alpha(0.6f, 0, 1, 0.1f);
    com->SetAlpha(&alpha);
    com->GetXmlNode();
    // Direct carries no "Value", and the default toggles: this call hides the component and the
    // next one shows it.
    Parse(com, "Change Visibility", Direct)->Direct();
    EXPECT_FALSE(com->IsShow());
    EXPECT_FALSE(com->Visible());
    // The state a fade-out leaves behind. Showing the component must bring back the designed
    // opacity as well as the flags, or it would be shown but stay invisible.
    com->SetOpacity(0);
    Parse(com, "Change Visibility", Direct)->Direct();
    EXPECT_TRUE(com->IsShow());
    EXPECT_TRUE(com->Visible());
    EXPECT_FLOAT_EQ(com->Opacity(), 0.6f) << "shown again after a fade-out";
    // The component is shown already, yet the show command still has to restore 0.6 from 0.2.
    com->SetOpacity(0.2f);
    Parse(com, "Change Visibility", {{"AniInterpolation", 0}, {"Value", 0}})->Direct();
    EXPECT_FLOAT_EQ(com->Opacity(), 0.6f);
    Parse(com, "Change Visibility", {{"AniInterpolation", 0}, {"Value", 1}})->Direct();
    EXPECT_FALSE(com->IsShow());
}

// Values are recorded while parsing, before the command changes anything, so that leaving preview
// can put the design back.
TEST_F(InteractiveCmdParsersTest, RecordingKeepsTheFirstValueSincePreviewStarted)
{
    TVantComponent* com = Box("com", {10, 20});
    EnterPreview();
    Parse(com, "Move", Direct)->Direct();
    Parse(com, "Move", Direct)->Direct();
    // Both moves have run: 10 + 200 + 200 = 410.
    EXPECT_FLOAT_EQ(com->X(), 410);
    // A reference to the component's live list, to be read before leaving preview empties it.
    const QList<TPropNameValue>& saved = com->InteractivePropDictionary();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].PropName, "X");
    // The second move found X at 210 and must not replace the recorded 10, or leaving preview
    // would restore a place in the middle of the interaction.
    EXPECT_FLOAT_EQ(saved[0].Value.toFloat(), 10);
    TVantComponent* panel = Box("panel", {0, 100}, {100, 40}, nullptr, "PopupPanel");
    LeavePreview();
    EXPECT_FLOAT_EQ(com->X(), 10);
    EnterPreview();
    EXPECT_TRUE(com->InteractivePropDictionary().isEmpty()) << "leaving preview spent the values";
    // Parsed and never run: the three recorded values come from the parse alone.
    Parse(com, "Rotate", Direct);
    ASSERT_EQ(com->InteractivePropDictionary().size(), 3);
    EXPECT_EQ(com->InteractivePropDictionary()[0].PropName, "RotateAngle");
    // "Terminate" leaves the values alone; a panel command records nothing, yet its first
    // recording in a preview empties values left from before.
    panel->InteractivePropDictionary().append(TPropNameValue("X", 99.0f));
    Parse(panel, "Terminate", {});
    EXPECT_EQ(panel->InteractivePropDictionary().size(), 1);
    Parse(panel, "Popup State Change", {});
    EXPECT_TRUE(panel->InteractivePropDictionary().isEmpty());
}

// The check happens in the parse, so a wrong target raises before there is a procedure to run.
TEST_F(InteractiveCmdParsersTest, PanelCommandsNeedTheirPanels)
{
    TVantComponent* button = Box("button");
    const std::pair<const char*, const char*> cases[] = {
        {"Popup State Change", "This command''s target component must be a TVantPopupPanelBase type."},
        {"Hover", "This command''s target component must be a TVantHoverPanel type."},
    };
    for (const auto& [command, message] : cases) {
        // The failure line is reached only when Parse returns without raising. The messages are
        // compared character for character, including the doubled apostrophe.
        try {
            Parse(button, command, {});
            ADD_FAILURE() << command;
        } catch (const TVantException& E) {
            EXPECT_EQ(E.Message(), QString::fromLatin1(message));
        }
    }
    // A hover panel is a popup panel too.
    auto* hover = static_cast<TFakeHoverPanel*>(Box("hover", {0, 0}, {50, 50}, nullptr, "HoverPanel"));
    auto parse = Parse(hover, "Popup State Change", {{"Value", 1}});
    parse->Direct();
    EXPECT_EQ(hover->Values, QVariantList{QVariant(1)});
}

// Switching is direct even though the parameters do not ask for interpolation 0. The key
// "SelecedIndex" has to be spelled exactly as here.
TEST_F(InteractiveCmdParsersTest, SwitchCommandOnAContentPanel)
{
    auto* content = static_cast<TFakeContentPanel*>(Box("content", {0, 0}, {50, 50}, nullptr, "ContentPanel"));
    std::unique_ptr<TParse> parse = Parse(content, "Switch Stack Panel", {{"SelecedIndex", 3}});
    EXPECT_TRUE(parse->Animations.isEmpty());
    parse->Direct();
    EXPECT_EQ(content->Index, 3);
    // On a component that is no panel it does nothing.
    TVantComponent* button = Box("button");
    // The parse still supplies a procedure, which Direct asserts; it just has no effect on a
    // button.
    Parse(button, "Switch Stack Panel", {{"SelecedIndex", 3}})->Direct();
}

// Stored parameters may be numbers, flags or text, and one table checks the number and flag
// readers together. A comma counts as the decimal sign, surrounding blanks are dropped, and any of
// the non-zero numbers listed reads as true.
TEST_F(InteractiveCmdParsersTest, ParametersReadAsNumbers)
{
    TInteractiveCommand command;
    command.CmdName = "Move";
    const std::tuple<QVariant, double, bool> cases[] = {
        {QVariant(), 0, false},
        {QVariant(true), 1, true},
        {QVariant(7), 7, true},
        {QVariant(2.5), 2.5, true},
        {QVariant(QStringLiteral("12,5")), 12.5, true},
        {QVariant(QStringLiteral(" 3.25 ")), 3.25, true},
        {QVariant(QStringLiteral("True")), 1, true},
        {QVariant(QStringLiteral("false")), 0, false},
    };
    for (const auto& [value, number, flag] : cases) {
        // Emptied for each case, so that the invalid value in the first row tests a parameter that
        // is missing.
        command.Params.Clear();
        if (value.isValid())
            SetParam(&command, "P", value);
        // QString::compare returns 0 for equal texts, so the number is checked only where the text
        // is neither "true" nor "false". This skips the boolean variant as well, since it converts
        // to "true".
        if (value.toString().compare("true", Qt::CaseInsensitive) &&
            value.toString().compare("false", Qt::CaseInsensitive)) {
            EXPECT_DOUBLE_EQ(CmdParamFloat(&command, "P"), number) << value.toString().toStdString();
        }
        EXPECT_EQ(CmdParamBool(&command, "P"), flag) << value.toString().toStdString();
    }
    command.Params.Clear();
    SetParam(&command, "P", 2.5);
    // 2.5 lies halfway and goes to the even 2; rounding halves up would give 3.
    EXPECT_EQ(CmdParamInt(&command, "P"), 2) << "half to even";
    SetParam(&command, "P", QStringLiteral("many"));
    // Text that is no number raises and is not taken for 0, which would hide a damaged parameter.
    EXPECT_THROW(CmdParamFloat(&command, "P"), EInteractiveParamError);
    EXPECT_THROW(CmdParamBool(&command, "P"), EInteractiveParamError);
    // "Delay" reads 0 when missing.
    EXPECT_EQ(CmdParamInt(&command, "Delay"), 0);
    // Stored values are outside input: no number for "nan" or "inf", and whole numbers
    // beyond an int's range end at its bounds.
    for (const QVariant& value : {QVariant(QStringLiteral("nan")), QVariant(QStringLiteral("-inf")),
                                  QVariant(std::numeric_limits<double>::quiet_NaN())}) {
        SetParam(&command, "P", value);
        EXPECT_THROW(CmdParamFloat(&command, "P"), EInteractiveParamError) << value.toString().toStdString();
        EXPECT_THROW(CmdParamInt(&command, "P"), EInteractiveParamError) << value.toString().toStdString();
    }
    SetParam(&command, "P", QStringLiteral("1e20"));
    // Converting a double outside an int's range is undefined in C++, so the value has to be
    // limited before the conversion.
    EXPECT_EQ(CmdParamInt(&command, "P"), std::numeric_limits<int>::max());
    SetParam(&command, "P", -1e300);
    EXPECT_EQ(CmdParamInt(&command, "P"), std::numeric_limits<int>::min());
}

// The lookup ignores case and returns the path in its own spelling, "y" giving "Position.Y". Names
// without a special path, such as "Width", come back as they are.
TEST_F(InteractiveCmdParsersTest, AnimatedPropertyPaths)
{
    const std::pair<const char*, const char*> cases[] = {
        {"X", "Position.X"},  {"y", "Position.Y"}, {"ScaleX", "Scale.X"},          {"scaley", "Scale.Y"},
        {"ALPHA", "Opacity"}, {"Width", "Width"},  {"RotateAngle", "RotateAngle"},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(AnimatedPropertyPath(name), QString::fromLatin1(path)) << name;
}

// The base's animation builder, reached through a parser of our own.
class TTwoPropertiesParser : public TVantInteractiveCmdParser {
public:
    // Expected to hold one stop value for each of the two properties; the test sets it to a wrong
    // and then a right length.
    QList<double> Stops;

protected:
    // The empty list in the middle stands for the start values.
    void doParseCommand(TVantAniList& AAniItems) override { BuildFloatAnimations(AAniItems, {"X", "Y"}, {}, Stops); }
};

TEST_F(InteractiveCmdParsersTest, BuildingAnimationsChecksItsLists)
{
    TVantComponent* com = Box("com");
    TInteractiveCommand* command = AddCommand(Source, com, "Move", {});
    TTwoPropertiesParser parser;
    parser.Command = command;
    parser.TargetCom = com;
    // One stop value for two properties.
    parser.Stops = {1};
    TVantAniList animations;
    try {
        parser.ParseCommand(animations);
        ADD_FAILURE();
    } catch (const TVantException& E) {
        EXPECT_EQ(E.Message(), "Invalid Params!");
    }
    // The lists are checked before anything is built, so a failed call leaves no half-made set of
    // animations.
    EXPECT_TRUE(animations.isEmpty());
    // The same parser works again after the exception, with nothing to reset but the list.
    parser.Stops = {1, 2};
    parser.ParseCommand(animations);
    ASSERT_EQ(animations.size(), 2);
    // Without start values they always start from the current value.
    EXPECT_TRUE(animations[0]->StartFromCurrent);
    // No TParse guards these animations, so they are deleted here, while the component still
    // lives.
    qDeleteAll(animations);
}

} // namespace
