#pragma once
// Names that older pages and icon configurations used and that changed since.

#include <QString>

// The current file name of an icon that older files name OldName (exact match), else
// OldName unchanged.
QString TranslateOldIconFileName(const QString& OldName);
