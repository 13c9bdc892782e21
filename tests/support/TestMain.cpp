// Entry point of every test program: a headless QApplication, and per-user folders
// (XDG data and runtime) pointed at a temporary folder owned by this process.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    home.setAutoRemove(true);
    vantplex::test::PrepareUserFolders(home.path());

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
