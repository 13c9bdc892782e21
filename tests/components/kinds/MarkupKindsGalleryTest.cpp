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
    struct TCell {
        QString Label;
        const char* Kind;
        std::function<void(TVantComponent*)> Setup;
    };
    const auto text = [](TVantComponent* c) { return qobject_cast<TVantTextComponent*>(c); };
    const auto select = [text](int AIndex) {
        return [text, AIndex](TVantComponent* c) {
            text(c)->SetSelectedColor(0xFFBFD7F5);
            text(c)->SetSelectedIndex(AIndex);
        };
    };
    const QList<TCell> cells = {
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
    const struct TBlock {
        TVantComponentSkinType Look;
        QString Title;
    } blocks[] = {{McSketch, "sketch"}, {McWireframe, "wireframe"}};

    const int cols = 4, cellW = 440, cellH = 460, titleH = 34;
    const int rows = static_cast<int>((cells.size() + cols - 1) / cols);
    const int blockH = titleH + rows * cellH;
    QImage sheet(cols * cellW, 2 * blockH, QImage::Format_ARGB32);
    sheet.fill(0xFFEEEEEE);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    QList<QImage> renders[2];
    for (int b = 0; b < 2; ++b) {
        UseLook(blocks[b].Look);
        const int top = b * blockH;
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(0xFF333333);
        p.drawText(QRect(12, top, sheet.width() - 24, titleH), Qt::AlignLeft | Qt::AlignVCenter, blocks[b].Title);
        p.setFont(font);
        for (int i = 0; i < cells.size(); ++i) {
            const TCell& c = cells[i];
            TVantComponent* com = Make(c.Kind);
            ASSERT_TRUE(com) << c.Kind;
            c.Setup(com);
            const QRect area((i % cols) * cellW, top + titleH + (i / cols) * cellH, cellW, cellH);
            const QRect page = area.adjusted(6, 0, -6, -28);
            const QImage picture = KindsTestBase::Render(com);
            EXPECT_LE(picture.width(), page.width()) << c.Kind;
            EXPECT_LE(picture.height(), page.height()) << c.Kind;
            renders[b].append(picture);
            p.fillRect(page, Qt::white);
            p.drawImage(QPointF(page.center().x() - picture.width() / 2.0, page.center().y() - picture.height() / 2.0),
                        picture);
            p.setPen(0xFF555555);
            p.drawText(QRect(area.left(), area.bottom() - 26, area.width(), 22), Qt::AlignCenter, c.Label);
            ClearPage();
        }
    }
    p.end();
    // The looks differ in their frames, pictures and connectors.
    for (int i : {0, 3, 6, 8, 10, 12, 14})
        EXPECT_NE(renders[0][i], renders[1][i]) << cells[i].Label.toStdString();

    const QString difference = SaveGalleryPicture(sheet, QStringLiteral("kinds-markup"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
