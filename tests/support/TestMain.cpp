// Entry point of every test program: the program's own application object (headless),
// per-user folders (XDG data and runtime) pointed at a temporary folder owned by this
// process, and the modal guard; in a child that runs a test again, its memory limit. An
// exception that reaches the application's event guard fails the running test: the
// program survives it, the test does not.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/VantApplication.h"

#include "support/LimitedMemoryRun.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    // A test running again in a child with limited memory (support/LimitedMemoryRun.h).
    vantplex::test::ApplyChildMemoryLimit();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home;
    home.setAutoRemove(true);
    vantplex::test::PrepareUserFolders(home.path());

    TVantApplication app(argc, argv);
    TVantApplication::SetFailureProc([](const QString& AText) {
        ADD_FAILURE() << "An exception reached the application's event guard:\n" << AText.toStdString();
    });
    // A modal box nobody answers fails its test and is closed instead of hanging the run.
    vantplex::test::InstallModalGuard();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
