// The page worker's grouping operations that undo commands rely on.
#include <QList>

#include "components/VantGroup.h"
#include "editor/VantPageWorker.h"

void TVantPageWorker::CreateComInSpecifiedGroup(const QString& AGroupIDPath, const QString& AComXML)
{
    if (AComXML.isEmpty())
        return;
    TVantGroup* group = GetGroupByIDPath(AGroupIDPath, true);
    if (!group)
        return;
    QList<TVantComponent*> created;
    group->CreateComItemsByXMLStr(AComXML, &created, QPointF(0, 0), zmForceEqual, false);
}

void TVantPageWorker::Group(bool AIsAddUndo, const QString& ANewGroupID)
{
    Q_UNUSED(AIsAddUndo);
    Q_UNUSED(ANewGroupID);
    // Grouping comes with its own step.
}

TVantComponent* TVantPageWorker::Master(bool AIsAddUndo, const QString& ANewGroupID)
{
    Q_UNUSED(AIsAddUndo);
    Q_UNUSED(ANewGroupID);
    // Masters come with their own step.
    return nullptr;
}

void TVantPageWorker::UnMaster(bool AIsAddUndo, bool AIsSelComsAfterUnMaster, QList<TVantComponent*>* AResult)
{
    Q_UNUSED(AIsAddUndo);
    Q_UNUSED(AIsSelComsAfterUnMaster);
    Q_UNUSED(AResult);
}
