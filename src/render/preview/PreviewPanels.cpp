/*
 * Builds the preview's side panel, with page navigation, project tree and display settings, and
 * the toolbar that opens the panel or leaves the preview. A settings control writes its value to
 * the application options and then raises OnRunConfigChange, so a listener finds the new value
 * already stored. FLoading marks changes made by the code itself, which must be neither stored nor
 * announced. Navigation, page clicks and toolbar buttons are passed on through callbacks; the
 * panel opens no page itself. The constructor needs BuildSettings to have made the controls before
 * it fills them from the options.
 */
#include "render/preview/PreviewPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "controls/ControlEx.h"
#include "controls/HintManager.h"
#include "controls/RootUIManger.h"
#include "controls/colors/ComboColorBox.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantSimpleProjectTree.h"
#include "project/tree/VantTreeView.h"

namespace {

// Opaque colours as 0xAARRGGBB. Entry i here takes name i of KSwatchNames, and the loop in
// BuildSettings runs to a literal 6, so the two tables and that bound have to change together.
constexpr TAlphaColor KSwatchColors[] = {0xFFE0E0E0u, 0xFFFFFFFFu, 0xFF808080u, 0xFF000000u, 0xFFC4C4C4u, 0xFF606060u};
const char* const KSwatchNames[] = {"Rect_color1", "Rectangle11", "Rectangle12",
                                    "Rectangle13", "Rectangle14", "Rectangle3"};

QImage PreviewPicture(const QString& AName)
{
    // A name without a picture gives a null image instead of a null pointer to follow.
    const QImage* picture = TResourceManager::GetPicRes(AName);
    return picture ? *picture : QImage();
}

TUXSpeedButton* NavButton(QWidget* AOwner, const char* AName, const char* APicture, const QString& AHint)
{
    auto* button = new TUXSpeedButton(AOwner);
    button->setObjectName(QLatin1String(AName));
    button->setFixedSize(32, 32);
    button->SetBitmapSize(20);
    button->SetBitmap(PreviewPicture(QLatin1String(APicture)));
    // A click leaves the keyboard focus where it was, so the button does not start taking the keys
    // named in the hints.
    button->setFocusPolicy(Qt::NoFocus);
    if (!AHint.isEmpty())
        GetHintManager()->SetHint(button, AHint);
    return button;
}

QLabel* Caption(const QString& AText, QWidget* AOwner)
{
    auto* label = new QLabel(AText, AOwner);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// A square of one colour that writes it when clicked.
class TColorSwatch : public QWidget {
public:
    TColorSwatch(TAlphaColor AColor, QWidget* AOwner, std::function<void(TAlphaColor)> AClick)
        : QWidget(AOwner), FColor(AColor), FClick(std::move(AClick))
    {
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor(0xFFB0B0B0u));
        painter.setBrush(QColor::fromRgba(FColor));
        // The half-pixel inset centres the one-pixel outline on whole pixels: the 20 x 20 square
        // is drawn from 0.5 to 19.5 and no edge is clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        // The release must land inside the square, so a press that is dragged off it picks
        // nothing.
        if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && FClick)
            FClick(FColor);
    }

private:
    TAlphaColor FColor;
    std::function<void(TAlphaColor)> FClick;
};

// Puts the caption at the left and the control at the right edge, 120 wide so that the controls of
// all rows line up. The control becomes a child of the row, so hiding the row hides both.
QWidget* Row(QWidget* AOwner, const QString& ACaption, QWidget* AControl)
{
    auto* row = new QWidget(AOwner);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Caption(ACaption, row));
    layout->addStretch(1);
    AControl->setParent(row);
    AControl->setFixedWidth(120);
    layout->addWidget(AControl);
    return row;
}

} // namespace

// =======================================================================================
// the side panel

TFrame_PreviewControllerPanel::TFrame_PreviewControllerPanel(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FramePreviewControllerPanel"));
    setFixedWidth(PanelWidth);
    setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 56, 12, 12);
    layout->setSpacing(6);

    Lab_ProjectName = new QLabel(this);
    Lab_ProjectName->setObjectName(QStringLiteral("Lab_ProjectName"));
    QFont bold = Lab_ProjectName->font();
    bold.setPixelSize(14);
    bold.setBold(true);
    Lab_ProjectName->setFont(bold);
    layout->addWidget(Lab_ProjectName);
    Lab_PageName = Caption(QString(), this);
    Lab_PageName->setObjectName(QStringLiteral("Lab_PageName"));
    layout->addWidget(Lab_PageName);

    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(4);
    Btn_GoHome = NavButton(buttons, "Btn_GoHome", "preview_home", QStringLiteral("首页 ( Home )"));
    Btn_PlayBack = NavButton(buttons, "Btn_PlayBack", "preview_replay", QStringLiteral("回放 ( Return )"));
    Btn_GoBack = NavButton(buttons, "Btn_GoBack", "preview_back", QStringLiteral("后退 ( Left )"));
    Btn_GoForward = NavButton(buttons, "Btn_GoForward", "preview_forward", QStringLiteral("前进 ( Right )"));
    btn_HideList = NavButton(buttons, "btn_HideList", "preview_hide_list", QStringLiteral("隐藏"));
    for (TUXSpeedButton* button : {Btn_GoHome, Btn_PlayBack, Btn_GoBack, Btn_GoForward})
        buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btn_HideList);
    layout->addWidget(buttons);
    connect(Btn_GoHome, &QAbstractButton::clicked, this, [this] { SkipPage(PsHome); });
    connect(Btn_GoBack, &QAbstractButton::clicked, this, [this] { SkipPage(PsBack); });
    connect(Btn_GoForward, &QAbstractButton::clicked, this, [this] { SkipPage(PsForward); });
    connect(Btn_PlayBack, &QAbstractButton::clicked, this, [this] { SkipPage(PsReplay); });
    connect(btn_HideList, &QAbstractButton::clicked, this, [this] { SetControllerPanelVisible(false); });

    // An empty holder that takes the height left over; SetProjectManager puts the tree into it.
    Lay_Project = new QWidget(this);
    Lay_Project->setObjectName(QStringLiteral("Lay_Project"));
    auto* treeLayout = new QVBoxLayout(Lay_Project);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Lay_Project, 1);
    layout->addWidget(BuildSettings());

    // An old stored grey of the background is replaced before anything shows it.
    TAppOption& options = GetAppOption();
    if (options.GetPreviewBackgroundColor() == OldBackgroundColor)
        options.SetPreviewBackgroundColor(DefaultBackgroundColor);
    // Filling the controls runs their change handlers. The flag keeps those from writing the
    // values back to the options and from raising OnRunConfigChange once per control.
    FLoading = true;
    Cmb_DeviceSize->setCurrentIndex(options.GetPreviewZoomMode() == PzNoScale ? 0 : 1);
    Chk_ShowLinks->SetIsChecked(options.GetIsPreviewDisplayLinkArea());
    // Showing links always includes showing them under the pointer. With a stored pair of always =
    // true and hover = false the box appears checked and disabled, while the stored hover value
    // stays false.
    Chk_ShowLinksWhenHovered->SetIsChecked(options.GetIsPreviewLinkAreaWhenHover() ||
                                           options.GetIsPreviewDisplayLinkArea());
    Chk_ShowLinksWhenHovered->setEnabled(!Chk_ShowLinks->IsChecked());
    Chk_ShowRemark->SetIsChecked(options.GetIsPreviewDisplayRemark());
    Cmb_OS->setCurrentIndex(options.GetPreviewShellOS() == SoAndroid ? 1 : 0);
    // A stored value outside the list is brought to its nearest end, so 5 selects entry 2.
    Cmb_ShellDrawMode->setCurrentIndex(std::clamp(int(options.GetPreviewShellDrawMode()), 0, 2));
    UxComboColorBox1->SetColor(options.GetPreviewBackgroundColor());
    Chk_ShowCommentComs->SetIsChecked(options.GetIsPreviewDisplayCommentComs());
    FLoading = false;
}

QWidget* TFrame_PreviewControllerPanel::BuildSettings()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("Lay_Settings"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);

    Cmb_DeviceSize = new TUxComboBox(box);
    Cmb_DeviceSize->setObjectName(QStringLiteral("Cmb_DeviceSize"));
    Cmb_DeviceSize->addItems({QStringLiteral("原图尺寸"), QStringLiteral("适应屏幕")});
    layout->addWidget(Row(box, QStringLiteral("显示尺寸"), Cmb_DeviceSize));
    // Connected after the entries are added: filling an empty combo box selects entry 0 and
    // signals it, which would otherwise overwrite the stored mode with PzNoScale. The two combo
    // boxes below keep the same order.
    connect(Cmb_DeviceSize, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FLoading)
            return;
        GetAppOption().SetPreviewZoomMode(AIndex == 1 ? PzFit : PzNoScale);
        RunConfigChanged();
    });

    // Adds each box to the layout as it is made, so the order of the calls is the order on screen.
    const auto check = [box, layout](const char* AName, const QString& ACaption) {
        auto* check = new TUxCheckBox(ACaption, box);
        check->setObjectName(QLatin1String(AName));
        layout->addWidget(check);
        return check;
    };
    Chk_ShowLinks = check("Chk_ShowLinks", QStringLiteral("始终显示链接"));
    Chk_ShowLinksWhenHovered = check("Chk_ShowLinksWhenHovered", QStringLiteral("鼠标滑过时，显示链接"));
    Chk_ShowRemark = check("Chk_ShowRemark", QStringLiteral("鼠标滑过时，显示备注"));
    // This box also drives the hover box, so it has a method of its own instead of a plain store.
    Chk_ShowLinks->OnChange = [this](QObject*) { ShowLinksChanged(); };
    Chk_ShowLinksWhenHovered->OnChange = [this](QObject*) {
        if (FLoading)
            return;
        GetAppOption().SetIsPreviewLinkAreaWhenHover(Chk_ShowLinksWhenHovered->IsChecked());
        RunConfigChanged();
    };
    Chk_ShowRemark->OnChange = [this](QObject*) {
        if (FLoading)
            return;
        GetAppOption().SetIsPreviewDisplayRemark(Chk_ShowRemark->IsChecked());
        RunConfigChanged();
    };

    Cmb_OS = new TUxComboBox(box);
    Cmb_OS->setObjectName(QStringLiteral("Cmb_OS"));
    Cmb_OS->addItems({QStringLiteral("iOS"), QStringLiteral("Android")});
    // The row is kept, not just the combo box, so that SetVantPlatform can hide the caption with
    // it.
    FOSRow = Row(box, QStringLiteral("系统"), Cmb_OS);
    layout->addWidget(FOSRow);
    connect(Cmb_OS, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FLoading)
            return;
        GetAppOption().SetPreviewShellOS(AIndex == 1 ? SoAndroid : SoIOS);
        RunConfigChanged();
    });
    Cmb_ShellDrawMode = new TUxComboBox(box);
    Cmb_ShellDrawMode->setObjectName(QStringLiteral("Cmb_ShellDrawMode"));
    // The index is cast straight to TShellDrawMode, so the entries must stay in the order of its
    // values 0 to 2.
    Cmb_ShellDrawMode->addItems({QStringLiteral("仿真"), QStringLiteral("线框"), QStringLiteral("无")});
    FDrawModeRow = Row(box, QStringLiteral("外壳"), Cmb_ShellDrawMode);
    layout->addWidget(FDrawModeRow);
    connect(Cmb_ShellDrawMode, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (FLoading)
            return;
        GetAppOption().SetPreviewShellDrawMode(static_cast<TShellDrawMode>(std::clamp(AIndex, 0, 2)));
        RunConfigChanged();
    });

    layout->addWidget(Caption(QStringLiteral("背景颜色"), box));
    auto* colours = new QWidget(box);
    auto* colourRow = new QHBoxLayout(colours);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->setSpacing(6);
    for (int i = 0; i < 6; ++i) {
        // UxComboColorBox1 is made after this loop, which works because the handler reads the
        // member when it is clicked. The blocker holds back the box's Qt signals; its OnChanged
        // callback is a plain function and is held back by FLoading inside
        // SetBackgroundColorOption.
        auto* swatch = new TColorSwatch(KSwatchColors[i], colours, [this](TAlphaColor AColor) {
            const QSignalBlocker blocker(UxComboColorBox1);
            SetBackgroundColorOption(AColor);
        });
        swatch->setObjectName(QLatin1String(KSwatchNames[i]));
        ColorSwatches << swatch;
        colourRow->addWidget(swatch);
    }
    UxComboColorBox1 = new TUxComboColorBox(colours);
    UxComboColorBox1->setObjectName(QStringLiteral("UxComboColorBox1"));
    UxComboColorBox1->setFixedSize(36, 20);
    // Reached when the colour is picked in the box itself. The box already shows it, so the colour
    // is stored and announced without going through SetBackgroundColorOption.
    UxComboColorBox1->OnChanged = [this](QObject*) {
        if (FLoading)
            return;
        GetAppOption().SetPreviewBackgroundColor(UxComboColorBox1->Color());
        RunConfigChanged();
    };
    colourRow->addWidget(UxComboColorBox1);
    colourRow->addStretch(1);
    layout->addWidget(colours);

    Chk_ShowCommentComs = check("Chk_ShowCommentComs", QStringLiteral("显示批注组件"));
    Chk_ShowCommentComs->OnChange = [this](QObject*) {
        if (FLoading)
            return;
        GetAppOption().SetIsPreviewDisplayCommentComs(Chk_ShowCommentComs->IsChecked());
        RunConfigChanged();
    };
    auto* keys = Caption(QStringLiteral("？查看快捷键"), box);
    keys->setObjectName(QStringLiteral("Uxlabel1"));
    layout->addWidget(keys);
    return box;
}

void TFrame_PreviewControllerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFFFFFFFFu));
    painter.setPen(QColor(0xFFDADCE0u));
    // The border takes the last pixel column, at width - 1; a line at width would fall outside the
    // panel.
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

void TFrame_PreviewControllerPanel::RunConfigChanged()
{
    if (OnRunConfigChange)
        OnRunConfigChange(this);
}

void TFrame_PreviewControllerPanel::ShowLinksChanged()
{
    const bool always = Chk_ShowLinks->IsChecked();
    // Links shown always are shown under the pointer too; the second box comes back
    // checked when the first is unchecked.
    if (always)
        Chk_ShowLinksWhenHovered->SetIsChecked(true);
    Chk_ShowLinksWhenHovered->setEnabled(!always);
    // The coupling of the two boxes above has to hold while loading as well; storing and
    // announcing are what is skipped.
    if (FLoading)
        return;
    GetAppOption().SetIsPreviewDisplayLinkArea(always);
    RunConfigChanged();
}

// Stores the colour, shows it in the colour box without an echo from OnChanged, and announces the
// change once. It leaves FLoading false rather than restoring it, so a call during loading would
// end that protection early.
void TFrame_PreviewControllerPanel::SetBackgroundColorOption(TAlphaColor AValue)
{
    GetAppOption().SetPreviewBackgroundColor(AValue);
    FLoading = true;
    UxComboColorBox1->SetColor(AValue);
    FLoading = false;
    RunConfigChanged();
}

void TFrame_PreviewControllerPanel::SetProjectName(const QString& AValue)
{
    Lab_ProjectName->setText(AValue);
}

void TFrame_PreviewControllerPanel::SetPageName(const QString& AValue)
{
    Lab_PageName->setText(AValue);
}

// The system and shell rows are shown for phone and tablet projects. Hiding them changes neither
// the selected entries nor the stored options.
void TFrame_PreviewControllerPanel::SetVantPlatform(TVantPlatform AValue)
{
    FVantPlatform = AValue;
    const bool mobile = AValue == MtMobile || AValue == MtPad;
    FOSRow->setVisible(mobile);
    FDrawModeRow->setVisible(mobile);
}

// Replaces the whole tree; with null the panel is left without one. The old tree is deleted on the
// spot, not later, so this must not be called from one of that tree's own handlers.
void TFrame_PreviewControllerPanel::SetProjectManager(TProjectManager* AValue)
{
    FProjectManager = AValue;
    delete FTree;
    FTree = nullptr;
    if (!AValue)
        return;
    FTree = new TVantSimpleProjectTree(Lay_Project, AValue);
    FTree->setObjectName(QStringLiteral("PreviewProjectTree"));
    // A click on a page row is the preview's to follow: the editor opens nothing.
    FTree->SetIsUserControlClick(true);
    FTree->SetIsDisplayOnly(true);
    FTree->OnItemClick = [this](TVantTreeViewItem* AItem) {
        TVantPageItem* node = AItem ? AItem->DataSource() : nullptr;
        // Rows of modules and rows without an item are ignored; the IsPage test is also what makes
        // the cast to TVantPage valid.
        if (node && node->IsPage() && OnOpenPageChange)
            OnOpenPageChange(this, static_cast<TVantPage*>(node));
    };
    Lay_Project->layout()->addWidget(FTree);
    FTree->show();
    FTree->LoadProject();
    // Collapses the first two levels once the project is loaded. Deeper rows are not touched and
    // keep the state they were loaded with.
    for (TVantTreeViewItem* item : FTree->Items()) {
        item->SetIsExpanded(false);
        for (TVantTreeViewItem* child : item->Items())
            child->SetIsExpanded(false);
    }
    // Raised last, so the listener finds the tree loaded and collapsed.
    if (OnProjectTreeLoaded)
        OnProjectTreeLoaded(this);
}

// Shows which page the preview is on. Null empties the page label and leaves the tree's row as it
// is; without a tree the page is still remembered and named.
void TFrame_PreviewControllerPanel::SelectPage(TVantPage* APage)
{
    FSelectedPage = APage;
    SetPageName(APage ? APage->GetTitle() : QString());
    // The row shows the page; the editor opens nothing.
    if (FTree && APage)
        FTree->OpenPage(APage);
}

void TFrame_PreviewControllerPanel::SkipPage(TPreviewSkipCode ACode)
{
    if (OnSkipPage)
        OnSkipPage(this, ACode);
}

// Slides the panel between x = 0 and x = -width. It must be shown before it slides in, and when
// sliding out it stays visible until SlideFinished hides it. The start value is the current x, so
// a call in the middle of a slide turns the panel around from where it stands, without a jump; the
// way back then takes the full SlideMs, however short it is.
void TFrame_PreviewControllerPanel::SetControllerPanelVisible(bool AValue)
{
    if (AValue)
        show();
    if (!FSlide) {
        FSlide = new QVariantAnimation(this);
        FSlide->setEasingCurve(QEasingCurve::Linear);
        connect(FSlide, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& AX) { move(qRound(AX.toReal()), y()); });
        connect(FSlide, &QVariantAnimation::finished, this, [this] { SlideFinished(); });
    }
    FSlide->stop();
    FSlide->setDuration(SlideMs);
    FSlide->setStartValue(qreal(x()));
    FSlide->setEndValue(qreal(AValue ? 0 : -width()));
    FSlide->start();
}

bool TFrame_PreviewControllerPanel::IsSliding() const
{
    return FSlide && FSlide->state() == QAbstractAnimation::Running;
}

void TFrame_PreviewControllerPanel::SlideFinished()
{
    // The end position decides: 0 keeps the panel visible and -width hides it. Visibility is
    // settled before OnPositionChange, so its listener sees the final state.
    setVisible(x() == 0);
    if (OnPositionChange)
        OnPositionChange(this, float(x()), 0);
}

// This and the getters below read the controls, not the stored options. While links are always
// shown, the hover getter is true too, even if the stored hover option is false.
bool TFrame_PreviewControllerPanel::IsShowLinkHotArea() const
{
    return Chk_ShowLinks->IsChecked();
}

bool TFrame_PreviewControllerPanel::IsShowLinkHotAreaWihthHover() const
{
    return Chk_ShowLinksWhenHovered->IsChecked();
}

bool TFrame_PreviewControllerPanel::IsShowRemarkWithHover() const
{
    return Chk_ShowRemark->IsChecked();
}

bool TFrame_PreviewControllerPanel::IsShowCommentComs() const
{
    return Chk_ShowCommentComs->IsChecked();
}

TPreviewZoomMode TFrame_PreviewControllerPanel::ZoomMode() const
{
    // Without a selection the index is -1, which counts as PzNoScale.
    return Cmb_DeviceSize->currentIndex() == 1 ? PzFit : PzNoScale;
}

TShellOS TFrame_PreviewControllerPanel::ShellOS() const
{
    return Cmb_OS->currentIndex() == 1 ? SoAndroid : SoIOS;
}

TShellDrawMode TFrame_PreviewControllerPanel::ShellDrawMode() const
{
    // The clamp turns an index of -1, no selection, into entry 0.
    return static_cast<TShellDrawMode>(std::clamp(Cmb_ShellDrawMode->currentIndex(), 0, 2));
}

// =======================================================================================
// the toolbar

TFrm_PreviewTopToolbar::TFrm_PreviewTopToolbar(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("PreviewTopToolbar"));
    setFixedHeight(BarHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    Btn_ShowLeftPanel = NavButton(this, "Btn_ShowLeftPanel", "preview_settings", QStringLiteral("设置"));
    Btn_close = NavButton(this, "Btn_close", "preview_close", QStringLiteral("关闭"));
    // Overrides the 32 pixel button and 20 pixel picture set by NavButton: here the buttons fill
    // the bar's height.
    for (TUXSpeedButton* button : {Btn_ShowLeftPanel, Btn_close}) {
        button->setFixedSize(BarHeight, BarHeight);
        button->SetBitmapSize(32);
    }
    layout->addWidget(Btn_ShowLeftPanel);
    layout->addStretch(1);
    layout->addWidget(Btn_close);
    // Leaves on the press, not on the completed click as the other button does. Disabled stays
    // true after this handler, as nothing in this class sets it back.
    connect(Btn_close, &QAbstractButton::pressed, this, [this] {
        // Nothing else reaches the input hooks until the preview has stopped.
        GetRootUIManger()->Disabled = true;
        if (OnExitPreview)
            OnExitPreview(this);
    });
    connect(Btn_ShowLeftPanel, &QAbstractButton::clicked, this, [this] {
        if (OnShowControllerPanel)
            OnShowControllerPanel(this);
    });
}

void TFrm_PreviewTopToolbar::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Only the buttons take presses; the page under the bar gets the rest.
    if (layout())
        layout()->activate();
    // The mask cuts both painting and mouse input down to the two buttons. It is built from their
    // geometry, so the layout has to be applied first: when the bar grows from 800 to 1000, the
    // close button moves 200 to the right, and a mask from the old geometry would leave it cut
    // away.
    setMask(QRegion(Btn_ShowLeftPanel->geometry()) + QRegion(Btn_close->geometry()));
}
