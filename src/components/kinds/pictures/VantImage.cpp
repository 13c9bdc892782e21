/*
 * Shows a picture file in a frame, fitted, filtered, clipped to a shape, mirrored and turned, or a
 * crossed box without a picture. SetURL and LoadImage both end in SetPicture, which keeps just the
 * path and the pixel size; the pixels come from the shared store of decoded pictures. DrawFace
 * asks DrawingBitmap for the finished picture at the device's density, and MakeDrawing builds it
 * under a key made of the settings it depends on. Changing a setting therefore needs a repaint but
 * no dropping of a cache. FHasInited holds back inspector updates and frame swaps until the
 * component has been set up or loaded.
 */
#include "components/kinds/pictures/VantImage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantComGraphics.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/drawing/ImageBudget.h"

namespace {

constexpr TAlphaColor ImageBorderColor = 0xFF444444;
// The bound of a picture's size on a blank-platform page.
constexpr qreal ImageBlankPageBound = 3000;

// Without a picture the one action offered is importing; SetPicture switches between the two sets.
const TVantComAssistActionKinds ImageWithoutPictureActions{asImg};
const TVantComAssistActionKinds ImageWithPictureActions{asCrop, asBreak, asImg, asRotation, asHFlip, asVFlip, asDelete};

bool ImageIsQuarterTurn(TRotationAngle AAngle)
{
    return AAngle == TdNinety || AAngle == TdTwoHundredSeventy;
}

} // namespace

// =======================================================================================
// construction

TVantImage::TVantImage(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
    FBorderStroke = QPen(QColor::fromRgba(ImageBorderColor), 1);
}

void TVantImage::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetClipChildren(true);
    SetSize(QSizeF(150, 150));
    FBorderBmp = GetKindLookPicture(FModel, 0);
    // While this is false, SetPicture and FilterChanged leave the inspector alone and
    // SetRotationAngle does not swap width and height. UpdateInspectorProps and XMLToProperty set
    // it.
    FHasInited = false;
    SetBorderVisible(false);
    SetMinSize(QSizeF(1, 1));
    SetAssistActionKinds(ImageWithoutPictureActions);
}

// =======================================================================================
// properties

void TVantImage::FilterChanged()
{
    if (FHasInited)
        ShowKindFilterValues(*this, FFilterType);
    // Nothing is dropped here: filter type and ranges are part of DrawingKey, so the next paint
    // asks for a different drawing. The same holds for the fit, mirror and radius setters below.
    Repaint();
}

void TVantImage::SetFitMode(TImageFitMode AValue)
{
    if (AValue == FFitMode)
        return;
    FFitMode = AValue;
    Repaint();
}

void TVantImage::SetFlipHorizontal(bool AValue)
{
    if (AValue == FFlipHorizontal)
        return;
    FFlipHorizontal = AValue;
    Repaint();
}

void TVantImage::SetFlipVertical(bool AValue)
{
    if (AValue == FFlipVertical)
        return;
    FFlipVertical = AValue;
    Repaint();
}

void TVantImage::SetRadius(TRange* AValue)
{
    FClipRoundRectangleRadius.CopyFrom(AValue);
    Repaint();
}

// The object is made on first use, which is why a const method creates it. From then on
// SetShapeType writes to the object and no longer to FShapeType, so the shape has to be read
// through ShapeType().
TShapeTypeEnum* TVantImage::ShapeTypeEnum() const
{
    if (!FShapeTypeEnum) {
        // A child of the image, as the image's other objects.
        FShapeTypeEnum = new TShapeTypeEnum(const_cast<TVantImage*>(this));
        FShapeTypeEnum->SetShapeType(FShapeType);
    }
    return FShapeTypeEnum;
}

void TVantImage::SetShapeType(TShapeType AValue)
{
    if (FShapeTypeEnum)
        FShapeTypeEnum->SetShapeType(AValue);
    else
        FShapeType = AValue;
}

// Only the shape is copied out of AValue; the object itself is not kept. With nullptr or the
// image's own object nothing is copied, but border, snapping and inspector are still brought in
// line with the current shape.
void TVantImage::SetShapeTypeEnum(TShapeTypeEnum* AValue)
{
    if (AValue && AValue != FShapeTypeEnum)
        SetShapeType(AValue->ShapeType());
    // Corner radius and border are offered for a rectangle alone, so any other shape also switches
    // a visible border off.
    const bool rectangle = ShapeType() == SbRectangle;
    SetInspectorPropVisible(VantProps::Radius, rectangle);
    SetInspectorPropVisible(VantProps::BorderVisible, rectangle);
    if (!rectangle)
        SetBorderVisible(false);
    SetIsSnapAlignInnerRect(rectangle);
    Repaint();
}

void TVantImage::SetRotationAngle(TRotationAngle AValue)
{
    if (AValue == FRotationAngle)
        return;
    const TRotationAngle old = FRotationAngle;
    FRotationAngle = AValue;
    DispatchKindChanges(*this, {VantProps::RotationAngle});
    // The enum counts quarter turns from 0 to 3. A difference of 2 is a half turn and keeps the
    // frame; 1 or 3 swaps its sides, as from 0 to 270 degrees (0 and 3). During the first loading
    // FHasInited is false, so the saved bounds are taken as already turned.
    if (std::abs(static_cast<int>(old) - static_cast<int>(AValue)) != 2 && FHasInited) {
        // The frame turns about its centre.
        const float w = Width();
        const float h = Height();
        const float cx = X() + w / 2;
        const float cy = Y() + h / 2;
        // A frame of 100 by 40 at (0, 0) has its centre at (50, 20). Turned, it is 40 by 100 and
        // starts at (30, -30), before the page worker has its say on the position.
        QPointF topLeft(cx - h / 2, cy - w / 2);
        if (IVantPageWorker* worker = PageWorker())
            topLeft = worker->VerifyComPos(static_cast<float>(topLeft.x()), static_cast<float>(topLeft.y()), h, w);
        SetBounds(static_cast<float>(topLeft.x()), static_cast<float>(topLeft.y()), h, w);
        DispatchKindChanges(*this, {VantProps::X, VantProps::Y, VantProps::Width, VantProps::Height});
    }
    Repaint();
}

void TVantImage::SetURL(const QString& AValue)
{
    if (AValue == FURL)
        return;
    FURL = AValue;
    TKindPictureRead read;
    // The URL is cleared whenever the reading fails. The picture is removed only when the file
    // does not exist; with a file that is there but gives no picture, the one shown before stays.
    if (ReadPicture(AValue, read)) {
        SetPicture(read);
    } else {
        FURL.clear();
        if (!read.FileExists)
            SetPicture(TKindPictureRead());
    }
}

// ARead is filled in on failure too, because SetURL then looks at its FileExists. A file that is
// recognised as a picture still fails here if its pixels cannot be decoded.
bool TVantImage::ReadPicture(const QString& AURL, TKindPictureRead& ARead) const
{
    ARead = ReadKindPicture(AURL);
    // Decoded now, at the size the drawing takes it (the store keeps it for the drawing).
    return ARead.IsPicture() && !KindPictureAt(ARead, DrawingNeed(ARead.Size, 1)).isNull();
}

void TVantImage::SetPicture(const TKindPictureRead& ARead)
{
    // Path and size always change together. The size is that of the file's picture, not of a
    // decoded copy, and all the fitting below counts in it.
    FPicturePath = ARead.IsPicture() ? ARead.Path : QString();
    FPictureSize = ARead.IsPicture() ? ARead.Size : QSize();
    SetAssistActionKinds(HasPicture() ? ImageWithPictureActions : ImageWithoutPictureActions);
    // Before the set-up is done the inspector rows are left to UpdateInspectorProps.
    if (FHasInited) {
        for (const QString& name : {VantProps::FilterType, VantProps::RotationAngle, VantProps::BorderVisible,
                                    VantProps::FitMode, VantProps::IsAutoSize, VantProps::ShapeTypeEnum})
            SetInspectorPropVisible(name, true);
        SetInspectorPropEnabled(VantProps::FlipHorizontal, true);
        SetInspectorPropEnabled(VantProps::FlipVertical, true);
        SetInspectorPropVisible(VantProps::Radius, ShapeType() == SbRectangle);
        DispatchKindChanges(*this, {VantProps::Width});
    }
    Repaint();
}

// =======================================================================================
// the drawing picture

QImage TVantImage::SourceBitmap() const
{
    return HasPicture() ? TDecodedPictures::Shared().FullPicture(FPicturePath) : QImage();
}

// Answers how large the picture has to be decoded for the current fit, so that a big file need not
// be decoded in full for a small frame. The density raises this for zoomed or printed output.
QSize TVantImage::DrawingNeed(const QSize& APictureSize, qreal ADensity) const
{
    if (APictureSize.isEmpty())
        return QSize();
    // The drawing picture is made at ADensity pixels per unit of the area.
    const QSizeF area = FitArea() * ADensity;
    const qreal sw = APictureSize.width();
    const qreal sh = APictureSize.height();
    switch (FFitMode) {
    case fmFit: {
        // A picture of 4000 by 2000 in an area of 200 by 200 has the factors 0.05 and 0.1; the
        // smaller one wins and 200 by 100 is asked for.
        const qreal k = std::min(area.width() / sw, area.height() / sh);
        return KindPictureNeed(APictureSize, QSizeF(sw * k, sh * k));
    }
    case fmStretch:
    case fmFill:
        return KindPictureNeed(APictureSize, area);
    // Centred and tiled pictures are shown one picture pixel to a unit, not scaled to the area, so
    // the picture's own size is asked for at any density.
    case fmCenter:
    case fmTile:
        break;
    }
    return APictureSize;
}

QImage TVantImage::FilteredBitmap() const
{
    return HasPicture() ? KindFilteredPicture(FPicturePath, FPictureSize, DrawingNeed(), FFilterType, FFilterRanges)
                        : QImage();
}

// The area before the turn. A frame of 40 by 100 turned by a quarter is fitted as 100 by 40, and
// the finished picture is turned afterwards.
QSizeF TVantImage::FitArea() const
{
    return ImageIsQuarterTurn(FRotationAngle) ? QSizeF(Height(), Width()) : QSizeF(Width(), Height());
}

// Draws the picture into a new image of the unturned area, ADensity pixels to a unit. Parts no
// picture covers are left as NewBoundedImage made them. A null picture, or an own size below one
// pixel, gives a null image and also keeps the divisions below from dividing by zero.
QImage TVantImage::FitPicture(const QImage& APicture, qreal ADensity) const
{
    const QSizeF area = FitArea();
    const qreal aw = area.width();
    const qreal ah = area.height();
    // The fitting counts in the picture's own pixels; a picture decoded smaller, or that
    // its filter made smaller within the picture budget, maps onto them.
    const qreal sw = FPictureSize.width();
    const qreal sh = FPictureSize.height();
    const QSizeF asked(std::trunc(aw * ADensity), std::trunc(ah * ADensity));
    // Beyond the picture budget the fitted picture is smaller and drawn scaled.
    QImage result = NewBoundedImage(asked.width(), asked.height());
    if (result.isNull() || sw < 1 || sh < 1 || APicture.isNull())
        return QImage();
    // After this scaling the painter works in units of the area, whatever the density and even if
    // the image had to be made smaller than asked.
    const QSizeF bound = BoundedImageFactor(result, asked);
    // If a picture 4000 wide was decoded at 1000, kx is 0.25 and a source 400 wide becomes 100
    // decoded pixels. The cases below can thus ignore the decoded size.
    const qreal kx = APicture.width() / sw;
    const qreal ky = APicture.height() / sh;
    QPainter canvas(&result);
    canvas.scale(ADensity * bound.width(), ADensity * bound.height());
    const auto draw = [&](const QRectF& ASrc, const QRectF& ADst) {
        const QRectF source(ASrc.left() * kx, ASrc.top() * ky, ASrc.width() * kx, ASrc.height() * ky);
        DrawBitmap(canvas, APicture, source, ADst, 1, false);
    };
    const QRectF whole(0, 0, sw, sh);
    const QRectF all(0, 0, aw, ah);
    switch (FFitMode) {
    case fmStretch:
        draw(whole, all);
        break;
    case fmFit: {
        // The smaller factor shows the whole picture: 400 by 200 in an area of 100 by 100 gives
        // 0.25, so it is drawn 100 by 50 with 25 free above and below.
        const qreal k = std::min(aw / sw, ah / sh);
        const QSizeF size(sw * k, sh * k);
        draw(whole, QRectF(QPointF((aw - size.width()) / 2, (ah - size.height()) / 2), size));
        break;
    }
    case fmFill: {
        // The larger factor covers the whole area and cuts the picture instead: 400 by 200 in 100
        // by 100 gives 0.5, so the middle 200 by 200 from x 100 on is drawn over everything.
        const qreal k = std::max(aw / sw, ah / sh);
        const QSizeF size(aw / k, ah / k);
        draw(QRectF(QPointF((sw - size.width()) / 2, (sh - size.height()) / 2), size), all);
        break;
    }
    case fmCenter: {
        QRectF src = whole;
        // Each axis is handled by itself: cut to its middle where the picture is larger, centred
        // where it is smaller. A picture of 400 by 50 in 100 by 100 shows its columns 150 to 250
        // at y 25.
        if (aw < sw || ah < sh) {
            const QSizeF size(std::min(sw, aw), std::min(sh, ah));
            src =
                QRectF(QPointF(std::max(0.0, (sw - size.width()) / 2), std::max(0.0, (sh - size.height()) / 2)), size);
        }
        const QSizeF size(std::min(aw, src.width()), std::min(ah, src.height()));
        draw(src,
             QRectF(QPointF(std::max(0.0, (aw - size.width()) / 2), std::max(0.0, (ah - size.height()) / 2)), size));
        break;
    }
    case fmTile:
        // If the picture is at least as large as the area on both axes, no repeat is needed and
        // its top left part is drawn once.
        if (aw > sw || ah > sh) {
            // One brush repeats the tile over the area: a drawing per tile would take as
            // long as the area is large.
            const QRectF tile(0, 0, std::min(aw, sw), std::min(ah, sh));
            // The piece is counted in decoded pixels. Rounding outwards could reach past the
            // picture's edge, so it is cut to the picture again.
            const QRect piece =
                QRectF(0, 0, tile.width() * kx, tile.height() * ky).toAlignedRect().intersected(APicture.rect());
            if (piece.isEmpty())
                break;
            QBrush brush(APicture.copy(piece));
            // The brush holds decoded pixels, so it is stretched back to units: with kx 0.25 each
            // of its pixels covers 4 units, and the tiles repeat at the picture's own size.
            brush.setTransform(QTransform::fromScale(1 / kx, 1 / ky));
            canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
            canvas.fillRect(all, brush);
        } else {
            draw(all, all);
        }
        break;
    }
    canvas.end();
    return result;
}

// Cut to whole units like the fitted picture at density 1: a width of 150.7 counts as 150, which
// keeps shape and picture in line.
QSizeF TVantImage::ClipArea() const
{
    const QSizeF area = FitArea();
    return QSizeF(std::trunc(area.width()), std::trunc(area.height()));
}

QPainterPath TVantImage::ClipPath() const
{
    // The shape in the units of the area the picture stands for (it may be smaller).
    QRectF d(QPointF(0, 0), ClipArea());
    // The radius is a percentage of the shorter side, taken before the border's inset: 20 in an
    // area of 150 by 100 gives 20 units.
    const float radius = static_cast<float>(std::min(d.width(), d.height()) * FClipRoundRectangleRadius.FValue / 100);
    // Half of the pen's width is taken off each side, so that the line drawn along this path stays
    // inside the area.
    if (BorderVisible()) {
        const qreal half = FBorderStroke.widthF() / 2;
        d.adjust(half, half, -half, -half);
    }
    QPainterPath path;
    // The path is made without a turn, since it clips the picture before that is turned; DrawFace
    // turns the outline for itself.
    CreateShapePath(ShapeType(), d, TdZero, path, radius);
    return path;
}

// Mirrors the fitted picture and clears what lies outside the shape. MakeDrawing leaves the
// mirrors to this method for a shape that needs clipping; doing them in both places would cancel
// them out.
QImage TVantImage::MaskPicture(const QImage& APicture, const QSizeF& AArea) const
{
    // The fitted picture's own size: a rounded-up area would leave a clear edge column or row.
    QImage masked(APicture.size(), QImage::Format_ARGB32_Premultiplied);
    if (masked.isNull())
        return QImage();
    masked.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is flipped and before its rows are
        // written directly. The mask below is handled in the same way.
        QPainter canvas(&masked);
        canvas.drawImage(QPointF(0, 0), APicture);
    }
    if (FFlipHorizontal)
        FlipBitmap(masked, 1);
    if (FFlipVertical)
        FlipBitmap(masked, 2);

    QImage mask(masked.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter canvas(&mask);
        canvas.setRenderHint(QPainter::Antialiasing, true);
        const QSizeF factor = BoundedImageFactor(masked, AArea);
        // The path is in units and the mask in pixels; without this scale the shape would cover
        // the wrong part of a picture made at a higher density.
        canvas.scale(factor.width(), factor.height());
        canvas.fillPath(ClipPath(), QColor::fromRgba(0xFF000000));
    }
    // Every pixel the shape does not touch becomes clear; the others stay as they are.
    for (int y = 0; y < masked.height(); ++y) {
        // Both images have the same size and 32-bit format, so one index addresses the same pixel
        // in each. Zero is a fully clear pixel in the premultiplied format.
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        const auto* cover = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (qAlpha(cover[x]) == 0)
                line[x] = 0;
    }
    return masked;
}

// The steps depend on their order: filter, then fit, then clip, and the turn last, because FitArea
// and ClipPath describe the unturned area. A null result of any step is handed on as a null
// drawing.
QImage TVantImage::MakeDrawing(qreal ADensity) const
{
    QImage picture = KindFilteredPicture(FPicturePath, FPictureSize, DrawingNeed(FPictureSize, ADensity), FFilterType,
                                         FFilterRanges);
    if (picture.isNull())
        return QImage();
    // A plain rectangle needs no mask, so its mirrors are applied to the decoded picture before
    // fitting; for the other shapes MaskPicture applies them.
    const bool plain = IsPlainRectangleClip();
    if (plain) {
        if (FFlipHorizontal)
            FlipBitmap(picture, 1);
        if (FFlipVertical)
            FlipBitmap(picture, 2);
    }
    QImage drawing = FitPicture(picture, ADensity);
    if (!drawing.isNull() && !plain)
        drawing = MaskPicture(drawing, ClipArea());
    // The enum value is the number of quarter turns, so 3 becomes 270 degrees. The image then has
    // the orientation of the frame.
    if (!drawing.isNull() && FRotationAngle != TdZero)
        RotateBitmap(drawing, 90.0 * static_cast<int>(FRotationAngle));
    return drawing;
}

// Whatever MakeDrawing depends on beyond the path and the decoding size has to appear here. A
// setting left out would let two different drawings share one key. The visible border counts
// because it narrows the clip path.
QString TVantImage::DrawingKey(qreal ADensity) const
{
    const QSizeF area = FitArea();
    // Seventeen significant digits tell any two different doubles apart, so sizes that are nearly
    // equal still get keys of their own.
    const auto number = [](double AValue) { return QString::number(AValue, 'g', 17); };
    return QStringList{QStringLiteral("image"),
                       number(area.width()),
                       number(area.height()),
                       number(ADensity),
                       QString::number(int(FFitMode)),
                       QString::number(int(FRotationAngle)),
                       QString::number(int(FFlipHorizontal)),
                       QString::number(int(FFlipVertical)),
                       QString::number(int(ShapeType())),
                       number(FClipRoundRectangleRadius.FValue),
                       QString::number(int(BorderVisible())),
                       QString::number(int(FFilterType)),
                       number(FFilterRanges.Pencil.FValue),
                       number(FFilterRanges.Sketch.FValue)}
        .join(QLatin1Char(' '));
}

QImage TVantImage::DrawingBitmap(qreal ADensity) const
{
    if (!HasPicture())
        return QImage();
    // The picture handed to the callback is not used: MakeDrawing fetches the filtered picture
    // itself.
    return TDecodedPictures::Shared().MadePicture(FPicturePath, DrawingNeed(FPictureSize, ADensity),
                                                  DrawingKey(ADensity),
                                                  [this, ADensity](const QImage&) { return MakeDrawing(ADensity); });
}

void TVantImage::PrepareCache()
{
    TVantComponent::PrepareCache();
    // Only the outline is prepared here. The picture has to wait for DrawFace, since its density
    // is known only from the canvas.
    FClipMaskPath = HasPicture() && !IsPlainRectangleClip() ? ClipPath() : QPainterPath();
}

void TVantImage::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    const QRectF local = LocalRect();
    if (HasPicture()) {
        // The picture at the pixels the image takes on this device (zoom, pixel ratio, the
        // export's or print's scale); one pixel a unit at 100 % and below.
        const qreal density = KindDeviceDensity(ACanvas);
        // Densities are rounded up to sixteenths, so that close zoom levels share a drawing: 1.53
        // times 16 is 24.48, which becomes 25 and gives 1.5625. Rounding up avoids having too few
        // pixels. Up to 1.001 counts as 1, which absorbs small rounding errors.
        const QImage drawing = DrawingBitmap(density <= 1.001 ? 1.0 : std::ceil(density * 16) / 16);
        if (!drawing.isNull()) {
            // A visible border takes one unit on each side, so the picture moves in by that much.
            const QRectF target = BorderVisible() ? local.adjusted(1, 1, -1, -1) : local;
            DrawKindPicture(ACanvas, drawing, target);
        }
    } else {
        // Without a picture the frame is filled with the component's colour and crossed by two
        // diagonals; the border picture is laid over them even if the border is switched off.
        const QRectF content = GetContentRect();
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.fillRect(content, QColor::fromRgba(Color()));
        ACanvas.setPen(FBorderStroke);
        const QRectF cross = content.adjusted(3, 3, -3, -3);
        ACanvas.drawLine(cross.topLeft(), cross.bottomRight());
        ACanvas.drawLine(cross.topRight(), cross.bottomLeft());
        ACanvas.restore();
        if (!FBorderBmp.IsNull())
            DrawKindScale9(ACanvas, FBorderBmp.Bitmap, FBorderBmp.Scale9, local);
    }
    if (!BorderVisible())
        return;
    // A plain rectangle uses the model's stretchable border picture. Other shapes have their clip
    // path stroked, which PrepareCache leaves empty when there is no picture.
    if (IsPlainRectangleClip()) {
        if (!FBorderBmp.IsNull())
            DrawKindScale9(ACanvas, FBorderBmp.Bitmap, FBorderBmp.Scale9, local);
    } else if (!FClipMaskPath.isEmpty()) {
        // The outline was made for the picture before its turn: it turns with it.
        const QSizeF area = FitArea();
        // The mask with 3 keeps the index within the four entries.
        const int angles[] = {0, 90, 180, 270};
        const QPainterPath outline =
            RotatePathData(FClipMaskPath, angles[static_cast<int>(FRotationAngle) & 3], area, 0);
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.setPen(FBorderStroke);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawPath(outline);
        ACanvas.restore();
    }
}

// =======================================================================================
// size and inspector

void TVantImage::DoIsAutoSizeChanged(bool AValue)
{
    TVantComponent::DoIsAutoSizeChanged(AValue);
    // With auto size the frame takes the picture's own size, one pixel to a unit, and the size
    // modes are emptied. Without a picture the size stays. Switching it off brings both directions
    // back, unless the size is locked.
    if (AValue) {
        SetSizeModes(TComSizeModes());
        if (HasPicture())
            SetSize(QSizeF(FPictureSize));
    } else if (!SizeLocked()) {
        SetSizeModes(TComSizeModes{SmHori, SmVert});
    }
}

void TVantImage::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    if (!HasPicture()) {
        for (const QString& name : {VantProps::ShapeTypeEnum, VantProps::FilterType, VantProps::FilterPencilValue,
                                    VantProps::FilterSketchValue, VantProps::RotationAngle, VantProps::BorderVisible,
                                    VantProps::IsAutoSize, VantProps::Radius, VantProps::FitMode})
            SetInspectorPropVisible(name, false);
        SetInspectorPropEnabled(VantProps::FlipHorizontal, false);
        SetInspectorPropEnabled(VantProps::FlipVertical, false);
    } else {
        ShowKindFilterValues(*this, FFilterType);
        SetInspectorPropVisible(VantProps::FitMode, true);
        SetInspectorPropVisible(VantProps::Radius, ShapeType() == SbRectangle);
        SetInspectorPropEnabled(VantProps::FlipHorizontal, true);
        SetInspectorPropEnabled(VantProps::FlipVertical, true);
    }
    // The inspector now has its first state, so from here on the setters may update it themselves.
    FHasInited = true;
}

// =======================================================================================
// commands

void TVantImage::RecordChanges(const QStringList& ANames, const QVariantList& AOldValues)
{
    IVantPageWorker* worker = PageWorker();
    if (!worker)
        return;
    TUndoRecord compound;
    compound.Kind = UrCompound;
    for (int i = 0; i < ANames.size(); ++i) {
        TUndoRecord change;
        change.Kind = UrProperty;
        TUndoEntry entry = UndoEntryOf(this, false);
        entry.PropName = ANames[i];
        entry.OldValue = AOldValues.value(i);
        entry.NewValue = GetComponentPropValue(ANames[i]);
        change.Entries.append(entry);
        compound.SubRecords.append(change);
    }
    worker->AddUndoRecord(compound);
}

void TVantImage::LoadImage()
{
    const TKindImportedPicture imported = RunKindImportDialog(*this);
    if (imported.IsEmpty())
        return;
    // Taken before anything changes, and in the same order as the names given to RecordChanges
    // below.
    const QVariantList old = {FURL, Width(), Height()};
    QString path;
    // The decoding size depends on the picture's own size, which is known only once the file has
    // been read; hence a function is passed and not a size.
    const TKindPictureRead read = ReadImportedPicture(
        imported, [this](const QSize& ASize) { return DrawingNeed(ASize, 1); }, path);
    if (!read.IsPicture())
        return;
    SetPicture(read);
    // The field is set directly because the picture has already been read; SetURL would read the
    // file a second time.
    FURL = path;
    if (HasPicture() && imported.IsOriginSize) {
        // The size of the picture as the dialog gave it (made smaller for the page).
        SetSize(QSizeF(imported.Picture.size()));
        DispatchKindChanges(*this, {VantProps::Width, VantProps::Height});
        if (IVantPageWorker* worker = PageWorker())
            worker->UpdateSelection(false);
    }
    RecordChanges({VantProps::URL, VantProps::Width, VantProps::Height}, old);
    Repaint();
}

namespace {

// The cast gives nullptr for an image without a parent or in another kind of group, and then
// nothing happens.
void ReselectImageGroup(TVantComponent& AImage)
{
    if (auto* group = qobject_cast<TVantGroup*>(AImage.ParentGroup()))
        group->SelCurrentItems();
}

} // namespace

void TVantImage::FitToHeight()
{
    if (!HasPicture())
        return;
    const float old = Width();
    // The height stays and the width follows the picture's proportions: 400 by 200 at a height of
    // 150 gives 300. The cast to float prevents an integer division.
    SetWidth(static_cast<float>(FPictureSize.width()) / FPictureSize.height() * Height());
    if (IVantPageWorker* worker = PageWorker())
        worker->AddComponentToPropertyCmd(this, VantProps::Width, old, Width());
    ReselectImageGroup(*this);
}

void TVantImage::FitToWidth()
{
    if (!HasPicture())
        return;
    const float old = Height();
    // The counterpart of FitToHeight: 400 by 200 at a width of 150 gives a height of 75.
    SetHeight(static_cast<float>(FPictureSize.height()) / FPictureSize.width() * Width());
    if (IVantPageWorker* worker = PageWorker())
        worker->AddComponentToPropertyCmd(this, VantProps::Height, old, Height());
    ReselectImageGroup(*this);
}

void TVantImage::ActualSize()
{
    if (!HasPicture())
        return;
    const QVariantList old = {Width(), Height()};
    SetSize(QSizeF(FPictureSize));
    ReselectImageGroup(*this);
    if (auto* group = qobject_cast<TVantGroup*>(ParentGroup()))
        group->DoComSized();
    // Recorded after the group has handled the new size, because RecordChanges reads width and
    // height at this moment.
    RecordChanges({VantProps::Width, VantProps::Height}, old);
}

// Gives the picture for cropping and slicing with its mirrors, fit and turn, but without the
// filter, the clip shape or the border. An empty frame is refused first, as the densities below
// divide by its sides.
QImage TVantImage::ShownPicture() const
{
    if (!HasPicture() || Width() <= 0 || Height() <= 0)
        return QImage();
    // Crop and slice work from every pixel of the picture.
    QImage picture = SourceBitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    if (FFlipHorizontal)
        FlipBitmap(picture, 1);
    if (FFlipVertical)
        FlipBitmap(picture, 2);
    // Stretched and upright, the picture itself spans the frame.
    if (FFitMode == fmStretch && FRotationAngle == TdZero)
        return picture;
    // Otherwise the picture as fitted and turned, at the density of its own pixels on the
    // page (at least one pixel per unit where the picture budget allows it).
    const QSizeF area = FitArea();
    const qreal sw = picture.width();
    const qreal sh = picture.height();
    // The density undoes the fit's scaling. A picture of 4000 by 2000 fitted into 200 by 100 is
    // scaled by 0.05, so 20 pixels to a unit keep all of its pixels. Centred and tiled pictures
    // are already one to one and stay at 1.
    qreal density = 1;
    if (FFitMode == fmFit)
        density = 1 / std::min(area.width() / sw, area.height() / sh);
    else if (FFitMode == fmFill)
        density = 1 / std::max(area.width() / sw, area.height() / sh);
    else if (FFitMode == fmStretch)
        density = std::max(sw / area.width(), sh / area.height());
    // An enlarged picture would come out below 1, so the density is raised to 1 before the budget
    // may lower it again.
    density = FitScaleToImageBudget(area.width(), area.height(), std::max(density, 1.0));
    QImage shown = FitPicture(picture, density);
    if (!shown.isNull() && FRotationAngle != TdZero)
        RotateBitmap(shown, 90.0 * static_cast<int>(FRotationAngle));
    return shown;
}

void TVantImage::SetNewBitmap(const QImage& ABitmap)
{
    // The picture goes through a file and SetURL, so it is treated like any other. If saving gives
    // no path, the current picture stays.
    const QString path = SavePictureToTemp(ABitmap);
    if (!path.isEmpty())
        SetURL(path);
}

void TVantImage::ResizeToPicture()
{
    if (!HasPicture())
        return;
    // The fixed bound also serves when there is no page worker or no root group; otherwise the
    // root group's size is the limit.
    QSizeF bound(ImageBlankPageBound, ImageBlankPageBound);
    IVantPageWorker* worker = PageWorker();
    if (worker && worker->ProjectParams().VantPlatform != MtBlank && worker->RootGroup())
        bound = worker->RootGroup()->Size();
    const qreal w = FPictureSize.width();
    const qreal h = FPictureSize.height();
    if (w <= bound.width() && h <= bound.height()) {
        SetSize(QSizeF(w, h));
    } else if (w - bound.width() > h - bound.height()) {
        const qreal width = bound.width() > 200 ? bound.width() - 100 : bound.width();
        SetSize(QSizeF(width, h * width / w));
    } else {
        const qreal height = bound.height() > 200 ? bound.height() - 100 : bound.height();
        SetSize(QSizeF(w * height / h, height));
    }
}

void TVantImage::DoDoubleClickBySel()
{
    TVantComponent::DoDoubleClickBySel();
    LoadImage();
}

bool TVantImage::DoExecuteReturn()
{
    LoadImage();
    return true;
}

void TVantImage::ExecuteAssistActionKind(TVantComAssistActionKind AActionKind)
{
    TVantComponent::ExecuteAssistActionKind(AActionKind);
    QString name;
    QVariant value;
    // Actions that change one property only fill in name and value here; the change is made at the
    // end. LoadImage records its own undo step, so its name stays empty and the method ends early.
    switch (AActionKind) {
    case asImg:
        LoadImage();
        break;
    case asRotation:
        name = VantProps::RotationAngle;
        // One quarter turn further, with 270 degrees going back to 0.
        value = EnumValueName(static_cast<TRotationAngle>((static_cast<int>(FRotationAngle) + 1) % 4));
        break;
    case asHFlip:
        name = VantProps::FlipHorizontal;
        value = !FFlipHorizontal;
        break;
    case asVFlip:
        name = VantProps::FlipVertical;
        value = !FFlipVertical;
        break;
    case asDelete:
        name = VantProps::URL;
        value = QString();
        break;
    default:
        break;
    }
    // The callback runs after an import but before a turn, mirror or deletion takes effect.
    // Deleting, cropping and slicing are passed on as not handled.
    if (OnAfterAssistActionKind) {
        bool handled =
            AActionKind == asImg || AActionKind == asRotation || AActionKind == asHFlip || AActionKind == asVFlip;
        OnAfterAssistActionKind(handled);
    }
    if (name.isEmpty())
        return;
    // Undoable like an edit in the inspector.
    const QVariant old = GetComponentPropValue(name);
    InspectorValueToProperty(name, value);
    if (IVantPageWorker* worker = PageWorker())
        worker->AddComponentToPropertyCmd(this, name, old, GetComponentPropValue(name));
}

// =======================================================================================
// the element

void TVantImage::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // Not the base's "rotation" attribute (the component's own turn).
    XmlSetChildText(props, "rotationAngle", EnumValueName(FRotationAngle));
    XmlSetChildText(props, "clipShapeType", EnumValueName(ShapeType()));
    WriteKindFloat(props, VantComXml::Radius, FClipRoundRectangleRadius.FValue);
    WriteKindFilter(props, FFilterType, &FFilterRanges);
    WriteKindPictureURL(props, FURL);
    XmlSetChildText(props, VantComXml::FlipHorizontal, XmlBoolText(FFlipHorizontal));
    XmlSetChildText(props, VantComXml::FlipVertical, XmlBoolText(FFlipVertical));
    // The fit mode is saved as a number, unlike turn and shape, which are saved by name. The order
    // of its enum is therefore part of the saved form.
    XmlSetChildText(props, VantComXml::FitMode, QString::number(static_cast<int>(FFitMode)));
}

void TVantImage::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    const int fit = ReadKindInt(props, VantComXml::FitMode, fmStretch);
    // A number outside the range is replaced by fmStretch before the cast, so an unknown mode
    // never reaches the switches above.
    const TImageFitMode fitMode = fit >= fmFit && fit <= fmCenter ? static_cast<TImageFitMode>(fit) : fmStretch;
    // The picture is decoded at the size its fit takes.
    FFitMode = fitMode;
    SetURL(XmlChildText(props, VantComXml::URL));
    // On a first loading this runs while FHasInited is still false, which keeps the saved width
    // and height from being swapped.
    SetRotationAngle(ReadKindEnum(props, "rotationAngle", TdZero));
    SetShapeType(ReadKindEnum(props, "clipShapeType", SbRectangle));
    TImageFilter filter = MfNone;
    float pencil = 0;
    float sketch = 0;
    if (ReadKindFilter(props, filter, pencil, sketch)) {
        SetFilterType(filter);
        // The values are written straight into the ranges, so each has to be brought within its
        // limits afterwards.
        FFilterRanges.Pencil.FValue = pencil;
        FFilterRanges.Sketch.FValue = sketch;
        FFilterRanges.Pencil.Bound();
        FFilterRanges.Sketch.Bound();
    }
    if (props.child(VantComXml::Radius)) {
        // A copy of the current range is used, so that its limits stay and only the value is
        // replaced. Without the element the radius is 0.
        TRange range = FClipRoundRectangleRadius;
        range.FValue = ReadKindFloat(props, VantComXml::Radius, 0);
        SetRadius(&range);
    } else {
        FClipRoundRectangleRadius.FValue = 0;
    }
    FHasInited = true;
    SetFlipHorizontal(ReadKindBool(props, VantComXml::FlipHorizontal, false));
    SetFlipVertical(ReadKindBool(props, VantComXml::FlipVertical, false));
    SetFitMode(fitMode);
}
