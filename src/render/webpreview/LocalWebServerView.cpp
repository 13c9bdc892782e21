/*
 * Lays the panel out at fixed positions and connects its buttons to a presenter that may be
 * absent: the handlers that need it test FPresenter at click time. Status comes back through the
 * view interface, where UpdateWebServerStatus switches between the QR area and the error area and
 * NotifyRefresh offers the refresh button. On each show the panel starts below its parent and
 * slides up to TargetPos. Later resizes of the parent reach it through an event filter.
 */
#include "render/webpreview/LocalWebServerView.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

#include "controls/HintManager.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"
#include "render/webpreview/UxQRCode.h"

namespace {

constexpr int KQRSide = 140;
constexpr int KSlideMs = 200;

// Returns a null image when the resource is not found, so callers can hand the result on without
// testing a pointer.
QImage WebPreviewPicture(const char* AName)
{
    const QImage* picture = TResourceManager::GetPicRes(QLatin1String(AName));
    return picture ? *picture : QImage();
}

// The 24 pixel button and 16 pixel picture are defaults that a caller may override afterwards, as
// the error picture does. Without a focus policy, a click leaves the keyboard focus where it was.
TUXSpeedButton* PictureButton(QWidget* AOwner, const char* AName, const char* APicture, const QString& AHint)
{
    auto* button = new TUXSpeedButton(AOwner);
    button->setObjectName(QLatin1String(AName));
    button->setFixedSize(24, 24);
    button->SetBitmapSize(16);
    button->SetBitmap(WebPreviewPicture(APicture));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    GetHintManager()->SetHint(button, AHint);
    return button;
}

QLabel* TextLabel(QWidget* AOwner, const char* AName, int APixelSize, const char* AColor)
{
    auto* label = new QLabel(AOwner);
    label->setObjectName(QLatin1String(AName));
    // Plain text keeps markup in an error message from being interpreted: it shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(APixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(AColor)));
    return label;
}

} // namespace

TFrameLocalWebServer::TFrameLocalWebServer(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("FrameLocalWebServer"));
    resize(FrameWidth, FrameHeight);
    // The background is drawn by paintEvent, not by a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);

    FHelp = PictureButton(this, "Img_Help", "webpreview_help", QStringLiteral("手机演示出现问题？"));
    FHelp->move(10, 8);
    FSettings = PictureButton(this, "Img_Setting", "webpreview_settings", QStringLiteral("设置"));
    FSettings->move(FrameWidth - 64, 8);
    FClose = PictureButton(this, "Img_Close", "webpreview_close", QStringLiteral("关闭"));
    FClose->move(FrameWidth - 34, 8);
    // Without the maker's site there is no help page to open.
    FHelp->setVisible(!TLocalWebServerPresenter::HelpURL().isEmpty());

    FQRArea = new QWidget(this);
    FQRArea->setObjectName(QStringLiteral("Rect_QR"));
    FQRArea->setGeometry(0, 38, FrameWidth, 180);
    FQRCode = new TUxQRCode(FQRArea);
    FQRCode->setObjectName(QStringLiteral("QRCode"));
    // Centred: (220 − 140) / 2 = 40 pixels on either side. The code ends at 142 within the area,
    // just above the address line at 150.
    FQRCode->setGeometry((FrameWidth - KQRSide) / 2, 2, KQRSide, KQRSide);
    // The address as text, for a phone without a camera or a browser on this computer.
    FAddress = new QLabel(FQRArea);
    FAddress->setObjectName(QStringLiteral("Lbl_Address"));
    FAddress->setTextFormat(Qt::PlainText);
    FAddress->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FAddress->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    FAddress->setStyleSheet(QStringLiteral("color: #202124;"));
    // The label takes x from 10 to 170, and the copy button begins at 220 − 46 = 174.
    FAddress->setGeometry(10, 150, FrameWidth - 60, 22);
    // The longest address shows whole: the font is as large as lets it fit.
    QFont addressFont = FAddress->font();
    // Tries 11, 10, 9 and 8 pixels and stops at the first that fits. When none does, the font
    // stays at 8. Measuring LongestAddress rather than the current one keeps the size the same for
    // every address.
    for (int size = 11; size >= 8; --size) {
        addressFont.setPixelSize(size);
        if (QFontMetrics(addressFont).horizontalAdvance(LongestAddress) <= FAddress->contentsRect().width())
            break;
    }
    FAddress->setFont(addressFont);
    FCopy = new QPushButton(QStringLiteral("复制"), FQRArea);
    FCopy->setObjectName(QStringLiteral("Btn_CopyAddress"));
    FCopy->setGeometry(FrameWidth - 46, 150, 38, 22);
    FCopy->setCursor(Qt::PointingHandCursor);
    FCopy->setFocusPolicy(Qt::NoFocus);
    GetHintManager()->SetHint(FCopy, QStringLiteral("复制地址"));

    FErrorArea = new QWidget(this);
    FErrorArea->setObjectName(QStringLiteral("Rect_Error"));
    // Covers the same place as the QR area, so only one of the two may be visible at a time.
    // UpdateWebServerStatus switches them as a pair.
    FErrorArea->setGeometry(0, 38, FrameWidth, 170);
    auto* errorPicture =
        PictureButton(FErrorArea, "Img_Error", "webpreview_error", QStringLiteral("手机演示出现问题？"));
    errorPicture->setFixedSize(56, 56);
    errorPicture->SetBitmapSize(48);
    errorPicture->move((FrameWidth - 56) / 2, 22);
    FErrorText = TextLabel(FErrorArea, "Lbl_Error", 13, "#d93025");
    FErrorText->setGeometry(16, 90, FrameWidth - 32, 70);
    FErrorArea->hide();

    FInfo = TextLabel(this, "Lbl_Info", 12, "#5f6368");
    // This label spans y 222 to 266 and the button below spans 230 to 262. They overlap, so
    // whatever shows one has to hide the other.
    FInfo->setGeometry(10, 222, FrameWidth - 20, 44);

    FButton = new QPushButton(QStringLiteral("开始"), this);
    FButton->setObjectName(QStringLiteral("Btn_Start"));
    FButton->setGeometry(40, FrameHeight - 50, FrameWidth - 80, 32);
    FButton->setCursor(Qt::PointingHandCursor);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->hide();

    connect(FHelp, &QAbstractButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoHelpError();
    });
    connect(errorPicture, &QAbstractButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoHelpError();
    });
    connect(FClose, &QAbstractButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoClose();
    });
    connect(FSettings, &QAbstractButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoShowIPListView();
    });
    connect(FCopy, &QPushButton::clicked, this, [this] {
        // With no address yet, the clipboard keeps what it held.
        if (!FAddress->text().isEmpty())
            QGuiApplication::clipboard()->setText(FAddress->text());
    });
    connect(FButton, &QPushButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoRefresh();
    });

    FSlide = new QVariantAnimation(this);
    FSlide->setDuration(KSlideMs);
    // Only y is animated; x stays where showEvent put it.
    connect(FSlide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& AValue) { move(x(), AValue.toInt()); });
    // Installed after FSlide is created, because eventFilter reads FSlide on the parent's first
    // resize.
    if (AParent)
        AParent->installEventFilter(this);
}

// A presenter of another type, or null, leaves FPresenter null, and the buttons that need it then
// do nothing. The panel does not own the presenter, which must stay alive while clicks can arrive.
void TFrameLocalWebServer::SetPresenter(IMVPPresenter* APresenter)
{
    FPresenter = dynamic_cast<TLocalWebServerPresenter*>(APresenter);
}

// In a parent of 1280 x 800 the result is (800, 440), which leaves 260 pixels free on the right
// and 80 below. Without a parent the current position is the target, so the panel stays put.
QPoint TFrameLocalWebServer::TargetPos() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return pos();
    return QPoint(parent->width() - FrameWidth - 260, parent->height() - FrameHeight - 80);
}

void TFrameLocalWebServer::NotifyRefresh()
{
    // The advice gives way to the button, which occupies the same strip.
    FInfo->hide();
    FButton->setProperty("StyleLookup", QStringLiteral("buttonGreenStyle"));
    FButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #1e9e5a; color: white; border: none; border-radius: 4px; }"
                       "QPushButton:hover { background: #22b367; }"));
    FButton->setText(QStringLiteral("刷新"));
    FButton->show();
}

void TFrameLocalWebServer::UpdateWebServerStatus(TLocalWebServerStatus AStatus, const QString& AError)
{
    // With a single address there is nothing to choose, so the settings button appears from two
    // on.
    FSettings->setVisible(FPresenter && FPresenter->IPList().size() > 1);
    switch (AStatus) {
    // While the server is being prepared, the QR and error areas stay as they were; just the
    // advice line and the button change.
    case lwLaunchBefore:
        FInfo->setText(QStringLiteral("正在准备数据，请稍候..."));
        FInfo->show();
        FButton->hide();
        break;
    case lwLaunchSuccess:
        FQRArea->show();
        FErrorArea->hide();
        // Without a presenter the address is empty, which clears the text and leaves the QR
        // control with its phone outline.
        ShowAddress(FPresenter ? FPresenter->AddressURL() : QString());
        FInfo->setText(QStringLiteral("请确保手机和电脑连接到同一局域网"));
        FInfo->show();
        FErrorText->clear();
        FButton->setText(QStringLiteral("开始"));
        FButton->hide();
        break;
    case lwLaunchError:
        FErrorArea->show();
        FQRArea->hide();
        FErrorText->setText(AError);
        FButton->hide();
        FInfo->hide();
        break;
    }
}

// The code, the label and the tool tip are set from one string, so what is scanned, read and
// copied is the same address.
void TFrameLocalWebServer::ShowAddress(const QString& AAddress)
{
    FQRCode->SetText(AAddress);
    FAddress->setText(AAddress);
    FAddress->setToolTip(AAddress);
}

void TFrameLocalWebServer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xFFDADCE0));
    painter.setBrush(Qt::white);
    // The one pixel pen is centred on the outline. Moving the outline in by half a pixel puts the
    // line on whole pixels and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

void TFrameLocalWebServer::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    const QPoint target = TargetPos();
    // Starts wholly out of sight: in a parent 800 high, y begins at 800 + 280 = 1080 and slides up
    // to 440.
    move(target.x(), parentWidget() ? parentWidget()->height() + FrameHeight : target.y());
    raise();
    // A slide left over from an earlier show must end before its start and end values are
    // replaced.
    FSlide->stop();
    FSlide->setStartValue(y());
    FSlide->setEndValue(target.y());
    FSlide->start();
}

bool TFrameLocalWebServer::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The panel keeps its place at the bottom right when the window is resized.
    if (AWatched == parentWidget() && AEvent->type() == QEvent::Resize &&
        FSlide->state() != QAbstractAnimation::Running)
        move(TargetPos());
    // The event is passed on, so the parent still handles its own resize. During a slide the move
    // above is skipped, since the next animation step would overwrite y.
    return QWidget::eventFilter(AWatched, AEvent);
}
