// The masters panel and the master commands: the list of the project's masters, new
// instances by double click or search, renaming and removing masters (refused while pages
// use them), setting the selection as a master and detaching an instance. Also the status
// line's page buttons and group chain, the per-page master reference counts, and the rule
// that takes other components' interactions with a deleted component away.
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenu>
#include <QVBoxLayout>

#include "app/MainManager.h"
#include "app/libraries/VantLibraryMenus.h"
#include "app/window/FormMain.h"
#include "app/window/PageEventRoutines.h"
#include "assets/crop/CropUtil.h"
#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/containers/VantMaster.h"
#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "controls/dialogs/Alert.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/listitems/ListItemStyles.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/links/LinkDragManager.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/settings/AppOption.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"

namespace {

// One more column per 120 pixels of the list.
constexpr int KMasterColumnWidth = 120;
// The status line button writes both flag keys with the same value, but its own state is read back
// from the link key alone.
const QString KLinkFlagKey = QStringLiteral("comLinkFlagVisible");
const QString KTargetFlagKey = QStringLiteral("comInteractiveTargetFlagVisible");
const QString KAppSection = QStringLiteral("app");

// Every component inside AGroup, at any depth.
QList<TVantComponent*> NestedComs(TVantGroup* AGroup)
{
    QList<TVantComponent*> all;
    if (AGroup)
        AGroup->GetAllChildComs(all);
    // The group is taken out of its own result whether or not GetAllChildComs put it there, so
    // callers can add the group separately without a duplicate. A null group gives an empty list.
    all.removeAll(AGroup);
    return all;
}

} // namespace

// =======================================================================================
// building

void TFrm_Main::BuildMasterPanel()
{
    // The sort button sits at the right end of the panel's title.
    if (auto* title = Pnl_Master->findChild<QLabel*>(QStringLiteral("Lab_MasterTitle"))) {
        // The layout is set on the label itself: the stretch takes the free width and pushes the
        // button to the right, 6 pixels short of the edge.
        auto* row = new QHBoxLayout(title);
        row->setContentsMargins(0, 0, 6, 0);
        row->addStretch(1);
        BtnMasterSort = new TUXSpeedButton(title);
        BtnMasterSort->setObjectName(QStringLiteral("BtnMasterSort"));
        BtnMasterSort->setFixedSize(24, 24);
        BtnMasterSort->SetBitmapSize(16);
        BtnMasterSort->SetBitmap(LoadShellPicture(QStringLiteral("master_sort")));
        BtnMasterSort->setFocusPolicy(Qt::NoFocus);
        GetHintManager()->SetHint(BtnMasterSort, QStringLiteral("排序"));
        row->addWidget(BtnMasterSort);
    }
    // The sort button opens the library menu of the masters: by name, by date.
    OnMasterSortChange = [this](TAssetSortType ASortType) { SetMasterSortType(ASortType); };
    // The button is created only when the title label was found, so the rest of the panel is built
    // without it too.
    if (BtnMasterSort)
        connect(BtnMasterSort, &QAbstractButton::clicked, this, [this] { BtnMasterSortClick(); });
    Lst_Master = new TUXListBox(Pnl_Master);
    Lst_Master->setObjectName(QStringLiteral("Lst_Master"));
    Lst_Master->setFrameShape(QFrame::NoFrame);
    Lst_Master->setViewMode(QListView::IconMode);
    Lst_Master->setResizeMode(QListView::Adjust);
    Lst_Master->setMovement(QListView::Static);
    Lst_Master->setUniformItemSizes(true);
    Lst_Master->setItemDelegate(new TListItemStyleDelegate(Lst_Master));
    Lst_Master->SetAllowDrag(true);
    Lst_Master->SetDragThumbType(TbNone);
    Lst_Master->setContextMenuPolicy(Qt::CustomContextMenu);
    Pnl_Master->layout()->addWidget(Lst_Master);

    Pop_Master = new QMenu(this);
    Pop_Master->setObjectName(QStringLiteral("Pop_Master"));
    // "重命名" and "删除".
    for (const char* name : {"Act_Master_Rename", "Act_Master_Remove"})
        if (TAcrossAction* action = FActions.value(QLatin1String(name)))
            Pop_Master->addAction(action);
    // The enabled states are brought up to date before the menu opens, so it never shows commands
    // for a selection that is gone. A scroll area reports this position in viewport coordinates,
    // hence the mapping through the viewport and not through the list.
    connect(Lst_Master, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        Pop_MasterPopup();
        Pop_Master->popup(Lst_Master->viewport()->mapToGlobal(APos));
    });
    connect(Lst_Master, &QListWidget::itemDoubleClicked, this, [this] { Lst_MasterDblClick(); });
    connect(Lst_Master, &QListWidget::itemSelectionChanged, this, [this] { Pop_MasterPopup(); });
    // Calls a procedure whenever one widget is resized. The watcher is a child of the widget it
    // watches, so it is deleted along with it and nobody has to keep a pointer to it.
    struct TWatch : QObject {
        TWatch(QWidget* AWidget, std::function<void()> AProc) : QObject(AWidget), Proc(std::move(AProc))
        {
            AWidget->installEventFilter(this);
        }
        bool eventFilter(QObject* AWatched, QEvent* AEvent) override
        {
            if (AWatched == parent() && AEvent->type() == QEvent::Resize)
                Proc();
            // The event is only observed: returning true would keep the resize from the viewport.
            return false;
        }
        std::function<void()> Proc;
    };
    // The viewport is watched because it also changes size when a scroll bar comes or goes, not
    // just when the panel is resized.
    new TWatch(Lst_Master->viewport(), [this] { Lst_MasterResize(); });
}

void TFrm_Main::BuildStatusPageButtons(QHBoxLayout* ARow)
{
    // Makes one checkable button and appends it to the row. The checked picture is found by name:
    // "status_link_flag" is paired with "status_link_flag_on", so a new button needs both
    // pictures. None of them takes the keyboard focus from the page.
    const auto make = [ARow](const QString& AName, const QString& APicture, const QString& AHint) {
        auto* button = new TUXSpeedButton(ARow->parentWidget());
        button->setObjectName(AName);
        button->setFixedSize(24, 20);
        button->SetBitmapSize(16);
        button->SetBitmap(LoadShellPicture(APicture));
        button->SetCheckBitmap(LoadShellPicture(APicture + QStringLiteral("_on")));
        button->SetCanChecked(true);
        button->setFocusPolicy(Qt::NoFocus);
        GetHintManager()->SetHint(button, AHint);
        ARow->addWidget(button);
        return button;
    };
    TAppOption& options = GetAppOption();
    Btn_ShowComLinksFlag = make(QStringLiteral("Btn_ShowComLinksFlag"), QStringLiteral("status_link_flag"),
                                QStringLiteral("显示/隐藏链接标志"));
    // The state is set before the handler is attached, so restoring the saved value does not run
    // the handler and write the options again. The second button keeps the same order.
    Btn_ShowComLinksFlag->SetIsChecked(options.Read(KLinkFlagKey, true, KAppSection).toBool());
    Btn_ShowComLinksFlag->OnCheckChanged = [this](QObject*) { Btn_ShowComLinksFlagCheckChanged(); };
    Btn_ShowEditGroupBackground =
        make(QStringLiteral("Btn_ShowEditGroupBackground"), QStringLiteral("status_group_background"),
             QStringLiteral("显示/隐藏组编辑背景"));
    // Every freeze state except FsInvisible counts as checked. A click afterwards stores just one
    // of two states, FsLightVisible or FsInvisible.
    Btn_ShowEditGroupBackground->SetIsChecked(options.GetGroupFreezeBgTransparency() != FsInvisible);
    Btn_ShowEditGroupBackground->OnCheckChanged = [this](QObject*) { Btn_ShowEditGroupBackgroundCheckChanged(); };
    // Only while a group is edited.
    Btn_ShowEditGroupBackground->setEnabled(false);
}

// =======================================================================================
// the status line's page buttons and group chain

void TFrm_Main::Btn_ShowComLinksFlagCheckChanged()
{
    // The button is the source here: its state goes to the options first and then to the page
    // worker, which is called only if it differs. Without a worker the choice is still saved.
    const bool shown = Btn_ShowComLinksFlag->IsChecked();
    TAppOption& options = GetAppOption();
    options.Write(KLinkFlagKey, shown, KAppSection);
    options.Write(KTargetFlagKey, shown, KAppSection);
    if (FPageWorker && FPageWorker->IsShowComLinkFlag() != shown)
        FPageWorker->SetIsShowComLinkFlag(shown);
    if (!shown)
        HideLinkTargetIndicators();
}

// The opposite direction to the button's own handler: the saved option is the source and the
// button follows. A button that already agrees is left alone, which keeps the two from setting
// each other in turn.
void TFrm_Main::OnComLinkFlagVisibleChanged()
{
    if (!Btn_ShowComLinksFlag)
        return;
    const bool shown = GetAppOption().Read(KLinkFlagKey, true, KAppSection).toBool();
    if (Btn_ShowComLinksFlag->IsChecked() != shown)
        Btn_ShowComLinksFlag->SetIsChecked(shown);
}

// Without a page worker nothing happens and the option is not written either. Otherwise the state
// is saved, passed to the worker and made visible by the repaint.
void TFrm_Main::Btn_ShowEditGroupBackgroundCheckChanged()
{
    if (!FPageWorker)
        return;
    const TFreezeState state = Btn_ShowEditGroupBackground->IsChecked() ? FsLightVisible : FsInvisible;
    GetAppOption().SetGroupFreezeBgTransparency(state);
    FPageWorker->SetFreezeState(state);
    FPageWorker->Repaint();
}

// Rebuilds the chain text from the root group and the worker's chain items, then adapts the
// background button and the deletion hooks to the group now active. With a root captioned "根" and
// chain items captioned "Card" and nothing, the text is "根 > Card > Group".
void TFrm_Main::GroupChainChanged()
{
    TVantPageWorker* worker = FPageWorker;
    if (!worker)
        return;
    TVantGroup* root = worker->RootGroup();
    TVantGroup* active = worker->ActiveGroup();
    QString text = root ? (root->Caption().isEmpty() ? root->DisplayName() : root->Caption()) : QString();
    for (TVantGroup* item : worker->GroupChainItems()) {
        const QString caption = item ? item->Caption() : QString();
        text += QStringLiteral(" > ") + (caption.isEmpty() ? QStringLiteral("Group") : caption);
    }
    // A root caption standing alone is replaced by a single space; as soon as one item follows it,
    // the whole chain is shown.
    Lab_GroupChain->setText(text == QStringLiteral("根") ? QStringLiteral(" ") : text);
    // Being at the top level does not count as editing a group, nor does having no active group.
    const bool editing = active && active != root;
    if (Btn_ShowEditGroupBackground)
        Btn_ShowEditGroupBackground->setEnabled(editing);
    // The group now edited takes the deletion rule (the page's top level has it already).
    if (active) {
        // The hooks run before the deletion, while the components still have their IDs and
        // children, which DeleteComInteractions needs in order to find who targets them. They are
        // assigned anew at each chain change, replacing whatever the group had.
        active->OnBeforeDeleteSelComs = [this](const QList<TVantComponent*>& AComs) {
            for (TVantComponent* com : AComs)
                DeleteComInteractions(com);
            GetPropStatePanel()->Close();
        };
        active->OnBeforeDeleteCom = [this](TVantComponent* ACom) { DeleteComInteractions(ACom); };
    }
}

// =======================================================================================
// deleting components

void TFrm_Main::DeleteComInteractions(TVantComponent* ACom)
{
    // Finds the components that stay on the page and target ACom or anything nested in it, removes
    // those targets and records the change for undo. When the whole page is being cleared this is
    // skipped, since no component remains whose interactions would need mending.
    TVantPageWorker* worker = FPageWorker;
    if (!worker || !ACom || worker->Status() == WsClearingPage)
        return;
    // Copies of the lists: a component's cleanup must not change what is walked.
    QList<TVantComponent*> deleted{ACom};
    // Deleting a group deletes its contents, so a button that targets a component deep inside the
    // group has to lose that target as well.
    if (auto* group = qobject_cast<TVantGroup*>(ACom))
        deleted += NestedComs(group);
    // Only the components that stay lose their targets: those going along keep theirs (a
    // popup's own buttons that close it), which come back with them on undo.
    QList<TVantComponent*> others;
    if (TVantGroup* root = worker->RootGroup())
        root->GetAllChildComs(others);
    // The root's list holds the doomed components too; they are filtered out here together with
    // null entries, so the loop below can use each pointer without a test.
    others.removeIf([&deleted](TVantComponent* AOther) { return !AOther || deleted.contains(AOther); });
    // What the targets' removal takes from each component is recorded with the deletion
    // (the deleting operation makes one undo step of both): undo gives it back.
    TUndoRecord taken;
    taken.Kind = UrInteractions;
    for (TVantComponent* com : std::as_const(others)) {
        // The matching IDs are collected before anything is removed. If group G with child C is
        // deleted and a button targets only C, the button gets the one ID of C; a component with
        // no match is skipped and gets neither an undo entry nor a repaint.
        QStringList targets;
        for (TVantComponent* gone : std::as_const(deleted))
            if (gone && !gone->ID().isEmpty() && com->HasInteractiveTarget(gone->ID()))
                targets << gone->ID();
        if (targets.isEmpty())
            continue;
        // The order matters: the entry and its old text must be taken before the targets are
        // removed, and the new text after the last removal, so that one entry covers all targets
        // this component loses.
        TUndoEntry entry = UndoEntryOf(com, false);
        entry.OldValue = com->InteractionsXmlText();
        for (const QString& id : std::as_const(targets))
            com->RemoveInteractiveTargetByID(id);
        entry.NewValue = com->InteractionsXmlText();
        taken.Entries.append(entry);
        com->Repaint();
    }
    worker->AddUndoRecord(taken);
    UpdateComLinkSourceInPage(FProjectManager.get(), worker->CurrentPage(), ACom, false);
}

// =======================================================================================
// the list

TVantComMasterModel* TFrm_Main::MasterEntryOf(const QListWidgetItem* AItem) const
{
    // The pointer is borrowed: the entry belongs to FMasterEntries and is valid only until that
    // entry is replaced or the list is refreshed. A null item gives null, so callers may pass the
    // current item untested.
    return AItem ? ListItemData<TVantComMasterModel>(AItem) : nullptr;
}

// Rebuilds the whole list from the project's master module. All items and entries are replaced, so
// no entry pointer or item pointer may be kept across a call.
void TFrm_Main::RefreshMasterList()
{
    if (!Lst_Master)
        return;
    // The items go before the entries because each item holds a bare pointer to its entry; the
    // other way round the items would point at freed memory for a moment.
    Lst_Master->clear();
    FMasterEntries.clear();
    TVantMasterModule* module = FProjectManager ? FProjectManager->GetMasterManager() : nullptr;
    if (!module) {
        Pop_MasterPopup();
        return;
    }
    // The hook is set at each refresh because the module belongs to the project, and another
    // project brings another module. Whichever master is reported, the full list is rebuilt.
    module->OnMasterUpdate = [this](TVantMasterPage*) { RefreshMasterList(); };
    for (TVantMasterPage* master : module->ToMasterArray()) {
        const QImage thumb = master->GetThumb();
        PutMasterEntry(std::make_unique<TVantComMasterModel>(
            master->GetID(), thumb.isNull() ? nullptr : std::make_unique<QImage>(thumb), master->GetTitle()));
    }
    // The search box finds the masters listed.
    FProjectManager->MasterSearchAdapter.RefreshSearchList();
    Lst_MasterResize();
    // Clearing the list dropped the selection, so the rename and remove commands have to be
    // brought in line with it.
    Pop_MasterPopup();
}

bool TFrm_Main::HasMasterEntry(const QString& AMasterID) const
{
    if (!Lst_Master)
        return false;
    for (int i = 0; i < Lst_Master->count(); ++i)
        if (const TVantComMasterModel* entry = MasterEntryOf(Lst_Master->item(i));
            entry && entry->MasterID == AMasterID)
            return true;
    return false;
}

// Adds a row or updates the one with the same master ID, so the list holds at most one row per
// master. The entry's ownership passes to FMasterEntries, while the item keeps a bare pointer to
// it. A null entry is ignored.
void TFrm_Main::PutMasterEntry(std::unique_ptr<TVantComMasterModel> AEntry)
{
    if (!Lst_Master || !AEntry)
        return;
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < Lst_Master->count() && !item; ++i)
        if (const TVantComMasterModel* entry = MasterEntryOf(Lst_Master->item(i));
            entry && entry->MasterID == AEntry->MasterID)
            item = Lst_Master->item(i);
    if (!item) {
        Lst_Master->setUpdatesEnabled(false);
        item = new QListWidgetItem(Lst_Master);
        item->setData(LrStyleLookup, ListItemStyles::LargeImage);
        Lst_Master->setUpdatesEnabled(true);
    }
    // An entry without a picture stores an empty value, which also clears the picture a reused row
    // had before.
    item->setData(Qt::DecorationRole,
                  AEntry->ThumbBmp && !AEntry->ThumbBmp->isNull() ? QVariant(*AEntry->ThumbBmp) : QVariant());
    item->setText(AEntry->DisplayName);
    item->setData(THintManager::KItemHintRole, AEntry->DisplayName);
    // The item is pointed at the new entry before the old one is erased, so it never refers to a
    // deleted entry.
    SetListItemData(item, AEntry.get());
    // The entry the item held before goes.
    std::erase_if(FMasterEntries, [&AEntry](const auto& AOld) { return AOld->MasterID == AEntry->MasterID; });
    // This has to follow the erasure: the new entry has the same ID and would be erased with the
    // old one, and the predicate reads AEntry, which is null after the move. Moving the unique_ptr
    // leaves the entry at its address, so the pointer stored in the item stays valid.
    FMasterEntries.push_back(std::move(AEntry));
}

// Gives a row to each master that has an instance among AComs but is not listed yet, with the
// instance itself captured as the thumbnail. Of two instances of the same new master only the
// first is captured, because its row makes HasMasterEntry true for the second.
void TFrm_Main::PutMissingMasterEntries(const QList<TVantComponent*>& AComs)
{
    if (!FPageWorker)
        return;
    for (TVantComponent* com : AComs) {
        auto* master = qobject_cast<TVantMaster*>(com);
        if (!master || master->MasterID().isEmpty() || HasMasterEntry(master->MasterID()))
            continue;
        const QImage thumb = FPageWorker->CaptureGroupAndSelectIt(master);
        PutMasterEntry(std::make_unique<TVantComMasterModel>(
            master->MasterID(), thumb.isNull() ? nullptr : std::make_unique<QImage>(thumb), master->MasterName()));
    }
}

void TFrm_Main::Lst_MasterResize()
{
    if (!Lst_Master)
        return;
    // Integer division plus one gives at least one column: a width of 100 gives 1, 120 gives 2 and
    // 359 gives 3.
    const int columns = Lst_Master->width() / KMasterColumnWidth + 1;
    // Most resize steps stay within the same column count, and the list is then left as it is.
    if (ListColumns(Lst_Master) != columns)
        SetListColumns(Lst_Master, columns, ListItemStyles::LargeImage);
}

void TFrm_Main::Pop_MasterPopup()
{
    // Qt keeps a current item even when it is no longer selected, so both are asked. The execute
    // methods make the same test for themselves.
    const bool selected = Lst_Master && Lst_Master->currentItem() && Lst_Master->currentItem()->isSelected();
    for (const char* name : {"Act_Master_Rename", "Act_Master_Remove"})
        if (TAcrossAction* action = FActions.value(QLatin1String(name)))
            action->setEnabled(selected && FProjectManager);
}

// The module holds the sort order; the list only shows the masters in the order ToMasterArray
// returns them, so it is refreshed after the change.
void TFrm_Main::SetMasterSortType(TAssetSortType AType)
{
    TVantMasterModule* module = FProjectManager ? FProjectManager->GetMasterManager() : nullptr;
    if (!module)
        return;
    module->SetSortType(AType);
    RefreshMasterList();
}

void TFrm_Main::BtnMasterSortClick()
{
    TVantMasterModule* module = FProjectManager ? FProjectManager->GetMasterManager() : nullptr;
    if (module && FLibMenuHelper)
        FLibMenuHelper->CreateControlMenu(LtMaster, MiAll, module->GetSortType(), BtnMasterSort);
}

// =======================================================================================
// instances

TVantComponent* TFrm_Main::AddMasterAt(const QString& AMasterID, const QPointF& APos)
{
    // Creates an instance of the master in the active group at APos and returns it. Every failure
    // gives null: no project, no open page (with a hint to the user), an unknown master, no active
    // group, an import that creates nothing, or an exception.
    TVantPageWorker* worker = FPageWorker;
    if (!worker || !FProjectManager)
        return nullptr;
    if (!worker->CurrentPage()) {
        FMainManager->ShowPageErrorHint();
        return nullptr;
    }
    TVantMasterPage* master = FProjectManager->Finder.FindMasterByID(AMasterID);
    TVantMasterPageDocument* document = master ? master->GetMasterDocument() : nullptr;
    TVantGroup* group = worker->ActiveGroup();
    if (!document || !group)
        return nullptr;
    try {
        // The master's control data is wrapped in a single root element, the sheet that ImportCom
        // reads the components from.
        const QString sheet =
            QStringLiteral("<masteradd>") + XmlNodeText(document->MasterCtrlData()) + QStringLiteral("</masteradd>");
        QList<TVantComponent*> created;
        group->ImportCom(sheet, &created, APos);
        if (created.isEmpty())
            return nullptr;
        // The component is handed to the worker's add command only once the import has produced
        // one, and the command states are updated after that.
        worker->AddComponentToAddCmd(created.first());
        ActionListUpdate();
        return created.first();
    } catch (const std::exception& e) {
        // Exceptions end here as log lines, because this is reached from a Qt signal and Qt does
        // not support exceptions passing through its event handling.
        AppendSysLog(QStringLiteral("AddMasterAt: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        AppendSysLog(QStringLiteral("AddMasterAt: unknown error"));
    }
    return nullptr;
}

void TFrm_Main::Lst_MasterDblClick()
{
    QListWidgetItem* item = Lst_Master ? Lst_Master->currentItem() : nullptr;
    if (!item || !item->isSelected() || IsCropOrBreak() || !FPageWorker ||
        GetAppStatusManager()->AppStatus() != asNormal)
        return;
    // AddMasterAt makes this test as well, but the position below is computed from the open page's
    // view, so it has to be made before that.
    if (!FPageWorker->CurrentPage()) {
        FMainManager->ShowPageErrorHint();
        return;
    }
    // 24 from the visible corner of the page, as new components.
    const TShellPadding& padding = FPageWorker->ShellFrame()->Padding();
    // Each axis is computed by itself. Scrolled to x = 300 with a left padding of 100, the point
    // lies at 300 - 100 + 24 = 224; an axis that is not scrolled gives 24.
    const QPointF scroll = FPageWorker->ScrollArea()->PosValue();
    const QPointF point(scroll.x() > 0 ? RoundHalfEven<int>(scroll.x() - padding.Left) + 24 : 24,
                        scroll.y() > 0 ? RoundHalfEven<int>(scroll.y() - padding.Top) + 24 : 24);
    if (const TVantComMasterModel* entry = MasterEntryOf(item))
        AddMasterAt(entry->MasterID, point);
}

// =======================================================================================
// the commands

bool TFrm_Main::CanSetMaster() const
{
    // A master can be made only at the page's top level and outside the preview, and only if the
    // factory accepts every selected component: one refusal rules out the whole selection.
    TVantPageWorker* worker = FPageWorker;
    if (!worker || !worker->CurrentPage() || worker->IsPreview() || worker->ActiveGroup() != worker->RootGroup())
        return false;
    const QList<TVantComponent*>& selection = worker->ActiveGroup()->SelItems();
    // std::all_of is true for an empty range, so without this test an empty selection would pass.
    if (selection.isEmpty())
        return false;
    TVantFactory* factory = GetVantFactory();
    return factory && std::all_of(selection.begin(), selection.end(), [factory](TVantComponent* ACom) {
               return factory->CanTranstlateToMaster(ACom);
           });
}

void TFrm_Main::ActMasterExecute()
{
    if (!CanSetMaster())
        return;
    FPageWorker->Master(true, QString());
    ActionListUpdate();
}

void TFrm_Main::ActUnMasterExecute()
{
    TVantPageWorker* worker = FPageWorker;
    if (!worker || !worker->CurrentPage() || worker->IsPreview())
        return;
    const QList<TVantComponent*>& selection = worker->ActiveGroup()->SelItems();
    // Detaching works on exactly one selected component, and it must be a master instance; any
    // other selection is left untouched.
    if (selection.size() != 1 || !qobject_cast<TVantMaster*>(selection.first()))
        return;
    worker->UnMaster(true, true);
    ActionListUpdate();
}

void TFrm_Main::ActMasterRemoveExecute()
{
    QListWidgetItem* item = Lst_Master ? Lst_Master->currentItem() : nullptr;
    TVantMasterModule* module = FProjectManager ? FProjectManager->GetMasterManager() : nullptr;
    if (!item || !item->isSelected() || !module)
        return;
    const TVantComMasterModel* entry = MasterEntryOf(item);
    if (!entry)
        return;
    // The ID is copied because the calls below can refresh the list through OnMasterUpdate, which
    // frees the entry.
    const QString id = entry->MasterID;
    // The open page's instances count too.
    if (FPageWorker && FPageWorker->CurrentPage())
        FPageWorker->SavePageComsData(false);
    // The list named a master the module no longer holds, so the list is out of date: it is
    // rebuilt and nothing is removed.
    TVantMasterPage* master = module->GetMasterByID(id);
    if (!master) {
        RefreshMasterList();
        return;
    }
    QStringList paths;
    // Only references with a positive count whose page can still be found block the removal. With
    // counts of 2 for page A, 0 for page B and 1 for a vanished page, A alone is named in the
    // message; without A the master is removed.
    for (const TMasterPageRef& ref : master->GetRefPageList()) {
        if (ref.RefCount <= 0)
            continue;
        if (TVantPage* page = FProjectManager->Finder.FindPageByID(ref.PageID))
            paths.append(page->GetTreePath(QStringLiteral("/")));
    }
    // A reference left by a page that no longer exists keeps no master.
    if (paths.isEmpty()) {
        module->RemoveMaster(id);
        RefreshMasterList();
        return;
    }
    QString text = QStringLiteral("以下页面正在使用该母版：\r\n");
    for (const QString& path : std::as_const(paths))
        text += QStringLiteral("\r\n") + path;
    TAlert::Ok(text, QStringLiteral("无法删除此母版"));
}

void TFrm_Main::ActMasterRenameExecute()
{
    QListWidgetItem* item = Lst_Master ? Lst_Master->currentItem() : nullptr;
    // MasterEntryOf accepts a null item, so the lookup may come before the test of the item.
    TVantComMasterModel* entry = MasterEntryOf(item);
    if (!item || !item->isSelected() || !entry || !FProjectManager)
        return;
    // The ID is all that is carried past the dialog; the entry may have been freed by a list
    // refresh while it was open.
    const QString id = entry->MasterID;
    try {
        const QString answer = TAlert::InputText(false, entry->DisplayName, QStringLiteral("请输入一个新名字"),
                                                 QStringLiteral("重命名母版"))
                                   .trimmed();
        // A cancelled dialog, a name of nothing but blanks (empty once trimmed) and a name
        // CheckFileName rejects all leave the title as it was.
        if (TAlert::LastModalResult != mrOk || answer.isEmpty() || !CheckFileName(answer, true))
            return;
        // Looked up only after the dialog, since the master may have gone while it was open.
        TVantMasterPage* master = FProjectManager->Finder.FindMasterByID(id);
        if (!master)
            return;
        master->SetTitle(answer);
        // The dialog ran events: the entry is looked up again.
        for (int i = 0; i < Lst_Master->count(); ++i)
            if (QListWidgetItem* row = Lst_Master->item(i); MasterEntryOf(row) && MasterEntryOf(row)->MasterID == id) {
                // The entry, the row text and the hint all hold the name, as PutMasterEntry sets
                // them, and must be changed together.
                MasterEntryOf(row)->DisplayName = answer;
                row->setText(answer);
                row->setData(THintManager::KItemHintRole, answer);
            }
    } catch (const std::exception& e) {
        TAlert::Ok(QString::fromLocal8Bit(e.what()));
    }
}

// =======================================================================================
// page and project events

void TFrm_Main::FollowProjectModel()
{
    // With no project or no document the current model is set to null, so it does not go on
    // pointing at a previous project's document.
    SetCurrentProjectModel(FProjectManager && FProjectManager->Document ? FProjectManager->Document.get() : nullptr);
}

void TFrm_Main::BindMasterEvents(TProjectManager* AManager)
{
    // The handlers read FPageWorker and FProjectManager when they are called, not AManager as
    // bound here, so page events are counted in the project the window holds at that time.
    TProjectEvent& event = AManager->Event;
    event.OnImportPageConvert = [this](TVantPage* APage) { ConvertImportedPage(FPageWorker, APage); };
    event.OnCreatePageItemEvent = [this](TVantPageItem* AItem) { CreatePageItemEvent(AItem); };
    event.OnRemovePageItemEvent = [this](TVantPageItem* AItem) { RemovePageItemEvent(AItem); };
}

void TFrm_Main::CreatePageItemEvent(TVantPageItem* AItem)
{
    // Master pages are left out here and in RemovePageItemEvent: only the instances on ordinary
    // pages count as uses of a master.
    auto* page = dynamic_cast<TVantPage*>(AItem);
    TVantMasterModule* module = FProjectManager ? FProjectManager->GetMasterManager() : nullptr;
    if (!page || dynamic_cast<TVantMasterPage*>(page) || !module)
        return;
    TVantBasePageDocument* document = page->GetPageDocument();
    if (!document)
        return;
    // Maps each master's ID to the number of its instances in the page's control data.
    QMap<QString, int> counts;
    ComputeMasterRef(document->GetControlsData(), counts);
    // An instance of a master the project does not hold (a page from an older or foreign
    // file) is left out: the module refuses such counts, and the page must still come in.
    for (auto it = counts.begin(); it != counts.end();) {
        if (module->GetMasterByID(it.key())) {
            ++it;
            continue;
        }
        AppendSysLog(QStringLiteral("Page %1 uses the missing master %2.").arg(page->GetID(), it.key()));
        it = counts.erase(it);
    }
    try {
        module->RefreshReference(page->GetID(), counts);
    } catch (const std::exception& e) {
        // A refusal by the module is logged and goes no further, so it does not break off the
        // creation of the page.
        AppendSysLog(QStringLiteral("CreatePageItemEvent: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void TFrm_Main::RemovePageItemEvent(TVantPageItem* AItem)
{
    auto* page = dynamic_cast<TVantPage*>(AItem);
    TVantMasterModule* module = FProjectManager ? FProjectManager->GetMasterManager() : nullptr;
    if (!page || dynamic_cast<TVantMasterPage*>(page) || !module)
        return;
    // The counterpart of CreatePageItemEvent: the counts entered under this page's ID are taken
    // back, so a removed page is no longer listed among a master's uses.
    module->RemoveReferenceByPageID(page->GetID());
}
