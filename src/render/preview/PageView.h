#pragma once
// The page transition of the preview: two still pictures, the page being left and the page
// arriving, played over the live page while it loads underneath. TPreviewImg is one picture
// with the animation that moves or fades it; TPageView holds both, starts them (after a
// delay when one is given) and reports once when both have ended.

#include <QImage>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class QVariantAnimation;
class TClockTimer;

// One picture of a transition. It draws its bitmap scaled uniformly to its own height or
// width (the smaller factor) and cut at the right or bottom, never stretched unevenly.
class TPreviewImg : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewImg(QWidget* AOwner = nullptr);

    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& AValue);
    // The opacity the picture is drawn at (0 to 1).
    qreal Opacity() const { return FOpacity; }
    void SetOpacity(qreal AValue);

    // Starts the picture's part of the transition: AIsTarget for the arriving picture,
    // else the leaving one. A picture that does not move reports its end at once.
    void Start(TVantLinkAnimateType AType, int ADuration, bool AIsTarget);
    // Stops a running animation where it is; its end is not reported.
    void Stop();
    // Drops the bitmap.
    void Clear();
    bool IsAnimating() const;

    // The part of the bitmap drawn into the whole picture (empty without bitmap or area).
    static QRectF SourceRect(const QSize& ABitmapSize, const QSize& AImageSize);

    std::function<void(TPreviewImg* Sender)> OnAniFinished;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void Finished();

    QImage FBitmap;
    qreal FOpacity = 1;
    QVariantAnimation* FAni = nullptr;
    // What the animation writes: 0 the left edge, 1 the top edge, 2 the opacity.
    int FAniProperty = 0;
};

// The view that plays a transition; it clips both pictures to its own area.
class TPageView : public QWidget {
    Q_OBJECT
public:
    explicit TPageView(QWidget* AOwner = nullptr);

    // The picture of the page being left and of the page arriving (the view keeps them).
    void SetCurrentPageBmp(const QImage& AValue);
    void SetNextPageBmp(const QImage& AValue);
    TPreviewImg* CurrentImg() const { return FCurrentImg; }
    TPreviewImg* NextImg() const { return FNextImg; }

    // Plays the transition, after ADelay milliseconds when that is not 0; OnAniFinished is
    // raised once, when both pictures have ended.
    void Skip(TVantLinkAnimateType AType, int ADuration, int ADelay);
    // Stops both animations and the delay.
    void Stop();
    // Drops both bitmaps, puts the leaving picture back at (0, 0) at full opacity and hides
    // the arriving one.
    void Clear();
    bool IsDelaying() const;

    TVantLinkAnimateType AniType() const { return FAniType; }
    int Duration() const { return FDuration; }
    int Delay() const { return FDelay; }

    std::function<void(TPageView* Sender)> OnAniFinished;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void StartAnimation();
    void ImageFinished();

    TPreviewImg* FCurrentImg = nullptr;
    TPreviewImg* FNextImg = nullptr;
    int FAniCount = 0;
    TVantLinkAnimateType FAniType = AmNone;
    int FDuration = 0;
    int FDelay = 0;
    TClockTimer* FDelayTimer = nullptr;
};
