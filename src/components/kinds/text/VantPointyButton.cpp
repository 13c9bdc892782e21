/*
 * Holds two text components: a button drawn from one of three picture pairs, chosen by its
 * direction, and a heading that sizes itself to its text. For the button, DoInitialize loads the
 * pictures, PrepareCache tints the fill and the icon, Layout works out where triangle, icon and
 * text go, and DrawFace paints them. The direction lives in FPointyEnum alone; pictures, layout
 * and the saved element all read it from there.
 */
#include "components/kinds/text/VantPointyButton.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr const char* PointyDirectionElement = "direction";
constexpr TAlphaColor PointyDisabledColor = 0xFFCCCCCC;
constexpr TAlphaColor PointyStoredIconColor = 0xFF444444;
constexpr qreal PointyIconSide = 20;
// Room before the icon, after the text, and between icon and text.
constexpr qreal PointyIconLead = 15;
constexpr qreal PointyTextTrail = 6;
constexpr qreal PointyIconGap = 6;
constexpr qreal PointyMenuMargin = 10;

// Index into FOutlines and FFills, in the order in which DoInitialize loads them: left 0, centre
// 1, right 2.
int DirectionIndex(THoriAlign AValue)
{
    return AValue == HaLeft ? 0 : AValue == HaCenter ? 1 : 2;
}

} // namespace

TPointyTypeEnum::TPointyTypeEnum(TVantPointyButton* AButton) : TIconEnum(AButton), FPointyButton(AButton)
{
}

// =======================================================================================
// TVantPointyButton

TVantPointyButton::TVantPointyButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStyleTextComponent(AParentGroup, AComTypeID, AZOrder), FPointyEnum(new TPointyTypeEnum(this))
{
    RegisterIconAssetPropertyType();
}

TVantPointyButton::~TVantPointyButton()
{
    // The member is null before the delete begins, so code that runs during the deletion finds no
    // half-destroyed object through it.
    delete std::exchange(FPointyEnum, nullptr);
}

void TVantPointyButton::DoInitialize()
{
    // Cleared before the base's setup so that the value already holds while that setup runs.
    FIsAutoDrawlSkin = false;
    TVantStyleTextComponent::DoInitialize();
    SetIsSizingProportionAllowed(false);
    // Look pictures: outline and fill mask of left, centre and right, then the triangle.
    for (int i = 0; i < 3; ++i) {
        // The look pictures come in pairs: direction 1 takes picture 2 as outline and 3 as fill.
        // The triangle follows the three pairs as number 6.
        FOutlines[static_cast<size_t>(i)] = GetKindLookPicture(FModel, 2 * i);
        FFills[static_cast<size_t>(i)] = GetKindLookPicture(FModel, 2 * i + 1);
    }
    FMenuBmp = GetKindLookPicture(FModel, 6);
    // The enum gets the addresses of the button's own bitmaps, so they are loaded first. They also
    // outlive it: the destructor's body deletes the enum before the members go.
    FPointyEnum->SetIcons({&FOutlines[0].Bitmap, &FOutlines[1].Bitmap, &FOutlines[2].Bitmap});
    FIconAsset.Clear();
    SetHeight(static_cast<float>(GetDefaultIconSize()));
    SetWidth(100);
    // Auto size never makes the button lower than it starts.
    FDefaultHeight = Height();
}

void TVantPointyButton::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
    // Taken again because the look just loaded may have brought another height, which then becomes
    // the lower limit for automatic size.
    FDefaultHeight = Height();
    SetIconColor(ModelIconColor(FModel, FIconColor));
}

void TVantPointyButton::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("尖角按钮");
}

void TVantPointyButton::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    Repaint();
}

void TVantPointyButton::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}

// ---------------------------------------------------------------------------------------
// properties

void TVantPointyButton::SetIconAsset(TVantIconAsset* AValue)
{
    FIconAsset.Assign(AValue);
    // Measured after the copy, because DoMeasureSize reserves more width when the asset has a
    // picture. The old tinted icon is dropped for PrepareCache to replace.
    MeasureSize();
    FDrawingIcon = QImage();
    Repaint();
}

void TVantPointyButton::SetIconColor(TAlphaColor AValue)
{
    FIconColor = AValue;
    // Without an icon there is no tinted picture to replace; the colour is kept for an icon set
    // later.
    if (HasIconBitmap()) {
        FDrawingIcon = QImage();
        Repaint();
    }
}

void TVantPointyButton::SetDirection(TPointyTypeEnum* AValue)
{
    // SetPointyType passes FPointyEnum itself, which already holds the new type, so nothing is
    // copied and only the repaint is left. Null leaves the direction as it is. No cached picture
    // is dropped here: PrepareCache notices the new direction by itself.
    if (AValue && AValue != FPointyEnum)
        FPointyEnum->SetPointyType(AValue->PointyType());
    Repaint();
}

void TVantPointyButton::SetPointyType(THoriAlign AValue)
{
    FPointyEnum->SetPointyType(AValue);
    SetDirection(FPointyEnum);
}

void TVantPointyButton::SetShowMenu(bool AValue)
{
    FIsShowMenu = AValue;
    // The triangle's side is chosen at this call: a text size of 40 gives 10, 41 gives 20. It is
    // set before measuring because automatic size adds it to the width.
    FShowMenuSize = TextSize() > 40 ? 20 : 10;
    MeasureSize();
    Repaint();
}

// ---------------------------------------------------------------------------------------
// measuring and drawing

void TVantPointyButton::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas() || !IsAutoSize())
        return;
    PrepareCanvasFont();
    // With an icon the 41 equals lead, icon and gap together (15 + 20 + 6). A text 50 wide then
    // gives 50 + 57 + 12 = 119, or 129 with a small triangle; without icon and triangle it gives
    // 50 + 31 + 12 = 93.
    qreal extra = (HasIconBitmap() ? 41 : 15) + 6 + 10;
    if (FIsShowMenu)
        extra += FShowMenuSize;
    const QSizeF text = KindTextSize(FText, TextFont());
    // The default height is a lower limit: a text 23.6 high asks for 24 + 2 = 26, but a button
    // that started at 30 stays at 30.
    SetSize(QSizeF(std::ceil(text.width()) + extra + 12,
                   std::max<qreal>(RoundHalfEven<qreal>(text.height()) + 2, FDefaultHeight)));
}

const TKindLookPicture& TVantPointyButton::OutlinePicture() const
{
    return FOutlines[static_cast<size_t>(DirectionIndex(PointyType()))];
}

const TKindLookPicture& TVantPointyButton::FillPicture() const
{
    return FFills[static_cast<size_t>(DirectionIndex(PointyType()))];
}

void TVantPointyButton::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // The icon needs no more than a null check, since both of its setters drop the picture.
    if (HasIconBitmap() && FDrawingIcon.isNull())
        FDrawingIcon = ChangeBitmapColor(FIconAsset.GetBitmap(), FIconColor);
    const int index = DirectionIndex(PointyType());
    // The tinted fill depends on direction and colour, so both are kept beside it and compared. A
    // change of either is picked up here without its setter having to drop the picture.
    if (FDrawingFillIndex != index || FDrawingFillColor != Color() || FDrawingFill.isNull()) {
        const TKindLookPicture& fill = FillPicture();
        FDrawingFill = fill.IsNull() ? QImage() : ChangeBitmapColor(fill.Bitmap, Color());
        FDrawingFillIndex = index;
        FDrawingFillColor = Color();
    }
}

// Places triangle, icon and text inside the content rectangle. A rectangle left empty tells
// DrawFace to skip that part. The triangle goes first, as it takes room from the right edge.
TVantPointyButton::TPointyLayout TVantPointyButton::Layout() const
{
    TPointyLayout layout;
    const QRectF R = GetContentRect();
    qreal left = R.left();
    qreal right = R.right();
    if (FIsShowMenu) {
        const qreal s = FShowMenuSize;
        // In a content rectangle 100 wide and 30 high, a triangle of 10 sits at x 80 to 90 and y
        // 10 to 20, and icon and text must end at 80.
        layout.Menu =
            QRectF(R.right() - s - PointyMenuMargin, RoundHalfEven<qreal>(R.top() + (R.height() - s) / 2), s, s);
        right = layout.Menu.left();
    }
    const qreal w = std::ceil(CalSingleLineTextWidth(FText, TextFont()));
    const auto iconAt = [&R](qreal AX) {
        return QRectF(AX, RoundHalfEven<qreal>(R.top() + (R.height() - PointyIconSide) / 2), PointyIconSide,
                      PointyIconSide);
    };
    if (HasIconBitmap()) {
        left += PointyIconLead;
        right -= PointyTextTrail;
        // Too narrow for an icon: with a width of 20 the lead moves left to 15 and the trail moves
        // right to 14. Icon and text stay empty and only the triangle, if shown, is drawn.
        if (left >= right)
            return layout;
        switch (PointyType()) {
        case HaCenter:
            // Centring only shifts the start, then shares the placement of the left case. With a
            // width of 150 and a text of 50 the room is 15 to 144; the group needs 76, so it
            // starts at 41.5. A text wider than the room makes the shift negative and can push the
            // icon out of the content rectangle.
            left += (right - left - (w + PointyIconSide + PointyIconGap)) / 2;
            [[fallthrough]];
        case HaLeft:
            layout.Icon = iconAt(left);
            layout.Text = Ltrb(left + PointyIconSide + PointyIconGap, R.top(), right, R.bottom());
            break;
        case HaRight:
            // Placed from the right edge backwards: with right at 144 and a text of 50, the text
            // runs from 94 to 144 and the icon from 68 to 88, leaving the gap of 6.
            layout.Text = Ltrb(right - w, R.top(), right, R.bottom());
            layout.Icon = iconAt(right - w - PointyIconGap - PointyIconSide);
            break;
        }
    } else {
        switch (PointyType()) {
        case HaLeft:
            layout.Text = Ltrb(left, R.top(), right, R.bottom());
            break;
        case HaCenter:
            layout.Text = Ltrb(left + (right - left - w) / 2, R.top(), right, R.bottom());
            break;
        case HaRight:
            layout.Text = Ltrb(right - w, R.top(), right, R.bottom());
            break;
        }
    }
    // One pixel less at the bottom moves the vertically centred text up by half a pixel in the
    // sketch look.
    if (IsSketchLook())
        layout.Text.setBottom(layout.Text.bottom() - 1);
    return layout;
}

// Paints fill, outline, triangle, icon and text in that order, so the outline covers the fill's
// edge. The disabled state greys triangle, icon and text but leaves fill and outline as they are.
void TVantPointyButton::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    const QRectF R = GetContentRect();
    const bool disabled = Status() == MsDisabled;
    const TKindLookPicture& fill = FillPicture();
    if (!FDrawingFill.isNull())
        DrawKindScale9(ACanvas, FDrawingFill, fill.Scale9, R, true);
    const TKindLookPicture& outline = OutlinePicture();
    if (!outline.IsNull())
        DrawKindScale9(ACanvas, outline.Bitmap, outline.Scale9, R, true);
    const TPointyLayout layout = Layout();
    if (!layout.Menu.isEmpty() && !FMenuBmp.IsNull())
        DrawKindPicture(ACanvas, disabled ? ChangeBitmapColor(FMenuBmp.Bitmap, PointyDisabledColor) : FMenuBmp.Bitmap,
                        layout.Menu);
    // An icon that would reach beyond the content rectangle is left out altogether, not cut; this
    // happens when a long text pushes it aside.
    if (!layout.Icon.isEmpty() && R.contains(layout.Icon)) {
        // The grey icon is made anew from the asset at each drawing, so the cached one keeps its
        // normal colour for when the button is enabled again.
        const QImage icon = disabled ? ChangeBitmapColor(FIconAsset.GetBitmap(), PointyDisabledColor) : FDrawingIcon;
        if (!icon.isNull())
            DrawKindPicture(ACanvas, icon, layout.Icon);
    }
    if (!layout.Text.isEmpty()) {
        ACanvas.save();
        PrepareCanvasFont(&ACanvas);
        ACanvas.setPen(QColor::fromRgba(disabled ? PointyDisabledColor : TextColor()));
        DrawKindText(ACanvas, layout.Text, FText, false, 1, HaCenter, VaMiddle);
        ACanvas.restore();
    }
}

// ---------------------------------------------------------------------------------------
// element

void TVantPointyButton::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = XmlForceChild(ANode, "controlProperties");
    XmlSetChildText(props, VantComXml::ShowMenu, XmlBoolText(FIsShowMenu));
    // Saved as the enum's own number, while loading takes 1 as centre, 2 as right and any other
    // number as left. The order of THoriAlign's values must therefore not change.
    XmlSetChildText(props, PointyDirectionElement, QString::number(static_cast<int>(PointyType())));
    XmlSetChildText(props, VantComXml::IconColor, QString::number(FIconColor));
    WriteIconElement(props, FIconAsset, false);
}

void TVantPointyButton::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Runs after the base has read its part, because the triangle's side depends on the text size
    // in force at this call.
    SetShowMenu(ReadKindBool(props, VantComXml::ShowMenu, false));
    const int direction = ReadKindInt(props, PointyDirectionElement, 0);
    SetPointyType(direction == 1 ? HaCenter : direction == 2 ? HaRight : HaLeft);
    // A page from before the colour was stored shows the catalogue's icon colour.
    SetIconColor(ReadKindColor(props, VantComXml::IconColor, PointyStoredIconColor));
    SetIconAsset(const_cast<TVantIconAsset*>(ReadIconElement(props)));
}

// =======================================================================================
// TVantSubtitle

void TVantSubtitle::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    // A heading keeps the catalogue's text size when the page's default text size changes.
    if (FModel) {
        // The project's platform decides the heading's text size; without a page worker the model
        // manager's platforms are used instead.
        IVantPageWorker* worker = PageWorker();
        FTextSize = FModel->GetTextSizeByPlatform(worker ? worker->ProjectParams().VantPlatform
                                                         : ComModelManager()->Platforms());
        SetUseDefaultTextSize(false);
    }
    SetSizeModes(TComSizeModes());
    SetIsAutoSize(true);
    SetNeedMeasureSize(true);
}

void TVantSubtitle::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantSubtitle::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("子标题");
}

void TVantSubtitle::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    SetNeedMeasureSize(true);
}

void TVantSubtitle::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori});
}

void TVantSubtitle::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas() || !IsAutoSize())
        return;
    PrepareCanvasFont();
    const QSizeF text = KindTextSize(FText, TextFont());
    // Rounded up to whole pixels, 80.3 by 21.1 to 81 by 22, so the box is not smaller than the
    // text.
    SetSize(QSizeF(std::ceil(text.width()), std::ceil(text.height())));
    Repaint();
}

void TVantSubtitle::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    QRectF rect = LocalRect();
    // Right-aligned text ends 4 pixels before the edge: in a box 100 wide it ends at 96.
    if (TextHAlign() == HaRight)
        rect.setRight(rect.right() - 4);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    ACanvas.setPen(QColor::fromRgba(TextColor()));
    DrawKindText(ACanvas, rect, FText, false, 1, TextHAlign(), VaMiddle);
    ACanvas.restore();
}
