// The socket on which an instance receives the requests of other instances, in process.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "foundation/instances/ProcessTools.h"

TEST(InstanceMessageServer, RequestsArrivingWhileAHandlerRunsAnEventLoopAreAllServed)
{
    TInstanceMessageServer server;
    ASSERT_TRUE(server.Listen());
    const qint64 self = TProcessTools::CurrentHandle();
    constexpr int kLater = 40;

    QStringList received;
    int restores = 0;
    bool nested = false;
    server.OnRestoreWindow = [&] { ++restores; };
    server.OnOpenPath = [&](const QString& path) {
        received << path;
        if (nested)
            return;
        // The first request opens a "dialog": more requests come in meanwhile, each on a
        // connection of its own, and are served by the dialog's event loop.
        nested = true;
        for (int i = 0; i < kLater; ++i)
            ASSERT_TRUE(TProcessTools::SendOpenPath(self, QStringLiteral("/p/later %1.vx").arg(i)));
        ASSERT_TRUE(TProcessTools::RestoreWindow(self));
        QElapsedTimer timer;
        timer.start();
        while ((received.size() < kLater + 1 || restores == 0) && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    ASSERT_TRUE(TProcessTools::SendOpenPath(self, QStringLiteral("/p/first.vx")));
    QElapsedTimer timer;
    timer.start();
    while ((received.size() < kLater + 1 || restores == 0) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    ASSERT_EQ(received.size(), kLater + 1);
    EXPECT_EQ(received.first(), "/p/first.vx");
    QStringList later = received.mid(1);
    later.sort();
    QStringList expected;
    for (int i = 0; i < kLater; ++i)
        expected << QStringLiteral("/p/later %1.vx").arg(i);
    expected.sort();
    EXPECT_EQ(later, expected);
    EXPECT_EQ(restores, 1);
}
