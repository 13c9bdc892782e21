/*
 * Draws a see-through layer over the main window that marks where a link or interaction points: an
 * arrow plus a frame or an insertion-style hook. The line ends and the target's bounds are held in
 * the main window's coordinates; ShowSelf stretches the layer over that window, and each repaint
 * goes through PaintIndicator, which shifts them into the layer's own coordinates. GetCmdText
 * stands apart from the widget and builds a short text of the commands a source's interactions
 * hold for one target.
 */
#include "editor/links/LinkTargetIndicator.h"

#include <QFont>
#include <QPainter>

#include "components/VantComponent.h"
#include "editor/links/LinkArrow.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveEntries.h"

namespace {

constexpr double IndicatorHeadAngle = 0.5;
constexpr double IndicatorHeadLength = 8;

} // namespace

TVantLinkTargetIndicator::TVantLinkTargetIndicator(QWidget* AParent) : QWidget(AParent)
{
    // Pointer events pass through to the widgets below, so the layer can cover the whole window
    // without blocking it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setFocusPolicy(Qt::NoFocus);
    // An explicit hide keeps Qt from showing this child together with its parent; it appears only
    // on request.
    hide();
}

void TVantLinkTargetIndicator::SetLineStartPos(const QPointF& AValue)
{
    FLineStartPos = AValue;
    update();
}

void TVantLinkTargetIndicator::SetLineEndPos(const QPointF& AValue)
{
    FLineEndPos = AValue;
    update();
}

// Needs a top-level window as parent and throws otherwise, before anything is changed. The size is
// read once per call, so a window resized later needs another call to be covered fully.
void TVantLinkTargetIndicator::ShowSelf()
{
    QWidget* form = parentWidget();
    if (!form || !form->isWindow())
        throw TVantException(QStringLiteral("LinkTargetIndiacator's parent must be a application mainform"));
    setGeometry(0, 0, form->width(), form->height());
    raise();
    show();
    update();
}

void TVantLinkTargetIndicator::paintEvent(QPaintEvent* AEvent)
{
    Q_UNUSED(AEvent);
    QPainter painter(this);
    PaintIndicator(painter);
}

void TVantLinkTargetIndicator::PaintIndicator(QPainter& ACanvas) const
{
    // fromRgba keeps the alpha of LineColor, which QColor's plain QRgb constructor would ignore.
    const QPen stroke(QColor::fromRgba(LineColor), LineThickness);
    // Positions are kept in the main window's coordinates, where the indicator lies at 0, 0.
    const QPointF origin = pos();
    const QRectF bound = FTargetBound.translated(-origin);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing);
    if (FTargetIsPage) {
        // In this mode a page target gets no mark at all; the painter state saved above must still
        // be restored before leaving.
        if (FLineMode == imShowWhole) {
            ACanvas.restore();
            return;
        }
        const QPointF end = FLineEndPos - origin + QPointF(0, LineThickness / 2);
        QPointF start = FLineStartPos - origin - QPointF(4 * Inflate, 0);
        switch (FTargetInTreeViewMode) {
        case amContain:
            // Taking the end's height makes the arrow horizontal, whatever height the line started
            // at.
            start.setY(end.y());
            DrawArrow(ACanvas, start, end, IndicatorHeadAngle, IndicatorHeadLength, stroke);
            ACanvas.setPen(stroke);
            ACanvas.setBrush(Qt::NoBrush);
            ACanvas.drawRect(bound);
            break;
        case amDownOver: {
            // The horizontal run lies 5 * Inflate above the end and the tip 3 * Inflate above it,
            // leaving a downward arrow 2 * Inflate long.
            const QPointF corner(end.x() + 2 * Inflate, end.y() - 5 * Inflate);
            ACanvas.setPen(stroke);
            ACanvas.drawLine(QPointF(start.x(), corner.y()), corner);
            DrawArrow(ACanvas, corner, QPointF(corner.x(), end.y() - 3 * Inflate), IndicatorHeadAngle,
                      IndicatorHeadLength, stroke);
            break;
        }
        case amUpOver: {
            // Mirror of the case above: the run lies below the end and the arrow points up, again
            // over 2 * Inflate.
            const QPointF corner(end.x() + 2 * Inflate, end.y() + 3 * Inflate);
            ACanvas.setPen(stroke);
            ACanvas.drawLine(QPointF(start.x(), corner.y()), corner);
            DrawArrow(ACanvas, corner, QPointF(corner.x(), end.y() + Inflate), IndicatorHeadAngle, IndicatorHeadLength,
                      stroke);
            break;
        }
        }
        ACanvas.restore();
        return;
    }
    QPointF start = FLineStartPos - origin;
    const QPointF end = FLineEndPos - origin;
    QFont font = ACanvas.font();
    font.setPixelSize(11);
    ACanvas.setFont(font);
    ACanvas.setPen(stroke);
    // The label is placed from the unshifted start, so it must be drawn before start moves right
    // for the arrow.
    ACanvas.drawText(QRectF(start + QPointF(30, -12), QSizeF(200, 20)), Qt::AlignLeft | Qt::AlignVCenter,
                     FInteractiveCmdText);
    start.rx() += 3 * Inflate;
    DrawArrow(ACanvas, start, end, IndicatorHeadAngle, IndicatorHeadLength, stroke);
    // Pen and brush are set again so that the frame is a plain outline whatever DrawArrow left in
    // the painter.
    ACanvas.setPen(stroke);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(bound);
    ACanvas.restore();
}

// Joins command titles over all events and behaviours of the source; empty if either component is
// null or nothing matches.
QString GetCmdText(const TVantComponent* ATarget, TVantComponent* ASourceCom)
{
    if (!ATarget || !ASourceCom)
        return QString();
    QString text;
    const QString id = ATarget->ID();
    const TInteractiveEntries& entries = ASourceCom->InteractiveEntries();
    for (int e = 0; e < entries.Items.Count(); ++e) {
        const TInteractiveEventList& events = entries.Items[e]->Data.EventItems;
        for (int v = 0; v < events.Count(); ++v) {
            const TVantOwnedList<TInteractiveBehaviour>& behaviours = events[v]->BehaviourItems;
            for (int b = 0; b < behaviours.Count(); ++b) {
                const TVantOwnedList<TInteractiveTarget>& targets = behaviours[b]->TargetItems;
                for (int t = 0; t < targets.Count(); ++t) {
                    const TInteractiveTarget* target = targets[t];
                    if (target->TargetID != id)
                        continue;
                    const TInteractiveCommandList& commands = target->CommandItems;
                    // At most three titles per matching target: five commands A to E give "A , B ,
                    // C...".
                    for (int c = 0; c < commands.Count() && c < 3; ++c) {
                        if (!text.isEmpty())
                            text += QStringLiteral(" , ");
                        text += commands[c]->GetTitle();
                    }
                    if (commands.Count() > 3)
                        text += QStringLiteral("...");
                    // Ends only the search through this behaviour's targets; later behaviours can
                    // still add titles, repeated ones included.
                    break;
                }
            }
        }
    }
    return text;
}
