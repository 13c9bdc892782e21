// Random input to the real program (harness/Monkey.h): the seeds CI runs, those of
// VANTPLEX_MONKEY_SEEDS (with VANTPLEX_MONKEY_EVENTS inputs each) for runs by hand, and a
// planted fault the run must report with its seed and last inputs.
#include <QRect>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "harness/Monkey.h"
#include "harness/XvfbSession.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    class MonkeyTest : public MainWindowTest {
    protected:
        // Runs the inputs of one seed against a program started on a desktop of its own:
        // vantplex itself, or AProgram with AEnvironment added. Odd seeds edit a new phone
        // project, even ones the desktop project of the fixtures with its pages and master.
        QString RunSeed(quint32 ASeed, int AEvents, const QString& AProgram = QString(),
                        const QProcessEnvironment& AEnvironment = QProcessEnvironment())
        {
            TXvfbSession session;
            if (!session.IsReady())
                return QStringLiteral("no desktop: ") + session.Failure();
            const QString path = session.Home() + QStringLiteral("/m.vx");
            const QString source = ASeed % 2 ? MakeTallPhoneProject(QStringLiteral("phone%1").arg(ASeed))
                                             : FixturePath(QStringLiteral("project/archive/basic.vx"));
            if (!QFile::copy(source, path))
                return QStringLiteral("the project could not be copied");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

            QProcessEnvironment environment = session.Environment();
            // Two loopback addresses, so that the phone preview's address chooser comes too.
            environment.insert(QStringLiteral("VANTPLEX_LOCAL_WEB_ADDRESSES"), QStringLiteral("127.0.0.1,127.0.0.2"));
            environment.insert(AEnvironment);
            TAppProcess app(session, AProgram.isEmpty() ? AppBinary() : AProgram, {path}, environment, true);
            const TXWindow window = app.WaitForWindowNamed(QStringLiteral("m"));
            if (!window)
                return QStringLiteral("seed %1: no window\n").arg(ASeed) + QString::fromUtf8(app.Output());
            QString failure = RunMonkey(session, app, window, ASeed, AEvents);
            LastRunStillRunning = app.IsRunning();
            return failure;
        }

        bool LastRunStillRunning = false;

    private:
        // A new phone project whose page is taller than one screen, so that the marks of
        // the scroll area show at the page's right edge and take presses and drags.
        QString MakeTallPhoneProject(const QString& AName)
        {
            const QString path = Dir.filePath(AName + QStringLiteral(".vx"));
            GetAppOption().SetLastChoosedPlatform(int(MtMobile));
            {
                TFrm_Main maker;
                maker.CreateNewProject();
                TVantPageWorker* worker = maker.PageWorker();
                EXPECT_NE(worker, nullptr);
                if (worker)
                    worker->SetContentSize(QSizeF(worker->GetContentSize().width(), 1400), false);
                maker.OnAskSaveFileName = [&](const QString&) { return path; };
                EXPECT_TRUE(maker.SaveProjectAs());
                EXPECT_TRUE(maker.CloseProjectQuery(false));
            }
            GetAppOption().SetLastChoosedPlatform(int(MtDesktop));
            GetAppOption().SetOpenProjectFilename(QString());
            return path;
        }
    };

    class MonkeyCiSeedTest : public MonkeyTest, public ::testing::WithParamInterface<quint32> {};

    TEST_P(MonkeyCiSeedTest, TheProgramTakesEveryInputOfTheSeed)
    {
        const QString failure = RunSeed(GetParam(), MonkeyEventsPerSeed());
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    INSTANTIATE_TEST_SUITE_P(CiSeeds, MonkeyCiSeedTest, ::testing::ValuesIn(MonkeyCiSeeds()));

    TEST_F(MonkeyTest, SeedsOfTheEnvironment)
    {
        const std::vector<quint32> seeds = MonkeySeedsFromEnvironment();
        if (seeds.empty())
            GTEST_SKIP() << "set VANTPLEX_MONKEY_SEEDS (\"7\", \"1,5,9\", \"100-149\") to run more seeds";
        for (quint32 seed : seeds) {
            const QString failure = RunSeed(seed, MonkeyEventsPerSeed());
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
    }

    TEST_F(MonkeyTest, APlantedFaultFailsTheRunWithTheSeedAndTheLastInputs)
    {
        // The program survives the fault (its guard catches it); the run does not.
        // The even seeds (the desktop project) whose first 60 inputs press the key before
        // any row of the quick menu (whose file dialogs take the keys meanwhile); an earlier
        // input may still keep the key from the program (a dialog of its own, a panel that
        // took the focus), so the first few such seeds are run until one reports the fault.
        const auto pressesTheKey = [](quint32 ASeed) {
            TMonkey monkey(ASeed, QSize(1600, 960), 1);
            for (int i = 0; i < 60; ++i) {
                const QString text = monkey.Next().Text;
                if (text.startsWith(QLatin1String("quick menu")))
                    return false;
                if (text == QLatin1String("key Delete"))
                    return true;
            }
            return false;
        };
        QProcessEnvironment planted;
        planted.insert(QStringLiteral("VANTPLEX_PROBE_FAULT_KEY"), QStringLiteral("Del"));
        quint32 seed = 2;
        QString failure;
        for (int tries = 0; tries < 4 && failure.isEmpty(); ++tries) {
            for (seed += 2; !pressesTheKey(seed);)
                seed += 2;
            failure = RunSeed(seed, 60, QStringLiteral(VANTPLEX_APP_PROBE), planted);
        }
        ASSERT_FALSE(failure.isEmpty()) << seed;
        EXPECT_TRUE(
            failure.startsWith(QStringLiteral("seed %1 (run it again with VANTPLEX_MONKEY_SEEDS=%1 ").arg(seed)))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QLatin1String("an exception reached the program's event guard")))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QLatin1String(": key Delete\n"))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QLatin1String("Planted fault on Del\n"))) << failure.toStdString();
        EXPECT_TRUE(LastRunStillRunning);
    }

    TEST(MonkeyInputs, OneSeedGivesTheSameInputsAndEveryRowComes)
    {
        TMonkey first(11, QSize(1600, 960), 42);
        TMonkey again(11, QSize(1600, 960), 42);
        TMonkey other(12, QSize(1600, 960), 42);
        QStringList seen;
        bool differs = false;
        for (int i = 0; i < 3000; ++i) {
            const TMonkeyEvent event = first.Next();
            const TMonkeyEvent same = again.Next();
            EXPECT_EQ(event.Text, same.Text);
            EXPECT_EQ(event.Arguments, same.Arguments);
            differs = differs || other.Next().Text != event.Text;
            seen << event.Text;
        }
        EXPECT_TRUE(differs);
        for (const TMonkeyInput& input : MonkeyInputs()) {
            const QString name = QString::fromLatin1(input.Name);
            const bool came = std::any_of(seen.begin(), seen.end(), [&](const QString& AText) {
                return AText == QStringLiteral("key ") + name || AText.startsWith(name + QStringLiteral(" ("));
            });
            EXPECT_TRUE(came) << input.Name;
        }
        for (const TMonkeyArea& area : MonkeyAreas())
            EXPECT_TRUE(seen.join('\n').contains(QStringLiteral(" in ") + QLatin1String(area.Name))) << area.Name;
    }

    TEST(MonkeyInputs, NoPointerLandsWhereTheTableKeepsItOut)
    {
        TMonkey monkey(5, QSize(1600, 960), 42);
        int nearby = 0;
        for (int i = 0; i < 20000; ++i) {
            const TMonkeyEvent event = monkey.Next();
            // The rows that open a menu there on purpose and choose with the keys.
            const bool onPurpose =
                std::any_of(MonkeyInputs().begin(), MonkeyInputs().end(), [&](const TMonkeyInput& ARow) {
                    return ARow.Action == TMonkeyAction::ClickKeys && event.Text.startsWith(QLatin1String(ARow.Name));
                });
            if (onPurpose)
                continue;
            const QStringList& arguments = event.Arguments;
            for (qsizetype at = arguments.indexOf(QStringLiteral("mousemove")); at >= 0 && at + 4 < arguments.size();
                 at = arguments.indexOf(QStringLiteral("mousemove"), at + 1)) {
                const QPoint point(arguments.at(at + 3).toInt(), arguments.at(at + 4).toInt());
                for (const TMonkeyKeepOut& out : MonkeyKeepOuts()) {
                    const QRect kept(out.Left, out.Top, out.Width, out.Height);
                    EXPECT_FALSE(kept.contains(point)) << out.Name << " " << point.x() << "," << point.y();
                    nearby += kept.adjusted(0, 0, 40, 0).contains(point) ? 1 : 0;
                }
            }
        }
        // Just beside a kept rectangle the pointer still comes.
        EXPECT_GT(nearby, 0);
    }

    TEST(MonkeyInputs, SeedsOfTheEnvironmentAreListsAndRanges)
    {
        const QByteArray old = qgetenv("VANTPLEX_MONKEY_SEEDS");
        qputenv("VANTPLEX_MONKEY_SEEDS", "7, 1,100-102,bad,5-3");
        EXPECT_EQ(MonkeySeedsFromEnvironment(), (std::vector<quint32>{7, 1, 100, 101, 102}));
        qputenv("VANTPLEX_MONKEY_SEEDS", old);
    }

} // namespace
} // namespace vantplex::test
