#pragma once
// The panel: an empty box the user fills by dragging components into it. While it is
// empty it tells the user how: when hovered or selected, and while it is edited.

#include "components/containers/VantGroupExts.h"

class TVantPanel : public TVantPanelGroupBase, public ICompositeCom {
    Q_OBJECT
    Q_PROPERTY(bool IsPrompt READ IsPrompt WRITE SetIsPrompt)
    Q_PROPERTY(bool IsHoveredPrompt READ IsHoveredPrompt WRITE SetIsHoveredPrompt)

public:
    TVantPanel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    bool CanBecomePopup() const override { return true; }
    bool CanBecomeMaster() const override { return true; }

    // Whether the prompts of an empty panel are drawn at all.
    bool IsPrompt() const { return FIsPrompt; }
    void SetIsPrompt(bool AValue);
    // Whether hovering an empty panel shows the double-click prompt.
    bool IsHoveredPrompt() const { return FIsHoveredPrompt; }
    void SetIsHoveredPrompt(bool AValue);

    void DrawFace(QPainter& ACanvas) override;
    // The panel's own rectangle.
    QRectF GetContentAbsoluteBounds() override;

protected:
    void DoInitialize() override;

private:
    bool FIsPrompt = true;
    bool FIsHoveredPrompt = true;
};
