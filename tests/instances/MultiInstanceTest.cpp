// Several real instances (the instance probe program) sharing one state document.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "InstanceTestSupport.h"
#include "support/TestEnv.h"
#include "foundation/instances/InstanceServiceImp.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/core/VantException.h"

using namespace vantplex::test;

namespace {

bool IsAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

TEST(MultiInstanceTest, CountsAreSharedAndTheFirstSaveWritesTheWholeDocument)
{
    TInstanceEnv env;
    TProbe a(env);
    EXPECT_EQ(a.Cmd("inc"), "ok");

    const QByteArray text = env.BlockText();
    EXPECT_TRUE(
        text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vantplex>\r\n  <multiProcess count=\"1\">\r\n"))
        << text.toStdString();
    EXPECT_TRUE(IsAscii(text));
    pugi::xml_document doc;
    ASSERT_TRUE(env.LoadBlock(doc));
    QStringList elements;
    for (pugi::xml_node n : doc.child("Vantplex").children())
        elements << n.name();
    EXPECT_EQ(elements, QStringList({"multiProcess", "user", "assets", "projects", "webs"}));
    EXPECT_EQ(env.ProcessHandles(), QList<qint64>{a.Pid()});

    TProbe b(env);
    EXPECT_EQ(b.Cmd("inc"), "ok");
    EXPECT_EQ(b.Cmd("count"), "2");
    EXPECT_EQ(b.Cmd("cleantemp"), "0");
    EXPECT_EQ(a.Cmd("check"), "ok");
    EXPECT_EQ(a.Cmd("count"), "2");
    EXPECT_EQ(doc.child("Vantplex").child("multiProcess").attribute("count").as_int(), 1);
    ASSERT_TRUE(env.LoadBlock(doc));
    EXPECT_EQ(doc.child("Vantplex").child("multiProcess").attribute("count").as_int(), 2);

    // Entering twice counts once.
    EXPECT_EQ(b.Cmd("inc"), "ok");
    EXPECT_EQ(env.ProcessHandles(), QList<qint64>({a.Pid(), b.Pid()}));

    EXPECT_EQ(b.Cmd("dec"), "ok");
    EXPECT_EQ(a.Cmd("check"), "ok");
    EXPECT_EQ(a.Cmd("count"), "1");
    EXPECT_EQ(a.Cmd("cleantemp"), "1");

    // The runtime objects are private to the user.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(env.RuntimePath() + "/vantplex").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(env.BlockFileName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, kSharedStateBlockSize);
}

TEST(MultiInstanceTest, ProjectOpenInOneInstanceIsSeenByAnother)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    a.Cmd("mainform");
    b.Cmd("mainform");

    // Real files: a path is known by its canonical form, so "." and "..", and links, name the
    // file they lead to, while letter case tells files apart as the file system does.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("Projects"));
    ASSERT_TRUE(QDir(root).mkpath(QString::fromUtf8("Проект")));
    ASSERT_TRUE(QDir(root).mkpath("x"));
    const QString demo = root + "/Projects/Demo.vx";
    const QString unicode = root + QString::fromUtf8("/Проект/Übung 1+1%.vx");
    for (const QString& file : {demo, unicode}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(demo, root + "/link.vx"));

    struct Case {
        QString opened;
        QString asked;
        bool sameProject;
    };
    const Case cases[] = {
        {demo, demo, true},
        {demo, root + "/x/../Projects/./Demo.vx", true},
        {root + "/x/../Projects/Demo.vx", demo, true},
        {demo, root + "/link.vx", true},
        {demo, root + "/projects/demo.VX", false},
        {demo, root + "/Projects/Demo2.vx", false},
        {unicode, unicode, true},
        {unicode, root + QString::fromUtf8("/проект/übung 1+1%.vx"), false},
        // A file that does not exist (any more) is known by the name it was given.
        {"/p/gone.vx", "/p/gone.vx", true},
        {"/p/gone.vx", "/P/gone.vx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        const QString stored = c.opened.startsWith(root) ? QFileInfo(c.opened).canonicalFilePath() : c.opened;
        ASSERT_EQ(a.Cmd("open " + c.opened), "ok");
        EXPECT_EQ(a.Cmd("opened " + c.asked), "0"); // opened here, not by another instance
        EXPECT_EQ(b.Cmd("opened " + c.asked), c.sameProject ? "1" : "0");
        // Stored percent-encoded, read back unchanged.
        EXPECT_TRUE(IsAscii(env.BlockText()));
        EXPECT_EQ(env.ProjectPaths(), QStringList{stored});
        ASSERT_EQ(a.Cmd("close " + c.asked), "ok");
        EXPECT_EQ(env.ProjectPaths(), c.sameProject ? QStringList() : QStringList{stored});
        a.Cmd("close " + c.opened);
        EXPECT_EQ(b.Cmd("opened " + c.opened), "0");
    }

    // Before its main window exists an instance counts every record, its own too.
    TProbe c(env);
    a.Cmd("open /p/x.vx");
    EXPECT_EQ(c.Cmd("opened /p/x.vx"), "1");
}

TEST(MultiInstanceTest, ChangesOfTwoInstancesDoNotOverwriteEachOther)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    a.Cmd("mainform");
    b.Cmd("mainform");
    // b loaded nothing since it started; its saves must keep what a wrote meanwhile.
    a.Cmd("inc");
    a.Cmd("login 1");
    const QString code = env.UserAttribute("rand");
    a.Cmd("open /p/one.vx");
    a.Cmd("use 6568");
    b.Cmd("inc");
    b.Cmd("open /p/two.vx");
    b.Cmd("use 6569");

    EXPECT_EQ(env.ProjectPaths(), QStringList({"/p/one.vx", "/p/two.vx"}));
    EXPECT_EQ(env.Ports(), QList<int>({6568, 6569}));
    EXPECT_EQ(env.ProcessHandles(), QList<qint64>({a.Pid(), b.Pid()}));
    EXPECT_EQ(env.UserAttribute("hasLogin"), "True");
    EXPECT_EQ(env.UserAttribute("rand"), code);
    EXPECT_EQ(b.Cmd("opened /p/one.vx"), "1");
    EXPECT_EQ(a.Cmd("opened /p/two.vx"), "1");
}

TEST(MultiInstanceTest, PreviewPortsAreHandedOutFromTheTable)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    EXPECT_EQ(a.Cmd("port"), "6568");
    a.Cmd("use 6568");
    EXPECT_EQ(b.Cmd("port"), "6569");
    b.Cmd("use 6569");
    EXPECT_EQ(a.Cmd("port"), "6560");

    // Taking a taken port keeps one entry; giving back a free one writes nothing.
    a.Cmd("use 6568");
    EXPECT_EQ(env.Ports(), QList<int>({6568, 6569}));
    const QByteArray before = env.BlockBytes();
    a.Cmd("release 6600");
    EXPECT_EQ(env.BlockBytes(), before);

    QSet<int> distinct(kPreviewPortTable.begin(), kPreviewPortTable.end());
    EXPECT_EQ(distinct.size(), 38);
    for (int port : distinct)
        a.Cmd(QString("use %1").arg(port));
    EXPECT_EQ(b.Cmd("port"), "8456");
    b.Cmd("release 6569");
    EXPECT_EQ(a.Cmd("port"), "6569");
}

TEST(MultiInstanceTest, SignInChangeReachesTheOtherInstancesListener)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    a.Cmd("listen");
    b.Cmd("listen");

    a.Cmd("login 1"); // through the command bus
    EXPECT_EQ(env.UserAttribute("hasLogin"), "True");
    const QString code = env.UserAttribute("rand");
    EXPECT_EQ(code.size(), 10);

    b.Cmd("check");
    EXPECT_EQ(b.TakeEvents(), QStringList{"userchanged"});
    // Taking over the change keeps its code.
    b.Cmd("login 1");
    EXPECT_EQ(env.UserAttribute("rand"), code);
    b.Cmd("check");
    a.Cmd("check");
    EXPECT_TRUE(b.TakeEvents().isEmpty());
    EXPECT_TRUE(a.TakeEvents().isEmpty());
    EXPECT_EQ(a.Cmd("haslogin"), "1");

    // Signing out in b signs a out at its next activation.
    b.Cmd("login 0");
    EXPECT_EQ(env.UserAttribute("hasLogin"), "False");
    EXPECT_NE(env.UserAttribute("rand"), code);
    a.Cmd("check");
    EXPECT_EQ(a.TakeEvents(), QStringList{"userchanged"});
    EXPECT_EQ(a.Cmd("haslogin"), "0");
}

TEST(MultiInstanceTest, AssetLibraryChangeRebuildsTheOtherInstancesLibrary)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    for (TProbe* p : {&a, &b}) {
        p->Cmd("builder 2");
        p->Cmd("builder 4");
        p->Cmd("inc");
    }
    a.Cmd("check");
    b.Cmd("check");
    a.TakeEvents();
    b.TakeEvents();

    const QString images = env.AssetCode("LtImage");
    a.Cmd("changed 2"); // LtCustomCom, through the command bus
    b.Cmd("changed 4"); // LtImage, before b has seen a's change
    EXPECT_NE(env.AssetCode("LtImage"), images);
    b.Cmd("check");
    a.Cmd("check");
    EXPECT_EQ(b.TakeEvents(), QStringList{"build 2"});
    EXPECT_EQ(a.TakeEvents(), QStringList{"build 4"});
    b.Cmd("check");
    a.Cmd("check");
    EXPECT_TRUE(a.TakeEvents().isEmpty());
    EXPECT_TRUE(b.TakeEvents().isEmpty());

    // A kind without a builder is not published.
    a.Cmd("changed 3");
    EXPECT_TRUE(env.AssetCode("LtTemplete").isEmpty());
}

TEST(MultiInstanceTest, KilledInstanceEntriesAreDropped)
{
    TInstanceEnv env;
    TProbe b(env);
    b.Cmd("mainform");
    b.Cmd("inc");
    qint64 killedPid;
    {
        TProbe a(env);
        a.Cmd("mainform");
        a.Cmd("inc");
        a.Cmd("open /p/crash.vx");
        a.Cmd("use 6568");
        killedPid = a.Pid();
        a.Kill();
    }
    EXPECT_TRUE(env.ProcessHandles().contains(killedPid));
    b.Cmd("check");
    EXPECT_EQ(b.Cmd("count"), "1");
    EXPECT_EQ(b.Cmd("opened /p/crash.vx"), "0");
    b.Cmd("open /p/crash.vx");
    EXPECT_EQ(env.ProcessHandles(), QList<qint64>{b.Pid()});
    EXPECT_EQ(env.ProjectPaths(), QStringList{"/p/crash.vx"});
    // A port of a crashed instance stays taken while the block lives.
    EXPECT_EQ(b.Cmd("port"), "6569");
}

TEST(MultiInstanceTest, LockTimeLimitAndDeadHolder)
{
    TInstanceEnv env;
    TProbe b(env);
    b.Cmd("inc");
    {
        TProbe holder(env);
        ASSERT_EQ(holder.Cmd("hold"), "1");

        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(b.Cmd("open /p/late.vx"), "ok");
        EXPECT_GE(timer.elapsed(), 1900);
        // The work was skipped, not done without the lock.
        EXPECT_TRUE(env.ProjectPaths().isEmpty());
        EXPECT_EQ(b.Cmd("opened /p/late.vx"), "0");

        holder.Kill(); // the kernel lets go of a dead holder's lock
    }
    EXPECT_EQ(b.Cmd("open /p/late.vx"), "ok");
    EXPECT_EQ(env.ProjectPaths(), QStringList{"/p/late.vx"});
}

TEST(MultiInstanceTest, CorruptBlockIsReadAsEmpty)
{
    struct Case {
        const char* name;
        QByteArray text;
        quint32 length;
    };
    const QByteArray valid = "<?xml version=\"1.0\"?><Vantplex><webs><web port=\"6568\"/></webs></Vantplex>";
    const Case cases[] = {
        {"length beyond the block", QByteArray(32768, 'x'), 0xFFFFFFFFu},
        {"length just beyond the text", valid, 32769},
        {"not XML", "\x01\x02garbage<<<", 12},
        {"cut short", valid, quint32(valid.size() - 20)},
        {"other root", "<Other><webs><web port=\"6569\"/></webs></Other>", 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInstanceEnv env;
        TProbe a(env);
        a.Cmd("inc");
        env.WriteBlock(c.text, c.length);
        TProbe b(env);
        EXPECT_EQ(b.Cmd("port"), "6568");
        b.Cmd("inc");
        EXPECT_EQ(b.Cmd("count"), "1");
        pugi::xml_document doc;
        EXPECT_TRUE(env.LoadBlock(doc));
        EXPECT_EQ(env.ProcessHandles(), QList<qint64>{b.Pid()});
        a.Cmd("check");
        EXPECT_EQ(a.Cmd("count"), "1");
    }
}

TEST(MultiInstanceTest, DocumentWithoutAnElementKeepsThatState)
{
    TInstanceEnv env;
    TProbe a(env);
    a.Cmd("use 6568");
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Vantplex><projects/></Vantplex>";
    env.WriteBlock(text, quint32(text.size()));
    EXPECT_EQ(a.Cmd("port"), "6569");
}

TEST(MultiInstanceTest, DocumentTooLongForTheBlockIsNotWritten)
{
    TInstanceEnv env;
    TProbe a(env);
    a.Cmd("mainform");
    const QString folder = "/home/u/" + QString(150, QChar(u'é'));
    int written = 0;
    for (int i = 0; i < 40; ++i) {
        a.Cmd(QString("open %1/%2.vx").arg(folder).arg(i));
        const QByteArray all = env.BlockBytes();
        ASSERT_EQ(all.size(), kSharedStateBlockSize);
        pugi::xml_document doc;
        ASSERT_TRUE(env.LoadBlock(doc)) << "after " << i;
        written = int(env.ProjectPaths().size());
    }
    // The lists outgrew the block: the last document that fitted stays.
    EXPECT_GT(written, 10);
    EXPECT_LT(written, 40);
    EXPECT_GT(env.BlockText().size(), 30000);
}

TEST(MultiInstanceTest, DisabledInstanceLeavesTheBlockAlone)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    b.Cmd("use 6568");
    a.Cmd("enable 0");
    const QByteArray before = env.BlockBytes();
    a.Cmd("inc");
    a.Cmd("open /p/demo.vx");
    a.Cmd("use 6570");
    a.Cmd("login 1");
    EXPECT_EQ(env.BlockBytes(), before);
    EXPECT_EQ(a.Cmd("port"), "6568"); // nothing loaded either
    EXPECT_EQ(a.Cmd("count"), "1");   // its own copy still works
}

TEST(MultiInstanceTest, CleanUpAfterTheLastExit)
{
    TInstanceEnv env;
    const QString marker = env.MessageFileName();
    QDir().mkpath(QFileInfo(marker).path());
    {
        QFile file(marker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TProbe a(env);
    TProbe b(env);
    a.Cmd("inc");
    a.Cmd("use 6568");
    b.Cmd("inc");
    b.Cmd("dec");
    b.Quit();
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(env.Ports(), QList<int>{6568});
    a.Cmd("dec");
    a.Quit();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(env.BlockText().isEmpty());

    // The next instance starts from an empty state, also after a crash of the last one.
    {
        TProbe c(env);
        EXPECT_EQ(c.Cmd("port"), "6568");
        c.Cmd("inc");
        c.Cmd("use 6568");
        c.Kill();
    }
    TProbe d(env);
    d.Cmd("check");
    EXPECT_EQ(d.Cmd("count"), "0");
    EXPECT_EQ(d.Cmd("port"), "6568");
}

TEST(MultiInstanceTest, RestoreRequestReachesTheInstanceThatHasTheProject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("x"));
    const QString shared = root + "/shared.vx";
    const QString path = root + QString::fromUtf8("/Übung 2 + 3%.vx");
    for (const QString& file : {shared, path}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    TInstanceEnv env;
    TProbe a(env);
    a.Cmd("mainform");
    a.Cmd("open " + shared);

    // A second start with the same project, named another way, before its own window exists.
    TProbe b(env);
    EXPECT_EQ(b.Cmd("opened " + root + "/x/../shared.vx"), "1");
    EXPECT_EQ(b.Cmd("bring " + root + "/x/../shared.vx"), "ok");
    EXPECT_TRUE(a.WaitForEvent("restored"));

    // The path arrives in its canonical form.
    EXPECT_EQ(b.Cmd(QString("sendpath %1 %2").arg(a.Pid()).arg(root + "/x/.." + path.mid(root.size()))), "1");
    EXPECT_TRUE(a.WaitForEvent("path " + path));
    // Only live instances of this program are addressed.
    EXPECT_EQ(b.Cmd(QString("sendpath %1 %2").arg(::getpid()).arg(path)), "0");
    // A path that names no regular file is not sent.
    EXPECT_EQ(b.Cmd(QString("sendpath %1 %2").arg(a.Pid()).arg(root + "/x")), "0");
    EXPECT_EQ(b.Cmd(QString("sendpath %1 %2").arg(a.Pid()).arg(root + "/missing.vx")), "0");

    struct stat st {};
    const QByteArray socket = QFile::encodeName(env.RuntimePath() + "/vantplex/instance-" + QString::number(a.Pid()));
    ASSERT_EQ(::stat(socket.constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(MultiInstanceTest, TheTempFolderIsCleanedOnlyByTheLastInstance)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString old = temp.path() + "/old.png";
    WriteFileBytes(old, "x");

    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    EXPECT_EQ(a.Cmd("inc"), "ok");
    EXPECT_EQ(b.Cmd("inc"), "ok");
    // b has not looked at the shared state since a entered; it looks before it cleans.
    EXPECT_EQ(b.Cmd("cleanafter 8 " + temp.path()), "0");
    EXPECT_TRUE(QFile::exists(old));

    a.Quit();
    EXPECT_EQ(b.Cmd("cleanafter 6 " + temp.path()), "1");
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_EQ(b.Cmd("cleanafter 8 " + temp.path()), "1");
    EXPECT_FALSE(QFile::exists(old));
}

TEST(MultiInstanceTest, PublicConstructorRefuses)
{
    try {
        TMultiInstanceManager manager;
        FAIL() << "constructed";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "do not call this constructor.");
    }
}

TEST(MultiInstanceTest, ProjectPathsCompareTheirCanonicalFormsExactly)
{
    EXPECT_TRUE(SameProjectPath("/a/b.vx", "/a/b.vx"));
    EXPECT_TRUE(SameProjectPath("/a/./c/../b.vx", "//a/b.vx"));
    EXPECT_FALSE(SameProjectPath("", ""));
    EXPECT_EQ(CanonicalProjectPath(QString("/a/b.vx") + QChar(0) + "c"), QString());
    // Two paths that name nothing are not one project.
    EXPECT_FALSE(SameProjectPath(QString("/a") + QChar(0), QString("/b") + QChar(0)));
    EXPECT_FALSE(SameProjectPath(QString("/a") + QChar(0), ""));
    EXPECT_FALSE(SameProjectPath("/A/b.VX", "/a/B.vx"));
    EXPECT_FALSE(SameProjectPath(QString::fromUtf8("/Ä.vx"), QString::fromUtf8("/ä.vx")));
    EXPECT_FALSE(SameProjectPath("/a.vx", "/a.vx "));
}

// Real component library groups in two instances: both write the one recently used
// history, and a library one of them makes reaches the other through the coordinator.
TEST(MultiInstanceTest, LibraryGroupsShareTheirHistoryAndTheirNewLibraries)
{
    TInstanceEnv env;
    TProbe a(env);
    TProbe b(env);
    for (TProbe* p : {&a, &b}) {
        p->Cmd("assetgroup");
        p->Cmd("inc");
    }
    a.Cmd("check");
    b.Cmd("check");
    a.TakeEvents();
    b.TakeEvents();

    EXPECT_EQ(a.Cmd("assetlib A"), "A");
    b.Cmd("check");
    ASSERT_TRUE(b.WaitForEvent("build 2"));
    EXPECT_EQ(b.Cmd("assetlibs"), "A");
    EXPECT_EQ(b.Cmd("assetlib B"), "B");
    a.Cmd("check");
    ASSERT_TRUE(a.WaitForEvent("build 2"));
    EXPECT_EQ(a.Cmd("assetlibs"), "A,B");

    // Twelve used in each: the file keeps b's twelve and then eight of a's.
    EXPECT_EQ(a.Cmd("assetuse A 12"), "12");
    EXPECT_EQ(b.Cmd("assetuse B 12"), "12");
    QFile file(env.DataPath() + "/Vantplex2/config/CustomComHistory.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    pugi::xml_document doc;
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    QStringList libs;
    for (pugi::xml_node asset : doc.child("Assets").children("Asset"))
        libs.append(QString::fromUtf8(asset.attribute("libName").value()));
    ASSERT_EQ(libs.size(), 20);
    EXPECT_EQ(libs.count("B"), 12);
    EXPECT_EQ(libs.count("A"), 8);
    EXPECT_EQ(libs.first(), "B");
    EXPECT_EQ(libs.last(), "A");
}
