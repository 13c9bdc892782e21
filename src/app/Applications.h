#pragma once
// The program's start and end: a program that carries a demo project plays it; otherwise
// hands a project that another running instance has open to that instance, or creates the
// main window and runs the event loop.

#include <QString>

struct TAppRestoreParams;

// True when the program runs as a stand-alone demo player: it carries a demo project
// (made by the demo-application export), which was unpacked at start. Never changes after
// GetAppRunMode.
bool IsPreviewRunMode();
// Where the demo was unpacked; empty in the editor.
const TAppRestoreParams& AppRestoreParams();
// Reads the trailer of the running program; a demo is unpacked into a new preview folder,
// the temporary and icon-library folders are moved there, the instance coordination is
// switched off and the program becomes a demo player. A program without a (sound) trailer
// stays the editor. An error while unpacking is raised (the preview folder emptied).
void GetAppRunMode();
// Adds the fonts of the folder "fonts" beside the program's folder (the Linux demo package
// brings the looks' fonts there); nothing when there is none.
void AddPackagedFonts();

// The whole start-up; the process's exit code. Needs the application object.
int ApplicationStart();
// True when the project at APath is open in another running instance, which was asked to
// show its window.
bool CheckAndOpenExternalProject(const QString& APath);
// Creates the main window, opens APath in it at its first showing and runs the event loop
// until the window closes; the exit code (non-zero when the window could not be built).
int WinApplicationStart(const QString& APath);
