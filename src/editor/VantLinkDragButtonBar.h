#pragma once
// The link bar of one link of the selected component: the handle from which the user
// drags the link to its target. The page worker places one per link next to the link's
// area on the selection frame and decides when it shows. This control carries the
// bar's size and the state the page worker sets; the handle's drawing, its unfolding
// strip of buttons and the dragging come with the link editing.

#include <QPointer>

#include "components/VantControl.h"

class TVantLink;
class TInteractiveEntry;
class TVantPage;

class TVantLinkDragButtonBar : public TVantControl {
    Q_OBJECT
public:
    static constexpr float BarSize = 13;

    TVantLinkDragButtonBar(TVantControl* AParent, bool AIsPageLink, TVantPage* ACurrentPage);

    // Whether the page worker may show the bar (from the link's place on the component).
    bool IsCanShow() const { return FIsCanShow; }
    void SetIsCanShow(bool AValue) { FIsCanShow = AValue; }
    // The strip unfolds upwards instead of to the right.
    bool IsVertLayout() const { return FIsVertLayout; }
    void SetIsVertLayout(bool AValue) { FIsVertLayout = AValue; }
    bool IsPageLink() const { return FIsPageLink; }
    TVantPage* CurrentPage() const { return FCurrentPage; }
    // Not owned.
    TVantLink* Link() const { return FLink; }
    void SetLink(TVantLink* AValue) { FLink = AValue; }
    TInteractiveEntry* InteractiveEntry() const { return FInteractiveEntry; }
    void SetInteractiveEntry(TInteractiveEntry* AValue) { FInteractiveEntry = AValue; }

private:
    bool FIsCanShow = true;
    bool FIsVertLayout = false;
    bool FIsPageLink = false;
    TVantPage* FCurrentPage = nullptr;
    TVantLink* FLink = nullptr;
    TInteractiveEntry* FInteractiveEntry = nullptr;
};
