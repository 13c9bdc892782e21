/*
 * Runs a dialog through its own exec(), unless a function set in the process-wide hook supplies
 * the result instead.
 */
#include "app/dialogs/ShellDialogRunner.h"

std::function<int(QDialog* ADialog)>& ShellDialogExecHook()
{
    static std::function<int(QDialog*)> hook;
    return hook;
}

int ExecShellDialog(QDialog* ADialog)
{
    const std::function<int(QDialog*)>& exec = ShellDialogExecHook();
    return exec ? exec(ADialog) : ADialog->exec();
}
