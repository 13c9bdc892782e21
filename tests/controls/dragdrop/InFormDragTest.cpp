// The in-form drag: a library list box in a TVantForm pulled with QTest events on the
// form's window, two recording drop targets, and what the form tells them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QTest>
#include <QWindow>

#include "controls/dragdrop/UXListBox.h"
#include "controls/dragdrop/VantForm.h"
#include "foundation/core/SysUtils.h"

namespace {

// A drop target that writes what it is told into a shared log ("A:over", "A:leave",
// "A:drop") and answers drag-over with its operation.
class TRecordingTarget : public QLabel, public IVantDragTarget {
public:
    // The log is borrowed from the fixture and shared by both targets, so the order of events
    // between them can be checked. It has to outlive them.
    TRecordingTarget(const QString& AName, QStringList* ALog, QWidget* AParent)
        : QLabel(AName, AParent), Name(AName), Log(ALog)
    {
    }
    void DragOver(const TDragObject&, const QPointF& point, TDragOperation& operation) override
    {
        *Log << Name + ":over";
        LastPoint = point;
        // The form takes its decision from this value: Move lets the release become a drop, None
        // does not.
        operation = Answer;
    }
    void DragDrop(const TDragObject& data, const QPointF&) override
    {
        *Log << Name + ":drop";
        // True only if the drop also carried a source, so it says more than the "drop" entry in
        // the log.
        Dropped = data.Source.has_value();
    }
    void DragLeave() override { *Log << Name + ":leave"; }

    QString Name;
    QStringList* Log;
    TDragOperation Answer = TDragOperation::Move;
    QPointF LastPoint;
    bool Dropped = false;
};

// Builds a 640 x 420 form with the list on the left and the targets A and B on the right. The form
// owns all three as their parent; the fixture keeps plain pointers. Events go to the window, not
// to the widgets, so the form's own routing is tested.
class InFormDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TVantForm>();
        Form->resize(640, 420);
        List = new TUXListBox(Form.get());
        List->setGeometry(10, 10, 220, 300);
        List->SetAllowDrag(true);
        for (const char* name : {"按钮", "图片", "文本", "图标"})
            List->addItem(QString::fromUtf8(name));
        A = new TRecordingTarget(QStringLiteral("A"), &Log, Form.get());
        A->setGeometry(300, 10, 150, 150);
        B = new TRecordingTarget(QStringLiteral("B"), &Log, Form.get());
        B->setGeometry(300, 200, 150, 150);
        SetApplicationMainForm(Form.get());
        Form->show();
        // The mouse events need a native window, so a form that never appears ends the test here,
        // before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT can leave a drag running with the button down. The
        // release at (600, 400) lies outside the list and both targets, so it ends the drag
        // without a drop.
        if (Form->IsDragDrop())
            QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(600, 400));
        // Cleared before the form is destroyed, so the application never keeps a pointer to a dead
        // main form.
        SetApplicationMainForm(nullptr);
        Form.reset();
    }

    QWindow* Window() const { return Form->windowHandle(); }
    // The middle of a list row in form coordinates.
    QPoint RowPoint(int ARow) const
    {
        // visualItemRect() is in viewport coordinates, while the events are sent in window
        // coordinates, hence the mapping.
        const QRect rect = List->visualItemRect(List->item(ARow));
        return List->viewport()->mapTo(Form.get(), rect.center());
    }
    // geometry() is relative to the parent, so this gives form coordinates only for direct
    // children of the form, as A and B are.
    QPoint Centre(QWidget* AWidget) const { return AWidget->geometry().center(); }

    std::unique_ptr<TVantForm> Form;
    TUXListBox* List = nullptr;
    TRecordingTarget* A = nullptr;
    TRecordingTarget* B = nullptr;
    QStringList Log;
};

} // namespace

// The limit lies between 3 and 5 pixels in each of the directions tried. The diagonal pull of (3,
// 3) starts nothing although its steps add up to 6, so the distance is not the sum of both axes.
TEST_F(InFormDragTest, APullOfThreePixelsStartsNoDragAndOneOfFiveDoes)
{
    const QPoint press = RowPoint(1);
    const QList<QPoint> directions = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
    for (const QPoint& direction : directions) {
        QTest::mousePress(Window(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Window(), press + direction * 3);
        EXPECT_FALSE(Form->IsDragDrop()) << direction.x() << "," << direction.y();
        QTest::mouseMove(Window(), press + direction * 5);
        EXPECT_TRUE(Form->IsDragDrop()) << direction.x() << "," << direction.y();
        EXPECT_TRUE(List->IsDrag());
        EXPECT_TRUE(Form->DragThumbImage()->isVisible());
        // The release has to clear the whole drag state, as the next direction starts from a fresh
        // press on the same row.
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, press + direction * 5);
        EXPECT_FALSE(Form->IsDragDrop());
        EXPECT_FALSE(Form->DragThumbImage()->isVisible());
    }
    EXPECT_EQ(List->currentRow(), 1);
}

TEST_F(InFormDragTest, TheRightButtonStartsNoDrag)
{
    const QPoint press = RowPoint(0);
    QTest::mousePress(Window(), Qt::RightButton, {}, press);
    // Twenty pixels is well past the distance that starts a drag with the left button, so only the
    // button can be the reason that none starts.
    QTest::mouseMove(Window(), press + QPoint(20, 0));
    QTest::mouseMove(Window(), Centre(A));
    EXPECT_FALSE(Form->IsDragDrop());
    QTest::mouseRelease(Window(), Qt::RightButton, {}, Centre(A));
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(InFormDragTest, TargetsAreLeftBeforeTheNextIsDraggedOverAndTheDropLandsOnTheLast)
{
    const QPoint press = RowPoint(2);
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(Window(), press + QPoint(8, 0));
    ASSERT_TRUE(Form->IsDragDrop());
    QTest::mouseMove(Window(), Centre(A));
    QTest::mouseMove(Window(), Centre(A) + QPoint(5, 5));
    // The point arrives in the target's own coordinates. The pointer is at (379, 89) in the form
    // and A starts at (300, 10), which gives (79, 79): A's centre (74, 74) plus (5, 5).
    EXPECT_EQ(A->LastPoint, QPointF(A->rect().center() + QPoint(5, 5)));
    QTest::mouseMove(Window(), Centre(B));
    EXPECT_EQ(Form->DragControl(), B);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Centre(B));
    // Every move over a target is reported, hence two entries for A. A is left before B hears
    // anything, and a drop is not followed by a leave.
    EXPECT_EQ(Log, QStringList({"A:over", "A:over", "A:leave", "B:over", "B:drop"}));
    EXPECT_TRUE(B->Dropped);
    EXPECT_EQ(Form->DragControl(), nullptr);
}

// A refused drop still has to end with DragLeave, so that the target can undo whatever it showed
// during drag-over.
TEST_F(InFormDragTest, ADropAnsweredNoneGivesTheTargetOnlyDragLeave)
{
    A->Answer = TDragOperation::None;
    const QPoint press = RowPoint(0);
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(Window(), press + QPoint(0, 6));
    QTest::mouseMove(Window(), Centre(A));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Centre(A));
    EXPECT_EQ(Log, QStringList({"A:over", "A:leave"}));
    EXPECT_FALSE(A->Dropped);
    EXPECT_FALSE(Form->IsDragDrop());
}

TEST_F(InFormDragTest, ATargetFreedDuringTheDragIsForgotten)
{
    const QPoint press = RowPoint(3);
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(Window(), press + QPoint(-6, 0));
    QTest::mouseMove(Window(), Centre(A));
    ASSERT_EQ(Form->DragControl(), A);
    // Taken before the delete, because the next move must go to the spot where A used to be.
    const QPoint whereAWas = Centre(A);
    delete A;
    A = nullptr;
    EXPECT_EQ(Form->DragControl(), nullptr);
    QTest::mouseMove(Window(), whereAWas + QPoint(3, 0));
    EXPECT_TRUE(Form->IsDragDrop());
    QTest::mouseMove(Window(), Centre(B));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Centre(B));
    // A gets no leave entry, as it no longer exists. The drag itself goes on and can still end on
    // B.
    EXPECT_EQ(Log, QStringList({"A:over", "B:over", "B:drop"}));
}

TEST_F(InFormDragTest, TheThumbnailSitsByTheThumbType)
{
    struct TCase {
        TDragThumbType Type;
        bool Centred;
    };
    for (const TCase& c : {TCase{TbLeftTop, false}, TCase{TbCenter, true}}) {
        List->SetDragThumbType(c.Type);
        const QPoint press = RowPoint(1);
        QTest::mousePress(Window(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Window(), press + QPoint(10, 0));
        ASSERT_TRUE(Form->IsDragDrop());
        // Below the list, which ends at y 309, and left of both targets, so no target is involved.
        const QPoint pointer(120, 360);
        QTest::mouseMove(Window(), pointer);
        const QRect thumb = Form->DragThumbImage()->geometry();
        EXPECT_EQ(thumb.size(), List->visualItemRect(List->item(1)).size());
        if (c.Centred) {
            const QPointF centre = QPointF(thumb.topLeft()) + QPointF(thumb.width() / 2.0, thumb.height() / 2.0);
            // The thumbnail sits on whole pixels, so an odd width and an odd height can each put
            // the centre off by half a pixel, 1.0 together.
            EXPECT_LE((centre - QPointF(pointer)).manhattanLength(), 1.0);
        } else {
            EXPECT_EQ(thumb.topLeft(), pointer);
        }
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, pointer);
    }
}

// A right click on a selected row keeps the selection, on an unselected row it selects that row
// alone, and on empty space it clears everything.
TEST_F(InFormDragTest, ARightClickSelectsTheItemUnderThePointer)
{
    List->item(0)->setSelected(true);
    List->item(2)->setSelected(true);
    const QPoint third = List->visualItemRect(List->item(2)).center();
    QContextMenuEvent onThird(QContextMenuEvent::Mouse, third, List->viewport()->mapToGlobal(third));
    QApplication::sendEvent(List->viewport(), &onThird);
    EXPECT_EQ(List->GetMultiCount(), 2) << "an item already selected keeps the others";
    EXPECT_EQ(List->currentRow(), 2);
    const QPoint fourth = List->visualItemRect(List->item(3)).center();
    QContextMenuEvent onFourth(QContextMenuEvent::Mouse, fourth, List->viewport()->mapToGlobal(fourth));
    QApplication::sendEvent(List->viewport(), &onFourth);
    EXPECT_EQ(List->GetMultiCount(), 1);
    EXPECT_EQ(List->currentRow(), 3);
    // This point is below the last of the four rows, so no item lies under it.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(20, 290), List->viewport()->mapToGlobal(QPoint(20, 290)));
    QApplication::sendEvent(List->viewport(), &below);
    EXPECT_EQ(List->GetMultiCount(), 0);
    EXPECT_EQ(List->currentRow(), -1);
}

TEST_F(InFormDragTest, LosingTheFocusStopsTheDrag)
{
    const QPoint press = RowPoint(0);
    List->setFocus();
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(Window(), press + QPoint(0, 7));
    QTest::mouseMove(Window(), Centre(A));
    ASSERT_TRUE(Form->IsDragDrop());
    // Sent straight to the list, so the test does not depend on the window system moving the
    // focus.
    QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(List, &lost);
    EXPECT_FALSE(Form->IsDragDrop());
    EXPECT_EQ(Log.last(), QStringLiteral("A:leave"));
    // The picture goes with the next pointer move.
    QTest::mouseMove(Window(), Centre(A) + QPoint(2, 2));
    EXPECT_FALSE(Form->DragThumbImage()->isVisible());
    // The drag is already over, so TearDown would not release the button; it is done here to keep
    // it from staying pressed.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Centre(A));
}
