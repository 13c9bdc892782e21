#pragma once
// The two small windows of the project panel that live on the main window: the popup that
// shows an enlarged thumbnail of the page under the pointer (TPageZoomer) and the yellow
// callout that says why a new page title was refused (TPageRenameAlert). Both are
// frameless child widgets of the window they are placed on, painted by hand.

#include <QImage>
#include <QString>
#include <QWidget>

#include "foundation/core/VantTypes.h"

class QLabel;
class TClockTimer;

// The enlarged thumbnail: a translucent grey card with the page title at the top and the
// picture below it, 12 pixels of border around.
class TPageZoomer : public QWidget {
    Q_OBJECT
public:
    static constexpr TAlphaColor FillColor = 0xFFF3F3F3u;
    static constexpr TAlphaColor StrokeColor = 0xFF494949u;
    static constexpr qreal BackgroundOpacity = 0.8;
    static constexpr int Border = 12;
    static constexpr int TitleHeight = 34;
    // The size without a picture.
    static constexpr int EmptySize = 184;

    explicit TPageZoomer(QWidget* AParent = nullptr);

    // nullptr (or a null picture) hides the popup. Otherwise the popup shows a copy of the
    // picture, sized to it plus the border on every side.
    void SetBitmap(const QImage* ABitmap);
    const QImage& Bitmap() const { return FBitmap; }
    bool HasBitmap() const { return !FBitmap.isNull(); }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& AValue);
    // The page whose thumbnail is shown (empty when none): the tree asks it to skip a
    // repeated request.
    const QString& PageID() const { return FPageID; }
    void SetPageID(const QString& AValue) { FPageID = AValue; }

    // Where the picture is drawn for the popup's current size.
    QRectF PictureRect() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QImage FBitmap;
    QString FTitle;
    QString FPageID;
};

enum TCalloutSide { CsCalloutTop, CsCalloutBottom };

// The callout of a refused title: a rounded yellow box with a pointer at its top or
// bottom edge. It closes 3.5 seconds after it is shown, on a click, or when the next one
// replaces it.
class TPageRenameAlert : public QWidget {
    Q_OBJECT
public:
    static constexpr TAlphaColor FillColor = 0xFFFACF4Eu;
    static constexpr qreal CornerRadius = 6;
    static constexpr int CalloutWidth = 12;
    static constexpr int CalloutLength = 10;
    static constexpr int DefaultCalloutOffset = 8;
    static constexpr int TextMargin = 10;
    static constexpr int CloseAfterMs = 3500;
    static constexpr int DefaultWidth = 250;
    static constexpr int DefaultHeight = 40;
    // The name the main window knows its callout by.
    static constexpr const char* ComponentName = "__PROJECT_RENAME_ALERT__";

    explicit TPageRenameAlert(QWidget* AOwner);
    ~TPageRenameAlert() override;

    // Sets the text and makes the callout as wide as the text plus its side margins.
    void MeasureText(const QString& AText);
    // Shows the callout with the text and starts the close timer.
    void ShowAlert(const QString& AText);
    // Stops the timer and lets the callout go (it is deleted once control is back in the
    // event loop and can no longer be found by its name).
    void ReleaseAlert();

    TCalloutSide CalloutPosition() const { return FCalloutPosition; }
    void SetCalloutPosition(TCalloutSide AValue);
    int CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(int AValue);
    QLabel* TextControl() const { return FText; }
    TClockTimer* Timer() const { return FTimer; }

    // Shows a callout for a refused title of the row whose top-left corner is ARowTopLeft
    // (in AForm's coordinates), ARowHeight high, ARoomBelow pixels above the bottom of the
    // tree: any earlier callout of AForm is let go first. Returns the new callout.
    static TPageRenameAlert* ShowFor(QWidget* AForm, const QPoint& ARowTopLeft, int ARowHeight, int ARoomBelow,
                                     const QString& AText);
    // The callout AForm shows now (nullptr when none).
    static TPageRenameAlert* Find(QWidget* AForm);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void UpdateTextMargins();

    TClockTimer* FTimer = nullptr;
    QLabel* FText = nullptr;
    TCalloutSide FCalloutPosition = CsCalloutTop;
    int FCalloutOffset = DefaultCalloutOffset;
    bool FReleased = false;
};
