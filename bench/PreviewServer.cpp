// The phone preview's web server under load: 20 clients on 127.0.0.1 fetch every file of a
// demo package (an index, scripts, a style sheet, frames and 40 page images of 60 KiB) at
// once, 10 rounds. The floor, measured in the same run, is a minimal QTcpServer that
// answers the same requests with the same bytes from memory on a thread of its own.
// Reported: the median milliseconds per request, the floor's and their ratio; failed
// requests are counted (none expected). Target: within 3 x.
//
// Beside it, idle connections: the median of single requests while 20 connections that say
// nothing are open, beside the same requests without them. Target: within 1.5 x.
#include "BenchMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/platform/AppUtils.h"
#include "render/webpreview/LocalWebServer.h"

namespace {

const QString KBenchProjectID = QStringLiteral("bench-lan-preview");
constexpr int KClients = 20;
constexpr int KRounds = 10;

// The demo's files: request path and bytes.
QList<QPair<QByteArray, QByteArray>> DemoFiles()
{
    QList<QPair<QByteArray, QByteArray>> files;
    files << qMakePair(QByteArray("/index.html"), QByteArray(2000, 'h'));
    files << qMakePair(QByteArray("/js/data.js"), QByteArray(30000, 'd'));
    files << qMakePair(QByteArray("/js/player.js"), QByteArray(40000, 'p'));
    files << qMakePair(QByteArray("/css/player.css"), QByteArray(8000, 'c'));
    files << qMakePair(QByteArray("/frames/ios-normal.svg"), QByteArray(12000, 's'));
    for (int i = 0; i < 40; ++i)
        files << qMakePair(QByteArray("/resources/page") + QByteArray::number(i) + ".png",
                           QByteArray(60 * 1024, char('a' + i % 26)));
    return files;
}

QByteArray HeadOf(const QByteArray& AType, qint64 ALength)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: " + AType + "\r\nContent-Length: " + QByteArray::number(ALength) +
        "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
}

// The floor: reads a request's head and writes the stored answer, all on its thread's loop.
class TMemoryServer : public QTcpServer {
public:
    explicit TMemoryServer(QHash<QByteArray, QByteArray> AAnswers) : FAnswers(std::move(AAnswers)) {}

protected:
    void incomingConnection(qintptr ADescriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(ADescriptor);
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            socket->write(FAnswers.value(first.value(1)));
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
    }

private:
    QHash<QByteArray, QByteArray> FAnswers;
};

// One GET; the seconds it took, negative when it failed.
double TimedGet(int APort, const QByteArray& APath, qint64 AExpected)
{
    const auto start = std::chrono::steady_clock::now();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(APort));
    if (!socket.waitForConnected(10000))
        return -1;
    socket.write("GET " + APath + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    qint64 received = 0;
    QByteArray head;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000)) {
        const QByteArray part = socket.readAll();
        if (head.size() < 12)
            head += part.left(12);
        received += part.size();
    }
    received += socket.readAll().size();
    if (!head.startsWith("HTTP/1.1 200") || received < AExpected)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every client fetches every file, KRounds times; the times of all requests.
std::vector<double> Load(int APort, const QList<QPair<QByteArray, QByteArray>>& AFiles, std::atomic<int>& AFailed)
{
    std::vector<std::vector<double>> times(KClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < KClients; ++c)
        clients.emplace_back([&, c] {
            for (int round = 0; round < KRounds; ++round)
                for (const auto& file : AFiles) {
                    const double t = TimedGet(APort, file.first, file.second.size());
                    if (t < 0)
                        ++AFailed;
                    else
                        times[c].push_back(t);
                }
        });
    for (std::thread& client : clients)
        client.join();
    std::vector<double> all;
    for (const auto& list : times)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

double Median(std::vector<double> AValues)
{
    if (AValues.empty())
        return 0;
    std::nth_element(AValues.begin(), AValues.begin() + AValues.size() / 2, AValues.end());
    return AValues[AValues.size() / 2];
}

void BM_PreviewServerLoad(benchmark::State& AState)
{
    const auto files = DemoFiles();
    const QString demo = TLocalWebServerManager::DemoFolder(KBenchProjectID);
    QHash<QByteArray, QByteArray> answers;
    for (const auto& file : files) {
        const QString path = demo + QString::fromUtf8(file.first);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(file.second);
        out.close();
        answers.insert(file.first, HeadOf(LocalWebContentType(path).toUtf8(), file.second.size()) + file.second);
    }
    LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("127.0.0.1")}; };

    // Each server is driven from a thread of its own, as the program drives its own from the UI thread.
    QThread serverThread, floorThread;
    serverThread.start();
    floorThread.start();
    auto* server = new TLocalWebServerManager(0, false);
    server->moveToThread(&serverThread);
    int serverPort = 0;
    QMetaObject::invokeMethod(
        server,
        [&] {
            server->SetProjectID(KBenchProjectID);
            server->SetActive(true);
            serverPort = server->port();
        },
        Qt::BlockingQueuedConnection);
    auto* floorServer = new TMemoryServer(answers);
    floorServer->moveToThread(&floorThread);
    int floorPort = 0;
    QMetaObject::invokeMethod(
        floorServer,
        [&] {
            floorServer->listen(QHostAddress::LocalHost, 0);
            floorPort = floorServer->serverPort();
        },
        Qt::BlockingQueuedConnection);

    std::atomic<int> failed = 0;
    double figure = 0, floor = 0;
    for (auto _ : AState) {
        figure += Median(Load(serverPort, files, failed));
        floor += Median(Load(floorPort, files, failed));
    }
    ReportBesideFloor(AState, figure, floor);
    AState.counters["failed_requests"] = failed.load();

    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(
        floorServer, [floorServer] { delete floorServer; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    floorThread.quit();
    serverThread.wait();
    floorThread.wait();
    QDir(TLocalWebServerManager::ProjectFolder(KBenchProjectID)).removeRecursively();
}
BENCHMARK(BM_PreviewServerLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The median of sequential requests for the demo's index.
double MedianOfRequests(int APort, qint64 AExpected, int ACount, std::atomic<int>& AFailed)
{
    std::vector<double> times;
    for (int i = 0; i < ACount; ++i) {
        const double t = TimedGet(APort, "/index.html", AExpected);
        if (t < 0)
            ++AFailed;
        else
            times.push_back(t);
    }
    return Median(times);
}

void BM_PreviewServerBesideIdleConnections(benchmark::State& AState)
{
    const QString index = TLocalWebServerManager::DemoFolder(KBenchProjectID) + QStringLiteral("/index.html");
    QDir().mkpath(QFileInfo(index).path());
    const QByteArray bytes(2000, 'h');
    {
        QFile out(index);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
    TLocalWebServerManager server(0, false);
    server.SetProjectID(KBenchProjectID);
    server.SetActive(true);
    const int port = server.port();

    constexpr int KIdle = 20;
    constexpr int KRequests = 200;
    std::atomic<int> failed = 0;
    double figure = 0, floor = 0;
    int idleOpen = 0;
    for (auto _ : AState) {
        floor += MedianOfRequests(port, bytes.size(), KRequests, failed);
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < KIdle; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
            if (!idle.back()->waitForConnected(10000))
                ++failed;
        }
        // The server has taken them all before the requests start.
        while (server.ConnectionCount() < KIdle)
            QThread::yieldCurrentThread();
        figure += MedianOfRequests(port, bytes.size(), KRequests, failed);
        idleOpen = server.ConnectionCount();
    }
    ReportBesideFloor(AState, figure, floor);
    AState.counters["failed_requests"] = failed.load();
    // The idle connections were still open when the last request was answered.
    AState.counters["idle_open_at_end"] = idleOpen;
    server.SetActive(false);
    QDir(TLocalWebServerManager::ProjectFolder(KBenchProjectID)).removeRecursively();
}
BENCHMARK(BM_PreviewServerBesideIdleConnections)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
