#pragma once
// Plain text on the system clipboard for the whole program (colour texts, component
// sheets as XML text, pasted text). Neither routine ever raises.

#include <QString>

// The clipboard's text; empty when it holds none or cannot be read.
QString GetClipboardText();
// Puts the text on the clipboard; false only when there is no clipboard to write to.
bool SetClipboardText(const QString& text);
// Puts the text on the clipboard twice in one entry: as UTF-8 under the private MIME type
// and as plain text (other programs see the text); false only when there is no clipboard.
bool SetClipboardTypedText(const QString& AMimeType, const QString& AText);
// The clipboard's data of that MIME type as UTF-8 text; empty when it holds none, holds
// more than AMaxBytes or cannot be read.
QString GetClipboardTypedText(const QString& AMimeType, qsizetype AMaxBytes);
