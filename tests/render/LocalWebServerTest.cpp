// The phone preview's web server on 127.0.0.1 with real clients: what it serves (the copy to
// the viewer app, the demo to browsers), what it refuses (everything else, whatever the
// path's spelling), how it binds, and its limits.
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <memory>

#include "foundation/platform/AppUtils.h"
#include "render/webpreview/LocalWebServer.h"
#include "render/webpreview/UxQRCode.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    const QString KLwsProjectID = QStringLiteral("{5A0C2E7B-lan-preview}");
    const QByteArray KLwsSecret = "secret outside the demo";

    // Runs a blocking client on a thread of its own while this thread's event loop lets the
    // server accept; what the client got.
    template <typename F>
    auto LwsOnThread(F AClient)
    {
        auto future = std::async(std::launch::async, std::move(AClient));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
        return future.get();
    }

    // Sends the bytes and reads until the server closes the connection; "<refused>" when no
    // connection was made.
    QByteArray LwsExchange(const QString& AHost, int APort, const QByteArray& ARequest)
    {
        return LwsOnThread([=] {
            QTcpSocket socket;
            socket.connectToHost(AHost, quint16(APort));
            if (!socket.waitForConnected(5000))
                return QByteArray("<refused>");
            socket.write(ARequest);
            socket.waitForBytesWritten(5000);
            QByteArray all;
            while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
                all += socket.readAll();
            return all + socket.readAll();
        });
    }

    QByteArray LwsGet(int APort, const QByteArray& ATarget, const QByteArray& AExtra = {})
    {
        return LwsExchange(QStringLiteral("127.0.0.1"), APort,
                           "GET " + ATarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + AExtra + "\r\n");
    }

    QByteArray LwsStatusLine(const QByteArray& AAnswer)
    {
        return AAnswer.left(AAnswer.indexOf("\r\n"));
    }

    QByteArray LwsBody(const QByteArray& AAnswer)
    {
        const qsizetype end = AAnswer.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : AAnswer.mid(end + 4);
    }

    // The value of a header of an answer.
    QByteArray LwsHeader(const QByteArray& AAnswer, const QByteArray& AName)
    {
        for (const QByteArray& line : AAnswer.left(AAnswer.indexOf("\r\n\r\n")).split('\n'))
            if (line.toLower().startsWith(AName.toLower() + ':'))
                return line.mid(AName.size() + 1).trimmed();
        return {};
    }

    QByteArray LwsPattern(char ASeed, int ASize)
    {
        QByteArray bytes(ASize, Qt::Uninitialized);
        for (int i = 0; i < ASize; ++i)
            bytes[i] = char(ASeed + (i * 7) % 251);
        return bytes;
    }

    class LocalWebServerTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
            Folder = TLocalWebServerManager::ProjectFolder(KLwsProjectID);
            Demo = TLocalWebServerManager::DemoFolder(KLwsProjectID);
            QDir(Folder).removeRecursively();
            WriteFileBytes(TLocalWebServerManager::CopyFileName(KLwsProjectID), "VX project copy");
            WriteFileBytes(Demo + QStringLiteral("/index.html"), "<html>demo</html>");
            WriteFileBytes(Demo + QStringLiteral("/js/player.js"), "player();");
            WriteFileBytes(Demo + QStringLiteral("/css/player.css"), "body{}");
            WriteFileBytes(Demo + QStringLiteral("/frames/ios-normal.svg"), "<svg/>");
            WriteFileBytes(Folder + QStringLiteral("/secret.txt"), KLwsSecret);
            WriteFileBytes(GetVantplexPath() + QStringLiteral("/options.vko"), KLwsSecret);
            ASSERT_TRUE(QFile::link(Folder + QStringLiteral("/secret.txt"), Demo + QStringLiteral("/link.js")));
            Server = std::make_unique<TLocalWebServerManager>(0, false);
            Server->SetProjectID(KLwsProjectID);
            Server->SetActive(true);
            ASSERT_TRUE(Server->Active()) << Server->ActiveErrLog().toStdString();
            Port = Server->port();
        }
        void TearDown() override
        {
            Server.reset();
            LocalWebAddressProvider() = OfferedLocalIPv4Addresses;
            QDir(Folder).removeRecursively();
            QFile::remove(GetVantplexPath() + QStringLiteral("/options.vko"));
        }

        // A request through Qt's HTTP client, redirects not followed.
        QNetworkReply* Fetch(const QString& APath, const QByteArray& AReferer = {})
        {
            QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port).arg(APath)));
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            if (!AReferer.isEmpty())
                request.setRawHeader("Referer", AReferer);
            QNetworkReply* reply = Access.get(request);
            EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000));
            reply->deleteLater();
            return reply;
        }

        QString Folder, Demo;
        std::unique_ptr<TLocalWebServerManager> Server;
        int Port = 0;
        QNetworkAccessManager Access;
    };

    TEST_F(LocalWebServerTest, TheViewerAppGetsTheCopyAndBrowsersAreSentToTheDemo)
    {
        QNetworkReply* app = Fetch(QStringLiteral("/mobilepreview"), "Vantplex");
        EXPECT_EQ(app->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_EQ(app->header(QNetworkRequest::ContentTypeHeader).toString(),
                  QStringLiteral("application/octet-stream"));
        EXPECT_EQ(app->readAll(), QByteArray("VX project copy"));

        for (const QByteArray& referer : {QByteArray(), QByteArray("vantplex"), QByteArray("Vantplex2")}) {
            QNetworkReply* browser = Fetch(QStringLiteral("/mobilepreview"), referer);
            EXPECT_EQ(browser->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302) << referer.data();
            EXPECT_EQ(browser->rawHeader("Location"),
                      QStringLiteral("http://127.0.0.1:%1/index.html").arg(Port).toUtf8());
        }
        // The bare address is the preview's: a browser is sent to the demo, the app gets the copy.
        QNetworkReply* bare = Fetch(QStringLiteral("/"));
        EXPECT_EQ(bare->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        EXPECT_EQ(bare->rawHeader("Location"), QStringLiteral("http://127.0.0.1:%1/index.html").arg(Port).toUtf8());
        EXPECT_EQ(Fetch(QStringLiteral("/"), "Vantplex")->readAll(), QByteArray("VX project copy"));
    }

    TEST_F(LocalWebServerTest, DemoFilesComeWithTheirTypesAndMissingOnesAre404)
    {
        struct Case {
            const char* Path;
            const char* Type;
        };
        for (const Case& c :
             {Case{"/index.html", "text/html;Charset=UTF-8"}, Case{"/js/player.js", "application/javascript"},
              Case{"/css/player.css", "text/css"}, Case{"/frames/ios-normal.svg", "image/svg+xml"},
              Case{"/index.html?vantplexImgSrc=js%2Fplayer.js", "application/javascript"}}) {
            QNetworkReply* reply = Fetch(QLatin1String(c.Path));
            EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << c.Path;
            EXPECT_EQ(reply->rawHeader("Content-Type"), QByteArray(c.Type)) << c.Path;
        }
        const QByteArray missing = LwsGet(Port, "/nope.js");
        EXPECT_EQ(LwsStatusLine(missing), QByteArray("HTTP/1.1 404 Not Found"));
        EXPECT_EQ(QString::fromUtf8(LwsBody(missing)), QStringLiteral("/nope.js, 请求的网址未找到。"));
        // HEAD: the head of the answer alone.
        const QByteArray head = LwsExchange(QStringLiteral("127.0.0.1"), Port, "HEAD /js/player.js HTTP/1.1\r\n\r\n");
        EXPECT_EQ(LwsStatusLine(head), QByteArray("HTTP/1.1 200 OK"));
        EXPECT_EQ(LwsHeader(head, "Content-Length"), QByteArray("9"));
        EXPECT_TRUE(LwsBody(head).isEmpty());
    }

    TEST_F(LocalWebServerTest, NothingOutsideTheDemoIsServedWhateverThePathsSpelling)
    {
        for (const char* target :
             {"/options.vko", "/../x", "/%2e%2e/x", "/../secret.txt", "/%2e%2e/secret.txt",
              "/js/%2E%2E/%2e%2e/secret.txt", "/..%2fsecret.txt", "/js%5c..%5c..%5csecret.txt", "/link.js",
              "/js/../link.js", "/%00/index.html", "/js", "/?vantplexImgSrc=/etc/passwd",
              "/?vantplexImgSrc=../secret.txt", "/?vantplexImgSrc=%2e%2e%2fsecret.txt",
              "/?vantplexImgSrc="
              "%2Fetc%2Fpasswd",
              "/?vantplexImgSrc=link.js", "//etc/passwd"}) {
            const QByteArray answer = LwsGet(Port, target);
            EXPECT_EQ(LwsStatusLine(answer), QByteArray("HTTP/1.1 404 Not Found")) << target;
            EXPECT_FALSE(answer.contains(KLwsSecret)) << target;
            EXPECT_FALSE(answer.contains("root:")) << target;
        }
        // Without a project nothing is served, not even the demo.
        Server->SetProjectID(QStringLiteral("../..")); // not an ID: cleared
        EXPECT_TRUE(Server->ProjectID().isEmpty());
        EXPECT_EQ(LwsStatusLine(LwsGet(Port, "/index.html")), QByteArray("HTTP/1.1 404 Not Found"));
        EXPECT_EQ(LwsStatusLine(LwsGet(Port, "/mobilepreview", "Referer: Vantplex\r\n")),
                  QByteArray("HTTP/1.1 404 Not Found"));
    }

    TEST_F(LocalWebServerTest, OnlyTheChosenAddressIsBound)
    {
        EXPECT_EQ(Server->IP(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(Server->Root(), QStringLiteral("http://127.0.0.1:%1").arg(Port));
        EXPECT_EQ(LwsStatusLine(LwsGet(Port, "/index.html")), QByteArray("HTTP/1.1 200 OK"));
        EXPECT_EQ(LwsExchange(QStringLiteral("127.0.0.2"), Port, "GET /index.html HTTP/1.1\r\n\r\n"),
                  QByteArray("<refused>"));

        // No address: nothing is bound (never the wildcard) and the error is reported.
        LocalWebAddressProvider() = [] { return QStringList(); };
        TLocalWebServerManager none(0, false);
        QStringList errors;
        none.OnError = [&](QObject* ASender, const QString& AMessage) {
            EXPECT_EQ(ASender, &none);
            errors << AMessage;
        };
        none.SetActive(true);
        EXPECT_FALSE(none.Active());
        EXPECT_EQ(none.ActiveErrLog(), QStringLiteral("IP address not found."));
        EXPECT_EQ(errors, QStringList{QStringLiteral("网络存在问题，请检查。")});

        // An address of another machine cannot be bound: reported, not listening.
        LocalWebAddressProvider() = [] {
            return QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.7")};
        };
        TLocalWebServerManager foreign(6568, false);
        foreign.SetActive(true);
        EXPECT_FALSE(foreign.Active());
        EXPECT_TRUE(foreign.ActiveErrLog().endsWith(QStringLiteral("Can not active service.")));
        EXPECT_EQ(foreign.IP(), QStringLiteral("192.168.1.7"));
        EXPECT_EQ(foreign.Root() + QStringLiteral("/mobilepreview"),
                  QStringLiteral("http://192.168.1.7:6568/mobilepreview"));
    }

    TEST_F(LocalWebServerTest, RequestsAndConnectionsAreBounded)
    {
        const QByteArray longHeader = "X-Long: " + QByteArray(9 * 1024, 'a') + "\r\n";
        EXPECT_EQ(LwsStatusLine(LwsGet(Port, "/index.html", longHeader)), QByteArray("HTTP/1.1 400 Bad Request"));
        EXPECT_EQ(LwsStatusLine(LwsExchange(QStringLiteral("127.0.0.1"), Port, "NOT-HTTP\r\n\r\n")),
                  QByteArray("HTTP/1.1 400 Bad Request"));
        EXPECT_EQ(LwsStatusLine(LwsGet(Port, "/index.html", "Content-Length: 70000\r\n")),
                  QByteArray("HTTP/1.1 413 Payload Too Large"));
        // A small body is read and dropped; the answer is the file's.
        const QByteArray posted =
            LwsExchange(QStringLiteral("127.0.0.1"), Port,
                        "POST /js/player.js HTTP/1.1\r\nContent-Length: 5000\r\n\r\n" + QByteArray(5000, 'b'));
        EXPECT_EQ(LwsBody(posted), QByteArray("player();"));

        // Twenty connections that say nothing hold nobody up: a request beside them is
        // answered while they are still open, and they are dropped at the head limit.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        int dropped = 0;
        for (int i = 0; i < 20; ++i) {
            held.push_back(std::make_unique<QTcpSocket>());
            QObject::connect(held.back().get(), &QTcpSocket::disconnected, [&dropped] { ++dropped; });
            held.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(Port));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return Server->ConnectionCount() == 20; }, 15000));
        QTcpSocket extra;
        extra.connectToHost(QStringLiteral("127.0.0.1"), quint16(Port));
        ASSERT_TRUE(extra.waitForConnected(5000));
        extra.write("GET /js/player.js HTTP/1.1\r\n\r\n");
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += extra.readAll();
                return answer.endsWith("player();");
            },
            15000));
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK"));
        EXPECT_EQ(dropped, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropped == 20 && Server->ConnectionCount() == 0; }, 15000));
        for (const auto& socket : held)
            EXPECT_TRUE(socket->readAll().isEmpty());
        held.clear();

        // A connection that sends its head too slowly is dropped at the same limit.
        TLocalWebServerManager quick(0, false, 10000, nullptr, 300);
        quick.SetProjectID(KLwsProjectID);
        quick.SetActive(true);
        ASSERT_TRUE(quick.Active());
        QTcpSocket slow;
        bool closed = false;
        QObject::connect(&slow, &QTcpSocket::disconnected, [&] { closed = true; });
        slow.connectToHost(QStringLiteral("127.0.0.1"), quint16(quick.port()));
        ASSERT_TRUE(slow.waitForConnected(5000));
        // A byte at a time, each after the server has had the one before.
        QByteArray head = "GET /index.html HTTP/1.1\r\nX-Slow: ";
        int sent = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!closed && slow.bytesToWrite() == 0)
                    slow.write(head.mid(sent++ % head.size(), 1));
                return closed;
            },
            15000));
        EXPECT_TRUE(slow.readAll().isEmpty());
        EXPECT_EQ(LwsStatusLine(LwsGet(Port, "/index.html")), QByteArray("HTTP/1.1 200 OK"));
    }

    TEST_F(LocalWebServerTest, AConnectionThatSaysNothingIsClosedAfterTheIdleLimit)
    {
        TLocalWebServerManager quick(0, false, 200);
        quick.SetProjectID(KLwsProjectID);
        quick.SetActive(true);
        ASSERT_TRUE(quick.Active());
        QTcpSocket silent;
        bool closed = false;
        QObject::connect(&silent, &QTcpSocket::disconnected, [&] { closed = true; });
        silent.connectToHost(QStringLiteral("127.0.0.1"), quint16(quick.port()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 15000));
        EXPECT_TRUE(silent.readAll().isEmpty());
    }

    TEST_F(LocalWebServerTest, ASlowDownloadRunsBesideOtherRequestsAndKeepsItsBytesAcrossARefresh)
    {
        const QString copy = TLocalWebServerManager::CopyFileName(KLwsProjectID);
        const QByteArray oldBytes = LwsPattern('a', 8 * 1024 * 1024);
        const QByteArray newBytes = LwsPattern('n', 3 * 1024 * 1024);
        WriteFileBytes(copy, oldBytes);

        std::promise<void> started, resume;
        std::shared_future<void> resumed = resume.get_future().share();
        std::future<void> hasStarted = started.get_future();
        auto download = std::async(std::launch::async, [&, resumed] {
            QTcpSocket socket;
            socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(Port));
            QByteArray all;
            if (socket.waitForConnected(5000)) {
                socket.write("GET /mobilepreview HTTP/1.1\r\nReferer: Vantplex\r\n\r\n");
                socket.waitForBytesWritten(5000);
                while (all.size() < 64 * 1024 && socket.waitForReadyRead(5000))
                    all += socket.read(64 * 1024 - all.size());
            }
            started.set_value();
            resumed.wait();
            while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
                all += socket.readAll();
            return all + socket.readAll();
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return hasStarted.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000));

        // Served meanwhile; the copy is replaced as a refresh replaces it.
        EXPECT_EQ(LwsBody(LwsGet(Port, "/js/player.js")), QByteArray("player();"));
        WriteFileBytes(copy + QStringLiteral(".part"), newBytes);
        ASSERT_EQ(std::rename(QFile::encodeName(copy + QStringLiteral(".part")).constData(),
                              QFile::encodeName(copy).constData()),
                  0);
        EXPECT_TRUE(LwsBody(LwsGet(Port, "/mobilepreview", "Referer: Vantplex\r\n")) == newBytes);

        resume.set_value();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return download.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
        const QByteArray slow = download.get();
        EXPECT_EQ(LwsHeader(slow, "Content-Length"), QByteArray::number(oldBytes.size()));
        EXPECT_TRUE(LwsBody(slow) == oldBytes) << LwsBody(slow).size();
    }

    // At most MaxConnections are open at once. One more, with all of them waiting for their
    // request (browsers open connections ahead and leave them), drops the oldest of them and
    // is answered; the others stay open.
    TEST_F(LocalWebServerTest, AtTheBoundANewRequestDropsTheOldestWaitingConnection)
    {
        TLocalWebServerManager roomy(0, false, 60000, nullptr, 60000);
        roomy.SetProjectID(KLwsProjectID);
        roomy.SetActive(true);
        ASSERT_TRUE(roomy.Active());
        std::vector<std::unique_ptr<QTcpSocket>> held;
        std::vector<int> closed;
        const auto open = [&](int ACount) {
            for (int i = 0; i < ACount; ++i) {
                held.push_back(std::make_unique<QTcpSocket>());
                const int index = int(held.size()) - 1;
                QObject::connect(held.back().get(), &QTcpSocket::disconnected,
                                 [&closed, index] { closed.push_back(index); });
                held.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(roomy.port()));
            }
            return QTest::qWaitFor([&] { return roomy.ConnectionCount() == int(held.size()); }, 15000);
        };
        // The oldest alone, then the others a few at a time: the system's queue of
        // connections not yet taken is short.
        ASSERT_TRUE(open(1));
        while (int(held.size()) < TLocalWebResponder::MaxConnections)
            ASSERT_TRUE(open(std::min(32, TLocalWebResponder::MaxConnections - int(held.size()))))
                << roomy.ConnectionCount();
        EXPECT_EQ(LwsStatusLine(LwsGet(roomy.port(), "/index.html")), QByteArray("HTTP/1.1 200 OK"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closed.empty(); }, 15000));
        EXPECT_EQ(closed, std::vector<int>{0});
        EXPECT_TRUE(held.front()->readAll().isEmpty());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return roomy.ConnectionCount() == TLocalWebResponder::MaxConnections - 1; }, 15000))
            << roomy.ConnectionCount();
        // Room again: another request is answered beside the ones still waiting.
        EXPECT_EQ(LwsStatusLine(LwsGet(roomy.port(), "/index.html")), QByteArray("HTTP/1.1 200 OK"));
        EXPECT_EQ(closed, std::vector<int>{0});
        held.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return roomy.ConnectionCount() == 0; }, 15000)) << roomy.ConnectionCount();
    }

    // Stopped while a download is under way and silent connections are open: the clients see
    // their connections closed, and the server starts again.
    TEST_F(LocalWebServerTest, StoppingWithConnectionsOpenClosesThemAndStartsAgain)
    {
        WriteFileBytes(TLocalWebServerManager::CopyFileName(KLwsProjectID), LwsPattern('s', 16 * 1024 * 1024));
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        int closed = 0;
        for (int i = 0; i < 8; ++i) {
            silent.push_back(std::make_unique<QTcpSocket>());
            QObject::connect(silent.back().get(), &QTcpSocket::disconnected, [&closed] { ++closed; });
            silent.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(Port));
        }
        QTcpSocket download;
        QObject::connect(&download, &QTcpSocket::disconnected, [&closed] { ++closed; });
        download.setReadBufferSize(64 * 1024);
        download.connectToHost(QStringLiteral("127.0.0.1"), quint16(Port));
        ASSERT_TRUE(QTest::qWaitFor([&] { return download.state() == QAbstractSocket::ConnectedState; }, 15000));
        download.write("GET /mobilepreview HTTP/1.1\r\nReferer: Vantplex\r\n\r\n");
        // The answer has begun and is held up by this client, which takes nothing more.
        ASSERT_TRUE(QTest::qWaitFor([&] { return download.bytesAvailable() >= 64 * 1024; }, 15000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Server->ConnectionCount() == 9; }, 15000))
            << Server->ConnectionCount();

        Server->SetActive(false);
        EXPECT_FALSE(Server->Active());
        EXPECT_EQ(Server->ConnectionCount(), 0);
        download.setReadBufferSize(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed == 9; }, 15000)) << closed;

        Server->SetActive(true);
        ASSERT_TRUE(Server->Active()) << Server->ActiveErrLog().toStdString();
        EXPECT_EQ(LwsStatusLine(LwsGet(Server->port(), "/index.html")), QByteArray("HTTP/1.1 200 OK"));
    }

    TEST(LocalWebAddressTest, AddressesBeginningWith192ComeFirstAndAChosenOneIsKept)
    {
        struct Case {
            QStringList List;
            QString Current;
            QString Chosen;
        };
        const QString a10 = QStringLiteral("10.0.0.5"), a192 = QStringLiteral("192.168.1.7"),
                      b192 = QStringLiteral("192.168.0.9"), a172 = QStringLiteral("172.16.1.2"),
                      inner = QStringLiteral("10.192.0.1");
        for (const Case& c : {Case{{a10, a192}, {}, a192}, Case{{a192, a10}, {}, a192}, Case{{a10, a172}, {}, a10},
                              Case{{a10, a192, b192}, {}, a192}, Case{{a10, b192, a192}, {}, b192},
                              Case{{a10, a192}, a10, a10}, Case{{a10, a192}, QStringLiteral("10.9.9.9"), a192},
                              Case{{inner, a192}, {}, inner}, Case{{}, a10, QString()}})
            EXPECT_EQ(ChooseLocalWebIP(c.List, c.Current), c.Chosen) << c.List.join(',').toStdString();
        // The rest keep their order.
        EXPECT_EQ(SortLocalWebIPs({a10, a172, a192, b192}), (QStringList{a192, b192, a10, a172}));
    }

    TEST(LocalWebAddressTest, SystemAddressesAreLocalIPv4WithoutLoopback)
    {
        for (const QString& address : SystemLocalIPv4Addresses()) {
            const QHostAddress host(address);
            EXPECT_EQ(host.protocol(), QAbstractSocket::IPv4Protocol) << address.toStdString();
            EXPECT_FALSE(host.isLoopback()) << address.toStdString();
        }
    }

    TEST(LocalWebAddressTest, TheEnvironmentNarrowsTheOfferedAddressesToLoopbackOrTheSystems)
    {
        const QByteArray name = "VANTPLEX_LOCAL_WEB_ADDRESSES";
        const QStringList system = SystemLocalIPv4Addresses();
        qunsetenv(name.constData());
        EXPECT_EQ(OfferedLocalIPv4Addresses(), system);
        // Not an address, IPv6, a foreign address: never offered; loopback once.
        qputenv(name.constData(), " 127.0.0.1 ,nonsense,::1,203.0.113.9,127.0.0.1");
        EXPECT_EQ(OfferedLocalIPv4Addresses(), QStringList{QStringLiteral("127.0.0.1")});
        qputenv(name.constData(), "");
        EXPECT_TRUE(OfferedLocalIPv4Addresses().isEmpty());
        if (!system.isEmpty()) {
            qputenv(name.constData(), system.first().toUtf8());
            EXPECT_EQ(OfferedLocalIPv4Addresses(), QStringList{system.first()});
        }
        qunsetenv(name.constData());
        // Started through the default provider, the server binds loopback only.
        qputenv(name.constData(), "127.0.0.1");
        LocalWebAddressProvider() = OfferedLocalIPv4Addresses;
        {
            TLocalWebServerManager server(0, false);
            server.SetActive(true);
            EXPECT_TRUE(server.Active()) << server.ActiveErrLog().toStdString();
            EXPECT_EQ(server.IPList(), QStringList{QStringLiteral("127.0.0.1")});
            EXPECT_EQ(server.IP(), QStringLiteral("127.0.0.1"));
        }
        qunsetenv(name.constData());
    }

    TEST(UxQRCodeTest, TheCodeReadsBackAsItsTextAndIsDrawnInWholeModules)
    {
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        ASSERT_FALSE(zbar.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/install-deps.sh";
        const QString text = QStringLiteral("http://192.168.1.7:6568/mobilepreview");
        TUxQRCode code;
        code.resize(140, 140);
        code.SetText(text);
        const QList<QList<bool>> modules = TUxQRCode::Encode(text);
        ASSERT_FALSE(modules.isEmpty());
        const int rows = int(modules.size());
        EXPECT_FALSE(modules[0][0]);                                      // the quiet zone
        EXPECT_TRUE(modules[TUxQRCode::QuietZone][TUxQRCode::QuietZone]); // a finder pattern's corner
        EXPECT_EQ(code.Bitmap().width(), rows * (140 / rows));
        EXPECT_EQ(code.Bitmap().pixel(0, 0), 0xFFFFFFFFu);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        const QImage shot = code.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(140, 140));
        EXPECT_EQ(shot.pixel(0, 0), QColor(TUxQRCode::BorderColor).rgb());
        ASSERT_TRUE(shot.save(file));
        QProcess read;
        read.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        ASSERT_TRUE(read.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(), text);

        // No text: no code, the phone outline instead.
        code.SetText(QString());
        EXPECT_TRUE(code.Bitmap().isNull());
    }

} // namespace
} // namespace vantplex::test
