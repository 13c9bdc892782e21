#pragma once
// The scroll area that shows the page worker of the open project: a view with its own
// scene. The view keeps the identity transform and no bars of its own, so scene
// coordinates are the page's absolute coordinates; the area itself is the scene's bottom
// control (at the scene origin, as large as the view), and the page worker is its child.
// Zoom is the page worker's scale, never the view's; scroll bars come with the work area.

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QSizeF>
#include <functional>

#include "components/VantControl.h"

class TVantPageWorker;
class TVantPageWorkScrollArea;

// The area's control on the scene: clips the page worker to the visible area.
class TVantScrollAreaControl : public TVantControl {
    Q_OBJECT
public:
    explicit TVantScrollAreaControl(TVantPageWorkScrollArea* AArea);
    TVantPageWorkScrollArea* Area() const { return FArea; }

private:
    TVantPageWorkScrollArea* FArea;
};

class TVantPageWorkScrollArea : public QGraphicsView {
    Q_OBJECT
public:
    explicit TVantPageWorkScrollArea(QWidget* AParent = nullptr);
    ~TVantPageWorkScrollArea() override;

    QGraphicsScene* Scene() { return &FScene; }
    // The control that page workers are created in.
    TVantScrollAreaControl* AreaControl() const { return FAreaControl; }
    TVantPageWorker* Worker() const { return FWorker; }
    void SetWorker(TVantPageWorker* AValue);

    // Without bars the client is the whole area.
    float ClientWidth() const;
    float ClientHeight() const;
    // (larger of area width and worker width, larger of area height and worker height),
    // the worker's sizes unzoomed.
    QSizeF ContentSize() const;
    QSizeF ContentClientSize() const { return ContentSize(); }

    // Raised after the area changed its size.
    std::function<void(TVantPageWorkScrollArea*)> OnScrollResize;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void FitSceneToView();

    QGraphicsScene FScene;
    TVantScrollAreaControl* FAreaControl = nullptr;
    QPointer<TVantPageWorker> FWorker;
};
