#pragma once
// The top group of a page. The page editor makes it inside its content control and keeps
// it for its whole life; it is always being edited, gives every new component its id and
// keeps the page editor that owns the page.

#include "components/VantGroup.h"

class TVantRootGroup : public TVantGroup {
    Q_OBJECT
public:
    // Built complete (both construction phases) inside AParent, which may be none.
    TVantRootGroup(TVantControl* AParent, IVantPageWorker* APageWorker);

    bool IsRootGroup() const override { return true; }
    int BaseID() const { return FBaseID; }
    IVantPageWorker* RootPageWorker() const { return FPageWorkerRef; }
    QPointF CenterPoint() const { return QPointF(Width() / 2, Height() / 2); }

    QString GetDisplayName() const override;
    void UpdateChildrenLayout() override;

    // Raised (with the root group as sender) by every component that finished its
    // preparation for the end of preview.
    TGroupNotifyEvent OnBeforeStopPreviewAllFinished;
    // Written by the page editor while it counts those reports.
    int BeforeStopPreviewActionCount = 0;

private:
    int FBaseID = 0;
};
