// Text requests against the local server: address and header rules, multipart forms,
// error statuses, cancelling, owner death, handlers on the UI thread, the registry.
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "network/NetworkFixture.h"

using namespace vantplex::test;

namespace {

class HttpRequestTest : public NetworkTest {};

} // namespace

TEST(HttpAddressRules, QueryParametersAndEncoding)
{
    // The request is never started. FullURL() builds the address from the parameters alone, so
    // these rules need no server.
    THttpRequest plain(QStringLiteral("http://127.0.0.1/a"));
    plain.AddParameter("k1", "a b");
    plain.AddParameter("k2", "x&y");
    // A space becomes %20 and not a plus sign, and the ampersand inside a value becomes %26 so
    // that it cannot start a new parameter.
    EXPECT_EQ(plain.FullURL(), "http://127.0.0.1/a?k1=a%20b&k2=x%26y");

    // The address already has a query, so the first parameter is joined with an ampersand instead
    // of a second question mark.
    THttpRequest withQuery(QStringLiteral("http://127.0.0.1/a?z=1"));
    withQuery.AddParameter("k1", "a b");
    EXPECT_EQ(withQuery.FullURL(), "http://127.0.0.1/a?z=1&k1=a%20b");

    THttpRequest none(QStringLiteral("http://127.0.0.1/a"));
    // Without parameters no trailing question mark is added.
    EXPECT_EQ(none.FullURL(), "http://127.0.0.1/a");

    // Replacing keeps the first entry's place and name.
    plain.AddParameter("K1", "c");
    EXPECT_EQ(plain.FullURL(), "http://127.0.0.1/a?k1=c&k2=x%26y");

    // An escape that is already valid stays as it is, while a percent sign without two hex digits
    // behind it is escaped: in "%41%zz%4" the %41 is kept, %zz becomes %25zz and %4 becomes %254.
    // Characters outside ASCII are escaped byte by byte in UTF-8, three bytes for the one shown.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"}, {"a b+c/d", "a%20b%2Bc%2Fd"}, {"%41%zz%4", "%41%25zz%254"},
        {"中", "%E4%B8%AD"},          {"=?&#", "%3D%3F%26%23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(THttpService::URLEncode(QString::fromUtf8(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(HttpAddressRules, HeadersReplaceIgnoringCase)
{
    TCoreHeaders headers;
    THttpService::AddHeaders(headers, "User-Agent", "one");
    THttpService::AddHeaders(headers, "X-Other", "x");
    THttpService::AddHeaders(headers, "user-agent", "two");
    // Three calls leave two entries, because "user-agent" finds "User-Agent". The entry keeps its
    // place and first spelling and only its value changes.
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0].Header, "User-Agent");
    EXPECT_EQ(headers[0].Value, "two");
}

TEST(HttpAddressRules, FormFieldsCarryTheirKind)
{
    THttpRequest r;
    r.AddFormHeader("name", "v", FhText);
    r.AddFormHeader("file", "/tmp/x", FhFile);
    ASSERT_EQ(r.FormHeaders().size(), 2);
    // The kind travels as a suffix of the field name, so code that reads these entries must split
    // off "#Text" or "#File" to get the name back.
    EXPECT_EQ(r.FormHeaders()[0].Header, "name#Text");
    EXPECT_EQ(r.FormHeaders()[1].Header, "file#File");
}

TEST_F(HttpRequestTest, GetSendsRawQueryAndHeadersAndReportsOnUiThread)
{
    TOutcome out;
    auto* r = new THttpRequest(Server->HttpUrl("/echo"));
    r->AddParameter("k1", "a b");
    r->AddParameter("k2", "x&y");
    r->AddHeader("X-Token", "abc");
    r->AddHeader("User-Agent", "caller agent");
    Watch(r, out);
    QPointer<THttpRequest> alive(r);
    r->Start();
    // No events have been pumped since Start(), so the request must count as working from the
    // moment the call returns.
    EXPECT_TRUE(r->IsWorking());
    ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
    ASSERT_TRUE(out.Succeeded);
    EXPECT_TRUE(out.OnUi);
    // The event handler comes first and the proc second, each once.
    EXPECT_EQ(out.Order, (QStringList{"event", "proc"}));

    const QJsonObject echo = Json(out.Text);
    EXPECT_EQ(echo.value("method").toString(), "GET");
    // The server returns the query as it arrived, which shows that the client neither decodes nor
    // encodes it a second time.
    EXPECT_EQ(echo.value("query").toString(), "k1=a%20b&k2=x%26y");
    EXPECT_EQ(EchoHeader(echo, "X-Token"), "abc");
    // The plain HTTP client always sends its own agent and asks for UTF-8.
    EXPECT_EQ(EchoHeader(echo, "User-Agent"), THttpClient::HttpClientUserAgent);
    EXPECT_EQ(EchoHeader(echo, "Accept-Charset"), "utf-8");

    // The request leaves the registry and frees itself once its thread has ended.
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }));
    EXPECT_TRUE(NetworkServiceGroup()->Requests().isEmpty());
}

TEST_F(HttpRequestTest, MultipartPostCarriesUtf8TextAndFileBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("图片 data.bin"));
    QByteArray bytes;
    // Every byte value from 0 to 255, so a client that treats the file as text, stops at a zero or
    // converts line ends would be caught.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // A line break followed by two dashes looks like the start of a multipart boundary, yet it
    // must stay part of the content.
    bytes.append("\r\n--not-a-boundary\r\n");
    {
        // The inner scope closes the file and so flushes it before the request reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TOutcome out;
    auto* r = new THttpRequest(Server->HttpUrl("/form"));
    r->Method = HmPOST;
    r->AddFormHeader("标题", "中文 text & more", FhText);
    r->AddFormHeader("upload", path, FhFile);
    Watch(r, out);
    r->Start();
    ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
    ASSERT_TRUE(out.Succeeded);

    const QJsonObject form = Json(out.Text);
    ASSERT_TRUE(form.value("multipart").toBool());
    const QJsonArray parts = form.value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    const QJsonObject text = parts[0].toObject();
    EXPECT_EQ(text.value("name").toString(), QStringLiteral("标题"));
    // The missing file name is what tells a text field from a file part.
    EXPECT_TRUE(text.value("filename").isNull());
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(text.value("base64").toString().toLatin1())),
              QStringLiteral("中文 text & more"));
    EXPECT_EQ(text.value("content_type").toString(), "text/plain");
    EXPECT_EQ(text.value("charset").toString(), "utf-8");
    const QJsonObject file = parts[1].toObject();
    EXPECT_EQ(file.value("name").toString(), "upload");
    // Only the file's own name is sent, without the folder it lies in.
    EXPECT_EQ(file.value("filename").toString(), QStringLiteral("图片 data.bin"));
    EXPECT_EQ(QByteArray::fromBase64(file.value("base64").toString().toLatin1()), bytes);
}

TEST_F(HttpRequestTest, FormKeepsItsMultipartTypeWhateverTheCallerNames)
{
    // Each client builds its own request, so the rule is checked on the plain one and, through the
    // proxy, on the socket one.
    for (TProxyParams proxy : {TProxyParams{}, SocksProxy()}) {
        SetGlobalProxyParams(proxy);
        TOutcome out;
        auto* r = new THttpRequest(Server->HttpUrl("/form"));
        r->Method = HmPOST;
        // Written in lower case on purpose to test the match as well. If this value won, the
        // boundary would be missing from the header and the server could not split the body into
        // parts.
        r->AddHeader("content-type", "application/json");
        r->AddFormHeader("field", "value", FhText);
        Watch(r, out);
        r->Start();
        ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
        ASSERT_TRUE(out.Succeeded);
        const QJsonObject form = Json(out.Text);
        EXPECT_TRUE(form.value("multipart").toBool()) << form.value("content_type").toString().toStdString();
        ASSERT_EQ(form.value("parts").toArray().size(), 1);
        EXPECT_EQ(form.value("parts").toArray()[0].toObject().value("name").toString(), "field");
    }
}

TEST_F(HttpRequestTest, PostWithoutFormFieldsSendsNothingAndSucceedsEmpty)
{
    const int before = Server->Stat("requests");
    TOutcome out;
    auto* r = new THttpRequest(Server->HttpUrl("/echo"));
    r->Method = HmPOST;
    Watch(r, out);
    r->Start();
    ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
    EXPECT_TRUE(out.Succeeded);
    EXPECT_EQ(out.Text, QString());
    // The unchanged counter proves that the success was reported without contacting the server,
    // and not taken from an empty reply.
    EXPECT_EQ(Server->Stat("requests"), before);
}

TEST_F(HttpRequestTest, ErrorStatusesAndRefusedConnectionsAreFailures)
{
    const QString urls[] = {
        Server->HttpUrl("/status?code=400"), Server->HttpUrl("/status?code=404"),
        Server->HttpUrl("/status?code=500"), QStringLiteral("http://127.0.0.1:%1/echo").arg(Server->Closed),
        QStringLiteral("not an address"),
    };
    for (const QString& url : urls) {
        TOutcome out;
        auto* r = new THttpRequest(url);
        Watch(r, out);
        r->Start();
        ASSERT_TRUE(WaitUntil([&] { return out.Done(); })) << url.toStdString();
        EXPECT_TRUE(out.Failed) << url.toStdString();
        EXPECT_FALSE(out.Succeeded) << url.toStdString();
        // Every case gives the same code, so a handler cannot tell an error status from a refused
        // connection by it.
        EXPECT_EQ(out.Error, hEUnKnown);
        EXPECT_TRUE(out.OnUi);
    }
}

TEST_F(HttpRequestTest, SynchronousModeReportsBeforeStartReturns)
{
    // Declared before the request and so destroyed after it, which keeps the handlers' references
    // valid for the request's whole life.
    TOutcome out;
    THttpRequest r(Server->HttpUrl("/echo?sync=1"));
    r.RequestMode = dmSynchronize;
    // The request lies on the stack, so it must not free itself.
    r.AutoRelease = false;
    Watch(&r, out);
    r.Start();
    // Nothing waits or pumps events between Start() and this check, so the handler must have run
    // inside the call.
    EXPECT_TRUE(out.Succeeded);
    EXPECT_TRUE(out.OnUi);
    EXPECT_EQ(Json(out.Text).value("query").toString(), "sync=1");
    EXPECT_FALSE(r.IsWorking());
    // A synchronous request stays registered until it is freed.
    EXPECT_TRUE(NetworkServiceGroup()->Contains(&r));
}

TEST_F(HttpRequestTest, CancelDuringTransferRunsNoHandler)
{
    TOutcome out;
    // Only 1000 of 100000 bytes are sent, so the request is still in mid transfer when it is
    // cancelled.
    auto* r = new THttpRequest(Server->HttpUrl("/stall?n=100000&send=1000"));
    Watch(r, out);
    QPointer<THttpRequest> alive(r);
    r->Start();
    PumpEvents(300);
    // Had the request already ended, the cancel would prove nothing.
    ASSERT_FALSE(out.Done());
    r->Cancel();
    // Read before events are pumped again, because afterwards r may already have been freed.
    EXPECT_TRUE(r->IsCancel());
    EXPECT_FALSE(r->IsWorking());
    // The worker aborts and frees its own objects; the request goes away afterwards.
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 5000));
    PumpEvents(100);
    EXPECT_FALSE(out.Done());
    EXPECT_TRUE(out.Order.isEmpty());
}

TEST_F(HttpRequestTest, DestroyedOwnerSilencesItsRequests)
{
    TOutcome slow;
    TOutcome fast;
    auto owner = std::make_unique<QObject>();
    auto* r1 = new THttpRequest(Server->HttpUrl("/stall?n=1000&send=10"));
    // A short reply that may be complete before the owner dies, whereas the other request is still
    // waiting for its data.
    auto* r2 = new THttpRequest(Server->HttpUrl("/bytes?n=10&delay=0"));
    Watch(r1, slow);
    Watch(r2, fast);
    r1->AddFreeNotifySelf(owner.get());
    r2->AddFreeNotifySelf(owner.get());
    r1->Start();
    r2->Start();
    EXPECT_EQ(r1->OwnerComponent(), owner.get());
    // No events have been pumped since the two starts, so no queued report can have been delivered
    // yet. Even a reply that has already arrived must be dropped from here on.
    owner.reset();
    EXPECT_TRUE(r1->IsCancel());
    EXPECT_TRUE(WaitUntil([] { return NetworkServiceGroup()->Requests().isEmpty(); }, 5000));
    PumpEvents(100);
    EXPECT_FALSE(slow.Done());
    EXPECT_FALSE(fast.Done());
}

TEST_F(HttpRequestTest, AbortAllCancelsEveryRunningRequest)
{
    TOutcome outs[3];
    for (TOutcome& out : outs) {
        auto* r = new THttpRequest(Server->HttpUrl("/stall?n=5000&send=1"));
        Watch(r, out);
        r->Start();
    }
    // Requests register during Start() itself, so all three are there before any event runs.
    EXPECT_EQ(NetworkServiceGroup()->Requests().size(), 3);
    PumpEvents(200);
    NetworkServiceGroup()->AbortAllRequest();
    EXPECT_TRUE(WaitUntil([] { return NetworkServiceGroup()->Requests().isEmpty(); }, 5000));
    for (const TOutcome& out : outs)
        EXPECT_FALSE(out.Done());
}

TEST_F(HttpRequestTest, FreeingARunningRequestWaitsForItsWorker)
{
    TOutcome out;
    auto r = std::make_unique<THttpRequest>(Server->HttpUrl("/stall?n=5000&send=1"));
    // The unique_ptr owns the request. If it also freed itself, it would be deleted twice.
    r->AutoRelease = false;
    Watch(r.get(), out);
    r->Start();
    PumpEvents(200);
    // Destroys the request while its worker is still in transfer. The worker must be finished with
    // it before the destructor returns, or it would go on using freed memory.
    r.reset();
    // A call still queued for the freed request would be delivered here.
    PumpEvents(100);
    EXPECT_FALSE(out.Done());
}

TEST_F(HttpRequestTest, SecondStartWhileWorkingIsIgnored)
{
    const int before = Server->Stat("requests");
    int successes = 0;
    // Ten chunks with a delay of 30 each keep the transfer going well past the second Start(),
    // which follows at once.
    auto* r = new THttpRequest(Server->HttpUrl("/bytes?n=100&chunk=10&delay=30"));
    r->SuccessProc = [&](const QString&) { ++successes; };
    r->Start();
    r->Start();
    EXPECT_EQ(NetworkServiceGroup()->Requests().size(), 1);
    // Waiting for the empty registry too gives a wrongly started second request time to finish and
    // be counted.
    ASSERT_TRUE(WaitUntil([&] { return successes > 0 && NetworkServiceGroup()->Requests().isEmpty(); }));
    EXPECT_EQ(successes, 1);
    // The server's count covers a second request that was sent but never reported.
    EXPECT_EQ(Server->Stat("requests"), before + 1);
}
