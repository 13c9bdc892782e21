/*
 * Checks how user records get into an enciphered profile file and back out, and how a user is
 * built from an account reply. The profile tests share a fixture that gives them a file path in a
 * temporary directory. SignedUser supplies a filled record, SaveToLocal puts it into a
 * TUserProfile, and LoadFormLocal reads an entry of Users() back into a user object. Several entry
 * fields are enciphered on their own and compared through DecryptText, while PlainProfile undoes
 * the encipherment of the file around them. The last two tests need no file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/core/VantException.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "services/UserProfile.h"
#include "support/TestEnv.h"

namespace {

// Returns the keys in iteration order. The order expected below is not alphabetical, so TJson has
// to keep insertion order for the comparison to hold.
std::vector<std::string> EntryKeys(const TJson& AEntry)
{
    std::vector<std::string> keys;
    for (auto it = AEntry.begin(); it != AEntry.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The profile file as JSON text, deciphered as a whole.
QByteArray PlainProfile(const QString& AFileName)
{
    // A failed decipherment yields an empty array, so a caller must check for emptiness first;
    // otherwise a check that some text is absent would pass on nothing.
    const auto plain =
        TDesUtil::DecryptBytes(vantplex::test::ReadFileBytes(AFileName), TKeyProvider::Key(TBuiltInKey::OptionsFile));
    return plain ? *plain : QByteArray();
}

// Remembering and automatic sign-in are both on here, so a test that wants less switches it off
// before saving.
TUserInfo SignedUser(const QString& AEmail)
{
    TUserInfo user;
    user.SetEmail(AEmail);
    user.SetNickName(QStringLiteral("张三"));
    user.SetID(QStringLiteral("42"));
    user.SetSID(QStringLiteral("0123456789abcdef0123456789abcdef"));
    user.SetPassword(QStringLiteral("secret1"));
    user.SetAvatarURL(QStringLiteral("https://example.com/a.png"));
    user.SetRemeberPassword(true);
    user.SetAutoLogin(true);
    user.SetRandCount(3);
    return user;
}

class UserProfileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test and QTemporaryDir deletes its directory on
    // destruction, so a test starts without a profile file.
    QTemporaryDir Dir;
    QString FileName() const { return Dir.filePath(QStringLiteral("Vantplex.dat")); }
};

TEST_F(UserProfileTest, EntriesAreWrittenInTheirKeyOrderWithoutThePassword)
{
    auto profile = TUserProfile::CreateProfile(FileName());
    TUserInfo user = SignedUser(QStringLiteral("a@x.com"));
    // Needed for the avatarLocalPath key expected below; the next test leaves the path unset and
    // expects no such key.
    user.SetAvatarLocalPath(QStringLiteral("/tmp/none.png"));
    user.SaveToLocal(*profile);
    ASSERT_EQ(profile->Users().size(), 1u);
    const TJson entry = profile->Users()[0];
    EXPECT_EQ(EntryKeys(entry),
              (std::vector<std::string>{"email", "nickName", "avatarLocalPath", "remeberPassword", "id", "password",
                                        "autoLogin", "avatarUrl", "sid", "rand", "addition"}));
    EXPECT_EQ(entry["password"].get<std::string>().size(), 16u);
    // The length alone cannot tell an empty text from a short password, so the value is deciphered
    // too: the key stays and holds an enciphered empty text.
    EXPECT_EQ(TUserInfo::DecryptText(QString::fromStdString(entry["password"].get<std::string>())), QString());
    EXPECT_EQ(TUserInfo::DecryptText(QString::fromStdString(entry["email"].get<std::string>())),
              QStringLiteral("a@x.com"));

    const QByteArray plain = PlainProfile(FileName());
    ASSERT_FALSE(plain.isEmpty());
    // Either spacing after the colon is accepted, so the check does not depend on how the JSON is
    // laid out.
    EXPECT_TRUE(plain.contains("\"version\":\"1.0\"") || plain.contains("\"version\": \"1.0\""));
    EXPECT_FALSE(plain.contains("secret1"));
    EXPECT_FALSE(vantplex::test::ReadFileBytes(FileName()).contains("secret1"));
    // In Qt's permission flags 0x0070 covers the group and 0x0007 all others, so the file may
    // grant access to its owner alone.
    EXPECT_EQ(QFile::permissions(FileName()) & 0x0077, QFileDevice::Permissions());

    // Read back: everything but the password.
    TUserInfo loaded;
    loaded.LoadFormLocal(profile->Users()[0]);
    EXPECT_EQ(loaded.Email(), QStringLiteral("a@x.com"));
    EXPECT_EQ(loaded.NickName(), QStringLiteral("张三"));
    EXPECT_EQ(loaded.ID(), QStringLiteral("42"));
    EXPECT_EQ(loaded.SID(), user.SID());
    EXPECT_EQ(loaded.AvatarURL(), user.AvatarURL());
    EXPECT_EQ(loaded.AvatarLocalPath(), QStringLiteral("/tmp/none.png"));
    EXPECT_EQ(loaded.Password(), QString());
    EXPECT_EQ(loaded.RandCount(), 3);
    // True although the password came back empty, so credentials do not depend on it.
    EXPECT_TRUE(loaded.HasCredentials());
    EXPECT_TRUE(loaded.IsBound());
}

TEST_F(UserProfileTest, NotRememberingKeepsIdAndAvatarAddressOut)
{
    auto profile = TUserProfile::CreateProfile(FileName());
    TUserInfo user = SignedUser(QStringLiteral("a@x.com"));
    user.SetRemeberPassword(false);
    user.SaveToLocal(*profile);
    const TJson entry = profile->Users()[0];
    // The key stays in the entry with an enciphered empty text. Comparing ciphertexts works
    // because EncryptText must give the same result for the same input.
    EXPECT_EQ(entry["id"], TUserInfo::EncryptText(QString()).toStdString());
    EXPECT_EQ(entry["avatarUrl"], TUserInfo::EncryptText(QString()).toStdString());
    // SignedUser switched automatic sign-in on; without remembering it is stored as off.
    EXPECT_EQ(entry["autoLogin"], false);
    EXPECT_FALSE(entry.contains("avatarLocalPath"));
}

TEST_F(UserProfileTest, SavingAgainRewritesTheSameEntryAndSignOutKeepsEmailNickAndAvatarPath)
{
    auto profile = TUserProfile::CreateProfile(FileName());
    TUserInfo first = SignedUser(QStringLiteral("a@x.com"));
    first.SaveToLocal(*profile);
    TUserInfo second = SignedUser(QStringLiteral("b@x.com"));
    second.SaveToLocal(*profile);
    first.SetAvatarLocalPath(QStringLiteral("/tmp/a.png"));
    // Clears the session but not what identifies the user on the sign-in form. The save after it
    // must find the entry by its address and rewrite it at index 0, leaving two entries.
    first.ClearKeepEmail();
    first.SaveToLocal(*profile);
    ASSERT_EQ(profile->Users().size(), 2u);
    TUserInfo loaded;
    loaded.LoadFormLocal(profile->Users()[0]);
    EXPECT_EQ(loaded.Email(), QStringLiteral("a@x.com"));
    EXPECT_EQ(loaded.NickName(), QStringLiteral("张三"));
    EXPECT_EQ(loaded.AvatarLocalPath(), QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(loaded.SID(), QString());
    EXPECT_EQ(loaded.AvatarURL(), QString());
    EXPECT_FALSE(loaded.HasCredentials());
}

TEST_F(UserProfileTest, OneEntryPerAddressTheLaterWins)
{
    auto profile = TUserProfile::CreateProfile(FileName());
    TUserInfo upper = SignedUser(QStringLiteral("A@x.com"));
    upper.SetNickName(QStringLiteral("upper"));
    upper.SaveToLocal(*profile);
    TUserInfo lower = SignedUser(QStringLiteral("a@x.com"));
    lower.SetNickName(QStringLiteral("lower"));
    lower.SaveToLocal(*profile);
    // Runs the checks on the profile in memory and on one newly read from the file. release()
    // hands the second one to the loop, which must delete it but not the one that profile owns.
    for (TUserProfile* reader : {profile.get(), TUserProfile::CreateProfile(FileName()).release()}) {
        ASSERT_EQ(reader->Users().size(), 1u);
        TUserInfo loaded;
        loaded.LoadFormLocal(reader->Users()[0]);
        EXPECT_EQ(loaded.Email(), QStringLiteral("a@x.com"));
        EXPECT_EQ(loaded.NickName(), QStringLiteral("lower"));
        if (reader != profile.get())
            delete reader;
    }
}

TEST_F(UserProfileTest, TwoProfilesOnOneFileKeepBothUsers)
{
    auto one = TUserProfile::CreateProfile(FileName());
    auto two = TUserProfile::CreateProfile(FileName());
    TUserInfo a = SignedUser(QStringLiteral("a@x.com"));
    a.SaveToLocal(*one);
    one->SetLastUser(TUserInfo::EncryptText(a.Email()));
    one->Save();
    TUserInfo b = SignedUser(QStringLiteral("b@x.com"));
    b.SaveToLocal(*two);
    auto reader = TUserProfile::CreateProfile(FileName());
    ASSERT_EQ(reader->Users().size(), 2u);
    EXPECT_EQ(TUserInfo::DecryptText(reader->LastUser()), QStringLiteral("a@x.com"));
}

TEST_F(UserProfileTest, DamagedEntriesAndFilesLoadEmpty)
{
    vantplex::test::WriteFileBytes(FileName(), QByteArray("not enciphered"));
    auto profile = TUserProfile::CreateProfile(FileName());
    EXPECT_EQ(profile->LastUser(), QString());
    EXPECT_TRUE(profile->Users().empty());

    // Starts from a filled user, so the empty fields below show that loading resets them. Read as
    // hex, "0G" has an invalid digit and "ABCD" gives just two bytes.
    TUserInfo user = SignedUser(QStringLiteral("a@x.com"));
    user.LoadFormLocal(TJson{{"email", "0G"}, {"sid", "ABCD"}});
    EXPECT_EQ(user.Email(), QString());
    EXPECT_EQ(user.SID(), QString());
    EXPECT_FALSE(user.IsBound());
}

TEST(UserInfo, ReadsTheAccountReply)
{
    const QString reply = QStringLiteral(
        R"({"code":0,"sid":"abc","user":{"email":"u@example.com","id":7,"name":"U","avatar":"https://e.com/7.png"},)"
        R"("count":{"contacts":1,"sentReview":2,"receivedReview":3}})");
    auto user = TUserInfo::ParseWebSource(reply);
    EXPECT_EQ(user->Email(), QStringLiteral("u@example.com"));
    EXPECT_EQ(user->SID(), QStringLiteral("abc"));
    // The reply holds the id as the number 7; it is kept as text.
    EXPECT_EQ(user->ID(), QStringLiteral("7"));
    EXPECT_EQ(user->NickName(), QStringLiteral("U"));
    EXPECT_EQ(user->AdditionInfo().ReceviedReview, 3);
    // A refresh keeps the token.
    TUserInfo::ParseWebSource(QString(reply).replace(QStringLiteral("abc"), QStringLiteral("zzz")), *user, true);
    EXPECT_EQ(user->SID(), QStringLiteral("abc"));
    // In turn: no JSON, an array instead of an object, an object without a user, and a user that
    // is not an object.
    for (const char* bad : {"<html>", "[]", R"({"code":0})", R"({"user":[]})"}) {
        try {
            TUserInfo::ParseWebSource(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const TVantException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Parse web source error.")) << bad;
        }
    }
}

TEST(UserInfo, EmailSetterTakesOnlyAddresses)
{
    TUserInfo user;
    user.SetEmail(QStringLiteral("not an address"));
    // A rejected address raises no error; the field of this new user just stays empty.
    EXPECT_EQ(user.Email(), QString());
    user.SetEmail(QStringLiteral("a.b@c.example.org"));
    EXPECT_EQ(user.Email(), QStringLiteral("a.b@c.example.org"));
}

} // namespace
