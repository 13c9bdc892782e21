// The marks of the option groups' lines, the labelled input's text and the form's rows,
// read without a canvas: each table row a line and what it must give.
#include <gtest/gtest.h>

#include "components/kinds/forms/KindMarks.h"

namespace {

// Table tests for the text parsers of the option lines, the labelled input and the form rows. Each
// row pairs a source line with the parts expected from it, and a loop parses the line and compares
// part by part. The radio and check tables share one helper that takes the parser as an argument,
// while the other two tests keep their own row types. The checks are EXPECT ones that print the
// source text, so a failing row names itself and the rows after it still run.
struct OptionLineCase {
    const char* Line;
    TOptionMark Mark;
    const char* Caption;
};

void ExpectOptionLines(TOptionItem (*AParse)(const QString&), std::initializer_list<OptionLineCase> ACases)
{
    for (const OptionLineCase& c : ACases) {
        // The literals hold Chinese text, so they are decoded as UTF-8; the caption goes back to
        // UTF-8 for the comparison.
        const TOptionItem item = AParse(QString::fromUtf8(c.Line));
        EXPECT_EQ(item.Mark, c.Mark) << c.Line;
        EXPECT_EQ(item.Caption.toStdString(), c.Caption) << c.Line;
    }
}

// The caption is what follows the closing bracket, with its leading space kept: "(o) a" would give
// " a". A pair of minus signs around the line marks it disabled and is left out of the caption. A
// line that matches no mark comes back whole with the mark None.
TEST(KindMarksTest, RadioLinesGiveTheirPictureAndCaption)
{
    ExpectOptionLines(ParseRadioLine,
                      {
                          {"(o) 选中状态", TOptionMark::Selected, " 选中状态"},
                          {"(O)upper", TOptionMark::Selected, "upper"},
                          {"( ) 正常状态", TOptionMark::Normal, " 正常状态"},
                          {"()tight", TOptionMark::Normal, "tight"},
                          {"-( ) 禁用状态-", TOptionMark::Disabled, " 禁用状态"},
                          {"-() a-", TOptionMark::Disabled, " a"},
                          {"-(o) 禁用并选中状态-", TOptionMark::DisabledSelected, " 禁用并选中状态"},
                          {"-(O)-", TOptionMark::DisabledSelected, ""},
                          // without the final minus sign the whole line is text
                          {"-( ) 禁用状态", TOptionMark::None, "-( ) 禁用状态"},
                          {"纯文字", TOptionMark::None, "纯文字"},
                          {"(x) no radio", TOptionMark::None, "(x) no radio"},
                          {"", TOptionMark::None, ""},
                      });
}

// Same rules as for radio lines but with square brackets and x in either case; an o inside them is
// no mark, so "[o] a" stays plain text.
TEST(KindMarksTest, CheckLinesGiveTheirPictureAndCaption)
{
    ExpectOptionLines(ParseCheckLine,
                      {
                          {"[] 未选中", TOptionMark::Normal, " 未选中"},
                          {"[ ]a", TOptionMark::Normal, "a"},
                          {"[x] 选中", TOptionMark::Selected, " 选中"},
                          {"[X] a", TOptionMark::Selected, " a"},
                          {"-[] 禁用-", TOptionMark::Disabled, " 禁用"},
                          {"-[ ]b-", TOptionMark::Disabled, "b"},
                          {"-[x] 禁用并选中-", TOptionMark::DisabledSelected, " 禁用并选中"},
                          {"-[] a", TOptionMark::None, "-[] a"},
                          {"[o] a", TOptionMark::None, "[o] a"},
                          {"纯文字", TOptionMark::None, "纯文字"},
                      });
    // A line both disabled and selected still counts as disabled, and a line without a mark has no
    // picture.
    EXPECT_TRUE(ParseCheckLine(QStringLiteral("-[x]a-")).IsDisabled());
    EXPECT_FALSE(ParseCheckLine(QStringLiteral("[x]a")).IsDisabled());
    EXPECT_FALSE(ParseCheckLine(QStringLiteral("a")).HasPicture());
}

// Text without a comma is all label, and later commas belong to the input: "a,b,c" gives "a" and
// "b,c". A comma at either end leaves that side empty.
TEST(KindMarksTest, LabelledInputSplitsAtTheFirstCommaOnly)
{
    const struct {
        const char* Text;
        const char* Label;
        const char* Input;
    } cases[] = {
        {"姓名,张三", "姓名", "张三"}, {"abc", "abc", ""}, {"a,b,c", "a", "b,c"}, {",x", "", "x"},
        {"label,", "label", ""},       {"", "", ""},
    };
    for (const auto& c : cases) {
        const TLabelledInputText split = SplitLabelledInput(QString::fromUtf8(c.Text));
        EXPECT_EQ(split.Label.toStdString(), c.Label) << c.Text;
        EXPECT_EQ(split.Input.toStdString(), c.Input) << c.Text;
    }
}

TEST(KindMarksTest, FormLinesGiveLabelValueWidthAndKind)
{
    // 27: the width of "AAA" in the form's font, the least width a number gives.
    const struct {
        const char* Line;
        const char* Label;
        const char* Value;
        // A line that gives no width gets 100, while a blank line gets 0 together with FmNone. In
        // "标签,20,5" only the last number is taken as the width, raised from 5 to 27, and 20 stays
        // the value.
        int Width;
        // The ending picks the type: a bracket mark, a v with or without a number, or an equals
        // sign; other lines are FmInput. A backslash before the equals sign keeps it as text, and
        // the backslash stays in the result.
        TFormType Type;
    } cases[] = {
        {"姓名,张三,50", "姓名", "张三", 50, FmInput},
        {"姓名,张三,10", "姓名", "张三", 27, FmInput},
        {"性别,男,女,(o)", "性别", "男,女", 100, FmRadioSelect},
        {"性别,男,女,()", "性别", "男,女", 100, FmRadio},
        {"爱好,足球,篮球,游泳,其它,[]", "爱好", "足球,篮球,游泳,其它", 100, FmCheck},
        {"a,b, [X] ", "a", "b", 100, FmCheckSelect},
        {"学历,大专,v80", "学历", "大专", 80, FmCombo},
        {"学历,大专,V", "学历", "大专", 100, FmCombo},
        {"标签,x,v", "标签", "x", 100, FmCombo},
        {"a,b,v250", "a", "b", 100, FmCombo},
        {"a,b,v5x", "a", "b", 27, FmCombo},
        {"简介,=", "简介", "", 100, FmArea},
        {"简介,text,=60", "简介", "text", 60, FmArea},
        {"家庭住址,中国,四川,成都", "家庭住址", "中国,四川,成都", 100, FmInput},
        {"标签,20,5", "标签", "20", 27, FmInput},
        {"标签,a\\=", "标签", "a\\=", 100, FmInput},
        {"备注=", "备注", "", 100, FmArea},
        {"备注\\=", "备注\\=", "", 100, FmInput},
        {"=", "=", "", 100, FmInput},
        {"  only label  ", "only label", "", 100, FmInput},
        {"a,b", "a", "b", 100, FmInput},
        {"", "", "", 0, FmNone},
        {"   ", "", "", 0, FmNone},
    };
    for (const auto& c : cases) {
        // The least width is passed in as 27, so no font has to be measured here: a written 10
        // comes back as 27 and a written 50 stays 50.
        const TFormRow row = ParseFormLine(QString::fromUtf8(c.Line), 27);
        EXPECT_EQ(row.Label.toStdString(), c.Label) << c.Line;
        EXPECT_EQ(row.Value.toStdString(), c.Value) << c.Line;
        EXPECT_EQ(row.Width, c.Width) << c.Line;
        EXPECT_EQ(row.Type, c.Type) << c.Line;
    }
}

} // namespace
