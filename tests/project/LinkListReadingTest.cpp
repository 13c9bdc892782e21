// The link list opening leaves for later: whatever is done with the project before it is
// read, a save writes the same archive as when it was read at opening.
#include "foundation/core/SysUtils.h"
#include "project/ProjectManagerFactory.h"
#include "project/ProjectXml.h"
#include "project/VantDocument.h"
#include "project/VantPageDocument.h"

#include <QRegularExpression>
#include <functional>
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
    // Positions 0 to 3 of the page list are the first module's pages and 4 to 7 the second's. The
    // chain of links runs through both, so the link from page 3 to page 4 crosses from one module
    // to the other.
    for (int m = 0; m < 2; ++m) {
        TVantModule* module = document.AddModule(QString(), document.MainModule());
        for (int p = 0; p < 4; ++p)
            pages.append(document.AddPage(QStringLiteral("Page %1").arg(p), module));
    }
    for (int i = 0; i < pages.size(); ++i) {
        pugi::xml_node control = pages[i]->GetPageDocument()->GetControlsData().append_child("control");
        const QString comID = QStringLiteral("C%1").arg(i);
        XmlSetAttr(control, "controlID", comID);
        XmlSetAttr(control, "controlTypeID", QStringLiteral("Button"));
        // The last page has nothing after it, so pages 0 to 6 get a link and pages 1 to 7 a
        // record: C0 on page 0 is recorded on page 1, and so on up to C6 on page 7.
        if (i + 1 < pages.size()) {
            pugi::xml_node link = control.append_child("controlProperties").append_child("links").append_child("link");
            XmlSetAttr(link, "targetPageID", pages[i + 1]->GetID());
            XmlSetAttr(link, "linkType", QStringLiteral("ltPageLink"));
            pages[i + 1]->AppendComLinkSource(pages[i]->GetID(), comID);
        }
    }
    // Page 0 links to page 1 only, so this record has no link element behind it: it stands in the
    // link list alone and could not be made again from the pages' XML. It also makes page 7 the
    // one page with two records.
    pages.last()->AppendComLinkSource(pages.first()->GetID(), QStringLiteral("C0"), cltComLink);
    QByteArray bytes;
    document.Write(bytes, true, true);
    return bytes;
}

// Every entry of the archive, Main.vxk without the random codes a change renews; ids that
// the original archive does not hold (of clones) are named by their order in Main.vxk.
QMap<QString, QByteArray> Entries(const QByteArray& AArchive, const QByteArray& AOriginal)
{
    QMap<QString, QByteArray> raw;
    TVantDocumentDesktopStrategy reader;
    QByteArray bytes = AArchive;
    // BeforeSave and AfterSave bracket the reading: the names and contents are fetched between the
    // two calls, with omRead as the mode.
    reader.BeforeSave(bytes, omRead);
    for (const QString& name : reader.GetFileNames())
        raw.insert(name, reader.GetResource(name));
    reader.AfterSave();
    QString index = QString::fromUtf8(raw.value(TVantProjectIndex::GetMainIndexPath()));
    // The leading space in the pattern takes the separator away together with the attribute, and
    // keeps longer names that merely end in "code" from matching.
    index.remove(QRegularExpression(QStringLiteral(" (code|thumbCode)=\"[^\"]*\"")));
    raw.insert(TVantProjectIndex::GetMainIndexPath(), index.toUtf8());
    static const QRegularExpression guid(
        QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
    QHash<QString, QString> renamed;
    for (const QRegularExpressionMatch& match : guid.globalMatch(index)) {
        const QString id = match.captured();
        // The original is searched as raw bytes, without unpacking it. The size is taken before
        // the insertion, so the first new id becomes NEW-0, the next NEW-1; an id met again keeps
        // its first name. Two runs that made different random ids in the same order thus come out
        // equal.
        if (!AOriginal.contains(id.toUtf8()) && !renamed.contains(id))
            renamed.insert(id, QStringLiteral("NEW-%1").arg(renamed.size()));
    }
    const auto rename = [&](QString text) {
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            text.replace(it.key(), it.value());
        return text;
    };
    QMap<QString, QByteArray> entries;
    // Entry names are renamed like the contents, since a name may carry a new id as well;
    // otherwise the same entry of two runs would lie under different keys.
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        entries.insert(rename(it.key()), rename(QString::fromUtf8(it.value())).toUtf8());
    return entries;
}

// Takes a page by its zero-based position among all pages under the main module; the index must be
// in range. The list is fetched anew at each call, so once a change adds or removes pages the same
// index may give another page.
TVantPage* NthPage(TVantDocument& ADocument, int AIndex)
{
    return ADocument.MainModule()->GetAllChildPages(false).at(AIndex);
}

} // namespace

// Runs every change four times: as a whole save and as a save of the changes, each with the link
// list left pending and with it read right after opening. The second of each pair is the yardstick
// for the first.
TEST(LinkListReading, ASaveAfterAnyFirstChangeWritesWhatReadingAtOpeningWrites)
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    const QByteArray original = LinkedProject();
    struct TCase {
        const char* Name;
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
             // Passing false only detaches the page, which has to live on to be inserted next; the
             // cases that free something pass true.
             page->GetParentModule()->Remove(page, false);
             other->Insert(0, page, true);
         }},
        {"a module freed", [](TVantDocument& d) { d.MainModule()->Remove(d.MainModule()->Items().at(1), true); }},
        {"a linked page cloned",
         [](TVantDocument& d) {
             TVantPage* page = NthPage(d, 2);
             TVantPageItem* clone = page->Clone(true);
             // A failed ASSERT leaves only this lambda; the save and the comparison after it still
             // run.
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
             TVantPage* page = NthPage(d, 7);
             // Page 7 has two records, so one is left for it after the removal and the list must
             // still be written for that page.
             page->RemoveComLinkSource(page->ComLinkSources().first());
         }},
        {"a linked page taken out over a save and put back",
         [](TVantDocument& d) {
             TVantPage* page = NthPage(d, 3);
             TVantPageItem* parent = page->GetParentModule();
             parent->Remove(page, false);
             QByteArray scratch;
             // This save sees the project without page 3, whose records must nevertheless be in
             // the later save, once the page is back. The scratch bytes are not compared.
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
            for (int eager = 0; eager < 2; ++eager) {
                // Each run opens its own copy, because Write puts its result into the same buffer;
                // the original has to stay as it was for the next run and for Entries.
                QByteArray bytes = original;
                TVantDocument document;
                document.Open(bytes, nullptr, omReadWrite);
                if (eager)
                    document.ReadPendingLinkList();
                c.Change(document);
                document.Write(bytes, always, true);
                written[eager] = Entries(bytes, original);
            }
            // Guards against an empty comparison: two archives that had both lost the link list
            // would agree as well.
            EXPECT_TRUE(written[1].value(TVantProjectIndex::GetComLinkSourcePath()).contains("<linkSource"));
            // The loop below goes over the keys of the eager run only, so an entry written in
            // addition by the pending run shows here alone.
            EXPECT_EQ(written[0].keys(), written[1].keys());
            for (auto it = written[1].cbegin(); it != written[1].cend(); ++it)
                EXPECT_EQ(written[0].value(it.key()), it.value()) << it.key().toStdString();
        }
}
