/*
 * Shows callout hints for registered controls and for the items of item views. The manager filters
 * their events: entering a control, or moving onto another item, lays out a hidden callout and
 * starts a delay, and the timer then shows it. The same timer, started again, later hides it. One
 * callout, with its label and help button, serves all hints and moves into the window of the
 * control at hand. Leaving or pressing a mouse button hides it, except that a hint with a help ID
 * stays while the pointer moves onto it.
 */
#include "controls/HintManager.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <limits>

#include "foundation/core/VantClock.h"
#include "foundation/forms/CalloutRectangle.h"

namespace {

// Texts and help IDs are kept on the controls as dynamic properties; the manager's own list holds
// only pointers.
const char* const KHintProperty = "Hint";
const char* const KHelpIDProperty = "HelpID";

// The callout's measures: arrow length and width, margins around the text, the widest text.
constexpr int KArrowLength = 6;
constexpr int KArrowWidth = 12;
constexpr int KMargin = 6;
constexpr int KMaxTextWidth = 600;
constexpr int KHelpButtonWidth = 20;

// PrepareHint measures with this font and THintLabel paints with it; if the two differed, the
// callout would not fit its text.
QFont HintFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

// =======================================================================================
// THelpButton

THelpButton::THelpButton(QWidget* AOwner, QWidget* AMaster) : QWidget(AOwner), FMaster(AMaster)
{
    // The button takes no mouse events itself. It watches those of its master, whose positions can
    // be compared with geometry() because the master is also its parent in MakeCallout.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    resize(KHelpButtonWidth, 20);
    hide();
    if (AMaster) {
        // Without tracking, moves arrive only while a button is held, and the hover picture would
        // not appear.
        AMaster->setMouseTracking(true);
        AMaster->installEventFilter(this);
    }
}

void THelpButton::SetUpIcon(const QImage& AValue)
{
    FUpIcon = AValue;
    Show(FUpIcon);
    show();
}

void THelpButton::Show(const QImage& AIcon)
{
    // A missing hover or down picture falls back to the normal one; if that is missing too,
    // paintEvent draws nothing.
    FCurrent = AIcon.isNull() ? FUpIcon : AIcon;
    update();
}

bool THelpButton::IsOver(const QPointF& AMasterPoint) const
{
    return !isHidden() && geometry().contains(AMasterPoint.toPoint());
}

bool THelpButton::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched != FMaster)
        return QWidget::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
        if (IsOver(static_cast<QMouseEvent*>(AEvent)->position()))
            Show(FDownIcon);
        break;
    case QEvent::MouseMove:
        if (IsOver(static_cast<QMouseEvent*>(AEvent)->position())) {
            Show(FHoverIcon);
            FMaster->setCursor(Qt::PointingHandCursor);
        } else {
            Show(FUpIcon);
            FMaster->unsetCursor();
        }
        break;
    case QEvent::MouseButtonRelease:
        Show(FUpIcon);
        // Help is called only with a context ID set, the release over the button and a handler
        // assigned.
        if (!FContextID.isEmpty() && IsOver(static_cast<QMouseEvent*>(AEvent)->position()) && OnHelp)
            OnHelp(FContextID);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void THelpButton::paintEvent(QPaintEvent*)
{
    if (FCurrent.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The picture at its own size, made smaller to fit, centred.
    QSizeF natural = FCurrent.deviceIndependentSize();
    // In a 20 by 20 button a 40 by 20 picture shrinks to 20 by 10 and is drawn 5 pixels from the
    // top; a smaller picture is not enlarged.
    if (natural.width() > width() || natural.height() > height())
        natural.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target((width() - natural.width()) / 2, (height() - natural.height()) / 2, natural.width(),
                        natural.height());
    p.drawImage(target, FCurrent, QRectF(FCurrent.rect()));
}

// =======================================================================================
// THintLabel

THintLabel::THintLabel(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void THintLabel::SetText(const QString& AValue)
{
    FText = AValue;
    update();
}

void THintLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(HintFont());
    p.setPen(QColor::fromRgba(FontColor));
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FText);
}

// =======================================================================================
// THintManager

THintManager::THintManager() : FTimer(new TClockTimer(this))
{
    // One single-shot timer measures both the delay before a hint and the time it stays; HintTimer
    // tells them apart by whether the callout shows.
    FTimer->setSingleShot(true);
    connect(FTimer, &TClockTimer::timeout, this, [this] { HintTimer(); });
}

THintManager::~THintManager()
{
    ClearHint();
    delete FCallHint.data();
}

QString THintManager::HintText(const QObject* AControl)
{
    return AControl ? AControl->property(KHintProperty).toString() : QString();
}

QString THintManager::HelpID(const QObject* AControl)
{
    return AControl ? AControl->property(KHelpIDProperty).toString() : QString();
}

int THintManager::ShowTimeForLength(qsizetype ALength)
{
    // The limits are inclusive: 10 characters stay 2.5 seconds, 11 stay 5. From 100 on the time is
    // about eleven and a half days, so in practice the hint stays until something else hides it.
    if (ALength <= 10)
        return 2500;
    if (ALength <= 25)
        return 5000;
    if (ALength <= 50)
        return 10000;
    if (ALength <= 99)
        return 20000;
    return 1000000000;
}

bool THintManager::HasHint(const QWidget* AControl) const
{
    return FOldEventsList.contains(const_cast<QWidget*>(AControl));
}

bool THintManager::IsShowing() const
{
    return FCallHint && !FCallHint->isHidden();
}

void THintManager::SetHint(QWidget* AControl, const QString& AText, const QString& AHelpID)
{
    if (!AControl)
        return;
    AControl->setProperty(KHintProperty, AText);
    AControl->setProperty(KHelpIDProperty, AHelpID);
    // A repeated call only renews the texts; a second connection or a new show time is not wanted
    // for a control already listed.
    if (FOldEventsList.contains(AControl))
        return;
    FOldEventsList.append(AControl);
    connect(AControl, &QObject::destroyed, this, [this](QObject* AObject) { Unregister(AObject); });
    // One show time for all hints: the control registered last decides it.
    FTimeShow = ShowTimeForLength(AText.size());
    AControl->installEventFilter(this);
}

// Called while the object is being destroyed, so the pointer is only compared, not used as a
// widget. FCurrent may already read null for the dying control; a running timer without a current
// control is therefore taken as its hint.
void THintManager::Unregister(QObject* AControl)
{
    FOldEventsList.removeAll(AControl);
    FItemViewports.removeAll(AControl);
    if (FCurrent == AControl || (!FCurrent && FTimer->isActive()))
        HideHint();
}

void THintManager::SetItemHints(QAbstractItemView* AView)
{
    // A viewport already listed is left alone, so it gets no second connection.
    if (!AView || FItemViewports.contains(AView->viewport()))
        return;
    QWidget* viewport = AView->viewport();
    FItemViewports.append(viewport);
    connect(viewport, &QObject::destroyed, this, [this](QObject* AObject) { Unregister(AObject); });
    // Items are found from mouse moves, which a viewport gets without a pressed button only when
    // tracking is on.
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
}

bool THintManager::HasItemHints(const QAbstractItemView* AView) const
{
    return AView && FItemViewports.contains(AView->viewport());
}

bool THintManager::ItemViewEvent(QWidget* AViewport, QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ToolTip:
        // Swallows the event, so the view's own tool tips do not appear beside these hints. The
        // other events are passed on with false, and the view works as usual.
        return true;
    case QEvent::Enter:
        ItemViewPointer(AViewport, static_cast<QEnterEvent*>(AEvent)->position().toPoint());
        break;
    case QEvent::MouseMove: {
        // Not while a button is held (a drag or a selection).
        const auto* move = static_cast<QMouseEvent*>(AEvent);
        if (move->buttons() == Qt::NoButton)
            ItemViewPointer(AViewport, move->position().toPoint());
        break;
    }
    case QEvent::Leave:
        if (FCurrent == AViewport) {
            // Forgetting the item lets the same one start a hint again when the pointer comes
            // back.
            FCurrentRow = QPersistentModelIndex();
            HideHint();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The row stays the current one: its hint comes back only on another row.
        HideHint();
        break;
    default:
        break;
    }
    return false;
}

void THintManager::ItemViewPointer(QWidget* AViewport, const QPoint& APos)
{
    auto* view = qobject_cast<QAbstractItemView*>(AViewport->parentWidget());
    if (!view)
        return;
    const QModelIndex row = view->indexAt(APos);
    // Moves within one item end here, so they neither restart the delay nor hide a hint already
    // up. The index includes the column: going from column 0 to column 1 of a row counts as
    // another item.
    if (FCurrent == AViewport && row == FCurrentRow)
        return;
    HideHint();
    FCurrent = AViewport;
    FCurrentRow = row;
    const QString text = row.isValid() ? row.data(KItemHintRole).toString() : QString();
    if (text.isEmpty()) {
        // HideHint has already stopped the timer, so an item without a text, or an empty area,
        // leaves nothing pending.
        FCurrentRow = QPersistentModelIndex();
        return;
    }
    PrepareHint(AViewport, view->visualRect(row), text, QString());
}

void THintManager::CancelHint(QWidget* AControl)
{
    if (!AControl || !FOldEventsList.contains(AControl))
        return;
    // A delay already running is not stopped here; HintTimer finds the control missing from the
    // list and shows nothing.
    AControl->removeEventFilter(this);
    disconnect(AControl, &QObject::destroyed, this, nullptr);
    FOldEventsList.removeAll(AControl);
}

void THintManager::ClearHint()
{
    // Walks a copy because CancelHint removes entries from the list. Viewports registered by
    // SetItemHints stay registered.
    const QList<QObject*> controls = FOldEventsList;
    for (QObject* control : controls)
        CancelHint(static_cast<QWidget*>(control));
    FOldEventsList.clear();
}

void THintManager::Init(int ATimeBeforeShow, int ATimeToShow, bool ADynamicShow, TAlphaColor AFillColor,
                        TAlphaColor AStrokeColor, TAlphaColor AFontColor)
{
    // Times of 0 or less keep the present values. A show time set here lasts until SetHint
    // registers another control, which sets its own.
    if (ATimeBeforeShow > 0)
        FTimeBefore = ATimeBeforeShow;
    if (ATimeToShow > 0)
        FTimeShow = ATimeToShow;
    FDynamicTime = ADynamicShow;
    // The colours are read when MakeCallout creates the callout and label, so they must be set
    // before the first hint to show on it.
    FFillColor = AFillColor;
    FStrokeColor = AStrokeColor;
    FFontColor = AFontColor;
}

// Ends a hint in either phase: stopping the timer cancels one still waiting, hiding the callout
// ends one on view. The filter removed here is the one ControlMouseLeave installs, and FCurrent is
// kept.
void THintManager::HideHint()
{
    FTimer->stop();
    FKeepOnCallout = false;
    if (FCallHint) {
        FCallHint->removeEventFilter(this);
        FCallHint->hide();
    }
}

bool THintManager::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FCallHint && AEvent->type() == QEvent::Leave && FKeepOnCallout) {
        // The pointer left the callout it had moved onto.
        HideHint();
        return false;
    }
    auto* control = qobject_cast<QWidget*>(AWatched);
    // Viewports are tested first, so a widget registered both ways is treated as an item view.
    if (control && FItemViewports.contains(control))
        return ItemViewEvent(control, AEvent);
    if (!control || !FOldEventsList.contains(control))
        return QObject::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::ToolTip:
        // Qt's own tool tip never shows for a control with our hint.
        return true;
    case QEvent::Enter:
        ControlMouseEnter(control);
        break;
    case QEvent::Leave:
        ControlMouseLeave(control);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        HideHint();
        break;
    default:
        break;
    }
    return false;
}

void THintManager::MakeCallout()
{
    // PrepareHint makes the callout a child of the hinted control's window, and it is destroyed
    // with that window; the checks make whatever is missing. The callout comes first because it is
    // the parent of the other two.
    if (!FCallHint) {
        auto* callout = new TCalloutRectangle();
        callout->setObjectName(QStringLiteral("HintCallout"));
        callout->SetCalloutOffset(8);
        callout->SetCalloutLength(KArrowLength);
        callout->SetCalloutWidth(KArrowWidth);
        callout->SetFillColor(FFillColor);
        callout->SetStrokeColor(FStrokeColor);
        callout->setFocusPolicy(Qt::NoFocus);
        auto* shadow = new QGraphicsDropShadowEffect(callout);
        // Distance 6 straight down, soft, 15 % black.
        shadow->setOffset(0, 6);
        shadow->setBlurRadius(10);
        shadow->setColor(QColor(0, 0, 0, 38));
        callout->setGraphicsEffect(shadow);
        callout->hide();
        FCallHint = callout;
    }
    if (!FHelpButton) {
        FHelpButton = new THelpButton(FCallHint, FCallHint);
        FHelpButton->setObjectName(QStringLiteral("HintHelpButton"));
        FHelpButton->SetHoverIcon(FHelpButtonHoverBitmap.isNull() ? FHelpButtonBitmap : FHelpButtonHoverBitmap);
        FHelpButton->SetDownIcon(FHelpButtonDownBitmap.isNull() ? FHelpButtonBitmap : FHelpButtonDownBitmap);
        // Set last because SetUpIcon also draws and shows the button; PrepareHint then decides its
        // visibility from the help ID.
        FHelpButton->SetUpIcon(FHelpButtonBitmap);
    }
    if (!FLab) {
        FLab = new THintLabel(FCallHint);
        FLab->setObjectName(QStringLiteral("HintLabel"));
        FLab->FontColor = FFontColor;
    }
}

void THintManager::ControlMouseEnter(QWidget* AControl)
{
    // A plain control has no item; clearing the index keeps one from an earlier view from being
    // taken for the current.
    FCurrentRow = QPersistentModelIndex();
    PrepareHint(AControl, AControl->rect(), HintText(AControl), HelpID(AControl));
}

// Lays out the callout without showing it and starts the delay. ARect is in AControl's
// coordinates: the whole control for a plain hint, the item's rectangle for a view.
void THintManager::PrepareHint(QWidget* AControl, const QRect& ARect, const QString& AText, const QString& AHelpID)
{
    QWidget* form = AControl->window();
    if (!form)
        return;
    if (IsShowing())
        HideHint();
    FKeepOnCallout = false;
    MakeCallout();
    TCalloutRectangle* callout = FCallHint;
    // A child widget is clipped to its window, so the callout has to move to the window of the
    // control it describes.
    if (callout->parentWidget() != form) {
        callout->setParent(form);
        callout->hide();
    }
    FCurrent = AControl;

    const bool hasHelp = !AHelpID.isEmpty();
    FHelpButton->setVisible(hasHelp);
    FHelpButton->SetContextID(AHelpID);
    FLab->SetText(AText);

    // Size: the text measured at 12 pixels, the help button beside it, at most 600.
    const QFontMetricsF metrics(HintFont());
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(AText)));
    const int textHeight = int(std::ceil(metrics.height()));
    // A text 100 wide gives 6 + 100 + 6 + 4 = 116; with the 20 pixel help button it is 6 + 120 + 6
    // + 6 + 4 = 142. The cap of 600 includes the button.
    const int contentWidth = std::min(KMaxTextWidth, textWidth + (hasHelp ? FHelpButton->width() : 0));
    const int width = KMargin + contentWidth + KMargin + (hasHelp ? KMargin : 0) + 4;
    const int height = textHeight + KArrowLength + 2 + 2;

    // Place: under the rectangle's left edge, kept inside the form; above it near the bottom.
    const QPoint origin = AControl->mapTo(form, ARect.topLeft());
    int left = origin.x();
    int top = origin.y() + ARect.height() + 2;
    // In a form 800 wide, a control at x = 750 with a callout 116 wide would end at 866, so the
    // callout moves to 679. The offset below becomes 71, and the arrow still points at the
    // control's left edge.
    if (left + width > form->width())
        left = form->width() - width - 5;
    callout->SetCalloutOffset(std::max(12, origin.x() - left));
    // The side with the arrow needs 6 + 2 = 8 pixels and the other 2. When the arrow goes to the
    // bottom edge the two are swapped, so the text stays clear of it.
    int marginTop = KArrowLength + 2;
    int marginBottom = 2;
    if (top + height > form->height()) {
        top -= height + 25;
        callout->SetCalloutPosition(TCalloutPosition::Bottom);
        std::swap(marginTop, marginBottom);
    } else {
        callout->SetCalloutPosition(TCalloutPosition::Top);
    }
    callout->setGeometry(left, top, width, height);
    int labelLeft = KMargin;
    if (hasHelp) {
        FHelpButton->setGeometry(KMargin, marginTop, FHelpButton->width(), height - marginTop - marginBottom);
        labelLeft += FHelpButton->width() + KMargin;
    }
    // In both examples above the label gets 104 pixels for the 100 of text: 116 - 6 - 6, or 142 -
    // 32 - 6 with the button.
    FLab->setGeometry(labelLeft, marginTop, std::max(0, width - labelLeft - KMargin),
                      height - marginTop - marginBottom);
    callout->update();
    FTimer->start(FTimeBefore);
}

void THintManager::ShowHintNow(QWidget* AControl, const QString& AText)
{
    if (!AControl || !AControl->window() || AText.isEmpty())
        return;
    FCurrentRow = QPersistentModelIndex();
    PrepareHint(AControl, AControl->rect(), AText, QString());
    // PrepareHint has started the delay; it is dropped, the callout is shown at once and the timer
    // starts again with the show time, 10 seconds for a text of 30 characters.
    FTimer->stop();
    // Left to the timer alone: the pointer leaving the control does not take it away.
    FCurrent = nullptr;
    FCallHint->show();
    FCallHint->raise();
    FTimer->start(ShowTimeForLength(AText.size()));
}

void THintManager::ControlMouseLeave(QWidget* AControl)
{
    if (!FCallHint)
        return;
    if (FCurrent == AControl && !HelpID(AControl).isEmpty() && IsShowing()) {
        // Onto the callout: from 6 pixels above the control's bottom edge down over the
        // callout, as wide as the callout.
        QWidget* form = FCallHint->parentWidget();
        const QRect callout = FCallHint->geometry();
        const int controlBottom = AControl->mapTo(form, QPoint(0, AControl->height())).y();
        const QRect area = QRect(QPoint(callout.left(), std::min(controlBottom - 6, callout.top())),
                                 QPoint(callout.right(), std::max(controlBottom, callout.bottom())));
        if (area.contains(form->mapFromGlobal(QCursor::pos()))) {
            // The show time stops so the hint does not vanish while the user reaches for the help
            // button. From here the callout's own Leave event, seen through the filter installed
            // below, takes it away.
            FTimer->stop();
            FKeepOnCallout = true;
            FCallHint->installEventFilter(this);
            return;
        }
    }
    HideHint();
}

// Runs at the end of either phase: a callout on view is hidden, otherwise the delay is over and
// the prepared one is shown.
void THintManager::HintTimer()
{
    FTimer->stop();
    if (!FCallHint)
        return;
    if (IsShowing()) {
        // The hint has run its time.
        HideHint();
        return;
    }
    if (!FCurrent)
        return;
    // Checked again because things may have changed during the delay: CancelHint may have dropped
    // the control, or the item may have left the model, which makes the persistent index invalid.
    if (FItemViewports.contains(FCurrent.data())) {
        if (!FCurrentRow.isValid())
            return;
    } else if (!FOldEventsList.contains(FCurrent.data())) {
        return;
    }
    FCallHint->show();
    FCallHint->raise();
    qint64 time = FTimeShow;
    // With dynamic time each character adds 45 ms: 30 characters on a base of 10000 make 11350.
    // The sum is kept in 64 bits and capped to what the timer's int can hold.
    if (FDynamicTime && FLab)
        time += 45 * FLab->Text().size();
    FTimer->start(int(std::min<qint64>(time, std::numeric_limits<int>::max())));
}

THintManager* GetHintManager()
{
    // Created on first use and not deleted here, so no destructor runs during static teardown,
    // when the application object may be gone.
    static THintManager* manager = new THintManager();
    return manager;
}
