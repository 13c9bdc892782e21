#pragma once
// The single-line input field: a framed box (the look picture in the border colour)
// with its text inside.

#include "components/VantTextComponent.h"
#include "components/kinds/frame/VantKindFrame.h"

class TVantTextInput : public TVantStyleTextComponent {
    Q_OBJECT
    Q_PROPERTY(TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)

public:
    using TVantStyleTextComponent::TVantStyleTextComponent;

    // Drops the recoloured frame.
    void SetBorderColor(TAlphaColor AValue) override;
    // The size right after construction; the height is the lowest an auto-sized input
    // becomes.
    QSizeF DefaultSize() const { return QSizeF(FDefaultWidth, FDefaultHeight); }

    void LoadLookFromModel() override;
    void PrepareCache() override;
    void DrawFace(QPainter& ACanvas) override;
    void DoMeasureSize() override;
    void DoIsAutoSizeChanged(bool AValue) override;
    // A cleared text stays empty.
    void DoTextChanged(const QString& AText) override;
    void SetDefaultText() override;

protected:
    void DoInitialize() override;

private:
    TKindLookPicture FBorderBmp;
    // FBorderBmp in the border colour; null until PrepareCache builds it.
    QImage FDrawingBmp;
    float FDefaultWidth = 0;
    float FDefaultHeight = 0;
};
