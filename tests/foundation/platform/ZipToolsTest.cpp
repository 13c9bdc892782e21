// The safe extractor and the deflating writer on real archives: the HTML player's stand-in
// and its unsafe variants (a ".." entry, an absolute name, a link entry), a link planted in
// the target folder, the size cap, and archives written and read back, with entries of
// another archive taken over.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include "foundation/platform/ZipTools.h"
#include "support/TestEnv.h"

namespace vantplex::test {
namespace {

    QString ZipFixture(const char* AName)
    {
        return FixturePath(QStringLiteral("render/export/") + QLatin1String(AName));
    }

    // The entries of an archive with their compression methods.
    struct TZipListing {
        QStringList Names;
        QList<int> Methods;
    };

    // Reads the archive with libzip directly, so the writer's output is judged without help from
    // the extractor. An archive that can't be opened gives an empty listing, which then fails the
    // comparison in the caller.
    TZipListing ListZip(const QString& APath)
    {
        TZipListing listing;
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(APath).constData(), ZIP_RDONLY, &error);
        if (!archive)
            return listing;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(archive, zip_uint64_t(i), 0, &st);
            // The name belongs to the archive and is copied here, before zip_discard frees it.
            listing.Names << QString::fromUtf8(st.name);
            listing.Methods << int(st.comp_method);
        }
        // Closes the archive without writing anything back.
        zip_discard(archive);
        return listing;
    }

    // Gives each test a fresh temporary folder that is removed with the fixture.
    class ZipToolsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(Temp.isValid());
            // Only a path: the folder itself is not made here, so extracting into it also shows
            // that the extractor creates its target.
            Work = Temp.filePath(QStringLiteral("w"));
        }
        QTemporaryDir Temp;
        QString Work;
    };

    TEST_F(ZipToolsTest, TheTemplateIsExtractedWithItsEntryNames)
    {
        const QStringList names = ExtractZipSafely(ZipFixture("template.zip"), Work);
        // The names come back in archive order and include the folder entry "js/". There is no
        // entry for "css/", so the parent of player.css has to be created from the file's own
        // name.
        EXPECT_EQ(names, (QStringList{"index.html", "js/", "js/data.js", "css/player.css"}));
        EXPECT_EQ(FilesBelow(Work), (QStringList{"css/player.css", "index.html", "js/data.js"}));
        EXPECT_TRUE(ReadFileBytes(Work + QStringLiteral("/js/data.js")).contains("JSON.parse(<!--vantplex{"));

        // A second extraction replaces what is there.
        QFile::remove(Work + QStringLiteral("/index.html"));
        {
            QFile changed(Work + QStringLiteral("/js/data.js"));
            ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
            changed.write("changed");
        }
        // One file is missing and another has different contents by now, so this covers both
        // creating and overwriting in a folder that already exists.
        ExtractZipSafely(ZipFixture("template.zip"), Work);
        EXPECT_TRUE(QFileInfo(Work + QStringLiteral("/index.html")).isFile());
        EXPECT_TRUE(ReadFileBytes(Work + QStringLiteral("/js/data.js")).startsWith("window.VANT_DATA"));
    }

    TEST_F(ZipToolsTest, UnsafeArchivesAreRefusedBeforeAnythingIsWritten)
    {
        for (const char* name : {"template-dotdot.zip", "template-absolute.zip", "template-link.zip"}) {
            SCOPED_TRACE(name);
            // The targets lie one level down in "inner", so that an entry climbing one level would
            // show up as "inner/x" and one climbing two levels as "x". Both places are checked
            // after the loop.
            const QString folder = Temp.filePath(QStringLiteral("inner/") + QLatin1String(name));
            EXPECT_THROW(ExtractZipSafely(ZipFixture(name), folder), EZipToolError);
            EXPECT_TRUE(FilesBelow(folder).isEmpty());
        }
        // Nothing beside or above the targets.
        EXPECT_FALSE(QFileInfo::exists(Temp.filePath(QStringLiteral("inner/x"))));
        EXPECT_FALSE(QFileInfo::exists(Temp.filePath(QStringLiteral("x"))));
    }

    TEST_F(ZipToolsTest, ALinkLeftInTheTargetFolderCannotLeadOut)
    {
        const QString outside = Temp.filePath(QStringLiteral("outside"));
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(QDir().mkpath(Work));
        // The archive has entries below "js/", so following this link would put data.js into the
        // outside folder.
        ASSERT_TRUE(QFile::link(outside, Work + QStringLiteral("/js")));
        EXPECT_THROW(ExtractZipSafely(ZipFixture("template.zip"), Work), EZipToolError);
        EXPECT_TRUE(FilesBelow(outside).isEmpty());
        // index.html comes ahead of "js/" in the archive. Its absence shows that the link is
        // noticed before the first file is written, not when its turn comes.
        EXPECT_FALSE(QFileInfo::exists(Work + QStringLiteral("/index.html")));

        // A link where a file goes is replaced by the file, not written through.
        QFile::remove(Work + QStringLiteral("/js"));
        const QString victim = outside + QStringLiteral("/victim.txt");
        {
            QFile file(victim);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        // Now the link stands at the place of a file instead of a folder. Opening it for writing
        // would empty victim.txt, so the extractor has to remove the link first and create a new
        // file. Unlike the folder link, this one does not make it refuse.
        ASSERT_TRUE(QFile::link(victim, Work + QStringLiteral("/index.html")));
        ExtractZipSafely(ZipFixture("template.zip"), Work);
        // All three checks are needed: the old target is untouched, the link is gone, and the new
        // file holds the template's page.
        EXPECT_EQ(ReadFileBytes(victim), QByteArray("keep"));
        EXPECT_FALSE(QFileInfo(Work + QStringLiteral("/index.html")).isSymLink());
        EXPECT_TRUE(ReadFileBytes(Work + QStringLiteral("/index.html")).startsWith("<!DOCTYPE html>"));
    }

    TEST_F(ZipToolsTest, TheSizeCapRefusesALargerArchive)
    {
        // The third argument is the cap in bytes. The template lies between 100 and 4096, and the
        // refusal leaves nothing behind, so the same folder serves for the second try.
        EXPECT_THROW(ExtractZipSafely(ZipFixture("template.zip"), Work, 100), EZipToolError);
        EXPECT_TRUE(FilesBelow(Work).isEmpty());
        EXPECT_NO_THROW(ExtractZipSafely(ZipFixture("template.zip"), Work, 4096));
    }

    TEST_F(ZipToolsTest, NamesThatLeaveTheFolderAreNotSafe)
    {
        // The name is judged by its parts, not by where it would end up: "a/../b" stays inside the
        // folder and is still refused because one part is "..", whereas "..x" merely begins with
        // dots and is accepted. Drive letters and backslashes are refused on every platform, even
        // where they would be ordinary characters, and so is the empty name.
        const struct {
            const char* Name;
            bool Safe;
        } cases[] = {
            {"index.html", true}, {"js/data.js", true},    {"a/./b", true},   {"..x/y", true},
            {"", false},          {"../x", false},         {"a/../b", false}, {"a/..", false},
            {"/etc/x", false},    {"C:/windows/x", false}, {"c:x", false},    {"a\\b", false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(IsSafeZipEntryName(QString::fromUtf8(c.Name)), c.Safe) << c.Name;
    }

    TEST_F(ZipToolsTest, TheWriterDeflatesEveryEntryAndWritesNoFolders)
    {
        const QString source = Temp.filePath(QStringLiteral("page.txt"));
        {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // 5000 equal bytes shrink to very little, so the size check on the finished archive
            // fails if they were only stored.
            file.write(QByteArray(5000, 'a'));
        }
        const QString zipFile = Temp.filePath(QStringLiteral("out.zip"));
        {
            TZipWriter writer(zipFile);
            writer.AddFile(QStringLiteral("resources/page.txt"), source);
            writer.AddData(QStringLiteral("js/data.js"), QByteArray("var x = 1;"));
            // Three refused additions in a row: a name that leaves the folder, a folder entry, and
            // a source file that does not exist. Each throws at the call itself, and the writer
            // stays usable: the commit below still succeeds with just the two good entries.
            EXPECT_THROW(writer.AddData(QStringLiteral("../x"), QByteArray("x")), EZipToolError);
            EXPECT_THROW(writer.AddData(QStringLiteral("dir/"), QByteArray()), EZipToolError);
            EXPECT_THROW(writer.AddFile(QStringLiteral("missing"), Temp.filePath(QStringLiteral("none"))),
                         EZipToolError);
            writer.Commit();
        }
        const TZipListing listing = ListZip(zipFile);
        EXPECT_EQ(listing.Names, (QStringList{"resources/page.txt", "js/data.js"}));
        EXPECT_EQ(listing.Methods, (QList<int>{ZIP_CM_DEFLATE, ZIP_CM_DEFLATE}));
        EXPECT_LT(QFileInfo(zipFile).size(), 1000);

        const QString back = Temp.filePath(QStringLiteral("back"));
        ExtractZipSafely(zipFile, back);
        EXPECT_EQ(ReadFileBytes(back + QStringLiteral("/resources/page.txt")), QByteArray(5000, 'a'));
        EXPECT_EQ(ReadFileBytes(back + QStringLiteral("/js/data.js")), QByteArray("var x = 1;"));
    }

    // An archive that names one path both as a file and as a folder is refused before any
    // of its files is written; a name given twice is written twice, the last one staying.
    TEST_F(ZipToolsTest, ANameThatIsBothFileAndFolderRefusesBeforeWriting)
    {
        // In the refused cases a.txt stands ahead of the clash, so an extractor that met the clash
        // only on its way would leave a.txt behind. The clash has to be found in either order, and
        // after the names are tidied: "./d" is the file "d", and "d//e" lies below it.
        const struct {
            QStringList Names;
            bool Refused;
        } cases[] = {
            {{"a.txt", "d", "d/e"}, true},    {{"a.txt", "d/e", "d"}, true}, {{"a.txt", "d/e/f", "d/e"}, true},
            {{"a.txt", "./d", "d//e"}, true}, {{"a.txt", "a.txt"}, false},
        };
        int n = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Names.join(QLatin1Char(' ')).toStdString());
            const QString zipFile = Temp.filePath(QStringLiteral("case%1.zip").arg(n));
            // The number moves on only here, so the archive and its target folder share it.
            const QString folder = Temp.filePath(QStringLiteral("case%1").arg(n++));
            {
                TZipWriter writer(zipFile);
                int i = 0;
                // Each entry holds its own position as text. For the name given twice the contents
                // are "0" and then "1", which is how the check below can tell that the last one
                // stayed.
                for (const QString& name : c.Names)
                    writer.AddData(name, QByteArray::number(i++));
                writer.Commit();
            }
            if (c.Refused) {
                EXPECT_THROW(ExtractZipSafely(zipFile, folder), EZipToolError);
                EXPECT_TRUE(FilesBelow(folder).isEmpty());
            } else {
                EXPECT_NO_THROW(ExtractZipSafely(zipFile, folder));
                EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/a.txt")), QByteArray("1"));
            }
        }
    }

    // Entries of another archive taken over as they are, into a file or through memory: the
    // bytes, the method and the permissions stay; the target is replaced only by the commit;
    // a target that cannot be written fails with the system's reason.
    TEST_F(ZipToolsTest, EntriesOfAnotherArchiveAreTakenOverAsTheyAreWhereverTheWriterWrites)
    {
        const QString from = Temp.filePath(QStringLiteral("from.zip"));
        QByteArray big(9 << 20, Qt::Uninitialized);
        // Random bytes hardly compress, so the entry stays about 9 MB inside the archive too. The
        // fixed seed gives the same data on each run, and fillRange counts 32-bit values, hence
        // the division by 4.
        QRandomGenerator(119).fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
        {
            TZipWriter writer(from);
            // The mode is given as Unix permission bits; 0755 is looked for again in the finished
            // archive further down.
            writer.AddData(QStringLiteral("bin/program"), QByteArray(70000, 'p'), 0755);
            writer.AddData(QStringLiteral("lib/a.so"), QByteArray("library"), 0644);
            writer.AddData(QStringLiteral("left/out"), QByteArray("x"));
            // Larger than the pieces a writer with large writes hands the file.
            writer.AddData(QStringLiteral("lib/big.so"), big);
            writer.Commit();
        }
        // Both ways of writing have to give the same archive and the same errors, so the whole
        // check runs once for each.
        for (const TZipWriter::TTarget target : {TZipWriter::TTarget::File, TZipWriter::TTarget::LargeWrites}) {
            SCOPED_TRACE(int(target));
            const QString zipFile = Temp.filePath(QStringLiteral("out%1.zip").arg(int(target)));
            // An older file at the target, which has to survive until the commit.
            WriteFileBytes(zipFile, "earlier");
            {
                TZipWriter writer(zipFile, target);
                writer.AddData(QStringLiteral("pkg/run"), QByteArray("#!/bin/sh\n"), 0755);
                // The function gives each entry its new name, and an empty result leaves the entry
                // out. "left/out" is dropped this way, so 3 of the 4 entries are counted.
                EXPECT_EQ(writer.AddEntriesOf(from,
                                              [](const QString& AName) {
                                                  return AName.startsWith(QStringLiteral("left/"))
                                                      ? QString()
                                                      : QStringLiteral("pkg/") + AName;
                                              }),
                          3);
                EXPECT_EQ(ReadFileBytes(zipFile), "earlier");
                writer.Commit();
            }
            const TZipListing listing = ListZip(zipFile);
            // The writer's own entry was added first, and the entries taken over follow in the
            // order of their archive. This puts pkg/bin/program at index 1, which the permission
            // check below relies on.
            EXPECT_EQ(listing.Names, (QStringList{"pkg/run", "pkg/bin/program", "pkg/lib/a.so", "pkg/lib/big.so"}));
            EXPECT_EQ(listing.Methods, (QList<int>{ZIP_CM_DEFLATE, ZIP_CM_DEFLATE, ZIP_CM_DEFLATE, ZIP_CM_DEFLATE}));
            int error = 0;
            // ZIP_CHECKCONS makes libzip compare the archive's directory with the entries
            // themselves, so an archive put together wrongly fails to open here.
            zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
            ASSERT_NE(archive, nullptr);
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            ASSERT_EQ(zip_file_get_external_attributes(archive, 1, 0, &system, &attributes), 0);
            // The upper 16 bits hold the Unix mode: 0100000 marks a regular file and 0755 are the
            // permissions given when from.zip was written.
            EXPECT_EQ(attributes >> 16, 0100755u);
            zip_discard(archive);
            const QString back = Temp.filePath(QStringLiteral("back%1").arg(int(target)));
            ExtractZipSafely(zipFile, back);
            EXPECT_EQ(ReadFileBytes(back + QStringLiteral("/pkg/bin/program")), QByteArray(70000, 'p'));
            EXPECT_EQ(ReadFileBytes(back + QStringLiteral("/pkg/lib/a.so")), "library");
            // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of binary data.
            EXPECT_TRUE(ReadFileBytes(back + QStringLiteral("/pkg/lib/big.so")) == big);

            // Into a folder that does not exist: the reason is told, nothing is written.
            const QString missing = Temp.filePath(QStringLiteral("missing/out.zip"));
            // The two ways of writing may notice the missing folder at different steps, so the
            // constructor, the additions and the commit all stand inside the try.
            try {
                TZipWriter writer(missing, target);
                writer.AddEntriesOf(from, nullptr);
                writer.Commit();
                ADD_FAILURE() << "wrote into a missing folder";
            } catch (const EZipToolError& error) {
                // The system's reason, as libzip tells it or in the language Qt speaks in
                // this process.
                QFile probe(missing);
                // Opening the same path through Qt fails for the same cause and supplies Qt's
                // wording of it, which may be translated and so differ from strerror.
                EXPECT_FALSE(probe.open(QIODevice::WriteOnly));
                EXPECT_TRUE(error.Reason().contains(QString::fromLocal8Bit(std::strerror(ENOENT))) ||
                            error.Reason().contains(probe.errorString()))
                    << error.what();
                // And its error number, for words of the program's own.
                EXPECT_EQ(error.SystemError(), ENOENT) << error.what();
            }
            // Neither the archive nor its folder is made along the way.
            EXPECT_FALSE(QFileInfo::exists(missing));
        }
    }

    // Going out of scope without Commit drops all that was added.
    TEST_F(ZipToolsTest, AWriterWithoutCommitLeavesNoArchive)
    {
        const QString zipFile = Temp.filePath(QStringLiteral("out.zip"));
        {
            TZipWriter writer(zipFile);
            writer.AddData(QStringLiteral("a.txt"), QByteArray("a"));
        }
        EXPECT_FALSE(QFileInfo::exists(zipFile));
        // Looks through the whole temporary folder, so a temporary file left under another name
        // would be found as well.
        EXPECT_TRUE(FilesBelow(Temp.path()).isEmpty());
    }

} // namespace
} // namespace vantplex::test
