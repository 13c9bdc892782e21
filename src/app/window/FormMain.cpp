// The main window's creation (FormCreate and the AppInit steps), its first showing, its
// close and its release.
#include "app/window/FormMain.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Applications.h"
#include "app/FrameStartup.h"
#include "app/instance/CleanTemp.h"
#include "app/MainManager.h"
#include "app/libraries/QuickSearchAdapter.h"
#include "project/backups/BackupUtils.h"
#include "components/VantComModels.h"
#include "controls/AcrossAction.h"
#include "controls/CustomCursor.h"
#include "controls/HintManager.h"
#include "controls/Uxlabel.h"
#include "controls/RootUIManger.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/edits/NumberEdits.h"
#include "controls/splitter/UXSplitter.h"
#include "controls/dialogs/Alert.h"
#include "editor/scrollclip/ScrollClipManager.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/inspector/VantColorsManager.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/InteractiveTargetSelectors.h"
#include "editor/scrollclip/ScrollClipManager.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/http/HttpServices.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "project/manager/ProjectManager.h"
#include "render/VantCache.h"
#include "render/VantCacheAdapter.h"
#include "render/export/ExportApp.h"
#include "render/preview/VantPreviewController.h"
#include "editor/links/LinkDragManager.h"
#include "services/ServiceConfig.h"
#include "services/cloud/SyncManager.h"
#include "services/update/UpdateManager.h"
#include "assets/VantComAssets.h"
#include "assets/icons/VantIconAssets.h"

namespace {

// Widths of the side panels: stored, least and largest.
constexpr int KLeftPanelMin = 110;
constexpr int KLeftPanelMax = 400;
constexpr int KRightPanelMin = 100;
constexpr int KRightPanelMax = 600;
constexpr int KTopBarHeight = 44;
// The interaction panel under the work area: its height at first and at most.
constexpr int KInteractivePanelHeight = 180;
constexpr float KInteractivePanelMaxHeight = 300;
constexpr int KStatusLineHeight = 26;

const char* const KMainStyle = R"(
#Frm_Main { background: #F3F3F3; }
#Lay_Top { background: #2E3238; }
#Lay_Top QLabel#Lab_Brand { color: #FFFFFF; }
#Lay_Top QLineEdit { background: #454B53; color: #FFFFFF; border: 1px solid #5A6068; border-radius: 3px;
    padding: 0 4px; selection-background-color: #2F80ED; }
#Lay_LeftPanel, #Lay_RightPanel { background: #FAFAFA; }
#Lay_LeftPanel { border-right: 1px solid #D6D6D6; }
#Lay_RightPanel { border-left: 1px solid #D6D6D6; }
QLabel.PanelTitle { color: #5A5A5A; background: #F0F0F0; border-bottom: 1px solid #E0E0E0; padding-left: 10px; }
#Lay_Status { background: #F0F0F0; border-top: 1px solid #D6D6D6; }
#Lay_Status QLabel { color: #4A4A4A; }
TUXSplitterHost::handle { background: #F3F3F3; }
)";

QFont MainFont(int APixelSize, bool ABold = false)
{
    QFont font;
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    return font;
}

QLabel* PanelTitle(const QString& AText, QWidget* AParent)
{
    auto* label = new QLabel(AText, AParent);
    label->setProperty("class", QStringLiteral("PanelTitle"));
    label->setFont(MainFont(13, true));
    label->setFixedHeight(32);
    return label;
}

} // namespace

QString MissingFileMessage(const QString& AFileName)
{
    return QStringLiteral("\"%1\" 文件不存在").arg(QFileInfo(AFileName).fileName());
}

// =======================================================================================
// creation

TFrm_Main::TFrm_Main(QWidget* AParent) : TVantForm(AParent)
{
    setObjectName(QStringLiteral("Frm_Main"));
    setAttribute(Qt::WA_StyledBackground, true);
    FMainManager = std::make_unique<TMainManager>(this);
    FormCreate();
}

TFrm_Main::~TFrm_Main()
{
    // FormDestroy
    FInputFilter.reset();
    disconnect(qApp, nullptr, this, nullptr);
    UnbindUserManagerEvents();
    // The recent-project list no longer tells this window.
    delete FRecentObserver;
    FRecentObserver = nullptr;
    // A project still open (the window ends without its close) is no longer open here.
    if (FProjectManager && !FProjectManager->FileName.isEmpty())
        if (TMultiInstanceManager* instances = GetMultiInstanceManager())
            if (IProjectService* projects = instances->ProjectService())
                projects->SetCloseProject(FProjectManager->FileName);
    // The copies edit may still lose the focus while the window's children go: it stores
    // nothing once the settings are gone.
    if (Edt_SearchCopiesCount)
        Edt_SearchCopiesCount->SetOnChange(nullptr);
    AppFinalize();
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (IProcessService* processes = instances->ProcessService())
            processes->DecrementCount();
}

void TFrm_Main::FormCreate()
{
    // Numbers are written with "." by the file routines themselves, on every locale.
    setWindowState(Qt::WindowMaximized);
    if (TMultiInstanceManager* instances = GetMultiInstanceManager()) {
        instances->CheckService();
        if (IProcessService* processes = instances->ProcessService())
            processes->IncrementCount();
    }
    // The project mark of the last run, read once before anything opens a project: the
    // first showing tells whether the last run ended without closing its project.
    FUncleanExit.ReadAtStart(IsPreviewRunMode());
    try {
        AppInit();
    } catch (const TVantException& e) {
        FInitFailed = true;
        FInitError = e.Message();
        TAlert::Ok(FInitError);
    } catch (const std::exception& e) {
        FInitFailed = true;
        TVantLogger::Submit(QStringLiteral("TFrm_Main.AppInit"), QString::fromUtf8(e.what()));
        FInitError = QStringLiteral("Vantplex初始化出错。");
        TAlert::Ok(FInitError);
    }
    if (FInitFailed)
        return;
    // Input routing: the window-wide hub sees every mouse event of this window first.
    InstallInputRouting();
}

void TFrm_Main::AppInit()
{
    InitStep1TempFolder();
    InitStep2InputHub();
    InitStep3Language();
    InitStep4Flags();
    InitStep5Fonts();
    InitStep6Colors();
    InitStep7Window();
    InitStep8Texts();
    InitStep9ActionCaptions();
    InitStep10Network();
    InitStep11ComDrawer();
    InitStep12Catalogue();
    InitStep13Libraries();
    InitStep16LeftPanel();
    InitStep17RightPanel();
    InitStep18PropWindow();
    InitStep20WorkArea();
    InitStep21Hints();
    InitStep25LinkDrag();
    InitStep26ScrollClip();
    InitLibraryPanels();
    InitCopiesEdit();
    InitStep22Avatar();
    InitStep28Sync();
}

void TFrm_Main::InitStep1TempFolder()
{
    if (!QDir().mkpath(GetTempPath()))
        throw std::runtime_error("Cannot create the temporary folder");
}

void TFrm_Main::InitStep2InputHub()
{
    // The hub is the process's; the window hands it every key, mouse and wheel event
    // (RouteInput), in its own client coordinates.
    GetRootUIManger();
    SetRootUIMainForm(this);
}

void TFrm_Main::InitStep4Flags()
{
    FFirstShowTerthingNotify = true;
    FCanStartApp = true;
    FCurrentPageNodeEnsureInViewAllowed = true;
    FIsNeedResizeScrollChange = true;
    FIsInteractvePanelExpanded = true;
    FIsRuningSwitchLeftPanel = false;
    FInteractiveTargetComSelector = std::make_unique<TInteractiveTargetComSelector>();
    FInteractiveTargetComSelector->DialogOwner = this;
    GetAppStatusManager()->OnChange = [this](QObject*) { AppStatusChange(); };

    // The window's frame: top bar, the three columns, the status line.
    setStyleSheet(QString::fromUtf8(KMainStyle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateActions();
    BuildTopBar(layout);
    BuildMainHotMenu();

    FSplitter = new TUXSplitterHost(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter_Main"));
    FSplitter->setHandleWidth(5);
    FSplitter->setChildrenCollapsible(false);
    // The left panel holds the library panels, one shown at a time; the right panel the
    // project panel or the help panel.
    Lay_LeftPanel = new QWidget(FSplitter);
    Lay_LeftPanel->setObjectName(QStringLiteral("Lay_LeftPanel"));
    Lay_LeftPanel->setAttribute(Qt::WA_StyledBackground, true);
    auto* leftLayout = new QVBoxLayout(Lay_LeftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    Pnl_Coms = new QWidget(Lay_LeftPanel);
    Pnl_Coms->setObjectName(QStringLiteral("Pnl_Coms"));
    leftLayout->addWidget(Pnl_Coms);
    FWorkAreaHolder = new QWidget(FSplitter);
    FWorkAreaHolder->setObjectName(QStringLiteral("Lay_WorkArea"));
    Lay_RightPanel = new QWidget(FSplitter);
    Lay_RightPanel->setObjectName(QStringLiteral("Lay_RightPanel"));
    Lay_RightPanel->setAttribute(Qt::WA_StyledBackground, true);
    auto* rightLayout = new QVBoxLayout(Lay_RightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    Pnl_Project = new QWidget(Lay_RightPanel);
    Pnl_Project->setObjectName(QStringLiteral("Pnl_Project"));
    rightLayout->addWidget(Pnl_Project);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setStretchFactor(2, 0);
    // The bars beside the side panels, each with a grip that hides and shows its panel.
    Splitter_Left = FSplitter->Splitter(1);
    Splitter_Left->setObjectName(QStringLiteral("Splitter_Left"));
    Splitter_Right = FSplitter->Splitter(2);
    Splitter_Right->setObjectName(QStringLiteral("Splitter_Right"));
    Splitter_Right->SetAlign(TSplitterAlign::Right);
    for (TUXSplitter* bar : {Splitter_Left, Splitter_Right}) {
        bar->SetGripHeight(70);
        bar->SetGripColor(0xFF41C7D6u);
        bar->SetGripHoverColor(0xFF249BA8u);
    }
    Splitter_Left->OnDblClick = [this](QObject*) {
        SetLeftPanelHidden(!FLeftPanelHidden);
        RememberPanelLayout();
    };
    Splitter_Right->OnDblClick = [this](QObject*) {
        SetRightPanelHidden(!FRightPanelHidden);
        RememberPanelLayout();
    };
    // Moving a bar lets the page worker lay its overlays out again.
    const auto splitterChange = [this](QObject*) {
        if (FPageWorker)
            FPageWorker->ResetChildLayout();
    };
    Splitter_Left->OnChange = splitterChange;
    Splitter_Right->OnChange = splitterChange;
    layout->addWidget(FSplitter, 1);
    BuildStatusLine(layout);
}

void TFrm_Main::InitStep5Fonts()
{
    GetAppFonts()->LoadSysFontList();
}

void TFrm_Main::InitStep7Window()
{
    Btn_FullScreen->show();
    FIsFullScreen = true;
    ActFullScreenExecute();
    resize(1200, 700);
    if (IsPreviewRunMode()) {
        // A demo player is the preview alone: none of the editor's bars.
        for (const char* name : {"Lay_Top", "Lay_Status"})
            if (QWidget* bar = findChild<QWidget*>(QLatin1String(name)))
                bar->hide();
        // A demo player shows its preview's background until the preview runs.
        FPreviewCtrl = new QWidget(this);
        FPreviewCtrl->setObjectName(QStringLiteral("PreviewCover"));
        FPreviewCtrl->setAutoFillBackground(true);
        QPalette palette = FPreviewCtrl->palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(GetAppOption().GetPreviewBackgroundColor()));
        FPreviewCtrl->setPalette(palette);
        FPreviewCtrl->setGeometry(rect());
        FPreviewCtrl->raise();
    }
}

void TFrm_Main::InitStep8Texts()
{
    setWindowTitle(QStringLiteral("Vantplex"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/app/vantplex.svg")));
    Btn_Vantplex->setText(QStringLiteral("Vantplex"));
}

void TFrm_Main::InitStep9ActionCaptions()
{
    for (const TMainActionRow& row : ActionRows())
        if (TAcrossAction* action = FActions.value(QLatin1String(row.Name)))
            action->setText(QString::fromUtf8(row.Caption));
}

void TFrm_Main::InitStep10Network()
{
    SetGlobalProxyParams(ReadProxyParams(GetAppOption().Proxy()));
    // Error reports go to the web service, when a usable one is set.
    const QString service = TServiceConfig::WebServiceURL();
    if (!service.isEmpty())
        TVantLogger::SetURL(service + QStringLiteral("/feedback/error"));
    // The snapshot cache reads its index.
    GetVantCacheManager();
    // The update check; the first showing starts it.
    FUpdateManager = new TUpdateManager(this);
}

void TFrm_Main::InitStep12Catalogue()
{
    TVantComModelManager* catalogue = ComModelManager();
    catalogue->Init(GetAppOption().GetComponentSkinType());
    if (!catalogue->Load())
        throw std::runtime_error("Cannot load component model file(coms.model)");
    FillComDrawer(catalogue->Models);
    UpdateSkinActions();
}

void TFrm_Main::InitStep11ComDrawer()
{
    auto* layout = new QVBoxLayout(Pnl_Coms);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTitle(QStringLiteral("组件"), Pnl_Coms));
    BuildComPanel(layout);
}

void TFrm_Main::InitStep16LeftPanel()
{
    BuildLibPanels();
    ShowLeftPanel(LtCom);
    Splitter_Left->SetMinSize(KLeftPanelMin);
    Splitter_Left->SetMaxSize(KLeftPanelMax);
    FLeftPanelHidden = !GetAppOption().GetLeftPanelVisible();
}

void TFrm_Main::InitStep17RightPanel()
{
    auto* layout = new QVBoxLayout(Pnl_Project);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildProjectPanelTitle(layout);
    // The page tree over the property window (InitStep18PropWindow).
    FProjectSplitter = new TUXSplitterHost(Qt::Vertical, Pnl_Project);
    FProjectSplitter->setObjectName(QStringLiteral("Splitter_Project"));
    FProjectSplitter->setHandleWidth(5);
    FProjectSplitter->setChildrenCollapsible(false);
    Lay_Tree = new QWidget(FProjectSplitter);
    Lay_Tree->setObjectName(QStringLiteral("Lay_Tree"));
    auto* treeLayout = new QVBoxLayout(Lay_Tree);
    treeLayout->setContentsMargins(0, 4, 0, 0);
    FProjectSplitter->addWidget(Lay_Tree);
    layout->addWidget(FProjectSplitter, 1);
    Splitter_Right->SetMinSize(KRightPanelMin);
    Splitter_Right->SetMaxSize(KRightPanelMax);
    FRightPanelHidden = !GetAppOption().GetRightPanelVisible();

    // The panels keep their widths when the window changes size; dragging the splitter
    // gives them new ones.
    FLeftPanelWidth = std::clamp(GetAppOption().GetLeftPanelExpandWidth(), KLeftPanelMin, KLeftPanelMax);
    FRightPanelWidth = std::clamp(GetAppOption().GetRightPanelExpandWidth(), KRightPanelMin, KRightPanelMax);
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] {
        if (!FLeftPanelHidden)
            FLeftPanelWidth = Lay_LeftPanel->width();
        if (!FRightPanelHidden)
            FRightPanelWidth = Lay_RightPanel->width();
    });

    // Every project opened or made here shows its pages in the editable project panel.
    TProjectManager::SetDisplayFactory(&TFrm_Main::MakeProjectDisplay);
    BuildProjectMenu();
    BuildPageStatusPopup();
    BuildHelpPanel();
    ShowRightPanel(0);

    ApplyPanelWidths();
    UpdateLayoutButton();
    RememberPanelLayout();
}

void TFrm_Main::ApplyPanelWidths()
{
    ApplyPanelLimits();
    const int left = FLeftPanelHidden ? 0 : FLeftPanelWidth;
    const int right = FRightPanelHidden ? 0 : FRightPanelWidth;
    const int total = std::max(FSplitter->width(), left + right + 200);
    FSplitter->setSizes({left, total - left - right, right});
}

void TFrm_Main::ApplyPanelLimits()
{
    // A hidden panel shrinks to nothing but stays in the row, so that its bar and grip
    // stay where the user finds them.
    if (FLeftPanelHidden)
        Lay_LeftPanel->setFixedWidth(0);
    else {
        Splitter_Left->SetMinSize(KLeftPanelMin);
        Splitter_Left->SetMaxSize(KLeftPanelMax);
    }
    if (FRightPanelHidden)
        Lay_RightPanel->setFixedWidth(0);
    else {
        Splitter_Right->SetMinSize(KRightPanelMin);
        Splitter_Right->SetMaxSize(KRightPanelMax);
    }
}

void TFrm_Main::SetLeftPanelHidden(bool AHide)
{
    GetAppOption().SetLeftPanelVisible(!AHide);
    if (AHide) {
        if (!FLeftPanelHidden)
            FLeftPanelWidth = Lay_LeftPanel->width();
        GetAppOption().SetLeftPanelExpandWidth(FLeftPanelWidth);
    } else
        FLeftPanelWidth = std::clamp(GetAppOption().GetLeftPanelExpandWidth(), KLeftPanelMin, KLeftPanelMax);
    FLeftPanelHidden = AHide;
    ApplyPanelWidths();
    UpdateLayoutButton();
}

void TFrm_Main::SetRightPanelHidden(bool AHide)
{
    GetAppOption().SetRightPanelVisible(!AHide);
    if (AHide) {
        if (!FRightPanelHidden)
            FRightPanelWidth = Lay_RightPanel->width();
        GetAppOption().SetRightPanelExpandWidth(FRightPanelWidth);
    } else
        FRightPanelWidth = std::clamp(GetAppOption().GetRightPanelExpandWidth(), KRightPanelMin, KRightPanelMax);
    FRightPanelHidden = AHide;
    ApplyPanelWidths();
    UpdateLayoutButton();
}

void TFrm_Main::InitStep20WorkArea()
{
    auto* layout = new QVBoxLayout(FWorkAreaHolder);
    layout->setContentsMargins(0, 0, 0, 0);
    FWorkArea = new QWidget(FWorkAreaHolder);
    FWorkArea->setObjectName(QStringLiteral("Lay_PageWork"));
    auto* areaLayout = new QVBoxLayout(FWorkArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    // The editor pane (the scroll area with its bars, in which page workers are made) over
    // the interaction panel; the bar between them sizes the panel.
    FWorkSplitter = new TUXSplitterHost(Qt::Vertical, FWorkArea);
    FWorkSplitter->setObjectName(QStringLiteral("Splitter_Interactive"));
    FWorkSplitter->setHandleWidth(5);
    FWorkSplitter->setChildrenCollapsible(false);
    FPageWorkContainer = new TVantPageWorkContainer(FWorkSplitter);
    FPageWorkContainer->setObjectName(QStringLiteral("PageWorkContainer"));
    FScrollArea = FPageWorkContainer->ScrollArea();
    InitPageDrops();
    FScrollArea->setObjectName(QStringLiteral("ScrollArea_PageWork"));
    FScrollArea->setFrameShape(QFrame::NoFrame);
    FWorkSplitter->addWidget(FPageWorkContainer);
    FInteractivePanel = new TFrame_InteractivePanel(FWorkSplitter);
    FWorkSplitter->addWidget(FInteractivePanel);
    FWorkSplitter->setStretchFactor(0, 1);
    FWorkSplitter->setStretchFactor(1, 0);
    if (TUXSplitter* bar = FWorkSplitter->Splitter(1)) {
        bar->setObjectName(QStringLiteral("Splitter_InteractivePanel"));
        bar->SetAlign(TSplitterAlign::Bottom);
        bar->SetShowGrip(false);
        bar->SetMinSize(float(FInteractivePanel->TitleBarHeight()));
        bar->SetMaxSize(KInteractivePanelMaxHeight);
    }
    FWorkSplitter->setSizes({std::max(200, FWorkArea->height() - KInteractivePanelHeight), KInteractivePanelHeight});
    InitInteractivePanelFolding();
    areaLayout->addWidget(FWorkSplitter);
    layout->addWidget(FWorkArea);
    FPageWorkContainer->OnScrollResize = [this](QObject*) { FMainManager->RealignPageWorker(true); };
    InitRulersAndGuideLines();
    InitComPopupMenus();
    FMainManager->UpdateWorkAreaFill();
    Lab_PageWokeStatus->clear();
    Lab_GroupChain->clear();
}

void TFrm_Main::InitStep21Hints()
{
    THintManager* hints = GetHintManager();
    // A pale yellow box with a brown border and dark brown text.
    hints->Init(-1, -1, false, 0xFFFACF4Eu, 0xFF725603u, 0xFF403102u);
    hints->SetHelpButtonBitmap(LoadShellPicture(QStringLiteral("helpButton")));
    hints->SetHelpButtonHoverBitmap(LoadShellPicture(QStringLiteral("helpButton_hover")));
    hints->SetHelpButtonDownBitmap(LoadShellPicture(QStringLiteral("helpButton_down")));
    const auto hintWithShortcut = [this](const QString& AText, const QString& AAction) {
        TAcrossAction* action = FActions.value(AAction);
        const QString shortcut = action ? action->ShortCutText() : QString();
        return shortcut.isEmpty() ? AText : QStringLiteral("%1 (%2)").arg(AText, shortcut);
    };
    hints->SetHint(Btn_Vantplex, QStringLiteral("快捷菜单"));
    hints->SetHint(Btn_FullScreen, hintWithShortcut(QStringLiteral("全屏"), QStringLiteral("Act_FullScreen")));
    hints->SetHint(Btn_ProjectClose, hintWithShortcut(QStringLiteral("关闭项目"), QStringLiteral("Act_ProjectClose")));
    hints->SetHint(Edt_SearchCopiesCount, QStringLiteral("创建组件份数 (你一次可创建多个组件)"));
    hints->SetHint(QuickComboEdit_Search, QStringLiteral("快速搜索 (按下\"/\"可直接定位到这里)"));
    for (TUXSpeedButton* button : Lay_Top->findChildren<TUXSpeedButton*>()) {
        if (const QString text = button->property("hintText").toString(); !text.isEmpty()) {
            hints->SetHint(button, text);
            continue;
        }
        const QString actionName = button->property("actionName").toString();
        if (actionName.isEmpty() || button == Btn_FullScreen || button == Btn_ProjectClose)
            continue;
        if (TAcrossAction* action = FActions.value(actionName))
            hints->SetHint(button, hintWithShortcut(action->text(), actionName));
    }
    hints->SetHint(Btn_Share, QStringLiteral("分享"));
    hints->SetHint(Btn_Project, QStringLiteral("项目"));
    hints->SetHint(Btn_Help, QStringLiteral("帮助"));
    UpdateLayoutButton();
}

// =======================================================================================
// the frame's parts

TUXSpeedButton* TFrm_Main::AddBarButton(QWidget* ABar, const QString& AObjectName, const QString& AActionName,
                                        const QString& APicture)
{
    auto* button = new TUXSpeedButton(ABar);
    button->setObjectName(AObjectName);
    button->setProperty("actionName", AActionName);
    button->setFixedSize(36, 32);
    button->SetBitmapSize(20);
    // A light overlay on the dark bar.
    button->SetBackgroundColor(0xFFFFFFFFu);
    button->SetHoverAlpha(0.18);
    button->SetBitmap(LoadShellPicture(APicture));
    if (TAcrossAction* action = FActions.value(AActionName)) {
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
        connect(action, &QAction::changed, button, follow);
        follow();
    }
    ABar->layout()->addWidget(button);
    return button;
}

void TFrm_Main::BuildTopBar(QVBoxLayout* ALayout)
{
    Lay_Top = new QWidget(this);
    Lay_Top->setObjectName(QStringLiteral("Lay_Top"));
    Lay_Top->setAttribute(Qt::WA_StyledBackground, true);
    Lay_Top->setFixedHeight(KTopBarHeight);
    auto* bar = new QHBoxLayout(Lay_Top);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(2);

    Btn_Vantplex = new TUXSpeedButton(Lay_Top);
    Btn_Vantplex->setObjectName(QStringLiteral("Btn_Vantplex"));
    Btn_Vantplex->setFixedSize(34, 32);
    Btn_Vantplex->SetBitmapSize(24);
    Btn_Vantplex->SetBitmap(LoadShellPicture(QStringLiteral("shell_logo")));
    Btn_Vantplex->setFocusPolicy(Qt::StrongFocus);
    bar->addWidget(Btn_Vantplex);
    auto* brand = new QLabel(QStringLiteral("Vantplex"), Lay_Top);
    brand->setObjectName(QStringLiteral("Lab_Brand"));
    brand->setFont(MainFont(15, true));
    bar->addWidget(brand);
    bar->addSpacing(18);

    AddBarButton(Lay_Top, QStringLiteral("Btn_ProjectNew"), QStringLiteral("Act_ProjectNew"),
                 QStringLiteral("shell_new"));
    AddBarButton(Lay_Top, QStringLiteral("Btn_ProjectOpen"), QStringLiteral("Act_ProjectOpen"),
                 QStringLiteral("shell_open"));
    bar->addSpacing(10);
    AddBarButton(Lay_Top, QStringLiteral("Btn_Undo"), QStringLiteral("Act_Undo"), QStringLiteral("shell_undo"));
    AddBarButton(Lay_Top, QStringLiteral("Btn_Redo"), QStringLiteral("Act_Redo"), QStringLiteral("shell_redo"));
    bar->addSpacing(10);
    Btn_Setting = AddBarButton(Lay_Top, QStringLiteral("Btn_Setting"), QStringLiteral("Act_Display_Setting"),
                               QStringLiteral("shell_setting"));
    Btn_Setting->setProperty("hintText", QStringLiteral("选项"));
    BuildToolbarParts(bar);
    Btn_Run = AddBarButton(Lay_Toolbar_center, QStringLiteral("Btn_Run"), QStringLiteral("Act_Preview"),
                           QStringLiteral("shell_run"));
    Btn_Run->SetText(QStringLiteral("演示"));
    Btn_Run->SetTextVisible(true);
    Btn_Run->SetLayoutVert(false);
    Btn_Run->SetTextSize(13);
    Btn_Run->SetTextColor(0xFFE8EAEDu);
    Btn_Run->setFixedSize(68, 32);
    Btn_Tethering = AddBarButton(Lay_Toolbar_center, QStringLiteral("Btn_Tethering"), QStringLiteral("Act_Run"),
                                 QStringLiteral("shell_tethering"));
    Btn_Tethering->SetText(QStringLiteral("在手机中演示"));
    Btn_Tethering->SetTextVisible(true);
    Btn_Tethering->SetLayoutVert(false);
    Btn_Tethering->SetTextSize(13);
    Btn_Tethering->SetTextColor(0xFFE8EAEDu);
    Btn_Tethering->setFixedSize(116, 32);
    Btn_Tethering->hide();
    Btn_Share = AddBarButton(Lay_Toolbar_center, QStringLiteral("Btn_Share"), QStringLiteral("Act_Share"),
                             QStringLiteral("toolbar_share"));
    Btn_Share->SetText(QStringLiteral("分享"));
    Btn_Share->SetTextVisible(true);
    Btn_Share->SetLayoutVert(false);
    Btn_Share->SetTextSize(13);
    Btn_Share->SetTextColor(0xFFE8EAEDu);
    Btn_Share->setFixedSize(68, 32);
    BuildSyncButtons(bar);

    // The search box: kinds of the catalogue by name, English name or pinyin.
    QuickComboEdit_Search = new TQuickComboEdit(Lay_Toolbar_Search);
    QuickComboEdit_Search->setObjectName(QStringLiteral("QuickComboEdit_Search"));
    QuickComboEdit_Search->setFixedSize(124, 24);
    QuickComboEdit_Search->OnQuickSelected = [this](const QString& AKey, const QString&) {
        QuickComboEdit_SearchQuickSelected(AKey);
    };
    Lay_Toolbar_Search->layout()->addWidget(QuickComboEdit_Search);
    // The copies edit: whole numbers from 1 to 10, digits only; an emptied box becomes 1,
    // a committed number (Enter, leaving the box) is stored.
    Edt_SearchCopiesCount = new TNumberEdit(Lay_Toolbar_Search);
    Edt_SearchCopiesCount->setObjectName(QStringLiteral("Edt_SearchCopiesCount"));
    Edt_SearchCopiesCount->setFixedSize(40, 24);
    Edt_SearchCopiesCount->setAlignment(Qt::AlignCenter);
    Edt_SearchCopiesCount->SetNumberType(TNumberType::Integer);
    Edt_SearchCopiesCount->SetMinValue(1);
    Edt_SearchCopiesCount->SetMaxValue(10);
    Edt_SearchCopiesCount->SetDefaultValue(1);
    Edt_SearchCopiesCount->SetFilterChar(QStringLiteral("0123456789"));
    Edt_SearchCopiesCount->SetText(QString::number(std::clamp(GetAppOption().GetCreateNewComCopies(), 1, 10)));
    // The window's destructor takes the handler away before it frees the settings.
    TNumberEdit* copiesEdit = Edt_SearchCopiesCount;
    copiesEdit->SetOnChange([copiesEdit](QObject*) {
        GetAppOption().SetCreateNewComCopies(std::clamp(copiesEdit->Value(), 1, 10));
        GetAppOption().Save();
    });
    Lay_Toolbar_Search->layout()->addWidget(Edt_SearchCopiesCount);

    CreateAvatarButton();
    Btn_FullScreen = AddBarButton(Lay_Top, QStringLiteral("Btn_FullScreen"), QStringLiteral("Act_FullScreen"),
                                  QStringLiteral("shell_fullscreen"));
    Btn_ProjectClose = AddBarButton(Lay_Top, QStringLiteral("Btn_ProjectClose"), QStringLiteral("Act_ProjectClose"),
                                    QStringLiteral("shell_close"));
    ALayout->addWidget(Lay_Top);
}

void TFrm_Main::BuildStatusLine(QVBoxLayout* ALayout)
{
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("Lay_Status"));
    status->setAttribute(Qt::WA_StyledBackground, true);
    status->setFixedHeight(KStatusLineHeight);
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(12, 0, 12, 0);
    // Both texts may hold a project's or a group's name of any length: they are cut to
    // the line, which never widens the window.
    Lab_PageWokeStatus = new TElidedLabel(status);
    Lab_PageWokeStatus->setObjectName(QStringLiteral("Lab_PageWokeStatus"));
    Lab_PageWokeStatus->setFont(MainFont(12));
    Lab_GroupChain = new TElidedLabel(status);
    Lab_GroupChain->setObjectName(QStringLiteral("Lab_GroupChain"));
    Lab_GroupChain->setFont(MainFont(12));
    row->addWidget(Lab_PageWokeStatus, 1);
    row->addWidget(Lab_GroupChain);
    BuildStatusPageButtons(row);
    row->addSpacing(12);
    Cmb_Zoom = new QComboBox(status);
    Cmb_Zoom->setObjectName(QStringLiteral("Cmb_Zoom"));
    Cmb_Zoom->setFont(MainFont(12));
    Cmb_Zoom->setFixedSize(70, 20);
    Cmb_Zoom->setFocusPolicy(Qt::NoFocus);
    Cmb_Zoom->setVisible(false);
    connect(Cmb_Zoom, &QComboBox::activated, this, [this](int AIndex) {
        // The user's choice; the worker's own zoom changes only show their step here.
        if (FZoomByAction || !FPageWorker)
            return;
        FPageWorker->SetZoomIndex(AIndex);
        FPageWorkContainer->update();
    });
    row->addWidget(Cmb_Zoom);
    row->addSpacing(4);
    SpBtnOrientation = new TUXSpeedButton(status);
    SpBtnOrientation->setObjectName(QStringLiteral("SpBtnOrientation"));
    SpBtnOrientation->setFixedSize(24, 20);
    SpBtnOrientation->SetBitmapSize(16);
    SpBtnOrientation->SetBitmap(LoadShellPicture(QStringLiteral("screen_orientation")));
    SpBtnOrientation->setFocusPolicy(Qt::NoFocus);
    SpBtnOrientation->setVisible(false);
    if (TAcrossAction* action = FActions.value(QStringLiteral("Act_ChangeScreenOrint")))
        connect(SpBtnOrientation, &QAbstractButton::clicked, action, &QAction::trigger);
    row->addWidget(SpBtnOrientation);
    ALayout->addWidget(status);
}

void TFrm_Main::UpdateZoomBox()
{
    const QSignalBlocker blocker(Cmb_Zoom);
    ChangeOriButtonStatus(FPageWorker, SpBtnOrientation);
    if (!FPageWorker) {
        Cmb_Zoom->clear();
        Cmb_Zoom->setVisible(false);
        return;
    }
    if (Cmb_Zoom->count() != TVantPageWorker::ZoomRangeList().size()) {
        Cmb_Zoom->clear();
        Cmb_Zoom->addItems(TVantPageWorker::ZoomRangeList());
        Cmb_Zoom->setMaxVisibleItems(int(TVantPageWorker::ZoomRangeList().size()) + 1);
    }
    Cmb_Zoom->setCurrentIndex(FPageWorker->ZoomIndex());
    Cmb_Zoom->setVisible(true);
}

// =======================================================================================
// status, showing, closing

void TFrm_Main::AppStatusChange()
{
    TVantAppStatusManager* status = GetAppStatusManager();
    if (FProjectManager && FProjectManager->Display()) {
        if (status->AppStatus() == asPreview)
            FProjectManager->Display()->SetProjectStatus(TProjectStatus::psSuspended);
        else if (status->AppStatus() == asNormal)
            FProjectManager->Display()->SetProjectStatus(TProjectStatus::psNormal);
    }
    if (status->AppStatus() != asNormal)
        DeactiveAllComActionShortCuts();
    else
        ActiveComActionShortCuts();
    ActionListUpdate();
}

void TFrm_Main::showEvent(QShowEvent* AEvent)
{
    TVantForm::showEvent(AEvent);
    if (FShown || FInitFailed)
        return;
    FShown = true;
    // After the window is on screen: the first showing may ask questions.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFrm_Main::FormShow()
{
    ApplyPanelWidths();
    if (IsPreviewRunMode()) {
        // A demo player syncs nothing.
        if (FSyncManager)
            FSyncManager->SetBlock(true);
        if (!FIsFullScreen)
            ActFullScreenExecute();
    }
    if (GetAppOption().GetIsShowStartupForm())
        ShowStartupFrame();
    FWorkerFixViewAreaSize = QSizeF(FScrollArea->width(), FScrollArea->height());
    SetWorkAreaVisible(false);
    SetProjectUIState(false);
    ActionListUpdate();

    // A demo player opens its project and plays it at once; the window closes with the
    // preview.
    if (IsPreviewRunMode()) {
        FFormShowDone = true;
        OpenProjectFromFile(AppRestoreParams().ProjectPath, true);
        delete FPreviewCtrl.data();
        if (!FPageWorker || !FPageWorker->CurrentPage())
            throw TVantException(QStringLiteral("run not error."));
        ActPreviewExecute();
        return;
    }

    const QString path = FCommandLinePath;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        OpenProjectFromFile(path, true);
    // An interface in another language goes without the items of the Chinese service.
    HideItemsForLanguage();
    // With a web service a user must be signed in; without one the window closes.
    if (!RequireSignIn()) {
        FFormShowDone = true;
        return;
    }

    // A project mark left by the last run: it ended without closing its project. Afterwards
    // the mark names the project open now.
    if (FUncleanExit.PromptIfDue(FProjectManager ? FProjectManager->FileName : QString()))
        ShowHistoryOfProject(FUncleanExit.LeftPath());
    // The backup folder is measured on a worker thread; an oversized one asks later.
    if (!IsPreviewRunMode())
        TBackupUtils::CheckBackupDiskSizeAndClean();
    // The launch check, a little after the window is on screen.
    if (FUpdateManager && TServiceConfig::IsConfigured())
        FUpdateManager->CheckUpdateForDelay(800);
    FFormShowDone = true;
}

void TFrm_Main::closeEvent(QCloseEvent* AEvent)
{
    // FormCloseQuery
    TVantAppStatusManager* status = GetAppStatusManager();
    // A demo player asked to close ends its preview, which closes the window.
    if (IsPreviewRunMode() && FPreviewController && FPreviewController->IsRunning()) {
        AEvent->ignore();
        FPreviewController->Stop();
        return;
    }
    if (status->AppStatus() != asNormal) {
        AEvent->ignore();
        return;
    }
    if (IsPreviewRunMode() && FSyncManager)
        FSyncManager->SetBlock(true);
    bool askSave = true;
    if (FProjectManager && FSyncManager) {
        // After a close-time sync the window closes (this road, a second time).
        TCloseFlowWithSyncManager& flow = FSyncManager->CloseFlowWithSyncManager();
        // Only this road goes on after the sync (not one an earlier close left set).
        flow.ClearAllCloseProc();
        flow.SetCloseExitProc([this] { ResumeAfterCloseSync([this] { close(); }); });
        flow.InitCloseArgs();
        askSave = FSyncManager->GetSyncType() != StClosing;
    }
    if (FProjectManager && !CloseProjectQuery(askSave)) {
        AEvent->ignore();
        return;
    }
    // Nothing the network still does matters now.
    if (TNetworkServiceGroup* requests = NetworkServiceGroup())
        requests->AbortAllRequest();
    status->SetAppStatus(asQuitApp);
    // FormClose
    SaveInterfaceState();
    StoreLibraryState();
    GetAppOption().SetIsAppFirstRun(false);
    GetAppOption().Save();
    AEvent->accept();
}

void TFrm_Main::StoreLayout()
{
    // Only a window on screen has laid out its panels.
    if (!isVisible())
        return;
    if (Lay_LeftPanel && Lay_RightPanel) {
        // A hidden panel keeps the width it is shown at again.
        if (!FLeftPanelHidden)
            FLeftPanelWidth = std::clamp(Lay_LeftPanel->width(), KLeftPanelMin, KLeftPanelMax);
        if (!FRightPanelHidden)
            FRightPanelWidth = std::clamp(Lay_RightPanel->width(), KRightPanelMin, KRightPanelMax);
    }
    GetAppOption().SetLeftPanelExpandWidth(FLeftPanelWidth);
    GetAppOption().SetRightPanelExpandWidth(FRightPanelWidth);
}

void TFrm_Main::resizeEvent(QResizeEvent* AEvent)
{
    TVantForm::resizeEvent(AEvent);
    if (GetAppStatusManager()->AppStatus() == asQuitApp)
        return;
    if (FSplitter)
        ApplyPanelWidths();
    Lay_WorkAreaResize();
    if (FMainManager)
        FMainManager->RealignPageWorker(true);
    UpdatePropWindowLimits();
    CenterStartupFrame();
    if (FPreviewCtrl)
        FPreviewCtrl->setGeometry(rect());
}

void TFrm_Main::AppFinalize()
{
    // In this order: what the window's controls use last goes first, the project after the
    // managers that watch it, the shared folders' cleaning after everything that writes
    // there, the settings store last.
    FStartupFrame.clear();
    // 1. The user's colours are written (the colour boxes keep the emptied lists to the
    // end); the custom cursor's picture goes, the system cursor comes back.
    GetColorsManager()->Save();
    GetColorsManager()->Clear();
    if (FSystemCursorHidden) {
        QGuiApplication::restoreOverrideCursor();
        FSystemCursorHidden = false;
    }
    TCustomCursor::Release();
    // 2. and 3. The scroll-area editor and the link drag let go of the page worker; the
    // search box forgets its adapter, the library menus go; the project with its page
    // worker; then the library groups (no longer building assets for other instances).
    FScrollClipMananger.reset();
    FLinkDragManager.reset();
    FinalizeLibraryPanels();
    FreeProjectManager();
    FinalizeLibraries();
    // 4. The application status manager ends with the window: a quitting status does not
    // outlive it.
    GetAppStatusManager()->OnChange = nullptr;
    GetAppStatusManager()->RestoreAppStatus(asQuitApp);
    // 5. The last instance to end cleans the shared temporary folder (it still counts itself).
    CleanTempIfLastInstance(GetTempPath());
    // 6. A demo player's unpacked project goes with it; links in it are removed, not followed.
    if (IsPreviewRunMode() && !AppRestoreParams().PreviewDir.isEmpty())
        QDir(AppRestoreParams().PreviewDir).removeRecursively();
    // 7. The snapshot cache keeps its index and stays within its size.
    TVantCacheManager* cache = GetVantCacheManager();
    cache->Save();
    cache->CheckDiskSizeAndClean();
    FreeVantCacheManager();
    // 8. The interaction target chooser.
    FInteractiveTargetComSelector.reset();
    // 9. The settings store, last.
    FreeAppOption();
}
