#pragma once
// The popup menus the library panels open from their small buttons: the operations menu of
// a library kind (create, import, batch import, export, delete, sort), the menu that picks
// the current library, a sort menu and the menu of the cloud sync button. The helper only
// builds and shows the menus and reports the chosen item; the main window carries it out.

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

#include "foundation/core/AssetTypes.h"
#include "foundation/core/VantTypes.h"

class QAction;
class QWidget;
class TVantAssetLibGroup;

// The items of the operations menu, in this order.
enum TControlMenuType { MtCreateLib, MtImportLib, MtMulitiImport, MtExportLib, MtDeleteLib, MtSortName, MtSortDate };
// The full menu, or the menu of a kind that has no library yet.
enum TControlMenuItemType { MiAll, MiEmpty };

class TVantLibraryMenuHelper : public QObject {
    Q_OBJECT
public:
    // The three menus are children of AParent (and go with it).
    explicit TVantLibraryMenuHelper(QWidget* AParent);
    ~TVantLibraryMenuHelper() override;

    // The operations menu of the kind: the items the kind and AItemType allow, the sort item
    // of ASortType marked; shown under ATarget.
    void CreateControlMenu(TLibType ALibType, TControlMenuItemType AItemType, TAssetSortType ASortType,
                           QWidget* ATarget);
    // One item per library of the group in its order, the one titled ACurrentName marked;
    // shown under ATarget.
    void CreateSelLibMenu(const QString& ACurrentName, TLibType ALibType, QWidget* ATarget,
                          const TVantAssetLibGroup* AGroup);
    // The two sort items, ASortType marked; their choice goes to OnSortClick.
    void CreateLibSortMenu(TLibType ALibType, TAssetSortType ASortType, QWidget* ATarget);
    // "查看我的云项目" and "如何使用".
    void CreateSyncMenu(QWidget* ATarget);

    // The kind of the menu shown last.
    TLibType CurrentLibType() const { return FCurrentLibType; }
    QMenu* ControlMenu() const { return FControlMenu; }
    QMenu* SelectLibMenu() const { return FSelectLibMenu; }
    QMenu* SyncMenu() const { return FSyncMenu; }
    // Where the last menu was asked to open (screen coordinates): the target's bottom-left.
    QPoint LastPopupPoint() const { return FLastPopupPoint; }
    // Whether a menu item carries the mark (the picture "checkmark").
    static bool IsMarked(const QAction* AAction);
    // The screen point under ATarget's bottom-left corner.
    static QPoint PopupPointOf(const QWidget* ATarget);

    // What the menus report; an empty handler is skipped.
    std::function<void(TLibType ALibType, TControlMenuType AType)> OnControlClick;
    std::function<void(TLibType ALibType, int AIndex)> OnSelLibClick;
    std::function<void(const QString& AText)> OnSyncMenuClick;
    std::function<void(TLibType ALibType, TAssetSortType ASortType)> OnSortClick;

    // Shows the menus; tests replace it (the default pops the menu up at the point).
    std::function<void(QMenu* AMenu, const QPoint& AAt)> OnPopup;

private:
    QAction* AddItem(QMenu* AMenu, const QString& AText, int ATag, bool AChecked);
    void Popup(QMenu* AMenu, QWidget* ATarget);
    void ControlItemClicked(QAction* AAction);
    void SelLibItemClicked(QAction* AAction);

    TLibType FCurrentLibType = LtCom;
    // The operations menu reports a sort choice to OnSortClick (CreateLibSortMenu) rather
    // than to OnControlClick.
    bool FSortMenuShown = false;
    QPointer<QMenu> FControlMenu;
    QPointer<QMenu> FSelectLibMenu;
    QPointer<QMenu> FSyncMenu;
    QPoint FLastPopupPoint;
};
