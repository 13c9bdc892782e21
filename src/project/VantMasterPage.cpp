#include "project/VantMasterPage.h"

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "project/ProjectIndex.h"
#include "project/ProjectXml.h"

using namespace ProjectXml;

// ---------------------------------------------------------------------------------
// TVantMasterPage

TVantMasterPage::TVantMasterPage(const QString& title, TVantPageItem* parentModule, const QString& id)
    : TVantPage(title, parentModule, id), FCreateDate(QDateTime::currentDateTime())
{
}

TVantMasterPage::~TVantMasterPage() = default;

TVantPageItem* TVantMasterPage::NewInstance(const QString& title, TVantPageItem* parent, const QString& id) const
{
    return new TVantMasterPage(title, parent, id);
}

QString TVantMasterPage::GetPath() const
{
    return TVantProjectIndex::GetMasterPage() + QLatin1Char('/') + FID + TVantProjectIndex::GetPageExt();
}

TVantMasterPageDocument* TVantMasterPage::GetMasterDocument()
{
    if (!FIsLoaded && !FMasterPageDocument)
        Load();
    return FMasterPageDocument.get();
}

void TVantMasterPage::Load()
{
    LoadCachedStream([this](const QByteArray& stream) {
        auto document = std::make_unique<TVantMasterPageDocument>(this);
        document->Load(stream);
        document->SetID(FID);
        FDocument->RestoreImagePaths(document->XmlDocument()->document_element());
        FMasterPageDocument = std::move(document);
    });
}

void TVantMasterPage::CreateNew()
{
    auto document = std::make_unique<TVantMasterPageDocument>(this);
    document->SetPageVersion(CurrentPageVersion);
    document->SetID(FID);
    FMasterPageDocument = std::move(document);
    FCreateDate = QDateTime::currentDateTime();
    SetIsModified(true);
    FIsLoaded = true;
}

QByteArray TVantMasterPage::SaveToStream()
{
    if (FMasterPageDocument)
        return FMasterPageDocument->ExtractStream();
    if (!FDocument || !FDocument->DocumentProxy)
        throw TVantException(QStringLiteral("ID not exist."));
    return FDocument->DocumentProxy->ExtractStream(FID);
}

void TVantMasterPage::AssignContent(TVantPageItem* source)
{
    auto* master = dynamic_cast<TVantMasterPage*>(source);
    if (!master)
        return;
    AssignThumb(*master);
    TVantMasterPageDocument* sourceDocument = master->GetMasterDocument();
    if (!sourceDocument)
        throw TVantException(QStringLiteral("The master data can not be read."));
    auto document = std::make_unique<TVantMasterPageDocument>(this);
    document->Load(sourceDocument->ExtractStream());
    document->SetID(FID);
    FMasterPageDocument = std::move(document);
    FIsLoaded = true;
    for (const QString& key : master->ImageKeys())
        AddImage(key, master->GetImage(key));
}

TVantPageItem* TVantMasterPage::Clone(bool)
{
    auto* master = new TVantMasterPage(FTitle, FParentModule, GetGUID());
    try {
        master->AssignContent(this);
    } catch (...) {
        // The copy keeps whatever content it received.
    }
    return master;
}

QList<TMasterPageRef> TVantMasterPage::GetRefPageList()
{
    QList<TMasterPageRef> list;
    TVantMasterPageDocument* document = GetMasterDocument();
    if (!document)
        return list;
    for (const pugi::xml_node& page : document->PageRefData().children("page"))
        list.append(TMasterPageRef{XmlAttrText(page.attribute("ID")), ReadInt(page, "refCount", 0)});
    return list;
}

void TVantMasterPage::AddRefPage(const TMasterPageRef& pageRef)
{
    TVantMasterPageDocument* document = GetMasterDocument();
    if (!document)
        return;
    pugi::xml_node page = document->PageRefData().append_child("page");
    XmlSetAttr(page, "ID", pageRef.PageID);
    XmlSetAttr(page, "refCount", QString::number(pageRef.RefCount));
    SetIsModified(true);
}

void TVantMasterPage::IncreaseRefPage(const QString& pageID)
{
    TVantMasterPageDocument* document = GetMasterDocument();
    if (!document)
        return;
    pugi::xml_node refPages = document->PageRefData();
    pugi::xml_node page = refPages.find_child_by_attribute("page", "ID", pageID.toUtf8().constData());
    if (!page)
        page = refPages.append_child("page");
    const int count = ReadInt(page, "refCount", 0);
    XmlSetAttr(page, "ID", pageID);
    XmlSetAttr(page, "refCount", QString::number(count + 1));
    SetIsModified(true);
}

void TVantMasterPage::RemoveRefPage(const QString& pageID)
{
    TVantMasterPageDocument* document = GetMasterDocument();
    if (!document)
        return;
    pugi::xml_node refPages = document->PageRefData();
    for (pugi::xml_node page = refPages.child("page"); page;) {
        pugi::xml_node next = page.next_sibling("page");
        if (XmlAttrText(page.attribute("ID")) == pageID) {
            refPages.remove_child(page);
            SetIsModified(true);
        }
        page = next;
    }
}

void TVantMasterPage::CleanupPageReferences()
{
    if (!Manager() || !FDocument)
        return;
    for (const TMasterPageRef& ref : GetRefPageList())
        if (!FDocument->FindPageByID(ref.PageID))
            RemoveRefPage(ref.PageID);
}

// ---------------------------------------------------------------------------------
// TVantMasterModule

TVantMasterModule::TVantMasterModule(TVantProjectIndex* document)
    : TVantModule(QStringLiteral("MasterModule"), nullptr, GetGUID())
{
    FDocument = document;
}

QString TVantMasterModule::GetPath() const
{
    return TVantProjectIndex::GetMasterPage();
}

TVantMasterPage* TVantMasterModule::GetMasterByID(const QString& id) const
{
    for (TVantPageItem* item : FItems)
        if (item->GetID() == id)
            return dynamic_cast<TVantMasterPage*>(item);
    return nullptr;
}

bool TVantMasterModule::IsExistMaster(const QString& id) const
{
    return GetMasterByID(id) != nullptr;
}

TVantMasterPage* TVantMasterModule::AddMaster(const QString& xml, const QImage& bitmap)
{
    pugi::xml_document source;
    LoadDocument(source, xml.toUtf8());
    const pugi::xml_node root = source.document_element();
    const QString id = XmlAttrText(root.attribute("masterID"));
    if (id.isEmpty() || IsExistMaster(id))
        throw TVantException(QStringLiteral("master is exists."));
    // The id names the master's entry in the project file.
    if (!IsValidItemID(id))
        throw EFormatError(QStringLiteral("Invalid master ID."));
    auto* master = new TVantMasterPage(QStringLiteral("母版"), this, id);
    try {
        master->CreateNew();
        master->SetThumb(bitmap);
        Add(master, true);
        CopyNodeContent(master->GetMasterDocument()->MasterCtrlData(), root);
        if (OnMasterUpdate)
            OnMasterUpdate(master);
        return master;
    } catch (...) {
        TakeOut(master);
        delete master;
        return nullptr;
    }
}

void TVantMasterModule::UpdateMaster(const QString& masterID, const QString& xml, const QImage& bitmap)
{
    TVantMasterPage* master = GetMasterByID(masterID);
    if (!master)
        throw TVantException(QStringLiteral("此母版不存在"));
    pugi::xml_document source;
    LoadDocument(source, xml.toUtf8());
    TVantMasterPageDocument* document = master->GetMasterDocument();
    if (!document)
        throw TVantException(QStringLiteral("The master data can not be read."));
    CopyNodeContent(document->MasterCtrlData(), source.document_element());
    master->SetThumb(bitmap);
    master->SetIsModified(true);
    if (OnMasterUpdate)
        OnMasterUpdate(master);
}

void TVantMasterModule::RemoveMaster(const QString& masterID)
{
    TVantMasterPage* master = GetMasterByID(masterID);
    if (!master)
        return;
    Remove(master, true);
    // The master is freed: its listeners only refresh their lists, so no object is
    // handed on.
    if (OnMasterUpdate)
        OnMasterUpdate(nullptr);
}

void TVantMasterModule::RefreshReference(const QString& pageID, const QMap<QString, int>& refDict)
{
    if (pageID.isEmpty())
        throw TVantException(QStringLiteral("页面ID不能为空"));
    for (auto it = refDict.cbegin(); it != refDict.cend(); ++it) {
        TVantMasterPage* master = GetMasterByID(it.key());
        if (!master)
            throw TVantException(QStringLiteral("此母版不存在"));
        const QList<TMasterPageRef> refs = master->GetRefPageList();
        const auto found =
            std::find_if(refs.cbegin(), refs.cend(), [&](const TMasterPageRef& ref) { return ref.PageID == pageID; });
        if (found == refs.cend()) {
            master->AddRefPage(TMasterPageRef{pageID, it.value()});
            SetIsModified(true);
        } else if (found->RefCount != it.value()) {
            master->RemoveRefPage(pageID);
            master->AddRefPage(TMasterPageRef{pageID, it.value()});
            SetIsModified(true);
        }
    }
    for (TVantMasterPage* master : ToMasterArray()) {
        if (refDict.contains(master->GetID()))
            continue;
        const QList<TMasterPageRef> refs = master->GetRefPageList();
        const auto count =
            std::count_if(refs.cbegin(), refs.cend(), [&](const TMasterPageRef& ref) { return ref.PageID == pageID; });
        if (count == 0)
            continue;
        master->RemoveRefPage(pageID);
        for (qsizetype i = 0; i < count; ++i)
            SetIsModified(true);
    }
}

void TVantMasterModule::RemoveReferenceByPageID(const QString& pageID)
{
    for (TVantMasterPage* master : ToMasterArray())
        master->RemoveRefPage(pageID);
}

void TVantMasterModule::SetSortType(TAssetSortType value)
{
    FSortType = value;
    SortMasters();
}

void TVantMasterModule::SortMasters()
{
    if (FSortType == stName) {
        std::stable_sort(FItems.begin(), FItems.end(), [](const TVantPageItem* a, const TVantPageItem* b) {
            return QString::compare(a->GetTitle(), b->GetTitle(), Qt::CaseInsensitive) < 0;
        });
        return;
    }
    // Oldest first; masters of the same day keep their order.
    auto day = [](const TVantPageItem* item) {
        const auto* master = dynamic_cast<const TVantMasterPage*>(item);
        return master ? master->GetCreateDate().date().toJulianDay() : 0;
    };
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const TVantPageItem* a, const TVantPageItem* b) { return day(a) < day(b); });
}

QList<TVantMasterPage*> TVantMasterModule::ToMasterArray() const
{
    QList<TVantMasterPage*> masters;
    for (TVantPageItem* item : FItems)
        if (auto* master = dynamic_cast<TVantMasterPage*>(item))
            masters.append(master);
    return masters;
}
