#include "editor/VantPageWorkContainer.h"

#include <QPalette>
#include <QResizeEvent>
#include <algorithm>

#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"

TVantPageWorkContainer::TVantPageWorkContainer(QWidget* AParent) : QWidget(AParent)
{
    setAutoFillBackground(true);
    FScrollArea = new TVantPageWorkScrollArea(this);
    FScrollArea->OnScrollerChange = [this](TVantPageWorkScrollArea*) { ScrollerChanged(); };
    FScrollArea->OnScrollResize = [this](TVantPageWorkScrollArea*) { ScrollAreaResized(); };
    SetBackgroundColor(FBackgroundColor);
}

void TVantPageWorkContainer::SetWorker(TVantPageWorker* AValue)
{
    if (!AValue)
        return;
    FWorker = AValue;
    FWorker->OnContentSizeChanging = [this](QObject* ASender) { WorkerContentSizeChanging(ASender); };
    FScrollArea->SetWorker(AValue);
}

void TVantPageWorkContainer::ShowWorker()
{
    if (FWorker)
        FWorker->SetVisible(true);
}

void TVantPageWorkContainer::Close()
{
    // Guide lines and rulers hold nothing yet.
}

QSizeF TVantPageWorkContainer::ContentAreaSize(bool AIsIncludeScrollBar) const
{
    const QSizeF content = FScrollArea->ContentSize();
    const double scale = FScrollArea->WorkerScale();
    const double w = AIsIncludeScrollBar ? FScrollArea->AreaWidth() : FScrollArea->ClientWidth();
    const double h = AIsIncludeScrollBar ? FScrollArea->AreaHeight() : FScrollArea->ClientHeight();
    return QSizeF(std::max(content.width() * scale, w), std::max(content.height() * scale, h));
}

QSizeF TVantPageWorkContainer::GetViewAreaSize() const
{
    return QSizeF(FScrollArea->AreaWidth(), FScrollArea->AreaHeight());
}

QSizeF TVantPageWorkContainer::GetViewAreaWithRuler() const
{
    return GetViewAreaSize();
}

QRectF TVantPageWorkContainer::GetViewRect() const
{
    return QRectF(FScrollArea->PosValue(), GetViewAreaSize());
}

QSizeF TVantPageWorkContainer::GetWorkerVirtualZoomSize() const
{
    if (!FWorker)
        return QSizeF();
    const QSizeF content = FWorker->GetContentSize();
    const double scale = FScrollArea->WorkerScale();
    return QSizeF(content.width() * scale, content.height() * scale);
}

void TVantPageWorkContainer::UpdateRulersAndGuideLines()
{
    // The rulers and guide lines follow the bars here once they exist.
}

void TVantPageWorkContainer::WorkerContentSizeChanging(QObject* ASender)
{
    Q_UNUSED(ASender);
    UpdateRulersAndGuideLines();
}

void TVantPageWorkContainer::SetBackgroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(AValue));
    setPalette(palette);
    FScrollArea->setBackgroundBrush(QColor::fromRgba(AValue));
    update();
}

bool TVantPageWorkContainer::HasWorkerWithContent() const
{
    return FWorker && FWorker->CurrentPage();
}

void TVantPageWorkContainer::ScrollerChanged()
{
    if (HasWorkerWithContent())
        UpdateRulersAndGuideLines();
    if (OnScrollPosValueChange)
        OnScrollPosValueChange(FScrollArea);
}

void TVantPageWorkContainer::ScrollAreaResized()
{
    if (HasWorkerWithContent())
        UpdateRulersAndGuideLines();
    if (OnScrollResize)
        OnScrollResize(FScrollArea);
}

void TVantPageWorkContainer::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The scroll area fills the pane (the rulers would take the top and left edges).
    FScrollArea->setGeometry(rect());
}
