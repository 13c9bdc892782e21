// Saves, backups and saves as write what changed and copy the rest of the project as it is
// stored; pictures of a compressed format are stored without deflate; a backup leaves the
// saved state to the next save; a timed backup of a large project is written on a worker
// thread while the project stays open for work.
#include "project/ProjectManagerTestSupport.h"

#include "foundation/core/VantClock.h"
#include "project/ProjectXml.h"
#include "support/CraftedArchive.h"

#include <QImage>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <pugixml.hpp>

using namespace vantplex::test;

namespace {

const QDateTime kWritesMoment(QDate(2016, 1, 15), QTime(10, 20, 30));

class ProjectWritesTest : public TManagerTest {
protected:
    void TearDown() override
    {
        TVantClock::UseRealClock();
        TManagerTest::TearDown();
    }

    // A picture file in the temporary folder, where the editor puts the pictures it adds
    // (a GIF of one pixel as its bytes: Qt writes none).
    static QString MakePicture(const QString& AName, const char* AFormat)
    {
        const QString path = ValidPathEndian(GetTempPath()) + QStringLiteral("writes-test/") + AName;
        ForceFileDirectory(path);
        if (QByteArray(AFormat) == "GIF") {
            WriteBytes(path,
                       QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00"
                                  "\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                  35));
            EXPECT_FALSE(QImage(path).isNull());
            return path;
        }
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
        EXPECT_TRUE(picture.save(path, AFormat)) << AName.toStdString();
        return path;
    }

    // An image component of the page showing the file; the page is modified.
    static void ShowPicture(TVantPage* APage, const QString& AFile)
    {
        pugi::xml_node control = APage->GetPageDocument()->GetControlsData().append_child("control");
        control.append_attribute("controlTypeID").set_value("Image");
        ProjectXml::SetText(control.append_child("controlProperties").append_child("URL"), AFile);
        APage->SetIsModified(true);
    }

    // A change of the page's own entry only.
    static void ChangePage(TVantPage* APage, const QString& ARemark)
    {
        APage->GetPageDocument()->SetRemark(ARemark);
        APage->SetIsModified(true);
    }

    // The file as another writer stores it: every entry deflated at another level than
    // libzip's, so that compressed bytes packed again would differ.
    static void StoreAsAnotherWriter(const QString& APath)
    {
        const QByteArray bytes = ReadBytes(APath);
        QList<TCraftedEntry> entries;
        TVantDocumentDesktopStrategy reader;
        QByteArray copy = bytes;
        reader.BeforeSave(copy, omRead);
        for (const QString& name : reader.GetFileNames()) {
            TCraftedEntry entry(name, reader.GetResource(name));
            entry.Data.emplace(RawDeflate(entry.Content, Z_FINISH, 1));
            entries.append(entry);
        }
        reader.AfterSave();
        WriteBytes(APath, CraftArchive(entries));
    }

    // A saved project of two pages, a JPEG and a PNG shown on the first, stored by another
    // writer; the id of the second page.
    QString MakePictureProject(const QString& AName, QString* ASecondPage)
    {
        TProjectManager manager;
        EXPECT_TRUE(manager.CreateNew(nullptr, DesktopParams()));
        TVantPage* first = manager.Finder.GetFirstPage();
        TVantPage* second = manager.AddPage(QStringLiteral("详情"), manager.GetMainModule());
        ShowPicture(first, MakePicture(QStringLiteral("photo.jpg"), "JPEG"));
        ShowPicture(first, MakePicture(QStringLiteral("chart.png"), "PNG"));
        *ASecondPage = second->GetID();
        const QString path = PathOf(AName);
        EXPECT_TRUE(manager.SaveAs(path)) << Messages.join('|').toStdString();
        return path;
    }
};

} // namespace

// Every entry a write does not change keeps its compressed bytes and checksum, however it
// was packed: pictures and pages of the project are neither unpacked nor packed again.
TEST_F(ProjectWritesTest, SavesBackupsAndSavesAsCopyTheEntriesTheyDoNotChangeAsStored)
{
    QString second;
    const QString made = MakePictureProject("made.vx", &second);
    StoreAsAnotherWriter(made);
    const QByteArray original = ReadBytes(made);
    const QMap<QString, TRawEntry> before = RawEntries(original);
    ASSERT_GE(before.size(), 6) << before.keys().join(' ').toStdString();
    const QStringList changed = {QStringLiteral("Main.vxk"), QStringLiteral("ComLinkSource.xml"), PageEntry(second)};
    const QString backupIndex = TVantProjectIndex::GetBackupIndexPath();

    for (const char* write : {"save", "backup", "save as"}) {
        SCOPED_TRACE(write);
        const QString path = PathOf(QStringLiteral("p.vx"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(made, path));
        auto manager = Open(path);
        ChangePage(manager->Document->FindPageByID(second), QStringLiteral("edited"));
        QString written;
        if (QByteArray(write) == "save") {
            ASSERT_TRUE(manager->Save()) << Messages.join('|').toStdString();
            written = path;
        } else if (QByteArray(write) == "backup") {
            TBackupEntry* backup = manager->BackupManager->ForceBackup(bmNormal);
            ASSERT_NE(backup, nullptr) << manager->BackupManager->FailureText().toStdString();
            written = backup->BackupFilename;
        } else {
            written = PathOf(QStringLiteral("copy.vx"));
            ASSERT_TRUE(manager->SaveAs(written)) << Messages.join('|').toStdString();
            EXPECT_EQ(manager->FileName, written);
        }
        const QByteArray bytes = ReadBytes(written);
        const QMap<QString, TRawEntry> after = RawEntries(bytes);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            ASSERT_TRUE(after.contains(it.key()));
            if (changed.contains(it.key()))
                continue;
            EXPECT_EQ(after.value(it.key()).Method, it->Method);
            EXPECT_EQ(after.value(it.key()).Crc, it->Crc);
            EXPECT_EQ(after.value(it.key()).Compressed, it->Compressed);
        }
        QStringList added = after.keys();
        for (const QString& name : before.keys())
            added.removeOne(name);
        EXPECT_EQ(added, QByteArray(write) == "backup" ? QStringList{backupIndex} : QStringList());
        EXPECT_TRUE(ReadEntry(bytes, PageEntry(second)).contains("edited"));
    }
}

// A picture added is stored as its file holds it, in saves, backups and saves as alike;
// pages stay deflated.
TEST_F(ProjectWritesTest, PicturesAddedAreStoredWithoutDeflate)
{
    TProjectManager manager;
    ASSERT_TRUE(manager.CreateNew(nullptr, DesktopParams()));
    TVantPage* page = manager.Finder.GetFirstPage();
    const QStringList files = {MakePicture(QStringLiteral("a.jpg"), "JPEG"),
                               MakePicture(QStringLiteral("b.png"), "PNG"),
                               MakePicture(QStringLiteral("c.gif"), "GIF")};
    for (const QString& file : files)
        ShowPicture(page, file);
    const QString path = PathOf(QStringLiteral("pictures.vx"));
    ASSERT_TRUE(manager.SaveAs(path)) << Messages.join('|').toStdString();
    ChangePage(page, QStringLiteral("again"));
    TBackupEntry* backup = manager.BackupManager->ForceBackup(bmNormal);
    ASSERT_NE(backup, nullptr) << manager.BackupManager->FailureText().toStdString();
    for (const QString& written : {path, backup->BackupFilename}) {
        SCOPED_TRACE(written.toStdString());
        const QByteArray bytes = ReadBytes(written);
        const QMap<QString, TRawEntry> raw = RawEntries(bytes);
        for (const QString& file : files) {
            const QString entry = TVantProjectIndex::GetImagePath() + "/" + TVantDocument::ImageKeyOfFile(file);
            SCOPED_TRACE(entry.toStdString());
            EXPECT_EQ(raw.value(entry).Method, ZIP_CM_STORE);
            EXPECT_EQ(raw.value(entry).Compressed, ReadBytes(file));
        }
        EXPECT_EQ(raw.value(PageEntry(page->GetID())).Method, ZIP_CM_DEFLATE);
    }
}

// Another program may change the saved file while the project is open (the lock is advisory):
// written over in place by another project, or a page's stored bytes changed, before the
// write or while the write copies from it. Saves and backups then write the project from
// what the program holds, never the other file's entries nor damaged ones: every page reads
// back with its content and the file has the project's entries only.
TEST_F(ProjectWritesTest, AWriteCopiesFromTheSavedFileOnlyWhileItIsAsItWasWritten)
{
    const QString path = MakeProject("shop.vx", 2);
    const QString other = MakeProject("other.vx", 3);
    QString keptId, editedId;
    {
        auto maker = Open(path);
        TVantPage* kept = maker->Finder.FindPageByTitle("页面1");
        TVantPage* edited = maker->Finder.FindPageByTitle("页面2");
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(edited, nullptr);
        keptId = kept->GetID();
        editedId = edited->GetID();
        // Most of the file, so that the write is in the middle of copying it when half of
        // the file is written.
        QByteArray noise(qsizetype(3) << 20, Qt::Uninitialized);
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        ChangePage(kept, QStringLiteral("kept remark ") + QString::fromLatin1(noise.toBase64()));
        ChangePage(edited, QStringLiteral("first remark"));
        ASSERT_TRUE(maker->Save()) << Messages.join('|').toStdString();
    }
    const QByteArray saved = ReadBytes(path);
    const QStringList entries = RawEntries(saved).keys();
    const QString keptEntry = PageEntry(keptId);

    // Changes the file where it lies (the same file, as a program writing into it does). The
    // file system keeps times in ticks of a few milliseconds: the change is dated a second
    // on instead of waiting for the next tick.
    const auto changeInPlace = [&](const QString& AHow) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const auto dateOn = qScopeGuard([&] {
            EXPECT_TRUE(file.flush());
            EXPECT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(1),
                                         QFileDevice::FileModificationTime));
        });
        if (AHow == "another project") {
            ASSERT_TRUE(file.resize(0));
            ASSERT_TRUE(file.write(ReadBytes(other)) > 0);
            return;
        }
        // Its last quarter, which a write is still to copy at half the file.
        const QByteArray stored = RawEntries(saved).value(keptEntry).Compressed;
        const qsizetype at = saved.indexOf(stored);
        ASSERT_GT(at, 0);
        QByteArray quarter = stored.right(stored.size() / 4);
        for (char& byte : quarter)
            byte = char(~byte);
        ASSERT_TRUE(file.seek(at + stored.size() - quarter.size()));
        ASSERT_EQ(file.write(quarter), quarter.size());
    };

    struct TCase {
        const char* Write;
        const char* How;
        const char* During; // the checkpoint at which the file changes; before the write when empty
    };
    const TCase cases[] = {
        {"save", "another project", ""},
        {"save", "a page's bytes", ""},
        {"save", "a page's bytes", "project.half-written"},
        {"backup", "another project", ""},
        {"backup", "a page's bytes", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Write) + ", " + c.How + (*c.During ? std::string(", at ") + c.During : ""));
        WriteBytes(path, saved);
        auto manager = Open(path);
        ChangePage(manager->Document->FindPageByID(editedId), QStringLiteral("edited"));
        bool changed = false;
        if (*c.During) {
            SetCheckpointHook([&](const TCheckpoint& APoint) {
                if (!changed && APoint.Name == QLatin1String(c.During)) {
                    changed = true;
                    changeInPlace(c.How);
                }
            });
        } else {
            changeInPlace(c.How);
            changed = true;
        }
        QString written;
        if (QByteArray(c.Write) == "save") {
            ASSERT_TRUE(manager->Save()) << Messages.join('|').toStdString();
            written = path;
        } else {
            TBackupEntry* backup = manager->BackupManager->ForceBackup(bmNormal);
            ASSERT_NE(backup, nullptr) << manager->BackupManager->FailureText().toStdString();
            written = backup->BackupFilename;
        }
        SetCheckpointHook(nullptr);
        EXPECT_TRUE(changed);
        const QByteArray bytes = ReadBytes(written);
        QStringList expected = entries;
        if (QByteArray(c.Write) == "backup")
            expected.append(TVantProjectIndex::GetBackupIndexPath());
        expected.sort();
        EXPECT_EQ(RawEntries(bytes).keys(), expected);
        QByteArray keptPage, editedPage;
        EXPECT_NO_THROW(keptPage = ReadEntry(bytes, keptEntry));
        EXPECT_NO_THROW(editedPage = ReadEntry(bytes, PageEntry(editedId)));
        EXPECT_TRUE(keptPage.contains("kept remark"));
        EXPECT_TRUE(editedPage.contains("edited"));
    }
}

// A backup writes the project as it is without taking anything from the next save: the
// entry of a page removed since goes from the backup and, at the save, from the file; a
// thumbnail made since is in both. A save that fails (its quick write and its whole write
// alike) leaves the next save the same: the file as it was, then the removal and the
// thumbnail.
TEST_F(ProjectWritesTest, ABackupOrAFailedSaveLeavesTheNextSaveWhatItHasToWrite)
{
    for (const char* before : {"a backup", "a failed save"}) {
        SCOPED_TRACE(before);
        const QString path = MakeProject("shop.vx", 2);
        const QByteArray original = ReadBytes(path);
        auto manager = Open(path);
        TVantPage* removed = manager->Finder.FindPageByTitle("页面1");
        TVantPage* kept = manager->Finder.FindPageByTitle("页面2");
        ASSERT_NE(removed, nullptr);
        ASSERT_NE(kept, nullptr);
        const QString removedEntry = PageEntry(removed->GetID());
        const QString thumb = TVantProjectIndex::GetThumbPath() + "/" + kept->GetID() + ".png";
        ASSERT_TRUE(RawEntries(original).contains(removedEntry));
        manager->GetMainModule()->Remove(removed, true);
        QImage made(90, 160, QImage::Format_ARGB32);
        made.fill(0xFF336699);
        kept->SetThumb(made);

        if (QByteArray(before) == "a backup") {
            TBackupEntry* backup = manager->BackupManager->ForceBackup(bmNormal);
            ASSERT_NE(backup, nullptr) << manager->BackupManager->FailureText().toStdString();
            const QByteArray backedUp = ReadBytes(backup->BackupFilename);
            EXPECT_FALSE(RawEntries(backedUp).contains(removedEntry));
            EXPECT_EQ(QImage::fromData(ReadEntry(backedUp, thumb)).convertToFormat(QImage::Format_ARGB32), made);
        } else {
            int refused = 0;
            SetCheckpointHook([&](const TCheckpoint& APoint) {
                if (APoint.Name == QLatin1String("project.before-rename")) {
                    ++refused;
                    throw EFileSaveError(QStringLiteral("refused"));
                }
            });
            EXPECT_FALSE(manager->Save());
            SetCheckpointHook(nullptr);
            EXPECT_EQ(refused, 2) << "the quick write and the whole write";
            EXPECT_EQ(ReadBytes(path), original);
        }

        ASSERT_TRUE(manager->Save()) << Messages.join('|').toStdString();
        const QByteArray saved = ReadBytes(path);
        EXPECT_FALSE(RawEntries(saved).contains(removedEntry));
        EXPECT_EQ(QImage::fromData(ReadEntry(saved, thumb)).convertToFormat(QImage::Format_ARGB32), made);
        manager.reset();
        QFile::remove(path);
    }
}

// The backup timer's backup of a large project: the model writes its changes at the tick,
// the archive is packed and written on a worker thread meanwhile the project is edited and
// saved, and the backup is listed once it is written, with the changes of the tick. A
// forced backup waits for it and comes after it.
TEST_F(ProjectWritesTest, ATimedBackupOfALargeProjectIsWrittenOnAWorkerWhileTheProjectIsSaved)
{
    TVantClock::UseFakeClock();
    TBackupManager::SetNowFunction([] { return kWritesMoment; });
    // A picture beyond the size that is written on a worker (its bytes are not read as a
    // picture by any write).
    const QString large = ValidPathEndian(GetTempPath()) + QStringLiteral("writes-test/large.jpg");
    ForceFileDirectory(large);
    {
        QByteArray noise(qsizetype(TBackupManager::KWriteLaterBytes + (1 << 20)), Qt::Uninitialized);
        QRandomGenerator random(5);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        noise.replace(0, 4, QByteArray("\xFF\xD8\xFF\xE0", 4));
        WriteBytes(large, noise);
    }
    const QString path = PathOf(QStringLiteral("large.vx"));
    {
        TProjectManager maker;
        ASSERT_TRUE(maker.CreateNew(nullptr, DesktopParams()));
        ShowPicture(maker.Finder.GetFirstPage(), large);
        ASSERT_TRUE(maker.SaveAs(path)) << Messages.join('|').toStdString();
    }
    auto manager = Open(path);
    TBackupManager* backups = manager->BackupManager.get();
    WaitLoaded(backups);
    TVantPage* page = manager->Finder.GetFirstPage();
    const QString pictureEntry = TVantProjectIndex::GetImagePath() + "/" + TVantDocument::ImageKeyOfFile(large);

    ChangePage(page, QStringLiteral("at the tick"));
    TVantClock::Advance(backups->GetBackupInterval());
    EXPECT_TRUE(backups->IsWriting());
    EXPECT_TRUE(backups->BackupList().isEmpty()) << "listed only once written";
    EXPECT_EQ(manager->WorkerStatus, TWorkerStatus::psNormal);
    EXPECT_TRUE(manager->CanSave());
    ChangePage(page, QStringLiteral("after the tick"));
    ASSERT_TRUE(manager->Save()) << Messages.join('|').toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !backups->IsWriting(); }, 60000));
    ASSERT_EQ(backups->BackupList().size(), 1);
    EXPECT_TRUE(backups->FailureText().isEmpty()) << backups->FailureText().toStdString();
    const QString timed = backups->BackupList().first()->BackupFilename;
    EXPECT_NO_THROW(TBackupManager::LoadBackupNormal(nullptr, timed));
    const QByteArray backedUp = ReadBytes(timed);
    EXPECT_TRUE(ReadEntry(backedUp, PageEntry(page->GetID())).contains("at the tick"));
    EXPECT_EQ(RawEntries(backedUp).value(pictureEntry).Compressed, ReadBytes(large));
    EXPECT_TRUE(ReadEntry(ReadBytes(path), PageEntry(page->GetID())).contains("after the tick"));

    ChangePage(page, QStringLiteral("at the next tick"));
    TVantClock::Advance(backups->GetBackupInterval());
    ASSERT_TRUE(backups->IsWriting());
    TBackupEntry* forced = backups->ForceBackup(bmNormal);
    ASSERT_NE(forced, nullptr) << backups->FailureText().toStdString();
    EXPECT_FALSE(backups->IsWriting());
    const QList<TBackupEntry*> list = backups->BackupList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], forced);
    EXPECT_GT(list[0]->BackupTime, list[1]->BackupTime);
    EXPECT_TRUE(ReadEntry(ReadBytes(list[1]->BackupFilename), PageEntry(page->GetID())).contains("at the next tick"));
    EXPECT_EQ(list[2]->BackupFilename, timed);
}
