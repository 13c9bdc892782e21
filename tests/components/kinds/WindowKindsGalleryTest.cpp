// Draws the title window, the accordion, the pointy button, the subtitle, the control
// popover and the toolbars into one sheet, build/gallery/kinds-windows.png, for a
// reviewer to look at: in both looks a window with every mark and the scroll bar, the
// accordion with its first and with its second group open, the three directions of the
// pointy button (one with an icon and its drop-down mark), a subtitle, the popover with
// its pointer and the three toolbars.
// The sheet is compared with its committed reference
// (tests/fixtures/gallery/kinds-windows.png); a deliberate change updates it in the same
// commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='WindowKindsGallery.*'
#include <functional>

#include "KindsFixture.h"
#include "components/kinds/text/VantPointyButton.h"
#include "components/kinds/windows/VantAccordion.h"
#include "components/kinds/windows/VantControlPopOver.h"
#include "components/kinds/windows/VantTitleWindow.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

class WindowKindsGallery : public KindsTestBase {};

TEST_F(WindowKindsGallery, DrawsTheWindowKindsInBothLooks)
{
    const auto none = [](TVantComponent*) {};
    const auto pointy = [this](THoriAlign AType, bool AIcon, bool AMenu) {
        return [this, AType, AIcon, AMenu](TVantComponent* c) {
            auto* b = qobject_cast<TVantPointyButton*>(c);
            b->SetPointyType(AType);
            b->SetWidth(140);
            b->SetHeight(32);
            if (AIcon)
                b->SetIconAsset(const_cast<TVantIconAsset*>(Icons.FindAsset(QStringLiteral("HomeMobile.png"))));
            b->SetShowMenu(AMenu);
        };
    };
    const auto accordion = [](int AIndex) {
        return [AIndex](TVantComponent* c) { qobject_cast<TVantAccordion*>(c)->SetSelectedIndex(AIndex); };
    };
    const QList<TSheetCell> cells = {
        {"window, every mark", "TitleWindow",
         [](TVantComponent* c) {
             auto* w = qobject_cast<TVantTitleWindow*>(c);
             w->SetSize(QSizeF(300, 200));
             w->SetShowMin(true);
             w->SetShowMax(true);
             w->SetShowClose(true);
             w->SetShowDrag(true);
             w->SetShowVerticalScrollBar(true);
         }},
        {"accordion at 0", "Accordion", accordion(0)},
        {"accordion at 2", "Accordion", accordion(2)},
        {"pointy left", "PointyButton", pointy(HaLeft, false, false)},
        {"both ways, icon", "PointyButton", pointy(HaCenter, true, false)},
        {"right, icon and menu", "PointyButton", pointy(HaRight, true, true)},
        {"subtitle", "Subtitle", none},
        {"popover", "Control PopOver",
         [](TVantComponent* c) { qobject_cast<TVantControlPopOver*>(c)->SetSelectedIndex(1); }},
        {"edit toolbar", "EditToolbar", none},
        {"formatting toolbar", "FormattingToolbar", none},
        {"quick toolbar", "QuickToolbar", [](TVantComponent* c) { c->SetHeight(70); }},
    };
    QList<QImage> renders[2];
    const QImage sheet = DrawKindSheet(cells, 4, QSize(360, 300), renders);
    // The looks differ in their pictures.
    for (int i : {0, 1, 3, 7, 8, 9})
        EXPECT_NE(renders[0][i], renders[1][i]) << cells[i].Label.toStdString();
    // The two accordions differ in the group they open.
    EXPECT_NE(renders[0][1], renders[0][2]);

    const QString difference = SaveGalleryPicture(sheet, QStringLiteral("kinds-windows"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
