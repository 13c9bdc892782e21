#pragma once
// Windows the foundation shows through the UI control toolkit, which sits above it: the
// toolkit installs its message box at start-up (InstallToolkitHooks). Until then a
// message goes to the log, so headless runs never block on a modal box.

#include <QString>
#include <functional>

using TMessageBoxProc = std::function<void(const QString& text, const QString& title)>;

void SetMessageBoxProc(TMessageBoxProc proc);
// Shows text in a modal message box titled title.
void ShowMessageBox(const QString& text, const QString& title);
