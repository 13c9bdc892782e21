// The image export job on fixture projects opened from their files, with the cache adapter
// of the open project: file names (free names, serial numbers, cleaned titles), the folder
// tree, the size cap of phone pages, PNG bytes from the cache, JPG on white, the prompt,
// cancel, failures and what is put back after them.
#include "RenderFixture.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "foundation/appstate/AppStatus.h"
#include "foundation/core/VantException.h"
#include "render/VantCacheAdapter.h"
#include "render/export/ExportPicture.h"
#include "support/ModalDriver.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    // Returns the same empty array for a file that cannot be opened and for one without content.
    // Two missing files would therefore compare equal, so tests that compare against a cache file
    // assert first that its bytes are not empty.
    QByteArray ReadFileBytes(const QString& APath)
    {
        QFile file(APath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every prompt window that is still there.
    int PromptWindowCount()
    {
        int count = 0;
        // allWidgets() includes hidden widgets, so a prompt that was closed but not deleted still
        // counts. A result of 0 means the windows are gone, not merely out of sight.
        for (QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<TFullScreenAlertWindow*>(widget))
                ++count;
        return count;
    }

    // Fixture whose tests build a job with Job(), run it with Start() and then read the result
    // from three places: the files below Target, the Successes counter and the Failures list. The
    // hooks on TExportPicture and TExportBase are static and outlive a test, so SetUp and TearDown
    // set them around each one.
    class ExportPictureTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            // Only the path is set here; the folder is not created. The job has to make it, and
            // the test with an empty list relies on its absence to show that nothing was written.
            Target = Temp.filePath(QStringLiteral("out"));
            OpenedFolders.clear();
            // Collects the URL instead of starting a file manager. The closure holds this fixture,
            // which is why TearDown must take it out again before the fixture is destroyed.
            TExportPicture::OpenFolderHook() = [this](const QUrl& AFolder) { OpenedFolders << AFolder; };
        }
        void TearDown() override
        {
            TExportPicture::OpenFolderHook() = nullptr;
            // Some tests put in closures that capture their own locals by reference or hold a
            // pointer to their job. Setting the plain event pump again keeps the next test from
            // calling into a stack frame that has ended.
            TExportBase::ProcessMessagesHook() = [] { QCoreApplication::processEvents(); };
            RenderTest::TearDown();
        }

        // Opens a copy of the fixture project, shows its first page and gives the cache
        // the project's adapter, as the main window does.
        void OpenFixture(const QString& AName)
        {
            OpenProjectCopy(QStringLiteral("render/export/") + AName, Temp.path());
        }

        // The items of the main module with that title, in tree order.
        QList<TVantPageItem*> Top(const QString& ATitle) const
        {
            // A list, because titles are not unique: the desktop fixture has three items titled
            // "Home". Modules are found as well as pages. Callers index the result directly, so
            // the title they ask for must be in the fixture project.
            QList<TVantPageItem*> items;
            for (TVantPageItem* item : Manager->GetMainModule()->Items())
                if (item->GetTitle() == ATitle)
                    items << item;
            return items;
        }
        TVantPageItem* Page(const QString& ATitle) const
        {
            // Searches the child pages and returns the first with that title. A missing page is
            // reported with ADD_FAILURE, since the ASSERT macros return without a value and cannot
            // be used in a function that returns a pointer; the caller then gets null.
            for (TVantPage* page : Manager->GetMainModule()->GetAllChildPages(false))
                if (page->GetTitle() == ATitle)
                    return page;
            ADD_FAILURE() << "no page " << ATitle.toStdString();
            return nullptr;
        }

        // A job over the list into the target folder (PNG, scale 1, no prompt) whose
        // closures count into the test.
        std::unique_ptr<TExportPicture> Job(const QList<TVantPageItem*>& AList)
        {
            // In calls such as Job(...)->Start() the returned pointer is a temporary and the job
            // is destroyed at the end of that statement, so the whole export has to happen inside
            // Start(). Tests that change settings or ask the job something afterwards keep it in a
            // local variable.
            auto job = std::make_unique<TExportPicture>(Worker, AList);
            job->FSetting.FilePath = Target;
            job->FSuccessProc = [this] { ++Successes; };
            job->FFailProc = [this](const QString& AError) { Failures << AError; };
            return job;
        }

        QString Out(const QString& ARelative) const { return Target + QLatin1Char('/') + ARelative; }

        QTemporaryDir Temp;
        QString Target;
        QList<QUrl> OpenedFolders;
        // GoogleTest builds a new fixture object for each test, so the counter and the list start
        // empty. A test that runs several jobs in a loop has to clear Failures itself between
        // rounds.
        int Successes = 0;
        QStringList Failures;
    };

    TEST_F(ExportPictureTest, PagesOfOneTitleGetFreeNamesAndThePngIsTheCachedFile)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        const QList<TVantPageItem*> homes = Top(QStringLiteral("Home"));
        ASSERT_EQ(homes.size(), 3);

        Job({homes[0], homes[1]})->Start();
        // The lists are compared in sorted order, and "(" sorts before ".", so "Home(1).png"
        // stands before "Home.png" although it was written second.
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Home(1).png", "Home.png"}));
        // A second job over the same folder. It knows nothing of the first one's names, so getting
        // "Home(2).png" shows that a free name is looked for among the files on disk and not only
        // among those of the running job.
        Job({homes[2]})->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Home(1).png", "Home(2).png", "Home.png"}));
        // The success closure runs once for each job and not for each page: three pages were
        // exported by two jobs.
        EXPECT_EQ(Successes, 2);
        EXPECT_TRUE(Failures.isEmpty()) << Failures.join('|').toStdString();

        // Listed in the order the pages were exported, not in sorted order, so that names[i]
        // belongs to homes[i] in the loop below.
        const QStringList names{"Home.png", "Home(1).png", "Home(2).png"};
        for (int i = 0; i < 3; ++i) {
            const QByteArray cached = ReadFileBytes(TVantPageCache(homes[i]->GetID()).PageFileName());
            ASSERT_FALSE(cached.isEmpty());
            EXPECT_EQ(ReadFileBytes(Out(names[i])), cached) << names[i].toStdString();
        }
        EXPECT_EQ(QImage(Out(QStringLiteral("Home.png"))).size(), QSize(800, 600));
    }

    TEST_F(ExportPictureTest, AFolderNamedLikeTheTargetIsPassedOverWithoutOverwriting)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        // Makes "Home.png" itself a folder, with another folder inside so that it is not empty.
        // The name is taken although no file has it, and the job has to move on to "Home(1).png".
        ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("Home.png/inside"))));
        Job({Top(QStringLiteral("Home"))[0]})->Start();
        EXPECT_TRUE(QFileInfo(Out(QStringLiteral("Home(1).png"))).isFile());
        EXPECT_EQ(Successes, 1);
    }

    TEST_F(ExportPictureTest, PhoneImagesStayWithin8000Pixels)
    {
        OpenFixture(QStringLiteral("mobile.vx"));
        // Both pages go through one job to show that the cap works page by page. Normal is 720
        // wide at scale 2, so 360 at scale 1. Tall's 576 is 360 × 1.6, the scale at which a height
        // of 5000 becomes 8000, where scale 2 would give 10000. Normal still gets its full scale
        // after Tall was reduced.
        auto job = Job({Page(QStringLiteral("Tall")), Page(QStringLiteral("Normal"))});
        job->FSetting.Scale = 2;
        job->Start();
        EXPECT_EQ(QImageReader(Out(QStringLiteral("Tall.png"))).size(), QSize(576, 8000));
        EXPECT_EQ(QImageReader(Out(QStringLiteral("Normal.png"))).size(), QSize(720, 1280));

        // With the device frame the frame counts too: the whole image stays within the cap.
        auto framed = Job({Page(QStringLiteral("Tall"))});
        framed->FSetting.Scale = 2;
        framed->FSetting.ShowFacade = true;
        // A folder of its own, because in the first one "Tall.png" exists already and this image
        // would be saved as "Tall(1).png".
        framed->FSetting.FilePath = Temp.filePath(QStringLiteral("framed"));
        framed->Start();
        const QSize size = QImageReader(Temp.filePath(QStringLiteral("framed/Tall.png"))).size();
        EXPECT_LE(size.height(), 8000);
        // The lower bound keeps the test from passing on an image that was shrunk far more than
        // needed; the ten pixels leave room for rounding. Since the frame takes part of the 8000,
        // the page itself must end below the 1.6 it reached without a frame.
        EXPECT_GE(size.height(), 7990);
        EXPECT_LT(framed->PageScale(), 1.6f);
    }

    TEST_F(ExportPictureTest, SerialNumbersArePaddedOnceTheWalkHasDescended)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        // The outer list has two entries, so its numbers need one digit and Home becomes
        // "1-Home.png". The module becomes the folder "M" without a number, and its twelve pages
        // count from 1 again with two digits, from "M/01-P1.png" to "M/12-P12.png".
        auto job = Job({Top(QStringLiteral("Home"))[0], Top(QStringLiteral("M"))[0]});
        job->FSetting.AutoAddSerialNumber = true;
        job->FSetting.IncludeChildPage = true;
        job->Start();
        QStringList expected{"1-Home.png"};
        for (int i = 1; i <= 12; ++i)
            expected << QStringLiteral("M/%1-P%2.png").arg(i, 2, 10, QLatin1Char('0')).arg(i);
        expected.sort();
        EXPECT_EQ(FilesBelow(Target), expected);
        // The job keeps the width it used last, here that of the twelve pages in the module.
        EXPECT_EQ(job->Digits(), 2);
    }

    // Within one folder every number has one width, so that the names sort as the pages:
    // the width a walk below used does not leak into the list around it, and a page lying in
    // its own folder beside its children takes their width.
    TEST_F(ExportPictureTest, SerialNumbersOfOneFolderShareOneWidth)
    {
        OpenProject(MtDesktop);
        // This project is made empty and not through OpenFixture, so the cache has to be given its
        // adapter separately before pages can be rendered.
        UseCacheAdapter();
        // The test renders 110 pages (P, its 100 children and nine more), and a page of 40 by 30
        // pixels keeps each of them cheap.
        const QByteArray small = RenderPageXml(MtDesktop, QSize(40, 30));
        TVantPage* parent = AddPage(small, QStringLiteral("P"));
        for (int i = 1; i <= 100; ++i)
            Manager->AddPage(QStringLiteral("C%1").arg(i), parent)->GetPageDocument()->Load(small);
        // Ten entries in the outer list, so two digits there, while the hundred children below P
        // need three. P comes first: if its width leaked outwards, the next page would be
        // "002-T1.png" instead of "02-T1.png".
        QList<TVantPageItem*> top{parent};
        for (int i = 1; i <= 9; ++i)
            top << AddPage(small, QStringLiteral("T%1").arg(i));
        auto job = Job(top);
        job->FSetting.AutoAddSerialNumber = true;
        job->FSetting.IncludeChildPage = true;
        job->Start();
        ASSERT_TRUE(Failures.isEmpty()) << Failures.join(QStringLiteral("; ")).toStdString();
        // P keeps its number 1 from the outer list but lies in its own folder, so the number is
        // written with the children's width. The children count from 1 themselves, which is why
        // "001-P" and "001-C1" stand side by side.
        QStringList expected{QStringLiteral("P/001-P.png")};
        for (int i = 2; i <= 10; ++i)
            expected << QStringLiteral("%1-T%2.png").arg(i, 2, 10, QLatin1Char('0')).arg(i - 1);
        for (int i = 1; i <= 100; ++i)
            expected << QStringLiteral("P/%1-C%2.png").arg(i, 3, 10, QLatin1Char('0')).arg(i);
        expected.sort();
        EXPECT_EQ(FilesBelow(Target), expected);
    }

    TEST_F(ExportPictureTest, APageWithChildrenGetsAFolderOnlyWithChildPages)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPageItem* parent = Top(QStringLiteral("Parent"))[0];
        // Collapsed on purpose: the children must be exported whether or not the tree shows them,
        // and the flag must have its old value afterwards.
        parent->SetIsExpanded(false);
        auto job = Job({parent});
        job->FSetting.IncludeChildPage = true;
        job->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Parent/Child A.png", "Parent/Child B.png", "Parent/Parent.png"}));
        EXPECT_FALSE(parent->GetIsExpanded()) << "the walk puts the expanded flag back";

        // Empties the target so that the second listing holds only what the job without child
        // pages writes. The page then lies directly in the target folder and no folder is made for
        // it.
        QDir(Target).removeRecursively();
        Job({parent})->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Parent.png"}));
    }

    TEST_F(ExportPictureTest, TitlesAreCleanedBeforeTheyNameFiles)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPageItem* login = Top(QStringLiteral("Login/Register"))[0];
        Job({login})->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{"LoginRegister.png"}));
        // The slash has to be dropped from the title. If it reached the path, the export would
        // make a folder "Login" with "Register.png" in it.
        EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("Login"))));

        // A title of nothing but dots names the file by the page's ID.
        QDir(Target).removeRecursively();
        login->SetTitle(QStringLiteral(".."));
        Job({login})->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{login->GetID() + ".png"}));
    }

    TEST_F(ExportPictureTest, AJpgIsWhiteWhereThePageIsTransparent)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPageItem* clear = Top(QStringLiteral("Clear"))[0];
        auto png = Job({clear});
        // Both jobs ask for transparency, so the white in the JPG cannot come from a different
        // setting. The two files differ in extension, and neither needs a numbered name.
        png->FSetting.Transprant = true;
        png->Start();
        auto jpg = Job({clear});
        jpg->FSetting.Transprant = true;
        jpg->FSetting.FileExtension = QStringLiteral(".jpg");
        jpg->FSetting.Quality = 90;
        jpg->Start();
        ASSERT_EQ(FilesBelow(Target), (QStringList{"Clear.jpg", "Clear.png"}));

        const QImage transparent(Out(QStringLiteral("Clear.png")));
        // The PNG proves that the page really has nothing at this point. Only then does white at
        // the same point of the JPG show that the image was laid on white, as JPEG has no alpha
        // channel to keep.
        EXPECT_EQ(qAlpha(transparent.pixel(600, 400)), 0) << "the page is transparent there";
        QImageReader reader(Out(QStringLiteral("Clear.jpg")));
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage white = reader.read();
        ASSERT_EQ(white.size(), QSize(800, 600));
        const QColor corner = white.pixelColor(600, 400);
        // JPEG is lossy, so the channels are allowed to fall slightly short of 255.
        EXPECT_GE(corner.red(), 250);
        EXPECT_GE(corner.green(), 250);
        EXPECT_GE(corner.blue(), 250);
        // The button stays in its colour.
        EXPECT_LT(white.pixelColor(80, 40).red(), 150);
    }

    TEST_F(ExportPictureTest, ThePromptNamesThePageAndItsTreePath)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPageItem* module = Top(QStringLiteral("M"))[0];
        auto job = Job({Top(QStringLiteral("Home"))[0], module->Items()[0], module->Items()[1]});
        job->FShowPrompt = true;
        // The total is set by hand here, and both the progress closure and the prompt's text are
        // expected to carry it.
        job->FSetting.TotalPages = 3;
        QStringList seen;
        TExportPicture* running = job.get();
        job->FExportProgress = [&](int ATotal, int ACurrent, TVantPageItem*) {
            // ASSERT_NE inside the closure leaves only the closure, not the test. If the prompt
            // were missing, nothing would be added to the list, and the check of its size after
            // Start() would stop the test.
            ASSERT_NE(running->PromptAlert(), nullptr);
            EXPECT_EQ(ATotal, 3);
            EXPECT_EQ(GetAppStatusManager()->AppStatus(), asExporting);
            seen << QString::number(ACurrent) + ' ' + running->PromptAlert()->InfoTitle()->text() + ' ' +
                    running->PromptAlert()->PromptDetail()->text();
        };
        job->Start();
        ASSERT_EQ(seen.size(), 3);
        // The entry is made of the current number, the prompt's title and its detail, joined by
        // spaces. The number counts from 1, and a page inside a module is named with its path,
        // "M/P1", and not by its title alone.
        EXPECT_EQ(seen[1], QStringLiteral("2 共：3页 正在导出第2个页面[M/P1]..."));
        EXPECT_EQ(job->PromptAlert(), nullptr);
        EXPECT_EQ(PromptWindowCount(), 0);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
    }

    TEST_F(ExportPictureTest, CancelStopsBeforeTheNextPageAndRunsNeitherClosure)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPage* before = Worker->CurrentPage();
        const QList<TVantPageItem*> homes = Top(QStringLiteral("Home"));
        auto job = Job(homes);
        job->FShowPrompt = true;
        int cancelled = 0;
        TExportPicture* running = job.get();
        job->FExportProgress = [&](int, int ACurrent, TVantPageItem*) {
            // The cancel comes from inside the job's own progress call for the second page. What
            // became of that page is not checked; the tests below cover the first page, which
            // stays, and the third, which would have been "Home(2).png".
            if (ACurrent == 2)
                running->Cancel([&] { ++cancelled; });
        };
        // With the index file removed beforehand, its presence after Start() proves that the
        // cancelled job saved it on the way out.
        QFile::remove(TVantCacheManager::IndexFileName());
        job->Start();
        EXPECT_TRUE(QFileInfo(Out(QStringLiteral("Home.png"))).isFile()) << "page 1 stays";
        EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("Home(2).png")))) << "no page after the cancel";
        EXPECT_EQ(Successes, 0);
        EXPECT_TRUE(Failures.isEmpty());
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(PromptWindowCount(), 0);
        EXPECT_EQ(Worker->CurrentPage(), before) << "the page open before is open again";
        // The cast holds because the render fixture gives the manager a fake display. Looking
        // there as well as at the worker checks that the page was shown again and not only made
        // current.
        EXPECT_EQ(static_cast<TFakeProjectDisplay*>(Manager->Display())->OpenedPage, before);
        EXPECT_TRUE(QFileInfo::exists(TVantCacheManager::IndexFileName())) << "the cache index is saved";
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
    }

    TEST_F(ExportPictureTest, ThePromptsCancelButtonCancels)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        auto job = Job(Top(QStringLiteral("Home")));
        job->FShowPrompt = true;
        TExportPicture* running = job.get();
        // A press on "取消" while the job lets the UI run after its first page.
        TExportBase::ProcessMessagesHook() = [running] {
            // The hook is called repeatedly, so it waits for the moment when one page is finished
            // and the button can be seen. Three pages were asked for, and the single file
            // afterwards shows that the click took effect before the second.
            if (running->CurrentExportIndex() == 1 && running->PromptAlert() &&
                running->PromptAlert()->StopButton()->isVisible())
                running->PromptAlert()->StopButton()->click();
        };
        job->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Home.png"}));
        EXPECT_TRUE(running->IsCancel());
        EXPECT_EQ(Successes, 0);
        EXPECT_TRUE(Failures.isEmpty());
    }

    TEST_F(ExportPictureTest, AnEmptyListShowsNoPromptAndRunsNoClosure)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        auto job = Job({});
        job->FShowPrompt = true;
        bool prompted = false;
        // Keeps the flag set once a prompt was seen, so that one which appears and vanishes during
        // Start() is still noticed.
        TExportBase::ProcessMessagesHook() = [&] { prompted = prompted || PromptWindowCount() > 0; };
        job->Start();
        EXPECT_FALSE(prompted);
        EXPECT_EQ(Successes, 0);
        EXPECT_TRUE(Failures.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Target));
        // The job above was built with an empty list and a worker without an exception, so it is
        // the null worker that the constructor refuses.
        EXPECT_THROW(TExportPicture(nullptr, {}), std::invalid_argument);
    }

    TEST_F(ExportPictureTest, AFileThatCannotBeReplacedFailsTheJobWithItsPath)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPage* before = Worker->CurrentPage();
        ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("Home.png/inside"))));
        // The order matters: P1 is written first, then Home runs into the folder at its name. The
        // message must therefore say that one of two pages was exported. With OverrideSave on, the
        // job may not step aside to "Home(1).png" and has to fail.
        auto job = Job({Top(QStringLiteral("M"))[0]->Items()[0], Top(QStringLiteral("Home"))[0]});
        job->FSetting.OverrideSave = true;
        job->FShowPrompt = true;
        QFile::remove(TVantCacheManager::IndexFileName());
        job->Start();
        EXPECT_EQ(Failures,
                  QStringList{Out(QStringLiteral("Home.png")) +
                              " 文件正在被其他程序使用。已导出1页（共2页），已写好的文件都保留着。"});
        EXPECT_EQ(Successes, 0);
        EXPECT_TRUE(QFileInfo(Out(QStringLiteral("P1.png"))).isFile()) << "files already written stay";
        EXPECT_EQ(Worker->CurrentPage(), before);
        EXPECT_TRUE(QFileInfo::exists(TVantCacheManager::IndexFileName()));
        EXPECT_EQ(PromptWindowCount(), 0);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
    }

    TEST_F(ExportPictureTest, OverwritingReplacesAReadOnlyFile)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        ASSERT_TRUE(QDir().mkpath(Target));
        QFile old(Out(QStringLiteral("Home.png")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // Takes the write permission away, so that the old file can no longer simply be opened and
        // written over. Its content "old" is no image, and a picture that loads afterwards shows
        // it was replaced. The listing shows that no numbered or leftover file stands beside it.
        QFile::setPermissions(old.fileName(), QFileDevice::ReadOwner);
        auto job = Job({Top(QStringLiteral("Home"))[0]});
        job->FSetting.OverrideSave = true;
        job->Start();
        EXPECT_EQ(FilesBelow(Target), (QStringList{"Home.png"}));
        EXPECT_FALSE(QImage(old.fileName()).isNull());
    }

    TEST_F(ExportPictureTest, AnUnexpectedFailureNamesThePageAndPutsThePageBack)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantPage* before = Worker->CurrentPage();
        // A page the cache can no longer render: without an adapter nothing is drawn.
        auto first = Job({Top(QStringLiteral("Home"))[1]});
        first->Start();
        EXPECT_EQ(Worker->CurrentPage(), before) << "the page open before is shown again after a success too";
        // A different page from the one the first job exported, so the second job cannot be served
        // by that job's cached image. Without the adapter it fails before anything is written,
        // which gives the count of 0 out of 1 in the message.
        GetVantCacheManager()->CacheAdapter = nullptr;
        auto job = Job({Top(QStringLiteral("Clear"))[0]});
        job->Start();
        // The error's own words go to the report only: the user reads the page.
        EXPECT_EQ(
            Failures.join(u'|').toStdString(),
            QStringLiteral("导出页面“Clear”时出现意外错误。已导出0页（共1页），已写好的文件都保留着。").toStdString());
        EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("Clear.png"))));
        EXPECT_EQ(Worker->CurrentPage(), before);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
    }

    TEST_F(ExportPictureTest, TheFolderOpensWhenAskedAndTheJobCanFreeItself)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        // Made with plain new because the job frees itself through FAutoRelease; a unique_ptr
        // would delete it a second time. The QPointer becomes null when the object is destroyed,
        // without owning it.
        auto* job = new TExportPicture(Worker, {Top(QStringLiteral("Clear"))[0]});
        job->FSetting.FilePath = Target;
        job->FSetting.CompleteOpenFile = true;
        job->FAutoRelease = true;
        QPointer<TExportPicture> guard(job);
        job->Start();
        EXPECT_EQ(OpenedFolders, QList<QUrl>{QUrl::fromLocalFile(Target)});
        ASSERT_FALSE(guard.isNull()) << "freed only after Start returns";
        // Deferred deletion normally waits for the event loop, and none is running around this
        // test. Sending these events by hand lets the pending deletion happen now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }

    TEST_F(ExportPictureTest, AClosureThatFailsLeavesNoExportingStatusBehind)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        // A success closure that fails fails the run with its text.
        auto job = Job({Top(QStringLiteral("Clear"))[0]});
        job->FSuccessProc = [] { throw TVantException(QStringLiteral("no room")); };
        job->Start();
        // The exception's text reaches the failure closure with a full stop added, and without the
        // page count that a failed page brings.
        EXPECT_EQ(Failures, QStringList{QStringLiteral("no room。")});
        EXPECT_FALSE(job->IsRuning());
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);

        // A failure closure that fails: its error reaches the caller, but only after the
        // status is back and the job is on its way out.
        auto* failing = new TExportPicture(Worker, {Top(QStringLiteral("Home"))[0]});
        failing->FSetting.FilePath = Target;
        failing->FAutoRelease = true;
        failing->FFailProc = [](const QString&) { throw std::runtime_error("closure"); };
        QPointer<TExportPicture> guard(failing);
        // Makes the export itself fail, which is what calls the failure closure. That closure then
        // throws, and its exception must pass through Start() without keeping the status at
        // exporting or the job alive.
        GetVantCacheManager()->CacheAdapter = nullptr;
        EXPECT_THROW(failing->Start(), std::runtime_error);
        EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }

    TEST_F(ExportPictureTest, AnImageThatCannotBeWrittenFailsTheJob)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        // The target folder cannot be made: a file stands at its name.
        QFile blocker(Target);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Runs the same obstacle for PNG (quality -1) and JPG (quality 90). The message is the
        // same for both, since the folder fails before the first page is written: none out of two.
        for (const int quality : {-1, 90}) {
            Failures.clear();
            auto job = Job({Top(QStringLiteral("Home"))[0], Top(QStringLiteral("Clear"))[0]});
            if (quality != -1)
                job->FSetting.FileExtension = QStringLiteral(".jpg");
            job->FSetting.Quality = quality;
            job->Start();
            EXPECT_EQ(Failures,
                      QStringList{QStringLiteral("无法创建文件夹“%1”：“%1”是一个文件，不是文件夹。已导出0页（共2页），"
                                                 "已写好的文件都保留着。")
                                      .arg(Target)})
                << quality;
            EXPECT_EQ(Successes, 0);
            EXPECT_EQ(GetAppStatusManager()->AppStatus(), asNormal);
        }
    }

    TEST_F(ExportPictureTest, OverwritingWithinOneJobKeepsTheLaterPage)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        const QList<TVantPageItem*> homes = Top(QStringLiteral("Home"));
        auto job = Job({homes[0], homes[1]});
        job->FSetting.OverrideSave = true;
        job->Start();
        // Within one job the second "Home" replaces the first instead of taking a free name. The
        // bytes are compared with the second page's cache file, because the name alone does not
        // tell which page was kept.
        EXPECT_EQ(FilesBelow(Target), QStringList{QStringLiteral("Home.png")});
        const QByteArray later = ReadFileBytes(TVantPageCache(homes[1]->GetID()).PageFileName());
        ASSERT_FALSE(later.isEmpty());
        EXPECT_EQ(ReadFileBytes(Out(QStringLiteral("Home.png"))), later);
        EXPECT_EQ(Successes, 1);
    }

    // A project title of 126 Chinese characters and page titles of 120 (two the same but
    // for their last character) make names far beyond 255 bytes: every page is written
    // under a name of at most 255 bytes, each one its own, with and without serial numbers.
    TEST_F(ExportPictureTest, LongTitlesAreCutToNamesTheFileSystemTakesAndStayApart)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        TVantMainModule* main = Manager->GetMainModule();
        // Each of these characters takes three bytes in UTF-8: the project title is 378 bytes long
        // and a page title of 120 characters 360. A name of 255 bytes holds at most 85 of them, so
        // the last character, the only one that differs between the three pages, is lost in a
        // plain cut.
        main->SetTitle(QString(126, QChar(0x9879)));
        const QString stem(119, QChar(0x9875));
        for (const QChar last : {QChar(0x4E00), QChar(0x4E8C), QChar(0x4E09)})
            AddPage(RenderPageXml(MtDesktop, {200, 100}), stem + last);
        // Counted after the three pages were added, so that it is the number of files each round
        // must produce. A page that overwrote another would make the listing shorter.
        const int pages = main->GetAllChildPageCount();
        for (const bool serial : {false, true}) {
            SCOPED_TRACE(serial);
            QDir(Target).removeRecursively();
            Failures.clear();
            auto job = Job({main});
            job->FSetting.AutoAddSerialNumber = serial;
            job->FSetting.IncludeChildPage = true;
            job->Start();
            ASSERT_TRUE(Failures.isEmpty()) << Failures.join('|').toStdString();
            const QStringList files = FilesBelow(Target);
            EXPECT_EQ(files.size(), pages) << files.join('|').toStdString();
            QSet<QString> distinct;
            for (const QString& file : files) {
                distinct.insert(file);
                // The limit applies to a single file or folder name and not to the whole path, so
                // each part is measured alone, in bytes and not in characters.
                for (const QString& part : file.split(QLatin1Char('/')))
                    EXPECT_LE(part.toUtf8().size(), 255) << part.toStdString();
                EXPECT_TRUE(file.endsWith(QStringLiteral(".png"))) << file.toStdString();
            }
            EXPECT_EQ(distinct.size(), files.size());
        }
    }

    // A plain file where the export's folder should be: the job fails at once, naming the
    // folder and the reason, and says how many pages were written.
    TEST_F(ExportPictureTest, AFileInTheWayOfTheFolderIsNamedWithTheReason)
    {
        OpenFixture(QStringLiteral("desktop.vx"));
        WriteFileBytes(Out(QStringLiteral("M")), "not a folder");
        // Home is written before the walk reaches the module, whose folder cannot be made because
        // a file has its name. The message therefore counts one page, and the total is taken from
        // the job.
        auto job = Job({Top(QStringLiteral("Home"))[0], Top(QStringLiteral("M"))[0]});
        job->FSetting.IncludeChildPage = true;
        job->Start();
        ASSERT_EQ(Failures.size(), 1);
        EXPECT_EQ(Failures.first(),
                  QStringLiteral(
                      "无法创建文件夹“%1”：“%1”是一个文件，不是文件夹。已导出1页（共%2页），已写好的文件都保留着。")
                      .arg(Out(QStringLiteral("M")))
                      .arg(job->PageTotalCount()));
        EXPECT_TRUE(QFileInfo(Out(QStringLiteral("Home.png"))).isFile()) << "the page written stays";
    }

    // The desktop's opener of the exported folder is "xdg-open": one that ends in failure (no
    // program took the folder) brings the notice that names the folder, one that succeeds
    // none. A stand-in "xdg-open" first on the PATH answers with the exit code asked for.
    TEST(ExportFolderOpenerTest, AnOpenerThatFailsBringsTheNoticeNamingTheFolder)
    {
        QTemporaryDir bin;
        ASSERT_TRUE(bin.isValid());
        const QString log = bin.filePath(QStringLiteral("opened.txt"));
        const QString script = bin.filePath(QStringLiteral("xdg-open"));
        const QByteArray path = qgetenv("PATH");
        // The rest of the PATH is kept behind the temporary folder. The variable belongs to the
        // whole process, so it is put back at the end for the tests that follow.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        QStringList told;
        TScopedAlertResponder responder([&told](const TAlertRequest& ARequest) {
            told << ARequest.Title + QLatin1Char('|') + ARequest.Text;
            return TAlertAnswer{mrOk, {}, {}};
        });
        const QString folder = bin.filePath(QStringLiteral("导出"));
        // The opener runs as a QProcess below the application object. A count of 0 means it has
        // ended and been deleted, so the notice, if there is one, has been given by then.
        const auto openers = [] { return QCoreApplication::instance()->findChildren<QProcess*>().size(); };
        for (const int code : {3, 0}) {
            SCOPED_TRACE(code);
            // The script appends its first argument to the log, so a second start would leave a
            // second line and fail the comparison. It then exits with 3 in the first round, which
            // must bring the notice, and with 0 in the second, which must not.
            WriteFileBytes(script,
                           "#!/bin/sh\necho \"$1\" >> '" + QFile::encodeName(log) + "'\nexit " +
                               QByteArray::number(code) + "\n");
            QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
            QFile::remove(log);
            told.clear();
            OpenExportedFolder(folder);
            EXPECT_TRUE(QTest::qWaitFor([&] { return openers() == 0; }, 15000));
            EXPECT_EQ(ReadFileBytes(log), QFile::encodeName(folder) + "\n");
            if (code == 0)
                EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
            else
                EXPECT_EQ(told, QStringList{QStringLiteral("提示|未能打开文件夹，导出的文件在：\n") + folder});
        }
        qputenv("PATH", path);
    }

    TEST(ExportPictureNames, SerialNumbersArePaddedToTheDigits)
    {
        // The second argument is a minimum width and not a limit: 0 adds nothing, 7 at width 2
        // becomes "07", and 123 at width 2 keeps its three digits.
        EXPECT_EQ(TExportPicture::GetAdditionNumber(1, 0), QStringLiteral("1"));
        EXPECT_EQ(TExportPicture::GetAdditionNumber(7, 2), QStringLiteral("07"));
        EXPECT_EQ(TExportPicture::GetAdditionNumber(123, 2), QStringLiteral("123"));
        EXPECT_EQ(TExportPicture::GetAdditionNumber(5, 3), QStringLiteral("005"));
    }

} // namespace
} // namespace vantplex::test
