#pragma once
// One user account as the program keeps it (TUserInfo) and the file that remembers every
// user who signed in on this machine and which of them was last (TUserProfile,
// "Vantplex.dat" in the per-user data root).
//
// The profile is an enciphered settings file (0600). Every string of a saved user is
// enciphered once more with the record cipher (DesText) under the profile record key of
// the key provider. No password is ever written: "password" always holds the enciphered
// empty text. The sign-in token ("sid") is the one secret the file keeps.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/settings/SecurityOptionBase.h"

class TUserProfile;

enum class TUserStatus { None, OfflineLogin, OfflineLoginError, OnlineLoging, OnlineLogin };

struct TAdditionInfo {
    int ContactCount = 0;
    int SendReviewCount = 0;
    int ReceviedReview = 0;
};

// Whether the whole text has the form of an e-mail address.
bool IsEmail(const QString& AText);

class TUserInfo {
public:
    TUserInfo();
    virtual ~TUserInfo() = default;

    QString ID() const { return FID; }
    void SetID(const QString& AValue) { FID = AValue; }
    QString SID() const { return FSID; }
    void SetSID(const QString& AValue) { FSID = AValue; }
    QString Email() const { return FEmail; }
    // Keeps the value only when it has e-mail form.
    void SetEmail(const QString& AValue);
    QString NickName() const { return FNickName; }
    void SetNickName(const QString& AValue) { FNickName = AValue; }
    // The password as typed, kept in memory for one sign-in request only; never saved.
    QString Password() const { return FPassword; }
    void SetPassword(const QString& AValue) { FPassword = AValue; }
    bool RemeberPassword() const { return FRemeberPasword; }
    void SetRemeberPassword(bool AValue) { FRemeberPasword = AValue; }
    bool AutoLogin() const { return FAutoLogin; }
    void SetAutoLogin(bool AValue) { FAutoLogin = AValue; }
    QString AvatarURL() const { return FAvatarURL; }
    void SetAvatarURL(const QString& AValue) { FAvatarURL = AValue; }
    QString AvatarLocalPath() const { return FAvatarLocalPath; }
    // Stores the path; when the file exists the picture is loaded from it.
    void SetAvatarLocalPath(const QString& AValue);
    const QImage& AvaterBitmap() const { return FAvatarBitmap; }
    void SetAvaterBitmap(const QImage& AValue) { FAvatarBitmap = AValue; }
    TUserStatus UserStatus() const { return FUserStatus; }
    void SetUserStatus(TUserStatus AValue) { FUserStatus = AValue; }
    int RandCount() const { return FRandCount; }
    void SetRandCount(int AValue) { FRandCount = AValue; }
    const TAdditionInfo& AdditionInfo() const { return FAdditionInfo; }
    TAdditionInfo& AdditionInfo() { return FAdditionInfo; }
    // Whether the record is bound to an entry of a profile.
    bool IsBound() const { return FBound; }

    // Empties everything but the nickname, the rand counter and the binding.
    void Clear();
    // Clear, keeping the e-mail and the avatar path with its picture.
    void ClearKeepEmail();
    // Copies everything but the binding (the copy is bound to nothing).
    void Assign(const TUserInfo& ASource);
    // E-mail and token: what an offline sign-in needs.
    bool HasCredentials() const;

    // Reads a profile entry; any failure empties the record. Binds it.
    void LoadFormLocal(const TJson& AEntry);
    // Writes the record into its entry of the profile (found by e-mail, appended when
    // missing) and saves the profile. Nothing when the e-mail is empty; never raises.
    void SaveToLocal(TUserProfile& AProfile);

    // Reads an account reply of the web service into ARecord (the token only when not a
    // refresh). Raises TVantException "Parse web source error." on any failure.
    static void ParseWebSource(const QString& AReply, TUserInfo& ARecord, bool AIsRefresh);
    static std::unique_ptr<TUserInfo> ParseWebSource(const QString& AReply);

    // The record cipher: upper-case hexadecimal under the profile record key.
    static QString EncryptText(const QString& AText);
    // Raises EDesError for a text that is not the cipher's output.
    static QString DecryptText(const QString& AText);

private:
    QString FID;
    QString FSID;
    QString FEmail;
    QString FNickName;
    QString FPassword;
    bool FRemeberPasword = false;
    bool FAutoLogin = false;
    QString FAvatarURL;
    QString FAvatarLocalPath;
    QImage FAvatarBitmap;
    TUserStatus FUserStatus = TUserStatus::None;
    int FRandCount = 0;
    TAdditionInfo FAdditionInfo;
    bool FBound = false;
};

// The default avatar picture ("defaultAvatar" of the resources).
QImage DefaultAvatarPicture();

class TUserProfile : public TSecurityOptionBase {
public:
    // The profile file in the per-user data root; AFileName replaces it (tests).
    static std::unique_ptr<TUserProfile> CreateProfile(const QString& AFileName = QString());

    QString GetOptionFileName() const override { return FFileName; }

    // The enciphered e-mail of the last signed-in user ("lastUser").
    QString LastUser() const;
    void SetLastUser(const QString& AValue);
    // The saved entries ("users"), in first-saved order.
    TJson Users() const;

    // Drops entries without an e-mail and, of entries with one e-mail (letter case
    // ignored), all but the last.
    void Open() override;
    // Re-reads the file under a lock, merges what this object changed (its entries and
    // "lastUser") into it, and writes it through a temporary file. Never raises.
    bool Save() override;

    // The entry of that enciphered e-mail, appended when missing; marks it changed.
    TJson& EntryForWrite(const QString& AEncipheredEmail);

protected:
    explicit TUserProfile(QString AFileName) : FFileName(std::move(AFileName)) {}
    QString GetDefaultOptionText() const override;

private:
    friend class TAppOptionBase;
    void RemoveDuplicates();

    QString FFileName;
    QStringList FChangedEntries; // enciphered e-mails
    bool FLastUserChanged = false;
    bool FInSave = false;
};
