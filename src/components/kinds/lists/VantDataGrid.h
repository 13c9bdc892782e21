#pragma once
// The data grid: a table drawn from the text, one row per line and one cell per
// comma-separated item, the first row the header. Header cells may end in sort marks,
// cells may be check or radio marks, and a closing line in braces gives the columns'
// weights and alignments (all read by the routines of ListMarkup.h). Each row is an item
// with its own link and interaction entry; a press on a row in preview selects it.

#include <array>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/lists/ListMarkup.h"

class TVantDataGrid : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(TAlphaColor InterlaceColor READ InterlaceColor WRITE SetInterlaceColor)
    Q_PROPERTY(bool IsInterlace READ IsInterlace WRITE SetIsInterlace)
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(bool ShowVLine READ ShowVLine WRITE SetShowVLine)
    Q_PROPERTY(bool ShowHLine READ ShowHLine WRITE SetShowHLine)
    Q_PROPERTY(bool IsShowHead READ IsShowHead WRITE SetIsShowHead)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TAlphaColor InterlaceColor() const { return FInterlaceColor; }
    void SetInterlaceColor(TAlphaColor AValue);
    bool IsInterlace() const { return FIsInterLace; }
    void SetIsInterlace(bool AValue);
    TRange* ItemHeight() { return &FItemHeight; }
    // Copies the range and repaints.
    void SetItemHeight(TRange* AValue);
    bool ShowVLine() const { return FShowVline; }
    void SetShowVLine(bool AValue);
    bool ShowHLine() const { return FShowHLine; }
    void SetShowHLine(bool AValue);
    bool IsShowHead() const { return FShowHeader; }
    void SetIsShowHead(bool AValue);

    // The layout of the last measuring.
    int RowCount() const { return FRowCount; }
    int ColumnCount() const { return FColumnCount; }
    const QList<int>& CellWidths() const { return FCellWidth; }
    const QList<int>& RowHeights() const { return FRowHeight; }
    const TGridColumns& Columns() const { return FColumns; }
    const QList<QStringList>& CellItems() const { return FCellItems; }
    // The width column AIndex takes at the current width.
    int ColumnWidth(int AIndex) const;

    void PrepareCache() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    // A row's words: its cells without sort, check and radio marks.
    QString InteractiveEntryCaption(int AIndex) override;

protected:
    void DoInitialize() override;

private:
    int Padding() const;
    int RoundedItemHeight() const;
    void DrawHLine(QPainter& ACanvas, qreal AY) const;
    void DrawMark(QPainter& ACanvas, TGridCellMark AMark, const QRectF& ARect) const;
    THoriAlign ColumnAlign(int AColumn) const;
    void DrawDataCell(QPainter& ACanvas, const QString& AText, int AColumn, qreal AX, qreal AHeight, qreal AY) const;
    void DrawHeaderCell(QPainter& ACanvas, const QString& AText, int AColumn, qreal AX, qreal ABand) const;

    // Catalogue pictures: 0 border, 1 up, 2 down, 3 check box, 4 ticked, 5 radio, 6 chosen.
    std::array<TKindLookPicture, 7> FPictures;
    QImage FVLineBmp;
    QImage FHLineBmp;
    TAlphaColor FInterlaceColor = 0xFFEEEEEE;
    bool FIsInterLace = true;
    TRange FItemHeight{25, 16, 200, 1};
    bool FShowVline = true;
    bool FShowHLine = false;
    bool FShowHeader = true;
    QList<int> FCellWidth;
    QList<int> FRowHeight;
    QList<QStringList> FCellItems;
    int FRowCount = 0;
    int FColumnCount = 0;
    TGridColumns FColumns;
};
