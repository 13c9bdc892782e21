#pragma once
// The cover flow: a strip of tilted covers with a picture of the user's choice on the
// front cover, through the image's artistic filters, and an optional scroll bar below.

#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/pictures/VantPictureKinds.h"

class TVantCoverFlow : public TVantComponent, public TKindFilterProps {
    Q_OBJECT
    Q_PROPERTY(bool ShowHorizontalScrollBar READ ShowHorizontalScrollBar WRITE SetShowHorizontalScrollBar)
    Q_PROPERTY(TRange* HScrollProgress READ HScrollProgress WRITE SetHScrollProgress)
    Q_PROPERTY(TRange* FilterSketchValue READ FilterSketchValue WRITE SetFilterSketchValue)
    Q_PROPERTY(TRange* FilterPencilValue READ FilterPencilValue WRITE SetFilterPencilValue)
    Q_PROPERTY(TImageFilter FilterType READ FilterType WRITE SetFilterType)

public:
    TVantCoverFlow(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // The picture's text (written to the element, not published). A text that names no
    // readable picture keeps the picture shown and its text.
    const QString& URL() const { return FURL; }
    void SetURL(const QString& AValue);

    // The picture on the front cover as decoded for its drawing (at least the pixels the
    // cover takes on the device it was last drawn on); null without one.
    const QImage& CoverBitmap() const { return FCoverBmp; }
    // The picture's full size as its file's header tells; empty without a picture.
    const QSize& PictureSize() const { return FPictureSize; }
    bool HasPicture() const { return FPictureSize.width() > 0; }
    // The filter's output for the picture (built before the next paint).
    const QImage& FilterBitmap() const { return FFilterBmp; }
    // Where the strip is drawn: the content rectangle, shortened by the scroll bar.
    QRectF StripRect() const;
    // The front cover within the strip, from the look picture's cover coordinates.
    QRectF FrontCoverRect() const;

    // The image import dialog; its picture goes onto the front cover (no undo, no resize).
    Q_INVOKABLE void LoadImage();

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoDoubleClickBySel() override;
    bool DoExecuteReturn() override;

protected:
    void DoInitialize() override;
    void FilterChanged() override;

private:
    void SetCoverPicture(const TKindPictureRead& ARead, const QImage& APicture);
    // Takes the picture at ANeeded pixels or more when the one held falls short, and
    // filters it.
    void PrepareCover(const QSize& ANeeded);
    // Drops the filter's output and, once the inspector is set up, shows the brush size
    // of the chosen filter.
    void ApplyCoverFilter();

    TKindLookPicture FBgBmp;
    QString FPicturePath;
    QSize FPictureSize;
    QImage FCoverBmp;
    QImage FFilterBmp;
    QString FURL;
    bool FHasInited = false;
};
