// The main window's commands that bring components from outside the page: the pastes
// (Ctrl+V and the page menu's paste at the pointer), the drops of list items on the page,
// and the component fragments (export of the selection, import at the pointer).
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "app/MainManager.h"
#include "app/fragments/FragmentManager.h"
#include "app/window/FormMain.h"
#include "components/VantGroup.h"
#include "controls/AcrossAction.h"
#include "editor/CopyHelper.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "project/upgrades/ComDataUpdate.h"

void TFrm_Main::InitPageDrops()
{
    FScrollArea->OnPageDragOver = [this](const TDragObject& AData) { return FMainManager->CanDropOnPage(AData); };
    FScrollArea->OnPageDragDrop = [this](const TDragObject& AData, const QPointF& APoint) {
        FMainManager->PageDragDrop(AData, APoint);
    };
}

QPointF TFrm_Main::PopupPointInActiveGroup() const
{
    TVantGroup* group = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    if (!group || !FScrollArea)
        return QPointF();
    const QPoint local = FScrollArea->viewport()->mapFromGlobal(FComPopupMenuMousePos.toPoint());
    return group->AbsoluteToLocal(FScrollArea->mapToScene(local));
}

void TFrm_Main::ActPasteComExecute()
{
    if (EditedGroup()) {
        FScrollArea->setFocus();
        FMainManager->PasteFromClipboard(QPointF(0, 0));
    }
    ActionListUpdate();
}

void TFrm_Main::ActPasteComFromMousePointExecute()
{
    if (EditedGroup()) {
        FScrollArea->setFocus();
        const QPointF point = PopupPointInActiveGroup();
        // The very corner of the group is no pointer place: a tiny step keeps the paste
        // from falling back to the default placement.
        FMainManager->PasteFromClipboard(point.isNull() ? QPointF(0.001, 0.001) : point);
    }
    ActionListUpdate();
}

bool TFrm_Main::IsClipboardPastable()
{
    if (!GetCopyHelper()->GetClipboartValidXML().isEmpty() || !TMainManager::ReadClipboardFileList().isEmpty())
        return true;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data &&
        (data->hasFormat(QStringLiteral("image/png")) || data->hasFormat(QStringLiteral("image/jpeg")) ||
         data->hasImage());
}

void TFrm_Main::SetActPasteVisible()
{
    const bool visible = IsClipboardPastable();
    for (const char* name : {"Act_PasteCom", "Act_PasteComFromMousePoint"})
        if (TAcrossAction* action = Action(QLatin1String(name)))
            action->setVisible(visible);
}

void TFrm_Main::ActExportControlFragmentExecute()
{
    TVantGroup* group = EditedGroup();
    if (!group || group->SelItems().isEmpty())
        return;
    FPageWorker->SavePageComsData(false);
    const QList<TVantComponent*> selection = group->SelItems();
    TFragmentManager fragments(this);
    fragments.OnAskSaveFileName = OnAskFragmentSaveFileName;
    if (selection.size() == 1)
        fragments.FDefaultName = selection.first()->DisplayName();
    const QString sheet = group->GetComXmlSheets();
    // The picture clears the selection; it comes back afterwards.
    const QImage snapshot = group->MakeScreenShotForSelComs();
    for (TVantComponent* com : selection)
        group->AddComToSelItems(com);
    group->SelCurrentItems();
    fragments.ExportFragmentForControl(sheet, snapshot);
    ActionListUpdate();
}

void TFrm_Main::ActImportControlFragmentExecute()
{
    if (!EditedGroup())
        return;
    const QPointF point = PopupPointInActiveGroup();
    TFragmentManager fragments(this);
    fragments.OnAskOpenFileName = OnAskFragmentOpenFileName;
    fragments.Merger(FtCom, [this, point](const QString& ASheet) {
        TVantGroup* group = EditedGroup();
        if (ASheet.isEmpty() || !group)
            return;
        QList<TVantComponent*> imported;
        group->ImportCom(UpdateComXmlText(ASheet, cxmPageFragment), &imported, point);
        // One undo step takes the whole fragment away again.
        FPageWorker->AddListComponentToAddCmd(imported);
    });
    ActionListUpdate();
}
