/*
 * Turns the shown page, platform, orientation and draw mode into a layout around the page, then
 * paints that layout. A change to platform, orientation, device family or draw mode runs through
 * DoPropertiesChanged, which picks the geometry row, sizes the page, derives the padding from that
 * size and starts a short timer. When the timer fires, ReloadPictures loads the images, places the
 * centre pictures and raises OnShellChange. RefreshSize and FollowSize take the opposite route:
 * the size comes from outside and the padding stays as it was. Painting reads the stored padding
 * and rectangles, so these must be up to date before a repaint.
 */
#include "editor/shell/VantShellFrame.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "editor/VantPageWorker.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

namespace {

constexpr TAlphaColor KDesktopChrome = 0xFF505050;
constexpr TAlphaColor KCloseMark = 0xAAFFFFFF;
constexpr TAlphaColor KPreviewOutline = 0xFFE0E0E0;
constexpr TAlphaColor KMarkColor = 0xFFFAFAFA;
constexpr TAlphaColor KDefaultThemeBorder = 0xFF707070;

// Each row gives the picture size, then screen width and height, then the borders in the order
// top, bottom, left, right. UpdatePadding uses the borders in proportion to the screen size, so
// within a row both must be in the same pixels.
const TShellDeviceGeometry KIOSPhone{{854, 1771}, 760, 1342, 213, 214, 48, 44};
const TShellDeviceGeometry KIOSPad{{1404, 2000}, 1251, 1663, 162, 172, 78, 76};
const TShellDeviceGeometry KAndroidPhone{{756, 1434}, 685, 1218, 117, 99, 36, 35};
const TShellDeviceGeometry KAndroidPad{{1009, 1633}, 892, 1298, 172, 164, 61, 55};

// Gate for all device-only behaviour: picture keys, scaled padding, centre pictures, rounded
// outline and home mark.
bool IsDevicePlatform(TVantPlatform APlatform)
{
    return APlatform == MtMobile || APlatform == MtPad;
}

// "iphone", "ipad", "android" or "tablet".
QString DeviceStem(TShellOS AOS, TVantPlatform APlatform)
{
    // Any platform other than MtMobile comes out as a pad here, so the key functions check
    // IsDevicePlatform before they call this.
    const bool phone = APlatform == MtMobile;
    if (AOS == SoIOS)
        return phone ? QStringLiteral("iphone") : QStringLiteral("ipad");
    return phone ? QStringLiteral("android") : QStringLiteral("tablet");
}

QImage LoadShellPicture(const QString& AKey, bool ALandscape)
{
    // An empty key is the normal answer for a look without that picture. The null image returned
    // here is what the painting and layout code test with isNull.
    if (AKey.isEmpty())
        return QImage();
    std::unique_ptr<QImage> image = LoadBitmapFromResourceKey(AKey);
    if (!image || image->isNull())
        return QImage();
    // The turn is made on a local image, and callers get the picture already in landscape.
    // UpdateCenterRects relies on that when it reads the width and height.
    QImage result = *image;
    if (ALandscape)
        RotateBitmap(result, -90);
    return result;
}

} // namespace

TVantShellFrame::TVantShellFrame(TVantControl* AParent) : TVantControl(AParent)
{
    SetHitTest(false);
    // Presses on the frame are the page worker's (they take the page resize handle).
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    SetSize(QSizeF(0, 0));
    FReloadTimer = new TClockTimer(this);
    FReloadTimer->setSingleShot(true);
    FReloadTimer->setInterval(1);
    connect(FReloadTimer, &TClockTimer::timeout, this, [this] { ReloadPictures(); });
    FGeometry = DeviceGeometry(FShellOS, FProjectPlatform);
    // Only the flag is taken over here. The theme colours are not applied until SetUseDefaultTheme
    // runs, which SetCurrentPage does for a page with a document.
    FUseDefaultTheme = GetAppOption().GetIsPageWorkShellFrameDefault();
    // Until a page is set the outline is black.
    FFillColor = 0xFF000000;
    FBorderColor = 0xFF000000;
}

TVantShellFrame::~TVantShellFrame()
{
    FReloadTimer->stop();
}

// ---------------------------------------------------------------------------------------
// tables

const TShellDeviceGeometry& TVantShellFrame::DeviceGeometry(TShellOS AOS, TVantPlatform APlatform)
{
    const bool phone = APlatform == MtMobile;
    if (AOS == SoIOS)
        return phone ? KIOSPhone : KIOSPad;
    return phone ? KAndroidPhone : KAndroidPad;
}

QString TVantShellFrame::DevicePictureKey(TShellOS AOS, TVantPlatform APlatform, TShellDrawMode AMode)
{
    // Only the normal look on a phone or pad has a whole-device picture, for example "ipad_whole"
    // for SoIOS with MtPad. Every other combination gives an empty key and so leaves FWhole null.
    if (!IsDevicePlatform(APlatform) || AMode != SmNormal)
        return QString();
    return DeviceStem(AOS, APlatform) + QStringLiteral("_whole");
}

QString TVantShellFrame::TopCenterPictureKey(TShellOS AOS, TVantPlatform APlatform, TShellDrawMode AMode)
{
    // Both the normal and the wireframe look have centre pictures. An Android phone in wireframe
    // mode gives "android_top_center_wireframe", in normal mode "android_top_center".
    if (!IsDevicePlatform(APlatform) || AMode == SmNone)
        return QString();
    return DeviceStem(AOS, APlatform) + QStringLiteral("_top_center") +
        (AMode == SmWireframe ? QStringLiteral("_wireframe") : QString());
}

QString TVantShellFrame::BottomCenterPictureKey(TShellOS AOS, TVantPlatform APlatform, TShellDrawMode AMode)
{
    if (!IsDevicePlatform(APlatform) || AMode == SmNone)
        return QString();
    return DeviceStem(AOS, APlatform) + QStringLiteral("_bottom_center") +
        (AMode == SmWireframe ? QStringLiteral("_wireframe") : QString());
}

// ---------------------------------------------------------------------------------------
// the look

void TVantShellFrame::SetShellOS(TShellOS AValue)
{
    // The flag records a real change for ReloadPictures, while the layout below is redone even
    // when the value is the same.
    if (FShellOS != AValue) {
        FShellOS = AValue;
        FOSChanged = true;
    }
    DoPropertiesChanged();
}

void TVantShellFrame::SetShellDrawModel(TShellDrawMode AValue)
{
    if (FShellDrawModel != AValue) {
        FShellDrawModel = AValue;
        FDrawModelChanged = true;
    }
    DoPropertiesChanged();
}

void TVantShellFrame::SetScreenOrientation(TVantScreenOrientation AValue)
{
    if (FScreenOrientation != AValue) {
        FScreenOrientation = AValue;
        FOrientationChanged = true;
    }
    // This must run for an unchanged orientation too: SetCurrentPage calls this setter after
    // swapping the page, and the new page's size is picked up through it.
    DoPropertiesChanged();
}

void TVantShellFrame::SetProjectPlatform(TVantPlatform AValue)
{
    // Unlike the other look setters, this one does nothing at all when the value is the same.
    if (FProjectPlatform == AValue)
        return;
    FProjectPlatform = AValue;
    FPlatformChanged = true;
    DoPropertiesChanged();
}

void TVantShellFrame::SetIsPreview(bool AValue)
{
    FIsPreview = AValue;
    // The preview flag is stored for every platform because painting reads it, but desktop, web
    // and blank frames keep their draw mode and device family.
    if (!IsDevicePlatform(FProjectPlatform))
        return;
    if (AValue) {
        // Entering preview changes only the draw mode here; the device family from the preview
        // settings is applied in SetCurrentPage.
        SetShellDrawModel(GetAppOption().GetPreviewShellDrawMode());
    } else {
        SetShellDrawModel(SmWireframe);
        SetShellOS(SoAndroid);
    }
}

void TVantShellFrame::DoPropertiesChanged()
{
    // The order matters: UpdatePadding scales the borders of this row by the page size that
    // UpdateContentSize has just set. With the calls swapped, the padding would belong to the
    // previous page size.
    FGeometry = DeviceGeometry(FShellOS, FProjectPlatform);
    UpdateContentSize();
    UpdatePadding();
    // Several changes in a row reload the pictures once.
    FReloadTimer->start();
    Repaint();
}

bool TVantShellFrame::IsReloadPending() const
{
    return FReloadTimer->isActive();
}

// ---------------------------------------------------------------------------------------
// sizes

void TVantShellFrame::SetContentSize(const QSizeF& AValue)
{
    // Changes only the page size and its rectangle. The padding and the whole frame size are left
    // to the caller, as UpdatePadding, RefreshSize and FollowSize each set them differently.
    if (FContentSize == AValue)
        return;
    FContentSize = AValue;
    FContentRect = QRectF(QPointF(FPadding.Left, FPadding.Top), AValue);
    Repaint();
}

void TVantShellFrame::RefreshSize(const QSizeF& ASize)
{
    // FPadding.Right and FPadding.Bottom are sums of both sides, so one subtraction is enough. A
    // desktop frame of 816 by 638 with sums 16 and 38 leaves a page of 800 by 600. A frame smaller
    // than its padding gives a page size of 0, not a negative one.
    FShellSize = ASize;
    SetContentSize(QSizeF(std::max<qreal>(0, ASize.width() - FPadding.Right),
                          std::max<qreal>(0, ASize.height() - FPadding.Bottom)));
    UpdateCenterRects();
}

void TVantShellFrame::FollowSize(const QSizeF& AShellSize, const QSizeF& AContentSize)
{
    // Neither size is checked against the padding, so the caller must pass two sizes that fit
    // together.
    FShellSize = AShellSize;
    SetContentSize(AContentSize);
    UpdateCenterRects();
}

QSizeF TVantShellFrame::GetDefaultContentSize() const
{
    if (!FCurrentPage)
        return QSizeF(0, 0);
    switch (FProjectPlatform) {
    case MtDesktop:
        return QSizeF(800, 600);
    case MtWeb:
        return QSizeF(1100, 6000);
    case MtBlank:
        return QSizeF(6000, 6000);
    case MtMobile:
    case MtPad:
        break;
    }
    const auto* worker = qobject_cast<const TVantPageWorker*>(ParentControl());
    const TVantBasePageDocument* document = FCurrentPage->GetPageDocument();
    const qreal viewHeight = worker ? worker->ViewAreaSize().height() : 0;
    // A page without its own scale is taken at 1.
    const float stored = document ? document->GetMobilePageScale() : 0;
    const float scale = stored > 0 ? stored : 1;
    // The width is derived from the height before either is made even. With a view height of 831
    // and a scale of 1.5, h is 701 and w is 467 (467.33 cut off); both are odd, so the result is
    // 468 by 702.
    qreal h = viewHeight - 130;
    qreal w = std::trunc(h / scale);
    if (static_cast<qint64>(std::trunc(h)) % 2 != 0)
        h = std::trunc(h) + 1;
    if (static_cast<qint64>(std::trunc(w)) % 2 != 0)
        w = w + 1;
    return QSizeF(w, h);
}

void TVantShellFrame::UpdateContentSize()
{
    // Without a page or a document the present size stays, so a size given through RefreshSize
    // survives later changes of the look.
    if (!FCurrentPage)
        return;
    TVantBasePageDocument* document = FCurrentPage->GetPageDocument();
    if (!document)
        return;
    const TVantPlatform platform = FProjectPlatform;
    // The document's default page size is the starting point. On desktop and web, a non-empty page
    // size of the document replaces it.
    QSizeF size = document->GetDefaultPageSize();
    // A desktop or web page without a size of its own takes the page size the project
    // was made with.
    if ((platform == MtDesktop || platform == MtWeb) && !document->GetPageSize().isEmpty())
        size = document->GetPageSize();
    // The platform default steps in only when both sides are 0. Otherwise a phone or pad size is
    // first stood upright, so that the landscape step below turns it exactly once: 1218 by 685
    // becomes 685 by 1218 and then 1218 by 685 again.
    if (size.width() == 0 && size.height() == 0)
        size = GetDefaultContentSize();
    else if (IsDevicePlatform(platform) && size.width() > size.height())
        size.transpose();
    if (document->GetScreenOrientation() == MoLandscape)
        size.transpose();
    SetContentSize(size);
}

void TVantShellFrame::UpdatePadding()
{
    const qreal w = FContentSize.width();
    const qreal h = FContentSize.height();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (IsDevicePlatform(FProjectPlatform)) {
        // Without a device outline, a phone or pad page still keeps a strip of 10 units above and
        // below it.
        if (FShellDrawModel == SmNone) {
            top = 10;
            bottom = 10;
        } else if (FScreenOrientation == MoPortrait) {
            // The borders grow and shrink with the page, separately across and down. An Android
            // phone page of 342.5 by 609 is half the screen in the table, so left is 18, top 58.5,
            // right 17.5 and bottom 49.5.
            const qreal a = w / FGeometry.ScreenWidth;
            const qreal b = h / FGeometry.ScreenHeight;
            left = FGeometry.BorderLeft * a;
            top = FGeometry.BorderTop * b;
            right = FGeometry.BorderRight * a;
            bottom = FGeometry.BorderBottom * b;
        } else {
            // The device turned by -90 degrees: its top to the left.
            const qreal a = h / FGeometry.ScreenWidth;
            // Width and height trade places along with the borders. An iOS phone page of 1342 by
            // 760 gives factors of 1, so left is 213, top 44, right 214 and bottom 48.
            const qreal b = w / FGeometry.ScreenHeight;
            left = FGeometry.BorderTop * b;
            top = FGeometry.BorderRight * a;
            right = FGeometry.BorderBottom * b;
            bottom = FGeometry.BorderLeft * a;
        }
    } else if (FProjectPlatform == MtDesktop) {
        left = 8;
        top = 30;
        right = 8;
        bottom = 8;
    }
    // Here the single sides become the stored form, in which Right and Bottom hold sums. Readers
    // that need one side alone must go through RightSide or BottomSide.
    FPadding.Left = float(left);
    FPadding.Top = float(top);
    FPadding.Right = float(left + right);
    FPadding.Bottom = float(top + bottom);
    FContentRect = QRectF(left, top, w, h);
    FShellSize = QSizeF(w + left + right, h + top + bottom);
}

void TVantShellFrame::UpdateCenterRects()
{
    // Cleared first so that a look without centre pictures keeps no rectangles from the previous
    // one. Both pictures must be loaded before either gets a place.
    FTopCenterRect = QRectF();
    FBottomCenterRect = QRectF();
    if (!IsDevicePlatform(FProjectPlatform) || FShellDrawModel == SmNone || FTopCenter.isNull() ||
        FBottomCenter.isNull())
        return;
    const qreal l = FPadding.Left;
    const qreal t = FPadding.Top;
    const qreal r = FPadding.RightSide();
    const qreal b = FPadding.BottomSide();
    const qreal sw = FShellSize.width();
    const qreal sh = FShellSize.height();
    if (FScreenOrientation == MoPortrait) {
        // The picture is scaled to fill the height of the top padding and centred across the
        // frame. A 100 by 50 picture with a top padding of 25 becomes 50 by 25; in a frame 400
        // wide it starts at x 175.
        qreal k = t / FTopCenter.height();
        QSizeF size(FTopCenter.width() * k, t);
        FTopCenterRect = QRectF(QPointF((sw - size.width()) / 2, 0), size);
        k = b / FBottomCenter.height();
        size = QSizeF(FBottomCenter.width() * k, b);
        FBottomCenterRect = QRectF(QPointF((sw - size.width()) / 2, sh - b), size);
    } else {
        // The pictures are turned already; the bottom picture's width scales both.
        qreal k = l / FBottomCenter.width();
        QSizeF size(FTopCenter.width() * k, FTopCenter.height() * k);
        FTopCenterRect = QRectF(QPointF((l - size.width()) / 2, (sh - size.height()) / 2), size);
        k = r / FBottomCenter.width();
        size = QSizeF(r, FBottomCenter.height() * k);
        FBottomCenterRect = QRectF(QPointF(sw - r, (sh - size.height()) / 2), size);
    }
    // The inset keeps the pictures one unit off the frame's edge and the page. A rectangle with no
    // size turns negative here, which isEmpty reports, so painting skips it.
    FTopCenterRect.adjust(1, 1, -1, -1);
    FBottomCenterRect.adjust(1, 1, -1, -1);
}

void TVantShellFrame::ReloadPictures()
{
    FReloadTimer->stop();
    // The shortcut needs all three pictures. In wireframe mode FWhole is always null, so each
    // timer shot there loads again and raises OnShellChange even if no flag is set.
    const bool changed = FOSChanged || FDrawModelChanged || FPlatformChanged || FOrientationChanged;
    if (!changed && !FWhole.isNull() && !FTopCenter.isNull() && !FBottomCenter.isNull())
        return;
    // Cleared before OnShellChange is raised, so a setter called from the handler marks a new
    // change and starts the timer again without its flag being wiped.
    FOSChanged = FDrawModelChanged = FPlatformChanged = FOrientationChanged = false;
    const bool landscape = FScreenOrientation == MoLandscape;
    FTopCenter = LoadShellPicture(TopCenterPictureKey(FShellOS, FProjectPlatform, FShellDrawModel), landscape);
    FBottomCenter = LoadShellPicture(BottomCenterPictureKey(FShellOS, FProjectPlatform, FShellDrawModel), landscape);
    FWhole = LoadShellPicture(DevicePictureKey(FShellOS, FProjectPlatform, FShellDrawModel), landscape);
    // Must follow the loading, since the rectangles are computed from the pictures' own
    // proportions, and precede OnShellChange, so that the handler finds them up to date.
    UpdateCenterRects();
    if (OnShellChange)
        OnShellChange(this);
    Repaint();
    if (TVantControl* parent = ParentControl())
        if (TVantControl* grand = parent->ParentControl())
            grand->Repaint();
}

// ---------------------------------------------------------------------------------------
// the page and colours

void TVantShellFrame::SetCurrentPage(TVantPage* APage)
{
    // Set before the setters below, because they reach UpdateContentSize, which reads the page
    // from this field. The frame does not own the page, so the caller must replace the pointer
    // before the page is destroyed.
    FCurrentPage = APage;
    TVantBasePageDocument* document = APage ? APage->GetPageDocument() : nullptr;
    // Without a document the look, colours and sizes of the previous page remain.
    if (!document) {
        Repaint();
        return;
    }
    TAppOption& options = GetAppOption();
    // The platform stays the project's (handed in by the page worker, whose sizing and
    // resize zones follow it): a page file of another platform is shown as the project's.
    SetScreenOrientation(document->GetScreenOrientation());
    if (FIsPreview) {
        SetShellDrawModel(options.GetPreviewShellDrawMode());
        SetShellOS(options.GetPreviewShellOS());
    } else {
        SetShellDrawModel(SmWireframe);
        SetShellOS(SoAndroid);
    }
    // A page without a colour of its own is white.
    const TAlphaColor color = document->GetBackgroundColor();
    // Only a fully transparent colour counts as missing: 0x00FF0000 becomes white, while the
    // half-transparent 0x80FF0000 is kept.
    SetColor((color >> 24) != 0 ? color : 0xFFFFFFFF);
    SetUseDefaultTheme(options.GetIsPageWorkShellFrameDefault());
}

void TVantShellFrame::SetColor(TAlphaColor AValue)
{
    FColor = AValue;
    Repaint();
}

void TVantShellFrame::SetBorderColor(TAlphaColor AValue)
{
    FBorderColor = AValue;
    Repaint();
}

void TVantShellFrame::SetFillColor(TAlphaColor AValue)
{
    FFillColor = AValue;
    Repaint();
}

void TVantShellFrame::SetUseDefaultTheme(bool AValue)
{
    // Overwrites the fill and outline colours, so values given to SetFillColor or SetBorderColor
    // last only until the next call of this, including the one in SetCurrentPage.
    FUseDefaultTheme = AValue;
    ApplyThemeColors();
    Repaint();
}

void TVantShellFrame::ApplyThemeColors()
{
    if (FUseDefaultTheme) {
        FFillColor = 0x00000000;
        FBorderColor = KDefaultThemeBorder;
    } else {
        TAppOption& options = GetAppOption();
        FFillColor = options.GetPageWorkerShellFrameFillColor();
        FBorderColor = options.GetPageWorkerShellFrameStrokeColor();
    }
}

void TVantShellFrame::SetGridSize(int AValue)
{
    FGridSize = AValue;
    Repaint();
}

void TVantShellFrame::SetGridColor(TAlphaColor AValue)
{
    FGridColor = AValue;
    Repaint();
}

void TVantShellFrame::SetPageworkerScale(float AValue)
{
    FPageworkerScale = AValue;
    // A zoom of 2 gives a stroke of 0.5 page units. Zero or a negative zoom falls back to 1, which
    // avoids a division by zero.
    FGridThickness = AValue > 0 ? 1.0f / AValue : 1.0f;
    Repaint();
}

void TVantShellFrame::SetIsShowGrid(bool AValue)
{
    FIsShowGrid = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------------------
// painting

qreal TVantShellFrame::CornerRadius() const
{
    if (!IsDevicePlatform(FProjectPlatform) || FShellDrawModel != SmWireframe)
        return 0;
    // The radius follows the device's short side, which is the height in landscape. A short side
    // of 384 gives 64 on an iOS phone and 24 on the other devices. PaintFrameParts works out the
    // same radius from the rectangle it is given, so both must change together.
    const bool iosPhone = FShellOS == SoIOS && FProjectPlatform == MtMobile;
    return (FScreenOrientation == MoLandscape ? FShellSize.height() : FShellSize.width()) / (iosPhone ? 6 : 16);
}

QRectF TVantShellFrame::CloseMarkRect() const
{
    // FPadding.Right is the sum of both sides, 16 on desktop. In a frame 816 wide with a top
    // padding of 30, the mark starts at x 792 and y 11. PaintFrameParts repeats this formula with
    // its own frame width.
    return QRectF(FShellSize.width() - 8 - FPadding.Right, (FPadding.Top - 8) / 2, 8, 8);
}

bool TVantShellFrame::PaintFrameParts(QPainter& ACanvas, const QRectF& AFrame, bool AWithMark) const
{
    // The outline follows AFrame, but the padding and the centre rectangles come from the stored
    // layout and are not scaled. AFrame therefore has to be as large as the laid-out frame.
    const qreal fw = AFrame.width();
    const qreal fh = AFrame.height();
    ACanvas.save();
    ACanvas.translate(AFrame.topLeft());
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF frame(0, 0, fw, fh);
    // The page's place: fills stay off it, so that a page left transparent (snapshots)
    // shows nothing of the frame through it.
    const QRectF page(FPadding.Left, FPadding.Top, fw - FPadding.Right, fh - FPadding.Bottom);
    // Cuts the page out of the rounded body, so only the ring around the page is filled.
    auto around = [&page](const QRectF& ARect, qreal ARadius) {
        QPainterPath body;
        body.addRoundedRect(ARect, ARadius, ARadius);
        QPainterPath hole;
        hole.addRect(page);
        return body.subtracted(hole);
    };
    // Preview uses a fixed light grey and ignores the theme's and the settings' outline colour.
    const QColor outline = QColor::fromRgba(FIsPreview ? KPreviewOutline : FBorderColor);
    // Once the home mark has been painted the outline keeps the mark's 2 px pen (the frame
    // alone for an export keeps 1 px).
    const qreal outlineWidth = AWithMark && FThickOutline ? 2 : 1;
    // A loaded device picture wins over every drawn outline, whatever the platform is at that
    // moment.
    if (!FWhole.isNull()) {
        ACanvas.drawImage(frame, FWhole);
    } else if (FProjectPlatform == MtDesktop) {
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(QColor::fromRgba(KDesktopChrome));
        ACanvas.drawPath(around(frame, 6));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.setPen(QPen(outline, outlineWidth));
        // A pen is centred on its path, so the half-unit inset keeps a stroke of width 1 wholly
        // inside the frame.
        ACanvas.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        if (FCurrentPage) {
            ApplySysFont(ACanvas, 0xFFFFFFFF, 12);
            ACanvas.drawText(QRectF(QPointF(10, 5), QPointF(100, 20)), Qt::AlignLeft | Qt::AlignVCenter,
                             FCurrentPage->GetTitle());
        }
        const QRectF mark(fw - 8 - FPadding.Right, (FPadding.Top - 8) / 2, 8, 8);
        QPen cross(QColor::fromRgba(KCloseMark), 2);
        cross.setCapStyle(Qt::FlatCap);
        cross.setJoinStyle(Qt::BevelJoin);
        ACanvas.setPen(cross);
        ACanvas.drawLine(mark.topLeft(), mark.bottomRight());
        ACanvas.drawLine(mark.topRight(), mark.bottomLeft());
    } else if (IsDevicePlatform(FProjectPlatform) && FShellDrawModel == SmWireframe) {
        const bool iosPhone = FShellOS == SoIOS && FProjectPlatform == MtMobile;
        const qreal radius = (FScreenOrientation == MoLandscape ? fh : fw) / (iosPhone ? 6 : 16);
        const QRectF body = frame.adjusted(0.5, 0.5, -0.5, -0.5);
        // In preview the ring stays unfilled, and the centre pictures below are drawn on whatever
        // lies behind.
        if (!FIsPreview) {
            ACanvas.setPen(Qt::NoPen);
            ACanvas.setBrush(QColor::fromRgba(FFillColor));
            ACanvas.drawPath(around(body, radius));
        }
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.setPen(QPen(outline, outlineWidth));
        ACanvas.drawRoundedRect(body, radius, radius);
    }
    bool marked = false;
    if (FIsPreview) {
        if (!FTopCenter.isNull() && !FTopCenterRect.isEmpty())
            ACanvas.drawImage(FTopCenterRect, FTopCenter);
        if (!FBottomCenter.isNull() && !FBottomCenterRect.isEmpty())
            ACanvas.drawImage(FBottomCenterRect, FBottomCenter);
    } else if (AWithMark && IsDevicePlatform(FProjectPlatform)) {
        // Three short lines near the bottom: where the device's home key would be.
        const qreal x = fw / 2 - 20 + 1;
        // FPadding.Bottom is top plus bottom. For a frame 400 by 700 with a sum of 108, y is 668,
        // and the lines run from x 181 to 221 at heights 668, 673 and 678.
        const qreal y = std::trunc(fh - FPadding.Bottom / 4 - 5);
        QPen pen(QColor::fromRgba(KMarkColor), 2);
        ACanvas.setPen(pen);
        for (const qreal line : {y, y + 5, y + 10})
            ACanvas.drawLine(QPointF(x, line), QPointF(x + 40, line));
        marked = true;
    }
    ACanvas.restore();
    return marked;
}

void TVantShellFrame::PaintFrame(QPainter& ACanvas, const QRectF& AFrame) const
{
    if (AFrame.width() * AFrame.height() == 0)
        return;
    // Passing false leaves out the home mark and keeps the outline thin, whatever has been painted
    // on screen before.
    PaintFrameParts(ACanvas, AFrame, false);
}

void TVantShellFrame::Paint(QPainter& ACanvas)
{
    if (Width() * Height() == 0)
        return;
    FContentRect = QRectF(QPointF(FPadding.Left, FPadding.Top), FContentSize);
    // PaintFrameParts is const and reports the mark through its result, so the flag is stored
    // here. It is set after the outline was drawn, so the first paint with the mark still has the
    // thin outline and later ones the thick one.
    if (PaintFrameParts(ACanvas, LocalRect(), true))
        FThickOutline = true;
    // A snapshot with a transparent background clears the worker's background colour:
    // the page is then left unfilled.
    const auto* worker = qobject_cast<const TVantPageWorker*>(ParentControl());
    if (!worker || (worker->BackgroundColor() >> 24) != 0)
        ACanvas.fillRect(FContentRect, QColor::fromRgba(FColor));
    // The grid, never on the page's own edges.
    if (FGridSize <= 0 || FIsPreview || !FIsShowGrid)
        return;
    const qreal t = FGridThickness;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, false);
    ACanvas.setPen(QPen(QColor::fromRgba(FGridColor), t));
    const QRectF c = FContentRect;
    // The first line lies one step inside the page, and a line that would fall on the right edge
    // is left out. For a page from x 8 to 808 and a step of 10, the lines run from 18 to 798.
    // Moving each by half the stroke makes it end exactly at its grid position.
    for (qreal x = c.left() + FGridSize; x < c.right(); x += FGridSize)
        ACanvas.drawLine(QPointF(x - t / 2, c.top() + 1), QPointF(x - t / 2, c.bottom() - 1));
    for (qreal y = c.top() + FGridSize; y < c.bottom(); y += FGridSize)
        ACanvas.drawLine(QPointF(c.left() + 1, y - t / 2), QPointF(c.right() - 1, y - t / 2));
    ACanvas.restore();
}
