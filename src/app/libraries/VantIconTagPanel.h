#pragma once
// The tags of the icon group above the icon list: a wrapping row of small labelled boxes
// ("所有", "最近使用", then one per tag name, highest priority first). A box ticked makes its
// tag the group's current tag. The panel grows row by row up to a height limit; the tags
// that do not fit go into the menu of a "more" button at the end of the last row.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QMenu;
class TUXSpeedButton;
class TVantIconAssetLibGroup;
class TVantIconTagSource;

class TVantIconTag : public QWidget {
    Q_OBJECT
public:
    static constexpr quint32 KCheckedColor = 0xFFC0C0C0u;

    explicit TVantIconTag(QWidget* AParent = nullptr);

    // The tag shown (not owned). A tag takes its title as text and a width of the text's
    // width plus 12, plus 1.
    TVantIconTagSource* TagSource() const { return FTagSource; }
    void SetTagSource(TVantIconTagSource* AValue);
    const QString& Text() const { return FText; }
    bool IsChecked() const { return FIsChecked; }
    // Becoming ticked tells OnCheckChange.
    void SetIsChecked(bool AValue);
    std::function<void(TVantIconTag* ASender)> OnCheckChange;

    // The width a box gives a text: the whole part of (its width + 12), plus 1.
    static int BoxWidthOf(const QString& AText);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TVantIconTagSource* FTagSource = nullptr;
    QString FText;
    bool FIsChecked = false;
};

class TVantIconTagPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int KMoreButtonWidth = 18;
    static constexpr int KMoreButtonHeight = 20;

    explicit TVantIconTagPanel(QWidget* AParent = nullptr);
    ~TVantIconTagPanel() override;

    TVantIconAssetLibGroup* IconGroup() const { return FIconGroup; }
    // Lays the panel out for the group's tags and ticks the box of its "所有" tag.
    void SetIconGroup(TVantIconAssetLibGroup* AValue);
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int AValue);
    // The bottom margin under the last row (0 at creation).
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int AValue) { FBottomMargin = AValue; }
    int MeasureHeight() const { return FMeasureHeight; }
    const QString& CurrentTagTitle() const { return FCurrentTagTitle; }

    // The boxes on the panel, in order.
    const QList<TVantIconTag*>& Tags() const { return FTagList; }
    // The "more" button (nullptr until first needed) and its menu.
    TUXSpeedButton* MoreButton() const { return FSpeedButton; }
    QMenu* MoreMenu() const { return FMoreMenu; }

    // Lays the boxes out again (nothing without a group).
    void DoLayout();

    // Another tag was chosen; the panel's height was set anew.
    std::function<void(TVantIconTagPanel* ASender)> OnTagChange;
    std::function<void(TVantIconTagPanel* ASender)> OnMeasureChange;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    // The tags offered, in order: the group's show list (nullptr without a group).
    virtual const QList<TVantIconTagSource*>* ShowTags() const;

private:
    void ClearTags();
    void TagCheckChange(TVantIconTag* ATag);
    void MoreMenuItemClicked(int AIndex);
    void MakeTagCurrent(TVantIconTagSource* ASource);
    void ShowMoreMenu();

    TVantIconAssetLibGroup* FIconGroup = nullptr;
    int FVertInterval = 6;
    int FHoriInterval = 4;
    QList<TVantIconTag*> FTagList;
    QString FCurrentTagTitle;
    TUXSpeedButton* FSpeedButton = nullptr;
    QPointer<QMenu> FMoreMenu;
    // The tags of the more menu's items, in order.
    QList<TVantIconTagSource*> FMoreSources;
    int FMeasureHeight = 0;
    int FMaxHeight = 140;
    int FBottomMargin = 0;
    bool FInLayout = false;
};
