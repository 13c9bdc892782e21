#include "editor/VantPageWorkScrollArea.h"

#include <QResizeEvent>
#include <algorithm>

#include "editor/VantPageWorker.h"

TVantScrollAreaControl::TVantScrollAreaControl(TVantPageWorkScrollArea* AArea) : FArea(AArea)
{
    SetClipChildren(true);
    SetHitTest(true);
}

TVantPageWorkScrollArea::TVantPageWorkScrollArea(QWidget* AParent) : QGraphicsView(AParent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // The work area around the page.
    setBackgroundBrush(QColor::fromRgba(0xFFF0F0F0));
    setScene(&FScene);
    FAreaControl = new TVantScrollAreaControl(this);
    FScene.addItem(FAreaControl);
    FitSceneToView();
}

TVantPageWorkScrollArea::~TVantPageWorkScrollArea()
{
    // The worker is the area control's child; it goes (and saves its page) first, while
    // the area still exists.
    delete FWorker.data();
    FScene.removeItem(FAreaControl);
    delete FAreaControl;
}

void TVantPageWorkScrollArea::SetWorker(TVantPageWorker* AValue)
{
    FWorker = AValue;
}

float TVantPageWorkScrollArea::ClientWidth() const
{
    return FAreaControl->Width();
}

float TVantPageWorkScrollArea::ClientHeight() const
{
    return FAreaControl->Height();
}

QSizeF TVantPageWorkScrollArea::ContentSize() const
{
    const float w = FWorker ? FWorker->Width() : 0;
    const float h = FWorker ? FWorker->Height() : 0;
    return QSizeF(std::max(FAreaControl->Width(), w), std::max(FAreaControl->Height(), h));
}

void TVantPageWorkScrollArea::FitSceneToView()
{
    const QSize size = viewport()->size();
    FScene.setSceneRect(0, 0, size.width(), size.height());
    setSceneRect(0, 0, size.width(), size.height());
    FAreaControl->SetSize(QSizeF(size.width(), size.height()));
}

void TVantPageWorkScrollArea::resizeEvent(QResizeEvent* AEvent)
{
    QGraphicsView::resizeEvent(AEvent);
    FitSceneToView();
    if (OnScrollResize)
        OnScrollResize(this);
}
