#pragma once
// Binds the scroll-area editor to the page worker of the open project and reports the
// clip area each time a mark is let go. The main window makes one manager at start-up,
// gives it each phone or pad worker and stores what it reports in the page document
// while Enabled.

#include <QPointer>
#include <QRectF>
#include <functional>

#include "editor/scrollclip/ClipScrolls.h"

class TVantPageWorker;

using TScrollClipAreaChangeEvent =
    std::function<void(QObject* Sender, const QRectF& AOldValue, const QRectF& ANewValue)>;

class TScrollClipManager : public QObject {
    Q_OBJECT
public:
    TScrollClipManager();
    // The overlay belongs to the page worker: nothing is freed here.
    ~TScrollClipManager() override = default;

    TClipScrollWorker* ClipScrollWorker() const { return FClipScrollWorker; }
    TVantPageWorker* PageWorker() const { return FPageWorker; }
    // Makes the overlay on the worker (its owner and parent), binds it and resets it.
    void SetPageWorker(TVantPageWorker* AValue);

    // The overlay over the page shown, with fresh marks (upper at 0, lower at the page's
    // bottom) and the ratio of the page's screen. Nothing in preview.
    void Reset();
    // The marks take the two values (both 0: the whole page). Nothing in preview.
    void ChangeLayout(bool AChangeValue, float ATopPointValue, float ABottomPointValue);

    float TopValue() const;
    float BottomValue() const;
    // The overlay's clip area while the marks show, else the empty rectangle.
    QRectF ClipAreaRect() const;
    bool IsCtrlPointVisible() const;
    void SetIsCtrlPointVisible(bool AValue);
    bool IsPreview() const { return FIsPreview; }
    // The overlay hides in preview and shows again after it.
    void SetIsPreview(bool AValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) { FEnabled = AValue; }

    TScrollClipAreaChangeEvent OnClipAreaRectChanged;
    TClipScrollNotifyEvent OnCtrlPointPressDown;

private:
    void Report();
    void ShellFrameToBack();

    QPointer<TClipScrollWorker> FClipScrollWorker;
    QPointer<TVantPageWorker> FPageWorker;
    QRectF FOldClipAreaRectValue;
    bool FEnabled = true;
    bool FIsPreview = false;
};
