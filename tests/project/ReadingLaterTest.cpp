// What opening leaves for later, the link list and the pages' thumbnails: whatever is done
// with the project before they are read, a save writes the same archive as when they were
// read at opening, and what is read later is what reading at opening gave.
#include "foundation/core/SysUtils.h"
#include "project/ArchiveTestSupport.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

// Two modules of four pages; the first component of every page links to the next page and
// the link list records it, a second kind of record on the last page.
QByteArray LinkedProject()
{
    TVantDocument document;
    document.MainModule()->SetTitle(QStringLiteral("Linked"));
    QList<TVantPage*> pages;
    for (int m = 0; m < 2; ++m) {
        // Pages are numbered 0 to 7 over both modules: 0 to 3 lie in the first, 4 to 7 in the
        // second. The titles repeat in each module, so the tests tell pages apart by position or
        // id.
        TVantModule* module = document.AddModule(QString(), document.MainModule());
        for (int p = 0; p < 4; ++p)
            pages.append(document.AddPage(QStringLiteral("Page %1").arg(p), module));
    }
    for (int i = 0; i < pages.size(); ++i) {
        pugi::xml_node control = pages[i]->GetPageDocument()->GetControlsData().append_child("control");
        const QString comID = QStringLiteral("C%1").arg(i);
        XmlSetAttr(control, "controlID", comID);
        XmlSetAttr(control, "controlTypeID", QStringLiteral("Button"));
        if (i + 1 < pages.size()) {
            pugi::xml_node link = control.append_child("controlProperties").append_child("links").append_child("link");
            XmlSetAttr(link, "targetPageID", pages[i + 1]->GetID());
            XmlSetAttr(link, "linkType", QStringLiteral("ltPageLink"));
            // The record is kept by the page linked to and names the page and component the link
            // comes from. Page 1 holds {page 0, C0}, page 7 holds {page 6, C6}, and page 0 holds
            // none.
            pages[i + 1]->AppendComLinkSource(pages[i]->GetID(), comID);
        }
    }
    // Page 7 now has two records, C6 from page 6 and C0 from page 0. They differ in source and
    // component, so neither counts as a repeat of the other.
    pages.last()->AppendComLinkSource(pages.first()->GetID(), QStringLiteral("C0"), cltComLink);
    QByteArray bytes;
    document.Write(bytes, true, true);
    return bytes;
}

// Every entry of the archive, Main.vxk without the random codes a change renews; ids that
// the original archive does not hold (of clones) are named by their order in Main.vxk
// (in names, and in the texts of entries other than pictures).
QMap<QString, QByteArray> Entries(const QByteArray& AArchive, const QByteArray& AOriginal)
{
    QMap<QString, QByteArray> raw;
    TVantDocumentDesktopStrategy reader;
    QByteArray bytes = AArchive;
    reader.BeforeSave(bytes, omRead);
    for (const QString& name : reader.GetFileNames())
        raw.insert(name, reader.GetResource(name));
    reader.AfterSave();
    QString index = QString::fromUtf8(raw.value(TVantProjectIndex::GetMainIndexPath()));
    // The leading blank goes away with the attribute and ties the match to whole attribute names:
    // ID="A" code="x" thumbCode="y" becomes ID="A".
    index.remove(QRegularExpression(QStringLiteral(" (code|thumbCode)=\"[^\"]*\"")));
    raw.insert(TVantProjectIndex::GetMainIndexPath(), index.toUtf8());
    static const QRegularExpression guid(
        QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
    QHash<QString, QString> renamed;
    for (const QRegularExpressionMatch& match : guid.globalMatch(index)) {
        const QString id = match.captured();
        // The search runs over the raw archive bytes. ZIP stores entry names uncompressed there,
        // so an id that names an entry is found although the contents may be compressed. The first
        // unknown id becomes NEW-0, the next NEW-1.
        if (!AOriginal.contains(id.toUtf8()) && !renamed.contains(id))
            renamed.insert(id, QStringLiteral("NEW-%1").arg(renamed.size()));
    }
    const auto rename = [&](QString text) {
        // The hash gives no fixed order, which does no harm: the ids are equally long and a NEW
        // name holds no id, so one replacement cannot touch another.
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            text.replace(it.key(), it.value());
        return text;
    };
    QMap<QString, QByteArray> entries;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        // Pictures are kept as they are; XML texts have their ids renamed.
        const bool picture = it.key().endsWith(QLatin1String(".png"));
        // Passing a picture through QString would replace each byte sequence that is not valid
        // UTF-8 and so change it; only texts may take that way.
        entries.insert(rename(it.key()), picture ? it.value() : rename(QString::fromUtf8(it.value())).toUtf8());
    }
    return entries;
}

TVantPage* NthPage(TVantDocument& ADocument, int AIndex)
{
    // The index counts pages in tree order over both modules and must be in range. Once a page is
    // taken out the later ones move up, so a case that removes a page and goes on using it fetches
    // the pointer first.
    return ADocument.MainModule()->GetAllChildPages(false).at(AIndex);
}

} // namespace

TEST(LinkListReading, ASaveAfterAnyFirstChangeWritesWhatReadingAtOpeningWrites)
{
    // The factory is registered ahead of LinkedProject, which already builds and writes a
    // document. Each test does this itself and so can run alone.
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    const QByteArray original = LinkedProject();
    struct TCase {
        const char* Name;
        // Runs right after opening, once on a document whose link list is still pending and once
        // on one that has read it. It must do the same to both, or the archives could not be
        // compared.
        std::function<void(TVantDocument&)> Change;
    };
    const TCase cases[] = {
        {"nothing", [](TVantDocument&) {}},
        {"a page's records asked for", [](TVantDocument& d) { EXPECT_EQ(NthPage(d, 3)->ComLinkSources().size(), 1); }},
        {"a linked page freed",
         [](TVantDocument& d) { NthPage(d, 2)->GetParentModule()->Remove(NthPage(d, 2), true); }},
        {"a linked page moved to the other module",
         [](TVantDocument& d) {
             TVantPage* page = NthPage(d, 1);
             TVantPageItem* other = d.MainModule()->Items().at(1);
             // Passing false takes the page out without freeing it, so the same object can be
             // inserted at the front of the second module.
             page->GetParentModule()->Remove(page, false);
             other->Insert(0, page, true);
         }},
        {"a module freed", [](TVantDocument& d) { d.MainModule()->Remove(d.MainModule()->Items().at(1), true); }},
        {"a linked page cloned",
         [](TVantDocument& d) {
             TVantPage* page = NthPage(d, 2);
             TVantPageItem* clone = page->Clone(true);
             // An ASSERT inside a lambda leaves only the lambda. The test then goes on to save and
             // compare, with the failure already recorded.
             ASSERT_NE(clone, nullptr);
             page->GetParentModule()->Add(clone, true);
         }},
        {"a module cloned",
         [](TVantDocument& d) {
             TVantPageItem* clone = d.MainModule()->Items().at(0)->Clone(true);
             ASSERT_NE(clone, nullptr);
             d.MainModule()->Add(clone, true);
         }},
        {"a new page", [](TVantDocument& d) { d.AddPage(QStringLiteral("New"), d.MainModule()); }},
        {"a page's content changed",
         [](TVantDocument& d) {
             TVantPage* page = NthPage(d, 0);
             page->GetPageDocument()->SetRemark(QStringLiteral("changed"));
             page->SetIsModified(true);
         }},
        {"a record removed",
         [](TVantDocument& d) {
             // Page 7 is the one page with two records, so after the removal the list must still
             // name it, with the record that remains.
             TVantPage* page = NthPage(d, 7);
             page->RemoveComLinkSource(page->ComLinkSources().first());
         }},
        {"a linked page taken out over a save and put back",
         [](TVantDocument& d) {
             TVantPage* page = NthPage(d, 3);
             TVantPageItem* parent = page->GetParentModule();
             // The scratch save runs while the page is outside the tree, and the page then returns
             // to its parent. Its record must survive both steps, although in the first run nobody
             // asked for the list before the page left.
             parent->Remove(page, false);
             QByteArray scratch;
             d.Write(scratch, true, true);
             parent->Add(page, false);
         }},
        {"saved twice", [](TVantDocument& d) {
             QByteArray scratch;
             d.Write(scratch, true, true);
         }}};
    for (const bool always : {true, false})
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(always ? "whole save" : "save of the changes");
            QMap<QString, QByteArray> written[2];
            // Run 0 leaves the list pending, run 1 reads it straight after opening and serves as
            // the reference. Each run opens its own copy of the archive, so one save cannot
            // influence the other.
            for (int eager = 0; eager < 2; ++eager) {
                QByteArray bytes = original;
                TVantDocument document;
                document.Open(bytes, nullptr, omReadWrite);
                if (eager)
                    document.ReadPendingLinkList();
                c.Change(document);
                document.Write(bytes, always, true);
                written[eager] = Entries(bytes, original);
            }
            // Two archives that both lost their records would compare equal. This makes sure the
            // reference holds at least one record, so the comparison means something.
            EXPECT_TRUE(written[1].value(TVantProjectIndex::GetComLinkSourcePath()).contains("<linkSource"));
            // The loop below walks only the names of the reference, so an entry that only the
            // first run wrote would go unnoticed without comparing the names as well.
            EXPECT_EQ(written[0].keys(), written[1].keys());
            for (auto it = written[1].cbegin(); it != written[1].cend(); ++it)
                EXPECT_EQ(written[0].value(it.key()), it.value()) << it.key().toStdString();
        }
}

namespace {

// A copy of a record's values, because the pages hand out pointers that differ between documents.
// Equality covers the type too, while repeats are judged by source and component alone.
struct TRecord {
    QString Source;
    QString ComID;
    TVantComLinkType Type = cltPageLink;
    bool operator==(const TRecord&) const = default;
};

QList<TRecord> Records(const TVantPage* APage)
{
    QList<TRecord> records;
    for (const TVantComLinkSource* record : APage->ComLinkSources())
        records.append({record->SourcePageID(), record->ComID(), record->ComLinkType()});
    return records;
}

// GoogleTest uses this to print the records of a failed comparison. It stands in the namespace of
// TRecord so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& AOut, const TRecord& ARecord)
{
    return AOut << ARecord.Source.toStdString() << "/" << ARecord.ComID.toStdString() << "/" << int(ARecord.Type);
}

} // namespace

TEST(LinkListReading, RecordsAreWhatTheListSaysWithTheFirstOfEachSourceAndComponentKept)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    const QByteArray original = LinkedProject();
    QStringList ids;
    {
        // The ids are made when the project is built, so they are read back from the archive
        // before a list can be written that names the pages.
        QByteArray bytes = original;
        TVantDocument document;
        document.Open(bytes, nullptr, omRead);
        for (const TVantPage* page : document.MainModule()->GetAllChildPages(false))
            ids << page->GetID();
    }
    ASSERT_EQ(ids.size(), 8);
    // Ids as the pages have them, ids of no page, text beyond ASCII, escaped and empty
    // text; a page named twice; a page many records point at, with repeats.
    QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LinkSources version=\"1.02\">\r\n");
    // Opens a page element and leaves it open; the caller adds its records and then the closing
    // tag.
    const auto page = [&](const QString& AID) { list += QStringLiteral("<page ID=\"%1\">").arg(AID); };
    // The values go into the text as they are, so the caller passes them already escaped: A&amp;B
    // here is read back as A&B. A null type leaves the attribute out.
    const auto record = [&](const QString& ASource, const QString& AComID, const char* AType) {
        list += QStringLiteral("<linkSource sourcePageID=\"%1\" comID=\"%2\"").arg(ASource, AComID);
        if (AType)
            list += QStringLiteral(" comLinkType=\"%1\"").arg(QLatin1String(AType));
        list += QStringLiteral("/>");
    };
    page(ids[1]);
    record(ids[0], "C0", "cltPageLink");
    record("NO-SUCH-PAGE", "X", "cltComLink");
    record(QStringLiteral("页面甲"), QStringLiteral("组件"), "cltComLink");
    // Neither an empty source nor an absent type drops a record: it is expected as {"", C9,
    // cltPageLink}.
    record("", "C9", nullptr);
    record("A&amp;B", "C&lt;1&gt;", "cltComLink");
    // Source and component repeat the first record of this page, so the record goes, whatever its
    // type says, and the type read first stays.
    record(ids[0], "C0", "bogus");
    list += "</page>";
    page("NO-SUCH-PAGE");
    record(ids[0], "C0", "cltPageLink");
    list += "</page>";
    // The blank before the id keeps the element from matching page 2, which is therefore expected
    // to have no records at all.
    page(" " + ids[2]);
    record(ids[0], "C0", "cltPageLink");
    list += "</page>";
    page(ids[3]);
    QList<TRecord> many;
    for (int i = 0; i < 40; ++i) {
        // Sources repeat every 5 steps and components every 7, so the pairs of the first four
        // sources come round after 35. Records 35 to 38 repeat 0 to 3 with the other type, which
        // leaves 36 of 40. Record 35 is a cltComLink for the pair that record 0 holds as
        // cltPageLink, and the latter must stay.
        const QString source = i % 5 == 4 ? QStringLiteral("GONE-%1").arg(i % 3) : ids[i % 5];
        const QString comID = QStringLiteral("C%1").arg(i % 7);
        record(source, comID, i % 2 ? "cltComLink" : "cltPageLink");
        const TRecord read{source, comID, i % 2 ? cltComLink : cltPageLink};
        if (std::none_of(many.cbegin(), many.cend(),
                         [&](const TRecord& r) { return r.Source == read.Source && r.ComID == read.ComID; }))
            many.append(read);
    }
    list += "</page>";
    // The second element for page 1 adds to the first. C0 from page 0 is dropped once more and C2
    // from page 2 goes to the end, so 6 of the 8 records remain.
    page(ids[1]);
    record(ids[0], "C0", "cltComLink");
    record(ids[2], "C2", "cltComLink");
    list += "</page>";
    list += "</LinkSources>\r\n";
    ASSERT_GT(many.size(), 16);
    ASSERT_LT(many.size(), 40);

    // Keyed by the page's position. A page without a key has no records, since value() then gives
    // an empty list.
    const QMap<int, QList<TRecord>> expected{{1,
                                              {{ids[0], "C0", cltPageLink},
                                               {"NO-SUCH-PAGE", "X", cltComLink},
                                               {QStringLiteral("页面甲"), QStringLiteral("组件"), cltComLink},
                                               {"", "C9", cltPageLink},
                                               {"A&B", "C<1>", cltComLink},
                                               {ids[2], "C2", cltComLink}}},
                                             {3, many}};
    const QByteArray bytes = PatchArchive(original, {{TVantProjectIndex::GetComLinkSourcePath(), list.toUtf8()}});
    for (const bool eager : {true, false}) {
        SCOPED_TRACE(eager ? "read at opening" : "read when first needed");
        QByteArray stream = bytes;
        TVantDocument document;
        document.Open(stream, nullptr, omRead);
        if (eager)
            document.ReadPendingLinkList();
        const QList<TVantPage*> pages = document.MainModule()->GetAllChildPages(false);
        ASSERT_EQ(pages.size(), 8);
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Records(pages[i]), expected.value(i));
            // Pages whose records repeated lost the repeats, which changes them.
            EXPECT_EQ(pages[i]->GetIsModified(), i == 1 || i == 3);
        }
    }
}

TEST(LinkListReading, RepeatedRecordsLeaveAsPairwiseComparingLeavesThem)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // round can be repeated. The record below is built in braces, which fixes the order of its
    // draws as well.
    std::mt19937 random(38);
    TVantDocument document;
    TVantPage* page = document.AddPage(QStringLiteral("Target"), document.MainModule());
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        while (!page->ComLinkSources().isEmpty())
            page->RemoveComLinkSource(page->ComLinkSources().first());
        // The flag is cleared after the old records are gone, so that it tells only what this
        // round does to the page.
        page->SetModifiedFlag(false);
        const int count = int(random() % 48);
        // One to twelve sources with three components give 3 to 36 possible pairs for up to 47
        // records, so rounds range from hardly a repeat to almost nothing else. A round with no
        // records occurs in the range too.
        const int spread = 1 + int(random() % 12);
        QList<TRecord> kept;
        for (int i = 0; i < count; ++i) {
            const TRecord record{QStringLiteral("S%1").arg(random() % spread), QStringLiteral("C%1").arg(random() % 3),
                                 random() % 2 ? cltComLink : cltPageLink};
            page->AppendComLinkSource(record.Source, record.ComID, record.Type);
            if (std::none_of(kept.cbegin(), kept.cend(),
                             [&](const TRecord& r) { return r.Source == record.Source && r.ComID == record.ComID; }))
                kept.append(record);
        }
        page->CheckAndCleanEqualLinkSource();
        EXPECT_EQ(Records(page), kept);
        // Appending alone must not mark the page; only dropping a repeat does. With 5 records of 4
        // pairs the page is modified, with 5 different pairs or none it is not.
        EXPECT_EQ(page->GetIsModified(), kept.size() != count);
    }
}

namespace {

// A picture of its own per page: stripes in the page's colour.
QImage Picture(int ASeed)
{
    // Every third diagonal is white, the others have the seed's colour. The multiplier is odd, so
    // the seeds used give different colours. A product beyond 24 bits, as for seed 99, only
    // reaches the alpha byte, which is full anyway.
    QImage picture(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 3 ? 0xFF000000u | quint32(ASeed * 0x251F37) : 0xFFFFFFFFu);
    return picture;
}

struct TThumbProject {
    QByteArray Bytes;
    QStringList PageIDs; // in tree order; page 2 has no thumbnail, page 4 one that is no picture
    QString MasterID;
};

// The linked project with a thumbnail on every page but one and on a master.
TThumbProject ThumbProject()
{
    TThumbProject result;
    QByteArray linked = LinkedProject();
    TVantDocument document;
    document.Open(linked, nullptr, omReadWrite);
    const QList<TVantPage*> pages = document.MainModule()->GetAllChildPages(false);
    for (int i = 0; i < pages.size(); ++i) {
        // Page i gets the picture of seed i + 1, so that no page uses seed 0, which a later test
        // takes to mean no thumbnail.
        result.PageIDs << pages[i]->GetID();
        if (i != 2)
            pages[i]->SetThumb(Picture(i + 1));
        pages[i]->SetIsModified(true);
    }
    result.MasterID = QStringLiteral("B1000000-0000-4000-8000-0000000000B1");
    TVantMasterPage* master = document.MasterModule()->AddMaster(
        QStringLiteral("<control masterID=\"%1\"/>").arg(result.MasterID), Picture(99));
    EXPECT_NE(master, nullptr);
    document.Write(linked, true, true);
    const QString thumbs = TVantProjectIndex::GetThumbPath() + QLatin1Char('/');
    // The broken thumbnail is put in after the save, since SetThumb takes only a QImage and cannot
    // produce an entry that does not decode.
    result.Bytes = PatchArchive(linked, {{thumbs + result.PageIDs[4] + ".png", QByteArray("no picture")}});
    return result;
}

QList<TVantPage*> PagesAndMasters(const TVantDocument& ADocument)
{
    // Masters follow the pages, so in the thumbnail project positions 0 to 7 are pages and 8 is
    // the master.
    QList<TVantPage*> pages = ADocument.MainModule()->GetAllChildPages(false);
    for (TVantMasterPage* master : ADocument.MasterModule()->ToMasterArray())
        pages.append(master);
    return pages;
}

} // namespace

TEST(ThumbnailReading, ThumbnailsReadWhenFirstUsedAreThePicturesTheProjectHolds)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    const TThumbProject project = ThumbProject();
    QByteArray bytes = project.Bytes;
    TVantDocument document;
    document.Open(bytes, nullptr, omRead);
    // The bytes opened may go: the pages read their thumbnails from the document's copy.
    bytes = QByteArray("gone");
    const QList<TVantPage*> pages = PagesAndMasters(document);
    ASSERT_EQ(pages.size(), 9);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage& thumb = pages[i]->GetThumb();
        // An entry that is absent and one that cannot be decoded end alike: a null picture, and
        // the page asks for a thumbnail to be made.
        if (i == 2 || i == 4) {
            EXPECT_TRUE(thumb.isNull());
            EXPECT_TRUE(pages[i]->GetIsNeedMakeThumb());
            continue;
        }
        const QImage expected = Picture(i == 8 ? 99 : i + 1);
        ASSERT_EQ(thumb.size(), expected.size());
        // A PNG may decode into another pixel format than the one it was painted in, so both sides
        // are brought to one format before comparing.
        EXPECT_EQ(thumb.convertToFormat(QImage::Format_ARGB32), expected);
        EXPECT_FALSE(pages[i]->GetIsNeedMakeThumb());
    }
}

TEST(ThumbnailReading, ASaveBeforeAnyThumbnailIsShownWritesWhatShowingThemAtOpeningWrites)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    const TThumbProject project = ThumbProject();
    const QString thumbs = TVantProjectIndex::GetThumbPath() + QLatin1Char('/');
    struct TCase {
        const char* Name;
        // Gets the document and the bytes it was opened from, and must leave the archive to be
        // checked in those bytes.
        std::function<void(TVantDocument&, QByteArray&)> Save;
        // Pages whose thumbnail differs from the one the project holds: the new picture's
        // seed, 0 for none.
        QMap<int, int> Changed;
    };
    const auto pageOf = [&](TVantDocument& d, int i) { return d.FindPageByID(project.PageIDs[i]); };
    const TCase cases[] = {
        {"nothing changed, the changes saved", [](TVantDocument& d, QByteArray& b) { d.Write(b, false, true); }, {}},
        {"a page changed, the changes saved",
         [&](TVantDocument& d, QByteArray& b) {
             pageOf(d, 1)->GetPageDocument()->SetRemark(QStringLiteral("changed"));
             for (int i : {1, 5}) {
                 // The document has no page item manager to pass the flag upwards, so the parent
                 // module is marked by hand beside the page. Pages 1 and 5 lie in different
                 // modules.
                 pageOf(d, i)->SetIsModified(true);
                 pageOf(d, i)->GetParentModule()->SetIsModified(true);
             }
             d.Write(b, false, true);
         },
         {}},
        {"saved whole", [](TVantDocument& d, QByteArray& b) { d.Write(b, true, true); }, {}},
        {"saved as (a new archive), the opened bytes gone",
         [](TVantDocument& d, QByteArray& b) {
             // The opened bytes are overwritten before the save, so thumbnails not yet read must
             // come from what the document itself holds.
             b = QByteArray("gone");
             QByteArray target;
             d.Write(target, true, true);
             b = target;
         },
         {}},
        {"saved as twice",
         [](TVantDocument& d, QByteArray& b) {
             QByteArray first;
             d.Write(first, true, true);
             b.clear();
             d.Write(b, true, true);
         },
         {}},
        {"a page freed",
         [&](TVantDocument& d, QByteArray& b) {
             TVantPage* page = pageOf(d, 3);
             page->GetParentModule()->Remove(page, true);
             d.Write(b, false, true);
         },
         {{3, 0}}},
        {"a page cloned",
         [&](TVantDocument& d, QByteArray& b) {
             TVantPage* page = pageOf(d, 6);
             TVantPageItem* clone = page->Clone(false);
             ASSERT_NE(clone, nullptr);
             page->GetParentModule()->Add(clone, true);
             d.Write(b, false, true);
         },
         {}},
        {"a new thumbnail before the old one was read",
         [&](TVantDocument& d, QByteArray& b) {
             // The stored thumbnail has not been read in the first run. Neither the save nor a
             // later read may put it back over the new picture.
             pageOf(d, 7)->SetThumb(Picture(77));
             pageOf(d, 7)->SetIsModified(true);
             pageOf(d, 7)->GetParentModule()->SetIsModified(true);
             d.Write(b, false, true);
         },
         {{7, 77}}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QMap<QString, QByteArray> written[2];
        for (int eager = 0; eager < 2; ++eager) {
            QByteArray bytes = project.Bytes;
            TVantDocument document;
            document.Open(bytes, nullptr, omReadWrite);
            if (eager)
                for (const TVantPage* page : PagesAndMasters(document))
                    page->GetThumb();
            c.Save(document, bytes);
            written[eager] = Entries(bytes, project.Bytes);
        }
        EXPECT_EQ(written[0].keys(), written[1].keys());
        for (auto it = written[1].cbegin(); it != written[1].cend(); ++it)
            EXPECT_EQ(written[0].value(it.key()), it.value()) << it.key().toStdString();
        // Every thumbnail written is the picture of its page.
        for (int i = 0; i <= project.PageIDs.size(); ++i) {
            if (i == 2 || i == 4)
                continue;
            // Position 8, one past the pages, stands for the master with seed 99. For page 3 in
            // the case that frees it the seed is 0, and its entry must be absent.
            const int seed = c.Changed.value(i, i == project.PageIDs.size() ? 99 : i + 1);
            const QString id = i == project.PageIDs.size() ? project.MasterID : project.PageIDs[i];
            const QByteArray png = written[0].value(thumbs + id + ".png");
            EXPECT_EQ(png.isEmpty(), seed == 0) << i;
            if (seed != 0) {
                EXPECT_EQ(QImage::fromData(png).convertToFormat(QImage::Format_ARGB32), Picture(seed)) << i;
            }
        }
        EXPECT_FALSE(written[0].contains(thumbs + project.PageIDs[2] + ".png"));
    }
    // Thumbnails of pages a save leaves alone keep their stored bytes.
    QByteArray bytes = project.Bytes;
    {
        TVantDocument document;
        document.Open(bytes, nullptr, omReadWrite);
        pageOf(document, 1)->SetIsModified(true);
        pageOf(document, 1)->GetParentModule()->SetIsModified(true);
        document.Write(bytes, false, true);
    }
    const QMap<QString, TRawEntry> before = RawEntries(project.Bytes);
    const QMap<QString, TRawEntry> after = RawEntries(bytes);
    for (int i : {0, 3, 5, 6, 7}) {
        const QString name = thumbs + project.PageIDs[i] + ".png";
        // Without this check an entry absent from both archives would compare as two equal empty
        // values below.
        ASSERT_TRUE(before.contains(name));
        // The compressed bytes are compared, not the pictures, so decoding a thumbnail and
        // encoding it again would show up even if the picture came out the same.
        EXPECT_EQ(after.value(name).Compressed, before.value(name).Compressed) << i;
        EXPECT_EQ(after.value(name).Crc, before.value(name).Crc) << i;
    }
}
