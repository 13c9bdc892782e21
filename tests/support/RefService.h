#pragma once
// The reference web service (tools/websvc/websvc.py) run as a child process on
// 127.0.0.1 for the online tests: its address, its request log, and the test routes that
// seed accounts, expire tokens and plant faults.

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vantplex::test {

class TRefService {
public:
    struct TOptions {
        bool Tls = false; // https with a self-signed certificate (CertPath)
        QString Seed;     // a seed file of accounts
        QString State;    // a state file
        int MaxSeconds = 300;
        int MaxRequests = 5000;
    };
    TRefService();
    explicit TRefService(const TOptions& AOptions);
    // Closes the service's input, which ends it.
    ~TRefService();
    TRefService(const TRefService&) = delete;
    TRefService& operator=(const TRefService&) = delete;

    bool IsRunning() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }

    // "http://127.0.0.1:N" or "https://127.0.0.1:N".
    QString BaseURL() const { return FBase; }
    int Port() const { return FPort; }
    // The self-signed certificate (with Tls).
    QString CertPath() const { return FCert; }
    // The requests so far (test routes excepted), oldest first: objects with "method",
    // "path", "query", "rawQuery", "fields" ("password" as its SHA-256) and "files"
    // ("filename", "size" and "sha256" of each file part; "entries" [name, method] of
    // a ZIP archive).
    QJsonArray Requests();

    void Reset();
    void SeedUser(const QString& AEmail, const QString& APassword, bool ABlocked = false);
    // One account as the seed route takes it: "email", "password", "abnormal", "counts"...
    void SeedAccount(const QJsonObject& AAccount);
    // Expires the tokens of one account, or of every account with an empty e-mail.
    void ExpireTokens(const QString& AEmail = QString());
    // The next ACount requests of APath (every one with 0) fail in AMode ("code",
    // "nonjson", "500", "drop", "delay", "truncate", "flood"); AExtra adds "code", "message",
    // "ms", "bytes".
    void Fault(const QString& APath, const QString& AMode, int ACount = 0, const QJsonObject& AExtra = {});
    void ClearFaults();
    // What the update route offers from now on (an empty object: the version asked with).
    void SetUpdateOffer(const QJsonObject& AOffer);
    // Cloud sync: the store's projects ("ID", "Title", "index" {name: MD5}, "versions",
    // "Published", "Key", "owner"); members laid over the next computed reply of a path;
    // bytes served at /files/<name>.
    QJsonArray SyncProjects();
    void ForceReply(const QString& APath, const QJsonObject& AReply);
    void PutFile(const QString& AName, const QByteArray& AData);
    // What the help route lists from now on: objects with "title" and "link".
    void SetSkills(const QJsonArray& ASkills);

private:
    QJsonObject Call(const QString& AMethod, const QString& APath, const QJsonObject& ABody = {});

    QTemporaryDir FDir;
    QProcess FProcess;
    QString FError;
    QString FBase;
    QString FCert;
    int FPort = 0;
};

} // namespace vantplex::test
