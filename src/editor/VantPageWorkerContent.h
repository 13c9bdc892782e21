#pragma once
// The page canvas control inside the page worker: it carries the root group (and the
// overlays of the page editor) and refuses size changes other than the page worker's own.

#include <QImage>
#include <QRectF>

#include "components/VantControl.h"

class TVantPageWorker;

class TVantPageWorkerContent : public TVantControl {
    Q_OBJECT
public:
    explicit TVantPageWorkerContent(TVantPageWorker* APageWorker);

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    // Allowed only while the page worker changes the content size; raises otherwise.
    void SetWidth(float AValue) override;
    void SetHeight(float AValue) override;
    // A transparent picture of the rectangle R of the content (whole pixels, scale 1).
    QImage MakeScreenShotByRect(const QRectF& R);

private:
    TVantPageWorker* FPageWorker;
};
