/*
 * Answers what components ask of their page with fixed values and ignores the changes they report,
 * so they can be created and painted without an editor. The worker comes first, because the root
 * group takes its address when built; the group is then stored in Root.
 */
#pragma once
// A page worker for benchmarks that make components outside the editor: a root group of
// the given area, no commands recorded, no changes dispatched.
#include <QRectF>
#include <QSizeF>

#include "components/PageWorkerServices.h"

class TBenchPageWorker : public IVantPageWorker {
public:
    explicit TBenchPageWorker(const QSizeF& AArea) : Area(AArea) {}

    bool IsPreview() const override { return false; }
    TPageWorkerStatus Status() const override { return WsNormal; }
    QSizeF PageScale() const override { return QSizeF(1, 1); }
    const TVantProjectParams& ProjectParams() const override { return Params; }
    IVantPage* CurrentPage() const override { return nullptr; }
    TVantGroupBase* RootGroup() const override { return Root; }
    TVantGroupBase* ActiveGroup() const override { return Root; }
    int SnapAlignMargin() const override { return 0; }
    QSizeF GetScaleSize() const override { return QSizeF(1, 1); }
    void DispatchPropertiesChange(const QStringList&, bool) override {}
    void DispatchLibraryChange(TLibType) override {}
    // Starts at the origin: an area of 1920 x 1080 gives the rectangle (0, 0, 1920, 1080). It does
    // not follow the root group's size, which is set separately.
    QRectF GetComsAvailablePositionArea() const override { return QRectF(QPointF(0, 0), Area); }
    void AddComponentToOrderCmd(TVantComponent*, int) override {}
    void AddComponentToPropertyCmd(TVantComponent*, const QString&, const QVariant&, const QVariant&) override {}
    void AddComponentToAddCmd(TVantComponent*) override {}
    void AddComponentToLockCmd(TVantComponent*, TLockType) override {}
    void AddComponentToLockSizeCmd(TVantComponent*, TLockType) override {}

    QSizeF Area;
    TVantProjectParams Params;
    // Not owned: the benchmark that makes the group deletes it. Until it is set, RootGroup and
    // ActiveGroup return null.
    TVantGroupBase* Root = nullptr;
};
