#pragma once
// The page canvas control inside the page worker: it carries the root group (and the
// overlays of the page editor), refuses size changes other than the page worker's own,
// and pans the scroll area with the hand while the page worker is in hand-panning mode.

#include <QImage>
#include <QRectF>

#include "components/VantControl.h"

class TVantPageWorker;

class TVantPageWorkerContent : public TVantControl {
    Q_OBJECT
public:
    explicit TVantPageWorkerContent(TVantPageWorker* APageWorker);

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    // Allowed only while the page worker changes the content size; raises otherwise.
    void SetWidth(float AValue) override;
    void SetHeight(float AValue) override;
    // A transparent picture of the rectangle R of the content (whole pixels, scale 1; drawn
    // smaller beyond the picture budget).
    QImage MakeScreenShotByRect(const QRectF& R);

    // Hand panning: a left press notes the pointer and the scroll position; moves with the
    // left button pan (mobile and tablet pages only vertically).
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    // The open ("cur_hand2") or closed ("cur_hand3") hand over the work area.
    void ShowHandCursor(bool AClosed);

private:
    TVantPageWorker* FPageWorker;
    // The pointer (absolute) and the scroll area's position at the last press.
    QPointF FMouseOriPos;
    QPointF FDragedBasePosition;
};
