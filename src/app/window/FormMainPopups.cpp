// The component menu and the page menu of the work area: built once from the action table,
// brought up to date when they open, and opened by a right click on the page (the
// component menu over the selection, the page menu anywhere else in the work area).
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "app/window/FormMain.h"
#include "assets/crop/CropUtil.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "components/kinds/text/VantTextArea.h"
#include "controls/AcrossAction.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "project/VantPageItem.h"

namespace {

// The work area's viewport hands its right clicks to the window.
class TViewportMenuFilter : public QObject {
public:
    // The object gets no QObject parent, so its lifetime rests entirely with the owner that
    // installs it on the viewport.
    explicit TViewportMenuFilter(std::function<bool(QEvent*)> AHandler) : FHandler(std::move(AHandler)) {}
    // The handler's answer is the filter's answer: true stops the event before the viewport sees
    // it, false lets it go on as usual.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        Q_UNUSED(AWatched);
        return FHandler(AEvent);
    }

private:
    std::function<bool(QEvent*)> FHandler;
};

} // namespace

// Expects FScrollArea to exist already, since the last step installs a filter on its viewport.
// Act_Group, Act_PasteComFromMousePoint and Act_SelAllCom are looked up by the same name for both
// menus, which is why the visibility of shared entries is worked out again at each opening and not
// fixed here.
void TFrm_Main::InitComPopupMenus()
{
    // A name the action table doesn't know is skipped, so the menu simply comes up without that
    // entry.
    const auto addAction = [this](QMenu* AMenu, const char* AName) {
        if (TAcrossAction* action = Action(QLatin1String(AName)))
            AMenu->addAction(action);
    };
    // The separator is handed back so that a caller can keep it and later hide it together with
    // the entries it introduces.
    const auto addSeparator = [](QMenu* AMenu, const char* AName) {
        QAction* separator = AMenu->addSeparator();
        separator->setObjectName(QLatin1String(AName));
        return separator;
    };

    Pop_coms = new QMenu(this);
    Pop_coms->setObjectName(QStringLiteral("Pop_coms"));
    addAction(Pop_coms, "Act_Group");
    addAction(Pop_coms, "Act_EditGroup");
    Mu_Sp_Master = addSeparator(Pop_coms, "Mu_Sp_Master");
    addAction(Pop_coms, "Act_Master");
    addAction(Pop_coms, "Act_UnMaster");
    addAction(Pop_coms, "Act_TranslatetoPopupPanel");
    addSeparator(Pop_coms, "MenuItem_sp_Edit");
    for (const char* name :
         {"Act_CutCom", "Act_CloneCom", "Act_CopyCom", "Act_PasteComFromMousePoint", "Act_SelAllCom"})
        addAction(Pop_coms, name);
    addSeparator(Pop_coms, "MenuItem_sp_Layer");
    for (const char* name : {"Act_MoveUpLayer", "Act_MoveDownLayer", "Act_BringToFront", "Act_SendToBack"})
        addAction(Pop_coms, name);
    addSeparator(Pop_coms, "MenuItem_sp_Lock");
    Mu_Sp_ImageComFit = Pop_coms->addMenu(QStringLiteral("自适应"));
    Mu_Sp_ImageComFit->setObjectName(QStringLiteral("Mu_Sp_ImageComFit"));
    // The submenu's action carries the name as well, because PopupMenuItem compares the names of
    // actions and would not find one set on the QMenu alone.
    Mu_Sp_ImageComFit->menuAction()->setObjectName(QStringLiteral("Mu_Sp_ImageComFit"));
    for (const char* name : {"Act_ImageComFitToWidth", "Act_ImageComFitToHeight", "Act_ImageComFitToActualSize"})
        addAction(Mu_Sp_ImageComFit, name);
    for (const char* name : {"Act_LockCom", "Act_LockComSizeSwitch", "Act_DeleteCom"})
        addAction(Pop_coms, name);
    Mu_Sp_AddtoLib = addSeparator(Pop_coms, "Mu_Sp_AddtoLib");
    MenuItem_AutoFill = Pop_coms->addMenu(QStringLiteral("自动填充"));
    MenuItem_AutoFill->setObjectName(QStringLiteral("MenuItem_AutoFill"));
    MenuItem_AutoFill->menuAction()->setObjectName(QStringLiteral("MenuItem_AutoFill"));
    QAction* again = MenuItem_AutoFill->addAction(QStringLiteral("随机填充"));
    again->setObjectName(QStringLiteral("MenuItem_AutoFillAgain"));
    connect(again, &QAction::triggered, this, &TFrm_Main::MenuItem_AutoFillAgainClick);
    MenuItem_AutoFillDialog = MenuItem_AutoFill->addAction(QStringLiteral("选项"));
    MenuItem_AutoFillDialog->setObjectName(QStringLiteral("MenuItem_AutoFillDialog"));
    connect(MenuItem_AutoFillDialog, &QAction::triggered, this, &TFrm_Main::MenuItem_AutoFillDialogClick);
    QAction* clear = MenuItem_AutoFill->addAction(QStringLiteral("清除"));
    clear->setObjectName(QStringLiteral("MenuItem_AutoFIllClear"));
    connect(clear, &QAction::triggered, this, &TFrm_Main::MenuItem_AutoFIllClearClick);
    addSeparator(Pop_coms, "MenuItem_sp_Lib");
    for (const char* name : {"Act_ImageComInsertPicture", "Act_AddImageToLib", "Act_CropImage", "Act_BreakImage",
                             "Act_AddComToLib", "Act_ExportControlFragment", "Act_Remark"})
        addAction(Pop_coms, name);
    connect(Pop_coms, &QMenu::aboutToShow, this, &TFrm_Main::OnPop_comsPopupProc);

    Pop_WorkPageContent = new QMenu(this);
    Pop_WorkPageContent->setObjectName(QStringLiteral("Pop_WorkPageContent"));
    addAction(Pop_WorkPageContent, "Act_Undo");
    addAction(Pop_WorkPageContent, "Act_Redo");
    addSeparator(Pop_WorkPageContent, "MenuItem_sp_Undo");
    for (const char* name : {"Act_Group", "Act_PasteComFromMousePoint", "Act_SelAllCom"})
        addAction(Pop_WorkPageContent, name);
    MenuItem_sp_unlock = addSeparator(Pop_WorkPageContent, "MenuItem_sp_unlock");
    for (const char* name : {"Act_UnLockCom", "Act_AddPageToTemplateLib", "Act_ImportControlFragment"})
        addAction(Pop_WorkPageContent, name);
    connect(Pop_WorkPageContent, &QMenu::aboutToShow, this, &TFrm_Main::Pop_WorkPageContentPopup);
    // Nothing has been looked up under the pointer yet, so the unlock entry and its separator
    // start hidden until Pop_WorkPageContentPopup finds a locked component.
    SetActUnlockVisible(false);

    // The right button let go over the work area opens a menu once the page has had the
    // press and the release (the press may have selected what is under the pointer).
    FViewportMenuFilter =
        std::make_unique<TViewportMenuFilter>([this](QEvent* AEvent) { return ScrollAreaViewportEvent(AEvent); });
    FScrollArea->viewport()->installEventFilter(FViewportMenuFilter.get());
}

// Swallows only the context menu event; everything else, the right button's release included,
// returns false and still reaches the page.
bool TFrm_Main::ScrollAreaViewportEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ContextMenu)
        return true; // the menus open on the release
    if (AEvent->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    if (mouse->button() != Qt::RightButton)
        return false;
    // Both positions are copied now because the event object no longer exists when the timer
    // fires.
    const QPoint at = mouse->position().toPoint();
    const QPoint global = mouse->globalPosition().toPoint();
    QPointer<TFrm_Main> self(this);
    // A zero timeout runs from the event loop, after this release has been fully delivered, so
    // PopupMenuAt sees the selection as the page left it.
    QTimer::singleShot(0, this, [self, at, global] {
        if (self)
            self->PopupMenuAt(at, global);
    });
    return false;
}

// Depth-first search by object name: an entry is compared before its submenu is entered, and the
// first match wins. A null menu or an unknown name gives nullptr.
QAction* TFrm_Main::PopupMenuItem(QMenu* AMenu, const QString& AName) const
{
    if (!AMenu)
        return nullptr;
    for (QAction* action : AMenu->actions()) {
        if (action->objectName() == AName)
            return action;
        if (QAction* inner = action->menu() ? PopupMenuItem(action->menu(), AName) : nullptr)
            return inner;
    }
    return nullptr;
}

void TFrm_Main::PopupMenuAt(const QPoint& AViewportPos, const QPoint& AGlobal)
{
    // No menu opens without a page to act on, in preview, during a crop or break, or while another
    // popup or modal dialog is up. The page state is tested here, not at the release, because it
    // may have changed before the timer fired.
    if (!FPageWorker || !FPageWorker->CurrentPage() || FPageWorker->IsPreview() || IsCropOrBreak() ||
        QApplication::activePopupWidget() || QApplication::activeModalWidget() || !Pop_coms)
        return;
    TVantGroup* group = FPageWorker->ActiveGroup();
    if (!group)
        return;
    // Over a selected component of the edited group: the component menu.
    const QPointF scene = FScrollArea->mapToScene(AViewportPos);
    QMenu* menu = Pop_WorkPageContent;
    // The scene point is converted for each component separately, since the hit test works in that
    // component's own coordinates. With nothing selected the loop does not run and the page menu
    // stays chosen.
    for (TVantComponent* com : group->SelItems()) {
        if (com->ContainSelectionPoints(com->AbsoluteToLocal(scene))) {
            menu = Pop_coms;
            break;
        }
    }
    // Must be stored before popup(): the aboutToShow handlers run inside that call, and the page
    // menu's handler derives the point in the group from it.
    FComPopupMenuMousePos = QPointF(AGlobal);
    FPopupPosGiven = true;
    menu->popup(AGlobal);
    // popup() returns without waiting for a choice, and by then aboutToShow has been handled.
    // Clearing the flag here makes an opening by any other route take the cursor position instead.
    FPopupPosGiven = false;
}

void TFrm_Main::OnPop_comsPopupProc()
{
    if (!FPopupPosGiven)
        FComPopupMenuMousePos = QPointF(QCursor::pos());
    ActionListUpdate();
    TVantGroup* group = EditedGroup();
    const QList<TVantComponent*> selection = group ? group->SelItems() : QList<TVantComponent*>();
    // Exactly one selected text area counts: two text areas give size 2 and therefore false, and
    // an empty selection never reaches first().
    const bool oneTextArea = selection.size() == 1 && qobject_cast<TVantTextArea*>(selection.first());
    // A submenu is shown or hidden in its parent through its menuAction, not through the QMenu
    // itself.
    MenuItem_AutoFill->menuAction()->setVisible(oneTextArea);
    MenuItem_AutoFillDialog->setVisible(false);
    Mu_Sp_AddtoLib->setVisible(oneTextArea);
    if (TAcrossAction* remark = Action(QStringLiteral("Act_Remark")))
        remark->setVisible(selection.size() == 1);
    UpdateMasterActionEnabled();
    // The paste at the pointer is offered only with something to paste.
    SetActPasteVisible();
}

void TFrm_Main::Pop_WorkPageContentPopup()
{
    if (!FPopupPosGiven)
        FComPopupMenuMousePos = QPointF(QCursor::pos());
    ActionListUpdate();
    TVantGroup* group = EditedGroup();
    // Needs the pointer position settled above, as PopupPointInActiveGroup converts that stored
    // global point. The result is kept in the field and is null without an edited group or a
    // locked component there.
    FLockComInCurrentPos = group ? group->FindLockedComByPoint(PopupPointInActiveGroup()) : nullptr;
    SetActUnlockVisible(FLockComInCurrentPos != nullptr);
    SetActPasteVisible();
}

void TFrm_Main::SetActUnlockVisible(bool AVisible)
{
    if (MenuItem_sp_unlock)
        MenuItem_sp_unlock->setVisible(AVisible);
    if (TAcrossAction* action = Action(QStringLiteral("Act_UnLockCom")))
        action->setVisible(AVisible);
}

// =======================================================================================
// auto fill of the one selected text area

void TFrm_Main::RunAutoFill(const std::function<void(IAutoFill&)>& AStep)
{
    // Shared frame of the auto fill commands: it remembers the text, runs the given step and
    // records the difference. Unless a single component is selected and it implements IAutoFill,
    // nothing happens.
    TVantComponent* com = GetSingleSelectedCom();
    auto* fill = com ? dynamic_cast<IAutoFill*>(com) : nullptr;
    if (!fill)
        return;
    // A step may show a dialog, whose event loop can let the component be deleted. The guard then
    // turns null, and it is tested before the raw pointers are used again.
    QPointer<TVantComponent> guard(com);
    auto* text = qobject_cast<TVantTextComponent*>(com);
    const QString old = text ? text->Text() : QString();
    AStep(*fill);
    // The new text is one undoable change of the page (a dialog may have ended it meanwhile).
    if (guard && text && FPageWorker && text->Text() != old) {
        // Only a real change is recorded: "A" refilled as "B" stores the pair A and B, while a
        // step that leaves "A" adds no undo entry and doesn't mark the page modified.
        FPageWorker->AddComponentToPropertyCmd(com, VantProps::Text, old, text->Text());
        if (auto* page = dynamic_cast<TVantPageItem*>(FPageWorker->CurrentPage()))
            page->SetIsModified(true);
    }
    ActionListUpdate();
}

void TFrm_Main::MenuItem_AutoFillAgainClick()
{
    RunAutoFill([](IAutoFill& AFill) { AFill.AutoFill(1); });
}

void TFrm_Main::MenuItem_AutoFillDialogClick()
{
    RunAutoFill([](IAutoFill& AFill) { AFill.ShowAutoFillDlg(); });
}

void TFrm_Main::MenuItem_AutoFIllClearClick()
{
    RunAutoFill([](IAutoFill& AFill) { AFill.ClearFill(); });
}
