/*
 * Draws a tree of captioned boxes joined by connector lines, with the nodes read from the lines of
 * the text. Measuring builds FTree, lays it out, stores the level heights and sets the size from
 * the layout. Drawing goes down from the root and relies on the slots, box sizes and heights of
 * that measuring, so no node appears before the first one. A text that gives no valid tree is
 * shown as a single error box, while FText keeps what was written.
 */
#include "components/kinds/lists/VantSiteMap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

constexpr TAlphaColor SiteMapStrokeColor = 0xFF444444;
constexpr TAlphaColor SiteMapBoxColor = 0xFFFFFFFF;
// The box picture keeps this much of each side unscaled.
constexpr qreal SiteMapSkinInset = 5;
// The boxes are drawn this much narrower than their measured width, their connectors this
// much left of their slot's centre.
constexpr qreal SiteMapBoxShrink = 20;
constexpr qreal SiteMapConnectorShift = 10;
// The horizontal connector runs this far above the next level.
constexpr qreal SiteMapConnectorRise = 25;

} // namespace

void TVantSiteMap::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    // No size mode is set: DoMeasureSize takes both width and height from the layout.
    SetSizeModes(TComSizeModes());
    const QString name = QStringLiteral("Canvas.png");
    if (const QImage* skin = GetResourceBmp(name, GetModelComponentAssetPath2() + QLatin1Char('/') + name))
        FSkin = *skin;
    FStrokeThickness = 2;
    if (const TJson* look = FModel ? FModel->FirstLookElement() : nullptr)
        if (JsonFind(*look, "thickness"))
            FStrokeThickness = static_cast<float>(JsonReadInt(*look, "thickness"));
    // A line of odd thickness covers whole pixels only when centred on half a pixel: 3 wide at
    // 50.5 covers 49 to 52. An even one needs no offset.
    FLineOffset = static_cast<int>(FStrokeThickness) % 2 == 1 ? 0.5 : 0;
}

void TVantSiteMap::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantSiteMap::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("首页\r\n- 产品\r\n-- 产品一\r\n-- 产品二\r\n- 关于我们\\r公司介绍\r\n- 支持\r\n- 博客");
}

void TVantSiteMap::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    // The items are there at once (a selection read with the text keeps its row); the
    // tree is built when the text is measured.
    ParseTextItems(0, true);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantSiteMap::BuildTree()
{
    // An earlier run left captions in FTextItemsList, so the lines are cut from FText again before
    // the tree is built.
    ParseTextItems(0, true);
    FTree = std::make_unique<TSiteMapTree>(BuildSiteMapTree(FTextItemsList));
    if (FTree->IsError) {
        // One item, link and entry for the error box; the text stays as written.
        const QString text = FText;
        // ParseTextItems works on FText, so the text is swapped for a single line during the call
        // and put back at once. Without that the user's text would be lost.
        FText = QStringLiteral("--");
        ParseTextItems(0, true);
        FText = text;
        FTextItemsList[0] = FTree->Captions[0];
        TVantOwnedList<TVantLink>& links = FLinks.Items();
        if (links.Count() > 0)
            links[0]->Title = SiteMapErrorLinkTitle();
    } else {
        // DrawNode uses a node's FIndex as its item index, so the list must hold the captions of
        // the tree and not the raw lines.
        FTextItemsList = FTree->Captions;
    }
}

void TVantSiteMap::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    // The order matters: the font decides the text widths, the tree is needed for the layout, and
    // the layout gives the size.
    PrepareCanvasFont();
    BuildTree();
    const QFont font = TextFont();
    const TSiteMapLayout layout = LayoutSiteMap(
        *FTree, [&font](const QString& ALine) { return CalSingleLineTextWidth(ALine, font); },
        KindTextSize(QStringLiteral("^p"), font).height());
    FLevelHeights = layout.LevelHeights;
    SetSize(QSizeF(layout.Width, layout.Height));
}

// The shift is half of SiteMapBoxShrink, so connectors meet the middle of the drawn box. A slot at
// 100, 120 wide, with a box of 100 draws the box from 110 to 190 and gives a centre of 150, plus
// the line offset.
qreal TVantSiteMap::NodeCentre(const TVantNode* ANode) const
{
    return std::trunc(ANode->FSlotLeft + ANode->FSlotWidth / 2 - SiteMapConnectorShift) + FLineOffset;
}

void TVantSiteMap::DrawNode(QPainter& ACanvas, TVantNode* ANode)
{
    // A box starts below the heights and gaps of all levels above it, so nodes of one level share
    // the same top.
    qreal top = 0;
    for (int level = 0; level < ANode->FLevel && level < FLevelHeights.size(); ++level)
        top += FLevelHeights[level] + SiteMapLevelGap;
    const QRectF box(RoundHalfEven<qreal>(ANode->FSlotLeft + (ANode->FSlotWidth - ANode->FBoxSize.width()) / 2),
                     RoundHalfEven<qreal>(top), RoundHalfEven<qreal>(ANode->FBoxSize.width() - SiteMapBoxShrink),
                     RoundHalfEven<qreal>(ANode->FBoxSize.height()));
    const qreal levelHeight = ANode->FLevel < FLevelHeights.size() ? FLevelHeights[ANode->FLevel] : 0;
    // Uses the height of the level, not of this box, so the horizontal connectors of a level line
    // up even when its boxes differ in height.
    const qreal lower = RoundHalfEven<qreal>(box.top() + levelHeight + SiteMapLevelGap) - FLineOffset;

    ACanvas.fillRect(box, QColor::fromRgba(SiteMapBoxColor));
    if (!FSkin.isNull())
        DrawBitmapWithScale9(ACanvas, FSkin,
                             QRectF(QPointF(SiteMapSkinInset, SiteMapSkinInset),
                                    QPointF(FSkin.width() - SiteMapSkinInset, FSkin.height() - SiteMapSkinInset)),
                             AllSides, false, false, false, false, true, box, 1);
    SetKindItemArea(*this, ANode->FIndex, box);
    DrawItemFlags(ACanvas, ANode->FIndex);
    ANode->FSlotTop = box.top();

    QString caption = ANode->FText;
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The rectangle has the measured size of the text and is centred on the narrowed box.
    QRectF textRect(0, 0, ANode->FTextWidth, ANode->FTextHeight);
    textRect.moveCenter(box.center());
    DrawKindText(ACanvas, textRect, caption, true, 1, HaCenter, VaMiddle);

    ACanvas.save();
    QPen pen(QColor::fromRgba(SiteMapStrokeColor), FStrokeThickness);
    // Flat caps end the lines exactly at their end points, so they don't run into the boxes.
    pen.setCapStyle(Qt::FlatCap);
    ACanvas.setPen(pen);
    const qreal cx = NodeCentre(ANode);
    // The parent draws its stem and the horizontal line from its first to its last child; each
    // child adds the short piece down to its own box.
    if (!ANode->FChildItems.isEmpty()) {
        ACanvas.drawLine(QPointF(cx, box.top() + ANode->FBoxSize.height()), QPointF(cx, lower - SiteMapConnectorRise));
        ACanvas.drawLine(QPointF(NodeCentre(ANode->FChildItems.first()), lower - SiteMapConnectorRise),
                         QPointF(NodeCentre(ANode->FChildItems.last()), lower - SiteMapConnectorRise));
    }
    if (ANode->FParenNode)
        ACanvas.drawLine(QPointF(cx, RoundHalfEven<qreal>(box.top()) - SiteMapConnectorRise), QPointF(cx, box.top()));
    // Restored before the children are drawn, so that their captions don't get the connector pen.
    ACanvas.restore();

    for (TVantNode* child : ANode->FChildItems)
        DrawNode(ACanvas, child);
}

void TVantSiteMap::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Without a box picture or a measured tree nothing is added to the base drawing.
    if (FSkin.isNull() || !FTree || !FTree->Root())
        return;
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    DrawNode(ACanvas, FTree->Root());
    ACanvas.restore();
}
