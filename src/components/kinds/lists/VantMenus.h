#pragma once
// Two kinds whose items come from the text, each item with its own link and interaction
// entry; a press on an item in preview selects it:
// - the drop-down menu: one item per text line, with separator lines, check and radio
//   items, disabled items, submenu arrows and shortcut texts (the line markup is read by
//   ParseMenuLine);
// - the scope bar: a segmented control, one equal-width segment per comma-separated item,
//   the selected one filled.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantMenu : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)

public:
    using TVantTextComponent::TVantTextComponent;

    TRange* ItemHeight() { return &FItemHeight; }
    // Takes only the value and measures again at once.
    void SetItemHeight(TRange* AValue);
    // The width of the frame that fills and highlights keep clear of.
    float BorderWeigh() const { return FBorderWeigh; }

    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    // The height fits the lines: separators as high as their line picture, the other lines
    // ItemHeight (from the font when it is 0 or less).
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    // An item's caption without its marks and shortcut.
    QString InteractiveEntryCaption(int AIndex) override;

protected:
    void DoInitialize() override;

private:
    void DrawSelectedBg(QPainter& ACanvas, int AIndex, qreal AY, qreal AItemHeight);

    float FBorderWeigh = 2;
    TRange FItemHeight{25, 16, 100, 1};
};

class TVantScopeBar : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // The corner radii (x, y) of the selected first and last segment, from the look.
    QPointF LeftRadius() const { return FLeftRadius; }
    QPointF RightRadius() const { return FRightRadius; }
    // The frame picture in the border colour; null until PrepareCache makes it.
    const QImage& Skin() const { return FSkin; }

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    // Drops the frame picture so that the next drawing recolours it.
    void SetBorderColor(TAlphaColor AValue) override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FFrame;
    QImage FSkin;
    QPointF FLeftRadius;
    QPointF FRightRadius;
    TVantComponentSkinType FLook = McNone;
};
