#pragma once
// The overlay of the image cropping and slicing tools: a transparent widget over the main
// window that shows a crop rectangle with eight handles (moved and sized with the mouse or
// the arrow keys) or two dashed guide lines that follow the pointer to a slice point. It
// reports the user's decision through closures and knows nothing of components. Its two
// small floating toolbars (crop, clone, copy, cancel; the slice modes and cancel) sit
// inside it. All coordinates are the frame's own.

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <array>
#include <functional>

class TUXSpeedButton;

enum TCropType { ctCrop, ctBreak };
// BmVH: four pieces; BmV: a top and a bottom piece (a horizontal cut); BmH: a left and a
// right piece (a vertical cut).
enum TBreakMode { BmVH, BmV, BmH, BmCancel };
// What the crop toolbar asks for.
enum TCropMode : quint8 { cmCrop = 0, cmClone = 1, cmCopy = 2, cmCancel = 3 };

// The names stored in the settings ("BmVH", "BmV", "BmH"); an unknown or empty name reads
// as BmVH.
QString BreakModeName(TBreakMode AMode);
TBreakMode BreakModeOfName(const QString& AName);
// The slice mode stored in the settings, and storing one (BmCancel is not stored).
TBreakMode StoredBreakMode();
void StoreBreakMode(TBreakMode AMode);

using TCropProc = std::function<void(const QRectF& ARect, bool ASubmit)>;
using TBreakProc = std::function<void(const QPointF& APoint, TBreakMode AMode, bool ASubmit)>;

class TCropFrame : public QWidget {
    Q_OBJECT
public:
    enum TState { none, Cmove, resizeAll, resizeH, resizeW };

    explicit TCropFrame(QWidget* AOwner);

    TCropType CropType() const { return FCropType; }
    void SetCropType(TCropType AValue);
    // The area the user may act in.
    const QRectF& ActivityRect() const { return FActivityRect; }
    void SetActivityRect(const QRectF& AValue);
    // The image's rectangle.
    const QRectF& BitmapRect() const { return FBitmapRect; }
    void SetBitmapRect(const QRectF& AValue) { FBitmapRect = AValue; }
    const QRectF& CropRect() const { return FCropRect; }
    void SetCropRect(const QRectF& AValue);
    const QPointF& BreakPoint() const { return FBreakPoint; }
    void SetBreakPoint(const QPointF& AValue);
    TBreakMode BreakMode() const { return FBreakMode; }
    // Shows the guide lines of the mode and stores its name in the settings.
    void SetBreakMode(TBreakMode AValue);
    // The measurement text.
    const QString& Info() const { return FInfo; }
    TState State() const { return FState; }
    int FocusIndex() const { return FFocusIndex; }
    // The handle rectangles: 0 top-left, 1 top-middle, 2 top-right, 3 right-middle,
    // 4 bottom-right, 5 bottom-middle, 6 bottom-left, 7 left-middle.
    const std::array<QRectF, 8>& CtrPoints() const { return FCtrPoints; }
    // The guide lines' places (slice mode): the horizontal line's y, the vertical line's x,
    // and whether each is shown.
    bool HortLineVisible() const { return FCropType == ctBreak && (FBreakMode == BmVH || FBreakMode == BmV); }
    bool VertLineVisible() const { return FCropType == ctBreak && (FBreakMode == BmVH || FBreakMode == BmH); }

    // The frame asks to go: hidden now, freed after the current event. Its closures are
    // not called any more.
    void Release();
    bool IsReleased() const { return FReleased; }

    // The user's input (the Qt events come here too).
    void KeyDown(int AKey, Qt::KeyboardModifiers AShift);
    void KeyUp(int AKey, Qt::KeyboardModifiers AShift);
    void MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, qreal AX, qreal AY);
    void MouseMove(Qt::KeyboardModifiers AShift, qreal AX, qreal AY);
    void MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, qreal AX, qreal AY);
    void DblClick();

    TCropProc OnCropProc;
    TBreakProc OnBreakProc;
    std::function<void()> OnResizeChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    // The intersection of the image and the work area.
    QRectF AllowedRect() const;
    void ClampCropRect();
    void ClampBreakPoint();
    void BuildCtrPoints();
    void EndCrop(bool ASubmit);
    void EndBreak(bool ASubmit);
    void SetCursorOf(Qt::CursorShape AShape);

    QRectF FCropRect;
    QRectF FActivityRect;
    QRectF FBitmapRect;
    QPointF FStartPoint;
    bool FIsButtonDown = false;
    bool FCanCrop = false;
    QString FInfo;
    std::array<QRectF, 8> FCtrPoints;
    TState FState = none;
    int FFocusIndex = -1;
    TCropType FCropType = ctCrop;
    QPointF FBreakPoint;
    TBreakMode FBreakMode = BmVH;
    bool FReleased = false;
};

// The floating toolbar of cropping: 裁剪, 克隆, 复制, 取消.
class TFrmCropToolbar : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCropToolbar(QWidget* AOwner);
    TUXSpeedButton* Btn_Crop = nullptr;
    TUXSpeedButton* Btn_Clone = nullptr;
    TUXSpeedButton* Btn_Copy = nullptr;
    TUXSpeedButton* Btn_Cancel = nullptr;
    std::function<void(TCropMode)> OnChangeCropMode;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};

// The floating toolbar of slicing: the three slice modes (one shown pressed) and 取消.
class TFrmBreakToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBreakToolBar(QWidget* AOwner);
    TUXSpeedButton* Btn_HV = nullptr;
    TUXSpeedButton* Btn_H = nullptr;
    TUXSpeedButton* Btn_V = nullptr;
    TUXSpeedButton* Btn_Cancel = nullptr;
    std::function<void(TBreakMode)> OnChangeBreakMode;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void PressMode(TBreakMode AMode);
};
