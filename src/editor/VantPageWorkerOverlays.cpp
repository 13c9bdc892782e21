// The page worker's overlays: the rubber-band layer over the visible area, the mask
// around an edited group and the mask over the main window while a link target is picked.
#include <QGraphicsScene>

#include "editor/LinkSetMask.h"
#include "editor/VantEditGroupMaskLayer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantTopLayer.h"

void TVantPageWorker::CreateOverlays()
{
    FTopLayer = new TVantTopLayer(this);
    FEditGroupMaskLayer = new TVantEditGroupMaskLayer();
    FEditGroupMaskLayer->SetPageWorker(this);
    FEditGroupMaskLayer->SetVisible(false);
    CreateAssistOverlays();
}

void TVantPageWorker::FreeOverlays()
{
    FreeAssistOverlays();
    delete FTopLayer;
    FTopLayer = nullptr;
    delete FEditGroupMaskLayer;
    FEditGroupMaskLayer = nullptr;
    delete FLinkSetMask.data();
}

void TVantPageWorker::ShowTopLayer()
{
    // Over everything the scroll area shows, as large as it is.
    TVantControl* area = FScrollArea->AreaControl();
    if (FTopLayer->ParentControl() != area)
        area->AddControl(FTopLayer);
    else
        area->MoveControl(FTopLayer, area->ControlsCount() - 1);
    FTopLayer->SetBounds(0, 0, area->Width(), area->Height());
    FTopLayer->SetVisible(true);
}

void TVantPageWorker::TopLayerMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint)
{
    if (!FTopLayer->Visible())
        return;
    // The control that had the press holds Qt's grab; the layer takes the rest of the
    // gesture.
    if (QGraphicsScene* sc = FTopLayer->scene()) {
        if (QGraphicsItem* grabber = sc->mouseGrabberItem(); grabber && grabber != FTopLayer)
            grabber->ungrabMouse();
        if (sc->mouseGrabberItem() != FTopLayer)
            FTopLayer->grabMouse();
    }
    const QPointF p = FTopLayer->AbsoluteToLocal(AAbsolutePoint);
    FTopLayer->MouseDown(AButton, AShift, static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void TVantPageWorker::EnterLinkSetState()
{
    if (FLinkSetMask)
        return;
    QWidget* form = FScrollArea->window();
    FLinkSetMask = new TLinkSetMask(form);
    FLinkSetMask->setGeometry(form->rect());
    FLinkSetMask->raise();
    FLinkSetMask->show();
}
