/*
 * Serves the mobile preview copy and the demo folder of one project over plain HTTP on a local
 * IPv4 address. The manager picks the address and runs the listening server on its own thread; the
 * server hands each accepted descriptor to one of several worker threads in turn. A worker reads
 * the head, drops the body, asks the manager's Handle for a reply and streams it, one request per
 * connection. Handle runs on the workers, so the project id and root address it reads are guarded
 * by a lock. Two atomic counters and the idle list, shared by the listening thread and the
 * workers, keep the number of connections bounded.
 */
#include "render/webpreview/LocalWebServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <unistd.h>

#include "foundation/core/SysUtils.h"
#include "foundation/platform/AppUtils.h"

namespace {

const QString KNotFoundText = QStringLiteral("请求的网址未找到。");
const QString KImgSrcKey = QStringLiteral("vantplexImgSrc=");
// Limits the addresses offered (comma-separated) when set: the tests of the real program
// keep it to 127.0.0.1, so that nothing is bound on the machine's network.
const char* const KAddressLimitVariable = "VANTPLEX_LOCAL_WEB_ADDRESSES";
// Both the size of one file read and the mark below which more is queued: SendMore adds a chunk
// while fewer than 64 KiB wait in the socket, so a file of any size keeps less than 128 KiB of its
// content in memory for each connection.
constexpr qint64 KFileChunk = 64 * 1024;

QByteArray ReasonPhrase(int AStatus)
{
    switch (AStatus) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    default:
        return "Error";
    }
}

TLocalWebReply TextReply(int AStatus, const QByteArray& ABody)
{
    TLocalWebReply reply;
    reply.Status = AStatus;
    reply.ContentType = "text/plain; charset=utf-8";
    reply.Body = ABody;
    return reply;
}

// The file below ARoot that a decoded request path names, or empty when it names none: a
// path with "..", "\" or NUL, or one that leads (through links) outside the folder.
QString FileBelow(const QString& ARoot, const QString& APath)
{
    if (APath.contains(QChar(0)) || APath.contains(QLatin1Char('\\')))
        return {};
    // Empty segments vanish, so "//a///b.png" becomes a/b.png. The ".." test compares whole
    // segments: "a..b" is an ordinary name. The path must be percent-decoded before it comes here,
    // as Handle does, or an encoded ".." would not be seen by this test.
    const QStringList parts = APath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    const QString root = QFileInfo(ARoot).canonicalFilePath();
    if (root.isEmpty())
        return {};
    // canonicalFilePath resolves links and is empty for a missing file. The prefix is compared
    // with a closing slash, so that with a root ending in "lan" a link into a sibling folder
    // "lan2" is refused. Folders are refused too, which leaves regular files.
    const QString canonical = QFileInfo(ARoot + QLatin1Char('/') + parts.join(QLatin1Char('/'))).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')) || !QFileInfo(canonical).isFile())
        return {};
    return canonical;
}

} // namespace

// Returns a reference to the provider itself, so assigning to it changes where the next Start
// takes its addresses from. Start treats an empty function as having no addresses.
TLocalAddressProvider& LocalWebAddressProvider()
{
    static TLocalAddressProvider provider = OfferedLocalIPv4Addresses;
    return provider;
}

QStringList OfferedLocalIPv4Addresses()
{
    const QStringList system = SystemLocalIPv4Addresses();
    if (!qEnvironmentVariableIsSet(KAddressLimitVariable))
        return system;
    // An entry counts when it is a loopback address or one the machine has now; the system list
    // leaves loopback out, hence the separate test. Malformed, IPv6 and repeated entries are
    // skipped. A variable that is set but empty gives an empty list, not the system's, and Start
    // then reports that no address was found.
    QStringList list;
    for (const QString& entry : qEnvironmentVariable(KAddressLimitVariable).split(QLatin1Char(','))) {
        const QString text = entry.trimmed();
        QHostAddress address;
        if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if ((address.isLoopback() || system.contains(address.toString())) && !list.contains(address.toString()))
            list << address.toString();
    }
    return list;
}

QStringList SystemLocalIPv4Addresses()
{
    QStringList list;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        const auto flags = face.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                list << address.toString();
        }
    }
    return list;
}

QStringList SortLocalWebIPs(const QStringList& AList)
{
    QStringList list = AList;
    // The sort is stable, so several addresses starting with 192 keep the order in which the
    // interfaces listed them. With one address starting with 10 followed by one starting with 192,
    // the second moves to the front and ChooseLocalWebIP takes it.
    std::stable_sort(list.begin(), list.end(), [](const QString& A, const QString& B) {
        return A.startsWith(QStringLiteral("192")) && !B.contains(QStringLiteral("192"));
    });
    return list;
}

QString ChooseLocalWebIP(const QStringList& AList, const QString& ACurrent)
{
    // An address chosen earlier is kept while the machine still offers it, so a restart does not
    // change the address of the preview; if it has gone, the first of the sorted list replaces it.
    if (!ACurrent.isEmpty() && AList.contains(ACurrent))
        return ACurrent;
    const QStringList sorted = SortLocalWebIPs(AList);
    return sorted.isEmpty() ? QString() : sorted.first();
}

QString LocalWebContentType(const QString& AFileName)
{
    // The last suffix decides, in any letter case: "a.min.JS" is sent as JavaScript. A name
    // without a suffix, or with one not in the table, is sent as HTML.
    const QString ext = QFileInfo(AFileName).suffix().toLower();
    static const QHash<QString, QString> types = {
        {QStringLiteral("js"), QStringLiteral("application/javascript")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("vx"), QStringLiteral("application/octet-stream")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
    };
    return types.value(ext, QStringLiteral("text/html;Charset=UTF-8"));
}

// ---- the workers ----

namespace {
struct TLocalWebConnection;
} // namespace

// The connections whose request has not arrived, in the order they were accepted (shared by
// the listening thread and the workers). At the bound the listening thread chooses the
// oldest of them to make room; its worker drops it.
class TLocalWebIdleList {
public:
    // Ids start at 1 and grow, and the map is ordered by id, so walking it from the beginning
    // meets the oldest connection first. Choose relies on this.
    quint64 Add(TLocalWebWorker* AWorker)
    {
        const QMutexLocker lock(&FLock);
        FEntries.emplace(++FNext, TEntry{AWorker, false});
        return FNext;
    }
    // The connection's request arrived: it leaves the list, unless it was chosen to make
    // room meanwhile (false: it is to be dropped).
    bool Leave(quint64 AId)
    {
        const QMutexLocker lock(&FLock);
        const auto found = FEntries.find(AId);
        if (found == FEntries.end())
            return true;
        if (found->second.Chosen)
            return false;
        FEntries.erase(found);
        return true;
    }
    // The connection was dropped; true when it had been chosen to make room.
    bool Remove(quint64 AId)
    {
        const QMutexLocker lock(&FLock);
        const auto found = FEntries.find(AId);
        if (found == FEntries.end())
            return false;
        const bool chosen = found->second.Chosen;
        FEntries.erase(found);
        return chosen;
    }
    // Chooses the oldest connection not chosen yet: its worker, or null when there is none.
    TLocalWebWorker* Choose(quint64& AId)
    {
        const QMutexLocker lock(&FLock);
        for (auto& [id, entry] : FEntries)
            if (!entry.Chosen) {
                // The entry stays in the list, marked, until Remove. This lets Leave refuse a
                // request that arrives in the meantime, and lets Remove report that FMakingRoom
                // has to be lowered again. A second call passes over it and picks the next oldest.
                entry.Chosen = true;
                AId = id;
                return entry.Worker;
            }
        return nullptr;
    }

private:
    struct TEntry {
        TLocalWebWorker* Worker;
        bool Chosen;
    };
    QMutex FLock;
    std::map<quint64, TEntry> FEntries;
    quint64 FNext = 0;
};

// The connections of one thread: heads read and answers written as their bytes move.
class TLocalWebWorker : public QObject {
public:
    // The head limit is cut to the idle limit: with 30000 ms for the head and 10000 ms idle, the
    // head gets 10000 ms. The counters and the idle list belong to the responder and must outlive
    // the worker.
    TLocalWebWorker(TLocalWebResponder::THandler AHandler, int AIdleMs, int AHeadMs, QAtomicInt* AConnections,
                    QAtomicInt* AMakingRoom, TLocalWebIdleList* AIdle)
        : FHandler(std::move(AHandler)), FIdleMs(AIdleMs), FHeadMs(std::min(AHeadMs, AIdleMs)),
          FConnections(AConnections), FMakingRoom(AMakingRoom), FIdle(AIdle)
    {
    }
    // Serves an accepted connection (counted already, AId in the idle list).
    void Adopt(qintptr ADescriptor, quint64 AId);
    // Drops the connection chosen to make room, when it is still open.
    void MakeRoom(quint64 AId);

private:
    // The connection's request arrived; false when it is to make room instead (dropped).
    bool LeaveIdle(TLocalWebConnection* AConnection);
    void ReadHead(TLocalWebConnection* AConnection);
    void Answer(TLocalWebConnection* AConnection, const TLocalWebRequest& ARequest);
    void AnswerText(TLocalWebConnection* AConnection, int AStatus, const QByteArray& ABody);
    // Writes the next chunks of the file being sent while the client keeps up.
    void SendMore(TLocalWebConnection* AConnection);
    void Finish(TLocalWebConnection* AConnection);
    void Drop(TLocalWebConnection* AConnection);

    TLocalWebResponder::THandler FHandler;
    int FIdleMs;
    int FHeadMs;
    QAtomicInt* FConnections;
    QAtomicInt* FMakingRoom;
    TLocalWebIdleList* FIdle;
    // The open connections by their idle list id, used on the worker's own thread alone. MakeRoom
    // looks here instead of holding a pointer, because the connection may have been dropped before
    // its queued call runs.
    QHash<quint64, TLocalWebConnection*> FById;
};

namespace {

// Owned by the worker as a child object. The flags move one way: Idle ends when the request is
// complete, Answering begins, Finished means that the whole answer is queued, and Released means
// that the connection is counted out and waits for deletion. Handlers test Released because
// signals can still arrive until then.
struct TLocalWebConnection : QObject {
    QTcpSocket* Socket = nullptr;
    // The head limit while the request arrives, then the idle limit while it is answered.
    QTimer Timer;
    QByteArray Buffer;
    // The body bytes still to read and drop; -1 while the head is read.
    qint64 BodyLeft = -1;
    TLocalWebRequest Request;
    // The file being sent.
    std::unique_ptr<QFile> File;
    // Its entry in the idle list, and whether it is still there.
    quint64 Id = 0;
    bool Idle = true;
    bool Answering = false;
    bool Finished = false;
    bool Released = false;
};

} // namespace

void TLocalWebWorker::Adopt(qintptr ADescriptor, quint64 AId)
{
    auto* connection = new TLocalWebConnection;
    connection->setParent(this);
    connection->Id = AId;
    connection->Socket = new QTcpSocket(connection);
    QTcpSocket* socket = connection->Socket;
    // The socket did not take the descriptor, so it is closed by hand. The connection was already
    // counted and listed by the listening thread and is not in FById yet, so the bookkeeping that
    // Drop would do is undone here.
    if (!socket->setSocketDescriptor(ADescriptor)) {
        ::close(int(ADescriptor));
        delete connection;
        if (FIdle->Remove(AId))
            FMakingRoom->fetchAndSubOrdered(1);
        FConnections->fetchAndSubOrdered(1);
        return;
    }
    FById.insert(AId, connection);
    connection->Timer.setSingleShot(true);
    connect(&connection->Timer, &QTimer::timeout, connection, [this, connection] { Drop(connection); });
    connect(socket, &QTcpSocket::readyRead, connection, [this, connection] {
        if (connection->Released)
            return;
        // Bytes that come after the request are read and thrown away, so they neither pile up in
        // the socket nor start a second request.
        if (connection->Answering)
            connection->Socket->readAll();
        else
            ReadHead(connection);
    });
    connect(socket, &QTcpSocket::bytesWritten, connection, [this, connection] {
        if (connection->Released || !connection->Answering)
            return;
        // Each time bytes leave, the idle limit starts anew, so a long download lasts as long as
        // it moves. Arriving bytes do not restart the timer: the head limit covers the whole
        // request, its body included, however slowly it trickles in.
        connection->Timer.start(FIdleMs);
        SendMore(connection);
    });
    connect(socket, &QTcpSocket::disconnected, connection, [this, connection] { Drop(connection); });
    connection->Timer.start(FHeadMs);
    // Data may have arrived before readyRead was connected; without this check such a request
    // could wait for a signal that does not come again.
    if (socket->bytesAvailable() > 0)
        ReadHead(connection);
}

void TLocalWebWorker::MakeRoom(quint64 AId)
{
    // The listening thread queues Adopt before it can choose the id, and both calls go to the same
    // worker, so Adopt has run by now. A missing id means the connection has already been dropped,
    // and nothing is left to do.
    if (TLocalWebConnection* connection = FById.value(AId))
        Drop(connection);
}

bool TLocalWebWorker::LeaveIdle(TLocalWebConnection* AConnection)
{
    if (!AConnection->Idle)
        return true;
    // Leaving the list and being chosen are decided under the list's lock, so a connection is
    // either answered or makes room, not both. Later calls return true at once: Answer may still
    // turn to AnswerText when the file does not open.
    if (!FIdle->Leave(AConnection->Id))
        return false;
    AConnection->Idle = false;
    return true;
}

// Runs again for each arrival of bytes and picks up where it stopped: BodyLeft is -1 until the
// head has been parsed, then counts down to 0, at which point Answer is called. Each refusal goes
// through AnswerText, which sets Answering, so this method is not entered again for that
// connection.
void TLocalWebWorker::ReadHead(TLocalWebConnection* AConnection)
{
    QTcpSocket* socket = AConnection->Socket;
    TLocalWebRequest& request = AConnection->Request;
    if (AConnection->BodyLeft < 0) {
        QByteArray& buffer = AConnection->Buffer;
        // Reads at most five bytes beyond the limit, enough to see that a head is too long without
        // buffering more of it. The limit includes the closing blank line. What is not read here
        // stays in the socket for the body loop below.
        buffer += socket->read(TLocalWebResponder::MaxHeaderBytes + 5 - buffer.size());
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer.size() > TLocalWebResponder::MaxHeaderBytes)
                AnswerText(AConnection, 400, "Bad Request");
            return;
        }
        if (end + 4 > TLocalWebResponder::MaxHeaderBytes)
            return AnswerText(AConnection, 400, "Bad Request");
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        // Splitting at single spaces must give exactly method, target and version; a doubled space
        // adds an empty part and the request is refused with 400.
        if (first.size() != 3 || !first[2].startsWith("HTTP/1.") || first[1].isEmpty())
            return AnswerText(AConnection, 400, "Bad Request");
        request.Method = first[0];
        request.Target = first[1];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return AnswerText(AConnection, 400, "Bad Request");
            // Names are stored in lower case, so later lookups such as "referer" and
            // "content-length" must be written in lower case too. The trim above has removed the
            // "\r" that splitting at "\n" left behind.
            request.Headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // The body is measured by Content-Length alone; with a transfer encoding its end could not
        // be found here, so the request is refused.
        if (request.Headers.contains("transfer-encoding"))
            return AnswerText(AConnection, 400, "Bad Request");
        // A body is read and dropped.
        qint64 body = 0;
        if (request.Headers.contains("content-length")) {
            bool ok = false;
            body = request.Headers.value("content-length").toLongLong(&ok);
            if (!ok || body < 0)
                return AnswerText(AConnection, 400, "Bad Request");
            if (body > TLocalWebResponder::MaxBodyBytes)
                return AnswerText(AConnection, 413, "Payload Too Large");
        }
        // Body bytes that came along with the head are counted off first. With a head of 100
        // bytes, 104 bytes buffered and a Content-Length of 10, 6 remain to be read. If more came
        // than announced, the result is held at 0, because a negative value would mean that the
        // head is still being read.
        AConnection->BodyLeft = std::max<qint64>(0, body - (buffer.size() - (end + 4)));
        buffer.clear();
    }
    while (AConnection->BodyLeft > 0 && socket->bytesAvailable() > 0)
        AConnection->BodyLeft -= socket->read(AConnection->BodyLeft).size();
    if (AConnection->BodyLeft > 0)
        return;
    Answer(AConnection, request);
}

namespace {

QByteArray LocalWebHead(int AStatus, const QByteArray& AType, qint64 ALength, const QByteArray& ALocation)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(AStatus) + ' ' + ReasonPhrase(AStatus) + "\r\n";
    if (!AType.isEmpty())
        text += "Content-Type: " + AType + "\r\n";
    if (!ALocation.isEmpty())
        text += "Location: " + ALocation + "\r\n";
    text += "Content-Length: " + QByteArray::number(ALength) + "\r\n";
    text += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    return text;
}

} // namespace

void TLocalWebWorker::Answer(TLocalWebConnection* AConnection, const TLocalWebRequest& ARequest)
{
    // Must come before anything is written: a connection already chosen to make room is no longer
    // counted against the bound and may not start an answer.
    if (!LeaveIdle(AConnection))
        return Drop(AConnection);
    AConnection->Answering = true;
    AConnection->Timer.start(FIdleMs);
    TLocalWebReply reply;
    try {
        // Runs on this worker's thread while other workers may be in the same handler, so the
        // handler must be safe to call concurrently. A slow handler holds up the other connections
        // of this worker. If it throws, the client gets no answer, just a closed connection.
        reply = FHandler(ARequest);
    } catch (const std::exception& e) {
        WriteLog(QStringLiteral("Local web server: ") + QString::fromUtf8(e.what()));
        return Drop(AConnection);
    } catch (...) {
        WriteLog(QStringLiteral("Local web server: unexpected error"));
        return Drop(AConnection);
    }
    const bool withBody = ARequest.Method != "HEAD";
    QTcpSocket* socket = AConnection->Socket;
    if (reply.FilePath.isEmpty()) {
        socket->write(LocalWebHead(reply.Status, reply.ContentType, reply.Body.size(), reply.Location) +
                      (withBody ? reply.Body : QByteArray()));
        return Finish(AConnection);
    }
    // Opened now: a copy replaced meanwhile is still sent whole as it was.
    auto file = std::make_unique<QFile>(reply.FilePath);
    if (!file->open(QIODevice::ReadOnly))
        return AnswerText(AConnection, 404, ARequest.Target.split('?').first() + ", " + KNotFoundText.toUtf8());
    // The length is that of the opened file, and a HEAD request gets the same length without the
    // content.
    socket->write(LocalWebHead(reply.Status, reply.ContentType, file->size(), {}));
    if (!withBody)
        return Finish(AConnection);
    AConnection->File = std::move(file);
    SendMore(AConnection);
}

void TLocalWebWorker::AnswerText(TLocalWebConnection* AConnection, int AStatus, const QByteArray& ABody)
{
    if (!LeaveIdle(AConnection))
        return Drop(AConnection);
    AConnection->Answering = true;
    AConnection->Timer.start(FIdleMs);
    AConnection->Socket->write(LocalWebHead(AStatus, "text/plain; charset=utf-8", ABody.size(), {}) + ABody);
    Finish(AConnection);
}

// Called once from Answer and then each time the socket reports written bytes. A file of 150 KiB
// goes out in reads of 64, 64 and 22 KiB, the next one when fewer than 64 KiB are waiting. After
// Finish the file is gone and further calls do nothing.
void TLocalWebWorker::SendMore(TLocalWebConnection* AConnection)
{
    QTcpSocket* socket = AConnection->Socket;
    while (AConnection->File && socket->bytesToWrite() < KFileChunk) {
        const QByteArray chunk = AConnection->File->read(KFileChunk);
        if (chunk.isEmpty()) {
            // An empty read before the end is a read error. The announced length can no longer be
            // met, so the connection is cut instead of being closed as if complete. An empty file
            // is at its end here and finishes normally.
            if (!AConnection->File->atEnd())
                return Drop(AConnection);
            break;
        }
        socket->write(chunk);
        if (AConnection->File->atEnd())
            break;
    }
    if (AConnection->File && AConnection->File->atEnd())
        Finish(AConnection);
}

void TLocalWebWorker::Finish(TLocalWebConnection* AConnection)
{
    if (AConnection->Finished || AConnection->Released)
        return;
    AConnection->Finished = true;
    // The content has been read and queued by now. The timer is left running, so a client that
    // stops taking the rest is still dropped; otherwise the disconnected signal leads to Drop.
    AConnection->File.reset();
    // Closed once the client has taken everything (or dropped at the idle limit).
    AConnection->Socket->disconnectFromHost();
}

void TLocalWebWorker::Drop(TLocalWebConnection* AConnection)
{
    if (AConnection->Released)
        return;
    // Set first because abort below can emit disconnected, which calls Drop again; without the
    // guard the counters would be lowered twice.
    AConnection->Released = true;
    AConnection->Timer.stop();
    AConnection->File.reset();
    FById.remove(AConnection->Id);
    // FMakingRoom is lowered before FConnections. Between the two steps the listening thread sees
    // one connection too many rather than one too few, so the bound holds.
    if (AConnection->Idle && FIdle->Remove(AConnection->Id))
        FMakingRoom->fetchAndSubOrdered(1);
    FConnections->fetchAndSubOrdered(1);
    AConnection->Socket->abort();
    // Drop is often reached from a signal of this connection's own socket or timer, so it must not
    // be deleted before that handler has returned.
    AConnection->deleteLater();
}

// ---- TLocalWebResponder ----

TLocalWebResponder::TLocalWebResponder(THandler AHandler, int AIdleMs, int AHeadMs, QObject* AParent)
    : QTcpServer(AParent), FIdle(std::make_unique<TLocalWebIdleList>())
{
    for (int i = 0; i < WorkerCount; ++i) {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("LocalWebWorker"));
        // The worker has no parent, since an object with a parent cannot be moved to another
        // thread. Each worker gets its own copy of the handler.
        auto* worker = new TLocalWebWorker(AHandler, AIdleMs, AHeadMs, &FConnections, &FMakingRoom, FIdle.get());
        worker->moveToThread(thread);
        thread->start();
        FThreads.push_back(thread);
        FWorkers.push_back(worker);
    }
}

TLocalWebResponder::~TLocalWebResponder()
{
    close();
    for (size_t i = 0; i < FWorkers.size(); ++i) {
        TLocalWebWorker* worker = FWorkers[i];
        // The worker's sockets and timers belong to its thread and must be destroyed there. The
        // call blocks until that is done, and only then is the event loop told to quit. For this
        // reason the responder must not be deleted from one of its worker threads.
        QMetaObject::invokeMethod(
            worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
        FThreads[i]->quit();
        FThreads[i]->wait();
        delete FThreads[i];
    }
}

void TLocalWebResponder::incomingConnection(qintptr ADescriptor)
{
    if (FWorkers.empty()) {
        ::close(int(ADescriptor));
        return;
    }
    // At the bound the oldest connection still waiting for its request makes room; the
    // ones chosen already are on their way out.
    if (FConnections.loadAcquire() - FMakingRoom.loadAcquire() >= MaxConnections) {
        quint64 id = 0;
        TLocalWebWorker* owner = FIdle->Choose(id);
        if (!owner) {
            ::close(int(ADescriptor));
            return;
        }
        FMakingRoom.fetchAndAddOrdered(1);
        QMetaObject::invokeMethod(
            owner, [owner, id] { owner->MakeRoom(id); }, Qt::QueuedConnection);
    }
    FConnections.fetchAndAddOrdered(1);
    // The workers take turns. The idle entry is added before Adopt is queued, so a connection can
    // be chosen to make room even before its worker has taken it over.
    TLocalWebWorker* worker = FWorkers[FNextWorker++ % FWorkers.size()];
    const quint64 id = FIdle->Add(worker);
    QMetaObject::invokeMethod(
        worker, [worker, ADescriptor, id] { worker->Adopt(ADescriptor, id); }, Qt::QueuedConnection);
}

// ---- TLocalWebServerManager ----

TLocalWebServerManager::TLocalWebServerManager(int APort, bool AIsEncryptContent, int AIdleMs, QObject* AParent,
                                               int AHeadMs)
    : QObject(AParent), FPort(APort), FIsEncryptContent(AIsEncryptContent), FIdleMs(AIdleMs), FHeadMs(AHeadMs)
{
}

TLocalWebServerManager::~TLocalWebServerManager()
{
    Stop();
}

int TLocalWebServerManager::port() const
{
    // With port 0 the system picks the port, and the real number is known once Start has stored it
    // in FListenPort; before that, or when stopped, 0 is returned.
    return FServer && FPort == 0 ? FListenPort.loadAcquire() : FPort;
}

QString TLocalWebServerManager::IP() const
{
    return FIP;
}

void TLocalWebServerManager::SetIP(const QString& AValue)
{
    FIP = AValue;
}

bool TLocalWebServerManager::Active() const
{
    return FServer != nullptr;
}

void TLocalWebServerManager::SetActive(bool AValue)
{
    // Start reports a failure through DoError, which stops the server again, so after
    // SetActive(true) the caller has to ask Active() whether it is running.
    if (AValue == Active())
        return;
    if (AValue)
        Start();
    else
        Stop();
}

QString TLocalWebServerManager::Root() const
{
    return QStringLiteral("http://") + FIP + QLatin1Char(':') + QString::number(port());
}

QString TLocalWebServerManager::ProjectID() const
{
    QMutexLocker lock(&FLock);
    return FProjectID;
}

void TLocalWebServerManager::SetProjectID(const QString& AValue)
{
    static const QRegularExpression KIdPattern(QStringLiteral("^[A-Za-z0-9{}_-]+$"));
    QMutexLocker lock(&FLock);
    // The id becomes a folder name below the temp folder, so one with a slash or a dot is replaced
    // by an empty id. With an empty id Handle answers 404 to each request.
    FProjectID = KIdPattern.match(AValue).hasMatch() ? AValue : QString();
}

QString TLocalWebServerManager::ProjectFolder(const QString& AProjectID)
{
    return GetTempPath() + QLatin1Char('/') + AProjectID;
}

QString TLocalWebServerManager::CopyFileName(const QString& AProjectID)
{
    return ProjectFolder(AProjectID) + QStringLiteral("/mobilepreview.vx");
}

QString TLocalWebServerManager::DemoFolder(const QString& AProjectID)
{
    return ProjectFolder(AProjectID) + QStringLiteral("/lan");
}

TLocalWebReply TLocalWebServerManager::Handle(const TLocalWebRequest& ARequest) const
{
    const QByteArray target = ARequest.Target;
    const qsizetype mark = target.indexOf('?');
    const QByteArray path = mark < 0 ? target : target.left(mark);
    const QByteArray query = mark < 0 ? QByteArray() : target.mid(mark + 1);
    const TLocalWebReply notFound = TextReply(404, path + ", " + KNotFoundText.toUtf8());

    QString id, root;
    {
        // Copied under the lock, because the manager's thread may change them during a request.
        // FRoot is kept as text so that the workers need not touch FIP or FServer.
        QMutexLocker lock(&FLock);
        id = FProjectID;
        root = FRoot;
    }
    if (id.isEmpty())
        return notFound;

    QString file;
    // The bare address (typed by hand, or read from the panel) is the preview's address.
    if (target.contains("mobilepreview") || (path == "/" && !query.contains(KImgSrcKey.toUtf8()))) {
        // The copy itself goes out just to a request whose Referer is "Vantplex"; others are sent
        // to the demo page. A browser asking for "/" gets 302 to /index.html, and its second
        // request then takes the other branch and reads index.html from the demo folder.
        if (ARequest.Header("referer") != "Vantplex") {
            TLocalWebReply reply;
            reply.Status = 302;
            reply.Location = (root + QStringLiteral("/index.html")).toUtf8();
            return reply;
        }
        file = CopyFileName(id);
        if (!QFileInfo(file).isFile())
            return notFound;
    } else {
        QString relative;
        if (query.contains(KImgSrcKey.toUtf8())) {
            // The image path is everything after the key up to the end of the query, so the key
            // must be the last parameter: "vantplexImgSrc=img%2Fa.png" gives img/a.png. The path
            // before the "?" is ignored in that case.
            const QString decoded = QUrl::fromPercentEncoding(query);
            relative = decoded.mid(decoded.indexOf(KImgSrcKey) + KImgSrcKey.size());
        } else {
            relative = QUrl::fromPercentEncoding(path);
        }
        file = FileBelow(DemoFolder(id), relative);
        if (file.isEmpty())
            return notFound;
    }
    TLocalWebReply reply;
    reply.Status = 200;
    reply.ContentType = LocalWebContentType(file).toUtf8();
    reply.FilePath = file;
    return reply;
}

void TLocalWebServerManager::Start()
{
    FActiveErrLog.clear();
    try {
        const TLocalAddressProvider& provider = LocalWebAddressProvider();
        FIPList = provider ? provider() : QStringList();
    } catch (const std::exception&) {
        FIPList.clear();
        DoError(QStringLiteral("Can not get IP address list."));
        return;
    }
    // Never the wildcard: without a local address nothing is bound.
    if (FIPList.isEmpty()) {
        DoError(QStringLiteral("IP address not found."));
        return;
    }
    FIP = ChooseLocalWebIP(FIPList, FIP);
    QHostAddress address;
    if (!address.setAddress(FIP) || address.protocol() != QAbstractSocket::IPv4Protocol) {
        DoError(QStringLiteral("Can not active service."));
        return;
    }
    FThread = new QThread;
    FThread->setObjectName(QStringLiteral("LocalWebServer"));
    FThread->start();
    FServer =
        new TLocalWebResponder([this](const TLocalWebRequest& ARequest) { return Handle(ARequest); }, FIdleMs, FHeadMs);
    FServer->moveToThread(FThread);
    TLocalWebResponder* server = FServer;
    // listen has to run on the server's thread. The call blocks until it is done, which is what
    // makes it valid to capture the local address and results by reference.
    const auto listen = [server, &address](int APort, QString& AError, bool& ABusy) {
        bool listening = false;
        QMetaObject::invokeMethod(
            server,
            [&] {
                listening = server->listen(address, quint16(APort));
                ABusy = server->serverError() == QAbstractSocket::AddressInUseError;
                AError = server->errorString();
            },
            Qt::BlockingQueuedConnection);
        return listening;
    };
    QString error;
    bool busy = false;
    while (!listen(FPort, error, busy)) {
        // OnPortBusy is asked for another port just when the port is taken and was a fixed one. It
        // may answer many times: with 8080 busy, an answer of 8081 is tried next and kept in
        // FPort. Zero, a negative number or the same port ends the attempt.
        const int next = busy && OnPortBusy && FPort != 0 ? OnPortBusy(FPort) : 0;
        if (next <= 0 || next == FPort) {
            FActiveErrLog += error + QStringLiteral("\r\n");
            DoError(QStringLiteral("Can not active service."));
            return;
        }
        FPort = next;
    }
    int listenPort = 0;
    QMetaObject::invokeMethod(
        server, [&] { listenPort = server->serverPort(); }, Qt::BlockingQueuedConnection);
    // Stored before Root is built, since Root asks port(), which reads this value when the port is
    // 0. Root does not take FLock itself, so it may be called while the lock is held.
    FListenPort.storeRelease(listenPort);
    QMutexLocker lock(&FLock);
    FRoot = Root();
}

// Waits for the server and all its workers, so it must not be called from their threads or while
// FLock is held: a worker inside Handle would wait for that lock. Once it returns no handler can
// still be using this object, which the destructor depends on.
void TLocalWebServerManager::Stop()
{
    if (!FServer)
        return;
    TLocalWebResponder* server = FServer;
    FServer = nullptr;
    // Deleted on its thread: the open connections go with it.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    FThread->quit();
    FThread->wait();
    delete FThread;
    FThread = nullptr;
}

int TLocalWebServerManager::ConnectionCount() const
{
    return FServer ? FServer->ConnectionCount() : 0;
}

void TLocalWebServerManager::DoError(const QString& AText)
{
    if (!FActiveErrLog.isEmpty() && !FActiveErrLog.endsWith(QStringLiteral("\r\n")))
        FActiveErrLog += QStringLiteral("\r\n");
    FActiveErrLog += AText;
    WriteLog(QStringLiteral("Local web server: ") + AText);
    // Stopping comes before OnError, so the callback finds the server inactive and may change
    // settings and start it again. Before the server has been created, Stop does nothing.
    Stop();
    if (OnError)
        OnError(this, QStringLiteral("网络存在问题，请检查。"));
}
