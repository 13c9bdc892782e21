/*
 * Runs a drag inside one window. FMBeginDragDrop stores the record, shows the picture and installs
 * an application-wide event filter, which feeds pointer moves to MouseMove and releases to
 * MouseUp. MouseMove keeps FDragControl and FDragOperation in step with the pointer, and MouseUp
 * drops only where the last move found an accepting target. EndDrag undoes the whole setup,
 * whereas FMStopDrop clears only the drag's state and leaves picture, cursor and filter to the
 * next move.
 */
#include "controls/dragdrop/VantForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/platform/Platform.h"

namespace {

QPoint RoundedPoint(const QPointF& APoint)
{
    return QPoint(RoundHalfEven(APoint.x()), RoundHalfEven(APoint.y()));
}

} // namespace

TVantForm::TVantForm(QWidget* parent) : QWidget(parent)
{
    FDragThumbImage = new QLabel(this);
    FDragThumbImage->setObjectName(QStringLiteral("DragThumbImage"));
    // Makes childAt skip the picture; otherwise FindDragTarget would hit it instead of the control
    // beneath.
    FDragThumbImage->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    FDragThumbImage->setScaledContents(true);
    FDragThumbImage->hide();
}

TVantForm::~TVantForm()
{
    SetFiltering(false);
    // The override cursor belongs to the application and would outlive the form.
    if (FCursorSet)
        QGuiApplication::restoreOverrideCursor();
}

TVantForm* TVantForm::MainForm()
{
    return qobject_cast<TVantForm*>(GetApplicationMainForm());
}

IVantDragTarget* TVantForm::AsTarget(QWidget* AWidget)
{
    return dynamic_cast<IVantDragTarget*>(AWidget);
}

QWidget* TVantForm::FindDragTarget(const QPointF& APoint) const
{
    for (QWidget* widget = childAt(RoundedPoint(APoint)); widget && widget != this; widget = widget->parentWidget())
        if (AsTarget(widget))
            return widget;
    return nullptr;
}

void TVantForm::FMBeginDragDrop(const TDragObject& AObject, const QImage& Bitmap, qreal Scale)
{
    FMBeginDragDrop(AObject, Bitmap, Scale, GetMousePosition());
}

void TVantForm::FMBeginDragDrop(const TDragObject& AObject, const QImage& Bitmap, qreal Scale,
                                const QPointF& AScreenPoint)
{
    FDragObject = AObject;
    QPixmap picture = QPixmap::fromImage(Bitmap);
    // A 200 x 100 image with scale 2 is shown at 100 x 50; zero or a negative scale counts as 1.
    picture.setDevicePixelRatio(Scale > 0 ? Scale : 1.0);
    FDragThumbImage->setPixmap(picture);
    FDragThumbImage->resize(picture.deviceIndependentSize().toSize());
    FDragThumbImage->raise();
    FDragThumbImage->move(RoundedPoint(mapFromGlobal(AScreenPoint) + FDragThumbOffset));
    FDragThumbImage->show();
    FIsDragDrop = true;
    FDragOperation = TDragOperation::None;
    // Qt stacks override cursors, so the flag pairs one set with one restore even when a drag
    // begins while another is still running.
    if (!FCursorSet) {
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        FCursorSet = true;
    }
    SetFiltering(true);
}

void TVantForm::FMStopDrop()
{
    if (!FIsDragDrop)
        return;
    // Cleared before the target and the listeners are told, so a nested FMStopDrop returns at
    // once.
    FIsDragDrop = false;
    // A target showing where the items would land is told that they will not.
    if (QWidget* target = FDragControl.data())
        AsTarget(target)->DragLeave();
    FDragControl = nullptr;
    FDragObject = TDragObject();
    emit DragEnded();
}

void TVantForm::MouseMove(const QPointF& APoint)
{
    if (!FIsDragDrop) {
        // A picture still visible without a drag is what FMStopDrop left behind; the cleanup is
        // finished here.
        if (FDragThumbImage->isVisible())
            EndDrag();
        return;
    }
    FDragThumbImage->move(RoundedPoint(APoint + FDragThumbOffset));
    QWidget* target = FindDragTarget(APoint);
    if (target != FDragControl.data()) {
        if (QWidget* previous = FDragControl.data())
            AsTarget(previous)->DragLeave();
        FDragControl = target;
    }
    // Reset at each move, so a target has to accept again every time and an earlier answer does
    // not carry over to another target.
    FDragOperation = TDragOperation::None;
    if (!target)
        return;
    try {
        AsTarget(target)->DragOver(FDragObject, target->mapFrom(this, APoint), FDragOperation);
    } catch (...) {
        // A target that fails to answer simply does not accept.
    }
}

void TVantForm::MouseUp(const QPointF& APoint)
{
    if (!FIsDragDrop)
        return;
    // The destructor calls EndDrag on every way out below, also when the target's DragDrop throws.
    struct TEnd {
        TVantForm* Self;
        ~TEnd() { Self->EndDrag(); }
    } end{this};
    QWidget* target = FDragControl.data();
    if (!target)
        return;
    // The release may come at another point than the last move, so the target is looked up again
    // and must be the same one.
    if (FDragOperation != TDragOperation::None && FindDragTarget(APoint) == target) {
        // Cleared before the drop, so an FMStopDrop called by the target does nothing and sends it
        // no DragLeave.
        FIsDragDrop = false;
        AsTarget(target)->DragDrop(FDragObject, target->mapFrom(this, APoint));
    } else {
        AsTarget(target)->DragLeave();
    }
}

void TVantForm::EndDrag()
{
    // After a drop the flag is already false, but the control or the record still marks the drag,
    // so DragEnded is sent. After FMStopDrop all three are empty and the signal is not repeated.
    const bool wasRunning = FIsDragDrop || FDragControl || FDragObject.Source.has_value();
    FIsDragDrop = false;
    FDragThumbImage->hide();
    FDragThumbImage->clear();
    if (FCursorSet) {
        QGuiApplication::restoreOverrideCursor();
        FCursorSet = false;
    }
    FDragControl = nullptr;
    FDragObject = TDragObject();
    FDragOperation = TDragOperation::None;
    SetFiltering(false);
    if (wasRunning)
        emit DragEnded();
}

void TVantForm::SetFiltering(bool AOn)
{
    if (AOn == FFiltering || !qApp)
        return;
    FFiltering = AOn;
    if (AOn)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TVantForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt also passes mouse events through its window object, which is no QWidget; this test skips
    // those and events of other windows.
    if (!widget || widget->window() != window())
        return QWidget::eventFilter(watched, event);
    const QPointF point = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
    if (type == QEvent::MouseMove) {
        // Read before the call, because a target may stop the drag during MouseMove and this move
        // must still be swallowed.
        const bool dragging = FIsDragDrop;
        MouseMove(point);
        // During a drag the pointer belongs to the form alone.
        return dragging;
    }
    // Releasing another button during a drag does not drop; the event just goes on to its
    // receiver.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton && FIsDragDrop)
        return QWidget::eventFilter(watched, event);
    try {
        MouseUp(point);
    } catch (...) {
        // Exceptions must not travel through Qt's event dispatch, so they end here in the log;
        // MouseUp has already ended the drag by then.
        TVantLogger::Submit(QStringLiteral("TVantForm.MouseUp"));
    }
    return QWidget::eventFilter(watched, event);
}
