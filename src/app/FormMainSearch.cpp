// The main window's search box: the kinds of the component catalogue, found by name,
// English name or pinyin, created by Enter or a click.
#include "app/FormMain.h"

#include <QLineEdit>

#include "app/MainManager.h"
#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/edits/NumberEdits.h"
#include "foundation/settings/AppOption.h"

namespace {

// The look of the catalogue's results: a thumbnail beside the name, rows 30 high, the
// list 300 wide.
constexpr qreal KComSearchItemHeight = 30;
constexpr qreal KComSearchListWidth = 300;

} // namespace

void TFrm_Main::SetupQuickSearch()
{
    if (!QuickComboEdit_Search)
        return;
    QuickComboEdit_Search->SetQuickSearch(ComModelManager());
    QuickComboEdit_Search->SetPromptText(QStringLiteral("搜索组件"));
    QuickComboEdit_Search->SetSearchMode(smRegular);
    QuickComboEdit_Search->SetIsShowThumb(true);
    QuickComboEdit_Search->SetItemStyleLookup(QStringLiteral("listboxitemquickstyle"));
    QuickComboEdit_Search->SetItemHeight(KComSearchItemHeight);
    QuickComboEdit_Search->SetItemWidth(KComSearchListWidth);
    QuickComboEdit_Search->clear();
    if (Edt_SearchCopiesCount) {
        Edt_SearchCopiesCount->SetText(QString::number(std::clamp(GetAppOption().GetCreateNewComCopies(), 1, 10)));
        Edt_SearchCopiesCount->setVisible(true);
    }
}

void TFrm_Main::QuickComboEdit_SearchQuickSelected(const QString& AKey)
{
    if (AKey.isEmpty())
        return;
    // The catalogue lists kinds the program cannot make yet: those are left alone.
    IVantFactory* factory = ComFactory();
    if (!factory || !factory->HasKind(AKey))
        return;
    FMainManager->CreateComponentCopies(AKey, true, 0, 0, false, nullptr);
    ActionListUpdate();
}
