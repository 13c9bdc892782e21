// Draws the kinds laid out from text markup into one sheet, build/gallery/kinds-markup.png,
// for a reviewer to look at: in both looks the default texts, selected items, the site
// map's error box, a disabled tree, a table view without its frame, tabs, data grids and
// scope bars.
// The sheet is compared with its committed reference
// (tests/fixtures/gallery/kinds-markup.png); a deliberate change updates it in the same
// commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='MarkupKindsGallery.*'
#include <QDir>
#include <functional>

#include "KindsFixture.h"
#include "components/kinds/lists/VantDataGrid.h"
#include "components/kinds/lists/VantMenus.h"
#include "components/kinds/lists/VantSiteMap.h"
#include "components/kinds/lists/VantTableView.h"
#include "components/kinds/lists/VantTree.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

class MarkupKindsGallery : public KindsTestBase {};

TEST_F(MarkupKindsGallery, DrawsTheMarkupKindsInBothLooks)
{
    const auto text = [](TVantComponent* c) { return qobject_cast<TVantTextComponent*>(c); };
    const auto select = [text](int AIndex) {
        return [text, AIndex](TVantComponent* c) {
            text(c)->SetSelectedColor(0xFFBFD7F5);
            text(c)->SetSelectedIndex(AIndex);
        };
    };
    const QList<TSheetCell> cells = {
        {"menu", "Menu", [](TVantComponent*) {}},
        {"menu, item 4 selected", "Menu", select(4)},
        {"menu, first selected", "Menu",
         [select](TVantComponent* c) {
             c->SetWidth(180);
             select(0)(c);
         }},
        {"tree", "Tree", [](TVantComponent*) {}},
        {"tree, row 6 selected", "Tree", select(6)},
        {"tree, disabled", "Tree",
         [select](TVantComponent* c) {
             select(2)(c);
             c->SetStatus(MsDisabled);
         }},
        {"site map", "SiteMap", [](TVantComponent*) {}},
        {"site map, error box", "SiteMap",
         [text](TVantComponent* c) { text(c)->SetText(QStringLiteral("首页\r\n--产品")); }},
        {"table view", "TableView", [](TVantComponent*) {}},
        {"table view, row 1, no border", "TableView",
         [select](TVantComponent* c) {
             select(1)(c);
             c->SetBorderVisible(false);
         }},
        {"data grid", "DataGrid", [](TVantComponent*) {}},
        {"data grid, row 2, lines", "DataGrid",
         [select](TVantComponent* c) {
             select(2)(c);
             qobject_cast<TVantDataGrid*>(c)->SetShowHLine(true);
         }},
        {"tabs, second selected", "Tabs", select(1)},
        {"tabs, four", "Tabs",
         [text](TVantComponent* c) {
             text(c)->SetText(QStringLiteral("Home,Music,Video,Photos"));
             text(c)->SetSelectedColor(0xFF3F7FD0);
             text(c)->SetSelectedIndex(0);
         }},
        {"scope bar, second selected", "ScopeBar", select(1)},
        {"scope bar, last of two selected", "ScopeBar",
         [text](TVantComponent* c) {
             text(c)->SetText(QStringLiteral("全部，未读"));
             text(c)->SetSelectedColor(0xFF3F7FD0);
             text(c)->SetSelectedIndex(1);
         }},
    };
    QList<QImage> renders[2];
    const QImage sheet = DrawKindSheet(cells, 4, QSize(440, 460), renders);
    // The looks differ in their frames, pictures and connectors.
    for (int i : {0, 3, 6, 8, 10, 12, 14})
        EXPECT_NE(renders[0][i], renders[1][i]) << cells[i].Label.toStdString();

    const QString difference = SaveGalleryPicture(sheet, QStringLiteral("kinds-markup"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
