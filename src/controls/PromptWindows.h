#pragma once
// The light ways of telling the user that something is happening without a dialog:
// - TProgressIndicator: one shared spinning busy indicator, placed on any control while
//   a request runs (GetProgressIndicator).
// - TToast: a short dark message over the current modal window that fades out by itself
//   ("复制成功"); its display time follows the text's length.
// - TPopInfo: one shared yellow information panel centred on a window while a long step of
//   the project tree or the project manager runs; it paints at once (repaint) and runs no
//   other events, so no click lands inside the busy step.
// - TFullScreenAlertWindow: a full-window overlay over a frozen picture of the main window
//   that shows the progress of a long job, with an optional cancel button.
//
// Each sits as a child of its window; the shared ones are held in QPointer and made anew
// when their window has gone. Display times and fades run on TVantClock, so tests move a
// fake clock instead of waiting.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class QLabel;
class QPushButton;
class TClockTimer;

// The spinning picture itself: 32 x 32, turning in steps of 30 degrees while started.
class TActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TActivityIndicator(QWidget* owner = nullptr);
    void Start();
    void Stop();
    bool IsAnimating() const;
    // The current turn in degrees (a multiple of 30).
    int Angle() const { return FAngle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TClockTimer* FTimer = nullptr;
    int FAngle = 0;
};

class TProgressIndicator : public QObject {
    Q_OBJECT
public:
    TProgressIndicator();
    ~TProgressIndicator() override;

    // Places the indicator centred on parent (or by alignment inside it), in front, and
    // starts it; showing it on another parent moves it there.
    void Show(QWidget* parent);
    void Show(QWidget* parent, Qt::Alignment alignment);
    // Stops it and takes it off its parent.
    void Hide();

    QPoint Position() const;
    void SetPosition(const QPoint& value);
    // The indicator (made anew when its last parent took it down).
    TActivityIndicator* AniIndicator();

private:
    QPointer<TActivityIndicator> FAniIndicator;
};

// The process's busy indicator, created on first use.
TProgressIndicator* GetProgressIndicator();

class TToast : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 286;
    static constexpr int DefaultHeight = 86;
    static constexpr int FadeMs = 1000;

    // Over the current modal window (GetCurrentModalForm); nothing without one. X = Y = -1
    // centres it, else it stands at (X, Y); W x H when both are not 0. Duration 0 takes the
    // display time from the text's length. Returns the toast (it frees itself after its
    // fade), or nullptr.
    static TToast* Show(const QString& AText, bool IsCenter = true, int X = -1, int Y = -1, int W = 0, int H = 0,
                        int Duration = 0);

    // The display time for a text of that many characters: up to 10: 800 ms; 11-20:
    // 1200; 21-30: 2000; 31-40: 3000; more: 4000.
    static int DurationForLength(int length);

    explicit TToast(QWidget* owner);
    // The text, centred or leading, and the display time (0: by its length).
    void SetText(const QString& text, bool center, int duration);
    // Shows it and starts the display timer.
    void Start();
    // Fades out now (a click on the text does this too).
    void StartFade();

    int Duration() const { return FDuration; }
    TClockTimer* Timer() const { return FTimer; }
    bool IsFading() const { return FFadeStart >= 0; }
    qreal Opacity() const { return FOpacity; }
    QLabel* Label() const { return FLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FadeStep();

    QLabel* FLabel = nullptr;
    TClockTimer* FTimer = nullptr;
    TClockTimer* FAni = nullptr;
    int FDuration = 0;
    qreal FOpacity = 0.7;
    qreal FFadeFrom = 0.7;
    qint64 FFadeStart = -1;
};

class TPopInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 350;
    static constexpr int DefaultHeight = 120;

    // The shared panel on form (made there when there is none or it belongs to another
    // window), centred, in front, with the text and the detail (hidden when empty); it
    // paints before this returns and no other event runs.
    static void Show(QWidget* form, const QString& text, const QString& detail = QString());
    // Frees the shared panel.
    static void Release();
    // The shared panel, nullptr when there is none.
    static TPopInfo* Current();

    TPopInfo(QWidget* owner, TAlphaColor textColor, bool translucent, TAlphaColor fillColor);

    QLabel* Lab1() const { return FLab1; }
    QLabel* Lab2() const { return FLab2; }
    TAlphaColor FillColor() const { return FFillColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* FLab1 = nullptr;
    QLabel* FLab2 = nullptr;
    TAlphaColor FFillColor;
    qreal FOpacity;
};

class TFullScreenAlertWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr TAlphaColor OverlayColor = 0xB0000000u;
    static constexpr TAlphaColor BoxColor = 0xECFACF4Eu;

    // Takes a picture of the main window (owner's window when there is none) and covers
    // it, in front of everything.
    explicit TFullScreenAlertWindow(QWidget* owner = nullptr);

    // The box is at least 350 wide and widens with the title; a title wider than the window
    // allows is cut with "…".
    void SetPrompt(const QString& title, const QString& detail);
    bool CanCancel() const { return FCanCancel; }
    // Shows or hides the cancel button "取消".
    void SetCanCancel(bool value);
    std::function<void()> OnCancel;

    QWidget* Box() const { return FBox; }
    QLabel* InfoTitle() const { return FInfoTitle; }
    QLabel* PromptDetail() const { return FPromptDetail; }
    QPushButton* StopButton() const { return FStopBtn; }
    const QImage& BackgroundBitmap() const { return FBackgroundBitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceBox();

    // The box's shadow (offset 3 down, blurred 8, 30 % black) as drawn around it.
    static constexpr int KShadowDistance = 3;
    static constexpr qreal KShadowOpacity = 0.3;
    static constexpr int KShadowBlur = 8;
    static constexpr int KShadowMargin = KShadowBlur + KShadowDistance;

    QImage FBackgroundBitmap;
    QImage FBoxShadow;
    QWidget* FBox = nullptr;
    // The title as given (the label may show it cut).
    QString FTitle;
    QLabel* FInfoTitle = nullptr;
    QLabel* FPromptDetail = nullptr;
    QPushButton* FStopBtn = nullptr;
    bool FCanCancel = false;
};
