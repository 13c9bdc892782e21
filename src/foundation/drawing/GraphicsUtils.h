#pragma once
// Drawing routines every painted element uses: nine- and three-slice drawing of frame
// pictures, screenshots and thumbnails, rotating, mirroring and recolouring pictures,
// the linear gradient of a fill, colour conversions and rectangle arithmetic.
//
// Pictures are QImage; a "missing" picture is a null QImage, and routines that make a
// new picture return a null QImage for "nothing". A picture's device pixel ratio is
// its bitmap scale.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>

#include "foundation/core/ColorValue.h"
#include "foundation/core/VantTypes.h"

class QPainter;
class QWidget;
class QGraphicsItem;

// System RGB colour: red in the low byte, then green, then blue; no alpha.
using TColor = quint32;

// The sides of a rectangle, as the nine-slice drawing takes them.
enum class TSide { Top, Left, Bottom, Right };
using TSides = TSet<TSide>;
inline constexpr TSides AllSides{TSide::Top, TSide::Left, TSide::Bottom, TSide::Right};

// Something that can be painted into a rectangle of a painter: a window, a widget or a
// component on the canvas. Screenshots and thumbnails work through this interface.
class IPaintableControl {
public:
    virtual ~IPaintableControl() = default;
    // Width and height of the control in its own (unscaled) units.
    virtual QSizeF PaintSize() const = 0;
    // Top-left of the control in its parent's coordinates.
    virtual QPointF PaintPosition() const = 0;
    // Paints the whole control scaled into target.
    virtual void PaintTo(QPainter& painter, const QRectF& target) = 0;
    // Display scale of the surface the control is shown on (1 when unknown).
    virtual qreal DisplayScale() const { return 1.0; }
};

// IPaintableControl over a QWidget (rendered with QWidget::render, children included),
// or over one area of it (widget coordinates; an empty area is the whole widget).
class TWidgetPaintable : public IPaintableControl {
public:
    explicit TWidgetPaintable(QWidget* widget, const QRect& area = QRect()) : FWidget(widget), FArea(area) {}
    QSizeF PaintSize() const override;
    QPointF PaintPosition() const override;
    void PaintTo(QPainter& painter, const QRectF& target) override;
    qreal DisplayScale() const override;

private:
    QRect Area() const;

    QWidget* FWidget;
    QRect FArea;
};

// Which sides of a rectangle's border are drawn; text form "-1|-1|-1|-1" (left, top,
// right, bottom; -1 shown, 0 hidden).
class TRectangleBorderMode {
public:
    bool IsLeftVisible = true;
    bool IsTopVisible = true;
    bool IsRightVisible = true;
    bool IsBottomVisible = true;

    QString ToString() const;
    // Reads the text form; on malformed text the four flags keep their values.
    void Parse(const QString& text);
};

// ---- basic drawing ----

// Draws the source rectangle of a picture into dst. highSpeed samples the nearest pixel
// instead of smoothing. Empty source or destination rectangles draw nothing.
void DrawBitmap(QPainter& canvas, const QImage& bitmap, const QRectF& src, const QRectF& dst, qreal opacity,
                bool highSpeed);

// ---- nine-slice and three-slice drawing ----

// The rectangle from its four edges (left, top, right, bottom).
QRectF Ltrb(qreal left, qreal top, qreal right, qreal bottom);

// The centre area of a frame picture mapped, unscaled, into the destination.
QRectF GetFillRectWithScale9(const QRectF& sliceRect, const QRectF& dstRect, const QSizeF& bitmapSize);

// Stretches a frame picture over dstRect keeping its corners; sliceRect is the centre
// area in picture pixels (left, top, right, bottom).
void DrawBitmapWithScale9(QPainter& canvas, const QImage& bitmap, const QRectF& sliceRect, TSides sides,
                          bool wholeWhenSmaller, bool highSpeed, bool overlap, bool scaleDown, bool withCenter,
                          const QRectF& dstRect, qreal opacity);

// Draws a line picture along rect keeping its end pieces at their size. firstCut -1
// draws the whole picture; firstCut >= secondCut cuts it in two.
void DrawLineWithBitmap(QPainter* canvas, const QImage& bitmap, QRectF rect, int firstCut, int secondCut,
                        bool isVertical, qreal opacity, bool alignEnd);

// ---- screenshots and thumbnails ----

QImage MakeControlScreenShot(IPaintableControl* control);
QImage MakeControlScreenShotScaled(IPaintableControl* control, const QSizeF& factor);
QImage CreateControlScreenShotByScale(IPaintableControl* control, QRectF clip, qreal scale, TAlphaColor background);
QImage CreateThumbForBitmap(const QImage& bitmap, const QRectF& source, const QSizeF& thumbSize);
QImage CreateThumbnailInScope(IPaintableControl* control, QRectF scope, const QSizeF& thumbSize, qreal scale,
                              TAlphaColor background);
QImage CreateScreenShotForControls(const QList<IPaintableControl*>& controls);
QImage MakeScreenFormShot(QWidget* form);
QImage CopyBitmapFrom(const QImage& bitmap, const QRectF& rect);
// A picture of the same size filled with the colour, the picture drawn over it.
QImage PaintBitmapBackground(const QImage& bitmap, TAlphaColor color);

// ---- recolouring, rotation and mirroring ----

QImage ChangeBitmapColor(const QImage& bitmap, TAlphaColor color);
QImage GetAutoChangeBitmapColor(const QImage& bitmap, TAlphaColor background);
// Rotates in place about the centre; positive angles turn clockwise on screen.
void RotateBitmap(QImage& bitmap, qreal angle);
// Mirrors in place: 0 none, 1 horizontal, 2 vertical.
void FlipBitmap(QImage& bitmap, int direction);
// The outline with every point transformed (flip 1 horizontal, 2 vertical; with flip 0
// the angle 90, 180, -90/270); an empty outline for any other angle.
QPainterPath RotatePathData(const QPainterPath& path, int angle, const QSizeF& size, int flip);

// ---- gradient ----

// Start and stop of the linear gradient of an angle in the unit square; swapColors
// tells whether the two colours change places (angles above 180).
void GetLinearGradientPoints(int angle, QPointF& start, QPointF& stop, bool& swapColors);
// The gradient over the bounding box of whatever is filled with it.
QLinearGradient MakeLinearGradient(TAlphaColor color, TAlphaColor color1, int angle);
// Sets the painter's brush to that gradient.
void DrawLinearGradient(QPainter& canvas, TAlphaColor color, TAlphaColor color1, int angle);
// The same for a fill's gradient (its stop ratios are not used); the caller decides
// whether the fill is a gradient at all.
void DrawLinearGradient(QPainter& canvas, const TFillGradient& gradient);

// ---- colours ----

bool IsLightColor(TAlphaColor color);
QString GetColorHexText(TAlphaColor color, int digits, bool withHash);
QString ColorToHTMLColor(TAlphaColor color);
TAlphaColor Color2AlphaColor(TColor color, qreal opacity);
TColor AlphaColor2Color(TAlphaColor color);
TColor Rgb(int r, int g, int b);
int GetR(TColor color);
int GetG(TColor color);
int GetB(TColor color);

// ---- rectangles and controls ----

QRectF MakeRectF(qreal left, qreal top, qreal width, qreal height);
QRect MakeRect(int left, int top, int width, int height);
QRectF GetCtrlRect(const QWidget* control);
QRectF GetCtrlRect(const QGraphicsItem* control);
void SetCtrlRect(QWidget* control, const QRectF& rect);
// Width (height) plus the widget's contents margins.
qreal GetW(const QWidget* control);
qreal GetH(const QWidget* control);
QRectF LocalRectToAbsolute(const QWidget* control, const QRectF& rect);
QRectF RectLocalToAbsolute(const QWidget* control, const QRectF& rect);
QRectF AbsoluteRectToLocal(const QWidget* control, const QRectF& rect);
QRectF RectAbsoluteToLocal(const QWidget* control, const QRectF& rect);
QRectF LocalRectToAbsolute(const QGraphicsItem* control, const QRectF& rect);
QRectF AbsoluteRectToLocal(const QGraphicsItem* control, const QRectF& rect);
QPointF TransLocalToScreen(const QWidget* form, const QWidget* control, const QPointF& point);
QPointF TransScreenToLocal(const QWidget* form, const QWidget* control, const QPointF& point);
QRectF GetSingleThinknessRect(const QRectF& rect);
QRectF DecRectSize(const QRectF& rect);
QRectF GetClearDrawRect(const QRectF& rect);

// ---- text ----

void ApplySysFont(QPainter& canvas, TAlphaColor color, qreal size);
qreal CalSingleLineTextWidth(const QString& text, const QPainter* canvas);
// The same with a font instead of a painter's font.
qreal CalSingleLineTextWidth(const QString& text, const QFont& font);

// ---- picture files ----

// 0 bitmap, 1 JPEG, 2 GIF, 3 PCX, 4 PNG, 5 anything else (also a missing file).
int GetImageFileType(const QString& fileName);
// The largest picture a file may decode to, in bytes (32-bit pixels).
constexpr qint64 MaxPictureFileBytes = 256LL * 1024 * 1024;
// Whether a picture of that size takes more than AMostBytes at 32 bits a pixel (by default
// the decoding limit): the one check of every picture read against a limit.
bool PictureBeyondLimit(const QSize& ASize, qint64 AMostBytes = MaxPictureFileBytes);
// Decodes a picture file; a null picture when it cannot be read or would decode to more
// than MaxPictureFileBytes.
QImage ReadPictureFile(const QString& fileName);
// The same for a picture held in memory.
QImage ReadPictureBytes(const QByteArray& bytes);
// A picture held in memory that is only ever shown small (a thumbnail): refused (a null
// picture) also when it is larger than the picture budget (ImageBudget.h).
QImage ReadPictureBytesRefusingBeyondBudget(const QByteArray& bytes);
// The same decoded to fit ABound in its proportions, never larger than it is stored (while
// decoding where its format allows): a thumbnail shown at its size.
QImage ReadPictureBytesFittingWithin(const QByteArray& bytes, const QSize& ABound);
// Shrinks a picture to fit maxSize (never enlarges).
void CompressBitmap(QImage& bitmap, const QSizeF& maxSize, bool keepRatio);
