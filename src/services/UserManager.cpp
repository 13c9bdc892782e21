#include "services/UserManager.h"

#include "foundation/presenter/MVPUtils.h"
#include "foundation/bus/MessageCenter.h"

namespace {
TUserManager* GUserManager = nullptr;
}

TUserManager::TUserManager(QObject* AOwner) : QObject(AOwner)
{
}

TUserManager::~TUserManager()
{
    if (GetUserAccess() == this)
        SetUserAccess(nullptr);
    if (GUserManager == this)
        GUserManager = nullptr;
}

bool TUserManager::IsUserSignedIn()
{
    return CheckLogin(false);
}

QString TUserManager::SignedInEmail()
{
    return CheckLogin(false) && FCurrentUser ? FCurrentUser->Email : QString();
}

bool TUserManager::CheckLogin(bool IsAlert)
{
    if (!FCurrentUser && IsAlert)
        ShowLoginDialog();
    return FCurrentUser != nullptr;
}

void TUserManager::SetCurrentUser(std::unique_ptr<TUserInfo> AUser)
{
    const bool wasSignedIn = FCurrentUser != nullptr;
    FCurrentUser = std::move(AUser);
    const bool signedIn = FCurrentUser != nullptr;
    if (signedIn == wasSignedIn)
        return;
    TUserMessage message(signedIn ? SignedIn : SignedOut);
    TVantObservers::GetObservers(this)->Notify(&message);
    GetMessageCenter()->SendMessage(msgMultiInstanceUserLoginState, signedIn);
}

void TUserManager::DoUserInfoChanged()
{
    RefreshUserInfo();
}

bool TUserManager::ShowLoginDialog(bool* Registered)
{
    // The controller reads the manager's own login setting.
    TCommand command(msgAccessShowUserLogin, false);
    command.SetParamPointer(&FLoginSetting);
    GetMessageCenter()->SendMessage(&command);
    if (Registered)
        *Registered = command.ParamBool();
    return command.ParamInt() == 1;
}

void TUserManager::ShowUserInfo()
{
    TCommand command(msgAccessShowUserInfo, false);
    command.SetCallProc([this](QObject* presenter) { FUserInfoPresenter = qobject_cast<TMVPPresenter*>(presenter); });
    GetMessageCenter()->SendMessage(&command);
}

void TUserManager::ShowWelcome(TWelcomeType AType)
{
    GetMessageCenter()->SendMessage(msgAccessShowWelcome, int(AType));
}

TUserManager* GetUserManager()
{
    if (!GUserManager) {
        GUserManager = new TUserManager;
        SetUserAccess(GUserManager);
    }
    return GUserManager;
}

void FreeUserManager()
{
    delete GUserManager;
    GUserManager = nullptr;
}
