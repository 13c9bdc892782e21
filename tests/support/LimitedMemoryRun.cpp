#include "support/LimitedMemoryRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "support/PeakMemory.h"

namespace vantplex::test {
namespace {

    const char* const KLimitVariable = "VANTPLEX_TEST_MEMORY_LIMIT_MB";

#if defined(__SANITIZE_ADDRESS__)
    constexpr bool KAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool KAddressSanitizer = true;
#else
    constexpr bool KAddressSanitizer = false;
#endif
#else
    constexpr bool KAddressSanitizer = false;
#endif

    // The resident memory the address sanitizer takes beside the program's own (its
    // shadow of what the program touches, the quarantine of freed blocks, its tables).
    constexpr int KSanitizerShareMb = 2048;

    QtMessageHandler GPreviousHandler = nullptr;

    // Qt's word when the system grants a picture no memory: it goes on with a null
    // picture, which no user sees as a failure.
    void FailOnPictureWithoutMemory(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText)
    {
        if (AText.contains(QLatin1String("out of memory")))
            ADD_FAILURE() << "A picture got no memory: " << AText.toStdString();
        if (GPreviousHandler)
            GPreviousHandler(AType, AContext, AText);
    }

} // namespace

bool IsLimitedMemoryChild()
{
    return qEnvironmentVariableIntValue(KLimitVariable) > 0;
}

void ApplyChildMemoryLimit()
{
    const int limitMb = qEnvironmentVariableIntValue(KLimitVariable);
    if (limitMb <= 0)
        return;
    // The child goes with its parent (a parent ended by its time-out leaves no child).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (KAddressSanitizer)
        return; // the sanitizer's options, set by the parent, limit the child
    const rlim_t limit = rlim_t(TPeakMemory::StatusBytes("VmSize:")) + (rlim_t(limitMb) << 20);
    const rlimit space{limit, limit};
    setrlimit(RLIMIT_AS, &space);
}

bool RunAgainWithLimitedMemory(int ATimeoutMs)
{
    if (IsLimitedMemoryChild()) {
        GPreviousHandler = qInstallMessageHandler(FailOnPictureWithoutMemory);
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + test->name();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(KLimitVariable), QString::number(KChildMemoryLimitMb));
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("2"));
    // The child runs its one test whole and writes no report over the parent's.
    for (const char* variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(variable));
    if (KAddressSanitizer) {
        QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!options.isEmpty())
            options += QLatin1Char(':');
        options += QStringLiteral("max_allocation_size_mb=%1:allocator_may_return_null=0:hard_rss_limit_mb=%2")
                       .arg(KChildLargestAllocationMb)
                       .arg(KChildMemoryLimitMb + KSanitizerShareMb);
        environment.insert(QStringLiteral("ASAN_OPTIONS"), options);
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_color=no")});
    const bool started = child.waitForStarted();
    const bool ended = started && child.waitForFinished(ATimeoutMs);
    if (started && !ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    // One failure that tells why, with all the child said.
    QString failure;
    if (!started)
        failure = QStringLiteral("could not be started again (%1)").arg(child.errorString());
    else if (!ended)
        failure = QStringLiteral("did not end within %1 ms").arg(ATimeoutMs);
    else if (child.exitStatus() != QProcess::NormalExit)
        failure = QStringLiteral("was ended by a signal (its memory limit or a crash)");
    else if (child.exitCode() != 0)
        failure = QStringLiteral("failed with limited memory");
    else if (!output.contains("[  PASSED  ] 1 test"))
        failure = QStringLiteral("ran no test with limited memory"); // a filter that matched nothing passes too
    if (!failure.isEmpty())
        ADD_FAILURE() << name.toStdString() << " " << failure.toStdString() << ":\n" << output.toStdString();
    return true;
}

} // namespace vantplex::test
