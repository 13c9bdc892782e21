// The icon group's tag boxes above the icon list.

#include "app/libraries/VantIconTagPanel.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "assets/icons/VantIconAssets.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"

namespace {

// Lays out a group's tags as clickable boxes in wrapped rows and keeps one choice across the boxes
// and the overflow menu. DoLayout rebuilds the boxes from ShowTags and puts the sources that found
// no room into FMoreSources, whose indexes the menu items carry. A ticked box reports to
// TagCheckChange, a menu item to MoreMenuItemClicked, and both end in MakeTagCurrent, which tells
// the group and then OnTagChange. The boxes do not outlive a layout, so FCurrentTagTitle carries
// the choice into the next one.
QFont TagFont()
{
    QFont font;
    font.setFamily(QFont().defaultFamily());
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

// =======================================================================================
// one box

TVantIconTag::TVantIconTag(QWidget* AParent) : QWidget(AParent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Measures with the font that paintEvent draws with, so the two must change together. An advance
// of 30.4 gives 42.4, cut to 42, plus 1: a width of 43.
int TVantIconTag::BoxWidthOf(const QString& AText)
{
    const QFontMetricsF metrics(TagFont());
    return int(std::trunc(metrics.horizontalAdvance(AText) + 12)) + 1;
}

void TVantIconTag::SetTagSource(TVantIconTagSource* AValue)
{
    FTagSource = AValue;
    if (!AValue)
        return;
    FText = AValue->Title();
    resize(BoxWidthOf(FText), height());
}

void TVantIconTag::SetIsChecked(bool AValue)
{
    // Stored before the handler runs, so the panel sees this box as ticked. Ticking a ticked box
    // reports again, while unticking is silent, which lets the panel clear the other boxes without
    // a new round of handlers.
    FIsChecked = AValue;
    if (AValue && OnCheckChange)
        OnCheckChange(this);
    update();
}

void TVantIconTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3, 3);
    painter.fillPath(path, FIsChecked ? QColor::fromRgba(KCheckedColor) : QColor(Qt::white));
    painter.setFont(TagFont());
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, FText);
}

void TVantIconTag::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // A release outside the box cancels the click. A click on a ticked box leaves it ticked.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        SetIsChecked(true);
}

// =======================================================================================
// the panel

TVantIconTagPanel::TVantIconTagPanel(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("FIconTagPanel"));
    // The boxes never draw outside the panel (children are clipped by their parent).
}

TVantIconTagPanel::~TVantIconTagPanel()
{
    // The boxes go before the panel's list does (their end would reach the list otherwise).
    ClearTags();
}

void TVantIconTagPanel::SetIconGroup(TVantIconAssetLibGroup* AValue)
{
    FIconGroup = AValue;
    // The boxes must exist before one can be ticked. DoLayout may itself tick a box that matches
    // the last title; the tick below then replaces it.
    DoLayout();
    if (!FIconGroup)
        return;
    for (TVantIconTag* tag : std::as_const(FTagList))
        if (tag->TagSource() == FIconGroup->AllAssetTag()) {
            tag->SetIsChecked(true);
            break;
        }
}

void TVantIconTagPanel::SetMaxHeight(int AValue)
{
    FMaxHeight = AValue;
    DoLayout();
}

void TVantIconTagPanel::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // DoLayout sets the panel's height and so causes another resize event; reacting to the width
    // alone keeps that from starting a further layout.
    if (AEvent->oldSize().width() != width())
        DoLayout();
}

void TVantIconTagPanel::ClearTags()
{
    // The member list is emptied before the deletes, so the destroyed handlers find nothing to
    // remove while this loop runs over the copy.
    const QList<TVantIconTag*> tags = FTagList;
    FTagList.clear();
    for (TVantIconTag* tag : tags) {
        tag->OnCheckChange = nullptr;
        delete tag;
    }
}

const QList<TVantIconTagSource*>* TVantIconTagPanel::ShowTags() const
{
    return FIconGroup ? &FIconGroup->ShowTagList() : nullptr;
}

void TVantIconTagPanel::DoLayout()
{
    const QList<TVantIconTagSource*>* shown = ShowTags();
    if (!shown || FInLayout)
        return;
    FInLayout = true;
    ClearTags();
    FMoreSources.clear();
    const QList<TVantIconTagSource*> sources = *shown;
    int x = FHoriInterval;
    int y = 0;
    const int panelWidth = width();
    for (int i = 0; i < sources.size(); ++i) {
        auto* tag = new TVantIconTag(this);
        tag->resize(100, 20);
        tag->SetTagSource(sources[i]);
        // No further row may start: the box must fit beside the more button, or it and the
        // tags after it go into the more menu.
        if (FMaxHeight < tag->height() + y + FVertInterval &&
            x + KMoreButtonWidth + FHoriInterval + tag->width() > panelWidth) {
            delete tag;
            // With the default limit of 140, a row at 104 may still be followed by one at 130 (20
            // + 104 + 6 = 130), but the row at 130 gives 156 and is the last. There, in a panel
            // 200 wide, a box of 60 at x 120 needs 202 and goes to the menu. The later tags follow
            // it even if narrower, which keeps their order.
            FMoreSources = sources.mid(i);
            break;
        }
        if (x + tag->width() > panelWidth) {
            y += tag->height() + FVertInterval;
            x = FHoriInterval;
        }
        tag->move(x, y);
        tag->show();
        x += tag->width() + FHoriInterval;
        tag->OnCheckChange = [this](TVantIconTag* ASender) { TagCheckChange(ASender); };
        // A box deleted from elsewhere leaves the list, which would otherwise hold a dangling
        // pointer.
        connect(tag, &QObject::destroyed, this, [this, tag] { FTagList.removeAll(tag); });
        FTagList.append(tag);
    }
    // The top of the last row plus the margin, the box height of 20 and 1 more: two rows without a
    // margin give 26 + 21 = 47.
    FMeasureHeight = int(FBottomMargin + y) + 21;
    if (!FMoreSources.isEmpty()) {
        if (!FSpeedButton) {
            FSpeedButton = new TUXSpeedButton(this);
            FSpeedButton->setObjectName(QStringLiteral("Btn_IconTagMore"));
            if (const QImage* picture = TResourceManager::GetPicRes(QStringLiteral("IconTagMore")))
                FSpeedButton->SetBitmap(*picture);
            FSpeedButton->SetBitmapSize(KMoreButtonWidth);
            FSpeedButton->setFocusPolicy(Qt::NoFocus);
            connect(FSpeedButton, &QAbstractButton::clicked, this, [this] { ShowMoreMenu(); });
        }
        FSpeedButton->setGeometry(panelWidth - KMoreButtonWidth - 2, y, KMoreButtonWidth, KMoreButtonHeight);
        FSpeedButton->show();
        // Boxes made in this layout are newer siblings and would lie above a button kept from an
        // earlier one.
        FSpeedButton->raise();
        if (!FMoreMenu) {
            FMoreMenu = new QMenu(this);
            FMoreMenu->setObjectName(QStringLiteral("Pop_IconTagMore"));
        }
        FMoreMenu->clear();
        for (int i = 0; i < FMoreSources.size(); ++i) {
            QAction* action =
                FMoreMenu->addAction(QString(FMoreSources[i]->Title()).replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setCheckable(true);
            // The index points into FMoreSources; list and items are rebuilt together, so they
            // stay in step.
            connect(action, &QAction::triggered, this, [this, i] { MoreMenuItemClicked(i); });
        }
    } else if (FSpeedButton)
        FSpeedButton->hide();
    FInLayout = false;
    for (TVantIconTag* tag : std::as_const(FTagList))
        if (tag->Text() == FCurrentTagTitle) {
            // The chosen tag's box is ticked again; it tells the group only when the group
            // has another tag (read again since), so that a resize does not refill the list.
            if (!FIconGroup || FIconGroup->CurrentTag() == tag->TagSource()) {
                tag->OnCheckChange = nullptr;
                tag->SetIsChecked(true);
                tag->OnCheckChange = [this](TVantIconTag* ASender) { TagCheckChange(ASender); };
            } else
                tag->SetIsChecked(true);
            break;
        }
    if (height() != FMeasureHeight) {
        setFixedHeight(FMeasureHeight);
        if (OnMeasureChange)
            OnMeasureChange(this);
    }
}

void TVantIconTagPanel::TagCheckChange(TVantIconTag* ATag)
{
    if (FTagList.contains(ATag)) {
        MakeTagCurrent(ATag->TagSource());
        for (TVantIconTag* tag : std::as_const(FTagList))
            if (tag != ATag && tag->IsChecked())
                tag->SetIsChecked(false);
    }
    // setChecked does not emit triggered, so clearing the marks does not call MoreMenuItemClicked.
    if (FMoreMenu)
        for (QAction* action : FMoreMenu->actions())
            action->setChecked(false);
}

void TVantIconTagPanel::MoreMenuItemClicked(int AIndex)
{
    if (AIndex < 0 || AIndex >= FMoreSources.size())
        return;
    for (TVantIconTag* tag : std::as_const(FTagList))
        tag->SetIsChecked(false);
    const QList<QAction*> actions = FMoreMenu ? FMoreMenu->actions() : QList<QAction*>();
    // Qt toggles a checkable item when it is clicked, so a second click would clear its mark;
    // setting the marks by index ticks the chosen item again.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == AIndex);
    MakeTagCurrent(FMoreSources[AIndex]);
}

void TVantIconTagPanel::MakeTagCurrent(TVantIconTagSource* ASource)
{
    if (!ASource)
        return;
    // The title and the group are updated before OnTagChange runs, so a layout started by the
    // listener looks for the new choice.
    FCurrentTagTitle = ASource->Title();
    if (FIconGroup)
        FIconGroup->SetCurrentTag(ASource);
    if (OnTagChange)
        OnTagChange(this);
}

void TVantIconTagPanel::ShowMoreMenu()
{
    if (FMoreMenu && FSpeedButton)
        FMoreMenu->popup(FSpeedButton->mapToGlobal(QPoint(0, FSpeedButton->height())));
}
