/*
 * Checks how option stores keep a JSON document in a file, both as plain text and enciphered. Two
 * small stores supply a file name and a default text, and TAppOptionBase::Create then opens the
 * file or falls back to the defaults. The tests prepare the file's bytes before Create or inspect
 * them after Save, so they pin the exact format, the permissions, the ".bad" copy of unreadable
 * files and the clearing of old temporary files. Every test has user folders of its own, so none
 * sees the files of another.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "foundation/settings/AppOptionBase.h"
#include "foundation/settings/EncryptUtils.h"
#include "foundation/settings/KeyProvider.h"
#include "foundation/settings/SecurityOptionBase.h"
#include "support/TestEnv.h"

using vantplex::test::ReadFileBytes;
using vantplex::test::WriteFileBytes;

namespace {

// Two levels below the data folder, so that creating a store also has to create the missing
// folders.
QString StoreFolder()
{
    return vantplex::test::UserDataHome() + "/stores/sub";
}

class TPlainStore : public TAppOptionBase {
public:
    QString GetOptionFileName() const override { return StoreFolder() + "/plain.vko"; }

protected:
    // The "fresh" member marks a document that came from the defaults, which tells it apart from
    // one read from an existing file.
    QString GetDefaultOptionText() const override { return R"({"fresh": true, "list": [1, 2]})"; }
};

class TSecretStore : public TSecurityOptionBase {
public:
    QString GetOptionFileName() const override { return StoreFolder() + "/secret.dat"; }

protected:
    QString GetDefaultOptionText() const override { return R"({"fresh": true})"; }
};

// The permission bits as the system keeps them.
unsigned PosixMode(const QString& path)
{
    struct stat st {};
    // Masking with 07777 gives at most 0xFFF, so 0xFFFF for a failed stat can never equal a real
    // mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// Each test's stores lie in per-user folders of its own.
class OptionFile : public ::testing::Test {
protected:
    vantplex::test::TOwnUserFolders Folders;
};

} // namespace

TEST_F(OptionFile, MissingFileBecomesThePrivateDefaultDocument)
{
    auto store = TAppOptionBase::Create<TPlainStore>();
    const QString file = store->GetOptionFileName();
    EXPECT_EQ(store->Data(), TJson::parse(R"({"fresh": true, "list": [1, 2]})"));
    // The bytes are compared exactly: CRLF line ends, two spaces of indentation and no line end
    // after the last brace.
    EXPECT_EQ(ReadFileBytes(file),
              QByteArray("{\r\n  \"fresh\": true,\r\n  \"list\": [\r\n    1,\r\n    2\r\n  ]\r\n}"));
    EXPECT_EQ(PosixMode(file), 0600u);
    EXPECT_EQ(PosixMode(StoreFolder()), 0700u);
    EXPECT_FALSE(QFile::exists(file + ".bad"));
}

TEST_F(OptionFile, ExistingFileOpensAndChangesReachItOnlyOnSave)
{
    TPlainStore probe;
    const QString file = probe.GetOptionFileName();
    // A byte-order mark in front of an empty object must be accepted. The result is {} and not the
    // defaults, so an empty document counts as valid content.
    WriteFileBytes(file, "\xEF\xBB\xBF{}");
    auto store = TAppOptionBase::Create<TPlainStore>();
    EXPECT_EQ(store->Data(), TJson::object());

    store->Data()["k"] = "页面";
    EXPECT_EQ(ReadFileBytes(file), QByteArray("\xEF\xBB\xBF{}"));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadFileBytes(file), QByteArray("{\r\n  \"k\": \"") + QStringLiteral("页面").toUtf8() + "\"\r\n}")
        << "written back as UTF-8 without a byte-order mark";

    store->Data()["k"] = "changed in memory";
    store->Open();
    EXPECT_EQ(store->Data()["k"], "页面") << "Open discards the document in memory";
}

TEST_F(OptionFile, UnreadableFileIsKeptAsideBeforeTheDefaultsReplaceIt)
{
    TPlainStore probe;
    const QString file = probe.GetOptionFileName();
    // Three kinds of damage: JSON that breaks off, valid JSON whose root is no object, and binary
    // data. The last needs an explicit length because it starts with a zero byte. Each pass also
    // overwrites the ".bad" file of the previous one.
    for (const QByteArray& damaged : {QByteArray("{\"a\": "), QByteArray("[1]"), QByteArray("\x00\x01", 2)}) {
        WriteFileBytes(file, damaged);
        auto store = TAppOptionBase::Create<TPlainStore>();
        EXPECT_TRUE(store->Data()["fresh"].get<bool>());
        EXPECT_EQ(ReadFileBytes(file + ".bad"), damaged);
        EXPECT_EQ(ParseJsonFile(ReadFileBytes(file)), store->Data());
    }
}

TEST_F(OptionFile, SaveFailureIsReportedAndTheDocumentKept)
{
    auto store = TAppOptionBase::Create<TPlainStore>();
    const QString file = store->GetOptionFileName();
    QFile::remove(file);
    // A folder of the same name blocks the write without relying on permissions. Once it is
    // removed, the same store saves again, with its document intact.
    ASSERT_TRUE(QDir().mkpath(file)) << "a folder where the file should be";
    store->Data()["k"] = 1;
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->Data()["k"], 1);
    QDir(file).removeRecursively();
    EXPECT_TRUE(store->Save());
}

TEST_F(OptionFile, EncipheredFileRoundTrips)
{
    auto store = TAppOptionBase::Create<TSecretStore>();
    const QString file = store->GetOptionFileName();
    store->Data()["user"] = "名字";
    ASSERT_TRUE(store->Save());

    const QByteArray bytes = ReadFileBytes(file);
    // A member name in clear text would mean that the file had been written without enciphering.
    EXPECT_FALSE(bytes.contains("user"));
    const std::optional<QByteArray> plain =
        TDesUtil::DecryptBytes(bytes, TKeyProvider::BuiltInKey(TBuiltInKey::OptionsFile));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->startsWith("{\r\n  \"fresh\": true,"));
    EXPECT_EQ(PosixMode(file), 0600u);

    // A second store reads the file from scratch, which proves that opening deciphers what saving
    // enciphered.
    auto again = TAppOptionBase::Create<TSecretStore>();
    EXPECT_EQ(again->Data()["user"], "名字");
    EXPECT_FALSE(QFile::exists(file + ".bad"));
}

TEST_F(OptionFile, EncipheredFileUnderAnotherKeyGivesTheDefaultsAndIsKeptAside)
{
    auto store = TAppOptionBase::Create<TSecretStore>();
    const QString file = store->GetOptionFileName();
    store->Data()["user"] = "someone";
    ASSERT_TRUE(store->Save());
    const QByteArray written = ReadFileBytes(file);

    const QByteArray env = TKeyProvider::EnvironmentName(TBuiltInKey::OptionsFile).toLatin1();
    // While this variable is set, its text replaces the built-in key. It is needed just during
    // Create and is removed straight afterwards, so that it does not leak into other tests.
    qputenv(env.constData(), "another key text");
    auto other = TAppOptionBase::Create<TSecretStore>();
    qunsetenv(env.constData());

    EXPECT_EQ(other->Data(), TJson::parse(R"({"fresh": true})"));
    // The file that could not be read is kept byte for byte, so it can still be opened once the
    // former key is back.
    EXPECT_EQ(ReadFileBytes(file + ".bad"), written);
    EXPECT_TRUE(TDesUtil::DecryptBytes(ReadFileBytes(file), "another key text"))
        << "the defaults, under the key in effect";
}

TEST_F(OptionFile, TemporaryFilesOfKilledSavesAreRemovedAtStart)
{
    TPlainStore probe;
    const QString file = probe.GetOptionFileName();
    WriteFileBytes(file, "{}");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // The ASSERT macros return from the lambda alone, not from the test, and for that the lambda
    // must return nothing.
    const auto make = [&](const QString& path, bool stale) {
        WriteFileBytes(path, "{\"half\": ");
        if (stale) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    make(file + ".aB3xY9", true);  // a save killed an hour ago
    make(file + ".Qw12Er", false); // a save running in another instance just now
    make(file + ".bad", true);     // kept aside on purpose
    make(file + ".abc", true);     // not a temporary name
    make(StoreFolder() + "/other.vko.aB3xY9", true);

    // Creating the store does the clearing. A file goes when it has this store's name plus a
    // six-character suffix and is old; each of the kept ones fails one of these conditions.
    auto store = TAppOptionBase::Create<TPlainStore>();
    EXPECT_FALSE(QFile::exists(file + ".aB3xY9"));
    for (const QString& kept : {file + ".Qw12Er", file + ".bad", file + ".abc", StoreFolder() + "/other.vko.aB3xY9"})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    EXPECT_EQ(store->Data(), TJson::object());
}
