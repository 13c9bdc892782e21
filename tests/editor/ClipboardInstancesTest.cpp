// Copy in one running instance, paste in another: two probe programs on one X display
// (an Xvfb the test starts) share the system clipboard.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "support/ProbeProcess.h"

namespace vantplex::test {
namespace {

    // An X server of its own for the length of a test; skipped where Xvfb is missing.
    class TXvfb {
    public:
        TXvfb()
        {
            const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
            if (program.isEmpty())
                return;
            // The server picks a free display and writes its number to standard output.
            FProcess.start(program,
                           {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
            if (!FProcess.waitForStarted(10000))
                return;
            QByteArray out;
            while (!out.contains('\n') && FProcess.waitForReadyRead(30000))
                out += FProcess.readAllStandardOutput();
            bool ok = false;
            const int number = out.trimmed().toInt(&ok);
            if (ok)
                FDisplay = QStringLiteral(":%1").arg(number);
        }
        ~TXvfb()
        {
            if (FProcess.state() != QProcess::NotRunning) {
                FProcess.terminate();
                if (!FProcess.waitForFinished(10000)) {
                    FProcess.kill();
                    FProcess.waitForFinished(10000);
                }
            }
        }
        // ":N"; empty when the server could not be started.
        QString Display() const { return FDisplay; }

    private:
        QProcess FProcess;
        QString FDisplay;
    };

    struct TPasted {
        QString ID;
        double X, Y;
    };

    QList<TPasted> ParsePasted(const QString& AReply)
    {
        QList<TPasted> result;
        const QStringList parts = AReply.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
            result.append({parts[i], parts[i + 1].toDouble(), parts[i + 2].toDouble()});
        return result;
    }

    // The clipboard travels between the two X clients asynchronously: waits until the reader
    // sees what the writer put there (bounded; the comparison afterwards tells a failure).
    void WaitForClipboard(TProbeProcess& AWriter, TProbeProcess& AReader)
    {
        const QString written = AWriter.Cmd(QStringLiteral("clip"));
        QElapsedTimer timer;
        timer.start();
        while (AReader.Cmd(QStringLiteral("clip")) != written && timer.elapsed() < 30000)
            QThread::msleep(20);
    }

    TEST(ClipboardInstancesTest, ComponentsCopiedInOneInstancePasteInAnotherAndBack)
    {
        TXvfb server;
        if (server.Display().isEmpty())
            GTEST_SKIP() << "Xvfb is not available";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.Display());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const QString program = QStringLiteral(VANTPLEX_CLIPBOARD_PROBE);
        TProbeProcess first(program, environment, QStringLiteral("xcb"));
        TProbeProcess second(program, environment, QStringLiteral("xcb"));

        const QString a = QStringLiteral("B1000000-0000-4000-8000-00000000000A");
        const QString b = QStringLiteral("B1000000-0000-4000-8000-00000000000B");
        ASSERT_EQ(first.Cmd(QStringLiteral("page %1 100 120 80 30 %2 260 200 90 40").arg(a, b)), "ok");
        ASSERT_EQ(second.Cmd(QStringLiteral("page")), "ok");
        ASSERT_EQ(first.Cmd("copy " + a + "," + b), "1");
        WaitForClipboard(first, second);

        // Another page of another project: the components keep their places, with new IDs.
        const QList<TPasted> there = ParsePasted(second.Cmd(QStringLiteral("paste")));
        ASSERT_EQ(there.size(), 2);
        EXPECT_NE(there[0].ID, a);
        EXPECT_NE(there[1].ID, b);
        EXPECT_EQ(there[1].X - there[0].X, 160);
        EXPECT_EQ(there[1].Y - there[0].Y, 80);
        EXPECT_EQ(second.Cmd(QStringLiteral("count")), "2");

        // And back: copied in the second, pasted in the first.
        ASSERT_EQ(second.Cmd("copy " + there[0].ID + "," + there[1].ID), "1");
        WaitForClipboard(second, first);
        const QList<TPasted> back = ParsePasted(first.Cmd(QStringLiteral("paste")));
        ASSERT_EQ(back.size(), 2);
        EXPECT_NE(back[0].ID, there[0].ID);
        EXPECT_EQ(back[1].X - back[0].X, 160);
        EXPECT_EQ(back[1].Y - back[0].Y, 80);
        EXPECT_EQ(first.Cmd(QStringLiteral("count")), "4");

        // Plain text holding a sheet pastes; text without the marker pastes nothing.
        const QString sheet = QStringLiteral(
            "<vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801 version=\"3.2\" platform=\"MtDesktop\" "
            "pageID=\"x\" projectID=\"y\"><control controlTypeID=\"Button\" caption=\"t\" x=\"40\" y=\"50\" "
            "w=\"80\" h=\"30\"/></vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>");
        ASSERT_EQ(first.Cmd("text " + sheet), "ok");
        WaitForClipboard(first, second);
        const QList<TPasted> fromText = ParsePasted(second.Cmd(QStringLiteral("paste")));
        ASSERT_EQ(fromText.size(), 1);
        EXPECT_EQ(fromText[0].X, 40);
        EXPECT_EQ(fromText[0].Y, 50);
        ASSERT_EQ(first.Cmd(QStringLiteral("text <control controlTypeID=\"Button\"/>")), "ok");
        WaitForClipboard(first, second);
        EXPECT_EQ(second.Cmd(QStringLiteral("paste")), "none");
        EXPECT_EQ(second.Cmd(QStringLiteral("count")), "3");

        first.Quit();
        second.Quit();
    }

} // namespace
} // namespace vantplex::test
