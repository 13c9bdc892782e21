#pragma once
// The top bar's avatar button: a speed button whose picture can blink (on and off every
// interval) to draw the eye, and that carries the signed-in user it shows.

#include <QImage>

#include "foundation/forms/UXSpeedButton.h"

class TClockTimer;

// Scoped: PmNone is a page-change mode as well.
enum class TPlayMode { PmNone, PmUser, PmReview };

class TVantReviewMessageIcon : public TUXSpeedButton {
    Q_OBJECT
public:
    explicit TVantReviewMessageIcon(QWidget* AOwner = nullptr);
    ~TVantReviewMessageIcon() override;

    // The picture the button shows (copied); blinking hides and shows it.
    void SetIconBmp(const QImage& AValue);
    const QImage& IconBmp() const { return FIconBmp; }
    int Interval() const { return FInterval; }
    void SetInterval(int AValue);
    TPlayMode PlayMode() const { return FPlayMode; }
    void SetPlayMode(TPlayMode AValue) { FPlayMode = AValue; }
    bool IsPlay() const { return FIsPlay; }
    // Starts blinking; Stop ends it with the picture shown.
    void Play();
    void Stop();
    // What the button stands for (the signed-in user), not owned.
    void* Data() const { return FData; }
    void SetData(void* AValue) { FData = AValue; }

private:
    void ShowIcon();
    void TimerTick();

    TClockTimer* FTimer = nullptr;
    QImage FIconBmp;
    int FInterval = 600;
    void* FData = nullptr;
    bool FIsPlay = false;
    TPlayMode FPlayMode = TPlayMode::PmNone;
};
