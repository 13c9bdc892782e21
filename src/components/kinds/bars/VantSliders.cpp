/*
 * Draws sliders, splitter bars and rule lines by placing and stretching pictures loaded once in
 * DoInitialize. Where a picture is tinted, the original is kept and a second image holds the
 * tinted copy: SetColor or SetStatus empties the copy, PrepareCache remakes it, and DrawFace reads
 * it. Changing an original or its tint without emptying the copy would leave the old look on
 * screen. Positions are worked out from the current size and progress at each paint, so a resize
 * or a new value needs no cache work.
 */
#include "components/kinds/bars/VantSliders.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor SliderSketchColor = 0xFF444444;
constexpr TAlphaColor SliderWireframeColor = 0xFF41C7DB;
// The sketch colour shown in the wireframe look, and back.
constexpr TAlphaColor SliderWireframeOpenedColor = 0xFF33B5E5;
constexpr float SliderDefaultProgress = 30;

// For kinds that need only the bitmap; those that also use the picture's Scale9 call
// GetKindLookPicture themselves.
QImage KindLookBitmap(const TVantComModel* AModel, int AIndex)
{
    return GetKindLookPicture(AModel, AIndex).Bitmap;
}

} // namespace

// =======================================================================================
// TVantSlider

void TVantSlider::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSize(QSizeF(240, 26));
    SetMinSize(QSizeF(29, 26));
    SetSizeModes(TComSizeModes{SmHori});
    FOriBmpPoint = KindLookBitmap(FModel, 0);
    FOriBmpLeft = KindLookBitmap(FModel, 1);
    FOriBmpRight = KindLookBitmap(FModel, 2);
    FProgress = TRange(SliderDefaultProgress, 0, 100, 10);
    // Until this is set, PropertyToXML writes 0 for the progress instead of the field's value.
    FHasProgress = true;
    SetColor(IsSketchLook() ? SliderSketchColor : SliderWireframeColor);
}

void TVantSlider::SetProgress(TRange* AValue)
{
    FProgress.CopyFrom(AValue);
    Repaint();
}

void TVantSlider::SetColor(TAlphaColor AValue)
{
    TVantComponent::SetColor(AValue);
    // Only the knob and the line to its left carry the slider's colour. The right line is drawn
    // from its original picture, so it has no tinted copy to drop.
    FFilterPointBmp = QImage();
    FFilterLeftBmp = QImage();
}

void TVantSlider::PrepareCache()
{
    TVantComponent::PrepareCache();
    // Each copy is made only if it is empty and its original exists; a missing picture stays null
    // and DrawFace leaves that part out.
    if (FFilterPointBmp.isNull() && !FOriBmpPoint.isNull())
        FFilterPointBmp = ChangeBitmapColor(FOriBmpPoint, Color());
    if (FFilterLeftBmp.isNull() && !FOriBmpLeft.isNull())
        FFilterLeftBmp = ChangeBitmapColor(FOriBmpLeft, Color());
}

qreal TVantSlider::KnobCentre() const
{
    const qreal track = GetContentRect().width();
    const qreal r = KnobRadius();
    // The centre is kept one radius away from both ends so the knob stays inside the track. With a
    // track of 240 and, say, a radius of 13, the value 0 gives 13, 30 gives 72 and 100 gives 227.
    qreal x = track * FProgress.FValue / 100;
    x = std::max(x, r);
    // The right limit is applied last, so it wins when the track is shorter than two radii.
    return std::min(x, track - r);
}

QRectF TVantSlider::KnobRect() const
{
    const qreal x = KnobCentre();
    const qreal r = KnobRadius();
    // The sides are cut to whole units, while KnobCentre() keeps its fraction for the ends of the
    // lines. The knob takes the full height.
    return Ltrb(std::trunc(x - r), 0, std::trunc(x + r), Height());
}

bool TVantSlider::DrawsLeftLine() const
{
    // Exact comparison is enough here, because KnobCentre() returns the radius itself when it
    // clamps to the left end. With a radius of 13 on a track of 240, values up to about 5.4 draw
    // no left line.
    return KnobCentre() != KnobRadius();
}

bool TVantSlider::DrawsRightLine() const
{
    // The right limit is computed by the same expression in KnobCentre(), so a clamped centre
    // compares equal.
    return KnobCentre() != GetContentRect().width() - KnobRadius();
}

void TVantSlider::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const qreal track = GetContentRect().width();
    const qreal x = KnobCentre();
    const qreal mid = Height() / 2;
    if (DrawsLeftLine() && !FFilterLeftBmp.isNull()) {
        const qreal h = FFilterLeftBmp.height();
        // Both lines keep their picture's height around the middle and meet at the knob's centre.
        // The knob is drawn after them and covers the joint.
        DrawKindPicture(ACanvas, FFilterLeftBmp, Ltrb(0, mid - h / 2, x, mid + h / 2));
    }
    if (DrawsRightLine() && !FOriBmpRight.isNull()) {
        const qreal h = FOriBmpRight.height();
        DrawKindPicture(ACanvas, FOriBmpRight, Ltrb(x, mid - h / 2, track, mid + h / 2));
    }
    if (!FFilterPointBmp.isNull())
        DrawKindPicture(ACanvas, FFilterPointBmp, KnobRect());
}

void TVantSlider::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        WriteKindFloat(props, VantComXml::Progress, FHasProgress ? FProgress.FValue : 0);
}

void TVantSlider::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // A missing or empty element keeps the progress set up earlier.
    if (props && !XmlChildText(props, VantComXml::Progress).isEmpty()) {
        TRange range = FProgress;
        range.FValue = ReadKindKeptFloat(props, VantComXml::Progress, 0);
        SetProgress(&range);
    }
    // The untouched colour of one look becomes that of the other.
    if (!IsSketchLook() && Color() == SliderSketchColor)
        SetColor(SliderWireframeOpenedColor);
    else if (IsSketchLook() && Color() == SliderWireframeOpenedColor)
        SetColor(SliderSketchColor);
}

// =======================================================================================
// TVantVolumeSlider

void TVantVolumeSlider::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSizeModes(TComSizeModes{SmHori});
    FVolumeBmp = GetKindLookPicture(FModel, 0);
    // The size follows the picture, pixel for pixel; without one, the size from the base setup
    // stays and DrawFace adds nothing of its own.
    if (!FVolumeBmp.IsNull())
        SetSize(QSizeF(FVolumeBmp.Bitmap.size()));
}

void TVantVolumeSlider::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (FVolumeBmp.IsNull())
        return;
    // The picture's own Scale9 gives the two cut positions along the line, where the track slider
    // below uses a fixed distance from each end.
    DrawLineWithBitmap(&ACanvas, FVolumeBmp.Bitmap, LocalRect(), static_cast<int>(FVolumeBmp.Scale9.left()),
                       static_cast<int>(FVolumeBmp.Scale9.right()), false, 1, false);
}

// =======================================================================================
// TVantTrackSlider

namespace {

constexpr TAlphaColor TrackSliderDisabledColor = 0xFFCCCCCC;
// The track's ends that keep their size.
constexpr int TrackSliderEnd = 5;
// Shared by saving and loading, so the two cannot drift apart.
constexpr char TrackSliderStateElement[] = "state";

} // namespace

// The direction is fixed at construction because DoInitialize already needs it for the size modes,
// the minimum size and the starting size.
TVantTrackSlider::TVantTrackSlider(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder, bool AVertical)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder), FVertical(AVertical)
{
}

void TVantTrackSlider::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSizeModes(FVertical ? TComSizeModes{SmVert} : TComSizeModes{SmHori});
    SetMinSize(FVertical ? QSizeF(15, 50) : QSizeF(50, 15));
    FCanDrawModelSkin = false;
    FThumb = KindLookBitmap(FModel, 0);
    FTruck = KindLookBitmap(FModel, 1);
    FProgress = TRange(SliderDefaultProgress, 0, 100, 10);
    SetSize(FVertical ? QSizeF(15, 200) : QSizeF(200, 15));
}

void TVantTrackSlider::SetProgress(TRange* AValue)
{
    FProgress.CopyFrom(AValue);
    Repaint();
}

void TVantTrackSlider::SetStatus(TVantComStatus2 AValue)
{
    // An unchanged status keeps the cached pictures. A new one has to drop both, since
    // PrepareCache fills only empty ones.
    if (AValue == Status())
        return;
    TVantComponent::SetStatus(AValue);
    FThumbTmp = QImage();
    FTruckTmp = QImage();
}

void TVantTrackSlider::PrepareCache()
{
    TVantComponent::PrepareCache();
    const bool disabled = Status() == MsDisabled;
    // An enabled slider shares the original image, which costs no pixel copy with QImage; only the
    // disabled look needs a recoloured one.
    if (FThumbTmp.isNull() && !FThumb.isNull())
        FThumbTmp = disabled ? ChangeBitmapColor(FThumb, TrackSliderDisabledColor) : FThumb;
    if (FTruckTmp.isNull() && !FTruck.isNull())
        FTruckTmp = disabled ? ChangeBitmapColor(FTruck, TrackSliderDisabledColor) : FTruck;
}

QRectF TVantTrackSlider::ThumbRect() const
{
    // The original picture is measured, not the cached one, so the rectangle is right even before
    // PrepareCache has run. The size is in device-independent units, to match Width() and
    // Height().
    const QSizeF thumb = FThumb.deviceIndependentSize();
    if (FVertical) {
        const qreal offset = (Height() - thumb.height()) * FProgress.FValue / 100;
        return Ltrb(0, offset, Width(), offset + thumb.height());
    }
    // The travel is the length less the thumb, so the thumb ends exactly at the edge at 100. On a
    // slider of 200 with a thumb of 15, the value 30 gives 55.5 and 100 gives 185.
    const qreal offset = (Width() - thumb.width()) * FProgress.FValue / 100;
    return Ltrb(offset, 0, offset + thumb.width(), Height());
}

void TVantTrackSlider::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    // Without a thumb picture the track is left out as well.
    if (FThumbTmp.isNull())
        return;
    if (!FTruckTmp.isNull()) {
        // The second cut is counted from the picture's far end: a track picture 20 long is cut at
        // 5 and 15.
        const int length = FVertical ? FTruckTmp.height() : FTruckTmp.width();
        DrawLineWithBitmap(&ACanvas, FTruckTmp, LocalRect(), TrackSliderEnd, length - TrackSliderEnd, FVertical, 1,
                           false);
    }
    DrawKindPicture(ACanvas, FThumbTmp, ThumbRect());
}

void TVantTrackSlider::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    // The properties node is created if the base has not written one, so progress and status are
    // saved in either case.
    pugi::xml_node props = XmlForceChild(ANode, "controlProperties");
    WriteKindFloat(props, VantComXml::Progress, FProgress.FValue);
    XmlSetChildText(props, TrackSliderStateElement, EnumValueName(Status()));
}

void TVantTrackSlider::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    TRange range = FProgress;
    range.FValue = ReadKindKeptFloat(props, VantComXml::Progress, 0);
    // The copied range keeps the slider's limits and step and changes only the value.
    SetProgress(&range);
    // A missing or unknown status keeps the current one.
    SetStatus(ReadKindEnum(props, TrackSliderStateElement, Status()));
}

// =======================================================================================
// Splitters

void TVantSplitter::DoInitialize()
{
    TVantComponent::DoInitialize();
    FSplitterThumb = KindLookBitmap(FModel, 0);
}

void TVantHSplitter::DoInitialize()
{
    // The base setup loads the grip picture; the two directions differ only in size and size
    // modes.
    TVantSplitter::DoInitialize();
    SetSize(QSizeF(180, 10));
    SetSizeModes(TComSizeModes{SmHori});
}

void TVantVSplitter::DoInitialize()
{
    TVantSplitter::DoInitialize();
    SetSize(QSizeF(10, 180));
    SetSizeModes(TComSizeModes{SmVert});
}

QRectF TVantSplitter::GetThumbDrawingArea() const
{
    const QRectF local = LocalRect();
    // A grip that is missing or larger than the splitter in either direction gives an empty
    // rectangle, which DrawFace takes as a sign to draw none.
    if (FSplitterThumb.isNull() || FSplitterThumb.width() > local.width() || FSplitterThumb.height() > local.height())
        return QRectF();
    const QPointF c = local.center();
    // The halves are whole numbers, so an odd picture loses one unit: 21 wide is drawn 20 wide. On
    // a splitter of 180 by 10, a grip of 20 by 4 covers (80, 3) to (100, 7).
    const int hw = FSplitterThumb.width() / 2;
    const int hh = FSplitterThumb.height() / 2;
    return Ltrb(c.x() - hw, c.y() - hh, c.x() + hw, c.y() + hh);
}

void TVantSplitter::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QRectF grip = GetThumbDrawingArea();
    // An empty rectangle has its right edge at 0, while a grip that fits ends right of the
    // splitter's centre and so above 0.
    if (grip.right() != 0)
        DrawKindPicture(ACanvas, FSplitterThumb, grip);
}

// =======================================================================================
// Rules

void TVantRule::SetColor(TAlphaColor AValue)
{
    TVantComponent::SetColor(AValue);
    // Emptying the copy makes PrepareCache tint FBgBmp again in the new colour.
    FDrawingBmp = QImage();
}

void TVantRule::PrepareCache()
{
    TVantComponent::PrepareCache();
    // FBgBmp is filled by the derived rules in their DoInitialize; while it is null there is
    // nothing to tint and DrawFace stops early.
    if (FDrawingBmp.isNull() && !FBgBmp.isNull())
        FDrawingBmp = ChangeBitmapColor(FBgBmp, Color());
}

void TVantHRule::DoInitialize()
{
    TVantRule::DoInitialize();
    FCanDrawModelSkin = false;
    SetSizeModes(TComSizeModes{SmHori});
    const TKindLookPicture picture = GetKindLookPicture(FModel, 0);
    FBgBmp = picture.Bitmap;
    FScale9 = picture.Scale9;
    SetSize(QSizeF(120, 12));
}

void TVantHRule::DrawFace(QPainter& ACanvas)
{
    TVantRule::DrawFace(ACanvas);
    if (FDrawingBmp.isNull())
        return;
    const qreal ph = FDrawingBmp.height();
    // The picture keeps its own height and is centred, only its width following the rule: in a
    // height of 12, a picture 4 high starts at 4.
    const qreal y0 = (Height() - ph) / 2;
    DrawBitmapWithScale9(ACanvas, FDrawingBmp, FScale9, AllSides, false, false, true, false, true,
                         QRectF(0, y0, Width(), ph), 1);
}

void TVantVRule::DoInitialize()
{
    TVantRule::DoInitialize();
    // The vertical rule takes the model's asset picture, not a look picture, so it has no Scale9
    // and DrawFace cuts at fixed rows. A missing model or asset leaves the rule without a picture.
    if (FModel && FModel->AssetBmp)
        FBgBmp = *FModel->AssetBmp;
    FCanDrawModelSkin = false;
    SetMinSize(QSizeF(10, 10));
    SetSizeModes(TComSizeModes{SmVert});
    SetSize(QSizeF(12, 120));
}

void TVantVRule::DrawFace(QPainter& ACanvas)
{
    TVantRule::DrawFace(ACanvas);
    if (FDrawingBmp.isNull())
        return;
    const qreal pw = FDrawingBmp.width();
    const qreal ph = FDrawingBmp.height();
    const qreal H = Height();
    const qreal x0 = (Width() - pw) / 2;
    DrawBitmap(ACanvas, FDrawingBmp, Ltrb(0, 0, pw, 8), Ltrb(x0, 0, x0 + pw, 8), 1, false);
    // Only this piece stretches with the rule. It starts one unit inside the top piece and ends
    // one inside the bottom one, so no gap opens: at a height of 120 the pieces cover 0 to 8, 7 to
    // 115 and 114 to 120.
    DrawBitmap(ACanvas, FDrawingBmp, Ltrb(0, 9, pw, ph - 5), Ltrb(x0, 7, x0 + pw, H - 5), 1, false);
    // The source starts at row 55 whatever the picture's height, so a replacement picture needs
    // more than 55 rows. Those last rows are fitted into the bottom 6 units.
    DrawBitmap(ACanvas, FDrawingBmp, Ltrb(0, 55, pw, ph), Ltrb(x0, H - 6, x0 + pw, H), 1, false);
}
