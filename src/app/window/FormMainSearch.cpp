// The main window's search box: the kinds of the component catalogue, found by name,
// English name or pinyin, created by Enter or a click.
#include "app/window/FormMain.h"

#include <QLineEdit>

#include "app/MainManager.h"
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
    // The box searches the library shown: the catalogue's kinds for the components; the
    // other libraries' entries come from their own lists (none yet).
    const TLibType kind = FCurrentLibType;
    const bool withThumbs = kind == LtCom || kind == LtIcon;
    QuickComboEdit_Search->SetQuickSearch(kind == LtCom ? ComModelManager() : nullptr);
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
    if (!AKey.isEmpty() && FCurrentLibType == LtMaster) {
        AddMasterAt(AKey, QPointF(10, 10));
        return;
    }
    if (AKey.isEmpty() || FCurrentLibType != LtCom)
        return;
    // The catalogue lists kinds the program cannot make yet: those are left alone.
    IVantFactory* factory = ComFactory();
    if (!factory || !factory->HasKind(AKey))
        return;
    FMainManager->CreateComponentCopies(AKey, true, 0, 0, false, nullptr);
    ActionListUpdate();
}
