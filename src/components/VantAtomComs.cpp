/*
 * Turns SVG-style path text into painter paths and draws basic shapes from them. Setters that
 * affect the outline go through ApplyShape, which picks path text for the shape and has it parsed,
 * or builds a rounded rectangle directly. Parsed paths keep their own units and are stretched to
 * the item's size at paint time, whereas a rounded rectangle is already in item coordinates and
 * must be rebuilt when the size changes. FLocalPath tells the two apart.
 */
#include "components/VantAtomComs.h"

#include <QPainter>
#include <cmath>

#include "foundation/core/VantException.h"

namespace {

// A single-pass reader: FPos only moves forward, and each command takes its numbers through Point
// and Number. Make a new reader for each text, since Read does not reset the position.
class TPathDataReader {
public:
    explicit TPathDataReader(const QString& Text) : FText(Text) {}

    QPainterPath Read()
    {
        QPainterPath path;
        QChar cmd;
        QPointF last, ctrl;
        QChar prev;
        for (;;) {
            SkipSeparators();
            if (AtEnd())
                break;
            const QChar c = FText[FPos];
            // A letter starts a new command; anything else repeats the last one with further
            // numbers. "M0,0 5,5 9,0" therefore moves to 0,0 and draws lines to 5,5 and 9,0.
            if (c.isLetter()) {
                cmd = c;
                ++FPos;
            } else if (cmd.isNull()) {
                Fail();
            } else if (cmd == 'M') {
                cmd = 'L'; // further pairs after a move are lines
            } else if (cmd == 'm') {
                cmd = 'l';
            }
            const bool rel = cmd.isLower();
            // Lower-case commands count from the current point. The base is fixed before any
            // number is read, so all points of one relative curve are offset from the curve's
            // start, not from each other.
            const QPointF base = rel ? last : QPointF();
            switch (cmd.toUpper().unicode()) {
            case 'M':
                last = base + Point();
                path.moveTo(last);
                break;
            case 'L':
                last = base + Point();
                path.lineTo(last);
                break;
            case 'H':
                last.setX((rel ? last.x() : 0) + Number());
                path.lineTo(last);
                break;
            case 'V':
                last.setY((rel ? last.y() : 0) + Number());
                path.lineTo(last);
                break;
            case 'C': {
                // Separate declarators are evaluated left to right, which matches the order of the
                // numbers in the text. Calling Point() inside the cubicTo arguments would leave
                // that order open.
                const QPointF c1 = base + Point(), c2 = base + Point(), p = base + Point();
                path.cubicTo(c1, c2, p);
                ctrl = c2;
                last = p;
                break;
            }
            case 'S': {
                // A smooth curve mirrors the previous control point about the current point: with
                // last at 50,0 and ctrl at 20,10 the new one is 80,-10. Without a cubic curve just
                // before, the current point itself is used.
                const QPointF c1 = (prev.toUpper() == 'C' || prev.toUpper() == 'S') ? 2 * last - ctrl : last;
                const QPointF c2 = base + Point(), p = base + Point();
                path.cubicTo(c1, c2, p);
                ctrl = c2;
                last = p;
                break;
            }
            case 'Q': {
                const QPointF c1 = base + Point(), p = base + Point();
                path.quadTo(c1, p);
                ctrl = c1;
                last = p;
                break;
            }
            case 'T': {
                // Mirrors only after Q or T, as a control point left by a cubic curve does not
                // count here. The mirrored point is stored in ctrl, so a chain of T commands keeps
                // reflecting.
                const QPointF c1 = (prev.toUpper() == 'Q' || prev.toUpper() == 'T') ? 2 * last - ctrl : last;
                const QPointF p = base + Point();
                path.quadTo(c1, p);
                ctrl = c1;
                last = p;
                break;
            }
            case 'Z':
                path.closeSubpath();
                last = path.currentPosition();
                cmd = QChar(); // a number may not follow Z
                break;
            default:
                // Other letters end up here, including the arc command A, so path data with arcs
                // is rejected.
                Fail();
            }
            // After Z the command is null, so Z is stored instead; a following S or T then finds
            // no curve to mirror.
            prev = cmd.isNull() ? QChar('Z') : cmd;
        }
        return path;
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    void SkipSeparators()
    {
        while (!AtEnd() && (FText[FPos].isSpace() || FText[FPos] == ','))
            ++FPos;
    }
    [[noreturn]] void Fail() const { throw EFormatError(QStringLiteral("Invalid path data at position %1").arg(FPos)); }
    // Stops at the first character that cannot continue the number, so separators are optional:
    // "1-2" reads as 1 and -2, and "0.5.5" as 0.5 and .5. Raises EFormatError when no digit was
    // found or the conversion fails.
    double Number()
    {
        SkipSeparators();
        const int start = FPos;
        if (!AtEnd() && (FText[FPos] == '-' || FText[FPos] == '+'))
            ++FPos;
        bool digits = false, dot = false;
        while (!AtEnd()) {
            const QChar c = FText[FPos];
            if (c.isDigit()) {
                digits = true;
            } else if (c == '.' && !dot) {
                dot = true;
            } else if ((c == 'e' || c == 'E') && digits) {
                // Steps over the exponent letter together with its sign, because a sign met in the
                // loop would otherwise end the number.
                ++FPos;
                if (!AtEnd() && (FText[FPos] == '-' || FText[FPos] == '+'))
                    ++FPos;
                continue;
            } else {
                break;
            }
            ++FPos;
        }
        bool ok = false;
        const double v = FText.mid(start, FPos - start).toDouble(&ok);
        if (!digits || !ok)
            Fail();
        return v;
    }
    QPointF Point()
    {
        const double x = Number();
        const double y = Number();
        return {x, y};
    }

    QString FText;
    int FPos = 0;
};

const char* const KEllipse = "M0.5,0.5 M0.5,50 C0.5,22.6619052886963 22.6619052886963,0.5 50,0.5 C77.3380966186523,0.5 "
                             "99.5,22.6619052886963 99.5,50 C99.5,77.3380966186523 77.3380966186523,99.5 50,99.5 "
                             "C22.6619052886963,99.5 0.5,77.3380966186523 0.5,50 Z";
// ApplyShape uses the rotation's numeric value as the index, so the entries must stay in the order
// of those values. The same holds for KTriangles.
const char* const KStars[] = {
    "M50,0 L66,33 L100,38 L75,63 L80,100 L50,86 L20,100 L25,63 L0,38 L34,33 L50,0Z",
    "M100,50 L67,66 L62,100 L37,75 L0,80 L14,50 L0,20 L37,25 L62,0 L66,33Z",
    "M20,0 L50,14 L80,0 L75,37 L100,62 L66,67 L50,100 L34 67 L0,62 L25,37Z",
    "M0,50 L33,34 L38,0 L63,25 L100,20 L86,50 L100,80 L63,75 L38,100 L33,66Z",
};
const char* const KTriangles[] = {
    "M1,0 L2,2 L0,2Z", // apex up
    "M0,0 L2,1 L0,2Z", // apex right
    "M0,0 L2,0 L1,2Z", // apex down
    "M0,1 L2,0 L2,2Z", // apex left
};

Qt::PenStyle PenStyleOf(TVantStrokeDash Mode)
{
    switch (Mode) {
    case SdDash:
        return Qt::DashLine;
    case SdDot:
        return Qt::DotLine;
    case SdDashDot:
        return Qt::DashDotLine;
    case SdDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

QPainterPath ParsePathData(const QString& Data)
{
    return TPathDataReader(Data).Read();
}

TBaseShape::TBaseShape(QGraphicsItem* AOwner) : QGraphicsObject(AOwner)
{
    ApplyShape();
}

void TBaseShape::SetShapeType(TShapeType Value)
{
    FShapeType = Value;
    ApplyShape();
}

void TBaseShape::SetRotation(TRotationAngle Value)
{
    FRotation = Value;
    // Other shapes only remember the rotation; it takes effect once SetShapeType selects a star or
    // triangle.
    if (FShapeType == SbStar || FShapeType == SbTriangle)
        ApplyShape();
}

void TBaseShape::SetColor(QRgb Value)
{
    FColor = Value;
    update();
}

void TBaseShape::SetBorderColor(QRgb Value)
{
    FBorderColor = Value;
    update();
}

void TBaseShape::SetBorderVisible(bool Value)
{
    FBorderVisible = Value;
    update();
}

void TBaseShape::SetBorderWidth(float Value)
{
    FBorderWidth = Value;
    update();
}

void TBaseShape::SetBorderMode(TVantStrokeDash Value)
{
    FBorderMode = Value;
    update();
}

void TBaseShape::SetRadius(float Value)
{
    FRadius = Value;
    if (FShapeType == SbRectangle)
        ApplyShape();
}

void TBaseShape::SetSize(const QSizeF& Value)
{
    if (Value == FSize)
        return;
    // Must come before FSize changes, because boundingRect depends on it and the scene has to note
    // the old area first.
    prepareGeometryChange();
    FSize = Value;
    // a rounded rectangle keeps its corner radius in pixels at the new size
    if (FShapeType == SbRectangle && FRadius != 0)
        BuildRoundRect();
    update();
}

void TBaseShape::ApplyData(const QString& Data)
{
    FData = Data;
    FPath = Data.isEmpty() ? QPainterPath() : ParsePathData(Data);
    // Marks the path as being in its own units, so DrawnPath stretches it.
    FLocalPath = false;
    update();
}

void TBaseShape::BuildRoundRect()
{
    FData.clear();
    FPath = QPainterPath();
    FPath.addRoundedRect(QRectF(QPointF(), FSize), FRadius, FRadius);
    FLocalPath = true;
    update();
}

// A shape without a case, or a star or triangle whose rotation is outside 0 to 3, keeps the empty
// path, and paint then draws nothing.
void TBaseShape::ApplyShape()
{
    ApplyData(QString()); // setting the shape clears the path first
    const int r = static_cast<int>(FRotation);
    switch (FShapeType) {
    case SbEllipse:
        ApplyData(QLatin1String(KEllipse));
        break;
    case SbRectangle:
        if (FRadius == 0)
            ApplyData(QStringLiteral("M0,0 L1,0 L1,1 L0,1Z"));
        else
            BuildRoundRect();
        break;
    case SbDiamond:
        ApplyData(QStringLiteral("M1,0 L2,1 L1,2 L0,1Z"));
        break;
    case SbParallelogram:
        ApplyData(QStringLiteral("M1,0 L4,0 L3,2 L0,2Z"));
        break;
    case SbStar:
        if (r >= 0 && r < 4)
            ApplyData(QLatin1String(KStars[r]));
        break;
    case SbTriangle:
        if (r >= 0 && r < 4)
            ApplyData(QLatin1String(KTriangles[r]));
        break;
    default:
        break;
    }
}

QPainterPath TBaseShape::DrawnPath() const
{
    if (FLocalPath || FPath.isEmpty())
        return FPath;
    // the path data is stretched over the control's bounds
    const QRectF src = FPath.boundingRect();
    QTransform t;
    // A path without width or height, such as a straight line, gets factor 1 to avoid dividing by
    // zero.
    const double sx = src.width() > 0 ? FSize.width() / src.width() : 1;
    const double sy = src.height() > 0 ? FSize.height() / src.height() : 1;
    t.scale(sx, sy);
    // QTransform applies the call made last to the points first, so the path is moved to the
    // origin and then scaled. The ellipse spans 0.5 to 99.5; at width 198 the factor is 2 and its
    // edges land on 0 and 198.
    t.translate(-src.left(), -src.top());
    return t.map(FPath);
}

QRectF TBaseShape::boundingRect() const
{
    // The pen is centred on the outline, so half its width falls outside the item: a border of 4
    // widens the rectangle by 2 on each side.
    const double m = FBorderVisible ? FBorderWidth / 2.0 : 0;
    return QRectF(QPointF(), FSize).adjusted(-m, -m, m, m);
}

void TBaseShape::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QPainterPath p = DrawnPath();
    if (p.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // fromRgba keeps the alpha byte, which constructing a QColor straight from a QRgb would
    // ignore.
    painter->setBrush(QColor::fromRgba(FColor));
    if (FBorderVisible) {
        QPen pen(QColor::fromRgba(FBorderColor), FBorderWidth);
        pen.setStyle(PenStyleOf(FBorderMode));
        painter->setPen(pen);
    } else {
        painter->setPen(Qt::NoPen);
    }
    painter->drawPath(p);
    painter->restore();
}

// The owner becomes the parent item and deletes the shape with itself; with a null owner the
// caller must delete it. No size is set here, so that is left to the caller.
TBaseShape* CreateDownArrow(QGraphicsItem* AOwner)
{
    auto* shape = new TBaseShape(AOwner);
    shape->SetShapeType(SbTriangle);
    shape->SetRotation(TdOneHundredEighty);
    shape->SetBorderVisible(false);
    shape->SetColor(0xFF000000);
    return shape;
}
