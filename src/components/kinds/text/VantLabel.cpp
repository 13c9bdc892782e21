/*
 * Paints a single text centred vertically in the component and, with automatic size on, makes the
 * component as large as that text. The link changes nothing but the font, which it underlines
 * after the label's own setup.
 */
#include "components/kinds/text/VantLabel.h"

#include <QPainter>
#include <cmath>

#include "components/VantComModels.h"

void TVantLabel::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSizeModes(TComSizeModes());
    SetIsAutoSize(true);
}

void TVantLabel::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantLabel::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Replaces the text the base has just set; without a model the base's text stays.
    if (FModel)
        FText = FModel->GetCatalogueName();
}

void TVantLabel::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    DrawKindText(ACanvas, LocalRect(), FText, false, 1, FTextHAlign, VaMiddle);
    ACanvas.restore();
}

void TVantLabel::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas() || !IsAutoSize())
        return;
    PrepareCanvasFont();
    const QSizeF text = KindTextSize(FText, TextFont());
    // Rounded up so that the text still fits: 41.2 by 15.5 becomes 42 by 16. With automatic size
    // off the method has already returned and the user's size stays.
    SetSize(QSizeF(std::ceil(text.width()), std::ceil(text.height())));
}

void TVantLabel::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori});
}

void TVantALink::DoInitialize()
{
    TVantLabel::DoInitialize();
    SetTextFontStyles(TFontStyles{fsUnderline});
}
