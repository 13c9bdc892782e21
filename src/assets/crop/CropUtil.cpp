/*
 * Runs the cropping and slicing of an image on the page, from opening the overlay frame to
 * replacing or copying the image. StartCrop and StartBreak take the selected image, put a frame
 * and its toolbar over the main window and keep them in one shared state, so a single session
 * exists at a time. The closures they install end that session first and then call CropImageCom or
 * BreakImageCom. Those map the host rectangle or point to the image's local units, scale it to
 * picture pixels, cut, write the cut to a temp file and record an undo step where the page
 * changes.
 */
#include "assets/crop/CropUtil.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/kinds/pictures/VantPictureKinds.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/AppOption.h"

namespace {

// The distance of the toolbar from the top and right edges of the work area, in host pixels.
constexpr int KToolbarGap = 10;
// A cut of a JPEG is written as JPEG at this quality: no loss the eye sees, about the
// bytes of a camera's own.
constexpr int KCutJpegQuality = 92;
// A JPEG saved at a low quality grows when written again at KCutJpegQuality: a cut that
// would take more than twice its share of the source's bytes is written again at the next
// of these, until it fits or the last is reached.
constexpr int KCutJpegSmallerQualities[] = {80, 65};
// A cut of any other picture is written as PNG at the fastest level of deflate that still
// compresses (a PNG's quality stands for its compression: 100 none, 0 the most).
constexpr int KCutPngQuality = 80;

// The one running session. The pointers turn null when their objects are destroyed, so each use
// has to test them; a default-constructed value means no session.
struct TCropState {
    QPointer<TCropFrame> Frame;
    QPointer<TVantPageWorker> Worker;
    QPointer<TVantImage> Image;
    QPointer<QWidget> Toolbar;
};

TCropState& CropState()
{
    static TCropState state;
    return state;
}

// The horizontal scale stands for both axes. A scale that is not positive reads as 1, because
// callers divide by the result.
qreal ZoomOf(TVantPageWorker* AWorker)
{
    const qreal s = AWorker->GetScaleSize().width();
    return s > 0 ? s : 1;
}

// Where the viewport's top-left corner lies in the host window, which is what separates viewport
// coordinates from the frame's. Without a view or a host it is (0, 0).
QPointF ViewportOffset(TVantPageWorker* AWorker)
{
    TVantPageWorkScrollArea* view = AWorker->ScrollArea();
    QWidget* host = CropHostOf(AWorker);
    if (!view || !host)
        return QPointF();
    return QPointF(view->viewport()->mapTo(host, QPoint(0, 0)));
}

// The first selected component of the active group when it is an image with a picture.
TVantImage* SelectedImage(TVantPageWorker* AWorker)
{
    TVantGroup* group = AWorker ? AWorker->ActiveGroup() : nullptr;
    if (!group || group->SelItems().isEmpty())
        return nullptr;
    auto* image = qobject_cast<TVantImage*>(group->SelItems().first());
    return image && image->HasPicture() ? image : nullptr;
}

// Null when the image's parent is not a group; the operations then do nothing.
TVantGroup* GroupOf(TVantImage* AImage)
{
    return qobject_cast<TVantGroup*>(AImage->ParentGroup());
}

// Makes the component the whole selection. Without a group or a current page the selection stays
// untouched.
void SelectOnly(TVantPageWorker* AWorker, TVantComponent* ACom)
{
    auto* group = qobject_cast<TVantGroup*>(ACom->ParentGroup());
    if (!group || !AWorker->CurrentPage())
        return;
    group->SelNone();
    group->SelOneItem(ACom);
    AWorker->UpdateSelection(true);
}

// What a crop or slice cuts from, decoded once: the picture as the image shows it (see
// TVantImage::ShownPicture), or, for a stretched and upright image, the source itself as
// decoded (unflipped, in its own pixel format), which spans the frame in the same pixels.
struct TCropWorking {
    QImage Picture;
    // Tells CutPicture where the flips are handled: in the source coordinates when true, on the
    // finished cut when false.
    bool IsSource = false;
    // The source is a JPEG: an opaque cut is written as JPEG.
    bool FromJpeg = false;
    // The source file's bytes (for a JPEG).
    qint64 SourceBytes = 0;
};

// A null Picture means there is nothing to cut from, and callers test for it. An image without a
// positive width and height ends here too, which keeps the later divisions by its size defined.
TCropWorking CropWorkingOf(const TVantImage* AImage)
{
    TCropWorking working;
    if (!AImage->HasPicture() || AImage->Width() <= 0 || AImage->Height() <= 0)
        return working;
    const QString path = ReadablePictureFile(AImage->URL());
    working.FromJpeg = !path.isEmpty() && QImageReader::imageFormat(path) == "jpeg";
    if (working.FromJpeg)
        working.SourceBytes = QFileInfo(path).size();
    // Only a stretched, unturned image maps to its source by one plain factor per axis. Any other
    // fit or angle needs the picture as rendered.
    working.IsSource = AImage->FitMode() == fmStretch && AImage->RotationAngle() == TdZero;
    working.Picture = working.IsSource ? AImage->SourceBitmap() : AImage->ShownPicture();
    return working;
}

// A rectangle of the working picture, cut out and turned back to the image's flips. Cut
// from the source itself, it is a view of the source's pixels (no copy), valid while
// AWorking lives.
QImage CutPicture(const TCropWorking& AWorking, const QRectF& ASource, const TVantImage* AImage)
{
    // Fractions are dropped, so a rectangle 10.9 pixels wide gives a cut of 10, and one under a
    // pixel in either direction gives a null image.
    const int w = static_cast<int>(ASource.width());
    const int h = static_cast<int>(ASource.height());
    if (w < 1 || h < 1)
        return QImage();
    if (AWorking.IsSource) {
        // The frame shows the source flipped: the cut turned back is the mirrored rectangle
        // of the source itself, in its own format.
        const QImage& source = AWorking.Picture;
        // The size is limited first so that the upper bound of the clamps below cannot go
        // negative. A cut that would run over the edge is shifted, not shortened: with a source
        // 100 wide, a left of 95.6 and a width of 10, x rounds to 96 and is clamped to 90.
        const int cw = std::min(w, source.width());
        const int ch = std::min(h, source.height());
        int x = std::clamp(RoundHalfEven(ASource.left()), 0, source.width() - cw);
        int y = std::clamp(RoundHalfEven(ASource.top()), 0, source.height() - ch);
        // The same strip counted from the other side: in a source 100 wide, x = 10 with a width of
        // 30 becomes 100 - 10 - 30 = 60.
        if (AImage->FlipHorizontal())
            x = source.width() - x - cw;
        if (AImage->FlipVertical())
            y = source.height() - y - ch;
        // Below 8 bits several pixels share a byte, so a byte pointer cannot address the first
        // pixel of the cut; this case takes a real copy.
        if (source.depth() < 8)
            return source.copy(x, y, cw, ch);
        // Starts at the cut's first pixel but keeps the source's bytes per line, so each row of
        // the view steps over the rest of the source row.
        QImage view(source.constScanLine(y) + qsizetype(x) * (source.depth() / 8), cw, ch, source.bytesPerLine(),
                    source.format());
        // The colour table is not part of the pixel data, so an indexed picture would lose its
        // colours without this.
        view.setColorTable(source.colorTable());
        return view;
    }
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return QImage();
    // A new QImage holds undefined pixels until it is filled.
    result.fill(Qt::transparent);
    {
        // The inner block ends the painter before the flips below work on the same image. Source
        // mode writes the picture's pixels with their alpha in place of blending them.
        QPainter canvas(&result);
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
        canvas.drawImage(QRectF(0, 0, w, h), AWorking.Picture, ASource);
    }
    // The rendered picture already contains the flips, and the component keeps its flip properties
    // after the cut. Undoing them here stops the result from being flipped twice.
    if (AImage->FlipHorizontal())
        FlipBitmap(result, 1);
    if (AImage->FlipVertical())
        FlipBitmap(result, 2);
    return result;
}

// JPEG stores no alpha, so this decides whether a cut may be written as one. A format without an
// alpha channel needs no scan; otherwise the pixels are converted to ARGB32, so that a line can be
// read as QRgb values, and the first one below 255 settles it.
bool IsOpaquePicture(const QImage& APicture)
{
    if (!APicture.hasAlphaChannel())
        return true;
    const QImage argb = APicture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// The most bytes a JPEG cut should take: twice its share of the source's bytes, with room
// for the headers of a small cut; 0 when the source's bytes are not known.
qint64 CutJpegByteBound(const QImage& ACut, const TCropWorking& AWorking)
{
    const qint64 pixels = qint64(AWorking.Picture.width()) * AWorking.Picture.height();
    if (AWorking.SourceBytes <= 0 || pixels <= 0)
        return 0;
    const qint64 cutPixels = qint64(ACut.width()) * ACut.height();
    // Multiplies before dividing, in 64 bits, so that the share is not truncated to 0. A source of
    // 12,000,000 pixels in 6,000,000 bytes allows a cut of 1,000,000 pixels 2 * 6,000,000 *
    // 1,000,000 / 12,000,000 + 1024 = 1,001,024 bytes.
    return 2 * AWorking.SourceBytes * qMin(cutPixels, pixels) / pixels + 1024;
}

// A failure is logged and returned; whatever is left at the path is for the caller to remove.
bool WriteCut(const QImage& ACut, const QString& APath, const char* AFormat, int AQuality)
{
    QImageWriter writer(APath, AFormat);
    writer.setQuality(AQuality);
    if (writer.write(ACut))
        return true;
    qWarning().noquote() << "The cut picture could not be written to" << APath << ":" << writer.errorString();
    return false;
}

// Writes a cut in the temp folder in the kind of its source: a JPEG's opaque cut as JPEG,
// any other as PNG; its path, empty for a null cut or a failed write.
QString SaveCutToTemp(const QImage& ACut, const TCropWorking& AWorking)
{
    if (ACut.isNull())
        return QString();
    // A JPEG source alone is not enough: a cut with transparent parts, as a rendered picture can
    // have, goes to PNG to keep them.
    const bool jpeg = AWorking.FromJpeg && IsOpaquePicture(ACut);
    const QString path = NewTempFileName(jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    if (path.isEmpty())
        return QString();
    bool written = WriteCut(ACut, path, jpeg ? "jpeg" : "png", jpeg ? KCutJpegQuality : KCutPngQuality);
    if (written && jpeg) {
        const qint64 bound = CutJpegByteBound(ACut, AWorking);
        // Each round overwrites the same file with a lower quality, 80 and then 65, and stops as
        // soon as the size fits, the bound is unknown or a write fails. The result at 65 is kept
        // even when it is still over the bound. A new QFileInfo each time reads the size of the
        // file just written.
        for (const int quality : KCutJpegSmallerQualities) {
            if (!written || bound <= 0 || QFileInfo(path).size() <= bound)
                break;
            written = WriteCut(ACut, path, "jpeg", quality);
        }
    }
    if (written)
        return path;
    // Leaves no partly written file behind in the temp folder.
    QFile::remove(path);
    return QString();
}

// Shows a cut in the image (crop and slice), as a new picture file of the temp folder.
void ShowCut(TVantImage* AImage, const QImage& ACut, const TCropWorking& AWorking)
{
    const QString path = SaveCutToTemp(ACut, AWorking);
    if (!path.isEmpty())
        AImage->SetURL(path);
}

// A result shows its bitmap as it is: stretched, not turned.
void MakePlain(TVantComponent* ACom)
{
    // Any turn or fit is already drawn into the cut's pixels, so keeping these properties would
    // apply them a second time.
    ACom->SetComponentPropValue(VantProps::RotationAngle, QVariant::fromValue(TdZero));
    ACom->SetComponentPropValue(VantProps::FitMode, QVariant::fromValue(fmStretch));
}

void PlaceCom(TVantComponent* ACom, const QRectF& ABounds)
{
    ACom->SetComponentPropValue(VantProps::X, ABounds.x());
    ACom->SetComponentPropValue(VantProps::Y, ABounds.y());
    ACom->SetComponentPropValue(VantProps::Width, ABounds.width());
    ACom->SetComponentPropValue(VantProps::Height, ABounds.height());
}

// Stores the size free of zoom, and StartCrop multiplies it by the zoom of its own time. A
// rectangle 300 wide at zoom 1.5 is stored as 200 and opens 400 wide at zoom 2.
void SaveCropSize(const QSizeF& ASize, qreal AZoom)
{
    GetAppOption().SetCropSize(QSizeF(ASize.width() / AZoom, ASize.height() / AZoom));
}

// Places the toolbar and gives the frame the work area and the image's rectangle.
void LayoutFrame()
{
    // Runs once while a session starts and again on each resize the frame reports. It does nothing
    // until the frame, worker and image are all in the shared state, so they have to be set before
    // the first call.
    TCropState& state = CropState();
    if (!state.Frame || !state.Worker || !state.Image)
        return;
    const QRectF area = WorkAreaAbsoluteRect(state.Worker);
    if (state.Toolbar) {
        state.Toolbar->adjustSize();
        state.Toolbar->move(static_cast<int>(area.right() - KToolbarGap - state.Toolbar->width()),
                            static_cast<int>(area.top() + KToolbarGap));
        state.Toolbar->raise();
    }
    // The image's rectangle is drawn in by one pixel on each side. The frame allows cropping only
    // where this rectangle and the work area overlap, so both are renewed together.
    state.Frame->SetBitmapRect(ImageAbsoluteRect(state.Worker, state.Image).adjusted(1, 1, -1, -1));
    state.Frame->SetActivityRect(area);
}

// A frame over the host, tracking its size.
class THostSizeFilter : public QObject {
public:
    using QObject::QObject;
    // Keeps the frame exactly over the host with its origin at the host's (0, 0), which lets host
    // coordinates serve as the frame's own. Returning false lets the host handle its resize as
    // usual.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            if (auto* frame = qobject_cast<TCropFrame*>(parent()); frame && AWatched == frame->parentWidget())
                frame->setGeometry(frame->parentWidget()->rect());
        return false;
    }
};

// The host owns the frame and the frame owns the filter, so the filter goes away with the frame
// and needs no removal.
TCropFrame* NewFrame(TVantPageWorker* AWorker, TCropType AType)
{
    QWidget* host = CropHostOf(AWorker);
    auto* frame = new TCropFrame(host);
    frame->SetCropType(AType);
    if (host)
        host->installEventFilter(new THostSizeFilter(frame));
    return frame;
}

// Can be called from the frame's and toolbar's own closures, because Release hides the frame and
// frees it only after the current event. Resetting the state makes the session count as ended at
// once.
void DisposeCropFrame()
{
    TCropState& state = CropState();
    if (state.Frame)
        state.Frame->Release();
    state = TCropState();
}

} // namespace

// =======================================================================================
// coordinates

QWidget* CropHostOf(TVantPageWorker* AWorker)
{
    // The top-level window that holds the scroll area; null without a worker or a view.
    TVantPageWorkScrollArea* view = AWorker ? AWorker->ScrollArea() : nullptr;
    return view ? view->window() : nullptr;
}

// The view's transform covers scrolling and zoom and ends in viewport coordinates; the offset then
// moves the point into the host. The worker must have a scroll area, which callers check
// beforehand.
QPointF SceneToCropHost(TVantPageWorker* AWorker, const QPointF& APoint)
{
    TVantPageWorkScrollArea* view = AWorker->ScrollArea();
    return view->viewportTransform().map(APoint) + ViewportOffset(AWorker);
}

// Undoes SceneToCropHost in reverse order: the offset comes off first, then the inverted transform
// applies.
QPointF CropHostToScene(TVantPageWorker* AWorker, const QPointF& APoint)
{
    TVantPageWorkScrollArea* view = AWorker->ScrollArea();
    return view->viewportTransform().inverted().map(APoint - ViewportOffset(AWorker));
}

// Maps two opposite corners. On a turned image they can arrive in swapped order, and normalized()
// brings back a positive width and height.
QRectF ImageAbsoluteRect(TVantPageWorker* AWorker, TVantImage* AImage)
{
    const QPointF a = SceneToCropHost(AWorker, AImage->LocalToAbsolute(QPointF(0, 0)));
    const QPointF b = SceneToCropHost(AWorker, AImage->LocalToAbsolute(QPointF(AImage->Width(), AImage->Height())));
    return QRectF(a, b).normalized();
}

QRectF WorkAreaAbsoluteRect(TVantPageWorker* AWorker)
{
    TVantPageWorkScrollArea* view = AWorker->ScrollArea();
    return QRectF(ViewportOffset(AWorker), QSizeF(view->viewport()->size()));
}

// =======================================================================================
// starting and ending

bool IsCropOrBreak()
{
    // A released frame still exists until the current event is over, so the pointer alone would
    // report a session that has ended.
    TCropState& state = CropState();
    return state.Frame && !state.Frame->IsReleased();
}

TCropFrame* CurrentCropFrame()
{
    return IsCropOrBreak() ? CropState().Frame.data() : nullptr;
}

// Ends the session without calling its closures: nothing is cut, and the selection cleared at the
// start is not put back.
void StopCrop()
{
    DisposeCropFrame();
}

void StartCrop(TVantPageWorker* AWorker)
{
    if (IsCropOrBreak())
        return;
    TVantImage* image = SelectedImage(AWorker);
    if (!image || !AWorker->ScrollArea())
        return;
    const qreal zoom = ZoomOf(AWorker);
    // The image has to be looked up before this, since SelectedImage reads the very selection that
    // is cleared here.
    AWorker->ActiveGroup()->SelNone();
    AWorker->UpdateSelection(true);

    TCropState& state = CropState();
    state.Worker = AWorker;
    state.Image = image;
    state.Frame = NewFrame(AWorker, ctCrop);
    auto* toolbar = new TFrmCropToolbar(state.Frame);
    state.Toolbar = toolbar;
    state.Frame->OnResizeChange = [] { LayoutFrame(); };
    LayoutFrame();
    const QRectF imageRect = ImageAbsoluteRect(AWorker, image);
    const QSize size = GetAppOption().GetCropSize();
    // The rectangle opens at the image's top-left corner, on whole pixels, in the size last used
    // scaled to the present zoom.
    state.Frame->SetCropRect(
        QRectF(std::trunc(imageRect.left()), std::trunc(imageRect.top()), size.width() * zoom, size.height() * zoom));
    state.Frame->SetActivityRect(state.Frame->ActivityRect());

    // The closures hold guarded pointers because the image or the page can be deleted while the
    // frame is open.
    QPointer<TVantPageWorker> worker(AWorker);
    QPointer<TVantImage> target(image);
    // A decision made in the frame itself can only crop in place; clone and copy come from the
    // toolbar. Cancelling neither stores the size nor selects the image again.
    state.Frame->OnCropProc = [worker, target, zoom](const QRectF& ARect, bool ASubmit) {
        DisposeCropFrame();
        if (!ASubmit || !worker || !target)
            return;
        SaveCropSize(ARect.size(), zoom);
        CropImageCom(target, worker, ARect, cmCrop);
    };
    // The rectangle is read first, because DisposeCropFrame clears the state through which the
    // frame is reached.
    toolbar->OnChangeCropMode = [worker, target, zoom](TCropMode AMode) {
        TCropFrame* frame = CropState().Frame;
        const QRectF rect = frame ? frame->CropRect() : QRectF();
        DisposeCropFrame();
        if (!worker || !target)
            return;
        if (AMode == cmCancel) {
            SelectOnly(worker, target);
            return;
        }
        SaveCropSize(rect.size(), zoom);
        CropImageCom(target, worker, rect, AMode);
    };
    state.Frame->show();
    state.Frame->raise();
    // With the focus on the frame, the arrow keys and other key events reach it directly.
    state.Frame->setFocus(Qt::OtherFocusReason);
}

void StartBreak(TVantPageWorker* AWorker)
{
    if (IsCropOrBreak())
        return;
    TVantImage* image = SelectedImage(AWorker);
    if (!image || !AWorker->ScrollArea())
        return;
    AWorker->ActiveGroup()->SelNone();
    AWorker->UpdateSelection(true);

    TCropState& state = CropState();
    state.Worker = AWorker;
    state.Image = image;
    state.Frame = NewFrame(AWorker, ctBreak);
    auto* toolbar = new TFrmBreakToolBar(state.Frame);
    state.Toolbar = toolbar;
    state.Frame->OnResizeChange = [] { LayoutFrame(); };
    LayoutFrame();
    // The slice point starts in the middle of the image as it appears on screen.
    state.Frame->SetBreakPoint(ImageAbsoluteRect(AWorker, image).center());

    QPointer<TVantPageWorker> worker(AWorker);
    QPointer<TVantImage> target(image);
    state.Frame->OnBreakProc = [worker, target](const QPointF& APoint, TBreakMode AMode, bool ASubmit) {
        DisposeCropFrame();
        if (!worker || !target)
            return;
        if (!ASubmit) {
            return;
        }
        BreakImageCom(target, worker, APoint, AMode);
    };
    // Choosing a slice mode only changes the guide lines and keeps the session open; cancel is the
    // one button here that ends it, and it selects the image again.
    toolbar->OnChangeBreakMode = [worker, target](TBreakMode AMode) {
        if (AMode == BmCancel) {
            DisposeCropFrame();
            if (worker && target)
                SelectOnly(worker, target);
            return;
        }
        if (TCropFrame* frame = CropState().Frame)
            frame->SetBreakMode(AMode);
    };
    state.Frame->show();
    state.Frame->raise();
    state.Frame->setFocus(Qt::OtherFocusReason);
}

// Passes the key on to the running session; without one it is ignored.
void DoCropKeyDown(int AKey, Qt::KeyboardModifiers AShift)
{
    if (TCropFrame* frame = CurrentCropFrame())
        frame->KeyDown(AKey, AShift);
}

void DoCropKeyUp(int AKey, Qt::KeyboardModifiers AShift)
{
    if (TCropFrame* frame = CurrentCropFrame())
        frame->KeyUp(AKey, AShift);
}

// =======================================================================================
// the operations

void CropImageCom(TVantImage* AImage, TVantPageWorker* AWorker, const QRectF& ARect, TCropMode AMode)
{
    if (!AImage || !AWorker || AMode == cmCancel || !AWorker->ScrollArea())
        return;
    TVantGroup* group = GroupOf(AImage);
    if (!group)
        return;
    const qreal zoom = ZoomOf(AWorker);
    const qreal w = AImage->Width();
    const qreal h = AImage->Height();
    // The rectangle in the image's local units, clipped to it.
    const QPointF topLeft = AImage->AbsoluteToLocal(CropHostToScene(AWorker, ARect.topLeft()));
    // The corner goes through the full mapping, while the size only needs the zoom taken out: 300
    // host pixels at zoom 1.5 are 200 local units.
    const QRectF local(topLeft, QSizeF(ARect.width() / zoom, ARect.height() / zoom));
    const QRectF whole(0, 0, w, h);
    if (!local.intersects(whole))
        return;
    const QRectF clipped = local.intersected(whole);
    const TCropWorking working = CropWorkingOf(AImage);
    if (working.Picture.isNull())
        return;
    // Picture pixels per local unit, separately for each axis. With 1000 pixels across a frame 200
    // wide, kx is 5, so a clip starting at 20 and 50 wide reads the pixels from 100 over a width
    // of 250.
    const qreal kx = working.Picture.width() / w;
    const qreal ky = working.Picture.height() / h;
    const QRectF source(clipped.left() * kx, clipped.top() * ky, clipped.width() * kx, clipped.height() * ky);
    const QImage picture = CutPicture(working, source, AImage);
    if (picture.isNull())
        return;
    const QRectF bounds(AImage->X() + clipped.left(), AImage->Y() + clipped.top(), clipped.width(), clipped.height());

    if (AMode == cmCrop) {
        // Turn and fit first: a quarter turn moves the frame, which the bounds then set.
        const QStringList names{
            VantProps::RotationAngle, VantProps::FitMode, VantProps::URL, VantProps::X, VantProps::Y,
            VantProps::Width,         VantProps::Height};
        // The old values have to be collected before MakePlain starts to change the image.
        QVariantList oldValues;
        for (const QString& name : names)
            oldValues << AImage->GetComponentPropValue(name);
        MakePlain(AImage);
        ShowCut(AImage, picture, working);
        PlaceCom(AImage, bounds);
        TUndoRecord record;
        record.Kind = UrProperty;
        // Rotation and fit, the first two names, are recorded only when they changed; the URL and
        // the four bounds from index 2 on go in regardless. Changing the order of the names would
        // break this test. The new values are read back from the image, so redo restores what it
        // really holds.
        for (int i = 0; i < names.size(); ++i) {
            TUndoEntry entry = UndoEntryOf(AImage, false);
            entry.PropName = names.at(i);
            entry.OldValue = oldValues.at(i);
            entry.NewValue = AImage->GetComponentPropValue(names.at(i));
            if (entry.OldValue != entry.NewValue || i >= 2)
                record.Entries << entry;
        }
        SelectOnly(AWorker, AImage);
        AWorker->AddUndoRecord(record);
        AWorker->ContentChanged(CcComProperyChanged, AWorker);
        return;
    }

    TVantPage* page = AWorker->CurrentPage();
    // Read before the temporary copy is made, so that the cmCopy path can restore it at the end.
    const bool wasModified = page && page->GetIsModified();
    group->SelNone();
    group->SelOneItem(AImage);
    // The copy is made by writing the selected image out as XML and building a component from it,
    // so the image must be the only selected item here.
    const QString sheet = group->GetComXmlSheets();
    QList<TVantComponent*> made;
    group->CreateComItemsByXMLStr(sheet, &made, QPointF(0, 0), zmAuto, false);
    auto* copy = made.isEmpty() ? nullptr : qobject_cast<TVantImage*>(made.first());
    if (!copy) {
        // The XML gave no image, so whatever it did create is taken off the page again.
        for (TVantComponent* com : std::as_const(made))
            group->RemoveChildCom(com, false, false);
        SelectOnly(AWorker, AImage);
        return;
    }
    MakePlain(copy);
    ShowCut(copy, picture, working);
    PlaceCom(copy, bounds);
    if (AMode == cmClone) {
        SelectOnly(AWorker, copy);
        AWorker->AddComponentToAddCmd(copy);
        AWorker->ContentChanged(CcComCreated, AWorker);
        return;
    }
    // cmCopy: the copy goes to the clipboard and leaves the page as it was.
    SelectOnly(AWorker, copy);
    group->CopyComToClipboard();
    group->SelNone();
    // The copy was only needed to fill the clipboard, so it goes without an undo record, and the
    // page's modified flag returns to its earlier value.
    group->RemoveChildCom(copy, false, false);
    SelectOnly(AWorker, AImage);
    if (page)
        page->SetModifiedFlag(wasModified);
}

void BreakImageCom(TVantImage* AImage, TVantPageWorker* AWorker, const QPointF& APoint, TBreakMode AMode)
{
    if (!AImage || !AWorker || AMode == BmCancel || !AWorker->ScrollArea())
        return;
    TVantGroup* group = GroupOf(AImage);
    if (!group)
        return;
    const TCropWorking working = CropWorkingOf(AImage);
    if (working.Picture.isNull())
        return;
    const int bw = working.Picture.width();
    const int bh = working.Picture.height();
    group->SelNone();
    group->SelOneItem(AImage);
    // Taken once, while the image alone is selected; each piece is later built from this same
    // text.
    const QString sheet = group->GetComXmlSheets();
    group->SelNone();

    const QPointF local = AImage->AbsoluteToLocal(CropHostToScene(AWorker, APoint));
    // Slicing at a whole local unit gives the pieces whole-unit edges relative to the image's
    // corner.
    const int x = static_cast<int>(RoundHalfEven(local.x()));
    const int y = static_cast<int>(RoundHalfEven(local.y()));
    const qreal w = AImage->Width();
    const qreal h = AImage->Height();
    const bool xInside = x > 0 && x < w;
    const bool yInside = y > 0 && y < h;
    TBreakMode mode = AMode;
    const bool inside = QRectF(1, 1, w - 2, h - 2).contains(QPointF(x, y));
    if (!inside) {
        // A four-way slice with its point outside falls back to the one cut that still meets the
        // image. On an image of 100 by 80, the point (40, 95) gives a left and a right piece 40
        // and 60 wide, and (130, 30) gives a top and a bottom piece 30 and 50 high.
        if (AMode == BmVH)
            mode = xInside ? BmH : BmV;
        // A single cut needs only its own coordinate inside. If that fails too, the image is
        // selected again and stays whole.
        const bool met = mode == BmH ? xInside : yInside;
        if (!met) {
            SelectOnly(AWorker, AImage);
            return;
        }
    }
    // The cut in picture pixels, rounded once and shared by the neighbouring pieces, so no column
    // or row is lost or doubled. With x = 40, a width of 100 and a picture of 1000 pixels, bx is
    // 400.
    const int bx = static_cast<int>(RoundHalfEven(x * bw / w));
    const int by = static_cast<int>(RoundHalfEven(y * bh / h));
    const qreal left = AImage->X();
    const qreal top = AImage->Y();

    // Bounds is the piece's place in the units of the image's X and Y; Source is the matching part
    // of the working picture in pixels.
    struct TPiece {
        QRectF Bounds;
        QRectF Source;
    };
    QList<TPiece> pieces;
    // The first four arguments are position and size relative to the image's corner; the last four
    // are the pixel edges left, top, right and bottom.
    const auto piece = [&](qreal AX, qreal AY, qreal AW, qreal AH, int AL, int AT, int AR, int AB) {
        pieces.append({QRectF(left + AX, top + AY, AW, AH), QRectF(QPointF(AL, AT), QPointF(AR, AB))});
    };
    switch (mode) {
    case BmH:
        piece(0, 0, x, h, 0, 0, bx, bh);
        piece(x, 0, w - x, h, bx, 0, bw, bh);
        break;
    case BmV:
        piece(0, 0, w, y, 0, 0, bw, by);
        piece(0, y, w, h - y, 0, by, bw, bh);
        break;
    // For an image of 100 by 80 sliced at (40, 30) the pieces measure 40 by 30, 60 by 30, 40 by 50
    // and 60 by 50.
    case BmVH:
        piece(0, 0, x, y, 0, 0, bx, by);
        piece(x, 0, w - x, y, bx, 0, bw, by);
        piece(0, y, x, h - y, 0, by, bx, bh);
        piece(x, y, w - x, h - y, bx, by, bw, bh);
        break;
    case BmCancel:
        return;
    }

    TUndoRecord compound;
    compound.Kind = UrCompound;
    QList<TVantComponent*> made;
    for (const TPiece& p : std::as_const(pieces)) {
        QList<TVantComponent*> list;
        group->CreateComItemsByXMLStr(sheet, &list, QPointF(0, 0), zmAuto, false);
        auto* image = list.isEmpty() ? nullptr : qobject_cast<TVantImage*>(list.first());
        if (!image)
            continue;
        MakePlain(image);
        // The flips come from the original image, which still exists here, and its picture was
        // decoded once for all pieces.
        ShowCut(image, CutPicture(working, p.Source, AImage), working);
        PlaceCom(image, p.Bounds);
        made << image;
        TUndoRecord add;
        add.Kind = UrAdd;
        // Taken after the piece has its picture and place, so that the record describes the
        // finished piece.
        add.Entries << UndoEntryOf(image, true);
        compound.SubRecords << add;
    }
    TUndoRecord removal;
    removal.Kind = UrDelete;
    // The entry must be made while the image still exists, ahead of the deletion below.
    removal.Entries << UndoEntryOf(AImage, true);
    compound.SubRecords << removal;
    group->SelNone();
    group->SelOneItem(AImage);
    {
        // The pieces and what the image's deletion takes from other components are one step.
        const TUndoStepScope step(AWorker);
        // Deletes the selection, which is why the original was selected just before. AImage is not
        // used after this point.
        group->DeleteSelComs(false);
        AWorker->AddUndoRecord(compound);
    }
    // Leaves the new pieces selected together in place of the image they came from.
    group->SelNone();
    for (TVantComponent* com : std::as_const(made))
        group->AddComToSelItems(com);
    group->SelCurrentItems();
    AWorker->UpdateSelection(true);
    AWorker->ContentChanged(CcComCreated, AWorker);
}
