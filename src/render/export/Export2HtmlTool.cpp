/*
 * Builds an HTML export of a document in a working folder: a template archive is unpacked there,
 * the images the JSON names are copied in, and the JSON itself is written into the template's data
 * script. The work is one ordered pass in ExportHtml2, where later steps use what earlier ones
 * left: the list of unpacked entries, the list of copied images and the image URLs rewritten
 * inside the JSON. When an archive is wanted, it is put together from those lists, not from a scan
 * of the folder. Failures leave as exceptions carrying a message for the step that failed. Two
 * replaceable hooks supply the data folder and the opening of the result.
 */
#include "render/export/Export2HtmlTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/SafeSave.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/platform/FileNames.h"
#include "foundation/platform/ZipTools.h"
#include "render/export/ExportBase.h"

namespace {

const QString KHtmlTemplateFile = QStringLiteral("htmlTemplate.dat");
const QString KHtmlViewerFile = QStringLiteral("running.exe");
const QString KHtmlResources = QStringLiteral("resources");
const QString KHtmlDataScript = QStringLiteral("js/data.js");

[[noreturn]] void RaiseHtml(const char* AMessage)
{
    throw EExportHtmlError(AMessage);
}

// AOk tells a failed read from an empty file, since both can give empty bytes; callers must test
// AOk and not the size.
QByteArray HtmlReadWholeFile(const QString& AFileName, bool& AOk)
{
    QFile file(AFileName);
    AOk = file.open(QIODevice::ReadOnly);
    if (!AOk)
        return QByteArray();
    QByteArray bytes = file.readAll();
    // readAll gives no error of its own, so a read that broke off midway shows only in the file's
    // error state.
    AOk = file.error() == QFileDevice::NoError;
    return bytes;
}

[[noreturn]] void RaiseHtmlWrite(const QString& ATarget, const QString& ASystemText, qint64 ABytes = 0)
{
    // Both values go through one arg call, which fills the places in a single pass: a path holding
    // "%2" stays as it is.
    throw EExportHtmlWriteError(
        QStringLiteral("无法写入“%1”：%2")
            .arg(QDir::toNativeSeparators(ATarget), FileWriteFailureReason(ATarget, ASystemText, ABytes))
            .toStdString());
}

void HtmlSaveFile(const QString& ATarget, const QByteArray& ABytes)
{
    // Whatever standard exception the save raises becomes EExportHtmlWriteError, with the number
    // of bytes handed on for finding the reason.
    try {
        SaveFileSafely(ATarget, ABytes);
    } catch (const std::exception& error) {
        RaiseHtmlWrite(ATarget, QString::fromUtf8(error.what()), ABytes.size());
    }
}

void HtmlMakeFolder(const QString& AFolder)
{
    // MakeFolderPath returns the text of the failure, so an empty result means success.
    if (const QString failure = MakeFolderPath(AFolder); !failure.isEmpty())
        throw EExportHtmlWriteError(failure.toStdString());
}

// Copies a file through a temporary file renamed over the target; false when the source
// cannot be read, raises EExportHtmlWriteError when the target cannot be written.
bool HtmlCopyWholeFile(const QString& ASource, const QString& ATarget)
{
    bool ok = false;
    const QByteArray bytes = HtmlReadWholeFile(ASource, ok);
    if (!ok)
        return false;
    HtmlSaveFile(ATarget, bytes);
    return true;
}

// Copies the file named by the element's "URL" into W/resources and points the URL there.
void HtmlProcessUrl(TJson& AElement, const QString& AWorkFolder, QStringList& ACopied)
{
    if (!AElement.is_object())
        RaiseHtml(ExportHtmlMessages::ImageCopy);
    const auto url = AElement.find("URL");
    if (url == AElement.end() || !url->is_string())
        RaiseHtml(ExportHtmlMessages::ImageCopy);
    const QString source = QString::fromStdString(url->get<std::string>());
    // Only the last part of the path is kept: "/home/a/pic.png" gives "pic.png". A path ending in
    // a slash gives an empty name and is refused.
    const QString name = QFileInfo(source).fileName();
    if (name.isEmpty())
        RaiseHtml(ExportHtmlMessages::ImageCopy);
    const QString folder = AWorkFolder + QLatin1Char('/') + KHtmlResources;
    const QString target = folder + QLatin1Char('/') + name;
    HtmlMakeFolder(folder);
    if (!HtmlCopyWholeFile(source, target))
        RaiseHtml(ExportHtmlMessages::ImageCopy);
    *url = (QStringLiteral("./resources/") + name).toStdString();
    // An image used by several pages is listed once, so the archive gets one entry for it.
    if (!ACopied.contains(target))
        ACopied << target;
}

// A missing or non-boolean "isDir" counts as false, so such an element is handled as a page.
bool HtmlIsDirElement(const TJson& AElement)
{
    const auto dir = AElement.find("isDir");
    return dir != AElement.end() && dir->is_boolean() && dir->get<bool>();
}

// Calls AProc for every page element of the array, in modules at any depth.
template <typename F>
void HtmlForEachPage(TJson& APages, F AProc)
{
    if (!APages.is_array())
        RaiseHtml(ExportHtmlMessages::ImageCopy);
    for (TJson& element : APages) {
        if (!element.is_object())
            RaiseHtml(ExportHtmlMessages::ImageCopy);
        // A module only leads to its "pages"; AProc isn't called for the module itself, so it
        // needs no "URL".
        if (HtmlIsDirElement(element)) {
            const auto children = element.find("pages");
            if (children == element.end())
                RaiseHtml(ExportHtmlMessages::ImageCopy);
            HtmlForEachPage(*children, AProc);
        } else {
            AProc(element);
        }
    }
}

QString HtmlDataFolder()
{
    // An empty hook falls back to the resource folder, so clearing it is allowed.
    const std::function<QString()>& hook = ExportHtmlDataFolderHook();
    return hook ? hook() : GetResourceDataPath();
}

// The logo's name inside the package: one plain file name.
QString HtmlLogoEntryName(const QString& ALogoZipPath)
{
    const QString name = QFileInfo(ALogoZipPath).fileName();
    // Comparing with the whole path refuses folders: "img/logo.png" gives "logo.png", which
    // differs. "." is its own file name and passes that comparison, hence the separate test.
    if (name.isEmpty() || name != ALogoZipPath || !IsSafeZipEntryName(name) || name == QLatin1String("."))
        RaiseHtml(ExportHtmlMessages::LogoCopy);
    return name;
}

} // namespace

// Returns a reference to one shared function object, so assigning to it changes the data folder
// for every later export in the process.
std::function<QString()>& ExportHtmlDataFolderHook()
{
    static std::function<QString()> hook = [] { return GetResourceDataPath(); };
    return hook;
}

// Shared in the same way; assigning an empty function turns the opening off.
std::function<void(const QUrl&)>& ExportHtmlOpenFolderHook()
{
    static std::function<void(const QUrl&)> hook = [](const QUrl& AFolder) {
        OpenExportedFolder(AFolder.toLocalFile());
    };
    return hook;
}

QString ExportHtmlViewerFileName()
{
    return GetLanguageManager()->IsChinese() ? QStringLiteral("演示播放器.exe") : QStringLiteral("Vantglide.exe");
}

QString EscapeJsonForScript(const TJson& ADocument)
{
    // Invalid UTF-8 is replaced instead of making dump throw.
    QString text = QString::fromStdString(ADocument.dump(-1, ' ', false, TJson::error_handler_t::replace));
    // Backslashes must be doubled first, or those added for the quotes below would be doubled too.
    // {"a":"it's"} becomes {\"a\":\"it\'s\"}, and a JSON \n becomes \\n, which the script's string
    // literal turns back into \n.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return text;
}

// Changes APages in place. Run it once per document: a second run would take the rewritten
// "./resources/..." as the source path.
void ProcessImageRes(TJson& APages, const QString& AWorkFolder, QStringList& ACopied)
{
    HtmlForEachPage(APages, [&](TJson& APage) { HtmlProcessUrl(APage, AWorkFolder, ACopied); });
}

void ProcessCommentComImageRes(TJson& APages, const QString& AWorkFolder, QStringList& ACopied)
{
    HtmlForEachPage(APages, [&](TJson& APage) { ProcessPageCommentComImageRes(APage, AWorkFolder, ACopied); });
}

void ProcessPageCommentComImageRes(TJson& APage, const QString& AWorkFolder, QStringList& ACopied)
{
    // Pages without "outerComponents" are left alone, but once the array is there each component
    // must carry a usable "URL".
    const auto outer = APage.find("outerComponents");
    if (outer == APage.end())
        return;
    if (!outer->is_array())
        RaiseHtml(ExportHtmlMessages::ImageCopy);
    for (TJson& component : *outer)
        HtmlProcessUrl(component, AWorkFolder, ACopied);
}

void ExportHtml2(TExportHtmlOption& AOption)
{
    // 1. The working folder and the template.
    const QString work = AOption.IsZipPack ? AOption.ExtractFolder : AOption.TargetFolder;
    const QString templateFile = HtmlDataFolder() + QLatin1Char('/') + KHtmlTemplateFile;
    // Tested before any folder is made, so a missing template leaves nothing behind.
    if (!QFileInfo(templateFile).isFile())
        RaiseHtml(ExportHtmlMessages::TemplateMissing);

    // 2. The template unpacked into W.
    if (work.isEmpty())
        RaiseHtml(ExportHtmlMessages::TemplateRefused);
    // Needed for an archive export too, because the zip file is written there while the files are
    // unpacked elsewhere.
    HtmlMakeFolder(AOption.TargetFolder);
    HtmlMakeFolder(work);
    QStringList entries;
    try {
        entries = ExtractZipSafely(templateFile, work);
    } catch (const EZipToolError& error) {
        throw EExportHtmlError(std::string(ExportHtmlMessages::TemplateRefused) + " " + error.what());
    }

    // 3. The start page under its name.
    const QString startPage = AOption.TargetHtmlName + QStringLiteral(".html");
    // For the name "index" the step must be skipped: removing the target would delete the
    // template's own page.
    if (!AOption.TargetHtmlName.isEmpty() && startPage != QLatin1String("index.html")) {
        const QString target = work + QLatin1Char('/') + startPage;
        // QFile::rename doesn't overwrite, so a page left by an earlier export has to go first.
        QFile::remove(target);
        if (!QFile::rename(work + QStringLiteral("/index.html"), target))
            RaiseHtml(ExportHtmlMessages::TemplateRefused);
        // The archive step reads files by these names, so the list must follow the rename.
        for (QString& entry : entries)
            if (entry == QLatin1String("index.html"))
                entry = startPage;
    }

    // 4. The images.
    QStringList images;
    if (AOption.IsProcessImageRes) {
        try {
            // The caller's JsonData is changed here, and this must come before the data script is
            // written, which then carries the new URLs. A missing "pages" throws and ends as the
            // ImageCopy message.
            TJson& pages = AOption.JsonData.at("pages");
            ProcessImageRes(pages, work, images);
            ProcessCommentComImageRes(pages, work, images);
        } catch (const EExportHtmlError&) {
            throw;
        } catch (const std::exception&) {
            RaiseHtml(ExportHtmlMessages::ImageCopy);
        }
    }

    // 5. The document in the data script.
    {
        const QString script = work + QLatin1Char('/') + KHtmlDataScript;
        bool ok = false;
        const QByteArray bytes = HtmlReadWholeFile(script, ok);
        if (!ok)
            RaiseHtml(ExportHtmlMessages::DataScript);
        QString text = QString::fromUtf8(bytes);
        // A template without the marker would give a player without data.
        if (!text.contains(ExportHtmlDataMarker))
            RaiseHtml(ExportHtmlMessages::DataScript);
        // The marker gives way to a complete single-quoted string literal, quotes included.
        text.replace(ExportHtmlDataMarker,
                     QLatin1Char('\'') + EscapeJsonForScript(AOption.JsonData) + QLatin1Char('\''));
        // Put at the very front, so the language is set before the rest of the script runs.
        if (!GetLanguageManager()->IsChinese())
            text.prepend(QStringLiteral("window.LANG = \"en-US\";\r\n"));
        HtmlSaveFile(script, text.toUtf8());
    }

    // 6. The viewer program.
    QString viewer;
    if (AOption.IsAddRuningExe) {
        const QString source = HtmlDataFolder() + QLatin1Char('/') + KHtmlViewerFile;
        if (!QFileInfo(source).isFile())
            RaiseHtml(ExportHtmlMessages::ViewerMissing);
        viewer = ExportHtmlViewerFileName();
        if (!HtmlCopyWholeFile(source, work + QLatin1Char('/') + viewer))
            RaiseHtml(ExportHtmlMessages::ViewerCopy);
    }

    // 7. The logo.
    QString logo;
    if (!AOption.LogoLocalPath.isEmpty()) {
        logo = HtmlLogoEntryName(AOption.LogoZipPath);
        if (!HtmlCopyWholeFile(AOption.LogoLocalPath, work + QLatin1Char('/') + logo))
            RaiseHtml(ExportHtmlMessages::LogoCopy);
    }

    // 8. The archive: this export's files only, taken from W.
    if (AOption.IsZipPack) {
        // With no ZIPFileName and the page name "demo", the archive is "demo.zip" in the target
        // folder.
        const QString base = AOption.ZIPFileName.isEmpty() ? AOption.TargetHtmlName : AOption.ZIPFileName;
        const QString zipFile = AOption.TargetFolder + QLatin1Char('/') + base + QStringLiteral(".zip");
        try {
            TZipWriter writer(zipFile);
            // Names ending in "/" are folders and have no bytes to add. The others are read from
            // the working folder, so a changed data script goes in as changed.
            for (const QString& entry : entries)
                if (!entry.endsWith(QLatin1Char('/')))
                    writer.AddFile(entry, work + QLatin1Char('/') + entry);
            for (const QString& image : images)
                writer.AddFile(KHtmlResources + QLatin1Char('/') + QFileInfo(image).fileName(), image);
            if (!viewer.isEmpty())
                writer.AddFile(viewer, work + QLatin1Char('/') + viewer);
            if (!logo.isEmpty())
                writer.AddFile(logo, work + QLatin1Char('/') + logo);
            writer.Commit();
        } catch (const std::exception& error) {
            // The writer is already destroyed here, as leaving the try block unwinds it, so the
            // unfinished archive can be removed.
            QFile::remove(zipFile);
            // Writing the archive failed there: the reason is the target's.
            const QString reason = FileWriteFailureReason(zipFile, QString());
            // The text must match the one FileWriteFailureReason gives for an unknown reason. Any
            // other text puts the blame on the target; otherwise the failure is reported as one of
            // compression. What is thrown here isn't caught by the handler below, which belongs to
            // the same try.
            if (reason != QStringLiteral("原因未知"))
                RaiseHtmlWrite(zipFile, QString::fromUtf8(error.what()));
            RaiseHtml(ExportHtmlMessages::Compression);
        } catch (...) {
            QFile::remove(zipFile);
            RaiseHtml(ExportHtmlMessages::Compression);
        }
    }

    // 9. The folder shown.
    if (AOption.IsShowFolderAfterExport)
        if (const std::function<void(const QUrl&)>& open = ExportHtmlOpenFolderHook())
            open(QUrl::fromLocalFile(AOption.TargetFolder));
}
