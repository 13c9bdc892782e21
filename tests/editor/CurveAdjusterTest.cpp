// The curve adjuster on a real line: handles that keep their on-screen size at any zoom,
// end points of a curved line that line up with each other, and presses beside the
// handles that reach the line, the components and the page beneath.
#include <QPainter>

#include "PageWorkerFixture.h"
#include "project/VantKinds.h"
#include "components/kinds/shapes/VantArrow.h"
#include "editor/VantSelectFrame.h"
#include "editor/curves/CurvedLineAdjuster.h"

namespace vantplex::test {
namespace {

    // Loads a page holding a straight line and a button into a page worker, then works the line's
    // handles with a simulated pointer. Selecting the line through the root group brings up the
    // worker's adjuster; dragging a handle moves the adjuster's point, and the line takes the new
    // position. Results are therefore read from both sides and converted to content coordinates,
    // where the expected numbers are those of the page's XML whatever the zoom. A press that
    // misses the handles goes on to the component or page under it and decides the selection.
    const QString KLineId = QStringLiteral("C2000000-0000-4000-8000-000000000001");
    const QString KButtonId = QStringLiteral("C2000000-0000-4000-8000-000000000002");

    class CurveAdjusterTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            // The kinds must be registered and this factory made current before LoadPage, which
            // needs them to create the line and the button.
            RegisterVantKinds(Factory);
            SetComFactory(&Factory);
            // With snapping on, a dragged point could be pulled off the pointer's position and
            // miss the 0.01 tolerance of the checks.
            Worker->SetIsSnapAlign(false);
            Worker->SetIsSnapToGrid(false);
            Worker->OnSelectedItemChange = [](const QList<TVantComponent*>*) {};
            // A line from (100, 300) to (300, 300) and a button beside it.
            const QByteArray controls =
                QStringLiteral(R"(<control controlID="%1" controlTypeID="Line" isShow="True" caption="Line" )"
                               R"(x="100" y="300" w="200" h="1" zOrder="0"><controlProperties>)"
                               R"(<controlPoint>(100,0)</controlPoint><startPoint>(0,0)</startPoint>)"
                               R"(<endPoint>(200,0)</endPoint><thickness>1</thickness><showStartArrow>0)"
                               R"(</showStartArrow><showEndArrow>0</showEndArrow><isCurved>False</isCurved>)"
                               R"(</controlProperties></control>)"
                               R"(<control controlID="%2" controlTypeID="Button" isShow="True" caption="B" x="400" )"
                               R"(y="100" w="80" h="30" zOrder="1"/>)")
                    .arg(KLineId, KButtonId)
                    .toUtf8();
            ASSERT_TRUE(Worker->LoadPage(
                AddPage(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" )"
                        R"(defaultW="1024" defaultH="768"><controls>)" +
                        controls + "</controls></vantup>"),
                false, false));
            Worker->SetVisible(true);
            Worker->SetPosition(QPointF(0, 0));
        }
        void TearDown() override
        {
            // The base tears down while Factory is still current. The program's factory is put
            // back afterwards because SetComFactory was given a pointer to a member that dies with
            // this fixture.
            PageWorkerTest::TearDown();
            SetComFactory(GetVantFactory());
        }
        TVantArrowBase* Line() const
        {
            // Looked up by ID on each call; null if the ID is missing or belongs to another kind
            // of component.
            return dynamic_cast<TVantArrowBase*>(Worker->RootGroup()->GetComByID(KLineId, true));
        }
        TCurvedLineAdujster* Adjuster() const { return Worker->CurveAdjuster(); }
        // A point of the line (its local coordinates) in content coordinates.
        QPointF OnPage(const QPointF& ALinePoint) const
        {
            return Worker->Content()->AbsoluteToLocal(Line()->LocalToAbsolute(ALinePoint));
        }
        QPointF ContentOf(const QPointF& AAbsolute) const { return Worker->Content()->AbsoluteToLocal(AAbsolute); }
        void SelectLine()
        {
            TVantGroup* root = Worker->RootGroup();
            // Cleared first, so that the line is the sole selected item whatever an earlier step
            // left selected.
            root->SelNone();
            root->AddComToSelItems(Line());
            root->SelCurrentItems();
        }
        void Drag(const QPointF& AFrom, const QPointF& ATo)
        {
            TPagePointer pointer(Worker);
            pointer.Press(AFrom);
            // The stop halfway splits the drag into two moves, so the end result must follow the
            // last position and not just the first step.
            pointer.Move((AFrom + ATo) / 2);
            pointer.Move(ATo);
            pointer.Release(ATo);
        }

        TVantFactory Factory;
    };

    TEST_F(CurveAdjusterTest, SelectingALineShowsHandlesAtItsPoints)
    {
        ASSERT_NE(Line(), nullptr);
        EXPECT_FALSE(Adjuster()->Visible());
        SelectLine();
        ASSERT_TRUE(Adjuster()->Visible());
        EXPECT_EQ(Adjuster()->Arrow(), Line());
        EXPECT_EQ(Line()->CurveAdjuster(), Adjuster());
        // The line's own (0,0) and (200,0) plus its position (100,300) give these two page points.
        EXPECT_EQ(ContentOf(Adjuster()->StartPoint()), QPointF(100, 300));
        EXPECT_EQ(ContentOf(Adjuster()->EndPoint()), QPointF(300, 300));
        EXPECT_TRUE(Adjuster()->ControlPointVisible());
        // Over the visible content, in front of everything on it.
        EXPECT_EQ(Adjuster()->BoundsRect(), Worker->GetActualVisualWorkContentRect());
        // Another selection closes it.
        Worker->RootGroup()->SelNone();
        Worker->RootGroup()->AddComToSelItems(Worker->RootGroup()->GetComByID(KButtonId, true));
        Worker->RootGroup()->SelCurrentItems();
        EXPECT_FALSE(Adjuster()->Visible());
    }

    TEST_F(CurveAdjusterTest, AtZoomTwoTheCatchZoneIsSevenUnitsAndTheDrawnHandleHalfOfIt)
    {
        Worker->SetScaleSize(QSizeF(2, 2));
        SelectLine();
        // At zoom 2 the catch zone of 7 units covers 14 screen pixels, while the drawn handle of
        // 3.5 units covers 7.
        EXPECT_FLOAT_EQ(Adjuster()->GetHandleSize(), 3.5f);
        EXPECT_DOUBLE_EQ(Adjuster()->GetStartPointRect().width(), 7);
        // Drawn: the end handle's circle is 3.5 units (7 screen pixels) across.
        const QRectF zone = Adjuster()->GetEndPointRect();
        // A zone 7 units wide gives an image of 7 * 2 + 8 = 22 pixels, which leaves 4 pixels of
        // margin on each side.
        QImage image(QSize(int(zone.width() * 2) + 8, int(zone.height() * 2) + 8), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(2, 2);
            // The shift is made in units, after the scale: 2 units put the zone's corner at pixel
            // 4. The zone then spans pixels 4 to 18 and its centre falls on 11, the row sampled
            // below.
            painter.translate(-zone.topLeft() + QPointF(2, 2));
            Adjuster()->Paint(painter);
        }
        const int row = image.height() / 2;
        int inked = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, row) != QColor(Qt::white) && image.pixelColor(x, row).alpha() == 255 &&
                qGray(image.pixel(x, row)) < 235)
                ++inked;
        // A range and not exactly 7, because the circle's smoothed edge can add or lose a pixel at
        // either side.
        EXPECT_GE(inked, 6);
        EXPECT_LE(inked, 9);
        // Caught 3 units from the end point (6 screen pixels): the end follows the pointer.
        const QPointF end = OnPage(Line()->EndPoint());
        // The press lies inside the zone, which reaches 3.5 units from the point, but outside the
        // drawn circle, which reaches 1.75. It would miss if the catch area were as small as the
        // drawing.
        Drag(end + QPointF(3, 0), end + QPointF(3, 40));
        EXPECT_NEAR(ContentOf(Adjuster()->EndPoint()).y(), end.y() + 40, 0.01);
        EXPECT_NEAR(OnPage(Line()->EndPoint()).y(), end.y() + 40, 0.01);
    }

    TEST_F(CurveAdjusterTest, ACurvedLinesEndLinesUpWithTheOtherWithinTenUnits)
    {
        // Set before the selection, so the adjuster opens on a line that is already curved and
        // shows no control point.
        Line()->SetIsCurved(true);
        SelectLine();
        EXPECT_FALSE(Adjuster()->ControlPointVisible());
        const QPointF start = OnPage(Line()->StartPoint());
        const QPointF end = OnPage(Line()->EndPoint());
        struct TCase {
            double Left; // of the end's x
            bool LinesUp;
        };
        // The limit itself does not count. A start dropped at x 292 is 8 from the end's 300 and
        // moves to 300; one dropped at 290 is exactly 10 away and stays there.
        for (const TCase& c : {TCase{8, true}, TCase{10, false}}) {
            SCOPED_TRACE(c.Left);
            // Read again on each pass, since the first drag has moved the start from (100,300) to
            // (300,220) and the press must hit the handle where it now is.
            const QPointF from = OnPage(Line()->StartPoint());
            // The height is 80 above the original start on both passes, too far from the end's
            // height to line up, so y must follow the pointer unchanged.
            const QPointF to(end.x() - c.Left, start.y() - 80);
            Drag(from, to);
            const QPointF now = ContentOf(Adjuster()->StartPoint());
            EXPECT_NEAR(now.x(), c.LinesUp ? end.x() : to.x(), 0.01);
            EXPECT_NEAR(now.y(), to.y(), 0.01);
            // The control point is midway; the line took the points.
            EXPECT_NEAR(ContentOf(Adjuster()->ControlPoint()).x(), (now.x() + end.x()) / 2, 0.01);
            EXPECT_NEAR(OnPage(Line()->StartPoint()).x(), now.x(), 0.01);
        }
        EXPECT_EQ(Adjuster()->DragType(), TCurvedLineAdujster::DgNone);
    }

    TEST_F(CurveAdjusterTest, PressesBesideTheHandlesReachWhatLiesBeneath)
    {
        SelectLine();
        TPagePointer pointer(Worker);
        TVantGroup* root = Worker->RootGroup();
        // On the line, away from its handles: the line stays selected, the handles stay.
        const QPointF middle = OnPage((Line()->StartPoint() + Line()->EndPoint()) / 2 + QPointF(30, 0));
        pointer.Click(middle);
        ASSERT_EQ(root->SelItems().size(), 1);
        EXPECT_EQ(root->SelItems().first(), Line());
        EXPECT_TRUE(Adjuster()->Visible());
        // On the button: it is selected, the handles go.
        pointer.Click(QPointF(440, 115));
        ASSERT_EQ(root->SelItems().size(), 1);
        EXPECT_EQ(root->SelItems().first()->ID(), KButtonId);
        EXPECT_FALSE(Adjuster()->Visible());
        // On the empty page: nothing selected.
        SelectLine();
        ASSERT_TRUE(Adjuster()->Visible());
        pointer.Click(QPointF(700, 600));
        EXPECT_TRUE(root->SelItems().isEmpty());
        EXPECT_FALSE(Adjuster()->Visible());
    }

} // namespace
} // namespace vantplex::test
