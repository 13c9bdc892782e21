/*
 * Turns lines of component text into plain values: tree row types and depths, menu parts, table
 * accessories, grid cells and marks. Two parts need their calls in order. BuildSiteMapTree makes
 * the tree that LayoutSiteMap then fills with sizes and slots while it returns the totals.
 * ParseGridColumns turns the column line and the measured widths into weights, which
 * GridColumnWidth resolves to pixels for a given grid width. Nothing is remembered between calls;
 * results travel in the return value or in an argument that is changed.
 */
#include "components/kinds/lists/ListMarkup.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"

// =======================================================================================
// Tree rows

QString ParseNodeText(const QString& ALine, TNodeData& AData)
{
    // The caller may reuse AData from line to line, so it starts as a file at depth 0. "..[+]Docs"
    // then counts two dots, becomes NtExpansion at the plus, stops after the closing bracket and
    // returns "Docs".
    AData.Reset();
    bool inBracket = false;
    bool typed = false;
    qsizetype pos = 0;
    while (pos < ALine.size()) {
        const QChar c = ALine.at(pos);
        if (c == QLatin1Char('[')) {
            inBracket = true;
            ++pos;
        } else if (c == QLatin1Char('.')) {
            ++AData.FHierarchy;
            ++pos;
        } else if (c == QLatin1Char('+')) {
            ++pos;
            // Outside a bracket the plus is eaten and ends the markup; the type stays the NtFile
            // that Reset set.
            if (!inBracket)
                break;
            AData.FNodeType = NtExpansion;
            typed = true;
        } else if (c == QLatin1Char('-')) {
            ++pos;
            if (!inBracket) {
                AData.FNodeType = NtFile;
                break;
            }
            AData.FNodeType = NtClose;
            typed = true;
        } else if (c == QLatin1Char(']')) {
            // Reset also drops the dots counted so far: "..[]a" is a file at depth 0 with the
            // caption "a".
            if (!inBracket || !typed)
                AData.Reset();
            ++pos;
            break;
        } else {
            // The first ordinary character is left unread, since pos is where the caption begins.
            // Dots after it belong to the caption, as in "a.b".
            break;
        }
    }
    return ALine.mid(pos);
}

// =======================================================================================
// Site map

QString SiteMapErrorMessage()
{
    return QStringLiteral(
        "哦嗬，出错了！\r\n\r\n站点地图的节点配置不正确，你应该像这样配置:\r\n\r\n首页\r\n-公司\r\n-产品...");
}

QString SiteMapErrorLinkTitle()
{
    return QStringLiteral("链接");
}

namespace {

void MakeSiteMapErrorNode(TSiteMapTree& ATree)
{
    // Nodes owns the nodes and the links between them are raw pointers, so the whole list goes at
    // once and no link is left dangling. MaxLevel returns to 0 with it, because LayoutSiteMap
    // sizes its level heights by that value.
    ATree.Nodes.clear();
    ATree.MaxLevel = 0;
    ATree.IsError = true;
    ATree.Captions = QStringList{SiteMapErrorMessage()};
    ATree.Nodes.push_back(std::make_unique<TVantNode>(SiteMapErrorMessage(), 0, 0));
}

// Every node takes the nodes one level deeper that follow it before the next node at its
// own level or above.
void TryBuildAbstractTree(TSiteMapTree& ATree)
{
    for (size_t i = 0; i < ATree.Nodes.size(); ++i) {
        TVantNode* node = ATree.Nodes[i].get();
        // For the levels 0, 1, 2, 1 node 0 takes nodes 1 and 3 and passes over node 2; node 1
        // takes node 2 and stops at node 3. Of two possible parents the earlier one stops at the
        // later, so no node gets two.
        for (size_t j = i + 1; j < ATree.Nodes.size(); ++j) {
            TVantNode* next = ATree.Nodes[j].get();
            if (next->FLevel <= node->FLevel)
                break;
            if (next->FLevel == node->FLevel + 1)
                node->AddChild(next);
        }
    }
}

bool CheckSiteMapTree(const TSiteMapTree& ATree)
{
    // Index 0 is skipped because the root has no parent. A level 0 line further down, or a level
    // skipped on the way as in 0, 2, 1, leaves a node without a parent and fails here.
    for (size_t i = 1; i < ATree.Nodes.size(); ++i)
        if (!ATree.Nodes[i]->FParenNode)
            return false;
    return true;
}

qreal MeasureSiteMapNode(TVantNode* ANode, const std::function<qreal(const QString&)>& AWidth, qreal ALineHeight)
{
    QString text = ANode->FText;
    // With one form of line break each break counts once and no carriage return is measured as
    // part of a line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, std::ceil(AWidth(line)));
    ANode->FTextWidth = textWidth;
    ANode->FTextHeight = lines.size() * std::ceil(ALineHeight);
    const qreal boxWidth = textWidth + 40 > 80 ? textWidth + 40 : 80;
    const qreal boxHeight = RoundHalfEven<double>(std::max(ANode->FTextHeight + 20, qreal(50)));
    ANode->FBoxSize = QSizeF(boxWidth, boxHeight);
    qreal childrenWidth = 0;
    for (TVantNode* child : ANode->FChildItems)
        childrenWidth += MeasureSiteMapNode(child, AWidth, ALineHeight);
    // The children are measured first, so the slot can take the larger of their sum and the node's
    // own box: two children of 80 under a box of 140 need 160. The recursion is as deep as the
    // tree, which BuildSiteMapTree keeps below SiteMapMaxLevels.
    ANode->FSlotWidth = childrenWidth > boxWidth ? childrenWidth : boxWidth;
    return ANode->FSlotWidth;
}

void PlaceSiteMapChildren(TVantNode* ANode)
{
    // Needs the slot widths and the node's own left edge, so a parent is placed before its
    // children. They are packed to the left here; CorrectSiteMapNode shares out the spare room.
    qreal left = ANode->FSlotLeft;
    for (TVantNode* child : ANode->FChildItems) {
        child->FSlotLeft = left;
        left += child->FSlotWidth;
        PlaceSiteMapChildren(child);
    }
}

void ShiftSiteMapSubtree(TVantNode* ANode, qreal ADelta)
{
    // Slot edges are absolute, so moving a node means moving everything below it by the same
    // amount.
    ANode->FSlotLeft += ADelta;
    for (TVantNode* child : ANode->FChildItems)
        ShiftSiteMapSubtree(child, ADelta);
}

void CorrectSiteMapNode(TVantNode* ANode)
{
    if (!ANode->FChildItems.isEmpty()) {
        const TVantNode* first = ANode->FChildItems.first();
        const TVantNode* last = ANode->FChildItems.last();
        // Taken once, before a child moves. A slot of 200 over children spanning 160 shifts each
        // of them by 20, which leaves equal room on both sides.
        const qreal span = last->FSlotLeft + last->FSlotWidth - first->FSlotLeft;
        if (ANode->FSlotWidth > span)
            for (TVantNode* child : ANode->FChildItems)
                ShiftSiteMapSubtree(child, (ANode->FSlotWidth - span) / 2);
    }
    for (TVantNode* child : ANode->FChildItems)
        CorrectSiteMapNode(child);
}

} // namespace

TSiteMapTree BuildSiteMapTree(const QStringList& ALines)
{
    TSiteMapTree tree;
    QList<bool> levels;
    int roots = 0;
    for (int i = 0; i < ALines.size(); ++i) {
        QString text = ALines[i];
        int level = 0;
        // Only the leading signs count: "--a-b" is "a-b" at level 2.
        while (level < text.size() && text.at(level) == QLatin1Char('-'))
            ++level;
        text.remove(0, level);
        text.replace(QLatin1String("\\r"), QLatin1String("\r\n"));
        if (text.isEmpty())
            text = QStringLiteral(" ");
        if (level == 0)
            ++roots;
        tree.MaxLevel = std::max(tree.MaxLevel, level);
        // A level past the limit is already an error through MaxLevel, so it needs no flag, and a
        // line of very many minus signs cannot make this list grow with it.
        if (level < SiteMapMaxLevels) {
            if (levels.size() <= level)
                levels.resize(level + 1, false);
            levels[level] = true;
        }
        tree.Captions << text;
        tree.Nodes.push_back(std::make_unique<TVantNode>(text, i, level));
    }
    // Levels that were only stepped over stay false: lines at 0 and 2 give true, false, true and
    // are refused. An empty text is refused by its root count of 0.
    const bool allLevels = std::all_of(levels.cbegin(), levels.cend(), [](bool AIn) { return AIn; });
    if (roots != 1 || tree.MaxLevel >= SiteMapMaxLevels || !allLevels) {
        MakeSiteMapErrorNode(tree);
        return tree;
    }
    // The tests above ignore the order of the lines; parents show it, but only once the links are
    // built, so the check comes after. On the single error node the second build adds no link.
    TryBuildAbstractTree(tree);
    if (!CheckSiteMapTree(tree)) {
        MakeSiteMapErrorNode(tree);
        TryBuildAbstractTree(tree);
    }
    return tree;
}

TSiteMapLayout LayoutSiteMap(TSiteMapTree& ATree, const std::function<qreal(const QString&)>& AWidth, qreal ALineHeight)
{
    TSiteMapLayout layout;
    TVantNode* root = ATree.Root();
    if (!root)
        return layout;
    // Widths come up from the leaves, positions go down from the root, and then children are
    // centred; each step reads what the one before it wrote.
    const qreal total = MeasureSiteMapNode(root, AWidth, ALineHeight);
    root->FSlotLeft = 0;
    PlaceSiteMapChildren(root);
    CorrectSiteMapNode(root);
    layout.LevelHeights = QList<qreal>(ATree.MaxLevel + 1, 0);
    for (const auto& node : ATree.Nodes)
        layout.LevelHeights[node->FLevel] = std::max(layout.LevelHeights[node->FLevel], node->FBoxSize.height());
    for (qreal height : layout.LevelHeights)
        layout.Height += height;
    // Gaps lie only between levels: three levels 50 high give 150 + 2 * 50 = 250.
    layout.Height += SiteMapLevelGap * ATree.MaxLevel;
    layout.Width = total - 20;
    return layout;
}

// =======================================================================================
// Menu lines

bool IsMenuSeparator(const QString& ALine)
{
    const QString line = ALine.trimmed();
    if (line.isEmpty())
        return true;
    // One sign must fill the whole line. "-=-" is no separator, and ParseMenuLine reads it as a
    // disabled item captioned "=".
    const auto onlyOf = [&line](QChar AChar) {
        return std::all_of(line.cbegin(), line.cend(), [AChar](QChar AIn) { return AIn == AChar; });
    };
    return onlyOf(QLatin1Char('-')) || onlyOf(QLatin1Char('='));
}

TMenuLine ParseMenuLine(const QString& ALine)
{
    TMenuLine result;
    // Must come before the disabled test, which "--" would pass too.
    if (IsMenuSeparator(ALine)) {
        result.Kind = MlSeparator;
        return result;
    }
    // The caption is taken whole, so a comma or a ">" inside a disabled line stays in it.
    if (ALine.size() >= 2 && ALine.startsWith(QLatin1Char('-')) && ALine.endsWith(QLatin1Char('-'))) {
        result.Kind = MlDisabled;
        result.Caption = ALine.mid(1, ALine.size() - 2);
        return result;
    }
    QString text = ALine;
    if (text.startsWith(QLatin1String("o "), Qt::CaseInsensitive)) {
        result.IsRadio = true;
        text.remove(0, 2);
    } else if (text.startsWith(QLatin1String("x "), Qt::CaseInsensitive)) {
        result.IsCheck = true;
        text.remove(0, 2);
    }
    // Cut before the comma is looked for, or the sign would end up in the shortcut: "o
    // Open,Ctrl+O>" gives a radio item "Open" with the shortcut "Ctrl+O" and a submenu.
    if (text.endsWith(QLatin1Char('>'))) {
        result.HasSubmenu = true;
        text.chop(1);
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        // A comma in first place is kept as the caption, so that it is not empty: ",X" gives ","
        // and the shortcut "X".
        result.Caption = text.left(std::max<qsizetype>(comma, 1));
        result.Shortcut = text.mid(comma + 1);
    } else {
        result.Caption = text;
    }
    return result;
}

// =======================================================================================
// Table view accessories

TTableViewLine SplitTableViewLine(const QString& ALine)
{
    static const struct {
        const char* Suffix;
        TTableAccessory Accessory;
    } suffixes[] = {{"->", TaGt},     {"-p", TaDocEmpty},      {"-n", TaPencil},   {"-+", TaPlus},
                    {"-f", TaFolder}, {"-r", TaRightTriangle}, {"-v", TaCheckMark}};
    TTableViewLine result{ALine, TaNone};
    if (ALine.size() < 2)
        return result;
    const QString tail = ALine.right(2);
    // "Files-f" gives "Files" with TaFolder; a line that is nothing but a suffix gives an empty
    // caption.
    for (const auto& suffix : suffixes)
        if (tail.compare(QLatin1String(suffix.Suffix), Qt::CaseInsensitive) == 0) {
            result.Caption = ALine.left(ALine.size() - 2);
            result.Accessory = suffix.Accessory;
            break;
        }
    return result;
}

// =======================================================================================
// Data grid

QStringList SplitGridLine(const QString& ALine)
{
    QString line = ALine;
    line.replace(QLatin1String("\\r"), QLatin1String("\n"));
    line.replace(QLatin1String("\\R"), QLatin1String("\n"));
    QStringList cells;
    DelimiteText(cells, 1, line);
    return cells;
}

bool IsGridColumnLine(const QString& ALine)
{
    const QString line = ALine.trimmed();
    return line.startsWith(QLatin1Char('{')) && line.endsWith(QLatin1Char('}'));
}

TGridSortMark TakeGridSortMark(QString& AText)
{
    // The double mark is tested first, since "^v" also ends in "v" and would otherwise count as
    // down, leaving the "^" in the text.
    const QString lastTwo = AText.right(2).toLower();
    if (AText.size() >= 2 && (lastTwo == QLatin1String("^v") || lastTwo == QLatin1String("v^"))) {
        AText.chop(2);
        return GsBoth;
    }
    if (AText.endsWith(QLatin1Char('^'))) {
        AText.chop(1);
        return GsUp;
    }
    if (AText.endsWith(QLatin1Char('v'))) {
        AText.chop(1);
        return GsDown;
    }
    return GsNone;
}

TGridCellMark GridCellMark(const QString& AText)
{
    // The whole text must be the mark; with more text beside it, as in "[x] done", the cell is
    // plain text.
    const QString text = AText.toLower();
    if (text == QLatin1String("[]"))
        return CmCheck;
    if (text == QLatin1String("[x]"))
        return CmChecked;
    if (text == QLatin1String("()"))
        return CmRadio;
    if (text == QLatin1String("(o)"))
        return CmRadioSelected;
    return CmNone;
}

TGridColumns ParseGridColumns(const QString& AColumnLine, const QList<int>& AMeasuredWidths, double AWidth)
{
    const int columnCount = static_cast<int>(AMeasuredWidths.size());
    TGridColumns result;
    result.Scale = QList<double>(columnCount, 0);
    result.Align = QStringList(columnCount, QString());
    if (!AColumnLine.isEmpty()) {
        QString line = AColumnLine;
        line.remove(QLatin1Char('{'));
        line.remove(QLatin1Char('}'));
        line.replace(QChar(0xFF0C), QLatin1Char(','));
        QStringList entries;
        DelimiteText(entries, 1, line);
        for (int k = 0; k < entries.size() && k < columnCount; ++k) {
            QString entry = entries[k];
            // The letter is read before all letters are stripped for the number: "2R" gives the
            // alignment "R" and the weight 2.
            if (!entry.isEmpty() && QStringLiteral("CLRclr").contains(entry.back()))
                result.Align[k] = entry.back();
            entry.removeIf([](QChar AChar) { return AChar.isLetter() || AChar == QLatin1Char(','); });
            entry = entry.trimmed();
            if (entry.isEmpty())
                entry = QStringLiteral("0");
            bool isInteger = false;
            const int weight = entry.toInt(&isInteger);
            // A column of weight 0 keeps its measured width, which is therefore taken off the room
            // that the weighted columns share.
            if (isInteger && weight == 0)
                result.LockCellWidth += AMeasuredWidths[k];
            result.Scale[k] = isInteger ? weight : 0;
        }
        // Columns beyond the last entry have weight 0 and are locked in the same way.
        for (int k = static_cast<int>(entries.size()); k < columnCount; ++k)
            result.LockCellWidth += AMeasuredWidths[k];
    } else {
        result.LockCellWidth = 0;
    }
    for (int width : AMeasuredWidths)
        result.TextMeasureWidth += width;
    double sum = 0;
    for (double weight : result.Scale)
        sum += weight;
    // Scales the weights to percent: 4, 2, 4, 4, 2 add up to 16 and become 25, 12.5, 25, 25, 12.5.
    if (sum != 0 && sum != 100) {
        for (double& weight : result.Scale)
            weight = weight * 100 / sum;
    } else if (sum == 0) {
        // Without usable weights all columns share the full width, so nothing stays locked. They
        // share it equally if nothing was measured, otherwise in proportion: widths of 30 and 70
        // become 30 and 70 percent.
        result.LockCellWidth = 0;
        if (result.TextMeasureWidth == 0) {
            result.TextMeasureWidth = RoundHalfEven(AWidth);
            for (double& weight : result.Scale)
                weight = 100.0 / columnCount;
        } else {
            for (int k = 0; k < columnCount; ++k)
                result.Scale[k] = AMeasuredWidths[k] * 100.0 / result.TextMeasureWidth;
        }
    }
    return result;
}

namespace {

// No column is wider than this either way.
constexpr double GridMaxColumnWidth = 1e6;

} // namespace

int GridColumnWidth(const TGridColumns& AColumns, const QList<int>& AMeasuredWidths, int AIndex, double AWidth,
                    double AScrollBarWidth)
{
    // The index must fit both lists, which are empty until the grid has been measured.
    if (AIndex < 0 || AIndex >= AColumns.Scale.size() || AIndex >= AMeasuredWidths.size())
        return 0;
    const double weight = AColumns.Scale[AIndex];
    if (weight == 0)
        return AMeasuredWidths[AIndex];
    // Weights of both signs can make a share of any size: kept to what a page can hold.
    const double width = (AWidth - AColumns.LockCellWidth - AScrollBarWidth) * weight / 100;
    // A grid 400 wide with 50 locked and a bar of 14 gives a weight of 25 a width of 336 * 25 /
    // 100 = 84. The limits apply before rounding, so the value fits an int.
    return RoundHalfEven(std::isfinite(width) ? std::clamp(width, -GridMaxColumnWidth, GridMaxColumnWidth) : 0.0);
}
