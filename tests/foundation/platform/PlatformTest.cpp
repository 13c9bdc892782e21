/*
 * Checks the adapter texts, the platform queries and the font lists, first on made-up data and
 * then on the running system. The adapter rules are tried on a hand-written list, and after that
 * in a network namespace, where the test starts its own program again as a child and reads back
 * what it prints. The font tests go the same way, from fixed lists to the fonts installed here.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "foundation/drawing/AppFonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/core/VantException.h"

namespace {

TNetAdapter Adapter(const char* name, QByteArray mac, const char* ip, const char* gateway, bool up = true)
{
    TNetAdapter a;
    a.Name = QString::fromLatin1(name);
    a.HardwareAddress = mac;
    a.FirstIPv4 = QString::fromLatin1(ip);
    a.FirstGateway = QString::fromLatin1(gateway);
    a.IsUp = up;
    return a;
}

} // namespace

TEST(NetAddresses, FormatsAndAdapterChoice)
{
    // Six bytes become upper-case pairs joined by dashes, and no bytes give an empty text rather
    // than stray dashes.
    EXPECT_EQ(FormatHardwareAddress(QByteArray::fromHex("001a2b3c4d5e")), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(FormatHardwareAddress(QByteArray()), "");

    // Each adapter after the first lacks something different, so every result below shows which
    // property that function asks for.
    const QList<TNetAdapter> adapters = {
        Adapter("eth0", QByteArray::fromHex("001a2b3c4d5e"), "192.168.1.5", "192.168.1.1"),
        Adapter("tun0", QByteArray(), "10.8.0.2", "10.8.0.1"),                // no hardware address
        Adapter("wlan0", QByteArray::fromHex("a0b1c2d3e4f5"), "", "", false), // disconnected
        Adapter("eth1", QByteArray::fromHex("020000000001"), "0.0.0.0", ""),
        Adapter("eth2", QByteArray::fromHex("020000000002"), "172.16.0.9", ""), // no gateway
    };
    // Without the filter an adapter needs only a hardware address, so just tun0 drops out; being
    // down or having no IP address does not matter.
    EXPECT_EQ(JoinMacAddresses(adapters, false),
              "00-1A-2B-3C-4D-5E|A0-B1-C2-D3-E4-F5|02-00-00-00-00-01|02-00-00-00-00-02");
    EXPECT_EQ(JoinMacAddresses(adapters, true), "00-1A-2B-3C-4D-5E|02-00-00-00-00-02");
    // The IP list is stricter: eth2 fails for want of a gateway, and tun0 fails although it has
    // both an address and a gateway, because it has no hardware address.
    EXPECT_EQ(JoinUsingIPAddresses(adapters), "192.168.1.5");
    EXPECT_EQ(JoinMacAddresses({}, false), "");
}

// The real adapter list, read inside a private network namespace holding two dummy links:
// one up with an address and a gateway route, one down. Needs root and iproute2; the
// child process only reads its adapters and sends nothing anywhere.
TEST(NetAddresses, ReadFromANetworkNamespace)
{
    // This test body runs twice, in the parent and in the child it starts. The child has to leave
    // here, before the setup, or it would build a namespace and start a child of its own.
    if (qEnvironmentVariableIsSet("VANTPLEX_NETNS_CHILD")) {
        // Inside the namespace: print the three address texts.
        TCustomPlatform* platform = GetPlatform();
        printf("MAC=%s\nUSING=%s\nIP=%s\nCONN=%d\n", qPrintable(platform->GetMacAddress()),
               qPrintable(platform->GetUsingMacAddress()), qPrintable(platform->GetUsingIPAddress()),
               platform->GetConnectionState() ? 1 : 0);
        return;
    }
    const QString ip = QStandardPaths::findExecutable(QStringLiteral("ip"), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    if (ip.isEmpty() || geteuid() != 0)
        GTEST_SKIP() << "needs root and iproute2";
    // The process id keeps test programs that run at the same time from using the same namespace
    // name.
    const QString ns = QStringLiteral("vantplex-test-%1").arg(QCoreApplication::applicationPid());
    // True only if the command ended by itself within 10 seconds with exit code 0; a command that
    // can't be started also counts as failed.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(ip, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!run({"netns", "add", ns}))
        GTEST_SKIP() << "network namespaces are not available here";
    // Deletes the namespace on every way out, including the skips and the failing ASSERTs below.
    // It is declared after run, ns and ip, which it uses by reference, so it is destroyed before
    // them; the child process is declared later still and is gone before the namespace is deleted.
    struct TCleanup {
        std::function<void()> F;
        ~TCleanup() { F(); }
    } cleanup{[&] { run({"netns", "del", ns}); }};
    // Dummy links where the kernel has them, else veth pairs with both ends inside the
    // namespace; either way nothing leaves it.
    const bool dummy = run({"-n", ns, "link", "add", "vp0", "type", "dummy"});
    QList<QStringList> setup;
    if (dummy)
        setup << QStringList{"-n", ns, "link", "add", "vp1", "type", "dummy"};
    else
        setup << QStringList{"-n", ns, "link", "add", "vp0", "type", "veth", "peer", "name", "vq0"}
              << QStringList{"-n", ns, "link", "add", "vp1", "type", "veth", "peer", "name", "vq1"}
              << QStringList{"-n", ns, "link", "set", "vq0", "address", "02:00:00:00:00:10"}
              << QStringList{"-n", ns, "link", "set", "vq1", "address", "02:00:00:00:00:11"}
              << QStringList{"-n", ns, "link", "set", "vq0", "up"};
    setup << QStringList{"-n", ns, "link", "set", "vp0", "address", "02:11:22:33:44:55"}
          << QStringList{"-n", ns, "link", "set", "vp1", "address", "02:aa:bb:cc:dd:ee"}
          << QStringList{"-n", ns, "addr", "add", "10.77.0.2/24", "dev", "vp0"}
          << QStringList{"-n", ns, "link", "set", "vp0", "up"}
          << QStringList{"-n", ns, "route", "add", "default", "via", "10.77.0.1", "dev", "vp0"};
    for (const QStringList& args : std::as_const(setup)) {
        if (!run(args))
            GTEST_SKIP() << "could not set up the links: " << args.join(' ').toStdString();
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VANTPLEX_NETNS_CHILD", "1");
    // Lets the child start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // The filter limits the child to this one test, which then takes the printing branch at the
    // top.
    child.start(ip,
                {"netns", "exec", ns, QCoreApplication::applicationFilePath(),
                 "--gtest_filter=NetAddresses.ReadFromANetworkNamespace"});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
    // The child's output also holds the test framework's own lines, so the value is picked out by
    // its label. The order in which the system lists adapters is not fixed, hence the sorting on
    // both sides.
    QStringList all = QRegularExpression("MAC=([^\n]*)\n").match(out).captured(1).split('|');
    all.sort();
    QStringList expected = {"02-11-22-33-44-55", "02-AA-BB-CC-DD-EE"};
    // The peer ends of the veth pairs are adapters too. They were given fixed addresses above so
    // that the full list can be known in advance.
    if (!dummy)
        expected << "02-00-00-00-00-10"
                 << "02-00-00-00-00-11";
    expected.sort();
    EXPECT_EQ(all, expected) << out.toStdString();
    EXPECT_TRUE(out.contains("USING=02-11-22-33-44-55\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("IP=10.77.0.2\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("CONN=1\n")) << out.toStdString();
}

TEST(PlatformQueries, IdentificationAndScreen)
{
    TCustomPlatform* platform = GetPlatform();
    // Repeated calls hand out the same object.
    EXPECT_EQ(platform, GetPlatform());
    EXPECT_FALSE(platform->GetComputerName().isEmpty());
    const QString cpu = platform->GetCPUID();
    // An empty id is accepted, as not every machine can supply one; if there is one, it is exactly
    // 16 upper-case hex digits.
    EXPECT_TRUE(cpu.isEmpty() || QRegularExpression("^[0-9A-F]{16}$").match(cpu).hasMatch()) << cpu.toStdString();
    const QPoint screen = platform->GetAvailableScreenSize();
    EXPECT_GT(screen.x(), 0);
    EXPECT_GT(screen.y(), 0);

    QCoreApplication::setApplicationVersion(QString());
    EXPECT_THROW(platform->GetAppVersionStr(), TVantException);
    QCoreApplication::setApplicationVersion("2.1.3");
    EXPECT_EQ(platform->GetAppVersionStr(), "2.1.3.0");

    // The base class can be created, but this query throws unless a derived platform supplies it.
    TCustomPlatform bare;
    EXPECT_THROW(bare.GetMacAddress(), TVantException);
    EXPECT_EQ(GetSysDefaultFontSize(), 12);
    EXPECT_FALSE(GetSysDefaultFontFamily().isEmpty());
}

TEST(Fonts, AdjacentRepeatsAreDroppedOnly)
{
    QStringList list;
    // Names are compared without regard to case, and only with the one before: the three spellings
    // of Arial shrink to the first, while the Arial after Courier stays.
    AppendFontFamilies(list, {"Arial", "arial", "ARIAL", "Courier", "Arial"});
    EXPECT_EQ(list, QStringList({"Arial", "Courier", "Arial"}));
}

TEST(Fonts, WideNamesFirstThenLocaleOrder)
{
    TFontStringList list;
    list << "Noto Sans"
         << "文泉驿微米黑"
         << "Arial"
         << "DejaVu Sans"
         << "宋体";
    // Names in Chinese characters come ahead of the Latin ones. Their order among themselves
    // depends on the locale, so either order is accepted below.
    list.SortSelf();
    ASSERT_EQ(list.size(), 5);
    EXPECT_TRUE(list[0] == "文泉驿微米黑" || list[0] == "宋体");
    EXPECT_TRUE(list[1] == "文泉驿微米黑" || list[1] == "宋体");
    EXPECT_EQ(list.mid(2), QStringList({"Arial", "DejaVu Sans", "Noto Sans"}));
}

TEST(Fonts, SystemListAndRecentFont)
{
    TAppFonts* fonts = GetAppFonts();
    fonts->LoadSysFontList();
    // A reference to the live list, so the effect of AddRecent shows up in it without asking
    // again.
    TFontStringList& list = fonts->FontList();
    ASSERT_GE(list.size(), 5) << "the build installs several font packages";
    for (const QString& name : list) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.startsWith('@'));
    }
    const QString first = list[0];
    const QString fifth = list[4];
    // The chosen font trades places with the first one; nothing is shifted. That is why the old
    // first name is expected at index 4 and not at index 1.
    fonts->AddRecent(fifth);
    EXPECT_EQ(list[0], fifth);
    EXPECT_EQ(list[4], first);
    // A copy, not a reference, so that it can show that an unknown family leaves the list as it
    // was.
    const QStringList before = list;
    fonts->AddRecent("No Such Family 123");
    EXPECT_EQ(list, before);
}
