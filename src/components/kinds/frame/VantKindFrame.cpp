#include "components/kinds/frame/VantKindFrame.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "assets/VantIconAsset.h"
#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

// ---------------------------------------------------------------------------------------
// size

void ApplyKindSizeModes(TVantComponent& ACom, bool AIsAutoSize, TComSizeModes AKindModes)
{
    if (AIsAutoSize)
        ACom.SetSizeModes(TComSizeModes());
    else if (!ACom.SizeLocked())
        ACom.SetSizeModes(AKindModes);
}

float KindScreenWidth(const TVantComponent& ACom)
{
    if (ACom.IsMobilePlatform() && ACom.ParentGroup())
        if (TVantGroupBase* root = ACom.ParentGroup()->RootGroup())
            return root->Width();
    return 340;
}

// ---------------------------------------------------------------------------------------
// look pictures

TKindLookPicture GetKindLookPicture(const TVantComModel* AModel, int AIndex)
{
    TKindLookPicture picture;
    if (!AModel || AIndex < 0 || AIndex >= static_cast<int>(AModel->ImageAssetData.size()))
        return picture;
    const TVantModelAssetData& asset = *AModel->ImageAssetData[static_cast<size_t>(AIndex)];
    picture.Scale9 = asset.Scale9;
    if (const QImage* cached = asset.GetResourceBitmap())
        picture.Bitmap = *cached;
    return picture;
}

void DrawKindScale9(QPainter& ACanvas, const QImage& ABitmap, const QRectF& AScale9, const QRectF& ADest,
                    bool AWithCenter)
{
    DrawBitmapWithScale9(ACanvas, ABitmap, AScale9, AllSides, false, true, false, false, AWithCenter, ADest, 1);
}

void DrawKindPicture(QPainter& ACanvas, const QImage& ABitmap, const QRectF& ADest, bool AHighSpeed)
{
    DrawBitmap(ACanvas, ABitmap, QRectF(QPointF(0, 0), ABitmap.size()), ADest, 1, AHighSpeed);
}

TAlphaColor ModelIconColor(const TVantComModel* AModel, TAlphaColor AFallback)
{
    if (!AModel)
        return AFallback;
    bool ok = false;
    const uint color = JsonReadText(AModel->Data, "iconColor").trimmed().toUInt(&ok, 16);
    if (!ok)
        return AFallback;
    return Color2AlphaColor(color, static_cast<qreal>(JsonReadInt(AModel->Data, "iconAlpha")));
}

QImage MakeKindIconDrawing(const QImage& APicture, TAlphaColor AColor, TRotationAngle ARotation, bool AFlipHorizontal,
                           bool AFlipVertical)
{
    QImage drawing = ChangeBitmapColor(APicture, AColor);
    if (ARotation != TdZero)
        RotateBitmap(drawing, 90.0 * static_cast<int>(ARotation));
    if (AFlipHorizontal)
        FlipBitmap(drawing, 1);
    if (AFlipVertical)
        FlipBitmap(drawing, 2);
    return drawing;
}

// ---------------------------------------------------------------------------------------
// geometry and items

QRectF LessKindSnapAlignMargin(const TVantComponent& ACom, const QRectF& ARect)
{
    const IVantPageWorker* worker = ACom.PageWorker();
    const qreal m = worker ? worker->SnapAlignMargin() : 0;
    return ARect.adjusted(m, m, -m, -m);
}

void SetKindItemArea(TVantComponent& ACom, int AIndex, const QRectF& AArea)
{
    TVantOwnedList<TVantLink>& links = ACom.Links().Items();
    if (AIndex >= 0 && AIndex < links.Count())
        links[AIndex]->Area.SetCoords(AArea.left(), AArea.top(), AArea.right(), AArea.bottom());
    ACom.SyncEntryAreaFromLink(AIndex);
}

// ---------------------------------------------------------------------------------------
// text

namespace {

// Words longer than this many characters are broken anywhere: breaking such a word at a
// word boundary first costs a pass over the rest of the word for every line.
constexpr qsizetype KindTextLongWord = 256;

// A text overflowing its box by more than this many box heights is shown from its start,
// whatever its vertical alignment: its lines are laid out only as far as they can show.
constexpr qreal KindTextOverflowHeights = 4;

bool HasLongWord(const QString& AText)
{
    qsizetype run = 0;
    for (const QChar c : AText) {
        // Ideographs are places to break at themselves.
        run = c.isSpace() || c.unicode() >= 0x2E80 ? 0 : run + 1;
        if (run > KindTextLongWord)
            return true;
    }
    return false;
}

// The part of ARect the painter can draw on, in its own coordinates.
QRectF KindTextVisibleRect(const QPainter& ACanvas, const QRectF& ARect)
{
    QRectF visible = ARect;
    if (ACanvas.hasClipping())
        visible &= ACanvas.clipBoundingRect();
    if (const QPaintDevice* device = ACanvas.device()) {
        bool invertible = false;
        const QTransform toLogical = ACanvas.combinedTransform().inverted(&invertible);
        if (invertible)
            visible &= toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    return visible;
}

// Word-wrapped (or spaced) text laid out line by line, the block aligned vertically. Only
// the lines that can fall within the box are laid out and drawn: the work stays bounded
// by the box, not by the length of the text.
void DrawKindTextLayout(QPainter& ACanvas, const QRectF& ARect, const QString& AText, bool AWordWrap,
                        THoriAlign AHAlign, TVertAlign AVAlign, qreal ALineSpacing)
{
    const QRectF visible = KindTextVisibleRect(ACanvas, ARect);
    if (visible.isEmpty())
        return;
    QTextOption option(TransTextHAlign(AHAlign));
    option.setWrapMode(!AWordWrap               ? QTextOption::NoWrap
                           : HasLongWord(AText) ? QTextOption::WrapAnywhere
                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString text = AText;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, ACanvas.font());
    layout.setTextOption(option);
    // A top-aligned block shows its lines down to the visible part's bottom; the others
    // are placed by the height of the whole block, as long as it is not far taller than
    // the box.
    const qreal reach = AVAlign == VaTop ? visible.bottom() - ARect.top() : ARect.height() * KindTextOverflowHeights;
    bool cut = false;
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(ARect.width());
        line.setPosition(QPointF(0, y));
        y += ALineSpacing > 0 ? ALineSpacing : line.height();
        if (y > reach && line.textStart() + line.textLength() < text.size()) {
            cut = true;
            break;
        }
    }
    layout.endLayout();
    const qreal height = layout.lineCount() > 0 && ALineSpacing > 0
        ? y - ALineSpacing + layout.lineAt(layout.lineCount() - 1).height()
        : y;
    qreal top = ARect.top();
    if (!cut && AVAlign == VaMiddle)
        top += (ARect.height() - height) / 2;
    else if (!cut && AVAlign == VaBottom)
        top += ARect.height() - height;
    const QPointF origin(ARect.left(), top);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal lineTop = top + line.y();
        if (lineTop + line.height() >= visible.top() && lineTop <= visible.bottom())
            line.draw(&ACanvas, origin);
    }
}

} // namespace

void DrawKindText(QPainter& ACanvas, const QRectF& ARect, const QString& AText, bool AWordWrap, qreal AOpacity,
                  THoriAlign AHAlign, TVertAlign AVAlign, qreal ALineSpacing)
{
    if (AText.isEmpty() || ARect.width() <= 0 || ARect.height() <= 0 || AOpacity <= 0)
        return;
    ACanvas.save();
    ACanvas.setOpacity(ACanvas.opacity() * AOpacity);
    ACanvas.setRenderHint(QPainter::TextAntialiasing, true);
    ACanvas.setClipRect(ARect, Qt::IntersectClip);
    if (!AWordWrap && ALineSpacing <= 0)
        ACanvas.drawText(ARect, int(TransTextHAlign(AHAlign) | TransTextVAlign(AVAlign) | Qt::TextSingleLine), AText);
    else
        DrawKindTextLayout(ACanvas, ARect, AText, AWordWrap, AHAlign, AVAlign, ALineSpacing);
    ACanvas.restore();
}

QSizeF KindTextSize(const QString& AText, const QFont& AFont)
{
    return QSizeF(CalSingleLineTextWidth(AText, AFont), QFontMetricsF(AFont).height());
}

// ---------------------------------------------------------------------------------------
// children of "controlProperties"

void WriteKindFloat(pugi::xml_node AProps, const char* AName, float AValue)
{
    XmlSetChildText(AProps, AName, XmlSingleText(AValue));
}

float ReadKindFloat(const pugi::xml_node& AProps, const char* AName, float ADefault)
{
    float value = ADefault;
    // "nan", "inf" or a number beyond float's range are no sizes a page can hold.
    return TryXmlUtf8ToFloat(AProps.child(AName).text().get(), value) && std::isfinite(value) ? value : ADefault;
}

float KeptKindValue(float AValue)
{
    return BoundedValue(AValue, -KindKeptValueLimit, KindKeptValueLimit);
}

float ReadKindKeptFloat(const pugi::xml_node& AProps, const char* AName, float ADefault)
{
    return KeptKindValue(ReadKindFloat(AProps, AName, ADefault));
}

TRange ReadKindGap(const pugi::xml_node& AProps, float ADefault, float AMin, float AMax, float AStep)
{
    // A gap beyond the range would push the items past any page.
    return TRange(BoundedValue(ReadKindFloat(AProps, VantComXml::Gap, ADefault), AMin, AMax), AMin, AMax, AStep);
}

TDirection ReadKindDirection(const pugi::xml_node& AProps, const char* AName)
{
    const char* text = AProps.child(AName).text().get();
    if (!text || !*text)
        return SmVert;
    static const QMetaEnum metaEnum = QMetaEnum::fromType<TDirection>();
    int value = 0;
    return EnumValueFromXmlText(metaEnum, text, value) ? static_cast<TDirection>(value) : SmHori;
}

int ReadKindInt(const pugi::xml_node& AProps, const char* AName, int ADefault)
{
    int value = ADefault;
    return TryXmlUtf8ToInt(AProps.child(AName).text().get(), value) ? value : ADefault;
}

TAlphaColor ReadKindColor(const pugi::xml_node& AProps, const char* AName, TAlphaColor ADefault)
{
    quint32 value = ADefault;
    return TryXmlUtf8ToColor(AProps.child(AName).text().get(), value) ? value : ADefault;
}

bool ReadKindBool(const pugi::xml_node& AProps, const char* AName, bool ADefault)
{
    bool value = ADefault;
    return TryXmlUtf8ToBool(AProps.child(AName).text().get(), value) ? value : ADefault;
}

void WriteIconElement(pugi::xml_node AProps, const TVantIconAsset& AAsset, bool AWithLibName)
{
    pugi::xml_node icon = XmlForceChild(AProps, "icon");
    XmlClearNode(icon);
    // An empty value leaves its element empty, as it reads back from a file.
    const auto write = [&icon](const char* AName, const QString& AText) {
        if (AText.isEmpty())
            icon.append_child(AName);
        else
            XmlSetChildText(icon, AName, AText);
    };
    write("ID", AAsset.ID);
    if (AWithLibName)
        write("libName", AAsset.LibName);
}

const TVantIconAsset* ReadIconElement(const pugi::xml_node& AProps)
{
    const pugi::xml_node icon = AProps.child("icon");
    // An id no library holds is kept (drawn with the stand-by picture) and saved again.
    return icon ? FindIconAssetKeepingID(XmlChildText(icon, "ID")) : nullptr;
}

void RegisterIconAssetPropertyType()
{
    static const bool registered = [] {
        RegisterObjectPropertyType<TVantIconAsset>(
            [](TVantIconAsset* AAsset) { return QVariant(AAsset ? AAsset->ID : QStringLiteral("||")); },
            [](TVantIconAsset*, const QVariant& AValue) {
                const QString id = AValue.toString();
                return id == QLatin1String("||") ? nullptr : const_cast<TVantIconAsset*>(FindIconAssetKeepingID(id));
            });
        return true;
    }();
    Q_UNUSED(registered);
}
