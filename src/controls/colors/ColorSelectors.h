#pragma once
// The swatch grids of the colour drop-down. Each grid is made of cells (TColorBlock) that
// report a release as a choice and an entered cell as a hovered colour:
// - TColorSelector: the fixed grid of 248 colours (six 6 x 6 blocks of the web-safe
//   colours, a column of 12 primaries and greys, a row of 20 greys);
// - TRecentColorSelector: a row of the last 20 colours chosen (the caller's list);
// - TFavColorSelector: up to 24 favourite colours in two rows (the caller's list) with an
//   add button after the last one and a remove flag on the hovered cell.
// The grids work on system colours (TColor, no alpha); a cell may carry an alpha of its
// own (0..1), or -1 for none.

#include <QList>
#include <QPointer>
#include <QWidget>

#include "foundation/core/ColorValue.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/UXSpeedButton.h"

class TColorSelectorBase;
class TUxColorBox;
class QLabel;

// Sender, the colour, its alpha (0..1; -1: the receiver keeps its own alpha) and whether
// the mouse caused it.
using TColorChangeEvent = std::function<void(QObject* Sender, TColor AColor, float AAlpha, bool IsCauseByMouse)>;

class TColorBlock : public QWidget {
    Q_OBJECT
public:
    // 14 x 14, black, no alpha of its own.
    explicit TColorBlock(TColorSelectorBase* AMaster);

    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    float Alpha() const { return FAlpha; }
    void SetAlpha(float AValue);
    bool Selected() const { return FSelected; }
    // Stores the state; selecting deselects the other cells of the grid. With ANotify the
    // grid takes the cell's colour and reports it through its OnChanged.
    void Select(bool AValue, bool ANotify, bool AByMouse);
    bool Hovered() const { return FHovered; }
    TColorSelectorBase* ColorSelector() const { return FMaster; }
    // The colour drawn, with the cell's alpha (opaque when it has none).
    TAlphaColor FillColor() const;

    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& ASize);

protected:
    friend class TColorSelectorBase;
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

    TColorSelectorBase* FMaster;
    TColor FColor = 0;
    float FAlpha = -1;
    bool FSelected = false;
    bool FHovered = false;
};

// A favourite's cell: a remove flag shows while it is hovered; releasing the mouse on the
// flag fires OnRemoveColorBlock.
class TAdvColorBlock : public TColorBlock {
    Q_OBJECT
public:
    explicit TAdvColorBlock(TColorSelectorBase* AMaster);
    ~TAdvColorBlock() override;

    QWidget* RemoveButton() const { return FRemoveFlag; }
    TNotifyEvent OnRemoveColorBlock;

protected:
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void PlaceFlag();
    // Hides the flag unless the pointer is over the cell or the flag.
    void CheckFlag();

    QPointer<QWidget> FRemoveFlag;
};

class TColorSelectorBase : public QWidget {
    Q_OBJECT
public:
    explicit TColorSelectorBase(QWidget* AOwner = nullptr);
    ~TColorSelectorBase() override;

    const QList<TColorBlock*>& Items() const { return FItems; }
    TColor Color() const { return FColor; }
    // Stores the colour and selects the first cell of exactly that colour (not reported);
    // without one the selection stays.
    void SetColor(TColor AValue);
    TAlphaColor HoveredColor() const { return FHoveredColor; }
    // Stores the colour and fires OnHovered (alpha -1: the receiver keeps its own).
    virtual void SetHoveredColor(TAlphaColor AValue);

    TColorChangeEvent OnChanged;
    TColorChangeEvent OnHovered;

protected:
    friend class TColorBlock;
    virtual void CreateBlocks() {}
    // Removes and frees every cell (later, as one of them may be handling an event).
    void ClearBlocks();
    TColorBlock* AddBlock(TColorBlock* ABlock, int AX, int AY, TColor AColor);

    QList<TColorBlock*> FItems;
    TColor FColor = 0;
    TAlphaColor FHoveredColor = 0;
};

// The fixed grid, 262 x 180.
class TColorSelector : public TColorSelectorBase {
    Q_OBJECT
public:
    explicit TColorSelector(QWidget* AOwner = nullptr);

protected:
    void CreateBlocks() override;
};

// A grid of the caller's colours. The list is not owned: the grid adds and removes
// entries in place and never frees it.
class TUsefulColorSelector : public TColorSelectorBase {
    Q_OBJECT
public:
    explicit TUsefulColorSelector(QWidget* AOwner = nullptr);

    QList<TColorValue>* Colors() const { return FColors; }
    // Takes the list (nullptr: none) and rebuilds the cells.
    void SetColors(QList<TColorValue>* AValue);
    // The box whose colour the add button adds.
    TUxColorBox* ComboColorBox() const { return FComboColorBox; }
    void SetComboColorBox(TUxColorBox* AValue) { FComboColorBox = AValue; }
    // Reports the hovered colour's own alpha.
    void SetHoveredColor(TAlphaColor AValue) override;
    virtual void RebuildBlocks() {}

protected:
    void CreateBlocks() override { RebuildBlocks(); }

    int FColorBlockSize = 20;
    int FColorsColMaxlCount = 12;
    QList<TColorValue>* FColors = nullptr;
    QPointer<TUxColorBox> FComboColorBox;
};

class TFavColorSelector;

// The favourites' add button: a bordered button with the plus picture.
class TFavoriteAddButton : public TUXSpeedButton {
    Q_OBJECT
public:
    explicit TFavoriteAddButton(TFavColorSelector* APanel);

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TFavColorSelector* FPanel;
};

// Up to 24 favourite colours, 20 x 20 cells in two rows of 12.
class TFavColorSelector : public TUsefulColorSelector {
    Q_OBJECT
public:
    static constexpr int MaxColors = 24;
    explicit TFavColorSelector(QWidget* AOwner = nullptr);

    TFavoriteAddButton* AddButton() const { return FAddButton; }
    void RebuildBlocks() override;
    // Appends the box's current colour (solid) while fewer than 24 cells exist.
    void AddCurrentColor();
    // Deletes the list entry at the index and rebuilds.
    void RemoveColor(int AIndex);

private:
    TFavoriteAddButton* FAddButton = nullptr;
};

// The row of the last 20 colours chosen: 14 x 14 cells, 262 x 16.
class TRecentColorSelector : public TUsefulColorSelector {
    Q_OBJECT
public:
    static constexpr int MaxColors = 20;
    explicit TRecentColorSelector(QWidget* AOwner = nullptr);

    void RebuildBlocks() override;
    // Puts the colour's RGB, opaque, first in the list: an entry of the same RGB (any
    // alpha) moves; a full list drops its last entry. Nothing without a list.
    void AddRecentColor(TAlphaColor AColor);
};
