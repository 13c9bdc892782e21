#pragma once
// Snap candidates of a dragged selection: where the edges of a moving rectangle or a
// dragged resize point could lie so that they line up with the editing area, its margins
// and centre, the guide lines and the other components of the edited group. Plain
// rectangles and lists in, candidates out; the page worker feeds it from the live page
// and the selection frame turns the candidates into positions.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "foundation/core/VantTypes.h"

// One snap candidate: the coordinate (page content units, a whole number) on which the
// named edge of the dragged rectangle is to lie.
struct TSnapAlignRec {
    int Value = 0;
    TAlign Align = AlLeft;
    // Guide-line candidates draw no alignment line.
    bool IsShowLine = true;

    bool operator==(const TSnapAlignRec& AOther) const = default;
};

// Another component of the edited group, in the group's coordinates.
struct TSnapAlignSibling {
    QRectF Bounds; // position and size
    // The inner rectangle (edges relative to the position) is a snap target of its own.
    bool HasInnerRect = false;
    QRectF InnerRect;
};

// What a dragged rectangle is compared against.
struct TSnapAlignScene {
    int Tolerance = 4;
    int Margin = 10;
    // Moving: the area whose edges, margins and centre attract (the edited group's size
    // for a group laid out relative to itself, else the page content's size).
    QSizeF Area;
    bool IsTestAreaCenter = true;
    // Resizing: the page content's size.
    QSizeF ContentSize;
    // The edited group's offset in the content: candidates come back in content units.
    QPointF PosOffset;
    QList<TGuideLineValue> GuideLines;
    // The group's components that are not being dragged, bottom to top.
    QList<TSnapAlignSibling> Siblings;
};

// Which edges of the selection a resize drags.
struct TSnapSizingSides {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;
};

// Candidates for a rectangle ARect (group coordinates) being moved, in the order in
// which they are to be applied (for each axis the last one wins).
QList<TSnapAlignRec> CalcMovingSnapAligns(const TSnapAlignScene& AScene, const QRectF& ARect);
// Candidates for a resize point APoint (group coordinates); AFlags bit 0 snaps x, bit 1
// y; ARect is the frame's current rectangle (group coordinates) for the overlap tests.
// Only AlLeft (the point's x) and AlTop (the point's y) come back.
QList<TSnapAlignRec> CalcSizingSnapAligns(const TSnapAlignScene& AScene, const QRectF& ARect, int AFlags,
                                          const QPointF& APoint, const TSnapSizingSides& ASides);

// The list holds a candidate for x (left, centre or right).
bool HasHoriSnapAlign(const QList<TSnapAlignRec>& AList);
