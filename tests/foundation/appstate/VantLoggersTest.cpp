/*
 * Checks how error reports are built, how stack frames are made readable and how a report is sent
 * without disturbing the caller. Reports are produced as JSON text and parsed back, so the checks
 * cover the members and their order as written. The signed-in user, the interface language and the
 * report address live outside the fixture and feed the reports, which is why the fixture resets or
 * isolates them. The sending test needs a running event loop to let its requests end. The closing
 * tests cover the system description that goes into a report.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QRegularExpression>

#include "foundation/settings/JsonUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/http/HttpServices.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/appstate/VantLoggers.h"
#include "services/UserManager.h"
#include "support/TestEnv.h"

using vantplex::test::TOwnUserFolders;

namespace {

// Returns the names in iteration order, so comparing the result catches a missing, an additional
// and a misplaced member alike. The expected lists are not alphabetical, so TJson has to keep the
// order of the text.
std::vector<std::string> Members(const TJson& object)
{
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

class VantLoggersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The language and the address are shared by the process and would otherwise carry over
        // into the next test.
        GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
        TVantLogger::SetURL(QString());
    }
    static void SignIn(const QString& email)
    {
        auto user = std::make_unique<TUserInfo>();
        user->SetEmail(email);
        // The user manager takes ownership of the account, so the test keeps no pointer to it.
        GetUserManager()->SetCurrentUser(std::move(user));
    }

    // The account signed in here, and the user manager that holds it, go with the test.
    TOwnUserFolders Folders;
};

TEST_F(VantLoggersTest, ReportOfAnonymousUserWithoutDataSource)
{
    const TJson report = ParseJsonText(
        TVantLogger::BuildReport(QStringLiteral("TVantPageWorker.Load"), QString(), QStringLiteral("[0x1] f"))
            .toStdString());
    // With nobody signed in and no data source given, "email" and "dataSource" are left out
    // altogether and not written as empty members.
    EXPECT_EQ(Members(report),
              (std::vector<std::string>{"version", "module", "version-display", "time", "screen", "auto", "system",
                                        "language", "error"}));
    EXPECT_EQ(report["version"], "2.1.2.2");
    EXPECT_EQ(report["version-display"], "2.1.2.2");
    EXPECT_EQ(report["module"], "TVantPageWorker.Load");
    EXPECT_EQ(report["auto"], true);
    EXPECT_EQ(report["language"], "Chinese");
    EXPECT_EQ(report["error"], "[0x1] f");
    EXPECT_EQ(QString::fromStdString(report["system"].get<std::string>()), GetOSVersionStr());
    EXPECT_EQ(Members(report["screen"]), (std::vector<std::string>{"width", "height"}));
    EXPECT_GT(report["screen"]["width"].get<int>(), 0);
    EXPECT_GT(report["screen"]["height"].get<int>(), 0);
    const QString time = QString::fromStdString(report["time"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")).match(time).hasMatch())
        << time.toStdString();
    const QDateTime when = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The report is stamped a moment before this line runs, so an exact match could fail when the
    // second turns. Five seconds leave room for a slow machine.
    EXPECT_LE(qAbs(when.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(VantLoggersTest, ReportOfSignedInUserWithDataSourceInEnglish)
{
    SignIn(QStringLiteral("ann@example.org"));
    GetLanguageManager()->SetCurrentLanaguage(EN_US);
    const QString text =
        TVantLogger::BuildReport(QStringLiteral("print"), QStringLiteral("<page/>"), QStringLiteral("e"));
    // Indented text.
    EXPECT_TRUE(text.contains(QStringLiteral("\n  \"version\"")));
    const TJson report = ParseJsonText(text.toStdString());
    // Compared with the anonymous report, "email" comes before "time" and "dataSource" just before
    // "error"; the rest keeps its order.
    EXPECT_EQ(Members(report),
              (std::vector<std::string>{"version", "module", "version-display", "email", "time", "screen", "auto",
                                        "system", "language", "dataSource", "error"}));
    EXPECT_EQ(report["email"], "ann@example.org");
    EXPECT_EQ(report["dataSource"], "<page/>");
    EXPECT_EQ(report["language"], "English");

    GetUserManager()->SetCurrentUser(nullptr);
    const TJson signedOut =
        ParseJsonText(TVantLogger::BuildReport(QStringLiteral("print"), QString(), QString()).toStdString());
    // Passing null to SetCurrentUser signs the user out, after which the member disappears again.
    EXPECT_EQ(signedOut.find("email"), signedOut.end());
}

TEST_F(VantLoggersTest, StackFramesLoseTheirModuleAndAreDemangled)
{
    // The address moves to the front, the module path goes and a mangled name is decoded:
    // _ZN15TVantPageWorker4LoadEv becomes TVantPageWorker::Load(). A plain C name stays as it is,
    // a frame without a name keeps its offset, a frame with neither keeps the address, and text of
    // another form comes back unchanged.
    const struct {
        const char* Frame;
        const char* Expected;
    } cases[] = {
        {"/usr/bin/vantplex(_ZN15TVantPageWorker4LoadEv+0x1c) [0x55d0c0a1b2c3]",
         "[0x55d0c0a1b2c3] TVantPageWorker::Load()+0x1c"},
        {"/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f00aa]", "[0x7f00aa] __libc_start_main+0x85"},
        {"/usr/bin/vantplex(+0x1234) [0x55d0c0a1b2c3]", "[0x55d0c0a1b2c3] +0x1234"},
        {"/usr/bin/vantplex [0x401000]", "[0x401000]"},
        {"garbage", "garbage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVantLogger::FormatStackFrame(QString::fromLatin1(c.Frame)), QString::fromLatin1(c.Expected));
}

TEST_F(VantLoggersTest, StackTextIsTheHandledExceptionsStack)
{
    QString text, expected;
    try {
        throw EFileSaveError(QStringLiteral("disk full"));
    } catch (const TVantException& e) {
        // Has to be called inside the handler, because it takes no argument and must find the
        // exception being handled by itself. The trace held by that exception gives the expected
        // text.
        text = TVantLogger::GetStackText();
        expected = TVantLogger::FormatStack(e.StackTrace());
    }
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(text, expected);
    // Frames are joined by CRLF with none after the last one; a trailing separator would yield an
    // empty line here and fail the check.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        EXPECT_TRUE(line.startsWith(QStringLiteral("[0x"))) << line.toStdString();

    // Outside a handler (or for a foreign exception) the caller's own stack is taken.
    EXPECT_FALSE(TVantLogger::GetStackText().isEmpty());
}

TEST_F(VantLoggersTest, SubmitToAnUnreachableAddressRaisesNothingAndLeavesNoRequest)
{
    // A loopback port that nobody listens on: the report's connection is refused.
    QTcpServer probe;
    // No port is given, so the system picks a free one.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The number must be read before the server closes, since a closed QTcpServer reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    TVantLogger::SetURL(QStringLiteral("http://127.0.0.1:%1/report").arg(port));

    // The count of 2 below is only meaningful if no request of an earlier test is still running.
    ASSERT_TRUE(NetworkServiceGroup()->Requests().isEmpty());
    try {
        // A standard exception and not one of the program's own, thrown so that Submit runs while
        // an exception is being handled.
        throw std::runtime_error("boom");
    } catch (...) {
        EXPECT_NO_THROW(TVantLogger::Submit(QStringLiteral("TExportBase.DoStart")));
        EXPECT_NO_THROW(TVantLogger::Submit(QStringLiteral("TExportBase.DoStart"), QStringLiteral("source")));
    }
    // Counted before the event loop gets a turn, so the refused connections have not yet been
    // handled and both requests are still listed.
    EXPECT_EQ(NetworkServiceGroup()->Requests().size(), 2); // both reports went out

    // Both fail; each request then frees itself and leaves the list of running ones.
    QElapsedTimer waited;
    waited.start();
    // Replies are delivered only while events are processed. The limit of 20 seconds turns a
    // request that never ends into a failed check instead of a hanging test.
    while (!NetworkServiceGroup()->Requests().isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(NetworkServiceGroup()->Requests().isEmpty());
}

TEST(OSVersion, LinesInTheirOrderEndWithCRLF)
{
    const QString text = GetOSVersionStr();
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The last CRLF is cut off first, as splitting with it would add an empty tenth entry.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_FALSE(lines[0].isEmpty());
    const char* prefixes[] = {
        "Architecture: ",        "Platform: ", "Build: ", "Major: ", "Minor: ", "Name: ", "Service Pack - Major: ",
        "Service Pack - Minor: "};
    // The first line has no fixed prefix and is only checked for content, so prefix i belongs to
    // line i + 1.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(QLatin1String(prefixes[i]))) << lines[i + 1].toStdString();
}

TEST(OSVersion, ArchitectureAndPlatformNames)
{
    EXPECT_EQ(OSArchitectureToStr(QStringLiteral("i386")), QStringLiteral("IntelX86"));
    EXPECT_EQ(OSArchitectureToStr(QStringLiteral("x86_64")), QStringLiteral("IntelX64"));
    // A name outside the known ones gives a fixed text and not an empty one, so the line in the
    // report is never blank.
    EXPECT_EQ(OSArchitectureToStr(QStringLiteral("arm64")), QStringLiteral("UNKNOWN OS architecture"));
    EXPECT_EQ(OSPlatformToStr(QStringLiteral("winnt")), QStringLiteral("Windows"));
    EXPECT_EQ(OSPlatformToStr(QStringLiteral("darwin")), QStringLiteral("MacOS"));
    EXPECT_EQ(OSPlatformToStr(QStringLiteral("linux")), QStringLiteral("Linux"));
    EXPECT_EQ(OSPlatformToStr(QStringLiteral("freebsd")), QStringLiteral("UNKNOWN OS Platform"));
}

} // namespace
