/*
 * Keeps account records in memory and remembers them between runs in an enciphered JSON settings
 * file. A record is filled from a web reply (ParseWebSource) or from a saved entry
 * (LoadFormLocal), and SaveToLocal writes it back through EntryForWrite and Save. Entries are
 * found by their enciphered e-mail, so the record cipher has to give the same output for the same
 * text. Other processes may write the file too: Save takes a lock, re-reads the file and puts back
 * only the entries and the last user that this object changed.
 */
#include "services/UserProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/drawing/AppRes.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "services/DesText.h"

namespace {

const char* const ParseSourceError = "Parse web source error.";

QString ProfileString(const TJson& AObject, const char* AKey)
{
    const auto it = AObject.find(AKey);
    // A missing field and a field of another type both read as an empty string, so a damaged entry
    // raises nothing here.
    if (it == AObject.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

bool ProfileBool(const TJson& AObject, const char* AKey)
{
    const auto it = AObject.find(AKey);
    return it != AObject.end() && it->is_boolean() && it->get<bool>();
}

// Takes JSON integers only: 7 gives 7, while 7.0, "7" or a missing field gives 0.
int ProfileInt(const TJson& AObject, const char* AKey)
{
    const auto it = AObject.find(AKey);
    return it != AObject.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string ProfileUtf8(const QString& AText)
{
    return AText.toStdString();
}

// Holds an exclusive lock on "<file>.lock" while it lives (a missing lock file is made).
class TProfileLock {
public:
    explicit TProfileLock(const QString& AFileName)
    {
        // open makes the lock file but not its folder, so the folder has to be there first.
        QDir().mkpath(QFileInfo(AFileName).absolutePath());
        // The lock sits on a file of its own because saving replaces the data file; a lock on the
        // data file would stay with the replaced one.
        const QByteArray name = QFile::encodeName(AFileName + QStringLiteral(".lock"));
        // O_CLOEXEC keeps the descriptor from passing into programs started while the lock is
        // held.
        FHandle = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A signal can interrupt the wait, so EINTR tries again; any other error ends the loop.
        if (FHandle >= 0)
            while (::flock(FHandle, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~TProfileLock()
    {
        if (FHandle >= 0) {
            ::flock(FHandle, LOCK_UN);
            ::close(FHandle);
        }
    }
    // A copy would unlock and close the same descriptor a second time.
    TProfileLock(const TProfileLock&) = delete;
    TProfileLock& operator=(const TProfileLock&) = delete;

private:
    int FHandle = -1;
};

} // namespace

bool IsEmail(const QString& AText)
{
    // Compiled once, on the first call. The anchors force a match of the whole text. Before the @,
    // "a.b" passes and "a..b" fails, because a dot must be followed by at least one permitted
    // character; a quoted part is accepted too. After it comes either four bracketed groups of one
    // to three digits, whose range is not checked, or dotted labels ending in two or more letters,
    // so "x.co" passes and "x.c" fails.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.)"
                       R"([0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)"));
    return pattern.match(AText).hasMatch();
}

QImage DefaultAvatarPicture()
{
    // Without the resource the result is a null image, which callers have to expect.
    const QImage* picture = TResourceManager::GetPicRes(QStringLiteral("defaultAvatar"));
    return picture ? *picture : QImage();
}

// ---------------------------------------------------------------- TUserInfo

TUserInfo::TUserInfo() : FAvatarBitmap(DefaultAvatarPicture())
{
}

void TUserInfo::SetEmail(const QString& AValue)
{
    if (IsEmail(AValue))
        FEmail = AValue;
}

void TUserInfo::SetAvatarLocalPath(const QString& AValue)
{
    FAvatarLocalPath = AValue;
    // The path is kept even when no such file exists, and the picture shown so far then stays. A
    // file that is no readable picture gives a null image; the account dialogs replace that with
    // the default avatar.
    if (!AValue.isEmpty() && QFileInfo(AValue).isFile()) {
        QImage picture(AValue);
        FAvatarBitmap = picture;
    }
}

void TUserInfo::Clear()
{
    FEmail.clear();
    FPassword.clear();
    FAvatarURL.clear();
    FID.clear();
    FSID.clear();
    FAvatarLocalPath.clear();
    FAutoLogin = false;
    FRemeberPasword = false;
    FAvatarBitmap = DefaultAvatarPicture();
    FUserStatus = TUserStatus::None;
    FAdditionInfo = {};
}

void TUserInfo::ClearKeepEmail()
{
    // Clear wipes these three as well, so they are copied out first and put back afterwards.
    const QString email = FEmail;
    const QString avatarPath = FAvatarLocalPath;
    const QImage picture = FAvatarBitmap;
    Clear();
    FEmail = email;
    FAvatarLocalPath = avatarPath;
    FAvatarBitmap = picture;
}

void TUserInfo::Assign(const TUserInfo& ASource)
{
    // Assigning a record to itself must change nothing; going on would drop its binding.
    if (&ASource == this)
        return;
    FBound = false;
    FID = ASource.FID;
    FSID = ASource.FSID;
    FEmail = ASource.FEmail;
    FNickName = ASource.FNickName;
    FPassword = ASource.FPassword;
    FRemeberPasword = ASource.FRemeberPasword;
    FAutoLogin = ASource.FAutoLogin;
    FAvatarURL = ASource.FAvatarURL;
    FAvatarLocalPath = ASource.FAvatarLocalPath;
    FAvatarBitmap = ASource.FAvatarBitmap;
    FRandCount = ASource.FRandCount;
    FAdditionInfo = ASource.FAdditionInfo;
    FUserStatus = ASource.FUserStatus;
}

bool TUserInfo::HasCredentials() const
{
    return !FEmail.isEmpty() && !FSID.isEmpty();
}

void TUserInfo::LoadFormLocal(const TJson& AEntry)
{
    try {
        FID = DecryptText(ProfileString(AEntry, "id"));
        FEmail = DecryptText(ProfileString(AEntry, "email"));
        FAvatarURL = DecryptText(ProfileString(AEntry, "avatarUrl"));
        FSID = DecryptText(ProfileString(AEntry, "sid"));
        // No password is kept; whatever an older file holds is not read.
        FPassword.clear();
        // An entry without a nickname or avatar path leaves the record's present value in place,
        // whereas the fields above are replaced.
        const QString nick = ProfileString(AEntry, "nickName");
        if (!nick.isEmpty())
            FNickName = DecryptText(nick);
        const QString avatarPath = ProfileString(AEntry, "avatarLocalPath");
        if (!avatarPath.isEmpty())
            SetAvatarLocalPath(DecryptText(avatarPath));
        FRemeberPasword = ProfileBool(AEntry, "remeberPassword");
        FAutoLogin = ProfileBool(AEntry, "autoLogin");
        FRandCount = ProfileInt(AEntry, "rand");
        const auto addition = AEntry.find("addition");
        if (addition != AEntry.end() && addition->is_object()) {
            FAdditionInfo.ContactCount = ProfileInt(*addition, "contactCount");
            FAdditionInfo.SendReviewCount = ProfileInt(*addition, "sendReviewCount");
            FAdditionInfo.ReceviedReview = ProfileInt(*addition, "receviedCount");
        }
        // Set last, so a field that fails to decipher does not bind the record.
        FBound = true;
    } catch (const std::exception&) {
        Clear();
    }
}

void TUserInfo::SaveToLocal(TUserProfile& AProfile)
{
    if (FEmail.isEmpty())
        return;
    try {
        const QString empty = EncryptText(QString());
        // The reference points into the profile's JSON array. It must not be used after Save,
        // which reads the file anew and so replaces that array.
        TJson& entry = AProfile.EntryForWrite(EncryptText(FEmail));
        FBound = true;
        // Starting from an empty object drops every field of the old entry that is not written
        // again below.
        entry = TJson::object();
        // Must be the same enciphered text that was passed to EntryForWrite, since Save picks out
        // the changed entries by this field.
        entry["email"] = ProfileUtf8(EncryptText(FEmail));
        entry["nickName"] = ProfileUtf8(EncryptText(FNickName));
        if (!FAvatarLocalPath.isEmpty())
            entry["avatarLocalPath"] = ProfileUtf8(EncryptText(FAvatarLocalPath));
        entry["remeberPassword"] = FRemeberPasword;
        // Without "remember", the id and avatar address are blanked and autoLogin is written as
        // false even when FAutoLogin is set. The token is written either way.
        entry["id"] = ProfileUtf8(FRemeberPasword ? EncryptText(FID) : empty);
        entry["password"] = ProfileUtf8(empty);
        entry["autoLogin"] = FRemeberPasword && FAutoLogin;
        entry["avatarUrl"] = ProfileUtf8(FRemeberPasword ? EncryptText(FAvatarURL) : empty);
        entry["sid"] = ProfileUtf8(EncryptText(FSID));
        entry["rand"] = FRandCount;
        entry["addition"] = TJson{{"contactCount", FAdditionInfo.ContactCount},
                                  {"sendReviewCount", FAdditionInfo.SendReviewCount},
                                  {"receviedCount", FAdditionInfo.ReceviedReview}};
        AProfile.Save();
    } catch (const std::exception&) {
    }
}

// Every failure, from malformed JSON to a missing "user", leaves through the catch below as the
// same exception, so callers need to handle just one.
void TUserInfo::ParseWebSource(const QString& AReply, TUserInfo& ARecord, bool AIsRefresh)
{
    try {
        const TJson reply = ParseJsonText(AReply.toStdString());
        if (!reply.is_object())
            throw TVantException(QString::fromLatin1(ParseSourceError));
        const TJson& user = reply.at("user");
        if (!user.is_object())
            throw TVantException(QString::fromLatin1(ParseSourceError));
        // SetEmail ignores a value without e-mail form, so ARecord then keeps the address it had.
        ARecord.SetEmail(ProfileString(user, "email"));
        if (!AIsRefresh)
            ARecord.FSID = ProfileString(reply, "sid");
        // The id arrives as a number and is kept as text, 42 becoming "42". A missing or
        // non-integer id leaves the old one, unlike the name and avatar, which become empty.
        const auto id = user.find("id");
        if (id != user.end() && id->is_number_integer())
            ARecord.FID = QString::number(id->get<qint64>());
        ARecord.FNickName = ProfileString(user, "name");
        ARecord.FAvatarURL = ProfileString(user, "avatar");
        const auto count = reply.find("count");
        if (count != reply.end() && count->is_object()) {
            ARecord.FAdditionInfo.ContactCount = ProfileInt(*count, "contacts");
            ARecord.FAdditionInfo.SendReviewCount = ProfileInt(*count, "sentReview");
            ARecord.FAdditionInfo.ReceviedReview = ProfileInt(*count, "receivedReview");
        }
    } catch (const std::exception&) {
        throw TVantException(QString::fromLatin1(ParseSourceError));
    }
}

std::unique_ptr<TUserInfo> TUserInfo::ParseWebSource(const QString& AReply)
{
    auto record = std::make_unique<TUserInfo>();
    ParseWebSource(AReply, *record, false);
    return record;
}

QString TUserInfo::EncryptText(const QString& AText)
{
    return EncryStrHex(AText, TKeyProvider::Key(TBuiltInKey::ProfileRecord));
}

QString TUserInfo::DecryptText(const QString& AText)
{
    return DecryStrHex(AText, TKeyProvider::Key(TBuiltInKey::ProfileRecord));
}

// ---------------------------------------------------------------- TUserProfile

std::unique_ptr<TUserProfile> TUserProfile::CreateProfile(const QString& AFileName)
{
    const QString name = AFileName.isEmpty() ? GetVantplexPath() + QStringLiteral("/Vantplex.dat") : AFileName;
    return TAppOptionBase::Create<TUserProfile>(name);
}

QString TUserProfile::GetDefaultOptionText() const
{
    // There is no "users" array yet; Users and RemoveDuplicates accept that, and EntryForWrite
    // makes it on first use.
    return QStringLiteral(R"({"lastUser":""})");
}

QString TUserProfile::LastUser() const
{
    return ProfileString(Data(), "lastUser");
}

void TUserProfile::SetLastUser(const QString& AValue)
{
    Data()["lastUser"] = ProfileUtf8(AValue);
    // Tells Save to write this value over the one in the file; without the mark, a value stored
    // there by another process stays.
    FLastUserChanged = true;
}

// Returns a copy, so changing it does not touch the profile; Save relies on this to keep entries
// across its own Open.
TJson TUserProfile::Users() const
{
    const auto it = Data().find("users");
    return it != Data().end() && it->is_array() ? *it : TJson::array();
}

// The returned reference stays good only until the array grows or is read anew, so fill it before
// asking for another entry.
TJson& TUserProfile::EntryForWrite(const QString& AEncipheredEmail)
{
    TJson& users = Data()["users"];
    // A missing "users" is created as null by the lookup above and becomes an array here.
    if (!users.is_array())
        users = TJson::array();
    if (!FChangedEntries.contains(AEncipheredEmail))
        FChangedEntries << AEncipheredEmail;
    for (TJson& entry : users)
        if (entry.is_object() && ProfileString(entry, "email") == AEncipheredEmail)
            return entry;
    users.push_back(TJson::object());
    return users.back();
}

void TUserProfile::Open()
{
    TSecurityOptionBase::Open();
    RemoveDuplicates();
}

// Walks from the end so that the latest entry of an e-mail wins and an erase moves only entries
// already visited. With the e-mails a, b, A: A is kept, b is kept, a is erased as seen, leaving b,
// A.
void TUserProfile::RemoveDuplicates()
{
    auto it = Data().find("users");
    if (it == Data().end() || !it->is_array())
        return;
    TJson& users = *it;
    QSet<QString> seen;
    for (int i = int(users.size()) - 1; i >= 0; --i) {
        TUserInfo scratch;
        scratch.LoadFormLocal(users[size_t(i)]);
        const QString email = scratch.Email().toLower();
        // An entry that fails to decipher comes back from LoadFormLocal cleared, so its e-mail is
        // empty and it is dropped here.
        if (email.isEmpty() || seen.contains(email))
            users.erase(size_t(i));
        else
            seen.insert(email);
    }
}

bool TUserProfile::Save()
{
    // A Save reached from inside this one, for instance out of Open, goes straight to the base.
    // Opening the lock file again would wait for the lock this very call holds, because flock
    // belongs to each open of the file.
    if (FInSave)
        return TSecurityOptionBase::Save();
    FInSave = true;
    TProfileLock lock(FFileName);
    // What this object changed, taken over into what the file holds now.
    std::vector<TJson> changed;
    // The changed entries and the last user are copied before Open, which replaces the data in
    // memory with what the file holds.
    const TJson users = Users();
    for (const TJson& entry : users)
        if (entry.is_object() && FChangedEntries.contains(ProfileString(entry, "email")))
            changed.push_back(entry);
    const QString lastUser = LastUser();
    Open();
    // An entry already in the file is overwritten at its place and a new one is appended; entries
    // saved by other processes stay as read.
    for (const TJson& entry : changed) {
        TJson& target = EntryForWrite(ProfileString(entry, "email"));
        target = entry;
    }
    if (FLastUserChanged)
        Data()["lastUser"] = ProfileUtf8(lastUser);
    // The merge matches enciphered text exactly, so one address in two letter cases gives two
    // entries; this pass reduces them to one.
    RemoveDuplicates();
    Data()["version"] = "1.0";
    const bool saved = TSecurityOptionBase::Save();
    FChangedEntries.clear();
    FLastUserChanged = false;
    FInSave = false;
    return saved;
}
