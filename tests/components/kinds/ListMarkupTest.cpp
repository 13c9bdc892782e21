// The line markups of the tree, the site map, the menu, the table view and the data grid,
// read without a canvas: each table row a line and what it must give.
#include <gtest/gtest.h>

#include "components/kinds/lists/ListMarkup.h"

namespace {

// ---------------------------------------------------------------------------------------
// Tree rows

struct TreeLineCase {
    // UTF-8 bytes, turned into a QString by the loop; the line also labels a failing check.
    const char* Line;
    TNodeType Type;
    // Leading dots counted by the parser: "..-" gives 2. A dot inside the brackets counts as well,
    // so "[.+]" gives 1.
    int Depth;
    const char* Caption;
};

// ParseNodeText returns the caption and writes type and depth into the TNodeData passed to it, so
// all three results are checked for every line.
TEST(ListMarkupTest, TreeLinesGiveTypeDepthAndCaption)
{
    // The later rows pin down malformed markup. A bracket left open still sets the type, a lone
    // "]" is dropped and leaves a file row, and empty brackets give a file row at depth 0 even
    // after two dots. A dot that comes after the mark, as in "].x", belongs to the caption.
    const TreeLineCase cases[] = {
        {"[-]文件夹三", NtClose, 0, "文件夹三"},
        {".[-]文件夹一", NtClose, 1, "文件夹一"},
        {"[+]折叠的文件夹二", NtExpansion, 0, "折叠的文件夹二"},
        {"..-文件一", NtFile, 2, "文件一"},
        {".-文件二", NtFile, 1, "文件二"},
        {"plain line", NtFile, 0, "plain line"},
        {"+rest", NtFile, 0, "rest"},
        {"-rest", NtFile, 0, "rest"},
        {"..[]abc", NtFile, 0, "abc"},
        {"[-no closing", NtClose, 0, "no closing"},
        {"[+]", NtExpansion, 0, ""},
        {"].x", NtFile, 0, ".x"},
        {"[.+]x", NtExpansion, 1, "x"},
        {"", NtFile, 0, ""},
    };
    for (const TreeLineCase& c : cases) {
        TNodeData data;
        // Neither NtNone nor 7 is expected by any row, so a parser that left one of the two fields
        // unwritten would fail here instead of passing on a default value.
        data.FNodeType = NtNone;
        data.FHierarchy = 7;
        const QString caption = ParseNodeText(QString::fromUtf8(c.Line), data);
        EXPECT_EQ(data.NodeType(), c.Type) << c.Line;
        EXPECT_EQ(data.Hierarchy(), c.Depth) << c.Line;
        EXPECT_EQ(caption, QString::fromUtf8(c.Caption)) << c.Line;
    }
}

// ---------------------------------------------------------------------------------------
// Site map

QStringList SiteMapLines(std::initializer_list<const char*> ALines)
{
    QStringList lines;
    for (const char* line : ALines)
        lines << QString::fromUtf8(line);
    return lines;
}

TEST(ListMarkupTest, SiteMapDefaultTextFormsOneTree)
{
    // The number of leading dashes is the level, and the space after them stays in the caption.
    // The doubled backslash puts the two characters \r into the line, which the builder turns into
    // a real line break.
    const TSiteMapTree tree = BuildSiteMapTree(
        SiteMapLines({"首页", "- 产品", "-- 产品一", "-- 产品二", "- 关于我们\\r公司介绍", "- 支持", "- 博客"}));
    // Fatal checks come first because the lines below index into the nodes and follow their
    // pointers.
    ASSERT_FALSE(tree.IsError);
    ASSERT_EQ(tree.Nodes.size(), 7u);
    const TVantNode* root = tree.Root();
    EXPECT_EQ(root->Text(), QStringLiteral("首页"));
    ASSERT_EQ(root->Items().size(), 4);
    EXPECT_EQ(root->Items()[0]->Text(), QStringLiteral(" 产品"));
    EXPECT_EQ(root->Items()[0]->Items().size(), 2);
    // Indexes follow the order of the lines, not the position among siblings: the second child of
    // the first branch comes from the fourth line, so its index is 3. Captions is indexed the same
    // way.
    EXPECT_EQ(root->Items()[0]->Items()[1]->Index(), 3);
    EXPECT_EQ(root->Items()[0]->Items()[1]->Parent(), root->Items()[0]);
    EXPECT_EQ(root->Items()[1]->Text(), QStringLiteral(" 关于我们\r\n公司介绍"));
    // The root is level 0, so two dashes make the deepest level 2.
    EXPECT_EQ(tree.MaxLevel, 2);
    EXPECT_EQ(tree.Captions[2], QStringLiteral(" 产品一"));
}

// A bad text never gives a partial tree: the result is one node holding the error message, which
// still has a root and a caption and so can be handled like any other tree.
TEST(ListMarkupTest, SiteMapTextsThatFormNoSingleTreeGiveTheErrorNode)
{
    QStringList deep{QStringLiteral("A")};
    // The root takes level 0, so a line with SiteMapMaxLevels dashes is one level too deep. Every
    // step down is by one, which leaves the depth as the only reason for the error.
    for (int level = 1; level <= SiteMapMaxLevels; ++level)
        deep << QString(level, QLatin1Char('-')) + QStringLiteral("x");
    // In order: two roots, a level skipped right below the root, a level skipped further down, a
    // first line below root level, an empty line that has no dash and so counts as a second root,
    // and a single line that is no root.
    const QList<QStringList> texts = {
        SiteMapLines({"A", "B"}),
        SiteMapLines({"A", "--B"}),
        SiteMapLines({"A", "-B", "---C", "--D"}),
        SiteMapLines({"-A", "B"}),
        SiteMapLines({"A", ""}),
        SiteMapLines({"-A"}),
        deep,
    };
    for (const QStringList& text : texts) {
        const TSiteMapTree tree = BuildSiteMapTree(text);
        // The text is cut to 40 characters because the deep one would flood the failure message.
        EXPECT_TRUE(tree.IsError) << text.join(QLatin1Char('|')).left(40).toStdString();
        ASSERT_EQ(tree.Nodes.size(), 1u);
        EXPECT_EQ(tree.Root()->Text(), SiteMapErrorMessage());
        EXPECT_EQ(tree.Captions, QStringList{SiteMapErrorMessage()});
        EXPECT_EQ(tree.MaxLevel, 0);
    }
    EXPECT_EQ(SiteMapErrorLinkTitle(), QStringLiteral("链接"));
}

TEST(ListMarkupTest, SiteMapOfTheDeepestAllowedLevelStillFormsATree)
{
    QStringList lines{QStringLiteral("A")};
    // Stops one level short of the loop in the error test; together the two tests fix the limit
    // from both sides.
    for (int level = 1; level < SiteMapMaxLevels; ++level)
        lines << QString(level, QLatin1Char('-')) + QStringLiteral("x");
    TSiteMapTree tree = BuildSiteMapTree(lines);
    ASSERT_FALSE(tree.IsError);
    const TSiteMapLayout layout = LayoutSiteMap(
        tree, [](const QString&) { return 10.0; }, 16);
    EXPECT_EQ(layout.LevelHeights.size(), SiteMapMaxLevels);
    // Boxes are 50 high with gaps of 50 between levels, and there is one gap fewer than levels:
    // three levels would give 150 + 100 = 250.
    EXPECT_DOUBLE_EQ(layout.Height, 50.0 * SiteMapMaxLevels + 50.0 * (SiteMapMaxLevels - 1));
}

TEST(ListMarkupTest, SiteMapEmptyLineIsASpaceBox)
{
    // A dash with nothing after it is still a node, unlike the empty line without a dash, which
    // breaks the tree.
    const TSiteMapTree tree = BuildSiteMapTree(SiteMapLines({"A", "-"}));
    ASSERT_FALSE(tree.IsError);
    EXPECT_EQ(tree.Nodes[1]->Text(), QStringLiteral(" "));
}

// Every character 10 wide, lines 16 high.
qreal TenPerChar(const QString& AText)
{
    // Line breaks count as characters too, so a text of several lines measured in one piece would
    // come out wider than its widest line.
    return 10.0 * AText.size();
}

// The expected numbers follow from a slot of the text width plus 40, but at least 80, and a height
// of 16 per line plus 20, but at least 50. The layout writes slots and boxes into the tree's
// nodes, which is why the trees here are not const.
TEST(ListMarkupTest, SiteMapLayoutSizesBoxesAndCentresWideParents)
{
    {
        TSiteMapTree tree = BuildSiteMapTree(SiteMapLines({"A"}));
        const TSiteMapLayout layout = LayoutSiteMap(tree, TenPerChar, 16);
        // The total width is the root's slot less 20: 80 - 20 = 60 here, and 240 - 20 = 220 in the
        // next block.
        EXPECT_DOUBLE_EQ(layout.Width, 60);
        EXPECT_DOUBLE_EQ(layout.Height, 50);
        EXPECT_EQ(tree.Root()->FBoxSize, QSizeF(80, 50));
    }
    {
        // The parent (20 characters: a box 240 wide) is wider than its two children (80
        // each): they move right by half the difference.
        TSiteMapTree tree = BuildSiteMapTree(SiteMapLines({"AAAAAAAAAAAAAAAAAAAA", "-B", "-C\\rD\\rE"}));
        const TSiteMapLayout layout = LayoutSiteMap(tree, TenPerChar, 16);
        const TVantNode* root = tree.Root();
        EXPECT_DOUBLE_EQ(root->FSlotWidth, 240);
        // The children need 80 + 80 = 160 of the parent's 240, so the first starts at (240 - 160)
        // / 2 = 40 and the second 80 further on.
        EXPECT_DOUBLE_EQ(root->Items()[0]->FSlotLeft, 40);
        EXPECT_DOUBLE_EQ(root->Items()[1]->FSlotLeft, 120);
        // Three lines give 3 * 16 + 20 = 68. The width stays at the least value of 80 because the
        // lines are measured one by one.
        EXPECT_EQ(root->Items()[1]->FBoxSize, QSizeF(80, 68));
        ASSERT_EQ(layout.LevelHeights.size(), 2);
        EXPECT_DOUBLE_EQ(layout.LevelHeights[1], 68);
        // The level is as high as its tallest box, so the total is the root's 50, a gap of 50 and
        // 68, although the box of "B" needs less.
        EXPECT_DOUBLE_EQ(layout.Height, 50 + 68 + 50);
        EXPECT_DOUBLE_EQ(layout.Width, 220);
    }
    {
        // Children wider than the parent: the parent's slot is their sum, grandchildren
        // follow their own parent's slot.
        TSiteMapTree tree = BuildSiteMapTree(SiteMapLines({"R", "-AAAAAAAAAA", "--x", "-B"}));
        LayoutSiteMap(tree, TenPerChar, 16);
        const TVantNode* root = tree.Root();
        // Ten characters give 100 + 40 = 140, and the short sibling takes the least slot of 80.
        EXPECT_DOUBLE_EQ(root->FSlotWidth, 140 + 80);
        EXPECT_DOUBLE_EQ(root->Items()[1]->FSlotLeft, 140);
        // The grandchild's slot of 80 is centred in its parent's 140: (140 - 80) / 2 = 30.
        EXPECT_DOUBLE_EQ(root->Items()[0]->Items()[0]->FSlotLeft, 30);
    }
}

// ---------------------------------------------------------------------------------------
// Menu lines

struct MenuLineCase {
    const char* Line;
    TMenuLineKind Kind;
    const char* Caption;
    // What follows the first comma; later commas stay in it.
    const char* Shortcut;
    bool Radio;
    bool Check;
    bool Submenu;
};

TEST(ListMarkupTest, MenuLinesGiveTheirClassCaptionAndMarks)
{
    // Order of the rules matters for lines that fit several. Dashes at both ends disable an item
    // only when something else stands between them, so "-=-" is disabled while "---" is a
    // separator. The radio and check letters need a space after them, which keeps "ox" a plain
    // caption. A comma in first place stays as the caption, so the item does not end up without
    // one.
    const MenuLineCase cases[] = {
        {"---", MlSeparator, "", "", false, false, false},
        {"", MlSeparator, "", "", false, false, false},
        {"  ", MlSeparator, "", "", false, false, false},
        {"===", MlSeparator, "", "", false, false, false},
        {"-", MlSeparator, "", "", false, false, false},
        {"-=-", MlDisabled, "=", "", false, false, false},
        {"-禁用菜单项-", MlDisabled, "禁用菜单项", "", false, false, false},
        {"新建,Ctrl+N", MlNormal, "新建", "Ctrl+N", false, false, false},
        {"保存为 >", MlNormal, "保存为 ", "", false, false, true},
        {"o 单选菜单项", MlNormal, "单选菜单项", "", true, false, false},
        {"O 单选", MlNormal, "单选", "", true, false, false},
        {"X 勾选,F2", MlNormal, "勾选", "F2", false, true, false},
        {"x 勾选菜单项", MlNormal, "勾选菜单项", "", false, true, false},
        {"ox", MlNormal, "ox", "", false, false, false},
        {",abc", MlNormal, ",", "abc", false, false, false},
        {"a,b,c", MlNormal, "a", "b,c", false, false, false},
        {"关闭", MlNormal, "关闭", "", false, false, false},
    };
    for (const MenuLineCase& c : cases) {
        const QString line = QString::fromUtf8(c.Line);
        const TMenuLine parsed = ParseMenuLine(line);
        EXPECT_EQ(parsed.Kind, c.Kind) << c.Line;
        // IsMenuSeparator decides on its own from the raw line and must agree with the parser, or
        // the two would treat the same line differently.
        EXPECT_EQ(IsMenuSeparator(line), c.Kind == MlSeparator) << c.Line;
        EXPECT_EQ(parsed.Caption, QString::fromUtf8(c.Caption)) << c.Line;
        EXPECT_EQ(parsed.Shortcut, QString::fromUtf8(c.Shortcut)) << c.Line;
        EXPECT_EQ(parsed.IsRadio, c.Radio) << c.Line;
        EXPECT_EQ(parsed.IsCheck, c.Check) << c.Line;
        EXPECT_EQ(parsed.HasSubmenu, c.Submenu) << c.Line;
    }
}

// ---------------------------------------------------------------------------------------
// Table view accessories

TEST(ListMarkupTest, TableViewSuffixesChooseTheAccessory)
{
    // A suffix is a dash and one more character at the very end; the space before it stays in the
    // caption. An unknown suffix such as "-x" is ordinary text and is not cut off, and a line that
    // is only a suffix leaves an empty caption.
    const struct {
        const char* Line;
        const char* Caption;
        TTableAccessory Accessory;
    } cases[] = {
        {"文件夹一 ->", "文件夹一 ", TaGt},
        {"X -P", "X ", TaDocEmpty},
        {"X -p", "X ", TaDocEmpty},
        {"X -n", "X ", TaPencil},
        {"X -+", "X ", TaPlus},
        {"X -F", "X ", TaFolder},
        {"X -r", "X ", TaRightTriangle},
        {"X -V", "X ", TaCheckMark},
        {"-v", "", TaCheckMark},
        {"文件夹四", "文件夹四", TaNone},
        {"X -x", "X -x", TaNone},
        {"v", "v", TaNone},
        {"", "", TaNone},
    };
    for (const auto& c : cases) {
        const TTableViewLine line = SplitTableViewLine(QString::fromUtf8(c.Line));
        EXPECT_EQ(line.Caption, QString::fromUtf8(c.Caption)) << c.Line;
        EXPECT_EQ(line.Accessory, c.Accessory) << c.Line;
    }
}

// ---------------------------------------------------------------------------------------
// Data grid

TEST(ListMarkupTest, GridLinesSplitIntoCells)
{
    // Cells are not trimmed: the spaces around the commas and the sort marks are left for later
    // steps.
    EXPECT_EQ(SplitGridLine(QStringLiteral("姓名 ^, 年龄 ^v, 拼音, 职位 v ")),
              (QStringList{QStringLiteral("姓名 ^"), QStringLiteral(" 年龄 ^v"), QStringLiteral(" 拼音"),
                           QStringLiteral(" 职位 v ")}));
    EXPECT_EQ(SplitGridLine(QStringLiteral("甲，乙")), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    // The written \r becomes a single line feed in a cell, in either case of the letter, whereas
    // the site map makes a carriage return and line feed of it.
    EXPECT_EQ(SplitGridLine(QStringLiteral("a\\rb,c\\Rd")),
              (QStringList{QStringLiteral("a\nb"), QStringLiteral("c\nd")}));
    // Spaces around the braces are allowed, but both braces must be there and nothing else may
    // stand outside them.
    EXPECT_TRUE(IsGridColumnLine(QStringLiteral(" {4,2R} ")));
    EXPECT_TRUE(IsGridColumnLine(QStringLiteral("{4,2R,4R,4C,2C}")));
    EXPECT_FALSE(IsGridColumnLine(QStringLiteral("{4,2R")));
    EXPECT_FALSE(IsGridColumnLine(QStringLiteral("x{4}")));
}

TEST(ListMarkupTest, GridHeaderSortMarks)
{
    // The two-character marks have to be tried before the single ones, or "^v" would be taken as a
    // plain "v" with "^" left in the text. A capital V counts only next to "^": "X V" keeps its
    // letter.
    const struct {
        const char* Text;
        const char* Rest;
        TGridSortMark Mark;
    } cases[] = {
        {"年龄 ^v", "年龄 ", GsBoth},
        {"年龄 v^", "年龄 ", GsBoth},
        {"A ^V", "A ", GsBoth},
        {"职位 v", "职位 ", GsDown},
        {"姓名 ^", "姓名 ", GsUp},
        {"X V", "X V", GsNone},
        {"v", "", GsDown},
        {"^", "", GsUp},
        {"名字", "名字", GsNone},
        {"", "", GsNone},
    };
    for (const auto& c : cases) {
        // A fresh, changeable string for each row, because TakeGridSortMark cuts the mark out of
        // its argument.
        QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(TakeGridSortMark(text), c.Mark) << c.Text;
        EXPECT_EQ(text, QString::fromUtf8(c.Rest)) << c.Text;
    }
}

TEST(ListMarkupTest, GridCellMarks)
{
    EXPECT_EQ(GridCellMark(QStringLiteral("[]")), CmCheck);
    EXPECT_EQ(GridCellMark(QStringLiteral("[x]")), CmChecked);
    EXPECT_EQ(GridCellMark(QStringLiteral("[X]")), CmChecked);
    EXPECT_EQ(GridCellMark(QStringLiteral("()")), CmRadio);
    EXPECT_EQ(GridCellMark(QStringLiteral("(O)")), CmRadioSelected);
    // Only the exact forms count; a space between the brackets makes it ordinary text.
    EXPECT_EQ(GridCellMark(QStringLiteral("[ ]")), CmNone);
    EXPECT_EQ(GridCellMark(QStringLiteral(":)")), CmNone);
}

TEST(ListMarkupTest, GridColumnLineGivesWeightsAlignmentsAndWidths)
{
    const QList<int> measured{80, 40, 60, 70, 30};
    const TGridColumns columns = ParseGridColumns(QStringLiteral("{4,2R,4R,4C,2C}"), measured, 400);
    // The weights add up to 16, and Scale holds percentages: 4 / 16 is 25 and 2 / 16 is 12.5.
    EXPECT_EQ(columns.Scale, (QList<double>{25, 12.5, 25, 25, 12.5}));
    EXPECT_EQ(
        columns.Align,
        (QStringList{QString(), QStringLiteral("R"), QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("C")}));
    // No weight is 0, so no column keeps its measured width and the whole width is shared out.
    EXPECT_EQ(columns.LockCellWidth, 0);
    // The sum of the measured widths: 80 + 40 + 60 + 70 + 30.
    EXPECT_EQ(columns.TextMeasureWidth, 280);
    QList<int> widths;
    for (int k = 0; k < 5; ++k)
        widths << GridColumnWidth(columns, measured, k, 400, 0);
    EXPECT_EQ(widths, (QList<int>{100, 50, 100, 100, 50}));
    // The last argument is taken off the width before sharing: 25 percent of 400 - 14 is 96.5,
    // which gives 96.
    EXPECT_EQ(GridColumnWidth(columns, measured, 0, 400, 14), 96);
    // An index past the last column gives 0 and must not read beyond the lists.
    EXPECT_EQ(GridColumnWidth(columns, measured, 5, 400, 0), 0);
}

TEST(ListMarkupTest, GridColumnLineCases)
{
    const QList<int> measured{50, 30, 20};
    // 0 keeps the measured width, the missing third entry too; the 1 takes the rest.
    TGridColumns columns = ParseGridColumns(QStringLiteral("{0,1}"), measured, 300);
    EXPECT_EQ(columns.Scale, (QList<double>{0, 100, 0}));
    // The measured widths of the two columns that keep theirs, 50 + 20; the weighted column gets
    // 300 - 70 = 230.
    EXPECT_EQ(columns.LockCellWidth, 70);
    EXPECT_EQ(GridColumnWidth(columns, measured, 0, 300, 0), 50);
    EXPECT_EQ(GridColumnWidth(columns, measured, 1, 300, 0), 230);
    EXPECT_EQ(GridColumnWidth(columns, measured, 2, 300, 0), 20);
    // 2.5 is no integer: weight 0 but not subtracted from the shared width.
    columns = ParseGridColumns(QStringLiteral("{2.5,1,0}"), measured, 300);
    EXPECT_EQ(columns.Scale, (QList<double>{0, 100, 0}));
    EXPECT_EQ(columns.LockCellWidth, 20);
    EXPECT_EQ(GridColumnWidth(columns, measured, 0, 300, 0), 50);
    EXPECT_EQ(GridColumnWidth(columns, measured, 1, 300, 0), 280);
    // No column line: shares in proportion to the measured widths.
    columns = ParseGridColumns(QString(), measured, 300);
    EXPECT_EQ(columns.Scale, (QList<double>{50, 30, 20}));
    // The measured widths add up to 100, so they are the percentages themselves, and 30 percent of
    // 300 is 90.
    EXPECT_EQ(GridColumnWidth(columns, measured, 1, 300, 0), 90);
    // Nothing measured: equal shares.
    columns = ParseGridColumns(QString(), QList<int>{0, 0, 0, 0}, 200.4);
    EXPECT_EQ(columns.Scale, (QList<double>{25, 25, 25, 25}));
    // With measured widths adding up to 0, this comes from the given width, without its fraction.
    EXPECT_EQ(columns.TextMeasureWidth, 200);
    // Full-width commas, entries beyond the columns ignored, letters dropped.
    columns = ParseGridColumns(QStringLiteral("{1l，1c，9,9}"), QList<int>{10, 10}, 100);
    // Only the first two weights are added up, 1 + 1; the nines would otherwise shrink both
    // shares.
    EXPECT_EQ(columns.Scale, (QList<double>{50, 50}));
    EXPECT_EQ(columns.Align, (QStringList{QStringLiteral("l"), QStringLiteral("c")}));
    // Weights of exactly 100 stay as written.
    columns = ParseGridColumns(QStringLiteral("{30,70}"), QList<int>{10, 10}, 100);
    EXPECT_EQ(columns.Scale, (QList<double>{30, 70}));
    // Weights of both signs that nearly cancel out: shares far beyond any page stay in range.
    columns = ParseGridColumns(QStringLiteral("{2147483647,-2147483646}"), QList<int>{10, 10}, 400);
    // The weights add up to 1, so the unlimited width would be 2147483647 * 400, far too large for
    // a 32-bit int. The limit is applied on both sides, and the sign is kept.
    EXPECT_EQ(GridColumnWidth(columns, QList<int>{10, 10}, 0, 400, 0), 1000000);
    EXPECT_EQ(GridColumnWidth(columns, QList<int>{10, 10}, 1, 400, 0), -1000000);
}

} // namespace
