#pragma once
// The two kinds whose text is a list of items, each item with its own link and
// interaction entry: the list (a box of rows, one item per line) and the bread crumbs (a
// trail of items cut at commas, a separator picture between them, the last one black).

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantList : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(TAlphaColor InterlaceColor READ InterlaceColor WRITE SetInterlaceColor)
    Q_PROPERTY(bool IsInterlace READ IsInterlace WRITE SetIsInterlace)
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(bool ShowHLine READ ShowHLine WRITE SetShowHLine)
    Q_PROPERTY(int TextPadding READ TextPadding WRITE SetTextPadding)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TAlphaColor InterlaceColor() const { return FInterlaceColor; }
    void SetInterlaceColor(TAlphaColor AValue);
    bool IsInterlace() const { return FIsInterLace; }
    // Shows InterlaceColor in the inspector only while on.
    void SetIsInterlace(bool AValue);
    TRange* ItemHeight() { return &FItemHeight; }
    void SetItemHeight(TRange* AValue);
    bool ShowHLine() const { return FShowHLine; }
    void SetShowHLine(bool AValue);
    // Called after the text, the row height or the selected row changed (the combo box
    // listens).
    TComNotifyEvent OnChange;

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void DoTextChanged(const QString& AText) override;
    void DoSelectedIndexChanged(int AIndex) override;
    void DoBorderVisibleChanged(bool AValue) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    void NotifyChange();

    TRange FItemHeight{25, 16, 200, 1};
    bool FIsInterLace = true;
    TAlphaColor FInterlaceColor = 0xFFEEEEEE;
    bool FShowHLine = false;
    // No property sets it: the alternate rows are the odd ones while it is false.
    bool FIsShowHead = false;
    // The row line, a copy of the common picture "HLine_1".
    QImage FSpliterBmp;
};

class TVantBreadCrumbs : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* GAP READ GAP WRITE SetGAP)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // The horizontal space between two items.
    TRange* GAP() { return &FGap; }
    void SetGAP(TRange* AValue);

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    // The size fits the items whether auto size is on or off.
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    // The height of item 0's text, rounded up.
    qreal ItemTextHeight() const;

    TRange FGap{12, 12, 40, 4};
};
