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

    // The picture on the front cover as the store of decoded pictures holds it for its
    // drawing (at least the pixels the cover took on the device it was last drawn on); null
    // without one.
    QImage CoverBitmap() const;
    // The picture's full size as its file's header tells; empty without a picture.
    const QSize& PictureSize() const { return FPictureSize; }
    bool HasPicture() const { return FPictureSize.width() > 0; }
    // The filter's output for the picture at those pixels (the picture itself for MfNone).
    QImage FilterBitmap() const;
    // Where the strip is drawn: the content rectangle, shortened by the scroll bar.
    QRectF StripRect() const;
    // The front cover within the strip, from the look picture's cover coordinates.
    QRectF FrontCoverRect() const;

    // The image import dialog; its picture goes onto the front cover (no undo, no resize).
    Q_INVOKABLE void LoadImage();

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
    // Takes the picture of a read file (one that decoded) as the cover's.
    void SetCoverPicture(const TKindPictureRead& ARead);
    // The pixels of the picture the front cover takes at its own size.
    QSize CoverNeed(const QSize& AFullSize) const;
    // Once the inspector is set up, shows the brush size of the chosen filter.
    void ApplyCoverFilter();

    TKindLookPicture FBgBmp;
    // The picture's file and full size; its pixels come from the store of decoded pictures
    // whenever it is drawn, at the pixels the cover last took on its device.
    QString FPicturePath;
    QSize FPictureSize;
    QSize FCoverNeed;
    QString FURL;
    bool FHasInited = false;
};
