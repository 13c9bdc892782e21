#pragma once
// Popup panels: invisible interactive containers holding a content component and a
// full-page background. In preview another component's "Popup State Change" (or "Hover")
// command shows, hides or toggles the content with an effect the panel writes into its
// own first interaction entry under "atFire" before that entry starts. While open, a
// click closes the panel as its close mode says. Five kinds differ in the content they
// make: the popup panel and the hover panel (a content group), the alert window (an
// alert), the popup menu (a list or a menu) and the sliding drawer (a panel that slides
// in from a page edge).

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include "components/InteractivePanels.h"
#include "components/containers/VantGroupExts.h"
#include "interactions/VantInteractiveTypes.h"

class TInteractiveEntry;

// The group a popup panel shows and hides.
class TVantPopupPanelContent : public TVantCanEmptyGroup {
    Q_OBJECT

public:
    TVantPopupPanelContent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // Its visibility is the panel's commands' business.
    void DoSetIsShow(bool AValue) override;
    // The prompts of an empty content outside preview.
    void DrawFace(QPainter& ACanvas) override;

protected:
    void DoInitialize() override;
};

class TVantPopupPanelBase : public TVantInvisualInteractiveCom, public ICompositeCom, public virtual IVantPopupPanel {
    Q_OBJECT
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(bool IsShowBackground READ IsShowBackground WRITE SetIsShowBackground)
    Q_PROPERTY(bool IsBackgroundFade READ IsBackgroundFade WRITE SetIsBackgroundFade)
    Q_PROPERTY(VantInteractiveEnums::TPopupPanelAniType AniType READ AniType WRITE SetAniType)
    Q_PROPERTY(
        VantInteractiveEnums::TPopupPanelAniType_Mobile AniType_Mobile READ AniType_Mobile WRITE SetAniType_Mobile)
    Q_PROPERTY(VantInteractiveEnums::TAniInterpolationType AniInterpoationType READ AniInterpoationType WRITE
                   SetAniInterpoationType)
    Q_PROPERTY(VantEnums::TPopupPanelCloseByClickMode CloseByClickMode READ CloseByClickMode WRITE SetCloseByClickMode)
    Q_PROPERTY(TRange* DelayBeforePopup READ DelayBeforePopup WRITE SetDelayBeforePopup)
    Q_PROPERTY(TRange* AniDuration READ AniDuration WRITE SetAniDuration)

public:
    TVantPopupPanelBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantPopupPanelBase() override;

    bool CanBecomePopup() const override { return false; }
    bool CanBecomeMaster() const override { return false; }

    // ---- parts ----
    TVantComponent* Content() const { return FContent; }
    TVantComponent* Background() const { return FBackground; }
    // New children land in the content when it is a group.
    TVantGroup* GetContentPanel() override;

    // ---- properties ----
    void SetColor(TAlphaColor AValue) override;
    bool IsShowBackground() const { return FIsShowBackground; }
    // Showing gives the background the panel's colour with the saved alpha; hiding saves
    // the alpha and makes the background transparent.
    void SetIsShowBackground(bool AValue);
    bool IsBackgroundFade() const { return FIsBackgroundFade; }
    void SetIsBackgroundFade(bool AValue) { FIsBackgroundFade = AValue; }
    TPopupPanelAniType AniType() const { return FAniType; }
    void SetAniType(TPopupPanelAniType AValue);
    TPopupPanelAniType_Mobile AniType_Mobile() const { return FAniType_Mobile; }
    void SetAniType_Mobile(TPopupPanelAniType_Mobile AValue);
    TAniInterpolationType AniInterpoationType() const { return FAniInterpoationType; }
    // Also the "AniInterpolation" of the supported "Change Visibility", reported by name.
    void SetAniInterpoationType(TAniInterpolationType AValue);
    TPopupPanelCloseByClickMode CloseByClickMode() const { return FCloseByClickMode; }
    void SetCloseByClickMode(TPopupPanelCloseByClickMode AValue) { FCloseByClickMode = AValue; }
    // Stored and saved only: no key closes a panel.
    TPopupPanelCloseByKeyModes CloseByKeyModes() const { return FCloseByKeyModes; }
    void SetCloseByKeyModes(TPopupPanelCloseByKeyModes AValue) { FCloseByKeyModes = AValue; }
    TRange* DelayBeforePopup() { return &FDelayBeforePopup; }
    void SetDelayBeforePopup(TRange* AValue) { FDelayBeforePopup.CopyFrom(AValue); }
    TRange* AniDuration() { return &FAniDuration; }
    void SetAniDuration(TRange* AValue) { FAniDuration.CopyFrom(AValue); }
    bool IsToggled() const { return FToggled; }

    // ---- commands ----
    QVariant CurrentCmdParamValue() const { return FCurrentCmdParamValue; }
    // 0 shows, 1 hides, 2 toggles: rebuilds the first entry's "atFire" interaction.
    void SetCurrentCmdParamValue(const QVariant& AValue) override;
    // Fills the entry with the effect's commands on the content (AValue 0 shows).
    virtual void PlayPopupEffect(TInteractiveEntry* AEntry, int AValue);
    // What a click at a scene point does while the panel is open (the window-wide hook
    // hands it the presses).
    void ClickWhileOpen(const QPointF& AScenePoint);
    bool IsHooked() const { return FHooked; }

    // ---- overrides ----
    void Open() override;
    void Close() override;
    void DoEditingChanged(bool AValue) override;
    void DoPreviewModeChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void InitInteractiveCmdsSupported() override;
    void DoBeforeStartInteraction() override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void doAfterInteractionFinish(bool AIsByTerminate) override;
    void doCreateNewComChildren() override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;

protected:
    void DoInitialize() override;
    // Makes the kind's content; nullptr when the kind makes none.
    virtual TVantComponent* CreateContent() = 0;
    // A new child of that kind and alias inside the panel, placed at APos.
    TVantComponent* CreatePart(const QString& AKind, const QString& AAlias, const QPointF& APos);
    // The page's width and height (the root group's).
    QSizeF PageSize();
    // Places the content centred on the page.
    void CentreContent();
    // The content of the popup and hover panels: a clear, frameless, locked group of
    // 200×300 in the middle.
    TVantComponent* CreateClearContent();
    // Adds one command on the content for "atFire", run in sequence.
    class TInteractiveCommand* AddContentCmd(TInteractiveEntry* AEntry, const QString& ACmdName);
    // Animated: linear over AniDuration; else no animation over 200 ms.
    void SetCmdAni(TInteractiveCommand* ACmd, bool AAnimated) const;

    QPointer<TVantComponent> FContent;
    QPointer<TVantComponent> FBackground;
    bool FIsShowBackground = false;
    bool FIsBackgroundFade = false;
    TPopupPanelAniType FAniType = dnNone;
    TPopupPanelAniType_Mobile FAniType_Mobile = aniFade;
    TAniInterpolationType FAniInterpoationType = aiNone;
    TPopupPanelCloseByClickMode FCloseByClickMode = cmClickOutSizeArea;
    TPopupPanelCloseByKeyModes FCloseByKeyModes{kmEsc, kmEnter};
    TRange FDelayBeforePopup{0, 0, 1000000, 100};
    TRange FAniDuration{200, 0, 1000000, 100};
    QVariant FCurrentCmdParamValue;
    bool FToggled = false;
    // Whether the command being played opens the panel.
    bool FOpening = false;
    float FSavedBackgroundAlpha = 112;
    QRectF FContentSavedRect;
    bool FPreviewOffsetDone = false;
    QPointF FContentSavedPos;
    bool FContentMoved = false;
    bool FHooked = false;

private:
    void HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void Hook();
    void Unhook();
    // Sets the value 1 and starts the entry.
    void CloseByCommand();
    // Whether any component of the page has an "atClick" interaction targeting this panel
    // at or above ACom.
    bool IsToggledByClickOn(TVantComponent* ACom) const;
};

class TVantPopupPanel : public TVantPopupPanelBase {
    Q_OBJECT
public:
    using TVantPopupPanelBase::TVantPopupPanelBase;

protected:
    TVantComponent* CreateContent() override;
};

class TVantHoverPanel : public TVantPopupPanelBase, public IVantHoverPanel {
    Q_OBJECT
public:
    using TVantPopupPanelBase::TVantPopupPanelBase;

    // Offers "Hover" instead of "Popup State Change".
    void InitInteractiveCmdsSupported() override;
    // The hover event off phone and pad.
    void GetEventsSupportedAsTarget(TEventRecoList& AList) override;

protected:
    TVantComponent* CreateContent() override;
};

class TVantAlertWindow : public TVantPopupPanelBase {
    Q_OBJECT
public:
    using TVantPopupPanelBase::TVantPopupPanelBase;

protected:
    void DoInitialize() override;
    TVantComponent* CreateContent() override;
};

class TVantPopupMenu : public TVantPopupPanelBase {
    Q_OBJECT
public:
    using TVantPopupPanelBase::TVantPopupPanelBase;

protected:
    void DoInitialize() override;
    TVantComponent* CreateContent() override;
};

class TVantSlidingDrawer : public TVantPopupPanelBase {
    Q_OBJECT
    Q_PROPERTY(
        VantEnums::TDrawerSlideDirecton DrawerSlideDirection READ DrawerSlideDirection WRITE SetDrawerSlideDirection)

public:
    using TVantPopupPanelBase::TVantPopupPanelBase;

    TDrawerSlideDirecton DrawerSlideDirection() const { return FDrawerSlideDirection; }
    void SetDrawerSlideDirection(TDrawerSlideDirecton AValue) { FDrawerSlideDirection = AValue; }

    void Open() override;
    void PlayPopupEffect(TInteractiveEntry* AEntry, int AValue) override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;

protected:
    void DoInitialize() override;
    // Raises off phone and pad.
    TVantComponent* CreateContent() override;

private:
    TDrawerSlideDirecton FDrawerSlideDirection = sdLeft;
};
