/*
 * Drives TUserManager end to end against a local service process: sign-in, registration, token
 * checks, avatar download and what reaches the profile file. The fixture puts the service's
 * address into the global options, and SignIn runs the event loop until one of the request's
 * callbacks has reported. Tests about a remembered user first call SignInOnce, whose manager
 * writes the profile and goes; a second manager on the same file then plays the next program
 * start. Probes on the message bus record or answer the dialogs asked for meanwhile. Address,
 * trusted certificates and clock are process-wide, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QThread>

#include "foundation/bus/MessageCenter.h"
#include "foundation/bus/Observers.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/http/HttpClient.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"
#include "support/EventWait.h"
#include "support/RefService.h"
#include "support/TestEnv.h"

namespace {

using vantplex::test::RunEventsUntil;
using vantplex::test::TRefService;

const QString OnlineEmail = QStringLiteral("u@example.com");
const QString OnlinePassword = QStringLiteral("secret1");

// Runs the UI thread's events until ADone holds (bounded: the replies come from a real
// local process).
class TAccountBusProbe : public IMessageObservable {
public:
    // The bus is handed a bare pointer to the probe, so the destructor has to take it back. Tests
    // declare the probe before the manager, which makes it outlive the manager and hear its last
    // messages too.
    TAccountBusProbe() { GetMessageCenter()->RegObservable(this); }
    ~TAccountBusProbe() override { GetMessageCenter()->UnRegObservable(this); }
    QStringList DoGetMessageFilter() override
    {
        // Only these four texts are recorded, so an empty Names says nothing about other traffic
        // on the bus.
        return {msgMultiInstanceUserLoginState, msgAccessShowUserLogin, msgAccessShowUserInfo, msgAccessShowWelcome};
    }
    void DoCommand(TCommand* ACommand) override { Names << ACommand->CommandText(); }
    QStringList Names;
};

// Stands for the sign-in dialog: counts its showings and how many were open at once, and
// runs Inside while one is open (where its modal loop would run the events).
class TSignInDialogProbe : public IMessageObservable {
public:
    TSignInDialogProbe() { GetMessageCenter()->RegObservable(this); }
    ~TSignInDialogProbe() override { GetMessageCenter()->UnRegObservable(this); }
    QStringList DoGetMessageFilter() override { return {msgAccessShowUserLogin}; }
    void DoCommand(TCommand* ACommand) override
    {
        // As the real receiver: the dialog was shown.
        ACommand->SetParamInt(1);
        ++Shown;
        // Open counts nested calls: a second dialog asked for while Inside runs would raise it to
        // 2, and MostOpen would keep that 2 after both have closed.
        MostOpen = std::max(MostOpen, ++Open);
        // Inside may lead back into DoCommand, because it runs events and advances the clock. It
        // gets the dialog's number by value, so a nested showing can't change what the first one
        // was told.
        if (Inside)
            Inside(Shown);
        --Open;
    }
    std::function<void(int AShown)> Inside;
    int Shown = 0;
    int Open = 0;
    int MostOpen = 0;
};

// The outcome of one sign-in request.
struct TLoginOutcome {
    // Either callback sets Done, but only the success one sets Succeeded. Kind starts as
    // LhSuccess, so it tells something only after a failure.
    bool Done = false;
    bool Succeeded = false;
    QString Message;
    TLoginHttpCode Kind = LhSuccess;
};

class UserManagerOnline : public ::testing::Test {
protected:
    // Runs after the test body has returned, so the managers and services local to the test are
    // already gone when the globals change back.
    void TearDown() override
    {
        GetAppOption().SetWebServiceURL(QString());
        SetTestTrustedCertificates({});
        TVantClock::UseRealClock();
    }
    // Each test has its own fixture object and so its own directory: managers within one test
    // share this profile, different tests don't.
    QString ProfileFile() const { return Dir.filePath(QStringLiteral("Vantplex.dat")); }

    TLoginOutcome SignIn(TUserManager& AManager, TUserInfo& ARecord)
    {
        // The callbacks write into this local by reference, which is why the function waits for
        // one of them before it returns.
        TLoginOutcome outcome;
        AManager.LoginRequest(
            nullptr, &ARecord,
            [&](const QString& AMessage, TLoginHttpCode AKind) {
                outcome = {true, false, AMessage, AKind};
            },
            [&](TUserInfo*) { outcome.Done = outcome.Succeeded = true; });
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. After a timeout the caller gets an outcome with Done and Succeeded both false.
        EXPECT_TRUE(RunEventsUntil([&] { return outcome.Done; }));
        return outcome;
    }
    static std::unique_ptr<TUserInfo> Record()
    {
        auto record = std::make_unique<TUserInfo>();
        record->SetEmail(OnlineEmail);
        record->SetPassword(OnlinePassword);
        return record;
    }
    // Signs the test user in once, so that the profile holds it.
    void SignInOnce()
    {
        // This manager ends with the function, so whatever a later manager knows about the user
        // must have come from the profile file.
        TUserManager manager(nullptr, ProfileFile());
        auto record = Record();
        ASSERT_TRUE(SignIn(manager, *record).Succeeded);
        // Waits out the avatar download as well, so that callers who count the service's requests
        // afterwards start from a quiet state.
        ASSERT_TRUE(RunEventsUntil([&] { return !manager.IsAvatarDownloading(); }));
    }
    // Call it before making a manager, since a manager without a usable address has no profile. It
    // returns void because ASSERT needs that; a failed ASSERT leaves this helper, not the calling
    // test.
    void UseService(TRefService& AService)
    {
        ASSERT_TRUE(AService.IsRunning()) << AService.Error().toStdString();
        AService.SeedUser(OnlineEmail, OnlinePassword);
        GetAppOption().SetWebServiceURL(AService.BaseURL());
    }

    QTemporaryDir Dir;
};

TEST_F(UserManagerOnline, SignInKeepsTheTokenAndAvatarButNeverThePassword)
{
    TRefService service;
    UseService(service);
    // Read before the manager exists, to be compared once the avatar has been decoded.
    const int decoderLimit = QImageReader::allocationLimit();
    TUserManager manager(nullptr, ProfileFile());
    bool avatarChanged = false;
    // Set before signing in, so that the change can't be missed however soon the download ends.
    manager.OnAvatarChange = [&] { avatarChanged = true; };
    auto record = Record();
    const TLoginOutcome outcome = SignIn(manager, *record);
    ASSERT_TRUE(outcome.Succeeded) << outcome.Message.toStdString();
    ASSERT_NE(manager.CurrentUser(), nullptr);
    EXPECT_EQ(manager.CurrentUser()->UserStatus(), TUserStatus::OnlineLogin);
    EXPECT_EQ(manager.CurrentUser()->SID().size(), 32);
    EXPECT_EQ(manager.CurrentUser()->Password(), QString());

    const QJsonArray log = service.Requests();
    // At least one, not exactly one: the avatar request may already have followed. The service is
    // new in this test, so entry 0 is the sign-in itself.
    ASSERT_GE(log.size(), 1);
    const QJsonObject fields = log[0].toObject().value(QStringLiteral("fields")).toObject();
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/user/login"));
    EXPECT_EQ(fields.value(QStringLiteral("mac")).toString(), QStringLiteral("MAC_ADDRESS"));
    EXPECT_EQ(fields.value(QStringLiteral("platform")).toString(), QStringLiteral("windows"));
    EXPECT_EQ(fields.value(QStringLiteral("rand")).toString(), QStringLiteral("0"));
    EXPECT_EQ(fields.value(QStringLiteral("email")).toString(), OnlineEmail);

    EXPECT_EQ(TUserInfo::DecryptText(manager.Profile()->LastUser()), OnlineEmail);

    ASSERT_TRUE(RunEventsUntil([&] { return avatarChanged; }));
    // The file name is derived from the e-mail address, so the expected path can be worked out
    // here without asking the manager.
    const QString avatar = GetUserPath() + QLatin1Char('/') + GetStringMD5(OnlineEmail) + QStringLiteral(".png");
    EXPECT_EQ(manager.CurrentUser()->AvatarLocalPath(), avatar);
    // The reader gives an empty format for a file it can't read, so this also proves that the
    // picture was written.
    EXPECT_EQ(QImageReader(avatar).format(), QByteArray("png"));
    // Decoding the avatar leaves the program's picture decoders as they were.
    EXPECT_EQ(QImageReader::allocationLimit(), decoderLimit);

    const QByteArray file = vantplex::test::ReadFileBytes(ProfileFile());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains(OnlinePassword.toUtf8()));
    // The search of the raw bytes would succeed merely because the file is encrypted, so the
    // decrypted text is searched as well.
    const auto plain = TDesUtil::DecryptBytes(file, TKeyProvider::Key(TBuiltInKey::OptionsFile));
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->contains(OnlinePassword.toUtf8()));
    const TJson users = ParseJsonText(plain->toStdString())["users"];
    ASSERT_EQ(users.size(), 1u);
    // The stored user still has a password entry, but what it decrypts to must be empty.
    EXPECT_EQ(TUserInfo::DecryptText(QString::fromStdString(users[0]["password"].get<std::string>())), QString());
    // In Qt's permission flags 0x0070 is the group and 0x0007 is everyone else. An owner-only file
    // with 0x6600 gives 0 under the mask, while 0x6644 would leave 0x0044 and fail.
    EXPECT_EQ(QFile::permissions(ProfileFile()) & 0x0077, QFileDevice::Permissions());
}

TEST_F(UserManagerOnline, AnAvatarPastTwoMegabytesEndsItsDownloadEarly)
{
    TRefService service;
    UseService(service);
    // 8 MiB of no stated length, then the connection held for 20 s.
    service.Fault(QStringLiteral("/avatar/1.png"), QStringLiteral("flood"), 0, {{QStringLiteral("ms"), 20000}});
    TUserManager manager(nullptr, ProfileFile());
    auto record = Record();
    ASSERT_TRUE(SignIn(manager, *record).Succeeded);
    // The limit of 8 s is well below the 20 s for which the service holds the connection, so the
    // wait succeeds only if the manager ends the download by itself.
    EXPECT_TRUE(RunEventsUntil([&] { return !manager.IsAvatarDownloading(); }, 8000));
    // The sign-in stands although the avatar failed; only the picture's path stays empty.
    EXPECT_EQ(manager.CurrentUser()->AvatarLocalPath(), QString());
}

TEST_F(UserManagerOnline, TransportFailuresCountTowardsTheRandField)
{
    TRefService service;
    UseService(service);
    // Given without a count, this fault lasts through all three attempts until ClearFaults.
    service.Fault(QStringLiteral("/user/login"), QStringLiteral("drop"));
    // One manager makes all the attempts, because the count of failures is carried from one to the
    // next.
    TUserManager manager(nullptr, ProfileFile());
    auto record = Record();
    for (int i = 0; i < 3; ++i) {
        const TLoginOutcome outcome = SignIn(manager, *record);
        EXPECT_FALSE(outcome.Succeeded);
        EXPECT_EQ(outcome.Kind, LhNetworkError);
        EXPECT_EQ(outcome.Message, QStringLiteral("网络连接异常！"));
    }
    QStringList rands;
    for (const QJsonValue& request : service.Requests())
        rands << request.toObject().value(QStringLiteral("fields")).toObject().value(QStringLiteral("rand")).toString();
    // The network layer resends a request once when the connection closes before any
    // reply, so each attempt may arrive twice; every copy carries the attempt's count.
    ASSERT_TRUE(rands.size() == 3 || rands.size() == 6) << rands.join(u',').toStdString();
    // The assertion above leaves 1 or 2 here; a 0 would keep the loop below from moving on. With 6
    // requests copies is 2, and the loop starts at 0, 2 and 4.
    const int copies = int(rands.size()) / 3;
    QStringList attempts;
    for (int i = 0; i < rands.size(); i += copies) {
        attempts << rands[i];
        // For rands 0,0,0,0,1,1 the three slices are 0,0 then 0,0 then 1,1. With a single copy
        // this compares an entry with itself.
        EXPECT_EQ(rands.mid(i, copies), QStringList(copies, rands[i]));
    }
    // The first failure doesn't show in the next request yet: the second attempt still sends 0,
    // and the third sends 1.
    EXPECT_EQ(attempts, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    // A success starts the count again.
    service.ClearFaults();
    ASSERT_TRUE(SignIn(manager, *record).Succeeded);
    EXPECT_EQ(manager.CurrentUser()->RandCount(), 0);
}

TEST_F(UserManagerOnline, RefusalsAndUnreadableRepliesReachTheFailureProcedure)
{
    TRefService service;
    UseService(service);
    TUserManager manager(nullptr, ProfileFile());
    auto record = Record();
    // The count of 1 uses the fault up on the next request, so the one after it is answered by the
    // service's normal rules.
    service.Fault(QStringLiteral("/user/login"), QStringLiteral("code"), 1,
                  {{QStringLiteral("code"), 1003}, {QStringLiteral("message"), QStringLiteral("账号异常")}});
    TLoginOutcome outcome = SignIn(manager, *record);
    EXPECT_EQ(outcome.Kind, LhCode1003);
    EXPECT_EQ(outcome.Message, QStringLiteral("账号异常"));

    // No fault is set here: the service itself refuses, as the password differs from the seeded
    // one.
    record->SetPassword(QStringLiteral("wrong1"));
    outcome = SignIn(manager, *record);
    EXPECT_EQ(outcome.Kind, LhCode1002);

    record->SetPassword(OnlinePassword);
    service.Fault(QStringLiteral("/user/login"), QStringLiteral("nonjson"), 1);
    outcome = SignIn(manager, *record);
    // A reply that arrives but can't be parsed has the same kind as a lost connection; only the
    // message tells the two apart.
    EXPECT_EQ(outcome.Kind, LhNetworkError);
    EXPECT_EQ(outcome.Message, QStringLiteral("数据解析异常"));
    EXPECT_EQ(manager.CurrentUser(), nullptr);
}

// Registration and the profile's refresh refused: the service's message, or the code when
// it sent none (never an empty text).
TEST_F(UserManagerOnline, RegistrationAndRefreshRefusedWithoutAMessageTellTheCode)
{
    TRefService service;
    UseService(service);
    TUserManager manager(nullptr, ProfileFile());
    auto record = Record();
    ASSERT_TRUE(SignIn(manager, *record).Succeeded);
    struct TRow {
        const char* Path;
        QJsonObject Reply;
        QString Shown;
    };
    // The rows cover a message that is missing, blank, empty or real. A single space counts as no
    // message, so code 1001 with " " shows the code, while the same code with a text shows that
    // text.
    const QList<TRow> rows = {
        {"/user/register", {{"code", 9}}, QStringLiteral("操作未能完成（错误代码：9）")},
        {"/user/register", {{"code", 1001}, {"message", " "}}, QStringLiteral("操作未能完成（错误代码：1001）")},
        {"/user/register", {{"code", 1001}, {"message", "邮箱已被注册"}}, QStringLiteral("邮箱已被注册")},
        {"/user/userinfo", {{"code", 9}}, QStringLiteral("操作未能完成（错误代码：9）")},
        {"/user/userinfo", {{"code", 9}, {"message", ""}}, QStringLiteral("操作未能完成（错误代码：9）")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(QString::fromLatin1(row.Path).toStdString() + " " +
                     QString::fromUtf8(QJsonDocument(row.Reply).toJson(QJsonDocument::Compact)).toStdString());
        service.Fault(QString::fromLatin1(row.Path), QStringLiteral("reply"), 1, {{"reply", row.Reply}});
        QString shown;
        bool failed = false;
        if (QLatin1String(row.Path) == QLatin1String("/user/register")) {
            TUserInfo fresh;
            fresh.SetEmail(QStringLiteral("new@example.com"));
            fresh.SetPassword(OnlinePassword);
            // No success procedure is passed: a registration that went through would leave failed
            // unset and end in the wait's timeout.
            manager.RegisterRequest(
                nullptr, &fresh,
                [&](const QString& AMessage) {
                    shown = AMessage;
                    failed = true;
                },
                nullptr);
        } else {
            // Works on the user signed in before the loop, so a refused refresh must not stop the
            // later row from refreshing again.
            manager.RefreshUserInfo(nullptr, nullptr, [&](const QString& AMessage) {
                shown = AMessage;
                failed = true;
            });
        }
        ASSERT_TRUE(RunEventsUntil([&] { return failed; }));
        EXPECT_EQ(shown, row.Shown);
    }
}

TEST_F(UserManagerOnline, ANewManagerSignsInOfflineThenConfirmsTheToken)
{
    TRefService service;
    UseService(service);
    SignInOnce();
    const int before = service.Requests().size();

    TUserManager manager(nullptr, ProfileFile());
    QList<int> states;
    manager.OnLoginStateChange = [&](TLoginStatus AStatus) { states << int(AStatus); };
    // No events run between this call and the checks below, so the offline sign-in has to be
    // complete when Startup returns. The token's check is only under way then, which OnlineLoging
    // shows.
    manager.Startup();
    ASSERT_NE(manager.CurrentUser(), nullptr);
    EXPECT_EQ(states, QList<int>{SignedIn}); // signed in offline at once
    EXPECT_EQ(manager.CurrentUser()->UserStatus(), TUserStatus::OnlineLoging);
    ASSERT_TRUE(RunEventsUntil([&] { return manager.CurrentUser()->UserStatus() == TUserStatus::OnlineLogin; }));
    const QJsonArray log = service.Requests();
    // Exactly one further request: the stored token is confirmed through the user's information,
    // without a second sign-in.
    ASSERT_EQ(log.size(), before + 1);
    EXPECT_EQ(log.last().toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/user/userinfo"));
    // The service logs the token as its SHA-256 only.
    const QByteArray token = manager.CurrentUser()->SID().toUtf8();
    EXPECT_EQ(log.last().toObject().value(QStringLiteral("query")).toObject().value(QStringLiteral("Token")).toString(),
              QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex()));
}

TEST_F(UserManagerOnline, AnExpiredTokenSignsOutAHundredMillisecondsLater)
{
    TRefService service;
    UseService(service);
    SignInOnce();
    service.ExpireTokens();
    // With the fake clock the delay before signing out passes only through Advance, so both sides
    // of its end can be tested exactly.
    TVantClock::UseFakeClock();
    TAccountBusProbe bus;
    TUserManager manager(nullptr, ProfileFile());
    manager.Startup();
    ASSERT_TRUE(RunEventsUntil([&] { return !manager.IsOnlineLoging(); }));
    ASSERT_NE(manager.CurrentUser(), nullptr);
    // The refusal has arrived, yet the user stays current until the delay is over.
    EXPECT_EQ(manager.CurrentUser()->UserStatus(), TUserStatus::OfflineLoginError);
    EXPECT_FALSE(bus.Names.contains(msgAccessShowUserLogin));
    // At 99 ms nothing may have happened; the one further millisecond reaches 100, which signs the
    // user out and asks for the dialog.
    TVantClock::Advance(99);
    EXPECT_NE(manager.CurrentUser(), nullptr);
    TVantClock::Advance(1);
    EXPECT_EQ(manager.CurrentUser(), nullptr);
    EXPECT_TRUE(bus.Names.contains(msgAccessShowUserLogin));
}

// A token refused while the start's check of the same token is under way: one sign-in
// dialog at a time, and the user is never signed out under an open one.
TEST_F(UserManagerOnline, ARefusedTokenOpensOneSignInDialogAtATime)
{
    TRefService service;
    UseService(service);
    SignInOnce();
    service.ExpireTokens();
    TVantClock::UseFakeClock();
    const auto signedInAgain = [](TUserManager& AManager) {
        // Starts as true so that a false can come only from the callback. The callback has to run
        // before SignInAgain returns, as the result is read straight after it.
        bool result = true;
        AManager.SignInAgain([&](bool ASignedIn) { result = ASignedIn; });
        return result;
    };
    {
        SCOPED_TRACE("the start's dialog is due: no second one");
        TSignInDialogProbe dialogs;
        TUserManager manager(nullptr, ProfileFile());
        manager.Startup();
        ASSERT_TRUE(RunEventsUntil([&] { return !manager.IsOnlineLoging(); }));
        // The sign-out and its dialog are already waiting for the clock, so this request is
        // answered with false and opens nothing.
        EXPECT_FALSE(signedInAgain(manager));
        EXPECT_EQ(dialogs.Shown, 0);
        TVantClock::Advance(100);
        EXPECT_EQ(dialogs.Shown, 1);
        EXPECT_EQ(manager.CurrentUser(), nullptr);
    }
    for (const bool signIn : {false, true}) {
        SCOPED_TRACE(signIn ? "signed in again in the first dialog" : "the first dialog left");
        TSignInDialogProbe dialogs;
        TUserManager manager(nullptr, ProfileFile());
        // The start's check is refused while the first dialog is open; its 100 ms pass there.
        dialogs.Inside = [&](int AShown) {
            // Only the first dialog acts; a later one closes at once, as if the user had left it.
            if (AShown != 1)
                return;
            EXPECT_FALSE(signedInAgain(manager)) << "not from inside the open dialog";
            // Startup's request is answered here, while the dialog is open, just as a modal loop
            // would let it.
            ASSERT_TRUE(RunEventsUntil([&] { return !manager.IsOnlineLoging(); }));
            if (signIn) {
                auto record = Record();
                ASSERT_TRUE(SignIn(manager, *record).Succeeded);
            }
            TVantClock::Advance(100);
            EXPECT_NE(manager.CurrentUser(), nullptr) << "not signed out under the open dialog";
        };
        // The order matters: Startup sends its check, and SignInAgain opens the dialog before any
        // events could deliver the answer.
        manager.Startup();
        EXPECT_EQ(signedInAgain(manager), signIn);
        // Lets any sign-out that was put off during the first dialog take place now that it is
        // closed.
        TVantClock::Advance(100);
        EXPECT_EQ(dialogs.MostOpen, 1);
        if (signIn) {
            EXPECT_EQ(dialogs.Shown, 1);
            ASSERT_NE(manager.CurrentUser(), nullptr);
            EXPECT_EQ(manager.CurrentUser()->UserStatus(), TUserStatus::OnlineLogin);
        } else {
            // Left: the start's own dialog follows the first one.
            EXPECT_EQ(dialogs.Shown, 2);
            EXPECT_EQ(manager.CurrentUser(), nullptr);
        }
    }
}

TEST_F(UserManagerOnline, AStoppedServiceKeepsTheUserSignedInWithoutRetrying)
{
    {
        // The service ends with this block while its address stays in the options, so the manager
        // below is configured but reaches nobody.
        TRefService service;
        UseService(service);
        SignInOnce();
    }
    TAccountBusProbe bus;
    TUserManager manager(nullptr, ProfileFile());
    manager.Startup();
    ASSERT_TRUE(RunEventsUntil([&] { return !manager.IsOnlineLoging(); }));
    ASSERT_NE(manager.CurrentUser(), nullptr);
    // The same status as after a refused token, but here the user stays signed in, because nobody
    // has said that the token is bad.
    EXPECT_EQ(manager.CurrentUser()->UserStatus(), TUserStatus::OfflineLoginError);
    // Drops what the start announced, so that the check below covers CheckLogin alone.
    bus.Names.clear();
    EXPECT_TRUE(manager.CheckLogin(false));
    EXPECT_FALSE(manager.IsOnlineLoging());
    EXPECT_TRUE(bus.Names.isEmpty());
}

TEST_F(UserManagerOnline, TlsNeedsATrustedCertificate)
{
    TRefService::TOptions options;
    options.Tls = true;
    TRefService service(options);
    UseService(service);
    ASSERT_TRUE(service.BaseURL().startsWith(QStringLiteral("https://")));
    TUserManager manager(nullptr, ProfileFile());
    auto record = Record();
    TLoginOutcome outcome = SignIn(manager, *record);
    EXPECT_FALSE(outcome.Succeeded);
    // A certificate that isn't trusted is reported like any other connection failure.
    EXPECT_EQ(outcome.Message, QStringLiteral("网络连接异常！"));

    // The same manager signs in next, so the new trust has to take effect without building another
    // one.
    SetTestTrustedCertificates(QSslCertificate::fromPath(service.CertPath()));
    outcome = SignIn(manager, *record);
    EXPECT_TRUE(outcome.Succeeded) << outcome.Message.toStdString();
}

TEST_F(UserManagerOnline, UnusableOrMissingAddressesLeaveEverythingOff)
{
    TRefService service;
    UseService(service);
    // Leaves a remembered user in the profile, so the missing user below is due to the address and
    // not to an empty file.
    SignInOnce();
    const int before = service.Requests().size();
    for (const QString& address : {QStringLiteral("http://example.com"), QString()}) {
        GetAppOption().SetWebServiceURL(address);
        EXPECT_FALSE(TServiceConfig::IsConfigured());
        TAccountBusProbe bus;
        TUserManager manager(nullptr, ProfileFile());
        manager.Startup();
        EXPECT_EQ(manager.Profile(), nullptr);
        EXPECT_EQ(manager.CurrentUser(), nullptr);
        EXPECT_FALSE(manager.CheckLogin(true));
        bool called = false;
        auto record = Record();
        manager.LoginRequest(
            nullptr, record.get(), [&](const QString&, TLoginHttpCode) { called = true; },
            [&](TUserInfo*) { called = true; });
        // This wait is meant to run out, so its result is ignored; it gives a wrong callback 300
        // ms to show up.
        RunEventsUntil([&] { return called; }, 300);
        EXPECT_FALSE(called);
        EXPECT_TRUE(bus.Names.isEmpty());
    }
    // Checked after the loop, so it covers both addresses: neither round may have reached the
    // service that is still running.
    EXPECT_EQ(service.Requests().size(), before);
}

TEST(ServiceConfig, OnlyHttpsOrLocalHttpIsUsable)
{
    const struct {
        const char* Address;
        const char* Usable;
    } cases[] = {
        {"", ""},
        {"https://api.example.com/", "https://api.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:1/v1/", "http://localhost:1/v1"},
        {"http://example.com", ""},
        {"ftp://127.0.0.1", ""},
        {"https://user:pw@example.com", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TServiceConfig::UsableURL(QString::fromLatin1(c.Address)), QString::fromLatin1(c.Usable))
            << c.Address;
}

} // namespace
