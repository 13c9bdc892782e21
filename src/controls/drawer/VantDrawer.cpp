/*
 * Shows a stack of titled items of which a click opens or closes one. A left click on a title
 * reaches the group through OnClick; OpenItem then sets the open flags and LayoutItems moves the
 * items, animated when one is open, at once when none is. The open flag is kept in the title
 * alone, so item and group ask the title for it instead of holding a copy. FinalTops computes the
 * target places for the animated and the direct path alike, and UpdateItemsPosition puts the items
 * there exactly, also after an animation has run to its end.
 */
#include "controls/drawer/VantDrawer.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "foundation/core/Rounding.h"

// =======================================================================================
// TVantDrawerControl

QImage TVantDrawerControl::MakeScreenshotWithNotScenceScale()
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShot(&paintable);
}

QImage TVantDrawerControl::MakeScreenshotScaleSize(const QSizeF& AScale)
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShotScaled(&paintable, AScale);
}

// =======================================================================================
// TVantDrawerTitle

TVantDrawerTitle::TVantDrawerTitle(QWidget* AParent) : TVantDrawerControl(AParent)
{
    resize(width(), int(FTitleHeight));
    setCursor(Qt::PointingHandCursor);
}

void TVantDrawerTitle::SetTitleText(const QString& AValue)
{
    FTitleText = AValue;
    update();
}

void TVantDrawerTitle::SetTitleTextSize(int AValue)
{
    FTitleTextSize = AValue;
    update();
}

void TVantDrawerTitle::SetTitleTextColor(TAlphaColor AValue)
{
    FTitleTextColor = AValue;
    update();
}

void TVantDrawerTitle::SetTitleBgColor(TAlphaColor AValue)
{
    FTitleBgColor = AValue;
    update();
}

// The exact value is kept for the group's sums, while the widget gets whole pixels.
void TVantDrawerTitle::SetTitleHeight(qreal AValue)
{
    FTitleHeight = AValue;
    resize(width(), RoundHalfEven<int>(AValue));
    update();
}

void TVantDrawerTitle::SetArrowColor(TAlphaColor AValue)
{
    FArrowColor = AValue;
    update();
}

void TVantDrawerTitle::SetBorderColor(TAlphaColor AValue)
{
    FBorderColor = AValue;
    update();
}

void TVantDrawerTitle::SetIsOpen(bool AValue)
{
    FIsOpen = AValue;
    update();
}

void TVantDrawerTitle::SetSides(TSides AValue)
{
    FSides = AValue;
    update();
}

void TVantDrawerTitle::mouseReleaseEvent(QMouseEvent* AEvent)
{
    TVantDrawerControl::mouseReleaseEvent(AEvent);
    // The release must lie inside the bar, so a press that is dragged off the title and let go
    // does not count as a click.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick(this);
}

void TVantDrawerTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const qreal h = height();
    p.fillRect(rect(), QColor::fromRgba(FTitleBgColor));

    // The triangle 10 pixels from the left: pointing right when closed, down-right when open.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath arrow;
    // In a title 21 high the open triangle has its top at (21 - 5) / 2 = 8 and the corners (10,
    // 13), (15, 13) and (15, 8); closed, the top is 7 and the corners are (10, 7), (10, 14) and
    // (14, 10.5).
    if (FIsOpen) {
        const qreal top = RoundHalfEven<int>((h - 5) / 2);
        arrow.moveTo(10 + 0, top + 5);
        arrow.lineTo(10 + 5, top + 5);
        arrow.lineTo(10 + 5, top + 0);
    } else {
        const qreal top = RoundHalfEven<int>((h - 7) / 2);
        arrow.moveTo(10 + 0, top + 0);
        arrow.lineTo(10 + 0, top + 7);
        arrow.lineTo(10 + 4, top + 3.5);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, QColor::fromRgba(FArrowColor));

    QFont font;
    // QFont takes only pixel sizes above zero, so a size of 0 or less is drawn as 1.
    font.setPixelSize(std::max(1, FTitleTextSize));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor::fromRgba(FTitleTextColor));
    // The text starts at 25, clear of the triangle, which ends at 15 at most; in a title narrower
    // than 25 the text area has width 0.
    p.drawText(QRectF(25, 0, std::max<qreal>(0, width() - 25), h),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FTitleText);

    // The border on the half pixel.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgba(FBorderColor), 1));
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FSides == AllSides) {
        p.drawRect(r);
        return;
    }
    if (FSides.Contains(TSide::Top))
        p.drawLine(r.topLeft(), r.topRight());
    if (FSides.Contains(TSide::Left))
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (FSides.Contains(TSide::Bottom))
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (FSides.Contains(TSide::Right))
        p.drawLine(r.topRight(), r.bottomRight());
}

// =======================================================================================
// TVantDrawerItem

TVantDrawerItem::TVantDrawerItem(QWidget* AParent)
    : TVantDrawerControl(AParent), FDrawerTitle(new TVantDrawerTitle(this)), FContentContainer(new QWidget(this))
{
    FContentContainer->setObjectName(QStringLiteral("ContentContainer"));
    auto* layout = new QVBoxLayout(FContentContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    resize(width(), int(FDrawerTitle->TitleHeight()));
    // Qt holds back the resize event of a hidden widget until it is shown, so the parts are placed
    // here directly.
    LayoutParts();
}

// The control becomes a child of the content area and is deleted with the item unless it is taken
// out before. Null just empties the area.
void TVantDrawerItem::SetContentTargetCtrl(QWidget* AValue)
{
    if (FContentTargetCtrl == AValue)
        return;
    // The QPointer is null when the old control was deleted elsewhere, and then there is nothing
    // to take out.
    if (FContentTargetCtrl) {
        FContentContainer->layout()->removeWidget(FContentTargetCtrl);
        FContentTargetCtrl->setParent(nullptr);
    }
    FContentTargetCtrl = AValue;
    if (AValue) {
        AValue->setParent(FContentContainer);
        FContentContainer->layout()->addWidget(AValue);
        // Changing the parent hides a widget, so it has to be shown again.
        AValue->show();
    }
}

void TVantDrawerItem::SetTitleText(const QString& AValue)
{
    if (AValue == FDrawerTitle->TitleText())
        return;
    FDrawerTitle->SetTitleText(AValue);
    update();
}

void TVantDrawerItem::SetTitleTextSize(int AValue)
{
    FDrawerTitle->SetTitleTextSize(AValue);
    update();
}

void TVantDrawerItem::SetTitleTextColor(TAlphaColor AValue)
{
    FDrawerTitle->SetTitleTextColor(AValue);
    update();
}

// Shrinks the whole item to its title, which leaves the content area no height. The group is not
// told, so new heights reach the other items only at its next layout.
void TVantDrawerItem::SetTitleHeight(qreal AValue)
{
    FDrawerTitle->SetTitleHeight(AValue);
    resize(width(), RoundHalfEven<int>(AValue));
    // Needed even after the resize: an unchanged size sends no resize event, and a hidden item
    // gets its event later.
    LayoutParts();
    update();
}

void TVantDrawerItem::SetTitleBgColor(TAlphaColor AValue)
{
    FDrawerTitle->SetTitleBgColor(AValue);
    update();
}

void TVantDrawerItem::SetTitleBorderColor(TAlphaColor AValue)
{
    FDrawerTitle->SetBorderColor(AValue);
    update();
}

// Changes only the flag and with it the triangle. Moving the items and closing the others is the
// work of the group's OpenItem.
void TVantDrawerItem::SetIsOpen(bool AValue)
{
    FDrawerTitle->SetIsOpen(AValue);
    update();
}

void TVantDrawerItem::SetSides(TSides AValue)
{
    FDrawerTitle->SetSides(AValue);
    update();
}

void TVantDrawerItem::SetArrowColor(TAlphaColor AValue)
{
    FDrawerTitle->SetArrowColor(AValue);
    update();
}

void TVantDrawerItem::resizeEvent(QResizeEvent* AEvent)
{
    TVantDrawerControl::resizeEvent(AEvent);
    LayoutParts();
}

// The content gets what the title leaves: an item 200 high with a title of 30 has its content at
// 30, 170 high. The lower bound of 0 covers an item no higher than its title.
void TVantDrawerItem::LayoutParts()
{
    const int titleHeight = RoundHalfEven<int>(FDrawerTitle->TitleHeight());
    FDrawerTitle->setGeometry(0, 0, width(), titleHeight);
    FContentContainer->setGeometry(0, titleHeight, width(), std::max(0, height() - titleHeight));
}

// =======================================================================================
// TVantDrawerGroup

TVantDrawerGroup::TVantDrawerGroup(QWidget* AParent) : TVantDrawerControl(AParent)
{
}

// The animation goes first, since its callbacks use the group and its targets are the items.
// Deleting the items also deletes the content controls they still hold.
TVantDrawerGroup::~TVantDrawerGroup()
{
    StopAnimation();
    OnItemOpened = nullptr;
    qDeleteAll(FDrawerList);
    FDrawerList.clear();
}

TVantDrawerItem* TVantDrawerGroup::AddItem(const QString& ATitle, QWidget* AContent)
{
    auto* item = new TVantDrawerItem(this);
    item->SetTitleText(ATitle);
    item->SetContentTargetCtrl(AContent);
    // Set before the item joins, so that the layout done on joining already counts with 30.
    item->SetTitleHeight(30);
    AddItem(item);
    return item;
}

// Null and an item already in the list are ignored, so the list holds no null and no duplicates,
// which the index lookups rely on. The item's former title click handler is replaced.
void TVantDrawerGroup::AddItem(TVantDrawerItem* AItem)
{
    if (!AItem || FDrawerList.contains(AItem))
        return;
    AItem->setParent(this);
    AItem->SetTitleClick([this](QObject* ATitle) { OnItemClick(ATitle); });
    AItem->show();
    FDrawerList.append(AItem);
    LayoutItems();
    update();
}

// The sender is the title and not the item, so the item is found by comparing title pointers; an
// unknown sender does nothing.
void TVantDrawerGroup::OnItemClick(QObject* ATitle)
{
    for (TVantDrawerItem* item : std::as_const(FDrawerList))
        if (item->Title() == ATitle) {
            OpenItem(item);
            return;
        }
}

void TVantDrawerGroup::OpenItem(TVantDrawerItem* AItem)
{
    if (!AItem || !FDrawerList.contains(AItem))
        return;
    // Read before the loop, which overwrites the flag. With B open, a click on C closes B and
    // opens C; a second click on C leaves all closed.
    const bool open = !AItem->IsOpen();
    for (TVantDrawerItem* item : std::as_const(FDrawerList))
        item->SetIsOpen(item == AItem && open);
    LayoutItems();
    // When an item opens with an animation, this runs while the items are still moving, so their
    // geometry is not yet the final one.
    if (OnItemOpened)
        OnItemOpened(AItem);
}

TVantDrawerItem* TVantDrawerGroup::OpenedItem() const
{
    for (TVantDrawerItem* item : FDrawerList)
        if (item->IsOpen())
            return item;
    return nullptr;
}

// The state is asked too, because a finished animation exists until the event loop deletes it.
bool TVantDrawerGroup::IsAnimating() const
{
    return FAni && FAni->state() == QAbstractAnimation::Running;
}

// With four titles of 30 in a group 300 high and item 1 open, the first loop gives 0 and 30, the
// second 270 and then 240, and the result is 0, 30, 240, 270: item 1 has the room from 30 to 240.
// With none open it is 0, 30, 60, 90. The values stay unrounded, so fractions do not add up to
// errors; the callers round.
QList<qreal> TVantDrawerGroup::FinalTops(int AOpened) const
{
    QList<qreal> tops;
    qreal y = 0;
    const int count = int(FDrawerList.size());
    for (int i = 0; i < count && (AOpened < 0 || i <= AOpened); ++i) {
        tops.append(y);
        y += FDrawerList[i]->TitleHeight();
    }
    if (AOpened < 0)
        return tops;
    // The items after the open one stack up from the bottom.
    QList<qreal> bottom;
    qreal below = 0;
    for (int j = count - 1; j > AOpened; --j) {
        below += FDrawerList[j]->TitleHeight();
        bottom.prepend(height() - below);
    }
    return tops + bottom;
}

void TVantDrawerGroup::LayoutItems()
{
    StopAnimation();
    // With none open, OpenedItem gives null, which is not in the list, so the index is -1.
    const int opened = int(FDrawerList.indexOf(OpenedItem()));
    if (opened < 0 || FAniDuration <= 0) {
        UpdateItemsPosition();
        return;
    }
    const QList<qreal> tops = FinalTops(opened);
    auto* group = new QParallelAnimationGroup(this);
    // 0.01 seconds become 10 milliseconds; a tiny positive duration still gets 1.
    const int duration = std::max(1, RoundHalfEven<int>(FAniDuration * 1000));
    const auto animate = [&](int AIndex) {
        TVantDrawerItem* item = FDrawerList[AIndex];
        auto* animation = new QPropertyAnimation(item, "pos", group);
        animation->setDuration(duration);
        // Starts from where the item is now, so a click during a running animation continues
        // without a jump.
        animation->setStartValue(item->pos());
        animation->setEndValue(QPoint(0, RoundHalfEven<int>(tops[AIndex])));
        // Only the position is animated; the heights follow from the neighbours at each step.
        connect(animation, &QVariantAnimation::valueChanged, this, [this] { StretchBetweenItems(); });
        group->addAnimation(animation);
    };
    for (int i = 0; i <= opened; ++i)
        animate(i);
    for (int j = int(FDrawerList.size()) - 1; j > opened; --j)
        animate(j);
    FAni = group;
    ShowScrollBars(false);
    connect(group, &QAbstractAnimation::finished, this, [this] {
        ShowScrollBars(true);
        UpdateItemsPosition();
    });
    // Gives the newly opened item its height before the first step.
    StretchBetweenItems();
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void TVantDrawerGroup::StretchBetweenItems()
{
    TVantDrawerItem* opened = OpenedItem();
    const int count = int(FDrawerList.size());
    for (int i = 0; i < count; ++i) {
        TVantDrawerItem* item = FDrawerList[i];
        const int title = RoundHalfEven<int>(item->TitleHeight());
        // A closed item at title height keeps it. One that is still taller was open until now and
        // shrinks as the next item moves up: with three titles of 30 in a height of 300, changing
        // from the first to the last item moves the second from 240 to 30, and the first item's
        // height goes the same way.
        if (item != opened && item->height() <= title) {
            item->resize(width(), title);
            continue;
        }
        const int next = i + 1 < count ? FDrawerList[i + 1]->y() : height();
        item->resize(width(), std::max(title, next - item->y()));
    }
}

void TVantDrawerGroup::UpdateItemsPosition()
{
    const int opened = int(FDrawerList.indexOf(OpenedItem()));
    const QList<qreal> tops = FinalTops(opened);
    const int count = int(FDrawerList.size());
    for (int i = 0; i < count; ++i) {
        TVantDrawerItem* item = FDrawerList[i];
        const int top = RoundHalfEven<int>(tops[i]);
        int itemHeight = RoundHalfEven<int>(item->TitleHeight());
        if (i == opened) {
            // The height is the difference of two rounded tops, so no gap or overlap of a pixel
            // appears before the next item.
            const int next = i + 1 < count ? RoundHalfEven<int>(tops[i + 1]) : height();
            itemHeight = std::max(itemHeight, next - top);
        }
        item->setGeometry(0, top, width(), itemHeight);
    }
}

// Cuts the callbacks before stopping, so the old run can no longer place items. The finished
// callback is cut too, hence the scroll bars are restored here.
void TVantDrawerGroup::StopAnimation()
{
    if (!FAni)
        return;
    QParallelAnimationGroup* group = FAni;
    FAni = nullptr;
    group->disconnect(this);
    for (int i = 0; i < group->animationCount(); ++i)
        group->animationAt(i)->disconnect(this);
    // Deletes itself once stopped.
    group->stop();
    ShowScrollBars(true);
}

// The content's height changes at each step, so a scroll bar set to appear as needed could come
// and go during the run. Showing sets ScrollBarAsNeeded, whatever policy the content had before.
void TVantDrawerGroup::ShowScrollBars(bool AVisible)
{
    for (TVantDrawerItem* item : std::as_const(FDrawerList))
        if (auto* area = qobject_cast<QAbstractScrollArea*>(item->ContentTargetCtrl()))
            area->setVerticalScrollBarPolicy(AVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TVantDrawerGroup::resizeEvent(QResizeEvent* AEvent)
{
    TVantDrawerControl::resizeEvent(AEvent);
    // A running animation is left alone; its end calls UpdateItemsPosition, which uses the new
    // size.
    if (!IsAnimating())
        UpdateItemsPosition();
}
