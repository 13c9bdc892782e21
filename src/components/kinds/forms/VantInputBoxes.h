#pragma once
// Single-line input boxes whose text is the component text, on one line: the search box
// (a capsule with a magnifier at its left end, its own three-valued status and an
// optional automatic size), the numeric stepper (a number box with up and down arrows at
// its right end, the text right-aligned) and the date picker (a date field with a
// calendar square at its right end).

#include <QPen>

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantSearchBox : public TVantStyleTextComponent {
    Q_OBJECT
    // Takes the place of the base's two-valued status.
    Q_PROPERTY(TVantComStatus1 Status READ Status WRITE SetStatus)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantStyleTextComponent::SetStatus;
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TVantComStatus1 Status() const { return FStatus; }
    void SetStatus(TVantComStatus1 AValue);
    // The radius of the capsule's corners: half the smaller side.
    qreal CornerRadius() const;
    // The lowest height of the automatic size: the height the box was made with.
    float DefaultHeight() const { return FDefaultHeight; }
    const QPen& Stroke() const { return FStroke; }

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoMeasureSize() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void SetDefaultText() override;
    void ResetText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TVantComStatus1 FStatus = CsEnabled;
    QPen FStroke;
    // "Search.png", the magnifier, and its copy in the status's colour (null until
    // PrepareCache makes it).
    TKindLookPicture FIconBmp;
    QImage FIconDrawingBmp;
    float FDefaultHeight = 0;
};

// The framed boxes of plain text components: a frame recoloured to a line colour,
// published with the text settings.
class TVantFramedTextBox : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)

public:
    using TVantTextComponent::TVantTextComponent;

    // Drops the recoloured pictures and repaints.
    void SetBorderColor(TAlphaColor AValue) override;
    void LoadLookFromModel() override;
    void PrepareCache() override;

protected:
    // The colour the frame is drawn in.
    virtual TAlphaColor FrameColor() const { return BorderColor(); }
    virtual void DropPictures() { FBorderBmp = QImage(); }

    // Look picture 0, "Canvas.png", and its copy in the frame colour.
    TKindLookPicture FFramePicture;
    QImage FBorderBmp;
};

class TVantNumericStepper : public TVantFramedTextBox {
    Q_OBJECT

public:
    using TVantFramedTextBox::TVantFramedTextBox;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;
    // Pale unless enabled.
    TAlphaColor FrameColor() const override;
    void DropPictures() override;

private:
    // The common vertical line in the frame colour, and the arrows.
    QImage FSpliteBmp;
    TKindLookPicture FBtnBmp;
};

class TVantDateTimePicker : public TVantFramedTextBox {
    Q_OBJECT

public:
    using TVantFramedTextBox::TVantFramedTextBox;

    // The calendar square: as high as the box, at most 64, centred at the right end.
    QRectF CalendarRect() const;

    void DrawFace(QPainter& ACanvas) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FCalendarThumb;
};
