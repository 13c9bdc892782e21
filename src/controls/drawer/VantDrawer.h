#pragma once
// The drawer accordion of the component panel: items of a clickable title and a content
// area, at most one open. The titles above the open item stack at the top, those below it
// at the bottom, and the open item fills the space between; with none open all titles
// stack at the top. Opening moves the items over AnimationDuration seconds, then places
// them exactly.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"
#include "foundation/drawing/GraphicsUtils.h"

class QParallelAnimationGroup;
class TVantDrawerItem;

// What the three drawer classes share: their pictures at scale 1 and scaled.
class TVantDrawerControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& AScale);
};

// The title bar of a drawer item: a triangle (right when closed, down when open), the bold
// title and a border on the chosen sides.
class TVantDrawerTitle : public TVantDrawerControl {
    Q_OBJECT
public:
    explicit TVantDrawerTitle(QWidget* AParent = nullptr);

    QString TitleText() const { return FTitleText; }
    void SetTitleText(const QString& AValue);
    // Pixels.
    int TitleTextSize() const { return FTitleTextSize; }
    void SetTitleTextSize(int AValue);
    TAlphaColor TitleTextColor() const { return FTitleTextColor; }
    void SetTitleTextColor(TAlphaColor AValue);
    TAlphaColor TitleBgColor() const { return FTitleBgColor; }
    void SetTitleBgColor(TAlphaColor AValue);
    // Also the control's height.
    qreal TitleHeight() const { return FTitleHeight; }
    void SetTitleHeight(qreal AValue);
    TAlphaColor ArrowColor() const { return FArrowColor; }
    void SetArrowColor(TAlphaColor AValue);
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor AValue);
    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool AValue);
    TSides Sides() const { return FSides; }
    void SetSides(TSides AValue);

    // A left click on the title.
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QString FTitleText = QStringLiteral("Title");
    int FTitleTextSize = 12;
    TAlphaColor FTitleTextColor = 0xFF000000u;
    TAlphaColor FTitleBgColor = 0xFFFFFFFFu;
    qreal FTitleHeight = 20;
    TAlphaColor FArrowColor = 0xFF1A1A1Au;
    TAlphaColor FBorderColor = 0xFFFC272Au;
    bool FIsOpen = false;
    TSides FSides = AllSides;
};

// A title and, under it, a content area showing one control.
class TVantDrawerItem : public TVantDrawerControl {
    Q_OBJECT
public:
    // As high as its title (20).
    explicit TVantDrawerItem(QWidget* AParent = nullptr);

    TVantDrawerTitle* Title() const { return FDrawerTitle; }
    QWidget* ContentContainer() const { return FContentContainer; }
    // The control shown as content, filling the content area; the previous one is taken out
    // (no parent; its owner frees it).
    QWidget* ContentTargetCtrl() const { return FContentTargetCtrl; }
    void SetContentTargetCtrl(QWidget* AValue);
    // The title's click.
    TNotifyEvent TitleClick() const { return FDrawerTitle->OnClick; }
    void SetTitleClick(TNotifyEvent AValue) { FDrawerTitle->OnClick = std::move(AValue); }

    // The title's values.
    QString TitleText() const { return FDrawerTitle->TitleText(); }
    void SetTitleText(const QString& AValue);
    int TitleTextSize() const { return FDrawerTitle->TitleTextSize(); }
    void SetTitleTextSize(int AValue);
    TAlphaColor TitleTextColor() const { return FDrawerTitle->TitleTextColor(); }
    void SetTitleTextColor(TAlphaColor AValue);
    // Also the item's height.
    qreal TitleHeight() const { return FDrawerTitle->TitleHeight(); }
    void SetTitleHeight(qreal AValue);
    TAlphaColor TitleBgColor() const { return FDrawerTitle->TitleBgColor(); }
    void SetTitleBgColor(TAlphaColor AValue);
    TAlphaColor TitleBorderColor() const { return FDrawerTitle->BorderColor(); }
    void SetTitleBorderColor(TAlphaColor AValue);
    bool IsOpen() const { return FDrawerTitle->IsOpen(); }
    void SetIsOpen(bool AValue);
    TSides Sides() const { return FDrawerTitle->Sides(); }
    void SetSides(TSides AValue);
    TAlphaColor ArrowColor() const { return FDrawerTitle->ArrowColor(); }
    void SetArrowColor(TAlphaColor AValue);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void LayoutParts();

    TVantDrawerTitle* FDrawerTitle;
    QWidget* FContentContainer;
    QPointer<QWidget> FContentTargetCtrl;
};

// The accordion: owns its items.
class TVantDrawerGroup : public TVantDrawerControl {
    Q_OBJECT
public:
    explicit TVantDrawerGroup(QWidget* AParent = nullptr);
    ~TVantDrawerGroup() override;

    const QList<TVantDrawerItem*>& Items() const { return FDrawerList; }
    // Seconds (0.01 at creation).
    qreal AnimationDuration() const { return FAniDuration; }
    void SetAnimationDuration(qreal AValue) { FAniDuration = AValue; }
    // After OpenItem, with the item clicked (opened or closed).
    std::function<void(TVantDrawerItem*)> OnItemOpened;

    // A new item of the group: the title, the content, title height 30.
    TVantDrawerItem* AddItem(const QString& ATitle, QWidget* AContent);
    // An existing item joins the group (which then owns it).
    void AddItem(TVantDrawerItem* AItem);
    // Toggles the item and closes every other one; lays out; then OnItemOpened.
    void OpenItem(TVantDrawerItem* AItem);
    // The item whose title was clicked opens or closes.
    void OnItemClick(QObject* ATitle);
    // The first open item (nullptr for none).
    TVantDrawerItem* OpenedItem() const;
    // Every item at its final place and height.
    void UpdateItemsPosition();
    // Whether the items are still moving.
    bool IsAnimating() const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // Moves the items to their places for the open item (animated) or stacks them.
    void LayoutItems();
    // The final top of each item for the open item k (-1: none open).
    QList<qreal> FinalTops(int AOpened) const;
    // Stretches the items taller than their titles down to the next item's top.
    void StretchBetweenItems();
    void StopAnimation();
    void ShowScrollBars(bool AVisible);

    QList<TVantDrawerItem*> FDrawerList;
    QPointer<QParallelAnimationGroup> FAni;
    qreal FAniDuration = 0.01;
};
