#pragma once
// Switchable containers on one base: items of which one is selected and shown, switched
// in preview with an animation built as commands of the panel's own first interaction
// entry. The content panel's items are scroll areas, each showing a linked page; the
// image background is a panel that draws a picture file stretched over itself (the
// image carousel's items).

#include <QImage>
#include <QPointer>
#include <functional>

#include "components/InteractivePanels.h"
#include "components/containers/VantGroupExts.h"

class TVantScrollArea;

// Raised when the selected index changes.
using TSelectedIndexChangeEvent = std::function<void(int AOldIndex, int ANewIndex)>;

class TVantContentPanelBase : public TVantPanelGroupBase, public IVantContentPanel {
    Q_OBJECT
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(VantEnums::TStackPanelAniType AniType READ AniType WRITE SetAniType)

public:
    TVantContentPanelBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // ---- IVantContentPanel ----
    int SelectedIndex() const override { return FSelectedIndex; }
    // Ignores an index outside the items; otherwise selects that item, brings it to the
    // front and calls DoSelectedIndexChanged.
    void SetSelectedIndex(int AValue) override;
    QStringList ItemAliases() const override;
    // Brings the selection back into range.
    void Refresh() override;
    TVantComponent* SelectedItem() const override { return FSelectedItem; }

    // Stores the item and takes its index (−1 when it is none of the items).
    void SetSelectedItem(TVantComponent* AValue);
    void SetSelectedItemAlias(const QString& AValue);
    TStackPanelAniType AniType() const { return FAniType; }
    void SetAniType(TStackPanelAniType AValue) { FAniType = AValue; }
    int AniDuration() const { return FAniDuration; }
    void SetAniDuration(int AValue) { FAniDuration = AValue; }
    TRange* PlayInterval() { return &FPlayInterval; }
    void SetPlayInterval(TRange* AValue);
    TSelectedIndexChangeEvent OnSelectedIndexChange;

    // ---- the operations of the family ----
    // A child of that kind at (0, 0), without alias and undo.
    virtual TVantComponent* CreateItem(const QString& AKind);
    // Deletes the item (the selected one for nullptr) with one undo step.
    virtual void RemoveItem(TVantComponent* AItem);
    virtual void DoSelectedIndexChanged(int AIndex);
    virtual void AddNewItem() {}
    virtual void DeleteSelectedItem() {}
    // Builds the switch from item AOld to item ANew into the first interaction entry.
    virtual void PlaySwitchAnimation(int AOld, int ANew);
    // The item that leaves when ANew comes in: the one before it, the last one for 0.
    int LeavingIndex(int ANew) const;

    void SetColor(TAlphaColor AValue) override;
    void DoPreviewModeChanged(bool AValue) override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void ExecuteAssistActionKind(TVantComAssistActionKind AActionKind) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;

protected:
    void DoInitialize() override;
    void ChildDestroying(TVantComponent* AChild) override;
    // Raises OnAfterAssistActionKind with the page-changed flag.
    void AfterAssistAction(bool AIsPageChanged);
    TVantComponent* ItemAt(int AIndex) const;
    // The interval inside its range, or inside 0..PlayIntervalMax for a range read
    // without bounds.
    static float BoundedPlayInterval(const TRange& AInterval);
    static constexpr float PlayIntervalMax = 1000000;

    int FSelectedIndex = 0;
    QPointer<TVantComponent> FSelectedItem;
    TStackPanelAniType FAniType = spaNone;
    int FAniDuration = 200;
    TRange FPlayInterval{3000, 1000, 1000000, 500};
};

class TVantContentPanel : public TVantContentPanelBase, public IIncludePage {
    Q_OBJECT

public:
    TVantContentPanel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    static const QString& ItemCaptionPrefix();

    bool IsSwitchAllowed() const { return FSwitchAllowed; }
    // The selected item as a scroll area; nullptr when none.
    TVantScrollArea* SelectedArea() const;

    // ---- IIncludePage ----
    void SetLinktoChildren(TVantLink* ALink) override;
    void FitIncludedContent() override {}

    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void InitNewLink(TVantLink* ALink) override;
    void DoPreviewModeChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void InitInteractiveCmdsSupported() override;
    void GetInteractiveEventsSupported(TEventRecoList& AList) override;
    void doAfterInteractionFinish(bool AIsByTerminate) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    void doCreateNewComChildren() override;
    void DoSelectedIndexChanged(int AIndex) override;
    void AddNewItem() override;
    void DeleteSelectedItem() override;

protected:
    void DoInitialize() override;

private:
    // Outside preview: the selected area's prompt and alias follow the page's title (the
    // defaults once the page is gone).
    void UpdatePagePrompt(const QString& APageID);

    bool FSwitchAllowed = true;
};

class TVantImageBackground : public TVantPanelGroupBase {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    TVantImageBackground(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    const QString& URL() const { return FURL; }
    // A different text is stored and the picture read again at the next paint.
    void SetURL(const QString& AValue);
    bool IsLoaded() const { return FLoaded; }
    // The picture as the store of decoded pictures holds it for the last drawing (at least
    // the pixels the panel took on that device); null before the first paint.
    QImage Picture() const;
    // How often the file was read (tests count the reads over paints).
    int LoadCount() const { return FLoadCount; }

    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;

protected:
    void DoInitialize() override;

private:
    // Reads the picture's header (once for a text).
    void LoadPicture();

    QString FURL;
    // The picture's file and full size, and the pixels of it the last drawing took; the
    // pixels come from the store of decoded pictures whenever it is drawn.
    QString FPicturePath;
    QSize FPictureSize;
    QSize FShownNeed;
    bool FLoaded = false;
    int FLoadCount = 0;
};
