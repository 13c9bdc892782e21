/*
 * Runs HTTP requests for a Qt application: it keeps the process-wide proxy choice, builds clients
 * from it and carries a request from Start through a worker thread to handlers on the UI thread.
 * Start enters the request in a registry, copies the proxy and client kind under a mutex and runs
 * Execute, whose results come back through Report. A cancelled flag, shared by the request, its
 * client and its queued handlers, ends the transfer and silences later reports. ThreadFinished
 * then takes the request off the registry and may free it. Blocking helpers for single transfers
 * and proxy tests stand beside this path.
 */
#include "foundation/http/HttpServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkProxy>
#include <QSemaphore>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include "foundation/settings/BaseOption.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"

// ---------------------------------------------------------------- proxy settings

namespace {

// Guards g_proxy and g_clientKind together; they describe one setting and must be read and written
// as a pair.
QMutex g_proxyMutex;
// The pointed-to value is never changed, only replaced, so a request can go on using its copy of
// the pointer without the lock.
std::shared_ptr<const TProxyParams> g_proxy;
THttpClientKind g_clientKind = HcHttpClient;

// Connect and read time-outs of the socket client as its builder makes it, and as the
// requests, downloads and uploads set them.
constexpr int BuilderConnectTimeout = 5000;
constexpr int BuilderReadTimeout = 10000;
// MakeClient puts this pair over the builder's for a socket client; the static HttpGet and
// HttpPost keep the builder's pair.
constexpr int RequestConnectTimeout = 8000;
constexpr int RequestReadTimeout = 60000;
// The plain HTTP client sets none of its own; these are the platform's defaults.
constexpr int HttpClientConnectTimeout = 60000;
constexpr int HttpClientReadTimeout = 60000;
// Milliseconds, as waitForConnected takes them.
constexpr int TestSocketTimeout = 400;

// Without an application object there is no event loop to post to, so the answer is true and
// Report calls the handler directly.
bool OnUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

// The copy is made before the lock is taken, which keeps the locked part short. Requests already
// started keep the snapshot they hold; only later ones see the new proxy. A SOCKS proxy also
// switches the process to the socket client, the only kind that can use one.
void SetGlobalProxyParams(const TProxyParams& Params)
{
    auto snapshot = std::make_shared<const TProxyParams>(Params);
    QMutexLocker lock(&g_proxyMutex);
    g_proxy = std::move(snapshot);
    g_clientKind = Params.ProxyType == PtSocksProxy ? HcSocketClient : HcHttpClient;
}

std::shared_ptr<const TProxyParams> GlobalProxyParams()
{
    QMutexLocker lock(&g_proxyMutex);
    return g_proxy;
}

THttpClientKind GlobalHttpClientKind()
{
    QMutexLocker lock(&g_proxyMutex);
    return g_clientKind;
}

namespace {

// The stored form of the proxy password: its UTF-8 bytes enciphered under the options key,
// in base64 (the cipher's bytes would not survive the settings file's text as they are).
QString EncipherProxyPassword(const QString& APassword)
{
    if (APassword.isEmpty())
        return QString();
    const std::optional<QByteArray> cipher =
        TDesUtil::EncryptBytes(APassword.toUtf8(), TKeyProvider::Key(TBuiltInKey::OptionsFile));
    // If enciphering fails the stored value is empty; the clear password is not written in its
    // place.
    return cipher ? QString::fromLatin1(cipher->toBase64()) : QString();
}

// The reverse; a value that is not this form (a clear password of an older file) is
// taken as it is.
QString DecipherProxyPassword(const QString& AStored)
{
    if (AStored.isEmpty())
        return QString();
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(AStored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = result.decoded;
    // Encoding the decoded bytes again must give the stored text exactly. A clear password of six
    // letters fails here, because padded base64 always has a length divisible by four.
    if (!result || decoded.isEmpty() || QString::fromLatin1(decoded.toBase64()) != AStored)
        return AStored;
    const std::optional<QByteArray> plain =
        TDesUtil::DecryptBytes(decoded, TKeyProvider::Key(TBuiltInKey::OptionsFile));
    // A clear password can look like base64 by chance. It is still returned unchanged if
    // deciphering fails or the result is not valid UTF-8.
    if (!plain)
        return AStored;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*plain);
    return utf8.hasError() ? AStored : text;
}

} // namespace

// The password is the only field that is transformed; WriteProxyParams applies the reverse, so the
// two must change together.
TProxyParams ReadProxyParams(TProxyOption& Options)
{
    TProxyParams p;
    p.ProxyType = Options.GetProxyType();
    p.IpAddress = Options.GetProxyAddress();
    p.Port = Options.GetProxyProt();
    p.UserName = Options.GetProxyUserName();
    p.Password = DecipherProxyPassword(Options.GetProxyPassword());
    return p;
}

void WriteProxyParams(TProxyOption& Options, const TProxyParams& Params)
{
    Options.SetProxyType(Params.ProxyType);
    Options.SetProxyAddress(Params.IpAddress);
    Options.SetProxyProt(Params.Port);
    Options.SetProxyUserName(Params.UserName);
    Options.SetProxyPassword(EncipherProxyPassword(Params.Password));
}

// ---------------------------------------------------------------- routines

void THttpService::AddHeaders(TCoreHeaders& Headers, const QString& Header, const QString& Value)
{
    // Names match without regard to case, and a match keeps its place and its first spelling while
    // the value is replaced. Parameters and form fields come through here too, so "id" and "ID"
    // are one parameter.
    for (TCoreHeader& h : Headers) {
        if (h.Header.compare(Header, Qt::CaseInsensitive) == 0) {
            h.Value = Value;
            return;
        }
    }
    Headers.append({Header, Value});
}

// Joins the pairs in list order: a = "x y" and b = "1" give "a=x%20y&b=1". Only the values are
// encoded; the names go in as given.
QString THttpService::HeaderToURL(const TCoreHeaders& Headers)
{
    QStringList pairs;
    for (const TCoreHeader& h : Headers)
        pairs.append(h.Header + '=' + URLEncode(h.Value));
    return pairs.join('&');
}

// Percent-encodes the UTF-8 bytes of Value, so "é" becomes "%C3%A9" and a space "%20".
QString THttpService::URLEncode(const QString& Value)
{
    static const char Hex[] = "0123456789ABCDEF";
    const QByteArray bytes = Value.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // A percent sign followed by two hex digits counts as already encoded and is kept, so
        // "a%2Fb" is not encoded twice. In "50%" no digits follow, and the sign becomes "%25". The
        // uchar casts are needed because isxdigit is undefined for negative char values.
        if (c == '%' && i + 2 < bytes.size() && isxdigit(uchar(bytes[i + 1])) && isxdigit(uchar(bytes[i + 2]))) {
            out.append(bytes.mid(i, 3));
            i += 2;
        } else if (isalnum(uchar(c)) && uchar(c) < 0x80) {
            out.append(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out.append(c);
        } else {
            out.append('%');
            out.append(Hex[uchar(c) >> 4]);
            out.append(Hex[uchar(c) & 0x0F]);
        }
    }
    return QString::fromLatin1(out);
}

namespace {
THttpClientSettings ClientSettings(THttpClientKind kind, const TCoreHeaders& headers,
                                   std::shared_ptr<const TProxyParams> proxy, int connectTimeout, int readTimeout)
{
    THttpClientSettings s;
    s.Kind = kind;
    s.Headers = headers;
    // A null proxy means the global one at the moment of this call. MakeClient has to undo this
    // for a request that was started without a proxy.
    s.Proxy = proxy ? std::move(proxy) : GlobalProxyParams();
    s.ConnectTimeout = connectTimeout;
    s.ReadTimeout = readTimeout;
    return s;
}
} // namespace

THttpClientSettings THttpService::SocketClientSettings(const TCoreHeaders& Headers,
                                                       std::shared_ptr<const TProxyParams> Proxy)
{
    return ClientSettings(HcSocketClient, Headers, std::move(Proxy), BuilderConnectTimeout, BuilderReadTimeout);
}

THttpClientSettings THttpService::HttpClientSettings(const TCoreHeaders& Headers,
                                                     std::shared_ptr<const TProxyParams> Proxy)
{
    return ClientSettings(HcHttpClient, Headers, std::move(Proxy), HttpClientConnectTimeout, HttpClientReadTimeout);
}

// Gives the proxy to the client directly, so the global setting is neither used nor changed.
// Failure of any kind yields an empty string, which a caller cannot tell from an empty reply.
QString THttpService::TestProxy(const TProxyParams& ProxyInfo, const QString& URL)
{
    if (ProxyInfo.ProxyType == PtNone)
        return {};
    try {
        auto proxy = std::make_shared<const TProxyParams>(ProxyInfo);
        THttpClient client(ProxyInfo.ProxyType == PtSocksProxy ? SocketClientSettings({}, proxy)
                                                               : HttpClientSettings({}, proxy));
        const QByteArray body = client.Get(URL);
        return client.DecodeText(body);
    } catch (...) {
        return {};
    }
}

bool THttpService::TestSocket(const QString& Address, int Port)
{
    try {
        // Checked before the cast to quint16, which would turn 65537 into port 1.
        if (Port <= 0 || Port > 0xFFFF)
            return false;
        QTcpSocket socket;
        // Tests the address directly, even if the application has a default proxy set.
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(Address, quint16(Port));
        const bool connected = socket.waitForConnected(TestSocketTimeout);
        socket.abort();
        return connected;
    } catch (...) {
        return false;
    }
}

bool THttpService::TestSockteByURL(const QString& URL)
{
    const QUrl url(URL);
    // QUrl::port() is -1 when the address names no port. No default is assumed for the scheme, so
    // such an address gives false.
    if (!url.isValid() || url.host().isEmpty() || url.port() < 0)
        return false;
    return TestSocket(url.host(), url.port());
}

// Blocks the caller and lets errors through as exceptions. It takes the socket client whatever the
// global kind is. The body must be decoded by the same client, which remembers the charset of its
// last reply.
QString THttpService::HttpGet(const QString& URL, const TCoreHeaders& Headers)
{
    THttpClient client(SocketClientSettings(Headers));
    const QByteArray body = client.Get(URL);
    return client.DecodeText(body);
}

void THttpService::HttpGet(const QString& URL, QIODevice* Stream, const TCoreHeaders& Headers)
{
    THttpClient client(SocketClientSettings(Headers));
    client.Get(URL, Stream);
}

QString THttpService::HttpPost(const QString& URL, QIODevice* Stream, const TCoreHeaders& Headers)
{
    THttpClient client(SocketClientSettings(Headers));
    const QByteArray body = client.Post(URL, Stream);
    return client.DecodeText(body);
}

QString THttpService::HttpPost(const QString& URL, const QString& Source, const TCoreHeaders& Headers)
{
    // QBuffer works on this array without owning it, so the array is declared first and outlives
    // the buffer.
    QByteArray bytes = Source.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return HttpPost(URL, &buffer, Headers);
}

// Only the last part of the server's name is used, so the result stays directly in Folder:
// "..\dir\a.txt" gives "a.txt". A name that ends in a slash leaves nothing and becomes "download".
QString THttpService::SavePathForServerName(const QString& Folder, const QString& ServerName)
{
    QString name = ServerName;
    name.replace('\\', '/');
    name = name.mid(name.lastIndexOf('/') + 1).trimmed();
    // Must come before the test for dots: a null character between two dots would hide the name
    // "..".
    name.remove(QChar(0));
    if (name.isEmpty() || name == "." || name == "..")
        name = QStringLiteral("download");
    QString folder = QDir::fromNativeSeparators(Folder);
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder + name;
}

QString THttpErrorHandler::GetErrorString(THttpError) const
{
    return {};
}

THttpErrorHandler* HttpErrorHandler()
{
    // Created on the first call and kept for the life of the process; callers must not delete it.
    static THttpErrorHandler handler;
    return &handler;
}

// ---------------------------------------------------------------- request base

TBaseRequest::TBaseRequest(QObject*) : QObject(nullptr)
{
}

// AOwner does not become the QObject parent, so the death of the owner does not free the request.
// AddFreeNotifySelf ties a request to a component.
TBaseRequest::TBaseRequest(QObject* AOwner, const QString& AURL) : TBaseRequest(AOwner)
{
    URL = AURL;
}

TBaseRequest::~TBaseRequest()
{
    // Whoever frees a running request gets silence: the worker sees the flag, stops
    // waiting for the UI thread and ends.
    FState->Cancelled = true;
    // The finished signal can no longer reach ThreadFinished once this object is gone, so the
    // thread is deleted here.
    if (FThread) {
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
}

void TBaseRequest::AddParameter(const QString& Key, const QString& Value)
{
    THttpService::AddHeaders(FParameters, Key, Value);
}

void TBaseRequest::AddHeader(const QString& Header, const QString& Value)
{
    THttpService::AddHeaders(FHeaders, Header, Value);
}

void TBaseRequest::AddFormHeader(const QString& Header, const QString& Value, TFormHeaderType FormType)
{
    // The suffix is part of the stored name, so a text field and a file field of the same name can
    // stand side by side.
    THttpService::AddHeaders(FFormHeaders, Header + (FormType == FhFile ? "#File" : "#Text"), Value);
}

// Cancels the request when Component is destroyed. Only one component is watched at a time: a new
// one replaces the old, and null ends the watch.
void TBaseRequest::AddFreeNotifySelf(QObject* Component)
{
    if (FOwnerConnection)
        disconnect(FOwnerConnection);
    FOwnerComponent = Component;
    if (Component)
        FOwnerConnection = connect(Component, &QObject::destroyed, this, [this] { Cancel(); });
}

QString TBaseRequest::FullURL() const
{
    if (FParameters.isEmpty())
        return URL;
    // "page?a=1" with the parameter b = 2 gives "page?a=1&b=2"; plain "page" gives "page?b=2".
    return URL + (URL.contains('?') ? '&' : '?') + THttpService::HeaderToURL(FParameters);
}

void TBaseRequest::Start()
{
    TNetworkServiceGroup* group = NetworkServiceGroup();
    if (!group->Contains(this))
        group->Add(this);
    if (IsWorking())
        return;
    // The settings this request works with, fixed now.
    {
        // Both values are read under one lock. Two calls to the global getters could pair an old
        // proxy with a new client kind.
        QMutexLocker lock(&g_proxyMutex);
        FProxy = g_proxy;
        FClientKind = g_clientKind;
    }
    // Runs on the caller's thread and returns when the transfer has ended. ThreadFinished, and
    // with it AutoRelease, belongs to the threaded run only.
    if (RequestMode == dmSynchronize) {
        RunExecute();
        return;
    }
    if (FThread) { // an earlier run whose end has not been handled yet
        FThread->wait();
        delete FThread;
    }
    // Set before the thread starts, so that a second Start right after this one finds the request
    // working and returns.
    SetWorking(true);
    FThread = QThread::create([this] { RunExecute(); });
    connect(FThread, &QThread::finished, this, &TBaseRequest::ThreadFinished);
    FThread->start();
}

void TBaseRequest::RunExecute()
{
    try {
        Execute();
    } catch (...) {
        // Execute reports its own failures; nothing may escape a worker thread.
    }
    SetWorking(false);
}

// Called through the event loop of the thread this object lives in, not on the worker. The
// finished signal comes shortly before the thread has really ended, hence the wait.
void TBaseRequest::ThreadFinished()
{
    if (FThread) {
        FThread->wait();
        FThread->deleteLater();
        FThread = nullptr;
    }
    NetworkServiceGroup()->Remove(this);
    if (AutoRelease)
        deleteLater();
}

// Does not wait for the worker, which stops when its client next polls the flag. The flag goes up
// first, so that a handler already queued by Report finds it set and is skipped.
void TBaseRequest::Cancel()
{
    FState->Cancelled = true;
    AddFreeNotifySelf(nullptr);
    DoCancel();
    SetWorking(false);
}

// True when there is no thread or it ended in time; false when Msecs ran out.
bool TBaseRequest::WaitForThread(int Msecs)
{
    return !FThread || FThread->wait(QDeadlineTimer(Msecs));
}

// Runs Proc on the UI thread and holds the worker until it is done. In synchronous mode, or when
// already on the UI thread, Proc is called directly, since waiting for a queued call there would
// block forever.
void TBaseRequest::Report(const std::function<void()>& Proc)
{
    if (FState->Cancelled)
        return;
    if (RequestMode == dmSynchronize || OnUiThread()) {
        Proc();
        return;
    }
    // The flag and the semaphore are shared, not reached through this object: the queued closure
    // may run after the request is gone. It then sees the flag and leaves Proc, which refers to
    // the request, alone.
    auto state = FState;
    auto done = std::make_shared<QSemaphore>(0);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state, done, Proc] {
            if (!state->Cancelled)
                Proc();
            done->release();
        },
        Qt::QueuedConnection);
    // Wait for the handler, but never for a request that has been cancelled meanwhile
    // (the UI thread may be waiting for this thread to end).
    while (!done->tryAcquire(1, 20))
        if (state->Cancelled)
            return;
}

std::unique_ptr<THttpClient> TBaseRequest::MakeClient() const
{
    THttpClientSettings settings = FClientKind == HcSocketClient ? THttpService::SocketClientSettings(FHeaders, FProxy)
                                                                 : THttpService::HttpClientSettings(FHeaders, FProxy);
    // Start found no proxy, but the builder filled in the current global one. Clearing it keeps
    // the request on the settings fixed at its start.
    if (!FProxy)
        settings.Proxy.reset();
    if (FClientKind == HcSocketClient) {
        settings.ConnectTimeout = RequestConnectTimeout;
        settings.ReadTimeout = RequestReadTimeout;
    }
    auto client = std::make_unique<THttpClient>(std::move(settings));
    // The client polls the shared flag and needs no pointer to the request.
    auto state = FState;
    client->IsCancelled = [state] { return state->Cancelled.load(); };
    return client;
}

// ---------------------------------------------------------------- text request

THttpRequest::THttpRequest(QObject* AOwner) : TBaseRequest(AOwner)
{
}

THttpRequest::THttpRequest(const QString& AURL) : THttpRequest(nullptr, AURL)
{
}

THttpRequest::THttpRequest(QObject* AOwner, const QString& AURL) : TBaseRequest(AOwner, AURL)
{
}

THttpRequest::~THttpRequest()
{
    // A running worker must be gone before its client is freed (base destructor waits
    // too, but by then this part of the object no longer exists).
    StopWorker();
}

// Each path frees the client before it reports, so the client dies on the thread that made it. A
// cancelled transfer raises and lands in a catch block, but ReportFailure then reaches nobody
// because Report checks the flag.
void THttpRequest::Execute()
{
    SetWorking(true);
    try {
        QString text;
        FClient = MakeClient();
        if (!IsCancel()) {
            if (Method == HmGET) {
                text = FClient->DecodeText(FClient->Get(FullURL()));
            } else if (!FormHeaders().isEmpty()) {
                text = FClient->DecodeText(FClient->PostForm(FullURL(), FormHeaders()));
            }
        }
        FreeClients();
        if (!IsCancel())
            ReportSuccess(text);
    } catch (const EHttpError& e) {
        FreeClients();
        ReportFailure(e.Error());
    } catch (...) {
        FreeClients();
        ReportFailure(hEUnKnown);
    }
    SetWorking(false);
}

void THttpRequest::FreeClients()
{
    FClient.reset();
}

void THttpRequest::DoCancel()
{
    OnLoadSuccess = nullptr;
    OnLoadFailed = nullptr;
    SuccessProc = nullptr;
    FailProc = nullptr;
}

// Text is captured by copy, since the worker may give up waiting and leave this call while the
// closure is still queued.
void THttpRequest::ReportSuccess(const QString& Text)
{
    Report([this, Text] {
        if (OnLoadSuccess)
            OnLoadSuccess(this, Text);
        if (SuccessProc)
            SuccessProc(Text);
    });
}

void THttpRequest::ReportFailure(THttpError Error)
{
    Report([this, Error] {
        if (OnLoadFailed)
            OnLoadFailed(this, Error);
        if (FailProc)
            FailProc(Error);
    });
}

// ---------------------------------------------------------------- registry

namespace {
TNetworkServiceGroup* g_group = nullptr;

void ShutdownRequests()
{
    delete g_group;
    g_group = nullptr;
}
} // namespace

// Made on first use, with no lock around the test. The clean-up is registered together with it and
// runs when the application object is destroyed.
TNetworkServiceGroup* NetworkServiceGroup()
{
    if (!g_group) {
        g_group = new TNetworkServiceGroup;
        // Cancel what still runs before the application object goes away.
        qAddPostRoutine(ShutdownRequests);
    }
    return g_group;
}

TNetworkServiceGroup::~TNetworkServiceGroup()
{
    // All requests are cancelled before the first wait, so they wind down side by side. Each wait
    // is limited to 5000 ms.
    AbortAllRequest();
    for (const QPointer<TBaseRequest>& r : FList)
        if (r)
            r->WaitForThread(5000);
}

void TNetworkServiceGroup::Add(TBaseRequest* Request)
{
    if (!Contains(Request))
        FList.append(Request);
}

void TNetworkServiceGroup::Remove(TBaseRequest* Request)
{
    // Also sweeps out entries whose request has been freed, because their QPointer has become
    // null.
    FList.removeIf([Request](const QPointer<TBaseRequest>& r) { return !r || r == Request; });
}

bool TNetworkServiceGroup::Contains(TBaseRequest* Request) const
{
    for (const QPointer<TBaseRequest>& r : FList)
        if (r == Request)
            return true;
    return false;
}

// Returns a copy without the freed requests, so a caller can loop over it while the registry
// changes.
QList<TBaseRequest*> TNetworkServiceGroup::Requests() const
{
    QList<TBaseRequest*> out;
    for (const QPointer<TBaseRequest>& r : FList)
        if (r)
            out.append(r);
    return out;
}

void TNetworkServiceGroup::AbortAllRequest()
{
    for (TBaseRequest* r : Requests())
        r->Cancel();
}

// ---------------------------------------------------------------- proxy test

TTestProxy::TTestProxy(QObject*) : QObject(nullptr)
{
}

// After a normal run the thread has already ended and the wait returns at once; when freed
// earlier, this blocks until the test is over.
TTestProxy::~TTestProxy()
{
    if (FThread) {
        FThread->wait();
        delete FThread;
    }
}

// When the observer dies only the handler is dropped; the test runs on and the object still frees
// itself.
void TTestProxy::SetObserver(QObject* Observer)
{
    FObserver = Observer;
    if (Observer)
        connect(Observer, &QObject::destroyed, this, [this] { SuccessProc = nullptr; });
}

// Good for one run: a second call is ignored, and the object deletes itself after the handler. It
// must therefore be created with new and not be touched after the result has come.
void TTestProxy::Start()
{
    if (FThread)
        return;
    // The worker gets copies, so later changes to ProxyParams or URL do not reach a running test.
    const TProxyParams params = ProxyParams;
    const QString url = URL;
    FThread = QThread::create([this, params, url] { FReply = THttpService::TestProxy(params, url); });
    // With this object as the context the handler runs on its own thread, after the worker has
    // written FReply, so the reply needs no lock.
    connect(FThread, &QThread::finished, this, [this] {
        if (SuccessProc)
            SuccessProc(FReply);
        deleteLater();
    });
    FThread->start();
}
