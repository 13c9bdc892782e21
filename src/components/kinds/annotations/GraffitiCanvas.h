#pragma once
// The drawing canvas of a doodle: a control laid over the page editor's area (so it
// scrolls and zooms with the page) that greys everything but the drawing area over the
// doodle. Strokes are drawn with the pointer in the drawing area, in the doodle's units;
// a stroke that leaves the area ends on its edge and one that comes back starts on it.
// Below the area's right edge a bar of three buttons (erase, cancel, OK) keeps its
// screen size at every zoom. OK and cancel close the canvas 100 ms later.

#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "components/VantControl.h"
#include "components/kinds/annotations/GraffitiPoints.h"

class QGraphicsProxyWidget;
class QWidget;
class TClockTimer;
class TUXSpeedButton;
class TVantGraffiti;
class TGraffitiDrawArea;

class TGraffitiCanvas : public TVantControl {
    Q_OBJECT

public:
    // The button bar: three buttons of 24 x 24 with margins of 4, 10, 10 and 4, and its
    // distance below the drawing area.
    static constexpr int ButtonSize = 24;
    static constexpr int ToolbarWidth = 3 * ButtonSize + 28;
    static constexpr int ToolbarGap = 10;
    static constexpr int CloseDelayMs = 100;
    static constexpr TAlphaColor BandColor = 0xFF808080;

    // A child of AParent, in front of its other children.
    TGraffitiCanvas(TVantControl* AParent, TVantGraffiti* AMaster);
    ~TGraffitiCanvas() override;

    // The drawing area in the canvas's coordinates.
    QRectF DrawRectangle() const { return FDrawRect; }
    void SetDrawRectangle(const QRectF& AValue);
    // The points being drawn, in the drawing area's coordinates.
    const TGraffitiPointList& PointList() const { return FPointList; }
    // Takes copies of the doodle's points moved by -2, -2.
    void SetPointList(const TGraffitiPointList& APoints);

    // The buttons' actions: OK stores the points in the doodle and closes, cancel
    // closes, erase clears the points. Nothing once closing.
    void Ok();
    void Cancel();
    void Erase();
    // Whether OK or cancel started the close delay.
    bool IsClosing() const;

    TVantControl* DrawArea() const;
    QGraphicsProxyWidget* ToolbarProxy() const { return FToolbarProxy; }
    QWidget* Toolbar() const { return FToolbar; }
    TUXSpeedButton* OkButton() const { return FOkBtn; }
    TUXSpeedButton* CancelButton() const { return FCancelBtn; }
    TUXSpeedButton* EraseButton() const { return FEraseBtn; }

    // Raised when the close delay ends.
    TControlNotifyEvent OnClose;

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void Paint(QPainter& ACanvas) override;

private:
    friend class TGraffitiDrawArea;
    void AreaMouseDown(float AX, float AY);
    void AreaMouseMove(float AX, float AY);
    void AreaMouseUp();
    void PaintArea(QPainter& ACanvas);
    void LayoutToolbar();
    void StartClose();

    bool FIsDraw = false;
    bool FIsMoveOverZone = false;
    QRectF FDrawRect;
    QPointer<TVantGraffiti> FMaster;
    TGraffitiPointList FPointList;
    TGraffitiDrawArea* FFreeDraw = nullptr;
    QPointF FPrveDrawPoint;
    QWidget* FToolbar = nullptr;
    QGraphicsProxyWidget* FToolbarProxy = nullptr;
    TUXSpeedButton* FOkBtn = nullptr;
    TUXSpeedButton* FCancelBtn = nullptr;
    TUXSpeedButton* FEraseBtn = nullptr;
    TClockTimer* FTimer = nullptr;
};
