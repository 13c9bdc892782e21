/*
 * Supports the application shell with shortcut hints, temp-folder file names and the image import.
 * ShowImportImage drives a dialog made by a registered factory, then puts a copy of the picture's
 * source into the temp folder, either by saving the bitmap under a name from
 * ImportImageFileNameOfURL or through CopyFileToTemp. The factory is the only state kept here and
 * has to be set before an import can show anything. File failures are mostly turned into empty
 * paths, so callers test the result.
 */
#include "foundation/appstate/VantUtils.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QKeySequence>

#include "foundation/forms/UiHooks.h"
#include "foundation/settings/AppOption.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"

namespace {

TImportImageDialogFactory& ImportImageDialogFactory()
{
    // Empty until SetImportImageDialogFactory is called; ShowImportImage tests for that.
    static TImportImageDialogFactory factory;
    return factory;
}

bool SameFile(const QString& A, const QString& B)
{
    // Canonical paths resolve symbolic links, so two routes to one file compare equal. They are
    // empty for a missing file, which would make two missing files look the same, hence the
    // absolute paths when either does not exist.
    const QFileInfo a(A), b(B);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

} // namespace

QString GetHintsuffix(const QAction* Action)
{
    if (!Action || Action->shortcut().isEmpty())
        return QString();
    return QStringLiteral(" (") + Action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
}

QString CopyFileToTemp(const QString& FileName)
{
    try {
        // Holds the part after the last dot, without the dot: "a.tar.gz" gives "gz" and a target
        // of <MD5>.gz. Equal content with an equal extension always leads to the same target.
        const QString suffix = QFileInfo(FileName).suffix();
        const QString target = ValidPathEndian(GetTempPath()) + GetFileMD5(FileName) +
            (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        // Deleting the target first would destroy the only copy.
        if (SameFile(FileName, target))
            return target;
        ForceDeleteFile(target, true);
        ForceCopyFile(FileName, target);
        return target;
    } catch (const EFileNotFound&) {
        // Handlers are tried in order, so this one stands before the general one to keep a missing
        // file from showing a message.
        return QString();
    } catch (const TVantException& e) {
        ShowMessageBox(e.Message(), QStringLiteral("提示"));
        return QString();
    } catch (...) {
        return QString();
    }
}

QString NewTempFileName(const QString& ASuffix)
{
    const QString path = ValidPathEndian(GetTempPath()) + GetGUID() + ASuffix;
    try {
        // Takes the full file path and makes the folder for it; the caller creates the file.
        ForceFileDirectory(path);
    } catch (...) {
        return QString();
    }
    return path;
}

void SetImportImageDialogFactory(TImportImageDialogFactory Factory)
{
    ImportImageDialogFactory() = std::move(Factory);
}

QString ImportImageFileNameOfURL(const QString& URL)
{
    QString name = URL;
    // The limit below counts UTF-8 bytes, not characters: 70 Chinese characters of 3 bytes each
    // already pass it. The MD5 is taken from the unchanged address and gives a name of 36
    // characters.
    for (QChar c : QStringLiteral("/:\\?<>|*\""))
        name.replace(c, QLatin1Char('_'));
    // A name too long for a file system: the address's MD5 instead.
    if ((name + QStringLiteral(".png")).toUtf8().size() > 200)
        return QString::fromLatin1(QCryptographicHash::hash(URL.toUtf8(), QCryptographicHash::Md5).toHex()) +
            QStringLiteral(".png");
    return name + QStringLiteral(".png");
}

TImportImageResult ShowImportImage(bool IsMobileProject, const QSize& MaxSize, bool IsCompress)
{
    TImportImageResult result;
    const TImportImageDialogFactory& factory = ImportImageDialogFactory();
    if (!factory)
        return result;
    std::unique_ptr<IImportImageDialog> dialog = factory(GetApplicationMainForm());
    if (!dialog)
        return result;
    // The options are set before the dialog runs, since ShowModal returns only after it has
    // closed.
    dialog->SetIsCompress(IsCompress);
    dialog->SetCompressSize(MaxSize);
    dialog->SetIsMoilbeProject(IsMobileProject);
    if (!dialog->ShowModal())
        return result;

    result.Bitmap = dialog->GetImageBitmap();
    result.IsOriginSize = dialog->GetIsOriginSize();
    // Remembered after every OK, even when the picture has no source or its copy fails below.
    GetAppOption().SetImportImageComIsOriginSize(result.IsOriginSize);

    const QString source = dialog->GetImageURL();
    // A picture without a source is still returned, with an empty FilePath.
    if (source.isEmpty() || !result.Bitmap)
        return result;
    if (IsURL(source)) {
        const QString path = ValidPathEndian(GetTempPath()) + ImportImageFileNameOfURL(source);
        bool saved = false;
        // The picture is written from the bitmap in memory, so nothing is downloaded again. A
        // false result from save and an exception are treated alike: the bitmap is dropped.
        try {
            ForceFileDirectory(path);
            saved = result.Bitmap->save(path, "PNG");
        } catch (...) {
            saved = false;
        }
        if (saved)
            result.FilePath = path;
        else
            result.Bitmap.reset();
    } else if (QFileInfo::exists(source)) {
        // Copies the source file itself, not Bitmap, so compression applied by the dialog is not
        // in the copy.
        result.FilePath = CopyFileToTemp(source);
        if (result.FilePath.isEmpty())
            result.Bitmap.reset();
    }
    return result;
}
