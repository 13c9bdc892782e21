#pragma once
// Kinds that show a position or an amount: the stand-alone horizontal and vertical
// scroll bars (their track is the catalogue's picture, the kind draws the thumb) and the
// progress bar (a framed track filled up to the progress, or covered with a repeated
// stripe).

#include <QBrush>
#include <QImage>
#include <QRectF>

#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

namespace VantBarEnums {
Q_NAMESPACE
// How the progress bar shows its progress: filled up to it, or as an activity stripe
// that ignores it.
enum TVantProgressStyle { MfBar, MfStripe };
Q_ENUM_NS(TVantProgressStyle)
} // namespace VantBarEnums
using namespace VantBarEnums;

// A scroll bar's track (the base draws the catalogue's picture) with a thumb at Progress
// percent along it.
class TVantScrollBar : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)

public:
    using TVantComponent::TVantComponent;

    TRange* Progress() { return &FProgress; }
    virtual void SetProgress(TRange* AValue);

    // The thumb's length and its start after the content's edge, along the bar.
    qreal ThumbLength() const;
    qreal ThumbOffset() const;

    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    // The thumb picture, the size modes and the minimum size of the bar's direction.
    void SetUpBar(bool AVertical);

    TRange FProgress{0, 0, 100, 10};

private:
    qreal BarLength() const { return FVertical ? Height() : Width(); }

    QImage FScrollBmp;
    bool FVertical = false;
};

class TVantHorizontalScrollBar : public TVantScrollBar {
    Q_OBJECT

public:
    using TVantScrollBar::TVantScrollBar;

protected:
    void DoInitialize() override;
};

class TVantVerticalScrollbar : public TVantScrollBar {
    Q_OBJECT

public:
    using TVantScrollBar::TVantScrollBar;
    // Takes only the given range's value.
    void SetProgress(TRange* AValue) override;

protected:
    void DoInitialize() override;
};

// A framed track filled up to Progress percent in the indicator colour, or covered with
// the repeated stripe picture.
class TVantProgressBar : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    Q_PROPERTY(VantBarEnums::TVantProgressStyle BarStyle READ BarStyle WRITE SetBarStyle)
    Q_PROPERTY(TAlphaColor IndicatorColor READ IndicatorColor WRITE SetIndicatorColor)
    Q_PROPERTY(TAlphaColor TrackColor READ TrackColor WRITE SetTrackColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)

public:
    using TVantComponent::TVantComponent;

    TRange* Progress() { return &FProgress; }
    void SetProgress(TRange* AValue);
    TVantProgressStyle BarStyle() const { return FStyle; }
    // Shows or hides Progress and IndicatorColor in the inspector when the style changes.
    void SetBarStyle(TVantProgressStyle AValue);
    TAlphaColor IndicatorColor() const { return FIndicatorColor; }
    void SetIndicatorColor(TAlphaColor AValue);
    TAlphaColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(TAlphaColor AValue);
    // Drops the recoloured frame; it is rebuilt before the next paint.
    void SetBorderColor(TAlphaColor AValue) override;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    void DrawStripes(QPainter& ACanvas, const QRectF& AArea);

    TKindLookPicture FFrame;
    QImage FBorderBmp;
    QImage FProgressThumbBmp;
    // The stripe stretched to the bar's height, the tile of the brush.
    QImage FDrawBmp;
    // The height the stripe tile was made for (the tile is shorter beyond the picture budget).
    int FDrawBmpHeight = 0;
    // Does not exist until the kind's setup: the first XML holds "0".
    TRange FProgress{0, 0, 100, 10};
    TVantProgressStyle FStyle = MfBar;
    TAlphaColor FIndicatorColor = 0xFF999999;
    TAlphaColor FTrackColor = 0xFFFFFFFF;
};
