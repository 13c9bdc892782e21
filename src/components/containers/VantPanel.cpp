/*
 * Gives the panel its starting size and draws the hints of an empty one: one text while it is
 * edited, another inside a dashed border while it is hovered or selected alone.
 */
#include "components/containers/VantPanel.h"

#include <QPainter>

TVantPanel::TVantPanel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantPanel::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    SetSize(QSizeF(300, 400));
}

void TVantPanel::SetIsPrompt(bool AValue)
{
    FIsPrompt = AValue;
    Repaint();
}

void TVantPanel::SetIsHoveredPrompt(bool AValue)
{
    FIsHoveredPrompt = AValue;
    Repaint();
}

void TVantPanel::DrawFace(QPainter& ACanvas)
{
    TVantPanelGroupBase::DrawFace(ACanvas);
    // One child is enough to end the prompts, and preview shows none at all.
    if (!FIsPrompt || IsPreview() || !FItems.isEmpty())
        return;
    const QRectF R = LocalRect();
    if (IsEditing()) {
        DrawPanelPrompt(ACanvas, R, PanelEditingPrompt(), Color());
        return;
    }
    if (EditMode() == emReadonly)
        return;
    const auto* parent = qobject_cast<const TVantGroup*>(ParentGroup());
    // A parent that is no TVantGroup gives nullptr in the cast; hovering alone can then bring up
    // the idle prompt.
    const bool selectedAlone = parent && parent->GetSelOneItem() == this;
    if (!(IsHovered() && FIsHoveredPrompt) && !selectedAlone)
        return;
    ACanvas.save();
    QPen dashed(QColor::fromRgba(0xFFC0C0C0), 1);
    dashed.setStyle(Qt::DashLine);
    ACanvas.setPen(dashed);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(R);
    ACanvas.restore();
    DrawPanelPrompt(ACanvas, R, PanelIdlePrompt(), Color());
}

QRectF TVantPanel::GetContentAbsoluteBounds()
{
    return GetAbsoluteRect();
}
