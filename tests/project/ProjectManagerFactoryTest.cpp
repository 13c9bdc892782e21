// The registered project-manager factory, its desktop products and the opening prompts.
#include "foundation/core/VantException.h"
#include "project/ArchiveTestSupport.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectAlertDouble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop factory in one respect: it hands out a shared recording alert, while
// strategy and proxy remain the desktop classes.
class TTestFactory : public TProjectManagerFactory {
public:
    // Static because registration takes a class and not an object, so a test has no instance to
    // configure. It must be set before CreateProjectAlert() is called, which otherwise returns a
    // null pointer.
    static inline std::shared_ptr<TProjectAlertDouble> Alert;
    std::shared_ptr<IProjectAlert> CreateProjectAlert() override { return Alert; }
    std::shared_ptr<IDocumentStrategy> CreateDocumentStrategy() override
    {
        return std::make_shared<TVantDocumentDesktopStrategy>();
    }
    std::shared_ptr<IDocumentProxy> CreateDocumentProxy(const std::shared_ptr<IDocumentStrategy>&) override
    {
        return std::make_shared<TVantDocumentDesktopProxy>();
    }
};

// Writes the entries as an archive and returns its path. The QFile closes when the function
// returns, so the caller finds the complete file. EXPECT_TRUE is used because the ASSERT macros
// need a function that returns void.
QString WriteProject(const QString& folder, const QString& name, const QList<QPair<QString, QByteArray>>& entries)
{
    const QByteArray bytes = vantplex::test::MakeArchive(entries);
    const QString path = folder + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Builds a minimal page without controls. The attributes are inserted as they are, so the caller
// has to pass well-formed XML attribute text.
QByteArray Page(const char* attributes)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<vantup version=\"3.1\" ") +
        attributes + "><controls/></vantup>\r\n";
}

// The window callbacks are global. Clearing them before and after a test keeps callbacks that
// refer to a test's local variables from reaching the next one, even when an ASSERT ends the test
// early.
struct ScopedWindows {
    ScopedWindows() { ProjectAlertWindows() = {}; }
    ~ScopedWindows() { ProjectAlertWindows() = {}; }
};

} // namespace

TEST(ProjectManagerFactory, WithoutRegisteredClassFails)
{
    // Another test in the same process may have registered a class already, so the empty state has
    // to be set up explicitly.
    TProjectManagerFactory::UnregisterFactoryClass();
    try {
        GetProjectManagerFactory();
        FAIL() << "factory made without a class";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "Instantiation class is empty");
    }
}

TEST(ProjectManagerFactory, DesktopFactoryMakesDesktopProducts)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    TProjectManagerFactory& factory = GetProjectManagerFactory();
    EXPECT_EQ(&factory, &GetProjectManagerFactory());                              // one instance
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>(); // registering again keeps it
    EXPECT_EQ(&factory, &GetProjectManagerFactory());

    auto strategy = factory.CreateDocumentStrategy();
    // The factory returns interface pointers; the casts check which concrete class lies behind
    // them.
    EXPECT_NE(dynamic_cast<TVantDocumentDesktopStrategy*>(strategy.get()), nullptr);
    auto proxy = factory.CreateDocumentProxy(strategy);
    EXPECT_NE(dynamic_cast<TVantDocumentDesktopProxy*>(proxy.get()), nullptr);
    auto alert = factory.CreateProjectAlert();
    EXPECT_NE(dynamic_cast<TProjectDesktopManagerAlert*>(alert.get()), nullptr);
    // The first strategy is still held here, so a second object cannot reuse its address and the
    // comparison of pointers is reliable.
    EXPECT_NE(factory.CreateDocumentStrategy(), strategy); // a new product each time
}

TEST(ProjectManagerFactory, RegisteredClassReplacesTheInstance)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    // Creates the desktop instance first, so that registering the other class has something to
    // replace.
    GetProjectManagerFactory();
    TTestFactory::Alert = std::make_shared<TProjectAlertDouble>();
    TProjectManagerFactory::RegisterFactoryClass<TTestFactory>();
    auto alert = GetProjectManagerFactory().CreateProjectAlert();
    EXPECT_EQ(alert.get(), TTestFactory::Alert.get());
    alert->ShowOpenPropInfo("loading");
    alert->HideOpenPropInfo();
    // The double notes every call as name, colon and argument; a call without an argument leaves
    // the part after the colon empty.
    EXPECT_EQ(TTestFactory::Alert->Calls, QStringList({"ShowOpenPropInfo:loading", "HideOpenPropInfo:"}));
    // Releases the static reference, which would otherwise outlive the test. The test class itself
    // stays registered, so the tests that use a factory register the one they need first.
    TTestFactory::Alert.reset();
}

TEST(ProjectDesktopManagerAlert, LoadingPromptFromTwoHundredKibibytes)
{
    QTemporaryDir dir;
    TProjectDesktopManagerAlert alert;
    // The limit is 200 * 1024 = 204800 bytes and is inclusive: one byte less gives no prompt. The
    // content plays no part.
    for (const auto& [size, prompt] : {std::pair{204799, false}, {204800, true}, {0, false}}) {
        QFile file(dir.filePath("p.vx"));
        // The same file is reused, so it must be truncated; otherwise the last case would still
        // see 204800 bytes instead of 0.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(size, 'x'));
        file.close();
        EXPECT_EQ(alert.IsOpenProjectShowPrompt(file.fileName()), prompt) << size;
    }
    // A missing file counts as small; it neither prompts nor throws.
    EXPECT_FALSE(alert.IsOpenProjectShowPrompt(dir.filePath("missing.vx")));
}

TEST(ProjectDesktopManagerAlert, MessagesGoToTheWindows)
{
    ScopedWindows scope;
    QStringList shown;
    ProjectAlertWindows().ShowInfo = [&](const QString& c) { shown << "info:" + c; };
    ProjectAlertWindows().HideInfo = [&] { shown << "hide"; };
    ProjectAlertWindows().Message = [&](const QString& c) { shown << "alert:" + c; };
    TProjectDesktopManagerAlert alert;
    alert.ShowOpenPropInfo("正在打开");
    alert.HideOpenPropInfo();
    alert.Alert("出错");
    EXPECT_EQ(shown, QStringList({"info:正在打开", "hide", "alert:出错"}));
}

TEST(ProjectConvertCheck, WhichPagesNeedConversion)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> entries;
        bool needed;
    };
    // A phone or tablet platform is enough on its own, even with equal sizes. Otherwise a page
    // needs conversion when measured and default size differ: 800 against 1600 does, while
    // landscape first swaps 800 by 1200 to 1200 by 800 and then matches. Missing sizes are 0, so
    // measureW="10" alone differs from 0. Pages under "Master/" count too, but "A.VBX" is not
    // taken for a page. A page that cannot be parsed counts as needing conversion.
    const QList<Case> cases = {
        {"desktop same size",
         {{"Main.vxk", "<project/>"},
          {"RUV/A.vbx", Page(R"(platform="MtDesktop" defaultW="1200" defaultH="800" measureW="1200" measureH="800")")}},
         false},
        {"desktop taller",
         {{"RUV/A.vbx",
           Page(R"(platform="MtDesktop" defaultW="1200" defaultH="800" measureW="1200" measureH="1600")")}},
         true},
        {"mobile",
         {{"RUV/A.vbx", Page(R"(platform="MtMobile" defaultW="360" defaultH="640" measureW="360" measureH="640")")}},
         true},
        {"tablet", {{"Master/M.vbx", Page(R"(platform="MtPad")")}}, true},
        {"landscape swaps default",
         {{"RUV/A.vbx",
           Page(
               R"(platform="MtWeb" screenOrientation="MoLandscape" defaultW="800" defaultH="1200" measureW="1200" measureH="800")")}},
         false},
        {"missing numbers are zero", {{"RUV/A.vbx", Page(R"(platform="MtBlank")")}}, false},
        {"second page decides",
         {{"RUV/A.vbx", Page(R"(platform="MtWeb")")}, {"RUV/B.vbx", Page(R"(platform="MtWeb" measureW="10")")}},
         true},
        {"extension with case", {{"RUV/A.VBX", Page(R"(platform="MtMobile")")}}, false},
        {"unreadable page", {{"RUV/A.vbx", "<vantup"}}, true},
    };
    for (const Case& c : cases) {
        const QString path = WriteProject(dir.path(), QString::fromUtf8(c.name) + ".vx", c.entries);
        EXPECT_EQ(IsProjectNeedConvert(path), c.needed) << c.name;
    }
    QFile bad(dir.filePath("bad.vx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no archive");
    bad.close();
    // A file that is no archive, or that does not exist, is answered with true as well, in line
    // with the unreadable page.
    EXPECT_TRUE(IsProjectNeedConvert(bad.fileName()));
    EXPECT_TRUE(IsProjectNeedConvert(dir.filePath("missing.vx")));
}

TEST(ProjectDesktopManagerAlert, ConversionAsksAndKeepsACopy)
{
    ScopedWindows scope;
    QTemporaryDir dir;
    const QString same = WriteProject(dir.path(), "same.vx", {{"RUV/A.vbx", Page(R"(platform="MtDesktop")")}});
    const QString old = WriteProject(dir.path(), "old.vx", {{"RUV/A.vbx", Page(R"(platform="MtMobile")")}});
    int asked = 0;
    int answer = mrNo;
    // The callback reads the answer by reference, so the test can switch from refusing to agreeing
    // without installing a new one.
    ProjectAlertWindows().ConvertDialog = [&] {
        ++asked;
        return answer;
    };
    TProjectDesktopManagerAlert alert;

    // A project that needs no conversion passes without a question and without a copy.
    alert.ShowProjectConvertAlert(same);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(same + "~"));

    try {
        alert.ShowProjectConvertAlert(old);
        FAIL() << "refused conversion went on";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "项目未能打开。你取消了从低版本到当前版本的转换");
    }
    EXPECT_EQ(asked, 1);
    // The copy is made after the user agrees, so a refusal leaves no file behind.
    EXPECT_FALSE(QFile::exists(old + "~"));

    // QFile::copy() does not overwrite an existing file, so a leftover copy is the interesting
    // case: it has to give way to the current content.
    QFile stale(old + "~");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an earlier copy");
    stale.close();
    answer = mrYes;
    alert.ShowProjectConvertAlert(old);
    QFile original(old), copy(old + "~");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
}

TEST(ProjectDesktopManagerAlert, FailedCopyAsksWhetherToGoOn)
{
    ScopedWindows scope;
    QTemporaryDir dir;
    const QString old = WriteProject(dir.path(), "old.vx", {{"RUV/A.vbx", Page(R"(platform="MtPad")")}});
    // A directory occupies the name of the copy, which makes the copying fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("old.vx~")); // the copy cannot be written
    // mrOk counts as agreement just as mrYes does in the test above.
    ProjectAlertWindows().ConvertDialog = [] { return mrOk; };
    QStringList questions;
    int reply = mrNo;
    ProjectAlertWindows().YesNo = [&](const QString& q) {
        questions << q;
        return reply;
    };
    TProjectDesktopManagerAlert alert;
    try {
        alert.ShowProjectConvertAlert(old);
        FAIL() << "went on without copy";
    } catch (const TVantException& e) {
        // When the user declines to go on, the exception carries the text of the question itself.
        EXPECT_EQ(e.Message(), "文件自动备份失败，是否继续打开项目？");
    }
    reply = mrYes;
    EXPECT_NO_THROW(alert.ShowProjectConvertAlert(old));
    // The list constructor repeats the text twice: one question for each of the two attempts, so
    // the earlier answer is not remembered.
    EXPECT_EQ(questions, QStringList(2, "文件自动备份失败，是否继续打开项目？"));
}
