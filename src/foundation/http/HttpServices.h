#pragma once
// The request layer every conversation with a web service goes through.
//
// A caller makes a request for an address, adds query parameters, headers and form
// fields, sets its handlers, ties it to the object that waits for it and starts it.
// The request runs on a thread of its own; its handlers run on the UI thread. Cancel
// (or the death of the waiting object) silences every handler. A process-wide group
// tracks the running requests so that they can all be cancelled at shutdown.

#include <QBuffer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "foundation/http/HttpClient.h"
#include "foundation/http/HttpTypes.h"

class QThread;
class TProxyOption;

// ---------------------------------------------------------------- proxy settings

// Publishes new process-wide proxy settings and picks the client that follows from
// them: the socket client for a SOCKS proxy, the plain HTTP client otherwise. Requests
// take a snapshot when they start; running ones keep theirs.
void SetGlobalProxyParams(const TProxyParams& Params);
// The current settings (none until set) and client kind.
std::shared_ptr<const TProxyParams> GlobalProxyParams();
THttpClientKind GlobalHttpClientKind();
// The five proxy values of the settings store, and storing them back. The password is
// stored enciphered; a clear one of an older file is read as it is.
TProxyParams ReadProxyParams(TProxyOption& Options);
void WriteProxyParams(TProxyOption& Options, const TProxyParams& Params);

// ---------------------------------------------------------------- routines

class THttpService {
public:
    // Replaces the value of the entry named Header (ASCII case ignored) or appends one.
    static void AddHeaders(TCoreHeaders& Headers, const QString& Header, const QString& Value);
    // name=value pairs joined by "&", the values percent-encoded.
    static QString HeaderToURL(const TCoreHeaders& Headers);
    // UTF-8 percent-encoding that keeps unreserved characters and existing "%XX" escapes.
    static QString URLEncode(const QString& Value);

    // Client settings as the two clients build them (the global proxy when Proxy is null).
    static THttpClientSettings SocketClientSettings(const TCoreHeaders& Headers,
                                                    std::shared_ptr<const TProxyParams> Proxy = {});
    static THttpClientSettings HttpClientSettings(const TCoreHeaders& Headers,
                                                  std::shared_ptr<const TProxyParams> Proxy = {});

    // GET through the given proxy settings; the body, or empty text on any error.
    static QString TestProxy(const TProxyParams& ProxyInfo, const QString& URL);
    // Whether a TCP connection to Address:Port opens within 400 ms.
    static bool TestSocket(const QString& Address, int Port);
    // TestSocket for the host and port written in URL; false when it names no port.
    static bool TestSockteByURL(const QString& URL);
    static bool IsNetworkConnected() { return true; }

    // Blocking calls on the caller's thread through the socket client and the global
    // proxy; they raise EHttpError.
    static QString HttpGet(const QString& URL, const TCoreHeaders& Headers = {});
    static void HttpGet(const QString& URL, QIODevice* Stream, const TCoreHeaders& Headers = {});
    static QString HttpPost(const QString& URL, QIODevice* Stream, const TCoreHeaders& Headers = {});
    static QString HttpPost(const QString& URL, const QString& Source, const TCoreHeaders& Headers = {});

    // The path in Folder under which a file named by a server is saved: only the base
    // name of ServerName is kept, so it can never point outside Folder.
    static QString SavePathForServerName(const QString& Folder, const QString& ServerName);
};

// Error texts of the request errors (all empty).
class THttpErrorHandler {
public:
    QString GetErrorString(THttpError Error) const;
};
THttpErrorHandler* HttpErrorHandler();

// ---------------------------------------------------------------- requests

class TBaseRequest : public QObject {
    Q_OBJECT
public:
    // AOwner is not used: a request belongs to nobody but itself (see AutoRelease).
    explicit TBaseRequest(QObject* AOwner = nullptr);
    TBaseRequest(QObject* AOwner, const QString& AURL);
    ~TBaseRequest() override;

    QString URL;
    TRequestMode RequestMode = dmAsynchronous;
    bool AutoRelease = true; // freed once its thread has ended

    bool IsWorking() const { return FState->Working; }
    bool IsCancel() const { return FState->Cancelled; }

    void AddParameter(const QString& Key, const QString& Value);
    void AddHeader(const QString& Header, const QString& Value);
    void AddFormHeader(const QString& Header, const QString& Value, TFormHeaderType FormType);
    // The object that waits for the result: when it is destroyed the request is
    // cancelled. nullptr forgets it.
    void AddFreeNotifySelf(QObject* Component);
    QObject* OwnerComponent() const { return FOwnerComponent; }

    const TCoreHeaders& Parameters() const { return FParameters; }
    const TCoreHeaders& Headers() const { return FHeaders; }
    const TCoreHeaders& FormHeaders() const { return FFormHeaders; }
    // URL with the query parameters appended.
    QString FullURL() const;

    void Start();
    // Flags the request and returns at once: nothing is reported afterwards; the
    // worker aborts the transfer and frees its own objects.
    void Cancel();
    // Waits (up to Msecs, -1 for ever) for the worker thread to end; true when none runs.
    bool WaitForThread(int Msecs);

protected:
    virtual void Execute() = 0;
    virtual void DoCancel() {}

    // Runs Proc on the UI thread unless the request is cancelled: at once in
    // dmSynchronize mode or on the UI thread, otherwise queued while the worker waits.
    void Report(const std::function<void()>& Proc);
    void SetWorking(bool Value) { FState->Working = Value; }
    // Cancels and waits for the worker: the destructor of every concrete request calls
    // it first, before the members the worker uses go away.
    void StopWorker()
    {
        Cancel();
        WaitForThread(-1);
    }
    // The client kind and proxy taken when the request started.
    THttpClientKind ClientKind() const { return FClientKind; }
    std::shared_ptr<const TProxyParams> ProxySnapshot() const { return FProxy; }
    // A client of this request's kind, with its headers and proxy, wired to its cancel
    // flag (the socket client with 8000 ms to connect and 60000 ms of silence at most).
    std::unique_ptr<THttpClient> MakeClient() const;

private:
    struct TState {
        std::atomic<bool> Cancelled{false};
        std::atomic<bool> Working{false};
    };
    void ThreadFinished();
    void RunExecute();

    std::shared_ptr<TState> FState = std::make_shared<TState>();
    TCoreHeaders FParameters;
    TCoreHeaders FHeaders;
    TCoreHeaders FFormHeaders;
    QPointer<QObject> FOwnerComponent;
    QMetaObject::Connection FOwnerConnection;
    QThread* FThread = nullptr;
    THttpClientKind FClientKind = HcHttpClient;
    std::shared_ptr<const TProxyParams> FProxy;
};

// A text request: GET, or POST of a multipart form.
class THttpRequest : public TBaseRequest {
    Q_OBJECT
public:
    explicit THttpRequest(QObject* AOwner = nullptr);
    explicit THttpRequest(const QString& AURL);
    THttpRequest(QObject* AOwner, const QString& AURL);
    ~THttpRequest() override;

    THttpMethod Method = HmGET;
    std::function<void(THttpRequest* Sender, const QString& Text)> OnLoadSuccess;
    std::function<void(THttpRequest* Sender, THttpError Error)> OnLoadFailed;
    std::function<void(const QString& Text)> SuccessProc;
    std::function<void(THttpError Error)> FailProc;

protected:
    void Execute() override;
    void DoCancel() override;
    virtual void FreeClients();

    // Used only on the worker thread.
    std::unique_ptr<THttpClient> FClient;

private:
    void ReportSuccess(const QString& Text);
    void ReportFailure(THttpError Error);
};

// The process-wide list of running requests; touched on the UI thread only.
class TNetworkServiceGroup : public QObject {
    Q_OBJECT
public:
    ~TNetworkServiceGroup() override;
    void Add(TBaseRequest* Request);
    void Remove(TBaseRequest* Request);
    bool Contains(TBaseRequest* Request) const;
    QList<TBaseRequest*> Requests() const;
    // Cancels every request of the list.
    void AbortAllRequest();

private:
    QList<QPointer<TBaseRequest>> FList;
};
TNetworkServiceGroup* NetworkServiceGroup();

// ---------------------------------------------------------------- downloads and uploads

// A request that reports progress, completion and failure.
class TDownloader : public TBaseRequest {
    Q_OBJECT
public:
    explicit TDownloader(QObject* AOwner = nullptr);
    TDownloader(QObject* AOwner, const QString& AURL);

    TDownloaderSaveType DownloaderSaveType() const { return FSaveType; }
    void SetDownloaderSaveType(TDownloaderSaveType Value) { DoSetDownloaderSaveType(Value); }
    bool AutoRename = true;
    TServiceWorkMode WorkMode() const { return FWorkMode; }
    qint64 TotalBytes() const { return FTotalBytes; }

    std::function<void(TDownloader* Sender, int Percent, qint64 Speed)> OnProgress;
    std::function<void(TDownloader* Sender)> OnComplete;
    std::function<void(TDownloader* Sender)> OnFailed;
    std::function<void(int Percent, qint64 Speed)> OnProgressProc;
    std::function<void()> OnCompleteProc;
    std::function<void()> OnFailedProc;

protected:
    void Execute() override { Download(); }
    void DoCancel() override;
    virtual void Download() = 0;
    virtual void DoSetDownloaderSaveType(TDownloaderSaveType Value) { FSaveType = Value; }

    void ReportProgress(int Percent, qint64 Speed);
    void ReportComplete();
    void ReportFailed();

    TDownloaderSaveType FSaveType = dmMemoryCache;
    TServiceWorkMode FWorkMode = wmRead;
    std::atomic<qint64> FTotalBytes{0};
    qint64 FLastWorkCount = 0;
    qint64 FLastTicks = 0;
};

// A transfer over the client of the request's kind.
class THttpDownloader : public TDownloader {
    Q_OBJECT
public:
    using TDownloader::TDownloader;
    ~THttpDownloader() override;

    // The most bytes a body collected in memory may have (0: no limit). A body that grows
    // past it, announced or not, stops arriving there and the transfer fails.
    qint64 MaxSize = 0;

protected:
    void Download() override;
    // Runs Body between InitClient and FreeClient and reports completion or failure
    // (failure at once for an empty URL).
    void Transfer(const std::function<void()>& Body);
    virtual void InitClient();
    virtual void FreeClient();
    virtual void SaveResult() {}
    virtual std::unique_ptr<QIODevice> CreateStream();
    // Checks the stream after the body has arrived (a file's size against what the
    // server announced); raises on a mismatch.
    virtual void FinishStream() {}

    void WorkBegin(TServiceWorkMode Direction, qint64 Total);
    void Work(TServiceWorkMode Direction, qint64 Count, qint64 Total);

    // Worker-thread objects.
    std::unique_ptr<THttpClient> FClient;
    std::unique_ptr<QIODevice> FStream;
    int FPreviousPercent = -1;
};

// Downloads into memory; the body stays readable until the downloader is freed.
class TMemoryDownload : public THttpDownloader {
    Q_OBJECT
public:
    explicit TMemoryDownload(QObject* AOwner = nullptr);
    TMemoryDownload(QObject* AOwner, const QString& AURL);
    ~TMemoryDownload() override { StopWorker(); }
    // The body (read it in the completion handler).
    QBuffer* MemoryStream() const { return qobject_cast<QBuffer*>(FStream.get()); }
    QByteArray Data() const;

protected:
    void DoSetDownloaderSaveType(TDownloaderSaveType) override { FSaveType = dmMemoryCache; }
};

// Downloads into SavePath: collected in memory and saved at the end, or written into
// the file as it arrives (dmImmediatelySave).
class TFileDownloader : public THttpDownloader {
    Q_OBJECT
public:
    explicit TFileDownloader(QObject* AOwner = nullptr);
    TFileDownloader(QObject* AOwner, const QString& AURL);
    ~TFileDownloader() override { StopWorker(); }
    QString SavePath;

    // The first "D/N(n)E" naming no existing file.
    static QString AdjustSavePath(const QString& Path);

protected:
    std::unique_ptr<QIODevice> CreateStream() override;
    void SaveResult() override;
    void FinishStream() override;
    void FreeClient() override;

private:
    qint64 FExpectedLength = -1; // announced by HEAD for a pre-sized file
};

// POSTs its form fields as a multipart form; the reply body goes into Response.
class TFileUploader : public THttpDownloader {
    Q_OBJECT
public:
    explicit TFileUploader(QObject* AOwner = nullptr);
    TFileUploader(QObject* AOwner, const QString& AURL);
    ~TFileUploader() override { StopWorker(); }
    QString Response;

protected:
    void Download() override;
    void DoSetDownloaderSaveType(TDownloaderSaveType) override { FSaveType = dmMemoryCache; }
};

// ---------------------------------------------------------------- proxy test

// Tests proxy settings on a thread of its own and reports the reply on the UI thread;
// frees itself afterwards.
class TTestProxy : public QObject {
    Q_OBJECT
public:
    explicit TTestProxy(QObject* AOwner = nullptr);
    ~TTestProxy() override;

    TProxyParams ProxyParams;
    QString URL;
    std::function<void(const QString& Reply)> SuccessProc;
    // The object that waits for the result: when it is destroyed nothing is reported.
    void SetObserver(QObject* Observer);

    void Start();

private:
    QPointer<QObject> FObserver;
    QThread* FThread = nullptr;
    QString FReply;
};
