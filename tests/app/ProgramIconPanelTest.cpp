// The real program's icon panel on a desktop of its own: a person opens the icons, picks a
// tag, selects the button on the page, clicks an icon and saves; the saved page names that
// icon on the button. The archive is read back with Python's zipfile, apart from the
// program's own reader.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

const char* const KButtonPage = "A1000000-0000-4000-8000-000000000001";

// The icon ids of the controls of kind AKind on the stored page, as Python's zipfile and
// ElementTree read them ("-" for a control without one); a line starting with "error" when
// the archive cannot be read.
QString StoredIconIds(const QString& AFile, const QString& AKind)
{
    static const char* const script = R"(
import sys, zipfile, xml.etree.ElementTree as ET
try:
    with zipfile.ZipFile(sys.argv[1]) as z:
        root = ET.fromstring(z.read('RUV/' + sys.argv[2] + '.vbx'))
except Exception as e:
    print('error', e)
    sys.exit(0)
ids = []
for c in root.iter('control'):
    if c.get('controlTypeID') == sys.argv[3]:
        node = c.find('controlProperties/icon/ID')
        ids.append(node.text if node is not None and node.text else '-')
print(','.join(ids))
)";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), AFile, QString::fromLatin1(KButtonPage), AKind});
    if (!python.waitForFinished(30000))
        return QStringLiteral("error: python did not end");
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

QString ProbeBinary()
{
    return QStringLiteral(VANTPLEX_APP_PROBE);
}

} // namespace

TEST(ProgramIconPanel, ClicksOnTheIconsATagTheButtonAndAnIconThenCtrlSSaveTheIconOnTheButton)
{
    TXvfbSession session;
    ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
    session.ChooseLookBeforehand();
    const QString p = session.Home() + "/p.vx";
    ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));
    const QString before = StoredIconIds(p, "Button");
    ASSERT_FALSE(before.startsWith("error")) << before.toStdString();
    ASSERT_EQ(before.split(',').size(), 1) << before.toStdString();

    // The program itself, which also answers where its controls stand on the screen; the
    // input is a person's, through the X server.
    TAppProcess app(session, ProbeBinary(), {p}, session.Environment());
    const TXWindow window = app.WaitForWindowNamed("p");
    ASSERT_NE(window, 0u) << app.Output().toStdString();
    const QString id = QString::number(window);
    WaitUntil([&] {
        session.Run("xdotool", {"windowactivate", id});
        return session.ActiveWindow() == window;
    });
    // A click at the screen point the program answered for AWhere ("none" when it has none).
    const auto clickAt = [&](const QString& AWhere) {
        QString point;
        WaitUntil([&] { return (point = app.Ask("where " + AWhere)) != "none" && !point.isEmpty(); }, 20000);
        const QStringList xy = point.split(' ');
        if (xy.size() != 2)
            return false;
        session.Run("xdotool", {"mousemove", xy[0], xy[1], "click", "1"});
        // Idle within bounds: the next question waits for the event loop anyway.
        app.WaitUntilIdle();
        return app.IsRunning();
    };

    ASSERT_TRUE(clickAt("button Btn_Icons")) << "the icons button";
    // The first tag of the icons' own (after "所有" and "最近使用").
    QStringList tags;
    WaitUntil([&] { return (tags = app.Ask("tags").split(',')).size() > 2; }, 20000);
    ASSERT_GT(tags.size(), 2) << tags.join(',').toStdString();
    ASSERT_TRUE(clickAt("tag " + tags[2])) << "the tag box " << tags[2].toStdString();
    const QString icon = app.Ask("icon 0");
    ASSERT_TRUE(icon.endsWith(".png")) << icon.toStdString();
    // A button of its own on the page (the fixture's lies under a picture): "b" over the
    // page makes one there; a click beside it lets it go, a click on it selects it again.
    const auto xdo = [&](const QStringList& AArguments) {
        session.Run("xdotool", AArguments);
        app.WaitUntilIdle();
    };
    xdo({"mousemove", "--window", id, "700", "450", "click", "1"});
    xdo({"key", "b"});
    ASSERT_TRUE(WaitUntil([&] { return app.Ask("count") == "3"; })) << app.Ask("count").toStdString();
    xdo({"mousemove", "--window", id, "900", "600", "click", "1"});
    xdo({"mousemove", "--window", id, "710", "460", "click", "1"});
    ASSERT_TRUE(clickAt("icon 0")) << "the first icon of the tag";
    session.Run("xdotool", {"key", "ctrl+s"});

    // The fixture's button keeps having none; the new one holds the icon clicked.
    const QString expected = before + "," + icon;
    EXPECT_TRUE(WaitUntil([&] { return StoredIconIds(p, "Button") == expected || !app.IsRunning(); }))
        << StoredIconIds(p, "Button").toStdString() << "\n"
        << app.Output().toStdString();
    ASSERT_TRUE(app.IsRunning()) << app.Output().toStdString();
    EXPECT_EQ(StoredIconIds(p, "Button"), expected);

    app.CloseWindow(window);
    ASSERT_TRUE(app.WaitForExit()) << app.Output().toStdString();
    EXPECT_FALSE(app.Crashed());
}
