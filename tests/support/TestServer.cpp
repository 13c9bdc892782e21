/*
 * Runs the Python test server as a child process and talks to it over its standard streams. The
 * constructor starts it and waits for one JSON line, from which it fills the ports, certificate
 * path and proxy login. Stats() uses the same line reader for its answers, and the destructor ends
 * the child.
 */
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QThread>

#include "support/TestEnv.h"

namespace vantplex::test {

namespace {
    // The buffer is checked first, so a line written just before the child exits is still
    // returned. A timeout, an exit without a line and text that is no JSON object all give an
    // empty object.
    QJsonObject ReadServerPortsLine(QProcess& process, int msecs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine()) {
            if (timer.elapsed() > msecs || process.state() == QProcess::NotRunning)
                return {};
            process.waitForReadyRead(100);
        }
        return QJsonDocument::fromJson(process.readLine()).object();
    }
} // namespace

TTestServer::TTestServer()
{
    FProcess.setProgram(QStringLiteral("python3"));
    FProcess.setArguments({ToolPath(QStringLiteral("testserver/testserver.py")), QStringLiteral("--workdir"),
                           FDir.path(), QStringLiteral("--max-seconds"), QStringLiteral("240"),
                           QStringLiteral("--max-requests"), QStringLiteral("2000")});
    // Keeps error text out of the JSON lines and available for FError below.
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.start();
    if (!FProcess.waitForStarted(10000)) {
        FError = QStringLiteral("cannot start python3: ") + FProcess.errorString();
        return;
    }
    const QJsonObject ports = ReadServerPortsLine(FProcess, 30000);
    if (ports.isEmpty()) {
        FError = QStringLiteral("no ports from the test server: ") + QString::fromUtf8(FProcess.readAllStandardError());
        return;
    }
    Http = ports.value("http").toInt();
    Https = ports.value("https").toInt();
    Proxy = ports.value("proxy").toInt();
    Socks = ports.value("socks").toInt();
    Blackhole = ports.value("blackhole").toInt();
    Closed = ports.value("closed").toInt();
    CertPath = ports.value("cert").toString();
    ProxyUser = ports.value("proxy_user").toString();
    ProxyPassword = ports.value("proxy_password").toString();
}

TTestServer::~TTestServer()
{
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.closeWriteChannel();
    // The child must be gone before FDir, destroyed after FProcess, removes its work folder.
    if (!FProcess.waitForFinished(5000)) {
        FProcess.kill();
        FProcess.waitForFinished(2000);
    }
}

QString TTestServer::HttpUrl(const QString& path) const
{
    // The path needs its own leading slash: port 8080 and "/a" end in ":8080/a".
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Http).arg(path);
}

QString TTestServer::HttpsUrl(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(Https).arg(path);
}

QJsonObject TTestServer::Stats()
{
    FProcess.write("stats\n");
    FProcess.waitForBytesWritten(2000);
    return ReadServerPortsLine(FProcess, 5000);
}

} // namespace vantplex::test
