#include "components/kinds/pictures/VantCoverFlow.h"

#include <QPainter>

#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/ImageFilters.h"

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
    FHasInited = false;
}

// ---------------------------------------------------------------------------------------
// properties

void TVantCoverFlow::ApplyCoverFilter()
{
    FFilterBmp = QImage();
    if (FHasInited)
        ShowKindFilterValues(*this, FFilterType);
}

void TVantCoverFlow::FilterChanged()
{
    ApplyCoverFilter();
    Repaint();
}

void TVantCoverFlow::SetCoverPicture(const TKindPictureRead& ARead, const QImage& APicture)
{
    if (APicture.isNull())
        return;
    FPicturePath = ARead.Path;
    FPictureSize = ARead.Size;
    FCoverBmp = APicture;
    if (FHasInited) {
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
    const QImage picture = KindPictureAt(read, KindPictureNeed(read.Size, FrontCoverRect().size()));
    if (!picture.isNull()) {
        FURL = AValue;
        SetCoverPicture(read, picture);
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
    // The picture is shown from its copy in the temp folder (what the page saves); one
    // that cannot be read there is saved anew.
    QString path = imported.FilePath;
    TKindPictureRead read = ReadKindPicture(path);
    QImage picture = KindPictureAt(read, KindPictureNeed(read.Size, FrontCoverRect().size()));
    if (picture.isNull()) {
        path = SavePictureToTemp(imported.Picture);
        read = ReadKindPicture(path);
        picture = KindPictureAt(read, KindPictureNeed(read.Size, FrontCoverRect().size()));
    }
    if (!picture.isNull()) {
        SetCoverPicture(read, picture);
        FURL = path;
    }
    Repaint();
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
    const QRectF area = StripRect();
    if (FBgBmp.IsNull() || area.width() <= 0 || area.height() <= 0)
        return QRectF();
    const qreal sx = FBgBmp.Bitmap.width() / area.width();
    const qreal sy = FBgBmp.Bitmap.height() / area.height();
    const QRectF& cover = FBgBmp.Scale9;
    return QRectF(QPointF(cover.left() / sx, cover.top() / sy), QPointF(cover.right() / sx, cover.bottom() / sy))
        .translated(area.topLeft());
}

void TVantCoverFlow::PrepareCover(const QSize& ANeeded)
{
    if (!HasPicture())
        return;
    if (KindPictureFallsShort(FCoverBmp, FPictureSize, ANeeded)) {
        const QImage picture = KindPictureAt(FPicturePath, FPictureSize, ANeeded);
        if (!picture.isNull()) {
            FCoverBmp = picture;
            FFilterBmp = QImage();
        }
    }
    if (FFilterBmp.isNull() && !FCoverBmp.isNull() && FFilterType != MfNone) {
        // The strokes keep their size against the picture decoded smaller.
        const float factor = float(FCoverBmp.width()) / float(FPictureSize.width());
        FFilterBmp = ApplyImageFilter(FCoverBmp, FFilterType, FFilterRanges.Pencil.FValue * factor,
                                      FFilterRanges.Sketch.FValue * factor);
    }
}

void TVantCoverFlow::PrepareCache()
{
    TVantComponent::PrepareCache();
    PrepareCover(KindPictureNeed(FPictureSize, FrontCoverRect().size()));
}

void TVantCoverFlow::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (!FBgBmp.IsNull())
        DrawKindPicture(ACanvas, FBgBmp.Bitmap, StripRect());
    const QRectF cover = FrontCoverRect();
    if (HasPicture() && !cover.isEmpty()) {
        // The picture as many pixels as the cover takes on this device (zoom, export scale).
        PrepareCover(KindPictureNeed(FPictureSize, KindDeviceSize(ACanvas, cover.size())));
        const QImage& picture = FFilterType != MfNone && !FFilterBmp.isNull() ? FFilterBmp : FCoverBmp;
        DrawKindPicture(ACanvas, picture, cover);
    }
    if (ShowHorizontalScrollBar()) {
        const qreal w = Width();
        const qreal h = Height();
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
        SetFilterType(filter);
        FFilterRanges.Pencil.FValue = pencil;
        FFilterRanges.Sketch.FValue = sketch;
        FFilterRanges.Pencil.Bound();
        FFilterRanges.Sketch.Bound();
        FFilterBmp = QImage();
    }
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
