#pragma once
// The receivers on the command bus that open the account dialogs (TAccessController) and
// the network proxy dialog (TCommonController), so that senders never make dialogs
// themselves. One of each lives for the whole run: InstallAccountControllers makes them
// before the main window, FreeAccountControllers frees them at the end.

#include <QStringList>

#include "foundation/bus/MessageCenter.h"
#include "foundation/core/CommonInterfaced.h"

inline const QString msgShowProxyDialog = QStringLiteral("msgShowProxyDialog");

class TAccessController : public TCommonInterfaced, public IMessageObservable {
public:
    // Registers with the command bus; the destructor unregisters.
    TAccessController();
    ~TAccessController() override;

    // "msgAccessShowUserInfo", "msgAccessShowUserLogin", "msgAccessShowWelcome".
    QStringList DoGetMessageFilter() override;
    void DoCommand(TCommand* ACommand) override;

private:
    void ShowUserInfoDialog(TCommand* ACommand);
    // The command points to three bytes: how the dialog was asked for, which panel opens
    // first and whether closing asks. ParamInt comes back 1 and ParamBool tells whether
    // an account was registered.
    void ShowUserLoginDialog(TCommand* ACommand);
    void ShowWelcomeDialog(TCommand* ACommand);
};

class TCommonController : public TCommonInterfaced, public IMessageObservable {
public:
    TCommonController();
    ~TCommonController() override;

    // "msgShowProxyDialog".
    QStringList DoGetMessageFilter() override;
    void DoCommand(TCommand* ACommand) override;

private:
    void ShowProxyDialog();
};

// The process's two receivers (nullptr before Install and after Free).
void InstallAccountControllers();
void FreeAccountControllers();
TAccessController* GetAccessController();
TCommonController* GetCommonController();
