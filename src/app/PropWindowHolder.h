#pragma once
// The property window's content at the bottom of the project panel, until the inspector
// container takes its place: the page's own properties while nothing on the page's top
// level is selected (LoadPageProperties), the layout panel for a selection (LoadProperties:
// the stacking order always, alignment and sizing from two components on), nothing while
// a group is edited (DeActive). The container takes over both panels with the same calls.

#include <QList>
#include <QWidget>

#include "foundation/core/VantTypes.h"

class QScrollArea;
class QStackedWidget;
class TFrame_PageProperty;
class TLayoutPanel;
class TVantComponent;
class TVantPage;

class TPropWindowHolder : public QWidget {
    Q_OBJECT
public:
    explicit TPropWindowHolder(QWidget* AOwner = nullptr);

    TFrame_PageProperty* PagePropertyPanel() const { return FPagePanel; }
    TLayoutPanel* LayoutPanel() const { return FLayoutPanel; }
    // Which panel shows (nullptr while inactive).
    QWidget* ShownPanel() const;

    // The page panel shows the page.
    void LoadPageProperties(TVantPage* APage);
    // The layout panel for the selection: one component shows only the stacking order;
    // from two on alignment and sizing too, each sizing row enabled while every component
    // may change that size. Nothing for an empty list.
    void LoadProperties(const QList<TVantComponent*>& AComs);
    // Nothing shown; the page panel forgets its page.
    void DeActive();

    // The page panel's apply.
    void SetOnPagePropApplyChange(TApplyPagePropertiesEvent AHandler);

private:
    QStackedWidget* FStack = nullptr;
    QWidget* FEmpty = nullptr;
    TFrame_PageProperty* FPagePanel = nullptr;
    QScrollArea* FLayoutScroll = nullptr;
    TLayoutPanel* FLayoutPanel = nullptr;
};
