#pragma once
// The page resize handle: lets the user change the page size by dragging the page's
// bottom edge (phone, pad and desktop pages) or its right edge and right-bottom corner
// (desktop pages). The page worker owns one handle covering it exactly, hidden until a
// press on the frame around the page; the worker then sizes and shows it and hands it the
// press. While dragged it resizes itself, the worker follows every step, a label in the
// middle of the view shows the page size, and with the pointer held in the last 20 units
// of the view the page keeps growing on a timer while the view scrolls along.

#include <QPointF>

#include "editor/SizeMoveControl.h"

class TVantPageWorker;
class TClockTimer;

class TPageWorkerSizer : public TSizeMoveControl {
    Q_OBJECT
public:
    explicit TPageWorkerSizer(TVantPageWorker* APageWorker);
    ~TPageWorkerSizer() override;

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    // Whether a press caught a grip and the handle is being dragged.
    bool IsDragging() const { return FDraging; }
    bool IsAutoGrowing() const;
    bool CtrlPress() const { return FCtrlPress; }
    QPointF MouseMovePos() const { return FMouseMovePos; }
    // The label's text: "%d * %d" of the page's rounded size.
    QString SizeText() const;
    // The label's box in the handle's coordinates.
    QRectF SizeLabelRect() const;

    // ---- TSizeMoveControl ----
    QRectF GetAbsoluteRect() const override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void Paint(QPainter& ACanvas) override;
    void ApplySize(const QSizeF& ASize) override;
    float GetGripSize2() const override;
    bool DetectSizeGrip() override;

    // The label's colour.
    static constexpr TAlphaColor KSizeTextColor = 0xFFD73300;

private:
    void StartAutoGrow();
    void StopAutoGrow();
    void AutoGrowTick();
    float Zoom() const;

    TVantPageWorker* FPageWorker;
    TClockTimer* FTimer = nullptr;
    QPointF FMouseMovePos;
    bool FCtrlPress = false;
};
