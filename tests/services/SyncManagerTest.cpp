// Cloud sync of the open project: the entry index, patch and merge of project archives,
// and the sync manager against the reference web service, with this test playing the
// main window (binding the project, reloading after a pull, carrying the close flow).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "foundation/drawing/AppRes.h"
#include "project/ProjectIndex.h"
#include "foundation/settings/AppOption.h"
#include "project/VantFactory.h"
#include "project/ProjectManagerTestSupport.h"
#include "services/UserManager.h"
#include "services/account/AccessController.h"
#include "services/account/AccountForms.h"
#include "services/cloud/CloudList.h"
#include "services/cloud/SyncManager.h"
#include "support/CraftedArchive.h"
#include "support/EventWait.h"
#include "support/RefService.h"

namespace sync_manager_test {

using namespace vantplex::test;

// The folder of thumbnails inside a project archive. Entries below it are left out of the index,
// and a merge drops those of the old archive, so several tests plant names here to see them
// vanish.
const QString Thumb = TVantProjectIndex::GetThumbPath();

// The index spells its hashes in upper case and they are compared as text, so the lower case that
// toHex() gives has to be raised.
QString Md5Upper(const QByteArray& ABytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(ABytes, QCryptographicHash::Md5).toHex().toUpper());
}

// An index as {name: MD5}, and its names in order.
QJsonObject IndexMap(const QString& AIndexJson)
{
    // A JSON object compares by key, so two archives with the same entries in another order give
    // equal maps. This matters after a merge, which puts the patch's entries first. Text that is
    // no JSON array gives an empty map.
    QJsonObject map;
    for (const QJsonValue& item : QJsonDocument::fromJson(AIndexJson.toUtf8()).array())
        map.insert(item[QStringLiteral("name")].toString(), item[QStringLiteral("MD5")].toString());
    return map;
}

QStringList EntryNames(QByteArray ABytes)
{
    // The names are read between BeforeSave, here in reading mode, and AfterSave, and come back in
    // archive order, on which the patch and merge tests rely.
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(ABytes, omRead);
    const QStringList names = zip.GetFileNames();
    zip.AfterSave();
    return names;
}

// A pull object naming no entries.
QJsonObject NothingToPull()
{
    // In a pre-sync answer it is the object itself, as opposed to null, that makes the client
    // pull; the three empty lists do not stop it.
    return {{QStringLiteral("index"),
             QJsonObject{{QStringLiteral("added"), QJsonArray{}},
                         {QStringLiteral("updated"), QJsonArray{}},
                         {QStringLiteral("removed"), QJsonArray{}}}}};
}

// ---------------------------------------------------------------------------------------
// archives

TEST(SyncArchive, IndexListsFilesInArchiveOrderWithoutFoldersAndThumbnails)
{
    // Of six entries three must drop out: two folders, one marked by a slash and one by a
    // backslash, and the thumbnail. A folder has no content to hash, so it has no place in the
    // index.
    const QByteArray archive = MakeArchive({{"Main.vxk", "<project/>"},
                                            {"RUV/", ""},
                                            {"RUV/A.vbx", "page a"},
                                            {Thumb + "/A.png", "thumb"},
                                            {"img\\", ""},
                                            {"img/b.png", "picture"}});
    const QJsonArray index = QJsonDocument::fromJson(TSyncManager::BuildFileIndex(archive).toUtf8()).array();
    ASSERT_EQ(index.size(), 3);
    const QList<QPair<QString, QByteArray>> expected = {
        {"Main.vxk", "<project/>"}, {"RUV/A.vbx", "page a"}, {"img/b.png", "picture"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(index[i][QStringLiteral("name")].toString(), expected[i].first);
        EXPECT_EQ(index[i][QStringLiteral("MD5")].toString(), Md5Upper(expected[i].second));
        // keys() returns the names sorted, so this also shows that an item holds these two values
        // and nothing more.
        EXPECT_EQ(index[i].toObject().keys(), (QStringList{"MD5", "name"}));
    }
}

TEST(SyncArchive, PatchHoldsExactlyTheNamedEntriesDeflatedInTheirOrder)
{
    const QByteArray archive =
        MakeArchive({{"Main.vxk", "<project/>"}, {"RUV/A.vbx", "page a"}, {"RUV/B.vbx", "page b"}, {"img/c.png", "c"}});
    // The names are asked for against the archive's order: B.vbx stands third there but must come
    // first in the patch. The service is sent the patch in the order of the list.
    const QByteArray patch = TSyncManager::BuildPatchFile(archive, {"RUV/B.vbx", "Main.vxk"});
    EXPECT_EQ(EntryNames(patch), (QStringList{"RUV/B.vbx", "Main.vxk"}));
    const auto raw = RawEntries(patch);
    // Method 8 is deflate in the ZIP format.
    for (const TRawEntry& entry : raw)
        EXPECT_EQ(entry.Method, 8);
    EXPECT_EQ(ReadEntry(patch, "RUV/B.vbx"), "page b");
    // A name the archive lacks throws, so a patch cannot go out with fewer entries than its list
    // promises.
    EXPECT_THROW(TSyncManager::BuildPatchFile(archive, {"RUV/missing.vbx"}), std::exception);
}

TEST(SyncArchive, MergeTakesThePatchKeepsTheRestAndDropsRemovedEntriesAndOldThumbnails)
{
    const QByteArray old = MakeArchive(
        {{"Main.vxk", "old index"}, {"RUV/A.vbx", "page a"}, {"RUV/B.vbx", "page b"}, {Thumb + "/A.png", "old thumb"}});
    const QByteArray patch = MakeArchive({{"Main.vxk", "new index"}, {"RUV/C.vbx", "page c"}, {Thumb + "/C.png", "t"}});
    // The patch's three entries come first, its own thumbnail included. Of the old four only A.vbx
    // follows: Main.vxk is replaced, B.vbx is on the removed list and the old thumbnail is
    // dropped.
    const QByteArray merged = TSyncManager::MergeArchives(old, patch, {"RUV/B.vbx"});
    EXPECT_EQ(EntryNames(merged), (QStringList{"Main.vxk", "RUV/C.vbx", Thumb + "/C.png", "RUV/A.vbx"}));
    EXPECT_EQ(ReadEntry(merged, "Main.vxk"), "new index");
    EXPECT_EQ(ReadEntry(merged, "RUV/A.vbx"), "page a");
    for (const TRawEntry& entry : RawEntries(merged))
        EXPECT_EQ(entry.Method, 8);
}

TEST(SyncArchive, PatchEntryNamesThatLeaveTheProjectAreRefused)
{
    const QByteArray old = MakeArchive({{"Main.vxk", "index"}});
    // The names cover climbing at the start, climbing hidden behind a folder, a leading slash, a
    // leading backslash, a drive letter and a colon further down the path.
    for (const char* name : {"../x", "a/../../x", "/etc/x", "\\x", "C:x", "a/b:c"}) {
        SCOPED_TRACE(name);
        const QByteArray patch = CraftArchive({TCraftedEntry(QString::fromLatin1(name), "evil")});
        EXPECT_THROW(TSyncManager::MergeArchives(old, patch, {}), std::exception);
    }
}

TEST(SyncArchive, LocalDateTimeIsUtcUnixSeconds)
{
    // Tokyo's clock is 9 hours, or 32400 seconds, ahead. Were the local time read as UTC, the
    // result would be 1704099600.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1704067200, Qt::UTC).toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(TSyncManager::GetLocalDateTime(time), QStringLiteral("1704067200"));
}

// ---------------------------------------------------------------------------------------
// against the service

const QString SyncEmail = QStringLiteral("sync@example.com");
const QString SyncPassword = QStringLiteral("secret1");
const QString SyncNick = QStringLiteral("小安");

// One client: its project manager, its sync manager (with records of its own) and what
// the main window would see.
struct TClient {
    // Sync was given a bare pointer to Project, so it must go first. Destruction does that by
    // itself, in reverse order of declaration, but assigning a new TClient replaces Project first;
    // the tests therefore reset Sync and then Project by hand before they assign.
    std::unique_ptr<TProjectManager> Project;
    std::unique_ptr<TSyncManager> Sync;
    QList<TSyncState> States;
    int Pulls = 0;
    int Reloads = 0;
    // How the next sync dialog is answered: the button pressed first, then (after the
    // transfer) "完成" when Finish is set.
    QString Answer = QStringLiteral("Btn_Cancel");
    bool Finish = true;
    int Dialogs = 0;
    // The state each sync dialog was opened with, in order. States holds what the manager
    // announced, which can include states without a dialog.
    QList<TSyncState> DialogStates;
};

// Both clients share one signed-in user, one set of options and one service, as these are
// process-wide or belong to the fixture. They differ in their project, their sync manager and its
// record file, which is enough to play two computers of one account.
class SyncOnline : public TManagerTest {
protected:
    void SetUp() override
    {
        TManagerTest::SetUp();
        FreeUserManager();
        // Removed here and again in TearDown, so that no test starts from what another one left in
        // the file.
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        // An ASSERT inside the helper leaves the helper alone. The wrapper ends SetUp too, so the
        // test does not go on without a user.
        ASSERT_NO_FATAL_FAILURE(SeedAccountAndSignIn());
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
        // The options are process-wide, so each is set here whatever ran before. Single tests
        // switch one off to get a sync without a question.
        GetAppOption().SetIsPromptSyncWithUpload(false);
        GetAppOption().SetIsPromptySyncWithOpenProject(true);
        GetAppOption().SetIsPromptSyncWithClose(true);
    }
    void TearDown() override
    {
        // The managers go while the user manager still exists, and each sync manager before the
        // project it is bound to.
        for (TClient* client : {&A, &B}) {
            client->Sync.reset();
            client->Project.reset();
        }
        FreeUserManager();
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        GetAppOption().SetWebServiceURL(QString());
        GetAppOption().SetIsPromptSyncWithUpload(true);
        GetAppOption().SetIsPromptySyncWithOpenProject(true);
        GetAppOption().SetIsPromptSyncWithClose(true);
        TManagerTest::TearDown();
    }

    // The service's account, signed in to (again: after the service's reset its token
    // lives only in the user manager).
    void SeedAccountAndSignIn()
    {
        Service.SeedAccount({{QStringLiteral("email"), SyncEmail},
                             {QStringLiteral("password"), SyncPassword},
                             {QStringLiteral("name"), SyncNick}});
        TUserInfo record;
        record.SetEmail(SyncEmail);
        record.SetPassword(SyncPassword);
        // Both callbacks end the wait, so a refused sign-in does not run into the timeout; SetUp
        // tells the two apart by looking for a current user. The record is a local and has to
        // outlive the request, which the wait also ensures.
        bool done = false;
        GetUserManager()->LoginRequest(
            nullptr, &record, [&](const QString&, TLoginHttpCode) { done = true; }, [&](TUserInfo*) { done = true; });
        ASSERT_TRUE(RunEventsUntil([&] { return done; }));
    }

    // A client with the project of the file open (none without a file).
    void Start(TClient& AClient, const QString& AName, const QString& AFile)
    {
        // The record file is named after AName, so starting again under the same name means the
        // same file. A test that needs a client without a past has to pass a new name.
        AClient.Sync = std::make_unique<TSyncManager>(nullptr, Dir.filePath(AName + "-records.xml"));
        if (!AFile.isEmpty())
            AClient.Project = Open(AFile);
        // The callbacks hold this address for as long as the sync manager lives, so a client must
        // stay where it is. A and B are fixture members and do.
        TClient* client = &AClient;
        AClient.Sync->OnSyncStateChanged = [client](TSyncState AState) { client->States << AState; };
        AClient.Sync->OnPull = [client] { ++client->Pulls; };
        AClient.Sync->OnPullProc = [client] {
            // The main window reads the merged file again; that opening syncs nothing.
            client->Sync->SetBlock(true);
            client->Project->ReloadProjectThrowException(false);
            client->Sync->SetBlock(false);
            // Counted after the reload, so a test that waits for the number can look into the
            // reloaded project at once.
            ++client->Reloads;
        };
        AClient.Sync->ReleaseShower = [this](const QString& AKey, const QString& AURL) {
            Released << AKey + " " + AURL;
        };
        // The runner takes the place of the dialog's modal loop: its return value is the dialog's
        // result, and the sync manager goes on from there.
        AClient.Sync->ModalRunner = [client](QDialog* ADialog) { return AnswerSyncDialog(*client, ADialog); };
        // Binding comes last, when the callbacks are in place. The project is null for a client
        // started without a file.
        AClient.Sync->Init(nullptr, AClient.Project.get());
    }

    // Plays the user: it shows the dialog, presses the button named by Answer and runs events
    // until the dialog ends or the transfer is through. Dialogs of another type are cancelled
    // without being counted.
    static int AnswerSyncDialog(TClient& AClient, QDialog* ADialog)
    {
        auto* form = qobject_cast<TFrmSyncAlarmInfo*>(ADialog);
        if (!form)
            return mrCancel;
        ++AClient.Dialogs;
        AClient.DialogStates << form->SyncState();
        // The value -1 stands for a dialog still open, and the finished signal overwrites it. A
        // failed transfer may close the dialog before the button can be pressed a second time.
        int result = -1;
        QObject::connect(form, &QDialog::finished, form, [&result](int AResult) { result = AResult; });
        form->show();
        auto* button = form->findChild<QPushButton*>(AClient.Answer);
        // The button is found by its object name. A hidden one counts as missing, because it means
        // the dialog did not offer that direction.
        if (!button || !button->isVisible()) {
            ADD_FAILURE() << "no button " << AClient.Answer.toStdString();
            return mrCancel;
        }
        button->click();
        // The pressed button itself becomes the closing one: its text turns to "完成" when the
        // transfer has succeeded. That is why the same pointer is clicked again below.
        EXPECT_TRUE(RunEventsUntil([&] { return result >= 0 || button->text() == QStringLiteral("完成"); }));
        if (result < 0 && AClient.Finish)
            button->click();
        else if (result < 0)
            form->done(mrCancel);
        return result < 0 ? form->result() : result;
    }

    // Runs a sync and waits until it is over.
    void Sync(TClient& AClient, const QString& APath, TSyncType AType, bool AIsNeedSave = false)
    {
        // A call that refuses to sync leaves IsRuning() false, so the wait ends at once and the
        // caller can check the box that was shown.
        AClient.Sync->Execute(APath, AType, AIsNeedSave);
        EXPECT_TRUE(RunEventsUntil([&] { return !AClient.Sync->IsRuning(); }));
        // The last handler has returned.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    // The order of the log is kept, so index 1 of the pushes is the second upload.
    QJsonArray RequestsTo(const QString& APath)
    {
        QJsonArray found;
        for (const QJsonValue& request : Service.Requests())
            if (request[QStringLiteral("path")].toString() == APath)
                found << request;
        return found;
    }

    // The service keeps the index as an object of names and hashes, the same shape IndexMap gives,
    // so the two compare directly. An unknown ID gives an empty object.
    QJsonObject CloudIndex(const QString& AProjectId)
    {
        for (const QJsonValue& project : Service.SyncProjects())
            if (project[QStringLiteral("ID")].toString() == AProjectId)
                return project[QStringLiteral("index")].toObject();
        return {};
    }

    // Reads the file on disk and not the open project, so changes have to be saved before this is
    // called.
    static QString IndexOfFile(const QString& APath) { return TSyncManager::BuildFileIndex(ReadBytes(APath)); }

    TRefService Service;
    TClient A, B;
    QStringList Released;
};

TEST_F(SyncOnline, TwoClientsOfOneAccountMeetThroughTheService)
{
    // A's project with an extra entry that its second version drops; B starts from A's
    // first version with a thumbnail of its own.
    const QString fileA = MakeProject("shop.vx");
    WriteBytes(fileA, PatchArchive(ReadBytes(fileA), {{"notes/old.txt", "to go"}}));
    QDir().mkpath(Dir.filePath("b"));
    const QString fileB = Dir.filePath("b/shop.vx");
    // Apart from the thumbnail B's file is a copy of A's, so both carry the same project ID and
    // the service takes them for one project.
    WriteBytes(fileB, PatchArchive(ReadBytes(fileA), {{Thumb + "/old.png", "old thumbnail"}}));

    Start(A, "a", fileA);
    const QString projectId = A.Project->GetID();
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, fileA, StNormal);
    EXPECT_EQ(A.DialogStates, QList<TSyncState>{SyPush});
    EXPECT_EQ(A.Sync->GetSyncState(), SyFinish);
    EXPECT_EQ(CloudIndex(projectId), IndexMap(IndexOfFile(fileA)));

    // A's second version: a new page and the extra entry gone.
    A.Project->AddPage("新页", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    // The entry is taken out of the file after the save, beneath the open project. The sync has to
    // find the removal by comparing the file with the cloud's index.
    WriteBytes(fileA, PatchArchive(ReadBytes(fileA), {}, {"notes/old.txt"}));
    Sync(A, fileA, StNormal);
    EXPECT_EQ(CloudIndex(projectId), IndexMap(IndexOfFile(fileA)));

    const QJsonArray pushes = RequestsTo("/sync/push");
    ASSERT_EQ(pushes.size(), 2);
    // The second push is the one to look at: its diff is taken against the first version and so
    // has a removed entry.
    const QJsonObject fields = pushes[1][QStringLiteral("fields")].toObject();
    EXPECT_EQ(fields[QStringLiteral("title")].toString(), "shop");
    EXPECT_EQ(fields[QStringLiteral("projectId")].toString(), projectId);
    EXPECT_EQ(fields[QStringLiteral("message")].toString(), SyncNick);
    const QJsonObject diff = QJsonDocument::fromJson(fields[QStringLiteral("diff")].toString().toUtf8()).object();
    const QJsonObject index = diff[QStringLiteral("index")].toObject();
    // A removed entry is named without a hash, since there is no content left to compare.
    EXPECT_EQ(index[QStringLiteral("removed")].toArray(),
              (QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("notes/old.txt")}}}));
    // The patch holds exactly the added, then the updated entries, deflated.
    QStringList expectedPatch;
    // The patch must list the added entries before the updated ones. The expected names are taken
    // from the diff that was sent, so diff and patch are checked against each other.
    for (const char* list : {"added", "updated"})
        for (const QJsonValue& item : index[QString::fromLatin1(list)].toArray())
            expectedPatch << item[QStringLiteral("name")].toString();
    EXPECT_FALSE(expectedPatch.isEmpty());
    QStringList patchNames;
    // The service logs each entry of the patch as a pair of name and compression method.
    const QJsonArray patchEntries =
        pushes[1][QStringLiteral("files")][QStringLiteral("patch")][QStringLiteral("entries")].toArray();
    for (const QJsonValue& entry : patchEntries) {
        patchNames << entry[0].toString();
        EXPECT_EQ(entry[1].toInt(), 8) << entry[0].toString().toStdString();
    }
    EXPECT_EQ(patchNames, expectedPatch);
    // The token goes in the address only, as its hash in the log.
    EXPECT_FALSE(fields.contains(QStringLiteral("Token")));

    // B opens its older copy: the service knows the project, the cloud is newer.
    Start(B, "b", fileB);
    B.Answer = QStringLiteral("Btn_Download");
    Sync(B, fileB, StOpened);
    // The service is asked first whether it knows the project; the sync follows.
    ASSERT_TRUE(RunEventsUntil([&] { return B.Reloads == 1 && !B.Sync->IsRuning(); }));
    EXPECT_EQ(B.DialogStates, QList<TSyncState>{SyPull});
    EXPECT_TRUE(B.States.contains(SyPull));
    EXPECT_EQ(B.Pulls, 1);
    EXPECT_EQ(B.Reloads, 1);
    EXPECT_EQ(B.Sync->GetSyncState(), SyFinish);
    // Compared as maps, because B's merged file holds the patch's entries first and so has another
    // order than A's.
    EXPECT_EQ(IndexMap(IndexOfFile(fileB)), IndexMap(IndexOfFile(fileA)));
    const QStringList entries = EntryNames(ReadBytes(fileB));
    EXPECT_FALSE(entries.contains("notes/old.txt"));
    // B's own old.png is gone as well: the merge does not carry over thumbnails of the old file.
    for (const QString& name : entries)
        EXPECT_FALSE(name.contains(Thumb)) << name.toStdString();
    // The page is looked up in the open project, which shows that the pulled file was also read
    // again and not just written.
    EXPECT_NE(B.Project->Finder.FindPageByTitle("新页"), nullptr);
    bool synchronised = false;
    // The line end is part of the search, so a longer mode name that starts alike would not match.
    // One such backup among the others is enough.
    for (const QString& backup : BackupFiles())
        synchronised =
            synchronised || BackupProperty(GetBackupPath() + "/" + backup).contains("BackupMode=bmSynchronize\r\n");
    EXPECT_TRUE(synchronised);
    // The pull named the project by its id.
    const QJsonArray pulls = RequestsTo("/sync/pull");
    ASSERT_EQ(pulls.size(), 1);
    EXPECT_EQ(pulls[0][QStringLiteral("fields")][QStringLiteral("projectId")].toString(), projectId);
}

TEST_F(SyncOnline, AConflictEndsInTheCompletionOfTheDirectionTheUserChose)
{
    struct TCase {
        const char* Button;
        bool Pulled;
    };
    for (const TCase& c : {TCase{"Btn_Download", true}, TCase{"Btn_Upload", false}}) {
        SCOPED_TRACE(c.Button);
        Service.Reset();
        // The reset takes the account with it, so it is made again and signed in to before
        // anything can sync.
        ASSERT_NO_FATAL_FAILURE(SeedAccountAndSignIn());

        const QString file = MakeProject(QString::fromLatin1(c.Button) + ".vx");
        const QString other = Dir.filePath(QString::fromLatin1(c.Button) + "-other.vx");
        // Copied before either copy is opened or synced, so both start from the same content and
        // the same project ID.
        QFile::copy(file, other);
        Start(B, "b", other);
        B.Answer = QStringLiteral("Btn_Upload");
        Sync(B, other, StNormal);
        // The cloud moves on from the other copy, and this copy changes too.
        B.Project->AddPage("云端页", B.Project->GetMainModule());
        ASSERT_TRUE(B.Project->Save());
        Sync(B, other, StNormal);
        B.Sync.reset();
        B.Project.reset();
        B = TClient();

        Start(A, "a", file);
        A.Project->AddPage("本地页", A.Project->GetMainModule());
        ASSERT_TRUE(A.Project->Save());
        A.Answer = QString::fromLatin1(c.Button);
        // This copy has not synced yet and differs from the cloud's second version, so neither
        // side can be taken for the newer one and the user is asked.
        Sync(A, file, StNormal);
        EXPECT_EQ(A.DialogStates, QList<TSyncState>{SyConflict});
        EXPECT_EQ(A.Pulls, c.Pulled ? 1 : 0);
        EXPECT_EQ(A.Reloads, c.Pulled ? 1 : 0);
        // The other copy's two uploads are there in both cases. Choosing the upload adds a third,
        // choosing the download adds none.
        EXPECT_EQ(RequestsTo("/sync/push").size(), c.Pulled ? 2 : 3);
        EXPECT_EQ(A.Sync->GetSyncState(), SyFinish);
        A.Sync.reset();
        A.Project.reset();
        A = TClient();
    }
}

TEST_F(SyncOnline, UpToDateAndNeverSavedProjectsAreToldAndSendNothing)
{
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    Boxes.clear();
    const int before = Service.Requests().size();
    Sync(A, file, StNormal);
    EXPECT_EQ(Boxes, QStringList{"Ok:云端数据已经是最新的，不需要再上传。"});
    EXPECT_EQ(Service.Requests().size(), before + 1); // the pre-sync only
    // The one dialog is that of the first upload; being up to date is told by a box and opens
    // none.
    EXPECT_EQ(A.Dialogs, 1);

    // "push" and "pull" both null, whatever the index says.
    A.Project->AddPage("新页", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    Boxes.clear();
    Service.ForceReply("/sync/preSync",
                       {{QStringLiteral("push"), QJsonValue::Null}, {QStringLiteral("pull"), QJsonValue::Null}});
    Sync(A, file, StNormal);
    EXPECT_EQ(Boxes, QStringList{"Ok:云端数据已经是最新的，不需要再上传。"});
    EXPECT_EQ(A.Sync->GetSyncState(), SyFinish);

    // A project never saved: manual sync and publishing are told, opening is silent.
    TClient& fresh = B;
    // Built by hand, because Start opens a file and this project must have none.
    fresh.Sync = std::make_unique<TSyncManager>(nullptr, Dir.filePath("fresh-records.xml"));
    fresh.Project = std::make_unique<TProjectManager>();
    ASSERT_TRUE(fresh.Project->CreateNew(nullptr, DesktopParams()));
    fresh.Sync->Init(nullptr, fresh.Project.get());
    const int sent = Service.Requests().size();
    const struct {
        TSyncType Type;
        QStringList Boxes;
    } cases[] = {{StNormal, {"Ok:当前项目为新建项目，请先保存后再继续。"}},
                 {StRelease, {"Ok:当前项目为新建项目，请先保存后再继续。"}},
                 {StOpened, {}}};
    for (const auto& c : cases) {
        Boxes.clear();
        // A project without a file is turned away inside the call, so nothing has to be waited for
        // and the box can be checked at once.
        fresh.Sync->Execute(QString(), c.Type, true);
        EXPECT_EQ(Boxes, c.Boxes) << int(c.Type);
        EXPECT_FALSE(fresh.Sync->IsRuning());
    }
    EXPECT_EQ(Service.Requests().size(), sent);
}

TEST_F(SyncOnline, PublishingAnUpToDateProjectPublishesAtOnceAndAFailedSaveSendsNothing)
{
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    const QString id = A.Project->GetID();

    const int before = Service.Requests().size();
    A.Sync->Release(file);
    ASSERT_TRUE(RunEventsUntil([&] { return !Released.isEmpty(); }));
    const QJsonArray requests = Service.Requests();
    // Two requests and no push between them: the pre-sync finds nothing to upload, so the
    // publishing follows directly and no dialog is needed.
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before][QStringLiteral("path")].toString(), "/sync/preSync");
    EXPECT_EQ(requests[before + 1][QStringLiteral("path")].toString(), "/sync/publish");
    EXPECT_EQ(requests[before + 1][QStringLiteral("query")][QStringLiteral("ID")].toString(), id);
    EXPECT_EQ(A.Dialogs, 1);
    const QJsonArray projects = Service.SyncProjects();
    ASSERT_EQ(projects.size(), 1);
    const QString key = projects[0][QStringLiteral("Key")].toString();
    // The shower gets the project's key and an address built from the service's base, "/view/" and
    // that key.
    EXPECT_EQ(Released, QStringList{key + " " + Service.BaseURL() + "/view/" + key});
    EXPECT_TRUE(projects[0][QStringLiteral("Published")].toBool());

    // A save that fails stops the publishing with its error.
    A.Project->AddPage("新页", A.Project->GetMainModule());
    // The hook runs inside the save that Release makes first. The exception's text must reach the
    // user unchanged, and it is collected in Messages, not in Boxes.
    FakeDisplay(*A.Project)->BeforeSaveHook = [] { throw TVantException("自己的消息"); };
    Boxes.clear();
    Messages.clear();
    const int sent = Service.Requests().size();
    A.Sync->Release(file);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    FakeDisplay(*A.Project)->BeforeSaveHook = nullptr;
    EXPECT_EQ(Messages, QStringList{"自己的消息"});
    EXPECT_EQ(Service.Requests().size(), sent);
    // Still the one from the first publishing.
    EXPECT_EQ(Released.size(), 1);
    EXPECT_FALSE(A.Sync->IsRuning());
}

TEST_F(SyncOnline, ClosingSyncsOnlyWhenAskedForAndThenRunsTheWaitingActionOnce)
{
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    // A change the cloud has not seen.
    A.Project->AddPage("新页", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    int closed = 0;
    QObject sender;

    // The close-time sync needs a page worker bound: a bare one over the open project.
    InstallProjectServices();
    ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
    SetCurrentProjectModel(A.Project->Document.get());
    TVantPageWorkScrollArea area;
    // Deleted by hand at the end, while the scroll area and the project it was built over still
    // exist.
    auto* worker = new TVantPageWorker(&area, QSizeF(400, 300), A.Project->Document->ProjectParam.Params);
    // Brings the manager to where it stands when a close has been asked for: bound to worker and
    // project, its state marked, closing held back and the close action stored. It is run again
    // for the second half, since the first close has used all this up.
    const auto arm = [&] {
        A.Sync->Init(worker, A.Project.get());
        A.Sync->SymbolProjectSyncState();
        A.Sync->SetCanClose(false);
        A.Sync->CloseFlowWithSyncManager().SetCloseNormalProc([&](QObject*) {
            ++closed;
            A.Sync->Clear(false); // the action runs again: this time it only ends the syncing
        });
        A.Sync->CloseFlowWithSyncManager().InitCloseArgs(&sender, false);
    };

    // The setting on, a change pending: "上传", then "完成" runs the waiting close once.
    arm();
    // Clear(true) may start a sync and then call the stored action, which itself calls
    // Clear(false). Passing true there would ask for the closing sync again.
    A.Sync->Clear(true);
    ASSERT_TRUE(RunEventsUntil([&] { return closed > 0 && !A.Sync->IsRuning(); }));
    // The events run on after the sync is over so that a second call of the action, if one were
    // queued, would still be counted.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(A.DialogStates.last(), SyPush);
    EXPECT_EQ(CloudIndex(A.Project->GetID()), IndexMap(IndexOfFile(file)));
    EXPECT_EQ(A.Sync->GetSyncState(), SyNone);

    // The setting off: closing syncs nothing and leaves the close to the window.
    GetAppOption().SetIsPromptSyncWithClose(false);
    arm();
    const int before = Service.Requests().size();
    A.Sync->Clear(true);
    EXPECT_FALSE(A.Sync->IsRuning());
    EXPECT_EQ(Service.Requests().size(), before);
    EXPECT_EQ(A.Sync->GetSyncState(), SyNone);
    // The count stays at 1 from the first half: with nothing to sync, the manager does not run the
    // stored action itself.
    EXPECT_EQ(closed, 1);

    delete worker;
    SetCurrentProjectModel(nullptr);
    ComModelManager()->Clear();
    GetResourceManager()->Clear();
}

TEST_F(SyncOnline, TwoProjectsOfOneTitleKeepTheirOwnCloudCopies)
{
    QDir().mkpath(Dir.filePath("one"));
    QDir().mkpath(Dir.filePath("two"));
    // The title is taken from the file name, so two folders give two projects both called "shop".
    const QString first = MakeProject("one/shop.vx");
    const QString second = MakeProject("two/shop.vx", 2);
    Start(A, "a", first);
    Start(B, "b", second);
    A.Answer = B.Answer = QStringLiteral("Btn_Upload");
    Sync(A, first, StNormal);
    Sync(B, second, StNormal);
    // The second project is offered as a plain upload. Had it been matched to the first by title,
    // the differing content would have made it a conflict or a download.
    EXPECT_EQ(B.DialogStates, QList<TSyncState>{SyPush});
    ASSERT_NE(A.Project->GetID(), B.Project->GetID());
    EXPECT_EQ(Service.SyncProjects().size(), 2);
    EXPECT_EQ(CloudIndex(A.Project->GetID()), IndexMap(IndexOfFile(first)));
    EXPECT_EQ(CloudIndex(B.Project->GetID()), IndexMap(IndexOfFile(second)));
}

TEST_F(SyncOnline, APatchArrivingAfterTheProjectClosedChangesNothing)
{
    // B holds A's first version; A has pushed a second one.
    const QString fileA = MakeProject("shop.vx");
    QDir().mkpath(Dir.filePath("b"));
    const QString fileB = Dir.filePath("b/shop.vx");
    // Copied before A changes anything, so B is left with the first version when the cloud holds
    // the second.
    ASSERT_TRUE(QFile::copy(fileA, fileB));
    Start(A, "a", fileA);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, fileA, StNormal);
    A.Project->AddPage("新页", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    Sync(A, fileA, StNormal);
    ASSERT_EQ(RequestsTo("/sync/push").size(), 2);

    // B opens its copy and pulls at once; its project is closed (the manager unbound)
    // right after the pull went out, before the patch arrives.
    GetAppOption().SetIsPromptySyncWithOpenProject(false);
    Start(B, "b", fileB);
    // With the question for opening switched off and the title among B's records, opening pulls
    // without a dialog; the count of 0 dialogs below confirms it.
    B.Sync->SyncRecordManager().Insert("shop");
    TClient* b = &B;
    // Replaces the handler Start has set and so keeps the list itself. The zero timer puts the
    // unbinding into the next turn of the event loop, after the code that announced SyPull has
    // gone on to send its request. The sync manager is the timer's context, so the call is dropped
    // if it is gone.
    B.Sync->OnSyncStateChanged = [b](TSyncState AState) {
        b->States << AState;
        if (AState == SyPull)
            QTimer::singleShot(0, b->Sync.get(), [b] { b->Sync->Init(nullptr, nullptr); });
    };
    const QByteArray before = ReadBytes(fileB);
    Sync(B, fileB, StOpened);
    // One pull did go out, so the file is unchanged because the patch was thrown away and not
    // because none was asked for.
    EXPECT_EQ(RequestsTo("/sync/pull").size(), 1);
    EXPECT_EQ(ReadBytes(fileB), before);
    EXPECT_EQ(B.Pulls, 0);
    EXPECT_EQ(B.Reloads, 0);
    EXPECT_EQ(B.Dialogs, 0);
    EXPECT_FALSE(B.Sync->IsRuning());
}

TEST_F(SyncOnline, APatchThatLeavesTheProjectLeavesTheFileUntouched)
{
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    const QByteArray before = ReadBytes(file);
    const QList<TSyncState> finished = A.States;

    // The second entry has a proper name and would replace the project's index. One bad name must
    // refuse the whole patch, so this entry may not be applied either.
    Service.PutFile("evil.zip", CraftArchive({TCraftedEntry("../x", "outside"), TCraftedEntry("Main.vxk", "x")}));
    Service.ForceReply("/sync/preSync",
                       {{QStringLiteral("push"), QJsonValue::Null}, {QStringLiteral("pull"), NothingToPull()}});
    Service.ForceReply("/sync/pull", {{QStringLiteral("URL"), Service.BaseURL() + "/files/evil.zip"}});
    A.Answer = QStringLiteral("Btn_Download");
    Boxes.clear();
    Sync(A, file, StNormal);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_FALSE(QFile::exists(Dir.filePath("x")));
    // The box tells of a failed merge: the patch was downloaded and then refused.
    EXPECT_EQ(Boxes, QStringList{"Ok:合并补丁包到当前项目出错了。"});
    EXPECT_EQ(A.Pulls, 0);

    // An address that is not the web's is not followed.
    Service.ForceReply("/sync/preSync",
                       {{QStringLiteral("push"), QJsonValue::Null}, {QStringLiteral("pull"), NothingToPull()}});
    // The address points at a file that really exists, so following it would find data. The box is
    // that of a failed transfer, which places the refusal before any merging.
    Service.ForceReply("/sync/pull", {{QStringLiteral("URL"), "file://" + file}});
    Boxes.clear();
    Sync(A, file, StNormal);
    EXPECT_EQ(Boxes, QStringList{"Ok:同步操作未能完成，请检查网络是否正常。"});
    EXPECT_EQ(ReadBytes(file), before);
}

// ---------------------------------------------------------------------------------------
// what a refusal says, and an expired sign-in

const QString SyncNetworkText = QStringLiteral("同步操作未能完成，请检查网络是否正常。");

// Answers the first sign-in dialog that shows, inside its modal loop: signs the account in
// again with its password, or leaves the dialog.
class TSignInDialogAnswer {
public:
    // The dialog's modal loop keeps the test's own code waiting, so a timer does the answering: it
    // still fires inside that loop. The object has to be made before the action that brings the
    // dialog up.
    explicit TSignInDialogAnswer(bool ASignIn) : FTimer(new QTimer())
    {
        FTimer->setInterval(10);
        QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, ASignIn] {
            // Each tick looks for a visible sign-in dialog and leaves everything else alone, so a
            // sync dialog shown earlier is not touched.
            auto* form = qobject_cast<TFormLoginRegister1*>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            // Stopped before acting, because closing the dialog or signing in can run events and a
            // further tick would answer twice.
            FTimer->stop();
            ++Shown;
            if (!ASignIn) {
                form->done(mrCancel);
                return;
            }
            form->Cmb_UserName->setEditText(SyncEmail);
            form->Edt_Password->setText(SyncPassword);
            form->Btn_Login->click();
        });
        FTimer->start();
    }
    // The timer is also the context of the connection, so deleting it ends the calls that use this
    // object.
    ~TSignInDialogAnswer() { delete FTimer; }
    // The connected function holds the address of this object and the timer has one owner, so a
    // copy would serve neither.
    TSignInDialogAnswer(const TSignInDialogAnswer&) = delete;
    TSignInDialogAnswer& operator=(const TSignInDialogAnswer&) = delete;
    int Shown = 0;

private:
    QTimer* FTimer;
};

TEST_F(SyncOnline, ARefusalShowsTheServicesMessageAndOnlyAFailedTransferBlamesTheNetwork)
{
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    // A change to upload, which every row below keeps from the cloud.
    A.Project->AddPage("新页", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    // What the cloud has before the rows run. Every refusal must leave it equal to this.
    const QJsonObject cloud = CloudIndex(A.Project->GetID());

    struct TRow {
        const char* Path;
        const char* Mode;
        QJsonObject Extra;
        QString Shown;
    };
    // A service code other than 0 shows the service's own message. When that message is blank, the
    // text names the code, as with 7 in the fourth row. The network is blamed just in the last two
    // rows, where an HTTP error takes the place of an answer.
    const TRow rows[] = {
        {"/sync/preSync", "code", {{"code", 2}, {"message", "云端数据已更新"}}, "云端数据已更新"},
        {"/sync/push", "code", {{"code", 4}, {"message", "补丁校验失败"}}, "补丁校验失败"},
        {"/sync/push", "code", {{"code", 2}, {"message", "云端数据已更新"}}, "云端数据已更新"},
        {"/sync/preSync", "code", {{"code", 7}, {"message", ""}}, "同步操作未能完成（错误代码：7）"},
        {"/sync/preSync", "500", {}, SyncNetworkText},
        {"/sync/push", "500", {}, SyncNetworkText},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.Path) + " " + row.Mode + " " + row.Shown.toStdString());
        Service.Fault(QString::fromLatin1(row.Path), QString::fromLatin1(row.Mode), 1, row.Extra);
        Boxes.clear();
        // The change stays in the saved file after a failure, so each row starts from the same
        // difference to the cloud and the push rows do reach the push.
        Sync(A, file, StNormal);
        EXPECT_EQ(Boxes, QStringList{"Ok:" + row.Shown});
        EXPECT_EQ(CloudIndex(A.Project->GetID()), cloud);
        Service.ClearFaults();
    }
    // Without a fault the change goes up.
    Boxes.clear();
    // Also shows that the six failures have left nothing behind that would block or repeat a sync.
    Sync(A, file, StNormal);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    EXPECT_EQ(CloudIndex(A.Project->GetID()), IndexMap(IndexOfFile(file)));
}

TEST_F(SyncOnline, AnExpiredSignInOpensTheSignInDialogAndTheSyncRunsAgainAfterIt)
{
    // Installed in the tests that expect the real sign-in dialog, and freed at their end. The
    // other sync tests run without the controllers.
    InstallAccountControllers();
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    A.Project->AddPage("新页", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    const QJsonObject cloud = CloudIndex(A.Project->GetID());
    const QByteArray bytes = ReadBytes(file);
    const TSyncState state = A.Sync->GetSyncState();
    const int dialogs = A.Dialogs;

    // Refused at the pre-sync or at the upload (the upload button pressed): the sign-in
    // dialog, no message; leaving it leaves the project and the cloud as they were.
    struct TRow {
        const char* Path;
        // How many sync dialogs the attempt opens: a refusal at the pre-sync comes before the
        // question, one at the push comes after its upload button was pressed.
        int SyncDialogs;
    };
    for (const TRow& row : {TRow{"/sync/preSync", 0}, TRow{"/sync/push", 1}}) {
        SCOPED_TRACE(row.Path);
        Service.Fault(QString::fromLatin1(row.Path), QStringLiteral("code"), 1,
                      {{"code", 1004}, {"message", "登录已过期，请重新登录"}});
        // Kept to show afterwards that leaving the sign-in dialog has neither signed the user out
        // nor changed the token.
        const QString token = GetUserManager()->CurrentUser()->SID();
        TSignInDialogAnswer leave(false);
        Boxes.clear();
        const int before = A.Dialogs;
        Sync(A, file, StNormal);
        // The sync can be over before the sign-in dialog has come and gone, so its end is waited
        // for separately.
        ASSERT_TRUE(RunEventsUntil([&] { return leave.Shown == 1 && !GetUserManager()->IsSigningInAgain(); }));
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
        EXPECT_EQ(A.Dialogs - before, row.SyncDialogs);
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(CloudIndex(A.Project->GetID()), cloud);
        // Refused at the upload, the state is the one the pre-sync found.
        EXPECT_EQ(A.Sync->GetSyncState(), row.SyncDialogs ? SyPush : state);
        EXPECT_FALSE(A.Sync->IsRuning());
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
        // Compared without printing: a token is never shown, not even in a failure.
        EXPECT_TRUE(GetUserManager()->CurrentUser()->SID() == token) << "still the user who was signed in";
        Service.ClearFaults();
    }
    EXPECT_GE(A.Dialogs, dialogs);

    // The token really expired: signing in through the dialog, then the same sync again
    // (no sign-out first) uploads the change.
    Service.ExpireTokens();
    {
        TSignInDialogAnswer signIn(true);
        Boxes.clear();
        const QString token = GetUserManager()->CurrentUser()->SID();
        Sync(A, file, StNormal);
        // The user may be missing for a while between the old sign-in and the new one, hence the
        // check before the token is read. A changed token is the proof that the sign-in went
        // through.
        ASSERT_TRUE(RunEventsUntil([&] {
            return signIn.Shown == 1 && !GetUserManager()->IsSigningInAgain() && GetUserManager()->CurrentUser() &&
                GetUserManager()->CurrentUser()->SID() != token;
        }));
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
        // Signing in does not carry on the refused sync by itself: the cloud is still the old one
        // here, and the change goes up with the next call.
        EXPECT_EQ(CloudIndex(A.Project->GetID()), cloud);
    }
    Sync(A, file, StNormal);
    EXPECT_EQ(CloudIndex(A.Project->GetID()), IndexMap(IndexOfFile(file)));
    EXPECT_EQ(A.Sync->GetSyncState(), SyFinish);
    FreeAccountControllers();
}

// Two copies of one project, both changed on the same page; one syncs, then the other,
// which never synced and was saved before the cloud's version was made, or after it. The
// second is asked about the conflict either way (its times tell nothing of what it was
// built on), and whichever way it goes both versions are kept: uploading leaves the first
// among the cloud's versions, downloading leaves the second in a synchronisation backup.
TEST_F(SyncOnline, TwoClientsEditingTheSamePageLoseNoEdit)
{
    struct TCase {
        const char* Button;
        int SavedAfterCloud; // seconds B's copy was saved after the cloud's version
    };
    // Both directions are tried with B's file 600 seconds older and 30 seconds newer than the
    // moment it is stamped. All four must end in the same question, which a decision by file time
    // would not give.
    for (const TCase& c :
         {TCase{"Btn_Upload", -600}, TCase{"Btn_Download", -600}, TCase{"Btn_Upload", 30}, TCase{"Btn_Download", 30}}) {
        // The name, such as "Btn_Upload-600", goes into the files, the folder and the record
        // files, so no row meets records of an earlier one.
        const QString name = QStringLiteral("%1%2").arg(QString::fromLatin1(c.Button)).arg(c.SavedAfterCloud);
        SCOPED_TRACE(name.toStdString());
        Service.Reset();
        ASSERT_NO_FATAL_FAILURE(SeedAccountAndSignIn());
        // Emptied for each row, so the backup found below comes from this row's download.
        QDir(GetBackupPath()).removeRecursively();

        const QString fileA = MakeProject(name + ".vx");
        QDir().mkpath(Dir.filePath(name));
        const QString fileB = Dir.filePath(name + "/" + name + ".vx");
        ASSERT_TRUE(QFile::copy(fileA, fileB));
        Start(A, "a-" + name, fileA);
        Start(B, "b-" + name, fileB);
        ASSERT_EQ(A.Project->GetID(), B.Project->GetID());

        // B renames the deep page and saves; A renames the same page, saves and syncs
        // first; B's copy has the time the case gives it.
        TVantPage* pageB = B.Project->Finder.FindPageByTitle("深页");
        ASSERT_NE(pageB, nullptr);
        pageB->SetTitle("B的页");
        // The title is set on the page directly, so the page is marked as modified by hand before
        // the save.
        pageB->SetIsSpecialModified(true);
        ASSERT_TRUE(B.Project->Save());
        // Taken now, because a download will replace the content of B's file.
        const QJsonObject indexB = IndexMap(IndexOfFile(fileB));

        TVantPage* pageA = A.Project->Finder.FindPageByTitle("深页");
        ASSERT_NE(pageA, nullptr);
        pageA->SetTitle("A的页");
        pageA->SetIsSpecialModified(true);
        ASSERT_TRUE(A.Project->Save());
        A.Answer = QStringLiteral("Btn_Upload");
        Sync(A, fileA, StNormal);
        const QJsonObject indexA = IndexMap(IndexOfFile(fileA));
        ASSERT_EQ(CloudIndex(A.Project->GetID()), indexA);
        // Stamped after B's save and A's sync, since another save would give the file a new time.
        // Qt needs the file open to set it.
        QFile saved(fileB);
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
        ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addSecs(c.SavedAfterCloud),
                                      QFileDevice::FileModificationTime));
        saved.close();

        B.Answer = QString::fromLatin1(c.Button);
        Sync(B, fileB, StNormal);
        EXPECT_EQ(B.DialogStates, QList<TSyncState>{SyConflict}) << "the question is asked";
        EXPECT_EQ(B.Sync->GetSyncState(), SyFinish);
        QJsonArray history;
        // The reset has left the service with this one project, so the loop ends with its history.
        for (const QJsonValue& project : Service.SyncProjects())
            history = project[QStringLiteral("history")].toArray();
        if (QLatin1String(c.Button) == QLatin1String("Btn_Upload")) {
            // The cloud holds both: A's version, then B's.
            ASSERT_EQ(history.size(), 2);
            EXPECT_EQ(history[0].toObject(), indexA);
            EXPECT_EQ(history[1].toObject(), indexB);
            EXPECT_NE(B.Project->Finder.FindPageByTitle("B的页"), nullptr);
        } else {
            // B's file is A's version; B's own is in a synchronisation backup.
            ASSERT_EQ(history.size(), 1);
            // The history has one version and the project was reloaded once: the download changed
            // B and added nothing to the cloud.
            EXPECT_EQ(B.Reloads, 1);
            EXPECT_NE(B.Project->Finder.FindPageByTitle("A的页"), nullptr);
            bool kept = false;
            // Page titles stand in Main.vxk, so finding B's title there shows that the backup
            // holds the content from before the merge.
            for (const QString& backup : BackupFiles()) {
                const QByteArray bytes = ReadBytes(GetBackupPath() + "/" + backup);
                kept = kept || ReadEntry(bytes, "Main.vxk").contains("B的页");
            }
            EXPECT_TRUE(kept) << "B's version is in a backup";
        }
        // Either way B's copy is in step with the cloud now, and says so from then on.
        EXPECT_GE(B.Sync->SyncedCopies().IndexOf(B.Project->GetID() + " " + QFileInfo(fileB).canonicalFilePath()), 0);
        if (QLatin1String(c.Button) == QLatin1String("Btn_Download")) {
            // Its next change goes up without a question.
            B.Project->AddPage("B的新页", B.Project->GetMainModule());
            ASSERT_TRUE(B.Project->Save());
            B.Answer = QStringLiteral("Btn_Upload");
            Sync(B, fileB, StNormal);
            // The copy is known as synced, so its change counts as built on the cloud's version
            // and is offered as an upload instead of a second conflict.
            EXPECT_EQ(B.DialogStates, (QList<TSyncState>{SyConflict, SyPush}));
            EXPECT_EQ(CloudIndex(B.Project->GetID()), IndexMap(IndexOfFile(fileB)));
        }
        for (TClient* client : {&A, &B}) {
            client->Sync.reset();
            client->Project.reset();
            *client = TClient();
        }
    }
}

TEST_F(SyncOnline, TheSyncDialogShowsBothSidesPageCounts)
{
    // The cloud's copy has the pages of the project that went up; the local copy two more,
    // which go up too; the other copy then downloads them.
    const QString file = MakeProject("shop.vx", 2);
    QDir().mkpath(Dir.filePath("b"));
    const QString other = Dir.filePath("b/shop.vx");
    ASSERT_TRUE(QFile::copy(file, other));
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    const int cloudPages = A.Project->GetMainModule()->GetAllChildPageCount();
    // Guards the comparison below: with hardly any pages, equal counts would say little.
    ASSERT_GE(cloudPages, 3);
    QJsonObject pushed;
    for (const QJsonValue& project : Service.SyncProjects())
        pushed = project.toObject();
    EXPECT_EQ(pushed[QStringLiteral("pages")].toInt(), cloudPages);
    EXPECT_EQ(pushed[QStringLiteral("Platform")].toString(), "MtDesktop");

    A.Project->AddPage("新页一", A.Project->GetMainModule());
    A.Project->AddPage("新页二", A.Project->GetMainModule());
    ASSERT_TRUE(A.Project->Save());
    // The upload's question tells both sides.
    QString cloudSide, localSide;
    // Takes the place of the runner set by Start. The texts are read before the dialog is
    // answered, because the transfer can change them.
    A.Sync->ModalRunner = [&](QDialog* ADialog) {
        if (auto* form = qobject_cast<TFrmSyncAlarmInfo*>(ADialog)) {
            cloudSide = form->Txt_CloudInfo->text();
            localSide = form->Txt_LocalInfo->text();
        }
        return AnswerSyncDialog(A, ADialog);
    };
    Sync(A, file, StNormal);
    // Just the end of the text is compared, as the part before the count is not this test's
    // concern. With 3 pages in the cloud, the two sides would end in 3 and 5.
    EXPECT_TRUE(cloudSide.endsWith(QStringLiteral("页面数量：%1").arg(cloudPages))) << cloudSide.toStdString();
    EXPECT_TRUE(localSide.endsWith(QStringLiteral("页面数量：%1").arg(cloudPages + 2))) << localSide.toStdString();

    // The completed download tells the pages the other copy now has.
    Start(B, "b", other);
    QString afterDownload;
    B.Sync->ModalRunner = [&](QDialog* ADialog) {
        // Answered first and read afterwards: the count wanted here is the one shown once the
        // download is complete. The form still exists when the runner has its result.
        const int result = AnswerSyncDialog(B, ADialog);
        if (auto* form = qobject_cast<TFrmSyncAlarmInfo*>(ADialog))
            afterDownload = form->Txt_LocalInfo->text();
        return result;
    };
    B.Answer = QStringLiteral("Btn_Download");
    Sync(B, other, StNormal);
    EXPECT_TRUE(afterDownload.endsWith(QStringLiteral("页面数量：%1").arg(cloudPages + 2)))
        << afterDownload.toStdString();
}

// The cloud list run by hand: the test presses its buttons.
class SyncCloudList : public SyncOnline {
protected:
    // Shows the list with the manager; AAct runs once it is filled.
    int RunList(TClient& AClient, const std::function<void(TFrm_CloudList*)>& AAct)
    {
        // ShowCloudList calls the runner before it returns, so this local holds the dialog's
        // result by the time it is handed back; -1 marks a list still open.
        int result = -1;
        AClient.Sync->ModalRunner = [&](QDialog* ADialog) {
            auto* list = qobject_cast<TFrm_CloudList*>(ADialog);
            EXPECT_NE(list, nullptr);
            // The cast to int keeps both returns of the function at one type. An ASSERT could not
            // be used, since it returns without a value.
            if (!list)
                return int(mrCancel);
            QObject::connect(list, &QDialog::finished, list, [&result](int AResult) { result = AResult; });
            list->show();
            // Waits for at least one item, so the service must hold a project before this is
            // called.
            EXPECT_TRUE(RunEventsUntil([&] { return !list->Items().isEmpty(); }));
            AAct(list);
            // AAct may leave the list open, as it does after a refused download; it is then
            // cancelled so that the manager's call can end.
            if (result < 0)
                list->done(mrCancel);
            return result;
        };
        AClient.Sync->ShowCloudList();
        return result;
    }
    // Null when no item has the name, which the deletion test uses as its condition. The items
    // belong to the list, so they are looked up anew each time and not kept between runs.
    TSyncProjectListItem* ItemNamed(TFrm_CloudList* AList, const QString& AName)
    {
        for (TSyncProjectListItem* item : AList->Items())
            if (item->SyncProject().Name == AName)
                return item;
        return nullptr;
    }
};

TEST_F(SyncCloudList, AnExpiredSignInOpensTheSignInOverTheListWhichFillsAfterIt)
{
    InstallAccountControllers();
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    Service.ExpireTokens();
    TSignInDialogAnswer signIn(true);
    bool erred = false;
    bool listed = false;
    // RunList is of no use here: it waits for items before it acts, and the first asking ends in
    // an error.
    A.Sync->ModalRunner = [&](QDialog* ADialog) {
        auto* list = qobject_cast<TFrm_CloudList*>(ADialog);
        if (!list)
            return int(mrCancel);
        list->show();
        // Three things have to come together: the sign-in dialog was answered, the sign-in is
        // complete, and the list shows its error area, which is what the next step clicks.
        erred = RunEventsUntil(
            [&] { return signIn.Shown == 1 && !GetUserManager()->IsSigningInAgain() && list->Rect_Msg->isVisible(); });
        // Asking again (the error's click) lists the projects with the new token.
        list->Lbl_MsgClick();
        listed = RunEventsUntil([&] { return !list->Items().isEmpty(); });
        list->done(mrCancel);
        return int(mrCancel);
    };
    Boxes.clear();
    A.Sync->ShowCloudList();
    EXPECT_TRUE(erred);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    FreeAccountControllers();
}

TEST_F(SyncCloudList, DownloadsToANewFileAndOpensItButNeverOverTheOpenProject)
{
    const QString file = MakeProject("shop.vx");
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    QStringList opened;
    A.Sync->OnSyncProjectDownloadProc = [&](const QString& AFile) { opened << AFile; };

    // Onto the open project: refused, the file unchanged.
    const QByteArray before = ReadBytes(file);
    // Stands in for the save dialog and chooses the very file that is open.
    A.Sync->SavePathChooser = [&](const QString&) { return file; };
    Boxes.clear();
    RunList(A, [&](TFrm_CloudList* AList) {
        AList->SelectItem(ItemNamed(AList, "shop"));
        AList->Btn_OKClick();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    });
    EXPECT_EQ(Boxes, QStringList{"Ok:项目\"shop\"已经打开正在编辑，请先关闭此项目或选择其它位置保存。"});
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(opened.isEmpty());
    // The path is refused before the service is asked, so nothing is downloaded in vain.
    EXPECT_TRUE(RequestsTo("/sync/download").isEmpty());

    // To a new file: written, then opened.
    const QString copy = Dir.filePath("copy.vx");
    A.Sync->SavePathChooser = [&](const QString& AName) {
        // The name proposed for the file is the project's title without an extension.
        EXPECT_EQ(AName, "shop");
        return copy;
    };
    const int result = RunList(A, [&](TFrm_CloudList* AList) {
        AList->SelectItem(ItemNamed(AList, "shop"));
        AList->Btn_OKClick();
        EXPECT_TRUE(RunEventsUntil([&] { return QFile::exists(copy) && !AList->isVisible(); }));
    });
    // The list closed itself with OK. Had it stayed open, RunList would have cancelled it and
    // returned the other value.
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(opened, QStringList{copy});
    EXPECT_EQ(IndexMap(IndexOfFile(copy)), IndexMap(IndexOfFile(file)));
    EXPECT_TRUE(TProjectManager::ValidateFileFormat(copy));
    EXPECT_EQ(A.Sync->GetSyncState(), SyFinish);
}

TEST_F(SyncCloudList, ThePadlockPublishesAndUnpublishesAndDeleteRemovesTheProject)
{
    // A desktop project (publishing is for phone and tablet projects), then a phone one.
    const QString desktop = MakeProject("desk.vx");
    Start(B, "b", desktop);
    B.Answer = QStringLiteral("Btn_Upload");
    Sync(B, desktop, StNormal);
    const QString file = PathOf("shop.vx");
    {
        // Made in a block of its own, so this manager has let go of the file before Start opens
        // it.
        TProjectManager phone;
        TVantProjectParams params;
        params.Create(MtMobile, QSizeF(375, 667));
        params.SetDefaultPageSize(QSize(375, 667));
        ASSERT_TRUE(phone.CreateNew(nullptr, params));
        ASSERT_TRUE(phone.SaveAs(file));
    }
    Start(A, "a", file);
    A.Answer = QStringLiteral("Btn_Upload");
    Sync(A, file, StNormal);
    // Without a record here, the check for -1 at the end would prove nothing.
    ASSERT_GE(A.Sync->SyncRecordManager().IndexOf("shop"), 0);

    // Asks the service anew at each call, so it shows the state of that moment; an empty object
    // means the project is gone.
    const auto shopInCloud = [this] {
        for (const QJsonValue& project : Service.SyncProjects())
            if (project[QStringLiteral("Title")].toString() == QLatin1String("shop"))
                return project.toObject();
        return QJsonObject();
    };
    RunList(A, [&](TFrm_CloudList* AList) {
        TSyncProjectListItem* grey = ItemNamed(AList, "desk");
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(grey->SyncProject().Platform, MtDesktop);
        // An empty rectangle means that the item offers no padlock to press.
        EXPECT_TRUE(grey->ReleaseRect().isEmpty());
        TSyncProjectListItem* item = ItemNamed(AList, "shop");
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->ReleaseRect().isEmpty());
        // A press in the middle of the padlock turns the state over: the first publishes, the
        // second takes it back. Each time the item is waited for, then the service is asked
        // whether it agrees.
        item->ReleaseAt(item->ReleaseRect().center(), 100000);
        ASSERT_TRUE(RunEventsUntil([&] { return item->SyncProject().PublishedState; }));
        EXPECT_FALSE(item->SyncProject().key.isEmpty());
        EXPECT_TRUE(shopInCloud()[QStringLiteral("Published")].toBool());
        item->ReleaseAt(item->ReleaseRect().center(), 200000);
        ASSERT_TRUE(RunEventsUntil([&] { return !item->SyncProject().PublishedState; }));
        EXPECT_FALSE(shopInCloud()[QStringLiteral("Published")].toBool());
    });
    // Publishing showed its link once, and taking it back showed none.
    EXPECT_EQ(Released.size(), 1);

    // Delete: typed confirmation, then gone from the service and the records.
    Responder.reset(); // one responder at a time
    Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& request) {
        Boxes << AlertOperationName(request.Operation) + ":" + request.Text;
        TAlertAnswer answer;
        answer.ModalResult = mrOk;
        // Deleting asks for a typed word on top of the OK. Other boxes get the OK alone.
        if (request.Operation == TAlertOperation::InputConfirm || request.Operation == TAlertOperation::InputText)
            answer.TypedText = QStringLiteral("Delete");
        return answer;
    });
    RunList(A, [&](TFrm_CloudList* AList) {
        AList->SelectItem(ItemNamed(AList, "shop"));
        AList->Btn_RemoveClick();
        EXPECT_TRUE(RunEventsUntil([&] { return !ItemNamed(AList, "shop"); }));
    });
    EXPECT_TRUE(shopInCloud().isEmpty());
    EXPECT_EQ(Service.SyncProjects().size(), 1);
    EXPECT_EQ(A.Sync->SyncRecordManager().IndexOf("shop"), -1);
    // The open project has lost its cloud copy, so the state it had reached by its upload is taken
    // back.
    EXPECT_EQ(A.Sync->GetSyncState(), SyNone);
}

} // namespace sync_manager_test
