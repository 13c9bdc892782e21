// The kinds drawn with the painter alone: the shape (outlines, per-side borders, older
// element forms), arrows and lines (bounds fitted to the curve, the curve adjuster's drags
// as one undo step, hit tests, captions), the circular progress bar and the hot spot.
#include <QImage>
#include <cmath>
#include <functional>

#include "PictureKindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/bars/VantCircleProgresser.h"
#include "components/kinds/shapes/VantArrow.h"
#include "components/kinds/shapes/VantHotSpot.h"
#include "components/kinds/shapes/VantShape.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// The page editor's curve adjuster as a line sees it: handles that a test moves, and
// the drag's hooks that it calls.
class TFakeCurveAdjuster : public QObject, public ICurveAdjuster {
public:
    QObject* AdjustedLine() const override { return Line; }
    void SetAdjustedLine(QObject* ALine) override { Line = ALine; }
    QPointF ControlPoint() const override { return Control; }
    void SetControlPoint(const QPointF& P) override { Control = P; }
    QPointF StartPoint() const override { return Start; }
    void SetStartPoint(const QPointF& P) override { Start = P; }
    QPointF EndPoint() const override { return End; }
    void SetEndPoint(const QPointF& P) override { End = P; }
    void SetArrowRect(const QRectF& R) override { Rect = R; }
    void SetControlPointVisible(bool AValue) override { ControlVisible = AValue; }
    void ShowSelf() override { ++Shown; }
    // The line being adjusted hands over both hooks: Changing for each move of a handle, Changed
    // for the end of the drag.
    void SetChangeHooks(std::function<void()> AChanging, std::function<void()> AChanged) override
    {
        Changing = std::move(AChanging);
        Changed = std::move(AChanged);
    }
    // A drag of the end handle to AEnd (scene coordinates), in ASteps moves.
    void DragEnd(const QPointF& AEnd, int ASteps = 3)
    {
        // Kept apart because the loop overwrites End; each step is measured from where the drag
        // began.
        const QPointF from = End;
        for (int i = 1; i <= ASteps; ++i) {
            // With three steps the handle stands at one third, two thirds and then the whole way,
            // so the last move lands on AEnd.
            End = from + (AEnd - from) * i / ASteps;
            Changing();
        }
        // Runs once after all the moves. The drag test counts on this: three calls of Changing and
        // one of Changed must leave a single undo record.
        Changed();
    }

    // A QPointer becomes null when the line is destroyed, so the fake does not keep a dangling
    // address.
    QPointer<QObject> Line;
    QPointF Control, Start, End;
    QRectF Rect;
    // Starts as true, so a false seen by a test can only have come from the line.
    bool ControlVisible = true;
    int Shown = 0;
    // Empty until a line has called SetChangeHooks. Calling an empty std::function throws, so
    // DragEnd needs SetCurveAdjuster to have been called on a line first.
    std::function<void()> Changing, Changed;
};

// Runs the tests on a fake clock, so time passes when a test advances it and not while it runs.
// The helpers work on the component's written element, which checks reading and writing along with
// the getters.
class VectorKindsTest : public PictureKindsTestBase {
protected:
    void SetUp() override
    {
        PictureKindsTestBase::SetUp();
        TVantClock::UseFakeClock(1000);
    }
    void TearDown() override
    {
        // The base is torn down while the fake clock is still in place; the real clock returns
        // last, so that later tests do not inherit the fake one.
        PictureKindsTestBase::TearDown();
        TVantClock::UseRealClock();
    }
    // The component's element with its own children of "controlProperties" replaced by
    // AChildren (name, text; the base's children stay), read back into it.
    static void ReadOwnChildren(TVantComponent* ACom, const QList<std::pair<const char*, QString>>& AChildren,
                                const QStringList& ARemove = {})
    {
        // The element is copied into a local document, so the edits below do not touch the node
        // that the component returned.
        pugi::xml_document doc;
        pugi::xml_node control = doc.append_copy(ACom->GetXmlNode());
        pugi::xml_node props = control.child("controlProperties");
        // Removal comes before the new texts are set, so a name in both lists ends up with its new
        // text. The inner loop repeats until remove_child finds no more, which also clears
        // duplicates.
        for (const QString& name : ARemove)
            while (props.remove_child(name.toUtf8().constData())) {}
        for (const auto& [name, text] : AChildren)
            XmlSetChildText(props, name, text);
        // control is a handle into doc, so it has to be read before doc goes out of scope.
        ACom->SetXmlNode(control);
    }
    static QString Child(TVantComponent* ACom, const char* AName)
    {
        // Looks at what the component writes rather than at a getter, so the tests see the stored
        // form of a value.
        return XmlChildText(ACom->GetXmlNode().child("controlProperties"), AName);
    }
    // The flag is set in the worker, in the recorder and on the components already on the page.
    // The loop cannot reach one made afterwards, so call this after Make.
    void SetPreview(bool AValue)
    {
        Worker.Preview = AValue;
        Recorder.Preview = AValue;
        for (TVantComponent* com : Root->Items())
            com->SetIsPreview(AValue);
    }
    // Accepts 246 to 255 in each channel, which leaves room for slight blending at edges; alpha is
    // not looked at.
    static bool IsWhite(QRgb AColor) { return qRed(AColor) > 245 && qGreen(AColor) > 245 && qBlue(AColor) > 245; }
};

// =======================================================================================
// the shape

TEST_F(VectorKindsTest, ANewShapeWritesItsDefaultsThicknessByLook)
{
    for (const auto& [look, thickness] : {std::pair{McSketch, "2"}, std::pair{McWireframe, "1"}}) {
        SCOPED_TRACE(thickness);
        // The look is chosen before Make, since the shape takes its default thickness when it is
        // made: 2 in the sketch look, 1 in the wireframe look.
        UseLook(look);
        auto* shape = Make<TVantShape>("Shape");
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->Size(), QSizeF(120, 120));
        EXPECT_EQ(shape->Text(), QString());
        EXPECT_TRUE(shape->IsSnapAlignInnerRect());
        // These are the texts as stored: enumerations by name, flags as "True" and numbers without
        // a fraction.
        const QList<std::pair<const char*, const char*>> expected = {{"shapeBorderType", "SbRectangle"},
                                                                     {"triangleType", "TdZero"},
                                                                     {"dashMode", "SdSolid"},
                                                                     {"rectangleBorderLeftVisible", "True"},
                                                                     {"rectangleBorderRightVisible", "True"},
                                                                     {"rectangleBorderTopVisible", "True"},
                                                                     {"rectangleBorderBottomVisible", "True"},
                                                                     {"radius", "0"},
                                                                     {"thickness", thickness}};
        for (const auto& [name, text] : expected)
            EXPECT_EQ(Child(shape, name), QString::fromUtf8(text)) << name;
        ClearPage();
    }
}

TEST_F(VectorKindsTest, ShapeReadsOlderFormsAndDefaults)
{
    struct TCase {
        const char* Name;
        QList<std::pair<const char*, QString>> Children;
        TShapeType Type;
        float Radius;
        TVantStrokeDash Dash;
        float Thickness;
    };
    // The rounded type names are read as SbRectangle plus a radius, 18 if none is stored. An old
    // borderType decides whether the stored radius counts: BtRectangle turns 20 into 0,
    // BtRoundRectangle keeps it. Names match in any case, as the lower-case "sbrounddotrectangle"
    // shows, and unknown names or a thickness that is no number fall back to the defaults.
    const QList<TCase> cases = {
        {"rounded without radius", {{"shapeBorderType", "SbRoundRectangle"}}, SbRectangle, 18, SdSolid, 1},
        {"round dotted", {{"shapeBorderType", "sbrounddotrectangle"}}, SbRectangle, 18, SdDash, 1},
        {"rounded with radius", {{"shapeBorderType", "SbRoundRectangle"}, {"radius", "8"}}, SbRectangle, 8, SdSolid, 1},
        {"old plain border", {{"borderType", "BtRectangle"}, {"radius", "20"}}, SbRectangle, 0, SdSolid, 1},
        {"old rounded border", {{"borderType", "BtRoundRectangle"}, {"radius", "20"}}, SbRectangle, 20, SdSolid, 1},
        {"old dotted border", {{"borderType", "BtDottedLine"}, {"radius", "12"}}, SbRectangle, 12, SdDash, 1},
        {"old unknown border", {{"borderType", "BtWavy"}, {"radius", "12"}}, SbRectangle, 0, SdSolid, 1},
        {"neither", {}, SbRectangle, 0, SdSolid, 1},
        {"unknown dash", {{"shapeBorderType", "SbStar"}, {"dashMode", "SdWiggle"}}, SbStar, 0, SdSolid, 1},
        {"thickness no number", {{"shapeBorderType", "SbEllipse"}, {"thickness", "thick"}}, SbEllipse, 0, SdSolid, 1},
        {"all given",
         {{"shapeBorderType", "SbTriangle"}, {"dashMode", "SdDot"}, {"radius", "4"}, {"thickness", "3"}},
         SbTriangle,
         4,
         SdDot,
         3},
    };
    // A new shape writes values of its own for these, so they are removed before each case.
    // Otherwise "neither" would read the new shape's type and thickness instead of finding them
    // missing.
    const QStringList own = {"shapeBorderType", "radius", "thickness", "dashMode", "borderType"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* shape = Make<TVantShape>("Shape");
        ReadOwnChildren(shape, c.Children, own);
        EXPECT_EQ(shape->ShapeType(), c.Type);
        EXPECT_EQ(shape->Radius()->FValue, c.Radius);
        EXPECT_EQ(shape->DashMode(), c.Dash);
        EXPECT_EQ(shape->Thickness()->FValue, c.Thickness);
        ClearPage();
    }
}

TEST_F(VectorKindsTest, ShapeTriangleDirectionAndBorderSidesRoundTrip)
{
    auto* shape = Make<TVantShape>("Shape");
    shape->SetTriangleDirection(TdNinety); // not a triangle: nothing changes
    EXPECT_EQ(shape->TriangleDirection(), TdZero);
    // The type has to come first now: the same call two lines above had no effect on a rectangle.
    shape->SetShapeType(SbTriangle);
    shape->SetTriangleDirection(TdTwoHundredSeventy);
    TRectangleBorderMode sides;
    sides.IsLeftVisible = false;
    sides.IsBottomVisible = false;
    shape->SetRectangleBorderMode(&sides);
    shape->SetDashMode(SdDashDot);
    // Taken before the copy is made, as the text that the copy must reproduce in full.
    const QString written = XmlNodeText(shape->GetXmlNode());

    auto* copy = Make<TVantShape>("Shape");
    copy->SetXmlNode(shape->GetXmlNode());
    EXPECT_EQ(copy->ShapeType(), SbTriangle);
    EXPECT_EQ(copy->TriangleDirection(), TdTwoHundredSeventy);
    // Compared as text, because the getter returns a pointer and comparing pointers would say
    // nothing about the four sides.
    EXPECT_EQ(copy->RectangleBorderMode()->ToString(), sides.ToString());
    EXPECT_EQ(copy->DashMode(), SdDashDot);
    // The copy was made as a component of its own, so it takes over the shape's ID before the
    // whole elements are compared; a differing ID would make the texts differ.
    copy->_ResetID_(shape->ID());
    EXPECT_EQ(XmlNodeText(copy->GetXmlNode()), written);
}

TEST_F(VectorKindsTest, ShapeOutlineCornersSidesAndInset)
{
    auto* shape = Make<TVantShape>("Shape");
    shape->SetSize(QSizeF(200, 100));
    shape->SetColor(0xFFFF0000);
    // Without a border the fill reaches the outer edge, so the pixels below show the outline's
    // shape alone.
    shape->SetBorderVisible(false);
    TRange radius = *shape->Radius();
    // Half of the height of 100, so the left and right ends become half circles around (50, 50)
    // and (150, 50).
    radius.FValue = 50;
    shape->SetRadius(&radius);
    EXPECT_EQ(shape->CornerRadius(), 50);
    QImage image = Render(shape);
    // (8, 8) is about 59 from the centre (50, 50), outside the radius of 50, while (50, 3) and (3,
    // 50) are 47 away and inside.
    EXPECT_TRUE(IsWhite(image.pixel(8, 8))); // cut off by the round end
    EXPECT_TRUE(IsWhite(image.pixel(191, 91)));
    EXPECT_EQ(image.pixel(50, 3), qRgb(255, 0, 0)); // inside the round end
    EXPECT_EQ(image.pixel(3, 50), qRgb(255, 0, 0));

    // Radius 0, only the top and bottom sides: no border in the first and last columns
    // between them.
    shape->SetColor(0xFFFFFFFF);
    shape->SetBorderVisible(true);
    shape->SetBorderColor(0xFF000000);
    radius.FValue = 0;
    shape->SetRadius(&radius);
    TRectangleBorderMode sides;
    sides.IsLeftVisible = false;
    sides.IsRightVisible = false;
    shape->SetRectangleBorderMode(&sides);
    image = Render(shape);
    const int W = image.width(), H = image.height();
    // The rows touched by the top and bottom borders are left out, with one more row each for
    // blending. With a thickness of 2 and 100 rows, y runs from 3 to 96.
    const int t = static_cast<int>(shape->Thickness()->FValue);
    for (int y = t + 1; y < H - t - 1; ++y) {
        EXPECT_TRUE(IsWhite(image.pixel(0, y))) << y;
        EXPECT_TRUE(IsWhite(image.pixel(W - 1, y))) << y;
    }
    // The border is black on white, so a red value under 80 means a mostly covered pixel even
    // where the edge is blended.
    EXPECT_LT(qRed(image.pixel(W / 2, 0)), 80);
    EXPECT_LT(qRed(image.pixel(W / 2, H - 1)), 80);
    // A rounded rectangle draws its whole outline whatever the sides say.
    radius.FValue = 4;
    shape->SetRadius(&radius);
    image = Render(shape);
    EXPECT_LT(qRed(image.pixel(0, H / 2)), 80);
    EXPECT_LT(qRed(image.pixel(W - 1, H / 2)), 80);

    // An ellipse with a border 5 wide is drawn 2.5 inside every edge.
    shape->SetShapeType(SbEllipse);
    TRange thickness = *shape->Thickness();
    thickness.FValue = 5;
    shape->SetThickness(&thickness);
    EXPECT_EQ(shape->DrawingRect(), QRectF(2.5, 2.5, 195, 95));
    EXPECT_EQ(shape->OutlinePath().boundingRect(), QRectF(2.5, 2.5, 195, 95));
    // With the border hidden the inset goes as well, although the thickness is still 5, and the
    // ellipse fills the whole component.
    shape->SetBorderVisible(false);
    EXPECT_EQ(shape->DrawingRect(), QRectF(0, 0, 200, 100));
}

TEST_F(VectorKindsTest, ShapeShowsThePropertiesOfItsTypeAndBorder)
{
    auto* shape = Make<TVantShape>("Shape");
    // Searches the log backwards, so the latest entry for a name decides. The space after the name
    // keeps it from matching a longer name that begins the same way.
    const auto shown = [this](const QString& AName) {
        // The index is signed, so an empty log starts at -1 and skips the loop.
        for (qsizetype i = Recorder.Log.size() - 1; i >= 0; --i) {
            const QString& line = Recorder.Log[i];
            if (line.startsWith(QStringLiteral("visible ") + AName + QLatin1Char(' ')))
                return line.endsWith(QLatin1String(" 1"));
        }
        // A name without an entry counts as shown, the state before anything has hidden it.
        return true;
    };
    shape->SetShapeType(SbTriangle);
    EXPECT_TRUE(shown(VantProps::TriangleDirection));
    EXPECT_FALSE(shown(VantProps::Radius));
    EXPECT_FALSE(shown(VantProps::RectangleBorderMode));
    EXPECT_FALSE(shown(VantProps::ShowVerticalScrollBar));
    shape->SetShapeType(SbRectangle);
    EXPECT_FALSE(shown(VantProps::TriangleDirection));
    EXPECT_TRUE(shown(VantProps::Radius));
    EXPECT_TRUE(shown(VantProps::RectangleBorderMode));
    EXPECT_TRUE(shown(VantProps::ShowVerticalScrollBar));
    // The shape is a rectangle again at this point, so its side setting was visible; hiding the
    // border must take that row away too, not just colour, thickness and dashes.
    shape->SetBorderVisible(false);
    EXPECT_FALSE(shown(VantProps::BorderColor));
    EXPECT_FALSE(shown(VantProps::Thickness));
    EXPECT_FALSE(shown(VantProps::DashMode));
    EXPECT_FALSE(shown(VantProps::RectangleBorderMode));
}

// =======================================================================================
// arrows and lines

TEST_F(VectorKindsTest, AStraightLineReadFitsItsBoundsToTheCurve)
{
    auto* line = Make<TVantLine>("Line");
    ASSERT_TRUE(line);
    // Set before reading, because the position is the fourth point of the coordinate content
    // checked below.
    line->SetPosition(QPointF(20, 30));
    ReadOwnChildren(line,
                    {{"controlPoint", "(40,90)"},
                     {"startPoint", "(1,0)"},
                     {"endPoint", "(313,0)"},
                     {"thickness", "1"},
                     {"dashMode", "SdSolid"},
                     {"showStartArrow", "0"},
                     {"showEndArrow", "0"},
                     {"isCurved", "True"},
                     {"isTextPosCenter", "True"}});
    // The ends are on one level, so the curve itself has no height; the bounds still get a height
    // of 1 instead of being empty.
    EXPECT_EQ(line->Size(), QSizeF(313, 1));
    // The midpoint of the ends: (1 + 313) / 2 = 157. Since isCurved is "True" the line is
    // straight, and the stored (40,90) would have bent it.
    EXPECT_EQ(line->ControlPoint(), QPointF(157, 0)); // the stored control point is ignored
    EXPECT_EQ(line->StartPoint(), QPointF(1, 0));
    EXPECT_EQ(line->EndPoint(), QPointF(313, 0));
    EXPECT_TRUE(line->CoordinateContent().startsWith(QStringLiteral("(157,0)|(1,0)|(313,0)|")))
        << line->CoordinateContent().toStdString();
    EXPECT_EQ(line->CoordinateContent(), QStringLiteral("(157,0)|(1,0)|(313,0)|(20,30)"));
    EXPECT_EQ(line->ArrowPointShowModes(), TVantArrowPointShowModes());
    // Selected, it shows only its width in the inspector.
    Recorder.Log.clear();
    line->WHVisibleOnInspector();
    EXPECT_TRUE(Recorder.Log.contains(QStringLiteral("visible Width 1")));
    EXPECT_TRUE(Recorder.Log.contains(QStringLiteral("visible Height 0")));
}

TEST_F(VectorKindsTest, ArrowReadsMissingValuesAsTheirDefaults)
{
    auto* arrow = Make<TVantArrow>("Arrow");
    // A new arrow has both heads, so removing showEndArrow tests that a missing value is read as
    // no head instead of leaving the arrow's present state. showStartArrow is given as "True" on
    // purpose.
    ReadOwnChildren(arrow, {{"startPoint", "(0,0)"}, {"endPoint", "(100,40)"}, {"showStartArrow", "True"}},
                    {"thickness", "dashMode", "textBorderColor", "showEndArrow", "isCurved", "controlPoint"});
    EXPECT_EQ(arrow->Thickness()->FValue, 1);
    EXPECT_EQ(arrow->DashMode(), SdSolid);
    EXPECT_EQ(arrow->TextBorderColor(), 0xFF000000u);
    // Only "1" shows a head.
    EXPECT_EQ(arrow->ArrowPointShowModes(), TVantArrowPointShowModes());
    EXPECT_FALSE(arrow->IsCurved());
    // Nothing is removed this time, so the rest comes from what the arrow itself wrote after the
    // first reading. An unknown dash name is read as solid.
    ReadOwnChildren(arrow, {{"showStartArrow", "1"}, {"dashMode", "Zigzag"}, {"thickness", "4"}});
    EXPECT_EQ(arrow->ArrowPointShowModes(), TVantArrowPointShowModes({maStartArrow}));
    EXPECT_EQ(arrow->DashMode(), SdSolid);
    EXPECT_EQ(arrow->Thickness()->FValue, 4);
}

TEST_F(VectorKindsTest, ArrowAndLineDefaults)
{
    auto* arrow = Make<TVantArrow>("Arrow");
    auto* line = Make<TVantLine>("Line");
    EXPECT_EQ(arrow->ArrowPointShowModes(), TVantArrowPointShowModes({maStartArrow, maEndArrow}));
    EXPECT_FALSE(arrow->IsTextPosCenter());
    // IsCurved works the other way round from its name: true holds the line straight with its
    // control point midway between the ends, false leaves the control point free.
    EXPECT_FALSE(arrow->IsCurved());
    EXPECT_TRUE(arrow->IsCommentCom());
    EXPECT_EQ(line->ArrowPointShowModes(), TVantArrowPointShowModes());
    EXPECT_TRUE(line->IsTextPosCenter());
    EXPECT_TRUE(line->IsCurved()); // a new line is made straight
    EXPECT_EQ(line->ControlPoint(), (line->StartPoint() + line->EndPoint()) / 2);
    EXPECT_FALSE(line->IsCommentCom());
    EXPECT_FALSE(arrow->IsSupportSetAsSource());
    EXPECT_FALSE(arrow->IsSupportSetAsTarget());
    EXPECT_EQ(arrow->SelectionMode(), SmManual);
    // The bounds wrap the curve: every sample lies inside.
    for (TVantArrowBase* com : {static_cast<TVantArrowBase*>(arrow), static_cast<TVantArrowBase*>(line)})
        for (const QPointF& sample : com->CurveSamples())
            EXPECT_TRUE(com->LocalRect().adjusted(-0.01, -0.01, 0.01, 0.01).contains(sample))
                << com->TypeID().toStdString();
}

TEST_F(VectorKindsTest, ADragOfAHandleIsOneUndoStepThatRestoresPointsAndPosition)
{
    auto* arrow = Make<TVantArrow>("Arrow");
    TFakeCurveAdjuster adjuster;
    // Attaching does three things that the test relies on: it ties the adjuster to the arrow,
    // places the handles in page coordinates and installs the hooks that DragEnd calls.
    arrow->SetCurveAdjuster(&adjuster);
    EXPECT_EQ(adjuster.Line.data(), static_cast<QObject*>(arrow));
    EXPECT_EQ(adjuster.End, arrow->LocalToAbsolute(arrow->EndPoint()));
    EXPECT_TRUE(adjuster.ControlVisible);
    const QString before = arrow->CoordinateContent();
    // Saved as values, because each move fits the bounds again and so changes the arrow's position
    // and local points.
    const QPointF start = arrow->StartPoint(), control = arrow->ControlPoint(), end = arrow->EndPoint();
    const QPointF position = arrow->Position();
    // The start is kept in page coordinates: its local value may change when the bounds move, but
    // its place on the page must not.
    const QPointF startOnPage = arrow->LocalToAbsolute(start);
    // Drops the records made while setting up, so the count below covers the drag alone.
    Recorder.Records.clear();

    adjuster.DragEnd(QPointF(400, 350));
    ASSERT_EQ(Recorder.Records.size(), 1);
    ASSERT_EQ(Recorder.Records[0].Entries.size(), 1);
    // One property is enough for a complete undo, because the coordinate content holds the three
    // points and the position together.
    EXPECT_EQ(Recorder.Records[0].Entries[0].PropName, VantProps::CoordinateContent);
    EXPECT_EQ(Recorder.Records[0].Entries[0].OldValue.toString(), before);
    EXPECT_EQ(Recorder.Records[0].Entries[0].NewValue.toString(), arrow->CoordinateContent());
    // The end moved on the page, the start stayed, and the bounds wrap the new curve.
    EXPECT_EQ(arrow->LocalToAbsolute(arrow->EndPoint()), QPointF(400, 350));
    EXPECT_EQ(arrow->LocalToAbsolute(arrow->StartPoint()), startOnPage);
    EXPECT_EQ(adjuster.Rect, arrow->LocalRect());

    // Puts the old content back in one go; the exact comparisons below would fail if fitting the
    // bounds again shifted a point.
    TUndoRecordingWorker::Undo(arrow, Recorder.Records[0]);
    EXPECT_EQ(arrow->CoordinateContent(), before);
    EXPECT_EQ(arrow->StartPoint(), start);
    EXPECT_EQ(arrow->ControlPoint(), control);
    EXPECT_EQ(arrow->EndPoint(), end);
    EXPECT_EQ(arrow->Position(), position);
    // The adjuster follows the undo.
    EXPECT_EQ(adjuster.End, arrow->LocalToAbsolute(end));
}

TEST_F(VectorKindsTest, StraighteningIsOneUndoStepAndHidesTheControlHandle)
{
    auto* arrow = Make<TVantArrow>("Arrow");
    TFakeCurveAdjuster adjuster;
    arrow->SetCurveAdjuster(&adjuster);
    const QString before = arrow->CoordinateContent();
    const QPointF control = arrow->ControlPoint();
    Recorder.Records.clear();
    // True means straight here, so the control point jumps to the middle of the ends and its
    // handle is hidden, as it can no longer be moved freely.
    arrow->SetIsCurved(true);
    EXPECT_FALSE(adjuster.ControlVisible);
    EXPECT_EQ(arrow->ControlPoint(), (arrow->StartPoint() + arrow->EndPoint()) / 2);
    ASSERT_EQ(Recorder.Records.size(), 1);
    // The record holds the coordinates and not just the flag. The flag alone could not bring back
    // the control point, which straightening has overwritten.
    EXPECT_EQ(Recorder.Records[0].Entries[0].PropName, VantProps::CoordinateContent);
    TUndoRecordingWorker::Undo(arrow, Recorder.Records[0]);
    EXPECT_EQ(arrow->CoordinateContent(), before);
    EXPECT_EQ(arrow->ControlPoint(), control);
}

TEST_F(VectorKindsTest, ALineWhoseEndsMeetEndsTwoByTwo)
{
    auto* arrow = Make<TVantArrow>("Arrow");
    // Without heads the bounds depend on the curve alone, which the exact size below needs.
    arrow->SetArrowPointShowModes(TVantArrowPointShowModes());
    // All three points coincide, which would give empty bounds; the end is moved 2 right and 2
    // down from the start instead.
    arrow->SetCoordinateContent(QStringLiteral("(5,5)|(5,5)|(5,5)|(40,40)"));
    EXPECT_EQ(arrow->Size(), QSizeF(2, 2));
    EXPECT_EQ(arrow->EndPoint(), arrow->StartPoint() + QPointF(2, 2));
}

TEST_F(VectorKindsTest, ThePointerHitsTheLineWithinEightLessItsThickness)
{
    // Hits is 8 less the thickness and is itself still a hit; Misses is one further. A thickness
    // of 5 gives 3 and 4.
    struct TCase {
        float Thickness;
        qreal Hits, Misses;
    };
    for (const TCase& c : {TCase{5, 3, 4}, TCase{1, 7, 8}, TCase{3, 5, 6}}) {
        SCOPED_TRACE(c.Thickness);
        auto* line = Make<TVantLine>("Line");
        TRange thickness = *line->Thickness();
        thickness.FValue = c.Thickness;
        line->SetThickness(&thickness);
        line->SetCoordinateContent(QStringLiteral("(100,0)|(0,0)|(200,0)|(50,50)"));
        // Worked out from the points as read back, since fitting the bounds may have shifted them
        // from the numbers in the string.
        const QPointF mid = (line->StartPoint() + line->EndPoint()) / 2;
        EXPECT_TRUE(line->ContainSelectionPoints(mid));
        EXPECT_TRUE(line->ContainSelectionPoints(mid + QPointF(0, c.Hits)));
        EXPECT_TRUE(line->ContainSelectionPoints(mid - QPointF(0, c.Hits)));
        EXPECT_FALSE(line->ContainSelectionPoints(mid + QPointF(0, c.Misses)));
        EXPECT_FALSE(line->ContainSelectionPoints(mid - QPointF(0, c.Misses)));
        // Rubber bands in the parent's coordinates.
        const QPointF onPage = line->Position() + mid;
        // For a thickness of 5 this band covers 2 to 3 below the line, within reach. The next one
        // covers 4.5 to 5.5 and must miss.
        EXPECT_TRUE(line->IntersectsWith(QRectF(onPage + QPointF(-2, c.Hits - 1), QSizeF(4, 1))));
        EXPECT_FALSE(line->IntersectsWith(QRectF(onPage + QPointF(-2, c.Misses + 0.5), QSizeF(4, 1))));
        ClearPage();
    }
}

TEST_F(VectorKindsTest, TheCaptionIsDrawnUnlessItIsTheKindsName)
{
    // Set before the arrow is made. In this language "箭头" is the kind's own name, so a text equal
    // to it does not count as a caption.
    Language = QStringLiteral("中文简体");
    auto* arrow = Make<TVantArrow>("Arrow");
    arrow->SetArrowPointShowModes(TVantArrowPointShowModes());
    arrow->SetCoordinateContent(QStringLiteral("(100,0)|(0,0)|(200,0)|(50,50)"));
    arrow->SetText(QStringLiteral("箭头"));
    EXPECT_FALSE(arrow->IsCaptionShown());
    EXPECT_TRUE(arrow->CaptionRect().isEmpty());
    arrow->SetText(QStringLiteral("Note"));
    ASSERT_TRUE(arrow->IsCaptionShown());
    const QRectF caption = arrow->CaptionRect();
    // The arrow's caption sits on its start point.
    EXPECT_NEAR(caption.center().x(), arrow->StartPoint().x(), 1);
    EXPECT_NEAR(caption.center().y(), arrow->StartPoint().y(), 1);
    // One pixel inside the caption's lower edge: the caption belongs to the area that the pointer
    // can hit, besides the line.
    EXPECT_TRUE(arrow->ContainSelectionPoints(caption.center() + QPointF(0, caption.height() / 2 - 1)));
    // The text is still "Note", so this shows that the switch alone hides a real caption.
    arrow->SetIsDrawTextAllowed(false);
    EXPECT_FALSE(arrow->IsCaptionShown());
}

TEST_F(VectorKindsTest, HeadsPointAlongTheLine)
{
    auto* arrow = Make<TVantArrow>("Arrow");
    arrow->SetCoordinateContent(QStringLiteral("(100,0)|(0,0)|(200,0)|(50,50)"));
    // The picture points up and to the left: a head pointing right is turned 135 degrees,
    // one pointing left -45.
    EXPECT_NEAR(arrow->EndHeadRotation(), 135, 1e-9);
    // Counted clockwise from the right, as Qt turns, up and left is -135 degrees. Adding 135 gives
    // 0, to the right; adding -45 gives -180, to the left.
    EXPECT_NEAR(arrow->StartHeadRotation(), -45, 1e-9);
    // The head's centre sits on its end.
    EXPECT_NEAR(arrow->HeadRectAt(QPointF(10, 10)).center().x(), 10, 0.5);
    EXPECT_NEAR(arrow->HeadRectAt(QPointF(10, 10)).center().y(), 10, 0.5);
    arrow->SetColor(0xFFD0433A);
    const QImage image = Render(arrow);
    // Three pixels beyond the end of the line, so the colour there has to come from the head,
    // which is centred on the end and reaches past it.
    const QPoint tip = (arrow->EndPoint() + QPointF(3, 0)).toPoint();
    EXPECT_TRUE(Near(image.pixel(tip), 0xFFD0433A, 40)) << std::hex << image.pixel(tip);
}

// A level or upright head is as large as a diagonal one: the turned copy is drawn whole at
// its own size, its centre on the end, rather than squeezed into the picture's square.
TEST_F(VectorKindsTest, HeadsKeepThePictureSizeInEveryDirection)
{
    struct TCase {
        const char* Coordinates;
        bool Across; // the head's span is counted in rows (a level line) or columns
        int Span;    // at least, in clearly coloured pixels (squeezed, a level head spans 6)
    };
    // The span is measured across the line: over rows for the level one, over columns for the
    // upright one. The diagonal head is counted in rows and must cover at least 11.
    const TCase cases[] = {{"(100,0)|(0,0)|(200,0)|(50,50)", true, 9},
                           {"(0,100)|(0,0)|(0,200)|(50,50)", false, 9},
                           {"(100,100)|(0,0)|(200,200)|(50,50)", true, 11}};
    for (const TCase& c : cases) {
        auto* arrow = Make<TVantArrow>("Arrow");
        arrow->SetCoordinateContent(QString::fromLatin1(c.Coordinates));
        arrow->SetColor(0xFFD0433A);
        const QImage image = Render(arrow);
        const QRectF head = arrow->EndHeadRect();
        ASSERT_FALSE(head.isEmpty()) << c.Coordinates;
        EXPECT_NEAR(head.center().x(), arrow->EndPoint().x(), 0.5) << c.Coordinates;
        EXPECT_NEAR(head.center().y(), arrow->EndPoint().y(), 0.5) << c.Coordinates;
        // The head lies inside the bounds.
        EXPECT_TRUE(QRectF(0, 0, arrow->Width(), arrow->Height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(head))
            << c.Coordinates;
        // The span of the head's coloured pixels across the line at the end.
        const QRect box = head.toAlignedRect().intersected(image.rect());
        // -1 stands for no coloured line found. If none is found, the span comes to 1 and the
        // check at the end fails.
        int first = -1;
        int last = -1;
        const int lines = c.Across ? box.height() : box.width();
        const int length = c.Across ? box.width() : box.height();
        for (int i = 0; i < lines; ++i) {
            bool coloured = false;
            for (int j = 0; j < length && !coloured; ++j) {
                const QPoint p =
                    c.Across ? QPoint(box.left() + j, box.top() + i) : QPoint(box.left() + i, box.top() + j);
                // The full colour gives 0xD0 - 0x43 = 141 and white gives 0. A pixel blended half
                // with white has about 70, so faint edge pixels are not counted.
                coloured = qRed(image.pixel(p)) - qGreen(image.pixel(p)) > 80;
            }
            if (coloured) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        EXPECT_GE(last - first + 1, c.Span) << c.Coordinates;
    }
}

// =======================================================================================
// the circular progress bar and the hot spot

TEST_F(VectorKindsTest, RingWritesItsDefaultsAndReadsWholeThicknessesOnly)
{
    UseLook(McWireframe);
    auto* ring = Make<TVantCircleProgresser>("CircleProgressBar");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->Size(), QSizeF(60, 60));
    EXPECT_TRUE(ring->IsProportionAlways());
    // Colours are stored as decimal numbers with red in the lowest byte, and alpha apart: 14403393
    // is 0xDBC741, which reads back as 0xFF41C7DB.
    const QList<std::pair<const char*, const char*>> expected = {{"value", "70"},
                                                                 {"thickness", "5"},
                                                                 {"indicatorColor", "14403393"},
                                                                 {"indicatoAlpha", "1"},
                                                                 {"trackColor", "14540253"},
                                                                 {"trackAlpha", "1"},
                                                                 {"text", ""}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Child(ring, name), QString::fromUtf8(text)) << name;
    // Comparing with an empty text does not tell an empty child from a missing one, so the child's
    // presence is checked separately.
    EXPECT_TRUE(ring->GetXmlNode().child("controlProperties").child("text"));

    // Neither "3.5" nor "lots" is accepted, so 5 and 70 remain. The alpha of 0.5 becomes 0x80,
    // half of 255 rounded up.
    ReadOwnChildren(ring, {{"thickness", "3.5"}, {"value", "lots"}, {"trackAlpha", "0.5"}});
    EXPECT_EQ(ring->Thickness()->FValue, 5);
    EXPECT_EQ(ring->Progress()->FValue, 70);
    EXPECT_EQ(ring->TrackColor(), 0x80DDDDDDu);
    EXPECT_EQ(ring->IndicatorColor(), 0xFF41C7DBu);
    // A whole number is accepted as thickness. The removed indicator colour is read as opaque
    // black, not as the kind's default colour.
    ReadOwnChildren(ring, {{"thickness", "12"}, {"value", "35"}}, {"indicatorColor"});
    EXPECT_EQ(ring->Thickness()->FValue, 12);
    EXPECT_EQ(ring->Progress()->FValue, 35);
    EXPECT_EQ(ring->IndicatorColor(), 0xFF000000u);
}

TEST_F(VectorKindsTest, RingDrawsSeventyPercentClockwiseFromTwelve)
{
    auto* ring = Make<TVantCircleProgresser>("CircleProgressBar");
    TRange thickness = *ring->Thickness();
    thickness.FValue = 16;
    ring->SetThickness(&thickness);
    // The ring is drawn along the middle of its thickness, so the rectangle is inset by 16 / 2 = 8
    // on each side: 60 - 16 = 44.
    EXPECT_EQ(ring->RingRect(), QRectF(8, 8, 44, 44)); // radius 22 around (30, 30)
    // 70% of 360 is 252; the minus sign means clockwise, as in Qt's arc angles.
    EXPECT_EQ(ring->ArcSweepDegrees(), -252);
    EXPECT_EQ(ring->PercentText(), QStringLiteral("70%"));
    ring->SetIndicatorColor(0xFF0000FF);
    ring->SetTrackColor(0xFF00FF00);
    const QImage image = Render(ring);
    EXPECT_EQ(image.pixel(30, 8), qRgb(0, 0, 255));  // twelve o'clock
    EXPECT_EQ(image.pixel(52, 30), qRgb(0, 0, 255)); // three
    EXPECT_EQ(image.pixel(30, 52), qRgb(0, 0, 255)); // six
    // This pixel lies on the ring at about 300 degrees clockwise from the top. The arc ends at 252
    // and its round end adds about 21 more, so the track shows here.
    EXPECT_EQ(image.pixel(11, 19), qRgb(0, 255, 0)); // ten: past 252 degrees and the round end
    TRange none = *ring->Progress();
    none.FValue = 0;
    ring->SetProgress(&none);
    // Three o'clock was in the indicator's colour at 70%; with no progress the track has to show
    // there.
    EXPECT_EQ(Render(ring).pixel(52, 30), qRgb(0, 255, 0));
    EXPECT_EQ(ring->PercentText(), QStringLiteral("0%"));
}

TEST_F(VectorKindsTest, HotSpotIsTranslucentRedWhileEditingAndInvisibleButLinkedInPreview)
{
    auto* spot = Make<TVantHotSpot>("HotSpot");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->Size(), QSizeF(48, 48));
    // Painted straight onto a transparent image instead of through Render, so that the hot spot's
    // own alpha can be read from the pixels.
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        spot->PaintTo(p);
    }
    for (const QPoint& inside : {QPoint(24, 24), QPoint(1, 46), QPoint(46, 1)}) {
        // 0x20 is 32 of 255, about an eighth. pixel() returns colours not multiplied by alpha in
        // this format, so red stays near 255 in spite of the low opacity.
        EXPECT_NEAR(qAlpha(image.pixel(inside)), 0x20, 1) << inside.x() << "," << inside.y();
        EXPECT_GT(qRed(image.pixel(inside)), 240);
        EXPECT_LT(qGreen(image.pixel(inside)), 10);
    }
    EXPECT_LT(qAlpha(image.pixel(0, 24)), 0x1A); // the edge pixels half covered
    // A corner pixel is covered less than one on an edge, so its limit is lower.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 0x10);

    // A new hot spot already has a link at index 0; it needs a target page so that the jump can be
    // recognised below.
    spot->Links().Items()[0]->SetTargetPageID(QStringLiteral("page-next"));
    QStringList jumps;
    // Collects the targets instead of changing pages. The list is captured by reference, so it has
    // to outlive the clicks made on the spot.
    spot->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    Render(spot);
    SetPreview(true);
    const QImage preview = Render(spot);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_TRUE(IsWhite(preview.pixel(x, y))) << x << "," << y;
    // Moving, pressing and releasing at the same point makes a click, not a drag.
    spot->MouseMove({}, 20, 20);
    spot->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 20, 20);
    spot->MouseUp(Qt::LeftButton, {}, 20, 20);
    // The clock is fake, so this is where time passes for anything the click has put off. The list
    // compared next must hold exactly one jump.
    TVantClock::Advance(1000);
    EXPECT_EQ(jumps, QStringList({"page-next"}));
    // Takes the preview flags back before the fixture is torn down.
    SetPreview(false);
}

// =======================================================================================
// the registered kinds

TEST_F(VectorKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    ExpectKindsTiedToRows({"Shape", "Arrow", "Line", "HotSpot", "CircleProgressBar"});
}

TEST_F(VectorKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list = LoadGoldenControls(QStringLiteral("components/kinds/vector-controls.xml"),
                                                           {"Shape", "Arrow", "Line", "HotSpot", "CircleProgressBar"});
    // An assertion, since the lines below index the list and a shorter one would be read past its
    // end.
    ASSERT_EQ(list.size(), 5);
    auto* shape = qobject_cast<TVantShape*>(list[0]);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->ShapeType(), SbStar);
    // The list follows the order of the kinds passed above: index 2 is the line and index 4 the
    // ring.
    auto* line = qobject_cast<TVantLine*>(list[2]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Size(), QSizeF(313, 1));
    auto* ring = qobject_cast<TVantCircleProgresser*>(list[4]);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->Progress()->FValue, 40);
}

} // namespace
