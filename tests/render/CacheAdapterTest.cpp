// The cache adapter over the open project: it opens the page a query names, renders and
// stores it, and collects the component data of HTML exports (link areas at the scale,
// the offset, comment groups with their children's links, components left out).
#include "RenderFixture.h"

#include <QFileInfo>

#include "components/VantComponent.h"
#include "render/VantCacheAdapter.h"

namespace vantplex::test {
namespace {

    // The tests find components by these ids through Com() and ItemOf(). An id has no fixed role:
    // KAdapterOther is a button in one test and a group in another.
    const char* const KAdapterLinked = "B3000000-0000-4000-8000-000000000001";
    const char* const KAdapterPlain = "B3000000-0000-4000-8000-000000000002";
    const char* const KAdapterGroup = "B3000000-0000-4000-8000-000000000003";
    const char* const KAdapterChild = "B3000000-0000-4000-8000-000000000004";
    const char* const KAdapterOther = "B3000000-0000-4000-8000-000000000005";
    const char* const KAdapterExtra = "B3000000-0000-4000-8000-000000000006";

    // Gives the component a link to the page over an area of its own coordinates (after
    // the first link, whose area the component lays out itself).
    TVantLink* LinkOver(TVantComponent* ACom, TVantPage* ATarget, const QRectF& ACoords)
    {
        // SetCoords takes the four edges, not a size, so callers build ACoords from two corner
        // points: (10,10) and (50,30) mean an area 40 wide and 20 high.
        TVantLinkArea area;
        area.SetCoords(ACoords.left(), ACoords.top(), ACoords.right(), ACoords.bottom());
        return ACom->____AddLink(ATarget->GetID(), &area);
    }

    // Looks an entry up by component id. The result belongs to AEntry and dies with it; nullptr
    // means the component was not collected, which the tests use to check what is left out.
    const TVantComCache* ItemOf(const TVantPageCache& AEntry, const char* AComID)
    {
        for (const std::unique_ptr<TVantComCache>& item : AEntry.ComCacheItems())
            if (item->ComID == QLatin1String(AComID))
                return item.get();
        return nullptr;
    }

    class CacheAdapterTest : public RenderTest {
    protected:
        void OpenWithAdapter(TVantPlatform APlatform)
        {
            // The project has to be open before the adapter is put over it, and the pages are
            // added after both.
            OpenProject(APlatform);
            UseCacheAdapter();
        }
        std::unique_ptr<TVantPageCache> HtmlEntry(TVantPage* APage, float AScale)
        {
            // A query names a page only by its id. These flags ask for the component data; the
            // first test leaves them unset and gets an entry whose IncludeComData is false.
            TVantPageCacheQueryParameter query(APage->GetID());
            query.Scale = AScale;
            query.IsExportHtml = true;
            query.IncludeComData = true;
            query.IncludeComment = true;
            return GetVantCacheManager()->FindPageCache(query, true);
        }
    };

    TEST_F(CacheAdapterTest, OpensThePageTheQueryNames)
    {
        OpenWithAdapter(MtMobile);
        TVantPage* shown = ShowPage(RenderPageXml(MtMobile, {360, 640}), QStringLiteral("当前"));
        TVantPage* other = AddPage(RenderPageXml(MtMobile, {360, 640}, ButtonXml(KAdapterOther, {10, 10, 50, 30}, 0)),
                                   QStringLiteral("其他"));
        // AddPage leaves the current page alone, so the change seen further down comes from the
        // query.
        ASSERT_EQ(Worker->CurrentPage(), shown);
        EXPECT_EQ(Adapter->GetPage(other->GetID()), other);
        EXPECT_EQ(Adapter->GetPage(QStringLiteral("nothing")), nullptr);

        TVantPageCacheQueryParameter query(other->GetID());
        const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Worker->CurrentPage(), other) << "the editor shows the page afterwards";
        EXPECT_EQ(static_cast<TFakeProjectDisplay*>(Manager->Display())->OpenedPage, other);
        EXPECT_EQ(entry->Title, QStringLiteral("其他"));
        // The query carried no key: the entry takes it from the page's random code.
        EXPECT_EQ(entry->Key, other->GetRandomCode());
        EXPECT_FALSE(entry->IncludeComData);

        // A page that is not in the project renders nothing.
        TVantPageCacheQueryParameter missing(QStringLiteral("nothing"));
        missing.Key = QStringLiteral("k");
        EXPECT_EQ(GetVantCacheManager()->FindPageCache(missing, true), nullptr);
        // The failed query leaves the page shown before it in place.
        EXPECT_EQ(Worker->CurrentPage(), other);
    }

    TEST_F(CacheAdapterTest, LinkAreasAndBoundsAreStoredInBitmapPixels)
    {
        OpenWithAdapter(MtBlank);
        TVantPage* target = AddPage(RenderPageXml(MtBlank, {400, 300}), QStringLiteral("目标"));
        TVantPage* page = ShowPage(RenderPageXml(MtBlank, {400, 300},
                                                 ButtonXml(KAdapterLinked, {12, 30, 80, 40}, 0) +
                                                     ButtonXml(KAdapterPlain, {112, 80, 60, 30}, 1)));
        LinkOver(Com(KAdapterLinked), target, QRectF(QPointF(10, 10), QPointF(50, 30)));
        const std::unique_ptr<TVantPageCache> entry = HtmlEntry(page, 2);
        ASSERT_NE(entry, nullptr);
        // The offset stays in page units: at scale 2 it is still (12,30), not (24,60).
        EXPECT_EQ(entry->BitmapOffset, QPointF(12, 30)) << "a blank page starts at its first component";
        // The buttons span (12,30) to (172,110), which is 160 x 80 in page units and doubles to
        // 320 x 160.
        EXPECT_EQ(entry->Bitmap().size(), QSize(320, 160));

        const TVantComCache* linked = ItemOf(*entry, KAdapterLinked);
        ASSERT_NE(linked, nullptr);
        ASSERT_EQ(linked->Links.Items().Count(), 2);
        // Index 0 is the component's own first link, so the added one is at 1. Its corners (10,10)
        // and (50,30) are doubled and stay relative to the component; the place on the page is not
        // added.
        EXPECT_EQ(linked->Links.Items()[1]->Area.Coords, QRectF(QPointF(20, 20), QPointF(100, 60)));
        EXPECT_EQ(linked->BoundsRect, QRectF(0, 0, 160, 80));
        EXPECT_EQ(ItemOf(*entry, KAdapterPlain), nullptr) << "no link, address, remark or comment flag";
        EXPECT_EQ(entry->ComCacheItems().size(), 1u);

        pugi::xml_document document;
        // The stored file is parsed on its own, so the checks below cover what was written to disk
        // as well as the entry in memory.
        ASSERT_TRUE(document.load_file(entry->EntryFileName().toUtf8().constData()));
        const pugi::xml_node root = document.child("page");
        EXPECT_STREQ(root.attribute("offset").value(), "(12,30)");
        EXPECT_STREQ(root.child("comData").child("control").attribute("ID").value(), KAdapterLinked);
        EXPECT_TRUE(root.child("comData").child("control").next_sibling().empty());
    }

    TEST_F(CacheAdapterTest, ACommentGroupCarriesItsChildsLinkRelativeToTheGroup)
    {
        OpenWithAdapter(MtDesktop);
        TVantPage* target = AddPage(RenderPageXml(MtDesktop, {400, 300}), QStringLiteral("目标"));
        TVantPage* page = ShowPage(RenderPageXml(
            MtDesktop, {400, 300},
            GroupXml(KAdapterGroup, {100, 50, 140, 80}, 0,
                     ButtonXml(KAdapterChild, {20, 10, 80, 30}, 0) + ButtonXml(KAdapterPlain, {20, 50, 80, 30}, 1)) +
                GroupXml(KAdapterOther, {100, 200, 140, 60}, 1,
                         ButtonXml(KAdapterLinked, {0, 0, 60, 30}, 0) + ButtonXml(KAdapterExtra, {70, 0, 60, 30}, 1))));
        // The flag, the link and the remark must be set before HtmlEntry, because the component
        // data is collected while the entry is made.
        Com(KAdapterGroup)->SetIsCommentCom(true);
        LinkOver(Com(KAdapterChild), target, QRectF(QPointF(5, 5), QPointF(25, 15)));
        Com(KAdapterLinked)->SetRemarkText(QStringLiteral("说明"));

        const std::unique_ptr<TVantPageCache> entry = HtmlEntry(page, 1);
        ASSERT_NE(entry, nullptr);
        const TVantComCache* group = ItemOf(*entry, KAdapterGroup);
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->IsCommentCom);
        EXPECT_FALSE(group->IsOverBoundsComment);
        EXPECT_EQ(ItemOf(*entry, KAdapterChild), nullptr) << "the children of a comment group are no entries";
        QList<QRectF> areas;
        // Links that are not valid are skipped, so the comparison below also shows that exactly
        // one valid link reached the group.
        for (const TVantLink* link : group->Links.Items())
            if (link->IsValidLink())
                areas << link->Area.Coords;
        // The child sits at (20,10) in the group, so its area (5,5) to (25,15) becomes (25,15) to
        // (45,25). The group's own place (100,50) is not added.
        EXPECT_EQ(areas, QList<QRectF>{QRectF(QPointF(25, 15), QPointF(45, 25))});
        // Its own bitmap is stored beside the page.
        EXPECT_FALSE(group->FComBmpID.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(TVantCacheManager::Folder() + "/" + group->FComBmpID));
        // Bitmap() is not const, since it may have to fetch the picture first, while ItemOf hands
        // out const items.
        EXPECT_EQ(const_cast<TVantComCache*>(group)->Bitmap().size(), QSize(140, 80));
        // A plain group is searched: its remarked child is an entry, the group is not.
        EXPECT_EQ(ItemOf(*entry, KAdapterOther), nullptr);
        ASSERT_NE(ItemOf(*entry, KAdapterLinked), nullptr);
        EXPECT_EQ(ItemOf(*entry, KAdapterLinked)->RemarkText, QStringLiteral("说明"));
        // The count also rules out the two buttons not looked up by name: KAdapterPlain inside the
        // comment group and KAdapterExtra, which has no remark.
        EXPECT_EQ(entry->ComCacheItems().size(), 2u);
    }

    TEST_F(CacheAdapterTest, AComponentBitmapWithoutAFileIsRenderedOnDemand)
    {
        OpenWithAdapter(MtMobile);
        TVantPage* page =
            ShowPage(RenderPageXml(MtMobile, {360, 640}, ButtonXml(KAdapterLinked, {10, 10, 100, 40}, 0)));
        // The remark is what makes this button an entry. Without it the list would be empty and
        // front() below would be undefined.
        Com(KAdapterLinked)->SetRemarkText(QStringLiteral("说明"));
        std::unique_ptr<TVantPageCache> entry = HtmlEntry(page, 2);
        ASSERT_NE(entry, nullptr);
        TVantComCache* item = entry->ComCacheItems().front().get();
        EXPECT_TRUE(item->FComBmpID.isEmpty()) << "only comment components keep a bitmap";

        // Another page is shown meanwhile: the adapter shows the entry's page again.
        ShowPage(RenderPageXml(MtMobile, {360, 640}));
        // With no file to load, the call renders the component at the entry's scale: 100 x 40 at 2
        // gives 200 x 80.
        const QImage bitmap = item->Bitmap();
        EXPECT_EQ(bitmap.size(), QSize(200, 80));
        EXPECT_EQ(Worker->CurrentPage(), page);
        // The picture rendered on demand is also saved, so the file exists from here on.
        EXPECT_TRUE(QFileInfo::exists(item->ComFileName()));

        // This item belongs to a real entry but names a component the page does not have; the
        // adapter answers with a null image.
        TVantComCache unknown(entry.get());
        unknown.ComID = QStringLiteral("nothing");
        EXPECT_TRUE(Adapter->SnapComBitmap(&unknown).isNull());
    }

} // namespace
} // namespace vantplex::test
