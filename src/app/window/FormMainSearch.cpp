// The main window's search box over the library shown: the kinds of the component
// catalogue (by name, English name or pinyin), the icons, my libraries' assets; a result
// chosen by Enter or a click goes on the page.
#include "app/window/FormMain.h"

#include <QLineEdit>

#include "app/MainManager.h"
#include "app/libraries/QuickSearchAdapter.h"
#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantComStates.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/edits/NumberEdits.h"
#include "foundation/settings/AppOption.h"
#include "project/manager/ProjectManager.h"

namespace {

// The look of the catalogue's results: a thumbnail beside the name, rows 30 high, the
// list 300 wide.
constexpr qreal KComSearchItemHeight = 30;
constexpr qreal KComSearchListWidth = 300;
// The other libraries' results: names only, rows 19 high.
constexpr qreal KPlainSearchItemHeight = 19;

} // namespace

void TFrm_Main::SetupQuickSearch()
{
    if (!QuickComboEdit_Search)
        return;
    // The box searches the library shown: the catalogue's kinds, the icons, the current
    // library of my components, templates or images (the masters have a source of their own).
    const TLibType kind = FCurrentLibType;
    const bool withThumbs = kind == LtCom || kind == LtIcon;
    if (FQuickSearchAdapter)
        FQuickSearchAdapter->SetCurrentLibType(kind);
    IQuickSearch* source = FQuickSearchAdapter ? static_cast<IQuickSearch*>(FQuickSearchAdapter.get())
                                               : static_cast<IQuickSearch*>(ComModelManager());
    QuickComboEdit_Search->SetQuickSearch(kind == LtMaster ? nullptr : source);
    // Masters: the project's master search list (none without a project).
    if (kind == LtMaster) {
        if (FProjectManager)
            FProjectManager->MasterSearchAdapter.RefreshSearchList();
        QuickComboEdit_Search->SetQuickSearch(FProjectManager ? &FProjectManager->MasterSearchAdapter : nullptr);
    }
    QString prompt = QStringLiteral("搜索收藏");
    if (kind == LtCom)
        prompt = QStringLiteral("搜索组件");
    else if (kind == LtIcon)
        prompt = QStringLiteral("搜索图标");
    else if (kind == LtMaster)
        prompt = QStringLiteral("搜索母版");
    QuickComboEdit_Search->SetPromptText(prompt);
    QuickComboEdit_Search->SetSearchMode(kind == LtIcon ? smCharacter : smRegular);
    QuickComboEdit_Search->SetIsShowThumb(withThumbs);
    QuickComboEdit_Search->SetItemStyleLookup(withThumbs ? QStringLiteral("listboxitemquickstyle") : QString());
    QuickComboEdit_Search->SetItemHeight(withThumbs ? KComSearchItemHeight : KPlainSearchItemHeight);
    QuickComboEdit_Search->SetItemWidth(KComSearchListWidth);
    QuickComboEdit_Search->clear();
    if (Edt_SearchCopiesCount) {
        Edt_SearchCopiesCount->SetText(QString::number(std::clamp(GetAppOption().GetCreateNewComCopies(), 1, 10)));
        Edt_SearchCopiesCount->setVisible(withThumbs);
    }
}

void TFrm_Main::QuickComboEdit_SearchQuickSelected(const QString& AKey)
{
    if (AKey.isEmpty())
        return;
    if (FCurrentLibType == LtMaster) {
        AddMasterAt(AKey, QPointF(10, 10));
        return;
    }
    if (FCurrentLibType == LtIcon) {
        CreateIconBySearch(AKey);
        return;
    }
    if (FCurrentLibType == LtCustomCom || FCurrentLibType == LtTemplete || FCurrentLibType == LtImage) {
        CreateLibraryAssetBySearch(FCurrentLibType, AKey);
        return;
    }
    if (FCurrentLibType != LtCom)
        return;
    // The catalogue lists kinds the program cannot make yet: those are left alone.
    IVantFactory* factory = ComFactory();
    if (!factory || !factory->HasKind(AKey))
        return;
    FMainManager->CreateComponentCopies(AKey, true, 0, 0, false, nullptr);
    ActionListUpdate();
}
