// The radio-button and check-box groups (layouts, sizes, stored gap and layout, items left
// out), the form (rows, heights with and without a gap), the horizontal and vertical
// sliders (thumb places, stored progress and status, grey when disabled), the text field,
// labelled input and spinner, the letter index, the browser window's address and scroll
// bar, the line chart and the alarm icon, and a golden element per kind written back
// identical.
#include <QFontMetricsF>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/annotations/VantBrowserKinds.h"
#include "components/kinds/bars/VantSliders.h"
#include "components/kinds/forms/VantForm.h"
#include "components/kinds/forms/VantOptionGroups.h"
#include "components/kinds/forms/VantTextFields.h"
#include "components/kinds/pictures/VantAlarmIcon.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// The order matters: the golden test below picks components by position in this list, such as 6
// for the horizontal slider and 11 for the alarm icon. A kind inserted in the middle shifts those
// indexes.
const QStringList MarkKinds = {"RadioButtonGroup", "CheckBoxGroup", "Form",      "TextField",
                               "LabelTextInput",   "Spinner",       "HSlider",   "VSlider",
                               "LetterNavigation", "BrowserWindow", "LineChart", "AlarmIcon"};

// Each test makes a component, changes it through its setters or through its own edited XML, and
// checks the getters, the XML written again, the areas or the drawn pixels. The helpers compute
// expected sizes from the component's own font, so the tests do not depend on the metrics of one
// installed font.
class MarkKindsTest : public KindsTestBase {
protected:
    // The text of a child of the component's "controlProperties", as written now.
    static std::string Written(TVantComponent* ACom, const char* AChild)
    {
        // A missing child yields an empty text instead of an error, because pugixml passes null
        // nodes along a chain of calls. A misspelt name therefore shows up as a failed comparison.
        return ACom->GetXmlNode().child("controlProperties").child(AChild).text().get();
    }
    // The component's element with the named children of "controlProperties" changed (an
    // empty text removes the child), read back.
    static void ReadChanged(TVantComponent* ACom, const QList<std::pair<const char*, const char*>>& AChildren)
    {
        // The edit is made on a copy, so the node the component handed out stays unchanged. The
        // document has to live until SetXmlNode returns, since the nodes are only handles into it.
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_copy(ACom->GetXmlNode());
        pugi::xml_node props = element.child("controlProperties");
        for (const auto& [name, text] : AChildren) {
            // Removing the child is how the tests ask for the value of a missing element. An
            // element that is present but empty cannot be produced through this helper.
            if (qstrlen(text) == 0)
                props.remove_child(name);
            else
                XmlSetChildText(props, name, QString::fromUtf8(text));
        }
        ACom->SetXmlNode(element);
    }
    // The index is not checked. The tests draw first and then read areas, so that the values
    // belong to the current size and layout.
    static QRectF Area(TVantComponent* ACom, int AIndex) { return ACom->Links().Items()[AIndex]->Area.Coords; }
    static qreal LineHeight(TVantTextComponent* ACom)
    {
        // Half-even rounding gives whole pixels: 16.5 becomes 16 and 17.5 becomes 18. The expected
        // heights must round the same way as the component or they differ by one pixel.
        return RoundHalfEven<qreal>(KindTextSize(QStringLiteral("^p"), ACom->TextFont()).height());
    }
    static qreal TextWidth(TVantTextComponent* ACom, const QString& AText)
    {
        // Rounding up leaves room for the last partial pixel: a text of 41.2 counts as 42.
        return std::ceil(CalSingleLineTextWidth(AText, ACom->TextFont()));
    }
    // The darkest grey in ARect.
    static int Darkest(const QImage& AImage, const QRect& ARect)
    {
        // The search starts at white, so a low result means ink was found and an empty rectangle
        // gives 255. The rectangle has to lie inside the image. QRect's bottom and right are the
        // last pixels within it, hence the inclusive loops.
        int gray = 255;
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x)
                gray = std::min(gray, qGray(AImage.pixel(x, y)));
        return gray;
    }
};

// ---------------------------------------------------------------------------------------
// radio-button and check-box groups

TEST_F(MarkKindsTest, RadioGroupWritesItsDefaultsAndReadsGapAndLayoutLeniently)
{
    auto* group = Make<TVantRadioButtonGroup>("RadioButtonGroup");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Items().size(), 5);
    EXPECT_EQ(Written(group, "gap"), "10");
    EXPECT_EQ(Written(group, "layout"), "vertical");
    EXPECT_EQ(Written(group, "radioDirection"), "rdRadioLeft");
    EXPECT_EQ(group->SizeModes(), TComSizeModes{SmVert});

    // The text "abc" is no number, so the gap is 10 again, with its limits of 6 and 40 intact. The
    // other two values are valid and move away from the defaults, which the next reading relies
    // on.
    ReadChanged(group, {{"gap", "abc"}, {"layout", "horizontal"}, {"radioDirection", "rdRadioRight"}});
    EXPECT_EQ(group->GAP()->FValue, 10);
    EXPECT_EQ(group->GAP()->FMin, 6);
    EXPECT_EQ(group->GAP()->FMax, 40);
    EXPECT_EQ(group->Layout(), horizontal);
    EXPECT_EQ(group->RadioDirection(), rdRadioRight);
    // The size modes follow the layout: the vertical group had SmVert, the horizontal one has
    // SmHori.
    EXPECT_EQ(group->SizeModes(), TComSizeModes{SmHori});
    // An unknown layout keeps the current one, a missing one is vertical.
    ReadChanged(group, {{"gap", "16"}, {"layout", "diagonal"}, {"radioDirection", "sideways"}});
    EXPECT_EQ(group->GAP()->FValue, 16);
    EXPECT_EQ(group->Layout(), horizontal);
    // Unlike the layout, an unknown direction does not keep the current value: the group stood at
    // rdRadioRight and falls back to rdRadioLeft.
    EXPECT_EQ(group->RadioDirection(), rdRadioLeft);
    ReadChanged(group, {{"layout", ""}});
    EXPECT_EQ(group->Layout(), vertical);
}

TEST_F(MarkKindsTest, RadioGroupSizeFollowsItsLines)
{
    auto* group = Make<TVantRadioButtonGroup>("RadioButtonGroup");
    const qreal lh = LineHeight(group);
    qreal widest = 0, sum = 0;
    for (const QString& line : group->Items()) {
        const TOptionItem item = ParseRadioLine(line);
        // A line with a circle needs 15 pixels more than its caption, so a caption of 42 makes 57.
        // A plain line needs only its caption.
        const qreal w = TextWidth(group, item.Caption) + (item.HasPicture() ? 15 : 0);
        widest = std::max(widest, w);
        sum += w;
    }
    // A column is as wide as its widest line, while a row adds up all the lines and the gaps
    // between them.
    EXPECT_EQ(group->Width(), widest);
    EXPECT_EQ(group->ItemHeight(), lh);
    group->SetLayout(horizontal);
    EXPECT_EQ(group->Height(), lh);
    // Five lines have four gaps of 10 between them.
    EXPECT_EQ(group->Width(), sum + 4 * 10);
    // Without auto size a later text keeps the width of a row.
    group->SetWidth(600);
    group->SetText(QStringLiteral("(o) a\r\nb"));
    EXPECT_EQ(group->Height(), lh);
    EXPECT_EQ(group->Width(), 600);
}

TEST_F(MarkKindsTest, RadioGroupGivesEachDrawnLineItsCellAndTheRestNoArea)
{
    auto* group = Make<TVantRadioButtonGroup>("RadioButtonGroup");
    const qreal lh = group->ItemHeight();
    Render(group);
    // Each cell begins one line height and one gap below the previous one. With lines of 17 pixels
    // the tops are 0, 27, 54, 81 and 108, and each cell spans the full width, however short its
    // caption.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Area(group, i), QRectF(0, i * (lh + 10), group->Width(), lh)) << i;
    // Two lines high: the third line starts beyond the height and is left out.
    group->SetHeight(static_cast<float>(2 * lh + 10));
    Render(group);
    EXPECT_EQ(Area(group, 1), QRectF(0, lh + 10, group->Width(), lh));
    // With lines of 17 pixels the group is now 44 high and the third line would start at 54. A
    // line left out has an empty area, not the one from the earlier drawing.
    EXPECT_EQ(Area(group, 2), QRectF());
    EXPECT_EQ(Area(group, 4), QRectF());
}

TEST_F(MarkKindsTest, RadioGroupDrawsDisabledCaptionsGreyAndPlainTextWithoutPicture)
{
    auto* group = Make<TVantRadioButtonGroup>("RadioButtonGroup");
    // The dashes around the first line mark it as disabled. Its caption is measured from x 16,
    // past the 15 pixels of the circle, and may be no darker than 0xCC less a margin of 8, that is
    // 196.
    group->SetText(QStringLiteral("-( ) 禁用状态-\r\n纯文字"));
    const QImage image = Render(group);
    const int lh = static_cast<int>(group->ItemHeight());
    // The first line's caption is grey, the second's black; the plain line has no circle
    // in front of it (its caption starts at the left edge).
    EXPECT_GE(Darkest(image, QRect(16, 0, image.width() - 16, lh)), 0xCC - 8);
    // The second line starts one line height and the default gap of 10 below the first.
    EXPECT_LT(Darkest(image, QRect(0, lh + 10, 12, lh)), 0x80);
}

TEST_F(MarkKindsTest, RadioGroupInARowDrawsEveryCircleAlthoughTheRowIsOneLineHigh)
{
    auto* group = Make<TVantRadioButtonGroup>("RadioButtonGroup");
    group->SetText(QStringLiteral("(o) a\r\n( ) b\r\n(o) c"));
    group->SetLayout(horizontal);
    // The check of the circles means something only if the row really is one line high, so the
    // test stops here otherwise.
    ASSERT_EQ(group->Height(), group->ItemHeight());
    const QImage image = Render(group);
    for (int i = 0; i < 3; ++i) {
        // The captions differ in width, so each circle is looked for at the left edge of its own
        // cell, in the 15 pixels kept for it.
        const QRect circle(static_cast<int>(Area(group, i).left()), 0, 15, image.height());
        EXPECT_LT(Darkest(image, circle), 0x80) << i;
    }
}

TEST_F(MarkKindsTest, CheckGroupSizesItsLayoutsAndLeavesOutWhatDoesNotFit)
{
    auto* group = Make<TVantCheckBoxGroup>("CheckBoxGroup");
    ASSERT_TRUE(group);
    EXPECT_EQ(Written(group, "gap"), "10");
    EXPECT_EQ(Written(group, "layout"), "vertical");
    qreal widest = 0;
    for (const QString& line : group->Items()) {
        const TOptionItem item = ParseCheckLine(line);
        widest = std::max(widest, TextWidth(group, item.Caption) + (item.HasPicture() ? 15 : 0));
    }
    // The column is wider than its widest line by 10.2, rounded to whole pixels: 57 gives 67.2 and
    // then 67. The radio group has no such addition.
    EXPECT_EQ(group->Width(), RoundHalfEven<qreal>(widest + 10.2));
    group->SetLayout(horizontal);
    EXPECT_EQ(group->Height(), LineHeight(group));
    EXPECT_EQ(group->SizeModes(), TComSizeModes{SmHori});

    group->SetLayout(vertical);
    const qreal ih = group->ItemHeight();
    // There is room for two lines and the gap between them. With items of 17 pixels the height is
    // 44, and the third would start at 54.
    group->SetHeight(static_cast<float>(2 * ih + 10));
    Render(group);
    EXPECT_EQ(Area(group, 0).top(), 0);
    EXPECT_EQ(Area(group, 1).top(), ih + 10);
    EXPECT_EQ(Area(group, 2), QRectF());
    ReadChanged(group, {{"gap", "x"}, {"layout", ""}});
    EXPECT_EQ(group->GAP()->FValue, 10);
    EXPECT_EQ(group->Layout(), vertical);
}

// ---------------------------------------------------------------------------------------
// form

TEST_F(MarkKindsTest, FormReadsItsRowsAndFitsItsHeight)
{
    auto* form = Make<TVantFormComponent>("Form");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Width(), 400); // the interface is not in Chinese
    EXPECT_EQ(form->RowHeight(), 24);
    const QList<TFormRow>& rows = form->Rows();
    ASSERT_EQ(rows.size(), 6);
    // Row widths are whole numbers, so the measured width is cut to an int before it is compared.
    const int aaa = static_cast<int>(TextWidth(form, QStringLiteral("AAA")));
    // The width of "AAA" is the least an input can have: the 50 here and the 80 of the combo row
    // hold only if that text is no wider.
    EXPECT_EQ(rows[0], (TFormRow{"姓名", "张三", std::max(50, aaa), FmInput}));
    EXPECT_EQ(rows[1], (TFormRow{"性别", "男,女", 100, FmRadioSelect}));
    EXPECT_EQ(rows[2], (TFormRow{"学历", "大专", std::max(80, aaa), FmCombo}));
    EXPECT_EQ(rows[3], (TFormRow{"家庭住址", "中国,四川,成都", 100, FmInput}));
    EXPECT_EQ(rows[4], (TFormRow{"爱好", "足球,篮球,游泳,其它", 100, FmCheck}));
    EXPECT_EQ(rows[5], (TFormRow{"简介", "", 100, FmArea}));
    EXPECT_EQ(form->LabelWidth(), TextWidth(form, QStringLiteral("家庭住址")));
    // Five rows of 24, one text area of 72 and five gaps of 10 make 120 + 72 + 50 = 242.
    EXPECT_EQ(form->Height(), 242);
    EXPECT_EQ(Written(form, "gap"), "10");

    // Without a gap the rows keep 2 pixels between them and the height counts them.
    ReadChanged(form, {{"gap", ""}});
    // A missing gap counts as 0 in the form, whereas an unreadable gap in the option groups gives
    // 10.
    EXPECT_EQ(form->GAP()->FValue, 0);
    // Five spaces of 2 replace the gaps: 120 + 72 + 10 = 202.
    EXPECT_EQ(form->Height(), 202);
    EXPECT_EQ(Written(form, "gap"), "0");
    Render(form);
    // The last row starts after five steps of 24 + 2, at 130, and its 72 pixels end exactly at the
    // height of 202.
    EXPECT_EQ(Area(form, 5), QRectF(0, 5 * 26, form->Width(), 72));
    EXPECT_LE(Area(form, 5).bottom(), form->Height());
}

TEST_F(MarkKindsTest, FormDropsEmptyLinesAndMeasuresTheNumberMark)
{
    auto* form = Make<TVantFormComponent>("Form");
    // Four rows and one blank line. The second has a bare equals sign and becomes a text area; in
    // the third a backslash stands before the sign, so the row stays an input. The last ends in v
    // and becomes a combo.
    form->SetText(QStringLiteral("标签,20,5\r\n\r\n标签,=\r\n标签,a\\=\r\n标签,x,v"));
    EXPECT_EQ(form->Text(), QStringLiteral("标签,20,5\r\n标签,=\r\n标签,a\\=\r\n标签,x,v"));
    const QList<TFormRow>& rows = form->Rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].Type, FmInput);
    EXPECT_EQ(rows[0].Value, QStringLiteral("20"));
    // The width of 5 given in the row is below the least width, so the measured "AAA" wins.
    EXPECT_EQ(rows[0].Width, std::max<int>(5, static_cast<int>(TextWidth(form, QStringLiteral("AAA")))));
    EXPECT_EQ(rows[1].Type, FmArea);
    EXPECT_EQ(rows[2].Type, FmInput);
    EXPECT_EQ(rows[3].Type, FmCombo);
    // The part before the v is no number here, and the row has the width of 100.
    EXPECT_EQ(rows[3].Width, 100);
    // The text area counts 72 and the other three rows 24 each, with three gaps: 144 + 30 = 174.
    EXPECT_EQ(form->Height(), 24 + 72 + 24 + 24 + 3 * 10);
    EXPECT_EQ(form->Items().size(), 4);
    // An emptied text brings back the default rows.
    form->SetText(QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(form->Rows().size(), 6);
}

// ---------------------------------------------------------------------------------------
// sliders

TEST_F(MarkKindsTest, SlidersTakeTheirSizesAndPlaceTheThumbByProgress)
{
    auto* h = Make<TVantHSlider>("HSlider");
    auto* v = Make<TVantVSlider>("VSlider");
    ASSERT_TRUE(h && v);
    EXPECT_EQ(h->Size(), QSizeF(200, 15));
    EXPECT_EQ(h->MinSize(), QSizeF(50, 15));
    EXPECT_EQ(h->SizeModes(), TComSizeModes{SmHori});
    EXPECT_EQ(v->Size(), QSizeF(15, 200));
    EXPECT_EQ(v->MinSize(), QSizeF(15, 50));
    EXPECT_EQ(v->SizeModes(), TComSizeModes{SmVert});
    EXPECT_EQ(Written(h, "progress"), "30");
    EXPECT_EQ(Written(h, "state"), "MsEnabled");
    for (float progress : {0.f, 50.f, 100.f}) {
        // Copying the current range keeps its limits, so only the value changes. The same range
        // then serves both sliders.
        TRange range = *h->Progress();
        range.FValue = progress;
        h->SetProgress(&range);
        v->SetProgress(&range);
        const QRectF thumb = h->ThumbRect();
        const qreal tw = thumb.width();
        // The thumb travels over the track less its own width, so it never leaves the component. A
        // thumb of 15 on the track of 200 would stand at 0, 92.5 and 185.
        const qreal expectedLeft = progress == 0 ? 0 : progress == 100 ? 200 - tw : (200 - tw) / 2;
        EXPECT_EQ(thumb.left(), expectedLeft) << progress;
        EXPECT_EQ(thumb.top(), 0);
        EXPECT_EQ(thumb.bottom(), 15);
        // The vertical slider has the same length and puts its thumb at the same distance from the
        // top, so progress grows downwards.
        EXPECT_EQ(v->ThumbRect().top(), expectedLeft) << progress;
        EXPECT_EQ(v->ThumbRect().width(), 15);
    }
    // The loop ended at 100, so the thumb now touches the far end.
    EXPECT_EQ(h->ThumbRect().right(), 200);
}

TEST_F(MarkKindsTest, SliderReadsProgressAndStatusAndDrawsGreyWhenDisabled)
{
    auto* h = Make<TVantHSlider>("HSlider");
    ReadChanged(h, {{"progress", ""}, {"state", "MsDisabled"}});
    // A missing progress is 0, not the default of 30 and not the value held before.
    EXPECT_EQ(h->Progress()->FValue, 0);
    EXPECT_EQ(h->Status(), MsDisabled);
    // A missing or unknown status keeps the current one.
    ReadChanged(h, {{"progress", "70"}, {"state", "MsBroken"}});
    EXPECT_EQ(h->Progress()->FValue, 70);
    EXPECT_EQ(h->Status(), MsDisabled);
    Render(h);
    const QImage& thumb = h->DrawnThumb();
    ASSERT_FALSE(thumb.isNull());
    // Transparent pixels around the thumb are skipped, because their colour is not seen. In the
    // others red and green must be equal, as they are in a grey.
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            if (qAlpha(thumb.pixel(x, y)) > 0) {
                ASSERT_EQ(qRed(thumb.pixel(x, y)), qGreen(thumb.pixel(x, y)));
            }
    const QImage grey = Render(h);
    h->SetStatus(MsEnabled);
    const QImage enabled = Render(h);
    EXPECT_NE(grey, enabled);
    // The enabled slider has to contain something darker than the disabled one, whose darkest
    // pixel may not go below 196.
    EXPECT_LT(Darkest(enabled, enabled.rect()), Darkest(grey, grey.rect()));
    EXPECT_GE(Darkest(grey, grey.rect()), 0xCC - 8);
}

// ---------------------------------------------------------------------------------------
// input look-alikes

TEST_F(MarkKindsTest, InputLookAlikesTakeTheirDesktopSizesAndKeepAnEmptiedText)
{
    const struct {
        const char* Kind;
        QSizeF Size;
    } cases[] = {{"TextField", {340, 24}}, {"LabelTextInput", {280, 24}}, {"Spinner", {340, 24}}};
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.Kind)->Size(), c.Size) << c.Kind;

    auto* field = Make<TVantTextField>("TextField");
    EXPECT_EQ(field->Text(), QStringLiteral("输入框"));
    EXPECT_EQ(Written(field, "showIcon"), "True");
    EXPECT_FALSE(field->IconRect().isEmpty());
    // A new field writes its icon flag as True, yet a missing element reads as false, and the
    // icon's rectangle becomes empty with it.
    ReadChanged(field, {{"showIcon", ""}});
    EXPECT_FALSE(field->ShowIcon());
    EXPECT_TRUE(field->IconRect().isEmpty());
    // An emptied text stays empty here, unlike in the form and the browser window, which return to
    // their default text.
    field->SetText(QString());
    EXPECT_EQ(field->Text(), QString());
    auto* spinner = Make<TVantSpinner>("Spinner");
    EXPECT_EQ(spinner->Text(), QStringLiteral("Spinner"));
    spinner->SetText(QString());
    EXPECT_EQ(spinner->Text(), QString());
    // The default text is chosen by the language in force when the component is made. The change
    // comes last because the checks above expect the text of the earlier language.
    Language = QStringLiteral("中文简体");
    EXPECT_EQ(Make<TVantSpinner>("Spinner")->Text(), QStringLiteral("下拉选择"));
}

TEST_F(MarkKindsTest, LabelledInputSplitsAtTheFirstCommaAndMovesItsContentRight)
{
    auto* input = Make<TVantLabelTextInput>("LabelTextInput");
    ASSERT_TRUE(input);
    // What is laid into the box is cut at its edges.
    EXPECT_TRUE(input->ClipChildren());
    EXPECT_EQ(input->LabelText(), QStringLiteral("姓名"));
    EXPECT_EQ(input->InputText(), QStringLiteral("张三"));
    const qreal labelWidth = TextWidth(input, QStringLiteral("姓名"));
    // The content starts at least 5 pixels after the measured label.
    EXPECT_GE(input->GetContentRect().left(), labelWidth + 5);
    // Without a comma the whole text is the label and the input is empty. With several, only the
    // first one splits, so "b,c" stays together below.
    input->SetText(QStringLiteral("abc"));
    EXPECT_EQ(input->LabelText(), QStringLiteral("abc"));
    EXPECT_EQ(input->InputText(), QString());
    input->SetText(QStringLiteral("a,b,c"));
    EXPECT_EQ(input->InputText(), QStringLiteral("b,c"));
    input->SetText(QString());
    EXPECT_EQ(input->LabelText(), QString());
    EXPECT_EQ(input->InputText(), QString());
    // A new border colour recolours the box at the next drawing.
    input->SetText(QStringLiteral("a,b"));
    const QImage before = Render(input);
    input->SetBorderColor(0xFFD0433A);
    const QImage after = Render(input);
    EXPECT_NE(before, after);
}

// ---------------------------------------------------------------------------------------
// letter index, browser window, line chart

TEST_F(MarkKindsTest, LetterIndexStacksTheAlphabetInEqualCells)
{
    auto* index = Make<TVantLetterNavigation>("LetterNavigation");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Size(), QSizeF(16, 475));
    EXPECT_EQ(index->LetterSize(), 14);
    // The height of 475 shared by 26 letters is about 18.27, which is not a whole number, so a
    // small tolerance is allowed.
    EXPECT_NEAR(index->CellHeight(), 475.0 / 26, 1e-4);
    EXPECT_EQ(index->Letters().size(), 26);
    EXPECT_EQ(index->Color(), 0xFF444444u);
    const QImage image = Render(index);
    // Ink in the first and the last cell.
    EXPECT_LT(Darkest(image, QRect(0, 0, 16, 18)), 0x90);
    // The last cell starts at 25 times 18.27, about 457, and ends at the lower edge of 475. The
    // limit of 0x90 lies above the letter colour of 0x44.
    EXPECT_LT(Darkest(image, QRect(0, 457, 16, 18)), 0x90);
}

TEST_F(MarkKindsTest, BrowserWindowPlacesItsAddressAndScrollBarFromTheFarEdges)
{
    auto* browser = Make<TVantBrowserWindow>("BrowserWindow");
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->Size(), QSizeF(450, 400));
    EXPECT_EQ(browser->MinSize(), QSizeF(260, 200));
    EXPECT_EQ(browser->Text(), QStringLiteral("网页标题\r\nhttp://www.example.com"));
    // The rectangles are given by two corners. In the window of 450 by 400 the address ends 62
    // before the right edge, and the scroll bar is 14 wide and ends 32 above the bottom.
    EXPECT_EQ(browser->AddressRect(), QRectF(QPointF(188, 27), QPointF(388, 43)));
    EXPECT_EQ(browser->ScrollBarRect(), QRectF(QPointF(436, 69), QPointF(450, 368)));
    browser->SetShowVerticalScrollBar(true);
    Render(browser);
    EXPECT_EQ(browser->GetVerticalProgressBarRect(), QRectF(QPointF(436, 69), QPointF(450, 368)));
    // Once the bar is shown, the inner area for alignment has to end where the bar begins, at 436.
    EXPECT_EQ(browser->SnapAlignInnerRect().right() <= 436, true);
    // A one-line text: the title only; a cleared one: the default text again.
    browser->SetText(QStringLiteral("Title"));
    // Drawing has to cope with a text that has no second line for the address.
    Render(browser);
    EXPECT_EQ(browser->Items(), QStringList{"Title"});
    browser->SetText(QString());
    EXPECT_EQ(browser->Text(), QStringLiteral("网页标题\r\nhttp://www.example.com"));

    ClearPage();
    // The look is set before the next window is made. In this look the address ends 38 before the
    // right edge and the bar 30 above the bottom, while the bar keeps its width of 14.
    UseLook(McWireframe);
    auto* wire = Make<TVantBrowserWindow>("BrowserWindow");
    EXPECT_EQ(wire->AddressRect(), QRectF(QPointF(148, 42), QPointF(412, 60)));
    EXPECT_EQ(wire->ScrollBarRect(), QRectF(QPointF(436, 72), QPointF(450, 370)));
}

TEST_F(MarkKindsTest, LineChartDrawsItsAxesOverThePicture)
{
    auto* chart = Make<TVantLineChart>("LineChart");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Size(), QSizeF(183, 164));
    const QImage image = Render(chart);
    // The sample squares lie on the left edge at about half the height and, below, in the last
    // three rows of the 164, at about half the width. They find the two axes away from their
    // corner.
    EXPECT_LT(Darkest(image, QRect(0, 80, 3, 3)), 0x60);
    EXPECT_LT(Darkest(image, QRect(90, 161, 3, 3)), 0x60);
}

// ---------------------------------------------------------------------------------------
// alarm icon

TEST_F(MarkKindsTest, AlarmIconWritesItsDefaultsAndPlacesItsBadge)
{
    auto* alarm = Make<TVantAlarmIcon>("AlarmIcon");
    ASSERT_TRUE(alarm);
    EXPECT_EQ(alarm->Size(), QSizeF(60, 60));
    EXPECT_EQ(alarm->SizeModes(), TComSizeModes());
    // Element names are case-sensitive in XML, and these mix capital and small first letters, so
    // they must be spelt exactly as written here.
    EXPECT_EQ(Written(alarm, "Size"), "60");
    EXPECT_EQ(Written(alarm, "rotationAngle"), "TdZero");
    // The ID is a child of the icon element, one level deeper than Written reaches.
    EXPECT_EQ(alarm->GetXmlNode().child("controlProperties").child("icon").child("ID").text().get(), std::string());
    EXPECT_EQ(Written(alarm, "FlipHorizontal"), "False");
    EXPECT_EQ(Written(alarm, "FlipVertical"), "False");
    // A size of 0 is refused.
    ReadChanged(alarm, {{"Size", ""}});
    EXPECT_EQ(alarm->Width(), 60);
    EXPECT_EQ(alarm->SizeRange()->FValue, 60);

    ClearPage();
    UseLook(McWireframe);
    // The pointer is replaced by an icon made under the new look, and the one from before the page
    // was cleared is not used again.
    alarm = Make<TVantAlarmIcon>("AlarmIcon");
    TRange size = *alarm->SizeRange();
    size.FValue = 96;
    alarm->SetSizeRange(&size);
    EXPECT_EQ(alarm->Width(), 96);
    // The badge is 28 pixels square and sits in the top right corner: 96 - 28 = 68.
    EXPECT_EQ(alarm->BadgeRect(), QRectF(QPointF(68, 0), QPointF(96, 28)));
    // The frame starts a seventh of the size down, about 13.71, which has no exact binary value,
    // so the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(alarm->FrameRect().top(), 96.0 / 7);
    EXPECT_EQ(alarm->IconRect(), alarm->FrameRect().adjusted(12, 12, -12, -12));
}

TEST_F(MarkKindsTest, AlarmIconKeepsTheStandByPictureForAnUnknownIconAndResetsTheTurn)
{
    auto* alarm = Make<TVantAlarmIcon>("AlarmIcon");
    Render(alarm);
    const QImage standBy = alarm->DrawingBitmap();
    ASSERT_FALSE(standBy.isNull());
    alarm->SetRotationAngle(TdNinety);
    Render(alarm);
    EXPECT_NE(alarm->DrawingBitmap(), standBy);
    // A missing angle reads as no turn. The comparison with the stand-by picture further down
    // needs this, since a turned picture would differ from it.
    ReadChanged(alarm, {{"rotationAngle", ""}});
    EXPECT_EQ(alarm->RotationAngle(), TdZero);

    // ReadChanged sets only direct children of the properties, so the ID inside the icon element
    // is changed on a copy made here.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(alarm->GetXmlNode());
    XmlSetChildText(element.child("controlProperties").child("icon"), "ID", QStringLiteral("Missing.png"));
    alarm->SetXmlNode(element);
    Render(alarm);
    EXPECT_EQ(alarm->DrawingBitmap(), standBy);

    // The turn is set first so that its reset can be seen: choosing an icon through the property
    // puts the angle back to TdZero.
    alarm->SetRotationAngle(TdOneHundredEighty);
    alarm->SetComponentPropValue(VantProps::IconAsset, QStringLiteral("HomeMobile.png"));
    EXPECT_EQ(alarm->RotationAngle(), TdZero);
    EXPECT_EQ(alarm->IconAsset()->ID, QStringLiteral("HomeMobile.png"));
    Render(alarm);
    EXPECT_NE(alarm->DrawingBitmap(), standBy);
    EXPECT_EQ(alarm->GetXmlNode().child("controlProperties").child("icon").child("ID").text().get(),
              std::string("HomeMobile.png"));
}

// ---------------------------------------------------------------------------------------
// every kind

TEST_F(MarkKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    ExpectKindsTiedToRows(MarkKinds);
}

TEST_F(MarkKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/mark-controls.xml"), MarkKinds);
    // The checks below index the list directly, so a wrong number of components has to stop the
    // test here.
    ASSERT_EQ(list.size(), MarkKinds.size());
    // The values checked from here on differ from the defaults, such as a gap of 14 instead of 10
    // and a progress of 80 instead of 30. A component that ignored its element would therefore
    // fail.
    EXPECT_EQ(qobject_cast<TVantRadioButtonGroup*>(list[0])->Layout(), horizontal);
    EXPECT_EQ(qobject_cast<TVantCheckBoxGroup*>(list[1])->GAP()->FValue, 14);
    EXPECT_EQ(qobject_cast<TVantFormComponent*>(list[2])->GAP()->FValue, 6);
    EXPECT_EQ(qobject_cast<TVantHSlider*>(list[6])->Progress()->FValue, 80);
    EXPECT_EQ(list[7]->Status(), MsDisabled);
    EXPECT_EQ(qobject_cast<TVantAlarmIcon*>(list[11])->RotationAngle(), TdNinety);
}

} // namespace
