/*
 * Lists the signed-in user's web projects, asks for a chosen project's package address and has the
 * package converted to a local file. Both service calls go through one pipeline: build the
 * request, start it, let a reader function parse the reply, then call either the success or the
 * fault handler. Conversion reports back through callbacks that hold guarded pointers, since the
 * dialog or the manager may be gone by then. FZipFileName and FOpenNow carry the outcome from the
 * finished conversion to ShowRemoteProjectList, which reads them only after its dialog has closed.
 */
#include "services/webimport/RemoteProjectManager.h"

#include <QUrl>

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "foundation/core/SysUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/JsonUtils.h"
#include "services/ServiceConfig.h"
#include "services/UserManager.h"
#include "services/webimport/ConvertUtil.h"
#include "services/webimport/FormRemoteProjectList.h"

namespace {

// Reads a field as text whatever its JSON type: a missing or null field gives an empty string, and
// a number is written out, so both "id": 42 and "id": "42" give "42".
QString RemoteJsonText(const TJson& AObject, const char* AName)
{
    const auto found = AObject.find(AName);
    if (found == AObject.end() || found->is_null())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
}

// The reply as a JSON object; false (with the network message) for anything else, and
// false with the reply's message for a code other than 0.
bool ReadRemoteReply(const QString& AText, TJson& AReply, QString& AMessage)
{
    AMessage.clear();
    try {
        AReply = ParseJsonText(AText.toStdString());
    } catch (const std::exception&) {
        AMessage = KRemoteNetworkError;
        return false;
    }
    if (!AReply.is_object()) {
        AMessage = KRemoteNetworkError;
        return false;
    }
    const auto code = AReply.find("code");
    // Success needs an integer 0. A missing code or the string "0" counts as a refusal, and
    // without a message it ends in the network text because there is no number to explain.
    if (code == AReply.end() || !code->is_number_integer() || code->get<qint64>() != 0) {
        AMessage = RemoteJsonText(AReply, "message").trimmed();
        // A refusal without a message still says something (an empty message is kept for
        // the expired sign-in, which brings the sign-in dialog instead).
        if (AMessage.isEmpty())
            AMessage = code != AReply.end() && code->is_number_integer()
                ? TUserManager::RefusedText(AMessage, code->get<qint64>())
                : KRemoteNetworkError;
        return false;
    }
    return true;
}

// The waiting object may be any QObject; a null pointer or another class gives null, so callers
// test the result before touching the dialog.
TFrm_RemoteProjectList* RemoteListDialog(QObject* ASender)
{
    return qobject_cast<TFrm_RemoteProjectList*>(ASender);
}

// A GET of the service for the signed-in user; false (nothing started) without one.
THttpRequest* NewRemoteRequest(const QString& APath, QObject* AWaiting)
{
    TUserManager* users = GetUserManager();
    if (!TServiceConfig::IsConfigured() || !users->CurrentUser())
        return nullptr;
    auto* request = new THttpRequest(TServiceConfig::WebServiceURL() + APath);
    request->Method = HmGET;
    request->AddParameter(QStringLiteral("Token"), users->CurrentUser()->SID());
    if (AWaiting)
        request->AddFreeNotifySelf(AWaiting);
    return request;
}

// Starts ARequest (none: fails at once with the network text). A reply AReader reads goes
// to ASuccess, a refusal or an unreadable reply to AFault with its message; nothing a
// handler raises reaches the event loop.
template <typename TValue>
void StartRemoteRequest(THttpRequest* ARequest, bool (*AReader)(const QString&, TValue&, QString&),
                        const std::function<void(const TValue&)>& ASuccess, const TRemoteTextProc& AFault)
{
    // NewRemoteRequest signals "not configured or not signed in" by null, and the fault handler
    // then runs before this call returns.
    if (!ARequest) {
        if (AFault)
            AFault(KRemoteNetworkError);
        return;
    }
    // The handlers are captured by value because the reply arrives after this function has
    // returned and its reference parameters are gone.
    ARequest->SuccessProc = [AReader, ASuccess, AFault](const QString& AText) {
        try {
            TValue value;
            QString message;
            if (AReader(AText, value, message)) {
                if (ASuccess)
                    ASuccess(value);
                return;
            }
            // A refused token: the sign-in dialog follows the fault, and the action can
            // run again once the user has signed in.
            const bool expired = GetUserManager()->RecoverExpiredSignIn(AText);
            if (AFault)
                AFault(expired ? QString() : message);
        } catch (const std::exception&) {
        }
    };
    ARequest->FailProc = [AFault](THttpError) {
        try {
            if (AFault)
                AFault(KRemoteNetworkError);
        } catch (const std::exception&) {
        }
    };
    ARequest->Start();
}

} // namespace

TRemoteProjectManager::TRemoteProjectManager(QObject* AOwner) : QObject(AOwner)
{
}

TRemoteProjectManager::~TRemoteProjectManager() = default;

bool TRemoteProjectManager::ReadProjectList(const QString& AText, TRemoteProjectList& AList, QString& AMessage)
{
    AList.clear();
    TJson reply;
    if (!ReadRemoteReply(AText, reply, AMessage))
        return false;
    const auto projects = reply.find("projects");
    // A good reply without a projects array is a success with an empty list, not a fault.
    if (projects == reply.end() || !projects->is_array())
        return true;
    for (const TJson& entry : *projects) {
        if (!entry.is_object())
            continue;
        AList << TRemoteProject{RemoteJsonText(entry, "id"), RemoteJsonText(entry, "name")};
    }
    return true;
}

bool TRemoteProjectManager::ReadPackageAddress(const QString& AText, QString& AURL, QString& AMessage)
{
    AURL.clear();
    TJson reply;
    if (!ReadRemoteReply(AText, reply, AMessage))
        return false;
    // A reply without a URL still succeeds, so the success handler can receive an empty address.
    AURL = RemoteJsonText(reply, "URL");
    return true;
}

void TRemoteProjectManager::ShowRemoteProjectList(const QString& CurrentOpenFilename)
{
    // Cleared before the dialog runs, so that a yes given in an earlier session cannot open the
    // old file again when this dialog is simply closed.
    FOpenNow = false;
    TFrm_RemoteProjectList dialog(GetApplicationMainForm());
    dialog.SetRemoteProjectManager(this);
    dialog.SetCurrentOpenFilename(CurrentOpenFilename);
    if (OnRunDialog)
        OnRunDialog(dialog);
    else
        dialog.exec();
    if (FOpenNow && OnComplete) {
        // The handler is called through a copy, so it stays alive even if it replaces OnComplete
        // while running.
        const auto proc = OnComplete;
        proc(FZipFileName);
    }
}

void TRemoteProjectManager::LoadMyRemoteProjectList(QObject* AObject, const TRemoteListSuccessProc& ASuccess,
                                                    const TRemoteTextProc& AFault)
{
    StartRemoteRequest<TRemoteProjectList>(NewRemoteRequest(QStringLiteral("/project/myProjects"), AObject),
                                           &TRemoteProjectManager::ReadProjectList, ASuccess, AFault);
}

void TRemoteProjectManager::GetRemoteProjectPath(QObject* Sender, const TRemoteProject& ARemoteProject,
                                                 const TRemoteTextProc& ASuccess, const TRemoteTextProc& AFault)
{
    THttpRequest* request = NewRemoteRequest(QStringLiteral("/project/packageVX"), Sender);
    // The parameter must be added before StartRemoteRequest sends the request. A null request is
    // passed on as it is, so its failure is reported in one place.
    if (request)
        request->AddParameter(QStringLiteral("projectId"), ARemoteProject.ID);
    StartRemoteRequest<QString>(request, &TRemoteProjectManager::ReadPackageAddress, ASuccess, AFault);
}

void TRemoteProjectManager::DoConvert(QObject* Sender, const QString& AURL, const QString& AFileName,
                                      const QString& ProjectID)
{
    // Forgets the previous result, so a failed run leaves no file name behind.
    FZipFileName.clear();
    // The converter belongs to the waiting dialog: closing it stops the run.
    auto* convert = new TConvertUtil(QStringLiteral("1.3"), QStringLiteral("2.5"), Sender);
    // The callbacks run later, so they hold guarded pointers that turn null when the dialog or
    // this manager is destroyed.
    QPointer<QObject> sender(Sender);
    QPointer<TRemoteProjectManager> self(this);
    convert->OnProgress = [sender](int AValue, int ATotal) {
        if (TFrm_RemoteProjectList* dialog = RemoteListDialog(sender.data()))
            dialog->SetProgress(AValue, ATotal);
    };
    convert->OnError = [sender](const QString& AMessage) {
        // Makes the dialog usable for another try; the message is shown even when the dialog is
        // gone.
        if (TFrm_RemoteProjectList* dialog = RemoteListDialog(sender.data())) {
            dialog->SetBtnIsEnabled(true);
            dialog->SetProgress(0, 100);
        }
        GetProgressIndicator()->Hide();
        TAlert::Ok(AMessage, QStringLiteral("错误"));
    };
    convert->OnCompleted = [self, sender](const QString& AFileName) {
        if (!self)
            return;
        self->FZipFileName = AFileName;
        self->AskOpenConverted(sender.data());
    };
    convert->OpenRemoteProject(AURL, AFileName, ProjectID);
}

void TRemoteProjectManager::AskOpenConverted(QObject* Sender)
{
    QPointer<QObject> sender(Sender);
    GetProgressIndicator()->Hide();
    FOpenNow = false;
    if (FZipFileName.isEmpty())
        return;
    // The question is modal and events run while it is open, so the dialog is looked up only after
    // the answer.
    TAlert::YesNo(QStringLiteral("项目") + FZipFileName + QStringLiteral("已下载完成，是否要立即打开?"),
                  QStringLiteral("提示"));
    const bool open = TAlert::LastModalResult == mrYes;
    TFrm_RemoteProjectList* dialog = RemoteListDialog(sender.data());
    if (dialog) {
        dialog->SetBtnIsEnabled(true);
        dialog->SetProgress(0, 100);
    }
    if (!open)
        return;
    // Set before the dialog is closed: done() ends the wait in ShowRemoteProjectList, which then
    // tests this flag and hands the file to OnComplete. The mrCancel result plays no part in that
    // decision.
    FOpenNow = true;
    if (dialog)
        dialog->done(mrCancel);
}

QString TRemoteProjectManager::OnLineAddress(const QString& ProjectID)
{
    const QString site = TServiceConfig::WebSiteURL();
    if (site.isEmpty())
        return QString();
    // The id is percent-encoded so that it stays one query value: "a&b" becomes "a%26b" instead of
    // starting a second parameter. The encoded bytes are plain ASCII, so reading them as Latin-1
    // loses nothing.
    return site + QStringLiteral("/redirect/project?projectId=") +
        QString::fromLatin1(QUrl::toPercentEncoding(ProjectID));
}

void TRemoteProjectManager::CheckOnLine(const QString& ProjectID)
{
    const QString address = OnLineAddress(ProjectID);
    // Without a configured site the address is empty and no browser is opened.
    if (!address.isEmpty())
        OpenExternalLink(address);
}
