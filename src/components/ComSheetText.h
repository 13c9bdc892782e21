#pragma once
// Component sheets as text: the root names, the size limit and the one reader that every
// place reading a sheet uses (pasting, dropping a library item, component libraries).
// Sheets are outside input: they come from the clipboard, from other instances and from
// library files.

#include <QString>
#include <pugixml.hpp>

// The root element of a clipboard sheet (and the closing tag of every sheet).
inline const QString KComSheetRootName = QStringLiteral("vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801");
// The opening root element of a component library's sheet.
inline const QString KComLibraryRootName = QStringLiteral("ComponentLib");
// A sheet larger than this (UTF-8 bytes) is not read.
inline constexpr qsizetype KMaxComSheetBytes = qsizetype(64) << 20;

// The sheet as UTF-8 with its last closing tag naming its own root: library sheets open
// with "ComponentLib" and close with the clipboard root's name, which an XML reader would
// refuse. Any other text comes back unchanged; a text beyond KMaxComSheetBytes gives an
// empty result.
QByteArray NormalizedComSheet(const QString& ASheet);
// Parses a sheet (normalised as above, nesting bounded); false for an empty, too large
// or malformed text, leaving the document empty.
bool LoadComSheet(pugi::xml_document& ADoc, const QString& ASheet);
