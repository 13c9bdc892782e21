/*
 * Holds one replaceable callback or pointer per service and routes calls to it, with a log line or
 * nothing when no callback is set.
 */
#include "foundation/forms/UiHooks.h"

#include <QDebug>

#include "foundation/appstate/UserAccess.h"

namespace {

TMessageBoxProc& MessageBoxProc()
{
    // A static inside the function is built on first use, so installing a hook during static
    // initialisation works too.
    static TMessageBoxProc proc;
    return proc;
}

TCancelHintProc& CancelHintProc()
{
    static TCancelHintProc proc;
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

void SetCancelHintProc(TCancelHintProc proc)
{
    CancelHintProc() = std::move(proc);
}

void CancelHint(QObject* control)
{
    if (CancelHintProc())
        CancelHintProc()(control);
}

IUserAccess* GetUserAccess()
{
    return UserAccess();
}

void SetUserAccess(IUserAccess* access)
{
    // Kept as a plain pointer and not deleted here.
    UserAccess() = access;
}
