// Project files made the way an attacker would make them, each generated here: XML nested
// tens of thousands deep, archives whose directory lies about sizes or whose pages unpack
// to a gigabyte, and page bytes damaged in the archive. Each gives a clear error or a page
// without document, within bounded memory, and saving keeps what it cannot read.
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/ArchiveTestSupport.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"
#include "support/CraftedArchive.h"
#include "support/PeakMemory.h"

#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

const QString ReadError = TVantProjectIndex::GetReadErrorMessage();
const QString PageID = "A0000000-0000-4000-8000-000000000001";
const QString OtherID = "A0000000-0000-4000-8000-000000000002";
const QString MasterID = "B0000000-0000-4000-8000-0000000000B1";

QByteArray PageXml(const QString& id, const QByteArray& controls = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<vantup version=\"3.2\" platform=\"MtDesktop\" ID=\"" +
        id.toUtf8() + "\"><controls>" + controls + "</controls></vantup>";
}

// An index of two pages and a master, with the given page tree inside "modules".
QByteArray IndexXml(const QByteArray& modules = QByteArray())
{
    return "<project version=\"1.6\" name=\"Hostile\" ID=\"7D1B7E2A-0C7B-4D1A-9A55-0F3C2B1D9E01\"><params>"
           "<pageParam version=\"3.2\"/><projectParam version=\"1.6\" platform=\"MtDesktop\"/></params><modules>" +
        (modules.isNull()
             ? "<page name=\"One\" ID=\"" + PageID.toUtf8() + "\"/><page name=\"Two\" ID=\"" + OtherID.toUtf8() + "\"/>"
             : modules) +
        "</modules><masters><master name=\"M\" ID=\"" + MasterID.toUtf8() + "\"/></masters><images/></project>";
}

QByteArray LinkList()
{
    return "<LinkSources version=\"1.02\"/>";
}

// The entries of a small project whose first page holds pageXml.
QList<TCraftedEntry> Project(const TCraftedEntry& page, const QByteArray& index = IndexXml())
{
    return {
        {"Main.vxk", index},
        {"ComLinkSource.xml", LinkList()},
        page,
        {PageEntry(OtherID), PageXml(OtherID)},
        {"Master/" + MasterID + ".vbx", "<master version=\"3.2\"><refPages/><controls><control/></controls></master>"},
    };
}

QByteArray Nested(const char* name, int depth, const QByteArray& inner = QByteArray())
{
    const QByteArray open = QByteArray("<") + name + ">";
    const QByteArray close = QByteArray("</") + name + ">";
    return open.repeated(depth) + inner + close.repeated(depth);
}

// The stored (compressed) bytes of an entry, found through its local header: libzip
// hands out no stored bytes of an entry it cannot unpack.
QByteArray StoredBytes(const QByteArray& archive, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    for (qsizetype at = archive.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= archive.size();
         at = archive.indexOf("PK\x03\x04", at + 4)) {
        const auto field = [&](int offset, int size) {
            quint32 value = 0;
            for (int i = size - 1; i >= 0; --i)
                value = value << 8 | quint8(archive.at(at + offset + i));
            return qsizetype(value);
        };
        const qsizetype nameSize = field(26, 2);
        if (archive.mid(at + 30, nameSize) == utf8)
            return archive.mid(at + 30 + nameSize + field(28, 2), field(18, 4));
    }
    return {};
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override { TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>(); }

    // Opens the archive; the read error's text when opening fails.
    std::unique_ptr<TVantDocument> Open(QByteArray& archive, QString* error = nullptr)
    {
        auto document = std::make_unique<TVantDocument>();
        document->OnPageLoadError = [this](TVantPage* page, const QString&) { Reported << page->GetID(); };
        try {
            document->Open(archive, nullptr, omReadWrite);
        } catch (const TVantException& e) {
            if (error)
                *error = e.Message();
            return nullptr;
        }
        return document;
    }
    QStringList Reported;
};

} // namespace

TEST_F(HostileFilesTest, DeeplyNestedPageXmlLeavesThePageWithoutDocument)
{
    TPeakMemory memory;
    const QByteArray deep = PageXml(PageID, Nested("control", 50000));
    QByteArray archive = CraftArchive(Project({PageEntry(PageID), deep}));
    auto document = Open(archive);
    ASSERT_TRUE(document);
    TVantPage* page = document->FindPageByID(PageID);
    EXPECT_EQ(page->GetPageDocument(), nullptr);
    EXPECT_EQ(page->GetPageDocument(), nullptr);
    EXPECT_TRUE(page->GetIsLoadFailed());
    EXPECT_EQ(Reported, QStringList{PageID}) << "reported once";
    EXPECT_NE(document->FindPageByID(OtherID)->GetPageDocument(), nullptr);

    // A full write keeps the page's bytes.
    page->SetIsModified(true);
    QByteArray rebuilt;
    document->Write(rebuilt, true, false);
    EXPECT_EQ(ReadEntry(rebuilt, PageEntry(PageID)), deep);
    EXPECT_LT(memory.GrowthBytes(), KHostileMemoryCeiling);
}

TEST_F(HostileFilesTest, XmlNestingLimitIsExact)
{
    // A page nests "vantup" and "controls" above its components.
    const QByteArray limit = PageXml(PageID, Nested("x", KMaxXmlDepth - 2));
    const QByteArray beyond = PageXml(PageID, Nested("x", KMaxXmlDepth - 1));
    for (const auto& [bytes, loads] : {std::pair{limit, true}, std::pair{beyond, false}}) {
        QByteArray archive = CraftArchive(Project({PageEntry(PageID), bytes}));
        auto document = Open(archive);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->FindPageByID(PageID)->GetPageDocument() != nullptr, loads) << bytes.size();
    }
}

TEST_F(HostileFilesTest, DeeplyNestedModulesFailTheOpenWithTheReadError)
{
    TPeakMemory memory;
    const QByteArray leaf = "<page name=\"One\" ID=\"" + PageID.toUtf8() + "\"/>";
    struct Case {
        int depth;
        bool opens;
    };
    for (const Case c : {Case{35000, false}, Case{TVantProjectIndex::MaxTreeLevel + 1, false},
                         Case{TVantProjectIndex::MaxTreeLevel, true}}) {
        // depth modules, the page inside the last one: the page is one level deeper.
        const QByteArray modules = QByteArray("<module name=\"m\">").repeated(c.depth - 1) + leaf +
            QByteArray("</module>").repeated(c.depth - 1);
        QByteArray archive = CraftArchive(Project({PageEntry(PageID), PageXml(PageID)}, IndexXml(modules)));
        QString error;
        auto document = Open(archive, &error);
        EXPECT_EQ(bool(document), c.opens) << c.depth;
        if (document) {
            TVantPage* page = document->FindPageByID(PageID);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->GetLevel(), c.depth);
        } else {
            EXPECT_EQ(error, ReadError) << c.depth;
        }
    }
    EXPECT_LT(memory.GrowthBytes(), KHostileMemoryCeiling);
}

TEST_F(HostileFilesTest, DeclaredSizesAreNotTrusted)
{
    TPeakMemory memory;
    const QByteArray small = PageXml(PageID);
    const qint64 gib = qint64(1) << 30;
    const QByteArray bomb = DeflatedZeros(gib); // about a megabyte

    // A few kilobytes declaring a 64 GiB page: more than a project may unpack to.
    TCraftedEntry huge{PageEntry(PageID), small};
    huge.DeclaredSize = quint64(64) << 30;
    QByteArray archive = CraftArchive(Project(huge));
    EXPECT_LT(archive.size(), 4096);
    QString error;
    EXPECT_FALSE(Open(archive, &error));
    EXPECT_EQ(error, ReadError);

    // A page that truly unpacks to 1 GiB, declared so: the project opens, the page does not.
    TCraftedEntry honest{PageEntry(PageID), QByteArray()};
    honest.Data = bomb;
    honest.DeclaredSize = quint64(gib);
    archive = CraftArchive(Project(honest));
    EXPECT_LT(archive.size(), 2 << 20);
    auto document = Open(archive);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->FindPageByID(PageID)->GetPageDocument(), nullptr);
    EXPECT_EQ(Reported, QStringList{PageID});

    // The same bytes declared as 100 bytes: unpacking stops right after them.
    TCraftedEntry lying = honest;
    lying.DeclaredSize = 100;
    archive = CraftArchive(Project(lying));
    document = Open(archive);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->FindPageByID(PageID)->GetPageDocument(), nullptr);

    // A thumbnail that unpacks to 1 GiB gives no thumbnail.
    TCraftedEntry thumb{TVantProjectIndex::GetThumbPath() + "/" + PageID + ".png", QByteArray()};
    thumb.Data = bomb;
    thumb.DeclaredSize = quint64(gib);
    QList<TCraftedEntry> entries = Project({PageEntry(PageID), small});
    entries.append(thumb);
    archive = CraftArchive(entries);
    document = Open(archive);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->FindPageByID(PageID)->GetThumb().isNull());

    // An index beyond the entry limit is the read error.
    TCraftedEntry index{"Main.vxk", QByteArray()};
    index.Data = DeflatedZeros(TVantDocumentDesktopStrategy::MaxEntrySize + 1);
    index.DeclaredSize = quint64(TVantDocumentDesktopStrategy::MaxEntrySize + 1);
    entries = Project({PageEntry(PageID), small});
    entries[0] = index;
    archive = CraftArchive(entries);
    EXPECT_FALSE(Open(archive, &error));
    EXPECT_EQ(error, ReadError);
    EXPECT_LT(memory.GrowthBytes(), KHostileMemoryCeiling);
}

TEST_F(HostileFilesTest, EntryReadsStopAtTheDeclaredSize)
{
    const QByteArray content(1000, 'x');
    struct Case {
        const char* name;
        std::optional<quint64> declared;
        bool readable;
    };
    for (const Case c : {Case{"as declared", std::nullopt, true}, Case{"declared shorter", 999, false},
                         Case{"declared longer", 1001, false}}) {
        TCraftedEntry entry{"e.xml", content};
        entry.DeclaredSize = c.declared;
        QByteArray archive = CraftArchive({entry});
        TVantDocumentDesktopStrategy zip;
        zip.BeforeSave(archive, omRead);
        if (c.readable)
            EXPECT_EQ(zip.GetResource("e.xml"), content);
        else
            EXPECT_THROW(zip.GetResource("e.xml"), EFormatError) << c.name;
        zip.AfterSave();
    }
    // Archives whose entries together declare more than the project limit do not open.
    TCraftedEntry big{"a", "a"};
    big.DeclaredSize = quint64(TVantDocumentDesktopStrategy::MaxEntrySize);
    QList<TCraftedEntry> many;
    for (int i = 0; i < 9; ++i) {
        big.Name = QString::number(i);
        many.append(big);
    }
    QByteArray archive = CraftArchive(many);
    TVantDocumentDesktopStrategy zip;
    EXPECT_THROW(zip.BeforeSave(archive, omRead), EFormatError);
    EXPECT_FALSE(zip.IsOpen());
    many.removeLast();
    archive = CraftArchive(many);
    zip.BeforeSave(archive, omRead);
    EXPECT_TRUE(zip.IsOpen());
    zip.AfterSave();
}

TEST_F(HostileFilesTest, DamagedPageBytesAreWrittenThroughUnchanged)
{
    // A valid deflate stream of other text: unpacking it fails the CRC check at the end.
    for (const QByteArray& damage : {RawDeflate(QByteArray(400, 'z')), QByteArray("\xff\xfe\xfd garbage", 12)}) {
        Reported.clear();
        const QByteArray page = PageXml(PageID);
        TCraftedEntry damaged{PageEntry(PageID), page};
        damaged.Data = damage;
        QList<TCraftedEntry> entries = Project(damaged);
        entries[4].Data = damage; // the master
        QByteArray archive = CraftArchive(entries);
        const auto original = RawEntries(archive);
        auto document = Open(archive);
        ASSERT_TRUE(document) << "pages are read when needed";
        TVantPage* damagedPage = document->FindPageByID(PageID);
        EXPECT_EQ(damagedPage->GetPageDocument(), nullptr);
        EXPECT_EQ(damagedPage->GetPageDocument(), nullptr);
        TVantMasterPage* master = document->MasterModule()->GetMasterByID(MasterID);
        EXPECT_EQ(master->GetMasterDocument(), nullptr);
        EXPECT_EQ(Reported, (QStringList{PageID, MasterID})) << "each reported once";

        // An incremental save of a changed page and of the damaged ones (renamed, say).
        document->FindPageByID(OtherID)->GetPageDocument()->SetRemark("changed");
        document->FindPageByID(OtherID)->SetIsModified(true);
        damagedPage->SetIsModified(true);
        master->SetIsModified(true);
        document->Write(archive, false, true);
        const auto incremental = RawEntries(archive);
        for (const QString& name : {PageEntry(PageID), "Master/" + MasterID + ".vbx"}) {
            EXPECT_EQ(incremental.value(name).Compressed, original.value(name).Compressed) << name.toStdString();
            EXPECT_EQ(incremental.value(name).Crc, original.value(name).Crc) << name.toStdString();
        }
        EXPECT_NE(incremental.value(PageEntry(OtherID)).Compressed, original.value(PageEntry(OtherID)).Compressed);

        // The archive rebuilt from nothing has them too.
        QByteArray rebuilt;
        document->Write(rebuilt, true, false);
        const auto full = RawEntries(rebuilt);
        for (const QString& name : {PageEntry(PageID), "Master/" + MasterID + ".vbx"}) {
            EXPECT_EQ(full.value(name).Compressed, original.value(name).Compressed) << name.toStdString();
            EXPECT_EQ(full.value(name).Crc, original.value(name).Crc) << name.toStdString();
        }
        EXPECT_EQ(Reported.size(), 2) << "saving reports nothing more";
        auto reopened = Open(rebuilt);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->FindPageByID(OtherID)->GetPageDocument()->GetRemark(), "changed");
    }
}

TEST_F(HostileFilesTest, EntryTheArchiveCannotCarryFailsAFullWriteWithoutTouchingItsTarget)
{
    // Found by fuzzing: old13.vx with twelve bytes of the page's central directory record
    // overwritten. The record now flags the page as encrypted by an unknown method, which
    // libzip can neither unpack nor copy into another archive.
    const QString pageID = "E1000000-0000-4000-8000-000000000001";
    const QString key = "7B8A70C6721EA1568C92B444599441EE.png";
    const QString image = TVantProjectIndex::GetImagePath() + "/" + key;
    QByteArray archive = ReadFixtureArchive("damaged_directory_record.vx");
    const QByteArray opened = archive;
    auto document = Open(archive);
    ASSERT_TRUE(document);
    TVantPage* page = document->FindPageByID(pageID);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageDocument(), nullptr);
    EXPECT_EQ(Reported, QStringList{pageID});

    // A full write cannot hold the page: it fails, and its target keeps its bytes.
    QByteArray target = "kept";
    EXPECT_THROW(document->Write(target, true, false), TVantException);
    EXPECT_EQ(target, "kept");

    // So does an incremental save that would write the page again.
    page->SetIsModified(true);
    EXPECT_THROW(document->Write(archive, false, true), TVantException);
    EXPECT_TRUE(archive == opened) << "the archive is as it was";
    EXPECT_TRUE(page->GetIsModified()) << "still to be saved";

    // One that leaves it alone keeps its entry as stored, and what it wrote opens again.
    page->SetIsModified(false);
    document->AddPage("Added", document->MainModule());
    document->Write(archive, false, true);
    EXPECT_EQ(StoredBytes(archive, PageEntry(pageID)), StoredBytes(opened, PageEntry(pageID)));
    // The page's picture stays although its XML, which names it, cannot be read.
    ASSERT_FALSE(ReadEntry(opened, image).isEmpty());
    EXPECT_EQ(ReadEntry(archive, image), ReadEntry(opened, image));
    Reported.clear();
    auto reopened = Open(archive);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->FindPageByID(pageID)->GetPageDocument(), nullptr);
    EXPECT_EQ(Reported, QStringList{pageID});
    EXPECT_EQ(reopened->MainModule()->GetAllChildPages(false).size(), 2);
    EXPECT_EQ(reopened->FindPageByID(pageID)->ImageKeys(), QStringList{key});
}
