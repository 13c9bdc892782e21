#pragma once
// The local test server (tools/testserver/testserver.py) run as a child process on
// 127.0.0.1: its ports, the certificate it made, and its counters.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace vantplex::test {

class TTestServer {
public:
    // Starts the server and reads its ports; Error() tells what went wrong.
    TTestServer();
    // Closes the server's input, which ends it.
    ~TTestServer();

    bool IsRunning() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }

    int Http = 0;
    int Https = 0;
    int Proxy = 0;
    int Socks = 0;
    int Blackhole = 0; // accepts no connection: a connect never completes
    int Closed = 0;    // nobody listens
    QString CertPath;
    QString ProxyUser;
    QString ProxyPassword;

    QString HttpUrl(const QString& path) const;
    QString HttpsUrl(const QString& path) const;
    // The server's counters ("requests", "head_requests", "proxy_requests",
    // "proxy_auth_failures", "socks_connections", "socks_auth_failures", ...).
    QJsonObject Stats();
    int Stat(const QString& name) { return Stats().value(name).toInt(); }

private:
    QTemporaryDir FDir;
    QProcess FProcess;
    QString FError;
};

} // namespace vantplex::test
