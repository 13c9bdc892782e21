// The main window's frame: the library panels of the left side and their top-bar buttons,
// the project and help panels of the right side, the layout button that hides and brings
// back both sides, the top bar's parts that need an open project, the interaction panel's
// folding and the layout kept between runs.
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/window/FormMain.h"
#include "app/window/FormMainHelper.h"
#include "app/MainManager.h"
#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/splitter/UXSplitter.h"
#include "controls/tabs/UxTabButtons.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/InteractivePanel.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"
#include "services/ServiceConfig.h"

namespace {

// The help list's role holding the command of an entry of the program's own.
constexpr int KHelpActionRole = Qt::UserRole + 1;

// Widths of the top bar's parts with an open project.
constexpr int KToolbarLeftWidth = 154;
// Also the width that SetProjectUIState gives back on opening a project, after setting it to 0
// without one.
constexpr int KToolbarSearchWidth = 170;
// Two buttons of 64 and the spacing of 2 between them take 130; the stretch in front of them fills
// the rest.
constexpr int KToolbarRightWidth = 162;
// The radio group of the library buttons and of the right-panel buttons.
constexpr int KLibButtonGroup = 4;
// Has to differ from KLibButtonGroup, or checking a right-panel button would uncheck the library
// button and the other way round.
constexpr int KFuncButtonGroup = 5;
// The interaction panel's height when no height is stored.
constexpr int KInteractivePanelDefaultHeight = 180;
constexpr int KHelpItemHeight = 30;
// The least room between the centre part and its neighbours.
constexpr int KCentreGap = 12;

// Runs a procedure on an event of one kind of a widget, leaving the event to it.
class TFrameEventWatch : public QObject {
public:
    // The watched widget is the parent and deletes this object with itself, so callers create one
    // with new and keep no pointer. What AProc captures has to live as long as that widget.
    TFrameEventWatch(QWidget* AWidget, QEvent::Type AType, std::function<void()> AProc)
        : QObject(AWidget), FType(AType), FProc(std::move(AProc))
    {
        AWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // The procedure runs before the widget handles the event. For a resize the new size is
        // already set by then, so the procedure may read it.
        if (AWatched == parent() && AEvent->type() == FType)
            FProc();
        // False passes the event on; true would swallow it, and the widget would miss its own
        // resize or click.
        return false;
    }

private:
    QEvent::Type FType;
    std::function<void()> FProc;
};

// Without margins, the fixed width a caller sets goes entirely to the buttons and the gaps between
// them. Callers reach the row through layout() and rely on its being a QHBoxLayout.
QWidget* MakeToolbarPart(QWidget* AParent, const QString& AName)
{
    auto* part = new QWidget(AParent);
    part->setObjectName(AName);
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    return part;
}

// The button is appended to the layout of APart, which therefore has to have one; the order of the
// calls is the order on the bar.
TUXSpeedButton* MakeTextButton(QWidget* APart, const QString& AName, const QString& APicture, const QString& AText,
                               int AWidth)
{
    auto* button = new TUXSpeedButton(APart);
    button->setObjectName(AName);
    button->setFixedSize(AWidth, 32);
    button->SetBitmapSize(18);
    button->SetBackgroundColor(0xFFFFFFFFu);
    button->SetHoverAlpha(0.18);
    button->SetBitmap(LoadShellPicture(APicture));
    button->SetText(AText);
    button->SetTextVisible(true);
    button->SetLayoutVert(false);
    button->SetTextSize(12);
    button->SetTextColor(0xFFE8EAEDu);
    button->setFocusPolicy(Qt::NoFocus);
    APart->layout()->addWidget(button);
    return button;
}

QLabel* MakePanelTitle(const QString& AName, const QString& AText, QWidget* AParent)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setProperty("class", QStringLiteral("PanelTitle"));
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setFixedHeight(32);
    return label;
}

// AParent needs a layout of its own. The title goes in first, so whatever callers add to the
// panel's layout afterwards stands beneath it.
QWidget* MakeLibPanel(QWidget* AParent, const QString& AName, const QString& ATitleName, const QString& ATitle)
{
    auto* panel = new QWidget(AParent);
    panel->setObjectName(AName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakePanelTitle(ATitleName, ATitle, panel));
    AParent->layout()->addWidget(panel);
    return panel;
}

// Adjust arranges the icons anew when the panel changes its width, and Static keeps the user from
// moving them about inside the list.
TUXListBox* MakeLibList(QWidget* AParent, const QString& AName)
{
    auto* list = new TUXListBox(AParent);
    list->setObjectName(AName);
    list->setFrameShape(QFrame::NoFrame);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    AParent->layout()->addWidget(list);
    return list;
}

bool IsMyLibType(TLibType AKind)
{
    // These three kinds share one panel, Pnl_MyLibs, and one button, Btn_MyLibs; the other kinds
    // have their own.
    return AKind == LtCustomCom || AKind == LtTemplete || AKind == LtImage;
}

} // namespace

// =======================================================================================
// the top bar's parts

void TFrm_Main::BuildToolbarParts(QHBoxLayout* ABar)
{
    // The library buttons: one radio group; the checked one clicked again hides or shows
    // the left panel.
    Lay_Toolbar_Left = MakeToolbarPart(Lay_Top, QStringLiteral("Lay_Toolbar_Left"));
    // Four buttons of 36 with three gaps of 2 need 150, which fits into the 154.
    Lay_Toolbar_Left->setFixedWidth(KToolbarLeftWidth);
    // Field is the address of the window's member, so the loop can store each new button in its
    // own named field.
    struct TLibButtonRow {
        TUXSpeedButton** Field;
        const char* Name;
        const char* Picture;
        const char* Hint;
        TLibType Kind;
    };
    const TLibButtonRow rows[] = {
        {&Btn_Coms, "Btn_Coms", "toolbar_coms", "组件 Ctrl+Tab", LtCom},
        {&Btn_Icons, "Btn_Icons", "toolbar_icons", "图标 Ctrl+Tab", LtIcon},
        {&Btn_MyLibs, "Btn_MyLibs", "toolbar_mylibs", "我的收藏 Ctrl+Tab", LtCustomCom},
        {&Btn_Master, "Btn_Master", "toolbar_master", "母版 Ctrl+Tab", LtMaster},
    };
    for (const TLibButtonRow& row : rows) {
        auto* button = new TUXSpeedButton(Lay_Toolbar_Left);
        button->setObjectName(QLatin1String(row.Name));
        button->setFixedSize(36, 32);
        button->SetBitmapSize(20);
        button->SetBackgroundColor(0xFFFFFFFFu);
        button->SetHoverAlpha(0.18);
        button->SetBitmap(LoadShellPicture(QLatin1String(row.Picture)));
        // The checked picture is found by its name: "toolbar_coms" is paired with
        // "toolbar_coms_checked". A new row therefore needs both pictures.
        button->SetCheckBitmap(LoadShellPicture(QLatin1String(row.Picture) + QStringLiteral("_checked")));
        button->setFocusPolicy(Qt::NoFocus);
        button->SetCanChecked(true);
        button->SetGroupIndex(KLibButtonGroup);
        // Read back by SptButton_OnLibCheckChange to learn which kind was clicked. For Btn_MyLibs,
        // ShowLeftPanel later overwrites it.
        button->setProperty("libType", int(row.Kind));
        button->setProperty("hintText", QString::fromUtf8(row.Hint));
        // The button is captured by value because the handler wants its own type, while the
        // callback passes a QObject.
        button->OnCheckChanged = [this, button](QObject*) { SptButton_OnLibCheckChange(button); };
        Lay_Toolbar_Left->layout()->addWidget(button);
        *row.Field = button;
    }
    // The kind a click on the my-libraries button shows.
    Btn_MyLibs->setProperty("libType", int(LtCustomCom));
    // With the flag set, SptButton_OnLibCheckChange ignores the check made here. Otherwise it
    // would be taken for a user's click and fold the left panel or switch to another one in the
    // middle of building.
    FIsRuningSwitchLeftPanel = true;
    Btn_Coms->SetIsChecked(true);
    FIsRuningSwitchLeftPanel = false;
    ABar->addSpacing(12);
    ABar->addWidget(Lay_Toolbar_Left);
    ABar->addSpacing(8);

    // The search box over the current library and the copies edit.
    Lay_Toolbar_Search = MakeToolbarPart(Lay_Top, QStringLiteral("Lay_Toolbar_Search"));
    Lay_Toolbar_Search->setFixedWidth(KToolbarSearchWidth);
    static_cast<QHBoxLayout*>(Lay_Toolbar_Search->layout())->setSpacing(6);
    ABar->addWidget(Lay_Toolbar_Search);
    // Takes up the free room, so the right part and the layout button stay at the right edge of
    // the bar.
    ABar->addStretch(1);

    // The centre part: the preview buttons and sharing, over the middle of the work area.
    Lay_Toolbar_center = MakeToolbarPart(Lay_Top, QStringLiteral("Lay_Toolbar_center"));

    // The right-panel buttons: a radio group as well.
    Lay_Toolbar_Right = MakeToolbarPart(Lay_Top, QStringLiteral("Lay_Toolbar_Right"));
    Lay_Toolbar_Right->setFixedWidth(KToolbarRightWidth);
    // Added before the buttons, which pushes them to the right end of their part.
    static_cast<QHBoxLayout*>(Lay_Toolbar_Right->layout())->addStretch(1);
    Btn_Project = MakeTextButton(Lay_Toolbar_Right, QStringLiteral("Btn_Project"), QStringLiteral("toolbar_project"),
                                 QStringLiteral("项目"), 64);
    Btn_Help = MakeTextButton(Lay_Toolbar_Right, QStringLiteral("Btn_Help"), QStringLiteral("toolbar_help"),
                              QStringLiteral("帮助"), 64);
    // The handlers are set once both buttons exist, since SpdButton_OnFuncCheckChange tells them
    // apart by comparing with Btn_Help.
    for (TUXSpeedButton* button : {Btn_Project, Btn_Help}) {
        button->SetCanChecked(true);
        button->SetGroupIndex(KFuncButtonGroup);
        button->OnCheckChanged = [this, button](QObject*) { SpdButton_OnFuncCheckChange(button); };
    }
    Btn_Project->SetCheckBitmap(LoadShellPicture(QStringLiteral("toolbar_project_checked")));
    Btn_Help->SetCheckBitmap(LoadShellPicture(QStringLiteral("toolbar_help_checked")));
    ABar->addWidget(Lay_Toolbar_Right);

    // The layout button: hides both side panels, or brings back the ones shown before.
    Btn_LayExpand = new TUXSpeedButton(Lay_Top);
    Btn_LayExpand->setObjectName(QStringLiteral("Btn_LayExpand"));
    Btn_LayExpand->setFixedSize(36, 32);
    Btn_LayExpand->SetBitmapSize(20);
    Btn_LayExpand->SetBackgroundColor(0xFFFFFFFFu);
    Btn_LayExpand->SetHoverAlpha(0.18);
    Btn_LayExpand->setFocusPolicy(Qt::NoFocus);
    connect(Btn_LayExpand, &QAbstractButton::clicked, this, [this] { OnLayBtnMouseUp(); });
    ABar->addWidget(Btn_LayExpand);
    ABar->addSpacing(10);

    // A double click on the bar itself toggles full screen.
    new TFrameEventWatch(Lay_Top, QEvent::MouseButtonDblClick, [this] {
        // The state is tested at the moment of the double click, not when the watch is made.
        if (GetAppStatusManager()->AppStatus() == asNormal)
            ActFullScreenExecute();
    });
}

TUXSpeedButton* TFrm_Main::LibButton(TLibType AKind) const
{
    // Three kinds lead to the one my-libraries button. The return after the switch serves values
    // outside the enumeration; callers check for null.
    switch (AKind) {
    case LtCom:
        return Btn_Coms;
    case LtIcon:
        return Btn_Icons;
    case LtCustomCom:
    case LtTemplete:
    case LtImage:
        return Btn_MyLibs;
    case LtMaster:
        return Btn_Master;
    }
    return nullptr;
}

QWidget* TFrm_Main::ToolbarPart(const QString& AName) const
{
    // Knows these four parts and no other widget of the bar; a part not built yet is skipped.
    for (QWidget* part : {Lay_Toolbar_Left, Lay_Toolbar_Search, Lay_Toolbar_center, Lay_Toolbar_Right})
        if (part && part->objectName() == AName)
            return part;
    return nullptr;
}

QWidget* TFrm_Main::LibPanel(TLibType AKind) const
{
    // Mirrors LibButton: a kind added there needs its panel here as well, or ShowLeftPanel would
    // hide the panels and show none.
    switch (AKind) {
    case LtCom:
        return Pnl_Coms;
    case LtIcon:
        return Pnl_Icons;
    case LtCustomCom:
    case LtTemplete:
    case LtImage:
        return Pnl_MyLibs;
    case LtMaster:
        return Pnl_Master;
    }
    return nullptr;
}

void TFrm_Main::Lay_WorkAreaResize()
{
    // The centre part is in no layout, so its size and place are worked out here and have to be
    // renewed whenever the work area or the neighbouring parts change.
    if (!Lay_Toolbar_center || !FWorkAreaHolder)
        return;
    int width = 0;
    int height = 0;
    // isVisibleTo asks whether a child would show if the part did, so the measurement is also
    // right while the part itself is hidden.
    for (QWidget* child : Lay_Toolbar_center->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(Lay_Toolbar_center)) {
            width += child->width();
            height = std::max(height, child->height());
        }
    const int spacing = Lay_Toolbar_center->layout()->spacing();
    int shown = 0;
    for (QWidget* child : Lay_Toolbar_center->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        shown += child->isVisibleTo(Lay_Toolbar_center) ? 1 : 0;
    // One gap fewer than the visible children: three children with a spacing of 2 add 4. The lower
    // bound keeps an empty part from getting a negative width.
    width += std::max(0, shown - 1) * spacing;
    Lay_Toolbar_center->setFixedSize(width, std::max(height, 1));
    // A work area 1000 wide and a part 300 wide give x = 350. A part wider than the work area
    // gives a negative x, which the limits below may correct.
    const int x = int(RoundHalfEven((FWorkAreaHolder->width() - width) / 2.0));
    // The position goes from the work area to the window and from there to the bar, because holder
    // and bar lie in different branches and share the window as ancestor.
    const QPoint at = FWorkAreaHolder->mapTo(this, QPoint(x, 0));
    int left = Lay_Top->mapFrom(this, at).x();
    // On a narrow window the part keeps clear of the search part and the right part.
    if (Lay_Toolbar_Right->isVisible() && left + width > Lay_Toolbar_Right->x() - KCentreGap)
        left = Lay_Toolbar_Right->x() - KCentreGap - width;
    // Tested after the right part, so this side wins when there is no room for both. With the
    // search part ending at 400, the right part at 600 and a width of 300, the first test gives
    // 288 and this one moves it to 412.
    if (Lay_Toolbar_Search->isVisible() && left < Lay_Toolbar_Search->geometry().right() + KCentreGap)
        left = Lay_Toolbar_Search->geometry().right() + KCentreGap;
    Lay_Toolbar_center->move(left, (Lay_Top->height() - Lay_Toolbar_center->height()) / 2);
    // Without a layout to keep them apart, the part may overlap its siblings; raising it keeps its
    // buttons on top.
    Lay_Toolbar_center->raise();
}

// =======================================================================================
// the left side

void TFrm_Main::BuildLibPanels()
{
    Pnl_Icons = MakeLibPanel(Lay_LeftPanel, QStringLiteral("Pnl_Icons"), QStringLiteral("Lbl_IconsTitle"),
                             QStringLiteral("图标"));
    MakeLibList(Pnl_Icons, QStringLiteral("lst_Icons"));

    Pnl_MyLibs = MakeLibPanel(Lay_LeftPanel, QStringLiteral("Pnl_MyLibs"), QStringLiteral("Lab_libs"),
                              QStringLiteral("我的收藏"));
    CustomLibTabBar = new TUxTabButtonBar(Pnl_MyLibs);
    CustomLibTabBar->setObjectName(QStringLiteral("CustomLibTabBar"));
    // Three tabs in one comma-separated text. Their order has to match the icons below and the
    // kinds array in OnChange, since tabs are told apart by index alone.
    CustomLibTabBar->SetText(QStringLiteral("组件,模板,图片"));
    CustomLibTabBar->IconItems() = {LoadShellPicture(QStringLiteral("lib_fav_com")),
                                    LoadShellPicture(QStringLiteral("lib_fav_templete")),
                                    LoadShellPicture(QStringLiteral("lib_fav_image"))};
    // IconItems was changed in place through a reference, so the bar has to be told to take over
    // the new pictures.
    CustomLibTabBar->UpdateIcons();
    CustomLibTabBar->setFixedHeight(26);
    CustomLibTabBar->SetColor(0xFFFFFFFFu);
    CustomLibTabBar->SetBorderColor(0xFFD0D4D9u);
    CustomLibTabBar->SetTextColor(0xFF4A4A4Au);
    CustomLibTabBar->SetRadius(3);
    auto* tabRow = new QWidget(Pnl_MyLibs);
    auto* tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(5, 4, 5, 4);
    tabLayout->addWidget(CustomLibTabBar, 0, Qt::AlignLeft);
    Pnl_MyLibs->layout()->addWidget(tabRow);
    // Wraps each list in a widget of its own, so ShowLeftPanel can show one of the three and hide
    // the others under the shared title and tab bar.
    const auto addRectangle = [this](const QString& AName, const QString& AList) {
        auto* rectangle = new QWidget(Pnl_MyLibs);
        rectangle->setObjectName(AName);
        auto* layout = new QVBoxLayout(rectangle);
        layout->setContentsMargins(0, 0, 0, 0);
        MakeLibList(rectangle, AList);
        Pnl_MyLibs->layout()->addWidget(rectangle);
        return rectangle;
    };
    Rectangle_MyLibs_CustomLib =
        addRectangle(QStringLiteral("Rectangle_MyLibs_CustomLib"), QStringLiteral("Lst_CustomComs"));
    Rectangle_MyLibs_Template =
        addRectangle(QStringLiteral("Rectangle_MyLibs_Template"), QStringLiteral("Lst_Templetes"));
    Rectangle_MyLibs_Images = addRectangle(QStringLiteral("Rectangle_MyLibs_Images"), QStringLiteral("Lst_Images"));
    CustomLibTabBar->OnChange = [this](QObject*) {
        static const TLibType kinds[] = {LtCustomCom, LtTemplete, LtImage};
        const int index = CustomLibTabBar->SelectedIndex();
        // ShowLeftPanel selects the tab itself while the flag is set; such a change is not a
        // user's choice and is dropped. An index outside 0 to 2, such as no selection, is dropped
        // as well.
        if (index >= 0 && index < 3 && !FIsRuningSwitchLeftPanel)
            ShowLeftPanel(kinds[index]);
    };

    Pnl_Master = MakeLibPanel(Lay_LeftPanel, QStringLiteral("Pnl_Master"), QStringLiteral("Lab_MasterTitle"),
                              QStringLiteral("母版"));
    // Called once Pnl_Master and its layout exist.
    BuildMasterPanel();

    // The panels keep the left panel's width; the tab bar follows narrow panels.
    new TFrameEventWatch(Lay_LeftPanel, QEvent::Resize, [this] { Lay_LeftPanelResize(); });
}

void TFrm_Main::ShowLeftPanel(TLibType AKind)
{
    // Checking a button and selecting a tab below can call back into this method; the flag stops
    // that second round before it changes anything.
    if (FIsRuningSwitchLeftPanel)
        return;
    FIsRuningSwitchLeftPanel = true;
    QWidget* shown = LibPanel(AKind);
    // A panel not built yet is skipped. If the kind has no panel, shown is null and the existing
    // panels are all hidden.
    for (QWidget* panel : {Pnl_Coms, Pnl_Icons, Pnl_MyLibs, Pnl_Master})
        if (panel)
            panel->setVisible(panel == shown);
    // Keeps the button in step when the change came from the keyboard or a tab instead of a click.
    if (TUXSpeedButton* button = LibButton(AKind); button && !button->IsChecked())
        button->SetIsChecked(true);
    if (IsMyLibType(AKind)) {
        // The button remembers the kind shown last. After images and a detour to the icons, a
        // click on it brings back the images, not the components.
        Btn_MyLibs->setProperty("libType", int(AKind));
        Rectangle_MyLibs_CustomLib->setVisible(AKind == LtCustomCom);
        Rectangle_MyLibs_Template->setVisible(AKind == LtTemplete);
        Rectangle_MyLibs_Images->setVisible(AKind == LtImage);
        // Relies on LtCustomCom, LtTemplete and LtImage being consecutive, in the order of the
        // tabs: they give 0, 1 and 2.
        CustomLibTabBar->SetSelectedIndex(int(AKind) - int(LtCustomCom));
        FOldMyLibType = AKind;
    }
    // Set before the search is set up again below, and compared by SptButton_OnLibCheckChange to
    // tell a second click on the same library from a switch.
    FCurrentLibType = AKind;
    FIsRuningSwitchLeftPanel = false;
    SetupQuickSearch();
}

void TFrm_Main::ActRightSwitchLibExecute()
{
    // Goes round from components to icons, my libraries, master and back to components. The three
    // my-libraries kinds count as one stop, so the round does not pass through its tabs.
    switch (FCurrentLibType) {
    case LtCom:
        ShowLeftPanel(LtIcon);
        break;
    case LtIcon:
        // Returns to the tab used last, or to the custom components if none has been shown so far.
        ShowLeftPanel(IsMyLibType(FOldMyLibType) ? FOldMyLibType : LtCustomCom);
        break;
    case LtCustomCom:
    case LtTemplete:
    case LtImage:
        ShowLeftPanel(LtMaster);
        break;
    case LtMaster:
        ShowLeftPanel(LtCom);
        break;
    }
}

void TFrm_Main::SptButton_OnLibCheckChange(TUXSpeedButton* ASender)
{
    // The button that loses its check in the group reports a change too; only the one that is
    // checked now counts.
    if (FIsRuningSwitchLeftPanel || !ASender->IsChecked())
        return;
    const auto kind = TLibType(ASender->property("libType").toInt());
    // The same library folds or unfolds the side. Another one is shown first and the side is
    // unfolded after that, so a folded side does not open on the old library.
    if (kind == FCurrentLibType)
        SetLeftPanelHidden(!FLeftPanelHidden);
    else {
        ShowLeftPanel(kind);
        if (FLeftPanelHidden)
            SetLeftPanelHidden(false);
    }
    // A click is the user's own choice of layout, and OnLayBtnMouseUp later brings back what is
    // stored here.
    RememberPanelLayout();
}

// =======================================================================================
// the right side

void TFrm_Main::BuildHelpPanel()
{
    Pnl_Help = new QWidget(Lay_RightPanel);
    Pnl_Help->setObjectName(QStringLiteral("Pnl_Help"));
    auto* layout = new QVBoxLayout(Pnl_Help);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakePanelTitle(QStringLiteral("Lbl_HelpTitle"), QStringLiteral("帮助"), Pnl_Help));
    ListBox_Help = new QListWidget(Pnl_Help);
    ListBox_Help->setObjectName(QStringLiteral("ListBox_Help"));
    ListBox_Help->setFrameShape(QFrame::NoFrame);
    ListBox_Help->setCursor(Qt::PointingHandCursor);
    ListBox_Help->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; } QListWidget::item { padding-left: 10px; color: #2F5F9E; "
        "border-bottom: 1px solid #ECECEC; } QListWidget::item:hover { background: #EAF2FC; }"));
    connect(ListBox_Help, &QListWidget::itemClicked, this, [this](QListWidgetItem* AItem) {
        // An entry of the program's own (no service) runs its command; an article opens.
        if (const QString name = AItem->data(KHelpActionRole).toString(); !name.isEmpty()) {
            // An entry with a command name ends here even if no such action is registered; it
            // holds no link to open.
            if (TAcrossAction* action = FActions.value(name))
                action->trigger();
            return;
        }
        OpenExternalLink(AItem->data(Qt::UserRole).toString());
    });
    layout->addWidget(ListBox_Help, 1);
    // The busy bar while the list is asked for.
    auto* indicator = new QProgressBar(Pnl_Help);
    indicator->setObjectName(QStringLiteral("AniIndicator_Help_Loading"));
    // A range from 0 to 0 makes QProgressBar show movement instead of a percentage.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedHeight(4);
    indicator->hide();
    AniIndicator_Help_Loading = indicator;
    layout->addWidget(indicator);
    // The two links to the maker's site.
    auto* links = new QWidget(Pnl_Help);
    links->setObjectName(QStringLiteral("Lay_HelpLinks"));
    auto* row = new QHBoxLayout(links);
    row->setContentsMargins(10, 8, 10, 10);
    // The path is captured by value and the site's address is read at the click, not when the
    // panel is built.
    const auto addLink = [links, row](const QString& AName, const QString& AText, const QString& APath) {
        auto* label = new QLabel(AText, links);
        label->setObjectName(AName);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("color: #2F80ED;"));
        // The label has no click signal of its own, so the release of the mouse button stands in
        // for it. The watch belongs to the label and goes with it.
        new TFrameEventWatch(label, QEvent::MouseButtonRelease, [APath] {
            const QString site = TServiceConfig::WebSiteURL();
            if (!site.isEmpty())
                OpenExternalLink(site + APath);
        });
        row->addWidget(label);
        return label;
    };
    addLink(QStringLiteral("Uxlbl_report"), QStringLiteral("[ 提交需求 ]"), QStringLiteral("/report"));
    row->addStretch(1);
    addLink(QStringLiteral("Uxlbl_support"), QStringLiteral("[ 常见问题 ]"), QStringLiteral("/support"));
    // The links lead to the site only when one is set.
    links->setVisible(TServiceConfig::HasWebSite());
    layout->addWidget(links);
    Lay_RightPanel->layout()->addWidget(Pnl_Help);
    // Hidden from the start; ShowRightPanel shows it, and that call also loads its list.
    Pnl_Help->hide();
}

void TFrm_Main::ShowRightPanel(int AKind)
{
    // Kind 0 is the project panel and 1 the help panel. Both have to be built before the first
    // call, as neither is tested for null.
    Pnl_Project->setVisible(AKind == 0);
    Pnl_Help->setVisible(AKind == 1);
    FCurrentFuncPanelType = AKind;
    TUXSpeedButton* button = AKind == 0 ? Btn_Project : Btn_Help;
    if (button && !button->IsChecked()) {
        // The old value is put back instead of plain false: if the flag was already set by a
        // caller, clearing it here would let that caller's remaining changes pass for clicks. The
        // left side's flag serves the right side too.
        const bool running = FIsRuningSwitchLeftPanel;
        FIsRuningSwitchLeftPanel = true;
        button->SetIsChecked(true);
        FIsRuningSwitchLeftPanel = running;
    }
    if (AKind == 1)
        LoadHelpLinks();
}

void TFrm_Main::LoadHelpLinks()
{
    // A filled list is kept, so the service is asked once. After a failure, or an answer without a
    // usable link, the list is still empty and the next showing asks again.
    if (ListBox_Help->count() > 0 || FHelpLinksLoading)
        return;
    // Without a service the panel offers what works without one.
    if (!TServiceConfig::IsConfigured()) {
        for (const char* name : {"Act_shortCuts", "Act_About"}) {
            TAcrossAction* action = FActions.value(QLatin1String(name));
            if (!action)
                continue;
            // The menu caption's dots are dropped from a copy of the text; the action keeps its
            // own. Passing the list as parent also appends the item.
            auto* item = new QListWidgetItem(QString(action->text()).remove(QStringLiteral("...")), ListBox_Help);
            item->setData(KHelpActionRole, QLatin1String(name));
            item->setSizeHint(QSize(0, KHelpItemHeight));
        }
        return;
    }
    // Set before the request goes out, so switching away and back while it runs does not send a
    // second one.
    FHelpLinksLoading = true;
    AniIndicator_Help_Loading->show();
    // The answer may arrive after the window is gone. The pointer is then null and both callbacks
    // return without touching a member.
    const QPointer<TFrm_Main> self(this);
    DoRequestHelpLinkResource(
        this,
        [self](const QList<THelpEntity>& AList) {
            if (!self)
                return;
            self->FHelpLinksLoading = false;
            self->AniIndicator_Help_Loading->hide();
            self->ListBox_Help->clear();
            for (const THelpEntity& entity : AList) {
                // Only web addresses become items.
                const QString scheme = QUrl(entity.Link).scheme().toLower();
                // The scheme is compared in lower case. A link without a scheme, or with one such
                // as "file", gets no item.
                if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                    continue;
                auto* item = new QListWidgetItem(entity.Title, self->ListBox_Help);
                item->setData(Qt::UserRole, entity.Link);
                item->setToolTip(entity.Link);
                item->setSizeHint(QSize(0, KHelpItemHeight));
            }
        },
        [self](const QString&) {
            if (!self)
                return;
            // Both callbacks have to clear the flag; if it stayed set after a failure, the list
            // could not be asked for again while the window lives. The error text is not shown.
            self->FHelpLinksLoading = false;
            self->AniIndicator_Help_Loading->hide();
        });
}

void TFrm_Main::SpdButton_OnFuncCheckChange(TUXSpeedButton* ASender)
{
    // Works as on the left side: the button that loses its check and changes made under the flag
    // are ignored.
    if (FIsRuningSwitchLeftPanel || !ASender->IsChecked())
        return;
    const int kind = ASender == Btn_Help ? 1 : 0;
    // A second click on the shown panel's button folds or unfolds the right side; the other button
    // switches the panel and unfolds the side if needed.
    if (kind == FCurrentFuncPanelType)
        SetRightPanelHidden(!FRightPanelHidden);
    else {
        ShowRightPanel(kind);
        if (FRightPanelHidden)
            SetRightPanelHidden(false);
    }
    RememberPanelLayout();
}

// =======================================================================================
// the layout button and the layout kept

void TFrm_Main::UpdateLayoutButton()
{
    if (!Btn_LayExpand)
        return;
    const bool anyShown = !FLeftPanelHidden || !FRightPanelHidden;
    // Tag 1 means the next click hides, 0 that it brings the sides back. One side still showing is
    // enough for 1.
    Btn_LayExpand->setProperty("Tag", anyShown ? 1 : 0);
    Btn_LayExpand->SetBitmap(
        LoadShellPicture(anyShown ? QStringLiteral("layout_fold") : QStringLiteral("layout_expand")));
    GetHintManager()->SetHint(Btn_LayExpand, anyShown ? QStringLiteral("隐藏侧边栏") : QStringLiteral("显示侧边栏"));
}

void TFrm_Main::OnLayBtnMouseUp()
{
    // Tag and the real state both have to say that something is shown. The remembered layout is
    // deliberately not renewed on this path, since it holds what the next click restores.
    if (Btn_LayExpand->property("Tag").toInt() == 1 && (!FLeftPanelHidden || !FRightPanelHidden)) {
        SetLeftPanelHidden(true);
        SetRightPanelHidden(true);
        return;
    }
    bool left = FPanelLayRec.LeftVisible;
    bool right = FPanelLayRec.RightVisible;
    // If the user folded both sides with their own buttons, both are remembered as hidden. Showing
    // both then keeps the click from having no effect.
    if (!left && !right)
        left = right = true;
    SetLeftPanelHidden(!left);
    SetRightPanelHidden(!right);
}

void TFrm_Main::RememberPanelLayout()
{
    // Stored as visible, the opposite of the two hidden flags; mixing them up would restore the
    // wrong sides.
    FPanelLayRec.LeftVisible = !FLeftPanelHidden;
    FPanelLayRec.RightVisible = !FRightPanelHidden;
}

void TFrm_Main::SetInteractivePanelExpanded(bool AExpanded, bool ASave)
{
    if (!FWorkSplitter || !FInteractivePanel)
        return;
    TAppOption& option = GetAppOption();
    const QString section = QStringLiteral("app");
    // The folded height: just the title bar stays in view.
    int height = FInteractivePanel->TitleBarHeight();
    // Unfolding takes the stored height, or 180 without one. Folding stores the present height
    // first, but only if the panel was still expanded; a second fold would otherwise store the
    // title bar's height.
    if (AExpanded)
        height = option.Read(QStringLiteral("interactivePanelHeight"), KInteractivePanelDefaultHeight, section).toInt();
    else if (ASave && FIsInteractvePanelExpanded)
        option.Write(QStringLiteral("interactivePanelHeight"), FInteractivePanel->height(), section);
    if (ASave)
        option.Write(QStringLiteral("interactivePanelExpanded"), AExpanded, section);
    // Changed after the test above, which needs the old state.
    FIsInteractvePanelExpanded = AExpanded;
    const QList<int> sizes = FWorkSplitter->sizes();
    // The sum of both parts stays the same while the border moves. With a total of 700 and a
    // height of 180 they become 520 and 180; a height above the total leaves 0 for the page area.
    // Without two parts, the splitter's own height stands in for the sum.
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : FWorkSplitter->height();
    FWorkSplitter->setSizes({std::max(0, total - height), height});
    if (FPageWorker)
        FPageWorker->ResetChildLayout();
}

void TFrm_Main::InitInteractivePanelFolding()
{
    // The bar is looked up by index 1, the one between the two parts. Without a splitter there is
    // nothing to watch.
    if (TUXSplitter* bar = FWorkSplitter ? FWorkSplitter->Splitter(1) : nullptr)
        new TFrameEventWatch(bar, QEvent::MouseButtonDblClick, [this] {
            if (GetAppStatusManager()->AppStatus() == asNormal)
                SetInteractivePanelExpanded(!FIsInteractvePanelExpanded, true);
        });
    // The panel as the last run left it.
    FIsInteractvePanelExpanded = true;
    // Neither call saves, since the values have just come from the options. A missing height is
    // read as 0, which fails the test against the title bar, and the splitter keeps the sizes it
    // has.
    if (!GetAppOption().Read(QStringLiteral("interactivePanelExpanded"), true, QStringLiteral("app")).toBool())
        SetInteractivePanelExpanded(false, false);
    else if (const int height =
                 GetAppOption().Read(QStringLiteral("interactivePanelHeight"), 0, QStringLiteral("app")).toInt();
             height > FInteractivePanel->TitleBarHeight())
        SetInteractivePanelExpanded(true, false);
}

void TFrm_Main::SaveInterfaceState()
{
    StoreLayout();
    TAppOption& option = GetAppOption();
    const QString section = QStringLiteral("app");
    // The folded state is written in any case; the height only while the panel is expanded, shown
    // and taller than its title bar, so that a folded panel does not overwrite the height to
    // return to.
    option.Write(QStringLiteral("interactivePanelExpanded"), FIsInteractvePanelExpanded, section);
    // The panel is gone with the work area once the project closed: its height is kept.
    if (FIsInteractvePanelExpanded && FInteractivePanel && FInteractivePanel->isVisibleTo(FWorkSplitter) &&
        FInteractivePanel->height() > FInteractivePanel->TitleBarHeight())
        option.Write(QStringLiteral("interactivePanelHeight"), FInteractivePanel->height(), section);
}

// =======================================================================================
// without and with a project

void TFrm_Main::SetProjectUIState(bool AOpen)
{
    Btn_MyLibs->setEnabled(AOpen);
    // The parts are used without a null test, so BuildToolbarParts has to have run before this
    // method.
    for (QWidget* part : {Lay_Toolbar_Left, Lay_Toolbar_Search, Lay_Toolbar_Right}) {
        part->setVisible(AOpen);
        part->setEnabled(AOpen);
    }
    // Without a project the three parts shrink to 0 besides being hidden; with one they get back
    // the widths they were built with.
    Lay_Toolbar_Left->setFixedWidth(AOpen ? KToolbarLeftWidth : 0);
    Lay_Toolbar_Search->setFixedWidth(AOpen ? KToolbarSearchWidth : 0);
    Lay_Toolbar_Right->setFixedWidth(AOpen ? KToolbarRightWidth : 0);
    Lay_Toolbar_center->setVisible(AOpen);
    Lay_Toolbar_center->setEnabled(AOpen);
    // Without a project the my-libraries panel gives way to the components.
    if (!AOpen && Btn_MyLibs->IsChecked())
        ShowLeftPanel(LtCom);
    // The worker is tested before its parameters are read, and the button appears only for a
    // project on a mobile platform.
    if (Btn_Tethering)
        Btn_Tethering->setVisible(AOpen && FPageWorker && FPageWorker->ProjectParams().IsMobilePlatform());
    UpdateZoomBox();
    // Last, because it measures visible children and reads the neighbours' visibility and place,
    // which the steps above have just changed.
    Lay_WorkAreaResize();
}
