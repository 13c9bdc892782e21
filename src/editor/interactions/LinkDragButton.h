#pragma once
// The drag handle of links and interaction targets. PaintLinkDragMark draws the mark that
// both handles show: the link bars' handles on the canvas and the lone handle in the
// interaction panel's header, from which a target component is chosen by dragging it onto
// the page. The panel's handle is bound to one link and one interaction entry of the
// shown component; the link drag manager starts its drags.

#include <QWidget>
#include <functional>

class QPainter;
class TVantLink;
class TInteractiveEntry;

// The handle's mark inside AHandleRect: an 11 x 11 square centred in it, 9 x 9 while the
// pointer is away; square for an include-page link, round otherwise (a page link or no
// link). Black outline, white inner outline, filled with the hover colour or a grey.
void PaintLinkDragMark(QPainter& ACanvas, const QRectF& AHandleRect, const TVantLink* ALink, bool AIsHovered);

class TVantLinkDragButton : public QWidget {
    Q_OBJECT
public:
    // 13 x 13.
    explicit TVantLinkDragButton(QWidget* AParent = nullptr);

    TVantLink* Link() const { return FLink; }
    void SetLink(TVantLink* AValue)
    {
        FLink = AValue;
        update();
    }
    TInteractiveEntry* Entry() const { return FEntry; }
    void SetEntry(TInteractiveEntry* AValue) { FEntry = AValue; }
    // Whether a drag may end on a page of the project tree.
    bool IsDragToPageAllowed() const { return FIsDragToPageAllowed; }
    void SetIsDragToPageAllowed(bool AValue) { FIsDragToPageAllowed = AValue; }
    bool IsHovered() const { return FIsHovered; }

    // A press on the handle, in its own coordinates.
    std::function<void(TVantLinkDragButton* Sender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift,
                       const QPointF& APos)>
        OnDragMouseDown;
    std::function<void(TVantLinkDragButton* Sender)> OnDragMouseEnter;
    std::function<void(TVantLinkDragButton* Sender)> OnDragMouseLeave;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    TVantLink* FLink = nullptr;
    TInteractiveEntry* FEntry = nullptr;
    bool FIsDragToPageAllowed = true;
    bool FIsHovered = false;
};
