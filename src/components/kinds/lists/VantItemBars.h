#pragma once
// Three kinds that lay their captions (the text cut at commas) out in one row, each
// caption an item with its own link and interaction entry: the menu bar (a cell per
// caption, the selected one filled), the button bar (equal segments between thin
// separators, the selected one filled) and the link bar (text links spaced by a gap, a
// short rule between neighbours, the selected one in the bar's colour). A press on an item
// in preview selects it.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantMenuBar : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)

public:
    using TVantTextComponent::TVantTextComponent;

    // Auto size on leaves no size modes; off gives both back unless the size is locked.
    void DoIsAutoSizeChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    // With auto size: as wide as the captions plus 30 pixels each, a line plus 15 high.
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FRectBmp;
};

class TVantButtonBar : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // Drops the recoloured pictures.
    void SetBorderColor(TAlphaColor AValue) override;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    // The look pictures (left, middle and right segment, separator) and their copies in
    // BorderColor, null until PrepareCache builds them.
    TKindLookPicture FLeftBtn;
    TKindLookPicture FCenterBtn;
    TKindLookPicture FRightBtn;
    TKindLookPicture FSeparator;
    QImage FLeftBtnBmp;
    QImage FCenterBtnBmp;
    QImage FRightBtnBmp;
    QImage FSeparatorBmp;
    TVantComponentSkinType FLook = McNone;
};

class TVantLinkBar : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TRange* GAP READ GAP WRITE SetGAP)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // The space between two links; the rule stands in its middle.
    TRange* GAP() { return &FGap; }
    void SetGAP(TRange* AValue);
    // Drops the recoloured rule.
    void SetColor(TAlphaColor AValue) override;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    // The size fits the links: their widths and the gaps, one line high.
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FSeparatorBmp;
    // The rule in Color; null until PrepareCache builds it.
    QImage FDrawingBmp;
    TRange FGap{12, 10, 40, 4};
};
