#include "render/ExportBitmapUtil.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/SnapshotHooks.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/drawing/ImageBudget.h"
#include "render/SnapshotPainter.h"

namespace {

// Phone, tablet and desktop pages: the pages that a device frame surrounds.
bool SnapIsFramedPlatform(TVantPlatform APlatform)
{
    return APlatform == MtMobile || APlatform == MtPad || APlatform == MtDesktop;
}

bool SnapHasArea(const QRectF& ARect)
{
    return ARect.width() > 0 && ARect.height() > 0;
}

// Whether AInner lies inside AOuter, edges included (also for rectangles without area).
bool SnapLiesInside(const QRectF& AInner, const QRectF& AOuter)
{
    return AInner.left() >= AOuter.left() && AInner.top() >= AOuter.top() && AInner.right() <= AOuter.right() &&
        AInner.bottom() <= AOuter.bottom();
}

// Grows the min/max accumulation by a rectangle.
void SnapAccumulate(qreal& ALeft, qreal& ATop, qreal& ARight, qreal& ABottom, const QRectF& ARect)
{
    ALeft = std::min(ALeft, ARect.left());
    ATop = std::min(ATop, ARect.top());
    ARight = std::max(ARight, ARect.right());
    ABottom = std::max(ABottom, ARect.bottom());
}

// The bound of a group's components, in the coordinates of the level that passed
// AOffset; sub-groups count through their children only. With AOnlyShownComments,
// comment components that are not groups count only when comments are included.
QRectF SnapGroupValidBound(const TVantGroupBase* AGroup, const QPointF& AOffset, bool AOnlyShownComments,
                           bool AIncludeComments)
{
    if (AGroup->Items().isEmpty())
        return QRectF();
    qreal left = 6000;
    qreal top = 6000;
    qreal right = -1;
    qreal bottom = -1;
    for (const TVantComponent* com : AGroup->Items()) {
        const auto* group = qobject_cast<const TVantGroupBase*>(com);
        if (AOnlyShownComments && !AIncludeComments && com->IsCommentCom() && !group)
            continue;
        QRectF rect;
        if (group)
            rect = SnapGroupValidBound(group, group->GetValidBound().topLeft(), AOnlyShownComments, AIncludeComments);
        else
            rect = com->GetValidBound();
        SnapAccumulate(left, top, right, bottom, rect.translated(AOffset));
    }
    return Ltrb(left, top, right, bottom);
}

// The page's background colour as the editor shows it (white for none).
TAlphaColor SnapPageBackground(TVantPageWorker* AWorker)
{
    return AWorker->ShellFrame()->Color();
}

// A new bitmap of that size (the callers fitted their scale to the picture budget), white
// for JPG, transparent otherwise.
QImage NewSnapBitmap(int AWidth, int AHeight, const TExportOptions& AOptions)
{
    return NewBoundedImage(AWidth, AHeight,
                           AOptions.BitmapType() == BtJPG ? QColor(Qt::white) : QColor(Qt::transparent));
}

// The dark line around the whole bitmap, ATickness pixels wide.
void DrawSnapBorder(QPainter& APainter, const QImage& AImage, int AThickness)
{
    APainter.save();
    APainter.resetTransform();
    APainter.setClipping(false);
    APainter.setOpacity(1);
    // Whole pixels: the line lies exactly on the image's outer pixels.
    APainter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgba(SnapBorderColor), AThickness);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    APainter.setPen(pen);
    APainter.setBrush(Qt::NoBrush);
    const qreal half = AThickness / 2.0;
    APainter.drawRect(QRectF(half, half, AImage.width() - AThickness, AImage.height() - AThickness));
    APainter.restore();
}

// The scale a page snapshot of AWidth x AHeight page units is made at: the one asked for,
// lowered to keep its longest side within MaxImageSide (when set) and its pixels within the
// picture budget.
qreal SnapFittedScale(qreal AWidth, qreal AHeight, const TExportOptions& AOptions)
{
    qreal scale = AOptions.Scale;
    const qreal longest = std::max(AWidth, AHeight);
    if (AOptions.MaxImageSide > 0 && longest > 0 && longest * scale > AOptions.MaxImageSide)
        scale = AOptions.MaxImageSide / longest;
    return FitScaleToImageBudget(AWidth, AHeight, scale);
}

void PrepareSnapPainter(QPainter& APainter)
{
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The one painting of SnapBitmapWithExport; APreviewBound leaves comment components out
// of the bound unless comments are included. AScaleMade receives the scale it was made at
// (smaller than asked beyond the picture budget).
QImage SnapWithOnePainting(TVantPageWorker* AWorker, const TExportOptions& AOptions, QPointF& ASnapOffset,
                           bool APreviewBound, float* AScaleMade)
{
    TVantPageWorkerContent* content = AWorker->Content();
    TVantRootGroup* root = AWorker->RootGroup();
    const bool transparent = AOptions.IsTransparentBackground();
    const TVantPlatform platform = AWorker->ProjectParams().VantPlatform;
    const QRectF b = SnapGroupValidBound(root, QPointF(0, 0), APreviewBound, AOptions.IsIncludeCommentComs);
    const TShellPadding pad = AWorker->ShellFramePadding();
    const QSizeF workerSize = AWorker->Size();
    const QSizeF contentSize = content->Size();

    ASnapOffset = b.topLeft();
    TVantControl* painted = nullptr;
    qreal w = 0;
    qreal h = 0;
    QRectF target;
    if (platform == MtWeb) {
        w = workerSize.width();
        h = SnapHasArea(b) ? std::max<qreal>(b.bottom(), 1) : 100;
        painted = transparent ? static_cast<TVantControl*>(content) : AWorker;
        target = QRectF(QPointF(0, 0), painted->Size());
        ASnapOffset = QPointF(0, 0);
        if (AOptions.IsIncludeCommentComs || AOptions.IsIncludeOverBoundsComs) {
            const qreal minLeft = std::min<qreal>(b.left(), 0);
            w = std::max(workerSize.width(), b.right()) - minLeft;
            target.translate(-minLeft, 0);
            ASnapOffset.setX(minLeft);
        }
    } else if (platform == MtBlank || !SnapIsFramedPlatform(platform)) {
        painted = transparent ? static_cast<TVantControl*>(content) : AWorker;
        if (SnapHasArea(b)) {
            w = std::max<qreal>(b.width(), 1);
            h = std::max<qreal>(b.height(), 1);
            target = QRectF(QPointF(-b.left(), -b.top()), painted->Size());
        } else {
            w = h = 100;
            target = QRectF(QPointF(0, 0), painted->Size());
        }
    } else if (AOptions.IsIncludeOverBoundsComs && AOptions.IsIncludeDeviceShell) {
        const qreal maxX = std::max<qreal>(workerSize.width() - pad.Left, b.right());
        const qreal maxY = std::max<qreal>(workerSize.height() - pad.Top, b.bottom());
        w = b.left() < -pad.Left ? std::abs(b.left()) + maxX : pad.Left + maxX;
        h = b.top() < -pad.Top ? std::abs(b.top()) + maxY : pad.Top + maxY;
        const qreal left = b.left() + pad.Left < 0 ? std::abs(b.left()) - pad.Left : 0;
        const qreal top = b.top() + pad.Top < 0 ? std::abs(b.top()) - pad.Top : 0;
        target = QRectF(QPointF(left, top), workerSize);
        // The bitmap's corner in content coordinates, also when a component reaches
        // beyond the frame's left or top edge.
        ASnapOffset = QPointF(std::min<qreal>(b.left(), -pad.Left), std::min<qreal>(b.top(), -pad.Top));
        painted = AWorker;
    } else if (AOptions.IsIncludeOverBoundsComs) {
        w = std::max(contentSize.width(), b.right()) - std::min<qreal>(b.left(), 0);
        h = std::max(contentSize.height(), b.bottom()) - std::min<qreal>(b.top(), 0);
        target = QRectF(QPointF(b.left() < 0 ? -b.left() : 0, b.top() < 0 ? -b.top() : 0), contentSize);
        ASnapOffset = QPointF(std::min<qreal>(b.left(), 0), std::min<qreal>(b.top(), 0));
        painted = content;
    } else if (AOptions.IsIncludeDeviceShell) {
        w = workerSize.width();
        h = workerSize.height();
        target = QRectF(0, 0, w, h);
        ASnapOffset = QPointF(-pad.Left, -pad.Top);
        painted = AWorker;
    } else {
        w = contentSize.width();
        h = contentSize.height();
        target = QRectF(0, 0, w, h);
        ASnapOffset = QPointF(0, 0);
        painted = content;
    }

    // A page larger than the picture budget or the longest side is drawn at the largest
    // scale that fits.
    const qreal k = SnapFittedScale(w, h, AOptions);
    if (AScaleMade)
        *AScaleMade = float(k);
    const int pixelWidth = RoundHalfEven(w * k);
    const int pixelHeight = RoundHalfEven(h * k);
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return QImage();
    QImage image = NewSnapBitmap(pixelWidth, pixelHeight, AOptions);
    const QRectF scaledTarget(target.topLeft() * k, target.size() * k);

    TSnapshotStateScope state(AWorker, transparent, true);
    TSnapshotPainter painter(AWorker);
    painter.IsOpaqueComponents = AOptions.IsIncludeOverBoundsCommentComs;
    // Comment components: left out when excluded; otherwise a comment component of the
    // page itself only while it lies on the page, unless those outside are asked for.
    const QRectF onPage(0, 0, contentSize.width() + 1, contentSize.height() + 1);
    painter.ComponentFilter = [&AOptions, root, onPage](const TVantComponent* ACom) {
        if (!ACom->IsCommentCom())
            return true;
        if (!AOptions.IsIncludeCommentComs)
            return false;
        if (AOptions.IsIncludeOverBoundsCommentComs)
            return true;
        return ACom->ParentGroup() != root || SnapLiesInside(ACom->BoundsRect(), onPage);
    };

    QPainter canvas(&image);
    PrepareSnapPainter(canvas);
    if (painted == content && !transparent)
        canvas.fillRect(scaledTarget, QColor::fromRgba(SnapPageBackground(AWorker)));
    canvas.save();
    canvas.translate(scaledTarget.topLeft());
    canvas.scale(k, k);
    painter.Paint(canvas, painted);
    canvas.restore();
    if (AOptions.IsIncludeBorderLine)
        DrawSnapBorder(canvas, image, std::max(1, RoundHalfEven(k)));
    canvas.end();
    return image;
}

// The rectangle of the page's components that a component-by-component snapshot shows.
QRectF SnapPageValidRect(TVantPageWorker* AWorker, const TExportOptions& AOptions)
{
    const TVantPlatform platform = AWorker->ProjectParams().VantPlatform;
    const QRectF onPage = AWorker->Content()->LocalRect().adjusted(-1, -1, 1, 1);
    qreal left = 10000;
    qreal top = 10000;
    qreal right = 0;
    qreal bottom = 0;
    for (const TVantComponent* com : AWorker->RootGroup()->Items()) {
        if (IsInvisualInteractiveCom(com))
            continue;
        const QRectF bound = com->GetValidBound();
        if (com->IsCommentCom()) {
            if (!AOptions.IsIncludeCommentComs)
                continue;
        } else if (SnapIsFramedPlatform(platform) && !SnapLiesInside(bound, onPage)) {
            continue;
        }
        SnapAccumulate(left, top, right, bottom, bound);
    }
    const QRectF result = Ltrb(left, top, right, bottom);
    return SnapHasArea(result) ? result : QRectF();
}

} // namespace

// =======================================================================================
// options

void TExportOptions::SetBitmapType(TBitmapType AValue)
{
    FBitmapType = AValue;
    if (AValue == BtJPG)
        FIsTransparentBackground = false;
}

void TExportOptions::SetIsTransparentBackground(bool AValue)
{
    FIsTransparentBackground = AValue && FBitmapType != BtJPG;
}

// =======================================================================================
// page snapshots

QImage SnapBitmapWithExport(TVantPageWorker* AWorker, const TExportOptions& AOptions, QPointF& ASnapOffset,
                            float* AScaleMade)
{
    return SnapWithOnePainting(AWorker, AOptions, ASnapOffset, false, AScaleMade);
}

QImage SnapBitmapWithExport(TVantPageWorker* AWorker, const TExportOptions& AOptions)
{
    QPointF offset;
    return SnapWithOnePainting(AWorker, AOptions, offset, false, nullptr);
}

QImage TExportBitmapUtil::SnapBitmapWithPreview(TVantPageWorker* AWorker, const TExportOptions& AOptions,
                                                QPointF& ASnapOffset)
{
    return SnapWithOnePainting(AWorker, AOptions, ASnapOffset, true, nullptr);
}

QImage TExportBitmapUtil::SnapBitmapWithPreview(TVantPageWorker* AWorker, const TExportOptions& AOptions)
{
    QPointF offset;
    return SnapWithOnePainting(AWorker, AOptions, offset, true, nullptr);
}

QImage TExportBitmapUtil::SnapBitmapWithImg(TVantPageWorker* AWorker, const TExportOptions& AOptions, float* AScaleMade)
{
    const TVantPlatform platform = AWorker->ProjectParams().VantPlatform;
    const bool framed = SnapIsFramedPlatform(platform);
    const bool shell = framed && AOptions.IsIncludeDeviceShell;
    const bool desktop = platform == MtDesktop;
    const QRectF v = SnapPageValidRect(AWorker, AOptions);
    const TShellPadding pad = AWorker->ShellFramePadding();
    QRectF area = AWorker->Content()->LocalRect();
    QRectF frame = AWorker->LocalRect();
    qreal w = 0;
    qreal h = 0;
    if (platform == MtWeb) {
        if (v.left() < 0)
            area.translate(-v.left(), 0);
        w = std::max<qreal>(v.right(), AWorker->Width()) - std::min<qreal>(v.left(), 0);
        h = v.bottom();
    } else if (!framed) {
        area.translate(-v.left(), -v.top());
        w = v.width();
        h = v.height();
    } else {
        qreal minX = 0;
        qreal maxX = 0;
        qreal minY = 0;
        qreal maxY = 0;
        if (shell) {
            area.translate(pad.Left, pad.Top);
            minX = v.left() + pad.Left <= 0 ? v.left() : 0;
            maxX = std::max(v.right() + pad.Left, frame.right());
            if (desktop) {
                minY = v.top() + pad.Top <= 0 ? v.top() : 0;
                maxY = std::max(v.bottom() + pad.Top, frame.bottom());
            } else {
                maxY = frame.bottom();
            }
        } else {
            // Phone and tablet pages grow and move down for components above the page
            // as desktop pages do.
            minX = std::min<qreal>(v.left(), 0);
            maxX = std::max(area.right(), v.right());
            minY = std::min<qreal>(v.top(), 0);
            maxY = std::max(area.bottom(), v.bottom());
        }
        w = maxX - minX;
        h = maxY - minY;
        // The page moves by what the image gained on the left and the top.
        area.translate(-minX, -minY);
        if (shell) {
            frame.moveLeft(area.left() - pad.Left);
            if (desktop)
                frame.moveTop(area.top() - pad.Top);
        }
    }

    const bool transparent = AOptions.IsTransparentBackground();
    if (!framed && (w <= 0 || h <= 0)) {
        QImage empty = NewSnapBitmap(platform == MtWeb ? RoundHalfEven(AWorker->Width()) : 100, 100, AOptions);
        if (!transparent && AOptions.BitmapType() != BtJPG)
            empty.fill(QColor::fromRgba(SnapPageBackground(AWorker)));
        return empty;
    }
    // A page larger than the picture budget or the longest side is drawn at the largest
    // scale that fits: the bitmap holds all it was fitted to.
    const qreal scale = SnapFittedScale(w, h, AOptions);
    if (AScaleMade)
        *AScaleMade = float(scale);
    const int pixelWidth = static_cast<int>(std::trunc(w * scale));
    const int pixelHeight = static_cast<int>(std::trunc(h * scale));
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return QImage();
    QImage image = NewSnapBitmap(pixelWidth, pixelHeight, AOptions);

    // Painted as the preview shows the page: hidden components, editor marks and link
    // areas stay out, whatever the editor showed.
    TSnapshotStateScope state(AWorker, false, true);
    QPainter canvas(&image);
    PrepareSnapPainter(canvas);
    if (shell)
        AWorker->PaintShellFrame(canvas, frame, scale);
    if (!transparent)
        canvas.fillRect(QRectF(area.topLeft() * scale, area.size() * scale),
                        QColor::fromRgba(SnapPageBackground(AWorker)));

    // Each component of the page once, over the ones before it: on framed pages cut at
    // the page's edge (comment components excepted).
    TSnapshotPainter painter(AWorker);
    canvas.scale(scale, scale);
    canvas.translate(area.topLeft());
    const QRectF page = AWorker->Content()->LocalRect();
    for (TVantComponent* com : AWorker->RootGroup()->Items()) {
        if (IsInvisualInteractiveCom(com) || !com->isVisibleTo(com->parentItem()))
            continue;
        if (com->IsCommentCom() && !AOptions.IsIncludeCommentComs)
            continue;
        if (framed && !com->IsCommentCom()) {
            canvas.save();
            canvas.setClipRect(page, Qt::IntersectClip);
            painter.PaintRootComponent(canvas, com);
            canvas.restore();
        } else {
            painter.PaintRootComponent(canvas, com);
        }
    }
    if (AOptions.IsIncludeBorderLine)
        DrawSnapBorder(canvas, image, std::max(1, RoundHalfEven(scale)));
    canvas.end();
    return image;
}

// =======================================================================================
// component snapshots

QImage TExportBitmapUtil::SnapBitmap(TVantComponent* ACom, float AScale)
{
    if (!ACom)
        return QImage();
    try {
        const QRectF bound = ACom->GetValidBound();
        const QRectF own(bound.topLeft() - ACom->Position(), bound.size());
        // A component larger than the picture budget is drawn at the largest scale that fits.
        const qreal scale = FitScaleToImageBudget(own.width(), own.height(), AScale);
        const qreal pixelWidth = RoundHalfEven<double>(own.width() * scale);
        const qreal pixelHeight = RoundHalfEven<double>(own.height() * scale);
        if (!(pixelWidth > 0) || !(pixelHeight > 0))
            return QImage();
        QImage image = NewBoundedImage(pixelWidth, pixelHeight);
        if (image.isNull())
            return QImage();
        TSnapshotStateScope state(ACom);
        QPainter canvas(&image);
        PrepareSnapPainter(canvas);
        canvas.scale(scale, scale);
        canvas.translate(-own.topLeft());
        TSnapshotPainter(nullptr).Paint(canvas, ACom);
        canvas.end();
        return image;
    } catch (...) {
        return QImage();
    }
}

std::unique_ptr<TVantComSnapBmpData> TExportBitmapUtil::SnapComBmpData(TVantComponent* ACom, float AScale)
{
    if (!ACom || !ACom->IsCommentCom())
        return nullptr;
    auto data = std::make_unique<TVantComSnapBmpData>();
    data->Bitmap = SnapBitmap(ACom, AScale);
    data->Point = ACom->Position();
    return data;
}

QImage TExportBitmapUtil::SnapPageworkerBitmap(TVantPageWorker* AWorker, const QSize& ASize)
{
    QImage image = NewBoundedImage(ASize.width(), ASize.height());
    if (image.isNull())
        return image;
    if (AWorker->Width() <= 0 || AWorker->Height() <= 0)
        return image;
    QPainter canvas(&image);
    PrepareSnapPainter(canvas);
    canvas.scale(image.width() / AWorker->Width(), image.height() / AWorker->Height());
    TSnapshotPainter(AWorker).Paint(canvas, AWorker);
    canvas.end();
    return image;
}

void TExportBitmapUtil::ChangeAdditionalVisible(TVantGroup* AGroup, bool AVisible)
{
    ::ChangeAdditionalVisible(AGroup, AVisible);
}

void InstallSnapshotRoutines()
{
    SetSnapBitmapProc([](TVantComponent* ACom, float AScale) { return TExportBitmapUtil::SnapBitmap(ACom, AScale); });
    SetSnapPageProc([](TVantPageWorker* AWorker, const TPageShotOptions& AShot) {
        TExportOptions options;
        options.Scale = AShot.Scale;
        options.SetIsTransparentBackground(AShot.IsTransparentBackground);
        options.IsIncludeBorderLine = AShot.IsIncludeBorderLine;
        options.IsIncludeDeviceShell = AShot.IsIncludeDeviceShell;
        options.IsIncludeOverBoundsComs = AShot.IsIncludeOverBoundsComs;
        options.IsIncludeCommentComs = AShot.IsIncludeCommentComs;
        options.IsIncludeOverBoundsCommentComs = AShot.IsIncludeOverBoundsCommentComs;
        return SnapBitmapWithExport(AWorker, options);
    });
}
