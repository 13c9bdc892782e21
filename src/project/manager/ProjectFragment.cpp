/*
 * Writes selected pages to a fragment file and merges such a file into the open project. Export
 * clones the selection and the masters it refers to into a temporary document, streams that into
 * memory and then saves it. Import opens the fragment, converts its pages if their version calls
 * for it, fits them to the project's page size, copies missing masters and clones the pages into a
 * new module. ExportFragment and ImportFragment turn exceptions into alerts and a false result,
 * while the methods they call throw. A display, if there is one, is told before and after an
 * import, also when the merge fails.
 */
#include "project/manager/ProjectFragment.h"

#include "controls/dialogs/Alert.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/platform/FileNames.h"
#include "project/VantDocument.h"
#include "project/VantMasterPage.h"
#include "project/VantPageDocument.h"
#include "project/manager/ProjectManager.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

const QString KMergeModuleTitle = QStringLiteral("合并 分组");

// The page keeps the keys of its pictures but no entity of the document it was cloned from:
// it now belongs to AOwner, whose entity of a key it takes when there is one. A page cloned
// with its content is loaded, so the next save lists its pictures again from its XML.
void RebindImages(TVantPage* APage, TVantProjectIndex* AOwner)
{
    // The keys are read first, because the loop needs them after ClearImages. With keys a and b
    // and an owner that has just b, AddImage is called for b alone.
    const QStringList keys = APage->ImageKeys();
    APage->ClearImages();
    if (!AOwner)
        return;
    for (const QString& key : keys)
        if (TImageCacheEntity* entity = AOwner->FindImage(key))
            APage->AddImage(key, entity);
}

// A clone of AItem with its branch; a copy that could not be made raises.
TVantPageItem* CloneBranch(TVantPageItem* AItem)
{
    TVantPageItem* clone = AItem->Clone(true);
    if (!clone)
        throw std::runtime_error("a page of the fragment could not be copied");
    return clone;
}

// Copies the master into AModule under its own id (nothing when AModule has it).
TVantMasterPage* CopyMaster(TVantMasterPage* AMaster, TVantMasterModule* AModule)
{
    // A null master is skipped like one already there. A result other than nullptr therefore means
    // a fresh copy, which is how the import knows which masters to rebind.
    if (!AMaster || AModule->IsExistMaster(AMaster->GetID()))
        return nullptr;
    auto* clone = static_cast<TVantMasterPage*>(AMaster->Clone(false));
    if (!clone)
        throw std::runtime_error("a master could not be copied");
    // Pages refer to masters by id, so the clone must carry the original's id. It also lets the
    // check above skip a master that a second page uses too.
    clone->SetID(AMaster->GetID());
    AModule->Add(clone, true);
    return clone;
}

} // namespace

QString TProjectFragment::PlatformName(int APlatform)
{
    switch (APlatform) {
    case MtMobile:
        return QStringLiteral("手机");
    case MtPad:
        return QStringLiteral("平板");
    case MtDesktop:
        return QStringLiteral("桌面");
    case MtWeb:
        return QStringLiteral("网页");
    case MtBlank:
        return QStringLiteral("自由");
    default:
        return QString();
    }
}

// ---- export ----

bool TProjectFragment::ExportFragment(const QString& AFilename)
{
    // The text of a TVantException is shown to the user as it is; anything else is logged and
    // replaced by a general message.
    try {
        DoExportFragment(AFilename);
        Manager->Alert(QStringLiteral("碎片已成功导出。"));
        return true;
    } catch (const TVantException& e) {
        Manager->Alert(e.Message());
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TProjectFragment.ExportFragment"));
        Manager->Alert(QStringLiteral("导出片段出现异常。"));
    }
    return false;
}

void TProjectFragment::CopyPageMasters(TVantPage* APage, TVantDocument& ADocument)
{
    TVantMasterModule* masters = Manager->GetMasterManager();
    TVantBasePageDocument* pageDocument = APage ? APage->GetPageDocument() : nullptr;
    if (!masters || !pageDocument)
        return;
    for (const QString& id : pageDocument->GetAllRefMasterID())
        CopyMaster(masters->GetMasterByID(id), ADocument.MasterModule());
}

void TProjectFragment::DoExportFragment(const QString& AFilename)
{
    IProjectDisplay* display = Manager->Display();
    QList<TVantPageItem*> selection;
    if (display) {
        // GetSelectedPages returns the selection as last refreshed, so the refresh has to come
        // first. Without a display the selection stays empty and the export ends in an exception.
        display->UpdatePageItemIndex();
        display->RefreshSelectedPages();
        selection = display->GetSelectedPages();
    }
    if (AFilename.isEmpty())
        throw TVantException(QStringLiteral("请指定导出片段文件路径。"));
    if (selection.isEmpty())
        throw TVantException(QStringLiteral("请先选择导出数据节点，然后再导出片段。"));
    TVantMainModule* main = Manager->GetMainModule();
    if (!main)
        throw TVantException(QStringLiteral("请先选择导出数据节点，然后再导出片段。"));

    // Carries the project's parameters along, because an import compares them with those of the
    // project it merges into.
    auto document = std::make_unique<TVantDocument>();
    document->PageParam.Version = CurrentPageVersion;
    document->ProjectParam.ID = Manager->GetID();
    document->ProjectParam.Title = Manager->GetName();
    document->ProjectParam.ProjectFrom = FmLocal;
    document->ProjectParam.Params = Manager->Properities.Params();
    document->MainModule()->SetTitle(Manager->GetName());
    TVantMainModule* target = document->MainModule();

    // The main module itself is not cloned, since the target document has its own: selected alone,
    // it hands over its children. Selected together with others it is skipped, so main plus page P
    // exports P alone.
    if (selection.size() == 1 && selection.first() == main) {
        for (TVantPageItem* item : main->Items())
            target->Add(CloneBranch(item), true);
        for (TVantPage* page : main->GetAllChildPages(false))
            CopyPageMasters(page, *document);
    } else {
        for (TVantPageItem* item : std::as_const(selection)) {
            if (!item || item == main)
                continue;
            target->Add(CloneBranch(item), true);
            for (TVantPage* page : item->GetAllChildPages(true))
                CopyPageMasters(page, *document);
        }
    }

    // Streamed to memory as a whole, so an error while writing the document comes before the file
    // is touched.
    QByteArray stream;
    document->Write(stream, true, true);
    if (const QString failure = MakeFolderPath(QFileInfo(AFilename).absolutePath()); !failure.isEmpty())
        throw TVantException(failure);
    // A failed write leaves a file already there as it was.
    TSafeSaveOptions options;
    options.Checkpoint = QStringLiteral("fragment");
    try {
        SaveFileSafely(AFilename, stream, options);
    } catch (const EFileSaveError& error) {
        // Raised again as a TVantException so that ExportFragment shows the path and the reason.
        throw TVantException(QStringLiteral("无法写入“%1”：%2")
                                 .arg(QDir::toNativeSeparators(AFilename),
                                      FileWriteFailureReason(AFilename, error.Message(), stream.size())));
    }
}

// ---- import ----

bool TProjectFragment::ImportProject(const QString& /*AFilename*/)
{
    return false;
}

bool TProjectFragment::ImportFragment(const QString& AFilename)
{
    try {
        // A null module means nothing was merged, for example after a missing file or a No to the
        // page size question, and gives false without an alert.
        return DoImportFragment(AFilename) != nullptr;
    } catch (const TVantException& e) {
        Manager->Alert(e.Message());
    } catch (...) {
        TVantLogger::Submit(QStringLiteral("TProjectFragment.ImprotFragment"));
        Manager->Alert(QStringLiteral("导入片段出现异常。"));
    }
    return false;
}

TVantModule* TProjectFragment::DoImportFragment(const QString& AFilename)
{
    IProjectDisplay* display = Manager->Display();
    if (display)
        display->BeforeImportFragment();
    TVantModule* module = nullptr;
    try {
        module = GetImportFragmenModule(AFilename);
    } catch (...) {
        // The display takes its cover away also when nothing was merged.
        if (display) {
            // A second failure is swallowed here so that the rethrow below reports the first one.
            try {
                display->AfterImportFragment(nullptr);
            } catch (...) {
            }
        }
        throw;
    }
    if (!display)
        return module;
    // The panel may already have taken the module away (and freed it) when it fails: it is
    // found again by its id, never through the pointer.
    const QString id = module ? module->GetID() : QString();
    try {
        display->AfterImportFragment(module);
    } catch (...) {
        TVantMainModule* main = Manager->GetMainModule();
        // Takes the merged module out again if the tree still has it; when the id finds nothing,
        // there is nothing to undo.
        if (TVantPageItem* left = main && !id.isEmpty() ? main->FindPageItemByID(id) : nullptr)
            if (left->GetParentModule())
                left->GetParentModule()->Remove(left, true);
        throw;
    }
    return module;
}

TVantModule* TProjectFragment::GetImportFragmenModule(const QString& AFilename)
{
    if (AFilename.isEmpty() || !QFileInfo(AFilename).isFile())
        return nullptr;
    TVantMainModule* main = Manager->GetMainModule();
    TVantMasterModule* masters = Manager->GetMasterManager();
    if (!main || !masters)
        return nullptr;

    // Destroyed when this method returns or throws, which is why the project is given clones and
    // not the fragment's own pages.
    auto fragment = std::make_unique<TVantDocument>();
    fragment->DocumentType = dtFragment;
    fragment->Open(
        AFilename,
        [this](TVantDocument* ADocument) {
            if (!Manager->IsNeedConvertPages(ADocument->PageParam.Version))
                return;
            // Masters are brought to the current format with the pages: copied as they were,
            // they would stay in the old one.
            QList<TVantPage*> pages = ADocument->MainModule()->GetAllChildPages(false);
            for (TVantMasterPage* master : ADocument->MasterModule()->ToMasterArray())
                pages.append(master);
            for (TVantPage* page : std::as_const(pages))
                page->ConvertPageCompatible();
        },
        omRead);

    const TVantProjectParams own = Manager->Properities.Params();
    const TVantProjectParams& other = fragment->ProjectParam.Params;
    const auto mobile = [](TVantPlatform APlatform) { return APlatform == MtMobile || APlatform == MtPad; };
    // Equal platforms pass, and so does a mix of phone and pad. Desktop into phone is refused,
    // because the two differ and one of them is not mobile.
    if (other.VantPlatform != own.VantPlatform && (!mobile(other.VantPlatform) || !mobile(own.VantPlatform)))
        throw TVantException(QStringLiteral("不能将'%1'项目合并到'%2'项目中。")
                                 .arg(PlatformName(other.VantPlatform), PlatformName(own.VantPlatform)));
    if (!IsSameProject(own, other)) {
        TAlert::YesNo(QStringLiteral("页面大小不同，确定要合并吗？"), QStringLiteral("提示"));
        // Declining returns before a master or page has been added to the project.
        if (TAlert::LastModalResult != mrYes && TAlert::LastModalResult != mrOk)
            return nullptr;
    }

    // The pages take the project's page size.
    const QSize defaultSize = own.DefaultPageSize();
    for (TVantPage* page : fragment->MainModule()->GetAllChildPages(false)) {
        TVantBasePageDocument* pageDocument = page->GetPageDocument();
        if (!pageDocument)
            continue;
        pageDocument->SetDefaultPageSize(defaultSize);
        QSize size = pageDocument->GetPageSize();
        // With a default of 375 x 812, an upright page of 320 x 1500 becomes 375 x 1500 and one of
        // 320 x 480 becomes 375 x 812: the width is replaced, and the height is kept unless it is
        // below the default. Landscape swaps the default's sides, so 1024 x 600 becomes 812 x 600.
        if (pageDocument->GetScreenOrientation() == MoLandscape)
            size = QSize(defaultSize.height(), std::max(size.height(), defaultSize.width()));
        else
            size = QSize(defaultSize.width(), std::max(size.height(), defaultSize.height()));
        pageDocument->SetPageSize(size);
    }

    // The masters the project lacks; one it has (the same id) stays its own.
    for (TVantMasterPage* master : fragment->MasterModule()->ToMasterArray())
        if (TVantMasterPage* copy = CopyMaster(master, masters))
            RebindImages(copy, Manager->Document.get());

    // Made after the masters are in, so the pages cloned into it find the ids they refer to.
    TVantModule* module = Manager->AddModule(KMergeModuleTitle, main);
    if (!module)
        throw std::runtime_error("the merge module could not be made");
    try {
        for (TVantPageItem* item : fragment->MainModule()->Items())
            module->Add(CloneBranch(item), true);
        for (TVantPage* page : module->GetAllChildPages(false)) {
            // Rebound before the message goes out, so the page is announced with the project's
            // pictures and not the fragment's.
            RebindImages(page, Manager->Document.get());
            Manager->SendCreatePageMessage(page);
        }
    } catch (...) {
        // Removes the half-filled module, so a failed merge leaves no partial group in the tree.
        if (module->GetParentModule())
            module->GetParentModule()->Remove(module, true);
        throw;
    }

    // Runs over the project's masters as a whole, not just the copied ones, once the new pages are
    // in place.
    for (TVantMasterPage* master : masters->ToMasterArray())
        master->CleanupPageReferences();
    return module;
}
