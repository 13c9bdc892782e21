#pragma once
// The handle in the interaction panel's header from which a target component is chosen by
// dragging it onto the page. It is bound to one link and one interaction entry of the
// shown component; the link drag manager starts its drags.

#include <QWidget>

class TVantLink;
class TInteractiveEntry;

class TVantLinkDragButton : public QWidget {
    Q_OBJECT
public:
    // 13 x 13.
    explicit TVantLinkDragButton(QWidget* AParent = nullptr);

    TVantLink* Link() const { return FLink; }
    void SetLink(TVantLink* AValue) { FLink = AValue; }
    TInteractiveEntry* Entry() const { return FEntry; }
    void SetEntry(TInteractiveEntry* AValue) { FEntry = AValue; }
    // Whether a drag may end on a page of the project tree.
    bool IsDragToPageAllowed() const { return FIsDragToPageAllowed; }
    void SetIsDragToPageAllowed(bool AValue) { FIsDragToPageAllowed = AValue; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TVantLink* FLink = nullptr;
    TInteractiveEntry* FEntry = nullptr;
    bool FIsDragToPageAllowed = true;
};
