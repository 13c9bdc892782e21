#pragma once
// Names of the files and folders the program makes for the user (exports), fitted to what
// the file system takes, and the reasons a write there failed, in the user's words.
//
// A name holds at most KMaxFileNameBytes bytes of UTF-8 and a whole path at most
// KMaxPathBytes: the limits of the Linux file systems (NAME_MAX, PATH_MAX less its
// terminating zero). Names are cut at character boundaries, never inside a character.

#include <QString>

constexpr int KMaxFileNameBytes = 255;
constexpr int KMaxPathBytes = 4095;
// A file written whole through a temporary file beside it (an archive, a safe save where
// the system has no unnamed temporary files) needs room for the temporary name's
// ".XXXXXX": the longest name of such a file.
constexpr int KMaxWrittenFileNameBytes = KMaxFileNameBytes - 7;

// The number of bytes AText takes in UTF-8.
int Utf8Bytes(const QString& AText);

// AStem cut at a character boundary, without blanks at the cut, so that it and ASuffix
// (an extension, a "(2)" before it) together take at most AMaxBytes bytes of UTF-8;
// ASuffix is kept whole. An empty answer when not even ASuffix and one character fit.
QString FitFileName(const QString& AStem, const QString& ASuffix = QString(), int AMaxBytes = KMaxFileNameBytes);

// The name a save dialog proposes for a thing called ATitle: the title without the
// characters a file name cannot hold, fitted with AExtension (".vx") by FitFileName;
// AFallback (fitted the same way) when nothing of the title is left.
QString ProposedFileName(const QString& ATitle, const QString& AExtension, const QString& AFallback);

// The same within the folder AFolder: the name also leaves the whole path
// AFolder + "/" + name within KMaxPathBytes, less what AMaxBytes keeps free below
// KMaxFileNameBytes (the temporary name is that much longer). Empty when no name fits.
QString FitFileNameInFolder(const QString& AFolder, const QString& AStem, const QString& ASuffix = QString(),
                            int AMaxBytes = KMaxFileNameBytes);

// Why a file could not be written at APath (or a folder made there), as the user is told
// it: a name or path longer than the file system takes, a plain file standing where a
// folder of the path should be, a folder where the file should be, no permission to write
// in the last folder that exists, its folder missing, a full disk (less free space than ANeededBytes, or none);
// else ASystemText, or "原因未知" without one.
QString FileWriteFailureReason(const QString& APath, const QString& ASystemText = QString(), qint64 ANeededBytes = 0);

// The system's error number (errno) of a failed write in the user's words ("磁盘空间不足");
// empty for 0.
QString SystemErrorReason(int AError);

// Why the file at APath could not be read, as the user is told it: it is missing, it is a
// folder, or there is no permission to read it; else "原因未知".
QString FileReadFailureReason(const QString& APath);

// Makes the folder AFolder with the folders above it; empty on success, else the text
// "无法创建文件夹“<folder>”：<reason>".
QString MakeFolderPath(const QString& AFolder);
