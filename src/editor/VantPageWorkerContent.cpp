#include "editor/VantPageWorkerContent.h"

#include <QPainter>

#include "editor/VantPageWorker.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"

TVantPageWorkerContent::TVantPageWorkerContent(TVantPageWorker* APageWorker)
    : TVantControl(APageWorker), FPageWorker(APageWorker)
{
}

void TVantPageWorkerContent::SetWidth(float AValue)
{
    if (AValue == Width())
        return;
    if (!FPageWorker->IsCanChangeContentSize())
        throw TVantException(
            QStringLiteral("Can not change content Size directly,  you should do this via contentSize property."));
    TVantControl::SetWidth(AValue);
}

void TVantPageWorkerContent::SetHeight(float AValue)
{
    if (AValue == Height())
        return;
    if (!FPageWorker->IsCanChangeContentSize())
        throw TVantException(
            QStringLiteral("Can not change content Size directly, you should do this via contentSize property."));
    TVantControl::SetHeight(AValue);
}

QImage TVantPageWorkerContent::MakeScreenShotByRect(const QRectF& R)
{
    QImage image(std::max(1, RoundHalfEven(R.width())), std::max(1, RoundHalfEven(R.height())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-R.topLeft());
    PaintTo(painter);
    return image;
}
