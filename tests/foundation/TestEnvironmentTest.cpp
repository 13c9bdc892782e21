// The test programs run with per-user folders of their own (tests/support/TestMain.cpp),
// and a test run again with limited memory (tests/support/LimitedMemoryRun.h) fails when
// its child asks for more.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <cstdio>
#include <memory>

#include "support/LimitedMemoryRun.h"
#include "support/TestEnv.h"

TEST(TestEnvironment, UserDataIsIsolated)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(data, vantplex::test::UserDataHome());
}

// The child asks for 6.4 GB (a picture of 40,000 x 40,000 pixels) and nothing in it checks:
// only its limit refuses them (a plain build's address space: the allocation throws; the
// sanitizer's largest allocation: it ends the child), and the test fails once, with what
// the child wrote before.
TEST(TestEnvironment, AChildWithLimitedMemoryThatAsksForGigabytesFailsItsTestWithItsOutput)
{
    using namespace vantplex::test;
    if (!IsLimitedMemoryChild()) {
        EXPECT_NONFATAL_FAILURE(RunAgainWithLimitedMemory(), "asking for 6.4 GB");
        return;
    }
    ASSERT_FALSE(RunAgainWithLimitedMemory());
    std::puts("asking for 6.4 GB");
    std::fflush(stdout);
    const auto block = std::make_unique_for_overwrite<char[]>(size_t(40000) * 40000 * 4);
    // The block's address goes out: no compiler leaves the allocation out.
    std::printf("granted at %p\n", static_cast<void*>(block.get()));
}
