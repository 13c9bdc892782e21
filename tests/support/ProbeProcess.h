#pragma once
// A helper program started by a test and driven over its standard input: one command per
// line; replies are lines starting with "= ", things that happen on their own lines
// starting with "! ". The program's first line is "= ready <process id>".

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vantplex::test {

class TProbeProcess {
public:
    // Starts program with the environment (QT_QPA_PLATFORM set to platform, offscreen
    // unless asked otherwise) and waits for its ready line.
    TProbeProcess(const QString& program, QProcessEnvironment environment,
                  const QString& platform = QStringLiteral("offscreen"));
    ~TProbeProcess();
    TProbeProcess(const TProbeProcess&) = delete;
    TProbeProcess& operator=(const TProbeProcess&) = delete;

    qint64 Pid() const { return FPid; }
    // Sends a command line and answers its reply (without the "= ").
    QString Cmd(const QString& line);
    // Sends a command line without waiting for anything.
    void Send(const QString& line);
    // The events seen so far; TakeEvents also forgets them.
    QStringList Events() const { return FEvents; }
    QStringList TakeEvents();
    // Waits until the event has been seen (reading what the program writes meanwhile).
    bool WaitForEvent(const QString& event, int timeoutMs = 10000);
    // Waits up to ms, collecting the events written meanwhile.
    void Collect(int ms);
    // Ends the program the normal way ("quit" answered "bye").
    void Quit();
    // Ends it at once with SIGKILL, as a crash would, reaps it and reads what it wrote
    // before dying.
    void Kill();
    bool IsRunning() const { return FProcess.state() != QProcess::NotRunning; }

private:
    bool ReadLine(QString& line, int timeoutMs);
    QString ReadReply();
    void Keep(const QString& line);

    QProcess FProcess;
    qint64 FPid = 0;
    QStringList FEvents;
    QStringList FReplies; // replies read while collecting events
};

} // namespace vantplex::test
