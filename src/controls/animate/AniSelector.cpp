/*
 * Animates the change from one widget to another by moving or fading them, and offers the kinds of
 * change as a row of tiles that preview themselves. The animations are child objects of the widget
 * they act on and share one object name, which is how a later call finds and stops them. A tile
 * plays its preview on two inner squares while hovered and puts them back when the pointer leaves.
 * Selection passes from the tile to the selector, which deselects the other tiles and then tells
 * its owner.
 */
#include "controls/animate/AniSelector.h"

#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include "controls/layout/FlowLayout.h"
#include "foundation/drawing/AppRes.h"

namespace {

constexpr TAlphaColor KTileColor = 0xFF41C7D6u;
constexpr TAlphaColor KTargetColor = 0xFFFACF4Eu;
constexpr TAlphaColor KSelectedColor = 0xFF1E828Cu;
constexpr int KTileSize = 32;

// The animations of a transition carry this name, to be found again.
const char* const KTransitionName = "transitionAnimation";

// Gives the control's opacity effect, adding one at full opacity when it has none. A widget holds
// a single graphics effect, so an effect of another kind is replaced and deleted by Qt.
QGraphicsOpacityEffect* OpacityEffect(QWidget* AControl)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(AControl->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(AControl);
        effect->setOpacity(1);
        AControl->setGraphicsEffect(effect);
    }
    return effect;
}

// The running animation of a property of a control, when there is one, is stopped.
void StopProperty(QObject* ATarget, QWidget* AControl, const QByteArray& AProperty)
{
    // findChildren returns a list of its own, so taking animations away from the control inside
    // the loop does not disturb it. AControl is the parent of the animation, ATarget the object
    // whose property changes; for a fade these differ, the target being the effect.
    for (QPropertyAnimation* animation :
         AControl->findChildren<QPropertyAnimation*>(QLatin1String(KTransitionName), Qt::FindDirectChildrenOnly))
        if (animation->targetObject() == ATarget &&
            QString::fromLatin1(animation->propertyName())
                    .compare(QString::fromLatin1(AProperty), Qt::CaseInsensitive) == 0) {
            animation->stop();
            animation->deleteLater();
            // deleteLater leaves the object alive until the event loop runs; without a parent it
            // is no longer found by the next search.
            animation->setParent(nullptr);
        }
}

QPropertyAnimation* Animate(QWidget* AControl, QObject* ATarget, const QByteArray& AProperty, const QVariant& AEnd,
                            int ADuration)
{
    StopProperty(ATarget, AControl, AProperty);
    auto* animation = new QPropertyAnimation(ATarget, AProperty, AControl);
    animation->setObjectName(QLatin1String(KTransitionName));
    animation->setDuration(std::max(0, ADuration));
    // The animation starts from the property's present value, so the caller must place the control
    // or set its opacity before calling this.
    animation->setStartValue(ATarget->property(AProperty.constData()));
    animation->setEndValue(AEnd);
    return animation;
}

void Run(QPropertyAnimation* AAnimation, bool AWait)
{
    if (!AWait) {
        AAnimation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    QPointer<QPropertyAnimation> animation(AAnimation);
    QEventLoop loop;
    QObject::connect(AAnimation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    // An animation stopped before its end does not emit finished, but StopProperty and Stop also
    // delete it; destroyed then ends the wait, which would otherwise go on for good.
    QObject::connect(AAnimation, &QObject::destroyed, &loop, &QEventLoop::quit);
    AAnimation->start();
    // With a duration of 0 the animation ends inside start(), before the loop runs. A quit given
    // that early has no effect, so the loop is entered only while the animation is still running.
    if (animation && animation->state() == QAbstractAnimation::Running)
        loop.exec();
    if (animation)
        animation->deleteLater();
}

} // namespace

// =======================================================================================
// TAniUtil

void TAniUtil::Play(TVantLinkAnimateType AAniType, QWidget* ACurrent, QWidget* ATarget, int ADuration, bool AIsWait)
{
    if (!ACurrent || !ATarget)
        return;
    const int d = ADuration;
    ACurrent->move(0, 0);
    const int cw = ACurrent->width(), ch = ACurrent->height();
    const int tw = ATarget->width(), th = ATarget->height();
    const bool portrait = ch >= cw;
    // A control at least as high as it is wide gets half as much time again for vertical moves:
    // 500 ms becomes 750 ms. A square one counts as high.
    const int vertical = portrait ? d * 3 / 2 : d;
    // A target left half faded by an earlier preview is whole again, except for a fade.
    if (AAniType != AmFade && qobject_cast<QGraphicsOpacityEffect*>(ATarget->graphicsEffect())) {
        // Stopped before the opacity is set, or the next step of a running fade would write over
        // it.
        StopProperty(ATarget->graphicsEffect(), ATarget, "opacity");
        OpacityEffect(ATarget)->setOpacity(1);
    }
    // Must come before Animate, which takes the position set here as the start of the move.
    const auto start = [&](QPoint AAt) {
        ATarget->move(AAt);
        ATarget->raise();
    };
    switch (AAniType) {
    case AmSlideLeft:
        // The target starts just outside the edge it comes from: with a current control 32 wide,
        // it moves from x = 32 to x = 0.
        start(QPoint(cw, 0));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), d), AIsWait);
        break;
    case AmSlideRight:
        start(QPoint(-tw, 0));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), d), AIsWait);
        break;
    case AmSlideUp:
        start(QPoint(0, ch));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), vertical), AIsWait);
        break;
    case AmSlideDown:
        start(QPoint(0, -th));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), vertical), AIsWait);
        break;
    case AmPushLeft:
        start(QPoint(cw, 0));
        // Both moves last equally long and only the second is waited for. Waiting for the first
        // would hold the current control still until the target had arrived.
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), d), false);
        Run(Animate(ACurrent, ACurrent, "pos", QPoint(-cw, 0), d), AIsWait);
        break;
    case AmPushRight:
        start(QPoint(-tw, 0));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), d), false);
        Run(Animate(ACurrent, ACurrent, "pos", QPoint(cw, 0), d), AIsWait);
        break;
    case AmPushUp:
        start(QPoint(0, ch));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), vertical), false);
        Run(Animate(ACurrent, ACurrent, "pos", QPoint(0, -ch), vertical), AIsWait);
        break;
    case AmPushDown:
        start(QPoint(0, -th));
        Run(Animate(ATarget, ATarget, "pos", QPoint(0, 0), vertical), false);
        Run(Animate(ACurrent, ACurrent, "pos", QPoint(0, ch), vertical), AIsWait);
        break;
    case AmFade: {
        start(QPoint(0, 0));
        QGraphicsOpacityEffect* effect = OpacityEffect(ATarget);
        // An earlier fade is stopped first, so that it cannot change the 0 set next, from which
        // the new fade starts.
        StopProperty(effect, ATarget, "opacity");
        effect->setOpacity(0);
        const qint64 area = qint64(cw) * ch;
        // Larger controls fade more slowly. With d = 500, an area of 32 x 32 = 1024 takes 500 ms,
        // 200 x 200 = 40000 takes 750 ms and 600 x 500 = 300000 takes 1000 ms.
        const int duration = area > 250000 ? d * 2 : area > 10000 ? d * 3 / 2 : d;
        Run(Animate(ATarget, effect, "opacity", 1.0, duration), AIsWait);
        break;
    }
    default:
        // A type without a case of its own puts the target in front at once, with no animation.
        start(QPoint(0, 0));
        break;
    }
}

void TAniUtil::Stop(QWidget* AControl)
{
    if (!AControl)
        return;
    for (QPropertyAnimation* animation :
         AControl->findChildren<QPropertyAnimation*>(QLatin1String(KTransitionName), Qt::FindDirectChildrenOnly)) {
        animation->stop();
        animation->setParent(nullptr);
        animation->deleteLater();
    }
}

qreal TAniUtil::Opacity(const QWidget* AControl)
{
    const auto* effect = AControl ? qobject_cast<const QGraphicsOpacityEffect*>(AControl->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

// =======================================================================================
// TAniSquare

TAniSquare::TAniSquare(TAlphaColor AFill, QWidget* AParent) : QWidget(AParent), FFill(AFill)
{
}

void TAniSquare::SetFill(TAlphaColor AValue)
{
    FFill = AValue;
    update();
}

void TAniSquare::SetPicture(const QImage& AValue)
{
    FPicture = AValue;
    update();
}

void TAniSquare::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(FFill));
    if (FPicture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = FPicture.deviceIndependentSize();
    // A picture is only made smaller, not larger: one of 64 x 32 in a square of 32 x 32 is drawn
    // as 32 x 16, 8 below the top. The size used takes the picture's device pixel ratio into
    // account.
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), FPicture);
}

// =======================================================================================
// TAniSelectorItem

TAniSelectorItem::TAniSelectorItem(TAniSelector* ASelector, TVantLinkAnimateType AAniType, const QImage& APicture)
    : TAniSquare(KTileColor, ASelector), FSelector(ASelector), FAniType(AAniType),
      FCurrent(new TAniSquare(KTileColor, this)), FTarget(new TAniSquare(KTargetColor, this))
{
    setFixedSize(KTileSize, KTileSize);
    setCursor(Qt::PointingHandCursor);
    for (TAniSquare* square : {static_cast<TAniSquare*>(this), FCurrent, FTarget})
        square->SetPicture(APicture);
    // The squares cover the tile during a preview; the mouse passes through them to the tile,
    // which handles hovering and clicks.
    FCurrent->setAttribute(Qt::WA_TransparentForMouseEvents);
    FTarget->setAttribute(Qt::WA_TransparentForMouseEvents);
    ResetPreview();
}

void TAniSelectorItem::ResetPreview()
{
    // The animations are stopped before the squares are placed, or they would go on moving them.
    // The target's place at x = width() lies outside the tile, where Qt clips it away.
    TAniUtil::Stop(FCurrent);
    TAniUtil::Stop(FTarget);
    FCurrent->setGeometry(0, 0, width(), height());
    FTarget->setGeometry(width(), 0, width(), height());
    FCurrent->hide();
    FTarget->hide();
}

void TAniSelectorItem::SetSelected(bool AValue)
{
    // Selecting the selected tile again does nothing, so the selector's callback is not repeated.
    if (FSelected == AValue)
        return;
    FSelected = AValue;
    if (AValue) {
        SetFill(KSelectedColor);
        FCurrent->SetFill(KSelectedColor);
        FTarget->SetFill(KSelectedColor);
        // The selector answers by calling SetSelected(false) on the other tiles. That branch does
        // not call the selector, so the exchange ends there.
        FSelector->ItemSelected(this);
    } else {
        SetFill(KTileColor);
        FCurrent->SetFill(KTileColor);
        FTarget->SetFill(KTargetColor);
    }
}

void TAniSelectorItem::enterEvent(QEnterEvent* AEvent)
{
    TAniSquare::enterEvent(AEvent);
    FCurrent->show();
    FTarget->show();
    TAniUtil::Play(FAniType, FCurrent, FTarget, 500, false);
}

void TAniSelectorItem::leaveEvent(QEvent* AEvent)
{
    TAniSquare::leaveEvent(AEvent);
    ResetPreview();
}

void TAniSelectorItem::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        SetSelected(true);
    AEvent->accept();
}

void TAniSelectorItem::resizeEvent(QResizeEvent* AEvent)
{
    TAniSquare::resizeEvent(AEvent);
    // A new size (not the first showing's) puts the squares where they start.
    if (AEvent->oldSize().isValid() && AEvent->oldSize() != AEvent->size())
        ResetPreview();
}

// =======================================================================================
// TAniSelector

TAniSelector::TAniSelector(QWidget* AOwner) : QWidget(AOwner), FLayout(new TFlowLayout(this, 17, 10))
{
}

QString TAniSelector::PictureKey(TVantLinkAnimateType AType)
{
    switch (AType) {
    case AmPushLeft:
        return QStringLiteral("pushLeft");
    case AmPushRight:
        return QStringLiteral("pushRight");
    case AmPushUp:
        return QStringLiteral("pushUp");
    case AmPushDown:
        return QStringLiteral("pushDown");
    case AmSlideLeft:
        return QStringLiteral("left");
    case AmSlideRight:
        return QStringLiteral("right");
    case AmSlideUp:
        return QStringLiteral("up");
    case AmSlideDown:
        return QStringLiteral("down");
    case AmFade:
        return QStringLiteral("fade");
    case AmNone:
        return QStringLiteral("none");
    default:
        return QString();
    }
}

void TAniSelector::SetData(const TVantLinkAnimateTypes& AValue)
{
    // Cleared first, as the tile it points to is deleted below. FAniType keeps its value but no
    // new tile is selected for it; that takes a call of SetAniType afterwards.
    FSelItem = nullptr;
    for (TAniSelectorItem* item : FItems)
        delete item;
    FItems.clear();
    FData = AValue;
    static const TVantLinkAnimateType order[] = {AmPushLeft,   AmPushRight, AmPushUp,    AmPushDown, AmSlideLeft,
                                                 AmSlideRight, AmSlideUp,   AmSlideDown, AmFade,     AmNone};
    for (TVantLinkAnimateType type : order) {
        if (!AValue.count(type))
            continue;
        // Without a picture the tile is still made and shows its colour alone.
        const QImage* picture = TResourceManager::GetPicRes(PictureKey(type));
        auto* item = new TAniSelectorItem(this, type, picture ? *picture : QImage());
        item->setObjectName(PictureKey(type));
        FLayout->addWidget(item);
        FItems.append(item);
    }
}

void TAniSelector::SetAniType(TVantLinkAnimateType AValue)
{
    // Kept even when no tile has this type; the tile selected before then stays selected. When a
    // tile is newly selected here, OnItemSelectedChange is called just as for a click.
    FAniType = AValue;
    for (TAniSelectorItem* item : FItems)
        if (item->AniType() == AValue) {
            item->SetSelected(true);
            return;
        }
}

void TAniSelector::ItemSelected(TAniSelectorItem* AItem)
{
    FSelItem = AItem;
    FAniType = AItem->AniType();
    for (TAniSelectorItem* item : FItems)
        if (item != AItem)
            item->SetSelected(false);
    // Called last, so that the handler finds the new type and item in place and the other tiles
    // deselected.
    if (OnItemSelectedChange)
        OnItemSelectedChange(this, AItem);
}
