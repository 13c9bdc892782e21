/*
 * Compares the folder getters with paths put together by hand: user folders below one data root,
 * the cache below XDG_CACHE_HOME, program folders below GetAppDataPath. SetIconLibPath,
 * SetTempPath and the IsPreviewAppMode flag change the answers for the whole process, so the
 * second test puts each one back before it ends.
 */
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "foundation/platform/AppUtils.h"
#include "foundation/core/VantGlobals.h"
#include "support/TestEnv.h"

TEST(AppUtils, UserFoldersLieBelowTheDataRoot)
{
    // Built from the test environment and not from GetVantplexPath, so a wrong root can't cancel
    // out in the comparisons below.
    const QString root = vantplex::test::UserDataHome() + "/Vantplex2";
    EXPECT_EQ(GetVantplexPath(), root);
    const std::pair<QString, QString> cases[] = {
        {GetUserLibPath(), root + "/libs"},
        {GetLibComPath(), root + "/libs/coms"},
        {GetLibImagePath(), root + "/libs/images"},
        {GetLibTemplatePath(), root + "/libs/templates"},
        {GetTempPath(), root + "/temp"},
        {GetUpdatePath(), root + "/update"},
        {GetUserPath(), root + "/user"},
        {GetDemoPath(), root + "/demo"},
        {GetBackupPath(), root + "/backup"},
        {GetConfigPath(), root + "/config"},
        {GetSyncRecordPath(), root + "/sync"},
        {GetSyncRecordFileName(), root + "/sync/syncRecord.xml"},
        {GetPreviewPath(), root + "/preview"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    // The snapshot cache lies in the user's cache folder.
    EXPECT_EQ(GetCachePath(), QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + "/Vantplex2/cache");
}

TEST(AppUtils, ProgramFoldersAndOverrides)
{
    EXPECT_EQ(GetSystemLibPath(), GetAppDataPath() + "/libs");
    EXPECT_EQ(GetResourceDataPath(), GetAppDataPath() + "/dat");
    EXPECT_EQ(GetSystemLibSketchIconPath(), GetAppDataPath() + "/libs/icons/sketch");
    EXPECT_EQ(GetResourceImagePath2(), "Resource/images");

    // The override stands in for the whole "libs" folder, and its trailing slash is not doubled:
    // "/tmp/demo/" gives "/tmp/demo/icons/wireframe".
    SetIconLibPath("/tmp/demo/");
    EXPECT_EQ(GetSystemLibWireframeIconPath(), "/tmp/demo/icons/wireframe");
    SetIconLibPath(QString());
    EXPECT_EQ(GetSystemLibIconPath(), GetAppDataPath() + "/libs/icons");

    SetTempPath("/tmp/player");
    EXPECT_EQ(GetTempPath(), GetVantplexPath() + "/temp"); // only in demo-player mode
    IsPreviewAppMode = true;
    // The path that was set is a parent folder; "/temp" is still added to it.
    EXPECT_EQ(GetTempPath(), "/tmp/player/temp");
    IsPreviewAppMode = false;
    SetTempPath(QString());
}
