/*
 * Prepares component sheet text for the XML parser and loads it. LoadComSheet passes the text
 * through NormalizedComSheet, which limits its size and makes the last closing tag match the root
 * name found by SheetRootName. An empty result means there is nothing to parse.
 */
#include "components/ComSheetText.h"

#include "foundation/core/XmlValues.h"

namespace {

bool IsSheetNameChar(char AChar)
{
    return AChar != '>' && AChar != '/' && AChar != ' ' && AChar != '\t' && AChar != '\r' && AChar != '\n';
}

// The name of the first element of the text (after declarations and comments).
QByteArray SheetRootName(const QByteArray& AText)
{
    qsizetype at = 0;
    while ((at = AText.indexOf('<', at)) >= 0) {
        // Skips "<?" and "<!", so "<?xml ?><A b>" yields "A".
        if (at + 1 < AText.size() && AText[at + 1] != '?' && AText[at + 1] != '!') {
            qsizetype end = at + 1;
            while (end < AText.size() && IsSheetNameChar(AText[end]))
                ++end;
            return AText.mid(at + 1, end - at - 1);
        }
        ++at;
    }
    return QByteArray();
}

} // namespace

QByteArray NormalizedComSheet(const QString& ASheet)
{
    // A UTF-16 unit never takes less than one UTF-8 byte.
    if (ASheet.size() > KMaxComSheetBytes)
        return QByteArray();
    QByteArray text = ASheet.toUtf8();
    // Checked again after conversion, since one UTF-16 unit can take up to three bytes.
    if (text.size() > KMaxComSheetBytes)
        return QByteArray();
    qsizetype last = text.size() - 1;
    while (last >= 0 && (text[last] == ' ' || text[last] == '\t' || text[last] == '\r' || text[last] == '\n'))
        --last;
    if (last < 0 || text[last] != '>')
        return text;
    const qsizetype open = text.lastIndexOf("</", last);
    if (open < 0)
        return text;
    const QByteArray closing = text.mid(open + 2, last - open - 2).trimmed();
    const QByteArray root = SheetRootName(text);
    if (root.isEmpty() || closing == root)
        return text;
    // Only the name is swapped: "<A><B/></X>" becomes "<A><B/></A>", and trailing whitespace
    // stays.
    text.replace(open + 2, last - open - 2, root);
    return text;
}

bool LoadComSheet(pugi::xml_document& ADoc, const QString& ASheet)
{
    // Reset comes first so that an early return doesn't leave the previous sheet in the document.
    ADoc.reset();
    const QByteArray text = NormalizedComSheet(ASheet);
    if (text.isEmpty())
        return false;
    return XmlLoadBounded(ADoc, text.constData(), size_t(text.size()), pugi::encoding_utf8);
}
