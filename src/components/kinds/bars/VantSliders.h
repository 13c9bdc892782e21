#pragma once
// Kinds drawn as one line or bar that stretches in one direction: the slider, the volume
// slider, the horizontal and vertical sliders, the two splitters and the two rules.

#include <QImage>
#include <QRectF>

#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// A track with a knob at Progress percent; the knob and the track's left part take the
// component's colour.
class TVantSlider : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)

public:
    using TVantComponent::TVantComponent;

    TRange* Progress() { return &FProgress; }
    void SetProgress(TRange* AValue);
    // Drops the recoloured pictures; they are rebuilt before the next paint.
    void SetColor(TAlphaColor AValue) override;

    // Where the knob is drawn, in local coordinates (for the editor and tests).
    QRectF KnobRect() const;
    bool DrawsLeftLine() const;
    bool DrawsRightLine() const;

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    // The knob's centre on the track and the knob's half size.
    qreal KnobCentre() const;
    qreal KnobRadius() const { return Height() / 2; }

    QImage FOriBmpPoint;
    QImage FOriBmpLeft;
    QImage FOriBmpRight;
    QImage FFilterPointBmp;
    QImage FFilterLeftBmp;
    // Does not exist until the kind's own setup: the first XML holds "0".
    bool FHasProgress = false;
    TRange FProgress;
};

// A volume slider picture stretched in its middle, its two ends at their size.
class TVantVolumeSlider : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FVolumeBmp;
};

// A track picture along the component with a thumb picture at Progress percent of the
// free length; a disabled one draws both in grey. TVantHSlider runs left to right,
// TVantVSlider top to bottom.
class TVantTrackSlider : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)

public:
    TVantTrackSlider(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder, bool AVertical);

    TRange* Progress() { return &FProgress; }
    void SetProgress(TRange* AValue);
    // Drops the drawn copies on a change; they are rebuilt for the status before the next
    // paint.
    void SetStatus(TVantComStatus2 AValue) override;
    // Where the thumb is drawn, in local coordinates.
    QRectF ThumbRect() const;
    // The pictures as drawn for the current status (null until the next paint).
    const QImage& DrawnThumb() const { return FThumbTmp; }
    const QImage& DrawnTrack() const { return FTruckTmp; }

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    bool FVertical;
    QImage FTruck;
    QImage FThumb;
    QImage FTruckTmp;
    QImage FThumbTmp;
    TRange FProgress{30, 0, 100, 10};
};

class TVantHSlider : public TVantTrackSlider {
    Q_OBJECT

public:
    TVantHSlider(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
        : TVantTrackSlider(AParentGroup, AComTypeID, AZOrder, false)
    {
    }
};

class TVantVSlider : public TVantTrackSlider {
    Q_OBJECT

public:
    TVantVSlider(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
        : TVantTrackSlider(AParentGroup, AComTypeID, AZOrder, true)
    {
    }
};

// A splitter bar (the catalogue's frame picture) with a centred grip.
class TVantSplitter : public TVantComponent {
    Q_OBJECT

public:
    using TVantComponent::TVantComponent;
    // The grip's rectangle: empty when the grip picture does not fit the component.
    QRectF GetThumbDrawingArea() const;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;

    QImage FSplitterThumb;
};

class TVantHSplitter : public TVantSplitter {
    Q_OBJECT

public:
    using TVantSplitter::TVantSplitter;

protected:
    void DoInitialize() override;
};

class TVantVSplitter : public TVantSplitter {
    Q_OBJECT

public:
    using TVantSplitter::TVantSplitter;

protected:
    void DoInitialize() override;
};

// A rule line in the component's colour.
class TVantRule : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)

public:
    using TVantComponent::TVantComponent;
    // Drops the recoloured line; it is rebuilt before the next paint.
    void SetColor(TAlphaColor AValue) override;
    void PrepareCache() override;

protected:
    QImage FBgBmp;
    QImage FDrawingBmp;
};

class TVantHRule : public TVantRule {
    Q_OBJECT

public:
    using TVantRule::TVantRule;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;

private:
    QRectF FScale9;
};

class TVantVRule : public TVantRule {
    Q_OBJECT

public:
    using TVantRule::TVantRule;
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};
