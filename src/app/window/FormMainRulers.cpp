// The main window's rulers and guide lines: the view commands that show them, the ruler
// unit, the two popup menus, and keeping each page's guide lines in its document.
#include <QActionGroup>
#include <QMenu>

#include "app/window/FormMain.h"
#include "controls/AcrossAction.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorker.h"
#include "editor/rulers/GuideLines.h"
#include "editor/rulers/Rulers.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"

namespace {

// The ruler colour along the inner edges: light on blank projects, black elsewhere.
constexpr TAlphaColor KBlankRulerEdge = 0xFFB9B9B9;
constexpr TAlphaColor KRulerEdge = 0xFF000000;

// Gives null when there is no worker, no current page, or a current page that is not a TVantPage,
// so callers need a single null test before they touch the document.
TVantBasePageDocument* OpenPageDocument(TVantPageWorker* AWorker)
{
    auto* page = AWorker ? dynamic_cast<TVantPage*>(AWorker->CurrentPage()) : nullptr;
    return page ? page->GetPageDocument() : nullptr;
}

} // namespace

// Builds the unit choice and both menus first, then hands them to the work container and applies
// the stored options. The captions come last because UpdateRulerCaptions reads the container's
// state, not the options.
void TFrm_Main::InitRulersAndGuideLines()
{
    TVantPageWorkContainer* pane = FPageWorkContainer;
    // The two units are one choice.
    auto* units = new QActionGroup(this);
    units->setExclusive(true);
    for (const char* name : {"Act_RulerModePixel", "Act_RulerModePercent"}) {
        TAcrossAction* action = Action(QLatin1String(name));
        action->setCheckable(true);
        units->addAction(action);
    }
    Pop_Ruler = new QMenu(this);
    Pop_Ruler->setObjectName(QStringLiteral("Pop_Ruler"));
    Pop_Ruler->addAction(Action(QStringLiteral("Act_RulerModePixel")));
    Pop_Ruler->addAction(Action(QStringLiteral("Act_RulerModePercent")));
    Pop_Ruler->addSeparator();
    Pop_Ruler->addAction(Action(QStringLiteral("Act_ShowRuler")));
    Pop_GuideLine = new QMenu(this);
    Pop_GuideLine->setObjectName(QStringLiteral("Pop_GuideLine"));
    Pop_GuideLine->addAction(Action(QStringLiteral("Act_DeleteGuideline")));
    Pop_GuideLine->addAction(Action(QStringLiteral("Act_LockGuideLine")));
    Pop_GuideLine->addAction(Action(QStringLiteral("Act_DeleteAllGuidelines")));
    Pop_GuideLine->addSeparator();
    Pop_GuideLine->addAction(Action(QStringLiteral("Act_ShowGuideLines")));
    // The lock command names what it will do to the guide line under the menu.
    connect(Pop_GuideLine, &QMenu::aboutToShow, this, [this] {
        // With no guide line under the menu the caption stays as it was the last time. A locked
        // line gets the unlock text, an unlocked one the lock text.
        if (TGuideLineButton* current = FPageWorkContainer->CurrentGuidelineButton())
            Action(QStringLiteral("Act_LockGuideLine"))
                ->setText(current->IsLocked() ? QStringLiteral("解锁参考线") : QStringLiteral("锁定参考线"));
    });
    pane->SetRulerPopupMenu(Pop_Ruler);
    pane->SetGuideLinePopupMenu(Pop_GuideLine);

    TAppOption& options = GetAppOption();
    const TVantRulerMode mode = options.GetRulerMode();
    pane->RulerManager()->SetRulerMode(mode);
    // Any stored mode other than rmPixel ticks the percent entry. The exclusive group clears the
    // other one.
    Action(QLatin1String(mode == rmPixel ? "Act_RulerModePixel" : "Act_RulerModePercent"))->setChecked(true);
    // Guide lines start hidden whatever the option says, as no page is loaded here. LoadGuideLines
    // applies the stored choice once a page is there.
    pane->SetIsShowGuideLines(false);
    pane->SetIsShowRuler(options.GetIsShowRuler());
    pane->SetGuideLineColor(options.GetGuideLineColor());
    pane->OnGuideLineValueChange = [this](QObject*, float) { GuideLineValueChanged(); };
    UpdateRulerCaptions();
}

// AWorker must not be null: its project parameters are read at once to pick the edge colour.
void TFrm_Main::BindGuideLinePageWorker(TVantPageWorker* AWorker)
{
    TVantPageWorkContainer* pane = FPageWorkContainer;
    pane->SetGuideLineColor(GetAppOption().GetGuideLineColor());
    pane->RulerManager()->SetRulerEdgeColor(AWorker->ProjectParams().VantPlatform == MtBlank ? KBlankRulerEdge
                                                                                             : KRulerEdge);
    // Another page: the one left keeps its guide lines, the work area starts empty.
    AWorker->OnBeforePageLoad = [this](QObject*, TVantPage*) {
        // The clip manager is switched off first, so that rectangles it reports during the load
        // are not written to a page document.
        ScrollClipBeforePageLoad();
        // Saving has to come before the deletion, since SaveGuideLines reads the container's
        // buttons. The other order would store an empty list for the page being left. It also
        // relies on that page still being the worker's current one.
        SaveGuideLines();
        FPageWorkContainer->DeleteAllGuideLines();
    };
}

// Each caption names what the next click will do, so a shown ruler reads as "hide". Call this
// after any change of either visibility.
void TFrm_Main::UpdateRulerCaptions()
{
    TVantPageWorkContainer* pane = FPageWorkContainer;
    Action(QStringLiteral("Act_ShowRuler"))
        ->setText(pane->IsShowRuler() ? QStringLiteral("隐藏标尺") : QStringLiteral("显示标尺"));
    Action(QStringLiteral("Act_ShowGuideLines"))
        ->setText(pane->IsShowGuideLines() ? QStringLiteral("隐藏参考线") : QStringLiteral("显示参考线"));
}

// Rebuilds the whole list from the container's buttons and replaces the document's list with it.
// With no buttons an empty list is stored, which is how deleting the last guide line reaches the
// document. It does not mark the page modified; the callers do that where it is wanted.
void TFrm_Main::SaveGuideLines()
{
    TVantBasePageDocument* document = OpenPageDocument(FPageWorker);
    if (!document)
        return;
    QList<TGuideLineValue> values;
    for (const TGuideLineButton* button : FPageWorkContainer->Buttons())
        values.append({button->IsHori(), button->IsLocked(), button->AbsoluteOffsetValue()});
    document->SetGuideLineValueList(&values);
}

void TFrm_Main::LoadGuideLines()
{
    TVantBasePageDocument* document = OpenPageDocument(FPageWorker);
    if (!document)
        return;
    // A document without a list leaves the container alone; it was already emptied by the
    // OnBeforePageLoad handler. An empty list is a value of its own and is passed on.
    if (const std::optional<QList<TGuideLineValue>> values = document->GetGuideLineValueList())
        FPageWorkContainer->LoadGuideLines(*values);
    // The preview's pages show none.
    FPageWorkContainer->SetIsShowGuideLines(!FPageWorker->IsPreview() && GetAppOption().GetIsShowGuideLines());
}

// Called by the container when a guide line's value changes. Besides saving the lines it copies
// the container's visibility into the options.
void TFrm_Main::GuideLineValueChanged()
{
    auto* page = FPageWorker ? dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()) : nullptr;
    if (page) {
        page->SetIsModified(true);
        SaveGuideLines();
        TAppOption& options = GetAppOption();
        // Both options get the same current state here, unlike in ActShowGuideLinesExecute, where
        // the last state is the opposite of the new one.
        options.SetIsLastShowGuideLines(FPageWorkContainer->IsShowGuideLines());
        options.SetIsShowGuideLines(FPageWorkContainer->IsShowGuideLines());
    }
    Action(QStringLiteral("Act_ShowGuideLines"))->setText(QStringLiteral("隐藏参考线"));
    ActionListUpdate();
}

// Common end of the delete, delete-all and lock commands. Call it after the container has changed,
// because it saves the buttons as they are now. The visibility options are left alone.
void TFrm_Main::GuideLinesEdited()
{
    auto* page = FPageWorker ? dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()) : nullptr;
    if (!page)
        return;
    page->SetIsModified(true);
    SaveGuideLines();
    ActionListUpdate();
}

void TFrm_Main::ActShowRulerExecute()
{
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    TVantPageWorkContainer* pane = FPageWorkContainer;
    const bool show = !pane->IsShowRuler();
    // The ruler is switched before the guide lines are toggled below. When both are coming back,
    // ActShowGuideLinesExecute then finds the ruler already shown and has nothing to add.
    pane->SetIsShowRuler(show);
    GetAppOption().SetIsShowRuler(show);
    // Guide lines go with the rulers, and come back with them when they were shown.
    if (!show && pane->IsShowGuideLines())
        ActShowGuideLinesExecute();
    else if (show && !pane->IsShowGuideLines() && GetAppOption().GetIsLastShowGuideLines())
        ActShowGuideLinesExecute();
    UpdateRulerCaptions();
}

void TFrm_Main::ActShowGuideLinesExecute()
{
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    TVantPageWorkContainer* pane = FPageWorkContainer;
    TAppOption& options = GetAppOption();
    const bool show = !pane->IsShowGuideLines();
    // Has to be read before the container is switched. Hiding shown lines stores last = true and
    // show = false; that last = true is what lets ActShowRulerExecute bring them back with the
    // ruler. Showing them stores last = false and show = true.
    options.SetIsLastShowGuideLines(pane->IsShowGuideLines());
    options.SetIsShowGuideLines(show);
    pane->SetIsShowGuideLines(show);
    // Guide lines are not shown without the ruler, so turning them on turns the ruler on too, in
    // the container and in the options.
    if (show && !pane->IsShowRuler()) {
        pane->SetIsShowRuler(true);
        options.SetIsShowRuler(true);
    }
    UpdateRulerCaptions();
}

void TFrm_Main::ActRulerModePixelExecute()
{
    if (!FPageWorkContainer->RulerManager())
        return;
    FPageWorkContainer->RulerManager()->SetRulerMode(rmPixel);
    // Ticking this entry clears the percent one through the exclusive group. The mode stored next
    // is what InitRulersAndGuideLines reads when it sets up the window.
    Action(QStringLiteral("Act_RulerModePixel"))->setChecked(true);
    GetAppOption().SetRulerMode(rmPixel);
}

void TFrm_Main::ActRulerModePercentExecute()
{
    if (!FPageWorkContainer->RulerManager())
        return;
    FPageWorkContainer->RulerManager()->SetRulerMode(rmPercent);
    Action(QStringLiteral("Act_RulerModePercent"))->setChecked(true);
    GetAppOption().SetRulerMode(rmPercent);
}

void TFrm_Main::ActDeleteGuidelineExecute()
{
    FPageWorkContainer->DeleteGuideLine();
    GuideLinesEdited();
}

void TFrm_Main::ActDeleteAllGuidelinesExecute()
{
    TAlert::YesNo(QStringLiteral("确定要删除所有参考线吗？"), QStringLiteral("确认"));
    // The answer comes back through the static LastModalResult, so it must be read before another
    // alert runs. Anything but mrYes keeps the guide lines.
    if (TAlert::LastModalResult != mrYes)
        return;
    FPageWorkContainer->DeleteAllGuideLines();
    GuideLinesEdited();
}

void TFrm_Main::ActLockGuideLineExecute()
{
    // The lock state is part of each saved value, so the change must be followed by a save like a
    // deletion.
    FPageWorkContainer->LockGuideLine();
    GuideLinesEdited();
}
