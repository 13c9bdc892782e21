// The main window's commands on the project as a whole: exporting chosen pages as a
// project fragment and merging a fragment into the open project, the backup history, the
// page-properties application to one page or to all and the page search box of the project
// panel.
#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

#include "app/window/FormMain.h"
#include "app/fragments/FragmentManager.h"
#include "app/MainManager.h"
#include "controls/AcrossAction.h"
#include "controls/HintManager.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/settings/AppOption.h"
#include "foundation/forms/UXSpeedButton.h"
#include "project/VantPageItem.h"
#include "project/backups/BackupUtils.h"
#include "project/manager/ProjectManager.h"

namespace {

// Runs a procedure when the watched widget takes the focus (before the widget has it).
class TFocusInWatcher : public QObject {
public:
    // The watcher is a child of AParent, so Qt deletes it together with that object and no one
    // else has to keep a pointer to it.
    TFocusInWatcher(QObject* AParent, std::function<void()> AOnFocusIn)
        : QObject(AParent), FOnFocusIn(std::move(AOnFocusIn))
    {
    }
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::FocusIn && FOnFocusIn)
            FOnFocusIn();
        // The base filter returns false, so the focus event still goes on to the widget after the
        // procedure has run. Returning true here would keep the widget from handling its own
        // focus.
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FOnFocusIn;
};

} // namespace

// =======================================================================================
// project fragments

void TFrm_Main::ActExportProjectFragmentExecute()
{
    IProjectDisplay* display = ProjectDisplay();
    if (!FProjectManager || !display)
        return;
    TFragmentManager fragments(this);
    fragments.OnAskSaveFileName = OnAskFragmentSaveFileName;
    // The tree's selection is refreshed before it is read, because the default file name depends
    // on it.
    display->RefreshSelectedPages();
    const QList<TVantPageItem*> selection = display->GetSelectedPages();
    // Only a selection of exactly one real page gives the file its name. With two pages, or one
    // item that is not a page, FDefaultName stays as the fragment manager set it.
    if (selection.size() == 1 && selection.first() && selection.first()->IsPage())
        fragments.FDefaultName = selection.first()->GetTitle();
    // The open page is written back to its document first, so that the fragment is taken from the
    // page as it now stands.
    if (FPageWorker)
        FPageWorker->SavePageComsData(true);
    // The fragment manager calls back with the file name, and the project's Fragment object does
    // the writing. The callback goes through the window's own member and tests it again when it
    // runs.
    fragments.ExportFragmentForProject(FtPage, [this](const QString& AFileName) {
        if (FProjectManager)
            FProjectManager->Fragment.ExportFragment(AFileName);
    });
    ActionListUpdate();
}

void TFrm_Main::ActImportProjectFragmentExecute()
{
    if (!FProjectManager || !ProjectDisplay())
        return;
    TFragmentManager fragments(this);
    fragments.OnAskOpenFileName = OnAskFragmentOpenFileName;
    // Merger takes the steps around the import and passes the file name to the callback. The calls
    // after it run whatever came of it, so they must be harmless when nothing was imported.
    fragments.Merger(FtPage, [this](const QString& AFileName) {
        if (FProjectManager)
            FProjectManager->Fragment.ImportFragment(AFileName);
    });
    // The fragment's masters join the list.
    RefreshMasterList();
    ActionListUpdate();
}

// =======================================================================================
// backup history

void TFrm_Main::ActProjectHistoryExecute()
{
    // The empty path stands for the open project.
    ShowHistoryOfProject(QString());
}

// An empty path asks for the open project's history. A path is compared in canonical form, so
// another spelling of the open project's path still counts as that project. With no project open,
// even an empty path takes the second branch.
void TFrm_Main::ShowHistoryOfProject(const QString& AProjectPath)
{
    if (FPageWorker && FPageWorker->RootGroup())
        FPageWorker->RootGroup()->SelNone();
    // The open project's own history, unless another project's is asked for: then every
    // project's, that one shown first.
    if (FProjectManager &&
        (AProjectPath.isEmpty() ||
         SameProjectPath(CanonicalProjectPath(FProjectManager->FileName), CanonicalProjectPath(AProjectPath)))) {
        TBackupUtils::ShowProjectHistory(FProjectManager.get(), nullptr);
    } else {
        // No manager is passed here, so the history gets a procedure to open a project from a path
        // instead.
        TBackupUtils::ShowProjectHistory(
            nullptr, [this](const QString& APath) { OpenProjectFromFile(APath, true); }, AProjectPath);
    }
    ActionListUpdate();
}

// =======================================================================================
// page properties

void TFrm_Main::ApplyPageProperties(TPageProperties* AOption, const TApplyRec& AApplyRec, bool& AIsApply)
{
    // Cleared before the first check, so that each early return, a refusal by the user included,
    // reports that nothing was applied.
    AIsApply = false;
    if (!FPageWorker || !FProjectManager || !AOption)
        return;
    // The cast gives null both when no page is open and when the current item is not a TVantPage,
    // so the check below covers both.
    auto* page = dynamic_cast<TVantPage*>(FPageWorker->CurrentPage());
    TVantMainModule* main = FProjectManager->GetMainModule();
    if (!page || !main)
        return;
    // Edits still held by the page worker go into the document before its properties change, since
    // the page is reloaded afterwards.
    FPageWorker->SavePageComsData(false);
    // A copy, because the flags are adjusted below and the caller's record is constant.
    TApplyRec rec = AApplyRec;
    const TVantPlatform platform = FProjectManager->Properities.Params().VantPlatform;
    const bool mobile = platform == MtMobile || platform == MtPad;
    // This must come before anyFlag is worked out: on a phone or tablet project with only the page
    // size ticked, anyFlag is then false and just the open page is handled.
    if (mobile)
        rec.ApplyPageSize = false;
    const bool anyFlag = rec.ApplyBackground || rec.ApplyFontSize || rec.ApplyPageSize || rec.ApplyFontFamily;
    // Three pages with the font size ticked go to all pages; a single page with the same flag does
    // not. A web project with the page size ticked takes the path for all pages even when it has
    // one page.
    const bool toAll = (anyFlag && main->GetAllChildPageCount() > 1) || (platform == MtWeb && rec.ApplyPageSize);

    if (toAll) {
        // The answer is lowercased, so "Apply" and "APPLY" pass too. The word alone is not enough:
        // the dialog must also have been closed with OK or Yes.
        const QString typed = TAlert::InputText(QString(),
                                                QStringLiteral("即将对项目中的所有页面应用当前的设置，应用后不可通过"
                                                               "“撤销”恢复。\r\n\r\n输入\"Apply\"后继续："),
                                                QStringLiteral("apply"), QStringLiteral("提示"))
                                  .toLower();
        if (typed != QLatin1String("apply") || (TAlert::LastModalResult != mrOk && TAlert::LastModalResult != mrYes))
            return;
        // The page size flag is settled by the platform here, not by the caller: a web project
        // takes the size along even if only the font was ticked, and the others leave it out.
        if (platform == MtWeb) {
            FProjectManager->Properities.SetWebDemoPreviewCenter(AOption->IsCenterThemeWithPreview);
            rec.ApplyPageSize = true;
        } else {
            rec.ApplyPageSize = false;
        }
        // The manager reloads the page itself.
        AIsApply = FProjectManager->Properities.SetPagePropertites(AOption, true, rec, false);
    } else {
        // On this path the flags have done their work by choosing the branch. The open page takes
        // background, font family and font size together, and the page size too unless the project
        // is mobile.
        TAlert::YesNo(QStringLiteral("应用后将不可通过“撤销”恢复，是否要继续？"));
        if (TAlert::LastModalResult != mrYes)
            return;
        TVantBasePageDocument* document = page->GetPageDocument();
        if (!document)
            return;
        document->SetBackgroundColor(AOption->BackgroundColor);
        document->SetFontFamily(AOption->Font.family());
        // Qt reports a pixel size of -1 for a font set in points, and the point size is then used
        // with its fraction cut off: 14 pixels give 14, 10.5 points give 10. The lower bound of 0
        // catches a font that reports neither.
        const int size = AOption->Font.pixelSize() > 0 ? AOption->Font.pixelSize() : int(AOption->Font.pointSizeF());
        document->SetFontSize(std::max(0, size));
        if (!mobile)
            document->SetPageSize(AOption->PageSize);
        page->SetIsModified(true);
        AIsApply = true;
        // The values were set on the document, so the page has to be loaded again to show them.
        FPageWorker->Reload();
    }
    ActionListUpdate();
}

// =======================================================================================
// the page search box of the project panel

void TFrm_Main::BuildProjectSearch(QVBoxLayout* ALayout)
{
    QuickSearch_Project = new TQuickComboEdit(Pnl_Project);
    QuickSearch_Project->setObjectName(QStringLiteral("QuickSearch_Project"));
    QuickSearch_Project->SetPromptText(QStringLiteral("搜索页面"));
    QuickSearch_Project->SetSearchMode(smRegular);
    QuickSearch_Project->setFixedHeight(28);
    QuickSearch_Project->hide();
    // The box is both the watched widget and the watcher's parent, so the filter lasts as long as
    // the box. The list is refreshed on each focus, which keeps it in step with pages added or
    // renamed since.
    QuickSearch_Project->installEventFilter(new TFocusInWatcher(QuickSearch_Project, [this] {
        if (FProjectManager)
            FProjectManager->SearchAdapter.RefreshSearchList();
    }));
    QuickSearch_Project->OnQuickSelected = [this](const QString& AKey, const QString&) {
        QuickSearch_ProjectQuickSelected(AKey);
    };
    ALayout->addWidget(QuickSearch_Project);
}

// Shows or hides the search box after its button. The box is made visible before it gets the
// focus, and that focus in turn sets off the watcher that refreshes the list. The setting is
// stored for both states.
void TFrm_Main::UXSBtn_SearchCheckChanged()
{
    if (!UXSBtn_Search || !QuickSearch_Project)
        return;
    const bool checked = UXSBtn_Search->IsChecked();
    QuickSearch_Project->setVisible(checked);
    if (checked)
        QuickSearch_Project->setFocus();
    GetAppOption().SetIsShowPageQuickSearch(checked);
}

// Opens the page whose key was picked. An empty key means no page and is ignored.
void TFrm_Main::QuickSearch_ProjectQuickSelected(const QString& AKey)
{
    IProjectDisplay* display = ProjectDisplay();
    if (AKey.isEmpty() || !display)
        return;
    display->OpenPage(AKey);
    // Opening a page may move the focus, so it is given back to the box, but only while the box is
    // on show.
    if (QuickSearch_Project && QuickSearch_Project->isVisible())
        QuickSearch_Project->setFocus();
    ActionListUpdate();
}
