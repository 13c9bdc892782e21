/*
 * Implements a vertical stack of collapsible items, each a clickable bar over a content area that
 * holds arbitrary widgets. A click on a bar flips its state, the item fits its height to it, and
 * the accordion then stacks its items again and tells its own listener. Heights are worked out
 * from the inside out, from content to item to accordion, while widths are handed down from the
 * accordion. Sizes are set explicitly at each level, because a hidden widget gets no resize event
 * until it is shown.
 */
#include "editor/proppanels/UxAccordion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Margins are kept as a dynamic property under this name, so a plain QWidget can carry them
// without a subclass.
const char* const KAccordionMarginsProperty = "vantCtrlMargins";
constexpr TAlphaColor KAccordionBarTextColor = 0xFF1A1A1Au;
constexpr TAlphaColor KAccordionSeparatorColor = 0xFFB9B9B9u;

QColor AccordionColorOf(TAlphaColor AColor)
{
    return QColor::fromRgba(AColor);
}

} // namespace

void SetCtrlMargins(QWidget* AControl, const QMargins& AMargins)
{
    if (AControl)
        AControl->setProperty(KAccordionMarginsProperty, QVariant::fromValue(AMargins));
}

// A null control, or one that was never given margins, counts as having zero margins.
QMargins CtrlMargins(const QWidget* AControl)
{
    const QVariant value = AControl ? AControl->property(KAccordionMarginsProperty) : QVariant();
    return value.isValid() ? value.value<QMargins>() : QMargins();
}

// =======================================================================================
// the bar

TUxAccordionItemBar::TUxAccordionItemBar(QWidget* AOwner) : QWidget(AOwner)
{
    setCursor(Qt::PointingHandCursor);
}

void TUxAccordionItemBar::SetTitle(const QString& AValue)
{
    FTitle = AValue;
    update();
}

// Changes and repaints the state without notifying; Toggle is the path that calls OnExpandChange,
// so code can set the state without setting off a new layout.
void TUxAccordionItemBar::SetIsExpand(bool AValue)
{
    FIsExpand = AValue;
    update();
}

void TUxAccordionItemBar::Toggle()
{
    SetIsExpand(!FIsExpand);
    if (OnExpandChange)
        OnExpandChange(this);
}

void TUxAccordionItemBar::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    if (FIsDoubleClickSwitchItem && AEvent->button() == Qt::LeftButton)
        Toggle();
}

void TUxAccordionItemBar::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // Accepting keeps the click from travelling on to the parent widgets.
    AEvent->accept();
    if (!FIsDoubleClickSwitchItem && AEvent->button() == Qt::LeftButton &&
        rect().contains(AEvent->position().toPoint()))
        Toggle();
}

void TUxAccordionItemBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal h = height();
    // The marker spans x from 4 to 9, so the title starts at 9 + 8 = 17. In a bar 30 high its top
    // is at 25 / 2 = 12.5, which centres it.
    const QRectF marker(4, std::round(h - 5) / 2, 5, 5);

    QFont font = this->font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(AccordionColorOf(KAccordionBarTextColor));
    const QRectF titleRect(marker.right() + 8, 0, std::max<qreal>(0, width() - marker.right() - 8), h);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FTitle);

    QPainterPath triangle;
    // Expanded, the triangle fills the lower right half of the marker; collapsed, it points right
    // and reaches one pixel beyond the marker at top and bottom.
    if (FIsExpand) {
        triangle.moveTo(marker.right(), marker.top());
        triangle.lineTo(marker.right(), marker.bottom());
        triangle.lineTo(marker.left(), marker.bottom());
    } else {
        triangle.moveTo(marker.left(), marker.top() - 1);
        triangle.lineTo(marker.right(), marker.top() + marker.height() / 2);
        triangle.lineTo(marker.left(), marker.bottom() + 1);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, AccordionColorOf(KAccordionBarTextColor));
}

// =======================================================================================
// the content

TUxAccordionItemContent::TUxAccordionItemContent(QWidget* AOwner) : QWidget(AOwner)
{
}

// Sets the height from the visible children and their margins. Hidden children add no height but
// still bring in the padding; with no children the height is 0. With a padding of 4 above and
// below, one row 20 high with margins of 2 gives 20 + 4 + 8 = 32, and 8 once that row is hidden.
void TUxAccordionItemContent::ReCalcLayout()
{
    int height = 0;
    bool any = false;
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // Child windows such as popups have a place of their own on screen and take no part in the
        // stack.
        if (!control || control->isWindow())
            continue;
        any = true;
        if (control->isHidden())
            continue;
        const QMargins margins = CtrlMargins(control);
        height += control->height() + margins.top() + margins.bottom();
    }
    if (any)
        height += FPadding.top() + FPadding.bottom();
    resize(width(), height);
    // Called outright, since resize sends no event when the size is unchanged or the widget is
    // hidden.
    PlaceChildren();
}

// Stacks the visible children in the order they were added, keeping their heights and stretching
// them to the width between padding and margins.
void TUxAccordionItemContent::PlaceChildren()
{
    int y = FPadding.top();
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || control->isHidden())
            continue;
        const QMargins margins = CtrlMargins(control);
        y += margins.top();
        const int left = FPadding.left() + margins.left();
        const int w = std::max(0, width() - left - FPadding.right() - margins.right());
        control->setGeometry(left, y, w, control->height());
        y += control->height() + margins.bottom();
    }
}

void TUxAccordionItemContent::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    PlaceChildren();
}

// =======================================================================================
// the item

TUxAccordionItem::TUxAccordionItem(QWidget* AOwner)
    : QWidget(AOwner), FBar(new TUxAccordionItemBar(this)), FContent(new TUxAccordionItemContent(this))
{
    FBar->setGeometry(0, 0, width(), KBarHeight);
    FContent->setGeometry(0, KBarHeight, width(), 0);
    // The item takes its new height first, so the accordion's handler measures the right one.
    FBar->OnExpandChange = [this](QObject*) {
        FitToState();
        if (OnExpandChange)
            OnExpandChange(this);
    };
    resize(width(), KBarHeight);
}

void TUxAccordionItem::SetIsExpand(bool AValue)
{
    FBar->SetIsExpand(AValue);
    FitToState();
}

void TUxAccordionItem::SetIsLast(bool AValue)
{
    if (FIsLast == AValue)
        return;
    FIsLast = AValue;
    update();
}

void TUxAccordionItem::SetItemHeight(bool AAuto, int AHeight)
{
    if (!AAuto)
        FContent->resize(FContent->width(), AHeight);
    resize(width(), AHeight + KBarHeight);
}

void TUxAccordionItem::ReCalcHeight()
{
    // A hidden widget gets its resize events only when shown: the parts are placed here.
    FContent->resize(width(), FContent->height());
    FContent->ReCalcLayout();
    FitToState();
}

void TUxAccordionItem::FitToState()
{
    // Collapsing shortens only the item. The content keeps its height and is clipped by the item,
    // so expanding again needs no new measurement.
    resize(width(), IsExpand() ? KBarHeight + FContent->height() : KBarHeight);
    LayoutParts();
}

void TUxAccordionItem::LayoutParts()
{
    FBar->setGeometry(0, 0, width(), KBarHeight);
    FContent->setGeometry(0, KBarHeight, width(), FContent->height());
}

// The control is added without measuring anything; ReCalcHeight, or the accordion's ReCalcLayout,
// has to follow before the item's height accounts for it.
void TUxAccordionItem::AddControl(QWidget* AControl)
{
    if (!AControl)
        return;
    AControl->setParent(FContent);
    // Qt hides a widget when its parent changes, so it must be shown again.
    AControl->show();
}

void TUxAccordionItem::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutParts();
}

void TUxAccordionItem::paintEvent(QPaintEvent*)
{
    if (FIsLast)
        return;
    QPainter painter(this);
    painter.setPen(QPen(AccordionColorOf(KAccordionSeparatorColor), 1));
    // The half puts the one-pixel line on the middle of a pixel row: an item 30 high gives
    // floor(28.5) + 0.5 = 28.5.
    const qreal y = std::floor(height() - 1.5) + 0.5;
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

// =======================================================================================
// the accordion

TUxAccordion::TUxAccordion(QWidget* AOwner) : QWidget(AOwner)
{
    resize(200, height());
}

// Places the new item under the existing children. When adding several, pass false for
// ARelayoutNow and call ReCalcLayout once at the end.
TUxAccordionItem* TUxAccordion::AddAccordionItem(const QString& AID, bool ARelayoutNow)
{
    // Summed before the item is created, which as a child would otherwise count itself.
    int y = 0;
    for (QObject* child : children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            y += control->height();
    auto* item = new TUxAccordionItem(this);
    FItems.append(item);
    item->ID = AID;
    item->SetTitle(AID);
    item->SetIsDoubleClickSwitchItem(FIsDoubleClickSwitchItem);
    item->setGeometry(0, y, width(), item->height());
    item->OnExpandChange = [this, item](QObject*) { ItemExpandChanged(item); };
    item->show();
    if (ARelayoutNow)
        ReCalcLayout();
    return item;
}

void TUxAccordion::ReCalcLayout()
{
    int y = 0;
    for (int i = 0; i < FItems.size(); ++i) {
        TUxAccordionItem* item = FItems.at(i);
        // The width goes in first, because ReCalcHeight passes it down to the content; only then
        // is the height final and the item can be placed.
        item->resize(width(), item->height());
        item->ReCalcHeight();
        const QMargins margins = CtrlMargins(item);
        y += margins.top();
        item->setGeometry(0, y, width(), item->height());
        y += item->height() + margins.bottom();
        item->SetIsLast(i == FItems.size() - 1);
    }
    int total = 0;
    for (const TUxAccordionItem* item : std::as_const(FItems))
        total += item->height();
    resize(width(), total);
}

void TUxAccordion::ItemExpandChanged(TUxAccordionItem* AItem)
{
    // Laid out before the listener is told, so it sees the final sizes.
    ReCalcLayout();
    update();
    if (OnExpandChange)
        OnExpandChange(this, AItem->IsExpand(), AItem);
}

void TUxAccordion::SetItemAutoHeight(bool AValue)
{
    FItemAutoHeight = AValue;
    for (TUxAccordionItem* item : std::as_const(FItems))
        item->SetItemHeight(FItemAutoHeight, FItemHeight);
}

void TUxAccordion::SetItemHeight(int AValue)
{
    FItemHeight = AValue;
    for (TUxAccordionItem* item : std::as_const(FItems))
        item->SetItemHeight(FItemAutoHeight, FItemHeight);
}

void TUxAccordion::SetIsDoubleClickSwitchItem(bool AValue)
{
    // Remembered so that items added later start with the same setting.
    FIsDoubleClickSwitchItem = AValue;
    for (TUxAccordionItem* item : std::as_const(FItems))
        item->SetIsDoubleClickSwitchItem(AValue);
}

void TUxAccordion::SetFillColor(TAlphaColor AValue)
{
    FFillColor = AValue;
    update();
}

void TUxAccordion::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AccordionColorOf(FFillColor));
}

void TUxAccordion::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // ReCalcLayout ends by changing this widget's height; reacting to width alone keeps that from
    // causing more work here.
    if (AEvent->size().width() == AEvent->oldSize().width())
        return;
    for (TUxAccordionItem* item : std::as_const(FItems)) {
        item->resize(width(), item->height());
        // A hidden item would not get its resize event yet, so its parts are placed directly.
        item->LayoutParts();
    }
}
