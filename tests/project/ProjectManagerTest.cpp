// The project manager over real project files: opening, saving, saving under another name,
// reloading, modified flags up the tree, the upgrade of old page formats behind backups,
// and the lock that keeps a project open in one place only.
#include "project/ProjectManagerTestSupport.h"
#include "project/recent/HistoryProjectManager.h"

#include <functional>
#include <stdexcept>

using namespace vantplex::test;

namespace {

// Runs TProjectManager on archives in a temporary folder and checks the bytes on disk, the page
// tree and what the user is told. The usual path is MakeProject, which saves through a manager of
// its own, then Open, then an edit or damage, then a look at the raw file or at a second manager's
// tree. A manager holds its file from opening until it is destroyed or moves to another file, so a
// test resets it before reopening the path. Prompts collect in Messages and message boxes in Boxes
// across a whole test unless it clears them, so an index into Messages depends on what came
// before.
const QString kInUse = "文件正在被其他程序使用。";
const QString kSaveError = "项目保存出现异常，请检查文件是否被其他程序占用！";

// The project file with its index and pages claiming the page format version.
QByteArray WithPageVersion(QByteArray bytes, const QString& version)
{
    // The new entries are collected first and patched in together, so the archive is read under
    // its old content until the end.
    QList<QPair<QString, QByteArray>> put;
    TVantDocumentDesktopStrategy zip;
    // BeforeSave with omRead opens the bytes for reading here, and AfterSave closes them again.
    // The names have to be taken between the two calls.
    zip.BeforeSave(bytes, omRead);
    const QStringList names = zip.GetFileNames();
    zip.AfterSave();
    for (const QString& name : names) {
        if (name != "Main.vxk" && !name.endsWith(".vbx"))
            continue;
        QString text = QString::fromUtf8(ReadEntry(bytes, name));
        const QString element = name == "Main.vxk" ? "pageParam" : "vantup";
        // For version 3.0 the replacement text begins with \13. Qt reads a two-digit group number
        // only if the pattern has that many groups; this one has a single group, so it is \1
        // followed by "3.0". [^>]* keeps the match inside the one tag.
        text.replace(QRegularExpression("(<" + element + "[^>]*?version=\")[^\"]*\""), "\\1" + version + "\"");
        put.append({name, text.toUtf8()});
    }
    return PatchArchive(bytes, put);
}

// Gives the version stated in the index only. Without a match captured(1) is an empty string, so a
// missing attribute shows up as a failed comparison.
QString PageVersionOf(const QByteArray& bytes)
{
    const QString index = QString::fromUtf8(ReadEntry(bytes, "Main.vxk"));
    const QRegularExpressionMatch match = QRegularExpression("<pageParam[^>]*?version=\"([^\"]*)\"").match(index);
    return match.captured(1);
}

// One version for each .vbx entry, in archive order. An entry without a version adds an empty
// string, so the length of the list still equals the number of pages and a comparison with a full
// list catches the gap.
QStringList PageEntryVersions(QByteArray bytes)
{
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omRead);
    QStringList versions;
    for (const QString& name : zip.GetFileNames()) {
        if (!name.endsWith(".vbx"))
            continue;
        const QString text = QString::fromUtf8(zip.GetResource(name));
        versions << QRegularExpression("<vantup[^>]*?version=\"([^\"]*)\"").match(text).captured(1);
    }
    zip.AfterSave();
    return versions;
}

class ProjectManagerTest : public TManagerTest {};

} // namespace

TEST_F(ProjectManagerTest, UnchangedProjectWritesNothing)
{
    const QString path = MakeProject("shop.vx");
    const QByteArray before = ReadBytes(path);
    auto manager = Open(path);
    QStringList points;
    // Records the name of each checkpoint passed from here on. An empty list after Save shows that
    // it returned before the first step of writing. TearDown removes the hook, which refers to a
    // local variable.
    SetCheckpointHook([&](const TCheckpoint& point) { points << point.Name; });

    EXPECT_FALSE(manager->CanSave());
    // True means that nothing went wrong, not that something was written.
    EXPECT_TRUE(manager->Save());
    EXPECT_TRUE(points.isEmpty()) << points.join(", ").toStdString();
    EXPECT_EQ(ReadBytes(path), before);
    // BeforeSave is absent too: the display is not even asked to prepare when there is nothing to
    // save.
    EXPECT_EQ(FakeDisplay(*manager)->Calls, QStringList{"LoadProject"});
}

TEST_F(ProjectManagerTest, DeepEditRenewsFourCodesAndSaveClearsTheFourFlags)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    TVantPage* deep = manager->Finder.FindPageByTitle("深页");
    ASSERT_NE(deep, nullptr);
    // Ordered from the page up to the root: 深页, 模块二, 模块一, main module. The checks below rely on
    // this order, and the assertion after it proves that no level is missing between 模块一 and the
    // root.
    const QList<TVantPageItem*> chain = {deep, deep->GetParentModule(), deep->GetParentModule()->GetParentModule(),
                                         manager->GetMainModule()};
    ASSERT_EQ(chain[3], chain[2]->GetParentModule());
    QStringList codes;
    for (TVantPageItem* item : chain) {
        EXPECT_FALSE(item->GetIsModified()) << item->GetTitle().toStdString();
        codes << item->GetRandomCode();
    }
    int modifiedEvents = 0;
    manager->Event.OnModifiedChanged = [&](TProjectManager* sender) {
        EXPECT_EQ(sender, manager.get());
        ++modifiedEvents;
    };

    // One call on the page climbs the whole chain: each of the four items gets the flag and a new
    // random code, and the display is told of each, lowest first. OnModifiedChanged concerns the
    // project as a whole, so it fires once, not four times.
    deep->SetIsModified(true);
    for (int i = 0; i < chain.size(); ++i) {
        EXPECT_TRUE(chain[i]->GetIsModified()) << i;
        EXPECT_NE(chain[i]->GetRandomCode(), codes[i]) << i;
    }
    EXPECT_EQ(modifiedEvents, 1);
    EXPECT_EQ(FakeDisplay(*manager)->ModifiedUpdates, (QStringList{"深页", "模块二", "模块一", "shop"}));
    EXPECT_TRUE(manager->CanSave());

    // A second sibling that stays modified keeps its module modified when the first is cleared.
    const QString before = chain[1]->GetRandomCode();
    // Save clears what the edit set. The event count goes from 1 to 2 because the project changes
    // state once more, while the codes stay: a code marks a change of content, and saving changes
    // none.
    EXPECT_TRUE(manager->Save());
    for (TVantPageItem* item : chain)
        EXPECT_FALSE(item->GetIsModified()) << item->GetTitle().toStdString();
    EXPECT_EQ(modifiedEvents, 2);
    EXPECT_EQ(chain[1]->GetRandomCode(), before) << "clearing a flag renews no code";
    EXPECT_EQ(FakeDisplay(*manager)->Calls, (QStringList{"LoadProject", "BeforeSave", "AfterSave"}));
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(path));
}

TEST_F(ProjectManagerTest, ClearingOneOfTwoModifiedPagesKeepsTheirModule)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    TVantPage* deep = manager->Finder.FindPageByTitle("深页");
    TVantPageItem* module = deep->GetParentModule();
    // A page that was just added counts as modified without a call to SetIsModified, so the module
    // now has a second reason to be modified.
    TVantPage* sibling = manager->AddPage("旁页", module);
    ASSERT_NE(sibling, nullptr);
    deep->SetIsModified(true);
    // Taken after both changes, so that any later difference could only come from clearing a flag.
    const QString code = module->GetRandomCode();
    // Clearing climbs only as far as no other child is modified. 旁页 still is, so 模块二 keeps its
    // flag; once 旁页 is cleared as well, the module follows.
    deep->SetIsModified(false);
    EXPECT_TRUE(module->GetIsModified());
    EXPECT_EQ(module->GetRandomCode(), code);
    sibling->SetIsModified(false);
    EXPECT_FALSE(module->GetIsModified());
}

TEST_F(ProjectManagerTest, OldPageFormatIsBackedUpTwiceAndRewritten)
{
    int converted = 0;
    // Has to be in place before Open, since the conversion runs while the project is being opened.
    // TearDown takes it out again because it is static and refers to a local counter.
    TVantPage::SetPageFormatConverter([&](const QByteArray& xml) {
        ++converted;
        QByteArray result = xml;
        return result.replace("version=\"3.0\"", "version=\"3.2\"");
    });
    const QString path = MakeProject("old.vx", 1);
    const QByteArray old = WithPageVersion(ReadBytes(path), "3.0");
    WriteBytes(path, old);
    ASSERT_EQ(PageVersionOf(old), "3.0");

    auto manager = Open(path);
    // The pages are 首页, 深页 and 页面1, each converted once. The counter was already running during
    // MakeProject, so this also shows that saving a new project converts nothing.
    EXPECT_EQ(converted, 3);
    // Read without any call to Save: opening an old project rewrites the file by itself.
    const QByteArray now = ReadBytes(path);
    EXPECT_EQ(PageVersionOf(now), "3.2");
    EXPECT_EQ(PageEntryVersions(now), QStringList(3, "3.2"));

    const QStringList backups = BackupFiles();
    ASSERT_EQ(backups.size(), 2) << backups.join(", ").toStdString();
    QStringList versions;
    for (const QString& name : backups) {
        const QString path = GetBackupPath() + "/" + name;
        EXPECT_TRUE(BackupProperty(path).contains("BackupMode=bmProjectCovert\r\n"));
        versions << PageVersionOf(ReadBytes(path));
    }
    // Sorted so that the check does not depend on which backup's name comes first.
    versions.sort();
    EXPECT_EQ(versions, (QStringList{"3.0", "3.2"})) << "the file as it was, then the upgraded project";
    // The upgrade is already on disk, so it leaves no change waiting to be saved.
    EXPECT_FALSE(manager->CanSave());
}

TEST_F(ProjectManagerTest, PageThatFailsToConvertEndsTheOpeningWithTheFileUntouched)
{
    int calls = 0;
    TVantPage::SetPageFormatConverter([&](const QByteArray& xml) -> QByteArray {
        // The first page converts and the second fails, which leaves the upgrade half done in
        // memory. None of that may reach the file.
        if (++calls == 2)
            throw TVantException("页面无法转换");
        return xml;
    });
    const QString path = MakeProject("old.vx", 1);
    WriteBytes(path, WithPageVersion(ReadBytes(path), "3.0"));
    const QByteArray before = ReadBytes(path);

    TProjectManager manager;
    EXPECT_FALSE(manager.OpenProject(nullptr, path, true));
    EXPECT_EQ(Messages.value(0), "页面无法转换");
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(manager.Display(), nullptr);
    // Nothing keeps the file locked.
    TProjectManager other;
    // The failed manager is still alive here, so the lock was given up by the failure itself and
    // not by a destructor. The converter's counter is past 2 by now and does not throw again.
    EXPECT_TRUE(other.OpenProject(nullptr, path, false)) << Messages.join('|').toStdString();
}

TEST_F(ProjectManagerTest, OldFormatWithoutBackupOrCopyAsksBeforeRewriting)
{
    // Returns the page as it is, yet the index says 3.2 at the end: the version in the index is
    // written by the manager and does not come from the converter.
    TVantPage::SetPageFormatConverter([](const QByteArray& xml) { return xml; });
    const QString path = MakeProject("old.vx");
    WriteBytes(path, WithPageVersion(ReadBytes(path), "3.0"));
    const QByteArray before = ReadBytes(path);
    // Neither a backup nor the copy beside the file can be written.
    QDir(GetBackupPath()).removeRecursively();
    // Makes the folders above the backup path but not the path itself, where a plain file goes
    // next. With a file there no backup folder can be created.
    ForceFileDirectory(GetBackupPath());
    WriteBytes(GetBackupPath(), "a file where the backup folder should be");
    // A folder takes the name of the copy beside the project, so the second way of keeping the old
    // file is blocked too and only the question to the user is left.
    ASSERT_TRUE(QDir().mkdir(path + "~"));

    YesNoAnswer = mrNo;
    TProjectManager refused;
    // A "no" ends the opening before anything is written. It also gives up the lock, since the
    // next manager opens the same path while this one still exists.
    EXPECT_FALSE(refused.OpenProject(nullptr, path, false));
    EXPECT_TRUE(Boxes.contains("YesNo:文件自动备份失败，是否继续打开项目？")) << Boxes.join('|').toStdString();
    EXPECT_EQ(ReadBytes(path), before);

    YesNoAnswer = mrYes;
    TProjectManager agreed;
    EXPECT_TRUE(agreed.OpenProject(nullptr, path, false)) << Messages.join('|').toStdString();
    EXPECT_EQ(PageVersionOf(ReadBytes(path)), "3.2");
    // TearDown does not touch the backup path, so the file put there is removed here.
    QFile::remove(GetBackupPath());
}

TEST_F(ProjectManagerTest, FileLockedElsewhereOrReadOnlyDoesNotOpen)
{
    const QString path = MakeProject("shop.vx");
    auto first = Open(path);
    TProjectManager second;
    EXPECT_FALSE(second.OpenProject(nullptr, path, false));
    // The message names the file without its folder.
    EXPECT_EQ(Messages.value(0), "\"shop.vx\" " + kInUse);
    // Destroying the holder frees the file, and the manager that was refused before can then open
    // it: a failed attempt leaves it usable.
    first.reset();
    EXPECT_TRUE(second.OpenProject(nullptr, path, false));

    const QString readOnly = MakeProject("readonly.vx");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    TProjectManager third;
    EXPECT_FALSE(third.OpenProject(nullptr, readOnly, false));
    // Index 1, because the successful opening in between added no message. A file that cannot be
    // written gets the same text as one that is locked.
    EXPECT_EQ(Messages.value(1), "\"readonly.vx\" " + kInUse);
}

TEST_F(ProjectManagerTest, FailedOpeningKeepsTheOpenProject)
{
    const QString path = MakeProject("shop.vx");
    const QString broken = PathOf("broken.vx");
    WriteBytes(broken, "no archive at all");
    auto manager = Open(path);
    // Kept for comparison: the same address afterwards shows that the failed opening did not swap
    // the document for an empty or half-read one.
    TVantDocument* document = manager->Document.get();

    EXPECT_FALSE(manager->OpenProject(nullptr, broken, false));
    // No backup of it exists: the message names the file and offers no backups.
    EXPECT_EQ(Messages.value(0), QStringLiteral("抱歉，我们检测到项目文件“broken.vx”读取异常。"));
    EXPECT_EQ(manager->FileName, path);
    // The new file is checked before the old project is let go, so file name, document and lock
    // all still belong to shop.vx.
    EXPECT_EQ(manager->Document.get(), document);
    TProjectManager other;
    EXPECT_FALSE(other.OpenProject(nullptr, path, false)) << "the open project stays locked";

    // It can still be saved once it has a display again.
    manager->ReloadProjectThrowException(false);
    manager->AddPage("新页", manager->GetMainModule());
    EXPECT_TRUE(manager->Save());
    // Needed before Open, as the manager would otherwise still hold the file and the reopening
    // would be refused.
    manager.reset();
    auto reopened = Open(path);
    EXPECT_NE(reopened->Finder.FindPageByTitle("新页"), nullptr);
}

// The check before opening refuses what the opening would fail on, and only that: the
// index needs the project's root element and its image list ("_images_" in an index of
// 1.3 or older); a missing page list opens as a project without pages.
TEST_F(ProjectManagerTest, TheCheckBeforeOpeningRefusesWhatTheOpeningCannotRead)
{
    // Problem is a short key, turned into the full message further down: "root" stands for
    // notProject, "images" for noImages, and an empty key means that the index has to open.
    struct TCase {
        const char* Index;
        const char* Problem;
    };
    const QString notProject = QStringLiteral("它不是Vantplex项目文件（其中的索引属于另一种文件）");
    const QString noImages = QStringLiteral("它不是Vantplex项目文件（项目索引中没有图片列表）");
    const TCase cases[] = {
        {"<library><items/></library>", "root"},
        {"<project name=\"p\"><params/><modules/></project>", "images"},
        {"<project name=\"p\"><params><projectParam version=\"1.6\"/></params><_images_/><modules/></project>",
         "images"},
        {"<project name=\"p\"><params/><images/></project>", ""},
        {"<project name=\"p\"><params><projectParam version=\"1.2\"/></params><_images_/><modules/></project>", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        const QString path = PathOf(QStringLiteral("index.vx"));
        // Each round overwrites the same file. That works because the manager of the round before
        // is destroyed at the end of its loop body and no longer holds it.
        WriteBytes(path, MakeArchive({{QStringLiteral("Main.vxk"), QByteArray(c.Index)}}));
        const QString problem = CheckProjectArchiveFile(path, QStringLiteral("Main.vxk"));
        const QString expected = QByteArray(c.Problem) == "root" ? notProject
            : QByteArray(c.Problem) == "images"                  ? noImages
                                                                 : QString();
        EXPECT_EQ(problem, expected);
        Messages.clear();
        TProjectManager manager;
        // Ties the two together: opening succeeds exactly when the check returned no problem. A
        // rule added to only one of them makes a case fail here.
        EXPECT_EQ(manager.OpenProject(nullptr, path, false), expected.isEmpty()) << Messages.join('|').toStdString();
    }
}

// Opening goes on with what the check before it read (the archive's directory and the
// index are read once), unless the file changed in between: then it is read anew.
TEST_F(ProjectManagerTest, OpeningTakesOverWhatTheCheckReadUnlessTheFileChangedSince)
{
    const QString path = QFileInfo(MakeProject("shop.vx")).canonicalFilePath();
    // The order matters. The second round saves 新页 into the file, and the first expects that page
    // to be absent.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed after the check" : "as checked");
        std::unique_ptr<TCheckedProjectFile> checked;
        ASSERT_EQ(CheckProjectArchiveFile(path, "Main.vxk", &checked), QString());
        ASSERT_NE(checked, nullptr);
        // The address is noted before checked is moved away. It is only compared later, not used
        // to reach the reader.
        const TVantDocumentDesktopStrategy* reader = checked->Reader.get();
        if (changed) {
            // This manager lives only inside the if block, so the file is free again when the one
            // under test opens it.
            auto other = Open(path);
            other->AddPage("新页", other->GetMainModule());
            ASSERT_TRUE(other->Save());
        }
        TProjectManager manager;
        ASSERT_TRUE(manager.OpenProject(nullptr, path, false, std::move(checked))) << Messages.join('|').toStdString();
        auto* proxy = dynamic_cast<TVantDocumentDesktopProxy*>(manager.Document->DocumentProxy.get());
        ASSERT_NE(proxy, nullptr);
        // As checked, the document goes on with the very reader of the check; after a change it
        // has another one. Keeping the old reader then would mean using a directory of entries
        // that no longer fits the file.
        EXPECT_EQ(proxy->ArchiveReader() == reader, !changed);
        EXPECT_EQ(manager.Finder.FindPageByTitle("新页") != nullptr, changed) << "the file as it is now";
        TVantPage* deep = manager.Finder.FindPageByTitle("深页");
        ASSERT_NE(deep, nullptr);
        // Loads the page's content, which shows that the reader taken over can still deliver
        // entries and not just the index.
        EXPECT_NE(deep->GetPageDocument(), nullptr);
        EXPECT_EQ(manager.MemoryStream, ReadBytes(path));
    }
}

TEST_F(ProjectManagerTest, SaveAsOverAFileOpenElsewhereLeavesItAlone)
{
    const QString path = MakeProject("shop.vx");
    const QString target = MakeProject("other.vx");
    const QByteArray before = ReadBytes(target);
    auto holder = Open(target);
    auto manager = Open(path);

    // The target is held by another manager, so it cannot be replaced. The failure must leave both
    // sides as they were: the target's bytes, and this manager's own file name.
    EXPECT_FALSE(manager->SaveAs(target));
    EXPECT_EQ(Messages.value(0), kSaveError);
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_EQ(manager->FileName, path);
}

TEST_F(ProjectManagerTest, SaveAsRenamesOnlyAnUntitledProject)
{
    TProjectManager manager;
    ASSERT_TRUE(manager.CreateNew(nullptr, DesktopParams()));
    EXPECT_EQ(manager.GetMainModule()->GetTitle(), "项目");
    EXPECT_EQ(manager.GetName(), "项目");
    EXPECT_TRUE(manager.CanSaveAs());
    // Two dots tell the two names apart: the title drops only the last suffix and becomes 新项目.v2,
    // while GetName stops at the first dot and gives 新项目. The folder sub does not exist yet and is
    // made by SaveAs.
    const QString path = PathOf("sub/新项目.v2.vx");
    ASSERT_TRUE(manager.SaveAs(path)) << Messages.join('|').toStdString();
    EXPECT_EQ(manager.GetMainModule()->GetTitle(), "新项目.v2");
    EXPECT_EQ(manager.GetName(), "新项目");
    EXPECT_FALSE(manager.CanSaveAs());
    EXPECT_EQ(GetHistoryProjectManager().HistoryList().value(0), path);

    // The project has a name by now, so saving it under another one moves FileName to the copy but
    // leaves the title alone.
    ASSERT_TRUE(manager.SaveAs(PathOf("copy.vx")));
    EXPECT_EQ(manager.GetMainModule()->GetTitle(), "新项目.v2");
    EXPECT_EQ(manager.FileName, PathOf("copy.vx"));
    // The earlier file is no longer held.
    TProjectManager other;
    EXPECT_TRUE(other.OpenProject(nullptr, path, false)) << Messages.join('|').toStdString();
}

TEST_F(ProjectManagerTest, SavingRebuildsADamagedSavedFile)
{
    const QString path = MakeProject("shop.vx", 2);
    auto manager = Open(path);
    {
        // Changed in place while open, as another program might change it.
        QFile file(path);
        // Opened without Truncate and emptied by hand, so the file stays the same one on disk. The
        // block closes it, which flushes the seven bytes before Save runs.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(0));
        ASSERT_EQ(file.write("damaged"), 7);
    }
    // Gives Save a reason to run, since an unmodified project is not written even if its file is
    // damaged.
    manager->Finder.FindPageByTitle("页面2")->SetTitle("改名");
    ASSERT_TRUE(manager->Save());
    manager.reset();
    auto reopened = Open(path);
    // Only 页面2 was edited, but all four pages must return. The untouched ones cannot come from the
    // damaged file, so Save has to write them from what the manager still holds.
    for (const char* title : {"首页", "深页", "页面1", "改名"})
        EXPECT_NE(reopened->Finder.FindPageByTitle(title), nullptr) << title;
}

TEST_F(ProjectManagerTest, BusyDisplayOrManagerBlocksSaving)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    manager->AddPage("新页", manager->GetMainModule());
    const QByteArray before = ReadBytes(path);
    // There are two separate gates, the display's status and the manager's WorkerStatus, and
    // either one is enough to hold a save back.
    FakeDisplay(*manager)->Status = TProjectStatus::psMoving;
    // A blocked save is skipped without a failure and still returns true. Callers cannot tell from
    // the result whether the file was written.
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(ReadBytes(path), before);
    FakeDisplay(*manager)->Status = TProjectStatus::psNormal;
    manager->WorkerStatus = TWorkerStatus::psBackuping;
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(ReadBytes(path), before);
    manager->WorkerStatus = TWorkerStatus::psNormal;
    // The skipped saves left the page marked as modified, so the first save after both gates open
    // writes it.
    EXPECT_TRUE(manager->Save());
    EXPECT_NE(ReadBytes(path), before);
}

TEST_F(ProjectManagerTest, FailedSaveOrSaveAsTellsWhatWentWrongAndWritesNothing)
{
    const QString path = MakeProject("shop.vx");
    const QString copy = PathOf("copy.vx");
    auto manager = Open(path);
    const QByteArray before = ReadBytes(path);
    const QString restart =
        "Ok:抱歉，检测到保存项目出现异常。\r\n为确保你的数据不会受到严重损坏，请重启软件后再进行设计。";
    // Messages and Boxes hold what is expected and share their names with the fixture's lists,
    // which hold what came. An error of a known kind goes to the prompt object; one of an unknown
    // kind leads to a box that asks for a restart.
    struct TCase {
        const char* Name;
        std::function<void()> Raise;
        QStringList Messages; // of the prompt object
        QStringList Boxes;
    };
    const TCase cases[] = {
        {"the program's own error", [] { throw TVantException("自己的消息"); }, {"自己的消息"}, {}},
        {"a missing file", [] { throw EFileNotFound("a.vx"); }, {"“a.vx”，文件不存在。"}, {}},
        {"a target that cannot be replaced", [] { throw EDeleteFileError("b.vx"); }, {kSaveError}, {}},
        {"an unexpected error", [] { throw std::runtime_error("boom"); }, {}, {restart}},
    };
    for (const TCase& c : cases) {
        for (const bool saveAs : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (saveAs ? ", save as" : ", save"));
            // Keeps the project modified in each round. Without a change Save would return true
            // before it reaches the hook that throws.
            manager->AddPage("新页", manager->GetMainModule());
            Messages.clear();
            Boxes.clear();
            // The display's BeforeSave is called from within the save, so an exception from it
            // takes the same way out as a real failure before writing.
            FakeDisplay(*manager)->BeforeSaveHook = c.Raise;
            EXPECT_FALSE(saveAs ? manager->SaveAs(copy) : manager->Save());
            EXPECT_EQ(Messages, c.Messages);
            EXPECT_EQ(Boxes, c.Boxes);
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_FALSE(QFileInfo::exists(copy));
            // A status left over from the failure would make later saves return true without
            // writing, as a busy manager does.
            EXPECT_EQ(manager->WorkerStatus, TWorkerStatus::psNormal);
        }
    }
    FakeDisplay(*manager)->BeforeSaveHook = nullptr;
    EXPECT_TRUE(manager->Save());
    EXPECT_NE(ReadBytes(path), before);
}

TEST_F(ProjectManagerTest, ReloadBacksUpAndPutsTheBackupBackWhenReopeningFails)
{
    const QString path = MakeProject("shop.vx");
    auto manager = Open(path);
    manager->AddPage("未保存", manager->GetMainModule());
    TVantDocument* document = manager->Document.get();
    QList<TPageChangeMode> modes;
    // Collects the notices of a reload in order: first the request to save the open page, then its
    // removal, before the tree is replaced.
    manager->Event.OnPageChanged = [&](TVantPage*, TPageChangeMode mode) { modes << mode; };

    // A good reload: the synchronisation backup holds the unsaved page.
    ASSERT_TRUE(manager->ReloadProject());
    EXPECT_NE(manager->Document.get(), document);
    EXPECT_EQ(modes.value(0), PmOnlySave);
    EXPECT_EQ(modes.value(1), PmRemove);
    // A reload reads the file again, so the unsaved page leaves the tree. It survives in the
    // backup made just before.
    EXPECT_EQ(manager->Finder.FindPageByTitle("未保存"), nullptr);
    ASSERT_EQ(BackupFiles().size(), 1);
    const QString backup = GetBackupPath() + "/" + BackupFiles().first();
    EXPECT_TRUE(BackupProperty(backup).contains("BackupMode=bmSynchronize\r\n"));

    // The file goes bad behind the manager's back: reopening fails and the backup made
    // first is put back.
    manager->AddPage("又一页", manager->GetMainModule());
    WriteBytes(path, "broken");
    EXPECT_TRUE(manager->ReloadProject());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(path));
    // Unlike after the good reload, the unsaved page is present: the backup was made from memory,
    // and it is now both the file and the open project. The reload counts as a success and asks
    // the user nothing.
    EXPECT_NE(manager->Finder.FindPageByTitle("又一页"), nullptr);
    EXPECT_EQ(manager->FileName, path);
    QCoreApplication::processEvents(); // frees the backup managers the reloads replaced
}

TEST_F(ProjectManagerTest, ClassifyPagesNeedsTwoItemsOfOneParent)
{
    const QString path = MakeProject("shop.vx", 2);
    auto manager = Open(path);
    TVantPage* deep = manager->Finder.FindPageByTitle("深页");
    TVantPage* one = manager->Finder.FindPageByTitle("页面1");
    TVantPage* two = manager->Finder.FindPageByTitle("页面2");
    const int count = manager->GetMainModule()->Items().size();
    // 深页 lies in 模块二 and 页面1 at the top, so they have no common parent. Like the single page after
    // it, this is refused without creating a module.
    EXPECT_EQ(manager->ClassifyPages({deep, one}), nullptr);
    EXPECT_EQ(manager->ClassifyPages({one}), nullptr);
    EXPECT_EQ(manager->GetMainModule()->Items().size(), count);

    QStringList created;
    manager->Event.OnCreatePageItemEvent = [&](TVantPageItem* item) { created << item->GetTitle(); };
    TVantModule* module = manager->ClassifyPages({two, one});
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(created, QStringList{"分组"});
    // The pages keep the order in which they were passed, 页面2 first, not their order in the tree.
    EXPECT_EQ(module->Items(), (QList<TVantPageItem*>{two, one}));
    // Two pages leave the top level and one module arrives: 首页, 模块一, 页面1 and 页面2 are four items,
    // and three remain.
    EXPECT_EQ(manager->GetMainModule()->Items().size(), count - 1);

    manager->Move(two, deep->GetParentModule());
    EXPECT_EQ(two->GetParentModule(), deep->GetParentModule());
    // Never into itself or below itself: the module and its pages would leave the tree.
    TVantPageItem* outer = deep->GetParentModule()->GetParentModule();
    TVantPageItem* outerParent = outer->GetParentModule();
    manager->Move(outer, deep->GetParentModule());
    manager->Move(outer, outer);
    EXPECT_EQ(outer->GetParentModule(), outerParent);
    EXPECT_EQ(manager->Finder.FindPageByTitle("深页"), deep);
    // The largest width and the largest height, of different pages, below the items.
    deep->GetPageDocument()->SetPageSize(QSize(1200, 1600));
    one->GetPageDocument()->SetPageSize(QSize(1400, 900));
    // Width and height are sought separately, so the result need not be the size of one page: 1400
    // comes from 页面1 and 1600 from 深页. For 深页's module alone, 页面1 does not count and the width is
    // 1200.
    EXPECT_EQ(manager->GetMaxValidSize({manager->GetMainModule()}, true), QPoint(1400, 1600));
    EXPECT_EQ(manager->GetMaxValidSize({deep->GetParentModule()}, true), QPoint(1200, 1600));
    EXPECT_EQ(manager->GetMaxValidSize({}, true), QPoint(0, 0));
    EXPECT_EQ(GetPageItemProjectManager(deep), manager.get());
}

TEST_F(ProjectManagerTest, PagesReadFromTheFileStartInTheirSavedStateAndNewOnesDoNot)
{
    auto manager = Open(MakeProject("shop.vx", 2));
    int pages = 0;
    manager->Finder.TraverseAllPages([&pages](TVantPage* page) {
        ++pages;
        EXPECT_FALSE(page->GetIsSpecialModified()) << page->GetTitle().toStdString();
    });
    // The checks sit inside the callback and would pass unnoticed if it were not called. The four
    // are 首页, 深页, 页面1 and 页面2.
    EXPECT_EQ(pages, 4);
    // A page made in this session has no saved state to come back to.
    EXPECT_TRUE(manager->AddPage("新页", manager->GetMainModule())->GetIsSpecialModified());
}

TEST_F(ProjectManagerTest, AQuickSaveThatFailsFallsBackToAWholeRewriteAndAFailedRewriteKeepsTheArchive)
{
    const QString path = PathOf("basic.vx");
    WriteBytes(path, ReadFixtureArchive("basic.vx"));
    const QByteArray original = ReadBytes(path);
    auto manager = Open(path);
    const QString pictureKey = "3E1B0DF80D838F39EBE8FE9838006016.gif";
    const QString pictureEntry = TVantProjectIndex::GetImagePath() + "/" + pictureKey;

    // The saved file a quick save starts from can no longer be written from: the local
    // header of an entry that a quick save copies unchanged is damaged (the index still
    // reads). It is changed in place, as another program might change it, so the quick
    // save does not start (the file's stamp and the check of its heads refuse it; a quick
    // save that fails while it copies is in ProjectWritesTest).
    QByteArray damaged = original;
    // The first place where the name occurs is the entry's local header; the central directory,
    // which repeats the name, lies at the end of a zip. The fixed part of that header is 30 bytes
    // long and the name follows it, hence the signature at name - 30.
    const qsizetype name = damaged.indexOf(pictureEntry.toUtf8());
    ASSERT_GE(name, 30);
    ASSERT_EQ(damaged.mid(name - 30, 4), QByteArray("PK\x03\x04"));
    // Bytes 28 and 29 of the header, just before the name, hold the length of the extra fields,
    // low byte first. Both at FF give 65535.
    damaged[name - 2] = '\xFF'; // the length of its extra fields: far beyond the archive's end
    damaged[name - 1] = '\xFF';
    ASSERT_TRUE(TProjectManager::ValidateFileFormat(damaged));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Only the two changed bytes are written, so the file keeps its length and all its other
        // content.
        ASSERT_TRUE(file.seek(name - 2));
        ASSERT_EQ(file.write(damaged.mid(name - 2, 2)), 2);
    }
    ASSERT_EQ(ReadBytes(path), damaged);
    TVantPage* page = manager->Finder.FindPageByTitle("首页");
    ASSERT_NE(page, nullptr);
    page->SetTitle("改名");

    // The whole rewrite fails too (a picture it needs is gone from the temporary folder):
    // nothing is written and the file stays as it was.
    const QString cached = TVantProjectIndex::ImageCachePath(pictureKey);
    // The picture's copy in the temporary folder is a source for the whole rewrite. Moving it away
    // closes the second route after the damage has closed the first.
    ASSERT_TRUE(QFile::rename(cached, cached + ".away"));
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(ReadBytes(path), damaged);
    EXPECT_TRUE(manager->CanSave()) << "the change is still to be saved";

    // With the picture back the fallback writes the whole project: every page, picture and
    // thumbnail of the file, the change included.
    ASSERT_TRUE(QFile::rename(cached + ".away", cached));
    ASSERT_TRUE(manager->Save()) << Messages.join('|').toStdString();
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(path));
    // Compares the names of the entries, not their bytes: nothing may be lost or added, but the
    // index has to differ because of the new title.
    EXPECT_EQ(RawEntries(ReadBytes(path)).keys(), RawEntries(original).keys());
    EXPECT_EQ(ReadEntry(ReadBytes(path), pictureEntry), ReadEntry(original, pictureEntry));
    manager.reset();
    auto reopened = Open(path);
    EXPECT_NE(reopened->Finder.FindPageByTitle("改名"), nullptr);
    EXPECT_EQ(reopened->Finder.FindPageByTitle("首页"), nullptr);
}
