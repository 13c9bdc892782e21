#pragma once
// Steps the tests of the real program share: keys and pointer moves sent to a window made
// the active one, the program with its probe (tools/app_probe), and the components a page
// of a project file holds, by kind.
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include "app/MainWindowFixture.h"
#include "app/harness/XvfbSession.h"
#include "support/TestEnv.h"

namespace vantplex::test {

// The program with its probe: a fake clock, a planted fault, commands on its standard input.
inline QString AppProbeBinary()
{
    return QStringLiteral(VANTPLEX_APP_PROBE);
}

// xdotool's commands in the window, made the active one first.
inline void Xdo(const TXvfbSession& ASession, TXWindow AWindow, const QStringList& ACommands)
{
    WaitUntil([&] {
        ASession.Run("xdotool", {"windowactivate", QString::number(AWindow)});
        return ASession.ActiveWindow() == AWindow;
    });
    ASession.Run("xdotool", ACommands);
}

// The pointer over the page in the middle of the work area.
inline QStringList OverThePage(TXWindow AWindow)
{
    return {"mousemove", "--window", QString::number(AWindow), "700", "450"};
}

// A left click at a point of the screen, "<x> <y>" as the probe's "where" answers it.
inline QStringList ClickAtScreenPoint(const QString& APoint)
{
    const QStringList xy = APoint.split(QLatin1Char(' '));
    if (xy.size() != 2)
        return {};
    return {"mousemove", "--sync", xy[0], xy[1], "click", "1"};
}

// A left click at a point of the window AWindow, "<x> <y>" from its top-left corner as the
// probe's "within" answers it.
inline QStringList ClickInWindow(TXWindow AWindow, const QString& APoint)
{
    const QStringList xy = APoint.split(QLatin1Char(' '));
    if (xy.size() != 2)
        return {};
    return {"mousemove", "--sync", "--window", QString::number(AWindow), xy[0], xy[1], "click", "1"};
}

// After an unclean exit, with the project open again: the notice's "查看历史备份", then in
// the history its newest backup restored ("恢复项目" by Enter, the confirmation typed "ok").
inline void RestoreNewestBackupFromTheNotice(const TXvfbSession& ASession, TAppProcess& AApp)
{
    const TXWindow notice = AApp.WaitForWindowNamed(QStringLiteral("提示"));
    ASSERT_NE(notice, 0u) << AApp.Output().toStdString();
    QString button;
    ASSERT_TRUE(WaitUntil([&] { return (button = AApp.Ask("within FBtnYes")) != "none"; }))
        << AApp.Output().toStdString();
    Xdo(ASession, notice, ClickInWindow(notice, button));
    const TXWindow history = AApp.WaitForWindowNamed(QStringLiteral("历史备份"));
    ASSERT_NE(history, 0u) << AApp.Output().toStdString();
    AApp.WaitUntilIdle();
    Xdo(ASession, history, {"key", "Return"});
    const TXWindow confirm = AApp.WaitForWindowNamed(QStringLiteral("提示"));
    ASSERT_NE(confirm, 0u) << AApp.Output().toStdString();
    AApp.WaitUntilIdle();
    Xdo(ASession, confirm, {"type", "ok"});
    Xdo(ASession, confirm, {"key", "Return"});
}

// The controls of the given pages of a project file, by kind.
inline QMap<QString, int> StoredKinds(const QString& AFile, const QStringList& APageIDs)
{
    QMap<QString, int> kinds;
    for (const QString& page : APageIDs) {
        const QByteArray bytes = ArchiveEntry(AFile, QStringLiteral("RUV/%1.vbx").arg(page));
        pugi::xml_document document;
        if (!document.load_buffer(bytes.constData(), size_t(bytes.size())))
            continue;
        for (const pugi::xpath_node& control : document.select_nodes("//control"))
            ++kinds[QString::fromUtf8(control.node().attribute("controlTypeID").value())];
    }
    return kinds;
}

// The fixture project/archive/basic.vx: its id and the ids of its pages.
inline const QString KBasicProjectID = QStringLiteral("C0000000-0000-4000-8000-0000000000C0");
inline QStringList BasicPages()
{
    return {"A1000000-0000-4000-8000-000000000001", "A2000000-0000-4000-8000-000000000002",
            "A3000000-0000-4000-8000-000000000003"};
}

// A copy of the basic project in the session's home folder as "<AName>.vx" (its canonical path).
inline QString CopyBasicProject(const TXvfbSession& ASession, const QString& AName)
{
    const QString path = ASession.Home() + "/" + AName + ".vx";
    EXPECT_TRUE(CopyFixture("project/archive/basic.vx", path));
    return QFileInfo(path).canonicalFilePath();
}

// The controls of every page of a copy of the basic project, by kind.
inline QMap<QString, int> StoredKinds(const QString& AFile)
{
    return StoredKinds(AFile, BasicPages());
}

} // namespace vantplex::test
