/*
 * Lets the user pick one picture by clicking and shows the pick and the hover by brightening. The
 * group filters its pictures' events: enter and leave move FHoverItem, and a left release inside a
 * picture calls SetItemIndex. Each change runs ApplyLooks, which asks BrightnessOf for every
 * picture and hands the value to that picture's TBrightnessEffect, which repaints when it differs.
 * FItemIndex counts into FItems, so a picture that is destroyed has to correct both.
 */
#include "controls/imageselect/ImageSelectGroup.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// =======================================================================================
// TBrightnessEffect

void TBrightnessEffect::SetBrightness(qreal AValue)
{
    if (FBrightness == AValue)
        return;
    FBrightness = AValue;
    update();
}

QImage TBrightnessEffect::Brighten(const QImage& AImage, qreal ABrightness)
{
    // This format keeps colour and alpha independent, so colours can be raised without touching
    // alpha, and each pixel can be read as one QRgb. Writing through scanLine detaches the copy,
    // so the caller's image stays as it was.
    QImage image = AImage.convertToFormat(QImage::Format_ARGB32);
    // The fraction is cut off: 0.3 gives 76, so a channel of 100 becomes 176 and one of 200 stops
    // at 255.
    const int add = int(ABrightness * 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(std::clamp(qRed(c) + add, 0, 255), std::clamp(qGreen(c) + add, 0, 255),
                            std::clamp(qBlue(c) + add, 0, 255), qAlpha(c));
        }
    }
    return image;
}

void TBrightnessEffect::draw(QPainter* APainter)
{
    if (FBrightness == 0) {
        drawSource(APainter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
    APainter->drawImage(offset, Brighten(source.toImage(), FBrightness));
}

// =======================================================================================
// TSelectImage

TSelectImage::TSelectImage(const QImage& APicture, QWidget* AParent) : QWidget(AParent), FPicture(APicture)
{
    setCursor(Qt::PointingHandCursor);
}

void TSelectImage::SetPicture(const QImage& AValue)
{
    FPicture = AValue;
    update();
}

QSize TSelectImage::sizeHint() const
{
    return FPicture.isNull() ? QSize(64, 64) : FPicture.size();
}

void TSelectImage::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = FPicture.size();
    // Only a picture larger than the widget is scaled: 200 x 100 in a 100 x 100 widget becomes 100
    // x 50, drawn 25 pixels down. A smaller one keeps its size.
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), FPicture);
}

// =======================================================================================
// TCustomImageSelectGroup

TCustomImageSelectGroup::TCustomImageSelectGroup(QWidget* AOwner) : QWidget(AOwner)
{
}

TCustomImageSelectGroup::~TCustomImageSelectGroup()
{
    // The pictures go with the group's children, after its list.
    for (QWidget* item : FItems)
        disconnect(item, nullptr, this, nullptr);
}

void TCustomImageSelectGroup::AddItem(QWidget* AImage)
{
    // A picture listed twice would have two indexes, of which indexOf finds only the first.
    if (!AImage || FItems.contains(AImage))
        return;
    AImage->setParent(this);
    AImage->setGraphicsEffect(new TBrightnessEffect(AImage));
    AImage->installEventFilter(this);
    // Only the pointer's value is used here, as the picture is already being destroyed. The index
    // follows the picked picture: with 2 picked, losing picture 0 makes it 1, and losing picture 2
    // makes it -1. OnChange is not called for either.
    connect(AImage, &QObject::destroyed, this, [this, AImage] {
        const qsizetype at = FItems.indexOf(AImage);
        if (at < 0)
            return;
        FItems.removeAt(at);
        if (FHoverItem == AImage)
            FHoverItem = nullptr;
        if (FItemIndex == at)
            FItemIndex = -1;
        else if (FItemIndex > at)
            --FItemIndex;
    });
    FItems.append(AImage);
    // Moving a widget to a new parent hides it, so it has to be shown again.
    AImage->show();
}

TSelectImage* TCustomImageSelectGroup::AddImage(const QImage& APicture)
{
    auto* image = new TSelectImage(APicture, this);
    AddItem(image);
    return image;
}

// The index is not checked against the list: one outside it, such as -1, leaves no picture picked.
// The looks are updated before OnChange, so the handler sees the new state.
void TCustomImageSelectGroup::SetItemIndex(int AValue)
{
    if (AValue == FItemIndex)
        return;
    FItemIndex = AValue;
    FHoverItem = nullptr;
    ApplyLooks();
    if (OnChange)
        OnChange(this);
}

QWidget* TCustomImageSelectGroup::GetSelectedItem() const
{
    return FItemIndex >= 0 && FItemIndex < FItems.size() ? FItems[FItemIndex] : nullptr;
}

void TCustomImageSelectGroup::SetHoverBrighteess(qreal AValue)
{
    FHoverBrightness = AValue;
    ApplyLooks();
}

void TCustomImageSelectGroup::SetSelectedBrighteess(qreal AValue)
{
    FSelectedBrightness = AValue;
    ApplyLooks();
}

qreal TCustomImageSelectGroup::BrightnessOf(const QWidget* AImage) const
{
    if (!AImage)
        return 0;
    // The pick is tested first, so it wins over the hover.
    if (AImage == GetSelectedItem())
        return FSelectedBrightness;
    if (AImage == FHoverItem)
        return FHoverBrightness;
    return 0;
}

void TCustomImageSelectGroup::ApplyLooks()
{
    for (QWidget* item : FItems)
        if (auto* effect = qobject_cast<TBrightnessEffect*>(item->graphicsEffect()))
            effect->SetBrightness(BrightnessOf(item));
}

bool TCustomImageSelectGroup::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    auto* item = qobject_cast<QWidget*>(AWatched);
    if (!item || !FItems.contains(item))
        return QWidget::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::Enter:
        if (item != GetSelectedItem()) {
            FHoverItem = item;
            ApplyLooks();
        }
        break;
    case QEvent::Leave:
        if (item != GetSelectedItem() && FHoverItem == item) {
            FHoverItem = nullptr;
            ApplyLooks();
        }
        break;
    case QEvent::MouseButtonPress:
        // Taken here, so that the release comes back to this picture.
        if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        // A release outside the picture picks nothing, so a press can be cancelled by dragging
        // away.
        if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton &&
            item->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint()))
            SetItemIndex(int(FItems.indexOf(item)));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
