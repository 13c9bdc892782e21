#pragma once
// The alarm icon: an icon of the icon library (a stand-by picture until one is chosen) in
// a frame, with a number badge at the frame's top-right corner. Its size is one number;
// the icon may be turned by quarter turns and mirrored.

#include "assets/VantIconAsset.h"
#include "components/VantComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantAlarmIcon : public TVantComponent {
    Q_OBJECT
    Q_PROPERTY(TRange* Size READ SizeRange WRITE SetSizeRange)
    Q_PROPERTY(TVantIconAsset* IconAsset READ IconAsset WRITE SetIconAsset)
    Q_PROPERTY(TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)

public:
    TVantAlarmIcon(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    // The published "Size" (named apart from the control's size).
    TRange* SizeRange() { return &FSize; }
    // Copies the range and makes the component a square of that edge; a size below the
    // component's minimum size is refused and nothing changes.
    void SetSizeRange(TRange* AValue);
    TVantIconAsset* IconAsset() { return &FIconAsset; }
    // Copies the icon (nullptr clears it); the turn goes back to none.
    void SetIconAsset(TVantIconAsset* AValue);
    TRotationAngle RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(TRotationAngle AValue);
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool AValue);
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool AValue);

    // The places of the badge, the frame and the icon at the current size and look.
    QRectF BadgeRect() const;
    QRectF FrameRect() const;
    QRectF IconRect() const;
    // The icon as drawn (null until the next paint).
    const QImage& DrawingBitmap() const { return FDrawingBmp; }

    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void PropertyToXML(pugi::xml_node ANode) override;
    void XMLToProperty(pugi::xml_node ANode) override;
    void DoDoubleClickBySel() override;
    bool DoExecuteReturn() override;

protected:
    void DoInitialize() override;

private:
    // The local rectangle less the stroke's inset of the look.
    QRectF InnerRect() const;

    TVantIconAsset FIconAsset;
    TRange FSize{60, 48, 96, 4};
    QImage FDrawingBmp;
    TKindLookPicture FImgBorderBmp;
    QImage FDrawingMsgBmp;
    QImage FMsgBmp;
    QImage FDefaultBmp;
    TRotationAngle FRotationAngle = TdZero;
    bool FFlipHorizontal = false;
    bool FFlipVertical = false;
};
