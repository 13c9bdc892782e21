// The main window's project flows: new, open, close with the save question, save and
// save under another name, and the objects made per open project.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLayout>
#include <pugixml.hpp>

#include "app/Applications.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectIndex.h"
#include "project/backups/BackupManager.h"
#include "app/window/FormMain.h"
#include "components/ComponentServices.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "app/FrameStartup.h"
#include "app/MainManager.h"
#include "app/dialogs/FormNewProject.h"
#include "app/dialogs/ShellDialogRunner.h"
#include "foundation/drawing/AppRes.h"
#include "controls/combo/QuickComboEdit.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/instances/InstanceServiceImp.h"
#include "components/ComSheetText.h"
#include "components/VantComModels.h"
#include "controls/AcrossAction.h"
#include "controls/dialogs/Alert.h"
#include "controls/splitter/UXSplitter.h"
#include "editor/CopyHelper.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/InteractiveTargetSelectors.h"
#include "editor/links/LinkDragManager.h"
#include "editor/VantSelectFrame.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/SysUtils.h"
#include "foundation/platform/FileNames.h"
#include "foundation/core/XmlValues.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"
#include "project/VantDocument.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantProjectTree.h"
#include "project/recent/HistoryProjectManager.h"
#include "render/VantCache.h"
#include "render/VantCacheAdapter.h"
#include "render/preview/VantPreviewController.h"
#include "player/InteractionPlayer.h"
#include "services/cloud/SyncManager.h"

namespace {

// Holds an application status for the length of a scope (nothing when another status is
// already held: the outer one restores its own).
class TAppStatusScope {
public:
    explicit TAppStatusScope(TVantAppStatus AStatus) : FStatus(AStatus)
    {
        GetAppStatusManager()->SetAppStatus(AStatus);
    }
    ~TAppStatusScope() { GetAppStatusManager()->RestoreAppStatus(FStatus); }
    TAppStatusScope(const TAppStatusScope&) = delete;
    TAppStatusScope& operator=(const TAppStatusScope&) = delete;

private:
    TVantAppStatus FStatus;
};

IProjectService* ProjectService()
{
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    return instances ? instances->ProjectService() : nullptr;
}

// Drops the clipboard's component sheet when it came from the project that closes.
void ClearComsClipBoard(const QString& AProjectID)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || AProjectID.isEmpty())
        return;
    const QString sheet = GetCopyHelper()->GetClipboartValidXML();
    pugi::xml_document document;
    if (sheet.isEmpty() || !LoadComSheet(document, sheet))
        return;
    if (XmlAttrText(document.document_element().attribute("projectID")) == AProjectID)
        clipboard->clear();
}

} // namespace

// =======================================================================================
// new project

void TFrm_Main::CreateNewProject()
{
    TVantProjectParams params;
    {
        TFrm_NewProject dialog;
        const int last = GetAppOption().GetLastChoosedPlatform();
        if (last >= int(MtMobile) && last <= int(MtBlank))
            dialog.SetSelectedPlatform(static_cast<TVantPlatform>(last));
        if (ExecShellDialog(&dialog) != mrOk)
            return;
        params = dialog.GetProjectParams();
    }
    // No background colour of its own: "none", every bit set.
    params.BackgroundColor = 0xFFFFFFFFu;
    DoCreateNewProject(params, true);
}

void TFrm_Main::DoCreateNewProject(const TVantProjectParams& AParams, bool AIsSaveProject)
{
    if (FSyncManager) {
        // After a close-time sync of the open project the new one is made.
        TCloseFlowWithSyncManager& flow = FSyncManager->CloseFlowWithSyncManager();
        // Only this road goes on after the sync (not one an earlier close left set).
        flow.ClearAllCloseProc();
        flow.SetCloseCreateProc([this](const TVantProjectParams& AArgs, bool ASave) {
            ResumeAfterCloseSync([this, AArgs, ASave] { DoCreateNewProject(AArgs, ASave); });
        });
        flow.InitCloseArgs(AParams, AIsSaveProject);
        if (FSyncManager->GetSyncType() == StClosing)
            AIsSaveProject = false;
    }
    if (!CloseProjectQuery(AIsSaveProject))
        return;
    HideStartupFrame();
    CreateProjectManager();
    if (!FProjectManager->CreateNew(Lay_Tree, AParams)) {
        FreeProjectManager();
        ShowStartupFrame();
        return;
    }
    BindProjectTree();
    UpdateCaption();
    CreatePageWorker(AParams);
    if (IProjectDisplay* display = FProjectManager->Display())
        if (TVantPage* page = display->GetCurrentOpenPage())
            FPageWorker->LoadPage(page, false, false);
    AfterProjectShown();
    if (FSyncManager) {
        FSyncManager->Init(FPageWorker, FProjectManager.get());
        FSyncManager->SymbolProjectSyncState();
    }
    FirstProjectSkinPrompt();
    GetAppOption().SetLastChoosedPlatform(int(AParams.VantPlatform));
}

// =======================================================================================
// opening

void TFrm_Main::OpenProjectFromFile()
{
    const QString fileName = OnAskOpenFileName
        ? OnAskOpenFileName()
        : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Vantplex Project (*.vx)"));
    if (fileName.isEmpty())
        return;
    DoOpenProjectFromFile(fileName);
    FirstProjectSkinPrompt();
}

void TFrm_Main::OpenProjectFromFile(const QString& AFileName, bool AIsAlert)
{
    if (QFileInfo(AFileName).isFile()) {
        DoOpenProjectFromFile(AFileName);
        FirstProjectSkinPrompt();
    } else if (AIsAlert)
        TAlert::Ok(MissingFileMessage(AFileName), QStringLiteral("提示"));
}

void TFrm_Main::DoOpenProjectFromFile(const QString& AFileName)
{
    if (!AFileName.endsWith(QLatin1String("vx"), Qt::CaseInsensitive)) {
        TAlert::Ok(QStringLiteral("请选择正确的Vantplex项目文件\r\n\r\n文件后缀名：vx"));
        return;
    }
    TVantAppStatusManager* status = GetAppStatusManager();
    // A preview, and the pause before it, keep the project they show.
    if (status->AppStatus() == asPreview || status->AppStatus() == asSuspend)
        return;
    if (QWidget* modal = QApplication::activeModalWidget();
        (modal && modal != this) || QApplication::activePopupWidget())
        return;
    if (status->AppStatus() == asExporting) {
        TAlert::YesNo(QStringLiteral("当前正在进行图片处理，请等操作完成后再打开。"), QStringLiteral("提示"));
        return;
    }
    const QString fileName = CanonicalProjectPath(AFileName);
    if (status->AppStatus() == asOpeningProject || status->AppStatus() == asClosingProject) {
        status->SetFilePath(fileName);
        status->SetStatusProc([this](const QString& APath) { DoOpenProjectFromFile(APath); });
        return;
    }
    if (FProjectManager && SameProjectPath(CanonicalProjectPath(FProjectManager->FileName), fileName))
        return;
    if (IProjectService* projects = ProjectService(); projects && projects->IsProjectOpened(fileName)) {
        TAlert::Ok(QStringLiteral("%1 已在Vantplex其他实例中打开。").arg(QFileInfo(fileName).completeBaseName()));
        return;
    }

    TAppStatusScope opening(asOpeningProject);
    // A file that is no project leaves the open project as it is: it is checked before
    // anything closes. The opening goes on with what the check read.
    std::unique_ptr<TCheckedProjectFile> checked;
    const QString problem = CheckProjectArchiveFile(fileName, TVantProjectIndex::GetMainIndexPath(), &checked);
    if (!problem.isEmpty()) {
        QString text = QStringLiteral("无法打开“%1”：%2。").arg(QFileInfo(AFileName).fileName(), problem);
        if (TBackupManager::HasBackupOfProjectFile(fileName))
            text += QStringLiteral("\r\n\r\n你可以在历史备份中恢复到以前的一个版本。");
        TAlert::Ok(text, QStringLiteral("提示"));
        return;
    }
    bool askSave = true;
    if (FSyncManager && FProjectManager) {
        // After a close-time sync of the open project this one opens.
        TCloseFlowWithSyncManager& flow = FSyncManager->CloseFlowWithSyncManager();
        flow.ClearAllCloseProc();
        flow.SetCloseOpenProc(
            [this](const QString& APath) { ResumeAfterCloseSync([this, APath] { DoOpenProjectFromFile(APath); }); });
        flow.InitCloseArgs(fileName);
        askSave = FSyncManager->GetSyncType() != StClosing;
    }
    if (!CloseProjectQuery(askSave))
        return;
    if (FSyncManager)
        FSyncManager->SetCanClose(false);
    HideStartupFrame();
    CreateProjectManager();
    if (!FProjectManager->OpenProject(Lay_Tree, fileName, !IsPreviewRunMode(), std::move(checked))) {
        FreeProjectManager();
        ShowStartupFrame();
        return;
    }
    BindProjectTree();
    if (!FPageWorker)
        CreatePageWorker(FProjectManager->Properities.Params());
    IProjectDisplay* display = FProjectManager->Display();
    // A demo plays from the first page of the main module.
    TVantPage* first = IsPreviewRunMode() ? FProjectManager->Finder.GetFirstPage() : nullptr;
    if (TVantPage* page = first ? first : display ? display->GetCurrentOpenPage() : nullptr)
        FPageWorker->LoadPage(page, false, false);
    AfterProjectShown();
    // A close-time sync of the last project still runs: this one waits for it.
    if (FSyncManager && FSyncManager->GetSyncType() == StClosing)
        return;
    if (display && FPageWorker && FPageWorker->CurrentPage())
        display->OpenPage(dynamic_cast<TVantPage*>(FPageWorker->CurrentPage()));
    // The opened project is brought in step with its cloud copy.
    if (FSyncManager && !FSyncManager->IsRuning() && !IsPreviewRunMode())
        DoSyncProject(StOpened);
    // A demo's project is no project of the user's: no unclean-exit mark.
    if (IsPreviewRunMode())
        return;
    GetAppOption().SetOpenProjectFilename(FProjectManager->FileName);
    if (IProjectService* projects = ProjectService())
        projects->SetOpenProject(FProjectManager->FileName);
}

// What opening and creating share once the page is shown.
void TFrm_Main::AfterProjectShown()
{
    // The editor pane shows the worker.
    FPageWorkContainer->ShowWorker();
    RememberInitPageSize(FPageWorker, FProjectManager.get());
    FMainManager->UpdateWorkAreaFill();
    FMainManager->RealignPageWorker(true);
    FMainManager->UpdatePageWorkStatus(true, false);
    UpdateZoomBox();
    UpdateCaption();
    SetWorkAreaVisible(true);
    SetProjectUIState(true);
    PagePropertiesRule();
    if (FPageWorker && FPageWorker->SelFrame()) {
        FScrollArea->setFocus();
        FPageWorker->SelFrame()->setFocus();
    }
    ActionListUpdate();
}

// =======================================================================================
// closing

bool TFrm_Main::CloseProjectQuery(bool AAskSave)
{
    if (!FProjectManager)
        return true;
    if (IProjectDisplay* display = FProjectManager->Display())
        if (display->GetProjectStatus() != TProjectStatus::psNormal)
            return false;
    SaveGuideLines();
    TAppStatusScope closing(asClosingProject);
    if (IsPreviewRunMode() && FSyncManager)
        FSyncManager->SetBlock(true);
    // What the close goes on with is the project as it stands now: an edit made while a
    // close-time sync holds the close moves the count and brings the question back.
    FCloseAnswerEditCount = FProjectManager->EditCount();
    if (!AAskSave || IsPreviewRunMode())
        return NormalClose(false);
    if (FProjectManager->CanSave()) {
        // Everyone may cancel: the title bar's close button and Escape answer Cancel too, and
        // keep the project open with its changes.
        TAlert::YesNoCanel(QStringLiteral("是否需要保存该项目？"), QStringLiteral("保存"));
        FCloseAnswerEditCount = FProjectManager->EditCount();
        if (TAlert::LastModalResult == mrYes) {
            if (FPageWorker)
                FPageWorker->SavePageComsData(true);
            const bool saved = FProjectManager->CanSaveAs() ? SaveProjectAs() : FProjectManager->Save();
            return saved && NormalClose(true);
        }
        if (TAlert::LastModalResult == mrNo)
            return NormalClose(false);
        return false;
    }
    if (IProjectDisplay* display = FProjectManager->Display())
        display->UpdateLastOpenPage();
    return NormalClose(false);
}

bool TFrm_Main::NormalClose(bool AIsSaved)
{
    if (FSyncManager) {
        // The close-time sync, when one is due, runs first; its close flow comes back here.
        FSyncManager->Clear(AIsSaved);
        if (FSyncManager->IsRuning()) {
            FCloseSyncWaiting = true;
            return false;
        }
        // The close goes on now. A close-time sync that ended at once (it could not start)
        // leaves the manager closing: it lets go of this project, or the next project's
        // close would count as the second pass and skip its save question.
        FCloseSyncWaiting = false;
        if (FSyncManager->GetSyncType() == StClosing)
            FSyncManager->Clear(AIsSaved);
    }
    Btn_Vantplex->setFocus();
    ClearComsClipBoard(FProjectManager->GetID());
    const QString fileName = FProjectManager->FileName;
    FreePageWorker();
    FreeProjectManager();
    SetWorkAreaVisible(false);
    Lab_PageWokeStatus->clear();
    Lab_GroupChain->clear();
    UpdateCaption();
    SetProjectUIState(false);
    RefreshLibraryPanels();
    // The interface pictures are read again when next asked for.
    GetResourceManager()->Clear();
    SaveInterfaceState();
    if (!fileName.isEmpty())
        if (IProjectService* projects = ProjectService())
            projects->SetCloseProject(fileName);
    // A demo player set no mark; the one in the shared settings is an editor's.
    if (!IsPreviewRunMode())
        GetAppOption().SetOpenProjectFilename(QString());
    ActionListUpdate();
    return true;
}

// =======================================================================================
// saving

bool TFrm_Main::SaveProjectAs()
{
    if (!FPageWorker || !FProjectManager)
        return false;
    SaveGuideLines();
    QString suggested;
    const TVantMainModule* main = FProjectManager->GetMainModule();
    if (FProjectManager->FileName.isEmpty())
        // The first save proposes the project's title (its name in the project tree).
        suggested =
            ProposedFileName(main ? main->GetTitle() : QString(), QStringLiteral(".vx"), FProjectManager->GetName());
    else if (main && main->GetTitle() != QStringLiteral("项目"))
        suggested = FProjectManager->GetName() + QStringLiteral(".vx");
    QString fileName = OnAskSaveFileName ? OnAskSaveFileName(suggested) : SaveFileNameDialog(suggested);
    if (fileName.isEmpty())
        return false;
    if (!fileName.endsWith(QLatin1String(".vx"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".vx");
    if (QFileInfo(fileName).fileName().compare(QLatin1String(".vx"), Qt::CaseInsensitive) == 0) {
        TAlert::Ok(QStringLiteral("请输入文件名"), QStringLiteral("提示"));
        return false;
    }
    fileName = CanonicalProjectPath(fileName);
    IProjectService* projects = ProjectService();
    if (projects && projects->IsProjectOpened(fileName) &&
        !SameProjectPath(fileName, CanonicalProjectPath(FProjectManager->FileName))) {
        TAlert::Ok(QStringLiteral("%1 已在Vantplex其他实例中打开。").arg(ExtractFileFirstName(fileName)));
        return false;
    }
    const QString oldFileName = FProjectManager->FileName;
    FPageWorker->SavePageComsData(true);
    const bool saved = FProjectManager->SaveAs(fileName);
    if (saved && projects) {
        if (!oldFileName.isEmpty())
            projects->SetCloseProject(oldFileName);
        projects->SetOpenProject(FProjectManager->FileName);
    }
    GetAppOption().SetOpenProjectFilename(FProjectManager->FileName);
    UpdateCaption();
    return saved;
}

QString TFrm_Main::SaveFileNameDialog(const QString& ASuggested)
{
    return QFileDialog::getSaveFileName(this, QString(), ASuggested, QStringLiteral("vx (*.vx)"));
}

// =======================================================================================
// objects of an open project

void TFrm_Main::CreateProjectManager()
{
    FreeProjectManager();
    FProjectManager = std::make_unique<TProjectManager>();
    if (IsPreviewRunMode())
        FProjectManager->IsUseBackup = false;
    FMainManager->BindProjectManager(FProjectManager.get());
    BindMasterEvents(FProjectManager.get());
}

void TFrm_Main::BindProjectTree()
{
    if (!FProjectManager || !FProjectManager->Display())
        return;
    if (QWidget* tree = FProjectManager->Display()->GetControl()) {
        if (Lay_Tree->layout() && Lay_Tree->layout()->indexOf(tree) < 0)
            Lay_Tree->layout()->addWidget(tree);
        tree->show();
    }
    if (auto* tree = dynamic_cast<TVantProjectTree*>(FProjectManager->Display())) {
        tree->SetPopupMenu(Pop_Projects);
        tree->OnPopupMenu = [this] { Pop_ProjectsPopup(); };
        // The title row's buttons follow the selection.
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ActionListUpdate(); });
    }
    if (QuickSearch_Project)
        QuickSearch_Project->SetQuickSearch(&FProjectManager->SearchAdapter);
    if (UXSBtn_Search) {
        UXSBtn_Search->setEnabled(true);
        UXSBtn_Search->SetIsChecked(GetAppOption().GetIsShowPageQuickSearch());
    }
    FollowProjectModel();
    RefreshMasterList();
}

void TFrm_Main::FreeProjectManager()
{
    if (!FProjectManager)
        return;
    if (QuickSearch_Project) {
        QuickSearch_Project->SetQuickSearch(nullptr);
        QuickSearch_Project->clear();
        QuickSearch_Project->hide();
    }
    FreePageWorker();
    // A reply still on its way finds no project to touch.
    if (FSyncManager)
        FSyncManager->Init(nullptr, nullptr);
    SetCurrentProjectModel(nullptr);
    FProjectManager.reset();
    RefreshMasterList();
}

void TFrm_Main::CreatePageWorker(const TVantProjectParams& AParams)
{
    FreePageWorker();
    if (FWorkerFixViewAreaSize.isEmpty())
        FWorkerFixViewAreaSize = QSizeF(FScrollArea->width(), FScrollArea->height());
    FPageWorker = new TVantPageWorker(FScrollArea, FWorkerFixViewAreaSize, AParams);
    FPageWorker->SetPosition(QPointF(0, 0));
    FPageWorkContainer->SetWorker(FPageWorker);
    FMainManager->BindPageWorker(FPageWorker);
    FPageWorker->OnLibraryChange = [this](TLibType ALibType) { OnLibraryChange(ALibType); };
    BindScrollClipPageWorker(FPageWorker);
    BindSelFrameFocus(FPageWorker);
    InspectorPageWorkerBound();
    FInteractiveTargetComSelector->SetPageWorker(FPageWorker);
    FInteractivePanel->SetPageWorker(FPageWorker);
    FInteractivePanel->OnInteractiveTargetSelect = [this](QObject* ASender, TVantComponent* ASourceCom,
                                                          TInteractiveEntry* AEntry, const QString& ANewTargetID,
                                                          const QString& AParamName, const QVariant& AValue) {
        InteractiveTargetSelect(ASender, ASourceCom, AEntry, ANewTargetID, AParamName, AValue);
    };
    // Links followed in preview go to the preview controller.
    FPageWorker->OnTriggerLinkEvent = [this](TVantComponent* ASender, TVantLink* ALink) {
        if (FPreviewController && FPreviewController->IsRunning())
            FollowPreviewLink(*FPreviewController, ASender, ALink);
    };
    FCacheAdapter = std::make_unique<TVantCacheAdapter>(FPageWorker, FProjectManager.get());
    GetVantCacheManager()->CacheAdapter = FCacheAdapter.get();
    TAppOption& options = GetAppOption();
    FPageWorker->SetIsSnapAlign(options.GetIsSnapAlign());
    FPageWorker->SetIsSnapToGrid(options.GetIsSnapToGrid());
    FPageWorker->SetIsShowGrid(options.GetIsShowGrid());
    FPageWorker->SetSnapGridSize(options.GetGridSize());
    FPageWorker->SetGridLineColor(options.GetGridLineColor());
    FPageWorker->SetIsShowShellFrame(options.GetIsShowShellFrame());
    FPageWorker->SetFreezeState(options.GetGroupFreezeBgTransparency());
    FPageWorker->SetIsDisplayLinkArea(options.GetIsPreviewDisplayLinkArea());
    // An old stored snap-line colour (alpha 0x30) becomes opaque; opaque black becomes the
    // standard colour.
    TAlphaColor snap = options.GetSnapLineColor();
    if ((snap >> 24) == 0x30u) {
        snap |= 0xFF000000u;
        if (snap == 0xFF000000u)
            snap = 0xFF41C7D6u;
        options.SetSnapLineColor(snap);
    }
    FPageWorker->SetSnapAlignLineColor(snap);
    FPageWorker->SetIsShellFrameDrawDefault(options.GetIsPageWorkShellFrameDefault());
    FPageWorker->SetShellFrameFillColor(options.GetPageWorkerShellFrameFillColor());
    FPageWorker->SetShellFrameStrokeColor(options.GetPageWorkerShellFrameStrokeColor());
    HideStartupFrame();
    ComModelManager()->SetPlatforms(AParams.VantPlatform);
    FillComDrawer(ComModelManager()->Models);
    FilterLibrariesByPlatform(AParams.VantPlatform);
}

void TFrm_Main::FreePageWorker()
{
    if (!FPageWorker)
        return;
    if (FLinkDragManager)
        FLinkDragManager->Clear();
    if (GetVantCacheManager()->CacheAdapter == FCacheAdapter.get())
        GetVantCacheManager()->CacheAdapter = nullptr;
    FCacheAdapter.reset();
    // The property window forgets the worker's page.
    GetPropStatePanel()->Close();
    if (FPropPanelContainer) {
        FPropPanelContainer->DeActive();
        FPropPanelContainer->CleanPropInspector();
    }
    // The interaction panel lets go of the page's components first.
    FInteractivePanel->Update(nullptr, TInteractiveRecord(), true);
    FInteractivePanel->Disable();
    FInteractivePanel->SetPageWorker(nullptr);
    FInteractivePanel->OnInteractiveTargetSelect = nullptr;
    FInteractiveTargetComSelector->SetPageWorker(nullptr);
    // The phone preview of a closing project goes with it.
    CloseLocalWebPreview();
    if (FPreviewController) {
        // The preview of a closing project goes with it.
        delete FPreviewController.data();
        SetPreviewLayout(false);
    }
    TVantPageWorker* worker = FPageWorker;
    FPageWorker = nullptr;
    FPageWorkContainer->Close();
    FPageWorkContainer->SetIsShowGuideLines(false);
    delete worker;
    FScrollArea->SetComAvailableArea(QRectF());
    UpdateZoomBox();
}

// =======================================================================================
// window state

void TFrm_Main::UpdateCaption()
{
    setWindowTitle(FProjectManager ? FProjectManager->GetName() : QStringLiteral("Vantplex"));
    // The status line names the project too: a new name shows there at once.
    if (FMainManager)
        FMainManager->UpdatePageWorkStatus(false, false);
    // What the project's kind offers (publishing) follows the project.
    UpdateAccountUI();
}

void TFrm_Main::SetWorkAreaVisible(bool AVisible)
{
    FPageWorkContainer->setVisible(AVisible);
    // Without a project the interaction panel and its bar go too: only the start page
    // shows on the empty work area.
    FWorkSplitter->setVisible(AVisible);
    if (!AVisible)
        ShowStartupFrame();
}

void TFrm_Main::ShowStartupFrame()
{
    if (!GetAppOption().GetIsShowStartupForm() || FProjectManager || IsPreviewRunMode()) {
        HideStartupFrame();
        return;
    }
    if (!FStartupFrame) {
        FStartupFrame = new TFrameStartup(FWorkAreaHolder);
        FStartupFrame->OnNewProject = [this] { CreateNewProject(); };
        FStartupFrame->OnOpenProject = [this] { OpenProjectFromFile(); };
        FStartupFrame->OnOpenRecent = [this](const QString& APath) { OpenProjectFromFile(APath, true); };
        FStartupFrame->OnCloudProjects = [this] { ActSyncProjectListExecute(); };
    }
    FStartupFrame->RefreshHistoryProjectList();
    CenterStartupFrame();
    FStartupFrame->show();
    FStartupFrame->raise();
}

void TFrm_Main::HideStartupFrame()
{
    if (FStartupFrame)
        FStartupFrame->hide();
}

void TFrm_Main::CenterStartupFrame()
{
    if (!FStartupFrame)
        return;
    FStartupFrame->move(std::max(0, (FWorkAreaHolder->width() - FStartupFrame->width()) / 2),
                        std::max(0, (FWorkAreaHolder->height() - FStartupFrame->height()) / 2));
}

// =======================================================================================
// interaction targets

TUXSplitter* TFrm_Main::InteractiveSplitter() const
{
    return FWorkSplitter ? FWorkSplitter->Splitter(1) : nullptr;
}

void TFrm_Main::InteractiveTargetSelect(QObject* ASender, TVantComponent* ASourceCom, TInteractiveEntry* AEntry,
                                        const QString& ANewTargetID, const QString& AParamName, const QVariant& AValue)
{
    Q_UNUSED(ASender);
    if (!FPageWorker || FPageWorker->IsPreview())
        return;
    CompleteInteractiveTargetSelect(*FInteractiveTargetComSelector, FInteractivePanel, ASourceCom, AEntry, ANewTargetID,
                                    AParamName, AValue);
    ActionListUpdate();
}
