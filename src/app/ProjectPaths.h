#pragma once
// Project paths as the main window keeps and compares them: absolute and canonical (links
// and "." and ".." resolved), so that one file has one name however it was given.

#include <QString>

// The canonical path of an existing file; for a file that does not exist (yet) the
// absolute, cleaned path of what was given.
QString CanonicalProjectPath(const QString& APath);
