/*
 * Plays a page change as two stacked pictures, one leaving and one arriving, each moved or faded
 * by its own animation. TPageView::Skip stops what is running, zeroes FAniCount and reaches
 * StartAnimation directly or through the delay timer. StartAnimation sizes the pictures first,
 * because TPreviewImg::Start takes its distances from the picture's own width and height. Each
 * picture reports its end through Finished to ImageFinished, and the second report raises the
 * view's OnAniFinished.
 */
#include "render/preview/PageView.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>

#include "foundation/core/VantClock.h"

namespace {

enum { KPropX, KPropY, KPropOpacity };

bool IsVertical(TVantLinkAnimateType AType)
{
    return AType == AmPushUp || AType == AmPushDown || AType == AmSlideUp || AType == AmSlideDown;
}

} // namespace

// =======================================================================================
// TPreviewImg

TPreviewImg::TPreviewImg(QWidget* AOwner) : QWidget(AOwner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void TPreviewImg::SetBitmap(const QImage& AValue)
{
    FBitmap = AValue;
    update();
}

void TPreviewImg::SetOpacity(qreal AValue)
{
    FOpacity = std::clamp<qreal>(AValue, 0, 1);
    update();
}

void TPreviewImg::Clear()
{
    FBitmap = QImage();
    update();
}

bool TPreviewImg::IsAnimating() const
{
    return FAni && FAni->state() == QAbstractAnimation::Running;
}

// Chooses the start and end value for this picture and gives them to one reusable animation. In a
// push both pictures travel the full side and stay edge to edge: at width 400, AmPushLeft takes
// the leaving one from 0 to -400 and the arriving one from 400 to 0. In a slide the leaving
// picture rests while the arriving one moves over it to 0. A fade runs 1 to 0 against 0 to 1.
void TPreviewImg::Start(TVantLinkAnimateType AType, int ADuration, bool AIsTarget)
{
    const qreal w = width();
    const qreal h = height();
    qreal from = 0;
    qreal to = 0;
    bool moves = true;
    FAniProperty = AType == AmFade ? KPropOpacity : IsVertical(AType) ? KPropY : KPropX;
    switch (AType) {
    case AmPushLeft:
        from = AIsTarget ? w : 0;
        to = AIsTarget ? 0 : -w;
        break;
    case AmPushRight:
        from = AIsTarget ? -w : 0;
        to = AIsTarget ? 0 : w;
        break;
    case AmPushUp:
        from = AIsTarget ? h : 0;
        to = AIsTarget ? 0 : -h;
        break;
    case AmPushDown:
        from = AIsTarget ? -h : 0;
        to = AIsTarget ? 0 : h;
        break;
    case AmSlideLeft:
        moves = AIsTarget;
        from = w;
        break;
    case AmSlideRight:
        moves = AIsTarget;
        from = -w;
        break;
    case AmSlideUp:
        moves = AIsTarget;
        from = h;
        break;
    case AmSlideDown:
        moves = AIsTarget;
        from = -h;
        break;
    case AmFade:
        from = AIsTarget ? 0 : 1;
        to = AIsTarget ? 1 : 0;
        break;
    default:
        moves = false;
        break;
    }
    // A resting picture still has to report, since the view waits for two ends; its position and
    // opacity stay as they are.
    if (!moves) {
        Finished();
        return;
    }
    if (!FAni) {
        FAni = new QVariantAnimation(this);
        FAni->setEasingCurve(QEasingCurve::Linear);
        // Connected once, when the animation is made: FAniProperty is read at each value, so the
        // same handler serves later types too. A move writes one coordinate and keeps the other.
        connect(FAni, &QVariantAnimation::valueChanged, this, [this](const QVariant& AValue) {
            const qreal value = AValue.toReal();
            if (FAniProperty == KPropOpacity)
                SetOpacity(value);
            else if (FAniProperty == KPropY)
                move(x(), qRound(value));
            else
                move(qRound(value), y());
        });
        connect(FAni, &QVariantAnimation::finished, this, [this] { Finished(); });
    }
    FAni->stop();
    FAni->setStartValue(from);
    FAni->setEndValue(to);
    if (ADuration <= 0) {
        // Nothing to play: the picture stands at its end at once.
        if (FAniProperty == KPropOpacity)
            SetOpacity(to);
        else if (FAniProperty == KPropY)
            move(x(), qRound(to));
        else
            move(qRound(to), y());
        Finished();
        return;
    }
    FAni->setDuration(ADuration);
    // The start value is applied by hand, so the picture is not drawn where the last transition
    // left it.
    if (FAniProperty == KPropOpacity)
        SetOpacity(from);
    else if (FAniProperty == KPropY)
        move(x(), qRound(from));
    else
        move(qRound(from), y());
    FAni->start();
}

void TPreviewImg::Stop()
{
    if (FAni) {
        // With its signals blocked the animation cannot reach Finished, so a stopped picture adds
        // nothing to the view's count.
        const QSignalBlocker blocker(FAni);
        FAni->stop();
    }
}

void TPreviewImg::Finished()
{
    if (OnAniFinished)
        OnAniFinished(this);
}

QRectF TPreviewImg::SourceRect(const QSize& ABitmapSize, const QSize& AImageSize)
{
    if (ABitmapSize.isEmpty() || AImageSize.isEmpty())
        return QRectF();
    // The smaller ratio keeps the source inside the bitmap on both axes. A bitmap of 800 x 600 in
    // a picture of 400 x 400 gives k = min(2, 1.5) = 1.5 and a source of 600 x 600, so the right
    // 200 columns are cut.
    const qreal k =
        std::min(qreal(ABitmapSize.width()) / AImageSize.width(), qreal(ABitmapSize.height()) / AImageSize.height());
    return QRectF(0, 0, AImageSize.width() * k, AImageSize.height() * k);
}

void TPreviewImg::paintEvent(QPaintEvent*)
{
    const QRectF source = SourceRect(FBitmap.size(), size());
    if (source.isEmpty() || FOpacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(FOpacity);
    if (source.size() == QSizeF(size())) {
        // Unscaled: a plain copy of the bitmap's corner.
        painter.drawImage(QPoint(0, 0), FBitmap, source.toRect());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(rect()), FBitmap, source);
}

// =======================================================================================
// TPageView

TPageView::TPageView(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("PageView"));
    // The pictures stay inside the view: a child widget never paints outside its parent.
    FCurrentImg = new TPreviewImg(this);
    FCurrentImg->setObjectName(QStringLiteral("CurrentImg"));
    FNextImg = new TPreviewImg(this);
    FNextImg->setObjectName(QStringLiteral("NextImg"));
    FNextImg->hide();
}

void TPageView::SetCurrentPageBmp(const QImage& AValue)
{
    FCurrentImg->SetBitmap(AValue);
}

void TPageView::SetNextPageBmp(const QImage& AValue)
{
    FNextImg->SetBitmap(AValue);
}

void TPageView::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    FCurrentImg->resize(size());
    FNextImg->resize(size());
}

// Without a delay, a type that does not animate or a duration of 0 or less ends both pictures
// inside this call, so OnAniFinished has to be set beforehand.
void TPageView::Skip(TVantLinkAnimateType AType, int ADuration, int ADelay)
{
    Stop();
    FAniCount = 0;
    FAniType = AType;
    FDuration = ADuration;
    FDelay = ADelay;
    FCurrentImg->OnAniFinished = [this](TPreviewImg*) { ImageFinished(); };
    FNextImg->OnAniFinished = [this](TPreviewImg*) { ImageFinished(); };
    if (ADelay > 0) {
        if (!FDelayTimer) {
            FDelayTimer = new TClockTimer(this);
            FDelayTimer->setSingleShot(true);
            connect(FDelayTimer, &TClockTimer::timeout, this, [this] { StartAnimation(); });
        }
        FDelayTimer->start(ADelay);
        return;
    }
    StartAnimation();
}

void TPageView::StartAnimation()
{
    if (FDelayTimer)
        FDelayTimer->stop();
    // A view that was never shown has had no resize event: the pictures take its size now.
    FCurrentImg->resize(size());
    FNextImg->resize(size());
    FCurrentImg->show();
    FNextImg->show();
    // The arriving picture must lie on top: a slide covers the resting one with it.
    FNextImg->raise();
    // The first picture may end the transition at once (and its handler clear the view):
    // the second starts only while the view still plays.
    const QPointer<TPageView> self(this);
    FCurrentImg->Start(FAniType, FDuration, false);
    if (self && FAniCount < 2)
        FNextImg->Start(FAniType, FDuration, true);
}

void TPageView::ImageFinished()
{
    // The exact comparison raises the callback once per Skip. In a slide the resting picture
    // counts 1 right away and the arriving one counts 2 when its move ends.
    if (++FAniCount == 2 && OnAniFinished)
        OnAniFinished(this);
}

void TPageView::Stop()
{
    FCurrentImg->Stop();
    FNextImg->Stop();
    if (FDelayTimer)
        FDelayTimer->stop();
}

bool TPageView::IsDelaying() const
{
    return FDelayTimer && FDelayTimer->isActive();
}

void TPageView::Clear()
{
    // Stopping first keeps a running animation from moving or fading the leaving picture again
    // after it is put back.
    Stop();
    FCurrentImg->Clear();
    FNextImg->Clear();
    FCurrentImg->move(0, 0);
    FCurrentImg->SetOpacity(1);
    FNextImg->hide();
}
