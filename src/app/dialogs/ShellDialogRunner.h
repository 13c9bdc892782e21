#pragma once
// Shows a dialog of the shell modally and gives its result. Tests replace the hook to
// answer a dialog without showing it (they may call its done()).

#include <QDialog>
#include <functional>

std::function<int(QDialog* ADialog)>& ShellDialogExecHook();
int ExecShellDialog(QDialog* ADialog);
