/*
 * Draws the system bars of a phone screen and an on-screen keyboard from catalogue pictures, and
 * stores their settings in the "controlProperties" node. The status and navigation bars keep an
 * untouched source picture and a tinted copy: a change of colour drops the copy, PrepareCache
 * makes it again when it is null, and DrawFace draws only the copy. The top action bar tints its
 * two icons the same way and sets its links' click areas while painting. The keyboard swaps its
 * picture with its orientation, and its size too until a stored design has been loaded.
 */
#include "components/kinds/mobile/VantMobileBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/JsonUtils.h"

namespace {

// The bars write these two with capitals (the button's element of the automatic colour
// is "isAutoTextColor").
constexpr const char* BarForegroundElement = "ForegroundColor";
constexpr const char* BarAutoTextColorElement = "IsAutoTextColor";
constexpr const char* KeyboardDirectionElement = "direction";

// The titles are also lookup keys: DrawFace finds the link of each icon by exact title, so
// changing these texts would cut the icons off from links stored under the old ones.
const QString BackLinkTitle = QStringLiteral("返回");
const QString MenuLinkTitle = QStringLiteral("菜单");

// A catalogue number of the kind read by key (not per platform); ADefault when missing.
float ModelNumber(const TVantComModel* AModel, const char* AKey, float ADefault)
{
    // A zero or negative number counts as missing too, so a size read through here is positive as
    // long as ADefault is.
    if (!AModel)
        return ADefault;
    const double value = JsonReadFloat(AModel->Data, AKey);
    return value > 0 ? static_cast<float>(value) : ADefault;
}

} // namespace

// =======================================================================================
// TVantForegroundBar

void TVantForegroundBar::DoInitialize()
{
    TVantComponent::DoInitialize();
    FForegroundColor = 0xFFFFFFFF;
    FIsAutoTextColor = true;
    SetSizeModes(TComSizeModes{SmHori, SmVert});
}

// Dropping the tinted copy is what makes the change visible, because PrepareCache keeps any copy
// that is not null. The inspector is refreshed as well, since this flag decides whether
// ForegroundColor can be edited.
void TVantForegroundBar::SetIsAutoTextColor(bool AValue)
{
    if (AValue == FIsAutoTextColor)
        return;
    FIsAutoTextColor = AValue;
    UpdateInspectorProps();
    FDrawingBmp = QImage();
    Repaint();
}

// The colour is stored even while the automatic colour is on. It then has no effect on the drawing
// until SetIsAutoTextColor(false) makes PrepareCache use it.
void TVantForegroundBar::SetForegroundColor(TAlphaColor AValue)
{
    if (AValue == FForegroundColor)
        return;
    FForegroundColor = AValue;
    FDrawingBmp = QImage();
    Repaint();
}

// The automatic tint is worked out from the bar's colour, so a copy made for the old colour must
// not outlive the change.
void TVantForegroundBar::SetColor(TAlphaColor AValue)
{
    TVantComponent::SetColor(AValue);
    FDrawingBmp = QImage();
}

// Gives the colour for text drawn beside the picture. It follows the same flag as PrepareCache, so
// that text and picture change over together.
TAlphaColor TVantForegroundBar::DrawingForeground() const
{
    if (!FIsAutoTextColor)
        return FForegroundColor;
    return IsLightColor(Color()) ? 0xFF000000 : 0xFFFFFFFF;
}

// Tints only when there is no copy yet, always starting from FSourceBmp, so repeated colour
// changes never tint an already tinted picture. Code that changes the colour, the flag or the
// source has to clear FDrawingBmp to get a new copy.
void TVantForegroundBar::PrepareCache()
{
    TVantComponent::PrepareCache();
    if (FDrawingBmp.isNull() && !FSourceBmp.isNull())
        FDrawingBmp = FIsAutoTextColor ? GetAutoChangeBitmapColor(FSourceBmp, Color())
                                       : ChangeBitmapColor(FSourceBmp, FForegroundColor);
}

void TVantForegroundBar::UpdateInspectorProps()
{
    TVantComponent::UpdateInspectorProps();
    SetInspectorPropEnabled(VantProps::ForegroundColor, !FIsAutoTextColor);
}

// Centres the picture vertically and never lets it grow taller than itself: a picture 20 high in a
// bar 48 high lies at y = 14, while in a bar 16 high it is squeezed to 16 at y = 0. Without a
// picture the rectangle is the whole bar.
QRectF TVantForegroundBar::PictureRect() const
{
    const qreal h = std::min<qreal>(FSourceBmp.isNull() ? Height() : FSourceBmp.height(), Height());
    return QRectF(0, (Height() - h) / 2, Width(), h);
}

// The base call comes first because the values go into the "controlProperties" node looked up
// after it; without that node nothing is added.
void TVantForegroundBar::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, BarForegroundElement, QString::number(FForegroundColor));
    XmlSetChildText(props, BarAutoTextColorElement, XmlBoolText(FIsAutoTextColor));
}

void TVantForegroundBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // The fields are set directly rather than through the setters, so the tinted copy is dropped
    // and the repaint asked for once, after both values are in place.
    FForegroundColor = ReadKindColor(props, BarForegroundElement, 0xFFFFFFFF);
    FIsAutoTextColor = ReadKindBool(props, BarAutoTextColorElement, true);
    FDrawingBmp = QImage();
    Repaint();
}

// =======================================================================================
// status bars

void TVantStatusBarBase::DoInitialize()
{
    TVantForegroundBar::DoInitialize();
    SetMinSize(QSizeF(260, 16));
    SetColor(0xFF000000);
    // The nine-slice rectangle belongs to this very picture, so the two are taken together and
    // must be replaced together.
    const TKindLookPicture picture = GetKindLookPicture(FModel, 0);
    FSourceBmp = picture.Bitmap;
    FScale9 = picture.Scale9;
    UpdateInspectorProps();
    SetSize(QSizeF(KindScreenWidth(*this), 20));
}

void TVantStatusBarBase::DrawFace(QPainter& ACanvas)
{
    TVantForegroundBar::DrawFace(ACanvas);
    ACanvas.fillRect(LocalRect(), QColor::fromRgba(Color()));
    if (!FDrawingBmp.isNull())
        DrawBitmapWithScale9(ACanvas, FDrawingBmp, FScale9, AllSides, false, true, true, false, false, PictureRect(),
                             1);
    const QString text = BarText();
    if (text.isEmpty())
        return;
    ACanvas.save();
    // The text is 0.6 of the bar's height, cut to a whole number and held between 1 and 12: a bar
    // 16 high gives 9.6 and so 9, and from a height of 20 on it stays at 12.
    const int size = std::max(1, static_cast<int>(std::min<qreal>(0.6 * Height(), 12)));
    ACanvas.setFont(MakeTextFont(ComModelManager()->FontFamily(), size, TFontStyles()));
    ACanvas.setPen(QColor::fromRgba(DrawingForeground()));
    DrawKindText(ACanvas, LocalRect(), text, false, 1, HaCenter, VaMiddle);
    ACanvas.restore();
}

// =======================================================================================
// TVantNavigationBar

void TVantNavigationBar::DoInitialize()
{
    TVantForegroundBar::DoInitialize();
    SetMinSize(QSizeF(260, 48));
    SetColor(IsSketchLook() ? 0xFF999999 : 0xFF000000);
    if (FModel && FModel->AssetBmp)
        FSourceBmp = *FModel->AssetBmp;
    UpdateInspectorProps();
    // The bar starts as high as its picture, so PictureRect fills it from top to bottom; 48 stands
    // in when the catalogue has no picture.
    SetSize(QSizeF(KindScreenWidth(*this), FSourceBmp.isNull() ? 48 : FSourceBmp.height()));
}

// Works from the source picture, which is there before the first paint, unlike the tinted copy. A
// picture of 360 by 48 asked for width 720 gives 96. The check for zero width guards the division.
float TVantNavigationBar::CalRatioHeightBySpecifiedWidth(float AWidth)
{
    if (FSourceBmp.isNull() || FSourceBmp.width() == 0)
        return Height();
    return static_cast<float>(FSourceBmp.height()) * AWidth / static_cast<float>(FSourceBmp.width());
}

void TVantNavigationBar::DrawFace(QPainter& ACanvas)
{
    TVantForegroundBar::DrawFace(ACanvas);
    ACanvas.fillRect(LocalRect(), QColor::fromRgba(Color()));
    if (!FDrawingBmp.isNull())
        DrawKindPicture(ACanvas, FDrawingBmp, PictureRect());
}

// =======================================================================================
// TVantTopActionBar

void TVantTopActionBar::DoInitialize()
{
    FIconSize = 24;
    TVantComponent::DoInitialize();
    FCanDrawModelSkin = false;
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    FBackBmp = GetKindLookPicture(FModel, 0).Bitmap;
    FMenuBmp = GetKindLookPicture(FModel, 1).Bitmap;
    FShowBack = true;
    FShowMenu = true;
    // The default links and entries are made only when LinksAndEntriesFollow() says none are to
    // come. The lists are cleared first, so a second initialisation does not pile up more. Back
    // comes before menu, the order XMLToProperty relies on when it names untitled links.
    if (!LinksAndEntriesFollow()) {
        Links().Clear();
        ____AddLink(QString())->Title = BackLinkTitle;
        ____AddLink(QString())->Title = MenuLinkTitle;
        InteractiveEntries().Clear();
        ____AddEntry();
        ____AddEntry();
    }
    FIconColor = 0xFF000000;
    SetSize(QSizeF(KindScreenWidth(*this), GetDefaultBarHeight()));
}

// The repaint also updates the click area, which DrawFace empties for a hidden icon.
void TVantTopActionBar::SetShowBack(bool AValue)
{
    FShowBack = AValue;
    Repaint();
}

void TVantTopActionBar::SetShowMenu(bool AValue)
{
    FShowMenu = AValue;
    Repaint();
}

void TVantTopActionBar::SetIconColor(TAlphaColor AValue)
{
    FIconColor = AValue;
    FBackDrawing = QImage();
    FMenuDrawing = QImage();
    Repaint();
}

// Both copies are kept only while both exist; otherwise both are made again from the sources.
// SetIconColor and XMLToProperty therefore clear the pair to bring in a new colour.
void TVantTopActionBar::PrepareCache()
{
    TVantComponent::PrepareCache();
    if (!FBackDrawing.isNull() && !FMenuDrawing.isNull())
        return;
    FBackDrawing = FBackBmp.isNull() ? QImage() : ChangeBitmapColor(FBackBmp, FIconColor);
    FMenuDrawing = FMenuBmp.isNull() ? QImage() : ChangeBitmapColor(FMenuBmp, FIconColor);
}

int TVantTopActionBar::LinkIndexByTitle(const QString& ATitle) const
{
    // The cast is there only to reach the list from a const method; the list is read and not
    // changed.
    const TVantOwnedList<TVantLink>& links = const_cast<TVantTopActionBar*>(this)->Links().Items();
    for (int i = 0; i < links.Count(); ++i)
        if (links[i]->Title == ATitle)
            return i;
    return -1;
}

QRectF TVantTopActionBar::BackRect() const
{
    // Halves go to the even number: a bar 49 high gives 12.5 and so 12, one 51 high gives 13.5 and
    // so 14. Whole pixels keep the icon from being smeared between two rows.
    const qreal top = RoundHalfEven((Height() - FIconSize) / 2);
    return QRectF(10, top, FIconSize, FIconSize);
}

QRectF TVantTopActionBar::MenuRect() const
{
    const qreal top = RoundHalfEven((Height() - FIconSize) / 2);
    // The right margin is 15 where the left one is 10, so in a bar 360 wide the menu icon starts
    // at 321.
    return QRectF(Width() - 15 - FIconSize, top, FIconSize, FIconSize);
}

void TVantTopActionBar::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    ACanvas.fillRect(LocalRect(), QColor::fromRgba(Color()));
    const int back = LinkIndexByTitle(BackLinkTitle);
    const int menu = LinkIndexByTitle(MenuLinkTitle);
    // Picture and link are handled apart: an icon whose link was retitled or removed is still
    // drawn but sets no area. A hidden icon's link gets an empty rectangle, since otherwise the
    // area from an earlier paint would go on taking clicks.
    const auto place = [&](int AIndex, bool AShown, const QImage& APicture, const QRectF& ARect) {
        if (AShown && !APicture.isNull())
            DrawKindPicture(ACanvas, APicture, ARect);
        if (AIndex < 0)
            return;
        SetKindItemArea(*this, AIndex, AShown ? ARect : QRectF());
        if (AShown)
            DrawItemFlags(ACanvas, AIndex);
    };
    place(back, FShowBack, FBackDrawing, BackRect());
    place(menu, FShowMenu, FMenuDrawing, MenuRect());
}

void TVantTopActionBar::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, VantComXml::ShowMenu, XmlBoolText(FShowMenu));
    XmlSetChildText(props, VantComXml::ShowBack, XmlBoolText(FShowBack));
    XmlSetChildText(props, VantComXml::IconColor, QString::number(FIconColor));
}

void TVantTopActionBar::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    FShowMenu = ReadKindBool(props, VantComXml::ShowMenu, true);
    FShowBack = ReadKindBool(props, VantComXml::ShowBack, true);
    FIconColor = ReadKindColor(props, VantComXml::IconColor, 0xFF000000);
    FBackDrawing = QImage();
    FMenuDrawing = QImage();
    TVantOwnedList<TVantLink>& links = Links().Items();
    // Links stored without a title would not be found while drawing, so they are named by
    // position: the first is back, any later one is menu. With three untitled links the second and
    // third are both menu, and the lookup takes the second.
    for (int i = 0; i < links.Count(); ++i)
        if (links[i]->Title.isEmpty())
            links[i]->Title = i == 0 ? BackLinkTitle : MenuLinkTitle;
    Repaint();
}

// =======================================================================================
// TVantContextBar

void TVantContextBar::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FVRuleBmp = GetKindLookPicture(FModel, 0).Bitmap;
    FCutBmp = GetKindLookPicture(FModel, 1).Bitmap;
    FPasteBmp = GetKindLookPicture(FModel, 2).Bitmap;
    FSelectAllBmp = GetKindLookPicture(FModel, 3).Bitmap;
    FCheckMarkBmp = GetKindLookPicture(FModel, 4).Bitmap;
    SetSize(QSizeF(KindScreenWidth(*this), GetDefaultBarHeight()));
}

// The default text is set after the base has loaded its look, so it replaces whatever text the
// base left there.
void TVantContextBar::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantContextBar::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("已选中1个");
}

void TVantContextBar::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Without one of these four pictures not even the background is filled here. The cut picture
    // is not among them: if it alone is missing, its place stays empty.
    if (FCheckMarkBmp.isNull() || FVRuleBmp.isNull() || FPasteBmp.isNull() || FSelectAllBmp.isNull())
        return;
    constexpr qreal gap = 8;
    constexpr qreal icon = 32;
    const QRectF local = LocalRect();
    const QRectF r = Ltrb(RoundHalfEven(local.left()), local.top(), std::trunc(local.right()), local.bottom());
    ACanvas.fillRect(r, QColor::fromRgba(Color()));
    // The layout runs inwards from both edges. In a bar of 360 by 48 with a divider 1 wide, the
    // icons' top is 8, the check mark spans 8 to 40, the divider 48 to 49, paste starts at 320,
    // cut at 280 and select-all at 240, which leaves 57 to 240 for the text.
    const qreal top = RoundHalfEven(r.top() + (r.height() - icon) / 2);
    const QRectF check(r.left() + gap, top, icon, icon);
    if (check.right() <= r.right())
        DrawKindPicture(ACanvas, FCheckMarkBmp, check);
    const QRectF divider(check.right() + gap, top, FVRuleBmp.width(), icon);
    if (divider.right() <= r.right())
        DrawKindPicture(ACanvas, FVRuleBmp, divider);
    const QRectF paste(r.right() - gap - icon, top, icon, icon);
    const QRectF cut(paste.left() - gap - icon, top, icon, icon);
    const QRectF selectAll(cut.left() - gap - icon, top, icon, icon);
    // The pairs hold references to the pictures, so no image is copied. An icon that would stick
    // out past the left edge is left out, as the check mark and divider are at the right edge.
    for (const auto& [picture, rect] :
         {std::pair<const QImage&, QRectF>{FPasteBmp, paste}, {FCutBmp, cut}, {FSelectAllBmp, selectAll}})
        if (rect.left() >= r.left() && !picture.isNull())
            DrawKindPicture(ACanvas, picture, rect);
    const QRectF text = Ltrb(divider.right() + gap, top, selectAll.left(), top + icon);
    // The text needs room in both directions: it is dropped when the icons meet, and also in a bar
    // 30 high, where its top would be -1 and so outside the bar.
    if (text.width() <= 0 || !r.contains(text))
        return;
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    DrawKindText(ACanvas, text, FText, false, 1, HaLeft, VaMiddle);
    ACanvas.restore();
}

// =======================================================================================
// TVantKeyboard

TKeyboardEnum::TKeyboardEnum(QObject* AParent) : TIconEnum(AParent)
{
    for (const char* name : {"keyboard_wide", "keyboard_standard"})
        FIcons.append(TResourceManager::GetPicRes(QString::fromLatin1(name)));
}

// The choice object is made without a QObject parent, so the keyboard owns it and deletes it
// itself. It has to exist before DoInitialize, which reads the orientation from it.
TVantKeyboard::TVantKeyboard(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder), FDirectionEnum(new TKeyboardEnum)
{
}

TVantKeyboard::~TVantKeyboard()
{
    delete std::exchange(FDirectionEnum, nullptr);
}

void TVantKeyboard::DoInitialize()
{
    TVantComponent::DoInitialize();
    FShowDefaultSize = true;
    ApplyDirection();
    // Replaces the catalogue size that ApplyDirection has just set: a new keyboard spans the
    // screen, and takes the catalogue size only at a later change of orientation.
    SetSize(QSizeF(KindScreenWidth(*this), 240));
}

// Width and height fall back separately, so a catalogue entry with only one of the two numbers
// mixes its own value with a default.
QSizeF TVantKeyboard::CatalogueSize(TDirection ADirection) const
{
    if (ADirection == SmHori)
        return QSizeF(ModelNumber(FModel, "landscapeWidth", 522), ModelNumber(FModel, "landscapeHeight", 178));
    return QSizeF(ModelNumber(FModel, "measureWidth", 342), ModelNumber(FModel, "measureHeight", 240));
}

// The argument is neither stored nor deleted; the keyboard keeps its own choice object and only
// applies what that object now holds.
void TVantKeyboard::SetDirection(TKeyboardEnum* AValue)
{
    Q_UNUSED(AValue);
    ApplyDirection();
}

void TVantKeyboard::SetKeyboardDirection(TDirection AValue)
{
    FDirectionEnum->SetDirection(AValue);
    SetDirection(FDirectionEnum);
}

// The catalogue's picture 1 is the upright keyboard and picture 0 the wide one. The size follows
// only while FShowDefaultSize is set; after loading, a change of orientation swaps the picture and
// leaves the size alone.
void TVantKeyboard::ApplyDirection()
{
    const TDirection direction = KeyboardDirection();
    FPicture = GetKindLookPicture(FModel, direction == SmVert ? 1 : 0).Bitmap;
    if (FShowDefaultSize)
        SetSize(CatalogueSize(direction));
    Repaint();
}

float TVantKeyboard::CalRatioHeightBySpecifiedWidth(float AWidth)
{
    if (FPicture.isNull() || FPicture.width() == 0)
        return Height();
    return static_cast<float>(FPicture.height()) * AWidth / static_cast<float>(FPicture.width());
}

// Turning auto size on gives the catalogue size whatever FShowDefaultSize says, so it also works
// for a loaded keyboard. Turning it off leaves the size as it is and changes only the size modes.
void TVantKeyboard::DoIsAutoSizeChanged(bool AValue)
{
    TVantComponent::DoIsAutoSizeChanged(AValue);
    if (AValue)
        SetSize(CatalogueSize(KeyboardDirection()));
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}

void TVantKeyboard::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (!FPicture.isNull())
        DrawKindPicture(ACanvas, FPicture, LocalRect());
}

void TVantKeyboard::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        XmlSetChildText(props, KeyboardDirectionElement, EnumValueName(KeyboardDirection()));
}

void TVantKeyboard::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // A loaded keyboard keeps its stored size.
    FShowDefaultSize = false;
    // Goes through the setter so that the matching picture is loaded too. The flag must already be
    // off here, or ApplyDirection would replace the stored size with the catalogue's.
    SetKeyboardDirection(ReadKindDirection(props, KeyboardDirectionElement));
}
