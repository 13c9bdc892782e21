/*
 * Lets the user pick a platform for a new project and, with it, a page ratio or a page width, and
 * turns the choice into project parameters. Picking a picture sets the platform and runs Refresh,
 * which shows the matching controls and loads them from the settings object that also receives the
 * choices. The check boxes write their state there at once, while the list row, the custom ratio
 * and the web width are written only when the dialog closes with OK. Closing with OK first
 * validates the input, and a refusal keeps the dialog open with a callout under the edit
 * concerned.
 */
#include "app/dialogs/FormNewProject.h"

#include <QLabel>
#include <climits>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

#include "components/VantComModels.h"
#include "controls/ControlEx.h"
#include "controls/edits/NumberEdits.h"
#include "controls/imageselect/ImageSelectGroup.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/settings/AppOption.h"

namespace {

// Keys of the settings object the dialog remembers its choices in.
const char* const KLandscape = "IslandscapeChecked";
// Phones and pads each have their own custom tick, custom ratio and list row, while the landscape
// key above is shared by both. The two index keys hold the position of the row in its list, not
// the preset code.
const char* const KMobileCustom = "newProjMobileCustomCheck";
const char* const KMobileCustomWidth = "mobileCustomWidthRatio";
const char* const KMobileCustomHeight = "mobileCustomHeightRatio";
const char* const KMobileIndex = "newproj_mobile_ratio_index";
const char* const KPadCustom = "newProjPadCustomCheck";
const char* const KPadCustomWidth = "padCustomWidthRatio";
const char* const KPadCustomHeight = "padCustomHeightRatio";
const char* const KPadIndex = "newProj_pad_ratio_index";
const char* const KWebWidth = "webCustomWidth";

const char* const KRatioPrompt = "请输入常用的屏幕比例。";

// The designed panel: the pictures on its dark top, the options on the light band under
// them, the buttons on the dark bottom.
constexpr QSize KPanelSize(886, 496);

// Returns a reference into the application options, so what WriteValue puts in is seen by the next
// ReadBool or ReadInt.
TJson& FormData()
{
    return GetAppOption().GetNewProjectFormData();
}

// A member of another type counts as missing, so a stored 1 or "true" gives the default and raises
// no error.
bool ReadBool(const char* AKey, bool ADefault)
{
    const TJson& data = FormData();
    const auto it = data.find(AKey);
    return it != data.end() && it->is_boolean() ? it->get<bool>() : ADefault;
}

// An integer member; false when it is missing or no whole number.
bool ReadInt(const char* AKey, int& AValue)
{
    // AValue is written only on success, so a caller may preset it with its default. A value
    // stored as 5.0 is refused, because it is a floating-point number to the JSON type.
    const TJson& data = FormData();
    const auto it = data.find(AKey);
    if (it == data.end() || !it->is_number_integer())
        return false;
    // Read as 64 bits first, so that a number too large for an int is refused instead of being cut
    // down to a wrong one.
    const qint64 value = it->get<qint64>();
    if (value < INT_MIN || value > INT_MAX)
        return false;
    AValue = int(value);
    return true;
}

void WriteValue(const char* AKey, const TJson& AValue)
{
    FormData()[AKey] = AValue;
}

// The text of an edit as a whole number; false when it is empty or none.
bool EditNumber(const QLineEdit* AEdit, int& AValue)
{
    return TNumberModel::ReadInteger(AEdit->text().trimmed(), AValue);
}

// One line of a preset list. Code is the index into the ratio table of PresetRatio and is
// independent of the row's position: the second phone row, 40:71, has code 3, and ratios[3] there
// is {40, 71}. Rows can be reordered without touching the codes, but the remembered row index
// would then point at another preset.
struct TPresetRow {
    const char* Text;
    int Code;
};
const TPresetRow KPhonePresets[] = {{"2:3 (iPhone 3GS/4/4s)", 0},
                                    {"40:71 (iPhone 5/5c/5s)", 3},
                                    {"9:16 (iPhone 6/6+, 小米3, 小米4...)", 2},
                                    {"3:5 (Galaxy SII, Google Nexus 4 by LG, Galaxy S Plus...)", 1}};
const TPresetRow KPadPresets[] = {{"3:4 (iPad 1/2/3/4, Nook Tablet...)", 0},
                                  {"75:128 (Samsung Galaxy Tab...)", 2},
                                  {"5:8 (Samsung Galaxy Tab 10.1, Asux Transformer...)", 1}};

// Indexed directly by the TVantPlatform value in Refresh, so the order here must follow the enum,
// as must the order of the pictures.
const char* const KPlatformNames[] = {"手机", "平板", "桌面", "网页", "自由"};

QString ColorStyle(TAlphaColor AColor, int APixelSize, bool ABold = false)
{
    return QStringLiteral("color: %1; font-size: %2px;%3 background: transparent;")
        .arg(GetColorHexText(AColor, 8, true))
        .arg(APixelSize)
        .arg(ABold ? QStringLiteral(" font-weight: bold;") : QString());
}

} // namespace

// =======================================================================================
// TBoxItem

TBoxItem::TBoxItem(QWidget* AParent) : QWidget(AParent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(KItemHeight);
}

void TBoxItem::SetText(const QString& AValue)
{
    FText = AValue;
    update();
}

void TBoxItem::SetSelected(bool AValue)
{
    // Setting the selection calls this for each row of the group, so the early return spares the
    // unchanged rows a repaint.
    if (FSelected == AValue)
        return;
    FSelected = AValue;
    update();
}

void TBoxItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (FSelected) {
        // A round marker in the middle of the item's left edge.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KDotFill));
        p.drawEllipse(QRectF(2, height() / 2.0 - 4, 8, 8));
    }
    p.setPen(QColor::fromRgba(FSelected ? KSelectedTextColor : KTextColor));
    p.setFont(font());
    p.drawText(QRect(16, 0, width() - 16, height()), Qt::AlignLeft | Qt::AlignVCenter, FText);
}

void TBoxItem::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // The click counts on release and only inside the item, so pressing a row and dragging off it
    // before letting go changes nothing.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick(this);
    QWidget::mouseReleaseEvent(AEvent);
}

// =======================================================================================
// TMobileScaleGroup

TMobileScaleGroup::TMobileScaleGroup(QWidget* AParent) : QWidget(AParent)
{
}

// The object name takes the number of items before this one is added, so the first row is
// BoxItem0.
TBoxItem* TMobileScaleGroup::AddItem(const QString& AText, int AScale)
{
    auto* item = new TBoxItem(this);
    item->setObjectName(QStringLiteral("BoxItem%1").arg(FItems.size()));
    item->SetText(AText);
    item->SetScale(AScale);
    item->OnClick = [this](TBoxItem* AItem) { ItemClicked(AItem); };
    FItems.append(item);
    LayoutItems();
    // A child created after its parent has become visible stays hidden until it is shown
    // explicitly.
    item->show();
    return item;
}

void TMobileScaleGroup::SetSelectedIndex(int AValue)
{
    // An index outside the list clears the selection. OnChanged is not called from here but only
    // from ItemClicked, so restoring a remembered row does not report a user's choice.
    FSelectedIndex = AValue >= 0 && AValue < FItems.size() ? AValue : -1;
    for (int i = 0; i < FItems.size(); ++i)
        FItems[i]->SetSelected(i == FSelectedIndex);
}

int TMobileScaleGroup::GetCurrentScale() const
{
    // Without a selection the result is 0, which is also the code of the first preset in both
    // lists.
    return FSelectedIndex >= 0 && FSelectedIndex < FItems.size() ? FItems[FSelectedIndex]->Scale() : 0;
}

void TMobileScaleGroup::ItemClicked(TBoxItem* AItem)
{
    SetSelectedIndex(int(FItems.indexOf(AItem)));
    if (OnChanged)
        OnChanged(this);
}

void TMobileScaleGroup::LayoutItems()
{
    int top = 0;
    for (TBoxItem* item : FItems) {
        // The rows are placed by hand, without a layout, and therefore again on each resize. While
        // the group is narrower than the left inset, qMax keeps the width from going negative.
        item->setGeometry(KInnerLeft, top, qMax(0, width() - KInnerLeft), TBoxItem::KItemHeight);
        top += TBoxItem::KItemHeight;
    }
}

void TMobileScaleGroup::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutItems();
}

// =======================================================================================
// TNewProjectPrompt

TNewProjectPrompt::TNewProjectPrompt(QWidget* AParent) : TCalloutRectangle(AParent)
{
    setObjectName(QStringLiteral("Pop_Prompt"));
    SetCalloutPosition(TCalloutPosition::Top);
    SetCalloutOffset(8);
    SetCalloutLength(6);
    SetCalloutWidth(12);
    SetFillColor(0xFFFACF4Eu);
    SetStrokeColor(0xFF725603u);
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("Lab_PromptText"));
    FLabel->setStyleSheet(ColorStyle(0xFF403102u, 12));
    FLabel->setAlignment(Qt::AlignCenter);
    hide();
}

// Shows the text directly below AControl, which must be a descendant of this prompt's parent
// because mapTo needs a common ancestor. For the web width edit, at (74, 0) in a panel at (60, 54)
// and 28 high, the mapped point is (134, 82), and the 8 pixel callout offset puts the box's left
// edge at 126.
void TNewProjectPrompt::Prompt(QWidget* AControl, const QString& AText)
{
    FLabel->setText(AText);
    const int width = FLabel->fontMetrics().horizontalAdvance(AText) + 18;
    const QPoint at = AControl->mapTo(parentWidget(), QPoint(0, AControl->height()));
    const int textHeight = 24;
    // The height is the callout's 6 pixels plus 24 for the text, 30 in all. The label starts below
    // the callout so that the text does not run into it.
    setGeometry(at.x() - int(CalloutOffset()), at.y(), width, int(CalloutLength()) + textHeight);
    FLabel->setGeometry(0, int(CalloutLength()), width, textHeight);
    show();
    // The prompt overlaps its siblings in the options band and has to lie above them to be
    // readable.
    raise();
}

QString TNewProjectPrompt::Text() const
{
    return FLabel->text();
}

// =======================================================================================
// TFrm_NewProject

TFrm_NewProject::TFrm_NewProject(QWidget* AOwner) : TFrm_Dialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_NewProject"));
    FVantProjectParams.Create(MtMobile, QSizeF(0, 0));
    FVantProjectParams.ScreenOrientation = MoPortrait;
    // The designed places are panel coordinates (KPanelSize inside the window's margins).
    BuildPictures();

    FRect_Options = new QWidget(this);
    FRect_Options->setObjectName(QStringLiteral("Rect_Options"));
    FRect_Options->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the object, so the white background is not inherited by the labels and
    // check boxes inside the band.
    FRect_Options->setStyleSheet(QStringLiteral("QWidget#Rect_Options { background-color: #FFFFFF; }"));
    FRect_Options->setGeometry(0, 246, KPanelSize.width(), 184);

    FLab_Type = new QLabel(FRect_Options);
    FLab_Type->setObjectName(QStringLiteral("Lab_Type"));
    FLab_Type->setStyleSheet(ColorStyle(0xFF1A1A1Au, 16, true));
    FLab_Type->setGeometry(60, 16, 300, 26);

    FCkb_Custom = new TUxCheckBox(FRect_Options);
    FCkb_Custom->setObjectName(QStringLiteral("Ckb_Custom"));
    FCkb_Custom->setGeometry(60, 50, 90, 24);
    FChk_Oritentation = new TUxCheckBox(FRect_Options);
    FChk_Oritentation->setObjectName(QStringLiteral("Chk_Oritentation"));
    FChk_Oritentation->setGeometry(160, 50, 90, 24);
    for (TUxCheckBox* box : {FCkb_Custom, FChk_Oritentation})
        box->setStyleSheet(ColorStyle(0xFF1A1A1Au, 13));
    FCkb_Custom->OnChange = [this](QObject*) { CustomChanged(); };
    FChk_Oritentation->OnChange = [this](QObject*) { OrientationChanged(); };

    // The preset lists, one at a time, with the chosen ratio beside them.
    FLay_Ratio = new QWidget(FRect_Options);
    FLay_Ratio->setObjectName(QStringLiteral("Lay_Ratio"));
    FLay_Ratio->setGeometry(45, 82, 480, 4 * TBoxItem::KItemHeight);
    FMobileGroup = new TMobileScaleGroup(FLay_Ratio);
    FMobileGroup->setObjectName(QStringLiteral("MobileGroup"));
    FPadGroup = new TMobileScaleGroup(FLay_Ratio);
    FPadGroup->setObjectName(QStringLiteral("PadGroup"));
    // Both lists fill the same rectangle, and Refresh shows the one for the current platform. The
    // lambda captures the group by value, since the loop variable is gone by the time a row is
    // clicked.
    for (TMobileScaleGroup* group : {FMobileGroup, FPadGroup}) {
        group->setGeometry(FLay_Ratio->rect());
        group->OnChanged = [this, group](QObject*) { WritePresetRatio(group); };
    }
    FLab_Ratio = new QLabel(FRect_Options);
    FLab_Ratio->setObjectName(QStringLiteral("Lab_Ratio"));
    FLab_Ratio->setStyleSheet(ColorStyle(0xFF8C8C8Cu, 14));
    FLab_Ratio->setGeometry(560, 84, 260, 24);

    // The custom ratio.
    FLay_CustomRatio = new QWidget(FRect_Options);
    FLay_CustomRatio->setObjectName(QStringLiteral("Lay_CustomRatio"));
    FLay_CustomRatio->setGeometry(60, 84, 400, 30);
    FLbl_AspectRatio = new QLabel(FLay_CustomRatio);
    FLbl_AspectRatio->setObjectName(QStringLiteral("Lbl_AspectRatio"));
    FLbl_AspectRatio->setStyleSheet(ColorStyle(0xFF1A1A1Au, 13));
    FLbl_AspectRatio->setGeometry(0, 0, 80, 28);
    FNumberEdit_WidthRatio = new TNumberEdit(FLay_CustomRatio);
    FNumberEdit_WidthRatio->setObjectName(QStringLiteral("NumberEdit_WidthRatio"));
    FNumberEdit_WidthRatio->setGeometry(84, 0, 64, 28);
    auto* colon = new QLabel(QStringLiteral(":"), FLay_CustomRatio);
    colon->setStyleSheet(ColorStyle(0xFF1A1A1Au, 13));
    colon->setAlignment(Qt::AlignCenter);
    colon->setGeometry(148, 0, 20, 28);
    FNumberEdit_HeightRatio = new TNumberEdit(FLay_CustomRatio);
    FNumberEdit_HeightRatio->setObjectName(QStringLiteral("NumberEdit_HeightRatio"));
    FNumberEdit_HeightRatio->setGeometry(168, 0, 64, 28);
    for (TNumberEdit* edit : {FNumberEdit_WidthRatio, FNumberEdit_HeightRatio}) {
        edit->SetMinValue(1);
        edit->SetMaxValue(9999);
        edit->SetDefaultValue(1);
        // An edit may be left empty while typing, so FormCloseQuery has to deal with empty text.
        edit->SetIsAllowEmpty(true);
        edit->SetFilterChar(QStringLiteral("0123456789"));
        edit->setMaxLength(4);
    }

    FLbl_Prompt = new QLabel(FRect_Options);
    FLbl_Prompt->setObjectName(QStringLiteral("Lbl_Prompt"));
    FLbl_Prompt->setStyleSheet(ColorStyle(0xFF8C8C8Cu, 13));
    FLbl_Prompt->setGeometry(60, 50, 600, 24);

    // The web page's width.
    FLay_WebPrompt = new QWidget(FRect_Options);
    FLay_WebPrompt->setObjectName(QStringLiteral("Lay_WebPrompt"));
    FLay_WebPrompt->setGeometry(60, 54, 400, 30);
    FLabel_EditHint = new QLabel(FLay_WebPrompt);
    FLabel_EditHint->setObjectName(QStringLiteral("Label_EditHint"));
    FLabel_EditHint->setStyleSheet(ColorStyle(0xFF1A1A1Au, 13));
    FLabel_EditHint->setGeometry(0, 0, 70, 28);
    FEdit_Size = new TNumberEdit(FLay_WebPrompt);
    FEdit_Size->setObjectName(QStringLiteral("Edit_Size"));
    FEdit_Size->setGeometry(74, 0, 84, 28);
    // No range: a width outside the valid one is refused with a prompt, not corrected.
    FEdit_Size->SetMinValue(0);
    FEdit_Size->SetMaxValue(0);
    FEdit_Size->SetIsAllowEmpty(true);
    FEdit_Size->SetFilterChar(QStringLiteral("0123456789"));
    FEdit_Size->setMaxLength(5);
    auto* px = new QLabel(QStringLiteral("px"), FLay_WebPrompt);
    px->setStyleSheet(ColorStyle(0xFF8C8C8Cu, 13));
    px->setGeometry(164, 0, 30, 28);
    int webWidth = KDefaultWebWidth;
    if (!ReadInt(KWebWidth, webWidth))
        webWidth = KDefaultWebWidth;
    FEdit_Size->setText(QString::number(webWidth));

    // Its parent is the options band, which also holds the edits it points at, as the mapping in
    // Prompt requires.
    FPop_Prompt = new TNewProjectPrompt(FRect_Options);

    FIsAdjustSize = false;
    DoCreateInitia({BtOk, BtCancel}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape});
    // The designed panel and the room around it for the shadow, which a desktop without
    // compositing leaves out (the window is then the panel alone): the light band and
    // the pictures always span the panel as designed.
    resize(KPanelSize.grownBy(PanelMargins()));
    SetSkin(DsDark);
    SetTitleBarMode(tmFloat);
    // The platform pictures draw through effects of their own, which misplace them under
    // the panel's shadow effect: the dark panel goes without one.
    SetShadowVisible(false);
    // Connected only now, when the controls exist that PlatformChanged reaches through Refresh.
    // The lists must also be filled before the Refresh below, which reads the selected preset from
    // them.
    FImageGroup->OnChange = [this](QObject*) { PlatformChanged(); };
    FillRatioLists();
    Refresh();
}

TFrm_NewProject::~TFrm_NewProject()
{
    // The pictures go with the dialog; no change may reach it while they do.
    FImageGroup->OnChange = nullptr;
    // The slides move the pictures, so they are stopped before the pictures are destroyed. A
    // QPointer whose animation is already gone reads as null and is skipped.
    for (const QPointer<QPropertyAnimation>& animation : FSlides)
        if (animation)
            animation->stop();
}

// The ratio is width by height in portrait. An unknown code or a platform without presets gives a
// default QSize, whose isEmpty() is true, and WritePresetRatio relies on that.
QSize TFrm_NewProject::PresetRatio(TVantPlatform APlatform, int APresetCode)
{
    if (APlatform == MtMobile) {
        static const QSize ratios[] = {{2, 3}, {3, 5}, {9, 16}, {40, 71}};
        return APresetCode >= 0 && APresetCode < 4 ? ratios[APresetCode] : QSize();
    }
    if (APlatform == MtPad) {
        static const QSize ratios[] = {{3, 4}, {5, 8}, {75, 128}};
        return APresetCode >= 0 && APresetCode < 3 ? ratios[APresetCode] : QSize();
    }
    return QSize();
}

void TFrm_NewProject::BuildPictures()
{
    // The sketch skin shows the first set, named without a suffix, and other skins show the "_w"
    // set.
    const bool sketch = ComModelManager()->ComponentSkinType() == McSketch;
    FImageGroup = new TUXImageSelectedGroup(this);
    FImageGroup->setObjectName(QStringLiteral("ImageGroup"));
    FImageGroup->setGeometry(83, 0, 720, 240);
    FImageGroup->SetHoverBrighteess(0.6);
    FImageGroup->SetSelectedBrighteess(1.0);
    for (int set = 0; set < 2; ++set) {
        const bool shown = (set == 0) == sketch;
        for (int i = 1; i <= 5; ++i) {
            const QString name = set == 0 ? QStringLiteral("Image%1").arg(i) : QStringLiteral("Image%1_w").arg(i);
            const QString picture =
                QStringLiteral("newproj_platform%1%2").arg(i).arg(set == 0 ? QString() : QStringLiteral("_w"));
            const QImage* image = TResourceManager::GetPicRes(picture);
            TSelectImage* item = nullptr;
            if (shown) {
                // A picture missing from the resources still gets an item with an empty image.
                // Skipping it would shift the indexes after it, and PlatformChanged takes the
                // index as the platform.
                item = FImageGroup->AddImage(image ? *image : QImage());
                FShownImages.append(item);
            } else {
                // The other look's set lies on the same places, hidden and at the back.
                item = new TSelectImage(image ? *image : QImage(), this);
                item->hide();
                item->lower();
                FHiddenImages.append(item);
            }
            item->setObjectName(name);
            // Shown items are placed relative to the group, hidden ones relative to the dialog,
            // hence the group's left of 83 for the latter. The third picture is at x 300 in the
            // group or at 383 in the dialog, which is the same spot.
            item->setGeometry((i - 1) * 150 + (shown ? 0 : 83), KImageTop, 120, 150);
        }
    }
}

// Adds the rows without clearing the lists, so it is meant to run once.
void TFrm_NewProject::FillRatioLists()
{
    for (const TPresetRow& row : KPhonePresets)
        FMobileGroup->AddItem(QString::fromUtf8(row.Text), row.Code);
    for (const TPresetRow& row : KPadPresets)
        FPadGroup->AddItem(QString::fromUtf8(row.Text), row.Code);
    int index = 2;
    // ReadInt may succeed with an index the list does not have, so the default is set again here.
    // It is row 2, 9:16, for phones and row 0, 3:4, for pads.
    if (!ReadInt(KMobileIndex, index) || index < 0 || index >= FMobileGroup->Items().size())
        index = 2;
    FMobileGroup->SetSelectedIndex(index);
    index = 0;
    if (!ReadInt(KPadIndex, index) || index < 0 || index >= FPadGroup->Items().size())
        index = 0;
    FPadGroup->SetSelectedIndex(index);
}

void TFrm_NewProject::InitStringResource()
{
    // The labels and check boxes below are used without a null test, so this must not run before
    // the constructor has created them. The buttons are tested.
    TFrm_Dialog::InitStringResource();
    if (ButtonOK())
        ButtonOK()->setText(QStringLiteral("确定"));
    if (ButtonCancel())
        ButtonCancel()->setText(QStringLiteral("取消"));
    SetTitle(QStringLiteral("新建项目"));
    FCkb_Custom->setText(QStringLiteral("自定义"));
    FChk_Oritentation->setText(QStringLiteral("横屏"));
    FLbl_AspectRatio->setText(QStringLiteral("宽高比例 = "));
    FLabel_EditHint->setText(QStringLiteral("页面宽度"));
}

void TFrm_NewProject::showEvent(QShowEvent* AEvent)
{
    TFrm_Dialog::showEvent(AEvent);
    Refresh();
    FPop_Prompt->raise();
}

void TFrm_NewProject::SetSelectedPlatform(TVantPlatform AValue)
{
    if (AValue < MtMobile || AValue > MtBlank)
        return;
    // Only the picture group is changed here. The platform in the project parameters follows
    // through the group's OnChange and PlatformChanged.
    FImageGroup->SetItemIndex(int(AValue));
}

QList<QPropertyAnimation*> TFrm_NewProject::SlideAnimations() const
{
    // Finished slides are listed too, because start() keeps an animation by default, until the
    // next slide of the same picture replaces it.
    QList<QPropertyAnimation*> list;
    for (const QPointer<QPropertyAnimation>& animation : FSlides)
        if (animation)
            list.append(animation);
    return list;
}

TMobileScaleGroup* TFrm_NewProject::CurrentScaleGroup() const
{
    if (FVantProjectParams.VantPlatform == MtMobile)
        return FMobileGroup;
    if (FVantProjectParams.VantPlatform == MtPad)
        return FPadGroup;
    return nullptr;
}

bool TFrm_NewProject::IsCustomTicked() const
{
    // The check box keeps its tick while it is hidden for other platforms, so the platform has to
    // be tested as well.
    return FVantProjectParams.IsMobilePlatform() && FCkb_Custom->IsChecked();
}

// Moves a picture vertically to ATop and keeps its x. Each picture has at most one animation: two
// running together would both write its position. The new one starts from the current position, so
// a picture caught halfway turns round without a jump.
void TFrm_NewProject::Slide(QWidget* AImage, int ATop)
{
    for (const QPointer<QPropertyAnimation>& animation : FSlides)
        if (animation && animation->targetObject() == AImage) {
            animation->stop();
            animation->deleteLater();
        }
    // Drops the entry just stopped along with pointers already cleared. Comparing the target is
    // still valid, as deleteLater removes the animation only once control is back in the event
    // loop.
    FSlides.removeIf([AImage](const QPointer<QPropertyAnimation>& AAnimation) {
        return !AAnimation || AAnimation->targetObject() == AImage;
    });
    auto* animation = new QPropertyAnimation(AImage, "pos", this);
    animation->setDuration(KSlideMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(AImage->pos());
    animation->setEndValue(QPoint(AImage->x(), ATop));
    FSlides.append(animation);
    animation->start();
}

void TFrm_NewProject::PlatformChanged()
{
    QWidget* selected = FImageGroup->GetSelectedItem();
    const int index = FImageGroup->ItemIndex();
    // An index outside the platforms, such as -1 for no selection, leaves the platform as it was.
    if (index >= int(MtMobile) && index <= int(MtBlank))
        FVantProjectParams.VantPlatform = static_cast<TVantPlatform>(index);
    Refresh();
    if (FOldSelecetdItem && FOldSelecetdItem != selected)
        Slide(FOldSelecetdItem, KImageTop);
    if (selected) {
        // The first selection has no predecessor to slide back, so its picture is put in the
        // raised position at once. Later ones are animated, the old picture down and the new one
        // up.
        if (FOldSelecetdItem)
            Slide(selected, KImageTop - KSlideDistance);
        else
            selected->move(selected->x(), KImageTop - KSlideDistance);
    }
    FOldSelecetdItem = selected;
}

void TFrm_NewProject::Refresh()
{
    // Ticking the boxes below from code can call their change handlers. The flag makes those
    // return, as otherwise they would write the settings and CustomChanged would enter Refresh
    // again.
    FRefreshing = true;
    FPop_Prompt->hide();
    const TVantPlatform platform = FVantProjectParams.VantPlatform;
    FLab_Type->setText(
        QStringLiteral("%1 %2").arg(QString::fromUtf8(KPlatformNames[platform]), QStringLiteral("项目")));
    const bool mobile = FVantProjectParams.IsMobilePlatform();
    FCkb_Custom->setVisible(mobile);
    FChk_Oritentation->setVisible(mobile);
    FLbl_Prompt->setVisible(!mobile);
    FLay_WebPrompt->setVisible(platform == MtWeb);
    if (mobile) {
        const bool phone = platform == MtMobile;
        FChk_Oritentation->SetIsChecked(ReadBool(KLandscape, false));
        const bool custom = ReadBool(phone ? KMobileCustom : KPadCustom, false);
        FCkb_Custom->SetIsChecked(custom);
        FLay_Ratio->setVisible(!custom);
        FMobileGroup->setVisible(phone);
        FPadGroup->setVisible(!phone);
        FLay_CustomRatio->setVisible(custom);
        FLab_Ratio->setVisible(!custom);
        if (custom) {
            int width = 0;
            int height = 0;
            // Both numbers must be stored for either to be shown. Otherwise the edits keep their
            // text, usually the preset's ratio from WritePresetRatio, so a first custom ratio
            // starts from the chosen preset.
            if (ReadInt(phone ? KMobileCustomWidth : KPadCustomWidth, width) &&
                ReadInt(phone ? KMobileCustomHeight : KPadCustomHeight, height)) {
                FNumberEdit_WidthRatio->setText(QString::number(width));
                FNumberEdit_HeightRatio->setText(QString::number(height));
            }
            FNumberEdit_WidthRatio->setFocus();
        } else {
            WritePresetRatio(CurrentScaleGroup());
        }
    } else {
        FLay_Ratio->hide();
        FLay_CustomRatio->hide();
        FLab_Ratio->hide();
        FLbl_Prompt->clear();
        if (platform == MtWeb)
            FEdit_Size->setFocus();
    }
    FRefreshing = false;
}

// Fills the custom edits as well as the label, although the edits are hidden while a preset is in
// use. The row itself is not stored here but in StoreOnClose. A null group, as CurrentScaleGroup
// gives for platforms without presets, is accepted.
void TFrm_NewProject::WritePresetRatio(TMobileScaleGroup* AGroup)
{
    if (!AGroup)
        return;
    const TVantPlatform platform = AGroup == FMobileGroup ? MtMobile : MtPad;
    const QSize ratio = PresetRatio(platform, AGroup->GetCurrentScale());
    if (ratio.isEmpty())
        return;
    FNumberEdit_WidthRatio->setText(QString::number(ratio.width()));
    FNumberEdit_HeightRatio->setText(QString::number(ratio.height()));
    FLab_Ratio->setText(
        QStringLiteral("宽高比例 = %1 : %2").arg(QString::number(ratio.width()), QString::number(ratio.height())));
}

void TFrm_NewProject::CustomChanged()
{
    if (FRefreshing || !FVantProjectParams.IsMobilePlatform())
        return;
    // Must be written before Refresh, which takes the tick from the settings and would otherwise
    // put the old state back. The stored tick remains even if the dialog is then cancelled.
    WriteValue(FVantProjectParams.VantPlatform == MtMobile ? KMobileCustom : KPadCustom, FCkb_Custom->IsChecked());
    Refresh();
}

void TFrm_NewProject::OrientationChanged()
{
    if (FRefreshing)
        return;
    WriteValue(KLandscape, FChk_Oritentation->IsChecked());
    FVantProjectParams.ScreenOrientation = FChk_Oritentation->IsChecked() ? MoLandscape : MoPortrait;
}

void TFrm_NewProject::ShowPrompt(QWidget* AControl, const QString& AText)
{
    FPop_Prompt->Prompt(AControl, AText);
}

// Decides whether OK may close the dialog, and may correct the edits on the way. Presets and
// platforms other than web pass without a check.
bool TFrm_NewProject::FormCloseQuery()
{
    const TVantPlatform platform = FVantProjectParams.VantPlatform;
    if (IsCustomTicked()) {
        int width = 0;
        int height = 0;
        // An empty edit or a zero is refused here, before either number is used as a divisor
        // below.
        if (!EditNumber(FNumberEdit_WidthRatio, width) || !EditNumber(FNumberEdit_HeightRatio, height) ||
            qint64(width) * height == 0) {
            ShowPrompt(FNumberEdit_WidthRatio, QString::fromUtf8(KRatioPrompt));
            return false;
        }
        // A ratio is accepted when the height is one to two times the width, both limits included.
        // 9:16 gives 1.78 and passes. 16:9 gives 0.56 but 1.78 when turned, so the edits are
        // swapped to 9:16. 1:3 gives 3 and 0.33 and is refused.
        const double r = double(height) / width;
        if (r >= 1 && r <= 2)
            return true;
        const double turned = double(width) / height;
        if (turned >= 1 && turned <= 2) {
            FNumberEdit_WidthRatio->setText(QString::number(height));
            FNumberEdit_HeightRatio->setText(QString::number(width));
            return true;
        }
        ShowPrompt(FNumberEdit_WidthRatio, QString::fromUtf8(KRatioPrompt));
        return false;
    }
    if (platform == MtWeb) {
        int width = 0;
        if (!EditNumber(FEdit_Size, width) || width < KWebMinWidth || width > KWebMaxWidth) {
            ShowPrompt(FEdit_Size,
                       QStringLiteral("Web项目的有效宽度值为%1~%2。")
                           .arg(QString::number(KWebMinWidth), QString::number(KWebMaxWidth)));
            // After a refusal the edit goes back to the last stored width, or to the default if
            // none is stored, so the rejected number is not left in it.
            int stored = KDefaultWebWidth;
            if (!ReadInt(KWebWidth, stored))
                stored = KDefaultWebWidth;
            FEdit_Size->setText(QString::number(stored));
            return false;
        }
    }
    return true;
}

// Relies on FormCloseQuery having passed just before, which is why the results of EditNumber are
// not tested here.
void TFrm_NewProject::StoreOnClose()
{
    const TVantPlatform platform = FVantProjectParams.VantPlatform;
    // Worked out again because Refresh ticks the landscape box with the handlers blocked, so the
    // orientation may not have followed it. Platforms without the box are always portrait.
    FVantProjectParams.ScreenOrientation =
        FVantProjectParams.IsMobilePlatform() && FChk_Oritentation->IsChecked() ? MoLandscape : MoPortrait;
    if (FVantProjectParams.IsMobilePlatform()) {
        const bool phone = platform == MtMobile;
        TMobileScaleGroup* group = phone ? FMobileGroup : FPadGroup;
        // The row is remembered even when a custom ratio is used, so it is selected again once the
        // custom tick is removed.
        WriteValue(phone ? KMobileIndex : KPadIndex, group->SelectedIndex());
        QSize ratio;
        if (FCkb_Custom->IsChecked()) {
            int width = 0;
            int height = 0;
            EditNumber(FNumberEdit_WidthRatio, width);
            EditNumber(FNumberEdit_HeightRatio, height);
            ratio = QSize(width, height);
            WriteValue(phone ? KMobileCustom : KPadCustom, true);
            WriteValue(phone ? KMobileCustomWidth : KPadCustomWidth, width);
            WriteValue(phone ? KMobileCustomHeight : KPadCustomHeight, height);
        } else {
            ratio = PresetRatio(platform, group->GetCurrentScale());
            FMRatio = ratio;
        }
        // The scale is height divided by width, about 1.78 for 9:16. The test keeps an empty
        // preset ratio out of the division.
        if (ratio.width() > 0)
            FVantProjectParams.PageScale = float(ratio.height()) / float(ratio.width());
        GetAppOption().SetMobileWidthRatio(ratio.width());
        GetAppOption().SetMobileHeightRatio(ratio.height());
    } else if (platform == MtWeb) {
        int width = KDefaultWebWidth;
        EditNumber(FEdit_Size, width);
        FVantProjectParams.PageShellSize = QSizeF(width, 0);
        WriteValue(KWebWidth, width);
    }
}

// Returning without the base call is what keeps the dialog open after a refusal. Any result other
// than mrOk skips both the check and the storing, so unfinished input never prevents cancelling.
void TFrm_NewProject::done(int r)
{
    if (r == mrOk) {
        if (!FormCloseQuery())
            return;
        StoreOnClose();
    }
    TFrm_Dialog::done(r);
}
