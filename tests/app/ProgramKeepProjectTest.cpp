// The real program on a desktop of its own keeps a changed project open: the save question
// closed with its title bar's close button or with Escape cancels the close (Ctrl+W, and a
// project handed over by another instance), and a file that is no project handed over
// (a picture, an empty file, an archive holding no project) leaves the open project and its
// undo history alone.
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "foundation/instances/ProcessTools.h"
#include "harness/XvfbSession.h"
#include "project/ArchiveTestSupport.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    QString KeepProjectProbe()
    {
        return QStringLiteral(VANTPLEX_APP_PROBE);
    }

    QString CopyKeptProject(const TXvfbSession& ASession, const QString& AName)
    {
        const QString path = ASession.Home() + "/" + AName + ".vx";
        EXPECT_TRUE(CopyFixture("project/archive/basic.vx", path));
        return QFileInfo(path).canonicalFilePath();
    }

    // The program with one changed project: a button made with "b" over the page.
    class TChangedProject {
    public:
        explicit TChangedProject(TXvfbSession& ASession)
            : Session(ASession), Path(CopyKeptProject(ASession, "p")), Before(ReadFileBytes(Path)),
              App(ASession, KeepProjectProbe(), {Path}, ASession.Environment(), true)
        {
            Main = App.WaitForWindowNamed("p");
            if (!Main)
                return;
            WaitUntil([&] {
                Session.Run("xdotool", {"windowactivate", QString::number(Main)});
                return Session.ActiveWindow() == Main;
            });
            App.WaitUntilIdle();
            WaitUntil([&] { return Count().toInt() > 0 || Count() == "0"; });
            Initial = Count().toInt();
            Input({"mousemove", "--window", QString::number(Main), "500", "300"});
            Input({"key", "b"});
        }

        void Input(const QStringList& AArguments)
        {
            Session.Run("xdotool", AArguments);
            App.WaitUntilIdle();
        }
        void Key(TXWindow AWindow, const QString& AKey)
        {
            Input({"windowactivate", "--sync", QString::number(AWindow), "key", "--clearmodifiers", AKey});
        }
        // Sends the path as another instance started with it does.
        bool HandOver(const QString& APath)
        {
            const QString server = Session.RuntimeDir() + "/vantplex/instance-" + QString::number(App.Pid());
            return TProcessTools::SendRequest(server, TProcessTools::OpenPathRequest(APath));
        }
        QString Count() { return App.Ask("count"); }
        // The components on the page with the button made, or without it.
        QString Changed() const { return QString::number(Initial + 1); }
        QString Unchanged() const { return QString::number(Initial); }
        // The project is still open with its button.
        bool StillOpenAndChanged() { return Session.WindowName(Main) == "p" && Count() == Changed(); }

        TXvfbSession& Session;
        QString Path;
        QByteArray Before;
        TAppProcess App;
        TXWindow Main = 0;
        int Initial = 0;
    };

    TEST(ProgramKeepProject, TheSaveQuestionsCloseButtonAndEscapeKeepTheChangedProjectOpen)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        TChangedProject p(session);
        ASSERT_NE(p.Main, 0u) << p.App.Output().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return p.Count() == p.Changed(); })) << p.App.Output().toStdString();
        const QString other = CopyKeptProject(session, "r");

        struct TCase {
            const char* Road;
            bool TitleBarClose; // else Escape
        };
        for (const TCase& c :
             {TCase{"ctrl+w", true}, TCase{"ctrl+w", false}, TCase{"handed over", false}, TCase{"handed over", true}}) {
            SCOPED_TRACE(std::string(c.Road) + (c.TitleBarClose ? " / close button" : " / Escape"));
            if (QLatin1String(c.Road) == QLatin1String("ctrl+w"))
                p.Key(p.Main, "ctrl+w");
            else
                ASSERT_TRUE(p.HandOver(other));
            const TXWindow question = p.App.WaitForWindowNamed("保存");
            ASSERT_NE(question, 0u) << p.App.Output().toStdString();
            p.App.WaitUntilIdle();
            if (c.TitleBarClose)
                p.App.CloseWindow(question);
            else
                p.Key(question, "Escape");
            EXPECT_TRUE(WaitUntil([&] { return !p.App.VisibleWindows().contains(question); }));
            EXPECT_TRUE(p.StillOpenAndChanged())
                << session.WindowName(p.Main).toStdString() << p.App.Output().toStdString();
            ASSERT_FALSE(p.App.Crashed()) << p.App.CrashStack().toStdString();
            EXPECT_EQ(ReadFileBytes(p.Path), p.Before);
        }

        // Ctrl+S saves the change; closing then asks nothing.
        p.Key(p.Main, "ctrl+s");
        EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(p.Path) != p.Before; }));
        p.Key(p.Main, "ctrl+w");
        EXPECT_TRUE(WaitUntil([&] { return session.WindowName(p.Main) == "Vantplex"; }))
            << session.WindowName(p.Main).toStdString();
        EXPECT_EQ(p.App.VisibleWindows(), QList<TXWindow>{p.Main});
        p.App.Kill();
    }

    TEST(ProgramKeepProject, AFileThatIsNoProjectLeavesTheOpenProjectAndItsUndoAlone)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        TChangedProject p(session);
        ASSERT_NE(p.Main, 0u) << p.App.Output().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return p.Count() == p.Changed(); })) << p.App.Output().toStdString();

        const QString fake = session.Home() + "/fake.vx";
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(fake, "PNG"));
        const QString empty = session.Home() + "/empty.vx";
        WriteFileBytes(empty, QByteArray());
        // An archive whose well-formed "Main.vxk" is no project's index.
        const QString library = session.Home() + "/library.vx";
        WriteFileBytes(library, MakeArchive({{QStringLiteral("Main.vxk"), "<library><items/></library>"}}));
        for (const QString& file : {fake, empty, library}) {
            SCOPED_TRACE(file.toStdString());
            ASSERT_TRUE(p.HandOver(file));
            // The error comes without any save question before it.
            const TXWindow error = p.App.WaitForWindowNamed("提示");
            ASSERT_NE(error, 0u) << p.App.Output().toStdString();
            EXPECT_TRUE(p.StillOpenAndChanged());
            p.Key(error, "Return");
            EXPECT_TRUE(WaitUntil([&] { return !p.App.VisibleWindows().contains(error); }));
            EXPECT_TRUE(p.StillOpenAndChanged());
        }
        // The button's making is still undone by Ctrl+Z.
        p.Key(p.Main, "ctrl+z");
        EXPECT_TRUE(WaitUntil([&] { return p.Count() == p.Unchanged(); })) << p.Count().toStdString();
        EXPECT_EQ(ReadFileBytes(p.Path), p.Before);
        p.App.Kill();
    }

} // namespace
} // namespace vantplex::test
