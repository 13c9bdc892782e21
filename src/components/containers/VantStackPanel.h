#pragma once
// The stack panel: equally sized sub-panels (scroll views) stacked on top of each other,
// one shown at a time. In the editor the assist toolbar adds, deletes and reorders them
// and editing the stack panel edits the shown one; in preview another component's
// "Switch Stack Panel" command shows another sub-panel with one of four animations, which
// the panel builds as commands of its own first interaction entry.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>

#include "components/InteractivePanels.h"
#include "components/containers/VantGroupExts.h"

class TVantScrollView;

class TVantStackPanel : public TVantPanelGroupBase, public ICompositeCom, public IVantStackPanel {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int ItemCount READ ItemCount WRITE SetItemCount)
    Q_PROPERTY(VantEnums::TStackPanelAniType AniType READ AniType WRITE SetAniType)

public:
    TVantStackPanel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    bool CanBecomePopup() const override { return false; }
    bool CanBecomeMaster() const override { return true; }

    // ---- sub-panels ----
    int ItemIndex() const override { return FItemIndex; }
    // Shows the sub-panel at that index (on top of the others); an index naming no
    // sub-panel changes nothing. The index-changed hook runs in every other case.
    void SetItemIndex(int AValue) override;
    int ItemCount() const override { return FItemCount; }
    // Lower only lowers the count; higher appends sub-panels until it is made up.
    void SetItemCount(int AValue) override;
    QStringList ChildTags() const override;
    // The sub-panel at ItemIndex; nullptr when none.
    TVantGroup* VisibleItem() const override;
    // The sub-panel at that index; nullptr when none.
    TVantGroup* GetItem(int AIndex) const;
    // Adds a sub-panel that fills the panel, shows it and returns it.
    virtual TVantScrollView* AppendItem();
    // Moves the shown sub-panel to that index (an undoable order change); it stays shown.
    void MoveToIndex(int AIndex);
    void ToFrontward() { MoveToIndex(FItemIndex + 1); }
    void ToBackward() { MoveToIndex(FItemIndex - 1); }
    // Deletes the shown sub-panel (whatever index RemoveItemByIndex is given); a panel
    // left empty gets a fresh one.
    void RemoveCurrentItem();
    void RemoveItemByIndex(int AIndex);

    // ---- switching ----
    TStackPanelAniType AniType() const { return FAniType; }
    void SetAniType(TStackPanelAniType AValue) { FAniType = AValue; }
    QVariant CurrentCmdParamValue() const { return FCurrentCmdParamValue; }
    // Stores the target index and builds the switch to it into the first entry.
    void SetCurrentCmdParamValue(const QVariant& AValue) override;
    // Told in preview whenever ItemIndex is applied.
    TComNotifyEvent OnPreviewItemIndexChange;

    // ---- links naming the sub-panels ----
    TVantComponent* RelationCom() const { return FRelationCom; }
    // With a component: as many sub-panels as it has links, each captioned by its link.
    void SetRelationCom(TVantComponent* AValue);

    // ---- link-drag preview ----
    void BeginWhenSnifferLinkTarget() override;
    void PreviewWithLinkDrag(int AIndex) override;
    void StopPreviewWithLinkDrag() override;
    void EndWhenSnifferLinkTarget() override;
    bool IsSniffing() const { return FIsSniffing; }
    // One 24 x 24 tile per sub-panel, left to right from (10, 10), 10 apart, wrapping
    // at the panel's width.
    QList<QRectF> ChildLaySniffRects() const override;

    // ---- overrides ----
    void SetWidth(float AValue) override;
    void SetHeight(float AValue) override;
    void SetColor(TAlphaColor AValue) override;
    void SetBorderColor(TAlphaColor AValue) override;
    void DoBorderVisibleChanged(bool AValue) override;
    void DoPreviewModeChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void InitInteractiveCmdsSupported() override;
    void DoBeforeStartInteraction() override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void ExecuteAssistActionKind(TVantComAssistActionKind AActionKind) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    TVantComponent* DoFindTopInteractiveTargetCom(TVantComponent* ASelCom, const QPointF& AAbsolutePos) override;
    TVantGroup* GetChildGroupIfIgnoreSelfEdit() const override;
    void doCreateNewComChildren() override;

protected:
    void DoInitialize() override;
    // Builds the switch to the sub-panel whose index is the value.
    virtual void PlaySwitchToItem(const QVariant& AValue);
    // After ItemIndex was applied: tells OnPreviewItemIndexChange in preview.
    virtual void DoItemIndexChanged(int AIndex);
    // Raises OnAfterAssistActionKind with the page-changed flag.
    void AfterAssistAction(bool AIsPageChanged);
    // Puts the sub-panel at the index on top of the others.
    void RaiseItem(int AIndex);
    void ChildDestroying(TVantComponent* AChild) override;

    int FItemIndex = 0;
    int FItemCount = 0;
    TStackPanelAniType FAniType = spaNone;
    QVariant FCurrentCmdParamValue{0};
    QPointer<TVantComponent> FRelationCom;
    bool FIsAdding = false;
    bool FIsSniffing = false;
    int FSniffOldIndex = 0;
};
