// The main window's side of links: the link drag manager bound to the selected component
// and its handles, the components' link areas showing their targets, the skip to a link's
// page, the target page thumbnail beside a bar and the incoming-link records of pages.
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <utility>

#include "app/FormCreateNewPageWithLink.h"
#include "app/window/FormMain.h"
#include "app/MainManager.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "controls/ControlEx.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantLinkDragButtonBar.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/links/LinkDragManager.h"
#include "foundation/core/SysUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantProjectTree.h"

// Walks the component's own link list and adds or removes one incoming record on each page it
// leads to. The record is keyed by component ID and source page ID, so the same component ID on
// another page has a separate record. A null APage gives an empty source page ID, while a null
// manager or component makes the call do nothing. Children of a group are not visited here.
void UpdateComLinkSourceInPage(TProjectManager* AManager, TVantPage* APage, TVantComponent* ACom, bool AIsAdd)
{
    if (!AManager || !ACom)
        return;
    TVantOwnedList<TVantLink>& links = ACom->Links().Items();
    for (int i = 0; i < links.Count(); ++i) {
        TVantLink* link = links[i];
        const QString targetID = link->TargetPageID();
        // The back command shares the field with page IDs. Without this skip it would be looked up
        // as a page and, when not found, the link would be cleared below.
        if (targetID.isEmpty() || targetID == QLatin1String("command:back"))
            continue;
        TVantPage* target = TProjectFinder(AManager).FindPageByID(targetID);
        if (!target) {
            // A link whose page no longer exists is cleared as a side effect, whether the call
            // adds or removes.
            link->Clear();
            continue;
        }
        TVantLinkSourceQueryParameter query;
        query.ComID = ACom->ID();
        query.SourcePageID = APage ? APage->GetID() : QString();
        if (AIsAdd) {
            // GetComLinkSource serves as find-or-create, so adding the same link twice reuses its
            // record. The removing branch uses FindComLinkSource instead, which avoids making a
            // record only to delete it.
            if (TVantComLinkSource* record = target->GetComLinkSource(query)) {
                record->SetSourcePageID(query.SourcePageID);
                record->SetComID(query.ComID);
            }
        } else if (TVantComLinkSource* record = target->FindComLinkSource(query)) {
            target->RemoveComLinkSource(record);
        }
    }
}

// Reconciles in three passes: collect the links now on the page, drop the page's records that
// match none of them, then add the missing ones. Example: component c1 on page A is moved from B
// to C. The wanted set holds (C, c1), so B loses its record for A and c1, and C gains one. ARoot
// must hold the components of APage, since the wanted set comes from it alone and an unrelated
// root would cause valid records to be removed.
void SyncComLinkSourcesOfPage(TProjectManager* AManager, TVantPage* APage, TVantGroup* ARoot)
{
    TVantMainModule* main = AManager ? AManager->GetMainModule() : nullptr;
    if (!main || !APage || !ARoot)
        return;
    const QString sourceID = APage->GetID();
    QList<TVantComponent*> coms;
    ARoot->GetAllChildComs(coms);
    // (target page, component) of every link on the page now.
    QSet<std::pair<QString, QString>> wanted;
    const TProjectFinder finder(AManager);
    for (TVantComponent* com : std::as_const(coms)) {
        TVantOwnedList<TVantLink>& links = com->Links().Items();
        for (int i = 0; i < links.Count(); ++i) {
            const QString targetID = links[i]->TargetPageID();
            // Links to missing pages are only ignored here. Unlike UpdateComLinkSourceInPage, this
            // pass does not change the links themselves.
            if (!targetID.isEmpty() && targetID != QLatin1String("command:back") && finder.FindPageByID(targetID))
                wanted.insert({targetID, com->ID()});
        }
    }
    for (TVantPage* page : main->GetAllChildPages(false)) {
        // A copy: removing changes the page's list.
        const QList<TVantComLinkSource*> records = page->ComLinkSources();
        // Only page-link records whose source is this page may go. Records of other types, or
        // coming from other pages, are outside what the wanted set can judge and stay as they are.
        for (TVantComLinkSource* record : records)
            if (record->ComLinkType() == cltPageLink && record->SourcePageID() == sourceID &&
                !wanted.contains({page->GetID(), record->ComID()}))
                page->RemoveComLinkSource(record);
    }
    for (const auto& [targetID, comID] : std::as_const(wanted)) {
        TVantLinkSourceQueryParameter query;
        query.SourcePageID = sourceID;
        query.ComID = comID;
        // The lookup comes first so that existing records are left alone. The result of
        // GetComLinkSource is dropped because the call is made only to create the record.
        if (TVantPage* target = finder.FindPageByID(targetID); target && !target->FindComLinkSource(query))
            target->GetComLinkSource(query);
    }
}

// Creates the manager and routes its callbacks to the main form, which does the actual property
// changes, page creation and page switching. FScrollArea has to exist before this runs, otherwise
// the scroll connections are skipped and not made later.
void TFrm_Main::InitStep25LinkDrag()
{
    FLinkDragManager = std::make_unique<TVantLinkDragManager>(this);
    TVantLinkDragManager* manager = FLinkDragManager.get();
    manager->OnLinkPropertyChange = [this](const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo,
                                           const QVariant& AValue, bool, TVantComState* AState,
                                           std::unique_ptr<TUndoValue> AUndoValue, bool AIsUpdateSelection) {
        // The undo value is owned by a unique_ptr and must be moved on; after this call the lambda
        // no longer holds it.
        FMainManager->OnPropPanelValueChange(ASender, APropInfo, AValue, AState, std::move(AUndoValue),
                                             AIsUpdateSelection);
    };
    manager->OnShowLinkTaragetPageThumbPanel = [this](TVantLinkDragButtonBar* ABar, bool AShow) {
        ShowLinkTargetPageThumb(ABar, AShow);
    };
    manager->OnCreatePageWithLink = [this](TVantLinkDragButtonBar*, const QString& AComID) {
        CreatePageWithLink(AComID);
    };
    manager->OnSkipToPage = [this](TVantLinkDragButtonBar*, const QString& AComID, const QString& APageID) {
        SkipToLinkTargetPage(AComID, APageID);
    };
    manager->OnInteractiveTargetSelect = [this](QObject* ASender, TVantComponent* ASourceCom, TInteractiveEntry* AEntry,
                                                const QString& ANewTargetID, const QString& AParamName,
                                                const QVariant& AValue) {
        InteractiveTargetSelect(ASender, ASourceCom, AEntry, ANewTargetID, AParamName, AValue);
    };
    // A drag shows the project panel, where the pages to link to are.
    manager->OnLinkDragManagerStart = [this](QObject*) {
        // Turned off for the length of the drag. Both the failed and the end callbacks turn it on
        // again, so a new way of finishing a drag would have to do the same or the flag would stay
        // off.
        FCurrentPageNodeEnsureInViewAllowed = false;
        if (FRightPanelHidden)
            SetRightPanelHidden(false);
    };
    manager->OnLinkDragManagerFailed = [this](QObject*) { FCurrentPageNodeEnsureInViewAllowed = true; };
    manager->OnLinkDragManagerEnd = [this](QObject*) { FCurrentPageNodeEnsureInViewAllowed = true; };
    // The marks point at places on the page: they go when it scrolls.
    if (FScrollArea) {
        connect(FScrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { HideLinkTargetIndicators(); });
        connect(FScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { HideLinkTargetIndicators(); });
    }
}

void TFrm_Main::HideLinkTargetIndicators()
{
    if (FLinkDragManager)
        FLinkDragManager->HideLinkTargetIndicator();
}

// Binds the manager only when exactly one component is selected. With none or several, the method
// returns early and the manager keeps the source it had.
void TFrm_Main::LinkDragSelectionChanged(const QList<TVantComponent*>* ASelection)
{
    if (!FLinkDragManager || !FPageWorker || !ASelection || ASelection->size() != 1)
        return;
    TVantComponent* com = ASelection->first();
    // The same component is bound twice: once to the handles of the page worker, once to the drag
    // button of the interactive panel. The second gets a null button when there is no panel.
    FLinkDragManager->SetSource(com, FPageWorker->LinkDragButtonbarList(), FProjectManager.get(), FPageWorker);
    FLinkDragManager->SetSource2(com, FInteractivePanel ? FInteractivePanel->LinkDragBtn() : nullptr,
                                 FProjectManager.get(), FPageWorker);
}

// AWorker must not be null. The creation handler covers components made from now on; those already
// on the page are bound by BindPageComLinkEvents.
void TFrm_Main::BindLinkDragPageWorker(TVantPageWorker* AWorker)
{
    AWorker->OnSkipToTargetPage = [this](QObject*, const QString& AComID, const QString& APageID) {
        SkipToLinkTargetPage(AComID, APageID);
    };
    // Every component made on the page shows its link targets while the pointer rests on a
    // link area, and records its links as incoming links of their pages.
    AWorker->RootGroup()->OnComCreated = [this](TVantGroup*, TVantComponent* ACom, bool) {
        BindComLinkEvents(ACom);
        // The record needs the current page as its source, so it is written only once FPageWorker
        // is set. The event binding above does not depend on that.
        if (FPageWorker)
            UpdateComLinkSourceInPage(FProjectManager.get(), FPageWorker->CurrentPage(), ACom, true);
    };
}

// Assigns the handlers to the component and, for a group, to its children by recursion. A nested
// component may be reached more than once, which does no harm because each assignment replaces the
// previous handler with an equal one.
void TFrm_Main::BindComLinkEvents(TVantComponent* ACom)
{
    if (!ACom)
        return;
    ACom->OnComLinkEnter = [this](TVantComponent* ASender, const TTriggerRecord& ATrigger) {
        if (!FLinkDragManager || !FPageWorker)
            return;
        // Worker and project are handed over on every enter, before the indicator is shown, so
        // that the manager looks up targets in the ones the form holds at that moment.
        FLinkDragManager->SetPageWorker(FPageWorker);
        FLinkDragManager->SetProjectManager(FProjectManager.get());
        FLinkDragManager->ShowLinkTargetIndicator(ASender, ATrigger, true);
    };
    ACom->OnComLinkLeave = [this](TVantComponent*, const TTriggerRecord&) { HideLinkTargetIndicators(); };
    // An external address opens only as http, https or mailto (anything else is refused
    // and logged).
    ACom->OnTriggerExternalLinkEvent = [](TVantComponent* ASender) {
        if (ASender)
            OpenExternalLink(ASender->ExternalURL());
    };
    ACom->OnInteractiveParamChanged = [this](TVantComponent* ASender, const QString& ACmdName,
                                             const QString& AParamName, const QVariant& AValue) {
        if (FPageWorker)
            FPageWorker->UpdateComInteractiveCmdParam(ASender, ACmdName, AParamName, AValue);
    };
    if (auto* group = qobject_cast<TVantGroup*>(ACom)) {
        QList<TVantComponent*> children;
        group->GetAllChildComs(children);
        // Guards the recursion: if the list contained the group itself, the call would never end.
        for (TVantComponent* child : std::as_const(children))
            if (child != ACom)
                BindComLinkEvents(child);
    }
}

void TFrm_Main::BindPageComLinkEvents()
{
    if (!FPageWorker)
        return;
    QList<TVantComponent*> all;
    FPageWorker->RootGroup()->GetAllChildComs(all);
    for (TVantComponent* com : std::as_const(all))
        BindComLinkEvents(com);
}

// Hiding needs no link and is handled first. Showing needs a bar with a valid link and a page
// found in the project; if any of these is missing, no panel is opened.
void TFrm_Main::ShowLinkTargetPageThumb(TVantLinkDragButtonBar* ABar, bool AShow)
{
    if (!FPageWorker)
        return;
    if (!AShow) {
        FPageWorker->HideLinkTargetPagePanel();
        return;
    }
    TVantLink* link = ABar ? ABar->Link() : nullptr;
    TVantPage* page = link && link->IsValidLink() && FProjectManager
        ? TProjectFinder(FProjectManager.get()).FindPageByID(link->TargetPageID())
        : nullptr;
    if (page)
        FPageWorker->ShowLinkTargetPageThumbPanel(ABar, page);
}

// Opens the target page through the project display. An empty ID, a missing project and an unknown
// page all end in the fallback below, which tells the user and empties the component's link to
// that ID. If the component cannot be found either, nothing happens.
void TFrm_Main::SkipToLinkTargetPage(const QString& AComID, const QString& ATargetPageID)
{
    if (!FPageWorker)
        return;
    TVantPage* page = FProjectManager && !ATargetPageID.isEmpty()
        ? TProjectFinder(FProjectManager.get()).FindPageByID(ATargetPageID)
        : nullptr;
    if (page) {
        // The selection on the page being left is cleared before the switch, while that page's
        // active group is still the one in the worker.
        FPageWorker->ActiveGroup()->SelNone();
        if (IProjectDisplay* display = FProjectManager->Display())
            display->OpenPage(ATargetPageID);
        return;
    }
    if (TVantComponent* com = FPageWorker->RootGroup()->GetComByID(AComID, true)) {
        TAlert::Ok(QStringLiteral("目标页面不存在，请检查是否已被删除。"), QStringLiteral("提示"));
        com->EmptyLink(ATargetPageID);
    }
}

// Asks for a title and whether to clone, then has the project tree make the page and links the
// source component to it from inside the tree's callback. It needs an open page, a display that is
// the project tree, and a source component on the current page.
void TFrm_Main::CreatePageWithLink(const QString& AComID)
{
    if (!FPageWorker || !FProjectManager || !FPageWorker->CurrentPage())
        return;
    auto* tree = dynamic_cast<TVantProjectTree*>(FProjectManager->Display());
    TVantComponent* source = FPageWorker->RootGroup()->GetComByID(AComID, true);
    if (!tree || !source)
        return;
    // For an include page cloning is not offered: the choice starts as false and its check box is
    // hidden, whatever the saved option says.
    const bool isIncludePage = dynamic_cast<IIncludePage*>(source) != nullptr;
    TAppOption& options = GetAppOption();
    QString title = options.GetCreatePageWithLinkTitle();
    bool isClone = options.GetIsCreatePageWithLinkByClone() && !isIncludePage;
    bool accepted = false;
    // When this handler is set it takes the place of the modal dialog, and its return value counts
    // as accepting or cancelling.
    if (OnAskNewPageWithLink) {
        accepted = OnAskNewPageWithLink(title, isClone, !isIncludePage);
    } else {
        TFrm_CreateNewPageWithLink dialog(this);
        dialog.Edt_PageTitle()->setText(title);
        dialog.Chk_Clone()->SetIsChecked(isClone);
        dialog.SetShowClone(!isIncludePage);
        accepted = dialog.exec() == mrOk;
        title = dialog.Edt_PageTitle()->text();
        isClone = dialog.Chk_Clone()->IsChecked();
    }
    if (!accepted)
        return;
    // The choices are saved before the title is checked, so the next prompt starts from the text
    // as entered. A title of only spaces, for instance, is stored and then refused below, because
    // trimming leaves it empty.
    options.SetCreatePageWithLinkTitle(title);
    options.SetIsCreatePageWithLinkByClone(isClone);
    title = VerifyFileName(title).trimmed();
    if (title.isEmpty()) {
        TAlert::Ok(QStringLiteral("页面标题不合法"), QStringLiteral("提示"));
        return;
    }
    // The link is set while the source's page is still open; the new page then opens.
    QPointer<TVantComponent> com(source);
    TVantPage* current = FPageWorker->CurrentPage();
    const QString currentID = current->GetID();
    // Runs while the page is being made. The title is set first, so the new page has it even if
    // the component is gone or has no links and the rest is skipped. Only the component's first
    // link is redirected.
    auto linkTo = [&](TVantPage* ANewPage) {
        ANewPage->SetTitle(title);
        if (!com || com->Links().Items().Count() == 0)
            return;
        TVantLink* link = com->Links().Items()[0];
        link->SetTargetPageID(ANewPage->GetID());
        link->Title = title;
        current->SetIsModified(true);
        // An include page passes the link on to its children, so no record is written for it
        // directly. Other components get their record on the new page here.
        if (auto* include = dynamic_cast<IIncludePage*>(com.data())) {
            include->SetLinktoChildren(link);
        } else {
            TVantLinkSourceQueryParameter query;
            query.SourcePageID = currentID;
            query.ComID = com->ID();
            if (TVantComLinkSource* record = ANewPage->GetComLinkSource(query)) {
                record->SetSourcePageID(currentID);
                record->SetComID(query.ComID);
            }
        }
        // The page the link led to before records the component no more.
        SyncComLinkSourcesOfPage(FProjectManager.get(), current, FPageWorker->RootGroup());
    };
    TVantPage* created = nullptr;
    if (isClone) {
        tree->CloneCurrentPage(
            [&](TVantPage* APage) {
                // The clone call hands over its page only through this callback, so it is kept
                // here for the title update. If the callback does not run, created stays null and
                // that update is skipped.
                created = APage;
                linkTo(APage);
            },
            title);
    } else {
        created = tree->CreateNewPage(cpAfter, [&](TVantPage* APage) { linkTo(APage); });
    }
    // linkTo changed the title on the page object, so the tree is told to bring its item in line.
    if (created)
        tree->UpdatePageItemTitle(created);
}
