#pragma once
// The circular progress bar: a ring track, an arc from twelve o'clock clockwise over
// Progress percent of it, and the percentage written in the middle. It keeps its aspect
// ratio when resized; its own text is not used.

#include "components/VantTextComponent.h"

class TVantCircleProgresser : public TVantTextComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    Q_PROPERTY(TRange* Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(TAlphaColor IndicatorColor READ IndicatorColor WRITE SetIndicatorColor)
    Q_PROPERTY(TAlphaColor TrackColor READ TrackColor WRITE SetTrackColor)
    Q_PROPERTY(TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)

public:
    using TVantTextComponent::TVantTextComponent;

    TRange* Progress() { return &FProgress; }
    void SetProgress(TRange* AValue);
    // The ring's width.
    TRange* Thickness() { return &FThickness; }
    void SetThickness(TRange* AValue);
    TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(TAlphaColor AValue);
    TAlphaColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(TAlphaColor AValue);

    // The circle the pen runs along: centred at (r, r) with r = round(width / 2), its
    // radius r less half the ring's width.
    QRectF RingRect() const;
    // The arc's start (90: twelve o'clock) and its sweep (negative: clockwise), in
    // degrees as QPainter takes them.
    static constexpr qreal ArcStartDegrees = 90;
    qreal ArcSweepDegrees() const { return -FProgress.FValue * 3.6; }
    // The text in the middle: the rounded percentage and "%".
    QString PercentText() const;

    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TRange FProgress{70, 0, 100, 10};
    TRange FThickness{5, 1, 16, 1};
    TAlphaColor FIndicatorColor = 0xFF999999;
    TAlphaColor FTrackColor = 0xFFDDDDDD;
};
