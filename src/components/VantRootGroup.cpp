/*
 * Sets up a page's top group, without a parent group, before attaching it to any control.
 */
#include "components/VantRootGroup.h"

TVantRootGroup::TVantRootGroup(TVantControl* AParent, IVantPageWorker* APageWorker)
    : TVantGroup(nullptr, QStringLiteral("__group__"), -1)
{
    FBaseID = 0;
    // Assigned before Initialize, so initialisation already sees this page worker.
    FPageWorkerRef = APageWorker;
    Initialize();
    SetIsEditing(true);
    if (AParent)
        SetParentControl(AParent);
}

QString TVantRootGroup::GetDisplayName() const
{
    return QStringLiteral("根");
}

void TVantRootGroup::UpdateChildrenLayout()
{
    TVantGroup::UpdateChildrenLayout();
}
