#pragma once
// A mark of one existing target of a link or an interaction, laid over the whole main
// window while the pointer rests on a link handle or on a component's link or interaction
// area: for a page, an arrow from the left of the project tree to the page's row; for a
// component, a short arrow down onto it, its outline and the titles of the commands it
// receives. The indicator never takes the pointer.

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "project/tree/VantTreeView.h"

class TVantComponent;

enum TLinkTargetIndicatorLineMode { imShowNear, imShowWhole };

class TVantLinkTargetIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal Inflate = 8;
    static constexpr qreal LineThickness = 2;
    static constexpr QRgb LineColor = 0xFFFF461F;

    explicit TVantLinkTargetIndicator(QWidget* AParent);

    // In the main window's client coordinates; setting either repaints.
    QPointF LineStartPos() const { return FLineStartPos; }
    void SetLineStartPos(const QPointF& AValue);
    QPointF LineEndPos() const { return FLineEndPos; }
    void SetLineEndPos(const QPointF& AValue);
    TItemInVisualAreaMode TargetInTreeViewMode() const { return FTargetInTreeViewMode; }
    void SetTargetInTreeViewMode(TItemInVisualAreaMode AValue) { FTargetInTreeViewMode = AValue; }
    TLinkTargetIndicatorLineMode LineMode() const { return FLineMode; }
    void SetLineMode(TLinkTargetIndicatorLineMode AValue) { FLineMode = AValue; }
    bool TargetIsPage() const { return FTargetIsPage; }
    void SetTargetIsPage(bool AValue) { FTargetIsPage = AValue; }
    QRectF TargetBound() const { return FTargetBound; }
    void SetTargetBound(const QRectF& AValue) { FTargetBound = AValue; }
    const QString& InteractiveCmdText() const { return FInteractiveCmdText; }
    void SetInteractiveCmdText(const QString& AValue) { FInteractiveCmdText = AValue; }

    // Covers the main window's client area, comes to the front and shows. Raises
    // TVantException when the parent is not a top-level window.
    void ShowSelf();
    void HideSelf() { hide(); }

    // The drawing, in the indicator's own coordinates (also used for pictures).
    void PaintIndicator(QPainter& ACanvas) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QPointF FLineStartPos;
    QPointF FLineEndPos;
    TItemInVisualAreaMode FTargetInTreeViewMode = amContain;
    TLinkTargetIndicatorLineMode FLineMode = imShowNear;
    bool FTargetIsPage = false;
    QRectF FTargetBound;
    QString FInteractiveCmdText;
};

// What the interactions of ASourceCom do to ATarget: the titles of the commands of the
// first target with ATarget's ID in each behaviour, joined with " , ", at most three per
// target, "..." after the third when there are more. Empty when either is missing.
QString GetCmdText(const TVantComponent* ATarget, TVantComponent* ASourceCom);
