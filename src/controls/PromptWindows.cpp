/*
 * Draws four kinds of feedback over a window: a turning wait picture, a short message that fades,
 * a small busy panel and a dimmed cover with a message box. The wait picture and the busy panel
 * exist once: the picture moves from window to window, while the panel is a child of its form and
 * is made anew when another form asks for it. A message is made for each call, runs on its timers
 * and deletes itself at the end of its fade. The cover keeps a picture of the main window, paints
 * it under a tint and follows that window's size. All of it is widgets, so the calls belong on the
 * GUI thread.
 */
#include "controls/PromptWindows.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <algorithm>

#include "foundation/core/Rounding.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/DialogForm.h"

namespace {

constexpr int IndicatorSize = 32;
// 83 ms with the 30 degrees of each step makes a full turn in 12 steps, 996 ms.
constexpr int IndicatorStepMs = 83; // twelve steps a second
constexpr int FadeStepMs = 16;

QSvgRenderer& SpinnerPicture()
{
    // Loaded at the first paint and kept for every later one, so turning the picture does not
    // parse the SVG again.
    static QSvgRenderer renderer(QStringLiteral(":/resources/Resource/images/spinner.svg"));
    return renderer;
}

// Scales the alpha the colour already has instead of replacing it: a half transparent colour at
// opacity 0.5 ends at a quarter.
QColor WithAlpha(TAlphaColor color, qreal opacity)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

// A soft shadow straight down (direction 90).
QGraphicsDropShadowEffect* NewShadowEffect(int distance, qreal opacity, int blur)
{
    // Made without an owner: the widget or graphics item it is set on takes it over and deletes
    // it.
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(0, distance);
    shadow->setBlurRadius(blur);
    // An opacity of 0.2 gives alpha 51.
    shadow->setColor(QColor(0, 0, 0, RoundHalfEven(255 * opacity)));
    return shadow;
}

void AddShadow(QWidget* w, int distance, qreal opacity, int blur)
{
    w->setGraphicsEffect(NewShadowEffect(distance, opacity, blur));
}

// The shadow AddShadow gives a widget of ASize, as a picture ABlur + ADistance larger on
// every side, without the part the widget covers: drawn once, it costs nothing when the
// widget's content repaints.
QImage ShadowPicture(const QSize& ASize, int ADistance, qreal AOpacity, int ABlur)
{
    // A graphics effect needs something to be drawn on, so a throwaway scene with one black
    // rectangle stands in for the widget. The scene owns the rectangle and the rectangle its
    // effect; all go when the function returns.
    QGraphicsScene scene;
    QGraphicsRectItem* shape = scene.addRect(QRectF(QPointF(0, 0), QSizeF(ASize)), Qt::NoPen, QBrush(Qt::black));
    shape->setGraphicsEffect(NewShadowEffect(ADistance, AOpacity, ABlur));
    // The margin leaves room for the blur and for the shift downwards. With blur 8 and distance 3
    // it is 11, so a 350 x 120 widget gives a 372 x 142 picture.
    const int margin = ABlur + ADistance;
    QImage picture(ASize + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The source starts at -margin, which puts the rectangle at (margin, margin) in the picture,
    // exactly where the hole is cut below.
    scene.render(&painter, QRectF(picture.rect()), QRectF(-margin, -margin, picture.width(), picture.height()));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(QPoint(margin, margin), ASize), Qt::transparent);
    return picture;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int pixelSize, const QColor& color, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps a message that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(GetColorHexText(color.rgba(), 8, true)));
    return label;
}

// A rectangle of one fill with an optional 1-pixel stroke, square corners.
class TFilledRect : public QWidget {
public:
    TFilledRect(QWidget* parent, TAlphaColor fill, TAlphaColor stroke) : QWidget(parent), FFill(fill), FStroke(stroke)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(FFill));
        // A stroke of 0 means no border. With a 1-pixel pen drawRect reaches one pixel past the
        // rectangle's size, so it is made smaller by one to keep the right and bottom lines inside
        // the widget.
        if (FStroke) {
            p.setPen(QColor::fromRgba(FStroke));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    TAlphaColor FFill;
    TAlphaColor FStroke;
};

} // namespace

// ---- TActivityIndicator ----

TActivityIndicator::TActivityIndicator(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FAniIndicator"));
    resize(IndicatorSize, IndicatorSize);
    FTimer = new TClockTimer(this);
    FTimer->setInterval(IndicatorStepMs);
    connect(FTimer, &TClockTimer::timeout, this, [this] {
        FAngle = (FAngle + 30) % 360;
        update();
    });
}

void TActivityIndicator::Start()
{
    // A repeated Show leaves a running timer alone, so the turn goes on evenly.
    if (!FTimer->isActive())
        FTimer->start();
}

void TActivityIndicator::Stop()
{
    FTimer->stop();
}

bool TActivityIndicator::IsAnimating() const
{
    return FTimer->isActive();
}

void TActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotation is about the origin, so the origin goes to the widget's centre first and back by
    // half the picture afterwards; in another order the picture would swing around a corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(FAngle);
    p.translate(-IndicatorSize / 2.0, -IndicatorSize / 2.0);
    SpinnerPicture().render(&p, QRectF(0, 0, IndicatorSize, IndicatorSize));
}

// ---- TProgressIndicator ----

TProgressIndicator::TProgressIndicator() = default;

TProgressIndicator::~TProgressIndicator()
{
    // After Hide the picture has no parent that would delete it. If a window took it along while
    // it was shown, the pointer is null and the delete does nothing.
    delete FAniIndicator.data();
}

TActivityIndicator* TProgressIndicator::AniIndicator()
{
    // Made again when the former one was destroyed together with the window it was shown in.
    if (!FAniIndicator)
        FAniIndicator = new TActivityIndicator();
    return FAniIndicator;
}

void TProgressIndicator::Show(QWidget* parent)
{
    Show(parent, Qt::AlignCenter);
}

void TProgressIndicator::Show(QWidget* parent, Qt::Alignment alignment)
{
    if (!parent)
        return;
    TActivityIndicator* indicator = AniIndicator();
    // A change of parent hides a widget, which is why show() follows below even for a picture that
    // was visible.
    if (indicator->parentWidget() != parent)
        indicator->setParent(parent);
    // The room left over in each direction. In a 200 x 100 parent it is 168 x 68: centred gives
    // (84, 34), AlignRight alone gives (168, 34), as a direction without a flag stays centred.
    const QSize free = parent->size() - indicator->size();
    int x = free.width() / 2, y = free.height() / 2;
    if (alignment & Qt::AlignLeft)
        x = 0;
    else if (alignment & Qt::AlignRight)
        x = free.width();
    if (alignment & Qt::AlignTop)
        y = 0;
    else if (alignment & Qt::AlignBottom)
        y = free.height();
    indicator->move(x, y);
    indicator->raise();
    indicator->show();
    indicator->Start();
}

void TProgressIndicator::Hide()
{
    if (!FAniIndicator)
        return;
    FAniIndicator->Stop();
    FAniIndicator->hide();
    // Taken out of the window so that closing the window does not destroy the picture; the next
    // Show uses it again.
    FAniIndicator->setParent(nullptr);
}

QPoint TProgressIndicator::Position() const
{
    return FAniIndicator ? FAniIndicator->pos() : QPoint();
}

void TProgressIndicator::SetPosition(const QPoint& value)
{
    AniIndicator()->move(value);
}

TProgressIndicator* GetProgressIndicator()
{
    // Never deleted, so its destructor does not touch a widget during static teardown, when the
    // application object may be gone.
    static TProgressIndicator* indicator = new TProgressIndicator();
    return indicator;
}

// ---- TToast ----

int TToast::DurationForLength(int length)
{
    // The limits are inclusive: 10 characters stay 800 ms, 11 stay 1200 ms.
    if (length <= 10)
        return 800;
    if (length <= 20)
        return 1200;
    if (length <= 30)
        return 2000;
    if (length <= 40)
        return 3000;
    return 4000;
}

TToast* TToast::Show(const QString& AText, bool IsCenter, int X, int Y, int W, int H, int Duration)
{
    // Without a current modal form there is nothing to show the message on and the caller gets
    // nullptr. Otherwise the form owns the toast, which also deletes itself after its fade, so the
    // returned pointer must not be kept beyond that.
    QWidget* form = GetCurrentModalForm();
    if (!form)
        return nullptr;
    auto* toast = new TToast(form);
    // The size counts only when both values are nonzero, and must be set before SetText, which
    // wraps the text to the width.
    if (W != 0 && H != 0)
        toast->resize(W, H);
    toast->SetText(AText, IsCenter, Duration);
    // Centred after SetText, because the text may have made the box higher. Only -1 for both means
    // centred; a single -1 is taken as a coordinate.
    if (X == -1 && Y == -1)
        toast->move((form->width() - toast->width()) / 2, (form->height() - toast->height()) / 2);
    else
        toast->move(X, Y);
    toast->Start();
    return toast;
}

TToast::TToast(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TToast"));
    resize(DefaultWidth, DefaultHeight);
    FLabel = new QLabel(this);
    FLabel->setObjectName(QStringLiteral("FLabel"));
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setWordWrap(true);
    // Lets a press on the text reach the toast, which closes on it.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QFont f = FLabel->font();
    f.setPixelSize(14);
    FLabel->setFont(f);
    FTimer = new TClockTimer(this);
    FTimer->setSingleShot(true);
    connect(FTimer, &TClockTimer::timeout, this, [this] { StartFade(); });
    hide();
}

void TToast::SetText(const QString& text, bool center, int duration)
{
    FLabel->setText(text);
    FLabel->setAlignment((center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // A text longer than the box takes more lines: the box grows downwards to hold them.
    const int needed = FLabel->heightForWidth(width() - 40) + 40;
    if (needed > height())
        resize(width(), needed);
    // The 20 on each side are the 40 taken off the width and added to the height above: a text 60
    // high needs a box of 100.
    FLabel->setGeometry(rect().adjusted(20, 20, -20, -20));
    // A duration of 0 means by length. The length is counted in code points, so a character stored
    // as a surrogate pair counts once.
    FDuration = duration != 0 ? duration : DurationForLength(static_cast<int>(text.toUcs4().size()));
    FTimer->setInterval(FDuration);
    // No fade runs yet: this call just gives the label its colour for the present opacity.
    FadeStep();
}

void TToast::Start()
{
    show();
    raise();
    FTimer->start();
}

void TToast::StartFade()
{
    // A press and the show timer can both ask for the fade; the first one wins, so there is one
    // fade and one deletion.
    if (IsFading())
        return;
    FTimer->stop();
    FFadeFrom = FOpacity;
    FFadeStart = TVantClock::NowMs();
    FAni = new TClockTimer(this);
    FAni->setInterval(FadeStepMs);
    connect(FAni, &TClockTimer::timeout, this, [this] { FadeStep(); });
    FAni->start();
    // The end falls exactly after the fade's time, whatever the steps.
    TClockTimer::singleShot(FadeMs, this, [this] {
        FOpacity = 0;
        FAni->stop();
        FLabel->hide();
        hide();
        // Deferred, since this runs in a callback of the toast itself.
        deleteLater();
    });
}

void TToast::FadeStep()
{
    if (IsFading()) {
        // The share of the fade that has passed, from the clock and not from counted steps, so
        // late steps do not stretch it. Halfway, a start of 0.7 gives 0.35. The clamp holds a step
        // that comes after the end at 0.
        const qreal t = std::clamp((TVantClock::NowMs() - FFadeStart) / qreal(FadeMs), 0.0, 1.0);
        FOpacity = FFadeFrom * (1 - t);
    }
    // The text fades with its box.
    FLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(GetColorHexText(WithAlpha(0xFFFFFFFFu, FOpacity / 0.7).rgba(), 8, true)));
    update();
}

void TToast::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(0xFF000000u, FOpacity));
    p.drawRoundedRect(QRectF(rect()), 5, 5);
}

void TToast::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    StartFade();
}

// ---- TPopInfo ----

namespace {

// The panel is a child of its form and is destroyed with it; the guarded pointer then reads null
// and Show makes a new one.
QPointer<TPopInfo>& SharedPopInfo()
{
    static QPointer<TPopInfo> panel;
    return panel;
}

// Guarded as well: a destroyed form reads null, so a new form that happens to get the same address
// is not taken for the old one.
QPointer<QWidget>& PopInfoForm()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

TPopInfo::TPopInfo(QWidget* owner, TAlphaColor textColor, bool translucent, TAlphaColor fillColor)
    : QWidget(owner), FFillColor(fillColor), FOpacity(translucent ? 0.9 : 1.0)
{
    setObjectName(QStringLiteral("TPopInfo"));
    // Clicks go through the panel to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    resize(DefaultWidth, DefaultHeight);
    const QColor text = WithAlpha(textColor, FOpacity);
    FLab1 = MakeLabel(this, "Lab1", 15, text, true);
    FLab1->setGeometry(30, 32, DefaultWidth - 60, 22);
    FLab1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLab2 = MakeLabel(this, "Lab2", 12, text);
    FLab2->setGeometry(30, 56, DefaultWidth - 60, 50);
    FLab2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLab2->setWordWrap(true);
    AddShadow(this, 3, 0.2, 8);
    hide();
}

void TPopInfo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), WithAlpha(FFillColor, FOpacity));
}

TPopInfo* TPopInfo::Current()
{
    return SharedPopInfo();
}

void TPopInfo::Show(QWidget* form, const QString& text, const QString& detail)
{
    // Another form drops the old panel. A null form does the same and then returns, so
    // Show(nullptr) takes the panel away.
    if (form != PopInfoForm()) {
        Release();
        PopInfoForm() = form;
    }
    if (!form)
        return;
    if (!SharedPopInfo())
        SharedPopInfo() = new TPopInfo(form, 0xFF1A1A1Au, true, 0xFFFACF4Eu);
    TPopInfo* panel = SharedPopInfo();
    // Centred at every call, as the form may have changed its size since the last one.
    panel->move((form->width() - panel->width()) / 2, (form->height() - panel->height()) / 2);
    panel->show();
    panel->FLab1->setText(text);
    panel->FLab2->setText(detail);
    panel->FLab2->setVisible(!detail.isEmpty());
    panel->raise();
    // Paint now: the caller blocks in its busy step and runs no events.
    panel->repaint();
}

void TPopInfo::Release()
{
    // The remembered form stays: a later Show for the same form finds no panel and makes one.
    delete SharedPopInfo().data();
    SharedPopInfo() = nullptr;
}

// ---- TFullScreenAlertWindow ----

TFullScreenAlertWindow::TFullScreenAlertWindow(QWidget* owner) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("TFullScreenAlertWindow"));
    // The cover lies over the application's main form, or over the owner's window when there is
    // none. With neither it stays a parentless window without a background picture.
    QWidget* main = GetApplicationMainForm();
    if (!main && owner)
        main = owner->window();
    if (main) {
        FBackgroundBitmap = QImage(main->size(), QImage::Format_ARGB32_Premultiplied);
        FBackgroundBitmap.fill(Qt::transparent);
        // The picture must be taken before this widget becomes a child of the window, or the cover
        // would be part of it.
        main->render(&FBackgroundBitmap);
        setParent(main);
        setGeometry(main->rect());
        // Tells eventFilter of the window's later size changes.
        main->installEventFilter(this);
    }
    // The cancel button takes the dialogs' button look, in a smaller size.
    setStyleSheet(DialogStyleSheet() +
                  QStringLiteral("\nQPushButton#FStopBtn { min-height: 22px; font-size: 12px; padding: 0 8px; }"));
    // Mouse events the cover does not handle would otherwise go on to its parent, the window it is
    // meant to block.
    setAttribute(Qt::WA_NoMousePropagation, true);

    FBox = new TFilledRect(this, BoxColor, 0xFFFACF4Eu);
    FBox->setObjectName(QStringLiteral("FBox"));
    FBox->resize(350, 120);
    // Its shadow is drawn by this window (paintEvent), not by an effect on the box: an
    // effect would blur again at every change of the texts inside.
    const QColor text = QColor::fromRgba(0xFF1A1A1Au);
    // The layout inside the box keeps 20 on the left and 10 on the right.
    FInfoTitle = MakeLabel(FBox, "FInfoTitle", 20, text);
    FInfoTitle->setGeometry(30, 30, 350 - 20 - 10 - 10, 28);
    FPromptDetail = MakeLabel(FBox, "FPromptDetail", 12, text);
    FPromptDetail->setWordWrap(true);
    FPromptDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FStopBtn = new QPushButton(QStringLiteral("取消"), FBox);
    FStopBtn->setObjectName(QStringLiteral("FStopBtn"));
    FStopBtn->setProperty("StyleLookup", QStringLiteral("buttonstyle"));
    FStopBtn->setCursor(Qt::PointingHandCursor);
    FStopBtn->setGeometry(350 - 10 - 10 - 66, 120 - 10 - 24, 66, 24);
    FStopBtn->hide();
    connect(FStopBtn, &QPushButton::clicked, this, [this] {
        // Both are looked up at the click, so OnCancel may be set or changed after construction.
        if (FCanCancel && OnCancel)
            OnCancel();
    });
    PlaceBox();
    raise();
    show();
}

void TFullScreenAlertWindow::SetPrompt(const QString& title, const QString& detail)
{
    // The whole title is kept apart from the label's text, which PlaceBox may shorten; it can then
    // show in full again once the window is wider.
    FTitle = title;
    FInfoTitle->setText(title);
    FPromptDetail->setText(detail);
    // The labels repaint themselves (and the box, when it moves, what it covered): a
    // progress told many times a second repaints the box, not the whole window.
    PlaceBox();
}

void TFullScreenAlertWindow::SetCanCancel(bool value)
{
    FCanCancel = value;
    FStopBtn->setVisible(value);
}

void TFullScreenAlertWindow::PlaceBox()
{
    // The box widens to take its title in, up to the window's width less a margin on each
    // side; a title wider than that ends in "…" (and shows whole as the title's tip).
    constexpr int KBoxWidth = 350;
    constexpr int KBoxHeight = 120;
    constexpr int KTitleLeft = 30;
    constexpr int KTitleRight = 10;
    constexpr int KWindowMargin = 20;
    const QRect before = FBox->geometry();
    // Applies the style sheet's font now; before the first show the metrics could otherwise be
    // those of another font.
    FInfoTitle->ensurePolished();
    const QFontMetrics metrics = FInfoTitle->fontMetrics();
    // Never below the box's normal width, since std::clamp needs its lower bound not above the
    // upper one: a window 300 wide gives 350, not 260.
    const int widest = std::max(KBoxWidth, width() - 2 * KWindowMargin);
    // In a window 1000 wide, a title of 400 pixels gives 400 + 30 + 10 + 2 = 442. The label then
    // gets 402, two pixels more than the text, so it is not shortened.
    const int boxWidth =
        std::clamp(metrics.horizontalAdvance(FTitle) + KTitleLeft + KTitleRight + 2, KBoxWidth, widest);
    FBox->resize(boxWidth, KBoxHeight);
    const int titleWidth = boxWidth - KTitleLeft - KTitleRight;
    FInfoTitle->setGeometry(KTitleLeft, 30, titleWidth, 28);
    const QString shown = metrics.elidedText(FTitle, Qt::ElideRight, titleWidth);
    FInfoTitle->setText(shown);
    FInfoTitle->setToolTip(shown == FTitle ? QString() : FTitle);
    FStopBtn->move(boxWidth - 10 - 10 - FStopBtn->width(), KBoxHeight - 10 - FStopBtn->height());
    // Drawn anew only when the box changes size. This relies on KShadowMargin being KShadowBlur +
    // KShadowDistance, the margin ShadowPicture uses; with another value the sizes would never
    // match and the picture would be redrawn at each call.
    if (FBoxShadow.isNull() || FBoxShadow.size() != FBox->size() + QSize(2 * KShadowMargin, 2 * KShadowMargin))
        FBoxShadow = ShadowPicture(FBox->size(), KShadowDistance, KShadowOpacity, KShadowBlur);
    FBox->move((width() - FBox->width()) / 2, (height() - FBox->height()) / 2);
    // The box repaints what it covers, before and after; its shadow lies beyond it.
    if (FBox->geometry() != before) {
        const QMargins shadow(KShadowMargin, KShadowMargin, KShadowMargin, KShadowMargin);
        // The window paints the shadow, so the old and new places are both widened by its margin;
        // otherwise traces of the old shadow would stay.
        update(QRegion(before.marginsAdded(shadow)) + QRegion(FBox->geometry().marginsAdded(shadow)));
    }
    // The detail starts 10 below the title, at y 68, and wraps to the box's width less 50: 392 in
    // a box of 442.
    const int detailWidth = boxWidth - 20 - 10 - 20;
    FPromptDetail->setGeometry(30, FInfoTitle->geometry().bottom() + 1 + 10, detailWidth,
                               FPromptDetail->heightForWidth(detailWidth));
}

bool TFullScreenAlertWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The parent already has its new size when this event arrives. The box is then centred and
        // its title shortened or widened for the new width.
        setGeometry(parentWidget()->rect());
        PlaceBox();
    }
    // The event is passed on, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TFullScreenAlertWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The order matters: the window's picture, the tint over it, then the shadow untinted on top.
    // The box is a child and paints itself afterwards into the hole the shadow picture leaves.
    p.drawImage(QPoint(0, 0), FBackgroundBitmap);
    p.fillRect(rect(), QColor::fromRgba(OverlayColor));
    p.drawImage(FBox->pos() - QPoint(KShadowMargin, KShadowMargin), FBoxShadow);
}
