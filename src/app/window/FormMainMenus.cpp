// The main window's menus: the quick menu under the logo button, the main menu beside it
// with its six submenus, the recent projects both of them list, the page tree's template
// submenus, the items an interface in another language goes without, and the commands that
// open the maker's web pages and the rating survey.
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>

#include "app/window/FormMain.h"
#include "assets/VantComAssets.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/bus/Observers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantClock.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/recent/HistoryProjectManager.h"
#include "project/upgrades/ComDataUpdate.h"
#include "services/ServiceConfig.h"

namespace {

// The window's place among the recent-project list's observers.
constexpr int KRecentMenusObserverID = 101;
// The most templates the new-page submenu lists, and the most of them from the history.
constexpr int KNewPageTemplateMaxItems = 15;
// Counted inside the total of fifteen, not on top of it: six history templates leave room for nine
// from the current library, two leave room for thirteen.
constexpr int KNewPageTemplateMaxRecent = 6;

// A text from outside (a path, a title) as a menu item's caption: an ampersand is shown as
// it is, not taken for the mark of an Alt key.
QString MenuCaption(QString AText)
{
    // AText is a copy, so the caller's string stays as it was. "R&D" becomes "R&&D", which Qt
    // draws as "R&D"; a single ampersand would vanish and underline the D.
    return AText.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Rebuilds the window's recent menus whenever the recent-project list changes; a child of
// the window that leaves the list's registry as it goes.
class TRecentMenusObserver : public QObject, public IVantObserver {
public:
    // The window is both the QObject parent, which ends this object's life, and the target of the
    // updates.
    explicit TRecentMenusObserver(TFrm_Main* AForm) : QObject(AForm), FForm(AForm)
    {
        // The registry is looked up by the address of the history manager. The destructor has to
        // use the same address and the same number to find this entry again.
        TVantObservers::GetObservers(&GetHistoryProjectManager())->AddObserver(KRecentMenusObserverID, this);
    }
    // When the window deletes this object as one of its children, the TFrm_Main part of the window
    // has already been destroyed, so nothing in here may go through FForm.
    ~TRecentMenusObserver() override
    {
        // Only its own registration goes (never another window's under the same number).
        TVantObservers* observers = TVantObservers::GetObservers(&GetHistoryProjectManager());
        // Filled by TryIsObserving with whoever holds the number now. Comparing it with this keeps
        // a second window's later registration in place when the first window goes.
        IVantObserver* registered = nullptr;
        if (observers->TryIsObserving(KRecentMenusObserverID, registered) && registered == this)
            observers->RemoveObserver(KRecentMenusObserverID, this);
    }
    // The message is ignored: UpdateRecentMenus reads the whole list again, so it makes no
    // difference what changed in it.
    void UpdateObserver(TVantMessage*) override { FForm->UpdateRecentMenus(); }

private:
    // Not owned; the ownership runs the other way, from the window to this observer.
    TFrm_Main* FForm;
};

// =======================================================================================
// building

void TFrm_Main::BuildMainHotMenu()
{
    // A name without a registered action is skipped without a word, so a misspelt name shows up as
    // a missing item. The action itself is shared, not copied: hiding or disabling it once takes
    // effect in both root menus and in the submenus that list it.
    const auto add = [this](QMenu* AMenu, const char* AName) {
        if (TAcrossAction* action = Action(QLatin1String(AName)))
            AMenu->addAction(action);
    };
    // Names are plain Latin-1 identifiers, while captions hold Chinese text and have to be read as
    // UTF-8.
    const auto sub = [](QMenu* AParent, const char* AName, const char* ACaption) {
        QMenu* menu = AParent->addMenu(QString::fromUtf8(ACaption));
        menu->setObjectName(QLatin1String(AName));
        // MainMenuItem looks for a QAction, not a QMenu. Without the name on the menu's own
        // action, UpdateMainMenusState could not find the submenu to show, hide or disable it.
        menu->menuAction()->setObjectName(QLatin1String(AName));
        return menu;
    };
    // A separator needs a name only if its visibility is changed after building, as with the two
    // group lines.
    const auto separator = [](QMenu* AMenu, const char* AName = nullptr) {
        QAction* line = AMenu->addSeparator();
        if (AName)
            line->setObjectName(QLatin1String(AName));
        return line;
    };

    // The quick menu under the logo button.
    Pop_MainHot = new QMenu(this);
    Pop_MainHot->setObjectName(QStringLiteral("Pop_MainHot"));
    add(Pop_MainHot, "Act_ProjectNew");
    add(Pop_MainHot, "Act_ProjectOpen");
    // Kept in a field because UpdateRecentMenus empties and refills this submenu; it starts
    // without items.
    MenuItem_OpenRecent_Hot = sub(Pop_MainHot, "MenuItem_OpenRecent_Hot", "最近使用");
    add(Pop_MainHot, "Act_SyncProjectList");
    add(Pop_MainHot, "Act_ProjectHistory");
    separator(Pop_MainHot);
    add(Pop_MainHot, "Act_ProjectSave");
    add(Pop_MainHot, "Act_ProjectSaveAs");
    add(Pop_MainHot, "Act_ProjectClose");
    separator(Pop_MainHot);
    add(Pop_MainHot, "Act_ShowRuler");
    add(Pop_MainHot, "Act_ShowGuideLines");
    separator(Pop_MainHot);
    QMenu* skinHot = sub(Pop_MainHot, "MenuItem_SwitchSkin_Hot", "风格");
    add(skinHot, "Act_Sketch");
    add(skinHot, "Act_Wireframe");
    separator(Pop_MainHot);
    add(Pop_MainHot, "Act_Display_Setting");
    separator(Pop_MainHot);
    // Named differently from the export submenu of the file menu. MainMenuItem returns the first
    // match, so with one shared name the second submenu would never be enabled or disabled.
    QMenu* exportsHot = sub(Pop_MainHot, "MenuItem_Export", "导出");
    add(exportsHot, "Act_ExportImages");
    add(exportsHot, "Act_ExportHtml");
    add(exportsHot, "Act_ExportApp");
    add(Pop_MainHot, "Act_Share");
    add(Pop_MainHot, "Act_PrintCurrentPage");
    separator(Pop_MainHot);
    add(Pop_MainHot, "Act_shortCuts");
    add(Pop_MainHot, "Act_Support");
    add(Pop_MainHot, "Act_VantWechat");
    // A plain item that belongs to this menu, not one of the registered actions. It is therefore
    // fetched with MainMenuItem, not with Action, wherever its visibility changes.
    QAction* rate = Pop_MainHot->addAction(QStringLiteral("给Vantplex打分!"));
    rate->setObjectName(QStringLiteral("MenuItem19"));
    connect(rate, &QAction::triggered, this, &TFrm_Main::MenuItem19Click);
    add(Pop_MainHot, "Act_About");
    separator(Pop_MainHot);
    add(Pop_MainHot, "Act_Exit");

    // The main menu.
    Pop_Main = new QMenu(this);
    Pop_Main->setObjectName(QStringLiteral("Pop_Main"));
    QMenu* file = sub(Pop_Main, "MenuItem_File", "文件");
    add(file, "Act_ProjectNew");
    add(file, "Act_ProjectOpen");
    // The counterpart of MenuItem_OpenRecent_Hot; UpdateRecentMenus fills the two from the same
    // list.
    MenuItem_OpenRecent = sub(file, "MenuItem_OpenRecent", "最近使用");
    add(file, "Act_ProjectRemote");
    add(file, "Act_SyncProjectList");
    add(file, "Act_ProjectHistory");
    separator(file);
    add(file, "Act_ProjectSave");
    add(file, "Act_ProjectSaveAs");
    add(file, "Act_ProjectClose");
    separator(file);
    QMenu* exports = sub(file, "MenuItem_File_Export", "导出");
    add(exports, "Act_ExportImages");
    add(exports, "Act_ExportHtml");
    add(exports, "Act_ExportApp");
    separator(file);
    add(file, "Act_PrintCurrentPage");
    separator(file);
    add(file, "Act_Exit");

    // Two submenus carry the same caption and stand in for each other: this one is for a selection
    // on the page, MenuItem_Edit2 for a page with nothing selected. UpdateMainMenusState shows at
    // most one of them at a time.
    QMenu* edit = sub(Pop_Main, "MenuItem_Edit", "编辑");
    add(edit, "Act_Group");
    add(edit, "Act_EditGroup");
    // Named so that it can be hidden together with Act_Group.
    separator(edit, "MenuItem_Edit_GroupLine");
    add(edit, "Act_CutCom");
    add(edit, "Act_CloneCom");
    add(edit, "Act_CopyCom");
    add(edit, "Act_PasteCom");
    add(edit, "Act_SelAllCom");
    separator(edit);
    add(edit, "Act_BringToFront");
    add(edit, "Act_SendToBack");
    separator(edit);
    add(edit, "Act_LockCom");
    add(edit, "Act_DeleteCom");
    separator(edit);
    add(edit, "Act_AddImageToLib");
    add(edit, "Act_AddComToLib");

    QMenu* edit2 = sub(Pop_Main, "MenuItem_Edit2", "编辑");
    add(edit2, "Act_Undo");
    add(edit2, "Act_Redo");
    separator(edit2, "MenuItem_Edit2_GroupLine");
    add(edit2, "Act_Group");
    add(edit2, "Act_PasteCom");
    add(edit2, "Act_SelAllCom");
    separator(edit2);
    add(edit2, "Act_UnLockCom");
    add(edit2, "Act_AddPageToTemplateLib");

    QMenu* view = sub(Pop_Main, "MenuItem_View", "查看");
    add(view, "Act_ShowRuler");
    add(view, "Act_ShowGuideLines");
    separator(view);
    QMenu* skin = sub(view, "MenuItem_SwitchSkin", "风格");
    add(skin, "Act_Sketch");
    add(skin, "Act_Wireframe");
    // The layout submenu has no items of its own yet: it stays hidden.
    QMenu* layout = sub(view, "MenuItem_Layout", "布局");
    layout->menuAction()->setVisible(false);

    QMenu* tool = sub(Pop_Main, "MenuItem_Tool", "工具");
    add(tool, "Act_Preview");
    add(tool, "Act_Share");
    separator(tool);
    add(tool, "Act_Display_Setting");

    QMenu* help = sub(Pop_Main, "MenuItem_Help", "帮助");
    add(help, "Act_shortCuts");
    separator(help);
    add(help, "Act_Support");
    add(help, "Act_Blog");
    separator(help);
    add(help, "Act_Login");
    // Shown by neither state of the sign-in.
    separator(help, "MenuItem33")->setVisible(false);
    add(help, "Act_CheckForUpdate");
    add(help, "Act_HomePage");
    separator(help);
    add(help, "Act_About");

    // The edit menus, the view and the tool menu wait for a page.
    for (QMenu* menu : {edit, edit2, view, tool})
        menu->menuAction()->setVisible(false);
    // Stays hidden until UpdateMainMenusState has found a usable survey address and the flag that
    // still allows the item.
    rate->setVisible(false);

    // A menu shows the state of the moment it opens.
    for (QMenu* menu : {Pop_MainHot, Pop_Main})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // The recent lists are refilled here as well as by the observer, because
            // FillRecentMenu leaves out the project open at the moment of filling, and that can
            // change the result even when the list itself has not changed.
            ActionListUpdate();
            UpdateRecentMenus();
        });

    // The button beside the logo; both open their menus a moment after the click.
    Btn_Menus = new TUXSpeedButton(Lay_Top);
    Btn_Menus->setObjectName(QStringLiteral("Btn_Menus"));
    Btn_Menus->setFixedSize(34, 32);
    Btn_Menus->SetBitmapSize(20);
    Btn_Menus->SetBackgroundColor(0xFFFFFFFFu);
    Btn_Menus->SetHoverAlpha(0.18);
    Btn_Menus->SetBitmap(LoadShellPicture(QStringLiteral("shell_menus")));
    Btn_Menus->setFocusPolicy(Qt::StrongFocus);
    // indexOf gives -1 for a widget that is not in the layout, so the new button would then go to
    // position 0, the front of the bar. Normally it lands directly right of the logo button.
    if (auto* bar = qobject_cast<QHBoxLayout*>(Lay_Top->layout()))
        bar->insertWidget(bar->indexOf(Btn_Vantplex) + 1, Btn_Menus);
    GetHintManager()->SetHint(Btn_Menus, QStringLiteral("主菜单"));
    // One timer serves both buttons. FVantplexTimerTag, set by the click handlers, tells the
    // timeout which menu to open.
    Timer_Vantplex = new TClockTimer(this);
    Timer_Vantplex->setObjectName(QStringLiteral("Timer_Vantplex"));
    Timer_Vantplex->setInterval(20);
    Timer_Vantplex->setSingleShot(true);
    connect(Timer_Vantplex, &TClockTimer::timeout, this, &TFrm_Main::Timer_VantplexTimer);
    connect(Btn_Vantplex, &QAbstractButton::clicked, this, &TFrm_Main::Btn_VantplexClick);
    connect(Btn_Menus, &QAbstractButton::clicked, this, &TFrm_Main::Btn_MenusClick);

    FRecentObserver = new TRecentMenusObserver(this);
    // The first fill, made here so that the submenus do not have to wait for a change of the list.
    UpdateRecentMenus();
}

// Searches both menus with their submenus, at any depth, by object name. It finds submenus, named
// separators and the survey item. A registered action put in with addAction does not become a
// child of the menu, so those are reached through Action instead. Before the menus are built the
// result is null, and callers test for it.
QAction* TFrm_Main::MainMenuItem(const QString& AName) const
{
    for (QMenu* menu : {Pop_Main, Pop_MainHot})
        if (menu)
            if (QAction* item = menu->findChild<QAction*>(AName))
                return item;
    return nullptr;
}

// =======================================================================================
// opening

void TFrm_Main::Btn_VantplexClick()
{
    // Tag 1 stands for the quick menu. The tag is read at the timeout, so with two quick clicks on
    // different buttons the later one decides which menu opens.
    FVantplexTimerTag = 1;
    Timer_Vantplex->start();
}

void TFrm_Main::Btn_MenusClick()
{
    // Tag 2 stands for the main menu.
    FVantplexTimerTag = 2;
    Timer_Vantplex->start();
}

void TFrm_Main::Timer_VantplexTimer()
{
    Timer_Vantplex->stop();
    // Only tag 2 picks the main menu; any other value falls back to the logo button and its quick
    // menu. Button and menu are chosen by the same test so that they stay a pair.
    TUXSpeedButton* button = FVantplexTimerTag == 2 ? Btn_Menus : Btn_Vantplex;
    QMenu* menu = FVantplexTimerTag == 2 ? Pop_Main : Pop_MainHot;
    // The button may have been hidden between the click and the timeout, and a menu placed under
    // it would then hang in an empty spot.
    if (!button || !menu || !button->isVisible())
        return;
    // The point (0, height) is the button's lower left corner; for the 32-high Btn_Menus that is y
    // = 32, directly beneath it. popup returns at once, unlike exec, so the timer's handler does
    // not wait for the user's choice.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// =======================================================================================
// the window's state

void TFrm_Main::UpdateMainMenusState()
{
    // Pop_Main is created after Pop_MainHot, so once it is set the quick menu exists too.
    if (!Pop_Main)
        return;
    const bool pageOpen = FPageWorker && FPageWorker->CurrentPage();
    // The group is asked for only with a page open, so selected implies pageOpen. The tests below
    // rely on that.
    const TVantGroup* group = pageOpen ? FPageWorker->ActiveGroup() : nullptr;
    const bool selected = group && !group->SelItems().isEmpty();
    const auto show = [this](const char* AName, bool AVisible) {
        if (QAction* item = MainMenuItem(QLatin1String(AName)))
            item->setVisible(AVisible);
    };
    const auto enable = [this](const char* AName, bool AEnabled) {
        if (QAction* item = MainMenuItem(QLatin1String(AName)))
            item->setEnabled(AEnabled);
    };
    // With no page both edit menus are hidden; a page without a selection gives MenuItem_Edit2; a
    // page with a selection gives MenuItem_Edit.
    show("MenuItem_Edit", selected);
    show("MenuItem_Edit2", pageOpen && !selected);
    show("MenuItem_View", pageOpen);
    show("MenuItem_Tool", pageOpen);
    // Export stays in its place and is greyed out, while the menus above disappear altogether.
    enable("MenuItem_Export", pageOpen);
    enable("MenuItem_File_Export", pageOpen);
    // The style submenus depend on a project being there, not on an open page.
    enable("MenuItem_SwitchSkin_Hot", FProjectManager != nullptr);
    enable("MenuItem_SwitchSkin", FProjectManager != nullptr);
    TAcrossAction* groupAction = Action(QStringLiteral("Act_Group"));
    // Takes the action's visibility as it stands now, so whoever changes Act_Group has to do so
    // before this method runs, or the lines lag behind by one update.
    const bool groupShown = groupAction && groupAction->isVisible();
    show("MenuItem_Edit_GroupLine", groupShown);
    show("MenuItem_Edit2_GroupLine", groupShown);

    // The maker's pages need its site.
    const bool site = TServiceConfig::HasWebSite();
    // Set on the actions themselves, which carries the change to each menu that lists them;
    // Act_Support is in both the quick menu and the help menu.
    for (const char* name : {"Act_Support", "Act_Blog", "Act_HomePage"})
        if (TAcrossAction* action = Action(QLatin1String(name)))
            action->setVisible(site);
    // The survey needs its address, and the user has not answered it yet.
    const QString survey = GetAppOption().GetSurveyURL().trimmed();
    // Three conditions have to hold: the flag that MenuItem19Click clears, a non-blank address,
    // and an address that ExternalLinkUrl turns into a valid one.
    if (QAction* rate = MainMenuItem(QStringLiteral("MenuItem19")))
        rate->setVisible(GetAppOption().GetIsDisplayInvestigationMenu() && !survey.isEmpty() &&
                         ExternalLinkUrl(survey).isValid());
    // Has to come last: the survey item may just have been made visible above, and
    // HideItemsForLanguage hides it again.
    if (!GetLanguageManager()->IsChinese())
        HideItemsForLanguage();
}

void TFrm_Main::HideItemsForLanguage()
{
    // Tested here too, so a direct call does nothing in a Chinese interface. The method only
    // hides; it does not show anything again.
    if (GetLanguageManager()->IsChinese())
        return;
    if (Btn_Help)
        Btn_Help->setVisible(false);
    for (const char* name : {"Act_ProjectRemote", "Act_SyncProjectList", "Act_VantWechat"})
        if (TAcrossAction* action = Action(QLatin1String(name)))
            action->setVisible(false);
    // These buttons are looked up by name below the window, and one that does not exist is passed
    // over.
    for (const char* name : {"Btn_SyncProject", "Btn_SyncMenu"})
        if (auto* button = findChild<QWidget*>(QLatin1String(name)))
            button->setVisible(false);
    if (QAction* rate = MainMenuItem(QStringLiteral("MenuItem19")))
        rate->setVisible(false);
}

// =======================================================================================
// recent projects

void TFrm_Main::FillRecentMenu(QMenu* AMenu, const QStringList& AFiles)
{
    // Empty without a project manager or a file name; the loop then leaves out nothing.
    const QString open = FProjectManager ? FProjectManager->FileName : QString();
    // Counts listed files, not positions in AFiles. With files A, B and C and B open, the menu
    // reads "1 A" and "2 C", without a gap.
    int number = 0;
    for (const QString& file : AFiles) {
        // Compared as file locations, not as strings, so another spelling of the same path is
        // recognised as the open project.
        if (!open.isEmpty() && QFileInfo(file) == QFileInfo(open))
            continue;
        // The number is put in first and the caption last, so a path that happens to contain "%1"
        // is left as it is. "D:/a&b" as the first entry gives the text "1 D:/a&&b".
        QAction* item = AMenu->addAction(QStringLiteral("%1 %2").arg(++number).arg(MenuCaption(file)));
        // Holds the plain path, without the number and the doubled ampersands of the caption.
        item->setData(file);
        // Opened once the menu has closed; a file gone meanwhile does nothing.
        connect(item, &QAction::triggered, this, [this, file] {
            // Opening a project can change the recent list, and the rebuild clears this menu and
            // deletes the very item whose signal is still being handled. The queued call runs
            // after that signal is done. The path is captured by value, since the item may be gone
            // by then, and the call is dropped if the window is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, file] {
                    if (QFileInfo(file).isFile())
                        OpenProjectFromFile(file, true);
                },
                Qt::QueuedConnection);
        });
    }
    AMenu->addSeparator();
    // One shared action ends both lists. Clearing a menu deletes the items the menu owns but
    // merely detaches this one, so it can be added again on the next fill.
    if (TAcrossAction* clean = Action(QStringLiteral("Act_CleanRecent")))
        AMenu->addAction(clean);
}

void TFrm_Main::UpdateRecentMenus()
{
    const QList<QMenu*> menus{MenuItem_OpenRecent, MenuItem_OpenRecent_Hot};
    try {
        // Read once, so both menus show the same state of the list.
        const QStringList files = GetHistoryProjectManager().HistoryList();
        for (QMenu* menu : menus) {
            if (!menu)
                continue;
            menu->clear();
            // Judged by the full list, not by what gets listed: if the open project is the sole
            // entry, the submenu stays enabled and offers just the clean command.
            menu->setEnabled(!files.isEmpty());
            FillRecentMenu(menu, files);
        }
    } catch (const std::exception&) {
        // The failure may come halfway, with one menu already filled, so both are cleared again.
        // The clean command is kept, which leaves the user a way to reset a list that cannot be
        // read.
        for (QMenu* menu : menus) {
            if (!menu)
                continue;
            menu->clear();
            if (TAcrossAction* clean = Action(QStringLiteral("Act_CleanRecent")))
                menu->addAction(clean);
        }
    }
}

void TFrm_Main::ActCleanRecentExecute()
{
    GetHistoryProjectManager().CleanAll();
    // Called directly, so the menus are right on return whether or not the observer has been told
    // of the change.
    UpdateRecentMenus();
}

// =======================================================================================
// web pages

void TFrm_Main::MenuItem19Click()
{
    const QString address = GetAppOption().GetSurveyURL().trimmed();
    if (!address.isEmpty())
        OpenExternalLink(address);
    // The flag is cleared and saved on the first click, even if the address turned out to be
    // empty, so the item is not offered again on a later run.
    GetAppOption().SetIsDisplayInvestigationMenu(false);
    GetAppOption().Save();
    // Hidden at once; otherwise it would stay until the next UpdateMainMenusState.
    if (QAction* rate = MainMenuItem(QStringLiteral("MenuItem19")))
        rate->setVisible(false);
}

void TFrm_Main::ActSupportExecute()
{
    // Asked again although the action is hidden without a site: WebSiteURL is put together with a
    // path here and has to be there when the command runs.
    if (TServiceConfig::HasWebSite())
        OpenExternalLink(TServiceConfig::WebSiteURL() + QStringLiteral("/support"));
}

void TFrm_Main::ActBlogExecute()
{
    if (TServiceConfig::HasWebSite())
        OpenExternalLink(TServiceConfig::WebSiteURL() + QStringLiteral("/blog"));
}

void TFrm_Main::ActHomePageExecute()
{
    if (TServiceConfig::HasWebSite())
        OpenExternalLink(TServiceConfig::WebSiteURL());
}

// =======================================================================================
// the page tree's template submenus

bool TFrm_Main::IsEnableNewPageFormTemplate()
{
    if (!FPageWorker || !FProjectManager || !FTemplateAssetLibGroup)
        return false;
    const TVantPlatform platform = FProjectManager->Properities.Params().VantPlatform;
    // The history comes first and the first match ends the search, so the current library is not
    // loaded when the history already has a template for this platform. A missing library gives
    // null from the cast and is skipped.
    for (TVantAssetLib* lib : {FTemplateAssetLibGroup->HistoryLib(), FTemplateAssetLibGroup->CurrentLib()}) {
        auto* templates = dynamic_cast<TVantComAssetLib*>(lib);
        if (templates && templates->Load() && templates->GetTargetPlatformAssetCount(platform) > 0)
            return true;
    }
    return false;
}

void TFrm_Main::AddAssetToMenu(QMenu* AMenu, TVantAsset* AAsset, bool AFromHistory)
{
    // An asset of another kind, or a null one, gives null here. Nothing is added then, nor for an
    // asset without a platform or with one other than the project's; UpdateNewFormTemplate counts
    // menu items for that reason.
    const auto* asset = dynamic_cast<const TVantComAsset*>(AAsset);
    if (!asset || !FProjectManager || !asset->HasPlatform ||
        asset->VantPlatform != FProjectManager->Properities.Params().VantPlatform)
        return;
    QAction* item = AMenu->addAction(MenuCaption(asset->Title));
    // The item keeps where its template is found, not the template: the libraries may be
    // read again before it is chosen.
    const QString id = asset->ID;
    item->setData(id);
    // AFromHistory travels with the ID because NewPageFromTemplate searches only the library it
    // names.
    connect(item, &QAction::triggered, this, [this, AFromHistory, id] { NewPageFromTemplate(AFromHistory, id); });
}

void TFrm_Main::AddDelimiterMenu(QMenu* AMenu)
{
    AMenu->addSeparator();
}

void TFrm_Main::UpdateNewFormTemplate()
{
    if (!Mem_NewPageFormTemplate)
        return;
    // Cleared before the next test, so entries of an earlier project do not linger when there is
    // no page worker or library group.
    Mem_NewPageFormTemplate->clear();
    if (!FPageWorker || !FTemplateAssetLibGroup)
        return;
    // Counts what really went into the menu. AddAssetToMenu may refuse an asset, so the loop index
    // would count too many: if the first four history assets are for another platform, the loop
    // goes on to the fifth and later ones until six are listed.
    const auto templateItems = [this] {
        int count = 0;
        for (QAction* item : Mem_NewPageFormTemplate->actions())
            count += item->isSeparator() ? 0 : 1;
        return count;
    };
    // Stays empty when the history cannot be loaded, and nothing of the current library is then
    // held back.
    QStringList historyIDs;
    if (TVantAssetLib* history = FTemplateAssetLibGroup->HistoryLib(); history && history->Load()) {
        for (int i = 0; i < history->Count() && templateItems() < KNewPageTemplateMaxRecent; ++i)
            AddAssetToMenu(Mem_NewPageFormTemplate, history->Asset(i), true);
        // A template of the history is not listed again, also when it came past the first six.
        for (int i = 0; i < history->Count(); ++i)
            historyIDs << history->Asset(i)->ID;
    }
    // No line at the top of the menu when the history gave no item.
    if (templateItems() > 0)
        AddDelimiterMenu(Mem_NewPageFormTemplate);
    if (TVantAssetLib* current = FTemplateAssetLibGroup->CurrentLib(); current && current->Load()) {
        // The limit covers both parts: after four history items, up to eleven follow from here.
        // Separators are not counted, so the delimiter takes no place.
        for (int i = 0; i < current->Count() && templateItems() < KNewPageTemplateMaxItems; ++i)
            if (!historyIDs.contains(current->Asset(i)->ID))
                AddAssetToMenu(Mem_NewPageFormTemplate, current->Asset(i), false);
    }
}

void TFrm_Main::NewPageFromTemplate(bool AFromHistory, const QString& AID)
{
    IProjectDisplay* display = ProjectDisplay();
    if (!display || !FPageWorker || !FTemplateAssetLibGroup)
        return;
    // The library is searched afresh by ID, since the assets seen when the menu was filled may
    // have been replaced since.
    TVantAssetLib* lib = AFromHistory ? FTemplateAssetLibGroup->HistoryLib() : FTemplateAssetLibGroup->CurrentLib();
    TVantAsset* asset = nullptr;
    // A null library ends the loop before its first pass, and a match ends it through the test of
    // asset.
    for (int i = 0; lib && i < lib->Count() && !asset; ++i)
        if (lib->Asset(i)->ID == AID)
            asset = lib->Asset(i);
    // Evaluated from left to right: the asset has to exist before it is checked, and the display
    // is asked last.
    if (!asset || !asset->CheckAsset(true) || !display->CanExecuteAction(paNewPageFromTemplate))
        return;
    try {
        // The template is read before the page is made: a template that fails leaves no page.
        const QString data = asset->TakeAssetData();
        if (data.isEmpty())
            return;
        // The result may be null or something other than a TVantPage; either way there is no page
        // to put the template on.
        auto* page = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPageFromTemplate, asset));
        if (!page)
            return;
        // The template goes onto the new page, nowhere else.
        if (FPageWorker->CurrentPage() != page)
            display->OpenPage(page);
        // Asked a second time because OpenPage may not have made the page current. AddTemplate is
        // given no page, so going on would risk filling a different one.
        if (FPageWorker->CurrentPage() != page)
            return;
        // The text passes through UpdateComXmlText as a page template first. Only a TVantException
        // is caught and shown below; other exceptions leave this method.
        FPageWorker->AddTemplate(UpdateComXmlText(data, cxmPageTemplate));
    } catch (const TVantException& e) {
        TAlert::Ok(e.Message(), QStringLiteral("提示"));
    }
    ActionListUpdate();
}

void TFrm_Main::UpdateAddTemplate()
{
    if (!mem_AddTemplate)
        return;
    mem_AddTemplate->clear();
    IProjectDisplay* display = ProjectDisplay();
    // Zero without a library group; the loop is then skipped and the submenu ends up disabled.
    const int libs = FTemplateAssetLibGroup ? FTemplateAssetLibGroup->LibCount() : 0;
    for (int i = 0; i < libs; ++i) {
        const QString title = FTemplateAssetLibGroup->Lib(i)->Title();
        QAction* item = mem_AddTemplate->addAction(MenuCaption(title));
        // Item and handler keep the title instead of a pointer, so a library that was freed or
        // read again in the meantime is looked up anew by AddPagesToTemplateLib.
        item->setData(title);
        connect(item, &QAction::triggered, this, [this, title] { AddPagesToTemplateLib(title); });
    }
    mem_AddTemplate->menuAction()->setEnabled(display && display->CanExecuteAction(paAddTemplate) && libs > 0);
}

void TFrm_Main::AddPagesToTemplateLib(const QString& ALibTitle)
{
    IProjectDisplay* display = ProjectDisplay();
    if (!display || !FPageWorker || !FTemplateAssetLibGroup)
        return;
    // A library gone from the disk is told once; its group reads its libraries again.
    TVantAssetLib* lib = FTemplateAssetLibGroup->Find(ALibTitle);
    if (!lib || !lib->CheckAssetLibAvailable(true))
        return;
    // Done before the loop, because LoadPage below can replace the page the worker is on.
    FPageWorker->SavePageComsData(true);
    display->RefreshSelectedPages();
    // Remembered so that the user is brought back to this page after the loop has loaded others.
    TVantPage* current = dynamic_cast<TVantPage*>(FPageWorker->CurrentPage());
    // The selection can hold entries that are not pages; those give null below and are passed
    // over.
    for (TVantPageItem* item : display->GetSelectedPages()) {
        auto* page = item && item->IsPage() ? dynamic_cast<TVantPage*>(item) : nullptr;
        if (!page)
            continue;
        // A library found gone while a page is added is freed by its group: the next page
        // looks for it again and the rest stay out.
        lib = FTemplateAssetLibGroup->Find(ALibTitle);
        if (!lib)
            break;
        // A page that fails is left out; the others still go.
        try {
            // The page already in the worker is used as it is; another one is loaded first and
            // skipped if that fails. With A current and A and B selected, only B is loaded.
            if (page != FPageWorker->CurrentPage() && !FPageWorker->LoadPage(page, false, true))
                continue;
            FPageWorker->AddTemplateToLibrary(lib, page);
        } catch (const std::exception&) {
        }
    }
    // Needed only if the loop left another page in the worker, and not possible when no page was
    // current at the start.
    if (current && current != FPageWorker->CurrentPage())
        FPageWorker->LoadPage(current, false, true);
    // Looked up once more, as the library may have been freed during the loop and lib would then
    // point at nothing.
    if (TVantAssetLib* added = FTemplateAssetLibGroup->Find(ALibTitle))
        FTemplateAssetLibGroup->SetCurrentLib(added);
    RefreshLibraryPanel(LtTemplete, true);
    ActionListUpdate();
}
