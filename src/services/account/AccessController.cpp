/*
 * Turns commands from the message bus into account and proxy dialogs. Two receivers, held in
 * file-level pointers between InstallAccountControllers and FreeAccountControllers, register
 * themselves on construction and unregister on destruction. DoCommand picks a dialog by the
 * command's text; for the account dialogs a presenter is made for that one call, creates its view,
 * shows it and is freed on return. Senders pass settings in through the command's parameters, and
 * the sign-in dialog hands its result back the same way.
 */
#include "services/account/AccessController.h"

#include <cstdint>
#include <memory>

#include "services/UserManager.h"
#include "services/account/AccountPresenters.h"
#include "services/account/FormProxy.h"

namespace {

std::unique_ptr<TAccessController> GAccessController;
std::unique_ptr<TCommonController> GCommonController;

} // namespace

// ---------------------------------------------------------------- account dialogs

TAccessController::TAccessController()
{
    GetMessageCenter()->RegObservable(this);
}

TAccessController::~TAccessController()
{
    GetMessageCenter()->UnRegObservable(this);
}

QStringList TAccessController::DoGetMessageFilter()
{
    // Keep this list in step with the comparisons in DoCommand; a text missing there is silently
    // ignored.
    return {msgAccessShowUserInfo, msgAccessShowUserLogin, msgAccessShowWelcome};
}

void TAccessController::DoCommand(TCommand* ACommand)
{
    const QString& text = ACommand->CommandText();
    if (text == msgAccessShowUserInfo)
        ShowUserInfoDialog(ACommand);
    else if (text == msgAccessShowUserLogin)
        ShowUserLoginDialog(ACommand);
    else if (text == msgAccessShowWelcome)
        ShowWelcomeDialog(ACommand);
}

void TAccessController::ShowUserInfoDialog(TCommand* ACommand)
{
    std::unique_ptr<TUserInfoPresenter> presenter(new TUserInfoPresenter(GetUserManager()));
    // The sender's callback gets the presenter before any view exists. The pointer is good only
    // during this command, since the presenter is freed when the method returns.
    if (ACommand->CallProc())
        ACommand->CallProc()(presenter.get());
    presenter->CreateView(nullptr, nullptr);
    presenter->Show();
}

void TAccessController::ShowUserLoginDialog(TCommand* ACommand)
{
    TLoginDialogRecord record;
    // A null pointer keeps the record's defaults. Otherwise three bytes are read, so the sender
    // must supply at least that many: 1, 1, 0 means one-minute registration, register panel first,
    // no question on closing.
    if (const auto* bytes = static_cast<const uint8_t*>(ACommand->ParamPointer())) {
        record.LoginCallFrom = bytes[0] == 1 ? CfRegistOneMinute : CfSingleRegist;
        record.LoginType = bytes[1] == 1 ? stRegister : stLogin;
        record.CloseBeforeAlert = bytes[2] != 0;
    }
    std::unique_ptr<TLoginRegisterPresenter> presenter(new TLoginRegisterPresenter(GetUserManager()));
    // Set before the view is made, because the form reads LoginCallFrom in SetPresenter to label
    // its back button.
    presenter->LoginCallFrom = record.LoginCallFrom;
    presenter->LoginType = record.LoginType;
    presenter->IsCloseBeforeAlert = record.CloseBeforeAlert;
    presenter->CreateView(nullptr, nullptr);
    presenter->Show();
    ACommand->SetParamInt(1);
    // Read after Show, so it counts on Show returning only when the dialog is finished.
    ACommand->SetParamBool(presenter->IsNewRegisterUser);
}

void TAccessController::ShowWelcomeDialog(TCommand* ACommand)
{
    std::unique_ptr<TWelcomePresenter> presenter(new TWelcomePresenter(GetUserManager()));
    presenter->CreateView(nullptr, nullptr);
    // Any parameter other than WtStartUse falls back to the welcome panel.
    presenter->SetWelcomeType(ACommand->ParamInt() == int(WtStartUse) ? WtStartUse : WtWelcome);
    presenter->Show();
}

// ---------------------------------------------------------------- proxy dialog

TCommonController::TCommonController()
{
    GetMessageCenter()->RegObservable(this);
}

TCommonController::~TCommonController()
{
    GetMessageCenter()->UnRegObservable(this);
}

QStringList TCommonController::DoGetMessageFilter()
{
    return {msgShowProxyDialog};
}

void TCommonController::DoCommand(TCommand* ACommand)
{
    if (ACommand->CommandText() == msgShowProxyDialog)
        ShowProxyDialog();
}

void TCommonController::ShowProxyDialog()
{
    TFrmNetworkProxy dialog(nullptr);
    dialog.exec();
}

// ---------------------------------------------------------------- the process's receivers

void InstallAccountControllers()
{
    // The checks make a second call harmless; a second receiver would answer the same commands and
    // open dialogs twice.
    if (!GAccessController)
        GAccessController = std::make_unique<TAccessController>();
    if (!GCommonController)
        GCommonController = std::make_unique<TCommonController>();
}

void FreeAccountControllers()
{
    // The destructors still call GetMessageCenter, so this has to run while the message bus
    // exists.
    GAccessController.reset();
    GCommonController.reset();
}

TAccessController* GetAccessController()
{
    return GAccessController.get();
}

TCommonController* GetCommonController()
{
    return GCommonController.get();
}
