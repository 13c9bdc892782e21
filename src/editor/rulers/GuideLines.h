#pragma once
// Guide lines: a marker on a ruler strip, which the user drags, and the line itself on a
// layer above the page, which can be dragged as well. The work area owns them, keeps
// their positions in page-content coordinates in one list that the page worker's snapping
// reads, and removes a line dragged off the page area. The two new-guide-line buttons at
// the inner ends of the rulers make a line when dragged; a small tip shows a dragged
// line's page coordinate.

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"

class QLabel;
class TGuideLine;
class TVantPageWorkContainer;

// Base of both marker kinds: the five-cornered marker shape pointing at the page.
class TGuideLineBaseButton : public QWidget {
    Q_OBJECT
public:
    TGuideLineBaseButton(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AParent);

    bool IsHori() const { return FIsHori; }
    TVantPageWorkContainer* Container() const { return FContainer; }
    TAlphaColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TAlphaColor AValue);
    TAlphaColor ButtonBorderColor() const { return FButtonBorderColor; }
    void SetButtonBorderColor(TAlphaColor AValue);
    static constexpr TAlphaColor LockedStrokeColor = 0xFFFF461F;
    bool IsShow() const { return FIsShow; }
    void SetIsShow(bool AValue);
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool AValue);
    bool IsHovered() const { return FHovered; }

    // The marker's centre along its axis (x for IsHori, y otherwise), in its parent.
    double GetCenter() const;
    virtual void SetCenter(double AValue);

protected:
    // The fill of this painting (called first thing when painting).
    virtual TAlphaColor UpdateFillColor() const { return FButtonColor; }
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

    TVantPageWorkContainer* FContainer;
    bool FIsHori;
    TAlphaColor FButtonColor = 0xFFFFFFFF;
    TAlphaColor FButtonBorderColor = 0xFF000000;
    bool FIsShow = true;
    bool FIsLocked = false;
    bool FHovered = false;
    // The centre as set (the widget itself sits on whole pixels).
    double FCenter = 0;
};

// The marker of one guide line, on a ruler strip; it owns its line.
class TGuideLineButton : public TGuideLineBaseButton {
    Q_OBJECT
public:
    TGuideLineButton(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AStrip);
    ~TGuideLineButton() override;

    TGuideLine* Line() const { return FLine.data(); }
    void SetLineColor(TAlphaColor AValue);
    TAlphaColor LineColor() const { return FLineColor; }
    // The marker's zoom-independent position, as stored in the page.
    float AbsoluteOffsetValue() const { return FAbsoluteOffsetValue; }
    void UpdateAbsoluteOffsetValue();
    bool IsDragging() const { return FDragging; }
    // Shows or hides the marker with its line.
    void SetShown(bool AValue);

    // A drag begun elsewhere (a ruler, a new-guide-line button) continues here; the
    // pointer is given in global coordinates.
    void ForwardedMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, const QPointF& AGlobal);
    void ForwardedMouseMove(Qt::KeyboardModifiers AModifiers, const QPointF& AGlobal);
    void ForwardedMouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, const QPointF& AGlobal);

    // The pointer handlers the marker and its line share (APoint in the coordinates of
    // the control that received the event; ALine tells which).
    void PointerDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& APoint, bool ALine);
    void PointerMove(TShiftState AShift, const QPointF& APoint, bool ALine);
    void PointerUp(Qt::MouseButton AButton, TShiftState AShift, const QPointF& APoint, const QPointF& AGlobal,
                   bool ALine);

    // Raised when the line was released outside the page area.
    std::function<void(TGuideLineButton*)> OnRemove;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    TAlphaColor UpdateFillColor() const override;

private:
    // The pointer lies on a sizing grip of the selection (APoint as in the handlers).
    bool OnSelectionGrip(const QPointF& APoint, bool ALine, QPointF& AAbsolute) const;
    QPointF ToAbsolute(const QPointF& APoint, bool ALine) const;
    void LineFollowsMarker();

    // Gone with the layer when the scroll area goes first.
    QPointer<TGuideLine> FLine;
    TAlphaColor FLineColor = 0xFF41C7D6;
    float FAbsoluteOffsetValue = 0;
    bool FDragging = false;
    QPointF FMouseDownPoint;
};

// One of the two new-guide-line buttons on the rulers.
class TGuideLineDefaultButton : public TGuideLineBaseButton {
    Q_OBJECT
public:
    TGuideLineDefaultButton(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AParent);

protected:
    TAlphaColor UpdateFillColor() const override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    bool FDragNoted = false;
    QPointF FDownPoint;
    QPointer<TGuideLineButton> FContinuing;
};

// The line of a guide line: 5 pixels thick, as long as the content area, on the layer.
class TGuideLine : public TVantControl {
    Q_OBJECT
public:
    TGuideLine(TGuideLineButton* AButton, bool AIsHori);

    bool IsHori() const { return FIsHori; }
    TGuideLineButton* Button() const { return FButton; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor AValue);
    // The line's centre across it, in layer coordinates.
    float Value() const;
    void SetValue(float AValue);
    // The cursor of the line when nothing else asks for one.
    void ResetCursor();

    void Paint(QPainter& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;

    static constexpr float KThickness = 5;

private:
    TGuideLineButton* FButton;
    bool FIsHori;
    TAlphaColor FColor = 0xFF41C7D6;
};

// The layer that carries the lines; it takes no presses itself.
class TGuidLineContainer : public TVantControl {
    Q_OBJECT
public:
    TGuidLineContainer();
};

// The tip that shows a dragged line's page coordinate.
class TGuideLineValueShower : public QWidget {
    Q_OBJECT
public:
    explicit TGuideLineValueShower(TVantPageWorkContainer* AContainer);

    void Pop(const TGuideLineValue& AValue);
    void Update(const TGuideLineValue& AValue);
    void Close() { hide(); }
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TVantPageWorkContainer* FContainer;
    QLabel* FLabel;
};
