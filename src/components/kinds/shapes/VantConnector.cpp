/*
 * Sets up a text component that offers no size modes, is never hit by a selection test on points
 * and has an empty selection brush.
 */
#include "components/kinds/shapes/VantConnector.h"

TVantConnector::TVantConnector(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantTextComponent(AParentGroup, QStringLiteral("Connector"), AZOrder)
{
    // The base gets the fixed id "Connector", whatever id the caller passes.
    Q_UNUSED(AComTypeID);
}

void TVantConnector::DoInitialize()
{
    TVantTextComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
    SetMinSize(QSizeF(12, 12));
    SelFill() = QBrush(Qt::NoBrush);
}

bool TVantConnector::DoContainSelectionPoints(const QPointF& APoint) const
{
    Q_UNUSED(APoint);
    return false;
}

void TVantConnector::DrawSelection(QPainter& ACanvas)
{
    TVantComponent::DrawSelection(ACanvas);
}

void TVantConnector::SetColor(TAlphaColor AValue)
{
    TVantTextComponent::SetColor(AValue);
}
