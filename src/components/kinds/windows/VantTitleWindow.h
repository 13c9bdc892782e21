#pragma once
// The title window: a desktop window drawn from the catalogue's frame, a grey title band
// with the caption and optional minimise, maximise and close marks, a grey bottom band,
// an optional drag mark in the bottom-right corner and an optional vertical scroll bar
// between the bands.

#include <array>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantTitleWindow : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(bool ShowDrag READ ShowDrag WRITE SetShowDrag)
    Q_PROPERTY(bool ShowMin READ ShowMin WRITE SetShowMin)
    Q_PROPERTY(bool ShowMax READ ShowMax WRITE SetShowMax)
    Q_PROPERTY(bool ShowClose READ ShowClose WRITE SetShowClose)
    Q_PROPERTY(TRange* TopHeight READ TopHeight WRITE SetTopHeight)
    Q_PROPERTY(TRange* BottomHeight READ BottomHeight WRITE SetBottomHeight)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)

public:
    // The marks, in the order of the catalogue's pictures.
    enum TWindowMark { WmMin, WmMax, WmClose, WmDrag };

    using TVantTextComponent::TVantTextComponent;

    bool ShowMin() const { return FShowMarks[WmMin]; }
    void SetShowMin(bool AValue) { SetShowMark(WmMin, AValue); }
    bool ShowMax() const { return FShowMarks[WmMax]; }
    void SetShowMax(bool AValue) { SetShowMark(WmMax, AValue); }
    bool ShowClose() const { return FShowMarks[WmClose]; }
    void SetShowClose(bool AValue) { SetShowMark(WmClose, AValue); }
    bool ShowDrag() const { return FShowMarks[WmDrag]; }
    void SetShowDrag(bool AValue) { SetShowMark(WmDrag, AValue); }
    TRange* TopHeight() { return &FTopHeight; }
    // Copies the range and repaints.
    void SetTopHeight(TRange* AValue);
    TRange* BottomHeight() { return &FBottomHeight; }
    void SetBottomHeight(TRange* AValue);

    // Where a mark is drawn at the current size and settings; empty when it is not shown
    // or the look lacks its picture.
    QRectF MarkRect(TWindowMark AMark) const;
    // The caption's rectangle: from the left margin to the leftmost shown title mark.
    QRectF CaptionRect() const;
    // The title band and the bottom band as filled.
    QRectF TitleBandRect() const;
    QRectF BottomBandRect() const;

    QRectF GetSnapAlignInnerRect() const override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    // The scroll value is offered only while the scroll bar is shown.
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoTextChanged(const QString& AText) override;
    // The caption "窗体".
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    void SetShowMark(TWindowMark AMark, bool AValue);
    // The left edge of the caption: what the title marks leave, from the right.
    qreal TitleMarksLeft() const;

    std::array<TKindLookPicture, 4> FMarks;
    std::array<bool, 4> FShowMarks{false, false, false, false};
    TRange FTopHeight{30, 20, 60, 1};
    TRange FBottomHeight{24, 0, 40, 1};
    // 0 in the sketch look, 0.5 in the wireframe look, and the stroke's thickness.
    qreal FOffset = 0;
    qreal FThickness = 2;
};
