#pragma once
// The check box and the radio button: a box or circle picture of the status (unchecked,
// checked, each also disabled) by the side of a caption. A check box toggles when it is
// pressed in preview and fires its own two interaction events.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

// The interaction events of the check box.
inline const QString EventCheckedChangeTrue = QStringLiteral("atCheckedChangeTrue");
inline const QString EventCheckedChangeFalse = QStringLiteral("atCheckedChangeFalse");

// The four status pictures (look pictures 0 to 3: normal, disabled, checked, checked and
// disabled) and the one that shows a status.
struct TKindStatusPictures {
    TKindLookPicture Normal;
    TKindLookPicture Disabled;
    TKindLookPicture Checked;
    TKindLookPicture CheckedDisabled;

    void Load(const TVantComModel* AModel);
    bool IsComplete() const;
    const QImage& ForStatus(TVantComStatus AStatus) const;
};

// Whether the status is one of the two disabled ones (the caption turns grey).
bool IsDisabledStatus(TVantComStatus AStatus);

class TVantCheckBox : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus CheckBoxStatus READ CheckBoxStatus WRITE SetCheckBoxStatus)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TVantComStatus CheckBoxStatus() const { return FStatus; }
    void SetCheckBoxStatus(TVantComStatus AValue);

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    // The size fits picture and caption whether auto size is on or off.
    void DoMeasureSize() override;
    // A cleared caption stays empty.
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    // The two check events only.
    void GetInteractiveEventsSupported(TEventRecoList& AList) override;
    // The basic events of a component.
    void GetEventsSupportedAsTarget(TEventRecoList& AList) override;
    // Toggles between checked and unchecked and fires the matching event; a disabled
    // check box does neither.
    void DoPreviewMouseDown() override;

protected:
    void DoInitialize() override;

private:
    TVantComStatus FStatus = MfSelected;
    TKindStatusPictures FBmps;
};

class TVantRadioButton : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TVantComStatus CheckBoxStatus READ CheckBoxStatus WRITE SetCheckBoxStatus)
    Q_PROPERTY(TVantRadioDirection RadioDirection READ RadioDirection WRITE SetRadioDirection)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    TVantComStatus CheckBoxStatus() const { return FStatus; }
    void SetCheckBoxStatus(TVantComStatus AValue);
    // Which side the circle is on.
    TVantRadioDirection RadioDirection() const { return FRadioDirection; }
    void SetRadioDirection(TVantRadioDirection AValue);

    void LoadLookFromModel() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    // The catalogue's name of the kind.
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TVantComStatus FStatus = MfSelected;
    TKindStatusPictures FBmps;
    // The picture of the current status; null until the pictures are loaded.
    QImage FBmpCurrent;
    // The edge of the circle's square.
    float FIconSize = 15;
    TVantRadioDirection FRadioDirection = rdRadioLeft;
};
