// The real program on a desktop of its own: two buttons made with the letter key, picked
// with a click and a Ctrl-click, grouped with Ctrl+G and saved with Ctrl+S.
#include <QProcess>
#include <gtest/gtest.h>

#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // For every group stored in the saved archive's pages, the kinds of its direct children
    // ("Button,Button"), read with Python's zipfile and ElementTree; empty on a failure.
    QStringList StoredGroups(const QString& AFile)
    {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile, xml.etree.ElementTree as ET\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "for n in z.namelist():\n"
                                     "    if not n.endswith('.vbx') or n.startswith('Master/'):\n"
                                     "        continue\n"
                                     "    for c in ET.fromstring(z.read(n)).iter('control'):\n"
                                     "        if c.get('controlTypeID') == '__group__':\n"
                                     "            d = c.find('controlProperties/groupChildrenDescriptors')\n"
                                     "            kids = [k.get('controlTypeID') for k in d.findall('control')]"
                                     " if d is not None else []\n"
                                     "            print(','.join(kids))\n"),
                      AFile});
        if (!python.waitForFinished(30000) || python.exitCode() != 0)
            return {QStringLiteral("<python failed: %1>").arg(QString::fromUtf8(python.readAllStandardError()))};
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TEST(ProgramGroup, TwoButtonsCtrlClickedThenCtrlGAndCtrlSSaveOneGroupOfBoth)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString p = session.Home() + "/p.vx";
        ASSERT_TRUE(CopyFixture("project/archive/basic.vx", p));
        ASSERT_TRUE(StoredGroups(p).isEmpty()) << StoredGroups(p).join(QLatin1Char(';')).toStdString();

        TAppProcess app(session, {p});
        const TXWindow window = app.WaitForWindowNamed("p");
        ASSERT_NE(window, 0u) << app.Output().toStdString();
        WaitUntil([&] {
            session.Run("xdotool", {"windowactivate", QString::number(window)});
            return session.ActiveWindow() == window;
        });
        const QString w = QString::number(window);
        // "b" over the page makes a button with its corner at the pointer; the click picks
        // the first, the Ctrl-click adds the second.
        // Each input is handled before the next comes.
        const QList<QStringList> inputs{
            {"mousemove", "--window", w, "500", "300"},
            {"key", "b"},
            {"mousemove", "--window", w, "800", "300"},
            {"key", "b"},
            {"mousemove", "--window", w, "512", "310", "click", "1"},
            {"mousemove", "--window", w, "812", "310", "keydown", "ctrl", "click", "1", "keyup", "ctrl"},
            {"key", "ctrl+g"},
            {"key", "ctrl+s"},
        };
        for (const QStringList& input : inputs) {
            session.Run("xdotool", input);
            app.WaitUntilIdle();
        }
        EXPECT_TRUE(WaitUntil([&] { return !StoredGroups(p).isEmpty() || !app.IsRunning(); }))
            << app.Output().toStdString();
        EXPECT_EQ(StoredGroups(p), QStringList{QStringLiteral("Button,Button")}) << app.Output().toStdString();
        if (qEnvironmentVariableIsSet("VANTPLEX_GROUP_SHOT"))
            session.Grab(window).save(qEnvironmentVariable("VANTPLEX_GROUP_SHOT"));
        ASSERT_TRUE(app.IsRunning()) << app.Output().toStdString();
        app.CloseWindow(window);
        EXPECT_TRUE(app.WaitForExit(20000)) << app.Output().toStdString();
    }

} // namespace
} // namespace vantplex::test
