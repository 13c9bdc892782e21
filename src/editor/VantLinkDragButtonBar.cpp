#include "editor/VantLinkDragButtonBar.h"

TVantLinkDragButtonBar::TVantLinkDragButtonBar(TVantControl* AParent, bool AIsPageLink, TVantPage* ACurrentPage)
    : TVantControl(AParent), FIsPageLink(AIsPageLink), FCurrentPage(ACurrentPage)
{
    SetSize(QSizeF(BarSize, BarSize));
}
