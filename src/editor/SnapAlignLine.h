#pragma once
// One alignment line of the page editor: a hair-thin strip on the page content that
// shows where a dragged edge snapped. Its stroke is 1 / zoom units wide, so that it stays
// one screen pixel wide at every zoom (and scales with the page in pictures at other
// scales).

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"

class TSnapAlignLine : public TVantControl {
    Q_OBJECT
public:
    // A vertical line is drawn along its left edge, a horizontal one along its top edge;
    // it is 1 unit thick across, hidden and not hit.
    TSnapAlignLine(TVantControl* AParent, bool AIsVertical, TAlphaColor AColor);

    bool IsVertical() const { return FIsVertical; }
    TAlphaColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(TAlphaColor AValue);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float AValue);
    // Places the line at AValue across (x for a vertical line, y for a horizontal one),
    // from AStart along its length for ALength units, and shows it.
    void ShowAt(float AValue, float AStart, float ALength);
    void Hide();

    void Paint(QPainter& ACanvas) override;

private:
    bool FIsVertical;
    TAlphaColor FStrokeColor;
    float FStrokeThickness = 1;
};
