// Entry point of every test program: a headless QApplication, per-user folders (XDG data
// and runtime) pointed at a temporary folder owned by this process, and the modal guard.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/ModalDriver.h"
#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    home.setAutoRemove(true);
    vantplex::test::PrepareUserFolders(home.path());

    QApplication app(argc, argv);
    // A modal box nobody answers fails its test and is closed instead of hanging the run.
    vantplex::test::InstallModalGuard();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
