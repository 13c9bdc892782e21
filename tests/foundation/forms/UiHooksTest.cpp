/*
 * Exercises two hooks shared by the whole process: the box proc that ShowMessageBox calls, and the
 * account object that GetUserAccess hands out. Each test checks the state with no hook, installs
 * its own, and clears it at the end so that later tests start without one.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include "foundation/forms/UiHooks.h"
#include "foundation/appstate/UserAccess.h"

namespace {

// A Qt message handler is a plain function pointer and can't capture, so the texts reach the test
// through this shared list.
QStringList& LoggedMessages()
{
    static QStringList messages;
    return messages;
}

void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    LoggedMessages() << text;
}

} // namespace

TEST(UiHooks, MessageBoxGoesToTheInstalledProcOrTheLog)
{
    // Without a box installed the message goes to the log and nothing blocks.
    LoggedMessages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    ShowMessageBox("no box installed", "提示");
    // Restored ahead of the assertions, because a failing ASSERT returns at once and would leave
    // the capturing handler installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(LoggedMessages().size(), 1);
    EXPECT_TRUE(LoggedMessages()[0].contains("no box installed")) << LoggedMessages()[0].toStdString();
    EXPECT_TRUE(LoggedMessages()[0].contains("提示")) << LoggedMessages()[0].toStdString();

    QString seen;
    SetMessageBoxProc([&](const QString& text, const QString& title) { seen = title + "|" + text; });
    ShowMessageBox("磁盘已满", "提示");
    EXPECT_EQ(seen, "提示|磁盘已满");
    SetMessageBoxProc(nullptr);
}

TEST(UiHooks, NobodyIsSignedInUntilAnAccountRegisters)
{
    EXPECT_EQ(GetUserAccess(), nullptr);
    struct TFakeAccess : IUserAccess {
        bool IsUserSignedIn() override { return true; }
        QString SignedInEmail() override { return "a@b.c"; }
    } fake;
    SetUserAccess(&fake);
    EXPECT_EQ(GetUserAccess()->SignedInEmail(), "a@b.c");
    // The fake is a local of this test, so the hook has to let go of it before it is destroyed.
    SetUserAccess(nullptr);
}
