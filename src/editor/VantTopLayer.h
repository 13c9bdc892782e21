#pragma once
// The rubber-band ("across") selection layer: the page worker lays it over the visible
// page when a press lands on no component and hands it the press; dragging spans a band,
// and the components of the edited group inside it (or touching it, by the setting and
// Alt) become the selection at the release.

#include <QPointF>
#include <QRectF>

#include "components/VantControl.h"

class TVantComponent;
class TVantPageWorker;

class TVantTopLayer : public TVantControl {
    Q_OBJECT
public:
    explicit TVantTopLayer(TVantPageWorker* APageWorker);

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    bool IsAcrossSelecting() const { return FIsAcrossSelecting; }
    // The band as painted (local, shrunk by half a unit on every side).
    QRectF AcrossSelectRect() const { return FGetAcrossSelectRect; }
    // Whether a component of the edited group is taken by a band (group coordinates):
    // never a locked or an invisible interactive one; touching is enough when
    // AIsIntersect, else it must lie wholly inside.
    static bool IsComInAcrossScope(const TVantComponent* ACom, const QRectF& ABand, bool AIsIntersect);

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void Paint(QPainter& ACanvas) override;

private:
    // The band spanned by the anchor and APoint, in the edited group's coordinates.
    QRectF GroupBand(const QPointF& APoint) const;
    // The selection mode for a shift state: Alt inverts the setting.
    static bool IsIntersectMode(TShiftState AShift);
    void UpdateBand(const QPointF& APoint, TShiftState AShift);

    TVantPageWorker* FPageWorker;
    bool FIsAcrossSelecting = false;
    QPointF FSelAnchorPoint;
    QRectF FGetAcrossSelectRect;
    QPointF FMousePt;
};
