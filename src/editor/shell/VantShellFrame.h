#pragma once
// What surrounds the page inside the page worker: the outline or picture of a phone or
// pad, the chrome of a desktop window, or nothing on web and blank pages; then the page
// background and the layout grid. The frame decides how much room it takes on each
// side of the page (the padding), and so how large the page worker is for a page size.
//
// The page worker makes one frame as its child, filling it (no mouse hits), hands it the
// page shown, the platform, orientation, zoom, grid settings and colours, and lays itself
// out again whenever the frame reports a change (OnShellChange). In the editor the frame
// is the wireframe outline of an Android device; in preview look and device family come
// from the preview settings.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <functional>

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"

class TVantPage;
class TClockTimer;

// The room the frame takes: Left and Top are the left and top padding, Right and Bottom
// the sums of both sides (left + right, top + bottom).
struct TShellPadding {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    // The right and the bottom padding alone.
    float RightSide() const { return Right - Left; }
    float BottomSide() const { return Bottom - Top; }
};

// The geometry of one device picture: its size, the screen inside it and the border on
// each side of the screen, in picture pixels.
struct TShellDeviceGeometry {
    QSize Picture;
    float ScreenWidth = 0;
    float ScreenHeight = 0;
    float BorderTop = 0;
    float BorderBottom = 0;
    float BorderLeft = 0;
    float BorderRight = 0;
};

class TVantShellFrame : public TVantControl {
    Q_OBJECT
public:
    explicit TVantShellFrame(TVantControl* AParent);
    ~TVantShellFrame() override;

    // The geometry row of a family: the phone row for MtMobile, the pad row for every
    // other platform.
    static const TShellDeviceGeometry& DeviceGeometry(TShellOS AOS, TVantPlatform APlatform);
    // The resource keys of the device, top-centre and bottom-centre pictures (empty where
    // the look has none).
    static QString DevicePictureKey(TShellOS AOS, TVantPlatform APlatform, TShellDrawMode AMode);
    static QString TopCenterPictureKey(TShellOS AOS, TVantPlatform APlatform, TShellDrawMode AMode);
    static QString BottomCenterPictureKey(TShellOS AOS, TVantPlatform APlatform, TShellDrawMode AMode);

    // ---- the look ----
    TShellOS ShellOS() const { return FShellOS; }
    void SetShellOS(TShellOS AValue);
    TShellDrawMode ShellDrawModel() const { return FShellDrawModel; }
    void SetShellDrawModel(TShellDrawMode AValue);
    TVantScreenOrientation ScreenOrientation() const { return FScreenOrientation; }
    void SetScreenOrientation(TVantScreenOrientation AValue);
    TVantPlatform ProjectPlatform() const { return FProjectPlatform; }
    void SetProjectPlatform(TVantPlatform AValue);
    bool IsPreview() const { return FIsPreview; }
    // Phone and pad frames take the preview's look in preview and the Android wireframe
    // outside.
    void SetIsPreview(bool AValue);

    // ---- sizes ----
    // The page's size inside the frame.
    QSizeF ContentSize() const { return FContentSize; }
    void SetContentSize(const QSizeF& AValue);
    // The room the frame takes around the page.
    const TShellPadding& Padding() const { return FPadding; }
    const TShellPadding& GetShellFramePadding() const { return FPadding; }
    // The whole frame's size (the worker's size).
    QSizeF ShellSize() const { return FShellSize; }
    // Where the page lies inside the frame.
    QRectF ContentRect() const { return FContentRect; }
    QRectF TopCenterRect() const { return FTopCenterRect; }
    QRectF BottomCenterRect() const { return FBottomCenterRect; }
    // Lays the frame out for a whole worker size: the page takes what the padding leaves.
    void RefreshSize(const QSizeF& ASize);
    // Takes the worker's size and the page's size inside it as they are (the page worker
    // after each size change).
    void FollowSize(const QSizeF& AShellSize, const QSizeF& AContentSize);
    // The frame for a default shell size of the project (before any page is shown).
    void SetDefaultShellSize(const QSizeF& ASize) { RefreshSize(ASize); }
    // The page size a new page of the platform takes: (0, 0) without a page.
    QSizeF GetDefaultContentSize() const;

    // ---- the page ----
    TVantPage* CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(TVantPage* APage);
    // The page background.
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor AValue);

    // ---- colours and grid ----
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor AValue);
    TAlphaColor FillColor() const { return FFillColor; }
    void SetFillColor(TAlphaColor AValue);
    bool UseDefaultTheme() const { return FUseDefaultTheme; }
    // True: a transparent fill and a grey outline; false: the settings' colours.
    void SetUseDefaultTheme(bool AValue);
    int GridSize() const { return FGridSize; }
    void SetGridSize(int AValue);
    TAlphaColor GridColor() const { return FGridColor; }
    void SetGridColor(TAlphaColor AValue);
    float PageworkerScale() const { return FPageworkerScale; }
    // The grid stroke stays one screen pixel: 1 / zoom page units.
    void SetPageworkerScale(float AValue);
    float GridThickness() const { return FGridThickness; }
    bool IsShowGrid() const { return FIsShowGrid; }
    void SetIsShowGrid(bool AValue);

    // ---- pictures ----
    const QImage& DevicePicture() const { return FWhole; }
    const QImage& TopCenterPicture() const { return FTopCenter; }
    const QImage& BottomCenterPicture() const { return FBottomCenter; }
    // Whether the pictures wait for their reload (1 ms after the last change).
    bool IsReloadPending() const;

    // Raised after the pictures were reloaded.
    std::function<void(TVantShellFrame*)> OnShellChange;

    // The corner radius of the wireframe outline of a phone or pad (0 for others).
    qreal CornerRadius() const;
    // The desktop chrome's close mark, in frame coordinates.
    QRectF CloseMarkRect() const;

    void Paint(QPainter& ACanvas) override;
    // The frame alone (outline, chrome or device picture, no page or grid) into AFrame,
    // the whole frame's rectangle in page units.
    void PaintFrame(QPainter& ACanvas, const QRectF& AFrame) const;

protected:
    virtual void DoPropertiesChanged();

private:
    void UpdateContentSize();
    void UpdatePadding();
    void UpdateCenterRects();
    void ReloadPictures();
    void ApplyThemeColors();
    // Picture, outline or chrome, the mark or the centre pictures; true when the mark was
    // painted.
    bool PaintFrameParts(QPainter& ACanvas, const QRectF& AFrame, bool AWithMark) const;

    TShellOS FShellOS = SoAndroid;
    TShellDrawMode FShellDrawModel = SmWireframe;
    TVantScreenOrientation FScreenOrientation = MoPortrait;
    TVantPlatform FProjectPlatform = MtMobile;
    bool FIsPreview = false;
    QSizeF FContentSize;
    QSizeF FShellSize;
    TShellPadding FPadding;
    QRectF FContentRect;
    QRectF FTopCenterRect;
    QRectF FBottomCenterRect;
    TVantPage* FCurrentPage = nullptr;
    TAlphaColor FColor = 0xFFFFFFFF;
    TAlphaColor FBorderColor = 0xFF000000;
    TAlphaColor FFillColor = 0xFF000000;
    bool FUseDefaultTheme = true;
    int FGridSize = 10;
    TAlphaColor FGridColor = 0xFFFFFFFF;
    float FPageworkerScale = 1;
    float FGridThickness = 1;
    bool FIsShowGrid = false;
    TShellDeviceGeometry FGeometry;
    QImage FWhole;
    QImage FTopCenter;
    QImage FBottomCenter;
    bool FOSChanged = false;
    bool FDrawModelChanged = false;
    bool FPlatformChanged = false;
    bool FOrientationChanged = false;
    // The home mark was painted: its 2 px pen stays for the outlines painted after it.
    bool FThickOutline = false;
    TClockTimer* FReloadTimer = nullptr;
};
