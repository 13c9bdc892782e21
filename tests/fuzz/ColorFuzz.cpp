// Colour and fill texts as files and the clipboard carry them; a value read writes a
// text that reads back to the same value.
#include "FuzzTarget.h"
#include "foundation/core/ColorValue.h"
#include "foundation/core/XmlValues.h"

namespace {

// Text read into a value, written and read again: the same value.
template <typename T>
void CheckReadsBack(const QString& text, const std::function<T(const QString&)>& read,
                    const std::function<QString(const T&)>& write, const char* message)
{
    ExpectOwnErrors([&] {
        const T value = read(text);
        FuzzCheck(read(write(value)) == value, message);
    });
}

} // namespace

VANTPLEX_FUZZ_TARGET(Color)
{
    const QString text = QString::fromUtf8(bytes);
    CheckReadsBack<TAlphaColor>(text, StringToAlphaColor, AlphaColorToString, "a colour text reads back");
    CheckReadsBack<TColorValue>(
        text,
        [](const QString& t) {
            TColorValue value;
            value.StringToColor(t);
            return value;
        },
        [](const TColorValue& value) { return value.ToString(); }, "a fill text reads back");
    CheckReadsBack<TFillGradient>(
        text,
        [](const QString& t) {
            TFillGradient gradient;
            gradient.ParseString(t);
            return gradient;
        },
        [](const TFillGradient& gradient) { return gradient.ToString(); }, "a gradient text reads back");
    quint32 xmlColor = 0;
    TryXmlTextToColor(text, xmlColor);
    CoordsTextToRect(text);
}
