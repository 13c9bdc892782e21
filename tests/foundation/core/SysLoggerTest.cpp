/*
 * Checks that the system log goes to the same file as the debug log, that failures to write it
 * stay hidden from the caller, and that its two switches start off. File and switches are shared
 * by the whole process, so a case removes what earlier ones left and puts back what it changed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "support/TestEnv.h"

using vantplex::test::ReadFileBytes;

TEST(SysLogger, AppendsToTheDebugLogFile)
{
    EXPECT_EQ(GetSysLogFileName(), GetDebugLogFileName());
    AppendSysLog("TVantFoo not found");
    AppendSysLog("second");
    const QByteArray data = ReadFileBytes(GetSysLogFileName());
    EXPECT_TRUE(data.startsWith("\xEF\xBB\xBFlog initialization.\r\n"));
    // Looked for anywhere in the file, since earlier cases of this process may have written lines
    // too.
    EXPECT_TRUE(data.contains(" : TVantFoo not found\r\n"));
    EXPECT_TRUE(data.endsWith(" : second\r\n"));
}

TEST(SysLogger, ErrorsAreSwallowed)
{
    const QString dir = QFileInfo(GetSysLogFileName()).path();
    QDir(dir).removeRecursively(); // left by an earlier case of this process
    QDir().mkpath(QFileInfo(dir).path());
    QFile blocker(dir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_NO_THROW(AppendSysLog("lost"));
    EXPECT_FALSE(QFileInfo::exists(GetSysLogFileName()));
    // Must go, or later cases could not create the log folder.
    QFile::remove(dir);
}

TEST(SysLogger, SwitchesAreOffByDefault)
{
    EXPECT_FALSE(IsSysLogWriteOn());
    EXPECT_FALSE(IsSysLogDebugOn());
    QFile::remove(GetSysLogFileName()); // written by an earlier case of this process
    WriteSysLog("hidden");
    EXPECT_FALSE(QFileInfo::exists(GetSysLogFileName()));
    bool ran = false;
    // While the debug switch is off the procedure is not called at all, so its side effects are
    // lost too.
    RunInDebugMode([&] { ran = true; });
    EXPECT_FALSE(ran);

    SetSysLogWriteOn(true);
    WriteSysLog("shown");
    EXPECT_TRUE(ReadFileBytes(GetSysLogFileName()).endsWith(" : shown\r\n"));
    SetSysLogDebugOn(true);
    RunInDebugMode([&] { ran = true; });
    EXPECT_TRUE(ran);
    SetSysLogWriteOn(false);
    SetSysLogDebugOn(false);
}
