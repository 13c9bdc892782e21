#pragma once
// The two kinds that show an icon of the icon library with more around it: the icon
// button (the icon centred on a round, square or rounded-square button) and the icon
// label (the icon with a caption below, left or right of it; the label always takes the
// size of icon and caption). Both hold their own copy of the icon, paint it in one
// colour, turn it by quarter turns and mirror it; without an icon a stand-by picture
// shows.

#include <QPen>

#include "assets/VantIconAsset.h"
#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

namespace VantIconKindEnums {
Q_NAMESPACE
// The icon button's shape.
enum TVantIconButtonStyle { ISCircle, ISRectangle, ISRoundRectangle };
Q_ENUM_NS(TVantIconButtonStyle)
// Where the icon label's caption stands.
enum TVantIconLabelDirection { MiTextBottom, MiTextLeft, MiTextRight };
Q_ENUM_NS(TVantIconLabelDirection)
} // namespace VantIconKindEnums
using namespace VantIconKindEnums;

// The icon, its turn and mirrors, and the picture drawn from them, shared by both kinds.
class TKindIconPicture {
public:
    TVantIconAsset Asset;
    TRotationAngle RotationAngle = TdZero;
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    // The icon's picture (or, without an icon, the stand-by picture) in one colour,
    // turned and mirrored; null until Prepare makes it.
    QImage Drawing;

    // Makes Drawing when it is missing.
    void Prepare(const QImage& AStandBy, TAlphaColor AColor);
    void Drop() { Drawing = QImage(); }
    // Copies the icon (nullptr clears it); the turn goes back to none.
    void SetAsset(const TVantIconAsset* AValue);
    // Each stores a changed value, drops the drawing and answers whether it changed.
    bool SetRotation(TRotationAngle AValue);
    bool SetFlipHorizontal(bool AValue);
    bool SetFlipVertical(bool AValue);
};

class TVantIconButton : public TVantComponent, public IIconSizeRange {
    Q_OBJECT
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TVantIconButtonStyle RectangleBorderMode READ RectangleBorderMode WRITE SetRectangleBorderMode)
    Q_PROPERTY(TAlphaColor IconColor READ IconColor WRITE SetIconColor)
    Q_PROPERTY(TVantIconAsset* IconAsset READ IconAsset WRITE SetIconAsset)
    Q_PROPERTY(TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)

public:
    TVantIconButton(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    TRange* IconSize() { return &FIconSize; }
    // Copies the range; the button becomes a square of that edge.
    void SetIconSize(TRange* AValue);
    TVantIconButtonStyle RectangleBorderMode() const { return FStyle; }
    void SetRectangleBorderMode(TVantIconButtonStyle AValue);
    TAlphaColor IconColor() const { return FIconColor; }
    void SetIconColor(TAlphaColor AValue);
    // The button's own copy of its icon; empty (no id) without an icon.
    TVantIconAsset* IconAsset() { return &FIcon.Asset; }
    // Copies the icon (nullptr clears it); the turn goes back to none.
    void SetIconAsset(TVantIconAsset* AValue);
    TRotationAngle RotationAngle() const { return FIcon.RotationAngle; }
    void SetRotationAngle(TRotationAngle AValue);
    bool FlipHorizontal() const { return FIcon.FlipHorizontal; }
    void SetFlipHorizontal(bool AValue);
    bool FlipVertical() const { return FIcon.FlipVertical; }
    void SetFlipVertical(bool AValue);
    // Drops the outline picture.
    void SetBorderColor(TAlphaColor AValue) override;
    // The icon as drawn (built before the next paint).
    const QImage& DrawingIcon() const { return FIcon.Drawing; }
    // The wireframe outline: its pen (thickness by width) and its corner radius.
    QPen WireframeBorderPen() const;
    qreal WireframeBorderRadius() const;

    QString GetRangeStrings() override { return IconSizeRangeStrings; }

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoBorderVisibleChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoDoubleClickBySel() override;
    bool DoExecuteReturn() override;

protected:
    void DoInitialize() override;

private:
    TRange FIconSize{24, 8, 64, 4};
    TVantIconButtonStyle FStyle = ISCircle;
    TAlphaColor FIconColor = 0xFF444444;
    TKindIconPicture FIcon;
    // "Circle.png", "rectangleUp.png", "roundRectangle.png" and "gt.png".
    TKindLookPicture FStylePictures[3];
    TKindLookPicture FDefaultIconBmp;
    // The outline of the current shape in the border colour; null until PrepareCache.
    QImage FDrawingBorderBmp;
};

class TVantIconLabel : public TVantStyleTextComponent, public IIconSizeRange {
    Q_OBJECT
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(TVantIconLabelDirection TextDirection READ TextDirection WRITE SetTextDirection)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(TVantIconAsset* IconAsset READ IconAsset WRITE SetIconAsset)
    Q_PROPERTY(TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)

public:
    TVantIconLabel(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    TRange* IconSize() { return &FIconSize; }
    // Copies the range and measures again.
    void SetIconSize(TRange* AValue);
    TVantIconLabelDirection TextDirection() const { return FDirection; }
    void SetTextDirection(TVantIconLabelDirection AValue);
    TVantIconAsset* IconAsset() { return &FIcon.Asset; }
    void SetIconAsset(TVantIconAsset* AValue);
    TRotationAngle RotationAngle() const { return FIcon.RotationAngle; }
    void SetRotationAngle(TRotationAngle AValue);
    bool FlipHorizontal() const { return FIcon.FlipHorizontal; }
    void SetFlipHorizontal(bool AValue);
    bool FlipVertical() const { return FIcon.FlipVertical; }
    void SetFlipVertical(bool AValue);
    // The icon's colour is the component's colour.
    void SetColor(TAlphaColor AValue) override;
    const QImage& DrawingIcon() const { return FIcon.Drawing; }
    // Where the icon square and the caption go, by the caption's side.
    QRectF IconRect() const;
    QRectF CaptionRect() const;
    // The icon itself: the icon square, or its middle 80 percent inside the frame.
    QRectF IconDrawRect() const;

    QString GetRangeStrings() override { return IconSizeRangeStrings; }

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    // Fits the size to icon and caption, with or without auto size.
    void DoMeasureSize() override;
    void UpdateInspectorProps() override;
    void SetDefaultText() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;

protected:
    void DoInitialize() override;

private:
    TRange FIconSize{60, 8, 64, 4};
    TVantIconLabelDirection FDirection = MiTextBottom;
    TKindIconPicture FIcon;
    // "Empty.png": the frame behind the icon and the stand-by icon.
    TKindLookPicture FDefaultBmp;
};
