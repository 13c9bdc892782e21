/*
 * Provides drawing and picture helpers on top of Qt's QPainter and QImage: sliced bitmap drawing,
 * control screenshots, thumbnails, gradients, colour and coordinate conversion, text measuring and
 * bounded picture reading. The slicing routines cut a bitmap into source and target pieces and
 * pass them to DrawBitmap, which skips empty pieces. Screenshots ask an IPaintableControl for its
 * size, make a transparent or filled QImage within a pixel budget, and let the control paint
 * itself there; thumbnails are cut or scaled from such shots. Failures come back as a null QImage,
 * so callers test isNull. Text widths are cached per thread, and a shared generation counter
 * empties the caches when fonts change.
 */
#include "foundation/drawing/GraphicsUtils.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QGraphicsItem>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

#include "foundation/core/Rounding.h"
#include "foundation/core/StringKey.h"
#include "foundation/platform/Platform.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/ImageBudget.h"

namespace {

// Drops the fraction towards zero, so 7.9 gives 7 and -1.5 gives -1. It turns computed edges and
// sizes into the whole pixels QRect and QImage need.
int TruncInt(qreal v)
{
    return static_cast<int>(std::trunc(v));
}

// A transparent picture of the given pixel size and bitmap scale.
QImage NewBitmap(int width, int height, qreal scale = 1.0)
{
    // A size of zero or less gives a null image, which the callers pass on as their own failure
    // result.
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    // QImage leaves the pixels of a new picture uninitialised, so without this fill the parts that
    // are never painted would show random content.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

// A transparent picture standing for width x height pixels (whole numbers), made within
// the picture budget: its pixels per pixel asked go to factor.
QImage NewBoundedBitmap(qreal width, qreal height, QSizeF& factor)
{
    QImage image = NewBoundedImage(width, height);
    factor = BoundedImageFactor(image, QSizeF(width, height));
    return image;
}

// A painter on a picture maps units to pixels by the picture's bitmap scale above 1 on its
// own; below 1 (a picture made smaller within the budget) it is told.
void FollowBitmapScale(QPainter& painter, const QImage& image)
{
    // A shot of a 1000-unit control made at scale 0.5 has 500 pixels; scaling the painter by 0.5
    // puts unit 1000 on pixel 500, so callers can go on drawing in control units.
    const qreal scale = image.devicePixelRatio();
    if (scale < 1)
        painter.scale(scale, scale);
}

QColor ToQColor(TAlphaColor c)
{
    return QColor::fromRgba(c);
}

// The pixels of rect (in pixel units) of image, outside parts transparent.
QImage CopyPixels(const QImage& image, const QRect& rect, qreal scale)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return QImage();
    // The conversion comes before the copy because QImage fills the area beyond its edges with
    // zero pixels, and zero means transparent only in a format with alpha.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(rect);
    result.setDevicePixelRatio(scale);
    return result;
}

} // namespace

// Builds a rectangle from its four edges. If right lies before left the width comes out negative,
// and DrawBitmap then draws nothing for that piece.
QRectF Ltrb(qreal left, qreal top, qreal right, qreal bottom)
{
    return QRectF(left, top, right - left, bottom - top);
}

// ---- TWidgetPaintable ----

QRect TWidgetPaintable::Area() const
{
    // An empty FArea stands for the whole widget, at its current size. FWidget is used unchecked
    // here, so callers test it first.
    return FArea.isEmpty() ? QRect(QPoint(), FWidget->size()) : FArea;
}

QSizeF TWidgetPaintable::PaintSize() const
{
    return FWidget ? QSizeF(Area().size()) : QSizeF();
}

QPointF TWidgetPaintable::PaintPosition() const
{
    // The widget's pos() is relative to its parent, so positions of several child widgets can be
    // compared only when they share one parent.
    return FWidget ? QPointF(FWidget->pos() + Area().topLeft()) : QPointF();
}

void TWidgetPaintable::PaintTo(QPainter& painter, const QRectF& target)
{
    if (!FWidget)
        return;
    const QRect area = Area();
    // The scale below divides by these sizes, so an area without extent must leave first.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Stretches the area onto the target: a 200 x 100 area on a 100 x 50 target is painted at half
    // size. The translation comes before the scale, so the target's corner itself is not scaled.
    painter.scale(target.width() / area.width(), target.height() / area.height());
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    // A translucent widget is rendered without its window background, so what the painter already
    // holds stays visible behind it.
    if (!FWidget->testAttribute(Qt::WA_TranslucentBackground))
        flags |= QWidget::DrawWindowBackground;
    // An empty region makes Qt render the whole widget; otherwise only the chosen area is drawn,
    // with its corner at the painter's origin.
    FWidget->render(&painter, QPoint(), FArea.isEmpty() ? QRegion() : QRegion(area), flags);
    painter.restore();
}

qreal TWidgetPaintable::DisplayScale() const
{
    return FWidget ? FWidget->devicePixelRatioF() : 1.0;
}

// ---- TRectangleBorderMode ----

QString TRectangleBorderMode::ToString() const
{
    // The text holds left, top, right and bottom in that order, with -1 for visible and 0 for
    // hidden: left and right alone give "-1|0|-1|0". Parse depends on the same order.
    auto flag = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    return QStringList{flag(IsLeftVisible), flag(IsTopVisible), flag(IsRightVisible), flag(IsBottomVisible)}.join(
        QLatin1Char('|'));
}

void TRectangleBorderMode::Parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() < 4)
        return;
    // The flags are gathered first and assigned only after all four were read, so a text with too
    // few parts or an unreadable one leaves the present mode unchanged. Parts after the fourth are
    // ignored.
    bool flags[4];
    for (int i = 0; i < 4; ++i)
        if (!TryXmlTextToBool(parts[i], flags[i]))
            return;
    IsLeftVisible = flags[0];
    IsTopVisible = flags[1];
    IsRightVisible = flags[2];
    IsBottomVisible = flags[3];
}

// ---- basic drawing ----

void DrawBitmap(QPainter& canvas, const QImage& bitmap, const QRectF& src, const QRectF& dst, qreal opacity,
                bool highSpeed)
{
    // QPainter reads a zero or negative source width as "to the image's edge"; an empty
    // piece draws nothing here.
    if (bitmap.isNull() || src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0)
        return;
    const qreal oldOpacity = canvas.opacity();
    const bool oldSmooth = canvas.testRenderHint(QPainter::SmoothPixmapTransform);
    // The opacity multiplies the painter's own: 0.5 on a painter already at 0.5 draws at 0.25.
    // Both opacity and smoothing are put back afterwards, so the pieces of one sliced picture
    // don't affect each other.
    canvas.setOpacity(oldOpacity * opacity);
    // High speed turns smooth scaling off, which is quicker but gives coarser edges when the piece
    // is stretched.
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    canvas.drawImage(dst, bitmap, src);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, oldSmooth);
    canvas.setOpacity(oldOpacity);
}

// ---- nine-slice ----

QRectF GetFillRectWithScale9(const QRectF& s, const QRectF& d, const QSizeF& size)
{
    // Gives the inner part of the destination when the borders keep their bitmap size. For a 30 x
    // 30 bitmap with the slice from 10 to 20 and a destination from 0 to 100, the result runs from
    // 10 to 90 on both axes.
    return Ltrb(d.left() + s.left(), d.top() + s.top(), d.right() - (size.width() - s.right()),
                d.bottom() - (size.height() - s.bottom()));
}

namespace {

// Holds the state of a single nine-slice drawing. X1, X2, Y1 and Y2 are the inner edges of the
// borders in the destination, and O is how far stretched pieces reach over their neighbours. The
// canvas and bitmap are held by reference, so the object must not outlive the call that made it.
struct TScale9 {
    QPainter& Canvas;
    const QImage& Bitmap;
    QRectF S; // slice rectangle
    QRectF D; // destination
    qreal W, H;
    TSides Sides;
    bool HighSpeed;
    qreal O;
    qreal Opacity;
    qreal X1, X2, Y1, Y2;

    void Piece(const QRectF& src, const QRectF& dst) { DrawBitmap(Canvas, Bitmap, src, dst, Opacity, HighSpeed); }

    void DrawLeft()
    {
        // Draws only the edge between the corners; the corners belong to the top and bottom rows.
        // The piece reaches O units past Y1 and Y2, which hides a seam where it meets them.
        if (Sides.Contains(TSide::Left) && S.left() != 0)
            Piece(Ltrb(0, S.top(), S.left(), S.bottom()), Ltrb(D.left(), Y1 - O, X1, Y2 + O));
    }

    void DrawTop()
    {
        // Leaving out the top side also leaves out both top corners, because this row draws all
        // three of its pieces. A slice that starts at 0 has no top row in the bitmap.
        if (!Sides.Contains(TSide::Top) || S.top() == 0)
            return;
        if (S.left() > 0)
            Piece(Ltrb(0, 0, S.left(), S.top()), Ltrb(D.left(), D.top(), X1, Y1));
        if (D.width() < 0)
            return;
        Piece(Ltrb(S.left(), 0, S.right(), S.top()), Ltrb(X1 - O, D.top(), X2 + O, Y1));
        Piece(Ltrb(S.right(), 0, W, S.top()), Ltrb(X2, D.top(), D.right(), Y1));
    }

    void DrawRight()
    {
        if (Sides.Contains(TSide::Right) && W != S.right() && X2 >= 0)
            Piece(Ltrb(S.right(), S.top(), W, S.bottom()), Ltrb(X2, Y1 - O, D.right(), Y2 + O));
    }

    void DrawBottom()
    {
        // The bottom row likewise brings its two corners along, and is absent when the slice
        // reaches the bitmap's lower edge.
        if (!Sides.Contains(TSide::Bottom) || H == S.bottom())
            return;
        const qreal t = S.bottom() != 0 ? Y2 - O : Y2;
        Piece(Ltrb(0, S.bottom(), S.left(), H), Ltrb(D.left(), t, X1, D.bottom()));
        if (D.width() < 0)
            return;
        Piece(Ltrb(S.left(), S.bottom(), S.right(), H), Ltrb(X1 - O, t, X2 + O, D.bottom()));
        Piece(Ltrb(S.right(), S.bottom(), W, H), Ltrb(X2, t, D.right(), D.bottom()));
    }

    void DrawCenter()
    {
        const QRectF c = GetFillRectWithScale9(S, D, QSizeF(W, H));
        // Only the left and right edges are brought to whole units: with no overlap a left edge of
        // 10.4 becomes 10. Top and bottom keep their fractions.
        Piece(S, Ltrb(std::trunc(c.left() - O), c.top() - O, RoundHalfEven<qreal>(c.right() + O), c.bottom() + O));
    }
};

} // namespace

void DrawBitmapWithScale9(QPainter& canvas, const QImage& bitmap, const QRectF& sliceRect, TSides sides,
                          bool wholeWhenSmaller, bool highSpeed, bool overlap, bool scaleDown, bool withCenter,
                          const QRectF& dstRect, qreal opacity)
{
    if (bitmap.isNull())
        return;
    const qreal w = bitmap.width();
    const qreal h = bitmap.height();
    const QRectF& d = dstRect;
    // The bitmap must exceed the destination in both directions to be drawn whole; if just one is
    // larger, the slices are still used.
    if (wholeWhenSmaller && w > d.width() && h > d.height()) {
        DrawBitmap(canvas, bitmap, QRectF(0, 0, w, h), d, opacity, highSpeed);
        return;
    }
    // With scaleDown, borders shrink in proportion when the destination is smaller than the
    // bitmap: width 50 for a bitmap of 100 gives 0.5, so a left border of 20 takes 10 units. Each
    // axis has its own factor, and a larger destination leaves it at 1.
    const qreal sx = scaleDown && d.width() < w ? d.width() / w : 1.0;
    const qreal sy = scaleDown && d.height() < h ? d.height() / h : 1.0;
    const QRectF& s = sliceRect;
    // The values are matched to the members by position, so a change in the order of the fields of
    // TScale9 must be made here too.
    TScale9 n{canvas,
              bitmap,
              s,
              d,
              w,
              h,
              sides,
              highSpeed,
              overlap ? 1.0 : 0.0,
              opacity,
              d.left() + s.left() * sx,
              d.right() - (w - s.right()) * sx,
              d.top() + s.top() * sy,
              d.bottom() - (h - s.bottom()) * sy};
    // Later pieces cover earlier ones where they overlap: the rows with the corners go over the
    // left edge, and the centre comes last, over the borders' inner rim.
    n.DrawLeft();
    n.DrawTop();
    n.DrawRight();
    n.DrawBottom();
    if (withCenter)
        n.DrawCenter();
}

// ---- three-slice ----

void DrawLineWithBitmap(QPainter* canvas, const QImage& bitmap, QRectF r, int firstCut, int secondCut, bool isVertical,
                        qreal opacity, bool alignEnd)
{
    if (!canvas || bitmap.isNull())
        return;
    const qreal w = bitmap.width();
    const qreal h = bitmap.height();
    // A missing width or height is taken from the bitmap, so a caller may give just a position, or
    // a position and a length.
    if (r.width() <= 0)
        r.setWidth(w);
    if (r.height() <= 0)
        r.setHeight(h);
    const qreal a = firstCut;
    const qreal b = secondCut;
    auto piece = [&](const QRectF& src, const QRectF& dst) { DrawBitmap(*canvas, bitmap, src, dst, opacity, true); };

    // A first cut of -1 means no slicing: the whole bitmap is stretched over the rectangle.
    if (firstCut == -1) {
        piece(QRectF(0, 0, w, h), r);
    } else if (a < b) {
        if (isVertical) {
            piece(Ltrb(0, 0, w, a), Ltrb(r.left(), r.top(), r.right(), r.top() + a));
            piece(Ltrb(0, a, w, b), Ltrb(r.left(), r.top() + a - 1, r.right(), r.bottom() - (h - b) + 1));
            piece(Ltrb(0, b, w, h), Ltrb(r.left(), r.bottom() - (h - b), r.right(), r.bottom()));
        } else {
            piece(Ltrb(0, 0, a, h), Ltrb(r.left(), r.top(), r.left() + a, r.bottom()));
            // The ends keep their size and the middle stretches, reaching one unit under each end
            // to avoid gaps. For a bitmap 30 wide cut at 10 and 20, on a rectangle from 0 to 100,
            // the pieces run 0 to 10, 9 to 91 and 90 to 100.
            piece(Ltrb(a, 0, b, h), Ltrb(r.left() + a - 1, r.top(), r.right() - (w - b) + 1, r.bottom()));
            piece(Ltrb(b, 0, w, h), Ltrb(r.right() - (w - b), r.top(), r.right(), r.bottom()));
        }
    } else if (isVertical) {
        // When the cuts don't leave a middle, the bitmap splits in two at the first cut, and
        // alignEnd picks the part that keeps its size. With height 30, cut 10 and a rectangle from
        // 0 to 100, the split lies at 80 with alignEnd, so the lower 20 stay unstretched, and at
        // 10 without it.
        const qreal cut = alignEnd ? r.bottom() - (h - a) : r.top() + a;
        piece(Ltrb(0, 0, w, a), Ltrb(r.left(), r.top(), r.right(), cut));
        piece(Ltrb(0, a, w, h), Ltrb(r.left(), cut, r.right(), r.bottom()));
    } else {
        const qreal cut = alignEnd ? r.right() - (w - a) : r.left() + a;
        piece(Ltrb(0, 0, a, h), Ltrb(r.left(), r.top(), cut, r.bottom()));
        piece(Ltrb(a, 0, w, h), Ltrb(cut, r.top(), r.right(), r.bottom()));
    }
}

// ---- screenshots and thumbnails ----

QImage MakeControlScreenShot(IPaintableControl* control)
{
    return MakeControlScreenShotScaled(control, QSizeF(1, 1));
}

QImage MakeControlScreenShotScaled(IPaintableControl* control, const QSizeF& factor)
{
    if (!control || factor.width() <= 0 || factor.height() <= 0)
        return QImage();
    // Painting runs the control's own code, so an exception from it is turned into a null image
    // here rather than reaching the caller.
    try {
        const QSizeF size = control->PaintSize();
        // Beyond the picture budget the control is drawn smaller.
        QSizeF bound;
        QImage image = NewBoundedBitmap(RoundHalfEven<double>(size.width() * factor.width()),
                                        RoundHalfEven<double>(size.height() * factor.height()), bound);
        if (image.isNull())
            return image;
        // The canvas carries the size factors, so the control fills the whole bitmap.
        const qreal fx = factor.width() * bound.width();
        const qreal fy = factor.height() * bound.height();
        QPainter p(&image);
        p.scale(fx, fy);
        // The target is worked out back from the whole pixels. A control 101 wide at factor 0.3
        // needs 30.3 pixels and gets 30; 30 / 0.3 gives a target of 100 units, so the control is
        // squeezed slightly instead of being cut off.
        control->PaintTo(p, QRectF(0, 0, image.width() / fx, image.height() / fy));
        return image;
    } catch (...) {
        return QImage();
    }
}

QImage CreateControlScreenShotByScale(IPaintableControl* control, QRectF clip, qreal scale, TAlphaColor background)
{
    if (!control || scale <= 0)
        return QImage();
    try {
        const QSizeF size = control->PaintSize();
        // Beyond the picture budget the whole shot is taken at a smaller scale, which its
        // bitmap scale tells.
        scale = FitScaleToImageBudget(size.width(), size.height(), scale);
        // The clip comes in control units and must be multiplied by the scale actually granted, so
        // this has to follow the budget step.
        clip = QRectF(clip.left() * scale, clip.top() * scale, clip.width() * scale, clip.height() * scale);
        QImage full = NewBitmap(RoundHalfEven(scale * size.width()), RoundHalfEven(scale * size.height()), scale);
        if (full.isNull())
            return full;
        // The background goes in before the control paints, so it shows through wherever the
        // control leaves pixels transparent.
        full.fill(ToQColor(background));
        {
            QPainter p(&full);
            FollowBitmapScale(p, full);
            control->PaintTo(p, QRectF(QPointF(0, 0), size));
        }
        const QRectF local(QPointF(0, 0), size);
        // A clip of all zeros asks for the whole shot. That one keeps its bitmap scale, while a
        // cut-out piece is returned with a scale of 1 and so measures in plain pixels.
        if (clip == QRectF(0, 0, 0, 0) || clip == local)
            return full;
        return CopyPixels(
            full, QRect(TruncInt(clip.left()), TruncInt(clip.top()), TruncInt(clip.width()), TruncInt(clip.height())),
            1.0);
    } catch (...) {
        return QImage();
    }
}

QImage CreateThumbForBitmap(const QImage& bitmap, const QRectF& source, const QSizeF& thumbSize)
{
    const qreal tw = thumbSize.width();
    const qreal th = thumbSize.height();
    // Besides empty pictures, this keeps out a source height of zero, by which the ratio below
    // divides.
    if (bitmap.isNull() || tw * th <= 0 || source.width() <= 0 || source.height() <= 0)
        return QImage();
    // The source's shape decides which side of the thumb is filled; the other side follows from
    // the ratio and is centred. A 200 x 100 source on a 100 x 100 thumb has ratio 2, so it becomes
    // 100 x 50 and starts at y = 25, with transparent bands above and below.
    const qreal r = source.width() / source.height();
    QRectF area;
    if (r <= 1) {
        const qreal w = RoundHalfEven<qreal>(r * th);
        area = QRectF((tw - w) / 2, 0, w, th);
    } else {
        const qreal h = RoundHalfEven<qreal>(tw / r);
        area = QRectF(0, (th - h) / 2, tw, h);
    }
    QImage thumb = NewBitmap(RoundHalfEven(tw), RoundHalfEven(th));
    if (thumb.isNull())
        return thumb;
    QPainter p(&thumb);
    QImage src = bitmap;
    src.setDevicePixelRatio(1.0);
    DrawBitmap(p, src, source, area, 1.0, false);
    return thumb;
}

QImage CreateThumbnailInScope(IPaintableControl* control, QRectF scope, const QSizeF& thumbSize, qreal scale,
                              TAlphaColor background)
{
    if (!control || scope == QRectF(0, 0, 0, 0))
        return QImage();
    try {
        // Without a thumb size the scope is cut from a shot at the given scale. With one, the shot
        // is taken at factor 1 and then fitted into the thumb; scale and background play a part
        // only in the first way.
        if (thumbSize.width() <= 0 || thumbSize.height() <= 0) {
            const QImage full = CreateControlScreenShotByScale(control, QRectF(0, 0, 0, 0), scale, background);
            if (full.isNull())
                return full;
            // The scale the shot was taken at (smaller beyond the picture budget).
            scale = full.devicePixelRatio();
            // The scope is cut back to the shot's edges. A scope lying wholly outside ends up
            // without width or height, and CopyPixels then returns a null image.
            qreal left = std::max<qreal>(scope.left() * scale, 0);
            qreal top = std::max<qreal>(scope.top() * scale, 0);
            qreal right = std::min<qreal>(scope.right() * scale, full.width());
            qreal bottom = std::min<qreal>(scope.bottom() * scale, full.height());
            return CopyPixels(
                full, QRect(TruncInt(left), TruncInt(top), TruncInt(right - left), TruncInt(bottom - top)), scale);
        }
        const QImage shot = MakeControlScreenShot(control);
        // A shot made smaller than the control (beyond the picture budget) holds the
        // scope at its own scale.
        const QSizeF size = control->PaintSize();
        // The same rounded size that the screenshot asked for is compared with what it got, so the
        // factor is right even after rounding.
        const QSizeF factor =
            BoundedImageFactor(shot, QSizeF(RoundHalfEven<double>(size.width()), RoundHalfEven<double>(size.height())));
        scope = QRectF(scope.left() * factor.width(), scope.top() * factor.height(), scope.width() * factor.width(),
                       scope.height() * factor.height());
        return CreateThumbForBitmap(shot, scope, thumbSize);
    } catch (...) {
        return QImage();
    }
}

QImage CreateScreenShotForControls(const QList<IPaintableControl*>& controls)
{
    if (controls.isEmpty() || !controls.first())
        return QImage();
    try {
        // The first control sets the display scale for the whole picture and must therefore exist;
        // later null entries are merely skipped.
        const qreal s = controls.first()->DisplayScale();
        // Bounding rectangle of all controls (from their positions and sizes).
        qreal left = 2147483648.0, top = 2147483648.0, right = 0, bottom = 0;
        for (IPaintableControl* c : controls) {
            if (!c)
                continue;
            const QPointF pos = c->PaintPosition();
            const QSizeF size = c->PaintSize();
            left = std::min(left, pos.x());
            top = std::min(top, pos.y());
            right = std::max(right, pos.x() + size.width());
            bottom = std::max(bottom, pos.y() + size.height());
        }
        // Beyond the picture budget the controls are drawn at a smaller scale, which the
        // bitmap scale tells.
        const qreal made = FitScaleToImageBudget(right - left, bottom - top, s);
        QImage image = NewBitmap(RoundHalfEven((right - left) * made), RoundHalfEven((bottom - top) * made), made);
        if (image.isNull())
            return image;
        QPainter p(&image);
        FollowBitmapScale(p, image);
        for (IPaintableControl* c : controls) {
            // Positions are shifted so that the bounding rectangle's corner becomes the picture's
            // origin: with that corner at (10, 20), a control at (30, 40) is painted at (20, 20).
            // Controls later in the list cover earlier ones.
            if (c)
                c->PaintTo(p, QRectF(c->PaintPosition() - QPointF(left, top), c->PaintSize()));
        }
        return image;
    } catch (...) {
        return QImage();
    }
}

QImage MakeScreenFormShot(QWidget* form)
{
    if (!form)
        return QImage();
    TWidgetPaintable paintable(form);
    // One pixel is made per widget unit, whatever the display scale of the screen the form is on.
    QImage image = NewBitmap(form->width(), form->height());
    if (image.isNull())
        return image;
    QPainter p(&image);
    paintable.PaintTo(p, QRectF(0, 0, form->width(), form->height()));
    return image;
}

QImage CopyBitmapFrom(const QImage& bitmap, const QRectF& rect)
{
    if (bitmap.isNull())
        return QImage();
    // Source and target have the same size, so pixels are copied without stretching. A fractional
    // size is rounded for the new picture.
    QImage image = NewBitmap(RoundHalfEven(rect.width()), RoundHalfEven(rect.height()));
    if (image.isNull())
        return image;
    QPainter p(&image);
    DrawBitmap(p, bitmap, rect, QRectF(0, 0, rect.width(), rect.height()), 1.0, true);
    return image;
}

QImage PaintBitmapBackground(const QImage& bitmap, TAlphaColor color)
{
    if (bitmap.isNull())
        return QImage();
    QImage image = NewBitmap(bitmap.width(), bitmap.height());
    if (image.isNull())
        return image;
    image.fill(ToQColor(color));
    QPainter p(&image);
    QImage src = bitmap;
    // QPainter draws an image at its pixel size divided by its bitmap scale. Setting the scale to
    // 1 on a copy makes each pixel cover one pixel of the new picture, and leaves the caller's
    // image as it was.
    src.setDevicePixelRatio(1.0);
    p.drawImage(QPointF(0, 0), src);
    // The painter is ended before the scale is restored, so the picture isn't altered while
    // something is still painting on it.
    p.end();
    image.setDevicePixelRatio(bitmap.devicePixelRatio());
    return image;
}

// ---- recolouring, rotation, mirroring ----

QImage ChangeBitmapColor(const QImage& bitmap, TAlphaColor color)
{
    if (bitmap.isNull())
        return QImage();
    // The format without premultiplied alpha lets the colour be written as it is; in a
    // premultiplied one it would have to be multiplied by each pixel's alpha first.
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb rgb = color & 0x00FFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            // Each visible pixel keeps its alpha, so soft edges survive, and the alpha of the
            // given colour is ignored: 0x80123456 recoloured with 0xFFFF0000 becomes 0x80FF0000.
            if (qAlpha(px) != 0)
                line[x] = (px & 0xFF000000u) | rgb;
        }
    }
    return image;
}

QImage GetAutoChangeBitmapColor(const QImage& bitmap, TAlphaColor background)
{
    // Picks black on a light background and white on a dark one, so a single-colour icon stays
    // readable.
    return ChangeBitmapColor(bitmap, IsLightColor(background) ? 0xFF000000u : 0xFFFFFFFFu);
}

void RotateBitmap(QImage& bitmap, qreal angle)
{
    if (angle == 0 || bitmap.isNull())
        return;
    const qreal scale = bitmap.devicePixelRatio();
    QImage src = bitmap;
    src.setDevicePixelRatio(1.0);
    // Moves the picture's centre to the origin before turning it, since the rotation is about the
    // origin. The bounding box is then centred there too, and half its size shifts it back to
    // start at 0: 100 x 50 turned by 90 degrees gives a 50 x 100 box, moved by 25 and 50.
    QTransform turn = QTransform::fromTranslate(-src.width() / 2.0, -src.height() / 2.0);
    turn *= QTransform().rotate(angle);
    const QRectF box = turn.mapRect(QRectF(0, 0, src.width(), src.height()));
    const QTransform t = turn * QTransform::fromTranslate(box.width() / 2, box.height() / 2);
    QImage result = NewBitmap(TruncInt(box.width()), TruncInt(box.height()));
    if (!result.isNull()) {
        QPainter p(&result);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setTransform(t);
        p.drawImage(QPointF(0, 0), src);
        p.end();
        result.setDevicePixelRatio(scale);
    }
    // The caller's picture is replaced even if the new one could not be made; it is null then.
    bitmap = result;
}

void FlipBitmap(QImage& bitmap, int direction)
{
    // Direction 1 mirrors left to right and 2 top to bottom; other values leave the picture alone.
    if (bitmap.isNull() || (direction != 1 && direction != 2))
        return;
    const qreal scale = bitmap.devicePixelRatio();
    bitmap = bitmap.mirrored(direction == 1, direction == 2);
    bitmap.setDevicePixelRatio(scale);
}

QPainterPath RotatePathData(const QPainterPath& path, int angle, const QSizeF& size, int flip)
{
    const qreal w = size.width();
    const qreal h = size.height();
    std::function<QPointF(qreal, qreal)> map;
    // A flip wins over the angle, which is then not looked at. Angles outside the quarter turns
    // handled here give an empty path.
    if (flip == 1)
        map = [w](qreal x, qreal y) { return QPointF(w - x, y); };
    else if (flip == 2)
        map = [h](qreal x, qreal y) { return QPointF(x, h - y); };
    else if (angle == 0)
        return path; // no turn: the outline as it is
    else if (angle == 90)
        map = [h](qreal x, qreal y) { return QPointF(h - y, x); };
    else if (angle == 180)
        map = [w, h](qreal x, qreal y) { return QPointF(w - x, h - y); };
    else if (angle == -90 || angle == 270)
        map = [w](qreal x, qreal y) { return QPointF(y, w - x); };
    else
        return QPainterPath();
    QPainterPath result = path;
    // Curve control points are elements too and are moved like the end points. Element kinds and
    // their order stay the same, so curves remain curves.
    for (int i = 0; i < result.elementCount(); ++i) {
        const QPainterPath::Element e = result.elementAt(i);
        const QPointF p = map(e.x, e.y);
        result.setElementPositionAt(i, p.x(), p.y());
    }
    return result;
}

// ---- gradient ----

void GetLinearGradientPoints(int a, QPointF& start, QPointF& stop, bool& swapColors)
{
    constexpr qreal deg = M_PI / 180.0;
    // The upper half circle reuses the lower one with the colours exchanged: 225 becomes 45 with a
    // swap, which runs from corner to corner, from (0, 0) to (1, 1).
    swapColors = a > 180;
    if (swapColors)
        a -= 180;
    start = QPointF(0, 0);
    stop = QPointF(0, 0);
    // Angles below 0 or above 360 leave both points at (0, 0).
    if (a < 0 || a > 180)
        return;
    // The points lie on the edges of a unit square. Up to 45 degrees the end moves down the right
    // edge, and 30 gives (1, 0.577); up to 90 it moves along the bottom edge towards x = 0.
    if (a <= 45) {
        stop = QPointF(1, std::tan(a * deg));
    } else if (a <= 90) {
        stop = QPointF(1 / std::tan(a * deg), 1);
    } else if (a <= 135) {
        // Beyond 90 degrees the line starts at the top right corner: 120 ends at (0.423, 1) on the
        // bottom edge. Beyond 135 the end climbs the left edge and reaches (0, 0) at 180, the
        // reverse of angle 0.
        start = QPointF(1, 0);
        stop = QPointF(1 - std::tan((a - 90) * deg), 1);
    } else {
        start = QPointF(1, 0);
        stop = QPointF(0, 1 - std::tan((a - 135) * deg));
    }
}

QLinearGradient MakeLinearGradient(TAlphaColor color, TAlphaColor color1, int angle)
{
    QPointF start, stop;
    bool swap = false;
    GetLinearGradientPoints(angle, start, stop, swap);
    if (swap)
        std::swap(color, color1);
    QLinearGradient g(start, stop);
    // Object mode reads the points as fractions of the shape being filled, which is what the
    // unit-square points need; the same gradient then suits shapes of different sizes.
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, ToQColor(color));
    g.setColorAt(1, ToQColor(color1));
    return g;
}

void DrawLinearGradient(QPainter& canvas, TAlphaColor color, TAlphaColor color1, int angle)
{
    // Only the brush is set here. It stays on the painter, and the caller draws the shape.
    canvas.setBrush(QBrush(MakeLinearGradient(color, color1, angle)));
}

void DrawLinearGradient(QPainter& canvas, const TFillGradient& gradient)
{
    DrawLinearGradient(canvas, gradient.Color, gradient.Color1, gradient.Angle);
}

// ---- colours ----

bool IsLightColor(TAlphaColor color)
{
    const int r = (color >> 16) & 0xFF;
    const int g = (color >> 8) & 0xFF;
    const int b = color & 0xFF;
    // Weighs the channels by how bright they look to the eye and ignores alpha. Pure green comes
    // to about 150 and counts as light, pure red to about 76 and counts as dark.
    return 0.299 * r + 0.587 * g + 0.114 * b > 128;
}

QString GetColorHexText(TAlphaColor color, int digits, bool withHash)
{
    if (digits != 6 && digits != 8)
        throw TVantException(QStringLiteral("Digits param error. Must be 6 or 8."));
    // The number is padded to eight digits with alpha in front, so the six-digit form just drops
    // the first two: 0x80FF0000 gives 80FF0000 or FF0000.
    QString text = QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
    if (digits == 6)
        text = text.mid(2);
    return withHash ? QLatin1Char('#') + text : text;
}

QString ColorToHTMLColor(TAlphaColor color)
{
    return GetColorHexText(color, 6, true);
}

TAlphaColor Color2AlphaColor(TColor color, qreal opacity)
{
    // The clamp keeps an opacity outside 0 to 1 from spilling into the colour bits: 1.5 ends as
    // 255.
    const TAlphaColor a = static_cast<TAlphaColor>(std::clamp(RoundHalfEven(opacity * 255), 0, 255));
    // The two colour types store their channels in opposite order: TColor has red in the lowest
    // byte, TAlphaColor has blue there. The TColor 0x0000FF at opacity 1 therefore becomes
    // 0xFFFF0000, both red.
    return (a << 24) | (static_cast<TAlphaColor>(GetR(color)) << 16) | (static_cast<TAlphaColor>(GetG(color)) << 8) |
        static_cast<TAlphaColor>(GetB(color));
}

TColor AlphaColor2Color(TAlphaColor color)
{
    // The alpha is lost here, so converting there and back keeps the opacity only if it is passed
    // along separately.
    return Rgb((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

TColor Rgb(int r, int g, int b)
{
    // Each channel is cut to its low eight bits, not clamped: 256 becomes 0.
    return (static_cast<TColor>(r) & 0xFF) | ((static_cast<TColor>(g) & 0xFF) << 8) |
        ((static_cast<TColor>(b) & 0xFF) << 16);
}

int GetR(TColor color)
{
    return color & 0xFF;
}

int GetG(TColor color)
{
    return (color >> 8) & 0xFF;
}

int GetB(TColor color)
{
    return (color >> 16) & 0xFF;
}

// ---- rectangles and controls ----

QRectF MakeRectF(qreal left, qreal top, qreal width, qreal height)
{
    return QRectF(left, top, width, height);
}

QRect MakeRect(int left, int top, int width, int height)
{
    return QRect(left, top, width, height);
}

QRectF GetCtrlRect(const QWidget* control)
{
    return control ? QRectF(control->geometry()) : QRectF();
}

QRectF GetCtrlRect(const QGraphicsItem* control)
{
    return control ? QRectF(control->pos(), control->boundingRect().size()) : QRectF();
}

void SetCtrlRect(QWidget* control, const QRectF& rect)
{
    // Widget geometry is in whole units, so position and size are rounded each on its own; the
    // right edge may therefore differ from the rounded right edge of the rectangle.
    if (control)
        control->setGeometry(RoundHalfEven(rect.left()), RoundHalfEven(rect.top()), RoundHalfEven(rect.width()),
                             RoundHalfEven(rect.height()));
}

qreal GetW(const QWidget* control)
{
    if (!control)
        return 0;
    const QMargins m = control->contentsMargins();
    return control->width() + m.left() + m.right();
}

qreal GetH(const QWidget* control)
{
    if (!control)
        return 0;
    const QMargins m = control->contentsMargins();
    return control->height() + m.top() + m.bottom();
}

QRectF LocalRectToAbsolute(const QWidget* control, const QRectF& rect)
{
    if (!control)
        return rect;
    // Only the top left corner is mapped and the size is kept, as widgets within a window are
    // shifted against each other but not scaled. "Absolute" means relative to the top-level
    // window, not to the screen.
    return QRectF(control->mapTo(control->window(), rect.topLeft()), rect.size());
}

QRectF RectLocalToAbsolute(const QWidget* control, const QRectF& rect)
{
    return LocalRectToAbsolute(control, rect);
}

QRectF AbsoluteRectToLocal(const QWidget* control, const QRectF& rect)
{
    if (!control)
        return rect;
    return QRectF(control->mapFrom(control->window(), rect.topLeft()), rect.size());
}

QRectF RectAbsoluteToLocal(const QWidget* control, const QRectF& rect)
{
    return AbsoluteRectToLocal(control, rect);
}

QRectF LocalRectToAbsolute(const QGraphicsItem* control, const QRectF& rect)
{
    // For graphics items, absolute means scene coordinates. The corner is mapped and the size is
    // taken over unchanged.
    return control ? QRectF(control->mapToScene(rect.topLeft()), rect.size()) : rect;
}

QRectF AbsoluteRectToLocal(const QGraphicsItem* control, const QRectF& rect)
{
    return control ? QRectF(control->mapFromScene(rect.topLeft()), rect.size()) : rect;
}

QPointF TransLocalToScreen(const QWidget* form, const QWidget* control, const QPointF& point)
{
    if (!form || !control)
        return point;
    // Goes from the control to the form and from there to the screen. Qt's mapTo requires the form
    // to be an ancestor of the control; TransScreenToLocal takes the same way back under the same
    // condition.
    return form->mapToGlobal(control->mapTo(form, point));
}

QPointF TransScreenToLocal(const QWidget* form, const QWidget* control, const QPointF& point)
{
    if (!form || !control)
        return point;
    return control->mapFrom(form, form->mapFromGlobal(point));
}

QRectF GetSingleThinknessRect(const QRectF& rect)
{
    auto snap = [](qreal v) {
        // Puts the edge in the middle of a pixel, where a line one unit wide fills just one pixel
        // row instead of blurring over two. 10.7 becomes 11.5, while 10.5 stays 10.5, so snapping
        // again changes nothing. Right and bottom are left alone.
        const qreal whole = (v - std::trunc(v)) > 0.5 ? RoundHalfEven<qreal>(v) : std::trunc(v);
        return whole + 0.5;
    };
    return Ltrb(snap(rect.left()), snap(rect.top()), rect.right(), rect.bottom());
}

QRectF DecRectSize(const QRectF& rect)
{
    return rect.adjusted(1, 1, -1, -1);
}

QRectF GetClearDrawRect(const QRectF& rect)
{
    // Only top and bottom are rounded before the half-unit inset: 10.2 to 20.4 becomes 10.5 to
    // 19.5, which keeps horizontal border lines sharp. Left and right are merely inset.
    return Ltrb(rect.left(), RoundHalfEven<qreal>(rect.top()), rect.right(), RoundHalfEven<qreal>(rect.bottom()))
        .adjusted(0.5, 0.5, -0.5, -0.5);
}

// ---- text ----

void ApplySysFont(QPainter& canvas, TAlphaColor color, qreal size)
{
    QFont font;
    font.setFamily(GetSysDefaultFontFamily());
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // The size is in pixels and at least 1, as Qt accepts no pixel size of 0; a size of zero or
    // less chooses 12.
    font.setPixelSize(size > 0 ? std::max(1, RoundHalfEven(size)) : 12);
    canvas.setFont(font);
    canvas.setPen(ToQColor(color));
}

qreal CalSingleLineTextWidth(const QString& text, const QPainter* canvas)
{
    return canvas ? CalSingleLineTextWidth(text, canvas->font()) : 0;
}

namespace {

// Widths already measured, per font and text. A page shown again measures the same texts
// in the same fonts, and shaping a text costs far more than finding its width. Fonts
// installed or removed can change any width: the widths kept so far are dropped then.
class TTextWidths {
public:
    std::optional<qreal> Find(const QFont& AFont, const QString& AText)
    {
        // The font watch has to be in place before widths are looked up, or a change of fonts
        // could go unnoticed.
        Watch();
        // Each cache remembers the generation its widths belong to, so a font change needs to
        // raise only one counter, and each thread empties its own cache at its next lookup.
        if (FGeneration != Generation) {
            FWidths.clear();
            FGeneration = Generation;
        }
        if (auto it = FWidths.constFind(TKey(AFont, AText)); it != FWidths.constEnd())
            return *it;
        return std::nullopt;
    }
    void Keep(const QFont& AFont, const QString& AText, qreal AWidth)
    {
        // Caps memory by dropping everything at 8192 entries; the widths still needed are then
        // simply measured again.
        if (FWidths.size() >= 8192)
            FWidths.clear();
        FWidths.insert(TKey(AFont, AText), AWidth);
    }

private:
    // The text hashed last, through TStringKey: Qt's string hashes (the font's too) leave the
    // upper vector registers in use.
    using TKey = std::pair<QFont, TStringKey>;
    static void Watch()
    {
        // A static initialiser runs once per process, even with several threads, so the signal is
        // connected only once. The QGuiApplication must exist by the first lookup, because the
        // connection isn't tried again later.
        static const bool watching = [] {
            if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { ++Generation; });
            return true;
        }();
        Q_UNUSED(watching);
    }
    // Shared by the caches of all threads, hence atomic.
    static inline std::atomic<int> Generation = 0;
    int FGeneration = 0;
    QHash<TKey, qreal> FWidths;
};

qreal MeasureSingleLineTextWidth(const QString& text, const QFont& font)
{
    const QFontMetricsF fm(font);
    const qsizetype spaces = text.count(QLatin1Char(' '));
    const qreal spaceWidth = fm.horizontalAdvance(QLatin1Char(' '));
    // Spaces are counted apart at their plain width: "a b" measures as "ab" plus one space. A font
    // whose space has no width takes the ordinary way below.
    if (spaces > 0 && spaceWidth > 0) {
        QString bare = text;
        bare.remove(QLatin1Char(' '));
        return fm.horizontalAdvance(bare) + spaces * spaceWidth;
    }
    return fm.horizontalAdvance(text);
}

} // namespace

qreal CalSingleLineTextWidth(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return 0;
    // A font sized in points measures by the screen it is shown on: only fonts sized in
    // pixels, as text components' are, have one width per text.
    if (font.pixelSize() <= 0)
        return MeasureSingleLineTextWidth(text, font);
    // Fonts belong to their thread.
    thread_local TTextWidths widths;
    if (const std::optional<qreal> known = widths.Find(font, text))
        return *known;
    const qreal width = MeasureSingleLineTextWidth(text, font);
    widths.Keep(font, text, width);
    return width;
}

// ---- picture files ----

int GetImageFileType(const QString& fileName)
{
    // The first two bytes of the content decide, not the file extension. 5 stands for an unknown
    // kind and also for a file that can't be opened or is shorter than two bytes.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 5;
    const QByteArray head = file.read(2);
    if (head.size() < 2)
        return 5;
    const auto b0 = static_cast<unsigned char>(head[0]);
    const auto b1 = static_cast<unsigned char>(head[1]);
    if (b0 == 'B' && b1 == 'M')
        return 0;
    if (b0 == 0xFF && b1 == 0xD8)
        return 1;
    if (b0 == 'G' && b1 == 'I')
        return 2;
    if (b0 == 0x0A && b1 == 0x05)
        return 3;
    if (b0 == 0x89 && b1 == 0x50)
        return 4;
    return 5;
}

void CompressBitmap(QImage& bitmap, const QSizeF& maxSize, bool keepRatio)
{
    if (bitmap.isNull())
        return;
    const qreal w = bitmap.width();
    const qreal h = bitmap.height();
    int nw = bitmap.width();
    int nh = bitmap.height();
    if (keepRatio) {
        // The tighter side sets the factor: 400 x 200 into 100 x 100 gives the smaller of 0.25 and
        // 0.5, so 100 x 50. A factor of 1 or more returns at once, as pictures are only ever made
        // smaller here.
        const qreal f = std::min(maxSize.width() / w, maxSize.height() / h);
        if (!(f < 1))
            return;
        nw = RoundHalfEven(w * f);
        nh = RoundHalfEven(h * f);
    } else {
        // Without the ratio each side is limited by itself: 400 x 200 into 300 x 300 becomes 300 x
        // 200.
        if (w > maxSize.width())
            nw = RoundHalfEven(maxSize.width());
        if (h > maxSize.height())
            nh = RoundHalfEven(maxSize.height());
        if (nw == bitmap.width() && nh == bitmap.height())
            return;
    }
    const qreal scale = bitmap.devicePixelRatio();
    // A very thin picture can round to 0 on one side, for which Qt would return a null image, so
    // at least one pixel is kept.
    bitmap = bitmap.scaled(std::max(nw, 1), std::max(nh, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    bitmap.setDevicePixelRatio(scale);
}

bool PictureBeyondLimit(const QSize& ASize, qint64 AMostBytes)
{
    // Counts four bytes per pixel. The cast makes the product 64-bit; 50000 x 50000 pixels would
    // already overflow an int.
    return qint64(ASize.width()) * ASize.height() * 4 > AMostBytes;
}

namespace {
QImage ReadBoundedPicture(QImageReader& reader, bool withinBudget = false)
{
    PrepareBoundedPictureReader(reader);
    // The size is asked of the reader before the pixels are decoded, so an oversized picture is
    // refused without first taking up its memory. Some formats give no size; those go straight on
    // to reading.
    const QSize size = reader.size();
    if (size.isValid() && PictureBeyondLimit(size, withinBudget ? MaxImagePixels * 4 : MaxPictureFileBytes))
        return QImage();
    QImage picture;
    return reader.read(&picture) ? picture : QImage();
}
}

QImage ReadPictureFile(const QString& fileName)
{
    QImageReader reader(fileName);
    return ReadBoundedPicture(reader);
}

QImage ReadPictureBytes(const QByteArray& bytes)
{
    // The reader only points to the buffer, so the buffer is declared first and is destroyed after
    // it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadBoundedPicture(reader);
}

QImage ReadPictureBytesRefusingBeyondBudget(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadBoundedPicture(reader, true);
}

QImage ReadPictureBytesFittingWithin(const QByteArray& bytes, const QSize& ABound)
{
    if (ABound.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    PrepareBoundedPictureReader(reader);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The limit applies to the stored size, so a picture beyond it is refused even though the
        // fitted result would be small.
        if (PictureBeyondLimit(stored, MaxImagePixels * 4))
            return QImage();
        // The bound holds the picture as shown, after its orientation mark turns it.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize shown = turned ? stored.transposed() : stored;
        // Scales into the bound, but not above the picture's own size nor below one pixel. A
        // picture stored as 4000 x 3000 and shown turned is 3000 x 4000; a bound of 300 x 300
        // makes it 225 x 300, and the reader is told 300 x 225 because it scales before turning.
        const QSize fit = shown.scaled(ABound, Qt::KeepAspectRatio).boundedTo(shown).expandedTo(QSize(1, 1));
        if (fit != shown)
            reader.setScaledSize(turned ? fit.transposed() : fit);
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return QImage();
    // Catches pictures whose size wasn't known beforehand and which therefore came in unscaled;
    // they are shrunk after decoding.
    if (picture.width() > ABound.width() || picture.height() > ABound.height())
        picture = picture.scaled(ABound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}
