#include "components/kinds/annotations/GraffitiCanvas.h"

#include <QGraphicsProxyWidget>
#include <QPainter>
#include <QWidget>

#include "components/kinds/annotations/VantGraffiti.h"
#include "controls/HintManager.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"

// The drawing area: white, with the points being drawn; the canvas takes its mouse.
class TGraffitiDrawArea : public TVantControl {
public:
    TGraffitiDrawArea(TGraffitiCanvas* ACanvas) : TVantControl(ACanvas), FCanvas(ACanvas)
    {
        SetAutoCapture(true);
        SetClipChildren(true);
    }
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override
    {
        TVantControl::MouseDown(AButton, AShift, AX, AY);
        if (AButton == Qt::LeftButton)
            FCanvas->AreaMouseDown(AX, AY);
    }
    void MouseMove(TShiftState AShift, float AX, float AY) override
    {
        TVantControl::MouseMove(AShift, AX, AY);
        FCanvas->AreaMouseMove(AX, AY);
    }
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override
    {
        TVantControl::MouseUp(AButton, AShift, AX, AY);
        FCanvas->AreaMouseUp();
    }
    void Paint(QPainter& ACanvas) override { FCanvas->PaintArea(ACanvas); }

private:
    TGraffitiCanvas* FCanvas;
};

namespace {

TUXSpeedButton* MakeCanvasButton(QWidget* AToolbar, const QString& APicture, const QString& AHint)
{
    auto* button = new TUXSpeedButton(AToolbar);
    button->resize(TGraffitiCanvas::ButtonSize, TGraffitiCanvas::ButtonSize);
    button->SetBitmapSize(TGraffitiCanvas::ButtonSize);
    if (const QImage* picture = TResourceManager::GetPicRes(APicture))
        button->SetBitmap(*picture);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(AHint);
    GetHintManager()->SetHint(button, AHint);
    return button;
}

} // namespace

TGraffitiCanvas::TGraffitiCanvas(TVantControl* AParent, TVantGraffiti* AMaster)
    : TVantControl(nullptr), FMaster(AMaster)
{
    FToolbar = new QWidget();
    FToolbar->setAttribute(Qt::WA_TranslucentBackground);
    FToolbar->setFixedSize(ToolbarWidth, ButtonSize);
    FEraseBtn = MakeCanvasButton(FToolbar, QStringLiteral("erase"), QStringLiteral("清除"));
    FCancelBtn = MakeCanvasButton(FToolbar, QStringLiteral("cancel"), QStringLiteral("取消"));
    FOkBtn = MakeCanvasButton(FToolbar, QStringLiteral("ok"), QStringLiteral("确定"));
    // Erase, cancel and OK from the left: margins 4, 10, 10, and 4 after OK.
    FEraseBtn->move(4, 0);
    FCancelBtn->move(4 + ButtonSize + 10, 0);
    FOkBtn->move(ToolbarWidth - 4 - ButtonSize, 0);
    connect(FOkBtn, &QAbstractButton::clicked, this, [this] { Ok(); });
    connect(FCancelBtn, &QAbstractButton::clicked, this, [this] { Cancel(); });
    connect(FEraseBtn, &QAbstractButton::clicked, this, [this] { Erase(); });
    // The bar keeps its screen size at every zoom.
    FToolbarProxy = new QGraphicsProxyWidget(this);
    FToolbarProxy->setWidget(FToolbar);
    FToolbarProxy->setFlag(QGraphicsItem::ItemIgnoresTransformations, true);
    FToolbarProxy->setZValue(1e6);

    FFreeDraw = new TGraffitiDrawArea(this);
    FFreeDraw->SetVisible(false);

    SetClipChildren(true);
    FTimer = new TClockTimer(this);
    FTimer->setInterval(CloseDelayMs);
    FTimer->setSingleShot(true);
    connect(FTimer, &TClockTimer::timeout, this, [this] {
        FTimer->stop();
        if (OnClose)
            OnClose(this);
    });
    if (AParent)
        AParent->AddControl(this);
}

TGraffitiCanvas::~TGraffitiCanvas()
{
    FTimer->stop();
    OnClose = nullptr;
    // The proxy is this control's child item; it lets go of the bar, which goes with it.
    if (FToolbarProxy) {
        FToolbarProxy->setWidget(nullptr);
        delete FToolbarProxy;
        FToolbarProxy = nullptr;
    }
    delete FToolbar;
}

TVantControl* TGraffitiCanvas::DrawArea() const
{
    return FFreeDraw;
}

void TGraffitiCanvas::SetDrawRectangle(const QRectF& AValue)
{
    FDrawRect = AValue;
    // One area re-placed (a drag under way keeps its mouse).
    FFreeDraw->SetBounds(float(AValue.x()), float(AValue.y()), float(AValue.width()), float(AValue.height()));
    FFreeDraw->SetVisible(true);
    LayoutToolbar();
    Repaint();
}

void TGraffitiCanvas::LayoutToolbar()
{
    // The bar's right edge under the area's right edge, ToolbarGap screen pixels below it.
    // Where that leaves the canvas, the canvas would cut the bar off: at the foot of the
    // page it rises to end ToolbarGap above the canvas's foot, and under a narrow doodle at
    // the page's left edge it starts at the canvas's left edge.
    const qreal scale = sceneTransform().m22();
    qreal left = -ToolbarWidth;
    qreal top = ToolbarGap;
    if (scale > 0) {
        const qreal roomBelow = (LocalRect().bottom() - FDrawRect.bottom()) * scale;
        if (roomBelow < ToolbarGap + ButtonSize)
            top = roomBelow - ToolbarGap - ButtonSize;
        const qreal roomLeft = (FDrawRect.right() - LocalRect().left()) * scale;
        if (roomLeft < ToolbarWidth)
            left = -roomLeft;
    }
    FToolbarProxy->setPos(FDrawRect.right(), FDrawRect.bottom());
    FToolbarProxy->setTransform(QTransform::fromTranslate(left, top));
}

void TGraffitiCanvas::SetPointList(const TGraffitiPointList& APoints)
{
    FPointList = ShiftGraffitiPoints(APoints, -TVantGraffiti::CanvasShift, -TVantGraffiti::CanvasShift);
    FFreeDraw->Repaint();
}

bool TGraffitiCanvas::IsClosing() const
{
    return FTimer->isActive();
}

void TGraffitiCanvas::StartClose()
{
    FIsDraw = false;
    FTimer->start();
}

void TGraffitiCanvas::Ok()
{
    if (IsClosing())
        return;
    // The page hears of the change while the points are stored, and may close this canvas
    // then (a page loaded in its place).
    const QPointer<TGraffitiCanvas> self(this);
    if (FMaster)
        FMaster->SetPointList(FPointList);
    if (self)
        StartClose();
}

void TGraffitiCanvas::Cancel()
{
    if (IsClosing())
        return;
    StartClose();
}

void TGraffitiCanvas::Erase()
{
    if (IsClosing())
        return;
    FPointList.clear();
    FIsDraw = false;
    FFreeDraw->Repaint();
}

// ---------------------------------------------------------------------------------------
// drawing with the pointer

void TGraffitiCanvas::AreaMouseDown(float AX, float AY)
{
    if (IsClosing())
        return;
    FIsMoveOverZone = false;
    FIsDraw = true;
    FPointList.append(TGraffitiPoint(AX, AY, 1));
    FFreeDraw->Repaint();
}

void TGraffitiCanvas::AreaMouseMove(float AX, float AY)
{
    if (!FIsDraw)
        return;
    const QPointF P(AX, AY);
    const QRectF area = FFreeDraw->LocalRect();
    if (area.contains(P)) {
        if (FIsMoveOverZone) {
            // Back in: a new stroke from where the pointer came in.
            if (const std::optional<QPointF> in = GraffitiEdgeCrossing(P, FPrveDrawPoint, area)) {
                FPointList.append(TGraffitiPoint(float(in->x()), float(in->y()), 1));
                FPointList.append(TGraffitiPoint(AX, AY, 2));
            } else {
                FPointList.append(TGraffitiPoint(AX, AY, 1));
            }
        } else {
            FPointList.append(TGraffitiPoint(AX, AY, 2));
        }
        FIsMoveOverZone = false;
    } else {
        // Out: the stroke ends where the pointer left.
        if (!FIsMoveOverZone && !FPointList.isEmpty()) {
            const TGraffitiPoint& last = FPointList.constLast();
            if (const std::optional<QPointF> out = GraffitiEdgeCrossing(QPointF(last.X, last.Y), P, area))
                FPointList.append(TGraffitiPoint(float(out->x()), float(out->y()), 2));
        }
        FPrveDrawPoint = P;
        FIsMoveOverZone = true;
    }
    FFreeDraw->Repaint();
}

void TGraffitiCanvas::AreaMouseUp()
{
    FIsDraw = false;
}

void TGraffitiCanvas::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    // A press beside the drawing area keeps the drawing.
    if (!FDrawRect.contains(QPointF(AX, AY)))
        Ok();
}

void TGraffitiCanvas::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseMove(AShift, AX, AY);
    FIsMoveOverZone = true;
}

void TGraffitiCanvas::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    FIsDraw = false;
}

// ---------------------------------------------------------------------------------------
// painting

void TGraffitiCanvas::Paint(QPainter& ACanvas)
{
    // Grey bands round the drawing area: above and below across the whole width, left
    // and right of it at its height.
    const QRectF all = LocalRect();
    const QRectF r = FDrawRect.intersected(all);
    const QColor band = QColor::fromRgba(BandColor);
    ACanvas.save();
    ACanvas.setOpacity(1);
    if (r.isEmpty()) {
        ACanvas.fillRect(all, band);
    } else {
        ACanvas.fillRect(QRectF(all.left(), all.top(), all.width(), r.top() - all.top()), band);
        ACanvas.fillRect(QRectF(all.left(), r.top(), r.left() - all.left(), r.height()), band);
        ACanvas.fillRect(QRectF(r.right(), r.top(), all.right() - r.right(), r.height()), band);
        ACanvas.fillRect(QRectF(all.left(), r.bottom(), all.width(), all.bottom() - r.bottom()), band);
    }
    ACanvas.restore();
}

void TGraffitiCanvas::PaintArea(QPainter& ACanvas)
{
    ACanvas.fillRect(FFreeDraw->LocalRect(), Qt::white);
    if (FMaster)
        StrokeGraffitiPoints(ACanvas, FPointList, FMaster->Color(), FMaster->StrokeThickness()->FValue);
}
