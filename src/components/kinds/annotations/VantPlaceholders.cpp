/*
 * Draws the group box and several kinds built from one picture or one filled shape. Most fetch
 * their picture and starting size in DoInitialize and paint it in DrawFace after the base has
 * drawn. The group box does more: PrepareCache copies its two line pictures, FrameLayout turns the
 * caption's measured size into edge pieces, and DrawFace paints from that layout.
 * CurrentFrameLayout repeats the same measuring outside painting. The skin placeholders add no
 * drawing of their own; each supplies a size through CreationSize.
 */
#include "components/kinds/annotations/VantPlaceholders.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The group box keeps the first and last 5 pixels of its line pictures.
constexpr int GroupBoxLineEnd = 5;
// The top edge: its left piece, and the room left free on each side of the caption.
constexpr qreal GroupBoxTopLeftWidth = 15;
// With the left piece this puts the caption's left edge at 15 + 3 = 18.
constexpr qreal GroupBoxCaptionGap = 3;

// A line picture along ARect, its ends kept.
void DrawGroupBoxLine(QPainter& ACanvas, const QImage& ABitmap, const QRectF& ARect, bool AIsVertical)
{
    // Covers edges that vanish on a very small box, where a length such as H - half drops to zero
    // or below.
    if (ARect.width() <= 0 || ARect.height() <= 0)
        return;
    // The length is taken along the line, so a picture 100 long passes 5 and 95 as the bounds of
    // its middle part.
    const int length = AIsVertical ? ABitmap.height() : ABitmap.width();
    DrawLineWithBitmap(&ACanvas, ABitmap, ARect, GroupBoxLineEnd, length - GroupBoxLineEnd, AIsVertical, 1, false);
}

} // namespace

// =======================================================================================
// TVantGroupBox

void TVantGroupBox::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetIsSnapAlignInnerRect(true);
    SetSize(QSizeF(200, 170));
}

void TVantGroupBox::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    // Loading the look also replaces the caption with the default one.
    SetDefaultText();
}

void TVantGroupBox::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Without a model, the text set by the base stays.
    if (FModel)
        FText = FModel->GetCatalogueName();
}

void TVantGroupBox::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Each picture is fetched once and kept. One that was not found stays null and is looked for
    // again at the next call.
    if (FVLineBmp.isNull())
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("VLine_1")))
            FVLineBmp = *line;
    if (FHLineBmp.isNull())
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("HLine_1")))
            FHLineBmp = *line;
}

QRectF TVantGroupBox::GetSnapAlignInnerRect() const
{
    return LessKindSnapAlignMargin(*this, TVantStyleTextComponent::GetSnapAlignInnerRect());
}

// Example with W = 200, a caption 40 wide and text 17 high: Half is 8, the left piece runs from 0
// to 15, the caption from 18 to 58, and the right piece from 61 to 200, which leaves 3 free on
// both sides of the caption.
TVantGroupBox::TFrameLayout TVantGroupBox::FrameLayout(qreal ACaptionWidth, qreal ATextHeight) const
{
    const qreal W = Width();
    const qreal H = Height();
    const qreal tw = ACaptionWidth;
    // A missing picture counts as height 0, so a layout can still be computed without it.
    const qreal hl = FHLineBmp.isNull() ? 0 : FHLineBmp.height();
    TFrameLayout layout;
    layout.Half = std::trunc(ATextHeight / 2);
    layout.TopLeft = QRectF(0, layout.Half, std::min(W, GroupBoxTopLeftWidth), hl);
    const qreal rightWidth = W - GroupBoxTopLeftWidth - 2 * GroupBoxCaptionGap - tw;
    // A caption 180 wide in a box of 200 leaves 200 - 15 - 6 - 180 = -1, so TopRight stays empty
    // and DrawFace skips it.
    if (rightWidth > 0)
        layout.TopRight = QRectF(tw + GroupBoxTopLeftWidth + 2 * GroupBoxCaptionGap, layout.Half, rightWidth, hl);
    const qreal captionLeft = GroupBoxTopLeftWidth + GroupBoxCaptionGap;
    const qreal captionRight = tw + GroupBoxTopLeftWidth > W ? W : tw + captionLeft;
    layout.Caption = Ltrb(captionLeft, 0, captionRight, std::min(H, std::ceil(ATextHeight)));
    return layout;
}

TVantGroupBox::TFrameLayout TVantGroupBox::CurrentFrameLayout()
{
    PrepareCanvasFont();
    // The line picture has to be loaded before FrameLayout reads its height.
    PrepareCache();
    const QSizeF text = KindTextSize(FText, TextFont());
    return FrameLayout(std::ceil(text.width()), text.height());
}

void TVantGroupBox::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Both pictures are required: with either one missing, the fill and the caption are left out
    // too.
    if (FVLineBmp.isNull() || FHLineBmp.isNull())
        return;
    const qreal W = Width();
    const qreal H = Height();
    const qreal vl = FVLineBmp.width();
    const qreal hl = FHLineBmp.height();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // Measured after the font is set on the painter, and rounded up as in CurrentFrameLayout, so
    // the gap fits the text that is drawn.
    const QSizeF text = KindTextSize(FText, ACanvas.font());
    const TFrameLayout layout = FrameLayout(std::ceil(text.width()), text.height());
    const qreal half = layout.Half;

    // The fill and the side lines start at half the text height, level with the top edge, so the
    // caption's upper half stands above the box.
    ACanvas.fillRect(Ltrb(0, half, W, H), QColor::fromRgba(Color()));
    DrawGroupBoxLine(ACanvas, FVLineBmp, QRectF(0, half, vl, H - half), true);
    DrawGroupBoxLine(ACanvas, FHLineBmp, QRectF(0, H - hl, W, hl), false);
    DrawGroupBoxLine(ACanvas, FVLineBmp, QRectF(W - vl, half, vl, H - half), true);
    DrawGroupBoxLine(ACanvas, FHLineBmp, layout.TopLeft, false);
    if (!layout.TopRight.isEmpty())
        DrawGroupBoxLine(ACanvas, FHLineBmp, layout.TopRight, false);

    DrawKindText(ACanvas, layout.Caption, FText, false, 1, HaLeft, VaMiddle);
    ACanvas.restore();
}

// =======================================================================================
// TVantColorPicker

void TVantColorPicker::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    SetSize(QSizeF(24, 24));
    FPickerBmp = GetKindLookPicture(FModel, 0);
    const bool sketch = IsSketchLook();
    FSwatchInset = sketch ? 3 : 2;
    FSwatchCut = sketch ? 4 : 6;
}

// Traced for a local rectangle of 24 by 24 from 0: the sketch look insets to 3..21 and cuts from
// (21, 17) to (17, 21); the wireframe look insets to 2..22 and cuts from (22, 16) to (16, 22).
QPainterPath TVantColorPicker::SwatchPath() const
{
    const QRectF r = LocalRect().adjusted(FSwatchInset, FSwatchInset, -FSwatchInset, -FSwatchInset);
    const qreal c = FSwatchCut;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom() - c);
    path.lineTo(r.right() - c, r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

void TVantColorPicker::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    // The picture goes first, because the swatch is painted on top of it. Without a picture the
    // swatch is still drawn.
    if (!FPickerBmp.IsNull())
        DrawBitmapWithScale9(ACanvas, FPickerBmp.Bitmap, FPickerBmp.Scale9, AllSides, false, true, false, true, false,
                             LocalRect(), 1);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.fillPath(SwatchPath(), QColor::fromRgba(Color()));
    ACanvas.restore();
}

// =======================================================================================
// TVantModalScreen

void TVantModalScreen::DoInitialize()
{
    TVantComponent::DoInitialize();
    FCanDrawModelSkin = false;
    // Stays at this size on a mobile platform too when there is no page worker or no root group.
    QSizeF size(320, 240);
    if (IsMobilePlatform())
        if (IVantPageWorker* worker = PageWorker())
            if (TVantGroupBase* root = worker->RootGroup())
                size = root->Size();
    SetSize(size);
}

void TVantModalScreen::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    // The colour's own alpha decides how much of the page shows through.
    ACanvas.fillRect(LocalRect(), QColor::fromRgba(Color()));
}

// =======================================================================================
// TVantCalendar

void TVantCalendar::DoInitialize()
{
    TVantComponent::DoInitialize();
    FIsAutoDrawlSkin = true;
    SetSize(QSizeF(180, 150));
    FBgBmp = GetKindLookPicture(FModel, 0).Bitmap;
}

void TVantCalendar::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (!FBgBmp.isNull())
        DrawKindPicture(ACanvas, FBgBmp, LocalRect());
}

// =======================================================================================
// TVantVideoPlayer

void TVantVideoPlayer::DoInitialize()
{
    TVantComponent::DoInitialize();
    FBmp = GetKindLookPicture(FModel, 0);
    // Without a picture the size left by the base is kept.
    if (!FBmp.IsNull())
        SetSize(QSizeF(FBmp.Bitmap.size()));
}

QRectF TVantVideoPlayer::ScreenRect() const
{
    // The bar keeps its picture height however tall the player is: a picture 200 high with a
    // Scale9 bottom of 160 gives 40, so in a player 300 high the screen ends at 260.
    const qreal barHeight = FBmp.IsNull() ? 0 : FBmp.Bitmap.height() - FBmp.Scale9.bottom();
    return Ltrb(2, FBmp.Scale9.top(), Width() - 2, Height() - barHeight);
}

void TVantVideoPlayer::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (FBmp.IsNull())
        return;
    const QRectF screen = ScreenRect();
    // A player smaller than its margins and bar gives a negative size, and the white is skipped.
    // It is painted before the frame, so the frame lies over its edges.
    if (screen.width() > 0 && screen.height() > 0)
        ACanvas.fillRect(screen, QColor::fromRgba(0xFFFFFFFF));
    DrawBitmapWithScale9(ACanvas, FBmp.Bitmap, FBmp.Scale9, AllSides, false, true, true, true, false, LocalRect(), 1);
}

// =======================================================================================
// Placeholders and annotation marks

void TVantSkinPlaceholder::DoInitialize()
{
    TVantComponent::DoInitialize();
    // CreationSize is pure virtual here, so this must run after the derived object is constructed,
    // not from a base constructor.
    SetSize(CreationSize());
}

void TVantHelpButton::DoInitialize()
{
    TVantSkinPlaceholder::DoInitialize();
    SetSizeModes(TComSizeModes());
    // The minimum equals the size the base class has just set, 14 by 15, so the button cannot be
    // made smaller than it starts.
    SetMinSize(CreationSize());
}
