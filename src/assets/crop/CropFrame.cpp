/*
 * Runs an overlay widget on which the user either drags a crop rectangle by eight handles or
 * points at a slice position, and the two toolbars that report a chosen mode. Qt's event handlers
 * pass plain values to KeyDown, MouseDown, MouseMove and their siblings, which update the
 * rectangle or point, clamp it and repaint. The outcome leaves through the closures OnCropProc and
 * OnBreakProc. These may release the frame while it is still handling an event, so closures run
 * from copies and deletion is deferred. Frame and slice toolbar both start from the slice mode
 * kept in the application options.
 */
#include "assets/crop/CropFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"

namespace {

// The side of a handle's square hit area; handles are painted smaller than this.
constexpr qreal KHandleSize = 12;
// Half a handle: a handle is centred on the rectangle's edge, so this much of it lies outside and
// must still accept a press.
constexpr qreal KPressReach = 6;
constexpr int KToolbarHeight = 34;

int RoundInt(qreal AValue)
{
    return static_cast<int>(RoundHalfEven(AValue));
}

// The handle that the same drag becomes when its edge passes the opposite one.
int MirrorHorizontally(int AIndex)
{
    // Handles are numbered clockwise from the top left: 0 top left, 1 top, 2 top right, 3 right, 4
    // bottom right, 5 bottom, 6 bottom left, 7 left. Handles 1 and 5 move no vertical edge and
    // keep their number.
    switch (AIndex) {
    case 0:
        return 2;
    case 2:
        return 0;
    case 7:
        return 3;
    case 3:
        return 7;
    case 6:
        return 4;
    case 4:
        return 6;
    default:
        return AIndex;
    }
}

// The same for the top and bottom rows; 3 and 7 keep their number. A corner dragged past both
// opposite edges goes through both functions: 0 becomes 2, then 4.
int MirrorVertically(int AIndex)
{
    switch (AIndex) {
    case 0:
        return 6;
    case 6:
        return 0;
    case 1:
        return 5;
    case 5:
        return 1;
    case 2:
        return 4;
    case 4:
        return 2;
    default:
        return AIndex;
    }
}

bool IsCorner(int AIndex)
{
    return AIndex == 0 || AIndex == 2 || AIndex == 4 || AIndex == 6;
}

void PaintToolbarBack(QWidget* AWidget)
{
    QPainter painter(AWidget);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel centres the one-pixel outline on whole pixels, which keeps it
    // sharp and inside the widget.
    const QRectF r = QRectF(AWidget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setOpacity(0.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC7, 0xC7, 0xC7));
    painter.drawRoundedRect(r, 3, 3);
    // The opacity is meant for the fill only and must be back at 1 before the outline is drawn.
    painter.setOpacity(1);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(r, 3, 3);
}

TUXSpeedButton* ToolbarButton(QWidget* AOwner, QHBoxLayout* ALayout, const QString& AName, const QString& AText)
{
    auto* button = new TUXSpeedButton(AOwner);
    button->setObjectName(AName);
    button->setProperty("TagString", QString(AOwner->metaObject()->className()) + QStringLiteral("__") + AName);
    button->SetText(AText);
    button->SetTextVisible(!AText.isEmpty());
    // A button without text shows only a picture and gets the narrower size.
    button->setFixedSize(AText.isEmpty() ? QSize(26, 24) : QSize(44, 24));
    ALayout->addWidget(button);
    return button;
}

} // namespace

// =======================================================================================
// the slice mode setting

QString BreakModeName(TBreakMode AMode)
{
    switch (AMode) {
    case BmV:
        return QStringLiteral("BmV");
    case BmH:
        return QStringLiteral("BmH");
    case BmCancel:
        return QStringLiteral("BmCancel");
    case BmVH:
        break;
    }
    return QStringLiteral("BmVH");
}

// Any text other than the two tested, including an empty one or "BmCancel", reads as BmVH, so a
// stored setting never yields the cancel mode.
TBreakMode BreakModeOfName(const QString& AName)
{
    if (AName == QLatin1String("BmV"))
        return BmV;
    if (AName == QLatin1String("BmH"))
        return BmH;
    return BmVH;
}

TBreakMode StoredBreakMode()
{
    return BreakModeOfName(GetAppOption().GetClipImageBreakMode());
}

void StoreBreakMode(TBreakMode AMode)
{
    // Cancelling is no lasting choice: storing it would lose the user's last mode, as it would
    // read back as BmVH.
    if (AMode != BmCancel)
        GetAppOption().SetClipImageBreakMode(BreakModeName(AMode));
}

// =======================================================================================
// the frame

TCropFrame::TCropFrame(QWidget* AOwner) : QWidget(AOwner)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves only while a button is held, and the hover cursors and
    // the slice lines that follow the pointer would stop working.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FBreakMode = StoredBreakMode();
    if (AOwner)
        setGeometry(AOwner->rect());
    setFocus(Qt::OtherFocusReason);
}

void TCropFrame::SetCropType(TCropType AValue)
{
    FCropType = AValue;
    update();
}

void TCropFrame::SetActivityRect(const QRectF& AValue)
{
    // Only the crop rectangle is fitted to the new area at once; the slice point is clamped at its
    // next SetBreakPoint.
    FActivityRect = AValue;
    ClampCropRect();
}

QRectF TCropFrame::AllowedRect() const
{
    // Empty when the two rectangles do not overlap or one is not set yet; the clamping methods
    // then leave position and size alone.
    return FBitmapRect.intersected(FActivityRect);
}

void TCropFrame::SetCropRect(const QRectF& AValue)
{
    // Takes the rectangle unclamped. ClampCropRect ends by calling this method, so clamping here
    // would recurse without end.
    FCropRect = AValue;
    BuildCtrPoints();
    // Positions are shown relative to the picture: a left edge at 130 over a picture starting at
    // 100 reads "x: 30".
    FInfo = QStringLiteral("x: %1\ty: %2\r\nw: %3\th: %4")
                .arg(RoundInt(FCropRect.left() - FBitmapRect.left()))
                .arg(RoundInt(FCropRect.top() - FBitmapRect.top()))
                .arg(RoundInt(FCropRect.width()))
                .arg(RoundInt(FCropRect.height()));
    update();
}

void TCropFrame::SetBreakPoint(const QPointF& AValue)
{
    FBreakPoint = AValue;
    // Clamps before the text is built, so that the text shows the position really used.
    ClampBreakPoint();
    FInfo = QStringLiteral("x: %1\ty: %2")
                .arg(RoundInt(FBreakPoint.x() - FBitmapRect.left()))
                .arg(RoundInt(FBreakPoint.y() - FBitmapRect.top()));
    update();
}

void TCropFrame::SetBreakMode(TBreakMode AValue)
{
    FBreakMode = AValue;
    StoreBreakMode(AValue);
    update();
}

void TCropFrame::BuildCtrPoints()
{
    const QRectF& r = FCropRect;
    // The half width is rounded to a whole number, so the middle handles keep a whole distance
    // from the left and top edges.
    const qreal midX = r.left() + RoundInt(r.width() / 2);
    const qreal midY = r.top() + RoundInt(r.height() / 2);
    // The order must match the handle numbers, as MouseDown, MouseMove and the cursor table use
    // the index as the handle's identity.
    const std::array<QPointF, 8> points{QPointF(r.left(), r.top()),     QPointF(midX, r.top()),
                                        QPointF(r.right(), r.top()),    QPointF(r.right(), midY),
                                        QPointF(r.right(), r.bottom()), QPointF(midX, r.bottom()),
                                        QPointF(r.left(), r.bottom()),  QPointF(r.left(), midY)};
    // Centres each square on its point: a corner at (100, 50) gets the square from (94, 44) to
    // (106, 56).
    for (size_t i = 0; i < points.size(); ++i)
        FCtrPoints[i] =
            QRectF(points[i].x() - KHandleSize / 2, points[i].y() - KHandleSize / 2, KHandleSize, KHandleSize);
}

void TCropFrame::ClampCropRect()
{
    const QRectF area = AllowedRect();
    QRectF r = FCropRect;
    if (area.isValid()) {
        // The size is cut before the position is corrected; otherwise a rectangle larger than the
        // area could not be made to fit by moving it. In an area from 0 to 200, a rectangle from
        // 180 to 230 keeps its width of 50 and moves to 150 to 200.
        r.setWidth(std::min(r.width(), area.width()));
        r.setHeight(std::min(r.height(), area.height()));
        if (r.left() < area.left())
            r.moveLeft(area.left());
        if (r.top() < area.top())
            r.moveTop(area.top());
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
    }
    SetCropRect(r);
}

void TCropFrame::ClampBreakPoint()
{
    const QRectF area = AllowedRect();
    // Rectangles that do not overlap intersect to a null rectangle, and clamping to that would
    // pull the point to (0, 0).
    if (!area.isValid())
        return;
    FBreakPoint.setX(std::clamp(FBreakPoint.x(), area.left(), area.right()));
    FBreakPoint.setY(std::clamp(FBreakPoint.y(), area.top(), area.bottom()));
}

void TCropFrame::Release()
{
    // Lets the owner call this more than once, for example from a closure and again on closing.
    if (FReleased)
        return;
    FReleased = true;
    OnCropProc = nullptr;
    OnBreakProc = nullptr;
    OnResizeChange = nullptr;
    hide();
    // Deferred because Release can be reached from one of the frame's own event handlers, which
    // still uses the object after the closure returns.
    deleteLater();
}

void TCropFrame::EndCrop(bool ASubmit)
{
    // The closure may release the frame: it runs from a copy.
    if (TCropProc proc = OnCropProc)
        proc(FCropRect, ASubmit);
}

void TCropFrame::EndBreak(bool ASubmit)
{
    // Runs from a copy for the same reason as in EndCrop.
    if (TBreakProc proc = OnBreakProc)
        proc(FBreakPoint, FBreakMode, ASubmit);
}

void TCropFrame::SetCursorOf(Qt::CursorShape AShape)
{
    // Unsetting lets the widget show its parent's cursor again instead of forcing an arrow.
    if (AShape == Qt::ArrowCursor)
        unsetCursor();
    else
        setCursor(AShape);
}

// ---- input ----

void TCropFrame::KeyDown(int AKey, Qt::KeyboardModifiers AShift)
{
    if (FReleased || FCropType != ctCrop)
        return;
    // Arrow keys shift the rectangle by one unit, or by ten with Shift.
    const qreal step = (AShift & Qt::ShiftModifier) ? 10 : 1;
    QRectF r = FCropRect;
    switch (AKey) {
    case Qt::Key_Left:
        r.translate(-step, 0);
        break;
    case Qt::Key_Right:
        r.translate(step, 0);
        break;
    case Qt::Key_Up:
        r.translate(0, -step);
        break;
    case Qt::Key_Down:
        r.translate(0, step);
        break;
    default:
        break;
    }
    FCropRect = r;
    // Pushes a rectangle nudged over the border back inside and, through SetCropRect, renews
    // handles, text and picture.
    ClampCropRect();
}

void TCropFrame::KeyUp(int AKey, Qt::KeyboardModifiers AShift)
{
    if (FReleased)
        return;
    // Escape cancels and either Enter key submits, on release of the key and not on its press.
    if (AKey != Qt::Key_Escape && AKey != Qt::Key_Return && AKey != Qt::Key_Enter)
        return;
    // The keypad modifier is not in this list, so Enter on the number pad still submits.
    if (AShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    const bool submit = AKey != Qt::Key_Escape;
    if (FCropType == ctCrop)
        EndCrop(submit);
    else
        EndBreak(submit);
}

void TCropFrame::MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, qreal AX, qreal AY)
{
    Q_UNUSED(AShift);
    if (FReleased)
        return;
    const QPointF p(AX, AY);
    if (FCropType == ctBreak) {
        // In slice mode a single left press inside the activity area both sets the point and
        // submits it; there is no drag.
        if (AButton == Qt::LeftButton && FActivityRect.contains(p)) {
            SetBreakPoint(p);
            EndBreak(true);
        }
        return;
    }
    if (AButton != Qt::LeftButton)
        return;
    // Presses farther out than a handle reaches start nothing and leave the drag state untouched.
    if (!FCropRect.adjusted(-KPressReach, -KPressReach, KPressReach, KPressReach).contains(p))
        return;
    FIsButtonDown = true;
    FState = none;
    FFocusIndex = -1;
    for (int i = 0; i < 8; ++i) {
        // The first hit in number order wins where the handles of a small rectangle overlap.
        if (FCtrPoints[size_t(i)].contains(p)) {
            FState = IsCorner(i) ? resizeAll : (i == 1 || i == 5) ? resizeH : resizeW;
            FFocusIndex = i;
            break;
        }
    }
    // Runs after the handle search and overrides its result: a press inside the rectangle or on
    // its edge moves it, so resizing starts from the part of a handle that lies outside. Index 8,
    // one past the handles, stands for moving, and FCanCrop lets a double click here submit.
    if (FCropRect.contains(p)) {
        FState = Cmove;
        FCanCrop = true;
        FStartPoint = p;
        FFocusIndex = 8;
    } else {
        FCanCrop = false;
    }
    update();
}

void TCropFrame::MouseMove(Qt::KeyboardModifiers AShift, qreal AX, qreal AY)
{
    if (FReleased)
        return;
    QPointF p(AX, AY);
    if (FCropType == ctBreak) {
        // The slice lines follow the pointer without a button held, but stay at their last place
        // once it leaves the activity area.
        if (FActivityRect.contains(p)) {
            SetBreakPoint(p);
            SetCursorOf(Qt::CrossCursor);
        } else {
            SetCursorOf(Qt::ArrowCursor);
        }
        return;
    }
    if (!FIsButtonDown) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        // Indexed by handle number; opposite handles, such as 0 and 4, share a shape.
        static constexpr std::array<Qt::CursorShape, 8> shapes{
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        for (size_t i = 0; i < 8; ++i)
            if (FCtrPoints[i].contains(p)) {
                shape = shapes[i];
                break;
            }
        if (shape == Qt::ArrowCursor && FCropRect.contains(p))
            shape = Qt::SizeAllCursor;
        SetCursorOf(shape);
        return;
    }
    // The press was within reach but on no handle, for example just outside an edge between two
    // handles, so the drag has nothing to move.
    if (FFocusIndex < 0)
        return;
    // Keeps the pointer on the picture, so that an edge dragged beyond it stops at the border.
    // Without this, ClampCropRect would see an oversized rectangle and could shift it, moving the
    // opposite edge too.
    if (FBitmapRect.isValid()) {
        p.setX(std::clamp(p.x(), FBitmapRect.left(), FBitmapRect.right()));
        p.setY(std::clamp(p.y(), FBitmapRect.top(), FBitmapRect.bottom()));
    }
    if (FFocusIndex == 8) {
        FCropRect.translate(p - FStartPoint);
        // Each event applies only the step since the previous one, so the start point has to
        // advance with it.
        FStartPoint = p;
        ClampCropRect();
        return;
    }
    // The dragged handle's edges follow the pointer; the rectangle is kept as edges so
    // that passing the opposite edge can be seen.
    qreal left = FCropRect.left();
    qreal top = FCropRect.top();
    qreal right = FCropRect.right();
    qreal bottom = FCropRect.bottom();
    const int i = FFocusIndex;
    // A corner moves two edges and a side handle one: handle 6, bottom left, moves the left and
    // bottom edges.
    const bool movesLeft = i == 0 || i == 6 || i == 7;
    const bool movesRight = i == 2 || i == 3 || i == 4;
    const bool movesTop = i == 0 || i == 1 || i == 2;
    const bool movesBottom = i == 4 || i == 5 || i == 6;
    if (movesLeft)
        left = p.x();
    if (movesRight)
        right = p.x();
    if (movesTop)
        top = p.y();
    if (movesBottom)
        bottom = p.y();
    int index = i;
    // Handle 7 dragged to 150 while the right edge is at 100 gives an edge pair of 100 and 150,
    // and the drag goes on as handle 3, which moves the right edge.
    if (left > right) {
        std::swap(left, right);
        index = MirrorHorizontally(index);
    }
    if (top > bottom) {
        std::swap(top, bottom);
        index = MirrorVertically(index);
    }
    // Must be kept for the next move event, or the wrong edge would follow the pointer after a
    // crossing.
    FFocusIndex = index;
    QRectF r(QPointF(left, top), QPointF(right, bottom));
    // Tests the handle number after mirroring, so the anchor is right even when the corner has
    // just crossed over. An 80 by 50 rectangle dragged at handle 4 becomes 80 by 80 from its top
    // left corner.
    if ((AShift & Qt::ShiftModifier) && IsCorner(index)) {
        // A square anchored at the corner opposite the dragged one.
        const qreal side = std::max(r.width(), r.height());
        const QPointF anchor = index == 0 ? r.bottomRight()
            : index == 2                  ? r.bottomLeft()
            : index == 4                  ? r.topLeft()
                                          : r.topRight();
        // Handles on the left or top lie on the negative side of the anchor; normalized() then
        // turns the negative sizes positive.
        const qreal sx = (index == 0 || index == 6) ? -side : side;
        const qreal sy = (index == 0 || index == 2) ? -side : side;
        r = QRectF(anchor, anchor + QPointF(sx, sy)).normalized();
    }
    FCropRect = r;
    ClampCropRect();
}

void TCropFrame::MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, qreal AX, qreal AY)
{
    Q_UNUSED(AShift);
    Q_UNUSED(AX);
    Q_UNUSED(AY);
    if (FReleased || AButton != Qt::LeftButton)
        return;
    FIsButtonDown = false;
    FState = none;
    // With no focused handle and the button up, further moves only change the hover cursor.
    FFocusIndex = -1;
    update();
}

void TCropFrame::DblClick()
{
    if (FReleased || FCropType != ctCrop || !FCanCrop)
        return;
    // Ends the drag that the double click's own press began before the closure runs, so a frame
    // that stays open does not keep dragging.
    FIsButtonDown = false;
    EndCrop(true);
}

void TCropFrame::keyPressEvent(QKeyEvent* AEvent)
{
    KeyDown(AEvent->key(), AEvent->modifiers());
    // Accepted whatever the key, so that key presses do not travel on to the parent widget.
    AEvent->accept();
}

void TCropFrame::keyReleaseEvent(QKeyEvent* AEvent)
{
    // A held key sends repeated releases; without this test, holding Enter or Escape would report
    // the result again and again.
    if (!AEvent->isAutoRepeat())
        KeyUp(AEvent->key(), AEvent->modifiers());
    AEvent->accept();
}

void TCropFrame::mousePressEvent(QMouseEvent* AEvent)
{
    MouseDown(AEvent->button(), AEvent->modifiers(), AEvent->position().x(), AEvent->position().y());
    AEvent->accept();
}

void TCropFrame::mouseMoveEvent(QMouseEvent* AEvent)
{
    MouseMove(AEvent->modifiers(), AEvent->position().x(), AEvent->position().y());
    AEvent->accept();
}

void TCropFrame::mouseReleaseEvent(QMouseEvent* AEvent)
{
    MouseUp(AEvent->button(), AEvent->modifiers(), AEvent->position().x(), AEvent->position().y());
    AEvent->accept();
}

void TCropFrame::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton) {
        // The double click's press: where it lands decides, as for a single press.
        MouseDown(AEvent->button(), AEvent->modifiers(), AEvent->position().x(), AEvent->position().y());
        // In slice mode MouseDown has already submitted the point. Reading FCropType here works
        // even if that released the frame, since deletion waits for the event loop.
        if (FCropType == ctCrop)
            DblClick();
    }
    AEvent->accept();
}

void TCropFrame::leaveEvent(QEvent* AEvent)
{
    unsetCursor();
    QWidget::leaveEvent(AEvent);
}

void TCropFrame::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Runs from a copy, so the closure may release the frame or replace itself.
    if (auto proc = OnResizeChange)
        proc();
}

void TCropFrame::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    if (FCropType == ctBreak) {
        QPen pen(QColor::fromRgba(0x66000000u), 1, Qt::DashLine);
        painter.setPen(pen);
        // The lines span the activity area, not just the picture; the added 0.5 centres them on a
        // pixel row or column.
        if (HortLineVisible())
            painter.drawLine(QPointF(FActivityRect.left(), FBreakPoint.y() + 0.5),
                             QPointF(FActivityRect.right(), FBreakPoint.y() + 0.5));
        if (VertLineVisible())
            painter.drawLine(QPointF(FBreakPoint.x() + 0.5, FActivityRect.top()),
                             QPointF(FBreakPoint.x() + 0.5, FActivityRect.bottom()));
        return;
    }
    const QRectF r = FCropRect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(Qt::NoBrush);
    // A light solid outline lies under dark dashes, so the frame shows on both bright and dark
    // pictures.
    painter.setPen(QPen(QColor::fromRgba(0xAAFFFFFFu), 1));
    painter.drawRect(r);
    painter.setPen(QPen(QColor::fromRgba(0xAA000000u), 1, Qt::DashLine));
    painter.drawRect(r);
    painter.setPen(QPen(QColor::fromRgba(0xAA000000u), 1));
    painter.setBrush(QColor::fromRgba(0x88FFFFFFu));
    // Shrinks the 12-unit hit square to 7 units for painting, so handles look small but stay easy
    // to grab.
    for (const QRectF& handle : FCtrPoints)
        painter.drawRect(handle.adjusted(2.5, 2.5, -2.5, -2.5));
    if (!FIsButtonDown)
        return;
    // The size label, 90 by 40, sits 10 units in from the bottom right corner and shows only while
    // the button is held. With that corner at (400, 300) it covers 300 to 390 by 250 to 290.
    QRectF box(QPointF(FCropRect.right() - 100, FCropRect.bottom() - 50),
               QPointF(FCropRect.right() - 10, FCropRect.bottom() - 10));
    // A rectangle narrower than 110 puts the label 5 units to its right, and one lower than 60
    // puts it below; the two directions are decided separately.
    if (FCropRect.width() < box.width() + 20)
        box.moveLeft(FCropRect.right() + 5);
    if (FCropRect.height() < box.height() + 20)
        box.moveTop(FCropRect.bottom() + 5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(0x44FFFFFFu), 1));
    painter.setBrush(QColor::fromRgba(0x66000000u));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(Qt::white);
    QString text = FInfo;
    // Changes a copy, so FInfo keeps its tab and line-break form.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\t'), QLatin1String("  "));
    painter.drawText(box, Qt::AlignCenter, text);
}

// =======================================================================================
// the toolbars

TFrmCropToolbar::TFrmCropToolbar(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("TFrmCropToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(2);
    Btn_Crop = ToolbarButton(this, row, QStringLiteral("Btn_Crop"), QStringLiteral("裁剪"));
    Btn_Clone = ToolbarButton(this, row, QStringLiteral("Btn_Clone"), QStringLiteral("克隆"));
    Btn_Copy = ToolbarButton(this, row, QStringLiteral("Btn_Copy"), QStringLiteral("复制"));
    Btn_Cancel = ToolbarButton(this, row, QStringLiteral("Btn_Cancel"), QStringLiteral("取消"));
    const std::array<std::pair<TUXSpeedButton*, TCropMode>, 4> modes{
        {{Btn_Crop, cmCrop}, {Btn_Clone, cmClone}, {Btn_Copy, cmCopy}, {Btn_Cancel, cmCancel}}};
    // The mode is captured by value because the loop variable is gone when a click comes; naming
    // this as context ends the connection with the toolbar. The closure is looked up per click, so
    // it can be set after construction.
    for (const auto& [button, mode] : modes)
        connect(button, &QAbstractButton::clicked, this, [this, mode = mode] {
            if (auto proc = OnChangeCropMode)
                proc(mode);
        });
    setFixedHeight(KToolbarHeight);
    adjustSize();
}

void TFrmCropToolbar::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    PaintToolbarBack(this);
}

TFrmBreakToolBar::TFrmBreakToolBar(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("TFrmBreakToolBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(2);
    Btn_HV = ToolbarButton(this, row, QStringLiteral("Btn_HV"), QString());
    Btn_H = ToolbarButton(this, row, QStringLiteral("Btn_H"), QString());
    Btn_V = ToolbarButton(this, row, QStringLiteral("Btn_V"), QString());
    Btn_Cancel = ToolbarButton(this, row, QStringLiteral("Btn_Cancel"), QStringLiteral("取消"));
    const std::array<std::pair<TUXSpeedButton*, const char*>, 3> pictures{
        {{Btn_HV, "break_hv"}, {Btn_H, "break_h"}, {Btn_V, "break_v"}}};
    for (const auto& [button, name] : pictures) {
        // Without a picture the button stays blank but still works.
        if (QImage* picture = TResourceManager::GetPicRes(QLatin1String(name)))
            button->SetBitmap(*picture);
        button->SetCanChecked(true);
        // One group: checking one releases the others, and a pressed one stays pressed.
        button->SetGroupIndex(1);
        button->SetCheckedBorderVisible(true);
    }
    // A stored mode is never BmCancel, so one of the three mode buttons starts out pressed.
    PressMode(StoredBreakMode());
    const std::array<std::pair<TUXSpeedButton*, TBreakMode>, 4> modes{
        {{Btn_HV, BmVH}, {Btn_H, BmH}, {Btn_V, BmV}, {Btn_Cancel, BmCancel}}};
    for (const auto& [button, mode] : modes)
        connect(button, &QAbstractButton::clicked, this, [this, mode = mode] {
            // Cancel has no pressed state: the last mode stays shown, and only the closure learns
            // of the cancel.
            if (mode != BmCancel)
                PressMode(mode);
            // The toolbar does not store the mode itself; that happens when SetBreakMode is called
            // on the frame.
            if (auto proc = OnChangeBreakMode)
                proc(mode);
        });
    setFixedHeight(KToolbarHeight);
    adjustSize();
}

void TFrmBreakToolBar::PressMode(TBreakMode AMode)
{
    // Exactly one mode button is shown pressed.
    const std::array<std::pair<TUXSpeedButton*, TBreakMode>, 3> modes{{{Btn_HV, BmVH}, {Btn_H, BmH}, {Btn_V, BmV}}};
    // Checks only the matching button and relies on the shared group to release the others;
    // BmCancel matches none and changes nothing.
    for (const auto& [button, mode] : modes)
        if (mode == AMode)
            button->SetIsChecked(true);
}

void TFrmBreakToolBar::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    PaintToolbarBack(this);
}
