#pragma once
// The push button: a fill, a frame (the look picture in the sketch look, a stroke with
// rounded corners in the wireframe look), an optional icon in front of its caption and
// three visual states.

#include "assets/VantIconAsset.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantButton : public TVantStyleTextComponent, public IIconSizeRange {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TButtonStatus ButtonStatus READ ButtonStatus WRITE SetButtonStatus)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(TVantIconAsset* IconAsset READ IconAsset WRITE SetIconAsset)
    Q_PROPERTY(TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(TAlphaColor IconColor READ IconColor WRITE SetIconColor)
    Q_PROPERTY(TRange* Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TRange* Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(bool IsAutoTextColor READ IsAutoTextColor WRITE SetIsAutoTextColor)

public:
    TVantButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    TButtonStatus ButtonStatus() const { return FButtonStatus; }
    void SetButtonStatus(TButtonStatus AValue);
    TRange* IconSize() { return &FIconSize; }
    void SetIconSize(TRange* AValue);
    // The button's own copy of its icon; empty (no id) without an icon.
    TVantIconAsset* IconAsset() { return &FIconAsset; }
    // Copies the icon (nullptr clears it).
    void SetIconAsset(TVantIconAsset* AValue);
    bool HasIcon() const { return !FIconAsset.IsEmpty(); }
    TRotationAngle RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(TRotationAngle AValue);
    TAlphaColor IconColor() const { return FIconColor; }
    void SetIconColor(TAlphaColor AValue);
    TRange* Radius() { return &FRadius; }
    void SetRadius(TRange* AValue);
    TRange* Thickness() { return &FThickness; }
    void SetThickness(TRange* AValue);
    bool IsAutoTextColor() const { return FIsAutoTextColor; }
    void SetIsAutoTextColor(bool AValue);
    // The colour of the frame: the sketch picture's colour and the wireframe stroke's.
    void SetBorderColor(TAlphaColor AValue) override;
    // Width of icon, gap and caption together, as last measured.
    float ContentWidth() const { return FContentWidth; }

    QString GetRangeStrings() override { return IconSizeRangeStrings; }

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoMeasureSize() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void SetDefaultText() override;
    // A caption the user deleted stays deleted.
    void ResetText() override { FText.clear(); }
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FBgBmp;
    // FBgBmp in the colour of the state; null until PrepareCache builds it.
    QImage FDrawingBgBmp;
    // The icon's picture in IconColor, turned by RotationAngle; null until built.
    QImage FIcon;
    TVantComponentSkinType FLook = McNone;
    TButtonStatus FButtonStatus = BsNormal;
    TRange FIconSize{20, 8, 64, 4};
    TVantIconAsset FIconAsset;
    TRotationAngle FRotationAngle = TdZero;
    TAlphaColor FIconColor = 0xFF000000;
    float FContentWidth = 0;
    TRange FRadius{0, 0, 50, 4};
    QPen FBorderStroke;
    TRange FThickness{1, 1, 5, 1};
    bool FIsAutoTextColor = true;
};
