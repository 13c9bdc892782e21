// The main window's project panel: the title row with its move and page-status buttons,
// the page tree's context menu and the commands that reach the tree's actions.
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window/FormMain.h"
#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantProjectTree.h"

namespace {

// The context menu's items: object name, caption, the tree action (-1: a separator) and
// the shortcut text shown at the right.
struct TProjectMenuRow {
    const char* Name;
    const char* Caption;
    // The three markers are negative, so a tree action used in a row must have a value of zero or
    // more. The loops below take any other negative value for a separator.
    int Action; // -1: a separator; KMainAction: the main window's action MainAction; KSubMenu: a submenu
    // Must be a real string in a row that carries a tree action, with "" for no shortcut, because
    // BuildProjectMenu reads its first character without a null test. Separators can leave it null
    // since they are skipped before that.
    const char* ShortCut;
    const char* MainAction = nullptr;
};
constexpr int KMainAction = -2;
constexpr int KSubMenu = -3;

// One table drives both BuildProjectMenu, which creates the items, and Pop_ProjectsPopup, which
// finds them again by name to set their state. A command's name therefore has to be unique in the
// menu. The captions are decoded as UTF-8, the plain ASCII names as Latin-1.
const TProjectMenuRow KProjectMenuRows[] = {
    {"Mem_ProjectNewPage", "新建页面", paNewPage, "Ctrl+Enter"},
    {"Mem_InsertPage", "插入页面", paInsertPage, ""},
    {"Mem_ProjectNewChildPage", "新建子页面", paNewChildPage, ""},
    {"Mem_ProjectNewModule", "新建分组", paNewModule, "Ctrl+Shift+Enter"},
    {"Mem_ProjectNewChildModule", "新建子分组", paNewChildModule, ""},
    {nullptr, nullptr, -1, nullptr},
    {"Mem_NewPageFormTemplate", "从最近模板新建页面", KSubMenu, ""},
    {"Mem_ProjectClassifyModule", "将页面归类到新分组", paNewClassfiyModule, ""},
    {"Men_AddFromFragment", "从项目碎片添加...", KMainAction, "", "Act_ImportProjectFragment"},
    {nullptr, nullptr, -1, nullptr},
    {"Mem_ProjectRename", "重命名", paRename, "F2"},
    {"Mem_ProjectDelete", "删除", paDelete, "Del"},
    {nullptr, nullptr, -1, nullptr},
    {"Mem_ProjectClone", "克隆", paClone, "Ctrl+D"},
    {"Mem_ProjectCopy", "复制", paCopy, "Ctrl+C"},
    {"Mem_ProjectCut", "剪切", paCut, "Ctrl+X"},
    {"Mem_ProjectPaste", "粘贴", paPaste, "Ctrl+V"},
    {nullptr, nullptr, -1, nullptr},
    {"Mem_ProjectCloneSingle", "克隆单个页面", paCloneSingle, ""},
    {"Mem_ProjectCopySingle", "复制单个页面", paCopySingle, ""},
    {"Mem_ProjectMoveTo", "移动到 ...", paMoveTo, ""},
    {"Mem_ProjectCopyTo", "复制到 ...", paCopyTo, ""},
    {nullptr, nullptr, -1, nullptr},
    {"mem_AddTemplate", "加入到模板收藏", KSubMenu, ""},
    {"Men_AddToFragment", "导出为项目碎片...", KMainAction, "", "Act_ExportProjectFragment"},
};

// The page-status colours of the popup, in status order, and their names.
struct TStatusSquare {
    const char* Name;
    const char* Color;
    TVantPageStatus Status;
};
const TStatusSquare KStatusSquares[] = {
    {"Rect_StatusWhite", "#ffffff", psWhite},   {"Rect_StatusBlue", "#3b82e8", psBlue},
    {"Rect_StatusGreen", "#2ea866", psGreen},   {"Rect_StatusRed", "#e5534b", psRed},
    {"Rect_StatusYellow", "#f0b400", psYellow},
};

constexpr int KTitleRowHeight = 32;

// Runs a procedure whenever the watched widget is hidden.
class THideWatcher : public QObject {
public:
    // The parent owns the watcher, so giving it the watched widget as parent makes both end
    // together. The constructor doesn't install the filter; the caller does that with
    // installEventFilter.
    THideWatcher(QObject* AParent, std::function<void()> AOnHide) : QObject(AParent), FOnHide(std::move(AOnHide)) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Hide && FOnHide)
            FOnHide();
        // The base filter returns false, so the hide event still reaches the widget after the
        // procedure has run.
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOnHide;
};

} // namespace

// The caller receives ownership of the tree through the interface pointer. AParent may be null;
// the page zoomer's parent is then left unset, as there is no top-level window to ask for.
std::unique_ptr<IProjectDisplay> TFrm_Main::MakeProjectDisplay(TProjectManager* AManager, QWidget* AParent)
{
    auto tree = std::make_unique<TVantProjectTree>(AParent, AManager);
    tree->SetItemHeight(TVantProjectTree::PanelItemHeight);
    if (AParent)
        tree->SetPageZoomerParent(AParent->window());
    return tree;
}

IProjectDisplay* TFrm_Main::ProjectDisplay() const
{
    return FProjectManager ? FProjectManager->Display() : nullptr;
}

// The common path for the tree's commands: it asks the display whether the action is possible,
// runs it, then refreshes the action list. The refresh also happens when the action is refused,
// but not when there is no display. What APointer must point to depends on the action;
// paChangePageStatus gets a TVantPageStatus.
void TFrm_Main::RunProjectAction(int AAction, void* APointer)
{
    IProjectDisplay* display = ProjectDisplay();
    if (!display)
        return;
    const auto action = static_cast<TProjectAction>(AAction);
    if (display->CanExecuteAction(action))
        display->ExecuteAction(action, APointer);
    ActionListUpdate();
}

void TFrm_Main::ActProjectNewPageExecute()
{
    RunProjectAction(paNewPage);
}

void TFrm_Main::ActProjectNewModuleExecute()
{
    RunProjectAction(paNewModule);
}

// ---- the title row ----

void TFrm_Main::BuildProjectPanelTitle(QVBoxLayout* ALayout)
{
    auto* row = new QWidget(Pnl_Project);
    row->setObjectName(QStringLiteral("Lay_ProjectTitle"));
    // Lets the style sheet paint the background and bottom border of this plain widget. The rules
    // are tied to its object name so that the border isn't repeated on the widgets inside it.
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setFixedHeight(KTitleRowHeight);
    row->setStyleSheet(QStringLiteral("#Lay_ProjectTitle { background: #F0F0F0; border-bottom: 1px solid #E0E0E0; } "
                                      "#Lay_ProjectTitle QLabel { border: none; }"));
    auto* bar = new QHBoxLayout(row);
    bar->setContentsMargins(0, 0, 6, 0);
    bar->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("项目"), row);
    title->setProperty("class", QStringLiteral("PanelTitle"));
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    title->setFont(font);
    title->setFixedHeight(KTitleRowHeight);
    bar->addWidget(title, 1);
    // Makes a picture button at the right end of the row, in call order. It starts disabled: the
    // action buttons below take their state from their action, while the move, status and search
    // buttons stay disabled until other code enables them.
    const auto addButton = [row, bar](const char* AName, const char* APicture) {
        auto* button = new TUXSpeedButton(row);
        button->setObjectName(QLatin1String(AName));
        button->setFixedSize(28, 28);
        button->SetBitmapSize(18);
        button->SetHoverAlpha(0.12);
        button->SetBitmap(LoadShellPicture(QLatin1String(APicture)));
        button->setEnabled(false);
        bar->addWidget(button);
        return button;
    };
    // New page, new folder and save: each runs its action and follows its state.
    const auto addActionButton = [this, addButton](const char* AName, const char* APicture, const char* AAction) {
        TUXSpeedButton* button = addButton(AName, APicture);
        // The action has to be in FActions before the title is built. If the name isn't found, the
        // button is left disabled, unconnected and without a shortcut text.
        if (TAcrossAction* action = FActions.value(QLatin1String(AAction))) {
            connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
            const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
            // The button is the connection's context, so the link ends when either the button or
            // the action is destroyed.
            connect(action, &QAction::changed, button, follow);
            // The changed signal only reports later changes, so the present state is copied once
            // by hand.
            follow();
            const QString shortcut = action->ShortCutText();
            // Kept on the button for withShortcut, which reads it back when the hints are set.
            button->setProperty("shortcutText", shortcut);
        }
        return button;
    };
    TUXSpeedButton* newPage = addActionButton("UXSBtn_NewPage", "project_new_page", "Act_ProjectNewPage");
    TUXSpeedButton* newFolder = addActionButton("BtnNewFolder", "project_new_folder", "Act_ProjectNewModule");
    TUXSpeedButton* save = addActionButton("UXSBtn_Save", "project_save", "Act_ProjectSave");
    UXSBtn_ProjectMoveUp = addButton("UXSBtn_ProjectMoveUp", "project_move_up");
    UXSBtn_ProjectMoveDown = addButton("UXSBtn_ProjectMoveDown", "project_move_down");
    Btn_ChangePageStatus = addButton("Btn_ChangePageStatus", "project_page_status");
    Btn_ChangePageStatus->SetCanChecked(true);
    UXSBtn_Search = addButton("UXSBtn_Search", "project_search");
    UXSBtn_Search->SetCanChecked(true);
    UXSBtn_Search->OnCheckChanged = [this](QObject*) { UXSBtn_SearchCheckChanged(); };
    // The move buttons go straight to the tree action instead of through a main window action, so
    // RunProjectAction makes the check at the moment of the click.
    connect(UXSBtn_ProjectMoveUp, &QAbstractButton::clicked, this, [this] { RunProjectAction(paMovePrivious); });
    connect(UXSBtn_ProjectMoveDown, &QAbstractButton::clicked, this, [this] { RunProjectAction(paMoveNext); });
    connect(Btn_ChangePageStatus, &QAbstractButton::clicked, this, [this] { Btn_ChangePageStatusClick(); });
    THintManager* hints = GetHintManager();
    hints->SetHint(UXSBtn_ProjectMoveUp, QStringLiteral("上移"));
    hints->SetHint(UXSBtn_ProjectMoveDown, QStringLiteral("下移"));
    hints->SetHint(Btn_ChangePageStatus, QStringLiteral("页面标记"));
    hints->SetHint(UXSBtn_Search, QStringLiteral("搜索"));
    // Adds the shortcut in brackets when the button has one: a text of Ctrl+S on the save button
    // would give "保存 (Ctrl+S)". Without the property the string is empty and the hint is the
    // caption alone.
    const auto withShortcut = [](const QString& AText, TUXSpeedButton* AButton) {
        const QString shortcut = AButton->property("shortcutText").toString();
        return shortcut.isEmpty() ? AText : QStringLiteral("%1 (%2)").arg(AText, shortcut);
    };
    hints->SetHint(newPage, withShortcut(QStringLiteral("新建页面"), newPage));
    hints->SetHint(newFolder, withShortcut(QStringLiteral("新建分组"), newFolder));
    hints->SetHint(save, withShortcut(QStringLiteral("保存"), save));
    // The row goes in before the same layout is handed to BuildProjectSearch, so whatever that
    // appends comes below the title.
    ALayout->addWidget(row);
    BuildProjectSearch(ALayout);
}

void TFrm_Main::BuildPageStatusPopup()
{
    // Qt::Popup makes the frame a window of its own that closes on a click outside it. Hence the
    // unticking of the button hangs on the hide event and not on the colour squares.
    Popup_ChangePageStatus = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    Popup_ChangePageStatus->setObjectName(QStringLiteral("Popup_ChangePageStatus"));
    Popup_ChangePageStatus->setStyleSheet(
        QStringLiteral("#Popup_ChangePageStatus { background: #ffffff; border: 1px solid #c8c8c8; }"));
    auto* squares = new QHBoxLayout(Popup_ChangePageStatus);
    squares->setContentsMargins(8, 8, 8, 8);
    squares->setSpacing(6);
    for (const TStatusSquare& square : KStatusSquares) {
        auto* button = new QPushButton(Popup_ChangePageStatus);
        button->setObjectName(QLatin1String(square.Name));
        button->setFixedSize(22, 22);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #9aa3ad; "
                                             "border-radius: 3px; } QPushButton:hover { border: 2px solid #505050; }")
                                  .arg(QLatin1String(square.Color)));
        const TVantPageStatus status = square.Status;
        connect(button, &QPushButton::clicked, this, [this, status] {
            // RunProjectAction takes a pointer to non-const data, and the captured status is const
            // inside the lambda, so a local copy is passed. It lives only until the call returns;
            // the action must not keep the pointer.
            TVantPageStatus value = status;
            // Hiding first sends the hide event at once, so the button is already unticked when
            // the action runs.
            Popup_ChangePageStatus->hide();
            RunProjectAction(paChangePageStatus, &value);
        });
        squares->addWidget(button);
    }
    // Closing the popup, however it closes, unticks its button.
    Popup_ChangePageStatus->installEventFilter(new THideWatcher(Popup_ChangePageStatus, [this] {
        if (Btn_ChangePageStatus)
            Btn_ChangePageStatus->SetIsChecked(false);
    }));
    Popup_ChangePageStatus->hide();
}

// Opens the popup under the button if the tree can change the page status now. The check is made
// before showing, and RunProjectAction repeats it when a colour is picked.
void TFrm_Main::Btn_ChangePageStatusClick()
{
    if (!Popup_ChangePageStatus)
        return;
    IProjectDisplay* display = ProjectDisplay();
    if (!display || !display->CanExecuteAction(paChangePageStatus)) {
        // Keeps the button from looking pressed while no popup is open.
        Btn_ChangePageStatus->SetIsChecked(false);
        return;
    }
    Btn_ChangePageStatus->SetIsChecked(true);
    // The size must be settled before the move, because the popup's width is needed to align its
    // right edge with the button's.
    Popup_ChangePageStatus->adjustSize();
    const QPoint below =
        Btn_ChangePageStatus->mapToGlobal(QPoint(Btn_ChangePageStatus->width(), Btn_ChangePageStatus->height()));
    // With the button's lower right corner at (300, 60) and a popup 150 wide, it lands at (150,
    // 62): right edges in line, with a gap of 2 pixels.
    Popup_ChangePageStatus->move(below.x() - Popup_ChangePageStatus->width(), below.y() + 2);
    Popup_ChangePageStatus->show();
}

// ---- the context menu ----

void TFrm_Main::BuildProjectMenu()
{
    Pop_Projects = new QMenu(this);
    Pop_Projects->setObjectName(QStringLiteral("Pop_Projects"));
    for (const TProjectMenuRow& row : KProjectMenuRows) {
        if (row.Action == KSubMenu) {
            // The template submenus, filled as the menu opens (FormMainMenus.cpp).
            QMenu* menu = Pop_Projects->addMenu(QString::fromUtf8(row.Caption));
            menu->setObjectName(QLatin1String(row.Name));
            // The submenu and its action share one name. ProjectMenuItem searches by type as well,
            // so it finds the action and not the menu.
            menu->menuAction()->setObjectName(QLatin1String(row.Name));
            if (QLatin1String(row.Name) == QLatin1String("mem_AddTemplate"))
                mem_AddTemplate = menu;
            else
                Mem_NewPageFormTemplate = menu;
            continue;
        }
        if (row.Action == KMainAction) {
            QAction* item = Pop_Projects->addAction(QString::fromUtf8(row.Caption));
            item->setObjectName(QLatin1String(row.Name));
            // Only the name is captured and the action is looked up at each click, so an action
            // that is missing or disabled at that time makes the click do nothing.
            const QString actionName = QLatin1String(row.MainAction);
            connect(item, &QAction::triggered, this, [this, actionName] {
                if (TAcrossAction* action = Action(actionName); action && action->isEnabled())
                    action->trigger();
            });
            continue;
        }
        if (row.Action < 0) {
            Pop_Projects->addSeparator();
            continue;
        }
        QString caption = QString::fromUtf8(row.Caption);
        // The shortcut text only: the keys themselves belong to the window and the tree.
        if (*row.ShortCut)
            caption += QLatin1Char('\t') + QLatin1String(row.ShortCut);
        // Qt menus show the text after a tab in the shortcut column, so "克隆", a tab and "Ctrl+D"
        // display a shortcut without registering one.
        QAction* item = Pop_Projects->addAction(caption);
        item->setObjectName(QLatin1String(row.Name));
        const int action = row.Action;
        connect(item, &QAction::triggered, this, [this, action] {
            // A new page goes through the main window's action, so that the menu and the title
            // button trigger the same one. The other tree commands call RunProjectAction directly.
            if (action == paNewPage) {
                if (TAcrossAction* newPage = Action(QStringLiteral("Act_ProjectNewPage"));
                    newPage && newPage->isEnabled())
                    newPage->trigger();
                return;
            }
            RunProjectAction(action);
        });
    }
}

// Looks through the menu and its submenus for an action of that name. The result is null before
// the menu is built or when no action has the name.
QAction* TFrm_Main::ProjectMenuItem(const QString& AName) const
{
    return Pop_Projects ? Pop_Projects->findChild<QAction*>(AName) : nullptr;
}

// Brings the items up to date from the same table before the menu is used. Without a display, the
// tree commands all count as impossible.
void TFrm_Main::Pop_ProjectsPopup()
{
    IProjectDisplay* display = ProjectDisplay();
    const auto can = [display](TProjectAction AAction) { return display && display->CanExecuteAction(AAction); };
    // Must come before the loop, which copies the enabled state of the main window's actions into
    // their menu items.
    ActionListUpdate();
    for (const TProjectMenuRow& row : KProjectMenuRows) {
        if (row.Action == KMainAction) {
            TAcrossAction* action = Action(QLatin1String(row.MainAction));
            if (QAction* item = ProjectMenuItem(QLatin1String(row.Name)))
                item->setEnabled(action && action->isEnabled());
            continue;
        }
        // Skips separators and also the submenus, which are handled after the loop.
        if (row.Action < 0)
            continue;
        QAction* item = ProjectMenuItem(QLatin1String(row.Name));
        if (!item)
            continue;
        const auto action = static_cast<TProjectAction>(row.Action);
        // The two single-page commands disappear when they aren't possible, while the others stay
        // visible and are greyed.
        if (action == paCloneSingle || action == paCopySingle)
            item->setVisible(can(action));
        else
            item->setEnabled(can(action));
    }
    // The template submenus.
    if (Mem_NewPageFormTemplate)
        Mem_NewPageFormTemplate->menuAction()->setEnabled(IsEnableNewPageFormTemplate() && can(paNewPageFromTemplate));
    if (display) {
        UpdateAddTemplate();
        UpdateNewFormTemplate();
    } else if (mem_AddTemplate) {
        // With no display the submenu isn't updated, so it is disabled here to drop the state of
        // an earlier opening.
        mem_AddTemplate->menuAction()->setEnabled(false);
    }
}
