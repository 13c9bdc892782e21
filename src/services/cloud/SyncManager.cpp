/*
 * Keeps the open project file and its cloud copy in step, and serves the dialog that lists,
 * downloads, deletes and publishes cloud projects. Execute indexes the archive, PreSync sends the
 * index to the service, and the answer leads DoPreSyncComplete to ask the user, transfer with Push
 * or Pull, or finish. Requests are asynchronous, so the steps share members: FSyncType tells
 * handlers which flow they serve, FIsRuning keeps a second sync out, FProjectInfo and FProjectId
 * name the project. Init must come before Execute, and DoClear undoes it.
 */
#include "services/cloud/SyncManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSet>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <pugixml.hpp>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorker.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/VantException.h"
#include "foundation/http/HttpServices.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/settings/AppOption.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectIndex.h"
#include "project/backups/BackupManager.h"
#include "project/manager/ProjectManager.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"
#include "services/cloud/CloudDialogs.h"
#include "services/cloud/CloudList.h"

namespace {

const QString kSyncNetworkError = QStringLiteral("同步操作未能完成，请检查网络是否正常。");
const QString kSyncUpToDate = QStringLiteral("云端数据已经是最新的，不需要再上传。");
const QString kSyncNewProject = QStringLiteral("当前项目为新建项目，请先保存后再继续。");
const QString kSyncMergeError = QStringLiteral("合并补丁包到当前项目出错了。");

// Matches the thumbnail path anywhere in the name. Thumbnails are left out of the index and are
// not carried over from the old file in a merge.
bool SyncIsThumbEntry(const QString& AName)
{
    return AName.contains(TVantProjectIndex::GetThumbPath());
}

bool SyncIsFolderEntry(const QString& AName)
{
    return AName.endsWith(QLatin1Char('/')) || AName.endsWith(QLatin1Char('\\'));
}

// A name a service archive may carry into the project file.
bool SyncIsAcceptableEntryName(const QString& AName)
{
    // Refuses names that could lead outside a folder when unpacked: "../a", "/a", "\a" and "C:a"
    // all fail. So does "a..b", since two dots in a row anywhere are enough.
    return !AName.isEmpty() && !AName.contains(QLatin1String("..")) && !AName.startsWith(QLatin1Char('/')) &&
        !AName.startsWith(QLatin1Char('\\')) && !AName.contains(QLatin1Char(':'));
}

// The reply as a JSON object; null when it is none.
TJson SyncReadReply(const QString& AText)
{
    // A parse failure ends here; the null value returned instead counts as a failed reply in
    // SyncReplySucceeded.
    try {
        TJson reply = ParseJsonText(AText.toStdString());
        if (reply.is_object())
            return reply;
    } catch (const std::exception&) {
    }
    return TJson();
}

// Stricter than the project list reader in TCloudRequest: the code must be present and be the
// integer 0, so a reply without one is a failure.
bool SyncReplySucceeded(const TJson& AReply)
{
    if (!AReply.is_object())
        return false;
    const auto code = AReply.find("code");
    return code != AReply.end() && code->is_number_integer() && code->get<qint64>() == 0;
}

QString SyncReplyText(const TJson& AReply, const char* AName)
{
    // Accepts a null reply, because some callers read a member before they have checked that the
    // request succeeded.
    if (!AReply.is_object())
        return QString();
    const auto found = AReply.find(AName);
    if (found == AReply.end() || found->is_null())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
}

// What a refused request says: the service's own message, or its code when it sent none;
// a reply that cannot be read at all is told as a failed transfer.
QString SyncRefusalText(const TJson& AReply)
{
    if (!AReply.is_object())
        return kSyncNetworkError;
    const QString message = SyncReplyText(AReply, "message").trimmed();
    if (!message.isEmpty())
        return message;
    return QStringLiteral("同步操作未能完成（错误代码：%1）").arg(SyncReplyText(AReply, "code"));
}

// A missing or non-numeric member reads as 0, and a fraction is cut: 12.7 gives 12.
qint64 SyncReplyInteger(const TJson& AReply, const char* AName)
{
    const auto found = AReply.find(AName);
    if (found == AReply.end() || !found->is_number())
        return 0;
    return found->is_number_float() ? qint64(found->get<double>()) : found->get<qint64>();
}

// The "name"s of an array of objects (anything else is skipped).
QStringList SyncNamesOf(const TJson& AArray)
{
    QStringList names;
    if (!AArray.is_array())
        return names;
    for (const TJson& item : AArray)
        if (item.is_object() && item.contains("name") && item["name"].is_string())
            names << QString::fromStdString(item["name"].get<std::string>());
    return names;
}

// object."index".<list> ("index" missing: nothing).
TJson SyncIndexList(const TJson& AObject, const char* AList)
{
    if (!AObject.is_object() || !AObject.contains("index") || !AObject["index"].is_object())
        return TJson::array();
    const TJson& index = AObject["index"];
    return index.contains(AList) ? index[AList] : TJson::array();
}

// Addresses the service hands out are followed only over http and https.
bool SyncIsWebAddress(const QString& AURL)
{
    const QUrl url(AURL);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        !url.host().isEmpty();
}

QByteArray SyncReadFileBytes(const QString& APath)
{
    QFile file(APath);
    // Raises instead of returning empty bytes, so a locked or vanished file is not taken for an
    // empty archive.
    if (!file.open(QIODevice::ReadOnly))
        throw EFileNotFound(APath);
    return file.readAll();
}

// The "name" and "ID" of a project archive's index; raises when it cannot be read.
void SyncReadProjectNames(QByteArray ABytes, QString* AName, QString* AProjectId)
{
    // BeforeSave works on a modifiable array, hence the parameter by value: the caller's bytes
    // stay untouched.
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(ABytes, omRead);
    const QByteArray main = zip.GetResource(TVantProjectIndex::GetMainIndexPath());
    zip.AfterSave();
    pugi::xml_document document;
    if (!document.load_buffer(main.constData(), size_t(main.size())))
        throw TVantException(QStringLiteral("project index unreadable"));
    const pugi::xml_node root = document.document_element();
    if (AName)
        *AName = QString::fromUtf8(root.attribute("name").value()).trimmed();
    if (AProjectId)
        *AProjectId = QString::fromUtf8(root.attribute("ID").value()).trimmed();
}

} // namespace

// =======================================================================================
// life

TSyncManager::TSyncManager(QWidget* AMainForm, const QString& ARecordFile)
    : FMainForm(AMainForm), FSyncRecordManager(std::make_unique<TSyncRecordManager>(ARecordFile)),
      FCloseFlowManager(std::make_unique<TCloseFlowWithSyncManager>())
{
    // The second list lies beside the first: syncRecord.xml gives syncRecord-copies.xml. Its
    // entries are a project ID and a path instead of names, and they are compared with regard to
    // case.
    const QFileInfo records(FSyncRecordManager->SyncRecordFile());
    FSyncedCopies = std::make_unique<TSyncRecordManager>(records.path() + QLatin1Char('/') +
                                                             records.completeBaseName() + QStringLiteral("-copies.xml"),
                                                         Qt::CaseSensitive);
    SetSyncState(SyNone);
}

TSyncManager::~TSyncManager()
{
    // The listener goes first: DoClear may report SyNone, and the object that listens may already
    // be partly destroyed.
    OnSyncStateChanged = nullptr;
    DoClear();
    FSyncRecordManager->Save();
    FSyncedCopies->Save();
    // The pointer empties itself when the dialog is destroyed elsewhere, for example with its
    // parent window, so this never deletes it twice.
    delete FSyncAlarmForm.data();
}

bool TSyncManager::IsAvailable()
{
    return TServiceConfig::IsConfigured() && GetLanguageManager()->IsChinese();
}

// DoClear drops all three pointers again, so after it another call is needed before a sync can
// run.
void TSyncManager::Init(TVantPageWorker* APageWorker, TProjectManager* AProjectManager)
{
    FPageworker = APageWorker;
    FPageworkerGuard = APageWorker;
    FProjectManager = AProjectManager;
}

// Notifies on every call, also when the value is the same. StartSync writes the member directly
// where the listener should not be told.
void TSyncManager::SetSyncState(TSyncState AValue)
{
    FCurrentProjectSyncState = AValue;
    if (OnSyncStateChanged)
        OnSyncStateChanged(AValue);
}

void TSyncManager::SymbolProjectSyncState()
{
    if (!FProjectManager)
        return;
    // CanSaveAs is read as "the project has no file of its own yet", as in Execute. The emptied
    // path later makes Clear finish without a closing sync.
    if (FProjectManager->CanSaveAs()) {
        FCureentFilePath.clear();
        SetSyncState(SyNone);
        return;
    }
    FCureentFilePath = FProjectManager->FileName;
    SetSyncState(SyChange);
}

// Empty when nobody is signed in; PreSync and CheckExistsInSync take that as the sign to send
// nothing.
QString TSyncManager::Token() const
{
    TUserInfo* user = GetUserManager()->CurrentUser();
    return user ? user->SID() : QString();
}

QString TSyncManager::ServiceURL(const QString& APath) const
{
    return TServiceConfig::WebServiceURL() + APath;
}

// Builds the key of a local copy: ID, a space, canonical path, as in "A1 /work/shop.vx". The ID
// stands first so that RemoveFromCloud can drop all copies of a project by the prefix "A1 "; the
// space keeps that prefix from matching "A12". Without an ID or a path there is no key.
QString TSyncManager::SyncedCopyName(const QString& AProjectId, const QString& APath)
{
    if (AProjectId.isEmpty() || APath.isEmpty())
        return QString();
    return AProjectId + QLatin1Char(' ') + CanonicalProjectPath(APath);
}

void TSyncManager::MarkSynced(const QString& AProjectId, const QString& APath)
{
    const QString name = SyncedCopyName(AProjectId, APath);
    // Looking first leaves the shared record file alone when the copy is already listed.
    if (!name.isEmpty() && FSyncedCopies->IndexOf(name) < 0)
        FSyncedCopies->Insert(name);
}

QString TSyncManager::GetLocalDateTime(const QDateTime& ATime)
{
    // Seconds since the epoch as text, which do not depend on the time zone of the machine that
    // sends them.
    return QString::number(ATime.toUTC().toSecsSinceEpoch());
}

void TSyncManager::Message(const QString& AText, const QString& ATitle)
{
    TAlert::Ok(AText, ATitle);
}

int TSyncManager::RunModal(QDialog* ADialog)
{
    // With ModalRunner set, its return value is taken as the dialog's result and exec() is not
    // entered.
    if (ModalRunner)
        return ModalRunner(ADialog);
    return ADialog->exec();
}

// =======================================================================================
// the archive side

QString TSyncManager::BuildFileIndex(const QByteArray& AArchive)
{
    // The result is a JSON array with one object per entry, holding its name and its MD5 in
    // upper-case hex; an empty entry gives D41D8CD98F00B204E9800998ECF8427E. Folders and
    // thumbnails are absent, so a change in them alone does not alter the index.
    QByteArray stream = AArchive;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(stream, omRead);
    TJson index = TJson::array();
    const qint64 count = zip.EntryCount();
    const QStringList names = zip.GetFileNames();
    // Content is read by position, not by name, so each digest belongs to its own entry even when
    // a name occurs twice.
    for (qint64 i = 0; i < count && i < names.size(); ++i) {
        const QString& name = names[int(i)];
        if (SyncIsFolderEntry(name) || SyncIsThumbEntry(name))
            continue;
        const QByteArray digest = QCryptographicHash::hash(zip.GetResourceAt(i), QCryptographicHash::Md5);
        TJson item = TJson::object();
        item["name"] = name.toStdString();
        item["MD5"] = digest.toHex().toUpper().toStdString();
        index.push_back(std::move(item));
    }
    zip.AfterSave();
    return QString::fromStdString(index.dump());
}

// Reads the file on disk, so edits still in memory do not count until they are saved. Any failure
// is logged and raised again as a TVantException with a text for the user, which is the type
// Execute catches. As it raises before returning, the caller's earlier FProjectInfo survives a
// failure.
TCloudProjectInfo TSyncManager::GetProjectInfo(const QString& APath, QString* AProjectId)
{
    // The cloud ID is not filled here, so assigning the result to FProjectInfo forgets the known
    // one until a reply brings it again.
    TCloudProjectInfo info;
    try {
        QByteArray bytes = SyncReadFileBytes(APath);
        info.IndexJson = BuildFileIndex(bytes);
        SyncReadProjectNames(bytes, &info.Name, AProjectId);
        info.Path = APath;
    } catch (const std::exception& e) {
        TVantLogger::Submit(QStringLiteral("TZIPManager.RetrievalMD5"),
                            QStringLiteral("Get MD5 error : ") + QString::fromUtf8(e.what()));
        throw TVantException(QStringLiteral("检索文件列表出错了。"));
    }
    return info;
}

QByteArray TSyncManager::BuildPatchFile(const QByteArray& AArchive, const QStringList& ANames)
{
    QByteArray source = AArchive;
    TVantDocumentDesktopStrategy reader;
    reader.BeforeSave(source, omRead);
    QByteArray patch;
    TVantDocumentDesktopStrategy writer;
    writer.BeforeSave(patch, omReadWrite);
    // A name may stand in both the added and the updated list; IsExist lets it into the patch
    // once.
    for (const QString& name : ANames)
        if (!writer.IsExist(name))
            writer.AddResource(name, reader.GetResource(name));
    // The patch may be used only after this call, since a zip archive gets its directory at the
    // end.
    writer.AfterSave();
    reader.AfterSave();
    return patch;
}

// The patch is written first and wins over the old file. Old entries follow unless they are
// folders, thumbnails, listed as removed or already written. With a, b and c in the old file, b
// and d in the patch and c removed, the result holds b and d from the patch and a from the old
// file. An entry of the patch stays even if it is also listed as removed.
QByteArray TSyncManager::MergeArchives(const QByteArray& AOld, const QByteArray& APatch, const QStringList& ARemoved)
{
    QByteArray merged;
    TVantDocumentDesktopStrategy writer;
    writer.BeforeSave(merged, omReadWrite);
    QSet<QString> written;
    {
        QByteArray patchBytes = APatch;
        TVantDocumentDesktopStrategy patch;
        patch.BeforeSave(patchBytes, omRead);
        const QStringList names = patch.GetFileNames();
        // All names are checked before the first is written: one unacceptable name gives up the
        // whole merge instead of leaving that entry out.
        for (const QString& name : names)
            if (!SyncIsAcceptableEntryName(name))
                throw TVantException(QStringLiteral("unsafe entry name in the patch: ") + name);
        for (int i = 0; i < names.size(); ++i) {
            if (SyncIsFolderEntry(names[i]) || written.contains(names[i]))
                continue;
            writer.AddResource(names[i], patch.GetResourceAt(i));
            written.insert(names[i]);
        }
        patch.AfterSave();
    }
    const QSet<QString> removed(ARemoved.begin(), ARemoved.end());
    QByteArray oldBytes = AOld;
    TVantDocumentDesktopStrategy old;
    old.BeforeSave(oldBytes, omRead);
    const QStringList names = old.GetFileNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (SyncIsFolderEntry(name) || SyncIsThumbEntry(name) || removed.contains(name) || written.contains(name))
            continue;
        writer.AddResource(name, old.GetResourceAt(i));
        written.insert(name);
    }
    old.AfterSave();
    writer.AfterSave();
    return merged;
}

// Works in memory up to the last step: merge, check, back up, then replace the file. Failures are
// logged and come back as false, so the download handler needs a single message for all of them.
bool TSyncManager::MergePatch(const QString& APath, const QByteArray& APatch, const TJson& ARemoved)
{
    QByteArray merged;
    try {
        merged = MergeArchives(SyncReadFileBytes(APath), APatch, SyncNamesOf(ARemoved));
        // The merged bytes must still pass as a project before they may replace one. A removal
        // list that took out the index would be stopped here.
        if (!TProjectManager::ValidateFileFormat(merged))
            throw TVantException(QStringLiteral("the merged archive holds no project index"));
    } catch (const std::exception& e) {
        TVantLogger::Submit(QStringLiteral("TZIPManager.Meger"),
                            QStringLiteral("Meger ZIP patch error : ") + QString::fromUtf8(e.what()));
        return false;
    }
    try {
        // The file as it was is kept as a synchronisation backup before it is replaced.
        if (FProjectManager && FProjectManager->BackupManager &&
            SameProjectPath(CanonicalProjectPath(FProjectManager->FileName), CanonicalProjectPath(APath)) &&
            !FProjectManager->BackupManager->ForceBackup(bmSynchronize))
            throw TVantException(QStringLiteral("no synchronisation backup"));
        // Reached without a backup only when there is no backup manager or the file is not the
        // open project; a backup that was tried and failed has raised above.
        SaveFileSafely(APath, merged);
    } catch (const std::exception& e) {
        TVantLogger::Submit(QStringLiteral("TZIPManager.Meger"),
                            QStringLiteral("Replace file error : ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// =======================================================================================
// the flow

void TSyncManager::Execute(const QString& APath, TSyncType SyncType, bool IsNeedSave)
{
    if (TVantPageWorker* worker = PageWorker())
        worker->EndEditAllGroup();
    // While blocked, only the flow type is noted; path, index and state stay as they were. Release
    // and DoClear lift the block.
    if (FBlock) {
        FSyncType = StOpened;
        return;
    }
    FCureentFilePath = APath;
    FSyncType = SyncType;
    // A close skips these checks because Clear has already made sure that the file exists and a
    // project manager is set.
    if (SyncType != StClosing) {
        if (!APath.isEmpty() && !QFileInfo::exists(APath)) {
            Message(QStringLiteral("文件不存在"));
            return;
        }
        if (!FProjectManager)
            return;
        if (FProjectManager->CanSaveAs()) {
            // Only the flows a user asked for explain why nothing happens; the opening of a
            // project without a file stays silent.
            if (SyncType == StNormal || SyncType == StRelease)
                Message(kSyncNewProject);
            return;
        }
    }
    try {
        switch (SyncType) {
        case StNormal:
            if (FProjectManager->CanSave()) {
                if (TVantPageWorker* worker = PageWorker())
                    worker->SavePageComsData(true);
                if (!IsNeedSave) {
                    StartSync();
                    return;
                }
                if (!SaveProject(true))
                    return;
            }
            FProjectInfo = GetProjectInfo(APath, &FProjectId);
            StartSync();
            break;
        case StOpened: {
            if (APath.isEmpty()) {
                StartSync();
                return;
            }
            FProjectInfo = GetProjectInfo(APath, &FProjectId);
            // A recorded name is synced at once. For another name the service is asked first, and
            // a name found there is recorded, so the next opening saves that question.
            if (FSyncRecordManager->IndexOf(FProjectInfo.Name) >= 0) {
                StartSync();
                return;
            }
            const QString name = FProjectInfo.Name;
            CheckExistsInSync(name, [this, name](bool AExist) {
                // The answer may come much later. If a different project has been opened or the
                // project was closed meanwhile, the name no longer matches and the answer is
                // dropped.
                if (!AExist || FProjectInfo.Name != name)
                    return;
                FSyncRecordManager->Insert(name);
                // This can run from a request handler after Execute has returned, where the catch
                // below no longer applies, so an exception of StartSync has to be caught here.
                try {
                    StartSync();
                } catch (const TVantException& e) {
                    Message(e.Message());
                }
            });
            break;
        }
        case StClosing:
            if (FSyncRecordManager->IndexOf(FProjectInfo.Name) < 0) {
                DoClear();
                return;
            }
            FProjectInfo = GetProjectInfo(APath, &FProjectId);
            StartSync();
            break;
        case StRelease:
            if (IsNeedSave && FProjectManager->CanSave()) {
                if (TVantPageWorker* worker = PageWorker())
                    worker->SavePageComsData(true);
                // A failed save publishes nothing: the cloud would show an older project.
                if (!SaveProject(false))
                    return;
            }
            FProjectInfo = GetProjectInfo(APath, &FProjectId);
            StartSync();
            break;
        }
    } catch (const TVantException& e) {
        // The failure ends the flow, so the flag is cleared for the next attempt. A close must
        // still reach its postponed action, or the project would stay open because its sync
        // failed.
        FIsRuning = false;
        Message(e.Message());
        if (SyncType == StClosing)
            RunCloseFlow();
    }
}

// A refused prompt and a failed save both return false, and the callers stop in either case. The
// prompt appears only when the caller wants it and the option is on; Yes and OK both count as
// consent.
bool TSyncManager::SaveProject(bool AWithPrompt)
{
    if (AWithPrompt && GetAppOption().GetIsPromptSyncWithUpload()) {
        const int answer = SavePrompter ? SavePrompter() : TFrmSavePromptWithSync::Show();
        if (answer != mrYes && answer != mrOk)
            return false;
    }
    return FProjectManager && FProjectManager->Save();
}

void TSyncManager::Release(const QString& APath)
{
    // Must come before Execute, which would otherwise only note StOpened and return.
    FBlock = false;
    Execute(APath, StRelease, true);
}

void TSyncManager::StartSync()
{
    // An empty name means that no project has been read. The state is set to SyNone so that
    // DoPreSyncComplete does not act on a SyPull or SyPush left from an earlier sync.
    if (FProjectInfo.Name.isEmpty()) {
        FCurrentProjectSyncState = SyNone;
        DoPreSyncComplete();
        return;
    }
    // A second start is dropped, not queued. The flag stays set through the question and the
    // transfer, and the step that ends the flow clears it.
    if (FIsRuning)
        return;
    FIsRuning = true;
    // When PreSync raises for a missing token or service address, no request is under way whose
    // handler could clear the flag, so it is cleared here.
    try {
        PreSync();
    } catch (...) {
        FIsRuning = false;
        throw;
    }
    // Recorded as soon as the request is started, before the answer: from now on opening and
    // closing this project include a sync.
    FSyncRecordManager->Insert(FProjectInfo.Name);
}

void TSyncManager::PreSync()
{
    const QString token = Token();
    if (token.isEmpty() || !TServiceConfig::IsConfigured())
        throw TVantException(kSyncNetworkError);
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/preSync")));
    request->Method = HmPOST;
    request->AddParameter(QStringLiteral("Token"), token);
    request->AddFormHeader(QStringLiteral("title"), FProjectInfo.Name, FhText);
    request->AddFormHeader(QStringLiteral("projectId"), FProjectId, FhText);
    request->AddFormHeader(QStringLiteral("index"), FProjectInfo.IndexJson, FhText);
    request->AddFormHeader(QStringLiteral("currentTime"), GetLocalDateTime(QDateTime::currentDateTime()), FhText);
    request->AddFormHeader(QStringLiteral("updateTime"), GetLocalDateTime(QFileInfo(FProjectInfo.Path).lastModified()),
                           FhText);
    // Whether this copy ever was in step with the cloud: one that never was cannot be
    // judged newer or older by times.
    const QString copy = SyncedCopyName(FProjectId, FProjectInfo.Path);
    request->AddFormHeader(
        QStringLiteral("synced"),
        !copy.isEmpty() && FSyncedCopies->IndexOf(copy) >= 0 ? QStringLiteral("1") : QStringLiteral("0"), FhText);
    // The request is freed together with this manager, so the handlers may use "this" without a
    // check.
    request->AddFreeNotifySelf(this);
    // A refusal shows the service's message; only a failed transfer blames the network.
    const auto failed = [this](bool ARefused, const QString& AText) {
        // What is said depends on the flow: a normal sync shows the given reason, a release a
        // fixed text, an opening nothing. A close stays silent too and goes on with its postponed
        // action.
        FIsRuning = false;
        if (FSyncType == StNormal)
            Message(AText, ARefused ? QStringLiteral("错误") : QString());
        else if (FSyncType == StRelease)
            Message(QStringLiteral("发布因故未能完成"), QStringLiteral("错误"));
        else if (FSyncType == StClosing)
            RunCloseFlow();
    };
    request->SuccessProc = [this, failed](const QString& AText) {
        // Comes before the general refusal, so an expired sign-in leads to signing in and not to
        // an error message. In a close it returns false and the reply is handled as a refusal
        // below.
        if (ExpiredSignIn(AText))
            return;
        const TJson reply = SyncReadReply(AText);
        if (!SyncReplySucceeded(reply)) {
            failed(true, SyncRefusalText(reply));
            return;
        }
        // Null means "nothing to do in this direction", while a missing member counts as work with
        // an empty object. So a null push beside a pull object gives SyPull, two nulls give
        // SyFinish, and a reply with neither member gives SyConflict.
        const auto member = [&reply](const char* AName, TJson& AInto, bool& AHas) {
            const auto found = reply.find(AName);
            AHas = found == reply.end() || !found->is_null();
            AInto = found == reply.end() ? TJson::object() : *found;
        };
        member("push", FPushInfo, FHasPush);
        member("pull", FPullInfo, FHasPull);
        TSyncState state = SyFinish;
        if (FHasPush && FHasPull)
            state = SyConflict;
        else if (FHasPull)
            state = SyPull;
        else if (FHasPush)
            state = SyPush;
        SetSyncState(state);
        // The time and the page count serve the comparison that CreateSyncAlarmForm shows the
        // user.
        FLastVersionTime =
            QDateTime::fromSecsSinceEpoch(SyncReplyInteger(reply, "latestVersionTime"), Qt::UTC).toLocalTime();
        FSyncVersionPageCount = int(SyncReplyInteger(reply, "latestVersionPageCount"));
        const QString id = SyncReplyText(reply, "ID");
        if (!id.isEmpty())
            FProjectInfo.ID = id;
        // Nothing to send either way: the copy is the cloud's latest version.
        if (state == SyFinish)
            MarkSynced(FProjectId, FProjectInfo.Path);
        DoPreSyncComplete();
    };
    request->FailProc = [failed](THttpError) { failed(false, kSyncNetworkError); };
    request->Start();
}

void TSyncManager::DoPreSyncComplete()
{
    // Also reached when the project was closed while the request ran, since DoClear empties the
    // path and the manager. Nothing can be transferred then and the flow ends.
    if (!FProjectManager || FProjectInfo.Path.isEmpty()) {
        FIsRuning = false;
        if (FSyncType == StClosing)
            RunCloseFlow();
        return;
    }
    const auto dialog = [this] {
        CreateSyncAlarmForm();
        ShowSyncAlarmForm();
    };
    // Branches that end the flow clear FIsRuning themselves. Those that open the dialog or start
    // Pull leave it set, so no second sync starts until ShowSyncAlarmForm or a transfer handler
    // clears it.
    switch (FCurrentProjectSyncState) {
    case SyPull:
        if (FSyncType == StClosing) {
            FIsRuning = false;
            RunCloseFlow();
        } else if (FSyncType == StOpened && !GetAppOption().GetIsPromptySyncWithOpenProject()) {
            // Downloads without asking. No dialog exists on this path, which is why the transfer
            // handlers test FSyncAlarmForm before using it and the completion runs straight from
            // the download handler.
            FStartedDownload = true;
            Pull(FProjectInfo, FPullInfo);
        } else {
            dialog();
        }
        break;
    case SyPush:
        // Opening a project uploads nothing and does not ask. The state stays SyPush, which lets
        // Clear start the upload when the project is closed.
        if (FSyncType == StOpened)
            FIsRuning = false;
        else
            dialog();
        break;
    case SyConflict:
        if (FSyncType == StClosing) {
            FIsRuning = false;
            RunCloseFlow();
        } else {
            dialog();
        }
        break;
    // Nothing to transfer. A release goes straight on to publishing, with the ID from the
    // service's reply.
    default:
        FIsRuning = false;
        if (FSyncType == StNormal)
            Message(kSyncUpToDate);
        else if (FSyncType == StClosing)
            RunCloseFlow();
        else if (FSyncType == StRelease)
            DoRelease(FProjectInfo.ID, nullptr);
        break;
    }
}

void TSyncManager::CreateSyncAlarmForm()
{
    if (!FSyncAlarmForm)
        FSyncAlarmForm = new TFrmSyncAlarmInfo(FMainForm);
    FSyncAlarmForm->SetSyncState(FCurrentProjectSyncState);
    FSyncAlarmForm->SetSyncType(FSyncType);
    if (FProjectManager) {
        TVantMainModule* main = FProjectManager->GetMainModule();
        FSyncAlarmForm->InitMsg(FSyncVersionPageCount, main ? main->GetAllChildPageCount() : 0,
                                QFileInfo(FProjectInfo.Path).lastModified(), FLastVersionTime);
    }
    // Both choices note their direction in FStartedDownload, from which ShowSyncAlarmForm later
    // picks the completion to run.
    FSyncAlarmForm->OnUploadProc = [this] {
        FStartedDownload = false;
        Push(FProjectInfo, FPushInfo);
    };
    FSyncAlarmForm->OnDownloadProc = [this] {
        FStartedDownload = true;
        Pull(FProjectInfo, FPullInfo);
    };
}

void TSyncManager::ShowSyncAlarmForm()
{
    if (!FSyncAlarmForm)
        throw TVantException(QStringLiteral("FSyncAlarmForm not Create"));
    // Blocks until the dialog closes; a transfer started by its buttons runs while this call
    // waits.
    const int result = RunModal(FSyncAlarmForm);
    FIsRuning = false;
    // Deleted before the completions run, so their tests for an open dialog find none and they
    // fall back to plain messages.
    delete FSyncAlarmForm.data();
    if ((result == mrOk || result == mrYes) && FSyncType != StRelease) {
        if (FStartedDownload)
            DoPullComplete();
        else
            DoPushComplete();
    } else if ((result == mrOk || result == mrYes) && FSyncType == StRelease) {
        // Publishing follows the finished transfer (the completion ran already).
    } else if (FSyncType == StClosing) {
        // The dialog was cancelled, by the user or after a failed transfer. The close was only
        // waiting for the sync, so it goes on.
        RunCloseFlow();
    }
}

void TSyncManager::CloseDialogWithCancel()
{
    if (!FSyncAlarmForm)
        return;
    // A transfer locks the dialog; its end releases it.
    FSyncAlarmForm->SetFormCanClose(true);
    // Makes the waiting ShowSyncAlarmForm return with mrCancel; the dialog is deleted there, not
    // here.
    FSyncAlarmForm->done(mrCancel);
}

// True means that the reply has been dealt with: the flag is cleared, the dialog cancelled and the
// sign-in recovery begun. The caller then has to return at once, without a message of its own.
bool TSyncManager::ExpiredSignIn(const QString& AReplyText)
{
    // A close goes on without it: the project is closing, its sync is given up.
    if (FSyncType == StClosing || TUserManager::ReplyCode(AReplyText) != TUserManager::ExpiredSignInCode)
        return false;
    // Nothing changed yet: the project stays as it was, the sync can run again once the
    // user has signed in.
    FIsRuning = false;
    CloseDialogWithCancel();
    GetUserManager()->RecoverExpiredSignIn(AReplyText);
    return true;
}

// Common end of a failed transfer. The dialog is closed before the message appears, so the message
// does not stand over a locked dialog, and the cleared flag allows another attempt.
void TSyncManager::SyncFailed(const QString& AText, const QString& ATitle)
{
    FIsRuning = false;
    CloseDialogWithCancel();
    Message(AText, ATitle);
}

void TSyncManager::Push(const TCloudProjectInfo& AInfo, const TJson& APushInfo)
{
    // Only added and updated entries have content to send. Removed ones reach the service through
    // the "diff" field below, which carries the whole push object back.
    QStringList names = SyncNamesOf(SyncIndexList(APushInfo, "added"));
    names << SyncNamesOf(SyncIndexList(APushInfo, "updated"));
    if (names.isEmpty()) {
        FIsRuning = false;
        CloseDialogWithCancel();
        Message(kSyncUpToDate);
        return;
    }
    // Shared by the two end handlers, because the file has to last until the upload is over. If
    // neither runs, QTemporaryFile deletes it when the last reference goes.
    auto patchFile = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vantplex-patch-XXXXXX.zip"));
    try {
        const QByteArray patch = BuildPatchFile(SyncReadFileBytes(AInfo.Path), names);
        // A full disk can show up as a short write or a failed flush. Each of these counts as
        // failure, so a cut-off patch is never sent.
        if (!patchFile->open() || patchFile->write(patch) != patch.size() || !patchFile->flush())
            throw TVantException(QStringLiteral("patch file not written"));
        patchFile->close();
    } catch (const std::exception& e) {
        TVantLogger::Submit(QStringLiteral("TSyncManager.BuildPatchFile"), QString::fromUtf8(e.what()));
        SyncFailed(QStringLiteral("抽取补丁包出错了。"));
        return;
    }
    TUserInfo* user = GetUserManager()->CurrentUser();
    auto* upload = new TFileUploader(nullptr, ServiceURL(QStringLiteral("/sync/push")));
    upload->AddParameter(QStringLiteral("Token"), Token());
    upload->AddFormHeader(QStringLiteral("title"), AInfo.Name, FhText);
    upload->AddFormHeader(QStringLiteral("projectId"), FProjectId, FhText);
    upload->AddFormHeader(QStringLiteral("patch"), patchFile->fileName(), FhFile);
    upload->AddFormHeader(QStringLiteral("diff"), QString::fromStdString(APushInfo.dump()), FhText);
    upload->AddFormHeader(QStringLiteral("message"), user ? user->NickName() : QString(), FhText);
    upload->AddFreeNotifySelf(this);
    upload->OnProgressProc = [this](int APercent, qint64) {
        if (FSyncAlarmForm)
            FSyncAlarmForm->ChangeProgressValue(APercent);
    };
    // The project ID and path are captured at the start, so the copy that was sent gets marked
    // even if another project is open when the upload ends.
    upload->OnComplete = [this, patchFile, projectId = FProjectId, path = AInfo.Path](TDownloader* ASender) {
        const QString text = static_cast<TFileUploader*>(ASender)->Response;
        const TJson reply = SyncReadReply(text);
        // Removed before the reply is judged, so none of the exits below leaves the temporary file
        // behind.
        patchFile->remove();
        FIsRuning = false;
        if (ExpiredSignIn(text))
            return;
        if (!SyncReplySucceeded(reply)) {
            SyncFailed(SyncRefusalText(reply));
            return;
        }
        const QString id = SyncReplyText(reply, "ID");
        if (!id.isEmpty())
            FProjectInfo.ID = id;
        MarkSynced(projectId, path);
        // With a dialog open, ShowSyncAlarmForm runs the completion after it closes. A release is
        // left out there, so it is completed here, as is a transfer without a dialog; this split
        // keeps the completion from running twice.
        if (FSyncAlarmForm && FSyncType != StRelease)
            FSyncAlarmForm->IsComplete();
        else
            DoPushComplete();
    };
    upload->OnFailedProc = [this, patchFile] {
        patchFile->remove();
        SyncFailed(kSyncNetworkError);
    };
    upload->Start();
}

void TSyncManager::Pull(const TCloudProjectInfo& AInfo, const TJson& APullInfo)
{
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/pull")));
    request->Method = HmPOST;
    request->AddParameter(QStringLiteral("Token"), Token());
    request->AddFormHeader(QStringLiteral("title"), AInfo.Name, FhText);
    request->AddFormHeader(QStringLiteral("projectId"), FProjectId, FhText);
    request->AddFormHeader(QStringLiteral("diff"), QString::fromStdString(APullInfo.dump()), FhText);
    request->AddFreeNotifySelf(this);
    // Copies: the arguments refer to members that DoClear may empty before the reply arrives.
    const QString path = AInfo.Path;
    const TJson pullInfo = APullInfo;
    request->SuccessProc = [this, path, pullInfo](const QString& AText) {
        if (ExpiredSignIn(AText))
            return;
        const TJson reply = SyncReadReply(AText);
        if (!SyncReplySucceeded(reply)) {
            SyncFailed(SyncRefusalText(reply));
            return;
        }
        const QString id = SyncReplyText(reply, "ID");
        if (!id.isEmpty())
            FProjectInfo.ID = id;
        // Getting the address counts as the first 5 percent; DownloadPatch fills the rest.
        if (FSyncAlarmForm)
            FSyncAlarmForm->ChangeProgressValue(5);
        // A project that is being closed needs no newer content: the pull is given up before
        // anything is downloaded, and the postponed action runs.
        if (FSyncType == StClosing) {
            FIsRuning = false;
            CloseDialogWithCancel();
            RunCloseFlow();
            return;
        }
        DownloadPatch(path, SyncReplyText(reply, "URL"), pullInfo);
    };
    request->FailProc = [this](THttpError) { SyncFailed(kSyncNetworkError); };
    request->Start();
}

void TSyncManager::DownloadPatch(const QString& APath, const QString& AURL, const TJson& APullInfo)
{
    if (!SyncIsWebAddress(AURL)) {
        SyncFailed(kSyncNetworkError);
        return;
    }
    auto* download = new TMemoryDownload(nullptr, AURL);
    // A body past the limit fails the download as it arrives.
    download->MaxSize = MaxDownloadSize;
    download->AddFreeNotifySelf(this);
    download->OnProgress = [this](TDownloader*, int APercent, qint64) {
        // Fits the download into the range after the first 5 percent: 0 gives 5, 50 about 52.6 and
        // 100 about 100.2.
        if (FSyncAlarmForm)
            FSyncAlarmForm->ChangeProgressValue(APercent / 1.05 + 5);
    };
    // The patch archive holds only what is added or replaced, so the names to delete come from the
    // earlier answer to PreSync.
    const TJson removed = SyncIndexList(APullInfo, "removed");
    download->OnComplete = [this, APath, removed](TDownloader* ASender) {
        const QByteArray patch = static_cast<TMemoryDownload*>(ASender)->Data();
        if (FSyncType == StClosing) {
            FIsRuning = false;
            CloseDialogWithCancel();
            RunCloseFlow();
            return;
        }
        FIsRuning = false;
        // The project was closed (or another one opened) while the patch came: its file is
        // left as it is, and nothing is reloaded.
        if (!FProjectManager ||
            !SameProjectPath(CanonicalProjectPath(FProjectManager->FileName), CanonicalProjectPath(APath))) {
            CloseDialogWithCancel();
            return;
        }
        if (patch.size() > MaxDownloadSize || !MergePatch(APath, patch, removed)) {
            CloseDialogWithCancel();
            Message(kSyncMergeError);
            return;
        }
        // Only after the merged file is in place: the mark makes later PreSync calls report this
        // copy as having been in step with the cloud.
        MarkSynced(FProjectId, APath);
        if (FSyncAlarmForm && FSyncType != StRelease)
            FSyncAlarmForm->IsComplete();
        else
            DoPullComplete();
    };
    download->OnFailedProc = [this] { SyncFailed(kSyncNetworkError); };
    download->Start();
}

// The listeners hear that the file was replaced while the state is already SyFinish. The pull data
// is dropped afterwards so that it cannot be applied again, and a release is published only now,
// when file and cloud agree.
void TSyncManager::DoPullComplete()
{
    SetSyncState(SyFinish);
    if (OnPull)
        OnPull();
    if (OnPullProc)
        OnPullProc();
    FPullInfo = TJson();
    FHasPull = false;
    if (FSyncType == StRelease)
        DoRelease(FProjectInfo.ID, nullptr);
}

void TSyncManager::DoPushComplete()
{
    SetSyncState(SyFinish);
    FPushInfo = TJson();
    FHasPush = false;
    // A release continues with publishing. Otherwise FCanClose, set by Clear, tells that a close
    // was waiting for this upload.
    if (FSyncType == StRelease)
        DoRelease(FProjectInfo.ID, nullptr);
    else if (FCanClose)
        RunCloseFlow();
}

void TSyncManager::RunCloseFlow()
{
    FCloseFlowManager->Execute();
}

// Serves two callers: the sync flow passes no SuccessProc, while the cloud list passes one to
// learn the view key. On failure SuccessProc is not called; the open dialog or a message tells the
// user.
void TSyncManager::DoRelease(const QString& ID, const TReleaseSuccessProc& SuccessProc)
{
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/publish")));
    request->AddParameter(QStringLiteral("Token"), Token());
    request->AddParameter(QStringLiteral("ID"), ID);
    request->SuccessProc = [this, SuccessProc](const QString& AText) {
        if (ExpiredSignIn(AText))
            return;
        const TJson reply = SyncReadReply(AText);
        if (!SyncReplySucceeded(reply)) {
            if (FSyncAlarmForm)
                FSyncAlarmForm->IsFault(QStringLiteral("发布失败"));
            else
                Message(QStringLiteral("发布失败"));
            return;
        }
        const QString key = SyncReplyText(reply, "Key");
        const QString url = SyncReplyText(reply, "URL");
        // The list gets its key before the result is shown, so it does not depend on how long that
        // window stays open.
        if (SuccessProc)
            SuccessProc(key, true);
        CloseDialogWithCancel();
        if (ReleaseShower)
            ReleaseShower(key, url);
        else
            TFrm_ReleaseAlert::Show(key, url);
    };
    request->FailProc = [this](THttpError) {
        if (FSyncAlarmForm)
            FSyncAlarmForm->IsFault(QStringLiteral("发布失败"));
        else
            Message(QStringLiteral("发布失败"));
    };
    request->AddFreeNotifySelf(this);
    request->Start();
}

// Counterpart of DoRelease: SuccessProc gets an empty key and false instead of a key and true, so
// one callback can serve both directions. It is not called on failure.
void TSyncManager::UnRelease(const QString& ID, const TReleaseSuccessProc& SuccessProc)
{
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/unpublish")));
    request->AddParameter(QStringLiteral("Token"), Token());
    request->AddParameter(QStringLiteral("ID"), ID);
    request->SuccessProc = [this, SuccessProc](const QString& AText) {
        if (ExpiredSignIn(AText))
            return;
        if (!SyncReplySucceeded(SyncReadReply(AText))) {
            Message(QStringLiteral("未能成功取消发布状态"));
            return;
        }
        if (SuccessProc)
            SuccessProc(QString(), false);
    };
    request->FailProc = [this](THttpError) { Message(QStringLiteral("未能成功取消发布状态")); };
    request->AddFreeNotifySelf(this);
    request->Start();
}

void TSyncManager::Clear(bool IsNeedSave)
{
    // FCanClose is already set when the close question has been dealt with, so a repeated call
    // clears at once and does not start another closing sync.
    if (FCanClose || !FProjectManager || !PageWorker()) {
        DoClear();
        return;
    }
    FCanClose = true;
    // A closing sync needs a saved file, the option switched on and something to send. SyPush is
    // enough by itself, SyChange only together with IsNeedSave. In the other states, SyPull and
    // SyConflict included, the project is cleared without a sync.
    const bool pending = FCurrentProjectSyncState == SyPush || FCurrentProjectSyncState == SyChange;
    if (QFileInfo::exists(FCureentFilePath) && (IsNeedSave || FCurrentProjectSyncState == SyPush) &&
        !FCureentFilePath.isEmpty() && GetAppOption().GetIsPromptSyncWithClose() && pending) {
        Execute(FCureentFilePath, StClosing, IsNeedSave);
        return;
    }
    DoClear();
}

void TSyncManager::ReopenCloseQuestion()
{
    // Makes later handlers treat the flow as an ordinary one, so they no longer go on to the close
    // action. While a sync is running the type stays, since its handlers still depend on it.
    if (FSyncType == StClosing && !FIsRuning)
        FSyncType = StNormal;
}

// Forgets the project but leaves the record lists, the postponed action and FCanClose alone.
// Requests under way are not cancelled, so handlers have to cope with an emptied project, as
// DoPreSyncComplete and DownloadPatch do.
void TSyncManager::DoClear()
{
    if (FCurrentProjectSyncState != SyNone)
        SetSyncState(SyNone);
    FIsRuning = false;
    FCureentFilePath.clear();
    FSyncType = StNormal;
    FPullInfo = TJson();
    FPushInfo = TJson();
    FHasPull = false;
    FHasPush = false;
    FProjectInfo.ID.clear();
    FProjectInfo.Name.clear();
    FProjectInfo.Path.clear();
    FProjectInfo.IndexJson.clear();
    FProjectId.clear();
    FBlock = false;
    FPageworker = nullptr;
    FPageworkerGuard = nullptr;
    FProjectManager = nullptr;
}

// Any doubt counts as absent: no sign-in, a failed transfer, a refusal or an "exist" that is not a
// boolean all give false. AProc may run before this method returns, and it is not called at all
// when an expired sign-in has been handled.
void TSyncManager::CheckExistsInSync(const QString& ATitle, const std::function<void(bool Exist)>& AProc)
{
    const QString token = Token();
    if (token.isEmpty() || !TServiceConfig::IsConfigured()) {
        AProc(false);
        return;
    }
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/exists")));
    request->Method = HmPOST;
    request->AddParameter(QStringLiteral("Token"), token);
    request->AddFormHeader(QStringLiteral("title"), ATitle, FhText);
    request->AddFormHeader(QStringLiteral("projectId"), FProjectId, FhText);
    request->AddFreeNotifySelf(this);
    request->SuccessProc = [this, AProc](const QString& AText) {
        if (ExpiredSignIn(AText))
            return;
        const TJson reply = SyncReadReply(AText);
        const auto exist = reply.is_object() ? reply.find("exist") : reply.end();
        AProc(SyncReplySucceeded(reply) && exist != reply.end() && exist->is_boolean() && exist->get<bool>());
    };
    request->FailProc = [AProc](THttpError) { AProc(false); };
    request->Start();
}

// =======================================================================================
// the cloud list

void TSyncManager::ShowCloudList()
{
    auto* list = new TFrm_CloudList(FMainForm);
    // The list may be destroyed while it is shown, for instance with its parent window; the guard
    // is null then, for the handlers and for the delete below.
    QPointer<TFrm_CloudList> guard(list);
    // Emptied first, so a file downloaded on an earlier visit is not opened again.
    FDownloadedFile.clear();
    list->OnCreateComplete = [guard](const TCloudListSuccessProc& Success, const TCloudProc& Fault) {
        // The busy indicator goes also when the reply can be read neither way.
        TCloudRequest::ListSyncProject(
            Success, Fault, [] { GetProgressIndicator()->Hide(); }, guard.data());
    };
    list->OnStartDownload = [this, guard](const QString& ID, const QString& Name) {
        if (guard)
            DownloadSyncProject(guard, ID, Name);
    };
    list->OnRemoveFromCloud = [this](const QString& Name, const QString& ID,
                                     const TFrm_CloudList::TRemoveSuccessProc& Success,
                                     const TCloudProc& Fault) { RemoveFromCloud(Name, ID, Success, Fault); };
    list->OnRelease = [this](const QString& ID, bool Published, const TFrm_CloudList::TReleaseAnswerProc& Answer) {
        // Published is the present state, so a published project is withdrawn and another one
        // published.
        if (Published)
            UnRelease(ID, Answer);
        else
            DoRelease(ID, Answer);
    };
    const int result = RunModal(list);
    delete guard.data();
    // Only a finished download sets the file name and closes the list with mrOk. The list is
    // already gone when the file is passed on.
    if ((result == mrOk || result == mrYes) && !FDownloadedFile.isEmpty()) {
        const QString file = FDownloadedFile;
        FDownloadedFile.clear();
        DoSyncProjectDownloaded(file);
        // Set once more, because a listener called just before may have changed the state.
        SetSyncState(SyFinish);
    }
}

// An empty result means that the user cancelled. The default suffix completes a name typed without
// one: "shop" becomes "shop.vx".
QString TSyncManager::SelectSavePath(const QString& AName)
{
    if (SavePathChooser)
        return SavePathChooser(AName);
    QFileDialog dialog(FMainForm);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Vantplex Project(*.vx)"));
    dialog.setDefaultSuffix(QStringLiteral("vx"));
    dialog.selectFile(AName);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TSyncManager::DownloadSyncProject(TFrm_CloudList* AList, const QString& ID, const QString& Name)
{
    const QString fileName = SelectSavePath(Name);
    if (fileName.isEmpty())
        return;
    // A project being edited, here or in another instance, is never written over.
    const QString target = CanonicalProjectPath(fileName);
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    IProjectService* projects = instances ? instances->ProjectService() : nullptr;
    const bool openHere = FProjectManager && !FProjectManager->FileName.isEmpty() &&
        SameProjectPath(CanonicalProjectPath(FProjectManager->FileName), target);
    if (openHere || (projects && projects->IsProjectOpened(target))) {
        Message(QStringLiteral("项目\"%1\"已经打开正在编辑，请先关闭此项目或选择其它位置保存。")
                    .arg(QFileInfo(fileName).completeBaseName()));
        return;
    }
    QPointer<TFrm_CloudList> list(AList);
    // Puts the list back into its idle look after a failure, and does nothing once the list is
    // gone.
    const auto stop = [list] {
        if (!list)
            return;
        list->Progress(0);
        list->SetProgressBarVisible(false);
        list->SetIsRuning(false);
    };
    list->SetIsRuning(true);
    list->SetProgressBarVisible(true);
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/download")));
    request->AddParameter(QStringLiteral("Token"), Token());
    request->AddParameter(QStringLiteral("ID"), ID);
    // Tied to the list, not to the manager: when the list is closed and deleted, the request goes
    // with it and its handlers do not run.
    request->AddFreeNotifySelf(AList);
    request->SuccessProc = [this, list, stop, fileName, Name](const QString& AText) {
        if (ExpiredSignIn(AText)) {
            stop();
            return;
        }
        const TJson reply = SyncReadReply(AText);
        const QString url = SyncReplyText(reply, "URL");
        if (!SyncReplySucceeded(reply) || !SyncIsWebAddress(url)) {
            stop();
            Message(QStringLiteral("云项目下载失败。"));
            return;
        }
        auto* download = new TMemoryDownload(nullptr, url);
        // A body past the limit fails the download as it arrives.
        download->MaxSize = MaxDownloadSize;
        download->AddFreeNotifySelf(list.data());
        download->OnProgress = [list](TDownloader*, int APercent, qint64) {
            // Stretches 0 to 100 slightly so that the bar moves at once: 0 gives about 1, 50 about
            // 50.5 and 100 exactly 100.
            if (list)
                list->Progress((APercent + 1) / 1.01);
        };
        download->OnComplete = [this, list, stop, fileName, Name](TDownloader* ASender) {
            const QByteArray bytes = static_cast<TMemoryDownload*>(ASender)->Data();
            try {
                // Checked before writing, so a file that already exists at the chosen place is not
                // replaced by something that is no project.
                if (bytes.size() > MaxDownloadSize || !TProjectManager::ValidateFileFormat(bytes))
                    throw TVantException(QStringLiteral("not a project archive"));
                SaveFileSafely(fileName, bytes);
            } catch (const std::exception& e) {
                TVantLogger::Submit(QStringLiteral("TSyncManager.DownloadSyncProject"), QString::fromUtf8(e.what()));
                stop();
                Message(kSyncNetworkError);
                return;
            }
            FSyncRecordManager->Insert(Name);
            QString projectId;
            try {
                SyncReadProjectNames(bytes, nullptr, &projectId);
            } catch (const std::exception&) {
                // validated above; a copy without an id is simply not recorded
            }
            // The new file equals the cloud's version, so it counts as in step from the start.
            // With an empty ID this does nothing.
            MarkSynced(projectId, fileName);
            // Has to be set before done(), because ShowCloudList reads it as soon as the dialog
            // returns.
            FDownloadedFile = fileName;
            if (list) {
                list->SetIsRuning(false);
                list->done(mrOk);
            }
        };
        download->OnFailedProc = [this, stop] {
            stop();
            Message(kSyncNetworkError);
        };
        download->Start();
    };
    request->FailProc = [this, stop](THttpError) {
        stop();
        Message(QStringLiteral("云项目下载失败。"));
    };
    request->Start();
}

void TSyncManager::RemoveFromCloud(const QString& Name, const QString& ID,
                                   const std::function<void(const QString&)>& Success,
                                   const std::function<void()>& Fault)
{
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/sync/delete")));
    request->AddParameter(QStringLiteral("ID"), ID);
    request->AddParameter(QStringLiteral("Token"), Token());
    // Tied to the manager, not to the list, so the records are brought up to date even when the
    // list is closed before the answer comes.
    request->AddFreeNotifySelf(this);
    request->SuccessProc = [this, Name, ID, Success, Fault](const QString& AText) {
        if (ExpiredSignIn(AText)) {
            // The sign-in is being handled already, but the list still has to hear that the
            // deletion did not take place.
            if (Fault)
                Fault();
            return;
        }
        const TJson reply = SyncReadReply(AText);
        if (!SyncReplySucceeded(reply)) {
            Message(QStringLiteral("删除云项目失败。\r\n") + SyncReplyText(reply, "message"));
            if (Fault)
                Fault();
            return;
        }
        FSyncRecordManager->Remove(Name);
        // Copies of it were in step with a cloud copy that is gone.
        if (!ID.isEmpty())
            FSyncedCopies->RemoveStartingWith(ID + QLatin1Char(' '));
        // If the deleted project is the open one, its local file stays. With SyNone, Clear finds
        // nothing pending and closes it without a sync.
        if (FProjectManager && FProjectManager->GetName() == Name)
            SetSyncState(SyNone);
        if (Success)
            Success(ID);
    };
    request->FailProc = [this, Fault](THttpError) {
        Message(QStringLiteral("删除云项目失败。"));
        if (Fault)
            Fault();
    };
    request->Start();
}

// The state is SyFinish before the listeners are told of the file, so they already find the
// downloaded project marked as in step.
void TSyncManager::DoSyncProjectDownloaded(const QString& AFileName)
{
    SetSyncState(SyFinish);
    if (OnSyncProjectDownload)
        OnSyncProjectDownload(AFileName);
    if (OnSyncProjectDownloadProc)
        OnSyncProjectDownloadProc(AFileName);
}
