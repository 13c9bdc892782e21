/*
 * Gives a test an X display with a window manager and temporary user folders, and runs the program
 * under test there as a separate process. The session first launches Xvfb and learns its display
 * number, then starts openbox on it; the environment built from that number and the folders goes
 * to the X tools as well as to the program. A running program is tied to its session by reference
 * and found by its process id, so the session must outlive it. Windows, probe replies, idleness
 * and the program's end are awaited through one polling helper, which also lets Qt take in process
 * events between polls.
 */
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace vantplex::test {

namespace {

    // Applies separately to the server and to the window manager, so a failing start can take
    // about twice this long.
    constexpr int kStartMs = 30000;

    // Asks the process to end and kills it only if it is still there after ten seconds. Waiting
    // after the kill reaps it, so the QProcess is not destroyed while its child runs. A null
    // pointer is accepted because a start that failed early leaves the session's process pointers
    // unset.
    void StopProcess(QProcess* process)
    {
        if (!process || process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(10000);
        }
    }

} // namespace

// The condition is tested before the time is looked at, so it runs at least once even with a
// timeout of 0. It must bear repeated calls. The time spent inside it counts towards the limit but
// is not cut short, so a slow condition can overrun the deadline.
bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int pause = 5;
    while (!Condition()) {
        // One last test after the deadline catches a condition that came true during the final
        // pause.
        if (timer.elapsed() > TimeoutMs)
            return Condition();
        // QProcess learns of new output and of a child's end through these events, so conditions
        // that look at a process's state or output depend on them.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, pause);
        // Polls an outside process: a short pause that grows keeps the tools from running
        // in a tight loop.
        QThread::msleep(static_cast<unsigned long>(pause));
        // The pauses run 5, 10, 20, 40, 80 and then 100 ms each.
        pause = std::min(pause * 2, 100);
    }
    return true;
}

QString AppBinary()
{
    return QStringLiteral(VANTPLEX_APP_BINARY);
}

// ---------------------------------------------------------------------------------------

TXvfbSession::TXvfbSession()
{
    FReady = Start();
}

// The window manager is a client of the X server, so it is stopped first, while its display still
// exists. Both are gone before the members are destroyed, and with them the temporary folder that
// is their working folder.
TXvfbSession::~TXvfbSession()
{
    StopProcess(FWindowManager.get());
    StopProcess(FServer.get());
}

QString TXvfbSession::Home() const
{
    return Root() + QStringLiteral("/home");
}
QString TXvfbSession::DataHome() const
{
    return Root() + QStringLiteral("/data");
}
QString TXvfbSession::ConfigHome() const
{
    return Root() + QStringLiteral("/config");
}
QString TXvfbSession::CacheHome() const
{
    return Root() + QStringLiteral("/cache");
}
QString TXvfbSession::RuntimeDir() const
{
    return Root() + QStringLiteral("/runtime");
}
QString TXvfbSession::VantplexData() const
{
    return DataHome() + QStringLiteral("/Vantplex2");
}

// A missing file, or one that does not parse as a JSON object, counts as empty options, so AChange
// must create what it needs. Keys it leaves alone are written back with their values.
bool TXvfbSession::ChangeOptions(const std::function<void(QJsonObject& AOptions)>& AChange) const
{
    QDir().mkpath(VantplexData());
    QFile file(VantplexData() + QStringLiteral("/options.vko"));
    QJsonObject options;
    if (file.open(QIODevice::ReadOnly))
        options = QJsonDocument::fromJson(file.readAll()).object();
    // The same QFile is opened again for writing below, and opening fails on a file that is still
    // open.
    file.close();
    AChange(options);
    const QByteArray bytes = QJsonDocument(options).toJson();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void TXvfbSession::ChooseLookBeforehand() const
{
    ChangeOptions([](QJsonObject& AOptions) {
        // A version already in the file is kept; only a profile without this entry gets one.
        if (!AOptions.contains(QStringLiteral("optionfile")))
            AOptions.insert(QStringLiteral("optionfile"), QJsonObject{{QStringLiteral("version"), 2}});
        // The value is a copy, so the changed object has to be inserted again to take effect. A
        // missing "project" yields an empty object, and other settings in an existing one survive.
        QJsonObject project = AOptions.value(QStringLiteral("project")).toObject();
        project.insert(QStringLiteral("isFirstDisplaySkinSelectForm"), false);
        AOptions.insert(QStringLiteral("project"), project);
    });
}

// Other "app" settings are kept, as the object is read, changed and put back. The program must
// start after this call to find the values at its start.
bool TXvfbSession::UseWebService(const QString& AURL) const
{
    return ChangeOptions([&AURL](QJsonObject& AOptions) {
        QJsonObject app = AOptions.value(QStringLiteral("app")).toObject();
        app.insert(QStringLiteral("webServiceURL"), AURL);
        app.insert(QStringLiteral("isAutoUpdate"), false);
        AOptions.insert(QStringLiteral("app"), app);
    });
}

// Built from nothing instead of from this process's environment, so the developer's own desktop
// settings do not leak into the session. DISPLAY is empty until Start has read the number from the
// server, which is why the window manager and the X tools can only run after that.
QProcessEnvironment TXvfbSession::Environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    environment.insert(QStringLiteral("HOME"), Home());
    environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), CacheHome());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The phone preview offers loopback only: the program never binds the machine's network.
    environment.insert(QStringLiteral("VANTPLEX_LOCAL_WEB_ADDRESSES"), QStringLiteral("127.0.0.1"));
    // The sanitizer builds pass their settings on to the program.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QLatin1String(name), qEnvironmentVariable(name));
    return environment;
}

// Returns without waiting for the program to come up, so the caller has to check its state or
// output. The caller also owns the returned object; Start hands it to a unique_ptr at once.
QProcess* TXvfbSession::StartProcess(const QString& Program, const QStringList& Arguments)
{
    auto* process = new QProcess;
    process->setProcessEnvironment(Environment());
    process->setWorkingDirectory(Home());
    process->start(Program, Arguments);
    return process;
}

// The order matters: the folders serve as working folder and environment of the processes, and the
// window manager needs the display number the server reports. On failure FFailure says why, and
// whatever was started stays until the destructor stops it.
bool TXvfbSession::Start()
{
    if (!FRoot.isValid()) {
        FFailure = QStringLiteral("no temporary folder");
        return false;
    }
    for (const QString& folder : {Home(), DataHome(), ConfigHome(), CacheHome(), RuntimeDir()})
        QDir().mkpath(folder);
    // The XDG rules ask for a runtime folder that only its owner can access (mode 0700), and Qt
    // checks this.
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The server picks a free display itself and writes its number on the given channel.
    FServer.reset(StartProcess(QStringLiteral("Xvfb"),
                               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"), QStringLiteral("-noreset")}));
    // The wait ends with a complete line, the server's exit or the deadline. A whole line is
    // required because the number may arrive in pieces: "9" followed later by "9" and a line feed
    // must not be taken for display 9.
    QDeadlineTimer deadline(kStartMs);
    while (!FServer->canReadLine() && FServer->state() != QProcess::NotRunning && !deadline.hasExpired())
        FServer->waitForReadyRead(100);
    if (!FServer->canReadLine()) {
        FFailure = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(FServer->readAllStandardError());
        return false;
    }
    // A line "99" becomes the display ":99". StartProcess and Run read this member through
    // Environment, so it must be set before either is used for a client of the display.
    FDisplay = QStringLiteral(":") + QString::fromLatin1(FServer->readLine()).trimmed();

    FWindowManager.reset(StartProcess(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}));
    // The window manager is up once it has announced itself on the root window.
    const bool managed = WaitUntil(
        [this] {
            return Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"));
        },
        kStartMs);
    if (!managed) {
        FFailure =
            QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(FWindowManager->readAllStandardError());
        return false;
    }
    return true;
}

// The server may be null when the start failed before launching it, so the pointer is tested
// before its state.
qint64 TXvfbSession::ServerPid() const
{
    return FServer && FServer->state() != QProcess::NotRunning ? FServer->processId() : 0;
}

// Activation and key go in one xdotool call, and --sync holds the key back until the window is
// active; otherwise it could land in the window that was active before.
void TXvfbSession::PressKey(TXWindow Window, const QString& Key) const
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(Window), QStringLiteral("key"),
         QStringLiteral("--clearmodifiers"), Key});
}

// Blocks for up to 30 seconds. A program that cannot be started or does not finish gives -1 as
// exit code, and the text is then whatever had arrived, possibly empty. Standard error is not part
// of the answer.
QString TXvfbSession::Run(const QString& Program, const QStringList& Arguments, int* ExitCode) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(Program, Arguments);
    const bool finished = process.waitForFinished(30000);
    if (ExitCode)
        *ExitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (!finished)
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// xdotool prints one decimal id per line, so an output of "4194311" and "4194320" on two lines
// gives two windows. Lines that are not numbers are skipped, and a process without visible windows
// gives an empty list.
QList<TXWindow> TXvfbSession::VisibleWindowsOf(qint64 Pid) const
{
    QList<TXWindow> windows;
    const QString found =
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(Pid)});
    for (const QString& line : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const TXWindow window = line.trimmed().toULongLong(&ok);
        if (ok)
            windows << window;
    }
    return windows;
}

QString TXvfbSession::WindowName(TXWindow Window) const
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(Window)});
}

TXWindow TXvfbSession::ActiveWindow() const
{
    // Empty or non-numeric output converts to 0, which is the value for no active window.
    return Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).toULongLong();
}

QStringList TXvfbSession::WindowStates(TXWindow Window) const
{
    const QString text =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window), QStringLiteral("_NET_WM_STATE")});
    // A set property reads like "_NET_WM_STATE(ATOM) = A, B" and gives the two entries A and B.
    // Without the property xprop prints no equals sign, and the list stays empty.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    QStringList states;
    if (equals < 0)
        return states;
    for (const QString& state : text.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        states << state.trimmed();
    return states;
}

// Picks the numbers out of xwininfo's labelled lines. The match is case-sensitive, which keeps
// "Width:" from matching the "Border width:" line, and the optional minus sign covers windows
// reaching past the left or top edge. A label that is not found counts as 0, so a window that has
// vanished gives an empty rectangle.
QRect TXvfbSession::WindowRect(TXWindow Window) const
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(Window)});
    const auto number = [&](const char* AName) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(AName))).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

// Does not go through Run, because decoding as UTF-8 and trimming would damage the PNG bytes. The
// image is null when the tool does not finish in time or its output is not a PNG.
QImage TXvfbSession::Grab(TXWindow Window) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(QStringLiteral("import"),
                  {QStringLiteral("-window"), Window ? QString::number(Window) : QStringLiteral("root"),
                   QStringLiteral("png:-")});
    if (!process.waitForFinished(30000))
        return QImage();
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

// ---------------------------------------------------------------------------------------

TAppProcess::TAppProcess(const TXvfbSession& Session, const QStringList& Arguments, const QString& WorkingFolder)
    : FSession(Session)
{
    FProcess.setProcessEnvironment(Session.Environment());
    FProcess.setWorkingDirectory(WorkingFolder.isEmpty() ? Session.Home() : WorkingFolder);
    // Both channels arrive as one stream, so Output and Ask see error messages among the normal
    // output.
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    FProcess.start(AppBinary(), Arguments);
    EXPECT_TRUE(FProcess.waitForStarted(30000)) << AppBinary().toStdString() << " did not start";
    // Kept in a member because QProcess answers 0 once the program has ended, while CrashStack
    // still needs the id for the core file's name.
    FPid = FProcess.processId();
}

// The id kept here is that of Program itself. A script therefore has to replace itself with the
// program (exec) instead of running it as a child, or the window search and the idle check would
// look at the wrong process.
TAppProcess::TAppProcess(const TXvfbSession& Session, const QString& Program, const QStringList& Arguments,
                         const QProcessEnvironment& Environment, bool AKeepCore)
    : FSession(Session)
{
    FProcess.setProcessEnvironment(Environment);
    FProcess.setWorkingDirectory(Session.Home());
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    if (AKeepCore) {
        // A crash leaves a core file in the working folder (where the system's core
        // pattern writes one there), for CrashStack.
        FWorkingFolder = Session.Home();
        // Runs in the child between fork and exec, so the test process keeps its own limit while
        // the started program inherits the raised one.
        FProcess.setChildProcessModifier([] {
            const struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_CORE, &unlimited);
        });
    }
    FProcess.start(Program, Arguments);
    EXPECT_TRUE(FProcess.waitForStarted(30000)) << Program.toStdString() << " did not start";
    FPid = FProcess.processId();
}

TAppProcess::~TAppProcess()
{
    if (IsRunning())
        Kill();
}

QList<TXWindow> TAppProcess::VisibleWindows() const
{
    return FSession.VisibleWindowsOf(FPid);
}

// Answers the first match in the order xdotool lists the windows. The window list is fetched anew
// at each poll, so a window whose title changes to a matching one later is found too.
TXWindow TAppProcess::WaitForWindow(const std::function<bool(const QString&)>& NameMatches, int TimeoutMs)
{
    TXWindow found = 0;
    WaitUntil(
        [&] {
            // Ends the wait at once when the program is gone, leaving the answer at 0 instead of
            // using up the whole time.
            if (!IsRunning())
                return true;
            for (TXWindow window : VisibleWindows()) {
                if (!NameMatches || NameMatches(FSession.WindowName(window))) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        TimeoutMs);
    return found;
}

TXWindow TAppProcess::WaitForWindowNamed(const QString& Name, int TimeoutMs)
{
    return WaitForWindow([&Name](const QString& name) { return name == Name; }, TimeoutMs);
}

bool TAppProcess::WaitForExit(int TimeoutMs)
{
    // The running state is tested first because waitForFinished answers false for a process that
    // has already ended.
    return WaitUntil([this] { return !IsRunning() || FProcess.waitForFinished(50); }, TimeoutMs);
}

void TAppProcess::CloseWindow(TXWindow Window)
{
    // Alt+F4 reaches the window manager, which asks the active window to close: the window
    // is made active first (asked again while the window manager has not done it). On a busy
    // machine the key can get lost on its way: it is pressed again while the program runs on
    // with this window as its only one a while after the key.
    for (int attempt = 0; attempt < 4; ++attempt) {
        WaitUntil([&] {
            FSession.Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(Window)});
            return FSession.ActiveWindow() == Window;
        });
        FSession.Run(QStringLiteral("xdotool"),
                     {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
        // Anything but exactly this one window counts as an answer: the window gone, or a question
        // opened beside it. If the program had other windows from the start, the key is pressed
        // just once. The caller checks what came of it, for example with WaitForExit.
        const bool answered =
            WaitUntil([&] { return !IsRunning() || VisibleWindows() != QList<TXWindow>{Window}; }, 10000);
        if (answered)
            return;
    }
}

// Waiting after the kill updates the state, so IsRunning is false afterwards and the destructor
// has nothing left to end.
void TAppProcess::Kill()
{
    FProcess.kill(); // SIGKILL
    FProcess.waitForFinished(30000);
}

// Reading drains the QProcess, so the text is gathered in FOutput. The buffer only grows, which
// keeps positions taken earlier valid; Ask relies on that.
QByteArray TAppProcess::Output()
{
    FOutput += FProcess.readAll();
    return FOutput;
}

void TAppProcess::Write(const QByteArray& Bytes)
{
    FProcess.write(Bytes);
    FProcess.waitForBytesWritten(10000);
}

QString TAppProcess::Ask(const QString& Command, int TimeoutMs)
{
    // Marks the end of the output before the command is sent, so replies to earlier commands are
    // not taken for this one.
    const qsizetype from = Output().size();
    Write(Command.toUtf8() + '\n');
    QString reply;
    WaitUntil(
        [&] {
            const QByteArray output = Output();
            // Reply lines start with "= " and end with a line feed.
            for (qsizetype at = output.indexOf("= ", from); at >= 0; at = output.indexOf("= ", at + 1)) {
                // A "= " inside a line, as in "x= 1", is not a reply; only one at the start of a
                // line counts.
                if (at > 0 && output.at(at - 1) != '\n')
                    continue;
                const qsizetype end = output.indexOf('\n', at);
                // The line is still arriving; the next poll searches again from the same mark.
                if (end < 0)
                    return false;
                // With "ready" and its line feed already there, the mark is 6. A reply "= 10 20"
                // then starts at 6 and its line feed is at 13, so 5 bytes from position 8 are
                // taken: "10 20".
                reply = QString::fromUtf8(output.mid(at + 2, end - at - 2));
                return true;
            }
            // Tested after the search, so a reply written just before the program ended is still
            // found.
            return !IsRunning();
        },
        TimeoutMs);
    return reply;
}

namespace {

    // The processor time one thread has used, in nanoseconds; -1 when it cannot be read
    // (the thread ended meanwhile). Kernels without scheduler statistics give the user and
    // system time of its stat file instead, in clock ticks.
    qint64 ThreadTimeNs(const QString& AThreadFolder)
    {
        // The first number in schedstat is the time spent on the processor, already in
        // nanoseconds.
        QFile schedstat(AThreadFolder + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 ns = schedstat.readAll().split(' ').value(0).trimmed().toLongLong(&ok);
            if (ok)
                return ns;
        }
        QFile stat(AThreadFolder + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        // The name in parentheses may hold blanks: the fields are counted after it.
        const QByteArray text = stat.readAll();
        // The last closing parenthesis is sought because the name may contain one itself. The list
        // then starts with the state, the third field of the file, so user time (field 14) is at
        // index 11 and system time (field 15) at index 12.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return -1;
        // With 100 ticks per second a tick is 10,000,000 ns, so 3 user and 2 system ticks make 50
        // ms. The lower bound of 1 keeps a failed sysconf from giving a zero or negative divisor.
        static const qint64 tickNs = 1000000000LL / std::max(1L, ::sysconf(_SC_CLK_TCK));
        return (fields[11].toLongLong() + fields[12].toLongLong()) * tickNs;
    }

    // The processor time of every thread of the process, in nanoseconds (-1 when the
    // process is gone).
    qint64 ProcessorTimeNs(qint64 Pid)
    {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(Pid);
        const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (threads.isEmpty())
            return -1;
        qint64 total = 0;
        // A thread that ended after the listing adds 0 instead of its -1. The sum can also drop
        // when a thread ends, so callers should compare for change, not for growth.
        for (const QString& thread : threads)
            total += std::max<qint64>(0, ThreadTimeNs(tasks + QLatin1Char('/') + thread));
        return total;
    }

} // namespace

bool TAppProcess::WaitUntilIdle(int TimeoutMs)
{
    // Idle: no processor time used across polls that span at least this long.
    constexpr qint64 kQuietNs = 40 * 1000 * 1000;
    // No real sum is negative, so the first successful poll always differs from this and starts
    // the quiet timer before it is read.
    qint64 lastTime = -1;
    QElapsedTimer quiet;
    return WaitUntil(
               [&] {
                   if (!IsRunning())
                       return false;
                   // The X server counts too: input xdotool sent may still wait there.
                   const qint64 program = ProcessorTimeNs(FPid);
                   const qint64 server = FSession.ServerPid() ? ProcessorTimeNs(FSession.ServerPid()) : 0;
                   const qint64 time = program < 0 ? -1 : program + std::max<qint64>(0, server);
                   // Any change, up or down, restarts the quiet span. If nothing runs, polls at
                   // about 0, 5, 15, 35 and 75 ms see the same sum, and the last is the first past
                   // 40 ms.
                   if (time < 0 || time != lastTime) {
                       lastTime = time;
                       quiet.start();
                       return false;
                   }
                   return quiet.nsecsElapsed() >= kQuietNs;
               },
               TimeoutMs) &&
        IsRunning();
}

// Meant for after the program has ended. Every way out gives a text, so the result can go straight
// into a test's failure message.
QString TAppProcess::CrashStack()
{
    if (FWorkingFolder.isEmpty())
        return QStringLiteral("(no stack: the program was started without a core file)");
    QDir folder(FWorkingFolder);
    // Depending on the kernel's settings the file is called plain "core" or carries the process
    // id. The list is sorted by name, so "core" is taken if both exist.
    QStringList cores = folder.entryList({QStringLiteral("core"), QStringLiteral("core.%1").arg(FPid)}, QDir::Files);
    if (cores.isEmpty()) {
        QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
        const QString how =
            pattern.open(QIODevice::ReadOnly) ? QString::fromUtf8(pattern.readAll()).trimmed() : QString();
        return QStringLiteral("(no stack: no core file in %1; the core pattern is \"%2\")").arg(FWorkingFolder, how);
    }
    const QString core = folder.filePath(cores.first());
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    QString stack;
    if (gdb.isEmpty()) {
        stack = QStringLiteral("(no stack: gdb is not installed; the core file was %1)").arg(core);
    } else {
        // gdb gets the program's own file and not the one that was started, since a script may
        // have been replaced by the program before the crash.
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(gdb,
                      {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"), QStringLiteral("bt 40"),
                       AppBinary(), core});
        if (process.waitForFinished(120000)) {
            // The signal and the frames; gdb's notes on threads and sections are left out.
            const QStringList lines = QString::fromLocal8Bit(process.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines)
                if (line.startsWith(QLatin1Char('#')) || line.startsWith(QStringLiteral("Program terminated")))
                    stack += line + QLatin1Char('\n');
        } else {
            process.kill();
            process.waitForFinished(10000);
            stack = QStringLiteral("(no stack: gdb did not finish)");
        }
    }
    // Removed whether or not gdb could read it, so a later crash in the same folder is not
    // explained with this file. A second call therefore reports that there is no core file.
    QFile::remove(core);
    return stack;
}

} // namespace vantplex::test
