/*
 * Holds the current user and moves it between the local profile, the service and the sign-in
 * dialogs. Startup restores the last user offline and then has the service confirm the saved
 * token. SetCurrentUser saves and announces a confirmed sign-in or a sign-out. Requests answer
 * later, so they remember FUserSerial, which grows at each sign-out, and drop an answer meant for
 * a user who has left. Without a configured service no request is sent, and no profile is created
 * at construction.
 */
#include "services/UserManager.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "foundation/bus/MessageCenter.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/presenter/MVPUtils.h"
#include "services/DesText.h"
#include "services/ServiceConfig.h"

namespace {

TUserManager* GUserManager = nullptr;

// Three separate bounds: the bytes downloaded, the side of the picture kept, and the memory that
// decoding may take.
const qint64 MaxAvatarBytes = 2 * 1024 * 1024;
const int MaxAvatarSide = 1024;
const int AvatarAllocationLimitMb = 16;

QString ParseErrorText()
{
    return QStringLiteral("数据解析异常");
}

QString RegisterNetworkErrorText()
{
    return QStringLiteral("网络无法连接！\r\n\r\n请检查网络是否畅通。如果你安装了防火墙软件，请关闭后重试。");
}

// The code and message of a service reply; false when the reply is not a JSON object.
bool ReadReply(const QString& AText, int& ACode, QString& AMessage)
{
    try {
        const TJson reply = ParseJsonText(AText.toStdString());
        if (!reply.is_object())
            return false;
        // A reply without a code counts as success, while a code that is not an integer makes the
        // whole reply unreadable.
        ACode = 0;
        const auto code = reply.find("code");
        if (code != reply.end()) {
            if (!code->is_number_integer())
                return false;
            ACode = code->get<int>();
        }
        const auto message = reply.find("message");
        // A missing message, or one that is not a string, reads as empty; the callers then put
        // their own text in its place.
        AMessage = message != reply.end() && message->is_string() ? QString::fromStdString(message->get<std::string>())
                                                                  : QString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What a reply carrying a user record gave: nothing readable, a refusal (its code and
// message), or the record read into ARecord.
enum class TUserReply { Unreadable, Refused, Read };

TUserReply ReadUserReply(const QString& AText, TUserInfo& ARecord, bool AKeepToken, int& ACode, QString& AMessage)
{
    if (!ReadReply(AText, ACode, AMessage))
        return TUserReply::Unreadable;
    // The code is examined before the record is parsed, so a refusal leaves ARecord untouched.
    if (ACode != 0)
        return TUserReply::Refused;
    try {
        TUserInfo::ParseWebSource(AText, ARecord, AKeepToken);
    } catch (const std::exception&) {
        return TUserReply::Unreadable;
    }
    return TUserReply::Read;
}

// A picture of the service decoded within bounds; null when it is not one.
QImage DecodeAvatar(const QByteArray& AData)
{
    if (AData.isEmpty() || AData.size() > MaxAvatarBytes)
        return QImage();
    QBuffer buffer;
    buffer.setData(AData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the picture's header, so an oversized picture is refused before its
    // pixels are decoded. Sides up to 4096 pass here and are scaled down afterwards. A picture
    // whose size cannot be told in advance is refused as well.
    const QSize size = reader.size();
    // Its own bound is checked here: the decoders' limit is one value of the whole process,
    // which pictures decoded on other threads read meanwhile.
    if (!size.isValid() || size.width() > 4 * MaxAvatarSide || size.height() > 4 * MaxAvatarSide ||
        PictureBeyondLimit(size, qint64(AvatarAllocationLimitMb) << 20))
        return QImage();
    QImage picture = reader.read();
    if (picture.isNull())
        return picture;
    // The proportions are kept: 2048 x 1024 becomes 1024 x 512.
    if (picture.width() > MaxAvatarSide || picture.height() > MaxAvatarSide)
        picture = picture.scaled(MaxAvatarSide, MaxAvatarSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// A memory buffer that takes at most MaxAvatarBytes: the write past that fails, which
// ends the transfer, whatever length the server announced (or left out).
class TBoundedBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char* AData, qint64 ALength) override
    {
        // The limit is 2097152 bytes. At position 2097000 a write of 200 bytes is refused whole,
        // while one that ends exactly at the limit still passes.
        if (pos() + ALength > MaxAvatarBytes)
            return -1;
        return QBuffer::writeData(AData, ALength);
    }
};

// The avatar's download, kept within MaxAvatarBytes while it arrives.
class TAvatarDownload : public TMemoryDownload {
public:
    using TMemoryDownload::TMemoryDownload;
    // The worker is stopped while this class is still intact; once the derived part is gone, a
    // call to CreateStream would no longer reach the override below.
    ~TAvatarDownload() override { StopWorker(); }

protected:
    std::unique_ptr<QIODevice> CreateStream() override
    {
        auto buffer = std::make_unique<TBoundedBuffer>();
        buffer->open(QIODevice::ReadWrite);
        return buffer;
    }
};

QImage PictureResource(const char* AName)
{
    const QImage* picture = TResourceManager::GetPicRes(QString::fromLatin1(AName));
    return picture ? *picture : QImage();
}

} // namespace

// Codes not listed here fold into LhOther. A request that fails in transport has no code to map,
// and LoginRequest then passes LhNetworkError itself.
TLoginHttpCode GetLoginHttpCode(int ACode)
{
    switch (ACode) {
    case 0:
        return LhSuccess;
    case -1:
        return LhNetworkError;
    case 1001:
        return LhCode1001;
    case 1002:
        return LhCode1002;
    case 1003:
        return LhCode1003;
    default:
        return LhOther;
    }
}

QString TUserManager::NetworkErrorText()
{
    return QStringLiteral("网络连接异常！");
}

TUserManager::TUserManager(QObject* AOwner, const QString& AProfileFile) : QObject(AOwner)
{
    // FUserProfile stays null without a service, which is why the methods that use it test it
    // first. The decision is made once, at construction.
    if (TServiceConfig::IsConfigured())
        FUserProfile = TUserProfile::CreateProfile(AProfileFile);
    // A single shot of 100 ms separates a refused saved token from the sign-in dialog that
    // follows, so the dialog does not open inside the reply's handler.
    FTimer = new TClockTimer(this);
    FTimer->setInterval(100);
    FTimer->setSingleShot(true);
    connect(FTimer, &TClockTimer::timeout, this, [this] { OnlineLoginTimer(); });
    ResetLoginModeSetting();
    FLastUserInfo = std::make_unique<TUserInfo>();
}

TUserManager::~TUserManager()
{
    // The download's handlers hold this object, so it is cancelled before anything else is taken
    // down.
    if (auto* downloader = qobject_cast<TBaseRequest*>(FDownloader.data()))
        downloader->Cancel();
    if (FCurrentUser)
        SaveUser(*FCurrentUser);
    // Comes after SaveUser, so that the profile written out contains the current user's latest
    // state.
    SaveProfile();
    if (GetUserAccess() == this)
        SetUserAccess(nullptr);
    if (GUserManager == this)
        GUserManager = nullptr;
}

QString TUserManager::ServiceURL(const QString& APath) const
{
    return TServiceConfig::WebServiceURL() + APath;
}

void TUserManager::SaveUser(TUserInfo& AUser)
{
    if (FUserProfile)
        AUser.SaveToLocal(*FUserProfile);
}

void TUserManager::SaveProfile()
{
    if (FUserProfile)
        FUserProfile->Save();
}

// Works in steps that build on each other: the last user's e-mail, the saved record for it, an
// offline sign-in from that record, and finally the check with the service.
void TUserManager::Startup()
{
    if (!FUserProfile)
        return;
    try {
        // An e-mail that cannot be decrypted leaves FLastUserInfo empty, and the start goes on as
        // if nobody had signed in before.
        FLastUserInfo->SetEmail(TUserInfo::DecryptText(FUserProfile->LastUser()));
    } catch (const std::exception&) {
    }
    LoadLastUserInfo();
    LoginFromProfile();
    if (FCurrentUser)
        OnlineLogin();
}

// Replaces the bare e-mail in FLastUserInfo with the first saved record that has the same e-mail
// and credentials. If none matches, the e-mail stays as it is.
void TUserManager::LoadLastUserInfo()
{
    if (!FUserProfile || FLastUserInfo->Email().isEmpty())
        return;
    for (const TJson& entry : FUserProfile->Users()) {
        TUserInfo scratch;
        scratch.LoadFormLocal(entry);
        if (scratch.HasCredentials() && scratch.Email() == FLastUserInfo->Email()) {
            FLastUserInfo->Assign(scratch);
            return;
        }
    }
}

// Signs in from the profile without asking the service, and only while there is no user or one of
// status None. The OfflineLogin status it sets is what makes CheckCurrentUser start the online
// check later.
void TUserManager::LoginFromProfile()
{
    if (!FUserProfile || (FCurrentUser && FCurrentUser->UserStatus() != TUserStatus::None))
        return;
    const QString last = FLastUserInfo->Email();
    if (last.isEmpty())
        return;
    for (const TJson& entry : FUserProfile->Users()) {
        TUserInfo scratch;
        scratch.LoadFormLocal(entry);
        if (scratch.HasCredentials() && scratch.Email() == last) {
            if (!FCurrentUser)
                FCurrentUser = std::make_unique<TUserInfo>();
            FCurrentUser->Assign(scratch);
            FCurrentUser->SetUserStatus(TUserStatus::OfflineLogin);
            NotifyChange(SignedIn);
            return;
        }
    }
}

void TUserManager::OnlineLogin()
{
    if (!FCurrentUser || !TServiceConfig::IsConfigured())
        return;
    // Leaving the OfflineLogin status at once keeps CheckCurrentUser from starting a second check
    // while this one is under way.
    FCurrentUser->SetUserStatus(TUserStatus::OnlineLoging);
    FIsOnlineLoging = true;
    // Both are remembered because they reveal different changes: the serial a sign-out, the token
    // a new sign-in that replaced the record without one.
    const quint64 serial = FUserSerial;
    const QString token = FCurrentUser->SID();
    // The saved token is confirmed; no password is kept to sign in with.
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/user/userinfo")));
    request->Method = HmGET;
    request->AddParameter(QStringLiteral("Token"), FCurrentUser->SID());
    request->AddFreeNotifySelf(this);
    request->SuccessProc = [this, serial, token](const QString& AText) {
        FIsOnlineLoging = false;
        // Signed in again meanwhile (a new token): this answer is about the old one.
        if (serial != FUserSerial || !FCurrentUser || FCurrentUser->SID() != token)
            return;
        int code = 0;
        QString message;
        const TUserReply reply = ReadUserReply(AText, *FCurrentUser, true, code, message);
        // An unreadable answer signs the user out. A refusal keeps the record for now and leaves
        // the next step to the timer.
        if (reply == TUserReply::Unreadable) {
            SetCurrentUser(nullptr);
            return;
        }
        if (reply == TUserReply::Refused) {
            FCurrentUser->SetUserStatus(TUserStatus::OfflineLoginError);
            // The timer leads to OnlineLoginTimer, which signs the user out and opens the dialog.
            // A reply with code −1 maps to LhNetworkError and does not start it.
            if (GetLoginHttpCode(code) != LhNetworkError)
                FTimer->start();
            return;
        }
        FCurrentUser->SetRandCount(0);
        FCurrentUser->SetUserStatus(TUserStatus::OnlineLogin);
        // Passing the current record itself skips the copy and the sign-out notice, but still
        // saves it and announces the sign-in.
        SetCurrentUser(FCurrentUser.get());
    };
    // With no connection the user stays: CheckCurrentUser goes by the e-mail and still counts the
    // user as signed in.
    request->FailProc = [this, serial](THttpError) {
        FIsOnlineLoging = false;
        if (serial != FUserSerial || !FCurrentUser)
            return;
        FCurrentUser->SetUserStatus(TUserStatus::OfflineLoginError);
    };
    request->Start();
}

// A blank message is replaced by a text with the code: code 1009 gives "登录失败（错误代码：1009）".
QString TUserManager::LoginRefusedText(const QString& AMessage, int ACode)
{
    if (!AMessage.trimmed().isEmpty())
        return AMessage;
    return QStringLiteral("登录失败（错误代码：%1）").arg(ACode);
}

QString TUserManager::RefusedText(const QString& AMessage, qint64 ACode)
{
    if (!AMessage.trimmed().isEmpty())
        return AMessage;
    return QStringLiteral("操作未能完成（错误代码：%1）").arg(ACode);
}

// Folds a reply into one number by ReadReply's rules: 0 when the code is missing, −1 when the
// reply is not a JSON object or its code is not an integer.
int TUserManager::ReplyCode(const QString& AText)
{
    try {
        const TJson reply = ParseJsonText(AText.toStdString());
        if (!reply.is_object())
            return -1;
        const auto code = reply.find("code");
        if (code == reply.end())
            return 0;
        return code->is_number_integer() ? code->get<int>() : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// Returns before any dialog opens. True says only that a new sign-in is queued; SignInAgain may
// still decline it if another dialog is open by then.
bool TUserManager::RecoverExpiredSignIn(const QString& AReplyText)
{
    if (ReplyCode(AReplyText) != ExpiredSignInCode)
        return false;
    // The handler that read the reply ends first (its dialogs close), then the sign-in.
    QTimer::singleShot(0, this, [this] { SignInAgain(); });
    return true;
}

// AAfter, when given, is called once: with false if no dialog may open now or the user left it,
// with true if a new token was obtained. Login returns only after the dialog has been answered, so
// the result is known here.
void TUserManager::SignInAgain(const std::function<void(bool SignedIn)>& AAfter)
{
    // One sign-in dialog at a time: one is open already, or the start's refused token is
    // about to open its own.
    if (FSigningInAgain || FLoginDialogShowing || FTimer->isActive() || !TServiceConfig::IsConfigured()) {
        if (AAfter)
            AAfter(false);
        return;
    }
    FSigningInAgain = true;
    // Lowers the flag on every way out, an exception included; a flag left raised would block all
    // later attempts.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FSigningInAgain};
    const QString before = FCurrentUser ? FCurrentUser->SID() : QString();
    ResetLoginModeSetting();
    // Leaving this dialog is a plain answer: no question before it closes.
    FLoginSetting.IsCloseBeforeAlert = false;
    // The user who was signed in stays so while the dialog is open: leaving it changes
    // nothing; signing in replaces the refused token.
    bool signedIn = false;
    Login([&signedIn] { signedIn = true; });
    // Login also reports success when the user who was already signed in is still there, so only a
    // changed token proves a new sign-in.
    signedIn = signedIn && FCurrentUser && FCurrentUser->SID() != before;
    if (AAfter)
        AAfter(signedIn);
}

void TUserManager::OnlineLoginTimer()
{
    FTimer->stop();
    // A sign-in dialog is open (a token refused elsewhere): the user answers it first.
    if (FLoginDialogShowing) {
        // Tries again every 100 ms until the open dialog is gone.
        FTimer->start();
        return;
    }
    // Signed in again through that dialog: the refused token is gone.
    if (FCurrentUser && FCurrentUser->UserStatus() == TUserStatus::OnlineLogin)
        return;
    // The refused user is signed out before the dialog opens, so leaving it means going on without
    // a user, and OnQuit is called. SignInAgain, by contrast, keeps the user.
    SetCurrentUser(nullptr);
    ResetLoginModeSetting();
    Login({}, [this] {
        if (OnQuit)
            OnQuit();
    });
}

// Null signs the current user out. A record other than the current one is copied in, after the
// user it replaces has been saved and announced as signed out. The current record itself is only
// saved and announced again. The caller keeps ownership of AUser, and the profile is written in
// each case.
void TUserManager::SetCurrentUser(const TUserInfo* AUser)
{
    if (AUser) {
        if (FCurrentUser && FCurrentUser.get() != AUser) {
            SaveUser(*FCurrentUser);
            NotifyChange(SignedOut);
        }
        if (!FCurrentUser)
            FCurrentUser = std::make_unique<TUserInfo>();
        if (FCurrentUser.get() != AUser)
            FCurrentUser->Assign(*AUser);
        // The password served one request; it is never kept.
        FCurrentUser->SetPassword(QString());
        SaveUser(*FCurrentUser);
        FLastUserInfo->Assign(*FCurrentUser);
        if (FUserProfile) {
            // If the e-mail cannot be encrypted, the profile keeps its earlier last user and the
            // sign-in continues.
            try {
                FUserProfile->SetLastUser(TUserInfo::EncryptText(FCurrentUser->Email()));
            } catch (const std::exception&) {
            }
        }
        // Without a local avatar file, which includes an empty path, the default picture stands in
        // until the download has finished.
        if (!QFileInfo(FCurrentUser->AvatarLocalPath()).isFile()) {
            FCurrentUser->SetAvaterBitmap(GetDefaultAvatar());
            RefreshUserAvatar();
        }
        NotifyChange(SignedIn);
        GetMessageCenter()->SendMessage(msgMultiInstanceUserLoginState, true);
    } else if (FCurrentUser) {
        SaveUser(*FCurrentUser);
        // Announced while the record still exists, so a handler can read who is leaving.
        NotifyChange(SignedOut);
        FCurrentUser.reset();
        // Answers to requests begun for this user now find another serial and are dropped.
        ++FUserSerial;
        GetMessageCenter()->SendMessage(msgMultiInstanceUserLoginState, false);
    }
    SaveProfile();
}

// The single callback runs before the observers, who receive the status in a message.
// NotifyAvatarChange sends them a null message instead, so an observer has to test the pointer.
void TUserManager::NotifyChange(TLoginStatus AStatus)
{
    if (OnLoginStateChange)
        OnLoginStateChange(AStatus);
    TUserMessage message(AStatus);
    TVantObservers::GetObservers(this)->Notify(&message);
}

void TUserManager::NotifyAvatarChange()
{
    if (OnAvatarChange)
        OnAvatarChange();
    TVantObservers::GetObservers(this)->Notify(nullptr);
}

bool TUserManager::IsUserSignedIn()
{
    // Asks without any dialog, yet it may start the online check for a user restored from the
    // profile.
    return CheckLogin(false);
}

QString TUserManager::SignedInEmail()
{
    return CheckLogin(false) && FCurrentUser ? FCurrentUser->Email() : QString();
}

bool TUserManager::CheckLogin(bool IsAlert)
{
    if (!TServiceConfig::IsConfigured()) {
        // Without a service only a user set in memory counts (no dialog, no request).
        return FCurrentUser && !FCurrentUser->Email().isEmpty();
    }
    // The last user is checked first. If there is none and no alert is wanted, the answer is false
    // and the current user is not examined.
    return CheckLastUser(IsAlert) && CheckCurrentUser(true, IsAlert);
}

bool TUserManager::CheckLastUser(bool IsAlert)
{
    if (!FLastUserInfo->Email().isEmpty())
        return true;
    if (IsAlert) {
        ShowWelcome(WtWelcome);
        // The welcome dialog has had its chance to sign somebody in, so the result is read without
        // prompting again.
        return CheckCurrentUser(false, false);
    }
    return false;
}

// A user with an e-mail counts as signed in even while the service has yet to confirm the token.
// Otherwise the dialog opens at most once, because the call after it passes Prompt as false.
bool TUserManager::CheckCurrentUser(bool Prompt, bool IsAlert)
{
    if (FCurrentUser && !FCurrentUser->Email().isEmpty()) {
        if (FCurrentUser->UserStatus() == TUserStatus::OfflineLogin)
            OnlineLogin();
        return true;
    }
    if (Prompt && IsAlert) {
        ResetLoginModeSetting();
        Login();
        return CheckCurrentUser(false, IsAlert);
    }
    return false;
}

// Runs the dialog to its end and then exactly one of the two callbacks, if given. Success needs
// both a handled dialog and a current user with an e-mail. When no service is configured it
// returns without calling either.
void TUserManager::Login(const std::function<void()>& ASuccess, const std::function<void()>& AFailure)
{
    if (!TServiceConfig::IsConfigured())
        return;
    bool registered = false;
    const bool handled = ShowLoginDialog(&registered);
    if (handled && CheckCurrentUser(false, false)) {
        if (ASuccess)
            ASuccess();
        if (registered && FLoginSetting.RegisterCompleteAlert)
            ShowWelcome(WtStartUse);
        if (OnNewRegisterUser)
            OnNewRegisterUser(FCurrentUser.get());
    } else if (AFailure) {
        AFailure();
    }
}

// Opens the same dialog as Login; the panel it starts on depends on
// FLoginSetting.ShowRegisterPanel.
void TUserManager::RegisterUsers(const std::function<void()>& ASuccess, const std::function<void()>& AFailure)
{
    Login(ASuccess, AFailure);
}

void TUserManager::Logout()
{
    // The answer starts as no, so the user is signed out only if an OnBeforeLogout handler sets it
    // to true.
    bool canLogout = false;
    if (OnBeforeLogout)
        OnBeforeLogout(canLogout);
    if (!canLogout || !FCurrentUser)
        return;
    NotifyChange(SignedOut);
    // Must come before SetCurrentUser, which saves the record: the profile then receives the
    // cleared one.
    FCurrentUser->ClearKeepEmail();
    SetCurrentUser(nullptr);
    if (FUserInfoPresenter)
        FUserInfoPresenter->CloseView();
    if (OnAfterLogout)
        OnAfterLogout();
}

// ARecord is both the source of the credentials and the target of the reply, and it is held by
// pointer. A record owned by the caller must therefore exist until the request has ended.
void TUserManager::LoginRequest(QObject* AOwner, TUserInfo* ARecord, TLoginFailProc AFailure, TUserProc ASuccess)
{
    if (!ARecord || !TServiceConfig::IsConfigured())
        return;
    const bool isCurrent = ARecord == FCurrentUser.get();
    const quint64 serial = FUserSerial;
    // Only the current user's own record can be freed by a sign-out here, so the serial is tested
    // for that case alone.
    auto alive = [this, isCurrent, serial] { return !isCurrent || (serial == FUserSerial && FCurrentUser); };
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/user/login")));
    request->Method = HmPOST;
    request->AddFormHeader(QStringLiteral("email"), ARecord->Email(), FhText);
    request->AddFormHeader(QStringLiteral("password"), ARecord->Password(), FhText);
    request->AddFormHeader(QStringLiteral("mac"), QStringLiteral("MAC_ADDRESS"), FhText);
    request->AddFormHeader(QStringLiteral("platform"), QStringLiteral("windows"), FhText);
    // The number grows by one for every two failed connections: counts 0 and 1 send 0, 2 and 3
    // send 1. A successful sign-in sets the count back to 0.
    request->AddFormHeader(QStringLiteral("rand"), QString::number(ARecord->RandCount() / 2), FhText);
    request->AddFreeNotifySelf(AOwner ? AOwner : this);
    FIsOnlineLoging = true;
    request->SuccessProc = [this, ARecord, AFailure, ASuccess, alive](const QString& AText) {
        // Lowered before the test for a stale answer, which would otherwise leave the flag raised.
        FIsOnlineLoging = false;
        if (!alive())
            return;
        int code = 0;
        QString message;
        const TUserReply reply = ReadUserReply(AText, *ARecord, false, code, message);
        if (reply == TUserReply::Unreadable) {
            // If ARecord is the current user's record it is freed here, so nothing after this line
            // may touch it.
            SetCurrentUser(nullptr);
            if (AFailure)
                AFailure(ParseErrorText(), LhNetworkError);
            return;
        }
        if (reply == TUserReply::Refused) {
            if (AFailure)
                AFailure(LoginRefusedText(message, code), GetLoginHttpCode(code));
            return;
        }
        ARecord->SetRandCount(0);
        ARecord->SetUserStatus(TUserStatus::OnlineLogin);
        SetCurrentUser(ARecord);
        // SetCurrentUser cleared the password in its own copy; the caller's record has to be
        // cleared separately.
        ARecord->SetPassword(QString());
        if (ASuccess)
            ASuccess(ARecord);
    };
    request->FailProc = [this, ARecord, AFailure, alive](THttpError) {
        FIsOnlineLoging = false;
        if (!alive())
            return;
        ARecord->SetRandCount(ARecord->RandCount() + 1);
        if (AFailure)
            AFailure(NetworkErrorText(), LhNetworkError);
    };
    request->Start();
}

// A successful registration signs the new user in at once, since the reply carries a user record
// as a login reply does. Unlike in LoginRequest, an unreadable reply leaves the current user in
// place, and the failure handler gets a text but no code.
void TUserManager::RegisterRequest(QObject* AOwner, TUserInfo* ARecord, TFailProc AFailure, TUserProc ASuccess)
{
    if (!ARecord || !TServiceConfig::IsConfigured())
        return;
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/user/register")));
    request->Method = HmPOST;
    request->AddFormHeader(QStringLiteral("email"), ARecord->Email(), FhText);
    request->AddFormHeader(QStringLiteral("password"), ARecord->Password(), FhText);
    request->AddFormHeader(QStringLiteral("mac"), QStringLiteral("MAC_ADDRESS"), FhText);
    request->AddFormHeader(QStringLiteral("platform"), QStringLiteral("windows"), FhText);
    request->AddFreeNotifySelf(AOwner ? AOwner : this);
    request->SuccessProc = [this, ARecord, AFailure, ASuccess](const QString& AText) {
        int code = 0;
        QString message;
        const TUserReply reply = ReadUserReply(AText, *ARecord, false, code, message);
        if (reply != TUserReply::Read) {
            if (AFailure)
                AFailure(reply == TUserReply::Refused ? RefusedText(message, code) : QStringLiteral("登录失败。"));
            return;
        }
        ARecord->SetUserStatus(TUserStatus::OnlineLogin);
        SetCurrentUser(ARecord);
        ARecord->SetPassword(QString());
        if (ASuccess)
            ASuccess(ARecord);
    };
    request->FailProc = [AFailure](THttpError) {
        if (AFailure)
            AFailure(RegisterNetworkErrorText());
    };
    request->Start();
}

// Reads the service's answer straight into the current record and keeps its token. Without a user
// or a service, or when the user signed out before the answer came, neither callback runs. A
// failure is reported but does not sign the user out.
void TUserManager::RefreshUserInfo(QObject* AOwner, const std::function<void()>& ASuccess, TFailProc AFailure)
{
    if (!FCurrentUser || !TServiceConfig::IsConfigured())
        return;
    const quint64 serial = FUserSerial;
    auto* request = new THttpRequest(ServiceURL(QStringLiteral("/user/userinfo")));
    request->Method = HmGET;
    request->AddParameter(QStringLiteral("Token"), FCurrentUser->SID());
    request->AddFreeNotifySelf(AOwner ? AOwner : this);
    request->SuccessProc = [this, serial, ASuccess, AFailure](const QString& AText) {
        if (serial != FUserSerial || !FCurrentUser)
            return;
        int code = 0;
        QString message;
        const TUserReply reply = ReadUserReply(AText, *FCurrentUser, true, code, message);
        if (reply != TUserReply::Read) {
            if (AFailure)
                AFailure(reply == TUserReply::Refused ? RefusedText(message, code)
                                                      : QStringLiteral("刷新用户信息失败！"));
            return;
        }
        FCurrentUser->SetUserStatus(TUserStatus::OnlineLogin);
        SetCurrentUser(FCurrentUser.get());
        if (ASuccess)
            ASuccess();
    };
    request->FailProc = [AFailure](THttpError) {
        if (AFailure)
            AFailure(NetworkErrorText());
    };
    request->Start();
}

void TUserManager::RefreshUserAvatar()
{
    // A set FDownloader means a download is still running, so at most one runs at a time.
    if (!FCurrentUser || FCurrentUser->AvatarURL().isEmpty() || FDownloader || !FUserProfile)
        return;
    const QString url = FCurrentUser->AvatarURL();
    const QString scheme = QUrl(url).scheme().toLower();
    // The address comes from the service's record; other schemes, such as local files, are not
    // fetched.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return;
    auto* downloader = new TAvatarDownload(this, url);
    FDownloader = downloader;
    downloader->AddFreeNotifySelf(this);
    downloader->OnProgressProc = [downloader](int, qint64) {
        // Ends the transfer early when the announced length is too large. TBoundedBuffer covers a
        // length that is missing or wrong.
        if (downloader->TotalBytes() > MaxAvatarBytes)
            downloader->Cancel();
    };
    // The address travels with the download, so the result can be matched against the avatar the
    // user has by then.
    downloader->OnCompleteProc = [this, downloader, url] {
        FDownloader = nullptr;
        DoAvatarDownloaded(url, downloader->Data());
    };
    downloader->OnFailedProc = [this] { FDownloader = nullptr; };
    downloader->Start();
}

void TUserManager::DoAvatarDownloaded(const QString& AURL, const QByteArray& AData)
{
    // The user left or has another avatar by now, so this picture must not be stored for them.
    if (!FCurrentUser || FCurrentUser->AvatarURL() != AURL)
        return;
    bool stored = false;
    const QImage picture = DecodeAvatar(AData);
    if (!picture.isNull()) {
        // The name is derived from the e-mail, so a later avatar replaces the same user's earlier
        // file. It ends in .png whatever format arrived, because the picture is encoded anew.
        const QString target =
            GetUserPath() + QLatin1Char('/') + GetStringMD5(FCurrentUser->Email()) + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The file takes the target's place only at commit; a failed write leaves an earlier
        // avatar file as it was.
        QSaveFile file(target);
        if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit()) {
            FCurrentUser->SetAvatarLocalPath(target);
            SaveUser(*FCurrentUser);
            stored = true;
        }
    }
    // An empty path makes the next SetCurrentUser find no file and ask for the avatar again.
    if (!stored)
        FCurrentUser->SetAvatarLocalPath(QString());
    NotifyAvatarChange();
}

// Builds new records that belong to the caller. Entries without credentials are included, unlike
// in the search for the last user.
std::vector<std::unique_ptr<TUserInfo>> TUserManager::GetAllUsers() const
{
    std::vector<std::unique_ptr<TUserInfo>> users;
    if (!FUserProfile)
        return users;
    for (const TJson& entry : FUserProfile->Users()) {
        auto user = std::make_unique<TUserInfo>();
        user->LoadFormLocal(entry);
        users.push_back(std::move(user));
    }
    return users;
}

QImage TUserManager::GetDefaultAvatar() const
{
    return PictureResource("defaultAvatar");
}

QImage TUserManager::GetDefaultAvatarSmall() const
{
    return PictureResource("defaultAvatar_s");
}

QImage TUserManager::GetDefaultAvatarGrey() const
{
    return PictureResource("defaultAvatar_grey");
}

QImage TUserManager::GetDefaultAvatarGreySmall() const
{
    return PictureResource("defaultAvatar_grey_s");
}

// A current user is refreshed from the service. Otherwise the profile is opened again and an
// offline sign-in is tried from it; the online check follows at the next CheckCurrentUser.
void TUserManager::DoUserInfoChanged()
{
    if (!FUserProfile)
        return;
    if (FCurrentUser) {
        RefreshUserInfo(this);
        return;
    }
    FUserProfile->Open();
    try {
        // Cleared before decrypting, so a failure leaves no last user rather than the previous
        // one.
        FLastUserInfo->Clear();
        FLastUserInfo->SetEmail(TUserInfo::DecryptText(FUserProfile->LastUser()));
    } catch (const std::exception&) {
    }
    LoadLastUserInfo();
    LoginFromProfile();
}

// Callers reset the settings before opening a dialog, because changes outlast a single use:
// SignInAgain, for one, switches IsCloseBeforeAlert off.
void TUserManager::ResetLoginModeSetting()
{
    FLoginSetting = TLoginSetting{false, true, true};
}

// The dialog is reached through a message, and its handler answers in the command: the integer 1
// means handled, the boolean that a new user registered. The record lives on this stack frame, so
// its pointer is valid only until SendMessage returns.
bool TUserManager::ShowLoginDialog(bool* Registered)
{
    TLoginDialogRecord record;
    record.LoginCallFrom = FLoginSetting.ShowRegisterPanel ? CfRegistOneMinute : CfSingleRegist;
    record.LoginType = FLoginSetting.ShowRegisterPanel ? stRegister : stLogin;
    record.CloseBeforeAlert = FLoginSetting.IsCloseBeforeAlert;
    TCommand command(msgAccessShowUserLogin, false);
    command.SetParamPointer(&record);
    // The former value is put back rather than false, so the end of a nested dialog does not lower
    // the flag while the outer one is still open.
    const bool nested = std::exchange(FLoginDialogShowing, true);
    struct TDone {
        bool& Flag;
        bool Value;
        ~TDone() { Flag = Value; }
    } done{FLoginDialogShowing, nested};
    GetMessageCenter()->SendMessage(&command);
    if (Registered)
        *Registered = command.ParamBool();
    return command.ParamInt() == 1;
}

void TUserManager::ShowUserInfo()
{
    TCommand command(msgAccessShowUserInfo, false);
    // The presenter is kept so that Logout can close the view.
    command.SetCallProc([this](QObject* presenter) { FUserInfoPresenter = qobject_cast<TMVPPresenter*>(presenter); });
    GetMessageCenter()->SendMessage(&command);
    // With a service configured, a user must be signed in by now; if the prompt is left without
    // signing in, OnQuit is called.
    if (TServiceConfig::IsConfigured() && !CheckLogin(true) && OnQuit)
        OnQuit();
}

void TUserManager::ShowWelcome(TWelcomeType AType)
{
    GetMessageCenter()->SendMessage(msgAccessShowWelcome, int(AType));
}

// APath must begin with a slash, since the site address has none at its end. Without a usable site
// address nothing opens and the result is false.
bool TUserManager::OpenSitePage(const QString& APath)
{
    const QString site = TServiceConfig::WebSiteURL();
    if (site.isEmpty())
        return false;
    return OpenBrowser(site + APath);
}

bool TUserManager::OpenForgotPasswordUrl()
{
    return OpenSitePage(QStringLiteral("/user/forgetPassword?platform=windows"));
}

bool TUserManager::OpenPersonInfoUrl()
{
    return OpenSitePage(QStringLiteral("/redirect/account"));
}

bool TUserManager::OpenQQGroupUrl()
{
    return OpenSitePage(QStringLiteral("/redirect/joinqqgroup"));
}

bool TUserManager::OpenRegisterProtocolUrl()
{
    return OpenSitePage(QStringLiteral("/user/policy"));
}

TUserManager* GetUserManager()
{
    if (!GUserManager) {
        // The pointer is set before Startup runs, so a handler that Startup triggers and that asks
        // for the manager gets this one rather than creating a second.
        GUserManager = new TUserManager;
        SetUserAccess(GUserManager);
        GUserManager->Startup();
    }
    return GUserManager;
}

// Does nothing if no manager was created. A later GetUserManager would create a new one and run
// its start again.
void FreeUserManager()
{
    delete GUserManager;
    GUserManager = nullptr;
}
