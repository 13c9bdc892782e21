#include "foundation/instances/ProcessTools.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <climits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/core/SysUtils.h"
#include "foundation/instances/ProjectPaths.h"

namespace {

constexpr int kSendTimeoutMs = 1000;

const QByteArray kRestoreCommand = QByteArrayLiteral("restore");
const QByteArray kOpenCommand = QByteArrayLiteral("open ");

// A path in a request: the bytes of its file name, with "%", control characters and DEL
// written as "%XX" so that the line can end nowhere else. Everything else is kept as it
// is, so a path of any language costs its own length of the request.
QByteArray EncodeRequestPath(const QString& path)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = QFile::encodeName(path);
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<uchar>(c);
        if (u < 0x20 || u == 0x7f || u == '%') {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

QString DecodeRequestPath(const QByteArray& text)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

// The target of /proc/<pid>/exe without the mark of a replaced program file.
QByteArray ProcessExecutable(const QByteArray& procEntry)
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink(procEntry.constData(), buffer, PATH_MAX);
    if (n <= 0)
        return QByteArray();
    QByteArray target(buffer, static_cast<qsizetype>(n));
    static const QByteArray deleted = QByteArrayLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

const QByteArray& OwnExecutable()
{
    static const QByteArray own = ProcessExecutable(QByteArrayLiteral("/proc/self/exe"));
    return own;
}

// Whether the process at the other end of a connected local socket runs as this user
// (its credentials as the kernel recorded them when it connected).
bool IsInstancePeerOfThisUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
    struct ucred peer {};
    socklen_t length = sizeof(peer);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        length != sizeof(peer))
        return false;
    return peer.uid == ::geteuid();
}

void RestoreMainForm()
{
    QWidget* form = GetApplicationMainForm();
    if (!form)
        return;
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace

QString GetInstanceRuntimePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(runtime) + QStringLiteral("/vantplex");
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QString();
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QString();
    return path;
}

qint64 TProcessTools::CurrentHandle()
{
    return static_cast<qint64>(::getpid());
}

bool TProcessTools::ValiateWindowHandle(qint64 Handle)
{
    if (Handle <= 0 || Handle > INT_MAX)
        return false;
    const QByteArray& own = OwnExecutable();
    if (own.isEmpty())
        return false;
    const QByteArray entry = QByteArrayLiteral("/proc/") + QByteArray::number(Handle) + QByteArrayLiteral("/exe");
    return ProcessExecutable(entry) == own;
}

QString TProcessTools::InstanceServerName(qint64 Handle)
{
    const QString folder = GetInstanceRuntimePath();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/instance-") + QString::number(Handle);
}

bool TProcessTools::RestoreWindow(qint64 Handle)
{
    return SendLine(Handle, kRestoreCommand);
}

bool TProcessTools::SendOpenPath(qint64 Handle, const QString& Path)
{
    const QByteArray line = OpenPathRequest(Path);
    return !line.isEmpty() && SendLine(Handle, line);
}

QByteArray TProcessTools::OpenPathRequest(const QString& Path)
{
    const QString canonical = RegularProjectFile(Path);
    if (canonical.isEmpty())
        return QByteArray();
    const QByteArray line = kOpenCommand + EncodeRequestPath(canonical);
    return line.size() > kInstanceRequestMaxBytes ? QByteArray() : line;
}

bool TProcessTools::SendLine(qint64 Handle, const QByteArray& Line)
{
    return ValiateWindowHandle(Handle) && SendRequest(InstanceServerName(Handle), Line);
}

bool TProcessTools::SendRequest(const QString& ServerName, const QByteArray& Line)
{
    if (ServerName.isEmpty() || Line.isEmpty() || Line.size() > kInstanceRequestMaxBytes || Line.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(ServerName);
    if (!socket.waitForConnected(kSendTimeoutMs))
        return false;
    socket.write(Line + '\n');
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(kSendTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSendTimeoutMs);
    return written;
}

// ---------------------------------------------------------------------------------------

TInstanceMessageServer::TInstanceMessageServer(QObject* parent) : QObject(parent)
{
}

TInstanceMessageServer::~TInstanceMessageServer()
{
    if (FServer)
        FServer->close();
}

bool TInstanceMessageServer::Listen()
{
    if (IsListening())
        return true;
    const QString name = TProcessTools::InstanceServerName(TProcessTools::CurrentHandle());
    if (name.isEmpty())
        return false;
    if (!FServer) {
        FServer = new QLocalServer(this);
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(FServer, &QLocalServer::newConnection, this, &TInstanceMessageServer::DoNewConnection);
    }
    // A socket file left by an earlier process with our id: that process is gone.
    QLocalServer::removeServer(name);
    return FServer->listen(name);
}

bool TInstanceMessageServer::IsListening() const
{
    return FServer && FServer->isListening();
}

void TInstanceMessageServer::DoNewConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        // The socket's folder is private to the user; a peer of another user (one with the
        // rights to reach it anyway) is still not ours to serve.
        if (!IsInstancePeerOfThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        FBuffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { DoReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            DoReadyRead(socket);
            FBuffers.remove(socket);
            socket->deleteLater();
        });
        DoReadyRead(socket);
    }
}

void TInstanceMessageServer::DoReadyRead(QLocalSocket* Socket)
{
    auto it = FBuffers.find(Socket);
    if (it == FBuffers.end())
        return;
    it.value() += Socket->readAll();
    for (;;) {
        // Looked up afresh for every line: a handler may run an event loop, during which
        // other connections come and go (the table may grow and move its entries) and this
        // connection may end.
        it = FBuffers.find(Socket);
        if (it == FBuffers.end())
            return;
        QByteArray& buffer = it.value();
        const qsizetype end = buffer.indexOf('\n');
        // A request longer than any we send is not ours: the connection ends unserved.
        if ((end < 0 ? buffer.size() : end) > kInstanceRequestMaxBytes) {
            FBuffers.erase(it);
            Socket->abort();
            Socket->deleteLater();
            return;
        }
        if (end < 0)
            return;
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        DoLine(line);
    }
}

void TInstanceMessageServer::DoLine(const QByteArray& Line)
{
    if (Line == kRestoreCommand) {
        if (OnRestoreWindow)
            OnRestoreWindow();
        else
            RestoreMainForm();
    } else if (Line.startsWith(kOpenCommand)) {
        // The sender's working folder is not ours: only an absolute path is taken.
        const QString path = DecodeRequestPath(Line.mid(kOpenCommand.size()));
        if (!QDir::isAbsolutePath(path))
            return;
        const QString canonical = RegularProjectFile(path);
        // Opening may ask the user (the save question) in an event loop of its own, during
        // which this connection may end and its socket go: it runs once the socket's signal
        // has returned, never inside it.
        if (!canonical.isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this, canonical] {
                    if (OnOpenPath)
                        OnOpenPath(canonical);
                },
                Qt::QueuedConnection);
    }
}
