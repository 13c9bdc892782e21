/*
 * Blinks a button by letting a timer swap its bitmap between the kept picture and an empty one,
 * with the bitmap itself serving as the on or off state.
 */
#include "app/window/VantReviewMessageIcon.h"

#include "foundation/core/VantClock.h"

TVantReviewMessageIcon::TVantReviewMessageIcon(QWidget* AOwner) : TUXSpeedButton(AOwner)
{
    SetInterval(600);
}

TVantReviewMessageIcon::~TVantReviewMessageIcon() = default;

void TVantReviewMessageIcon::SetIconBmp(const QImage& AValue)
{
    FIconBmp = AValue;
    ShowIcon();
}

void TVantReviewMessageIcon::ShowIcon()
{
    SetBitmap(FIconBmp);
    update();
}

void TVantReviewMessageIcon::SetInterval(int AValue)
{
    FInterval = AValue;
    // The constructor comes through here, so the timer exists before Play or Stop use it; later
    // calls just change its interval.
    if (!FTimer) {
        FTimer = new TClockTimer(this);
        connect(FTimer, &TClockTimer::timeout, this, [this] { TimerTick(); });
    }
    FTimer->setInterval(FInterval);
}

void TVantReviewMessageIcon::TimerTick()
{
    if (Bitmap().isNull())
        ShowIcon();
    else
        SetBitmap(QImage());
    update();
}

void TVantReviewMessageIcon::Play()
{
    FTimer->start();
    FIsPlay = true;
}

void TVantReviewMessageIcon::Stop()
{
    FPlayMode = TPlayMode::PmNone;
    FTimer->stop();
    FIsPlay = false;
    ShowIcon();
}
