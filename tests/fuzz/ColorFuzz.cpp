// Colour and fill texts as files and the clipboard carry them; a value read writes a
// text that reads back to the same value.
#include "FuzzTarget.h"
#include "foundation/core/ColorValue.h"
#include "foundation/core/XmlValues.h"

VANTPLEX_FUZZ_TARGET(Color)
{
    const QString text = QString::fromUtf8(bytes);
    ExpectOwnErrors([&] {
        const TAlphaColor color = StringToAlphaColor(text);
        FuzzCheck(StringToAlphaColor(AlphaColorToString(color)) == color, "a colour text reads back");
    });
    ExpectOwnErrors([&] {
        TColorValue value;
        value.StringToColor(text);
        TColorValue again;
        again.StringToColor(value.ToString());
        FuzzCheck(again.ToString() == value.ToString(), "a fill text reads back");
    });
    ExpectOwnErrors([&] {
        TFillGradient gradient;
        gradient.ParseString(text);
        TFillGradient again;
        again.ParseString(gradient.ToString());
        FuzzCheck(again.ToString() == gradient.ToString(), "a gradient text reads back");
    });
    quint32 xmlColor = 0;
    TryXmlTextToColor(text, xmlColor);
    CoordsTextToRect(text);
}
