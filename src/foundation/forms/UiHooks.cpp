#include "foundation/forms/UiHooks.h"

#include <QDebug>

#include "foundation/appstate/UserAccess.h"

namespace {

TMessageBoxProc& MessageBoxProc()
{
    static TMessageBoxProc proc;
    return proc;
}

IUserAccess*& UserAccess()
{
    static IUserAccess* access = nullptr;
    return access;
}

} // namespace

void SetMessageBoxProc(TMessageBoxProc proc)
{
    MessageBoxProc() = std::move(proc);
}

void ShowMessageBox(const QString& text, const QString& title)
{
    if (MessageBoxProc())
        MessageBoxProc()(text, title);
    else
        qWarning().noquote() << title << ":" << text;
}

IUserAccess* GetUserAccess()
{
    return UserAccess();
}

void SetUserAccess(IUserAccess* access)
{
    UserAccess() = access;
}
