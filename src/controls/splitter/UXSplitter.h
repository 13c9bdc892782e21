#pragma once
// The bar between a window's panels. TUXSplitterHost is the row (or column) of panels;
// each bar between two of them is a TUXSplitter. A bar aligned to a side resizes the panel
// on that side when it is dragged (left: the panel before it; right: the panel after it),
// within MinSize and MaxSize, which become that panel's minimum and maximum width (or
// height), so a drag also stops where the other panels leave no room. A small coloured
// grip sits in the middle of the bar: a click on it fires OnDblClick and drags nothing.

#include <QSplitter>
#include <QSplitterHandle>

#include "foundation/core/VantTypes.h"

enum class TSplitterAlign { Left, Right, Top, Bottom };

class TUXSplitter : public QSplitterHandle {
    Q_OBJECT
public:
    TUXSplitter(Qt::Orientation AOrientation, QSplitter* AParent);

    // The side whose panel the bar resizes (Left or Top at creation, after the orientation).
    TSplitterAlign Align() const { return FAlign; }
    void SetAlign(TSplitterAlign AValue);
    // The panel the bar resizes; nullptr when it has none.
    QWidget* Neighbour() const;

    float MinSize() const { return FMinSize; }
    void SetMinSize(float AValue);
    // 0: no maximum of the bar's own.
    float MaxSize() const { return FMaxSize; }
    void SetMaxSize(float AValue);

    bool ShowGrip() const { return FShowGrip; }
    void SetShowGrip(bool AValue);
    // The grip's length along a left or right bar, and along a top or bottom one.
    int GripHeight() const { return FGripHeight; }
    void SetGripHeight(int AValue);
    int GripWidth() const { return FGripWidth; }
    void SetGripWidth(int AValue);
    TAlphaColor GripColor() const { return FGripColor; }
    void SetGripColor(TAlphaColor AValue);
    // Painted while the pointer is over the grip (0: GripColor stays).
    TAlphaColor GripHoverColor() const { return FGripHoverColor; }
    void SetGripHoverColor(TAlphaColor AValue);
    bool GripHover() const { return FGripHover; }
    // The grip's rectangle in the bar (empty when it is hidden).
    QRect GripRect() const;

    // After each resizing step of a drag.
    TNotifyEvent OnChange;
    // A click on the grip.
    TNotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    void ApplyLimits();
    void SetGripHover(bool AValue);
    bool IsVerticalBar() const { return orientation() == Qt::Horizontal; }

    TSplitterAlign FAlign = TSplitterAlign::Left;
    float FMinSize = 20;
    float FMaxSize = 0;
    bool FShowGrip = true;
    int FGripHeight = 40;
    int FGripWidth = 40;
    TAlphaColor FGripColor = 0xFF41C7D6u;
    TAlphaColor FGripHoverColor = 0xFF41C7D6u;
    bool FGripHover = false;
    // A press on the grip: its release is the click, nothing drags.
    bool FGripPressed = false;
};

// A QSplitter whose bars are TUXSplitter.
class TUXSplitterHost : public QSplitter {
    Q_OBJECT
public:
    explicit TUXSplitterHost(Qt::Orientation AOrientation, QWidget* AParent = nullptr);
    // The bar before the widget at that index (nullptr for none).
    TUXSplitter* Splitter(int AIndex) const;

protected:
    QSplitterHandle* createHandle() override;
};
