#pragma once
// Three kinds that frame or mark a page: the letter index at the side of a phone list (A
// to Z in equal cells), the browser window (a frame with a title and an address line
// from the text) and the line chart (the catalogue's chart with a pair of axes).

#include <QPainterPath>

#include "components/VantComponent.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantLetterNavigation : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantComponent::TVantComponent;

    const QString& Letters() const { return FText; }
    // The letters' size in pixels and the height of a cell.
    int LetterSize() const;
    qreal CellHeight() const;

    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;

private:
    QString FText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
};

class TVantBrowserWindow : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ShowVerticalScrollBar READ ShowVerticalScrollBar WRITE SetShowVerticalScrollBar)
    Q_PROPERTY(TRange* VScrollProgress READ VScrollProgress WRITE SetVScrollProgress)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)

public:
    using TVantTextComponent::TVantTextComponent;

    // The address box and the scroll bar's place of the current look at the current size.
    QRectF AddressRect() const;
    QRectF ScrollBarRect() const;

    QRectF GetSnapAlignInnerRect() const override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    // The scroll value is offered only while the scroll bar is shown.
    void UpdateInspectorProps() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    // A rectangle text of the look's array ("url_rect", "vscrollbar_rect").
    QRectF LookRect(const char* AKey) const;

    TKindLookPicture FSkin;
};

class TVantLineChart : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;

    // The axes: up the left edge and along the bottom, 1 pixel in.
    QPainterPath AxesPath() const;

    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};
