/*
 * Builds a row of tabs from a comma-separated text and draws them in one of three styles. Each tab
 * passes hover and clicks to its bar, which keeps the selection and calls the handlers; when
 * painting, a tab reads style, colours and radius back from the bar. In tsButton and tsFlat the
 * tabs share the width equally. In tsOld, OldLayout places them from FStartIndex on and, when they
 * don't fit, shows two scroll arrows and a menu of all tabs.
 */
#include "controls/tabs/UxTabButtons.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "foundation/forms/UXSpeedButton.h"

namespace {

QColor Rgba(TAlphaColor AColor)
{
    // Keeps the colour's alpha, which QColor's constructor from a QRgb would drop.
    return QColor::fromRgba(AColor);
}

// A rectangle whose chosen corners are rounded.
QPainterPath CornerPath(const QRectF& ARect, qreal ARadius, bool ATopLeft, bool ATopRight, bool ABottomRight,
                        bool ABottomLeft)
{
    // At most half the shorter side, so that two arcs on one side can't overlap: radius 20 in a
    // 40x30 rectangle becomes 15.
    const qreal r = std::max<qreal>(0, std::min({ARadius, ARect.width() / 2, ARect.height() / 2}));
    QPainterPath path;
    const qreal tl = ATopLeft ? r : 0, tr = ATopRight ? r : 0, br = ABottomRight ? r : 0, bl = ABottomLeft ? r : 0;
    // Runs clockwise from the top side. Qt counts angles counter-clockwise from three o'clock, so
    // an arc from 90 by -90 goes from the top of its circle to the right, where the next side
    // starts.
    path.moveTo(ARect.left() + tl, ARect.top());
    path.lineTo(ARect.right() - tr, ARect.top());
    if (tr > 0)
        path.arcTo(QRectF(ARect.right() - 2 * tr, ARect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(ARect.right(), ARect.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(ARect.right() - 2 * br, ARect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(ARect.left() + bl, ARect.bottom());
    if (bl > 0)
        path.arcTo(QRectF(ARect.left(), ARect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(ARect.left(), ARect.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(ARect.left(), ARect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// The sides of a rectangle that are drawn, each with its corners rounded where both sides
// meeting there are drawn.
QPainterPath SidesPath(const QRectF& ARect, qreal ARadius, bool ATop, bool ARight, bool ABottom, bool ALeft)
{
    const qreal r = std::max<qreal>(0, std::min({ARadius, ARect.width() / 2, ARect.height() / 2}));
    QPainterPath path;
    const QPointF tl = ARect.topLeft(), tr = ARect.topRight(), br = ARect.bottomRight(), bl = ARect.bottomLeft();
    // A corner is rounded only when both of its sides are drawn; otherwise the arc would hang on a
    // missing side.
    const qreal rtl = ATop && ALeft ? r : 0, rtr = ATop && ARight ? r : 0, rbr = ABottom && ARight ? r : 0,
                rbl = ABottom && ALeft ? r : 0;
    if (ATop) {
        path.moveTo(tl.x() + rtl, tl.y());
        path.lineTo(tr.x() - rtr, tr.y());
    }
    if (rtr > 0)
        path.arcTo(QRectF(tr.x() - 2 * r, tr.y(), 2 * r, 2 * r), 90, -90);
    if (ARight) {
        // After an arc the path already stands at this side's start. After a square corner it may
        // not, as the side before can be missing, so it has to be moved there without drawing.
        if (rtr == 0)
            path.moveTo(tr.x(), tr.y());
        path.lineTo(br.x(), br.y() - rbr);
    }
    if (rbr > 0)
        path.arcTo(QRectF(br.x() - 2 * r, br.y() - 2 * r, 2 * r, 2 * r), 0, -90);
    if (ABottom) {
        if (rbr == 0)
            path.moveTo(br.x(), br.y());
        path.lineTo(bl.x() + rbl, bl.y());
    }
    if (rbl > 0)
        path.arcTo(QRectF(bl.x(), bl.y() - 2 * r, 2 * r, 2 * r), 270, -90);
    if (ALeft) {
        if (rbl == 0)
            path.moveTo(bl.x(), bl.y());
        path.lineTo(tl.x(), tl.y() + rtl);
    }
    // The last arc ends where the top side began. The path is not closed, because closing it would
    // draw a line across a side left out.
    if (rtl > 0)
        path.arcTo(QRectF(tl.x(), tl.y(), 2 * r, 2 * r), 180, -90);
    return path;
}

// The arrow of a tsOld button: a triangle pointing left, turned by AAngle degrees.
QImage ArrowPicture(int ASize, qreal AAngle)
{
    QImage picture(ASize, ASize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the centre to the origin and back, so the turn is about the picture's middle. Angles
    // go clockwise: 0 points left, 180 right and 270 down.
    p.translate(ASize / 2.0, ASize / 2.0);
    p.rotate(AAngle);
    p.translate(-ASize / 2.0, -ASize / 2.0);
    const qreal w = ASize, h = ASize;
    // For size 24 the tip is at (8, 12) and the base runs from (16, 6) to (16, 18).
    const QPointF points[3] = {{w / 3, h / 2}, {w - w / 3, h / 4}, {w - w / 3, h - h / 4}};
    p.setPen(Qt::NoPen);
    p.setBrush(Rgba(0xFF404040u));
    p.drawPolygon(points, 3);
    return picture;
}

} // namespace

// =======================================================================================
// TUxTabButton

TUxTabButton::TUxTabButton(TUxTabButtonBar* ABar) : QWidget(ABar), FBar(ABar)
{
    // Makes Qt repaint the tab when the pointer enters or leaves. Painting, hover and clicks all
    // use FBar unchecked, so a tab must have a bar.
    setAttribute(Qt::WA_Hover, true);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
}

void TUxTabButton::SetText(const QString& AValue)
{
    FText = AValue;
    update();
}

void TUxTabButton::SetIcon(const QImage& AValue)
{
    // A deep copy, so the icon does not depend on pixels the caller may own.
    FIcon = AValue.copy();
    update();
}

void TUxTabButton::SetIsIconOnly(bool AValue)
{
    FIsIconOnly = AValue;
    update();
}

void TUxTabButton::SetLabelColor(TAlphaColor AValue)
{
    FLabelColor = AValue;
    update();
}

// Makes the tab as wide as its text plus 20 pixels and keeps its height. OldLayout calls it before
// adding up the widths of tabs that are not monospaced.
void TUxTabButton::ValdateNow()
{
    resize(QFontMetrics(font()).horizontalAdvance(FText) + 20, height());
}

void TUxTabButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TUxTabButtonBar* bar = FBar;
    const QPen stroke(Rgba(bar->BorderColor()), 1);
    const QRectF full(rect());
    // With antialiasing, a 1-pixel pen is sharp only when centred on a pixel, hence the half-pixel
    // inset.
    const QRectF r = full.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = bar->Radius();
    const int count = bar->Count();
    switch (bar->Style()) {
    case TUxTabButtonBarStyle::tsButton: {
        const bool first = FTabIndex == 0;
        // A lone tab counts as first and not as last; "single" then gives it the right-hand
        // corners and side as well.
        const bool last = !first && FTabIndex == count - 1;
        const bool single = count == 1;
        const QPainterPath shape = CornerPath(r, radius, first, last || single, last || single, first);
        p.fillPath(shape, Rgba(FSelected ? bar->SelColor() : bar->Color()));
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        // A single tab shows all four sides.
        p.drawPath(SidesPath(r, first || last ? radius : 0, true, last || single, true, first || single));
        // The dividers are shared out so that each is drawn once. Of four tabs, tabs 1 and 2 draw
        // their left side, tab 2 also its right side, and the last tab leaves its left side out.
        // Of two tabs, tab 0 draws the one divider as its right side.
        if (!first && !last)
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
        if (count >= 2 && FTabIndex == count - 2)
            p.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom()));
        break;
    }
    case TUxTabButtonBarStyle::tsFlat:
        // This style fills no body. The selected tab's 4-pixel bar covers the 1-pixel line at the
        // bottom.
        if (bar->BottomLineVisible())
            p.fillRect(QRectF(0, full.bottom() - 1, full.width(), 1), Rgba(bar->SelColor()));
        if (FSelected)
            p.fillRect(QRectF(0, full.bottom() - 4, full.width(), 4), Rgba(bar->SelColor()));
        break;
    case TUxTabButtonBarStyle::tsOld: {
        const bool top = bar->Direction() == TTabBarDirection::DrTop;
        QRectF body = r;
        // The selected tab reaches over the content's edge, open towards it.
        if (FSelected)
            body = top ? body.adjusted(0, 0, 0, 1) : body.adjusted(0, -1, 0, 0);
        // Selection goes before hover, so a selected tab never takes the hover colour.
        const TAlphaColor fill = FSelected          ? bar->SelColor()
            : FMouseState == TTabMouseState::MsOver ? bar->ItemOverColor()
                                                    : bar->Color();
        // The rounded corners are on the side away from the content. The side facing the content
        // is also left out of the outline below, so the selected tab seems to run into it.
        p.fillPath(CornerPath(body, radius, top, top, !top, !top), Rgba(fill));
        p.setPen(stroke);
        p.drawPath(SidesPath(body, radius, top, true, !top, true));
        break;
    }
    }

    // Without an icon such a tab shows neither picture nor text.
    if (FIsIconOnly) {
        if (!FIcon.isNull()) {
            const QSizeF size = QSizeF(FIcon.size()).scaled(QSizeF(width() - 4, height() - 4), Qt::KeepAspectRatio);
            // Shrinks but never enlarges. In a 40x30 tab a 32x32 icon fits 36x26 as 26x26, while a
            // 16x16 one, scaled up to 26x26 by the fit, goes back to 16x16.
            const QSizeF drawn(std::min(size.width(), qreal(FIcon.width())),
                               std::min(size.height(), qreal(FIcon.height())));
            p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), FIcon);
        }
        return;
    }
    const int margin = bar->Style() == TUxTabButtonBarStyle::tsOld ? 0 : 4;
    const QRect label = rect().adjusted(margin, 0, -margin, 0);
    p.setPen(Rgba(FLabelColor));
    // A caption wider than the label ends in an ellipsis; an 80-pixel tab leaves it 72 pixels, or
    // 80 in tsOld.
    p.drawText(label, Qt::AlignCenter, QFontMetrics(font()).elidedText(FText, Qt::ElideRight, label.width()));
}

void TUxTabButton::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    FBar->TabHover(this, true);
}

void TUxTabButton::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    FBar->TabHover(this, false);
}

void TUxTabButton::mousePressEvent(QMouseEvent* AEvent)
{
    // Pressing another button while the left one is held clears the flag and so cancels the click.
    FPressed = AEvent->button() == Qt::LeftButton;
    AEvent->accept();
}

void TUxTabButton::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const bool click = FPressed && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
    FPressed = false;
    AEvent->accept();
    // Comes last, with the press already cleared, because the handlers it leads to may replace all
    // the tabs, this one included.
    if (click)
        FBar->TabClick(this);
}

// =======================================================================================
// TUxTabButtonBar

TUxTabButtonBar::TUxTabButtonBar(QWidget* AOwner) : QWidget(AOwner)
{
    // SetText divides the current width among the tabs, so the bar needs a size before any layout
    // gives it one.
    resize(240, 30);
}

TUxTabButtonBar::~TUxTabButtonBar()
{
    // The menu is created without a parent, so nothing else deletes it; the tabs and arrow buttons
    // are children of the bar.
    delete FPopupMenu;
}

void TUxTabButtonBar::FreeTabs()
{
    // The selection and the list are emptied first, so that nothing reaches a tab that is about to
    // go.
    FSelItem = nullptr;
    const QList<TUxTabButton*> tabs = FItems;
    FItems.clear();
    // A handler of a tab's own click may give the bar new tabs: the old ones go once the
    // click is over.
    for (TUxTabButton* tab : tabs) {
        // Until the event loop deletes them the old tabs are still children of the bar, and would
        // show among the new ones.
        tab->hide();
        tab->deleteLater();
    }
}

// Replaces all tabs and selects the first, which fires OnSelected with index 0; an empty text
// leaves no tabs and fires nothing.
void TUxTabButtonBar::SetText(const QString& AValue)
{
    FreeTabs();
    FText = AValue;
    // Splitting an empty string would give one empty caption, hence the test. "a,,b" gives three
    // tabs, the middle one without text.
    FButtonStringList = AValue.isEmpty() ? QStringList() : AValue.split(QLatin1Char(','));
    const int count = int(FButtonStringList.size());
    const int w = count > 0 ? width() / count : 0;
    for (int i = 0; i < count; ++i) {
        auto* tab = new TUxTabButton(this);
        tab->FTabIndex = i;
        tab->SetText(FButtonStringList[i]);
        tab->SetLabelColor(FTextColor);
        tab->setGeometry(i * w, 0, w, height());
        // Data goes by position. The provider list stays until the next SetDataProvider, so a text
        // set directly also takes its data from it.
        if (i < FDataProvider.size())
            tab->FData = FDataProvider[i].Data;
        // A child added to a parent that is already visible stays hidden until it is shown.
        tab->show();
        FItems.append(tab);
    }
    FStartIndex = 0;
    OldLayout();
    if (FStyle == TUxTabButtonBarStyle::tsOld)
        RebuildMenu();
    if (!FItems.isEmpty())
        SetSelectedItem(FItems.first());
    update();
}

void TUxTabButtonBar::SetDataProvider(const QList<TItemData>& AValue)
{
    // Must be stored before SetText, which reads the data from it. Captions may hold no comma:
    // "A,B" would become two tabs and shift the data of those after it.
    FDataProvider = AValue;
    QStringList texts;
    for (const TItemData& item : AValue)
        texts << item.Text;
    SetText(texts.join(QLatin1Char(',')));
}

void TUxTabButtonBar::SetSelectedItem(TUxTabButton* AValue)
{
    // Selecting the selected tab again fires no OnSelected.
    if (AValue == FSelItem)
        return;
    FSelItem = AValue;
    for (TUxTabButton* tab : FItems) {
        tab->FSelected = tab == AValue;
        if (tab == AValue)
            tab->SetLabelColor(FTextColor);
        tab->update();
    }
    // In tsOld the bar's own line leaves a gap at the selected tab, so it must be redrawn too.
    update();
    if (OnSelected)
        OnSelected(this, Indexof(AValue));
}

int TUxTabButtonBar::SelectedIndex() const
{
    return FSelItem ? Indexof(FSelItem) : -1;
}

void TUxTabButtonBar::SetSelectedIndex(int AValue)
{
    if (FItems.isEmpty())
        return;
    // Out-of-range indexes go to the nearest tab: of three tabs, 7 selects the last and -1 the
    // first.
    SetSelectedItem(FItems[std::clamp(AValue, 0, int(FItems.size()) - 1)]);
    update();
}

QVariant TUxTabButtonBar::GetItemWithMousePoint(qreal AX, qreal AY) const
{
    if (AY < 0 || AY > height())
        return QVariant();
    // Tabs before FStartIndex are scrolled out and keep an outdated position, so they are not
    // tested. Both edges are excluded: a tab at 80 that is 80 wide answers between 80 and 160. An
    // invalid QVariant means no tab.
    for (int i = std::max(0, FStartIndex); i < FItems.size(); ++i) {
        const TUxTabButton* tab = FItems[i];
        if (tab->x() < AX && AX < tab->x() + tab->width())
            return tab->Data();
    }
    return QVariant();
}

void TUxTabButtonBar::UpdateIcons()
{
    // Pairs icons and tabs by position and ignores a surplus on either side. SetText makes tabs
    // without icons, so this has to run again after it.
    for (int i = 0; i < FItems.size() && i < FIconItems.size(); ++i)
        FItems[i]->SetIcon(FIconItems[i]);
}

void TUxTabButtonBar::SetIsIconOnly(bool AValue)
{
    FIsIconOnly = AValue;
    for (TUxTabButton* tab : FItems)
        tab->SetIsIconOnly(AValue);
}

void TUxTabButtonBar::SetStyle(TUxTabButtonBarStyle AValue)
{
    FStyle = AValue;
    // OldLayout returns at once in the other styles, so this direct call is what removes the arrow
    // buttons when tsOld is left.
    UpdateOldButtons();
    if (FStyle == TUxTabButtonBarStyle::tsOld)
        RebuildMenu();
    OldLayout();
    RepaintTabs();
    update();
}

void TUxTabButtonBar::RepaintTabs()
{
    for (TUxTabButton* tab : FItems)
        tab->update();
}

void TUxTabButtonBar::SetRadius(qreal AValue)
{
    FRadius = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetColor(TAlphaColor AValue)
{
    FColor = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetSelColor(TAlphaColor AValue)
{
    FSelColor = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetBorderColor(TAlphaColor AValue)
{
    FBorderColor = AValue;
    RepaintTabs();
    // The bar itself draws the tsOld line in this colour.
    update();
}

void TUxTabButtonBar::SetBottomLineColor(TAlphaColor AValue)
{
    FBottomLineColor = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetTabLineColor(TAlphaColor AValue)
{
    FTabLineColor = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetSelLineColor(TAlphaColor AValue)
{
    FSelLineColor = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetItemOverColor(TAlphaColor AValue)
{
    FItemOverColor = AValue;
}

void TUxTabButtonBar::SetBackgroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    update();
}

void TUxTabButtonBar::SetTextColor(TAlphaColor AValue)
{
    FTextColor = AValue;
    // Unlike the bar's other colours, this one is copied into each tab, since hovering changes the
    // label of one tab alone; a repaint would not be enough.
    for (TUxTabButton* tab : FItems)
        tab->SetLabelColor(AValue);
}

void TUxTabButtonBar::SetBottomLineVisible(bool AValue)
{
    FBottomLineVisible = AValue;
    RepaintTabs();
}

void TUxTabButtonBar::SetShowAllItems(bool AValue)
{
    FIsShowAllItems = AValue;
    // Has no effect in the other styles; there the value waits until SetStyle changes to tsOld.
    OldLayout();
}

void TUxTabButtonBar::SetMonospaced(bool AValue)
{
    FMonospaced = AValue;
    OldLayout();
}

// Calls the handlers in a fixed order: OnSelected when the selection changes, OnItemClick at every
// click, OnChange only when the tab was not selected before.
void TUxTabButtonBar::TabClick(TUxTabButton* ATab)
{
    // Both are read first, because the handlers may change the selection or replace the tabs. ATab
    // itself lives on, as FreeTabs deletes later.
    const bool wasSelected = ATab == FSelItem;
    const QVariant data = ATab->Data();
    SetSelectedItem(ATab);
    if (OnItemClick)
        OnItemClick(ATab, data);
    if (!wasSelected && OnChange)
        OnChange(this);
}

void TUxTabButtonBar::TabHover(TUxTabButton* ATab, bool AEntered)
{
    if (AEntered) {
        // The selected tab gets no hover look. SetLabelColor also schedules the repaint that shows
        // the new state.
        ATab->FMouseState = ATab->FSelected ? TTabMouseState::MsNone : TTabMouseState::MsOver;
        ATab->SetLabelColor(ATab->FSelected ? FTextColor : FHoverColor);
    } else {
        ATab->FMouseState = TTabMouseState::MsOut;
        ATab->SetLabelColor(FTextColor);
    }
}

void TUxTabButtonBar::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (FStyle == TUxTabButtonBarStyle::tsOld) {
        OldLayout();
        return;
    }
    const int count = int(FItems.size());
    if (count == 0)
        return;
    // Whole pixels only: 240 for 7 tabs gives 34 each and leaves 2 pixels free at the right.
    const int w = width() / count;
    for (int i = 0; i < count; ++i) {
        FItems[i]->setGeometry(i * w, 0, w, height());
        FItems[i]->update();
    }
}

void TUxTabButtonBar::paintEvent(QPaintEvent*)
{
    if (FStyle != TUxTabButtonBarStyle::tsOld || !FSelItem)
        return;
    QPainter p(this);
    p.fillRect(rect(), Rgba(FBackgroundColor));
    p.setPen(QPen(Rgba(FBorderColor), 1));
    // The line runs along the edge facing the content, in the one row that OldLayout keeps free of
    // tabs there.
    const int y = FDirection == TTabBarDirection::DrTop ? height() - 1 : 0;
    // For a selected tab at x = 50 and 60 wide, the line runs from 0 to 50 and from 109 on. When
    // that tab is scrolled out, the line has no gap.
    if (!FSelItem->isHidden()) {
        p.drawLine(QPoint(0, y), QPoint(FSelItem->x(), y));
        p.drawLine(QPoint(FSelItem->x() + FSelItem->width() - 1, y), QPoint(width(), y));
    } else
        p.drawLine(QPoint(0, y), QPoint(width(), y));
}

// ---- tsOld ----

void TUxTabButtonBar::UpdateOldButtons()
{
    if (FStyle != TUxTabButtonBarStyle::tsOld) {
        delete FLeftBtn;
        delete FRightBtn;
        delete FMenuButton;
        FLeftBtn = FRightBtn = FMenuButton = nullptr;
        return;
    }
    // The three buttons are made and deleted together, so this one stands for all.
    if (FLeftBtn)
        return;
    const auto make = [this](const char* AName, qreal AAngle, void (TUxTabButtonBar::*AClick)()) {
        auto* button = new TUXSpeedButton(this);
        button->setObjectName(QLatin1String(AName));
        // OldLayout reads the angle back to draw the arrow at the bar's current height.
        button->setProperty("arrowAngle", AAngle);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, AClick);
        return button;
    };
    FLeftBtn = make("LeftBtn", 0, &TUxTabButtonBar::LeftClick);
    FRightBtn = make("RightBtn", 180, &TUxTabButtonBar::RightClick);
    FMenuButton = make("MenuButton", 270, &TUxTabButtonBar::MenuClick);
}

void TUxTabButtonBar::RebuildMenu()
{
    if (!FPopupMenu)
        FPopupMenu = new QMenu();
    // Clearing also deletes the old actions, and their connections go with them.
    FPopupMenu->clear();
    // One item per tab: its caption, and its data as the item's data.
    for (int k = 0; k < FItems.size(); ++k) {
        QAction* action = FPopupMenu->addAction(FItems[k]->Text());
        action->setData(FItems[k]->Data());
        // Holds the position and not the tab, which may be gone by then; hence the range test.
        connect(action, &QAction::triggered, this, [this, k] {
            if (k >= FItems.size())
                return;
            if (FSelItem != FItems[k])
                SetSelectedItem(FItems[k]);
            // A tab chosen here may be scrolled out, so the row is moved to bring it into view.
            if (FSelItem->isHidden())
                SetStartIndex(k);
        });
    }
}

// Works in three steps: add up the width the tabs want, show or hide the arrow buttons by it, then
// place the tabs in what is left. Needs to run after any change of the tabs, the bar's size or
// FStartIndex.
void TUxTabButtonBar::OldLayout()
{
    if (FStyle != TUxTabButtonBarStyle::tsOld)
        return;
    UpdateOldButtons();
    const int count = int(FItems.size());
    const int h = height();
    qreal x = contentsMargins().left();
    qreal itemWidth = FItemWidth;
    qreal total = 0;
    if (FIsShowAllItems) {
        total = width();
        // The total equals the width, so no arrows appear. Five tabs of 80 in 300 pixels get 60
        // each, which the placing below uses when FMonospaced is set.
        if (count > 0 && width() < count * FItemWidth)
            itemWidth = qreal(width()) / count;
    } else if (FMonospaced)
        total = count * FItemWidth;
    else
        for (TUxTabButton* tab : FItems) {
            tab->ValdateNow();
            // Neighbours overlap by one pixel so that their borders fall together: tabs of 60
            // start at 0, 59 and 118.
            total += tab->width() - 1;
        }
    qreal available = width();
    if (width() >= total) {
        FLeftBtn->hide();
        FRightBtn->hide();
        FMenuButton->hide();
    } else {
        for (TUXSpeedButton* button : {FLeftBtn, FRightBtn, FMenuButton}) {
            button->SetBitmap(ArrowPicture(h, button->property("arrowAngle").toReal()));
            button->SetBitmapSize(h);
        }
        // In a bar of 300x30 the left arrow takes 0 to 30, the right arrow 240 to 270 and the menu
        // 270 to 300. "available" ends as 240, the right limit for the tabs and not their total
        // width.
        FLeftBtn->setGeometry(0, 0, h, h);
        FLeftBtn->show();
        x += h;
        FMenuButton->setGeometry(int(available) - h, 0, h, h);
        FMenuButton->show();
        available -= h;
        FRightBtn->setGeometry(int(available) - h, 0, h, h);
        FRightBtn->show();
        available -= h;
    }
    const bool top = FDirection == TTabBarDirection::DrTop;
    const int y = top ? 2 : 1;
    // With DrTop and a height of 30, the tab covers rows 2 to 28 and leaves row 29 for the bar's
    // line; otherwise it covers 1 to 27 and leaves row 0.
    const int tabHeight = top ? h - 1 - 2 : h - 2 - 1;
    for (int i = 0; i < count; ++i) {
        TUxTabButton* tab = FItems[i];
        if (i < FStartIndex) {
            tab->hide();
            continue;
        }
        const qreal w = FMonospaced ? itemWidth : tab->width();
        tab->setGeometry(int(std::floor(x)), y, int(std::floor(w)), tabHeight);
        // A tab that does not fit whole is hidden. The small tolerance takes up rounding when
        // widths are fractional.
        tab->setVisible(x + w <= available + 0.001);
        x = x + w - 1;
    }
    update();
}

// Scrolls so that the tab AValue comes into view, with neighbours on both sides where there are
// any.
void TUxTabButtonBar::SetStartIndex(int AValue)
{
    const int count = int(FItems.size());
    qreal available = width();
    if (FLeftBtn && !FLeftBtn->isHidden())
        available -= FLeftBtn->width() + FRightBtn->width() + FMenuButton->width();
    qreal sum = 0;
    int l = AValue - 1;
    int r = AValue;
    int remembered = l;
    // Widens from the tab to both sides until the widths fill the space or both ends are passed.
    // With five tabs of 60 in 200 pixels, AValue 2 adds tabs 1 and 2 (120), then 0 and 3 (240),
    // and the row starts at 0.
    for (;;) {
        if (l >= 0 && l < count)
            sum += FItems[l]->width();
        if (r >= 0 && r < count)
            sum += FItems[r]->width();
        remembered = l;
        ++r;
        --l;
        if (sum >= available || (l < 0 && r >= count))
            break;
    }
    // For the last tab, all the others lie to its left and the one that overfilled the space must
    // go. In the same example AValue 4 stops at tab 1 with 240, so the row starts at 2 and shows
    // 2, 3 and 4.
    int start = remembered + (AValue == count - 1 ? 1 : 0);
    FStartIndex = std::max(0, start);
    OldLayout();
}

void TUxTabButtonBar::LeftClick()
{
    // Nothing is left to scroll to once the first tab shows. isHidden asks about the tab itself,
    // whether or not its window is visible.
    if (FItems.isEmpty() || !FItems.first()->isHidden())
        return;
    FStartIndex = std::max(0, FStartIndex - 1);
    OldLayout();
}

void TUxTabButtonBar::RightClick()
{
    // Stops once the last tab shows, so FStartIndex can't run past the end.
    if (FItems.isEmpty() || !FItems.last()->isHidden())
        return;
    ++FStartIndex;
    OldLayout();
}

void TUxTabButtonBar::MenuClick()
{
    if (!FPopupMenu)
        RebuildMenu();
    // QRect's bottom is its last row, so one more pixel puts the menu just below the button; in
    // the other direction it opens from the button's top edge.
    const QPoint at = FDirection == TTabBarDirection::DrTop ? FMenuButton->geometry().bottomLeft() + QPoint(0, 1)
                                                            : FMenuButton->geometry().topLeft();
    FPopupMenu->popup(mapToGlobal(at));
}
