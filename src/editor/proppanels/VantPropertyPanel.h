#pragma once
// The inspector's property panels. TVantPropPanelBase lists the properties of the selected
// components with its own builder, one row (TPropLayout: title, editor) per property,
// either grouped into one accordion item per category, stacked top to bottom, or placed
// left to right. The three panels: TCommonPropertyPanel (every property but position,
// size and links, grouped; its rows of per-state properties get a TStateButton that
// opens the per-state popup), TSizePosPropertyPanel (X, Y, width, height in one line) and
// TLinkPropertyPanel (the link settings).
//
// Whether each category is open or shut is remembered per kind of component in the
// settings section "propPanelCategoryExpandState".

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "editor/inspector/VantPropertyBuilder.h"
#include "editor/proppanels/UxAccordion.h"
#include "foundation/forms/UXSpeedButton.h"

class QLabel;
class TClockTimer;
class TVantComponent;

// The state button between a row's title and its editor: its flag shows whether the
// component has a per-state value for the property.
class TStateButton : public TUXSpeedButton {
    Q_OBJECT
public:
    explicit TStateButton(QWidget* AOwner = nullptr);
    TVantPropObject* PropObject = nullptr;
    QPointer<TVantComponent> SourceCom;
    // "state_flag" when the component has any state entry for the property, else
    // "state_flag_grey".
    void RefreshFlag();
    // The picture shown now ("state_flag" or "state_flag_grey"; empty before a refresh).
    const QString& FlagName() const { return FFlagName; }

private:
    QString FFlagName;
};

class TVantPropPanelBase : public TUxAccordion {
    Q_OBJECT
public:
    explicit TVantPropPanelBase(QWidget* AOwner = nullptr);
    ~TVantPropPanelBase() override;

    static constexpr const char* KExpandStateSection = "propPanelCategoryExpandState";

    // Lists the components' properties (nothing while the builder sends a text).
    virtual void LoadProperties(const QList<TVantComponent*>& AComs);
    // Empties the panel (nothing while the builder sends a text).
    void ClearPropInspector();
    // Refreshes the named editors from the first component; sends nothing.
    void UpdateProperties(const QStringList& APropNames);
    void SetPropEnable(const QString& APropName, bool AEnabled);
    // False for an unknown name or an unchanged visibility.
    bool SetPropVisible(const QString& APropName, bool AVisible);
    TDirection LayoutMode() const { return FLayoutMode; }
    void SetLayoutMode(TDirection AValue) { FLayoutMode = AValue; }

    TPropertyValueBuidler* Builder() const { return FBuilder.get(); }
    bool IsCleanPropInspector() const { return FIsCleanPropInspector; }
    bool IsUseGroup() const { return FIsUseGroup; }
    int PropTitleWidth() const { return FPropTitleWidth; }
    int PropItemWidth() const { return FPropItemWidth; }
    int PropItemHeight() const { return FPropItemHeight; }
    // The row of a listed property (nullptr when none).
    TPropLayout* RowOf(const QString& APropName) const;
    TVantPropObject* PropObjectOf(const QString& APropName) const;
    // The rows in their order.
    QList<TPropLayout*> Rows() const;
    // The accordion item of a category (nullptr when none).
    TUxAccordionItem* ItemOf(const QString& AID) const;

    TNotifyEvent OnLoadFinished;

protected:
    virtual void CreatePropTitle(TVantComponent* ACom, TVantPropObject* AObject, TPropLayout* ARow);
    // Whether a row gets a state button.
    bool HasStateButton(TVantComponent* ACom, const TVantPropObject* AObject) const;
    // The settings key of an item for the selection's kind.
    QString ExpandStateKey(const QString& AItemID, const QString& ATypeID) const;
    void ArrangeRows();
    // Rows stacked top to bottom take the panel's new width: a panel loaded while hidden
    // (the link tab before it is first shown) gets its width only afterwards.
    void resizeEvent(QResizeEvent* AEvent) override;

    bool FIsUseGroup = false;
    int FPropTitleWidth = 106;
    int FPropItemWidth = 100;
    int FPropItemHeight = 22;

private:
    void BuildRow(TVantPropObject* AObject);
    void RefreshEditor(TVantPropObject* AObject);
    void StartRepaint();

    std::unique_ptr<TPropertyValueBuidler> FBuilder;
    TDirection FLayoutMode = SmVert;
    bool FIsCleanPropInspector = true;
    TClockTimer* FRepaintTimer = nullptr;
    QList<QPointer<TPropLayout>> FRows;
};

class TCommonPropertyPanel : public TVantPropPanelBase {
    Q_OBJECT
public:
    explicit TCommonPropertyPanel(QWidget* AOwner = nullptr);
    // The state button of a listed property (nullptr when it has none).
    TStateButton* StateButtonOf(const QString& APropName) const;

protected:
    void CreatePropTitle(TVantComponent* ACom, TVantPropObject* AObject, TPropLayout* ARow) override;
};

class TSizePosPropertyPanel : public TVantPropPanelBase {
    Q_OBJECT
public:
    explicit TSizePosPropertyPanel(QWidget* AOwner = nullptr);
};

class TLinkPropertyPanel : public TVantPropPanelBase {
    Q_OBJECT
public:
    explicit TLinkPropertyPanel(QWidget* AOwner = nullptr);
};
