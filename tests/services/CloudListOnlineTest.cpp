// The cloud project list against the reference web service: the request, its reply's
// mapping and the list dialog filled from it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QThread>
#include <ctime>

#include "controls/Uxlabel.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "services/UserManager.h"
#include "services/cloud/CloudList.h"
#include "services/cloud/CloudRequest.h"
#include "support/EventWait.h"
#include "support/RefService.h"

namespace {

using vantplex::test::RunEventsUntil;
using vantplex::test::TRefService;

const QString CloudEmail = QStringLiteral("cloud@example.com");
const QString CloudPassword = QStringLiteral("secret1");

// Local time in a zone of its own for the length of a scope.
class TScopedTimeZone {
public:
    // FHad is kept beside FOld because qgetenv gives an empty array both for an unset variable and
    // for one set to nothing, and the destructor has to tell the two apart. Both are read before
    // the body overwrites TZ.
    explicit TScopedTimeZone(const char* AZone) : FHad(qEnvironmentVariableIsSet("TZ")), FOld(qgetenv("TZ"))
    {
        qputenv("TZ", AZone);
        // The C library keeps the zone it has read, so a change of TZ counts for certain only
        // after tzset. The destructor needs the same call once it has put the old value back.
        tzset();
    }
    ~TScopedTimeZone()
    {
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool FHad;
    QByteArray FOld;
};

// What one list request reported, in order.
struct TListOutcome {
    // The callbacks' names in the order they arrived, so one comparison checks which ran, how
    // often and in what order.
    QStringList Calls;
    TCloudProjectList List;
};

// The user manager, its data file and the web service address belong to the whole process. They
// are cleared before and after each test, so a signed-in user can't leak from one test into the
// next.
class CloudListOnline : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager goes before the file, so that anything it might write while being freed is
        // removed as well.
        FreeUserManager();
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
    }
    void TearDown() override
    {
        FreeUserManager();
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        // A test's TRefService is a local of its body and is already gone here, so its address
        // must not stay in the options.
        GetAppOption().SetWebServiceURL(QString());
    }
    // The account with its projects, signed in.
    void SignIn(TRefService& AService, const QJsonArray& AProjects)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(AService.IsRunning()) << AService.Error().toStdString();
        AService.SeedAccount({{QStringLiteral("email"), CloudEmail},
                              {QStringLiteral("password"), CloudPassword},
                              {QStringLiteral("projects"), AProjects}});
        GetAppOption().SetWebServiceURL(AService.BaseURL());
        TUserInfo record;
        record.SetEmail(CloudEmail);
        record.SetPassword(CloudPassword);
        bool done = false;
        // Either callback ends the wait, so a refused sign-in doesn't run into the time limit. The
        // check for a current user below then tells success from refusal.
        GetUserManager()->LoginRequest(
            nullptr, &record, [&](const QString&, TLoginHttpCode) { done = true; }, [&](TUserInfo*) { done = true; });
        ASSERT_TRUE(RunEventsUntil([&] { return done; }));
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    }
    // Runs one list request and pumps events until it has succeeded or failed. The "finished" call
    // doesn't end the wait: it comes before the result, and stopping there could lose the second
    // call. If nothing arrives, the expectation fails and whatever was collected is still
    // returned.
    TListOutcome List()
    {
        TListOutcome outcome;
        bool ended = false;
        TCloudRequest::ListSyncProject(
            [&](const TCloudProjectList& AList) {
                outcome.Calls << QStringLiteral("success");
                outcome.List = AList;
                ended = true;
            },
            [&] {
                outcome.Calls << QStringLiteral("fault");
                ended = true;
            },
            [&] { outcome.Calls << QStringLiteral("finished"); }, &Owner);
        EXPECT_TRUE(RunEventsUntil([&] { return ended; }));
        return outcome;
    }
    // The first project has every field filled. The second has an empty key, is unpublished and
    // carries no LatestVersionTime, so the mapping of an absent date is covered too.
    static QJsonArray TwoProjects()
    {
        return QJsonArray{QJsonObject{{QStringLiteral("ID"), QStringLiteral("id-1")},
                                      {QStringLiteral("Title"), QStringLiteral("我的 项目")},
                                      {QStringLiteral("Key"), QStringLiteral("K1")},
                                      {QStringLiteral("Published"), true},
                                      {QStringLiteral("Version"), QStringLiteral("7")},
                                      {QStringLiteral("Platform"), QStringLiteral("MtPad")},
                                      {QStringLiteral("LatestVersionTime"), 1704067200}},
                          QJsonObject{{QStringLiteral("ID"), QStringLiteral("id-2")},
                                      {QStringLiteral("Title"), QStringLiteral("Web site")},
                                      {QStringLiteral("Key"), QString()},
                                      {QStringLiteral("Published"), false},
                                      {QStringLiteral("Version"), QStringLiteral("1")},
                                      {QStringLiteral("Platform"), QStringLiteral("MtWeb")}}};
    }
    QObject Owner;
};

TEST_F(CloudListOnline, ListsTheAccountsProjectsInOrderWithLocalDates)
{
    // LastDate is compared as local time text, so the zone is fixed before the request; otherwise
    // the result would depend on the machine.
    TScopedTimeZone zone("Asia/Shanghai");
    TRefService service;
    SignIn(service, TwoProjects());
    const TListOutcome outcome = List();
    EXPECT_EQ(outcome.Calls, (QStringList{QStringLiteral("finished"), QStringLiteral("success")}));
    ASSERT_EQ(outcome.List.size(), 2);
    const TCloudProjectInfo& first = outcome.List[0];
    EXPECT_EQ(first.ID, QStringLiteral("id-1"));
    EXPECT_EQ(first.Name, QStringLiteral("我的 项目"));
    EXPECT_EQ(first.key, QStringLiteral("K1"));
    EXPECT_TRUE(first.PublishedState);
    EXPECT_EQ(first.Version, QStringLiteral("7"));
    EXPECT_EQ(first.Platform, MtPad);
    // 1704067200 is 2024-01-01 00:00:00 UTC, and Shanghai is eight hours ahead, which gives
    // 08:00:00.
    EXPECT_EQ(first.LastDate, QStringLiteral("2024-01-01 08:00:00"));
    // Only the text is shifted to local time; the date value still stands for the same instant.
    EXPECT_EQ(first.LatestVersionTime.toSecsSinceEpoch(), 1704067200);
    EXPECT_TRUE(first.Path.isEmpty());
    EXPECT_TRUE(first.IndexJson.isEmpty());
    const TCloudProjectInfo& second = outcome.List[1];
    EXPECT_EQ(second.ID, QStringLiteral("id-2"));
    EXPECT_EQ(second.Platform, MtWeb);
    EXPECT_FALSE(second.PublishedState);
    // A missing time gives an empty text and an invalid date, not the start of 1970.
    EXPECT_EQ(second.LastDate, QString());
    EXPECT_FALSE(second.LatestVersionTime.isValid());

    // The request carried the user's token (the avatar's fetch after signing in may come
    // before or after it).
    QJsonObject listRequest;
    // The request is found by its path, not by its place in the log. If several matched, the last
    // one would be kept; an empty object afterwards means none was sent.
    for (const QJsonValue& request : service.Requests())
        if (request.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/sync/list"))
            listRequest = request.toObject();
    ASSERT_FALSE(listRequest.isEmpty());
    EXPECT_TRUE(listRequest.value(QStringLiteral("query")).toObject().contains(QStringLiteral("Token")));
}

TEST_F(CloudListOnline, RefusalsAndBrokenRepliesCallTheFaultAfterFinished)
{
    TRefService service;
    SignIn(service, TwoProjects());
    const QStringList faulted{QStringLiteral("finished"), QStringLiteral("fault")};
    struct TCase {
        const char* Mode;
        QJsonObject Extra;
    };
    // The first case is a well-formed reply that refuses through its code, while the others spoil
    // the reply itself. The caller sees the same two calls for each of them.
    const TCase cases[] = {{"code", {{QStringLiteral("code"), 1}}}, {"nonjson", {}}, {"500", {}}, {"truncate", {}}};
    for (const TCase& c : cases) {
        service.Fault(QStringLiteral("/sync/list"), QLatin1String(c.Mode), 1, c.Extra);
        EXPECT_EQ(List().Calls, faulted) << c.Mode;
    }
    // An expired token is a refusal too.
    service.ExpireTokens(CloudEmail);
    EXPECT_EQ(List().Calls, faulted);
}

TEST_F(CloudListOnline, AnEmptyAccountListsNothing)
{
    TRefService service;
    SignIn(service, QJsonArray());
    const TListOutcome outcome = List();
    // An empty list is a success and must stay distinct from a fault, which the caller would show
    // as a failure.
    EXPECT_EQ(outcome.Calls, (QStringList{QStringLiteral("finished"), QStringLiteral("success")}));
    EXPECT_TRUE(outcome.List.isEmpty());
}

TEST_F(CloudListOnline, WithNobodySignedInTheListFailsWithoutARequest)
{
    TRefService service;
    ASSERT_TRUE(service.IsRunning());
    // SignIn isn't used here, so the address is set by hand. With a running service at a valid
    // address, the fault can only come from the missing user.
    GetAppOption().SetWebServiceURL(service.BaseURL());
    const TListOutcome outcome = List();
    EXPECT_EQ(outcome.Calls, (QStringList{QStringLiteral("finished"), QStringLiteral("fault")}));
    // The empty log shows that the request was given up before anything reached the service.
    EXPECT_TRUE(service.Requests().isEmpty());
}

TEST_F(CloudListOnline, TheDialogFilledFromTheServiceAndAskingAgainAfterAFailure)
{
    TScopedTimeZone zone("Asia/Shanghai");
    TRefService service;
    SignIn(service, TwoProjects());
    // The fault is set for one request: the first list fails, and the second, asked for by the
    // click, gets the projects.
    service.Fault(QStringLiteral("/sync/list"), QStringLiteral("500"), 1);
    TFrm_CloudList dialog;
    int finished = 0;
    // The dialog hands out its own success and fault procedures through this hook. The test passes
    // them on to the real request and only adds a count of finished requests, which the waits
    // below rely on.
    dialog.OnCreateComplete = [&](const TCloudListSuccessProc& ASuccess, const TCloudProc& AFault) {
        TCloudRequest::ListSyncProject(
            ASuccess, AFault, [&] { ++finished; }, &dialog);
    };
    dialog.show();
    ASSERT_TRUE(RunEventsUntil([&] { return finished == 1; }));
    EXPECT_EQ(dialog.Lbl_Msg->text(), QStringLiteral("获取云项目列表失败，点击重新获取。"));
    // Clicking the failure message makes the dialog call OnCreateComplete again, which sends the
    // second request.
    QTest::mouseClick(dialog.Lbl_Msg, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return finished == 2; }));
    // Each comparison adds 0 or 1, so the sum counts the list requests and leaves out the sign-in
    // and other traffic.
    int listRequests = 0;
    for (const QJsonValue& request : service.Requests())
        listRequests += request.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/sync/list");
    EXPECT_EQ(listRequests, 2);
    ASSERT_EQ(dialog.Items().size(), 2);
    const TSyncProjectListItem* first = dialog.Items()[0];
    EXPECT_EQ(first->SyncProject().key, QStringLiteral("K1"));
    EXPECT_EQ(first->SyncProject().Name, QStringLiteral("我的 项目"));
    EXPECT_EQ(first->PlatformText(), QStringLiteral("平板"));
    EXPECT_EQ(first->SyncProject().LastDate, QStringLiteral("2024-01-01 08:00:00"));
    // The release area exists only for a published project: the first item has one, the
    // unpublished second has an empty rectangle.
    EXPECT_FALSE(first->ReleaseRect().isEmpty());
    EXPECT_EQ(dialog.Items()[1]->PlatformText(), QStringLiteral("网页"));
    EXPECT_TRUE(dialog.Items()[1]->ReleaseRect().isEmpty());
}

TEST(CloudListReply, UnknownPlatformsKeepTheirTextAndOddValuesAreTolerated)
{
    TCloudProjectList list;
    // The number 1 reads as published and the text "false" as not published. The bare 5 in the
    // array is skipped without spoiling the reply, so three elements give two projects.
    EXPECT_EQ(TCloudRequest::ReadProjectList(
                  QStringLiteral(R"({"code":0,"projects":[{"ID":"a","Title":"A","Platform":"MtWatch","Published":1},
                      {"ID":"b","Title":"B","Platform":"MtDesktop","Published":"false"}, 5]})"),
                  list),
              TCloudListReply::Listed);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].UnknownPlatform, QStringLiteral("MtWatch"));
    EXPECT_TRUE(list[0].PublishedState);
    EXPECT_EQ(list[1].Platform, MtDesktop);
    EXPECT_TRUE(list[1].UnknownPlatform.isEmpty());
    EXPECT_FALSE(list[1].PublishedState);
    // A reply without "projects" counts as an empty list. The two entries of the call before must
    // be gone, so the output list is replaced, not added to.
    EXPECT_EQ(TCloudRequest::ReadProjectList(QStringLiteral(R"({"code":0})"), list), TCloudListReply::Listed);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(TCloudRequest::ReadProjectList(QStringLiteral(R"({"code":1004,"message":"x"})"), list),
              TCloudListReply::Refused);
    // A reply that isn't an object is unreadable, and so is a "projects" value of the wrong type,
    // unlike one that is absent.
    EXPECT_EQ(TCloudRequest::ReadProjectList(QStringLiteral(R"([1,2])"), list), TCloudListReply::Unreadable);
    EXPECT_EQ(TCloudRequest::ReadProjectList(QStringLiteral(R"({"code":0,"projects":{}})"), list),
              TCloudListReply::Unreadable);
}

} // namespace
