#pragma once
// The two tab bars: a row of tabs above or below a panel ("Tab") and a column of tabs on
// the left or the right of a panel ("VerticalTabBar"). The captions are the text cut at
// commas; each tab owns the link and the interaction entry of its index, and the selected
// tab is drawn in front, open towards the panel. A press on a tab in preview selects it.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantTabBar : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(THoriAlign TabPosition READ TabPosition WRITE SetTabPosition)
    Q_PROPERTY(TVertDirection Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TRange* TabHeight READ TabHeight WRITE SetTabHeight)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // Tabs above (VdTop) or below (VdBottom) the panel.
    TVertDirection Direction() const { return FDirection; }
    void SetDirection(TVertDirection AValue);
    // Where the row of tabs sits along its edge.
    THoriAlign TabPosition() const { return FTabPosition; }
    void SetTabPosition(THoriAlign AValue);
    TRange* TabHeight() { return &FTabHeight; }
    // Copies value, minimum, maximum and step.
    void SetTabHeight(TRange* AValue);
    // Drops the recoloured fills of the selected tab.
    void SetColor(TAlphaColor AValue) override;
    // The horizontal extent of the row of tabs inside the strip AStrip (top and bottom
    // kept): the tabs' widths less their overlaps, 20 pixels from the strip's end or
    // centred, by TabPosition.
    QRectF GetTabScope(const QRectF& AStrip);
    // Where the panel's frame is left open under the selected tab; empty when the last
    // drawing showed no selected tab.
    QRectF SelectedTabGap() const { return FGap; }

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // The inside of the panel's frame, left of a shown scroll bar.
    QRectF GetContentRect() const override;
    // The content rectangle less the page editor's snap-alignment margin.
    QRectF GetSnapAlignInnerRect() const override;
    // VScrollProgress is shown only with the scroll bar.
    void UpdateInspectorProps() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FTab;
    TKindLookPicture FTabFill;
    TKindLookPicture FTabs;
    TKindLookPicture FTabUp;
    TKindLookPicture FTabUpFill;
    TKindLookPicture FTabUps;
    TKindLookPicture FRectBmp;
    // "tab_fill.png" and "tab_up_fill.png" in Color; null until PrepareCache builds them.
    QImage FTabsFillDrawing;
    QImage FTabUpsFillDrawing;
    TVertDirection FDirection = VdTop;
    THoriAlign FTabPosition = HaLeft;
    TRange FTabHeight{18, 10, 100, 1};
    QRectF FGap;
    TVantComponentSkinType FLook = McNone;
};

class TVantVerticalTabBar : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(THoriDirection Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TRange* TabHeight READ TabHeight WRITE SetTabHeight)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // Tabs on the left (HdLeft) or the right (HdRight) of the panel.
    THoriDirection Direction() const { return FDirection; }
    void SetDirection(THoriDirection AValue);
    TRange* TabHeight() { return &FTabHeight; }
    void SetTabHeight(TRange* AValue);
    // The width of the column of tabs as last drawn; 0 before the first drawing.
    float TabWidth() const { return FTabWidth; }
    // How many pixels neighbouring tabs share: 2 in the sketch look, 1 otherwise.
    int GetOffsetY() const;

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    QRectF GetContentRect() const override;
    // The content rectangle less the snap-alignment margin and a shown scroll bar.
    QRectF GetSnapAlignInnerRect() const override;
    // VScrollProgress is never shown.
    void UpdateInspectorProps() override;
    // Prepares the font for measuring; the size stays.
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    // The tabs in the column AColumn, nine-sliced with the insets AInsets.
    void DrawTab(QPainter& ACanvas, const QRectF& AColumn, const QRectF& AInsets);

    TKindLookPicture FLTab;
    TKindLookPicture FLTabS;
    TKindLookPicture FRTab;
    TKindLookPicture FRTabS;
    TKindLookPicture FFillBmp;
    // Copies of the common line pictures "VLine_1" and "HLine_1"; null until PrepareCache.
    QImage FVLineBmp;
    QImage FHLineBmp;
    THoriDirection FDirection = HdLeft;
    TRange FTabHeight{25, 10, 100, 1};
    float FTabWidth = 0;
    TVantComponentSkinType FLook = McNone;
};
