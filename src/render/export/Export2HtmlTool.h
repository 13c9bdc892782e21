#pragma once
// Builds the HTML demo package from a finished JSON document: the player template
// ("htmlTemplate.dat", a ZIP archive in the program's "dat" folder) is unpacked into a
// working folder, the page and comment-component images named in the document are copied
// into its "resources" folder, the document is written into "js/data.js" in place of the
// marker, and the folder is optionally packed into a ZIP archive.
//
// The template is unpacked by ExtractZipSafely: nothing it holds can write outside the
// working folder. Every file is written whole or not at all; the archive is written under a
// temporary name and renamed. The working folder of a ZIP export (the temp folder + the
// project ID) is shared with other exports: nothing clears it, and the archive takes only
// this export's files.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <stdexcept>

#include "foundation/settings/JsonUtils.h"

// A failure of the package builder; its text is one of the messages below.
class EExportHtmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file or folder of the package that could not be written: its text (UTF-8) names the
// path and the reason, for the user.
class EExportHtmlWriteError : public EExportHtmlError {
public:
    using EExportHtmlError::EExportHtmlError;
};

namespace ExportHtmlMessages {
inline constexpr char TemplateMissing[] = "Template file not exists.";
inline constexpr char TemplateRefused[] = "Template file invalid.";
inline constexpr char ImageCopy[] = "Json data invalid or copy image file error.";
inline constexpr char DataScript[] = "Replace html templete data error.";
inline constexpr char ViewerMissing[] = "Runing file not found.";
inline constexpr char ViewerCopy[] = "Copy run.exe file failed.";
inline constexpr char LogoCopy[] = "Copy logo image file failed.";
inline constexpr char Compression[] = "Data compression failure";
} // namespace ExportHtmlMessages

// The place in "js/data.js" that the document replaces.
inline const QString ExportHtmlDataMarker = QStringLiteral("<!--vantplex{73854FB5-BABA-4381-89AE-6874EC3E5AD3}-->");

class TExportHtmlOption {
public:
    TJson JsonData;
    QString TargetFolder;
    QString ExtractFolder;
    QString TargetHtmlName;
    bool IsZipPack = true;
    bool IsProcessImageRes = true;
    bool IsShowFolderAfterExport = true;
    bool IsShowProgress = true;
    bool IsAllowViewOnPC = true;
    bool IsAddRuningExe = false;
    QString ZIPFileName;
    QString LogoLocalPath;
    QString LogoZipPath;
};

// The folder the template and the viewer program are taken from; by default
// GetResourceDataPath(). Tests point it elsewhere.
std::function<QString()>& ExportHtmlDataFolderHook();
// Opens the target folder when the package is done; tests replace it. By default the
// desktop's file manager.
std::function<void(const QUrl& AFolder)>& ExportHtmlOpenFolderHook();
// The viewer program's file name in the package for the interface language in use.
QString ExportHtmlViewerFileName();

// Builds the package; raises EExportHtmlError.
void ExportHtml2(TExportHtmlOption& AOption);

// The image steps of ExportHtml2 (working folder W): every page's "URL" (in modules at any
// depth), then every comment component's, becomes "./resources/<file name>" and the file
// is copied to W/resources. The copied files (full paths) are appended to ACopied. Raise
// EExportHtmlError.
void ProcessImageRes(TJson& APages, const QString& AWorkFolder, QStringList& ACopied);
void ProcessCommentComImageRes(TJson& APages, const QString& AWorkFolder, QStringList& ACopied);
void ProcessPageCommentComImageRes(TJson& APage, const QString& AWorkFolder, QStringList& ACopied);

// The document as the text of a single-quoted script string (without the quotes): compact
// JSON with "\", "'" and '"' escaped by a backslash.
QString EscapeJsonForScript(const TJson& ADocument);
