// The application's event guard with a web-service address: an exception that reaches it
// opens the error feedback dialog, one at a time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/VantApplication.h"
#include "foundation/core/VantException.h"
#include "foundation/settings/AppOption.h"
#include "services/feedback/ErrorFeedback.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    class ErrorFeedbackHookTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // Nothing listens there: the dialogs are only closed, never sent.
            GetAppOption().SetWebServiceURL(QStringLiteral("http://127.0.0.1:9"));
            FPrevious = TVantApplication::SetFailureProc([this](const QString& AText) { Caught << AText; });
        }
        void TearDown() override { TVantApplication::SetFailureProc(FPrevious); }
        QStringList Caught;

    private:
        // The web-service address set here stays in settings of the test's own.
        TOwnUserFolders FFolders;
        std::function<void(const QString&)> FPrevious;
    };

    TEST_F(ErrorFeedbackHookTest, AnExceptionInASlotOpensOneDialogAndALaterOneANewDialog)
    {
        QStringList shown;
        int ticksOpen = 0;
        QTimer watcher;
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TFrm_ErrorFeedback*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (!dialog->property("seen").toBool()) {
                dialog->setProperty("seen", true);
                shown << dialog->Mem_ErrorStr->toPlainText();
                ticksOpen = 0;
                // A fault while the dialog is open: logged, not shown.
                if (shown.size() == 1)
                    QTimer::singleShot(0, [] { throw std::runtime_error("while open"); });
                return;
            }
            if (++ticksOpen < 5)
                return;
            PressKey(dialog, Qt::Key_Escape);
        });
        watcher.start();

        QTimer::singleShot(0, [] { throw TVantException(QStringLiteral("first fault")); });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return shown.size() == 1 && !TVantErrorFeedBackManager::OpenDialog(); }, 10000));
        EXPECT_EQ(Caught.size(), 2) << "both faults are logged";
        QTimer::singleShot(0, [] { throw std::logic_error("after it closed"); });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return shown.size() == 2 && !TVantErrorFeedBackManager::OpenDialog(); }, 10000));
        EXPECT_EQ(shown, (QStringList{QStringLiteral("first fault"), QStringLiteral("after it closed")}));
        EXPECT_EQ(Caught.size(), 3);
    }

    // The last resort: an exception that ends the program (here std::terminate while it is
    // being handled, as a noexcept boundary does) is logged first (stderr takes the log's
    // lines).
    TEST(TerminateHandlerTest, AnExceptionThatEndsTheProgramIsLoggedFirst)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(
            {
                TVantApplication::InstallTerminateHandler();
                try {
                    throw std::runtime_error("left every handler 4711");
                } catch (...) {
                    std::terminate();
                }
            },
            "std::terminate: left every handler 4711");
    }

} // namespace
} // namespace vantplex::test
