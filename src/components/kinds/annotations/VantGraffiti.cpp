/*
 * Keeps a doodle's strokes as points and as text, paints them through a cached picture, and runs
 * the canvas on which they are drawn. Loading goes through SetPointListContent, which records no
 * undo step; the canvas commits through SetPointList, which does. Both drop the cache, and
 * PrepareCache must then run before DrawFace can show the strokes again. Opening the canvas
 * switches the page's undo recording off and makes this doodle the current one; ReleaseCanvas is
 * the shared way back from that state.
 */
#include "components/kinds/annotations/VantGraffiti.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/ImageBudget.h"

namespace {

constexpr float GraffitiDefaultThickness = 6;

// The finite test has to come first: comparisons with NaN are false, so std::clamp would hand it
// through. Infinities become 6 as well, while 25 against 1..20 becomes 20.
float ClampThickness(float AValue, const TRange& ARange)
{
    if (!std::isfinite(AValue))
        return GraffitiDefaultThickness;
    return std::clamp(AValue, ARange.FMin, ARange.FMax);
}

} // namespace

TVantGraffiti::TVantGraffiti(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantComponent(AParentGroup, AComTypeID, AZOrder)
{
}

// The second branch covers a canvas destroyed elsewhere: the QPointer is then null, yet the worker
// may still hold this doodle as current and would keep a dangling pointer.
TVantGraffiti::~TVantGraffiti()
{
    // Deleting the doodle ends its editing: the page records again, no current doodle.
    if (FGraCanvas)
        ReleaseCanvas(false);
    else if (IVantPageWorker* worker = CurrentPageWorker(); worker && worker->CurrentEditGraffiti() == this)
        worker->SetCurrentEditGraffiti(nullptr);
}

void TVantGraffiti::DoInitialize()
{
    TVantComponent::DoInitialize();
    SetSize(QSizeF(400, 400));
}

// ---------------------------------------------------------------------------------------
// properties

void TVantGraffiti::SetStrokeThickness(TRange* AValue)
{
    if (!AValue)
        return;
    // Clamped against this doodle's own limits; the minimum and maximum passed in are ignored.
    FStrokeThickness.FValue = ClampThickness(AValue->FValue, FStrokeThickness);
    DropCache();
}

void TVantGraffiti::SetColor(TAlphaColor AValue)
{
    TVantComponent::SetColor(AValue);
    DropCache();
}

void TVantGraffiti::SetPointListContent(const QString& AValue)
{
    // Writing the text back from the parsed points puts it in the writer's own form, so the
    // comparison in SetPointList sets like against like.
    FPointList = GraffitiPointsFromText(AValue);
    FPointListContent = GraffitiPointsToText(FPointList);
    DropCache();
}

void TVantGraffiti::SetPointList(const TGraffitiPointList& APoints)
{
    IVantPageWorker* worker = FEditWorker ? FEditWorker : PageWorker();
    // DoEditCanvas switched recording off, so it comes back on before the step is added below, and
    // also when the drawing turns out unchanged.
    if (worker)
        worker->SetUndoRecordingEnabled(true);
    const QString old = FPointListContent;
    // A canvas point at (10, 10) is stored as (12, 12).
    FPointList = ShiftGraffitiPoints(APoints, CanvasShift, CanvasShift);
    DropCache();
    FPointListContent = GraffitiPointsToText(FPointList);
    if (!worker || old == FPointListContent)
        return;
    // While an undo command runs, no further step is added, but the page is still told of the
    // change.
    if (!worker->IsRunningUndoCommand())
        worker->AddComponentToPropertyCmd(this, VantProps::PointListContent, old, FPointListContent);
    // The page holds a change to save (and its undo step is there to take).
    if (worker->Status() == WsNormal)
        worker->ContentChanged(CcComProperyChanged, this);
}

// Both markers must be cleared: PrepareCache returns early if either the picture or FDrawsStrokes
// is set, and would keep the old strokes.
void TVantGraffiti::DropCache()
{
    FBitmap = QImage();
    FDrawsStrokes = false;
    Repaint();
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantGraffiti::PrepareCache()
{
    TVantComponent::PrepareCache();
    if (FPointList.isEmpty() || !FBitmap.isNull() || FDrawsStrokes)
        return;
    const float thickness = FStrokeThickness.FValue;
    // Starting from 0 measures the reach to the right and downwards alone. The cache begins at the
    // doodle's origin, so points at negative coordinates do not enlarge it.
    float maxX = 0;
    float maxY = 0;
    for (const TGraffitiPoint& point : std::as_const(FPointList)) {
        maxX = std::max(maxX, point.X);
        maxY = std::max(maxY, point.Y);
    }
    // As large as the strokes reach, never larger than the doodle (it is cut there).
    const double limitW = std::max(1.0, std::ceil(double(Width())));
    const double limitH = std::max(1.0, std::ceil(double(Height())));
    // Thickness is added because a stroke spreads around its points: a largest x of 100.4 with
    // thickness 6 gives 107, while 398 gives 405, cut to 400 on a doodle that wide.
    const double w = std::min(std::trunc(double(maxX) + thickness) + 1, limitW);
    const double h = std::min(std::trunc(double(maxY) + thickness) + 1, limitH);
    // Strokes reaching beyond the picture budget are drawn directly: a smaller cache drawn
    // scaled would thin them out.
    FDrawsStrokes = BoundedImageSize(w, h) != QSize(int(w), int(h));
    if (FDrawsStrokes)
        return;
    FBitmap = NewBoundedImage(w, h);
    // With no picture both markers stay unset, so the next PrepareCache tries again; until then
    // DrawFace paints no strokes.
    if (FBitmap.isNull())
        return;
    QPainter painter(&FBitmap);
    StrokeGraffitiPoints(painter, FPointList, FColor, thickness);
}

void TVantGraffiti::DrawFace(QPainter& ACanvas)
{
    TVantComponent::DrawFace(ACanvas);
    if (FPointList.isEmpty()) {
        const QRectF r = GetContentRect();
        // Half-pixel edges centre the thin line on a pixel: content 400 wide from 0 gives an
        // outline from 0.5 to 399.5. The maximum with 0 keeps tiny contents from yielding a
        // negative size.
        const QRectF outline(std::floor(r.left()) + 0.5, std::floor(r.top()) + 0.5,
                             std::max(0.0, std::floor(r.right()) - std::floor(r.left()) - 1),
                             std::max(0.0, std::floor(r.bottom()) - std::floor(r.top()) - 1));
        ACanvas.save();
        ACanvas.setPen(QPen(QColor::fromRgba(EmptyOutlineColor), 0.5, Qt::SolidLine));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(outline);
        QFont font(ComModelManager()->FontFamily());
        font.setPixelSize(12);
        ACanvas.setFont(font);
        ACanvas.setPen(Qt::black);
        DrawKindText(ACanvas, r, EmptyPrompt, true, 1, HaCenter, VaMiddle);
        ACanvas.restore();
        return;
    }
    if (FDrawsStrokes) {
        ACanvas.save();
        // The cached picture is cut by its own size; strokes drawn directly need this clip to stay
        // inside the doodle.
        ACanvas.setClipRect(QRectF(0, 0, Width(), Height()), Qt::IntersectClip);
        StrokeGraffitiPoints(ACanvas, FPointList, FColor, FStrokeThickness.FValue);
        ACanvas.restore();
        return;
    }
    if (FBitmap.isNull())
        return;
    // Source and target have the same size, so the strokes are cropped and not scaled: a cache 300
    // wide on a doodle 200 wide shows its left 200.
    const qreal w = std::min<qreal>(Width(), FBitmap.width());
    const qreal h = std::min<qreal>(Height(), FBitmap.height());
    if (w > 0 && h > 0)
        ACanvas.drawImage(QRectF(0, 0, w, h), FBitmap, QRectF(0, 0, w, h));
}

// ---------------------------------------------------------------------------------------
// the element

void TVantGraffiti::PropertyToXML(pugi::xml_node ANode)
{
    TVantComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    WriteKindFloat(props, VantComXml::StrokeThickness, FStrokeThickness.FValue);
    XmlSetChildText(props, VantComXml::PointListContent, FPointListContent);
}

void TVantGraffiti::XMLToProperty(pugi::xml_node ANode)
{
    TVantComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // A copy carries the loaded value through the setter, which clamps it; 6 is the fallback
    // passed to the reader.
    TRange thickness = FStrokeThickness;
    thickness.FValue = ReadKindFloat(props, VantComXml::StrokeThickness, GraffitiDefaultThickness);
    SetStrokeThickness(&thickness);
    SetPointListContent(XmlChildText(props, VantComXml::PointListContent));
}

// ---------------------------------------------------------------------------------------
// the drawing canvas

void TVantGraffiti::DoDoubleClickBySel()
{
    DoEditCanvas();
}

void TVantGraffiti::DoEditCanvas()
{
    IVantPageWorker* worker = PageWorker();
    if (!worker || worker->IsPreview() || !worker->OverlayHostControl())
        return;
    // One canvas at a time: another doodle's closes first, then this one's.
    if (TVantComponent* other = worker->CurrentEditGraffiti(); other && other != this)
        if (auto* doodle = dynamic_cast<IGraffitiCom*>(other))
            doodle->ExitEdit();
    // Has to precede the next two calls: it turns undo recording on and clears the current doodle,
    // which would undo them.
    ExitEdit();

    worker->SetUndoRecordingEnabled(false);
    worker->SetCurrentEditGraffiti(this);
    FEditWorker = worker;
    FGraCanvas = new TGraffitiCanvas(worker->OverlayHostControl(), this);
    FGraCanvas->OnClose = [this](TVantControl*) { CanvasClosed(); };
    // Needs both FEditWorker and FGraCanvas, and returns without placing anything if either is
    // unset.
    DoAdjustContent();
    FGraCanvas->SetPointList(FPointList);
}

void TVantGraffiti::ExitEdit()
{
    // Both are read before ReleaseCanvas clears them. A call with no canvas open therefore does
    // not report a change to the page.
    const bool wasOpen = FGraCanvas != nullptr;
    IVantPageWorker* worker = FEditWorker ? FEditWorker : PageWorker();
    ReleaseCanvas(false);
    // Not while the page is cleared or the worker goes.
    if (wasOpen && worker && worker->Status() == WsNormal)
        worker->ContentChanged(CcComProperyChanged, this);
}

void TVantGraffiti::CanvasClosed()
{
    // The canvas is calling: it goes once its call is over.
    ReleaseCanvas(true);
}

void TVantGraffiti::ReleaseCanvas(bool ADeferred)
{
    IVantPageWorker* worker = FEditWorker ? FEditWorker : PageWorker();
    if (worker) {
        worker->SetUndoRecordingEnabled(true);
        if (worker->CurrentEditGraffiti() == this)
            worker->SetCurrentEditGraffiti(nullptr);
    }
    // The members are cleared before the canvas goes, so anything asking during its destruction
    // already finds the doodle out of editing.
    FEditWorker = nullptr;
    TGraffitiCanvas* canvas = FGraCanvas;
    FGraCanvas = nullptr;
    if (!canvas)
        return;
    canvas->OnClose = nullptr;
    if (ADeferred) {
        // Deletion waits for the event loop, so the canvas is hidden at once.
        canvas->SetVisible(false);
        canvas->deleteLater();
    } else {
        delete canvas;
    }
}

void TVantGraffiti::DoAdjustContent()
{
    if (!FGraCanvas || !FEditWorker)
        return;
    TVantControl* host = FEditWorker->OverlayHostControl();
    TVantControl* content = FEditWorker->PageContentControl();
    if (!host || !content)
        return;
    // The canvas covers the area components may take; its drawing area lies over the
    // doodle (both in the host's units, so that they zoom and scroll with the page).
    const QRectF area = host->mapRectFromItem(content, FEditWorker->GetComsAvailablePositionArea());
    FGraCanvas->SetBounds(float(area.x()), float(area.y()), float(area.width()), float(area.height()));
    // Mapping into the canvas depends on where the canvas lies, so its bounds must be set first.
    FGraCanvas->SetDrawRectangle(FGraCanvas->mapRectFromItem(this, LocalRect()));
}
