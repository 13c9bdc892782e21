#pragma once
// The phone preview's web server: a small HTTP/1.1 responder on exactly one local IPv4
// address and a port. It serves two things of one project: the copy of the project file
// that a viewer app downloads ("mobilepreview" with the Referer "Vantplex"; the bare "/" is
// answered the same way, so that a browser is sent on to the demo), and the project's HTML
// demo in the temporary folder; every other request is answered 404.
//
// One request per connection. Connections are served by a few worker threads of the server,
// without a thread each: an idle or slow connection is dropped after a short head limit and
// never holds up the others; at the bound on open connections, a new one makes room by
// dropping the oldest connection still waiting for its request.

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <memory>
#include <vector>

class QThread;

// The machine's local IPv4 addresses (up, not loopback), as texts. Tests set the hook to
// give their own list (127.0.0.1).
using TLocalAddressProvider = std::function<QStringList()>;
TLocalAddressProvider& LocalWebAddressProvider();
// The addresses of the network interfaces, in the order the system gives them.
QStringList SystemLocalIPv4Addresses();
// The addresses the server offers (the hook's default): the system's, or, when the
// environment's VANTPLEX_LOCAL_WEB_ADDRESSES is set, only those of its comma-separated
// entries that are loopback addresses or addresses of the system.
QStringList OfferedLocalIPv4Addresses();

// The address order of the server: addresses beginning with "192" before those that hold
// no "192" at all, the rest keeping their order.
QStringList SortLocalWebIPs(const QStringList& AList);
// The address the server binds: ACurrent while it is in the list, else the first of the
// sorted list; empty for an empty list.
QString ChooseLocalWebIP(const QStringList& AList, const QString& ACurrent);

// The content type of a served file by its lower-cased extension.
QString LocalWebContentType(const QString& AFileName);

// One request as read from a connection.
struct TLocalWebRequest {
    QByteArray Method;
    // The request target as sent (path and query).
    QByteArray Target;
    QHash<QByteArray, QByteArray> Headers; // names in lower case
    QByteArray Header(const char* AName) const { return Headers.value(QByteArray(AName).toLower()); }
};

// The answer to a request: a status with a text body, a redirect or a file.
struct TLocalWebReply {
    int Status = 404;
    QByteArray ContentType;
    QByteArray Body;
    QByteArray Location;
    // Sent instead of the body when set: the file is opened when the answer is sent.
    QString FilePath;
};

class TLocalWebWorker;

// The listening socket, and its connections served by a few worker threads of its own: no
// connection holds a thread. A request's head (and a small body) must arrive within the head
// limit of its connection, else the connection is dropped; an answer is written as the
// client takes it, a chunk at a time, beside the answers of the other connections, and a
// client that takes nothing for the idle limit is dropped. Requests are bounded: the request
// line and headers at most 8 KiB (else 400), a body at most 64 KiB (read and dropped); at
// most 256 connections are open at once: one more drops the oldest connection whose request
// has not arrived (browsers open such connections ahead and leave them), and is closed at
// once only when all of them are being answered.
class TLocalWebIdleList;

class TLocalWebResponder : public QTcpServer {
    Q_OBJECT
public:
    using THandler = std::function<TLocalWebReply(const TLocalWebRequest&)>;

    static constexpr int MaxHeaderBytes = 8 * 1024;
    static constexpr int MaxBodyBytes = 64 * 1024;
    static constexpr int MaxConnections = 256;
    // The head limit of the program's server.
    static constexpr int HeadTimeoutMs = 3000;
    // The threads that serve the connections, taking them in turn.
    static constexpr int WorkerCount = 4;

    // AHeadMs is the head limit (never more than AIdleMs). The handler runs on the worker
    // threads.
    TLocalWebResponder(THandler AHandler, int AIdleMs, int AHeadMs, QObject* AParent = nullptr);
    // Stops listening; the open connections are closed with their workers.
    ~TLocalWebResponder() override;

    // Open connections (read from any thread).
    int ConnectionCount() const { return FConnections.loadAcquire(); }

protected:
    void incomingConnection(qintptr ADescriptor) override;

private:
    QAtomicInt FConnections;
    // Connections chosen to make room that their worker has not dropped yet.
    QAtomicInt FMakingRoom;
    std::unique_ptr<TLocalWebIdleList> FIdle;
    std::vector<QThread*> FThreads;
    std::vector<TLocalWebWorker*> FWorkers;
    size_t FNextWorker = 0;
};

using TLocalWebErrorEvent = std::function<void(QObject* ASender, const QString& AMessage)>;

class TLocalWebServerManager : public QObject {
    Q_OBJECT
public:
    // APort 0 takes a free port when the server starts (tests). AIdleMs is the idle limit
    // of a connection, AHeadMs the time its request may take to arrive (at most AIdleMs).
    TLocalWebServerManager(int APort, bool AIsEncryptContent, int AIdleMs = 10000, QObject* AParent = nullptr,
                           int AHeadMs = TLocalWebResponder::HeadTimeoutMs);
    ~TLocalWebServerManager() override;

    // The port given, or the one taken while listening when none was given.
    int port() const;
    QString IP() const;
    void SetIP(const QString& AValue);
    QStringList IPList() const { return FIPList; }
    bool Active() const;
    void SetActive(bool AValue);
    QString Root() const;
    QString ProjectID() const;
    // Only an ID that names a folder (letters, digits, "{", "}", "-", "_") is kept; any
    // other clears it, and then nothing of a project is served.
    void SetProjectID(const QString& AValue);
    bool IsEncryptContent() const { return FIsEncryptContent; }
    bool UseForImport() const { return false; }
    QString ActiveErrLog() const { return FActiveErrLog; }
    // The connections open now.
    int ConnectionCount() const;

    TLocalWebErrorEvent OnError;
    // Asked for another port when the one to listen on is held by another program (another
    // user's preview on the same machine, say); 0 gives up.
    std::function<int(int ABusyPort)> OnPortBusy;

    // The folder of the served project's files: the temporary folder + "/" + ID; the copy
    // is "mobilepreview.vx" in it, the demo the folder "lan".
    static QString ProjectFolder(const QString& AProjectID);
    static QString CopyFileName(const QString& AProjectID);
    static QString DemoFolder(const QString& AProjectID);

    // The answer to one request (thread-safe: it reads the project ID under a lock).
    TLocalWebReply Handle(const TLocalWebRequest& ARequest) const;

private:
    void Start();
    void Stop();
    void DoError(const QString& AText);

    int FPort;
    bool FIsEncryptContent;
    int FIdleMs;
    int FHeadMs;
    QString FIP;
    QStringList FIPList;
    QString FActiveErrLog;
    mutable QMutex FLock;
    QString FProjectID;
    // Root while listening, for the redirects of the connection threads.
    QString FRoot;
    TLocalWebResponder* FServer = nullptr;
    // The thread the server answers on while it listens.
    QThread* FThread = nullptr;
    // The port the server listens on (read from any thread).
    QAtomicInt FListenPort;
};
