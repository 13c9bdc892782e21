#pragma once
// The hot spot: an invisible area laid over other components to carry a link or
// interactions. The editor shows it as a translucent red rectangle; preview draws nothing
// of it, while its links and interactions work as for any component.

#include "components/VantComponent.h"

class TVantHotSpot : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;

    // The editor's fill: red at alpha 0x20.
    static constexpr TAlphaColor FillColor = 0x20FF0000;

    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};
