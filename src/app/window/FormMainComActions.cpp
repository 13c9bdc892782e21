// The window's commands on the selected components: grouping and ungrouping, entering and
// leaving a group, locks, popup panels and the image commands, with the rules that enable,
// show and caption them.
#include <QApplication>
#include <QMenu>

#include "app/window/FormMain.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/containers/VantMaster.h"
#include "components/kinds/pictures/VantCoverFlow.h"
#include "components/kinds/pictures/VantImage.h"
#include "controls/AcrossAction.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "project/VantFactory.h"
#include "project/VantPageItem.h"

namespace {

const QString KCaptionGroup = QStringLiteral("合并为组");
// Both a caption and a state: Act_GroupUpdate puts this text on Act_Group, and ActGroupExecute
// compares the action's text with it to choose ungrouping over grouping. The two must go on using
// the same constant.
const QString KCaptionUnGroup = QStringLiteral("解散组");
const QString KCaptionEditGroup = QStringLiteral("编辑组");
const QString KCaptionEndEditGroup = QStringLiteral("取消编辑");

// A null component gives false, because qobject_cast passes null through.
bool IsMasterInstance(const TVantComponent* ACom)
{
    return qobject_cast<const TVantMaster*>(ACom) != nullptr;
}

// Takes a null action, so callers can hand over the result of Action() unchecked. Visible and
// enabled are separate so that a command can be shown greyed.
void ShowAction(TAcrossAction* AAction, bool AVisible, bool AEnabled)
{
    if (!AAction)
        return;
    AAction->setVisible(AVisible);
    AAction->setEnabled(AEnabled);
}

} // namespace

// Returns null when no group is being edited and when the selection holds none or several, so
// callers need one null test for all three cases.
TVantComponent* TFrm_Main::GetSingleSelectedCom() const
{
    TVantGroup* group = EditedGroup();
    if (!group || group->SelItems().size() != 1)
        return nullptr;
    return group->SelItems().first();
}

TVantImage* TFrm_Main::SingleSelectedImage() const
{
    return qobject_cast<TVantImage*>(GetSingleSelectedCom());
}

// =======================================================================================
// enabling rules

void TFrm_Main::Act_GroupUpdate()
{
    // One component selected offers ungrouping, several offer grouping, and a master instance
    // anywhere in the selection hides the command. Two plain components give the group caption and
    // a visible action; one plain component sets the ungroup caption, but the group test below
    // then hides it.
    TAcrossAction* action = Action(QStringLiteral("Act_Group"));
    if (!action)
        return;
    TVantGroup* group = EditedGroup();
    const QList<TVantComponent*> selection = group ? group->SelItems() : QList<TVantComponent*>();
    bool visible = !selection.isEmpty() && std::none_of(selection.begin(), selection.end(), IsMasterInstance);
    if (visible && selection.size() == 1) {
        action->setText(KCaptionUnGroup);
        const TVantFactory* factory = GetVantFactory();
        TVantComponent* single = selection.first();
        // Only a group that the factory does not count as atomic can be dissolved. Without a
        // factory this cannot be decided, and the command stays hidden.
        visible = qobject_cast<TVantGroup*>(single) && factory && !factory->IsAtomCom(single);
    } else if (visible) {
        action->setText(KCaptionGroup);
    }
    ShowAction(action, visible, visible);
}

void TFrm_Main::Act_EditGroupUpdate()
{
    // The tests run in order of precedence: a selected master instance hides the command, a
    // selected inner group offers entering it, and only then does a nested group under edit offer
    // leaving it. With an inner group selected inside an edited group, the caption therefore
    // offers going one level deeper, not out.
    TAcrossAction* action = Action(QStringLiteral("Act_EditGroup"));
    if (!action)
        return;
    bool visible = false;
    if (TVantGroup* group = EditedGroup()) {
        TVantComponent* single = GetSingleSelectedCom();
        if (single && IsMasterInstance(single)) {
            visible = false;
        } else if (auto* inner = qobject_cast<TVantGroup*>(single); inner && !inner->IsRootGroup()) {
            action->setText(KCaptionEditGroup);
            visible = true;
        } else if (group->IsEditing() && group->ParentGroup()) {
            // Leaving needs a parent group to return to, so the outermost group never gets this
            // caption.
            action->setText(KCaptionEndEditGroup);
            visible = true;
        }
    }
    ShowAction(action, visible, visible);
}

// Sets the states from the general to the particular. The busy test at the end must stay last,
// since the steps before it enable actions again.
void TFrm_Main::ComActionListUpdate(bool APageOpen, bool APreview)
{
    const bool editing = APageOpen && !APreview;
    TVantGroup* group = EditedGroup();
    const QList<TVantComponent*> selection = group ? group->SelItems() : QList<TVantComponent*>();
    const bool selected = editing && !selection.isEmpty();
    // Stays null for an empty or multiple selection; the casts and tests below rely on that to
    // turn the single-component commands off.
    TVantComponent* single = selection.size() == 1 ? selection.first() : nullptr;

    Act_GroupUpdate();
    Act_EditGroupUpdate();
    for (const char* name : {"Act_LockCom", "Act_LockComSizeSwitch"})
        if (TAcrossAction* action = Action(QLatin1String(name)))
            action->setEnabled(selected);
    // Needs no selection, because ActUnLockComExecute works on FLockComInCurrentPos and not on the
    // selected components.
    if (TAcrossAction* action = Action(QStringLiteral("Act_UnLockCom")))
        action->setEnabled(editing);

    // A single image offers its picture commands; cropping and slicing need a picture.
    auto* image = editing ? qobject_cast<TVantImage*>(single) : nullptr;
    const bool withPicture = image && image->HasPicture();
    if (Mu_Sp_ImageComFit) {
        Mu_Sp_ImageComFit->menuAction()->setVisible(image != nullptr);
        Mu_Sp_ImageComFit->setEnabled(withPicture);
    }
    // An image without a picture shows these greyed, while cropping and slicing below disappear
    // altogether: visibility follows the image here and the picture there.
    for (const char* name : {"Act_ImageComFitToWidth", "Act_ImageComFitToHeight", "Act_ImageComFitToActualSize"})
        ShowAction(Action(QLatin1String(name)), image != nullptr, withPicture);
    for (const char* name : {"Act_CropImage", "Act_BreakImage"})
        ShowAction(Action(QLatin1String(name)), withPicture, withPicture);
    // A cover flow takes inserted pictures too, but none of the fit, crop or slice commands.
    const bool pictureKind = image || (editing && qobject_cast<TVantCoverFlow*>(single));
    ShowAction(Action(QStringLiteral("Act_ImageComInsertPicture")), pictureKind, pictureKind);

    // Masters and popup panels.
    TAcrossAction* master = Action(QStringLiteral("Act_Master"));
    TAcrossAction* unMaster = Action(QStringLiteral("Act_UnMaster"));
    TAcrossAction* popupPanel = Action(QStringLiteral("Act_TranslatetoPopupPanel"));
    if (selected) {
        // With several components selected single is null, so instance is false and Act_Master is
        // the one shown, even if a master instance is among them.
        const bool instance = single && IsMasterInstance(single);
        if (unMaster)
            unMaster->setVisible(instance);
        if (master)
            master->setVisible(!instance);
        const TVantFactory* factory = GetVantFactory();
        // Every selected component must be convertible; one that is not hides the command for the
        // whole selection.
        const bool canPopup = factory &&
            std::all_of(selection.begin(), selection.end(),
                        [factory](TVantComponent* ACom) { return factory->CanTranstlateToPopup(ACom); });
        ShowAction(popupPanel, canPopup, canPopup);
    } else if (popupPanel) {
        // Without a usable selection the action is only greyed and keeps its last visibility, as
        // do the two master actions.
        popupPanel->setEnabled(false);
    }
    // Reads the visibility the two actions were given above, so it has to come after them.
    if (Mu_Sp_Master)
        Mu_Sp_Master->setVisible((master && master->isVisible()) || (unMaster && unMaster->isVisible()));
    // Must run before the busy test, which may disable Act_Master again.
    UpdateMasterActionEnabled();
    // The component menu hides the remark for anything but one component when it opens;
    // its shortcut stays (the command itself asks for one component).
    if (TAcrossAction* remark = Action(QStringLiteral("Act_Remark")))
        remark->setVisible(true);
    // While the application is busy none of them runs.
    if (GetAppStatusManager()->AppStatus() != asNormal) {
        // Only the enabled state is taken away; visibility stays, so menus keep their layout while
        // the application is busy.
        for (const char* name : {"Act_Group", "Act_EditGroup", "Act_LockCom", "Act_UnLockCom", "Act_LockComSizeSwitch",
                                 "Act_TranslatetoPopupPanel", "Act_ImageComFitToWidth", "Act_ImageComFitToHeight",
                                 "Act_ImageComFitToActualSize", "Act_ImageComInsertPicture", "Act_CropImage",
                                 "Act_BreakImage", "Act_Master"})
            if (TAcrossAction* action = Action(QLatin1String(name)))
                action->setEnabled(false);
    }
}

void TFrm_Main::UpdateMasterActionEnabled()
{
    if (TAcrossAction* master = Action(QStringLiteral("Act_Master")))
        master->setEnabled(CanSetMaster());
}

// =======================================================================================
// handlers

void TFrm_Main::ActGroupExecute()
{
    if (!EditedGroup())
        return;
    // The caption tells what the selection takes now: it is brought up to date first, so a
    // shortcut pressed before any update acts on what is selected.
    Act_GroupUpdate();
    TAcrossAction* action = Action(QStringLiteral("Act_Group"));
    // Act_GroupUpdate sets visible and enabled together, so a hidden action means the selection
    // takes neither command.
    if (!action || !action->isVisible())
        return;
    if (action->text() == KCaptionUnGroup)
        FPageWorker->UnGroup(true, true);
    else
        FPageWorker->Group(true, QString());
    ActionListUpdate();
}

void TFrm_Main::ActEditGroupExecute()
{
    TVantGroup* group = EditedGroup();
    if (!group)
        return;
    Act_EditGroupUpdate();
    TAcrossAction* action = Action(QStringLiteral("Act_EditGroup"));
    if (!action || !action->isVisible())
        return;
    // Decides from the selection again instead of reading the caption, in the same order as
    // Act_EditGroupUpdate. A selected master instance does not get this far, because the update
    // has hidden the action.
    if (auto* inner = qobject_cast<TVantGroup*>(GetSingleSelectedCom()); inner && !inner->IsRootGroup())
        FPageWorker->EditGroup(inner, true);
    else if (group->IsEditing() && group->ParentGroup())
        FPageWorker->EndEditGroup(group, true);
    ActionListUpdate();
}

void TFrm_Main::ActLockComExecute()
{
    if (TVantGroup* group = EditedGroup())
        group->LockComs();
    ActionListUpdate();
}

void TFrm_Main::ActUnLockComExecute()
{
    TVantGroup* group = EditedGroup();
    // Its parent and lock state are read below, so this pointer must be null or point to a live
    // component.
    TVantComponent* com = FLockComInCurrentPos;
    // Only a component of the group edited now, still locked, is unlocked.
    if (!group || !com || com->ParentGroup() != group || !com->Locked())
        return;
    group->UnLockCom(com, true);
    // The component is no longer locked, so the pointer is dropped and the unlock command hidden
    // together; neither may outlast the other.
    FLockComInCurrentPos = nullptr;
    SetActUnlockVisible(false);
    // The cast gives null when there is no current page or it is of another type, and then nothing
    // is marked as modified.
    if (auto* page = dynamic_cast<TVantPageItem*>(FPageWorker->CurrentPage()))
        page->SetIsModified(true);
    ActionListUpdate();
}

void TFrm_Main::ActLockComSizeSwitchExecute()
{
    if (TVantGroup* group = EditedGroup(); group && !group->SelItems().isEmpty())
        group->LockComsSizeSwitch();
    ActionListUpdate();
}

void TFrm_Main::ActTranslatetoPopupPanelExecute()
{
    TVantGroup* group = EditedGroup();
    // The empty test matters: all_of below is true for an empty list and would let the conversion
    // run on nothing.
    if (!group || group->SelItems().isEmpty())
        return;
    const TVantFactory* factory = GetVantFactory();
    const QList<TVantComponent*> selection = group->SelItems();
    // Applies the same rule as ComActionListUpdate to the selection of this moment, so the command
    // does not depend on how fresh the action's state is.
    if (!factory || !std::all_of(selection.begin(), selection.end(), [factory](TVantComponent* ACom) {
            return factory->CanTranstlateToPopup(ACom);
        }))
        return;
    FPageWorker->TransSelComsToPopupPanel();
    ActionListUpdate();
}

void TFrm_Main::ActImageComFitToWidthExecute()
{
    // With anything but one image selected, this and the two commands after it only refresh the
    // actions.
    if (TVantImage* image = SingleSelectedImage())
        image->FitToWidth();
    ActionListUpdate();
}

void TFrm_Main::ActImageComFitToHeightExecute()
{
    if (TVantImage* image = SingleSelectedImage())
        image->FitToHeight();
    ActionListUpdate();
}

void TFrm_Main::ActImageComFitToActualSizeExecute()
{
    if (TVantImage* image = SingleSelectedImage())
        image->ActualSize();
    ActionListUpdate();
}

void TFrm_Main::ActImageComInsertPictureExecute()
{
    TVantComponent* single = GetSingleSelectedCom();
    if (auto* image = qobject_cast<TVantImage*>(single))
        image->LoadImage();
    else if (auto* coverFlow = qobject_cast<TVantCoverFlow*>(single))
        coverFlow->LoadImage();
    ActionListUpdate();
}
