// Error reports posted to the local server: the form field, the members in their order,
// the stack of the handled exception, plain HTTP and TLS, and silence on failures.
#include <QJsonArray>
#include <QWidget>

#include "foundation/settings/JsonUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/appstate/VantLoggers.h"
#include "network/NetworkFixture.h"
#include "services/UserManager.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Each test points TVantLogger at an address, submits a report and then picks the request out of
// the network service group to hook its handlers. The hooking has to happen before events are run,
// or the outcome could pass unseen. Parts and Members turn the server's reply into lists that can
// be compared in order. The TOutcome given to the hooks is held by reference, so it has to live
// until the request has reported.
class ErrorReportTest : public NetworkTest {
protected:
    void TearDown() override
    {
        // The address is shared by the whole process, and the base fixture resets only the proxy
        // and the certificates, so it is cleared here.
        TVantLogger::SetURL(QString());
        NetworkTest::TearDown();
    }

    // The report request Submit started (the only running request), watched.
    THttpRequest* WatchReport(TOutcome& out)
    {
        // With none or several requests running it is unclear which one is the report, so the
        // result is null and the caller's ASSERT_NE ends the test.
        const QList<TBaseRequest*> running = NetworkServiceGroup()->Requests();
        if (running.size() != 1)
            return nullptr;
        auto* request = qobject_cast<THttpRequest*>(running.first());
        if (request)
            Watch(request, out);
        return request;
    }

    // The form parts the server's /form endpoint saw: name and decoded value.
    static QList<QPair<QString, QByteArray>> Parts(const QString& reply)
    {
        QList<QPair<QString, QByteArray>> parts;
        for (const QJsonValue& part : Json(reply).value("parts").toArray()) {
            const QJsonObject p = part.toObject();
            // The server sends each part's value as base64, because a JSON string cannot carry
            // arbitrary bytes.
            parts << qMakePair(p.value("name").toString(),
                               QByteArray::fromBase64(p.value("base64").toString().toLatin1()));
        }
        return parts;
    }

    // Lists the keys in iteration order. The expected list is not alphabetical, so the comparison
    // holds only while TJson keeps the order of insertion.
    static std::vector<std::string> Members(const TJson& object)
    {
        std::vector<std::string> names;
        for (auto it = object.begin(); it != object.end(); ++it)
            names.push_back(it.key());
        return names;
    }

    // The account signed in here, and the user manager that holds it, go with the test.
    TOwnUserFolders Folders;
};

TEST_F(ErrorReportTest, ReportArrivesAsTheAdditionFieldWithItsMembersInOrder)
{
    auto user = std::make_unique<TUserInfo>();
    user->SetEmail(QStringLiteral("ann@example.org"));
    GetUserManager()->SetCurrentUser(std::move(user));
    QWidget mainForm;
    SetApplicationMainForm(&mainForm);
    TVantLogger::SetURL(Server->HttpUrl(QStringLiteral("/form")));

    TOutcome out;
    THttpRequest* request = nullptr;
    QString expectedStack;
    try {
        throw EFileSaveError(QStringLiteral("disk full"));
    } catch (const TVantException& e) {
        // Submit is called inside the handler because it gets no exception as an argument: the
        // stack it reports is that of the exception being handled at this moment.
        TVantLogger::Submit(QStringLiteral("TVantDocument.Save"), QStringLiteral("page 3"));
        request = WatchReport(out);
        expectedStack = TVantLogger::FormatStack(e.StackTrace());
    }
    // The form is a local of this test and a failed ASSERT returns at once, so the global pointer
    // is cleared before the first of them. Otherwise it could outlive the form.
    SetApplicationMainForm(nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Method, HmPOST);
    EXPECT_EQ(request->OwnerComponent(), &mainForm);
    ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
    ASSERT_TRUE(out.Succeeded);

    EXPECT_TRUE(Json(out.Text).value("multipart").toBool());
    const auto parts = Parts(out.Text);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].first, QStringLiteral("addition"));
    const TJson report = ParseJsonText(parts[0].second.toStdString());
    EXPECT_EQ(Members(report),
              (std::vector<std::string>{"version", "module", "version-display", "email", "time", "screen", "auto",
                                        "system", "language", "dataSource", "error"}));
    EXPECT_EQ(report["module"], "TVantDocument.Save");
    EXPECT_EQ(report["email"], "ann@example.org");
    EXPECT_EQ(report["dataSource"], "page 3");
    EXPECT_EQ(QString::fromStdString(report["system"].get<std::string>()), GetOSVersionStr());
    // The expected text was formatted from the caught exception itself, so this fails if the
    // report carries the stack of the Submit call instead.
    EXPECT_EQ(QString::fromStdString(report["error"].get<std::string>()), expectedStack);
    EXPECT_FALSE(expectedStack.isEmpty());
}

TEST_F(ErrorReportTest, HttpsAddressIsPostedOverTls)
{
    TrustServerCertificate();
    TVantLogger::SetURL(Server->HttpsUrl(QStringLiteral("/form")));
    // This call runs outside any handler and without a data source, so the report has to be built
    // without either.
    TVantLogger::Submit(QStringLiteral("print"));
    TOutcome out;
    ASSERT_NE(WatchReport(out), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
    ASSERT_TRUE(out.Succeeded);
    const auto parts = Parts(out.Text);
    ASSERT_EQ(parts.size(), 1);
    const TJson report = ParseJsonText(parts[0].second.toStdString());
    EXPECT_EQ(report["module"], "print");
    // Nobody is signed in and there is no data source.
    EXPECT_EQ(report.find("email"), report.end());
    // A missing value leaves its member out altogether; a member with empty text would be found
    // and fail this check.
    EXPECT_EQ(report.find("dataSource"), report.end());
}

TEST_F(ErrorReportTest, NoAddressSendsNothing)
{
    const int before = Server->Stat(QStringLiteral("requests"));
    TVantLogger::SetURL(QString());
    TVantLogger::Submit(QStringLiteral("print"));
    EXPECT_TRUE(NetworkServiceGroup()->Requests().isEmpty());
    // The check above sees only requests already started. Running events for 50 ms gives a
    // deferred one time to reach the server before the counter is compared.
    PumpEvents(50);
    EXPECT_EQ(Server->Stat(QStringLiteral("requests")), before);
}

TEST_F(ErrorReportTest, UnreachableServerIsSwallowed)
{
    TVantLogger::SetURL(QStringLiteral("http://127.0.0.1:%1/form").arg(Server->Closed));
    // The refusal arrives only later, through the request's handlers. Submit itself must return
    // normally, since callers use it while already handling an error.
    EXPECT_NO_THROW(TVantLogger::Submit(QStringLiteral("print")));
    TOutcome out;
    ASSERT_NE(WatchReport(out), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return out.Done(); }));
    EXPECT_TRUE(out.Failed);
}

} // namespace
