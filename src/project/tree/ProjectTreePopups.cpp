/*
 * Builds and paints two child windows: a card that shows a page thumbnail with its title, and a
 * callout that explains a refused title. The card is reused: an image sizes and shows it, no image
 * hides it, and painting works out the picture's place from the current size. The callout serves
 * once: ShowFor releases the earlier one found by object name, fits the width to the text, picks a
 * side of the row, then shows it and starts the close timer. Timeout, click and replacement all
 * end in ReleaseAlert.
 */
#include "project/tree/ProjectTreePopups.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "foundation/core/VantClock.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"

namespace {

// Pixel size of the texts of both windows.
constexpr int KTextSize = 12;

// MeasureText takes its width from the label that uses this font, so a change here also changes
// how wide the callout becomes.
QFont SysFont()
{
    QFont font;
    font.setFamily(GetSysDefaultFontFamily());
    font.setPixelSize(KTextSize);
    return font;
}

} // namespace

// =======================================================================================
// TPageZoomer

TPageZoomer::TPageZoomer(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("PageZoomer"));
    // Mouse events go to whatever lies beneath, so the card does not take the pointer away from
    // the tree.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    resize(EmptySize, EmptySize);
    hide();
}

void TPageZoomer::SetBitmap(const QImage* ABitmap)
{
    // The page ID goes with the picture, so a later request for the same page is not mistaken for
    // one already shown. The title stays.
    if (!ABitmap || ABitmap->isNull()) {
        FBitmap = QImage();
        FPageID.clear();
        hide();
        return;
    }
    // The deep copy matters because the tree passes the address of a local image that is gone
    // after the call.
    FBitmap = ABitmap->copy();
    if (FBitmap.width() > 0)
        resize(FBitmap.width() + 2 * Border, FBitmap.height() + 2 * Border);
    else
        resize(EmptySize, EmptySize);
    show();
    raise();
    update();
}

void TPageZoomer::SetTitle(const QString& AValue)
{
    FTitle = AValue;
    update();
}

// Fits the picture under the title by height and centres it. A 200 x 300 image gives a 224 x 324
// card: 324 - 12 - 46 leaves 266 for the height, the width becomes 200 * 266 / 300 = 177.3, and
// the left edge is 23.3.
QRectF TPageZoomer::PictureRect() const
{
    if (FBitmap.width() <= 0 || FBitmap.height() <= 0)
        return QRectF();
    const qreal top = Border + TitleHeight;
    const qreal pictureHeight = height() - Border - top;
    // Borders and title take 58 pixels while SetBitmap adds only 24, so an image of 34 pixels or
    // less in height gets no rectangle and is not drawn.
    if (pictureHeight <= 0)
        return QRectF();
    const qreal pictureWidth = FBitmap.width() * pictureHeight / FBitmap.height();
    return QRectF((width() - pictureWidth) / 2.0, top, pictureWidth, pictureHeight);
}

void TPageZoomer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity(BackgroundOpacity);
    painter.setPen(QPen(QColor::fromRgba(StrokeColor), 1));
    painter.setBrush(QColor::fromRgba(FillColor));
    // The half-pixel inset centres the 1-pixel pen on whole pixels, so the outline stays sharp and
    // inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (FBitmap.width() <= 0 || FBitmap.height() <= 0)
        return;
    painter.setOpacity(1.0);
    ApplySysFont(painter, 0xFF000000u, KTextSize);
    const QRect titleRect(Border, Border, width() - 2 * Border, TitleHeight);
    const QString title = painter.fontMetrics().elidedText(FTitle, Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    const QRectF picture = PictureRect();
    if (!picture.isEmpty())
        painter.drawImage(picture, FBitmap);
}

// =======================================================================================
// TPageRenameAlert

TPageRenameAlert::TPageRenameAlert(QWidget* AOwner) : QWidget(AOwner)
{
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    resize(DefaultWidth, DefaultHeight);
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("Txt_RenameAlert"));
    FText->setFont(SysFont());
    FText->setWordWrap(false);
    FText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A click on the text must reach mousePressEvent of the callout, which closes it.
    FText->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    FText->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));
    FTimer = new TClockTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(CloseAfterMs);
    connect(FTimer, &TClockTimer::timeout, this, &TPageRenameAlert::ReleaseAlert);
    UpdateTextMargins();
    hide();
}

TPageRenameAlert::~TPageRenameAlert() = default;

void TPageRenameAlert::SetCalloutPosition(TCalloutSide AValue)
{
    FCalloutPosition = AValue;
    UpdateTextMargins();
    update();
}

void TPageRenameAlert::SetCalloutOffset(int AValue)
{
    FCalloutOffset = AValue;
    update();
}

// With the default height of 40 and the pointer at the top, the label starts at 14 and is 22 high;
// with the pointer at the bottom it starts at 4.
void TPageRenameAlert::UpdateTextMargins()
{
    // The text sits in the box, clear of the pointer's side.
    const int top = FCalloutPosition == CsCalloutTop ? CalloutLength + 4 : 4;
    const int bottom = FCalloutPosition == CsCalloutTop ? 4 : CalloutLength + 4;
    FText->setGeometry(TextMargin, top, std::max(0, width() - 2 * TextMargin), std::max(0, height() - top - bottom));
}

void TPageRenameAlert::MeasureText(const QString& AText)
{
    FText->setText(AText);
    const int textWidth = QFontMetrics(FText->font()).horizontalAdvance(AText);
    resize(textWidth + 2 * TextMargin + 2, height());
    UpdateTextMargins();
}

void TPageRenameAlert::ShowAlert(const QString& AText)
{
    show();
    raise();
    MeasureText(AText);
    UpdateTextMargins();
    FTimer->start();
}

void TPageRenameAlert::ReleaseAlert()
{
    // A click, the timer and a replacement can each get here; only the first call has an effect.
    if (FReleased)
        return;
    FReleased = true;
    FTimer->stop();
    // Find looks for the name, so clearing it frees the name for the next callout before this one
    // is deleted.
    setObjectName(QString());
    hide();
    // The call may come from this widget's own mouse handler or its timer, so the object must
    // outlive the current event.
    deleteLater();
}

TPageRenameAlert* TPageRenameAlert::Find(QWidget* AForm)
{
    if (!AForm)
        return nullptr;
    return AForm->findChild<TPageRenameAlert*>(QLatin1String(ComponentName), Qt::FindDirectChildrenOnly);
}

TPageRenameAlert* TPageRenameAlert::ShowFor(QWidget* AForm, const QPoint& ARowTopLeft, int ARowHeight, int ARoomBelow,
                                            const QString& AText)
{
    if (!AForm)
        return nullptr;
    if (TPageRenameAlert* earlier = Find(AForm))
        earlier->ReleaseAlert();
    auto* alert = new TPageRenameAlert(AForm);
    alert->setObjectName(QLatin1String(ComponentName));
    // Together with the shift of 20 to the left below, the pointer's tip ends up 14 pixels right
    // of the row's left edge (28 + 6 - 20).
    alert->SetCalloutOffset(28);
    alert->MeasureText(AText);
    QPoint at;
    // The room counts from the row's top and so includes the row: a row 24 high needs 60 pixels to
    // get the callout below it.
    if (2.5 * ARowHeight > ARoomBelow) {
        // No room below the row: above it, pointing down.
        at = QPoint(ARowTopLeft.x() - 20, ARowTopLeft.y() - alert->height());
        alert->SetCalloutPosition(CsCalloutBottom);
    } else {
        at = QPoint(ARowTopLeft.x() - 20, ARowTopLeft.y() + ARowHeight);
        alert->SetCalloutPosition(CsCalloutTop);
    }
    alert->move(at);
    alert->ShowAlert(AText);
    return alert;
}

// Joins box and pointer into one path so that no seam shows. The pointer is kept between the
// rounded corners: in a callout 40 wide, an offset of 28 becomes 40 - 12 - 6 = 22.
void TPageRenameAlert::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool top = FCalloutPosition == CsCalloutTop;
    const QRectF box(0, top ? CalloutLength : 0, width(), height() - CalloutLength);
    QPainterPath path;
    path.addRoundedRect(box, CornerRadius, CornerRadius);
    // The pointer: a triangle CalloutWidth wide at CalloutOffset from the left edge.
    const qreal left = std::clamp<qreal>(FCalloutOffset, CornerRadius,
                                         std::max<qreal>(CornerRadius, width() - CalloutWidth - CornerRadius));
    QPainterPath pointer;
    if (top) {
        pointer.moveTo(left, box.top() + 1);
        pointer.lineTo(left + CalloutWidth / 2.0, 0);
        pointer.lineTo(left + CalloutWidth, box.top() + 1);
    } else {
        pointer.moveTo(left, box.bottom() - 1);
        pointer.lineTo(left + CalloutWidth / 2.0, height());
        pointer.lineTo(left + CalloutWidth, box.bottom() - 1);
    }
    pointer.closeSubpath();
    path = path.united(pointer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(FillColor));
    painter.drawPath(path);
}

void TPageRenameAlert::mousePressEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
    ReleaseAlert();
}
