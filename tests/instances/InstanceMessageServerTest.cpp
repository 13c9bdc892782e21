// The socket on which an instance receives the requests of other instances, in process.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/instances/ProcessTools.h"
#include "foundation/instances/ProjectPaths.h"

namespace {

// Runs the event loop until the condition holds or 10 seconds have passed.
template <typename Condition>
bool ServeUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

QString ServerName()
{
    return TProcessTools::InstanceServerName(TProcessTools::CurrentHandle());
}

// A connection to this process's server that writes raw request bytes.
class TRawClient {
public:
    explicit TRawClient(const QByteArray& bytes)
    {
        FSocket.connectToServer(ServerName());
        EXPECT_TRUE(FSocket.waitForConnected(5000));
        FSocket.write(bytes);
        while (FSocket.bytesToWrite() > 0 && FSocket.waitForBytesWritten(5000)) {}
    }
    bool IsConnected() const { return FSocket.state() == QLocalSocket::ConnectedState; }

private:
    QLocalSocket FSocket;
};

// Files of one test in a fresh folder, named by their canonical paths.
class TPathFolder {
public:
    TPathFolder() { FRoot = QFileInfo(FDir.path()).canonicalFilePath(); }
    QString Root() const { return FRoot; }
    QString File(const QString& name) const
    {
        const QString path = FRoot + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }

private:
    QTemporaryDir FDir;
    QString FRoot;
};

QByteArray OpenLine(const QString& path)
{
    return "open " + QFile::encodeName(path);
}

} // namespace

TEST(InstanceMessageServer, RequestsArrivingWhileAHandlerRunsAnEventLoopAreAllServed)
{
    TPathFolder folder;
    TInstanceMessageServer server;
    ASSERT_TRUE(server.Listen());
    const qint64 self = TProcessTools::CurrentHandle();
    constexpr int kLater = 40;
    const QString first = folder.File("first.vx");
    QStringList expected;
    for (int i = 0; i < kLater; ++i)
        expected << folder.File(QStringLiteral("later %1.vx").arg(i));

    QStringList received;
    int restores = 0;
    bool nested = false;
    const auto allServed = [&] { return received.size() >= kLater + 1 && restores > 0; };
    server.OnRestoreWindow = [&] { ++restores; };
    server.OnOpenPath = [&](const QString& path) {
        received << path;
        if (nested)
            return;
        // The first request opens a "dialog": more requests come in meanwhile, each on a
        // connection of its own, and are served by the dialog's event loop.
        nested = true;
        for (const QString& later : expected)
            ASSERT_TRUE(TProcessTools::SendOpenPath(self, later));
        ASSERT_TRUE(TProcessTools::RestoreWindow(self));
        ServeUntil(allServed);
    };

    ASSERT_TRUE(TProcessTools::SendOpenPath(self, first));
    ASSERT_TRUE(ServeUntil(allServed));

    ASSERT_EQ(received.size(), kLater + 1);
    EXPECT_EQ(received.first(), first);
    QStringList later = received.mid(1);
    later.sort();
    expected.sort();
    EXPECT_EQ(later, expected);
    EXPECT_EQ(restores, 1);
}

TEST(InstanceMessageServer, OnlyAbsolutePathsOfRegularFilesArriveInCanonicalForm)
{
    TPathFolder folder;
    const QString project = folder.File("p.vx");
    const QString sentinel = folder.File("last.vx");
    ASSERT_TRUE(QDir(folder.Root()).mkpath("x/folder.vx"));
    ASSERT_TRUE(QFile::link(project, folder.Root() + "/link.vx"));
    ASSERT_TRUE(QFile::link(folder.Root() + "/x", folder.Root() + "/dirlink.vx"));
    const QByteArray fifo = QFile::encodeName(folder.Root() + "/fifo.vx");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.Root()));

    struct Case {
        QByteArray line;
        QString arrives; // empty: nothing arrives
    };
    const Case cases[] = {
        {OpenLine(project), project},
        {OpenLine(folder.Root() + "/x/../p.vx"), project},
        {OpenLine(folder.Root() + "/./link.vx"), project},
        {"open " + QFile::encodeName(folder.Root()).replace("/", "%2F") + "%2Fp.vx", project},
        {OpenLine(folder.Root() + "/missing.vx"), QString()},
        {OpenLine(project) + "%00.bad", QString()},
        {OpenLine(folder.Root() + "/x/folder.vx"), QString()},
        {OpenLine(folder.Root() + "/dirlink.vx"), QString()},
        {OpenLine(folder.Root() + "/fifo.vx"), QString()},
        {"open /dev/null", QString()},
        {"open p.vx", QString()}, // relative: the sender's working folder is not ours
        {"open ", QString()},
        {"open\t" + QFile::encodeName(project), QString()},
        {"unknown " + QFile::encodeName(project), QString()},
    };

    TInstanceMessageServer server;
    ASSERT_TRUE(server.Listen());
    QStringList received;
    server.OnOpenPath = [&](const QString& path) { received << path; };

    // All lines on one connection: they are served in order, so the sentinel comes last.
    QByteArray bytes;
    QStringList expected;
    for (const Case& c : cases) {
        bytes += c.line + '\n';
        if (!c.arrives.isEmpty())
            expected << c.arrives;
    }
    bytes += OpenLine(sentinel) + '\n';
    expected << sentinel;
    TRawClient client(bytes);
    EXPECT_TRUE(ServeUntil([&] { return received.contains(sentinel); }));
    EXPECT_EQ(received, expected);
    QDir::setCurrent(workingFolder);
}

TEST(InstanceMessageServer, ARequestLongerThan4096BytesEndsItsConnection)
{
    // Two real files deep down: the request for the first is exactly as long as the limit,
    // the one for the second a byte longer.
    TPathFolder folder;
    const qsizetype pathBytes = kInstanceRequestMaxBytes - OpenLine(QString()).size();
    QString deep = folder.Root();
    while (pathBytes - deep.size() > 1 + 200 + 1 + 20)
        deep += "/" + QString(200, QChar('d'));
    const qsizetype nameLength = pathBytes - deep.size() - 1;
    ASSERT_GT(nameLength, 8);
    ASSERT_LT(nameLength, 250);
    const QString longest =
        folder.File(deep.mid(folder.Root().size() + 1) + "/" + QString(nameLength - 3, QChar('p')) + ".vx");
    const QString tooLong =
        folder.File(deep.mid(folder.Root().size() + 1) + "/" + QString(nameLength - 2, QChar('p')) + ".vx");
    ASSERT_EQ(OpenLine(longest).size(), kInstanceRequestMaxBytes);
    ASSERT_EQ(OpenLine(tooLong).size(), kInstanceRequestMaxBytes + 1);
    ASSERT_EQ(RegularProjectFile(tooLong), tooLong);
    const QString sentinel = folder.File("last.vx");

    TInstanceMessageServer server;
    ASSERT_TRUE(server.Listen());
    QStringList received;
    server.OnOpenPath = [&](const QString& path) { received << path; };

    TRawClient atLimit(OpenLine(longest) + '\n');
    ASSERT_TRUE(ServeUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received, QStringList{longest});

    // The long line and anything after it on its connection are dropped with it, also when
    // the line never ends.
    TRawClient overLimit(OpenLine(tooLong) + '\n' + OpenLine(sentinel) + '\n');
    EXPECT_TRUE(ServeUntil([&] { return !overLimit.IsConnected(); }));
    TRawClient endless(QByteArray(kInstanceRequestMaxBytes + 1, '/'));
    EXPECT_TRUE(ServeUntil([&] { return !endless.IsConnected(); }));

    // The sender keeps to the limit too, and sends one line only.
    const qint64 self = TProcessTools::CurrentHandle();
    EXPECT_EQ(TProcessTools::OpenPathRequest(longest), OpenLine(longest));
    EXPECT_TRUE(TProcessTools::OpenPathRequest(tooLong).isEmpty());
    EXPECT_FALSE(TProcessTools::SendRequest(ServerName(), OpenLine(longest) + '\n' + OpenLine(longest)));
    EXPECT_FALSE(TProcessTools::SendOpenPath(self, tooLong));
    EXPECT_TRUE(TProcessTools::SendOpenPath(self, longest));
    ASSERT_TRUE(ServeUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, QStringList({longest, longest}));
}

TEST(InstanceMessageServer, PathsInAnyScriptAndWithLineBreaksArriveWhole)
{
    TPathFolder folder;
    const QString paths[] = {
        folder.File(QString::fromUtf8("项目/原型 设计+100%.vx")),
        folder.File(QString::fromUtf8("two\nlines\r.vx")),
    };
    TInstanceMessageServer server;
    ASSERT_TRUE(server.Listen());
    QStringList received;
    server.OnOpenPath = [&](const QString& path) { received << path; };
    for (const QString& path : paths)
        ASSERT_TRUE(TProcessTools::SendOpenPath(TProcessTools::CurrentHandle(), path));
    ASSERT_TRUE(ServeUntil([&] { return received.size() == 2; }));
    received.sort();
    QStringList expected(std::begin(paths), std::end(paths));
    expected.sort();
    EXPECT_EQ(received, expected);
}

TEST(InstanceMessageServer, AConnectionFromAnotherUserIsClosedUnread)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    TPathFolder folder;
    const QString project = folder.File("p.vx");
    TInstanceMessageServer server;
    ASSERT_TRUE(server.Listen());
    QStringList received;
    server.OnOpenPath = [&](const QString& path) { received << path; };

    const QByteArray socketPath = QFile::encodeName(ServerName());
    const QByteArray request = OpenLine(project) + '\n';
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));

    // The child connects with the effective user "nobody" (which the kernel records as the
    // peer) while keeping root's file-system identity, so that it can reach the socket in
    // its private folder: the one way another user's process could.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGPIPE, SIG_IGN);
        if (::setresuid(0, 65534, 0) != 0)
            ::_exit(10);
        ::setfsuid(0);
        if (::setfsuid(static_cast<uid_t>(-1)) != 0)
            ::_exit(11);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(12);
        timeval wait{20, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        // The server may close the connection before the request is written (it checks the
        // peer as soon as it accepts): the write then fails, which is the same refusal.
        const ssize_t written = ::write(fd, request.constData(), static_cast<size_t>(request.size()));
        if (written < 0 && (errno == EPIPE || errno == ECONNRESET))
            ::_exit(0);
        if (written != request.size())
            ::_exit(13);
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        // The server closes the connection: end of file or a reset; a timeout is a failure.
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 14);
    }
    int status = -1;
    bool reaped = false;
    EXPECT_TRUE(ServeUntil([&] {
        reaped = reaped || ::waitpid(child, &status, WNOHANG) == child;
        return reaped;
    }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The same request from this user is served.
    TRawClient own(request);
    ASSERT_TRUE(ServeUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList{project});
}
