/*
 * Draws the strip of covers from a look picture and lays the user's picture, filtered, over the
 * front cover. Of that picture it keeps the path, the full size and the pixel size last needed;
 * the pixels are fetched again whenever they are asked for. SetURL and LoadImage both hand a
 * picture that could be read to SetCoverPicture, which updates these fields and repaints.
 * Inspector rows are left alone by these paths until UpdateInspectorProps has run once and set
 * FHasInited.
 */
#include "components/kinds/pictures/VantCoverFlow.h"

#include <QPainter>

#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"

TVantCoverFlow::TVantCoverFlow(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantCoverFlow::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSize(QSizeF(482, 197));
    FIsAutoDrawlSkin = false;
    FBgBmp = GetKindLookPicture(FModel, 0);
    FFilterType = MfNone;
    // Holds back the inspector changes of ApplyCoverFilter and SetCoverPicture until
    // UpdateInspectorProps has run.
    FHasInited = false;
}

// ---------------------------------------------------------------------------------------
// properties

void TVantCoverFlow::ApplyCoverFilter()
{
    // Nothing is lost by skipping this early: UpdateInspectorProps shows the same filter values
    // itself once there is a picture.
    if (FHasInited)
        ShowKindFilterValues(*this, FFilterType);
}

void TVantCoverFlow::FilterChanged()
{
    // No filtered picture is held here, so a repaint is enough to fetch the output of the new
    // filter.
    ApplyCoverFilter();
    Repaint();
}

QSize TVantCoverFlow::CoverNeed(const QSize& AFullSize) const
{
    // A first estimate from the cover's size in component units; DrawFace replaces it with the
    // pixels the device really takes.
    return KindPictureNeed(AFullSize, FrontCoverRect().size());
}

void TVantCoverFlow::SetCoverPicture(const TKindPictureRead& ARead)
{
    FPicturePath = ARead.Path;
    FPictureSize = ARead.Size;
    FCoverNeed = CoverNeed(ARead.Size);
    if (FHasInited) {
        // UpdateInspectorProps hides this row while there is no picture, so the first picture has
        // to bring it back.
        SetInspectorPropVisible(VantProps::FilterType, true);
        DispatchKindChanges(*this, {VantProps::Width});
    }
    ApplyCoverFilter();
    Repaint();
}

void TVantCoverFlow::SetURL(const QString& AValue)
{
    if (AValue == FURL)
        return;
    const TKindPictureRead read = ReadKindPicture(AValue);
    // The pixels must decode too, not just the size. A text that fails is not stored, so setting
    // it again later reads the file anew.
    if (!KindPictureAt(read, CoverNeed(read.Size)).isNull()) {
        FURL = AValue;
        SetCoverPicture(read);
    } else if (!HasPicture()) {
        FURL.clear();
    }
    // Otherwise the picture shown keeps its text.
}

void TVantCoverFlow::LoadImage()
{
    const TKindImportedPicture imported = RunKindImportDialog(*this);
    if (imported.IsEmpty())
        return;
    QString path;
    const TKindPictureRead read = ReadImportedPicture(
        imported, [this](const QSize& ASize) { return CoverNeed(ASize); }, path);
    if (read.IsPicture()) {
        SetCoverPicture(read);
        // Stored directly: going through SetURL would read the file a second time.
        FURL = path;
    }
    Repaint();
}

QImage TVantCoverFlow::CoverBitmap() const
{
    return HasPicture() ? KindPictureAt(FPicturePath, FPictureSize, FCoverNeed) : QImage();
}

QImage TVantCoverFlow::FilterBitmap() const
{
    return HasPicture() ? KindFilteredPicture(FPicturePath, FPictureSize, FCoverNeed, FFilterType, FFilterRanges)
                        : QImage();
}

// ---------------------------------------------------------------------------------------
// drawing

QRectF TVantCoverFlow::StripRect() const
{
    QRectF area = GetContentRect();
    if (ShowHorizontalScrollBar())
        area.setBottom(area.bottom() - (GetScrollBarWidth() + 2));
    return area;
}

QRectF TVantCoverFlow::FrontCoverRect() const
{
    // Both sides of the strip are divisors of the mapping below once inverted, so an empty strip
    // or a missing look picture gives an empty rectangle, and DrawFace then skips the cover.
    const QRectF area = StripRect();
    if (FBgBmp.IsNull() || area.width() <= 0 || area.height() <= 0)
        return QRectF();
    // Picture pixels per unit of the strip. Scale9 holds the cover's edges in picture pixels, so
    // dividing gives strip units: a picture 964 wide on a strip 482 wide gives 2, and an edge at
    // 300 lands at 150 from the strip's left.
    const qreal sx = FBgBmp.Bitmap.width() / area.width();
    const qreal sy = FBgBmp.Bitmap.height() / area.height();
    const QRectF& cover = FBgBmp.Scale9;
    return QRectF(QPointF(cover.left() / sx, cover.top() / sy), QPointF(cover.right() / sx, cover.bottom() / sy))
        .translated(area.topLeft());
}

void TVantCoverFlow::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (!FBgBmp.IsNull())
        DrawKindPicture(ACanvas, FBgBmp.Bitmap, StripRect());
    const QRectF cover = FrontCoverRect();
    if (HasPicture() && !cover.isEmpty()) {
        // The picture at as many pixels as the cover takes on this device (zoom, pixel ratio,
        // the export's or print's scale), asked of the store at each paint.
        FCoverNeed = KindPictureNeed(FPictureSize, KindDeviceSize(ACanvas, cover.size()));
        // FilterBitmap reads FCoverNeed, so the need must be set before this call.
        const QImage picture = FilterBitmap();
        if (!picture.isNull())
            DrawKindPicture(ACanvas, picture, cover);
    }
    if (ShowHorizontalScrollBar()) {
        const qreal w = Width();
        const qreal h = Height();
        // The middle two thirds of the width and the lowest 14 units: at 482 by 197 the bar runs
        // from about 80.3 to 401.7 across and 183 to 197 down. Set at each paint, so it follows a
        // resize.
        SetHorizontalScrollBarRect(QRectF(QPointF(w / 6, h - 14), QPointF(5 * w / 6, h)));
    }
}

// ---------------------------------------------------------------------------------------
// inspector and element

void TVantCoverFlow::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::HScrollProgress, ShowHorizontalScrollBar());
    if (!HasPicture()) {
        for (const QString& name : {VantProps::FilterType, VantProps::FilterPencilValue, VantProps::FilterSketchValue})
            SetInspectorPropVisible(name, false);
    } else {
        ShowKindFilterValues(*this, FFilterType);
    }
    // Set last; from here on a change of picture or filter updates the inspector rows at once.
    FHasInited = true;
}

void TVantCoverFlow::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFilter(props, FFilterType, &FFilterRanges);
    WriteKindPictureURL(props, FURL);
}

void TVantCoverFlow::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    TImageFilter filter = MfNone;
    float pencil = 0;
    float sketch = 0;
    if (ReadKindFilter(props, filter, pencil, sketch)) {
        // If no filter could be read, the present filter and both brush sizes stay as they are.
        SetFilterType(filter);
        FFilterRanges.Pencil.FValue = pencil;
        FFilterRanges.Sketch.FValue = sketch;
        // The values were written straight into the ranges, so the limits have to be applied by
        // hand.
        FFilterRanges.Pencil.Bound();
        FFilterRanges.Sketch.Bound();
    }
    // Read last, so the filter is already in place when the picture is taken over.
    SetURL(XmlChildText(props, VantComXml::URL));
}

void TVantCoverFlow::DoDoubleClickBySel()
{
    TVantComponent::DoDoubleClickBySel();
    LoadImage();
}

bool TVantCoverFlow::DoExecuteReturn()
{
    DoDoubleClickBySel();
    return true;
}
