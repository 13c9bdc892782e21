// The library panels' popup menus.

#include "app/libraries/VantLibraryMenus.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "assets/VantAssetLib.h"
#include "foundation/drawing/AppRes.h"

namespace {

// Builds the library panels' popup menus afresh for each showing and turns the picked item into a
// callback. The Create methods clear a menu, fill it and hand it to Popup; the triggered
// connections made once in the constructor then lead to the handlers. The operations menu and the
// sort menu share FControlMenu, and FSortMenuShown tells ControlItemClicked which of the two was
// filled last. FCurrentLibType is kept from the filling to the click, because the items carry no
// library kind.
const char* const KCheckmark = "checkmark";
const char* const KMarkedProperty = "marked";

bool IsMyLibKind(TLibType AKind)
{
    return AKind == LtCustomCom || AKind == LtTemplete || AKind == LtImage;
}

QIcon CheckIcon()
{
    // Without the picture the item gets an empty icon; the mark can still be read through
    // IsMarked, which goes by the property.
    if (const QImage* picture = TResourceManager::GetPicRes(QString::fromLatin1(KCheckmark)))
        return QIcon(QPixmap::fromImage(*picture));
    return QIcon();
}

} // namespace

TVantLibraryMenuHelper::TVantLibraryMenuHelper(QWidget* AParent) : QObject(AParent)
{
    FControlMenu = new QMenu(AParent);
    FControlMenu->setObjectName(QStringLiteral("Pop_LibControl"));
    FSelectLibMenu = new QMenu(AParent);
    FSelectLibMenu->setObjectName(QStringLiteral("Pop_SelectLib"));
    FSyncMenu = new QMenu(AParent);
    FSyncMenu->setObjectName(QStringLiteral("Pop_Sync"));
    connect(FControlMenu, &QMenu::triggered, this, &TVantLibraryMenuHelper::ControlItemClicked);
    connect(FSelectLibMenu, &QMenu::triggered, this, &TVantLibraryMenuHelper::SelLibItemClicked);
    connect(FSyncMenu, &QMenu::triggered, this, [this](QAction* AAction) {
        if (OnSyncMenuClick)
            OnSyncMenuClick(AAction->text());
    });
}

TVantLibraryMenuHelper::~TVantLibraryMenuHelper()
{
    // AParent owns the menus and may have deleted them already; the QPointers are null then and
    // the deletes do nothing.
    delete FControlMenu;
    delete FSelectLibMenu;
    delete FSyncMenu;
}

QAction* TVantLibraryMenuHelper::AddItem(QMenu* AMenu, const QString& AText, int ATag, bool AChecked)
{
    QAction* action = AMenu->addAction(AText);
    action->setData(ATag);
    // The mark is a picture, as the menus of the other panels draw theirs.
    if (AChecked)
        action->setIcon(CheckIcon());
    action->setProperty(KMarkedProperty, AChecked);
    return action;
}

void TVantLibraryMenuHelper::CreateControlMenu(TLibType ALibType, TControlMenuItemType AItemType,
                                               TAssetSortType ASortType, QWidget* ATarget)
{
    FCurrentLibType = ALibType;
    // Must be reset, or a choice made here after a sort menu would go to OnSortClick.
    FSortMenuShown = false;
    FControlMenu->clear();
    if (IsMyLibKind(ALibType)) {
        AddItem(FControlMenu, QStringLiteral("创建一个新收藏库"), MtCreateLib, false);
        AddItem(FControlMenu, QStringLiteral("导入已有的收藏库"), MtImportLib, false);
        if (ALibType == LtImage)
            AddItem(FControlMenu, QStringLiteral("批量导入图片..."), MtMulitiImport, false);
        // For LtImage, MiAll gives five operations, a separator and two sort items; MiEmpty leaves
        // out export and delete. LtMaster gets the two sort items alone.
        if (AItemType == MiAll) {
            AddItem(FControlMenu, QStringLiteral("导出..."), MtExportLib, false);
            AddItem(FControlMenu, QStringLiteral("删除"), MtDeleteLib, false);
        }
        FControlMenu->addSeparator();
    }
    if (IsMyLibKind(ALibType) || ALibType == LtMaster) {
        AddItem(FControlMenu, QStringLiteral("按名字排序"), MtSortName, ASortType == stName);
        AddItem(FControlMenu, QStringLiteral("按时间排序"), MtSortDate, ASortType == stDate);
    }
    Popup(FControlMenu, ATarget);
}

void TVantLibraryMenuHelper::CreateSelLibMenu(const QString& ACurrentName, TLibType ALibType, QWidget* ATarget,
                                              const TVantAssetLibGroup* AGroup)
{
    FCurrentLibType = ALibType;
    FSelectLibMenu->clear();
    if (AGroup)
        for (int i = 0; i < AGroup->LibCount(); ++i) {
            // The mark compares the raw title, not the escaped text: "A&B" becomes the item text
            // "A&&B" but still matches a current name of "A&B". Libraries with equal titles are
            // marked together.
            const QString& title = AGroup->Lib(i)->Title();
            // A "&" of a title is shown as it stands, not taken as a mnemonic.
            AddItem(FSelectLibMenu, QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")), i,
                    title == ACurrentName);
        }
    Popup(FSelectLibMenu, ATarget);
}

void TVantLibraryMenuHelper::CreateLibSortMenu(TLibType ALibType, TAssetSortType ASortType, QWidget* ATarget)
{
    FCurrentLibType = ALibType;
    FControlMenu->clear();
    AddItem(FControlMenu, QStringLiteral("按名字排序"), MtSortName, ASortType == stName);
    AddItem(FControlMenu, QStringLiteral("按时间排序"), MtSortDate, ASortType == stDate);
    FSortMenuShown = true;
    Popup(FControlMenu, ATarget);
}

void TVantLibraryMenuHelper::CreateSyncMenu(QWidget* ATarget)
{
    // These items carry no data: OnSyncMenuClick receives the caption itself, so changing a
    // caption changes what the listener gets.
    FSyncMenu->clear();
    FSyncMenu->addAction(QStringLiteral("查看我的云项目"));
    FSyncMenu->addAction(QStringLiteral("如何使用"));
    Popup(FSyncMenu, ATarget);
}

bool TVantLibraryMenuHelper::IsMarked(const QAction* AAction)
{
    return AAction && AAction->property(KMarkedProperty).toBool();
}

QPoint TVantLibraryMenuHelper::PopupPointOf(const QWidget* ATarget)
{
    return ATarget ? ATarget->mapToGlobal(QPoint(0, ATarget->height())) : QPoint();
}

void TVantLibraryMenuHelper::Popup(QMenu* AMenu, QWidget* ATarget)
{
    FLastPopupPoint = PopupPointOf(ATarget);
    if (OnPopup)
        OnPopup(AMenu, FLastPopupPoint);
    else
        AMenu->popup(FLastPopupPoint);
}

void TVantLibraryMenuHelper::ControlItemClicked(QAction* AAction)
{
    const int tag = AAction->data().toInt();
    if (FSortMenuShown) {
        // The sort menu's items stand at positions 0 and 1: by name, by date.
        if (OnSortClick)
            OnSortClick(FCurrentLibType, tag == MtSortName ? stName : stDate);
        // Returns even when OnSortClick is empty, so a choice in the sort menu does not reach
        // OnControlClick.
        return;
    }
    // The sort items of the operations menu arrive here as MtSortName or MtSortDate. The range
    // check keeps the cast within the enum, 0 to 6.
    if (OnControlClick && tag >= MtCreateLib && tag <= MtSortDate)
        OnControlClick(FCurrentLibType, TControlMenuType(tag));
}

void TVantLibraryMenuHelper::SelLibItemClicked(QAction* AAction)
{
    // The library's index is the position of the first item of that title.
    const QList<QAction*> items = FSelectLibMenu->actions();
    // Position equals library index because CreateSelLibMenu adds one item per library and nothing
    // else, so a separator or heading there would shift the result. With the titles "A", "B", "A",
    // picking the third reports 0.
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->text() == AAction->text()) {
            if (OnSelLibClick)
                OnSelLibClick(FCurrentLibType, i);
            return;
        }
}
