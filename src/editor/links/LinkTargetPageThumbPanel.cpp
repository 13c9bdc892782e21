/*
 * Builds, fills and paints a small fixed-size panel with a title above a scaled page image. Show
 * stores the bar and the page, fills the two labels and brings the panel to the front; a left
 * click then reports the stored page's ID through OnSkip. The page is held by a plain pointer, so
 * it must stay alive for as long as the panel can be clicked.
 */
#include "editor/links/LinkTargetPageThumbPanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "editor/VantLinkDragButtonBar.h"
#include "project/VantPageItem.h"

TVantLinkTargetPageThumbPanel::TVantLinkTargetPageThumbPanel(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("LinkTargetPageThumbPanel"));
    setFixedSize(PanelSize, PanelSize);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("FLabel"));
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setFixedHeight(34);
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FThumbImage = new QLabel(this);
    FThumbImage->setObjectName(QStringLiteral("FThumbImage"));
    FThumbImage->setAlignment(Qt::AlignCenter);
    FThumbImage->setMinimumSize(1, 1);
    layout->addWidget(FLabel);
    layout->addWidget(FThumbImage, 1);
    hide();
}

void TVantLinkTargetPageThumbPanel::Show(TVantLinkDragButtonBar* ABar, TVantPage* ATargetPage, const QPointF& APos)
{
    // Stored before the check, so a call without a page also drops the former target, and a click
    // on a panel still showing then does nothing.
    FLinkDragButtonBar = ABar;
    FTargetPage = ATargetPage;
    if (!ABar || !ATargetPage)
        return;
    const QImage thumb = ATargetPage->GetThumb();
    if (thumb.isNull()) {
        FThumbImage->clear();
    } else {
        // What the layout leaves for the image: 220 less two margins of 10 is 200 across; less the
        // title's 34 and the spacing of 10 it is 156 down. A square thumbnail therefore ends up
        // 156 x 156.
        const QSize room(PanelSize - 20, PanelSize - 20 - 34 - 10);
        FThumbImage->setPixmap(QPixmap::fromImage(thumb.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    FLabel->setText(ATargetPage->GetTitle());
    move(APos.toPoint());
    show();
    raise();
}

void TVantLinkTargetPageThumbPanel::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0xDD, 0xDD, 0xDD));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TVantLinkTargetPageThumbPanel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // Qt sends the release to the widget that took the press, even with the pointer outside it, so
    // moving off the panel cancels the click.
    if (AEvent->button() != Qt::LeftButton || !rect().contains(AEvent->position().toPoint()))
        return;
    if (OnSkip && FTargetPage)
        OnSkip(this, QString(), FTargetPage->GetID());
}
