#pragma once
// The tree: a static picture of a tree view, one row per text line. The markup at the
// start of a line (read by ParseNodeText) gives the row's depth and whether it is an
// expanded folder, a collapsed folder or a file. Each line is an item with its own link
// and interaction entry whose area is its row; a press on a row in preview selects it.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/lists/ListMarkup.h"

class TVantTree : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;
    using TNodeType = ::TNodeType;
    using TNodeData = ::TNodeData;

    // The row height, measured from the font (0 until measured).
    const TRange& ItemHeight() const { return FItemHeight; }
    float DrawIconSize() const { return FDrawIconSize; }
    // Whether the catalogue frame is drawn (stored as "borderStyle").
    bool IsSkinDrawn() const { return FIsAutoDrawlSkin; }

    void PrepareCache() override;
    void DoBorderVisibleChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void DoTextColorChanged(TAlphaColor AColor) override;
    void SetDefaultText() override;
    // A row's caption without its depth dots and folder brackets.
    QString InteractiveEntryCaption(int AIndex) override;

protected:
    void DoInitialize() override;

private:
    // The catalogue pictures: file, minus box, plus box.
    TKindLookPicture FFile;
    TKindLookPicture FSquaredMinus;
    TKindLookPicture FSquaredPlus;
    // Their copies in the text colour and in light grey; null until PrepareCache.
    QImage FDrawingFileBmp;
    QImage FDrawingSquaredMinusBmp;
    QImage FDrawingSquaredPlusBmp;
    QImage FDrawingDisableFileBmp;
    QImage FDrawingDisableSquareMinusBmp;
    QImage FDrawingDisableSquaredPlusBmp;
    TRange FItemHeight{0, 16, 180, 1};
    TNodeData FCommonNodeData;
    float FDrawIconSize = 20;
};
