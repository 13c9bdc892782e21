/*
 * Sends HTTP requests and waits for each to end, turning Qt's asynchronous replies into blocking
 * calls that return the body or throw EHttpError. The public calls differ in the arguments they
 * pass to Run, which builds the request, runs a local event loop while body bytes flow to a sink,
 * and then judges the outcome. A poll timer in that loop watches for cancellation and silence. Run
 * leaves the content type and length of the last reply in the client, and DecodeText reads the
 * type from there.
 */
#include "foundation/http/HttpClient.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

const char* const THttpClient::HttpClientUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/43.0.2357.130 Safari/537.36";
const char* const THttpClient::SocketClientUserAgent = "Mozilla/3.0 (compatible; Vantplex)";
const char* const THttpClient::SocketClientAccept = "text/html, */*";

namespace {

QMutex g_trustMutex;
QList<QSslCertificate> g_testTrusted;

// In milliseconds: a cancellation or an expired limit is noticed up to about this much late.
constexpr int PollInterval = 25;

// Qt's own error texts name the whole address: keep its query and user information out.
QString WithoutSecrets(QString Text, const QUrl& Url)
{
    const QString shown = THttpClient::ShownAddress(Url.toString(QUrl::FullyEncoded));
    // The error text may hold the address in any of these spellings, so each is replaced by the
    // shortened form.
    for (const QString& form : {Url.toString(), Url.toString(QUrl::FullyEncoded), Url.toDisplayString()})
        if (!form.isEmpty())
            Text.replace(form, shown);
    return Text;
}

QSslConfiguration TlsConfiguration()
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The list can be set from another thread while a request is being prepared. Its certificates
    // are added to the default ones and do not replace them.
    QMutexLocker lock(&g_trustMutex);
    if (!g_testTrusted.isEmpty())
        conf.addCaCertificates(g_testTrusted);
    return conf;
}

bool HasHeader(const TCoreHeaders& headers, const QString& name)
{
    // HTTP header names do not depend on case, so "accept" given by the caller counts as "Accept".
    for (const TCoreHeader& h : headers)
        if (h.Header.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A quoted value of a Content-Disposition parameter.
QByteArray DispositionValue(const QString& text)
{
    QByteArray v = text.toUtf8();
    // A raw quote would end the value early and a line break would end the header, so a"b is sent
    // as "a%22b".
    v.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + v + '"';
}

// Builds the multipart form of "name#Text" and "name#File" fields; other kinds are
// skipped. A file that cannot be opened fails the request.
QHttpMultiPart* BuildForm(const TCoreHeaders& fields)
{
    // Owned here until the release at the end, so that a throw for an unreadable file also frees
    // the form and the files already opened.
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const TCoreHeader& field : fields) {
        // Splits at the first '#': "photo#File" gives the name photo and the kind File. Without a
        // '#' the kind is empty and the field is skipped.
        const int hash = field.Header.indexOf('#');
        const QString name = hash < 0 ? field.Header : field.Header.left(hash);
        const QString kind = hash < 0 ? QString() : field.Header.mid(hash + 1);
        QHttpPart part;
        if (kind.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
            part.setRawHeader("Content-Disposition", "form-data; name=" + DispositionValue(name));
            part.setRawHeader("Content-Type", "text/plain; charset=UTF-8");
            part.setBody(field.Value.toUtf8());
        } else if (kind.compare(QLatin1String("File"), Qt::CaseInsensitive) == 0) {
            // The part does not own its device. As a child of the form, the file stays open until
            // the form has been sent and goes with it.
            auto* file = new QFile(field.Value, form.get());
            if (!file->open(QIODevice::ReadOnly))
                throw EHttpError(QStringLiteral("Cannot read the file %1").arg(field.Value), hEUnKnown);
            part.setRawHeader("Content-Disposition",
                              "form-data; name=" + DispositionValue(name) +
                                  "; filename=" + DispositionValue(QFileInfo(field.Value).fileName()));
            part.setRawHeader("Content-Type", "application/octet-stream");
            part.setBodyDevice(file);
        } else {
            continue;
        }
        form->append(part);
    }
    return form.release();
}

} // namespace

void SetTestTrustedCertificates(const QList<QSslCertificate>& Certificates)
{
    QMutexLocker lock(&g_trustMutex);
    g_testTrusted = Certificates;
}

THttpClient::THttpClient(THttpClientSettings Settings) : FSettings(std::move(Settings))
{
}

THttpClient::~THttpClient() = default;

QNetworkAccessManager* THttpClient::Manager()
{
    // Built at the first request and then reused, so proxy settings are read once. A network
    // manager belongs to the thread that created it, so later requests of this client must come
    // from that same thread.
    if (FManager)
        return FManager.get();
    FManager = std::make_unique<QNetworkAccessManager>();
    // NoProxy is set explicitly when nothing below applies, which keeps an application-wide proxy
    // from being used. SOCKS is taken for the socket client kind alone.
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (const TProxyParams* p = FSettings.Proxy.get()) {
        if (p->ProxyType == PtHttpProxy) {
            proxy = QNetworkProxy(QNetworkProxy::HttpProxy, p->IpAddress, quint16(p->Port));
        } else if (p->ProxyType == PtSocksProxy && FSettings.Kind == HcSocketClient) {
            proxy = QNetworkProxy(QNetworkProxy::Socks5Proxy, p->IpAddress, quint16(p->Port & 0xFFFF));
        }
        if (proxy.type() != QNetworkProxy::NoProxy && !p->UserName.isEmpty()) {
            proxy.setUser(p->UserName);
            proxy.setPassword(p->Password);
        }
    }
    FManager->setProxy(proxy);
    return FManager.get();
}

QString THttpClient::ShownAddress(const QString& URL)
{
    const QUrl url(URL);
    if (!url.isValid() || url.scheme().isEmpty())
        return QStringLiteral("(not an address)");
    // Query, fragment and user information can carry keys or passwords, and this form goes into
    // error messages.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QByteArray THttpClient::Run(TOp Op, const QString& URL, QIODevice* Sink, QIODevice* Body,
                            const TCoreHeaders* FormFields, THttpHeadInfo* Head)
{
    // The code for general failures depends on the client kind; some failures below choose their
    // own.
    const THttpError failure = FSettings.Kind == HcSocketClient ? hEIdException : hEUnKnown;
    const QUrl url(URL);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        throw EHttpError(QStringLiteral("Not an HTTP address: %1").arg(ShownAddress(URL)), failure);

    QNetworkRequest request(url);
    const bool postsForm = Op == TOp::Post && FormFields;
    for (const TCoreHeader& h : FSettings.Headers) {
        // A form is sent as multipart with its own boundary, whatever type the caller named.
        if (postsForm && h.Header.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(h.Header.toLatin1(), h.Value.toUtf8());
    }
    // This kind overwrites the caller's User-Agent and Accept-Charset. The other kind fills in its
    // defaults only where the caller named none.
    if (FSettings.Kind == HcHttpClient) {
        request.setRawHeader("User-Agent", HttpClientUserAgent);
        request.setRawHeader("Accept-Charset", "utf-8");
    } else {
        if (!HasHeader(FSettings.Headers, QStringLiteral("User-Agent")))
            request.setRawHeader("User-Agent", SocketClientUserAgent);
        if (!HasHeader(FSettings.Headers, QStringLiteral("Accept")))
            request.setRawHeader("Accept", SocketClientAccept);
    }
    request.setSslConfiguration(TlsConfiguration());

    std::unique_ptr<QHttpMultiPart> form;
    // Built before anything is sent, so a file that cannot be opened fails the request without
    // opening a connection.
    if (postsForm)
        form.reset(BuildForm(*FormFields));

    QNetworkAccessManager* manager = Manager();
    int proxyAuthTries = 0;
    QMetaObject::Connection authConn =
        QObject::connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, manager,
                         [this, &proxyAuthTries](const QNetworkProxy&, QAuthenticator* auth) {
                             // Offer the configured credentials once; a second challenge means they were refused.
                             const TProxyParams* p = FSettings.Proxy.get();
                             if (p && !p->UserName.isEmpty() && proxyAuthTries++ == 0) {
                                 auth->setUser(p->UserName);
                                 auth->setPassword(p->Password);
                             }
                         });

    QNetworkReply* reply = nullptr;
    switch (Op) {
    case TOp::Get:
        reply = manager->get(request);
        break;
    case TOp::Head:
        reply = manager->head(request);
        break;
    case TOp::Post:
        if (form) {
            reply = manager->post(request, form.get());
            // The network code reads the form while sending, so it must live as long as the reply;
            // as its child it is deleted with it.
            form.release()->setParent(reply);
        } else {
            if (!HasHeader(FSettings.Headers, QStringLiteral("Content-Type")))
                request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
            reply = manager->post(request, Body);
        }
        break;
    }
    // Declared before the loop, so the loop is destroyed first and takes along the connections
    // made with it as context. Deleting the reply then reaches none of the lambdas below.
    std::unique_ptr<QNetworkReply> guard(reply);

    QBuffer memory;
    QByteArray memoryBytes;
    // Without a sink from the caller the body is collected in memory. A HEAD request keeps a null
    // sink, and drain then does nothing.
    if (!Sink && Op != TOp::Head) {
        memory.setBuffer(&memoryBytes);
        memory.open(QIODevice::WriteOnly);
        Sink = &memory;
    }

    bool connectPhase = true;
    bool timedOut = false;
    bool timedOutConnecting = false;
    bool cancelled = false;
    bool writeFailed = false;
    bool receiveBegun = false;
    bool sendBegun = false;
    qint64 written = 0;
    QElapsedTimer quiet;
    quiet.start();
    // The first sign of life ends the connect phase, and each later one restarts the clock.
    // ReadTimeout therefore limits silence, not the whole transfer: at 5000 a slow body may take a
    // minute if no gap exceeds 5 seconds.
    auto activity = [&] {
        connectPhase = false;
        quiet.restart();
    };
    auto drain = [&] {
        if (!Sink)
            return;
        // Read before the status test so that the bytes of an error page are taken from the reply
        // and dropped.
        const QByteArray chunk = reply->readAll();
        // An error page never reaches the caller's stream.
        if (chunk.isEmpty() || writeFailed || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
            return;
        // A short write counts as a failure. The abort finishes the reply, which ends the loop,
        // and written keeps counting only chunks stored in full.
        if (Sink->write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        written += chunk.size();
    };

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, activity);
    // Receive progress follows the body as it is read (Qt's own progress signal is
    // throttled): bytes so far against the announced length.
    auto received = [&] {
        if (Op == TOp::Head || written == 0)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // -1 tells the callbacks that the server announced no length.
        const qint64 total = length.isValid() ? length.toLongLong() : -1;
        // OnReceiveBegin comes once, just before the first OnReceive, and not at all for an empty
        // body.
        if (!receiveBegun) {
            receiveBegun = true;
            if (OnReceiveBegin)
                OnReceiveBegin(total);
        }
        if (OnReceive)
            OnReceive(written, total);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        activity();
        const qint64 before = written;
        drain();
        if (written != before)
            received();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, activity);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 done, qint64 total) {
        if (done > 0)
            activity();
        // An unknown or empty upload size is not reported, but bytes that went out have already
        // counted as activity above.
        if (total <= 0)
            return;
        if (!sendBegun) {
            sendBegun = true;
            if (OnSendBegin)
                OnSendBegin(total);
        }
        if (OnSend)
            OnSend(done, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.setInterval(PollInterval);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (reply->isFinished())
            return;
        // Cancellation is asked for before the time limit, so it wins when both apply in the same
        // tick.
        if (IsCancelled && IsCancelled()) {
            cancelled = true;
            reply->abort();
            return;
        }
        // A limit of 0 or less means no limit.
        const int limit = connectPhase ? FSettings.ConnectTimeout : FSettings.ReadTimeout;
        if (limit > 0 && quiet.elapsed() > limit) {
            timedOut = true;
            timedOutConnecting = connectPhase;
            reply->abort();
        }
    });
    poll.start();
    // A reply that has already finished would not emit finished again, and the loop would wait for
    // good. User input is held back during the wait, but timers and other events still run, so
    // other code can be entered from here.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    poll.stop();
    // The manager outlives this call while the lambda refers to a local counter, so the connection
    // must go before any of the throws below.
    QObject::disconnect(authConn);
    // Picks up bytes that arrived after the last readyRead. After an abort there is nothing worth
    // storing.
    if (!cancelled && !timedOut && !writeFailed) {
        const qint64 before = written;
        drain();
        if (written != before)
            received();
    }

    const QVariant lengthHeader = reply->header(QNetworkRequest::ContentLengthHeader);
    // A compressed body is announced by its packed size, but written counts unpacked bytes: 400
    // announced may become 1500 stored. The length is then set to -1, which turns off the
    // completeness test below.
    const bool encoded =
        !reply->rawHeader("Content-Encoding").isEmpty() && reply->rawHeader("Content-Encoding").toLower() != "identity";
    FLastContentLength = lengthHeader.isValid() && !encoded ? lengthHeader.toLongLong() : -1;
    FLastContentType = reply->rawHeader("Content-Type");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    // The order of these tests matters: an abort also leaves an error in the reply, so the causes
    // noted here must be looked at before the general error. Asking IsCancelled again catches a
    // cancellation after the last poll.
    if (cancelled || (IsCancelled && IsCancelled()))
        throw EHttpError(QStringLiteral("The request was cancelled"), failure);
    if (timedOut) {
        if (timedOutConnecting)
            throw EHttpError(QStringLiteral("Connection timed out: %1").arg(ShownAddress(URL)),
                             FSettings.Kind == HcSocketClient ? hEConnectionTimeout : hEUnKnown);
        throw EHttpError(QStringLiteral("Read timed out: %1").arg(ShownAddress(URL)), failure);
    }
    if (writeFailed)
        throw EHttpError(QStringLiteral("Cannot store the body of %1").arg(ShownAddress(URL)), hEUnKnown);
    // Tested before error(), because Qt reports such a status as an error too, and the caller
    // should get the number with a plain text.
    if (status >= 400)
        throw EHttpError(QStringLiteral("HTTP status %1 from %2").arg(status).arg(ShownAddress(URL)), failure, status);
    if (reply->error() != QNetworkReply::NoError)
        throw EHttpError(WithoutSecrets(reply->errorString(), url), failure, status);
    if (status == 0)
        throw EHttpError(QStringLiteral("No HTTP reply from %1").arg(ShownAddress(URL)), failure);
    // Catches a body that ended early: 1000 announced and 600 stored throws. What was already
    // written stays in the caller's sink.
    if (Op != TOp::Head && FLastContentLength >= 0 && written != FLastContentLength)
        throw EHttpError(QStringLiteral("Incomplete body from %1: %2 of %3 bytes")
                             .arg(ShownAddress(URL))
                             .arg(written)
                             .arg(FLastContentLength),
                         failure, status);

    if (Head) {
        // The raw header value, even for an encoded reply, unlike FLastContentLength.
        Head->ContentLength = lengthHeader.isValid() ? lengthHeader.toLongLong() : -1;
        Head->AcceptsRanges = reply->rawHeader("Accept-Ranges").toLower().contains("bytes");
    }
    if (Sink == &memory)
        memory.close();
    return memoryBytes;
}

qint64 THttpClient::Get(const QString& URL, QIODevice* Sink)
{
    // The count is a difference of positions: a sink at 500 that receives 200 bytes gives 200. The
    // sink must be non-null, open for writing, and advance its position as it is written.
    const qint64 before = Sink->pos();
    Run(TOp::Get, URL, Sink, nullptr, nullptr, nullptr);
    return Sink->pos() - before;
}

QByteArray THttpClient::Get(const QString& URL)
{
    return Run(TOp::Get, URL, nullptr, nullptr, nullptr, nullptr);
}

THttpHeadInfo THttpClient::Head(const QString& URL)
{
    THttpHeadInfo info;
    Run(TOp::Head, URL, nullptr, nullptr, nullptr, &info);
    return info;
}

QByteArray THttpClient::PostForm(const QString& URL, const TCoreHeaders& FormFields)
{
    return Run(TOp::Post, URL, nullptr, nullptr, &FormFields, nullptr);
}

QByteArray THttpClient::Post(const QString& URL, QIODevice* Body)
{
    return Run(TOp::Post, URL, nullptr, Body, nullptr, nullptr);
}

QString THttpClient::DecodeText(const QByteArray& Body) const
{
    // Uses the type left by the last request, so decode a body before this client sends another.
    // From text/html; charset="ISO-8859-1"; x=1 the steps below keep ISO-8859-1.
    const int at = FLastContentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = FLastContentType.mid(at + 8);
        const int end = name.indexOf(';');
        if (end >= 0)
            name.truncate(end);
        name = name.trimmed();
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData());
        // A character set Qt does not know falls through to UTF-8, as does a reply that names
        // none.
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    return QString::fromUtf8(Body);
}
