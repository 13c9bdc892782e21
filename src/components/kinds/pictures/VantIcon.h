#pragma once
// The icon: one icon of the icon library as a square, painted in the component's colour,
// turned by quarter turns and mirrored. Until an icon is chosen the catalogue's
// placeholder picture shows; once one has been shown the placeholder never returns.

#include "assets/VantIconAsset.h"
#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantIcon : public TVantComponent, public IIconSizeRange {
    Q_OBJECT
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    Q_PROPERTY(TVantIconAsset* IconAsset READ IconAsset WRITE SetIconAsset)
    Q_PROPERTY(TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)

public:
    TVantIcon(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    TRange* IconSize() { return &FIconSize; }
    // Copies the range and makes the component a square of that edge at once.
    void SetIconSize(TRange* AValue);
    // The icon's own copy of its icon; empty (no id) without an icon.
    TVantIconAsset* IconAsset() { return &FIconAsset; }
    // Copies the icon (nullptr clears it); the turn goes back to none.
    void SetIconAsset(TVantIconAsset* AValue);
    bool HasIcon() const { return !FIconAsset.IsEmpty(); }
    TRotationAngle RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(TRotationAngle AValue);
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool AValue);
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool AValue);
    void SetColor(TAlphaColor AValue) override;
    // The picture drawn: the icon in Color, turned and mirrored (built before the next
    // paint); null for an icon whose picture is empty.
    const QImage& DrawingBitmap() const { return FDrawingBmp; }
    // Whether the catalogue's placeholder may still be drawn.
    bool CanDrawModelSkin() const { return FCanDrawModelSkin; }

    QString GetRangeStrings() override { return IconSizeRangeStrings; }

    void Paint(QPainter& ACanvas) override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void UpdateInspectorProps() override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoDoubleClickBySel() override;
    bool DoExecuteReturn() override;

protected:
    void DoInitialize() override;

private:
    void DropDrawing();

    TVantIconAsset FIconAsset;
    TRange FIconSize{32, 8, 64, 4};
    TRotationAngle FRotationAngle = TdZero;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
    QImage FDrawingBmp;
    // The drawing picture has been built for the current icon (it may be empty).
    bool FDrawingBuilt = false;
};
