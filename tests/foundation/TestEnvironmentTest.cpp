// The test programs run with per-user folders of their own (tests/support/TestMain.cpp).
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "support/TestEnv.h"

TEST(TestEnvironment, UserDataIsIsolated)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(data, vantplex::test::UserDataHome());
}
