#pragma once
// Dragging inside one window without the system's drag and drop: the main window derives
// from TVantForm. A drag shows a picture that follows the pointer inside the window, and
// the form itself tells the controls under the pointer that something is dragged over
// them (drag-over), dropped on them (drag-drop) or has left them (drag-leave). A control
// takes part by implementing IVantDragTarget; the form finds it from the widget under the
// pointer upwards through its parents. Drag-enter is never sent: targets act on drag-over.
//
// The control that starts a drag keeps the mouse grab it got with the press, so the form
// follows the pointer through an event filter while the drag runs: pointer moves go to
// the form alone, the release reaches the form first and then its usual receiver.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <any>

class QLabel;

// What a target answers to a drag-over (the toolkit's drag operations).
enum class TDragOperation { None, Move, Copy, Link };

// The drag record handed to the targets.
struct TDragObject {
    // The control that started the drag.
    QPointer<QObject> Sender;
    // What is dragged: a list item, a list of tree items, ...
    std::any Source;
};

class IVantDragTarget {
public:
    virtual ~IVantDragTarget() = default;
    // The pointer is over the target (point in the target's coordinates); an accepting
    // target sets operation to something other than None.
    virtual void DragOver(const TDragObject& data, const QPointF& point, TDragOperation& operation) = 0;
    virtual void DragDrop(const TDragObject& data, const QPointF& point) = 0;
    virtual void DragLeave() = 0;
};

class TVantForm : public QWidget {
    Q_OBJECT
public:
    explicit TVantForm(QWidget* parent = nullptr);
    ~TVantForm() override;

    // The application's main form when it is a TVantForm, else nullptr.
    static TVantForm* MainForm();

    // Starts a drag of AObject showing a copy of the picture (scale: its device pixel
    // ratio) with its top-left corner at the pointer plus DragThumbOffset. The pointer is
    // the platform's unless given (screen coordinates).
    void FMBeginDragDrop(const TDragObject& AObject, const QImage& Bitmap, qreal Scale);
    void FMBeginDragDrop(const TDragObject& AObject, const QImage& Bitmap, qreal Scale, const QPointF& AScreenPoint);
    // Marks the drag as ended without a drop (the picture goes with the next pointer move).
    void FMStopDrop();

    // The form's pointer handling, point in form coordinates: during a drag, a move
    // carries the picture and sends drag-over or drag-leave; the release drops or leaves.
    void MouseMove(const QPointF& APoint);
    void MouseUp(const QPointF& APoint);

    QPointF DragThumbOffset() const { return FDragThumbOffset; }
    void SetDragThumbOffset(const QPointF& AValue) { FDragThumbOffset = AValue; }
    bool IsDragDrop() const { return FIsDragDrop; }
    QLabel* DragThumbImage() const { return FDragThumbImage; }
    // The control under the dragged picture (nullptr when none or freed).
    QWidget* DragControl() const { return FDragControl.data(); }
    TDragOperation DragOperation() const { return FDragOperation; }
    const TDragObject& DragObject() const { return FDragObject; }

    // The target under a form point: the widget there or its nearest ancestor that is an
    // IVantDragTarget (the form's own children only); nullptr for none.
    QWidget* FindDragTarget(const QPointF& APoint) const;

signals:
    // A drag ended: by a drop, a release elsewhere or FMStopDrop.
    void DragEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndDrag();
    void SetFiltering(bool AOn);
    static IVantDragTarget* AsTarget(QWidget* AWidget);

    QLabel* FDragThumbImage = nullptr;
    TDragObject FDragObject;
    bool FIsDragDrop = false;
    QPointer<QWidget> FDragControl;
    QPointF FDragThumbOffset;
    bool FCursorSet = false;
    TDragOperation FDragOperation = TDragOperation::None;
    bool FFiltering = false;
};
