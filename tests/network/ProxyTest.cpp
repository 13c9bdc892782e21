// Proxies, the client choice that follows from them, TLS verification, the proxy and
// socket tests with their time limits, and the blocking calls.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include "foundation/settings/AppOption.h"
#include "foundation/settings/BaseOption.h"
#include "network/NetworkFixture.h"

using namespace vantplex::test;

namespace {

// Each test sets the process-wide proxy or trusted certificates, calls the local server, and
// judges the result from two sides: what the caller received, and how far the server's counters
// moved. One server lives for the whole suite, so a counter is read before the action and compared
// with that value, not with a fixed number. SetUp in the base fixture clears the global proxy and
// the certificates, so a test may leave those changed. It does not touch the stored application
// options, so the tests that write them put them back themselves.
class ProxyTest : public NetworkTest {};

} // namespace

TEST_F(ProxyTest, ClientKindFollowsTheProxyType)
{
    EXPECT_EQ(GlobalHttpClientKind(), HcHttpClient);
    SetGlobalProxyParams(SocksProxy());
    EXPECT_EQ(GlobalHttpClientKind(), HcSocketClient);
    // The port is checked as well as the client kind, because the kind alone would not show that
    // the other fields were taken over.
    EXPECT_EQ(GlobalProxyParams()->Port, Server->Socks);
    SetGlobalProxyParams(HttpProxy());
    EXPECT_EQ(GlobalHttpClientKind(), HcHttpClient);
    SetGlobalProxyParams(TProxyParams{});
    EXPECT_EQ(GlobalHttpClientKind(), HcHttpClient);

    TProxyParams copy;
    copy.Assign(HttpProxy());
    EXPECT_EQ(copy, HttpProxy());
}

TEST_F(ProxyTest, StoredProxySettingsDriveTheRequests)
{
    TProxyOption& options = GetAppOption().Proxy();
    EXPECT_EQ(ReadProxyParams(options), TProxyParams{});
    WriteProxyParams(options, SocksProxy());
    EXPECT_EQ(options.GetProxyProt(), Server->Socks);
    EXPECT_EQ(ReadProxyParams(options), SocksProxy());

    // Storing the settings does not apply them: requests follow the global parameters, so the
    // stored values are read back and set here.
    SetGlobalProxyParams(ReadProxyParams(options));
    const int before = Server->Stat("socks_connections");
    ASSERT_TRUE(Fetch(Server->HttpUrl("/echo")).Succeeded);
    EXPECT_EQ(Server->Stat("socks_connections"), before + 1);
    // The fixture does not reset the stored options. SOCKS settings left here would break the
    // check for defaults at the top of this test when it runs again in the same process.
    WriteProxyParams(options, TProxyParams{});
}

TEST_F(ProxyTest, TheStoredPasswordIsEncipheredAndAClearOneOfAnOlderFileIsReadAsItIs)
{
    TProxyOption& options = GetAppOption().Proxy();
    for (const QString& password :
         {QStringLiteral("pa55"), QStringLiteral("密码 (x)"), QStringLiteral("abcdefgh12345678")}) {
        TProxyParams params = SocksProxy();
        params.Password = password;
        WriteProxyParams(options, params);
        EXPECT_NE(options.GetProxyPassword(), password);
        // Being different is not enough: a value that merely wraps the password in other text
        // would pass the check above and still show it.
        EXPECT_FALSE(options.GetProxyPassword().contains(password));
        EXPECT_EQ(ReadProxyParams(options).Password, password);
    }
    // Clear values an older file may hold, base64-like ones included.
    for (const QString& clear :
         {QStringLiteral("pa55"), QStringLiteral("QUJDREVGR0g="), QStringLiteral("AAAAAAAAAAA=")}) {
        // The setter is called directly, past WriteProxyParams, so the option holds the text
        // exactly as given. Reading must then recognise that it was not enciphered and return it
        // unchanged.
        options.SetProxyPassword(clear);
        EXPECT_EQ(ReadProxyParams(options).Password, clear);
    }
    WriteProxyParams(options, TProxyParams{});
    EXPECT_EQ(options.GetProxyPassword(), QString());
}

TEST_F(ProxyTest, HttpProxyWithBasicAuthCarriesRequests)
{
    SetGlobalProxyParams(HttpProxy());
    const int before = Server->Stat("proxy_requests");
    const TOutcome res = Fetch(Server->HttpUrl("/echo?via=proxy"));
    ASSERT_TRUE(res.Succeeded);
    EXPECT_EQ(Json(res.Text).value("query").toString(), "via=proxy");
    // An HTTP proxy keeps the HcHttpClient kind, so the default agent seen by the server is that
    // client's and not the socket client's.
    EXPECT_EQ(EchoHeader(Json(res.Text), "User-Agent"), THttpClient::HttpClientUserAgent);
    EXPECT_EQ(Server->Stat("proxy_requests"), before + 1);

    // HTTPS goes through the same proxy as a tunnel.
    TrustServerCertificate();
    const TOutcome tls = Fetch(Server->HttpsUrl("/echo?via=tunnel"));
    ASSERT_TRUE(tls.Succeeded);
    EXPECT_EQ(Json(tls.Text).value("query").toString(), "via=tunnel");
    // A tunnel counts as one proxy request: one for the plain fetch above and one for this, hence
    // before + 2.
    EXPECT_EQ(Server->Stat("proxy_requests"), before + 2);

    // Back to no proxy: nothing passes through it any more.
    SetGlobalProxyParams(TProxyParams{});
    ASSERT_TRUE(Fetch(Server->HttpUrl("/echo")).Succeeded);
    EXPECT_EQ(Server->Stat("proxy_requests"), before + 2);
}

TEST_F(ProxyTest, ProxiesRefuseWrongCredentials)
{
    for (TProxyParams p : {HttpProxy(), SocksProxy()}) {
        // Only the password is changed. The user name stays valid, so the refusal comes from
        // checking the pair and not from an unknown user.
        p.Password = "wrong";
        SetGlobalProxyParams(p);
        const QString counter = p.ProxyType == PtHttpProxy ? "proxy_auth_failures" : "socks_auth_failures";
        const int before = Server->Stat(counter);
        const TOutcome res = Fetch(Server->HttpUrl("/echo"));
        // Fetch also returns when its wait runs out, with neither flag set. Without this check a
        // request that hung would look like a refused one, since Succeeded is false in both cases.
        ASSERT_TRUE(res.Done());
        EXPECT_FALSE(res.Succeeded);
        // Any increase will do, which leaves room for a client that offers the same credentials
        // more than once.
        EXPECT_GT(Server->Stat(counter), before);
    }
}

TEST_F(ProxyTest, SocksProxyUsesTheSocketClient)
{
    SetGlobalProxyParams(SocksProxy());
    const int before = Server->Stat("socks_connections");
    const TOutcome res = Fetch(Server->HttpUrl("/echo?via=socks"), {{"User-Agent", "caller agent"}});
    ASSERT_TRUE(res.Succeeded);
    const QJsonObject echo = Json(res.Text);
    EXPECT_EQ(echo.value("query").toString(), "via=socks");
    // The socket client sends the caller's agent instead of its default.
    EXPECT_EQ(EchoHeader(echo, "User-Agent"), "caller agent");
    EXPECT_EQ(EchoHeader(echo, "Accept"), THttpClient::SocketClientAccept);
    EXPECT_EQ(Server->Stat("socks_connections"), before + 1);

    const TOutcome plain = Fetch(Server->HttpUrl("/echo"));
    ASSERT_TRUE(plain.Succeeded);
    EXPECT_EQ(EchoHeader(Json(plain.Text), "User-Agent"), THttpClient::SocketClientUserAgent);

    TrustServerCertificate();
    ASSERT_TRUE(Fetch(Server->HttpsUrl("/echo")).Succeeded);
    // Three fetches, three connections: the one with its own agent, the plain one and the TLS one.
    // Each opens a new connection through the proxy, so a client that reused one would fail here.
    EXPECT_EQ(Server->Stat("socks_connections"), before + 3);
}

TEST_F(ProxyTest, RunningRequestKeepsTheSettingsItStartedWith)
{
    SetGlobalProxyParams(HttpProxy());
    const int before = Server->Stat("proxy_requests");
    TOutcome res;
    // 3000 bytes in chunks of 500 make six chunks, and the delay between them stretches the reply
    // over the changes made below.
    auto* r = new THttpRequest(Server->HttpUrl("/bytes?n=3000&chunk=500&delay=60"));
    Watch(r, res);
    r->Start();
    // Replace the settings many times while the request runs.
    for (int i = 0; i < 50; ++i) {
        // Even rounds set no proxy and odd rounds set SOCKS, so each round really changes the
        // settings. Handling events in between lets the running request make progress under the
        // changed values.
        SetGlobalProxyParams(i % 2 ? SocksProxy() : TProxyParams{});
        QCoreApplication::processEvents();
    }
    SetGlobalProxyParams(TProxyParams{});
    ASSERT_TRUE(WaitUntil([&] { return res.Done(); }));
    EXPECT_TRUE(res.Succeeded);
    EXPECT_EQ(res.Text.size(), 3000);
    // Exactly one request through the HTTP proxy shows that the settings in force at Start were
    // used throughout, with no second attempt under later ones.
    EXPECT_EQ(Server->Stat("proxy_requests"), before + 1);
}

TEST_F(ProxyTest, UntrustedCertificateIsRefused)
{
    const TOutcome refused = Fetch(Server->HttpsUrl("/echo"));
    ASSERT_TRUE(refused.Done());
    EXPECT_FALSE(refused.Succeeded);
    // The blocking call verifies certificates too, but reports the refusal as an exception and not
    // through a handler.
    EXPECT_THROW(THttpService::HttpGet(Server->HttpsUrl("/echo")), EHttpError);

    TrustServerCertificate();
    const TOutcome trusted = Fetch(Server->HttpsUrl("/echo?tls=1"));
    ASSERT_TRUE(trusted.Succeeded);
    EXPECT_EQ(Json(trusted.Text).value("query").toString(), "tls=1");

    // Trusted, but not issued for the name asked for. The name is reached through the
    // local proxy, which tunnels it to 127.0.0.1, so no other address is ever dialled.
    SetGlobalProxyParams(HttpProxy());
    const int tunnels = Server->Stat("proxy_requests");
    const TOutcome wrongName = Fetch(QStringLiteral("https://localhost:%1/echo").arg(Server->Https));
    ASSERT_TRUE(wrongName.Done());
    EXPECT_FALSE(wrongName.Succeeded);
    EXPECT_EQ(Server->Stat("proxy_requests"), tunnels + 1) << "the tunnel was opened, the name refused";
}

TEST_F(ProxyTest, TestProxyReturnsTheBodyOrEmptyText)
{
    const QString url = Server->HttpUrl("/echo?probe=1");
    // The proxy to try is passed as an argument and the global one stays unset, so the reply
    // depends on the argument alone.
    EXPECT_EQ(Json(THttpService::TestProxy(HttpProxy(), url)).value("query").toString(), "probe=1");
    EXPECT_EQ(Json(THttpService::TestProxy(SocksProxy(), url)).value("query").toString(), "probe=1");

    const int before = Server->Stat("requests");
    EXPECT_EQ(THttpService::TestProxy(TProxyParams{}, url), QString());
    // Without a proxy type the call returns empty text and sends nothing. The unchanged counter
    // proves that it did not fall back to a direct connection.
    EXPECT_EQ(Server->Stat("requests"), before);

    for (TProxyParams p : {HttpProxy(), SocksProxy()}) {
        p.Port = Server->Closed;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(THttpService::TestProxy(p, url), QString());
        // A closed port must be reported promptly. The bound lies below the 4500 ms that the
        // silent port takes at least in the next test, so a refusal that was waited out would
        // fail.
        EXPECT_LT(timer.elapsed(), 3000);
    }
}

TEST_F(ProxyTest, SocksProxyTestGivesUpAfterItsConnectTimeout)
{
    TProxyParams p = SocksProxy();
    p.Port = Server->Blackhole;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(THttpService::TestProxy(p, Server->HttpUrl("/echo")), QString());
    // The lower bound shows that the call waited for the port to answer and did not fail at once;
    // the upper bound shows that it does give up.
    EXPECT_GE(timer.elapsed(), 4500);
    EXPECT_LT(timer.elapsed(), 9000);
}

TEST_F(ProxyTest, SocketClientRequestReportsConnectionTimeout)
{
    TProxyParams p = SocksProxy();
    p.Port = Server->Blackhole;
    SetGlobalProxyParams(p);
    QElapsedTimer timer;
    timer.start();
    // The wait of 20000 ms exceeds the 13000 ms upper bound below, so it is the request's own
    // limit that ends the test and not the end of the wait.
    const TOutcome res = Fetch(Server->HttpUrl("/echo"), {}, 20000);
    ASSERT_TRUE(res.Done());
    EXPECT_FALSE(res.Succeeded);
    EXPECT_EQ(res.Error, hEConnectionTimeout);
    EXPECT_GE(timer.elapsed(), 7500);
    EXPECT_LT(timer.elapsed(), 13000);
}

TEST_F(ProxyTest, TesterReportsOnUiThreadUnlessItsObserverIsGone)
{
    QString reply;
    bool called = false;
    bool onUi = false;
    auto* tester = new TTestProxy;
    // The test never deletes the tester. This pointer turns null when the object is destroyed,
    // which is how the test sees that the tester removed itself.
    QPointer<TTestProxy> alive(tester);
    tester->ProxyParams = HttpProxy();
    tester->URL = Server->HttpUrl("/echo?tester=1");
    tester->SuccessProc = [&](const QString& text) {
        called = true;
        onUi = OnUiThread();
        reply = text;
    };
    tester->Start();
    // Both conditions are needed: the handler may run before the tester is gone, and the handler
    // refers to locals of this test.
    ASSERT_TRUE(WaitUntil([&] { return called && alive.isNull(); }));
    EXPECT_TRUE(onUi);
    EXPECT_EQ(Json(reply).value("query").toString(), "tester=1");

    // A closed dialog hears nothing.
    called = false;
    auto observer = std::make_unique<QObject>();
    tester = new TTestProxy;
    alive = tester;
    tester->ProxyParams = HttpProxy();
    // 100 bytes in chunks of 10 make ten delayed pieces, so the reply is still under way when the
    // observer is destroyed just after Start.
    tester->URL = Server->HttpUrl("/bytes?n=100&chunk=10&delay=30");
    tester->SuccessProc = [&](const QString&) { called = true; };
    tester->SetObserver(observer.get());
    tester->Start();
    observer.reset();
    // Waiting for the tester to disappear, and not for a fixed time, means no later call of its
    // handler is possible when the flag is checked. It also shows that the tester is freed when
    // nobody listens.
    ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }));
    EXPECT_FALSE(called);
}

TEST_F(ProxyTest, SocketTestsKeepTheirTimeLimit)
{
    EXPECT_TRUE(THttpService::TestSocket("127.0.0.1", Server->Http));
    EXPECT_FALSE(THttpService::TestSocket("127.0.0.1", Server->Closed));
    EXPECT_FALSE(THttpService::TestSocket("127.0.0.1", 0));

    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(THttpService::TestSocket("127.0.0.1", Server->Blackhole));
    // The window from 350 to 2000 ms separates a real wait on the silent port from an immediate
    // failure and from a much longer system time limit.
    EXPECT_GE(timer.elapsed(), 350);
    EXPECT_LT(timer.elapsed(), 2000);

    EXPECT_TRUE(THttpService::TestSockteByURL(Server->HttpUrl("/any")));
    // An address that names no port and text that is no address both give false; an exception
    // would fail the test.
    EXPECT_FALSE(THttpService::TestSockteByURL("http://127.0.0.1/no-port"));
    EXPECT_FALSE(THttpService::TestSockteByURL("not a url"));
    EXPECT_TRUE(THttpService::IsNetworkConnected());
    EXPECT_EQ(HttpErrorHandler()->GetErrorString(hEConnectionTimeout), QString());
}

TEST_F(ProxyTest, ErrorMessagesNeverShowTheAddressesSecrets)
{
    const QString base = Server->HttpUrl("/");
    const QString withUser = QString(base).replace(QStringLiteral("http://"), QStringLiteral("http://ann:pw9secret@"));
    // The secret sits in the query for a status error and for a body cut short, and in the user
    // part for the last address, so both places and both kinds of failure are covered.
    const QString urls[] = {
        Server->HttpUrl("/status?code=404&Token=tok9secret"),
        Server->HttpUrl("/truncated?n=100&send=10&Token=tok9secret"),
        withUser + QStringLiteral("status?code=500"),
    };
    for (const QString& url : urls) {
        try {
            THttpService::HttpGet(url);
            ADD_FAILURE() << "no error raised: " << url.toStdString();
        } catch (const EHttpError& e) {
            // Both secrets, tok9secret and pw9secret, end in the same text, so one search finds
            // either.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("9secret"))) << e.Message().toStdString();
            // An empty message would pass the search above without proving anything.
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

TEST_F(ProxyTest, BlockingCallsReturnBodiesAndRaiseErrors)
{
    const QJsonObject get = Json(THttpService::HttpGet(Server->HttpUrl("/echo?b=1"), {{"X-Mark", "m"}}));
    EXPECT_EQ(get.value("query").toString(), "b=1");
    EXPECT_EQ(EchoHeader(get, "X-Mark"), "m");

    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    THttpService::HttpGet(Server->HttpUrl("/bytes?n=5000"), &sink);
    // Pattern steps by 7 modulo 256: index 0 gives 3, 36 gives 255 and 37 gives 6. As 7 is odd,
    // 5000 bytes contain every byte value, so a sink that received converted text would differ.
    EXPECT_EQ(sink.data(), Pattern(5000));

    const QJsonObject post = Json(THttpService::HttpPost(Server->HttpUrl("/echo"), QStringLiteral("正文 body"),
                                                         {{"Content-Type", "text/plain; charset=utf-8"}}));
    EXPECT_EQ(post.value("method").toString(), "POST");
    EXPECT_EQ(post.value("body").toString(), QStringLiteral("正文 body"));

    try {
        THttpService::HttpGet(Server->HttpUrl("/status?code=503"));
        ADD_FAILURE() << "no error raised";
    } catch (const EHttpError& e) {
        EXPECT_EQ(e.Status(), 503);
    }
    // A body that ends after 10 of 100 bytes raises an error; the caller does not get the short
    // text as if it were whole.
    EXPECT_THROW(THttpService::HttpGet(Server->HttpUrl("/truncated?n=100&send=10")), EHttpError);

    // Through the global proxy.
    SetGlobalProxyParams(SocksProxy());
    const int before = Server->Stat("socks_connections");
    EXPECT_EQ(Json(THttpService::HttpGet(Server->HttpUrl("/echo?b=2"))).value("query").toString(), "b=2");
    EXPECT_EQ(Server->Stat("socks_connections"), before + 1);
}
