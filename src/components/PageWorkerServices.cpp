#include "components/PageWorkerServices.h"

#include <algorithm>

namespace {
IVantPageWorker* GCurrentPageWorker = nullptr;
}

IVantPageWorker* CurrentPageWorker()
{
    return GCurrentPageWorker;
}

void SetCurrentPageWorker(IVantPageWorker* APageWorker)
{
    GCurrentPageWorker = APageWorker;
}

QPointF IVantPageWorker::VerifyComPos(float AX, float AY, float AWidth, float AHeight) const
{
    const QRectF area = GetComsAvailablePositionArea();
    qreal x = std::max<qreal>(AX, area.left());
    x = std::min<qreal>(x, area.right() - AWidth);
    qreal y = std::min<qreal>(AY, area.bottom() - AHeight);
    y = std::max<qreal>(y, area.top());
    return QPointF(x, y);
}
