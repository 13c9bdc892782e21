/*
 * Keeps master counts, page links and imported page sizes in step as pages come and go. The three
 * routines share no state: one reads raw XML, the other two edit page documents reached through
 * the project or the page worker. Clearing links depends on order: the open page's components are
 * saved to its document, then the documents are edited, then the links held by those components,
 * so that both copies agree. Fitting an imported page branches on the platform first and then on
 * whether the page has a scrolling area.
 */
#include "app/window/PageEventRoutines.h"

#include <QList>
#include <cmath>
#include <cstring>
#include <vector>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "editor/VantPageWorker.h"
#include "interactions/VantLinksData.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"

void ComputeMasterRef(const pugi::xml_node& AControls, QMap<QString, int>& ACounts)
{
    // Depth first over an explicit list of the elements still to visit.
    std::vector<pugi::xml_node> pending;
    // Children go in last to first, so taking from the back visits them in document order.
    for (pugi::xml_node child = AControls.last_child(); child; child = child.previous_sibling())
        pending.push_back(child);
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        if (node.type() != pugi::node_element)
            continue;
        if (std::strcmp(node.name(), "control") == 0) {
            const QString id = XmlAttrText(node.attribute("masterID"));
            if (!id.isEmpty())
                ++ACounts[id];
        }
        // Reached for elements of any name and for controls without a master, so instances nested
        // below them are counted too.
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            pending.push_back(child);
    }
}

namespace {

// Empties the links to APageID that ADocument holds; true when one was emptied.
template <typename TDocument>
bool EmptyLinksTo(const TDocument* ADocument, const QString& APageID)
{
    if (!ADocument)
        return false;
    bool changed = false;
    // The XML holds UTF-8 text, so the ID is converted once here instead of for each link visited.
    const QByteArray id = APageID.toUtf8();
    ADocument->TraversalAllLink([&changed, &id](const QString&, pugi::xml_node ALink) {
        pugi::xml_attribute target = ALink.attribute("targetPageID");
        // A link without the attribute is passed over; a match keeps the attribute and loses its
        // value, so the link element itself stays.
        if (target && id == target.value()) {
            target.set_value("");
            changed = true;
        }
    });
    return changed;
}

} // namespace

void ClearInvalidComLinks(TProjectManager* AManager, TVantPageWorker* AWorker, TVantPage* APage)
{
    if (!AManager || !APage || APage->ComLinkSources().isEmpty())
        return;
    // Without this, links just made in the editor could be absent from the document and the search
    // below would miss them.
    if (AWorker && AWorker->CurrentPage())
        AWorker->SavePageComsData(false);
    const QString pageID = APage->GetID();
    // The records are read first: emptying a link changes no record, but a copy keeps the
    // walk safe whatever the documents do.
    QStringList sources;
    for (const TVantComLinkSource* record : APage->ComLinkSources())
        if (record && !sources.contains(record->SourcePageID()))
            sources.append(record->SourcePageID());
    TProjectFinder finder(AManager);
    // A recorded ID may belong to a page or to a master, so the same list is tried against both
    // kinds, here as pages and below as masters.
    for (const QString& sourceID : std::as_const(sources)) {
        TVantPage* source = finder.FindPageByID(sourceID);
        if (source && source != APage && EmptyLinksTo(source->GetPageDocument(), pageID))
            source->SetIsModified(true);
    }
    for (const QString& sourceID : std::as_const(sources)) {
        TVantMasterPage* master = finder.FindMasterByID(sourceID);
        if (master && EmptyLinksTo(master->GetMasterDocument(), pageID))
            master->SetIsModified(true);
    }
    // The open page's components hold their links themselves and would write the old
    // target back on the next save.
    auto* open = AWorker ? dynamic_cast<TVantPage*>(AWorker->CurrentPage()) : nullptr;
    if (!open || open == APage || !AWorker->RootGroup())
        return;
    QList<TVantComponent*> coms;
    AWorker->RootGroup()->GetAllChildComs(coms);
    for (TVantComponent* com : std::as_const(coms)) {
        if (!com)
            continue;
        for (int i = 0; i < com->Links().Items().Count(); ++i)
            if (TVantLink* link = com->Links().Items()[i]; link && link->TargetPageID() == pageID)
                link->SetTargetPageID(QString());
    }
}

void ConvertImportedPage(TVantPageWorker* AWorker, TVantPage* APage)
{
    TVantBasePageDocument* document = APage ? APage->GetPageDocument() : nullptr;
    if (!AWorker || !document)
        return;
    const TVantProjectParams& params = AWorker->ProjectParams();
    const QSize projectSize = params.DefaultPageSize();
    const TVantPlatform platform = document->GetVantPlatform();
    if (platform == MtWeb) {
        document->SetPageSize(projectSize);
        document->SetDefaultPageSize(projectSize);
        return;
    }
    // Pages of other platforms keep both of their sizes as imported.
    if (platform != MtMobile && platform != MtPad)
        return;
    const TVantScreenOrientation orientation = document->GetScreenOrientation();
    const QRectF clip = document->GetClipArea();
    if (!(clip.x() == 0 && clip.y() == 0 && clip.width() == 0 && clip.height() == 0)) {
        // A page with a scrolling area keeps its height.
        const QSizeF turned = TVantPageWorker::ConvertMobilePageSizeByOrientation(orientation, QSizeF(projectSize));
        document->SetPageSize(QSize(RoundHalfEven<int>(turned.width()), document->GetPageSize().height()));
    } else {
        // The open page's size, or the project's for the page's orientation without one.
        auto* open = dynamic_cast<TVantPage*>(AWorker->CurrentPage());
        // When the imported page is itself the open one, its own size is no model to fit it to, so
        // it counts as having no open page.
        const TVantBasePageDocument* openDocument = open && open != APage ? open->GetPageDocument() : nullptr;
        const TVantScreenOrientation openOrientation =
            openDocument ? openDocument->GetScreenOrientation() : params.ScreenOrientation;
        QSize openSize = openDocument ? openDocument->GetPageSize() : QSize();
        // True for the invalid size used without an open document, and for a document whose width
        // or height is not positive.
        if (openSize.isEmpty()) {
            const QSizeF turned =
                TVantPageWorker::ConvertMobilePageSizeByOrientation(openOrientation, QSizeF(projectSize));
            openSize = QSize(RoundHalfEven<int>(turned.width()), RoundHalfEven<int>(turned.height()));
        }
        const QSize pageSize = document->GetPageSize();
        const bool sameScale = std::abs(document->GetMobilePageScale() - params.PageScale) < 1e-4f;
        // A page of 375 by 667 fitted to an open page of 414 by 896 has its components scaled by
        // 414 / 375 = 1.104 and becomes 414 by 896.
        if (orientation == openOrientation) {
            if (sameScale && pageSize.width() > 0)
                document->ProportionScaling(float(openSize.width()) / float(pageSize.width()));
            document->SetPageSize(openSize);
        } else {
            // The two pages are turned against each other, so the open page's width matches the
            // imported page's height: 667 by 375 against 414 by 896 scales by 414 / 375 = 1.104
            // and becomes 896 by 414.
            if (sameScale && pageSize.height() > 0)
                document->ProportionScaling(float(openSize.width()) / float(pageSize.height()));
            document->SetPageSize(openSize.transposed());
        }
    }
    document->SetDefaultPageSize(projectSize);
}
