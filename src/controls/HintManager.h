#pragma once
// The program's hints: a pale callout with an arrow that shows under a control 300 ms
// after the pointer enters it and stays for a time that grows with the length of its text.
// Windows register their buttons and fields once (SetHint); the manager then watches the
// control's enter, leave and press (without taking them from the control) and keeps Qt's
// own tool tips away from it. A hint with a help identifier carries a help button in the
// callout; the pointer may move onto such a callout without it closing.
//
// A control's hint text and help identifier are its dynamic properties "Hint" and
// "HelpID"; they stay when the hint is cancelled.
//
// The rows of an item view are no widgets of their own: a view given SetItemHints shows the
// hint of the row under the pointer (its text under KItemHintRole) the same way, under the
// row's rectangle; a new row starts the wait again.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"
#include "foundation/forms/CalloutRectangle.h"

class QAbstractItemView;
class TClockTimer;

// The small picture button of a callout: driven by its master's mouse events (it takes no
// mouse hits itself), normal, hover and pressed pictures; a release over it asks for the
// help of its context.
class THelpButton : public QWidget {
    Q_OBJECT
public:
    // 20 x 20, hidden until it gets its normal picture.
    THelpButton(QWidget* AOwner, QWidget* AMaster);

    const QImage& UpIcon() const { return FUpIcon; }
    // Also shows the button.
    void SetUpIcon(const QImage& AValue);
    const QImage& HoverIcon() const { return FHoverIcon; }
    void SetHoverIcon(const QImage& AValue) { FHoverIcon = AValue; }
    const QImage& DownIcon() const { return FDownIcon; }
    void SetDownIcon(const QImage& AValue) { FDownIcon = AValue; }
    QString ContextID() const { return FContextID; }
    void SetContextID(const QString& AValue) { FContextID = AValue; }
    // The picture shown now.
    const QImage& CurrentIcon() const { return FCurrent; }

    // The help of a context: nothing is opened for it yet.
    std::function<void(const QString& AContextID)> OnHelp;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool IsOver(const QPointF& AMasterPoint) const;
    void Show(const QImage& AIcon);

    QImage FUpIcon;
    QImage FHoverIcon;
    QImage FDownIcon;
    QImage FCurrent;
    QPointer<QWidget> FMaster;
    QString FContextID;
};

// The text of the callout: one line, never wrapped.
class THintLabel : public QWidget {
    Q_OBJECT
public:
    explicit THintLabel(QWidget* AParent);
    QString Text() const { return FText; }
    void SetText(const QString& AValue);
    TAlphaColor FontColor = 0xFF000000u;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FText;
};

class THintManager : public QObject {
    Q_OBJECT
public:
    // The item data role holding a row's hint text.
    static constexpr int KItemHintRole = Qt::UserRole + 0x100;

    THintManager();
    ~THintManager() override;

    // Gives the control a hint (every time: text and help identifier); a control not yet
    // registered is registered and sets the show time for all hints from the text's length.
    void SetHint(QWidget* AControl, const QString& AText, const QString& AHelpID = QString());
    // The view's rows show their hints (KItemHintRole; rows without text show none) until the
    // view goes.
    void SetItemHints(QAbstractItemView* AView);
    bool HasItemHints(const QAbstractItemView* AView) const;
    // Takes the control out; its text stays, a callout showing stays until its time ends.
    void CancelHint(QWidget* AControl);
    // CancelHint for every registered control.
    void ClearHint();
    // Times are taken only when greater than 0; the flag and the colours always (the colours
    // for a callout made afterwards).
    void Init(int ATimeBeforeShow, int ATimeToShow, bool ADynamicShow, TAlphaColor AFillColor, TAlphaColor AStrokeColor,
              TAlphaColor AFontColor);
    // Hides the callout and stops waiting.
    void HideHint();
    // Tells something about the control at once (a value it corrected): the callout under
    // it shows AText now, without the wait, for the time its length gives; the control's
    // own hint stays as it was.
    void ShowHintNow(QWidget* AControl, const QString& AText);

    bool HasHint(const QWidget* AControl) const;
    int TimeBefore() const { return FTimeBefore; }
    int TimeShow() const { return FTimeShow; }
    bool DynamicTime() const { return FDynamicTime; }
    // The callout, its label and help button (nullptr before the first enter, or after the
    // window holding them went).
    TCalloutRectangle* Callout() const { return FCallHint; }
    THintLabel* Label() const { return FLab; }
    THelpButton* HelpButton() const { return FHelpButton; }
    // Whether the callout is up now.
    bool IsShowing() const;

    // The help button's pictures (hover and pressed fall back to the normal one).
    const QImage& HelpButtonBitmap() const { return FHelpButtonBitmap; }
    void SetHelpButtonBitmap(const QImage& AValue) { FHelpButtonBitmap = AValue; }
    const QImage& HelpButtonHoverBitmap() const { return FHelpButtonHoverBitmap; }
    void SetHelpButtonHoverBitmap(const QImage& AValue) { FHelpButtonHoverBitmap = AValue; }
    const QImage& HelpButtonDownBitmap() const { return FHelpButtonDownBitmap; }
    void SetHelpButtonDownBitmap(const QImage& AValue) { FHelpButtonDownBitmap = AValue; }

    // A control's hint text and help identifier.
    static QString HintText(const QObject* AControl);
    static QString HelpID(const QObject* AControl);
    // The show time for a text of ALength characters.
    static int ShowTimeForLength(qsizetype ALength);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ControlMouseEnter(QWidget* AControl);
    // Makes the callout for a text under the rectangle of the control and waits to show it.
    void PrepareHint(QWidget* AControl, const QRect& ARect, const QString& AText, const QString& AHelpID);
    // The pointer is at APos in the viewport of a view with row hints.
    void ItemViewPointer(QWidget* AViewport, const QPoint& APos);
    bool ItemViewEvent(QWidget* AViewport, QEvent* AEvent);
    void ControlMouseLeave(QWidget* AControl);
    void HintTimer();
    void Unregister(QObject* AControl);
    // The callout, label and help button, made when missing.
    void MakeCallout();

    QPointer<TCalloutRectangle> FCallHint;
    QPointer<THintLabel> FLab;
    QPointer<THelpButton> FHelpButton;
    QList<QObject*> FOldEventsList;
    QPointer<QWidget> FCurrent;
    // The viewports of the views with row hints, and the row the pointer is over.
    QList<QObject*> FItemViewports;
    QPersistentModelIndex FCurrentRow;
    // The control whose callout the pointer went onto (help identifier): hidden on leaving it.
    bool FKeepOnCallout = false;
    TClockTimer* FTimer;
    bool FDynamicTime = false;
    int FTimeBefore = 300;
    int FTimeShow = 2000;
    TAlphaColor FFillColor = 0xFFFFFFFFu;
    TAlphaColor FStrokeColor = 0xFF000000u;
    TAlphaColor FFontColor = 0xFF000000u;
    QImage FHelpButtonBitmap;
    QImage FHelpButtonHoverBitmap;
    QImage FHelpButtonDownBitmap;
};

THintManager* GetHintManager();
