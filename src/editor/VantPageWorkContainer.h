#pragma once
// The work area: the editor pane in the middle of the main window. It holds the scroll
// area in which the page worker of the open project is shown, and follows the worker's
// size and the scroll area's bars. The main window binds each new worker (SetWorker),
// shows it and empties the pane when the project closes.

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class TVantPageWorker;
class TVantPageWorkScrollArea;

class TVantPageWorkContainer : public QWidget {
    Q_OBJECT
public:
    explicit TVantPageWorkContainer(QWidget* AParent = nullptr);

    TVantPageWorker* Worker() const { return FWorker; }
    TVantPageWorkScrollArea* ScrollArea() const { return FScrollArea; }
    // Binds a new worker (never nullptr): its content-size changes reach the pane, and the
    // scroll area shows it with its bars realigned.
    void SetWorker(TVantPageWorker* AValue);
    void ShowWorker();
    void Close();

    // The scrollable drawing area in screen pixels: the larger of the zoomed content and
    // the area (its full size with AIsIncludeScrollBar, else its client size).
    QSizeF ContentAreaSize(bool AIsIncludeScrollBar) const;
    QSizeF GetViewAreaSize() const;
    // The view area with the rulers when they are shown (they are not built yet).
    QSizeF GetViewAreaWithRuler() const;
    // Top-left at the bars' values, the view area's size.
    QRectF GetViewRect() const;
    // The worker's content size times the zoom.
    QSizeF GetWorkerVirtualZoomSize() const;
    // Follows the bars and the worker's size (rulers and guide lines; none yet).
    void UpdateRulersAndGuideLines();
    void WorkerContentSizeChanging(QObject* ASender);

    bool IsShowRuler() const { return FIsShowRuler; }
    bool IsShowGuideLines() const { return FIsShowGuideLines; }
    TAlphaColor GuideLineColor() const { return FGuideLineColor; }
    float OldWorkerScale() const { return FOldWorkerScale; }
    void SetOldWorkerScale(float AValue) { FOldWorkerScale = AValue; }
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TAlphaColor AValue);

    // Sender: the scroll area.
    std::function<void(QObject* Sender)> OnScrollPosValueChange;
    std::function<void(QObject* Sender)> OnScrollResize;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The scroll area's bars moved the worker, or the area changed its size.
    void ScrollerChanged();
    void ScrollAreaResized();
    bool HasWorkerWithContent() const;

    TVantPageWorkScrollArea* FScrollArea = nullptr;
    QPointer<TVantPageWorker> FWorker;
    bool FIsShowRuler = false;
    bool FIsShowGuideLines = false;
    TAlphaColor FGuideLineColor = 0xFF41C7D6;
    float FOldWorkerScale = 1.0f;
    TAlphaColor FBackgroundColor = 0xFFF0F0F0;
};
