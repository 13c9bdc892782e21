#pragma once
// TUxTabButtonBar: a painted row of tab buttons built from a comma-separated text, in
// three looks: a segmented button group (tsButton), flat tabs underlined in the selection
// colour (tsFlat), and classic tabs on a content area (tsOld), where tabs that do not fit
// are reached through scroll arrows and a drop-down menu. TUxTabButton is one tab.

#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "foundation/core/VantTypes.h"

class TUXSpeedButton;
class TUxTabButtonBar;

enum class TUxTabButtonBarStyle { tsButton, tsFlat, tsOld };
enum class TTabBarDirection { DrTop, DrBottom };
enum class TTabMouseState { MsNone, MsOver, MsOut, MsDown, MsUp };

// One item of a bar's data provider: its caption and what a click on its tab hands back.
struct TItemData {
    QString Text;
    QVariant Data;
    TItemData() = default;
    explicit TItemData(const QString& AText, const QVariant& AData = QVariant()) : Text(AText), Data(AData) {}
};

class TUxTabButton : public QWidget {
    Q_OBJECT
public:
    explicit TUxTabButton(TUxTabButtonBar* ABar);

    const QString& Text() const { return FText; }
    void SetText(const QString& AValue);
    const QImage& Icon() const { return FIcon; }
    void SetIcon(const QImage& AValue);
    bool IsIconOnly() const { return FIsIconOnly; }
    void SetIsIconOnly(bool AValue);
    int TabIndex() const { return FTabIndex; }
    bool Selected() const { return FSelected; }
    TTabMouseState MouseState() const { return FMouseState; }
    // The colour the caption is drawn in now.
    TAlphaColor LabelColor() const { return FLabelColor; }
    void SetLabelColor(TAlphaColor AValue);
    const QVariant& Data() const { return FData; }
    // Sizes the tab to its caption: text width + 20.
    virtual void ValdateNow();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    friend class TUxTabButtonBar;
    TUxTabButtonBar* FBar;
    QString FText;
    QImage FIcon;
    bool FIsIconOnly = false;
    int FTabIndex = 0;
    bool FSelected = false;
    bool FPressed = false;
    TTabMouseState FMouseState = TTabMouseState::MsNone;
    TAlphaColor FLabelColor = 0xFF1A1A1Au;
    QVariant FData;
};

class TUxTabButtonBar : public QWidget {
    Q_OBJECT
public:
    // 240 x 30, tsButton.
    explicit TUxTabButtonBar(QWidget* AOwner = nullptr);
    ~TUxTabButtonBar() override;

    // ---- the tabs ----
    const QString& Text() const { return FText; }
    // One tab per item of the text cut at "," (spaces stay in the items); the first tab
    // is selected. Tabs are made anew: never keep one across a change of the text.
    void SetText(const QString& AValue);
    const QList<TUxTabButton*>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    const QList<TItemData>& DataProvider() const { return FDataProvider; }
    // The texts become the bar's text; tab i hands back item i's data.
    void SetDataProvider(const QList<TItemData>& AValue);
    TUxTabButton* SelectedItem() const { return FSelItem; }
    void SetSelectedItem(TUxTabButton* AValue);
    // -1 when no tab is selected.
    int SelectedIndex() const;
    // Clamped to the tabs; nothing on a bar without tabs.
    void SetSelectedIndex(int AValue);
    int Indexof(const TUxTabButton* ATab) const { return int(FItems.indexOf(const_cast<TUxTabButton*>(ATab))); }
    // The data of the tab under a point of the bar (from StartIndex on); invalid when none.
    QVariant GetItemWithMousePoint(qreal AX, qreal AY) const;
    QList<QImage>& IconItems() { return FIconItems; }
    // Gives tab i picture i of IconItems.
    void UpdateIcons();
    bool IsIconOnly() const { return FIsIconOnly; }
    void SetIsIconOnly(bool AValue);

    // ---- look ----
    TUxTabButtonBarStyle Style() const { return FStyle; }
    void SetStyle(TUxTabButtonBarStyle AValue);
    TTabBarDirection Direction() const { return FDirection; }
    void SetDirection(TTabBarDirection AValue) { FDirection = AValue; }
    qreal Radius() const { return FRadius; }
    void SetRadius(qreal AValue);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor AValue);
    TAlphaColor SelColor() const { return FSelColor; }
    void SetSelColor(TAlphaColor AValue);
    TAlphaColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TAlphaColor AValue);
    TAlphaColor BottomLineColor() const { return FBottomLineColor; }
    void SetBottomLineColor(TAlphaColor AValue);
    TAlphaColor TabLineColor() const { return FTabLineColor; }
    void SetTabLineColor(TAlphaColor AValue);
    TAlphaColor SelLineColor() const { return FSelLineColor; }
    void SetSelLineColor(TAlphaColor AValue);
    TAlphaColor ItemOverColor() const { return FItemOverColor; }
    void SetItemOverColor(TAlphaColor AValue);
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TAlphaColor AValue);
    TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(TAlphaColor AValue);
    TAlphaColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(TAlphaColor AValue) { FHoverColor = AValue; }
    bool TabLineVisible() const { return FTabLineVisible; }
    void SetTabLineVisible(bool AValue) { FTabLineVisible = AValue; }
    bool BottomLineVisible() const { return FBottomLineVisible; }
    void SetBottomLineVisible(bool AValue);
    qreal ItemWidth() const { return FItemWidth; }
    void SetItemWidth(qreal AValue) { FItemWidth = AValue; }
    bool ShowAllItems() const { return FIsShowAllItems; }
    void SetShowAllItems(bool AValue);
    bool Monospaced() const { return FMonospaced; }
    void SetMonospaced(bool AValue);

    // ---- tsOld: the first tab shown, the arrows and the menu ----
    int StartIndex() const { return FStartIndex; }
    // Brings tab AValue into view.
    void SetStartIndex(int AValue);
    TUXSpeedButton* LeftButton() const { return FLeftBtn; }
    TUXSpeedButton* RightButton() const { return FRightBtn; }
    TUXSpeedButton* MenuButton() const { return FMenuButton; }
    QMenu* PopupMenu() const { return FPopupMenu; }

    // ---- events ----
    // The selected tab changed.
    std::function<void(QObject* Sender, int ASelectedIndex)> OnSelected;
    // Every click of a tab (the tab as sender, its data).
    std::function<void(QObject* Sender, const QVariant& AData)> OnItemClick;
    // A click that changed the selection.
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    friend class TUxTabButton;
    void TabClick(TUxTabButton* ATab);
    void TabHover(TUxTabButton* ATab, bool AEntered);
    void RepaintTabs();
    void FreeTabs();
    // tsOld only: arrows, menu button and the tabs' places.
    void OldLayout();
    void UpdateOldButtons();
    void RebuildMenu();
    void LeftClick();
    void RightClick();
    void MenuClick();

    QList<TUxTabButton*> FItems;
    TUxTabButton* FSelItem = nullptr;
    QString FText;
    QStringList FButtonStringList;
    TUxTabButtonBarStyle FStyle = TUxTabButtonBarStyle::tsButton;
    qreal FRadius = 0;
    TAlphaColor FSelLineColor = 0xFF41C7D6u;
    TAlphaColor FTabLineColor = 0xFF41C7D6u;
    TAlphaColor FBottomLineColor = 0xFF41C7D6u;
    bool FTabLineVisible = false;
    TAlphaColor FSelColor = 0xFF41C7D6u;
    TAlphaColor FHoverColor = 0xFF2EADBCu;
    bool FBottomLineVisible = true;
    TAlphaColor FBorderColor = 0xFF606060u;
    TAlphaColor FColor = 0xFFF0F0F0u;
    TAlphaColor FTextColor = 0xFF1A1A1Au;
    bool FIsShowAllItems = true;
    qreal FItemWidth = 120;
    bool FMonospaced = true;
    TTabBarDirection FDirection = TTabBarDirection::DrTop;
    QList<TItemData> FDataProvider;
    TUXSpeedButton* FMenuButton = nullptr;
    TUXSpeedButton* FLeftBtn = nullptr;
    TUXSpeedButton* FRightBtn = nullptr;
    int FStartIndex = 0;
    TAlphaColor FItemOverColor = 0xFFEEEEEEu;
    TAlphaColor FBackgroundColor = 0xFFF0F0F0u;
    QPointer<QMenu> FPopupMenu;
    QList<QImage> FIconItems;
    bool FIsIconOnly = false;
};
