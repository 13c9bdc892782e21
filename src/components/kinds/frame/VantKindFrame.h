#pragma once
// What every component kind shares: the small interfaces some kinds implement, the look
// pictures of a kind's catalogue entry, drawing them whole or nine-sliced, drawing and
// measuring text, and the conventions of the kinds' children of "controlProperties".
//
// Look pictures are held by the kinds as QImage values: the value shares the cached
// picture without copying it, and stays valid when the picture cache is emptied at a
// look switch. Recoloured and rotated copies belong to the kind that made them.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <pugixml.hpp>

#include "components/VantComponent.h"
#include "foundation/core/CommonInterfaced.h" // IIconSizeRange
#include "foundation/core/VantTypes.h"
#include "foundation/core/XmlValues.h"

class TVantComModel;
class TVantIconAsset;

// ---- interfaces of kinds ----

// The sizes every kind with an icon offers (IIconSizeRange, CommonInterfaced.h).
inline const QString IconSizeRangeStrings = QStringLiteral("16,24,32,48,64");

// The kind can be filled with demo text (the main window's text-area menu drives it).
class IAutoFill {
public:
    virtual ~IAutoFill() = default;
    virtual bool GetIsAutoFillState() const = 0;
    virtual void SetIsAutoFillState(bool AValue) = 0;
    virtual void AutoFill(int AParagraphNumber) = 0;
    virtual void ShowAutoFillDlg() = 0;
    virtual void ClearFill() = 0;
};

// ---- size ----

// After an auto-size switch: auto size on leaves no size modes; off gives back the kind's
// own modes unless the size is locked.
void ApplyKindSizeModes(TVantComponent& ACom, bool AIsAutoSize, TComSizeModes AKindModes);

// ---- geometry ----

// The width of a kind that spans the screen (bars, keyboards, input rows): the width of the
// page's root group in phone and pad projects, else 340.
float KindScreenWidth(const TVantComponent& ACom);

// ARect less the page editor's snap-alignment margin on every side (none without a page
// worker): the snap-alignment rectangle of kinds that align to their content.
QRectF LessKindSnapAlignMargin(const TVantComponent& ACom, const QRectF& ARect);

// ---- items ----

// Places link AIndex and interaction entry AIndex of an item-bearing kind on AArea (the
// kinds call it while they draw item AIndex; the empty rectangle for an item not drawn).
void SetKindItemArea(TVantComponent& ACom, int AIndex, const QRectF& AArea);

// ---- look pictures ----

// A look picture of a kind: the picture (null when the resources lack it) and its
// nine-slice centre rectangle (left, top, right, bottom in picture pixels).
struct TKindLookPicture {
    QImage Bitmap;
    QRectF Scale9;
    bool IsNull() const { return Bitmap.isNull(); }
};

// Look picture AIndex of the kind's catalogue entry in the current look (the entries
// with a "source", in order), taken through the picture cache; null when the entry has
// no such picture or the resources lack it.
TKindLookPicture GetKindLookPicture(const TVantComModel* AModel, int AIndex);

// A frame picture stretched over ADest keeping its corners: all four sides, high-speed
// scaling, no overlap, no scaling down, no whole-picture fallback; without the centre
// unless AWithCenter, so that what was filled before shows through.
void DrawKindScale9(QPainter& ACanvas, const QImage& ABitmap, const QRectF& AScale9, const QRectF& ADest,
                    bool AWithCenter = false);
// The whole picture stretched into ADest with the painter's opacity; smooth unless
// AHighSpeed.
void DrawKindPicture(QPainter& ACanvas, const QImage& ABitmap, const QRectF& ADest, bool AHighSpeed = false);

// An icon's picture painted in one colour, turned clockwise by the quarter turns and
// then mirrored left to right and top to bottom, in this order.
QImage MakeKindIconDrawing(const QImage& APicture, TAlphaColor AColor, TRotationAngle ARotation, bool AFlipHorizontal,
                           bool AFlipVertical);

// The catalogue's icon colour ("iconColor" in hexadecimal with "iconAlpha"); AFallback
// when the entry has none.
TAlphaColor ModelIconColor(const TVantComModel* AModel, TAlphaColor AFallback);

// ---- text ----

// Draws text into a rectangle with the painter's font and pen (PrepareCanvasFont sets
// them), clipped to it: in one line or word-wrapped, at AOpacity times the painter's
// opacity, aligned horizontally and vertically; ALineSpacing > 0 sets the distance of
// the lines' baselines, 0 keeps the font's.
void DrawKindText(QPainter& ACanvas, const QRectF& ARect, const QString& AText, bool AWordWrap, qreal AOpacity,
                  THoriAlign AHAlign, TVertAlign AVAlign, qreal ALineSpacing = 0);
// The width of the text in one line (CalSingleLineTextWidth) and the height of a line of
// the font.
QSizeF KindTextSize(const QString& AText, const QFont& AFont);

// ---- children of "controlProperties" ----

// A number child: written in general form with "."; read with "." or ",", ADefault when
// missing, no number or not finite.
void WriteKindFloat(pugi::xml_node AProps, const char* AName, float AValue);
float ReadKindFloat(const pugi::xml_node& AProps, const char* AName, float ADefault);
// The farthest a number reaches that a kind keeps as its page holds it, outside its range
// too (a progress, a thickness, a tab's, band's or row's height, an icon's size): as far as
// a component's place and size, so that what is drawn from it stays within a canvas's reach.
constexpr float KindKeptValueLimit = 1000000;
// AValue held within ±KindKeptValueLimit.
float KeptKindValue(float AValue);
// A number child kept as the page holds it, within ±KindKeptValueLimit; ADefault when
// missing, no number or not finite.
float ReadKindKeptFloat(const pugi::xml_node& AProps, const char* AName, float ADefault);
// The "gap" child of the kinds whose items are spaced by a gap: a range from AMin to AMax
// in steps of AStep, the value ADefault when missing or no number and held inside the
// range otherwise (bread crumbs and link bar: 12, 12 to 40 by 4).
TRange ReadKindGap(const pugi::xml_node& AProps, float ADefault = 12, float AMin = 12, float AMax = 40,
                   float AStep = 4);
// An integer child; ADefault when missing or no integer.
int ReadKindInt(const pugi::xml_node& AProps, const char* AName, int ADefault);
// A colour child (unsigned ARGB in decimal); ADefault when missing or no integer.
TAlphaColor ReadKindColor(const pugi::xml_node& AProps, const char* AName, TAlphaColor ADefault);
// A Boolean child ("True"/"False"); ADefault when missing or unreadable.
bool ReadKindBool(const pugi::xml_node& AProps, const char* AName, bool ADefault);
// An enumeration child by value name (letter case ignored); ADefault when missing or no
// name of the enumeration.
template <typename E>
E ReadKindEnum(const pugi::xml_node& AProps, const char* AName, E ADefault)
{
    static const QMetaEnum metaEnum = QMetaEnum::fromType<E>();
    int value = 0;
    return EnumValueFromXmlText(metaEnum, AProps.child(AName).text().get(), value) ? static_cast<E>(value) : ADefault;
}

// An orientation child of the turnable kinds (frames, keyboard): upright when missing or
// empty, on its side for a text that names no orientation (the first value).
TDirection ReadKindDirection(const pugi::xml_node& AProps, const char* AName);

// The "icon" element: emptied, then "ID" (empty without an icon) and, with
// AWithLibName, "libName".
void WriteIconElement(pugi::xml_node AProps, const TVantIconAsset& AAsset, bool AWithLibName);
// The icon of the application's icon library group named by "icon"/"ID"; nullptr when
// the element is missing or no icon has that id.
const TVantIconAsset* ReadIconElement(const pugi::xml_node& AProps);

// Makes IconAsset properties readable and writable by name: the icon's id, "||" for a
// property that holds no asset; a written id is looked up in the icon library group.
// Called by every kind with an icon; registers once.
void RegisterIconAssetPropertyType();
