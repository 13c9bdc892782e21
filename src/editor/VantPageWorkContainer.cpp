/*
 * Lays out the rulers, the scroll area and the guide-line markers of the pane and keeps them
 * aligned while the worker scrolls, zooms or resizes. The scroll area's callbacks and the worker's
 * size callback end in UpdateRulersAndGuideLines, which shifts the guide-line layer and the ruler
 * strips by the same scroll offset. A guide line is a marker on a strip plus a line on the layer,
 * so its position passes between strip, layer and page coordinates. FGuideLineValueList is rebuilt
 * from the markers and lent to the worker by address.
 */
#include "editor/VantPageWorkContainer.h"

#include <QMenu>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>

#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/rulers/GuideLines.h"
#include "editor/rulers/Rulers.h"
#include "foundation/core/Rounding.h"

TVantPageWorkContainer::TVantPageWorkContainer(QWidget* AParent) : QWidget(AParent)
{
    setAutoFillBackground(true);
    FScrollArea = new TVantPageWorkScrollArea(this);
    FScrollArea->OnScrollerChange = [this](TVantPageWorkScrollArea*) { ScrollerChanged(); };
    FScrollArea->OnScrollResize = [this](TVantPageWorkScrollArea*) { ScrollAreaResized(); };
    // This callback uses FRulerManager, which is created on the next line, so it must not fire
    // before then. The other two callbacks touch the rulers only once a worker with a page is
    // bound.
    FScrollArea->OnRepaintRulers = [this] { FRulerManager->RepaintContents(); };
    FRulerManager = new TVantRulerManager(this);
    FHoriDefaultButton = new TGuideLineDefaultButton(this, true, this);
    FVertDefaultButton = new TGuideLineDefaultButton(this, false, this);
    // Centred 10 pixels past the corner, on their rulers.
    const int corner = TVantRulerManager::KRulerSize;
    FHoriDefaultButton->SetCenter(corner + 10);
    FVertDefaultButton->SetCenter(corner + 10);
    FValueShower = new TGuideLineValueShower(this);
    SetBackgroundColor(FBackgroundColor);
    // Applies the initial flag and does the first layout. It has to come after the ruler manager
    // and both default buttons exist, because LayoutChildren dereferences them.
    SetIsShowRuler(FIsShowRuler);
}

TVantPageWorkContainer::~TVantPageWorkContainer()
{
    // The scroll area is a child widget and is destroyed only by the base class, after this
    // class's members are gone. Dropping the callbacks keeps its last events from reaching them.
    FScrollArea->OnRepaintRulers = nullptr;
    FScrollArea->OnScrollerChange = nullptr;
    FScrollArea->OnScrollResize = nullptr;
    // The markers go while the scroll area and its guide-line layer still exist.
    ClearGuideLineButtons();
}

void TVantPageWorkContainer::SetWorker(TVantPageWorker* AValue)
{
    // Null is ignored and leaves the former worker bound.
    if (!AValue)
        return;
    FWorker = AValue;
    // The worker receives the address of the member list, not a copy, so the list must be changed
    // in place and must outlive the worker's use of it.
    FWorker->SetGuideLineList(&FGuideLineValueList);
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
    ClearGuideLineButtons();
    FRulerManager->Close();
    // ClearGuideLineButtons leaves the value list alone, so it is emptied here. The worker stays
    // bound.
    FGuideLineValueList.clear();
}

QSizeF TVantPageWorkContainer::ContentAreaSize(bool AIsIncludeScrollBar) const
{
    const QSizeF content = FScrollArea->ContentSize();
    const double scale = FScrollArea->WorkerScale();
    const double w = AIsIncludeScrollBar ? FScrollArea->AreaWidth() : FScrollArea->ClientWidth();
    const double h = AIsIncludeScrollBar ? FScrollArea->AreaHeight() : FScrollArea->ClientHeight();
    // Each axis is decided separately. Content 1000 wide at scale 0.5 gives 500, so a client width
    // of 800 wins; at scale 2 the content's 2000 wins.
    return QSizeF(std::max(content.width() * scale, w), std::max(content.height() * scale, h));
}

QSizeF TVantPageWorkContainer::GetViewAreaSize() const
{
    return QSizeF(FScrollArea->AreaWidth(), FScrollArea->AreaHeight());
}

QSizeF TVantPageWorkContainer::GetViewAreaWithRuler() const
{
    QSizeF size = GetViewAreaSize();
    if (FIsShowRuler)
        size += QSizeF(FRulerManager->VertRuler()->width(), FRulerManager->HoriRuler()->height());
    return size;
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
    UpdateGuideLineLayer();
    UpdateRulerContents();
}

void TVantPageWorkContainer::WorkerContentSizeChanging(QObject* ASender)
{
    Q_UNUSED(ASender);
    UpdateRulersAndGuideLines();
    // Setting a geometry that has not changed paints nothing, so the strips are repainted
    // explicitly.
    FRulerManager->RepaintContents();
}

void TVantPageWorkContainer::SetBackgroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    QPalette palette = this->palette();
    // The palette colour shows because the constructor turned on autoFillBackground. The scroll
    // area paints its own background and needs the colour separately.
    palette.setColor(QPalette::Window, QColor::fromRgba(AValue));
    setPalette(palette);
    FScrollArea->setBackgroundBrush(QColor::fromRgba(AValue));
    update();
}

bool TVantPageWorkContainer::HasWorkerWithContent() const
{
    // FWorker is a QPointer, so a destroyed worker reads as null here.
    return FWorker && FWorker->CurrentPage();
}

void TVantPageWorkContainer::ScrollerChanged()
{
    if (HasWorkerWithContent())
        UpdateRulersAndGuideLines();
    // The event is raised even when no page is open; only the ruler and guide-line update depends
    // on one.
    if (OnScrollPosValueChange)
        OnScrollPosValueChange(FScrollArea);
}

void TVantPageWorkContainer::ScrollAreaResized()
{
    if (HasWorkerWithContent()) {
        UpdateRulersAndGuideLines();
        FRulerManager->RepaintContents();
    }
    if (OnScrollResize)
        OnScrollResize(FScrollArea);
}

void TVantPageWorkContainer::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutChildren();
}

void TVantPageWorkContainer::LayoutChildren()
{
    // The rulers take the top and left edges when shown; the scroll area fills the rest.
    FRulerManager->Layout(width(), height());
    const int ruler = FIsShowRuler ? TVantRulerManager::KRulerSize : 0;
    FScrollArea->setGeometry(ruler, ruler, std::max(0, width() - ruler), std::max(0, height() - ruler));
    // Raised above their sibling widgets again after each layout, so that the rulers and the
    // scroll area do not cover them.
    FHoriDefaultButton->raise();
    FVertDefaultButton->raise();
}

// =======================================================================================
// rulers

void TVantPageWorkContainer::SetIsShowRuler(bool AValue)
{
    // The flag is set first because LayoutChildren reads it to decide how much room the rulers
    // take. An unchanged value is applied too, which the constructor relies on.
    FIsShowRuler = AValue;
    FRulerManager->SetIsShow(AValue);
    LayoutChildren();
}

void TVantPageWorkContainer::SetRulerPopupMenu(QMenu* AValue)
{
    FRulerPopupMenu = AValue;
    FRulerManager->HoriRuler()->Content()->SetPopupMenu(AValue);
    FRulerManager->VertRuler()->Content()->SetPopupMenu(AValue);
}

void TVantPageWorkContainer::UpdateRulerContents()
{
    const QPointF scroll = FScrollArea->PosValue();
    const double s = FScrollArea->WorkerScale();
    const QSizeF a = ContentAreaSize(false);
    // Whole pixels, rounded as the worker's own position is.
    const int h = scroll.x() == 0 ? 0 : RoundHalfEven(-(scroll.x() * s));
    const int v = scroll.y() == 0 ? 0 : RoundHalfEven(-(scroll.y() * s));
    TRulerContent* hori = FRulerManager->HoriRuler()->Content();
    TRulerContent* vert = FRulerManager->VertRuler()->Content();
    hori->setGeometry(h, 0, std::max(0, RoundHalfEven(a.width())), FRulerManager->HoriRuler()->height());
    vert->setGeometry(0, v, FRulerManager->VertRuler()->width(), std::max(0, RoundHalfEven(a.height())));
}

// =======================================================================================
// guide lines

QWidget* TVantPageWorkContainer::ScrollAreaViewport() const
{
    return FScrollArea->viewport();
}

QPointF TVantPageWorkContainer::AbsoluteToPane(const QPointF& APoint) const
{
    // The view keeps the identity transform: scene points are viewport points.
    return FScrollArea->viewport()->mapTo(this, APoint);
}

// Inverse of AbsoluteToPane. mapFrom requires this pane to be an ancestor of the viewport.
QPointF TVantPageWorkContainer::PaneToAbsolute(const QPointF& APoint) const
{
    return FScrollArea->viewport()->mapFrom(this, APoint);
}

bool TVantPageWorkContainer::IsCenteredPlatform() const
{
    // RulerPosToAbsolute and AbsoluteToRulerPos rely on this false result: it stops their
    // conditions before they dereference FWorker.
    if (!FWorker)
        return false;
    const TVantPlatform platform = FWorker->ProjectParams().VantPlatform;
    return platform == MtMobile || platform == MtPad || platform == MtWeb;
}

// Needs a bound worker with content; the callers check both. With the page 200 pixels from the
// area's left edge and the strip at -50, the result is 250.
float TVantPageWorkContainer::PageLeftOnStrip() const
{
    // Where the page lies in the area, less the strip's scroll offset (the strip's origin
    // is the area's while the page is not scrolled).
    const QPointF p = FScrollArea->AreaControl()->AbsoluteToLocal(FWorker->Content()->LocalToAbsolute(QPointF()));
    return float(p.x() - FRulerManager->HoriRuler()->Content()->x());
}

float TVantPageWorkContainer::RulerPosToAbsolute(bool AIsHori, float AValue) const
{
    const double s = FScrollArea->WorkerScale();
    // Avoids dividing by zero; written this way, the test also catches NaN. The position is then
    // returned unconverted.
    if (!(s > 0))
        return AValue;
    // Only the horizontal axis accounts for centring. At scale 2 with the page's left edge at 100,
    // strip position 300 becomes (300 - 100) / 2 = 100, while a vertical 300 becomes 150.
    if (AIsHori && IsCenteredPlatform() && FWorker->Content())
        return float((AValue - PageLeftOnStrip()) / s);
    return float(AValue / s);
}

// Inverse of RulerPosToAbsolute for a positive scale: with the page's left edge at 100 and scale
// 2, the value 100 goes back to 100 * 2 + 100 = 300.
float TVantPageWorkContainer::AbsoluteToRulerPos(bool AIsHori, float AValue) const
{
    const double s = FScrollArea->WorkerScale();
    if (AIsHori && IsCenteredPlatform() && FWorker->Content())
        return float(AValue * s + PageLeftOnStrip());
    return float(AValue * s);
}

float TVantPageWorkContainer::StripToLayer(bool AIsHori, float AValue) const
{
    // The strips and the layer are both shifted by the scroll offset, and the rulers'
    // inner ends meet the scroll area's edges: the two share their origin along each axis.
    TRulerContent* strip = (AIsHori ? FRulerManager->HoriRuler() : FRulerManager->VertRuler())->Content();
    TGuidLineContainer* layer = FScrollArea->GuideLineLayer();
    // With equal offsets the value is unchanged. If the strip is at 0 and the layer at -40,
    // position 100 becomes 140, so both should be up to date before this is called.
    return AIsHori ? float(AValue + strip->x() - layer->X()) : float(AValue + strip->y() - layer->Y());
}

bool TVantPageWorkContainer::IsLineInsideContentArea(const TGuideLineButton* AButton) const
{
    const TGuideLine* line = AButton ? AButton->Line() : nullptr;
    if (!line)
        return false;
    const QSizeF a = ContentAreaSize(true);
    if (AButton->IsHori())
        return 0 < line->X() && line->X() + line->Width() < a.width();
    return 0 < line->Y() && line->Y() + line->Height() < a.height();
}

TGuideLineButton* TVantPageWorkContainer::DoAddGuideLine(const TGuideLineValue& AValue, bool AShowIfHidden)
{
    const QSizeF a = ContentAreaSize(false);
    TRuler* ruler = AValue.IsHori ? FRulerManager->HoriRuler() : FRulerManager->VertRuler();
    auto* button = new TGuideLineButton(this, AValue.IsHori, ruler->Content());
    button->SetCenter(AValue.Value);
    TGuideLine* line = button->Line();
    FScrollArea->GuideLineLayer()->AddControl(line);
    // The centre is read back from the marker rather than taken from AValue, so the line follows
    // the position the marker really holds.
    line->SetValue(StripToLayer(AValue.IsHori, float(button->GetCenter())));
    // IsHori names the ruler the marker sits on, not the line's direction: its line has an x
    // position and spans the full height.
    if (AValue.IsHori) {
        line->SetY(0);
        line->SetHeight(float(a.height()));
    } else {
        line->SetX(0);
        line->SetWidth(float(a.width()));
    }
    button->SetIsLocked(AValue.IsLocked);
    button->SetLineColor(FGuideLineColor);
    button->OnRemove = [this](TGuideLineButton* ASender) { RemoveGuideLine(ASender); };
    button->show();
    FButtons.append(button);
    // Runs after the append, so that the new line is already in the list that snapping reads.
    UpdateGuideLineValueList();
    // Records the stored value from which ResetGuideLines later places the marker again.
    button->UpdateAbsoluteOffsetValue();
    if (AShowIfHidden && !FIsShowGuideLines)
        SetIsShowGuideLines(true);
    return button;
}

// Adds to the markers already present, so loading the same list twice doubles them. The conversion
// uses the current zoom and page position, so these must be settled first.
void TVantPageWorkContainer::LoadGuideLines(const QList<TGuideLineValue>& AList)
{
    for (const TGuideLineValue& entry : AList) {
        TGuideLineValue value = entry;
        value.Value = AbsoluteToRulerPos(entry.IsHori, entry.Value);
        AddGuideLine(value);
    }
}

void TVantPageWorkContainer::ResetGuideLines(float AOldWorkerScale)
{
    Q_UNUSED(AOldWorkerScale);
    for (TGuideLineButton* button : std::as_const(FButtons)) {
        // Starts from the stored value instead of the current centre, so repeated zooming does not
        // pile up rounding errors. A stored 100 on the vertical ruler lands at 200 at scale 2 and
        // at 50 at scale 0.5.
        button->SetCenter(AbsoluteToRulerPos(button->IsHori(), button->AbsoluteOffsetValue()));
        if (TGuideLine* line = button->Line())
            line->SetValue(StripToLayer(button->IsHori(), float(button->GetCenter())));
    }
}

void TVantPageWorkContainer::DeleteGuideLine()
{
    if (FCurrentGuidelineButton)
        RemoveGuideLine(FCurrentGuidelineButton);
}

// Toggles, so a second call unlocks the line again. Without a current marker nothing happens.
void TVantPageWorkContainer::LockGuideLine()
{
    if (FCurrentGuidelineButton)
        ToggleGuideLineLock(FCurrentGuidelineButton);
}

// Empties the members before deleting, so that code run by a marker's destruction finds no
// dangling entries. The markers are deleted at once, so this must not be called from a marker's
// own handler; RemoveGuideLine defers the deletion for that case. Callers have to update the value
// list themselves.
void TVantPageWorkContainer::ClearGuideLineButtons()
{
    const QList<TGuideLineButton*> buttons = FButtons;
    FButtons.clear();
    FCurrentGuidelineButton = nullptr;
    qDeleteAll(buttons);
}

void TVantPageWorkContainer::DeleteAllGuideLines()
{
    ClearGuideLineButtons();
    UpdateGuideLineValueList();
}

void TVantPageWorkContainer::RemoveGuideLine(TGuideLineButton* AButton)
{
    // A marker that is unknown or already removed is ignored, so a second request cannot schedule
    // it twice.
    if (!FButtons.removeOne(AButton))
        return;
    if (FCurrentGuidelineButton == AButton)
        FCurrentGuidelineButton = nullptr;
    // Its own pointer handling may still be running: it goes once that has returned.
    AButton->SetShown(false);
    AButton->OnRemove = nullptr;
    AButton->deleteLater();
    UpdateGuideLineValueList();
}

void TVantPageWorkContainer::ToggleGuideLineLock(TGuideLineButton* AButton)
{
    AButton->SetIsLocked(!AButton->IsLocked());
}

// Changes only visibility: the value list is not rebuilt, so hidden guide lines stay in it. The
// event is raised on every call, even when the value is the same.
void TVantPageWorkContainer::SetIsShowGuideLines(bool AValue)
{
    FIsShowGuideLines = AValue;
    for (TGuideLineButton* button : std::as_const(FButtons))
        button->SetShown(AValue);
    if (OnIsShowGuideLineChanged)
        OnIsShowGuideLineChanged(this, AValue);
}

void TVantPageWorkContainer::SetGuideLineColor(TAlphaColor AValue)
{
    // Kept as well as applied, because DoAddGuideLine gives this colour to later lines.
    FGuideLineColor = AValue;
    for (TGuideLineButton* button : std::as_const(FButtons))
        button->SetLineColor(AValue);
}

TGuideLineButton* TVantPageWorkContainer::CurrentGuidelineButton() const
{
    return FCurrentGuidelineButton;
}

void TVantPageWorkContainer::SetCurrentGuidelineButton(TGuideLineButton* AValue)
{
    FCurrentGuidelineButton = AValue;
}

QMenu* TVantPageWorkContainer::GuideLinePopupMenu() const
{
    return FGuideLinePopupMenu;
}

QMenu* TVantPageWorkContainer::RulerPopupMenu() const
{
    return FRulerPopupMenu;
}

void TVantPageWorkContainer::SetGuideLinePopupMenu(QMenu* AValue)
{
    FGuideLinePopupMenu = AValue;
}

// Refills the list in place, since the worker holds its address. Markers without a line are
// skipped, so an index in this list need not match one in FButtons.
void TVantPageWorkContainer::UpdateGuideLineValueList()
{
    FGuideLineValueList.clear();
    TVantPageWorkerContent* content = FWorker ? FWorker->Content() : nullptr;
    TGuidLineContainer* layer = FScrollArea->GuideLineLayer();
    for (TGuideLineButton* button : std::as_const(FButtons)) {
        const TGuideLine* line = button->Line();
        if (!line)
            continue;
        const QPointF onLayer = button->IsHori() ? QPointF(line->Value(), 0) : QPointF(0, line->Value());
        // Goes from the layer through scene coordinates into the page content. Without a worker's
        // content the layer position is stored as it is.
        const QPointF p = content ? content->AbsoluteToLocal(layer->LocalToAbsolute(onLayer)) : onLayer;
        FGuideLineValueList.append({button->IsHori(), button->IsLocked(), float(button->IsHori() ? p.x() : p.y())});
    }
}

void TVantPageWorkContainer::UpdateGuideLineLayer()
{
    const QPointF scroll = FScrollArea->PosValue();
    const double s = FScrollArea->WorkerScale();
    const QSizeF content = FScrollArea->ContentSize();
    const int h = scroll.x() == 0 ? 0 : RoundHalfEven(-(scroll.x() * s));
    const int v = scroll.y() == 0 ? 0 : RoundHalfEven(-(scroll.y() * s));
    // The layer covers just the zoomed content, while the lines below are stretched to
    // ContentAreaSize. Content 400 high at scale 1 in a 500 high client gives a layer of 400 and
    // lines of 500, which reach across the whole visible area.
    FScrollArea->GuideLineLayer()->SetBounds(float(h), float(v), float(content.width() * s),
                                             float(content.height() * s));
    const QSizeF a = ContentAreaSize(false);
    for (qsizetype i = FButtons.size() - 1; i >= 0; --i) {
        TGuideLineButton* button = FButtons[i];
        TGuideLine* line = button->Line();
        if (!IsLineInsideContentArea(button))
            continue;
        // Only the start and length across the area are renewed. The line's own position is
        // relative to the layer and moves with it; lines outside the area keep their old length.
        if (button->IsHori()) {
            line->SetY(0);
            line->SetHeight(float(a.height()));
        } else {
            line->SetX(0);
            line->SetWidth(float(a.width()));
        }
    }
}
