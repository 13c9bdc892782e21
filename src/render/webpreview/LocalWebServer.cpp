#include "render/webpreview/LocalWebServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <unistd.h>

#include "foundation/core/SysUtils.h"
#include "foundation/platform/AppUtils.h"

namespace {

const QString KNotFoundText = QStringLiteral("请求的网址未找到。");
const QString KImgSrcKey = QStringLiteral("vantplexImgSrc=");
// Limits the addresses offered (comma-separated) when set: the tests of the real program
// keep it to 127.0.0.1, so that nothing is bound on the machine's network.
const char* const KAddressLimitVariable = "VANTPLEX_LOCAL_WEB_ADDRESSES";
// How long one wait on a socket lasts before the stop flag is looked at again.
constexpr int KWaitSliceMs = 100;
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
    const QStringList parts = APath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    const QString root = QFileInfo(ARoot).canonicalFilePath();
    if (root.isEmpty())
        return {};
    const QString canonical = QFileInfo(ARoot + QLatin1Char('/') + parts.join(QLatin1Char('/'))).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')) || !QFileInfo(canonical).isFile())
        return {};
    return canonical;
}

} // namespace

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
    std::stable_sort(list.begin(), list.end(), [](const QString& A, const QString& B) {
        return A.startsWith(QStringLiteral("192")) && !B.contains(QStringLiteral("192"));
    });
    return list;
}

QString ChooseLocalWebIP(const QStringList& AList, const QString& ACurrent)
{
    if (!ACurrent.isEmpty() && AList.contains(ACurrent))
        return ACurrent;
    const QStringList sorted = SortLocalWebIPs(AList);
    return sorted.isEmpty() ? QString() : sorted.first();
}

QString LocalWebContentType(const QString& AFileName)
{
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

// ---- TLocalWebResponder ----

TLocalWebResponder::TLocalWebResponder(THandler AHandler, int AIdleMs, QObject* AParent)
    : QTcpServer(AParent), FHandler(std::move(AHandler)), FIdleMs(AIdleMs)
{
    FPool.setMaxThreadCount(MaxConnections);
}

TLocalWebResponder::~TLocalWebResponder()
{
    Stop();
}

void TLocalWebResponder::Stop()
{
    FStopping.storeRelease(1);
    close();
    for (qintptr descriptor : std::as_const(FWaiting))
        ::close(int(descriptor));
    FWaiting.clear();
    FPool.waitForDone();
}

void TLocalWebResponder::incomingConnection(qintptr ADescriptor)
{
    if (FStopping.loadAcquire()) {
        ::close(int(ADescriptor));
        return;
    }
    if (FConnections.loadAcquire() >= MaxConnections || !FWaiting.isEmpty()) {
        // Further connections wait for a free one; the system's backlog holds the rest.
        if (FWaiting.size() >= MaxWaiting) {
            ::close(int(ADescriptor));
            return;
        }
        FWaiting << ADescriptor;
        pauseAccepting();
        return;
    }
    Run(ADescriptor);
}

void TLocalWebResponder::Run(qintptr ADescriptor)
{
    FConnections.fetchAndAddOrdered(1);
    FPool.start([this, ADescriptor] {
        try {
            Serve(ADescriptor);
        } catch (const std::exception& e) {
            WriteLog(QStringLiteral("Local web server: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            WriteLog(QStringLiteral("Local web server: unexpected error"));
        }
        FConnections.fetchAndSubOrdered(1);
        if (!FStopping.loadAcquire())
            QMetaObject::invokeMethod(
                this, [this] { Ended(); }, Qt::QueuedConnection);
    });
}

void TLocalWebResponder::Ended()
{
    if (FStopping.loadAcquire())
        return;
    while (!FWaiting.isEmpty() && FConnections.loadAcquire() < MaxConnections)
        Run(FWaiting.takeFirst());
    if (FWaiting.isEmpty())
        resumeAccepting();
}

void TLocalWebResponder::Serve(qintptr ADescriptor)
{
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(ADescriptor)) {
        ::close(int(ADescriptor));
        return;
    }
    // Waits for more bytes to read, or for the written ones to leave, up to the idle limit.
    auto wait = [&](bool AForWrite) {
        QDeadlineTimer idle(FIdleMs);
        while (!FStopping.loadAcquire()) {
            const int slice = int(std::clamp<qint64>(idle.remainingTime(), 0, KWaitSliceMs));
            const bool ready = AForWrite ? socket.waitForBytesWritten(slice) : socket.waitForReadyRead(slice);
            if (ready)
                return true;
            if (socket.state() != QAbstractSocket::ConnectedState || idle.hasExpired())
                return false;
        }
        return false;
    };
    auto send = [&](const QByteArray& AData) {
        socket.write(AData);
        while (socket.bytesToWrite() > 0)
            if (!wait(true))
                return false;
        return true;
    };
    auto head = [](int AStatus, const QByteArray& AType, qint64 ALength, const QByteArray& ALocation) {
        QByteArray text = "HTTP/1.1 " + QByteArray::number(AStatus) + ' ' + ReasonPhrase(AStatus) + "\r\n";
        if (!AType.isEmpty())
            text += "Content-Type: " + AType + "\r\n";
        if (!ALocation.isEmpty())
            text += "Location: " + ALocation + "\r\n";
        text += "Content-Length: " + QByteArray::number(ALength) + "\r\n";
        text += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
        return text;
    };
    auto answerText = [&](int AStatus, const QByteArray& ABody) {
        send(head(AStatus, "text/plain; charset=utf-8", ABody.size(), {}) + ABody);
        socket.disconnectFromHost();
    };

    // The request line and the headers.
    QByteArray buffer;
    qsizetype end = -1;
    while ((end = buffer.indexOf("\r\n\r\n")) < 0) {
        if (buffer.size() > MaxHeaderBytes)
            return answerText(400, "Bad Request");
        if (socket.bytesAvailable() == 0 && !wait(false))
            return;
        buffer += socket.read(MaxHeaderBytes + 4 - buffer.size() + 1);
    }
    if (end + 4 > MaxHeaderBytes)
        return answerText(400, "Bad Request");
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.") || first[1].isEmpty())
        return answerText(400, "Bad Request");
    TLocalWebRequest request;
    request.Method = first[0];
    request.Target = first[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return answerText(400, "Bad Request");
        request.Headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    if (request.Headers.contains("transfer-encoding"))
        return answerText(400, "Bad Request");

    // A body is read and dropped.
    qint64 body = 0;
    if (request.Headers.contains("content-length")) {
        bool ok = false;
        body = request.Headers.value("content-length").toLongLong(&ok);
        if (!ok || body < 0)
            return answerText(400, "Bad Request");
        if (body > MaxBodyBytes)
            return answerText(413, "Payload Too Large");
    }
    body -= buffer.size() - (end + 4);
    while (body > 0) {
        if (socket.bytesAvailable() == 0 && !wait(false))
            return;
        body -= socket.read(body).size();
    }

    const TLocalWebReply reply = FHandler(request);
    const bool withBody = request.Method != "HEAD";
    if (reply.FilePath.isEmpty()) {
        send(head(reply.Status, reply.ContentType, reply.Body.size(), reply.Location) +
             (withBody ? reply.Body : QByteArray()));
    } else {
        QFile file(reply.FilePath);
        if (!file.open(QIODevice::ReadOnly))
            return answerText(404, request.Target.split('?').first() + ", " + KNotFoundText.toUtf8());
        if (!send(head(reply.Status, reply.ContentType, file.size(), {})))
            return;
        while (withBody && !file.atEnd()) {
            const QByteArray chunk = file.read(KFileChunk);
            if (chunk.isEmpty() || !send(chunk))
                return;
        }
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(KWaitSliceMs);
}

// ---- TLocalWebServerManager ----

TLocalWebServerManager::TLocalWebServerManager(int APort, bool AIsEncryptContent, int AIdleMs, QObject* AParent)
    : QObject(AParent), FPort(APort), FIsEncryptContent(AIsEncryptContent), FIdleMs(AIdleMs)
{
}

TLocalWebServerManager::~TLocalWebServerManager()
{
    Stop();
}

int TLocalWebServerManager::port() const
{
    return FServer && FPort == 0 ? int(FServer->serverPort()) : FPort;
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
    return FServer && FServer->isListening();
}

void TLocalWebServerManager::SetActive(bool AValue)
{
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
        QMutexLocker lock(&FLock);
        id = FProjectID;
        root = FRoot;
    }
    if (id.isEmpty())
        return notFound;

    QString file;
    if (target.contains("mobilepreview")) {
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
    FServer =
        new TLocalWebResponder([this](const TLocalWebRequest& ARequest) { return Handle(ARequest); }, FIdleMs, this);
    while (!FServer->listen(address, quint16(FPort))) {
        const int next = FServer->serverError() == QAbstractSocket::AddressInUseError && OnPortBusy && FPort != 0
            ? OnPortBusy(FPort)
            : 0;
        if (next <= 0 || next == FPort) {
            FActiveErrLog += FServer->errorString() + QStringLiteral("\r\n");
            DoError(QStringLiteral("Can not active service."));
            return;
        }
        FPort = next;
    }
    QMutexLocker lock(&FLock);
    FRoot = Root();
}

void TLocalWebServerManager::Stop()
{
    if (!FServer)
        return;
    TLocalWebResponder* server = FServer;
    FServer = nullptr;
    delete server;
}

int TLocalWebServerManager::ConnectionCount() const
{
    return FServer ? FServer->ConnectionCount() : 0;
}

int TLocalWebServerManager::WaitingCount() const
{
    return FServer ? FServer->WaitingCount() : 0;
}

void TLocalWebServerManager::DoError(const QString& AText)
{
    if (!FActiveErrLog.isEmpty() && !FActiveErrLog.endsWith(QStringLiteral("\r\n")))
        FActiveErrLog += QStringLiteral("\r\n");
    FActiveErrLog += AText;
    WriteLog(QStringLiteral("Local web server: ") + AText);
    Stop();
    if (OnError)
        OnError(this, QStringLiteral("网络存在问题，请检查。"));
}
