// The in-memory project archive and the page-stream cache.
#include "foundation/core/VantException.h"
#include "project/ArchiveTestSupport.h"
#include "project/DocumentFileAccess.h"
#include "support/CraftedArchive.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <zip.h>

using namespace vantplex::test;

namespace {

// The text ends at its first zero byte. Data holding zeros needs a QByteArray with an explicit
// length, as the picture heads further down have.
QByteArray Repeat(const char* text, int times)
{
    return QByteArray(text).repeated(times);
}

} // namespace

TEST(DocumentDesktopStrategy, RoundTripsEntriesDeflatedInArchiveOrder)
{
    // 200 lines of 25 bytes make 5000 bytes of repeated text, which deflate shrinks well, so the
    // size comparison below cannot fail by chance.
    const QByteArray page = Repeat("<vantup version=\"3.2\"/>\r\n", 200);
    const QByteArray bytes = MakeArchive(
        {{"Main.vxk", "<project/>"}, {"RUV/A.vbx", page}, {"0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/\u56fe.png", "png"}});
    const auto raw = RawEntries(bytes);
    ASSERT_EQ(raw.size(), 3);
    for (const TRawEntry& e : raw)
        EXPECT_EQ(e.Method, ZIP_CM_DEFLATE);
    EXPECT_LT(raw.value("RUV/A.vbx").CompSize, quint64(page.size()));

    // BeforeSave takes the caller's array itself, not a constant one. The copy is opened so that
    // it can be compared with the untouched bytes at the end.
    QByteArray copy = bytes;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(copy, omRead);
    EXPECT_EQ(
        zip.GetFileNames(),
        QStringList({"Main.vxk", "RUV/A.vbx", QString::fromUtf8("0EDCD3EB-42DB-412B-9411-E5DD751EB4BA/\u56fe.png")}));
    EXPECT_EQ(zip.GetResource("RUV/A.vbx"), page);
    // The old content shows that LoadResource replaces what the array holds and does not append to
    // it.
    QByteArray loaded = "junk";
    zip.LoadResource("Main.vxk", loaded);
    EXPECT_EQ(loaded, "<project/>");
    EXPECT_TRUE(zip.IsExist("Main.vxk"));
    EXPECT_FALSE(zip.IsExist("main.vxk")); // names compare with case
    // A missing entry is an error and not an empty result, so callers that are unsure ask IsExist
    // first.
    EXPECT_THROW(zip.GetResource("RUV/B.vbx"), TVantException);
    zip.AfterSave();
    EXPECT_EQ(copy, bytes); // read-only use leaves the bytes alone
}

TEST(DocumentDesktopStrategy, AppendingToALargeArchiveLeavesTheCallersBytesAlone)
{
    // A large entry makes libzip keep the archive's head and write only what follows it:
    // the bytes it starts from must stay the caller's.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same noise in each run. The top byte of each 32-bit state is used,
    // since the low bits of such a generator repeat quickly. Noise hardly deflates, so the entry
    // stays near 64 KiB in the archive.
    quint32 seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    const QByteArray original = MakeArchive({{"Main.vxk", "<project/>"}, {"RUV/A.vbx", noise}});
    // Both arrays share one buffer until one of them is changed through Qt. A write through a raw
    // pointer into bytes would thus show up in original, which the last check of the test reads.
    QByteArray bytes = original;
    // The second round starts from the archive the first one wrote and replaces the entry that the
    // first one added.
    for (const char* value : {"x=1\r\n", "x=2\r\n"}) {
        TVantDocumentDesktopStrategy zip;
        zip.BeforeSave(bytes, omReadWrite);
        zip.AddResource("Vant.property", value);
        zip.AfterSave();
        zip.BeforeSave(bytes, omRead);
        EXPECT_EQ(zip.GetResource("Vant.property"), value);
        EXPECT_EQ(zip.GetResource("RUV/A.vbx"), noise);
        zip.AfterSave();
    }
    EXPECT_EQ(ReadEntry(original, "RUV/A.vbx"), noise);
}

TEST(DocumentDesktopStrategy, AddingAnExistingNameReplacesItsBytes)
{
    QByteArray bytes = MakeArchive({{"Main.vxk", "old"}, {"ComLinkSource.xml", "links"}});
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    zip.AddResource("Main.vxk", "new");
    zip.AddResource("Main.vxk", "newer");            // twice in one session
    EXPECT_EQ(zip.GetResource("Main.vxk"), "newer"); // readable before closing
    zip.AfterSave();

    zip.BeforeSave(bytes, omRead);
    // The replaced entry keeps its place at the front and its name is listed once, although it was
    // added twice.
    EXPECT_EQ(zip.GetFileNames(), QStringList({"Main.vxk", "ComLinkSource.xml"}));
    EXPECT_EQ(zip.GetResource("Main.vxk"), "newer");
    EXPECT_EQ(zip.GetResource("ComLinkSource.xml"), "links");
    zip.AfterSave();
}

TEST(DocumentDesktopStrategy, UnchangedEntriesKeepTheirCompressedBytesAndCrc)
{
    QList<QPair<QString, QByteArray>> entries;
    for (int i = 0; i < 5; ++i)
        entries.append({QStringLiteral("RUV/P%1.vbx").arg(i), Repeat("page content ", 100 + i)});
    QByteArray bytes = MakeArchive(entries);
    // Taken before the session, because AfterSave puts the new archive into the same array.
    const auto before = RawEntries(bytes);

    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    zip.AddResource("RUV/P2.vbx", "changed");
    zip.AfterSave();

    const auto after = RawEntries(bytes);
    ASSERT_EQ(after.size(), 5);
    for (const QString& name : before.keys()) {
        if (name == "RUV/P2.vbx")
            continue;
        // The checksum shows that the content is the same; the compressed bytes show that the
        // entry's stored form is too.
        EXPECT_EQ(after.value(name).Crc, before.value(name).Crc) << name.toStdString();
        EXPECT_EQ(after.value(name).Compressed, before.value(name).Compressed) << name.toStdString();
    }
    EXPECT_NE(after.value("RUV/P2.vbx").Crc, before.value("RUV/P2.vbx").Crc);
}

TEST(DocumentDesktopStrategy, RemovingTheFirstEntryShortensTheArchive)
{
    const QByteArray first = Repeat("first entry, fairly long and varied 0123456789 ", 50);
    QByteArray bytes = MakeArchive({{"A.xml", first}, {"B.xml", "second"}, {"C.xml", "third"}});
    const qint64 sizeBefore = bytes.size();
    // The check below also wants the overhead gone. For "A.xml" the local header takes 30 + 5
    // bytes and the directory record 46 + 5, at least 86 together. The 60 bytes asked for leave
    // some room.
    const quint64 firstCompressed = RawEntries(bytes).value("A.xml").CompSize;

    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    zip.RemoveResource("A.xml");
    zip.RemoveResource("missing.xml"); // nothing to do
    zip.AfterSave();

    // The entry's data, its local header and its directory record are gone.
    EXPECT_LE(bytes.size(), sizeBefore - qint64(firstCompressed) - 2 * 30);
    zip.BeforeSave(bytes, omRead);
    EXPECT_EQ(zip.GetFileNames(), QStringList({"B.xml", "C.xml"}));
    EXPECT_EQ(zip.GetResource("B.xml"), "second");
    EXPECT_EQ(zip.GetResource("C.xml"), "third");
    zip.AfterSave();
}

TEST(DocumentDesktopStrategy, RemoveThenAddInOneSession)
{
    QByteArray bytes = MakeArchive({{"A.xml", "a"}, {"B.xml", "b"}});
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    // Replacing, removing and adding the same name again before closing must leave one entry with
    // the last bytes. A change kept from an earlier step would show as a second "B.xml" or as
    // "b2".
    zip.AddResource("B.xml", "b2");
    zip.RemoveResource("B.xml");
    EXPECT_FALSE(zip.IsExist("B.xml"));
    zip.AddResource("B.xml", "b3");
    zip.AfterSave();
    zip.BeforeSave(bytes, omRead);
    EXPECT_EQ(zip.GetFileNames().count("B.xml"), 1);
    EXPECT_EQ(zip.GetResource("B.xml"), "b3");
    zip.AfterSave();
}

TEST(DocumentDesktopStrategy, OpeningTwiceOrOnBadBytesFails)
{
    QByteArray bytes = MakeArchive({{"Main.vxk", "x"}});
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omRead);
    // The message is compared too, which EXPECT_THROW alone would not do.
    try {
        zip.BeforeSave(bytes, omRead);
        FAIL() << "second open accepted";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "zip object is not freed.");
    }
    // The refused second open leaves the first one as it was, and this call closes it.
    zip.AfterSave();
    zip.AfterSave(); // closing a closed archive does nothing

    // Bytes that are no archive fail in both modes. Only an empty array opened for writing starts
    // a new archive, as the next test shows, so damaged data is not silently replaced by an empty
    // archive.
    QByteArray garbage = Repeat("not a zip file ", 20);
    EXPECT_THROW(zip.BeforeSave(garbage, omRead), TVantException);
    EXPECT_FALSE(zip.IsOpen());
    EXPECT_THROW(zip.BeforeSave(garbage, omReadWrite), TVantException);
    EXPECT_FALSE(zip.IsOpen());
    // After a failed open the object counts as closed, and asking it for names is an error, not an
    // empty list.
    EXPECT_THROW(zip.GetFileNames(), TVantException);
    zip.BeforeSave(bytes, omRead); // usable again after a failed open
    EXPECT_TRUE(zip.IsExist("Main.vxk"));
    EXPECT_THROW(zip.AddResource("x", "y"), TVantException); // read-only
    zip.AfterSave();
}

TEST(DocumentDesktopStrategy, EmptyStreamBecomesNewArchive)
{
    QByteArray bytes;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    EXPECT_TRUE(zip.GetFileNames().isEmpty());
    zip.AddResource("Main.vxk", "<project/>");
    zip.AfterSave();
    // A zip file with entries starts with the signature of the first entry's local header. A
    // directory with no entry before it would start otherwise.
    EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
    EXPECT_EQ(RawEntries(bytes).size(), 1);
}

TEST(DocumentDesktopStrategy, UnchangedReadWriteSessionKeepsTheBytes)
{
    const QByteArray original = MakeArchive({{"Main.vxk", "x"}, {"RUV/A.vbx", "y"}});
    QByteArray bytes = original;
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omReadWrite);
    EXPECT_EQ(zip.GetResource("RUV/A.vbx"), "y");
    zip.AfterSave();
    // A session without changes must give back the same bytes, not merely an archive with the same
    // entries.
    EXPECT_EQ(bytes, original);
}

// Deflate gains nothing on pictures of a compressed format: they are stored as they are;
// everything else is deflated. Both read back as written.
TEST(DocumentDesktopStrategy, PicturesOfACompressedFormatAreStoredAndOtherBytesDeflated)
{
    // 1560 bytes of repeated text that deflate would shrink. An entry that is stored all the same
    // was therefore recognised by its first bytes, and not for want of any gain.
    const QByteArray body = Repeat("picture data that deflate would shrink ", 40);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        quint16 Method;
    };
    // The format is told by the leading bytes. "RIFF" alone is not enough: "WEBP" must stand at
    // offset 8, so the WAVE case is deflated. Two bytes of a JPEG are not enough either. The
    // lengths are given because the RIFF heads hold zero bytes, at which a plain literal would
    // end.
    const TCase cases[] = {
        {"a JPEG", QByteArray("\xFF\xD8\xFF\xE0", 4) + body, ZIP_CM_STORE},
        {"a PNG", QByteArray("\x89PNG\r\n\x1A\n", 8) + body, ZIP_CM_STORE},
        {"a GIF of 1987", "GIF87a" + body, ZIP_CM_STORE},
        {"a GIF of 1989", "GIF89a" + body, ZIP_CM_STORE},
        {"a WebP", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) + body, ZIP_CM_STORE},
        {"a RIFF that is no WebP", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) + body, ZIP_CM_DEFLATE},
        {"a JPEG's first two bytes only", QByteArray("\xFF\xD8", 2) + body, ZIP_CM_DEFLATE},
        {"a page", "<vantup version=\"3.2\"/>" + body, ZIP_CM_DEFLATE},
    };
    QList<QPair<QString, QByteArray>> entries;
    for (const TCase& c : cases)
        entries.append({QString::fromUtf8(c.Name), c.Bytes});
    const QByteArray archive = MakeArchive(entries);
    const QMap<QString, TRawEntry> raw = RawEntries(archive);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(raw.value(name).Method, c.Method);
        EXPECT_EQ(ReadEntry(archive, name), c.Bytes);
    }
}

// An entry copied as stored keeps its method, compressed bytes and checksum, a stored one
// and one deflated otherwise than libzip deflates included.
TEST(DocumentDesktopStrategy, AnEntryCopiedAsStoredKeepsItsMethodAndCompressedBytes)
{
    const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0", 4) + Repeat("grain ", 3000);
    const QByteArray page = Repeat("<control x=\"1\"/>", 500);
    // Neither source entry has the form libzip would give it here: one is stored, the other
    // deflated with different settings.
    TCraftedEntry stored(QStringLiteral("photo.jpg"), photo);
    stored.Stored = true;
    TCraftedEntry fast(QStringLiteral("RUV/A.vbx"), page);
    fast.Data.emplace(RawDeflate(page, Z_FINISH, 1));
    // The copy check depends on this difference. If the crafted bytes equalled the usual ones, an
    // entry unpacked and deflated again would look just like one copied as stored.
    ASSERT_NE(*fast.Data, RawDeflate(page));
    QByteArray source = CraftArchive({stored, fast});
    TVantDocumentDesktopStrategy reader;
    reader.BeforeSave(source, omRead);

    QByteArray target = MakeArchive({{"Main.vxk", "<project/>"}});
    TVantDocumentDesktopStrategy writer;
    writer.BeforeSave(target, omReadWrite);
    writer.AddRawResource("copy/photo.jpg", reader, "photo.jpg");
    writer.AddRawResource("copy/A.vbx", reader, "RUV/A.vbx");
    // The writer is closed first, so the reader is still open while the copied entries are written
    // out.
    writer.AfterSave();
    reader.AfterSave();

    const QMap<QString, TRawEntry> before = RawEntries(source);
    const QMap<QString, TRawEntry> after = RawEntries(target);
    for (const auto& [from, to] : {std::pair{"photo.jpg", "copy/photo.jpg"}, std::pair{"RUV/A.vbx", "copy/A.vbx"}}) {
        SCOPED_TRACE(from);
        EXPECT_EQ(after.value(to).Method, before.value(from).Method);
        EXPECT_EQ(after.value(to).Crc, before.value(from).Crc);
        EXPECT_EQ(after.value(to).Compressed, before.value(from).Compressed);
    }
    EXPECT_EQ(ReadEntry(target, "copy/photo.jpg"), photo);
    EXPECT_EQ(ReadEntry(target, "copy/A.vbx"), page);
}

// An archive whose entries copied as stored come from an archive only read is written on
// another thread while that archive is read on this one: it reads through an archive of
// its own on the same bytes.
TEST(DocumentDesktopStrategy, AnArchiveCopyingFromAReaderIsWrittenOnAnotherThreadWhileTheReaderIsRead)
{
    QList<QPair<QString, QByteArray>> entries;
    // The entries have different lengths, from 20000 to 20390 bytes, so a read that returns
    // another entry's content is noticed.
    for (int i = 0; i < 40; ++i)
        entries.append({QStringLiteral("Thumb/P%1.png").arg(i), Repeat("thumbnail ", 2000 + i)});
    QByteArray bytes = MakeArchive(entries);
    TVantDocumentDesktopStrategy reader;
    reader.BeforeSave(bytes, omRead);

    // The new archive arrives here when the writer closes, so the array must outlive the writer
    // and must not be read before the thread is joined.
    QByteArray written;
    auto writer = std::make_unique<TVantDocumentDesktopStrategy>();
    writer->BeforeSave(written, omReadWrite);
    for (int i = 0; i < entries.size(); ++i)
        writer->AddRawResourceAt(entries[i].first, reader, i);
    writer->AddResource("Main.vxk", "<project/>");
    // The condition for handing the writer to another thread: closing it must not touch the reader
    // that this thread goes on using.
    EXPECT_TRUE(writer->ReadsOnlyItsOwn());

    std::atomic<bool> done = false;
    // The writer is closed and also destroyed on the other thread. The flag is set last, so the
    // reads below go on during both steps.
    std::thread closing([&] {
        writer->AfterSave();
        writer.reset();
        done = true;
    });
    int reads = 0;
    // Reads until the writer is gone, and at least 40 times, so each entry is read once even if
    // the closing ends at once. The index wraps around: read 40 takes entry 0 again.
    while (!done || reads < entries.size()) {
        const int i = reads++ % int(entries.size());
        ASSERT_EQ(reader.GetResourceAt(i), entries[i].second);
    }
    // The join makes the bytes written by the other thread visible here, so the checks of the new
    // archive come after it.
    closing.join();
    reader.AfterSave();
    for (const auto& entry : std::as_const(entries))
        EXPECT_EQ(ReadEntry(written, entry.first), entry.second) << entry.first.toStdString();
    EXPECT_EQ(ReadEntry(written, "Main.vxk"), "<project/>");
}

// What a write is checked by: the archive's directory, agreeing with its entries' heads,
// names the entry; the entries' bytes are not read.
TEST(DocumentDesktopStrategy, AnArchiveIsCheckedByItsDirectoryAndItsEntriesHeads)
{
    const QByteArray whole = MakeArchive({{"Main.vxk", "<project/>"}, {"RUV/A.vbx", Repeat("page ", 400)}});
    // The entries' local heads come before the directory, so the first match is the name in the
    // page's own head and not the one in the directory.
    const qsizetype page = whole.indexOf("RUV/A.vbx");
    ASSERT_GT(page, 30);
    // The page's deflated bytes follow its name and extra field in its head.
    const qsizetype data = page + 9 + (quint8(whole[page - 2]) | quint8(whole[page - 1]) << 8);
    QByteArray damagedBytes = whole;
    damagedBytes[data + 4] = char(damagedBytes[data + 4] ^ 0x55);
    // Shows that the damage really makes the page unreadable. Without this the case below that
    // passes with damaged bytes would prove nothing.
    ASSERT_THROW(ReadEntry(damagedBytes, "RUV/A.vbx"), TVantException);
    QByteArray damagedHead = whole;
    // Only the page's local head is changed; the directory still gives the old values, so the two
    // no longer agree.
    damagedHead[page - 2] = '\xFF'; // the length of the page's extra field, far past the end
    damagedHead[page - 1] = '\xFF';
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        const char* Entry;
        bool Passes;
    };
    // In the damaged cases it is the page that is hurt while "Main.vxk" is asked for. A damaged
    // head therefore fails the whole archive, even for another entry, but damaged data does not.
    // The archive cut by 10 bytes loses part of its end record, which is at least 22 bytes long
    // and through which the directory is found.
    const TCase cases[] = {
        {"a whole archive", whole, "Main.vxk", true},
        {"an archive without the entry", whole, "main.vxk", false},
        {"an entry's bytes damaged", damagedBytes, "Main.vxk", true},
        {"an entry's head damaged", damagedHead, "Main.vxk", false},
        {"an archive cut short", whole.left(whole.size() - 10), "Main.vxk", false},
        {"no archive", Repeat("not a zip file ", 20), "Main.vxk", false},
        {"nothing", QByteArray(), "Main.vxk", false},
    };
    QTemporaryDir folder;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = folder.filePath(QString::fromUtf8(c.Name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
        // Closed before the check, as bytes still in the buffer would be missing from the file.
        out.close();
        EXPECT_EQ(ArchiveFileHasEntry(file, c.Entry), c.Passes);
    }
    // A file that does not exist gives false like a bad archive, without an exception.
    EXPECT_FALSE(ArchiveFileHasEntry(folder.filePath("missing"), "Main.vxk"));
}

// ---------------------------------------------------------------------------

TEST(DocumentDesktopProxy, StreamsAreTakenOutOnce)
{
    TVantDocumentDesktopProxy proxy;
    proxy.AddStream("P1", "one");
    EXPECT_TRUE(proxy.IsExist("P1"));
    EXPECT_EQ(proxy.ExtractStream("P1"), "one");
    EXPECT_TRUE(proxy.IsExist("P1")); // extracting copies
    // GetStream hands the bytes over and drops the entry, so the second call has nothing to give.
    // It answers that with nullopt, while ExtractStream throws for a missing stream.
    EXPECT_EQ(proxy.GetStream("P1"), QByteArray("one"));
    EXPECT_EQ(proxy.GetStream("P1"), std::nullopt);
    EXPECT_FALSE(proxy.IsExist("P1"));
    try {
        proxy.ExtractStream("P1");
        FAIL() << "missing stream extracted";
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), "ID not exist.");
    }
}

TEST(DocumentDesktopProxy, AddingReplacesAndCopiesAreIndependent)
{
    TVantDocumentDesktopProxy proxy;
    QByteArray source = "first";
    proxy.AddStreamWithCopy("P", source);
    // Changing the source after the call must not reach the cached bytes.
    source[0] = 'F';
    EXPECT_EQ(proxy.ExtractStream("P"), "first");
    proxy.AddStream("P", "second");
    EXPECT_EQ(proxy.ExtractStream("P"), "second");
    proxy.RemoveStream("P");
    EXPECT_FALSE(proxy.IsExist("P"));
    proxy.RemoveStream("P"); // nothing cached: nothing happens
}

TEST(DocumentDesktopProxy, ArchiveStreamsAreReadOnDemand)
{
    QByteArray bytes = MakeArchive({{"RUV/A.vbx", "page a"}, {"RUV/B.vbx", "page b"}, {"RUV/C.vbx", "page c"}});
    TVantDocumentDesktopProxy proxy;
    proxy.AttachArchive(bytes);
    proxy.AddArchiveStream("A", "RUV/A.vbx");
    proxy.AddArchiveStream("B", "RUV/B.vbx");
    proxy.AddArchiveStream("C", "RUV/C.vbx");
    // A name the archive lacks is refused when it is registered, not later when the page is first
    // read.
    EXPECT_THROW(proxy.AddArchiveStream("D", "RUV/D.vbx"), TVantException);
    // The proxy must go on reading the archive as it was when attached, even after the caller's
    // array has been given other bytes.
    bytes = "the caller's bytes change after a save";

    // Registering the three streams reads none of them, and yet IsExist already answers for them.
    EXPECT_EQ(proxy.LoadedStreamCount(), 0);
    EXPECT_TRUE(proxy.IsExist("A"));
    EXPECT_EQ(proxy.ExtractStream("A"), "page a");
    EXPECT_EQ(proxy.GetStream("A"), QByteArray("page a"));
    EXPECT_EQ(proxy.GetStream("A"), std::nullopt);
    // Bytes that are added take the place of the archive's entry for that ID, so the edited page
    // is returned and not the one in the archive.
    proxy.AddStream("B", "edited b");
    EXPECT_EQ(proxy.ExtractStream("B"), "edited b");
    proxy.RemoveStream("C");
    EXPECT_FALSE(proxy.IsExist("C"));
    // Only B is left: A was taken out by GetStream, and C was removed without having been read.
    EXPECT_EQ(proxy.LoadedStreamCount(), 1);
}

TEST(DocumentDesktopStrategy, ReadingThroughAReaderWritesOnlyAfterTheFirstChange)
{
    const QByteArray original = MakeArchive({{"Main.vxk", "<project/>"}, {"RUV/A.vbx", "page a"}});
    QByteArray bytes = original;
    TVantDocumentDesktopProxy proxy;
    proxy.AttachArchive(bytes);
    // The blocks below dereference the reader, so the test stops here if attaching gave none.
    ASSERT_NE(proxy.ArchiveReader(), nullptr);
    {
        // Read-only: reads go through the reader, changes are refused.
        TVantDocumentDesktopStrategy zip;
        zip.ReadThrough(bytes, omRead, *proxy.ArchiveReader());
        EXPECT_TRUE(zip.IsOpen());
        EXPECT_EQ(zip.GetResource("Main.vxk"), "<project/>");
        EXPECT_EQ(zip.GetFileNames(), QStringList({"Main.vxk", "RUV/A.vbx"}));
        EXPECT_THROW(zip.AddResource("X", "x"), TVantException);
        zip.AfterSave();
        EXPECT_FALSE(zip.IsOpen());
    }
    {
        // Read-write and unchanged: nothing is written back.
        TVantDocumentDesktopStrategy zip;
        zip.ReadThrough(bytes, omReadWrite, *proxy.ArchiveReader());
        EXPECT_TRUE(zip.IsExist("RUV/A.vbx"));
        // An archive that reads through another counts as open like any other, so it must be
        // closed before it can be opened again.
        EXPECT_THROW(zip.BeforeSave(bytes, omRead), TVantException); // still open
        zip.AfterSave();
        EXPECT_EQ(bytes, original);
    }
    {
        // Read-write and changed: the own copy is read and written from the first change
        // on, and replaces the bytes; the reader keeps reading the bytes it attached.
        TVantDocumentDesktopStrategy zip;
        zip.ReadThrough(bytes, omReadWrite, *proxy.ArchiveReader());
        EXPECT_TRUE(zip.IsExist("RUV/A.vbx"));
        // This first change moves the session from the reader to its own copy. The reads after it
        // must see the removal and the new content, although the reader still has the old entries.
        zip.RemoveResource("RUV/A.vbx");
        zip.AddResource("Main.vxk", "<project v=\"2\"/>");
        EXPECT_FALSE(zip.IsExist("RUV/A.vbx"));
        EXPECT_EQ(zip.GetResource("Main.vxk"), "<project v=\"2\"/>");
        zip.AfterSave();
        EXPECT_EQ(ReadEntry(bytes, "Main.vxk"), "<project v=\"2\"/>");
        EXPECT_FALSE(RawEntries(bytes).contains("RUV/A.vbx"));
    }
    // The array now holds the changed archive, but the reader still finds the removed page in the
    // bytes it was attached to.
    EXPECT_EQ(proxy.ArchiveReader()->GetResource("RUV/A.vbx"), "page a");
    EXPECT_EQ(ReadEntry(original, "RUV/A.vbx"), "page a");
}

// Entries read whole at every size around the steps the buffer takes (allocated at once
// up to what the stored bytes can unpack to, at most 16 MiB, then growing), stored or
// deflated, by name and by index.
TEST(DocumentDesktopStrategy, EntriesOfEverySizeReadWhole)
{
    // The fixed seed makes the noise, and so any failure, repeatable.
    QRandomGenerator random(38);
    QList<TCraftedEntry> entries;
    // The sizes cover nothing, a single byte, both sides of 64 KiB and a little over 1 MiB, where
    // a buffer grown in steps could lose or add a byte.
    for (const qint64 size : {qint64(0), qint64(1), qint64(65535), qint64(65536), qint64(65537), qint64(1 << 20) + 3}) {
        QByteArray noise(size, Qt::Uninitialized);
        for (char& c : noise)
            c = char(random.bounded(256));
        // Each size gives four entries: noise and text, deflated and stored. Noise hardly shrinks,
        // while a run of one letter shrinks to a small part of its size, so the stored size says
        // very different things about the size to unpack.
        for (const bool stored : {false, true}) {
            TCraftedEntry entry(QStringLiteral("noise-%1-%2").arg(size).arg(stored), noise);
            entry.Stored = stored;
            entries.append(entry);
            TCraftedEntry text(QStringLiteral("text-%1-%2").arg(size).arg(stored), QByteArray(size, 'x'));
            text.Stored = stored;
            entries.append(text);
        }
    }
    // 17 MiB and 5 bytes is more than may be allocated at once, so this entry makes the buffer
    // grow. The odd 5 bytes leave the last step partly filled.
    entries.append({QStringLiteral("beyond-16MiB"), QByteArray((17 << 20) + 5, 'y')});
    QByteArray archive = CraftArchive(entries);
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(archive, omRead);
    EXPECT_EQ(zip.EntryCount(), entries.size());
    for (const TCraftedEntry& entry : entries) {
        SCOPED_TRACE(entry.Name.toStdString());
        EXPECT_EQ(zip.GetResource(entry.Name), entry.Content);
        const qint64 index = zip.LocateName(entry.Name.toUtf8().constData());
        // Checked before the index is used: LocateName answers -1 for an unknown name, and
        // GetResourceAt throws for that index.
        ASSERT_GE(index, 0);
        EXPECT_EQ(zip.GetResourceAt(index), entry.Content);
    }
    EXPECT_EQ(zip.LocateName("missing"), -1);
    EXPECT_THROW(zip.GetResourceAt(entries.size()), TVantException);
    EXPECT_THROW(zip.GetResourceAt(-1), TVantException);
    zip.AfterSave();
}

// An entry's name as stored is its bytes, a name in the old DOS code page (no UTF-8)
// included, which libzip converts where names are listed or looked for below a folder. An
// archive read through another answers the same, before and after it changes.
TEST(DocumentDesktopStrategy, NamesAsStoredAndAsConverted)
{
    // Built with libzip directly, since the third name holds the single byte 0x80, which is not
    // valid UTF-8 and would not come unchanged out of a QString.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* writer = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    ASSERT_NE(writer, nullptr);
    // zip_close releases the archive's hold on its source. The extra reference keeps the source
    // alive so that the finished bytes can be read from it afterwards, and zip_source_free gives
    // it back.
    zip_source_keep(target);
    for (const char* name : {"Main.vxk", "RUV/A.vbx", "\x80x.txt", "Thumb/A.png"})
        ASSERT_GE(zip_file_add(writer, name, zip_source_buffer(writer, "x", 1, 0), ZIP_FL_ENC_GUESS), 0);
    // The archive is written to the source only here, so its size and bytes are asked for after
    // this call.
    ASSERT_EQ(zip_close(writer), 0);
    zip_stat_t st;
    zip_stat_init(&st);
    ASSERT_EQ(zip_source_stat(target, &st), 0);
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    ASSERT_EQ(zip_source_open(target), 0);
    ASSERT_EQ(zip_source_read(target, bytes.data(), st.size), zip_int64_t(st.size));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);

    QByteArray copy = bytes;
    TVantDocumentDesktopStrategy reader;
    reader.BeforeSave(copy, omRead);
    ASSERT_EQ(reader.EntryCount(), 4);
    EXPECT_STREQ(reader.RawNameAt(1), "RUV/A.vbx");
    // RawNameAt gives the stored byte, while GetFileNames below gives the converted name, in which
    // 0x80 has become U+00C7 as in code page 437. A name taken from one must not be looked for in
    // the other.
    EXPECT_STREQ(reader.RawNameAt(2), "\x80x.txt");
    // An index past the last entry gives a null pointer, which a caller must test before using the
    // name.
    EXPECT_EQ(reader.RawNameAt(4), nullptr);
    EXPECT_TRUE(reader.HasEntryBelow("Thumb/"));
    EXPECT_FALSE(reader.HasEntryBelow("Master/"));
    EXPECT_TRUE(reader.HasEntryBelow("\u00c7x")); // below the converted name
    // The stored form is not found, because HasEntryBelow compares the beginning of the converted
    // names.
    EXPECT_FALSE(reader.HasEntryBelow("\x80x"));
    EXPECT_EQ(reader.GetFileNames().at(2), QString::fromUtf8("\u00c7x.txt")); // converted

    QByteArray through = bytes;
    TVantDocumentDesktopStrategy archive;
    archive.ReadThrough(through, omReadWrite, reader);
    EXPECT_STREQ(archive.RawNameAt(2), "\x80x.txt");
    EXPECT_FALSE(archive.HasEntryBelow("Master/"));
    // The first change, from which on the archive answers from its own copy. The checks after it
    // repeat the questions to show that names and indexes stay the same across that step.
    archive.AddResource("Master/M.vbx", "m");
    EXPECT_TRUE(archive.HasEntryBelow("Master/"));
    // The new entry comes after the four that were there, so the indexes 0 to 3 still mean the
    // same entries.
    EXPECT_STREQ(archive.RawNameAt(4), "Master/M.vbx");
    EXPECT_STREQ(archive.RawNameAt(1), "RUV/A.vbx");
    // Closed before the reader it was opened through, so the reader is there for as long as this
    // archive is in use.
    archive.AfterSave();
    reader.AfterSave();
}
