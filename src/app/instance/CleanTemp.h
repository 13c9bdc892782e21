#pragma once
// Cleaning of the program's temporary folder when the last running instance ends: files
// that have lain there for a week go, and so do the sub-folders left empty.

#include <QDateTime>
#include <QString>

// Files are this many whole days old, or older, before they are removed.
constexpr qint64 kCleanTempAgeDays = 7;

// Removes, below AFolder, every regular file born (creation time where the file system
// keeps one, else the time of its last change) kCleanTempAgeDays whole days or more before
// ANow, then every sub-folder left empty. Links are neither followed nor removed, nor is
// anything that is not a regular file; AFolder itself stays (and is left alone when it is a
// link). What cannot be read or removed is skipped; it never throws.
void DoCleanTemp(const QString& AFolder, const QDateTime& ANow = QDateTime::currentDateTime());

// The cleaning at the end of the program: when the instance coordinator, on its freshest
// state, counts this process as the only running instance, DoCleanTemp(AFolder, ANow).
// Call it before this instance leaves the count. Answers whether it cleaned.
bool CleanTempIfLastInstance(const QString& AFolder, const QDateTime& ANow = QDateTime::currentDateTime());
