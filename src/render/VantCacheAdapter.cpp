/*
 * Draws page and component snapshots when the cache has no stored image to give. For a page, the
 * adapter makes it the worker's current page, renders it, fills a new entry, stores that through
 * the cache manager and, if asked, walks the component tree to add links, remarks and bounds. A
 * single component is rendered later on demand, through the same page switch. Both paths draw from
 * the one page worker, so ShowPage has to succeed before its content is read. Failures and
 * exceptions come back as a null entry or image.
 */
#include "render/VantCacheAdapter.h"

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/ExportBitmapUtil.h"
#include "render/VantCache.h"

namespace {

// The four coordinates of a link's area times the scale.
void ScaleLinkArea(TVantLink& ALink, qreal AScale)
{
    const QRectF& c = ALink.Area.Coords;
    ALink.Area.SetCoords(c.left() * AScale, c.top() * AScale, c.right() * AScale, c.bottom() * AScale);
}

// Whether a component's data goes into a cached page: a valid link (for a group its first
// link), an external address, a remark or the comment flag.
bool TakesPartInComData(TVantComponent* ACom, bool AIsGroup)
{
    bool linked = false;
    if (AIsGroup) {
        // For a group only the first link decides: a valid second link behind an invalid first one
        // does not count.
        const TVantLink* first = ACom->Links().Items().First();
        linked = first && first->IsValidLink();
    } else {
        linked = ACom->Links().HasAvailableLink();
    }
    return linked || !ACom->ExternalURL().isEmpty() || !ACom->RemarkText().isEmpty() || ACom->IsCommentCom();
}

// Appends the valid links of every component inside a comment group, their areas moved
// into the group's coordinates and scaled.
void AddGroupCommentLinks(TVantComCache* AEntry, TVantGroupBase* ACommentGroup, TVantGroupBase* AGroup, qreal AScale)
{
    for (TVantComponent* com : AGroup->Items()) {
        for (const TVantLink* link : com->Links().Items()) {
            if (!link->IsValidLink())
                continue;
            TVantLink* copy = AEntry->AddLink(*link);
            const QRectF& area = link->Area.Coords;
            // Only the corner is mapped; the size is kept. In an unrotated, unscaled component at
            // (100, 50) of the group, an area at (5, 5) sized 20 x 10 becomes (105, 55)-(125, 65),
            // and at scale 2 (210, 110)-(250, 130).
            const QPointF topLeft = ACommentGroup->mapFromItem(com, area.topLeft());
            copy->Area.SetCoords(topLeft.x(), topLeft.y(), topLeft.x() + area.width(), topLeft.y() + area.height());
            ScaleLinkArea(*copy, AScale);
        }
        // The comment group is passed on unchanged, so links at any depth end up in its
        // coordinates, not in those of the nested group.
        if (auto* group = qobject_cast<TVantGroupBase*>(com))
            AddGroupCommentLinks(AEntry, ACommentGroup, group, AScale);
    }
}

} // namespace

TVantCacheAdapter::TVantCacheAdapter(TVantPageWorker* APageWorker, TProjectManager* AProjectManager)
    : FPageWorker(APageWorker), FProjectManager(AProjectManager)
{
}

TVantPage* TVantCacheAdapter::GetPage(const QString& APageID)
{
    return FProjectManager ? FProjectManager->Finder.FindPageByID(APageID) : nullptr;
}

// Can change the page the user has open, since the page is opened through the project display. A
// page that is already current needs neither the manager nor the display.
bool TVantCacheAdapter::ShowPage(const QString& APageID)
{
    if (!FPageWorker)
        return false;
    if (FPageWorker->CurrentPage() && FPageWorker->CurrentPage()->GetID() == APageID)
        return true;
    TVantPage* page = GetPage(APageID);
    if (!page)
        return false;
    if (IProjectDisplay* display = FProjectManager->Display())
        display->OpenPage(page);
    // Without a display, or when it did not open the page, the worker still holds another page and
    // the result is false.
    return FPageWorker->CurrentPage() == page;
}

std::unique_ptr<TVantPageCache> TVantCacheAdapter::SnapPageBitmap(const TVantPageCacheQueryParameter& AQuery)
{
    try {
        if (!ShowPage(AQuery.PageID))
            return nullptr;
        TVantPage* page = FPageWorker->CurrentPage();
        TExportOptions options;
        options.Scale = AQuery.Scale;
        options.MaxImageSide = AQuery.MaxImageSide;
        options.SetIsTransparentBackground(AQuery.Transparent);
        options.IsIncludeDeviceShell = !AQuery.OnlyContent;
        options.IsIncludeBorderLine = AQuery.IncludeBorder;
        options.IsIncludeOverBoundsComs = AQuery.IncludeOverBoundsCom;
        options.IsIncludeOverBoundsCommentComs = AQuery.IncludeOverBoundsCommentCom;
        options.IsIncludeCommentComs = AQuery.IncludeComment;
        options.UseType = UsOther;
        QImage bitmap;
        QPointF offset;
        float made = options.Scale;
        // Only the HTML branch passes the offset on; for other snapshots it stays (0, 0).
        if (AQuery.IsExportHtml) {
            options.UseType = UsHtml;
            bitmap = SnapBitmapWithExport(FPageWorker, options, offset, &made);
        } else {
            bitmap = TExportBitmapUtil::SnapBitmapWithImg(FPageWorker, options, &made);
        }
        if (bitmap.isNull())
            return nullptr;

        TVantCacheManager* manager = GetVantCacheManager();
        std::unique_ptr<TVantPageCache> entry = manager->CreatePageCache(page);
        // Assign copies every setting of the query, so it must precede the lines that replace
        // scale, key, look and IncludeComData. It also brings FEncrypt, which SetBitmap needs when
        // it writes the page file.
        entry->Assign(AQuery);
        // A page larger than the picture budget was drawn at a smaller scale: the entry
        // (its component data, and what its users read) tells that scale.
        entry->Scale = made;
        entry->Key = page->GetRandomCode();
        entry->SetTitle(page->GetTitle());
        entry->SetBitmapOffset(offset);
        entry->SetBitmap(bitmap);
        // Replaces the look copied from the query with the one in use, which a stored entry must
        // have to answer later queries.
        entry->Update();
        entry->IncludeComData = false;
        if (AQuery.IncludeComData) {
            entry->ClearComData();
            entry->IncludeComData = true;
            // Scale, offset and key must be final by now: the first two place the component data,
            // and the key is part of the component file names.
            CollectComData(entry.get(), FPageWorker->RootGroup());
        }
        if (!manager->AddCache(entry.get()))
            return nullptr;
        return entry;
    } catch (...) {
        return nullptr;
    }
}

void TVantCacheAdapter::CollectComData(TVantPageCache* AEntry, TVantGroupBase* AGroup)
{
    for (TVantComponent* com : AGroup->Items()) {
        auto* group = qobject_cast<TVantGroupBase*>(com);
        if (TakesPartInComData(com, group != nullptr))
            CreateComData(AEntry, com);
        // A comment group is not entered, because CreateComData puts its inner links on the
        // group's own entry. Other groups are entered even when they have no data themselves.
        if (group && !com->IsCommentCom())
            CollectComData(AEntry, group);
    }
}

void TVantCacheAdapter::CreateComData(TVantPageCache* AEntry, TVantComponent* ACom)
{
    const qreal s = AEntry->Scale;
    const QPointF offset = AEntry->BitmapOffset;
    TVantComCache* item = AEntry->AddComCache(ACom->ID());
    if (!item)
        return;
    item->AddLinks(ACom->Links());
    if (s != 1)
        for (TVantLink* link : item->Links.Items())
            ScaleLinkArea(*link, s);
    item->RemarkText = ACom->RemarkText();
    item->ExternalURL = ACom->ExternalURL();
    item->ZOrder = ACom->ZOrder();

    // The valid bound in page-content coordinates, from the bitmap's corner, in pixels.
    TVantPageWorkerContent* content = FPageWorker->Content();
    const QRectF bound = ACom->GetValidBound();
    // The offset is in unscaled units, so it is subtracted before scaling: a corner at (110, 70)
    // with offset (10, 20) and scale 2 gives (200, 100).
    const QPointF topLeft = content->mapFromItem(ACom->parentItem(), bound.topLeft()) - offset;
    item->BoundsRect = QRectF(topLeft * s, bound.size() * s);

    if (!ACom->IsCommentCom())
        return;
    item->IsCommentCom = true;
    const QRectF own(content->mapFromItem(ACom, QPointF(0, 0)), ACom->Size());
    const QRectF page = content->LocalRect();
    // Touching the page edge still counts as inside: on a page from 0 to 400, a right side at 400
    // is within and 401 is over.
    item->IsOverBoundsComment = !(own.left() >= page.left() && own.top() >= page.top() && own.right() <= page.right() &&
                                  own.bottom() <= page.bottom());
    item->SetBitmap(TExportBitmapUtil::SnapBitmap(ACom, float(s)));
    // The group's own links are already there from AddLinks; those of its inner components are
    // appended after them.
    if (auto* group = qobject_cast<TVantGroupBase*>(ACom))
        AddGroupCommentLinks(item, group, group, s);
}

QImage TVantCacheAdapter::SnapComBitmap(TVantComCache* AComCache)
{
    try {
        if (!AComCache || !AComCache->PageCache || !ShowPage(AComCache->PageCache->PageID))
            return QImage();
        TVantComponent* com = FPageWorker->RootGroup()->GetComByID(AComCache->ComID, true);
        if (!com)
            return QImage();
        // Uses the scale the page entry was made at, so the image matches the entry's BoundsRect.
        const QImage bitmap = TExportBitmapUtil::SnapBitmap(com, AComCache->PageCache->Scale);
        if (bitmap.isNull())
            return bitmap;
        try {
            AComCache->SetBitmap(bitmap);
        } catch (...) {
            // The bitmap is returned all the same.
        }
        return bitmap;
    } catch (...) {
        return QImage();
    }
}
