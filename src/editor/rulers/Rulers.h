#pragma once
// The rulers along the top and left edges of the work area and the square where they
// meet. Each ruler clips a long strip that carries the scale; the work area moves the
// strips as the page scrolls, so that the zero mark stays at the page content's top-left.
// The scale counts page pixels or percent of the page size. Dragging out of a ruler makes
// a guide line.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "foundation/core/VantTypes.h"

class QMenu;
class TGuideLineButton;
class TVantPageWorkContainer;
class TRuler;

// One mark of a ruler's scale, in the strip's coordinates.
struct TRulerTick {
    enum TKind { Major, Middle, Minor };
    double Pos = 0;
    int Index = 0;
    TKind Kind = Major;
    // Where the mark starts across the strip (it runs to the inner edge at 20).
    double Start = 0;
    // The label; empty when the mark has none.
    QString Label;
};

// The marks of a strip: AOrigin is the zero mark along the strip, ALength the strip's
// length, AZoomedPageSize the page's size along the strip times the zoom (for percent).
// Marks with no visible part are left out, and so are those outside [AFrom, ATo] (the part
// of the strip being painted).
QList<TRulerTick> ComputeRulerTicks(bool AIsHori, TVantRulerMode AMode, double AScale, double AOrigin, double ALength,
                                    double AZoomedPageSize, double AFrom = -1e300, double ATo = 1e300);

// The strip of a ruler: paints the scale and hands its presses to the ruler.
class TRulerContent : public QWidget {
    Q_OBJECT
public:
    TRulerContent(TRuler* ARuler, TVantPageWorkContainer* AContainer);

    TRuler* Ruler() const { return FRuler; }
    TAlphaColor RulerEdgeColor() const { return FRulerEdgeColor; }
    void SetRulerEdgeColor(TAlphaColor AValue);
    // The ruler popup menu (opened by a right click).
    void SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    // The zero mark along the strip; false without a page.
    bool ZeroMark(double& AOrigin) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TRuler* FRuler;
    TVantPageWorkContainer* FContainer;
    TAlphaColor FRulerEdgeColor = 0xFFB9B9B9;
    QPointer<QMenu> FPopupMenu;
};

class TRuler : public QWidget {
    Q_OBJECT
public:
    TRuler(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AParent);

    bool IsHori() const { return FIsHori; }
    TRulerContent* Content() const { return FContent; }
    TVantPageWorkContainer* Container() const { return FContainer; }

    // The strip's pointer events (strip coordinates).
    void ContentMouseDown(Qt::MouseButton AButton, const QPointF& APoint);
    void ContentMouseMove(Qt::KeyboardModifiers AModifiers, const QPointF& AGlobal);
    void ContentMouseUp(Qt::MouseButton AButton, const QPointF& AGlobal);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TVantPageWorkContainer* FContainer;
    bool FIsHori;
    TRulerContent* FContent;
    bool FDragging = false;
    // The guide line made by the drag; it takes the rest of the drag.
    QPointer<TGuideLineButton> FContinuing;
};

class TRulerCorner : public QWidget {
    Q_OBJECT
public:
    explicit TRulerCorner(QWidget* AParent);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};

class TVantRulerManager : public QObject {
    Q_OBJECT
public:
    // The thickness of both rulers and the side of the corner.
    static constexpr int KRulerSize = 20;

    explicit TVantRulerManager(TVantPageWorkContainer* AContainer);

    TVantPageWorkContainer* Container() const { return FContainer; }
    TVantRulerMode RulerMode() const { return FRulerMode; }
    void SetRulerMode(TVantRulerMode AValue);
    TAlphaColor RulerEdgeColor() const { return FRulerEdgeColor; }
    void SetRulerEdgeColor(TAlphaColor AValue);
    bool IsShow() const { return FIsShow; }
    // Shows or hides the rulers and the two new-guide-line buttons.
    void SetIsShow(bool AValue);

    TRuler* HoriRuler() const { return FHoriRuler; }
    TRuler* VertRuler() const { return FVertRuler; }
    TRulerCorner* RulerCorner() const { return FRulerCorner; }
    QWidget* TopStrip() const { return FTopStrip; }
    float RulerSize() const { return KRulerSize; }

    // Places the top strip and the vertical ruler in the work area (width, height).
    void Layout(int AWidth, int AHeight);
    void Close() {}
    void Repaint();
    void RepaintContents();

private:
    TVantPageWorkContainer* FContainer;
    TVantRulerMode FRulerMode = rmPercent;
    TAlphaColor FRulerEdgeColor = 0xFFB9B9B9;
    bool FIsShow = true;
    QWidget* FTopStrip = nullptr;
    TRulerCorner* FRulerCorner = nullptr;
    TRuler* FHoriRuler = nullptr;
    TRuler* FVertRuler = nullptr;
};
