/*
 * Runs a helper program and talks to it in lines, sorting what it prints into replies and events.
 * ReadLine is the one timed reader; ReadReply, WaitForEvent and Collect loop over it and hand
 * lines they were not waiting for to Keep, so neither kind is lost while the other is awaited. The
 * constructor must get the ready line before commands make sense, and Quit or Kill ends the
 * exchange.
 */
#include "support/ProbeProcess.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace vantplex::test {

TProbeProcess::TProbeProcess(const QString& program, QProcessEnvironment environment, const QString& platform)
{
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    FProcess.setProcessEnvironment(environment);
    // The program's error output goes straight to the test's own, which leaves only protocol lines
    // to read here.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(program, QStringList());
    EXPECT_TRUE(FProcess.waitForStarted(10000)) << program.toStdString() << " did not start";
    const QString ready = ReadReply();
    EXPECT_TRUE(ready.startsWith(QStringLiteral("ready "))) << ready.toStdString();
    // ReadReply has already removed "= ", so "ready 1234" gives 1234 after its six leading
    // characters.
    FPid = ready.mid(6).toLongLong();
}

TProbeProcess::~TProbeProcess()
{
    if (IsRunning())
        Kill();
}

bool TProbeProcess::ReadLine(QString& line, int timeoutMs)
{
    // A line already buffered is returned even if the program has ended or the time is up, as the
    // buffer is checked first.
    QDeadlineTimer deadline(timeoutMs);
    while (!FProcess.canReadLine()) {
        if (FProcess.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        FProcess.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    line = QString::fromUtf8(FProcess.readLine()).trimmed();
    return true;
}

void TProbeProcess::Keep(const QString& line)
{
    if (line.startsWith(QStringLiteral("! ")))
        FEvents << line.mid(2);
    else if (line.startsWith(QStringLiteral("= ")))
        FReplies << line.mid(2);
}

QString TProbeProcess::ReadReply()
{
    // Replies set aside by an earlier wait come first, oldest first. The 30 seconds below apply to
    // each line, so a steady flow of events extends the wait.
    if (!FReplies.isEmpty())
        return FReplies.takeFirst();
    QString line;
    while (ReadLine(line, 30000)) {
        if (line.startsWith(QStringLiteral("= ")))
            return line.mid(2);
        Keep(line);
    }
    ADD_FAILURE() << "no reply from probe " << FPid;
    return QString();
}

void TProbeProcess::Send(const QString& line)
{
    FProcess.write(line.toUtf8() + '\n');
    FProcess.waitForBytesWritten(5000);
}

QString TProbeProcess::Cmd(const QString& line)
{
    Send(line);
    return ReadReply();
}

QStringList TProbeProcess::TakeEvents()
{
    QStringList events;
    events.swap(FEvents);
    return events;
}

bool TProbeProcess::WaitForEvent(const QString& event, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString line;
    // A seen event stays in the list, so waiting again for the same text succeeds at once unless
    // TakeEvents was called in between.
    while (!FEvents.contains(event)) {
        if (!ReadLine(line, int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        Keep(line);
    }
    return true;
}

void TProbeProcess::Collect(int ms)
{
    QDeadlineTimer deadline(ms);
    QString line;
    // Ends before the time is up if the program exits and no full line is left.
    while (!deadline.hasExpired() && ReadLine(line, int(std::max<qint64>(1, deadline.remainingTime()))))
        Keep(line);
}

void TProbeProcess::Quit()
{
    EXPECT_EQ(Cmd(QStringLiteral("quit")), QStringLiteral("bye"));
    FProcess.closeWriteChannel();
    EXPECT_TRUE(FProcess.waitForFinished(10000));
    EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FProcess.exitCode(), 0);
}

void TProbeProcess::Kill()
{
    FProcess.kill(); // SIGKILL
    FProcess.waitForFinished(10000);
    // What it wrote before it died is still in the pipe.
    while (FProcess.canReadLine())
        Keep(QString::fromUtf8(FProcess.readLine()).trimmed());
}

} // namespace vantplex::test
