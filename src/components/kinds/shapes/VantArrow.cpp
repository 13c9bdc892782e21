/*
 * Draws and edits a line on a page as a quadratic curve from a start to an end point, bent by a
 * control point, with optional heads and a caption. The points are in local coordinates.
 * FitBoundsToCurve samples the curve, moves and sizes the component to its box, then shifts the
 * points back so that the line stays where it was. While an adjuster is attached its absolute
 * points lead: fitting reads them first, so a setter must hand over a new point before it fits.
 * Points and position also travel as one text, FCoordinateContent, which the undo history records.
 */
#include "components/kinds/shapes/VantArrow.h"

#include <QPainter>
#include <QTransform>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "components/kinds/frame/VantKindFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The registration is a side effect of this initialiser; the constructor mentions the constant
// only to keep compilers from reporting it as unused.
const bool ArrowModesRegistered = RegisterSetPropertyType<TVantArrowPointShowMode>();

constexpr TAlphaColor ArrowColor = 0xFF444444;
// The distance along the diagonal by which HeadRectAt pushes a head, about 2.83 on each axis.
constexpr qreal ArrowHeadNudge = 4;
// The caption box: padding around the text and the corner radius.
constexpr qreal ArrowCaptionPadX = 12;
// Both paddings are totals over two sides: a width padding of 12 leaves 6 on the left and 6 on the
// right.
constexpr qreal ArrowCaptionPadY = 6;
constexpr qreal ArrowCaptionRadius = 5;
// The pointer hits the line within (ArrowHitReach - thickness) of a sample.
constexpr qreal ArrowHitReach = 8;
// Has to match the lower limit given to FThickness, since HitMargin derives the widest hit reach
// from it.
constexpr qreal ArrowThinnest = 1;

// The names that PropertyToXML writes and XMLToProperty looks up; a changed name leaves the values
// of elements saved before unread.
const char* const ArrowControlElement = "controlPoint";
const char* const ArrowStartElement = "startPoint";
const char* const ArrowEndElement = "endPoint";
const char* const ArrowShowStartElement = "showStartArrow";
const char* const ArrowShowEndElement = "showEndArrow";

// As a control point this makes the curve a straight line, which is how FIsCurved is carried out.
QPointF Midpoint(const QPointF& A, const QPointF& B)
{
    return (A + B) / 2;
}

// Whether two numbers are equal within the default floating tolerance.
bool SameValue(qreal A, qreal B)
{
    // The tolerance grows with the larger number but never falls below 1e-12, so values near zero
    // still compare equal: at 1000 it is 1e-9.
    return std::abs(A - B) <= 1e-12 * std::max({1.0, std::abs(A), std::abs(B)});
}

// The rotation of a head at end point AP whose line comes from the control point AC: the
// direction from AC to AP, less the 45 degrees at which the picture points.
qreal HeadRotation(const QPointF& AP, const QPointF& AC)
{
    // A control point straight above or below would divide by zero, so the end counts as one unit
    // further right; two equal points then give 180 - 45 = 135.
    const qreal x = AP.x() == AC.x() ? AP.x() + 1 : AP.x();
    qreal angle = 0;
    // The arctangent covers only half a turn, so the side on which AC lies picks the half. With AC
    // (0,0) and AP (10,0) the result is 180 - 0 - 45 = 135; with the two swapped it is 0 - 45 =
    // -45.
    if (AC.x() < x)
        angle = 180 - qRadiansToDegrees(std::atan((AP.y() - AC.y()) / (AC.x() - x)));
    else
        angle = qRadiansToDegrees(std::atan((AP.y() - AC.y()) / (x - AC.x())));
    return angle - 45;
}

} // namespace

// =======================================================================================
// construction

TVantArrowBase::TVantArrowBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantTextComponent(AParentGroup, AComTypeID, AZOrder)
{
    Q_UNUSED(ArrowModesRegistered);
    // Without this flag Qt does not report position changes to itemChange, and the adjuster's
    // handles would stay behind when the line moves.
    setFlag(ItemSendsGeometryChanges, true);
}

// Only an adjuster still working on this line is released; one that has gone over to another line
// keeps its hooks.
TVantArrowBase::~TVantArrowBase()
{
    if (ICurveAdjuster* adjuster = AttachedAdjuster()) {
        adjuster->SetChangeHooks(nullptr, nullptr);
        adjuster->SetAdjustedLine(nullptr);
    }
}

void TVantArrowBase::DoInitialize()
{
    TVantTextComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
    SetMinSize(QSizeF(12, 12));
    const bool wireframe = ComModelManager()->ComponentSkinType() == McWireframe;
    FThickness = TRange(wireframe ? 1 : 2, 1, 5, 1);
    FColor = ArrowColor;
    FTextBorderColor = ArrowColor;
    FTextBackgroundColor = 0xFFFFFFFF;
    FIsTextPosCenter = true;
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
    SetSelectionMode(SmManual);
    FIsFillSelectedBackground = false;
    FIsDrawTextAllowed = true;
    FArrowPointShowModes = TVantArrowPointShowModes{maStartArrow, maEndArrow};
    SetTextHAlign(HaCenter);
    FHeadBmp = GetKindLookPicture(FModel, 0).Bitmap;

    const qreal W = Width();
    const qreal H = Height();
    const qreal ratio = W > 0 ? H / W : 1;
    // A starting bend off the diagonal: a 100 x 100 component gets the control point (80, 20),
    // whereas the straight line would pass through (50, 50).
    FControlPoint = QPointF(0.8 * H * ratio, 0.2 * W * ratio);
    FStartPoint = QPointF(0, 0);
    FEndPoint = QPointF(W, H);
    FLastPos = Position();
    // FitBoundsToCurve returns at once without a parent control, so the samples and head angles
    // are made here first.
    BuildCurve();
    ComputeHeadAngles();
    FitBoundsToCurve();
}

// The caption of this kind is centred on the start point instead of the middle of the curve.
void TVantArrow::DoInitialize()
{
    TVantArrowBase::DoInitialize();
    SetIsTextPosCenter(false);
}

// Starts without heads; the setter also fits the bounds again, as heads no longer widen them.
void TVantLine::DoInitialize()
{
    TVantArrowBase::DoInitialize();
    SetArrowPointShowModes(TVantArrowPointShowModes());
}

// =======================================================================================
// the adjuster

ICurveAdjuster* TVantArrowBase::Adjuster() const
{
    return dynamic_cast<ICurveAdjuster*>(FCurveAdjuster.data());
}

// The adjuster counts only while it names this line as its own. After it has been given to another
// line this returns null, so the methods here neither move its handles nor read points that belong
// to the other line.
ICurveAdjuster* TVantArrowBase::AttachedAdjuster() const
{
    ICurveAdjuster* adjuster = Adjuster();
    return adjuster && adjuster->AdjustedLine() == this ? adjuster : nullptr;
}

// The adjuster works in absolute coordinates, so the result depends on the current position: call
// this after the position and the points agree.
void TVantArrowBase::GivePointsToAdjuster(ICurveAdjuster* AAdjuster) const
{
    AAdjuster->SetControlPoint(LocalToAbsolute(FControlPoint));
    AAdjuster->SetStartPoint(LocalToAbsolute(FStartPoint));
    AAdjuster->SetEndPoint(LocalToAbsolute(FEndPoint));
}

void TVantArrowBase::TakePointsFromAdjuster(ICurveAdjuster* AAdjuster)
{
    FControlPoint = AbsoluteToLocal(AAdjuster->ControlPoint());
    FStartPoint = AbsoluteToLocal(AAdjuster->StartPoint());
    FEndPoint = AbsoluteToLocal(AAdjuster->EndPoint());
}

// Attaches the adjuster to this line and lets go of the one before. Null, or an object that is no
// ICurveAdjuster, only detaches.
void TVantArrowBase::SetCurveAdjuster(QObject* AAdjuster)
{
    if (ICurveAdjuster* old = AttachedAdjuster(); old && FCurveAdjuster != AAdjuster) {
        old->SetChangeHooks(nullptr, nullptr);
        old->SetAdjustedLine(nullptr);
    }
    FCurveAdjuster = AAdjuster;
    ICurveAdjuster* adjuster = Adjuster();
    if (!adjuster) {
        FCurveAdjuster = nullptr;
        return;
    }
    // Has to come first, because AttachedAdjuster recognises the adjuster by this link. The points
    // follow before anything can fit the bounds, or the fitting would take over the points of the
    // adjuster's previous line.
    adjuster->SetAdjustedLine(this);
    GivePointsToAdjuster(adjuster);
    adjuster->SetArrowRect(LocalRect());
    adjuster->SetControlPointVisible(!FIsCurved);
    // The hooks hold a guarded pointer, so one that fires after the line is deleted does nothing.
    QPointer<TVantArrowBase> self(this);
    adjuster->SetChangeHooks(
        [self] {
            if (self)
                self->AdjusterChanging();
        },
        [self] {
            if (self)
                self->AdjusterChanged();
        });
    FLastPos = Position();
    UpdateCoordinateContent();
    adjuster->ShowSelf();
    Repaint();
}

// Runs while a handle is being dragged. Only the curve and the heads follow; position, size and
// FCoordinateContent wait for AdjusterChanged, and FChanging hides the caption meanwhile.
void TVantArrowBase::AdjusterChanging()
{
    ICurveAdjuster* adjuster = AttachedAdjuster();
    if (!adjuster)
        return;
    FChanging = true;
    TakePointsFromAdjuster(adjuster);
    BuildCurve();
    ComputeHeadAngles();
    Repaint();
}

void TVantArrowBase::AdjusterChanged()
{
    // Dragging leaves this text alone, so it still describes the line before the drag and serves
    // as the old value of one undo step for the whole movement.
    const QString old = FCoordinateContent;
    FChanging = false;
    FitBoundsToCurve();
    WHVisibleOnInspector();
    RecordCoordinateChange(old);
}

void TVantArrowBase::RecordCoordinateChange(const QString& AOld)
{
    if (AOld == FCoordinateContent)
        return;
    // Not while the line is being made or read: only a line on its page has a history.
    if (!FParentGroup || !FParentGroup->Items().contains(this) || IsReadingElement())
        return;
    // An undo command that sets a property can lead back here, for instance through SetIsCurved;
    // without the check, undoing would record a new command.
    if (IVantPageWorker* worker = PageWorker(); worker && !worker->IsRunningUndoCommand())
        worker->AddComponentToPropertyCmd(this, VantProps::CoordinateContent, AOld, FCoordinateContent);
}

// With FIsCurved set the line is straight, and a single size describes it only when it is upright
// or level: equal x shows the height, equal y the width, and a slanting line shows neither.
void TVantArrowBase::WHVisibleOnInspector()
{
    if (!FIsCurved)
        return;
    SetInspectorPropVisible(VantProps::Height, SameValue(FStartPoint.x(), FEndPoint.x()));
    SetInspectorPropVisible(VantProps::Width, SameValue(FStartPoint.y(), FEndPoint.y()));
}

// =======================================================================================
// properties

void TVantArrowBase::SetThickness(TRange* AValue)
{
    FThickness.CopyFrom(AValue);
    // The curve's box includes half the thickness on both sides, so it changes with it.
    FitBoundsToCurve();
    Repaint();
}

void TVantArrowBase::SetDashMode(TVantStrokeDash AValue)
{
    FDashMode = AValue;
    Repaint();
}

void TVantArrowBase::SetColor(TAlphaColor AValue)
{
    TVantTextComponent::SetColor(AValue);
    // The heads are tinted copies; dropping them makes PrepareCache colour them anew.
    FStartHeadBmp = QImage();
    FEndHeadBmp = QImage();
    Repaint();
}

void TVantArrowBase::SetTextBackgroundColor(TAlphaColor AValue)
{
    FTextBackgroundColor = AValue;
    Repaint();
}

void TVantArrowBase::SetTextBorderColor(TAlphaColor AValue)
{
    FTextBorderColor = AValue;
    Repaint();
}

void TVantArrowBase::SetIsTextPosCenter(bool AValue)
{
    FIsTextPosCenter = AValue;
    Repaint();
}

void TVantArrowBase::SetIsDrawTextAllowed(bool AValue)
{
    FIsDrawTextAllowed = AValue;
    Repaint();
}

void TVantArrowBase::SetArrowPointShowModes(TVantArrowPointShowModes AValue)
{
    FArrowPointShowModes = AValue;
    FitBoundsToCurve();
    Repaint();
}

// True makes the line straight: the control point goes to the middle and its handle is hidden.
// False leaves the control point where it is and shows the handle, so the line bends only when
// that is dragged.
void TVantArrowBase::SetIsCurved(bool AValue)
{
    const QString old = FCoordinateContent;
    FIsCurved = AValue;
    ICurveAdjuster* adjuster = AttachedAdjuster();
    if (AValue)
        SetControlPoint(Midpoint(FStartPoint, FEndPoint));
    if (adjuster)
        adjuster->SetControlPointVisible(!AValue);
    UpdateCoordinateContent();
    RecordCoordinateChange(old);
    Repaint();
}

// The adjuster gets the point before the fitting, which reads the points back from it and would
// otherwise restore the old one.
void TVantArrowBase::SetControlPoint(const QPointF& AValue)
{
    FControlPoint = AValue;
    if (ICurveAdjuster* adjuster = AttachedAdjuster())
        adjuster->SetControlPoint(LocalToAbsolute(AValue));
    FitBoundsToCurve();
}

// Works only with an attached adjuster; without one the point stays as it is. The same holds for
// SetEndPoint.
void TVantArrowBase::SetStartPoint(const QPointF& AValue)
{
    ICurveAdjuster* adjuster = AttachedAdjuster();
    if (!adjuster)
        return;
    FStartPoint = AValue;
    adjuster->SetStartPoint(LocalToAbsolute(AValue));
    FitBoundsToCurve();
}

void TVantArrowBase::SetEndPoint(const QPointF& AValue)
{
    ICurveAdjuster* adjuster = AttachedAdjuster();
    if (!adjuster)
        return;
    FEndPoint = AValue;
    adjuster->SetEndPoint(LocalToAbsolute(AValue));
    FitBoundsToCurve();
}

// Joins control point, start, end and position with bars, in the order in which
// SetCoordinateContent splits them. The position is part of it because local points alone do not
// tell where the line lies.
void TVantArrowBase::UpdateCoordinateContent()
{
    FCoordinateContent = QStringList{PointToCoordsText(FControlPoint), PointToCoordsText(FStartPoint),
                                     PointToCoordsText(FEndPoint), PointToCoordsText(Position())}
                             .join(QLatin1Char('|'));
}

// The way back from UpdateCoordinateContent, used to set the whole line at once. A missing part is
// passed on as an empty text. The points are stored before the position, since moving the
// component already sends them to the adjuster.
void TVantArrowBase::SetCoordinateContent(const QString& AValue)
{
    const QStringList parts = AValue.split(QLatin1Char('|'));
    const auto part = [&parts](int AIndex) { return AIndex < parts.size() ? parts[AIndex] : QString(); };
    FControlPoint = CoordsTextToPoint(part(0));
    FStartPoint = CoordsTextToPoint(part(1));
    FEndPoint = CoordsTextToPoint(part(2));
    const QPointF position = CoordsTextToPoint(part(3));
    SetPosition(position);
    FLastPos = position;
    // Needed even after SetPosition: an unchanged position raises no itemChange, and the fitting
    // below would then read the old points back.
    if (ICurveAdjuster* adjuster = AttachedAdjuster())
        GivePointsToAdjuster(adjuster);
    FitBoundsToCurve();
    UpdateCoordinateContent();
    Repaint();
}

// Moves the end that lies further right to x = AValue, or the end point when both are level in x.
// The fitting that follows sets the width from the curve's box, so heads and thickness can make
// the final width differ from AValue.
void TVantArrowBase::SetWidth(float AValue)
{
    TVantTextComponent::SetWidth(AValue);
    if (FFitting)
        return;
    if (FStartPoint.x() > FEndPoint.x())
        SetStartPoint(QPointF(AValue, FStartPoint.y()));
    else
        SetEndPoint(QPointF(AValue, FEndPoint.y()));
    // A straight line needs its control point back in the middle after one end has moved.
    if (ICurveAdjuster* adjuster = AttachedAdjuster(); adjuster && FIsCurved)
        SetControlPoint(Midpoint(FStartPoint, FEndPoint));
}

// As SetWidth, for the lower of the two ends.
void TVantArrowBase::SetHeight(float AValue)
{
    TVantTextComponent::SetHeight(AValue);
    if (FFitting)
        return;
    if (FStartPoint.y() > FEndPoint.y())
        SetStartPoint(QPointF(FStartPoint.x(), AValue));
    else
        SetEndPoint(QPointF(FEndPoint.x(), AValue));
    if (ICurveAdjuster* adjuster = AttachedAdjuster(); adjuster && FIsCurved)
        SetControlPoint(Midpoint(FStartPoint, FEndPoint));
}

QVariant TVantArrowBase::itemChange(GraphicsItemChange AChange, const QVariant& AValue)
{
    const QVariant result = TVantTextComponent::itemChange(AChange, AValue);
    if (AChange == ItemPositionHasChanged) {
        FLastMoveOffset = Position() - FLastPos;
        FLastPos = Position();
        // During a fitting the position is already new while the points are not yet shifted;
        // sending them now would move the handles. FitBoundsToCurve sends them itself when it is
        // done.
        if (ICurveAdjuster* adjuster = AttachedAdjuster(); adjuster && !FFitting) {
            GivePointsToAdjuster(adjuster);
            adjuster->SetArrowRect(LocalRect());
        }
    }
    return result;
}

void TVantArrowBase::Resize()
{
    TVantTextComponent::Resize();
    if (ICurveAdjuster* adjuster = AttachedAdjuster())
        adjuster->SetArrowRect(LocalRect());
}

// =======================================================================================
// geometry

QRectF TVantArrowBase::HeadRectAt(const QPointF& AP) const
{
    if (FHeadBmp.isNull())
        return QRectF();
    const qreal w = FHeadBmp.width();
    const qreal h = FHeadBmp.height();
    // The placement angle of a head is 0: the nudge is always down and to the right.
    const qreal nudge = qDegreesToRadians(45.0);
    // The end point falls at three quarters of the picture, less the nudge: a 16 x 16 head at (0,
    // 0) starts at -12 + 2.83 = -9.17 on both axes.
    return QRectF(AP.x() - 0.75 * w + ArrowHeadNudge * std::cos(nudge),
                  AP.y() - 0.75 * h + ArrowHeadNudge * std::sin(nudge), w, h);
}

// Turning enlarges the picture's box, so the turned head is placed by the centre of the unturned
// one; placing it by its corner would make it wander with the angle.
QRectF TVantArrowBase::TurnedHeadRectAt(const QPointF& AP, const QSizeF& ATurnedSize) const
{
    const QRectF head = HeadRectAt(AP);
    if (head.isEmpty())
        return head;
    QRectF turned(QPointF(0, 0), ATurnedSize);
    turned.moveCenter(head.center());
    return turned;
}

// Computes the size without making the turned picture, so that BuildCurve can allow for the heads
// before PrepareCache has drawn them. A 20 x 20 head at 45 degrees measures 28.28 and gives 28.
QSizeF TVantArrowBase::TurnedHeadSize(qreal ARotation) const
{
    const QSizeF size = FHeadBmp.size();
    if (ARotation == 0)
        return size;
    // As the turned copy comes out: the box around the turned picture, in whole pixels.
    const QRectF box = QTransform().rotate(ARotation).mapRect(
        QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    return QSizeF(std::trunc(box.width()), std::trunc(box.height()));
}

// Rebuilds the samples, the curve's centre and its box from the three points, the thickness and
// the shown heads. It moves nothing; FitBoundsToCurve turns the box into position and size.
void TVantArrowBase::BuildCurve()
{
    FSamples.clear();
    FSamples.reserve(SampleCount);
    // The ends open the box because t stops short of 1 and no sample reaches the end point.
    qreal minX = std::min(FStartPoint.x(), FEndPoint.x());
    qreal maxX = std::max(FStartPoint.x(), FEndPoint.x());
    qreal minY = std::min(FStartPoint.y(), FEndPoint.y());
    qreal maxY = std::max(FStartPoint.y(), FEndPoint.y());
    const qreal half = FThickness.FValue / 2;
    for (int k = 1; k <= SampleCount; ++k) {
        const qreal t = qreal(k - 1) / SampleCount;
        // With start (0,0), control (80,20) and end (100,100), t = 0.5 gives half the control
        // point plus a quarter of the end: (65, 35).
        const QPointF P = (1 - t) * (1 - t) * FStartPoint + 2 * t * (1 - t) * FControlPoint + t * t * FEndPoint;
        FSamples.append(P);
        if (k == CentreSample)
            FCurveCentre = P;
        minX = std::min(minX, P.x() - half);
        maxX = std::max(maxX, P.x() + half);
        minY = std::min(minY, P.y() - half);
        maxY = std::max(maxY, P.y() + half);
    }
    const auto widen = [&](const QRectF& R) {
        if (R.isEmpty())
            return;
        minX = std::min(minX, R.left());
        maxX = std::max(maxX, R.right());
        minY = std::min(minY, R.top());
        maxY = std::max(maxY, R.bottom());
    };
    if (FArrowPointShowModes.Contains(maStartArrow))
        widen(TurnedHeadRectAt(FStartPoint, TurnedHeadSize(HeadRotation(FStartPoint, FControlPoint))));
    if (FArrowPointShowModes.Contains(maEndArrow))
        widen(TurnedHeadRectAt(FEndPoint, TurnedHeadSize(HeadRotation(FEndPoint, FControlPoint))));
    // The left and top edges are whole numbers because the component is moved by them; right and
    // bottom keep their fractions.
    FCurveRect = Ltrb(RoundHalfEven<qreal>(minX), RoundHalfEven<qreal>(minY), maxX, maxY);
    const qreal thickness = FThickness.FValue;
    // Rounding can eat into a thin line: a level line at y = 0 with thickness 1 spans -0.5 to 0.5,
    // its top rounds to 0, and the remaining height of 0.5 is raised to 1.
    if (FCurveRect.width() < thickness)
        FCurveRect.setWidth(thickness);
    else if (FCurveRect.height() < thickness)
        FCurveRect.setHeight(thickness);
}

// The cached heads have their angle drawn in, so new angles make them useless; PrepareCache builds
// them again.
void TVantArrowBase::ComputeHeadAngles()
{
    FStartHeadAngle = HeadRotation(FStartPoint, FControlPoint);
    FEndHeadAngle = HeadRotation(FEndPoint, FControlPoint);
    FStartHeadBmp = QImage();
    FEndHeadBmp = QImage();
}

// Brings position and size in line with the curve while the line keeps its place on the page.
// Moving and sizing the component can call back into this class; FFitting stops those calls from
// fitting again or from treating the new size as a wish to stretch the line.
void TVantArrowBase::FitBoundsToCurve()
{
    if (!ParentControl() || FFitting)
        return;
    FFitting = true;
    ICurveAdjuster* adjuster = AttachedAdjuster();
    if (adjuster)
        TakePointsFromAdjuster(adjuster);
    BuildCurve();
    const QPointF oldPos = Position();
    // The curve's box moves the arrow as it lies unturned: through a turned arrow's matrix
    // the same box would move it again at every fitting (and at every reading).
    const QPointF top = Position() + QTransform::fromScale(ScaleX(), ScaleY()).map(FCurveRect.topLeft());
    const QPointF newPos(RoundHalfEven<qreal>(top.x()), RoundHalfEven<qreal>(top.y()));
    // The points go the opposite way to the component. At position (100, 50) and scale 1, a box
    // starting at (-10, 5) moves the component to (90, 55), and d = (10, -5) brings the box's
    // corner to (0, 0).
    const QPointF d(RoundHalfEven<qreal>(oldPos.x() - newPos.x()), RoundHalfEven<qreal>(oldPos.y() - newPos.y()));
    SetPosition(newPos);
    // The bounds follow the curve, below the minimum size too (a level line is as high
    // as it is thick).
    TVantControl::SetWidth(static_cast<float>(FCurveRect.width()));
    TVantControl::SetHeight(static_cast<float>(FCurveRect.height()));
    FLastPos = newPos;
    FControlPoint += d;
    FStartPoint += d;
    FEndPoint += d;
    FCurveCentre += d;
    // The samples and the box still hold the coordinates from before the shift.
    BuildCurve();
    // Two equal ends would leave a line without length, so the end is pulled 2 units away on both
    // axes.
    if (FStartPoint == FEndPoint) {
        FEndPoint += QPointF(2, 2);
        TVantControl::SetWidth(2);
        TVantControl::SetHeight(2);
    }
    UpdateCoordinateContent();
    FFitting = false;
    if (IVantPageWorker* worker = PageWorker()) {
        worker->DispatchPropertiesChange({VantProps::X, VantProps::Y, VantProps::Width, VantProps::Height});
        if (IsSelected())
            worker->RefreshSelectFrame();
    }
    if (adjuster) {
        // The adjuster hears of the shifted points only now, when position and points agree again
        // and FFitting is off.
        GivePointsToAdjuster(adjuster);
        adjuster->SetArrowRect(LocalRect());
        adjuster->ShowSelf();
    }
    ComputeHeadAngles();
    Repaint();
}

// =======================================================================================
// hit tests

QRectF TVantArrowBase::SampleHitSquare(const QPointF& ASample) const
{
    const qreal thickness = FThickness.FValue;
    if (thickness >= ArrowHitReach)
        return QRectF();
    // The reach shrinks as the line grows thicker: thickness 2 gives a 12 x 12 square around a
    // sample, thickness 5 one of 6 x 6.
    const qreal h = ArrowHitReach - thickness;
    return QRectF(ASample.x() - h, ASample.y() - h, 2 * h, 2 * h);
}

// Tests the samples, not the rectangle, so the empty corner beside a bent line does not count. The
// head rectangles are those of the last drawing and are empty until the heads have been drawn.
bool TVantArrowBase::DoContainSelectionPoints(const QPointF& APoint) const
{
    for (const QPointF& sample : FSamples) {
        const QRectF square = SampleHitSquare(sample);
        if (!square.isEmpty() && square.contains(APoint))
            return true;
    }
    const QRectF caption = CaptionRect();
    return (!caption.isEmpty() && caption.contains(APoint)) ||
        (!FStartHeadRect.isEmpty() && FStartHeadRect.contains(APoint)) ||
        (!FEndHeadRect.isEmpty() && FEndHeadRect.contains(APoint));
}

bool TVantArrowBase::PointInObjectLocal(float AX, float AY) const
{
    return TVantTextComponent::PointInObjectLocal(AX, AY) || DoContainSelectionPoints(QPointF(AX, AY));
}

float TVantArrowBase::HitMargin() const
{
    // Fixed, so that a change of thickness never moves the bounding rectangle unannounced.
    return std::max(TVantTextComponent::HitMargin(), static_cast<float>(ArrowHitReach - ArrowThinnest));
}

bool TVantArrowBase::IntersectsWith(const QRectF& R) const
{
    // R is in the parent's coordinates, so the local squares are mapped there; for a turned line
    // the box around the mapped square is tested.
    const QTransform toParent = LocalMatrix();
    const auto meets = [&](const QRectF& ALocal) {
        return !ALocal.isEmpty() && toParent.mapRect(ALocal).intersects(R);
    };
    for (const QPointF& sample : FSamples)
        if (meets(SampleHitSquare(sample)))
            return true;
    return meets(CaptionRect()) || meets(FStartHeadRect) || meets(FEndHeadRect);
}

// Follows the exact curve, not the samples, which stop before the end point.
QPainterPath TVantArrowBase::GetSelectionPath() const
{
    QPainterPath path(FStartPoint);
    path.quadTo(FControlPoint, FEndPoint);
    return path;
}

QRectF TVantArrowBase::GetValidBound() const
{
    QRectF bound = TVantTextComponent::GetValidBound();
    const QRectF caption = CaptionRect();
    if (caption.isEmpty())
        return bound;
    // The caption may stick out of the curve's rectangle.
    return bound.united(LocalMatrix().mapRect(caption));
}

// =======================================================================================
// drawing

QString TVantArrowBase::KindDefaultText() const
{
    return FModel ? FModel->GetCatalogueName() : TypeID();
}

// A text equal to the kind's default name, in whatever case, counts as no caption, so a line that
// was never labelled shows none. The caption is also hidden while a handle is dragged.
bool TVantArrowBase::IsCaptionShown() const
{
    return FIsDrawTextAllowed && !FText.isEmpty() && !FChanging &&
        FText.compare(KindDefaultText(), Qt::CaseInsensitive) != 0;
}

QRectF TVantArrowBase::CaptionRect() const
{
    if (!IsCaptionShown())
        return QRectF();
    const QFont font = TextFont();
    qreal width = 0;
    const QStringList lines = FText.split(QLatin1Char('\n'));
    qreal lineHeight = 0;
    for (const QString& line : lines) {
        const QSizeF size = KindTextSize(line, font);
        width = std::max(width, size.width());
        lineHeight = size.height();
    }
    // The widest line and the number of lines set the box: a text 41.3 wide with two lines of 15
    // gives 54 x 36, and around (100, 100) the box starts at (73, 82).
    const qreal w = std::ceil(width) + ArrowCaptionPadX;
    const qreal h = std::ceil(lineHeight * lines.size()) + ArrowCaptionPadY;
    const QPointF centre = FIsTextPosCenter ? FCurveCentre : FStartPoint;
    return QRectF(RoundHalfEven<qreal>(centre.x() - w / 2), RoundHalfEven<qreal>(centre.y() - h / 2), w, h);
}

// Makes the tinted and turned heads that are missing. Colour comes before rotation, and both start
// from FHeadBmp, so repeated changes do not wear the picture down.
void TVantArrowBase::PrepareCache()
{
    TVantTextComponent::PrepareCache();
    if (FHeadBmp.isNull())
        return;
    if (FStartHeadBmp.isNull()) {
        FStartHeadBmp = ChangeBitmapColor(FHeadBmp, Color());
        RotateBitmap(FStartHeadBmp, FStartHeadAngle);
    }
    if (FEndHeadBmp.isNull()) {
        FEndHeadBmp = ChangeBitmapColor(FHeadBmp, Color());
        RotateBitmap(FEndHeadBmp, FEndHeadAngle);
    }
}

void TVantArrowBase::DrawSelection(QPainter& ACanvas)
{
    // No frame: the page editor draws the selection along the curve.
    Q_UNUSED(ACanvas);
}

void TVantArrowBase::DrawFace(QPainter& ACanvas)
{
    TVantTextComponent::DrawFace(ACanvas);
    const bool highlighted = !IsPreview() && IsHovered();
    QPen pen(QColor::fromRgba(highlighted ? HighlightColor : Color()), FThickness.FValue, GetDashMode(FDashMode),
             Qt::RoundCap);
    QPointF start = FStartPoint;
    QPointF control = FControlPoint;
    QPointF end = FEndPoint;
    // A straight line of an odd thickness lies on pixel centres.
    if (FIsCurved && static_cast<int>(std::trunc(FThickness.FValue)) % 2 == 1) {
        // For example (10.3, 20.7) becomes (10.5, 19.5). Only the drawing uses the shifted points;
        // the stored ones stay as they are.
        const auto centre = [](const QPointF& P) { return QPointF(std::trunc(P.x()) + 0.5, std::trunc(P.y()) - 0.5); };
        start = centre(start);
        control = centre(control);
        end = centre(end);
    }
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPainterPath path(start);
    path.quadTo(control, end);
    ACanvas.strokePath(path, pen);
    // Cleared first, so that a head which is no longer shown cannot be hit where it used to be.
    FStartHeadRect = QRectF();
    FEndHeadRect = QRectF();
    if (FArrowPointShowModes.Contains(maStartArrow) && !FStartHeadBmp.isNull()) {
        FStartHeadRect = TurnedHeadRectAt(start, FStartHeadBmp.deviceIndependentSize());
        ACanvas.drawImage(FStartHeadRect, FStartHeadBmp);
    }
    if (FArrowPointShowModes.Contains(maEndArrow) && !FEndHeadBmp.isNull()) {
        FEndHeadRect = TurnedHeadRectAt(end, FEndHeadBmp.deviceIndependentSize());
        ACanvas.drawImage(FEndHeadRect, FEndHeadBmp);
    }
    ACanvas.restore();

    const QRectF caption = CaptionRect();
    if (caption.isEmpty())
        return;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(QPen(QColor::fromRgba(FTextBorderColor), 1));
    ACanvas.setBrush(QColor::fromRgba(FTextBackgroundColor));
    // Half a unit inwards puts the border, 1 wide, on pixel centres and keeps it inside the
    // caption box.
    ACanvas.drawRoundedRect(caption.adjusted(0.5, 0.5, -0.5, -0.5), ArrowCaptionRadius, ArrowCaptionRadius);
    ACanvas.restore();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    DrawKindText(ACanvas, caption.adjusted(ArrowCaptionPadX / 2, 0, -ArrowCaptionPadX / 2, 0), FText, false, 1,
                 FTextHAlign, VaMiddle);
    ACanvas.restore();
}

// Both sizes start hidden, as they follow from the curve; WHVisibleOnInspector can show one for a
// straight line once a handle has been released.
void TVantArrowBase::UpdateInspectorProps()
{
    TVantTextComponent::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::Width, false);
    SetInspectorPropVisible(VantProps::Height, false);
}

void TVantArrowBase::DoTextChanged(const QString& AText)
{
    TVantTextComponent::DoTextChanged(AText);
    // Keeps an emptied text empty whatever the base class stored, so that the caption disappears.
    if (AText.isEmpty())
        FText.clear();
    Repaint();
}

// =======================================================================================
// the element

void TVantArrowBase::PropertyToXML(pugi::xml_node ANode)
{
    TVantTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    // The points are written in local coordinates and depend on the position that belongs to the
    // element; they are no page coordinates.
    XmlSetChildText(props, ArrowControlElement, PointToCoordsText(FControlPoint));
    XmlSetChildText(props, ArrowStartElement, PointToCoordsText(FStartPoint));
    XmlSetChildText(props, ArrowEndElement, PointToCoordsText(FEndPoint));
    WriteKindFloat(props, VantComXml::Thickness, FThickness.FValue);
    XmlSetChildText(props, VantComXml::DashMode, EnumValueName(FDashMode));
    XmlSetChildText(props, VantComXml::TextBackgroundColor, QString::number(FTextBackgroundColor));
    XmlSetChildText(props, VantComXml::TextBorderColor, QString::number(FTextBorderColor));
    XmlSetChildText(props, ArrowShowStartElement,
                    FArrowPointShowModes.Contains(maStartArrow) ? QStringLiteral("1") : QStringLiteral("0"));
    XmlSetChildText(props, ArrowShowEndElement,
                    FArrowPointShowModes.Contains(maEndArrow) ? QStringLiteral("1") : QStringLiteral("0"));
    XmlSetChildText(props, VantComXml::IsCurved, XmlBoolText(FIsCurved));
    XmlSetChildText(props, VantComXml::IsTextPosCenter, XmlBoolText(FIsTextPosCenter));
}

// Reads the fields directly instead of through the setters, so that the bounds are fitted once,
// after the points, thickness and heads are all known.
void TVantArrowBase::XMLToProperty(pugi::xml_node ANode)
{
    TVantTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    FControlPoint = CoordsTextToPoint(XmlChildText(props, ArrowControlElement));
    FStartPoint = CoordsTextToPoint(XmlChildText(props, ArrowStartElement));
    FEndPoint = CoordsTextToPoint(XmlChildText(props, ArrowEndElement));
    // A missing thickness draws the thinnest line rather than none.
    FThickness.FValue = ReadKindFloat(props, VantComXml::Thickness, 1);
    FThickness.Bound();
    FDashMode = ReadKindEnum(props, VantComXml::DashMode, SdSolid);
    FTextBackgroundColor = ReadKindColor(props, VantComXml::TextBackgroundColor, 0xFFFFFFFF);
    FTextBorderColor = ReadKindColor(props, VantComXml::TextBorderColor, 0xFF000000);
    TVantArrowPointShowModes modes;
    // Only the exact text "1" shows a head; a missing element hides it.
    if (XmlChildText(props, ArrowShowStartElement) == QLatin1String("1"))
        modes.Include(maStartArrow);
    if (XmlChildText(props, ArrowShowEndElement) == QLatin1String("1"))
        modes.Include(maEndArrow);
    FArrowPointShowModes = modes;
    FIsCurved = ReadKindBool(props, VantComXml::IsCurved, false);
    FIsTextPosCenter = ReadKindBool(props, VantComXml::IsTextPosCenter, true);
    // For a straight line the stored control point gives way to the middle, so the two cannot
    // disagree.
    if (FIsCurved)
        FControlPoint = Midpoint(FStartPoint, FEndPoint);
    FLastPos = Position();
    FitBoundsToCurve();
    // Without a parent control the fitting above did nothing, so the curve, the angles and the
    // coordinate text are made here, with position and size left alone.
    if (!ParentControl()) {
        BuildCurve();
        ComputeHeadAngles();
        UpdateCoordinateContent();
    }
}
