#pragma once
// The program's start and end: hands a project that another running instance has open to
// that instance, otherwise creates the main window and runs the event loop.

#include <QString>

// True when the program runs as a stand-alone demo player. The demo player is made by the
// demo-application export; until that exists the program is always the editor.
bool IsPreviewRunMode();

// The whole start-up; the process's exit code. Needs the application object.
int ApplicationStart();
// True when the project at APath is open in another running instance, which was asked to
// show its window.
bool CheckAndOpenExternalProject(const QString& APath);
// Creates the main window, opens APath in it at its first showing and runs the event loop
// until the window closes; the exit code (non-zero when the window could not be built).
int WinApplicationStart(const QString& APath);
