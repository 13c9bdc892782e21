#pragma once
// The pointy button, a button whose outline points left, right or both ways, with an
// optional icon of the icon library and an optional drop-down mark, and the subtitle, a
// one-line heading that sizes itself to its text.

#include <array>

#include "assets/VantIconAsset.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantPointyButton;

// The pointy button's direction choice, shown as the button's three outlines (left,
// both ways, right).
class TPointyTypeEnum : public TIconEnum {
    Q_OBJECT
    Q_PROPERTY(THoriAlign PointyType READ PointyType WRITE SetPointyType)
public:
    explicit TPointyTypeEnum(TVantPointyButton* AButton = nullptr);
    TVantPointyButton* PointyButton() const { return FPointyButton; }
    // HaLeft points left, HaCenter both ways, HaRight right.
    THoriAlign PointyType() const { return FPointyType; }
    void SetPointyType(THoriAlign AValue) { FPointyType = AValue; }
    // The icons: the button's outline pictures (none without a button).
    void SetIcons(const QList<QImage*>& AIcons) { FIcons = AIcons; }

private:
    TVantPointyButton* FPointyButton = nullptr;
    THoriAlign FPointyType = HaRight;
};

class TVantPointyButton : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TVantComStatus2 Status READ Status WRITE SetStatus)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TVantIconAsset* IconAsset READ IconAsset WRITE SetIconAsset)
    Q_PROPERTY(bool ShowMenu READ ShowMenu WRITE SetShowMenu)
    Q_PROPERTY(TPointyTypeEnum* Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(TAlphaColor IconColor READ IconColor WRITE SetIconColor)

public:
    TVantPointyButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantPointyButton() override;

    TVantIconAsset* IconAsset() { return &FIconAsset; }
    // Copies the icon (nullptr clears it), measures and drops the recoloured icon.
    void SetIconAsset(TVantIconAsset* AValue);
    bool HasIconBitmap() const { return !FIconAsset.IsEmpty() && !FIconAsset.GetBitmap().isNull(); }
    TAlphaColor IconColor() const { return FIconColor; }
    void SetIconColor(TAlphaColor AValue);
    TPointyTypeEnum* Direction() const { return FPointyEnum; }
    // Copies the choice's value and repaints.
    void SetDirection(TPointyTypeEnum* AValue);
    THoriAlign PointyType() const { return FPointyEnum->PointyType(); }
    void SetPointyType(THoriAlign AValue);
    bool ShowMenu() const { return FIsShowMenu; }
    // The mark's size follows the text size at the moment the mark is switched.
    void SetShowMenu(bool AValue);
    float ShowMenuSize() const { return FShowMenuSize; }
    float DefaultHeight() const { return FDefaultHeight; }

    // Where the drop-down mark, the icon and the text go at the current size (as drawn);
    // empty rectangles for what is not drawn.
    struct TPointyLayout {
        QRectF Menu;
        QRectF Icon;
        QRectF Text;
    };
    TPointyLayout Layout() const;
    // The recoloured icon as drawn (null until the next paint builds it).
    const QImage& DrawingIcon() const { return FDrawingIcon; }

    void PrepareCache() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    // The outline and the fill mask of the current direction.
    const TKindLookPicture& OutlinePicture() const;
    const TKindLookPicture& FillPicture() const;

    float FDefaultHeight = 24;
    TPointyTypeEnum* FPointyEnum = nullptr;
    bool FIsShowMenu = false;
    TVantIconAsset FIconAsset;
    QImage FDrawingIcon;
    float FShowMenuSize = 10;
    TAlphaColor FIconColor = 0xFF444444;
    // Outlines left, centre, right; their fill masks; the drop-down triangle.
    std::array<TKindLookPicture, 3> FOutlines;
    std::array<TKindLookPicture, 3> FFills;
    TKindLookPicture FMenuBmp;
    // The fill mask in the component's colour, and what it was made of.
    QImage FDrawingFill;
    TAlphaColor FDrawingFillColor = 0;
    int FDrawingFillIndex = -1;
};

class TVantSubtitle : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    void DoIsAutoSizeChanged(bool AValue) override;
    void DrawFace(QPainter& ACanvas) override;
    void LoadLookFromModel() override;
    void DoMeasureSize() override;
    void DoTextChanged(const QString& AText) override;
    // The heading "子标题".
    void SetDefaultText() override;

protected:
    void DoInitialize() override;
};
