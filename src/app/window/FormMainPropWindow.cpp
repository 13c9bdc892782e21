// The main window's property window at the bottom of the project panel (what it shows for
// the page and for a selection), the user's colours, and the arrange actions: stacking
// order, alignment, spacing and sizes of the selection.
#include <QVBoxLayout>
#include <algorithm>

#include "app/window/FormMain.h"
#include "app/MainManager.h"
#include "components/VantGroup.h"
#include "controls/AcrossAction.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantSelectFrame.h"
#include "editor/inspector/FrameComLayout.h"
#include "editor/inspector/VantColorsManager.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "project/manager/ProjectManager.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"

namespace {

// The property window's height when none is stored.
constexpr int KPropWindowHeight = 400;
// The least height of the property window, and the room it leaves the page tree above.
constexpr int KPropWindowMin = 20;
// Used both for the first sizes of the splitter and for the upper limit in UpdatePropWindowLimits.
constexpr int KPropWindowRoomAbove = 100;

} // namespace

void TFrm_Main::InitStep6Colors()
{
    GetColorsManager()->Load();
}

// Builds the property window as the lower part of the project splitter and wires its panels to the
// main window. The page tree's part must already be in the splitter, because the stretch factors
// and the bar are addressed by index, and the actions must already be in FActions.
void TFrm_Main::InitStep18PropWindow()
{
    FPropWindow = new QWidget(FProjectSplitter);
    FPropWindow->setObjectName(QStringLiteral("PropWindow"));
    auto* layout = new QVBoxLayout(FPropWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    FPropPanelContainer = new TVantPropPanelContainer(FPropWindow);
    layout->addWidget(FPropPanelContainer);
    FProjectSplitter->addWidget(FPropWindow);
    // Extra height goes to the upper part when the splitter grows, so the property window tends to
    // keep its height.
    FProjectSplitter->setStretchFactor(0, 1);
    FProjectSplitter->setStretchFactor(1, 0);
    Splitter_PropWindow = FProjectSplitter->Splitter(1);
    Splitter_PropWindow->setObjectName(QStringLiteral("Splitter_PropWindow"));
    Splitter_PropWindow->SetAlign(TSplitterAlign::Bottom);
    Splitter_PropWindow->SetShowGrip(false);
    Splitter_PropWindow->SetMinSize(KPropWindowMin);
    const int stored = GetAppOption().GetPropertyWindowEmbedHeight();
    // Zero counts as not stored.
    const int height = stored != 0 ? stored : KPropWindowHeight;
    // The sizes are shares of a nominal 600, which the splitter scales to its real height. The
    // default gives 200 and 400; a stored 550 would leave 50 above, so the upper part is raised to
    // 100.
    FProjectSplitter->setSizes({std::max(KPropWindowRoomAbove, 600 - height), height});
    // A moved bar is remembered.
    Splitter_PropWindow->OnChange = [this](QObject*) {
        if (FPropWindow)
            GetAppOption().SetPropertyWindowEmbedHeight(FPropWindow->height());
    };

    FPropPanelContainer->SetOnPagePropApplyChange(
        [this](TPageProperties* AOption, const TApplyRec& AApplyRec, bool& AIsApply) {
            // AIsApply is passed on by reference, so ApplyPageProperties can answer the panel
            // through it.
            ApplyPageProperties(AOption, AApplyRec, AIsApply);
        });
    FPropPanelContainer->SetOnPropPanelValueChangeEvents(
        [this](const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo, const QVariant& AValue,
               TVantComState* AState, std::unique_ptr<TUndoValue> AUndoValue, bool AIsUpdateSelection) {
            // The undo value has a single owner, which the move hands to the main manager; it must
            // not be used here afterwards.
            FMainManager->OnPropPanelValueChange(ASender, APropInfo, AValue, AState, std::move(AUndoValue),
                                                 AIsUpdateSelection);
            ActionListUpdate();
        });
    // A colour editor taking the focus keeps the keys from the page; losing it gives them back.
    FPropPanelContainer->SetOnDeactiveShortCutEvents([this](QObject*, bool AFocused) {
        if (AFocused)
            DeactiveAllComActionShortCuts();
        else
            ActiveComActionShortCuts();
        ActionListUpdate();
    });
    // A value typed into the inspector and committed with Enter: the next keys (Enter
    // edits the text, arrows move) are the page's again.
    FPropPanelContainer->SetOnReturnToPageEvents([this] {
        // Without a page and its selection frame there is nothing to receive the keys, so the
        // focus stays where it is.
        if (!FPageWorker || !FPageWorker->SelFrame() || !FPageWorker->CurrentPage())
            return;
        FScrollArea->setFocus(Qt::OtherFocusReason);
        // Asked for last, so the selection frame and not the scroll area ends up with the focus.
        FPageWorker->SelFrame()->setFocus(Qt::OtherFocusReason);
    });
    FPropPanelContainer->LinkContainer()->OnAniSelectedChange = [this](QObject*, TAniSelectorItem* AItem) {
        if (AItem)
            LinkAnimationChosen(AItem->AniType());
    };
    TLayoutPanel* panel = FPropPanelContainer->LayoutPanel();
    const auto bind = [this, panel](TUXSpeedButton* AButton, const char* AAction) {
        // A name missing from FActions would hand BindAction a null action, so these names must
        // match the registered ones exactly.
        panel->BindAction(AButton, FActions.value(QLatin1String(AAction)));
    };
    bind(panel->BtnBringToFront(), "Act_BringToFront");
    bind(panel->BtnSendToBack(), "Act_SendToBack");
    bind(panel->BtnBringForward(), "Act_MoveUpLayer");
    bind(panel->BtnBackward(), "Act_MoveDownLayer");
    bind(panel->BtnLeftAlign(), "Act_ComLeftAlign");
    bind(panel->BtnCenterAlign(), "Act_ComHoriCenterAlign");
    bind(panel->BtnRightAlign(), "Act_ComRightAlign");
    bind(panel->BtnTopAlign(), "Act_ComTopAlign");
    bind(panel->BtnMiddleAlign(), "Act_ComVertCenterAlign");
    bind(panel->BtnBottomAlign(), "Act_ComBottomAlign");
    bind(panel->BtnHEqualSpace(), "Act_ComSpaceHori");
    bind(panel->BtnVEqualSpace(), "Act_ComSpaceVert");
    panel->OnChangeComsSize = [this](TComsSizeMode AMode, float AValue) { ChangeComsSize(int(AMode), AValue); };
    panel->InitialHints();
    // Inactive until a page is open.
    FPropPanelContainer->DeActive();
}

// The upper limit comes from the panel's current height, so this has to run again whenever that
// height changes. A panel of 700 allows 600; one of 90 would give -10, which is raised to 20 so
// that the maximum never falls below the minimum.
void TFrm_Main::UpdatePropWindowLimits()
{
    if (!Splitter_PropWindow || !Pnl_Project)
        return;
    Splitter_PropWindow->SetMinSize(KPropWindowMin);
    Splitter_PropWindow->SetMaxSize(std::max(KPropWindowMin, Pnl_Project->height() - KPropWindowRoomAbove));
}

// Decides whether the panels show the page's own properties: only for a TVantPage that is being
// edited at its root. While a group inside the page is active, the panels are switched off
// instead.
void TFrm_Main::PagePropertiesRule()
{
    if (!FPropPanelContainer)
        return;
    if (!FPageWorker || !FPageWorker->CurrentPage()) {
        FPropPanelContainer->DeActive();
        return;
    }
    // A preview leaves the panels as they are, neither loaded nor switched off.
    if (FPageWorker->IsPreview())
        return;
    auto* page = dynamic_cast<TVantPage*>(FPageWorker->CurrentPage());
    if (page && FPageWorker->ActiveGroup() == FPageWorker->RootGroup())
        FPropPanelContainer->LoadPageProperties(page);
    else
        FPropPanelContainer->DeActive();
}

// Null and an empty list both mean that nothing is selected, and the panels fall back to the page.
// Otherwise they load the selected components, together with the pages of the main module if there
// is one.
void TFrm_Main::PropWindowSelectionChanged(const QList<TVantComponent*>* ASelection)
{
    GetPropStatePanel()->Close();
    if (!ASelection || ASelection->isEmpty()) {
        // The panels let go of the last selection: its components may go next (an undo).
        if (FPropPanelContainer)
            FPropPanelContainer->CleanPropInspector();
        if (FPageWorker && !FPageWorker->IsPreview())
            PagePropertiesRule();
    } else if (FPropPanelContainer && FPageWorker) {
        // A copy, so that the steps below work on one fixed list even if loading the panels alters
        // the one behind ASelection.
        const QList<TVantComponent*> selection = *ASelection;
        auto* page = dynamic_cast<TVantPage*>(FPageWorker->CurrentPage());
        QList<TVantPage*> pages;
        if (FProjectManager && FProjectManager->GetMainModule())
            pages = FProjectManager->GetMainModule()->GetAllChildPages(false);
        FPropPanelContainer->LoadProperties(page, pages, selection);
        if (selection.size() == 1)
            selection.first()->SetPropInitiaToInspector();
        // Several components of fixed size: no size to type.
        bool allFixed = selection.size() > 1;
        // The flag starts false for a single component, so the rule only concerns groups of two or
        // more. One component that allows either SmHori or SmVert is enough to keep both fields
        // open.
        for (const TVantComponent* com : selection)
            allFixed = allFixed && !com->SizeModes().Contains(SmHori) && !com->SizeModes().Contains(SmVert);
        if (allFixed) {
            FPropPanelContainer->SetPropEnable(QStringLiteral("Width"), false);
            FPropPanelContainer->SetPropEnable(QStringLiteral("Height"), false);
        }
    }
    // The alignment actions follow the number of selected components.
    ActionListUpdate();
}

// True if any of the three property builders has a current colour box. The state panel is asked
// separately because it isn't reached through the container.
bool TFrm_Main::IsInspectorColorBoxOpen() const
{
    if (!FPropPanelContainer)
        return false;
    return FPropPanelContainer->PropertyPanel()->Builder()->CurrentColorBox ||
        FPropPanelContainer->SizePosPropPanel()->Builder()->CurrentColorBox ||
        GetPropStatePanel()->Builder()->CurrentColorBox;
}

// Gives every selected component the animation and stores it as the last one used. With nothing
// selected it returns early, so the stored type keeps its value.
void TFrm_Main::LinkAnimationChosen(TVantLinkAnimateType AType)
{
    TVantGroup* group = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    if (!group || group->SelItems().isEmpty())
        return;
    for (TVantComponent* com : group->SelItems())
        com->Links().SetAnimate(AType);
    GetAppOption().SetLastLinkAnimateType(AType);
    if (auto* page = dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()))
        page->SetIsModified(true);
}

// The old components are let go before the new worker is set, so the panels don't carry them over.
// A null worker is passed on too and leaves the panels inactive.
void TFrm_Main::InspectorPageWorkerBound()
{
    if (!FPropPanelContainer)
        return;
    GetPropStatePanel()->Close();
    FPropPanelContainer->CleanPropInspector();
    FPropPanelContainer->SetPageWorker(FPageWorker);
    if (!FPageWorker)
        FPropPanelContainer->DeActive();
}

// =======================================================================================
// arrange

void TFrm_Main::ChangeComsZOrder(int AMode)
{
    if (TVantGroup* group = EditedGroup())
        group->ChangeComsZOrder(static_cast<TComsZOrderMode>(AMode));
    ActionListUpdate();
}

// Serves both alignment and equal spacing. Fewer than two selected components give nothing to line
// up, so it returns without touching the focus or the action list.
void TFrm_Main::ChangeComsAlignment(int AMode)
{
    TVantGroup* group = EditedGroup();
    if (!group || group->SelItems().size() < 2)
        return;
    group->ChangeComsAlignment(static_cast<TComsAlignment>(AMode));
    // The page takes the keys again.
    if (FPageWorker->SelFrame()) {
        FScrollArea->setFocus();
        FPageWorker->SelFrame()->setFocus();
    }
    ActionListUpdate();
}

// Reached from the layout panel's OnChangeComsSize, with the mode as an int and the value as
// given. Unlike the alignment, it sets no least number of components here.
void TFrm_Main::ChangeComsSize(int AMode, float AValue)
{
    if (TVantGroup* group = EditedGroup())
        group->ChangeComsSize(static_cast<TComsSizeMode>(AMode), AValue);
    ActionListUpdate();
}

void TFrm_Main::ActBringToFrontExecute()
{
    ChangeComsZOrder(CzBringToFront);
}

void TFrm_Main::ActSendToBackExecute()
{
    ChangeComsZOrder(CzSendToBack);
}

void TFrm_Main::ActMoveUpLayerExecute()
{
    ChangeComsZOrder(CzBringForward);
}

void TFrm_Main::ActMoveDownLayerExecute()
{
    ChangeComsZOrder(CzBringBackward);
}

void TFrm_Main::ActComLeftAlignExecute()
{
    ChangeComsAlignment(CaLeft);
}

// Horizontal centring is CaCenter, while the vertical counterpart below is CaMiddle; swapping them
// would move components along the wrong axis.
void TFrm_Main::ActComHoriCenterAlignExecute()
{
    ChangeComsAlignment(CaCenter);
}

void TFrm_Main::ActComRightAlignExecute()
{
    ChangeComsAlignment(CaRight);
}

void TFrm_Main::ActComTopAlignExecute()
{
    ChangeComsAlignment(CaTop);
}

void TFrm_Main::ActComVertCenterAlignExecute()
{
    ChangeComsAlignment(CaMiddle);
}

void TFrm_Main::ActComBottomAlignExecute()
{
    ChangeComsAlignment(CaBottom);
}

// Spacing is a mode of ChangeComsAlignment, so it shares the minimum of two components and the
// return of the focus to the page.
void TFrm_Main::ActComSpaceHoriExecute()
{
    ChangeComsAlignment(CaEqualSpaceHori);
}

void TFrm_Main::ActComSpaceVertExecute()
{
    ChangeComsAlignment(CaEqualSpaceVert);
}
