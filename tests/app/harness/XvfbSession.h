#pragma once
// Tests of the real program on a real X display: an X server of the test's own (Xvfb on a
// free display number) with the openbox window manager, fresh per-user folders in a
// temporary folder, and the program started there as a process of its own. Windows are
// found and driven from outside with the X tools (xdotool, xprop), as a user's desktop
// would: nothing here reaches into the program.
//
// Every wait is for a condition, bounded by a generous deadline (the sanitizer builds are
// slow); nothing sleeps for a fixed time.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QJsonObject;

namespace vantplex::test {

// The deadline of the waits in these tests.
constexpr int kAppWaitMs = 60000;

// Runs the event loop of this process (when there is one) and polls the condition until it
// holds or the time is up; answers the condition's last value.
bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = kAppWaitMs);

// An X window as the X tools name it.
using TXWindow = quint64;

class TXvfbSession {
public:
    // Starts Xvfb (1600 x 1000, 24 bits) and openbox; IsReady tells whether both came up.
    TXvfbSession();
    ~TXvfbSession();
    TXvfbSession(const TXvfbSession&) = delete;
    TXvfbSession& operator=(const TXvfbSession&) = delete;

    bool IsReady() const { return FReady; }
    // Why it is not ready.
    QString Failure() const { return FFailure; }
    // ":<n>"
    QString Display() const { return FDisplay; }
    // The X server's process id (0 when it is not running).
    qint64 ServerPid() const;

    // The fresh folders: the temporary root, the home folder and the XDG folders below it.
    QString Root() const { return FRoot.path(); }
    QString Home() const;
    QString DataHome() const;
    QString ConfigHome() const;
    QString CacheHome() const;
    QString RuntimeDir() const;
    // The program's per-user data root (the XDG data folder + "/Vantplex2").
    QString VantplexData() const;

    // Makes the profile one whose user has chosen the component look already: the look
    // chooser that a profile's first project brings does not come.
    void ChooseLookBeforehand() const;
    // Points the profile's options at the web service AURL (the reference service on
    // 127.0.0.1), with no update check at start; false when the options cannot be written.
    bool UseWebService(const QString& AURL) const;

    // The environment of a program run in this session: the display, the folders above,
    // the xcb platform, a UTF-8 locale and the PATH of this process.
    QProcessEnvironment Environment() const;

    // Runs a program (an X tool) in this session and answers what it wrote to its standard
    // output, trimmed; ExitCode gets its exit code (-1 when it did not run to its end).
    QString Run(const QString& Program, const QStringList& Arguments, int* ExitCode = nullptr) const;

    // The visible top-level windows of a process (found by their _NET_WM_PID).
    QList<TXWindow> VisibleWindowsOf(qint64 Pid) const;
    QString WindowName(TXWindow Window) const;
    // The window that has the input focus according to the window manager (0: none).
    TXWindow ActiveWindow() const;
    // The states of _NET_WM_STATE ("_NET_WM_STATE_MAXIMIZED_VERT", ...).
    QStringList WindowStates(TXWindow Window) const;
    // The window's place and size on the screen (xwininfo's absolute corner, width, height).
    QRect WindowRect(TXWindow Window) const;
    // A picture of the window (or of the whole screen with 0) as the X server holds it.
    QImage Grab(TXWindow Window = 0) const;
    // Activates the window and presses a key in it as a user would (xdotool's key names,
    // "ctrl+s"; the modifiers held meanwhile are let go first).
    void PressKey(TXWindow Window, const QString& Key) const;

private:
    bool Start();
    QProcess* StartProcess(const QString& Program, const QStringList& Arguments);
    // Reads the profile's options file, changes what AChange changes and writes it back;
    // false when it cannot be written.
    bool ChangeOptions(const std::function<void(QJsonObject& AOptions)>& AChange) const;

    QTemporaryDir FRoot;
    QString FDisplay;
    bool FReady = false;
    QString FFailure;
    std::unique_ptr<QProcess> FServer;
    std::unique_ptr<QProcess> FWindowManager;
};

// The program vantplex, started in a session with the given arguments.
class TAppProcess {
public:
    // Starts the program; WorkingFolder (default: the session's home) is its working folder.
    TAppProcess(const TXvfbSession& Session, const QStringList& Arguments, const QString& WorkingFolder = QString());
    // Starts another program that becomes vantplex (a script that ends by running it), in
    // the session with the given environment.
    // With AKeepCore, a crash of the program leaves a core file for CrashStack.
    TAppProcess(const TXvfbSession& Session, const QString& Program, const QStringList& Arguments,
                const QProcessEnvironment& Environment, bool AKeepCore = false);
    ~TAppProcess();
    TAppProcess(const TAppProcess&) = delete;
    TAppProcess& operator=(const TAppProcess&) = delete;

    qint64 Pid() const { return FPid; }
    bool IsRunning() const { return FProcess.state() != QProcess::NotRunning; }

    // Waits for a visible top-level window of the program whose name satisfies the
    // condition (any name without one); answers it, or 0 when none came or the program ended.
    TXWindow WaitForWindow(const std::function<bool(const QString& Name)>& NameMatches = nullptr,
                           int TimeoutMs = kAppWaitMs);
    TXWindow WaitForWindowNamed(const QString& Name, int TimeoutMs = kAppWaitMs);
    QList<TXWindow> VisibleWindows() const;

    // Waits for the program to end; false when it is still running after the time.
    bool WaitForExit(int TimeoutMs = kAppWaitMs);
    int ExitCode() const { return FProcess.exitCode(); }
    bool Crashed() const { return FProcess.exitStatus() == QProcess::CrashExit; }
    // After a crash of a program started with AKeepCore: the stack of the crashing thread
    // from the core file it left in its working folder (read with gdb, then removed), or a
    // line saying why there is none (e.g. a core pattern that pipes elsewhere, or no gdb).
    QString CrashStack();

    // Asks the window manager to close the window (as the title bar's close button does).
    void CloseWindow(TXWindow Window);
    // Ends the program at once with SIGKILL, as a crash would, and reaps it.
    void Kill();

    // Everything the program wrote to its standard output and error so far.
    QByteArray Output();

    // Writes to the program's standard input.
    void Write(const QByteArray& Bytes);
    // A probe program (tools/*_probe): sends the command line and answers the text of the
    // next reply line ("= <text>") it writes, or a null text when none came in time.
    QString Ask(const QString& Command, int TimeoutMs = kAppWaitMs);

    // Waits until neither the program nor the X server has used processor time for a short
    // while (all their threads asleep: every input sent so far has reached the program and
    // has been handled); false when they stay busy for the whole time or the program ended.
    bool WaitUntilIdle(int TimeoutMs = 10000);

private:
    const TXvfbSession& FSession;
    QProcess FProcess;
    QString FWorkingFolder;
    qint64 FPid = 0;
    QByteArray FOutput;
};

// The program file under test.
QString AppBinary();

} // namespace vantplex::test
