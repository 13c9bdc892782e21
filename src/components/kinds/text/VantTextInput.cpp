/*
 * Draws a one-line field from a frame picture, a background and the text. The frame picture is
 * recoloured once and kept in FDrawingBmp; SetBorderColor empties that image, PrepareCache builds
 * it again and DrawFace uses it. With auto size on, DoMeasureSize fits the field to its text, but
 * not below the height noted in DoInitialize.
 */
#include "components/kinds/text/VantTextInput.h"

#include <QPainter>
#include <cmath>

#include "foundation/drawing/GraphicsUtils.h"

namespace {

constexpr float TextInputWidth = 138;
// Space between the frame and the text, left and right.
constexpr qreal TextInputMargin = 6;

} // namespace

void TVantTextInput::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSize(QSizeF(TextInputWidth, GetDefaultInputHeight()));
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    FIsAutoDrawlSkin = false;
    FBorderBmp = GetKindLookPicture(FModel, 0);
    // Read after SetSize, because these values are the default size and the height is the lower
    // limit in DoMeasureSize.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
    SetTextVAlign(VaMiddle);
    SetBorderColor(BorderColor());
}

void TVantTextInput::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTextInput::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("输入框");
}

void TVantTextInput::SetBorderColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetBorderColor(AValue);
    FDrawingBmp = QImage();
    Repaint();
}

void TVantTextInput::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    if (AText.isEmpty())
        FText.clear();
    Repaint();
}

void TVantTextInput::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // A null image is the sign that the colour has changed or nothing was built yet. Without a
    // frame picture it stays null, and DrawFace then stops after the base drawing.
    if (FDrawingBmp.isNull() && !FBorderBmp.IsNull())
        FDrawingBmp = ChangeBitmapColor(FBorderBmp.Bitmap, BorderColor());
}

void TVantTextInput::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FDrawingBmp.isNull())
        return;
    const QRectF content = GetContentRect();
    ACanvas.fillRect(content, QColor::fromRgba(Color()));
    DrawKindScale9(ACanvas, FDrawingBmp, FBorderBmp.Scale9, LocalRect());
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The margin comes off both sides: a content width of 138 leaves 126 for the text. At 12 or
    // less no text is drawn.
    const qreal textWidth = content.width() - 2 * TextInputMargin;
    if (textWidth > 0)
        DrawKindText(ACanvas, QRectF(content.left() + TextInputMargin, content.top(), textWidth, content.height()),
                     FText, false, 1, FTextHAlign, VaMiddle);
    ACanvas.restore();
}

void TVantTextInput::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    if (!HasCanvas())
        return;
    PrepareCanvasFont();
    if (IsAutoSize()) {
        // Rounding up keeps fractions of a pixel from cutting the text. A text of 50.2 by 17.3
        // gives a width of 51 + 12 = 63 and a height of 18 + 6 = 24, or FDefaultHeight if that is
        // larger.
        const QSizeF text = KindTextSize(FText, TextFont());
        SetSize(QSizeF(std::ceil(text.width()) + 2 * TextInputMargin,
                       std::max<qreal>(std::ceil(text.height()) + 6, FDefaultHeight)));
    }
    Repaint();
}

void TVantTextInput::DoIsAutoSizeChanged(bool AValue)
{
    TVantStyleTextComponent::DoIsAutoSizeChanged(AValue);
    ApplyKindSizeModes(*this, AValue, TComSizeModes{SmHori, SmVert});
}
