// Components that reach the open page from outside it: what the clipboard holds (picture
// files, a bitmap, text, a component sheet) and the items dragged from the library lists.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QListWidgetItem>
#include <QMimeData>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include "app/MainManager.h"
#include "app/window/FormMain.h"
#include "assets/VantComAssets.h"
#include "assets/VantIconAsset.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/VantTextComponent.h"
#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/dragdrop/VantForm.h"
#include "controls/listitems/ListItemStyles.h"
#include "controls/drawer/VantDrawer.h"
#include "editor/CopyHelper.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/library/VantAssetEntry.h"
#include "foundation/appstate/VantUtils.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "project/manager/ProjectDisplay.h"
#include "project/upgrades/ComDataUpdate.h"

namespace {

// At most this many pictures are pasted at once.
constexpr int KMaxPastedImages = 5;
// The step between pasted pictures.
constexpr qreal KPastedImageStep = 12;
// Pasted text is cut to this many characters.
constexpr int KMaxPastedTextLength = 5120;

// The lists whose items the page takes, by name; the drawer's lists are found by place.
const char* const KDropListNames[] = {"lst_Icons",     "Lst_CustomComs", "Lst_Images",
                                      "Lst_Templetes", "Lst_BasicComs",  "Lst_Master"};

bool IsPictureFile(const QString& AFile)
{
    const int type = GetImageFileType(AFile);
    return type == 1 || type == 4;
}

// The picture the clipboard offers as PNG or JPEG bytes (the first of the two its source
// offers), kept as those bytes in the temp folder, where pages read pictures from; empty
// when it offers neither, when they tell no picture the program reads within the decoding
// limit, or when they cannot be written.
QString OfferedPictureToTemp(const QMimeData* AData)
{
    if (!AData)
        return QString();
    for (const QString& format : AData->formats()) {
        const bool png = format == QLatin1String("image/png");
        if (!png && format != QLatin1String("image/jpeg"))
            continue;
        const QByteArray bytes = AData->data(format);
        if (bytes.isEmpty())
            continue;
        const QString path = NewTempFileName(png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
        if (path.isEmpty())
            return QString();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            qWarning().noquote() << "The pasted picture could not be written to" << path << ":" << file.errorString();
            return QString();
        }
        if (!TDecodedPictures::Shared().FullSize(path).isEmpty())
            return path;
        QFile::remove(path);
    }
    return QString();
}

// A pasted picture that sticks out past the page's edge is moved in: it stays at the
// pointer where it fits, else its right or bottom edge meets the page's (its top-left
// corner kept on the page). Pages without an edge (the blank platform) leave it as it is.
void MovePastedPictureIntoPage(TVantComponent* ACom, TVantGroup* AGroup, TVantPageWorker* AWorker)
{
    TVantGroup* root = AWorker->RootGroup();
    if (!ACom || !root || AWorker->ProjectParams().VantPlatform == MtBlank)
        return;
    const QPointF pageTopLeft = AGroup->AbsoluteToLocal(root->LocalToAbsolute(QPointF(0, 0)));
    const QPointF pageBottomRight =
        AGroup->AbsoluteToLocal(root->LocalToAbsolute(QPointF(root->Width(), root->Height())));
    const QPointF at = ACom->Position();
    const qreal x = std::max(pageTopLeft.x(), std::min(at.x(), pageBottomRight.x() - ACom->Width()));
    const qreal y = std::max(pageTopLeft.y(), std::min(at.y(), pageBottomRight.y() - ACom->Height()));
    if (QPointF(x, y) != at)
        ACom->SetPosition(QPointF(RoundHalfEven<int>(x), RoundHalfEven<int>(y)));
}

// A toast over the dialog in front, else over the window; it fades by itself.
void ShowPasteToast(const QString& AText, QWidget* AWindow)
{
    QWidget* owner = GetCurrentModalForm();
    if (!owner)
        owner = AWindow;
    auto* toast = new TToast(owner);
    toast->SetText(AText, true, 0);
    toast->move((owner->width() - toast->width()) / 2, (owner->height() - toast->height()) / 2);
    toast->Start();
}

} // namespace

QStringList TMainManager::ReadClipboardFileList()
{
    QStringList files;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url.toLocalFile());
    return files;
}

bool TMainManager::ScreenPointInActiveGroup(const QPointF& AGlobal, QPointF& APoint) const
{
    TVantPageWorker* worker = FForm->FPageWorker;
    TVantGroup* group = GetActiveGroup();
    TVantPageWorkScrollArea* area = FForm->FScrollArea;
    if (!worker || !group || !area)
        return false;
    const QPoint local = area->viewport()->mapFromGlobal(AGlobal.toPoint());
    if (!QRect(0, 0, int(area->ClientWidth()), int(area->ClientHeight())).contains(local))
        return false;
    APoint = group->AbsoluteToLocal(area->mapToScene(local));
    return true;
}

bool TMainManager::MousePointInActiveGroup(QPointF& APoint) const
{
    const QPointF global = FForm->FHasMousePos ? FForm->FLastMouseGlobal : QPointF(QCursor::pos());
    return ScreenPointInActiveGroup(global, APoint);
}

void TMainManager::PasteFromClipboard(const QPointF& APos)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    if (!worker)
        return;
    if (!worker->CurrentPage()) {
        ShowPageErrorHint();
        return;
    }
    TVantGroup* group = GetActiveGroup();
    if (!group || worker->IsPreview())
        return;

    // Files, bitmap and text go under the pointer for a zero position; a pointer away from
    // the page puts them at the view's corner rather than somewhere out of sight.
    QPointF point = APos;
    if (APos.isNull()) {
        if (!MousePointInActiveGroup(point))
            point = group->AbsoluteToLocal(worker->ScrollArea()->mapToScene(QPoint(0, 0))) + QPointF(24, 24);
    }

    // 1. Picture files, in the list's order.
    QList<TVantComponent*> images;
    QPointF imagePoint(RoundHalfEven<int>(point.x()), RoundHalfEven<int>(point.y()));
    for (const QString& file : ReadClipboardFileList()) {
        if (!IsPictureFile(file))
            continue;
        if (images.size() == KMaxPastedImages) {
            ShowPasteToast(QStringLiteral("一次最多粘贴%1张图片。").arg(KMaxPastedImages), FForm);
            break;
        }
        // Pages show only pictures of the temp folder: the file is copied there.
        const QString copy = CopyFileToTemp(file);
        if (copy.isEmpty())
            continue;
        auto* image = qobject_cast<TVantImage*>(group->ImportImage(copy, imagePoint, false));
        if (!image)
            continue;
        // A file that only starts like a picture leaves no empty image behind.
        if (!image->HasPicture()) {
            group->RemoveChildCom(image, false, false);
            continue;
        }
        image->ResizeToPicture();
        MovePastedPictureIntoPage(image, group, worker);
        images.append(image);
        imagePoint += QPointF(KPastedImageStep, KPastedImageStep);
    }
    worker->AddListComponentToAddCmd(images);
    group->SelNone();
    if (!images.isEmpty()) {
        for (TVantComponent* image : images)
            group->AddComToSelItems(image);
        group->SelCurrentItems();
        return;
    }

    TCopyHelper* helper = GetCopyHelper();
    const QString sheet = helper->GetClipboartValidXML();
    QClipboard* clipboard = QApplication::clipboard();
    if (sheet.isEmpty()) {
        // 2. A bitmap: the PNG or JPEG bytes it is offered as, else the bitmap itself.
        const QString offered = OfferedPictureToTemp(clipboard->mimeData());
        const QImage bitmap = offered.isEmpty() ? clipboard->image() : QImage();
        if (!offered.isEmpty() || !bitmap.isNull()) {
            auto* image = qobject_cast<TVantImage*>(CreateComponentAt(QStringLiteral("Image"), point, false));
            if (image) {
                if (offered.isEmpty())
                    image->SetNewBitmap(bitmap);
                else
                    image->SetURL(offered);
                image->ResizeToPicture();
                MovePastedPictureIntoPage(image, group, worker);
                if (image->HasPicture()) {
                    worker->AddComponentToAddCmd(image);
                    group->SelOneItem(image);
                } else {
                    // A bitmap that gave no picture leaves no empty image behind.
                    group->RemoveChildCom(image, false, false);
                }
            }
            return;
        }
        // 3. Text, as a text area.
        const QString text = clipboard->text();
        if (!text.isEmpty()) {
            auto* area = qobject_cast<TVantTextComponent*>(CreateComponentAt(QStringLiteral("TextArea"), point, false));
            if (area) {
                area->SetText(text.left(KMaxPastedTextLength));
                worker->AddComponentToAddCmd(area);
                group->SelOneItem(area);
            }
        }
        return;
    }

    // 4. The component sheet.
    QPointF offset = APos;
    bool autoPlace = false;
    if (APos.isNull()) {
        // The copied components' place, seen in the work area now: still in view, the copy
        // helper places the copies by them; scrolled away, they go near the view's top.
        TVantPageWorkScrollArea* area = worker->ScrollArea();
        const QRectF source = helper->Paste_SourceSelComsRect();
        const QRect client(0, 0, int(area->ClientWidth()), int(area->ClientHeight()));
        const QPoint corner = area->mapFromScene(group->LocalToAbsolute(source.topLeft()));
        if (source.isEmpty() || client.contains(corner)) {
            offset = QPointF(0, 0);
            autoPlace = true;
        } else {
            const QPointF visibleTop = group->AbsoluteToLocal(area->mapToScene(QPoint(0, 0)));
            offset = QPointF(20, RoundHalfEven<int>(visibleTop.y()) + 20);
        }
    }
    // Every pasted master the master list lacks joins it.
    FForm->PutMissingMasterEntries(worker->PasteFromClipboard(autoPlace, offset));
}

// =======================================================================================
// drops from the library lists

bool TMainManager::CanDropOnPage(const TDragObject& AData) const
{
    const auto* list = qobject_cast<const TUXListBox*>(AData.Sender.data());
    if (!list || !AData.Source.has_value() || AData.Source.type() != typeid(QListWidgetItem*))
        return false;
    for (const char* name : KDropListNames)
        if (list->objectName() == QLatin1String(name))
            return true;
    if (TVantDrawerGroup* drawer = FForm->FVantComDrawer)
        for (TVantDrawerItem* item : drawer->Items())
            if (item->ContentTargetCtrl() == list)
                return true;
    return false;
}

TMainManager::TPageDropData TMainManager::DropDataOf(const TDragObject& AData) const
{
    TPageDropData data;
    if (!CanDropOnPage(AData))
        return data;
    const auto* list = qobject_cast<const TUXListBox*>(AData.Sender.data());
    auto* item = std::any_cast<QListWidgetItem*>(AData.Source);
    if (!item || item->listWidget() != list)
        return data;
    const QString name = list->objectName();
    if (name == QLatin1String("Lst_BasicComs") || name.startsWith(QLatin1String("Lst_Coms"))) {
        // The component lists keep the kind's ID in the item's first user role.
        data.ComID = item->data(Qt::UserRole).toString();
        return data;
    }
    // The library lists keep the asset (the masters list its entry) as the item's data.
    if (name == QLatin1String("Lst_Master"))
        data.Master = ListItemData<TVantComMasterModel>(item);
    else
        data.Asset = ListItemData<TVantAsset>(item);
    return data;
}

void TMainManager::PageDragDrop(const TDragObject& AData, const QPointF& AViewportPoint)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    TVantPageWorkScrollArea* area = FForm->FScrollArea;
    TVantGroup* group = GetActiveGroup();
    if (!worker || !area || !CanDropOnPage(AData))
        return;
    if (!QRectF(0, 0, area->ClientWidth(), area->ClientHeight()).contains(AViewportPoint))
        return;
    if (!worker->CurrentPage() || !group) {
        ShowPageErrorHint();
        return;
    }
    CancelPageWorkerDragging();
    worker->HideTopLayer();
    const QPointF local = group->AbsoluteToLocal(area->mapToScene(AViewportPoint.toPoint()));
    DropOnPage(DropDataOf(AData), QPointF(RoundHalfEven<int>(local.x()), RoundHalfEven<int>(local.y())));
    FForm->ActionListUpdate();
}

bool TMainManager::DropOnPage(const TPageDropData& AData, const QPointF& APoint)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    TVantGroup* group = GetActiveGroup();
    if (!worker || !group || AData.IsEmpty())
        return false;
    // Each branch reports its own failure; the page keeps what was added so far.
    try {
        if (auto* asset = dynamic_cast<TVantTemplateAsset*>(AData.Asset))
            return DropTemplate(asset);
        if (auto* asset = dynamic_cast<TVantComAsset*>(AData.Asset)) {
            // A custom component or a picture of the library, one undo step.
            if (!asset->CheckAsset(true))
                return false;
            const QString sheet = UpdateComXmlText(asset->TakeAssetData(), cxmCustomComponents);
            QList<TVantComponent*> imported;
            group->ImportCom(sheet, &imported, APoint);
            worker->AddListComponentToAddCmd(imported);
            FForm->PutMissingMasterEntries(imported);
            return !imported.isEmpty();
        }
        if (auto* asset = dynamic_cast<TVantIconAsset*>(AData.Asset)) {
            auto* icon = qobject_cast<TVantIcon*>(CreateComponentAt(QStringLiteral("Icon"), APoint, false));
            if (!icon)
                return false;
            icon->SetIconAsset(asset);
            group->SelOneItem(icon);
            worker->AddComponentToAddCmd(icon);
            return true;
        }
        if (AData.Master)
            return FForm->AddMasterAt(AData.Master->MasterID, APoint) != nullptr;
        TVantComponent* com = CreateComponentAt(AData.ComID, APoint, true);
        if (!com)
            return false;
        group->SelOneItem(com);
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "The drop on the page failed:" << e.what();
    }
    return false;
}

bool TMainManager::DropTemplate(TVantAsset* AAsset)
{
    TVantPageWorker* worker = FForm->FPageWorker;
    TProjectManager* project = FForm->FProjectManager.get();
    if (!worker || !project || !AAsset || !AAsset->CheckAsset(true))
        return false;
    const QString data = AAsset->TakeAssetData();
    const TVantProjectParams& params = project->Properities.Params();
    if (!TAssetTools::ComparePlatform(data, params.VantPlatform)) {
        TAlert::Ok(QStringLiteral("模版的平台类型和当前项目不同，不能添加此模版。"), QStringLiteral("提示"));
        return false;
    }
    if (CompareSheetPageSize(data, params) != 0) {
        TAlert::YesNo(
            QStringLiteral("即将放入的组件尺寸和工作区尺寸有差异。\r\n\r\n系统将自动为你调整，但可能会对效果造"
                           "成影响，是否仍然继续？"));
        if (TAlert::LastModalResult == mrNo)
            return false;
    }
    if (worker->RootGroup() && worker->RootGroup()->GetComCount() > 0) {
        FForm->RunProjectAction(int(paNewPage));
        worker = FForm->FPageWorker;
        if (!worker || !worker->CurrentPage())
            return false;
    }
    const bool added = worker->AddTemplate(UpdateComXmlText(data, cxmPageTemplate));
    worker->update();
    return added;
}
