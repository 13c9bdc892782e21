// The page tree: titles, modified flags and codes, removal, paths, cloning with
// relinking, and incoming-link records.

#include "ProjectTestSupport.h"

#include "project/ProjectXml.h"
#include "project/VantPageDocument.h"

#include <gtest/gtest.h>

using namespace vantplex::test;

namespace {

// Passing false to Add keeps the title exactly as given, even if a sibling has it already. The
// caller gets a plain pointer to an item that the tree holds, so it must not be used after the
// page or a branch above it is removed with true.
TVantPage* AddNewPage(TVantPageItem* parent, const QString& title)
{
    auto* page = new TVantPage(title, parent, GetGUID());
    // Gives the page a document of its own, since no stream is stored under its fresh id. AddLink
    // and LinkTargets use GetPageDocument() without a null check and rely on this.
    page->CreateNew();
    parent->Add(page, false);
    return page;
}

TVantModule* AddNewModule(TVantPageItem* parent, const QString& title)
{
    auto* module = new TVantModule(title, parent, GetGUID());
    parent->Add(module, false);
    return module;
}

// Appends a component with one link to the page's controls.
void AddLink(TVantPage* page, const QString& comID, const QString& targetID)
{
    // Builds control/controlProperties/links/link in the page's XML and nothing else: no
    // incoming-link record is made on the target page. Records found later on a clone therefore
    // come from the cloning.
    pugi::xml_node control = page->GetPageDocument()->GetControlsData().append_child("control");
    XmlSetAttr(control, "controlID", comID);
    XmlSetAttr(control.append_child("controlProperties").append_child("links").append_child("link"), "targetPageID",
               targetID);
}

// Keeps the order in which TraversalAllLink visits the links, and callers compare whole lists, so
// a changed visiting order fails them too.
QStringList LinkTargets(TVantPage* page)
{
    QStringList targets;
    page->GetPageDocument()->TraversalAllLink(
        [&](const QString&, pugi::xml_node link) { targets << XmlAttrText(link.attribute("targetPageID")); });
    return targets;
}

} // namespace

TEST(PageTree, UniqueTitles)
{
    TIndexHarness h;
    TVantMainModule* root = h.Index->MainModule();
    const QString page = QStringLiteral("页面"), group = QStringLiteral("分组");
    AddNewPage(root, page);
    AddNewPage(root, page + QStringLiteral("1"));
    AddNewModule(root, group);
    struct Case {
        QString title, expected;
    };
    // The root holds 页面, 页面1 and 分组. Trailing digits are dropped first, then the smallest free
    // number is appended if the stem is taken: 分组12 becomes 分组, which is taken, so 分组1. 页面3 gives
    // 页面2 although 页面3 itself is free. "Free " is not taken and comes back bare, with its space. A
    // title made of digits alone is left whole.
    const Case cases[] = {
        {page, page + QStringLiteral("2")},
        {group + QStringLiteral("12"), group + QStringLiteral("1")},
        {page + QStringLiteral("3"), page + QStringLiteral("2")},
        {QStringLiteral("Free 7"), QStringLiteral("Free ")},
        {QStringLiteral("42"), QStringLiteral("42")},
    };
    // MakeUniqueTitle only proposes a title and reserves nothing, which is why two cases can both
    // expect 页面2.
    for (const Case& c : cases)
        EXPECT_EQ(root->MakeUniqueTitle(c.title), c.expected) << c.title.toStdString();

    // Add renames only a title that is taken
    TVantPage* taken = new TVantPage(page, root, GetGUID());
    root->Add(taken, true);
    EXPECT_EQ(taken->GetTitle(), page + QStringLiteral("2"));
    TVantPage* free = new TVantPage(QStringLiteral("Other"), root, GetGUID());
    root->Add(free, true);
    EXPECT_EQ(free->GetTitle(), QStringLiteral("Other"));
}

TEST(PageTree, InsertWithinTheSameParentRenamesAddDoesNot)
{
    TIndexHarness h;
    TVantMainModule* root = h.Index->MainModule();
    TVantPage* a = AddNewPage(root, QStringLiteral("A"));
    TVantPage* b = AddNewPage(root, QStringLiteral("B"));
    // Adding an item to the parent it is already in moves it to the end, so {a, b} becomes {b, a}
    // with no second entry, and its own title does not count as taken.
    root->Add(a, true);
    EXPECT_EQ(a->GetTitle(), QStringLiteral("A"));
    EXPECT_EQ(root->Items(), (QList<TVantPageItem*>{b, a}));
    // Insert differs from Add here: the item's own "A" counts as taken, so moving it to the front
    // of the same parent yields "A1". Callers that only reorder have to pass false to keep the
    // title, as the id lookup test does when it moves a branch.
    root->Insert(0, a, true);
    EXPECT_EQ(a->GetTitle(), QStringLiteral("A1"));
    EXPECT_EQ(root->Items(), (QList<TVantPageItem*>{a, b}));
}

TEST(PageTree, RemovingABranchCollectsItsPagesAndAnnouncesEveryItem)
{
    // The tests that read h.Manager's recorded notices build the harness with true.
    TIndexHarness h(true);
    TVantMainModule* root = h.Index->MainModule();
    TVantModule* module = AddNewModule(root, QStringLiteral("M"));
    TVantPage* p1 = AddNewPage(module, QStringLiteral("P1"));
    TVantModule* inner = AddNewModule(module, QStringLiteral("Inner"));
    TVantPage* p2 = AddNewPage(inner, QStringLiteral("P2"));
    TVantPage* gone = AddNewPage(inner, QStringLiteral("Gone"));
    // The ids are copied now because the pages are freed below and can't be asked afterwards.
    const QStringList ids = {p1->GetID(), p2->GetID(), gone->GetID()};
    inner->Remove(gone, true); // an earlier removal deeper down
    // Drops the notice for "Gone", so that the comparison below sees only what removing the module
    // announces.
    h.Manager.Removed.clear();

    root->SetModifiedFlag(false);
    root->Remove(module, true);
    // Children are announced before their parent: P1, then P2 inside Inner, then Inner, and M
    // last.
    EXPECT_EQ(h.Manager.Removed, (QStringList{"P1", "P2", "Inner", "M"}));
    // The list holds ids of pages only, not of the modules M and Inner. It includes "Gone", which
    // was removed from Inner earlier, so a removed branch hands its own removal records up to the
    // parent. Both lists are sorted because the order is not part of the check.
    QStringList removed = root->RemoveItems();
    removed.sort();
    QStringList expected = ids;
    expected.sort();
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(root->GetIsModified());
    EXPECT_TRUE(root->Items().isEmpty());

    // removing without freeing keeps the item and records nothing
    TVantPage* kept = AddNewPage(root, QStringLiteral("Kept"));
    // RemoveItems() gives access to the live list, so clearing it here discards the three ids
    // recorded above; otherwise the emptiness check below would fail.
    root->RemoveItems().clear();
    root->Remove(kept, false);
    EXPECT_TRUE(root->RemoveItems().isEmpty());
    // After a removal with false the page is out of the tree and left to the caller; adding it
    // back hands it over again.
    root->Add(kept, false);
    EXPECT_EQ(kept->GetParentModule(), root);
}

TEST(PageTree, EveryModificationRenewsTheRandomCode)
{
    TIndexHarness h(true);
    TVantPage* page = AddNewPage(h.Index->MainModule(), QStringLiteral("P"));
    // Three codes are taken: at the start, after the first modification, and after a second one on
    // a page already flagged. The second must differ too, so renewal depends on the call and not
    // on the flag changing.
    QStringList codes = {page->GetRandomCode()};
    page->SetIsModified(true);
    codes << page->GetRandomCode();
    page->SetIsModified(true);
    codes << page->GetRandomCode();
    EXPECT_NE(codes[0], codes[1]);
    EXPECT_NE(codes[1], codes[2]);
    for (const QString& code : codes)
        EXPECT_EQ(code.size(), 10);
    page->SetIsModified(false);
    // Clearing the flag is not a modification and leaves the code alone.
    EXPECT_EQ(page->GetRandomCode(), codes[2]);
    EXPECT_TRUE(h.Manager.ModifiedChanges.contains(QStringLiteral("P")));

    // a status change counts as a modification, setting the same status does not
    page->SetModifiedFlag(false);
    // A new page already has psWhite, which makes this the "same status" case.
    page->SetPageStatus(psWhite);
    EXPECT_FALSE(page->GetIsModified());
    page->SetPageStatus(psGreen);
    EXPECT_TRUE(page->GetIsModified());
    EXPECT_TRUE(page->GetIsNeedMakeThumb());
}

TEST(PageTree, TreePathsAndSearches)
{
    TIndexHarness h;
    TVantMainModule* root = h.Index->MainModule();
    TVantModule* a = AddNewModule(root, QStringLiteral("Alpha"));
    TVantModule* b = AddNewModule(a, QStringLiteral("Beta"));
    TVantPage* p = AddNewPage(b, QStringLiteral("Page"));
    TVantPage* child = AddNewPage(p, QStringLiteral("Child"));
    TVantPage* top = AddNewPage(root, QStringLiteral("Top"));
    TVantModule* empty = AddNewModule(root, QStringLiteral("Empty"));

    // The tree is Alpha > Beta > Page > Child, then Top and the empty module beside Alpha. The
    // main module adds no segment to a path, so its own path is empty.
    EXPECT_EQ(p->GetTreePath(QStringLiteral("/")), QStringLiteral("Alpha/Beta/Page"));
    // Only Beta is cut, to its first letter and two dots. Alpha at the top stays whole, and so
    // does Page, even when it stands in the middle of Child's path.
    EXPECT_EQ(p->GetShortTreePath(QStringLiteral("/")), QStringLiteral("Alpha/B../Page"));
    EXPECT_EQ(child->GetShortTreePath(QStringLiteral("/")), QStringLiteral("Alpha/B../Page/Child"));
    EXPECT_EQ(top->GetTreePath(QStringLiteral("/")), QStringLiteral("Top"));
    EXPECT_EQ(root->GetTreePath(QStringLiteral("/")), QString());
    // The main module's direct children are level 1, so Beta is 2 and Child, below Page, is 4.
    EXPECT_EQ(b->GetLevel(), 2);
    EXPECT_EQ(child->GetLevel(), 4);

    // Depth first, a page before the pages below it.
    EXPECT_EQ(root->GetAllChildPages(false), (QList<TVantPage*>{p, child, top}));
    EXPECT_EQ(root->GetFirstPage(), p);
    // The last item, Empty, holds no page, so the search goes back to the sibling before it.
    EXPECT_EQ(root->GetLastPage(), top);
    EXPECT_EQ(a->GetLastPage(), p); // a page with children is the answer itself
    EXPECT_EQ(empty->GetLastPage(), nullptr);
    EXPECT_EQ(root->FindPageItemByID(child->GetID()), child);
    EXPECT_EQ(root->FindPageItemByID(QString()), nullptr);
    // Counts pages directly below the root, here just Top; the count on the next line goes through
    // the whole branch.
    EXPECT_EQ(root->GetChildPageCount(), 1);
    EXPECT_EQ(root->GetAllChildPageCount(), 3);

    // One page at a time carries the last-open mark: setting it on Top clears it on Page, though
    // they have different parents.
    p->SetIsLastOpen(true);
    top->SetIsLastOpen(true);
    EXPECT_FALSE(p->GetIsLastOpen());
    EXPECT_TRUE(top->GetIsLastOpen());
}

// Lookups by id answer from the main module's index: it follows adding, inserting,
// moving, removing, deleting and cloning, and leaves ids several items share to the walk.
TEST(PageTree, IdLookupsFollowEveryChangeOfTheTree)
{
    TIndexHarness h;
    TVantMainModule* root = h.Index->MainModule();
    TVantModule* a = AddNewModule(root, QStringLiteral("A"));
    TVantModule* b = AddNewModule(root, QStringLiteral("B"));
    TVantPage* p = AddNewPage(a, QStringLiteral("P"));
    TVantPage* q = AddNewPage(p, QStringLiteral("Q"));
    // Checks both lookups together: the root must return the item itself, and the index must
    // return it as a page, or null when it is a module.
    const auto finds = [&](TVantPageItem* AItem) {
        return root->FindPageItemByID(AItem->GetID()) == AItem &&
            h.Index->FindPageByID(AItem->GetID()) == (AItem->IsPage() ? static_cast<TVantPage*>(AItem) : nullptr);
    };
    EXPECT_TRUE(finds(a) && finds(p) && finds(q));
    EXPECT_EQ(a->FindPageItemByID(q->GetID()), q);
    EXPECT_EQ(b->FindPageItemByID(q->GetID()), nullptr);   // only items below the one asked
    EXPECT_EQ(h.Index->FindPageByID(a->GetID()), nullptr); // a module is no page

    // Moved with its branch: found below the new parent only.
    a->Remove(p, false);
    // Only P was removed by name; Q must vanish from the index as well because it left along with
    // its parent.
    EXPECT_EQ(root->FindPageItemByID(q->GetID()), nullptr);
    b->Insert(0, p, false);
    EXPECT_TRUE(finds(p) && finds(q));
    EXPECT_EQ(a->FindPageItemByID(q->GetID()), nullptr);
    EXPECT_EQ(b->FindPageItemByID(q->GetID()), q);

    // A clone is found once it is added, the original stays.
    TVantPageItem* clone = b->Clone(true);
    ASSERT_NE(clone, nullptr);
    // The path runs from the clone of B to the copy of P to the copy of Q, whose id is new.
    const QString cloneChildID = clone->Items().at(0)->Items().at(0)->GetID();
    EXPECT_EQ(root->FindPageItemByID(clone->GetID()), nullptr);
    root->Add(clone, true);
    EXPECT_TRUE(finds(clone));
    EXPECT_EQ(h.Index->FindPageByID(cloneChildID), clone->Items().at(0)->Items().at(0));
    EXPECT_TRUE(finds(q));

    // Removed and freed: gone, with everything below it.
    const QString pID = p->GetID();
    // Both ids are read before the removal frees the pages.
    const QString qID = q->GetID();
    b->Remove(p, true);
    EXPECT_EQ(root->FindPageItemByID(pID), nullptr);
    EXPECT_EQ(h.Index->FindPageByID(qID), nullptr);

    // Read from a file (attached as read) and deleted with its parent.
    auto* read = new TVantPage(QStringLiteral("R"), a, QStringLiteral("R-1"));
    a->AppendChild(read);
    EXPECT_TRUE(finds(read));
    root->Remove(a, true);
    EXPECT_EQ(root->FindPageItemByID(QStringLiteral("R-1")), nullptr);

    // Two items with one id: the first in tree order, as before the index.
    auto* first = new TVantPage(QStringLiteral("S1"), b, QStringLiteral("SAME"));
    auto* second = new TVantPage(QStringLiteral("S2"), root, QStringLiteral("SAME"));
    b->AppendChild(first);
    root->AppendChild(second);
    EXPECT_EQ(root->FindPageItemByID(QStringLiteral("SAME")), first);
    root->Remove(b, true);
    EXPECT_EQ(root->FindPageItemByID(QStringLiteral("SAME")), second);
}

// Items that share an id: counted, left to the walk while several are in the tree, and
// answered from the index again once one is left, whichever order they leave in.
TEST(PageTree, IdsSeveralItemsShareFollowTheItemsThatCarryThem)
{
    const QString same = QStringLiteral("SAME");
    // In these orders the last page left is 2, 0, 2 and 0, so the index has to settle on either
    // end of the tree order, whatever went before.
    for (const QList<int>& leaving :
         {QList<int>{0, 1, 2}, QList<int>{2, 1, 0}, QList<int>{1, 0, 2}, QList<int>{1, 2, 0}}) {
        TIndexHarness h;
        TVantMainModule* root = h.Index->MainModule();
        QList<TVantPage*> pages;
        for (int i = 0; i < 3; ++i) {
            pages.append(new TVantPage(QStringLiteral("S%1").arg(i), root, same));
            root->AppendChild(pages.last());
        }
        EXPECT_EQ(root->IndexedCount(same), 3);
        EXPECT_EQ(root->UniqueIndexedItem(same), nullptr);
        EXPECT_EQ(root->FindPageItemByID(same), pages.at(0)); // the first in tree order
        // The expected state, kept in tree order, so its first entry is what a walk finds. For the
        // order {1, 0, 2}: after page 1 leaves, two remain, the unique item is null and the lookup
        // gives page 0; after page 0 leaves, page 2 is both unique and found.
        QList<TVantPage*> left = pages;
        for (const int i : leaving) {
            left.removeOne(pages.at(i));
            root->Remove(pages.at(i), true);
            EXPECT_EQ(root->IndexedCount(same), left.size());
            EXPECT_EQ(root->UniqueIndexedItem(same), left.size() == 1 ? left.at(0) : nullptr);
            EXPECT_EQ(root->FindPageItemByID(same), left.isEmpty() ? nullptr : left.at(0));
            EXPECT_EQ(h.Index->FindPageByID(same), left.isEmpty() ? nullptr : left.at(0));
        }
    }
}

TEST(PageTree, CloningABranchRelinksItsInnerLinks)
{
    TIndexHarness h(true);
    TVantMainModule* root = h.Index->MainModule();
    TVantModule* module = AddNewModule(root, QStringLiteral("M"));
    TVantPage* first = AddNewPage(module, QStringLiteral("First"));
    TVantPage* second = AddNewPage(module, QStringLiteral("Second"));
    TVantPage* outside = AddNewPage(root, QStringLiteral("Outside"));
    // The links cover three cases: to a later page of the branch, to an earlier one, and to a page
    // outside. The first two must point at the clones afterwards, the third must keep its target.
    AddLink(first, QStringLiteral("COM-1"), second->GetID());
    AddLink(second, QStringLiteral("COM-2"), first->GetID());
    AddLink(second, QStringLiteral("COM-3"), outside->GetID());
    first->SetPageStatus(psBlue);

    TVantPageItem* clone = module->Clone(true);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->Items().size(), 2);
    auto* firstClone = static_cast<TVantPage*>(clone->Items().at(0));
    auto* secondClone = static_cast<TVantPage*>(clone->Items().at(1));
    EXPECT_NE(firstClone->GetID(), first->GetID());
    EXPECT_EQ(firstClone->GetTitle(), QStringLiteral("First"));
    EXPECT_EQ(firstClone->GetPageStatus(), psBlue);
    // The id is stored in the page's document too, and cloning has to renew both.
    EXPECT_EQ(firstClone->GetPageDocument()->GetID(), firstClone->GetID());
    EXPECT_EQ(LinkTargets(firstClone), QStringList{secondClone->GetID()});
    EXPECT_EQ(LinkTargets(secondClone), (QStringList{firstClone->GetID(), outside->GetID()}));
    // The record is made for the cloned link COM-1 and names the cloned source page, not the
    // original.
    ASSERT_EQ(secondClone->ComLinkSources().size(), 1);
    EXPECT_EQ(secondClone->ComLinkSources().first()->SourcePageID(), firstClone->GetID());
    EXPECT_EQ(secondClone->ComLinkSources().first()->ComID(), QStringLiteral("COM-1"));
    // the originals are untouched and the recording is over
    EXPECT_EQ(LinkTargets(first), QStringList{second->GetID()});
    EXPECT_EQ(root->OriginStartRecordPageItem(), nullptr);
    EXPECT_TRUE(h.Manager.Created.contains(QStringLiteral("M")));
    // The clone still has the title "M" at this point; Add finds it taken and makes it "M1".
    root->Add(clone, true);
    EXPECT_EQ(clone->GetTitle(), QStringLiteral("M1"));
}

TEST(PageTree, IncomingLinkRecords)
{
    TIndexHarness h;
    TVantPage* page = AddNewPage(h.Index->MainModule(), QStringLiteral("P"));
    // The three records differ in link type but agree in source page and component. They count as
    // equal, so with the S/D record below, four records shrink to two.
    for (int i = 0; i < 3; ++i)
        page->AppendComLinkSource(QStringLiteral("S"), QStringLiteral("C"), i == 0 ? cltComLink : cltPageLink);
    page->AppendComLinkSource(QStringLiteral("S"), QStringLiteral("D"));
    TVantComLinkSource* firstRecord = page->ComLinkSources().first();
    // Clears the flag that building the page may have left, so that the check below shows the
    // cleaning itself marks the page modified.
    page->SetModifiedFlag(false);
    page->CheckAndCleanEqualLinkSource();
    ASSERT_EQ(page->ComLinkSources().size(), 2);
    EXPECT_EQ(page->ComLinkSources().first(), firstRecord); // the first of equal records survives
    EXPECT_TRUE(page->GetIsModified());
    EXPECT_TRUE(page->HaveSourceLink());

    EXPECT_EQ(page->FindComLinkSource(TVantLinkSourceQueryParameter{QStringLiteral("S"), QStringLiteral("D")}),
              page->ComLinkSources().at(1));
    EXPECT_EQ(page->FindComLinkSource(TVantLinkSourceQueryParameter{QStringLiteral("S"), QStringLiteral("X")}),
              nullptr);
    // FindComLinkSource answers null for an unknown pair, while GetComLinkSource appends a new
    // record for it, bringing the list to three.
    TVantComLinkSource* made =
        page->GetComLinkSource(TVantLinkSourceQueryParameter{QStringLiteral("T"), QStringLiteral("X")});
    EXPECT_EQ(page->ComLinkSources().size(), 3);
    EXPECT_EQ(made->SourcePageID(), QStringLiteral("T"));
    page->SetModifiedFlag(false);
    page->RemoveComLinkSource(made);
    EXPECT_EQ(page->ComLinkSources().size(), 2);
    EXPECT_TRUE(page->GetIsModified());
    EXPECT_THROW(TVantComLinkSource(nullptr), TVantException);
}

TEST(PageTree, PagesLoadLazilyAndKeepUnreadableBytes)
{
    TIndexHarness h;
    auto* good = new TVantPage(QStringLiteral("Good"), h.Index->MainModule(), QStringLiteral("GOOD-1"));
    auto* bad = new TVantPage(QStringLiteral("Bad"), h.Index->MainModule(), QStringLiteral("BAD-1"));
    h.Index->MainModule()->AppendChild(good);
    h.Index->MainModule()->AppendChild(bad);
    // The stream is stored after the page was attached and is read when the document is first
    // asked for. Its ID "x" differs on purpose from the page's: after loading, the document
    // carries the page's id.
    h.Proxy->AddStream(QStringLiteral("GOOD-1"), QByteArray("<vantup version=\"3.2\" ID=\"x\"><controls/></vantup>"));
    // The elements are never closed, so parsing fails.
    h.Proxy->AddStream(QStringLiteral("BAD-1"), QByteArray("<vantup><controls>"));

    ASSERT_NE(good->GetPageDocument(), nullptr);
    EXPECT_EQ(good->GetPageDocument()->GetID(), QStringLiteral("GOOD-1"));
    EXPECT_TRUE(good->GetIsLoaded());
    // Saving a loaded page writes a UTF-8 byte order mark and an XML declaration, neither of which
    // the stored bytes had.
    EXPECT_TRUE(good->SaveToStream().startsWith("\xEF\xBB\xBF<?xml"));

    EXPECT_EQ(bad->GetPageDocument(), nullptr);
    EXPECT_FALSE(bad->GetIsLoaded());
    // an unreadable page is written back as it was, not lost
    EXPECT_EQ(bad->SaveToStream(), QByteArray("<vantup><controls>"));

    // No stream is stored under this id, so there are no bytes to fall back on and saving throws
    // instead of writing an empty page.
    auto* none = new TVantPage(QStringLiteral("None"), h.Index->MainModule(), QStringLiteral("NONE-1"));
    h.Index->MainModule()->AppendChild(none);
    try {
        none->SaveToStream();
        ADD_FAILURE();
    } catch (const TVantException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ID not exist."));
    }
    EXPECT_THROW(good->ConvertPageCompatible(), TVantException);
}

TEST(PageTree, FailedConversionKeepsThePageBytes)
{
    TIndexHarness h;
    auto* page = new TVantPage(QStringLiteral("Old"), h.Index->MainModule(), QStringLiteral("OLD-1"));
    h.Index->MainModule()->AppendChild(page);
    const QByteArray stored("<vantup version=\"2.9\"><controls/></vantup>");
    h.Proxy->AddStream(QStringLiteral("OLD-1"), stored);

    // The converter is static and shared by every page, so it stays in force after this test's
    // objects are gone.
    TVantPage::SetPageFormatConverter(
        [](const QByteArray&) -> QByteArray { throw TVantException(QStringLiteral("conversion failed")); });
    EXPECT_THROW(page->ConvertPageCompatible(), TVantException);
    EXPECT_FALSE(page->GetIsLoaded());
    EXPECT_EQ(page->SaveToStream(), stored);

    // The bytes arrive const and replace() changes an array in place, hence the copy.
    TVantPage::SetPageFormatConverter([](const QByteArray& bytes) { return QByteArray(bytes).replace("2.9", "3.2"); });
    page->ConvertPageCompatible();
    // Reset before the checks, because a failing ASSERT leaves the test at once and would keep the
    // converter set for later tests.
    TVantPage::SetPageFormatConverter(nullptr);
    ASSERT_NE(page->GetPageDocument(), nullptr);
    EXPECT_EQ(page->GetPageDocument()->GetPageVersion(), QStringLiteral("3.2"));
    // A successful conversion takes the old stream out of the proxy; after the failed one, the
    // page could still return its stored bytes.
    EXPECT_FALSE(h.Proxy->IsExist(QStringLiteral("OLD-1")));
}
