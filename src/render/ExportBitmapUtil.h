#pragma once
// Bitmaps of what the page worker shows: a whole page, painted either in one painting of
// the worker (or its content) with the offset of the bitmap in page coordinates, or
// component by component; and one component alone. The live component tree is painted
// (unsaved edits included), never the page file. While a snapshot paints, selection
// looks, grid and flags are left out; every state the snapshot touches is put back
// exactly as it was. UI thread only; the routines keep no state between calls.

#include <QImage>
#include <QPointF>
#include <memory>

#include "foundation/core/VantTypes.h"

class TVantPageWorker;
class TVantComponent;
class TVantGroup;

// What a snapshot is for; rendering does not depend on it.
enum TVantImageUseType { UsOther, UsHtml, UsPng, UsPreview };

class TExportOptions {
public:
    // BtJPG means no transparency and a white fill: it clears the transparent flag.
    TBitmapType BitmapType() const { return FBitmapType; }
    void SetBitmapType(TBitmapType AValue);
    // Leave the page background out. Always false for BtJPG.
    bool IsTransparentBackground() const { return FIsTransparentBackground; }
    void SetIsTransparentBackground(bool AValue);

    TVantImageUseType UseType = UsOther;
    // Page units to bitmap pixels.
    float Scale = 1.0f;
    // The longest side of a page snapshot in pixels; 0 for no bound but the picture
    // budget. A snapshot that would be longer is made at the scale that fits it (and
    // says so through its AScaleMade).
    float MaxImageSide = 0.0f;
    // Draw the device frame around phone, tablet and desktop pages.
    bool IsIncludeDeviceShell = false;
    // A dark border line around the image.
    bool IsIncludeBorderLine = true;
    // Widen the image to the components outside the page area.
    bool IsIncludeOverBoundsComs = false;
    // Show comment components that lie outside the page area.
    bool IsIncludeOverBoundsCommentComs = false;
    bool IsIncludeCommentComs = true;

private:
    TBitmapType FBitmapType = BtPNG;
    bool FIsTransparentBackground = true;
};

// The bitmap of one comment component with the point where it stands (its position).
struct TVantComSnapBmpData {
    QImage Bitmap;
    QPointF Point;
};

// The colours of snapshots.
inline constexpr TAlphaColor SnapBorderColor = 0xFF303030;
inline constexpr TAlphaColor SnapTransparentBackground = 0x00FFFFFF;

// The worker's current page in one painting. ASnapOffset receives the position of the
// bitmap's top-left corner in page-content coordinates (page units): a content point
// (x, y) lands at ((x - offset.x) * Scale, (y - offset.y) * Scale). Errors of the drawing
// layer reach the caller; the worker's state is restored on the way out.
// Page snapshots larger than the picture budget (ImageBudget.h), or longer than
// MaxImageSide, are made at the largest scale that fits instead of Scale; AScaleMade
// receives the scale a snapshot was made at.
QImage SnapBitmapWithExport(TVantPageWorker* AWorker, const TExportOptions& AOptions, QPointF& ASnapOffset,
                            float* AScaleMade = nullptr);
QImage SnapBitmapWithExport(TVantPageWorker* AWorker, const TExportOptions& AOptions);

class TExportBitmapUtil {
public:
    TExportBitmapUtil() = delete;

    // The worker's current page component by component (image exports and the cache);
    // its offset is (0, 0).
    static QImage SnapBitmapWithImg(TVantPageWorker* AWorker, const TExportOptions& AOptions,
                                    float* AScaleMade = nullptr);
    // SnapBitmapWithExport for the preview: comment components that are not groups stay
    // out of the bound unless comments are included.
    static QImage SnapBitmapWithPreview(TVantPageWorker* AWorker, const TExportOptions& AOptions, QPointF& ASnapOffset);
    static QImage SnapBitmapWithPreview(TVantPageWorker* AWorker, const TExportOptions& AOptions);
    // One component alone at a scale, covering its whole valid bound, on a transparent
    // bitmap (at a smaller scale beyond the picture budget); a null image for none or on
    // any failure.
    static QImage SnapBitmap(TVantComponent* ACom, float AScale);
    // The component's snapshot and position; nullptr unless it is a comment component.
    static std::unique_ptr<TVantComSnapBmpData> SnapComBmpData(TVantComponent* ACom, float AScale);
    // A bitmap of ASize (smaller, of the same proportions, beyond the picture budget),
    // transparent, with the whole worker painted into it.
    static QImage SnapPageworkerBitmap(TVantPageWorker* AWorker, const QSize& ASize);
    // Hides (false) the remark, link and interaction flags of every component of the
    // group, sub-groups included, or shows them as the setting "comLinkFlagVisible" says.
    static void ChangeAdditionalVisible(TVantGroup* AGroup, bool AVisible);
};

// Installs the component snapshot and the flag switch as the page editor's routines.
void InstallSnapshotRoutines();
