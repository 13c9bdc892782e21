#pragma once
// Plain text on the system clipboard for the whole program (colour texts, component
// sheets as XML text, pasted text). Neither routine ever raises.

#include <QString>

// The clipboard's text; empty when it holds none or cannot be read.
QString GetClipboardText();
// Puts the text on the clipboard; false only when there is no clipboard to write to.
bool SetClipboardText(const QString& text);
