/*
 * Lays out the grids' colour cells and passes mouse events on them to the grid's owner. A release
 * on a cell goes through Select, which moves the selection, writes the grid's colour and fires
 * OnChanged; entering or leaving a cell goes through SetHoveredColor to OnHovered. The fixed grid
 * makes its cells in its constructor, while the favourites and recent colours discard theirs and
 * make new ones from the caller's list at each rebuild. A cell reaches into its grid through
 * FMaster, which is null once the cell has been discarded and waits for deletion.
 */
#include "controls/colors/ColorSelectors.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/colors/UxColorBox.h"
#include "foundation/core/Rounding.h"

namespace {

// The remove flag of a favourite's cell: the picture at its natural size. It lives in the
// grid's parent (when there is one) so that it may stand out above the grid's top edge.
class TColorRemoveFlag : public QWidget {
public:
    explicit TColorRemoveFlag(QWidget* AParent) : QWidget(AParent)
    {
        FPicture = ColorBoxPicture(QStringLiteral("color_box_delete"));
        // Without a picture nothing is painted, but a 10 x 10 area still takes the mouse.
        resize(FPicture.isNull() ? QSize(10, 10) : FPicture.size());
        setCursor(Qt::PointingHandCursor);
        hide();
    }
    bool Hovered = false;
    std::function<void()> OnLeave;
    std::function<void()> OnRelease;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, FPicture);
    }
    void enterEvent(QEnterEvent*) override { Hovered = true; }
    void leaveEvent(QEvent*) override
    {
        Hovered = false;
        if (OnLeave)
            OnLeave();
    }
    // Accepting the press makes the flag the mouse grabber, so the release comes here too; an
    // ignored press would go on to the parent.
    void mousePressEvent(QMouseEvent* AEvent) override { AEvent->accept(); }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        // The grab delivers the release even when the pointer has left the flag, so the position
        // test lets the user cancel by dragging off.
        if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnRelease)
            OnRelease();
    }

private:
    QImage FPicture;
};

} // namespace

// ---- TColorBlock ----

TColorBlock::TColorBlock(TColorSelectorBase* AMaster) : QWidget(AMaster), FMaster(AMaster)
{
    resize(14, 14);
    setFocusPolicy(Qt::StrongFocus);
}

void TColorBlock::SetColor(TColor AValue)
{
    FColor = AValue;
    update();
}

void TColorBlock::SetAlpha(float AValue)
{
    FAlpha = AValue;
    update();
}

TAlphaColor TColorBlock::FillColor() const
{
    return Color2AlphaColor(FColor, FAlpha == -1 ? 1.0 : FAlpha);
}

// Callers that only mirror a colour pass ANotify false, which leaves FColor and OnChanged alone; a
// mouse release passes true.
void TColorBlock::Select(bool AValue, bool ANotify, bool AByMouse)
{
    FSelected = AValue;
    if (AValue && FMaster) {
        for (TColorBlock* other : FMaster->FItems)
            if (other != this && other->FSelected) {
                other->FSelected = false;
                other->update();
            }
    }
    update();
    if (ANotify && FMaster) {
        // The grid's colour without looking for the first cell of that colour: the cell
        // released stays the one selected.
        FMaster->FColor = FColor;
        // Fired last, with the selection and FColor already in place, so a handler may read the
        // grid or rebuild it. A cell without an alpha of its own passes -1.
        if (FMaster->OnChanged)
            FMaster->OnChanged(FMaster, FColor, FAlpha, AByMouse);
    }
}

QImage TColorBlock::MakeScreenshotWithNotScenceScale()
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShot(&paintable);
}

QImage TColorBlock::MakeScreenshotScaleSize(const QSizeF& ASize)
{
    TWidgetPaintable paintable(this);
    // The helper takes scale factors, not a size: a cell 14 wide asked for a width of 28 gives
    // 2.0. qMax keeps an empty widget from dividing by zero.
    return MakeControlScreenShotScaled(&paintable,
                                       QSizeF(ASize.width() / qMax(1, width()), ASize.height() / qMax(1, height())));
}

void TColorBlock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF cell(rect());
    // The chessboard goes under the colour and shows through a translucent fill; an opaque cell
    // would cover it.
    if (FAlpha != -1 && FAlpha < 1)
        p.fillRect(cell, ColorChessBrush());
    p.fillRect(cell, QColor::fromRgba(FillColor()));
    p.setBrush(Qt::NoBrush);
    if (FSelected || FHovered) {
        // The inner ring is black on light fills and white on dark ones, so that it stands out
        // from the cell's own colour.
        p.setPen(QPen(IsLightColor(FillColor()) ? Qt::black : Qt::white, 1));
        p.drawRect(cell.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    p.setPen(QPen(Qt::white, 1));
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels: in a 14 x 14 cell the
    // frame runs from 0.5 to 13.5 and nothing is clipped.
    p.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
}

void TColorBlock::enterEvent(QEnterEvent*)
{
    FHovered = true;
    update();
    if (FMaster)
        FMaster->SetHoveredColor(Color2AlphaColor(FColor, FAlpha == -1 ? 1.0 : FAlpha));
}

void TColorBlock::leaveEvent(QEvent*)
{
    FHovered = false;
    update();
    // With no cell under the pointer the hovered colour falls back to the grid's chosen colour,
    // made opaque.
    if (FMaster)
        FMaster->SetHoveredColor(Color2AlphaColor(FMaster->Color(), 1.0));
}

void TColorBlock::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    AEvent->accept();
}

void TColorBlock::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        Select(true, true, true);
}

// ---- TAdvColorBlock ----

TAdvColorBlock::TAdvColorBlock(TColorSelectorBase* AMaster) : TColorBlock(AMaster)
{
    auto* flag = new TColorRemoveFlag(AMaster->parentWidget() ? AMaster->parentWidget() : AMaster);
    // Queued, because the pointer may be moving back onto the cell, whose enter event arrives
    // after this leave. With the cell as context, the call is dropped if the cell is deleted
    // first.
    flag->OnLeave = [this] {
        QMetaObject::invokeMethod(
            this, [this] { CheckFlag(); }, Qt::QueuedConnection);
    };
    // The listener may rebuild the grid from here: ClearBlocks defers the deletion, so the cell
    // and this flag outlive the running release handler.
    flag->OnRelease = [this] {
        if (OnRemoveColorBlock)
            OnRemoveColorBlock(this);
    };
    FRemoveFlag = flag;
}

TAdvColorBlock::~TAdvColorBlock()
{
    // The flag is not a child of the cell, so the cell has to free it. If the flag's parent was
    // destroyed first, the QPointer is null and the delete does nothing.
    delete FRemoveFlag.data();
}

void TAdvColorBlock::PlaceFlag()
{
    if (!FRemoveFlag || !FMaster)
        return;
    // The flag's parent may be the grid's parent: the grid can have been put elsewhere
    // since the cell was made.
    QWidget* host = FMaster->parentWidget() ? FMaster->parentWidget() : FMaster;
    if (FRemoveFlag->parentWidget() != host)
        FRemoveFlag->setParent(host);
    // The flag stands out 2 pixels to the right of the cell and 4 above it: a flag 10 wide on a
    // cell 20 wide starts at x = 12 and ends at 22.
    const QPoint at(width() - FRemoveFlag->width() + 2, -4);
    FRemoveFlag->move(mapTo(host, at));
}

void TAdvColorBlock::enterEvent(QEnterEvent* AEvent)
{
    TColorBlock::enterEvent(AEvent);
    // Rows of favourites are 19 apart but the cells are 20 high, so the hovered cell is lifted
    // above the neighbour it overlaps.
    raise();
    if (FRemoveFlag && FMaster) {
        // Placed before it is shown, because a change of parent in PlaceFlag hides the widget.
        PlaceFlag();
        FRemoveFlag->show();
        FRemoveFlag->raise();
    }
}

void TAdvColorBlock::leaveEvent(QEvent* AEvent)
{
    TColorBlock::leaveEvent(AEvent);
    // The pointer may have gone onto the flag: its enter comes right after this leave.
    QMetaObject::invokeMethod(
        this, [this] { CheckFlag(); }, Qt::QueuedConnection);
}

void TAdvColorBlock::moveEvent(QMoveEvent* AEvent)
{
    TColorBlock::moveEvent(AEvent);
    // As a widget of the grid or the grid's parent, the flag does not follow the cell by itself;
    // hideEvent has to hide it for the same reason.
    if (FRemoveFlag && FRemoveFlag->isVisible())
        PlaceFlag();
}

void TAdvColorBlock::hideEvent(QHideEvent* AEvent)
{
    TColorBlock::hideEvent(AEvent);
    if (FRemoveFlag)
        FRemoveFlag->hide();
}

void TAdvColorBlock::CheckFlag()
{
    auto* flag = static_cast<TColorRemoveFlag*>(FRemoveFlag.data());
    if (flag && !FHovered && !flag->Hovered)
        flag->hide();
}

// ---- TColorSelectorBase ----

TColorSelectorBase::TColorSelectorBase(QWidget* AOwner) : QWidget(AOwner)
{
}

TColorSelectorBase::~TColorSelectorBase()
{
    // The cells first, while the grid is still whole (a favourite's cell frees its flag).
    const QList<TColorBlock*> items = FItems;
    // The list is emptied before the cells are deleted, so that FItems holds no pointer to a freed
    // cell.
    FItems.clear();
    qDeleteAll(items);
}

void TColorSelectorBase::SetColor(TColor AValue)
{
    FColor = AValue;
    for (TColorBlock* block : FItems)
        if (block->Color() == AValue) {
            // Alpha plays no part in the match: of two favourites with the same RGB the earlier
            // one is selected.
            block->Select(true, false, false);
            break;
        }
}

void TColorSelectorBase::SetHoveredColor(TAlphaColor AValue)
{
    FHoveredColor = AValue;
    if (OnHovered)
        OnHovered(this, AlphaColor2Color(AValue), -1, true);
}

void TColorSelectorBase::ClearBlocks()
{
    for (TColorBlock* block : FItems) {
        // Deletion waits for the event loop, so the old cell is hidden now to keep it from showing
        // among its replacements.
        block->hide();
        // Events that still reach the discarded cell find no grid and change nothing in it.
        block->FMaster = nullptr;
        block->deleteLater();
    }
    FItems.clear();
}

TColorBlock* TColorSelectorBase::AddBlock(TColorBlock* ABlock, int AX, int AY, TColor AColor)
{
    ABlock->move(AX, AY);
    ABlock->SetColor(AColor);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly,
    // as happens on a rebuild.
    ABlock->show();
    // The order of adding matters: in the list grids a cell's index here is also its entry's index
    // in FColors, which RemoveColor relies on.
    FItems.append(ABlock);
    return ABlock;
}

// ---- TColorSelector ----

TColorSelector::TColorSelector(QWidget* AOwner) : TColorSelectorBase(AOwner)
{
    resize(262, 180);
    CreateBlocks();
}

void TColorSelector::CreateBlocks()
{
    // Red is fixed per block, green grows by column and blue by row. Block 4 starts at (104, 78);
    // its cell c = 3, r = 2 lies at (143, 104) with the colour (204, 153, 102). Cells 14 wide at
    // steps of 13 share a border line. The blocks come first in FItems, so SetColor picks their
    // cell for a colour repeated in the column or the grey row.
    for (int b = 0; b < 6; ++b) {
        const int left = 26 + 78 * (b % 3);
        const int top = 78 * (b / 3);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                AddBlock(new TColorBlock(this), left + 13 * c, top + 13 * r, Rgb(51 * b, 51 * c, 51 * r));
    }
    static const TColor column[12] = {Rgb(0, 0, 0),          Rgb(0x33, 0x33, 0x33), Rgb(0x66, 0x66, 0x66),
                                      Rgb(0x99, 0x99, 0x99), Rgb(0xCC, 0xCC, 0xCC), Rgb(0xFF, 0xFF, 0xFF),
                                      Rgb(0, 0, 0xFF),       Rgb(0, 0xFF, 0),       Rgb(0xFF, 0, 0),
                                      Rgb(0, 0xFF, 0xFF),    Rgb(0xFF, 0xFF, 0),    Rgb(0xFF, 0, 0xFF)};
    for (int k = 0; k < 12; ++k)
        AddBlock(new TColorBlock(this), 0, 13 * k, column[k]);
    for (int k = 0; k < 20; ++k) {
        // Dividing by 19 makes the 20 steps run from exactly 0 to exactly 255; k = 1 gives 13.42,
        // hence 13.
        const int grey = RoundHalfEven(255.0 * k / 19.0);
        AddBlock(new TColorBlock(this), 13 * k, 166, Rgb(grey, grey, grey));
    }
}

// ---- TUsefulColorSelector ----

TUsefulColorSelector::TUsefulColorSelector(QWidget* AOwner) : TColorSelectorBase(AOwner)
{
    resize(262, 40);
}

void TUsefulColorSelector::SetColors(QList<TColorValue>* AValue)
{
    // The pointer is kept, so the list must live until another call replaces it. Changes made to
    // it elsewhere show after the next RebuildBlocks.
    FColors = AValue;
    RebuildBlocks();
}

void TUsefulColorSelector::SetHoveredColor(TAlphaColor AValue)
{
    FHoveredColor = AValue;
    if (OnHovered)
        OnHovered(this, AlphaColor2Color(AValue), qAlpha(AValue) / 255.0f, true);
}

// ---- TFavoriteAddButton ----

TFavoriteAddButton::TFavoriteAddButton(TFavColorSelector* APanel) : TUXSpeedButton(APanel), FPanel(APanel)
{
    resize(19, 19);
    const QImage plus = ColorBoxPicture(QStringLiteral("color_box_plus"));
    SetBitmap(plus);
    if (!plus.isNull())
        SetBitmapSize(plus.width());
    SetBorderVisible(true);
}

void TFavoriteAddButton::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const bool inside = AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
    // The base class finishes with the release first, because AddCurrentColor rebuilds the grid
    // and so moves or hides this very button.
    TUXSpeedButton::mouseReleaseEvent(AEvent);
    if (inside && FPanel)
        FPanel->AddCurrentColor();
}

// ---- TFavColorSelector ----

TFavColorSelector::TFavColorSelector(QWidget* AOwner) : TUsefulColorSelector(AOwner)
{
    FColorBlockSize = 20;
    FColorsColMaxlCount = 12;
    // Needed before CreateBlocks, whose rebuild already uses the button. CreateBlocks is called
    // here and not in the base constructor, where the virtual call would not yet reach this
    // class's RebuildBlocks.
    FAddButton = new TFavoriteAddButton(this);
    CreateBlocks();
}

void TFavColorSelector::RebuildBlocks()
{
    ClearBlocks();
    if (!FColors) {
        FAddButton->hide();
        return;
    }
    int x = 0, y = 0;
    // Entries beyond the limit stay in the list without a cell.
    const int count = std::min<int>(FColors->size(), MaxColors);
    for (int n = 1; n <= count; ++n) {
        const TColorValue& entry = (*FColors)[n - 1];
        // Steps of 22 across and 19 down: the 14th entry (n = 14) gets x = 22 and y = 21.
        x = 22 * ((n - 1) % FColorsColMaxlCount);
        y = 2 + 19 * ((n - 1) / FColorsColMaxlCount);
        auto* block = new TAdvColorBlock(this);
        block->resize(FColorBlockSize, FColorBlockSize);
        block->SetAlpha(qAlpha(entry.Color) / 255.0f);
        // The index is looked up at the moment of removal; a cell no longer in FItems gives -1,
        // which RemoveColor ignores.
        block->OnRemoveColorBlock = [this](QObject* ASender) {
            RemoveColor(FItems.indexOf(static_cast<TColorBlock*>(ASender)));
        };
        AddBlock(block, x, y, AlphaColor2Color(entry.Color));
    }
    // The button follows the last cell or starts a new row after a full one: 5 colours put it at
    // (111, 3), 12 at (0, 22), 13 at (23, 22).
    if (count == 0)
        FAddButton->move(0, 0);
    else if (count % FColorsColMaxlCount == 0)
        FAddButton->move(0, y + 20);
    else
        FAddButton->move(x + 23, y + 1);
    FAddButton->setVisible(count < MaxColors);
    // The button is older than the new cells and would otherwise lie beneath them.
    FAddButton->raise();
    // New cells start unselected, so the selection is restored from the stored colour.
    SetColor(FColor);
}

void TFavColorSelector::AddCurrentColor()
{
    if (!FColors || FItems.size() >= MaxColors)
        return;
    TColorValue value;
    // The box supplies its colour with its alpha; without a box, or once it is destroyed, the
    // grid's own colour is added as opaque. Duplicates are accepted.
    value.Color = FComboColorBox ? FComboColorBox->Color() : Color2AlphaColor(FColor, 1.0);
    value.FillKind = FtSolid;
    FColors->append(value);
    RebuildBlocks();
}

void TFavColorSelector::RemoveColor(int AIndex)
{
    if (!FColors || AIndex < 0 || AIndex >= FColors->size())
        return;
    FColors->removeAt(AIndex);
    // When the list holds more than 24 entries, the rebuild brings the next one into view.
    RebuildBlocks();
}

// ---- TRecentColorSelector ----

TRecentColorSelector::TRecentColorSelector(QWidget* AOwner) : TUsefulColorSelector(AOwner)
{
    resize(262, 16);
    // Set before CreateBlocks, as the rebuild limits its cells by this value.
    FColorsColMaxlCount = MaxColors;
    FColorBlockSize = 14;
    CreateBlocks();
}

void TRecentColorSelector::RebuildBlocks()
{
    ClearBlocks();
    if (!FColors)
        return;
    const int count = std::min<int>(FColors->size(), FColorsColMaxlCount);
    for (int k = 0; k < count; ++k) {
        const TColorValue& entry = (*FColors)[k];
        auto* block = new TColorBlock(this);
        block->resize(FColorBlockSize, FColorBlockSize);
        // Entries carry an alpha, so choosing a recent colour reports that alpha and not -1; for
        // those stored by AddRecentColor it is 1.
        block->SetAlpha(qAlpha(entry.Color) / 255.0f);
        AddBlock(block, 13 * k, 2, AlphaColor2Color(entry.Color));
    }
    SetColor(FColor);
}

void TRecentColorSelector::AddRecentColor(TAlphaColor AColor)
{
    if (!FColors)
        return;
    const TAlphaColor rgb = AColor & 0x00FFFFFFu;
    const qsizetype before = FColors->size();
    FColors->removeIf([rgb](const TColorValue& AEntry) { return (AEntry.Color & 0x00FFFFFFu) == rgb; });
    // An unchanged size means the colour is new and needs room: 20 entries are cut to 19 before
    // the prepend. A removed entry has already left its place free.
    if (FColors->size() == before)
        while (FColors->size() >= MaxColors)
            FColors->removeLast();
    TColorValue value;
    // The alpha passed in is dropped: 0x80FF0000 is stored as 0xFFFF0000.
    value.Color = 0xFF000000u | rgb;
    value.FillKind = FtSolid;
    FColors->prepend(value);
    RebuildBlocks();
}
