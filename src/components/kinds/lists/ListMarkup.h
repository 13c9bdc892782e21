#pragma once
// The small line markups of the kinds laid out from their text, each read by a pure routine
// (no canvas, no component): the tree's depth dots and folder brackets, the site map's
// leading minus signs and the one tree they must form (with its boxes laid out level by
// level), the menu's line classes, the table view's accessory suffixes and the data grid's
// cells, sort marks, check and radio marks and its closing column line of weights and
// alignments.

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------------------
// Tree rows

enum TNodeType { NtNone, NtExpansion, NtClose, NtFile };

// The parse result of one tree line: its kind of row and its depth (0 for the top level).
class TNodeData {
public:
    TNodeType NodeType() const { return FNodeType; }
    int Hierarchy() const { return FHierarchy; }
    void Reset()
    {
        FNodeType = NtFile;
        FHierarchy = 0;
    }

    TNodeType FNodeType = NtFile;
    int FHierarchy = 0;
};

// Reads the markup at the start of a tree line into AData and returns the caption (the
// text after the markup): dots count the depth, "[+]" is a collapsed and "[-]" an expanded
// folder, a sign outside brackets ends the markup, a bracket closed without a sign starts
// again from a file at depth 0.
QString ParseNodeText(const QString& ALine, TNodeData& AData);

// ---------------------------------------------------------------------------------------
// Site map

// One box of the site map: the node of one text line, its children in text order.
class TVantNode {
public:
    TVantNode(const QString& AText, int AIndex, int ALevel) : FLevel(ALevel), FIndex(AIndex), FText(AText) {}

    const QList<TVantNode*>& Items() const { return FChildItems; }
    int Level() const { return FLevel; }
    int Index() const { return FIndex; }
    TVantNode* Parent() const { return FParenNode; }
    const QString& Text() const { return FText; }
    void AddChild(TVantNode* ANode)
    {
        FChildItems.append(ANode);
        ANode->FParenNode = this;
    }

    QList<TVantNode*> FChildItems;
    int FLevel = 0;
    int FIndex = 0;
    TVantNode* FParenNode = nullptr;
    QString FText;
    // The box: only its size counts.
    QSizeF FBoxSize;
    // The slot of the node's subtree: its left edge and width; the box's top once drawn.
    qreal FSlotLeft = 0;
    qreal FSlotWidth = 0;
    qreal FSlotTop = 0;
    qreal FTextWidth = 0;
    qreal FTextHeight = 0;
};

// The deepest site map that is still drawn: a deeper text shows the error box.
constexpr int SiteMapMaxLevels = 1000;
// The box shown for a text that forms no single tree, and the title of its link.
QString SiteMapErrorMessage();
QString SiteMapErrorLinkTitle();

// The nodes of a site map text, one per line in line order (or the single error node), the
// first of them the root.
struct TSiteMapTree {
    std::vector<std::unique_ptr<TVantNode>> Nodes;
    int MaxLevel = 0;
    bool IsError = false;
    // The captions of the lines (leading minus signs dropped, a written backslash-r turned
    // into a line break, an empty one a single space); the error message alone on error.
    QStringList Captions;
    TVantNode* Root() const { return Nodes.empty() ? nullptr : Nodes.front().get(); }
};

// Builds the tree of the text lines: exactly one line without a minus sign, every level
// from 0 to the deepest present, every line a child of the nearest line one level less deep
// above it; otherwise the error node.
TSiteMapTree BuildSiteMapTree(const QStringList& ALines);

// The measured layout of a site map.
struct TSiteMapLayout {
    QList<qreal> LevelHeights;
    qreal Width = 0;
    qreal Height = 0;
};

// The gap between two levels of boxes.
constexpr qreal SiteMapLevelGap = 50;

// Measures every box (AWidth gives a line's width, ALineHeight the height of one line),
// places the slots of the subtrees side by side under their parents with parents wider
// than their children centred over them, and returns the level heights and the size.
TSiteMapLayout LayoutSiteMap(TSiteMapTree& ATree, const std::function<qreal(const QString&)>& AWidth,
                             qreal ALineHeight);

// ---------------------------------------------------------------------------------------
// Menu lines

enum TMenuLineKind { MlSeparator, MlDisabled, MlNormal };

struct TMenuLine {
    TMenuLineKind Kind = MlNormal;
    QString Caption;
    QString Shortcut;
    bool IsRadio = false;
    bool IsCheck = false;
    bool HasSubmenu = false;
};

// Empty, only "-" or only "=" (after trimming).
bool IsMenuSeparator(const QString& ALine);
TMenuLine ParseMenuLine(const QString& ALine);

// ---------------------------------------------------------------------------------------
// Table view accessories

enum TTableAccessory { TaNone, TaGt, TaDocEmpty, TaPencil, TaPlus, TaFolder, TaRightTriangle, TaCheckMark };

struct TTableViewLine {
    QString Caption;
    TTableAccessory Accessory = TaNone;
};

// Cuts one of the two-character suffixes "->", "-p", "-n", "-+", "-f", "-r" and "-v" (any
// case) off the end of the line; a space before it stays in the caption.
TTableViewLine SplitTableViewLine(const QString& ALine);

// ---------------------------------------------------------------------------------------
// Data grid

// The cells of one grid line: a written backslash-r (or -R) becomes a line break, the line
// is cut at commas (at full-width commas when it holds no comma).
QStringList SplitGridLine(const QString& ALine);
// The trimmed line is enclosed in braces.
bool IsGridColumnLine(const QString& ALine);

enum TGridSortMark { GsNone, GsUp, GsDown, GsBoth };
// Cuts a trailing sort mark off a header text: "^v" or "v^" (any case) both, "^" up, a
// lower-case "v" down.
TGridSortMark TakeGridSortMark(QString& AText);

enum TGridCellMark { CmNone, CmCheck, CmChecked, CmRadio, CmRadioSelected };
// "[]", "[x]", "()" and "(o)" (any case) of a trimmed cell text.
TGridCellMark GridCellMark(const QString& AText);

// The columns' weights (percent; 0 keeps the measured width) and alignment letters.
struct TGridColumns {
    QList<double> Scale;
    QStringList Align;
    int LockCellWidth = 0;
    int TextMeasureWidth = 0;
};

// Reads the column line (empty when there is none) over the measured column widths;
// AWidth is the grid's width, used when nothing was measured.
TGridColumns ParseGridColumns(const QString& AColumnLine, const QList<int>& AMeasuredWidths, double AWidth);
// The width of column AIndex in a grid AWidth wide with AScrollBarWidth taken by the bar.
int GridColumnWidth(const TGridColumns& AColumns, const QList<int>& AMeasuredWidths, int AIndex, double AWidth,
                    double AScrollBarWidth);
