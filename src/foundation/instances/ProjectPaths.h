#pragma once
// Project paths as the program keeps and compares them: absolute and canonical (links and
// "." and ".." resolved), so that one file has one name however it was given. The file
// system tells letter cases apart, and so do these.

#include <QString>

// The canonical path of an existing file; for a file that does not exist (yet) the
// absolute, cleaned path of what was given, through the canonical form of its folder when
// that exists. "" for "" and for a path with a NUL character.
QString CanonicalProjectPath(const QString& APath);
// Whether two paths name the same project file: their canonical forms are equal.
bool SameProjectPath(const QString& AFirst, const QString& ASecond);
// The canonical path when it names an existing regular file (a link is followed to one);
// "" for anything else: a folder, a device, a pipe, a missing file.
QString RegularProjectFile(const QString& APath);
