#include <gtest/gtest.h>

#include "foundation/forms/UiHooks.h"
#include "foundation/appstate/UserAccess.h"

TEST(UiHooks, MessageBoxGoesToTheInstalledProcOrTheLog)
{
    ShowMessageBox("no box installed", "提示"); // logged, never blocks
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
    SetUserAccess(nullptr);
}
