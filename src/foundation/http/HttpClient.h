#pragma once
// The transfer engine under the request layer: one HTTP client for one worker thread,
// built on Qt Network. A client is made, used and freed on the same thread; every
// call blocks that thread (running a local event loop) until the transfer ends.
//
// Two kinds of client serve the process (THttpClientKind): the plain HTTP client and
// the socket client, the only one that goes through a SOCKS proxy. They share this
// engine and differ in what callers can see: time-outs, user agent and progress.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/http/HttpTypes.h"

class QNetworkAccessManager;

// Everything a client is built from. ConnectTimeout is the time allowed until the
// request has gone out (TCP, proxy hand-shake and TLS included); ReadTimeout the longest
// silence after that. 0 means no limit.
struct THttpClientSettings {
    THttpClientKind Kind = HcHttpClient;
    std::shared_ptr<const TProxyParams> Proxy;
    TCoreHeaders Headers;
    int ConnectTimeout = 0;
    int ReadTimeout = 0;
};

// What a HEAD request learnt about a body.
struct THttpHeadInfo {
    qint64 ContentLength = -1;  // -1: not given
    bool AcceptsRanges = false; // the server can resume this address
};

class THttpClient {
public:
    explicit THttpClient(THttpClientSettings Settings);
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Polled while a transfer runs; true aborts it (the call then raises).
    std::function<bool()> IsCancelled;
    // The reply's head has arrived (downloads) or the body starts to go out (uploads);
    // Total is the announced size, -1 when unknown.
    std::function<void(qint64 Total)> OnReceiveBegin;
    std::function<void(qint64 Total)> OnSendBegin;
    // Bytes moved so far in each direction, with the announced total (-1 unknown).
    std::function<void(qint64 Done, qint64 Total)> OnReceive;
    std::function<void(qint64 Done, qint64 Total)> OnSend;

    // GET into Sink (written as the body arrives); returns the bytes written.
    qint64 Get(const QString& URL, QIODevice* Sink);
    QByteArray Get(const QString& URL);
    THttpHeadInfo Head(const QString& URL);
    // POST of a multipart form built from "name#Text" / "name#File" fields.
    QByteArray PostForm(const QString& URL, const TCoreHeaders& FormFields);
    // POST of a plain body (Content-Type from the headers, else form-urlencoded).
    QByteArray Post(const QString& URL, QIODevice* Body);

    // The body's announced length of the last reply (-1 when not given).
    qint64 LastContentLength() const { return FLastContentLength; }
    // The text of a body, decoded by the charset the last reply named (UTF-8 otherwise).
    QString DecodeText(const QByteArray& Body) const;

    // Address as error messages show it: without its query, fragment and user
    // information, which may carry a token or a password.
    static QString ShownAddress(const QString& URL);

    // The user agent the plain HTTP client always sends.
    static const char* const HttpClientUserAgent;
    // The socket client's defaults, replaced by the caller's own headers.
    static const char* const SocketClientUserAgent;
    static const char* const SocketClientAccept;

private:
    enum class TOp { Get, Head, Post };
    QByteArray Run(TOp Op, const QString& URL, QIODevice* Sink, QIODevice* Body, const TCoreHeaders* FormFields,
                   THttpHeadInfo* Head);
    QNetworkAccessManager* Manager();

    THttpClientSettings FSettings;
    std::unique_ptr<QNetworkAccessManager> FManager;
    qint64 FLastContentLength = -1;
    QByteArray FLastContentType;
};

// Certificates that TLS connections trust besides the system's. For tests only: they
// trust the certificate of their local server through this and nothing else does.
void SetTestTrustedCertificates(const QList<QSslCertificate>& Certificates);
