// Painting of the component base: the model skin, the kinds' hooks, scroll bars, the
// link and interaction flags, the editor's selection look, the preview's link areas, the
// hidden look, the remark flag and the hint.
#include <QPainter>
#include <algorithm>

#include "components/VantComModels.h"
#include "components/VantComponent.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/UiHooks.h"

namespace {

// These values are laid out as 0xAARRGGBB, the order QColor::fromRgba reads, so the leading FF
// makes the colours opaque. Translucency comes from an opacity factor at painting time.
constexpr TAlphaColor SelectionColor = 0xFF41C7D6;
constexpr TAlphaColor SizeLockedColor = 0xFFFF0000;
constexpr TAlphaColor AutoSizeColor = 0xFF0000FF;
constexpr TAlphaColor PageLinkAreaColor = 0xFFFF461F;
constexpr TAlphaColor InteractionAreaColor = 0xFF0000FF;
constexpr qreal SelectedFillOpacity = 0.1;
constexpr qreal HoveredAreaOpacity = 0.3;
// Scroll bars are drawn only when longer than this.
constexpr qreal MinScrollBarLength = 30;

// Scroll-bar picture indexes.
enum { VTrack, VThumb, HTrack, HThumb };
// The order must match the enum above: ScrollBarPicture uses one index for the file name, the
// cached picture and its disabled copy.
const char* const ScrollBarPictureNames[4] = {"verticalScrollbar.png", "verticalScrollbar_thumb.png",
                                              "horizontalScrollbar.png", "horizontalScrollbar_thumb.png"};

// The one-pixel frame line of a rectangle: on the rectangle inset by half a pixel.
QRectF FrameRect(const QRectF& ARect)
{
    // A one-pixel pen is centred on its path. A rectangle from 0 to 100 is therefore stroked along
    // 0.5 to 99.5 and covers the pixels 0 to 99, without spilling over the component's edge.
    return ARect.adjusted(0.5, 0.5, -0.5, -0.5);
}

void DrawFrame(QPainter& ACanvas, const QRectF& ARect, const QPen& APen)
{
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(APen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(FrameRect(ARect));
    ACanvas.restore();
}

// Fills with the brush at an opacity on top of the painter's (absolute) opacity.
void FillWithOpacity(QPainter& ACanvas, const QRectF& ARect, const QBrush& ABrush, qreal AOpacity)
{
    // Zero is a normal input here: DrawPreviewLinkAreas passes it for the links of a hidden
    // component.
    if (AOpacity <= 0 || ARect.isEmpty())
        return;
    ACanvas.save();
    // QPainter::setOpacity replaces the current value, hence the product: with the painter at 0.5
    // and a factor of 0.1 the fill is drawn at 0.05. Setting 0.1 alone would ignore the fading
    // already in force.
    ACanvas.setOpacity(ACanvas.opacity() * AOpacity);
    ACanvas.fillRect(ARect, ABrush);
    ACanvas.restore();
}

// The size of a picture in drawing units.
QSizeF PictureSize(const QImage& AImage)
{
    // This is the pixel size divided by the device pixel ratio: 32 pixels at ratio 2 give 16
    // units, the space the picture takes when drawn at a point.
    return AImage.deviceIndependentSize();
}

// The remark flag: the "remarkFlag" picture at its own size, in the top-left corner of
// the control, which is docked to its component's left edge.
class TRemarkFlagControl : public TVantControl {
public:
    void Paint(QPainter& ACanvas) override
    {
        if (QImage* pic = TResourceManager::GetPicRes(QStringLiteral("remarkFlag")))
            ACanvas.drawImage(QPointF(0, 0), *pic);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------
// the sequence

void TVantComponent::Paint(QPainter& ACanvas)
{
    // The skin goes first because FillBackground draws the face and the scroll bars over it. The
    // link areas or the selection look come last, so they lie on top in both branches.
    if (FIsShow) {
        if (FModel)
            DrawComSkin(ACanvas);
        FillBackground(ACanvas);
    } else {
        DrawHiddenLook(ACanvas);
    }
    if (IsPreview())
        DrawPreviewLinkAreas(ACanvas);
    else
        DrawSelection(ACanvas);
}

void TVantComponent::FillBackground(QPainter& ACanvas)
{
    PrepareCache();
    DrawFace(ACanvas);
    if (FShowVerticalScrollBar || FShowHorizontalScrollBar)
        DrawScrollBars(ACanvas);
    // Painting is also the moment when the link and entry areas take their size, so after a resize
    // they follow with the next paint. A component without a parent group gets no such update
    // here.
    if (FParentGroup)
        UpdateLinkAreas(ACanvas);
}

// ---------------------------------------------------------------------------------------
// skin

void TVantComponent::DrawComSkin(QPainter& ACanvas)
{
    if (FModel && FModel->AssetBmp && FIsAutoDrawlSkin)
        DrawModelSkin(ACanvas);
    else
        DrawDefaultSkin(ACanvas);
}

// Paints the model picture in one of two ways: stretched as a whole, or cut into four corners that
// keep their size and four edges that grow along one axis. The sliced way leaves the middle
// unpainted.
void TVantComponent::DrawModelSkin(QPainter& ACanvas)
{
    if (!FCanDrawModelSkin || !FModel || !FModel->AssetBmp)
        return;
    const QImage& bmp = *FModel->AssetBmp;
    const QRectF d = LocalRect();
    const QMarginsF& p = FCanvasPadding;
    const qreal w = bmp.width();
    const qreal h = bmp.height();
    if (FModel->LT.width() == 0) {
        // No nine-slice division: the whole picture stretched, smoothly.
        DrawBitmap(ACanvas, bmp, QRectF(0, 0, w, h), d.marginsRemoved(p), 1, false);
        return;
    }
    // The border flag matters for sliced skins alone; the stretched picture above is drawn
    // whatever its value.
    if (!FIsActualBorderVisible)
        return;
    // The differences carry slices from the picture's far edges to the component's. A picture 100
    // wide on a component 160 wide gives dw = 60, so with a right padding of 5 a corner at x = 90
    // to 100 lands at 145 to 155, just inside the padding.
    const qreal dw = d.width() - w;
    const qreal dh = d.height() - h;
    const QRectF lt = FModel->LT.translated(p.left(), p.top());
    const QRectF lb = FModel->LB.translated(p.left(), dh - p.bottom());
    const QRectF rt = FModel->RT.translated(dw - p.right(), p.top());
    const QRectF rb = FModel->RB.translated(dw - p.right(), dh - p.bottom());
    // An edge grows by the extra length less both paddings. With a picture 100 high, a component
    // 150 high and paddings of 5, a left slice from 10 to 90 grows by 40 and runs from 15 to 135,
    // which is where the lower corner starts (90 + 50 - 5).
    const QRectF l = FModel->L.adjusted(0, 0, 0, dh - (p.top() + p.bottom())).translated(p.left(), p.top());
    const QRectF t = FModel->T.adjusted(0, 0, dw - (p.left() + p.right()), 0).translated(p.left(), p.top());
    // The right edge takes its height from the left one and the bottom edge its width from the top
    // one, so opposite edges match whatever their source slices measure.
    QRectF r = FModel->R.translated(dw - p.right(), p.top());
    r.setHeight(l.height());
    QRectF b = FModel->B.translated(p.left(), dh - p.bottom());
    b.setWidth(t.width());
    // The pairs hold references, not copies, so the target rectangles must be named locals that
    // outlive the loop.
    const std::pair<const QRectF&, const QRectF&> slices[] = {{FModel->LT, lt}, {FModel->LB, lb}, {FModel->RT, rt},
                                                              {FModel->RB, rb}, {FModel->L, l},   {FModel->R, r},
                                                              {FModel->T, t},   {FModel->B, b}};
    for (const auto& [source, target] : slices)
        DrawBitmap(ACanvas, bmp, source, target, 1, true);
}

void TVantComponent::DrawDefaultSkin(QPainter& ACanvas)
{
    Q_UNUSED(ACanvas);
}

// The padding counts only together with a model; without one the whole local rectangle is
// returned. UpdateLinkAreas takes the clickable area from here.
QRectF TVantComponent::GetPaddingRect() const
{
    if (!FModel)
        return LocalRect();
    return LocalRect().marginsRemoved(FCanvasPadding);
}

// ---------------------------------------------------------------------------------------
// hidden and selection looks

TVantComponent::TLooks& TVantComponent::Looks()
{
    // Created on first use and then kept, so a component that never draws an editor look holds no
    // pens and brushes for it.
    if (!FLooks)
        FLooks = std::make_unique<TLooks>();
    return *FLooks;
}

void TVantComponent::DrawHiddenLook(QPainter& ACanvas)
{
    // In preview a hidden component leaves no trace; the fill and the frame are for the editor.
    if (IsPreview())
        return;
    TLooks& looks = Looks();
    ACanvas.fillRect(FrameRect(LocalRect()), looks.NoShowFill);
    DrawFrame(ACanvas, LocalRect(), looks.NoShowStroke);
}

void TVantComponent::DrawSelection(QPainter& ACanvas)
{
    // The first matching case wins. A selected component that is being snapshotted, or has its
    // selected background switched off, falls through and still gets the hover frame if it is
    // hovered.
    if (FIsInMultiSelectScope)
        DrawHoverFrame(ACanvas);
    else if (FIsSelected && !FIsMakingSnapShot && FIsFillSelectedBackground)
        DrawSelectedFrame(ACanvas);
    else if (FIsHovered)
        DrawHoverFrame(ACanvas);
}

void TVantComponent::UpdateSelStrokeColor()
{
    // A locked size wins over auto size, so a component with both flags gets the red frame.
    const TAlphaColor color = FSizeLocked ? SizeLockedColor : FIsAutoSize ? AutoSizeColor : SelectionColor;
    Looks().SelStroke.setColor(QColor::fromRgba(color));
}

void TVantComponent::DrawSelectionFrame(QPainter& ACanvas)
{
    // The pen is used as it stands. Callers run UpdateSelStrokeColor first, as the two methods
    // below do; otherwise the frame would show the colour of an earlier state.
    DrawFrame(ACanvas, LocalRect(), Looks().SelStroke);
}

void TVantComponent::DrawHoverFrame(QPainter& ACanvas)
{
    UpdateSelStrokeColor();
    DrawSelectionFrame(ACanvas);
}

void TVantComponent::DrawSelectedFrame(QPainter& ACanvas)
{
    TLooks& looks = Looks();
    looks.SelFill.setColor(QColor::fromRgba(SelectionColor));
    UpdateSelStrokeColor();
    // The tint marks a component that can be moved; one that cannot gets the frame alone. The tint
    // keeps SelectionColor even when the frame is red or blue, and goes under the frame so that
    // the line stays untinted.
    if (FCanMove)
        FillWithOpacity(ACanvas, FrameRect(LocalRect()), looks.SelFill, SelectedFillOpacity);
    DrawSelectionFrame(ACanvas);
}

// ---------------------------------------------------------------------------------------
// link and entry areas, flags

void TVantComponent::UpdateLinkAreas(QPainter& ACanvas)
{
    // Just the first link and the first entry are stretched over the whole padded rectangle; later
    // ones keep the areas they were given.
    const QRectF r = GetPaddingRect();
    if (TVantLink* link = FLinks.Items().First())
        link->Area.SetCoords(r.left(), r.top(), r.right(), r.bottom());
    if (TInteractiveEntry* entry = FInteractiveEntries.Items.First())
        entry->Area.SetCoords(r.left(), r.top(), r.right(), r.bottom());
    // The flags must follow the area update, because the link flag is placed from the bottom-right
    // corner of link 0.
    DrawItemFlags(ACanvas, 0);
}

void TVantComponent::SyncEntryAreaFromLink(int AIndex)
{
    // Links and entries are paired by index. An index missing from either list changes nothing.
    if (AIndex < 0 || AIndex >= FLinks.Items().Count() || AIndex >= FInteractiveEntries.Items.Count())
        return;
    const TVantLinkArea& source = FLinks.Items()[AIndex]->Area;
    TVantLinkArea& target = FInteractiveEntries.Items[AIndex]->Area;
    target.Coords = source.Coords;
    target.Shape = source.Shape;
}

QRectF TVantComponent::GetLinkFlagRect(const TVantLink* ALink)
{
    if (!ALink)
        return QRectF();
    // The result is a fixed square in the area's bottom-right corner: an area from (0, 0) to (100,
    // 40) gives (84, 24) to (100, 40).
    const QRectF& area = ALink->Area.Coords;
    return QRectF(area.right() - 16, area.bottom() - 16, 16, 16);
}

void TVantComponent::DrawItemFlags(QPainter& ACanvas, int AIndex)
{
    // The flags are editor marks, so preview skips them.
    if (IsPreview() || AIndex < 0)
        return;
    if (AIndex < FLinks.Items().Count()) {
        const TVantLink* link = FLinks.Items()[AIndex];
        if (FLinkFlagVisible && !link->TargetPageID().isEmpty()) {
            const QString name =
                link->TargetPageID() == LinkTargetBack ? QStringLiteral("linkedSource") : QStringLiteral("linkFlag");
            if (QImage* pic = TResourceManager::GetPicRes(name)) {
                const QSizeF size = PictureSize(*pic);
                const QPointF bottomRight = link->Area.Coords.bottomRight();
                // The picture hangs from the area's bottom-right corner at its own size, so a
                // larger picture grows up and to the left.
                ACanvas.drawImage(bottomRight - QPointF(size.width(), size.height()), *pic);
            }
        }
    }
    if (AIndex < FInteractiveEntries.Items.Count()) {
        const TInteractiveEntry* entry = FInteractiveEntries.Items[AIndex];
        // Unlike the link flag, this one sits at a fixed spot of the component, not in the entry's
        // area. An entry without events gets none.
        if (FInteractiveFlagVisible && !IsInvisualInteractiveCom(this) && !entry->Data.EventItems.IsEmpty()) {
            if (QImage* pic = TResourceManager::GetPicRes(QStringLiteral("entryFlag")))
                ACanvas.drawImage(QPointF(2, 2), *pic);
        }
    }
}

void TVantComponent::DrawPreviewLinkAreas(QPainter& ACanvas)
{
    const QBrush linkBrush(QColor::fromRgba(PageLinkAreaColor));
    const QBrush entryBrush(QColor::fromRgba(InteractionAreaColor));
    const bool invisual = IsInvisualInteractiveCom(this);
    for (int i = 0; i < FLinks.Items().Count(); ++i) {
        const TVantLink* link = FLinks.Items()[i];
        const QRectF& r = link->Area.Coords;
        // For a hidden component both the base opacity and the hover highlight are off, so
        // FillWithOpacity returns without painting.
        const qreal opacity = FIsShow ? FLinkAreaOpacity : 0;
        const bool hovered = FIsShowLinkAreaWhenHover && i == FHoveredLinkAreaIndex && FIsShow;
        // A valid page link is filled in the link colour. Another link is filled in the entry
        // colour, provided an entry contains its top-left corner: one starting at (20, 30) shows
        // up when some entry's ContainsPoint accepts (20, 30).
        if (link->IsValidLink() && link->LinkType == ltPageLink) {
            FillWithOpacity(ACanvas, r, linkBrush, hovered ? HoveredAreaOpacity : opacity);
        } else if (!invisual) {
            const QPointF corner = r.topLeft();
            const bool overEntry =
                std::any_of(FInteractiveEntries.Items.begin(), FInteractiveEntries.Items.end(),
                            [&corner](const TInteractiveEntry* E) { return E->ContainsPoint(corner); });
            if (overEntry)
                FillWithOpacity(ACanvas, r, entryBrush, hovered ? HoveredAreaOpacity : opacity);
        }
    }
}

// ---------------------------------------------------------------------------------------
// scroll bars

const QImage& TVantComponent::ScrollBarPicture(int AIndex, bool AForState) const
{
    // Loaded on first need and kept; the disabled copies are made once.
    if (!FScrollBarPictures)
        FScrollBarPictures = std::make_unique<TScrollBarPictures>();
    QImage& picture = FScrollBarPictures->Normal[AIndex];
    // A picture that could not be loaded stays null and is looked up again at the next call.
    if (picture.isNull()) {
        const QString name = QLatin1String(ScrollBarPictureNames[AIndex]);
        if (QImage* pic = GetResourceBmp(name, GetModelComponentAssetPath2() + QLatin1Char('/') + name))
            picture = *pic;
    }
    // Callers that just measure pass false, so asking for a bar's rectangle does not create a
    // disabled copy.
    if (!AForState || FStatus != MsDisabled)
        return picture;
    QImage& disabled = FScrollBarPictures->Disabled[AIndex];
    if (disabled.isNull())
        disabled = ChangeBitmapColor(picture, 0xFFCCCCCC);
    return disabled;
}

namespace {

// The gap between a vertical bar and the component's edge.
qreal ScrollBarGap()
{
    return ComModelManager()->ComponentSkinType() == McSketch ? 2 : 1;
}

} // namespace

QRectF TVantComponent::GetVerticalProgressBarRect() const
{
    // A rectangle that was set explicitly is used as it is, with no gap or track width applied.
    if (FIsUseVScrollBarRect)
        return FVScrollBarRect;
    const qreal g = ScrollBarGap();
    const qreal trackWidth = PictureSize(ScrollBarPicture(VTrack, false)).width();
    // The bar hugs the right edge. On a component of 300 by 200 with a track 15 wide and a gap of
    // 1 it runs from (284, 1) to (299, 199).
    return Ltrb(Width() - trackWidth - g, g, Width() - g, Height() - g);
}

QRectF TVantComponent::GetHorizontalProgressBarRect() const
{
    if (FIsUseHScrollBarRect)
        return FHScrollBarRect;
    const qreal trackHeight = PictureSize(ScrollBarPicture(HTrack, false)).height();
    // Here the gap is 2 on every skin. On 300 by 200 with a track 14 high the bar runs from (2,
    // 184) to (298, 198).
    return Ltrb(2, Height() - trackHeight - 2, Width() - 2, Height() - 2);
}

QRectF TVantComponent::GetVerticalProgressRect() const
{
    // The area in which the thumb travels. The insets are the same 3 and 14 at which
    // DrawVerticalScrollBar starts the track's stretchable middle, so they must change together. A
    // bar of 15 by 198 leaves 9 by 170.
    return GetVerticalProgressBarRect().adjusted(3, 14, -3, -14);
}

QRectF TVantComponent::GetHorizontalProgressRect() const
{
    return GetHorizontalProgressBarRect().adjusted(14, 3, -14, -3);
}

void TVantComponent::DrawScrollBars(QPainter& ACanvas)
{
    // Two flags must agree for a bar to appear: one asks for it, the other permits it. The
    // horizontal bar is drawn second and covers the vertical one where they meet.
    if (FShowVerticalScrollBar && FShowVerticalbarAllowed)
        DrawVerticalScrollBar(ACanvas);
    if (FShowHorizontalScrollBar && FShowHorizontalBarAllowed)
        DrawHorizontalScrollBar(ACanvas);
}

void TVantComponent::DrawVerticalScrollBar(QPainter& ACanvas)
{
    const QRectF bar = GetVerticalProgressBarRect();
    // The bar's fixed ends alone take 28 units, so a bar of 30 or less is left out altogether,
    // track and thumb.
    if (!(bar.width() < Width() && bar.height() > MinScrollBarLength))
        return;
    DrawBitmapWithScale9(ACanvas, ScrollBarPicture(VTrack, true), Ltrb(3, 14, 12, 46), AllSides, false, true, false,
                         false, true, bar, 1);
    const QImage& thumb = ScrollBarPicture(VThumb, true);
    const QRectF travel = GetVerticalProgressRect();
    // The thumb's length is a fixed share of the travel, independent of the content: a travel of
    // 170 gives 44.625.
    const qreal t = travel.height() * 21 / 80;
    if (thumb.isNull() || !(t < travel.height()))
        return;
    // The progress is a percentage of the free way. For a bar of 198 that way is 198 - 30 - 44.625
    // = 123.375, so a value of 50 shifts the thumb by 61.6875. The 30 is the 28 taken by the ends
    // plus 2 for the thumb's last cap: at 100 the cap ends at 123.375 + 44.625 + 2 = 170, exactly
    // the end of the travel.
    const qreal o = (bar.height() - MinScrollBarLength - t) * FVScrollProgress.FValue / 100;
    const qreal tw = thumb.width();
    const qreal th = thumb.height();
    const qreal x0 = travel.left(), x1 = travel.right(), y = travel.top() + o;
    // The thumb is drawn in three pieces, two caps of 2 units and a stretched middle. The middle
    // overlaps each cap by one unit, so no gap can open at fractional offsets.
    DrawBitmap(ACanvas, thumb, Ltrb(0, 0, tw, 2), Ltrb(x0, y, x1, y + 2), 1, true);
    DrawBitmap(ACanvas, thumb, Ltrb(0, 2, tw, th - 2), Ltrb(x0, y + 1, x1, y + t + 1), 1, true);
    DrawBitmap(ACanvas, thumb, Ltrb(0, th - 2, tw, th), Ltrb(x0, y + t, x1, y + t + 2), 1, true);
}

void TVantComponent::DrawHorizontalScrollBar(QPainter& ACanvas)
{
    const QRectF bar = GetHorizontalProgressBarRect();
    if (!(bar.height() < Height() && bar.width() > MinScrollBarLength))
        return;
    DrawBitmapWithScale9(ACanvas, ScrollBarPicture(HTrack, true), Ltrb(14, 3, 45, 11), AllSides, false, true, false,
                         false, true, bar, 1);
    const QImage& thumb = ScrollBarPicture(HThumb, true);
    const QRectF travel = GetHorizontalProgressRect();
    const qreal t = travel.width() * 21 / 80;
    if (thumb.isNull() || !(t < travel.width()))
        return;
    // The same reckoning as for the vertical thumb, turned on its side; at 100 the thumb ends with
    // the travel.
    const qreal o = (bar.width() - MinScrollBarLength - t) * FHScrollProgress.FValue / 100;
    const qreal tw = thumb.width();
    const qreal th = thumb.height();
    const qreal y0 = travel.top(), y1 = travel.bottom(), x = travel.left() + o;
    DrawBitmap(ACanvas, thumb, Ltrb(0, 0, 2, th), Ltrb(x, y0, x + 2, y1), 1, true);
    DrawBitmap(ACanvas, thumb, Ltrb(2, 0, tw - 2, th), Ltrb(x + 1, y0, x + t - 1, y1), 1, true);
    // The last cap is drawn 4 units wide, from t - 2 to t + 2, and still overlaps the middle by
    // one unit.
    DrawBitmap(ACanvas, thumb, Ltrb(tw - 2, 0, tw, th), Ltrb(x + t - 2, y0, x + t + 2, y1), 1, true);
}

// ---------------------------------------------------------------------------------------
// remark flag and hint

void TVantComponent::UpdateRemarkFlag()
{
    if (FRemarkFlagVisible && !FRemarkText.isEmpty()) {
        // The control is made once, when there is first something to flag. Later calls merely show
        // or hide it.
        if (!FRemarkFlag) {
            auto* flag = new TRemarkFlagControl;
            flag->SetIsOverlay(true);
            // Without hit testing, presses on the flag go to the component beneath it.
            flag->SetHitTest(false);
            const QImage* pic = TResourceManager::GetPicRes(QStringLiteral("remarkFlag"));
            const QSizeF size = pic ? PictureSize(*pic) : QSizeF(16, 16);
            const QRectF content = GetContentRect();
            flag->SetBounds(static_cast<float>(content.left()), static_cast<float>(content.top()),
                            static_cast<float>(size.width()), static_cast<float>(size.height()));
            flag->SetParentControl(this);
            flag->SetAlign(TAlignLayout::Left);
            FRemarkFlag = flag;
            FRemarkTextShowed = false;
        }
        FRemarkFlag->SetVisible(true);
    } else if (FRemarkFlag) {
        FRemarkFlag->SetVisible(false);
    }
    SetHint();
}

void TVantComponent::SetHintVisible(bool AValue)
{
    FHintVisible = AValue;
    SetHint();
}

void TVantComponent::SetHint()
{
    // No hint is shown from here. Cancelling it means that a hint on display does not outlast a
    // change of the remark or of FHintVisible.
    CancelHint(this);
}
