#pragma once
// A fixture that runs one local test server per test suite and resets the process-wide
// proxy settings and trusted certificates before each test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "foundation/http/HttpServices.h"
#include "support/TestServer.h"

namespace vantplex::test {

// Runs the UI thread's events until Done() holds or Msecs pass; returns Done().
inline bool WaitUntil(const std::function<bool()>& Done, int Msecs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > Msecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// Runs the UI thread's events for Msecs.
inline void PumpEvents(int Msecs)
{
    WaitUntil([] { return false; }, Msecs);
}

class NetworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Server = new TTestServer; }
    static void TearDownTestSuite()
    {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Server && Server->IsRunning()) << (Server ? Server->Error() : QString()).toStdString();
        SetGlobalProxyParams(TProxyParams{});
        SetTestTrustedCertificates({});
    }
    void TearDown() override
    {
        NetworkServiceGroup()->AbortAllRequest();
        WaitUntil([] { return NetworkServiceGroup()->Requests().isEmpty(); }, 5000);
    }

    TProxyParams HttpProxy() const
    {
        TProxyParams p;
        p.ProxyType = PtHttpProxy;
        p.IpAddress = QStringLiteral("127.0.0.1");
        p.Port = Server->Proxy;
        p.UserName = Server->ProxyUser;
        p.Password = Server->ProxyPassword;
        return p;
    }
    TProxyParams SocksProxy() const
    {
        TProxyParams p = HttpProxy();
        p.ProxyType = PtSocksProxy;
        p.Port = Server->Socks;
        return p;
    }
    void TrustServerCertificate() const { SetTestTrustedCertificates(QSslCertificate::fromPath(Server->CertPath)); }

    inline static TTestServer* Server = nullptr;
};

// The bytes the server's /bytes endpoint sends.
inline QByteArray Pattern(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 7 + 3) % 256);
    return out;
}

inline QJsonObject Json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The value of a header in an /echo reply ("" when absent).
inline QString EchoHeader(const QJsonObject& echo, const QString& name)
{
    for (const QJsonValue& pair : echo.value("headers").toArray()) {
        const QJsonArray kv = pair.toArray();
        if (kv.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return kv.at(1).toString();
    }
    return {};
}

inline bool OnUiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What a text request reported.
struct TOutcome {
    bool Succeeded = false;
    bool Failed = false;
    QString Text;
    THttpError Error = hEUnKnown;
    bool OnUi = true;
    QStringList Order;
    bool Done() const { return Succeeded || Failed; }
};

// Hooks every handler of Request to Out.
inline void Watch(THttpRequest* Request, TOutcome& Out)
{
    Request->OnLoadSuccess = [&Out](THttpRequest*, const QString&) {
        Out.Order << "event";
        Out.OnUi = Out.OnUi && OnUiThread();
    };
    Request->SuccessProc = [&Out](const QString& text) {
        Out.Order << "proc";
        Out.OnUi = Out.OnUi && OnUiThread();
        Out.Text = text;
        Out.Succeeded = true;
    };
    Request->OnLoadFailed = [&Out](THttpRequest*, THttpError) { Out.Order << "failevent"; };
    Request->FailProc = [&Out](THttpError e) {
        Out.OnUi = Out.OnUi && OnUiThread();
        Out.Error = e;
        Out.Failed = true;
    };
}

// Starts a GET of URL and waits (up to Msecs) for its report.
inline TOutcome Fetch(const QString& URL, const TCoreHeaders& Headers = {}, int Msecs = 20000)
{
    TOutcome out;
    auto* r = new THttpRequest(URL);
    for (const TCoreHeader& h : Headers)
        r->AddHeader(h.Header, h.Value);
    Watch(r, out);
    r->Start();
    WaitUntil([&] { return out.Done(); }, Msecs);
    return out;
}

} // namespace vantplex::test
