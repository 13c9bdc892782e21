// Draws the option groups, the form, the sliders, the input look-alikes, the letter index,
// the browser window, the line chart and the alarm icon into one sheet,
// build/gallery/kinds-marks.png, for a reviewer to look at: in both looks the groups in a
// column, in a row and with the circles on the right, every mark, the form, sliders at 0,
// 50 and 100 and disabled, a turned alarm icon.
// The sheet is compared with its committed reference
// (tests/fixtures/gallery/kinds-marks.png); a deliberate change updates it in the same
// commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='MarkKindsGallery.*'
#include <functional>

#include "KindsFixture.h"
#include "components/kinds/bars/VantSliders.h"
#include "components/kinds/forms/VantOptionGroups.h"
#include "components/kinds/pictures/VantAlarmIcon.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

class MarkKindsGallery : public KindsTestBase {};

TEST_F(MarkKindsGallery, DrawsTheMarkKindsInBothLooks)
{
    const auto none = [](TVantComponent*) {};
    const auto progress = [](float AValue) {
        return [AValue](TVantComponent* c) {
            auto* slider = qobject_cast<TVantTrackSlider*>(c);
            TRange range = *slider->Progress();
            range.FValue = AValue;
            slider->SetProgress(&range);
        };
    };
    const QList<TSheetCell> cells = {
        {"radio group", "RadioButtonGroup", none},
        {"radio group, row", "RadioButtonGroup",
         [](TVantComponent* c) {
             auto* g = qobject_cast<TVantRadioButtonGroup*>(c);
             g->SetText(QStringLiteral("(o) Yes\r\n( ) No\r\n-() Later-"));
             g->SetLayout(horizontal);
         }},
        {"radio group, circles right", "RadioButtonGroup",
         [](TVantComponent* c) { qobject_cast<TVantRadioButtonGroup*>(c)->SetRadioDirection(rdRadioRight); }},
        {"check-box group", "CheckBoxGroup", none},
        {"check-box group, row", "CheckBoxGroup",
         [](TVantComponent* c) {
             auto* g = qobject_cast<TVantCheckBoxGroup*>(c);
             g->SetText(QStringLiteral("[x] Mail\r\n[] Phone\r\n-[x] Fax-"));
             g->SetLayout(horizontal);
         }},
        {"form", "Form", none},
        {"sliders at 0", "HSlider", progress(0)},
        {"at 50", "HSlider", progress(50)},
        {"at 100", "HSlider", progress(100)},
        {"disabled", "HSlider", [](TVantComponent* c) { c->SetStatus(MsDisabled); }},
        {"vertical at 50", "VSlider", progress(50)},
        {"vertical, disabled", "VSlider", [](TVantComponent* c) { c->SetStatus(MsDisabled); }},
        {"text field", "TextField", none},
        {"text field, disabled", "TextField", [](TVantComponent* c) { c->SetStatus(MsDisabled); }},
        {"labelled input", "LabelTextInput", none},
        {"spinner", "Spinner", none},
        {"letter index", "LetterNavigation", none},
        {"browser", "BrowserWindow", [](TVantComponent* c) { c->SetShowVerticalScrollBar(true); }},
        {"line chart", "LineChart", none},
        {"alarm icon, turned", "AlarmIcon",
         [](TVantComponent* c) {
             auto* alarm = qobject_cast<TVantAlarmIcon*>(c);
             TRange size = *alarm->SizeRange();
             size.FValue = 96;
             alarm->SetSizeRange(&size);
             alarm->SetRotationAngle(TdNinety);
         }},
    };
    QList<QImage> renders[2];
    const QImage sheet = DrawKindSheet(cells, 5, QSize(480, 520), renders);
    // The looks differ in their pictures.
    for (int i : {0, 3, 6, 12, 15, 17, 19})
        EXPECT_NE(renders[0][i], renders[1][i]) << cells[i].Label.toStdString();

    const QString difference = SaveGalleryPicture(sheet, QStringLiteral("kinds-marks"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
