#pragma once
// Windows and services the foundation and the components reach through the UI control
// toolkit, which sits above the foundation: the toolkit installs its message box and its
// hint service at start-up (InstallToolkitHooks). Until then a message goes to the log,
// so headless runs never block on a modal box, and cancelling a hint does nothing.

#include <QString>
#include <functional>

class QObject;

using TMessageBoxProc = std::function<void(const QString& text, const QString& title)>;

void SetMessageBoxProc(TMessageBoxProc proc);
// Shows text in a modal message box titled title.
void ShowMessageBox(const QString& text, const QString& title);

// Removes the hint of a control (a window's control or a component on the canvas) from
// the toolkit's hint service; nothing for a control without a hint.
using TCancelHintProc = std::function<void(QObject* control)>;

void SetCancelHintProc(TCancelHintProc proc);
void CancelHint(QObject* control);
