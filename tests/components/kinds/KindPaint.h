#pragma once
// Painting a component of any kind as the page editor and the preview show it, for the
// tests and fuzz programs that read a kind from any element a page can hold: the
// picture is cut to a small canvas whatever the component's size, so that a component
// read with a huge size costs its drawing, not the canvas.
#include <QImage>
#include <QList>
#include <QPainter>
#include <initializer_list>

#include "components/VantComponent.h"
#include "components/VantGroup.h"

namespace vantplex::test {

// The side of the canvas a component is painted on.
inline constexpr int KindPaintCanvas = 160;

// Paints ACom and its children at each zoom of AZooms onto the canvas.
inline void PaintKindAtZooms(TVantComponent* ACom, std::initializer_list<qreal> AZooms)
{
    QImage canvas(KindPaintCanvas, KindPaintCanvas, QImage::Format_ARGB32_Premultiplied);
    for (const qreal zoom : AZooms) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.scale(zoom, zoom);
        ACom->PaintTo(painter);
    }
}

// Tells ACom and every component inside it whether the preview runs, as the page editor does.
inline void SetKindPreview(TVantComponent* ACom, bool AValue)
{
    QList<TVantComponent*> all;
    if (auto* group = qobject_cast<TVantGroup*>(ACom))
        group->GetAllChildComs(all);
    for (TVantComponent* com : all)
        com->SetIsPreview(AValue);
    ACom->SetIsPreview(AValue);
}

// Paints ACom in the editor, then in the preview, then in the editor again, at each zoom.
inline void PaintKindInBothStates(TVantComponent* ACom, std::initializer_list<qreal> AZooms)
{
    PaintKindAtZooms(ACom, AZooms);
    SetKindPreview(ACom, true);
    PaintKindAtZooms(ACom, AZooms);
    SetKindPreview(ACom, false);
}

} // namespace vantplex::test
