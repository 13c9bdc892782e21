/*
 * Holds the project tree of modules and pages, with each page's XML, thumbnail and incoming link
 * records. Items own their children and are attached through Add, Insert or AppendChild, which
 * also hand down the project pointer and enter the branch in the main module's id index. A page's
 * XML stays in the project's stream cache until GetPageDocument first asks for it. Loading takes
 * the stream out of that cache, and a stream that can not be parsed goes back in. Clone copies a
 * branch under new ids and then points the links inside the copy at the copied pages. Link records
 * are read late, so methods that depend on them call LinkRecordsNeeded first.
 */
#include "project/VantPageItem.h"

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectIndex.h"
#include "project/ProjectXml.h"
#include "project/VantPageDocument.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <QStringBuilder>
#include <cstring>
#include <utility>

namespace {
// One converter serves all pages. As a function-local static it is built at first use, so it can
// be set before other globals are ready. While it is empty, ConvertPageCompatible leaves the bytes
// as they are.
TPageFormatConverter& PageFormatConverter()
{
    static TPageFormatConverter converter;
    return converter;
}
} // namespace

// ---------------------------------------------------------------------------------
// TItemCode

void TItemCode::SetBytes(const char* bytes, size_t length)
{
    // The inline form has no way to take an empty code here: callers must pass at least one byte.
    Q_ASSERT(length > 0);
    // Codes up to InlineSize bytes are kept in the object itself; a longer one goes to SetText as
    // Latin-1. FText is cleared for the inline form so that only one of the two forms holds the
    // code.
    if (length > InlineSize) {
        SetText(QString::fromLatin1(bytes, qsizetype(length)));
        return;
    }
    FText.clear();
    std::memcpy(FBytes, bytes, length);
    FLength = quint8(length);
}

// ---------------------------------------------------------------------------------
// TVantPageItem

TVantPageItem::TVantPageItem(QString ATitle, TVantPageItem* AParentModule, QString AID)
    : FTitle(std::move(ATitle)), FID(std::move(AID)), FParentModule(AParentModule)
{
    if (AParentModule)
        FDocument = AParentModule->GetDocument();
}

// Deletes the whole branch but does not touch the parent's list, so an item still listed there
// must be taken out first, as Remove does.
TVantPageItem::~TVantPageItem()
{
    // Must run while FID still exists, because the index finds the entry by it. The children leave
    // the index in their own destructors.
    if (FIndexedIn)
        FIndexedIn->UnindexItem(this);
    FIndexedIn = nullptr;
    qDeleteAll(FItems);
    FItems.clear();
}

void TVantPageItem::AssignContent(TVantPageItem*)
{
}

// The code is made on first request, so items that nobody asks about never need one. Later calls
// return the same code until SetIsModified(true) replaces it.
const QString& TVantPageItem::GetRandomCode() const
{
    if (FRandomCode.IsEmpty())
        FRandomCode.SetText(GetRandomString(10));
    return FRandomCode.Text();
}

// Gives the stored code object rather than its text, making the code first when there is none.
const TItemCode& TVantPageItem::RandomCodeToWrite() const
{
    if (FRandomCode.IsEmpty())
        GetRandomCode();
    return FRandomCode;
}

// Every call reaches the manager, even when the flag keeps its value. Each call with true also
// replaces the random code, which is how GetIsNeedMakeThumb notices that a thumbnail is older than
// the page.
void TVantPageItem::SetIsModified(bool value)
{
    FIsModified = value;
    if (IPageItemManager* manager = Manager())
        manager->SetPageItemModifiedChange(this);
    if (value)
        FRandomCode.SetText(GetNewRandomString(FRandomCode.Text(), 10));
}

// An empty or unchanged title is ignored without marking the item modified.
void TVantPageItem::SetTitle(const QString& value)
{
    if (value.isEmpty() || value == FTitle)
        return;
    FTitle = value;
    if (IPageItemManager* manager = Manager())
        manager->UpdatePageItemTitle(this);
    SetIsModified(true);
}

int TVantPageItem::GetLevel() const
{
    return -1;
}

// The whole branch follows, since each item reaches the manager and the stream cache through its
// own FDocument.
void TVantPageItem::SetDocument(TVantProjectIndex* document)
{
    FDocument = document;
    for (TVantPageItem* child : std::as_const(FItems))
        child->SetDocument(document);
}

IPageItemManager* TVantPageItem::Manager() const
{
    return FDocument ? FDocument->Manager : nullptr;
}

// Climbs to the topmost item. The cast gives null when that item is no main module, as in a branch
// that is not attached to a project.
TVantMainModule* TVantPageItem::GetMainModule() const
{
    const TVantPageItem* item = this;
    while (item->FParentModule)
        item = item->FParentModule;
    return dynamic_cast<TVantMainModule*>(const_cast<TVantPageItem*>(item));
}

// Announces this item and each ancestor, nearest first; callers use it after the content below an
// item has changed.
void TVantPageItem::UpdateTitleChain()
{
    IPageItemManager* manager = Manager();
    if (!manager)
        return;
    for (TVantPageItem* item = this; item; item = item->FParentModule)
        manager->UpdatePageItemTitle(item);
}

// Collects page ids whose entries must leave the archive, without empty ids or repeats.
void TVantPageItem::AddRemovedID(const QString& id)
{
    if (!id.isEmpty() && !FRemoveItems.contains(id))
        FRemoveItems.append(id);
}

void TVantPageItem::TakeOut(TVantPageItem* item)
{
    FItems.removeOne(item);
}

// The main module is not entered in its own index, so its FIndexedIn is null and it is recognised
// by having no parent. Null means that this item belongs to no index.
TVantMainModule* TVantPageItem::IndexRoot() const
{
    if (FIndexedIn)
        return FIndexedIn;
    if (!FParentModule && IsModule())
        return dynamic_cast<TVantMainModule*>(const_cast<TVantPageItem*>(this));
    return nullptr;
}

// An item moved within one tree keeps its entries. One that comes from another tree leaves the old
// index first, and under a detached parent it ends up in none.
void TVantPageItem::IndexAttached(TVantPageItem* item)
{
    TVantMainModule* root = IndexRoot();
    if (item->FIndexedIn == root)
        return;
    item->UnindexBranch();
    if (root)
        item->IndexBranch(root);
}

void TVantPageItem::IndexBranch(TVantMainModule* root)
{
    FIndexedIn = root;
    root->IndexItem(this);
    for (TVantPageItem* child : std::as_const(FItems))
        child->IndexBranch(root);
}

// Stopping at an item without index is enough, because an item is indexed only together with
// everything below it.
void TVantPageItem::UnindexBranch()
{
    if (!FIndexedIn)
        return;
    FIndexedIn->UnindexItem(this);
    FIndexedIn = nullptr;
    for (TVantPageItem* child : std::as_const(FItems))
        child->UnindexBranch();
}

// Lists each item before the items below it, in tree order, without the starting item itself.
void TVantPageItem::CollectAllItems(const TVantPageItem* item, QList<TVantPageItem*>& list)
{
    for (TVantPageItem* child : item->FItems) {
        list.append(child);
        CollectAllItems(child, list);
    }
}

// Has the project read its pending link records now. Methods that change the tree or use the
// records call this before they do anything else.
void TVantPageItem::LinkRecordsNeeded() const
{
    if (FDocument)
        FDocument->ReadPendingLinkList();
}

// Moves the item to the end of this list. It takes ownership, and the item's old title may be
// replaced when autoRename is set.
void TVantPageItem::Add(TVantPageItem* item, bool autoRename)
{
    Q_ASSERT(item);
    if (!item)
        return;
    LinkRecordsNeeded();
    // The item may still belong to another project, whose pending records have to be read before
    // the item changes over.
    item->LinkRecordsNeeded();
    // Taken out before the title check, so an item that is added again to its own parent does not
    // clash with itself and keeps its title.
    TakeOut(item);
    if (autoRename && Exist(item->FTitle))
        item->SetTitle(MakeUniqueTitle(item->FTitle));
    FItems.append(item);
    item->FParentModule = this;
    item->SetDocument(FDocument);
    IndexAttached(item);
    SetIsModified(true);
    UpdateTitleChain();
}

void TVantPageItem::Insert(int index, TVantPageItem* item, bool autoRename)
{
    Q_ASSERT(item);
    if (!item)
        return;
    LinkRecordsNeeded();
    item->LinkRecordsNeeded();
    // Renaming is decided before the item leaves the list, so moving an item within
    // its own parent gives it a new title.
    if (autoRename && Exist(item->FTitle))
        item->SetTitle(MakeUniqueTitle(item->FTitle));
    TakeOut(item);
    // The index counts in the list without the item: with A, B, C, inserting A at 2 works on B, C
    // and gives B, C, A. An index out of range is clamped to the nearest end.
    FItems.insert(std::clamp(index, 0, static_cast<int>(FItems.size())), item);
    item->FParentModule = this;
    item->SetDocument(FDocument);
    IndexAttached(item);
    UpdateTitleChain();
}

// Without isFree the item is only detached and the caller owns it from then on. With isFree the
// branch is deleted, after its page ids are noted here for removal from the archive. An item that
// is not a direct child is left alone.
void TVantPageItem::Remove(TVantPageItem* item, bool isFree)
{
    LinkRecordsNeeded();
    if (item && FItems.contains(item)) {
        TakeOut(item);
        item->UnindexBranch();
        if (isFree) {
            if (item->IsPage())
                AddRemovedID(item->FID);
            // All ids are copied into this item before the delete below, since the lists that hold
            // them go with the branch.
            QList<TVantPageItem*> below;
            CollectAllItems(item, below);
            for (const QString& id : std::as_const(item->FRemoveItems))
                AddRemovedID(id);
            // Pages removed earlier from deeper items must still leave the archive.
            for (TVantPageItem* child : std::as_const(below))
                for (const QString& id : std::as_const(child->FRemoveItems))
                    AddRemovedID(id);
            for (TVantPageItem* child : std::as_const(below))
                if (child->IsPage())
                    AddRemovedID(child->FID);
            if (IPageItemManager* manager = Manager()) {
                // Every item after the items below it, the removed item last.
                std::function<void(TVantPageItem*)> announce = [&](TVantPageItem* node) {
                    for (TVantPageItem* child : std::as_const(node->FItems))
                        announce(child);
                    manager->SendRemovePageMessage(node);
                };
                // The messages go out while the items still exist, but after they have left the
                // list and the index, so a search by id from the root no longer finds them.
                announce(item);
            }
            delete item;
        }
        SetIsModified(true);
    }
    UpdateTitleChain();
}

// The plain form of attaching: no renaming, no modified mark and no title update. It does not look
// for the item in the list, so a child that is already there would be listed, and deleted, twice.
void TVantPageItem::AppendChild(TVantPageItem* item)
{
    FItems.append(item);
    item->FParentModule = this;
    item->SetDocument(FDocument);
    IndexAttached(item);
}

bool TVantPageItem::Exist(const QString& name) const
{
    for (const TVantPageItem* child : FItems)
        if (child->FTitle == name)
            return true;
    return false;
}

// Searches below this item only and never answers with the item itself. An empty id finds nothing.
TVantPageItem* TVantPageItem::FindPageItemByID(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    if (const TVantMainModule* root = IndexRoot()) {
        // Every item below an indexed one is indexed too. An id that several items
        // share is left to the walk, which answers with the first in tree order.
        TVantPageItem* item = root->FIdIndex.value(TStringViewKey(id));
        if (!item)
            return nullptr;
        if (root->FIdDuplicates.isEmpty() || !root->FIdDuplicates.contains(id)) {
            // The index covers the whole project, so a hit counts only when this item is among its
            // ancestors. Climbing from the hit costs the depth of the tree instead of a walk over
            // the branch.
            for (const TVantPageItem* above = item->FParentModule; above; above = above->FParentModule)
                if (above == this)
                    return item;
            return nullptr;
        }
    }
    // Reached for a branch outside any index and for an id that several items share. A child is
    // compared before the items below it, which makes the first in tree order win.
    for (TVantPageItem* child : FItems) {
        if (child->FID == id)
            return child;
        if (TVantPageItem* found = child->FindPageItemByID(id))
            return found;
    }
    return nullptr;
}

// Pages come in tree order, a page before the pages below it; the item itself, when asked for and
// a page, comes first.
QList<TVantPage*> TVantPageItem::GetAllChildPages(bool isIncludeSelf) const
{
    QList<TVantPage*> pages;
    if (isIncludeSelf && IsPage())
        pages.append(static_cast<TVantPage*>(const_cast<TVantPageItem*>(this)));
    QList<TVantPageItem*> below;
    CollectAllItems(this, below);
    for (TVantPageItem* item : std::as_const(below))
        if (item->IsPage())
            pages.append(static_cast<TVantPage*>(item));
    return pages;
}

int TVantPageItem::GetAllChildPageCount() const
{
    return static_cast<int>(GetAllChildPages(false).size());
}

int TVantPageItem::GetChildPageCount() const
{
    return static_cast<int>(
        std::count_if(FItems.begin(), FItems.end(), [](const TVantPageItem* item) { return item->IsPage(); }));
}

TVantPage* TVantPageItem::GetFirstPage() const
{
    const QList<TVantPage*> pages = GetAllChildPages(false);
    return pages.isEmpty() ? nullptr : pages.first();
}

// Walks backwards and stops at the first hit, so no full list is built. A child that is a page is
// returned without looking at what lies below it.
TVantPage* TVantPageItem::GetLastPage() const
{
    for (auto it = FItems.crbegin(); it != FItems.crend(); ++it) {
        if ((*it)->IsPage())
            return static_cast<TVantPage*>(*it);
        if (TVantPage* page = (*it)->GetLastPage())
            return page;
    }
    return nullptr;
}

// Replaces a trailing number by the first free one. With "Page" and "Page1" taken, "Page1" loses
// its digit, "Page" exists, "Page1" exists, and the result is "Page2". When "Page" itself is free
// the result is "Page", without a number.
QString TVantPageItem::MakeUniqueTitle(const QString& title) const
{
    static const QRegularExpression trailingDigits(QStringLiteral("[0-9]\\d*$"));
    const QRegularExpressionMatch match = trailingDigits.match(title);
    const QString base = match.hasMatch() ? title.left(match.capturedStart()) : title;
    // A title made of digits only has an empty base and is tried whole first: "12" stays "12" when
    // free, otherwise "1", "2" and so on are tried.
    QString candidate = base.isEmpty() ? title : base;
    for (int n = 1; Exist(candidate); ++n)
        candidate = base + QString::number(n);
    return candidate;
}

// Returns the copy, or null when any part of it failed. The copy names the same parent as the
// original but is not in that parent's list, so the caller has to place it and owns it until then.
TVantPageItem* TVantPageItem::Clone(bool cloneBranch)
{
    TVantPageItem* newItem = NewInstance(FTitle, FParentModule, GetGUID());
    TVantMainModule* mainModule = GetMainModule();
    // Only the outermost Clone starts a recording; the nested calls for the children find it
    // running. The id pairs of all copied pages therefore end up in one dictionary.
    if (mainModule)
        mainModule->StartRecordCloneID(newItem);
    try {
        newItem->AssignContent(this);
        if (cloneBranch) {
            for (TVantPageItem* child : std::as_const(FItems)) {
                // A failed child returns null, and throwing here undoes the next level too, up to
                // the outermost call. No partly copied branch gets out.
                TVantPageItem* childClone = child->Clone(true);
                if (!childClone)
                    throw TVantException(QStringLiteral("Clone failed."));
                newItem->Add(childClone, true);
            }
        }
        if (newItem->IsPage() && mainModule)
            mainModule->RecordClonePageID(FID, newItem->FID);
    } catch (...) {
        if (mainModule)
            mainModule->CleanByCondition(newItem);
        delete newItem;
        return nullptr;
    }
    // True only for the call that started the recording. Links are changed at this point because a
    // page may link to one that is copied after it, so the id pairs must be complete.
    if (mainModule && mainModule->IsContainCondition(newItem)) {
        RelinkClonedBranch(mainModule, newItem);
        mainModule->CleanByCondition(newItem);
    }
    newItem->UpdateTitleChain();
    if (IPageItemManager* manager = Manager())
        manager->SendCreatePageMessage(newItem);
    return newItem;
}

// Points links at the copies. If P1 and P2 were copied as Q1 and Q2, a link in Q1 that still
// targets P2 is set to Q2, and Q2 receives a record naming Q1 and the component. A link to a page
// outside the branch is not in the dictionary and keeps its target.
void TVantPageItem::RelinkClonedBranch(TVantMainModule* mainModule, TVantPageItem* newItem)
{
    // FindPageItemByID does not look at the item it starts from, so the top of the copy is
    // compared separately.
    auto findClone = [newItem](const QString& id) -> TVantPage* {
        TVantPageItem* item = newItem->FID == id ? newItem : newItem->FindPageItemByID(id);
        return item && item->IsPage() ? static_cast<TVantPage*>(item) : nullptr;
    };
    for (TVantPage* page : newItem->GetAllChildPages(true)) {
        TVantBasePageDocument* document = page->GetPageDocument();
        if (!document)
            continue;
        document->TraversalAllLink([&](const QString& comID, pugi::xml_node link) {
            const QString newID = mainModule->GetIDByOriginalID(XmlAttrText(link.attribute("targetPageID")));
            if (newID.isEmpty())
                return;
            XmlSetAttr(link, "targetPageID", newID);
            if (TVantPage* target = findClone(newID)) {
                target->AppendComLinkSource(page->GetID(), comID);
                // AppendComLinkSource does not mark the page, so the new record has to be made
                // known here.
                target->SetIsModified(true);
            }
        });
    }
}

// ---------------------------------------------------------------------------------
// TVantModule

TVantModule::TVantModule(QString ATitle, TVantPageItem* AParentModule, QString AID)
    : TVantPageItem(std::move(ATitle), AParentModule, std::move(AID))
{
    FIsExpanded = true;
    FIsSupportDragTipLine = true;
}

QString TVantModule::GetPath() const
{
    return TVantProjectIndex::GetRUVPath();
}

// The main module is level 0, its direct children are level 1.
int TVantModule::GetLevel() const
{
    return FParentModule ? FParentModule->GetLevel() + 1 : 0;
}

// The main module contributes nothing: with "/" as delimiter, a module "Sub" inside the
// first-level module "Forms" gives "Forms/Sub".
QString TVantModule::GetTreePath(const QString& delimiter) const
{
    if (!FParentModule)
        return QString();
    if (!FParentModule->GetParentModule())
        return FTitle;
    return FParentModule->GetTreePath(delimiter) + delimiter + FTitle;
}

// Modules below the first level shrink to their first character and two dots: "Forms/Sub" becomes
// "Forms/S..". The first level keeps its full title.
QString TVantModule::GetShortTreePath(const QString& delimiter) const
{
    if (!FParentModule)
        return QString();
    if (!FParentModule->GetParentModule())
        return FTitle;
    QString shortTitle;
    // A character outside the basic plane takes two UTF-16 units; cutting after one would leave
    // half a character.
    if (!FTitle.isEmpty())
        shortTitle = FTitle.left(FTitle.at(0).isHighSurrogate() ? 2 : 1);
    return FParentModule->GetShortTreePath(delimiter) + delimiter + shortTitle + QStringLiteral("..");
}

// Clone creates its copy through this method, so that a module yields a module and a page a page.
TVantPageItem* TVantModule::NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const
{
    return new TVantModule(title, parent, id);
}

// ---------------------------------------------------------------------------------
// TVantMainModule

TVantMainModule::TVantMainModule(TVantProjectIndex* document)
    : TVantModule(QStringLiteral("MainModule"), nullptr, GetGUID())
{
    // There is no parent to take the project from, so it is set here; items created below inherit
    // it.
    FDocument = document;
    FIsSupportDragTipLine = false;
    FIdDictionary.reserve(10);
}

TVantMainModule::~TVantMainModule()
{
    // The whole tree goes: the index goes at once, so the items find nothing to leave.
    FIdIndex.clear();
    FIdDuplicates.clear();
    // The children have to go here and not in the base destructor, because their destructors call
    // UnindexItem and this class's index members would be gone by then. The cleared list leaves
    // nothing for the base destructor to delete again.
    qDeleteAll(FItems);
    FItems.clear();
}

// The first item with an id gets the slot, later ones with the same id go to the duplicates. The
// key refers to the item's own FID, so that id must not change while the item is indexed.
void TVantMainModule::IndexItem(TVantPageItem* item)
{
    TVantPageItem*& slot = FIdIndex[TStringViewKey(item->FID)];
    if (!slot)
        slot = item;
    else
        FIdDuplicates.insert(item->FID, item);
}

void TVantMainModule::UnindexItem(TVantPageItem* item)
{
    // An empty index means that nothing is entered, or that the main module is being destroyed and
    // has cleared it already.
    if (FIdIndex.isEmpty())
        return;
    const auto it = FIdIndex.find(TStringViewKey(item->FID));
    if (it == FIdIndex.end())
        return;
    // Another item holds the slot, so this one can only be among the duplicates, and the slot
    // stays.
    if (it.value() != item) {
        FIdDuplicates.remove(item->FID, item);
        return;
    }
    FIdIndex.erase(it);
    // Another item of the same id takes the place, under its own id (the key of the item
    // that goes would not outlive it).
    const auto duplicate = FIdDuplicates.find(item->FID);
    if (duplicate == FIdDuplicates.end())
        return;
    TVantPageItem* next = duplicate.value();
    FIdDuplicates.erase(duplicate);
    FIdIndex.insert(TStringViewKey(next->FID), next);
}

// The slot counts as one and the duplicates are added: three items sharing an id give 1 + 2 = 3.
int TVantMainModule::IndexedCount(const QString& id) const
{
    if (!FIdIndex.contains(TStringViewKey(id)))
        return 0;
    return FIdDuplicates.isEmpty() ? 1 : 1 + int(FIdDuplicates.count(id));
}

// Null stands for an unknown id as well as for one that several items share; IndexedCount tells
// the two apart.
TVantPageItem* TVantMainModule::UniqueIndexedItem(const QString& id) const
{
    if (!FIdDuplicates.isEmpty() && FIdDuplicates.contains(id))
        return nullptr;
    return FIdIndex.value(TStringViewKey(id));
}

// The first caller owns the recording until it calls CleanByCondition; calls in between change
// nothing.
void TVantMainModule::StartRecordCloneID(TVantPageItem* pageItem)
{
    if (FOriginStartRecordPageItem)
        return;
    FIdDictionary.clear();
    FOriginStartRecordPageItem = pageItem;
}

void TVantMainModule::RecordClonePageID(const QString& originalID, const QString& newID)
{
    if (FOriginStartRecordPageItem)
        FIdDictionary.insert(originalID, newID);
}

// Empty when the page was not copied in the current recording.
QString TVantMainModule::GetIDByOriginalID(const QString& originalID) const
{
    return FIdDictionary.value(originalID);
}

// Tells whether this very item started the running recording. The null check keeps null from
// matching when no recording is running.
bool TVantMainModule::IsContainCondition(const TVantPageItem* pageItem) const
{
    return pageItem && FOriginStartRecordPageItem == pageItem;
}

void TVantMainModule::CleanByCondition(const TVantPageItem* pageItem)
{
    if (!IsContainCondition(pageItem))
        return;
    FIdDictionary.clear();
    FOriginStartRecordPageItem = nullptr;
}

// ---------------------------------------------------------------------------------
// TVantComLinkSource

TVantComLinkSource::TVantComLinkSource(TVantPage* page) : FPage(page)
{
    // The setters below call the page without checking it, so a record can not exist without one.
    if (!page)
        throw TVantException(QStringLiteral("Page object not allow null."));
}

void TVantComLinkSource::SetSourcePageID(const QString& value)
{
    FSourcePageID = value;
    FPage->UpdateComLinkSource(this);
}

void TVantComLinkSource::SetComID(const QString& value)
{
    FComID = value;
    FPage->UpdateComLinkSource(this);
}

// Compares only the source page and the component; the link type plays no part.
bool TVantComLinkSource::IsEqual(const TVantComLinkSource& other) const
{
    return FSourcePageID == other.FSourcePageID && FComID == other.FComID;
}

// ---------------------------------------------------------------------------------
// TVantPage

TVantPage::TVantPage(QString ATitle, TVantPageItem* AParentModule, QString AID)
    : TVantPageItem(std::move(ATitle), AParentModule, std::move(AID))
{
    FIsSpecialModified = true;
}

TVantPage::~TVantPage()
{
    // Sent first, while the page's link records and document are still there.
    NotifyDestroying();
    qDeleteAll(FComLinkSources);
    FComLinkSources.clear();
}

TVantPageItem* TVantPage::NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const
{
    return new TVantPage(title, parent, id);
}

// Built from the id, so a new title does not change where the page is stored.
QString TVantPage::GetPath() const
{
    return TVantProjectIndex::GetRUVPath() % QLatin1Char('/') % FID % TVantProjectIndex::GetPageExt();
}

int TVantPage::GetLevel() const
{
    return FParentModule ? FParentModule->GetLevel() + 1 : 0;
}

QString TVantPage::GetTreePath(const QString& delimiter) const
{
    if (!FParentModule || !FParentModule->GetParentModule())
        return FTitle;
    return FParentModule->GetTreePath(delimiter) + delimiter + FTitle;
}

QString TVantPage::GetShortTreePath(const QString& delimiter) const
{
    if (!FParentModule || !FParentModule->GetParentModule())
        return FTitle;
    return FParentModule->GetShortTreePath(delimiter) + delimiter + FTitle;
}

// Copies through the serialized XML, so the new page shares no nodes with the source and edits
// held in the source's document are included. Throws when the source has no readable document,
// which makes Clone fail.
void TVantPage::AssignContent(TVantPageItem* source)
{
    auto* page = dynamic_cast<TVantPage*>(source);
    if (!page)
        return;
    AssignThumb(*page);
    TVantBasePageDocument* sourceDocument = page->GetPageDocument();
    if (!sourceDocument)
        throw TVantException(QStringLiteral("The page data can not be read."));
    std::unique_ptr<TVantBasePageDocument> document = CreatePageDocument(this);
    document->Load(sourceDocument->ExtractStream());
    // The copied XML still carries the source page's id.
    document->SetID(FID);
    FBasePageDocument = std::move(document);
    FIsLoaded = true;
    // Going through the key list keeps the order of the images. Both pages then refer to the same
    // image objects.
    for (const QString& key : page->FImageKeys)
        AddImage(key, page->FImageList.value(key));
    FPageStatus = page->FPageStatus;
}

// Removes the stream from the cache, so the caller must put it back if it can not use it. The
// found flag separates an empty stream from a missing one.
QByteArray TVantPage::TakeCachedStream(bool* found)
{
    *found = false;
    if (!FDocument || !FDocument->DocumentProxy)
        return {};
    std::optional<QByteArray> stream = FDocument->DocumentProxy->GetStream(FID);
    if (!stream)
        return {};
    *found = true;
    return *stream;
}

void TVantPage::CreateNew()
{
    std::unique_ptr<TVantBasePageDocument> document = CreatePageDocument(this);
    document->CreateNew(FDocument ? FDocument->ProjectParam.Params : TVantProjectParams());
    document->SetPageVersion(CurrentPageVersion);
    document->SetID(FID);
    FBasePageDocument = std::move(document);
    SetIsModified(true);
    FIsLoaded = true;
}

// Runs build on the cached stream. A failure is remembered and reported once, and later calls
// return at once. A missing stream is no failure, so the next call looks again.
void TVantPage::LoadCachedStream(const std::function<void(const QByteArray&)>& build)
{
    if (FLoadFailed)
        return;
    bool found = false;
    QByteArray stream;
    try {
        stream = TakeCachedStream(&found);
    } catch (...) {
        // Stored bytes that do not unpack stay in the cache as they are.
        LoadFailed();
        return;
    }
    if (!found)
        return;
    try {
        build(stream);
        FIsLoaded = true;
    } catch (...) {
        // The item stays without document; its stored bytes go back into the cache so
        // that saving writes them back unchanged instead of losing the page.
        FDocument->DocumentProxy->AddStream(FID, stream);
        LoadFailed();
    }
}

// May be called only inside a catch block: it rethrows the exception being handled to find its
// message, and with none active that would end the program.
void TVantPage::LoadFailed()
{
    FLoadFailed = true;
    QString error;
    try {
        throw;
    } catch (const TVantException& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    if (FDocument)
        FDocument->ReportPageLoadError(this, error);
}

void TVantPage::Load()
{
    LoadCachedStream([this](const QByteArray& stream) {
        std::unique_ptr<TVantBasePageDocument> document = CreatePageDocument(this);
        document->Load(stream);
        document->SetID(FID);
        // Changes the tree in place, so it has to come before the document is handed to the page.
        FDocument->RestoreImagePaths(document->GetRootNode());
        // Stored last: if an earlier step throws, the page has no document at all instead of a
        // half prepared one.
        FBasePageDocument = std::move(document);
    });
}

// A page whose document was never loaded, or could not be, is saved from its cached bytes as they
// are, without parsing. ExtractStream only copies, so the cache keeps them.
QByteArray TVantPage::SaveToStream()
{
    if (FBasePageDocument)
        return FBasePageDocument->ExtractStream();
    if (!FDocument || !FDocument->DocumentProxy)
        throw TVantException(QStringLiteral("ID not exist."));
    return FDocument->DocumentProxy->ExtractStream(FID);
}

// Loads on first use. The result is null when nothing is cached or the load failed, so callers
// have to check it.
TVantBasePageDocument* TVantPage::GetPageDocument()
{
    if (!FIsLoaded && !FBasePageDocument)
        Load();
    return FBasePageDocument.get();
}

void TVantPage::SetPageFormatConverter(TPageFormatConverter converter)
{
    PageFormatConverter() = std::move(converter);
}

// Converts the stored bytes and loads the result. It must run before the page is loaded, since
// loading empties the cache entry; a loaded page or a missing stream throws.
void TVantPage::ConvertPageCompatible()
{
    IDocumentProxy* proxy = FDocument ? FDocument->DocumentProxy.get() : nullptr;
    if (FLoadFailed)
        return; // nothing readable to convert; the stored bytes stay as they are
    if (FIsLoaded || !proxy || !proxy->IsExist(FID))
        throw TVantException(QStringLiteral("页面数据转换前不能加载页面数据资源"));
    // The stored bytes stay in the cache until the converted ones replace them.
    QByteArray stream;
    try {
        // Reads a copy: if the converter throws, the original bytes are still in the cache.
        stream = proxy->ExtractStream(FID);
    } catch (const TVantException&) {
        LoadFailed();
        return;
    }
    if (PageFormatConverter())
        stream = PageFormatConverter()(stream);
    proxy->AddStream(FID, stream);
    Load();
}

// A thumbnail is due when there is none, or when the page was modified and the codes differ.
// SetThumb stores the page's current code with the picture, and the next SetIsModified(true)
// replaces the page's code, so they stop matching. GetThumb may unpack and decode a picture here.
bool TVantPage::GetIsNeedMakeThumb() const
{
    return GetThumb().isNull() || (FIsModified && GetThumbCode() != GetRandomCode());
}

const QString& TVantPage::GetThumbCode() const
{
    // The flag is cleared as it is read, so the code is made once and then stays.
    if (std::exchange(FThumbCodeWhenAsked, false))
        FThumbCode.SetText(GetRandomString(10));
    return FThumbCode.Text();
}

const TItemCode& TVantPage::ThumbCodeToWrite() const
{
    if (FThumbCodeWhenAsked)
        GetThumbCode();
    return FThumbCode;
}

// The thumbnail exists in one of three forms: a picture, an entry of an archive, or encoded bytes.
// The setters clear the forms they do not set. Nothing decoded here is kept, so each call for an
// entry or bytes decodes again.
QImage TVantPage::GetThumb() const
{
    if (!FThumb.isNull())
        return FThumb;
    if (FThumbArchive) {
        try {
            return ReadPictureBytesRefusingBeyondBudget(FThumbArchive->GetResourceAt(FThumbEntry));
        } catch (const TVantException&) {
            // Bytes that do not unpack give no thumbnail, like bytes that are no picture.
            return QImage();
        }
    }
    return FThumbData.isEmpty() ? QImage() : ReadPictureBytesRefusingBeyondBudget(FThumbData);
}

// A picture from SetThumb has no bytes yet and gives an empty result until WriteThumb has encoded
// it.
QByteArray TVantPage::GetThumbBytes() const
{
    if (!FThumbArchive)
        return FThumbData;
    try {
        return FThumbArchive->GetResourceAt(FThumbEntry);
    } catch (const TVantException&) {
        return QByteArray();
    }
}

void TVantPage::SetThumbData(const QByteArray& png)
{
    FThumbArchive.reset();
    FThumbEntry = -1;
    FThumb = QImage();
    FThumbData = png;
}

void TVantPage::AssignThumb(const TVantPage& source)
{
    FThumb = source.FThumb;
    FThumbData = source.FThumbData;
    FThumbArchive = source.FThumbArchive;
    FThumbEntry = source.FThumbEntry;
}

// Only the place of the entry is noted and nothing is read yet. Sharing ownership keeps the
// archive alive for as long as a page refers to it.
void TVantPage::SetThumbEntry(std::shared_ptr<const TVantDocumentDesktopStrategy> archive, qint64 index)
{
    FThumb = QImage();
    FThumbData.clear();
    FThumbArchive = std::move(archive);
    FThumbEntry = index;
}

void TVantPage::SetThumb(const QImage& bitmap)
{
    FThumbArchive.reset();
    FThumbEntry = -1;
    FThumbData.clear();
    if (bitmap.isNull()) {
        FThumb = QImage();
        return;
    }
    // A deep copy, so later drawing into the caller's pixels does not reach the thumbnail.
    FThumb = bitmap.copy();
    FThumbUnsaved = true;
    // Ties the picture to the page's present content, which GetIsNeedMakeThumb compares later.
    SetThumbCode(GetRandomCode());
}

// Writes the cheapest form at hand: an archive entry is copied as stored when the target allows
// it, otherwise unpacked and added; a picture is encoded as PNG; bytes go out as they are. Without
// a thumbnail nothing is written.
void TVantPage::WriteThumb(IDocumentStrategy& target, const QString& path)
{
    if (FThumbArchive) {
        if (auto* archive = dynamic_cast<TVantDocumentDesktopStrategy*>(&target)) {
            try {
                archive->AddRawResourceAt(path, *FThumbArchive, FThumbEntry);
                return;
            } catch (const TVantException&) {
                // Stored bytes that cannot be copied as stored (the entry's head is damaged)
                // are written as they unpack, when they do.
            }
        }
        QByteArray stored;
        try {
            stored = FThumbArchive->GetResourceAt(FThumbEntry);
        } catch (const TVantException&) {
            return; // an entry that cannot be read is not written; the page has no thumbnail
        }
        target.AddResource(path, stored);
        return;
    }
    if (!FThumb.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!FThumb.save(&buffer, "PNG"))
            throw TVantException(QStringLiteral("The thumbnail of \"%1\" could not be encoded.").arg(FTitle));
        buffer.close();
        // From now on the page holds what it wrote: the next write writes it through.
        SetThumbData(png);
    }
    if (!FThumbData.isEmpty())
        target.AddResource(path, FThumbData);
}

// Setting the flag clears it on every other page of the project, so at most one page carries it.
// Clearing it affects this page alone.
void TVantPage::SetIsLastOpen(bool value)
{
    FIsLastOpen = value;
    if (!value)
        return;
    if (TVantMainModule* mainModule = GetMainModule())
        for (TVantPage* page : mainModule->GetAllChildPages(false))
            if (page != this)
                page->FIsLastOpen = false;
}

void TVantPage::SetPageStatus(TVantPageStatus value)
{
    if (value == FPageStatus)
        return;
    FPageStatus = value;
    SetIsModified(true);
}

// The first image under a key stays; a second one is ignored. The key list records the order of
// adding.
void TVantPage::AddImage(const QString& key, TImageCacheEntity* entity)
{
    if (FImageList.contains(key))
        return;
    FImageList.insert(key, entity);
    FImageKeys.append(key);
}

void TVantPage::ClearImages()
{
    FImageList.clear();
    FImageKeys.clear();
}

// Pending records are read first, so callers see the complete list. The page owns the records.
const QList<TVantComLinkSource*>& TVantPage::ComLinkSources() const
{
    LinkRecordsNeeded();
    return FComLinkSources;
}

TVantComLinkSource* TVantPage::CreateComLinkSource()
{
    LinkRecordsNeeded();
    auto* record = new TVantComLinkSource(this);
    FComLinkSources.append(record);
    return record;
}

TVantComLinkSource* TVantPage::AppendComLinkSource(QString sourcePageID, QString comID, TVantComLinkType type)
{
    LinkRecordsNeeded();
    auto* record = new TVantComLinkSource(this);
    // Stored directly: a record as read is no change of the page.
    record->FSourcePageID = std::move(sourcePageID);
    record->FComID = std::move(comID);
    record->FComLinkType = type;
    FComLinkSources.append(record);
    return record;
}

// Returns the record for this source page and component, creating it when there is none.
TVantComLinkSource* TVantPage::GetComLinkSource(const TVantLinkSourceQueryParameter& query)
{
    if (TVantComLinkSource* found = FindComLinkSource(query))
        return found;
    TVantComLinkSource* record = CreateComLinkSource();
    record->SetSourcePageID(query.SourcePageID);
    record->SetComID(query.ComID);
    return record;
}

// Looks for a record with equal content, not for the same object. Null or an invalid record finds
// nothing.
TVantComLinkSource* TVantPage::FindComLinkSource(const TVantComLinkSource* record) const
{
    if (!record || !record->IsValid())
        return nullptr;
    for (TVantComLinkSource* item : ComLinkSources())
        if (item->IsEqual(*record))
            return item;
    return nullptr;
}

TVantComLinkSource* TVantPage::FindComLinkSource(const TVantLinkSourceQueryParameter& query) const
{
    for (TVantComLinkSource* item : ComLinkSources())
        if (item->SourcePageID() == query.SourcePageID && item->ComID() == query.ComID)
            return item;
    return nullptr;
}

void TVantPage::UpdateComLinkSource(TVantComLinkSource* record)
{
    if (!FindComLinkSource(record))
        SetIsModified(true);
}

void TVantPage::RemoveComLinkSource(TVantComLinkSource* record)
{
    // Pending records are read first so that the list searched is complete. A record that this
    // page does not hold is neither deleted nor counted as a change.
    LinkRecordsNeeded();
    if (!FComLinkSources.removeOne(record))
        return;
    delete record;
    SetIsModified(true);
}

void TVantPage::CheckAndCleanEqualLinkSource()
{
    LinkRecordsNeeded();
    // A page many pages link to: the first record of each source page and component
    // stays, found through a set instead of comparing every pair.
    constexpr qsizetype pairwiseUpTo = 16;
    if (FComLinkSources.size() > pairwiseUpTo) {
        QSet<std::pair<QString, QString>> seen;
        seen.reserve(FComLinkSources.size());
        QList<TVantComLinkSource*> kept;
        kept.reserve(FComLinkSources.size());
        qsizetype removed = 0;
        for (TVantComLinkSource* record : std::as_const(FComLinkSources)) {
            // The set grows only for a pair not seen before, so an unchanged size marks a repeat.
            const qsizetype before = seen.size();
            seen.insert({record->FSourcePageID, record->FComID});
            if (seen.size() != before) {
                kept.append(record);
            } else {
                delete record;
                ++removed;
            }
        }
        if (removed == 0)
            return;
        FComLinkSources = std::move(kept);
        // Called only after the list no longer holds deleted records, because the manager is
        // notified. One call per removed record matches what the pairwise way does.
        for (qsizetype i = 0; i < removed; ++i)
            SetIsModified(true);
        return;
    }
    // Goes from the end, so taking out a record moves only those already checked, and the earliest
    // of equal records stays. With A, B, A, A the last A matches its neighbour and goes, the next
    // A matches the first, and A, B remain.
    for (qsizetype i = FComLinkSources.size() - 1; i >= 1; --i) {
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (FComLinkSources.at(i)->IsEqual(*FComLinkSources.at(j))) {
                delete FComLinkSources.takeAt(i);
                SetIsModified(true);
                break;
            }
        }
    }
}
