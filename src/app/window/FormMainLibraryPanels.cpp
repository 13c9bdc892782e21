// The main window's library panels: the lists of my components, templates and images (and
// the icons) filled from their library groups, their columns, the mouse on them (a press
// readies the page for a drop, a click on an icon gives it to the selection), the icon
// preview, the panels' menus and library choices (create, import, batch import, export,
// delete, sort), the assets' rename and delete, and the search box over the library shown.

#include "app/window/FormMain.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/MainManager.h"
#include "app/libraries/IconZoomer.h"
#include "app/libraries/QuickSearchAdapter.h"
#include "app/libraries/VantIconTagPanel.h"
#include "app/libraries/VantLibraryMenus.h"
#include "assets/VantComAssets.h"
#include "assets/icons/VantIconAssets.h"
#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/pictures/VantAlarmIcon.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantIconKinds.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/text/VantPointyButton.h"
#include "components/VantGroup.h"
#include "controls/AcrossAction.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/dialogs/Alert.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/drawer/VantDrawer.h"
#include "controls/listitems/ListItemStyles.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageItem.h"
#include "project/upgrades/ComDataUpdate.h"

namespace {

// Fits the bar's 24 pixel buttons between its upper and lower margins: 2 + 24 + 2 = 28.
constexpr int KLibBarHeight = 28;

// The platform's name as the lists show it: without its two-letter prefix.
QString PlatformCaption(TVantPlatform APlatform)
{
    switch (APlatform) {
    case MtMobile:
        return QStringLiteral("Mobile");
    case MtPad:
        return QStringLiteral("Pad");
    case MtDesktop:
        return QStringLiteral("Desktop");
    case MtWeb:
        return QStringLiteral("Web");
    case MtBlank:
        return QStringLiteral("Blank");
    }
    // Reached only by a value outside the enumerators above; the list would then show empty
    // brackets after the title.
    return QString();
}

// Gives the icon through the kind's own setter; false for a kind without icon.
bool SetComponentIcon(TVantComponent* ACom, TVantIconAsset* AIcon)
{
    // The first cast that matches wins, so a kind derived from another one in this chain has to be
    // tested before its base.
    if (auto* icon = dynamic_cast<TVantIcon*>(ACom))
        icon->SetIconAsset(AIcon);
    else if (auto* iconButton = dynamic_cast<TVantIconButton*>(ACom))
        iconButton->SetIconAsset(AIcon);
    else if (auto* iconLabel = dynamic_cast<TVantIconLabel*>(ACom))
        iconLabel->SetIconAsset(AIcon);
    else if (auto* alarm = dynamic_cast<TVantAlarmIcon*>(ACom))
        alarm->SetIconAsset(AIcon);
    else if (auto* pointy = dynamic_cast<TVantPointyButton*>(ACom))
        pointy->SetIconAsset(AIcon);
    else if (auto* button = dynamic_cast<TVantButton*>(ACom))
        button->SetIconAsset(AIcon);
    else
        return false;
    return true;
}

// These are the kinds whose libraries the user creates, imports, exports and deletes. Icons,
// masters and basic components are not among them, so the commands that change a library or its
// assets test this first.
bool IsMyLibKind(TLibType AKind)
{
    return AKind == LtCustomCom || AKind == LtTemplete || AKind == LtImage;
}

// Hands a watched widget's events to a handler; the handler's answer stops them.
class TLibEventWatch : public QObject {
public:
    // The watch becomes a child of the widget it watches and is destroyed with it, which is why
    // callers create it with a bare new and keep no pointer. Whatever the handler captures has to
    // live as long as the widget.
    TLibEventWatch(QObject* AWatched, std::function<bool(QEvent*)> AHandler)
        : QObject(AWatched), FHandler(std::move(AHandler))
    {
        AWatched->installEventFilter(this);
    }

protected:
    // The handler is called without a test, so an empty function must not be passed to the
    // constructor.
    bool eventFilter(QObject*, QEvent* AEvent) override { return FHandler(AEvent); }

private:
    std::function<bool(QEvent*)> FHandler;
};

// Makes one button for a library bar. The caller places it in a layout and sets its width; the
// height is fixed here and the bar's height depends on it.
TUXSpeedButton* MakeLibBarButton(QWidget* AParent, const QString& AName, const QString& APicture)
{
    auto* button = new TUXSpeedButton(AParent);
    button->setObjectName(AName);
    button->SetBitmap(LoadShellPicture(APicture));
    button->SetBitmapSize(16);
    button->setFixedHeight(24);
    // A click leaves the keyboard focus where it was, for example in the editor pane.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// =======================================================================================
// building

TUXListBox* TFrm_Main::LibList(TLibType AKind) const
{
    // The lists are looked up by object name at each call, so the names below must match those
    // given where the lists are built. A missing panel or list gives null, which callers have to
    // expect.
    const auto find = [](QWidget* APanel, const char* AName) {
        return APanel ? APanel->findChild<TUXListBox*>(QLatin1String(AName)) : nullptr;
    };
    switch (AKind) {
    case LtIcon:
        return find(Pnl_Icons, "lst_Icons");
    case LtCustomCom:
        return find(Rectangle_MyLibs_CustomLib, "Lst_CustomComs");
    case LtTemplete:
        return find(Rectangle_MyLibs_Template, "Lst_Templetes");
    case LtImage:
        return find(Rectangle_MyLibs_Images, "Lst_Images");
    case LtMaster:
        return find(Pnl_Master, "Lst_Master");
    case LtCom:
        return Lst_BasicComs;
    }
    return nullptr;
}

// Basic components and masters have no library group and give null. The groups belong to the
// window, so a pointer from here is good only until FinalizeLibraries() or, for icons,
// FinalizeIconLibraries() has run.
TVantAssetLibGroup* TFrm_Main::LibGroup(TLibType AKind) const
{
    switch (AKind) {
    case LtCustomCom:
        return FComAssetLibGroup.get();
    case LtTemplete:
        return FTemplateAssetLibGroup.get();
    case LtImage:
        return FImageAssetLibGroup.get();
    case LtIcon:
        return IconLibGroup();
    case LtCom:
    case LtMaster:
        break;
    }
    return nullptr;
}

// Icons have a group but no bar with a choice button, so the result can be null even where
// LibGroup() gives a group.
TUXSpeedButton* TFrm_Main::LibChoiceButton(TLibType AKind) const
{
    switch (AKind) {
    case LtCustomCom:
        return Btn_SelectCustomLib;
    case LtTemplete:
        return Btn_TemplateLibGroup;
    case LtImage:
        return Btn_ImageLibGroup;
    default:
        return nullptr;
    }
}

TUXSpeedButton* TFrm_Main::LibMenuButton(TLibType AKind) const
{
    switch (AKind) {
    case LtCustomCom:
        return Btn_CustomLibMenu;
    case LtTemplete:
        return Btn_TemplateMenu;
    case LtImage:
        return Btn_ImageLibMenu;
    default:
        return nullptr;
    }
}

// Builds the helpers first, then the bars and lists, then hooks the groups, and fills the lists at
// the end. The library groups must exist already: the search adapter takes them here, and a group
// missing at this point gets no hooks, so its list would not follow later changes.
void TFrm_Main::InitLibraryPanels()
{
    // The menus of the panels' buttons.
    FLibMenuHelper = new TVantLibraryMenuHelper(this);
    FLibMenuHelper->OnControlClick = [this](TLibType AKind, TControlMenuType AType) {
        LibControlMenuClick(AKind, AType);
    };
    FLibMenuHelper->OnSelLibClick = [this](TLibType AKind, int AIndex) { LibSelectMenuClick(AKind, AIndex); };
    // A sort choice is turned into a menu command, so it shares the masters' branch and the
    // closing refresh of LibControlMenuClick().
    FLibMenuHelper->OnSortClick = [this](TLibType AKind, TAssetSortType ASort) {
        LibControlMenuClick(AKind, ASort == stName ? MtSortName : MtSortDate);
    };
    // The search box's source over the libraries.
    FQuickSearchAdapter = std::make_unique<TQuickSearchAdapter>();
    FQuickSearchAdapter->SetComSource(ComModelManager());
    for (TLibType kind : {LtIcon, LtCustomCom, LtTemplete, LtImage})
        FQuickSearchAdapter->SetGroup(kind, LibGroup(kind));
    // The icon preview, over everything, letting the mouse through.
    FIconZoomer = new TIconZoomer(this);
    InitIconTagPanel();

    // A bar over each of my libraries' lists: the library choice and the menu.
    const struct {
        TLibType Kind;
        QWidget* Rectangle;
        // The address of the window's member: the loop stores the new button through it, and
        // LibChoiceButton() hands that button out later. Menu works in the same way.
        TUXSpeedButton** Choice;
        const char* ChoiceName;
        TUXSpeedButton** Menu;
        const char* MenuName;
    } bars[] = {
        {LtCustomCom, Rectangle_MyLibs_CustomLib, &Btn_SelectCustomLib, "Btn_SelectCustomLib", &Btn_CustomLibMenu,
         "Btn_CustomLibMenu"},
        {LtTemplete, Rectangle_MyLibs_Template, &Btn_TemplateLibGroup, "Btn_TemplateLibGroup", &Btn_TemplateMenu,
         "Btn_TemplateMenu"},
        {LtImage, Rectangle_MyLibs_Images, &Btn_ImageLibGroup, "Btn_ImageLibGroup", &Btn_ImageLibMenu,
         "Btn_ImageLibMenu"},
    };
    for (const auto& bar : bars) {
        auto* row = new QWidget(bar.Rectangle);
        // The three bars share this name, so a search by name has to start from the bar's own
        // panel.
        row->setObjectName(QStringLiteral("Lay_LibBar"));
        row->setFixedHeight(KLibBarHeight);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 2, 6, 2);
        layout->setSpacing(4);
        TUXSpeedButton* choice = MakeLibBarButton(row, QLatin1String(bar.ChoiceName), QStringLiteral("lib_choose"));
        choice->SetTextVisible(true);
        choice->SetLayoutVert(false);
        choice->SetLayoutForceLeft(true);
        choice->SetTextSize(12);
        choice->SetTextColor(0xFF4A4A4Au);
        // The choice button takes the width that the fixed menu button leaves, so long library
        // titles get as much room as there is.
        choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        TUXSpeedButton* menu = MakeLibBarButton(row, QLatin1String(bar.MenuName), QStringLiteral("lib_menu"));
        menu->setFixedWidth(24);
        layout->addWidget(choice, 1);
        layout->addWidget(menu);
        // The panel and its layout must exist, and the layout must be a QVBoxLayout, as the cast
        // is not checked. Index 0 puts the bar above the list.
        static_cast<QVBoxLayout*>(bar.Rectangle->layout())->insertWidget(0, row);
        *bar.Choice = choice;
        *bar.Menu = menu;
        // The click handlers capture this copy. The table is local, and a reference to its row
        // would dangle by the time a button is clicked.
        const TLibType kind = bar.Kind;
        connect(choice, &QAbstractButton::clicked, this, [this, kind] { LibChoiceButtonClick(kind); });
        connect(menu, &QAbstractButton::clicked, this, [this, kind] { LibMenuButtonClick(kind); });
    }

    // The lists: their looks, columns and mouse.
    for (TLibType kind : {LtIcon, LtCustomCom, LtTemplete, LtImage}) {
        TUXListBox* list = LibList(kind);
        if (!list)
            continue;
        list->setItemDelegate(new TListItemStyleDelegate(list));
        // A click hands over a single icon, so one selected item is enough there. The other lists
        // allow several, which the delete command makes use of.
        list->setSelectionMode(kind == LtIcon ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
        // Lets the view measure one item and reuse the size for the rest. This holds because each
        // list fills itself with a single item style.
        list->setUniformItemSizes(true);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->SetDragThumbType(kind == LtIcon ? TbLeftTop : TbNone);
        // Without tracking, Qt reports moves only while a button is held, and the icon preview has
        // to follow a plain hover. The other lists do not use such moves.
        list->viewport()->setMouseTracking(kind == LtIcon);
        // Resizing is watched on the list, whose width decides the number of columns. Mouse and
        // context menu events arrive at the viewport, so a second watch sits there.
        new TLibEventWatch(list, [this, kind](QEvent* AEvent) {
            if (AEvent->type() == QEvent::Resize)
                LibListResize(kind);
            return false;
        });
        new TLibEventWatch(list->viewport(),
                           [this, kind](QEvent* AEvent) { return LibListViewportEvent(kind, AEvent); });
        // Sets the first number of columns, as the watch above only hears of later resizes.
        LibListResize(kind);
    }
    // The assets' menu on my libraries' lists.
    Pop_CustomLib = new QMenu(this);
    Pop_CustomLib->setObjectName(QStringLiteral("Pop_CustomLib"));
    // These are the window's own actions, not copies, so the states set in Pop_CustomLibPopup()
    // count wherever else the actions are used.
    Pop_CustomLib->addAction(Action(QStringLiteral("Act_Library_Rename")));
    Pop_CustomLib->addAction(Action(QStringLiteral("Act_Library_Delete")));
    connect(Pop_CustomLib, &QMenu::aboutToShow, this, [this] { Pop_CustomLibPopup(); });

    // A group's libraries read again, or another current library: its list follows.
    for (TLibType kind : {LtIcon, LtCustomCom, LtTemplete, LtImage}) {
        TVantAssetLibGroup* group = LibGroup(kind);
        if (!group)
            continue;
        // For my libraries the group already has a hook, the one from InitStep13Libraries() that
        // puts the platform filter back. It is copied out here, because the assignment below would
        // lose it, and is called after the list was refilled. Running this method twice would wrap
        // the hook twice.
        auto reload = group->OnReloadGroup;
        group->OnReloadGroup = [this, kind, reload](TVantAssetLibGroup* AGroup) {
            // The icon group's tags were made anew: the boxes take the new ones.
            if (kind == LtIcon)
                RefreshIconPanels();
            else
                RefreshLibraryPanel(kind, true);
            if (reload)
                reload(AGroup);
        };
        group->OnCurrentLibChange = [this, kind](TVantAssetLibGroup*) { RefreshLibraryPanel(kind, true); };
    }
    // Comes last, since filling writes to the lists, delegates and buttons made above.
    RefreshLibraryPanels();
}

// Cuts the ties between panels and groups before either goes. It has to run before
// FinalizeLibraries(): the search adapter was given raw pointers to the groups, and once the
// groups are reset there is nothing left to unhook.
void TFrm_Main::FinalizeLibraryPanels()
{
    // The search box forgets the adapter before it goes.
    if (QuickComboEdit_Search)
        QuickComboEdit_Search->SetQuickSearch(nullptr);
    FQuickSearchAdapter.reset();
    for (TLibType kind : {LtIcon, LtCustomCom, LtTemplete, LtImage})
        if (TVantAssetLibGroup* group = LibGroup(kind)) {
            group->OnCurrentLibChange = nullptr;
            // This also drops the earlier hook kept inside it, so a reload from now on no longer
            // sets the platform filter.
            group->OnReloadGroup = nullptr;
        }
    delete FLibMenuHelper;
    // LibMenuButtonClick() and LibChoiceButtonClick() test this pointer, so a click that still
    // arrives does nothing.
    FLibMenuHelper = nullptr;
}

void TFrm_Main::RefreshLibraryPanels()
{
    for (TLibType kind : {LtIcon, LtCustomCom, LtTemplete, LtImage})
        RefreshLibraryPanel(kind, true);
}

// =======================================================================================
// filling the lists

void TFrm_Main::RefreshLibraryPanel(TLibType ALibType, bool AFillItems)
{
    // These kinds have no library group. Without this return, the branch for a missing group would
    // empty their lists.
    if (ALibType == LtMaster || ALibType == LtCom)
        return;
    TUXListBox* list = LibList(ALibType);
    TVantAssetLibGroup* group = LibGroup(ALibType);
    TUXSpeedButton* button = LibChoiceButton(ALibType);
    if (!list)
        return;
    if (!group) {
        list->clear();
        return;
    }
    try {
        // A group that has libraries but no current one gets its first, for instance after the
        // current one was deleted. If the group reports this change, the hook from
        // InitLibraryPanels() runs this method again inside the call.
        if (!group->CurrentLib() && group->LibCount() > 0)
            group->SetCurrentLib(group->Lib(0));
        TVantAssetLib* lib = group->CurrentLib();
        if (!lib) {
            list->clear();
            if (button) {
                // With no library at all there is nothing to choose, so the button is switched off
                // and loses the old title. The menu button stays usable, as a new library is
                // created through it.
                button->setEnabled(false);
                button->SetText(QString());
            }
            return;
        }
        if (button) {
            button->setEnabled(true);
            button->SetText(lib->Title());
        }
        list->clear();
        // The list is already empty here, so a library that cannot be read shows nothing instead
        // of the previous library's items.
        if (!lib->Load())
            return;
        // Stops painting while the items are added, so the list is not redrawn for each one. Any
        // way out after this line has to switch it on again, as the catch block does.
        list->setUpdatesEnabled(false);
        list->SetAllowDrag(true);
        // With AFillItems false the list stays empty, because it was cleared above.
        if (AFillItems) {
            if (ALibType == LtIcon)
                BuildIconAssetLibrary();
            else
                for (int i = 0; i < lib->Count(); ++i) {
                    TVantAsset* asset = lib->Asset(i);
                    QString text = asset->Title;
                    // Pictures show their bare title. Components and templates add their platform,
                    // for example "Login [Pad]".
                    if (ALibType != LtImage)
                        if (const auto* com = dynamic_cast<const TVantComAsset*>(asset))
                            text += QStringLiteral(" [") + PlatformCaption(com->VantPlatform) + QLatin1Char(']');
                    // Giving the list to the constructor appends the item at once and makes the
                    // list its owner, so the rows keep the library's order.
                    auto* item = new QListWidgetItem(text, list);
                    item->setData(LrStyleLookup, ListItemStyles::LargeImage);
                    item->setData(Qt::DecorationRole, asset->Thumbnail());
                    item->setToolTip(asset->Title);
                    // The item carries a pointer to the asset, not a copy. Items must therefore go
                    // before their assets do.
                    SetListItemData(item, asset);
                }
        }
        list->setUpdatesEnabled(true);
    } catch (...) {
        // The exception may have come while painting was off, which would leave the list frozen.
        // What was filled so far is dropped, so no half library is shown.
        list->setUpdatesEnabled(true);
        list->clear();
        TVantLogger::Submit(QStringLiteral("Load AssetLib Group."));
        TAlert::Ok(QStringLiteral("收藏库加载失败！"), QStringLiteral("提示"));
    }
}

// One column more than the full steps that fit, which keeps each column narrower than its step of
// 80, 240 or 120 pixels. A width of 300 gives 300 / 80 + 1 = 4 icon columns, 2 for components and
// templates and 3 for images. A negative width counts as 0, so there is at least one column.
int TFrm_Main::LibListColumnCount(TLibType AKind, int AWidth)
{
    const int width = std::max(0, AWidth);
    switch (AKind) {
    case LtIcon:
        return width / 80 + 1;
    case LtCustomCom:
    case LtTemplete:
        return width / 240 + 1;
    case LtImage:
    case LtMaster:
    case LtCom:
        return width / 120 + 1;
    }
    return 1;
}

void TFrm_Main::LibListResize(TLibType AKind)
{
    TUXListBox* list = LibList(AKind);
    if (!list)
        return;
    const int columns = LibListColumnCount(AKind, list->width());
    const QString style = AKind == LtIcon ? ListItemStyles::Icon : ListItemStyles::LargeImage;
    // An icon list that goes from 300 to 310 pixels keeps its 4 columns and is left alone. The
    // other lists are set again on each resize, even when the number stays the same.
    if (ListColumns(list) != columns || AKind != LtIcon)
        SetListColumns(list, columns, style);
}

// Gives the asset that the rename command works on, or null for kinds other than my libraries.
// With several items selected it is the current one. The asset still belongs to its library.
TVantAsset* TFrm_Main::GetSelectedAsset() const
{
    if (!IsMyLibKind(FCurrentLibType))
        return nullptr;
    TUXListBox* list = LibList(FCurrentLibType);
    QListWidgetItem* item = list ? list->currentItem() : nullptr;
    // In a list with extended selection an item can be current without being selected, for example
    // after clearSelection(); such an item does not count.
    if (!item || !item->isSelected())
        return nullptr;
    return ListItemData<TVantAsset>(item);
}

// =======================================================================================
// the mouse on the lists

void TFrm_Main::CancelOtherListBoxSelection(QListWidget* AList)
{
    // Row -1 means no current item. The list that was pressed, AList, is left out here and in the
    // drawer.
    if (Lst_BasicComs && Lst_BasicComs != AList)
        Lst_BasicComs->setCurrentRow(-1);
    // Drawer sections whose content is not a list widget are passed over by the cast.
    if (FVantComDrawer)
        for (TVantDrawerItem* section : FVantComDrawer->Items())
            if (auto* list = qobject_cast<QListWidget*>(section->ContentTargetCtrl()); list && list != AList)
                list->setCurrentRow(-1);
}

// Makes the dragged picture start where the icon is drawn. The offset is measured from the item's
// corner: an item at (80, 160) with its picture at (90, 165) gives (10, 5). With no item or no
// picture under the pointer the values of the last press stay.
void TFrm_Main::CalcDragThumbOffsetAndSize(TUXListBox* AList, const QPoint& AViewportPos)
{
    QListWidgetItem* item = AList->itemAt(AViewportPos);
    if (!item)
        return;
    const QRect itemRect = AList->visualItemRect(item);
    const QRect image = ListItemImageRect(item->data(LrStyleLookup).toString(), itemRect);
    if (image.isEmpty())
        return;
    AList->SetDragThumbOffset(QPointF(image.topLeft() - itemRect.topLeft()));
    AList->SetThumbSize(image.size());
}

// Runs before the list itself sees the event. Nearly all branches answer false, so the list goes
// on to select, scroll and drag as usual; only the context menu is taken over completely.
bool TFrm_Main::LibListViewportEvent(TLibType AKind, QEvent* AEvent)
{
    TUXListBox* list = LibList(AKind);
    if (!list)
        return false;
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (AKind == LtIcon) {
            CancelOtherListBoxSelection(list);
            const QPoint screen = mouse->globalPosition().toPoint();
            // A square of 8 pixels around the press, in screen coordinates. A press at (100, 200)
            // still counts as a click when the button is released between (96, 196) and (104,
            // 204).
            FListBoxMouseDownPosRange = QRectF(screen.x() - 4, screen.y() - 4, 8, 8);
            FListBoxMouseDownValid = true;
            CalcDragThumbOffsetAndSize(list, mouse->position().toPoint());
        }
        // The page readies its drop target while the mouse is held on a list.
        if (FPageWorker)
            FPageWorker->ShowTopLayer();
        // False lets the list select the pressed item, which the release below relies on when it
        // asks isSelected().
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (AKind == LtIcon && FListBoxMouseDownValid) {
            // Each press is used once, so a release without its own press on the icon list applies
            // nothing.
            FListBoxMouseDownValid = false;
            // Still within the square around the press: a click, not a drag.
            if (FListBoxMouseDownPosRange.contains(mouse->globalPosition()))
                if (QListWidgetItem* item = list->itemAt(mouse->position().toPoint()); item && item->isSelected())
                    ApplyIconToSelection(ListItemData<TVantIconAsset>(item));
        }
        if (FPageWorker)
            FPageWorker->HideTopLayer();
        return false;
    }
    case QEvent::ContextMenu: {
        if (!IsMyLibKind(AKind) || !Pop_CustomLib)
            return false;
        // The item under the pointer joins the selection (or is the only one) first.
        auto* menu = static_cast<QContextMenuEvent*>(AEvent);
        // A right click on a selected item keeps the whole selection, so that delete can act on
        // several assets. On an unselected item it reduces the selection to that one, and on empty
        // space it clears it.
        if (QListWidgetItem* under = list->itemAt(menu->pos())) {
            if (!under->isSelected())
                list->clearSelection();
            under->setSelected(true);
            // NoUpdate makes the item current without changing the selection just set.
            // GetSelectedAsset() reads the current item, so rename acts on the one under the
            // pointer.
            list->setCurrentItem(under, QItemSelectionModel::NoUpdate);
        } else
            list->clearSelection();
        // The menu's aboutToShow signal enables its commands from the selection, so the selection
        // has to be settled before this call.
        Pop_CustomLib->popup(menu->globalPos());
        return true;
    }
    case QEvent::Enter:
        if (AKind == LtIcon)
            IconListEnter();
        return false;
    case QEvent::Leave:
        if (AKind == LtIcon && FIconZoomer)
            FIconZoomer->hide();
        return false;
    case QEvent::MouseMove:
        if (AKind == LtIcon)
            IconListMouseMove(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
        return false;
    default:
        return false;
    }
}

// =======================================================================================
// the menus and the library choice

void TFrm_Main::LibMenuButtonClick(TLibType AKind)
{
    TVantAssetLibGroup* group = LibGroup(AKind);
    if (!group || !FLibMenuHelper)
        return;
    FLibMenuHelper->CreateControlMenu(AKind, group->LibCount() == 0 ? MiEmpty : MiAll, group->AssetSortType(),
                                      LibMenuButton(AKind));
}

void TFrm_Main::LibChoiceButtonClick(TLibType AKind)
{
    TVantAssetLibGroup* group = LibGroup(AKind);
    if (!group || !FLibMenuHelper)
        return;
    FLibMenuHelper->CreateSelLibMenu(group->CurrentLib() ? group->CurrentLib()->Title() : QString(), AKind,
                                     LibChoiceButton(AKind), group);
}

void TFrm_Main::LibSelectMenuClick(TLibType AKind, int AIndex)
{
    TVantAssetLibGroup* group = LibGroup(AKind);
    // The index comes from a menu built earlier, and the group's libraries may have been read
    // again since, so it is checked against the present count.
    if (!group || AIndex < 0 || AIndex >= group->LibCount())
        return;
    group->SetCurrentLib(group->Lib(AIndex));
    RefreshLibraryPanel(AKind, true);
}

void TFrm_Main::LibControlMenuClick(TLibType AKind, TControlMenuType AType)
{
    // Has to stand before the group test, which would turn the masters away as they have no group.
    // Only the two sort commands are passed on, and only when a handler is set.
    if (AKind == LtMaster) {
        // The masters' own list keeps its order (the masters panel).
        if (OnMasterSortChange && (AType == MtSortName || AType == MtSortDate))
            OnMasterSortChange(AType == MtSortName ? stName : stDate);
        return;
    }
    TVantAssetLibGroup* group = LibGroup(AKind);
    // Icons do have a group, but these commands must not change their libraries, so the kind is
    // tested too.
    if (!group || !IsMyLibKind(AKind))
        return;
    switch (AType) {
    case MtCreateLib:
        group->CreateNewLib();
        break;
    case MtImportLib:
        ImportAssetLib(AKind);
        break;
    case MtMulitiImport:
        if (FPageWorker && AKind == LtImage)
            FImageAssetLibGroup->ImportPictures(
                [this](const QString& AFile) {
                    // The worker and the current library are looked up again whenever the callback
                    // runs, not once before the import.
                    if (FPageWorker && FImageAssetLibGroup->CurrentLib())
                        FPageWorker->AddImageToLibrary(FImageAssetLibGroup->CurrentLib(), AFile);
                },
                false);
        break;
    case MtExportLib:
        ExportAssetLib(group, group->CurrentLib());
        break;
    case MtDeleteLib:
        group->RemoveLib();
        break;
    case MtSortName:
    case MtSortDate:
        group->SetAssetSortType(AType == MtSortName ? stName : stDate);
        break;
    }
    // Each command ends here, including an import or export that was cancelled. After a deletion
    // this refresh also picks the first remaining library when none is current.
    RefreshLibraryPanel(AKind, true);
}

void TFrm_Main::ExportAssetLib(TVantAssetLibGroup* AGroup, TVantAssetLib* ALib)
{
    // The history library is not exported, nor is a kind outside my libraries. A null library
    // means that the group had no current one.
    if (!AGroup || !ALib || !IsMyLibKind(AGroup->LibType()) || ALib == AGroup->HistoryLib())
        return;
    QString fileName = OnAskLibExportFileName
        ? OnAskLibExportFileName(ALib->Title())
        : QFileDialog::getSaveFileName(this, QString(), ALib->Title() + QStringLiteral(".vkb"),
                                       QStringLiteral("Vantplex LibFile (*.vkb)"), nullptr,
                                       QFileDialog::DontUseNativeDialog);
    // An empty name means the choice was cancelled, whether the dialog or the hook gave it; no
    // message is shown.
    if (fileName.isEmpty())
        return;
    // The extension is added only to a name that has none: "shapes" becomes "shapes.vkb", while
    // "shapes.bak" is kept as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".vkb");
    bool written = false;
    try {
        // A false result and an exception end in the same failure message, so no exception leaves
        // the menu command.
        written = AGroup->ExportLib(fileName, ALib);
    } catch (...) {
        written = false;
    }
    // An archive that could not be written is a failure the user hears of.
    TAlert::Ok(written ? QStringLiteral("导出成功") : QStringLiteral("导出失败"), QStringLiteral("提示"));
}

void TFrm_Main::ImportAssetLib(TLibType AKind)
{
    TVantAssetLibGroup* group = LibGroup(AKind);
    if (!group)
        return;
    const QString fileName = OnAskLibImportFileName
        ? OnAskLibImportFileName()
        : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Vantplex LibFile (*.vkb)"), nullptr,
                                       QFileDialog::DontUseNativeDialog);
    // Besides a cancelled dialog, this turns away a folder and a name that does not exist.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    try {
        // The new library takes its name from the file's name.
        std::unique_ptr<TVantAssetLib> lib = group->ImportLib(fileName, ExtractFileFirstName(fileName));
        if (lib) {
            // Ownership moves to the group, so lib must not be used after this line; the pointer
            // that AddLib() returns takes its place.
            TVantAssetLib* added = group->AddLib(std::move(lib));
            group->SetCurrentLib(added);
        }
    } catch (const EAssetLibTypeError&) {
        // This handler has to come before the catch-all below, which would otherwise take the
        // exception and show the general message.
        TAlert::Ok(QStringLiteral("导入收藏库类型错误"), QStringLiteral("提示"));
    } catch (...) {
        TAlert::Ok(QStringLiteral("导入失败"), QStringLiteral("提示"));
    }
}

// =======================================================================================
// the assets' menu: rename and delete

void TFrm_Main::Pop_CustomLibPopup()
{
    // The list counts only while the panel of my libraries is visible. Otherwise the number of
    // selected items is 0 and both commands are switched off. Rename needs exactly one item,
    // delete at least one.
    TUXListBox* list =
        IsMyLibKind(FCurrentLibType) && Pnl_MyLibs && Pnl_MyLibs->isVisible() ? LibList(FCurrentLibType) : nullptr;
    const int selected = list ? int(list->selectedItems().size()) : 0;
    if (TAcrossAction* rename = Action(QStringLiteral("Act_Library_Rename")))
        rename->setEnabled(selected == 1);
    if (TAcrossAction* remove = Action(QStringLiteral("Act_Library_Delete")))
        remove->setEnabled(selected > 0);
}

void TFrm_Main::ActLibraryRenameExecute()
{
    // Only my libraries' assets are renamed here.
    if (!IsMyLibKind(FCurrentLibType))
        return;
    TVantAssetLibGroup* group = LibGroup(FCurrentLibType);
    TVantAsset* asset = GetSelectedAsset();
    if (!group || !asset || !group->CurrentLib())
        return;
    const QString title = TAlert::InputText(false, asset->Title);
    // An unchanged title ends the command here. Otherwise FindByTitle() below would come upon the
    // asset itself and report its own title as taken.
    if (TAlert::LastModalResult != mrOk || title == asset->Title)
        return;
    TVantAssetLib* lib = group->CurrentLib();
    if (lib->FindByTitle(title)) {
        TAlert::Ok(QStringLiteral("\"%1\"已经存在").arg(title), QStringLiteral("提示"));
        return;
    }
    // An asset that is not in the current library is passed over without a message; only a rename
    // that the library refuses is reported.
    if (lib->IndexOf(asset) >= 0 && !lib->Rename(asset, title))
        TAlert::Ok(QStringLiteral("重命名失败"), QStringLiteral("提示"));
    RefreshLibraryPanel(FCurrentLibType, true);
}

void TFrm_Main::ActLibraryDeleteExecute()
{
    if (!IsMyLibKind(FCurrentLibType))
        return;
    TVantAssetLibGroup* group = LibGroup(FCurrentLibType);
    TUXListBox* list = LibList(FCurrentLibType);
    if (!group || !group->CurrentLib() || !list) {
        // No library of the kind yet: one is made.
        if (group && !group->CurrentLib() && group->CreateNewLib())
            RefreshLibraryPanel(FCurrentLibType, true);
        return;
    }
    // Gathered before the question is asked, so what gets deleted is the selection the command was
    // given on.
    QList<TVantAsset*> assets;
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected())
            if (auto* asset = ListItemData<TVantAsset>(list->item(i)))
                assets << asset;
    if (assets.isEmpty())
        return;
    TAlert::YesNo(QStringLiteral("确定要删除吗？"), QStringLiteral("提示"));
    // Either a yes or an OK confirms; any other way of closing the question keeps the assets.
    if (TAlert::LastModalResult != mrYes && TAlert::LastModalResult != mrOk)
        return;
    TVantAssetLib* lib = group->CurrentLib();
    // The list is emptied first: its items point at the assets removed.
    list->clear();
    // Each asset is looked up first, so one that the library does not hold is skipped.
    for (TVantAsset* asset : assets)
        if (lib->IndexOf(asset) >= 0)
            lib->Remove(asset);
    RefreshLibraryPanel(FCurrentLibType, true);
}

// =======================================================================================
// the search box's choices in my libraries

void TFrm_Main::CreateLibraryAssetBySearch(TLibType AKind, const QString& AKey)
{
    TVantAssetLibGroup* group = LibGroup(AKind);
    if (!FPageWorker || !group || !group->CurrentLib() || !FPageWorker->ActiveGroup())
        return;
    // Only the kind's current library is searched; an asset in another library of the group is not
    // found.
    TVantAsset* asset = group->CurrentLib()->FindByTitle(AKey);
    if (!asset)
        return;
    try {
        const QString data = asset->TakeAssetData();
        if (data.isEmpty())
            return;
        if (AKind == LtTemplete) {
            // Template data goes through UpdateComXmlText() with 1, component data below with 0,
            // and picture data is imported as it is. This branch returns at once, so the undo step
            // and the list update below are not run for templates.
            FPageWorker->AddTemplate(UpdateComXmlText(data, 1));
            return;
        }
        QList<TVantComponent*> created;
        // ImportCom() collects the new components in created, which the undo step below needs.
        FPageWorker->ActiveGroup()->ImportCom(AKind == LtCustomCom ? UpdateComXmlText(data, 0) : data, &created,
                                              QPointF(12, 12));
        // One undo step takes the components away again.
        FPageWorker->AddListComponentToAddCmd(created);
    } catch (const TVantException& e) {
        // Only a TVantException becomes a message, and the action list is still updated after it.
        // Other exceptions pass on to the caller.
        TAlert::Ok(e.Message(), QStringLiteral("提示"));
    }
    ActionListUpdate();
}

// =======================================================================================
// the icons

void TFrm_Main::InitIconTagPanel()
{
    // Without the icons panel FIconTagPanel is not made here, which is why RefreshIconPanels()
    // tests it.
    if (!Pnl_Icons)
        return;
    auto* holder = new QWidget(Pnl_Icons);
    holder->setObjectName(QStringLiteral("Lay_IconTags"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(6, 11, 6, 4);
    FIconTagPanel = new TVantIconTagPanel(holder);
    layout->addWidget(FIconTagPanel);
    // Under the panel's title, over the list.
    static_cast<QVBoxLayout*>(Pnl_Icons->layout())->insertWidget(1, holder);
    // A newly chosen tag refills the list: the refresh ends in BuildIconAssetLibrary(), which
    // reads the group's current tag.
    FIconTagPanel->OnTagChange = [this](TVantIconTagPanel*) { RefreshLibraryPanel(LtIcon, true); };
    FIconTagPanel->SetIconGroup(IconLibGroup());
}

// Fills the icon list from the group's current tag, not from the library as the other kinds do. It
// relies on RefreshLibraryPanel(), which has cleared the list, stopped painting and catches
// exceptions. Called by itself it would add the icons a second time.
void TFrm_Main::BuildIconAssetLibrary()
{
    TUXListBox* list = LibList(LtIcon);
    TVantIconAssetLibGroup* group = IconLibGroup();
    if (!list || !group)
        return;
    // With no tag chosen, the tag holding all assets is taken. A group without that one too leaves
    // the list empty.
    if (!group->CurrentTag())
        group->SetCurrentTag(group->AllAssetTag());
    if (!group->CurrentTag())
        return;
    for (TVantIconAsset* icon : group->CurrentTag()->Assets()) {
        auto* item = new QListWidgetItem(list);
        item->setData(LrStyleLookup, ListItemStyles::Icon);
        item->setData(LrImageOpacity, 1.0);
        item->setData(LrModifiedVisible, false);
        item->setData(Qt::DecorationRole, icon->Thumbnail());
        item->setToolTip(icon->Title);
        // Stored as a TVantIconAsset and read back as the same type by the click, the preview and
        // the search.
        SetListItemData(item, icon);
    }
}

void TFrm_Main::IconListEnter()
{
    TVantAssetLibGroup* group = IconLibGroup();
    TUXListBox* list = LibList(LtIcon);
    // A library without icons has nothing to preview, so the preview stays hidden.
    if (!FIconZoomer || !list || !group || !group->CurrentLib() || group->CurrentLib()->Count() == 0)
        return;
    // The list's upper right corner in window coordinates becomes the preview's upper left one, so
    // it stands beside the list and does not cover the icons.
    FIconZoomer->move(list->mapTo(this, QPoint(list->width(), 0)));
    FIconZoomer->raise();
    FIconZoomer->show();
}

void TFrm_Main::IconListMouseMove(const QPoint& AViewportPos)
{
    TUXListBox* list = LibList(LtIcon);
    if (!FIconZoomer || !list)
        return;
    QListWidgetItem* item = list->itemAt(AViewportPos);
    // Between two icons the preview keeps showing the last one; it is hidden when the mouse leaves
    // the list.
    if (const auto* icon = item ? ListItemData<TVantIconAsset>(item) : nullptr)
        FIconZoomer->SetSourceData(icon->Thumbnail(), icon->GetShowSearchKeys());
}

// Gives the icon to each selected component that can carry one and gathers the changes in one undo
// record. With two such components and one of another kind selected, the record has two entries
// and a single undo step takes both back.
void TFrm_Main::ApplyIconToSelection(TVantIconAsset* AIcon)
{
    if (!FPageWorker || !AIcon || !FPageWorker->ActiveGroup())
        return;
    TUndoRecord record;
    record.Kind = UrProperty;
    for (TVantComponent* com : FPageWorker->ActiveGroup()->SelItems()) {
        // Read before the setter runs, because the undo entry needs the old icon and it cannot be
        // read afterwards.
        const QVariant before = com->GetComponentPropValue(VantProps::IconAsset);
        if (!SetComponentIcon(com, AIcon))
            continue;
        com->update();
        TUndoEntry entry = UndoEntryOf(com, false);
        entry.PropName = VantProps::IconAsset;
        entry.OldValue = before;
        // Read back from the component, so the old and the new value have the same form.
        entry.NewValue = com->GetComponentPropValue(VantProps::IconAsset);
        record.Entries.append(entry);
    }
    // No selected component took the icon: no empty undo step is added and the page is not marked
    // as modified.
    if (record.Entries.isEmpty())
        return;
    FPageWorker->AddUndoRecord(record);
    if (TVantPage* page = FPageWorker->CurrentPage())
        page->SetIsModified(true);
    ActionListUpdate();
}

void TFrm_Main::CreateIconBySearch(const QString& AKey)
{
    if (!FPageWorker)
        return;
    // The key comes without the extension, so "home" is looked up as "home.png".
    TVantIconAsset* icon = IconLibGroup() ? IconLibGroup()->FindIcon(AKey + QStringLiteral(".png")) : nullptr;
    if (!icon)
        return;
    // Marks the icon's row when the list shows it. An icon outside the chosen tag has no row
    // there, but the component is created all the same, as the icon itself is handed over below.
    if (TUXListBox* list = LibList(LtIcon))
        for (int i = 0; i < list->count(); ++i)
            if (ListItemData<TVantIconAsset>(list->item(i)) == icon) {
                list->setCurrentRow(i);
                break;
            }
    FMainManager->CreateComponentCopies(QStringLiteral("Icon"), true, 0, 0, false, icon);
    ActionListUpdate();
}

// The tag panel comes first, because the list is then filled from the group's current tag. It
// serves both a change of look and a reload of the icon group.
void TFrm_Main::RefreshIconPanels()
{
    // The tags of the group as it is now (a tag of the same title stays chosen).
    if (FIconTagPanel)
        FIconTagPanel->SetIconGroup(IconLibGroup());
    RefreshLibraryPanel(LtIcon, true);
}

void TFrm_Main::OnLibraryChange(TLibType ALibType)
{
    // The kind is not looked at: the button is treated alike for each of them, and one that is
    // already checked is not set again.
    Q_UNUSED(ALibType);
    if (Btn_Icons && !Btn_Icons->IsChecked())
        Btn_Icons->SetIsChecked(true);
}
