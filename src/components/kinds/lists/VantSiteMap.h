#pragma once
// The site map: an organisation chart of boxes drawn from the text, one box per line, the
// leading minus signs of a line giving its depth. The lines form one tree (read by
// BuildSiteMapTree), laid out level by level with each parent centred over its children;
// the component takes the size of the tree. A text that forms no single tree shows one box
// with the expected form. Each box is an item with its own link and interaction entry.

#include <memory>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/lists/ListMarkup.h"

class TVantSiteMap : public TVantStyleTextComponent {
    Q_OBJECT

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;
    using TVantNode = ::TVantNode;

    // The tree of the last measuring; nullptr before the first.
    const TSiteMapTree* Tree() const { return FTree.get(); }
    const QList<qreal>& LevelHeights() const { return FLevelHeights; }
    int MaxLevel() const { return FTree ? FTree->MaxLevel : 0; }
    // The connectors' width and the offset that puts thin ones on pixel centres.
    float StrokeThickness() const { return FStrokeThickness; }
    qreal LineOffset() const { return FLineOffset; }

    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    // Builds the tree of the text and takes its size.
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    void BuildTree();
    void DrawNode(QPainter& ACanvas, TVantNode* ANode);
    qreal NodeCentre(const TVantNode* ANode) const;

    QImage FSkin;
    std::unique_ptr<TSiteMapTree> FTree;
    QList<qreal> FLevelHeights;
    float FStrokeThickness = 2;
    qreal FLineOffset = 0;
};
