#pragma once
// The inspector of the main window: three tabs ("属性" properties, "布局" layout, "链接"
// links) over their panels, or, while nothing on the page's top level is selected, the
// page's own properties. The Properties tab holds the one-line position-and-size panel
// over the grouped panel of the other properties; the Layout tab the layout panel; the
// Links tab the page-change animation picker and the link settings.

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "controls/animate/AniSelector.h"
#include "editor/inspector/VantPropertyBuilder.h"
#include "foundation/core/VantTypes.h"

class TCommonPropertyPanel;
class TFrame_PageProperty;
class TLayoutPanel;
class TLinkPropertyPanel;
class TSizePosPropertyPanel;
class TUxTabButtonBar;
class TVantComponent;
class TVantPage;
class TVantPageWorker;

using TAniSelectedChangeEvent = std::function<void(QObject* Sender, TAniSelectorItem* AItem)>;

// The Links tab: the animation picker over the link settings.
class TLinkContainer : public QScrollArea {
    Q_OBJECT
public:
    explicit TLinkContainer(QWidget* AOwner = nullptr);

    TLinkPropertyPanel* LinkPropPanel() const { return FLinkPropPanel; }
    TAniSelector* AniSelector() const { return FAniSelector; }
    bool IsMobilePlatForm() const { return FIsMobilePlatForm; }
    // Mobile: all eleven animations, 80 high; otherwise only "none", (almost) no height.
    void SetIsMobilePlatForm(bool AValue);
    void ActiveLinkPropPanel(const QList<TVantComponent*>& AComs);
    // One component: the picker shows its links' animation (no change event).
    void ActiveTargetLinkPanel(TVantPage* APage, const QList<TVantPage*>& APages, const QList<TVantComponent*>& AComs);
    void Clear();
    void SetPropEnable(const QString& APropName, bool AEnabled);
    void SetPropVisible(const QString& APropName, bool AVisible);
    void UpdateProperties(const QStringList& APropNames);
    // The hint of an animation's tile.
    static QString HintOf(TVantLinkAnimateType AType);

    TVantPropertyChangeEvent OnPropertyChange;
    TAniSelectedChangeEvent OnAniSelectedChange;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Relayout();

    QWidget* FContent;
    TAniSelector* FAniSelector;
    TLinkPropertyPanel* FLinkPropPanel;
    bool FIsMobilePlatForm = false;
    bool FSettingAniType = false;
};

// The page's own properties.
class TPagePropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPagePropertyPanel(QWidget* AOwner = nullptr);
    TFrame_PageProperty* Content() const { return FContent; }
    TVantPage* Page() const { return FPage; }
    void SetPage(TVantPage* APage);
    void SetOnApply(TApplyPagePropertiesEvent AHandler);
    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(float AScale);

protected:
    void hideEvent(QHideEvent* AEvent) override;

private:
    TFrame_PageProperty* FContent;
    TVantPage* FPage = nullptr;
};

class TVantPropPanelContainer : public QWidget {
    Q_OBJECT
public:
    explicit TVantPropPanelContainer(QWidget* AOwner = nullptr);
    ~TVantPropPanelContainer() override;

    // The selection's properties (nothing for an empty list).
    void LoadProperties(TVantPage* ACurrentPage, const QList<TVantPage*>& APages, const QList<TVantComponent*>& AComs);
    // The page's own properties instead of the tabs.
    void LoadPageProperties(TVantPage* APage);
    void ShowPanel(TVantPanelType APanelType, bool AChangeBar);
    void CleanPropInspector();
    void Active();
    void DeActive();
    void SetPropEnable(const QString& APropName, bool AEnabled);
    void SetPropVisible(const QString& APropName, bool AVisible);
    void UpdateProperties(const QStringList& APropNames);
    void SetPageWorker(TVantPageWorker* AWorker);
    TVantPageWorker* PageWorker() const { return FPageWorker; }
    void SetOnPropPanelValueChangeEvents(const TVantPropertyChangeEvent& AHandler);
    void SetOnDeactiveShortCutEvents(const std::function<void(QObject*, bool)>& AHandler);
    // Enter committed a value typed into the inspector.
    void SetOnReturnToPageEvents(const std::function<void()>& AHandler);
    void SetOnPagePropApplyChange(TApplyPagePropertiesEvent AHandler);

    QWidget* HeadContainer() const { return FHeadContainer; }
    TUxTabButtonBar* SwitchBar() const { return FSwitchBar; }
    QWidget* PropLayout() const { return FPropLayout; }
    QScrollArea* PropPanelScrollBox() const { return FPropPanelScrollBox; }
    QScrollArea* LayouPanelScrollbox() const { return FLayouPanelScrollbox; }
    TLinkContainer* LinkContainer() const { return FLinkContainer; }
    TLayoutPanel* LayoutPanel() const { return FLayoutPanel; }
    TCommonPropertyPanel* PropertyPanel() const { return FPropertyPanel; }
    TSizePosPropertyPanel* SizePosPropPanel() const { return FSizePosPropPanel; }
    // nullptr until the page's properties are first shown.
    TPagePropertyPanel* PagePropertyPanel() const { return FPagePropertyPanel; }
    TVantPanelType ShownPanelType() const { return FPanelType; }

    TApplyPagePropertiesEvent OnPagePropApplyChange;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ShowTabBar();
    void HideTabBar();
    void FitPropertyPanel();
    void UpdateLayoutSizing(const QList<TVantComponent*>& AComs);

    QWidget* FHeadContainer = nullptr;
    TUxTabButtonBar* FSwitchBar = nullptr;
    QWidget* FPropLayout = nullptr;
    QScrollArea* FPropPanelScrollBox = nullptr;
    QWidget* FPropPanelHost = nullptr;
    QScrollArea* FLayouPanelScrollbox = nullptr;
    TLinkContainer* FLinkContainer = nullptr;
    TLayoutPanel* FLayoutPanel = nullptr;
    TCommonPropertyPanel* FPropertyPanel = nullptr;
    TSizePosPropertyPanel* FSizePosPropPanel = nullptr;
    TPagePropertyPanel* FPagePropertyPanel = nullptr;
    QPointer<TVantPageWorker> FPageWorker;
    TVantPanelType FPanelType = PtProperty;
};
