// Cloud sync of the open project in the main window: the sync manager and the procedures
// it calls back, the top bar's sync, sync-menu and publish buttons with the badge showing
// the sync state, and the sync started when a project opens. The close-time sync and the
// action that goes on after it are handed over by the close roads (FormMainProject.cpp,
// FormMain.cpp). All of it exists only with a service address and the Chinese interface.
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "app/window/FormMain.h"
#include "app/libraries/VantLibraryMenus.h"
#include "controls/HintManager.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/SysUtils.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/instances/ProjectPaths.h"
#include "project/manager/ProjectManager.h"
#include "services/ServiceConfig.h"
#include "services/cloud/CloudManager.h"
#include "services/cloud/SyncManager.h"

namespace {

TUXSpeedButton* MakeSyncBarButton(QWidget* AParent, const QString& AName, const QString& APicture, int AWidth)
{
    auto* button = new TUXSpeedButton(AParent);
    button->setObjectName(AName);
    button->setFixedSize(AWidth, 32);
    button->SetBitmapSize(20);
    button->SetBackgroundColor(0xFFFFFFFFu);
    button->SetHoverAlpha(0.18);
    button->SetBitmap(LoadShellPicture(APicture));
    button->setFocusPolicy(Qt::NoFocus);
    AParent->layout()->addWidget(button);
    return button;
}

// Keeps the badge at (width - 15, -5) of the button while the bar lays its parts out.
class TBadgePlacer : public QObject {
public:
    TBadgePlacer(QWidget* AButton, QWidget* ABadge) : QObject(ABadge), FButton(AButton), FBadge(ABadge)
    {
        AButton->installEventFilter(this);
        if (AButton->parentWidget())
            AButton->parentWidget()->installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Place()
    {
        if (!FButton || !FBadge)
            return;
        const QPoint corner = FButton->mapTo(FBadge->parentWidget(), QPoint(FButton->width() - 15, -5));
        FBadge->move(corner);
        FBadge->setVisible(FButton->isVisibleTo(FBadge->parentWidget()));
        FBadge->raise();
    }
    QPointer<QWidget> FButton;
    QPointer<QWidget> FBadge;
};

} // namespace

void TFrm_Main::BuildSyncButtons(QHBoxLayout* ABar)
{
    // The sync button and its menu, beside the undo and redo buttons.
    Lay_NewProjectShortcut = new QWidget(Lay_Top);
    Lay_NewProjectShortcut->setObjectName(QStringLiteral("Lay_NewProjectShortcut"));
    auto* row = new QHBoxLayout(Lay_NewProjectShortcut);
    // Its gap to the redo button is its own: hidden, it leaves the bar as it was.
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);
    Btn_SyncProject = MakeSyncBarButton(Lay_NewProjectShortcut, QStringLiteral("Btn_SyncProject"),
                                        QStringLiteral("toolbar_sync"), 36);
    Btn_SyncMenu = MakeSyncBarButton(Lay_NewProjectShortcut, QStringLiteral("Btn_SyncMenu"),
                                     QStringLiteral("toolbar_syncmenu"), 16);
    Btn_SyncMenu->SetBitmapSize(16);
    connect(Btn_SyncProject, &QAbstractButton::clicked, this, [this] { BtnSyncProjectClick(); });
    connect(Btn_SyncMenu, &QAbstractButton::clicked, this, [this] { BtnSyncMenuClick(); });
    Lay_NewProjectShortcut->setVisible(false);
    const int redo = ABar->indexOf(Lay_Top->findChild<QWidget*>(QStringLiteral("Btn_Redo")));
    ABar->insertWidget(redo + 1, Lay_NewProjectShortcut);

    // Publishing, beside sharing.
    Btn_Publish =
        MakeSyncBarButton(Lay_Toolbar_center, QStringLiteral("Btn_Publish"), QStringLiteral("toolbar_publish"), 36);
    connect(Btn_Publish, &QAbstractButton::clicked, this, [this] { BtnPublishClick(); });
    Btn_Publish->setVisible(false);

    // Their hints (set with the top bar's others).
    Btn_SyncProject->setProperty("hintText", QStringLiteral("云同步"));
    Btn_SyncMenu->setProperty("hintText", QStringLiteral("云同步"));
    Btn_Publish->setProperty("hintText", QStringLiteral("发布到云"));
}

void TFrm_Main::InitStep28Sync()
{
    // The sync menu is the library menus' helper's; its choices come back here.
    if (FLibMenuHelper)
        FLibMenuHelper->OnSyncMenuClick = [this](const QString& AText) { OnSyncMenuClick(AText); };
    InitSyncManager();
    UpdateAccountUI();
}

void TFrm_Main::InitSyncManager()
{
    if (FSyncManager || !TSyncManager::IsAvailable())
        return;
    // The badge: a child of the top bar, so that it is not clipped, over the sync button's
    // top right corner; its click is the button's.
    if (Btn_SyncProject && !FSyncBadge) {
        FSyncBadge = new TSyncButton(Lay_Top);
        FSyncBadge->setObjectName(QStringLiteral("SyncBadge"));
        FSyncBadge->setFixedSize(20, 20);
        FSyncBadge->OnClick = [this] { BtnSyncProjectClick(); };
        FSyncBadge->SetSyncState(SyNone);
        new TBadgePlacer(Btn_SyncProject, FSyncBadge);
    }
    FSyncManager = new TSyncManager(this);
    FSyncManager->setParent(this);
    // A project merged from the cloud is read again in place; the reading syncs nothing.
    FSyncManager->OnPullProc = [this] {
        if (!FProjectManager)
            return;
        FSyncManager->SetBlock(true);
        FProjectManager->ReloadProject();
        FSyncManager->SetBlock(false);
    };
    // A cloud project downloaded from the list: the open one is read again, another opens.
    // It has just come from the cloud: the sync queued by its opening finds the manager
    // blocked and does nothing; the block ends after it.
    FSyncManager->OnSyncProjectDownloadProc = [this](const QString& AFileName) {
        FSyncManager->SetBlock(true);
        if (FProjectManager &&
            SameProjectPath(CanonicalProjectPath(FProjectManager->FileName), CanonicalProjectPath(AFileName))) {
            FProjectManager->ReloadProject();
        } else {
            FSyncManager->Init(nullptr, nullptr);
            OpenProjectFromFile(AFileName, true);
            FSyncManager->Init(FPageWorker, FProjectManager.get());
        }
        QTimer::singleShot(0, this, [this] {
            if (FSyncManager)
                FSyncManager->SetBlock(false);
        });
    };
    FSyncManager->OnSyncStateChanged = [this](TSyncState AState) { SyncStateChanged(AState); };
}

void TFrm_Main::SyncStateChanged(TSyncState AState)
{
    if (!FSyncManager || FSyncManager->GetSyncType() == StClosing)
        return;
    if (FSyncBadge)
        FSyncBadge->SetSyncState(AState);
    if (Btn_SyncProject)
        GetHintManager()->SetHint(Btn_SyncProject,
                                  AState == SyPush ? QStringLiteral("云同步(提交)") : QStringLiteral("云同步"));
}

void TFrm_Main::DoSyncProject(TSyncType AType)
{
    QTimer::singleShot(0, this, [this, AType] {
        if (!FSyncManager)
            return;
        if (FProjectManager && FPageWorker && FPageWorker->CurrentPage()) {
            FSyncManager->Init(FPageWorker, FProjectManager.get());
            FSyncManager->Execute(FProjectManager->FileName, AType, true);
        }
        FSyncManager->SetBlock(false);
    });
}

void TFrm_Main::ResumeAfterCloseSync(std::function<void()> AAction)
{
    // A close-time sync that ended at once (it could not start) has let its close go on
    // already: the waiting action must not run a second time.
    if (!std::exchange(FCloseSyncWaiting, false))
        return;
    QTimer::singleShot(0, this, [this, action = std::move(AAction)] {
        // Edits made while the sync ran were not in the answer given to the save
        // question: the road asks once more (its close then goes on without another sync).
        // Changes the answer already covered (discarded with 否) ask nothing again.
        const bool changed = FSyncManager && FProjectManager && FProjectManager->CanSave() &&
            FProjectManager->EditCount() != FCloseAnswerEditCount;
        if (changed)
            FSyncManager->ReopenCloseQuestion();
        QPointer<TSyncManager> sync(FSyncManager);
        TProjectManager* project = FProjectManager.get();
        action();
        // Cancelled: the project stays open and its next close offers its sync again.
        if (changed && sync && project && FProjectManager.get() == project && !sync->IsRuning())
            sync->SetCanClose(false);
    });
}

void TFrm_Main::BtnSyncProjectClick()
{
    if (!FSyncManager || GetAppStatusManager()->AppStatus() != asNormal)
        return;
    FSyncManager->CloseFlowWithSyncManager().ClearAllCloseProc();
    FCloseSyncWaiting = false;
    FSyncManager->SetBlock(false);
    DoSyncProject(StNormal);
}

void TFrm_Main::BtnSyncMenuClick()
{
    if (!FSyncManager || !FLibMenuHelper || GetAppStatusManager()->AppStatus() != asNormal)
        return;
    FLibMenuHelper->CreateSyncMenu(Btn_SyncMenu);
    // The help page is the web site's: without a site the item has nowhere to go.
    if (QMenu* menu = FLibMenuHelper->SyncMenu())
        for (QAction* item : menu->actions())
            if (item->text() == QStringLiteral("如何使用"))
                item->setVisible(TServiceConfig::HasWebSite());
}

void TFrm_Main::OnSyncMenuClick(const QString& AText)
{
    if (!FSyncManager)
        return;
    if (AText == QStringLiteral("查看我的云项目"))
        ActSyncProjectListExecute();
    else if (AText == QStringLiteral("如何使用") && TServiceConfig::HasWebSite())
        OpenExternalLink(TServiceConfig::WebSiteURL() + QStringLiteral("/skill/single/secEMA"));
    else if (AText == QStringLiteral("发布"))
        BtnPublishClick();
}

void TFrm_Main::BtnPublishClick()
{
    if (!FSyncManager || !FProjectManager || GetAppStatusManager()->AppStatus() != asNormal)
        return;
    FSyncManager->Init(FPageWorker, FProjectManager.get());
    FSyncManager->Release(FProjectManager->FileName);
}
