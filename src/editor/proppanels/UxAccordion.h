#pragma once
// TUxAccordion: a vertical stack of items, each a title bar with an expand marker over a
// content area. Items open and shut independently, without animation; the accordion
// re-stacks them and reports every change the user makes. A content area is as high as
// its visible children (with their margins) plus its own padding.
//
// Everything is placed by arithmetic, not by Qt layouts: children of a content area are
// stacked top to bottom and take its width less the padding and their own margins
// (SetCtrlMargins).

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class TUxAccordion;
class TUxAccordionItem;

// A control's margins as the accordion's arithmetic reads them (none unless set).
void SetCtrlMargins(QWidget* AControl, const QMargins& AMargins);
QMargins CtrlMargins(const QWidget* AControl);

using TUxAccordionExpandChangeEvent =
    std::function<void(QObject* Sender, bool AIsExpand, TUxAccordionItem* ACurrentItem)>;

class TUxAccordionItemBar : public QWidget {
    Q_OBJECT
public:
    explicit TUxAccordionItemBar(QWidget* AOwner = nullptr);

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& AValue);
    bool IsExpand() const { return FIsExpand; }
    // Repaints; no event.
    void SetIsExpand(bool AValue);
    bool IsDoubleClickSwitchItem() const { return FIsDoubleClickSwitchItem; }
    void SetIsDoubleClickSwitchItem(bool AValue) { FIsDoubleClickSwitchItem = AValue; }
    // The user's toggle: flips the state, repaints and tells the item.
    void Toggle();
    TNotifyEvent OnExpandChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QString FTitle;
    bool FIsExpand = true;
    bool FIsDoubleClickSwitchItem = true;
};

class TUxAccordionItemContent : public QWidget {
    Q_OBJECT
public:
    explicit TUxAccordionItemContent(QWidget* AOwner = nullptr);

    QMargins Padding() const { return FPadding; }
    void SetPadding(const QMargins& AValue) { FPadding = AValue; }
    // Stacks the visible children and takes their height: 0 without children, otherwise
    // the sum of the visible children's heights and vertical margins plus the padding.
    void ReCalcLayout();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void PlaceChildren();

    QMargins FPadding;
};

class TUxAccordionItem : public QWidget {
    Q_OBJECT
public:
    explicit TUxAccordionItem(QWidget* AOwner = nullptr);

    static constexpr int KBarHeight = 32;

    QString ID;
    const QString& Title() const { return FBar->Title(); }
    void SetTitle(const QString& AValue) { FBar->SetTitle(AValue); }
    TUxAccordionItemBar* Bar() const { return FBar; }
    TUxAccordionItemContent* Content() const { return FContent; }
    bool IsExpand() const { return FBar->IsExpand(); }
    // Sets the bar and the item's height; no event.
    void SetIsExpand(bool AValue);
    bool IsDoubleClickSwitchItem() const { return FBar->IsDoubleClickSwitchItem(); }
    void SetIsDoubleClickSwitchItem(bool AValue) { FBar->SetIsDoubleClickSwitchItem(AValue); }
    bool IsLast() const { return FIsLast; }
    void SetIsLast(bool AValue);
    // Not auto: the content gets AHeight; the item becomes AHeight + the bar's height.
    void SetItemHeight(bool AAuto, int AHeight);
    // The content recomputes its height, then the item takes bar + content, or the bar.
    void ReCalcHeight();
    // The bar over the content, both as wide as the item.
    void LayoutParts();
    void AddControl(QWidget* AControl);
    TNotifyEvent OnExpandChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void FitToState();

    TUxAccordionItemBar* FBar;
    TUxAccordionItemContent* FContent;
    bool FIsLast = false;
};

class TUxAccordion : public QWidget {
    Q_OBJECT
public:
    explicit TUxAccordion(QWidget* AOwner = nullptr);

    const QList<TUxAccordionItem*>& Items() const { return FItems; }
    // A new item below the others, titled and named AID.
    TUxAccordionItem* AddAccordionItem(const QString& AID, bool ARelayoutNow);
    // Stacks the items, marks the last, and takes the sum of their heights.
    void ReCalcLayout();
    // Forgets the items (the controls themselves are released by the caller).
    void ClearItems() { FItems.clear(); }

    bool ItemAutoHeight() const { return FItemAutoHeight; }
    void SetItemAutoHeight(bool AValue);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int AValue);
    bool IsDoubleClickSwitchItem() const { return FIsDoubleClickSwitchItem; }
    void SetIsDoubleClickSwitchItem(bool AValue);
    TAlphaColor FillColor() const { return FFillColor; }
    void SetFillColor(TAlphaColor AValue);

    TUxAccordionExpandChangeEvent OnExpandChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ItemExpandChanged(TUxAccordionItem* AItem);

    QList<TUxAccordionItem*> FItems;
    bool FItemAutoHeight = false;
    int FItemHeight = 100;
    bool FIsDoubleClickSwitchItem = true;
    TAlphaColor FFillColor = 0xFFD0D0D0u;
};
