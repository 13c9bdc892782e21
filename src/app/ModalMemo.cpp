/*
 * Shows a text editor as a child layer over a form and hands the result to callbacks instead of
 * blocking the caller. ShowModal builds and fills the layer, then stores two wrapped callbacks;
 * the buttons run copies of them, and both ways out end in HideMemo, which returns the focus,
 * clears the shared GCurrentMemo and schedules the deletion. The panel, title bar and close button
 * are plain widgets painted through eventFilter, while drags run through the layer's own mouse
 * handlers.
 */
#include "app/ModalMemo.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "controls/edits/VantMemo.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppRes.h"

namespace {

// The memo being shown.
QPointer<TModalMemo> GCurrentMemo;

} // namespace

// Null again once HideMemo has run for that memo, or when the memo is destroyed without it, since
// a QPointer clears itself.
TModalMemo* TModalMemo::Current()
{
    return GCurrentMemo.data();
}

// Returns at once; the result arrives through the callbacks. A second memo takes the first one's
// place in GCurrentMemo, and the test in HideMemo keeps the first from clearing the newer entry
// when it closes.
TModalMemo* TModalMemo::ShowModal(QWidget* AForm, const QString& ATitle, const QString& AText, TOkProc AOkFun,
                                  TCloseProc ACloseProc)
{
    // Read before the edit takes the focus below. FFocusBefore is a QPointer, so a widget
    // destroyed in the meantime reads as null and HideMemo skips it.
    QWidget* focused = QApplication::focusWidget();
    auto* memo = new TModalMemo(AForm);
    memo->FFocusBefore = focused;
    GCurrentMemo = memo;
    memo->SetTitle(ATitle);
    memo->SetText(AText);
    memo->FMemo->selectAll();
    memo->FOkBtn->setEnabled(true);
    memo->show();
    memo->raise();
    memo->FMemo->setFocus(Qt::OtherFocusReason);
    QPointer<TModalMemo> guard(memo);
    // The closer's destructor runs when the lambda is left, even by an exception, so AOkFun still
    // finds the memo open. The QPointer covers a callback that destroys the memo itself.
    memo->FOkProc = [guard, AOkFun](const QString& AText) {
        // Whatever the callback does, the memo closes.
        struct TCloser {
            QPointer<TModalMemo> Memo;
            ~TCloser()
            {
                if (Memo) {
                    // Emptied first: HideMemo calls a cancel procedure that is still set, and
                    // ACloseProc would then run after an accepted text.
                    Memo->FCancelProc = nullptr;
                    Memo->HideMemo();
                }
            }
        } closer{guard};
        if (AOkFun)
            AOkFun(AText);
    };
    // Clears the stored procedure before anything else, so the HideMemo at the end does not call
    // it again. That assignment destroys the stored function object, so callers must run a copy,
    // as the button handlers and HideMemo do.
    memo->FCancelProc = [guard, ACloseProc] {
        if (guard)
            guard->FCancelProc = nullptr;
        if (ACloseProc)
            ACloseProc();
        if (guard)
            guard->HideMemo();
    };
    return memo;
}

TModalMemo::TModalMemo(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("ModalMemo"));
    // The layer takes every press over the window.
    setAttribute(Qt::WA_NoMousePropagation);
    // The filter on the owner lets eventFilter keep the layer as large as the form.
    if (AOwner) {
        setGeometry(AOwner->rect());
        AOwner->installEventFilter(this);
    }
    BuildPanel();
}

TModalMemo::~TModalMemo()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

void TModalMemo::BuildPanel()
{
    FBackground = new QWidget(this);
    FBackground->setObjectName(QStringLiteral("FBackground"));
    FBackground->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Centred in the layer, with halves cut toward zero: a layer 801 wide gives 150.5, so x is
    // 150; one 399 wide gives -50.5, so x is -50.
    FBackground->setGeometry(std::trunc((width() - PanelWidth) / 2.0), std::trunc((height() - PanelHeight) / 2.0),
                             PanelWidth, PanelHeight);
    FBackground->installEventFilter(this);
    auto* shadow = new QGraphicsDropShadowEffect(FBackground);
    shadow->setColor(QColor(0, 0, 0, int(0.15 * 255)));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(24);
    FBackground->setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(FBackground);
    // The margin of 1 keeps the children off the border line that PaintBackground draws.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    FTitleBar = new QWidget(FBackground);
    FTitleBar->setObjectName(QStringLiteral("FTitleBar"));
    FTitleBar->setFixedHeight(48);
    FTitleBar->installEventFilter(this);
    FTitleBar->setMouseTracking(true);
    column->addWidget(FTitleBar);

    // In no layout: eventFilter places it whenever the title bar is resized.
    FCloseBtn = new QWidget(FTitleBar);
    FCloseBtn->setObjectName(QStringLiteral("FCloseBtn"));
    FCloseBtn->setCursor(Qt::PointingHandCursor);
    FCloseBtn->installEventFilter(this);
    FCloseBtn->setAttribute(Qt::WA_Hover);

    // Takes the height the two fixed bars leave: 350 - 2 - 48 - 66 = 234, of which the edit gets
    // 216 below the top margin of 18.
    FContext = new QWidget(FBackground);
    FContext->setObjectName(QStringLiteral("FContext"));
    auto* contextLayout = new QVBoxLayout(FContext);
    contextLayout->setContentsMargins(18, 18, 18, 0);
    FMemo = new TVantMemo(FContext);
    FMemo->setObjectName(QStringLiteral("FMemo"));
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab goes on to the buttons, as in a dialog.
    FMemo->setTabChangesFocus(true);
    contextLayout->addWidget(FMemo);
    column->addWidget(FContext, 1);

    FBottomBar = new QWidget(FBackground);
    FBottomBar->setObjectName(QStringLiteral("FBottomBar"));
    FBottomBar->setFixedHeight(66);
    auto* row = new QHBoxLayout(FBottomBar);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(0);
    row->addStretch(1);
    FOkBtn = new QPushButton(QStringLiteral("确定"), FBottomBar);
    FOkBtn->setObjectName(QStringLiteral("FOkBtn"));
    FOkBtn->setProperty("StyleLookup", QStringLiteral("ButtonRedstyle"));
    FOkBtn->setFixedWidth(66);
    FOkBtn->setAutoDefault(false);
    FCancleBtn = new QPushButton(QStringLiteral("取消"), FBottomBar);
    FCancleBtn->setObjectName(QStringLiteral("FCancleBtn"));
    FCancleBtn->setFixedWidth(86);
    FCancleBtn->setAutoDefault(false);
    row->addWidget(FOkBtn);
    row->addSpacing(10);
    row->addWidget(FCancleBtn);
    column->addWidget(FBottomBar);

    // Runs a copy, because HideMemo empties FOkProc while the call is still under way. Before
    // ShowModal has set the procedures, a click does nothing.
    connect(FOkBtn, &QPushButton::clicked, this, [this] {
        if (FOkProc) {
            const auto proc = FOkProc;
            proc(Text());
        }
    });
    connect(FCancleBtn, &QPushButton::clicked, this, [this] {
        if (FCancelProc) {
            const auto proc = FCancelProc;
            proc();
        }
    });
}

void TModalMemo::SetTitle(const QString& AValue)
{
    FTitle = AValue;
    FTitleBar->update();
}

void TModalMemo::SetText(const QString& AValue)
{
    FText = AValue;
    FMemo->setPlainText(AValue);
}

// Read from the edit, so it includes what the user typed; FText keeps only what SetText was given.
QString TModalMemo::Text() const
{
    return FMemo->toPlainText();
}

// Also works when called directly with the cancel procedure still set: that procedure clears
// itself, calls ACloseProc and enters HideMemo a second time, which finds nothing left to call.
// The repeated deleteLater does no harm.
void TModalMemo::HideMemo()
{
    // No longer the open memo before the focus moves: the window's keys follow the focus.
    if (GCurrentMemo == this)
        GCurrentMemo = nullptr;
    // The focus goes back where it was before the memo, not on to the next control.
    if (isAncestorOf(QApplication::focusWidget()) && FFocusBefore)
        FFocusBefore->setFocus(Qt::OtherFocusReason);
    // Hidden before the cancel procedure runs, so on a direct call ACloseProc no longer sees the
    // memo on screen.
    hide();
    if (FCancelProc) {
        const auto proc = FCancelProc;
        proc();
    }
    // Dropping both procedures releases what they captured now, not at the later deletion.
    FOkProc = nullptr;
    FCancelProc = nullptr;
    // Deferred because the caller is often a click handler of one of the memo's own children,
    // which must outlive its signal.
    deleteLater();
}

void TModalMemo::PaintBackground(QWidget* APanel)
{
    QPainter painter(APanel);
    painter.fillRect(APanel->rect(), Qt::white);
    // A pen of width 1 is centred on its path, so the inset of 0.5 keeps the whole line inside the
    // panel.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRectF(APanel->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TModalMemo::PaintTitleBar(QWidget* ABar)
{
    QPainter painter(ABar);
    painter.fillRect(QRectF(ABar->rect()).adjusted(1, 1, -1, -1), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(0xFF999999));
    // The text box ends where the close button begins: on a bar 498 wide it runs from 20 to 20 +
    // 438 = 458, and the button's x is 498 - 40 = 458.
    painter.drawText(QRectF(20, 0, ABar->width() - 60, ABar->height()), Qt::AlignVCenter | Qt::AlignLeft, FTitle);
    QColor line = QColor::fromRgba(0xFF41C7D6);
    line.setAlphaF(0.6f);
    painter.setPen(QPen(line, 1));
    const qreal y = ABar->height() - 0.5;
    painter.drawLine(QPointF(10, y), QPointF(ABar->width() - 10, y));
}

void TModalMemo::PaintCloseButton(QWidget* AButton)
{
    QPainter painter(AButton);
    painter.fillRect(AButton->rect(), FIsEnter ? QColor::fromRgba(0xFFE5E5E5) : QColor(Qt::white));
    if (const QImage* picture = TResourceManager::GetPicRes(QStringLiteral("winClose"))) {
        // The size in device-independent units keeps a high-density picture at its intended size:
        // 24 pixels at ratio 2 take 12 units, placed at (30 - 12) / 2 = 9 across and (24 - 12) / 2
        // = 6 down. Without a picture only the background shows.
        const QSizeF size = picture->deviceIndependentSize();
        painter.drawImage(QRectF((AButton->width() - size.width()) / 2, (AButton->height() - size.height()) / 2,
                                 size.width(), size.height()),
                          *picture);
    }
}

// Returning true ends an event here, so these paint routines replace the widgets' own painting.
// Everything else goes on to the watched widget, including title bar presses, which then bubble up
// to the layer's mouse handlers.
bool TModalMemo::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == parentWidget() && AEvent->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (AWatched == FBackground && AEvent->type() == QEvent::Paint) {
        PaintBackground(FBackground);
        return true;
    } else if (AWatched == FTitleBar) {
        if (AEvent->type() == QEvent::Paint) {
            PaintTitleBar(FTitleBar);
            return true;
        }
        // On a bar 498 by 48 this gives x 458 and y 12, leaving 10 free at the right.
        if (AEvent->type() == QEvent::Resize)
            FCloseBtn->setGeometry(FTitleBar->width() - 40, (FTitleBar->height() - 24) / 2, 30, 24);
    } else if (AWatched == FCloseBtn) {
        switch (AEvent->type()) {
        case QEvent::Paint:
            PaintCloseButton(FCloseBtn);
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            FIsEnter = AEvent->type() == QEvent::Enter;
            FCloseBtn->update();
            break;
        case QEvent::MouseButtonRelease:
            // Acts on release and only inside the button, so a press can be called off by moving
            // away before letting go.
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton &&
                FCloseBtn->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint()) && FCancelProc) {
                const auto proc = FCancelProc;
                proc();
            }
            return true;
        // Taken here because the button lies within the title area: passed up, the press would
        // start a drag.
        case QEvent::MouseButtonPress:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TModalMemo::keyPressEvent(QKeyEvent* AEvent)
{
    // Keys the memo's controls leave stay with the memo: nothing behind it reacts.
    AEvent->accept();
}

void TModalMemo::mousePressEvent(QMouseEvent* AEvent)
{
    // In the layer's coordinates, like the event position, since the title bar's events arrive
    // here mapped to the layer.
    const QRect titleRect(FBackground->pos(), QSize(FBackground->width(), FTitleBar->height()));
    if (AEvent->button() == Qt::LeftButton && titleRect.contains(AEvent->position().toPoint())) {
        FCanDrag = true;
        FDownPos = AEvent->position();
    }
    AEvent->accept();
}

void TModalMemo::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (FCanDrag)
        DragTo(AEvent->position());
    AEvent->accept();
}

void TModalMemo::mouseReleaseEvent(QMouseEvent* AEvent)
{
    FCanDrag = false;
    FBackground->move(FBackground->pos());
    AEvent->accept();
}

void TModalMemo::DragTo(const QPointF& APoint)
{
    // Travel since the last handled point, not since the press; FDownPos moves on at the end of
    // each step, so no distance is counted twice.
    const QPointF delta = APoint - FDownPos;
    // With a panel 500 wide in a layer 800 wide, x stays within -480 and 780. The top never goes
    // below 0, which keeps the title bar reachable, and the inner max keeps the upper bound from
    // falling under the lower one in a layer less than 20 high.
    const double left =
        std::clamp(double(FBackground->x()) + delta.x(), 20.0 - FBackground->width(), double(width()) - 20.0);
    const double top = std::clamp(double(FBackground->y()) + delta.y(), 0.0, std::max(0.0, double(height()) - 20.0));
    FBackground->move(RoundHalfEven<int>(left), RoundHalfEven<int>(top));
    FDownPos = APoint;
    update();
}
