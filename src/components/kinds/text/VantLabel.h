#pragma once
// The label, a plain text that sizes itself to its text, and the link, the same text
// underlined in the catalogue's link colour.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantLabel : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoMeasureSize() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    // The catalogue's name of the kind (Chinese under the Simplified Chinese interface).
    void SetDefaultText() override;

protected:
    void DoInitialize() override;
};

class TVantALink : public TVantLabel {
    Q_OBJECT

public:
    using TVantLabel::TVantLabel;

protected:
    void DoInitialize() override;
};
