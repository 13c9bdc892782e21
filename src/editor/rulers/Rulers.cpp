#include "editor/rulers/Rulers.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/rulers/GuideLines.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr TAlphaColor KRulerFill = 0xFFE5E5E5;
constexpr TAlphaColor KStripFill = 0xFFFFFFFF;
constexpr TAlphaColor KTickColor = 0xFFB9B9B9;
constexpr TAlphaColor KZeroTickColor = 0xFFFF461F;
constexpr TAlphaColor KLabelColor = 0xFF1A1A1A;
// The inner edge of a strip, where every mark ends.
constexpr double KInnerEdge = 20;

// The label interval, in marks, for the zoom.
int LabelInterval(TVantRulerMode AMode, double AScale)
{
    const bool pixel = AMode == rmPixel;
    if (AScale <= 0.1)
        return pixel ? 60 : 100;
    if (AScale <= 0.2)
        return pixel ? 40 : 50;
    if (AScale <= 0.3)
        return 20;
    if (AScale <= 0.6)
        return pixel ? 10 : 20;
    return 10;
}

// Where a mark of the kind starts; negative: the mark is not drawn at this zoom.
double TickStart(bool AIsHori, TVantRulerMode AMode, double AScale, TRulerTick::TKind AKind)
{
    if (AKind == TRulerTick::Major)
        return 0;
    if (AIsHori && AMode == rmPercent) {
        if (AKind == TRulerTick::Minor)
            return AScale > 0.6 ? 14.5 : -1;
        if (AScale > 0.6)
            return 9.5;
        return AScale > 0.3 ? 14.5 : -1;
    }
    if (AKind == TRulerTick::Minor)
        return AScale > 0.3 ? (AIsHori ? 14.5 : 15) : -1;
    if (AScale > 0.2)
        return 9.5;
    return AScale > 0.1 ? 14.5 : -1;
}

} // namespace

QList<TRulerTick> ComputeRulerTicks(bool AIsHori, TVantRulerMode AMode, double AScale, double AOrigin, double ALength,
                                    double AZoomedPageSize, double AFrom, double ATo)
{
    QList<TRulerTick> ticks;
    const double d = AMode == rmPercent ? AZoomedPageSize / 100.0 : AScale * 10.0;
    // A page of no size (or no zoom) has no scale: the passes below would never end.
    if (!(d > 0) || !(AScale > 0) || !std::isfinite(AOrigin) || !std::isfinite(d))
        return ticks;
    const int interval = LabelInterval(AMode, AScale);
    auto add = [&](int AIndex, double APos) {
        TRulerTick tick;
        tick.Pos = APos;
        tick.Index = AIndex;
        if (AIndex % interval == 0)
            tick.Kind = TRulerTick::Major;
        else if (AIndex % 5 != 0)
            tick.Kind = TRulerTick::Minor;
        else
            tick.Kind = TRulerTick::Middle;
        tick.Start = TickStart(AIsHori, AMode, AScale, tick.Kind);
        if (tick.Start < 0)
            return;
        if (tick.Kind == TRulerTick::Major && AIndex > 0) {
            const bool room = !AIsHori || APos + 2 * d <= ALength;
            if (room) {
                tick.Label = AMode == rmPercent
                    ? QString::number(AIndex)
                    : QString::number(RoundHalfEven<qint64>(std::abs((APos - AOrigin) / AScale)));
            }
        }
        ticks.append(tick);
    };
    // Forward from the zero mark to the strip's end, then backward to its start; the marks
    // before the zero mark carry the same indexes as those after it.
    // Each pass starts at the first mark of the window and stops at its end.
    const double from = std::max(AFrom, -d);
    const double to = std::min(ATo, ALength + 1);
    if (from > to)
        return ticks;
    auto firstIndex = [](double AIndex, int AMin) { return int(std::clamp(std::floor(AIndex), double(AMin), 1e9)); };
    int i = firstIndex((from - AOrigin) / d, 0);
    for (double pos = AOrigin + i * d; pos <= ALength && pos <= to; pos = AOrigin + (++i) * d)
        if (pos >= -1 && pos >= AFrom)
            add(i, pos);
    i = firstIndex((AOrigin - to) / d, 1);
    for (double pos = AOrigin - i * d; pos > -d && pos >= AFrom; pos = AOrigin - (++i) * d)
        if (pos <= ALength + 1 && pos <= ATo)
            add(i, pos);
    return ticks;
}

// =======================================================================================
// the strip

TRulerContent::TRulerContent(TRuler* ARuler, TVantPageWorkContainer* AContainer)
    : QWidget(ARuler), FRuler(ARuler), FContainer(AContainer)
{
    setMouseTracking(false);
    // It fills what it paints: the ruler beneath needs no repaint when the strip moves.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRulerContent::SetRulerEdgeColor(TAlphaColor AValue)
{
    FRulerEdgeColor = AValue;
    update();
}

bool TRulerContent::ZeroMark(double& AOrigin) const
{
    TVantPageWorker* worker = FContainer->Worker();
    if (!worker || !worker->Content())
        return false;
    const QPointF pane = FContainer->AbsoluteToPane(worker->Content()->LocalToAbsolute(QPointF(0, 0)));
    const QPointF local = mapFrom(FContainer, pane);
    AOrigin = FRuler->IsHori() ? local.x() : local.y();
    return true;
}

void TRulerContent::paintEvent(QPaintEvent* AEvent)
{
    QPainter canvas(this);
    double origin = 0;
    if (!ZeroMark(origin))
        return;
    const bool hori = FRuler->IsHori();
    const QSizeF zoomed = FContainer->GetWorkerVirtualZoomSize();
    const double scale = FContainer->ScrollArea()->WorkerScale();
    const TVantRulerMode mode = FContainer->RulerManager()->RulerMode();
    const double length = hori ? width() : height();

    ApplySysFont(canvas, KLabelColor, 9);
    canvas.fillRect(AEvent->rect(), QColor::fromRgba(KStripFill));
    // Only the part being painted (the strip is as long as the page; the ruler shows a
    // window of it), with room for the labels that reach into it.
    const QRect exposed = AEvent->rect();
    const double from = (hori ? exposed.left() : exposed.top()) - 110.0;
    const double to = (hori ? exposed.right() : exposed.bottom()) + 20.0;
    const QList<TRulerTick> ticks =
        ComputeRulerTicks(hori, mode, scale, origin, length, hori ? zoomed.width() : zoomed.height(), from, to);
    // Marks lie on whole pixels: a 1-pixel column (row) left of (above) the position, from
    // its start (a half pixel is half covered) to the inner edge.
    canvas.setRenderHint(QPainter::Antialiasing, true);
    const QColor tickColor = QColor::fromRgba(KTickColor);
    const QColor zeroColor = QColor::fromRgba(KZeroTickColor);
    for (const TRulerTick& tick : ticks) {
        const double c = RoundHalfEven<double>(tick.Pos) - 1;
        const QColor& color = tick.Index == 0 ? zeroColor : tickColor;
        if (hori)
            canvas.fillRect(QRectF(c, tick.Start, 1, KInnerEdge - tick.Start), color);
        else
            canvas.fillRect(QRectF(tick.Start, c, KInnerEdge - tick.Start, 1), color);
    }
    canvas.setRenderHint(QPainter::Antialiasing, false);
    if (!hori)
        ApplySysFont(canvas, KLabelColor, 8);
    canvas.setPen(QColor::fromRgba(KLabelColor));
    for (const TRulerTick& tick : ticks) {
        if (tick.Label.isEmpty())
            continue;
        if (hori)
            canvas.drawText(QRectF(tick.Pos + 2, 0, 100, 20), Qt::AlignLeft | Qt::AlignTop, tick.Label);
        else
            canvas.drawText(QRectF(0, tick.Pos - 10, 20, 100), Qt::AlignRight | Qt::AlignTop, tick.Label);
    }
    // The line along the inner edge.
    canvas.setPen(QPen(QColor::fromRgba(FRulerEdgeColor), 1));
    if (hori)
        canvas.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    else
        canvas.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
}

void TRulerContent::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::RightButton) {
        if (FPopupMenu)
            FPopupMenu->popup(AEvent->globalPosition().toPoint());
        AEvent->accept();
        return;
    }
    FRuler->ContentMouseDown(AEvent->button(), AEvent->position());
    AEvent->accept();
}

void TRulerContent::mouseMoveEvent(QMouseEvent* AEvent)
{
    FRuler->ContentMouseMove(AEvent->modifiers(), AEvent->globalPosition());
    AEvent->accept();
}

void TRulerContent::mouseReleaseEvent(QMouseEvent* AEvent)
{
    FRuler->ContentMouseUp(AEvent->button(), AEvent->globalPosition());
    AEvent->accept();
}

// =======================================================================================
// a ruler

TRuler::TRuler(TVantPageWorkContainer* AContainer, bool AIsHori, QWidget* AParent)
    : QWidget(AParent), FContainer(AContainer), FIsHori(AIsHori)
{
    FContent = new TRulerContent(this, AContainer);
}

void TRuler::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter canvas(this);
    canvas.fillRect(rect(), QColor::fromRgba(KRulerFill));
}

void TRuler::ContentMouseDown(Qt::MouseButton AButton, const QPointF& APoint)
{
    Q_UNUSED(APoint);
    if (AButton != Qt::LeftButton)
        return;
    FDragging = true;
    FContinuing = nullptr;
}

void TRuler::ContentMouseMove(Qt::KeyboardModifiers AModifiers, const QPointF& AGlobal)
{
    if (FContinuing) {
        FContinuing->ForwardedMouseMove(AModifiers, AGlobal);
        return;
    }
    if (!FDragging)
        return;
    FDragging = false;
    // The top ruler makes a horizontal line (its marker on the left ruler, at the pointer's
    // y), the left ruler a vertical one; the value is taken in the strip that carries the
    // new marker, so that the line appears under the pointer.
    TVantRulerManager* manager = FContainer->RulerManager();
    TRuler* target = FIsHori ? manager->VertRuler() : manager->HoriRuler();
    const QPointF local = target->Content()->mapFromGlobal(AGlobal);
    TGuideLineValue value;
    value.IsHori = !FIsHori;
    value.IsLocked = false;
    value.Value = float(value.IsHori ? local.x() : local.y());
    TGuideLineButton* button = FContainer->DoAddGuideLine(value, true);
    if (!button)
        return;
    FContinuing = button;
    button->ForwardedMouseDown(Qt::LeftButton, AModifiers, AGlobal);
    if (FContinuing)
        FContinuing->ForwardedMouseMove(AModifiers, AGlobal);
}

void TRuler::ContentMouseUp(Qt::MouseButton AButton, const QPointF& AGlobal)
{
    FDragging = false;
    if (TGuideLineButton* button = FContinuing.data()) {
        FContinuing = nullptr;
        button->ForwardedMouseUp(AButton, Qt::NoModifier, AGlobal);
    }
}

// =======================================================================================
// the corner

TRulerCorner::TRulerCorner(QWidget* AParent) : QWidget(AParent)
{
    resize(TVantRulerManager::KRulerSize, TVantRulerManager::KRulerSize);
}

void TRulerCorner::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter canvas(this);
    canvas.fillRect(rect(), QColor::fromRgba(KRulerFill));
}

// =======================================================================================
// the manager

TVantRulerManager::TVantRulerManager(TVantPageWorkContainer* AContainer) : QObject(AContainer), FContainer(AContainer)
{
    FTopStrip = new QWidget(AContainer);
    FRulerCorner = new TRulerCorner(FTopStrip);
    FHoriRuler = new TRuler(AContainer, true, FTopStrip);
    FVertRuler = new TRuler(AContainer, false, AContainer);
    SetRulerEdgeColor(0xFFB9B9B9);
}

void TVantRulerManager::SetRulerMode(TVantRulerMode AValue)
{
    FRulerMode = AValue;
    RepaintContents();
}

void TVantRulerManager::SetRulerEdgeColor(TAlphaColor AValue)
{
    FRulerEdgeColor = AValue;
    FHoriRuler->Content()->SetRulerEdgeColor(AValue);
    FVertRuler->Content()->SetRulerEdgeColor(AValue);
}

void TVantRulerManager::SetIsShow(bool AValue)
{
    FIsShow = AValue;
    FTopStrip->setVisible(AValue);
    FVertRuler->setVisible(AValue);
    for (TGuideLineDefaultButton* button : FContainer->DefaultButtons())
        button->setVisible(AValue);
    for (TGuideLineButton* button : FContainer->Buttons())
        button->update();
}

void TVantRulerManager::Layout(int AWidth, int AHeight)
{
    FTopStrip->setGeometry(0, 0, AWidth, KRulerSize);
    FRulerCorner->setGeometry(0, 0, KRulerSize, KRulerSize);
    FHoriRuler->setGeometry(KRulerSize, 0, std::max(0, AWidth - KRulerSize), KRulerSize);
    FVertRuler->setGeometry(0, KRulerSize, KRulerSize, std::max(0, AHeight - KRulerSize));
}

void TVantRulerManager::Repaint()
{
    if (FHoriRuler)
        RepaintContents();
}

void TVantRulerManager::RepaintContents()
{
    FHoriRuler->Content()->update();
    FVertRuler->Content()->update();
}
