#pragma once
// Where the program finds its folders: the program's own folder with its shipped data,
// and the per-user data root with its subfolders. These routines only compute paths;
// callers create a folder when they first write into it. Results carry no trailing "/".

#include <QString>

// The folder of the program file.
QString GetAppPath();
// The folder that holds the program's shipped data ("libs", "dat"): beside the program
// in a build tree, "../share/vantplex" next to it once installed.
QString GetAppDataPath();
// The per-user data root: the XDG data folder + "/Vantplex2".
QString GetVantplexPath();

QString GetSystemLibPath();
QString GetSystemLibIconPath();
QString GetSystemLibSketchIconPath();
QString GetSystemLibWireframeIconPath();
QString GetResourceDataPath();
QString GetUserLibPath();
QString GetLibComPath();
QString GetLibImagePath();
QString GetLibTemplatePath();
QString GetTempPath();
// Whether the path names an existing file inside the temp folder, judged on canonical
// paths (so ".." and links cannot lead out of it): the only local files that pages may
// show and that projects may take in.
bool IsFileInTempFolder(const QString& APath);
QString GetUpdatePath();
QString GetUserPath();
QString GetDemoPath();
QString GetBackupPath();
QString GetCachePath();
// Beside the snapshot cache in the user's cache folder: the demo package's runtime part,
// packed once per program.
QString GetDemoRuntimeCachePath();
QString GetConfigPath();
QString GetSyncRecordPath();
QString GetSyncRecordFileName();
QString GetPreviewPath();
// The prefix of the program's resource pictures (a resource path, not a folder).
QString GetResourceImagePath2();

// Overrides used when the program runs as a stand-alone demo player.
void SetTempPath(const QString& path);
void SetIconLibPath(const QString& path);
