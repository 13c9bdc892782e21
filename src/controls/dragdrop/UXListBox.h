#pragma once
// The list box of the asset libraries: pulling an item about 4 pixels away with the left
// button starts the main window's in-form drag (TVantForm) with a picture of the item.
// The list itself is no drop target. A right click selects the item under the pointer
// before the context menu opens.

#include <QListWidget>
#include <QPointF>
#include <QSize>

class QListWidgetItem;

// Where the drag picture sits against the pointer.
enum TDragThumbType {
    TbNone,    // the point where the item was gripped stays under the pointer
    TbCenter,  // the picture is centred on the pointer
    TbLeft,    // moved by the press point in window coordinates
    TbLeftTop, // the picture's top-left corner is at the pointer
};

class TUXListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TUXListBox(QWidget* parent = nullptr);

    // Whether items may be dragged out of the list (off at creation).
    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool AValue) { FAllowDrag = AValue; }
    TDragThumbType DragThumbType() const { return FDragThumbType; }
    void SetDragThumbType(TDragThumbType AValue) { FDragThumbType = AValue; }
    QPointF DragThumbOffset() const { return FDragThumbOffset; }
    void SetDragThumbOffset(const QPointF& AValue) { FDragThumbOffset = AValue; }
    QSize ThumbSize() const { return FThumbSize; }
    void SetThumbSize(const QSize& AValue) { FThumbSize = AValue; }
    // The number of selected items.
    int GetMultiCount() const;
    bool IsDrag() const { return FIsDrag; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Starts the drag of the item pressed at FDragPoint.
    void StartDrag(QListWidgetItem* AItem, const QPointF& AScreenPoint);

    bool FStartDrag = false;
    bool FIsDrag = false;
    QPointF FDragPoint;
    TDragThumbType FDragThumbType = TbCenter;
    QPointF FDragThumbOffset;
    QSize FThumbSize;
    bool FAllowDrag = false;
};
