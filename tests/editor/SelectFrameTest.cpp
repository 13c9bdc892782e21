// The selection frame driven headless through the view: selecting by click, moving,
// resizing and Alt-copying with the grid, the undo record of a gesture, the grips a
// selection offers, inspector edits through the frame, and what the frame paints.
#include <QPainter>
#include <QTest>

#include "SelectFrameFixture.h"
#include "editor/VantLinkDragButtonBar.h"
#include "interactions/VantLinksData.h"

namespace vantplex::test {
namespace {

    // Drives the selection frame with simulated pointer gestures and direct calls, then checks the
    // components, the selection, the undo records and the painted pixels. Each test starts from
    // the same loaded page, selects by click, by Select or by ID list, and acts in page
    // coordinates. Results collect in lists shared within a test (Records, Dispatched, Notes,
    // Selections and the probe's Log), so a test clears a list before it checks what one later
    // call adds. EntryTexts turns a record into short strings for comparison, and PaintFrame gives
    // the painting tests a picture with a margin of ten around the frame.
    QStringList EntryTexts(const TUndoRecord& ARecord)
    {
        QStringList texts;
        // Keeps the last two characters of the component ID and reads both values as numbers, so a
        // move from 100 to 153 becomes "0A X 100>153". A value that is not a number would read as
        // 0.
        for (const TUndoEntry& entry : ARecord.Entries)
            texts << QStringLiteral("%1 %2 %3>%4")
                         .arg(entry.ComID.right(2), entry.PropName)
                         .arg(entry.OldValue.toDouble())
                         .arg(entry.NewValue.toDouble());
        return texts;
    }

    // The click is checked first because its results are the baseline for the drag: no record and
    // no inspector update may exist yet, so the single record found later must come from the drag.
    TEST_F(SelectFrameTest, AClickSelectsAndAFourStepDragMovesWithOneRecord)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        TPagePointer pointer(Worker);
        pointer.Click(QPointF(140, 120));
        ASSERT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{a});
        ASSERT_FALSE(Selections.isEmpty());
        EXPECT_EQ(Selections.last(), QList<TVantComponent*>{a});
        EXPECT_TRUE(Frame()->Visible());
        EXPECT_EQ(Frame()->BoundsRect(), QRectF(100, 100, 80, 30));
        // A click without movement: no record, no inspector update, both notifications.
        EXPECT_TRUE(Records.isEmpty());
        EXPECT_TRUE(Dispatched.isEmpty());
        EXPECT_EQ(Notes, QStringList({"sized 1", "moved 1"}));
        // The frame has let the pointer go.
        EXPECT_EQ(Area->Scene()->mouseGrabberItem(), nullptr);

        // The click has already left two notes; without clearing them the final comparison would
        // see four entries instead of two.
        Notes.clear();
        // The pointer travels (53, 21) in four steps, and the button at (100, 100) must end at
        // (153, 121). The steps in between must not add up to more than the whole way or leave
        // records of their own.
        Drag(QPointF(140, 120), QPointF(193, 141), 4);
        EXPECT_EQ(a->Position(), QPointF(153, 121));
        EXPECT_EQ(Frame()->Position(), QPointF(153, 121));
        ASSERT_EQ(Records.size(), 1);
        EXPECT_EQ(Records.first().Kind, UrProperty);
        // One gesture writes all four geometry properties of the component, also those that did
        // not change (80>80). The old values are those from before the press, not from a step in
        // between.
        EXPECT_EQ(EntryTexts(Records.first()),
                  QStringList({"0A X 100>153", "0A Y 100>121", "0A Width 80>80", "0A Height 30>30"}));
        EXPECT_EQ(Dispatched, QStringList({"X,Y,Width,Height"}));
        EXPECT_EQ(Notes, QStringList({"sized 1", "moved 1"}));
    }

    // Covers the handover of a gesture: the press hits the button, but the moves and the release
    // have to reach the frame.
    TEST_F(SelectFrameTest, AForwardedPressHandsTheGestureToTheFrameAndItsFirstMoveNeverDrags)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        TPagePointer pointer(Worker);
        // The press lands on the unselected button, which selects itself and passes it on.
        pointer.Press(QPointF(140, 120));
        // The frame must hold the mouse grab already after the press, otherwise the following
        // moves would still go to the button.
        EXPECT_EQ(Area->Scene()->mouseGrabberItem(), Frame());
        pointer.Move(QPointF(150, 125));
        // The first move of (10, 5) is swallowed and the frame stays at (100, 100).
        EXPECT_EQ(Frame()->Position(), QPointF(100, 100));
        pointer.Move(QPointF(160, 130));
        // The swallowed distance is not lost: the offset counts from the press at (140, 120), so
        // the pointer at (160, 130) gives (20, 10) and the frame stands at (120, 110).
        EXPECT_EQ(Frame()->Position(), QPointF(120, 110));
        EXPECT_EQ(a->Position(), QPointF(100, 100)); // only the frame travels
        pointer.Release(QPointF(160, 130));
        // The component takes the frame's place at the release; until then it has kept its old
        // position.
        EXPECT_EQ(a->Position(), QPointF(120, 110));
        EXPECT_EQ(Area->Scene()->mouseGrabberItem(), nullptr);
        EXPECT_EQ(Records.size(), 1);
    }

    TEST_F(SelectFrameTest, AtTwiceTheZoomAHundredAndSixPixelDragMovesFiftyThreeUnits)
    {
        LoadThreeButtonsAndALine();
        // Pointer positions in the tests stay in page units at any zoom; the conversion to view
        // pixels happens in the pointer helper.
        Worker->SetScaleSize(QSizeF(2, 2));
        TVantComponent* a = Com(KIdA);
        TPagePointer pointer(Worker);
        pointer.Click(QPointF(140, 120));
        ASSERT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{a});
        // Confirms the distance in view pixels before the drag: 193 - 140 = 53 units, times 2
        // gives 106.
        EXPECT_EQ(pointer.ViewPoint(QPointF(193, 120)).x() - pointer.ViewPoint(QPointF(140, 120)).x(), 106);
        Drag(QPointF(140, 120), QPointF(193, 120), 3);
        EXPECT_EQ(a->Position(), QPointF(153, 100));
        // Ctrl held while dragging moves freely: three pixels are one and a half units, not
        // rounded.
        pointer.Press(QPointF(160, 120));
        // The pointer goes 160, 160.5, 161.5, which is 1.5 units or three pixels at this zoom.
        // From 153 the button must reach 154.5, a fraction that rounding to whole units would
        // destroy.
        pointer.Move(QPointF(160.5, 120), Qt::ControlModifier);
        pointer.Move(QPointF(161.5, 120), Qt::ControlModifier);
        pointer.Release(QPointF(161.5, 120), Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(a->Position(), QPointF(154.5, 100));
    }

    // Checks the grid twice: first through a real drag, where the position depends on the way the
    // pointer came, then through direct calls of SnapMovePosition with a fixed frame position.
    TEST_F(SelectFrameTest, OnAGridAFrameOffTheGridWaitsForTheNextLineThenStepsByTheGrid)
    {
        LoadThreeButtonsAndALine();
        Worker->SetIsSnapToGrid(true);
        Worker->SetSnapGridSize(10);
        TVantComponent* a = Com(KIdA);
        a->SetPosition(QPointF(13, 100));
        Select({a});
        ASSERT_EQ(Frame()->X(), 13);
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(30, 110));
        // The rows depend on each other and must run in this order: pointer 46 gives 20 on the way
        // up but 30 on the way back. Pressed at 30 with the frame at 13, the distance is 17, so
        // pointer 47 means 30 and 57 means 40. Going back from 57, pointer 52 is only 5 away and
        // keeps 40, while 46 is 11 away and steps to 30.
        const struct {
            qreal PointerX;
            qreal FrameX;
        } steps[] = {{35, 13}, {37, 13}, {38, 20}, {46, 20}, {47, 30},
                     {57, 40}, {52, 40}, {46, 30}, {37, 20}, {26, 10}};
        for (const auto& step : steps) {
            pointer.Move(QPointF(step.PointerX, 110));
            EXPECT_EQ(Frame()->X(), step.FrameX) << "pointer at " << step.PointerX;
        }
        pointer.Release(QPointF(26, 110));
        // The component ends on the grid line where the frame stands, not at 9, which the bare
        // pointer distance of -4 would give.
        EXPECT_EQ(a->Position(), QPointF(10, 100));

        // The rule alone: off the grid on x, only x moves; then whole steps.
        Frame()->SetPosition(QPointF(13, 17));
        // An offset of 6 would reach 19, short of the line at 20, so nothing moves. The y offset
        // of 30 is ignored too, because x has to get onto the grid first.
        EXPECT_EQ(Frame()->SnapMovePosition(false, 6, 30, 80, 30), QPointF(13, 17));
        EXPECT_EQ(Frame()->SnapMovePosition(false, 8, 30, 80, 30), QPointF(20, 17));
        // Exactly reaching a line is not enough: 13 - 3 is 10 and the frame stays, while -4 in the
        // next call goes past the line and lands on 10.
        EXPECT_EQ(Frame()->SnapMovePosition(false, -3, 0, 80, 30), QPointF(13, 17));
        EXPECT_EQ(Frame()->SnapMovePosition(false, -4, 0, 80, 30), QPointF(10, 17));
        Frame()->SetPosition(QPointF(20, 17));
        // With x on the grid and y at 17 the roles swap: x ignores the offset of 1, and y waits
        // until the offset passes the line, so 3 (exactly 20) stays and 4 moves to 20.
        EXPECT_EQ(Frame()->SnapMovePosition(false, 1, 3, 80, 30), QPointF(20, 17));
        EXPECT_EQ(Frame()->SnapMovePosition(false, 1, 4, 80, 30), QPointF(20, 20));
        Frame()->SetPosition(QPointF(20, 20));
        // On the grid in both directions only whole steps count, cut towards zero: 19 is one step
        // of ten, to 30, and -25 is two steps back, to 0.
        EXPECT_EQ(Frame()->SnapMovePosition(false, 19, -25, 80, 30), QPointF(30, 0));
        // The first argument set to true switches the grid off for the call, so the raw offsets
        // are added, fractions included.
        EXPECT_EQ(Frame()->SnapMovePosition(true, 2.25, 0.5, 80, 30), QPointF(22.25, 20.5));
    }

    TEST_F(SelectFrameTest, SnapCandidatesPlaceTheFrameAndTheGridKeepsTheOtherAxis)
    {
        LoadThreeButtonsAndALine();
        Worker->SetIsSnapAlign(true);
        // Supplies two fixed alignment lines whatever rectangle is passed in. A right edge at 200
        // puts a frame 80 wide at x = 120, and a middle at 50 puts a frame 30 high at y = 50 - 15
        // = 35.
        Probe->MovingCandidates = [](const QRectF&) {
            return QList<TSnapAlignRec>{{200, AlRight, true}, {50, AlMiddle, true}};
        };
        Select({Com(KIdA)});
        // The pointer offset (3, 4) leaves no trace in the result; both coordinates come from the
        // candidates.
        EXPECT_EQ(Frame()->SnapMovePosition(false, 3, 4, 80, 30), QPointF(120, 35));
        EXPECT_TRUE(Worker->HasSnapAligns());
        // With the grid on as well, y follows the grid: an offset of 14 holds one whole step, so
        // 100 becomes 110 and the candidate's 35 is not taken.
        Worker->SetIsSnapToGrid(true);
        Worker->SetSnapGridSize(10);
        // Grid and candidates: the grid's position with x from the candidates.
        EXPECT_EQ(Frame()->SnapMovePosition(false, 3, 14, 80, 30), QPointF(120, 110));
    }

    TEST_F(SelectFrameTest, ASelectionHoldingAComponentThatCannotMoveIsNeitherMovedNorResized)
    {
        LoadThreeButtonsAndALine();
        // A single component that cannot move holds back the whole selection, so the test also
        // watches the movable ones.
        Com(KIdB)->SetCanMove(false);
        Select({Com(KIdA), Com(KIdB), Com(KIdC)});
        // The rectangle is read before the gestures because the second drag aims at its
        // right-bottom corner.
        const QRectF frame = Frame()->BoundsRect();
        Drag(QPointF(140, 120), QPointF(200, 160), 4);
        EXPECT_EQ(Com(KIdA)->Position(), QPointF(100, 100));
        EXPECT_EQ(Com(KIdB)->Position(), QPointF(300, 100));
        // The right-bottom grip.
        Drag(frame.bottomRight(), frame.bottomRight() + QPointF(40, 40), 4);
        EXPECT_EQ(Com(KIdC)->BoundsRect(), QRectF(300, 200, 80, 30));
        // Checked once for both gestures: neither the refused move nor the refused resize may
        // leave an undo step.
        EXPECT_TRUE(Records.isEmpty());
    }

    TEST_F(SelectFrameTest, AltDragCopiesTheSelectionAndReleasingAltMidDragMovesInstead)
    {
        LoadThreeButtonsAndALine();
        // The concrete test class is needed to read DrawText, which tells whether the line would
        // paint its text at that moment.
        auto* line = dynamic_cast<TFrameTestLine*>(Com(KIdLine));
        ASSERT_NE(line, nullptr);
        Select({Com(KIdA), line});
        // The count before copying is the base for all later counts; the page holds more than the
        // two selected components.
        const int before = Worker->RootGroup()->Items().size();
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(140, 120), Qt::LeftButton, Qt::AltModifier);
        pointer.Move(QPointF(150, 130), Qt::AltModifier);
        pointer.Move(QPointF(160, 140), Qt::AltModifier);
        EXPECT_FALSE(line->DrawText); // no text while dragged
        pointer.Release(QPointF(160, 140), Qt::LeftButton, Qt::AltModifier);
        EXPECT_TRUE(line->DrawText);
        // The originals stay where they were; what travelled was the frame, and the copies appear
        // at its final offset.
        EXPECT_EQ(Com(KIdA)->Position(), QPointF(100, 100));
        EXPECT_EQ(line->Position(), QPointF(100, 300));
        // After the release the copies are the selection, in the order of the originals: the
        // button's copy first, then the line's.
        const QList<TVantComponent*> copies = Worker->RootGroup()->SelItems();
        ASSERT_EQ(Worker->RootGroup()->Items().size(), before + 2);
        ASSERT_EQ(copies.size(), 2);
        for (TVantComponent* copy : copies) {
            // Copies need IDs of their own, because components are looked up by ID.
            EXPECT_NE(copy->ID(), KIdA);
            EXPECT_NE(copy->ID(), KIdLine);
        }
        EXPECT_EQ(copies.at(0)->Position(), QPointF(120, 120));
        EXPECT_EQ(copies.at(1)->Position(), QPointF(120, 320));
        // Both copies go into one record of kind UrAdd, so they count as one undo step and not as
        // a property change.
        ASSERT_EQ(Records.size(), 1);
        EXPECT_EQ(Records.first().Kind, UrAdd);

        // Alt let go during the drag: a move.
        Select({Com(KIdA)});
        // Presses at a point of the original that the new copy, standing at (120, 120), does not
        // cover.
        pointer.Press(QPointF(110, 105), Qt::LeftButton, Qt::AltModifier);
        pointer.Move(QPointF(120, 105), Qt::AltModifier);
        pointer.Move(QPointF(130, 105));
        // The modifier state at the end decides: released without Alt, the drag moves the button
        // by 20 and the number of components stays the same.
        pointer.Release(QPointF(130, 105));
        EXPECT_EQ(Com(KIdA)->Position(), QPointF(120, 100));
        EXPECT_EQ(Worker->RootGroup()->Items().size(), before + 2);
    }

    TEST_F(SelectFrameTest, APressNearTheCornerOfAnUnselectedComponentInsideTheFrameMovesThatComponent)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* b = Com(KIdB);
        // The frame around A and C reaches from (100, 100) to (380, 230) and so encloses B, which
        // is not selected.
        Select({Com(KIdA), Com(KIdC)});
        // Two units inside B's top-left corner: where the frame's own corner grip would be
        // in B's coordinates.
        Drag(QPointF(302, 102), QPointF(312, 112), 3);
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{b});
        // Only the position changes, by one grip-sized distance of (10, 10); a caught corner grip
        // would have changed the 80 by 30 as well.
        EXPECT_EQ(b->BoundsRect(), QRectF(310, 110, 80, 30));
        EXPECT_EQ(Com(KIdA)->BoundsRect(), QRectF(100, 100, 80, 30));
        EXPECT_EQ(Com(KIdC)->BoundsRect(), QRectF(300, 200, 80, 30));
        ASSERT_EQ(Records.size(), 1);
        // Four entries are the X, Y, Width and Height of one component, so A and C are not part of
        // the record.
        EXPECT_EQ(Records.first().Entries.size(), 4);
    }

    TEST_F(SelectFrameTest, AltDragOnAnUnselectedComponentInsideTheFrameCopiesThatComponentAlone)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* b = Com(KIdB);
        // A and C selected: the frame spans B, which is not selected.
        Select({Com(KIdA), Com(KIdC)});
        // From A's left-top corner to C's right edge at 380 and lower edge at 230, which makes 280
        // by 130.
        ASSERT_EQ(Frame()->BoundsRect(), QRectF(100, 100, 280, 130));
        const int before = Worker->RootGroup()->Items().size();
        TPagePointer pointer(Worker);
        pointer.Press(QPointF(340, 115), Qt::LeftButton, Qt::AltModifier);
        // The frame now stands around B alone and travels with the pointer.
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{b});
        EXPECT_EQ(Frame()->BoundsRect(), QRectF(300, 100, 80, 30));
        pointer.Move(QPointF(350, 125), Qt::AltModifier);
        pointer.Move(QPointF(360, 135), Qt::AltModifier);
        EXPECT_EQ(Frame()->BoundsRect(), QRectF(320, 120, 80, 30));
        pointer.Release(QPointF(360, 135), Qt::LeftButton, Qt::AltModifier);
        // The original must not move although the frame around it did, and the copy is expected
        // exactly where the frame stood at the end.
        EXPECT_EQ(b->Position(), QPointF(300, 100));
        EXPECT_EQ(Com(KIdA)->Position(), QPointF(100, 100));
        ASSERT_EQ(Worker->RootGroup()->Items().size(), before + 1);
        const QList<TVantComponent*> copies = Worker->RootGroup()->SelItems();
        ASSERT_EQ(copies.size(), 1);
        EXPECT_NE(copies.first(), b);
        EXPECT_EQ(copies.first()->BoundsRect(), QRectF(320, 120, 80, 30));
    }

    TEST_F(SelectFrameTest, ASideOnlyComponentOffersSideGripsAndAFixedComponentBoundsTheFrame)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        // Leaves only horizontal sizing. The selection is made after the change, so the frame is
        // set up with the new modes.
        a->SetSizeModes(TComSizeModes{SmHori});
        Select({a});
        // A press where the top grip would be moves the component instead of sizing it.
        Drag(QPointF(140, 100), QPointF(140, 90), 2);
        EXPECT_EQ(a->BoundsRect(), QRectF(100, 90, 80, 30));
        // The right grip sizes.
        Drag(QPointF(180, 105), QPointF(200, 105), 2);
        EXPECT_EQ(a->BoundsRect(), QRectF(100, 90, 100, 30));

        // A component without any size mode, larger than its neighbour C, sets the lower limit for
        // the common frame.
        TVantComponent* fixed = Com(KIdB);
        fixed->SetSizeModes(TComSizeModes{});
        fixed->SetSize(QSizeF(200, 100));
        Select({fixed, Com(KIdC)});
        const QRectF frame = Frame()->BoundsRect();
        // Pulls the corner to 20 units from the opposite one, which would leave a frame of 20 by
        // 20 without the limit.
        Drag(frame.bottomRight(), frame.topLeft() + QPointF(20, 20), 4);
        EXPECT_GE(Frame()->Width(), 200);
        EXPECT_GE(Frame()->Height(), 100);
        EXPECT_EQ(fixed->Size(), QSizeF(200, 100));
    }

    TEST_F(SelectFrameTest, AShiftClickAwayFromTheCornersDeselectsAndOnAHotCornerResizes)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        TVantComponent* b = Com(KIdB);
        Select({a, b});
        TPagePointer pointer(Worker);
        // The point lies inside the frame and inside A, away from every grip, so Shift takes A out
        // of the selection and leaves B.
        pointer.Click(QPointF(140, 115), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{b});

        Select({a, b});
        const QPointF corner = Frame()->BoundsRect().bottomRight();
        // Hovering comes before the press: the corner has to be hot already, or a press with Shift
        // could count as a click that deselects.
        pointer.Move(corner, Qt::ShiftModifier);
        ASSERT_TRUE(Frame()->HotGrips().RB);
        Drag(corner, corner + QPointF(30, 20), 3, Qt::ShiftModifier);
        EXPECT_EQ(Worker->RootGroup()->SelItems().size(), 2);
        EXPECT_GT(b->Width(), 80);
        // The single record also shows that the earlier Shift click wrote none.
        ASSERT_EQ(Records.size(), 1);
    }

    TEST_F(SelectFrameTest, InspectorEditsThroughTheFrameMoveAndSizeTheSelection)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        TVantComponent* b = Com(KIdB);
        a->SetX(30);
        Select({a, b});
        ASSERT_EQ(Frame()->X(), 30);
        // Setting X moves the selection as a whole: the frame goes from 30 to 50, so B goes from
        // 300 to 320 and keeps its distance to A.
        Frame()->ChangeFrameAttr(QStringLiteral("X"), 50);
        EXPECT_EQ(a->X(), 50);
        EXPECT_EQ(b->X(), 320);
        EXPECT_EQ(Frame()->X(), 50);
        const QSizeF size = Frame()->Size();
        // Zero sizes and an attribute the frame does not handle have to be ignored; the size is
        // compared after all three calls.
        Frame()->ChangeFrameAttr(QStringLiteral("Width"), 0);
        Frame()->ChangeFrameAttr(QStringLiteral("Height"), 0);
        Frame()->ChangeFrameAttr(QStringLiteral("Opacity"), 5);
        EXPECT_EQ(Frame()->Size(), size);
        EXPECT_EQ(a->Size(), QSizeF(80, 30));
        // Doubling the frame's width of 350 to 700 scales the components with it, so B grows from
        // 80 to 160.
        Frame()->ChangeFrameAttr(QStringLiteral("Width"), static_cast<int>(size.width() * 2));
        EXPECT_EQ(b->Width(), 160);
    }

    // ---------------------------------------------------------------------------------------
    // painting

    QImage PaintFrame(TVantSelectFrame* AFrame)
    {
        // Twenty more in each direction leaves ten around the frame, so the halves of the grips
        // that stick out are not cut off.
        QImage image(static_cast<int>(AFrame->Width()) + 20, static_cast<int>(AFrame->Height()) + 20,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Frame point (x, y) becomes picture point (x + 10, y + 10); the pixel checks write this
        // ten out as a separate term.
        painter.translate(10, 10);
        AFrame->PaintTo(painter);
        return image;
    }

    TEST_F(SelectFrameTest, TheBorderTellsSeveralLockedAndAutoSizedSelectionsApart)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        // The cases run in this order on the same button, and a later one builds on the state the
        // earlier one left.
        const struct {
            const char* Case;
            std::function<void()> Prepare;
            QRgb Border;
        } cases[] = {
            {"several",
             [&] {
                 Select({a, Com(KIdB)});
             },
             0xFF41C7D6},
            {"one", [&] { Select({a}); }, 0xFF41C7D6},
            {"size locked",
             [&] {
                 a->SetSizeLocked(true);
                 Select({a});
             },
             0xFFFF0000},
            {"auto size",
             [&] {
                 // The lock from the case before has to go first, so that this case shows
                 // automatic sizing alone.
                 a->SetSizeLocked(false);
                 a->SetIsAutoSize(true);
                 Select({a});
             },
             0xFF0000FF},
        };
        for (const auto& c : cases) {
            c.Prepare();
            const QImage image = PaintFrame(Frame());
            // The top edge, away from the grips.
            EXPECT_EQ(image.pixel(10 + 20, 10), c.Border) << c.Case;
        }
    }

    TEST_F(SelectFrameTest, GripsAreWhiteOutlinedBlackRedWhenHotAndTheFrameFillsWhileMoving)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA)});
        QImage image = PaintFrame(Frame());
        // Grip centres: left-top corner at (10, 10) of the picture, right-middle at (90, 25).
        EXPECT_EQ(QColor(image.pixel(10 + 80, 10 + 15)), QColor(Qt::white));
        // The outline, drawn across the pixels at the grip's edge.
        int darkest = 255;
        // Antialiasing may spread the outline over neighbouring pixels, so the darkest of three is
        // taken instead of one fixed pixel.
        for (int x = 10 + 82; x <= 10 + 84; ++x)
            darkest = std::min(darkest, QColor(image.pixel(x, 10 + 15)).lightness());
        EXPECT_LT(darkest, 180);
        TPagePointer pointer(Worker);
        pointer.Move(QPointF(180, 115));
        ASSERT_TRUE(Frame()->HotGrips().R);
        image = PaintFrame(Frame());
        EXPECT_EQ(QColor(image.pixel(10 + 80, 10 + 15)), QColor(Qt::red));
        // Inside while moving: the frame colour at 0.2 over white.
        EXPECT_EQ(QColor(image.pixel(10 + 40, 10 + 15)), QColor(Qt::white));
        // Sets the moving state directly, without a gesture, so only the fill can differ from the
        // picture before.
        Frame()->SetDragging(true);
        image = PaintFrame(Frame());
        const QColor inside(image.pixel(10 + 40, 10 + 15));
        // Red is 0.2 * 65 + 0.8 * 255 = 217; the tolerance of 2 takes up rounding while blending.
        EXPECT_NEAR(inside.red(), 0.2 * 0x41 + 0.8 * 255, 2);
        EXPECT_NEAR(inside.green(), 0.2 * 0xC7 + 0.8 * 255, 2);
        Frame()->SetDragging(false);
    }

    TEST_F(SelectFrameTest, TheSizeLabelShowsOnTheHotCornerOnlyWhereItFits)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        a->SetSize(QSizeF(160, 60));
        Select({a});
        // Counts the dark pixels in a rectangle of the picture, which finds text without depending
        // on the font's exact shapes.
        auto darkInside = [](const QImage& AImage, const QRectF& ARect) {
            int dark = 0;
            for (int y = static_cast<int>(ARect.top()); y < ARect.bottom(); ++y)
                for (int x = static_cast<int>(ARect.left()); x < ARect.right(); ++x)
                    dark += QColor(AImage.pixel(x, y)).lightness() < 180 ? 1 : 0;
            return dark;
        };
        // The 80 by 20 area in the centre of the 160 by 60 frame, clear of the border and the
        // grips, so dark pixels there can come only from the label.
        const QRectF middle(10 + 40, 10 + 20, 80, 20);
        // The count without a hot corner is the baseline; the label must be the only thing that
        // changes it.
        EXPECT_EQ(darkInside(PaintFrame(Frame()), middle), 0);
        TPagePointer pointer(Worker);
        pointer.Move(QPointF(260, 160));
        ASSERT_TRUE(Frame()->HotGrips().RB);
        EXPECT_GT(darkInside(PaintFrame(Frame()), middle), 50);
        // Too small for "40 * 16" with room to spare: no label.
        a->SetSize(QSizeF(40, 16));
        Select({a});
        pointer.Move(QPointF(140, 116));
        ASSERT_TRUE(Frame()->HotGrips().RB);
        EXPECT_EQ(darkInside(PaintFrame(Frame()), QRectF(10 + 6, 10 + 5, 28, 6)), 0);
    }

    // ---------------------------------------------------------------------------------------
    // the page worker's selection

    TEST_F(SelectFrameTest, UpdatingWithoutNotificationRaisesNothing)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA)});
        // Select has already raised notifications, so both lists are emptied to show what the
        // silent update adds.
        Selections.clear();
        Probe->Log.clear();
        Worker->UpdateSelection(false);
        EXPECT_TRUE(Selections.isEmpty());
        EXPECT_TRUE(Probe->Log.isEmpty());
        EXPECT_TRUE(Frame()->Visible());
    }

    TEST_F(SelectFrameTest, IdListsAndGroupPathsSelect)
    {
        LoadThreeButtonsAndALine();
        // The full-width comma U+FF0C separates IDs just like the ordinary one.
        Worker->SelComsInSpecifiedGroup(QString(), KIdA + QChar(0xFF0C) + KIdC);
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>({Com(KIdA), Com(KIdC)}));
        // After an ordinary comma a blank belongs to the next ID.
        Worker->SelComsInSpecifiedGroup(QString(), KIdB + ", " + KIdC);
        // The second ID is looked up with its leading blank and not found; the rest of the list
        // still selects.
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{Com(KIdB)});
        Probe->Log.clear();
        // An unknown group leaves the selection as it was and raises nothing.
        Worker->SelComsInSpecifiedGroup(QStringLiteral("NoSuchGroup"), KIdA);
        EXPECT_EQ(Worker->RootGroup()->SelItems(), QList<TVantComponent*>{Com(KIdB)});
        EXPECT_TRUE(Probe->Log.isEmpty());
        EXPECT_EQ(Worker->GetComByGroupIDPath(QStringLiteral("NoSuchGroup"), KIdA, false), nullptr);
        // An empty path stands for the root group, and with an empty ID as well the result is the
        // group itself.
        EXPECT_EQ(Worker->GetComByGroupIDPath(QString(), KIdA, false), Com(KIdA));
        EXPECT_EQ(Worker->GetComByGroupIDPath(QString(), QString(), false), Worker->RootGroup());
    }

    TEST_F(SelectFrameTest, TheTopmostComponentUnderAPointAndTheValidBound)
    {
        LoadThreeButtonsAndALine();
        // Where no component lies, both lookups answer with the root group and not with null.
        EXPECT_EQ(Worker->GetTopMostCom(500, 500, true, true, true), Worker->RootGroup());
        EXPECT_EQ(Worker->GetTopMostCom2(500, 500, true), Worker->RootGroup());
        EXPECT_EQ(Worker->GetTopMostCom(110, 110, true, true, true), Com(KIdA));
        EXPECT_EQ(Worker->GetTopMostCom2(310, 210, true), Com(KIdC));
        // With the first flag set, a component that takes no hits is skipped; with the flag off
        // the same point finds it again.
        Com(KIdA)->SetHitTest(false);
        EXPECT_EQ(Worker->GetTopMostCom(110, 110, true, true, true), Worker->RootGroup());
        EXPECT_EQ(Worker->GetTopMostCom(110, 110, false, true, true), Com(KIdA));
        const QRectF bound = Worker->GetComsValidBound();
        EXPECT_EQ(bound.topLeft(), QPointF(100, 100));
    }

    TEST_F(SelectFrameTest, OneSelectedLineOpensTheCurveAdjusterAnythingElseClosesIt)
    {
        LoadThreeButtonsAndALine();
        // The adjuster depends on the whole selection: one line alone opens it, and adding a
        // button closes it though the line stays selected.
        Select({Com(KIdLine)});
        EXPECT_EQ(Probe->Log.last(), "adjuster " + KIdLine);
        Select({Com(KIdLine), Com(KIdA)});
        EXPECT_EQ(Probe->Log.last(), "close adjuster");
        Select({Com(KIdLine)});
        // Emptying the selection has to reach all three places: the adjuster, the selection
        // notification and the frame's visibility.
        Worker->RootGroup()->SelNone();
        EXPECT_EQ(Probe->Log.last(), "close adjuster");
        EXPECT_TRUE(Selections.last().isEmpty());
        EXPECT_FALSE(Frame()->Visible());
    }

    TEST_F(SelectFrameTest, EnterOnOneSelectedComponentOpensTheTextEditor)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA)});
        // Selecting writes to the log too, so it is emptied before each key press.
        Probe->Log.clear();
        Frame()->KeyDown(Qt::Key_Return, QChar(13), TShiftState());
        EXPECT_EQ(Probe->Log, QStringList{"text editor"});
        // Two selected: Enter does nothing.
        Select({Com(KIdA), Com(KIdB)});
        Probe->Log.clear();
        Frame()->KeyDown(Qt::Key_Return, QChar(13), TShiftState());
        EXPECT_TRUE(Probe->Log.isEmpty());
    }

    TEST_F(SelectFrameTest, LinkBarsStandBesideTheLinkAreaAndComeLaterAfterSelectingByIds)
    {
        LoadThreeButtonsAndALine();
        TVantComponent* a = Com(KIdA);
        a->Links().Clear();
        auto* link = new TVantLink();
        // The area is in the component's own coordinates and covers the whole 80 by 30 button.
        link->Area.SetCoords(0, 0, 80, 30);
        link->SetTargetPageID(QStringLiteral("P1"));
        a->Links().Items().Add(link);
        Select({a});
        ASSERT_EQ(Worker->LinkDragButtonbarList().size(), 1);
        TVantLinkDragButtonBar* bar = Worker->LinkDragButtonbarList().first();
        // The bar starts 6 units right of the area's right edge at 80 and level with its top.
        EXPECT_EQ(bar->Position(), QPointF(86, 0));
        EXPECT_TRUE(bar->Visible());
        EXPECT_FALSE(Worker->IsAllLinkItemsHoriLayout());
        Select({a, Com(KIdB)});
        EXPECT_TRUE(Worker->LinkDragButtonbarList().isEmpty());

        // Emptied so that the last notification checked at the end can come only from the
        // selection by IDs.
        Selections.clear();
        Worker->SelComsInSpecifiedGroup(QString(), KIdA);
        // Selecting by IDs does not build the bars at once, so the list is still empty right after
        // the call.
        EXPECT_TRUE(Worker->LinkDragButtonbarList().isEmpty());
        // Keeps the event loop running until the bar appears and ends as soon as it does; the 20
        // seconds are only the upper limit.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Worker->LinkDragButtonbarList().size() == 1; }, 20000));
        EXPECT_EQ(Selections.last(), QList<TVantComponent*>{a});
    }

    TEST_F(SelectFrameTest, TheClipboardSheetHoldsTheComponentsUnderItsHeader)
    {
        LoadThreeButtonsAndALine();
        // No components give an empty text, not a sheet with a header alone.
        EXPECT_TRUE(Worker->PackCopyData({}).isEmpty());
        const QString sheet = Worker->PackCopyData({Com(KIdA), Com(KIdB)});
        const QString root = QStringLiteral("vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801");
        EXPECT_TRUE(sheet.startsWith("<" + root + R"( version="3.2" platform="MtDesktop" pageID=")"))
            << sheet.toStdString();
        // A line break of carriage return and line feed stands between the header and the first
        // control.
        EXPECT_TRUE(sheet.contains("\">\r\n<control "));
        // The last control may end with a closing tag or close itself; in both forms the sheet's
        // end tag follows without a gap.
        EXPECT_TRUE(sheet.endsWith("/control></" + root + ">") || sheet.endsWith("/></" + root + ">"));
        EXPECT_EQ(sheet.count(QStringLiteral("controlTypeID=\"Button\"")), 2);
    }

} // namespace
} // namespace vantplex::test
