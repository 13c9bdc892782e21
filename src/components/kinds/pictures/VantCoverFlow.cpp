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

void TVantCoverFlow::SetCoverBitmap(const QImage& APicture)
{
    if (APicture.isNull())
        return;
    FSourceBmp = APicture;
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
    if (!read.Picture.isNull()) {
        FURL = AValue;
        SetCoverBitmap(read.Picture);
    } else if (!HasPicture()) {
        FURL.clear();
    }
    // Otherwise the picture shown keeps its text.
}

void TVantCoverFlow::LoadImage()
{
    const TKindImportedPicture imported = RunKindImportDialog(*this);
    if (!imported.IsEmpty()) {
        SetCoverBitmap(imported.Picture);
        FURL = imported.FilePath;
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

void TVantCoverFlow::PrepareCache()
{
    TVantComponent::PrepareCache();
    if (FFilterBmp.isNull() && HasPicture() && FFilterType != MfNone)
        FFilterBmp = ApplyKindFilter(FSourceBmp, FFilterType, FFilterRanges);
}

void TVantCoverFlow::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (!FBgBmp.IsNull())
        DrawKindPicture(ACanvas, FBgBmp.Bitmap, StripRect());
    if (HasPicture()) {
        const QImage& picture = FFilterType != MfNone && !FFilterBmp.isNull() ? FFilterBmp : FSourceBmp;
        const QRectF cover = FrontCoverRect();
        if (!cover.isEmpty())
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
