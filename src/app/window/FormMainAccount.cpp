// The signed-in user in the main window: the top bar's avatar (grey with the hint "登录"
// while nobody is signed in), its click, "登录...", the user manager's events, the guard
// that keeps a user from signing out while another instance runs, and the sign-in asked
// for after the first showing. Nothing of this shows without a web-service address.
#include <QHBoxLayout>
#include <QTimer>

#include "app/window/FormMain.h"
#include "app/window/VantReviewMessageIcon.h"
#include "controls/AcrossAction.h"
#include "editor/VantPageWorker.h"
#include "controls/HintManager.h"
#include "controls/dialogs/Alert.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "project/manager/ProjectManager.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"
#include "services/cloud/SyncManager.h"

namespace {

TLanguage GStartLanguage = ZH_CN;

} // namespace

void TFrm_Main::SetStartLanguage(TLanguage ALanguage)
{
    GStartLanguage = ALanguage;
}

void TFrm_Main::InitStep3Language()
{
    GetLanguageManager()->SetCurrentLanaguage(GStartLanguage);
}

bool TFrm_Main::IsSignedIn() const
{
    if (!TServiceConfig::IsConfigured())
        return false;
    TUserInfo* user = GetUserManager()->CurrentUser();
    return user && !user->Email().isEmpty();
}

int TFrm_Main::ProcessCount() const
{
    if (OnProcessCount)
        return OnProcessCount();
    // The count this instance read last may be old (it is read again when the main window
    // is activated, not while one of its dialogs is): the shared state is read now.
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (IProcessService* processes = instances->ProcessService()) {
            instances->CheckService();
            return processes->GetProcessCount();
        }
    return 1;
}

// =======================================================================================
// the avatar

void TFrm_Main::CreateAvatarButton()
{
    Lay_Toolbar_SysButton = new QWidget(Lay_Top);
    Lay_Toolbar_SysButton->setObjectName(QStringLiteral("Lay_Toolbar_SysButton"));
    auto* row = new QHBoxLayout(Lay_Toolbar_SysButton);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Btn_UserAvatar = new TVantReviewMessageIcon(Lay_Toolbar_SysButton);
    Btn_UserAvatar->setObjectName(QStringLiteral("Btn_UserAvatar"));
    // As large as the project button, its picture as well.
    Btn_UserAvatar->setFixedSize(Btn_Project ? Btn_Project->size() : QSize(36, 32));
    Btn_UserAvatar->SetBitmapSize(Btn_Project ? Btn_Project->BitmapSize() : 18);
    Btn_UserAvatar->SetBackgroundColor(0xFFFFFFFFu);
    Btn_UserAvatar->SetHoverAlpha(0.18);
    Btn_UserAvatar->setFocusPolicy(Qt::NoFocus);
    connect(Btn_UserAvatar, &QAbstractButton::clicked, this, [this] { AvatarClick(); });
    row->addWidget(Btn_UserAvatar, 0, Qt::AlignLeft);
    static_cast<QHBoxLayout*>(Lay_Top->layout())->addWidget(Lay_Toolbar_SysButton);
    Lay_Toolbar_SysButton->setVisible(false);
}

void TFrm_Main::InitStep22Avatar()
{
    BindUserManagerEvents();
    if (!TServiceConfig::IsConfigured()) {
        UpdateAccountUI();
        return;
    }
    TUserManager* users = GetUserManager();
    if (users->CurrentUser() && !users->CurrentUser()->Email().isEmpty()) {
        ShowSignedInUser();
    } else if (TUserInfo* last = users->LastUserInfo(); last && !last->Email().isEmpty()) {
        // The last user, not (yet) signed in: his picture and address.
        Btn_UserAvatar->SetIconBmp(last->AvaterBitmap().isNull() ? users->GetDefaultAvatarSmall()
                                                                 : last->AvaterBitmap());
        GetHintManager()->SetHint(Btn_UserAvatar, last->Email());
    } else {
        ShowSignedOutUser();
    }
    UpdateAccountUI();
}

void TFrm_Main::ShowSignedInUser()
{
    TUserManager* users = GetUserManager();
    TUserInfo* user = users->CurrentUser();
    if (!user)
        return;
    GetHintManager()->SetHint(Btn_UserAvatar, user->Email());
    Btn_UserAvatar->SetIconBmp(user->AvaterBitmap().isNull() ? users->GetDefaultAvatarSmall() : user->AvaterBitmap());
    Btn_UserAvatar->SetData(user);
}

void TFrm_Main::ShowSignedOutUser()
{
    GetHintManager()->SetHint(Btn_UserAvatar, QStringLiteral("登录"));
    Btn_UserAvatar->SetIconBmp(GetUserManager()->GetDefaultAvatarGreySmall());
    Btn_UserAvatar->Stop();
    Btn_UserAvatar->SetData(nullptr);
}

void TFrm_Main::UpdateAccountUI()
{
    const bool online = TServiceConfig::IsConfigured();
    if (Lay_Toolbar_SysButton)
        Lay_Toolbar_SysButton->setVisible(online && !IsPreviewRunMode());
    if (TAcrossAction* login = FActions.value(QStringLiteral("Act_Login")))
        login->setVisible(online && !IsSignedIn());
    const bool sync = FSyncManager != nullptr;
    if (Lay_NewProjectShortcut)
        Lay_NewProjectShortcut->setVisible(sync);
    // Publishing is for phone and tablet projects, as the cloud list treats it.
    if (Btn_Publish)
        Btn_Publish->setVisible(sync && FPageWorker && FPageWorker->ProjectParams().IsMobilePlatform());
}

// =======================================================================================
// the user manager's events

void TFrm_Main::BindUserManagerEvents()
{
    if (!TServiceConfig::IsConfigured())
        return;
    TUserManager* users = GetUserManager();
    FBoundUserManager = users;
    users->OnLoginStateChange = [this](TLoginStatus AStatus) { OnLoginStateChange(AStatus == SignedIn); };
    users->OnAvatarChange = [this] { OnAvatarChange(); };
    // The normal close of the window.
    users->OnQuit = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
    users->OnNewRegisterUser = nullptr;
    users->OnBeforeLogout = [this](bool& ACanLogout) { OnBeforeLogout(ACanLogout); };
    users->OnAfterLogout = nullptr;
}

void TFrm_Main::UnbindUserManagerEvents()
{
    auto* users = static_cast<TUserManager*>(FBoundUserManager.data());
    if (!users)
        return;
    users->OnLoginStateChange = nullptr;
    users->OnAvatarChange = nullptr;
    users->OnQuit = nullptr;
    users->OnBeforeLogout = nullptr;
}

void TFrm_Main::OnLoginStateChange(bool ASignedIn)
{
    if (!Btn_UserAvatar)
        return;
    if (ASignedIn) {
        ShowSignedInUser();
        // The icon list shows what the signed-in user may use.
        RefreshLibraryPanel(LtIcon, true);
    } else {
        ShowSignedOutUser();
    }
    UpdateAccountUI();
}

void TFrm_Main::OnAvatarChange()
{
    if (Btn_UserAvatar && GetUserManager()->CheckLogin(false))
        ShowSignedInUser();
}

void TFrm_Main::AvatarClick()
{
    TUserManager* users = GetUserManager();
    if (!users->CheckLogin(true))
        return;
    Btn_UserAvatar->Stop();
    users->ShowUserInfo();
}

void TFrm_Main::ActLoginExecute()
{
    if (!TServiceConfig::IsConfigured())
        return;
    GetUserManager()->CheckLogin(true);
    UpdateAccountUI();
}

void TFrm_Main::OnBeforeLogout(bool& ACanLogout)
{
    if (ProcessCount() >= 2) {
        TAlert::Ok(QStringLiteral("目前有多个Vantplex正在运行，请先关闭其它Vantplex再进行注销。"));
        ACanLogout = false;
        return;
    }
    if (!FProjectManager) {
        ACanLogout = true;
        return;
    }
    bool askSave = true;
    if (FSyncManager) {
        TCloseFlowWithSyncManager& flow = FSyncManager->CloseFlowWithSyncManager();
        // Only this road goes on after the sync (not one an earlier close left set).
        flow.ClearAllCloseProc();
        flow.SetCloseLogoutProc([this] { ResumeAfterCloseSync([] { GetUserManager()->Logout(); }); });
        flow.InitCloseArgs();
        askSave = FSyncManager->GetSyncType() != StClosing;
    }
    ACanLogout = CloseProjectQuery(askSave);
    if (ACanLogout)
        ShowStartupFrame();
}

// =======================================================================================
// after the first showing

bool TFrm_Main::RequireSignIn()
{
    if (IsPreviewRunMode() || !TServiceConfig::IsConfigured())
        return true;
    TUserManager* users = GetUserManager();
    // Sign-ins and sign-outs of other instances reach this one.
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (IUserService* service = instances->UserService())
            service->RegisterUserNotification(users);
    if (users->CheckLogin(false))
        return true;
    if (ProcessCount() <= 1) {
        if (users->CheckLogin(true))
            return true;
    } else {
        TAlert::Ok(QStringLiteral("登录Vantplex才能使用其他功能！"));
    }
    // Nobody signed in: the window closes (after this event, like a user's close).
    QTimer::singleShot(0, this, [this] { close(); });
    return false;
}
