#pragma once
// Running instances of the program as seen from one of them: an instance is known by its
// process id (its "window handle" in the shared state), counts as alive while that process
// exists and runs this same program, and receives small requests from the other instances
// ("bring your window forward", "open this project") over a per-user local socket.
//
// A request is one line. The receiving end trusts nothing it is sent: a connection from a
// process of another user is closed unread, a line longer than kInstanceRequestMaxBytes ends
// the connection, and a project path is handed on only when it is absolute and names an
// existing regular file, in its canonical form.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The per-user folder of the runtime objects shared by the running instances (the shared
// state block, its lock, the instances' sockets): $XDG_RUNTIME_DIR/vantplex, created with
// mode 0700. Empty when it cannot be made or is not a folder of this user.
QString GetInstanceRuntimePath();

// The longest request line, without its line end, that an instance accepts.
constexpr qsizetype kInstanceRequestMaxBytes = 4096;

class TProcessTools {
public:
    // The handle of this instance: its process id.
    static qint64 CurrentHandle();
    // True while the process exists and runs the same program file as this process. A
    // failing test counts as not alive.
    static bool ValiateWindowHandle(qint64 Handle);
    // The local socket an instance listens on (empty without a runtime folder).
    static QString InstanceServerName(qint64 Handle);
    // Asks a live instance to bring its main window forward; false when it cannot be reached.
    static bool RestoreWindow(qint64 Handle);
    // Hands a project path to a live instance, which opens it; false when it cannot be
    // reached, or when the path names no regular file or makes too long a request.
    static bool SendOpenPath(qint64 Handle, const QString& Path);

    // The request line that hands a project path over; empty when the path names no regular
    // file or the line would be longer than kInstanceRequestMaxBytes.
    static QByteArray OpenPathRequest(const QString& Path);
    // Writes one request line to the socket of that name (SendOpenPath and RestoreWindow
    // address a live instance of this program by its handle; this addresses the socket
    // itself); false when it cannot be delivered or is no single line within the limit.
    static bool SendRequest(const QString& ServerName, const QByteArray& Line);

private:
    static bool SendLine(qint64 Handle, const QByteArray& Line);
};

// The listening end of an instance's socket. Runs on the UI thread; needs an event loop.
class TInstanceMessageServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceMessageServer(QObject* parent = nullptr);
    ~TInstanceMessageServer() override;

    // Starts listening on this instance's socket (user-only access); false on failure.
    bool Listen();
    bool IsListening() const;

    // Called when another instance asks for the main window. Unset: the application's main
    // form is restored from the minimised state and raised.
    std::function<void()> OnRestoreWindow;
    // Called with the project path another instance handed over (canonical, naming an
    // existing regular file), from the event loop after the request was read; ignored
    // while unset.
    std::function<void(const QString& Path)> OnOpenPath;

private:
    void DoNewConnection();
    void DoReadyRead(QLocalSocket* Socket);
    void DoLine(const QByteArray& Line);

    QLocalServer* FServer = nullptr;
    QHash<QLocalSocket*, QByteArray> FBuffers;
};
