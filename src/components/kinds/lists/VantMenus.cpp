#include "components/kinds/lists/VantMenus.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/lists/ListMarkup.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor MenuDisabledColor = 0xFFCCCCCC;
// Captions start here; marks sit left of them, arrows and shortcuts end this far from the
// right edge.
constexpr qreal MenuCaptionLeft = 26;
constexpr qreal MenuRightInset = 6;
constexpr qreal MenuMarkLeft = 5;
constexpr qreal MenuSeparatorInset = 3;
// The unscaled ends of the separator line picture.
constexpr int MenuSeparatorFirstCut = 8;
constexpr int MenuSeparatorSecondCut = 50;

const QImage* MenuCommonPicture(const char* AName)
{
    const QImage* picture = GetModelCommonAsset(QString::fromLatin1(AName));
    return picture && !picture->isNull() ? picture : nullptr;
}

qreal MenuSeparatorHeight()
{
    const QImage* line = MenuCommonPicture("HLine_1");
    return line ? line->height() : 0;
}

} // namespace

void TVantMenu::DoInitialize()
{
    FBorderWeigh = ComModelManager()->ComponentSkinType() == McSketch ? 2 : 1;
    TVantTextComponent::DoInitialize();
    SetWidth(150);
    SetSizeModes(TComSizeModes{SmHori});
    SetMinSize(QSizeF(10, 10));
}

void TVantMenu::LoadLookFromModel()
{
    TVantTextComponent::LoadLookFromModel();
    FItemHeight = TRange(static_cast<float>(GetDefaultItemHeight()), 16, 100, 1);
    SetDefaultText();
}

void TVantMenu::SetDefaultText()
{
    TVantTextComponent::SetDefaultText();
    FText = QStringLiteral(
        "新建,Ctrl+N\r\n打开,Ctrl+O\r\n保存为 >\r\n---\r\no 单选菜单项\r\nx 勾选菜单项\r\n-禁用菜单项-\r\n关闭");
}

void TVantMenu::SetItemHeight(TRange* AValue)
{
    if (AValue)
        FItemHeight.FValue = AValue->FValue;
    MeasureSize();
}

void TVantMenu::DoTextChanged(const QString& AText)
{
    TVantTextComponent::DoTextChanged(AText);
    ParseTextItems(0, true);
    SetNeedMeasureSize(true);
    Repaint();
}

void TVantMenu::DoMeasureSize()
{
    TVantTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    // A value of no number counts as none.
    if (!(FItemHeight.FValue > 0))
        FItemHeight.FValue = RoundHalfEven<float>(KindTextSize(QStringLiteral("^p"), TextFont()).height()) + 6;
    const qreal separator = MenuSeparatorHeight();
    qreal height = 0;
    for (const QString& line : FTextItemsList)
        height += IsMenuSeparator(line) ? separator : FItemHeight.FValue;
    SetHeight(static_cast<float>(height));
}

void TVantMenu::DrawSelectedBg(QPainter& ACanvas, int AIndex, qreal AY, qreal AItemHeight)
{
    const qreal top = AIndex == 0 ? AY + FBorderWeigh : AY;
    const bool last = AIndex == FTextItemsList.size() - 1 && AIndex != 0;
    const qreal bottom = last ? AY + AItemHeight - FBorderWeigh : AY + AItemHeight;
    ACanvas.fillRect(Ltrb(FBorderWeigh, top, Width() - FBorderWeigh, bottom), QColor::fromRgba(FSelectedColor));
}

void TVantMenu::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    const qreal W = Width();
    const qreal B = Height();
    const qreal ih = std::isfinite(FItemHeight.FValue) ? std::max<qreal>(FItemHeight.FValue, 1) : 1;
    ACanvas.fillRect(Ltrb(FBorderWeigh, FBorderWeigh, W - FBorderWeigh, B - FBorderWeigh), QColor::fromRgba(Color()));
    // A drawing places the areas of the items it shows; the others keep none.
    for (int i = 0; i < FTextItemsList.size(); ++i)
        SetKindItemArea(*this, i, QRectF());

    const QImage* line = MenuCommonPicture("HLine_1");
    const QImage* arrow = MenuCommonPicture("separator");
    const QImage* check = MenuCommonPicture("CheckMark");
    const QImage* dot = MenuCommonPicture("Dot");
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    const QPen textPen = ACanvas.pen();
    const QFont font = ACanvas.font();
    qreal y = 0;
    for (int i = 0; i < FTextItemsList.size(); ++i) {
        const TMenuLine item = ParseMenuLine(FTextItemsList[i]);
        if (item.Kind == MlSeparator) {
            const qreal lineH = line ? line->height() : 0;
            if (line)
                DrawLineWithBitmap(&ACanvas, *line, QRectF(MenuSeparatorInset, y, W - 2 * MenuSeparatorInset, lineH),
                                   MenuSeparatorFirstCut, MenuSeparatorSecondCut, false, 1, false);
            y += lineH;
            if (B < y)
                break;
            continue;
        }
        if (item.Kind == MlDisabled) {
            ACanvas.setPen(QColor::fromRgba(MenuDisabledColor));
            DrawKindText(ACanvas, Ltrb(MenuCaptionLeft, y, W, y + ih), item.Caption, false, 1, HaLeft, VaMiddle);
            ACanvas.setPen(textPen);
            y += ih;
            if (B < y)
                break;
            SetKindItemArea(*this, i, Ltrb(0, y - ih, W, y));
            DrawItemFlags(ACanvas, i);
            continue;
        }
        if (i == FSelectedIndex)
            DrawSelectedBg(ACanvas, i, y, ih);
        const qreal right = W - MenuRightInset;
        const qreal centre = y + ih / 2;
        ACanvas.save();
        ACanvas.setClipRect(QRectF(0, y, W, ih));
        if (item.IsRadio && dot)
            DrawKindPicture(ACanvas, *dot, QRectF(MenuMarkLeft, centre - 4, 8, 8));
        else if (item.IsCheck && check)
            DrawKindPicture(ACanvas, *check, QRectF(MenuMarkLeft, centre - 8, 16, 16));
        ACanvas.restore();
        DrawKindText(ACanvas, Ltrb(MenuCaptionLeft, y, right, y + ih), item.Caption, false, 1, HaLeft, VaMiddle);
        if (item.HasSubmenu && arrow)
            ACanvas.drawImage(QPointF(right - arrow->width(), RoundHalfEven<qreal>(centre - arrow->height() / 2.0)),
                              *arrow);
        if (!item.Shortcut.isEmpty()) {
            const qreal w = std::ceil(CalSingleLineTextWidth(item.Shortcut, font));
            DrawKindText(ACanvas, Ltrb(right - w, y, right, y + ih), item.Shortcut, false, 1, HaRight, VaMiddle);
        }
        SetKindItemArea(*this, i, Ltrb(0, y, W, y + ih));
        DrawItemFlags(ACanvas, i);
        y += ih;
        if (B < y)
            break;
    }
    ACanvas.restore();
}

void TVantMenu::PropertyToXML(pugi::xml_node ANode)
{
    TVantTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::ItemHeight, FItemHeight.FValue);
}

void TVantMenu::XMLToProperty(pugi::xml_node ANode)
{
    TVantTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    TRange range = FItemHeight;
    range.FValue = ReadKindFloat(props, VantComXml::ItemHeight, 0);
    SetItemHeight(&range);
}
