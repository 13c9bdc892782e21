#pragma once
// The scroll area that shows the page worker of the open project: a view with its own
// scene. The view keeps the identity transform and no scrolling of its own, so scene
// coordinates are the page's absolute coordinates; the area itself is the scene's bottom
// control (at the scene origin, as large as the view), and the page worker is its child.
// Zoom is the page worker's scale, never the view's.
//
// Scrolling moves the page worker inside the area. Each axis is a model of double values
// in page units (unzoomed): the value, the maximum and the viewport size; a 16-pixel
// scroll bar over the area's edge shows it. A value change places the worker at
// -(value x zoom), rounded half to even.

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>

#include "components/VantControl.h"
#include "controls/dragdrop/VantForm.h"

class QScrollBar;
class QWidget;
class TGuidLineContainer;
class TVantPageWorker;
class TVantPageWorkScrollArea;

// The area's control on the scene: clips the page worker to the visible area, takes the
// presses that land beside the page and outlines the area where components may lie.
class TVantScrollAreaControl : public TVantControl {
    Q_OBJECT
public:
    explicit TVantScrollAreaControl(TVantPageWorkScrollArea* AArea);
    TVantPageWorkScrollArea* Area() const { return FArea; }

    void Paint(QPainter& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DblClick() override;

private:
    TVantPageWorkScrollArea* FArea;
};

// One axis of the area's scrolling, in page units. The value stays within 0 and
// Max - ViewportSize (as a scroll bar keeps it), so the order in which value and viewport
// are written matters.
class TVantScrollAxis {
public:
    TVantScrollAxis(Qt::Orientation AOrientation, QWidget* AParent);
    TVantScrollAxis(const TVantScrollAxis&) = delete;
    TVantScrollAxis& operator=(const TVantScrollAxis&) = delete;

    double Value() const { return FValue; }
    double Max() const { return FMax; }
    double ViewportSize() const { return FViewportSize; }
    bool Visible() const { return FVisible; }
    // Raises OnChange when the kept value changes.
    void SetValue(double AValue);
    void SetMax(double AValue);
    void SetViewportSize(double AValue);
    void SetVisible(bool AValue);
    // The bar that shows the axis (16 pixels thick).
    QScrollBar* Bar() const { return FBar; }

    std::function<void()> OnChange;

private:
    void Keep(double AValue);
    void ShowOnBar();

    QScrollBar* FBar;
    double FValue = 0;
    double FMax = 0;
    double FViewportSize = 0;
    bool FVisible = false;
};

class TVantPageWorkScrollArea : public QGraphicsView, public IVantDragTarget {
    Q_OBJECT
public:
    // The thickness of the bars, in screen pixels.
    static constexpr int KBarSize = 16;

    explicit TVantPageWorkScrollArea(QWidget* AParent = nullptr);
    ~TVantPageWorkScrollArea() override;

    QGraphicsScene* Scene() { return &FScene; }
    // The control that page workers are created in.
    TVantScrollAreaControl* AreaControl() const { return FAreaControl; }
    // The layer above the worker that carries the guide lines.
    TGuidLineContainer* GuideLineLayer() const { return FGuideLineLayer; }
    TVantPageWorker* Worker() const { return FWorker; }
    // Binds the worker and realigns the bars (offsets 0, 0).
    void SetWorker(TVantPageWorker* AValue);

    TVantScrollAxis& HoriScrollBar() { return *FHori; }
    TVantScrollAxis& VertScrollBar() { return *FVert; }
    const TVantScrollAxis& HoriScrollBar() const { return *FHori; }
    const TVantScrollAxis& VertScrollBar() const { return *FVert; }
    // The square between the two bars, shown with the vertical bar.
    QWidget* CornerSquare() const { return FCorner; }

    // The area's size in screen pixels.
    float AreaWidth() const;
    float AreaHeight() const;
    // What the bars scroll over, unzoomed: the worker grown to take in the components
    // that lie past its right or bottom edge (as the last realignment or
    // FollowWorkerContent found them).
    QSizeF ScrollExtent() const;
    // Takes the components' reach again after the page's content changed; true when it
    // changed (the bars then need a realignment).
    bool FollowWorkerContent();
    // The scrolled extent, zoomed, is wider (higher) than the area.
    bool HasHoriScroll() const;
    bool HasVertScroll() const;
    // The area less the other axis' bar where that bar is needed.
    float ClientWidth() const;
    float ClientHeight() const;
    // (larger of area width and scrolled width, larger of area height and scrolled
    // height), the scrolled sizes unzoomed: what the bars reach is where components may
    // be placed, and what the rulers and guide lines cover.
    QSizeF ContentSize() const;
    QSizeF ContentClientSize() const { return ContentSize(); }
    // The worker's zoom (its horizontal scale); 1 without a worker.
    float WorkerScale() const;

    // Recomputes both bars for the worker's size and zoom; a negative offset writes the
    // value before the viewport size, otherwise after it.
    void ReAlign(float AOffsetX, float AOffsetY);
    // For each shown bar: value := value - Dx (Dy).
    void ScrollBy(float ADx, float ADy);
    // For each shown bar: value := X (Y).
    void ScrollTo(float AX, float AY);
    // (horizontal value, vertical value); the setter sets both values.
    QPointF PosValue() const;
    void SetPosValue(const QPointF& AValue);

    bool IsShowScrollBars() const { return FIsShowScrollBars; }
    void SetIsShowScrollBars(bool AValue);
    bool IsPreview() const { return FIsPreview; }
    void SetIsPreview(bool AValue);
    // The area in which components may be placed (area coordinates); outlined when not
    // empty, outside preview.
    QRectF ComAvailableArea() const { return FComAvailableArea; }
    void SetComAvailableArea(const QRectF& AValue);

    // Raised after a bar's value moved the worker.
    std::function<void(TVantPageWorkScrollArea*)> OnScrollerChange;
    // Raised after the area changed its size (the bars are not recomputed by it).
    std::function<void(TVantPageWorkScrollArea*)> OnScrollResize;
    // Repaints the rulers that follow the bars.
    std::function<void()> OnRepaintRulers;
    // The window's in-form drags over the page: whether the page takes what is dragged,
    // and the drop (point in the viewport's coordinates). Without them nothing is taken.
    std::function<bool(const TDragObject&)> OnPageDragOver;
    std::function<void(const TDragObject&, const QPointF&)> OnPageDragDrop;
    // IVantDragTarget (point in the area's coordinates).
    void DragOver(const TDragObject& AData, const QPointF& APoint, TDragOperation& AOperation) override;
    void DragDrop(const TDragObject& AData, const QPointF& APoint) override;
    void DragLeave() override {}

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    // While the worker pans with the hand, its content takes every press, move and
    // release (the scene would hand them to the items under the pointer).
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    void FitSceneToView();
    void LayoutBars();
    void BarChanged(bool AHorizontal);
    // Hands the event to the worker's content when it pans; false otherwise.
    bool ForwardToPanningContent(QMouseEvent* AEvent);

    QGraphicsScene FScene;
    TVantScrollAreaControl* FAreaControl = nullptr;
    TGuidLineContainer* FGuideLineLayer = nullptr;
    QPointer<TVantPageWorker> FWorker;
    // The worker's scroll extent as last taken (unzoomed).
    QSizeF FComsExtent;
    std::unique_ptr<TVantScrollAxis> FHori;
    std::unique_ptr<TVantScrollAxis> FVert;
    QWidget* FCorner = nullptr;
    bool FIsShowScrollBars = true;
    bool FIsPreview = false;
    QRectF FComAvailableArea;
    // The part of a wheel notch turned with Ctrl that has not zoomed yet.
    int FZoomWheelRest = 0;
};
